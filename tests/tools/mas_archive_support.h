#pragma once

// A small writer and reader of MAS archives for the tests, made from the format's layout alone:
// 24-byte header ("CUBEMAS4.10", five zero bytes, entry count, archive word), 256-byte records
// (type code, data offset, uncompressed size, stored size, spare word, 236-byte name field), then
// the stored entries in directory order.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lapscope::test {

struct MasEntry {
    std::int32_t type_code = 0;
    std::int32_t data_offset = 0;
    std::int32_t uncompressed_size = 0;
    std::int32_t stored_size = 0;
    std::int32_t spare_word = 0;
    std::string name_field;  // all 236 bytes
    std::string stored;      // the entry's bytes in the data area

    // The name up to its first zero byte.
    std::string name() const { return name_field.substr(0, name_field.find('\0')); }
};

struct MasArchive {
    std::string magic;  // 16 bytes
    std::int32_t count = 0;
    std::int32_t archive_word = 0;
    std::vector<MasEntry> entries;
    std::string data_area;
    std::vector<std::string> raw_records;  // each record's 256 bytes as stored
};

// An entry whose stored bytes are given as they are (they need not be a zlib stream: the
// archive's other entries are only ever copied).
MasEntry mas_entry(std::string_view name, std::string_view stored, std::int32_t type_code = 0,
                   std::int32_t spare_word = 0);

// The archive bytes with data offsets and stored sizes laid out in order.
std::string build_mas(const std::vector<MasEntry>& entries, std::int32_t archive_word = 0);

MasArchive parse_mas(std::string_view bytes);

// Equal byte strings; on a mismatch says where, without printing megabytes.
::testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected);

}  // namespace lapscope::test

#pragma once

// Byte layout of a MAS archive: a 24-byte header, a directory of 256-byte records, then the
// stored entries one after another. All integers are 32-bit little-endian, signed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace arcpatch {

inline constexpr std::size_t header_size = 24;
inline constexpr std::size_t record_size = 256;
inline constexpr std::size_t name_field_size = 236;

using HeaderBytes = std::array<char, header_size>;

struct DirectoryRecord {
    std::int32_t type_code = 0;
    std::int32_t data_offset = 0;  // from the start of the data area
    std::int32_t uncompressed_size = 0;
    std::int32_t stored_size = 0;
    std::int32_t spare_word = 0;  // carried through untouched
    std::array<char, name_field_size> name_field{};
};

bool has_mas_magic(const HeaderBytes& header);
std::int32_t entry_count(const HeaderBytes& header);
void set_entry_count(HeaderBytes& header, std::int32_t count);
void set_archive_word(HeaderBytes& header, std::int32_t word);

DirectoryRecord parse_record(const char* bytes);
void write_record(const DirectoryRecord& record, char* bytes);

// The header followed by every record: the archive up to its data area.
std::string directory_bytes(const HeaderBytes& header, const std::vector<DirectoryRecord>& records);

// The name as the directory compares it: up to the first zero byte, trimmed, upper case.
std::string record_name(const DirectoryRecord& record);

// A record for a newly stored file. `name` must fit the name field.
DirectoryRecord new_record(std::string_view name, std::int32_t type_code, std::int32_t data_offset,
                           std::int32_t uncompressed_size, std::int32_t stored_size);

// The type code of an added entry, from the extension of its upper-case name.
std::int32_t type_code_for(std::string_view upper_name);

}  // namespace arcpatch

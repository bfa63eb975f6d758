/*
 * Encodes and decodes the MAS header and directory records as little-endian 32-bit integers at
 * fixed offsets. The 24-byte header holds the entry count at byte 16 and a word at byte 20. Each
 * 256-byte record holds five integers followed by a 236-byte name. directory_bytes rebuilds the
 * header and all records into the bytes that come before the data area, and record_name and
 * type_code_for compare names in upper case.
 */
#include "mas_format.h"

#include <algorithm>
#include <cstring>

#include "tools/ascii_text.h"

namespace arcpatch {
namespace {

// The five elements not listed are zero, and all 16 bytes are compared.
constexpr std::array<char, 16> mas_magic{'C', 'U', 'B', 'E', 'M', 'A', 'S', '4', '.', '1', '0'};
constexpr std::size_t count_offset = 16;
// Both offsets are 20, but in different structures: the header word fills bytes 20 to 23, and the
// record name fills bytes 20 to 255.
constexpr std::size_t archive_word_offset = 20;
constexpr std::size_t record_name_offset = 20;

std::int32_t read_int32(const char* bytes)
{
    std::uint32_t value = 0;
    // Byte 3 is shifted in first, so the bytes 01 02 00 00 read as 0x0201, which is 513; the cast
    // turns values past 0x7FFFFFFF into negatives.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return static_cast<std::int32_t>(value);
}

void write_int32(std::int32_t value, char* bytes)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i, bits >>= 8)
        bytes[i] = static_cast<char>(bits & 0xFF);
}

}  // namespace

bool has_mas_magic(const HeaderBytes& header)
{
    return std::equal(mas_magic.begin(), mas_magic.end(), header.begin());
}

std::int32_t entry_count(const HeaderBytes& header)
{
    return read_int32(header.data() + count_offset);
}

void set_entry_count(HeaderBytes& header, std::int32_t count)
{
    write_int32(count, header.data() + count_offset);
}

void set_archive_word(HeaderBytes& header, std::int32_t word)
{
    write_int32(word, header.data() + archive_word_offset);
}

DirectoryRecord parse_record(const char* bytes)
{
    DirectoryRecord record;
    record.type_code = read_int32(bytes);
    record.data_offset = read_int32(bytes + 4);
    record.uncompressed_size = read_int32(bytes + 8);
    record.stored_size = read_int32(bytes + 12);
    record.spare_word = read_int32(bytes + 16);
    std::memcpy(record.name_field.data(), bytes + record_name_offset, name_field_size);
    return record;
}

void write_record(const DirectoryRecord& record, char* bytes)
{
    write_int32(record.type_code, bytes);
    write_int32(record.data_offset, bytes + 4);
    write_int32(record.uncompressed_size, bytes + 8);
    write_int32(record.stored_size, bytes + 12);
    write_int32(record.spare_word, bytes + 16);
    std::memcpy(bytes + record_name_offset, record.name_field.data(), name_field_size);
}

std::string directory_bytes(const HeaderBytes& header, const std::vector<DirectoryRecord>& records)
{
    std::string bytes(header.begin(), header.end());
    // resize zero-fills the new bytes, then each record lands at 24 + 256 × i; three records make
    // 792 bytes.
    bytes.resize(header_size + record_size * records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        write_record(records[i], bytes.data() + header_size + record_size * i);
    return bytes;
}

std::string record_name(const DirectoryRecord& record)
{
    std::string_view field(record.name_field.data(), name_field_size);
    // With no zero byte, find gives npos, and all 236 bytes are taken.
    return ascii_text::upper_ascii(ascii_text::trim_blanks_and_controls(field.substr(0, field.find('\0'))));
}

DirectoryRecord new_record(std::string_view name, std::int32_t type_code, std::int32_t data_offset,
                           std::int32_t uncompressed_size, std::int32_t stored_size)
{
    DirectoryRecord record;
    record.type_code = type_code;
    record.data_offset = data_offset;
    record.uncompressed_size = uncompressed_size;
    record.stored_size = stored_size;
    // Longer names are cut to 236 bytes; a name of exactly 236 bytes is left without a terminating
    // zero.
    std::copy_n(name.begin(), std::min(name.size(), name_field_size), record.name_field.begin());
    return record;
}

std::int32_t type_code_for(std::string_view upper_name)
{
    // Only the text after the last dot counts: A.B.TGA gives 20, and a name without a dot gives 0.
    const auto dot = upper_name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : upper_name.substr(dot + 1);
    if (extension == "BMP")
        return 18;
    if (extension == "MTS")
        return 17;
    if (extension == "TGA")
        return 20;
    if (extension == "JPG")
        return 22;
    if (extension == "ANM")
        return 31;
    return 0;
}

}  // namespace arcpatch

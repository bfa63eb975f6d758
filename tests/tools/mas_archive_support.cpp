/*
 * Builds and reads MAS archive bytes for the tests. build_mas writes the header, one 256-byte
 * record of little-endian words per entry, then every entry's stored bytes. parse_mas reverses
 * this and throws when a word, the directory or an entry's data runs past the input. mas_entry
 * prepares the entry whose type code, uncompressed size, spare word and name field build_mas
 * copies as given, while build_mas works out offsets and stored sizes itself.
 */
#include "tools/mas_archive_support.h"

#include <algorithm>
#include <stdexcept>

namespace lapscope::test {
namespace {

// Appends the four bytes low byte first, shifting an unsigned copy so negative values split the
// same way.
void put_int32(std::string& out, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i, bits >>= 8)
        out.push_back(static_cast<char>(bits & 0xFF));
}

// Walks from the highest byte down so earlier bytes end in the low bits, matching put_int32;
// throws when fewer than four bytes remain at `at`.
std::int32_t get_int32(std::string_view bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        throw std::runtime_error("archive ends inside a word");
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

}  // namespace

MasEntry mas_entry(std::string_view name, std::string_view stored, std::int32_t type_code, std::int32_t spare_word)
{
    MasEntry entry;
    entry.type_code = type_code;
    // Set to three times the stored length, so 5 stored bytes give 15.
    entry.uncompressed_size = static_cast<std::int32_t>(stored.size() * 3);
    entry.stored_size = static_cast<std::int32_t>(stored.size());
    entry.spare_word = spare_word;
    // Longer names are cut and shorter ones padded with zero bytes, keeping the field at 236 bytes
    // and the record at 256.
    entry.name_field = std::string(name).substr(0, 236);
    entry.name_field.resize(236, '\0');
    entry.stored = stored;
    return entry;
}

std::string build_mas(const std::vector<MasEntry>& entries, std::int32_t archive_word)
{
    // The explicit length keeps the five zero bytes, which a constructor reading up to the first
    // zero would drop.
    std::string out("CUBEMAS4.10\0\0\0\0\0", 16);
    put_int32(out, static_cast<std::int32_t>(entries.size()));
    put_int32(out, archive_word);
    // Offsets count from the start of the data area in directory order: entries of 5 and 3 bytes
    // get 0 and 5. The entries' own data_offset and stored_size are ignored.
    std::int32_t offset = 0;
    for (const MasEntry& entry : entries) {
        put_int32(out, entry.type_code);
        put_int32(out, offset);
        put_int32(out, entry.uncompressed_size);
        put_int32(out, static_cast<std::int32_t>(entry.stored.size()));
        put_int32(out, entry.spare_word);
        out += entry.name_field;
        offset += static_cast<std::int32_t>(entry.stored.size());
    }
    for (const MasEntry& entry : entries)
        out += entry.stored;
    return out;
}

MasArchive parse_mas(std::string_view bytes)
{
    MasArchive archive;
    archive.magic = bytes.substr(0, 16);
    archive.count = get_int32(bytes, 16);
    archive.archive_word = get_int32(bytes, 20);
    // Header plus one record per entry, so a count of 2 puts the data at 536.
    const std::size_t data_start = 24 + 256 * static_cast<std::size_t>(archive.count);
    if (data_start > bytes.size())
        throw std::runtime_error("archive shorter than its directory");
    archive.data_area = bytes.substr(data_start);
    for (std::size_t i = 0; i < static_cast<std::size_t>(archive.count); ++i) {
        const std::size_t at = 24 + 256 * i;
        archive.raw_records.emplace_back(bytes.substr(at, 256));
        MasEntry entry;
        entry.type_code = get_int32(bytes, at);
        entry.data_offset = get_int32(bytes, at + 4);
        entry.uncompressed_size = get_int32(bytes, at + 8);
        entry.stored_size = get_int32(bytes, at + 12);
        entry.spare_word = get_int32(bytes, at + 16);
        entry.name_field = bytes.substr(at + 20, 236);
        // Offsets are measured within the data area, not the whole archive.
        if (static_cast<std::size_t>(entry.data_offset) + static_cast<std::size_t>(entry.stored_size) >
            archive.data_area.size())
            throw std::runtime_error("entry data outside the archive");
        entry.stored = archive.data_area.substr(static_cast<std::size_t>(entry.data_offset),
                                                static_cast<std::size_t>(entry.stored_size));
        archive.entries.push_back(entry);
    }
    return archive;
}

::testing::AssertionResult same_bytes(std::string_view actual, std::string_view expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Reached only on a difference; where one string is a prefix of the other, this gives the
    // shorter length.
    const auto difference = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected, first difference at byte "
                                         << (difference.first - actual.begin());
}

}  // namespace lapscope::test

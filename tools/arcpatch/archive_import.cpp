/*
 * Drives one import. import_file wraps import_checked, which refuses temp$$$.mas as archive or new
 * file, loads and locks the archive, and clears what killed runs left. It then turns the new
 * file's name into its stored form and either replaces the entry of that name or appends a new
 * one. add_entry and replace_entry change a copy of the directory, compress the new data and
 * describe the new archive to rewrite_archive as directory bytes, old byte ranges to copy and new
 * stored bytes. A failure is printed with the line that the archive is unchanged, and the call
 * gives false.
 */
#include "archive_import.h"

#include "archive_rewrite.h"
#include "archive_beside.h"
#include "file_io.h"
#include "own_files.h"
#include "temp_archive.h"
#include "tools/ascii_text.h"
#include "tools/code_page_text.h"
#include "tools/link_target.h"
#include "zlib_stream.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace arcpatch {
namespace {

// Sizes and offsets are signed 32-bit words in the archive.
std::int32_t format_word(std::int64_t value)
{
    // 2,147,483,000 bytes growing by 1,000 gives 2,147,484,000, above 2,147,483,647, so this
    // throws before anything is written.
    if (value > std::numeric_limits<std::int32_t>::max())
        throw Failure("The archive would grow past 2 GB, more than a MAS archive can hold.");
    return static_cast<std::int32_t>(value);
}

std::int32_t shifted(std::int32_t offset, std::int32_t delta)
{
    // The sum is taken in unsigned arithmetic, where wrapping is defined. replace_entry has
    // already checked the new archive length with format_word, so a shifted offset, which lies
    // below that length, fits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + static_cast<std::uint32_t>(delta));
}

// temp$$$.mas is the run's scratch name: claiming it must never touch the files the run reads.
// (A link at the name is refused when the name is claimed.)
void refuse_the_temp_name(const std::filesystem::path& file, std::string_view role)
{
    const std::filesystem::path temp = temp_archive_path();
    std::error_code error;
    // The symbolic-link test comes first. With an error code, equivalent gives false when either
    // file is missing, so an absent temp$$$.mas refuses nothing.
    if (!std::filesystem::is_symlink(temp, error) && std::filesystem::equivalent(file, temp, error))
        throw Failure("The " + std::string(role) + " cannot be temp$$$.mas in the current folder.");
}

// What killed runs left of the archive goes while this run holds it, before it claims
// temp$$$.mas: the mark of a new archive on the archive itself (a run killed just after putting
// it in place, or a left-over that a user patches), so no run waits for it as for a new archive
// being written, and the copies beside it.
void clear_left_overs(const LockedArchive& archive)
{
    disown(archive.file.descriptor());
    // Copies are looked for beside the resolved path, because that is where replace_from_beside
    // makes them when the archive is reached through a link.
    remove_left_over_copies(link_target::resolved(archive.file.path()));
}

void print_failure(std::ostream& out, const std::exception& failure, const std::filesystem::path& archive)
{
    out << failure.what() << '\n';
    print_unchanged(out, archive);
}

std::string read_new_file(const std::filesystem::path& new_file, const RunSeams& seams)
{
    make_owner_writable(new_file);  // the file is only read: a refusal does not matter
    std::string data = read_whole_file(new_file);
    seams.at_step(Step::new_file_read);
    return data;
}

}  // namespace

std::optional<EntryName> entry_name(const std::filesystem::path& new_file, std::ostream& out)
{
    const std::string utf8 = new_file.filename().string();
    const auto code_page = code_page_text::windows_1252_text(utf8, "file name", "archive", out);
    if (!code_page)
        return std::nullopt;
    // Upper-casing both forms makes game.cfg and GAME.CFG give the same stored name; only a to z
    // change.
    return EntryName{ascii_text::upper_ascii(*code_page), ascii_text::upper_ascii(utf8)};
}

int find_entry(const ArchiveDirectory& directory, std::string_view stored_name)
{
    // A linear search, so a name that appears twice in the directory gives its first index.
    for (std::size_t i = 0; i < directory.records.size(); ++i)
        if (record_name(directory.records[i]) == stored_name)
            return static_cast<int>(i);
    return -1;
}

bool add_entry(const LockedArchive& archive, const std::filesystem::path& new_file, const EntryName& name,
               std::ostream& out, const RunSeams& seams)
{
    // The limit counts Windows-1252 bytes, one per character, not UTF-8 bytes. A name with é is
    // one byte shorter here than in the shown form.
    if (name.stored.size() > name_field_size) {
        out << name.shown << " cannot be added: a name in the archive holds at most " << name_field_size
            << " characters.\n";
        print_unchanged(out, archive.file.path());
        return false;
    }
    const std::int32_t type_code = type_code_for(name.stored);
    const std::string data = read_new_file(new_file, seams);
    try {
        std::string stored = compress_stream(data);
        // Only a copy is changed, so archive.directory stays as loaded whatever throws.
        ArchiveDirectory directory = archive.directory;
        const std::int64_t old_directory_end = directory.directory_end();
        // Offsets count from the directory's end, so the old records keep theirs although the
        // directory grows by one record. With the old directory ending at 1,000 and the archive
        // 5,000 bytes long, the new data gets offset 4,000, which is right after the old data.
        directory.records.push_back(new_record(name.stored, type_code,
                                               format_word(directory.archive_length - old_directory_end),
                                               format_word(static_cast<std::int64_t>(data.size())),
                                               format_word(static_cast<std::int64_t>(stored.size()))));
        set_entry_count(directory.header, static_cast<std::int32_t>(directory.records.size()));
        set_archive_word(directory.header,
                         format_word(directory.archive_length + static_cast<std::int64_t>(stored.size())));
        // The new archive is the new directory, then the old bytes from the old directory end to
        // the file end, then the new stored data. Nothing follows it.
        rewrite_archive(archive.file,
                        {directory_bytes(directory.header, directory.records),
                         {old_directory_end, directory.archive_length},
                         std::move(stored),
                         {}},
                        out, seams);
    } catch (const Failure& failure) {
        print_failure(out, failure, archive.file.path());
        return false;
    }
    return true;
}

bool replace_entry(const LockedArchive& archive, const std::filesystem::path& new_file, int index, std::ostream& out,
                   const RunSeams& seams)
{
    const std::string data = read_new_file(new_file, seams);
    try {
        std::string stored = compress_stream(data);
        ArchiveDirectory directory = archive.directory;
        DirectoryRecord& entry = directory.records[static_cast<std::size_t>(index)];
        const std::int64_t directory_end = directory.directory_end();
        // The entry's bytes lie at directory_end + data_offset. The directory keeps its length
        // here, so directory_end serves for both archives.
        const std::int64_t old_start = directory_end + entry.data_offset;
        const std::int64_t old_end = old_start + entry.stored_size;
        // The record is checked against the file before its range is copied around.
        if (entry.data_offset < 0 || entry.stored_size < 0 || old_end > directory.archive_length)
            throw Failure("The data of " + record_name(entry) + " lie outside " + archive.file.path().string() +
                          "; the archive is damaged.");
        const std::int64_t delta = static_cast<std::int64_t>(stored.size()) - entry.stored_size;
        // Called only for its check. A stored size of 400 replaced by 250 gives a delta of -150,
        // and the new length must still fit a word.
        format_word(directory.archive_length + delta);

        // Only records after `index` move: with a delta of -150, an offset of 1,000 becomes 850.
        // Earlier records keep theirs.
        for (std::size_t later = static_cast<std::size_t>(index) + 1; later < directory.records.size(); ++later)
            directory.records[later].data_offset = shifted(directory.records[later].data_offset,
                                                           static_cast<std::int32_t>(delta));
        entry.stored_size = static_cast<std::int32_t>(stored.size());
        entry.uncompressed_size = format_word(static_cast<std::int64_t>(data.size()));

        // Old bytes up to the entry's start, then the new data, then the old bytes after the
        // entry's end.
        rewrite_archive(archive.file,
                        {directory_bytes(directory.header, directory.records),
                         {directory_end, old_start},
                         std::move(stored),
                         {old_end, directory.archive_length}},
                        out, seams);
    } catch (const Failure& failure) {
        print_failure(out, failure, archive.file.path());
        return false;
    }
    return true;
}

namespace {

bool import_checked(const std::filesystem::path& archive, const std::filesystem::path& new_file, std::ostream& out,
                    const RunSeams& seams)
{
    // Both names are checked before anything is opened or locked.
    refuse_the_temp_name(archive, "archive");
    refuse_the_temp_name(new_file, "new file");
    const auto locked = load_archive_directory(archive, out);
    if (!locked)
        return false;
    // Left-overs are cleared while the lock is held and before the empty check, so even a run that
    // changes nothing removes them.
    clear_left_overs(*locked);
    if (locked->directory.records.empty()) {
        out << archive.string() << " holds no entries; it is unchanged.\n";
        return false;
    }
    const auto name = entry_name(new_file, out);
    if (!name) {
        out << archive.string() << " is unchanged.\n";
        return false;
    }
    const int index = find_entry(locked->directory, name->stored);
    if (index >= 0) {
        if (!replace_entry(*locked, new_file, index, out, seams))
            return false;
        out << name->shown << " replaced.\n";
    } else {
        if (!add_entry(*locked, new_file, *name, out, seams))
            return false;
        out << name->shown << " added.\n";
    }
    return true;
}

}  // namespace

bool import_file(const std::filesystem::path& archive, const std::filesystem::path& new_file, std::ostream& out,
                 const RunSeams& seams)
{
    try {
        return import_checked(archive, new_file, out, seams);
    } catch (const std::exception& failure) {
        print_failure(out, failure, archive);
        return false;
    }
}

}  // namespace arcpatch

#include "lapscope/data/base/replace_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lapscope/data/base/file_name_limit.h"
#include "lapscope/data/base/own_file_mark.h"
#include "lapscope/data/base/stale_temporaries.h"

namespace lapscope {

namespace {

// ".NAME.XXXXXXXX.tmp": hidden, beside the file it will replace, eight hex digits that differ
// from run to run.
constexpr std::size_t random_hex_digits = 8;
constexpr std::string_view temporary_suffix = ".tmp";
constexpr OwnFileMark temporary_mark{"user.lapscope", "new copy"};

bool is_lower_hex_digit(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 && std::isupper(static_cast<unsigned char>(c)) == 0;
}

// ".NAME." for the target NAME: its temporaries carry the random digits and the suffix after it.
// NAME is cut short where the temporary's name would be too long for the folder.
std::string temporary_prefix(const std::filesystem::path& target)
{
    constexpr std::size_t added = 2 + random_hex_digits + temporary_suffix.size();
    return "." + name_part_that_fits(target.parent_path(), target.filename().string(), added) + ".";
}

// A name this writer gives the temporaries of the target whose prefix is `prefix`. The folder may
// be anyone's (the user's, the simulator's, the one the program was started from): names merely
// like it are not ours.
bool is_temporary_name(std::string_view name, std::string_view prefix)
{
    return has_random_part(name, prefix, random_hex_digits, is_lower_hex_digit, temporary_suffix);
}

// A fresh name beside the target that no other writer uses, made with `mode`. The exclusive
// create never opens an existing file, nor follows a link planted at the name.
int create_temporary_beside(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char digits[random_hex_digits + 1];
        std::snprintf(digits, sizeof digits, "%0*x", static_cast<int>(random_hex_digits),
                      static_cast<unsigned>(random()));
        temporary = target;
        temporary.replace_filename(temporary_prefix(target) + digits + std::string(temporary_suffix));
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Locked before it is marked, so no save ever finds it marked and free while it is written.
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0)
            put_mark(fd, temporary_mark);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

}  // namespace

std::optional<std::string> replace_file(const std::filesystem::path& target, std::string_view bytes,
                                        const ModeSetter& set_mode)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // What killed saves of `target` left beside it; any other file of the folder stays.
    const std::string prefix = temporary_prefix(target);
    remove_left_overs(folder, [&prefix](std::string_view name) { return is_temporary_name(name, prefix); },
                      temporary_mark.attribute, {temporary_mark.value});

    // A file that replaces another is private until it is written; a new one is made as any.
    std::error_code no_target;
    const bool replaces = std::filesystem::exists(target, no_target);
    std::filesystem::path temporary;
    const int fd = create_temporary_beside(target, replaces ? private_file_mode : 0666, temporary);
    if (fd < 0)
        return std::strerror(errno);

    int error = 0;
    const auto note_failure = [&error] {
        if (error == 0)
            error = errno != 0 ? errno : EIO;
    };
    std::optional<std::string> refused;  // why the new file may not take the target's place
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
        note_failure();
    } else {
        if (const std::optional<KeptPermissions> old = KeptPermissions::of(target))
            refused = old->give_to(fd, set_mode);  // read only now: a change made meanwhile stands
        // Just before it takes the target's place: a kill from here on leaves it unmarked. Where
        // the target's mode keeps even its owner from writing, the mark stays on it, harmless.
        take_mark_off(fd, temporary_mark.attribute);
    }
    if (::close(fd) != 0)
        note_failure();
    if (error == 0 && !refused && std::rename(temporary.c_str(), target.c_str()) != 0)
        note_failure();
    if (error == 0 && !refused)
        return std::nullopt;
    std::remove(temporary.c_str());
    return refused ? *refused : std::strerror(error);
}

}  // namespace lapscope

#include "lock_table.h"

#include "file_io.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace arcpatch {
namespace {

const std::filesystem::path lock_table_path = "/proc/locks";

// "fe:01:1234567": the device's major and minor number in hex and the inode in decimal, as the
// table names a file.
bool names_file(const std::string& field, const struct stat& status)
{
    unsigned long major_number = 0;
    unsigned long minor_number = 0;
    unsigned long long inode = 0;
    char end = '\0';
    return std::sscanf(field.c_str(), "%lx:%lx:%llu%c", &major_number, &minor_number, &inode, &end) == 3 &&
           major_number == major(status.st_dev) && minor_number == minor(status.st_dev) && inode == status.st_ino;
}

// One line of the table: "1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234567 0 EOF", or
// "2: OFDLCK ADVISORY  WRITE -1 fe:01:1234567 100 100"; a waiter's line has "->" after the number.
std::optional<HeldLock> held_lock(const std::string& line, const struct stat& status)
{
    std::istringstream fields(line);
    std::string number, kind, lock_class, type, owner, file, start;
    fields >> number >> kind;
    if (kind == "->")
        return std::nullopt;
    fields >> lock_class >> type >> owner >> file >> start;
    if (!fields || !names_file(file, status))
        return std::nullopt;
    if (kind == "FLOCK")
        return HeldLock{true, 0};
    std::int64_t first_byte = 0;
    std::from_chars(start.data(), start.data() + start.size(), first_byte);
    return HeldLock{false, first_byte};
}

// Read in large pieces: the table has no length to size a buffer by. Nothing where it cannot be
// opened.
std::optional<std::string> read_table()
{
    const int fd = ::open(lock_table_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    File table = File::adopt(fd, lock_table_path);
    std::string text;
    std::vector<char> chunk(1 << 16);
    while (const std::size_t got = table.read(chunk.data(), chunk.size()))
        text.append(chunk.data(), got);
    return text;
}

}  // namespace

std::optional<std::vector<HeldLock>> locks_held_on(const struct stat& status)
{
    const std::optional<std::string> text = read_table();
    if (!text)
        return std::nullopt;
    std::istringstream table(*text);
    std::vector<HeldLock> locks;
    for (std::string line; std::getline(table, line);)
        if (const std::optional<HeldLock> lock = held_lock(line, status))
            locks.push_back(*lock);
    return locks;
}

}  // namespace arcpatch

/*
 * Tests read_whole_file: it returns every byte of a regular file, and for anything else it returns
 * no value and sets a failure text, either its own words or the system's message for the error.
 */
#include "lapscope/data/base/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lapscope/data/base/chosen_values.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

TEST(WholeFile, ReadsEveryByte)
{
    TempFolder folder;
    // The length is given because the literal holds a null byte that would otherwise end the
    // string after one character.
    const std::string bytes("a\0b\r\n\xFF", 6);
    std::string failure = "stale";
    EXPECT_EQ(read_whole_file(folder.write("f.bin", bytes), failure), bytes);
    // The form without a failure text reads as well, and an empty file gives an empty string
    // rather than a failure.
    EXPECT_EQ(read_whole_file(folder.write("empty", "")), "");
}

// Whatever stands where a file is expected, the reader answers "not readable" with a reason.
TEST(WholeFile, AnythingButAReadableFileIsNotReadableWithAReason)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "folder");
    ASSERT_EQ(mkfifo((folder.path() / "pipe").c_str(), 0600), 0);  // opening it would wait forever
    std::filesystem::create_symlink(folder.path() / "gone", folder.path() / "dangling");
    const std::filesystem::path huge = folder.write("huge", "");
    std::filesystem::resize_file(huge, chosen::whole_file_limit + 1);  // sparse: costs no disk

    const struct {
        std::filesystem::path path;
        std::string failure;
    } cases[] = {
        {folder.path() / "folder", "is a folder"},
        {folder.path() / "pipe", "is not a regular file"},
        {folder.path() / "missing", "No such file or directory"},
        {folder.path() / "dangling", "No such file or directory"},
        {folder.path() / std::string(5000, 'n'), "File name too long"},
        {huge, "is larger than " + std::to_string(chosen::whole_file_limit) + " bytes"},
    };
    // The dangling link fails like a missing file, so the reader follows links rather than reading
    // the link itself.
    for (const auto& c : cases) {
        std::string failure;
        EXPECT_EQ(read_whole_file(c.path, failure), std::nullopt) << c.failure;
        EXPECT_EQ(failure, c.failure);
    }
}

TEST(WholeFile, AFileWithoutReadPermissionIsNotReadable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempFolder folder;
    const auto file = folder.write("private", "x");
    // With no permission bits even the owner cannot open the file, so the system's message for a
    // refused open is the failure.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    std::string failure;
    EXPECT_EQ(read_whole_file(file, failure), std::nullopt);
    EXPECT_EQ(failure, "Permission denied");
}

}  // namespace
}  // namespace lapscope

// Start-up on a damaged installation: whatever stands in place of a shipped file, the program
// starts and shows its window.

#include <QApplication>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

#include "lapscope/analysis/home.h"
#include "lapscope/analysis/program.h"
#include "support/message_boxes.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

const fs::path built_program_folder = LAPSCOPE_BINARY_DIR "/sim/lapscope";

bool is_program(const fs::path& file)
{
    const auto name = file.filename();
    return name == "lapscope" || name == "arcpatch" || name == "termset";
}

// The files the build puts beside the program, relative to its folder.
std::vector<fs::path> shipped_files()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(built_program_folder))
        if (entry.is_regular_file() && !is_program(entry.path()))
            files.push_back(fs::relative(entry.path(), built_program_folder));
    return files;
}

bool is_text(const fs::path& file)
{
    const auto extension = file.extension();
    return extension == ".lay" || extension == ".ini" || extension == ".txt" || extension == ".dic" ||
           extension == ".cfg";
}

// A copy of the installation with `file` replaced by what `damage` leaves in its place.
class DamagedInstallation {
public:
    template <typename Damage>
    DamagedInstallation(const fs::path& file, Damage damage)
    {
        for (const fs::path& shipped : shipped_files()) {
            fs::create_directories((folder().path() / shipped).parent_path());
            fs::copy_file(built_program_folder / shipped, folder().path() / shipped);
        }
        fs::remove(folder().path() / file);
        damage(folder().path() / file);
    }
    const TempFolder& folder() const { return folder_; }

private:
    TempFolder folder_;
};

// Starts the program in `program_folder` and returns the boxes it showed.
std::vector<std::string> expect_start_up(const fs::path& program_folder)
{
    Program program(program_folder, "");
    bool started = false;
    const std::vector<std::string> boxes = message_boxes_during([&] { started = program.start(); });
    EXPECT_TRUE(started);
    if (!started)
        return boxes;
    QApplication::processEvents();
    EXPECT_TRUE(program.home().isVisible());
    QApplication::setApplicationDisplayName(QString());
    return boxes;
}

TEST(StartUp, AFolderInPlaceOfAnyShippedFile)
{
    const std::vector<fs::path> files = shipped_files();
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const DamagedInstallation installation(file, [](const fs::path& path) { fs::create_directory(path); });
        expect_start_up(installation.folder().path());
    }
}

TEST(StartUp, RandomBytesAsAnyShippedTextFile)
{
    std::mt19937 random(13);
    for (const fs::path& file : shipped_files()) {
        if (!is_text(file))
            continue;
        SCOPED_TRACE(file.string());
        std::string bytes(2048, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        const DamagedInstallation installation(file, [&](const fs::path& path) {
            std::ofstream(path, std::ios::binary) << bytes;
        });
        expect_start_up(installation.folder().path());
    }
}

// The previous run's log is gone as soon as the program has started, before anything is logged.
TEST(StartUp, TheDebugLogStartsAfresh)
{
    const DamagedInstallation installation("debug.log", [](const fs::path& path) {
        std::ofstream(path, std::ios::binary) << "previous run\r\n";
    });
    EXPECT_TRUE(expect_start_up(installation.folder().path()).empty());
    EXPECT_EQ(installation.folder().read("debug.log").find("previous run"), std::string::npos);
}

// As in a program folder its user cannot write: the start says which file, and where.
TEST(StartUp, ADebugLogThatCannotBeWrittenIsNamedInABox)
{
    const DamagedInstallation installation("debug.log", [](const fs::path& path) { fs::create_directory(path); });
    const std::vector<std::string> boxes = expect_start_up(installation.folder().path());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].starts_with("The debug log cannot be written:\r\n" +
                                     (installation.folder().path() / "debug.log").string() + "\r\n"))
        << boxes[0];
    EXPECT_THAT(boxes[0], testing::HasSubstr("LAPSCOPE_HOME"));
}

}  // namespace
}  // namespace lapscope

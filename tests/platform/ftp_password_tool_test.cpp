/*
 * Runs the built set_ftp_password program as a separate process, given the program folder as an
 * argument and the password on standard input. It then reads the stored value back through the
 * same settings store and builtin_setting lookup that the upload uses. The test checks that the
 * line ending is stripped while spaces and & are kept, and that the settings file does not hold
 * the password as plain text.
 */
#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/host/application_title.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/platform/qt_settings_store.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// Runs the installation step with `input` on its standard input; its exit code.
int set_ftp_password(const std::filesystem::path& program_folder, const QByteArray& input)
{
    QProcess tool;
    tool.start(LAPSCOPE_BINARY_DIR "/tools/ftp_password/set_ftp_password", {QString::fromStdString(program_folder)});
    tool.write(input);
    tool.closeWriteChannel();
    tool.waitForFinished();
    // A crashed process yields -1 here rather than whatever exit code it left behind.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(SetFtpPassword, KeepsThePasswordSealedWhereTheUploadReadsIt)
{
    const TempFolder program_folder;
    EXPECT_EQ(set_ftp_password(program_folder.path(), "up load&pass\r\n"), 0);

    const QtSettingsStore settings(window_title);
    EXPECT_EQ(builtin_setting(settings, "ftp_pass"), "up load&pass");
    EXPECT_THAT(read_whole_file(settings.file_name()).value_or(""), testing::Not(testing::HasSubstr("load")));

    // An empty line makes the tool exit with code 2 and leaves the earlier password in place.
    EXPECT_EQ(set_ftp_password(program_folder.path(), "\n"), 2);
    EXPECT_EQ(builtin_setting(settings, "ftp_pass"), "up load&pass");
}

}  // namespace
}  // namespace lapscope

// cmake --install lays out a program folder that starts from where it was installed.

#include <QProcess>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

// This one 60-second limit covers the install, the program start and the wait for the log.
constexpr int wait_ms = 60000;

TEST(Install, TheInstalledProgramStartsOnTheDemoOutingFromItsOwnFolder)
{
    const fs::path demo_outing = LAPSCOPE_BINARY_DIR "/sim/telemetry.spt";
    // The install test needs the built program, so it is skipped rather than failed when the
    // program has not been built.
    if (!fs::exists(LAPSCOPE_BINARY_DIR "/sim/lapscope/lapscope"))
        GTEST_SKIP() << "the program is not built";
    TempFolder prefix;
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // cmake --install copies the build into a fresh temporary prefix, which is the folder the
    // program is later started from.
    install.start(LAPSCOPE_CMAKE_COMMAND,
                  {"--install", LAPSCOPE_BINARY_DIR, "--prefix", QString::fromStdString(prefix.path().string())});
    ASSERT_TRUE(install.waitForFinished(wait_ms));
    ASSERT_EQ(install.exitCode(), 0);
    const fs::path folder = prefix.path() / "lapscope";
    // Programs, configuration, the dictionary, layouts with their button pictures, a track and a
    // reference lap all have to be installed.
    for (const char* shipped : {"lapscope", "arcpatch", "termset", "set_admin_password", "set_ftp_password",
                                "telemetry.cfg", "telem.dic", "layouts/groups.ini", "layouts/button_up.bmp",
                                "tracks/Marsden Park.dat", "Reference/Default_marsdenpark.lap"})
        EXPECT_TRUE(fs::exists(folder / shipped)) << shipped;

    // A 1024 by 768, 24-bit virtual display. Without Xvfb the test is skipped.
    XvfbServer x_server("1024x768x24");
    if (!x_server.display())
        GTEST_SKIP() << "Xvfb is not available";
    const WindowManager window_manager(*x_server.display());
    ASSERT_TRUE(window_manager.running());
    fs::create_directories(prefix.path() / "runtime");
    // The runtime folder is made owner-only, matching the permissions Qt expects of
    // XDG_RUNTIME_DIR.
    fs::permissions(prefix.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LAPSCOPE_HOME is removed so the program has to find its folder from where it was installed.
    // Configuration and runtime folders are kept inside the prefix.
    environment.remove("LAPSCOPE_HOME");
    environment.insert("DISPLAY", QString::fromStdString(*x_server.display()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((prefix.path() / "config").string()));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((prefix.path() / "runtime").string()));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QString::fromStdString((folder / "lapscope").string()),
                  {QString::fromStdString(demo_outing.string())});
    ASSERT_TRUE(program.waitForStarted(wait_ms));

    // The outing is read, and the debug log lies beside the installed program.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return prefix.read("lapscope/debug.log").find("tyre_checksum=") != std::string::npos; }, wait_ms));
    EXPECT_EQ(program.state(), QProcess::Running);
    program.terminate();
    program.waitForFinished(wait_ms);
}

}  // namespace
}  // namespace lapscope

// The real program under a private X server with a window manager: start-up, the single-copy
// hand-over and the exit button.

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>

#include "lapscope/analysis/twip_geometry.h"
#include "support/temp_folder.h"
#include "support/window_manager.h"
#include "support/xvfb_server.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

namespace fs = std::filesystem;

const fs::path program = LAPSCOPE_BINARY_DIR "/sim/lapscope/lapscope";
const QString title = "Vantor 2002 Telemetry";
constexpr int screen_width = 1024;
constexpr int wait_ms = 20000;

// Private config, runtime and program folders for every copy of the program in one test.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& display)
    {
        fs::create_directories(program_folder());
        fs::create_directories(runtime_folder());
        fs::permissions(runtime_folder(), fs::perms::owner_all, fs::perm_options::replace);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", QString::fromStdString(display));
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        environment_.insert("XDG_CONFIG_HOME", QString::fromStdString(folder_.path() / "config"));
        environment_.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_folder()));
        environment_.insert("LAPSCOPE_HOME", QString::fromStdString(program_folder()));
    }

    void start(QProcess& copy, const std::string& command_line) const
    {
        copy.setProcessEnvironment(environment_);
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QString::fromStdString(program), {QString::fromStdString(command_line)});
    }

    // Runs a helper program (xwininfo, xdotool) on the same display; its standard output.
    QString run_tool(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment_);
        process.start(tool, arguments);
        process.waitForFinished(wait_ms);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

    QString loadme() const
    {
        const fs::path file = folder_.path() / "config" / title.toStdString() / (title.toStdString() + ".ini");
        return QSettings(QString::fromStdString(file), QSettings::IniFormat)
            .value("Filepaths/LOADME", "(absent)")
            .toString();
    }

    std::string debug_log() const { return folder_.read("sim/lapscope/debug.log"); }
    fs::path file(const std::string& name) const { return folder_.path() / name; }

private:
    fs::path program_folder() const { return folder_.path() / "sim" / "lapscope"; }
    fs::path runtime_folder() const { return folder_.path() / "runtime"; }

    TempFolder folder_;
    QProcessEnvironment environment_;
};

std::string quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

bool wait_for(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, wait_ms);
}

TEST(Smoke, HandOverToTheRunningCopyAndExit)
{
    if (!fs::exists(program))
        GTEST_SKIP() << "the program is not built";
    XvfbServer x_server(std::to_string(screen_width) + "x768x24");
    if (!x_server.display())
        GTEST_SKIP() << "Xvfb is not available";
    const WindowManager window_manager(*x_server.display());
    ASSERT_TRUE(window_manager.running());
    const ProgramRun run(*x_server.display());

    // The first copy starts with a quoted file, which it names in the debug log. Both files
    // load without a box: one that stood open would hold the first copy.
    const std::string outing = make_demo_outing({});
    for (const char* name : {"first outing.spt", "handed over.spt"})
        std::ofstream(run.file(name), std::ios::binary) << outing;
    QProcess first;
    run.start(first, quoted(run.file("first outing.spt")));
    ASSERT_TRUE(first.waitForStarted(wait_ms));
    EXPECT_TRUE(wait_for([&] {
        return run.debug_log().find(run.file("first outing.spt").string()) != std::string::npos;
    }));

    // Its first tick covers the screen; the window carries the application title although
    // the program keeps its own caption empty.
    EXPECT_TRUE(wait_for([&] {
        const QString tree = run.run_tool("xwininfo", {"-root", "-tree"});
        for (const QString& line : tree.split('\n'))
            if (line.contains(title + "\"") && line.contains(" 1024x768+0+0 "))
                return true;
        return false;
    }));

    // With the first copy held still, a second copy stores its command line and ends.
    kill(static_cast<pid_t>(first.processId()), SIGSTOP);
    QProcess second;
    run.start(second, quoted(run.file("handed over.spt")));
    ASSERT_TRUE(second.waitForFinished(wait_ms));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(run.loadme().toStdString(), quoted(run.file("handed over.spt")));

    // Running again, the first copy picks the file up on its next tick.
    kill(static_cast<pid_t>(first.processId()), SIGCONT);
    EXPECT_TRUE(wait_for([&] { return run.loadme().isEmpty(); }));

    // The exit button at the top right ends the program.
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    const int exit_left = twips_to_pixels(screen_width * twips_per_pixel - 315 - 180 - 200);
    const int exit_top = twips_to_pixels(180);
    const int half = twips_to_pixels(315) / 2;
    run.run_tool("xdotool",
                 {"mousemove", QString::number(exit_left + half), QString::number(exit_top + half), "click", "1"});
    ASSERT_TRUE(first.waitForFinished(wait_ms));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_NE(run.debug_log().find("activated quillet window from BTN_Exit_click"), std::string::npos);
}

}  // namespace
}  // namespace lapscope

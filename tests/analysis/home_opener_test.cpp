// The main window's buttons that hand a document or a web address to the desktop's opener, with
// the real opener code and a stand-in `xdg-open` on PATH.

#include <QTest>
#include <QToolButton>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

#include "lapscope/analysis/home.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/ranking/ranking_page.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/platform/desktop_opener.h"
#include "support/memory_settings.h"
#include "support/message_boxes.h"
#include "support/opener_on_path.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

constexpr int generous_wait_ms = opener_grace_ms * 4;

// Runs the event loop until no opener's outcome is awaited any more.
bool outcomes_known()
{
    return QTest::qWaitFor([] { return openers_awaited() == 0; }, generous_wait_ms);
}

// The state letter of a process ("R", "S", "Z", ...), or "" once it is gone (reaped).
std::string process_state(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {}
    return stat ? field : "";
}

// The descriptors process `pid` holds, by number, with what each names; the one naming `script`
// is how a shell reads its script, not something it was given.
std::map<int, std::string> descriptors_of(pid_t pid, const std::filesystem::path& script)
{
    std::map<int, std::string> descriptors;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        const std::string target = std::filesystem::read_symlink(entry).string();
        if (target != std::filesystem::canonical(script).string())
            descriptors[std::stoi(entry.path().filename().string())] = target;
    }
    return descriptors;
}

// What this process's descriptor `fd` names.
std::string own_descriptor(int fd)
{
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

// A main window in a program folder beside the simulator's Options folder, which holds the help
// document. Its ranking button opens the ranking page, as the program connects it.
struct WindowBesideItsHelp {
    explicit WindowBesideItsHelp(const std::filesystem::path& simulator)
        : program_folder(simulator / "lapscope")
        , home{HomeServices{store, translator, log, settings, program_folder, "Vantor 2002 Telemetry"}}
    {
        store.current_track = "(no data loaded)";  // as start-up leaves it
        QObject::connect(&home, &Home::open_ranking_page_requested, &home, [this] {
            DataContext context = home.data_context();
            open_ranking_page(context);
        });
    }
    void click(const char* button) { home.findChild<QToolButton*>(button)->click(); }

    std::filesystem::path program_folder;
    TelemetryStore store;
    Translator translator{program_folder};
    DebugLog log{program_folder};
    MemorySettings settings;
    Home home;
};

class HomeOpenerTest : public testing::Test {
protected:
    TempFolder scratch;
    // A name a shell would split or expand: the opener gets it as it is, as its one argument.
    const std::filesystem::path simulator = scratch.path() / "Vantor 2002; it's $HOME";
    const std::filesystem::path help = scratch.write(simulator / "Options/Quillet_2002_Telemetry.doc", "help");
    WindowBesideItsHelp window{simulator};

    std::string help_box() const { return "No program could be started to show the help document\r\n" + help.string(); }
    std::string home_page() const { return builtin_setting(window.settings, "home_URL"); }
    std::string ranking_box() const { return "No web browser could be started to show\r\n" + home_page(); }
};

// An opener that ends with a failure gives the box later, while one that ends well gives none;
// with no opener at all the box comes at once.
TEST_F(HomeOpenerTest, TheBoxComesWhenTheOpenerFailsOrIsMissing)
{
    struct Case {
        const char* button;
        const char* script;  // nullptr: no opener on PATH
        std::string argument;
        std::string box;  // "" when none
    };
    const Case cases[] = {
        {"BTN_Help", "exit 3", help.string(), help_box()},
        {"BTN_Help", "exit 0", help.string(), ""},
        {"BTN_Help", nullptr, "", help_box()},
        {"BTN_ranking_home", "exit 4", home_page(), ranking_box()},
        {"BTN_ranking_home", "exit 0", home_page(), ""},
        {"BTN_ranking_home", nullptr, "", ranking_box()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " with " + (c.script ? c.script : "no opener"));
        const auto opener = c.script ? std::make_unique<OpenerOnPath>(c.script) : std::make_unique<OpenerOnPath>();
        const std::vector<std::string> box = c.box.empty() ? std::vector<std::string>{} : std::vector{c.box};
        const bool at_once = c.script == nullptr;

        EXPECT_EQ(message_boxes_during([&] { window.click(c.button); }), at_once ? box : std::vector<std::string>{});
        EXPECT_EQ(openers_awaited(), at_once ? 0 : 1);  // the click did not wait for the outcome
        EXPECT_EQ(message_boxes_during([] { EXPECT_TRUE(outcomes_known()); }),
                  at_once ? std::vector<std::string>{} : box);
        EXPECT_EQ(opener->arguments(), at_once ? "" : c.argument + "\n");  // its one argument
        EXPECT_EQ(process_state(opener->pid()), "");                       // reaped, no zombie left
    }
}

// Some openers show the viewer in the foreground: once the grace period has passed, the opener
// counts as started; it is left running and reaped when it ends, whatever its exit code.
TEST_F(HomeOpenerTest, AnOpenerStillRunningAfterTheGracePeriodCountsAsStartedAndIsLeftRunning)
{
    const OpenerOnPath opener("while [ ! -e \"$folder/release\" ]; do sleep 0.05; done\n"
                              "echo ran to its end > \"$folder/done\"\n"
                              "exit 3");
    bool handled_meanwhile = false;
    const std::vector<std::string> boxes = message_boxes_during([&] {
        window.click("BTN_Help");
        EXPECT_EQ(openers_awaited(), 1);
        QMetaObject::invokeMethod(
            &window.home, [&] { handled_meanwhile = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(outcomes_known());
        EXPECT_TRUE(handled_meanwhile);
        ASSERT_NE(opener.pid(), 0);
        EXPECT_NE(process_state(opener.pid()), "");
        EXPECT_NE(process_state(opener.pid()), "Z");

        opener.folder().write("release", "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return process_state(opener.pid()).empty(); }, generous_wait_ms));
    });
    EXPECT_EQ(opener.folder().read("done"), "ran to its end\n");  // not killed
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

// A viewer left open for hours holds none of the program's files: the opener reads /dev/null,
// writes where the program does, and gets nothing more, not even the open debug log or a file
// held without close-on-exec, as a library might hold one.
TEST_F(HomeOpenerTest, TheOpenerGetsOnlyTheStandardStreams)
{
    const OpenerOnPath opener("while [ ! -e \"$folder/release\" ]; do sleep 0.05; done");
    std::filesystem::create_directories(window.program_folder);
    window.log.debug_log("the log is open");
    const int held = ::open(help.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    std::map<int, std::string> given;
    const std::vector<std::string> boxes = message_boxes_during([&] {
        window.click("BTN_Help");
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener.pid() != 0; }, generous_wait_ms));
        given = descriptors_of(opener.pid(), opener.folder().path() / "xdg-open");
        opener.folder().write("release", "");
        EXPECT_TRUE(outcomes_known());
    });
    ::close(held);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    const std::map<int, std::string> standard_streams{{STDIN_FILENO, "/dev/null"},
                                                      {STDOUT_FILENO, own_descriptor(STDOUT_FILENO)},
                                                      {STDERR_FILENO, own_descriptor(STDERR_FILENO)}};
    EXPECT_EQ(given, standard_streams);
}

// The box would belong to a window that is gone: nothing is shown, and the opener is left alone.
TEST_F(HomeOpenerTest, AWindowClosedBeforeTheOutcomeGetsNoBox)
{
    const OpenerOnPath opener("while [ ! -e \"$folder/release\" ]; do sleep 0.05; done\nexit 3");
    const std::vector<std::string> boxes = message_boxes_during([&] {
        {
            WindowBesideItsHelp closed_soon{simulator};
            closed_soon.click("BTN_Help");
        }
        opener.folder().write("release", "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return opener.pid() != 0 && process_state(opener.pid()).empty(); },
                                    generous_wait_ms));
    });
    EXPECT_EQ(boxes, std::vector<std::string>{});
}

}  // namespace
}  // namespace lapscope

#include "lapscope/analysis/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "lapscope/analysis/hand_over_setting.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/single_copy.h"
#include "lapscope/data/lap_files/lap_file_format.h"
#include "lapscope/data/lap_files/lap_file_writer.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/laps/lap_info.h"
#include "lapscope/platform/qt_settings_store.h"
#include "support/local_servers.h"
#include "support/telemetry_test_outing.h"
#include "support/temp_folder.h"
#include "tools/telemetry_writer/demo_outing.h"

namespace lapscope {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

const std::string title = "Vantor 2002 Telemetry";

std::string loadme()
{
    return QtSettingsStore(title).get(hand_over_setting::section, hand_over_setting::key, "(absent)");
}

// Message boxes would wait for a user: each one shown while this lives is closed, its text kept.
class BoxCloser {
public:
    BoxCloser()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_.push_back(box->text().toStdString());
                box->done(0);
            }
        });
        timer_.start(50);
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

// Settings files made while this lives go under a regular file, where no folder can be made.
class UnwritableSettings {
public:
    UnwritableSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder().string()));
    }
    ~UnwritableSettings()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    }
    std::filesystem::path folder() const { return blocker_ / "config"; }

private:
    TempFolder root_;
    std::filesystem::path blocker_ = root_.write("not a folder", "");
};

TEST(Program, SecondCopyHandsOverItsCommandLineAndShowsNoWindow)
{
    TempFolder program_folder;
    Program first(program_folder.path(), "");
    ASSERT_TRUE(first.start());
    EXPECT_TRUE(first.home().isVisible());
    first.home().findChild<QTimer*>("Timer1")->stop();  // this test reads LOADME itself
    QtSettingsStore(title).save("Filepaths", "LOADME", "");
    const auto windows_before = QApplication::topLevelWidgets().size();

    Program second(program_folder.path(), "\"/sim/handed over.spt\"");
    EXPECT_FALSE(second.start());
    EXPECT_EQ(loadme(), "\"/sim/handed over.spt\"");
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before);

    // Without a command line nothing is stored; the first copy only comes to the front.
    QtSettingsStore(title).save("Filepaths", "LOADME", "");
    first.home().setWindowState(Qt::WindowMinimized);
    Program third(program_folder.path(), "");
    EXPECT_FALSE(third.start());
    EXPECT_EQ(loadme(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.home().isMinimized(); }, 5000));
    QApplication::setApplicationDisplayName(QString());
}

// A running copy whose timer is held, so it takes no hand-over; nothing is pending at first.
struct HeldRunningCopy {
    TempFolder program_folder;
    Program first{program_folder.path(), ""};

    HeldRunningCopy()
    {
        EXPECT_TRUE(first.start());
        first.home().findChild<QTimer*>("Timer1")->stop();
        QtSettingsStore(title).save_path(hand_over_setting::section, hand_over_setting::key, "");
    }

    // The boxes shown by a second copy that could not hand `command_line` over; it ends with 1.
    std::vector<std::string> failed_hand_over(const std::string& command_line, HandOverWait wait = {})
    {
        const BoxCloser boxes;
        Program second(program_folder.path(), command_line, std::move(wait));
        EXPECT_FALSE(second.start());
        EXPECT_EQ(second.exit_code(), 1);
        EXPECT_TRUE(first.home().findChildren<QMessageBox*>().isEmpty());
        return boxes.texts();
    }
};

constexpr char not_handed_over[] = " could not be handed over to the running copy of the program.\r\n";

TEST(Program, ASecondCopyThatCannotHandItsFileOverSaysWhy)
{
    HeldRunningCopy running;
    const UnwritableSettings unwritable;
    const std::vector<std::string> boxes = running.failed_hand_over("\"/sim/handed over.spt\"");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0], StartsWith(std::string("/sim/handed over.spt") + not_handed_over));
    EXPECT_THAT(boxes[0], HasSubstr("The settings file " + unwritable.folder().string()));
    EXPECT_THAT(boxes[0], HasSubstr("(Not a directory)"));
}

// Started in a folder that was removed, a second copy cannot tell the running copy where a
// relative name is.
TEST(Program, ASecondCopyWhoseCurrentFolderIsGoneHandsNothingOver)
{
    HeldRunningCopy running;
    TempFolder removed;
    const InCurrentFolder in_removed_folder(removed.path());
    std::filesystem::remove(removed.path());
    EXPECT_THAT(running.failed_hand_over("\"telemetry.spt\""),
                ElementsAre(std::string("telemetry.spt") + not_handed_over +
                            "The current folder cannot be read (No such file or directory)."));
    EXPECT_EQ(loadme(), "");
}

// A running copy that has stopped taking hand-overs (a box stands open in it) does not keep a
// later copy waiting for ever, and what is pending stays.
TEST(Program, ASecondCopyGivesUpWhenTheFileBeforeItsIsNotTaken)
{
    using namespace std::chrono_literals;
    HeldRunningCopy running;
    QtSettingsStore(title).save_path(hand_over_setting::section, hand_over_setting::key, "\"/sim/first.spt\"");
    EXPECT_THAT(running.failed_hand_over("/sim/second.spt", {.limit = 300ms}),
                ElementsAre(std::string("/sim/second.spt") + not_handed_over +
                            "The running copy has not taken the file handed over before it, /sim/first.spt; a "
                            "message in it may be waiting for an answer."));
    EXPECT_EQ(loadme(), "\"/sim/first.spt\"");
}

// The first copy says at start-up that its settings cannot be saved, and not again at each
// save; what it saves is still read back in this run.
TEST(Program, AFirstCopyWarnsOnceThatItsSettingsCannotBeSaved)
{
    TempFolder program_folder;
    const UnwritableSettings unwritable;
    const BoxCloser boxes;
    Program first(program_folder.path(), "");
    ASSERT_TRUE(first.start());
    first.home().findChild<QTimer*>("Timer1")->stop();
    SettingsStore& settings = first.home().data_context().settings;
    settings.save_path("Filepaths", "LAST_LAP", "/laps/fast.lap");
    QTest::qWait(200);

    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_THAT(boxes.texts()[0], StartsWith("The settings file " + unwritable.folder().string()));
    EXPECT_THAT(boxes.texts()[0], HasSubstr("Settings changed now are kept only until the program ends."));
    EXPECT_EQ(settings.get_path("Filepaths", "LAST_LAP"), "/laps/fast.lap");
    EXPECT_THAT(read_whole_file(program_folder.path() / "debug.log").value_or(""),
                HasSubstr("The settings file " + unwritable.folder().string()));
}

// A simulator folder with the program folder inside it.
struct SimulatorFolder {
    TempFolder root;
    std::filesystem::path program_folder = root.path() / "sim" / "lapscope";

    SimulatorFolder() { std::filesystem::create_directories(program_folder); }
};

// Whether any block of the store names `driver` (the data set's description does).
bool names_driver(const TelemetryStore& store, const std::string& driver)
{
    for (int block = 1; block <= store.block_count; ++block)
        if (store.block_desc[block].find(driver) != std::string::npos)
            return true;
    return false;
}

// Two shells in two folders, each with its own telemetry.spt: the running copy loads the
// outing the second copy was given, not the file of that name in its own folder.
TEST(Program, ASecondCopyInAnotherFolderHandsOverTheFileItWasGiven)
{
    const SimulatorFolder files;
    files.root.write("robin/telemetry.spt", make_demo_outing({.flying_laps = 2}));
    files.root.write("kit/telemetry.spt", make_demo_outing({.driver = demo_reference_driver, .flying_laps = 2}));
    const InCurrentFolder in_robins_folder(files.root.path() / "robin");
    const BoxCloser boxes;
    Program first(files.program_folder, "telemetry.spt");
    ASSERT_TRUE(first.start());
    const TelemetryStore& store = first.home().data_context().store;
    ASSERT_TRUE(names_driver(store, demo_player.name));

    {
        const InCurrentFolder in_kits_folder(files.root.path() / "kit");
        Program second(files.program_folder, "telemetry.spt");
        EXPECT_FALSE(second.start());
    }
    EXPECT_EQ(loadme(), (files.root.path() / "kit" / "telemetry.spt").string());
    EXPECT_TRUE(QTest::qWaitFor([&] { return names_driver(store, demo_reference_driver.name); }, 10000));
    EXPECT_THAT(boxes.texts(), IsEmpty());
    QApplication::setApplicationDisplayName(QString());
}

// Whether a copy holds the turn to hand over now.
bool hand_over_turn_held()
{
    const std::filesystem::path lock_file = SingleCopy::hand_over_lock_path(title);
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// A file manager opens two outings at once: two copies of the real program start together in
// another folder, and the running copy loads both, whichever comes first.
TEST(Program, TwoOutingsOpenedTogetherBothArrive)
{
    const SimulatorFolder files;
    files.root.write("kit/one.spt", make_demo_outing({.flying_laps = 2}));
    files.root.write("kit/two.spt", make_demo_outing({.driver = demo_reference_driver, .flying_laps = 3}));
    const BoxCloser boxes;
    Program first(files.program_folder, "");
    ASSERT_TRUE(first.start());
    // Held until both copies have handed over or one waits for its turn, so that without
    // turns the second would overwrite the first.
    QTimer& timer = *first.home().findChild<QTimer*>("Timer1");
    timer.stop();
    QtSettingsStore(title).save_path(hand_over_setting::section, hand_over_setting::key, "");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LAPSCOPE_HOME", QString::fromStdString(files.program_folder.string()));
    QProcess copies[2];
    for (QProcess& copy : copies) {
        copy.setProcessEnvironment(environment);
        copy.setWorkingDirectory(QString::fromStdString((files.root.path() / "kit").string()));
        copy.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    copies[0].start(LAPSCOPE_BINARY_DIR "/sim/lapscope/lapscope", {"one.spt"});
    copies[1].start(LAPSCOPE_BINARY_DIR "/sim/lapscope/lapscope", {"two.spt"});
    const auto ended = [&copies] {
        return std::count_if(std::begin(copies), std::end(copies),
                             [](const QProcess& copy) { return copy.state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended() == 2 || (ended() == 1 && hand_over_turn_held()); }, 20000));

    timer.start();
    const TelemetryStore& store = first.home().data_context().store;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
        return ended() == 2 && names_driver(store, demo_player.name) && names_driver(store, demo_reference_driver.name);
        },
        30000));
    for (const QProcess& copy : copies) {
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(copy.exitCode(), 0);
    }
    EXPECT_THAT(boxes.texts(), IsEmpty());
}

// A simulator folder with the demo outing, a short outing of another track, and the program
// folder inside it.
struct TwoOutings : SimulatorFolder {
    std::filesystem::path demo = root.write("sim/telemetry.spt", make_demo_outing({.flying_laps = 2}));
    std::filesystem::path other_track = root.write("sim/other.spt", other_track_outing());

    TwoOutings()
    {
        root.write("sim/vantor2002save/" + std::string(demo_driver) + "/" + demo_driver + ".plr", demo_player_file());
    }

    static std::string other_track_outing()
    {
        TelemetryWriter writer(small_outing_header("Testring.gdb"));
        for (int i = 1; i <= 20; ++i)
            writer.sample(sample_values(small_outing_channels(), {{"time", 0.5f * static_cast<float>(i)}, {"x", 1}}));
        return writer.bytes();
    }
};

// A second copy hands its file over while the ranking takes its time to accept a lap: the lap
// that goes up is the one submitted, and the handed-over file is loaded only afterwards.
TEST(Program, AHandOverDuringARankingSubmissionWaitsForItsEnd)
{
    TwoOutings files;
    TempFolder current_folder;
    const InCurrentFolder in_current_folder(current_folder.path());
    RankingService ranking("STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap");
    ranking.set_delay(3);
    FtpServer ftp;
    std::filesystem::create_directories(ftp.home() / "laps" / "x");

    Program first(files.program_folder, "\"" + files.demo.string() + "\"");
    ASSERT_TRUE(first.start());
    first.home().timer_tick();  // the first tick sizes the window; later ones only watch
    DataContext context = first.home().data_context();
    TelemetryStore& store = context.store;
    ASSERT_EQ(store.telemetry_track_file, "Marsden Park.gdb");
    context.settings.save(endpoint_settings::section, endpoint_settings::base_url, ranking.base_url());
    context.settings.save(endpoint_settings::section, endpoint_settings::ftp_home, ftp.address());
    context.settings.save(endpoint_settings::section, endpoint_settings::ftp_user, FtpServer::user);
    context.settings.save_secret(endpoint_settings::section, endpoint_settings::ftp_pass, FtpServer::password);
    for (int block = store.block_count; block >= 1 && store.current_lap == 0; --block)
        if (store.block_type[block] == block_lap)
            store.current_lap = block;
    LapInfo info(LapWindowServices{context, first.track_map()}, &first.home());
    // As the window shows it: opening it checked the lap and noted the verdict in its text.
    ASSERT_TRUE(save_lap_file(context, files.root.path() / "accepted.lap", store.current_lap, lap_file::upload_detail));
    int boxes = 0;
    info.dialog_boxes().set_show_hook([&boxes](QDialog& window) {
        if (window.objectName() != "frmPasswordBox") {
            ++boxes;
            return;
        }
        window.findChild<QLineEdit*>("email_text")->setText("Robin Hale");
        window.findChild<QLineEdit*>("password_text")->setText("secret");
        window.findChild<QAbstractButton*>("BTN_YES")->click();
    });
    const BoxCloser main_window_boxes;
    std::unique_ptr<Program> second;
    QTimer::singleShot(300, [&] {
        second = std::make_unique<Program>(files.program_folder, "\"" + files.other_track.string() + "\"");
        EXPECT_FALSE(second->start());
    });
    info.findChild<QPushButton*>("BTN_export_to_ranking")->click();

    ASSERT_EQ(ranking.requests().size(), 1u);
    EXPECT_EQ(boxes, 1);
    EXPECT_THAT(main_window_boxes.texts(), IsEmpty());
    const std::optional<std::string> accepted = read_whole_file(files.root.path() / "accepted.lap");
    EXPECT_TRUE(read_whole_file(ftp.home() / "laps" / "x" / "12.lap") == accepted);
    EXPECT_TRUE(read_whole_file(current_folder.path() / "_temp.lap") == accepted);
    EXPECT_EQ(store.telemetry_track_file, "Marsden Park.gdb");
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.telemetry_track_file == "Testring.gdb"; }, 10000));
    EXPECT_EQ(loadme(), "");
    QApplication::setApplicationDisplayName(QString());
}

// A lap information window stays open, not submitting, while a second copy hands over another
// outing: its nested event loop must not let the timer swap the data under it. The file waits
// and loads on the first tick after the window has closed.
TEST(Program, AHandOverWaitsWhileALapInformationWindowIsOpen)
{
    TwoOutings files;
    Program first(files.program_folder, "\"" + files.demo.string() + "\"");
    ASSERT_TRUE(first.start());
    first.home().timer_tick();  // the first tick sizes the window; later ones only watch
    DataContext context = first.home().data_context();
    TelemetryStore& store = context.store;
    ASSERT_EQ(store.telemetry_track_file, "Marsden Park.gdb");
    store.current_lap = 0;
    for (int block = store.block_count; block >= 1 && store.current_lap == 0; --block)
        if (store.block_type[block] == block_lap)
            store.current_lap = block;
    const int lap = store.current_lap;
    ASSERT_GT(lap, 0);

    LapInfo info(LapWindowServices{context, first.track_map()}, &first.home());
    std::string track_while_open;
    std::string loadme_while_open;
    QTimer::singleShot(0, [&] {
        QtSettingsStore(title).save(hand_over_setting::section, hand_over_setting::key,
                                    "\"" + files.other_track.string() + "\"");
        first.home().timer_tick();
        QTest::qWait(1200);  // Timer1 itself ticks in the window's loop too
        first.home().timer_tick();
        track_while_open = store.telemetry_track_file;
        loadme_while_open = loadme();
        info.reject();
    });
    info.exec();

    EXPECT_EQ(track_while_open, "Marsden Park.gdb");
    EXPECT_EQ(loadme_while_open, "\"" + files.other_track.string() + "\"");
    EXPECT_EQ(store.current_lap, lap);
    first.home().timer_tick();
    EXPECT_EQ(store.telemetry_track_file, "Testring.gdb");
    EXPECT_EQ(loadme(), "");
    QApplication::setApplicationDisplayName(QString());
}

}  // namespace
}  // namespace lapscope

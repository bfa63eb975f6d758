// The main window on a desktop with a window manager, on the demo outing: one set of window
// buttons, a title the task bar and the window list can show, and progress that can be read
// on the screen while the program works.

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

#include "desktop/desktop_support.h"
#include "lapscope/analysis/home.h"
#include "lapscope/analysis/program.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/laps/lap_options.h"
#include "support/message_boxes.h"

namespace lapscope {
namespace {

using testing::HasSubstr;
using testing::Not;

const QString title = "Vantor 2002 Telemetry";
constexpr int wait_ms = 20000;

class DesktopProgramTest : public testing::Test {
protected:
    ~DesktopProgramTest() override { QApplication::setApplicationDisplayName(QString()); }

    Home& start()
    {
        program.emplace(demo.program_folder(), "\"" + demo.outing().string() + "\"");
        EXPECT_TRUE(program->start());
        return program->home();
    }

    // The last lap of the demo outing.
    int a_lap()
    {
        const TelemetryStore& store = program->home().data_context().store;
        for (int block = store.block_count; block >= 1; --block)
            if (store.block_type[block] == block_lap)
                return block;
        return 0;
    }

    DemoSimulatorFolder demo;
    std::optional<Program> program;
};

TEST_F(DesktopProgramTest, TheMainWindowShowsOneSetOfWindowButtonsAndStaysInTheWindowList)
{
    Home& home = start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.geometry() == screen && home.frameGeometry() == screen; }, wait_ms))
        << "window at " << home.frameGeometry().x() << "," << home.frameGeometry().y() << " "
        << home.frameGeometry().width() << "x" << home.frameGeometry().height();
    QTest::qWait(1500);  // the first tick's sizing and its pauses

    // No frame of the window manager's: its title bar and buttons would cover the program's.
    EXPECT_THAT(x_property(home.winId(), "_NET_FRAME_EXTENTS").toStdString(), HasSubstr("= 0, 0, 0, 0"));
    for (const char* name : {"BTN_Exit", "BTN_Minimise", "LabelTitle"}) {
        QWidget& control = *home.findChild<QWidget*>(name);
        EXPECT_TRUE(same_pixels(screen_pixels(global_rect(control)), drawn_pixels(home, control.geometry()))) << name;
    }

    // The task bar and Alt+Tab list it, under the application title also once it lost focus.
    EXPECT_THAT(x_property(0, "_NET_CLIENT_LIST").toStdString(),
                HasSubstr(QString::number(home.winId(), 16).toStdString()));
    EXPECT_THAT(x_property(home.winId(), "_NET_WM_STATE").toStdString(), Not(HasSubstr("SKIP")));
    QWidget other;
    other.setWindowTitle("another program");
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, wait_ms));
    QTest::qWait(200);
    EXPECT_EQ(x_property(home.winId(), "_NET_WM_NAME").toStdString(),
              "_NET_WM_NAME(UTF8_STRING) = \"" + title.toStdString() + "\"\n");
}

// Each caption the progress box shows while the program works, with the screen's pixels of
// the box at that moment beside the pixels the window draws there.
struct ProgressSighting {
    QString caption;
    QRect box;
    QImage on_screen;
    QImage drawn;
};

class ProgressWatch {
public:
    ProgressWatch()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(0);
    }

    const std::vector<ProgressSighting>& sightings() const { return sightings_; }

private:
    void look()
    {
        QWidget* home = main_window();
        auto* label = home ? home->findChild<QLabel*>("progressLabel") : nullptr;
        if (looking_ || !label || !label->isVisible() || label->text().isEmpty())
            return;
        // "Loading Telemetry...45%" and "Loading Telemetry ..." are one caption.
        const QString caption = label->text().remove(QRegularExpression("[ .0-9%]*$"));
        for (const ProgressSighting& seen : sightings_)
            if (seen.caption == caption)
                return;
        // A window manager busy elsewhere may not have mapped the window yet.
        looking_ = true;
        const bool exposed = QTest::qWaitForWindowExposed(home, wait_ms);
        looking_ = false;
        EXPECT_TRUE(exposed) << "the main window never showed";
        QWidget& box = *home->findChild<QWidget*>("progressbox");
        box.repaint();
        const QRect in_window(box.mapTo(home, QPoint(0, 0)), box.size());
        sightings_.push_back({caption, global_rect(box), screen_pixels(global_rect(box)),
                              drawn_pixels(*home, in_window)});
    }

    static QWidget* main_window()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "home")
                return window;
        return nullptr;
    }

    QTimer timer_;
    bool looking_ = false;
    std::vector<ProgressSighting> sightings_;
};

TEST_F(DesktopProgramTest, ProgressCanBeReadWhileALoadADeltaCalculationAndALapSaveRun)
{
    const ProgressWatch watch;
    Home& home = start();  // loads the outing, and works out its delta times to the shipped reference lap
    LapOptions& lap_options = *home.findChild<LapOptions*>();
    TelemetryStore& store = home.data_context().store;
    store.current_lap = a_lap();
    message_boxes_during([&] { lap_options.set_as_reference_lap(); });
    store.current_lap = a_lap();
    message_boxes_during([&] { lap_options.save_lap(); });

    std::vector<QString> captions;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (const ProgressSighting& seen : watch.sightings()) {
        SCOPED_TRACE(seen.caption.toStdString());
        captions.push_back(seen.caption);
        EXPECT_TRUE(screen.contains(seen.box));
        EXPECT_TRUE(global_rect(home).contains(seen.box));
        EXPECT_TRUE(same_pixels(seen.on_screen, seen.drawn));
    }
    EXPECT_THAT(captions, testing::IsSupersetOf({QString("Loading Telemetry"), QString("Calculating"),
                                                 QString("Saving lap"), QString("Lap saved")}));
}

}  // namespace
}  // namespace lapscope

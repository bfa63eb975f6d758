#include "lapscope/analysis/program.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "lapscope/analysis/home.h"
#include "lapscope/platform/qt_settings_store.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

const std::string title = "Vantor 2002 Telemetry";

std::string loadme()
{
    return QtSettingsStore(title).get("Filepaths", "LOADME", "(absent)");
}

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

} // namespace
} // namespace lapscope

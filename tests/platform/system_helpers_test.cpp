/*
 * Tests the platform helpers that report the screen size, recognise the simulator's window title,
 * and give volume and network adapter identifiers. Each identifier is fetched twice to show it
 * stays the same between calls.
 */
#include "lapscope/platform/system_helpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <regex>

namespace lapscope {
namespace {

TEST(SystemHelpers, ScreenResolutionIsWidthXHeight)
{
    const std::string text = screen_resolution_text();
    EXPECT_TRUE(std::regex_match(text, std::regex("[1-9][0-9]*x[1-9][0-9]*"))) << text;
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    // The text must equal the primary screen's geometry, width then height, joined by x.
    EXPECT_EQ(text, std::to_string(size.width()) + "x" + std::to_string(size.height()));
}

TEST(SystemHelpers, SimulatorTitleMatchesItsPrefixInAnyCase)
{
    const struct {
        const char* title;
        bool matches;
    } cases[] = {
        {"QUILLET 2002 V", true},
        {"Quillet 2002 v1.14 - Monaco", true},
        {"quillet 2002 v", true},
        {"QUILLET 2002", false},
        {"", false},
        {" QUILLET 2002 V1", false},
        {"QUILLET 2003 V1", false},
        {"Vantor 2002 Telemetry", false},
    };
    // The prefix must begin the title exactly. Letter case is ignored, but a leading space, a
    // missing V or another year each fail.
    for (const auto& c : cases)
        EXPECT_EQ(is_simulator_title(c.title), c.matches) << c.title;
}

TEST(SystemHelpers, DiskSerialIdIsASignedNumberOfTheVolume)
{
    const std::string id = disk_serial_id(std::filesystem::current_path());
    EXPECT_TRUE(std::regex_match(id, std::regex("-?[0-9]+"))) << id;
    EXPECT_EQ(disk_serial_id(std::filesystem::current_path()), id);
    // A path that does not exist yields "0" rather than an error.
    EXPECT_EQ(disk_serial_id("/no/such/folder/anywhere"), "0");
}

TEST(SystemHelpers, NetworkAdapterIdIsTwelveUpperHexDigits)
{
    const std::string id = network_adapter_id();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{12}"))) << id;
    EXPECT_EQ(network_adapter_id(), id);
}

}  // namespace
}  // namespace lapscope

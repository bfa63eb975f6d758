// The shared test fakes answer and record the way other tests rely on.

#include <gtest/gtest.h>

#include "support/memory_settings.h"
#include "support/recording_main_window.h"

namespace lapscope {
namespace {

// Queued answers are used first, in order. Once the queue is empty, a yes/no box answers yes and
// an ok/cancel box answers ok, and the text of every box is kept in order.
TEST(RecordingMainWindow, AnswersFromTheQueueThenWithOkOrYes)
{
    RecordingMainWindow window;
    window.message_answers = {MessageAnswer::no};
    EXPECT_EQ(window.message_box("q1", MessageIcon::question, MessageButtons::yes_no), MessageAnswer::no);
    EXPECT_EQ(window.message_box("q2", MessageIcon::question, MessageButtons::yes_no), MessageAnswer::yes);
    EXPECT_EQ(window.message_box("i", MessageIcon::none, MessageButtons::ok_cancel), MessageAnswer::ok);
    EXPECT_EQ(window.message_texts(), (std::vector<std::string>{"q1", "q2", "i"}));
}

TEST(RecordingSurface, KeepsStateAndMovesPrintingDownALine)
{
    RecordingSurface surface(100, 100);
    surface.set_scale(0, 10, 10, 0);  // y grows upwards
    surface.set_font_size(7.5);       // a line is 15 pixels, a character 6
    surface.set_fore_colour(rgb(1, 2, 3));
    surface.set_current_position(1, 9);
    surface.print("ab");

    // Text width comes back in scale units: 12 pixels at 10 pixels per unit is 1.2.
    EXPECT_DOUBLE_EQ(surface.text_width("ab"), 1.2);
    // Printing moves the current position down by one line, 1.5 units.
    EXPECT_DOUBLE_EQ(surface.current_y(), 9 - 1.5);
    EXPECT_EQ(surface.printed_texts(), (std::vector<std::string>{"ab"}));
    // The logged colour lists the rgb arguments in reverse order.
    EXPECT_EQ(surface.calls.back().line, "print 1 9 #030201 \"ab\"");
    EXPECT_EQ(surface.count("set_scale"), 1);
}

TEST(MemorySettings, KeepsValuesAndSecretsApart)
{
    MemorySettings settings;
    settings.save("userinfo", "email", "a@b");
    settings.save_secret("userinfo", "password", "pw");
    EXPECT_EQ(settings.get("userinfo", "email"), "a@b");
    // get does not find a secret and returns its default instead; only get_secret reads it.
    EXPECT_EQ(settings.get("userinfo", "password", "none"), "none");
    EXPECT_EQ(settings.get_secret("userinfo", "password"), "pw");
}

}  // namespace
}  // namespace lapscope

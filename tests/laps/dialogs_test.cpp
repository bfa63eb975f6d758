/*
 * Checks the message and login boxes that DialogBoxes builds, with no user involved. Each test
 * installs a show hook. The hook receives the built QDialog, inspects its named child widgets, and
 * answers it by clicking a button or closing the window, after which the call under test returns.
 * Message tests tie the kind letter to the buttons shown, the text colour and the result, and read
 * the kind back through handover(). Login tests check that the caller's strings prefill the fields
 * and are overwritten only when the box is answered YES.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "lapscope/data/text/translator.h"
#include "lapscope/laps/dialog_boxes.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// Looks up a child by object name. When the child is absent, it records a failure naming the child
// and returns whatever was found.
QAbstractButton* button(QDialog& window, const char* name)
{
    auto* found = window.findChild<QAbstractButton*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QLineEdit* field(QDialog& window, const char* name)
{
    auto* found = window.findChild<QLineEdit*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Unlike the button and field helpers, this returns an empty string when the label is absent, so
// the comparison after it fails instead of reading through null.
QString label_text(QDialog& window, const char* name)
{
    auto* label = window.findChild<QLabel*>(name);
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

// Each test gets a fresh temporary program folder for the translator, and the boxes translate
// through it. Member order matters because each member is built from the one above it.
struct Dialogs : testing::Test {
    TempFolder program_folder;
    Translator translator{program_folder.path()};
    DialogBoxes boxes{translator};
};

TEST_F(Dialogs, MessageKindChoosesButtonsAndColour)
{
    struct Case {
        const char* kind;
        bool yes;
        bool no;
        QColor colour;
    };
    // The colour expected for every kind that is not exactly I, Q or E.
    const QColor plain(192, 192, 0);
    const Case cases[] = {
        {"I", true, false, QColor(0, 255, 0)},
        {"Q", true, true, QColor(255, 125, 0)},
        {"E", false, true, QColor(255, 0, 0)},
        {"q", true, false, plain},  // kinds are compared exactly
        {"", true, false, plain},
        {"X", true, false, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Proves the hook ran, so the checks inside it were not skipped.
        bool shown = false;
        // The hook is replaced on each pass. Capturing c by reference is sound because
        // show_message runs the hook before the loop moves on.
        boxes.set_show_hook([&](QDialog& window) {
            shown = true;
            EXPECT_EQ(window.objectName(), "frmMsgBox");
            EXPECT_NE(window.findChild<QWidget*>("BackgroundBox"), nullptr);
            EXPECT_NE(window.findChild<QWidget*>("Shape1"), nullptr);
            EXPECT_EQ(!button(window, "BTN_YES")->isHidden(), c.yes);
            EXPECT_EQ(!button(window, "BTN_NO")->isHidden(), c.no);
            auto* message = window.findChild<QLabel*>("LBL_message");
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), "Lap saved \xC3\xA9");  // Windows-1252 é shown as é
            EXPECT_EQ(message->palette().color(QPalette::WindowText), c.colour);
            EXPECT_TRUE(message->font().bold());
            // The YES button when there is one, else NO.
            button(window, c.yes ? "BTN_YES" : "BTN_NO")->click();
        });
        // The answer is true only when YES was clicked. For E, where only NO exists, the result is
        // false, so c.yes is the expected value in every row.
        EXPECT_EQ(boxes.show_message("Lap saved \xE9", c.kind), c.yes);
        EXPECT_TRUE(shown);
        // The kind is recorded exactly as passed, even when it selects no special look, so "q", ""
        // and "X" come back unchanged.
        EXPECT_EQ(boxes.handover().type, c.kind);
    }
}

TEST_F(Dialogs, QuestionAnsweredNoAndWindowClosedOtherwiseAnswerFalse)
{
    // A YES answer comes first, so the later closed box proves that the result is not carried over
    // from an earlier call.
    boxes.set_show_hook([](QDialog& window) { button(window, "BTN_YES")->click(); });
    ASSERT_TRUE(boxes.show_message("Delete?", "Q"));

    boxes.set_show_hook([](QDialog& window) { button(window, "BTN_NO")->click(); });
    EXPECT_FALSE(boxes.show_message("Delete?", "Q"));

    boxes.set_show_hook([](QDialog& window) { window.close(); });  // no button: the earlier YES does not count
    boxes.show_message("x", "I");
    EXPECT_FALSE(boxes.show_message("Delete?", "Q"));
}

TEST_F(Dialogs, LoginShowsTheDetailsAndReturnsWhatWasTyped)
{
    // The hook checks the prefilled box, replaces both fields by typing as a user would, and then
    // answers YES.
    boxes.set_show_hook([](QDialog& window) {
        EXPECT_EQ(window.objectName(), "frmPasswordBox");
        EXPECT_EQ(label_text(window, "LBL_message"), "Log in to submit");
        EXPECT_EQ(label_text(window, "LBL_Email"), "WR Username");
        EXPECT_EQ(label_text(window, "LBL_Password"), "Password");
        EXPECT_FALSE(button(window, "BTN_YES")->isHidden());
        EXPECT_FALSE(button(window, "BTN_NO")->isHidden());
        QLineEdit* email = field(window, "email_text");
        QLineEdit* password = field(window, "password_text");
        EXPECT_EQ(email->text(), "old user");
        EXPECT_EQ(password->text(), "old pass");
        // Password echo mode masks each character, so the eight characters of the caller's
        // password show as eight asterisks.
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(password->displayText(), "********");
        email->clear();
        password->clear();
        // The spaces at both ends are typed on purpose; the returned user name must keep them.
        QTest::keyClicks(email, " ann@example.com ");
        QTest::keyClicks(password, "s3cr");
        // Inserted directly rather than typed with keyClicks, which puts a non-ASCII character
        // into the middle of the password.
        password->insert(QString(QChar(0xE9)));  // é, Windows-1252 0xE9
        QTest::keyClicks(password, "t");
        button(window, "BTN_YES")->click();
    });
    std::string user = "old user";
    std::string password = "old pass";
    EXPECT_TRUE(boxes.ask_login(user, password, "Log in to submit"));
    EXPECT_EQ(user, " ann@example.com ");  // exactly as typed
    // The non-ASCII character comes back as the single byte 0xE9, so the returned strings use the
    // single-byte encoding named above rather than UTF-8.
    EXPECT_EQ(password, "s3cr\xE9t");
    // The login box leaves the handover kind empty, unlike show_message, which stores its kind.
    EXPECT_EQ(boxes.handover().type, "");
}

// With empty caller strings the fields start empty, and answering YES with nothing typed still
// succeeds and hands back empty strings.
TEST_F(Dialogs, LoginWithEmptyFieldsAnsweredYesReturnsEmptyTexts)
{
    boxes.set_show_hook([](QDialog& window) {
        EXPECT_TRUE(field(window, "email_text")->text().isEmpty());
        EXPECT_TRUE(field(window, "password_text")->text().isEmpty());
        button(window, "BTN_YES")->click();
    });
    std::string user;
    std::string password;
    EXPECT_TRUE(boxes.ask_login(user, password, ""));
    EXPECT_EQ(user, "");
    EXPECT_EQ(password, "");
}

TEST_F(Dialogs, LoginAnsweredNoOrClosedLeavesTheCallersTexts)
{
    // Runs the same edits twice, ending once with NO and once by closing the window; both endings
    // must return false.
    for (const bool press_no : {true, false}) {
        SCOPED_TRACE(press_no ? "NO" : "closed");
        boxes.set_show_hook([press_no](QDialog& window) {
            field(window, "email_text")->setText("edited");
            field(window, "password_text")->setText("edited");
            if (press_no)
                button(window, "BTN_NO")->click();
            else
                window.close();
        });
        // Reset on each pass, so the checks below see only what this call did.
        std::string user = "ann";
        std::string password = "pw";
        EXPECT_FALSE(boxes.ask_login(user, password, "Log in"));
        EXPECT_EQ(user, "ann");
        EXPECT_EQ(password, "pw");
    }
}

}  // namespace
}  // namespace lapscope

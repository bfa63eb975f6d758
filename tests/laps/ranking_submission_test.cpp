/*
 * Drives LapInfo's submit button against local ranking and FTP test servers, then checks the
 * request, the boxes, the status line, the debug log and the stored settings. The test class fills
 * the lap with a passing description and points the endpoints at the test servers. Through
 * open_window it hooks the window's dialog boxes: the login dialog is filled and answered from
 * typed_user, typed_password and press_yes, and every other box is recorded. Each event pump
 * records the status line's changes. An accepted reply that names an upload path leads to an FTP
 * upload of a temporary lap copy, which LapUploadTest covers.
 */
#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

#include "laps/lap_window_fixture.h"
#include "lapscope/data/ranking/endpoints.h"
#include "lapscope/data/ranking/ranking_request.h"
#include "lapscope/data/telemetry/telemetry_reader.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/track_map/track_map_file.h"
#include "lapscope/laps/lap_info.h"
#include "lapscope/platform/qt_settings_store.h"
#include "support/local_servers.h"
#include "support/temp_folder.h"
#include "support/track_map_files.h"
#include "tools/telemetry_writer/demo_outing.h"
#include "tools/track_map_maker/demo_track_map.h"

namespace lapscope {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const std::string passing_lap = "LAPTIME=1.23.456 SECTOR1=0.30.100 SECTOR2=0.61.200 AIR_TEMP=21 TRK_TEMP=30 RAIN=0 "
                                "TRK_WET=5 AIDS=[TC1AB1] OFFTRACK=PASS";
// The status line's colours for success and for failure.
const QColor green(0, 255, 0);
const QColor red(255, 0, 0);

// A query "k=v&k=v" as its keys in order and its values percent-decoded, the way the ranking
// reads it.
std::vector<std::pair<std::string, std::string>> decoded_query(const std::string& request)
{
    std::vector<std::pair<std::string, std::string>> items;
    // Everything after the first '?' is the query; with no '?', find gives npos, npos + 1 wraps to
    // 0, and the whole request is parsed.
    const QByteArray query = QByteArray::fromStdString(request.substr(request.find('?') + 1));
    for (const QByteArray& item : query.split('&')) {
        const qsizetype equals = item.indexOf('=');
        items.emplace_back(item.left(equals).toStdString(),
                           QByteArray::fromPercentEncoding(item.mid(equals + 1)).toStdString());
    }
    return items;
}

// A key given twice keeps its first value, since the map's range constructor never overwrites.
std::map<std::string, std::string> query_values(const std::string& request)
{
    const auto items = decoded_query(request);
    return {items.begin(), items.end()};
}

// The texts a label showed at its paints, each once in a row.
class PaintedTexts : public QObject {
public:
    // Installs itself as the label's event filter and reads the label at each event, so the label
    // must outlive this object.
    explicit PaintedTexts(QLabel& label) : label_(label) { label.installEventFilter(this); }

    std::vector<std::string> texts;

protected:
    // Records the label text only at a paint, only when it is not empty and only when it differs
    // from the last one recorded; returning false lets the label paint as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const std::string shown = label_.text().toStdString();
        if (event->type() == QEvent::Paint && !shown.empty() && (texts.empty() || texts.back() != shown))
            texts.push_back(shown);
        return false;
    }

private:
    QLabel& label_;
};

struct ShownBox {
    std::string text;
    std::string kind;
};

// Members are built in order: the ranking server with an accepting reply, a temporary folder made
// current, then the login answers the dialog hook uses.
class RankingSubmissionTest : public testing::Test, public LapWindowFixture {
public:
    RankingService ranking{"STATUS:0:Lap accepted"};
    TempFolder current_folder;
    // Keeps the temporary folder current for the test's life; the upload copy _temp.lap is looked
    // for there.
    InCurrentFolder in_current_folder{current_folder.path()};

    // What the user types into the login dialog, and whether YES is pressed.
    std::string typed_user = "Robin Hale";
    // Holds &, =, a space and #, so the request must percent-encode each of them.
    std::string typed_password = "p&ss=w #1";
    bool press_yes = true;
    // The user and password fields as each login dialog opened, before the hook typed into them.
    std::vector<std::pair<std::string, std::string>> login_fields;  // as the dialog opened
    std::vector<ShownBox> boxes;
    std::vector<std::string> statuses;    // every text the status line showed, in order
    std::string login_message_after_yes;  // the login dialog's text once YES was pressed

    RankingSubmissionTest()
    {
        // Replaces the fixture's lap text, so the request finds every field it sends.
        text(lap) = passing_lap;
        point_endpoints_at_test_servers(data.settings);
    }

    // Writes the ranking base URL, the FTP home and the FTP user into the given settings; the FTP
    // password goes through save_secret.
    void point_endpoints_at_test_servers(SettingsStore& settings, const std::string& ftp_server = "")
    {
        settings.save(endpoint_settings::section, endpoint_settings::base_url, ranking.base_url());
        settings.save(endpoint_settings::section, endpoint_settings::ftp_home, ftp_server);
        settings.save(endpoint_settings::section, endpoint_settings::ftp_user, FtpServer::user);
        settings.save_secret(endpoint_settings::section, endpoint_settings::ftp_pass, FtpServer::password);
    }

    // The hooks are installed before the window is returned, so they see everything the first
    // submit shows.
    std::unique_ptr<LapInfo> open_window(LapWindowServices window_services)
    {
        auto info = std::make_unique<LapInfo>(std::move(window_services));
        DialogBoxes& dialogs = info->dialog_boxes();
        // The login dialog is recognised by its object name frmPasswordBox; any other dialog is
        // recorded from the handover as a box.
        dialogs.set_show_hook([this, &dialogs](QDialog& window) {
            if (window.objectName() == "frmPasswordBox") {
                auto* user = window.findChild<QLineEdit*>("email_text");
                auto* password = window.findChild<QLineEdit*>("password_text");
                // Read before typing, so login_fields shows what the dialog opened with.
                login_fields.emplace_back(user->text().toStdString(), password->text().toStdString());
                user->setText(QString::fromStdString(typed_user));
                password->setText(QString::fromStdString(typed_password));
                window.findChild<QAbstractButton*>(press_yes ? "BTN_YES" : "BTN_NO")->click();
                // Read after the button click, so it holds what the dialog then says, such as the
                // letters it refuses.
                login_message_after_yes = window.findChild<QLabel*>("LBL_message")->text().toStdString();
                return;
            }
            boxes.push_back({dialogs.handover().text, dialogs.handover().type});
        });
        // A QPointer, since a pump can run after the window is gone; a null or hidden label counts
        // as showing nothing.
        QPointer<QLabel> status = info->findChild<QLabel*>("LBL_Upload_Status");
        // Runs at each event pump the code under test asks for and records every new, non-empty
        // status text.
        data.window.on_pump = [this, status] {
            const std::string shown = status && !status->isHidden() ? status->text().toStdString() : "";
            if (!shown.empty() && (statuses.empty() || statuses.back() != shown))
                statuses.push_back(shown);
        };
        return info;
    }
    std::unique_ptr<LapInfo> open_window() { return open_window(services()); }

    static void submit(LapInfo& info) { info.findChild<QPushButton*>("BTN_export_to_ranking")->click(); }
    static bool submit_button_shown(const LapInfo& info)
    {
        return !info.findChild<QPushButton*>("BTN_export_to_ranking")->isHidden();
    }
    static QString status_text(const LapInfo& info) { return info.findChild<QLabel*>("LBL_Upload_Status")->text(); }
    static QColor status_colour(const LapInfo& info)
    {
        auto* status = info.findChild<QLabel*>("LBL_Upload_Status");
        // Polishing first makes any style set on the label show in its palette.
        status->ensurePolished();
        return status->palette().color(status->foregroundRole());
    }

    // The debug log in the program folder, read whole at each call.
    std::string debug_log() const { return data.program_folder.read("debug.log"); }
};

TEST_F(RankingSubmissionTest, TheReplyDecidesTheResultBoxStatusAndSubmitButton)
{
    // A reply is read from its STATUS line even after HTML. Code 0 is accepted and hides the
    // button; any other code shows the message with the code in brackets as an error and keeps the
    // button. A reply with no STATUS line counts as -1; STATUS:9 late, with no second colon, still
    // splits into 9 and late.
    const struct {
        const char* reply;
        const char* box;
        const char* kind;
        const char* status;
        QColor colour;
        bool button_shown;
        const char* log_line;
    } cases[] = {
        {"STATUS:0:Lap accepted", "Lap accepted", "I", "Lap database updated", green, false, "0  :  Lap accepted"},
        {"STATUS: 3 : wrong password", "wrong password (3)", "E", "wrong password", red, true,
         "3  :  wrong password (3)"},
        {"<html><body><p>Thank you</p>\nSTATUS:0:Lap accepted", "Lap accepted", "I", "Lap database updated", green,
         false, "0  :  Lap accepted"},
        {"<html><body>Not Found</body></html>", "unable to connect (-1)", "E", "unable to connect", red, true,
         "-1  :  unable to connect (-1)"},
        {"STATUS:9 late", "late (9)", "E", "late", red, true, "9  :  late (9)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // The reply changes for each case and a new window is opened, so each submission starts
        // afresh.
        ranking.set_reply(c.reply);
        boxes.clear();
        const auto info = open_window();
        submit(*info);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].kind, c.kind);
        EXPECT_EQ(status_text(*info), c.status);
        EXPECT_EQ(status_colour(*info), c.colour);
        EXPECT_EQ(submit_button_shown(*info), c.button_shown);
        EXPECT_THAT(debug_log(), HasSubstr(c.log_line));
    }
    // Exactly one request per case reached the server.
    EXPECT_EQ(ranking.requests().size(), std::size(cases));
    EXPECT_THAT(debug_log(), HasSubstr("uploading lap..."));
    // The typed password never reaches the log.
    EXPECT_THAT(debug_log(), Not(HasSubstr(typed_password)));
    EXPECT_FALSE(std::filesystem::exists(current_folder.path() / "_temp.lap"));  // nothing asked for the lap
}

TEST_F(RankingSubmissionTest, TheRequestCarriesTheLapUnderFifteenKeysInOrder)
{
    ranking.set_reply("STATUS: 3 : wrong password");  // the button stays, for a second try
    const auto info = open_window();
    submit(*info);
    // Two submissions allow comparing the values that must stay the same across tries with those
    // that must change.
    submit(*info);

    const auto requests = ranking.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The raw request shows the percent-encoding: a space as %20, & as %26, = as %3D and # as %23.
    EXPECT_TRUE(requests[0]
                    .starts_with("/vantor2002/php/lap_upload_258.php?id=Robin%20Hale&password=p%26ss%3Dw%20%231&"))
        << requests[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : decoded_query(requests[0]))
        keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("id", "password", "track", "car", "laptime", "sect1", "sect2", "aids", "version",
                                  "valcode", "lang", "lapuid", "dsid", "ntid", "rnd"));

    auto first = query_values(requests[0]);
    auto second = query_values(requests[1]);
    EXPECT_EQ(first["id"], "Robin Hale");
    EXPECT_EQ(first["track"], "22222222-2222-2222-2222-000000000001");  // TRACK=Marsden Park.gdb
    EXPECT_EQ(first["password"], "p&ss=w #1");
    // Minutes, seconds and thousandths become milliseconds: 1.23.456 is 60000 + 23000 + 456 =
    // 83456.
    EXPECT_EQ(first["laptime"], "83456");
    EXPECT_EQ(first["sect1"], "30100");
    EXPECT_EQ(first["aids"], "TC1AB1");
    EXPECT_EQ(first["version"], "2002.58");
    // With no dictionary in the program folder the language is en-gb.
    EXPECT_EQ(first["lang"], "en-gb");
    // ntid and dsid come from NTID=1 and DSID=2 in the outing text.
    EXPECT_EQ(first["ntid"], "1");
    EXPECT_EQ(first["dsid"], "2");
    // valcode and lapuid are fixed for the lap and lapuid has 16 characters, while rnd, 6
    // characters long, changes at every request.
    EXPECT_EQ(first["valcode"], second["valcode"]);
    EXPECT_EQ(first["lapuid"], second["lapuid"]);
    EXPECT_EQ(first["lapuid"].size(), 16u);
    EXPECT_NE(first["rnd"], second["rnd"]);
    EXPECT_EQ(first["rnd"].size(), 6u);
}

TEST_F(RankingSubmissionTest, TheDictionaryLocaleNamesTheLanguage)
{
    // The dictionary's LOCALE value is sent as lang in place of the default.
    data.program_folder.write("telem.dic", "LOCALE = \"ESP\"\r\n");
    submit(*open_window());
    ASSERT_EQ(ranking.requests().size(), 1u);
    EXPECT_EQ(query_values(ranking.requests()[0])["lang"], "ESP");
}

TEST_F(RankingSubmissionTest, NoServerListeningEndsInUnableToConnect)
{
    // An address with nothing answering, so the connection itself fails and the result is -1.
    const QuietPort nobody(false);
    data.settings.save(endpoint_settings::section, endpoint_settings::base_url, "http://" + nobody.address());
    const auto info = open_window();
    submit(*info);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "unable to connect (-1)");
    EXPECT_EQ(status_text(*info), "unable to connect");
    EXPECT_EQ(status_colour(*info), red);
    EXPECT_TRUE(submit_button_shown(*info));
    // The failure is logged, but the encoded password from the URL does not appear in it.
    EXPECT_THAT(debug_log(), HasSubstr("ranking request failed: "));
    EXPECT_THAT(debug_log(), Not(HasSubstr("p%26ss")));
}

TEST_F(RankingSubmissionTest, LoginAnsweredNoOrWithoutANameSendsNothing)
{
    // Pressing NO ends the submission at once with the capitalised status and no box at all.
    press_yes = false;
    const auto declined = open_window();
    submit(*declined);
    EXPECT_EQ(status_text(*declined), "Unable To Connect");
    EXPECT_EQ(status_colour(*declined), red);
    EXPECT_TRUE(boxes.empty());

    press_yes = true;
    // A name of spaces only counts as no name: the box and the status say unable to connect in
    // lower case.
    typed_user = "   ";
    const auto nameless = open_window();
    submit(*nameless);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "unable to connect");
    EXPECT_EQ(boxes[0].kind, "E");
    EXPECT_EQ(status_text(*nameless), "unable to connect");
    EXPECT_EQ(status_colour(*nameless), red);
    EXPECT_THAT(debug_log(), HasSubstr(": unable to connect"));

    // Neither try sends a request, stores the user or leaves the window busy.
    EXPECT_TRUE(ranking.requests().empty());
    EXPECT_FALSE(data.settings.has("userinfo", "email"));
    EXPECT_FALSE(data.window.busy);
}

TEST_F(RankingSubmissionTest, TheUserIsKeptForNextTimeThePasswordOnlySealed)
{
    // A real Qt settings file, so its stored text can be searched for the password.
    QtSettingsStore settings("Telemetry ranking submission test");
    point_endpoints_at_test_servers(settings);
    // Services that use the file settings instead of the memory ones, built anew for each window.
    const auto with_file_settings = [&] {
        return LapWindowServices{
            DataContext{store, data.window, data.translator, data.log, settings, data.program_folder.path()},
            track_map};
    };
    // Spaces around the name are trimmed before it is stored.
    typed_user = "  Robin Hale ";
    submit(*open_window(with_file_settings()));
    ASSERT_EQ(ranking.requests().size(), 1u);

    // The file holds the user in plain text but neither the typed nor the encoded password.
    const std::string file = read_whole_file(settings.file_name()).value_or("");
    EXPECT_THAT(file, HasSubstr("email=Robin Hale"));
    EXPECT_THAT(file, Not(HasSubstr("p&ss")));
    EXPECT_THAT(file, Not(HasSubstr("p%26ss")));

    // The first login dialog opened empty; the second opens with the trimmed user and the password
    // read back from the sealed store.
    submit(*open_window(with_file_settings()));
    EXPECT_THAT(login_fields, ElementsAre(std::pair<std::string, std::string>{"", ""},
                                          std::pair<std::string, std::string>{"Robin Hale", "p&ss=w #1"}));
}

TEST_F(RankingSubmissionTest, LettersOutsideTheCodePageAreRefusedInTheDialog)
{
    const std::string name_refused = "These letters of the user name cannot be sent to the world ranking:\n";
    const std::string password_refused = "The password holds letters that cannot be sent to the world ranking.";
    const char* const zazolc = "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";  // zażółć: ż ł ć refused, not ó
    // The user part of the message lists each refused letter of the name, separated by spaces; the
    // password part only says that it holds such letters.
    const struct {
        const char* user;
        const char* password;
        std::string message;
    } cases[] = {
        {"\xC5\x81ukasz", "secret", name_refused + "\xC5\x81"},  // Łukasz
        {"Robin", zazolc, password_refused},
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         zazolc, name_refused + "\xC5\x81 \xC5\xBA\n" + password_refused},  // Łódź
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        typed_user = c.user;
        typed_password = c.password;
        const auto info = open_window();
        submit(*info);
        EXPECT_EQ(login_message_after_yes, c.message);
        for (const char* letter : {"\xC5\xBC", "\xC3\xB3", "\xC5\x82", "\xC4\x87"})
            EXPECT_THAT(login_message_after_yes, Not(HasSubstr(letter)));  // none of the password's
        // A refusal ends the submission like pressing NO.
        EXPECT_EQ(status_text(*info), "Unable To Connect");
    }
    // After any refusal there is no request, no stored user and no stored password.
    EXPECT_TRUE(ranking.requests().empty());
    EXPECT_FALSE(data.settings.has("userinfo", "email"));
    EXPECT_EQ(data.settings.secrets.count({"userinfo", "password"}), 0u);

    typed_user = "Ren\xC3\xA9"
                 "e \xE2\x82\xAC";  // Renée €: both in the code page
    typed_password = "secret";
    submit(*open_window());
    ASSERT_EQ(ranking.requests().size(), 1u);
    // The accepted name is sent one byte per letter in the code page before percent-encoding.
    EXPECT_TRUE(ranking.requests()[0].find("id=Ren%E9e%20%80&") != std::string::npos) << ranking.requests()[0];
}

TEST_F(RankingSubmissionTest, OnlyOneSubmissionRunsInTheWholeProgram)
{
    // The pump hook opens a second window and submits from it while the first submission still
    // runs; reopened limits this to the first pump.
    std::unique_ptr<LapInfo> second;
    bool reopened = false;
    const auto first = open_window();
    data.window.on_pump = [&] {
        if (reopened)
            return;
        reopened = true;
        second = std::make_unique<LapInfo>(services());  // reopened from the pop-up meanwhile
        // Only boxes are recorded here; a login dialog for the second window would add a box and
        // break the count of two.
        second->dialog_boxes().set_show_hook([this, &dialogs = second->dialog_boxes()](QDialog&) {
            boxes.push_back({dialogs.handover().text, dialogs.handover().type});
        });
        submit(*second);
    };
    submit(*first);

    // Only the first submission reached the server; the refusal box comes first because it was
    // shown during the first's wait.
    EXPECT_EQ(ranking.requests().size(), 1u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "A lap is being submitted: wait until it has ended.");
    EXPECT_EQ(boxes[1].text, "Lap accepted");

    submit(*first);  // the first has ended
    EXPECT_EQ(ranking.requests().size(), 2u);
}

TEST_F(RankingSubmissionTest, AStoredPasswordTheKeyCannotOpenIsKeptAndTheUserTold)
{
    const MemorySettings::Key password_key{"userinfo", "password"};
    const struct {
        const char* name;
        const char* typed;
        bool sealing_works;
        const char* stored_after;
        std::vector<std::string> box_texts;
    } cases[] = {
        {"left empty",
         "",
         true,
         "sealed elsewhere",
         {"The stored ranking password cannot be read with this installation's key:\r\n/test/secret.key",
          "Lap accepted"}},
        {"typed anew",
         "new one",
         true,
         "new one",
         {"The stored ranking password cannot be read with this installation's key:\r\n/test/secret.key",
          "Lap accepted"}},
        {"typed but not sealed",
         "new one",
         false,
         "sealed elsewhere",
         {"The stored ranking password cannot be read with this installation's key:\r\n/test/secret.key",
          "Lap accepted"}},
    };
    // Each case stores a password the key cannot open; the login dialog then opens with an empty
    // password, the user is told once with the key file's path, and the submission goes on with
    // what was typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data.settings.secrets[password_key] = "sealed elsewhere";
        data.settings.unopenable = {password_key};
        data.settings.sealing_works = c.sealing_works;
        typed_password = c.typed;
        boxes.clear();
        login_fields.clear();
        submit(*open_window());

        ASSERT_EQ(login_fields.size(), 1u);
        EXPECT_EQ(login_fields[0].second, "");
        // The stored secret is replaced only when something was typed and sealing works; otherwise
        // the unreadable one is kept rather than emptied.
        EXPECT_EQ(data.settings.secrets[password_key], c.stored_after);
        std::vector<std::string> texts;
        for (const ShownBox& box : boxes)
            texts.push_back(box.text);
        EXPECT_EQ(texts, c.box_texts);
        // The request carries the typed password, even when it is empty.
        EXPECT_EQ(query_values(ranking.requests().back())["password"], c.typed);
    }

    // A password that opens but cannot be sealed anew is kept, and the user told.
    data.settings.unopenable.clear();
    // This time the stored password opens, and sealing still fails because sealing_works is false
    // from the last case.
    data.settings.secrets[password_key] = "old";
    typed_password = "newer";
    boxes.clear();
    submit(*open_window());
    EXPECT_EQ(data.settings.secrets[password_key], "old");
    // The warning box comes before the result box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "The ranking password cannot be kept: it cannot be sealed with the key\r\n/test/secret.key");
}

TEST_F(RankingSubmissionTest, EveryStatusTextIsPaintedWhenItIsSet)
{
    ranking.set_reply("STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap");
    const FtpServer ftp;
    std::filesystem::create_directories(ftp.home() / "laps" / "x");
    point_endpoints_at_test_servers(data.settings, ftp.address());
    const auto info = open_window();
    // Shown and exposed so each status change is really painted; PaintedTexts then shows that
    // every text set was painted, in order.
    info->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info.get()));
    QLabel* status = info->findChild<QLabel*>("LBL_Upload_Status");
    PaintedTexts painted(*status);
    submit(*info);

    // The byte count in the transfer status is the size of the upload copy left in the current
    // folder.
    const std::string bytes = std::to_string(current_folder.read("_temp.lap").size());
    EXPECT_THAT(painted.texts, ElementsAre("Querying Servers", "ok", "Lap database updated", "logging in...",
                                           "Transfering lap ... " + bytes + " bytes", "telemetry upload complete"));
}

// Builds the demo outing and its sealed track map, then checks for every lap block that the submit
// button shows exactly when the validity label reads Checking passed.
TEST(ADemoOutingLap, ThatPassedEveryCheckIsOfferedUnderItsTracksIdentifier)
{
    TestDataContext data;
    const auto telemetry = data.program_folder.write("telemetry.spt", make_demo_outing({}));
    load_telemetry_file(data.context, telemetry);
    save_track_map(data.program_folder, demo_track_name(), sealed_track_map(demo_track_map(), demo_track_name()));
    TrackMap map;
    // The map is looked up by the track name the loaded telemetry gave.
    refresh_track_map(map, data.store.map_track_name, data.program_folder.path(), data.log);
    ASSERT_TRUE(map.track_file_valid());

    int offered = 0;
    for (int block = 1; block <= data.store.block_count; ++block) {
        if (data.store.block_type[static_cast<std::size_t>(block)] != block_lap)
            continue;
        data.store.current_lap = block;
        const LapInfo info({data.context, map});
        const bool passed = info.findChild<QLabel*>("validcode")->text() == "Checking passed.";
        EXPECT_EQ(!info.findChild<QPushButton*>("BTN_export_to_ranking")->isHidden(), passed) << "lap block " << block;
        if (!passed)
            continue;
        ++offered;
        // For a passed lap, the parent outing names the track and the request built for it carries
        // the track's identifier.
        const std::string& outing = data.store.block_desc[static_cast<std::size_t>(data.store.block_parent[block])];
        EXPECT_EQ(get_field_value(outing, "TRACK"), "Marsden Park.gdb");
        EXPECT_EQ(make_ranking_request(data.context, block, "Robin", "pw").track,
                  "22222222-2222-2222-2222-000000000001");
    }
    // At least five demo laps pass.
    EXPECT_GE(offered, 5);
}

// Adds an FTP server whose address becomes the FTP home, and the laps/x folder that accepted
// replies upload into.
class LapUploadTest : public RankingSubmissionTest {
public:
    FtpServer ftp;

    LapUploadTest()
    {
        point_endpoints_at_test_servers(data.settings, ftp.address());
        std::filesystem::create_directories(ftp.home() / "laps" / "x");
    }
};

TEST_F(LapUploadTest, AnAcceptedLapGoesToThePathTheRankingNames)
{
    // After ok, the reply names the upload path following #UPLOAD_TO:.
    ranking.set_reply("STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap");
    const auto info = open_window();
    submit(*info);

    // The upload copy stays in the current folder and matches the uploaded file byte for byte.
    const std::string upload_copy = current_folder.read("_temp.lap");
    ASSERT_FALSE(upload_copy.empty());
    EXPECT_EQ(read_whole_file(ftp.home() / "laps" / "x" / "12.lap"), upload_copy);
    // The status goes through querying, the reply's message, the database update, login and the
    // transfer with its byte count, then completion.
    EXPECT_THAT(statuses, ElementsAre("Querying Servers", "ok", "Lap database updated", "logging in...",
                                      "Transfering lap ... " + std::to_string(upload_copy.size()) + " bytes",
                                      "telemetry upload complete"));
    EXPECT_EQ(status_colour(*info), green);
    ASSERT_EQ(boxes.size(), 1u);
    // Only the reply's box is shown; the upload reports through the status line alone.
    EXPECT_EQ(boxes[0].text, "ok");
    EXPECT_EQ(boxes[0].kind, "I");
    EXPECT_FALSE(submit_button_shown(*info));
    EXPECT_THAT(debug_log(), HasSubstr("0  :  ok"));
}

TEST_F(LapUploadTest, AReplyEndingInALineBreakIsUploadedAsNamed)
{
    // A trailing CR LF or LF is dropped from the path, so the file is named t.lap.
    for (const char* line_end : {"\r\n", "\n"}) {
        ranking.set_reply(std::string("STATUS:0:ok#UPLOAD_TO:/laps/x/t.lap") + line_end);
        // Removed first, so each line ending's upload is seen on its own.
        std::filesystem::remove(ftp.home() / "laps" / "x" / "t.lap");
        const auto info = open_window();
        submit(*info);
        EXPECT_EQ(read_whole_file(ftp.home() / "laps" / "x" / "t.lap"), current_folder.read("_temp.lap"));
        EXPECT_EQ(status_text(*info), "telemetry upload complete");
    }
}

TEST_F(LapUploadTest, AnFtpPasswordTheKeyCannotOpenIsNotReplacedByAnEmptyOne)
{
    ranking.set_reply("STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap");
    // A stored FTP password the key cannot open stops the upload before any connection rather than
    // logging in with an empty password.
    data.settings.unopenable = {{endpoint_settings::section, endpoint_settings::ftp_pass}};
    const auto info = open_window();
    submit(*info);
    EXPECT_EQ(ftp.connections(), 0);
    EXPECT_EQ(status_text(*info), "Failed to upload telemetry data");
    EXPECT_THAT(debug_log(), HasSubstr("lap upload failed: login: the stored FTP password cannot be read with the key "
                                       "/test/secret.key"));
}

TEST_F(LapUploadTest, AnUploadCopyThatCannotBeWrittenIsNamedInFull)
{
    ranking.set_reply("STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap");
    std::filesystem::create_directory(current_folder.path() / "_temp.lap");  // no file can take its place
    const auto info = open_window();
    submit(*info);
    // The message names the copy's full path, and no FTP connection is made.
    ASSERT_EQ(data.window.messages.size(), 1u);
    EXPECT_THAT(data.window.messages[0].text,
                HasSubstr("The lap file cannot be written:\r\n" + (current_folder.path() / "_temp.lap").string()));
    EXPECT_EQ(ftp.connections(), 0);
}

TEST_F(LapUploadTest, AFailedUploadShowsOnlyInTheStatusLine)
{
    // A folder missing on the server, a wrong FTP password and a path holding a line break each
    // make the upload fail after the ranking accepted the lap.
    const struct {
        const char* name;
        const char* reply;
        const char* ftp_password;
        std::vector<std::string> statuses_after_acceptance;
        int connections;
    } cases[] = {
        {"missing folder",
         "STATUS:0:ok#UPLOAD_TO:/nowhere/12.lap",
         FtpServer::password,
         {"logging in...", "login failed", "Failed to upload telemetry data"},
         1},
        {"wrong FTP password", "STATUS:0:ok#UPLOAD_TO:/laps/x/12.lap", "wrong", {"Failed to upload telemetry data"}, 1},
        {"CR LF in the path",
         "STATUS:0:ok#UPLOAD_TO:/laps/x/12\r\nDELE x.lap",
         FtpServer::password,
         {"Failed to upload telemetry data"},
         0},
    };
    // Connections add up across cases because the server counts for the whole test; the line-break
    // path is refused before connecting.
    int connections = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ranking.set_reply(c.reply);
        data.settings.save_secret(endpoint_settings::section, endpoint_settings::ftp_pass, c.ftp_password);
        statuses.clear();
        boxes.clear();
        const auto info = open_window();
        submit(*info);

        // The first three statuses come from the accepted submission and stay the same whatever
        // happens to the upload.
        std::vector<std::string> expected{"Querying Servers", "ok", "Lap database updated"};
        expected.insert(expected.end(), c.statuses_after_acceptance.begin(), c.statuses_after_acceptance.end());
        EXPECT_EQ(statuses, expected);
        EXPECT_EQ(status_colour(*info), red);
        ASSERT_EQ(boxes.size(), 1u);
        // The only box is still the accepted reply's information box and the button stays hidden:
        // the lap counts as submitted.
        EXPECT_EQ(boxes[0].kind, "I");
        EXPECT_FALSE(submit_button_shown(*info));
        connections += c.connections;
        EXPECT_EQ(ftp.connections(), connections);
    }
    // Nothing was written into laps/x in any case.
    EXPECT_TRUE(std::filesystem::is_empty(ftp.home() / "laps" / "x"));
    EXPECT_THAT(debug_log(), HasSubstr("lap upload failed: change folder"));
    // The log tells a refused path apart from a failed change of folder, and the FTP password
    // never appears in it.
    EXPECT_THAT(debug_log(), HasSubstr("lap upload failed: remote path refused"));
    EXPECT_THAT(debug_log(), Not(HasSubstr(FtpServer::password)));
}

}  // namespace
}  // namespace lapscope

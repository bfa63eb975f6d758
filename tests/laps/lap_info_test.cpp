/*
 * Tests the LapInfo window. It shows the figures of the current lap and its outing, read from
 * their description texts, along with a check verdict with flags and colours, the aid icons, and a
 * button for submitting to the ranking. LapWindowFixture supplies a store, a track map and window
 * services. Tests edit the lap and outing texts, open a fresh LapInfo through open(), and read its
 * named child widgets. Some tests check layout and legibility by measuring widget geometry and
 * pixel contrast in grabbed images.
 */
#include "lapscope/laps/lap_info.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "laps/lap_window_fixture.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/platform/button_pictures.h"
#include "lapscope/platform/canvas.h"
#include "support/pixel_contrast.h"

namespace lapscope {
namespace {

// A lap description that passes every check: a lap time, both sectors, weather figures, two aids
// and an OFFTRACK verdict of PASS.
const std::string passing_lap = "LAPTIME=1.23.456 SECTOR1=0.30.100 SECTOR2=0.61.200 AIR_TEMP=21 TRK_TEMP=30 RAIN=0 "
                                "TRK_WET=5 AIDS=[TC1AB1] OFFTRACK=PASS";

class LapInfoTest : public testing::Test, public LapWindowFixture {
public:
    // Every test starts from the passing lap text.
    LapInfoTest() { text(lap) = passing_lap; }

    // Each call builds a new window from the fixture's current state, so whatever was changed
    // before the call is what the window reads.
    std::unique_ptr<LapInfo> open(LapWindowServices services) { return std::make_unique<LapInfo>(std::move(services)); }
    std::unique_ptr<LapInfo> open() { return open(services()); }

    // Replaces only the first occurrence. The text must contain from; otherwise find returns npos
    // and replace throws std::out_of_range.
    void replace_in_outing(const std::string& from, const std::string& to)
    {
        std::string& outing_text = text(outing);
        outing_text.replace(outing_text.find(from), from.size(), to);
    }

    // Both helpers dereference the lookup, so the named child must exist.
    static QString label(const LapInfo& info, const char* name) { return info.findChild<QLabel*>(name)->text(); }
    static bool shown(const LapInfo& info, const char* name) { return !info.findChild<QWidget*>(name)->isHidden(); }
};

TEST_F(LapInfoTest, ShowsTheFiguresOfTheLapAndItsOuting)
{
    // The lap's second extra value is what the window reports as its outline colour.
    store.block_extra[lap][1] = 0x123456;
    const auto info = open();
    EXPECT_EQ(label(*info, "trackname"), "1.23.456");
    EXPECT_EQ(label(*info, "playername"), "Robin Hale");
    // The car name keeps its leading space.
    EXPECT_EQ(label(*info, "teamname"), " Vantor GT2 Kestrel (1.2)");
    EXPECT_EQ(label(*info, "DescLabel"), "13 December 2003 16:20   (v2002.58)");
    EXPECT_EQ(label(*info, "Sect1"), "0.30.100");
    EXPECT_EQ(label(*info, "Sect2"), "0.61.200");
    EXPECT_EQ(label(*info, "ambtemp"), QString::fromUtf8("21\u00B0C"));
    EXPECT_EQ(label(*info, "tracktemp"), QString::fromUtf8("30\u00B0C"));
    // Rain and track wetness are joined as rain / wet, followed by a percent sign.
    EXPECT_EQ(label(*info, "LBLRain"), "0 / 5%");
    EXPECT_EQ(label(*info, "headings_9"), "Track temperature");
    EXPECT_FALSE(shown(*info, "LBL_Upload_Status"));
    EXPECT_EQ(info->outline_colour(), 0x123456u);

    EXPECT_EQ(label(*info, "validcode"), "Checking passed.");
    EXPECT_TRUE(shown(*info, "greenflag"));
    EXPECT_FALSE(shown(*info, "redflag"));
    EXPECT_FALSE(shown(*info, "yellowflag"));
    // A passing verdict fills the verdict area dark blue.
    EXPECT_EQ(info->verdict_fill(), rgb(0, 0, 90));
    EXPECT_TRUE(shown(*info, "BTN_export_to_ranking"));
}

// Each case changes one input and states whether the flag turns green, the verdict text, and
// whether submission is offered; the verdict and the submission can differ.
TEST_F(LapInfoTest, EveryGateDecidesTheVerdictAndTheSubmission)
{
    const struct {
        const char* name;
        std::function<void(LapInfoTest&)> change;
        bool passed;
        const char* verdict;
        // An out-of-date version, an invalid track map or a car the ranking does not know each
        // hide the submit button, even when the lap passes.
        bool upload;
    } cases[] = {
        {"all open", [](LapInfoTest&) {}, true, "Checking passed.", true},
        {"off track", [](LapInfoTest& t) { t.text(t.lap) += "X OFFTRACK=FAILED"; }, false, "Checking failed.", false},
        {"unknown physics", [](LapInfoTest& t) { t.replace_in_outing("TER=gt2", "TER=unknown"); }, false,
         "Checking failed.", false},
        {"upload refused", [](LapInfoTest& t) { t.text(t.lap) += " UPLOAD_ALLOWED=NO"; }, false, "Checking failed.",
         false},
        {"version 2002.6", [](LapInfoTest& t) { t.replace_in_outing("2002.58", "2002.6"); }, true, "Checking passed.",
         true},
        {"version 2002.100", [](LapInfoTest& t) { t.replace_in_outing("2002.58", "2002.100"); }, true,
         "Lap out of date", false},
        {"map file invalid", [](LapInfoTest& t) { t.track_map.set_track_file_valid(false); }, true, "Checking passed.",
         false},
        {"car unknown to the ranking",
         [](LapInfoTest& t) { t.replace_in_outing("Vantor GT2 Kestrel (1.2)", "Go-kart"); }, true, "Checking passed.",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case so that no change carries into the next one.
        text(lap) = passing_lap;
        text(outing) = lap_window_outing_text;
        track_map.set_track_file_valid(true);
        c.change(*this);
        const auto info = open();
        EXPECT_EQ(shown(*info, "greenflag"), c.passed);
        EXPECT_EQ(shown(*info, "redflag"), !c.passed);
        EXPECT_EQ(label(*info, "validcode"), c.verdict);
        EXPECT_EQ(shown(*info, "BTN_export_to_ranking"), c.upload);
    }
}

// The reference lap gets a grey fill and grey text, no flag and an empty verdict, yet the submit
// button stays.
TEST_F(LapInfoTest, TheReferenceLapShowsAGreyVerdictWithoutFlagsButMayBeSubmitted)
{
    store.reference_lap = lap;
    const auto info = open();
    EXPECT_EQ(label(*info, "validcode"), "");
    EXPECT_EQ(info->verdict_fill(), rgb(50, 50, 50));
    EXPECT_EQ(info->verdict_text_colour(), rgb(100, 100, 100));
    for (const char* flag : {"greenflag", "redflag", "yellowflag"})
        EXPECT_FALSE(shown(*info, flag)) << flag;
    EXPECT_TRUE(shown(*info, "BTN_export_to_ranking"));
}

TEST_F(LapInfoTest, ALapWithoutAVerdictIsCheckedOnceWhenTheWindowOpens)
{
    text(lap) = "LAPTIME=0.20.000";
    // Set up by the fixture; here its effect is that checking this lap fails.
    block_the_straight();
    EXPECT_EQ(label(*open(), "validcode"), "Checking failed.");
    // The check's result is written into the lap text, with one timing refresh to show it.
    EXPECT_EQ(text(lap), "LAPTIME=0.20.000 OFFTRACK=FAILED");
    EXPECT_EQ(data.window.timing_refreshes.size(), 1u);

    // A fresh valid map makes no difference now: the stored FAILED verdict is read, nothing is
    // checked again, and no second refresh happens.
    track_map = TrackMap{};
    track_map.set_track_file_valid(true);
    EXPECT_EQ(label(*open(), "validcode"), "Checking failed.");
    EXPECT_EQ(data.window.timing_refreshes.size(), 1u);
}

TEST_F(LapInfoTest, ALapThatIsNotInTheStoreShowsEmptyFiguresAndFails)
{
    // With no current lap the figures are empty and the lap fails. No version is found, so it
    // reads as out of date, and no check runs, so no refresh happens.
    store.current_lap = 0;
    const auto info = open();
    EXPECT_EQ(label(*info, "trackname"), "");
    EXPECT_TRUE(shown(*info, "redflag"));
    EXPECT_EQ(label(*info, "validcode"), "Lap out of date");  // no version either
    EXPECT_FALSE(shown(*info, "BTN_export_to_ranking"));
    EXPECT_TRUE(data.window.timing_refreshes.empty());
}

TEST_F(LapInfoTest, AidIconsStandInFallingIndexOrderInsideTheirFrame)
{
    const AidIconLayout two = lay_out_aid_icons("[TC1AB1]", 1000, 360);
    ASSERT_EQ(two.icons.size(), 2u);
    // Each pair is (icon index, left position). Icons start at the given left and step by the
    // given width, highest index first.
    EXPECT_EQ(two.icons[0], std::make_pair(15, 1000));  // traction control left of anti-lock brakes
    EXPECT_EQ(two.icons[1], std::make_pair(0, 1360));
    EXPECT_FALSE(two.none);
    // The frame starts 20 to the left of the first icon. For two icons of 360 its width is 760:
    // two steps plus 40.
    EXPECT_EQ(two.frame_left, 980);
    EXPECT_EQ(two.frame_width, 760);

    const AidIconLayout unknown = lay_out_aid_icons("[XYZ]", 1000, 360);
    EXPECT_TRUE(unknown.icons.empty());
    EXPECT_FALSE(unknown.none);
    // An unknown code draws no icons yet does not count as none; the frame keeps a fixed width.
    EXPECT_EQ(unknown.frame_width, 640);

    // Empty text or [None] means no aids at all.
    EXPECT_TRUE(lay_out_aid_icons("", 1000, 360).none);
    EXPECT_TRUE(lay_out_aid_icons("[None]", 1000, 360).none);
}

TEST_F(LapInfoTest, AidsRowShowsIconsOrADash)
{
    const auto info = open();
    const QLabel* traction = info->findChild<QLabel*>("image_aids_15");
    const QLabel* brakes = info->findChild<QLabel*>("image_aids_0");
    EXPECT_FALSE(traction->isHidden());
    EXPECT_FALSE(brakes->isHidden());
    EXPECT_LT(traction->x(), brakes->x());
    EXPECT_EQ(traction->toolTip(), "Traction Control Low");
    EXPECT_FALSE(shown(*info, "LBLaids"));
    // Shape1 is the frame around the icons; it shows only when there are aids.
    EXPECT_TRUE(shown(*info, "Shape1"));

    // With no aids, a dash replaces the icons and the frame hides.
    text(lap) = "AIDS=[none] OFFTRACK=PASS";
    const auto without = open();
    EXPECT_EQ(label(*without, "LBLaids"), "-");
    EXPECT_TRUE(shown(*without, "LBLaids"));
    EXPECT_FALSE(shown(*without, "Shape1"));
    EXPECT_FALSE(shown(*without, "image_aids_15"));
}

TEST_F(LapInfoTest, AidIconToolTipsReadLikeEveryOtherToolTip)
{
    const auto info = open();
    info->show();
    QLabel* icon = info->findChild<QLabel*>("image_aids_15");
    QToolTip::showText(icon->mapToGlobal(QPoint(2, 2)), icon->toolTip(), icon);
    QWidget* tip = nullptr;
    // Qt's tool tip is a top-level widget of class QTipLabel; the visible one is taken.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    ASSERT_NE(tip, nullptr);
    const QImage image = tip->grab().toImage();
    // The background is sampled at the left edge, halfway down. Some pixel within a 3-pixel margin
    // must stand out from it.
    const QColor background = image.pixelColor(2, image.height() / 2);
    EXPECT_GE(strongest_contrast(image, image.rect().adjusted(3, 3, -3, -3), background), readable_contrast);
    QToolTip::hideText();
}

// Every caption and figure, with the names of the figures.
std::vector<const QLabel*> captions_and_figures(const LapInfo& info)
{
    // The ten captions headings_0 to headings_9, followed by the nine figure labels.
    std::vector<const QLabel*> labels;
    for (int i = 0; i < 10; ++i)
        labels.push_back(info.findChild<QLabel*>(QString("headings_%1").arg(i)));
    for (const char* name :
         {"trackname", "playername", "teamname", "DescLabel", "Sect1", "Sect2", "ambtemp", "tracktemp", "LBLRain"})
        labels.push_back(info.findChild<QLabel*>(name));
    return labels;
}

TEST_F(LapInfoTest, CaptionsAndFiguresReadOnEveryVerdictFill)
{
    const struct {
        const char* verdict;
        std::function<void(LapInfoTest&)> make;
    } verdicts[] = {
        {"passed", [](LapInfoTest&) {}},
        {"failed", [](LapInfoTest& t) { t.text(t.lap) += " OFFTRACK=FAILED"; }},
        {"reference lap", [](LapInfoTest& t) { t.store.reference_lap = t.lap; }},
    };
    for (const auto& v : verdicts) {
        SCOPED_TRACE(v.verdict);
        text(lap) = passing_lap;
        store.reference_lap = 0;
        v.make(*this);
        const auto info = open();
        const QImage window = info->grab().toImage();
        // For the passed, failed and reference-lap fills, each caption and figure must have a
        // pixel that stands out from the current verdict fill.
        const QColor fill = to_qcolor(info->verdict_fill());
        for (const QLabel* label : captions_and_figures(*info))
            EXPECT_GE(strongest_contrast(window, label->geometry(), fill), readable_contrast)
                << label->objectName().toStdString();
    }
}

TEST_F(LapInfoTest, LongestDateEveryCaptionAndAllAidIconsFitTheWindow)
{
    // A long month name and a late hour give the widest date text.
    replace_in_outing("DATE=13-12-2003 16:20", "DATE=28-09-2002 23:59");
    // Eighteen aid codes, so all icons from image_aids_0 to image_aids_17 must show.
    text(lap) = "LAPTIME=1.23.456 OFFTRACK=PASS AIDS=[AB1AB2SH1BP1BP2CL1IN1OP1OP2SC1SC2SP1SP2ST1ST2TC1TC2TW1]";
    const auto info = open();
    const QRect window = info->rect();
    EXPECT_EQ(label(*info, "DescLabel"), "28 September 2002 23:59   (v2002.58)");
    for (const QLabel* label : captions_and_figures(*info)) {
        SCOPED_TRACE(label->objectName().toStdString());
        // The text must fit its label without being cut, and the label must lie inside the window.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        EXPECT_TRUE(window.contains(label->geometry()));
    }

    const QRect frame = info->findChild<QFrame*>("Shape1")->geometry();
    EXPECT_TRUE(window.contains(frame));
    QRect icons;
    // All eighteen icons must sit inside the frame.
    for (int i = 0; i < 18; ++i) {
        const QLabel* icon = info->findChild<QLabel*>(QString("image_aids_%1").arg(i));
        SCOPED_TRACE(i);
        EXPECT_FALSE(icon->isHidden());
        EXPECT_TRUE(frame.contains(icon->geometry()));
        EXPECT_FALSE(icons.intersects(icon->geometry()));  // side by side, none on another
        icons |= icon->geometry();
    }
}

// "unable to connect" in red under a red flag reads apart from the flag and from the window's
// frame round the figures.
TEST_F(LapInfoTest, TheStatusLineKeepsClearOfTheFlagAndTheFrame)
{
    // Pixel gaps required between the status line and the flags above it, and the width of the
    // frame along the bottom of the background box.
    constexpr int clear_pixels = 4;
    constexpr int frame_pixels = 4;
    const auto info = open();
    const QLabel& line = *info->findChild<QLabel*>("LBL_Upload_Status");
    const QRect status = line.geometry();
    const QRect box = info->findChild<QFrame*>("BackgroundBox")->geometry();
    for (const char* flag : {"greenflag", "redflag"})
        EXPECT_GE(status.top() - info->findChild<QLabel*>(flag)->geometry().bottom(), clear_pixels) << flag;
    // The line must end at least three pixels above the four-pixel frame at the bottom of the
    // background box.
    EXPECT_GE(box.bottom() - frame_pixels - status.bottom(), clear_pixels - 1);
    // Tall enough for a whole line of its font.
    EXPECT_GE(status.height(), line.fontMetrics().height());
}

TEST_F(LapInfoTest, RankingButtonShowsTheGlobeOfTheMainWindow)
{
    const auto info = open();
    const auto* ranking = info->findChild<QPushButton*>("BTN_ranking_home");
    const int size = ranking->width();
    // Both images are converted to one format, so the comparison is of pixels and not of storage
    // format.
    EXPECT_EQ(ranking->icon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
              button_picture(ButtonPicture::world_ranking, size).toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST_F(LapInfoTest, ButtonsAndKeys)
{
    const auto info = open();
    info->findChild<QPushButton*>("BTN_ranking_home")->click();
    // The ranking home button opens one address through the window services.
    EXPECT_EQ(data.window.opened_addresses.size(), 1u);

    // Ctrl+S opens the setup view, which asks for the password once; a plain S adds no further
    // prompt.
    QKeyEvent ctrl_s(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, "\x13");
    QCoreApplication::sendEvent(info.get(), &ctrl_s);
    EXPECT_EQ(data.window.password_prompts.size(), 1u);  // the setup view asks for the password
    QKeyEvent plain_s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, "s");
    QCoreApplication::sendEvent(info.get(), &plain_s);
    EXPECT_EQ(data.window.password_prompts.size(), 1u);

    // Shown first so that the exit button's hiding of the window can be observed.
    info->show();
    info->findChild<QPushButton*>("BTN_Exit")->click();
    EXPECT_TRUE(info->isHidden());
}

}  // namespace
}  // namespace lapscope

/*
 * Tests ranking_eligibility, which takes the lap's field text, the outing's field text and whether
 * the track map file passed its checks. It reports whether the checks passed, whether the outing's
 * version is out of date, and whether the lap may be submitted. In every case, may_submit holds
 * only when check_passed holds and out_of_date does not.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapscope/data/ranking/ranking_eligibility.h"

namespace lapscope {
namespace {

// A lap with a lap time and a passed off-track check, used by every case that should pass.
const std::string passing_lap = "LAPTIME=1.23.456 OFFTRACK=PASS";
// The demo outing's form of TRACK: the track file's name.
const std::string outing = "TRACK=Marsden Park.gdb VEH=Vantor GT2 Kestrel TER=gt2 VERSION=2002.58";

TEST(RankingEligibility, EveryGateMustBeOpen)
{
    // A failed or missing off-track verdict, an upper-case UPLOAD_ALLOWED=NO, or an unknown
    // vehicle or physics fails the check. Versions compare as text, so against "2002.58" the text
    // "2002.6" is not out of date but "2002.100" is, and a missing version or empty outing text
    // counts as out of date. A track or car the ranking does not know passes the check but still
    // blocks submitting.
    struct Case {
        const char* name;
        std::string lap;
        std::string outing;
        bool track_file_valid;
        bool check_passed;
        bool out_of_date;
        bool may_submit;
    };
    // clang-format off
    const Case cases[] = {
        {"every gate open", passing_lap, outing, true, true, false, true},
        {"bare track key", passing_lap, "TRACK=marsdenpark VEH=Vantor GT2 Kestrel VERSION=2002.58", true, true, false,
         true},
        {"off-track check failed", "OFFTRACK=FAILED", outing, true, false, false, false},
        {"no off-track verdict", "LAPTIME=1.23.456", outing, true, false, false, false},
        {"upload not allowed", passing_lap + " UPLOAD_ALLOWED=NO", outing, true, false, false, false},
        {"upload allowed in lower case", passing_lap + " UPLOAD_ALLOWED=no", outing, true, true, false, true},
        {"unknown vehicle", passing_lap, "TRACK=Marsden Park.gdb VEH=unknown VERSION=2002.58", true, false, false,
         false},
        {"unknown physics", passing_lap, "TRACK=Marsden Park.gdb VEH=Vantor GT2 Kestrel TER=unknown VERSION=2002.58", true,
         false, false, false},
        {"track map file failed its checks", passing_lap, outing, false, true, false, false},
        {"version compared as text: 2002.6", passing_lap,
         "TRACK=Marsden Park.gdb VEH=Vantor GT2 Kestrel VERSION=2002.6", true, true, false, true},
        {"version compared as text: 2002.100", passing_lap,
         "TRACK=Marsden Park.gdb VEH=Vantor GT2 Kestrel VERSION=2002.100", true, true, true, false},
        {"no version", passing_lap, "TRACK=Marsden Park.gdb VEH=Vantor GT2 Kestrel", true, true, true, false},
        {"track the ranking does not know", passing_lap, "TRACK=Nowhere.gdb VEH=Vantor GT2 Kestrel VERSION=2002.58",
         true, true, false, false},
        {"car the ranking does not know", passing_lap, "TRACK=Marsden Park.gdb VEH=Cart VERSION=2002.58", true, true,
         false, false},
        {"no outing text", passing_lap, "", true, true, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RankingEligibility eligibility = ranking_eligibility(c.lap, c.outing, c.track_file_valid);
        EXPECT_EQ(eligibility.check_passed, c.check_passed);
        EXPECT_EQ(eligibility.out_of_date, c.out_of_date);
        EXPECT_EQ(eligibility.may_submit, c.may_submit);
    }
}

}  // namespace
}  // namespace lapscope

#pragma once

// Whether a lap may go to the world ranking, and the verdict the lap information window shows
// for it.

#include <string_view>

namespace lapscope {

struct RankingEligibility {
    // The lap's data are accepted (known vehicle and physics files, not UPLOAD_ALLOWED=NO) and
    // its off-track check gave PASS.
    bool check_passed = false;
    // Read by a program older than the ranking takes.
    bool out_of_date = false;
    // Every gate is open: the above, a track map file that passed its checks, and a track and
    // vehicle the ranking knows.
    bool may_submit = false;
};

// For a lap whose off-track check has run: `lap_text` is its description text, `outing_text`
// its outing's. Values that are missing read as empty texts and close their gates.
RankingEligibility ranking_eligibility(std::string_view lap_text, std::string_view outing_text, bool track_file_valid);

}  // namespace lapscope

/*
 * Judges a lap for the ranking from its own description fields and its outing's. check_passed
 * needs VEH and TER that are not "unknown", no upload ban and an off-track PASS. may_submit
 * additionally needs a current version, a valid track file, and ranking identifiers for both track
 * and vehicle.
 */
#include "lapscope/data/ranking/ranking_eligibility.h"

#include "lapscope/data/ranking/ranking_guid.h"
#include "lapscope/data/text/description_text.h"

namespace lapscope {

namespace {

// Laps read by an older program cannot be ranked; compared as text.
constexpr std::string_view oldest_rankable_version = "2002.50";

}  // namespace

RankingEligibility ranking_eligibility(std::string_view lap_text, std::string_view outing_text, bool track_file_valid)
{
    const std::string vehicle = get_field_value(outing_text, "VEH");
    // Only the exact text "NO" bans uploads; a missing field reads empty and allows them.
    const bool upload_allowed = get_field_value(lap_text, "UPLOAD_ALLOWED") != "NO";
    const bool accepted = vehicle != "unknown" && get_field_value(outing_text, "TER") != "unknown" && upload_allowed;

    RankingEligibility eligibility;
    eligibility.check_passed = accepted && get_field_value(lap_text, "OFFTRACK") == "PASS";
    // The comparison is lexicographic. "2002.6" sorts after "2002.50" and counts as current, while
    // an empty VERSION sorts before it and counts as out of date.
    eligibility.out_of_date = get_field_value(outing_text, "VERSION") < oldest_rankable_version;
    // Both lookups must succeed; an empty VEH value is not in the table and so closes this gate.
    const bool known = ranking_track_guid(get_field_value(outing_text, "TRACK")) != zero_ranking_guid &&
                       ranking_guid(vehicle) != zero_ranking_guid;
    eligibility.may_submit = eligibility.check_passed && track_file_valid && !eligibility.out_of_date && known;
    return eligibility;
}

}  // namespace lapscope

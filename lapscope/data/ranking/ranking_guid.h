#pragma once

// Identifiers under which the online world ranking knows the simulator's tracks and cars.

#include <span>
#include <string>
#include <string_view>

namespace lapscope {

// The identifier of a name the ranking does not know.
inline constexpr char zero_ranking_guid[] = "00000000-0000-0000-0000-000000000000";

struct RankingGuidRow {
    std::string_view key;   // lower case: a track's name key, or a car's VEH value
    std::string_view guid;  // 8-4-4-4-12 upper-case hexadecimal groups
};

// Every known track and car, in lookup order; no key occurs twice.
std::span<const RankingGuidRow> ranking_guid_table();

// The identifier for `name` lower-cased (nothing else is changed: no trimming, blanks kept),
// or zero_ranking_guid when the table lacks it. Tracks are looked up by their name key
// ("marsdenpark"), cars by the outing's VEH value ("Vantor GT2 Kestrel").
std::string ranking_guid(std::string_view name);

// The identifier of the track an outing's TRACK value names: the track file's name
// ("Marsden Park.gdb") or a bare name key ("marsdenpark") are both looked up by the name key of
// the track's name, as the main window derives the current track.
std::string ranking_track_guid(std::string_view track_value);

}  // namespace lapscope

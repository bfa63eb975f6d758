/*
 * Looks names up in ranking_guid_table by exact match after lower-casing, taking the first row in
 * table order. Track values first go through their track name and then its name key.
 */
#include "lapscope/data/ranking/ranking_guid.h"

#include <algorithm>

#include "lapscope/data/text/name_text.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

std::string ranking_guid(std::string_view name)
{
    const std::string key = lower_case(name);
    const auto table = ranking_guid_table();
    // The projection compares each row's key, so the identifiers themselves are never searched.
    const auto row = std::ranges::find(table, std::string_view(key), &RankingGuidRow::key);
    return std::string(row == table.end() ? std::string_view(zero_ranking_guid) : row->guid);
}

std::string ranking_track_guid(std::string_view track_value)
{
    return ranking_guid(make_name_key(track_name_from_file(track_value)));
}

}  // namespace lapscope

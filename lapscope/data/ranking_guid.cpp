/*
 * Looks up the lower-cased name in the ranking table by row key, returning the zero identifier
 * when no row matches.
 */
#include "lapscope/data/ranking_guid.h"

#include <algorithm>

#include "lapscope/data/text_basics.h"

namespace lapscope {

std::string ranking_guid(std::string_view name)
{
    const std::string key = lower_case(name);
    const auto table = ranking_guid_table();
    const auto row = std::ranges::find(table, std::string_view(key), &RankingGuidRow::key);
    return std::string(row == table.end() ? std::string_view(zero_ranking_guid) : row->guid);
}

} // namespace lapscope

/*
 * Translates display texts through a dictionary file, with an English label table for internal
 * channel names in front. translate maps the text to its label, looks that label up in the first
 * telem.dic found, and caches the result under the lower-cased asked text. Once no dictionary is
 * found, dictionary_missing_ stays set. From then on, every call returns the label without
 * searching or caching.
 */
#include "lapscope/data/text/translator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lapscope/data/base/program_folders.h"
#include "lapscope/data/text/dictionary_reader.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

struct ChannelLabel {
    std::string_view text;  // lower case
    std::string_view label;
};

constexpr std::array channel_labels{
    ChannelLabel{"damper velocity front lh", "FL Damper Velocity"},
    ChannelLabel{"damper velocity front rh", "FR Damper Velocity"},
    ChannelLabel{"damper velocity rear lh", "RL Damper Velocity"},
    ChannelLabel{"damper velocity rear rh", "RR Damper Velocity"},
    ChannelLabel{"fl tyre average temp", "FL Tyre Temp. (Average)"},
    ChannelLabel{"fl tyre camber temp", "FL Tyre Camber Temperature"},
    ChannelLabel{"fl tyre crown temp", "FL Tyre Crown Temperature"},
    ChannelLabel{"fr tyre average temp", "FR Tyre Temp. (Average)"},
    ChannelLabel{"fr tyre camber temp", "FR Tyre Camber Temperature"},
    ChannelLabel{"fr tyre crown temp", "FR Tyre Crown Temperature"},
    ChannelLabel{"rl tyre average temp", "RL Tyre Temp. (Average)"},
    ChannelLabel{"rl tyre camber temp", "RL Tyre Camber Temperature"},
    ChannelLabel{"rl tyre crown temp", "RL Tyre Crown Temperature"},
    ChannelLabel{"rr tyre average temp", "RR Tyre Temp. (Average)"},
    ChannelLabel{"rr tyre camber temp", "RR Tyre Camber Temperature"},
    ChannelLabel{"rr tyre crown temp", "RR Tyre Crown Temperature"},
    ChannelLabel{"track temp", "Track Temperature"},
    ChannelLabel{"air temp", "Air Temperature"},
    ChannelLabel{"vert accel", "Vert. Acceleration"},
    ChannelLabel{"yaw", "Chassis Slip Angle"},
    ChannelLabel{"lat accel", "Lat. Acceleration"},
    ChannelLabel{"long accel", "Long. Acceleration"},
    ChannelLabel{"dtime", "Incremental Time Difference"},
    ChannelLabel{"(no data loaded)", "..."},
};

// The English label of an internal channel name, or the text itself: what translate gives
// without a dictionary entry, and the key it looks for.
std::string default_text(std::string_view text)
{
    // The match ignores the case of the asked text: "Yaw" and "YAW" both give "Chassis Slip
    // Angle".
    const auto row = std::ranges::find(channel_labels, lower_case(text), &ChannelLabel::text);
    return std::string(row == channel_labels.end() ? text : row->label);
}

}  // namespace

Translator::Translator(std::filesystem::path program_folder) : program_folder_(std::move(program_folder))
{
}

std::string Translator::translate(std::string_view text)
{
    // Empty text bypasses the table, the dictionary and the cache.
    if (text.empty())
        return {};
    if (dictionary_missing_)
        return default_text(text);
    // The cache key is the asked text, not its label, so "Yaw" and "yaw" share one entry.
    auto cache_key = lower_case(text);
    if (const auto cached = cache_.find(cache_key); cached != cache_.end())
        return cached->second;

    auto result = default_text(text);
    // The file is located afresh on every uncached call. The first call that finds none makes all
    // later calls label lookups only.
    const auto dictionary = find_dictionary();
    if (!dictionary) {
        dictionary_missing_ = true;
        return result;
    }
    // The dictionary is searched for the label, not the asked text. Without an entry, the label
    // itself is the result.
    if (auto entry = find_dictionary_entry(*dictionary, result))
        result = std::move(*entry);
    // A full cache keeps nothing more and evicts nothing, so later new texts are always looked up
    // again.
    if (cache_.size() < cache_size)
        cache_.emplace(std::move(cache_key), result);
    return result;
}

std::optional<std::filesystem::path> Translator::find_dictionary() const
{
    // The simulator's own dictionary before the one shipped beside the program.
    for (auto candidate :
         {ProgramFolders(program_folder_).simulator_options() / "telem.dic", program_folder_ / "telem.dic"}) {
        std::error_code error;
        // A failed status check counts as absent, so the search moves on to the next candidate.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace lapscope

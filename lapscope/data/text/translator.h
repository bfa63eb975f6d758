#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lapscope {

// Display texts in the user's language from the simulator's dictionary, telem.dic: Options/
// in the simulator folder (the program folder's parent) first, else beside the program.
// Internal channel names unfit for display are first given an English label, which is then
// the dictionary key. "LOCALE" asks for the dictionary's language code.
//
// Results, found or not, are cached for the run, so a dictionary edited meanwhile is seen only
// for texts not yet asked; a dictionary missing at the first lookup is never looked for again.
class Translator {
public:
    // At most this many texts are cached; texts beyond it are looked up afresh on every call.
    static constexpr std::size_t cache_size = 1000;

    explicit Translator(std::filesystem::path program_folder);

    std::string translate(std::string_view text);

private:
    std::optional<std::filesystem::path> find_dictionary() const;

    std::filesystem::path program_folder_;
    bool dictionary_missing_ = false;
    std::unordered_map<std::string, std::string> cache_;  // by the lower-cased asked text
};

}  // namespace lapscope

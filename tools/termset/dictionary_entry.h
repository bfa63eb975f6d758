#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace termset {

// Sets the entry `utf8_name` to `utf8_value` in the dictionary at `path`, replacing the line of
// that name or appending one, and prints what kept it from doing so. The dictionary stays
// locked from before it is read until it is written back: a second run says so and waits, then
// sets its entry in what this run wrote. `before_writing` runs between the two (a test holds
// the run there); the program passes none. Returns the exit code.
int set_dictionary_entry(
    const std::filesystem::path& path, const std::string& utf8_name, const std::string& utf8_value, std::ostream& out,
    const std::function<void()>& before_writing = [] {});

}  // namespace termset

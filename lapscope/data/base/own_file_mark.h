#pragma once

// The mark a run puts on a scratch file it makes beside other people's files (a new copy of a file
// it replaces), so that what a killed run left can be told from a user's file of a like name: an
// extended attribute in the user's namespace. A run locks such a file (flock) before it marks it
// and holds the lock until the file has left its scratch name: a marked file of this user's that
// no run holds is a left-over, and the next run removes it. A file without the mark is left alone,
// whatever its name. Where the file system keeps no such attributes nothing is marked, so nothing
// there is taken for a left-over.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace lapscope {

struct OwnFileMark {
    const char* attribute;  // "user.NAME"
    std::string_view value;
};

// Marks the open file; quietly nothing where the file system cannot.
void put_mark(int fd, const OwnFileMark& mark);
void take_mark_off(int fd, const char* attribute);

// Whether the open file is a plain file of this user's whose `attribute` holds one of `values`.
// Asked while holding its lock, it tells a left-over.
bool is_left_over(int fd, const char* attribute, std::initializer_list<std::string_view> values);

// Removes the left-overs in `folder` whose names `is_scratch_name` accepts, each locked without
// waiting first, so a file a live run holds stays. What cannot be removed stays, quietly: it is no
// failure of this run.
void remove_left_overs(const std::filesystem::path& folder,
                       const std::function<bool(std::string_view name)>& is_scratch_name, const char* attribute,
                       std::initializer_list<std::string_view> values);

}  // namespace lapscope

#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lapscope {

class LapHeaderReader;
class Translator;

// Columns of the lap library's table; column 0, the file's path, is not shown.
enum LapColumn : int { path_column = 0, lap_time_column, circuit_column, driver_column, team_column, date_column };
inline constexpr int lap_column_count = 6;
using LapRow = std::array<std::string, lap_column_count>;

// A file of the lap folder that the table does not list, and why.
struct LeftOutLap {
    std::filesystem::path path;
    std::string reason;
};

// Lap files end in ".lap" in any case, as on the file system they were first kept on.
bool is_lap_file_name(const std::filesystem::path& path);

// The lap library's table of lap files, rows numbered from 1.
class LapTable {
public:
    static constexpr int max_laps = 1000;

    int lap_count() const { return static_cast<int>(rows_.size()); }
    const LapRow& row(int number) const { return rows_.at(static_cast<std::size_t>(number - 1)); }
    bool sort_descending() const { return sort_descending_; }

    // Lists the lap files of `folder` in the file system's order; circuit and team names are
    // translated. `every_30` runs before a file is read while the rows listed are a multiple of
    // 30, so the list can fill visibly.
    // Returns the files left out: damaged ones, those without a lap time and those beyond
    // max_laps.
    std::vector<LeftOutLap> scan_lap_folder(const std::filesystem::path& folder, LapHeaderReader& headers,
                                            Translator& translator, const std::function<void()>& every_30);

    // Stable sort by the column's text, byte by byte. With `toggle`, sorting by the column last
    // sorted by again reverses the order; otherwise the order is ascending.
    void sort_laps(int column, bool toggle);

    // Drops row `number`; the rows after it move up.
    void remove_row(int number);

private:
    std::vector<LapRow> rows_;
    int sort_column_ = 0;
    bool sort_descending_ = false;
};

// Widths of the shown columns 1 .. 5 in characters: a value is shown cut to it.
int lap_column_width(int column);
std::string shown_text(const LapRow& row, int column);
// What a filter entry holds for the row: the whole value, for the date its first 10 characters
// (the day without the time).
std::string filter_text(const LapRow& row, int column);

}  // namespace lapscope

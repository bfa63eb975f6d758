/*
 * Lists the lap files of a folder as rows of path, lap time, circuit, driver, team and date, read
 * through LapHeaderReader. The rows are kept in a vector that sorting and removal change in place.
 * scan_lap_folder rebuilds the rows from scratch, so a table is filled by one scan and then sorted
 * or trimmed. shown_text and filter_text cut a row's values for display and filtering.
 */
#include "lapscope/laps/lap_table.h"

#include <algorithm>

#include "lapscope/data/base/file_format_error.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/laps/lap_header.h"

namespace lapscope {

namespace {

// A lap time text below "!" is empty or starts with a blank or control character: no lap.
bool has_lap_time(const LapRow& row)
{
    return row[lap_time_column] >= "!";
}

std::vector<std::filesystem::path> lap_files(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An iteration error ends the loop and the files found so far are returned. An entry whose
    // type cannot be read counts as not a regular file and is skipped.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code unreadable;
        if (entry->is_regular_file(unreadable) && is_lap_file_name(entry->path()))
            files.push_back(entry->path());
    }
    return files;
}

}  // namespace

bool is_lap_file_name(const std::filesystem::path& path)
{
    // Only the last extension is compared, after lowering: "Monza.LAP" counts, "Monza.lap.bak"
    // does not.
    return lower_case(path.extension().string()) == ".lap";
}

std::vector<LeftOutLap> LapTable::scan_lap_folder(const std::filesystem::path& folder, LapHeaderReader& headers,
                                                  Translator& translator, const std::function<void()>& every_30)
{
    // Earlier rows are dropped, so each scan replaces the whole table.
    rows_.clear();
    std::vector<LeftOutLap> left_out;
    for (const auto& path : lap_files(folder)) {
        // Past max_laps no header is read; each further file is only listed as left out.
        if (lap_count() == max_laps) {
            left_out.push_back({path, "the list holds at most " + std::to_string(max_laps) + " laps"});
            continue;
        }
        // every_30 runs when the count is 0, 30, 60 and so on. Files left out do not raise the
        // count, so with 30 rows, two damaged files in a row call it twice.
        if (lap_count() % 30 == 0)
            every_30();
        // A damaged file is left out; it must not hide the laps after it.
        try {
            const auto field = [&](LapHeaderField f) { return headers.read_lap_header_field(path, f); };
            LapRow row{path.string(),
                       field(LapHeaderField::lap_time),
                       field(LapHeaderField::circuit),
                       field(LapHeaderField::driver),
                       field(LapHeaderField::team),
                       field(LapHeaderField::date)};
            if (has_lap_time(row))
                rows_.push_back(std::move(row));
            else
                left_out.push_back({path, "no lap time"});
        } catch (const FileFormatError& error) {
            left_out.push_back({path, error.what()});
        }
    }
    // Translation runs once, after all files are read, and only on the listed rows.
    for (LapRow& row : rows_) {
        row[circuit_column] = translator.translate(row[circuit_column]);
        row[team_column] = translator.translate(row[team_column]);
    }
    return left_out;
}

void LapTable::sort_laps(int column, bool toggle)
{
    // sort_laps(2, true) twice gives ascending, then descending; a following sort_laps(3, true)
    // starts ascending again.
    if (toggle && column == sort_column_) {
        sort_descending_ = !sort_descending_;
    } else {
        sort_descending_ = false;
        sort_column_ = column;
    }
    const auto c = static_cast<std::size_t>(column);
    // stable_sort keeps the previous order among equal values, so the earlier sort acts as a
    // tie-breaker.
    if (sort_descending_)
        std::stable_sort(rows_.begin(), rows_.end(), [c](const LapRow& a, const LapRow& b) { return a[c] > b[c]; });
    else
        std::stable_sort(rows_.begin(), rows_.end(), [c](const LapRow& a, const LapRow& b) { return a[c] < b[c]; });
}

void LapTable::remove_row(int number)
{
    // number counts from 1, as in row().
    rows_.erase(rows_.begin() + (number - 1));
}

int lap_column_width(int column)
{
    // Column 0 has width 0, so the path is never shown; at() throws std::out_of_range for a column
    // outside 0 to 5.
    static constexpr std::array<int, lap_column_count> widths{0, 10, 24, 35, 16, 10};
    return widths.at(static_cast<std::size_t>(column));
}

std::string shown_text(const LapRow& row, int column)
{
    // substr keeps a shorter value whole: a driver name of 20 characters fits width 35 unchanged.
    return row[static_cast<std::size_t>(column)].substr(0, static_cast<std::size_t>(lap_column_width(column)));
}

std::string filter_text(const LapRow& row, int column)
{
    const std::string& value = row[static_cast<std::size_t>(column)];
    return column == date_column ? value.substr(0, 10) : value;
}

}  // namespace lapscope

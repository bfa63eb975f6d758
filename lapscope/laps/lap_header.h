#pragma once

#include <filesystem>
#include <string>

namespace lapscope {

// The fields of a lap file header that the lap library lists.
enum class LapHeaderField { circuit = 1, driver = 2, team = 3, lap_time = 4, date = 5 };

// Reads the header text of lap files (outing text, a blank, lap text) and keeps the one read
// last, so the columns of one file cost one read.
class LapHeaderReader {
public:
    // Circuit: the track's display name in title case; driver, team (the car), lap time and
    // date: the header's DRIVER, VEH, LAPTIME and DATE items. Throws FileFormatError, saying
    // why, for a file that cannot be opened or whose header is damaged; shows no box.
    std::string read_lap_header_field(const std::filesystem::path& path, LapHeaderField field);

    // Drops the kept header when it is the one of `path` (the file is gone).
    void forget(const std::filesystem::path& path);

private:
    const std::string& header_text(const std::filesystem::path& path);

    std::filesystem::path cached_path_;
    std::string cached_text_;
};

}  // namespace lapscope

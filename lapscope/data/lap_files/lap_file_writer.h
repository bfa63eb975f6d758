#pragma once

#include <filesystem>

namespace lapscope {

struct DataContext;

// Writes lap block `lap` with the rows of its outing round it to a lap file at `path` (format
// in lap_file_format.h). Detail lap_file::all_detail keeps every channel and row;
// lap_file::upload_detail keeps the channels of levels 1 and 2 and thins the rows. The store is
// not changed. The file is replaced whole or not at all: when the lap cannot be saved (the
// path cannot be written, a text is too long for the format, the lap has no outing rows) the
// user is told, any old file at `path` stays as it was, and the result is false.
bool save_lap_file(DataContext& context, const std::filesystem::path& path, int lap, int detail);

}  // namespace lapscope

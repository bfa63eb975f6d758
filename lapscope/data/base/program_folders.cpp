/*
 * Derives the simulator's folder from the program folder.
 */
#include "lapscope/data/base/program_folders.h"

namespace lapscope {

std::filesystem::path ProgramFolders::simulator() const
{
    // For "/sim/lapscope/" the folder is "/sim/lapscope", so either spelling gives "/sim".
    const std::filesystem::path folder = program_folder_.has_filename() ? program_folder_
                                                                        : program_folder_.parent_path();
    return folder.parent_path();
}

}  // namespace lapscope

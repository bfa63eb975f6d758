#pragma once

namespace lapscope {

// Opens /dev/null in place of any of standard input, output and errors the program was started
// without. Called before anything else is opened: the first files opened would take their
// numbers, library messages would land in them, and a program started from here would get
// them as its own streams.
void fill_missing_standard_streams();

}  // namespace lapscope

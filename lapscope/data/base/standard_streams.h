#pragma once

namespace lapscope {

// Opens /dev/null in place of any of standard input, output and errors the program was started
// without. Called first in every program's main, before anything is opened: the first files
// opened would take those numbers, so the program's own messages and library messages would be
// written into them (into the very file a tool changes), and a program started from here would
// get them as its own streams.
void fill_missing_standard_streams();

}  // namespace lapscope

#pragma once

namespace lapscope {

struct DataContext;

// The administrator's view of the car setup a lap was driven with: asks for the administrator
// password, then writes the setup of the lap's outing (its last car setup block) to
// temp_setup.txt in the program folder and opens it with the desktop's application for text.
// A wrong or empty password gives "SORRY!!!" and writes nothing; an outing without a setup
// gives "SETUP NOT AVAILABLE"; a box names the file when no application could open it.
void show_lap_setup(DataContext& context, int lap);

}  // namespace lapscope

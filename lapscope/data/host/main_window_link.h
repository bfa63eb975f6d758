#pragma once

#include "lapscope/data/host/analysis_panels.h"
#include "lapscope/data/host/desktop.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/load_feedback.h"
#include "lapscope/data/host/machine_ids.h"

namespace lapscope {

// Everything the data layer needs of the main window and the platform. The main window
// implements it; tests pass a recording fake.
class MainWindowLink : public LoadFeedback, public Dialogs, public Desktop, public MachineIds, public AnalysisPanels {
};

} // namespace lapscope

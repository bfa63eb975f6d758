/*
 * Shows the car setup a lap was driven with, once the administrator password is accepted. It finds
 * the setup block of the lap's outing, exports it to a text file in the program folder and opens
 * that file. Each failure ends with a message box and opens nothing.
 */
#include "lapscope/data/setup_view/setup_view.h"

#include "lapscope/data/host/data_context.h"
#include "lapscope/data/host/dialogs.h"
#include "lapscope/data/host/show_document.h"
#include "lapscope/data/setup_view/admin_password.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/telemetry/car_setup.h"
#include "lapscope/data/text/path_text.h"

namespace lapscope {

namespace {

// The last car setup block of the outing that `lap` belongs to; 0 when it has none.
int setup_block_of_lap(const TelemetryStore& store, int lap)
{
    // The lap is not range-checked here; show_lap_setup checks it before calling.
    const int outing = store.block_parent[static_cast<size_t>(lap)];
    int found = 0;
    // Every block is scanned and later matches overwrite earlier ones, so the last setup block of
    // the outing wins.
    for (int block = 1; block <= store.block_count; ++block)
        if (store.block_type[static_cast<size_t>(block)] == block_car_setup &&
            store.block_parent[static_cast<size_t>(block)] == outing)
            found = block;
    return found;
}

}  // namespace

void show_lap_setup(DataContext& context, int lap)
{
    Dialogs& dialogs = context.dialogs;
    const std::string answer = dialogs.password_box("Enter password", "ADMIN PERMISSIONS REQUIRED");
    if (!admin_password_accepts(context.program_folder, answer, context.log)) {
        dialogs.message_box("SORRY!!!", MessageIcon::none, MessageButtons::ok);
        return;
    }
    // A lap outside 1 to block_count gives "SETUP NOT AVAILABLE" instead of indexing the store.
    const int setup = lap >= 1 && lap <= context.store.block_count ? setup_block_of_lap(context.store, lap) : 0;
    if (setup == 0) {
        dialogs.message_box("SETUP NOT AVAILABLE", MessageIcon::none, MessageButtons::ok);
        return;
    }
    // The file name is fixed, so each view overwrites the file written by the previous one.
    const auto file = context.program_folder / "temp_setup.txt";
    if (!export_setup_block(context.store, setup, file)) {
        dialogs.message_box("The setup could not be written to " + shown_path(file), MessageIcon::exclamation,
                            MessageButtons::ok);
        return;
    }
    show_document(context.desktop, context.dialogs, file, "the car setup");
}

}  // namespace lapscope

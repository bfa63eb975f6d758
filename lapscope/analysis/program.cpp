#include "lapscope/analysis/program.h"

#include <QGuiApplication>

#include "lapscope/analysis/home.h"
#include "lapscope/analysis/single_copy.h"
#include "lapscope/data/telemetry_reader.h"
#include "lapscope/platform/qt_settings_store.h"
#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

constexpr char window_title[] = "Vantor 2002 Telemetry";

} // namespace

Program::Program(std::filesystem::path program_folder, std::string command_line)
    : program_folder_(std::move(program_folder))
    , command_line_(std::move(command_line))
    , translator_(program_folder_)
    , log_(program_folder_)
{
}

Program::~Program() = default;

bool Program::start()
{
    // The application title names the settings store and the running copy; Qt adds it to
    // every window title, so the window carries it even while its own caption is empty.
    application_title_ = translator_.translate(window_title);
    QGuiApplication::setApplicationDisplayName(to_qstring(application_title_));
    settings_ = std::make_unique<QtSettingsStore>(application_title_);
    single_copy_ = std::make_unique<SingleCopy>(application_title_);
    if (!single_copy_->claim()) {
        hand_over_to_running_copy();
        return false;
    }

    home_ = std::make_unique<Home>(HomeServices{store_, translator_, log_, *settings_, program_folder_,
                                                application_title_});
    QObject::connect(single_copy_.get(), &SingleCopy::front_requested, home_.get(), &Home::bring_to_front);
    home_->hooks().load_telemetry_file = [this](const std::string& path) {
        DataContext context = home_->data_context();
        load_telemetry_file(context, path);
    };
    home_->start_up(command_line_);
    home_->show();
    return true;
}

void Program::hand_over_to_running_copy()
{
    if (!command_line_.empty())
        settings_->save("Filepaths", "LOADME", command_line_);
    QGuiApplication::setApplicationDisplayName("NULL");
    SingleCopy::call_running_copy(application_title_);
}

} // namespace lapscope

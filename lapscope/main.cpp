#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "lapscope/analysis/program.h"
#include "lapscope/data/base/standard_streams.h"

namespace {

// The executable's folder; LAPSCOPE_HOME overrides it.
std::filesystem::path program_folder()
{
    const char* home = std::getenv("LAPSCOPE_HOME");
    std::filesystem::path folder = home && *home
                                       ? std::filesystem::path(home)
                                       : std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    folder = folder.lexically_normal();
    return folder.has_filename() ? folder : folder.parent_path();
}

// The arguments left after Qt took its own, joined by blanks: the command line as the
// simulator gives it, bytes unchanged.
std::string command_line(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

}  // namespace

int main(int argc, char** argv)
{
    lapscope::fill_missing_standard_streams();
    QApplication app(argc, argv);
    lapscope::Program program(program_folder(), command_line(argc, argv));
    if (!program.start())
        return program.exit_code();
    return app.exec();
}

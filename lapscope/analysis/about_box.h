#pragma once

#include <QDialog>
#include <string>

namespace lapscope {

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// This build's version.
ProgramVersion program_version();
// "v" followed by major.minor.revision, e.g. "v2002.58.392".
std::string version_text(const ProgramVersion& version);

// The about box `frmAbout`: the application title, the version and two credit lines.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `application_title` in Windows-1252.
    explicit AboutBox(const std::string& application_title, QWidget* parent = nullptr);
};

}  // namespace lapscope

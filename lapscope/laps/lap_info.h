#pragma once

#include <QDialog>

namespace lapscope {

// The lap information window `LapInfo`, shown modally for the lap in `current_lap`. Its
// contents come with the window's own work.
class LapInfo : public QDialog {
public:
    explicit LapInfo(QWidget* owner = nullptr);
};

} // namespace lapscope

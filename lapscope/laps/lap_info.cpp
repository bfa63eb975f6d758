#include "lapscope/laps/lap_info.h"

namespace lapscope {

LapInfo::LapInfo(QWidget* owner) : QDialog(owner)
{
    setObjectName("LapInfo");
    setModal(true);
}

} // namespace lapscope

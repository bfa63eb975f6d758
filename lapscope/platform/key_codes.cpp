/*
 * Maps the few Qt keys the graph panels answer to their Windows virtual-key codes.
 */
#include "lapscope/platform/key_codes.h"

#include <Qt>

namespace lapscope {

int key_code_from_qt(int qt_key)
{
    switch (qt_key) {
    case Qt::Key_Backspace:
        return key_backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return key_enter;
    case Qt::Key_Space:
        return key_space;
    case Qt::Key_Left:
        return key_left;
    case Qt::Key_Right:
        return key_right;
    // Any other key, including letters and digits, reports no key.
    default:
        return key_none;
    }
}

}  // namespace lapscope

#pragma once

namespace lapscope {

// Key codes as a picture box reports a released key: the Windows virtual-key codes of the keys
// the graph panels answer. Any other key reports key_none.
enum KeyCode : int {
    key_none = 0,
    key_backspace = 8,
    key_enter = 13,
    key_space = 32,
    key_left = 37,
    key_right = 39,
};

// The key code of a Qt key (Qt::Key); both Return and the keypad's Enter are key_enter.
int key_code_from_qt(int qt_key);

}  // namespace lapscope

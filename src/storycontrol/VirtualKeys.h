#pragma once
// Windows virtual-key codes for Qt keys: the key-release event of the story
// control reports them (13 for Enter), as the update modes expect.
#include <Qt>

#include <cstdint>

namespace qor {

// The code of a key; keypad keys (KeypadModifier) give the keypad codes. Keys
// without an obvious Windows code give 0.
std::uint16_t VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace qor

#pragma once
// When the editor recolours the story on its own, and where the statement builders
// put their text. The settings file stores both as their numbers. A number the
// program does not know is kept as it was read: it then matches no mode, so the
// story is never recoloured by itself or nothing is inserted, and it is written
// back unchanged.
#include <cstdint>

namespace qor {

enum class TUpdateMode : std::uint8_t {
    KeyUp = 0,    // after every key release
    Change = 1,   // after every change of the text
    EnterKey = 2, // after the Enter key is released
    Manual = 3,   // only through Edit > Update View
};

enum class TInsertMode : std::uint8_t {
    AtCaret = 0,   // on a line of its own at the caret
    AtTextEnd = 1, // in front of the last line
};

// The number the settings file and the option dialog's radio groups use.
constexpr int ModeNumber(TUpdateMode mode) {
    return static_cast<std::uint8_t>(mode);
}
constexpr int ModeNumber(TInsertMode mode) {
    return static_cast<std::uint8_t>(mode);
}
// Any number, kept as one byte the way the settings file's value has always been read.
constexpr TUpdateMode UpdateModeFromNumber(int number) {
    return static_cast<TUpdateMode>(static_cast<std::uint8_t>(number));
}
constexpr TInsertMode InsertModeFromNumber(int number) {
    return static_cast<TInsertMode>(static_cast<std::uint8_t>(number));
}

} // namespace qor

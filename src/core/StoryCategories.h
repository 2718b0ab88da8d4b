#pragma once
// The highlighter's categories. Each is also the index of its font in the table the
// colouring hands to the control with its runs: user font i has index
// FirstUserCategory + i.
#include <cstdint>

namespace qor {

enum TStoryCategory : std::uint16_t {
    BaseCategory,    // text outside every span: the control's base font
    SpeechCategory,  // "..."
    CommentCategory, // (...)
    MarkerCategory,  // $$ at a line start, to the line end
    KeywordCategory, // the keyword list
    RemarkCategory,  // // at a line start, to the line end
    FirstUserCategory,
};

} // namespace qor

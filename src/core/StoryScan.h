#pragma once
// What one colouring of a story leaves behind so that the next one can start again
// from the middle: the states of the passes that run across lines, taken at
// checkpoints, and the steps of the user-font pass with the text each step read.
#include "TextView.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qor {

constexpr std::size_t ToTheEnd = static_cast<std::size_t>(-1);

// A delimited pass (speech, comments) at an offset X: inside a span that started
// before X and is coloured when Gate holds, or outside one, the search for the
// next start going on at X, or at X + 1 when Skip holds (the byte at X follows an
// end tag and starts nothing).
struct TDelimitedState {
    bool Inside = false;
    bool Gate = false;
    bool Skip = false;

    friend bool operator==(const TDelimitedState& a, const TDelimitedState& b) {
        return a.Inside == b.Inside && a.Gate == b.Gate && a.Skip == b.Skip;
    }
    friend bool operator!=(const TDelimitedState& a, const TDelimitedState& b) { return !(a == b); }
};

struct TCheckpoint {
    std::size_t At = 0;
    TDelimitedState Speech;
    TDelimitedState Comment;
};

// One step of the user-font pass: from the cursor From it finds the next "§$" and
// decides what that span colours, or finds none and ends the pass (Last).
struct TUserFontStep {
    std::size_t From = 0;
    std::size_t Next = 0;       // the cursor after the step
    std::size_t ReadTo = 0;     // the step depends on the bytes [From, ReadTo); ToTheEnd:
                                // on all that follow, text added at the end included
    std::size_t CoverBegin = 0; // what it colours; empty when nothing
    std::size_t CoverEnd = 0;
    int Font = -1; // the user font taken up, -1 for none
    bool Last = false;
};

// The offsets of every "§$" and every "§%", in order.
struct TUserFontTags {
    std::vector<std::size_t> Starts;
    std::vector<std::size_t> Ends;
};

// The user-font pass's step from cursor `from` (body: offset of the first "<BODY>",
// or npos).
TUserFontStep UserFontStep(const TTextView& text, const TUserFontTags& tags, std::size_t from,
                           std::size_t userFontCount, std::size_t body);

// Everything a colouring of the whole text leaves for the next edit.
struct TStoryScan {
    std::size_t Size = 0;
    std::size_t Body = 0;                 // first "<BODY>", npos for none
    std::vector<TCheckpoint> Checkpoints; // in order, the first at offset 0
    std::vector<TUserFontStep> Steps;     // in order, the last one Last
    TUserFontTags Tags;
};

// Spans open only after the first "<BODY>" (everywhere when there is none).
inline bool PassesBodyGate(std::size_t start, std::size_t body) {
    return body == std::string_view::npos || start > body;
}

} // namespace qor

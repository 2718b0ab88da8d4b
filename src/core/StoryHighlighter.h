#pragma once
// The story colouring as a pure computation over the text, so that the document,
// the benchmarks and any headless use share one implementation.
#include "RichEditControl.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qor {

// Font indexes in the runs follow TQOREditorRTF::TStoryFontIndex: 0 base, 1 speech,
// 2 comment, 3 marker, 4 keyword, 5 remark, 6 + i the user font i.
// `text` is the control's text (CR LF after every line, no other CR or LF);
// `keywords` the keyword list; `userFontCount` the number of user fonts. The runs
// cover the whole text, each run differing in font from the one before.
// `lastUserFont` receives the index of the last user font the user-font pass took
// up (also for a span the body gate then left uncoloured), or -1 for none.
std::vector<TFontRun> ComputeStoryRuns(std::string_view text,
                                       const std::vector<std::string>& keywords,
                                       std::size_t userFontCount, int* lastUserFont = nullptr);

} // namespace qor

#pragma once
// The words of a stretch of Windows-1252 text: runs of letters, with apostrophes
// (' and ’) inside them ("don't"). Digits join a run but a run holding one is no
// word to check ("2nd", "MP3"). Anything else, hyphens included, parts words.
#include "spelling/CategoryRuns.h"

#include <string_view>
#include <vector>

namespace qor {

bool IsWindows1252Letter(unsigned char byte);

// Appends the words of [begin, end) of `text`, in order.
void AppendWords(std::string_view text, std::size_t begin, std::size_t end,
                 std::vector<TByteRange>& out);

} // namespace qor

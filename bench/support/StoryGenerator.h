#pragma once
// Synthetic stories for the benchmarks: a valid header, then a body that mixes every
// construct the highlighter knows, then "<END>".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// The user fonts the generated header declares, as font descriptors; bodies use
// indexes 1 to this count and a few indexes beyond it.
const std::vector<std::string>& GeneratedUserFontDescriptors();

// A story of exactly `lineCount` lines (at least 25), each followed by CR LF, in the
// 8-bit story encoding ("§" is the byte 0xA7). The same seed gives the same story.
// The body holds speech, comments, remarks, markers, user-font spans with valid and
// invalid indexes, §SELECT/§POS/§& blocks and §IMAGE statements, and, a few lines
// before the end, a double quote that is never closed.
std::string GenerateStory(std::size_t lineCount, std::uint32_t seed = 1);

} // namespace qor

#pragma once
// --stats: what a story holds and where its paths lead, counted by its flow.
#include <iosfwd>
#include <string>

namespace qor {

// The story's counts by its flow (core/StoryFlow.h): sections, choice blocks,
// options, links, the words the reader sees, the endings by kind with their
// shortest paths and those paths' words, unreachable sections and those with no way
// out, and for each section its words and the fewest choices that reach it. A
// plain-text table, or with `json` one JSON object. Answers the exit status as the
// other modes do (StoryModes.h).
int RunStats(const std::string& file, bool json, std::ostream& out, std::ostream& err);

} // namespace qor

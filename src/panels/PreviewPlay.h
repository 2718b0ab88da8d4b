#pragma once
// What the preview shows of a story after a path: read once per text on a worker
// thread (the flow, the reader and the header's looks of a copy of the text), then
// played on the user's thread, where a pick or Back replays the path on that one
// reading.
#include "core/StoryFlow.h"
#include "core/StoryReading.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// One text as the reader sees it. The flow and the reader read `Text`, which they
// may point into: it lives as long as they do.
struct TPreviewStory {
    explicit TPreviewStory(std::string text);

    const std::string Text;
    const TReaderLooks Looks;
    const TStoryFlow Flow;
    const TStoryReader Reader;
};

// Where a path leads on a story, and the first page of what the reader reads there.
struct TPreviewStop {
    TPlay Play;
    TStretch Stretch;
    TReaderPage FirstPage;
    std::string Prompt; // a choice's prompt (Windows-1252)
    // The sections read along the path, in order, a name once per stretch.
    std::vector<std::string> Sections;
};

// Plays `path` as far as it fits; the first page holds at most `pageItems` items.
TPreviewStop PlayOn(const TPreviewStory& story, const TFlowPath& path, std::size_t pageItems);

// The shortest path from the start to a line being read, else to the section
// holding it; nothing when neither can be reached.
std::optional<TFlowPath> PathToPlace(const TStoryFlow& flow, int line);

} // namespace qor

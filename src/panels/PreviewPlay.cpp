/*
 * Turns a story's text into what the preview shows: TPreviewStory reads it once, PathToPlace finds
 * a path in its flow, and PlayOn plays a path and reads the first page where it ends.
 */
#include "panels/PreviewPlay.h"

#include <utility>

namespace qor {

// Members initialise in the order they are declared, which matters here: Looks reads Text, Flow
// needs the font count from Looks, and Reader needs Text and Flow.
TPreviewStory::TPreviewStory(std::string text)
    : Text(std::move(text)), Looks(ReaderLooksOf(Text)), Flow(Text, Looks.UserFonts.size()),
      Reader(Text, Flow) {}

TPreviewStop PlayOn(const TPreviewStory& story, const TFlowPath& path, std::size_t pageItems) {
    TPreviewStop stop;
    stop.Play = PlayPath(story.Flow, path);
    const TFlowStop& last = stop.Play.Last();
    stop.Stretch = StretchOf(last);
    stop.FirstPage = story.Reader.Read(stop.Stretch.Begin, stop.Stretch.End, pageItems);
    if (last.Kind == TFlowStop::TKind::Choice)
        stop.Prompt = story.Reader.Prompt(story.Flow.Blocks()[last.Block]);
    for (const TFlowStop& passed : stop.Play.Stops) {
        for (const std::size_t section : story.Flow.SectionsRead(passed)) {
            const TFlowSection& read = story.Flow.Sections()[section];
            stop.Sections.push_back(read.Implicit ? std::string("(start)") : read.Name);
        }
    }
    return stop;
}

std::optional<TFlowPath> PathToPlace(const TStoryFlow& flow, int line) {
    if (std::optional<TFlowPath> path = flow.PathToLine(line))
        return path;
    const std::size_t section = flow.SectionAt(line);
    // The largest std::size_t means that no section holds the line.
    if (section == static_cast<std::size_t>(-1))
        return std::nullopt;
    return flow.PathToSection(section);
}

} // namespace qor

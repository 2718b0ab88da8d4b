/*
 * Plays a story along a path of option numbers and prints what a reader would meet on the way. The
 * story text is turned into a flow, which knows the choices and their options, and a reader, which
 * gives the readable items of a stretch. PlayPath follows the path through the flow and answers a
 * list of stops; for each, the text leading up to it is printed, then the choice, ending or
 * missing marker found there. A path that does not fit the story is reported on `err` after the
 * play.
 */
#include "cli/StoryPlay.h"

#include "cli/StoryModes.h"
#include "cli/TerminalText.h"
#include "core/StoryEncoding.h"
#include "core/StoryReading.h"
#include "core/Windows1252Utf8.h"

#include <optional>
#include <ostream>
#include <vector>

namespace qor {

namespace {

// Story text on its way to the terminal.
std::string Shown(std::string_view text) {
    return TerminalText(Windows1252ToUtf8(std::string(text)));
}

void PrintItem(std::ostream& out, const TReaderItem& item) {
    if (item.Kind == TReaderItem::TKind::Image) {
        out << "[picture: " << Shown(item.ImagePath) << "]\n";
        return;
    }
    // The spans are joined before printing, so a paragraph made of several spans still takes one
    // line.
    std::string text;
    for (const TReaderSpan& span : item.Spans)
        text += span.Text;
    out << Shown(text) << '\n';
}

void PrintChoice(std::ostream& out, const TStoryReader& reader, const TFlowBlock& block,
                 int picked) {
    const std::string prompt = reader.Prompt(block);
    out << '?' << (prompt.empty() ? "" : " ") << Shown(prompt) << '\n';
    for (std::size_t k = 0; k < block.Options.size(); ++k) {
        const TFlowOption& option = block.Options[k];
        // `picked` counts from 1 and `k` from 0: picked 2 marks the option with k = 1. A `picked`
        // of 0 matches no option, so none is marked.
        out << (static_cast<int>(k) + 1 == picked ? "> " : "  ") << k + 1 << ". "
            << Shown(option.Description);
        if (option.Key != 0)
            out << " #" << option.Key;
        out << '\n';
    }
    out << '\n';
}

std::string Ending(const TFlowStop& stop) {
    std::string kind(EndingKindName(stop.Ending));
    if (stop.Ending == TEndingKind::Open)
        kind += " <" + Shown(stop.File) + ">";
    return "[ending: " + kind + "]";
}

} // namespace

int RunPlay(const std::string& file, const TFlowPath& path, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> read = ReadStory(file, err);
    if (!read)
        return ExitTrouble;
    const std::string& bytes = *read;
    // Read as the check reads it: a story saved as UTF-8 in its Windows-1252 form.
    const std::string text = LooksLikeUtf8(bytes) ? Utf8ToWindows1252(bytes)->Bytes : bytes;
    // Flow and reader must be built from the same converted text, because the stretches taken from
    // the flow's stops are positions that the reader cuts out.
    const TStoryFlow flow(text, ReaderLooksOf(text).UserFonts.size());
    const TStoryReader reader(text, flow);
    const TPlay play = PlayPath(flow, path);

    int status = ExitOk;
    for (std::size_t i = 0; i < play.Stops.size(); ++i) {
        const TFlowStop& stop = play.Stops[i];
        const TStretch stretch = StretchOf(stop);
        const std::vector<TReaderItem> items = reader.Read(stretch.Begin, stretch.End).Items;
        for (const TReaderItem& item : items)
            PrintItem(out, item);
        // The number at index i of the path belongs to stop i. With path 2/1 and three choices
        // met, the stops get 2, 1 and 0; the last choice is shown with nothing picked.
        const int picked = i < play.Path.size() ? play.Path[i] : 0;
        if (stop.Kind == TFlowStop::TKind::Choice) {
            // PrintChoice ends with a blank line itself, so a choice that follows another with no
            // text between them gets no second one.
            if (!items.empty())
                out << '\n';
            PrintChoice(out, reader, flow.Blocks()[stop.Block], picked);
        } else if (stop.Kind == TFlowStop::TKind::Ending) {
            out << Ending(stop) << '\n';
        } else {
            // Only an option can lead nowhere: the one picked at the stop before.
            const TFlowOption& option =
                flow.Blocks()[play.Stops[i - 1].Block]
                    .Options[static_cast<std::size_t>(play.Path[i - 1] - 1)];
            // The transcript shows where the reader gets stuck, while `err` names the file and the
            // option's line, which is stored counting from 0.
            out << "[nowhere: missing marker '" << Shown(option.Target) << "']\n";
            err << "qor-editor: " << TerminalText(file) << ':' << option.Line + 1 << ": option "
                << play.Path[i - 1] << " leads to missing marker '" << Shown(option.Target)
                << "'\n";
            status = ExitStoryErrors;
        }
    }
    if (play.Dropped > 0) {
        // play.Path holds the numbers that were used, so its size is the index of the first unused
        // one. If path 2/5/1 meets a second choice with three options, play.Path is 2, path[1] is
        // 5, and the message says there is no option 5 (it has 3).
        const int number = path[play.Path.size()];
        const TFlowStop& last = play.Last();
        err << "qor-editor: " << TerminalText(file);
        if (last.Kind == TFlowStop::TKind::Choice)
            err << ':' << last.Line + 1 << ": path " << PathText(path)
                << ": the choice has no option " << number << " (it has "
                << flow.Blocks()[last.Block].Options.size() << ")\n";
        else
            err << ": path " << PathText(path) << ": option " << number
                << " comes after the play has stopped\n";
        status = ExitStoryErrors;
    }
    out.flush();
    return status;
}

} // namespace qor

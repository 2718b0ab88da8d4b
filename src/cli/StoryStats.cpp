/*
 * Reports a story's counts, endings and sections as a text table or as one JSON object. RunStats
 * builds a single TStoryFlow and passes it to WriteTable or WriteJson. Both take their totals from
 * CountsOf and the rest from the flow, so the two forms agree on the numbers. Lines are stored
 * counting from 0 and shown counting from 1.
 */
#include "cli/StoryStats.h"

#include "cli/StoryModes.h"
#include "cli/TerminalText.h"
#include "core/StoryCheck.h"
#include "core/StoryFlow.h"
#include "core/Windows1252Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

namespace qor {

namespace {

struct TStoryCounts {
    std::size_t Options = 0;
    std::size_t Links = 0;
    // Both lists hold indexes into the flow's Sections(), in story order, not names.
    std::vector<std::size_t> Unreachable;
    std::vector<std::size_t> NoWayOut;
};

TStoryCounts CountsOf(const TStoryFlow& flow) {
    TStoryCounts counts;
    for (const TFlowBlock& block : flow.Blocks()) {
        counts.Options += block.Options.size();
        // Only options that lead to a marker count as links, whether or not that marker exists.
        // The cast is there because std::count_if answers a signed number.
        counts.Links += static_cast<std::size_t>(
            std::count_if(block.Options.begin(), block.Options.end(),
                          [](const TFlowOption& o) { return o.Kind == TTargetKind::Marker; }));
    }
    for (std::size_t s = 0; s < flow.Sections().size(); ++s) {
        // A negative Choices marks a section that no path reaches; 0 is a reachable one, read
        // before any choice is made.
        if (flow.Sections()[s].Choices < 0)
            counts.Unreachable.push_back(s);
        if (flow.Sections()[s].NoWayOut)
            counts.NoWayOut.push_back(s);
    }
    return counts;
}

// A section's name as the terminal shows it; the implicit start section is
// "(start)".
std::string NameOf(const TFlowSection& section) {
    // Control bytes are left in, since each writer deals with them in its own way: the table
    // through TerminalText, the JSON library by its own escapes. Escaping here would put doubled
    // backslashes into the JSON.
    return section.Implicit ? "(start)" : Windows1252ToUtf8(section.Name);
}

std::string EndingName(const TFlowEnding& ending) {
    std::string name(EndingKindName(ending.Kind));
    if (ending.Kind == TEndingKind::Open)
        name += " <" + Windows1252ToUtf8(ending.File) + ">";
    return name;
}

// "(none)" for the empty path: the ending is read without a choice.
std::string ShownPath(const TFlowPath& path) {
    return path.empty() ? "(none)" : PathText(path);
}

void WriteTable(const TStoryFlow& flow, std::ostream& out) {
    const TStoryCounts counts = CountsOf(flow);
    const auto row = [&out](const std::string& name, const std::string& value) {
        out << std::left << std::setw(28) << name << value << '\n';
    };
    row("sections", std::to_string(flow.Sections().size()));
    row("choice blocks", std::to_string(flow.Blocks().size()));
    row("options", std::to_string(counts.Options));
    row("links", std::to_string(counts.Links));
    row("reader words", std::to_string(flow.ReaderWords()));
    row("unreachable sections", std::to_string(counts.Unreachable.size()));
    row("sections with no way out", std::to_string(counts.NoWayOut.size()));

    out << "\nendings (shortest path, its choices and reader words):\n";
    if (flow.Endings().empty())
        out << "  none reachable\n";
    for (const TFlowEnding& ending : flow.Endings())
        out << "  " << std::left << std::setw(22) << TerminalText(EndingName(ending)) << " line "
            << std::setw(6) << ending.Line + 1 << " path " << std::setw(12)
            << ShownPath(ending.Path) << " choices " << std::setw(4) << ending.Path.size()
            << " words " << ending.PathWords << '\n';

    out << "\nsections (line, reader words, fewest choices; - unreachable, ! no way out):\n";
    for (const TFlowSection& section : flow.Sections()) {
        // The text is put together before it is written because the column width applies only to
        // the next item. A section three choices away with no way out gives "3 !", padded to six
        // places.
        std::string choices = section.Choices < 0 ? "-" : std::to_string(section.Choices);
        if (section.NoWayOut)
            choices += " !";
        // std::right is needed because the rows and endings above have left the stream on
        // std::left, which lasts until it is changed.
        out << "  " << std::right << std::setw(6) << section.Line + 1 << std::setw(8)
            << section.Words << std::setw(6) << choices << "  " << TerminalText(NameOf(section))
            << '\n';
    }
}

void WriteJson(const TStoryFlow& flow, std::ostream& out) {
    const TStoryCounts counts = CountsOf(flow);
    // The ordered kind keeps keys in the order they are added; the plain one would sort them by
    // name.
    nlohmann::ordered_json json;
    json["sections"] = flow.Sections().size();
    json["choiceBlocks"] = flow.Blocks().size();
    json["options"] = counts.Options;
    json["links"] = counts.Links;
    json["readerWords"] = flow.ReaderWords();
    // Set before the loop, so that a story without a reachable ending still has an empty list
    // here.
    json["endings"] = nlohmann::json::array();
    for (const TFlowEnding& ending : flow.Endings()) {
        nlohmann::ordered_json item;
        item["kind"] = EndingKindName(ending.Kind);
        if (ending.Kind == TEndingKind::Open)
            item["file"] = Windows1252ToUtf8(ending.File);
        item["line"] = ending.Line + 1;
        item["path"] = PathText(ending.Path);
        item["choices"] = ending.Path.size();
        item["words"] = ending.PathWords;
        json["endings"].push_back(item);
    }
    const auto names = [&flow](const std::vector<std::size_t>& indexes) {
        nlohmann::json list = nlohmann::json::array();
        for (const std::size_t s : indexes)
            list.push_back(NameOf(flow.Sections()[s]));
        return list;
    };
    json["unreachableSections"] = names(counts.Unreachable);
    json["noWayOutSections"] = names(counts.NoWayOut);
    json["perSection"] = nlohmann::json::array();
    for (std::size_t s = 0; s < flow.Sections().size(); ++s) {
        const TFlowSection& section = flow.Sections()[s];
        nlohmann::ordered_json item;
        item["name"] = NameOf(section);
        item["line"] = section.Line + 1;
        item["words"] = section.Words;
        // An unreachable section gets null, so that a tool cannot take the negative mark for a
        // count. Both arms are wrapped in json because a conditional expression needs one common
        // type.
        item["choices"] =
            section.Choices < 0 ? nlohmann::json(nullptr) : nlohmann::json(section.Choices);
        const std::optional<TFlowPath> path = flow.PathToSection(s);
        // Null means that no path leads to the section; an empty path, for a section read before
        // any choice, is still a string.
        item["path"] = path ? nlohmann::json(PathText(*path)) : nlohmann::json(nullptr);
        item["noWayOut"] = section.NoWayOut;
        json["perSection"].push_back(item);
    }
    // The library throws on strings that are not valid UTF-8, which is why names and files are
    // converted before they are stored.
    out << json.dump(2) << '\n';
}

} // namespace

// Unreachable sections and sections with no way out do not affect the exit status; only a file
// that cannot be read does.
int RunStats(const std::string& file, bool json, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> read = ReadStory(file, err);
    if (!read)
        return ExitTrouble;
    const std::string& bytes = *read;
    const TStoryFlow flow = StoryFlowOf(bytes);
    if (json)
        WriteJson(flow, out);
    else
        WriteTable(flow, out);
    out.flush();
    return ExitOk;
}

} // namespace qor

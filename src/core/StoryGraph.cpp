// The story graph: sections at marker lines, links from "§POS" options.
#include "StoryGraph.h"

#include "StoryFlow.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace qor {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so a text shorter than the prefix compares unequal
    // instead of reading past its end.
    return text.substr(0, prefix.size()) == prefix;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsWordByte(char c) {
    // Where char is signed, bytes from 0xC0 up are negative, so the comparison needs the unsigned
    // value.
    return IsLetter(c) || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0xC0;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Remarks start their line; statements may stand indented.
bool IsNarrative(std::string_view line) {
    return !StartsWith(line, RemarkTag) && !IsStatementLine(line);
}

// The line without its user-font tags ("§$" with its digits, "§%").
std::string WithoutUserFontTags(std::string_view line) {
    // Tags vanish without leaving a blank, so a tag inside a word does not split it: "§$2Wolf§%
    // howls" becomes "Wolf howls", two words.
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        if (StartsWith(line.substr(i), UserFontStart)) {
            i += UserFontStart.size();
            while (i < line.size() && line[i] >= '0' && line[i] <= '9')
                ++i;
        } else if (StartsWith(line.substr(i), UserFontEnd)) {
            i += UserFontEnd.size();
        } else {
            text += line[i++];
        }
    }
    return text;
}

int CountWords(std::string_view line) {
    const std::string text = WithoutUserFontTags(line);
    int words = 0;
    bool inRun = false;
    bool runHasWordByte = false;
    // The loop runs one step past the last byte, so that a word ending the line is closed and
    // counted like one followed by a blank.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsBlank(text[i])) {
            // Adds 1 only for a run holding a letter or digit: "Hi - you!" has three runs but
            // counts 2, as the dash alone is no word.
            words += inRun && runHasWordByte;
            inRun = runHasWordByte = false;
        } else {
            inRun = true;
            runHasWordByte = runHasWordByte || IsWordByte(text[i]);
        }
    }
    return words;
}

// The kind of a link whose target names no marker, if it is one.
std::optional<TLinkKind> TerminalKind(TTargetKind kind) {
    switch (kind) {
    case TTargetKind::Terminator:
        return TLinkKind::Terminator;
    case TTargetKind::Close:
        return TLinkKind::Close;
    case TTargetKind::End:
        return TLinkKind::End;
    case TTargetKind::Open:
        return TLinkKind::Open;
    case TTargetKind::Marker:
        break;
    }
    return std::nullopt;
}

// An option as found, kept until every section is known, because its target may be a marker
// further down the text.
struct TPendingOption {
    std::size_t From;
    TOptionLine Option;
    int Line;
};

// Tries the endings and the terminator first, then the name without its key suffix, then the whole
// target; what is left is a missing marker. From is already final, as sections are only ever
// appended after the option is read.
TStoryLink ResolveLink(const TPendingOption& pending,
                       const std::unordered_map<std::string_view, std::size_t>& sectionsByName) {
    const TOptionLine& option = pending.Option;
    TStoryLink link;
    link.From = pending.From;
    link.Description = std::string(option.Description);
    link.Key = option.Key;
    link.Line = pending.Line;
    if (const std::optional<TLinkKind> terminal = TerminalKind(option.Kind)) {
        link.Kind = *terminal;
        if (link.Kind == TLinkKind::Open)
            link.Target = std::string(option.File);
        return link;
    }
    auto section = sectionsByName.find(option.Name);
    // For a target "Forest #F" with no marker "Forest", a marker named "Forest #F" is tried. If it
    // exists, the letter belongs to the name and the link has no key.
    if (section == sectionsByName.end() && option.Key != 0) {
        section = sectionsByName.find(option.Target);
        if (section != sectionsByName.end())
            link.Key = 0;
    }
    if (section != sectionsByName.end()) {
        link.Kind = TLinkKind::Section;
        link.To = section->second;
        link.Target = section->first;
        return link;
    }
    link.Kind = TLinkKind::Missing;
    link.Target = std::string(option.Name);
    return link;
}

} // namespace

TStoryGraph ExtractStoryGraph(std::string_view text) {
    // The temporary flow lives until the call returns, and the graph keeps nothing that points
    // into it.
    return ExtractStoryGraph(text, TStoryFlow(text));
}

// Works in three steps: the body lines give sections and pending options, the options become
// links, and the flow's findings are copied over by marker line. The flow must come from the same
// text, since its body bounds index the lines here without a check.
TStoryGraph ExtractStoryGraph(std::string_view text, const TStoryFlow& flow) {
    TStoryGraph graph;
    const std::vector<std::string_view> lines = SplitStoryLines(text);
    // The flow read the same text: its body is this text's.
    const auto first = static_cast<std::size_t>(flow.BodyFirst());
    const auto last = static_cast<std::size_t>(flow.BodyEnd());

    // Text before the first marker gathers here until it proves to be a section.
    TStorySection start;
    start.Implicit = true;
    start.Line = static_cast<int>(first) + 1;
    bool startUsed = false;

    std::vector<TPendingOption> options;
    for (std::size_t i = first; i < last; ++i) {
        const std::string_view line = lines[i];
        const int lineNumber = static_cast<int>(i) + 1;
        if (IsMarkerLine(line)) {
            // The start section can only enter ahead of the first marker, so it is index 0 or
            // absent; unused, it is dropped and the first marker takes index 0.
            if (graph.Sections.empty() && startUsed)
                graph.Sections.push_back(start);
            graph.Sections.push_back({std::string(MarkerNameOf(line)), lineNumber, 0, false});
            continue;
        }
        const bool inStart = graph.Sections.empty();
        if (const std::optional<TOptionLine> option = ReadOptionLine(line)) {
            startUsed = startUsed || inStart;
            // The start section, if it is used, becomes section 0 when it is added.
            options.push_back({inStart ? 0 : graph.Sections.size() - 1, *option, lineNumber});
        }
        // Option lines get this far too, so this test decides whether their words count.
        if (!IsNarrative(line))
            continue;
        const int words = CountWords(line);
        if (inStart) {
            start.Words += words;
            startUsed = startUsed || words > 0;
        } else {
            graph.Sections.back().Words += words;
        }
    }
    // A body without any marker line never reaches the push above, so its start section is added
    // here.
    if (startUsed && graph.Sections.empty())
        graph.Sections.push_back(start);

    // The keys are views of the names held in graph.Sections, so that vector must not grow or be
    // reordered while the map is in use. emplace leaves an existing entry alone, which makes the
    // first of two equal names win.
    std::unordered_map<std::string_view, std::size_t> sectionsByName;
    for (std::size_t s = 0; s < graph.Sections.size(); ++s)
        if (!graph.Sections[s].Implicit)
            sectionsByName.emplace(graph.Sections[s].Name, s);

    for (const TPendingOption& pending : options) {
        TStoryLink link = ResolveLink(pending, sectionsByName);
        if (link.Kind == TLinkKind::Missing && std::find(graph.Missing.begin(), graph.Missing.end(),
                                                         link.Target) == graph.Missing.end())
            graph.Missing.push_back(link.Target);
        // The link is moved from here, so its target has to be checked against Missing before
        // this.
        graph.Links.push_back(std::move(link));
    }
    // Whether reading reaches a section is the flow's to say.
    std::unordered_map<int, const TFlowSection*> flowAt; // by 0-based marker line
    for (const TFlowSection& section : flow.Sections())
        flowAt.emplace(section.Line, &section);
    for (std::size_t s = 0; s < graph.Sections.size(); ++s) {
        const auto found = flowAt.find(graph.Sections[s].Line - 1);
        if (graph.Sections[s].Implicit || found == flowAt.end())
            continue;
        // The flow marks a section it never reaches with -1 choices. NoWayOut is kept for
        // reachable sections, so no section lands in both lists.
        if (found->second->Choices < 0)
            graph.Unreachable.push_back(s);
        if (found->second->NoWayOut)
            graph.NoWayOut.push_back(s);
    }
    return graph;
}

} // namespace qor

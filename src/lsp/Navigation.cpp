// Definition, references, rename and the "links in" lens: markers and the link
// targets that name them, as the core's story graph resolves them.
#include "core/StoryGraph.h"
#include "core/Windows1252Utf8.h"
#include "lsp/Features.h"
#include "lsp/StoryAnalysis.h"

#include <algorithm>

namespace qor::lsp {

namespace {

// Turns a cursor position into a section of the story graph and answers the client from it.
// NamedAt is the shared first step: it tries the line as a marker, where the caller allows that,
// and then as an option's link target. References and Rename pass the section it finds to
// PlacesNaming, which gathers the lines to report or edit, while CodeLenses needs no position and
// walks all sections. Graph lines count from 1 and document lines from 0, so each crossing between
// them adds or takes 1.
constexpr std::size_t MarkerNameColumn = 2; // after "$$"

// The section a place names, and where on its line the name stands.
struct TNamedSection {
    // Index into the graph's Sections; for a repeated marker name it is the first definition's,
    // not the one on this line.
    std::size_t Section = 0;
    std::size_t First = 0; // characters of the line
    // One past the name's last character: a name of 4 characters starting at 12 gives First 12 and
    // Last 16.
    std::size_t Last = 0;
};

// The link target on an option line, when it names a section: the part of the
// target that is the name (the key suffix is not, unless the marker's own name
// holds it).
std::optional<TNamedSection> TargetOnLine(const TStoryAnalysis& analysis, std::string_view line) {
    // A terminal target is turned away here because it leads to no section.
    const std::optional<TOptionTarget> target = OptionTargetOf(line);
    if (!target || target->Terminal)
        return std::nullopt;
    // The name without its key suffix is tried first, so it wins when both spellings name a
    // section; the range then leaves the suffix out.
    if (const auto section = analysis.SectionNamed(target->Name))
        return TNamedSection{*section, target->Start, target->Start + target->Name.size()};
    if (const auto section = analysis.SectionNamed(target->WithKey))
        return TNamedSection{*section, target->Start, target->Start + target->WithKey.size()};
    return std::nullopt;
}

// The marker line of a section, when `line` is one.
std::optional<TNamedSection> MarkerOnLine(const TStoryAnalysis& analysis, std::size_t line,
                                          std::size_t length) {
    const std::optional<std::size_t> section = analysis.SectionOfLine(line);
    if (!section || analysis.Graph.Sections[*section].Implicit ||
        analysis.Graph.Sections[*section].Line != static_cast<int>(line) + 1)
        return std::nullopt;
    // A second definition of a name stands for the first, which the links reach.
    const auto first = analysis.SectionNamed(analysis.Graph.Sections[*section].Name);
    // The index may belong to an earlier definition, but the columns describe this line. The clamp
    // keeps First from passing Last on a line shorter than two characters.
    return TNamedSection{first.value_or(*section), std::min(MarkerNameColumn, length), length};
}

// A marker line counts as a whole, wherever the cursor stands on it, while a link target counts
// only when the cursor touches its name.
std::optional<TNamedSection> NamedAt(const TRequestPlace& place, const TPosition& position,
                                     bool markersToo) {
    const auto& lines = place.Document.Lines();
    // The position comes from the client and may lie past the last line, so it is checked before
    // any line is indexed.
    if (position.Line >= lines.size())
        return std::nullopt;
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::string& line = lines[position.Line].Bytes;
    // Converts the client's column, counted in its own encoding, to the character count that First
    // and Last use.
    const std::size_t character = place.Document.CharacterAt(position, place.Encoding);
    if (markersToo)
        if (const auto marker = MarkerOnLine(analysis, position.Line, line.size()))
            return marker;
    const auto target = TargetOnLine(analysis, line);
    // Both ends are included, so a cursor just behind the last character of the name still finds
    // it.
    if (target && character >= target->First && character <= target->Last)
        return target;
    return std::nullopt;
}

// Every place that names a section: its marker lines (every definition of the
// name) and the targets of the options that link it.
std::vector<std::pair<std::size_t, TNamedSection>>
PlacesNaming(const TRequestPlace& place, std::size_t section, bool withDeclaration) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const auto& lines = place.Document.Lines();
    // Definitions are matched by name but links by index, so `section` must be the first
    // definition's index, as NamedAt returns it; with a later one's index the links would be
    // missed.
    const std::string& name = analysis.Graph.Sections[section].Name;
    std::vector<std::pair<std::size_t, TNamedSection>> places;
    if (withDeclaration)
        for (const TStorySection& other : analysis.Graph.Sections)
            if (!other.Implicit && other.Name == name) {
                const std::size_t line = static_cast<std::size_t>(other.Line - 1);
                places.push_back({line, {section, MarkerNameColumn, lines[line].Bytes.size()}});
            }
    for (const TStoryLink& link : analysis.Graph.Links) {
        if (link.Kind != TLinkKind::Section || link.To != section)
            continue;
        const std::size_t line = static_cast<std::size_t>(link.Line - 1);
        // The link supplies only the line here; the columns come from reading the target again. A
        // line that yields no target is left out.
        if (const auto target = TargetOnLine(analysis, lines[line].Bytes))
            places.push_back({line, *target});
    }
    // Markers were added before links, so sorting puts both in document order. Only the lines are
    // compared, since TNamedSection has no ordering of its own.
    std::sort(places.begin(), places.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return places;
}

json RangeOf(const TRequestPlace& place, std::size_t line, const TNamedSection& named) {
    return CharacterRange(place.Document, line, named.First, named.Last, place.Encoding);
}

// Why `name` (UTF-8) cannot name a marker in this story, or nothing when it can.
std::optional<std::string> RenameRefusal(const TStoryAnalysis& analysis, const std::string& name,
                                         std::size_t renamed) {
    if (name.empty())
        return "a marker name cannot be empty";
    // The checks below work on the bytes the story would store, not on the UTF-8 the client sent.
    const TDocumentLine converted = ConvertLine(name);
    if (converted.Unstorable) {
        std::string names;
        for (const std::string& ch : UnstorableCharacters(name))
            names += (names.empty() ? "'" : ", '") + ch + "'";
        return "a story cannot hold " + names + " (Windows-1252)";
    }
    const std::string& bytes = converted.Bytes;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be refused as control characters.
    if (std::any_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "a marker name cannot hold control characters or line breaks";
    // Read back as a link target, the name must come out whole and name a marker.
    const std::string option = "\xA7POS x ?= " + bytes;
    // Puts the name into a sample option and parses it as the story would be parsed. A name whose
    // tail is taken for a key suffix comes back shorter than `bytes` and is refused.
    const std::optional<TOptionTarget> target = OptionTargetOf(option);
    if (!target || target->Terminal || target->Name != bytes)
        return "'" + name + "' would not be read back as a marker name in a link";
    // Finding the renamed section itself is no clash, so keeping the current name passes.
    if (const auto existing = analysis.SectionNamed(bytes); existing && *existing != renamed)
        return "marker '" + name + "' already exists at line " +
               std::to_string(analysis.Graph.Sections[*existing].Line);
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> SectionNamedAt(const TRequestPlace& place, const TPosition& position) {
    if (const auto named = NamedAt(place, position, true))
        return named->Section;
    return std::nullopt;
}

json Definition(const TRequestPlace& place, const TPosition& position) {
    // Markers are not considered, so only a link target leads to a definition.
    const auto named = NamedAt(place, position, false);
    if (!named)
        return nullptr;
    const TStoryAnalysis& analysis = place.Document.Analysis();
    const std::size_t line =
        static_cast<std::size_t>(analysis.Graph.Sections[named->Section].Line - 1);
    // For "$$Cave" the length is 6 and the range runs from 2 to 6; a bare "$$" gives an empty
    // range at 2.
    const std::size_t length = place.Document.Lines()[line].Bytes.size();
    return Location(place.Uri,
                    CharacterRange(place.Document, line, std::min(MarkerNameColumn, length), length,
                                   place.Encoding));
}

json References(const TRequestPlace& place, const TPosition& position, bool withDeclaration) {
    const auto named = NamedAt(place, position, true);
    if (!named)
        return nullptr;
    // Starts as an array so that a section with nothing to report gives an empty list, while null
    // means that no name stands at the position.
    json out = json::array();
    for (const auto& [line, at] : PlacesNaming(place, named->Section, withDeclaration))
        out.push_back(Location(place.Uri, RangeOf(place, line, at)));
    return out;
}

json PrepareRename(const TRequestPlace& place, const TPosition& position) {
    const auto named = NamedAt(place, position, true);
    if (!named)
        return nullptr;
    const std::string& name = place.Document.Analysis().Graph.Sections[named->Section].Name;
    // The range covers the name under the cursor, but the placeholder is the section's stored
    // name, converted because JSON text is UTF-8.
    return {{"range", RangeOf(place, position.Line, *named)},
            {"placeholder", Windows1252ToUtf8(name)}};
}

json Rename(const TRequestPlace& place, const TPosition& position, const std::string& newName) {
    const auto named = NamedAt(place, position, true);
    if (!named)
        throw ERequestRefused{-32803, "no marker or link target here to rename"};
    const TStoryAnalysis& analysis = place.Document.Analysis();
    // Refused before any edit is built, so the client gets the whole rename or none of it.
    if (const auto refusal = RenameRefusal(analysis, newName, named->Section))
        throw ERequestRefused{-32803, *refusal};
    json edits = json::array();
    // Declarations are included so that repeated markers and their links change together. Each
    // edit replaces only the name's range, leaving a key suffix outside it in place.
    for (const auto& [line, at] : PlacesNaming(place, named->Section, true))
        edits.push_back({{"range", RangeOf(place, line, at)}, {"newText", newName}});
    return {{"changes", {{place.Uri, std::move(edits)}}}};
}

json CodeLenses(const TRequestPlace& place) {
    const TStoryAnalysis& analysis = place.Document.Analysis();
    json out = json::array();
    for (std::size_t i = 0; i < analysis.Graph.Sections.size(); ++i) {
        const TStorySection& section = analysis.Graph.Sections[i];
        if (section.Implicit)
            continue;
        const auto first = analysis.SectionNamed(section.Name);
        // Links count towards the first definition of a name, so repeated markers all show that
        // one's number.
        const int count = analysis.LinksIn[first.value_or(i)];
        out.push_back(
            {{"range", LineRange(place.Document, static_cast<std::size_t>(section.Line - 1),
                                 place.Encoding)},
             {"command",
              {{"title", std::to_string(count) + (count == 1 ? " link in" : " links in")},
               {"command", ""}}}});
    }
    return out;
}

} // namespace qor::lsp

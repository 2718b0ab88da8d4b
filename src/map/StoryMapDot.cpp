// DOT text of the story map.
#include "StoryMapDot.h"

#include "core/Windows1252Utf8.h"

namespace qor {

namespace {

// DotLabelText escapes quotes and backslashes, so the text cannot end the quoted string early. It
// expects UTF-8, so names go through Windows1252ToUtf8 before they get here.
std::string Quoted(const std::string& utf8) {
    return '"' + DotLabelText(utf8) + '"';
}

// The attributes of a link's end shape, for the kinds that end in one.
std::string TerminalAttributes(const TStoryLink& link) {
    switch (link.Kind) {
    case TLinkKind::Open:
        return "shape=note, label=" + Quoted(TerminalLabel(link));
    case TLinkKind::Close:
        return "shape=octagon, label=\"CLOSE\"";
    case TLinkKind::End:
        return "shape=doubleoctagon, label=\"END\"";
    case TLinkKind::Terminator:
        return "shape=point, width=0.12";
    default:
        return "";
    }
}

// A linear search that gives the first match when a name occurs twice, and names.size() when it is
// absent, so a caller can tell the two apart only by comparing with the size.
std::size_t IndexOf(const std::vector<std::string>& names, const std::string& name) {
    std::size_t i = 0;
    while (i < names.size() && names[i] != name)
        ++i;
    return i;
}

} // namespace

std::string SectionLabel(const TStorySection& section) {
    const std::string name = section.Implicit ? "(start)" : Windows1252ToUtf8(section.Name);
    return name + "\nline " + std::to_string(section.Line) + ", " + std::to_string(section.Words) +
           (section.Words == 1 ? " word" : " words");
}

std::string LinkLabel(const TStoryLink& link) {
    std::string label = Windows1252ToUtf8(link.Description);
    // A Key of 0 means the option has no key. The blank goes in only after a description, so key K
    // gives "Go north #K" or just "#K", and a link with neither gives an empty label.
    if (link.Key != 0)
        label += std::string(label.empty() ? "" : " ") + "#" + link.Key;
    return label;
}

std::string TerminalLabel(const TStoryLink& link) {
    switch (link.Kind) {
    case TLinkKind::Open:
        return "OPEN\n" + Windows1252ToUtf8(link.Target);
    case TLinkKind::Close:
        return "CLOSE";
    case TLinkKind::End:
        return "END";
    default:
        return "";
    }
}

std::string MissingLabel(const std::string& name) {
    return Windows1252ToUtf8(name) + "\nmissing";
}

std::string DotLabelText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as
            // negative and be blanked as control characters.
            out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
        }
    }
    return out;
}

std::string StoryGraphToDot(const TStoryGraph& graph) {
    std::string dot = "digraph story {\n"
                      "  node [shape=box, fontname=\"Helvetica\", fontsize=10];\n"
                      "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    // Turns the list of section indexes into one flag per section, so that the loop below need not
    // search the list for each box.
    std::vector<bool> unreachable(graph.Sections.size(), false);
    for (const std::size_t s : graph.Unreachable)
        unreachable[s] = true;
    for (std::size_t s = 0; s < graph.Sections.size(); ++s)
        dot += "  s" + std::to_string(s) + " [label=" + Quoted(SectionLabel(graph.Sections[s])) +
               (unreachable[s] ? ", style=dashed" : "") + "];\n";
    for (std::size_t m = 0; m < graph.Missing.size(); ++m)
        dot += "  m" + std::to_string(m) + " [label=" + Quoted(MissingLabel(graph.Missing[m])) +
               ", color=red, fontcolor=red];\n";
    // Arrows are written strictly in the order of graph.Links, because ReadStoryMapLayout has no
    // other way to tell them apart: it takes the nth edge record for Links[n].
    for (std::size_t l = 0; l < graph.Links.size(); ++l) {
        const TStoryLink& link = graph.Links[l];
        std::string to;
        if (link.Kind == TLinkKind::Section) {
            to = "s" + std::to_string(link.To);
        } else if (link.Kind == TLinkKind::Missing) {
            to = "m" + std::to_string(IndexOf(graph.Missing, link.Target));
        } else {
            // Each such link gets an end shape of its own, numbered by the link: if links 4 and 7
            // both end the story, t4 and t7 are drawn, and DescribeNode finds the link again from
            // the number.
            to = "t" + std::to_string(l);
            dot += "  " + to + " [" + TerminalAttributes(link) + ", fontsize=8];\n";
        }
        dot += "  s" + std::to_string(link.From) + " -> " + to +
               " [label=" + Quoted(LinkLabel(link)) +
               (link.Kind == TLinkKind::Missing ? ", color=red" : "") + "];\n";
    }
    dot += "}\n";
    return dot;
}

} // namespace qor

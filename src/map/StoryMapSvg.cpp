// The story map as SVG: Graphviz's drawing from qor-map-layout, or our own of a
// laid-out map.
#include "StoryMapSvg.h"

#include "StoryMapDot.h"

#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace qor {

namespace {

// Works on single bytes: the four markup characters are ASCII, so a multi-byte UTF-8 character is
// never split, and its bytes pass through unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML 1.0 forbids most control characters, so those below 0x20 become spaces, a tab
            // included; only the newline stays. The cast is needed where char is signed: a UTF-8
            // byte such as 0xC3 would otherwise be negative, compare below 0x20 and be lost.
            out += static_cast<unsigned char>(c) < 0x20 && c != '\n' ? ' ' : c;
        }
    }
    return out;
}

// Centred lines of text around `y`.
void WriteText(std::ostream& out, const std::string& utf8, double x, double y, double fontSize,
               const char* color) {
    // Starting with one empty line means that empty text still yields one (empty) text element,
    // and that back() is valid from the first character on.
    std::vector<std::string> lines(1);
    for (const char c : utf8) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    const double lineHeight = fontSize * 1.25;
    // SVG places text by its baseline, so the first one lies a font size below the block's top.
    // Two lines of size 10 are 12.5 high each: the block starts at y - 12.5 and the baselines fall
    // at y - 2.5 and y + 10.
    double baseline = y - lineHeight * static_cast<double>(lines.size()) / 2 + fontSize;
    for (const std::string& line : lines) {
        out << "<text text-anchor=\"middle\" x=\"" << x << "\" y=\"" << baseline
            << "\" font-family=\"Helvetica,sans-Serif\" font-size=\"" << fontSize << "\" fill=\""
            << color << "\">" << Escaped(line) << "</text>\n";
        baseline += lineHeight;
    }
}

// Indexes the links without a check, so the graph must be the one the layout was made from.
std::string EndName(const TStoryGraph& graph, const TMapEdge& edge) {
    const TStoryLink& link = graph.Links[edge.Link];
    return "s" + std::to_string(link.From) + "->s" + std::to_string(link.To);
}

void WriteEdge(std::ostream& out, const TStoryGraph& graph, const TMapEdge& edge) {
    const char* color = edge.Missing ? "red" : "black";
    out << "<g class=\"edge\">\n<title>" << Escaped(EndName(graph, edge)) << "</title>\n";
    // The shortest drawable curve is a start point and one segment of three points. With fewer the
    // path is left out, while the title and label are still written.
    if (edge.Curve.size() >= 4) {
        out << "<path fill=\"none\" stroke=\"" << color << "\" d=\"M" << edge.Curve[0].X << ','
            << edge.Curve[0].Y << 'C';
        // One C command takes any number of point triples, so seven points give two joined
        // segments without repeating the letter.
        for (std::size_t i = 1; i < edge.Curve.size(); ++i)
            out << (i > 1 ? " " : "") << edge.Curve[i].X << ',' << edge.Curve[i].Y;
        out << "\"/>\n";
    }
    if (edge.HasArrowHead && !edge.Curve.empty()) {
        const TMapPoint base = edge.Curve.back();
        const TMapPoint tip = edge.ArrowTip;
        // (ax, ay) is the base-to-tip vector turned by a right angle and scaled by 0.4, which
        // makes the head 0.8 times as wide as it is long. From base (0,0) to tip (0,10) the other
        // corners are (-4,0) and (4,0).
        const double ax = -(tip.Y - base.Y) / 2.5;
        const double ay = (tip.X - base.X) / 2.5;
        out << "<polygon fill=\"" << color << "\" stroke=\"" << color << "\" points=\"" << tip.X
            << ',' << tip.Y << ' ' << base.X + ax << ',' << base.Y + ay << ' ' << base.X - ax << ','
            << base.Y - ay << "\"/>\n";
    }
    if (!edge.Label.empty())
        WriteText(out, edge.Label, edge.LabelCenter.X, edge.LabelCenter.Y, edge.FontSize, color);
    out << "</g>\n";
}

void WriteNode(std::ostream& out, const TMapNode& node) {
    const char* color = node.Missing ? "red" : "black";
    out << "<g class=\"node\">\n<title>" << Escaped(node.Name) << "</title>\n";
    out << "<rect x=\"" << node.Center.X - node.Width / 2 << "\" y=\""
        << node.Center.Y - node.Height / 2 << "\" width=\"" << node.Width << "\" height=\""
        << node.Height << "\" fill=\"" << (node.NoWayOut ? NoWayOutFill : "#fffff0")
        << "\" stroke=\"" << color << '"' << (node.Dashed ? " stroke-dasharray=\"5,2\"" : "")
        << "/>\n";
    // The height from the first badge's top edge down to the box's bottom; the label is centred in
    // what remains above. With a box from 30 to 70 and badges starting at 54 this is 16, and the
    // label moves from 50 up to 42. It relies on the first badge standing in the topmost row.
    const double badgeRows =
        node.Badges.empty() ? 0
                            : node.Center.Y + node.Height / 2 -
                                  (node.Badges.front().Center.Y - node.Badges.front().Height / 2);
    WriteText(out, node.Label, node.Center.X, node.Center.Y - badgeRows / 2, node.FontSize, color);
    for (const TMapBadge& badge : node.Badges) {
        const char* badgeColor = badge.Missing ? "red" : "#404040";
        out << "<g class=\"badge\">\n<title>" << Escaped(badge.ToolTip) << "</title>\n";
        out << "<rect x=\"" << badge.Center.X - badge.Width / 2 << "\" y=\""
            << badge.Center.Y - badge.Height / 2 << "\" width=\"" << badge.Width << "\" height=\""
            << badge.Height << "\" rx=\"3\" fill=\"white\" stroke=\"" << badgeColor << "\"/>\n";
        WriteText(out, badge.Text, badge.Center.X, badge.Center.Y, badge.FontSize, badgeColor);
        out << "</g>\n";
    }
    out << "</g>\n";
}

} // namespace

std::string RenderStoryMapSvg(const TStoryGraph& storyGraph, const TLayoutRun& run) {
    return RunLayoutProgram(run, "svg", StoryGraphToDot(storyGraph));
}

std::string StoryMapLayoutSvg(const TStoryGraph& graph, const TStoryMapLayout& layout) {
    std::ostringstream out;
    // A new stream takes the global locale, which may write a decimal comma or group thousands;
    // either would corrupt the coordinates.
    out.imbue(std::locale::classic());
    out.precision(6);
    // Leaves a margin of 8 on all sides: a layout 100 wide gets a view box from -8 to 108. Size
    // and view box agree, so one user unit is one point.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << layout.Width + 16
        << "pt\" height=\"" << layout.Height + 16 << "pt\" viewBox=\"-8 -8 " << layout.Width + 16
        << ' ' << layout.Height + 16 << "\">\n"
        << "<rect x=\"-8\" y=\"-8\" width=\"" << layout.Width + 16 << "\" height=\""
        << layout.Height + 16 << "\" fill=\"white\"/>\n";
    // SVG paints in document order, so the boxes written after the arrows cover any part of an
    // arrow that runs beneath them.
    for (const TMapEdge& edge : layout.Edges)
        WriteEdge(out, graph, edge);
    for (const TMapNode& node : layout.Nodes)
        WriteNode(out, node);
    out << "</svg>\n";
    return out.str();
}

} // namespace qor

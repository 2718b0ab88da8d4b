// Sections-only maps: the plan, the boxes with their badges, and the texts the
// two layouts read.
#include "FoldedStoryMap.h"

#include "StoryMapDot.h"
#include "StoryNeighbourhood.h"
#include "core/Windows1252Utf8.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace qor {

namespace {

// Lengths are in points. FoldedMapToDot divides by PointsPerInch, because DOT takes widths and
// heights in inches.
constexpr double SectionFontSize = 10;
constexpr double BadgeFontSize = 8;
constexpr double LineHeight = 1.25;     // of the font size
constexpr double CharacterWidth = 0.58; // of the font size, Helvetica on average
constexpr double BoxPadding = 8;        // each side of the label
constexpr double MinBoxWidth = 60;
constexpr double MaxBoxWidth = 220; // longer names are shrunk to fit
constexpr double BadgeHeight = 12;
constexpr double BadgeGap = 3;
constexpr double PointsPerInch = 72;

// A text without a line end, even an empty one, counts as one line.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string BadgeText(const TStoryGraph& graph, const TStoryLink& link) {
    switch (link.Kind) {
    case TLinkKind::Open:
        return "OPEN";
    case TLinkKind::Close:
        return "CLOSE";
    case TLinkKind::End:
        return "END";
    case TLinkKind::Terminator:
        return "\u2022"; // the terminator's dot
    default:
        (void)graph;
        // The target is in the story's Windows-1252 bytes, while badge texts are UTF-8. Links to
        // sections do not get this far, as SizeBoxes passes on only the other kinds.
        return Windows1252ToUtf8(link.Target) + "?";
    }
}

std::string BadgeToolTip(const TStoryLink& link) {
    // Where the link leads. It stands alone when the link has no label, and otherwise follows the
    // label on a line of its own.
    const std::string end = link.Kind == TLinkKind::Missing      ? MissingLabel(link.Target)
                            : link.Kind == TLinkKind::Terminator ? std::string(".")
                                                                 : TerminalLabel(link);
    std::string tip = LinkLabel(link);
    return tip.empty() ? end : tip + "\n\u2192 " + end;
}

// Badges in rows of at most `width`, their centres relative to the box's bottom
// middle; returns the height of the rows.
double PlaceBadges(std::vector<TMapBadge>& badges, double width) {
    // The rows point into badges, so the vector must not grow while they are in use.
    std::vector<std::vector<TMapBadge*>> rows(1);
    double used = 0;
    for (TMapBadge& badge : badges) {
        // A row breaks only when it already holds a badge, so one wider than the width still gets
        // a row to itself. At width 52, badges of 30, 20 and 25 give two rows: 30 + 3 + 20 is too
        // wide, 20 + 3 + 25 fits.
        if (!rows.back().empty() && used + BadgeGap + badge.Width > width) {
            rows.emplace_back();
            used = 0;
        }
        used += (rows.back().empty() ? 0 : BadgeGap) + badge.Width;
        rows.back().push_back(&badge);
    }
    if (badges.empty())
        return 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double rowWidth = 0;
        for (const TMapBadge* badge : rows[r])
            rowWidth += badge->Width;
        // No row is empty here, so the unsigned size() - 1 cannot wrap.
        rowWidth += BadgeGap * static_cast<double>(rows[r].size() - 1);
        double x = -rowWidth / 2;
        // Y grows downwards from the box's bottom edge at 0, so the rows lie at negative heights.
        // With two rows the first is centred at -22.5 and the second at -7.5.
        const double y = -(static_cast<double>(rows.size() - r) - 0.5) * (BadgeHeight + BadgeGap);
        for (TMapBadge* badge : rows[r]) {
            badge->Center = {x + badge->Width / 2, y};
            x += badge->Width + BadgeGap;
        }
    }
    return static_cast<double>(rows.size()) * (BadgeHeight + BadgeGap);
}

// Settles the width first, from the wider of label and badges, because the width decides how the
// badges wrap; their rows then add to the height.
TMapNode SectionBox(const TStoryGraph& graph, std::size_t s, bool unreachable,
                    const std::vector<std::size_t>& endLinks) {
    TMapNode node;
    const TStorySection& section = graph.Sections[s];
    node.Name = "s" + std::to_string(s);
    node.Label = SectionLabel(section);
    node.Line = section.Line;
    node.Dashed = unreachable;
    node.FontSize = SectionFontSize;
    double badgesWidth = 0;
    for (const std::size_t l : endLinks) {
        const TStoryLink& link = graph.Links[l];
        TMapBadge badge;
        badge.Link = l;
        badge.Text = BadgeText(graph, link);
        badge.ToolTip = BadgeToolTip(link);
        badge.FontSize = BadgeFontSize;
        // "END" is estimated at 3 * 8 * 0.58 = 13.92, so its badge is 19.92 wide.
        badge.Width = EstimatedTextWidth(badge.Text, BadgeFontSize) + 6;
        badge.Height = BadgeHeight;
        badge.Missing = link.Kind == TLinkKind::Missing;
        badge.Line = link.Line;
        badgesWidth += badge.Width + (node.Badges.empty() ? 0 : BadgeGap);
        node.Badges.push_back(std::move(badge));
    }
    const double labelWidth = EstimatedTextWidth(node.Label, SectionFontSize);
    // A label of 20 characters needs 116 + 16 = 132. One of 3 characters would need 33.4 and gets
    // 60; one of 60 characters would need 364 and gets 220.
    node.Width =
        std::clamp(std::max(labelWidth, badgesWidth) + 2 * BoxPadding, MinBoxWidth, MaxBoxWidth);
    const double textHeight =
        static_cast<double>(LineCount(node.Label)) * SectionFontSize * LineHeight;
    // Below the maximum width the box has room for all badges in one row. They wrap only in a box
    // held at 220, where a row may take 212.
    const double badgeRows = PlaceBadges(node.Badges, node.Width - BoxPadding);
    // PlaceBadges counts a gap for every row, one more than lies between rows, so one is taken
    // off. A one-line label with one row gives 12.5 + 15 + 16 - 3 = 40.5.
    node.Height = textHeight + badgeRows + 2 * BoxPadding - (badgeRows > 0 ? BadgeGap : 0);
    // Moves the centres from the bottom edge to the middle of the box as origin, leaving half the
    // padding below. At height 40.5 a single row goes from -7.5 to 8.75.
    for (TMapBadge& badge : node.Badges)
        badge.Center.Y += node.Height / 2 - BoxPadding / 2;
    return node;
}

// Keeps the links whose two ends are both shown, as indexes into graph.Links and in that order.
// Every entry of sections must be a valid section index, as it is used unchecked.
TMapPlan PlanOf(const TStoryGraph& graph, std::vector<std::size_t> sections) {
    TMapPlan plan;
    std::vector<bool> shown(graph.Sections.size(), false);
    for (const std::size_t s : sections)
        shown[s] = true;
    for (std::size_t l = 0; l < graph.Links.size(); ++l) {
        const TStoryLink& link = graph.Links[l];
        // The kind is tested first, so that To is used as an index only for links that lead to a
        // section.
        if (link.Kind == TLinkKind::Section && shown[link.From] && shown[link.To])
            plan.Links.push_back(l);
    }
    plan.Sections = std::move(sections);
    return plan;
}

// The classic locale keeps the decimal point a dot and leaves out digit grouping, whatever the
// global locale is; the layouts' input depends on that. Six significant digits remain: 132 / 72
// becomes 1.83333.
std::string Number(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(6);
    out << value;
    return out.str();
}

} // namespace

// Estimates the width from the longest line. UTF-8 continuation bytes are skipped, so a bullet of
// three bytes counts as one character. "ab\ncde" at size 10 gives 3 * 10 * 0.58 = 17.4.
double EstimatedTextWidth(const std::string& utf8, double fontSize) {
    std::size_t widest = 0;
    std::size_t characters = 0;
    for (const char c : utf8) {
        if (c == '\n') {
            characters = 0;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            widest = std::max(widest, ++characters);
    }
    return static_cast<double>(widest) * fontSize * CharacterWidth;
}

// Takes every section in index order and turns link labels off.
TMapPlan PlanWholeStory(const TStoryGraph& graph) {
    std::vector<std::size_t> all(graph.Sections.size());
    for (std::size_t s = 0; s < all.size(); ++s)
        all[s] = s;
    TMapPlan plan = PlanOf(graph, std::move(all));
    plan.Labels = false;
    return plan;
}

// Shows only the sections FindNeighbourhood returns. Its count More travels in the plan, and
// SizeBoxes makes a box of it.
TMapPlan PlanNeighbourhood(const TStoryGraph& graph, std::size_t section) {
    TNeighbourhood around = FindNeighbourhood(graph, section);
    TMapPlan plan = PlanOf(graph, std::move(around.Sections));
    plan.More = around.More;
    plan.Focus = section;
    return plan;
}

// Box i belongs to plan.Sections[i], and the "more" box, if there is one, comes last.
// FoldedMapToLayers relies on this order when it numbers the boxes.
std::vector<TMapNode> SizeBoxes(const TStoryGraph& graph, const TMapPlan& plan) {
    std::vector<bool> unreachable(graph.Sections.size(), false);
    for (const std::size_t s : graph.Unreachable)
        unreachable[s] = true;
    std::vector<bool> noWayOut(graph.Sections.size(), false);
    for (const std::size_t s : graph.NoWayOut)
        noWayOut[s] = true;
    // Collected in one pass over the links, so that each box need not search them all; badges keep
    // the order of the links.
    std::vector<std::vector<std::size_t>> endLinks(graph.Sections.size());
    for (std::size_t l = 0; l < graph.Links.size(); ++l)
        if (graph.Links[l].Kind != TLinkKind::Section)
            endLinks[graph.Links[l].From].push_back(l);
    std::vector<TMapNode> boxes;
    boxes.reserve(plan.Sections.size() + 1);
    for (const std::size_t s : plan.Sections) {
        boxes.push_back(SectionBox(graph, s, unreachable[s], endLinks[s]));
        boxes.back().NoWayOut = noWayOut[s];
    }
    // This box stands for no section and no link of the plan touches it, so it has no badges and
    // does not shift the other indexes.
    if (plan.More > 0) {
        TMapNode more;
        more.Name = "more";
        more.Label = "+" + std::to_string(plan.More) + " more";
        more.Dashed = true;
        more.Width = EstimatedTextWidth(more.Label, SectionFontSize) + 2 * BoxPadding;
        more.Height = SectionFontSize * LineHeight + 2 * BoxPadding;
        boxes.push_back(std::move(more));
    }
    return boxes;
}

std::string FoldedMapToDot(const TStoryGraph& graph, const TMapPlan& plan,
                           const std::vector<TMapNode>& boxes) {
    // fixedsize makes Graphviz keep the sizes worked out in SizeBoxes instead of fitting the boxes
    // to their labels.
    std::string dot = "digraph story {\n"
                      "  node [shape=box, fixedsize=true, fontname=\"Helvetica\", fontsize=10];\n"
                      "  edge [fontname=\"Helvetica\", fontsize=9];\n";
    for (const TMapNode& box : boxes) {
        std::string label = box.Label;
        // The badges' texts share one line under the section's label, parted by spaces.
        for (std::size_t b = 0; b < box.Badges.size(); ++b)
            label += (b == 0 ? "\n" : " ") + box.Badges[b].Text;
        dot += "  " + box.Name + " [label=\"" + DotLabelText(label) +
               "\", width=" + Number(box.Width / PointsPerInch) +
               ", height=" + Number(box.Height / PointsPerInch) +
               (box.Dashed ? ", style=dashed" : "") + "];\n";
    }
    for (const std::size_t l : plan.Links) {
        const TStoryLink& link = graph.Links[l];
        // These names must match the "s" and index that SectionBox gives, since DOT makes a new
        // node of any name it has not met.
        dot += "  s" + std::to_string(link.From) + " -> s" + std::to_string(link.To);
        if (plan.Labels)
            dot += " [label=\"" + DotLabelText(LinkLabel(link)) + "\"]";
        dot += ";\n";
    }
    dot += "}\n";
    return dot;
}

// Writes a line with the counts of boxes and links, then a width and height for each box, then two
// box indexes for each link.
std::string FoldedMapToLayers(const TStoryGraph& graph, const TMapPlan& plan,
                              const std::vector<TMapNode>& boxes) {
    // Links name sections by their index in the graph, but the text numbers the boxes. With
    // plan.Sections 4 and 7, a link from 4 to 7 is written "0 1". The 0 of sections not shown goes
    // unread, because PlanOf drops their links.
    std::vector<std::size_t> boxOf(graph.Sections.size(), 0);
    for (std::size_t b = 0; b < plan.Sections.size(); ++b)
        boxOf[plan.Sections[b]] = b;
    std::string text =
        "layers " + std::to_string(boxes.size()) + ' ' + std::to_string(plan.Links.size()) + '\n';
    for (const TMapNode& box : boxes)
        text += Number(box.Width) + ' ' + Number(box.Height) + '\n';
    for (const std::size_t l : plan.Links)
        text += std::to_string(boxOf[graph.Links[l].From]) + ' ' +
                std::to_string(boxOf[graph.Links[l].To]) + '\n';
    return text;
}

} // namespace qor

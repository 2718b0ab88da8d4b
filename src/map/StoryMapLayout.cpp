// The story map's geometry: dot's layout read back from the records of
// qor-map-layout, each node and arrow described from the story graph.
#include "StoryMapLayout.h"

#include "StoryMapDot.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace qor {

namespace {

TMapShape ShapeOfTerminal(TLinkKind kind) {
    switch (kind) {
    case TLinkKind::Open:
        return TMapShape::Note;
    case TLinkKind::Close:
        return TMapShape::Octagon;
    case TLinkKind::End:
        return TMapShape::DoubleOctagon;
    default:
        return TMapShape::Point;
    }
}

int FirstLineToMissing(const TStoryGraph& graph, const std::string& name) {
    for (const TStoryLink& link : graph.Links)
        if (link.Kind == TLinkKind::Missing && link.Target == name)
            return link.Line;
    return 0;
}

[[noreturn]] void Unreadable() {
    throw std::runtime_error("the map layout returned unreadable records");
}

// What the node named `name` stands for in the story graph.
void DescribeNode(const TStoryGraph& graph, const std::vector<bool>& unreachable,
                  const std::string& name, TMapNode& node) {
    std::size_t index = 0;
    try {
        index = std::stoul(name.substr(1));
    } catch (const std::logic_error&) {
        Unreadable();
    }
    switch (name[0]) {
    case 's': {
        const TStorySection& section = graph.Sections.at(index);
        node.Label = SectionLabel(section);
        node.Line = section.Line;
        node.Dashed = unreachable.at(index);
        break;
    }
    case 'm':
        node.Label = MissingLabel(graph.Missing.at(index));
        node.Line = FirstLineToMissing(graph, graph.Missing[index]);
        node.Missing = true;
        break;
    case 't': {
        const TStoryLink& link = graph.Links.at(index);
        node.Label = TerminalLabel(link);
        node.Shape = ShapeOfTerminal(link.Kind);
        node.Line = link.Line;
        node.FontSize = 8;
        break;
    }
    default:
        throw std::runtime_error("Graphviz returned an unknown node " + name);
    }
}

std::istream& operator>>(std::istream& in, TMapPoint& p) {
    return in >> p.X >> p.Y;
}

TMapEdge ReadEdge(std::istream& in, const TStoryGraph& graph, std::size_t l) {
    if (l >= graph.Links.size())
        throw std::runtime_error("Graphviz returned a different number of arrows");
    const TStoryLink& link = graph.Links[l];
    TMapEdge edge;
    edge.Link = l;
    edge.Line = link.Line;
    edge.Missing = link.Kind == TLinkKind::Missing;
    std::size_t points = 0;
    if (!(in >> points) || points > 1'000'000)
        Unreadable();
    edge.Curve.resize(points);
    for (TMapPoint& p : edge.Curve)
        in >> p;
    bool labelled = false;
    in >> edge.HasArrowHead >> edge.ArrowTip >> labelled >> edge.LabelCenter >> edge.LabelWidth >>
        edge.LabelHeight;
    if (!in)
        Unreadable();
    if (labelled)
        edge.Label = LinkLabel(link);
    return edge;
}

} // namespace

TStoryMapLayout ReadStoryMapLayout(const TStoryGraph& graph, const std::string& records) {
    std::vector<bool> unreachable(graph.Sections.size(), false);
    for (const std::size_t s : graph.Unreachable)
        unreachable.at(s) = true;

    std::istringstream in(records);
    in.imbue(std::locale::classic());
    TStoryMapLayout map;
    std::string kind;
    while (in >> kind) {
        if (kind == "graph") {
            in >> map.Width >> map.Height;
        } else if (kind == "node") {
            TMapNode node;
            in >> node.Name >> node.Center >> node.Width >> node.Height;
            if (!in || node.Name.empty())
                Unreadable();
            try {
                DescribeNode(graph, unreachable, node.Name, node);
            } catch (const std::out_of_range&) { // a node the graph does not have
                Unreadable();
            }
            map.Nodes.push_back(std::move(node));
        } else if (kind == "edge") {
            map.Edges.push_back(ReadEdge(in, graph, map.Edges.size()));
        } else {
            Unreadable();
        }
        if (!in)
            Unreadable();
    }
    if (map.Edges.size() != graph.Links.size())
        throw std::runtime_error("Graphviz returned a different number of arrows");
    return map;
}

TStoryMapLayout LayOutStoryMap(const TStoryGraph& graph, const TLayoutRun& run) {
    return ReadStoryMapLayout(graph, RunLayoutProgram(run, "layout", StoryGraphToDot(graph)));
}

} // namespace qor

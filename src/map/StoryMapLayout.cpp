// The story map's geometry, read from Graphviz's own structures after dot has laid
// it out.
#include "StoryMapLayout.h"

#include "GraphvizLayout.h"
#include "StoryMapDot.h"

#include <gvc.h>

#include <algorithm>
#include <stdexcept>

namespace qor {

namespace {

constexpr double PointsPerInch = 72;

// Graphviz's y axis grows upwards from the bounding box's lower left corner.
class TFlip {
public:
    explicit TFlip(const boxf& box) : box_(box) {}
    TMapPoint operator()(const pointf& p) const { return {p.x - box_.LL.x, box_.UR.y - p.y}; }

private:
    boxf box_;
};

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

// What the node named `name` stands for in the story graph.
void DescribeNode(const TStoryGraph& graph, const std::vector<bool>& unreachable,
                  const std::string& name, TMapNode& node) {
    const std::size_t index = std::stoul(name.substr(1));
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

void ReadCurve(Agedge_t* edge, const TFlip& flip, TMapEdge& mapEdge) {
    const splines* spline = ED_spl(edge);
    if (!spline)
        return; // Graphviz found no route
    for (int b = 0; b < spline->size; ++b) {
        const bezier& curve = spline->list[b];
        for (int i = 0; i < curve.size; ++i)
            mapEdge.Curve.push_back(flip(curve.list[i]));
        if (curve.eflag) {
            mapEdge.HasArrowHead = true;
            mapEdge.ArrowTip = flip(curve.ep);
        }
    }
}

} // namespace

TStoryMapLayout LayOutStoryMap(const TStoryGraph& graph) {
    const TGraphvizLayout layout(StoryGraphToDot(graph));
    Agraph_t* const g = layout.Graph();
    const boxf box = GD_bb(g);
    const TFlip flip(box);

    std::vector<bool> unreachable(graph.Sections.size(), false);
    for (const std::size_t s : graph.Unreachable)
        unreachable[s] = true;

    TStoryMapLayout map;
    map.Width = box.UR.x - box.LL.x;
    map.Height = box.UR.y - box.LL.y;
    std::vector<Agedge_t*> edges;
    for (Agnode_t* n = agfstnode(g); n; n = agnxtnode(g, n)) {
        TMapNode node;
        node.Name = agnameof(n);
        DescribeNode(graph, unreachable, node.Name, node);
        node.Center = flip(ND_coord(n));
        node.Width = ND_width(n) * PointsPerInch;
        node.Height = ND_height(n) * PointsPerInch;
        map.Nodes.push_back(std::move(node));
        for (Agedge_t* e = agfstout(g, n); e; e = agnxtout(g, e))
            edges.push_back(e);
    }

    // Edges are numbered in the order the DOT text makes them, which is the
    // order of the links.
    std::sort(edges.begin(), edges.end(),
              [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
    if (edges.size() != graph.Links.size())
        throw std::runtime_error("Graphviz returned a different number of arrows");
    for (std::size_t l = 0; l < edges.size(); ++l) {
        const TStoryLink& link = graph.Links[l];
        TMapEdge edge;
        edge.Link = l;
        edge.Line = link.Line;
        edge.Missing = link.Kind == TLinkKind::Missing;
        ReadCurve(edges[l], flip, edge);
        if (const textlabel_t* label = ED_label(edges[l])) {
            edge.Label = LinkLabel(link);
            edge.LabelCenter = flip(label->pos);
            edge.LabelWidth = label->dimen.x;
            edge.LabelHeight = label->dimen.y;
        }
        map.Edges.push_back(std::move(edge));
    }
    return map;
}

} // namespace qor

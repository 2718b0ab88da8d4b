// The story map's geometry: dot's layout read back from the records of
// qor-map-layout, each node and arrow described from the story graph.
#include "StoryMapLayout.h"

#include "FoldedStoryMap.h"
#include "StoryMapDot.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

namespace qor {

namespace {

// Mirrors the shapes that TerminalAttributes asks dot for, so the two must change together; the
// default covers the terminator's point.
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

// The first link in graph.Links order decides the line, even if a later one stands higher up in
// the story. Gives 0 when no link leads to the name.
int FirstLineToMissing(const TStoryGraph& graph, const std::string& name) {
    for (const TStoryLink& link : graph.Links)
        if (link.Kind == TLinkKind::Missing && link.Target == name)
            return link.Line;
    return 0;
}

// dot lays out a small neighbourhood as a fine flow chart in a few milliseconds,
// but takes seconds to minutes once a hub links to dozens of sections that link
// on among themselves; beyond these sizes the layered layout takes over.
constexpr std::size_t DotArrowLimit = 24;
// Both limits must hold for dot to be used: 24 arrows between 24 boxes still go to dot, a 25th of
// either sends the map to the layered layout.
constexpr std::size_t DotBoxLimit = 24;

[[noreturn]] void Unreadable() {
    throw std::runtime_error("the map layout returned unreadable records");
}

// What the node named `name` stands for in the story graph.
void DescribeNode(const TStoryGraph& graph, const std::vector<bool>& unreachable,
                  const std::string& name, TMapNode& node) {
    std::size_t index = 0;
    try {
        // The number after the first letter is the index: "s12" gives 12. A missing or oversized
        // number makes stoul throw a kind of std::logic_error. The name must not be empty, which
        // ReadStoryMapLayout checks before it calls.
        index = std::stoul(name.substr(1));
    } catch (const std::logic_error&) {
        Unreadable();
    }
    switch (name[0]) {
    case 's': {
        // The at() calls in these cases are the range check: an index the graph does not have
        // throws std::out_of_range, which ReadStoryMapLayout reports as unreadable records.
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
        // The same size StoryGraphToDot gives the end shapes, so the text fits the shape dot
        // measured for it.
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

// Reads the rest of an edge record, after the word "edge". The record does not say which link it
// belongs to, so the caller passes the index `l` into graph.Links.
TMapEdge ReadEdge(std::istream& in, const TStoryGraph& graph, std::size_t l) {
    if (l >= graph.Links.size())
        throw std::runtime_error("Graphviz returned a different number of arrows");
    const TStoryLink& link = graph.Links[l];
    TMapEdge edge;
    edge.Link = l;
    edge.Line = link.Line;
    edge.Missing = link.Kind == TLinkKind::Missing;
    std::size_t points = 0;
    // The bound keeps a garbled count from making the resize below ask for a huge amount of
    // memory.
    if (!(in >> points) || points > 1'000'000)
        Unreadable();
    edge.Curve.resize(points);
    for (TMapPoint& p : edge.Curve)
        in >> p;
    bool labelled = false;
    in >> edge.HasArrowHead >> edge.ArrowTip >> labelled >> edge.LabelCenter >> edge.LabelWidth >>
        edge.LabelHeight;
    // One check is enough for all the reads above, since a stream that has failed stays failed.
    // The label fields are read even when the flag is 0, because WriteEdge fills them with zeros.
    if (!in)
        Unreadable();
    if (labelled)
        edge.Label = LinkLabel(link);
    return edge;
}

// The boxes where the layout put them, their badges with them.
void PlaceBox(TMapNode& box, const TMapPoint& center) {
    // Badge centres are relative to the box until now, so this may run only once per box. A badge
    // at (10, -5) in a box placed at (100, 40) ends at (110, 35).
    box.Center = center;
    for (TMapBadge& badge : box.Badges) {
        badge.Center.X += center.X;
        badge.Center.Y += center.Y;
    }
}

TStoryMapLayout StartLayout(const TMapPlan& plan, double width, double height) {
    TStoryMapLayout map;
    map.Width = width;
    map.Height = height;
    map.Focus = plan.Focus;
    map.More = plan.More;
    return map;
}

// dot's records of FoldedMapToDot's text.
TStoryMapLayout ReadFoldedLayout(const TStoryGraph& graph, const TMapPlan& plan,
                                 std::vector<TMapNode> boxes, const std::string& records) {
    // Node records are matched to boxes by name, so dot may return them in any order.
    std::unordered_map<std::string, std::size_t> boxNamed;
    for (std::size_t b = 0; b < boxes.size(); ++b)
        boxNamed[boxes[b].Name] = b;
    std::vector<bool> placed(boxes.size(), false);
    std::istringstream in(records);
    in.imbue(std::locale::classic());
    TStoryMapLayout map = StartLayout(plan, 0, 0);
    std::string kind;
    while (in >> kind) {
        if (kind == "graph") {
            in >> map.Width >> map.Height;
        } else if (kind == "node") {
            std::string name;
            TMapPoint center;
            // Width and height are read only to get past them; the box keeps the size it came
            // with.
            double width = 0;
            double height = 0;
            in >> name >> center >> width >> height;
            const auto found = boxNamed.find(name);
            // Refuses a name that no box has and a second record for the same box, which would
            // shift its badges twice.
            if (!in || found == boxNamed.end() || placed[found->second])
                Unreadable();
            placed[found->second] = true;
            PlaceBox(boxes[found->second], center);
        } else if (kind == "edge") {
            if (map.Edges.size() >= plan.Links.size())
                throw std::runtime_error("Graphviz returned a different number of arrows");
            // The nth edge record belongs to the nth entry of plan.Links, which in turn holds the
            // index into graph.Links.
            map.Edges.push_back(ReadEdge(in, graph, plan.Links[map.Edges.size()]));
        } else {
            Unreadable();
        }
        if (!in)
            Unreadable();
    }
    // Too many arrows and unknown boxes were refused in the loop; this catches the opposite, an
    // arrow or a box that never came.
    if (map.Edges.size() != plan.Links.size() ||
        std::find(placed.begin(), placed.end(), false) != placed.end())
        throw std::runtime_error("Graphviz returned a different map");
    map.Nodes = std::move(boxes);
    return map;
}

// A straight piece as a cubic Bézier segment.
void AddStraight(std::vector<TMapPoint>& curve, const TMapPoint& to) {
    // A copy, not a reference: the push_back calls below may move the vector's storage. The curve
    // must already hold its starting point. Control points at one and two thirds keep the segment
    // straight: from 0 to 30 they lie at 10 and 20.
    const TMapPoint from = curve.back();
    curve.push_back({from.X + (to.X - from.X) / 3, from.Y + (to.Y - from.Y) / 3});
    curve.push_back({from.X + (to.X - from.X) * 2 / 3, from.Y + (to.Y - from.Y) * 2 / 3});
    curve.push_back(to);
}

// A polyline as an arrow: straight pieces, the last one shortened for its head.
TMapEdge PolylineEdge(const TStoryGraph& graph, std::size_t l, std::vector<TMapPoint> route) {
    constexpr double HeadLength = 8;
    const TStoryLink& link = graph.Links[l];
    TMapEdge edge;
    edge.Link = l;
    edge.Line = link.Line;
    // A route without two points has no direction, so the edge keeps its link and line but gets no
    // curve and no head.
    if (route.size() < 2)
        return edge;
    const TMapPoint tip = route.back();
    const TMapPoint before = route[route.size() - 2];
    const double length = std::hypot(tip.X - before.X, tip.Y - before.Y);
    // The share of the last piece given to the head, at most 60 percent so that a short piece does
    // not vanish. A piece of 100 gives 8 / 100 = 0.08 and a piece of 10 gives 6 / 10 = 0.6. Zero
    // length would divide by zero, hence the test.
    const double head = length > 0 ? std::min(HeadLength, length * 0.6) / length : 0;
    route.back() = {tip.X - (tip.X - before.X) * head, tip.Y - (tip.Y - before.Y) * head};
    // The curve holds one starting point and three more per piece, the layout LabelAtMiddle counts
    // on.
    edge.Curve.push_back(route.front());
    for (std::size_t i = 1; i < route.size(); ++i)
        AddStraight(edge.Curve, route[i]);
    edge.HasArrowHead = true;
    edge.ArrowTip = tip;
    return edge;
}

// A label on the middle piece of a polyline arrow.
void LabelAtMiddle(TMapEdge& edge, std::string label) {
    if (label.empty() || edge.Curve.size() < 4)
        return;
    const std::size_t pieces = (edge.Curve.size() - 1) / 3;
    // Piece k runs from point 3k to point 3k + 3. With three pieces, 10 points, the middle one is
    // piece 1, from point 3 to point 6; with two pieces it is the second.
    const std::size_t piece = pieces / 2;
    const TMapPoint& from = edge.Curve[piece * 3];
    const TMapPoint& to = edge.Curve[piece * 3 + 3];
    edge.LabelWidth = EstimatedTextWidth(label, edge.FontSize);
    edge.LabelHeight = edge.FontSize * 1.25;
    // Puts the label's left edge 2 units right of the piece's midpoint: with the midpoint at x =
    // 50 and a width of 40, the centre is at 72 and the edge at 52.
    edge.LabelCenter = {(from.X + to.X) / 2 + edge.LabelWidth / 2 + 2, (from.Y + to.Y) / 2};
    edge.Label = std::move(label);
}

// qor-map-layout's layered records (LayeredLayout.h).
TStoryMapLayout ReadLayeredLayout(const TStoryGraph& graph, const TMapPlan& plan,
                                  std::vector<TMapNode> boxes, const std::string& records) {
    std::istringstream in(records);
    // The classic locale reads a point as the decimal sign whatever the program's global locale
    // is.
    in.imbue(std::locale::classic());
    std::string kind;
    double width = 0;
    double height = 0;
    if (!(in >> kind >> width >> height) || kind != "graph")
        Unreadable();
    TStoryMapLayout map = StartLayout(plan, width, height);
    // These records carry no names: the nth node belongs to the nth box, and the edges follow in
    // the order of plan.Links. The boxes must therefore be in the same order as when
    // FoldedMapToLayers wrote them out.
    for (TMapNode& box : boxes) {
        TMapPoint center;
        if (!(in >> kind >> center) || kind != "node")
            Unreadable();
        PlaceBox(box, center);
    }
    map.Edges.reserve(plan.Links.size());
    for (const std::size_t l : plan.Links) {
        std::size_t points = 0;
        if (!(in >> kind >> points) || kind != "edge" || points > 1'000'000)
            Unreadable();
        std::vector<TMapPoint> route(points);
        for (TMapPoint& p : route)
            in >> p;
        if (!in)
            Unreadable();
        map.Edges.push_back(PolylineEdge(graph, l, std::move(route)));
    }
    map.Nodes = std::move(boxes);
    return map;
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
    // Ends at the end of the input, or goes on to the check in the loop when a record breaks off
    // halfway.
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
    // ReadEdge has already refused surplus arrows, so this finds missing ones.
    if (map.Edges.size() != graph.Links.size())
        throw std::runtime_error("Graphviz returned a different number of arrows");
    return map;
}

TStoryMapLayout LayOutStoryMap(const TStoryGraph& graph, const TLayoutRun& run) {
    return ReadStoryMapLayout(graph, RunLayoutProgram(run, "layout", StoryGraphToDot(graph)));
}

TStoryMapLayout LayOutNeighbourhood(const TStoryGraph& graph, std::size_t section,
                                    const TLayoutRun& run) {
    const TMapPlan plan = PlanNeighbourhood(graph, section);
    // The boxes are sized before the layout runs, since the text sent to the child is made from
    // them; afterwards they are moved into the reader, which places them.
    std::vector<TMapNode> boxes = SizeBoxes(graph, plan);
    if (plan.Links.size() <= DotArrowLimit && boxes.size() <= DotBoxLimit) {
        const std::string records =
            RunLayoutProgram(run, "layout", FoldedMapToDot(graph, plan, boxes));
        return ReadFoldedLayout(graph, plan, std::move(boxes), records);
    }
    const std::string records =
        RunLayoutProgram(run, "layered", FoldedMapToLayers(graph, plan, boxes));
    TStoryMapLayout map = ReadLayeredLayout(graph, plan, std::move(boxes), records);
    // Layered records hold routes only, so the labels are added here; dot's own records bring
    // their label positions along.
    for (TMapEdge& edge : map.Edges)
        LabelAtMiddle(edge, LinkLabel(graph.Links[edge.Link]));
    return map;
}

TStoryMapLayout LayOutWholeStory(const TStoryGraph& graph, const TLayoutRun& run) {
    const TMapPlan plan = PlanWholeStory(graph);
    std::vector<TMapNode> boxes = SizeBoxes(graph, plan);
    // With nothing to draw, no child process is started and the map has no size.
    if (boxes.empty())
        return StartLayout(plan, 0, 0);
    const std::string records =
        RunLayoutProgram(run, "layered", FoldedMapToLayers(graph, plan, boxes));
    return ReadLayeredLayout(graph, plan, std::move(boxes), records);
}

} // namespace qor

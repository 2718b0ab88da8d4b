// The layered layout: igraph places the boxes and the dummy points of arrows that
// cross layers; the arrows are the polylines through those points.
#include "LayeredLayout.h"

#include <igraph.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qor {

namespace {

constexpr double ColumnGap = 30; // between boxes of one layer
constexpr double PassGap = 6;    // beside an arrow passing through a layer
constexpr double PairOffset = 5; // of each of two arrows between the same boxes
constexpr double LayerGap = 50;  // between layers, for the arrows
constexpr double Margin = 8;
constexpr double LoopReach = 16; // how far a box's arrow to itself leaves its side
// Rounds of crossing reduction: more barely helps a story and costs time.
constexpr igraph_integer_t CrossingRounds = 8;
constexpr double PartGap = 40;    // between unconnected parts of the map
constexpr double RowAspect = 1.5; // rows of parts this many times as wide as the whole is tall

struct TPoint {
    double X = 0;
    double Y = 0;
};

struct TBox {
    double Width = 0;
    double Height = 0;
    TPoint Center;
};

void Check(igraph_error_t status) {
    if (status != IGRAPH_SUCCESS)
        throw std::runtime_error(std::string("igraph could not lay out the story map: ") +
                                 igraph_strerror(status));
}

// Where the line from the box's centre towards `to` leaves the box.
TPoint Border(const TBox& box, const TPoint& to) {
    const double dx = to.X - box.Center.X;
    const double dy = to.Y - box.Center.Y;
    double t = 1;
    if (dx != 0)
        t = std::min(t, box.Width / 2 / std::abs(dx));
    if (dy != 0)
        t = std::min(t, box.Height / 2 / std::abs(dy));
    return {box.Center.X + dx * t, box.Center.Y + dy * t};
}

// An arrow from a box to itself, out of its right side and back.
std::vector<TPoint> Loop(const TBox& box) {
    const double x = box.Center.X + box.Width / 2;
    const double top = box.Center.Y - box.Height / 4;
    const double bottom = box.Center.Y + box.Height / 4;
    return {{x, top}, {x + LoopReach, top}, {x + LoopReach, bottom}, {x, bottom}};
}

// igraph's objects, destroyed on every way out.
struct TIgraphState {
    igraph_t Graph;
    igraph_t Extended;
    igraph_matrix_t Coordinates;
    igraph_vector_int_t ExtendedToOriginal;
    bool HasGraph = false;
    bool HasExtended = false;
    bool HasCoordinates = false;
    bool HasMap = false;
    ~TIgraphState() {
        if (HasMap)
            igraph_vector_int_destroy(&ExtendedToOriginal);
        if (HasCoordinates)
            igraph_matrix_destroy(&Coordinates);
        if (HasExtended)
            igraph_destroy(&Extended);
        if (HasGraph)
            igraph_destroy(&Graph);
    }
};

// One connected part of the map laid out on its own: its boxes' places (and after
// them the dummy points of its long arrows), and each of its routes as the pieces
// between those points, all numbered within the part.
struct TPart {
    std::vector<std::size_t> Boxes;                          // global box numbers
    std::vector<std::pair<std::size_t, std::size_t>> Routes; // local box numbers
    std::vector<TPoint> Places;
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> Pieces;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Layers by the fewest options from a start: a box nothing leads to, else the
// part's first box, and again from the first box not reached yet. Arrows then
// point at most one layer down; those back up span few layers, so there are few
// dummy points even in a tangled story, where the longest path would make
// thousands of layers.
std::vector<igraph_integer_t> LayersOf(const TPart& part) {
    const std::size_t count = part.Boxes.size();
    std::vector<std::vector<std::size_t>> next(count);
    std::vector<bool> led(count, false);
    for (const auto& [from, to] : part.Routes) {
        next[from].push_back(to);
        led[to] = true;
    }
    std::vector<igraph_integer_t> layer(count, -1);
    std::vector<std::size_t> queue;
    const auto walk = [&] {
        for (std::size_t i = 0; i < queue.size(); ++i)
            for (const std::size_t to : next[queue[i]])
                if (layer[to] < 0) {
                    layer[to] = layer[queue[i]] + 1;
                    queue.push_back(to);
                }
    };
    for (std::size_t b = 0; b < count; ++b)
        if (!led[b]) {
            layer[b] = 0;
            queue.push_back(b);
        }
    walk();
    for (std::size_t b = 0; b < count; ++b)
        if (layer[b] < 0) {
            layer[b] = 0;
            queue = {b};
            walk();
        }
    return layer;
}

// igraph keeps every point of a layer a column apart, as wide for an arrow's
// dummy point as for a box; asked for narrow columns, it lets boxes overlap. Each
// layer is pushed apart from the left instead, in igraph's order, so that boxes
// keep their gap and arrows passing through need only a little room.
void SpreadLayers(TPart& part, const std::vector<TBox>& boxes) {
    std::map<long long, std::vector<std::size_t>> layers; // by y
    for (std::size_t v = 0; v < part.Places.size(); ++v)
        layers[std::llround(part.Places[v].Y)].push_back(v);
    const auto widthOf = [&](std::size_t v) {
        return v < part.Boxes.size() ? boxes[part.Boxes[v]].Width : 0.0;
    };
    for (auto& [y, points] : layers) {
        std::stable_sort(points.begin(), points.end(), [&](std::size_t a, std::size_t b) {
            return part.Places[a].X < part.Places[b].X;
        });
        for (std::size_t i = 1; i < points.size(); ++i) {
            const std::size_t a = points[i - 1];
            const std::size_t b = points[i];
            const bool bothBoxes = a < part.Boxes.size() && b < part.Boxes.size();
            const double least = part.Places[a].X + (widthOf(a) + widthOf(b)) / 2 +
                                 (bothBoxes ? ColumnGap : PassGap);
            part.Places[b].X = std::max(part.Places[b].X, least);
        }
    }
}

void LayOutPart(TPart& part, const std::vector<TBox>& boxes, double layerHeight) {
    part.Pieces.resize(part.Routes.size());
    if (part.Routes.empty()) { // a lone box
        part.Places.assign(part.Boxes.size(), TPoint{});
    } else {
        std::vector<igraph_integer_t> ends;
        for (const auto& [from, to] : part.Routes) {
            ends.push_back(static_cast<igraph_integer_t>(from));
            ends.push_back(static_cast<igraph_integer_t>(to));
        }
        TIgraphState state;
        igraph_vector_int_t endVector;
        igraph_vector_int_view(&endVector, ends.data(), static_cast<igraph_integer_t>(ends.size()));
        Check(igraph_create(&state.Graph, &endVector,
                            static_cast<igraph_integer_t>(part.Boxes.size()), IGRAPH_DIRECTED));
        state.HasGraph = true;
        Check(igraph_matrix_init(&state.Coordinates, 0, 0));
        state.HasCoordinates = true;
        Check(igraph_vector_int_init(&state.ExtendedToOriginal, 0));
        state.HasMap = true;
        std::vector<igraph_integer_t> layers = LayersOf(part);
        igraph_vector_int_t layerVector;
        igraph_vector_int_view(&layerVector, layers.data(),
                               static_cast<igraph_integer_t>(layers.size()));
        Check(igraph_layout_sugiyama(&state.Graph, &state.Coordinates, &state.Extended,
                                     &state.ExtendedToOriginal, &layerVector, PassGap, layerHeight,
                                     CrossingRounds, nullptr));
        state.HasExtended = true;
        const igraph_integer_t points = igraph_matrix_nrow(&state.Coordinates);
        if (points < static_cast<igraph_integer_t>(part.Boxes.size()))
            throw std::runtime_error("igraph placed fewer boxes than it was given");
        for (igraph_integer_t v = 0; v < points; ++v)
            part.Places.push_back(
                {MATRIX(state.Coordinates, v, 0), MATRIX(state.Coordinates, v, 1)});
        const igraph_integer_t pieces = igraph_ecount(&state.Extended);
        for (igraph_integer_t e = 0; e < pieces; ++e) {
            const igraph_integer_t route = VECTOR(state.ExtendedToOriginal)[e];
            if (route >= 0 && static_cast<std::size_t>(route) < part.Pieces.size())
                part.Pieces[static_cast<std::size_t>(route)].emplace_back(
                    static_cast<std::size_t>(IGRAPH_FROM(&state.Extended, e)),
                    static_cast<std::size_t>(IGRAPH_TO(&state.Extended, e)));
        }
        SpreadLayers(part, boxes);
    }
    part.Left = part.Top = std::numeric_limits<double>::max();
    part.Right = part.Bottom = std::numeric_limits<double>::lowest();
    for (std::size_t v = 0; v < part.Places.size(); ++v) {
        const TPoint& p = part.Places[v];
        const bool box = v < part.Boxes.size();
        const double halfWidth = box ? boxes[part.Boxes[v]].Width / 2 + LoopReach : 0;
        const double halfHeight = box ? boxes[part.Boxes[v]].Height / 2 : 0;
        part.Left = std::min(part.Left, p.X - halfWidth);
        part.Right = std::max(part.Right, p.X + halfWidth);
        part.Top = std::min(part.Top, p.Y - halfHeight);
        part.Bottom = std::max(part.Bottom, p.Y + halfHeight);
    }
}

// The parts in rows, largest first, each row about as wide as the whole is tall,
// so that many small parts make no endless strip. Moves every part's places.
std::pair<double, double> PackParts(std::vector<TPart>& parts) {
    double area = 0;
    double widest = 0;
    for (const TPart& part : parts) {
        area += (part.Right - part.Left + PartGap) * (part.Bottom - part.Top + PartGap);
        widest = std::max(widest, part.Right - part.Left);
    }
    const double rowWidth = std::max(widest, std::sqrt(area) * RowAspect);
    double x = 0;
    double y = 0;
    double rowHeight = 0;
    double width = 0;
    for (TPart& part : parts) {
        const double w = part.Right - part.Left;
        if (x > 0 && x + w > rowWidth) {
            x = 0;
            y += rowHeight + PartGap;
            rowHeight = 0;
        }
        const double dx = Margin + x - part.Left;
        const double dy = Margin + y - part.Top;
        for (TPoint& p : part.Places) {
            p.X += dx;
            p.Y += dy;
        }
        x += w + PartGap;
        width = std::max(width, x - PartGap);
        rowHeight = std::max(rowHeight, part.Bottom - part.Top);
    }
    return {width + 2 * Margin, y + rowHeight + 2 * Margin};
}

} // namespace

void WriteLayeredLayout(std::istream& in, std::ostream& out) {
    in.imbue(std::locale::classic());
    out.imbue(std::locale::classic());
    out.precision(std::numeric_limits<double>::max_digits10);
    std::string word;
    std::size_t boxCount = 0;
    std::size_t arrowCount = 0;
    if (!(in >> word >> boxCount >> arrowCount) || word != "layers" || boxCount > 10'000'000 ||
        arrowCount > 100'000'000)
        throw std::runtime_error("unreadable layers input");
    std::vector<TBox> boxes(boxCount);
    double tallest = 0;
    for (TBox& box : boxes) {
        if (!(in >> box.Width >> box.Height) || box.Width < 0 || box.Height < 0)
            throw std::runtime_error("unreadable layers input");
        tallest = std::max(tallest, box.Height);
    }
    std::vector<std::pair<std::size_t, std::size_t>> arrows(arrowCount);
    // Arrows between two boxes share one route, each pair given to igraph once.
    std::map<std::pair<std::size_t, std::size_t>, igraph_integer_t> routeOf;
    std::vector<igraph_integer_t> ends;
    for (auto& [from, to] : arrows) {
        if (!(in >> from >> to) || from >= boxCount || to >= boxCount)
            throw std::runtime_error("unreadable layers input");
        if (from != to &&
            routeOf
                .emplace(std::make_pair(from, to), static_cast<igraph_integer_t>(ends.size() / 2))
                .second) {
            ends.push_back(static_cast<igraph_integer_t>(from));
            ends.push_back(static_cast<igraph_integer_t>(to));
        }
    }

    igraph_set_error_handler(igraph_error_handler_ignore);
    igraph_set_warning_handler(igraph_warning_handler_ignore);

    // The connected parts, each with its boxes and routes.
    std::vector<std::size_t> partOf(boxCount, 0);
    {
        TIgraphState whole;
        igraph_vector_int_t endVector;
        igraph_vector_int_view(&endVector, ends.data(), static_cast<igraph_integer_t>(ends.size()));
        Check(igraph_create(&whole.Graph, &endVector, static_cast<igraph_integer_t>(boxCount),
                            IGRAPH_DIRECTED));
        whole.HasGraph = true;
        igraph_vector_int_t membership;
        Check(igraph_vector_int_init(&membership, 0));
        igraph_integer_t count = 0;
        const igraph_error_t status =
            igraph_connected_components(&whole.Graph, &membership, nullptr, &count, IGRAPH_WEAK);
        for (std::size_t b = 0; b < boxCount && status == IGRAPH_SUCCESS; ++b)
            partOf[b] =
                static_cast<std::size_t>(VECTOR(membership)[static_cast<igraph_integer_t>(b)]);
        igraph_vector_int_destroy(&membership);
        Check(status);
    }
    std::size_t partCount = 0;
    for (const std::size_t p : partOf)
        partCount = std::max(partCount, p + 1);
    std::vector<TPart> parts(partCount);
    std::vector<std::size_t> localOf(boxCount, 0);
    for (std::size_t b = 0; b < boxCount; ++b) {
        localOf[b] = parts[partOf[b]].Boxes.size();
        parts[partOf[b]].Boxes.push_back(b);
    }
    // Where each route (numbered as in `ends`) went: its part and its number there.
    std::vector<std::pair<std::size_t, std::size_t>> routeIn(ends.size() / 2);
    for (std::size_t r = 0; r < routeIn.size(); ++r) {
        const auto from = static_cast<std::size_t>(ends[2 * r]);
        const auto to = static_cast<std::size_t>(ends[2 * r + 1]);
        TPart& part = parts[partOf[from]];
        routeIn[r] = {partOf[from], part.Routes.size()};
        part.Routes.emplace_back(localOf[from], localOf[to]);
    }
    for (TPart& part : parts)
        LayOutPart(part, boxes, tallest + LayerGap);
    std::stable_sort(parts.begin(), parts.end(), [](const TPart& a, const TPart& b) {
        return a.Boxes.size() > b.Boxes.size();
    });
    std::vector<std::size_t> sortedIndex(partCount);
    for (std::size_t i = 0; i < parts.size(); ++i)
        sortedIndex[partOf[parts[i].Boxes.front()]] = i;
    const auto [width, height] = PackParts(parts);
    for (const TPart& part : parts)
        for (std::size_t v = 0; v < part.Boxes.size(); ++v)
            boxes[part.Boxes[v]].Center = part.Places[v];

    out << "graph " << width << ' ' << height << '\n';
    for (const TBox& box : boxes)
        out << "node " << box.Center.X << ' ' << box.Center.Y << '\n';
    for (const auto& [from, to] : arrows) {
        std::vector<TPoint> route;
        if (from == to) {
            route = Loop(boxes[from]);
        } else {
            // From box to box through the dummy points, whichever way igraph turned
            // the pieces of an arrow it reversed to break a loop.
            const auto [partNumber, local] =
                routeIn[static_cast<std::size_t>(routeOf.at({from, to}))];
            const TPart& part = parts[sortedIndex[partNumber]];
            auto remaining = part.Pieces[local];
            std::size_t at = localOf[from];
            const std::size_t end = localOf[to];
            route.push_back(part.Places[at]);
            while (at != end && !remaining.empty()) {
                const auto next = std::find_if(remaining.begin(), remaining.end(), [at](auto& p) {
                    return p.first == at || p.second == at;
                });
                if (next == remaining.end())
                    break;
                at = next->first == at ? next->second : next->first;
                remaining.erase(next);
                route.push_back(part.Places[at]);
            }
            if (at != end)
                route = {boxes[from].Center, boxes[to].Center};
            route.front() = Border(boxes[from], route[1]);
            route.back() = Border(boxes[to], route[route.size() - 2]);
            // Arrows both ways between two boxes run side by side, not on one line.
            if (routeOf.count({to, from}) != 0)
                for (TPoint& p : route)
                    p.X += from < to ? -PairOffset : PairOffset;
        }
        out << "edge " << route.size();
        for (const TPoint& p : route)
            out << ' ' << p.X << ' ' << p.Y;
        out << '\n';
    }
}

} // namespace qor

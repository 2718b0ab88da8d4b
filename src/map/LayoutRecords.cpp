// The story map's geometry, read from Graphviz's own structures after dot has laid
// it out, and written as LayoutRecords.h describes.
#include "LayoutRecords.h"

#include "GraphvizLayout.h"

#include <gvc.h>

#include <algorithm>
#include <limits>
#include <locale>
#include <vector>

namespace qor {

namespace {

constexpr double PointsPerInch = 72;

// Graphviz's y axis grows upwards from the bounding box's lower left corner.
class TFlip {
public:
    explicit TFlip(const boxf& box) : box_(box) {}
    pointf operator()(const pointf& p) const { return {p.x - box_.LL.x, box_.UR.y - p.y}; }

private:
    boxf box_;
};

std::ostream& operator<<(std::ostream& out, const pointf& p) {
    return out << ' ' << p.x << ' ' << p.y;
}

void WriteEdge(Agedge_t* edge, const TFlip& flip, std::ostream& out) {
    std::vector<pointf> curve;
    bool arrow = false;
    pointf tip{0, 0};
    if (const splines* spline = ED_spl(edge)) { // none when Graphviz found no route
        for (int b = 0; b < spline->size; ++b) {
            const bezier& piece = spline->list[b];
            for (int i = 0; i < piece.size; ++i)
                curve.push_back(flip(piece.list[i]));
            if (piece.eflag) {
                arrow = true;
                tip = flip(piece.ep);
            }
        }
    }
    out << "edge " << curve.size();
    for (const pointf& p : curve)
        out << p;
    out << ' ' << arrow << tip;
    if (const textlabel_t* label = ED_label(edge))
        out << " 1" << flip(label->pos) << label->dimen;
    else
        out << " 0 0 0 0 0";
    out << '\n';
}

} // namespace

void WriteLayoutRecords(const TGraphvizLayout& layout, std::ostream& out) {
    out.imbue(std::locale::classic());
    out.precision(std::numeric_limits<double>::max_digits10);
    Agraph_t* const g = layout.Graph();
    const boxf box = GD_bb(g);
    const TFlip flip(box);
    out << "graph " << box.UR.x - box.LL.x << ' ' << box.UR.y - box.LL.y << '\n';

    std::vector<Agedge_t*> edges;
    for (Agnode_t* n = agfstnode(g); n; n = agnxtnode(g, n)) {
        out << "node " << agnameof(n) << flip(ND_coord(n)) << ' ' << ND_width(n) * PointsPerInch
            << ' ' << ND_height(n) * PointsPerInch << '\n';
        for (Agedge_t* e = agfstout(g, n); e; e = agnxtout(g, e))
            edges.push_back(e);
    }
    // Edges are numbered in the order the DOT text makes them.
    std::sort(edges.begin(), edges.end(),
              [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
    for (Agedge_t* e : edges)
        WriteEdge(e, flip, out);
}

} // namespace qor

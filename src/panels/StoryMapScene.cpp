// Graphics items for the story map's boxes, arrows and labels.
#include "panels/StoryMapScene.h"

#include "widgets/PlainToolTip.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// The item data key under which a drawn item keeps its story line; StoryLineOf reads it back.
constexpr int LineRole = 0;
const QColor MissingColor(Qt::red);
const QColor SectionFill(255, 255, 240);
const QColor NoWayOutColor = QColor::fromString(NoWayOutFill);
const QColor BadgeColor(64, 64, 64);

// An arrow's curve, hit by clicks near its stroke rather than inside its bend.
class TArrowItem : public QGraphicsPathItem {
public:
    using QGraphicsPathItem::QGraphicsPathItem;
    // Used for hit testing and not for painting: a click up to 4 scene units to either side of the
    // curve counts.
    QPainterPath shape() const override {
        QPainterPathStroker stroker;
        stroker.setWidth(8);
        return stroker.createStroke(path());
    }
};

QPointF ToQt(const TMapPoint& p) {
    return {p.X, p.Y};
}

QRectF BoxOf(const TMapNode& node) {
    return {node.Center.X - node.Width / 2, node.Center.Y - node.Height / 2, node.Width,
            node.Height};
}

// Cuts a fifth of the width and three tenths of the height off each corner: a box of 100 by 40
// loses 20 across and 12 down.
QPolygonF Octagon(const QRectF& box) {
    const double dx = box.width() * 0.2;
    const double dy = box.height() * 0.3;
    return QPolygonF({{box.left() + dx, box.top()},
                      {box.right() - dx, box.top()},
                      {box.right(), box.top() + dy},
                      {box.right(), box.bottom() - dy},
                      {box.right() - dx, box.bottom()},
                      {box.left() + dx, box.bottom()},
                      {box.left(), box.bottom() - dy},
                      {box.left(), box.top() + dy}});
}

QPainterPath OutlineOf(const TMapNode& node) {
    const QRectF box = BoxOf(node);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the inner outlines are no holes
    switch (node.Shape) {
    case TMapShape::Box:
        path.addRect(box);
        break;
    case TMapShape::Note: {
        // The fold is a third of the height but at most 8: a note 18 high gets 6, one 30 high gets
        // 8.
        const double fold = std::min(8.0, box.height() / 3);
        path.moveTo(box.topLeft());
        path.lineTo(box.right() - fold, box.top());
        path.lineTo(box.right(), box.top() + fold);
        path.lineTo(box.bottomRight());
        path.lineTo(box.bottomLeft());
        path.closeSubpath();
        path.moveTo(box.right() - fold, box.top());
        path.lineTo(box.right() - fold, box.top() + fold);
        path.lineTo(box.right(), box.top() + fold);
        break;
    }
    case TMapShape::Octagon:
        path.addPolygon(Octagon(box));
        // addPolygon leaves the outline open, so without this the side from the last corner back
        // to the first would not be stroked.
        path.closeSubpath();
        break;
    case TMapShape::DoubleOctagon:
        path.addPolygon(Octagon(box));
        path.closeSubpath();
        path.addPolygon(Octagon(box.adjusted(4, 4, -4, -4)));
        path.closeSubpath();
        break;
    case TMapShape::Point:
        path.addEllipse(box);
        break;
    }
    return path;
}

// Centred text of one or more lines, shrunk to `width` when the font here is
// wider than Graphviz's estimate.
QGraphicsSimpleTextItem* AddLabel(QGraphicsItem* parent, QGraphicsScene* scene,
                                  const std::string& utf8, const QPointF& centre, double fontSize,
                                  double width, const QColor& color) {
    QFont font(QStringLiteral("Helvetica"));
    // Pixel sizes are whole numbers, so 9.6 becomes 10. That rounding is one more reason the text
    // can come out wider than planned.
    font.setPixelSize(static_cast<int>(std::lround(fontSize)));
    auto* text = new QGraphicsSimpleTextItem(QString::fromStdString(utf8), parent);
    if (!parent)
        scene->addItem(text);
    text->setFont(font);
    text->setBrush(color);
    // Measured after the font is set, since the scale depends on it. Bounds of 120 by 20 with a
    // width of 90 give a scale of 0.75, and the text is placed 45 left of and 7.5 above the
    // centre. A width of zero or less leaves the size alone.
    const QRectF bounds = text->boundingRect();
    const double scale = bounds.width() > width && width > 0 ? width / bounds.width() : 1.0;
    text->setScale(scale);
    text->setPos(centre - QPointF(bounds.width() * scale / 2, bounds.height() * scale / 2));
    return text;
}

// A small rounded mark inside its section's box, going to its option's line.
void DrawBadge(QGraphicsScene& scene, QGraphicsItem* box, const TMapBadge& badge) {
    const QColor color = badge.Missing ? MissingColor : BadgeColor;
    QPen pen(color);
    // A cosmetic pen keeps its thickness on screen at any zoom.
    pen.setCosmetic(true);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(badge.Center.X - badge.Width / 2,
                                  badge.Center.Y - badge.Height / 2, badge.Width, badge.Height),
                           3, 3);
    // As a child of the box the badge is drawn over it. It carries its own line, so a click on it,
    // or on its label, is found here before the search climbs to the box.
    auto* item = new QGraphicsPathItem(outline, box);
    item->setPen(pen);
    item->setBrush(Qt::white);
    item->setData(LineRole, badge.Line);
    item->setToolTip(PlainToolTip(QString::fromStdString(badge.ToolTip)));
    AddLabel(item, &scene, badge.Text, ToQt(badge.Center), badge.FontSize, badge.Width - 2, color);
}

void DrawNode(QGraphicsScene& scene, const TMapNode& node) {
    QPen pen(node.Missing ? MissingColor : QColor(Qt::black));
    pen.setCosmetic(true);
    if (node.Dashed)
        pen.setStyle(Qt::DashLine);
    // The first case that fits wins: a point is black whatever its flags, and the no-way-out
    // colour goes before the white of a missing node.
    const QBrush fill = node.Shape == TMapShape::Point                  ? QBrush(Qt::black)
                        : node.NoWayOut                                 ? QBrush(NoWayOutColor)
                        : node.Shape == TMapShape::Box && !node.Missing ? QBrush(SectionFill)
                                                                        : QBrush(Qt::white);
    auto* outline = scene.addPath(OutlineOf(node), pen, fill);
    // Boxes lie over the arrows, which stay at 0, and under the arrow labels at 2.
    outline->setZValue(1);
    outline->setData(LineRole, node.Line);
    // Shows the label at normal size even where the drawn one had to be shrunk.
    outline->setToolTip(PlainToolTip(QString::fromStdString(node.Label)));
    // The label stands above the badges.
    double badgeTop = node.Center.Y + node.Height / 2;
    for (const TMapBadge& badge : node.Badges)
        badgeTop = std::min(badgeTop, badge.Center.Y - badge.Height / 2);
    // Centres the label in the space over the highest badge. For a node centred at 100 and 60
    // high, the bottom is 130; a badge top at 110 gives a shift of 10, so the label is centred at
    // 90, midway between 70 and 110. Without badges the shift is 0.
    const double labelShift = (node.Center.Y + node.Height / 2 - badgeTop) / 2;
    if (!node.Label.empty())
        AddLabel(outline, &scene, node.Label, ToQt(node.Center) - QPointF(0, labelShift),
                 node.FontSize, node.Width - 4, node.Missing ? MissingColor : QColor(Qt::black));
    for (const TMapBadge& badge : node.Badges)
        DrawBadge(scene, outline, badge);
}

// A triangle whose base reaches 0.4 of its length to each side: from (0, 0) to (10, 0) the corners
// are (10, 0), (0, 4) and (0, -4).
QPolygonF ArrowHead(const QPointF& base, const QPointF& tip) {
    const QPointF along = tip - base;
    const QPointF across(-along.y() / 2.5, along.x() / 2.5);
    return QPolygonF({tip, base + across, base - across});
}

void DrawEdge(QGraphicsScene& scene, const TMapEdge& edge) {
    const QColor color = edge.Missing ? MissingColor : QColor(Qt::black);
    QPen pen(color);
    pen.setCosmetic(true);
    if (edge.Curve.size() >= 4) {
        QPainterPath path(ToQt(edge.Curve[0]));
        // The curve is a start point followed by groups of three, two control points and an end
        // point each. Seven points give two segments, and an incomplete last group is left out.
        for (std::size_t i = 1; i + 2 < edge.Curve.size(); i += 3)
            path.cubicTo(ToQt(edge.Curve[i]), ToQt(edge.Curve[i + 1]), ToQt(edge.Curve[i + 2]));
        auto* arrow = new TArrowItem(path);
        arrow->setPen(pen);
        arrow->setData(LineRole, edge.Line);
        scene.addItem(arrow);
        if (edge.HasArrowHead) {
            // The head continues from the curve's last point to the tip. It is an item of its own,
            // so it needs the line as well to answer clicks.
            auto* head = scene.addPolygon(ArrowHead(ToQt(edge.Curve.back()), ToQt(edge.ArrowTip)),
                                          pen, QBrush(color));
            head->setData(LineRole, edge.Line);
        }
    }
    // Drawn even when the curve has too few points for an arrow. The label has no parent to climb
    // to, so it is given its line directly.
    if (!edge.Label.empty()) {
        auto* label = AddLabel(nullptr, &scene, edge.Label, ToQt(edge.LabelCenter), edge.FontSize,
                               edge.LabelWidth + 8, color);
        label->setZValue(2);
        label->setData(LineRole, edge.Line);
    }
}

} // namespace

void DrawStoryMap(QGraphicsScene& scene, const TStoryMapLayout& layout) {
    // Deletes the items of the map drawn before, so pointers to them must not be kept across a
    // call.
    scene.clear();
    for (const TMapEdge& edge : layout.Edges)
        DrawEdge(scene, edge);
    for (const TMapNode& node : layout.Nodes)
        DrawNode(scene, node);
    // A margin of 8 on each side keeps strokes at the edge in view: 400 by 300 becomes 416 by 316.
    scene.setSceneRect(QRectF(0, 0, layout.Width, layout.Height).adjusted(-8, -8, 8, 8));
}

// Climbs from the item to the nearest ancestor with a line, so a label inside a box answers with
// the box's line. 0 stands for no line, also for a null item, and the canvas then tries the next
// item under the click.
int StoryLineOf(const QGraphicsItem* item) {
    for (; item; item = item->parentItem())
        if (item->data(LineRole).isValid())
            return item->data(LineRole).toInt();
    return 0;
}

} // namespace qor

// The programs' pictograms: flat little drawings in a few inks, every light fill just off white
// (white stands for transparent in the bitmaps made of them).
#include "picture/fopictograms.h"

#include "gdiobj.h"
#include "picture/foresource.h"
#include "resource.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

namespace fopg {

// These inks are shared by the fopg shapes and by the Pg helpers further down, so changing one
// value shifts many pictograms at once. Outlines are mostly derived with darker():
// kBlue.darker(150) divides the brightness by 1.5, so an outline follows its fill when the ink
// changes.
const QColor kInk(60, 60, 70);
const QColor kPaper(252, 252, 244);
const QColor kBlue(70, 120, 190);
const QColor kLightBlue(170, 200, 236);
const QColor kGreen(46, 150, 70);
const QColor kRed(200, 50, 50);
const QColor kFolder(236, 190, 80);
const QColor kFolderDark(196, 146, 40);
const QColor kPurple(130, 100, 170);

// Replaces the painter's whole pen but leaves the brush alone, so a caller sets its fill
// separately. Round joins keep the sharp corners of arrows and stars from growing spikes as the
// pen gets wider. Two-argument calls take the width from the default in the declaration.
void Pen(QPainter& p, const QColor& c, qreal w)
{
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
}

// A new QImage holds undefined pixels, so the fill must come before any painting. RGB32 carries no
// alpha; the white ground is what later stands for transparent.
QImage Canvas(int cx, int cy)
{
    QImage img(cx, cy, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Paints back to front: the body, then a lighter lid over its upper edge, then the bands. The
// body's outline runs along the lower half of the lid ellipse, so the lid joins it without a seam.
void Cylinder(QPainter& p, const QRectF& r, const QColor& fill)
{
    // For a height of 18 the ellipses are 4 high, and the straight sides run from 2 below the top
    // to 2 above the bottom, where the end arcs meet them.
    const qreal e = r.height() / 4.5;  // height of the end ellipses
    QPainterPath body;
    body.moveTo(r.left(), r.top() + e / 2);
    body.lineTo(r.left(), r.bottom() - e / 2);
    // QPainterPath::arcTo takes whole degrees, while drawArc below takes sixteenths of a degree.
    // This sweep runs from the left end through the bottom to the right end.
    body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    body.lineTo(r.right(), r.top() + e / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), e), 0, -180);
    Pen(p, kInk);
    p.setBrush(fill);
    p.drawPath(body);
    p.setBrush(fill.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
    // The bands between the stacked disks.
    p.setBrush(Qt::NoBrush);
    // The bands split the height left after one ellipse into thirds. With a height of 18 and
    // ellipses of 4 they start 4.67 and 9.33 below the top. The half turn from 180 degrees draws
    // just the front, lower side of each ellipse.
    for (int i = 1; i <= 2; ++i) {
        const qreal y = r.top() + (r.height() - e) * i / 3.0;
        p.drawArc(QRectF(r.left(), y, r.width(), e), 180 * 16, 180 * 16);
    }
}

// The darker back with its tab is painted first and the front flap covers its lower part. An open
// folder reaches past the right edge of r, so the caller must leave some room there.
void Folder(QPainter& p, const QRectF& r, const QColor& fill, bool bOpen)
{
    const qreal tab = r.height() * 0.22;
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.38, r.top());
    back.lineTo(r.left() + r.width() * 0.48, r.top() + tab);
    back.lineTo(r.right(), r.top() + tab);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    Pen(p, kFolderDark);
    p.setBrush(fill.darker(112));
    p.drawPath(back);
    QPainterPath front;
    if (bOpen) {
        // The front flap tilted open.
        const qreal s = r.width() * 0.18;
        // The tilt moves the flap's upper left corner inwards by 18% of the width and its upper
        // right corner outwards by 0.4 of that. For a width of 20 this is 3.6 in and 1.44 beyond
        // r.right().
        front.moveTo(r.left(), r.bottom());
        front.lineTo(r.left() + s, r.top() + tab * 2);
        front.lineTo(r.right() + s * 0.4, r.top() + tab * 2);
        front.lineTo(r.right(), r.bottom());
    } else {
        front.moveTo(r.left(), r.bottom());
        front.lineTo(r.left(), r.top() + tab * 1.8);
        front.lineTo(r.right(), r.top() + tab * 1.8);
        front.lineTo(r.right(), r.bottom());
    }
    front.closeSubpath();
    p.setBrush(fill);
    p.drawPath(front);
}

// The mouth ellipse is centred on the top edge of r, so it rises 8% of the height above r. The
// spout ends in a slant because its left side stops 15% of the height before the right side does.
void Funnel(QPainter& p, const QRectF& r)
{
    const qreal cx = r.center().x();
    const qreal neck = r.width() * 0.12;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(cx + neck, r.top() + r.height() * 0.55);
    path.lineTo(cx + neck, r.bottom());
    path.lineTo(cx - neck, r.bottom() - r.height() * 0.15);
    path.lineTo(cx - neck, r.top() + r.height() * 0.55);
    path.closeSubpath();
    Pen(p, kInk);
    p.setBrush(QColor(220, 110, 100));
    p.drawPath(path);
    p.setBrush(QColor(240, 180, 170));
    p.drawEllipse(QRectF(r.left(), r.top() - r.height() * 0.08, r.width(), r.height() * 0.16));
}

// A block arrow pointing up or down.
void BlockArrow(QPainter& p, const QRectF& r, bool bUp, const QColor& fill)
{
    // One vertex list serves both directions because only tip, base and tail swap places. In a
    // rectangle from 0 to 20 in height, an up arrow has tip 0, base 10 and tail 20; a down arrow
    // has tip 20, base 10 and tail 0.
    const qreal cx = r.center().x();
    const qreal head = r.height() * 0.5;
    const qreal stem = r.width() * 0.2;
    const qreal tip = bUp ? r.top() : r.bottom();
    const qreal base = bUp ? r.top() + head : r.bottom() - head;
    const qreal tail = bUp ? r.bottom() : r.top();
    const QPolygonF arrow({QPointF(cx, tip), QPointF(r.right(), base), QPointF(cx + stem, base),
                           QPointF(cx + stem, tail), QPointF(cx - stem, tail), QPointF(cx - stem, base),
                           QPointF(r.left(), base)});
    Pen(p, fill.darker(150));
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

// Sorting: bars of growing length beside a down arrow.
void SortBars(QPainter& p, const QRectF& r)
{
    // Bars take 55% of the width, the gap 10% and the arrow 35%, which together fill r exactly.
    // Change one share and another must give way.
    const qreal w = r.width() * 0.55;
    Pen(p, kInk);
    p.setBrush(QColor(90, 180, 130));
    // The pitch is a quarter plus a twelfth of the height, that is a third, so three bars fill the
    // height. At a height of 24 the bars start at 0, 8 and 16 and are 4.5 high.
    const qreal h = r.height() / 4.0;
    for (int i = 0; i < 3; ++i) {
        const qreal len = w * (i + 1) / 3.0;
        p.drawRect(QRectF(r.left(), r.top() + i * (h + r.height() / 12.0), len, h * 0.75));
    }
    BlockArrow(p, QRectF(r.left() + w + r.width() * 0.1, r.top(), r.width() * 0.35, r.height()), false, kBlue);
}

// The page outline leaves out the upper right corner, and a grey triangle inside it shows the
// corner folded over. With nLines of 0 the sheet stays blank.
void Sheet(QPainter& p, const QRectF& r, int nLines)
{
    const qreal fold = std::min(r.width(), r.height()) * 0.3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    Pen(p, kInk);
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(QColor(220, 220, 210));
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    Pen(p, kBlue);
    // The text lines are spaced over the height without the fold. A sheet 20 by 30 with three
    // lines has a fold of 6 and a step of 6, so the lines lie 9.6, 15.6 and 21.6 below the top.
    const qreal step = (r.height() - fold) / (nLines + 1);
    for (int i = 1; i <= nLines; ++i) {
        const qreal y = r.top() + fold * 0.6 + step * i;
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
}

// Imposition: a sheet holding two by two pages.
void Imposition(QPainter& p, const QRectF& r)
{
    Pen(p, kInk);
    p.setBrush(QColor(215, 225, 240));
    p.drawRect(r);
    // Two pages and three gaps make up each direction. At a width of 24 the gap is 2 and a page is
    // (24 - 6) / 2 = 9 wide. The floor of 1.5 keeps the outlines of neighbouring pages apart at
    // small sizes. The gap comes from the width and is used vertically too.
    const qreal gap = std::max<qreal>(1.5, r.width() / 12.0);
    const qreal w = (r.width() - 3 * gap) / 2, h = (r.height() - 3 * gap) / 2;
    p.setBrush(kPaper);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(r.left() + gap + col * (w + gap), r.top() + gap + row * (h + gap), w, h));
}

// The order of painting makes the sheets look threaded through: the body hides the lower end of
// the entering sheet, and the leaving sheet lies over the body. Corner radius and lamp are fixed
// sizes that do not grow with r.
void Printer(QPainter& p, const QRectF& r)
{
    Pen(p, kInk);
    // The sheet going in at the top and the one coming out at the bottom.
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.4));
    p.setBrush(QColor(150, 150, 165));
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.45), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.6, r.width() * 0.6, r.height() * 0.4));
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.12, r.top() + r.height() * 0.42), 1.2, 1.2);
}

void Gear(QPainter& p, const QRectF& r, const QColor& fill)
{
    const QPointF c = r.center();
    // The outline runs through 16 sectors of 22.5 degrees, even ones on the outer radius and odd
    // ones on the inner. Each sector spans half a step either side of its number, so sector 0 goes
    // from -11.25 to 11.25 degrees. Neighbours share an angle, which makes the flanks of the teeth
    // radial.
    const qreal ro = std::min(r.width(), r.height()) / 2, ri = ro * 0.72;
    QPolygonF teeth;
    const int n = 8;
    for (int i = 0; i < 2 * n; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / n, a1 = (i + 0.5) * M_PI / n;
        const qreal rr = i % 2 ? ri : ro;
        teeth << QPointF(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0))
              << QPointF(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
    }
    Pen(p, fill.darker(150));
    p.setBrush(fill);
    p.drawPolygon(teeth);
    p.setBrush(kPaper);
    p.drawEllipse(c, ro * 0.3, ro * 0.3);
}

void Plus(QPainter& p, const QRectF& r)
{
    // An arm is 30% of the shorter side but at least 2 thick, so the sign stays readable inside a
    // small badge.
    const qreal t = std::max<qreal>(2, std::min(r.width(), r.height()) * 0.3);
    const QPointF c = r.center();
    Pen(p, kGreen.darker(140));
    p.setBrush(kGreen);
    QPainterPath plus;
    // The two bars overlap in the middle. Winding fill keeps that square solid where the default
    // odd-even rule would leave a hole, and simplified() merges the bars so that no outline
    // crosses the centre.
    plus.setFillRule(Qt::WindingFill);
    plus.addRect(QRectF(r.left(), c.y() - t / 2, r.width(), t));
    plus.addRect(QRectF(c.x() - t / 2, r.top(), t, r.height()));
    p.drawPath(plus.simplified());
}

void Cross(QPainter& p, const QRectF& r)
{
    const qreal t = std::max<qreal>(2, std::min(r.width(), r.height()) * 0.25);
    QPen pen(kRed, t);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The strokes end half a pen width inside r, so their round caps touch its edges instead of
    // crossing them.
    const QRectF in = r.adjusted(t / 2, t / 2, -t / 2, -t / 2);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

// A pencil lying from the lower left to the upper right.
void Pencil(QPainter& p, const QRectF& r)
{
    const qreal s = std::min(r.width(), r.height());
    // The pencil is laid out along the x axis around the origin and then turned. Without the save
    // and restore, the moved and rotated axes would carry over into whatever the caller draws
    // next.
    p.save();
    p.translate(r.center());
    p.rotate(-45);
    // The length of 1.3 times the side stays below the diagonal of about 1.41. For a side of 10
    // the pencil is 13 long and 3.2 thick: the point runs from -6.5 to -3.3, the body to 4.58 and
    // the rubber to 6.5.
    const qreal len = s * 1.3, t = s * 0.32;
    const QRectF body(-len / 2 + t, -t / 2, len - 1.6 * t, t);
    Pen(p, kInk);
    p.setBrush(QColor(240, 180, 50));
    p.drawRect(body);
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(body.right(), -t / 2, 0.6 * t, t));  // rubber
    p.setBrush(QColor(235, 210, 170));
    p.drawPolygon(QPolygonF({QPointF(body.left(), -t / 2), QPointF(body.left(), t / 2), QPointF(-len / 2, 0)}));
    p.restore();
}

void Play(QPainter& p, const QRectF& r)
{
    Pen(p, kGreen.darker(140));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({r.topLeft() + QPointF(r.width() * 0.15, 0), r.bottomLeft() + QPointF(r.width() * 0.15, 0),
                             QPointF(r.right(), r.center().y())}));
}

// Reset: an arrow going round.
void Reset(QPainter& p, const QRectF& r)
{
    // The ring is inset by a full pen width although the stroke needs half of that, which leaves
    // space for the arrow head, wider than the ring.
    const qreal t = std::max<qreal>(1.6, std::min(r.width(), r.height()) * 0.16);
    const QRectF ring = r.adjusted(t, t, -t, -t);
    QPen pen(kBlue, t);
    // A flat cap ends the stroke exactly at the arc's start; a round one would add to the outline
    // of the head placed there.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Starts at 60 degrees and runs 280 degrees counterclockwise to 340, leaving a gap of 80
    // degrees on the right.
    p.drawArc(ring, 60 * 16, 280 * 16);
    // The head at the arc's start, pointing along it.
    const QPointF c = ring.center();
    const qreal rx = ring.width() / 2, ry = ring.height() / 2;
    const qreal a = qDegreesToRadians(60.0);
    // The sine is subtracted because drawArc counts angles counterclockwise while y grows
    // downwards. The 60 degrees must match the start angle passed to drawArc above, or the head
    // comes off the ring.
    const QPointF end(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
    const qreal h = t * 1.8;
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({end + QPointF(-h, -h * 0.9), end + QPointF(h * 0.9, -h * 0.2), end + QPointF(-h * 0.3, h * 1.1)}));
}

void Copy(QPainter& p, const QRectF& r)
{
    // Each sheet takes 70% of the width and 75% of the height, one set in the upper left corner
    // and the other in the lower right. They overlap, and the later one lies on top.
    const qreal w = r.width() * 0.7, h = r.height() * 0.75;
    Pen(p, kInk);
    p.setBrush(QColor(210, 220, 235));
    p.drawRect(QRectF(r.left(), r.top(), w, h));
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.right() - w, r.bottom() - h, w, h));
}

void Eyedropper(QPainter& p, const QRectF& r)
{
    // Drawn along the diagonal from the tip (lower left) to the bulb (upper right).
    const qreal s = std::min(r.width(), r.height());
    // The origin is moved to the tip, so the parts below are measured along the diagonal from 0.
    // In a rectangle that is not square, the drawing keeps to the square at its upper left.
    const QPointF tip = QPointF(r.left(), r.top() + s);
    p.save();
    p.translate(tip);
    p.rotate(-45);
    // Along the diagonal the glass takes 0 to 0.55, the collar 0.55 to 0.63 and the bulb 0.63 to
    // 0.96. For a side of 16 the diagonal is about 22.6, so the bulb ends roughly 0.9 short of the
    // corner.
    const qreal len = s * std::sqrt(2.0), t = s * 0.2;
    Pen(p, kInk);
    p.setBrush(kLightBlue);
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(len * 0.18, -t / 2), QPointF(len * 0.55, -t / 2),
                             QPointF(len * 0.55, t / 2), QPointF(len * 0.18, t / 2)}));
    p.setBrush(kInk);
    p.drawRect(QRectF(len * 0.55, -t * 0.8, len * 0.08, t * 1.6));  // the collar
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(len * 0.63, -t * 0.65, len * 0.33, t * 1.3), t * 0.5, t * 0.5);  // the bulb
    p.restore();
}


}  // namespace fopg

namespace {


// Turns fractions of the square into painter units, which lets one set of numbers serve all sizes.
// With n = 32, (0.08, 0.16, 0.84, 0.68) becomes 2.56, 5.12, 26.88, 21.76.
QRectF PgR(qreal n, qreal x, qreal y, qreal w, qreal h) { return QRectF(n * x, n * y, n * w, n * h); }

// An outline pen that grows with the size: one pixel at 16, one and a half at 32.
void PgLine(QPainter& p, qreal n, const QColor& c, qreal f = 1.0) { fopg::Pen(p, c, f * (n <= 16 ? 1.0 : 1.5)); }

// A line from a to b with a filled head at b.
void PgArrow(QPainter& p, const QPointF& a, const QPointF& b, const QColor& c, qreal n)
{
    const QPointF d = b - a;
    const qreal len = std::hypot(d.x(), d.y());
    // Coinciding points have no direction, and dividing by the length below would yield invalid
    // coordinates, so nothing is drawn.
    if (len <= 0)
        return;
    // u points along the arrow and v across it, so the head needs no angles and works for any
    // slope.
    const QPointF u = d / len, v(-u.y(), u.x());
    // At n = 16 the head is 3.52 long. The floor of 3 takes over below about n = 13.6, which badge
    // arrows reach because they pass 0.6 of the size: 9.6 at 16.
    const qreal h = std::max<qreal>(3, n * 0.22);
    PgLine(p, n, c, 1.6);
    // The shaft stops 0.6 of a head length before b. Drawn right up to b, its thick round end
    // would blunt the point.
    p.drawLine(a, b - u * h * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({b, b - u * h + v * h * 0.55, b - u * h - v * h * 0.55}));
}

// Draws two arrows from the middle outwards, so the halves meet without a visible joint and each
// end gets its own head. Equal points draw nothing, as in PgArrow.
void PgDoubleArrow(QPainter& p, const QPointF& a, const QPointF& b, const QColor& c, qreal n)
{
    const QPointF m = (a + b) / 2;
    PgArrow(p, m, a, c, n);
    PgArrow(p, m, b, c, n);
}

// A picture: sky, a hill and the sun in the rectangle.
void PgLandscape(QPainter& p, const QRectF& r, qreal n)
{
    PgLine(p, n, fopg::kInk);
    p.setBrush(fopg::kLightBlue);
    p.drawRect(r);
    // Maps fractions of r to points. The hill keeps between 0.02 and 0.98 so that it does not
    // cover the frame, and the sun uses the width for both radii to stay round in a flat
    // rectangle.
    const auto at = [&](qreal x, qreal y) { return QPointF(r.left() + r.width() * x, r.top() + r.height() * y); };
    p.setBrush(fopg::kGreen);
    p.drawPolygon(QPolygonF({at(0.02, 0.97), at(0.38, 0.44), at(0.64, 0.79), at(0.78, 0.62), at(0.98, 0.97)}));
    p.setBrush(fopg::kFolder);
    p.drawEllipse(at(0.76, 0.24), r.width() * 0.1, r.width() * 0.1);
}

void PgClockFace(QPainter& p, const QPointF& c, qreal r, qreal n)
{
    PgLine(p, n, fopg::kBlue.darker(130));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    PgLine(p, n, fopg::kInk, 1.3);
    // The hands are fixed at about three o'clock: the long one points straight up, which is
    // negative y, and the short one to the right and slightly down.
    p.drawLine(c, c + QPointF(0, -r * 0.7));
    p.drawLine(c, c + QPointF(r * 0.5, r * 0.1));
}

void PgPersonFigure(QPainter& p, const QRectF& r)
{
    // The pen width follows the figure's own size rather than the pictogram's. On a card drawn at
    // 32 the figure is 14.72 high, so it gets the one-unit outline while the card around it has
    // one and a half.
    const qreal n = std::max(r.width(), r.height());
    PgLine(p, n, fopg::kBlue.darker(150));
    p.setBrush(fopg::kBlue);
    QPainterPath body;
    body.moveTo(r.left(), r.bottom());
    // With both control points at half height the curve peaks at three quarters of the way to
    // them, so the shoulders top out 37.5% of the height above the bottom. The head is painted
    // afterwards and overlaps them where they meet.
    body.cubicTo(QPointF(r.left(), r.top() + r.height() * 0.5), QPointF(r.right(), r.top() + r.height() * 0.5),
                 r.bottomRight());
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(240, 200, 160));
    const qreal hr = r.width() * 0.24;
    p.drawEllipse(QPointF(r.center().x(), r.top() + hr), hr, hr);
}

void PgStarShape(QPainter& p, const QPointF& c, qreal r, qreal n)
{
    QPolygonF star;
    // Ten points at steps of 36 degrees alternate between r and 0.45 r. The first lies at -90
    // degrees, straight up on an axis that grows downwards, which stands the star on two points.
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = i % 2 ? r * 0.45 : r;
        star << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    PgLine(p, n, QColor(190, 140, 20));
    p.setBrush(QColor(255, 205, 50));
    p.drawPolygon(star);
}

// The letter T as two bars, the text tool's sign.
void PgTeeGlyph(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fopg::kInk);
    // The two bars overlap at the top. Without an outline and with one opaque ink the overlap does
    // not show.
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.2));
    p.drawRect(QRectF(r.center().x() - r.width() * 0.12, r.top(), r.width() * 0.24, r.height()));
}

// Unlike fopg::Sheet this one cuts the corner without a flap and takes its number of lines from
// the height. Pen widths and the margins of 2 and 3 are fixed, so they weigh more at small sizes.
void PgLinedSheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(fopg::kInk, 1.2));
    p.setBrush(fopg::kPaper);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - r.width() / 3, r.top());
    path.lineTo(r.right(), r.top() + r.width() / 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(fopg::kLightBlue, 1.5));
    // Lines start at 45% of the height and follow every 16% until 2 units above the bottom. The
    // Page pictogram at 32 is 26.88 high from 2.56, which gives lines at about 14.7, 19.0 and
    // 23.3; the next, at 27.56, falls past the limit of 27.44.
    for (qreal y = r.top() + r.height() * 0.45; y < r.bottom() - 2; y += r.height() * 0.16)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// Sets neither pen nor brush, so the caller must do so first. x is the flat side and cy the
// middle; dir is 1 or -1 and puts the tip 0.28 n to the right or to the left.
void PgChevron(QPainter& p, qreal x, qreal cy, qreal dir, qreal n)
{
    QPolygonF tri;
    tri << QPointF(x, cy - n * 0.22) << QPointF(x + dir * n * 0.28, cy) << QPointF(x, cy + n * 0.22);
    p.drawPolygon(tri);
}

// Draws into the square from 0,0 to n,n of the painter's current coordinates. Pen and brush carry
// over from one step to the next, so a case sets what its shapes need before drawing them. A kind
// without a case falls to the default and leaves the square empty, with no warning from the
// compiler.
void PgBase(QPainter& p, FOPictogram kind, qreal n)
{
    const QRectF full(1, 1, n - 2, n - 2);
    switch (kind) {
    case FOPictogram::Open:
        p.setPen(QPen(fopg::kFolderDark, 1.2));
        p.setBrush(fopg::kFolderDark);
        p.drawRect(QRectF(n * 0.08, n * 0.22, n * 0.4, n * 0.12));
        p.setBrush(fopg::kFolder);
        p.drawRect(QRectF(n * 0.08, n * 0.32, n * 0.84, n * 0.52));
        break;
    case FOPictogram::Page:
        PgLinedSheet(p, QRectF(n * 0.2, n * 0.08, n * 0.6, n * 0.84));
        break;
    case FOPictogram::Preview:
        PgLinedSheet(p, QRectF(n * 0.12, n * 0.06, n * 0.56, n * 0.8));
        p.setPen(QPen(fopg::kInk, n / 12));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QPointF(n * 0.6, n * 0.58), n * 0.18, n * 0.18);
        p.drawLine(QPointF(n * 0.73, n * 0.71), QPointF(n * 0.92, n * 0.9));
        break;
    case FOPictogram::Print:
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(fopg::kPaper);
        p.drawRect(QRectF(n * 0.28, n * 0.08, n * 0.44, n * 0.3));
        p.setBrush(QColor(150, 155, 170));
        p.drawRoundedRect(QRectF(n * 0.08, n * 0.34, n * 0.84, n * 0.36), 3, 3);
        p.setBrush(fopg::kPaper);
        p.drawRect(QRectF(n * 0.24, n * 0.6, n * 0.52, n * 0.32));
        p.setBrush(fopg::kGreen);
        p.drawEllipse(QPointF(n * 0.8, n * 0.44), n * 0.04, n * 0.04);
        break;
    case FOPictogram::Records:
        // Counts down so that the sheet furthest back, at the lower right, is painted first and
        // the one at the upper left ends on top.
        for (int i = 2; i >= 0; --i)
            PgLinedSheet(p, QRectF(n * (0.1 + 0.12 * i), n * (0.06 + 0.1 * i), n * 0.5, n * 0.66));
        break;
    case FOPictogram::First:
    case FOPictogram::Previous:
    case FOPictogram::Next:
    case FOPictogram::Last: {
        p.setPen(QPen(fopg::kBlue.darker(130), 1));
        p.setBrush(fopg::kBlue);
        const bool bForward = kind == FOPictogram::Next || kind == FOPictogram::Last;
        const qreal dir = bForward ? 1 : -1;
        // The two directions mirror each other about the middle. Forward, the first triangle runs
        // from 0.32 to 0.60; backward, from 0.68 to 0.40. First and Last add a bar beyond the tip,
        // while Previous and Next add a second triangle shifted by 0.22.
        const qreal x = bForward ? n * 0.32 : n * 0.68;
        PgChevron(p, x, n / 2, dir, n);
        if (kind == FOPictogram::First || kind == FOPictogram::Last) {
            // x is the left edge of the bar, so mirroring 0.66 has to allow for its width: 0.66 to
            // 0.74 becomes 0.26 to 0.34.
            const qreal bar = bForward ? n * 0.66 : n * 0.26;
            p.drawRect(QRectF(bar, n * 0.28, n * 0.08, n * 0.44));
        } else {
            PgChevron(p, x + dir * n * 0.22, n / 2, dir, n);
        }
        break;
    }
    case FOPictogram::Find:
        p.setPen(QPen(fopg::kInk, n / 10));
        p.setBrush(fopg::kLightBlue);
        p.drawEllipse(QPointF(n * 0.42, n * 0.42), n * 0.24, n * 0.24);
        p.drawLine(QPointF(n * 0.6, n * 0.6), QPointF(n * 0.88, n * 0.88));
        break;
    case FOPictogram::Grid:
        p.setPen(QPen(fopg::kInk, 1));
        p.setBrush(fopg::kPaper);
        p.drawRect(QRectF(n * 0.08, n * 0.14, n * 0.84, n * 0.72));
        p.setBrush(fopg::kLightBlue);
        p.drawRect(QRectF(n * 0.08, n * 0.14, n * 0.84, n * 0.18));
        // Lines at 0.36 and 0.64 divide the width from 0.08 to 0.92 into three equal columns.
        for (qreal x = 0.36; x < 0.9; x += 0.28)
            p.drawLine(QPointF(n * x, n * 0.14), QPointF(n * x, n * 0.86));
        // Lines at 0.5 and 0.68 make three equal rows below the header. If rounding lets in a
        // third pass at 0.86, it merely retraces the lower frame edge.
        for (qreal y = 0.5; y < 0.86; y += 0.18)
            p.drawLine(QPointF(n * 0.08, n * y), QPointF(n * 0.92, n * y));
        break;
    case FOPictogram::Database:
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(fopg::kPurple.lighter(140));
        p.drawRect(QRectF(n * 0.2, n * 0.22, n * 0.6, n * 0.56));
        p.drawEllipse(QRectF(n * 0.2, n * 0.68, n * 0.6, n * 0.2));
        p.setPen(Qt::NoPen);
        // This rectangle without an outline paints over the upper half of the bottom ellipse,
        // leaving its lower rim as the cylinder's edge. It is slightly narrower than the body so
        // the side lines survive. The pen must be set again afterwards for the lid.
        p.drawRect(QRectF(n * 0.21, n * 0.6, n * 0.58, n * 0.18));
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(fopg::kPurple.lighter(170));
        p.drawEllipse(QRectF(n * 0.2, n * 0.12, n * 0.6, n * 0.2));
        break;
    case FOPictogram::Filter: {
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(fopg::kFolder);
        QPolygonF funnel;
        funnel << QPointF(n * 0.1, n * 0.14) << QPointF(n * 0.9, n * 0.14) << QPointF(n * 0.58, n * 0.52)
               << QPointF(n * 0.58, n * 0.86) << QPointF(n * 0.42, n * 0.76) << QPointF(n * 0.42, n * 0.52);
        p.drawPolygon(funnel);
        break;
    }
    case FOPictogram::Sort:
        p.setPen(QPen(fopg::kBlue, n / 12));
        p.drawLine(QPointF(n * 0.3, n * 0.12), QPointF(n * 0.3, n * 0.84));
        p.drawLine(QPointF(n * 0.3, n * 0.84), QPointF(n * 0.16, n * 0.66));
        p.drawLine(QPointF(n * 0.3, n * 0.84), QPointF(n * 0.44, n * 0.66));
        p.setPen(QPen(fopg::kInk, n / 14));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(n * 0.56, n * (0.22 + 0.24 * i)), QPointF(n * (0.66 + 0.1 * i), n * (0.22 + 0.24 * i)));
        break;
    case FOPictogram::Web:
        p.setPen(QPen(fopg::kBlue, 1.4));
        p.setBrush(fopg::kLightBlue);
        p.drawEllipse(full.adjusted(n * 0.1, n * 0.1, -n * 0.1, -n * 0.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(n * 0.34, n * 0.1, n * 0.32, n * 0.8 - 2));
        p.drawLine(QPointF(n * 0.12, n / 2), QPointF(n * 0.88, n / 2));
        break;
    case FOPictogram::TileSideBySide:
    case FOPictogram::Cascade:
        p.setPen(QPen(fopg::kInk, 1));
        for (int i = 0; i < 2; ++i) {
            // Cascaded windows shift by 0.24 both ways, so the second covers part of the first.
            // Side by side they span 0.08 to 0.48 and 0.52 to 0.92 and do not touch.
            const QRectF r = kind == FOPictogram::Cascade ? QRectF(n * (0.08 + 0.24 * i), n * (0.08 + 0.24 * i), n * 0.6, n * 0.6)
                                                      : QRectF(n * (0.08 + 0.44 * i), n * 0.14, n * 0.4, n * 0.72);
            p.setBrush(fopg::kPaper);
            p.drawRect(r);
            p.setBrush(fopg::kBlue);
            p.drawRect(QRectF(r.left(), r.top(), r.width(), n * 0.1));
        }
        break;
    case FOPictogram::Gear:
        // The teeth are eight thick strokes from 0.22 n to 0.4 n. Their inner ends vanish under
        // the disc of radius 0.26 n, so the disc has to be painted after them. The gear badge uses
        // the polygon of fopg::Gear instead.
        p.setPen(QPen(fopg::kInk, n / 8, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(n / 2 + std::cos(a) * n * 0.22, n / 2 + std::sin(a) * n * 0.22),
                       QPointF(n / 2 + std::cos(a) * n * 0.4, n / 2 + std::sin(a) * n * 0.4));
        }
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(QColor(170, 175, 190));
        p.drawEllipse(QPointF(n / 2, n / 2), n * 0.26, n * 0.26);
        p.setBrush(fopg::kPaper);
        p.drawEllipse(QPointF(n / 2, n / 2), n * 0.1, n * 0.1);
        break;
    case FOPictogram::Workflow:
        p.setPen(QPen(fopg::kInk, 1.2));
        p.setBrush(fopg::kLightBlue);
        p.drawRoundedRect(QRectF(n * 0.06, n * 0.1, n * 0.34, n * 0.26), 2, 2);
        p.setBrush(fopg::kGreen.lighter(150));
        p.drawRoundedRect(QRectF(n * 0.56, n * 0.64, n * 0.38, n * 0.26), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(n * 0.23, n * 0.36), QPointF(n * 0.23, n * 0.77));
        p.drawLine(QPointF(n * 0.23, n * 0.77), QPointF(n * 0.56, n * 0.77));
        break;
    case FOPictogram::Save:
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kBlue);
        p.drawRoundedRect(PgR(n, 0.1, 0.1, 0.8, 0.8), n * 0.06, n * 0.06);
        p.setBrush(QColor(205, 210, 220));
        p.drawRect(PgR(n, 0.28, 0.1, 0.44, 0.3));
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.22, 0.56, 0.56, 0.34));
        break;
    case FOPictogram::Exit:
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(190, 140, 90));
        p.drawRect(PgR(n, 0.12, 0.06, 0.46, 0.88));
        p.setBrush(QColor(90, 60, 40));
        p.drawEllipse(QPointF(n * 0.48, n * 0.52), n * 0.04, n * 0.04);
        PgArrow(p, QPointF(n * 0.36, n * 0.5), QPointF(n * 0.94, n * 0.5), fopg::kGreen, n);
        break;
    case FOPictogram::Imposition:
        fopg::Imposition(p, PgR(n, 0.08, 0.12, 0.84, 0.76));
        break;
    case FOPictogram::Labels:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.14, 0.04, 0.72, 0.92));
        p.setBrush(fopg::kLightBlue);
        // Columns start at 0.22 and 0.52 and rows at 0.12, 0.40 and 0.68. Labels of 0.26 by 0.22
        // thus leave gaps of 0.04 across and 0.06 down.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRoundedRect(PgR(n, 0.22 + col * 0.3, 0.12 + row * 0.28, 0.26, 0.22), n * 0.04, n * 0.04);
        break;
    case FOPictogram::Tray:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawPolygon(QPolygonF({QPointF(n * 0.22, n * 0.12), QPointF(n * 0.78, n * 0.12), QPointF(n * 0.9, n * 0.5),
                                 QPointF(n * 0.1, n * 0.5)}));
        p.setBrush(QColor(150, 155, 170));
        p.drawRect(PgR(n, 0.06, 0.5, 0.88, 0.38));
        p.setBrush(QColor(90, 95, 110));
        p.drawRect(PgR(n, 0.36, 0.62, 0.28, 0.1));
        break;
    case FOPictogram::Picture:
        PgLandscape(p, PgR(n, 0.08, 0.16, 0.84, 0.68), n);
        break;
    case FOPictogram::PictureStack:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.3, 0.06, 0.64, 0.52));
        PgLandscape(p, PgR(n, 0.06, 0.36, 0.64, 0.56), n);
        break;
    case FOPictogram::Mail:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.08, 0.2, 0.84, 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(n * 0.08, n * 0.2), QPointF(n * 0.5, n * 0.56), QPointF(n * 0.92, n * 0.2)}));
        break;
    case FOPictogram::CheckSheet:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.14, 0.04, 0.72, 0.92));
        for (int i = 0; i < 3; ++i) {
            // Pen and brush are set anew on each pass because the text line and the tick of the
            // previous row have changed the pen.
            PgLine(p, n, fopg::kInk);
            p.setBrush(Qt::white);
            p.drawRect(PgR(n, 0.24, 0.14 + i * 0.28, 0.18, 0.18));
            PgLine(p, n, fopg::kBlue);
            p.drawLine(QPointF(n * 0.5, n * (0.23 + i * 0.28)), QPointF(n * 0.76, n * (0.23 + i * 0.28)));
            // The middle box stays empty, so the sheet shows both ticked and open entries. The
            // tick comes after its box, since its long stroke runs out past the upper right
            // corner.
            if (i != 1) {
                PgLine(p, n, fopg::kGreen, 1.6);
                p.drawPolyline(QPolygonF({QPointF(n * 0.26, n * (0.22 + i * 0.28)), QPointF(n * 0.32, n * (0.3 + i * 0.28)),
                                          QPointF(n * 0.44, n * (0.1 + i * 0.28))}));
            }
        }
        break;
    case FOPictogram::Dice:
        PgLine(p, n, fopg::kRed.darker(140));
        p.setBrush(QColor(235, 80, 70));
        p.drawRoundedRect(PgR(n, 0.1, 0.1, 0.8, 0.8), n * 0.16, n * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (const QPointF c : {QPointF(0.3, 0.3), QPointF(0.7, 0.3), QPointF(0.5, 0.5), QPointF(0.3, 0.7), QPointF(0.7, 0.7)})
            p.drawEllipse(QPointF(n * c.x(), n * c.y()), n * 0.075, n * 0.075);
        break;
    case FOPictogram::Tools: {
        // A spanner across the square.
        p.save();
        // The spanner is drawn upright around the centre and turned by 45 degrees, which brings
        // its head to the upper right. The restore must come before leaving the case, or the badge
        // would be drawn with the rotated axes.
        p.translate(n / 2, n / 2);
        p.rotate(45);
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(170, 175, 190));
        QPainterPath spanner;
        spanner.setFillRule(Qt::WindingFill);
        spanner.addRoundedRect(QRectF(-n * 0.09, -n * 0.1, n * 0.18, n * 0.52), n * 0.08, n * 0.08);
        spanner.addEllipse(QPointF(0, -n * 0.2), n * 0.2, n * 0.2);
        QPainterPath jaw;
        // The jaw reaches above the head, whose top is at -0.4 n, so that the cut opens it to the
        // outside. simplified() first joins handle and head into one outline, from which the jaw
        // is then taken.
        jaw.addRect(QRectF(-n * 0.08, -n * 0.44, n * 0.16, n * 0.22));
        p.drawPath(spanner.simplified().subtracted(jaw));
        p.restore();
        break;
    }
    case FOPictogram::Clock:
        PgClockFace(p, QPointF(n / 2, n / 2), n * 0.42, n);
        break;
    case FOPictogram::Server:
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(150, 155, 170));
        p.drawRoundedRect(PgR(n, 0.24, 0.04, 0.52, 0.92), n * 0.05, n * 0.05);
        p.setBrush(QColor(90, 95, 110));
        for (int i = 0; i < 3; ++i)
            p.drawRect(PgR(n, 0.32, 0.14 + i * 0.2, 0.36, 0.08));
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kGreen);
        p.drawEllipse(QPointF(n * 0.5, n * 0.82), n * 0.06, n * 0.06);
        break;
    case FOPictogram::Network: {
        const QPointF top(n * 0.5, n * 0.22), left(n * 0.2, n * 0.74), right(n * 0.8, n * 0.74);
        // The connecting lines go first so that the three boxes cover their ends.
        PgLine(p, n, fopg::kInk, 1.4);
        p.drawLine(top, left);
        p.drawLine(top, right);
        p.drawLine(left, right);
        for (const QPointF c : {top, left, right}) {
            PgLine(p, n, fopg::kInk);
            p.setBrush(fopg::kLightBlue);
            p.drawRect(QRectF(c.x() - n * 0.16, c.y() - n * 0.13, n * 0.32, n * 0.24));
        }
        break;
    }
    case FOPictogram::PrintQueue:
        for (int i = 0; i < 3; ++i) {
            PgLine(p, n, fopg::kInk);
            p.setBrush(fopg::kPaper);
            p.drawRect(PgR(n, 0.04 + i * 0.1, 0.04 + i * 0.08, 0.4, 0.3));
        }
        // The printer goes over the fanned sheets. It scales with its rectangle, but its outline,
        // corner radius and lamp keep the fixed sizes of fopg::Printer.
        fopg::Printer(p, PgR(n, 0.3, 0.36, 0.66, 0.6));
        break;
    case FOPictogram::Log:
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(245, 225, 160));
        p.drawRect(PgR(n, 0.2, 0.06, 0.64, 0.88));
        PgLine(p, n, fopg::kInk.lighter(150));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(n * 0.36, n * (0.26 + 0.17 * i)), QPointF(n * 0.74, n * (0.26 + 0.17 * i)));
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kRed);
        p.drawRect(PgR(n, 0.2, 0.06, 0.08, 0.88));
        break;
    case FOPictogram::Card:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRoundedRect(PgR(n, 0.04, 0.18, 0.92, 0.64), n * 0.05, n * 0.05);
        PgPersonFigure(p, PgR(n, 0.1, 0.28, 0.34, 0.46));
        PgLine(p, n, fopg::kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(n * 0.52, n * (0.36 + 0.14 * i)), QPointF(n * 0.86, n * (0.36 + 0.14 * i)));
        break;
    case FOPictogram::Person:
        PgPersonFigure(p, PgR(n, 0.14, 0.06, 0.72, 0.88));
        break;
    case FOPictogram::Shapes:
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kBlue);
        p.drawRect(PgR(n, 0.06, 0.4, 0.5, 0.5));
        PgLine(p, n, QColor(190, 110, 30));
        p.setBrush(QColor(245, 170, 60));
        p.drawEllipse(PgR(n, 0.38, 0.08, 0.56, 0.56));
        break;
    case FOPictogram::Ruler:
        PgLine(p, n, QColor(150, 120, 40));
        p.setBrush(QColor(245, 210, 90));
        p.drawRect(PgR(n, 0.04, 0.32, 0.92, 0.36));
        PgLine(p, n, fopg::kInk);
        // Eight steps of 0.115 make up the ruler's length of 0.92, so the seven marks divide it
        // evenly. Even marks reach down to 0.52 and odd ones to 0.44.
        for (int i = 1; i < 8; ++i)
            p.drawLine(QPointF(n * (0.04 + 0.115 * i), n * 0.32), QPointF(n * (0.04 + 0.115 * i), n * (i % 2 ? 0.44 : 0.52)));
        break;
    case FOPictogram::FitPage:
    case FOPictogram::FitWidth:
    case FOPictogram::FitHeight:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.18, 0.06, 0.64, 0.88));
        // Each condition excludes the opposite kind, so FitPage passes both and gets both arrows,
        // while FitWidth keeps the horizontal one and FitHeight the vertical one. The arrows run
        // beyond the sheet on both sides.
        if (kind != FOPictogram::FitHeight)
            PgDoubleArrow(p, QPointF(n * 0.06, n * 0.5), QPointF(n * 0.94, n * 0.5), fopg::kBlue, n);
        if (kind != FOPictogram::FitWidth)
            PgDoubleArrow(p, QPointF(n * 0.5, n * 0.02), QPointF(n * 0.5, n * 0.98), fopg::kGreen, n);
        break;
    case FOPictogram::TileStacked:
        p.setPen(QPen(fopg::kInk, 1));
        for (int i = 0; i < 2; ++i) {
            const QRectF r = PgR(n, 0.08, 0.06 + 0.46 * i, 0.84, 0.42);
            p.setBrush(fopg::kPaper);
            p.drawRect(r);
            p.setBrush(fopg::kBlue);
            p.drawRect(QRectF(r.left(), r.top(), r.width(), n * 0.1));
        }
        break;
    case FOPictogram::Ribbon:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.06, 0.1, 0.88, 0.8));
        p.setBrush(fopg::kLightBlue);
        p.drawRect(PgR(n, 0.06, 0.1, 0.88, 0.32));
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawRect(PgR(n, 0.14 + 0.26 * i, 0.18, 0.18, 0.16));
        break;
    case FOPictogram::ThemeBlue:
    case FOPictogram::ThemeSilver: {
        const QColor base = kind == FOPictogram::ThemeBlue ? QColor(120, 165, 225) : QColor(200, 203, 210);
        PgLine(p, n, base.darker(160));
        p.setBrush(base);
        QPainterPath palette;
        palette.addEllipse(PgR(n, 0.06, 0.14, 0.88, 0.72));
        QPainterPath hole;
        hole.addEllipse(QPointF(n * 0.34, n * 0.64), n * 0.08, n * 0.08);
        // The thumb hole is cut out of the path rather than painted, so whatever ground lies
        // behind the icon shows through.
        p.drawPath(palette.subtracted(hole));
        p.setPen(Qt::NoPen);
        // dots and at are read in step by a loop with a fixed count of 4; adding a colour means
        // extending both arrays and the count.
        const QColor dots[] = {fopg::kRed, fopg::kGreen, QColor(250, 210, 60), fopg::kPurple};
        const QPointF at[] = {{0.3, 0.36}, {0.5, 0.28}, {0.7, 0.36}, {0.72, 0.58}};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(QPointF(n * at[i].x(), n * at[i].y()), n * 0.07, n * 0.07);
        }
        break;
    }
    case FOPictogram::Speech: {
        PgLine(p, n, fopg::kBlue.darker(130));
        p.setBrush(Qt::white);
        QPainterPath balloon;
        // The tail reaches into the balloon. Winding fill keeps the overlap solid, and
        // simplified() turns both into one closed outline with no line between them.
        balloon.setFillRule(Qt::WindingFill);
        balloon.addEllipse(PgR(n, 0.06, 0.1, 0.88, 0.62));
        balloon.addPolygon(QPolygonF({QPointF(n * 0.24, n * 0.6), QPointF(n * 0.16, n * 0.92), QPointF(n * 0.46, n * 0.68)}));
        p.drawPath(balloon.simplified());
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kBlue);
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(n * (0.3 + 0.2 * i), n * 0.41), n * 0.06, n * 0.06);
        break;
    }
    case FOPictogram::Help:
    case FOPictogram::Info: {
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kBlue);
        p.drawEllipse(PgR(n, 0.06, 0.06, 0.88, 0.88));
        p.setBrush(Qt::white);
        if (kind == FOPictogram::Info) {
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(n * 0.5, n * 0.27), n * 0.08, n * 0.08);
            p.drawRect(PgR(n, 0.42, 0.42, 0.16, 0.36));
        } else {
            PgLine(p, n, Qt::white, n / 9);
            p.setBrush(Qt::NoBrush);
            QPainterPath mark;
            // arcMoveTo places the path at the arc's start; without it arcTo would first draw a
            // line from the origin. The hook then sweeps 230 degrees clockwise from 160 to -70,
            // close to the bottom, where the stem takes over.
            mark.arcMoveTo(PgR(n, 0.33, 0.2, 0.34, 0.3), 160);
            mark.arcTo(PgR(n, 0.33, 0.2, 0.34, 0.3), 160, -230);
            mark.lineTo(n * 0.5, n * 0.6);
            p.drawPath(mark);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(n * 0.5, n * 0.76), n * 0.07, n * 0.07);
        }
        break;
    }
    case FOPictogram::Home:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.2, 0.46, 0.6, 0.46));
        p.setBrush(fopg::kRed);
        p.drawPolygon(QPolygonF({QPointF(n * 0.04, n * 0.52), QPointF(n * 0.5, n * 0.08), QPointF(n * 0.96, n * 0.52)}));
        p.setBrush(QColor(190, 140, 90));
        p.drawRect(PgR(n, 0.42, 0.64, 0.16, 0.28));
        break;
    case FOPictogram::Star:
        // The centre lies below the middle because the lower points reach just 0.81 of the radius
        // down. With a radius of 0.46 the star spans about 0.07 to 0.90, nearly even margins.
        PgStarShape(p, QPointF(n / 2, n * 0.53), n * 0.46, n);
        break;
    case FOPictogram::Bulb:
        PgLine(p, n, QColor(170, 130, 20));
        p.setBrush(QColor(255, 220, 70));
        p.drawEllipse(PgR(n, 0.2, 0.04, 0.6, 0.6));
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(160, 165, 180));
        p.drawRect(PgR(n, 0.36, 0.64, 0.28, 0.26));
        break;
    case FOPictogram::DataPane:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.06, 0.08, 0.88, 0.84));
        p.setBrush(fopg::kLightBlue);
        p.drawRect(PgR(n, 0.06, 0.56, 0.88, 0.36));
        PgLine(p, n, fopg::kBlue);
        p.drawLine(QPointF(n * 0.06, n * 0.74), QPointF(n * 0.94, n * 0.74));
        p.drawLine(QPointF(n * 0.4, n * 0.56), QPointF(n * 0.4, n * 0.92));
        break;
    case FOPictogram::Shield: {
        QPainterPath shield(QPointF(n * 0.5, n * 0.04));
        shield.lineTo(n * 0.88, n * 0.18);
        shield.cubicTo(QPointF(n * 0.88, n * 0.6), QPointF(n * 0.7, n * 0.82), QPointF(n * 0.5, n * 0.96));
        shield.cubicTo(QPointF(n * 0.3, n * 0.82), QPointF(n * 0.12, n * 0.6), QPointF(n * 0.12, n * 0.18));
        shield.closeSubpath();
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kBlue);
        p.drawPath(shield);
        // Its right half lighter.
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kLightBlue);
        // The clip confines the second fill to the right half. It replaces a clip set by the
        // caller, which comes back with the restore in FODrawPictogram.
        p.setClipRect(QRectF(n * 0.5, 0, n * 0.5, n));
        p.drawPath(shield);
        // Clipping must be off before the outline is redrawn, since the light fill has covered its
        // inner edge, and before the badge, which begins at about 0.44 n and would lose its left
        // strip.
        p.setClipping(false);
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shield);
        break;
    }
    case FOPictogram::Pointer:
        PgLine(p, n, fopg::kInk);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(n * 0.28, n * 0.06), QPointF(n * 0.28, n * 0.8), QPointF(n * 0.45, n * 0.64),
                                 QPointF(n * 0.58, n * 0.92), QPointF(n * 0.7, n * 0.86), QPointF(n * 0.57, n * 0.59),
                                 QPointF(n * 0.8, n * 0.59)}));
        break;
    case FOPictogram::TextBox:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kPaper);
        p.drawRect(PgR(n, 0.06, 0.1, 0.88, 0.8));
        PgTeeGlyph(p, PgR(n, 0.26, 0.22, 0.48, 0.56));
        break;
    case FOPictogram::Caption:
        PgTeeGlyph(p, PgR(n, 0.14, 0.06, 0.72, 0.68));
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kBlue);
        p.drawRect(PgR(n, 0.08, 0.82, 0.84, 0.1));
        break;
    case FOPictogram::Rectangle:
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kLightBlue);
        p.drawRect(PgR(n, 0.08, 0.2, 0.84, 0.6));
        break;
    case FOPictogram::RoundRect:
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kLightBlue);
        p.drawRoundedRect(PgR(n, 0.08, 0.2, 0.84, 0.6), n * 0.2, n * 0.2);
        break;
    case FOPictogram::Ellipse:
        PgLine(p, n, fopg::kBlue.darker(150));
        p.setBrush(fopg::kLightBlue);
        p.drawEllipse(PgR(n, 0.06, 0.18, 0.88, 0.64));
        break;
    case FOPictogram::Line:
        PgLine(p, n, fopg::kInk, 1.6);
        p.drawLine(QPointF(n * 0.12, n * 0.88), QPointF(n * 0.88, n * 0.12));
        break;
    case FOPictogram::Polyline:
        PgLine(p, n, fopg::kInk, 1.6);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(n * 0.08, n * 0.84), QPointF(n * 0.34, n * 0.2), QPointF(n * 0.62, n * 0.78),
                                  QPointF(n * 0.92, n * 0.16)}));
        break;
    case FOPictogram::ArrowLine:
        PgArrow(p, QPointF(n * 0.1, n * 0.9), QPointF(n * 0.9, n * 0.1), fopg::kInk, n);
        break;
    case FOPictogram::Polygon:
        PgLine(p, n, fopg::kGreen.darker(150));
        p.setBrush(fopg::kGreen.lighter(150));
        p.drawPolygon(QPolygonF({QPointF(n * 0.5, n * 0.06), QPointF(n * 0.94, n * 0.4), QPointF(n * 0.76, n * 0.92),
                                 QPointF(n * 0.24, n * 0.92), QPointF(n * 0.06, n * 0.4)}));
        break;
    case FOPictogram::Bezier: {
        QPainterPath curve(QPointF(n * 0.08, n * 0.84));
        // The control points sit at the top and bottom limits of the square to give a marked S,
        // yet the curve itself stays inside. The red squares are centred on its two ends.
        curve.cubicTo(QPointF(n * 0.2, n * 0.0), QPointF(n * 0.8, n * 1.0), QPointF(n * 0.92, n * 0.16));
        PgLine(p, n, fopg::kInk, 1.6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(Qt::NoPen);
        p.setBrush(fopg::kRed);
        p.drawRect(QRectF(n * 0.02, n * 0.78, n * 0.12, n * 0.12));
        p.drawRect(QRectF(n * 0.86, n * 0.1, n * 0.12, n * 0.12));
        break;
    }
    case FOPictogram::FreeLine: {
        QPainterPath scribble(QPointF(n * 0.06, n * 0.6));
        scribble.cubicTo(QPointF(n * 0.2, n * 0.1), QPointF(n * 0.32, n * 0.9), QPointF(n * 0.48, n * 0.5));
        scribble.cubicTo(QPointF(n * 0.6, n * 0.2), QPointF(n * 0.72, n * 0.9), QPointF(n * 0.94, n * 0.3));
        PgLine(p, n, fopg::kPurple, 1.8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(scribble);
        break;
    }
    case FOPictogram::Arc:
        PgLine(p, n, fopg::kInk, 1.8);
        p.setBrush(Qt::NoBrush);
        // The rectangle extends to 1.1 n, below the square, but the sweep from 20 to 160 degrees
        // covers just its upper part, from 0.2 n down to about 0.5 n.
        p.drawArc(PgR(n, 0.1, 0.2, 0.8, 0.9), 20 * 16, 140 * 16);
        break;
    case FOPictogram::Pie:
        PgLine(p, n, QColor(190, 110, 30));
        p.setBrush(QColor(245, 170, 60));
        // Drawn from 60 degrees over 270 counterclockwise, which leaves a quarter open on the
        // right between -30 and 60 degrees.
        p.drawPie(PgR(n, 0.06, 0.06, 0.88, 0.88), 60 * 16, 270 * 16);
        break;
    case FOPictogram::Chord:
        PgLine(p, n, fopg::kPurple.darker(130));
        p.setBrush(fopg::kPurple.lighter(150));
        p.drawChord(PgR(n, 0.06, 0.06, 0.88, 0.88), 20 * 16, 230 * 16);
        break;
    case FOPictogram::Dimension:
        PgLine(p, n, fopg::kInk);
        p.drawLine(QPointF(n * 0.06, n * 0.3), QPointF(n * 0.06, n * 0.8));
        p.drawLine(QPointF(n * 0.94, n * 0.3), QPointF(n * 0.94, n * 0.8));
        PgDoubleArrow(p, QPointF(n * 0.06, n * 0.55), QPointF(n * 0.94, n * 0.55), fopg::kBlue, n);
        break;
    case FOPictogram::RectCallout:
        PgLine(p, n, QColor(170, 140, 40));
        p.setBrush(QColor(255, 240, 170));
        {
            // The extra braces limit the path's scope. C++ does not allow a jump to a later case
            // label past an initialised variable that is still in scope.
            QPainterPath callout;
            callout.setFillRule(Qt::WindingFill);
            callout.addRect(PgR(n, 0.06, 0.08, 0.88, 0.56));
            callout.addPolygon(QPolygonF({QPointF(n * 0.24, n * 0.6), QPointF(n * 0.14, n * 0.94), QPointF(n * 0.48, n * 0.6)}));
            p.drawPath(callout.simplified());
        }
        break;
    case FOPictogram::CloudCallout: {
        PgLine(p, n, fopg::kBlue.darker(130));
        p.setBrush(Qt::white);
        QPainterPath cloud;
        // Four overlapping ellipses become one cloud: odd-even filling would punch holes where
        // they cross, and without simplified() their outlines would show inside. The two small
        // bubbles are separate and keep their own outlines.
        cloud.setFillRule(Qt::WindingFill);
        cloud.addEllipse(PgR(n, 0.04, 0.2, 0.44, 0.4));
        cloud.addEllipse(PgR(n, 0.26, 0.04, 0.44, 0.44));
        cloud.addEllipse(PgR(n, 0.52, 0.18, 0.44, 0.42));
        cloud.addEllipse(PgR(n, 0.22, 0.3, 0.5, 0.34));
        p.drawPath(cloud.simplified());
        p.drawEllipse(QPointF(n * 0.24, n * 0.74), n * 0.07, n * 0.07);
        p.drawEllipse(QPointF(n * 0.12, n * 0.88), n * 0.05, n * 0.05);
        break;
    }
    case FOPictogram::Frame: {
        PgLine(p, n, fopg::kInk);
        p.setBrush(QColor(190, 140, 90));
        QPainterPath frame;
        frame.addRect(PgR(n, 0.06, 0.1, 0.88, 0.8));
        QPainterPath inner;
        inner.addRect(PgR(n, 0.24, 0.28, 0.52, 0.44));
        // Subtracting the inner rectangle leaves a real opening, so the frame is see-through on a
        // transparent ground.
        p.drawPath(frame.subtracted(inner));
        break;
    }
    case FOPictogram::Port:
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kLightBlue);
        p.drawRect(PgR(n, 0.06, 0.2, 0.6, 0.6));
        p.setBrush(fopg::kRed);
        p.drawRect(PgR(n, 0.54, 0.38, 0.26, 0.24));
        PgLine(p, n, fopg::kInk, 1.4);
        p.drawLine(QPointF(n * 0.8, n * 0.5), QPointF(n * 0.96, n * 0.5));
        break;
    case FOPictogram::Link:
    case FOPictogram::ElbowLink:
        PgLine(p, n, fopg::kInk, 1.4);
        p.setBrush(Qt::NoBrush);
        // The connector is drawn before the boxes, which cover the ends of the straight line. The
        // elbow leaves the first box at the middle of its right side, 0.36 by 0.22, and arrives at
        // the middle of the second one's top, 0.78 by 0.62.
        if (kind == FOPictogram::Link)
            p.drawLine(QPointF(n * 0.3, n * 0.3), QPointF(n * 0.7, n * 0.7));
        else
            p.drawPolyline(QPolygonF({QPointF(n * 0.36, n * 0.22), QPointF(n * 0.78, n * 0.22), QPointF(n * 0.78, n * 0.62)}));
        PgLine(p, n, fopg::kInk);
        p.setBrush(fopg::kLightBlue);
        p.drawRect(PgR(n, 0.04, 0.06, 0.32, 0.32));
        p.setBrush(fopg::kGreen.lighter(150));
        p.drawRect(PgR(n, 0.62, 0.62, 0.32, 0.32));
        break;
    case FOPictogram::Barcode: {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(PgR(n, 0.04, 0.12, 0.92, 0.76));
        p.setBrush(fopg::kInk);
        // Bars and gaps in whole pixels of the size.
        const qreal u = std::max<qreal>(1, std::floor(n / 16));
        const int widths[] = {1, 1, 2, 1, 1, 3, 1, 2, 2, 1, 1, 1, 3, 1};
        qreal x = std::round(n * 0.1);
        // Even entries are bars and odd ones gaps, and the limit of 0.9 n can end the row before
        // the table does. At 16 the bars start at 2, 4, 7, 11 and 14, so nine of the fourteen
        // entries are used.
        for (std::size_t i = 0; i < std::size(widths) && x < n * 0.9; ++i) {
            if (i % 2 == 0)
                p.drawRect(QRectF(x, std::round(n * 0.16), widths[i] * u, std::round(n * 0.68)));
            x += widths[i] * u;
        }
        break;
    }
    default:
        break;
    }
}

// A badge in the lower right quarter, on a light ground of its own.
void PgBadge(QPainter& p, FOPictogramBadge badge, qreal n)
{
    // Must return before the ground is painted, or a pictogram without a badge would get a pale
    // patch in its corner.
    if (badge == FOPictogramBadge::None)
        return;
    // Rounding puts the badge on whole units: 9 wide at 16 and 18 wide at 32.
    const qreal s = std::round(n * 0.56);
    const QRectF b(n - s, n - s, s, s);
    const qreal t = n / 16;  // one pixel of the small size
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    // The ground extends one small-size pixel beyond the badge to the left and top, which
    // separates it from the drawing beneath. On the other two sides it ends at the edge of the
    // square.
    p.drawRoundedRect(b.adjusted(-t, -t, 0, 0), s * 0.25, s * 0.25);
    // The signs are laid out in this rectangle: at 16 it runs from 8 to 15 and at 32 from 16 to
    // 30, in both directions.
    const QRectF in = b.adjusted(t, t, -t, -t);
    const QPointF c = in.center();
    switch (badge) {
    case FOPictogramBadge::Plus:
        fopg::Plus(p, in);
        break;
    case FOPictogramBadge::Cross:
        fopg::Cross(p, in);
        break;
    case FOPictogramBadge::Check:
        PgLine(p, n, fopg::kGreen, 2.2);
        p.drawPolyline(QPolygonF({QPointF(in.left(), c.y()), QPointF(in.left() + in.width() * 0.38, in.bottom()),
                                  QPointF(in.right(), in.top())}));
        break;
    case FOPictogramBadge::Play:
        fopg::Play(p, in);
        break;
    case FOPictogramBadge::Pause:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 150, 30));
        // Both bars are 0.3 wide and stand 0.08 in from their sides, leaving a gap of 0.24 between
        // them.
        p.drawRect(QRectF(in.left() + in.width() * 0.08, in.top(), in.width() * 0.3, in.height()));
        p.drawRect(QRectF(in.right() - in.width() * 0.38, in.top(), in.width() * 0.3, in.height()));
        break;
    case FOPictogramBadge::Stop:
        PgLine(p, n, fopg::kRed.darker(140));
        p.setBrush(fopg::kRed);
        p.drawRect(in.adjusted(t * 0.5, t * 0.5, -t * 0.5, -t * 0.5));
        break;
    case FOPictogramBadge::Pencil:
        fopg::Pencil(p, in);
        break;
    case FOPictogramBadge::Lock:
        PgLine(p, n, fopg::kInk, 1.4);
        p.setBrush(Qt::NoBrush);
        // The shackle is the upper half of an ellipse, so it ends at 0.35 of the height. Two short
        // legs carry it on to 0.5, and the body, painted last from 0.45, hides their ends.
        p.drawArc(QRectF(in.left() + in.width() * 0.22, in.top(), in.width() * 0.56, in.height() * 0.7), 0, 180 * 16);
        p.drawLine(QPointF(in.left() + in.width() * 0.22, in.top() + in.height() * 0.35),
                   QPointF(in.left() + in.width() * 0.22, in.top() + in.height() * 0.5));
        p.drawLine(QPointF(in.right() - in.width() * 0.22, in.top() + in.height() * 0.35),
                   QPointF(in.right() - in.width() * 0.22, in.top() + in.height() * 0.5));
        PgLine(p, n, fopg::kFolderDark);
        p.setBrush(fopg::kFolder);
        p.drawRect(QRectF(in.left(), in.top() + in.height() * 0.45, in.width(), in.height() * 0.55));
        break;
    case FOPictogramBadge::Clock:
        PgClockFace(p, c, in.width() / 2, n);
        break;
    case FOPictogramBadge::Refresh:
        fopg::Reset(p, in);
        break;
    case FOPictogramBadge::Gear:
        fopg::Gear(p, in, QColor(170, 175, 190));
        break;
    case FOPictogramBadge::Star:
        PgStarShape(p, QPointF(c.x(), c.y() + in.height() * 0.05), in.width() / 2 + t * 0.5, n);
        break;
    case FOPictogramBadge::Link:
        PgLine(p, n, fopg::kBlue.darker(130), 1.5);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(in.left(), in.top() + in.height() * 0.28, in.width() * 0.6, in.height() * 0.44),
                          in.height() * 0.2, in.height() * 0.2);
        p.drawRoundedRect(QRectF(in.right() - in.width() * 0.6, in.top() + in.height() * 0.28, in.width() * 0.6,
                                 in.height() * 0.44),
                          in.height() * 0.2, in.height() * 0.2);
        break;
    case FOPictogramBadge::Swap:
        // The arrows get 0.6 of the size so that heads and strokes suit the small area. At 32 that
        // is 19.2, giving heads of about 4.2 and a pen of 2.4. The two run in opposite directions
        // at a quarter and three quarters of the height.
        PgArrow(p, QPointF(in.left(), in.top() + in.height() * 0.25), QPointF(in.right(), in.top() + in.height() * 0.25),
              fopg::kGreen, n * 0.6);
        PgArrow(p, QPointF(in.right(), in.bottom() - in.height() * 0.25), QPointF(in.left(), in.bottom() - in.height() * 0.25),
              fopg::kBlue, n * 0.6);
        break;
    case FOPictogramBadge::Left:
    case FOPictogramBadge::Right:
    case FOPictogramBadge::Up:
    case FOPictogramBadge::Down: {
        p.save();
        p.translate(c);
        // The arrow is drawn pointing up and turned clockwise about the badge's centre, so bUp
        // stays true for all four directions. This relies on the rectangle below being centred on
        // the origin.
        p.rotate(badge == FOPictogramBadge::Right ? 90 : badge == FOPictogramBadge::Down ? 180 : badge == FOPictogramBadge::Left ? 270 : 0);
        fopg::BlockArrow(p, QRectF(-in.width() / 2, -in.height() / 2, in.width(), in.height()), true, fopg::kGreen);
        p.restore();
        break;
    }
    case FOPictogramBadge::Find:
        PgLine(p, n, fopg::kInk, 1.6);
        p.setBrush(fopg::kLightBlue);
        p.drawEllipse(QPointF(in.left() + in.width() * 0.4, in.top() + in.height() * 0.4), in.width() * 0.32,
                      in.width() * 0.32);
        PgLine(p, n, fopg::kInk, 2.2);
        p.drawLine(QPointF(in.left() + in.width() * 0.66, in.top() + in.height() * 0.66), in.bottomRight());
        break;
    case FOPictogramBadge::Split:
        PgLine(p, n, fopg::kPurple, 1.6);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(in.left(), c.y()), QPointF(c.x() - in.width() * 0.1, c.y()));
        // Both branches start where the short stem ends, slightly left of the centre, and go to
        // the two right corners.
        PgArrow(p, QPointF(c.x() - in.width() * 0.1, c.y()), QPointF(in.right(), in.top()), fopg::kPurple, n * 0.6);
        PgArrow(p, QPointF(c.x() - in.width() * 0.1, c.y()), QPointF(in.right(), in.bottom()), fopg::kPurple, n * 0.6);
        break;
    case FOPictogramBadge::Hash:
        PgLine(p, n, fopg::kPurple, 1.5);
        for (int i = 0; i < 2; ++i) {
            // The two pairs of strokes cross at 0.3 and 0.7. The upright ones end 0.1 further left
            // at the bottom, which gives the sign its slant.
            const qreal f = 0.3 + 0.4 * i;
            p.drawLine(QPointF(in.left() + in.width() * f, in.top()), QPointF(in.left() + in.width() * (f - 0.1), in.bottom()));
            p.drawLine(QPointF(in.left(), in.top() + in.height() * f), QPointF(in.right(), in.top() + in.height() * f));
        }
        break;
    // Never reached, because the function has returned earlier. Naming it instead of adding a
    // default lets the compiler warn when a new badge has no case.
    case FOPictogramBadge::None:
        break;
    }
}

}  // namespace

// Draws at the painter's origin in a square of n, so the caller translates first to place it
// elsewhere. The badge comes second because its ground has to cover part of the picture. Save and
// restore give the caller back its pen, brush, clip, transform and render hints.
void FODrawPictogram(QPainter& p, const FOPictogramSpec& spec, qreal n)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    PgBase(p, spec.kind, n);
    PgBadge(p, spec.badge, n);
    p.restore();
}

QIcon FOPictogramIcon(const FOPictogramSpec& spec)
{
    // A spec without a picture gives a null icon even if it names a badge.
    if (spec.kind == FOPictogram::None)
        return QIcon();
    QIcon icon;
    // Each size is drawn afresh instead of scaled, since line widths and rounding depend on n.
    // QPixmap needs a running QGuiApplication, so this cannot be called before one exists.
    for (int n : {16, 32}) {
        QImage img(n, n, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        FODrawPictogram(p, spec, n);
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

// For places that cannot use alpha: the pictogram is blended onto the given ground and the result
// is opaque. The badge's ground is slightly translucent and so takes on a tint of that colour.
QImage FOPictogramImage(const FOPictogramSpec& spec, int n, const QColor& ground)
{
    QImage img(n, n, QImage::Format_RGB32);
    img.fill(ground);
    QPainter p(&img);
    FODrawPictogram(p, spec, n);
    return img;
}

namespace {

// The buffer writes straight into bytes. PNG is lossless, so an exact white or an alpha value
// survives the trip through the registry. A null image cannot be saved and gives an empty array.
QByteArray PgPngOf(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Writes the low 16 bits with the lower byte first, whatever the machine's own byte order: 0x1234
// becomes 34 12. Both at and at + 1 must lie inside the vector.
void PgPut16(std::vector<BYTE>& d, std::size_t at, unsigned v)
{
    d[at] = BYTE(v & 0xFF);
    d[at + 1] = BYTE((v >> 8) & 0xFF);
}

}  // namespace

void FORegisterPictogramBitmap(UINT nId, const QImage& img)
{
    CBitmap probe;
    // Loading is the test for an existing bitmap: if one is found under the id it is kept, so the
    // first registration wins and a repeated call changes nothing.
    if (probe.LoadBitmap(nId))
        return;
    const QByteArray bytes = PgPngOf(img);
    GdiRegisterBitmapResource(nId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QByteArray FOPngBytes(const QImage& img) { return PgPngOf(img); }

void FORegisterWindowIcon(UINT nId, const QImage& img)
{
    // Registers the bare PNG under the id with no group directory, and without checking for an
    // existing icon first, unlike FORegisterPictogramIcon. ARGB32 makes the encoder keep the alpha
    // channel.
    const QByteArray png = PgPngOf(img.convertToFormat(QImage::Format_ARGB32));
    AfxRegisterResource(u"ICON", nId, png.constData(), static_cast<std::size_t>(png.size()));
}

void FORegisterWindowIcon(UINT nId, const FOPictogramSpec& spec, int n)
{
    QImage img(n, n, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    FODrawPictogram(p, spec, n);
    // The painter must let go of the image before the other overload converts and encodes it.
    p.end();
    FORegisterWindowIcon(nId, img);
}

void FORegisterWindowCursor(UINT nId, const QImage& img, const QPoint& hotSpot)
{
    QImage cursor = img.convertToFormat(QImage::Format_ARGB32);
    // PNG has no field for a hot spot, so it travels as a text entry, "3,5" for the point 3, 5.
    // The text must be set before encoding, and its key and format have to stay in step with
    // whatever reads the cursor. It is set on a copy because img is const.
    cursor.setText(QStringLiteral("HotSpot"), QStringLiteral("%1,%2").arg(hotSpot.x()).arg(hotSpot.y()));
    const QByteArray png = PgPngOf(cursor);
    AfxRegisterResource(RT_CURSOR, nId, png.constData(), static_cast<std::size_t>(png.size()));
}

void FORegisterPictogramIcon(UINT nId, const QImage& img)
{
    const BYTE* p = nullptr;
    std::size_t n = 0;
    // Looks for the group rather than the single image, because the group is what an icon id
    // refers to. Returning here leaves an existing icon wholly untouched, as neither of the two
    // resources has been written yet.
    if (FOFindResource(FO_RT_GROUP_ICON, nId, p, n))
        return;
    const QByteArray png = PgPngOf(img.convertToFormat(QImage::Format_ARGB32));
    FORegisterResource(FO_RT_ICON, nId, png.constData(), static_cast<std::size_t>(png.size()));
    // Holds the 6-byte directory header and one 14-byte entry, 20 bytes in all. Starting from
    // zeros covers the reserved fields and the colour count, which are not written below.
    std::vector<BYTE> group(6 + 14, 0);
    PgPut16(group, 2, 1);  // icons
    PgPut16(group, 4, 1);  // one entry
    // One byte each for width and height: 256 wraps to 0, which the icon format reads as 256.
    // Larger images do not fit this entry.
    group[6] = BYTE(img.width());
    group[7] = BYTE(img.height());
    // One plane and, in the next field, 32 bits per pixel, which agrees with the ARGB32 image
    // encoded above.
    PgPut16(group, 6 + 4, 1);
    PgPut16(group, 6 + 6, 32);
    const auto size = static_cast<DWORD>(png.size());
    // The 32-bit length is stored as two halves, low one first. A PNG of 70000 bytes gives 0x1170
    // and then 1.
    PgPut16(group, 6 + 8, size & 0xFFFF);
    PgPut16(group, 6 + 10, size >> 16);
    // The entry finds its image by this number, so it must equal the id used for FO_RT_ICON above.
    // The field has 16 bits, which limits nId to 65535.
    PgPut16(group, 6 + 12, nId);
    FORegisterResource(FO_RT_GROUP_ICON, nId, group.data(), group.size());
}

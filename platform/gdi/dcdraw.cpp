// Lines, curves, filled shapes, paths and pixels.
#include "gdi_p.h"
#include "imageencode.h"

#include <QPaintEngine>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using namespace gdi;

namespace {

// 8x8 hatch patterns, one byte per row, most significant bit leftmost.
const unsigned char kHatch[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                          // HS_HORIZONTAL
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},     // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},     // HS_FDIAGONAL (top-left to bottom-right)
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},     // HS_BDIAGONAL (bottom-left to top-right)
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},     // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},     // HS_DIAGCROSS
};

QPolygonF ToPoly(const QPolygon& p)
{
    QPolygonF r;
    r.reserve(p.size());
    for (const QPoint& q : p)
        r << QPointF(q);
    return r;
}

// The integer value of a coordinate, when it is one well inside the range of int.
bool Whole(qreal v, int& out)
{
    // The comparison is negated so that a NaN, which compares false, is refused too. The bound
    // keeps the cast to int in range with room for the caller's small offsets.
    if (!(std::abs(v) < qreal(1 << 30)) || v != std::floor(v))
        return false;
    out = int(v);
    return true;
}

// The pixels a filled path lights when it is one closed axis-aligned figure of four integer
// corners: those whose centres lie inside, from the lower corner to one short of the upper.
bool FillPixels(const QPainterPath& path, QRect& out)
{
    // Four elements are a figure left open at its last corner, which a fill closes by itself; five
    // are one that returns to its start.
    const int n = path.elementCount();
    if (n != 4 && n != 5)
        return false;
    int x[5], y[5];
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if ((i == 0) != e.isMoveTo() || (i > 0 && !e.isLineTo()) || !Whole(e.x, x[i]) || !Whole(e.y, y[i]))
            return false;
    }
    // A fifth point elsewhere would add another corner, so the figure would no longer be a plain
    // rectangle.
    if (n == 5 && (x[4] != x[0] || y[4] != y[0]))
        return false;
    // Edges alternate between horizontal and vertical, whichever comes first.
    const bool across = y[0] == y[1];
    // Each edge must be level or upright in turn. With across set, edges 0 and 2 must keep y and
    // edges 1 and 3 must keep x; otherwise the roles swap. The modulo brings the last edge back to
    // corner 0.
    for (int k = 0; k < 4; ++k) {
        const int j = (k + 1) % 4;
        if ((k % 2 == 0) == across ? y[k] != y[j] : x[k] != x[j])
            return false;
    }
    // The corners (2,3), (7,3), (7,6), (2,6) give the pixels 2 to 6 across and 3 to 5 down. A
    // figure without width or height gives an empty QRect, which Fill takes as nothing to draw.
    out = QRect(QPoint(std::min(x[0], x[2]), std::min(y[0], y[2])),
                QPoint(std::max(x[0], x[2]) - 1, std::max(y[0], y[2]) - 1));
    return true;
}

// The pixels a one-pixel pen lights along a single horizontal or vertical segment: from the
// lower end to one short of the upper, whichever way the segment runs.
bool LinePixels(const QPainterPath& path, QRect& out)
{
    if (path.elementCount() != 2)
        return false;
    const QPainterPath::Element a = path.elementAt(0), b = path.elementAt(1);
    int ax, ay, bx, by;
    if (!a.isMoveTo() || !b.isLineTo() || !Whole(a.x, ax) || !Whole(a.y, ay) || !Whole(b.x, bx) ||
        !Whole(b.y, by))
        return false;
    // From x 2 to x 10 this gives the pixels 2 to 9. A segment of no length gives an empty
    // rectangle and still returns true, so Stroke draws nothing for it.
    if (ay == by)
        out = QRect(QPoint(std::min(ax, bx), ay), QPoint(std::max(ax, bx) - 1, ay));
    else if (ax == bx)
        out = QRect(QPoint(ax, std::min(ay, by)), QPoint(ax, std::max(ay, by) - 1));
    else
        return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Pens, brushes and raster operations

bool DCImpl::MakePen(QPen& qp, int* widthD, bool* dashed) const
{
    const PenData* p = s.pen.get();
    if (!p)
        return false;
    UINT dash = p->style & PS_STYLE_MASK;
    if (dash == PS_NULL)
        return false;
    COLORREF c = p->dcPen ? s.dcPenColor : p->color;
    // These three raster operations are settled by changing the colour, so they need no
    // composition mode and work on paged devices as well. The mask drops the top byte of the
    // inverted COLORREF: 0x0000FF becomes 0xFFFF00.
    if (s.rop2 == R2_BLACK)
        c = RGB(0, 0, 0);
    else if (s.rop2 == R2_WHITE)
        c = RGB(255, 255, 255);
    else if (s.rop2 == R2_NOTCOPYPEN)
        c = ~c & 0x00FFFFFF;
    const bool geometric = !p->extended || (p->style & PS_TYPE_MASK) == PS_GEOMETRIC;
    // An extended pen that is not geometric is one pixel wide whatever its width says; the others
    // scale with the mapping. A width that maps to 1 or less is treated as a thin pen.
    const int w = geometric ? s.map.LenXtoD(p->width) : 1;
    const bool cosmetic = w <= 1;
    if (!p->extended && !cosmetic && dash != PS_SOLID && dash != PS_INSIDEFRAME)
        dash = PS_SOLID;  // wide pens of the simple kind draw solid
    if (dash == PS_INSIDEFRAME)
        dash = PS_SOLID;
    qp = QPen(Color(c));
    qp.setStyle(Qt::SolidLine);
    if (cosmetic) {
        // Width 0 is Qt's pen of one pixel under any transform, and Stroke recognises its fast
        // case by it. Other devices get a real width of 1.
        qp.setWidth(IsRaster() ? 0 : 1);
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
    } else {
        qp.setWidth(w);
        Qt::PenCapStyle cap = Qt::RoundCap;
        Qt::PenJoinStyle join = Qt::RoundJoin;
        if (p->extended) {
            switch (p->style & PS_ENDCAP_MASK) {
            case PS_ENDCAP_SQUARE: cap = Qt::SquareCap; break;
            case PS_ENDCAP_FLAT: cap = Qt::FlatCap; break;
            default: break;
            }
            switch (p->style & PS_JOIN_MASK) {
            case PS_JOIN_BEVEL: join = Qt::BevelJoin; break;
            case PS_JOIN_MITER: join = Qt::MiterJoin; break;
            default: break;
            }
        }
        qp.setCapStyle(cap);
        qp.setJoinStyle(join);
    }
    QList<qreal> pattern;
    // Qt measures dashes in pen widths, so wide pens use short counts: PS_DASH at width 4 draws 12
    // pixels and leaves 4. Thin pens give their lengths in pixels directly.
    const qreal unit = cosmetic ? 1.0 : qreal(w);
    auto units = [&](std::initializer_list<int> v) {
        for (int x : v)
            pattern << qreal(x);
    };
    switch (dash) {
    case PS_DASH: cosmetic ? units({18, 6}) : units({3, 1}); break;
    case PS_DOT: cosmetic ? units({3, 3}) : units({1, 1}); break;
    case PS_DASHDOT: cosmetic ? units({9, 6, 3, 6}) : units({3, 1, 1, 1}); break;
    case PS_DASHDOTDOT: cosmetic ? units({9, 3, 3, 3, 3, 3}) : units({3, 1, 1, 1, 1, 1}); break;
    case PS_ALTERNATE: units({1, 1}); break;
    case PS_USERSTYLE:
        for (DWORD e : p->entries) {
            // The entry is capped before the cast to int, so a huge DWORD cannot turn negative.
            // With a one-to-one mapping and a pen of width 4, an entry of 10 becomes 2.5 pen
            // widths.
            const qreal len = cosmetic ? qreal(e) : qreal(s.map.LenXtoD(int(std::min<DWORD>(e, 1u << 24))));
            // The small floor keeps a zero entry from reaching Qt as a dash of no length.
            pattern << std::max(len / unit, 0.001);
        }
        // Qt expects dash and gap in pairs. Three entries a, b, c become a, b, c, a, b, c, so the
        // second round swaps which entries are drawn. The copy keeps the list from being appended
        // to itself while it grows.
        if (pattern.size() % 2)
            pattern += QList<qreal>(pattern);  // an odd pattern repeats with swapped phases
        break;
    default: break;
    }
    if (!pattern.isEmpty())
        qp.setDashPattern(pattern);
    if (dashed)
        *dashed = !pattern.isEmpty();
    if (widthD)
        *widthD = cosmetic ? 1 : w;
    return true;
}

bool DCImpl::MakeBrush(QBrush& brush) const
{
    if (!s.brush)
        return false;
    return MakeBrush(*s.brush, brush);
}

// Turns a brush into a QBrush under the current colours and raster operation. False means that no
// filling is wanted or possible, and callers then skip the fill without treating it as an error.
bool DCImpl::MakeBrush(const BrushData& b, QBrush& brush) const
{
    // Applies the same three colour-only raster operations as MakePen, so that outline and
    // interior agree.
    auto ropColor = [&](COLORREF c) {
        if (s.rop2 == R2_BLACK)
            return RGB(0, 0, 0);
        if (s.rop2 == R2_WHITE)
            return RGB(255, 255, 255);
        if (s.rop2 == R2_NOTCOPYPEN)
            return ~c & 0x00FFFFFF;
        return c;
    };
    switch (b.style) {
    case BS_NULL:
        return false;
    case BS_SOLID:
        brush = QBrush(Color(ropColor(b.dcBrush ? s.dcBrushColor : b.color)));
        return true;
    case BS_HATCHED: {
        QImage img(8, 8, QImage::Format_ARGB32);
        const QRgb fg = Color(ropColor(b.color)).rgba();
        // In transparent mode the gaps between hatch lines get alpha 0, so what lies beneath shows
        // through; in opaque mode they take the background colour.
        const QRgb bg = s.bkMode == OPAQUE ? Color(ropColor(s.bkColor)).rgba() : qRgba(0, 0, 0, 0);
        // The hatch index is clamped because it selects a row of a table with six entries.
        const int h = std::clamp(b.hatch, 0, 5);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (kHatch[h][y] & (0x80 >> x)) ? fg : bg);
        brush = QBrush(img);
        return true;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        if (b.pattern.isNull())
            return false;
        QImage img = b.pattern.convertToFormat(QImage::Format_RGB32);
        // A one-bit pattern has no colours of its own: light pixels take the DC's background
        // colour and dark ones its text colour, as they are when the brush is used. The split is
        // at a grey of 128.
        if (b.monoPattern) {
            const QRgb fg = Color(ropColor(s.textColor)).rgb();
            const QRgb bg = Color(ropColor(s.bkColor)).rgb();
            for (int y = 0; y < img.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qGray(line[x]) >= 128 ? bg : fg;
            }
        } else if (IsMono()) {
            for (int y = 0; y < img.height(); ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
            }
        }
        brush = QBrush(img);
        return true;
    }
    default:
        return false;
    }
}

void DCImpl::SetRop(QPainter* p) const
{
    // Paged devices keep their normal composition, since the bitwise modes need destination pixels
    // to combine with.
    if (!IsRaster())
        return;
    QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
    switch (s.rop2) {
    case R2_NOTMERGEPEN: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_NOT: m = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: m = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTMASKPEN: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKPEN: m = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTXORPEN: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGENOTPEN: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case R2_MERGEPEN: m = QPainter::RasterOp_SourceOrDestination; break;
    // R2_COPYPEN stays with SourceOver, and so do R2_BLACK, R2_WHITE and R2_NOTCOPYPEN, whose
    // effect MakePen and MakeBrush have already put into the colour.
    default: break;
    }
    p->setCompositionMode(m);
}

// Draws an outline with the selected pen. With indexCoords the coordinates name pixels, and on a
// bitmap they are moved by half a pixel to the pixel centres.
void DCImpl::Stroke(const QPainterPath& path, bool indexCoords)
{
    if (RopSkips())
        return;
    QPen pen;
    bool dashed = false;
    int width = 0;
    if (!MakePen(pen, &width, &dashed))
        return;
    // The bounds are noted before the painter is asked for, so they are recorded even when there
    // is nothing to paint on.
    NoteBounds(path, width);
    QPainter* p = P();
    if (!p)
        return;
    SetRop(p);
    // A plain thin line along an axis on a bitmap is a run of pixels.
    QRect run;
    // The shortcut holds only for a plain copy: another raster operation needs its composition
    // mode over the path, gaps need the dash code, and shifted coordinates would light other
    // pixels.
    if (IsRaster() && s.rop2 == R2_COPYPEN && !indexCoords && !dashed && pen.widthF() == 0 &&
        LinePixels(path, run)) {
        if (!run.isEmpty())
            p->fillRect(run, pen.color());
        return;
    }
    p->setBrush(Qt::NoBrush);
    if (indexCoords && IsRaster())
        p->translate(0.5, 0.5);
    // In opaque mode the gaps of a dashed line show the background colour. A solid line in that
    // colour goes down first and the dashes on top. The XOR and NOT operations are left out,
    // because pixels under a dash would be combined twice.
    if (dashed && s.bkMode == OPAQUE && s.rop2 != R2_XORPEN && s.rop2 != R2_NOTXORPEN && s.rop2 != R2_NOT) {
        QPen gap = pen;
        gap.setStyle(Qt::SolidLine);
        gap.setColor(Color(s.bkColor));
        p->setPen(gap);
        p->drawPath(path);
    }
    p->setPen(pen);
    p->drawPath(path);
}

void DCImpl::Fill(const QPainterPath& path, const QBrush& brush, bool indexCoords)
{
    if (RopSkips())
        return;
    NoteBounds(path, 0);
    QPainter* p = P();
    if (!p)
        return;
    SetRop(p);
    // A solid upright rectangle on a bitmap is filled as one block.
    QRect block;
    // Same conditions as the shortcut in Stroke, with a solid brush in place of a solid thin pen.
    // Patterns need the brush origin and so take the path below.
    if (IsRaster() && s.rop2 == R2_COPYPEN && !indexCoords && brush.style() == Qt::SolidPattern &&
        FillPixels(path, block)) {
        if (!block.isEmpty())
            p->fillRect(block, brush.color());
        return;
    }
    if (indexCoords && IsRaster())
        p->translate(0.5, 0.5);
    p->setPen(Qt::NoPen);
    p->setBrush(brush);
    // Anchors a pattern to the DC's brush origin, so fills that touch continue the same tiling.
    p->setBrushOrigin(QPointF(s.brushOrg.x, s.brushOrg.y));
    p->drawPath(path);
}

void DCImpl::StrokeAndFill(const QPainterPath& path, bool fill, bool indexCoords)
{
    // The interior goes first so that the outline lies on top of it. A null brush skips the fill
    // and still leaves the outline.
    if (fill) {
        QBrush b;
        if (MakeBrush(b))
            Fill(path, b, indexCoords);
    }
    Stroke(path, indexCoords);
}

bool DCImpl::EmitClosed(const QPainterPath& figure, bool fill, bool indexCoords)
{
    // Between BeginPath and EndPath the figure is collected and nothing is drawn; pen, brush and
    // the fill argument play no part until the path is used.
    if (pathOpen) {
        path.addPath(figure);
        return true;
    }
    StrokeAndFill(figure, fill, indexCoords);
    return true;
}

bool DCImpl::EmitLines(const QPainterPath& figure, bool indexCoords)
{
    if (pathOpen) {
        path.addPath(figure);
        return true;
    }
    Stroke(figure, indexCoords);
    return true;
}

static Qt::FillRule Rule(int mode) { return mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

// ---------------------------------------------------------------------------------------
// Lines

CPoint CDC::GetCurrentPosition() const { return m_impl->s.curPos; }

CPoint CDC::MoveTo(int x, int y)
{
    DCImpl& d = *m_impl;
    Rec(d, u"MoveTo(%d,%d)", x, y);
    CPoint old = d.s.curPos;
    d.s.curPos = CPoint(x, y);
    // The attribute DC, when there is one, follows the position so that queries made through it
    // agree with the drawing.
    if (m_pAttribDC)
        m_pAttribDC->m_impl->s.curPos = d.s.curPos;
    // In an open path a move also starts a new figure there.
    if (d.pathOpen)
        d.path.moveTo(d.ToD(x, y));
    return old;
}
CPoint CDC::MoveTo(POINT p) { return MoveTo(p.x, p.y); }

// Continues the open figure of the path from the current position.
static void PathFrom(DCImpl& d)
{
    const QPointF cur(d.ToD(d.s.curPos));
    // A moveTo is added only if the path is empty or stands elsewhere. Lines that follow one
    // another therefore stay one figure, with proper joins and a working CloseFigure, instead of
    // falling into separate segments.
    if (d.path.elementCount() == 0 || d.path.currentPosition() != cur)
        d.path.moveTo(cur);
}

BOOL CDC::LineTo(int x, int y)
{
    DCImpl& d = *m_impl;
    Rec(d, u"LineTo(%d,%d)", x, y);
    const QPoint a = d.ToD(d.s.curPos), b = d.ToD(x, y);
    // Has to run before curPos is replaced below, as it starts the figure from the old position.
    if (d.pathOpen)
        PathFrom(d);
    d.s.curPos = CPoint(x, y);
    if (m_pAttribDC)
        m_pAttribDC->m_impl->s.curPos = d.s.curPos;
    if (d.pathOpen) {
        d.path.lineTo(b);
        return TRUE;
    }
    QPainterPath p(a);
    p.lineTo(b);
    d.Stroke(p);
    return TRUE;
}
BOOL CDC::LineTo(POINT p) { return LineTo(p.x, p.y); }

BOOL CDC::Polyline(const POINT* pts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Polyline(%d)", n);
    if (!pts || n < 2)
        return FALSE;
    QPainterPath p(d.ToD(pts[0]));
    for (int i = 1; i < n; ++i)
        p.lineTo(d.ToD(pts[i]));
    // Polyline neither reads nor moves the current position; PolylineTo does both.
    return d.EmitLines(p);
}

BOOL CDC::PolylineTo(const POINT* pts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolylineTo(%d)", n);
    if (!pts || n < 1)
        return FALSE;
    if (d.pathOpen) {
        PathFrom(d);
        for (int i = 0; i < n; ++i)
            d.path.lineTo(d.ToD(pts[i]));
    } else {
        QPainterPath p(d.ToD(d.s.curPos));
        for (int i = 0; i < n; ++i)
            p.lineTo(d.ToD(pts[i]));
        d.Stroke(p);
    }
    // Kept in logical units, straight from the caller's last point, so no rounding through device
    // pixels creeps in.
    d.s.curPos = pts[n - 1];
    return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* pts, const DWORD* counts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolyPolyline(%d)", n);
    if (!pts || !counts || n <= 0)
        return FALSE;
    QPainterPath p;
    for (int i = 0; i < n; ++i) {
        // A count that does not fit an int turns negative and is refused with the other counts
        // below 2. Nothing has been drawn by then, because the figures are emitted together at the
        // end.
        const int c = int(counts[i]);
        if (c < 2)
            return FALSE;
        p.moveTo(d.ToD(pts[0]));
        for (int k = 1; k < c; ++k)
            p.lineTo(d.ToD(pts[k]));
        // The points of the polylines lie one after another in a single array, so the pointer
        // moves on by each count.
        pts += c;
    }
    return d.EmitLines(p);
}

BOOL CDC::PolyBezier(const POINT* pts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolyBezier(%d)", n);
    // One start point and then three points for each curve: 4, 7 or 10 points are valid, 5 or 6
    // are not.
    if (!pts || n < 4 || (n - 1) % 3 != 0)
        return FALSE;
    QPainterPath p(d.ToD(pts[0]));
    for (int i = 1; i + 2 < n; i += 3)
        p.cubicTo(d.ToD(pts[i]), d.ToD(pts[i + 1]), d.ToD(pts[i + 2]));
    return d.EmitLines(p);
}

BOOL CDC::PolyBezierTo(const POINT* pts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolyBezierTo(%d)", n);
    // The current position serves as the start, so the count must be a whole multiple of three.
    if (!pts || n < 3 || n % 3 != 0)
        return FALSE;
    QPainterPath local(d.ToD(d.s.curPos));
    // One loop serves both cases: the curves go into the DC's open path or into a local one that
    // is stroked at the end.
    QPainterPath& p = d.pathOpen ? d.path : local;
    if (d.pathOpen)
        PathFrom(d);
    for (int i = 0; i + 2 < n; i += 3)
        p.cubicTo(d.ToD(pts[i]), d.ToD(pts[i + 1]), d.ToD(pts[i + 2]));
    if (!d.pathOpen)
        d.Stroke(local);
    d.s.curPos = pts[n - 1];
    return TRUE;
}

BOOL CDC::PolyDraw(const POINT* pts, const BYTE* types, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolyDraw(%d)", n);
    if (!pts || !types || n < 0)
        return FALSE;
    // Validate first so that nothing is drawn for a bad list.
    for (int i = 0; i < n; ++i) {
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        // Compared with its close flag still in place, so a move combined with PT_CLOSEFIGURE
        // falls through to the refusal.
        if (types[i] == PT_MOVETO)
            continue;
        if (t == PT_LINETO)
            continue;
        if (t == PT_BEZIERTO) {
            // A curve takes three entries in a row of the Bezier kind. Checking i + 2 against n
            // here is what lets the drawing loop read pts[i + 2] without a test of its own.
            if (i + 2 >= n || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
                (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
                return FALSE;
            i += 2;
            continue;
        }
        return FALSE;
    }
    QPainterPath local(d.ToD(d.s.curPos));
    QPainterPath& p = d.pathOpen ? d.path : local;
    if (d.pathOpen)
        PathFrom(d);
    // start remembers where the current figure began, because closing a figure takes the position
    // back there.
    CPoint cur = d.s.curPos, start = d.s.curPos;
    for (int i = 0; i < n; ++i) {
        if (types[i] == PT_MOVETO) {
            p.moveTo(d.ToD(pts[i]));
            cur = start = pts[i];
            continue;
        }
        const BYTE t = types[i] & ~PT_CLOSEFIGURE;
        BYTE last = types[i];
        if (t == PT_LINETO) {
            p.lineTo(d.ToD(pts[i]));
            cur = pts[i];
        } else {
            p.cubicTo(d.ToD(pts[i]), d.ToD(pts[i + 1]), d.ToD(pts[i + 2]));
            cur = pts[i + 2];
            // The close flag of a curve is honoured on its third point, the one where it ends.
            last = types[i + 2];
            i += 2;
        }
        if (last & PT_CLOSEFIGURE) {
            p.closeSubpath();
            cur = start;
        }
    }
    if (!d.pathOpen)
        d.Stroke(local);
    d.s.curPos = cur;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Arcs and filled shapes

namespace {

// The outline rectangle of a GDI bounding box: the shape fits in left..right-1.
QRectF Outline(const QRect& r, int insideFrame)
{
    // A box of 10 pixels covers 0 to 9, so the outline runs from coordinate 0 to 9 and is one less
    // in width and height.
    QRectF f(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (insideFrame > 1) {
        // Moves the outline inwards so that a wide pen stays within the box. A pen of 5 gives h =
        // 2.5 and an inset of 2 on each side; a pen of 1 needs none.
        const qreal h = insideFrame / 2.0;
        f.adjust(h - 0.5, h - 0.5, -(h - 0.5), -(h - 0.5));
    }
    return f;
}

// The device width of a pen that must stay inside the frame, or 0 for other styles. MakePen turns
// this style into a solid one, so it has to be read from the pen data itself.
int InsideFrame(const DCImpl& d)
{
    if (!d.s.pen || (d.s.pen->style & PS_STYLE_MASK) != PS_INSIDEFRAME)
        return 0;
    QPen p;
    int w = 0;
    return d.MakePen(p, &w) ? w : 0;
}

// Parametric angles (degrees, counter-clockwise on the device) of the radial points.
void ArcAngles(const QRectF& r, QPointF ps, QPointF pe, int dir, qreal& start, qreal& sweep)
{
    const QPointF c = r.center();
    // The floor keeps a box one pixel wide or high, whose outline has no extent there, from
    // collapsing the angle formula to zero.
    const qreal rx = std::max<qreal>(r.width() / 2, 1e-9), ry = std::max<qreal>(r.height() / 2, 1e-9);
    auto angle = [&](QPointF p) {
        const qreal dx = p.x() - c.x(), dy = p.y() - c.y();
        if (dx == 0 && dy == 0)
            return qreal(0);
        // Qt's arcs take the ellipse's parameter, not the visual angle, so the offsets are scaled
        // by the radii. With rx 20 and ry 10, a point 10 right and 10 up gives atan2(200, 100),
        // about 63.4 degrees and not 45. The minus sign is there because y grows downwards.
        return std::atan2(-dy * rx, dx * ry) * 180.0 / M_PI;
    };
    start = angle(ps);
    const qreal end = angle(pe);
    sweep = end - start;
    // Brings the sweep into -360 up to but not including 0 for clockwise and above 0 up to 360
    // otherwise. From 0 to 90 degrees the sweep is 90 counter-clockwise and -270 clockwise. Equal
    // angles give a full turn.
    if (dir == AD_CLOCKWISE) {
        while (sweep >= 0)
            sweep -= 360;
        while (sweep < -360)
            sweep += 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
        while (sweep > 360)
            sweep -= 360;
    }
}

}  // namespace

// Builds the common figure of the arc calls: kind 0 is the open arc, 1 closes it with a chord and
// 2 runs through the centre as a pie. An empty box gives false and leaves out untouched. The
// optional points receive the arc's ends in device coordinates and are set only for kinds 0 and 1.
static bool ArcFigure(DCImpl& d, int x1, int y1, int x2, int y2, POINT ps, POINT pe, int kind, QPainterPath& out,
                      QPointF* startPt = nullptr, QPointF* endPt = nullptr)
{
    const QRect r = d.RectToD(x1, y1, x2, y2);
    if (r.width() <= 0 || r.height() <= 0)
        return false;
    const QRectF o = Outline(r, InsideFrame(d));
    qreal a0 = 0, sweep = 0;
    ArcAngles(o, QPointF(d.ToD(ps)), QPointF(d.ToD(pe)), d.s.arcDirection, a0, sweep);
    QPainterPath p;
    if (kind == 2) {  // pie
        p.moveTo(o.center());
        p.arcTo(o, a0, sweep);
        p.closeSubpath();
    } else {
        // Starts the figure on the ellipse itself. Without it arcTo would draw a line from the
        // origin to the start of the arc.
        p.arcMoveTo(o, a0);
        if (startPt)
            *startPt = p.currentPosition();
        p.arcTo(o, a0, sweep);
        if (endPt)
            *endPt = p.currentPosition();
        if (kind == 1)
            p.closeSubpath();
    }
    p.setFillRule(Rule(d.s.fillMode));
    out = p;
    return true;
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Arc(%d,%d,%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3, x4, y4);
    QPainterPath p;
    if (!ArcFigure(d, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4}, 0, p))
        return FALSE;
    // The radial points only set directions and need not lie on the ellipse. The coordinates name
    // pixels, hence the second argument.
    return d.EmitLines(p, true);
}
BOOL CDC::Arc(LPCRECT r, POINT a, POINT b) { return Arc(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }

BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DCImpl& d = *m_impl;
    Rec(d, u"ArcTo(%d,%d,%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3, x4, y4);
    QPainterPath arc;
    QPointF s0, s1;
    if (!ArcFigure(d, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4}, 0, arc, &s0, &s1))
        return FALSE;
    QPainterPath p(QPointF(d.ToD(d.s.curPos)));
    // Joins the current position to the start of the arc; connectPath then continues the same
    // figure instead of opening a new one.
    p.lineTo(s0);
    p.connectPath(arc);
    if (d.pathOpen) {
        PathFrom(d);
        d.path.connectPath(p);
    } else {
        d.Stroke(p);
    }
    // The position moves to where the arc really ends, not to the radial point given. That end is
    // known in device units only, so it is rounded and mapped back to logical ones.
    const POINT endDev{qRound(s1.x()), qRound(s1.y())};
    POINT endLog = endDev;
    DPtoLP(&endLog);
    d.s.curPos = endLog;
    return TRUE;
}
BOOL CDC::ArcTo(LPCRECT r, POINT a, POINT b) { return ArcTo(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Pie(%d,%d,%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3, x4, y4);
    QPainterPath p;
    if (!ArcFigure(d, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4}, 2, p))
        return FALSE;
    return d.EmitClosed(p, true, true);
}
BOOL CDC::Pie(LPCRECT r, POINT a, POINT b) { return Pie(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Chord(%d,%d,%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3, x4, y4);
    QPainterPath p;
    if (!ArcFigure(d, x1, y1, x2, y2, POINT{x3, y3}, POINT{x4, y4}, 1, p))
        return FALSE;
    return d.EmitClosed(p, true, true);
}
BOOL CDC::Chord(LPCRECT r, POINT a, POINT b) { return Chord(r->left, r->top, r->right, r->bottom, a.x, a.y, b.x, b.y); }

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Rectangle(%d,%d,%d,%d)", x1, y1, x2, y2);
    const QRect r = d.RectToD(x1, y1, x2, y2);
    // An empty box is a success that draws nothing, unlike in the arc calls, which return FALSE
    // for it.
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    const int inside = InsideFrame(d);
    const QRectF o = Outline(r, inside);
    QPainterPath outline;
    outline.addPolygon(QPolygonF(o));
    outline.closeSubpath();
    // In an open path only the outline counts, so the fill worked out below is not needed.
    if (d.pathOpen)
        return d.EmitClosed(outline, false);
    QPen pen;
    int w = 0;
    const bool hasPen = d.MakePen(pen, &w);
    QBrush brush;
    if (d.MakeBrush(brush)) {
        QPainterPath inner;
        if (!hasPen)
            inner.addRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
        else if (w <= 1)
            inner.addRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 2));
        else
            inner = outline;
        if (!inner.isEmpty())
            d.Fill(inner, brush);
    }
    d.Stroke(outline);
    return TRUE;
}
BOOL CDC::Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    DCImpl& d = *m_impl;
    Rec(d, u"RoundRect(%d,%d,%d,%d,%d,%d)", x1, y1, x2, y2, x3, y3);
    const QRect r = d.RectToD(x1, y1, x2, y2);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    const QRectF o = Outline(r, InsideFrame(d));
    // The arguments are the full width and height of the corner ellipse, so they are halved, then
    // limited to half the box so that two corners cannot overlap.
    const qreal rx = std::min<qreal>(d.s.map.LenXtoD(std::abs(x3)) / 2.0, o.width() / 2);
    const qreal ry = std::min<qreal>(d.s.map.LenYtoD(std::abs(y3)) / 2.0, o.height() / 2);
    QPainterPath p;
    p.addRoundedRect(o, rx, ry);
    return d.EmitClosed(p, true, true);
}
BOOL CDC::RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Ellipse(%d,%d,%d,%d)", x1, y1, x2, y2);
    const QRect r = d.RectToD(x1, y1, x2, y2);
    if (r.width() <= 0 || r.height() <= 0)
        return TRUE;
    QPainterPath p;
    p.addEllipse(Outline(r, InsideFrame(d)));
    return d.EmitClosed(p, true, true);
}
BOOL CDC::Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }

BOOL CDC::Polygon(const POINT* pts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"Polygon(%d)", n);
    if (!pts || n < 2)
        return FALSE;
    QPolygon poly;
    for (int i = 0; i < n; ++i)
        poly << d.ToD(pts[i]);
    QPainterPath p;
    // The fill mode decides how a self-crossing polygon is filled: WINDING fills the overlaps, the
    // other mode leaves alternate areas empty.
    p.setFillRule(Rule(d.s.fillMode));
    p.addPolygon(ToPoly(poly));
    p.closeSubpath();
    return d.EmitClosed(p, true);
}

BOOL CDC::PolyPolygon(const POINT* pts, const INT* counts, int n)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PolyPolygon(%d)", n);
    if (!pts || !counts || n <= 0)
        return FALSE;
    QPainterPath p;
    p.setFillRule(Rule(d.s.fillMode));
    for (int i = 0; i < n; ++i) {
        // Returns before anything has been drawn, as the polygons are first gathered into one
        // path. That single path also makes the fill mode work across polygons, so one can cut a
        // hole in another.
        if (counts[i] < 2)
            return FALSE;
        QPolygon poly;
        for (int k = 0; k < counts[i]; ++k)
            poly << d.ToD(pts[k]);
        p.addPolygon(ToPoly(poly));
        p.closeSubpath();
        pts += counts[i];
    }
    return d.EmitClosed(p, true);
}

// ---------------------------------------------------------------------------------------
// Rectangles and regions without the pen

// n pixels set to the value, written past the caches (a page is larger than they are); the
// writes are visible to other threads after PixelsStreamed.
static void StreamPixels(quint32* p, int n, quint32 value)
{
#if defined(__SSE2__)
    // The streaming store needs an address divisible by 16, so single pixels are written up to the
    // next such address. Starting 8 bytes past one, a run of 11 writes 2 pixels singly, streams 8
    // and leaves 1 for the fill at the end.
    for (; n > 0 && (reinterpret_cast<std::uintptr_t>(p) & 15) != 0; --n)
        *p++ = value;
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    for (; n >= 4; n -= 4, p += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
#endif
    std::fill_n(p, n, value);
}

static void PixelsStreamed()
{
#if defined(__SSE2__)
    // Orders the streamed writes of the calling thread only, so each worker has to call it itself
    // after its last row.
    _mm_sfence();
#endif
}

// A large opaque fill of an image (a page at print resolution) written straight into its
// pixels, its rows shared among the encoders' threads: the pixels the painter's fill gives.
static bool FillLargeSolid(DCImpl& d, QPainter& p, const QRegion& rgn, const QColor& colour,
                           QPainter::CompositionMode mode)
{
    // About two million pixels. A page of 1240 by 1754 holds 2,174,960 and qualifies; 1000 by 2000
    // stays with the painter.
    constexpr long long kLarge = 1LL << 21;
    // Memory, not the cores, bounds a fill: a few threads are as fast as many.
    const int nThreads = std::min(GdiEncoderThreads(), 4);
    // Writing pixels directly equals the painter's result only if nothing is blended, so the
    // colour must be opaque and the mode a plain copy. Returning false always means that nothing
    // was written and the caller should paint as usual.
    if (nThreads < 2 || colour.alpha() != 255 || !d.IsRaster() ||
        (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
        return false;
    QPaintDevice* dev = p.device();
    // Must be settled before the cast below: the device is treated as a QImage only when it says
    // it is one and the raster engine draws on it.
    if (!dev || dev->devType() != QInternal::Image || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    auto* image = static_cast<QImage*>(dev);
    const QImage::Format f = image->format();
    // The three formats store an opaque pixel in the same 32 bits. A scale, transform or opacity
    // would make device pixels differ from what is written here.
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1.0 || !p.worldTransform().isIdentity() || p.opacity() != 1.0)
        return false;
    // Limits the rectangles to the image, which keeps the raw writes below inside its buffer.
    QRegion area = rgn & QRegion(image->rect());
    if (p.hasClipping()) {
        // A painter clip that the DC state does not know cannot be reproduced here, so such a fill
        // is left to the painter.
        if (!d.s.hasClip)
            return false;
        area &= d.s.clip;
    }
    long long nPixels = 0;
    for (const QRect& r : area)
        nPixels += 1LL * r.width() * r.height();
    if (nPixels < kLarge)
        return false;
    const QRect all = area.boundingRect();
    const std::vector<QRect> rects(area.begin(), area.end());
    // The painter draws on these pixels in place: no copy is made for writing them.
    uchar* bits = const_cast<uchar*>(image->constBits());
    const qsizetype bpl = image->bytesPerLine();
    const quint32 value = colour.rgba();
    const int nParts = nThreads * 2;
    GdiRunParts(nParts, nThreads, [&](int k) {
        // The bands share their borders because part k ends where part k + 1 begins by the same
        // formula. A height of 10 in four parts is cut at 0, 2, 5, 7 and 10, so no row is missed
        // and none is written by two threads.
        const int y0 = all.top() + static_cast<int>(1LL * all.height() * k / nParts);
        const int y1 = all.top() + static_cast<int>(1LL * all.height() * (k + 1) / nParts);
        for (const QRect& r : rects)
            for (int y = std::max(y0, r.top()); y < std::min(y1, r.bottom() + 1); ++y)
                StreamPixels(reinterpret_cast<quint32*>(bits + y * bpl) + r.left(), r.width(), value);
        PixelsStreamed();
    });
    return true;
}

// An opaque fill in the colour every pixel of the bitmap holds already changes none of them.
static bool FillsWithKnownColour(const DCImpl& d, const QColor& colour, QPainter::CompositionMode mode)
{
    const BitmapData* b = d.type == DeviceType::Memory ? d.s.bitmap.get() : nullptr;
    // Skipping is allowed only if nobody would miss the fill: with bounds being accumulated it
    // still has to be carried out, and a translucent colour or another mode could change the
    // pixels.
    return b && b->bKnownFill && !d.accumBounds && colour.alpha() == 255 &&
           (mode == QPainter::CompositionMode_SourceOver || mode == QPainter::CompositionMode_Source) &&
           colour.rgba() == b->knownFill;
}

// Paints a region given in device pixels, without the DC's raster operation as composition mode;
// the caller names the mode. The FillRect, FrameRect, invert and region calls end here.
static void FillDeviceRegion(DCImpl& d, const QRegion& rgn, const QBrush& brush,
                             QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    // Tested before the painter is asked for, so a fill without effect costs no painter set-up.
    if (brush.style() == Qt::SolidPattern && FillsWithKnownColour(d, brush.color(), mode))
        return;
    QPainter* p = d.P();
    if (!p || rgn.isEmpty())
        return;
    p->setCompositionMode(mode);
    // A solid colour fills the region's rectangles as they are: the same pixels, without
    // rasterising a path.
    if (brush.style() == Qt::SolidPattern) {
        if (FillLargeSolid(d, *p, rgn, brush.color(), mode))
            return;
        for (const QRect& r : rgn)
            p->fillRect(r, brush);
        return;
    }
    p->setPen(Qt::NoPen);
    p->setBrush(brush);
    p->setBrushOrigin(QPointF(d.s.brushOrg.x, d.s.brushOrg.y));
    QPainterPath path;
    path.addRegion(rgn);
    p->drawPath(path);
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    DCImpl& d = *m_impl;
    if (!lpRect)
        return;
    Rec(d, u"FillRect(%d,%d,%d,%d)", lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    // The kind is checked before the cast to BrushData, since Data() gives the general object
    // type.
    if (!pBrush || !pBrush->Data() || pBrush->Data()->kind != Kind::Brush)
        return;
    QBrush b;
    if (!d.MakeBrush(static_cast<const BrushData&>(*pBrush->Data()), b))
        return;
    FillDeviceRegion(d, QRegion(d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)), b);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    DCImpl& d = *m_impl;
    if (!lpRect)
        return;
    Rec(d, u"FrameRect(%d,%d,%d,%d)", lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (!pBrush || !pBrush->Data() || pBrush->Data()->kind != Kind::Brush)
        return;
    QBrush b;
    if (!d.MakeBrush(static_cast<const BrushData&>(*pBrush->Data()), b))
        return;
    const QRect r = d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (r.isEmpty())
        return;
    // The frame is one logical unit thick but at least one pixel, so it does not vanish when the
    // mapping scales down.
    const int bw = std::max(1, d.s.map.LenXtoD(1)), bh = std::max(1, d.s.map.LenYtoD(1));
    QRegion frame(r);
    // In a rectangle no wider than two borders the inner part is empty, nothing is subtracted and
    // the whole rectangle is filled.
    frame -= QRegion(r.adjusted(bw, bh, -bw, -bh));
    FillDeviceRegion(d, frame, b);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    DCImpl& d = *m_impl;
    if (!lpRect)
        return;
    Rec(d, u"InvertRect(%d,%d,%d,%d)", lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    // Inverting needs pixels to read back, so other devices are left untouched.
    if (!d.IsRaster())
        return;
    FillDeviceRegion(d, QRegion(d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom)),
                     QBrush(Qt::white), QPainter::RasterOp_NotDestination);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect)
        return;
    DCImpl& d = *m_impl;
    Rec(d, u"FillSolidRect(%d,%d,%d,%d,%06X)", lpRect->left, lpRect->top, lpRect->right, lpRect->bottom,
        unsigned(clr));
    // One solid rectangle: the painter's rectangle fill paints the same pixels as its path.
    QPainter* p = d.P();
    const QRect rc = d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (!p || rc.isEmpty())
        return;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The colour is used as given: neither the selected brush nor the raster operation has a part
    // in it.
    p->fillRect(rc, d.Color(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // The edges from the sides themselves, each step held in the int range, so that a rectangle
    // wider than the range draws its edges as the others do.
    const auto sat = [](long long n) { return static_cast<LONG>(std::clamp<long long>(n, INT_MIN, INT_MAX)); };
    const long long l = r->left, t = r->top, rr = r->right, b = r->bottom;
    // For a box from 0 to 10 the top edge takes columns 0 to 8 and the left edge rows 0 to 8, so
    // the two shared corners go to the second colour. The right and bottom edges are given with
    // their sides reversed, from 10 back to 9, and so rely on RectToD to put them in order.
    const RECT edges[4] = {{r->left, r->top, sat(rr - 1), sat(t + 1)},
                           {r->left, r->top, sat(l + 1), sat(b - 1)},
                           {r->right, r->top, sat(rr - 1), r->bottom},
                           {r->left, r->bottom, r->right, sat(b - 1)}};
    for (int i = 0; i < 4; ++i)
        FillSolidRect(&edges[i], i < 2 ? clrTopLeft : clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // A width of -1 describes the column just left of x + cx, and the height of -1 below the row
    // just above y + cy.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    DCImpl& d = *m_impl;
    if (!lpRect || !d.IsRaster())
        return;
    const QRect r = d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    if (r.isEmpty())
        return;
    QRegion frame(r);
    frame -= QRegion(r.adjusted(1, 1, -1, -1));
    // A two by two tile with two opaque corners gives a chequered line. It is combined by XOR, so
    // drawing the same rectangle again with the same brush origin removes it.
    QImage dots(2, 2, QImage::Format_ARGB32);
    dots.fill(Qt::transparent);
    dots.setPixel(0, 0, 0xFFFFFFFFu);
    dots.setPixel(1, 1, 0xFFFFFFFFu);
    FillDeviceRegion(d, frame, QBrush(dots), QPainter::RasterOp_SourceXorDestination);
}

// The region data behind the handle, or null when there is no handle, no data or an object of
// another kind.
static const RegionData* RgnOf(CRgn* r)
{
    return r && r->Data() && r->Data()->kind == Kind::Region ? static_cast<const RegionData*>(r->Data().get())
                                                              : nullptr;
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    DCImpl& d = *m_impl;
    Rec(d, u"FillRgn()");
    const RegionData* r = RgnOf(pRgn);
    if (!r || !pBrush || !pBrush->Data() || pBrush->Data()->kind != Kind::Brush)
        return FALSE;
    QBrush b;
    // The region is taken in device pixels and is not mapped. A null brush draws nothing but still
    // counts as success.
    if (d.MakeBrush(static_cast<const BrushData&>(*pBrush->Data()), b))
        FillDeviceRegion(d, r->rgn, b);
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* pRgn)
{
    DCImpl& d = *m_impl;
    Rec(d, u"PaintRgn()");
    const RegionData* r = RgnOf(pRgn);
    if (!r)
        return FALSE;
    QBrush b;
    if (!d.MakeBrush(b) || d.RopSkips())
        return TRUE;
    QPainterPath path;
    path.addRegion(r->rgn);
    // Goes through Fill and therefore follows the raster operation, unlike FillRgn, which paints
    // in plain copy mode.
    d.Fill(path, b);
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    DCImpl& d = *m_impl;
    Rec(d, u"FrameRgn(%d,%d)", nWidth, nHeight);
    const RegionData* r = RgnOf(pRgn);
    if (!r || !pBrush || !pBrush->Data() || pBrush->Data()->kind != Kind::Brush)
        return FALSE;
    const int w = std::max(1, d.s.map.LenXtoD(std::abs(nWidth))), h = std::max(1, d.s.map.LenYtoD(std::abs(nHeight)));
    // A pixel is inside if the pixels w to its left and right and h above and below belong to the
    // region too. With w = 2, columns 0 to 9 keep 2 to 7 as the inside, so the frame is 0, 1, 8
    // and 9.
    QRegion inner = r->rgn;
    inner &= r->rgn.translated(w, 0);
    inner &= r->rgn.translated(-w, 0);
    inner &= r->rgn.translated(0, h);
    inner &= r->rgn.translated(0, -h);
    QBrush b;
    if (d.MakeBrush(static_cast<const BrushData&>(*pBrush->Data()), b))
        FillDeviceRegion(d, r->rgn.subtracted(inner), b);
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    DCImpl& d = *m_impl;
    Rec(d, u"InvertRgn()");
    const RegionData* r = RgnOf(pRgn);
    if (!r)
        return FALSE;
    if (d.IsRaster())
        FillDeviceRegion(d, r->rgn, QBrush(Qt::white), QPainter::RasterOp_NotDestination);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Pixels

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    DCImpl& d = *m_impl;
    Rec(d, u"SetPixel(%d,%d,%06X)", x, y, unsigned(crColor));
    QPainter* p = d.P();
    if (!p)
        return CLR_INVALID;
    const QPoint q = d.ToD(x, y);
    // Only bitmaps test the bounds; on a paged device a pixel outside the page is passed on to the
    // painter.
    if (d.IsRaster() && !d.DeviceBounds().contains(q))
        return CLR_INVALID;
    const QColor c = d.Color(crColor);
    // Replaces the pixel instead of blending with it.
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->fillRect(QRect(q, QSize(1, 1)), c);
    // Returns the colour that was asked for after the device's own conversion; the pixel is not
    // read back.
    return FromRgb(c.rgb());
}
COLORREF CDC::SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
BOOL CDC::SetPixelV(int x, int y, COLORREF c) { return SetPixel(x, y, c) != CLR_INVALID; }

COLORREF CDC::GetPixel(int x, int y) const
{
    const DCImpl& d = *m_impl;
    const QImage* img = d.Image();
    if (!img)
        return CLR_INVALID;
    const QPoint q = d.ToD(x, y);
    // Keeps QImage::pixel within its range and also hides pixels outside the clip, so CLR_INVALID
    // can mean no bitmap, off the bitmap or clipped away.
    if (!img->rect().contains(q) || (d.s.hasClip && !d.s.clip.contains(q)))
        return CLR_INVALID;
    return FromRgb(img->pixel(q));
}
COLORREF CDC::GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

// ---------------------------------------------------------------------------------------
// Paths

BOOL CDC::BeginPath()
{
    DCImpl& d = *m_impl;
    Rec(d, u"BeginPath()");
    // A path is either open, collecting figures, or closed and ready for use, or neither.
    // Beginning again throws away what was there in both cases.
    d.pathOpen = true;
    d.pathClosed = false;
    d.path = QPainterPath();
    return TRUE;
}

BOOL CDC::EndPath()
{
    DCImpl& d = *m_impl;
    Rec(d, u"EndPath()");
    if (!d.pathOpen)
        return FALSE;
    // From here on drawing calls paint again, while the finished path waits for one of the calls
    // that use it.
    d.pathOpen = false;
    d.pathClosed = true;
    return TRUE;
}

BOOL CDC::AbortPath()
{
    DCImpl& d = *m_impl;
    d.pathOpen = false;
    d.pathClosed = false;
    d.path = QPainterPath();
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    DCImpl& d = *m_impl;
    Rec(d, u"CloseFigure()");
    if (!d.pathOpen)
        return FALSE;
    d.path.closeSubpath();
    return TRUE;
}

// Hands over the finished path and empties the DC's own, so each path can be used once and a
// second StrokePath without a new BeginPath fails. The fill rule is taken from the mode at this
// moment, not from when the path was built.
static bool TakePath(DCImpl& d, QPainterPath& out)
{
    if (!d.pathClosed)
        return false;
    out = d.path;
    out.setFillRule(Rule(d.s.fillMode));
    d.path = QPainterPath();
    d.pathClosed = false;
    return true;
}

BOOL CDC::StrokePath()
{
    DCImpl& d = *m_impl;
    Rec(d, u"StrokePath()");
    QPainterPath p;
    if (!TakePath(d, p))
        return FALSE;
    d.Stroke(p);
    return TRUE;
}

BOOL CDC::FillPath()
{
    DCImpl& d = *m_impl;
    Rec(d, u"FillPath()");
    QPainterPath p;
    if (!TakePath(d, p))
        return FALSE;
    // Open figures are closed for the fill.
    QPainterPath closed;
    // The new path starts with the default rule, so the one TakePath set has to be carried over.
    closed.setFillRule(p.fillRule());
    for (const QPolygonF& poly : p.toSubpathPolygons())
        closed.addPolygon(poly), closed.closeSubpath();
    QBrush b;
    if (d.MakeBrush(b))
        d.Fill(closed, b);
    return TRUE;
}

BOOL CDC::StrokeAndFillPath()
{
    DCImpl& d = *m_impl;
    Rec(d, u"StrokeAndFillPath()");
    QPainterPath p;
    if (!TakePath(d, p))
        return FALSE;
    QPainterPath closed;
    closed.setFillRule(p.fillRule());
    for (const QPolygonF& poly : p.toSubpathPolygons())
        closed.addPolygon(poly), closed.closeSubpath();
    QBrush b;
    if (d.MakeBrush(b))
        d.Fill(closed, b);
    // Strokes the closed copy, so figures left open get their closing edge drawn as well;
    // StrokePath leaves them open.
    d.Stroke(closed);
    return TRUE;
}

BOOL CDC::FlattenPath()
{
    DCImpl& d = *m_impl;
    if (!d.pathClosed)
        return FALSE;
    // Curves become short straight lines. The path stays in the DC and stays closed, so it can
    // still be used afterwards.
    QPainterPath flat;
    for (const QPolygonF& poly : d.path.toSubpathPolygons())
        flat.addPolygon(poly);
    d.path = flat;
    return TRUE;
}

BOOL CDC::WidenPath()
{
    DCImpl& d = *m_impl;
    if (!d.pathClosed)
        return FALSE;
    QPen pen;
    if (!d.MakePen(pen))
        return FALSE;
    QPainterPathStroker stroker(pen);
    // A thin pen on a bitmap has width 0, which gives no outline to widen to, so one pixel is
    // used.
    if (pen.widthF() < 1)
        stroker.setWidth(1);
    d.path = stroker.createStroke(d.path);
    return TRUE;
}

BOOL CDC::SelectClipPath(int nMode)
{
    DCImpl& d = *m_impl;
    Rec(d, u"SelectClipPath(%d)", nMode);
    QPainterPath p;
    if (!TakePath(d, p))
        return FALSE;
    CRgn rgn;
    auto r = std::make_shared<RegionData>();
    {
        // Pixel centres inside the path, through a fill of a mask.
        const QRect b = p.boundingRect().toAlignedRect().intersected(d.DeviceBounds().adjusted(-1, -1, 1, 1));
        if (!b.isEmpty()) {
            QImage mask(b.size(), QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            QPainter mp(&mask);
            // Without smoothing each pixel is fully in or fully out, which is all a region can
            // hold.
            mp.setRenderHint(QPainter::Antialiasing, false);
            mp.translate(-b.topLeft());
            mp.fillPath(p, Qt::black);
            mp.end();
            QList<QRect> rects;
            for (int y = 0; y < mask.height(); ++y) {
                const QRgb* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
                int x = 0;
                while (x < mask.width()) {
                    // Collects runs of covered pixels in a row. With coverage 0, 1, 1, 0, 1 the
                    // runs start at 1 with width 2 and at 4 with width 1, and each becomes a
                    // rectangle one row high.
                    while (x < mask.width() && qAlpha(line[x]) == 0)
                        ++x;
                    const int x0 = x;
                    while (x < mask.width() && qAlpha(line[x]) != 0)
                        ++x;
                    if (x > x0)
                        rects.append(QRect(b.left() + x0, b.top() + y, x - x0, 1));
                }
            }
            // setRects takes the list as it is and expects it sorted by row and then column
            // without overlaps, which the scanning order provides. For an empty box the region
            // stays empty.
            r->rgn.setRects(rects.constData(), int(rects.size()));
        }
    }
    rgn.SetData(r);
    return SelectClipRgn(&rgn, nMode) != ERROR;
}

int CDC::GetPath(LPPOINT lpPoints, LPBYTE lpTypes, int nCount) const
{
    const DCImpl& d = *m_impl;
    if (!d.pathClosed)
        return -1;
    const int n = d.path.elementCount();
    // A count of zero asks for the number of points, so a caller can size both arrays and call
    // again. Arrays that are too small are refused as a whole, not filled in part.
    if (nCount == 0)
        return n;
    if (nCount < n || !lpPoints || !lpTypes)
        return -1;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = d.path.elementAt(i);
        POINT p{qRound(e.x), qRound(e.y)};
        // The path is stored in device units, so the points are mapped back with the mapping in
        // force now.
        DPtoLP(&p);
        lpPoints[i] = p;
        // Qt stores a curve as one curve element and two data elements. None of them is a move or
        // a line, so the three come out as PT_BEZIERTO, the form PolyDraw reads.
        lpTypes[i] = e.isMoveTo() ? PT_MOVETO : e.isLineTo() ? PT_LINETO : PT_BEZIERTO;
        // A figure that ends where it started is closed.
        const bool last = i + 1 == n || d.path.elementAt(i + 1).isMoveTo();
        if (last && !e.isMoveTo()) {
            // Walks back to the move that began this figure and compares the unrounded positions.
            // A triangle (0,0), (10,0), (5,8), (0,0) has its last point marked PT_LINETO with
            // PT_CLOSEFIGURE.
            int k = i;
            while (k > 0 && !d.path.elementAt(k).isMoveTo())
                --k;
            const QPainterPath::Element s0 = d.path.elementAt(k);
            if (s0.x == e.x && s0.y == e.y)
                lpTypes[i] |= PT_CLOSEFIGURE;
        }
    }
    return n;
}

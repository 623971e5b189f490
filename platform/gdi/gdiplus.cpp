/*
 * Draws the GDI+ classes with Qt: matrices, paths, brushes, pens, fonts, images and regions hold
 * their state here, and Graphics turns them into QPainter calls. A drawing call builds a
 * QPainterPath in world units, and StrokePath or FillQPath runs Prepare, which brings the
 * painter's hints, clip and transform up to date, before drawing it. Solid rectangles can skip
 * that route: they are mapped to device pixels and written straight into the image, or filled as
 * whole pixels. The painter belongs either to a device context, which gets it back with its clip
 * record when Graphics ends, or to Graphics itself when it draws on an image. Clips are kept in
 * device pixels, while the transform, page unit and page scale are only stored until the next
 * Prepare.
 */
#include "gdiplus.h"

#include "gdi_p.h"
#include "imagecodec.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

using namespace gdi;

namespace Gdiplus {

namespace {

QColor Q(const Color& c) { return QColor::fromRgba(c.GetValue()); }
QPointF Q(const PointF& p) { return QPointF(p.X, p.Y); }
QRectF Q(const RectF& r) { return QRectF(r.X, r.Y, r.Width, r.Height); }
QTransform Q(const Matrix& m)
{
    REAL e[6];
    m.GetElements(e);
    return QTransform(e[0], e[1], e[2], e[3], e[4], e[5]);
}

// Mixes each channel, alpha included, and rounds to the nearest value. The factor is clamped
// first, so the result stays between the two colours: from 0 to 255 with t = 0.5 gives 128.
Color Lerp(const Color& a, const Color& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto mix = [t](int x, int y) { return BYTE(std::lround(x + (y - x) * t)); };
    return Color(mix(a.GetA(), b.GetA()), mix(a.GetR(), b.GetR()), mix(a.GetG(), b.GetG()), mix(a.GetB(), b.GetB()));
}

// Parametric angle (Qt, counter-clockwise) of a true angle (clockwise) on an ellipse.
qreal ParamAngle(const QRectF& r, qreal deg)
{
    const qreal t = deg * M_PI / 180.0;
    const qreal rx = r.width() / 2, ry = r.height() / 2;
    return -std::atan2(rx * std::sin(t), ry * std::cos(t)) * 180.0 / M_PI;
}

// Turns a clockwise start and sweep into Qt's start angle and signed length. Both ends are
// converted separately, because equal sweeps cover different parametric lengths on an ellipse.
void ArcSweep(const QRectF& r, qreal start, qreal sweep, qreal& qs, qreal& qsweep)
{
    qs = ParamAngle(r, start);
    // A full turn or more has the same start and end point, so the difference of the angles would
    // be 0; the whole ellipse is given directly, in the right direction.
    if (std::abs(sweep) >= 360) {
        qsweep = sweep > 0 ? -360 : 360;
        return;
    }
    qreal qe = ParamAngle(r, start + sweep);
    qreal d = qe - qs;  // Qt direction
    // A clockwise sweep is negative in Qt. From 0 by 270 the end angle comes out as +90, and
    // taking off one turn gives the wanted -270.
    if (sweep > 0) {
        while (d > 0)
            d -= 360;
        while (d <= -360)
            d += 360;
    } else if (sweep < 0) {
        while (d < 0)
            d += 360;
        while (d >= 360)
            d -= 360;
    } else {
        d = 0;
    }
    qsweep = d;
}

// Bayer ordered-dither threshold of an 8x8 cell, 0..63.
int Bayer(int x, int y)
{
    static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return m[y & 7][x & 7];
}

// Eight rows of eight pixels for each hatch style, top row first, with the high bit as the
// leftmost pixel. ToQBrush reads the bits in the same order.
struct HatchTable {
    BYTE rows[HatchStyleTotal][8];
    HatchTable()
    {
        auto set = [this](int s, std::initializer_list<BYTE> r) { std::copy(r.begin(), r.end(), rows[s]); };
        set(HatchStyleHorizontal, {0xFF, 0, 0, 0, 0, 0, 0, 0});
        set(HatchStyleVertical, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
        set(HatchStyleForwardDiagonal, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
        set(HatchStyleBackwardDiagonal, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
        set(HatchStyleCross, {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80});
        set(HatchStyleDiagonalCross, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81});
        const int percent[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
        // The twelve percentage styles are filled by index, so their enum values must follow one
        // another from HatchStyle05Percent in the order of percent.
        for (int i = 0; i < 12; ++i) {
            // Number of set pixels out of 64, rounded: 5 percent gives 370 / 100 = 3, 50 percent
            // gives 32, 90 percent gives 58.
            const int on = (percent[i] * 64 + 50) / 100;
            for (int y = 0; y < 8; ++y) {
                BYTE b = 0;
                for (int x = 0; x < 8; ++x)
                    if (Bayer(x, y) < on)
                        b |= BYTE(0x80 >> x);
                rows[HatchStyle05Percent + i][y] = b;
            }
        }
        set(HatchStyleLightDownwardDiagonal, {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11});
        set(HatchStyleLightUpwardDiagonal, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88});
        set(HatchStyleDarkDownwardDiagonal, {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99});
        set(HatchStyleDarkUpwardDiagonal, {0x33, 0x66, 0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99});
        set(HatchStyleWideDownwardDiagonal, {0xC1, 0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83});
        set(HatchStyleWideUpwardDiagonal, {0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1});
        set(HatchStyleLightVertical, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88});
        set(HatchStyleLightHorizontal, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0});
        set(HatchStyleNarrowVertical, {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
        set(HatchStyleNarrowHorizontal, {0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0});
        set(HatchStyleDarkVertical, {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC});
        set(HatchStyleDarkHorizontal, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0});
        set(HatchStyleDashedDownwardDiagonal, {0, 0, 0x88, 0x44, 0x22, 0x11, 0, 0});
        set(HatchStyleDashedUpwardDiagonal, {0, 0, 0x11, 0x22, 0x44, 0x88, 0, 0});
        set(HatchStyleDashedHorizontal, {0xF0, 0, 0, 0, 0x0F, 0, 0, 0});
        set(HatchStyleDashedVertical, {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08});
        set(HatchStyleSmallConfetti, {0x80, 0x10, 0x02, 0x40, 0x04, 0x20, 0x01, 0x08});
        set(HatchStyleLargeConfetti, {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D});
        set(HatchStyleZigZag, {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18});
        set(HatchStyleWave, {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03});
        set(HatchStyleDiagonalBrick, {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81});
        set(HatchStyleHorizontalBrick, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08});
        set(HatchStyleWeave, {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51});
        set(HatchStylePlaid, {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0});
        set(HatchStyleDivot, {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01});
        set(HatchStyleDottedGrid, {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00});
        set(HatchStyleDottedDiamond, {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00});
        set(HatchStyleShingle, {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01});
        set(HatchStyleTrellis, {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99});
        set(HatchStyleSphere, {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8});
        set(HatchStyleSmallGrid, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88});
        set(HatchStyleSmallCheckerBoard, {0x99, 0x66, 0x66, 0x99, 0x99, 0x66, 0x66, 0x99});
        set(HatchStyleLargeCheckerBoard, {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F});
        set(HatchStyleOutlinedDiamond, {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01});
        set(HatchStyleSolidDiamond, {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00});
    }
};

}  // namespace

// The edges are worked out before c is written, so c may be the same object as a or b. Rectangles
// that do not meet leave a negative width or height in c and the result is false.
bool RectF::Intersect(RectF& c, const RectF& a, const RectF& b)
{
    const REAL l = std::max(a.X, b.X), t = std::max(a.Y, b.Y);
    const REAL r = std::min(a.GetRight(), b.GetRight()), bt = std::min(a.GetBottom(), b.GetBottom());
    c = RectF(l, t, r - l, bt - t);
    return !c.IsEmptyArea();
}

// Smallest rectangle around both, taken from the edges alone: a rectangle without area still
// stretches the result to its position. As in Intersect, c may be one of the inputs.
bool RectF::Union(RectF& c, const RectF& a, const RectF& b)
{
    const REAL l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
    const REAL r = std::max(a.GetRight(), b.GetRight()), bt = std::max(a.GetBottom(), b.GetBottom());
    c = RectF(l, t, r - l, bt - t);
    return !c.IsEmptyArea();
}

// ---------------------------------------------------------------------------------------
// Matrix

static void Mul(const double* a, const double* b, double* out)
{
    const double r[6] = {a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                         a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
    std::copy(r, r + 6, out);
}

// Maps the rectangle's top-left, top-right and bottom-left corners to plg[0], plg[1] and plg[2].
// The rectangle (0, 0, 10, 20) with the points (5, 5), (25, 5), (5, 45) gives a scale of 2 both
// ways and an offset of (5, 5).
Matrix::Matrix(const RectF& rect, const PointF* plg)
{
    // A rectangle without width or height would divide by zero; the matrix then keeps its default
    // elements.
    if (!plg || rect.Width == 0 || rect.Height == 0)
        return;
    const double sx = 1.0 / rect.Width, sy = 1.0 / rect.Height;
    m[0] = (plg[1].X - plg[0].X) * sx;
    m[1] = (plg[1].Y - plg[0].Y) * sx;
    m[2] = (plg[2].X - plg[0].X) * sy;
    m[3] = (plg[2].Y - plg[0].Y) * sy;
    // The offset is solved last because it needs the finished linear part: it is what remains of
    // plg[0] once the rectangle's corner has gone through that part.
    m[4] = plg[0].X - rect.X * m[0] - rect.Y * m[2];
    m[5] = plg[0].Y - rect.X * m[1] - rect.Y * m[3];
}

Status Matrix::GetElements(REAL* e) const
{
    if (!e)
        return InvalidParameter;
    for (int i = 0; i < 6; ++i)
        e[i] = REAL(m[i]);
    return Ok;
}

Status Matrix::SetElements(REAL a, REAL b, REAL c, REAL d, REAL dx, REAL dy)
{
    const double v[6] = {a, b, c, d, dx, dy};
    std::copy(v, v + 6, m);
    return Ok;
}

Status Matrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }

// Prepend makes o act before this matrix, append after it. Multiplying a matrix by itself works
// too, because Mul finishes reading before it writes.
Status Matrix::Multiply(const Matrix* o, MatrixOrder order)
{
    if (!o)
        return InvalidParameter;
    if (order == MatrixOrderPrepend)
        Mul(o->m, m, m);
    else
        Mul(m, o->m, m);
    return Ok;
}

Status Matrix::Translate(REAL x, REAL y, MatrixOrder order)
{
    const Matrix t(1, 0, 0, 1, x, y);
    return Multiply(&t, order);
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order)
{
    const Matrix t(sx, 0, 0, sy, 0, 0);
    return Multiply(&t, order);
}

// A positive angle in degrees turns clockwise where y points down: at 90 the point (1, 0) goes to
// (0, 1). The elements are set directly to keep them in double precision.
Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    const double r = angle * M_PI / 180.0, c = std::cos(r), s = std::sin(r);
    Matrix t;
    t.m[0] = c, t.m[1] = s, t.m[2] = -s, t.m[3] = c;
    return Multiply(&t, order);
}

// Builds the three steps in a matrix of its own, with append, so that they run in reading order:
// centre to origin, turn, back. 90 degrees about (10, 0) takes (20, 0) to (10, 0), (0, 10) and
// then (10, 10).
Status Matrix::RotateAt(REAL angle, const PointF& c, MatrixOrder order)
{
    Matrix t;
    t.Translate(-c.X, -c.Y, MatrixOrderAppend);
    t.Rotate(angle, MatrixOrderAppend);
    t.Translate(c.X, c.Y, MatrixOrderAppend);
    return Multiply(&t, order);
}

// Here x gains y * sx and y gains x * sy, which is why sy stands in the second element and sx in
// the third.
Status Matrix::Shear(REAL sx, REAL sy, MatrixOrder order)
{
    const Matrix t(1, sy, sx, 1, 0, 0);
    return Multiply(&t, order);
}

// Uses the same limit as Invert, so a matrix that passes here can be inverted there. Keep the two
// in step.
BOOL Matrix::IsInvertible() const { return std::abs(m[0] * m[3] - m[1] * m[2]) > 1e-12; }

// Divides the adjugate by the determinant; the offset is the old one sent back through the
// inverted linear part. A determinant of about zero is refused and leaves the matrix as it was.
Status Matrix::Invert()
{
    const double det = m[0] * m[3] - m[1] * m[2];
    if (std::abs(det) <= 1e-12)
        return InvalidParameter;
    const double r[6] = {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det, (m[2] * m[5] - m[3] * m[4]) / det,
                         (m[1] * m[4] - m[0] * m[5]) / det};
    std::copy(r, r + 6, m);
    return Ok;
}

// Both coordinates are read before either is written, since the points are changed in place and
// the new y still needs the old x. A count of 0 is accepted and does nothing.
Status Matrix::TransformPoints(PointF* pts, INT count) const
{
    if (!pts || count < 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        const double x = pts[i].X, y = pts[i].Y;
        pts[i].X = REAL(x * m[0] + y * m[2] + m[4]);
        pts[i].Y = REAL(x * m[1] + y * m[3] + m[5]);
    }
    return Ok;
}

// Like TransformPoints without the offset: a vector has a direction and length but no position, so
// moving the origin must not change it.
Status Matrix::TransformVectors(PointF* pts, INT count) const
{
    if (!pts || count < 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        const double x = pts[i].X, y = pts[i].Y;
        pts[i].X = REAL(x * m[0] + y * m[2]);
        pts[i].Y = REAL(x * m[1] + y * m[3]);
    }
    return Ok;
}

BOOL Matrix::IsIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0; }

// Compares the elements exactly, without a tolerance, so two matrices that reach the same mapping
// by different roundings count as different.
BOOL Matrix::Equals(const Matrix* o) const { return o && std::equal(m, m + 6, o->m); }

// ---------------------------------------------------------------------------------------
// GraphicsPath

GraphicsPath::GraphicsPath(FillMode fillMode) : m_path(std::make_unique<QPainterPath>())
{
    m_path->setFillRule(fillMode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
}

GraphicsPath::GraphicsPath(const GraphicsPath& o)
    : m_path(std::make_unique<QPainterPath>(*o.m_path)), m_newFigure(o.m_newFigure)
{
}

GraphicsPath& GraphicsPath::operator=(const GraphicsPath& o)
{
    *m_path = *o.m_path;
    m_newFigure = o.m_newFigure;
    return *this;
}

GraphicsPath::~GraphicsPath() = default;

// A new QPainterPath starts with its own default fill rule, so the old rule is saved and set
// again.
Status GraphicsPath::Reset()
{
    const Qt::FillRule r = m_path->fillRule();
    *m_path = QPainterPath();
    m_path->setFillRule(r);
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::SetFillMode(FillMode mode)
{
    m_path->setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const
{
    return m_path->fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}

// Adds nothing by itself. The flag makes the next line, curve or arc begin with a move instead of
// a joining line.
Status GraphicsPath::StartFigure()
{
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::CloseFigure()
{
    m_path->closeSubpath();
    m_newFigure = true;
    return Ok;
}

// Rebuilds the path from its subpaths and closes each one. toSubpathPolygons returns polygons, so
// curves come back as short line segments.
Status GraphicsPath::CloseAllFigures()
{
    QPainterPath closed;
    closed.setFillRule(m_path->fillRule());
    for (const QPolygonF& poly : m_path->toSubpathPolygons()) {
        closed.addPolygon(poly);
        closed.closeSubpath();
    }
    *m_path = closed;
    m_newFigure = true;
    return Ok;
}

// Gets to the start point of an open piece. Within a figure it draws the joining line: a line
// ending at (10, 0) followed by one starting at (20, 0) is connected between them. After
// StartFigure, a close or in an empty path it only moves.
void GraphicsPath::LineOrMove(REAL x, REAL y)
{
    if (m_newFigure || m_path->elementCount() == 0) {
        m_path->moveTo(x, y);
        m_newFigure = false;
    } else {
        m_path->lineTo(x, y);
    }
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2)
{
    LineOrMove(x1, y1);
    m_path->lineTo(x2, y2);
    return Ok;
}

// One point is enough: it starts a figure, or joins that point to the current one.
Status GraphicsPath::AddLines(const PointF* pts, INT count)
{
    if (!pts || count < 1)
        return InvalidParameter;
    LineOrMove(pts[0].X, pts[0].Y);
    for (INT i = 1; i < count; ++i)
        m_path->lineTo(Q(pts[i]));
    return Ok;
}

// Converts the integer points and leaves the work to the floating-point overload, so both keep the
// same rules.
Status GraphicsPath::AddLines(const Point* pts, INT count)
{
    if (!pts || count < 1)
        return InvalidParameter;
    std::vector<PointF> f(count);
    for (INT i = 0; i < count; ++i)
        f[i] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    return AddLines(f.data(), count);
}

Status GraphicsPath::AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4)
{
    LineOrMove(p1.X, p1.Y);
    m_path->cubicTo(Q(p2), Q(p3), Q(p4));
    return Ok;
}

// The first point is the start, and each curve takes three more (two controls and an end), so
// valid counts are 4, 7, 10 and so on. Anything else is refused before the path is touched.
Status GraphicsPath::AddBeziers(const PointF* pts, INT count)
{
    if (!pts || count < 4 || (count - 1) % 3 != 0)
        return InvalidParameter;
    LineOrMove(pts[0].X, pts[0].Y);
    for (INT i = 1; i + 2 < count; i += 3)
        m_path->cubicTo(Q(pts[i]), Q(pts[i + 1]), Q(pts[i + 2]));
    return Ok;
}

Status GraphicsPath::AddBeziers(const Point* pts, INT count)
{
    if (!pts || count < 0)
        return InvalidParameter;
    std::vector<PointF> f(count);
    for (INT i = 0; i < count; ++i)
        f[i] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    return AddBeziers(f.data(), count);
}

// A rectangle is a closed figure of its own; the flag keeps a following line from being joined to
// it.
Status GraphicsPath::AddRectangle(const RectF& r)
{
    m_path->addRect(Q(r));
    m_newFigure = true;
    return Ok;
}

Status GraphicsPath::AddEllipse(const RectF& r)
{
    m_path->addEllipse(Q(r));
    m_newFigure = true;
    return Ok;
}

// Joins the arc to the open figure, as a line would be joined. arcTo takes parametric angles,
// hence the conversion by ArcSweep.
Status GraphicsPath::AddArc(const RectF& r, REAL start, REAL sweep)
{
    const QRectF q = Q(r);
    qreal qs, qsw;
    ArcSweep(q, start, sweep, qs, qsw);
    // A scratch path finds the arc's start point, which LineOrMove then reaches. Without this,
    // arcTo would draw a line from the previous figure even where a new figure should begin.
    QPainterPath arc;
    arc.arcMoveTo(q, qs);
    LineOrMove(REAL(arc.currentPosition().x()), REAL(arc.currentPosition().y()));
    m_path->arcTo(q, qs, qsw);
    return Ok;
}

// A pie starts its own figure at the centre: arcTo adds the first radius, closing the subpath adds
// the second.
Status GraphicsPath::AddPie(const RectF& r, REAL start, REAL sweep)
{
    const QRectF q = Q(r);
    qreal qs, qsw;
    ArcSweep(q, start, sweep, qs, qsw);
    m_path->moveTo(q.center());
    m_path->arcTo(q, qs, qsw);
    m_path->closeSubpath();
    m_newFigure = true;
    return Ok;
}

// Starts with a move rather than LineOrMove, so a polygon is never joined to a figure that is
// still open.
Status GraphicsPath::AddPolygon(const PointF* pts, INT count)
{
    if (!pts || count < 3)
        return InvalidParameter;
    m_path->moveTo(Q(pts[0]));
    for (INT i = 1; i < count; ++i)
        m_path->lineTo(Q(pts[i]));
    m_path->closeSubpath();
    m_newFigure = true;
    return Ok;
}

// Only a negative count is stopped here, because it cannot size the vector; counts of 0 to 2 are
// refused by the overload.
Status GraphicsPath::AddPolygon(const Point* pts, INT count)
{
    if (!pts || count < 0)
        return InvalidParameter;
    std::vector<PointF> f(count);
    for (INT i = 0; i < count; ++i)
        f[i] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    return AddPolygon(f.data(), count);
}

Status GraphicsPath::AddPath(const GraphicsPath* path, BOOL connect)
{
    if (!path)
        return InvalidParameter;
    // connectPath draws a line from the current point to the start of the added path. There is
    // nothing to connect to when a new figure is due, so the path is then simply added.
    if (connect && !m_newFigure)
        m_path->connectPath(*path->m_path);
    else
        m_path->addPath(*path->m_path);
    // Whether the added path ended with an open figure decides whether the next line continues it.
    m_newFigure = path->m_newFigure;
    return Ok;
}

// A null matrix counts as no change and is not an error. Mapping a path in Qt keeps its fill rule.
Status GraphicsPath::Transform(const Matrix* matrix)
{
    if (!matrix)
        return Ok;
    *m_path = Q(*matrix).map(*m_path);
    return Ok;
}

// With a matrix, a mapped copy is measured and the path itself stays as it is. The box of the
// mapped outline can be tighter than the mapped box, for example with a turned ellipse.
Status GraphicsPath::GetBounds(RectF* b, const Matrix* matrix) const
{
    if (!b)
        return InvalidParameter;
    const QRectF r = matrix ? Q(*matrix).map(*m_path).boundingRect() : m_path->boundingRect();
    *b = RectF(REAL(r.x()), REAL(r.y()), REAL(r.width()), REAL(r.height()));
    return Ok;
}

// Counts Qt's path elements: a curve takes three, and the line that closes a figure counts as
// well.
INT GraphicsPath::GetPointCount() const { return m_path->elementCount(); }

BOOL GraphicsPath::IsVisible(REAL x, REAL y) const { return m_path->contains(QPointF(x, y)); }

// Replaces the path by polygons with the matrix already applied, so the matrix must not be applied
// again afterwards. How finely curves are split is left to Qt, as the flatness argument is not
// used.
Status GraphicsPath::Flatten(const Matrix* matrix, REAL)
{
    QPainterPath flat;
    flat.setFillRule(m_path->fillRule());
    const QTransform t = matrix ? Q(*matrix) : QTransform();
    for (const QPolygonF& poly : m_path->toSubpathPolygons(t))
        flat.addPolygon(poly);
    *m_path = flat;
    return Ok;
}

// ---------------------------------------------------------------------------------------
// Brushes and pens

HatchBrush::HatchBrush(HatchStyle style, const Color& fore, const Color& back)
    : Brush(BrushTypeHatchFill), m_style(style), m_fore(fore), m_back(back)
{
    // The style is replaced as well as reported, so Pattern still finds a row set for this brush.
    if (style < 0 || style >= HatchStyleTotal) {
        m_style = HatchStyleHorizontal;
        m_status = InvalidParameter;
    }
}

// The table is built once, on the first call, and lives until the program ends, so the pointer may
// be kept. It points to 8 bytes, one per row.
const BYTE* HatchBrush::Pattern(HatchStyle style)
{
    static const HatchTable table;
    if (style < 0 || style >= HatchStyleTotal)
        return nullptr;
    return table.rows[style];
}

// The brush keeps its own QImage, so it does not depend on the Image afterwards. QImage shares the
// pixels until one side changes them, which makes this cheap.
TextureBrush::TextureBrush(const Image* image, WrapMode wrap)
    : Brush(BrushTypeTextureFill), m_image(std::make_unique<QImage>()), m_wrap(wrap)
{
    if (!image || image->Pixels().isNull())
        m_status = InvalidParameter;
    else
        *m_image = image->Pixels();
}

TextureBrush::TextureBrush(const TextureBrush& o)
    : Brush(o), m_image(std::make_unique<QImage>(*o.m_image)), m_wrap(o.m_wrap), m_matrix(o.m_matrix)
{
}

TextureBrush::~TextureBrush() = default;

// The rectangle is the box around the two points, whichever way the line runs; the points keep
// their order, because the first one carries c1.
LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : Brush(BrushTypeLinearGradient), m_p1(p1), m_p2(p2), m_c1(c1), m_c2(c2)
{
    m_rect = RectF(std::min(p1.X, p2.X), std::min(p1.Y, p2.Y), std::abs(p2.X - p1.X), std::abs(p2.Y - p1.Y));
}

// The mode picks the two corners or edge ends between which the colour runs. For the rectangle (0,
// 0, 100, 50), backward diagonal goes from (100, 0) to (0, 50).
LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : Brush(BrushTypeLinearGradient), m_rect(r), m_c1(c1), m_c2(c2)
{
    switch (mode) {
    case LinearGradientModeHorizontal:
        m_p1 = PointF(r.X, r.Y), m_p2 = PointF(r.GetRight(), r.Y);
        break;
    case LinearGradientModeVertical:
        m_p1 = PointF(r.X, r.Y), m_p2 = PointF(r.X, r.GetBottom());
        break;
    case LinearGradientModeForwardDiagonal:
        m_p1 = PointF(r.X, r.Y), m_p2 = PointF(r.GetRight(), r.GetBottom());
        break;
    case LinearGradientModeBackwardDiagonal:
        m_p1 = PointF(r.GetRight(), r.Y), m_p2 = PointF(r.X, r.GetBottom());
        break;
    }
    if (r.Width == 0 && r.Height == 0)
        m_status = InvalidParameter;
}

LinearGradientBrush::LinearGradientBrush(const Rect& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : LinearGradientBrush(RectF(REAL(r.X), REAL(r.Y), REAL(r.Width), REAL(r.Height)), c1, c2, mode)
{
}

// Blend factors and preset colours share m_positions, so setting one kind clears the other.
// Otherwise ToQBrush could pair the positions of one with the values of the other.
Status LinearGradientBrush::SetBlend(const REAL* factors, const REAL* positions, INT count)
{
    if (!factors || !positions || count < 2)
        return InvalidParameter;
    m_factors.assign(factors, factors + count);
    m_positions.assign(positions, positions + count);
    m_presetColors.clear();
    return Ok;
}

// Makes a three-stop blend: c1 at both ends and the share scale of c2 at focus. With focus 0.5 and
// scale 1, the middle is pure c2.
Status LinearGradientBrush::SetBlendTriangularShape(REAL focus, REAL scale)
{
    if (focus < 0 || focus > 1 || scale < 0 || scale > 1)
        return InvalidParameter;
    const REAL f[3] = {0, scale, 0};
    const REAL p[3] = {0, focus, 1};
    return SetBlend(f, p, 3);
}

// The counterpart of SetBlend: the colours take over m_positions and replace c1 and c2 when the
// brush is used.
Status LinearGradientBrush::SetInterpolationColors(const Color* colors, const REAL* positions, INT count)
{
    if (!colors || !positions || count < 2)
        return InvalidParameter;
    m_presetColors.assign(colors, colors + count);
    m_positions.assign(positions, positions + count);
    m_factors.clear();
    return Ok;
}

// The centre starts as the mean of the corner points, so (0, 0), (30, 0), (0, 30) give (10, 10).
// On bad input the brush keeps an empty path and reports the status.
PathGradientBrush::PathGradientBrush(const PointF* pts, INT count, WrapMode wrap)
    : Brush(BrushTypePathGradient), m_path(std::make_unique<GraphicsPath>()), m_wrap(wrap)
{
    if (!pts || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    m_path->AddLines(pts, count);
    m_path->CloseFigure();
    double sx = 0, sy = 0;
    for (INT i = 0; i < count; ++i)
        sx += pts[i].X, sy += pts[i].Y;
    m_centerPoint = PointF(REAL(sx / count), REAL(sy / count));
    m_surround.assign(1, Color(255, 255, 255, 255));
}

PathGradientBrush::PathGradientBrush(const Point* pts, INT count, WrapMode wrap)
    : Brush(BrushTypePathGradient), m_path(std::make_unique<GraphicsPath>()), m_wrap(wrap)
{
    if (!pts || count < 2) {
        m_status = InvalidParameter;
        return;
    }
    // The points are converted first, so that both the outline and the mean are taken from the
    // same floating-point values.
    std::vector<PointF> f(count);
    for (INT i = 0; i < count; ++i)
        f[i] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    m_path->AddLines(f.data(), count);
    m_path->CloseFigure();
    double sx = 0, sy = 0;
    for (const PointF& p : f)
        sx += p.X, sy += p.Y;
    m_centerPoint = PointF(REAL(sx / count), REAL(sy / count));
    m_surround.assign(1, Color(255, 255, 255, 255));
}

// A path may hold curves and several figures, so the centre starts in the middle of its bounding
// box and not at a mean of points.
PathGradientBrush::PathGradientBrush(const GraphicsPath* path)
    : Brush(BrushTypePathGradient), m_path(std::make_unique<GraphicsPath>())
{
    if (!path) {
        m_status = InvalidParameter;
        return;
    }
    *m_path = *path;
    RectF b;
    m_path->GetBounds(&b);
    m_centerPoint = PointF(b.X + b.Width / 2, b.Y + b.Height / 2);
    m_surround.assign(1, Color(255, 255, 255, 255));
}

// The outline sits behind a unique_ptr and is copied in depth, so changes to one brush's path do
// not reach the other.
PathGradientBrush::PathGradientBrush(const PathGradientBrush& o)
    : Brush(o), m_path(std::make_unique<GraphicsPath>(*o.m_path)), m_center(o.m_center),
      m_centerPoint(o.m_centerPoint), m_surround(o.m_surround), m_wrap(o.m_wrap), m_gamma(o.m_gamma)
{
}

PathGradientBrush::~PathGradientBrush() = default;

// At most one colour per path element is accepted, and an empty path still takes one. When
// filling, FillQPath blends from the first colour only.
Status PathGradientBrush::SetSurroundColors(const Color* colors, INT* count)
{
    if (!colors || !count || *count < 1)
        return InvalidParameter;
    const INT points = std::max(1, m_path->GetPointCount());
    if (*count > points)
        return InvalidParameter;
    m_surround.assign(colors, colors + *count);
    return Ok;
}

Status PathGradientBrush::GetRectangle(RectF* r) const { return m_path->GetBounds(r); }

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}

// The pen keeps a clone, so the caller may delete its brush. A solid brush also sets m_color,
// which is what ToQPen uses for solid brushes; the others are read from m_brush.
Pen::Pen(const Brush* brush, REAL width) : m_width(width)
{
    if (brush) {
        m_brush.reset(brush->Clone());
        if (brush->GetType() == BrushTypeSolidColor)
            m_color = static_cast<const SolidBrush*>(brush)->GetColorValue();
    }
}

// The brush is cloned because each pen owns and deletes its own; a pen made from a colour alone
// has none.
Pen::Pen(const Pen& o)
    : m_color(o.m_color), m_width(o.m_width), m_dash(o.m_dash), m_pattern(o.m_pattern), m_dashOffset(o.m_dashOffset),
      m_join(o.m_join), m_startCap(o.m_startCap), m_endCap(o.m_endCap), m_miter(o.m_miter),
      m_brush(o.m_brush ? o.m_brush->Clone() : nullptr)
{
}

Pen::~Pen() = default;

// Setting a pattern also switches the dash style to custom, since ToQPen reads m_pattern under
// that style only. An odd number of entries is allowed and made even there.
Status Pen::SetDashPattern(const REAL* pattern, INT count)
{
    if (!pattern || count < 2)
        return InvalidParameter;
    m_pattern.assign(pattern, pattern + count);
    m_dash = DashStyleCustom;
    return Ok;
}

// ---------------------------------------------------------------------------------------
// Fonts and formats

namespace {
// The face GDI text takes for a face that is not installed.
constexpr const char16_t* kGenericFace = u"DejaVu Sans";
}  // namespace

// The name is mapped to a face for drawing, and m_status turns Ok only at the end. An empty name
// or an unmatched face returns earlier and keeps the initial status.
FontFamily::FontFamily(LPCTSTR name) : m_name(name ? name : u"")
{
    if (m_name.IsEmpty())
        return;
    GdiEnsureApplication();
    m_mapped = GdiMapFaceName(name);
    // A face that nothing stands in for is not found, as the interface answers.
    const CString fallback(kGenericFace);
    CString lower = m_name;
    lower.MakeLower();
    // A name that lands on the generic face counts as missing, except for the four names listed,
    // for which that face is an accepted result. So an unknown name mapped there is not found,
    // while "Tahoma" mapped there is.
    if (m_mapped == fallback && lower != u"dejavu sans" && lower != u"tahoma" && lower != u"verdana" &&
        lower != u"system")
        return;
    m_status = Ok;
}

// A missing or unavailable family is reported before a bad size, and a null family is replaced by
// an empty one, so m_family can be read in either case.
Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit)
    : m_family(family ? *family : FontFamily()), m_size(emSize), m_style(style), m_unit(unit)
{
    m_status = !family || !family->IsAvailable() ? FontFamilyNotFound : emSize <= 0 ? InvalidParameter : Ok;
}

// By name, a face that is not installed gives way to the generic sans serif face, so the text
// is still drawn; a family made by the caller is taken as it is.
Font::Font(LPCTSTR familyName, REAL emSize, INT style, Unit unit)
    : m_family(familyName), m_size(emSize), m_style(style), m_unit(unit)
{
    // The replacement also changes the family name the font holds, so MakeFont and GetHeight later
    // work from the generic face.
    if (!m_family.IsAvailable())
        m_family = FontFamily(kGenericFace);
    m_status = !m_family.IsAvailable() ? FontFamilyNotFound : emSize <= 0 ? InvalidParameter : Ok;
}

// Measures the line spacing at 100 pixels and scales it, so the height does not suffer from
// rounding at small sizes. 12 points at 96 dpi are 16 pixels; with a spacing of 116 at size 100
// the height is 116 * 16 / 100 = 18.56.
REAL Font::GetHeight(REAL dpi) const
{
    QFont f(ToQ(m_family.GetMapped()));
    f.setPixelSize(100);
    const QFontMetricsF fm(f);
    REAL px = m_size;
    switch (m_unit) {
    case UnitPoint: px = m_size * dpi / 72; break;
    case UnitInch: px = m_size * dpi; break;
    case UnitMillimeter: px = m_size * dpi / 25.4f; break;
    case UnitDocument: px = m_size * dpi / 300; break;
    // The remaining units take the size as pixels.
    default: break;
    }
    return REAL(fm.lineSpacing() * px / 100);
}

// One shared object for the whole program; callers read it and must not delete it.
const StringFormat* StringFormat::GenericDefault()
{
    static const StringFormat f;
    return &f;
}

const StringFormat* StringFormat::GenericTypographic()
{
    static const StringFormat f(StringFormatFlagsNoClip);
    return &f;
}

// The range includes both ends and is tested on red, green and blue; Apply does not look at the
// pixel's alpha.
Status ImageAttributes::SetColorKey(const Color& low, const Color& high, ColorAdjustType)
{
    m_key = true;
    m_low = low;
    m_high = high;
    return Ok;
}

Status ImageAttributes::SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags, ColorAdjustType)
{
    if (!matrix)
        return InvalidParameter;
    m_matrix = *matrix;
    m_hasMatrix = true;
    return Ok;
}

// Changes the image in place. The key is tested on the original colour, before the matrix, and a
// keyed pixel becomes fully transparent without passing through the matrix.
void ImageAttributes::Apply(QImage& img) const
{
    if (!m_key && !m_hasMatrix)
        return;
    // In ARGB32 each pixel is one QRgb with colours not multiplied by alpha, as both the key test
    // and the matrix need them.
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = line[x];
            if (m_key && qRed(c) >= m_low.GetR() && qRed(c) <= m_high.GetR() && qGreen(c) >= m_low.GetG() &&
                qGreen(c) <= m_high.GetG() && qBlue(c) >= m_low.GetB() && qBlue(c) <= m_high.GetB()) {
                line[x] = 0;
                continue;
            }
            if (m_hasMatrix) {
                // The colour is a row vector from 0 to 1 with a fixed 1 at the end, so the
                // matrix's last row is added as an offset. An identity matrix with 0.2 in m[4][0]
                // turns a red of 100 into (100 / 255 + 0.2) * 255 = 151.
                const double in[5] = {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0, qAlpha(c) / 255.0, 1};
                double out[4];
                for (int k = 0; k < 4; ++k) {
                    out[k] = 0;
                    for (int j = 0; j < 5; ++j)
                        out[k] += in[j] * m_matrix.m[j][k];
                }
                // Results outside 0 to 1 are cut off before the conversion, so a bright channel
                // stays at 255 and does not wrap.
                auto b = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
                line[x] = qRgba(b(out[0]), b(out[1]), b(out[2]), b(out[3]));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Images

Image::Image() : m_image(std::make_unique<QImage>()) {}

Image::~Image() = default;

// Returns an object even when loading fails; the caller owns it and has to check its status.
Image* Image::FromFile(LPCTSTR fileName)
{
    Bitmap* b = new Bitmap(fileName);
    return b;
}

// Begins with a 1 by 1 bitmap only to have an object to load into. On failure its image is made
// null, so that placeholder pixel is not taken for the picture.
Image* Image::FromData(const void* data, UINT size)
{
    auto* b = new Bitmap(1, 1);
    b->m_frames.clear();
    if (!GdiLoadImageFramesFromData(data, size, b->m_frames) || b->m_frames.empty()) {
        *b->m_image = QImage();
        b->m_status = UnknownImageFormat;
        return b;
    }
    b->m_status = Ok;
    b->TakeFirstFrame();
    return b;
}

// Copies the active picture, the frames and the resolution into a new Bitmap that the caller owns.
// QImage shares pixels until one side writes, so the copy costs little at first.
Image* Image::Clone() const
{
    auto* b = new Bitmap(1, 1);
    *b->m_image = *m_image;
    b->m_frames = m_frames;
    b->m_dpiX = m_dpiX;
    b->m_dpiY = m_dpiY;
    b->m_status = m_status;
    return b;
}

// The type's value holds two parts: n % 4 quarter turns clockwise, then a left-right mirror from 4
// up. 5 therefore means a turn by 90 degrees followed by the mirror.
Status Image::RotateFlip(RotateFlipType type)
{
    const int n = int(type);
    if (n < 0 || n > 7)
        return InvalidParameter;
    if (m_image->isNull())
        return Ok;
    QImage img = *m_image;
    if (n % 4 != 0)
        img = img.transformed(QTransform().rotate(90.0 * (n % 4)));
    if (n >= 4)
        img = img.mirrored(true, false);
    *m_image = img;
    // After an odd number of quarter turns the old horizontal axis is vertical, so the two
    // resolutions change places.
    if (n % 2 == 1)
        std::swap(m_dpiX, m_dpiY);
    return Ok;
}

// Needs at least one frame in m_frames. Makes the first one the active picture and takes over its
// resolution.
void Image::TakeFirstFrame()
{
    *m_image = m_frames[0];
    // A single picture does not need a frame list; GetFrameCount and SelectActiveFrame read an
    // empty list as one frame.
    if (m_frames.size() == 1)
        m_frames.clear();
    // Converts dots per metre to dots per inch: 3780 * 0.0254 is about 96. A file without a
    // resolution leaves the value already set.
    if (m_image->dotsPerMeterX() > 0)
        m_dpiX = REAL(m_image->dotsPerMeterX() * 0.0254);
    if (m_image->dotsPerMeterY() > 0)
        m_dpiY = REAL(m_image->dotsPerMeterY() * 0.0254);
}

UINT Image::GetWidth() const { return UINT(std::max(0, m_image->width())); }
UINT Image::GetHeight() const { return UINT(std::max(0, m_image->height())); }

// The formats not named here are reported as 32-bit ARGB.
INT Image::GetPixelFormat() const
{
    if (m_image->format() == QImage::Format_RGB32)
        return PixelFormat32bppRGB;
    if (m_image->format() == QImage::Format_RGB888)
        return PixelFormat24bppRGB;
    return PixelFormat32bppARGB;
}

UINT Image::GetFrameCount() const { return UINT(m_frames.empty() ? 1 : m_frames.size()); }

// Copies the chosen frame over the active picture. Changes made to the active picture are not
// written back to the list, so they are gone once another frame is selected.
Status Image::SelectActiveFrame(UINT index)
{
    if (m_frames.empty())
        return index == 0 ? Ok : InvalidParameter;
    if (index >= m_frames.size())
        return InvalidParameter;
    *m_image = m_frames[index];
    return Ok;
}

// Without a MIME type the file name decides the format. An encoder that is not available is
// reported before anything is written.
Status Image::Save(LPCTSTR fileName, LPCTSTR mimeType, int quality) const
{
    if (m_image->isNull() || !fileName)
        return InvalidParameter;
    const CString mime = mimeType ? CString(mimeType) : GdiMimeTypeForFile(fileName);
    if (mime.IsEmpty() || !GdiIsEncoderAvailable(mime))
        return UnknownImageFormat;
    // The resolution is set on a copy, as this method must not change the image. 96 dpi becomes 96
    // / 0.0254, rounded to 3780 dots per metre.
    QImage img = *m_image;
    img.setDotsPerMeterX(qRound(m_dpiX / 0.0254));
    img.setDotsPerMeterY(qRound(m_dpiY / 0.0254));
    return GdiSaveImageFile(img, fileName, mime, quality) ? Ok : Win32Error;
}

Bitmap::Bitmap(INT width, INT height, INT format)
{
    // The product is taken in 64 bits, so large sizes cannot overflow the test. The limit is 2^28
    // pixels: 16384 by 16384 just passes.
    if (width <= 0 || height <= 0 || qint64(width) * height > (qint64(1) << 28)) {
        m_status = InvalidParameter;
        return;
    }
    *m_image = QImage(width, height, format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB
                                         ? QImage::Format_ARGB32
                                         : QImage::Format_RGB32);
    if (m_image->isNull()) {
        m_status = OutOfMemory;
        return;
    }
    // QImage leaves new pixels undefined. Formats with alpha start fully transparent, the others
    // opaque black.
    m_image->fill(format == PixelFormat32bppARGB || format == PixelFormat32bppPARGB ? 0u : 0xFF000000u);
}

Bitmap::Bitmap(LPCTSTR fileName)
{
    if (!fileName || !GdiLoadImageFrames(fileName, m_frames)) {
        // Tells a file that exists but cannot be read as a picture from one that is missing; a
        // null name counts as missing.
        m_status = fileName && QFile::exists(ToQ(fileName)) ? UnknownImageFormat : FileNotFound;
        return;
    }
    TakeFirstFrame();
}

// Converts to ARGB32 and keeps its own image, so later drawing into this bitmap does not change
// the CBitmap.
Bitmap::Bitmap(CBitmap* bitmap)
{
    const QImage* img = bitmap ? bitmap->GetImage() : nullptr;
    if (!img || img->isNull()) {
        m_status = InvalidParameter;
        return;
    }
    *m_image = img->convertToFormat(QImage::Format_ARGB32);
}

Bitmap::Bitmap(const ::BITMAPINFO* info, const void* bits)
{
    bool ok = false;
    QImage img = ImageFromDib(info, bits, DIB_RGB_COLORS, &ok);
    if (!ok) {
        m_status = InvalidParameter;
        return;
    }
    *m_image = img.convertToFormat(QImage::Format_ARGB32);
    // A header may leave the resolution at 0, in which case the default stays.
    if (info->bmiHeader.biXPelsPerMeter > 0)
        m_dpiX = REAL(info->bmiHeader.biXPelsPerMeter * 0.0254);
    if (info->bmiHeader.biYPelsPerMeter > 0)
        m_dpiY = REAL(info->bmiHeader.biYPelsPerMeter * 0.0254);
}

Bitmap::Bitmap(const QImage& image)
{
    if (image.isNull()) {
        m_status = InvalidParameter;
        return;
    }
    *m_image = image.convertToFormat(QImage::Format_ARGB32);
}

// Changes no pixels. The resolution matters when the image is drawn at its physical size and when
// it is saved; zero is refused because DrawImage divides by it.
Status Bitmap::SetResolution(REAL dpiX, REAL dpiY)
{
    if (dpiX <= 0 || dpiY <= 0)
        return InvalidParameter;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    return Ok;
}

// A position outside the picture is an error and leaves color unchanged.
Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color || !m_image->rect().contains(x, y))
        return InvalidParameter;
    *color = Color(ARGB(m_image->pixel(x, y)));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_image->rect().contains(x, y))
        return InvalidParameter;
    m_image->setPixel(x, y, color.GetValue());
    return Ok;
}

// The rectangle is widened to whole pixels: from 1.5 with width 2 it covers pixels 1 to 3. QImage
// fills parts outside the picture with 0. The caller owns the result.
Bitmap* Bitmap::Clone(const RectF& r) const
{
    return new Bitmap(m_image->copy(Q(r).toAlignedRect()));
}

// ---------------------------------------------------------------------------------------
// Region

Region::Region() : m_path(std::make_unique<GraphicsPath>()) {}

// A region is either infinite, with its path unused, or exactly the area of its path. An empty
// path with m_infinite false therefore means an empty region.
Region::Region(const RectF& rect) : m_path(std::make_unique<GraphicsPath>()), m_infinite(false)
{
    m_path->AddRectangle(rect);
}

// A null path gives an empty region, not an infinite one.
Region::Region(const GraphicsPath* path) : m_path(std::make_unique<GraphicsPath>()), m_infinite(false)
{
    if (path)
        *m_path = *path;
}

Region::Region(const Region& o) : m_path(std::make_unique<GraphicsPath>(*o.m_path)), m_infinite(o.m_infinite) {}

Region::~Region() = default;

Status Region::MakeInfinite()
{
    m_path->Reset();
    m_infinite = true;
    return Ok;
}

Status Region::MakeEmpty()
{
    m_path->Reset();
    m_infinite = false;
    return Ok;
}

// An infinite region has no outline to intersect, so the result is then the rectangle itself.
Status Region::Intersect(const RectF& rect)
{
    QPainterPath r;
    r.addRect(Q(rect));
    m_path->Path() = m_infinite ? r : m_path->Path().intersected(r);
    m_infinite = false;
    return Ok;
}

Status Region::Intersect(const GraphicsPath* path)
{
    if (!path)
        return InvalidParameter;
    m_path->Path() = m_infinite ? path->Path() : m_path->Path().intersected(path->Path());
    m_infinite = false;
    return Ok;
}

// Nothing can be added to an infinite region, so it stays as it is.
Status Region::Union(const RectF& rect)
{
    if (m_infinite)
        return Ok;
    QPainterPath r;
    r.addRect(Q(rect));
    m_path->Path() = m_path->Path().united(r);
    return Ok;
}

Status Region::Exclude(const RectF& rect)
{
    QPainterPath r;
    r.addRect(Q(rect));
    // A path cannot be infinite, so a square from -1e7 to 1e7 stands for the plane before the
    // rectangle is cut out. The region is finite from then on.
    if (m_infinite) {
        QPainterPath all;
        all.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        m_path->Path() = all.subtracted(r);
        m_infinite = false;
    } else {
        m_path->Path() = m_path->Path().subtracted(r);
    }
    return Ok;
}

BOOL Region::IsVisible(REAL x, REAL y) const { return m_infinite || m_path->IsVisible(x, y); }

// ---------------------------------------------------------------------------------------
// Graphics

struct Graphics::State {
    QTransform base;            // logical units of the DC to device pixels
    bool hasBaseClip = false;   // the DC's clip
    QRegion baseClip;
    bool hasClip = false;       // our clip, in device pixels
    QPainterPath clip;
    struct {
        int nVersion = -1;
        bool bHas = false;
        QRegion region;
    } dcClip;                   // the DC's clip on the painter when we began
};

// Borrows the DC's painter. Between here and the destructor the painter's state belongs to this
// object, and the save made here has to be matched by the restore there.
Graphics::Graphics(CDC* pDC) : m_state(std::make_unique<State>()), m_dc(pDC)
{
    if (!pDC || !(m_painter = pDC->GetPainter())) {
        m_status = WrongState;
        return;
    }
    // The painter holds the DC's clip now, and again once restored at the end.
    const gdi::DCImpl& d = *pDC->Impl();
    // Notes which clip the DC believes is on its painter. Prepare marks that record as outdated,
    // and the destructor puts this copy back once the painter is restored.
    m_state->dcClip = {d.appliedClip, d.appliedHasClip, d.appliedRegion};
    m_painter->save();
    m_dpiX = REAL(pDC->GetDeviceCaps(LOGPIXELSX));
    m_dpiY = REAL(pDC->GetDeviceCaps(LOGPIXELSY));
    const Mapping& mp = pDC->Impl()->s.map;
    const double sx = mp.ScaleX(), sy = mp.ScaleY();
    // Maps the DC's logical units to device pixels. With a window origin of 100, a viewport origin
    // of 10 and a scale of 2, the offset is 10 - 200 = -190, so 100 goes to 10 and 110 to 30.
    m_state->base = QTransform(sx, 0, 0, sy, mp.vOrg.x - mp.wOrg.x * sx, mp.vOrg.y - mp.wOrg.y * sy);
    m_state->hasBaseClip = m_painter->hasClipping();
    if (m_state->hasBaseClip)
        m_state->baseClip = pDC->Impl()->s.clip;
}

// Opens a painter of its own on the image's pixels. The image is not copied, so it has to outlive
// this object.
Graphics::Graphics(Image* image) : m_state(std::make_unique<State>()), m_image(image)
{
    if (!image || image->Pixels().isNull()) {
        m_status = InvalidParameter;
        return;
    }
    m_own = std::make_unique<QPainter>();
    if (!m_own->begin(&image->Pixels())) {
        m_status = GenericError;
        // Without the reset the destructor would call end on a painter that never began.
        m_own.reset();
        return;
    }
    m_painter = m_own.get();
    m_dpiX = image->GetHorizontalResolution();
    m_dpiY = image->GetVerticalResolution();
}

// The painter has to be restored first: only then does it hold the clip that the saved record
// describes. A painter of our own is ended instead and has no DC record to mend.
Graphics::~Graphics()
{
    if (m_own) {
        m_own->end();
    } else if (m_painter) {
        m_painter->restore();
        gdi::DCImpl& d = *m_dc->Impl();
        d.appliedClip = m_state->dcClip.nVersion;
        d.appliedHasClip = m_state->dcClip.bHas;
        d.appliedRegion = m_state->dcClip.region;
    }
}

Status Graphics::SetSmoothingMode(SmoothingMode mode)
{
    m_smoothing = mode;
    return Ok;
}

// Only stores the unit. Prepare and the rectangle fills turn it into a scale, so it applies from
// the next drawing on.
Status Graphics::SetPageUnit(Unit unit)
{
    if (unit < UnitWorld || unit > UnitMillimeter)
        return InvalidParameter;
    m_unit = unit;
    return Ok;
}

// Zero or less is refused: a scale of 0 would leave a transform that GetClip could not invert.
Status Graphics::SetPageScale(REAL scale)
{
    if (scale <= 0)
        return InvalidParameter;
    m_pageScale = scale;
    return Ok;
}

// Keeps a copy, so later changes to the caller's matrix have no effect here.
Status Graphics::SetTransform(const Matrix* m)
{
    if (!m)
        return InvalidParameter;
    m_world = *m;
    return Ok;
}

Status Graphics::GetTransform(Matrix* m) const
{
    if (!m)
        return InvalidParameter;
    *m = m_world;
    return Ok;
}

Status Graphics::ResetTransform() { return m_world.Reset(); }
Status Graphics::MultiplyTransform(const Matrix* m, MatrixOrder o) { return m_world.Multiply(m, o); }
Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder o) { return m_world.Translate(dx, dy, o); }
Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder o) { return m_world.Scale(sx, sy, o); }
Status Graphics::RotateTransform(REAL a, MatrixOrder o) { return m_world.Rotate(a, o); }

namespace {

// World units to device pixels: the world transform, the page unit and scale, then the DC's.
QTransform GdipDeviceTransform(const Matrix& world, Unit u, REAL dpi, REAL pageScale, const QTransform& base)
{
    double unit = 1;
    switch (u) {
    case UnitPoint: unit = dpi / 72.0; break;
    case UnitInch: unit = dpi; break;
    case UnitDocument: unit = dpi / 300.0; break;
    case UnitMillimeter: unit = dpi / 25.4; break;
    // The units not listed count as pixels, with a factor of 1.
    default: break;
    }
    unit *= pageScale;
    return Q(world) * QTransform::fromScale(unit, unit) * base;
}

}  // namespace

// Has to run before each drawing through the painter, because setters only store their values and
// the text and rectangle code leaves its own transform or clip behind.
void Graphics::Prepare()
{
    const QTransform device = GdipDeviceTransform(m_world, m_unit, m_dpiX, m_pageScale, m_state->base);
    const bool aa = m_smoothing == SmoothingModeHighQuality || m_smoothing == SmoothingModeAntiAlias;
    // Only what differs is set: a vector engine writes out each change of its state.
    const auto hint = [this](QPainter::RenderHint h, bool on) {
        if (m_painter->testRenderHint(h) != on)
            m_painter->setRenderHint(h, on);
    };
    hint(QPainter::Antialiasing, aa);
    hint(QPainter::SmoothPixmapTransform, m_interpolation != InterpolationModeNearestNeighbor);
    hint(QPainter::TextAntialiasing, m_textHint != TextRenderingHintSingleBitPerPixel);
    m_painter->setCompositionMode(m_compositing == CompositingModeSourceCopy ? QPainter::CompositionMode_Source
                                                                             : QPainter::CompositionMode_SourceOver);
    m_painter->setOpacity(1.0);
    // Clip: the DC's region, narrowed by ours, both in device pixels: set before the transform,
    // which the painter would otherwise apply to them. It stays set while neither our clip
    // changed nor the DC drew in between.
    const unsigned nDcUses = m_dc ? m_dc->Impl()->painterUses : 0;
    if (!m_clipSet || nDcUses != m_nDcUses) {
        m_painter->resetTransform();
        if (m_state->hasBaseClip)
            SetPainterClipRegion(*m_painter, m_state->baseClip);
        else
            m_painter->setClipping(false);
        // With a DC clip ours can only narrow it. Without one, ours replaces whatever the painter
        // had.
        if (m_state->hasClip)
            m_painter->setClipPath(m_state->clip, m_state->hasBaseClip ? Qt::IntersectClip : Qt::ReplaceClip);
        m_clipSet = true;
        m_nDcUses = nDcUses;
        // The DC sets its own clip again before it draws.
        if (m_dc)
            m_dc->Impl()->appliedClip = -1;
    }
    if (m_painter->viewTransformEnabled() || m_painter->transform() != device)
        m_painter->setTransform(device);
}

// Only gives the world-to-device transform right after Prepare has set it.
static QTransform CurrentDevice(const Graphics& g, const QPainter* p)
{
    (void)g;
    return p->transform();
}

Status Graphics::SetClip(const RectF& rect, CombineMode mode)
{
    GraphicsPath p;
    p.AddRectangle(rect);
    return SetClip(&p, mode);
}

// The path is mapped to device pixels with the transform in force now, so a later change of the
// transform does not move the clip.
Status Graphics::SetClip(const GraphicsPath* path, CombineMode mode)
{
    if (!m_painter)
        return m_status;
    if (!path)
        return InvalidParameter;
    Prepare();
    const QPainterPath dev = CurrentDevice(*this, m_painter).map(path->Path());
    State& s = *m_state;
    switch (mode) {
    case CombineModeReplace: s.clip = dev; break;
    // Having no clip means everything is visible, so intersecting with it leaves just the new
    // area.
    case CombineModeIntersect: s.clip = s.hasClip ? s.clip.intersected(dev) : dev; break;
    case CombineModeUnion:
        // Everything is visible already, so there is nothing to add.
        if (!s.hasClip)
            return Ok;
        s.clip = s.clip.united(dev);
        break;
    case CombineModeXor:
        s.clip = s.hasClip ? s.clip.united(dev).subtracted(s.clip.intersected(dev)) : dev;
        break;
    case CombineModeExclude: {
        QPainterPath all;
        // A large square stands for the unlimited area, as in Region::Exclude.
        all.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
        s.clip = (s.hasClip ? s.clip : all).subtracted(dev);
        break;
    }
    }
    s.hasClip = true;
    // Makes the next Prepare set the clip on the painter again; until then the painter still has
    // the old one.
    m_clipSet = false;
    return Ok;
}

Status Graphics::SetClip(const Region* region, CombineMode mode)
{
    if (!region)
        return InvalidParameter;
    if (region->IsInfinite()) {
        // Replacing by everything, or adding everything, amounts to having no clip of our own. The
        // DC's clip still applies.
        if (mode == CombineModeReplace || mode == CombineModeUnion)
            return ResetClip();
        return Ok;
    }
    return SetClip(region->m_path.get(), mode);
}

Status Graphics::ResetClip()
{
    m_state->hasClip = false;
    m_state->clip = QPainterPath();
    m_clipSet = false;
    return Ok;
}

// Returns our clip in world units under the present transform, without the DC's own. With no clip
// set the region is infinite.
Status Graphics::GetClip(Region* region)
{
    if (!region)
        return InvalidParameter;
    if (!m_painter || !m_state->hasClip)
        return region->MakeInfinite();
    Prepare();
    bool invertible = false;
    const QTransform toWorld = CurrentDevice(*this, m_painter).inverted(&invertible);
    // A transform that flattens the plane has no way back to world units.
    if (!invertible)
        return InvalidParameter;
    region->m_path->Path() = toWorld.map(m_state->clip);
    region->m_infinite = false;
    return Ok;
}

// out must point to a QPen. Returns false only for a null pen; a brush that cannot be converted,
// such as a path gradient, leaves the pen's plain colour.
bool Graphics::ToQPen(const Pen* pen, void* out) const
{
    if (!pen)
        return false;
    QPen& q = *static_cast<QPen*>(out);
    QBrush b(Q(pen->m_color));
    if (pen->m_brush && pen->m_brush->GetType() != BrushTypeSolidColor) {
        QBrush pb;
        if (ToQBrush(pen->m_brush.get(), RectF(), &pb))
            b = pb;
    }
    q = QPen(b, pen->m_width <= 0 ? 0 : pen->m_width);
    // Zero width means a hairline: a cosmetic pen stays one pixel wide under any transform.
    if (pen->m_width <= 0)
        q.setCosmetic(true);
    // A QPen has one cap style for both ends, so a cap is used only when start and end agree;
    // otherwise both are flat.
    switch (pen->m_startCap == pen->m_endCap ? pen->m_endCap : LineCapFlat) {
    case LineCapSquare: q.setCapStyle(Qt::SquareCap); break;
    case LineCapRound: q.setCapStyle(Qt::RoundCap); break;
    default: q.setCapStyle(Qt::FlatCap); break;
    }
    switch (pen->m_join) {
    case LineJoinBevel: q.setJoinStyle(Qt::BevelJoin); break;
    case LineJoinRound: q.setJoinStyle(Qt::RoundJoin); break;
    default: q.setJoinStyle(Qt::MiterJoin); q.setMiterLimit(pen->m_miter); break;
    }
    // The lengths count in pen widths, dash and gap in turn: {3, 1} on a pen of width 2 draws 6
    // and skips 2.
    QList<qreal> pattern;
    switch (pen->m_dash) {
    case DashStyleDash: pattern = {3, 1}; break;
    case DashStyleDot: pattern = {1, 1}; break;
    case DashStyleDashDot: pattern = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: pattern = {3, 1, 1, 1, 1, 1}; break;
    case DashStyleCustom:
        // An entry of zero or less becomes a tiny length, so that the dash stays in the pattern.
        for (REAL v : pen->m_pattern)
            pattern << std::max<qreal>(v, 0.001);
        // Qt wants pairs of dash and gap, so an odd pattern is repeated once: {3, 1, 2} becomes
        // {3, 1, 2, 3, 1, 2}. The copy is needed because the list is appended to itself.
        if (pattern.size() % 2)
            pattern += QList<qreal>(pattern);
        break;
    default: break;
    }
    if (!pattern.isEmpty()) {
        q.setDashPattern(pattern);
        q.setDashOffset(pen->m_dashOffset);
    }
    return true;
}

// out must point to a QBrush, which is written only when the result is true. A brush whose own
// status is not Ok is refused, and a path gradient is too, as QBrush has nothing to match it.
bool Graphics::ToQBrush(const Brush* brush, const RectF&, void* out) const
{
    if (!brush || brush->GetLastStatus() != Ok)
        return false;
    QBrush& q = *static_cast<QBrush*>(out);
    switch (brush->GetType()) {
    case BrushTypeSolidColor:
        q = QBrush(Q(static_cast<const SolidBrush*>(brush)->GetColorValue()));
        return true;
    case BrushTypeHatchFill: {
        const auto* h = static_cast<const HatchBrush*>(brush);
        const BYTE* rows = HatchBrush::Pattern(h->m_style);
        // One 8 by 8 tile in the two colours; Qt repeats it over the filled area.
        QImage img(8, 8, QImage::Format_ARGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (rows[y] & (0x80 >> x)) ? h->m_fore.GetValue() : h->m_back.GetValue());
        q = QBrush(img);
        // Hatches stay aligned to device pixels whatever the transform.
        q.setTransform(m_painter->transform().inverted());
        return true;
    }
    case BrushTypeTextureFill: {
        const auto* t = static_cast<const TextureBrush*>(brush);
        q = QBrush(*t->m_image);
        q.setTransform(Q(t->m_matrix));
        return true;
    }
    case BrushTypeLinearGradient: {
        const auto* l = static_cast<const LinearGradientBrush*>(brush);
        QLinearGradient g(Q(l->m_p1), Q(l->m_p2));
        // Preset colours come first, then blend factors between the two colours, then the plain
        // pair. The setters see to it that at most one of the lists is filled.
        if (!l->m_presetColors.empty()) {
            for (std::size_t i = 0; i < l->m_presetColors.size(); ++i)
                g.setColorAt(std::clamp<qreal>(l->m_positions[i], 0, 1), Q(l->m_presetColors[i]));
        } else if (!l->m_factors.empty()) {
            for (std::size_t i = 0; i < l->m_factors.size(); ++i)
                g.setColorAt(std::clamp<qreal>(l->m_positions[i], 0, 1), Q(Lerp(l->m_c1, l->m_c2, l->m_factors[i])));
        } else {
            g.setColorAt(0, Q(l->m_c1));
            g.setColorAt(1, Q(l->m_c2));
        }
        switch (l->m_wrap) {
        case WrapModeClamp: g.setSpread(QGradient::PadSpread); break;
        case WrapModeTile: g.setSpread(QGradient::RepeatSpread); break;
        // The remaining wrap modes are all drawn as a mirrored repeat.
        default: g.setSpread(QGradient::ReflectSpread); break;
        }
        q = QBrush(g);
        return true;
    }
    case BrushTypePathGradient:
        return false;  // drawn by FillQPath
    }
    return false;
}

// The outline drawings end here. The path is in world units, and the painter's transform takes the
// pen width along with it.
Status Graphics::StrokePath(const Pen* pen, const QPainterPath& p)
{
    if (!m_painter)
        return m_status;
    QPen q;
    if (!ToQPen(pen, &q))
        return InvalidParameter;
    Prepare();
    m_painter->setPen(q);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPath(p);
    return Ok;
}

// The fills not handled as rectangles end here. The order matters: ToQBrush reads the painter's
// transform for hatches, so Prepare has to come first.
Status Graphics::FillQPath(const Brush* brush, const QPainterPath& p)
{
    if (!m_painter)
        return m_status;
    if (!brush)
        return InvalidParameter;
    Prepare();
    m_painter->setPen(Qt::NoPen);
    if (brush->GetType() == BrushTypePathGradient) {
        // Bands shrinking from the boundary to the centre point, blending the surround
        // colour into the centre colour.
        const auto* g = static_cast<const PathGradientBrush*>(brush);
        const Color surround = g->m_surround.empty() ? Color(255, 255, 255, 255) : g->m_surround.front();
        const QRectF b = g->m_path->Path().boundingRect();
        const QRectF dev = m_painter->transform().mapRect(b);
        // About one band for every two device pixels of the longer side: 100 by 60 gives 50 bands,
        // and 600 is held at 128. The lower limit of 2 keeps the division by steps - 1 below from
        // being one by zero.
        const int steps = std::clamp(int(std::max(dev.width(), dev.height()) / 2), 2, 128);
        const QPointF c = Q(g->m_centerPoint);
        // Save and restore take the extra clip off again, so the clip Prepare recorded as set is
        // still the one on the painter.
        m_painter->save();
        m_painter->setClipPath(p, Qt::IntersectClip);
        for (int i = 0; i < steps; ++i) {
            // Drawn from the outside in, each smaller band over the last. With 50 steps k runs
            // from 1 down to 0.02, while the colour reaches the centre colour exactly at the last
            // band.
            const qreal k = 1.0 - qreal(i) / steps;
            // Shrinks the outline about the centre point: the centre moves to the origin, is
            // scaled there and moves back.
            QTransform t;
            t.translate(c.x(), c.y());
            t.scale(k, k);
            t.translate(-c.x(), -c.y());
            m_painter->setBrush(Q(Lerp(surround, g->m_center, qreal(i) / (steps - 1))));
            m_painter->drawPath(t.map(g->m_path->Path()));
        }
        m_painter->restore();
        return Ok;
    }
    QBrush q;
    if (!ToQBrush(brush, RectF(), &q))
        return InvalidParameter;
    m_painter->setBrush(q);
    m_painter->drawPath(p);
    return Ok;
}

// Fills the whole device inside the present clip. Source mode replaces the pixels, so a
// transparent colour really clears them and is not blended over the old content.
Status Graphics::Clear(const Color& color)
{
    if (!m_painter)
        return m_status;
    Prepare();
    // The bounds are in device pixels. The next Prepare sees that the transform differs and sets
    // it again.
    m_painter->resetTransform();
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    const QRect all = m_dc ? m_dc->Impl()->DeviceBounds() : m_image->Pixels().rect();
    m_painter->fillRect(all, Q(color));
    return Ok;
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2)
{
    QPainterPath p(QPointF(x1, y1));
    p.lineTo(x2, y2);
    return StrokePath(pen, p);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* pts, INT count)
{
    if (!pts || count < 2)
        return InvalidParameter;
    QPainterPath p(Q(pts[0]));
    for (INT i = 1; i < count; ++i)
        p.lineTo(Q(pts[i]));
    return StrokePath(pen, p);
}

// A negative count gives an empty vector, and the overload then refuses the count. Callers check
// pts themselves, since it is read here.
static std::vector<PointF> ToF(const Point* pts, INT count)
{
    std::vector<PointF> f(std::max(count, 0));
    for (INT i = 0; i < count; ++i)
        f[i] = PointF(REAL(pts[i].X), REAL(pts[i].Y));
    return f;
}

Status Graphics::DrawLines(const Pen* pen, const Point* pts, INT count)
{
    if (!pts)
        return InvalidParameter;
    return DrawLines(pen, ToF(pts, count).data(), count);
}

// The path class checks the count, so a wrong one comes back as its status and nothing is drawn.
Status Graphics::DrawBeziers(const Pen* pen, const PointF* pts, INT count)
{
    GraphicsPath p;
    const Status s = p.AddBeziers(pts, count);
    return s == Ok ? StrokePath(pen, p.Path()) : s;
}

Status Graphics::DrawBeziers(const Pen* pen, const Point* pts, INT count)
{
    if (!pts)
        return InvalidParameter;
    return DrawBeziers(pen, ToF(pts, count).data(), count);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* pts, INT count)
{
    GraphicsPath p;
    const Status s = p.AddPolygon(pts, count);
    return s == Ok ? StrokePath(pen, p.Path()) : s;
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* pts, INT count)
{
    if (!pts)
        return InvalidParameter;
    return DrawPolygon(pen, ToF(pts, count).data(), count);
}

// The mode decides how self-crossing outlines fill: a five-pointed star drawn in one line keeps a
// hole in the middle with alternate and is solid with winding.
Status Graphics::FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode)
{
    GraphicsPath p(mode);
    const Status s = p.AddPolygon(pts, count);
    return s == Ok ? FillQPath(brush, p.Path()) : s;
}

Status Graphics::FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode)
{
    if (!pts)
        return InvalidParameter;
    return FillPolygon(brush, ToF(pts, count).data(), count, mode);
}

Status Graphics::DrawRectangle(const Pen* pen, const RectF& r)
{
    QPainterPath p;
    p.addRect(Q(r));
    return StrokePath(pen, p);
}

Status Graphics::FillRectangle(const Brush* brush, const RectF& r)
{
    // The quick way handles only antialiased solid fills on a raster device. Its false result
    // means that nothing was drawn, so the general path fill can follow, which also reports a null
    // brush.
    if (FillAlignedRects(brush, &r, 1))
        return Ok;
    QPainterPath p;
    p.addRect(Q(r));
    return FillQPath(brush, p);
}

// Tries the cheapest way first. The two direct fills exclude each other: one needs antialiasing,
// the other needs it off. Whichever returns false has drawn nothing, so the next can start afresh.
Status Graphics::FillRectangles(const Brush* brush, const RectF* rects, INT count)
{
    if (count < 0 || (!rects && count > 0))
        return InvalidParameter;
    if (count == 0 || FillAlignedRects(brush, rects, count) || FillPixelRects(brush, rects, count))
        return Ok;
    // A vector device gets one fill of them all: plain colour as the device's own rectangles.
    if (brush && brush->GetType() == BrushTypeSolidColor && brush->GetLastStatus() == Ok && m_painter &&
        m_painter->paintEngine() && m_painter->paintEngine()->type() != QPaintEngine::Raster) {
        Prepare();
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(Q(static_cast<const SolidBrush*>(brush)->GetColorValue()));
        std::vector<QRectF> all(static_cast<std::size_t>(count));
        for (INT i = 0; i < count; ++i)
            all[static_cast<std::size_t>(i)] = Q(rects[i]).normalized();
        m_painter->drawRects(all.data(), count);
        return Ok;
    }
    QPainterPath p;
    // With the winding rule and all rectangles normalized to one direction, overlapping parts stay
    // filled; odd-even would punch holes there.
    p.setFillRule(Qt::WindingFill);
    for (INT i = 0; i < count; ++i)
        p.addRect(Q(rects[i]).normalized());
    return FillQPath(brush, p);
}

namespace {
// The image the painter draws on, where its pixels can be written directly.
QImage* GdipBlendTarget(QPainter* p);
}  // namespace

// Fills opaque rectangles without antialiasing as whole pixels. Checks everything before the first
// pixel is written, because a false result sends all the rectangles to another fill.
bool Graphics::FillPixelRects(const Brush* brush, const RectF* rects, INT count)
{
    if (!m_painter || !brush || brush->GetType() != BrushTypeSolidColor || brush->GetLastStatus() != Ok)
        return false;
    if (m_compositing != CompositingModeSourceOver || m_smoothing == SmoothingModeHighQuality ||
        m_smoothing == SmoothingModeAntiAlias)
        return false;
    const QPaintEngine* engine = m_painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || m_painter->viewTransformEnabled())
        return false;
    const QColor colour = Q(static_cast<const SolidBrush*>(brush)->GetColorValue());
    // Overlapping rectangles of a translucent colour would blend twice where the path blends once.
    if (colour.alpha() != 255)
        return false;
    const QTransform t = GdipDeviceTransform(m_world, m_unit, m_dpiX, m_pageScale, m_state->base);
    // Only moves and scales keep the edges parallel to the pixel grid; after a turn or shear the
    // rectangle needs the path fill.
    if (t.type() > QTransform::TxScale)
        return false;
    constexpr double kLimit = 1 << 24;
    // Far or undefined edges are left to the path fill, with the rest of the rectangles.
    for (INT i = 0; i < count; ++i) {
        const QRectF d = t.mapRect(Q(rects[i]).normalized());
        // Written as a negated test so that NaN fails as well. The limit also keeps the later
        // conversions to int in range.
        if (!(std::abs(d.left()) < kLimit && std::abs(d.right()) < kLimit && std::abs(d.top()) < kLimit &&
              std::abs(d.bottom()) < kLimit))
            return false;
    }
    // The pixels whose centres the rectangle holds, as the aliased path fill takes them.
    const auto edge = [](double v) { return int(std::floor(v - 0.5)) + 1; };
    // On an image without a clip of ours the pixels are written here, inside the DC's region
    // (in device pixels): one call per rectangle costs more than a narrow bar's pixels.
    if (QImage* target = m_state->hasClip ? nullptr : GdipBlendTarget(m_painter)) {
        QRegion clip(target->rect());
        if (m_state->hasBaseClip)
            clip &= m_state->baseClip;
        // constBits does not detach the image, so the writes reach the very memory the painter
        // draws into.
        uchar* bits = const_cast<uchar*>(target->constBits());
        const qsizetype bpl = target->bytesPerLine();
        // The colour is opaque here, so the same value is right for plain, straight and
        // premultiplied pixels.
        const quint32 value = colour.rgba();
        for (INT i = 0; i < count; ++i) {
            const QRectF d = t.mapRect(Q(rects[i]).normalized());
            const QRect r(QPoint(edge(d.left()), edge(d.top())), QPoint(edge(d.right()) - 1, edge(d.bottom()) - 1));
            if (r.isEmpty())
                continue;
            // The rectangles of a QRegion do not overlap, and an empty intersection has its bottom
            // above its top, so the row loop does not run.
            for (const QRect& part : clip) {
                const QRect c = part & r;
                for (int y = c.top(); y <= c.bottom(); ++y)
                    std::fill_n(reinterpret_cast<quint32*>(bits + y * bpl) + c.left(), c.width(), value);
            }
        }
        return true;
    }
    // Without direct access to the pixels the painter does the filling, with our clip set by
    // Prepare and device pixels as its coordinates.
    Prepare();
    m_painter->resetTransform();
    for (INT i = 0; i < count; ++i) {
        const QRectF d = t.mapRect(Q(rects[i]).normalized());
        const int x0 = edge(d.left()), x1 = edge(d.right()), y0 = edge(d.top()), y1 = edge(d.bottom());
        if (x1 > x0 && y1 > y0)
            m_painter->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), colour);
    }
    // Puts back the transform that Prepare had set.
    m_painter->setTransform(t);
    return true;
}

namespace {

// A run of pixels along one axis with the share of each that a span covers.
struct GdipCoverRun {
    int from, to;
    double cover;
};

// The pixels that the span [a, b) touches: a partly covered first and last pixel and the whole
// ones between (one run when it stays within a pixel).
int GdipCoverRuns(double a, double b, GdipCoverRun runs[3])
{
    const int first = int(std::floor(a)), end = int(std::ceil(b));
    // Both ends fall in the same pixel, whose share is simply the length: 2.25 to 2.75 gives 0.5.
    if (end - first <= 1) {
        runs[0] = {first, first + 1, b - a};
        return 1;
    }
    int n = 0, from = first, to = end;
    if (a > first) {
        runs[n++] = {first, first + 1, first + 1 - a};
        from = first + 1;
    }
    const bool bPartEnd = b < end;
    if (bPartEnd)
        to = end - 1;
    if (to > from)
        runs[n++] = {from, to, 1.0};
    if (bPartEnd)
        runs[n++] = {end - 1, end, b - (end - 1)};
    return n;
}

// The four 8-bit channels of x times a / 255, rounded.
inline uint GdipByteMul(uint x, uint a)
{
    uint t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// The image a painter draws into pixel for pixel, in a format whose pixels we can blend, or null.
QImage* GdipBlendTarget(QPainter* p)
{
    QPaintDevice* d = p->device();
    if (!d || d->devType() != QInternal::Image)
        return nullptr;
    auto* img = static_cast<QImage*>(d);
    const QImage::Format f = img->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    return img->devicePixelRatio() == 1.0 ? img : nullptr;
}

// The rectangle of a path that is one, as addRect and axis-aligned transforms leave it.
bool GdipPathRect(const QPainterPath& p, QRectF* r)
{
    if (p.elementCount() != 5 || !p.elementAt(0).isMoveTo())
        return false;
    const QPointF first = p.elementAt(0);
    for (int i = 1; i < 5; ++i) {
        const QPainterPath::Element& e = p.elementAt(i);
        const QPointF prev = p.elementAt(i - 1);
        // The comparison holds when both coordinates changed or neither did, so a slanted or
        // zero-length side rejects the path.
        if (!e.isLineTo() || ((e.x == prev.x()) == (e.y == prev.y())))
            return false;
    }
    if (QPointF(p.elementAt(4)) != first)
        return false;
    *r = p.boundingRect();
    return true;
}

// The pixels of an image that rectangles are blended into.
struct GdipBlendSurface {
    uchar* bits;
    qsizetype bpl;
    bool bStraight;  // ARGB32 keeps colours unpremultiplied
    uint opaque;     // alpha forced on RGB32
};

// One colour over a run of pixels in each row.
struct GdipBlendSegment {
    int x0, x1;
    QRgb src;  // premultiplied
    uint keep;
};

// Source-over on premultiplied values: new = src + old * keep / 255. Choosing the pixel layout as
// a template argument saves a test at every pixel.
template <bool Straight>
void GdipBlendRows(const GdipBlendSurface& s, const GdipBlendSegment* segs, int n, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        uint* line = reinterpret_cast<uint*>(s.bits + y * s.bpl);
        for (int k = 0; k < n; ++k) {
            const GdipBlendSegment& g = segs[k];
            // An opaque source hides what was there, so the old pixels need not be read.
            if (g.keep == 0) {
                std::fill(line + g.x0, line + g.x1, Straight ? qUnpremultiply(g.src) : g.src);
                continue;
            }
            for (int x = g.x0; x < g.x1; ++x) {
                if constexpr (Straight)
                    line[x] = qUnpremultiply(g.src + GdipByteMul(qPremultiply(line[x]), g.keep));
                else
                    line[x] = (g.src + GdipByteMul(line[x], g.keep)) | s.opaque;
            }
        }
    }
}

// The segments over the rows [y0, y1). A row that held the same pixels as the first one gets
// the first one's result.
void GdipBlendSameRows(const GdipBlendSurface& s, const std::vector<GdipBlendSegment>& segs, int y0, int y1)
{
    const auto blend = [&](int ya, int yb) {
        if (s.bStraight)
            GdipBlendRows<true>(s, segs.data(), int(segs.size()), ya, yb);
        else
            GdipBlendRows<false>(s, segs.data(), int(segs.size()), ya, yb);
    };
    // Finds the outermost columns of all segments. Gaps between segments lie inside this range,
    // which is harmless: equal rows are equal in the gaps too.
    int x0 = segs.front().x0, x1 = segs.front().x1;
    for (const GdipBlendSegment& g : segs) {
        x0 = std::min(x0, g.x0);
        x1 = std::max(x1, g.x1);
    }
    const std::size_t bytes = std::size_t(x1 - x0) * 4;
    const auto line = [&](int y) { return s.bits + y * s.bpl + qsizetype(x0) * 4; };
    // The first row is saved before it is blended, as the later rows must be compared with its old
    // content. The vector is kept per thread to spare allocations.
    thread_local std::vector<uchar> before;
    before.assign(line(y0), line(y0) + bytes);
    blend(y0, y0 + 1);
    for (int y = y0 + 1; y < y1; ++y) {
        if (std::memcmp(line(y), before.data(), bytes) == 0)
            std::memcpy(line(y), line(y0), bytes);
        else
            blend(y, y + 1);
    }
}

// Rows of pixels that the same segments cover.
struct GdipBlendBand {
    int y0, y1;
    std::size_t first, count;
};

// Rectangles of device pixels within the clip rectangle, each with its exact share of its
// partly covered edge rows, columns and corners, blended row by row (each row in the order of
// the rectangles).
void GdipFillCovered(const GdipBlendSurface& s, const QTransform& t, const RectF* rects, INT count, const QRect& clip,
                     QRgb premultiplied)
{
    // The working vectors are kept per thread and only cleared, so repeated fills reuse their
    // memory.
    thread_local std::vector<GdipBlendSegment> segs, row;
    thread_local std::vector<GdipBlendBand> bands;
    thread_local std::vector<int> cuts;
    segs.clear();
    bands.clear();
    cuts.clear();
    for (INT i = 0; i < count; ++i) {
        const QRectF d = t.mapRect(Q(rects[i]).normalized());
        if (d.width() <= 0 || d.height() <= 0)
            continue;
        GdipCoverRun cols[3], rows[3];
        const int nCols = GdipCoverRuns(d.left(), d.right(), cols);
        const int nRows = GdipCoverRuns(d.top(), d.bottom(), rows);
        for (int r = 0; r < nRows; ++r) {
            // bottom() and right() of a QRect are inclusive, hence the + 1 to get an exclusive
            // end.
            const int y0 = std::max(rows[r].from, clip.top()), y1 = std::min(rows[r].to, clip.bottom() + 1);
            if (y1 <= y0)
                continue;
            const std::size_t first = segs.size();
            for (int c = 0; c < nCols; ++c) {
                // A pixel's share is the product of its column and row shares, on a scale to 255.
                // A corner covered half each way gets 255 * 0.25 = 63.75, rounded to 64.
                const int a = int(std::lround(255 * cols[c].cover * rows[r].cover));
                const int x0 = std::max(cols[c].from, clip.left()), x1 = std::min(cols[c].to, clip.right() + 1);
                if (a <= 0 || x1 <= x0)
                    continue;
                // Scaling the premultiplied colour scales its alpha as well, so keep follows from
                // the result.
                const QRgb src = a >= 255 ? premultiplied : GdipByteMul(premultiplied, uint(a));
                segs.push_back({x0, x1, src, 255u - qAlpha(src)});
            }
            if (segs.size() > first) {
                bands.push_back({y0, y1, first, segs.size() - first});
                cuts.push_back(y0);
                cuts.push_back(y1);
            }
        }
    }
    // The sorted edges split the area into strips within which the set of bands does not change.
    // Rows 0 to 10 and 5 to 15 give the cuts 0, 5, 10, 15, and only the middle strip has both.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const int ya = cuts[k], yb = cuts[k + 1];
        row.clear();
        // Bands were stored in the order of the rectangles, so later rectangles are blended over
        // earlier ones.
        for (const GdipBlendBand& b : bands)
            if (b.y0 <= ya && b.y1 >= yb)
                row.insert(row.end(), segs.begin() + std::ptrdiff_t(b.first), segs.begin() + std::ptrdiff_t(b.first + b.count));
        if (!row.empty())
            GdipBlendSameRows(s, row, ya, yb);
    }
}

}  // namespace

// Draws antialiased solid rectangles from their exact pixel coverage. A false result comes before
// any drawing, so the caller can fall back to the path fill for the whole set.
bool Graphics::FillAlignedRects(const Brush* brush, const RectF* rects, INT count)
{
    if (!m_painter || !brush || brush->GetType() != BrushTypeSolidColor || brush->GetLastStatus() != Ok)
        return false;
    if (m_compositing != CompositingModeSourceOver ||
        (m_smoothing != SmoothingModeHighQuality && m_smoothing != SmoothingModeAntiAlias))
        return false;
    const QPaintEngine* engine = m_painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || m_painter->viewTransformEnabled())
        return false;
    const QTransform t = GdipDeviceTransform(m_world, m_unit, m_dpiX, m_pageScale, m_state->base);
    if (t.type() > QTransform::TxScale)
        return false;
    // Far or undefined edges are left to the path fill.
    constexpr double kLimit = 1 << 24;
    for (INT i = 0; i < count; ++i) {
        const QRectF d = t.mapRect(Q(rects[i]).normalized());
        // NaN fails this negated test too, and the limit keeps the pixel positions within int.
        if (!(std::abs(d.left()) < kLimit && std::abs(d.right()) < kLimit && std::abs(d.top()) < kLimit &&
              std::abs(d.bottom()) < kLimit))
            return false;
    }
    const QColor colour = Q(static_cast<const SolidBrush*>(brush)->GetColorValue());
    const QRgb premultiplied = qPremultiply(colour.rgba());
    // On an image the pixels are blended here, inside the clip the painter would hold: the DC's
    // region (taken as it is only while no transform moves it) and our rectangle, whose edges
    // the raster engine rounds to whole pixels.
    QImage* target = GdipBlendTarget(m_painter);
    QRegion clip;
    if (target) {
        clip = QRegion(target->rect());
        if (m_state->hasBaseClip) {
            if (t.type() == QTransform::TxNone)
                clip &= m_state->baseClip;
            else
                target = nullptr;
        }
        // A clip of ours can be applied here only if it is a rectangle. Any other shape sets
        // target to null and leaves the fill to the painter, which can clip to paths.
        QRectF r;
        if (m_state->hasClip && target) {
            if (GdipPathRect(m_state->clip, &r)) {
                // Rounds halves up: edges at 2.5 and 7.4 become 3 and 7, and the clip then holds
                // pixels 3 to 6.
                const auto round = [](qreal v) { return int(std::floor(v + 0.5)); };
                clip &= QRect(QPoint(round(r.left()), round(r.top())), QPoint(round(r.right()) - 1, round(r.bottom()) - 1));
            } else {
                target = nullptr;
            }
        }
    }
    if (target) {
        // RGB32 ignores its top byte but expects it to be 0xff, so the blend sets it; the other
        // formats carry their real alpha.
        const GdipBlendSurface surface{const_cast<uchar*>(target->constBits()), target->bytesPerLine(),
                                       target->format() == QImage::Format_ARGB32,
                                       target->format() == QImage::Format_RGB32 ? 0xff000000u : 0u};
        // The region's rectangles are disjoint, so each pixel is blended in one pass only,
        // although all the rectangles are gone through for each part.
        for (const QRect& part : clip)
            GdipFillCovered(surface, t, rects, count, part, premultiplied);
        return true;
    }
    // Elsewhere the painter fills whole pixels inside its own clip (antialiased, so that a
    // clip path keeps its smooth edges).
    Prepare();
    m_painter->resetTransform();
    for (INT i = 0; i < count; ++i) {
        const QRectF d = t.mapRect(Q(rects[i]).normalized());
        if (d.width() <= 0 || d.height() <= 0)
            continue;
        GdipCoverRun cols[3], rows[3];
        const int nCols = GdipCoverRuns(d.left(), d.right(), cols);
        const int nRows = GdipCoverRuns(d.top(), d.bottom(), rows);
        for (int r = 0; r < nRows; ++r)
            for (int c = 0; c < nCols; ++c) {
                // The colour's own alpha is reduced by the covered share: alpha 200 on a
                // half-covered edge becomes 100. Pieces that round to 0 are left out.
                const int a = int(std::lround(colour.alpha() * cols[c].cover * rows[r].cover));
                if (a <= 0)
                    continue;
                QColor edge = colour;
                edge.setAlpha(a);
                m_painter->fillRect(QRect(cols[c].from, rows[r].from, cols[c].to - cols[c].from, rows[r].to - rows[r].from),
                                    edge);
            }
    }
    m_painter->setTransform(t);
    return true;
}

Status Graphics::DrawEllipse(const Pen* pen, const RectF& r)
{
    QPainterPath p;
    p.addEllipse(Q(r));
    return StrokePath(pen, p);
}

Status Graphics::FillEllipse(const Brush* brush, const RectF& r)
{
    QPainterPath p;
    p.addEllipse(Q(r));
    return FillQPath(brush, p);
}

// The path is new, so the arc begins with a move and no line leads to it.
Status Graphics::DrawArc(const Pen* pen, const RectF& r, REAL start, REAL sweep)
{
    GraphicsPath p;
    p.AddArc(r, start, sweep);
    return StrokePath(pen, p.Path());
}

Status Graphics::DrawPie(const Pen* pen, const RectF& r, REAL start, REAL sweep)
{
    GraphicsPath p;
    p.AddPie(r, start, sweep);
    return StrokePath(pen, p.Path());
}

// Without a pen the two radii only bound the area; AddPie has already closed it.
Status Graphics::FillPie(const Brush* brush, const RectF& r, REAL start, REAL sweep)
{
    GraphicsPath p;
    p.AddPie(r, start, sweep);
    return FillQPath(brush, p.Path());
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path)
{
    if (!path)
        return InvalidParameter;
    return StrokePath(pen, path->Path());
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path)
{
    if (!path)
        return InvalidParameter;
    return FillQPath(brush, path->Path());
}

// A picture of 300 pixels at 300 dpi drawn at 96 dpi comes out 300 * 96 / 300 = 96 wide, in the
// present page units.
Status Graphics::DrawImage(Image* image, REAL x, REAL y)
{
    if (!image)
        return InvalidParameter;
    // Drawn at its physical size: pixels scaled by the resolutions.
    const REAL w = image->GetWidth() * m_dpiX / image->GetHorizontalResolution();
    const REAL h = image->GetHeight() * m_dpiY / image->GetVerticalResolution();
    return DrawImage(image, RectF(x, y, w, h), 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const RectF& dest)
{
    if (!image)
        return InvalidParameter;
    return DrawImage(image, dest, 0, 0, REAL(image->GetWidth()), REAL(image->GetHeight()), UnitPixel);
}

// The source rectangle is taken in pixels whatever unit is passed. Each way of drawing an image
// ends here.
Status Graphics::DrawImage(Image* image, const RectF& dest, REAL sx, REAL sy, REAL sw, REAL sh, Unit,
                           const ImageAttributes* attributes)
{
    if (!m_painter)
        return m_status;
    if (!image || image->Pixels().isNull())
        return InvalidParameter;
    QRectF src(sx, sy, sw, sh);
    QRectF d = Q(dest);
    // A negative width or height mirrors the picture. If both source and target are negative on an
    // axis the two mirrors cancel out, hence the comparison.
    const bool flipX = (d.width() < 0) != (sw < 0), flipY = (d.height() < 0) != (sh < 0);
    // The source part is widened to whole pixels, since only whole pixels can be copied.
    const QRect part = src.normalized().toAlignedRect();
    Prepare();
    // The picture itself when it is drawn whole and as it is: a PDF keeps one copy of an image
    // however often it is drawn.
    if (!attributes && !flipX && !flipY && part == image->Pixels().rect()) {
        m_painter->drawImage(d.normalized(), image->Pixels());
        return Ok;
    }
    // The attributes work on this copy, so the caller's image keeps its colours.
    QImage img = image->Pixels().copy(part);
    if (attributes)
        attributes->Apply(img);
    if (flipX || flipY)
        img = img.mirrored(flipX, flipY);
    m_painter->drawImage(d.normalized(), img);
    return Ok;
}

namespace {

// Returns the font at a fixed 100 pixels, with scale as the factor to the real size. Callers scale
// the painter by it and divide positions by it: 12 points at 96 dpi are 16 pixels, a scale of
// 0.16, and an x of 32 becomes 200.
QFont MakeFont(const Font* font, REAL dpi, qreal& scale)
{
    // The face the last name mapped to is kept: text drawn in a run mostly keeps its font.
    thread_local CString lastFace;
    thread_local QString lastFamily;
    // An empty family means nothing has been mapped yet on this thread.
    if (lastFamily.isEmpty() || lastFace != font->GetFamilyName()) {
        lastFace = font->GetFamilyName();
        lastFamily = ToQ(GdiMapFaceName(lastFace));
    }
    QFont f(lastFamily);
    f.setPixelSize(100);
    f.setKerning(false);
    f.setBold(font->GetStyle() & FontStyleBold);
    f.setItalic(font->GetStyle() & FontStyleItalic);
    f.setUnderline(font->GetStyle() & FontStyleUnderline);
    f.setStrikeOut(font->GetStyle() & FontStyleStrikeout);
    qreal px = font->GetSize();
    switch (font->GetUnit()) {
    case UnitPoint: px = px * dpi / 72; break;
    case UnitInch: px = px * dpi; break;
    case UnitMillimeter: px = px * dpi / 25.4; break;
    case UnitDocument: px = px * dpi / 300; break;
    default: break;
    }
    scale = px / 100.0;
    return f;
}

// Characters whose glyph shaped alone is the font's mapped glyph: the Latin, Greek and
// Cyrillic letters, digits and signs, without combining marks.
bool IsPlainGlyphChar(char16_t c)
{
    return (c >= 0x21 && c < 0x7F) || (c >= 0xA1 && c < 0x300) || (c >= 0x370 && c < 0x483);
}

// The raw font of the last font a driver string was drawn in, on this thread.
// A thread that ends while the application runs frees it; after the application's end the
// font engines are gone and it is left.
const QRawFont& DriverRawFont(const QFont& f)
{
    struct Last {
        QFont font;
        QRawFont raw;
    };
    struct Holder {
        Last* p = nullptr;
        ~Holder()
        {
            if (QCoreApplication::instance())
                delete p;
        }
    };
    thread_local Holder last;
    // Building a raw font costs more than comparing two fonts, so it is made again only when the
    // font differs.
    if (!last.p) {
        last.p = new Last{f, QRawFont::fromFont(f)};
    } else if (!(last.p->font == f)) {
        last.p->font = f;
        last.p->raw = QRawFont::fromFont(f);
    }
    return last.p->raw;
}

// A missing format means left, top and wrapped, the same as a format with near alignment and no
// flags.
int Flags(const StringFormat* fmt)
{
    int flags = 0;
    const StringAlignment a = fmt ? fmt->GetAlignment() : StringAlignmentNear;
    const StringAlignment v = fmt ? fmt->GetLineAlignment() : StringAlignmentNear;
    flags |= a == StringAlignmentCenter ? Qt::AlignHCenter : a == StringAlignmentFar ? Qt::AlignRight : Qt::AlignLeft;
    flags |= v == StringAlignmentCenter ? Qt::AlignVCenter : v == StringAlignmentFar ? Qt::AlignBottom : Qt::AlignTop;
    if (!fmt || !(fmt->GetFormatFlags() & StringFormatFlagsNoWrap))
        flags |= Qt::TextWordWrap;
    return flags;
}

}  // namespace

Status Graphics::DrawString(LPCTSTR text, INT length, const Font* font, const RectF& layout,
                            const StringFormat* format, const Brush* brush)
{
    if (!m_painter)
        return m_status;
    if (!text || !font || !brush)
        return InvalidParameter;
    if (font->GetLastStatus() != Ok)
        return font->GetLastStatus();
    // A negative length means that the text runs to its null.
    const QString s = ToQ(text, length < 0 ? -1 : length);
    qreal scale = 1;
    QFont f = MakeFont(font, m_dpiY, scale);
    if (m_textHint == TextRenderingHintSingleBitPerPixel)
        f.setStyleStrategy(QFont::NoAntialias);
    Prepare();
    QBrush b;
    // Brushes without a QBrush form, such as a path gradient, draw black text so that it is not
    // lost.
    if (!ToQBrush(brush, layout, &b))
        b = QBrush(Qt::black);
    m_painter->setFont(f);
    m_painter->setPen(QPen(b, 1));
    // Text is laid out at the 100-pixel size and shrunk by the painter. The next Prepare finds the
    // changed transform and sets its own again.
    m_painter->scale(scale, scale);
    // A layout without width and height means no box: the text gets a very large one, and is
    // neither clipped nor wrapped in practice.
    const bool unbounded = layout.Width == 0 && layout.Height == 0;
    const QRectF r(layout.X / scale, layout.Y / scale, (unbounded ? 1e6 : layout.Width) / scale,
                   (unbounded ? 1e6 : layout.Height) / scale);
    if (!unbounded && !(format && (format->GetFormatFlags() & StringFormatFlagsNoClip))) {
        m_painter->setClipRect(r, Qt::IntersectClip);
        // The next drawing sets our own clip again, and the DC its own.
        m_clipSet = false;
        if (m_dc)
            m_dc->Impl()->appliedClip = -1;
    }
    m_painter->drawText(r, Flags(format), s);
    return Ok;
}

// An empty box at the origin, with no wrapping and no clipping, so the text starts at the point
// and runs on.
Status Graphics::DrawString(LPCTSTR text, INT length, const Font* font, const PointF& origin, const Brush* brush)
{
    const StringFormat fmt(StringFormatFlagsNoWrap | StringFormatFlagsNoClip);
    return DrawString(text, length, font, RectF(origin.X, origin.Y, 0, 0), &fmt, brush);
}

// Places each character by itself, at its own baseline point. With the realized-advance option
// only positions[0] is read and the font's advances do the rest; otherwise positions needs an
// entry for each UTF-16 unit of the text.
Status Graphics::DrawDriverString(LPCTSTR text, INT length, const Font* font, const Brush* brush,
                                  const PointF* positions, INT flags, const Matrix* matrix)
{
    if (!m_painter)
        return m_status;
    if (!text || !font || !brush || !positions)
        return InvalidParameter;
    if (font->GetLastStatus() != Ok)
        return font->GetLastStatus();
    const QString s = ToQ(text, length < 0 ? -1 : length);
    if (s.isEmpty())
        return Ok;
    qreal scale = 1;
    QFont f = MakeFont(font, m_dpiY, scale);
    if (m_textHint == TextRenderingHintSingleBitPerPixel)
        f.setStyleStrategy(QFont::NoAntialias);
    Prepare();
    // The extra matrix acts on the text first, then the world transform and what follows it.
    if (matrix)
        m_painter->setTransform(Q(*matrix) * m_painter->transform());
    QBrush b;
    if (!ToQBrush(brush, RectF(), &b))
        b = QBrush(Qt::black);
    m_painter->setFont(f);
    m_painter->setPen(QPen(b, 1));
    m_painter->scale(scale, scale);
    const bool realized = flags & DriverStringOptionsRealizedAdvance;
    // Each character is drawn alone: one whose shape is its font's own glyph is drawn as that
    // glyph, the others are laid out as text.
    const QRawFont& raw = DriverRawFont(f);
    // A glyph run carries no underline or strikeout, so such fonts go through drawText.
    const bool glyphs = raw.isValid() && !f.underline() && !f.strikeOut() && !f.overline();
    std::optional<QFontMetricsF> fm;
    qreal advance = 0;
    // Glyphs in a row go out together (on a PDF page one text object).
    QList<quint32> runGlyphs;
    QList<QPointF> runPositions;
    // Draws the collected glyphs and empties the lists. The positions are already complete, so the
    // run itself starts at (0, 0).
    const auto flush = [&] {
        if (runGlyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPositions);
        m_painter->drawGlyphRun(QPointF(), run);
        runGlyphs.clear();
        runPositions.clear();
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        const PointF& p = realized ? positions[0] : positions[i];
        // The advance is measured at the 100-pixel size and so is already in the scaled units;
        // only the caller's positions have to be divided.
        const QPointF at(p.X / scale + (realized ? advance : 0), p.Y / scale);
        quint32 glyph = 0;
        if (glyphs && IsPlainGlyphChar(ch.unicode())) {
            int n = 1;
            raw.glyphIndexesForChars(&ch, 1, &glyph, &n);
        }
        // Glyph 0 means the font has no such character; drawText can then take it from another
        // font.
        if (glyph) {
            runGlyphs.append(glyph);
            runPositions.append(at);
        } else {
            // The waiting glyphs go out first, so characters are painted in the order of the text.
            flush();
            m_painter->drawText(at, QString(ch));
        }
        if (realized) {
            // The metrics are made only if advances are needed, and only once for the text.
            if (!fm)
                fm.emplace(f);
            advance += fm->horizontalAdvance(QString(ch));
        }
    }
    flush();
    return Ok;
}

// Measures with the 100-pixel font in a box enlarged to match and scales the result back, so it
// agrees with what DrawString lays out.
Status Graphics::MeasureString(LPCTSTR text, INT length, const Font* font, const RectF& layout,
                               const StringFormat* format, RectF* bounds) const
{
    if (!text || !font || !bounds)
        return InvalidParameter;
    if (font->GetLastStatus() != Ok)
        return font->GetLastStatus();
    qreal scale = 1;
    const QFont f = MakeFont(font, m_dpiY, scale);
    const QFontMetricsF fm(f);
    const bool unbounded = layout.Width == 0 && layout.Height == 0;
    const QRectF r(0, 0, (unbounded ? 1e6 : layout.Width) / scale, (unbounded ? 1e6 : layout.Height) / scale);
    // The alignment flags are taken out: only the size is used, and the bounds are given at the
    // layout's own origin.
    const QRectF b = fm.boundingRect(r, Flags(format) & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter |
                                                          Qt::AlignBottom),
                                     ToQ(text, length < 0 ? -1 : length));
    *bounds = RectF(layout.X, layout.Y, REAL(b.width() * scale), REAL(b.height() * scale));
    return Ok;
}

// Adds the text's outlines to the path. emSize is in path units, so the font is made in pixels,
// and the 96 passed to MakeFont has no effect on its size.
Status GraphicsPath::AddString(LPCTSTR text, INT length, const FontFamily* family, INT style, REAL emSize,
                               const RectF& layout, const StringFormat* format)
{
    if (!text || !family || emSize <= 0)
        return InvalidParameter;
    if (family->GetLastStatus() != Ok)
        return family->GetLastStatus();
    const Font font(family, emSize, style, UnitPixel);
    qreal scale = 1;
    const QFont f = MakeFont(&font, 96, scale);
    QString s = ToQ(text, length < 0 ? -1 : length);
    // Pairs are replaced before single line feeds; the other way round, a carriage return would be
    // left at the end of each line. QTextLayout breaks lines at the separator character.
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QChar('\n'), QChar::LineSeparator);
    const bool unbounded = layout.Width == 0 && layout.Height == 0;
    const bool wrap = !unbounded && !(format && (format->GetFormatFlags() & StringFormatFlagsNoWrap));
    const qreal width = layout.Width / scale;
    QTextLayout lay(s, f);
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    lay.setTextOption(option);
    lay.beginLayout();
    qreal y = 0;
    // Lines are stacked downwards, so after the loop y is the height of the whole text, which the
    // vertical alignment needs.
    for (QTextLine line = lay.createLine(); line.isValid(); line = lay.createLine()) {
        line.setLineWidth(wrap ? width : 1e6);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    lay.endLayout();
    const StringAlignment a = format ? format->GetAlignment() : StringAlignmentNear;
    const StringAlignment v = format ? format->GetLineAlignment() : StringAlignmentNear;
    qreal top = 0;
    if (!unbounded && v != StringAlignmentNear) {
        // The free height left over. It is negative when the text is taller than the box, and
        // centred text then sticks out equally at the top and bottom.
        const qreal room = layout.Height / scale - y;
        top = v == StringAlignmentCenter ? room / 2 : room;
    }
    QPainterPath glyphs;
    for (int i = 0; i < lay.lineCount(); ++i) {
        const QTextLine line = lay.lineAt(i);
        const QString part = s.mid(line.textStart(), line.textLength());
        const qreal w = line.naturalTextWidth();
        qreal x = 0;
        // Right alignment moves a line by the whole remaining width, centring by half: in a width
        // of 500 a line of 300 starts at 200 or 100.
        if (!unbounded && a != StringAlignmentNear)
            x = a == StringAlignmentCenter ? (width - w) / 2 : width - w;
        // addText expects the baseline, so the line's ascent is added to its top.
        glyphs.addText(QPointF(x, top + line.y() + line.ascent()), f, part);
    }
    // The outlines are shrunk from the 100-pixel size first and then moved to the layout's corner,
    // as the last call on a QTransform acts first.
    QTransform place;
    place.translate(layout.X, layout.Y);
    place.scale(scale, scale);
    m_path->addPath(place.map(glyphs));
    // The outlines are complete figures; a line added next must not be joined to the last letter.
    m_newFigure = true;
    return Ok;
}

}  // namespace Gdiplus

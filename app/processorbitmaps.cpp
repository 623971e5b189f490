// The processor's pictograms: flat little drawings on white, which stands for transparent, so
// that every light fill inside them stays just off white.
#include "processorbitmaps.h"

#include "gdiobj.h"
#include "picture/foresource.h"

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QPolygonF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

#include <cstring>
#include <vector>

namespace {

constexpr UINT kPbPaletteBitmap = 3431;
constexpr UINT kPbDragBitmap = 3564;

const QColor kPbInk(60, 60, 70);
const QColor kPbPaper(252, 252, 244);
const QColor kPbBlue(70, 120, 190);
const QColor kPbLightBlue(170, 200, 236);
const QColor kPbGreen(46, 150, 70);
const QColor kPbRed(200, 50, 50);
const QColor kPbFolder(236, 190, 80);
const QColor kPbFolderDark(196, 146, 40);
const QColor kPbPurple(130, 100, 170);

QImage PbCanvas(int cx, int cy)
{
    QImage img(cx, cy, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QByteArray PbPng(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

void PbRegister(UINT nId, const QImage& img)
{
    CBitmap probe;
    if (probe.LoadBitmap(nId))
        return;
    const QByteArray bytes = PbPng(img);
    GdiRegisterBitmapResource(nId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void PbPut16(std::vector<BYTE>& d, std::size_t at, unsigned v)
{
    d[at] = BYTE(v & 0xFF);
    d[at + 1] = BYTE((v >> 8) & 0xFF);
}

void PbPut32(std::vector<BYTE>& d, std::size_t at, DWORD v)
{
    PbPut16(d, at, v & 0xFFFF);
    PbPut16(d, at + 2, v >> 16);
}

// The same picture as a group-icon resource with one PNG image, for readers of icons.
void PbRegisterIcon(UINT nId, const QImage& img)
{
    const BYTE* p = nullptr;
    std::size_t n = 0;
    if (FOFindResource(FO_RT_GROUP_ICON, nId, p, n))
        return;
    const QByteArray png = PbPng(img.convertToFormat(QImage::Format_ARGB32));
    FORegisterResource(FO_RT_ICON, nId, png.constData(), static_cast<std::size_t>(png.size()));
    std::vector<BYTE> group(6 + 14, 0);
    PbPut16(group, 2, 1);  // icons
    PbPut16(group, 4, 1);  // one entry
    group[6] = BYTE(img.width());
    group[7] = BYTE(img.height());
    PbPut16(group, 6 + 4, 1);
    PbPut16(group, 6 + 6, 32);
    PbPut32(group, 6 + 8, DWORD(png.size()));
    PbPut16(group, 6 + 12, nId);
    FORegisterResource(FO_RT_GROUP_ICON, nId, group.data(), group.size());
}

void PbPen(QPainter& p, const QColor& c, qreal w = 1.0)
{
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
}

// ---- Pictograms, each filling the rectangle it gets

void PbCylinder(QPainter& p, const QRectF& r, const QColor& fill)
{
    const qreal e = r.height() / 4.5;  // height of the end ellipses
    QPainterPath body;
    body.moveTo(r.left(), r.top() + e / 2);
    body.lineTo(r.left(), r.bottom() - e / 2);
    body.arcTo(QRectF(r.left(), r.bottom() - e, r.width(), e), 180, 180);
    body.lineTo(r.right(), r.top() + e / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), e), 0, -180);
    PbPen(p, kPbInk);
    p.setBrush(fill);
    p.drawPath(body);
    p.setBrush(fill.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), e));
    // The bands between the stacked disks.
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        const qreal y = r.top() + (r.height() - e) * i / 3.0;
        p.drawArc(QRectF(r.left(), y, r.width(), e), 180 * 16, 180 * 16);
    }
}

void PbFolder(QPainter& p, const QRectF& r, const QColor& fill, bool bOpen)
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
    PbPen(p, kPbFolderDark);
    p.setBrush(fill.darker(112));
    p.drawPath(back);
    QPainterPath front;
    if (bOpen) {
        // The front flap tilted open.
        const qreal s = r.width() * 0.18;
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

void PbFunnel(QPainter& p, const QRectF& r)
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
    PbPen(p, kPbInk);
    p.setBrush(QColor(220, 110, 100));
    p.drawPath(path);
    p.setBrush(QColor(240, 180, 170));
    p.drawEllipse(QRectF(r.left(), r.top() - r.height() * 0.08, r.width(), r.height() * 0.16));
}

// A block arrow pointing up or down.
void PbArrow(QPainter& p, const QRectF& r, bool bUp, const QColor& fill)
{
    const qreal cx = r.center().x();
    const qreal head = r.height() * 0.5;
    const qreal stem = r.width() * 0.2;
    const qreal tip = bUp ? r.top() : r.bottom();
    const qreal base = bUp ? r.top() + head : r.bottom() - head;
    const qreal tail = bUp ? r.bottom() : r.top();
    const QPolygonF arrow({QPointF(cx, tip), QPointF(r.right(), base), QPointF(cx + stem, base),
                           QPointF(cx + stem, tail), QPointF(cx - stem, tail), QPointF(cx - stem, base),
                           QPointF(r.left(), base)});
    PbPen(p, fill.darker(150));
    p.setBrush(fill);
    p.drawPolygon(arrow);
}

// Sorting: bars of growing length beside a down arrow.
void PbSort(QPainter& p, const QRectF& r)
{
    const qreal w = r.width() * 0.55;
    PbPen(p, kPbInk);
    p.setBrush(QColor(90, 180, 130));
    const qreal h = r.height() / 4.0;
    for (int i = 0; i < 3; ++i) {
        const qreal len = w * (i + 1) / 3.0;
        p.drawRect(QRectF(r.left(), r.top() + i * (h + r.height() / 12.0), len, h * 0.75));
    }
    PbArrow(p, QRectF(r.left() + w + r.width() * 0.1, r.top(), r.width() * 0.35, r.height()), false, kPbBlue);
}

void PbPage(QPainter& p, const QRectF& r, int nLines)
{
    const qreal fold = std::min(r.width(), r.height()) * 0.3;
    QPainterPath page;
    page.moveTo(r.left(), r.top());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.right(), r.bottom());
    page.lineTo(r.left(), r.bottom());
    page.closeSubpath();
    PbPen(p, kPbInk);
    p.setBrush(kPbPaper);
    p.drawPath(page);
    p.setBrush(QColor(220, 220, 210));
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                             QPointF(r.right(), r.top() + fold)}));
    PbPen(p, kPbBlue);
    const qreal step = (r.height() - fold) / (nLines + 1);
    for (int i = 1; i <= nLines; ++i) {
        const qreal y = r.top() + fold * 0.6 + step * i;
        p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
}

// Imposition: a sheet holding two by two pages.
void PbImposition(QPainter& p, const QRectF& r)
{
    PbPen(p, kPbInk);
    p.setBrush(QColor(215, 225, 240));
    p.drawRect(r);
    const qreal gap = std::max<qreal>(1.5, r.width() / 12.0);
    const qreal w = (r.width() - 3 * gap) / 2, h = (r.height() - 3 * gap) / 2;
    p.setBrush(kPbPaper);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            p.drawRect(QRectF(r.left() + gap + col * (w + gap), r.top() + gap + row * (h + gap), w, h));
}

void PbPrinter(QPainter& p, const QRectF& r)
{
    PbPen(p, kPbInk);
    // The sheet going in at the top and the one coming out at the bottom.
    p.setBrush(kPbPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.4));
    p.setBrush(QColor(150, 150, 165));
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.3, r.width(), r.height() * 0.45), 2, 2);
    p.setBrush(kPbPaper);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.6, r.width() * 0.6, r.height() * 0.4));
    p.setBrush(kPbGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.12, r.top() + r.height() * 0.42), 1.2, 1.2);
}

void PbGear(QPainter& p, const QRectF& r, const QColor& fill)
{
    const QPointF c = r.center();
    const qreal ro = std::min(r.width(), r.height()) / 2, ri = ro * 0.72;
    QPolygonF teeth;
    const int n = 8;
    for (int i = 0; i < 2 * n; ++i) {
        const qreal a0 = (i - 0.5) * M_PI / n, a1 = (i + 0.5) * M_PI / n;
        const qreal rr = i % 2 ? ri : ro;
        teeth << QPointF(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0))
              << QPointF(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
    }
    PbPen(p, fill.darker(150));
    p.setBrush(fill);
    p.drawPolygon(teeth);
    p.setBrush(kPbPaper);
    p.drawEllipse(c, ro * 0.3, ro * 0.3);
}

void PbPlus(QPainter& p, const QRectF& r)
{
    const qreal t = std::max<qreal>(2, std::min(r.width(), r.height()) * 0.3);
    const QPointF c = r.center();
    PbPen(p, kPbGreen.darker(140));
    p.setBrush(kPbGreen);
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill);
    plus.addRect(QRectF(r.left(), c.y() - t / 2, r.width(), t));
    plus.addRect(QRectF(c.x() - t / 2, r.top(), t, r.height()));
    p.drawPath(plus.simplified());
}

void PbCross(QPainter& p, const QRectF& r)
{
    const qreal t = std::max<qreal>(2, std::min(r.width(), r.height()) * 0.25);
    QPen pen(kPbRed, t);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const QRectF in = r.adjusted(t / 2, t / 2, -t / 2, -t / 2);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

// A pencil lying from the lower left to the upper right.
void PbPencil(QPainter& p, const QRectF& r)
{
    const qreal s = std::min(r.width(), r.height());
    p.save();
    p.translate(r.center());
    p.rotate(-45);
    const qreal len = s * 1.3, t = s * 0.32;
    const QRectF body(-len / 2 + t, -t / 2, len - 1.6 * t, t);
    PbPen(p, kPbInk);
    p.setBrush(QColor(240, 180, 50));
    p.drawRect(body);
    p.setBrush(QColor(230, 120, 130));
    p.drawRect(QRectF(body.right(), -t / 2, 0.6 * t, t));  // rubber
    p.setBrush(QColor(235, 210, 170));
    p.drawPolygon(QPolygonF({QPointF(body.left(), -t / 2), QPointF(body.left(), t / 2), QPointF(-len / 2, 0)}));
    p.restore();
}

void PbPlay(QPainter& p, const QRectF& r)
{
    PbPen(p, kPbGreen.darker(140));
    p.setBrush(kPbGreen);
    p.drawPolygon(QPolygonF({r.topLeft() + QPointF(r.width() * 0.15, 0), r.bottomLeft() + QPointF(r.width() * 0.15, 0),
                             QPointF(r.right(), r.center().y())}));
}

// Reset: an arrow going round.
void PbReset(QPainter& p, const QRectF& r)
{
    const qreal t = std::max<qreal>(1.6, std::min(r.width(), r.height()) * 0.16);
    const QRectF ring = r.adjusted(t, t, -t, -t);
    QPen pen(kPbBlue, t);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 60 * 16, 280 * 16);
    // The head at the arc's start, pointing along it.
    const QPointF c = ring.center();
    const qreal rx = ring.width() / 2, ry = ring.height() / 2;
    const qreal a = qDegreesToRadians(60.0);
    const QPointF end(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
    const qreal h = t * 1.8;
    p.setPen(Qt::NoPen);
    p.setBrush(kPbBlue);
    p.drawPolygon(QPolygonF({end + QPointF(-h, -h * 0.9), end + QPointF(h * 0.9, -h * 0.2), end + QPointF(-h * 0.3, h * 1.1)}));
}

void PbCopy(QPainter& p, const QRectF& r)
{
    const qreal w = r.width() * 0.7, h = r.height() * 0.75;
    PbPen(p, kPbInk);
    p.setBrush(QColor(210, 220, 235));
    p.drawRect(QRectF(r.left(), r.top(), w, h));
    p.setBrush(kPbPaper);
    p.drawRect(QRectF(r.right() - w, r.bottom() - h, w, h));
}

// ---- The strips

// Palette images: 0 the data group, 1 a source, 2 the processing group, 3 filter, 4 sorting,
// 5 template, 6 imposition, 7 the output group, 8 an output.
QImage PbPaletteStrip()
{
    constexpr int cx = kFlowPaletteImageWidth, cy = kFlowPaletteImageHeight;
    QImage img = PbCanvas(cx * kFlowPaletteImageCount, cy);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const auto cell = [&](int i, qreal x, qreal y, qreal w, qreal h) { return QRectF(i * cx + x, y, w, h); };
    PbFolder(p, cell(0, 2.5, 3.5, 27, 17), QColor(150, 185, 230), false);
    PbCylinder(p, cell(0, 11.5, 9.5, 10, 12), kPbLightBlue.darker(110));
    PbCylinder(p, cell(1, 9.5, 2.5, 13, 19), kPbLightBlue);
    PbGear(p, cell(2, 6.5, 2.5, 19, 19), QColor(150, 200, 150));
    PbFunnel(p, cell(3, 7.5, 4.5, 17, 16));
    PbSort(p, cell(4, 6.5, 3.5, 19, 17));
    PbPage(p, cell(5, 9.5, 2.5, 14, 19), 3);
    PbImposition(p, cell(6, 6.5, 3.5, 19, 17));
    PbFolder(p, cell(7, 2.5, 3.5, 27, 17), QColor(200, 180, 225), false);
    PbArrow(p, cell(7, 11.5, 9.5, 9, 11), false, kPbPurple);
    PbPrinter(p, cell(8, 7.5, 2.5, 17, 19));
    return img;
}

QImage PbDragImage()
{
    constexpr int s = kFlowDragImageSide;
    QImage img = PbCanvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A step card with a plus: what the drop will add.
    PbPen(p, kPbInk, 1.5);
    p.setBrush(QColor(210, 201, 222));
    p.drawRoundedRect(QRectF(3.5, 6.5, 22, 16), 3, 3);
    PbPlus(p, QRectF(18.5, 16.5, 11, 11));
    return img;
}

// A button image of the size, with the pictogram inset by one pixel; a square one is centred,
// as high as the image allows.
template <typename Draw>
QImage PbButton(int cx, int cy, bool bSquare, Draw draw)
{
    QImage img = PbCanvas(cx, cy);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF r(1.5, 1.5, cx - 3, cy - 3);
    if (bSquare) {
        const qreal s = std::min(cx, cy) - 4;
        r = QRectF((cx - s) / 2, (cy - s) / 2, s, s);
    }
    draw(p, r);
    return img;
}

}  // namespace

void RegisterProcessorBitmaps()
{
    static const bool s_bDone = [] {
        PbRegister(kPbPaletteBitmap, PbPaletteStrip());
        const QImage drag = PbDragImage();
        PbRegister(kPbDragBitmap, drag);
        PbRegisterIcon(kPbDragBitmap, drag);
        // The scheduler's buttons: 16 x 16 pictures, which the buttons, 14 dialog units high,
        // show left of their captions; the small folder buttons have no caption.
        constexpr int cx = 16, cy = 16;
        PbRegister(143, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbReset(p, r); }));
        PbRegister(145, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbArrow(p, r, true, kPbBlue); }));
        PbRegister(146, PbButton(cx, cy, false, [](QPainter& p, const QRectF& r) { PbCopy(p, r); }));
        PbRegister(151, PbButton(14, 12, false, [](QPainter& p, const QRectF& r) { PbFolder(p, r, kPbFolder, false); }));
        PbRegister(152, PbButton(14, 12, false, [](QPainter& p, const QRectF& r) { PbFolder(p, r, kPbFolder, false); }));
        PbRegister(153, PbButton(cx, cy, false, [](QPainter& p, const QRectF& r) { PbFolder(p, r, kPbFolder, true); }));
        PbRegister(154, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbCross(p, r); }));
        PbRegister(155, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbArrow(p, r, false, kPbBlue); }));
        PbRegister(156, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbPencil(p, r); }));
        PbRegister(158, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbPlay(p, r); }));
        PbRegister(159, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { PbPlus(p, r); }));
        return true;
    }();
    (void)s_bDone;
}

// ---------------------------------------------------------------------------------------
// Ribbon pictures

namespace {

enum class PbKind { None, Open, Page, Preview, Print, Records, First, Previous, Next, Last, Find, Grid, Database,
                    Filter, Sort, Web, Picture, Windows, Tiles, Cascade, Gear, Workflow };

PbKind PbKindOf(UINT nID)
{
    switch (nID) {
    case 57601: return PbKind::Open;
    case 57605: case 32834: case 32835: return PbKind::Page;
    case 57609: return PbKind::Preview;
    case 57607: case 32813: case 32832: case 32807: return PbKind::Print;
    case 32841: case 32822: return PbKind::Filter;
    case 32821: return PbKind::Sort;
    case 32786: case 32863: return PbKind::Picture;
    case 32819: return PbKind::Web;
    case 32783: case 32793: return PbKind::Database;
    case 32820: return PbKind::Grid;
    case 32788: return PbKind::Next;
    case 32789: return PbKind::First;
    case 32790: return PbKind::Previous;
    case 32792: return PbKind::Last;
    case 32796: return PbKind::Find;
    case 32787: case 32777: return PbKind::Records;
    case 57651: case 57652: return PbKind::Tiles;
    case 57650: return PbKind::Cascade;
    case 32830: case 32829: return PbKind::Workflow;
    case 32840: case 32876: return PbKind::Gear;
    default: return PbKind::None;
    }
}

void PbSheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(kPbInk, 1.2));
    p.setBrush(kPbPaper);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - r.width() / 3, r.top());
    path.lineTo(r.right(), r.top() + r.width() / 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(kPbLightBlue, 1.5));
    for (qreal y = r.top() + r.height() * 0.45; y < r.bottom() - 2; y += r.height() * 0.16)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void PbArrow(QPainter& p, qreal x, qreal cy, qreal dir, qreal n)
{
    QPolygonF tri;
    tri << QPointF(x, cy - n * 0.22) << QPointF(x + dir * n * 0.28, cy) << QPointF(x, cy + n * 0.22);
    p.drawPolygon(tri);
}

void PbDraw(QPainter& p, PbKind kind, qreal n)
{
    const QRectF full(1, 1, n - 2, n - 2);
    switch (kind) {
    case PbKind::Open:
        p.setPen(QPen(kPbFolderDark, 1.2));
        p.setBrush(kPbFolderDark);
        p.drawRect(QRectF(n * 0.08, n * 0.22, n * 0.4, n * 0.12));
        p.setBrush(kPbFolder);
        p.drawRect(QRectF(n * 0.08, n * 0.32, n * 0.84, n * 0.52));
        break;
    case PbKind::Page:
        PbSheet(p, QRectF(n * 0.2, n * 0.08, n * 0.6, n * 0.84));
        break;
    case PbKind::Preview:
        PbSheet(p, QRectF(n * 0.12, n * 0.06, n * 0.56, n * 0.8));
        p.setPen(QPen(kPbInk, n / 12));
        p.setBrush(QColor(255, 255, 255, 160));
        p.drawEllipse(QPointF(n * 0.6, n * 0.58), n * 0.18, n * 0.18);
        p.drawLine(QPointF(n * 0.73, n * 0.71), QPointF(n * 0.92, n * 0.9));
        break;
    case PbKind::Print:
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbPaper);
        p.drawRect(QRectF(n * 0.28, n * 0.08, n * 0.44, n * 0.3));
        p.setBrush(QColor(150, 155, 170));
        p.drawRoundedRect(QRectF(n * 0.08, n * 0.34, n * 0.84, n * 0.36), 3, 3);
        p.setBrush(kPbPaper);
        p.drawRect(QRectF(n * 0.24, n * 0.6, n * 0.52, n * 0.32));
        p.setBrush(kPbGreen);
        p.drawEllipse(QPointF(n * 0.8, n * 0.44), n * 0.04, n * 0.04);
        break;
    case PbKind::Records:
        for (int i = 2; i >= 0; --i)
            PbSheet(p, QRectF(n * (0.1 + 0.12 * i), n * (0.06 + 0.1 * i), n * 0.5, n * 0.66));
        break;
    case PbKind::First:
    case PbKind::Previous:
    case PbKind::Next:
    case PbKind::Last: {
        p.setPen(QPen(kPbBlue.darker(130), 1));
        p.setBrush(kPbBlue);
        const bool bForward = kind == PbKind::Next || kind == PbKind::Last;
        const qreal dir = bForward ? 1 : -1;
        const qreal x = bForward ? n * 0.32 : n * 0.68;
        PbArrow(p, x, n / 2, dir, n);
        if (kind == PbKind::First || kind == PbKind::Last) {
            const qreal bar = bForward ? n * 0.66 : n * 0.26;
            p.drawRect(QRectF(bar, n * 0.28, n * 0.08, n * 0.44));
        } else {
            PbArrow(p, x + dir * n * 0.22, n / 2, dir, n);
        }
        break;
    }
    case PbKind::Find:
        p.setPen(QPen(kPbInk, n / 10));
        p.setBrush(kPbLightBlue);
        p.drawEllipse(QPointF(n * 0.42, n * 0.42), n * 0.24, n * 0.24);
        p.drawLine(QPointF(n * 0.6, n * 0.6), QPointF(n * 0.88, n * 0.88));
        break;
    case PbKind::Grid:
        p.setPen(QPen(kPbInk, 1));
        p.setBrush(kPbPaper);
        p.drawRect(QRectF(n * 0.08, n * 0.14, n * 0.84, n * 0.72));
        p.setBrush(kPbLightBlue);
        p.drawRect(QRectF(n * 0.08, n * 0.14, n * 0.84, n * 0.18));
        for (qreal x = 0.36; x < 0.9; x += 0.28)
            p.drawLine(QPointF(n * x, n * 0.14), QPointF(n * x, n * 0.86));
        for (qreal y = 0.5; y < 0.86; y += 0.18)
            p.drawLine(QPointF(n * 0.08, n * y), QPointF(n * 0.92, n * y));
        break;
    case PbKind::Database:
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbPurple.lighter(140));
        p.drawRect(QRectF(n * 0.2, n * 0.22, n * 0.6, n * 0.56));
        p.drawEllipse(QRectF(n * 0.2, n * 0.68, n * 0.6, n * 0.2));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(n * 0.21, n * 0.6, n * 0.58, n * 0.18));
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbPurple.lighter(170));
        p.drawEllipse(QRectF(n * 0.2, n * 0.12, n * 0.6, n * 0.2));
        break;
    case PbKind::Filter: {
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbFolder);
        QPolygonF funnel;
        funnel << QPointF(n * 0.1, n * 0.14) << QPointF(n * 0.9, n * 0.14) << QPointF(n * 0.58, n * 0.52)
               << QPointF(n * 0.58, n * 0.86) << QPointF(n * 0.42, n * 0.76) << QPointF(n * 0.42, n * 0.52);
        p.drawPolygon(funnel);
        break;
    }
    case PbKind::Sort:
        p.setPen(QPen(kPbBlue, n / 12));
        p.drawLine(QPointF(n * 0.3, n * 0.12), QPointF(n * 0.3, n * 0.84));
        p.drawLine(QPointF(n * 0.3, n * 0.84), QPointF(n * 0.16, n * 0.66));
        p.drawLine(QPointF(n * 0.3, n * 0.84), QPointF(n * 0.44, n * 0.66));
        p.setPen(QPen(kPbInk, n / 14));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(n * 0.56, n * (0.22 + 0.24 * i)), QPointF(n * (0.66 + 0.1 * i), n * (0.22 + 0.24 * i)));
        break;
    case PbKind::Web:
        p.setPen(QPen(kPbBlue, 1.4));
        p.setBrush(kPbLightBlue);
        p.drawEllipse(full.adjusted(n * 0.1, n * 0.1, -n * 0.1, -n * 0.1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(n * 0.34, n * 0.1, n * 0.32, n * 0.8 - 2));
        p.drawLine(QPointF(n * 0.12, n / 2), QPointF(n * 0.88, n / 2));
        break;
    case PbKind::Picture: {
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbLightBlue);
        p.drawRect(QRectF(n * 0.08, n * 0.16, n * 0.84, n * 0.68));
        p.setBrush(kPbGreen);
        QPolygonF hill;
        hill << QPointF(n * 0.1, n * 0.82) << QPointF(n * 0.4, n * 0.46) << QPointF(n * 0.62, n * 0.7)
             << QPointF(n * 0.74, n * 0.58) << QPointF(n * 0.9, n * 0.82);
        p.drawPolygon(hill);
        p.setBrush(kPbFolder);
        p.drawEllipse(QPointF(n * 0.72, n * 0.32), n * 0.08, n * 0.08);
        break;
    }
    case PbKind::Tiles:
    case PbKind::Cascade:
    case PbKind::Windows:
        p.setPen(QPen(kPbInk, 1));
        for (int i = 0; i < 2; ++i) {
            const QRectF r = kind == PbKind::Cascade ? QRectF(n * (0.08 + 0.24 * i), n * (0.08 + 0.24 * i), n * 0.6, n * 0.6)
                                                      : QRectF(n * (0.08 + 0.44 * i), n * 0.14, n * 0.4, n * 0.72);
            p.setBrush(kPbPaper);
            p.drawRect(r);
            p.setBrush(kPbBlue);
            p.drawRect(QRectF(r.left(), r.top(), r.width(), n * 0.1));
        }
        break;
    case PbKind::Gear:
        p.setPen(QPen(kPbInk, n / 8, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            const qreal a = i * M_PI / 4;
            p.drawLine(QPointF(n / 2 + std::cos(a) * n * 0.22, n / 2 + std::sin(a) * n * 0.22),
                       QPointF(n / 2 + std::cos(a) * n * 0.4, n / 2 + std::sin(a) * n * 0.4));
        }
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(QColor(170, 175, 190));
        p.drawEllipse(QPointF(n / 2, n / 2), n * 0.26, n * 0.26);
        p.setBrush(kPbPaper);
        p.drawEllipse(QPointF(n / 2, n / 2), n * 0.1, n * 0.1);
        break;
    case PbKind::Workflow:
        p.setPen(QPen(kPbInk, 1.2));
        p.setBrush(kPbLightBlue);
        p.drawRoundedRect(QRectF(n * 0.06, n * 0.1, n * 0.34, n * 0.26), 2, 2);
        p.setBrush(kPbGreen.lighter(150));
        p.drawRoundedRect(QRectF(n * 0.56, n * 0.64, n * 0.38, n * 0.26), 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(n * 0.23, n * 0.36), QPointF(n * 0.23, n * 0.77));
        p.drawLine(QPointF(n * 0.23, n * 0.77), QPointF(n * 0.56, n * 0.77));
        break;
    case PbKind::None:
        break;
    }
}

}  // namespace

QIcon ProcessorCommandIcon(UINT nID)
{
    const PbKind kind = PbKindOf(nID);
    if (kind == PbKind::None)
        return QIcon();
    QIcon icon;
    for (int n : {16, 32}) {
        QPixmap pm(n, n);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        PbDraw(p, kind, n);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

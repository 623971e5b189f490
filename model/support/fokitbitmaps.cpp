// The kit's bitmaps: textures, arrow heads, the 20-pixel strip and the small shape images.
#include "support/fokitbitmaps.h"

#include "gdiobj.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Draws on CBitmap itself to test for the id: if LoadBitmap finds a bitmap under nId, that one is
// kept and img is dropped. Otherwise the image is handed over as PNG bytes, a lossless format, so
// the colours drawn here come back unchanged.
void KitRegister(UINT nId, const QImage& img)
{
    CBitmap probe;
    if (probe.LoadBitmap(nId))
        return;
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    GdiRegisterBitmapResource(nId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QImage KitCanvas(int cx, int cy)
{
    // A new QImage has undefined pixels, so the fill must come before any drawing.
    QImage img(cx, cy, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Texture n (0-29): 32 x 32 tiles of stripes, checks, dots, waves and bricks, in nine patterns
// and nine inks.
QImage KitTexture(int n)
{
    QImage img = KitCanvas(32, 32);
    QPainter p(&img);
    static const QColor kInk[9] = {QColor(139, 90, 43),  QColor(70, 110, 160), QColor(60, 140, 80),
                                   QColor(170, 60, 60),  QColor(120, 120, 120), QColor(200, 150, 40),
                                   QColor(90, 60, 140),  QColor(40, 130, 140), QColor(150, 100, 70)};
    // The pattern repeats after nine textures, so the ink is shifted by four for each round.
    // Textures 0, 9, 18 and 27 are all wood grain but take inks 0, 4, 8 and 3.
    const QColor ink = kInk[(n + 4 * (n / 9)) % 9];
    p.setPen(QPen(ink, 1));
    switch (n % 9) {
    case 0:  // wood grain
        // The sine moves each point by at most two pixels. In the row at y = 0 some points land
        // above the image and are clipped.
        for (int y = 0; y < 32; y += 4)
            for (int x = 0; x < 32; ++x)
                p.drawPoint(x, y + static_cast<int>(std::lround(1.5 * std::sin(x / 5.0 + y))));
        break;
    case 1:  // checks
        // Odd rows start 8 pixels in: x is 0, 16 at y = 0 and 8, 24 at y = 8.
        for (int y = 0; y < 32; y += 8)
            for (int x = (y / 8) % 2 * 8; x < 32; x += 16)
                p.fillRect(x, y, 8, 8, ink);
        break;
    case 2:  // dots
        p.setBrush(ink);
        for (int y = 4; y < 32; y += 8)
            for (int x = 4; x < 32; x += 8)
                p.drawEllipse(QPoint(x, y), 2, 2);
        break;
    case 3:  // bricks
        for (int y = 0; y < 32; y += 8) {
            p.drawLine(0, y, 31, y);
            for (int x = (y / 8) % 2 * 8; x < 32; x += 16)
                p.drawLine(x, y, x, y + 7);
        }
        break;
    case 4:  // diagonal hatch
        // Starting at -32 brings in the lines that enter through the left edge; from 0 the lower
        // left half would stay empty.
        for (int d = -32; d < 32; d += 6)
            p.drawLine(d, 0, d + 32, 32);
        break;
    case 5:  // waves
        // One wave is 16 pixels long, so the tile holds two whole waves and its left and right
        // edges join.
        for (int y = 2; y < 32; y += 6)
            for (int x = 0; x < 32; ++x)
                p.drawPoint(x, y + static_cast<int>(std::lround(2 * std::sin(x * 3.14159 / 8))));
        break;
    case 6:  // cross hatch
        // The step of 8 divides the tile size, so the lines of neighbouring tiles meet at the
        // edges.
        for (int d = -32; d < 32; d += 8) {
            p.drawLine(d, 0, d + 32, 32);
            p.drawLine(d + 32, 0, d, 32);
        }
        break;
    case 7:  // grid
        for (int v = 0; v < 32; v += 8) {
            p.drawLine(v, 0, v, 31);
            p.drawLine(0, v, 31, v);
        }
        break;
    default:  // granite
        // The points follow a fixed sequence, not a random one, so the texture is the same on each
        // run: i = 0 gives (11, 7), i = 1 gives (16, 28).
        for (int i = 0; i < 160; ++i)
            p.drawPoint((i * 37 + 11) % 32, (i * 53 + 7) % 32);
        break;
    }
    return img;
}

// Arrow head kind k (0 none, then eight shapes in five sizes) pointing left at x0 on the row.
void KitArrowHead(QPainter& p, int k, int x0, int cy, bool bPointLeft)
{
    const int cell = kFOArrowImageWidth;
    const int yMid = cy / 2;
    // The direction from tip to tail. The shapes below are built from xTip with dir, so one set of
    // code draws both directions. In a 20-pixel cell the tip is at x0 + 2 or x0 + 17, exact mirror
    // positions.
    const int dir = bPointLeft ? 1 : -1;
    const int xTip = bPointLeft ? x0 + 2 : x0 + cell - 3;
    const int xTail = bPointLeft ? x0 + cell - 2 : x0 + 1;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    if (k == 0) {
        p.drawLine(xTip, yMid, xTail, yMid);
        return;
    }
    // Kind 12, for example, has family 3 and s = 3, a white circle of radius 3. The last kind, 39,
    // is the square with s = 6.
    const int nFamily = (k - 1) % 8;
    const int s = 2 + (k - 1) / 8;  // half size, 2..6
    const int xBase = xTip + dir * 2 * s;
    // The open V has its shaft drawn up to the tip. The other families start it at xBase, which
    // keeps the line out of the white circle and diamond.
    p.drawLine(nFamily == 0 ? xTip : xBase, yMid, xTail, yMid);
    QPainterPath path;
    switch (nFamily) {
    case 0:  // open V
        p.drawLine(xTip, yMid, xBase, yMid - s);
        p.drawLine(xTip, yMid, xBase, yMid + s);
        return;
    case 1:  // filled triangle
        path.moveTo(xTip, yMid);
        path.lineTo(xBase, yMid - s);
        path.lineTo(xBase, yMid + s);
        path.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(path);
        return;
    case 2:
    case 3:  // circles
        p.setBrush(nFamily == 2 ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawEllipse(QPoint(xTip + dir * s, yMid), s, s);
        return;
    case 4:
    case 5:  // diamonds
        path.moveTo(xTip, yMid);
        path.lineTo(xTip + dir * s, yMid - s);
        path.lineTo(xBase, yMid);
        path.lineTo(xTip + dir * s, yMid + s);
        path.closeSubpath();
        p.setBrush(nFamily == 4 ? QBrush(Qt::black) : QBrush(Qt::white));
        p.drawPath(path);
        return;
    case 6:  // square
        p.setBrush(Qt::black);
        // QRect needs its top left corner first, and for an arrow pointing right xBase lies left
        // of xTip.
        p.drawRect(QRect(QPoint(std::min(xTip, xBase), yMid - s), QPoint(std::max(xTip, xBase), yMid + s)));
        return;
    default:  // bar
        p.drawLine(xTip, yMid - s, xTip, yMid + s);
        return;
    }
}

// 40 arrows in cells of 20 x 20; the end-arrow bitmap holds them mirrored and in reverse
// order, so that its image list read backwards runs from kind 0 to 39.
QImage KitArrows(bool bEnd)
{
    QImage img = KitCanvas(kFOArrowImageCount * kFOArrowImageWidth, kFOArrowImageWidth);
    QPainter p(&img);
    for (int c = 0; c < kFOArrowImageCount; ++c) {
        // Cell 0 of the end bitmap holds kind 39 and cell 39 holds kind 0.
        const int k = bEnd ? kFOArrowImageCount - 1 - c : c;
        KitArrowHead(p, k, c * kFOArrowImageWidth, kFOArrowImageWidth, !bEnd);
    }
    return img;
}

// The 20-pixel strip: select, shape, layer, lock, eye, page, grid, link.
QImage KitStrip()
{
    QImage img = KitCanvas(kFOStripImageCount * 20, 20);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    const auto at = [](int i) { return i * 20; };
    // 0 arrow pointer
    {
        QPainterPath path;
        path.moveTo(at(0) + 5, 3);
        path.lineTo(at(0) + 5, 16);
        path.lineTo(at(0) + 9, 12);
        path.lineTo(at(0) + 14, 12);
        path.closeSubpath();
        p.setBrush(Qt::black);
        p.drawPath(path);
    }
    // 1 shape
    p.setBrush(QColor(70, 110, 160));
    p.drawRect(at(1) + 3, 4, 13, 11);
    // 2 layer symbol: three stacked sheets
    p.setBrush(QColor(230, 200, 90));
    // The lowest sheet is drawn first, so each higher one covers part of the one below it.
    for (int i = 2; i >= 0; --i) {
        QPainterPath sheet;
        const int y = 5 + i * 4;
        sheet.moveTo(at(2) + 10, y - 3);
        sheet.lineTo(at(2) + 18, y);
        sheet.lineTo(at(2) + 10, y + 3);
        sheet.lineTo(at(2) + 2, y);
        sheet.closeSubpath();
        p.drawPath(sheet);
    }
    // 3 lock
    p.setBrush(QColor(200, 150, 40));
    p.drawRect(at(3) + 5, 9, 10, 8);
    // The empty brush also applies to the outline of the eye, until the pupil sets black.
    p.setBrush(Qt::NoBrush);
    // QPainter counts angles in sixteenths of a degree, so this is the upper half of the ellipse,
    // the shackle above the lock's body.
    p.drawArc(at(3) + 6, 3, 8, 10, 0, 180 * 16);
    // 4 eye
    p.drawEllipse(at(4) + 2, 6, 16, 8);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(at(4) + 10, 10), 2, 2);
    // 5 page
    p.setBrush(Qt::white);
    p.drawRect(at(5) + 4, 2, 12, 16);
    // 6 grid
    for (int v = 3; v <= 17; v += 7) {
        p.drawLine(at(6) + v, 3, at(6) + v, 17);
        p.drawLine(at(6) + 3, v, at(6) + 17, v);
    }
    // 7 link
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at(7) + 2, 7, 9, 6);
    p.drawEllipse(at(7) + 9, 7, 9, 6);
    return img;
}

// Small shape images 27 x 27: 0 composite, 1 other shape.
QImage KitShapeImages()
{
    // The two cells lie side by side, so the second shape is shifted by one cell width. In the
    // first cell the ellipse is drawn last and covers a corner of the rectangle.
    QImage img = KitCanvas(kFOShapeImageCount * kFOShapeImageWidth, kFOShapeImageWidth);
    QPainter p(&img);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(120, 170, 220));
    p.drawRect(3, 3, 12, 10);
    p.setBrush(QColor(230, 160, 90));
    p.drawEllipse(10, 11, 13, 12);
    p.setBrush(QColor(120, 170, 220));
    p.drawRoundedRect(kFOShapeImageWidth + 4, 5, 19, 17, 4, 4);
    return img;
}

}  // namespace

// Each image is drawn before KitRegister looks for its id, so the drawing work is done even for
// ids that are already taken. The ids here must match those that users of the bitmaps load.
void FORegisterKitBitmaps()
{
    for (int i = 0; i < kFOTextureCount; ++i)
        KitRegister(FOTextureBitmapId(i), KitTexture(i));
    KitRegister(28072, KitArrows(false));
    KitRegister(29312, KitArrows(true));
    KitRegister(28030, KitStrip());
    KitRegister(28429, KitShapeImages());
}

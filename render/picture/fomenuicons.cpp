#include "picture/fomenuicons.h"

#include "bitmap/foimageicon.h"
#include "dc.h"
#include "picture/foresource.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

constexpr int kSide = 16;

void Put16(std::vector<BYTE>& v, std::size_t at, unsigned x)
{
    v[at] = BYTE(x & 0xFF);
    v[at + 1] = BYTE((x >> 8) & 0xFF);
}

void Put32(std::vector<BYTE>& v, std::size_t at, DWORD x)
{
    for (int i = 0; i < 4; ++i)
        v[at + std::size_t(i)] = BYTE((x >> (8 * i)) & 0xFF);
}

// A small table grid with one highlighted row (nRow >= 0) or column (nCol >= 0).
void DrawGrid(QPainter& p, int nRow, int nCol, bool bMerge)
{
    p.fillRect(2, 3, 12, 10, QColor(255, 255, 255));
    if (nRow >= 0)
        p.fillRect(2, 3 + nRow * 5, 12, 5, QColor(80, 140, 230));
    if (nCol >= 0)
        p.fillRect(2 + nCol * 6, 3, 6, 10, QColor(80, 140, 230));
    if (bMerge)
        p.fillRect(2, 3, 12, 5, QColor(80, 190, 100));
    p.setPen(QColor(60, 60, 60));
    p.drawRect(2, 3, 11, 9);
    p.drawLine(2, 8, 13, 8);
    if (!bMerge)
        p.drawLine(8, 3, 8, 12);
    else
        p.drawLine(8, 8, 8, 12);
}

QImage MakeIcon(UINT nId)
{
    QImage img(kSide, kSide, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    switch (nId) {
    case 29201:  // fill
        p.fillRect(3, 3, 10, 10, QColor(40, 110, 220));
        p.setPen(QColor(20, 40, 90));
        p.drawRect(3, 3, 9, 9);
        break;
    case 29203:  // line
        p.setPen(QPen(QColor(200, 40, 40), 2));
        p.drawLine(2, 13, 13, 2);
        break;
    case 29204:  // text
        p.fillRect(3, 2, 10, 2, QColor(30, 30, 30));
        p.fillRect(7, 2, 2, 12, QColor(30, 30, 30));
        break;
    case 29270: DrawGrid(p, -1, -1, false); break;
    case 29273: DrawGrid(p, 0, -1, false); break;
    case 29274: DrawGrid(p, 1, -1, false); break;
    case 29275: DrawGrid(p, -1, 0, false); break;
    case 29276: DrawGrid(p, -1, 1, false); break;
    case 29277:
    case 29278:
        DrawGrid(p, nId == 29277 ? 0 : -1, nId == 29278 ? 0 : -1, false);
        p.setPen(QPen(QColor(220, 30, 30), 2));
        p.drawLine(9, 9, 14, 14);
        p.drawLine(14, 9, 9, 14);
        break;
    case 29279: DrawGrid(p, -1, -1, true); break;
    // The context-menu commands of the program's shapes.
    case 3459:  // data binding: a database
    case 3668:  // form data binding: a database with a link
        p.setPen(QColor(40, 70, 120));
        p.setBrush(QColor(120, 170, 230));
        p.drawRect(3, 4, 9, 9);
        p.drawEllipse(3, 2, 9, 4);
        if (nId == 3668) {
            p.setPen(QPen(QColor(200, 120, 20), 2));
            p.drawLine(10, 12, 15, 12);
        }
        break;
    case 3456:  // chart type: bars
        p.fillRect(2, 9, 3, 5, QColor(220, 60, 60));
        p.fillRect(6, 4, 3, 10, QColor(60, 160, 60));
        p.fillRect(10, 7, 3, 7, QColor(60, 90, 220));
        p.setPen(QColor(60, 60, 60));
        p.drawLine(1, 14, 14, 14);
        break;
    case 3455:  // chart data: a table with a bar
        DrawGrid(p, -1, -1, false);
        p.fillRect(10, 9, 2, 3, QColor(220, 60, 60));
        break;
    case 3466:  // print condition: a printer
        p.fillRect(4, 2, 8, 4, QColor(255, 255, 255));
        p.setPen(QColor(60, 60, 60));
        p.drawRect(4, 2, 7, 4);
        p.fillRect(2, 6, 12, 6, QColor(130, 130, 140));
        p.fillRect(4, 10, 8, 4, QColor(255, 255, 255));
        p.drawRect(4, 10, 7, 3);
        break;
    case 3465:  // line spacing: lines and an arrow
        p.setPen(QColor(40, 40, 40));
        for (int y = 3; y <= 12; y += 3)
            p.drawLine(6, y, 14, y);
        p.setPen(QColor(30, 90, 200));
        p.drawLine(3, 2, 3, 13);
        p.drawLine(1, 4, 3, 2), p.drawLine(5, 4, 3, 2);
        p.drawLine(1, 11, 3, 13), p.drawLine(5, 11, 3, 13);
        break;
    case 3473:  // group: two shapes in one frame
    case 3474:  // ungroup: the two shapes apart
        p.fillRect(2, 2, 6, 6, QColor(80, 140, 230));
        p.fillRect(8, 8, 6, 6, QColor(230, 150, 60));
        if (nId == 3473) {
            p.setPen(QPen(QColor(40, 40, 40), 1, Qt::DotLine));
            p.drawRect(0, 0, 15, 15);
        }
        break;
    case 3467: {  // barcode: bars and spaces of one and two pixels
        static const int kWidths[] = {2, 1, 1, 1, 2, 2, 1, 1, 1, 2};
        int x = 2;
        for (int i = 0; i < 10; x += kWidths[i], ++i)
            if (i % 2 == 0)
                p.fillRect(x, 3, kWidths[i], 10, QColor(0, 0, 0));
        break;
    }
    case 3463:  // form control: an edit box with a caret
        p.fillRect(1, 4, 14, 8, QColor(255, 255, 255));
        p.setPen(QColor(70, 70, 70));
        p.drawRect(1, 4, 13, 7);
        p.drawLine(4, 6, 4, 9);
        break;
    case 3470:  // picture: a hill under the sun
        p.fillRect(1, 2, 14, 12, QColor(170, 215, 250));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(9, 3, 4, 4);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(6, 6), QPoint(11, 13)}));
        break;
    case 3457:  // value format: "0.0"
        p.setPen(QColor(30, 30, 30));
        p.drawRect(1, 4, 4, 7);
        p.fillRect(7, 10, 2, 2, QColor(30, 30, 30));
        p.drawRect(10, 4, 4, 7);
        break;
    case 3699:  // security: a padlock
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawArc(4, 1, 8, 9, 0, 180 * 16);
        p.fillRect(3, 7, 10, 8, QColor(210, 160, 30));
        p.fillRect(7, 9, 2, 3, QColor(60, 40, 0));
        break;
    case 3563:  // form control options: a ticked box
        p.fillRect(2, 2, 12, 12, QColor(255, 255, 255));
        p.setPen(QColor(60, 60, 60));
        p.drawRect(2, 2, 11, 11);
        p.setPen(QPen(QColor(20, 140, 40), 2));
        p.drawLine(4, 8, 7, 11), p.drawLine(7, 11, 12, 4);
        break;
    case 3468:  // form command: a button under a pointer
        p.fillRect(1, 3, 12, 7, QColor(200, 200, 205));
        p.setPen(QColor(70, 70, 70));
        p.drawRect(1, 3, 11, 6);
        p.setBrush(QColor(255, 255, 255));
        p.drawPolygon(QPolygon({QPoint(8, 6), QPoint(8, 15), QPoint(10, 13), QPoint(12, 15), QPoint(13, 14),
                                QPoint(11, 12), QPoint(14, 11)}));
        break;
    default:  // 29200: a property sheet
        p.fillRect(3, 2, 10, 12, QColor(250, 250, 240));
        p.setPen(QColor(90, 90, 90));
        p.drawRect(3, 2, 9, 11);
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(5, y, 10, y);
        break;
    }
    p.end();
    return img;
}

// One icon image block: BITMAPINFOHEADER with the doubled height, 32-bit colour rows bottom up,
// an all-clear mask.
std::vector<BYTE> IconBlock(const QImage& img)
{
    const int w = img.width(), h = img.height();
    const std::size_t colour = std::size_t(w) * std::size_t(h) * 4;
    const std::size_t maskRow = std::size_t(((w + 31) / 32) * 4);
    std::vector<BYTE> d(40 + colour + maskRow * std::size_t(h), 0);
    Put32(d, 0, 40);
    Put32(d, 4, DWORD(w));
    Put32(d, 8, DWORD(2 * h));
    Put16(d, 12, 1);
    Put16(d, 14, 32);
    Put32(d, 20, DWORD(colour));
    std::size_t at = 40;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x, at += 4)
            Put32(d, at, DWORD(img.pixel(x, y)));  // BGRA in memory
    return d;
}

}  // namespace

void FORegisterMenuIcons()
{
    static const UINT kIds[] = {29200, 29201, 29203, 29204, 29270, 29273, 29274, 29275, 29276, 29277,
                                29278, 29279, 3455,  3456,  3457,  3459,  3463,  3465,  3466,  3467,
                                3468,  3470,  3473,  3474,  3563,  3668,  3699};
    for (UINT id : kIds) {
        const BYTE* p = nullptr;
        std::size_t n = 0;
        if (FOFindResource(FO_RT_GROUP_ICON, id, p, n))
            continue;
        const std::vector<BYTE> block = IconBlock(MakeIcon(id));
        FORegisterResource(FO_RT_ICON, id, block.data(), block.size());
        std::vector<BYTE> group(6 + 14, 0);
        Put16(group, 2, 1);
        Put16(group, 4, 1);
        group[6] = BYTE(kSide);
        group[7] = BYTE(kSide);
        Put16(group, 6 + 4, 1);
        Put16(group, 6 + 6, 32);
        Put32(group, 6 + 8, DWORD(block.size()));
        Put16(group, 6 + 12, id);
        FORegisterResource(FO_RT_GROUP_ICON, id, group.data(), group.size());
    }
}

BOOL FODrawIconResource(CDC* pDC, const POINT& pt, UINT nIconId, int nSize)
{
    if (!pDC || nSize <= 0)
        return FALSE;
    const std::unique_ptr<FOIconSet> set = FOReadIconResource(nIconId);
    if (!set || set->images.empty())
        return FALSE;
    const FOIconImage& icon = set->images.front();
    QImage img;
    if (icon.bPng) {
        img.loadFromData(icon.data.data(), int(icon.data.size()), "PNG");
    } else if (icon.nBits == 32) {
        img = QImage(int(icon.nWidth), int(icon.nHeight), QImage::Format_ARGB32);
        const std::size_t row = std::size_t(icon.nWidth) * 4;
        for (DWORD y = 0; y < icon.nHeight; ++y) {
            const BYTE* s = icon.data.data() + icon.nColorOffset + row * (icon.nHeight - 1 - y);
            auto* t = reinterpret_cast<QRgb*>(img.scanLine(int(y)));
            for (DWORD x = 0; x < icon.nWidth; ++x, s += 4)
                t[x] = qRgba(s[2], s[1], s[0], s[3]);
        }
    } else {
        CFOBitmap bitmap;
        if (!FOBitmapFromIconSet(&bitmap, set.get(), 0, RGB(255, 255, 255)))
            return FALSE;
        img = QImage(int(bitmap.GetWidth()), int(bitmap.GetHeight()), QImage::Format_RGB32);
        for (DWORD y = 0; y < bitmap.GetHeight(); ++y)
            for (DWORD x = 0; x < bitmap.GetWidth(); ++x) {
                const COLORREF c = bitmap.GetPixelColor(x, y);
                img.setPixel(int(x), int(y), qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
    }
    if (img.isNull())
        return FALSE;
    POINT at = pt;
    pDC->LPtoDP(&at);
    QPainter* pPainter = pDC->GetPainter();
    if (!pPainter)
        return FALSE;
    pPainter->save();
    pPainter->resetTransform();
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    pPainter->drawImage(QRect(int(at.x), int(at.y), nSize, nSize), img);
    pPainter->restore();
    return TRUE;
}

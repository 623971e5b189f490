// Icons drawn through a memory DC with their alpha.
#include "gdiicon.h"

#include "dc.h"
#include "gdiobj.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {

// The largest side drawn: the sizes come from stored records, and a side of tens of thousands
// would make one drawing allocate gigabytes.
constexpr int kMaxIconSide = 2048;

}  // namespace

BOOL DrawIconEx(CDC* pDC, int x, int y, HANDLE hIcon, int cx, int cy, UINT, HANDLE, UINT)
{
    const auto* pIcon = static_cast<const QIcon*>(hIcon);
    if (!pDC || !pIcon || pIcon->isNull())
        return FALSE;
    if (cx <= 0 || cy <= 0) {
        const QList<QSize> sizes = pIcon->availableSizes();
        const QSize own = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
        cx = cx > 0 ? cx : own.width();
        cy = cy > 0 ? cy : own.height();
    }
    if (cx > kMaxIconSide || cy > kMaxIconSide)
        return FALSE;
    const QImage img = pIcon->pixmap(QSize(cx, cy)).toImage().scaled(cx, cy).convertToFormat(QImage::Format_ARGB32);
    if (img.isNull())
        return FALSE;
    CBitmap bmp;
    if (!bmp.CreateFromImage(img))
        return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return FALSE;
    CBitmap* pOld = mem.SelectObject(&bmp);
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    const BOOL bDone = pDC->AlphaBlend(x, y, cx, cy, &mem, 0, 0, cx, cy, blend);
    mem.SelectObject(pOld);
    return bDone;
}

// Image lists over one strip bitmap.
#include "imagelist.h"

#include "dc.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

BOOL CImageList::EnsureRoom(int nCount)
{
    if (nCount <= m_nCapacity)
        return TRUE;
    const int nNew = std::max(nCount, m_nCapacity + std::max(m_nGrow, 1));
    QImage grown(m_cx * nNew, m_cy, QImage::Format_RGB32);
    if (grown.isNull())
        return FALSE;
    grown.fill(QColor(GetRValue(m_crMask), GetGValue(m_crMask), GetBValue(m_crMask)));
    if (const QImage* pOld = m_strip.GetImage(); pOld && m_nCount > 0) {
        QPainter p(&grown);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, *pOld, 0, 0, m_cx * m_nCount, m_cy);
    }
    if (!m_strip.CreateFromImage(grown))
        return FALSE;
    m_nCapacity = nNew;
    return TRUE;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_cx > 0 || cx <= 0 || cy <= 0)
        return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_nGrow = std::max(nGrow, 1);
    m_bMask = (nFlags & ILC_MASK) != 0;
    if (!EnsureRoom(std::max(nInitial, 1))) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bmp;
    if (m_cx > 0 || cx <= 0 || !bmp.LoadBitmap(nBitmapID))
        return FALSE;
    const QImage* pImg = bmp.GetImage();
    if (!pImg || pImg->width() < cx || pImg->height() <= 0)
        return FALSE;
    m_crMask = crMask;
    if (!Create(cx, pImg->height(), ILC_MASK | ILC_COLOR32, pImg->width() / cx, nGrow))
        return FALSE;
    return Add(&bmp, crMask) >= 0;
}

int CImageList::Add(CBitmap* pBitmap, COLORREF crMask)
{
    const QImage* pImg = pBitmap ? pBitmap->GetImage() : nullptr;
    if (m_cx <= 0 || !pImg || pImg->width() < m_cx)
        return -1;
    const int nAdded = pImg->width() / m_cx;
    if (!EnsureRoom(m_nCount + nAdded))
        return -1;
    if (m_nCount == 0)
        m_crMask = crMask;
    QImage* pStrip = m_strip.GetImage();
    {
        QPainter p(pStrip);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(m_nCount * m_cx, 0, pImg->convertToFormat(QImage::Format_RGB32), 0, 0, nAdded * m_cx,
                    std::min(m_cy, pImg->height()));
    }
    const int nFirst = m_nCount;
    m_nCount += nAdded;
    return nFirst;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage < 0 || nImage >= m_nCount)
        return FALSE;
    QImage* pStrip = m_strip.GetImage();
    const QImage tail = pStrip->copy((nImage + 1) * m_cx, 0, (m_nCount - nImage - 1) * m_cx, m_cy);
    QPainter p(pStrip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(nImage * m_cx, 0, tail);
    p.fillRect((m_nCount - 1) * m_cx, 0, m_cx, m_cy, QColor(GetRValue(m_crMask), GetGValue(m_crMask), GetBValue(m_crMask)));
    --m_nCount;
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    const BOOL bHad = m_cx > 0;
    m_strip.DeleteObject();
    m_cx = m_cy = m_nCount = m_nCapacity = 0;
    return bHad;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    (void)nStyle;
    if (!pDC || nImage < 0 || nImage >= m_nCount)
        return FALSE;
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return FALSE;
    CBitmap* pOld = mem.SelectObject(&m_strip);
    BOOL bDone;
    if (m_bMask)
        bDone = pDC->TransparentBlt(pt.x, pt.y, m_cx, m_cy, &mem, nImage * m_cx, 0, m_cx, m_cy, m_crMask);
    else
        bDone = pDC->BitBlt(pt.x, pt.y, m_cx, m_cy, &mem, nImage * m_cx, 0, SRCCOPY);
    mem.SelectObject(pOld);
    return bDone;
}

BOOL CImageList::CopyImage(int nImage, CBitmap& bitmap) const
{
    const QImage* pStrip = m_strip.GetImage();
    if (nImage < 0 || nImage >= m_nCount || !pStrip)
        return FALSE;
    bitmap.DeleteObject();
    return bitmap.CreateFromImage(pStrip->copy(nImage * m_cx, 0, m_cx, m_cy));
}

#include "dc/fopreviewdc.h"

#include "gdiobj.h"

CFOPreviewDC::~CFOPreviewDC()
{
    if (m_bSelected && m_pOldBitmap)
        SelectObject(m_pOldBitmap);
}

BOOL CFOPreviewDC::CreateBitmap(CBitmap* pBitmap, int cx, int cy)
{
    if (!pBitmap || cx <= 0 || cy <= 0 || m_bSelected)
        return FALSE;
    if (!GetSafeHdc() && !CreateCompatibleDC(nullptr))
        return FALSE;
    pBitmap->DeleteObject();
    if (!pBitmap->CreateCompatibleBitmap(nullptr, cx, cy))
        return FALSE;
    m_pOldBitmap = SelectObject(pBitmap);
    m_bSelected = TRUE;
    FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
    return TRUE;
}

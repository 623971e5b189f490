/*
 * Gives drawing code a memory bitmap that stands for a rectangle of a target DC. The constructor
 * captures the target's mapping and sizes the bitmap in device pixels, ApplyMapping shifts that
 * mapping onto the bitmap, and the destructor copies the pixels back, so the target has to outlive
 * the buffer.
 */
#include "dc/fobufferdc.h"

#include <algorithm>

FOBufferDC::FOBufferDC(CDC* pTarget, int nLeft, int nTop, int nRight, int nBottom)
    : m_pTarget(pTarget), m_nLeft(nLeft), m_nTop(nTop), m_nRight(nRight), m_nBottom(nBottom)
{
    if (!pTarget)
        throw CResourceException();
    CDC* pAttrib = pTarget->GetAttribDC() ? pTarget->GetAttribDC() : pTarget;
    m_nMapMode = pAttrib->GetMapMode();
    m_ptViewportOrg = pAttrib->GetViewportOrg();
    m_ptWindowOrg = pAttrib->GetWindowOrg();
    m_szViewportExt = pAttrib->GetViewportExt();
    m_szWindowExt = pAttrib->GetWindowExt();
    CRect rc(nLeft, nTop, nRight, nBottom);
    pAttrib->LPtoDP(&rc);
    rc.NormalizeRect();
    m_rcDevice = rc;
    if (!CreateCompatibleDC(pTarget))
        throw CResourceException();
    // An area without width or height still gets a bitmap of at least 1x1.
    if (!m_bitmap.CreateCompatibleBitmap(pTarget, std::max(1, rc.Width()), std::max(1, rc.Height()))) {
        DeleteDC();
        throw CResourceException();
    }
    m_pOldBitmap = SelectObject(&m_bitmap);
    ApplyMapping();
}

// The target's mapping, moved so that the area's first device pixel is the bitmap's.
void FOBufferDC::ApplyMapping()
{
    SetMapMode(m_nMapMode);
    // For an area at device pixel (100, 50) and a viewport origin of (0, 0), the origin becomes
    // (-100, -50), which puts that pixel at (0, 0) in the bitmap.
    SetViewportOrg(m_ptViewportOrg.x - m_rcDevice.left, m_ptViewportOrg.y - m_rcDevice.top);
    SetWindowOrg(m_ptWindowOrg);
    // MM_ISOTROPIC needs the window extent before the viewport extent, which is adjusted to fit
    // it.
    SetWindowExt(m_szWindowExt);
    SetViewportExt(m_szViewportExt);
}

FOBufferDC::~FOBufferDC()
{
    // Pixel for pixel, in device units on both sides.
    SetMapMode(MM_TEXT);
    SetViewportOrg(0, 0);
    SetWindowOrg(0, 0);
    // Saved so that the target gets its own mapping back after the copy.
    const int nSaved = m_pTarget->SaveDC();
    m_pTarget->SetMapMode(MM_TEXT);
    m_pTarget->SetViewportOrg(0, 0);
    m_pTarget->SetWindowOrg(0, 0);
    m_pTarget->BitBlt(m_rcDevice.left, m_rcDevice.top, m_rcDevice.Width(), m_rcDevice.Height(), this, 0, 0, SRCCOPY);
    m_pTarget->RestoreDC(nSaved);
    if (m_pOldBitmap)
        SelectObject(m_pOldBitmap);
    m_bitmap.DeleteObject();
    DeleteDC();
}

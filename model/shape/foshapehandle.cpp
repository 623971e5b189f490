/*
 * Draws and hit-tests small rectangles anchored at their top-left point, and keeps them in two
 * owning containers. Both containers pass insertion and deletion to the same two helpers, so a
 * handle must come from new and sit in one container once only. The icon handle stands apart: it
 * remembers the rectangle of its last Draw and tests points against that.
 */
#include "shape/foshapehandle.h"

#include "dc.h"
#include "geometry/fopgeom.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

// --- CFOShapeHandle

CFOShapeHandle::CFOShapeHandle(const CPoint& point, int nType)
    : m_x(point.x), m_y(point.y), m_nWords{}, m_nType(nType), m_nExtra{}, m_ptExtra{}, m_nCursorIndex(-1)
{
}

void CFOShapeHandle::SetPoint(const CPoint& point)
{
    if (m_x != point.x || m_y != point.y) {
        m_x = point.x;
        m_y = point.y;
    }
}

void CFOShapeHandle::Draw(CDC* pDC, const CSize& size)
{
    if (pDC)
        pDC->Rectangle(m_x, m_y, m_x + size.cx, m_y + size.cy);
}

BOOL CFOShapeHandle::HitTest(const CPoint& point, const CSize& size)
{
    return FOPRect(POINT{m_x, m_y}, SIZE{size.cx, size.cy}).IsInside(point) ? TRUE : FALSE;
}

// --- Handle containers

namespace {

void DeleteHandles(FOPContainer& list)
{
    for (ULONG i = 0; i < list.GetCount(); ++i)
        delete static_cast<CFOShapeHandle*>(list.GetObject(i));
    // The deletes leave dangling pointers in the container, so it is emptied before anyone can
    // read them.
    list.Clear();
}

void AddTo(FOPContainer& list, CFOShapeHandle* pHandle, BOOL bAtFront)
{
    if (pHandle)
        list.Insert(pHandle, bAtFront ? 0 : FOPContainer::kAppendIndex);
}

}  // namespace

CFOShapeHandleList::CFOShapeHandleList() : FOPContainer(1024, 32, 32), m_nHandleSize(4) {}

CFOShapeHandleList::~CFOShapeHandleList() { DeleteHandles(*this); }

void CFOShapeHandleList::AddHandle(CFOShapeHandle* pHandle, BOOL bAtFront) { AddTo(*this, pHandle, bAtFront); }

void CFOShapeHandleList::RemoveAll() { DeleteHandles(*this); }

CFOShapeHandleArray::CFOShapeHandleArray() : FOPContainer(1024, 32, 32) {}

CFOShapeHandleArray::~CFOShapeHandleArray() { DeleteHandles(*this); }

void CFOShapeHandleArray::AddHandle(CFOShapeHandle* pHandle, BOOL bAtFront) { AddTo(*this, pHandle, bAtFront); }

void CFOShapeHandleArray::RemoveAll() { DeleteHandles(*this); }

// --- CFOIconHandle

CFOIconHandle::CFOIconHandle(const UINT* pnIconId) : m_rect(0, 0, 12, 12), m_nIconId(pnIconId ? *pnIconId : 0) {}

BOOL CFOIconHandle::HitTest(int x, int y) { return m_rect.PtInRect(CPoint(x, y)); }

void CFOIconHandle::PrepareDC(CDC* pDC)
{
    if (!pDC)
        return;
    // Each PrepareDC needs one RestoreDC after it, since RestoreDC(-1) undoes just the latest
    // save.
    pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
}

void CFOIconHandle::RestoreDC(CDC* pDC)
{
    if (pDC)
        pDC->RestoreDC(-1);
}

void CFOIconHandle::Draw(CDC* pDC, const CPoint& point)
{
    // The rectangle moves even when pDC is null, so HitTest follows the last point given. The size
    // is kept: a draw at (30, 40) gives (30, 40, 42, 52).
    m_rect = CRect(point.x, point.y, point.x + m_rect.Width(), point.y + m_rect.Height());
    if (!pDC)
        return;
    FOGlobalResources& g = FOGetGlobalResources();
    if (!g.m_penShadow)
        g.CreateSolidPen();
    pDC->FillSolidRect(&m_rect, g.m_crBtnFace);
    const POINT pt{m_rect.left, m_rect.top};
    FOGetVisualProxy()->DrawMenuItemImage(pDC, pt, &m_nIconId);
}

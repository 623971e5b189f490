// Paint, client and window DCs.
#include "windc.h"

#include "wnd_p.h"

// Opens drawing contexts on a window's retained bitmaps and hands the bitmaps back when the
// context goes. Open selects the surface or the overlay, borrowing it from a DC that already holds
// it; the base destructor returns the loan and has the widget repaint what was drawn on the
// overlay. CPaintDC also takes over the window's invalid region and marks the window as in paint,
// which CClientDC reads to choose its bitmap. A borrowing DC must therefore go before its lender.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CClientDC)

namespace {

void ClipTo(CDC& dc, const QRegion& rgn)
{
    CRgn all;
    all.CreateRectRgn(0, 0, 0, 0);
    for (const QRect& r : rgn) {
        CRgn part;
        // QRect's right and bottom are the last pixels inside, those of the region are one past
        // them: x from 0 to 9 becomes 0 to 10.
        part.CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        all.CombineRgn(&all, &part, RGN_OR);
    }
    dc.SelectClipRgn(&all);
}

}  // namespace

void CWindowDCBase::Open(CWnd* pWnd, bool bOverlay)
{
    m_pWnd = pWnd;
    m_bOverlay = bOverlay;
    CreateCompatibleDC(nullptr);
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Without a live window the DC still exists, but holds none of a window's bitmaps.
    if (!CWnd::IsWindowHandle(h))
        return;
    h->EnsureSurface();
    CBitmap& bmp = bOverlay ? h->overlay : h->surface;
    CDC* pHolder = bOverlay ? h->overlayDC : h->paintDC;
    if (!SelectObject(&bmp) && pHolder && pHolder != this) {
        // The paint DC of this paint, or an overlay DC still open, holds the bitmap: borrow it
        // until this DC goes.
        m_placeholder.CreateBitmap(1, 1, 1, 32, nullptr);
        m_pLender = pHolder;
        m_pTaken = m_pLender->SelectObject(&m_placeholder) ? &bmp : nullptr;
        if (m_pTaken)
            SelectObject(&bmp);
    }
    if (bOverlay) {
        h->overlayDC = this;
        h->overlayUsed = true;
        // Bounds gathered from here on tell the destructor which part of the widget to repaint.
        SetBoundsRect(nullptr, DCB_RESET | DCB_ENABLE);
    }
}

CWindowDCBase::~CWindowDCBase()
{
    HWND h = m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr;
    if (CWnd::IsWindowHandle(h)) {
        QRect changed;
        if (m_bOverlay) {
            RECT b;
            if (GetBoundsRect(&b, DCB_RESET) == DCB_SET)
                changed = QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
        }
        Flush();
        // Gives the window's bitmaps back before the DC goes.
        CBitmap scratch;
        scratch.CreateBitmap(1, 1, 1, 32, nullptr);
        SelectObject(&scratch);
        if (m_pTaken && m_pLender)
            m_pLender->SelectObject(m_pTaken);
        // The lender, if there was one, is again the DC that holds the overlay.
        if (m_bOverlay && h->overlayDC == this)
            h->overlayDC = m_pTaken ? m_pLender : nullptr;
        if (m_bOverlay && h->widget && !changed.isEmpty())
            h->widget->update(changed);
        DeleteDC();
    }
}

CPaintDC::CPaintDC(CWnd* pWnd)
{
    m_ps.hdc = this;
    Open(pWnd, false);
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (!CWnd::IsWindowHandle(h))
        return;
    const QRegion rgn = h->invalid;
    const QRect b = rgn.boundingRect();
    m_ps.rcPaint = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    m_ps.fErase = h->erase;
    h->invalid = QRegion();
    h->erase = false;
    h->inPaint = true;
    h->paintDC = this;
    ClipTo(*this, rgn);
    // fErase stays TRUE when the handler answers 0, which leaves the background to the painting
    // code.
    if (m_ps.fErase)
        m_ps.fErase = !pWnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(this)));
}

CPaintDC::~CPaintDC()
{
    HWND h = m_pWnd ? m_pWnd->GetSafeHwnd() : nullptr;
    if (CWnd::IsWindowHandle(h)) {
        h->inPaint = false;
        h->paintDC = nullptr;
        const RECT& r = m_ps.rcPaint;
        if (h->widget && r.right > r.left && r.bottom > r.top)
            h->widget->update(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)));
    }
}

CClientDC::CClientDC(CWnd* pWnd)
{
    HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // Inside a paint of the window the client DC draws with the paint; outside it is feedback.
    Open(pWnd, !(CWnd::IsWindowHandle(h) && h->inPaint));
}

CClientDC::~CClientDC() = default;

// Scroll bar controls, and the scroll bar functions of windows.
#include "scrollbar.h"

#include "wnd_p.h"

#include <QScrollBar>
#include <QSizeGrip>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL AfxSetScrollInfo(SCROLLINFO& s, LPCSCROLLINFO n)
{
    if (!n)
        return FALSE;
    if (n->fMask & SIF_RANGE) {
        s.nMin = n->nMin;
        s.nMax = n->nMax;
    }
    if (n->fMask & SIF_PAGE)
        s.nPage = n->nPage;
    if (n->fMask & SIF_POS)
        s.nPos = n->nPos;
    if (n->fMask & SIF_TRACKPOS)
        s.nTrackPos = n->nTrackPos;
    // Page within the range, position within [min, max - page + 1].
    const int span = std::max(s.nMax - s.nMin + 1, 0);
    // Compared as long long because nPage is unsigned and span is signed. An inverted range has
    // span 0, which forces the page to 0.
    s.nPage = static_cast<UINT>(std::min<long long>(s.nPage, span));
    // The outer max keeps the limit from falling below nMin, as std::clamp needs its low bound not
    // above its high one.
    const int limit = std::max(s.nMin, s.nMax - std::max(static_cast<int>(s.nPage) - 1, 0));
    s.nPos = std::clamp(s.nPos, s.nMin, limit);
    return TRUE;
}

// Fields outside nMask keep what the caller had in them, and fMask is overwritten to tell which
// ones were filled.
void AfxGetScrollInfo(const SCROLLINFO& s, LPSCROLLINFO o, UINT nMask)
{
    if (!o)
        return;
    if (nMask & SIF_RANGE) {
        o->nMin = s.nMin;
        o->nMax = s.nMax;
    }
    if (nMask & SIF_PAGE)
        o->nPage = s.nPage;
    if (nMask & SIF_POS)
        o->nPos = s.nPos;
    if (nMask & SIF_TRACKPOS)
        o->nTrackPos = s.nTrackPos;
    o->fMask = nMask;
}

CScrollBar::~CScrollBar() = default;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::CreateEx(0, u"SCROLLBAR", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID))
        return FALSE;
    // The bar takes its own mouse input (arrows, thumb drags): the window layer passes it on.
    m_hWnd->nativeInput = true;
    return TRUE;
}

BOOL CScrollBar::IsSizeBox() const { return (GetStyle() & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

QWidget* CScrollBar::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    if (cs.style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        // A size box is a plain widget, so the QScrollBar cast in Apply gives null and scroll info
        // set on it is stored without being drawn.
        auto* grip = new QWidget(pParent);
        grip->setAutoFillBackground(true);
        return grip;
    }
    auto* bar = new QScrollBar((cs.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, pParent);
    // Qt's default range is 0 to 99; an empty one leaves nothing to scroll until the owner sets a
    // range.
    bar->setRange(0, 0);
    QObject::connect(bar, &QScrollBar::actionTriggered, bar, [this, bar](int action) {
        UINT code = SB_ENDSCROLL;
        if (!ui::ScrollCodeOfAction(action, code))
            return;
        // Qt emits actionTriggered after moving the slider position but before the value follows.
        // The wanted position is read first, then the slider is put back, so the bar stays where
        // it was unless the parent sets a new position while handling the message.
        const int pos = bar->sliderPosition();
        bar->setSliderPosition(bar->value());  // the owner moves the bar
        Notify(code, pos);
    });
    // Releasing the thumb sends the final position and then the end of scrolling. The position
    // comes from m_nTrackPos because the handler above has already put the slider itself back.
    QObject::connect(bar, &QScrollBar::sliderReleased, bar, [this] {
        Notify(SB_THUMBPOSITION, m_nTrackPos);
        Notify(SB_ENDSCROLL, 0);
    });
    return bar;
}

// The message carries the low 16 bits of the position, so 70000 arrives as 4464. The full value is
// recorded before sending, so that a handler can fetch it with GetScrollInfo and SIF_TRACKPOS.
void CScrollBar::Notify(UINT nSBCode, int nPos)
{
    if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION) {
        m_nTrackPos = nPos;
        m_info.nTrackPos = nPos;
    }
    CWnd* parent = GetParent();
    if (!parent)
        return;
    const UINT msg = (GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    parent->SendMessage(msg, MAKEWPARAM(nSBCode, nPos & 0xFFFF), reinterpret_cast<LPARAM>(m_hWnd));
}

// Copies m_info to the Qt bar. Qt's maximum is the last reachable position, not the end of the
// range: 0 to 99 with page 10 becomes 0 to 90 with page step 10.
void CScrollBar::Apply()
{
    auto* bar = qobject_cast<QScrollBar*>(GetWidget());
    if (!bar)
        return;
    // Listeners to the bar's signals must not take the owner's own update for a user's scroll.
    const QSignalBlocker block(bar);
    const int page = static_cast<int>(m_info.nPage);
    const int limit = std::max(m_info.nMin, m_info.nMax - std::max(page - 1, 0));
    bar->setRange(m_info.nMin, limit);
    bar->setPageStep(std::max(page, 1));
    bar->setValue(m_info.nPos);
}

BOOL CScrollBar::SetScrollInfo(LPCSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!AfxSetScrollInfo(m_info, lpScrollInfo))
        return FALSE;
    // GetScrollInfo reports m_nTrackPos in place of the copy in m_info, so the two have to be kept
    // equal.
    if (lpScrollInfo->fMask & SIF_TRACKPOS)
        m_nTrackPos = m_info.nTrackPos;
    Apply();
    if (bRedraw)
        if (QWidget* w = GetWidget())
            w->update();
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if (!lpScrollInfo)
        return FALSE;
    SCROLLINFO s = m_info;
    s.nTrackPos = m_nTrackPos;
    AfxGetScrollInfo(s, lpScrollInfo, nMask);
    return TRUE;
}

// Returns the position from before the call. The new one is clamped, so GetScrollPos may
// afterwards differ from nPos.
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    const int old = m_info.nPos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(&si, bRedraw);
    return old;
}

int CScrollBar::GetScrollPos() const { return m_info.nPos; }

// Page and position stay as they are if they still fit. With page 10 and position 90, a new range
// of 0 to 50 moves the position to 41.
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(&si, bRedraw);
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    if (lpMinPos)
        *lpMinPos = m_info.nMin;
    if (lpMaxPos)
        *lpMaxPos = m_info.nMax;
}

int CScrollBar::GetScrollLimit() const
{
    return std::max(m_info.nMin, m_info.nMax - std::max(static_cast<int>(m_info.nPage) - 1, 0));
}

void CScrollBar::ShowScrollBar(BOOL bShow) { ShowWindow(bShow ? SW_SHOWNA : SW_HIDE); }

// There is no control over single arrows: a nonzero flag disables the whole bar, and zero enables
// it.
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) { return EnableWindow(nArrowFlags == 0); }

// ---------------------------------------------------------------------------------------
// The scroll bar functions of every window

namespace {

// The info for a window's own bar is allocated on first use and its address kept as a property of
// the Qt bar. It is deleted with that bar, so the returned reference must not be held beyond the
// bar's life.
SCROLLINFO& StoredInfo(HWND h, int nBar)
{
    QScrollBar* bar = h->StdBar(nBar, true);
    static SCROLLINFO none;
    if (!bar)
        return none;
    auto* p = static_cast<SCROLLINFO*>(bar->property("qv_info").value<void*>());
    if (!p) {
        p = new SCROLLINFO;
        bar->setProperty("qv_info", QVariant::fromValue(static_cast<void*>(p)));
        QObject::connect(bar, &QObject::destroyed, [p] { delete p; });
    }
    return *p;
}

// Does for a window's own bar what CScrollBar::Apply does for a control. It expects values already
// clamped by AfxSetScrollInfo.
void ApplyStd(HWND h, int nBar)
{
    QScrollBar* bar = h->StdBar(nBar, false);
    if (!bar)
        return;
    const SCROLLINFO& s = StoredInfo(h, nBar);
    const QSignalBlocker block(bar);
    const int page = static_cast<int>(s.nPage);
    bar->setRange(s.nMin, std::max(s.nMin, s.nMax - std::max(page - 1, 0)));
    bar->setPageStep(std::max(page, 1));
    bar->setValue(s.nPos);
}

}  // namespace

// Looks for a scroll bar control among the parent's children, by its reserved id. The result is
// null when there is no parent, when nBar is neither SB_HORZ nor SB_VERT, or when the id belongs
// to another kind of window.
CScrollBar* CWnd::GetScrollBarCtrl(int nBar) const
{
    CWnd* parent = GetParent();
    if (!parent || (nBar != SB_HORZ && nBar != SB_VERT))
        return nullptr;
    const int id = static_cast<int>(nBar == SB_HORZ ? AFX_IDW_HSCROLL_FIRST : AFX_IDW_VSCROLL_FIRST);
    return dynamic_cast<CScrollBar*>(parent->GetDlgItem(id));
}

BOOL CWnd::SetScrollInfo(int nBar, LPCSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // SB_CTL means this window is itself the bar. Otherwise a control found in the parent takes
    // precedence over the window's own bar.
    if (CScrollBar* c = nBar == SB_CTL ? dynamic_cast<CScrollBar*>(this) : GetScrollBarCtrl(nBar))
        return c->SetScrollInfo(lpScrollInfo, bRedraw);
    HWND h = m_hWnd;
    if (!IsWindowHandle(h) || (nBar != SB_HORZ && nBar != SB_VERT))
        return FALSE;
    if (!AfxSetScrollInfo(StoredInfo(h, nBar), lpScrollInfo))
        return FALSE;
    ApplyStd(h, nBar);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if (CScrollBar* c = nBar == SB_CTL ? dynamic_cast<CScrollBar*>(const_cast<CWnd*>(this)) : GetScrollBarCtrl(nBar))
        return c->GetScrollInfo(lpScrollInfo, nMask);
    HWND h = m_hWnd;
    if (!IsWindowHandle(h) || (nBar != SB_HORZ && nBar != SB_VERT) || !lpScrollInfo)
        return FALSE;
    SCROLLINFO s = StoredInfo(h, nBar);
    // The track position of an own bar comes from a property on the Qt bar; while that is unset,
    // the current position stands in for it.
    if (QScrollBar* bar = h->StdBar(nBar, false))
        s.nTrackPos = bar->property("qv_track").isValid() ? bar->property("qv_track").toInt() : s.nPos;
    AfxGetScrollInfo(s, lpScrollInfo, nMask);
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const int old = GetScrollPos(nBar);
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

// Gives 0 when the info can't be had, which can't be told from a real position of 0.
int CWnd::GetScrollPos(int nBar) const
{
    SCROLLINFO si;
    return GetScrollInfo(nBar, &si, SIF_POS) ? si.nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    SetScrollInfo(nBar, &si, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    SCROLLINFO si;
    GetScrollInfo(nBar, &si, SIF_RANGE);
    if (lpMinPos)
        *lpMinPos = si.nMin;
    if (lpMaxPos)
        *lpMaxPos = si.nMax;
}

int CWnd::GetScrollLimit(int nBar) const
{
    SCROLLINFO si;
    if (!GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE))
        return 0;
    return std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    HWND h = m_hWnd;
    if (!IsWindowHandle(h))
        return;
    // Measured before any bar changes, to find out below whether the client area did.
    const QSize before = h->ClientSize();
    for (int b : {SB_HORZ, SB_VERT}) {
        if (nBar != static_cast<UINT>(b) && nBar != static_cast<UINT>(SB_BOTH))
            continue;
        // A control standing in for the bar is shown or hidden itself, and this window's style
        // bits stay untouched.
        if (CScrollBar* c = GetScrollBarCtrl(b)) {
            c->ShowScrollBar(bShow);
            continue;
        }
        const DWORD bit = b == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        if (bShow)
            h->style |= bit;
        else
            h->style &= ~bit;
        if (QScrollBar* bar = h->StdBar(b, bShow != FALSE))
            bar->setVisible(bShow != FALSE);
    }
    h->LayoutStdBars();
    if (h->widget) {
        // The client area changed: tell the window and draw it anew, as a resize does (the
        // place a hidden bar gives back is drawn too).
        const QSize s = h->ClientSize();
        if (s != before) {
            h->invalid = QRegion(0, 0, s.width(), s.height());
            h->erase = true;
            h->widget->update();
        }
        // Sent even when the size is the same, so a WM_SIZE handler must expect repeated sizes.
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(s.width(), s.height()));
    }
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (CScrollBar* c = GetScrollBarCtrl(nBar)) {
        c->EnableWindow(bEnable);
        return;
    }
    // Without a control, disabling hides the bar and enabling shows it. SB_BOTH also ends up here,
    // since GetScrollBarCtrl returns null for it.
    ShowScrollBar(static_cast<UINT>(nBar), bEnable);
}

// The sheet-tab strip: geometry, selection, scrolling with auto-repeat, and buffered painting.
#include "tabs/fotabcontrolwnd.h"

#include "dc/fobufferdc.h"
#include "exception.h"
#include "gdiobj.h"
#include "gradient/fogradient.h"
#include "support/foglobals.h"
#include "tabs/fomultipagetabwnd.h"
#include "windc.h"

#include <QElapsedTimer>

#include <algorithm>

// Runs a strip of overlapping sheet tabs with four scroll buttons at its left. Tab positions are
// not stored: hit testing, scrolling and painting recompute them from the tab widths, starting at
// m_nFirstVisible, so a change of that index or of a width moves the tabs at the next paint. A
// click goes either to the button hit test or to SelectTabAt, which asks the notify window first
// and tells it afterwards. A held button keeps the mouse capture and a timer until EndTracking.
// Create must run before captions can be measured, because the widths come from the bold font it
// makes.
IMPLEMENT_DYNCREATE(CFOTabControlWnd, CWnd)

namespace {
constexpr UINT kTabStripSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE

// The shared colours the strip paints with: the light and window face colours and the two
// tab colours of the colour scheme.
COLORREF LightFace() { return FOGetGlobalResources().GetDerivedColor(9); }
COLORREF WindowFace() { return FOGetGlobalResources().GetDerivedColor(10); }
COLORREF FirstTabColor() { return FOGetGlobalResources().GetDerivedColor(14); }
COLORREF SecondTabColor() { return FOGetGlobalResources().GetDerivedColor(15); }
}

FOSheetTabItem::~FOSheetTabItem()
{
    // Removing a tab or destroying the strip ends here, so an owned page dies with its tab while
    // other pages stay with their owner.
    if (m_bOwnsPage)
        delete m_pPage;
}

CFOTabControlWnd::CFOTabControlWnd()
    : m_nButtonWidth(GetSystemMetrics(SM_CYHSCROLL)),
      m_nHeight(GetSystemMetrics(SM_CYHSCROLL)),
      m_nButtonAreaWidth(4 * GetSystemMetrics(SM_CYHSCROLL))
{
}

CFOTabControlWnd::~CFOTabControlWnd()
{
    // The timer belongs to the window, so it is stopped while the handle still exists. Clearing
    // the items then deletes the owned pages before the base class is torn down.
    if (m_bTracking && GetSafeHwnd())
        KillTimer(kRepeatTimer);
    m_tabs.clear();
}

BOOL CFOTabControlWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!FOCheckKitInitialized())
        return FALSE;
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID))
        return FALSE;
    // The fonts must exist before the first RecalcTabWidth; a tab added without them keeps its
    // default width of 60.
    CreateFonts();
    // The height of the caller's rectangle is replaced by m_nHeight and the width starts at 1, so
    // the owner has to size the strip afterwards. The position is kept.
    SetWindowPos(nullptr, 0, 0, 1, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
    InitColors();
    return TRUE;
}

void CFOTabControlWnd::CreateFonts()
{
    LOGFONT lf{};
    const char16_t kFace[] = u"Arial";
    // The copy includes the terminating zero of the literal.
    std::copy(std::begin(kFace), std::end(kFace), lf.lfFaceName);
    lf.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
    // A positive height asks for the cell height, so a strip 17 pixels high gets a font cell of
    // 15. The normal and bold fonts differ in weight alone.
    lf.lfHeight = m_nHeight - 2;
    lf.lfWeight = FW_NORMAL;
    m_pNormalFont = std::make_unique<CFont>();
    m_pNormalFont->CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_pBoldFont = std::make_unique<CFont>();
    m_pBoldFont->CreateFontIndirect(&lf);
}

void CFOTabControlWnd::DeleteFonts()
{
    m_pNormalFont.reset();
    m_pBoldFont.reset();
}

// These are cached copies of system and scheme colours, so this must run again when the colours
// change; OnWndMsg does that.
void CFOTabControlWnd::InitColors()
{
    const FOGlobalResources& res = FOGetGlobalResources();
    m_crCurrentText = m_crOtherText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crSelectedFill = ::GetSysColor(COLOR_WINDOW);
    m_crRepaintBack = ::GetSysColor(COLOR_SCROLLBAR);
    m_crOtherFill = FOScaleColor(SecondTabColor(), 130);
    m_crShadow = res.m_crBtnShadow;
}

CWnd* CFOTabControlWnd::NotifyWnd() const { return m_pNotifyWnd ? m_pNotifyWnd : GetParent(); }

int CFOTabControlWnd::ClientWidth() const
{
    CRect rc;
    GetClientRect(&rc);
    return rc.Width();
}

// ---- Geometry

int CFOTabControlWnd::GetTabLeft(int nIndex)
{
    // Starts at the first visible tab and steps by width plus slant, as neighbours share one
    // slant. With buttons 68 wide, widths of 60 and a slant of 7, first visible tab 2 starts at 69
    // and tab 3 at 136. The index must be in range, since GetTabItem does not check it.
    int x = m_bShowButtons ? m_nButtonAreaWidth + 1 : 0;
    for (int i = m_nFirstVisible; i < nIndex; ++i)
        x += GetTabItem(i)->m_nWidth + m_nSlant;
    // Tabs scrolled off to the left get positions before the strip's start: in the same example
    // tab 1 starts at 2 and ends at 76, so its last slant still shows beside the buttons.
    for (int i = nIndex; i < m_nFirstVisible; ++i)
        x -= GetTabItem(i)->m_nWidth + m_nSlant;
    return x;
}

BOOL CFOTabControlWnd::GetTabRect(int nIndex, RECT* pRect)
{
    if (!pRect || nIndex < 0 || nIndex >= GetTabCount())
        return FALSE;
    const int x = GetTabLeft(nIndex);
    *pRect = CRect(x, 0, x + GetTabItem(nIndex)->m_nWidth + 2 * m_nSlant, m_nHeight);
    return TRUE;
}

int CFOTabControlWnd::TabFromX(int x)
{
    // Finds the last tab whose left edge lies before x, so the slant shared by two neighbours
    // counts for the right one. With tabs starting at 69 and 136, x = 100 gives the first and x =
    // 140 the second. An x at or before the start gives -1.
    int nPos = GetButtonAreaWidth() + (m_bShowButtons ? 1 : 0);
    int nPassed = -1;
    int i = m_nFirstVisible;
    for (; i < GetTabCount() && nPos < x; ++i) {
        nPos += GetTabItem(i)->m_nWidth + m_nSlant;
        nPassed = i;
    }
    if (i >= GetTabCount() && x >= nPos)
        return -1;
    return nPassed;
}

int CFOTabControlWnd::GetLastVisibleTab()
{
    const int nCount = GetTabCount();
    if (nCount == 0 || m_nFirstVisible >= nCount)
        return m_nFirstVisible;
    const int cx = ClientWidth();
    // nPos holds the right end, slants included, of the tab nAdded. In a client 300 wide with tabs
    // of 60 the ends are 143, 210, 277 and 344; the fourth tab passes 300, so the third is the
    // last visible one.
    int nPos = GetButtonAreaWidth() + (m_bShowButtons ? 1 : 0) + GetTabItem(m_nFirstVisible)->m_nWidth + 2 * m_nSlant;
    int nAdded = m_nFirstVisible;
    int i = m_nFirstVisible + 1;
    for (; i < nCount && nPos < cx; ++i) {
        nPos += GetTabItem(i)->m_nWidth + m_nSlant;
        nAdded = i;
    }
    int nLast;
    if (nPos > cx)
        nLast = nAdded - 1;
    else if (i < nCount)
        nLast = nAdded;
    else
        nLast = nCount - 1;
    // A first tab wider than the client would give the index before it; the result is raised so
    // that the range is not empty.
    return std::max(nLast, m_nFirstVisible);
}

void CFOTabControlWnd::EnsureTabVisible(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabCount())
        return;
    // A tab to the left becomes the first one at once. For a tab to the right the start advances
    // step by step until its right end fits, and it stops at the tab itself, so a caption wider
    // than the strip cannot loop on.
    if (nIndex < m_nFirstVisible) {
        m_nFirstVisible = nIndex;
        Invalidate();
        return;
    }
    BOOL bMoved = FALSE;
    while (GetLastVisibleTab() < nIndex && m_nFirstVisible < nIndex) {
        ++m_nFirstVisible;
        bMoved = TRUE;
    }
    if (bMoved)
        Invalidate();
}

int CFOTabControlWnd::GetMaxFirstTab()
{
    const int nCount = GetTabCount();
    if (nCount == 0)
        return 0;
    // Adds up widths from the last tab backwards while they stay below the free area. With 231
    // pixels and five tabs of 60 the sums are 74, 141 and 208, and 275 is too much, so the result
    // is index 2. The walk also stops at the current first tab, so scrolling back is not cut short
    // by the limit.
    const int cxArea = ClientWidth() - (GetButtonAreaWidth() + (m_bShowButtons ? 1 : 0));
    int nMax = nCount - 1;
    int nSum = GetTabItem(nMax)->m_nWidth + 2 * m_nSlant;
    while (nMax > 0 && nMax > m_nFirstVisible) {
        const int nNext = nSum + GetTabItem(nMax - 1)->m_nWidth + m_nSlant;
        if (nNext >= cxArea)
            break;
        nSum = nNext;
        --nMax;
    }
    return nMax;
}

BOOL CFOTabControlWnd::IsScrollButtonDisabled(int nButton)
{
    if (GetTabCount() < 2)
        return TRUE;
    if (nButton == kFirst || nButton == kPrevious)
        return m_nFirstVisible == 0;
    // The right-hand buttons go dead once the client's right edge lies beyond the last tab.
    return TabFromX(ClientWidth()) == -1;
}

void CFOTabControlWnd::ScrollTabs(int nHow)
{
    // The parent gets the cancel message before any tab moves, even when the scroll turns out to
    // change nothing.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(FOWM_RENAME_CANCEL, 0);
    int nTarget;
    switch (nHow) {
    case kFirst: nTarget = 0; break;
    case kPrevious: nTarget = m_nFirstVisible - 1; break;
    case kNext: nTarget = m_nFirstVisible + 1; break;
    case kLast: nTarget = GetTabCount() - 1; break;
    default: return;
    }
    // Brings the step into range: "previous" at the first tab gives -1 and becomes 0, and "last"
    // stops where the tail of the tabs fills the area.
    nTarget = std::clamp(nTarget, 0, std::max(0, GetMaxFirstTab()));
    if (nTarget == m_nFirstVisible)
        return;
    // The pixel distance is the sum of the steps between the old and the new first tab: from 0 to
    // 2 with widths of 60 and a slant of 7 it is 134. It must be taken before m_nFirstVisible
    // changes.
    int nShift = 0;
    for (int i = std::min(nTarget, m_nFirstVisible); i < std::max(nTarget, m_nFirstVisible); ++i)
        nShift += GetTabItem(i)->m_nWidth + m_nSlant;
    CRect rcArea;
    GetClientRect(&rcArea);
    rcArea.left = GetButtonAreaWidth() + 1;
    // The area serves as both scroll and clip rectangle, which keeps the buttons' pixels in place.
    ScrollWindow(nTarget > m_nFirstVisible ? -nShift : nShift, 0, &rcArea, &rcArea);
    m_nFirstVisible = nTarget;
    // The slanted ends of the tabs at the edges change with their neighbours.
    InvalidateRect(&rcArea, FALSE);
}

// ---- Tabs

void CFOTabControlWnd::AddTab(const CString& strCaption, void* pModel, CWnd* pPage, int nValue, BOOL* pOwnsPage)
{
    auto pItem = std::make_unique<FOSheetTabItem>();
    pItem->m_strCaption = strCaption;
    pItem->m_pPage = pPage;
    pItem->m_nValue = nValue;
    pItem->m_pModel = pModel;
    // A null pOwnsPage means the page stays with the caller; the flag's value is copied, so the
    // pointer is not kept.
    pItem->m_bOwnsPage = pOwnsPage ? *pOwnsPage : FALSE;
    m_tabs.push_back(std::move(pItem));
    RecalcTabWidth(GetTabCount() - 1);
    // The first tab added to an empty strip becomes current without any message to the notify
    // window.
    if (m_nCurrent < 0) {
        m_nCurrent = GetTabCount() - 1;
        EnsureTabVisible(m_nCurrent);
    }
    if (GetSafeHwnd())
        Invalidate();
}

void CFOTabControlWnd::RemoveTab(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabCount())
        return;
    // Removing the current tab makes tab 0 current and scrolls to the start, again without a
    // message. When the last tab goes, the index becomes -1, so that the next AddTab selects its
    // tab.
    if (nIndex == m_nCurrent) {
        m_nCurrent = 0;
        m_nFirstVisible = 0;
    }
    m_tabs.erase(m_tabs.begin() + nIndex);
    const int nCount = GetTabCount();
    if (m_nFirstVisible >= nCount)
        m_nFirstVisible = std::max(nCount - 1, 0);
    if (nCount == 0)
        m_nCurrent = -1;
    if (GetSafeHwnd())
        Invalidate();
}

void CFOTabControlWnd::RecalcTabWidth(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetTabCount())
        return;
    FOSheetTabItem* pItem = GetTabItem(nIndex);
    if (GetSafeHwnd() && m_pBoldFont) {
        CClientDC dc(this);
        CFont* pOld = dc.SelectObject(m_pBoldFont.get());
        // The bold font measures every caption, current or not, so selecting a tab does not change
        // its width. A caption of 40 pixels gives 47, and the box with both slants is 61 wide.
        pItem->m_nWidth = m_nSlant + dc.GetTextExtent(pItem->m_strCaption).cx;
        dc.SelectObject(pOld);
        Invalidate();
    }
}

// Returns the first match, so a null model finds the first tab that was added without one.
FOSheetTabItem* CFOTabControlWnd::FindTabByModel(void* pModel)
{
    for (const auto& pItem : m_tabs)
        if (pItem->m_pModel == pModel)
            return pItem.get();
    return nullptr;
}

int CFOTabControlWnd::FindTabByWnd(CWnd* pPage)
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (GetTabItem(i)->m_pPage == pPage)
            return i;
    return -1;
}

int CFOTabControlWnd::FindTabByCaption(const CString& strCaption)
{
    for (int i = 0; i < GetTabCount(); ++i)
        if (GetTabItem(i)->m_strCaption == strCaption)
            return i;
    return -1;
}

// ---- Selection and mouse

void CFOTabControlWnd::SelectTabAt(int x, int y)
{
    (void)y;
    // Cleared first, so that each early return below reads as "no tab was made current" to
    // SelectTabForMenu.
    m_bMadeCurrent = FALSE;
    if (m_bShowButtons && x < m_nButtonAreaWidth)
        return;
    int nTarget;
    // The first slant after the buttons shows the end of the tab before the first visible one, so
    // a click there selects that tab and EnsureTabVisible scrolls back to it. At the start it
    // selects tab 0.
    if (m_bShowButtons && x < m_nButtonAreaWidth + m_nSlant)
        nTarget = std::max(m_nFirstVisible - 1, 0);
    else
        nTarget = TabFromX(x);
    if (nTarget < 0 || nTarget >= GetTabCount())
        return;
    CWnd* pNotify = NotifyWnd();
    // Sent, not posted, as the answer decides: a nonzero result leaves the selection untouched.
    if (pNotify && pNotify->SendMessage(FOWM_TAB_QUERYCHANGE, static_cast<WPARAM>(nTarget)) != 0)
        return;
    const int nOld = m_nCurrent;
    m_nCurrent = nTarget;
    m_bMadeCurrent = TRUE;
    // A click on a marked tab keeps the marked group; a click on an unmarked tab dissolves it.
    if (!GetTabItem(nTarget)->m_bMultiSelected)
        for (const auto& pItem : m_tabs)
            pItem->m_bMultiSelected = FALSE;
    EnsureTabVisible(m_nCurrent);
    if (nOld != m_nCurrent) {
        Invalidate();
        UpdateWindow();
    }
    // Posted, so the notify window handles it after this click is finished and the strip is
    // repainted. It also arrives when the clicked tab was already current.
    if (pNotify)
        pNotify->PostMessage(FOWM_TAB_SELECTED, static_cast<WPARAM>(m_nCurrent));
}

void CFOTabControlWnd::SelectTabForMenu(int x, int y)
{
    // Only a tab that the click made current (the owner did not refuse) gets its menu.
    SelectTabAt(x, y);
    if (!m_bMadeCurrent)
        return;
    CPoint pt(x, y);
    // WM_CONTEXTMENU carries screen coordinates, so the client point is converted.
    ClientToScreen(&pt);
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(GetSafeHwnd()), MAKELPARAM(pt.x, pt.y));
}

int CFOTabControlWnd::ScrollButtonHitTest(int x, int y, int nRequired)
{
    if (!m_bShowButtons || y < 0 || y > m_nHeight || x < 0 || x >= m_nButtonAreaWidth)
        return -1;
    // Despite its name the method also scrolls on a hit. With buttons 17 wide, x = 40 gives button
    // 2, "next". A disabled button counts as no hit.
    const int nButton = x / m_nButtonWidth;
    if (IsScrollButtonDisabled(nButton) || (nRequired != -1 && nRequired != nButton))
        return -1;
    ScrollTabs(nButton);
    return nButton;
}

void CFOTabControlWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_ptLastMouse = point;
    const int nButton = ScrollButtonHitTest(point.x, point.y, -1);
    // The hit test has already scrolled once. The capture brings the button-up here even when the
    // cursor has left the strip, and the interval is reset because an earlier hold may have
    // shortened it.
    if (nButton >= 0) {
        m_nPressed = nButton;
        m_bPressedLook = TRUE;
        m_bTracking = TRUE;
        m_nRepeatInterval = 200;
        m_nLastRepeat = GetRepeatClock();
        SetCapture();
        // The 20 ms timer just polls; OnRepeatTick decides by the clock whether a step is due.
        SetTimer(kRepeatTimer, 20);
        CRect rc(0, 0, m_nButtonAreaWidth, m_nHeight);
        InvalidateRect(&rc, FALSE);
    } else if (nFlags & (MK_CONTROL | MK_SHIFT)) {
        const int nTab = point.x >= GetButtonAreaWidth() ? TabFromX(point.x) : -1;
        if (nTab >= 0) {
            // Ctrl toggles the mark of one tab and wins over Shift, which marks the range from the
            // current tab to the clicked one. Neither changes the current tab or tells the notify
            // window.
            if (nFlags & MK_CONTROL) {
                GetTabItem(nTab)->m_bMultiSelected = !GetTabItem(nTab)->m_bMultiSelected;
            } else if (m_nCurrent >= 0) {
                for (int i = std::min(nTab, m_nCurrent); i <= std::max(nTab, m_nCurrent); ++i)
                    if (i != m_nCurrent)
                        GetTabItem(i)->m_bMultiSelected = TRUE;
            }
            Invalidate();
        }
    } else {
        SelectTabAt(point.x, point.y);
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CFOTabControlWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The first click of the pair has already run the selection, so the message names the current
    // tab. Elsewhere the second click counts as a normal press, which lets quick clicks on a
    // scroll button scroll again.
    if (point.x > GetButtonAreaWidth() && TabFromX(point.x) >= 0 && m_nCurrent >= m_nFirstVisible) {
        if (m_bRenameOnDblClk)
            if (CWnd* pNotify = NotifyWnd())
                pNotify->PostMessage(FOWM_TAB_RENAME, static_cast<WPARAM>(m_nCurrent));
        return;
    }
    OnLButtonDown(nFlags, point);
}

void CFOTabControlWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!(nFlags & (MK_CONTROL | MK_SHIFT)))
        SelectTabForMenu(point.x, point.y);
    CWnd::OnRButtonDown(nFlags, point);
}

void CFOTabControlWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    m_ptLastMouse = point;
    if (m_bTracking && m_nPressed >= 0) {
        // The button pops up while the cursor is off it and goes down on return; m_nPressed stays,
        // so the hold goes on.
        const BOOL bOver = point.y >= 0 && point.y <= m_nHeight && point.x >= 0 && point.x < m_nButtonAreaWidth &&
                           point.x / m_nButtonWidth == m_nPressed;
        if (bOver != m_bPressedLook) {
            m_bPressedLook = bOver;
            CRect rc(0, 0, m_nButtonAreaWidth, m_nHeight);
            InvalidateRect(&rc, FALSE);
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CFOTabControlWnd::OnRepeatTick()
{
    if (!m_bTracking || m_nPressed < 0)
        return;
    const long long nNow = GetRepeatClock();
    if (nNow - m_nLastRepeat < m_nRepeatInterval)
        return;
    m_nLastRepeat = nNow;
    // The waits run 200, 180, 160, 140, 120 and then stay at 100 ms. They shrink even while the
    // cursor is off the button.
    if (m_nRepeatInterval > 100)
        m_nRepeatInterval -= 20;
    // This does the repeated scroll. It fails when the cursor is elsewhere or the button has
    // become disabled at the end of the tabs, and then the button is drawn up.
    const BOOL bOver = ScrollButtonHitTest(m_ptLastMouse.x, m_ptLastMouse.y, m_nPressed) >= 0;
    if (bOver != m_bPressedLook) {
        m_bPressedLook = bOver;
        CRect rc(0, 0, m_nButtonAreaWidth, m_nHeight);
        InvalidateRect(&rc, FALSE);
    }
}

void CFOTabControlWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRepeatTimer) {
        OnRepeatTick();
        return;
    }
    CWnd::OnTimer(nIDEvent);
}

void CFOTabControlWnd::EndTracking()
{
    if (!m_bTracking)
        return;
    // Cleared before the capture is released, because ReleaseCapture leads to OnCaptureChanged,
    // which calls back in here and must find nothing to do.
    m_bTracking = FALSE;
    KillTimer(kRepeatTimer);
    if (GetCapture() == this)
        ReleaseCapture();
    const BOOL bRedraw = m_bPressedLook;
    m_bPressedLook = FALSE;
    m_nPressed = -1;
    if (bRedraw) {
        CRect rc(0, 0, m_nButtonAreaWidth, m_nHeight);
        InvalidateRect(&rc, FALSE);
    }
}

void CFOTabControlWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    EndTracking();
    CWnd::OnLButtonUp(nFlags, point);
}

void CFOTabControlWnd::OnCaptureChanged(CWnd* pWnd)
{
    // Another window taking the capture ends the hold, as no button-up would reach the strip.
    if (pWnd != this)
        EndTracking();
    CWnd::OnCaptureChanged(pWnd);
}

long long CFOTabControlWnd::GetRepeatClock() const
{
    // One clock serves all strips and starts at its first use, so just differences between two
    // readings have a meaning.
    static QElapsedTimer s_clock;
    if (!s_clock.isValid())
        s_clock.start();
    return s_clock.elapsed();
}

BOOL CFOTabControlWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kTabStripSysColorChange) {
        const BOOL b = CWnd::OnWndMsg(message, wParam, lParam, pResult);
        InitColors();
        Invalidate();
        return b;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- Painting

BOOL CFOTabControlWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_nRepaintFrom >= 0 && pDC) {
        CRect rc;
        GetClientRect(&rc);
        rc.left = m_nRepaintFrom <= 1 ? 0 : m_nRepaintFrom - 1;
        rc.top = 1;
        pDC->FillSolidRect(&rc, m_crRepaintBack);
    }
    // Reports the background as erased; OnPaint covers the strip itself, which avoids flicker.
    return TRUE;
}

void CFOTabControlWnd::DrawScrollButton(CDC* pDC, int nButton, BOOL bPressed)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    const int B = m_nButtonWidth, H = m_nHeight;
    const CRect rc(nButton * B, 1, nButton * B + B, H);
    if (res.m_bThemedDrawing) {
        if (bPressed) {
            pDC->FillSolidRect(&rc, res.GetDerivedColor(4));
            CBrush frame(res.m_crActiveCaption);
            pDC->FrameRect(&rc, &frame);
        } else {
            pDC->FillSolidRect(&rc, FOScaleColor(LightFace(), 110));
        }
    } else {
        pDC->FillSolidRect(&rc, res.m_crWindowFrame);
        const CRect in(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1);
        pDC->FillSolidRect(&in, res.m_crBtnFace);
        // A pressed button has its shadow at the left and top, a raised one has light there and
        // shadow at the right and bottom.
        if (bPressed) {
            pDC->FillSolidRect(in.left, in.top, 1, in.Height(), res.m_crBtnShadow);
            pDC->FillSolidRect(in.left, in.top, in.Width(), 2, res.m_crBtnShadow);
        } else {
            pDC->FillSolidRect(in.left, in.top, in.Width(), 1, res.m_crBtnHilite);
            pDC->FillSolidRect(in.left, in.top, 1, in.Height(), res.m_crBtnHilite);
            pDC->FillSolidRect(in.right - 1, in.top, 1, in.Height(), res.m_crBtnShadow);
            pDC->FillSolidRect(in.left, in.bottom - 1, in.Width(), 1, res.m_crBtnShadow);
        }
        pDC->FillSolidRect(rc.left, H - 1, B, 1, RGB(0, 0, 0));
    }
    const COLORREF crGlyph = IsScrollButtonDisabled(nButton) ? RGB(96, 96, 96) : RGB(0, 0, 0);
    const int nPress = bPressed ? 1 : 0;
    const int r = (B + (H < 20 ? 1 : 0) - 8) / 2;
    const int L = nButton * B + r - 1 + nPress, R = nButton * B + B - r + nPress, T = (H - 9) / 2 + nPress;
    const BOOL bLeft = nButton == kFirst || nButton == kPrevious;
    // The arrow is built from columns 1, 3, 5 and 7 pixels high, widening away from the tip.
    // Strips of 20 pixels or more add a column of 9. At a size of 17 the first button's columns
    // are at x = 6 to 9 and its bar at x = 4.
    for (int k = 0; k < 4; ++k) {
        const int x = bLeft ? L + 2 + k : R - 2 - k;
        pDC->FillSolidRect(x, T + 4 - k, 1, 1 + 2 * k, crGlyph);
    }
    if (H >= 20)
        pDC->FillSolidRect(bLeft ? L + 6 : R - 6, T, 1, 9, crGlyph);
    if (nButton == kFirst || nButton == kLast) {
        const int h = H >= 20 ? 9 : 7;
        pDC->FillSolidRect(nButton == kFirst ? L : R, (H - h) / 2 + nPress, 1, h, crGlyph);
    }
}

void CFOTabControlWnd::DrawButtons(CDC* pDC)
{
    for (int k = 0; k < m_nButtons; ++k)
        DrawScrollButton(pDC, k, m_bPressedLook && k == m_nPressed);
}

void CFOTabControlWnd::DrawTab(CDC* pDC, int nIndex)
{
    const FOSheetTabItem* pItem = GetTabItem(nIndex);
    const int X = GetTabLeft(nIndex), W = pItem->m_nWidth, S = m_nSlant, H = m_nHeight;
    const BOOL bCurrent = nIndex == m_nCurrent;
    // The trapezoid is wide at the top and narrows by one slant on either side towards the bottom.
    const POINT pts[4] = {{X, 0}, {X + W + 2 * S, 0}, {X + S + W, H}, {X + S, H}};
    CBrush fill(bCurrent || pItem->m_bMultiSelected ? m_crSelectedFill : m_crOtherFill);
    CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* pOldBrush = pDC->SelectObject(&fill);
    CPen* pOldPen = pDC->SelectObject(&outline);
    pDC->Polygon(pts, 4);
    // Paints over the black top edge, so the current tab opens towards what lies above the strip.
    if (bCurrent)
        pDC->FillSolidRect(X, 0, W + 2 * S, 1, ::GetSysColor(COLOR_WINDOW));
    CPen shadow(PS_SOLID, 1, m_crShadow);
    pDC->SelectObject(&shadow);
    pDC->MoveTo(X + S + 1, H - 1);
    pDC->LineTo(X + W + S - 1, H - 1);
    pDC->LineTo(X + W + 2 * S - 2, 0);
    // The old pen and brush go back before the local ones are destroyed, since a GDI object must
    // not be deleted while selected.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    pDC->SetTextColor(bCurrent ? m_crCurrentText : m_crOtherText);
    pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(bCurrent ? m_pBoldFont.get() : m_pNormalFont.get());
    const int nLetter = pDC->GetTextExtent(CString(u"t")).cy;
    CRect rcText(X + S, std::max(0, H - nLetter) / 2, X + S + W, H);
    pDC->DrawText(pItem->m_strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CFOTabControlWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcClip(dc.m_ps.rcPaint);
    if (rcClip.IsRectEmpty())
        rcClip = rcClient;
    if (m_nRepaintFrom >= 0)
        rcClip.left = m_nRepaintFrom <= 1 ? 0 : m_nRepaintFrom - 1;
    const auto paint = [&](CDC* pDC) {
        const FOGlobalResources& res = FOGetGlobalResources();
        CFont* pOldFont = m_pNormalFont ? pDC->SelectObject(m_pNormalFont.get()) : nullptr;
        if (m_bShowButtons && (m_nRepaintFrom == -2 || rcClip.left < m_nButtonAreaWidth))
            DrawButtons(pDC);
        const int nAreaLeft = GetButtonAreaWidth() + (m_bShowButtons ? 1 : 0);
        const CRect rcArea(std::max(nAreaLeft, static_cast<int>(rcClip.left)), 0, rcClient.right, m_nHeight);
        const int nSaved = pDC->SaveDC();
        // Keeps a tab that starts left of the area from painting over the buttons; RestoreDC lifts
        // the clip.
        pDC->IntersectClipRect(&rcArea);
        const CRect rcBack(rcArea.left, 1, rcArea.right, rcClient.bottom);
        if (res.m_bThemedDrawing) {
            const COLORREF crFrom = FOScaleColor(FirstTabColor(), 130);
            const COLORREF crTo = LightFace();
            FODrawTwoColorGradient(pDC, rcBack, &crFrom, &crTo, TRUE);
        } else {
            pDC->FillSolidRect(&rcBack, WindowFace());
        }
        pDC->FillSolidRect(rcArea.left, 0, rcArea.Width(), 1, RGB(0, 0, 0));
        if (GetTabCount() > 0) {
            // The range is widened by a slant and by one tab, because neighbours overlap the
            // clip's edges. A result of -1 means the clip reaches past the last tab.
            int nLast = TabFromX(rcClip.right + m_nSlant);
            if (nLast < 0)
                nLast = GetTabCount() - 1;
            int nFirst = TabFromX(rcClip.left) - 1;
            if (nFirst < 2)
                nFirst = 0;
            // Tabs before the one peeking in after the buttons lie left of the strip.
            nFirst = std::max({nFirst, m_nFirstVisible - 1, 0});
            // Painting from right to left lets each tab cover the slant of its right neighbour;
            // the current tab comes last and lies on top.
            for (int i = nLast; i >= nFirst; --i)
                if (i != m_nCurrent)
                    DrawTab(pDC, i);
            if (m_nCurrent >= nFirst && m_nCurrent <= nLast)
                DrawTab(pDC, m_nCurrent);
        }
        pDC->RestoreDC(nSaved);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    };
    try {
        FOBufferDC buffer(&dc, rcClient);
        paint(&buffer);
    } catch (const CResourceException&) {
        // Without the off-screen buffer the same painting goes straight to the window.
        paint(&dc);
    }
    // The partial-repaint request holds for one paint.
    m_nRepaintFrom = -1;
}

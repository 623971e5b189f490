// The tab strip with icons and the tab page control.
#include "tabs/fotabctrl.h"

#include "dc/fobufferdc.h"
#include "dc/fodc.h"
#include "exception.h"
#include "gdiicon.h"
#include "gdiobj.h"
#include "resource.h"
#include "support/foglobals.h"
#include "tabs/fomultipagetabwnd.h"
#include "windc.h"
#include "wnd_p.h"

#include <QWidget>

#include <algorithm>

// Provides a tab strip with icons on any side of a control, and the control that hosts it and
// shows one page at a time. The strip keeps the tabs, computes their rectangles, paints them and
// reports a new selection to its parent with FOWM_TABCTRL_SELCHANGED. The control answers by
// hiding the old page, showing and placing the new one, and passing the message on to its notify
// window. Activating a page from code takes the same path through the strip, so both ways end in
// ActivatePage. Create must succeed before tabs are added, because the tab methods use the strip
// without a check.
IMPLEMENT_DYNAMIC(CFOTabCtrlObject, CObject)
IMPLEMENT_DYNAMIC(CFOTabWndBuddy, CWnd)
IMPLEMENT_DYNAMIC(CFOTabCtrl, CWnd)

namespace {

constexpr UINT kTcSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
constexpr UINT kTcSetFont = 0x0030;         // kTcSetFont
constexpr UINT kTcNoCopyBits = 0x0100;      // kTcNoCopyBits
const char16_t kTcDots[] = u"...";

// The caller owns the pen and must keep it alive while it is selected into a device context.
std::unique_ptr<CPen> TcSolidPen(COLORREF cr)
{
    auto p = std::make_unique<CPen>();
    p->CreatePen(PS_SOLID, 1, cr);
    return p;
}

std::unique_ptr<CBrush> TcSolidBrush(COLORREF cr)
{
    auto p = std::make_unique<CBrush>();
    p->CreateSolidBrush(cr);
    return p;
}

// LineTo leaves out the end point, so the pixel at (x2, y2) stays unpainted.
void TcLine(CDC* pDC, CPen* pPen, int x1, int y1, int x2, int y2)
{
    CPen* pOld = pDC->SelectObject(pPen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOld);
}

// The child windows of a window in creation order.
std::vector<CWnd*> TcChildWindows(const CWnd* pParent)
{
    std::vector<CWnd*> out;
    QWidget* w = pParent ? pParent->GetWidget() : nullptr;
    if (!w)
        return out;
    // Goes through the Qt children and skips those that have no window handle or no CWnd.
    for (QObject* k : w->children())
        if (auto* kw = qobject_cast<QWidget*>(k))
            if (HWND h = HWND__::FromWidget(kw))
                if (CWnd* pWnd = CWnd::FromHandle(h))
                    out.push_back(pWnd);
    return out;
}

BOOL TcIsTabStop(CWnd* pWnd)
{
    return pWnd && (pWnd->GetStyle() & WS_TABSTOP) && pWnd->IsWindowVisible() && pWnd->IsWindowEnabled();
}

// The nearest sibling with WS_TABSTOP after (or before) the window; null when none.
CWnd* TcSiblingTabStop(CWnd* pWnd, BOOL bNext)
{
    const std::vector<CWnd*> kids = TcChildWindows(pWnd ? pWnd->GetParent() : nullptr);
    const auto it = std::find(kids.begin(), kids.end(), pWnd);
    // A null window or one without a parent yields an empty list and ends here. The search does
    // not wrap round; PreTranslateMessage does that itself where it is wanted.
    if (it == kids.end())
        return nullptr;
    if (bNext) {
        for (auto k = it + 1; k != kids.end(); ++k)
            if (TcIsTabStop(*k))
                return *k;
    } else {
        // The iterator is decremented before the test, so the window itself is not a candidate.
        for (auto k = it; k != kids.begin();)
            if (TcIsTabStop(*--k))
                return *k;
    }
    return nullptr;
}

// The first (or last) control with WS_TABSTOP of a page; the page itself when it has none.
CWnd* TcPageTabStop(CWnd* pPage, BOOL bFirst)
{
    // Looks at direct children alone. The page serves as the fallback, so a caller with a valid
    // page can set the focus without a null check.
    std::vector<CWnd*> kids = TcChildWindows(pPage);
    if (!bFirst)
        std::reverse(kids.begin(), kids.end());
    for (CWnd* k : kids)
        if (TcIsTabStop(k))
            return k;
    return pPage;
}

// The window under the focus that is a direct child of the page, or null outside the page.
CWnd* TcPageChildOf(CWnd* pPage, CWnd* pFocus)
{
    // Climbs from the focus window until the parent is the page. A focus deep inside a compound
    // control thus yields that control, while a focus on the page itself yields null.
    for (CWnd* p = pFocus; p; p = p->GetParent())
        if (p->GetParent() == pPage)
            return p;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// CFOTabWndBuddy

CFOTabWndBuddy::CFOTabWndBuddy()
{
    m_crOtherText = m_crSelectedText = GetSysColor(COLOR_BTNTEXT);
    m_crBack = FOGetGlobalResources().m_crBtnFace;
    m_crSelectedFill = GetSysColor(COLOR_BTNFACE);
    // Unselected tabs are filled with the button face at 90 percent of its lightness.
    m_crOtherFill = AdjustLightness(GetSysColor(COLOR_BTNFACE), -10, 0);
}

CFOTabWndBuddy::~CFOTabWndBuddy()
{
    // OnDestroy deletes the tabs too and empties the list, so this loop finds work just when the
    // window did not go through it.
    for (CFOTabCtrlObject* p : m_tabs)
        delete p;
    m_tabs.clear();
}

BOOL CFOTabWndBuddy::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, rect, pParent, nID))
        return FALSE;
    m_hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    // The style passes the side on, which fixes the angle of the fonts.
    CreateGdiObjects(dwStyle);
    return TRUE;
}

DWORD CFOTabWndBuddy::GetSide() const
{
    const DWORD dw = GetSafeHwnd() ? GetStyle() : 0;
    // If several side flags are set, bottom wins over top and top over left. Right is the answer
    // for no flag and for a strip without a window.
    return dw & kBottom ? kBottom : dw & kTop ? kTop : dw & kLeft ? kLeft : kRight;
}

CFOTabCtrlObject* CFOTabWndBuddy::SetTabData(int nIndex, void* pData)
{
    // GetTabObject throws for an index out of range, so the pointer needs no check here or in the
    // other methods that use it.
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    pTab->m_pData = pData;
    return pTab;
}

void CFOTabWndBuddy::CreateFonts(int nEscapement)
{
    LOGFONT lf{};
    if (CFont* pMenu = FOGetGlobalResources().m_fontGUI.get())
        pMenu->GetLogFont(&lf);
    // Escapement counts tenths of a degree anticlockwise: 900 makes the text run upwards, -900
    // downwards.
    lf.lfEscapement = lf.lfOrientation = nEscapement;
    m_pNormalFont = std::make_unique<CFont>();
    m_pNormalFont->CreateFontIndirect(&lf);
    // The bold weight is 200 above the normal one: 400 gives 600, and an unset weight of 0 is
    // taken as 400 first.
    lf.lfWeight = (lf.lfWeight ? lf.lfWeight : FW_NORMAL) + 200;
    m_pBoldFont = std::make_unique<CFont>();
    m_pBoldFont->CreateFontIndirect(&lf);
}

// Kept apart from the other objects, because a change of the system colours rebuilds these two
// pens alone.
void CFOTabWndBuddy::CreatePens()
{
    const FOGlobalResources& g = FOGetGlobalResources();
    m_pShadowPen = TcSolidPen(g.m_crBtnShadow);
    m_pHilitePen = TcSolidPen(g.m_crBtnHilite);
}

void CFOTabWndBuddy::CreateGdiObjects(DWORD dwStyle)
{
    // Captions are turned on the left and right sides unless upright text is on; strips above and
    // below have level text.
    const int nEsc = m_bUprightText ? 0 : dwStyle & kLeft ? 900 : dwStyle & kRight ? -900 : 0;
    CreateFonts(nEsc);
    m_pFlatPen = TcSolidPen(m_crFlat);
    m_pBlackPen = TcSolidPen(RGB(0, 0, 0));
    m_pBlackPen2 = TcSolidPen(RGB(0, 0, 0));
    CreatePens();
    m_pSelectedBrush = TcSolidBrush(m_crSelectedFill);
    m_pOtherBrush = TcSolidBrush(m_crOtherFill);
}

void CFOTabWndBuddy::DeleteGdiObjects()
{
    m_pNormalFont.reset();
    m_pBoldFont.reset();
    m_pSelectedBrush.reset();
    m_pOtherBrush.reset();
    m_pFlatPen.reset();
    m_pBlackPen.reset();
    m_pBlackPen2.reset();
    m_pShadowPen.reset();
    m_pHilitePen.reset();
}

// The lenient lookup, null when out of range; GetTabObject is the strict one, which throws.
CFOTabCtrlObject* CFOTabWndBuddy::GetTabAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetTabCount() ? m_tabs[static_cast<size_t>(nIndex)] : nullptr;
}

CFOTabCtrlObject* CFOTabWndBuddy::GetTabObject(int nIndex) const
{
    CFOTabCtrlObject* pTab = GetTabAt(nIndex);
    if (!pTab)
        AfxThrowNotSupportedException();
    return pTab;
}

BOOL CFOTabWndBuddy::GetTabInfo(int nIndex, CString& strCaption, BOOL& bSelected, CWnd*& pPage, void*& pData) const
{
    // On a bad index the output arguments stay as the caller left them.
    const CFOTabCtrlObject* pTab = GetTabAt(nIndex);
    if (!pTab)
        return FALSE;
    strCaption = pTab->m_strFull;
    bSelected = pTab->m_bSelected;
    pPage = pTab->m_pPage;
    pData = pTab->m_pData;
    return TRUE;
}

BOOL CFOTabWndBuddy::GetCurSel(int& nIndex) const
{
    // The index is written even without a selection and may then be stale, so callers must look at
    // the result first.
    nIndex = m_nSelected;
    return m_bHasSelection;
}

BOOL CFOTabWndBuddy::FindTabByWnd(CWnd* pPage, int& nIndex) const
{
    BOOL bFound = FALSE;
    // The loop runs to the end, so a page used by several tabs yields the last of them. Without a
    // match nIndex is unchanged.
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_tabs[static_cast<size_t>(i)]->m_pPage == pPage) {
            nIndex = i;
            bFound = TRUE;
        }
    return bFound;
}

BOOL CFOTabWndBuddy::HitTestTab(int nIndex, CPoint point) const
{
    const CFOTabCtrlObject* pTab = GetTabAt(nIndex);
    // Disabled tabs do not react to the mouse.
    return pTab && pTab->m_bEnabled && pTab->HitTest(point.x, point.y);
}

int CFOTabWndBuddy::TabAt(CPoint point) const
{
    // Where two tabs both claim a point, the lower index wins.
    for (int i = 0; i < GetTabCount(); ++i)
        if (HitTestTab(i, point))
            return i;
    return -1;
}

int CFOTabWndBuddy::MeasureTabText(int nIndex, BOOL bFull) const
{
    // Upright captions on a side strip stand across it, so each takes the same fixed length along
    // it, whatever its text.
    if (IsSideStrip() && m_bUprightText)
        return m_nUprightLength;
    const CFOTabCtrlObject* pTab = GetTabAt(nIndex);
    if (!pTab)
        return 0;
    const CString& str = bFull ? pTab->m_strFull : pTab->m_strDisplay;
    if (str.IsEmpty())
        return 0;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The extent along the text, whatever its angle.
    LOGFONT lf{};
    // Measures in bold for selected and unselected tabs alike, so that a new selection does not
    // change the lengths.
    if (m_pBoldFont)
        m_pBoldFont->GetLogFont(&lf);
    lf.lfEscapement = lf.lfOrientation = 0;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOld = dc.SelectObject(&font);
    const int cx = dc.GetTextExtent(str).cx;
    // The local font must be out of the device context before it is destroyed.
    dc.SelectObject(pOld);
    return cx;
}

void CFOTabWndBuddy::MeasureAllTabs(int& nLength, int& nIconLength, BOOL bFull) const
{
    nLength = nIconLength = 0;
    for (int i = 0; i < GetTabCount(); ++i) {
        // A caption of 40 pixels with an icon of 16 takes 16 + 9 + 40 + 6 = 71, without an icon 6
        // + 40 + 6 = 52. TabLength uses the same sums, and the two must stay in step or the
        // fitting would not match the layout.
        nLength += (m_tabs[static_cast<size_t>(i)]->m_hIcon ? m_nIconSize + 9 : 6) + MeasureTabText(i, bFull) + 6;
        // Counts an icon for each tab, also for one that has none.
        nIconLength += m_nIconSize + 3;
    }
}

int CFOTabWndBuddy::GetWidestTab() const
{
    // Starting at -1 lets even an empty caption win, so the result is -1 just when there are no
    // tabs. Among equals the first one wins.
    int nWidest = -1, cxWidest = -1;
    for (int i = 0; i < GetTabCount(); ++i)
        if (const int cx = MeasureTabText(i, FALSE); cx > cxWidest) {
            cxWidest = cx;
            nWidest = i;
        }
    return nWidest;
}

void CFOTabWndBuddy::FitTextToLength(int nFullLength, int nIconLength, int nAvailable)
{
    // Tries the dotted form first. Captions of one or two characters stay, since three dots would
    // not shorten them.
    for (CFOTabCtrlObject* p : m_tabs)
        if (p->m_strFull.GetLength() >= 3)
            p->m_strDisplay = kTcDots;
    int nDotted = 0, nIcons = 0;
    MeasureAllTabs(nDotted, nIcons, FALSE);
    // Full captions only where they fit: dots that fit stay, so that no tab runs past the end.
    const BOOL bFullFits = nFullLength <= nAvailable - 12;
    // With 200 pixels the limit is 188. Full captions of 240 fail and dotted ones of 150 fit, so
    // the dots stay; dotted ones of 195 do not fit either and go on to the cutting loop.
    const BOOL bDotted = !bFullFits && nDotted > nAvailable - 12;
    for (CFOTabCtrlObject* p : m_tabs) {
        if (bFullFits)
            p->m_strDisplay = p->m_strFull;
        // A dotted caption is a cut one, also where no captions are shown (its tooltip).
        p->m_bShortened = p->m_strDisplay != p->m_strFull;
    }
    // Captions are shown as long as the strip is longer than the icons alone.
    m_bShowText = nAvailable > nIconLength;
    if (nAvailable <= 0 || !bDotted)
        return;
    // Starts from the full length, which is known to be too long here, so the loop runs at least
    // once if there are tabs and captions are shown.
    int nLength = nFullLength;
    while (nLength + 12 > nAvailable && m_bShowText && !m_tabs.empty()) {
        for (CFOTabCtrlObject* p : m_tabs)
            p->m_bShortened = 1;
        // When the last tab's caption has been cut down to nothing, captions are switched off for
        // the whole strip.
        m_bShowText = !m_tabs.back()->m_strDisplay.IsEmpty();
        const int nWidest = GetWidestTab();
        CString& str = m_tabs[static_cast<size_t>(nWidest)]->m_strDisplay;
        if (str.IsEmpty())
            break;
        // Takes one character from the widest caption and measures again. A round either shortens
        // a caption or leaves the loop at an empty one, so it ends even where the measured length
        // does not depend on the text.
        str = str.Left(str.GetLength() - 1);
        MeasureAllTabs(nLength, nIcons, FALSE);
    }
}

int CFOTabWndBuddy::TabLength(const CFOTabCtrlObject* pTab) const
{
    int n = pTab->m_hIcon ? m_nIconSize + 9 : 6;
    if (m_bShowText) {
        // MeasureTabText works by index, so the tab's position is looked up; the tab must be in
        // the list.
        const auto it = std::find(m_tabs.begin(), m_tabs.end(), pTab);
        n += MeasureTabText(static_cast<int>(it - m_tabs.begin()), FALSE) + 6;
    }
    return n;
}

void CFOTabWndBuddy::RecalcLayout()
{
    // Without a window there is no client area; OnSize lays the tabs out later.
    if (!GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    // Leaves room for the page edge, and for the selected tab to stick out when raising is on: a
    // strip 30 high gets tabs of 22, or of 26 without raising.
    const int nLess = m_bRaiseSelected ? 8 : 4;
    m_nTabHeight = rc.Height() - nLess;
    m_nTabBreadth = rc.Width() - nLess;
    int nFull = 0, nIcons = 0;
    // Fitting needs the length of the uncut captions, as the displayed ones may still be cut from
    // an earlier, smaller size.
    MeasureAllTabs(nFull, nIcons, TRUE);
    const DWORD dwSide = GetSide();
    const BOOL bSide = IsSideStrip();
    const int nAvailable = bSide ? rc.Height() : rc.Width();
    if (m_bShortenText)
        FitTextToLength(nFull, nIcons, nAvailable);
    else
        m_bShowText = nFull + 12 < nAvailable;
    if (!bSide) {
        // Tabs sit near the page side. In a top strip 30 high with raising on, they run from y = 5
        // to 27, leaving three rows for the page edge, and the raised one starts at 2.
        const int y = dwSide == kBottom ? rc.top + 2 : rc.bottom - m_nTabHeight - 3;
        int x = rc.left + m_nStartHorz;
        for (CFOTabCtrlObject* p : m_tabs) {
            const int n = TabLength(p);
            p->m_rcTab = CRect(x, y, x + n, y + m_nTabHeight);
            x += n + m_nGap;
        }
    } else {
        const int x = dwSide == kLeft ? rc.right - m_nTabBreadth - 3 : rc.left + 2;
        int y = rc.top + m_nStartVert;
        for (CFOTabCtrlObject* p : m_tabs) {
            const int n = TabLength(p);
            p->m_rcTab = CRect(x, y, x + m_nTabBreadth, y + n);
            y += n + m_nGap;
        }
    }
    for (CFOTabCtrlObject* p : m_tabs) {
        // Stored before the raise below, so these are the plain sizes.
        p->m_nWidth = p->m_rcTab.Width();
        p->m_nHeight = p->m_rcTab.Height();
    }
    // The selected tab grows by 3 pixels on both sides along the strip and by 3 away from the
    // pages, so it overlaps its neighbours. The rectangles were rebuilt above, so repeated layouts
    // do not add up.
    if (m_bHasSelection && m_bRaiseSelected)
        if (CFOTabCtrlObject* p = GetTabAt(m_nSelected)) {
            CRect& r = p->m_rcTab;
            switch (dwSide) {
            case kTop: r.InflateRect(3, 0); r.top -= 3; break;
            case kBottom: r.InflateRect(3, 0); r.bottom += 3; break;
            case kLeft: r.InflateRect(0, 3); r.left -= 3; break;
            default: r.InflateRect(0, 3); r.right += 3; break;
            }
        }
}

void CFOTabWndBuddy::OnTabSelected(int) { RecalcLayout(); }

CFOTabCtrlObject* CFOTabWndBuddy::InsertTab(int nIndex, CWnd* pPage, const CString& strCaption, void* pData)
{
    CFOTabCtrlObject* pTab = NewTabObject();
    if (nIndex < 0 || nIndex > GetTabCount())
        nIndex = GetTabCount();
    // The list owns the new object from here on; RemoveTab, OnDestroy or the destructor deletes
    // it. An index out of range, such as the -1 from AppendTab, adds at the end.
    m_tabs.insert(m_tabs.begin() + nIndex, pTab);
    pTab->m_strFull = pTab->m_strDisplay = strCaption;
    pTab->m_bSelected = 0;
    pTab->m_pPage = pPage;
    pTab->m_pData = pData;
    // Keeps the same tab selected: with tab 2 selected, an insertion at 1 or at 2 makes it tab 3.
    // No message is sent.
    if (m_bHasSelection && m_nSelected >= nIndex && GetTabCount() > 1)
        ++m_nSelected;
    RecalcLayout();
    // The tabs behind the new one have moved, so they are repainted too.
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
    return pTab;
}

CFOTabCtrlObject* CFOTabWndBuddy::AppendTab(CWnd* pPage, const CString& strCaption, void* pData)
{
    return InsertTab(-1, pPage, strCaption, pData);
}

BOOL CFOTabWndBuddy::ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const BOOL bDone = ModifyStyle(dwRemove, dwAdd, nFlags);
    CreateFonts(m_bUprightText ? 0 : dwAdd & kLeft ? 900 : dwAdd & kRight ? -900 : 0);
    RecalcLayout();
    return bDone;
}

void CFOTabWndBuddy::RemoveTab(int nIndex)
{
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    m_tabs.erase(m_tabs.begin() + nIndex);
    delete pTab;
    if (m_bHasSelection) {
        // Removing the final tab clears the selection without telling the parent.
        if (m_tabs.empty()) {
            m_bHasSelection = 0;
        } else if (m_nSelected >= GetTabCount()) {
            // The flag is cleared before SelectTab in these branches; otherwise it could return
            // early for an unchanged index or look up the old index in the shortened list. The
            // parent thus gets a message with old index -1.
            m_bHasSelection = 0;
            // Covers two cases. If the selected tab was the last one, its left neighbour takes
            // over; if an earlier tab went, as in removing tab 0 of three with tab 2 selected,
            // index 1 is still the same tab.
            SelectTab(GetTabCount() - 1);
        } else if (m_nSelected == nIndex) {
            m_bHasSelection = 0;
            // The tab that followed the removed one now has its index and becomes selected.
            SelectTab(nIndex);
        } else if (nIndex < m_nSelected) {
            // The same tab stays selected at its new index.
            const int nNew = m_nSelected - 1;
            m_bHasSelection = 0;
            SelectTab(nNew);
        }
    }
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
    RecalcLayout();
    Invalidate(FALSE);
}

void CFOTabWndBuddy::SetTabText(int nIndex, const CString& strCaption)
{
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    // Both texts are set, so a caption cut earlier starts whole again and the layout shortens it
    // anew if needed.
    pTab->m_strFull = pTab->m_strDisplay = strCaption;
    RecalcLayout();
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
}

void CFOTabWndBuddy::SetTabIconByName(int nIndex, LPCTSTR lpszName, int, int)
{
    // An icon that cannot be loaded leaves the tab's present one in place. The two size arguments
    // have no effect.
    if (HICON hIcon = AfxLoadNamedIcon(lpszName))
        SetTabIcon(nIndex, hIcon);
}

void CFOTabWndBuddy::SetTabIconById(int nIndex, UINT nID, int, int)
{
    if (HICON hIcon = AfxLoadIcon(nID))
        SetTabIcon(nIndex, hIcon);
}

void CFOTabWndBuddy::SetTabIcon(int nIndex, HICON hIcon)
{
    GetTabObject(nIndex)->m_hIcon = hIcon;
    RecalcLayout();
    for (int i = nIndex; i < GetTabCount(); ++i)
        InvalidateTab(i);
}

void CFOTabWndBuddy::SelectTab(int nIndex)
{
    CFOTabCtrlObject* pNew = GetTabObject(nIndex);
    CFOTabCtrlObject* pOld = m_bHasSelection ? GetTabAt(m_nSelected) : nullptr;
    // Filled before the selection changes, because it must name the old tab and page. It lives on
    // the stack, so a receiver may use the pointer just during the message.
    FOTabChangeRecord rec;
    rec.nCtrlId = static_cast<UINT>(GetDlgCtrlID());
    rec.nNewIndex = nIndex;
    rec.nOldIndex = m_bHasSelection ? m_nSelected : -1;
    rec.pNewPage = pNew->m_pPage;
    rec.pOldPage = pOld ? pOld->m_pPage : nullptr;
    // Ends the circle with the parent: its handler may ask for the same tab again while the
    // message is still being handled.
    if (m_bHasSelection && m_nSelected == nIndex)
        return;
    if (pOld) {
        pOld->m_bSelected = 0;
        // Marks the old rectangle before the layout below takes its raise away.
        InvalidateTab(m_nSelected);
    }
    m_bHasSelection = 1;
    m_nSelected = nIndex;
    pNew->m_bSelected = 1;
    OnTabSelected(nIndex);
    Invalidate(FALSE);
    // Sent after the strip's own state is complete, as the parent reads the selection back in its
    // handler.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(FOWM_TABCTRL_SELCHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rec));
}

void CFOTabWndBuddy::AddTabToSelection(int nIndex)
{
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    pTab->m_bSelected = 1;
    InvalidateTab(nIndex);
    // The tab is marked as well, but m_nSelected stays. The message therefore carries the current
    // index and no record, and receivers must accept a null lParam.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(FOWM_TABCTRL_SELCHANGED, static_cast<WPARAM>(m_nSelected), 0);
}

int CFOTabWndBuddy::ClearSelection()
{
    // Also clears marks set by AddTabToSelection. The parent is not told, and the result is the
    // number of tabs, not of cleared ones.
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_tabs[static_cast<size_t>(i)]->m_bSelected) {
            m_tabs[static_cast<size_t>(i)]->m_bSelected = 0;
            InvalidateTab(i);
        }
    m_bHasSelection = 0;
    return GetTabCount();
}

void CFOTabWndBuddy::InvalidateTab(int nIndex)
{
    if (const CFOTabCtrlObject* pTab = GetTabAt(nIndex); pTab && GetSafeHwnd()) {
        CRect r = pTab->m_rcTab;
        r.right += 1;
        r.bottom += 1;
        InvalidateRect(&r, FALSE);
    }
}

void CFOTabWndBuddy::EnableTab(int nIndex, BOOL bEnable)
{
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    const int bNew = bEnable ? 1 : 0;
    // Disabling the selected tab leaves it selected; it is just painted differently and skipped by
    // mouse and keys.
    if (pTab->m_bEnabled != bNew) {
        pTab->m_bEnabled = bNew;
        InvalidateTab(nIndex);
    }
}

BOOL CFOTabWndBuddy::IsTabEnabled(int nIndex) const { return GetTabObject(nIndex)->m_bEnabled; }

void CFOTabWndBuddy::SetShortenText(BOOL bShorten)
{
    m_bShortenText = bShorten ? 1 : 0;
    // Gives back the full captions; they are fitted to the strip at the next RecalcLayout, which
    // this method does not start.
    for (CFOTabCtrlObject* p : m_tabs)
        p->m_strDisplay = p->m_strFull;
}

void CFOTabWndBuddy::GetTabRect(int nIndex, RECT* pRect) const
{
    if (pRect)
        *pRect = GetTabObject(nIndex)->m_rcTab;
}

void CFOTabWndBuddy::SetIconSize(int nSize)
{
    m_nIconSize = nSize;
    RecalcLayout();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CFOTabWndBuddy::SetRaiseActiveTab(BOOL bOn, BOOL bRedraw)
{
    m_bRaiseSelected = bOn ? 1 : 0;
    // Without bRedraw the value is just stored, so a caller can change several settings and lay
    // out once at the end. The other setters with this argument follow the same idea.
    if (bRedraw) {
        RecalcLayout();
        Invalidate(FALSE);
    }
}

void CFOTabWndBuddy::SetNoPageFrame(BOOL bOn, BOOL bRedraw)
{
    m_bNoPageFrame = bOn ? 1 : 0;
    if (bRedraw) {
        RecalcLayout();
        Invalidate(FALSE);
    }
}

void CFOTabWndBuddy::SetHorizontalText(BOOL bUpright, BOOL bRedraw)
{
    m_bUprightText = bUpright ? 1 : 0;
    const DWORD dwSide = GetSide();
    // Turned and upright captions need different fonts, so these are rebuilt even without a
    // redraw, and the tab lengths change with them.
    CreateFonts(m_bUprightText ? 0 : dwSide == kLeft ? 900 : dwSide == kRight ? -900 : 0);
    RecalcLayout();
    if (bRedraw) {
        RecalcLayout();
        Invalidate(FALSE);
    }
}

void CFOTabWndBuddy::SetFlatLook(BOOL bFlat, BOOL bRedraw)
{
    m_bFlatLook = bFlat ? 1 : 0;
    if (bRedraw) {
        RecalcLayout();
        for (int i = 0; i < GetTabCount(); ++i)
            InvalidateTab(i);
        Invalidate(FALSE);
    }
}

void CFOTabWndBuddy::SetBackgroundColor(COLORREF cr, BOOL bRedraw)
{
    m_crBack = cr;
    if (bRedraw) {
        RecalcLayout();
        Invalidate(FALSE);
    }
}

COLORREF CFOTabWndBuddy::AdjustLightness(COLORREF cr, int nLightness, int nSaturation)
{
    double h = 0, s = 0, l = 0;
    FORGBToHLS(cr, h, s, l);
    // A positive value moves the part of the way that is left towards 1, a negative one scales
    // down: 0.8 becomes 0.82 with 10 and 0.72 with -10. Zero changes nothing.
    auto adjust = [](double v, int n) { return n > 0 ? v + (1.0 - v) * n / 100.0 : v * (100 + n) / 100.0; };
    l = std::clamp(adjust(l, nLightness), 0.0, 1.0);
    s = std::clamp(adjust(s, nSaturation), 0.0, 1.0);
    return FOHLSToRGB(h, l, s);
}

int CFOTabWndBuddy::OnToolHitTest(CPoint point, CString& strText) const
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const CFOTabCtrlObject* p = m_tabs[static_cast<size_t>(i)];
        if (!p->HitTest(point.x, point.y))
            continue;
        // A tip is given when the caption is cut, or when captions are hidden without shortening.
        // The result is the index plus one, so the first tab gives 1 and callers can test for a
        // positive value. Disabled tabs get tips too.
        if (p->m_bShortened || (!m_bShowText && !m_bShortenText)) {
            strText = p->m_strFull;
            return i + 1;
        }
        return -1;
    }
    return -1;
}

BOOL CFOTabWndBuddy::ParentTabStop() const
{
    const CWnd* pParent = GetParent();
    // The strip takes part in the keyboard focus when its parent has WS_TABSTOP; focus on click
    // and the focus rectangle depend on this.
    return pParent && (pParent->GetStyle() & WS_TABSTOP);
}

void CFOTabWndBuddy::FillSolidRect(CDC* pDC, int x, int y, int cx, int cy, COLORREF cr)
{
    pDC->FillSolidRect(x, y, cx, cy, cr);
}

// ---- Painting

void CFOTabWndBuddy::OnPaint()
{
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    FOBufferDC dc(&paint, rc);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crOtherText);
    CFont* pOldFont = dc.SelectObject(m_pNormalFont.get());
    CPen* pOldPen = dc.SelectObject(m_pBlackPen.get());
    dc.FillSolidRect(&rc, m_crBack);
    // The order makes the picture: unselected tabs first, then the page edge across their ends,
    // then the selected tab over that edge, so that it looks joined to the page.
    for (int i = 0; i < GetTabCount(); ++i)
        if (!(m_bHasSelection && i == m_nSelected))
            DrawTab(&dc, i);
    DrawPageEdge(&dc, rc);
    if (m_bHasSelection && GetTabAt(m_nSelected)) {
        dc.SetTextColor(m_crSelectedText);
        dc.SelectObject(m_pBoldFont.get());
        DrawTab(&dc, m_nSelected);
    }
    // The buffer gets its old pen and font back before it goes out of scope.
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldFont);
}

void CFOTabWndBuddy::DrawPageEdge(CDC* pDC, const CRect& rc)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    const COLORREF face = g.m_crBtnFace, hilite = g.m_crBtnHilite, shadow = g.m_crBtnShadow, black = RGB(0, 0, 0);
    // A marker for "leave this line out"; no value made by RGB has its high byte set.
    const COLORREF none = 0xFFFFFFFF;
    COLORREF lines[4];  // from the pages' side outwards is not the order: listed top/left first
    const DWORD dwSide = GetSide();
    if (dwSide == kBottom || dwSide == kRight) {
        lines[0] = m_bNoPageFrame ? hilite : face;
        lines[1] = face;
        lines[2] = shadow;
        lines[3] = black;
        if (m_bFlatLook) {
            lines[0] = m_bNoPageFrame ? hilite : none;
            lines[1] = m_bNoPageFrame ? face : none;
            lines[2] = face;
            lines[3] = m_crFlat;
        }
    } else {
        lines[0] = m_bFlatLook ? m_crFlat : hilite;
        lines[1] = m_bFlatLook ? none : face;
        lines[2] = m_bNoPageFrame ? shadow : m_bFlatLook ? none : face;
        lines[3] = m_bNoPageFrame ? black : m_bFlatLook ? none : face;
    }
    for (int i = 0; i < 4; ++i) {
        if (lines[i] == none)
            continue;
        switch (dwSide) {
        case kBottom: FillSolidRect(pDC, rc.left, rc.top + i, rc.Width(), 1, lines[i]); break;
        // Here the four lines fill the last rows of the strip, whereas the bottom strip uses its
        // first rows.
        case kTop: FillSolidRect(pDC, rc.left, rc.bottom - 4 + i, rc.Width(), 1, lines[i]); break;
        case kLeft: FillSolidRect(pDC, rc.right - 4 + i, rc.top, 1, rc.Height(), lines[i]); break;
        default: FillSolidRect(pDC, rc.left + i, rc.top, 1, rc.Height(), lines[i]); break;
        }
    }
    if (dwSide == kRight)
        FillSolidRect(pDC, rc.left, rc.top, 3, 1, m_bFlatLook ? m_crFlat : hilite);
}

void CFOTabWndBuddy::DrawTab(CDC* pDC, int nIndex)
{
    CFOTabCtrlObject* pTab = GetTabObject(nIndex);
    const DWORD dwSide = GetSide();
    CRect r = pTab->m_rcTab;
    if (dwSide == kBottom)
        r.right -= 1;
    else if (dwSide == kRight)
        r.bottom -= 2;
    const int C = m_nCorner;
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    POINT pts[6];
    switch (dwSide) {
    // Six points give a box with its two outer corners cut by C. The first and last reach one
    // pixel beyond the tab on the page side.
    case kTop: pts[0] = {l, b + 1}; pts[1] = {l, t + C}; pts[2] = {l + C, t}; pts[3] = {rr - C, t}; pts[4] = {rr, t + C}; pts[5] = {rr, b + 1}; break;
    case kBottom: pts[0] = {l, t - 1}; pts[1] = {l, b - C}; pts[2] = {l + C, b}; pts[3] = {rr - C, b}; pts[4] = {rr, b - C}; pts[5] = {rr, t - 1}; break;
    case kLeft: pts[0] = {rr + 1, t}; pts[1] = {l + C, t}; pts[2] = {l, t + C}; pts[3] = {l, b - C}; pts[4] = {l + C, b}; pts[5] = {rr + 1, b}; break;
    default: pts[0] = {l - 1, t}; pts[1] = {rr - C, t}; pts[2] = {rr, t + C}; pts[3] = {rr, b - C}; pts[4] = {rr - C, b}; pts[5] = {l - 1, b}; break;
    }
    const BOOL bSelected = m_bHasSelection && nIndex == m_nSelected;
    CBrush* pFill = bSelected ? m_pSelectedBrush.get() : m_pOtherBrush.get();
    // The polygon's border is drawn in the fill colour, so no line shows on the page side; the
    // visible outline is added below.
    auto pFillPen = TcSolidPen(bSelected ? m_crSelectedFill : m_crOtherFill);
    CBrush* pOldBrush = pDC->SelectObject(pFill);
    CPen* pOldPen = pDC->SelectObject(pFillPen.get());
    pDC->Polygon(pts, 6);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    // Outline: the five outer segments, lit from the top left: a segment that faces right or
    // down is dark, with a shadow line inside it. The points run clockwise on screen for strips
    // above and right of the pages, anticlockwise for the others.
    const BOOL bClockwise = dwSide == kTop || dwSide == kRight;
    for (int i = 0; i < 5; ++i) {
        const POINT a = pts[i], z = pts[i + 1];
        // (nx, ny) points out of the tab. On a top strip the right edge runs downwards, so nx is
        // positive and the edge is dark; the upper edge runs to the right, which makes ny
        // negative, and it is light.
        const int nx = bClockwise ? z.y - a.y : a.y - z.y, ny = bClockwise ? a.x - z.x : z.x - a.x;
        const BOOL bDark = nx > 0 || ny > 0;
        CPen* pPen = m_bFlatLook ? m_pFlatPen.get() : bDark ? m_pBlackPen2.get() : m_pHilitePen.get();
        TcLine(pDC, pPen, a.x, a.y, z.x, z.y);
        if (bDark && !m_bFlatLook) {
            // Moves the shadow line one pixel against that direction, which is into the tab.
            const int dx = nx > 0 ? -1 : nx < 0 ? 1 : 0, dy = ny > 0 ? -1 : ny < 0 ? 1 : 0;
            TcLine(pDC, m_pShadowPen.get(), a.x + dx, a.y + dy, z.x + dx, z.y + dy);
        }
    }
    if (!IsSideStrip() || !m_bUprightText)
        DrawTabContent(pDC, pTab, GetStyle());
    else
        DrawTabContentUpright(pDC, pTab, GetStyle());
}

// The rectangle keeps clear of the cut corners on the outer side and of the outline on the others.
void CFOTabWndBuddy::DrawFocus(CDC* pDC, const CRect& rcTab)
{
    CRect r = rcTab;
    switch (GetSide()) {
    case kTop: r.top += m_nCorner; r.bottom -= 1; r.left += 2; r.right -= 3; break;
    case kBottom: r.bottom -= m_nCorner; r.top += 1; r.left += 2; r.right -= 3; break;
    case kLeft: r.left += m_nCorner; r.right -= 1; r.top += 2; r.bottom -= 3; break;
    default: r.right -= m_nCorner; r.left += 1; r.top += 2; r.bottom -= 3; break;
    }
    pDC->DrawFocusRect(&r);
}

void CFOTabWndBuddy::DrawTabContent(CDC* pDC, CFOTabCtrlObject* pTab, DWORD)
{
    const BOOL bSelected = pTab->m_bSelected && m_bHasSelection && GetTabAt(m_nSelected) == pTab;
    const DWORD dwSide = GetSide();
    // Shared by the direct drawing and the off-screen drawing of disabled tabs, so it takes its
    // target, rectangle and font as arguments.
    auto draw = [&](CDC* pTo, const CRect& r, CFont* pFont) {
        CFont* pOld = pTo->SelectObject(pFont);
        CSize sz(0, 0);
        if (m_bShowText && !pTab->m_strDisplay.IsEmpty()) {
            const CSize ext = pTo->GetTextExtent(pTab->m_strDisplay);
            // The extent is measured along the text. On side strips the text is turned, so the two
            // values are swapped to become width and height on screen.
            sz = dwSide == kLeft || dwSide == kRight ? CSize(ext.cy, ext.cx) : ext;
        }
        int x = 0, y = 0;
        if (dwSide == kTop || dwSide == kBottom) {
            x = r.left + 6;
            if (pTab->m_hIcon) {
                DrawIconEx(pTo, x, r.top + (r.Height() - m_nIconSize) / 2, pTab->m_hIcon, m_nIconSize, m_nIconSize);
                x += m_nIconSize + 3;
            }
            y = r.top + (r.Height() - sz.cy) / 2;
        } else if (dwSide == kRight) {
            // Text that runs downwards has its origin at the right of the line, so x lies half a
            // line height right of the middle.
            x = r.left + r.Width() / 2 + sz.cx / 2;
            y = r.top + 6;
            if (pTab->m_hIcon) {
                DrawIconEx(pTo, r.left + (r.Width() - m_nIconSize) / 2, y, pTab->m_hIcon, m_nIconSize, m_nIconSize);
                y += m_nIconSize + 3;
            }
        } else {
            x = r.left + r.Width() / 2 - sz.cx / 2;
            // Text on a left strip runs upwards, so the tab is filled from its bottom end: the
            // icon first, then the caption above it.
            y = r.bottom - 6;
            if (pTab->m_hIcon) {
                DrawIconEx(pTo, r.left + (r.Width() - m_nIconSize) / 2, y - m_nIconSize, pTab->m_hIcon, m_nIconSize,
                           m_nIconSize);
                y -= m_nIconSize + 3;
            }
        }
        if (m_bShowText && !pTab->m_strDisplay.IsEmpty())
            pTo->ExtTextOut(x, y, ETO_CLIPPED, &r, pTab->m_strDisplay, nullptr);
        pTo->SelectObject(pOld);
    };
    const CRect& rcTab = pTab->m_rcTab;
    if (!pTab->m_bEnabled) {
        // Drawn apart on the face colour, embossed, and laid over the tab without the face.
        CDC mem;
        CBitmap bmp;
        const int w = rcTab.Width() + 5, h = rcTab.Height() + 5;
        // If the bitmap cannot be made, the tab keeps its shape but shows no icon or caption.
        if (!mem.CreateCompatibleDC(pDC) || !bmp.CreateBitmap(w, h, 1, 32, nullptr))
            return;
        CBitmap* pOldBmp = mem.SelectObject(&bmp);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        mem.FillSolidRect(0, 0, w, h, face);
        mem.SetBkMode(TRANSPARENT);
        mem.SetTextColor(m_crSelectedText);
        draw(&mem, CRect(0, 0, rcTab.Width(), rcTab.Height()), m_pNormalFont.get());
        DrawDisabledImage(&mem, w, h);
        // The face colour the bitmap was filled with acts as transparent, so the tab's own fill
        // stays visible round the embossed content.
        pDC->TransparentBlt(rcTab.left, rcTab.top, rcTab.Width(), rcTab.Height(), &mem, 0, 0, rcTab.Width(),
                            rcTab.Height(), face);
        // The bitmap must be out of the memory context before both are destroyed.
        mem.SelectObject(pOldBmp);
        return;
    }
    if (ParentTabStop() && bSelected && GetFocus() == this)
        DrawFocus(pDC, rcTab);
    draw(pDC, rcTab, bSelected ? m_pBoldFont.get() : m_pNormalFont.get());
}

void CFOTabWndBuddy::DrawTabContentUpright(CDC* pDC, CFOTabCtrlObject* pTab, DWORD)
{
    const CRect& r = pTab->m_rcTab;
    if (pTab->m_hIcon)
        DrawIconEx(pDC, r.left + 2, r.top + r.Height() / 2 - 8, pTab->m_hIcon, m_nIconSize, m_nIconSize);
    // For an enabled tab this just reads the colour, so the restoring call below changes nothing.
    const COLORREF crOld = pTab->m_bEnabled ? pDC->GetTextColor() : pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    // The icon's space is left free even without an icon, which lines the captions up.
    CRect rcText(r.left + m_nIconSize + 4, r.top, r.right - 4, r.bottom);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bShowText)
        pDC->DrawText(pTab->m_strDisplay, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    if (pTab->m_bEnabled && ParentTabStop() && pTab->m_bSelected && GetFocus() == this)
        DrawFocus(pDC, r);
}

void CFOTabWndBuddy::DrawDisabledImage(CDC* pDC, int nWidth, int nHeight) { FODrawEmbossed(pDC, nWidth, nHeight); }

// ---- Input

void CFOTabWndBuddy::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int nTab = TabAt(point);
    if (nTab >= 0) {
        // A click on the selected tab sends a message of its own, because SelectTab would return
        // without one.
        if (m_bHasSelection && nTab == m_nSelected) {
            if (CWnd* pParent = GetParent())
                pParent->SendMessage(FOWM_TABCTRL_RECLICK, static_cast<WPARAM>(m_nSelected), 0);
        } else {
            SelectTab(nTab);
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
    // The messages above run the parent's code, which may have destroyed the window by now.
    if (!GetSafeHwnd())
        return;
    SetCapture();
    if (ParentTabStop() && GetFocus() != this)
        SetFocus();
}

void CFOTabWndBuddy::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnLButtonUp(nFlags, point);
}

void CFOTabWndBuddy::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    const int nTab = TabAt(point);
    if (nTab >= 0)
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(FOWM_TABCTRL_DBLCLK, static_cast<WPARAM>(nTab), 0);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CFOTabWndBuddy::OnMouseMove(UINT nFlags, CPoint point)
{
    CString strTip;
    // The tip is kept up to date as the mouse moves; an empty string removes it where none
    // applies.
    if (QWidget* w = GetWidget())
        w->setToolTip(OnToolHitTest(point, strTip) > 0 ? QString::fromUtf8(strTip.ToUtf8().c_str()) : QString());
    CWnd::OnMouseMove(nFlags, point);
}

void CFOTabWndBuddy::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int nFound = -1;
    // Arrow keys move to the nearest enabled tab and do not wrap at the ends. Without a target the
    // key goes to the base class.
    if (m_bHasSelection) {
        if (nChar == VK_LEFT || nChar == VK_UP) {
            for (int i = m_nSelected - 1; i >= 0 && nFound < 0; --i)
                if (m_tabs[static_cast<size_t>(i)]->m_bEnabled)
                    nFound = i;
        } else if (nChar == VK_RIGHT || nChar == VK_DOWN) {
            for (int i = m_nSelected + 1; i < GetTabCount() && nFound < 0; ++i)
                if (m_tabs[static_cast<size_t>(i)]->m_bEnabled)
                    nFound = i;
        }
    }
    if (nFound >= 0) {
        SelectTab(nFound);
        // Selecting a tab makes the parent move the focus into the new page; taking it back lets
        // the next arrow key arrive here.
        SetFocus();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOTabWndBuddy::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // The focus rectangle is part of the painting, so gaining or losing the focus needs a repaint.
    if (ParentTabStop())
        Invalidate(FALSE);
}

void CFOTabWndBuddy::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (ParentTabStop())
        Invalidate(FALSE);
}

BOOL CFOTabWndBuddy::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_hArrow);
    return TRUE;
}

void CFOTabWndBuddy::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized or empty window would squeeze the captions for nothing, so the old layout is
    // kept.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
}

void CFOTabWndBuddy::OnDestroy()
{
    // The tabs and GDI objects go with the window, not just with the object.
    for (CFOTabCtrlObject* p : m_tabs)
        delete p;
    m_tabs.clear();
    DeleteGdiObjects();
    CWnd::OnDestroy();
}

BOOL CFOTabWndBuddy::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kTcSysColorChange) {
        CWnd::OnWndMsg(message, wParam, lParam, pResult);
        CreatePens();
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// CFOTabCtrl

CFOTabCtrl::CFOTabCtrl() = default;

CFOTabCtrl::~CFOTabCtrl()
{
    // Destroying the window here, while this class is still complete, lets its own OnDestroy run
    // and take the strip down.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CFOTabCtrl::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    m_dwSide = dwStyle & kSideFlags;
    // The parent is also the window that is told about selection changes.
    m_pNotifyWnd = pParent;
    if (!GetSafeHwnd()) {
        if (!FOCheckKitInitialized())
            return FALSE;
        // The side flags are kept in m_dwSide and taken out of the window style; they are meant
        // for the strip. Clipping the children keeps the control's background from painting over
        // the strip and the page.
        const DWORD dwWindow = (dwStyle & ~(WS_HSCROLL | WS_VSCROLL | kSideFlags)) | WS_CHILD | WS_CLIPCHILDREN;
        if (!CreateEx(0, nullptr, nullptr, dwWindow, CRect(0, 0, 0, 0), pParent, nID))
            return FALSE;
    }
    m_pRingBrush = TcSolidBrush(FOGetGlobalResources().m_crBtnShadow);
    try {
        // A strip that fails without an exception is turned into one, so both kinds of failure
        // destroy the half-made control in one place.
        if (!CreateStrip(kStripId))
            throw CResourceException();
    } catch (CResourceException&) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFOTabCtrl::CreateStrip(UINT nID)
{
    m_pStrip = std::make_unique<CFOTabWndBuddy>();
    DWORD dwSide = m_dwSide & CFOTabWndBuddy::kSideMask;
    // Without a side flag the tabs go to the right, the same default as in GetSide.
    if (!dwSide)
        dwSide = CFOTabWndBuddy::kRight;
    // The strip starts with no size; RecalcLayout places it. On failure the pointer is reset,
    // because a non-null m_pStrip is what the other methods test for.
    if (!m_pStrip->Create(dwSide | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID))
        m_pStrip.reset();
    return m_pStrip && m_pStrip->GetSafeHwnd();
}

CFOTabCtrlObject* CFOTabCtrl::InsertTab(int nIndex, CWnd* pPage, const CString& strCaption)
{
    // Adding a tab does not select it, nor does it show, hide or move the page.
    CFOTabCtrlObject* pTab = m_pStrip->InsertTab(nIndex, pPage, strCaption, nullptr);
    pTab->m_strFull = strCaption;
    return pTab;
}

CFOTabCtrlObject* CFOTabCtrl::AppendTab(CWnd* pPage, const CString& strCaption)
{
    return m_pStrip->AppendTab(pPage, strCaption, nullptr);
}

void CFOTabCtrl::SetTabIconByName(int nIndex, LPCTSTR lpszName, int cx, int cy)
{
    m_pStrip->SetTabIconByName(nIndex, lpszName, cx, cy);
}

void CFOTabCtrl::SetTabIconById(int nIndex, UINT nID, int cx, int cy) { m_pStrip->SetTabIconById(nIndex, nID, cx, cy); }

void CFOTabCtrl::SetTabIcon(int nIndex, HICON hIcon) { m_pStrip->SetTabIcon(nIndex, hIcon); }

void CFOTabCtrl::RemoveTab(int nIndex)
{
    // Forgets the page before the strip removes the tab, since the strip then selects a neighbour
    // and its message runs ActivatePage during the call. That would otherwise hide the removed
    // page, so its fate is left to the caller.
    if (const CFOTabCtrlObject* pTab = m_pStrip->GetTabAt(nIndex); pTab && pTab->m_pPage == m_pActivePage)
        m_pActivePage = nullptr;
    m_pStrip->RemoveTab(nIndex);
}

void CFOTabCtrl::RemoveTabByWnd(CWnd* pPage)
{
    int nIndex = 0;
    // A page without a tab is ignored, as in the other methods that take a page.
    if (m_pStrip->FindTabByWnd(pPage, nIndex))
        RemoveTab(nIndex);
}

void CFOTabCtrl::SetTabText(int nIndex, const CString& strCaption) { m_pStrip->SetTabText(nIndex, strCaption); }

void CFOTabCtrl::SetTabTextByWnd(CWnd* pPage, const CString& strCaption)
{
    int nIndex = 0;
    if (m_pStrip->FindTabByWnd(pPage, nIndex))
        SetTabText(nIndex, strCaption);
}

// An index out of range throws in GetTabObject before anything changes.
void CFOTabCtrl::ActivateTab(int nIndex) { ActivatePage(m_pStrip->GetTabObject(nIndex)->m_pPage, nIndex); }

void CFOTabCtrl::ActivateTabByWnd(CWnd* pPage)
{
    int nIndex = 0;
    if (m_pStrip->FindTabByWnd(pPage, nIndex))
        ActivatePage(pPage, nIndex);
}

void CFOTabCtrl::ActivatePage(CWnd* pPage, int nIndex)
{
    CWnd* pPrevious = m_pActivePage;
    // Set before the strip is called. SelectTab sends its message back to this control, which
    // enters this method a second time; that inner call finds the page already active and the
    // index already selected, so it goes no deeper and hides nothing. The outer call then hides
    // the old page.
    m_pActivePage = pPage;
    int nSel = -1;
    if (!m_pStrip->GetCurSel(nSel) || nSel != nIndex)
        m_pStrip->SelectTab(nIndex);
    if (pPrevious && pPrevious != pPage && pPrevious->GetSafeHwnd())
        pPrevious->ShowWindow(SW_HIDE);
    if (pPage && pPage->GetSafeHwnd()) {
        pPage->ShowWindow(SW_SHOW);
        // OnSetFocus hands this focus to the strip; the next line moves it on to the page's first
        // control, or to the page itself.
        SetFocus();
        TcPageTabStop(pPage, TRUE)->SetFocus();
    }
    RecalcLayout();
    Invalidate(FALSE);
}

int CFOTabCtrl::ClearSelection() { return m_pStrip->ClearSelection(); }

CWnd* CFOTabCtrl::FocusActivePage()
{
    int nSel = 0;
    // Without a selection the result is null and the focus stays where it is.
    if (!m_pStrip || !m_pStrip->GetCurSel(nSel))
        return nullptr;
    SetFocus();
    if (m_pActivePage && m_pActivePage->GetSafeHwnd())
        TcPageTabStop(m_pActivePage, TRUE)->SetFocus();
    return m_pActivePage;
}

void CFOTabCtrl::GetInsideRect(RECT* pRect) const
{
    CRect rc;
    GetClientRect(&rc);
    // A strip that raises its tab takes 4 pixels more from the page: with a thickness of 30 the
    // inset on its side is 31, otherwise 27. For a client of 200 by 150 with raised tabs below,
    // the inside is (6, 4, 193, 119).
    const int E = m_pStrip && m_pStrip->GetRaiseActiveTab() ? 1 : -3;
    const int T = m_nThickness;
    const BOOL bRings = ShowsRings();
    switch (m_pStrip ? m_pStrip->GetSide() : DWORD(kTabsRight)) {
    case kTabsBottom: rc = CRect(rc.left + 6, rc.top + 4, rc.right - 7, rc.bottom - (E + T)); break;
    case kTabsTop: rc = CRect(rc.left + 6, rc.top + (E + T), rc.right - 7, rc.bottom - 4); break;
    // The rings on the edge opposite the strip need 6 more pixels.
    case kTabsLeft: rc = CRect(rc.left + (E + T), rc.top + 4, rc.right - (bRings ? 13 : 7), rc.bottom - 6); break;
    default: rc = CRect(rc.left + (bRings ? 12 : 6), rc.top + 4, rc.right - (E + T), rc.bottom - 6); break;
    }
    *pRect = rc;
}

BOOL CFOTabCtrl::ShowsRings() const { return m_pStrip && m_pStrip->IsSideStrip() && m_pStrip->GetHorizontalText() && m_bRings; }

void CFOTabCtrl::RecalcLayout()
{
    if (!GetSafeHwnd() || !m_pStrip)
        return;
    const BOOL bSide = m_pStrip->IsSideStrip();
    m_nStripHeight = bSide ? 0 : m_nThickness;
    m_nStripWidth = bSide ? m_nThickness : 0;
    CRect rc, in;
    GetClientRect(&rc);
    GetInsideRect(&in);
    CRect rcStrip;
    switch (m_pStrip->GetSide()) {
    case kTabsBottom: rcStrip = CRect(in.left, in.bottom + 1, in.right, in.bottom + 1 + (rc.bottom - in.bottom)); break;
    case kTabsTop: rcStrip = CRect(in.left, rc.top, in.right, in.top); break;
    case kTabsLeft: rcStrip = CRect(rc.left, in.top, in.left, in.bottom); break;
    default: rcStrip = CRect(in.right, rc.top, rc.right, rc.top + in.Height()); break;
    }
    // Moves a window just when its rectangle differs, which saves needless repaints when the
    // layout runs often. GetWindowRect gives screen coordinates, so they are converted before the
    // comparison.
    auto place = [this](CWnd* pWnd, const CRect& r, UINT nExtra) {
        CRect now;
        pWnd->GetWindowRect(&now);
        ScreenToClient(&now);
        if (now != r)
            pWnd->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                               SWP_NOACTIVATE | SWP_NOZORDER | kTcNoCopyBits | nExtra);
    };
    // The strip is moved without a redraw; OnPaint and Redraw invalidate it themselves.
    place(m_pStrip.get(), rcStrip, SWP_NOREDRAW);
    // Hidden pages keep their old size and are placed when they become active, since ActivatePage
    // ends with a layout.
    if (m_pActivePage && m_pActivePage->GetSafeHwnd())
        place(m_pActivePage, CRect(in.left, in.top, in.right - 1, in.bottom), 0);
}

void CFOTabCtrl::Redraw(BOOL bRedraw, BOOL bStrip)
{
    // Without bRedraw a changed setting waits for the next layout.
    if (!bRedraw || !GetSafeHwnd())
        return;
    RecalcLayout();
    Invalidate(FALSE);
    if (bStrip && m_pStrip)
        m_pStrip->Invalidate(FALSE);
}

void CFOTabCtrl::SetDisplayOption(int nThickness, BOOL bRedraw)
{
    m_nThickness = nThickness;
    Redraw(bRedraw, TRUE);
}

void CFOTabCtrl::SetHorizontalTabText(BOOL bUpright, BOOL bRedraw)
{
    m_pStrip->SetHorizontalText(bUpright, bRedraw);
    Redraw(bRedraw, FALSE);
}

void CFOTabCtrl::SetStripSetting(BOOL bFlat, BOOL bRedraw)
{
    m_pStrip->SetFlatLook(bFlat, bRedraw);
    Redraw(bRedraw, FALSE);
}

void CFOTabCtrl::SetLayoutOption(BOOL bRings, BOOL bRedraw)
{
    m_bRings = bRings ? 1 : 0;
    // The rings change the inside rectangle, so the page has to be laid out again as well as
    // repainted.
    Redraw(bRedraw, TRUE);
    if (bRedraw)
        UpdateWindow();
}

std::vector<CPoint> CFOTabCtrl::GetRingPoints() const
{
    std::vector<CPoint> out;
    if (!ShowsRings())
        return out;
    CRect rc;
    GetClientRect(&rc);
    const int x = m_pStrip->GetSide() == kTabsLeft ? rc.right - 7 : rc.left + 7;
    // One ring every 26 pixels, ending well above the lower edge: a height of 150 gives y = 20,
    // 46, 72 and 98, as 124 + 33 would pass it.
    for (int y = rc.top + 20; y + 33 < rc.bottom; y += 26)
        out.emplace_back(x, y);
    return out;
}

void CFOTabCtrl::DrawRing(CDC* pDC, CPoint pt, BOOL bLeft)
{
    const int x = pt.x, y = pt.y;
    auto pNoPen = TcSolidPen(FOGetGlobalResources().m_crBtnShadow);
    CPen* pOldPen = pDC->SelectObject(pNoPen.get());
    CBrush* pOldBrush = pDC->SelectObject(m_pRingBrush.get());
    if (bLeft) {
        // The dark shape behind the ring, slightly higher on one side; the other branch has it for
        // the right-hand edge.
        const POINT quad[4] = {{x - 3, y - 6}, {x + 6, y - 5}, {x + 6, y + 6}, {x - 3, y + 7}};
        pDC->Polygon(quad, 4);
    } else {
        const POINT quad[4] = {{x, y - 6}, {x - 7, y - 5}, {x - 7, y + 6}, {x, y + 7}};
        pDC->Polygon(quad, 4);
    }
    // From here on the rounded bars and the lines use the context's previous pen and brush.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    const int l = bLeft ? x - 7 : x - 4, r = bLeft ? x + 3 : x + 5;
    pDC->RoundRect(l, y - 4, r, y - 1, 6, 3);
    pDC->RoundRect(l, y + 2, r, y + 5, 6, 3);
    const int lx = bLeft ? x + 3 : x - 7;
    // Two adjacent lines make one stroke 2 pixels wide, from y - 6 to y + 7, as LineTo leaves out
    // its end point.
    pDC->MoveTo(lx, y - 6);
    pDC->LineTo(lx, y + 8);
    pDC->MoveTo(lx + 1, y - 6);
    pDC->LineTo(lx + 1, y + 8);
}

void CFOTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    // The strip is clipped out of this painting and may have been moved without a redraw, so it is
    // told to paint itself.
    if (m_pStrip && m_pStrip->GetSafeHwnd())
        m_pStrip->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
    CRect rc;
    GetClientRect(&rc);
    const FOGlobalResources& g = FOGetGlobalResources();
    dc.FillSolidRect(&rc, g.m_crBtnFace);
    if (!m_pStrip || m_pStrip->GetNoPageFrame())
        return;
    CRect in;
    GetInsideRect(&in);
    // The frame lies 4 pixels outside the page area; GetInsideRect leaves that margin at the edges
    // away from the strip.
    const int l = in.left - 4, t = in.top - 4, r = in.right + 4, b = in.bottom + 4;
    if (m_pStrip->GetFlatLook()) {
        const COLORREF flat = m_pStrip->GetFlatColor();
        dc.FillSolidRect(l, t, 1, b - t, flat);
        dc.FillSolidRect(l, t, r - l, 1, flat);
        dc.FillSolidRect(in.right + 2, t, 1, b - t, g.m_crBtnFace);
        dc.FillSolidRect(in.right + 3, t, 1, b - t, flat);
    } else {
        dc.FillSolidRect(l, t, 1, b - t, g.m_crBtnHilite);
        dc.FillSolidRect(l + 1, t + 1, 1, b - t - 1, g.m_crBtnFace);
        dc.FillSolidRect(l, t, r - l, 1, g.m_crBtnHilite);
        dc.FillSolidRect(l + 1, t + 1, r - l - 1, 1, g.m_crBtnFace);
        dc.FillSolidRect(in.right + 2, t, 1, b - t, g.m_crBtnShadow);
        dc.FillSolidRect(in.right + 3, t, 1, b - t, RGB(0, 0, 0));
    }
    // The rings sit on the edge opposite the strip.
    const BOOL bLeftRings = m_pStrip->GetSide() != kTabsLeft;
    for (const CPoint& pt : GetRingPoints())
        DrawRing(&dc, pt, bLeftRings);
}

void CFOTabCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (!m_pStrip || !m_pStrip->GetSafeHwnd())
        return;
    // Shift+Tab from the window after the control lands on the page's last control.
    if (pOldWnd && m_pActivePage && TcSiblingTabStop(this, TRUE) == pOldWnd) {
        TcPageTabStop(m_pActivePage, FALSE)->SetFocus();
        return;
    }
    m_pStrip->SetFocus();
}

void CFOTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    // An empty or minimized client gives no usable inside rectangle, so the children stay as they
    // are.
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0) {
        RecalcLayout();
        if (m_pStrip)
            m_pStrip->Invalidate(FALSE);
        Invalidate(FALSE);
    }
    CWnd::OnSize(nType, cx, cy);
}

void CFOTabCtrl::OnDestroy()
{
    // The strip's window goes first and its object right after it, so later calls see a null
    // m_pStrip.
    if (m_pStrip && m_pStrip->GetSafeHwnd())
        m_pStrip->DestroyWindow();
    m_pStrip.reset();
    CWnd::OnDestroy();
}

BOOL CFOTabCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == FOWM_TABCTRL_SELCHANGED && m_pStrip) {
        CString strCaption;
        BOOL bSelected = FALSE;
        CWnd* pPage = nullptr;
        void* pData = nullptr;
        // An index without a tab leaves the page as it is, but the notify window is still told.
        if (m_pStrip->GetTabInfo(static_cast<int>(wParam), strCaption, bSelected, pPage, pData))
            ActivatePage(pPage, static_cast<int>(wParam));
        Invalidate(FALSE);
        if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
            m_pNotifyWnd->SendMessage(FOWM_TABCTRL_SELCHANGED, wParam, lParam);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (message == FOWM_TABCTRL_RECLICK) {
        // A click on the tab that is already selected brings the focus back into its page.
        FocusActivePage();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (message == kTcSetFont) {
        const BOOL bDone = CWnd::OnWndMsg(message, wParam, lParam, pResult);
        // The strip gets the same font message, and the layout runs again afterwards.
        if (m_pStrip)
            m_pStrip->SendMessage(kTcSetFont, wParam, lParam);
        RecalcLayout();
        return bDone;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

BOOL CFOTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Without WS_TABSTOP the control adds no keyboard handling of its own.
    if (!(GetStyle() & WS_TABSTOP))
        return CWnd::PreTranslateMessage(pMsg);
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message != WM_KEYDOWN || !m_pStrip)
        return FALSE;
    CWnd* pFocus = GetFocus();
    const UINT nKey = static_cast<UINT>(pMsg->wParam);
    const BOOL bShift = GetKeyState(VK_SHIFT) < 0;
    if (pFocus == m_pStrip.get()) {
        UINT nSend = 0;
        // Ctrl+Tab and Ctrl+Shift+Tab on the strip act as the right and left arrow keys, so they
        // share OnKeyDown and its skipping of disabled tabs. The key counts as handled even when
        // no further tab exists.
        if (nKey == VK_TAB && GetKeyState(VK_CONTROL) < 0)
            nSend = bShift ? VK_LEFT : VK_RIGHT;
        else if (nKey == VK_LEFT || nKey == VK_UP)
            nSend = VK_LEFT;
        else if (nKey == VK_RIGHT || nKey == VK_DOWN)
            nSend = VK_RIGHT;
        if (nSend) {
            m_pStrip->SendMessage(WM_KEYDOWN, nSend, 0);
            return TRUE;
        }
    }
    // Other keys were offered to the focus window already on their way here.
    if (nKey != VK_TAB)
        return FALSE;
    CWnd* pInPage = m_pActivePage ? TcPageChildOf(m_pActivePage, pFocus) : nullptr;
    if (bShift && pInPage) {
        // Shift+Tab walks back through the page's controls and from the first one to the strip.
        if (CWnd* pPrev = TcSiblingTabStop(pInPage, FALSE))
            pPrev->SetFocus();
        else
            m_pStrip->SetFocus();
        return TRUE;
    }
    // Shift+Tab outside the page's controls is left to the caller, which can move to the control
    // before this one.
    if (bShift)
        return FALSE;
    if (!pInPage) {
        if (!m_pActivePage)
            return FALSE;
        // Tab from the strip enters the page at its first tab stop.
        TcPageTabStop(m_pActivePage, TRUE)->SetFocus();
        return TRUE;
    }
    if (CWnd* pNext = TcSiblingTabStop(pInPage, TRUE)) {
        pNext->SetFocus();
        return TRUE;
    }
    // After the page's last control the focus leaves this control for the next tab stop among its
    // siblings. If none follows, the search starts again at the first sibling and skips this
    // control.
    CWnd* pTarget = TcSiblingTabStop(this, TRUE);
    if (!pTarget)
        for (CWnd* k : TcChildWindows(GetParent()))
            if (k != this && TcIsTabStop(k)) {
                pTarget = k;
                break;
            }
    // With no other tab stop around, the key is not consumed.
    if (!pTarget)
        return FALSE;
    pTarget->SetFocus();
    return TRUE;
}

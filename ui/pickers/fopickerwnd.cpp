// The picker popup window.
#include "pickers/fopickerwnd.h"

#include "dc.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QCoreApplication>
#include <QImage>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(FOPPickerBaseWnd, CWnd)

namespace {

constexpr UINT kPkSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
constexpr UINT kPkGetDlgCode = 0x0087;      // WM_GETDLGCODE
constexpr UINT kPkDisplayChange = 0x007E;   // WM_DISPLAYCHANGE
constexpr UINT kPkFloatStatus = 0x036D;     // WM_FLOATSTATUS
constexpr WPARAM kPkSyncActive = 0x0004;    // FS_SYNCACTIVE
constexpr LRESULT kPkWantArrowsChars = 0x0081;
constexpr UINT kPkClipChildren = 0x02000000;  // WS_CLIPCHILDREN
// Stands for an item that is not shown. It keeps its place in m_items, so the indexes of later
// items do not shift, and being empty it can never be hit by a point.
const CRect kNoRect(-1, -1, -1, -1);

COLORREF SysColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }
COLORREF ThemedLightBack() { return FOGetGlobalResources().GetDerivedColor(4); }
COLORREF ThemedSelection() { return FOGetGlobalResources().GetDerivedColor(3); }
COLORREF ThemedLight() { return FOGetGlobalResources().GetDerivedColor(10); }

// The two 3D edges the window draws, and the etched separator lines.
void SunkenOuter(CDC* pDC, const CRect& rc) { pDC->Draw3dRect(&rc, SysColor(COLOR_BTNSHADOW), SysColor(COLOR_BTNHIGHLIGHT)); }
void RaisedInner(CDC* pDC, const CRect& rc) { pDC->Draw3dRect(&rc, SysColor(COLOR_BTNHIGHLIGHT), SysColor(COLOR_BTNSHADOW)); }

// Draws two nested one-pixel rectangles. The local copy of the rectangle is shrunk by one pixel
// between them.
void ThickEdge(CDC* pDC, CRect rc, BOOL bRaised)
{
    if (bRaised) {
        pDC->Draw3dRect(&rc, SysColor(COLOR_3DLIGHT), SysColor(COLOR_3DDKSHADOW));
        rc.DeflateRect(1, 1);
        RaisedInner(pDC, rc);
    } else {
        SunkenOuter(pDC, rc);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, SysColor(COLOR_3DDKSHADOW), SysColor(COLOR_3DLIGHT));
    }
}

// An etched line is a shadow row with a highlight row directly below it. The bottom pair ends at
// rc.bottom - 1, because the rectangle's bottom is exclusive.
void EtchedLines(CDC* pDC, const CRect& rc, UINT nFlags)
{
    const int w = rc.Width();
    if (w <= 0)
        return;
    if (nFlags & BF_TOP) {
        pDC->FillSolidRect(rc.left, rc.top, w, 1, SysColor(COLOR_BTNSHADOW));
        pDC->FillSolidRect(rc.left, rc.top + 1, w, 1, SysColor(COLOR_BTNHIGHLIGHT));
    }
    if (nFlags & BF_BOTTOM) {
        pDC->FillSolidRect(rc.left, rc.bottom - 2, w, 1, SysColor(COLOR_BTNSHADOW));
        pDC->FillSolidRect(rc.left, rc.bottom - 1, w, 1, SysColor(COLOR_BTNHIGHLIGHT));
    }
}

void FrameWith(CDC* pDC, const CRect& rc, COLORREF cr) { pDC->Draw3dRect(&rc, cr, cr); }

}  // namespace

FOPPickerBaseWnd::FOPPickerBaseWnd() = default;

FOPPickerBaseWnd::~FOPPickerBaseWnd()
{
    // Destroying the window here, while the members still exist, lets PostNcDestroy clean up. The
    // list must still be alive if the window is open, since PostNcDestroy writes to it.
    if (GetSafeHwnd())
        DestroyWindow();
}

// A child window is never themed, so it has no shadow strip either.
BOOL FOPPickerBaseWnd::IsThemed() const { return m_bPopup && FOGetGlobalResources().m_bThemedDrawing; }

CRect FOPPickerBaseWnd::GetItemRect(int nItem) const
{
    return nItem >= 0 && nItem < GetItemCount() ? m_items[static_cast<size_t>(nItem)] : kNoRect;
}

// Places all items from top to bottom and returns the window size without the shadow. m_items
// holds headers, cells, custom cells and footers in that order, and the rest of the class relies
// on it: with 2 headers, 40 cells, no custom cells and 1 footer, the items are 0 to 1, 2 to 41,
// and 42. Counts are copied from the list here, so a change in the list takes effect at the next
// layout.
CSize FOPPickerBaseWnd::Layout()
{
    // The cached disabled picture shows the old positions.
    m_pDisabledPicture.reset();
    FOPPickerList& l = *m_pList;
    m_nHeaders = std::max(0, l.m_nHeaderCount);
    m_nCells = std::max(0, l.m_nCellCount);
    m_nCustom = std::max(0, l.m_nCustomCount);
    m_nFooters = std::max(0, l.m_nFooterCount);
    // At least one column, because the grid code below divides by this number.
    m_nColumns = std::max(1, l.m_nColumns);
    m_nCellWidth = l.m_nCellWidth;
    m_nCellHeight = l.m_nCellHeight;
    // With 8 columns of 9 pixels and no gap the grid is 72 wide. If the list asks for at least
    // 100, the width becomes 100 and the grid is centred: x0 is 14 plus the left margin of 7, so
    // 21.
    const int nGrid = m_nColumns * m_nCellWidth + l.m_nHorzGap * (m_nColumns - 1);
    const int nWidth = std::max(nGrid, l.GetMinWidth());
    // Only the horizontal extent is known yet. The top and bottom are filled in further down, and
    // the flags tell which of the two lines is drawn.
    m_rcSeparator = CRect(2, 0, nWidth + 2 * m_nMarginLeft - 2, 0);
    m_nSeparatorFlags = 0;
    m_items.clear();
    m_items.reserve(static_cast<size_t>(m_nHeaders + m_nCells + m_nCustom + std::max(m_nFooters, 1)));
    int y = m_nMarginTop;

    const int nHeaderHeight = m_nHeaders ? l.GetHeaderItemHeight() : 0;
    for (int i = 0; i < m_nHeaders; ++i) {
        m_items.emplace_back(m_nMarginLeft, y, m_nMarginLeft + nWidth, y + nHeaderHeight);
        y += l.m_nVertGap + nHeaderHeight + 4;
    }
    y += l.m_nHeaderGap;

    const int x0 = (nWidth - nGrid) / 2 + m_nMarginLeft;
    // Advances the shared y as it goes: a new row starts at each multiple of the column count, and
    // the last row is added after the loop. Ten cells in 8 columns put cells 8 and 9 on a second
    // row and move y by two rows; zero cells leave y alone.
    auto grid = [&](int nCount, bool bCustom) {
        for (int i = 0; i < nCount; ++i) {
            const int nCol = i % m_nColumns;
            if (nCol == 0 && i > 0)
                y += m_nCellHeight + l.m_nVertGap;
            const int x = x0 + nCol * (m_nCellWidth + l.m_nHorzGap);
            const BOOL bValid = bCustom ? l.IsCustomCellValid(i) : l.IsCellValid(i);
            m_items.push_back(bValid ? CRect(x, y, x + m_nCellWidth, y + m_nCellHeight) : kNoRect);
        }
        if (nCount > 0)
            y += m_nCellHeight + l.m_nVertGap;
    };
    grid(m_nCells, false);

    // A list may reserve custom rows before it has any custom cells, so the separator and the
    // space appear in that case too.
    if (m_nCustom > 0 || l.m_nMinCustomRows > 0) {
        m_nSeparatorFlags |= BF_TOP;
        m_rcSeparator.top = y + l.m_nSeparatorGap;
        // With a gap of 4 this is 10 pixels: 4 above the line, 2 for the etched line itself and 4
        // below.
        y += 2 * l.m_nSeparatorGap + 2;
        const int yStart = y;
        grid(m_nCustom, true);
        // Two reserved rows of 9 pixels without a gap take at least 18 pixels, however few custom
        // cells exist.
        if (l.m_nMinCustomRows > 0)
            y = std::max(y, yStart + l.m_nMinCustomRows * (m_nCellHeight + l.m_nVertGap));
    }

    if (m_nFooters > 0) {
        m_nSeparatorFlags |= BF_BOTTOM;
        // The exclusive bottom of the two-pixel line. With a separator gap of 4 and a footer gap
        // of 2, the line fills y + 4 and y + 5 and the first footer starts at y + 8.
        m_rcSeparator.bottom = y + l.m_nSeparatorGap + 2;
        y += l.m_nFooterGap + l.m_nSeparatorGap + 2;
        const int nFooterHeight = l.GetFooterItemHeight();
        for (int i = 0; i < m_nFooters; ++i) {
            m_items.emplace_back(m_nMarginLeft, y, m_nMarginLeft + nWidth, y + nFooterHeight);
            y += l.m_nVertGap + nFooterHeight;
        }
    }
    // The tooltip entries hold copies of the item rectangles, so they have to follow every new
    // layout while a window exists.
    if (GetSafeHwnd())
        RebuildTooltips();
    return CSize(nWidth + 2 * m_nMarginLeft, y + m_nMarginTop);
}

// Lays out the list and returns the window rectangle with its top left corner at pt. A themed
// popup grows to the right and bottom to make room for the shadow.
CRect FOPPickerBaseWnd::Measure(CPoint pt)
{
    m_pList->m_nMeasuredCellWidth = m_pList->m_nCellWidth;
    m_pList->m_nMeasuredCellHeight = m_pList->m_nCellHeight;
    const CSize size = Layout();
    CRect rc(pt.x, pt.y, pt.x + size.cx, pt.y + size.cy);
    if (IsThemed()) {
        rc.right += kShadowSize;
        rc.bottom += kShadowSize;
    }
    return rc;
}

// Opens the popup beside the anchor: below it, or to its right with bDropRight. Fails without a
// list or when the window already exists. The list is not owned and must outlive the window.
BOOL FOPPickerBaseWnd::CreatePopup(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, UINT nID,
                                   FOPPickerList* pList, BOOL bDropRight, LPVOID lpParam)
{
    if (!pList || GetSafeHwnd())
        return FALSE;
    m_bPopup = TRUE;
    // Cancel and OnKillFocus close the popup only in the open state, so focus changes during
    // creation cannot close it halfway.
    m_nState = kStateBusy;
    m_pList = pList;
    // Runs before the selection, margins and counts are read, so whatever it changes in them is
    // used.
    pList->Prepare();
    m_nSelected = pList->m_nSelected;
    m_nHot = m_nPressed = -1;
    m_bTracking = FALSE;
    m_nMarginLeft = pList->m_nMarginLeft;
    m_nMarginTop = pList->m_nMarginTop;

    const CRect anchor(rcAnchor);
    const CPoint ptStart = bDropRight ? CPoint(anchor.right, anchor.top) : CPoint(anchor.left, anchor.bottom);
    CRect rc = Measure(ptStart);
    const int cx = rc.Width(), cy = rc.Height();
    int top = ptStart.y, left = ptStart.x;
    // A popup that would pass the screen edge flips to the other side of the anchor. With a screen
    // height of 1080, an anchor from 1000 to 1020 and a popup 200 high, 1020 + 200 is too low, so
    // the top becomes 800. With bDropRight the bottoms are aligned instead.
    if (top + cy >= GetSystemMetrics(SM_CYSCREEN))
        top = bDropRight ? anchor.bottom - cy : anchor.top - cy;
    // Below the anchor this aligns the right edges; with bDropRight the popup moves to the
    // anchor's left side.
    if (left + cx >= GetSystemMetrics(SM_CXSCREEN))
        left = bDropRight ? anchor.left - cx : anchor.right - cx;
    if (left != ptStart.x || top != ptStart.y)
        rc = Measure(CPoint(left, top));

    // Linked before creation so that selection changes made meanwhile reach the window. A failed
    // creation takes the link back, or the list would keep pointing at a window that is not there.
    pList->m_pOwner = this;
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_POPUP | kPkClipChildren, rc, pParent, 0, lpParam)) {
        pList->m_pOwner = nullptr;
        m_nState = kStateClosed;
        return FALSE;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    // Without a theme both rectangles are the client area. With one, the body loses the strip at
    // the right and bottom, and the shadow has the same size but is shifted by kShadowSize.
    m_rcBody = m_rcShadow = rcClient;
    if (IsThemed()) {
        m_rcBody.right -= kShadowSize;
        m_rcBody.bottom -= kShadowSize;
        m_rcShadow.left += kShadowSize;
        m_rcShadow.top += kShadowSize;
    }
    pList->CreateChildObject();
    m_nState = kStateOpen;
    m_nCtrlID = nID;
    CreateBrushes();
    pList->OnCreated();
    RebuildTooltips();
    // With the capture, clicks outside the popup arrive in OnLButtonDown too, which cancels on
    // them.
    SetCapture();
    // The button that opened the popup may still be down. Tracking then starts at once, so the
    // user can drag to an item and release. The value -2 marks a press that began outside the
    // items, and SetHot accepts a release on a footer item for it.
    if (IsWindowEnabled() && GetAsyncKeyState(VK_LBUTTON) < 0) {
        m_nPressed = -2;
        m_bTracking = TRUE;
    }
    if (QWidget* w = GetWidget()) {
        w->raise();
        w->activateWindow();
        w->setFocus(Qt::PopupFocusReason);
    }
    return TRUE;
}

// Creates the list as a control inside the parent. Only the left and top of rect are used; the
// size comes from the layout.
BOOL FOPPickerBaseWnd::CreateChild(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, FOPPickerList* pList)
{
    if (!pList || GetSafeHwnd())
        return FALSE;
    m_bPopup = FALSE;
    m_pList = pList;
    pList->Prepare();
    m_nSelected = pList->m_nSelected;
    m_nMarginLeft = pList->m_nMarginLeft;
    m_nMarginTop = pList->m_nMarginTop;
    const CRect rc = Measure(CPoint(rect.left, rect.top));
    pList->m_pOwner = this;
    if (!CreateEx(0, nullptr, nullptr, dwStyle | WS_CHILD, rc, pParent, nID)) {
        pList->m_pOwner = nullptr;
        return FALSE;
    }
    GetClientRect(&m_rcBody);
    m_rcShadow = m_rcBody;
    m_nCtrlID = nID;
    // The state stays closed although the window exists. Cancel, loss of focus and a nonzero pick
    // result act on the open state, so none of them destroys a child window.
    m_nState = kStateClosed;
    CreateBrushes();
    pList->OnCreated();
    RebuildTooltips();
    return TRUE;
}

// Shows the popup and runs a nested event loop until it closes. TRUE means only that it was shown;
// what was picked is reported through the list. This object must outlive the loop, which reads
// m_nState after each round of events.
BOOL FOPPickerBaseWnd::RunModal(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, UINT nID, FOPPickerList* pList,
                                BOOL bDropRight)
{
    if (!CreatePopup(dwStyle, rcAnchor, pParent, nID, pList, bDropRight))
        return FALSE;
    while (m_nState == kStateOpen && GetSafeHwnd())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    return TRUE;
}

// Makes the checkerboard brush for the selected item and the brush for item frames. Called again
// when the system colours change, hence the DeleteObject calls before each new brush.
void FOPPickerBaseWnd::CreateBrushes()
{
    const BOOL bThemed = IsThemed();
    const COLORREF crA = bThemed ? ThemedLightBack() : SysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF crB = bThemed ? ThemedSelection() : SysColor(COLOR_BTNFACE);
    CBitmap bits;
    bits.CreateBitmap(8, 8, 1, 32, nullptr);
    if (QImage* img = bits.GetImage()) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Neighbouring pixels alternate: (0,0) gets crA, (1,0) and (0,1) get crB, and
                // (1,1) gets crA again.
                const COLORREF cr = (x + y) % 2 ? crB : crA;
                img->setPixel(x, y, qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
            }
    }
    m_brPattern.DeleteObject();
    m_brPattern.CreatePatternBrush(&bits);
    m_brFrame.DeleteObject();
    m_brFrame.CreateSolidBrush(SysColor(COLOR_BTNSHADOW));
}

// Pairs the rectangle of each shown item with its text. The list counts from zero within each
// group, so the sizes of the groups before are subtracted: with 2 headers and 40 cells, item 42 is
// custom cell 0 if there are custom cells, otherwise footer 0.
void FOPPickerBaseWnd::RebuildTooltips()
{
    m_tools.clear();
    if (!m_pList)
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        const CRect& rc = m_items[static_cast<size_t>(i)];
        if (rc == kNoRect)
            continue;
        CString strTip;
        if (IsHeader(i))
            strTip = m_pList->GetHeaderText(i);
        else if (IsCell(i))
            strTip = m_pList->GetCellTip(i - m_nHeaders);
        else if (IsCustom(i))
            strTip = m_pList->GetCustomCellTip(i - m_nHeaders - m_nCells);
        else
            strTip = m_pList->GetFooterText(i - m_nHeaders - m_nCells - m_nCustom);
        // Items without a text get no entry, so OnMouseMove finds nothing to show there.
        if (!strTip.IsEmpty())
            m_tools.push_back({rc, strTip});
    }
}

// Searches from the last item back, so where rectangles overlap the later item wins. Gaps and
// margins give -1.
int FOPPickerBaseWnd::HitTest(CPoint point) const
{
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (m_items[static_cast<size_t>(i)].PtInRect(point))
            return i;
    return -1;
}

void FOPPickerBaseWnd::InvalidateItem(int nItem)
{
    // The range check lets callers pass -1 or -2 for "no item" without testing first.
    if (nItem >= 0 && nItem < GetItemCount() && GetSafeHwnd()) {
        const CRect rc = m_items[static_cast<size_t>(nItem)];
        InvalidateRect(&rc, FALSE);
    }
}

// Moves the displayed selection and repaints the old and new item. It does not write back to the
// list, which calls this from its own SetSelection after storing the index.
void FOPPickerBaseWnd::SetSelected(int nIndex)
{
    if (nIndex == m_nSelected)
        return;
    InvalidateItem(m_nSelected);
    InvalidateItem(nIndex);
    m_nSelected = nIndex;
}

// Keeps the top left corner and resizes when the number of cells changed; otherwise the same
// layout is simply repainted.
void FOPPickerBaseWnd::OnListChanged(BOOL bLayout)
{
    if (bLayout && m_pList && GetSafeHwnd()) {
        CRect rc;
        GetWindowRect(&rc);
        const CRect rcNew = Measure(rc.TopLeft());
        // Moved without repainting, because the whole window is invalidated below.
        MoveWindow(&rcNew, FALSE);
        GetClientRect(&m_rcBody);
        m_rcShadow = m_rcBody;
        if (IsThemed()) {
            m_rcBody.right -= kShadowSize;
            m_rcBody.bottom -= kShadowSize;
            m_rcShadow.left += kShadowSize;
            m_rcShadow.top += kShadowSize;
        }
    }
    m_pDisabledPicture.reset();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Moves the highlight and, depending on nMode, picks. Mode 0 is a pointer move and does nothing if
// the item is unchanged, 1 is a key move, and 2 picks the item. Returns FALSE when it has closed
// the window, and the caller must then leave the window alone.
BOOL FOPPickerBaseWnd::SetHot(int nIndex, int nMode)
{
    // While a footer item is held down no other item lights up. With footer 42 pressed, moving
    // over cell 10 counts as being over nothing.
    if (m_bTracking && IsFooter(m_nPressed) && nIndex != m_nPressed)
        nIndex = -1;
    if (nIndex == m_nHot && nMode == 0)
        return TRUE;
    InvalidateItem(m_nHot);
    m_nHot = nIndex;
    if (nIndex == -1)
        return TRUE;
    InvalidateItem(nIndex);
    int nClose = 0;
    if (IsFooter(nIndex)) {
        // A footer item is picked only if the press began on it or, for -2, before the popup
        // opened.
        if (nMode == 2 && (nIndex == m_nPressed || m_nPressed == -2))
            nClose = m_pList->OnFooterPick(nIndex - m_nHeaders - m_nCells - m_nCustom, m_bPopup);
    } else if (nMode == 2 || (m_bTracking && m_pList->m_bPickWhileTracking)) {
        // Header items and cells are picked by mode 2, or already while dragging across them if
        // the list sets m_bPickWhileTracking.
        if (IsHeader(nIndex))
            nClose = m_pList->OnHeaderPick(nIndex, m_bPopup);
        else if (IsCell(nIndex))
            nClose = m_pList->OnCellPick(nIndex - m_nHeaders, m_bPopup);
        else
            nClose = m_pList->OnCustomPick(nIndex - m_nHeaders - m_nCells, m_bPopup);
    }
    // The list's nonzero answer closes an open popup. The state is read after the callback, so a
    // popup that the callback has closed itself is not closed a second time.
    if (nClose && m_nState == kStateOpen) {
        CloseWindow();
        return FALSE;
    }
    return TRUE;
}

void FOPPickerBaseWnd::BeginTracking(CPoint point)
{
    // The old pressed item has to go first, or SetHot would reject a press on another item while a
    // footer item was still recorded as pressed.
    m_nPressed = m_nHot = -1;
    m_bTracking = TRUE;
    // Tracking is already on, so a list with m_bPickWhileTracking picks here and may close the
    // popup. The capture must not be taken after that.
    if (!SetHot(HitTest(point), 0))
        return;
    m_nPressed = m_nHot;
    SetCapture();
}

// Ends a press and picks nItem, or nothing for -1. Cells need no matching press: pressing cell 3
// and releasing on cell 5 picks cell 5.
void FOPPickerBaseWnd::EndTracking(int nItem)
{
    // A pressed footer item counts only where it was pressed.
    if (m_bTracking && IsFooter(m_nPressed) && nItem != m_nPressed)
        nItem = -1;
    m_bTracking = FALSE;
    // If the pointer has left the pressed footer item the hot item is -1. Making the pressed item
    // hot again lets SetHot repaint it without its pressed look.
    if (IsFooter(m_nPressed))
        m_nHot = m_nPressed;
    SetHot(nItem, 2);
}

// Drops the highlight and any press without a pick, then closes an open popup unless the list's
// OnClose objects.
void FOPPickerBaseWnd::Cancel()
{
    InvalidateItem(m_nHot);
    EndTracking(-1);
    m_nHot = -1;
    if (m_nState != kStateOpen)
        return;
    if (m_pList && m_pList->OnClose(TRUE))
        return;
    CloseWindow();
}

void FOPPickerBaseWnd::CloseWindow()
{
    if (GetCapture() == this)
        ReleaseCapture();
    // Set before DestroyWindow, because losing the focus during destruction would otherwise lead
    // back into Cancel through OnKillFocus.
    m_nState = kStateBusy;
    QToolTip::hideText();
    DestroyWindow();
}

void FOPPickerBaseWnd::OnDestroy()
{
    // Covers destruction that does not come through CloseWindow, such as the parent going away.
    if (GetCapture() == this)
        ReleaseCapture();
    CWnd::OnDestroy();
}

// Returns the object to its closed state so that it can create a window again. The closed state
// also ends the loop in RunModal. The list is detached and its fonts are freed, but m_pList itself
// is kept.
void FOPPickerBaseWnd::PostNcDestroy()
{
    m_items.clear();
    m_tools.clear();
    m_pDisabledPicture.reset();
    m_nState = kStateClosed;
    m_nHot = m_nPressed = -1;
    m_bTracking = FALSE;
    if (m_pList) {
        m_pList->m_pOwner = nullptr;
        m_pList->DeleteFonts();
    }
}

void FOPPickerBaseWnd::OnLButtonDown(UINT, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(point)) {
        Cancel();
        return;
    }
    if (!IsWindowEnabled())
        return;
    BeginTracking(point);
    // The press may have picked an item and closed the popup, so the window is checked before it
    // takes the focus.
    if (GetSafeHwnd() && m_nState != kStateBusy)
        SetFocus();
}

// The second click of a fast pair arrives as a double click and has to count as a normal press.
void FOPPickerBaseWnd::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void FOPPickerBaseWnd::OnMouseMove(UINT, CPoint point)
{
    if (!IsWindowEnabled())
        return;
    const int nItem = HitTest(point);
    // SetHot comes first: if it closes the popup, no tooltip may be shown for it.
    if (!SetHot(nItem, 0) || !m_pList || !m_pList->m_bTooltips)
        return;
    QWidget* w = GetWidget();
    const auto it = std::find_if(m_tools.begin(), m_tools.end(), [&](const Tool& t) { return t.rect.PtInRect(point); });
    if (w && it != m_tools.end())
        QToolTip::showText(w->mapToGlobal(QPoint(point.x, point.y)), QString::fromUtf16(it->strText.GetString()), w);
}

void FOPPickerBaseWnd::OnLButtonUp(UINT, CPoint point)
{
    // While Space or Return is held the keyboard owns the press, and releasing the mouse button
    // must not end it.
    if (GetKeyState(VK_SPACE) < 0 || GetKeyState(VK_RETURN) < 0 || !IsWindowEnabled())
        return;
    EndTracking(HitTest(point));
}

void FOPPickerBaseWnd::OnKeyDown(UINT nChar, UINT, UINT)
{
    switch (nChar) {
    case VK_RETURN:
    case VK_SPACE:
        // Key repeat sends further key downs, but only the first starts the press. The pick itself
        // waits for OnKeyUp.
        if (!m_bTracking) {
            InvalidateItem(m_nHot);
            m_bTracking = TRUE;
            m_nPressed = m_nHot;
        }
        return;
    case VK_ESCAPE: Cancel(); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        // The highlighted item must not move while it is held down by key or button.
        if (GetKeyState(VK_SPACE) < 0 || GetKeyState(VK_RETURN) < 0 || m_bTracking)
            return;
        // An instant select popup ignores the arrows; in a child window they move and pick at
        // once.
        if (m_bPopup && m_pList->m_bInstantSelect)
            return;
        MoveByKey(nChar);
        return;
    default: break;
    }
}

void FOPPickerBaseWnd::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_ESCAPE)
        Cancel();
    else if ((nChar == VK_RETURN || nChar == VK_SPACE) && m_bTracking)
        EndTracking(m_nHot);
}

// Moves the highlight by one arrow key, wrapping at the ends and stepping over items that are not
// shown. With 2 headers, 40 cells, 1 footer and 8 columns there are 8 rows. Down from item 41, the
// last cell in column 7, reaches footer 42, whose row has only column 0; Down again wraps to
// header 0.
void FOPPickerBaseWnd::MoveByKey(UINT nChar)
{
    // Rows of items: each header and footer item alone, cells and custom cells by columns.
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < m_nHeaders; ++i)
        rows.push_back({i});
    for (int nBase : {m_nHeaders, m_nHeaders + m_nCells}) {
        const int nCount = nBase == m_nHeaders ? m_nCells : m_nCustom;
        for (int i = 0; i < nCount; ++i) {
            if (i % m_nColumns == 0)
                rows.emplace_back();
            rows.back().push_back(nBase + i);
        }
    }
    for (int i = 0; i < m_nFooters; ++i)
        rows.push_back({m_nHeaders + m_nCells + m_nCustom + i});
    if (rows.empty())
        return;
    auto valid = [&](int nItem) { return m_items[static_cast<size_t>(nItem)] != kNoRect; };
    // Starts at the highlighted item, otherwise at the selected one. If neither is found in the
    // rows, the first shown item is taken.
    const int nStart = m_nHot >= 0 ? m_nHot : m_nSelected;
    int nRow = -1, nCol = 0;
    for (size_t r = 0; r < rows.size() && nRow < 0; ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == nStart) {
                nRow = static_cast<int>(r);
                nCol = static_cast<int>(c);
            }
    int nItem = -1;
    if (nRow < 0) {
        for (int i = 0; i < GetItemCount() && nItem < 0; ++i)
            if (valid(i))
                nItem = i;
    } else {
        const int nRows = static_cast<int>(rows.size());
        const bool bHorz = nChar == VK_LEFT || nChar == VK_RIGHT;
        // The limit ends the search when no shown item turns up. Vertically, nRows - 1 steps visit
        // each other row once.
        const int nMaxSteps = bHorz ? m_nColumns : nRows - 1;
        // Remembered so that passing a short row does not lose the column: from column 5, a row of
        // 2 gives column 1, but the next full row gives column 5 again.
        const int nWantCol = nCol;
        int nSteps = 0;
        do {
            const int nLen = static_cast<int>(rows[static_cast<size_t>(nRow)].size());
            if (nChar == VK_RIGHT) {
                if (++nCol >= nLen) {
                    nRow = (nRow + 1) % nRows;
                    nCol = 0;
                }
            } else if (nChar == VK_LEFT) {
                if (--nCol < 0) {
                    // Adding nRows keeps the remainder from going negative: from row 0 of 8, (0 +
                    // 8 - 1) % 8 is 7.
                    nRow = (nRow + nRows - 1) % nRows;
                    nCol = static_cast<int>(rows[static_cast<size_t>(nRow)].size()) - 1;
                }
            } else {
                nRow = nChar == VK_DOWN ? (nRow + 1) % nRows : (nRow + nRows - 1) % nRows;
                nCol = std::min(nWantCol, static_cast<int>(rows[static_cast<size_t>(nRow)].size()) - 1);
            }
            nItem = rows[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)];
            ++nSteps;
        } while (!valid(nItem) && nSteps < nMaxSteps);
        if (!valid(nItem))
            return;
    }
    // An instant select list picks the cell or header item it lands on. Others only highlight it,
    // and Return or Space picks.
    if (nItem >= 0)
        SetHot(nItem, m_pList->m_bInstantSelect ? 2 : 1);
}

void FOPPickerBaseWnd::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // CloseWindow has already left the open state when it destroys the window, so the focus loss
    // it causes does not cancel again.
    if (m_nState == kStateOpen && pNewWnd != this)
        Cancel();
}

BOOL FOPPickerBaseWnd::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

BOOL FOPPickerBaseWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case kPkGetDlgCode:
        // Asks for arrow keys and characters, which a dialog would otherwise use for its own
        // navigation.
        if (pResult)
            *pResult = kPkWantArrowsChars;
        return TRUE;
    case kPkSysColorChange:
        // The pattern brush and the disabled picture have the old colours painted into them, so a
        // repaint alone would not update them.
        CreateBrushes();
        m_pDisabledPicture.reset();
        Invalidate();
        if (m_pList)
            m_pList->OnCreated();
        return TRUE;
    case kPkDisplayChange:
    case WM_ENABLE:
        m_pDisabledPicture.reset();
        Invalidate();
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    case kPkFloatStatus:
        // A nonzero answer keeps the parent frame's caption looking active while the popup has the
        // focus. A child window is in the closed state and answers 0.
        if (pResult)
            *pResult = (wParam & kPkSyncActive) && m_nState != kStateClosed;
        return TRUE;
    // Handled here without any action, so losing the capture does not cancel the popup.
    case WM_CAPTURECHANGED:
        if (pResult)
            *pResult = 0;
        return TRUE;
    default: return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
}

// Nothing is erased, because Draw covers the whole client area; erasing first would flicker.
BOOL FOPPickerBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void FOPPickerBaseWnd::OnPaint()
{
    // Created before the list is tested, because its constructor validates the update region.
    // Returning without it would bring endless paint messages.
    CPaintDC dc(this);
    if (!m_pList)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CDC mem;
    CBitmap bmp;
    if (mem.CreateCompatibleDC(&dc) && bmp.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height())) {
        CBitmap* pOld = mem.SelectObject(&bmp);
        m_pList->SelectPalette(&mem, FALSE);
        Draw(&mem);
        CRect rcClip;
        // Only the part that needs painting is copied. An empty clip box or a disabled window
        // copies the whole client area.
        if (dc.GetClipBox(&rcClip) == NULLREGION || rcClip.IsRectEmpty() || !IsWindowEnabled())
            rcClip = rcClient;
        dc.BitBlt(rcClip.left, rcClip.top, rcClip.Width(), rcClip.Height(), &mem, rcClip.left, rcClip.top, SRCCOPY);
        // bmp is declared after mem and so is destroyed first; it must not still be selected then.
        mem.SelectObject(pOld);
    } else {
        // Without an off-screen bitmap the picture is drawn straight to the window.
        Draw(&dc);
    }
}

void FOPPickerBaseWnd::Draw(CDC* pDC)
{
    if (!m_pList)
        return;
    if (GetSafeHwnd() && !IsWindowEnabled()) {
        CRect rcClient;
        GetClientRect(&rcClient);
        // The disabled look is drawn once and then copied on later paints. Layout, list, colour,
        // display and enable changes drop it so that it is made again.
        if (!m_pDisabledPicture) {
            m_pDisabledPicture = std::make_unique<CBitmap>();
            CDC mem;
            mem.CreateCompatibleDC(pDC);
            m_pDisabledPicture->CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height());
            CBitmap* pOld = mem.SelectObject(m_pDisabledPicture.get());
            DrawPicture(&mem, TRUE);
            mem.SelectObject(pOld);
        }
        CDC mem;
        mem.CreateCompatibleDC(pDC);
        CBitmap* pOld = mem.SelectObject(m_pDisabledPicture.get());
        pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(pOld);
        return;
    }
    DrawPicture(pDC, FALSE);
}

void FOPPickerBaseWnd::DrawHotLook(CDC* pDC, const CRect& rc)
{
    if (IsThemed()) {
        pDC->FillSolidRect(&rc, ThemedSelection());
        FrameWith(pDC, rc, SysColor(COLOR_HIGHLIGHT));
    } else {
        pDC->FillSolidRect(&rc, SysColor(COLOR_BTNFACE));
        RaisedInner(pDC, rc);
    }
}

void FOPPickerBaseWnd::DrawPressedLook(CDC* pDC, const CRect& rc)
{
    if (IsThemed()) {
        pDC->FillSolidRect(&rc, ThemedLight());
        FrameWith(pDC, rc, SysColor(COLOR_HIGHLIGHT));
    } else {
        pDC->FillSolidRect(&rc, SysColor(COLOR_BTNFACE));
        SunkenOuter(pDC, rc);
    }
}

// Paints in layers: shadow, body and edge, separators, item backgrounds, contents, frames and
// finally the footer. Later layers cover earlier ones, so the order matters. bEmbossed gives the
// disabled look.
void FOPPickerBaseWnd::DrawPicture(CDC* pDC, BOOL bEmbossed)
{
    CRect rcClient;
    if (GetSafeHwnd())
        GetClientRect(&rcClient);
    else
        rcClient = m_rcBody;
    const BOOL bThemed = IsThemed();
    CRect rcBody = rcClient;
    if (bThemed) {
        rcBody.right -= kShadowSize;
        rcBody.bottom -= kShadowSize;
        // The shadow falls on button face: darker towards the shadow's edge.
        const COLORREF crUnder = SysColor(COLOR_BTNFACE);
        pDC->FillSolidRect(rcBody.right, 0, rcClient.right - rcBody.right, rcClient.bottom, crUnder);
        pDC->FillSolidRect(0, rcBody.bottom, rcBody.right, rcClient.bottom - rcBody.bottom, crUnder);
        const CRect rcShadow(kShadowSize, kShadowSize, rcClient.right, rcClient.bottom);
        const BOOL bDither = FOGetGlobalResources().m_bLaterThanXP;
        static const int kDarken[5] = {15, 30, 45, 60, 75};
        for (int y = rcShadow.top; y < rcShadow.bottom; ++y)
            for (int x = rcShadow.left; x < rcShadow.right; ++x) {
                // The body is filled afterwards, so only the strip outside it is shaded.
                if (x < rcBody.right && y < rcBody.bottom)
                    continue;
                if (bDither) {
                    // Blackens every second pixel in a checkerboard and leaves button face between
                    // them.
                    if ((x + y) % 2 == 0)
                        pDC->SetPixelV(x, y, RGB(0, 0, 0));
                    continue;
                }
                // Distance to the nearest edge of the shadow rectangle. An outermost pixel has 0
                // and loses 15 per channel, one with 4 loses 75, and pixels further in stay as
                // they are. A channel of 240 at distance 2 becomes 195.
                const int d = std::min({x - rcShadow.left, y - rcShadow.top, rcShadow.right - 1 - x, rcShadow.bottom - 1 - y});
                if (d > 4)
                    continue;
                const int k = kDarken[d];
                pDC->SetPixelV(x, y, RGB(std::max(0, GetRValue(crUnder) - k), std::max(0, GetGValue(crUnder) - k),
                                         std::max(0, GetBValue(crUnder) - k)));
            }
    }
    pDC->FillSolidRect(&rcBody, bThemed ? ThemedLightBack() : SysColor(COLOR_BTNFACE));
    const DWORD dwStyle = GetSafeHwnd() ? GetStyle() : 0;
    if (bThemed)
        FrameWith(pDC, rcBody, SysColor(COLOR_3DDKSHADOW));
    else if (dwStyle & kStyleRaised)
        ThickEdge(pDC, rcBody, TRUE);
    else if (dwStyle & kStyleSunken)
        ThickEdge(pDC, rcBody, FALSE);
    EtchedLines(pDC, m_rcSeparator, m_nSeparatorFlags);

    // A disabled picture shows no selection, highlight or press; -1 matches no item.
    const int nSelected = bEmbossed ? -1 : m_nSelected;
    const int nHot = bEmbossed ? -1 : m_nHot;
    const int nPressed = bEmbossed ? -1 : m_nPressed;
    const BOOL bTracking = bEmbossed ? FALSE : m_bTracking;
    const int nFirstFooter = m_nHeaders + m_nCells + m_nCustom;
    auto framed = [&](int i) { return IsHeader(i) ? m_pList->m_bFrameHeaderItems : m_pList->m_bFrameCells; };

    for (int i = 0; i < nFirstFooter && i < GetItemCount(); ++i) {
        const CRect rc = m_items[static_cast<size_t>(i)];
        if (rc == kNoRect)
            continue;
        const BOOL bSel = i == nSelected, bHot = i == nHot;
        if (m_pList->m_bInstantSelect) {
            if (bSel || (bHot && bTracking)) {
                CRect r = rc;
                // Black, white and black frames inside each other stand out on both light and dark
                // cells.
                FrameWith(pDC, r, RGB(0, 0, 0));
                r.DeflateRect(1, 1);
                FrameWith(pDC, r, RGB(255, 255, 255));
                r.DeflateRect(1, 1);
                FrameWith(pDC, r, RGB(0, 0, 0));
            } else {
                CRect r = rc;
                r.DeflateRect(1, 1);
                SunkenOuter(pDC, r);
            }
        } else if (bSel && bHot) {
            DrawPressedLook(pDC, rc);
        } else if (bSel) {
            // The checkerboard marks a selected item at rest; under the pointer it takes the solid
            // pressed look instead.
            pDC->FillRect(&rc, &m_brPattern);
            SunkenOuter(pDC, rc);
        } else if (bHot) {
            if (bTracking)
                DrawPressedLook(pDC, rc);
            else
                DrawHotLook(pDC, rc);
        }
    }
    // A highlight frame one pixel down and right of the real one. The real frame is drawn over it
    // later, which gives the embossed look that disabled text also has.
    if (bEmbossed) {
        for (int i = 0; i < nFirstFooter && i < GetItemCount(); ++i) {
            CRect rc = m_items[static_cast<size_t>(i)];
            if (rc == kNoRect || !framed(i))
                continue;
            rc.DeflateRect(3, 3);
            rc.OffsetRect(1, 1);
            FrameWith(pDC, rc, SysColor(COLOR_BTNHIGHLIGHT));
        }
    }
    const BOOL bEnabled = !bEmbossed;
    for (int i = 0; i < nFirstFooter && i < GetItemCount(); ++i) {
        CRect rc = m_items[static_cast<size_t>(i)];
        if (rc == kNoRect)
            continue;
        // Contents start where the frame will be drawn, 3 pixels in, or 2 pixels in if there is no
        // frame.
        const int nInset = framed(i) ? 3 : 2;
        rc.DeflateRect(nInset, nInset);
        if (IsHeader(i))
            m_pList->DrawHeaderItem(pDC, rc, i, bEnabled);
        else if (IsCell(i))
            m_pList->DrawCell(pDC, rc, i - m_nHeaders, bEnabled);
        else
            m_pList->DrawCustomCell(pDC, rc, i - m_nHeaders - m_nCells, bEnabled);
    }
    for (int i = 0; i < nFirstFooter && i < GetItemCount(); ++i) {
        CRect rc = m_items[static_cast<size_t>(i)];
        if (rc == kNoRect || !framed(i))
            continue;
        // Drawn after the contents, so a cell that fills its whole rectangle does not hide its
        // frame.
        rc.DeflateRect(3, 3);
        pDC->FrameRect(&rc, &m_brFrame);
    }
    // Footer items need no test for kNoRect, because Layout gives each one a real rectangle.
    for (int i = nFirstFooter; i < GetItemCount(); ++i) {
        const CRect rc = m_items[static_cast<size_t>(i)];
        int nShift = 0;
        if (i == nHot) {
            // Sunken with the text moved by one pixel, but only if the press began on this item
            // or, for -2, before the popup opened.
            if (bTracking && (nPressed == i || nPressed == -2)) {
                DrawPressedLook(pDC, rc);
                nShift = 1;
            } else {
                DrawHotLook(pDC, rc);
            }
        } else if (i == nPressed && bTracking) {
            // The pointer has left the pressed item. The raised look shows that returning to it
            // and releasing there still picks it.
            DrawHotLook(pDC, rc);
        }
        CRect rcText(rc.left + 3, rc.top + 3, rc.right - 2, rc.bottom - 2);
        rcText.OffsetRect(nShift, nShift);
        m_pList->DrawFooterItem(pDC, rcText, i - nFirstFooter, bEnabled);
    }
}

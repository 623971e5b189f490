// The combo editor with its drop-down list, and the list-box in-place control.
#include "inplace/focomboinplaceedit.h"

#include "dc.h"
#include "kit/fokitutil.h"
#include "shape/fodrawshape.h"
#include "shape/foinplacebutton.h"
#include "support/foglobals.h"
#include "windc.h"
#include "wnd_p.h"
#include "coll.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QWidget>

#include <cstdlib>

// Runs the drop-down list of a combo in-place editor, and a list box that serves as an in-place
// control itself. The combo editor creates a pop-up holding the list. Event filters turn the
// list's keys and clicks into FO_WM_COMBO messages to the editor's window, and OnEditWindowMessage
// maps those to taking an item, closing, or following the selection. m_pDropWnd is the shared
// state: non-null means open, and it is cleared before the windows are destroyed so that late
// messages find nothing to do. The list-box control instead passes its selection straight to the
// shape and offers keys to the canvas.
IMPLEMENT_DYNAMIC(CFOComboDropWnd, CWnd)
IMPLEMENT_DYNAMIC(CFOComboListBox, CListBox)

namespace {

constexpr DWORD kComboLbsNotify = 0x0001;
constexpr DWORD kComboExToolWindow = 0x0080;  // WS_EX_TOOLWINDOW
constexpr UINT kComboWmSysCommand = 0x0112;
constexpr UINT kComboLbnSelChange = 1;
constexpr UINT kComboWmCtlColorListBox = 0x0134;

// Null for a null window, for one with no widget yet and for a widget that is not a list, so
// callers test the result instead of the window.
QListWidget* ComboQList(const CWnd* pWnd) { return pWnd ? qobject_cast<QListWidget*>(pWnd->GetWidget()) : nullptr; }

// LB_FINDSTRINGEXACT: the item equal to the text ignoring case; -1 for none.
int ComboFindExact(CListBox* pList, const CString& strText)
{
    for (int i = 0, n = pList->GetCount(); i < n; ++i) {
        CString s;
        pList->GetText(i, s);
        if (s.CompareNoCase(strText) == 0)
            return i;
    }
    return -1;
}

// LB_SELECTSTRING: selects the first item that starts with the text (ignoring case).
int ComboSelectPrefix(CListBox* pList, const CString& strText)
{
    for (int i = 0, n = pList->GetCount(); i < n; ++i) {
        CString s;
        pList->GetText(i, s);
        // An item shorter than the text cannot match, since Left then returns the whole item. An
        // empty text matches the first item of any list, because Left(0) is empty too.
        if (s.Left(strText.GetLength()).CompareNoCase(strText) == 0) {
            pList->SetCurSel(i);
            return i;
        }
    }
    // The selection stays as it was when nothing matches.
    return -1;
}

// The item equal to the text (ignoring case), else the first that starts with it, becomes the
// selection: a text never lands on a longer item while its own is in the list.
int ComboSelectLine(CListBox* pList, const CString& strText)
{
    // With the items "Arial Black" and "Arial", the text "arial" selects index 1; a prefix search
    // alone would stop at index 0.
    const int n = ComboFindExact(pList, strText);
    if (n < 0)
        return ComboSelectPrefix(pList, strText);
    pList->SetCurSel(n);
    return n;
}

// Cuts the text at CR LF, CR or LF. "A\r\nB\n" gives A and B, while "A\n\nB" gives A, an empty
// line and B: blank lines inside the text are kept, but a line break at the end adds no item. An
// empty text gives no lines at all.
void ComboSplitLines(const CString& strText, CStringArray& arLines)
{
    arLines.RemoveAll();
    CString strLine;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const TCHAR c = strText[i];
        if (c == u'\r' || c == u'\n') {
            arLines.Add(strLine);
            strLine.Empty();
            // The LF of a CR LF pair is skipped here, or the pair would count as two breaks and
            // add a blank item.
            if (c == u'\r' && i + 1 < strText.GetLength() && strText[i + 1] == u'\n')
                ++i;
        } else {
            strLine += c;
        }
    }
    if (!strLine.IsEmpty())
        arLines.Add(strLine);
}

// Text that does not start with a number gives 0, so FillList picks item 0 in the 0-based mode and
// -1, no selection, in the 1-based mode.
int ComboWtoi(const CString& str)
{
    const std::string s = str.ToUtf8();
    return std::atoi(s.c_str());
}

}  // namespace

// ---- Drop window

CFOComboDropWnd::~CFOComboDropWnd()
{
    // The pop-up owns its list from SetList on. The list goes here, while the pop-up object still
    // exists, so deleting the pop-up is enough to free both.
    if (m_pList) {
        m_pList->DestroyWindow();
        delete m_pList;
        m_pList = nullptr;
    }
}

BOOL CFOComboDropWnd::CreateDrop(const CRect& rect)
{
    return CreateEx(kComboExToolWindow, nullptr, nullptr, WS_POPUP | WS_VISIBLE,
                    CRect(rect.left - 1, rect.top, rect.right, rect.bottom), nullptr, 0);
}

// Can be called again: the old brush is deleted before the new one is made. OnPaint fills with the
// same back color that the brush gives the list.
void CFOComboDropWnd::SetColors(COLORREF crText, COLORREF crBack)
{
    m_crText = crText;
    m_crBack = crBack;
    m_bUseColors = 1;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(crBack);
}

BOOL CFOComboDropWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The list's notifications go on to the pop-up's owner, which ShowDropDown sets to the canvas
    // window. This is not the list's own owner: that is the editor's window, and it gets the
    // FO_WM_COMBO messages.
    if (m_pList && reinterpret_cast<HWND>(lParam) == m_pList->GetSafeHwnd() && m_pOwnerWnd && m_pOwnerWnd->IsWindow())
        return static_cast<BOOL>(m_pOwnerWnd->SendMessage(WM_COMMAND, wParam, lParam));
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFOComboDropWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == kComboWmCtlColorListBox) {
        // The answer is the address of the member brush, so it holds for as long as the pop-up
        // does. Before SetColors has been called it is 0.
        if (pResult)
            *pResult = m_bUseColors ? reinterpret_cast<LRESULT>(&m_brush) : 0;
        return TRUE;
    }
    // System commands end here, so the pop-up is not moved, sized or closed by them; closing goes
    // through the editor.
    if (message == kComboWmSysCommand)
        return TRUE;
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOComboDropWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_crBack);
}

// ---- Drop list

class CFOComboListBox::InputFilter : public QObject {
public:
    // Sees the list's events before the list does. Returning true keeps an event from the list,
    // false lets the list handle it as well.
    explicit InputFilter(CFOComboListBox* pOwner) : m_pOwner(pOwner) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(ke->modifiers()));
            return m_pOwner->OnListKeyDown(nChar, (ke->modifiers() & Qt::AltModifier) != 0);
        }
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            // A held key repeats its release too; only the real release counts, so a long arrow
            // press reports its final selection once.
            if (ke->isAutoRepeat())
                return false;
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(ke->modifiers()));
            return m_pOwner->OnListKeyUp(nChar, (ke->modifiers() & Qt::AltModifier) != 0);
        }
        case QEvent::MouseButtonPress:
            m_pOwner->OnListMouseDown();
            return false;
        case QEvent::MouseButtonRelease: {
            // The list's own handling first, then the take.
            CFOComboListBox* pOwner = m_pOwner;
            // Queued because the take destroys the list and this filter with it, which must not
            // happen while the list is still handling the release. The handle is copied along and
            // checked first, since the list may already be closed when the call runs.
            QMetaObject::invokeMethod(qApp, [pOwner, h = pOwner->GetSafeHwnd()] {
                if (CWnd::IsWindowHandle(h))
                    pOwner->OnListMouseUp();
            }, Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
        }
    }

private:
    CFOComboListBox* m_pOwner;
};

CFOComboListBox::CFOComboListBox(CWnd* pOwner) : m_pOwnerWnd(pOwner) {}

CFOComboListBox::~CFOComboListBox()
{
    // The filter comes off both widgets before m_pFilter is freed, so no event reaches it while
    // its list is being taken apart.
    if (QListWidget* l = ComboQList(this)) {
        l->removeEventFilter(m_pFilter.get());
        l->viewport()->removeEventFilter(m_pFilter.get());
    }
}

BOOL CFOComboListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CWnd::Create(u"COMBOLBOX", u"", dwStyle | WS_VISIBLE | WS_BORDER, rect, pParentWnd, nID))
        return FALSE;
    // Keys arrive at the list widget and mouse events at its viewport, so the filter has to sit on
    // both.
    if (QListWidget* l = ComboQList(this)) {
        m_pFilter = std::make_unique<InputFilter>(this);
        l->installEventFilter(m_pFilter.get());
        l->viewport()->installEventFilter(m_pFilter.get());
        l->setUniformItemSizes(true);
    }
    return TRUE;
}

bool CFOComboListBox::OnListKeyDown(UINT nChar, bool)
{
    // The filter runs before the list moves its selection, so this keeps the item that was current
    // before the first key. OnListKeyUp compares with it: from item 2, Down leads to 3 on release,
    // which differs and is reported.
    if (!m_bKeyboardUsed)
        m_nLastSel = GetCurSel();
    m_bKeyboardUsed = 1;
    ++m_nKeys;
    // Tab, Enter and Escape are the list's own; the arrows move the selection.
    return nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE;
}

// Acts on the release of a key, after the list has moved its selection. Taking and closing are
// sent, not posted, and delete this list before SendMessage returns, so no member may be touched
// after them; the owner is held in a local for that reason.
bool CFOComboListBox::OnListKeyUp(UINT nChar, bool bAlt)
{
    // A release counts only after a press in this list. The Alt+Down that opens the list is
    // pressed in the editor and released here; without this test that release would close the list
    // at once.
    if (!m_bKeyboardUsed || !m_pOwnerWnd)
        return false;
    CWnd* pOwner = m_pOwnerWnd;
    if (bAlt && nChar == VK_DOWN) {
        pOwner->SendMessage(FO_WM_COMBO_CLOSE, 0, 0);
        return true;
    }
    switch (nChar) {
    case VK_TAB:
        // Posted before the take is sent, so the Tab is handled after the item is taken and the
        // list is gone. The editor then offers it to the canvas in OnEditWindowMessage.
        pOwner->PostMessage(WM_KEYDOWN, VK_TAB, 0);
        pOwner->PostMessage(WM_KEYUP, VK_TAB, 0);
        pOwner->SendMessage(FO_WM_COMBO_TAKE, 0, 0);
        return true;
    case VK_RETURN:
        pOwner->SendMessage(FO_WM_COMBO_TAKE, 0, 0);
        return true;
    case VK_ESCAPE:
        pOwner->SendMessage(FO_WM_COMBO_CLOSE, 0, 0);
        return true;
    default: {
        const int nSel = GetCurSel();
        m_bLastAlnum = (nChar >= '0' && nChar <= 'Z') ? 1 : 0;
        // Keys that leave the selection alone send nothing, so the shape's value is not set again
        // for them.
        if (nSel != m_nLastSel) {
            m_nLastSel = nSel;
            pOwner->SendMessage(FO_WM_COMBO_MOVED, 0, 0);
        }
        return false;
    }
    }
}

void CFOComboListBox::OnListMouseDown()
{
    m_bMouseDown = 1;
    m_nLastSel = GetCurSel();
}

void CFOComboListBox::OnListMouseUp()
{
    // Needs a press inside the list first, so the release of the click that opened the list takes
    // no item.
    if (m_bMouseDown && GetCurSel() >= 0 && m_pOwnerWnd)
        m_pOwnerWnd->SendMessage(FO_WM_COMBO_TAKE, 0, 0);
}

void CFOComboListBox::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    // Posted, because the focus is still on its way and the handler may destroy this list. By the
    // time it runs, GetFocus tells where the focus ended up.
    if (m_pOwnerWnd && m_pOwnerWnd->IsWindow())
        m_pOwnerWnd->PostMessage(FO_WM_COMBO_LOSTFOCUS, 0, 0);
}

// ---- Combo editor

CFOComboInplaceEdit::CFOComboInplaceEdit(CFODrawShape* pShape, UINT nListId, int nValueMode)
    : CFOInplaceEdit(pShape), m_nValueMode(nValueMode), m_pDropButton(new CFOInplaceDropButton(this)),
      m_nListId(nListId)
{
    // The resource text gives the starting items, with three fixed ones when it cannot be loaded.
    // SetItems or the canvas can replace them later.
    if (!m_strItems.LoadString(29404))
        m_strItems = u"Test0\nTest1\nTest2";
    AddButton(m_pDropButton);
}

CFOComboInplaceEdit::~CFOComboInplaceEdit()
{
    // An open list goes with its editor. The windows are destroyed directly and not through
    // FO_WM_COMBO_CLOSE, which would move the focus or redraw. Called from a destructor,
    // DestroyDropWindow is this class's version even where a derived class overrides it.
    if (m_pDropWnd) {
        CFOComboDropWnd* pDrop = m_pDropWnd;
        m_pDropWnd = nullptr;
        DestroyDropWindow(pDrop);
    }
}

// The single space matters: ComboSplitLines makes no line from an empty text, so the list would
// otherwise have no item.
void CFOComboInplaceEdit::SetItems(const CString& strItems) { m_strItems = strItems.IsEmpty() ? CString(u" ") : strItems; }

// The canvas window comes from the shape's view, or, without a view, is the parent of the editor's
// window. Null when there is neither.
CWnd* CFOComboInplaceEdit::CanvasWnd()
{
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    return pView ? pView->GetCanvasWnd() : (GetWindow() ? GetWindow()->GetParent() : nullptr);
}

// Closes an open list and gives the focus back to the editor (lParam 1). nResult is written only
// when a list was open; otherwise the caller's value stands.
BOOL CFOComboInplaceEdit::CancelDropDown(int& nResult)
{
    if (!IsDroppedDown())
        return FALSE;
    nResult = 2;
    if (CWnd* pWnd = GetWindow())
        pWnd->SendMessage(FO_WM_COMBO_CLOSE, 0, 1);
    return TRUE;
}

CFOComboDropWnd* CFOComboInplaceEdit::CreateDropWindow(CWnd* pOwner, const CRect& rect)
{
    auto* pDrop = new CFOComboDropWnd(pOwner);
    if (!pDrop->CreateDrop(rect)) {
        delete pDrop;
        return nullptr;
    }
    return pDrop;
}

CFOComboListBox* CFOComboInplaceEdit::CreateDropList(CFOComboDropWnd* pDrop, UINT nId)
{
    // The list reports to the editor's window, although its parent is the pop-up. Until SetList
    // hands it to the pop-up, it belongs to the caller.
    auto* pList = new CFOComboListBox(GetWindow());
    CRect rc;
    pDrop->GetClientRect(&rc);
    rc.DeflateRect(1, 0);
    // A list style of 0 stands for the default, a scrolling list that notifies; any other value
    // replaces those flags and is joined only by WS_CHILD.
    const DWORD dwStyle = m_nListStyle == 0 ? (WS_CHILD | WS_VSCROLL | kComboLbsNotify) : (WS_CHILD | m_nListStyle);
    if (!pList->Create(dwStyle, rc, pDrop, nId)) {
        delete pList;
        return nullptr;
    }
    return pList;
}

void CFOComboInplaceEdit::DestroyDropWindow(CFOComboDropWnd* pDrop)
{
    if (!pDrop)
        return;
    pDrop->DestroyWindow();
    delete pDrop;
}

void CFOComboInplaceEdit::GetDropRect(CRect& rect, const CRect& rcControl)
{
    rect.SetRect(rcControl.left, rcControl.bottom, rcControl.right, rcControl.bottom + 100);
}

CRect CFOComboInplaceEdit::GetWorkArea()
{
    CRect rc;
    if (CWnd* pWnd = GetWindow())
        pWnd->GetWindowRect(&rc);
    return FOGetMonitorRect(rc);
}

CRect CFOComboInplaceEdit::DropRectOnScreen()
{
    CRect r;
    GetControlRect(r);
    CRect d;
    GetDropRect(d, r);
    // GetDropRect works in shape coordinates, so the view's zoom and scrolling are applied first,
    // giving canvas pixels, and only then the canvas's place on the screen.
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    if (pView)
        pView->LogicalToDeviceRect(&d);
    if (CWnd* c = CanvasWnd())
        c->ClientToScreen(&d);
    return d;
}

// Both moves are relative to the control. With a control at y 300 to 320, a list at 320 to 420 and
// a work area ending at 400, the list moves up by 20 + 100 to 200 to 300 and ends at the control's
// top edge. Sideways, a list 200 wide on a control 120 wide moves left by 80, which lines up their
// right edges. What still sticks out is cut off.
void CFOComboInplaceEdit::PlaceDropRect(CRect& d, const CRect& rcControlScreen, const CRect& rcWork)
{
    if (d.right > rcWork.right)
        d.OffsetRect(rcControlScreen.Width() - d.Width(), 0);
    if (d.bottom > rcWork.bottom)
        d.OffsetRect(0, -(rcControlScreen.Height() + d.Height()));
    d.IntersectRect(&d, &rcWork);
}

// Opening builds the windows at a dummy size, fills the list, works out its place, then shows it
// and moves the focus. The size depends on the item count, so filling has to come before placing.
// Opening an open list, or one whose editor has no window, does nothing.
void CFOComboInplaceEdit::ShowDropDown(BOOL bShow)
{
    CWnd* pEdit = GetWindow();
    if (!bShow) {
        // An active editor gets the focus back; for an inactive one OnCloseMessage decides by
        // where the focus is.
        if (m_pDropWnd && pEdit)
            pEdit->SendMessage(FO_WM_COMBO_CLOSE, 0, IsActive());
        return;
    }
    if (m_pDropWnd || !pEdit)
        return;
    const CRect rcWork = GetWorkArea();
    CWnd* pCanvas = CanvasWnd();
    CFOComboDropWnd* pDrop = CreateDropWindow(pCanvas, CRect(0, 0, 1, 1));
    if (!pDrop)
        return;
    CFOComboListBox* pList = CreateDropList(pDrop, m_nListId);
    if (!pList) {
        DestroyDropWindow(pDrop);
        return;
    }
    // Set only when both windows exist, so IsDroppedDown never reports a half-built list. From
    // here on, deleting the pop-up frees the list too.
    m_pDropWnd = pDrop;
    pDrop->SetList(pList);
    if (QWidget* w = pEdit->GetWidget())
        if (QWidget* lw = pList->GetWidget())
            lw->setFont(w->font());
    pDrop->SetColors(RGB(0, 0, 0), RGB(255, 255, 255));
    FillList(pList);

    CRect rcControl;
    GetControlRect(rcControl);
    CRect rcControlScreen = rcControl;
    if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr)
        pView->LogicalToDeviceRect(&rcControlScreen);
    if (pCanvas)
        pCanvas->ClientToScreen(&rcControlScreen);
    CRect d = DropRectOnScreen();
    const int nRow = m_nRowHeight > 0 ? m_nRowHeight : pList->GetItemHeight();
    // Half an item height is added below the rows. Three rows of 16 need 48 + 12 = 60, so a 100
    // high rectangle shrinks to 60; ten rows need 172 and keep the 100, with the rest reached by
    // scrolling. The height is settled before PlaceDropRect, or a short list moved above the
    // control would leave a gap.
    const int nNeeded = pList->GetCount() * nRow + pList->GetItemHeight() / 2;
    if (nNeeded < d.Height())
        d.bottom = d.top + nNeeded;
    PlaceDropRect(d, rcControlScreen, rcWork);
    // One pixel further left and one wider than the rectangle, as in CreateDrop; the list below
    // gets the same width.
    pDrop->SetWindowPos(nullptr, d.left - 1, d.top, d.Width() + 1, d.Height(), SWP_NOZORDER);
    pDrop->ShowWindow(SW_SHOW);
    if (QWidget* w = pDrop->GetWidget())
        w->raise();
    pList->MoveWindow(0, 0, d.Width() + 1, d.Height());
    // Focus moving to another top-level window makes it the active one.
    if (QWidget* w = pDrop->GetWidget())
        w->activateWindow();
    pList->SetFocus();
    // Where FillList matched nothing, the first item becomes current, so the arrows and Enter have
    // an item to start from.
    if (pList->GetCurSel() < 0 && pList->GetCount() > 0)
        pList->SetCurSel(0);
    pList->UpdateWindow();
    if (QListWidget* l = ComboQList(pList))
        if (QListWidgetItem* it = l->currentItem())
            l->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

void CFOComboInplaceEdit::FillList(CListBox* pList)
{
    if (!pList)
        return;
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    // With a view, and unless switched off, the canvas can renew m_strItems at each opening, which
    // may replace what SetItems gave.
    if (m_bItemsFromCanvas && pView)
        pView->FillFormChoiceList(m_pShape, m_strItems);
    CStringArray arLines;
    ComboSplitLines(m_strItems, arLines);
    pList->ResetContent();
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i)
        pList->AddString(arLines[i]);
    CString strText;
    GetEditText(strText);
    const BOOL bActive = IsActive();
    // An active editor searches by its text in both text modes. An inactive one does so only in
    // kModeText, and with the text emptied, which selects a blank item if there is one and
    // otherwise the first.
    const BOOL bByText = bActive ? (m_nValueMode & (kModeText | kModeTextToo)) != 0 : (m_nValueMode & kModeText) != 0;
    if (bByText) {
        if (!bActive)
            strText.Empty();
        ComboSelectLine(pList, strText);
    } else if (m_nValueMode & kModeIndex) {
        // The text "2" selects index 2 here and index 1 in the 1-based mode below, the reverse of
        // what OnItemChosen writes.
        pList->SetCurSel(ComboWtoi(strText));
    } else if (m_nValueMode & kModeIndexPlusOne) {
        pList->SetCurSel(ComboWtoi(strText) - 1);
    } else if (!strText.IsEmpty()) {
        ComboSelectLine(pList, strText);
    }
}

// Puts the selected item into the editor and the shape, for a final take as well as for each move
// of the selection while the list stays open. With nothing selected it changes nothing.
void CFOComboInplaceEdit::OnItemChosen(CListBox* pList)
{
    const int i = pList ? pList->GetCurSel() : -1;
    if (i < 0)
        return;
    CString strText;
    if (m_nValueMode & kModeIndex)
        strText.Format(u"%d", i);
    else if (m_nValueMode & kModeIndexPlusOne)
        strText.Format(u"%d", i + 1);
    else
        pList->GetText(i, strText);
    // The canvas hears of the choice before the editor's text and the shape's value change.
    if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr)
        pView->OnComboItemChosen(i, strText, m_pShape);
    SetActive(TRUE);
    SetText(strText);
    SetSel(0, -1);
    ScrollCaret();
    if (m_pShape) {
        // The shape gets the 0-based index in every mode. Choosing the third item in the 1-based
        // mode sets the text to "3" and the value to 2.
        double dValue = i;
        m_pShape->SetValue(&dValue);
    }
    SetModified(TRUE);
    if (m_bRedrawShape)
        Redraw();
    else
        InvalidateControlWindow();
}

void CFOComboInplaceEdit::OnCloseMessage(BOOL bFocusBack)
{
    CFOComboDropWnd* pDrop = m_pDropWnd;
    if (!pDrop)
        return;
    CWnd* pFocus = CWnd::GetFocus();
    // Asked while the list still exists, as destroying it takes the focus away.
    const bool bFocusOnList = pFocus && pDrop->GetList() && pFocus == pDrop->GetList();
    // Cleared before the windows go: the lost-focus message the list posts, the editor's
    // OnEditFocusIn and SetActive(FALSE) below each test this pointer and would otherwise start
    // another close.
    m_pDropWnd = nullptr;
    DestroyDropWindow(pDrop);
    if (bFocusBack || bFocusOnList) {
        FocusEditor();
    } else {
        // The focus has gone elsewhere, so the editor ends its active state and drops its modified
        // mark instead of pulling the focus back.
        SetActive(FALSE);
        SetModified(FALSE);
        Redraw();
    }
}

void CFOComboInplaceEdit::OnTakeMessage()
{
    CFOComboDropWnd* pDrop = m_pDropWnd;
    if (!pDrop)
        return;
    CWnd* pFocus = CWnd::GetFocus();
    const bool bFocusHere = pFocus && (pFocus == GetWindow() || pFocus == pDrop || pFocus == pDrop->GetList());
    // The item is read before the pop-up is destroyed, since the selection lives in its list. The
    // list closes even when nothing was selected.
    OnItemChosen(pDrop->GetList());
    m_pDropWnd = nullptr;
    DestroyDropWindow(pDrop);
    // The editor takes the focus only if it was in the editor, the pop-up, the list or the shape's
    // canvas; a focus elsewhere is left alone.
    if (bFocusHere || (m_pShape && pFocus == CanvasWnd()))
        FocusEditor();
}

void CFOComboInplaceEdit::FocusEditor()
{
    CWnd* pEdit = GetWindow();
    if (!pEdit)
        return;
    // The list's window was the active one: the editor's window becomes active again, or the
    // focus set here would wait for it.
    if (QWidget* w = pEdit->GetWidget())
        if (QWidget* top = w->window(); top && top->isVisible() && !top->isActiveWindow())
            top->activateWindow();
    pEdit->SetFocus();
}

void CFOComboInplaceEdit::OnLostFocusMessage()
{
    if (!m_pDropWnd)
        return;
    CWnd* pFocus = CWnd::GetFocus();
    CWnd* pCanvas = CanvasWnd();
    // No focus at all counts as ours, so in the branch for a foreign window pFocus is never null.
    const bool bOurs = !pFocus || pFocus == pCanvas || (pCanvas && pCanvas->IsChild(pFocus)) ||
                       pFocus == m_pDropWnd || pFocus == m_pDropWnd->GetList();
    // The message was posted, and the list may have regained the focus since; then it stays open.
    if (pFocus == m_pDropWnd->GetList())
        return;
    if (!bOurs) {
        // Another window of the program took the focus: it keeps it.
        if (pCanvas)
            pCanvas->SetFocus();
        OnCloseMessage(FALSE);
        // Set again after the close, because the focus was moved to the canvas in between.
        pFocus->SetFocus();
        return;
    }
    OnCloseMessage(FALSE);
}

// The combo messages and Tab end here with result 0; everything else goes to the base editor.
// FO_WM_COMBO_MOVED takes the item but leaves the list open.
BOOL CFOComboInplaceEdit::OnEditWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case FO_WM_COMBO_TAKE:
        OnTakeMessage();
        break;
    case FO_WM_COMBO_CLOSE:
        OnCloseMessage(lParam != 0);
        break;
    case FO_WM_COMBO_MOVED:
        if (m_pDropWnd)
            OnItemChosen(m_pDropWnd->GetList());
        break;
    case FO_WM_COMBO_LOSTFOCUS:
        OnLostFocusMessage();
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The Tab a list passes on after taking its item goes to the canvas.
        if (wParam == VK_TAB) {
            OfferToCanvas(message, VK_TAB, 0);
            break;
        }
        return CFOInplaceEdit::OnEditWindowMessage(message, wParam, lParam, pResult);
    default:
        return CFOInplaceEdit::OnEditWindowMessage(message, wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}

bool CFOComboInplaceEdit::OnEditKey(QKeyEvent* pEvent)
{
    if (m_bPassing || !GetWindow())
        return false;
    const UINT nChar = ui::VirtualKeyFromQt(pEvent->key(), static_cast<unsigned>(pEvent->modifiers()));
    if ((pEvent->modifiers() & Qt::AltModifier) && nChar == VK_DOWN) {
        ShowDropDown(TRUE);
        return true;
    }
    return CFOInplaceEdit::OnEditKey(pEvent);
}

void CFOComboInplaceEdit::OnEditFocusIn()
{
    // The focus coming back to the editor closes an open list. The close sets the focus again, but
    // m_pDropWnd is null by then, so this does not repeat.
    if (m_pDropWnd)
        if (CWnd* pEdit = GetWindow())
            pEdit->SendMessage(FO_WM_COMBO_CLOSE, 0, 1);
    CFOInplaceEdit::OnEditFocusIn();
}

BOOL CFOComboInplaceEdit::SetActive(BOOL bActive)
{
    if (!bActive && m_pDropWnd)
        if (CWnd* pEdit = GetWindow())
            pEdit->PostMessage(FO_WM_COMBO_CLOSE, 0, 0);
    return CFOInplaceEdit::SetActive(bActive);
}

UINT CFOComboInplaceEdit::OnCanvasMessage(UINT nMessage)
{
    // The pop-up stands at a fixed place on the screen and would not follow the control, so
    // scrolling the canvas closes it.
    if ((nMessage == WM_HSCROLL || nMessage == WM_VSCROLL) && m_pDropWnd)
        CloseDropDown();
    return CFOInplaceEdit::OnCanvasMessage(nMessage);
}

void CFOComboInplaceEdit::OnButtonClicked(CFOInplaceButton*)
{
    // Activated before opening, because FillList chooses its selection by the active state and the
    // editor's text.
    if (!IsActive()) {
        SetActive(TRUE);
        Redraw();
    }
    UpdateControlWindow();
    // A second click closes the list again; the shape's OnDropDown is called for both.
    ShowDropDown(!IsDroppedDown());
    if (m_pShape)
        m_pShape->OnDropDown();
}

// The button takes the right 21 units, one below the top edge: a control of 100 by 20 gives 79 to
// 100 across and 1 to 20 down. In a narrower control the intersection keeps the button inside.
// When it is narrower than the height less 2, as with a height of 30 (21 < 28), it moves one to
// the right.
void CFOComboInplaceEdit::LayoutButtons(const CRect& rect)
{
    CRect rc(rect.right - 21, rect.top + 1, rect.right, rect.bottom);
    rc.IntersectRect(&rc, &rect);
    if (rc.Width() < rect.Height() - 2)
        rc.OffsetRect(1, 0);
    m_pDropButton->SetRect(rc);
    m_pDropButton->SetText(u"..");
    // The rows of the list are as high as the editor's font, not the window's default one.
    if (m_nRowHeight == 0 && GetWindow())
        if (QWidget* w = GetWindow()->GetWidget())
            m_nRowHeight = QFontMetrics(w->font()).height();
}

// ---- List-box control

class CFOListBoxInplaceControl::InputFilter : public QObject {
public:
    explicit InputFilter(CFOListBoxInplaceControl* pOwner) : m_pOwner(pOwner) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const UINT nChar = ui::VirtualKeyFromQt(ke->key(), static_cast<unsigned>(ke->modifiers()));
            return m_pOwner->OnListKey(ev->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, nChar,
                                       (ke->modifiers() & Qt::ControlModifier) != 0);
        }
        case QEvent::MouseButtonRelease: {
            CFOListBoxInplaceControl* pOwner = m_pOwner;
            // Queued so that the list has settled its selection before OnListMouseUp reads it; the
            // handle check covers a list destroyed in the meantime.
            QMetaObject::invokeMethod(qApp, [pOwner, h = pOwner->GetSafeHwnd()] {
                if (CWnd::IsWindowHandle(h))
                    pOwner->OnListMouseUp();
            }, Qt::QueuedConnection);
            return false;
        }
        default:
            return false;
        }
    }

private:
    CFOListBoxInplaceControl* m_pOwner;
};

CFOListBoxInplaceControl::CFOListBoxInplaceControl(CFODrawShape* pShape)
    : CFOInplaceControl(pShape), m_crText(FOGetGlobalResources().GetSysColor(COLOR_HIGHLIGHTTEXT))
{
}

CFOListBoxInplaceControl::~CFOListBoxInplaceControl()
{
    if (QListWidget* l = ComboQList(this)) {
        l->removeEventFilter(m_pFilter.get());
        l->viewport()->removeEventFilter(m_pFilter.get());
    }
    if (IsWindow())
        DestroyWindow();
}

BOOL CFOListBoxInplaceControl::Create(CWnd* pParent, UINT nId, const CRect* pRect)
{
    const CRect rc = pRect ? *pRect : CRect(0, 0, 0, 0);
    if (!CListBox::Create(WS_CHILD | WS_VSCROLL | WS_HSCROLL | kComboLbsNotify, rc, pParent, nId))
        return FALSE;
    if (QListWidget* l = ComboQList(this)) {
        m_pFilter = std::make_unique<InputFilter>(this);
        l->installEventFilter(m_pFilter.get());
        l->viewport()->installEventFilter(m_pFilter.get());
    }
    return TRUE;
}

// The style argument is not used: the list gets the same fixed styles as in the other overload.
BOOL CFOListBoxInplaceControl::Create(CWnd* pParent, DWORD, const CRect& rect, UINT nId)
{
    return Create(pParent, nId, &rect);
}

void CFOListBoxInplaceControl::SetItems(const CString& strItems)
{
    if (!IsWindow())
        return;
    CStringArray arLines;
    ComboSplitLines(strItems, arLines);
    ResetContent();
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i)
        AddString(arLines[i]);
    // ResetContent loses the selection, so the last text given to SetText is looked up again among
    // the new items.
    if (!m_strText.IsEmpty())
        ComboSelectLine(this, m_strText);
}

// The answer comes from the selected row, not from m_strText, and is empty while the control is
// inactive or has no selection.
void CFOListBoxInplaceControl::GetText(CString& strText)
{
    strText.Empty();
    if (!IsActive())
        return;
    const int nSel = GetCurSel();
    if (nSel >= 0)
        CListBox::GetText(nSel, strText);
}

// The control becomes active even when the text is then refused. An accepted text is remembered
// for SetItems; if no item matches it, the selection stays where it was.
BOOL CFOListBoxInplaceControl::SetText(const CString& strText)
{
    SetActive(TRUE);
    if (!ValidateText(strText) || !IsWindow())
        return FALSE;
    m_strText = strText;
    SetWindowText(strText);
    ComboSelectLine(this, strText);
    m_bModified = TRUE;
    return TRUE;
}

BOOL CFOListBoxInplaceControl::SetActive(BOOL bActive)
{
    // Without a window the control cannot become active, and the result is FALSE even when TRUE
    // was asked for.
    m_bActive = (bActive && IsWindow()) ? 1 : 0;
    return m_bActive;
}

void CFOListBoxInplaceControl::Hide()
{
    if (IsWindow())
        ShowWindow(SW_HIDE);
}

CRect CFOListBoxInplaceControl::GetWindowRect()
{
    CRect rc;
    if (IsWindow())
        CListBox::GetWindowRect(&rc);
    return rc;
}

void CFOListBoxInplaceControl::ClickAt(const CPoint& point)
{
    m_ptClick = point;
    m_bClickPending = TRUE;
    ClickPending();
}

void CFOListBoxInplaceControl::ClickPending()
{
    QListWidget* l = ComboQList(this);
    CWnd* pParent = GetParent();
    if (!m_bClickPending || !l || !pParent)
        return;
    // The list lies in the canvas window's pixels: the point goes there through the canvas's
    // zoom and scrolling, then into the list's rows.
    CRect rcWnd = GetWindowRect();
    pParent->ScreenToClient(&rcWnd);
    // An empty rectangle means the list has no place yet. The click stays pending, and MoveWindow
    // tries again once the list is placed.
    if (rcWnd.IsRectEmpty())
        return;
    // Cleared before the row is selected, so one click is carried out once even if setting the
    // value makes the shape place the list again.
    m_bClickPending = FALSE;
    CRect rcPoint(m_ptClick, m_ptClick);
    if (FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr) {
        pView->LogicalToDeviceRect(&rcPoint);
    } else {
        CRect rc;
        GetControlRect(rc);
        // Without a view the point moves by the distance between control and window. With the
        // control at x 50 and the window at 10, a click at 60 becomes 20, which is 10 into the
        // list.
        rcPoint.OffsetRect(rcWnd.left - rc.left, rcWnd.top - rc.top);
    }
    const int nFrame = l->frameWidth();
    // itemAt expects viewport coordinates, so the list's origin and its frame come off. A point
    // below the last row finds no item and changes nothing.
    if (QListWidgetItem* it = l->itemAt(rcPoint.left - rcWnd.left - nFrame, rcPoint.top - rcWnd.top - nFrame)) {
        l->setCurrentItem(it);
        OnListMouseUp();
    }
}

void CFOListBoxInplaceControl::MoveWindow(const CRect& rect, BOOL bRepaint)
{
    CListBox::MoveWindow(&rect, bRepaint);
    // The shape places the list while it draws: the click waits until the drawing is over.
    if (m_bClickPending)
        QMetaObject::invokeMethod(qApp, [this, h = GetSafeHwnd()] {
            if (CWnd::IsWindowHandle(h))
                ClickPending();
        }, Qt::QueuedConnection);
}

BOOL CFOListBoxInplaceControl::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    // Activating and redrawing come before the click, since the drawing is what gives the list its
    // place.
    SetActive(TRUE);
    Redraw();
    ClickAt(point);
    CFOInplaceControl::OnLButtonUp(nFlags, point);
    return TRUE;
}

BOOL CFOListBoxInplaceControl::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    // On an inactive control a double click acts like a single one: it activates the list and
    // selects the row.
    if (!IsActive())
        return OnLButtonUp(nFlags, point);
    return CFOInplaceControl::OnLButtonDblClk(nFlags, point);
}

BOOL CFOListBoxInplaceControl::OnMessage(UINT nMessage, WPARAM wParam, int x, int y)
{
    if (nMessage == WM_KEYDOWN)
        SetActive(TRUE);
    return CFOInplaceControl::OnMessage(nMessage, wParam, x, y);
}

BOOL CFOListBoxInplaceControl::OnParentCommand(WPARAM wParam, LPARAM lParam)
{
    // A selection change only marks the control as modified; the shape's value is set in
    // OnListMouseUp.
    if (HIWORD(wParam) == kComboLbnSelChange && reinterpret_cast<HWND>(lParam) == GetSafeHwnd()) {
        m_bModified = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CFOListBoxInplaceControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (OnParentCommand(wParam, lParam))
        return TRUE;
    return CListBox::OnCommand(wParam, lParam);
}

// Hands the 0-based index of the selected row to the shape as a double. Serves both real mouse
// releases and clicks carried out by ClickPending.
void CFOListBoxInplaceControl::OnListMouseUp()
{
    const int nSel = GetCurSel();
    if (nSel >= 0 && m_pShape) {
        double dValue = nSel;
        m_pShape->SetValue(&dValue);
    }
}

// On a press, the keys listed here go to the canvas and are kept from the list whatever the canvas
// answers; others, such as Up, Down and letters, stay with the list and the canvas is not told. On
// a release the canvas is asked about each key, and its answer decides. Without a view the list
// keeps all keys.
bool CFOListBoxInplaceControl::OnListKey(UINT nMessage, UINT nChar, bool bCtrl)
{
    FOCanvasHooks* pView = m_pShape ? m_pShape->GetView() : nullptr;
    if (!pView)
        return false;
    if (nMessage == WM_KEYDOWN) {
        const bool bCanvasOnly = bCtrl || nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE ||
                                 nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_DELETE ||
                                 (nChar >= VK_F1 && nChar <= VK_F1 + 23);
        if (bCanvasOnly) {
            pView->OnInplaceControlKey(m_pShape, nMessage, nChar, 0);
            return true;
        }
        return false;
    }
    return pView->OnInplaceControlKey(m_pShape, nMessage, nChar, 0) != FALSE;
}

void CFOListBoxInplaceControl::OnKillFocus(CWnd* pNewWnd)
{
    CListBox::OnKillFocus(pNewWnd);
    FOEndShapeInplaceEdit(this, pNewWnd);
}

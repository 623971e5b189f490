// The multi-selection tree control.
#include "controls/zeltreectrlex.h"

#include "wnd_p.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

// Gives a tree multiple selection on top of a QTreeWidget and its one current item. The event
// filter turns mouse events of the item area and four keys into input records for the handlers;
// those change the selection through ClickSelect, SelectRange and MoveCaret and tell the parent
// with WM_NOTIFY. m_hAnchor is the fixed end of Shift ranges, and m_hPressed with m_bDeferredClick
// carries a press through to its release or drag. m_nOwnChange marks changes made in here, so that
// the current-item signal reports only the others.
IMPLEMENT_DYNAMIC(CZelTreeCtrlEx, CTreeCtrl)

// While the control changes the current item itself, it tells the parent on its own.
struct CZelTreeCtrlEx::OwnChange {
    // A count, not a flag, since guards nest: ClickSelect holds one while SelectRange takes
    // another, and the end of the inner one must not lift the outer.
    explicit OwnChange(int& n) : m_n(n) { ++m_n; }
    ~OwnChange() { --m_n; }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;
    int& m_n;
};

// Mouse input of the item area and the moving keys come to the control's handlers.
class CZelTreeCtrlEx::InputFilter : public QObject {
public:
    explicit InputFilter(CZelTreeCtrlEx* pTree) : m_pTree(pTree) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (!qobject_cast<QWidget*>(obj) || qobject_cast<QTreeWidget*>(obj))
                return false;  // the item area's, not the frame's
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int k = static_cast<QKeyEvent*>(ev)->key();
            if (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_PageUp && k != Qt::Key_PageDown)
                return false;
            break;
        }
        default:
            return false;
        }
        std::vector<CInputRecord> recs;
        m_input.Translate(ev, recs);
        // A handler can lead the parent to destroy the window, so the handle is kept in a local
        // and checked after each record, before m_pTree is used again.
        const HWND h = m_pTree->GetSafeHwnd();
        for (const CInputRecord& r : recs) {
            m_pTree->DispatchInput(r);
            if (!CWnd::IsWindowHandle(h))
                break;
        }
        // Swallowed, so that QTreeWidget's own selection and key handling does not run on top of
        // the handlers.
        return true;
    }

private:
    CZelTreeCtrlEx* m_pTree;
    ui::InputTranslator m_input;
};

CZelTreeCtrlEx::CZelTreeCtrlEx()
    : m_nDoubleClickTime(static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval()))
{
}

CZelTreeCtrlEx::~CZelTreeCtrlEx()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CZelTreeCtrlEx::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID);
}

QWidget* CZelTreeCtrlEx::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    QWidget* w = CTreeCtrl::NewWidget(pParent, cs);
    if (auto* t = qobject_cast<QTreeWidget*>(w)) {
        m_pFilter = std::make_unique<InputFilter>(this);
        t->viewport()->installEventFilter(m_pFilter.get());
        t->installEventFilter(m_pFilter.get());
        QObject::connect(t, &QTreeWidget::itemCollapsed, t, [this](QTreeWidgetItem* it) { OnItemCollapsed(it); });
        // The keys the tree handles itself (Home, End, Left, Right, letters) move the current
        // item without the control: the parent hears of it as of the control's own changes.
        QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* pNew, QTreeWidgetItem* pOld) {
            if (!m_nOwnChange && m_bNotify)
                SendTreeNotify(TVN_SELCHANGED, 0, pOld, pNew, CPoint(0, 0));
        });
    }
    return w;
}

int CZelTreeCtrlEx::CountSelected() const
{
    int n = 0;
    // Rows inside collapsed branches are not walked; OnItemCollapsed takes their selection away as
    // the branch closes.
    for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h))
        if (GetItemState(h, TVIS_SELECTED))
            ++n;
    return n;
}

void CZelTreeCtrlEx::ClearSelection()
{
    std::vector<HTREEITEM> selected;
    for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h))
        if (GetItemState(h, TVIS_SELECTED))
            selected.push_back(h);
    SetItemsSelected(selected.data(), int(selected.size()), FALSE);
}

// Selects the rows from hAnchor to hItem, both included and in either order, and unselects the
// other visible rows. With rows A to E, anchor D and item B, the first walk finds B as hFirst and
// takes D as hLast, so B, C and D end up selected. A null anchor leaves hLast null, which selects
// hItem alone. Returns 0 with nothing changed when neither is visible.
int CZelTreeCtrlEx::SelectRange(HTREEITEM hAnchor, HTREEITEM hItem)
{
    const OwnChange own(m_nOwnChange);
    HTREEITEM hFirst = nullptr, hLast = nullptr;
    for (HTREEITEM h = GetFirstVisibleItem(); h && !hFirst; h = GetNextVisibleItem(h))
        if (h == hAnchor || h == hItem) {
            hFirst = h;
            hLast = h == hAnchor ? hItem : hAnchor;
        }
    if (!hFirst)
        return 0;
    SetCaretItem(hItem);
    BOOL bIn = FALSE, bDone = FALSE;
    std::vector<HTREEITEM> toSelect, toUnselect;
    for (HTREEITEM h = GetFirstVisibleItem(); h; h = GetNextVisibleItem(h)) {
        if (h == hFirst)
            bIn = TRUE;
        const BOOL bSelect = bIn && !bDone;
        // Read after SetCaretItem, so that a selection change brought by that move is corrected
        // too; only rows in the wrong state are collected.
        if ((GetItemState(h, TVIS_SELECTED) != 0) != (bSelect != 0))
            (bSelect ? toSelect : toUnselect).push_back(h);
        if (bIn && (h == hLast || !hLast))
            bDone = TRUE;
    }
    SetItemsSelected(toUnselect.data(), int(toUnselect.size()), FALSE);
    SetItemsSelected(toSelect.data(), int(toSelect.size()), TRUE);
    return 1;
}

// The message is sent synchronously with nm on the stack, so a parent must copy what it wants to
// keep. A null item leaves its half unfilled.
void CZelTreeCtrlEx::SendTreeNotify(UINT nCode, UINT nAction, HTREEITEM hOld, HTREEITEM hNew, CPoint ptDrag)
{
    CWnd* pParent = GetParent();
    if (!pParent)
        return;
    NMTREEVIEW nm;
    nm.hdr.hwndFrom = GetSafeHwnd();
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = nCode;
    nm.action = nAction;
    auto fill = [this](TVITEM& tv, HTREEITEM h) {
        if (!h)
            return;
        tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        tv.hItem = h;
        tv.state = GetItemState(h, 0xFFFFFFFF);
        tv.stateMask = 0xFFFFFFFF;
        tv.lParam = static_cast<LPARAM>(GetItemData(h));
    };
    fill(nm.itemOld, hOld);
    fill(nm.itemNew, hNew);
    nm.ptDrag = ptDrag;
    pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Applies one click and ends with a single TVN_SELCHANGED. Shift selects from the anchor, which
// stays put so that later Shift clicks turn on the same row; Ctrl toggles one row; a plain click
// leaves hItem alone selected and makes it the anchor.
void CZelTreeCtrlEx::ClickSelect(HTREEITEM hItem, UINT nFlags, CPoint point)
{
    const OwnChange own(m_nOwnChange);
    m_bNotify = 0;
    HTREEITEM hOld = GetSelectedItem();
    if (nFlags & MK_SHIFT) {
        if (!m_hAnchor)
            m_hAnchor = hOld ? hOld : hItem;
        SelectRange(m_hAnchor, hItem);
    } else if (nFlags & MK_CONTROL) {
        SendTreeNotify(TVN_SELCHANGING, TVC_BYMOUSE, hOld, hItem, point);
        const BOOL bWasSelected = GetItemState(hItem, TVIS_SELECTED) != 0;
        // The old row's state is noted before the caret moves, because the move may clear it. With
        // A current and selected, Ctrl on C selects C and then marks A again, so both stay
        // selected.
        const BOOL bOldSelected = hOld && GetItemState(hOld, TVIS_SELECTED);
        if (!bWasSelected)
            SetCaretItem(hItem);
        SetItemState(hItem, bWasSelected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
        if (hOld && hOld != hItem && bOldSelected)
            SetItemState(hOld, TVIS_SELECTED, TVIS_SELECTED);
        if (!m_hAnchor)
            m_hAnchor = hItem;
    } else {
        ClearSelection();
        SetCaretItem(hItem);
        SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
        m_hAnchor = hItem;
    }
    m_bNotify = 1;
    SendTreeNotify(TVN_SELCHANGED, 0, hOld, hItem, CPoint(0, 0));
}

void CZelTreeCtrlEx::MoveCaret(HTREEITEM hItem)
{
    const OwnChange own(m_nOwnChange);
    HTREEITEM hOld = GetSelectedItem();
    if (!hItem || hItem == hOld)
        return;
    // Only the old current row is unselected here; OnKeyDown clears a larger selection before it
    // calls this.
    if (hOld)
        SetItemState(hOld, 0, TVIS_SELECTED);
    SetCaretItem(hItem);
    SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
    if (m_bNotify)
        SendTreeNotify(TVN_SELCHANGED, TVC_BYKEYBOARD, hOld, hItem, CPoint(0, 0));
}

void CZelTreeCtrlEx::UnselectChildren(HTREEITEM hItem)
{
    for (HTREEITEM h = GetChildItem(hItem); h; h = GetNextSiblingItem(h)) {
        if (GetItemState(h, TVIS_SELECTED))
            SetItemState(h, 0, TVIS_SELECTED);
        UnselectChildren(h);
    }
}

void CZelTreeCtrlEx::OnItemCollapsed(HTREEITEM hItem)
{
    // A collapsing branch gives up the selection of what it hides; an anchor or a current item
    // hidden in it becomes the branch's own item, as the range and the keys go on from there.
    UnselectChildren(hItem);
    const auto hidden = [this, hItem](HTREEITEM h) {
        for (h = h ? GetParentItem(h) : nullptr; h; h = GetParentItem(h))
            if (h == hItem)
                return true;
        return false;
    };
    if (hidden(m_hAnchor))
        m_hAnchor = hItem;
    // A press on a row that is now hidden is dropped, or releasing the button could still select
    // it.
    if (hidden(m_hPressed)) {
        m_hPressed = nullptr;
        m_bDeferredClick = 0;
    }
    if (hidden(GetSelectedItem()))
        MoveCaret(hItem);
}

void CZelTreeCtrlEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    if (!(nFlags & (MK_SHIFT | MK_CONTROL)) && (GetStyle() & TVS_EDITLABELS) && hItem &&
        hItem == GetSelectedItem() && (nHit & TVHT_ONITEMLABEL)) {
        // A plain press on the label of the item that is already current may start editing. The
        // edit waits for the double-click time, so that a second press can still make it a double
        // click, which clears m_bEditPending.
        ClearSelection();
        SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
        m_bEditPending = 1;
        SetTimer(kLabelEditTimer, m_nDoubleClickTime);
        return;
    }
    m_bEditPending = 0;
    if (hItem && (nHit & TVHT_ONITEM)) {
        SetFocus();
        m_hPressed = hItem;
        m_ptPress = point;
        // An unselected row is selected at once, but a press on a selected one waits for the
        // release, so that a drag can take the whole selection. With A, B and C selected, dragging
        // B is reported while all three are still selected; releasing it in place with no key held
        // leaves only B.
        if (!GetItemState(hItem, TVIS_SELECTED)) {
            m_bDeferredClick = 0;
            ClickSelect(hItem, nFlags, point);
        } else {
            m_bDeferredClick = 1;
            m_nDeferredFlags = nFlags;
        }
        return;
    }
    // The button in front of an item opens or closes its branch.
    if (hItem && (nHit & TVHT_ONITEMINDENT) && GetChildItem(hItem))
        Expand(hItem, !IsExpanded(hItem));
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CZelTreeCtrlEx::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDeferredClick && m_hPressed) {
        m_bDeferredClick = 0;
        // The flags and point of the press are used, since Shift or Ctrl may have been let go
        // before the button.
        ClickSelect(m_hPressed, m_nDeferredFlags, m_ptPress);
    }
    m_hPressed = nullptr;
    CTreeCtrl::OnLButtonUp(nFlags, point);
}

void CZelTreeCtrlEx::OnMouseMove(UINT nFlags, CPoint point)
{
    // Only a move beyond the system distance counts: if that is 4, a move of 4 does nothing and
    // one of 5 starts the drag. Clearing m_hPressed keeps it to one notification per press.
    if (m_hPressed && (std::abs(point.x - m_ptPress.x) > GetSystemMetrics(SM_CXDRAG) ||
                       std::abs(point.y - m_ptPress.y) > GetSystemMetrics(SM_CYDRAG))) {
        m_bDeferredClick = 0;
        if (!(GetStyle() & TVS_DISABLEDRAGDROP))
            SendTreeNotify(TVN_BEGINDRAG, 0, nullptr, m_hPressed, point);
        m_hPressed = nullptr;
    }
    CTreeCtrl::OnMouseMove(nFlags, point);
}

void CZelTreeCtrlEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_bEditPending = 0;
    UINT nHit = 0;
    if (HTREEITEM hItem = HitTest(point, &nHit); hItem && (nHit & TVHT_ONITEM) && GetChildItem(hItem))
        Expand(hItem, !IsExpanded(hItem));
    CTreeCtrl::OnLButtonDblClk(nFlags, point);
}

void CZelTreeCtrlEx::OnRButtonDown(UINT nFlags, CPoint point)
{
    // With several rows selected a right press leaves them alone, so that a command chosen next
    // can apply to all of them.
    if (HTREEITEM hItem = HitTest(point); hItem && CountSelected() <= 1)
        MoveCaret(hItem);
    CTreeCtrl::OnRButtonDown(nFlags, point);
}

void CZelTreeCtrlEx::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kLabelEditTimer) {
        CTreeCtrl::OnTimer(nIDEvent);
        return;
    }
    KillTimer(kLabelEditTimer);
    // The flag decides, since a double click or another press clears only the flag and leaves the
    // timer running.
    if (m_bEditPending)
        if (HTREEITEM hItem = GetSelectedItem())
            EditLabel(hItem);
    m_bEditPending = 0;
}

void CZelTreeCtrlEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL bShift = GetKeyState(VK_SHIFT) < 0;
    HTREEITEM hCurrent = GetSelectedItem();
    auto step = [this](HTREEITEM h, BOOL bUp) { return bUp ? GetPrevVisibleItem(h) : GetNextVisibleItem(h); };
    if (nChar == VK_PRIOR || nChar == VK_NEXT) {
        // A page: the rows the item area shows, less one.
        int nRows = 1;
        CRect rcClient, rcItem;
        GetClientRect(&rcClient);
        // In an area 200 high with rows of 20 this gives 200 / 20 - 1 = 9 rows. Without a current
        // item or its rectangle it stays at 1.
        if (hCurrent && GetItemRect(hCurrent, &rcItem, FALSE) && rcItem.Height() > 0)
            nRows = std::max(1, rcClient.Height() / rcItem.Height() - 1);
        HTREEITEM hTarget = hCurrent;
        for (int i = 0; i < nRows && hTarget; ++i)
            if (HTREEITEM h = step(hTarget, nChar == VK_PRIOR))
                hTarget = h;
            else
                break;
        if (!bShift) {
            if (CountSelected() > 1)
                ClearSelection();
            MoveCaret(hTarget);
            m_hAnchor = GetSelectedItem();
        } else if (hTarget) {
            if (!m_hAnchor)
                m_hAnchor = hCurrent;
            SetCaretItem(hTarget);
            SelectRange(m_hAnchor, hTarget);
            SendTreeNotify(TVN_SELCHANGED, 0, hCurrent, hTarget, CPoint(0, 0));
        }
        return;
    }
    if (nChar == VK_UP || nChar == VK_DOWN) {
        HTREEITEM hNext = hCurrent ? step(hCurrent, nChar == VK_UP) : GetFirstVisibleItem();
        if (!bShift) {
            if (CountSelected() > 1)
                ClearSelection();
            if (hNext)
                MoveCaret(hNext);
            m_hAnchor = GetSelectedItem();
            return;
        }
        if (hNext) {
            if (!m_hAnchor)
                m_hAnchor = hCurrent;
            // Taken before SetCaretItem, which may alter the states. If both rows are selected
            // already, the range is not rebuilt.
            const BOOL bBoth = GetItemState(hNext, TVIS_SELECTED) && hCurrent && GetItemState(hCurrent, TVIS_SELECTED);
            SetCaretItem(hNext);
            if (!bBoth)
                SelectRange(m_hAnchor, hNext);
            SendTreeNotify(TVN_SELCHANGED, 0, hCurrent, hNext, CPoint(0, 0));
        }
        if (CWnd* pParent = GetParent()) {
            NMTVKEYDOWN nm;
            nm.hdr.hwndFrom = GetSafeHwnd();
            nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            nm.hdr.code = TVN_KEYDOWN;
            nm.wVKey = static_cast<WORD>(nChar);
            nm.flags = 0;
            pParent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        }
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CZelTreeCtrlEx::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Held through the whole message, so a current-item change made while handling it is not
    // reported by the signal as well; the handlers notify the parent themselves.
    const OwnChange own(m_nOwnChange);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        const BOOL bDone = CTreeCtrl::OnWndMsg(message, wParam, lParam, pResult);
        Invalidate(FALSE);
        return bDone;
    }
    return CTreeCtrl::OnWndMsg(message, wParam, lParam, pResult);
}

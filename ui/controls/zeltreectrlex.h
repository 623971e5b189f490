#pragma once
// A tree control that selects several items at once: a click selects one item, Ctrl+click
// toggles one, Shift+click and Shift+arrows select the visible range from an anchor, a click on
// a selected item keeps the selection for a drag, and a slow second click edits the label.
#include "commctrl.h"

#include <memory>

class CZelTreeCtrlEx : public CTreeCtrl {
    DECLARE_DYNAMIC(CZelTreeCtrlEx)
public:
    enum : UINT_PTR { kLabelEditTimer = 1 };

    CZelTreeCtrlEx();
    ~CZelTreeCtrlEx() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Over the visible items.
    int CountSelected() const;
    void ClearSelection();
    // The item becomes current; the visible items from the first of the two to the second
    // are selected and the others not. 0 when neither is visible.
    int SelectRange(HTREEITEM hAnchor, HTREEITEM hItem);
    // A click's selection with the MK_ flags.
    void ClickSelect(HTREEITEM hItem, UINT nFlags, CPoint point);
    HTREEITEM GetAnchorItem() const { return m_hAnchor; }
    BOOL IsLabelEditPending() const { return m_bEditPending; }
    // The delay before a second click on the current item edits it (the double-click time).
    void SetDoubleClickTime(UINT nMilliseconds) { m_nDoubleClickTime = nMilliseconds; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The window layer's bare notice never reaches the parent: the control sends its own.
    BOOL ReflectSelChanged() override { return TRUE; }
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

    // The tree's own movement of the current item, as its default key handling does it.
    void MoveCaret(HTREEITEM hItem);
    void SendTreeNotify(UINT nCode, UINT nAction, HTREEITEM hOld, HTREEITEM hNew, CPoint ptDrag);
    void UnselectChildren(HTREEITEM hItem);
    void OnItemCollapsed(HTREEITEM hItem);

    int m_bDeferredClick = 0;
    CPoint m_ptPress;
    HTREEITEM m_hPressed = nullptr;
    HTREEITEM m_hAnchor = nullptr;
    int m_bNotify = 1;
    int m_bEditPending = 0;
    UINT m_nDoubleClickTime;
    UINT m_nDeferredFlags = 0;
    int m_nOwnChange = 0;
    struct OwnChange;
    class InputFilter;
    std::unique_ptr<InputFilter> m_pFilter;
};

#pragma once
// The icon list window of a toolbox page: items stacked one under the other, each with the
// list's icon and its caption; a press (and a drag with the button held) presses items, the
// pointer hot-tracks them otherwise.
#include "wnd.h"

#include <memory>
#include <vector>

class CFOToolBoxListWnd;

// An item of the list.
class CFOModelBoxItem {
public:
    CString m_strCaption;
    CString m_strFilePath;
    // The item's rectangle in the list's client area.
    CRect m_rcItem;
    HICON m_hIcon = nullptr;
    CFOToolBoxListWnd* m_pOwner = nullptr;
    BOOL m_bSelected = FALSE;
};

class CFOToolBoxListWnd : public CWnd {
    DECLARE_DYNAMIC(CFOToolBoxListWnd)
public:
    CFOToolBoxListWnd();
    ~CFOToolBoxListWnd() override;

    // A child window (the list adds its style bit 0x200); nonzero on success.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // A new item with the list's icon, appended and made the selected item.
    virtual CFOModelBoxItem* AddNewItem();
    // The first item whose rectangle holds the point, or null.
    CFOModelBoxItem* HitTestItem(CPoint point) const;
    // A press on an item (also while dragging over items with the button held).
    virtual void OnItemPressed(CFOModelBoxItem* pItem) { (void)pItem; }
    // The item rectangles from the client width and the item height.
    virtual void RecalcLayout();

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CFOModelBoxItem* GetItem(int nIndex) const;
    CFOModelBoxItem* GetSelectedItem() const { return m_pSelected; }
    CFOModelBoxItem* GetHotItem() const { return m_pHot; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF cr);
    const CString& GetCaption() const { return m_strCaption; }
    int GetItemHeight() const { return m_nItemHeight; }
    BOOL IsChanged() const { return m_bChanged; }
    void SetChanged(BOOL bChanged) { m_bChanged = bChanged; }

    // Alt+Backspace posts command 57643 (with Shift 57644) to the list and is consumed.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

    std::vector<std::unique_ptr<CFOModelBoxItem>> m_items;
    CFOModelBoxItem* m_pSelected = nullptr;
    CFOModelBoxItem* m_pHot = nullptr;
    COLORREF m_crBack;
    CString m_strCaption;
    int m_nItemHeight = 20;
    BOOL m_bChanged = FALSE;
};

// Shows or hides a dialog's control when it has one.
void FOShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow);

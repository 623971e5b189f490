#pragma once
// A list box of items with a text, an icon and a value; rows are 34 pixels high unless the
// owner sets another height before adding items. Texts under the desktop, the program's data
// folder or the installation folder are shown with a short marker for that folder; the tooltip
// of an item shows its whole text.
#include "controls.h"

#include <memory>
#include <vector>

class CImageList;
class QIcon;

class CIconListBox : public CListBox {
    DECLARE_DYNAMIC(CIconListBox)
public:
    CIconListBox();
    ~CIconListBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's list box (its id stays).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Owner drawing and tooltips for the window.
    virtual void PreSubclassWindow();

    void SetItemHeight(int nHeight) { m_nItemHeight = nHeight; }
    int GetItemHeight() const { return m_nItemHeight; }
    // Icons by index from this list instead of the program's icons (null: the icons again).
    void SetImageList(CImageList* pImageList) { m_pImageList = pImageList; }
    // Appends an item with the icon of the id (none when there is none); its index, -1
    // without a window.
    int AddItem(LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue);
    // Inserts at the position (-1 appends); the new index.
    int InsertItem(int nIndex, LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue);
    // -1 when the index is not below the count, else the count left.
    int DeleteItem(int nIndex);
    DWORD_PTR GetItemValue(int nIndex) const;
    CString GetItemText(int nIndex) const;
    UINT GetItemIconId(int nIndex) const;
    // The first item whose text equals the text exactly, or -1.
    int FindItemText(LPCTSTR lpszText) const;
    // Selects that item; its index, -1 when none has the text.
    int SelectItemText(LPCTSTR lpszText);
    // The text as the item shows it, the folders replaced by their markers.
    CString GetDisplayText(int nIndex) const;

    // The item under the client point with its rectangle and whole text, or -1.
    virtual INT_PTR OnToolHitTest(CPoint point, CRect* pRect, CString* pText) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

private:
    struct Item {
        CString* pText = nullptr;
        HICON hIcon = nullptr;
        DWORD_PTR dwValue = 0;
        UINT nIconId = 0;
        std::unique_ptr<QIcon> pOwnedIcon;
    };
    Item* GetRecord(int nIndex) const;
    void FreeItem(Item* pItem);
    std::vector<Item*> m_items;
    int m_nItemHeight = 34;
    CImageList* m_pImageList = nullptr;
    class Painter;
    Painter* m_pPainter = nullptr;
};

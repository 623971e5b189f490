#pragma once
// A list box of items with a text, an icon and a value; rows are 34 pixels high unless the
// owner sets another height before adding items.
#include "controls.h"

class CIconListBox : public CListBox {
    DECLARE_DYNAMIC(CIconListBox)
public:
    CIconListBox() = default;

    void SetItemHeight(int nHeight) { m_nItemHeight = nHeight; }
    int GetItemHeight() const { return m_nItemHeight; }
    // Appends an item with the program's icon of the id (none when it has none); its index,
    // -1 without a window.
    int AddItem(LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue);
    // Inserts before the index (-1 or past the end appends); the new index.
    int InsertItem(int nIndex, LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue);
    // FALSE when out of range.
    BOOL DeleteItem(int nIndex);
    DWORD_PTR GetItemValue(int nIndex) const { return GetItemData(nIndex); }
    CString GetItemText(int nIndex) const;
    UINT GetItemIconId(int nIndex) const;
    // The first item whose text equals the text exactly, or -1.
    int FindItemText(LPCTSTR lpszText) const;
    // Selects that item; its index, -1 when none has the text.
    int SelectItemText(LPCTSTR lpszText);

private:
    int m_nItemHeight = 34;
};

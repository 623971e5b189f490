#pragma once
// Combo boxes: one whose drop-down list widens to its widest item, and the flat one of
// dialog bars.
#include "controls.h"

class CAutoWidthComboBox : public CComboBox {
    DECLARE_DYNAMIC(CAutoWidthComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Each time the list is about to drop: the widest item plus a scroll bar's width plus the
    // width of "0" becomes the list's least width.
    void OnDropDown();
    int MeasureDropWidth() const;
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The drop-down list's width: the widest item's, at least the box's own.
    int GetDroppedWidth() const;

private:
    void FitDropWidth();
    void WatchDropDown();
};

class CFOPFlatComboBox : public CComboBox {
    DECLARE_DYNAMIC(CFOPFlatComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog bar's combo box and draws it flat.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    BOOL IsFlat() const;

private:
    void ApplyFlat();
};

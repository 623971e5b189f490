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

// A combo box drawn flat: a thin frame and a narrow drop button that light up while the mouse
// is over the box or the box has the focus.
class CFOPFlatComboBox : public CComboBox {
    DECLARE_DYNAMIC(CFOPFlatComboBox)
public:
    enum : UINT_PTR { kHoverTimer = 1092 };
    CFOPFlatComboBox();
    ~CFOPFlatComboBox() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog bar's combo box and draws it flat.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    virtual BOOL IsFlatQuery() const { return TRUE; }
    virtual void EnableAutoComplete(BOOL& bEnable) { m_bAutoComplete = bEnable ? 1 : 0; }
    BOOL IsFlat() const { return m_bFlat; }

    // The whole look into the DC: the face of the box's state under the frame.
    void PaintFlat(CDC* pDC);
    // State 1 plain, 2 lit (mouse or focus), 3 lit with the button pressed.
    void DrawFlatFrame(CDC* pDC, int nState);
    int GetDrawnState() const;
    // The edit text typed so far picks the first item it starts (auto-complete only).
    void OnEditUpdate();

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL IsMouseOver() const;
    void Attach();
    void Redraw();

    int m_bHasFocus = 0;
    int m_bAutoComplete = 0;
    int m_bFlat = 1;
    int m_bDeleting = 0;
    int m_bButtonDown = 0;
    int m_bHotDrawn = 0;
    class Filter;
    Filter* m_pFilter = nullptr;
};

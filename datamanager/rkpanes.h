#pragma once
// The two frames of the main frame's panes: the table list of the active document's database
// (a double click opens a table) and the custom SQL editor.
#include "commctrl.h"
#include "controls.h"
#include "imagelist.h"

class CTableListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CTableListCtrl)
public:
    // The table of the item is opened, or its open document activated; nothing for an item
    // without text.
    void OnDoubleClick(int nItem);
};

class CRKTableFrame : public CWnd {
    DECLARE_DYNAMIC(CRKTableFrame)
public:
    static constexpr UINT kListID = 2095;
    static constexpr COLORREF kBackColour = RGB(186, 86, 186);
    static constexpr int kTopBand = 26;

    BOOL CreateFrame(CWnd* pParent, UINT nID);
    CTableListCtrl& GetList() { return m_wndList; }
    CImageList& GetImages() { return m_images; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    CTableListCtrl m_wndList;
    CImageList m_images;
};

class CRKCustSQLFrame : public CWnd {
    DECLARE_DYNAMIC(CRKCustSQLFrame)
public:
    static constexpr UINT kEditID = 2095;
    static constexpr UINT kButtonID = 2096;
    static constexpr COLORREF kBackColour = RGB(86, 186, 186);

    BOOL CreateFrame(CWnd* pParent, UINT nID);
    CEdit& GetEdit() { return m_wndEdit; }
    CButton& GetButton() { return m_wndButton; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // The edit's text goes to the active record view.
    void OnApplySQL();

private:
    CEdit m_wndEdit;
    CButton m_wndButton;

    DECLARE_MESSAGE_MAP()
};

#pragma once
// The tab control of a form: a strip of tabs along one side of the shape and a framed body
// beside it. In form mode a click on a tab selects it; its index is the shape's value.
#include "coll.h"
#include "gdiobj.h"
#include "shape/fodrawportsshape.h"

class CFOTabSubObj : public CObject {
    DECLARE_SERIAL(CFOTabSubObj)
public:
    CFOTabSubObj() = default;
    // Caption, name, image text and data value.
    void Serialize(CArchive& ar) override;
    // The same texts and value with an empty rectangle.
    CFOTabSubObj* Clone() const;

    int m_nDataValue = 0;
    CString m_strCaption;
    CString m_strName;
    // Not empty: the tab shows the page icon before its caption.
    CString m_strImageText;
    // Where the tab was last drawn (logical units); empty until then.
    CRect m_rcTab;
};

// The "Tab Control" dialog as the tab shape sees it: it edits the list (copies the caller owns)
// and the position style (100 top, 101 left, 102 bottom, 103 right), and answers IDOK or
// IDCANCEL. The user interface installs it through FOTabDialogRunnerHook().
class FOTabDialogRunner {
public:
    virtual ~FOTabDialogRunner() = default;
    virtual int RunTabDialog(CWnd* pParent, int& nStyle, CObList& tabs) = 0;
};
FOTabDialogRunner*& FOTabDialogRunnerHook();

// The icon drawn before the caption of a tab with an image text.
inline constexpr UINT FO_IDI_TAB_PAGE = 28040;

class CFOTabShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOTabShape)
public:
    static constexpr int kTypeId = 16;
    enum { kTabTop = 100, kTabLeft = 101, kTabBottom = 102, kTabRight = 103 };

    CFOTabShape();
    // The base part, style, colours and selection; clones of the source's tabs.
    CFOTabShape(const CFOTabShape& other);
    CFOTabShape& operator=(const CFOTabShape&) = delete;
    ~CFOTabShape() override;

    CFODrawShape* Copy() const override { return new CFOTabShape(*this); }
    // The ports record, style, the two colours, the tab count and each tab as an object.
    // Reading replaces the tabs present.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Takes ownership; answers the new position.
    virtual POSITION AddTabItem(CFOTabSubObj* pTab);
    // A new tab named and captioned with the text; 1 and nothing added when the caption exists.
    virtual POSITION AddTab(const CString& strText);
    // Out of the list, not deleted.
    virtual void RemoveTabItem(CFOTabSubObj* pTab);
    // The first tab of that caption, deleted.
    virtual void RemoveTab(const CString& strCaption);
    // Each stores the rectangle as the tab's, draws its outline, then the label.
    virtual void DrawBottomTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2);
    virtual void DrawTopTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2);
    virtual void DrawLeftTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2);
    virtual void DrawRightTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2);
    virtual void DrawTabLabel(CDC* pDC, int x1, int y1, int x2, int y2, CFOTabSubObj* pTab);

    BOOL HasTab(const CString& strCaption) const;
    // The first tab whose last drawn rectangle holds the point; -1 when none.
    int TabFromPoint(const CPoint& point) const;
    // The length along the strip: text width + 18, + 34 with an image text.
    int MeasureTab(CDC* pDC, CFOTabSubObj* pTab);
    // The plain font and the tab font, turned for the side styles.
    void UpdateTabFonts();
    void RemoveAllTabs();

    int GetTabCount() const { return static_cast<int>(m_tabs.GetCount()); }
    CFOTabSubObj* GetTab(int nIndex) const;
    int GetTabStyle() const { return m_nStyle; }
    void SetTabStyle(int nStyle);
    int GetSelectedTab() const { return m_nSelected; }
    void SetSelectedTab(int nIndex) { m_nSelected = nIndex; }
    COLORREF GetStoredColorA() const { return m_crStoredA; }
    COLORREF GetStoredColorB() const { return m_crStoredB; }
    CFont* GetTabFont() { return &m_tabFont; }

    // A click on a tab selects it, sets it as the value and reports it.
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    // The "Tab Control" dialog on copies of the tabs; they replace the tabs on OK only.
    void EditCustomProperties() override;
    // Copies of the tabs replace the tabs; the position, the selected tab and the value (tab 0
    // after the dialog).
    void TakeTabs(const CObList& tabs, int nStyle, int nSelected = 0, double dValue = 0.0);
    void PrepareDrawDC(CDC* pDC) override;
    void RestoreDrawDCAlias(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }

protected:
    void DrawTabs(CDC* pDC, BOOL b3d);
    void DrawBodyFrame(CDC* pDC, const CRect& r, int E, BOOL b3d);
    // Draws MoveTo / LineTo runs with the pens of a drawer.
    struct PenRun;
    void DrawRuns(CDC* pDC, const PenRun* pRuns, int nRuns, CPen* pBlack);

    CObList m_tabs;
    int m_nStyle = kTabTop;
    COLORREF m_crStoredA = 0;
    CFont m_tabFont;
    COLORREF m_crStoredB = 0x00E4F2F2;
    CPen m_whitePen;
    CPen m_shadowPen;
    CFont* m_pPlainFont = nullptr;
    int m_nSelected = 1;
};

// Registers the tab control for its type id and the two tabs of a new one (done with the other
// form controls).
void FORegisterFormTabShape();

#pragma once
// The tab page control: a strip of tabs with icons on one side of a page area, one page window
// shown at a time, and the strip itself.
#include "controls.h"

#include <memory>
#include <vector>

class CBrush;
class CFont;
class CPen;

// Sent by the strip to its parent: the selection changed (wParam the new index, lParam the
// FOTabChangeRecord), an enabled tab was double-clicked, the selected tab was clicked again.
constexpr UINT FOWM_TABCTRL_SELCHANGED = 1434;
constexpr UINT FOWM_TABCTRL_DBLCLK = 1435;
constexpr UINT FOWM_TABCTRL_RECLICK = 1436;

// Valid while the selection change is being sent.
struct FOTabChangeRecord {
    UINT nCtrlId = 0;
    int nNewIndex = -1;
    int nOldIndex = -1;  // -1 without a previous selection
    CWnd* pNewPage = nullptr;
    CWnd* pOldPage = nullptr;
};

// One tab: captions, geometry, icon (not owned), page window and user data (neither owned).
class CFOTabCtrlObject : public CObject {
    DECLARE_DYNAMIC(CFOTabCtrlObject)
public:
    virtual BOOL HitTest(int x, int y) const { return m_rcTab.PtInRect(CPoint(x, y)); }
    virtual void OnHook1() {}
    virtual int OnHook2() { return 0; }
    virtual void OnHook3() {}
    virtual void OnHook4() {}

    CString m_strDisplay;
    int m_nWidth = 120;
    int m_nHeight = 0;
    CString m_strFull;
    int m_bShortened = 1;
    int m_bEnabled = 1;
    HICON m_hIcon = nullptr;
    CRect m_rcTab;
    int m_bSelected = 0;
    CWnd* m_pPage = nullptr;
    void* m_pData = nullptr;
};

class CFOTabWndBuddy : public CWnd {
    DECLARE_DYNAMIC(CFOTabWndBuddy)
public:
    // Side of the strip (exactly one): below, above, left or right of the pages.
    enum : DWORD { kBottom = 0x10, kTop = 0x20, kLeft = 0x40, kRight = 0x80, kSideMask = 0xF0 };

    CFOTabWndBuddy();
    ~CFOTabWndBuddy() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    virtual CFOTabCtrlObject* SetTabData(int nIndex, void* pData);
    virtual void CreateGdiObjects(DWORD dwStyle);
    virtual void DeleteGdiObjects();
    virtual CFOTabCtrlObject* NewTabObject() { return new CFOTabCtrlObject; }
    virtual void RecalcLayout();
    virtual void OnTabSelected(int nIndex);
    virtual CFOTabCtrlObject* InsertTab(int nIndex, CWnd* pPage, const CString& strCaption, void* pData);
    virtual BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    virtual CFOTabCtrlObject* AppendTab(CWnd* pPage, const CString& strCaption, void* pData);
    virtual void RemoveTab(int nIndex);
    virtual void SetTabText(int nIndex, const CString& strCaption);
    // The icon of the program's resource at the size; a missing one leaves the tab without.
    virtual void SetTabIconByName(int nIndex, LPCTSTR lpszName, int cx, int cy);
    virtual void SetTabIconById(int nIndex, UINT nID, int cx, int cy);
    virtual void SetTabIcon(int nIndex, HICON hIcon);
    virtual void SelectTab(int nIndex);
    virtual void AddTabToSelection(int nIndex);
    virtual int ClearSelection();
    virtual void InvalidateTab(int nIndex);
    virtual void EnableTab(int nIndex, BOOL bEnable);
    virtual BOOL IsTabEnabled(int nIndex) const;
    virtual void SetShortenText(BOOL bShorten);
    // Chooses the shown captions from the full length of all tabs, their icons' length and
    // the length the strip has.
    virtual void FitTextToLength(int nFullLength, int nIconLength, int nAvailable);
    virtual void GetTabRect(int nIndex, RECT* pRect) const;
    virtual void DrawTab(CDC* pDC, int nIndex);
    virtual void DrawTabContentUpright(CDC* pDC, CFOTabCtrlObject* pTab, DWORD dwStyle);
    virtual void DrawTabContent(CDC* pDC, CFOTabCtrlObject* pTab, DWORD dwStyle);
    // Embosses the DC's picture of w x h pixels in the grey look of disabled items.
    virtual void DrawDisabledImage(CDC* pDC, int nWidth, int nHeight);
    virtual void FillSolidRect(CDC* pDC, int x, int y, int cx, int cy, COLORREF cr);

    void SetIconSize(int nSize);
    int GetIconSize() const { return m_nIconSize; }
    void SetRaiseActiveTab(BOOL bOn, BOOL bRedraw);
    BOOL GetRaiseActiveTab() const { return m_bRaiseSelected; }
    void SetNoPageFrame(BOOL bOn, BOOL bRedraw);
    BOOL GetNoPageFrame() const { return m_bNoPageFrame; }
    void SetHorizontalText(BOOL bUpright, BOOL bRedraw);
    BOOL GetHorizontalText() const { return m_bUprightText; }
    void SetFlatLook(BOOL bFlat, BOOL bRedraw);
    BOOL GetFlatLook() const { return m_bFlatLook; }
    COLORREF GetFlatColor() const { return m_crFlat; }
    void SetBackgroundColor(COLORREF cr, BOOL bRedraw);
    COLORREF GetBackgroundColor() const { return m_crBack; }
    BOOL GetShowText() const { return m_bShowText; }
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // Null outside 0..count-1.
    CFOTabCtrlObject* GetTabAt(int nIndex) const;
    // Throws the not-supported exception for a missing tab.
    CFOTabCtrlObject* GetTabObject(int nIndex) const;
    BOOL GetTabInfo(int nIndex, CString& strCaption, BOOL& bSelected, CWnd*& pPage, void*& pData) const;
    BOOL GetCurSel(int& nIndex) const;
    // The last tab of the page wins.
    BOOL FindTabByWnd(CWnd* pPage, int& nIndex) const;
    // Whether the point lies in that tab and the tab is enabled.
    BOOL HitTestTab(int nIndex, CPoint point) const;
    int MeasureTabText(int nIndex, BOOL bFull) const;
    void MeasureAllTabs(int& nLength, int& nIconLength, BOOL bFull) const;
    int GetWidestTab() const;
    static COLORREF AdjustLightness(COLORREF cr, int nLightness, int nSaturation);
    // The tool at the point: index + 1 with the full caption when the caption is cut (or
    // captions are neither shown nor cut); -1 otherwise.
    int OnToolHitTest(CPoint point, CString& strText) const;
    DWORD GetSide() const;
    BOOL IsSideStrip() const { return (GetSide() & (kLeft | kRight)) != 0; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void CreateFonts(int nEscapement);
    void CreatePens();
    BOOL ParentTabStop() const;
    void DrawPageEdge(CDC* pDC, const CRect& rcClient);
    void DrawFocus(CDC* pDC, const CRect& rcTab);
    int TabLength(const CFOTabCtrlObject* pTab) const;
    int TabAt(CPoint point) const;

    std::vector<CFOTabCtrlObject*> m_tabs;
    int m_bNoPageFrame = 0;
    int m_bFlatLook = 0;
    int m_bUprightText = 0;
    int m_nUprightLength = 2;
    int m_bRaiseSelected = 1;
    int m_bShortenText = 1;
    int m_bHasSelection = 0;
    int m_nSelected = 0;
    HCURSOR m_hArrow = nullptr;
    int m_nIconSize = 12;
    int m_nTabHeight = 22;
    int m_nTabBreadth = 22;
    int m_nStartHorz = 7;
    int m_nStartVert = 7;
    int m_nGap = 1;
    int m_nCorner = 5;
    int m_bShowText = 1;
    std::unique_ptr<CFont> m_pBoldFont, m_pNormalFont;
    std::unique_ptr<CPen> m_pFlatPen, m_pBlackPen, m_pBlackPen2, m_pShadowPen, m_pHilitePen;
    std::unique_ptr<CBrush> m_pSelectedBrush, m_pOtherBrush;
    COLORREF m_crOtherText, m_crSelectedText, m_crBack, m_crSelectedFill, m_crOtherFill, m_crFlat = RGB(0, 0, 0);
};

class CFOTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CFOTabCtrl)
public:
    enum : DWORD {
        kTabsBottom = CFOTabWndBuddy::kBottom,
        kTabsTop = CFOTabWndBuddy::kTop,
        kTabsLeft = CFOTabWndBuddy::kLeft,
        kTabsRight = CFOTabWndBuddy::kRight,
        kSideFlags = 0x0FF0,
    };
    enum : UINT { kStripId = 52514 };

    CFOTabCtrl();
    ~CFOTabCtrl() override;

    // The control and its strip; FALSE when either cannot be made.
    virtual BOOL Create(CWnd* pParent, DWORD dwStyle, UINT nID);
    virtual BOOL CreateStrip(UINT nID);
    virtual CFOTabCtrlObject* InsertTab(int nIndex, CWnd* pPage, const CString& strCaption);
    virtual CFOTabCtrlObject* AppendTab(CWnd* pPage, const CString& strCaption);
    virtual void SetTabIconByName(int nIndex, LPCTSTR lpszName, int cx, int cy);
    virtual void SetTabIconById(int nIndex, UINT nID, int cx, int cy);
    virtual void SetTabIcon(int nIndex, HICON hIcon);
    virtual void RemoveTab(int nIndex);
    virtual void RemoveTabByWnd(CWnd* pPage);
    virtual void SetTabText(int nIndex, const CString& strCaption);
    virtual void SetTabTextByWnd(CWnd* pPage, const CString& strCaption);
    virtual void ActivateTab(int nIndex);
    virtual void ActivatePage(CWnd* pPage, int nIndex);
    virtual void ActivateTabByWnd(CWnd* pPage);
    virtual int ClearSelection();
    virtual CWnd* FocusActivePage();
    virtual void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd ? pWnd : GetParent(); }
    CFOTabWndBuddy* GetStrip() const { return m_pStrip.get(); }
    virtual void GetInsideRect(RECT* pRect) const;
    virtual void RecalcLayout();

    void SetDisplayOption(int nThickness, BOOL bRedraw);
    int GetThickness() const { return m_nThickness; }
    void SetHorizontalTabText(BOOL bUpright, BOOL bRedraw);
    void SetStripSetting(BOOL bFlat, BOOL bRedraw);
    void SetLayoutOption(BOOL bRings, BOOL bRedraw);
    BOOL GetRings() const { return m_bRings; }
    // Whether rings are drawn: side strip, upright captions and the option.
    BOOL ShowsRings() const;
    CWnd* GetActivePage() const { return m_pActivePage; }
    CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }
    // The ring centres along the side (none without rings).
    std::vector<CPoint> GetRingPoints() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Redraw(BOOL bRedraw, BOOL bStrip);
    void DrawRing(CDC* pDC, CPoint pt, BOOL bLeft);

    std::unique_ptr<CFOTabWndBuddy> m_pStrip;
    std::unique_ptr<CBrush> m_pRingBrush;
    int m_bRings = 1;
    int m_nStripHeight = 0;
    int m_nStripWidth = 0;
    int m_nThickness = 32;
    CWnd* m_pNotifyWnd = nullptr;
    DWORD m_dwSide = kTabsBottom;
    CWnd* m_pActivePage = nullptr;
};

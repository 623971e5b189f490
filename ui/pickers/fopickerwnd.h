#pragma once
// The popup that shows a picker list: item rectangles and separators, painting, hit tests,
// mouse tracking, arrow keys and tips. What an item shows and what a pick means is the list's.
#include "gdiobj.h"
#include "pickers/fopickerlist.h"
#include "wnd.h"

#include <memory>
#include <vector>

class FOPPickerBaseWnd : public CWnd, public FOPPickerHost {
    DECLARE_DYNAMIC(FOPPickerBaseWnd)
public:
    enum : int { kStateClosed = 0, kStateOpen = 1, kStateBusy = 2 };
    // Style bits of the frame: a raised or a sunken edge.
    enum : DWORD { kStyleRaised = 0x0001, kStyleSunken = 0x0002 };
    // The shadow of a themed popup, right and below.
    static constexpr int kShadowSize = 3;

    struct Tool {
        CRect rect;
        CString strText;
    };

    FOPPickerBaseWnd();
    ~FOPPickerBaseWnd() override;

    virtual BOOL HasFocusFrame() const { return FALSE; }
    virtual UINT GetClassStyle() const { return 0; }
    virtual void RebuildTooltips();
    // The picker as a child control at the rectangle's top left.
    virtual BOOL CreateChild(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, FOPPickerList* pList);
    // Opens under the anchor (screen pixels), or right of it with bDropRight, kept on the
    // screen; holds the mouse capture until it closes. FALSE when no window could be made.
    virtual BOOL CreatePopup(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, UINT nID, FOPPickerList* pList,
                             BOOL bDropRight, LPVOID lpParam = nullptr);
    // CreatePopup, then the events until the popup closed.
    virtual BOOL RunModal(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, UINT nID, FOPPickerList* pList,
                          BOOL bDropRight);
    // Closes without a pick, unless the list keeps the window.
    virtual void Cancel();
    void SetSelected(int nIndex) override;
    void OnListChanged(BOOL bLayout) override;
    // The item rectangles; answers the client size they need.
    virtual CSize Layout();

    // The last item holding the point, -1 for none.
    int HitTest(CPoint point) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CRect GetItemRect(int nItem) const;
    const CRect& GetSeparatorRect() const { return m_rcSeparator; }
    UINT GetSeparatorFlags() const { return m_nSeparatorFlags; }
    int GetState() const { return m_nState; }
    int GetHotIndex() const { return m_nHot; }
    int GetSelectedIndex() const { return m_nSelected; }
    int GetPressedIndex() const { return m_nPressed; }
    BOOL IsTracking() const { return m_bTracking; }
    FOPPickerList* GetList() const { return m_pList; }
    const std::vector<Tool>& GetTools() const { return m_tools; }
    const CRect& GetBodyRect() const { return m_rcBody; }
    // What the window shows, drawn as on the screen (the embossed picture when disabled).
    void Draw(CDC* pDC);

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnDestroy() override;

    // Mode 0 hover, 1 keyboard move, 2 commit. 0 once a pick closed the popup.
    BOOL SetHot(int nIndex, int nMode);
    void EndTracking(int nItem);
    void BeginTracking(CPoint point);
    void MoveByKey(UINT nChar);
    // The window rectangle at the screen point for the list's size.
    CRect Measure(CPoint pt);
    void CreateBrushes();
    void CloseWindow();
    void DrawPicture(CDC* pDC, BOOL bEmbossed);
    void DrawHotLook(CDC* pDC, const CRect& rc);
    void DrawPressedLook(CDC* pDC, const CRect& rc);
    void InvalidateItem(int nItem);
    BOOL IsHeader(int nItem) const { return nItem >= 0 && nItem < m_nHeaders; }
    BOOL IsCell(int nItem) const { return nItem >= m_nHeaders && nItem < m_nHeaders + m_nCells; }
    BOOL IsCustom(int nItem) const
    {
        return nItem >= m_nHeaders + m_nCells && nItem < m_nHeaders + m_nCells + m_nCustom;
    }
    BOOL IsFooter(int nItem) const { return nItem >= m_nHeaders + m_nCells + m_nCustom && nItem < GetItemCount(); }
    BOOL IsThemed() const;

    CRect m_rcBody;
    CRect m_rcShadow;
    CBrush m_brPattern;
    CBrush m_brFrame;
    std::vector<CRect> m_items;
    int m_nHeaders = 0, m_nCells = 0, m_nCustom = 0, m_nFooters = 0, m_nColumns = 1;
    int m_nMarginLeft = 0, m_nMarginTop = 0;
    int m_nCellWidth = 0, m_nCellHeight = 0;
    CRect m_rcSeparator;
    UINT m_nSeparatorFlags = 0;
    int m_nSelected = -1;
    int m_nHot = -1;
    int m_nPressed = -1;
    BOOL m_bTracking = FALSE;
    UINT m_nCtrlID = 0;
    int m_nState = kStateClosed;
    FOPPickerList* m_pList = nullptr;
    std::unique_ptr<CBitmap> m_pDisabledPicture;
    std::vector<Tool> m_tools;
    BOOL m_bPopup = FALSE;
};

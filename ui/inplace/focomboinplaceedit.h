#pragma once
// The combo in-place editor (an edit with a drop button and a list in a pop-up) and the list
// box that is itself the in-place control of list-box shapes.
#include "controls.h"
#include "gdiobj.h"
#include "inplace/foinplaceedit.h"

#include <memory>

class CFOInplaceDropButton;
class CFOComboListBox;

// Messages of the combo editor's window.
inline constexpr UINT FO_WM_COMBO_TAKE = 1965;     // take the current item and close
inline constexpr UINT FO_WM_COMBO_CLOSE = 1976;    // close; lParam nonzero: focus back to the editor
inline constexpr UINT FO_WM_COMBO_MOVED = 1987;    // the selection moved: take it, stay open
inline constexpr UINT FO_WM_COMBO_LOSTFOCUS = 1988;  // the list lost the focus (posted)

// The borderless pop-up that hosts the drop-down list.
class CFOComboDropWnd : public CWnd {
    DECLARE_DYNAMIC(CFOComboDropWnd)
public:
    explicit CFOComboDropWnd(CWnd* pOwner = nullptr) : m_pOwnerWnd(pOwner) {}
    ~CFOComboDropWnd() override;
    // At (left - 1, top), width + 1, on the desktop.
    BOOL CreateDrop(const CRect& rect);
    void SetColors(COLORREF crText, COLORREF crBack);
    CFOComboListBox* GetList() const { return m_pList; }
    void SetList(CFOComboListBox* pList) { m_pList = pList; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    COLORREF GetBackColor() const { return m_crBack; }
    BOOL UsesColors() const { return m_bUseColors; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;

    CFOComboListBox* m_pList = nullptr;
    CWnd* m_pOwnerWnd;
    int m_bUseColors = 0;
    CBrush m_brush;
    COLORREF m_crText = 0;
    COLORREF m_crBack = RGB(255, 255, 255);
};

// The list of the drop-down: its keys and clicks become the editor's messages.
class CFOComboListBox : public CListBox {
    DECLARE_DYNAMIC(CFOComboListBox)
public:
    explicit CFOComboListBox(CWnd* pOwner = nullptr);
    ~CFOComboListBox() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    void ClearInputFlags()
    {
        m_bKeyboardUsed = 0;
        m_bMouseDown = 0;
    }
    // Every item is 24 pixels high.
    virtual int GetItemHeight() const { return 24; }

protected:
    class InputFilter;
    friend class InputFilter;
    // FALSE lets the list's own handling go on.
    virtual bool OnListKeyDown(UINT nChar, bool bAlt);
    virtual bool OnListKeyUp(UINT nChar, bool bAlt);
    virtual void OnListMouseDown();
    virtual void OnListMouseUp();
    void OnKillFocus(CWnd* pNewWnd) override;

    int m_bKeyboardUsed = 0;
    int m_bMouseDown = 0;
    CWnd* m_pOwnerWnd;
    int m_nKeys = 0;
    int m_nLastSel = -1;
    int m_bLastAlnum = 0;
    std::unique_ptr<InputFilter> m_pFilter;
};

class CFOComboInplaceEdit : public CFOInplaceEdit {
public:
    // Value modes: the edit text is matched by text (0x01, 0x10), the value is the 0-based
    // (0x04) or the 1-based (0x08) item index.
    enum : int { kModeText = 0x01, kModeIndex = 0x04, kModeIndexPlusOne = 0x08, kModeTextToo = 0x10 };

    CFOComboInplaceEdit(CFODrawShape* pShape, UINT nListId = 2236, int nValueMode = 0);
    ~CFOComboInplaceEdit() override;

    virtual BOOL CancelDropDown(int& nResult);
    virtual CFOComboDropWnd* CreateDropWindow(CWnd* pOwner, const CRect& rect);
    virtual CFOComboListBox* CreateDropList(CFOComboDropWnd* pDrop, UINT nId);
    virtual void ShowDropDown(BOOL bShow);
    virtual BOOL IsDroppedDown() const { return m_pDropWnd != nullptr; }
    void CloseDropDown() { ShowDropDown(FALSE); }
    // The item lines (CR LF, CR or LF); an empty text is one blank item.
    void SetItems(const CString& strItems) override;
    virtual void OnItemChosen(CListBox* pList);
    virtual void FillList(CListBox* pList);
    // Under the control, 100 high, in shape coordinates.
    virtual void GetDropRect(CRect& rect, const CRect& rcControl);
    virtual void DestroyDropWindow(CFOComboDropWnd* pDrop);

    const CString& GetItems() const { return m_strItems; }
    int GetValueMode() const { return m_nValueMode; }
    CFOComboDropWnd* GetDropWindow() const { return m_pDropWnd; }
    CFOComboListBox* GetDropList() const { return m_pDropWnd ? m_pDropWnd->GetList() : nullptr; }
    CFOInplaceDropButton* GetDropButton() const { return m_pDropButton; }
    void SetItemsFromCanvas(BOOL bOn) { m_bItemsFromCanvas = bOn; }

    // The in-place control interface.
    BOOL SetActive(BOOL bActive) override;
    UINT OnCanvasMessage(UINT nMessage) override;
    void OnButtonClicked(CFOInplaceButton* pButton) override;
    void LayoutButtons(const CRect& rect) override;

protected:
    // The work area the list stays in (the monitor's of the editor window).
    virtual CRect GetWorkArea();
    // The drop rectangle in screen pixels.
    CRect DropRectOnScreen();
    // Places the list under the control, or above it when it would reach below the work area,
    // clipped to the work area.
    void PlaceDropRect(CRect& d, const CRect& rcControlScreen, const CRect& rcWork);
    BOOL OnEditWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    bool OnEditKey(QKeyEvent* pEvent) override;
    // Enter goes to the canvas, which moves on to the next form control.
    bool NotifiesEnter() override { return false; }
    void OnEditFocusIn() override;
    void OnCloseMessage(BOOL bFocusBack);
    void OnTakeMessage();
    void OnLostFocusMessage();
    // The focus back to the editor from the closed list.
    void FocusEditor();
    CWnd* CanvasWnd();

    int m_bItemsFromCanvas = 1;
    int m_nValueMode;
    int m_nListStyle = 0;
    int m_bRedrawShape = 0;
    int m_nSpare = 1;
    CString m_strItems;
    CFOInplaceDropButton* m_pDropButton;
    UINT m_nListId;
    CFOComboDropWnd* m_pDropWnd = nullptr;
    int m_nRowHeight = 0;
};

// The list box of list-box shapes: the selected item is the control's text.
class CFOListBoxInplaceControl : public CListBox, public CFOInplaceControl {
public:
    explicit CFOListBoxInplaceControl(CFODrawShape* pShape = nullptr);
    ~CFOListBoxInplaceControl() override;
    virtual BOOL Create(CWnd* pParent, UINT nId, const CRect* pRect);
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CListBox::Create(dwStyle, rect, pParentWnd, nID);
    }
    void SetItems(const CString& strItems) override;

    CWnd* GetWindow() override { return IsWindow() ? this : nullptr; }
    void GetText(CString& strText) override;
    using CListBox::GetText;
    BOOL SetText(const CString& strText) override;
    void SetModified(BOOL bModified) override { m_bModified = bModified; }
    BOOL IsModified() override { return m_bModified; }
    BOOL SetActive(BOOL bActive) override;
    BOOL IsActive() override { return m_bActive && IsWindow(); }
    void Hide() override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    BOOL OnMessage(UINT nMessage, WPARAM wParam, int x, int y) override;
    BOOL OnParentCommand(WPARAM wParam, LPARAM lParam) override;
    // The window operations the shape drives.
    void SetFocus() override { CListBox::SetFocus(); }
    CRect GetWindowRect() override;
    void Show(BOOL bShow) override { ShowWindow(bShow ? SW_SHOW : SW_HIDE); }
    void MoveWindow(const CRect& rect, BOOL bRepaint) override;
    void SetEditFont(CFont* pFont, BOOL bRedraw) override { SetFont(pFont, bRedraw); }
    void InvalidateControlWindow() override { Invalidate(); }
    void UpdateControlWindow() override { UpdateWindow(); }

protected:
    class InputFilter;
    friend class InputFilter;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    // A key of the list's own; TRUE when the canvas took it (the list sees it no more).
    bool OnListKey(UINT nMessage, UINT nChar, bool bCtrl);
    void OnListMouseUp();
    // Selects the row under the point of the shape (logical), as a click there would; before
    // the list has its place on the canvas, once it gets it.
    void ClickAt(const CPoint& point);
    void ClickPending();

    int m_bActive = 1;
    int m_bModified = 0;
    COLORREF m_crText;
    int m_nSpare = 0;
    CString m_strText;
    std::unique_ptr<InputFilter> m_pFilter;
    BOOL m_bClickPending = FALSE;
    CPoint m_ptClick;
};

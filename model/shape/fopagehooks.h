#pragma once
// What a draw shape asks of the page that owns it, of the canvas that shows it and of the
// user interface around them. The page model, the canvas core and the windows implement these.
#include "cstring.h"
#include "geometry.h"

class CDC;
class CFODrawShape;
class CFOInplaceControl;
class CFOBaseProperties;
class CObject;
class CFont;
class CWnd;
class FOCanvasHooks;

// The page model as its shapes see it.
class FOPageModelHooks {
public:
    virtual ~FOPageModelHooks() = default;

    // Length of the rotation handle's stem in logical units (14 in a new page).
    virtual int GetRotateHandleDistance() const = 0;
    // Side of the selection handles in logical units (8 in a new page).
    virtual int GetHandleSize() const = 0;
    // The bounds-changed flag; a shape's UpdateBounds sets it to 1.
    virtual void SetBoundsChanged(int nFlag) = 0;
    // Marks the page's cached shape bounds stale.
    virtual void InvalidateBounds() = 0;
    // The canvas that shows the page, or null.
    virtual FOCanvasHooks* GetFirstObserver() = 0;
    // Name tokens of captions are replaced only while this is not 0 (1 in a new page).
    virtual int IsSubstitutionOn() const = 0;
    virtual void SetSubstitutionOn(int nFlag) = 0;
    // The value text of a name for the current record; the plain page answers "".
    virtual void GetVariableText(CString& strText, const CString& strName) = 0;
    // An x length in the page's unit converted to logical units.
    virtual void ConvertToPixelsX(double& dResult, double dValue) = 0;
    // A length in the unit (FOUnit) into logical units, in place (nAxis 1 vertical).
    virtual void ConvertToPixelsX(int nUnit, double& dValue, int nAxis) = 0;
    virtual void SetDirtyValue(int nValue) = 0;
    // The page property "Design Mode" (2022) of the page's form properties.
    virtual BOOL IsDesignMode() = 0;
    // Non-zero while a template page shows record values; the plain page answers 0.
    virtual int GetDataMode() const { return 0; }
    // A table cell's text with a column aggregate (SUM(n), ...) evaluated; the plain page
    // answers the text unchanged.
    virtual CString EvaluateTableFunction(CFODrawShape* /*pTable*/, int /*nRow*/, int /*nColumn*/,
                                          const CString& strText)
    {
        return strText;
    }
};

// The canvas core as its shapes see it. Hooks that the canvas core leaves empty have empty
// bodies here; canvas windows override them.
class FOCanvasHooks {
public:
    virtual ~FOCanvasHooks() = default;

    // Invalidates the rectangle inflated by half the handle size plus 4.
    virtual void InvalidateShapeRect(const CRect& rcLogical) = 0;
    // Converts the rectangle in place from logical to device units and normalises it.
    virtual void LogicalToDeviceRect(CRect* pRect) = 0;
    // Notifications the canvas passes on to its document as changes.
    virtual void OnShapeMoved(CFODrawShape* pShape) = 0;
    virtual void OnShapePropertyChanged(CFODrawShape* pShape, const int* pnObjectId, CFOBaseProperties* pNew) = 0;
    // Text hooks of a shape; the canvas core answers null.
    virtual void* OnShapeText(CFODrawShape*, const CString*) { return nullptr; }
    virtual void* QueryShapeText(CFODrawShape*, CString*) { return nullptr; }
    // Adjusts a point size to the canvas's logical scale.
    virtual void AdjustFontPointSize(double& dPointSize, double dFactor) = 0;

    // With *pbFlag set: marks the page bounds stale, the document modified and recomputes the
    // page extents; then invalidates the affected rectangle.
    virtual void InvalidateDocRect(CObject* pHint, int nUnused, const int* pbFlag) = 0;
    // Nothing while the update lock is set or without a page.
    virtual void InvalidateLogRect(const CRect& rc, int nFlag1, int nFlag2) = 0;
    // The window that hosts the canvas.
    virtual CWnd* GetCanvasWnd() = 0;
    // 1 divided by the larger of the two scale factors.
    virtual double GetInverseScale() = 0;
    // 1 while y grows down the canvas, -1 while it grows up.
    virtual int GetYAxisDirection() { return 1; }
    // Value-driven moves and redraws (nothing while the page is in design mode).
    virtual void ApplyShapeValue(CFODrawShape* pShape, const double* pdValue) = 0;
    virtual void OnShapeValueChanged(CFODrawShape* pShape, const double* pdValue) = 0;
    // Per-shape window timers: the id of the new timer; the canvas calls the shape's OnTimer.
    virtual UINT StartShapeTimer(CFODrawShape* pShape, UINT nElapse) = 0;
    virtual void StopShapeTimer(UINT nTimerId) = 0;
    virtual void OnShapeMouseDownEvent(CFODrawShape*, int, const CString&) {}
    // Types 1 and 2 open the string as a link, 3 and 4 through the shape's ExecuteHyperlink.
    virtual void OnShapeMouseUpEvent(CFODrawShape* pShape, const int* pnEventType, const CString& strEvent) = 0;
    // A shape entered a new state (its state text); a click changed a shape's value (composites
    // pass -1). Both empty in the canvas core.
    virtual void OnShapeStateChanged(CFODrawShape* /*pShape*/, const CString& /*strState*/) {}
    virtual void OnShapeValueClicked(CFODrawShape* /*pShape*/, int* /*pnCode*/) {}
    virtual void* OnShapeDoubleClick(CFODrawShape*) { return nullptr; }
    virtual void* OnShapeRightButton(CFODrawShape*) { return nullptr; }

    // Reports of form shapes in form mode: a new value text, a new numeric value, a new state
    // (check state, selected tab, -1 for a completed click).
    virtual void OnFormValueTextChanged(CFODrawShape* /*pShape*/, const CString& /*strText*/) {}
    virtual void OnFormValueChanged(CFODrawShape* /*pShape*/, const double* /*pdValue*/) {}
    virtual void OnFormStateChanged(CFODrawShape* /*pShape*/, const int* /*pnState*/) {}
    // The control of the edited form shape lost the focus: the canvas ends the form edit.
    virtual void EndFormShapeEdit(CFODrawShape* /*pShape*/) {}
    // Fills the choice list of a combo or list control before the list drops down.
    virtual void FillFormChoiceList(CFODrawShape* /*pShape*/, CString& /*strList*/) {}
    // An item of a combo control's list was taken (its index and the text the edit shows).
    virtual void OnComboItemChosen(int /*nIndex*/, const CString& /*strText*/, CFODrawShape* /*pShape*/) {}
    // A menu button's item was chosen: its value ("n#target" opens or runs the target).
    virtual void OnMenuButtonItem(CFODrawShape* /*pShape*/, const CString& /*strValue*/) {}
    // The first ancestor of the canvas window that is not a child; owner of pop-up menus.
    virtual CWnd* GetTopLevelHostWnd() { return nullptr; }
    // A key (WM_KEYDOWN, WM_KEYUP, WM_SYS...) the shape's editor leaves: Tab, Enter and the
    // arrows at the text's edge move on or end editing. TRUE when the canvas used it.
    virtual BOOL OnInplaceControlKey(CFODrawShape* /*pShape*/, UINT /*nMessage*/, UINT /*nChar*/, UINT /*nFlags*/)
    {
        return FALSE;
    }
    // The shape's editor lost the focus to another window.
    virtual void OnInplaceEditEnded(CFODrawShape* /*pShape*/) {}
};

// The in-place caption editor window as the shape sees it; deleting it destroys the window.
class FOInplaceEditor {
public:
    virtual ~FOInplaceEditor() = default;
    // The window text, "" while the prompt text is shown.
    virtual void GetEditText(CString& strText) = 0;
    // An empty text keeps the prompt while it is shown.
    virtual void SetEditText(const CString& strText) = 0;

    // The window operations the shape drives; rectangles and margins are device units of the
    // parent window. Creates the window as a child of the parent; FALSE when it cannot be.
    virtual BOOL Create(CWnd* /*pParent*/, DWORD /*dwStyle*/, const CRect& /*rect*/, UINT /*nId*/) { return TRUE; }
    virtual DWORD GetStyle() { return 0; }
    virtual void SetStyle(DWORD /*dwStyle*/) {}
    // With soft line breaks on, wrapped lines end with "\r\r\n" in the window text.
    virtual void SetFormatLines(BOOL /*bOn*/) {}
    // The font stays the caller's.
    virtual void SetEditFont(CFont* /*pFont*/, BOOL /*bRedraw*/) {}
    virtual void ResetMask() {}
    virtual void SetFocus() {}
    virtual void GetSel(int& nStart, int& nEnd) { nStart = nEnd = 0; }
    virtual void SetSel(int /*nStart*/, int /*nEnd*/) {}
    virtual void ScrollCaret() {}
    virtual void SetMargins(int /*nLeft*/, int /*nRight*/) {}
    virtual CRect GetWindowRect() { return CRect(); }
    virtual void SetRedraw(BOOL /*bRedraw*/) {}
    virtual void Show(BOOL /*bShow*/) {}
    virtual void MoveWindow(const CRect& /*rect*/, BOOL /*bRepaint*/) {}
    virtual void ShowCaret() {}
};

class CFOInplaceButton;
class CPtrList;

// The control laid over a form shape while it is edited in form mode: the editor's window
// operations, plus text, activation, painting into the shape's DC and the input the shape
// forwards. It owns the small buttons drawn inside it (drop arrows, spin arrows, ".." and icon
// buttons), which are no windows. Deleting it destroys its window and its buttons.
class CFOInplaceControl : public FOInplaceEditor {
public:
    explicit CFOInplaceControl(CFODrawShape* pShape = nullptr) : m_pShape(pShape) {}
    ~CFOInplaceControl() override;
    CFOInplaceControl(const CFOInplaceControl&) = delete;
    CFOInplaceControl& operator=(const CFOInplaceControl&) = delete;

    CFODrawShape* GetShape() const { return m_pShape; }
    // The control's window; null when it has none.
    virtual CWnd* GetWindow() { return nullptr; }
    // Active only while a window exists; answers the new state.
    virtual BOOL SetActive(BOOL /*bActive*/) { return FALSE; }
    virtual BOOL IsActive() { return FALSE; }
    virtual void SetModified(BOOL /*bModified*/) {}
    virtual BOOL IsModified() { return FALSE; }
    // The control's text while it is active.
    virtual void GetText(CString& strText) { strText.Empty(); }
    // FALSE without a window.
    virtual BOOL SetText(const CString& /*strText*/) { return FALSE; }
    // A number editor's value, decimals and whether a minus may be typed (1); others ignore it.
    virtual void SetNumberFormat(double /*dValue*/, int /*nDecimals*/, int /*nAllowNegative*/) {}
    // A combo or list control's item lines; others ignore them.
    virtual void SetItems(const CString& /*strItems*/) {}
    // A multi-column list's current row (0 the first row after the titles); others ignore it.
    virtual void SetCurrentRow(int /*nRow*/) {}
    // A spin editor's range, unordered as given; others ignore it.
    virtual void SetRange(int /*nMin*/, int /*nMax*/) {}
    // A masked editor's mask, prompt character and length; others ignore it.
    virtual void SetMask(const CString& /*strMask*/, const CString& /*strPrompt*/, int /*nMaxLength*/) {}
    // Opens a calculator over the control with the value; its result comes back through
    // SetCalculatorResult. FALSE when the control has none.
    virtual BOOL OpenCalculator(double /*dValue*/) { return FALSE; }
    // A calculator's result text, shown as the editor's number.
    virtual void SetCalculatorResult(const CString& /*strText*/) {}
    virtual void Hide() {}
    // Lays the buttons out in the control rectangle and draws them in list order.
    virtual void DrawButtons(CDC* pDC);
    // Input the shape forwards (logical points of the shape); TRUE when a button used it. Down
    // messages go to the first button hit, which becomes current; double clicks to the first
    // hit button that answers; moves and up messages to the current button.
    virtual BOOL OnMouseMove(UINT nFlags, const CPoint& point);
    virtual BOOL OnLButtonDown(UINT nFlags, const CPoint& point);
    virtual BOOL OnLButtonUp(UINT nFlags, const CPoint& point);
    virtual BOOL OnLButtonDblClk(UINT nFlags, const CPoint& point);
    virtual BOOL OnRButtonDown(UINT nFlags, const CPoint& point);
    virtual BOOL OnRButtonUp(UINT nFlags, const CPoint& point);
    virtual BOOL OnRButtonDblClk(UINT nFlags, const CPoint& point);
    virtual BOOL OnMButtonDown(UINT nFlags, const CPoint& point);
    virtual BOOL OnMButtonUp(UINT nFlags, const CPoint& point);
    virtual BOOL OnMButtonDblClk(UINT nFlags, const CPoint& point);
    virtual BOOL OnMouseLeave() { return FALSE; }
    // Keys go to the current button.
    virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Every button stops tracking; every button hears of the lost focus.
    virtual void CancelButtons();
    virtual void OnKillFocus();
    // WM_CHAR as a character or, with a held lead unit, a joined pair; other messages FALSE.
    virtual BOOL OnMessage(UINT nMessage, WPARAM wParam, int x, int y);
    virtual BOOL OnCharCode(UINT /*nChar*/, int /*x*/, int /*y*/) { return FALSE; }
    virtual BOOL OnCharText(const CString& /*strText*/, int /*x*/, int /*y*/) { return FALSE; }
    // Deactivates, clears the modified flag and the current button, lays the buttons out again
    // and activates.
    virtual void Reset();
    // A button of the control was clicked: the shape's drop-down hook.
    virtual void OnButtonClicked(CFOInplaceButton* pButton);
    virtual void LayoutButtons(const CRect& /*rect*/) {}
    // The shape's normal bounding rectangle; 0, 0, 100, 100 without a shape.
    virtual void GetControlRect(CRect& rect);
    // Invalidates the shape and the whole window.
    virtual void Redraw();
    // The window painted at once (after a button press) and invalidated; nothing without one.
    virtual void UpdateControlWindow() {}
    virtual void InvalidateControlWindow() {}
    // Scrolling of the canvas (WM_HSCROLL, WM_VSCROLL) redraws an active control; other
    // messages answer their code.
    virtual UINT OnCanvasMessage(UINT nMessage);
    virtual BOOL OnCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }
    virtual BOOL OnParentCommand(WPARAM /*wParam*/, LPARAM /*lParam*/) { return FALSE; }
    virtual BOOL CanBeginEdit() { return TRUE; }
    virtual void OnTextChanged() {}
    virtual BOOL QueryFalseHook() { return FALSE; }
    virtual BOOL QueryTrueHook() { return TRUE; }

    CFOInplaceButton* GetCurrentButton() const { return m_pCurrentButton; }
    void SetCurrentButton(CFOInplaceButton* pButton) { m_pCurrentButton = pButton; }
    int GetButtonCount() const;
    // Appends a button; the control owns it from then on.
    void AddButton(CFOInplaceButton* pButton);
    CFOInplaceButton* GetButton(int nIndex) const;

    // The line of the items (CR LF, CR or LF breaks) equal to the text ignoring case, else
    // (unless bExactOnly) the first that starts with it; its index, or -1 and an empty found
    // text. An empty text answers -1.
    virtual int FindListItem(const CString& strText, const CString& strItems, CString& strFound, BOOL bExactOnly);

    // Clipboard and selection as plain text: Copy puts the selected text on the clipboard (FALSE
    // when there is none or the clipboard is busy, which then keeps what it held); Paste hands
    // the clipboard's text to ReplaceSelection (TRUE when there was some); Cut copies, then
    // removes the selection.
    virtual BOOL Copy();
    virtual BOOL Paste();
    virtual BOOL Cut();
    virtual BOOL CanCopy() { return TRUE; }
    virtual BOOL CanCut() { return FALSE; }
    // Text is on the clipboard.
    virtual BOOL CanPaste();
    virtual BOOL ClearText() { return FALSE; }
    virtual void ReplaceSelection(const CString& /*strText*/) {}
    // The selected text and TRUE; the whole text and FALSE when nothing is selected.
    virtual BOOL GetSelectedText(CString& strText)
    {
        GetText(strText);
        return FALSE;
    }
    // Asked before SetText takes a text.
    virtual BOOL ValidateText(const CString& /*strText*/) { return TRUE; }
    DWORD_PTR GetUserData() const { return m_dwUserData; }
    void SetUserData(DWORD_PTR dwData) { m_dwUserData = dwData; }

    void GetEditText(CString& strText) override { GetText(strText); }
    void SetEditText(const CString& strText) override { SetText(strText); }

protected:
    // Lays the buttons out in the control rectangle.
    void LayoutForInput();
    // With the clipboard open: puts the text in a text format (TRUE when taken), or reads that
    // format up to its first zero unit (FALSE when there is none, or when it is longer than nMax
    // units; nMax < 0 takes any length).
    static BOOL PutClipboardText(UINT nFormat, const CString& strText);
    static BOOL ReadClipboardText(UINT nFormat, int nMax, CString& strText);
    CFODrawShape* m_pShape = nullptr;
    // A held first UTF-16 unit that joins the next typed one (FOGetPendingCharText).
    int m_bPendingLead = 0;
    WORD m_wPendingLead = 0;
    int m_bLayoutDone = 0;

private:
    CPtrList* m_pButtons = nullptr;
    CFOInplaceButton* m_pCurrentButton = nullptr;
    DWORD_PTR m_dwUserData = 0;
};

// A typed character as text: the held lead unit and the character when the flag is set (the
// flag is cleared, answer 1), else the character alone (answer 0).
inline int FOGetPendingCharText(UINT nChar, CString& strText, int& bPending, WORD& wLead)
{
    strText.Empty();
    if (bPending) {
        bPending = 0;
        strText += static_cast<TCHAR>(wLead);
        strText += static_cast<TCHAR>(nChar);
        return 1;
    }
    strText += static_cast<TCHAR>(nChar);
    return 0;
}

// The kill-focus step of a form shape's control: with a new focus window other than the canvas
// window, the canvas window gets WM_KILLFOCUS and the canvas hears that the edit ended.
void FOEndShapeInplaceEdit(CFOInplaceControl* pControl, CWnd* pNewFocus);

// A shape whose in-place editor completes typed text: its candidates in index order.
class FOCompletionSource {
public:
    virtual ~FOCompletionSource() = default;
    virtual int GetCompletionCount() = 0;
    virtual CString GetCompletionAt(int nIndex) = 0;
};

// Run-mode presses: what the canvas asks of the form-control shapes and of list controls.
// A form-control shape: its in-place control and the composite a press reached it through.
class FOFormControlOps {
public:
    virtual ~FOFormControlOps() = default;
    // Opens the control at the logical point; TRUE without effect when label editing is off or
    // the shape is disabled, FALSE when no control could be made.
    virtual BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) = 0;
    // The open control, or null when none is open.
    virtual CFOInplaceControl* GetInplaceControl() = 0;
    // Closes the open control; safe when none is open.
    virtual void EndInplaceEdit() = 0;
    virtual void SetOwnerGroup(CFODrawShape* pGroup) = 0;
    // A value that must not be written or shown in clear (a password).
    virtual BOOL IsSecretValue() { return FALSE; }
};

// A list control's click zones (logical points).
class FOListControlOps {
public:
    virtual ~FOListControlOps() = default;
    // 1 on the previous arrow, 2 on the next arrow, 0 elsewhere.
    virtual int HitTestListArrow(const CPoint& point) = 0;
    // The item under the point becomes the current one; FALSE when there is none.
    virtual BOOL SelectItemAtPoint(const CPoint& point) = 0;
    virtual void SelectPrevious() = 0;
    virtual void SelectNext() = 0;
    // The text of an in-place row edit goes to the selected row.
    virtual void SetSelectedItemText(const CString& strText) = 0;
};

// A sub-graph's expand and collapse button.
class FOSubGraphOps {
public:
    virtual ~FOSubGraphOps() = default;
    // The sub-graph whose button is under the page point (itself or, expanded, a nested one),
    // or null.
    virtual CFODrawShape* ToggleButtonAtPoint(const CPoint& point, UINT nFlags) = 0;
    // While clear, the children are neither drawn nor hit.
    virtual BOOL IsExpanded() const { return TRUE; }
    // The sub-graph alone to its size before collapsing, or into the collapsed box.
    virtual void ExpandForward() {}
    virtual void CollapseForward() {}
    // The same on the sub-graph, then on every nested sub-graph in child order.
    virtual void ExpandAll() {}
    virtual void CollapseAll() {}
};

// Links with bend points the user drags (turned-corner and break-centre links).
class FOCornerLinkOps {
public:
    virtual ~FOCornerLinkOps() = default;
    // Turned-corner links route in horizontal and vertical segments; break-centre links do not.
    virtual BOOL IsTurnCornerLink() { return TRUE; }
    // Whether the segment after point nIndex runs horizontally.
    virtual BOOL IsHorizontalSegment(int /*nIndex*/) { return FALSE; }
    // Moves the segment from point nIndex - 1 to point nIndex across its direction; FALSE
    // for an index that names no such segment.
    virtual BOOL MoveSegment(int /*nIndex*/, int /*dx*/, int /*dy*/) { return FALSE; }
};

// The outlines of the callout shapes, which the canvas's creation feedback draws the same way
// (device units); installed by the callout family through FOCalloutGeometryHook().
class FOCalloutGeometry {
public:
    virtual ~FOCalloutGeometry() = default;
    // The caption's three-point leader from the tail tip to the body rectangle.
    virtual void GetCaptionLeader(const CPoint& ptTip, const CRect& rcBody, CPoint* pLeader) = 0;
    // The closed outline of callout type 85, 86 or 87 fitted to the body with its tail to the
    // tip, at most nMax points; answers the count (0 when the type has none).
    virtual int GetCalloutOutline(int nType, const CRect& rcBody, const CPoint& ptTip, CPoint* pPoints, int nMax) = 0;
};
inline FOCalloutGeometry*& FOCalloutGeometryHook()
{
    static FOCalloutGeometry* s_pGeometry = nullptr;
    return s_pGeometry;
}

// Services of the user interface that shapes use: message boxes and cursors. Steps left null
// do nothing (a message box then answers IDOK, cursors stay unset).
struct FOShapeUIHooks {
    // Shows a message box; nType holds the MB_ style and icon bits.
    int (*pfnMessageBox)(const CString& strText, UINT nType) = nullptr;
    // A cursor of the program's resources (bStock FALSE) or a system cursor (bStock TRUE).
    HANDLE (*pfnLoadCursor)(UINT nId, BOOL bStock) = nullptr;
    HANDLE (*pfnGetCursor)() = nullptr;
    void (*pfnSetCursor)(HANDLE hCursor) = nullptr;
    // A new caption editor window object for the shape, not yet created; null when there is
    // no window layer.
    FOInplaceEditor* (*pfnCreateInplaceEditor)(CFODrawShape* pShape) = nullptr;
    // A new in-place control of the named control class ("CFOInplaceEdit", ...) for a form
    // shape, not yet created; null when no control of that class is registered.
    CFOInplaceControl* (*pfnCreateInplaceControl)(const char* pszClassName, CFODrawShape* pShape) = nullptr;
    // Sends WM_KILLFOCUS to the canvas window naming the window that took the focus (the
    // kill-focus step of in-place controls); null sends nothing.
    void (*pfnSendKillFocus)(CWnd* pCanvasWnd, CWnd* pNewFocus) = nullptr;
};
FOShapeUIHooks& FOGetShapeUIHooks();

// The clipboard format under which shapes are copied and pasted, registered at start-up.
inline constexpr const TCHAR* kFOShapeClipboardFormatName = u"Drovik Enterprise Shape";
UINT FOGetShapeClipboardFormat();
// Registers clipboard format names; the user interface installs the system's registration.
// Without one, names get numbers of their own from 0xC000 on, the same number for the same name.
void FOSetClipboardFormatRegistrar(UINT (*pfnRegister)(LPCTSTR lpszName));
UINT FORegisterClipboardFormat(LPCTSTR lpszName);

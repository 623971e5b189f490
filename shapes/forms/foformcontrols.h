#pragma once
// The small controls of a form: check boxes and labels, radio groups, combo and list boxes and
// the push, menu and bitmap buttons. Check boxes, radio groups and buttons have no window in
// form mode: a windowless button adapter takes the forwarded mouse and keys.
#include "forms/foeditboxshape.h"

class CBitmap;

// The window ids of the combo and list box controls.
inline constexpr UINT FO_ID_COMBO_CONTROL = 2235;
inline constexpr UINT FO_ID_COMBO_LIST = 2236;
inline constexpr UINT FO_ID_TABBED_COMBO_CONTROL = 2240;
inline constexpr UINT FO_ID_LISTBOX_CONTROL = 2241;
// The first command id of a menu button's pop-up menu.
inline constexpr UINT FO_ID_MENU_BUTTON_FIRST = 31050;
// The default picture of a bitmap button and the icons of the list control's header and rows.
inline constexpr UINT FO_IDB_BITMAP_BUTTON = 29314;
inline constexpr UINT FO_IDI_LIST_HEADER = 29189;
inline constexpr UINT FO_IDI_LIST_ROW = 29199;

// Registers the form controls for their type ids (tests call it again).
void FORegisterFormControls();
// Our own pictures for the bitmap button and the list control's icons, unless present; once.
void FORegisterFormPictures();

// The lines of a text: breaks at CR, LF and CR LF; no empty last line after a final break.
void FOSplitTextLines(const CString& strText, CStringArray& arLines);
// The first of the lines to draw so that the one equal to the value shows: lines of height h
// from the first rectangle down are scrolled off while they end below the bottom and the value
// has not been reached; 0 when no line equals the value.
int FOFirstShownLine(const CStringArray& arLines, const CString& strValue, const CRect& rcFirst, int h, int nBottom);

class CFOCheckShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOCheckShape)
public:
    static constexpr int kTypeId = 6;

    // Checked (state 1) until read back or copied.
    CFOCheckShape();
    // The state is the source's initial state (9301), not its current one.
    CFOCheckShape(const CFOCheckShape& other);
    CFODrawShape* Copy() const override { return new CFOCheckShape(*this); }
    // The form-base record; reading sets the state from 9301.
    void Serialize(CArchive& ar) override;
    // The form base's; the state stays.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;

    BOOL GetButtonRight();
    int GetCheckBoxSize();
    void SetCheckBoxSize(int nSize);
    int GetCheckBoxStyle();
    void SetCheckBoxStyle(int nStyle);
    int GetInitialState();
    int GetThreeState();
    CString GetUncheckedCaption();
    CString GetCheckedCaption();
    CString GetThirdStateCaption();
    int GetCheckState() const { return m_nCheckState; }
    void SetCheckState(int nState) { m_nCheckState = nState; }
    BOOL IsHot() const { return m_bHot; }

    // The value text of the current state.
    void GetCaption(CString& strCaption) override;
    // The state from a value text.
    void SetCaption(const CString& strCaption) override;
    // An equal text changes nothing.
    void SetValueText(const CString& strText) override;
    // The caption property's text.
    CString GetCheckValueText();
    using CFOPEFormBaseShape::ApplyStyleIndex;
    void ApplyStyleIndex(const int* pnIndex, const CString& strName);
    // Adds one, modulo 3 when three-state, and reports the state to the canvas.
    void Toggle();

    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;

    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void* OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnRButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd* pNewWnd) override;
    virtual void CaptureMouse(BOOL bCapture);

    // The box in the normal bounding rectangle (before the frames).
    CRect GetBoxRect();

protected:
    void DrawGlyphAndLabel(CDC* pDC, CRect rcBox, BOOL bFlat);

    int m_bHot = 0;
    int m_nCheckState = 1;
};

class CFOLabelShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOLabelShape)
public:
    static constexpr int kTypeId = 252;

    CFOLabelShape();
    CFOLabelShape(const CFOLabelShape& other);
    CFODrawShape* Copy() const override { return new CFOLabelShape(*this); }

    // Keeps the canvas and opens nothing (FALSE) when editable; TRUE otherwise.
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}
    CString GetDrawText() override { return CFOPEFormBaseShape::GetDrawText(); }
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The box shadow only for a filled label; the text shadow is drawn with the body.
    void OnDrawShadow(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // Labels keep the rotation handle of drawn shapes.
    BOOL CalcRotateHandlePoint(CPoint& point) override { return CFODrawShape::CalcRotateHandlePoint(point); }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnMouseLeave() override {}
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd*) override {}
    virtual void CaptureMouse(BOOL bCapture);

protected:
    void DrawLabelBody(CDC* pDC);
};

class CFORadioShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFORadioShape)
public:
    static constexpr int kTypeId = 7;

    CFORadioShape();
    CFORadioShape(const CFORadioShape& other);
    CFODrawShape* Copy() const override { return new CFORadioShape(*this); }
    // The form base's; the selection stays.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;

    BOOL GetHorizontal();
    BOOL GetButtonRight();
    int GetMarkSize();
    int GetItemGap();
    int GetRowSpacing();
    int GetSelectedIndex() const { return m_nSelected; }
    void SetSelectedIndex(int nIndex) { m_nSelected = nIndex; }
    int GetItemCount() const { return m_nItemCount; }
    // The non-empty lines of the choice list.
    void GetItems(CStringArray& arItems);

    // The selected index ("%u").
    CString GetValueText() const override;
    // The same, kept as the value text.
    CString GetRadioValueText();
    void SetValueText(const CString& strText) override;
    void GetCaption(CString& strCaption) override;
    void SetCaption(const CString& strCaption) override;
    using CFOPEFormBaseShape::ApplyStyleIndex;
    void ApplyStyleIndex(const int* pnIndex, const CString& strName);

    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    virtual void DrawItems(CDC* pDC, BOOL b3d);
    // Selects the item under the point (measured on the DC, a screen-compatible one when null)
    // and reports the index, hit or not.
    virtual void SelectItemAt(const CPoint& point, BOOL bInvalidate, CDC* pMeasureDC = nullptr);

    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void* OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd* pNewWnd) override;
    virtual void CaptureMouse(BOOL bCapture);

protected:
    void ReportSelection();

    int m_bHot = 0;
    int m_bPressed = 0;
    int m_bRedrawOnChange = 1;
    int m_nSelected = 0;
    int m_nItemCount = 0;
};

class CFOComboBoxShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOComboBoxShape)
public:
    static constexpr int kTypeId = 8;

    CFOComboBoxShape();
    CFOComboBoxShape(const CFOComboBoxShape& other);
    CFODrawShape* Copy() const override { return new CFOComboBoxShape(*this); }

    virtual void DrawComboContent(CDC* pDC, BOOL bFlat);
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    const CRect& GetDropButtonRect() const { return m_rcDropButton; }

protected:
    BOOL CreateComboControl(FOCanvasHooks* pView, DWORD dwStyle, UINT nId, BOOL bTabbed);

    CRect m_rcDropButton;
};

class CFOTabbedComboShape : public CFOComboBoxShape {
    DECLARE_SERIAL(CFOTabbedComboShape)
public:
    static constexpr int kTypeId = 45;

    CFOTabbedComboShape();
    CFOTabbedComboShape(const CFOTabbedComboShape& other);
    CFODrawShape* Copy() const override { return new CFOTabbedComboShape(*this); }
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    // The key column of the row last chosen in the editor's list.
    const CString& GetChosenKey() const { return m_strText; }
    void SetChosenKey(const CString& strKey) { m_strText = strKey; }

protected:
    CString m_strText;
};

class CFOListBoxShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOListBoxShape)
public:
    static constexpr int kTypeId = 9;

    CFOListBoxShape();
    // No canvas of the source: a pasted copy must not call into a closed view.
    CFOListBoxShape(const CFOListBoxShape& other);
    CFOListBoxShape& operator=(const CFOListBoxShape& other);
    CFODrawShape* Copy() const override { return new CFOListBoxShape(*this); }

    virtual void DrawInplaceArea(CDC* pDC, int left, int top, int right, int bottom);
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The number of items scrolled off above at the last draw.
    int GetFirstShown() const { return m_nFirstShown; }

protected:
    void DrawList(CDC* pDC, BOOL b3d);
    int m_nFirstShown = 0;
};

class CFOButtonShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOButtonShape)
public:
    static constexpr int kTypeId = 5;

    CFOButtonShape();
    // No canvas of the source: a pasted copy must not call into a closed view.
    CFOButtonShape(const CFOButtonShape& other);
    CFOButtonShape& operator=(const CFOButtonShape& other);
    CFODrawShape* Copy() const override { return new CFOButtonShape(*this); }

    virtual void DrawButton(CDC* pDC, int left, int top, int right, int bottom);
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    CString GetDrawText() override { return GetCaptionText(); }
    // The normalised bounds, without word wrap.
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC* pDC, const CRect& rect) override;

protected:
    void DrawRaisedFrame(CDC* pDC, const CRect& rect);
};

class CFOMenuButtonShape : public CFOButtonShape {
    DECLARE_SERIAL(CFOMenuButtonShape)
public:
    static constexpr int kTypeId = 264;

    CFOMenuButtonShape();
    CFOMenuButtonShape(const CFOMenuButtonShape& other) : CFOButtonShape(other) {}
    CFODrawShape* Copy() const override { return new CFOMenuButtonShape(*this); }
    void InitCustomValues() override;

    BOOL GetDrawArrow();
    BOOL GetPopupMenu();
    // The (label, value) pairs of the state string: "label$value" items split at "@".
    void GetMenuItems(IdTextArray& arItems);
    // Pops up the menu at the logical point of the canvas; the chosen command goes to
    // OnMenuCommand.
    virtual void ShowMenu(int x, int y, FOCanvasHooks* pView);
    // Hands the value of the item to the canvas; FALSE when the id is none of the items.
    virtual BOOL OnMenuCommand(UINT nId, CWnd* pWnd);
    void OnDropDown() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

protected:
    void DrawDropArrow(CDC* pDC);
};

class CFOBitmapButtonShape : public CFOMenuButtonShape {
    DECLARE_SERIAL(CFOBitmapButtonShape)
public:
    static constexpr int kTypeId = 265;

    CFOBitmapButtonShape();
    CFOBitmapButtonShape(const CFOBitmapButtonShape& other);
    CFOBitmapButtonShape& operator=(const CFOBitmapButtonShape& other);
    CFODrawShape* Copy() const override { return new CFOBitmapButtonShape(*this); }
    // The ports record, then id, name, masked flag, position and the two margins.
    void Serialize(CArchive& ar) override;

    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    virtual void CreateWithResourceId(const CRect& rect, int nPosition, UINT nId, const CString& strCaption);
    virtual void CreateWithResourceName(const CRect& rect, int nPosition, const CString& strName,
                                        const CString& strCaption);
    virtual void LayoutImageAndText();
    void DrawButton(CDC* pDC, int left, int top, int right, int bottom) override;

    UINT GetResourceId() const { return m_nResourceId; }
    const CString& GetResourceName() const { return m_strResourceName; }
    int GetPosition() const { return m_nPosition; }
    void SetPosition(int nPosition) { m_nPosition = nPosition; }
    int GetMasked() const { return m_bMasked; }
    void SetMasked(int bMasked) { m_bMasked = bMasked; }
    CSize GetMargin() const { return m_szMargin; }
    void SetMargin(const CSize& sz) { m_szMargin = sz; }
    const CRect& GetImageRect() const { return m_rcImage; }
    const CRect& GetTextRect() const { return m_rcText; }
    CBitmap* GetLoadedBitmap() const { return m_pBitmap; }

protected:
    void CreateWith(const CRect& rect, int nPosition, UINT nId, const CString& strName, const CString& strCaption);
    void LoadButtonBitmap();

    UINT m_nResourceId = 0;
    CString m_strResourceName;
    CBitmap* m_pBitmap = nullptr;
    int m_bMasked = 1;
    CSize m_szMargin{5, 5};
    CRect m_rcImage;
    CRect m_rcText;
    int m_nPosition = 0;
};

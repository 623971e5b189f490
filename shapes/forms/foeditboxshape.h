#pragma once
// Form fields. The form base is what every form-control shape shares: a value text, the control
// laid over the shape while the user types in form mode, four optional border lines, the prompt
// and the reset value. The edit box is the text field of a form and the base of most of the
// program's own variable-data shapes: it lays its text out in lines with bullets and edits it in
// a multi-line edit control.
#include "shape/fodrawportsshape.h"

class CBrush;
class CDC;
class CFont;
class CPen;
class CStringArray;
class CWnd;

// Edit styles the window layer does not name.
inline constexpr DWORD FO_ES_AUTOVSCROLL = 0x0040;
inline constexpr DWORD FO_ES_WANTRETURN = 0x1000;
// The child window id of the edit box's in-place editor.
inline constexpr UINT FO_ID_EDITBOX_EDITOR = 2237;

class CFOPEFormBaseShape : public CFODrawPortsShape, public FOFormControlOps {
    DECLARE_SERIAL(CFOPEFormBaseShape)
public:
    CFOPEFormBaseShape();
    // The ports-shape part and the value text; the control, its canvas and font, and the
    // owner group are not copied.
    CFOPEFormBaseShape(const CFOPEFormBaseShape& other);
    CFOPEFormBaseShape& operator=(const CFOPEFormBaseShape& other);
    // Ends an edit still open.
    ~CFOPEFormBaseShape() override;

    CFODrawShape* Copy() const override;
    // The ports-shape record; the value text is not stored.
    void Serialize(CArchive& ar) override;
    // Four corner points (left-top, right-top, right-bottom, left-bottom); the caption goes to
    // the caption property, the value text stays.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // ---- The in-place control
    // Makes the control object and its window as a child of the canvas window; the base makes
    // none and answers TRUE.
    virtual BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle);
    // Opens the control over the shape with the value text and the shape's font at the
    // canvas's zoom. TRUE without effect when label editing is off or the shape is disabled;
    // FALSE (nothing left open) when the control cannot be made.
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    // Deletes the control (its window with it) and its font; safe when none is open.
    void EndInplaceEdit() override;
    // A font size in points as logical units of the DC (a screen-compatible DC without one).
    virtual int PointsToLogical(const float* pfPoints, CDC* pDC, BOOL bVertical);
    // The colours of the control: the DC's background becomes the shape's back colour; the
    // answer is the shape's fill brush.
    virtual CBrush* OnCtlColor(CDC* pDC);
    virtual void SetControlText(LPCTSTR lpszText);
    // Places the control over the logical rectangle (moved only when its size changes) and
    // lets it paint; while a page renders into a bitmap the rectangle is filled with the back
    // colour instead.
    virtual void DrawInplaceControl(CDC* pDC, const CRect& rect);
    // The control's text becomes the value text; nothing without a window.
    virtual void CommitControlText();
    // A new control font for the canvas's zoom.
    virtual void UpdateControlFont(FOCanvasHooks* pView);
    CFOInplaceControl* GetInplaceControl() override;
    // Height (tmHeight + tmExternalLeading) and average width of the DC's font; answers the width.
    virtual int GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight);
    // The value text as an int, truncated toward zero (0 for an empty text).
    virtual int GetValueInt();
    // The value text becomes the unsigned decimal.
    virtual void SetValueInt(const UINT* pnValue);

    // ---- Value text and numbers
    // Sets the value text and reports it to the canvas.
    void SetValueText(const CString& strText) override;
    // The value text read as a number: the longest numeric prefix, 0 when none.
    double GetValue() override;
    // Stores the value unclamped, writes it rounded ("%.f") into the value text.
    void ClampValue(double* pdValue) override;
    // As ClampValue, and reports a changed value to the canvas; an equal value changes nothing.
    void SetValue(double* pdValue) override;
    double GetNumericValue() const { return m_dValue; }

    // A form shape's caption is its value text.
    void GetCaption(CString& strCaption) override;
    void SetCaption(const CString& strCaption) override;
    // The page's bound value of the shape; the value text when it is on no page.
    CString GetDrawText() override;
    // The data fields the page binds the shape to.
    void GetCaptionFieldNames(CStringArray& arNames) override;

    // ---- Custom values and their accessors
    void InitCustomValues() override;
    // The fixed defaults of the diagram model, never those of the page's default style.
    BOOL GetDefaultPropValue(FOPPropertyValue& value, int nPropId) override;
    BOOL GetLeftBorder();
    void SetLeftBorder(BOOL bBorder);
    BOOL GetTopBorder();
    void SetTopBorder(BOOL bBorder);
    BOOL GetRightBorder();
    void SetRightBorder(BOOL bBorder);
    BOOL GetBottomBorder();
    void SetBottomBorder(BOOL bBorder);
    BOOL GetPrintWithBorder();
    void SetPrintWithBorder(BOOL bPrint);
    COLORREF GetPromptColor();
    void SetPromptColor(COLORREF crColor);
    CString GetPromptText();
    void SetPromptText(const CString& strText);
    CString GetResetValue();
    void SetResetValue(const CString& strText);
    CString GetChoiceList();

    // ---- Geometry and drawing
    // Text margins (left, top, right, bottom) from the font: horizontal ones only with bullets.
    virtual CRect GetTextMargins(CDC* pDC);
    void GetCharSize(CRect& rcMargins, CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // Form shapes have no rotation handle.
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    // The look of the control; draws nothing here.
    virtual void OnDrawBody(CDC* pDC);
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The fill of the point polygon, then the border lines the flags choose (left out when
    // printing without borders).
    void DrawBorderLines(CDC* pDC);
    // The four points become the rectangle's corners (clockwise from the top-left), their base
    // points those corners mapped back through the matrix; the bounds follow.
    void SetCornerRect(const CRect& rc);
    // A matrix that scales without turning or skewing set to take the four base points onto
    // the rectangle's corners; FALSE (nothing changed) for any other shape.
    BOOL ScaleOntoRect(const CRect& rc);
    // Grows the box to at least cx wide and cy high, keeping its top-left corner.
    void GrowToMinimumSize(int cx, int cy);

    // ---- Input: the shape's handling, then the control's
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void* OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    void* OnRButtonDown(UINT nFlags, const CPoint& point) override;
    void OnRButtonUp(UINT nFlags, const CPoint& point) override;
    void OnRButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnMButtonDown(UINT nFlags, const CPoint& point) override;
    void OnMButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL QueryText(CString& strText) override;
    using CFODrawShape::OnKillFocus;
    // The control lost the focus to another window: the canvas ends the edit.
    virtual void OnKillFocus(CWnd* pNewWnd);

    // The group that routed the last form-mode hit to the shape.
    CFODrawShape* GetOwnerGroup() const { return m_pOwnerGroup; }
    void SetOwnerGroup(CFODrawShape* pGroup) override { m_pOwnerGroup = pGroup; }
    // The canvas of the open edit, null while none is open.
    FOCanvasHooks* GetEditCanvas() const { return m_pCanvas; }
    CFont* GetControlFont() const { return m_pControlFont; }

protected:
    // A new control font for the shape's font properties at the canvas's zoom, owned by the caller.
    CFont* NewControlFont(FOCanvasHooks* pView);
    // Deletes the control object and clears the control and canvas members.
    void DeleteControl();
    // Whether the control must be moved to the device rectangle: it has no size yet, or its size
    // or its place in the canvas window differs (the canvas scrolls by drawing anew, which moves
    // no child window).
    BOOL ControlNeedsPlacing(const CRect& rcDevice);

    CFODrawShape* m_pOwnerGroup = nullptr;
    CFOInplaceControl* m_pControl = nullptr;
    FOCanvasHooks* m_pCanvas = nullptr;
    int m_bRebuildDrawObjects = 1;
    CFont* m_pControlFont = nullptr;
};

class CFOEditBoxShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOEditBoxShape)
public:
    static constexpr int kTypeId = 3;

    CFOEditBoxShape();
    // The form-base part and the value text; auto-grow and the bullet caches are not copied.
    CFOEditBoxShape(const CFOEditBoxShape& other);
    CFOEditBoxShape& operator=(const CFOEditBoxShape& other);
    ~CFOEditBoxShape() override;

    CFODrawShape* Copy() const override;
    // The form-base record, then the auto-grow flag as an int32.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // ---- Text layout
    // Lays out the text in the rectangle (rotated font, clipped to the point polygon, mirrored
    // on a y-up DC) and draws it with its bullets; records each line's x, y and text.
    virtual void LayoutTextLines(CDC* pDC, const CString& strText, const CRect& rect, const COLORREF* pcrText,
                                 UINT nFormat);
    // Deletes the bullet pen and brush; they are made again at the next bullet.
    virtual void ReleaseDrawObjects();
    // Width of the widest line and the sum of the line heights of the text broken for the
    // rectangle, with the shape's font.
    virtual CSize MeasureTextBlock(CDC* pDC, const CRect& rect, const CString& strText);
    // Grows the box to its text when auto-grow is on and it is in no group; never shrinks.
    virtual void FitHeightToText(CDC* pDC);
    // The owner group's bounds follow the box.
    virtual void UpdateInplaceControl();
    virtual HANDLE GetEditCursor();
    // The content inside the frame: the in-place control while editing, else the text.
    virtual void DrawEditContent(CDC* pDC);

    // The lines of the text inside the rectangle less the line-width and margin insets: breaks
    // at CR, LF and CR LF; with word wrap before an overflowing word; an unbreakable run between
    // characters. Single-line text is one line. Answers the count.
    int BreakTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines) override;
    // Bullet types 1-8 in the rectangle with the bullet colour; others draw nothing.
    void DrawBullet(CDC* pDC, const CRect& rect, int nBulletType, const CString& strText) override;

    // Fill, border lines, then the content.
    void OnDrawFlat(CDC* pDC) override;
    // The sunken double frame, then the content.
    void OnDraw3d(CDC* pDC) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void SetPosition(const CRect& rect) override;
    void RedrawInEditWnd() override;

    // ---- In-place editing in a multi-line edit control
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void EndInplaceEdit() override;
    void SetControlText(LPCTSTR lpszText) override;
    // The editor's text without the soft breaks of its wrapped lines becomes the value text.
    void CommitControlText() override;
    void UpdateControlFont(FOCanvasHooks* pView) override;
    void DrawInplaceControl(CDC* pDC, const CRect& rect) override;
    // The editor's window style for the shape's alignment and line mode.
    virtual DWORD GetEditStyle();
    // The editor's text without soft line breaks; "" while no editor is open.
    CString GetControlText();

    BOOL GetAutoGrow() const { return m_bAutoGrow; }
    void SetAutoGrow(BOOL bAutoGrow) { m_bAutoGrow = bAutoGrow; }

protected:
    CPen* m_pBulletPen = nullptr;
    CBrush* m_pBulletBrush = nullptr;
    COLORREF m_crBullet = 0;
    int m_nBulletType = 0;
    int m_bAutoGrow = FALSE;
};

// Registers the edit box for its type id (done when the library loads; tests call it again).
void FORegisterFormShapes();

// The control of a form shape lost the focus to another window: the canvas window gets
// WM_KILLFOCUS and the canvas ends the form edit. Nothing without a new focus window or when
// it is the canvas window.
void FOEndShapeInplaceEdit(CFOPEFormBaseShape* pShape, CWnd* pNewFocus);

#pragma once
// Bars of a form: pictures of scroll bars, the slider and the progress bar that show the shape's
// value between its minimum and maximum, the etched separator, and the pixel ellipses of the
// round button.
#include "forms/foeditboxshape.h"

// The colour between first (toward the upper left) and second (toward the lower right) for a
// direction in device coordinates.
void FOBlendColorByAngle(double dAngle, COLORREF* pcrOut, COLORREF crFirst, COLORREF crSecond);
// The outline of the ellipse pixel by pixel; dotted leaves every other step out.
void FODrawPixelEllipse(CDC* pDC, int xc, int yc, int rx, int ry, COLORREF crColor, BOOL bDotted);
// The outline shaded from the first colour at the upper left to the second at the lower right.
void FODrawShadedEllipse(CDC* pDC, int xc, int yc, int rx, int ry, COLORREF crFirst, COLORREF crSecond);

// Where a value stands between the minimum and the maximum: 0 to 1, 0 when they are equal.
double FOValueFraction(double dValue, double dMin, double dMax);
// The shape's P_ID_EXT_MINVALUE (0 when absent) and P_ID_EXT_MAXVALUE (100 when absent).
double FOGetMinValue(CFODrawShape* pShape);
double FOGetMaxValue(CFODrawShape* pShape);

class CFOVertScrollBarShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOVertScrollBarShape)
public:
    static constexpr int kTypeId = 11;

    CFOVertScrollBarShape();
    CFOVertScrollBarShape(const CFOVertScrollBarShape& other);
    CFODrawShape* Copy() const override { return new CFOVertScrollBarShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The track and two arrow buttons; no thumb.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
};

class CFOHorzScrollBarShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOHorzScrollBarShape)
public:
    static constexpr int kTypeId = 10;

    CFOHorzScrollBarShape();
    CFOHorzScrollBarShape(const CFOHorzScrollBarShape& other);
    CFODrawShape* Copy() const override { return new CFOHorzScrollBarShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
};

class CFOSliderShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOSliderShape)
public:
    static constexpr int kTypeId = 14;

    CFOSliderShape();
    // Not dragging, whatever the source does.
    CFOSliderShape(const CFOSliderShape& other);
    CFODrawShape* Copy() const override { return new CFOSliderShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    virtual void SetMouseCapture(BOOL bCapture);
    // The value as an unsigned number; a text sets the value truncated.
    void GetCaption(CString& strCaption) override;
    void SetCaption(const CString& strCaption) override;
    // The windowless button adapter; always TRUE.
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}

    // At least 60 x 24, the groove and the thumb at the value.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnChar(UINT, UINT, UINT) override {}
    void OnKeyDown(UINT, UINT, UINT) override {}
    void OnKeyUp(UINT, UINT, UINT) override {}
    void OnSetFocus() override {}
    BOOL QueryText(CString&) override { return FALSE; }
    void* NotifyViewString(const CString&) override { return nullptr; }

    // The value for a point: its place along the track, clamped, snapped to the step.
    double ValueFromPoint(const CPoint& point);
    // Sets the value for a point and tells the canvas when the shown value changes.
    void SetValueAt(const CPoint& point);
    const CRect& GetThumbRect() const { return m_rcThumb; }
    BOOL IsDragging() const { return m_bDragging; }

protected:
    void DrawSlider(CDC* pDC, BOOL b3d);

    int m_bDragging = 0;
    CRect m_rcThumb;
};

class CFOProgressCtrlShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOProgressCtrlShape)
public:
    static constexpr int kTypeId = 13;

    CFOProgressCtrlShape();
    CFOProgressCtrlShape(const CFOProgressCtrlShape& other);
    CFODrawShape* Copy() const override { return new CFOProgressCtrlShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    void GetCaption(CString& strCaption) override;
    void SetCaption(const CString& strCaption) override;
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}
    // The body without the caption label.
    void OnDraw(CDC* pDC) override;
    // The frame, the navy bar to the value and the value text.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

protected:
    void DrawBar(CDC* pDC, CRect rcBar);
};

class CFOSeparatorShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOSeparatorShape)
public:
    static constexpr int kTypeId = 18;

    CFOSeparatorShape();
    CFOSeparatorShape(const CFOSeparatorShape& other);
    CFODrawShape* Copy() const override { return new CFOSeparatorShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDraw(CDC* pDC) override;
    // Vertical when taller than wide; horizontal after its caption otherwise.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    // The open line from the first point to the second.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
};

// Registers the bars for their type ids (done with the other form controls).
void FORegisterFormBars();

#pragma once
// Shapes that draw their own pressed state: the round button, the operator-panel (HMI) button
// and the link text. They follow the mouse while the left button is held (pressed while the
// pointer is inside) and take the space key as a press; the HMI button and the link text
// report every completed click to the canvas as the state -1.
#include "figures/forectshape.h"
#include "figures/fostaticshape.h"
#include "forms/foeditboxshape.h"
#include "forms/foformprops.h"

#include <vector>

// The press state of a button without a window.
struct FOPressState {
    int m_bPressed = 0;
    int m_bTracking = 0;
    int m_bRedrawOnChange = 1;

    void Press() { m_bPressed = m_bTracking = 1; }
    void Release() { m_bPressed = m_bTracking = 0; }
    // While tracking, pressed follows whether the pointer is inside; TRUE when that changed
    // and the shape should be redrawn.
    BOOL Follow(BOOL bInside);
    // Both cleared; TRUE when either was set and the shape should be redrawn.
    BOOL Leave();
    // The space key presses: TRUE when the shape should be redrawn.
    BOOL KeyDown(UINT nChar);
    // The space key releases a press: TRUE when it did.
    BOOL KeyUp(UINT nChar);
};

// A completed click reported to the shape's canvas as the state -1.
void FOReportClickDone(CFODrawShape* pShape);

// The press handlers of a button without a window, on the shape class it derives from; with
// bReportsClicks every left-button release and space-key release goes to the canvas as -1.
template <class Base, bool bReportsClicks>
class FOPressButton : public Base {
public:
    FOPressButton() = default;
    // A copy is never pressed.
    FOPressButton(const FOPressButton& other) : Base(other) {}

    virtual void CaptureMouse(BOOL bCapture) { FOCaptureCanvasMouse(this->GetView(), bCapture); }
    void OnLButtonDown(UINT nFlags, const CPoint& point) override
    {
        Base::OnLButtonDown(nFlags, point);
        m_press.Press();
    }
    void OnMouseMove(UINT nFlags, const CPoint& point) override
    {
        Base::OnMouseMove(nFlags, point);
        if (m_press.Follow(GetPressArea().PtInRect(point)))
            this->Invalidate();
    }
    // Wherever the release is.
    void OnLButtonUp(UINT nFlags, const CPoint& point) override
    {
        Base::OnLButtonUp(nFlags, point);
        m_press.Release();
        if (bReportsClicks)
            FOReportClickDone(this);
    }
    void OnMouseLeave() override
    {
        if (m_press.Leave())
            this->Invalidate();
    }
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        if (m_press.KeyDown(nChar))
            this->Invalidate();
    }
    void OnKeyUp(UINT nChar, UINT, UINT) override
    {
        if (!m_press.KeyUp(nChar))
            return;
        if (m_press.m_bRedrawOnChange)
            this->Invalidate();
        if (bReportsClicks)
            FOReportClickDone(this);
    }
    void OnChar(UINT, UINT, UINT) override {}

    BOOL IsPressed() const { return m_press.m_bPressed; }
    BOOL IsTracking() const { return m_press.m_bTracking; }

protected:
    // Where the pointer counts as inside while the button is held.
    virtual CRect GetPressArea() { return this->GetNormalBoundRect(); }

    FOPressState m_press;
};

class CFORoundButtonShape : public FOPressButton<CFOPEFormBaseShape, false> {
    DECLARE_SERIAL(CFORoundButtonShape)
public:
    static constexpr int kTypeId = 19;
    static constexpr int kOutlinePoints = 13;

    CFORoundButtonShape();
    // No canvas of the source and not pressed: a pasted copy must not call into a closed view.
    CFORoundButtonShape(const CFORoundButtonShape& other);
    CFORoundButtonShape& operator=(const CFORoundButtonShape& other);
    CFODrawShape* Copy() const override { return new CFORoundButtonShape(*this); }
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Four 90-degree Bezier arcs from the point below right of the centre (13 points).
    virtual void BuildRoundOutline(const CRect& rect);
    virtual void DrawPressedRings(CDC* pDC, int left, int top, int right, int bottom);
    virtual void OnDrawFace(CDC*, int, int, int, int) {}

    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    CString GetDrawText() override { return GetCaptionText(); }
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    void DrawInplaceControl(CDC*, const CRect&) override {}
    void OnSetFocus() override {}
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd*) override {}
    BOOL QueryText(CString&) override { return FALSE; }

    const std::vector<POINT>& GetRoundOutline() const { return m_outline; }

protected:
    // The bounding rectangle.
    CRect GetPressArea() override { return GetBoundRect(); }
    void DrawFace(CDC* pDC, BOOL bFlat);
    CRect FirstThirdRect();

    std::vector<POINT> m_outline;
};

class CFOHMIButtonShape : public FOPressButton<CFORectShape, true> {
    FO_DECLARE_FIGURE(CFOHMIButtonShape)
public:
    static constexpr int kTypeId = 300;
    static constexpr int kRingSegments = 30;

    CFOHMIButtonShape();
    CFOHMIButtonShape(const CFOHMIButtonShape& other);

    // The red of ring segment i, wrapping in 8 bits as the look asks.
    static BYTE RingRed(int i);

    // Caption offset (-2, -2) pressed, (-1, -1) otherwise; no shadow and no extra pass.
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    // The ring of 30 red shades and the face, shifted up-left with a gradient when pressed.
    void OnDraw3d(CDC* pDC) override;
    void OnRButtonDblClk(UINT, const CPoint&) override {}
    void OnRButtonUp(UINT, const CPoint&) override {}
};

class CFOHyLinkShape : public FOPressButton<CFOStaticShape, true> {
    DECLARE_SERIAL(CFOHyLinkShape)
public:
    static constexpr int kTypeId = 32;

    // Blue centred text on the button face in a raised frame.
    CFOHyLinkShape();
    // No canvas of the source and not pressed.
    CFOHyLinkShape(const CFOHyLinkShape& other);
    CFODrawShape* Copy() const override { return new CFOHyLinkShape(*this); }

    virtual void DrawPressedFrame(CDC* pDC, int left, int top, int right, int bottom);
    // Nothing when flat.
    virtual void DrawLinkFrame(CDC* pDC, int left, int top, int right, int bottom);

    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnRButtonDblClk(UINT, const CPoint&) override {}
    void OnRButtonUp(UINT, const CPoint&) override {}

protected:
    // The static text's body, then the raised frame.
    void DrawLinkBody(CDC* pDC, BOOL b3d);
};

// Registers the round, HMI and link shapes for their type ids (done with the other form controls).
void FORegisterFormPressShapes();

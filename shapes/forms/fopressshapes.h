#pragma once
// Shapes that draw their own pressed state: the round button, the operator-panel (HMI) button
// and the link text. They follow the mouse while the left button is held (pressed while the
// pointer is inside) and take the space key as a press; the HMI button and the link text
// report every completed click to the canvas as the state -1.
#include "figures/forectshape.h"
#include "figures/fostaticshape.h"
#include "forms/foeditboxshape.h"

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

class CFORoundButtonShape : public CFOPEFormBaseShape {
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

    virtual void CaptureMouse(BOOL bCapture);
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
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT, UINT, UINT) override {}
    void OnSetFocus() override {}
    using CFOPEFormBaseShape::OnKillFocus;
    void OnKillFocus(CWnd*) override {}
    BOOL QueryText(CString&) override { return FALSE; }

    const std::vector<POINT>& GetRoundOutline() const { return m_outline; }
    BOOL IsPressed() const { return m_press.m_bPressed; }
    BOOL IsTracking() const { return m_press.m_bTracking; }

protected:
    void DrawFace(CDC* pDC, BOOL bFlat);
    CRect FirstThirdRect();

    std::vector<POINT> m_outline;
    FOPressState m_press;
};

class CFOHMIButtonShape : public CFORectShape {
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

    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    // Reports -1 to the canvas on every release, inside or out.
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT, UINT, UINT) override {}
    void OnRButtonDblClk(UINT, const CPoint&) override {}
    void OnRButtonUp(UINT, const CPoint&) override {}

    BOOL IsPressed() const { return m_press.m_bPressed; }
    BOOL IsTracking() const { return m_press.m_bTracking; }

protected:
    FOPressState m_press;
};

class CFOHyLinkShape : public CFOStaticShape {
    DECLARE_SERIAL(CFOHyLinkShape)
public:
    static constexpr int kTypeId = 32;

    // Blue centred text on the button face in a raised frame.
    CFOHyLinkShape();
    // No canvas of the source and not pressed.
    CFOHyLinkShape(const CFOHyLinkShape& other);
    CFODrawShape* Copy() const override { return new CFOHyLinkShape(*this); }

    virtual void CaptureMouse(BOOL bCapture);
    virtual void DrawPressedFrame(CDC* pDC, int left, int top, int right, int bottom);
    // Nothing when flat.
    virtual void DrawLinkFrame(CDC* pDC, int left, int top, int right, int bottom);

    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    // Reports -1 to the canvas on every release, inside or out.
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT, UINT, UINT) override {}
    void OnRButtonDblClk(UINT, const CPoint&) override {}
    void OnRButtonUp(UINT, const CPoint&) override {}

    BOOL IsPressed() const { return m_press.m_bPressed; }
    BOOL IsTracking() const { return m_press.m_bTracking; }

protected:
    FOPressState m_press;
};

// Registers the round, HMI and link shapes for their type ids (done with the other form controls).
void FORegisterFormPressShapes();

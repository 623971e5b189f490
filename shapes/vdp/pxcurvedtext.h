#pragma once
// Text written glyph by glyph along a line, each glyph turned to follow it: along the smooth
// curve through the points of a Bezier line (the curve itself is not drawn), or on a circle
// inside the shape. Each glyph takes its colour from the shape's security colours.
#include "links/fobeziershapes.h"
#include "security/pxsecuritycolor.h"
#include "shape/fodrawportsshape.h"

#include <vector>

class CPXBezierCurved : public CFOBezierLineShape {
    DECLARE_SERIAL(CPXBezierCurved)
public:
    static constexpr int kTypeId = 619;
    static constexpr int kFormat = 1;

    CPXBezierCurved();
    CPXBezierCurved(const CPXBezierCurved& other);
    CPXBezierCurved& operator=(const CPXBezierCurved&) = delete;

    CFODrawShape* Copy() const override;
    // The Bezier line's record, the format (1; read and ignored), glyph turn, spacing, reverse
    // and the colours.
    void Serialize(CArchive& ar) override;
    // Four points: top-left, bottom-left, top-right, bottom-right.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    BOOL IsSplineCurve() const override { return TRUE; }
    // The curve is invisible.
    void OnDrawFlat(CDC*) override {}
    void OnDraw3d(CDC*) override {}
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The spline through the shape's points.
    std::vector<POINT> GetCurvePoints() const;

    CString m_strGlyphTurn = u"0";
    int m_bReverse = FALSE;
    float m_fSpacing = 2.0f;
    CPXSecurityColor m_colors;

protected:
    void MakeDefaultPoints(const CRect& rect, POINT* pOut4) const override;
};

class CPXRoundCurved : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXRoundCurved)
public:
    static constexpr int kTypeId = 618;
    static constexpr int kFormat = 2;

    CPXRoundCurved();
    CPXRoundCurved(const CPXRoundCurved& other);
    CPXRoundCurved& operator=(const CPXRoundCurved&) = delete;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (2), glyph turn, spacing, reverse, the colours and
    // (formats 2 and later) fit to sweep and sweep; older records read no fit and sweep "0".
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC*) override {}
    void OnDraw3d(CDC*) override {}
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    // The sweep text's degrees, remainder 361; below 45 a full circle.
    static int SweepDegrees(const CString& strSweep);

    CString m_strGlyphTurn = u"0";
    int m_bReverse = FALSE;
    float m_fSpacing = 1.0f;
    int m_bFitToSweep = FALSE;
    CString m_strSweep = u"360";
    CPXSecurityColor m_colors;

private:
    // The font width that makes the text as wide as the target.
    int FitFontWidth(CDC* pDC, const CString& strText, int nTarget);
};

// The arc text's part of a new shape: glyph turn "180", reverse and, for variant 2, list mode.
void FORegisterCurvedTextHooks();

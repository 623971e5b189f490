#pragma once
// The GDI+ visual proxy: outlines and fills anti-aliased when printing, with the opacity set by
// SetDrawAlpha, GDI+ hatches, gradient and texture brushes; pictures with a colour key and the
// opacity. Every operation it does not replace keeps the GDI behaviour of the base class.
// Pens, brushes and fonts come from the process-wide GDI+ caches; only gradient brushes are
// made per call.
#include "proxy/visualproxy.h"

class CFOPGDIPlusProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CFOPGDIPlusProxy)
public:
    CFOPGDIPlusProxy();
    ~CFOPGDIPlusProxy() override;

    // The opacity (0-255) of the next fills and pictures; null leaves it. Every line and fill
    // sets it back to 255 except the fills of flagged points and pictures, which keep it.
    void SetDrawAlpha(const BYTE* pAlpha) override;
    BOOL IsGdiPlus() override;
    BYTE GetDrawAlpha() const { return m_nAlpha; }

    void FillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                          UINT nFillType, CBrush* pBrush) override;
    void FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                     UINT nFillType, CBrush* pBrush) override;
    // The gradient rectangle is the bound of all points; the rectangle passed is not used.
    void FillPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons, const RECT& rcBound,
                         COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush) override;
    void FillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                        UINT nFillType, CBrush* pBrush) override;
    void FillBezierPie(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                       UINT nFillType, CBrush* pBrush) override;
    // The fill type is kept even when the colours are equal.
    void FillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                UINT nFillType, int dx, int dy, CBrush* pBrush) override;

    void DrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) override;
    void DrawEndLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) override;
    void DrawLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo) override;
    void DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount) override;
    // Counter-clockwise on screen from the start point's direction to the end point's.
    void DrawArc(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd) override;
    void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount) override;
    // The arc from the start angle over the sweep (degrees, clockwise on screen), then, when
    // filled, the whole circle in the fill colour. The current point is not used.
    void DrawCircle(CDC* pDC, const POINT& ptCurrent, const POINT& ptCentre, const int& nRadius, float fStartAngle,
                    float fSweepAngle, COLORREF crFill, const BOOL& bFilled) override;
    // Outline first, then the fill in the colour (covering the outline's inner half).
    void DrawClosedPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill) override;

    BOOL DrawPolyDraw(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags) override;
    BOOL FillPolyDraw(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints, const BYTE* pFlags,
                      COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush) override;
    BOOL FillPathPoints(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints, const BYTE* pTypes,
                        COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush) override;
    BOOL FillPolyPolyDraw(CDC* pDC, const RECT& rcBound, int nPolygons, const int* pCounts,
                          const POINT* const* ppPoints, const BYTE* const* ppFlags, COLORREF crColor1,
                          COLORREF crColor2, UINT nFillType, CBrush* pBrush) override;
    BOOL FillCompositePolygon(CDC* pDC, const RECT& rcBound, int nParts, const FOPSimpleCompositePolygon& polygon,
                              COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush) override;

    // The source rectangle (pixels, from the top) into (left, top, right, bottom) with the
    // opacity; with the transparent flag, pixels within one step of the colour are left out.
    // A bottom above the top draws the picture upside down.
    void DrawImageFlipped(CDC* pDC, CFOBitmap* pBitmap, int nLeft, int nTop, int nRight, int nBottom,
                          const int& xSrc, const int& ySrc, const int& nSrcWidth, const int& nSrcHeight,
                          const BOOL& bTransparent, const COLORREF& crTransparent) override;

    // The program's texts and icons of the commands shapes add to their context menus.
    void GetMenuItemText(CString& strText, const UINT& nCommand) override;
    void DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand) override;

    // Fills (nFill 1) and strokes points with PolyDraw types (2 line, 3 line and close,
    // 4 Bezier, 5 Bezier and close, 6 move) with the DC's pen.
    static void FOGdipFillTypedPath(CDC* pDC, BYTE& alpha, const POINT* pPoints, const BYTE* pTypes, int nCount,
                                    int nFill, COLORREF crColor1, COLORREF crColor2, UINT nFillType);
    // Strokes the points with the kit's curve flags (2: the next three points are a Bezier).
    static void FOGdipDrawFlaggedPoints(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags);

protected:
    BYTE m_nAlpha = 255;
};

// The command texts and icons of the program's context-menu commands (shared by the program's
// proxies). The text of every other command is "Other...".
CString FOGetProgramCommandText(UINT nCommand);
// The icon resource of a command, 0 when the command has none.
UINT FOGetProgramCommandIcon(UINT nCommand);
// Draws the command's 16 x 16 icon at the point (nothing when its icon resource is missing);
// FALSE when the command is not one of those with an icon.
BOOL FODrawProgramCommandIcon(CDC* pDC, const POINT& pt, UINT nCommand);

#pragma once
// The process-wide visual proxy: the replaceable object through which shapes, pages, rulers,
// pickers and the toolbox draw their fills, outlines, arcs, marks and handles and obtain many of
// their texts. This class is the plain GDI implementation; variants derive from it and are
// installed with FOSetVisualProxy. Callers obtain the proxy anew with FOGetVisualProxy for every
// call and never keep the pointer.
//
// Fill types (UINT): 0 none, 1 fill colour, 2 pattern colour, 3-41 hatches (the DC's brush),
// 42-61 gradient kinds 0-19, 62-91 textures 0-29, 92 and above gradient presets (type - 92;
// 110 is the custom gradient of SetCustomGradient). Colour 1 is the background and gradient
// start colour, colour 2 the pattern and gradient end colour.
#include "cstring.h"
#include "geometry.h"
#include "geometry/fopgradient.h"
#include "object.h"

#include <memory>
#include <vector>

class CBitmap;
class CBrush;
class CDC;
class CImageList;
class CPen;
class CRgn;
class COleDateTime;
class CFOBitmap;
class CFODrawShape;
class CFOShapeHandle;
class CFOShapeHandleList;
class FOPLineInfo;
class FOPPolygon;
class FOPPolyPolygon;
class FOPProxyItemTable;
class FOPSimpleCompositePolygon;
class FOPSimplePolygon;
class FOPVector2D;
class FOProxyBitmapEntry;
struct FOIdText;
struct FOPCustomValue;
struct FOLineJoinState;

class CFOPVisualProxy : public CObject {
    DECLARE_DYNCREATE(CFOPVisualProxy)
public:
    // Registers itself as the process-wide proxy when none is installed yet.
    CFOPVisualProxy();
    // Frees the dash array and the caches; the process-wide pointer is cleared when it is this.
    ~CFOPVisualProxy() override;
    CFOPVisualProxy(const CFOPVisualProxy&) = delete;
    CFOPVisualProxy& operator=(const CFOPVisualProxy&) = delete;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;

    // Per-call state: the opacity of the next fills (ignored by GDI) and the custom gradient of
    // fill type 110 (shares the description; returns the proxy's gradient).
    virtual void SetDrawAlpha(const BYTE* pAlpha);
    virtual FOPGradient& SetCustomGradient(const FOPGradient& gradient);
    virtual BOOL IsGdiPlus();

    // Outline fills: filled by the fill type and stroked with the DC's pen.
    virtual void FillClosedBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                  UINT nFillType, CBrush* pBrush);
    virtual void FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                             UINT nFillType, CBrush* pBrush);
    virtual void FillPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons, const RECT& rcBound,
                                 COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush);
    virtual void FillBezierArea(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                UINT nFillType, CBrush* pBrush);
    // Exactly 20 points as the pie shape builds them; the count is not used.
    virtual void FillBezierPie(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                               UINT nFillType, CBrush* pBrush);
    virtual void FillRoundRect(CDC* pDC, const RECT& rect, const SIZE& szCorner, COLORREF crColor1, COLORREF crColor2,
                               UINT nFillType, CBrush* pBrush);
    virtual void FillEllipse(CDC* pDC, const RECT& rect, COLORREF crColor1, COLORREF crColor2, UINT nFillType,
                             CBrush* pBrush);
    virtual void FillSimplePolygon(CDC* pDC, const RECT& rcBound, const FOPSimplePolygon& polygon, COLORREF crColor1,
                                   COLORREF crColor2, UINT nFillType, CBrush* pBrush);
    // Shadows: the points (and the bound) are moved by (dx, dy), filled and moved back.
    virtual void FillClosedBezierOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                        UINT nFillType, int dx, int dy, CBrush* pBrush);
    virtual void FillPolygonOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                   UINT nFillType, int dx, int dy, CBrush* pBrush);
    virtual void FillPolyPolygonOffset(CDC* pDC, POINT* pPoints, const int* pCounts, int nPolygons, const RECT& rcBound,
                                       COLORREF crColor1, COLORREF crColor2, UINT nFillType, int dx, int dy,
                                       CBrush* pBrush);
    virtual void FillBezierAreaOffset(CDC* pDC, POINT* pPoints, int nCount, COLORREF crColor1, COLORREF crColor2,
                                      UINT nFillType, int dx, int dy, CBrush* pBrush);
    // Gradient kind 0-19 over the rectangle.
    virtual void FillGradientRect(CDC* pDC, RECT rect, COLORREF crColor1, COLORREF crColor2, UINT nKind);
    // The same gradient kinds on a rectangle in device units (the DC's mapping is put aside),
    // clipped to the region when there is one; null colours are black and white.
    virtual void FillGradientRectEx(CDC* pDC, CRect rect, BOOL bTile, int nKind, const COLORREF* pcrFirst,
                                    const COLORREF* pcrSecond, int nOption, CRgn* pClip, FOPGradient* pGradient);
    // Captions of the hatch, gradient and texture palettes' cells; the proxy may replace the
    // text of a cell's index. These leave it as it is.
    virtual void GetHatchCaption(int nIndex, CString* pText) { (void)nIndex, (void)pText; }
    virtual void GetGradientCaption(int nIndex, CString* pText) { (void)nIndex, (void)pText; }
    virtual void GetTextureCaption(int nIndex, CString* pText) { (void)nIndex, (void)pText; }

    virtual void DrawLabelBox(CDC* pDC, const RECT& rect, const COLORREF* pcrFill, const CString& strText);

    // Plain outlines with the DC's pen.
    virtual void DrawPolygonOutline(CDC* pDC, const POINT* pPoints, int nCount);
    virtual void DrawPointsFrame(CDC* pDC, const POINT* pPoints, int nCount, int nUnused1, int nUnused2);
    virtual void DrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo);
    virtual void DrawPolyBezier(CDC* pDC, const POINT* pPoints, int nCount);

    // Port hooks.
    virtual void FillPortMark(CDC* pDC, const POINT& ptPos, const SIZE& szMark, const SIZE& szExtra, COLORREF crBack,
                              COLORREF crPattern, UINT nFillType, CBrush* pBrush);
    virtual void DrawPortTrack(CDC* pDC, const POINT* pPoints, const POINT& ptFrom, const POINT& ptTo);

    virtual void DrawArc(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd);
    virtual void DrawPolyline(CDC* pDC, const POINT* pPoints, int nCount);
    virtual void DrawPolyPolygon(CDC* pDC, const POINT* pPoints, const int* pCounts, int nPolygons);
    virtual void DrawPolygon(CDC* pDC, const POINT* pPoints, int nCount);

    // Picker item texts: the caller formats its own label first; a variant may replace it.
    virtual void ReservedTextHook1(int nIndex, CString& strText);
    virtual void GetArrowItemText(int nIndex, CString& strText);
    virtual void GetColorItemText(int nIndex, CString& strText);
    virtual void GetLineTypeItemText(int nIndex, CString& strText);
    virtual void GetLineWidthItemText(int nIndex, CString& strText);
    virtual void ReservedTextHook2(int nIndex, CString& strText);
    virtual void GetBrushTypeItemText(int nIndex, CString& strText);
    virtual void GetGradientItemText(int nIndex, CString& strText);
    virtual void GetTextureItemText(int nIndex, CString& strText);
    virtual void ShowHelp(UINT nContextId);
    virtual CString FormatPixelSize(UINT nPixels);
    virtual void FormatDateText(CString& strText, const COleDateTime& date);
    virtual void GetDateMask(CString& strMask);
    virtual void GetChoiceList(CString& strText, const CString& strSource, int nShapeType);
    virtual void AdjustStateText(CString& strText, const CString& strSource);
    virtual void GetDefaultHandleSize(int& nSize);

    // Builds the dash array of the line style for the next line-style drawing.
    virtual void BuildCustomDashArray(const FOPLineInfo& line);
    virtual void DrawPipePolyline(CDC* pDC, const POINT* pPoints, int nCount, const int& nOutlineWidth, int nSteps,
                                  const COLORREF& crOutline, COLORREF crCentre, COLORREF crEdge);
    // The pipe of a pipe link: with a line width of 1 or more an outline 2 x (pipe + line)
    // wide in the line colour, then pipe-width polylines 2 x pipe wide down to 2, shading
    // from the pattern colour toward the back colour; each through DrawPolyline.
    virtual void DrawStyledPolyline(CDC* pDC, const POINT* pPoints, int nCount, int nLineWidth, int nPipeWidth,
                                    COLORREF crLine, COLORREF crBack, COLORREF crPattern);
    virtual void ReservedHook3(int nValue);
    virtual void DrawEndLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo);
    // One straight segment with the DC's pen; the GDI+ form draws it smoothed with that pen's
    // colour and width and the opacity set before it, which it then resets to 255.
    virtual void DrawLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo);
    // The GDI form draws the whole circle with the DC's brush (filled) or none; the angles
    // (degrees) and the fill colour are read by the GDI+ form only.
    virtual void DrawCircle(CDC* pDC, const POINT& ptCurrent, const POINT& ptCentre, const int& nRadius,
                            float fStartAngle, float fSweepAngle, COLORREF crFill, const BOOL& bFilled);
    // The GDI form draws with the DC's pen and brush; the GDI+ form fills with the colour.
    virtual void DrawClosedPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill);

    // Outlines in a line style (width, colour, dots and dashes), all ending in DrawLinePolygon.
    virtual void DrawFOPPolygon(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line, BOOL bClosed);
    // One open pass of the line style along the polygon, with the dash array built last.
    virtual void DrawFOPPolygonPass(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line);
    virtual void DrawLineShape(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, const FOPLineInfo& line);
    virtual void DrawClosedPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line);
    virtual void DrawPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line,
                                 const BOOL& bClosed);
    virtual void DrawFOPPolygonRef(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line, const BOOL& bClosed);
    virtual void DrawRectShape(CDC* pDC, const RECT& rect, const FOPLineInfo& line, const BOOL& bClosed);
    virtual void DrawRoundRectShape(CDC* pDC, const RECT& rect, int nCornerWidth, int nCornerHeight,
                                    const FOPLineInfo& line, const BOOL& bClosed);
    // nArcKind as FOPPolygon's arc constructor: 1 arc, 2 pie, 3 chord.
    virtual void DrawArcShape(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd,
                              const FOPLineInfo& line, const int& nArcKind, const BOOL& bClosed);
    virtual void DrawBezierPointsShape(CDC* pDC, const POINT* pPoints, int nCount, const FOPLineInfo& line,
                                       const BOOL& bClosed);
    virtual void DrawSimplePolygonShape(CDC* pDC, const FOPSimplePolygon& polygon, const FOPLineInfo& line,
                                        const BOOL& bClosed);
    virtual void DrawCompositePolygonShape(CDC* pDC, const FOPSimpleCompositePolygon& polygon,
                                           const FOPLineInfo& line);
    virtual void DrawPolygonListShape(CDC* pDC, const FOPPolyPolygon& polygons, const FOPLineInfo& line);

    // Arcs and curves; angles in degrees, counter-clockwise, y down.
    virtual void DrawEllipseArcShape(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight, double dStart,
                                     double dEnd);
    virtual void DrawArcThroughPoints(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3);
    virtual void DrawRoundedPolylineEx(CDC* pDC, const POINT* pPoints, int nCount, double dRadius);
    virtual void DrawEllipseArc(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight, double dStart,
                                double dEnd);
    virtual void DrawRoundedPolyline(CDC* pDC, const POINT* pPoints, int nCount, double dRadius);
    // Angles in sixteenths of a degree.
    virtual void DrawEllipseBand(CDC* pDC, const RECT& rect, double dWidth, double dStart, double dSweep);
    virtual void DrawArc3Points(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3, const BOOL& bDirect);
    virtual void DrawArc3PointsReverse(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3,
                                       const BOOL& bDirect);
    virtual void DrawPie3Points(CDC* pDC, const POINT& pt1, const POINT& pt2, const POINT& pt3, COLORREF crColor1,
                                COLORREF crColor2, UINT nFillType, CBrush* pBrush, const BOOL& bDirect);

    // Texts and units.
    virtual CString FormatValueText(const CString& strSymbol, const CString& strText, BOOL bThousands,
                                    BOOL bPercent);
    virtual void GetUnitName(const int& nUnit, CString& strText);
    virtual void GetUnitLabel(const int& nUnit, CString& strText);
    virtual void DrawTextAt(CDC* pDC, const POINT& pt, const CString& strText, int nCount);
    // Called for each table cell after its fill; draws nothing here.
    virtual void OnDrawTableCell(CDC* /*pDC*/, const RECT& /*rcCell*/, int /*nRow*/, int /*nCol*/) {}
    // (x ratio, y ratio) pairs of the default ports of a shape type; the array is emptied first.
    virtual void GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int& nShapeType);
    // Whether a port inside the middle of a shape of the type counts as its centre port.
    virtual BOOL AllowsCenterPortArea(int /*nShapeType*/) { return FALSE; }
    // Port marks of styles the port does not draw itself, in device pixels; nothing here.
    virtual void DrawCustomPortMark(CDC* /*pDC*/, const CPoint& /*ptCentre*/, int /*nHalfWidth*/, int /*nHalfHeight*/,
                                    COLORREF /*crBack*/, COLORREF /*crPattern*/, int /*nBrushType*/, int /*nStyle*/)
    {
    }
    virtual void DrawCustomTrackPortMark(CDC* /*pDC*/, const CPoint& /*ptCentre*/, int /*nHalfWidth*/,
                                         int /*nHalfHeight*/)
    {
    }
    virtual void FormatSignedNumber(int nValue, CString& strText);

    // Flagged point paths (flag 2 marks Bezier control points); the results are 1 on success.
    virtual BOOL DrawPolyDraw(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags);
    virtual BOOL DrawSimplePolygonPath(CDC* pDC, const FOPSimplePolygon& polygon);
    virtual BOOL FillPolyDraw(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints, const BYTE* pFlags,
                              COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush);
    // Points with PT_ types (move 6, line 2, Bezier 4, close bit 1).
    virtual BOOL FillPathPoints(CDC* pDC, const RECT& rcBound, int nCount, const POINT* pPoints, const BYTE* pTypes,
                                COLORREF crColor1, COLORREF crColor2, UINT nFillType, CBrush* pBrush);
    virtual BOOL FillPolyPolyDraw(CDC* pDC, const RECT& rcBound, int nPolygons, const int* pCounts,
                                  const POINT* const* ppPoints, const BYTE* const* ppFlags, COLORREF crColor1,
                                  COLORREF crColor2, UINT nFillType, CBrush* pBrush);
    virtual BOOL FillCompositePolygon(CDC* pDC, const RECT& rcBound, int nParts,
                                      const FOPSimpleCompositePolygon& polygon, COLORREF crColor1, COLORREF crColor2,
                                      UINT nFillType, CBrush* pBrush);

    virtual BOOL LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int nArg1, int nArg2, int nArg3);
    virtual void DrawImageFlipped(CDC* pDC, CFOBitmap* pBitmap, int nLeft, int nTop, int nRight, int nBottom,
                                  const int& xSrc, const int& ySrc, const int& nSrcWidth, const int& nSrcHeight,
                                  const BOOL& bTransparent, const COLORREF& crTransparent);
    // Texture 0-29 over the rectangle in device units, tiled from its top-left corner.
    virtual void FillTextureRect(CDC* pDC, RECT rect, BOOL bTile, int nTexture, CRgn* pClip);
    // Gradient preset 1-19 (18: the gradient passed in); other presets draw a cross.
    virtual void FillPresetGradientRect(CDC* pDC, RECT rect, int nUnused, int nPreset, const COLORREF& crColor1,
                                        const COLORREF& crColor2, const BOOL& bDevice, CRgn* pClip,
                                        FOPGradient* pGradient);

    // Handles; the caller owns what Create* returns.
    virtual CFOShapeHandle* CreateHandle(int nIndex, const RECT& rect);
    virtual void AddResizeHandles(CFOShapeHandleList* pList, const RECT& rect, int nShapeType,
                                  const BOOL& bWidthProtect, const BOOL& bHeightProtect);
    virtual void AddFrameHandles(CFOShapeHandleList* pList, const POINT* pFramePoints, const int* pShapeType,
                                 const BOOL* pbMirrored, const int* pAngle, const BOOL* pbWidthProtect,
                                 const BOOL* pbHeightProtect, const BOOL* pbNarrow, const BOOL* pbShort);
    virtual void GetMenuItemText(CString& strText, const UINT& nCommand);
    virtual void DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand);
    virtual CPen* CreateHighlightPen(const int* pnWidth);
    virtual void DrawCellDecoration(CDC* pDC, const RECT& rect, const int& nArg1, const int& nArg2);
    virtual void StretchDrawBitmap(CDC* pDC, CBitmap* pBitmap, const RECT& rect, int nSrcWidth, int nSrcHeight);
    virtual void DrawGripDots(CDC* pDC, const RECT& rect);
    virtual void DrawToolBoxCaption(CDC* pDC, const RECT& rect, const BOOL& bActive, int nUnused1, int nUnused2);
    virtual void DrawThemeBar(CDC* pDC, const RECT& rect, const COLORREF& crColor);
    virtual void DrawCanvasBackground(CDC* pDC, const RECT& rect, const BOOL& bHorizontal);
    virtual void DrawPanelBackground(CDC* pDC, const RECT& rect, const BOOL& bFlag);
    virtual void DrawButtonFace(CDC* pDC, const RECT& rect, const BOOL& bPressed);
    virtual void DrawCheckBoxMark(CDC* pDC, const RECT& rect, const int& nKind, double dInset, const COLORREF& crMark);
    virtual void DrawRadioMark(CDC* pDC, RECT rect, BOOL bChecked, BOOL bSystemLook, int nSize);
    // The check box glyph of a style in the box with the DC's pen (width nWidth) and colour:
    // 1 strokes, 2 a star, 3 a diamond, 4 a circle, 5 a square, others the classic tick.
    virtual void DrawCheckGlyph(CDC* pDC, const RECT& rect, int nStyle, int nWidth, COLORREF crMark);
    // A radio mark of the size in the cell, filled when selected; b3d draws the sunken look.
    virtual void DrawCheckMark(CDC* pDC, const RECT& rect, BOOL bSelected, BOOL b3d, int nSize);
    virtual RECT& GetLabelRect(RECT& rcResult, int nUnused, const RECT& rcShape, const int& nPosition,
                               const SIZE& szLabel);
    virtual void DrawSignLinkMark(CDC* pDC, const RECT& rect, const int& nKind, int nArg);
    // Called once when a shape builds its custom value list; the base adds nothing.
    virtual void AddCustomDefaultValues(std::vector<FOPCustomValue>* pList);
    virtual void DrawNumberLabel(CDC* pDC, const POINT& pt, int nNumber, int nUnused1, int nUnused2);
    virtual void DescribePropertyIds(std::vector<FOIdText>& list);
    virtual void ReservedHook4(int nArg1, int nArg2);
    // Dash and gap lengths of a pen style the kit's own table does not know (room for 10):
    // 10, 5 and 20 times the width, count 3.
    virtual void GetDashDotLengths(int nWidth, int nPenStyle, DWORD* pLengths, int& nCount);
    virtual void FillSolidRect(CDC* pDC, const RECT& rect, int nUnused, const COLORREF& crColor);
    virtual RECT& GetInnerRect(RECT& rcResult, int nUnused, const RECT& rect);
    virtual void DrawFrameBands(CDC* pDC, const RECT& rect, int nThickness, const COLORREF& crColor);
    virtual BOOL HasCenterPortArea(CFODrawShape* pOwner);
    virtual BOOL HasCustomLinkStart(CFODrawShape* pStart);
    virtual POINT GetCustomLinkStart(POINT& ptResult, CFODrawShape* pStart);
    virtual BOOL HasCustomLinkEnd(CFODrawShape* pEnd);
    virtual POINT GetCustomLinkEnd(POINT& ptResult, CFODrawShape* pEnd);

    // The line-polygon renderer and its two segment painters.
    virtual void DrawWideLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, const POINT* pNext,
                                     FOLineJoinState& state, const FOPLineInfo& line);
    virtual void DrawLinePolygon(CDC* pDC, const FOPPolygon& polygon, BOOL bClosed, const FOPLineInfo& line);
    virtual void DrawThinLineSegment(CDC* pDC, const POINT& ptFrom, const POINT& ptTo, FOLineJoinState& state);
    virtual BOOL DrawTextureBitmap(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, BOOL bTile, int nTexture);

    // Bitmap resources cached for the proxy's lifetime (looked up by id, low 16 bits the
    // resource number, or by exact name).
    CBitmap* GetBitmapById(UINT nId);
    FOProxyBitmapEntry* GetBitmapEntryById(UINT nId);
    CBitmap* GetBitmapByName(const CString& strName);
    FOProxyBitmapEntry* GetBitmapEntryByName(const CString& strName);
    // The image list of a bitmap resource in cells of the width, cached for the proxy's
    // lifetime by bitmap id (an empty list when the resource is missing).
    CImageList* GetCachedImageList(UINT nBitmapId, const int& nCellWidth, const COLORREF& crMask);
    // The label rectangle of the size beside the frame for the position (0 centred, 1 above,
    // 2 below, 3 left, 4 right), kCaptionGap away from it; the int is not used.
    static constexpr int kCaptionGap = 6;
    virtual void GetCaptionRect(RECT& rcResult, int nUnused, const RECT& rcFrame, const int* pnPosition,
                                const SIZE* pSize);
    void DrawRangeBar(CDC* pDC, double dPos1, double dPos2, const RECT& rcDial, const double& dBandWidth);
    // The same band filled in the colour given (with the DC's pen).
    void DrawRangeBar(CDC* pDC, double dPos1, double dPos2, const RECT& rcDial, const double& dBandWidth,
                      COLORREF crFill);
    CFOShapeHandle* CreateFrameHandle(int nIndex, const POINT* pFramePoints, BOOL bMirrored, int nAngle);

    // Names the shape model uses for some of the operations above.
    void SetFillGradient(const FOPGradient& gradient) { SetCustomGradient(gradient); }
    void FillPolyPolygonPass(CDC* pDC, POINT* pPoints, const int* pCounts, int nPolygons, const RECT& rcBound,
                             COLORREF crColor1, COLORREF crColor2, UINT nFillType, int dx, int dy, CBrush* pBrush)
    {
        FillPolyPolygonOffset(pDC, pPoints, pCounts, nPolygons, rcBound, crColor1, crColor2, nFillType, dx, dy, pBrush);
    }
    void AddSideHandles(CFOShapeHandleList* pList, const RECT& rect, int nShapeType, const BOOL& bWidthProtect,
                        const BOOL& bHeightProtect)
    {
        AddResizeHandles(pList, rect, nShapeType, bWidthProtect, bHeightProtect);
    }
    void AddSideHandlesIfEnabled(CFOShapeHandleList* pList, const POINT* pFramePoints, const int* pShapeType,
                                 const BOOL* pbMirrored, const int* pAngle, const BOOL* pbWidthProtect,
                                 const BOOL* pbHeightProtect, const BOOL* pbShortTop, const BOOL* pbShortRight)
    {
        AddFrameHandles(pList, pFramePoints, pShapeType, pbMirrored, pAngle, pbWidthProtect, pbHeightProtect,
                        pbShortTop, pbShortRight);
    }
    void AddCustomValues(std::vector<FOPCustomValue>* pList) { AddCustomDefaultValues(pList); }

    // The dash array (length, gap pairs ending with 0; null for a solid line) and its size.
    const int* GetDashArray() const { return m_pDashArray.get(); }
    WORD GetDashArrayCount() const { return m_nDashArrayCount; }
    const FOPGradient& GetCustomGradient() const { return m_customGradient; }
    FOPGradient& GetCustomGradient() { return m_customGradient; }

protected:
    std::unique_ptr<int[]> m_pDashArray;
    WORD m_nDashArrayCount = 0;
    std::unique_ptr<FOPProxyItemTable> m_pBitmapCache;
    std::unique_ptr<FOPProxyItemTable> m_pImageListCache;
    FOPGradient m_customGradient;
    // Bitmap entries the cache could not take; kept until the proxy goes.
    std::vector<std::unique_ptr<CObject>> m_uncached;
};

// Kit-wide switches the proxy reads.
struct FOProxyOptions {
    BOOL bDefaultPorts = TRUE;    // shapes get the default ports of their type
    BOOL bSplitGradient = FALSE;  // the active toolbox caption uses the split gradient
};
FOProxyOptions& FOGetProxyOptions();

// Kit-wide switches of ports and links; nothing in the system turns them on but the
// tracking option, which the programs set.
struct FOPortKitOptions {
    BOOL bAllowPorts = FALSE;     // ports may be created by ratio, point or side
    BOOL bShowPorts = FALSE;      // the owners draw their ports' tracking marks
    BOOL bTrackerDrawing = FALSE; // set while the selection tracker draws dragged copies
    BOOL bTrackWithoutPorts = FALSE; // the tracker sets bTrackerDrawing while it draws them
    BOOL bPortNumbers = FALSE;    // ports show their position numbers
    BOOL bPinTexts = FALSE;       // pins show their label and caption
    BOOL bBridges = FALSE;        // links draw bridges and line jumps
    int nJumpSize = 0;
    int nLinkCornerRadius = 0;    // rounded link outlines as plain polylines
    // New default ports take this style, height, width and side.
    BOOL bDefaultPortStyle = FALSE;
    int nDefaultPortType = 6;
    int nDefaultPortHeight = 6;
    int nDefaultPortWidth = 6;
    int nDefaultPortSide = 1;
};
FOPortKitOptions& FOGetPortKitOptions();

// The small arrow of a panel: pointing right, or down.
void FODrawPanelArrow(CDC* pDC, int left, int top, int right, int bottom, BOOL bPointingRight);
// The icon resource of a shape context-menu command (29200 for commands it does not know).
UINT FOGetMenuItemIconId(UINT nCommand);

// The process-wide proxy; a plain CFOPVisualProxy is made on first use when none is installed.
CFOPVisualProxy* FOGetVisualProxy();
// Replaces the proxy by a new object of the class (the old one is deleted first). FALSE and no
// change when the class is not derived from CFOPVisualProxy; FALSE and no proxy installed when
// the object cannot be created.
BOOL FOSetVisualProxy(const CRuntimeClass* pClass);
// Deletes the process-wide proxy.
void FODestroyVisualProxy();
// Gives the lower layers what the rendering layer does for them: device bitmaps of fill
// pictures, and the clearing of its caches and shared DCs at exit.
void FOInstallRenderServices();

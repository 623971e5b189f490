#pragma once
// The dimension line: the distance between two measured points shown as on a technical drawing,
// a dimension line at an offset from the points, two extension lines, arrow ends and the length
// as text. One handle moves the dimension line nearer, farther or across to the other side.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawshape.h"

// Which figure points a dimension shape draws: its lines, and for each arrow (start, end) the
// point of its tip and of its base (-1 for no arrow at that end). The tip is where the head is
// drawn, the line is shortened, the hit outline and the tracking outline lie.
struct FODimLayout {
    int nPoints = 6;
    int nLines = 3;
    int lines[3][2] = {{0, 3}, {1, 5}, {2, 4}};
    int arrows[2][2] = {{4, 2}, {2, 4}};
    // A double-pen tracking outline draws the lines again with the third pen.
    bool bSecondTrackPass = true;
};

class CFODimLineShape : public CFODrawShape {
    FO_DECLARE_FIGURE(CFODimLineShape)
public:
    static constexpr int kTypeId = 41;
    // Indices of the figure points.
    enum { kP0 = 0, kP1 = 1, kD0 = 2, kE0 = 3, kD1 = 4, kE1 = 5, kFigurePoints = 6 };

    CFODimLineShape();
    CFODimLineShape(const CFODimLineShape& other);
    CFODimLineShape& operator=(const CFODimLineShape& other);

    // After the base: the base anchor, both arrows, the offset as a float, below shape format 19
    // one skipped word, the show-caption flag.
    void Serialize(CArchive& ar) override;

    // Always TRUE.
    BOOL CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nOffset) override;
    // (left, top) and (right, bottom) measured at offset 20.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // The six figure points mapped; answers D0 unmapped.
    virtual CPoint GetDimensionPoints(POINT* pPoints);
    // The same with the text distance (half the text height given) in place of the extension.
    virtual CPoint GetTextAnchorPoints(POINT* pPoints, int nHalfTextHeight);
    virtual void GetTrackDimensionPoints(POINT* pPoints);
    virtual CString FormatSizeText(int nValue);
    // "%.2f" and the page's unit name; the pixel text without a page.
    void FormatDimensionText(CString& strText, int nLength);
    BOOL GetPropDimShowInside();

    double GetOffset() const { return m_dOffset; }
    double GetTrackOffset() const { return m_dTrackOffset; }
    int GetShowCaption() const { return m_bShowCaption; }
    void SetShowCaption(int bShow) { m_bShowCaption = bShow; }

    // ---- Arrow ends: the start arrow sits on the dimension line's end over P1, the end arrow on
    // its end over P0, for the drawn head, the shortened line, the hit outline and the tracking.
    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow();
    virtual void RemoveStartArrow();
    void UpdateCursor() override;
    void InitCustomValues() override;

    // ---- Text
    CString GetDrawText() override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    int GetRotateAngle() override;

    // ---- Drawing, area, handles
    void OnDraw(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    void GetCurrentPointsRect(CRect& rect) override;
    void GetTrackBoundRect(CRect& rect) override;
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    BOOL SnapToBoundRect(CPoint&, const CPoint&) override { return FALSE; }
    BOOL IsClosed() override { return FALSE; }

    // ---- Geometry
    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;

    virtual void GetLayout(FODimLayout& layout) const { layout = FODimLayout(); }

    // The six points of two base points at an offset; the extension (or text) distance given.
    static void BuildFigure(POINT* pOut, POINT b0, POINT b1, double dOffset, double dExtension);

protected:
    // The extension distance: the offset lengthened by the default distance.
    double ExtensionOf(double dOffset) const;
    // The anchor over P0 from the current points and the offset.
    void DeriveAnchor();
    // The text rectangle of the drawing (measured on the DC).
    virtual CRect CalcTextRect(CDC* pDC, const CString& strText);
    // The shape's lines through the proxy, from the points given.
    void DrawFigureLines(CDC* pDC, const POINT* pPoints);
    // The arrows placed on the figure's points, in the order start, end.
    void ArrowEndPoints(const POINT* pFigure, POINT* pEnds) const;

    FOArrowEnds m_arrows;
    double m_dOffset;
    double m_dTrackOffset;
    int m_nAnchorSide = 0;
    int m_bShowCaption = 0;
};

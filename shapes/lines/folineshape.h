#pragma once
// The open polyline of a page: two or more points joined by straight segments, with an optional
// arrow-end object at each end. In upright mode it is routed as right-angled segments between
// its two end points, and a dragged vertex keeps the neighbouring segment horizontal or vertical.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawshape.h"

#include <vector>

// The line's whole behaviour, shared by the line and by the wide lines that are not lines.
class CFOLineBody : public CFODrawShape {
public:
    CFOLineBody();
    // New arrow objects of the other's styles, not clones.
    CFOLineBody(const CFOLineBody& other);
    CFOLineBody& operator=(const CFOLineBody& other);
    ~CFOLineBody() override = default;

    // After the base: below shape format 19 one skipped word; then both arrow objects.
    void Serialize(CArchive& ar) override;

    // ---- Creation
    // (left, top) and (right, bottom) as given, rerouted in upright mode.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    BOOL SetPointsAndCreate(const POINT* pPoints, int nCount);
    BOOL SetPointListAndCreate(const FOPPointList& arPoints);
    BOOL CreateFromPointList(const FOPPointList& arPoints) { return SetPointListAndCreate(arPoints); }
    // The page's creation from a point list; the caption is the page's to give.
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;

    // ---- Arrow ends
    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    // Ownership passes to the line; null also puts the style back to 0.
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow();
    virtual void RemoveStartArrow();
    void UpdateCursor() override;

    // ---- Upright mode
    virtual BOOL GetPropUprightMode();
    virtual void SetPropUprightMode(BOOL bUpright);
    // Every segment horizontal or vertical; TRUE for no points.
    virtual BOOL IsOrthogonalPath();
    // A right-angled route between the first and the last point replaces the points.
    virtual void RouteUpright();
    // 0 top-left, then clockwise to 7 left middle; any other code the centre.
    virtual void GetRectSidePoint(CPoint& point, const CRect& rect, int nSide);
    void InitCustomValues() override;

    // ---- Geometry
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    BOOL IsClosed() override { return FALSE; }
    // "<polyline points=\"x y x y ... \"".
    CString GetSvgPath() override;

    // ---- Drawing, area, handles
    // Shadow and body; the line draws no caption.
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    BOOL CalcRotateHandlePoint(CPoint& point) override;

protected:
    // The upright drag rules on the mapped points: the vertex's own offset and that of its
    // previous vertex (which moves only from index 2 on).
    void UprightDrag(const std::vector<POINT>& mapped, int nIndex, POINT& ptOffset, POINT& ptPrevious,
                     BOOL& bMovesPrevious);

    FOArrowEnds m_arrows;
};

class CFOLineShape : public CFOLineBody {
    FO_DECLARE_FIGURE(CFOLineShape)
public:
    static constexpr int kTypeId = 24;

    CFOLineShape() { SetShapeType(kTypeId); }
    CFOLineShape(const CFOLineShape& other) = default;
    CFOLineShape& operator=(const CFOLineShape& other) = default;
};

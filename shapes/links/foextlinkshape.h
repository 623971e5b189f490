#pragma once
// Thick dashed links: a wide band in the link's own pen with a thin dashed line along its
// middle, drawn from the dash properties at every draw. The corner form routes as the corner
// link does.
#include "geometry/foppolygon.h"
#include "links/folinkshape.h"
#include "property/fodefstyle.h"

class CFOPExtLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOPExtLinkShape)
public:
    static constexpr int kTypeId = 230;

    CFOPExtLinkShape();
    // Copies the arrow-shadow flag; the dash description and the outline polygon are rebuilt.
    CFOPExtLinkShape(const CFOPExtLinkShape& other);
    CFOPExtLinkShape& operator=(const CFOPExtLinkShape& other);
    CFODrawShape* Copy() const override;
    // The link record, then the arrow-shadow flag.
    void Serialize(CArchive& ar) override;
    void InitCustomValues() override;

    int GetPropDashDots();
    int GetPropDotLength();
    int GetPropDashCount();
    int GetPropDashLength();
    int GetPropDashDistance();
    int GetPropDashLineWidth();
    BOOL GetArrowShadow() const { return m_bArrowShadow; }
    void SetArrowShadow(BOOL bOn) { m_bArrowShadow = bOn; }
    // The dash description as the last draw filled it.
    const FOPLineInfo& GetDashInfo() const { return m_dashInfo; }

    // The path with both ends pulled back for the arrows.
    void GetPolygon(FOPPolygon& polygon) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd);
    void SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;

protected:
    // The polygon the middle line runs along.
    virtual FOPPolygon GetMiddleLinePolygon() { return m_outline; }
    void DrawThickBody(CDC* pDC);
    void FillDashInfo();
    // The six dash properties with their defaults.
    void AppendDashCustomValues();

    FOPLineInfo m_dashInfo;
    BOOL m_bArrowShadow = TRUE;
    FOPPolygon m_outline;
};

// The thick link routed as the corner link: four points with legs of the corner size.
class CFOPExtCornerLinkShape : public CFOPExtLinkShape {
    DECLARE_SERIAL(CFOPExtCornerLinkShape)
public:
    static constexpr int kTypeId = 231;

    CFOPExtCornerLinkShape();
    CFOPExtCornerLinkShape(const CFOPExtCornerLinkShape& other);
    CFODrawShape* Copy() const override;
    // The corner size first, then the dash properties.
    void InitCustomValues() override;
    int GetCornerSize();
    // The plain points.
    void GetPolygon(FOPPolygon& polygon) override;
    BOOL RerouteEnds() override;
    BOOL AttachEndsToPorts(const int* pnDragged) override;

protected:
    FOPPolygon GetMiddleLinePolygon() override;
};

// Makes types 230 and 231; run from the link registration.
void FORegisterExtLinkShapes();

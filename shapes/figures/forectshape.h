#pragma once
// The plain rectangle and its three kinds: the 3-D border, the scale reference (a gauge that
// resizes a linked shape) and the map label (caption only). A rectangle marked as a hot spot
// stays invisible outside design mode.
#include "figures/fofigureframe.h"

class CFORectShape : public FOFigureFrame<CFODrawPortsShape> {
    FO_DECLARE_FIGURE(CFORectShape)
public:
    static constexpr int kTypeId = 30;

    CFORectShape();
    CFORectShape(const CFORectShape& other);

    // Loading re-arms the hot-spot check.
    void Serialize(CArchive& ar) override;
    int GetFigurePointCount() const override { return 4; }
    // (L, T), (R, T), (R, B), (L, B).
    void BuildFigurePoints(const CRect& rect, POINT* pPoints) const override;
    // The draw shape's outline (the bounding rectangle below two points), not the frame's.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void InitCustomValues() override;
    // The hot-spot rule, then the point polygon's shadow and body.
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    int GetHotSpotCheck() const { return m_nHotSpotCheck; }

protected:
    // FALSE when the shape is a hot spot on a page outside design mode. P_ID_HOTSPOT is read
    // only while the check is armed; once it read FALSE it is not read until the next load or
    // copy.
    BOOL PassesHotSpotRule();

    int m_nHotSpotCheck = 1;
};

class CFOPBorderShape : public CFORectShape {
    FO_DECLARE_FIGURE(CFOPBorderShape)
public:
    static constexpr int kTypeId = 258;

    CFOPBorderShape();
    CFOPBorderShape(const CFOPBorderShape& other);

    // The style name from the state list, then the style number.
    void ApplyStyleIndex(int nIndex) override;
    void ApplyStyleIndex(int nIndex, const CString& strText);
    void InitCustomValues() override;
    // Shadow, body and border; no caption.
    void OnDraw(CDC* pDC) override;
    // The rectangle's body, the border on the normal bounding rectangle, the extra pass.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // One-pixel frames of the style (0-16); other styles draw nothing.
    virtual void DrawBorder(CDC* pDC, const CRect& rect, int nStyle);
};

class CFOPScaleRefShape : public CFORectShape {
    FO_DECLARE_FIGURE(CFOPScaleRefShape)
public:
    static constexpr int kTypeId = 294;

    CFOPScaleRefShape();
    CFOPScaleRefShape(const CFOPScaleRefShape& other);

    void InitCustomValues() override;
    // The body only on a page in design mode.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The value clamped into the range; then the linked shape (by name among the composite's
    // children, else by key on the page, looked up at each value) gets the same value.
    void ClampValue(double* pdValue) override;
    // P_ID_LINK_MOVE_PATH_SHAPE; empty without one.
    CString GetPropLinkMovePathKey();
    // The shape of the last value; it holds no reference.
    CFODrawShape* GetLinkedShape() const { return m_pLinkedShape; }

private:
    CFODrawShape* m_pLinkedShape = nullptr;
};

class CFOGisLabelShape : public CFORectShape {
    FO_DECLARE_FIGURE(CFOGisLabelShape)
public:
    static constexpr int kTypeId = 333;

    CFOGisLabelShape();
    CFOGisLabelShape(const CFOGisLabelShape& other);

    // No body: only the shadow and the caption show.
    void OnDrawFlat(CDC*) override {}
    void OnDraw3d(CDC*) override {}
};

// Makes the figure type ids (30, 258, 294, 333, the polygons, ellipses, rounded rectangle,
// outline figures and block arrows) shapes of their classes; the programs call it
// at start.
void FORegisterFigureShapes();

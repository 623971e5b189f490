#pragma once
// A straight line between two points with a port at each end, optional arrow ends, an end
// mark drawn around a movable anchor (a turned triangle or a circle) and a caption label 40
// units beside the anchor. New lines put the anchor 8 units from the second point.
#include "figures/foarrowends.h"
#include "figures/fofigureframe.h"
#include "shape/fodrawportsshape.h"

class CFOPNewAnchorLineShape : public CFODrawPortsShape {
    FO_DECLARE_FIGURE(CFOPNewAnchorLineShape)
public:
    static constexpr int kTypeId = 253;
    // The label centre lies twice this far from the anchor.
    static constexpr int kLabelGap = 20;
    // Half the side of the square the mark is drawn in.
    static constexpr int kMarkHalf = 8;

    CFOPNewAnchorLineShape();
    // Ports cloned; arrows made anew from the other's styles.
    CFOPNewAnchorLineShape(const CFOPNewAnchorLineShape& other);
    CFOPNewAnchorLineShape& operator=(const CFOPNewAnchorLineShape& other);
    ~CFOPNewAnchorLineShape() override = default;

    // The ports shape's record, the base anchor as two int32, then both arrow objects.
    void Serialize(CArchive& ar) override;
    // (left, top) to (right, bottom); the anchor 8 units from the second point toward the first;
    // ports at the middle and the far corner of the points' rectangle, then kept on the ends.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Angle of the first segment in tenths of a degree; 0 while text rotation is off.
    virtual int GetLineAngle();
    virtual int GetTrackLineAngle();
    // 40 units from the anchor at right angles to the line (above a left-to-right line).
    virtual CPoint GetLabelCenter(CPoint& point);
    virtual void SetStartArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetStartArrow() const { return m_arrows.Get(FOArrowEnds::kStart); }
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow();
    virtual void RemoveStartArrow();
    // Kind 0 a triangle along the line, 1 a filled circle, 2 an open circle, others nothing.
    virtual void DrawEndMark(CDC* pDC);

    void SetStartArrowType(int nType) override;
    void SetEndArrowType(int nType) override;
    void InitCustomValues() override;
    // The state menu's choice: its name becomes the state text, its index the mark kind.
    void ApplyStyleIndex(int nIndex) override;
    void UpdateCursor() override;
    void OnDraw(CDC* pDC) override;
    void PrepareShadowDC(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    CFODrawShape* ConvertToPathShape(const void* pOwner, const BOOL* pbOption) override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack) override;
    void AddResizeHandles(CFOShapeHandleList* pList) override;
    void AddFrameHandles(CFOShapeHandleList*) override {}
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point) override;
    BOOL IsClosed() override { return FALSE; }
    // Port 0 on the first point, port 1 on the second.
    void UpdatePortPositions() override;

    // The mark kind drawn (P_ID_SIGN_LINK_MARK_TYPE, 0 when absent).
    int GetMarkKind();
    // The label box for the text, centred on the label centre, normalised.
    CRect CalcLabelBox(CDC* pDC, const CString& strText);

protected:
    // Both arrows made anew from the other's styles.
    void TakeArrowsOf(const CFOPNewAnchorLineShape& other);

    FOArrowEnds m_arrows;
};

// Makes type id 253 a shape of its class.
void FORegisterAnchorLineShapes();

#pragma once
// The caption: a text box around a centre point joined to a target point by a leader, with an
// optional arrow head at the target. Point 0 is the target, point 1 the box centre; the box's
// half sizes and the two size handles are the callouts'. The leader is routed afresh from the
// target and the box at every use.
#include "figures/foarrowends.h"
#include "figures/focalloutshape.h"

// How the leader meets the box: which sides may take it, where along the side and where it
// bends. Neither stored nor copied: every caption routes with the defaults.
struct FOCaptionSettings {
    virtual ~FOCaptionSettings() = default;

    // 0 straight, the box slides to meet it; 1 straight to the attach point; 2 one bend.
    int m_nLeaderStyle = 2;
    // 0, 1 or 2: which pair of sides takes the leader (see GetAttachPoint).
    int m_nSideMode = 0;
    BOOL m_bBendAtMiddle = 1;
    BOOL m_bProportional = 1;
    int m_nGap = 0;
    // Ten-thousandths of the side's length.
    int m_nRatio = 5000;
    int m_nFixedOffset = 0;
    int m_nBendOffset = 0;

    // The attach point on the box for the target; nSide 0 left, 1 right, 2 top, 3 bottom
    // (-1 and (0, 0) when no side may take the leader).
    CPoint GetAttachPoint(const CPoint& ptTarget, const CRect& rcBox, int& nSide) const;
    // pLeader[0] is the target; pLeader[1] the bend and pLeader[2] the end are set. Style 0
    // moves the box.
    void BuildLeader(CPoint* pLeader, CRect& rcBox) const;
};

class CFOCaptionShape : public CFOPCalloutShape {
    FO_DECLARE_FIGURE(CFOCaptionShape)
public:
    static constexpr int kTypeId = 84;

    CFOCaptionShape();
    CFOCaptionShape(const CFOCaptionShape& other);

    // The base, both base handles, the end arrow by class record, the half sizes as floats and
    // the leader (count and points).
    void Serialize(CArchive& ar) override;
    // Target (left, top), box centre (right, bottom), a 100 x 50 box.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    BOOL CreateCaption(const CPoint& ptCenter, const CPoint& ptTarget, int nHalfWidth, int nHalfHeight)
    {
        return CreateCallout(ptCenter, ptTarget, nHalfWidth, nHalfHeight);
    }
    BOOL CreateCallout(const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth, int nHalfHeight) override;

    // ---- The end arrow
    // Ownership passes to the shape; null puts the style back to 0.
    virtual void SetEndArrow(CFOBaseEndObject* pArrow);
    virtual CFOBaseEndObject* GetEndArrow() const { return m_arrows.Get(FOArrowEnds::kEnd); }
    virtual void RemoveEndArrow();
    void SetEndArrowType(int nType) override;
    void UpdateCursor() override;

    // ---- Geometry
    void ApplyMatrixToPoints() override;
    void ResizeByHandle(const CSize& size, int nFixedIndex) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void TrackSkew(const POINT* pFrom, const POINT* pTo) override;
    void MirrorAroundLine(const CPoint& ptA, const CPoint& ptB) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    void GetRotatedPoints(double dAngle, double cx, double cy) override;
    void GetMirroredPoints(const CPoint& ptA, const CPoint& ptB) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void TrackOffset(int dx, int dy) override;
    void OffsetPosition(int dx, int dy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    void ResetTrackPoints() override;
    void RestoreGeometryState(const FOShapeGeometryState* pState) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    // ---- Drawing and area
    void BuildOutlineArea(CFOArea* pArea) override;
    FOPSimplePolygon BuildBodyPolygon(const CRect& rect, const CPoint& ptTail, int r) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawTrackOutline(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }

    // The box for the current points and half sizes with the leader routed to it (style 0
    // slides it); pLeader may be null.
    CRect GetCaptionBox(CPoint* pLeader = nullptr) const;
    const CPoint* GetLeader() const { return m_leader; }
    const FOCaptionSettings& GetSettings() const { return m_settings; }

protected:
    void GetCreateHalfSizes(double& dHalfWidth, double& dHalfHeight) const override
    {
        dHalfWidth = 50.0;
        dHalfHeight = 25.0;
    }

private:
    // Leader rebuilt, handles put back on the box, base handles mapped back.
    void ReplaceOnBox();
    void SetTrackTarget();
    // The leader's points with its first moved toward the bend by the arrow's length; answers
    // the point count to draw (2 when bend and end meet).
    int DrawnLeader(CPoint* pLeader, BOOL bShorten) const;

    FOArrowEnds m_arrows;
    FOCaptionSettings m_settings;
    CPoint m_leader[3];
    CPoint m_trackLeader[3];
};

// Makes type id 84 a caption and installs the callouts' outlines for the creation feedback.
void FORegisterCaptionShapes();

#pragma once
// A connection port: a one-point shape on an owner, where links attach their ends. The port
// keeps its place on the owner as two ratios, holds a reference on each attached link, drags
// the link ends when it moves and draws a small mark in device pixels.
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"

class CFOPortShape : public CFODrawShape, public FOPortOps {
    DECLARE_SERIAL(CFOPortShape)
public:
    static constexpr int kTypeId = 90;
    static constexpr int kRecordFormat = 17;
    static constexpr double kNotPlaced = -0.9;

    CFOPortShape();
    CFOPortShape(const CFOPortShape& other);
    CFOPortShape& operator=(const CFOPortShape&) = delete;
    ~CFOPortShape() override;
    // Assignment of the shape part, ratios and style; the links become copies of the source's.
    void CopyFrom(const CFOPortShape& other);

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption) override;

    // FOPortOps.
    CPoint GetPortPoint() override;
    BOOL IsLinkedTo(CFODrawShape* pOtherPort) override;
    BOOL CanAcceptLink() override;
    BOOL HasLink(CFODrawShape* pLink) override;
    void AddLink(CFODrawShape* pLink) override;
    void RemoveLink(CFODrawShape* pLink) override;
    void RemoveAllLinks() override;
    void Init(int x, int y, CFODrawShape* pOwner) override;
    void SetPortRatio(double dx, double dy) override { ScaleFromCenter(dx, dy); }
    CFODrawShape* GetOwner() override { return m_pOwner; }
    // The owner when it is a pin, else null.
    CFODrawShape* GetOwnerPin();
    void SetOwner(CFODrawShape* pOwner) override { m_pOwner = pOwner; }
    double GetRatioX() override { return m_dRatioX; }
    double GetRatioY() override { return m_dRatioY; }
    int GetLinkCount() override { return static_cast<int>(m_links.GetCount()); }
    CFODrawShape* GetLinkAt(int nIndex) override;
    BOOL HitTestPort(const CPoint& point, int nTolerance) override;
    BOOL HitTestPortNear(const CPoint& point) override;
    void PlaceInRect(const CRect& rect) override;
    BOOL IsCenterPort() override;
    BOOL CanStartLink() override;
    BOOL CanEndLink() override;
    void DetachAllLinks() override;
    void ForgetDestroyedLink(CFODrawShape* pLink) override;
    void ReconnectLinksByKey() override;
    void SetPositionNumber(int nNumber) override { m_nPositionNumber = nNumber; }
    void DrawPort(CDC* pDC) override;

    int GetPositionNumber() const { return m_nPositionNumber; }
    BOOL GetCenterFlag() const { return m_bCenter; }
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int nStyle) { m_nStyle = nStyle; }
    // The key: the text of the name object; empty without one. Setting needs the object.
    CString GetKey();
    void SetKey(const CString& strKey);
    void SetLinkPoint(const CPoint& point);
    CPoint GetLinkPoint();
    void MovePortTo(const CPoint& point);
    void PlaceInRectKeepLinks(const CRect& rect);
    // Whether one of the links runs from exactly this start port to this end port.
    BOOL HasLinkBetween(CFODrawShape* pStart, CFODrawShape* pEnd);
    BOOL IsOnSameShape(CFODrawShape* pPort);
    static int SideToAngle(int nSide);
    // Direction of a link leaving (entering) the port toward the owner of its other end.
    double GetStartDirection(CFODrawShape* pLink);
    double GetEndDirection(CFODrawShape* pLink);
    // Where a link leaves the owner's outline toward a target (4 units outside, not past it).
    CPoint GetConnectPointToward(const CPoint& target);
    // The attach point of a link's start (end) here: toward the owner of the other end, along
    // the axis on which that owner lies farther away; the bound centre when there is none.
    CPoint GetLinkStartPoint(CFODrawShape* pLink);
    CPoint GetLinkEndPoint(CFODrawShape* pLink);
    // The mark rectangle at a point, by the width, height and side properties.
    CRect GetMarkRect(const CPoint& point);
    CRect GetPortRect() { return GetMarkRect(GetPortPoint()); }

    // Link lists: append (no reference taken) and answer the number appended.
    int GetLinkedShapes(FOPContainer* pList);
    int GetSourceShapes(FOPContainer* pList);
    int GetTargetShapes(FOPContainer* pList);
    int GetOutgoingLinks(FOPContainer* pList);
    int GetIncomingLinks(FOPContainer* pList);

    // Geometry: the base, then the links follow the port.
    void ScaleFromCenter(double sx, double sy) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void GetRotatedPoints(double dAngle, double cx, double cy) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    void OffsetPosition(int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    void TrackOffset(int dx, int dy) override;
    // A fresh key.
    void OnAreasChanged() override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void UpdateBounds() override;
    void GetTrackBoundRect(CRect& rect) override;
    void InitCustomValues() override;
    BOOL GetDefaultPropValue(FOPPropertyValue& value, int nPropId) override;
    void AddResizeHandles(CFOShapeHandleList*) override {}
    void AddFrameHandles(CFOShapeHandleList*) override {}
    int AddVertexHandles(CFOShapeHandleList*) override { return 0; }
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }

    // Drawing: the mark in the page drawing, the tracking mark with the links' outlines.
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

private:
    // Anchor slides the links' tracking ends; Relink starts their tracking copies afresh first.
    enum class Follow { Move, Anchor, Relink };
    void TellLinks(Follow how);
    void DrawMark(CDC* pDC, BOOL bTracking);
    int PropIntOr(int nPropId, int nDefault);
    void GiveFreshKey();
    void ReadOldRecord(CArchive& ar, int nFormat);

    FOPContainer m_links{10, 16, 16};
    CFODrawShape* m_pOwner = nullptr;
    double m_dRatioX = kNotPlaced;
    double m_dRatioY = kNotPlaced;
    BOOL m_bCenter = FALSE;
    int m_nStyle = 6;
    int m_nPositionNumber = -1;
};

// Makes type 90 a port and the class readable by name; the programs call it at start.
void FORegisterPortShapes();

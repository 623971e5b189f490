#pragma once
// What every figure class shares: creation from a rectangle into the class's fixed outline
// points, the outline polygon, plain polygon drawing and hit area, and for adjustable figures
// the first anchor (handle kind 14, a stored base point). A class derives from
// FOFigureFrame<CFODrawPortsShape> (closed figures) or FOFigureFrame<CFODrawShape>, names its
// base in its class record and gets its record, dynamic creation and Copy from the two macros.
#include "archive.h"
#include "geometry/foarea.h"
#include "geometry/foclamped.h"
#include "geometry/fomatrix.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fopropids.h"
#include "shape/fodrawportsshape.h"
#include "shape/foshapehandle.h"

#include <new>
#include <type_traits>
#include <vector>


// One base point moved by an anchor drag: x by ax times the x offset, y by ay times the y offset.
struct FOFigureAnchorMove {
    int nIndex;
    int ax;
    int ay;
};

// Applies the moves to the points, held in the int range: a file may place the anchor far
// from the outline.
inline void FOApplyFigureAnchorMoves(POINT* pPoints, const FOFigureAnchorMove* pMoves, int nMoves, long long ex,
                                     long long ey)
{
    for (int i = 0; i < nMoves; ++i) {
        POINT& pt = pPoints[pMoves[i].nIndex];
        pt.x = FOClampToInt(pt.x + pMoves[i].ax * ex);
        pt.y = FOClampToInt(pt.y + pMoves[i].ay * ey);
    }
}

// Raised to the lower limit, then lowered to the upper one (which wins when they cross).
inline LONG FOFigureLimit(LONG v, LONG nLow, LONG nHigh)
{
    if (v < nLow)
        v = nLow;
    if (v > nHigh)
        v = nHigh;
    return v;
}

// The hot-spot rule: a shape marked P_ID_HOTSPOT draws no body and no shadow on a page outside
// design mode. The mark is read at every such draw and kept in the check flag.
inline BOOL FOPassesHotSpotRule(CFODrawShape& shape, int& nCheck)
{
    FOPageModelHooks* pModel = shape.GetModel();
    if (!pModel || pModel->IsDesignMode())
        return TRUE;
    BOOL bHotSpot = FALSE;
    shape.GetPropBool(bHotSpot, P_ID_HOTSPOT);
    nCheck = bHotSpot ? 1 : 0;
    return !bHotSpot;
}

template <class TBase>
class FOFigureFrame : public TBase {
public:
    // The handle kind of the first anchor.
    static constexpr int kAnchorHandle = 14;

    FOFigureFrame() { this->SetFrameHandles(TRUE); }
    FOFigureFrame(const FOFigureFrame& other) : TBase(other) { this->SetFrameHandles(TRUE); }
    FOFigureFrame& operator=(const FOFigureFrame&) = delete;

    // ---- What a class gives
    // The number of outline points, fixed per class (it is part of the file format).
    virtual int GetFigurePointCount() const = 0;
    // The outline points from the rectangle as given (not normalised), integer divisions
    // truncating toward zero.
    virtual void BuildFigurePoints(const CRect& rect, POINT* pPoints) const = 0;
    // Adjustable figures: the outline point the first anchor starts at; -1 for none.
    virtual int GetFigureAnchorIndex() const { return -1; }
    // Files of shape format below 13 hold no anchor: it is taken from the outline point.
    virtual BOOL HasOldFileAnchorRule() const { return FALSE; }
    // Limits a moved anchor in base coordinates.
    virtual void ClampFigureAnchor(CPoint& /*ptBase*/) const {}
    // Moves the base outline points for the anchor; the old base anchor (GetBaseAnchor) is
    // still in place.
    virtual void ApplyFigureAnchor(const CPoint& /*ptBase*/, POINT* /*pBasePoints*/) const {}
    // A class that makes no default ports answers FALSE.
    virtual BOOL MakesDefaultPorts() const { return TRUE; }

    // ---- The frame
    void Create(const CRect& rect, const CString& strCaption = CString()) override
    {
        const int n = GetFigurePointCount();
        this->SetPointCount(n);
        BuildFigurePoints(rect, this->GetPointArray());
        const int nAnchor = GetFigureAnchorIndex();
        if (nAnchor >= 0 && nAnchor < n) {
            const CPoint pt(this->GetPointArray()[nAnchor]);
            this->m_anchors[CFODrawShape::kAnchorFirst][0] = pt;
            this->m_anchors[CFODrawShape::kAnchorFirst][1] = pt;
        }
        TBase::Create(rect, strCaption);
        if constexpr (std::is_base_of_v<CFODrawPortsShape, TBase>)
            if (MakesDefaultPorts())
                this->CreateDefaultPorts();
        this->UpdateBounds();
        // The centre of the outline, which a pointer may take below the rectangle, as a
        // loaded shape has it.
        this->UpdateRotateCenter();
    }

    // One closed polygon: the current points and the first once more.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override
    {
        polygons.Clear();
        polygons.Insert(FOPSimplePolygon(this->GetPointArray(), nullptr, this->GetPointCount(), TRUE), 0xFFFF);
    }

    // The closed polygon of the current points; the rectangle is its bounds widened for the label.
    void BuildOutlineArea(CFOArea* pArea) override
    {
        if (!pArea || this->GetPointCount() <= 0)
            return;
        pArea->SetPolygon(this->GetPointArray(), this->GetPointCount());
        this->m_rcPosition = pArea->GetBoundRect();
        this->ExpandForLabel(this->m_rcPosition);
        this->SetRectDirty();
    }

    void OnDrawShadow(CDC* pDC) override
    {
        if (pDC && this->GetPointCount() > 0)
            this->DrawShadowPolygon(pDC, this->GetPointArray(), this->GetPointCount());
    }
    void OnDrawFlat(CDC* pDC) override { DrawFigureBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawFigureBody(pDC); }

    // ---- The adjustable anchor
    void AddExtraHandles(CFOShapeHandleList* pList) override
    {
        TBase::AddExtraHandles(pList);
        if (pList && GetFigureAnchorIndex() >= 0)
            pList->AddHandle(new CFOShapeHandle(this->m_anchors[CFODrawShape::kAnchorFirst][0], kAnchorHandle));
    }

    int MoveAnchor(int dx, int dy) override
    {
        if (GetFigureAnchorIndex() < 0)
            return TBase::MoveAnchor(dx, dy);
        const CPoint ptBase = MovedAnchorBase(dx, dy);
        ApplyFigureAnchor(ptBase, this->m_basePoints.data());
        this->m_anchors[CFODrawShape::kAnchorFirst][1] = ptBase;
        this->ApplyMatrixToPoints();
        this->UpdateBounds();
        return TRUE;
    }

    int TrackAnchor(int dx, int dy) override
    {
        if (GetFigureAnchorIndex() < 0)
            return TBase::TrackAnchor(dx, dy);
        const CPoint ptBase = MovedAnchorBase(dx, dy);
        std::vector<POINT> points(this->m_basePoints.begin(),
                                  this->m_basePoints.begin() + this->GetPointCount());
        ApplyFigureAnchor(ptBase, points.data());
        const CFOMatrix matrix(*this->GetOrCreateMatrix());
        matrix.TransformPoints(points.data(), static_cast<int>(points.size()));
        this->SetTrackPoints(points.data(), static_cast<int>(points.size()));
        POINT ptTrack = ptBase;
        matrix.TransformPoint(ptTrack);
        this->m_anchors[CFODrawShape::kAnchorFirst][2] = ptTrack;
        return TRUE;
    }

protected:
    // The first anchor before the matrix.
    CPoint GetBaseAnchor() const { return this->m_anchors[CFODrawShape::kAnchorFirst][1]; }
    // A moved base anchor's offset from the base anchor, wide enough for any two coordinates.
    long long AnchorOffsetX(const CPoint& ptBase) const { return static_cast<long long>(ptBase.x) - GetBaseAnchor().x; }
    long long AnchorOffsetY(const CPoint& ptBase) const { return static_cast<long long>(ptBase.y) - GetBaseAnchor().y; }

    // The body: the current point polygon filled by brush type, pattern and back colour.
    void DrawFigureBody(CDC* pDC)
    {
        if (pDC && this->GetPointCount() > 0)
            this->FillPolygon(pDC, this->GetPointArray(), this->GetPointCount(), this->GetBkColor(),
                              this->GetPatternColor(), this->GetBrushType());
    }

    // After the base's Serialize: the base anchor as two 32-bit integers.
    void SerializeFigureAnchor(CArchive& ar)
    {
        CPoint& ptBase = this->m_anchors[CFODrawShape::kAnchorFirst][1];
        if (ar.IsStoring()) {
            ar << static_cast<LONG>(ptBase.x) << static_cast<LONG>(ptBase.y);
            return;
        }
        const int nAnchor = GetFigureAnchorIndex();
        if (HasOldFileAnchorRule() && this->GetStoredFormat() < 13) {
            if (nAnchor >= 0 && nAnchor < this->GetPointCount() && this->GetBasePoints())
                ptBase = CPoint(this->GetBasePoints()[nAnchor]);
        } else {
            LONG x = 0, y = 0;
            ar >> x >> y;
            ptBase = CPoint(x, y);
        }
        POINT pt = ptBase;
        this->GetOrCreateMatrix()->TransformPoint(pt);
        this->m_anchors[CFODrawShape::kAnchorFirst][0] = pt;
    }

private:
    // The base anchor moved by a drag through the matrix, clamped by the class.
    CPoint MovedAnchorBase(int dx, int dy)
    {
        const CFOMatrix* pMatrix = this->GetOrCreateMatrix();
        POINT pt = this->m_anchors[CFODrawShape::kAnchorFirst][1];
        pMatrix->TransformPoint(pt);
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
        pMatrix->InverseTransformPoint(pt);
        CPoint ptBase(pt);
        ClampFigureAnchor(ptBase);
        return ptBase;
    }
};

// In the class: its record and Copy.
#define FO_DECLARE_FIGURE(class_name) \
    DECLARE_SERIAL(class_name)        \
public:                               \
    CFODrawShape* Copy() const override;

// In the source: the record with the base class and schema (1 | VERSIONABLE_SCHEMA or 0), and
// Copy by the copy constructor, null when memory runs out.
#define FO_IMPLEMENT_FIGURE(class_name, base_class_name, wSchema)     \
    IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)            \
    CFODrawShape* class_name::Copy() const { return new (std::nothrow) class_name(*this); }

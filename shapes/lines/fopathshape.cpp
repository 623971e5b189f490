/*
 * Keeps a path shape's outline, a list of polygons, in step with the flat point array of its base
 * class and with a numeric kind that tells open from closed and straight from curved. SetPolygon
 * and CreateFromPolygon take in a new outline, settle its kind, close it if the kind is closed and
 * copy its points into the array; RefreshOutlineFromPoints copies coordinates the other way. Both
 * directions walk polygon by polygon and point by point, so an array index always has to name the
 * same outline point. Saved geometry carries the outline and kind too, and the arrow ends are
 * rebuilt from their style properties when a path is copied or converted.
 */
#include "lines/fopathshape.h"

#include "figures/foarrowline.h"
#include "lines/foanchorlineshape.h"
#include "lines/fofontworkshape.h"
#include "lines/foextlineshape.h"
#include "lines/folineshape.h"
#include "lines/fopipeshapes.h"
#include "page/fofactory.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"

#include <new>

FO_IMPLEMENT_FIGURE(CFOPathShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* PathNewPathShape() { return new CFOPathShape; }
CFODrawShape* PathNewLineShape() { return new CFOLineShape; }

// The constructor of the one static instance below registers the creators while this module's
// static objects are initialised. C++ leaves the order between source files open, so the
// registration must not rely on statics of another file being ready.
struct PathShapeRegistrar {
    PathShapeRegistrar() { FORegisterLineShapes(); }
};
const PathShapeRegistrar kRegisterPathShapes;

// Stops at the first control point found; this one test decides between the straight and the
// curved kinds in UpdatePathKind.
BOOL PathHasControlPoint(const FOPSimpleCompositePolygon& polygons)
{
    for (LONG i = 0; i < polygons.GetCount(); ++i) {
        const FOPSimplePolygon* p = polygons.GetObject(i);
        for (LONG j = 0; p && j < p->GetPointCount(); ++j)
            if (p->GetFlag(j) == FOP_POINT_CONTROL)
                return TRUE;
    }
    return FALSE;
}

// Gives the size the flat point array needs to hold the points of all polygons one after another.
LONG PathTotalPoints(const FOPSimpleCompositePolygon& polygons)
{
    LONG n = 0;
    for (LONG i = 0; i < polygons.GetCount(); ++i)
        if (const FOPSimplePolygon* p = polygons.GetObject(i))
            n += p->GetPointCount();
    return n;
}

}  // namespace

void FORegisterLineShapes()
{
    FORegisterShapeCreator(CFOPathShape::kTypeId, &PathNewPathShape);
    FORegisterShapeCreator(CFOLineShape::kTypeId, &PathNewLineShape);
    FORegisterExtLineShapes();
    FORegisterPipeShapes();
    FORegisterAnchorLineShapes();
    FORegisterFontworkShape();
}

// ---- Snapshot record

void FOPathGeometryState::CopyFrom(const FOShapeGeometryState& other)
{
    FOShapeGeometryState::CopyFrom(other);
    // A record of the plain base type supplies only the base data; the outline and kind held here
    // then stay as they were.
    if (const auto* p = dynamic_cast<const FOPathGeometryState*>(&other)) {
        m_outline = p->m_outline;
        m_nPathKind = p->m_nPathKind;
        m_nShapeType = p->m_nShapeType;
    }
}

// A record of another type is never equal. The shape type is stored but takes no part in the
// comparison.
BOOL FOPathGeometryState::IsEqual(const FOShapeGeometryState& other) const
{
    const auto* p = dynamic_cast<const FOPathGeometryState*>(&other);
    return p && FOShapeGeometryState::IsEqual(other) && m_outline == p->m_outline && m_nPathKind == p->m_nPathKind;
}

// Returns null when memory runs out; otherwise the caller owns the new record.
FOShapeGeometryState* FOPathGeometryState::Clone() const
{
    auto* p = new (std::nothrow) FOPathGeometryState;
    if (p)
        p->CopyFrom(*this);
    return p;
}

// ---- Construction and copy

CFOPathShape::CFOPathShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    m_bLineShape = 1;
}

CFOPathShape::CFOPathShape(const CFOPathShape& other) : CFODrawPortsShape(other)
{
    SetFrameHandles(TRUE);
    CopyPathFrom(other);
}

// Takes the outline data as it is but gives this shape arrow objects of its own: the old ones are
// dropped, then new ones are made from the style numbers in the other's properties. A style that
// cannot be read stays 0.
void CFOPathShape::CopyPathFrom(const CFOPathShape& other)
{
    m_outline = other.m_outline;
    m_nClosed = other.m_nClosed;
    m_nPathKind = other.m_nPathKind;
    m_rcPoints = other.m_rcPoints;
    m_bLineShape = other.m_bLineShape;
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    int nStart = 0, nEnd = 0;
    const_cast<CFOPathShape&>(other).GetPropInt(nStart, P_ID_STARTARROW);
    const_cast<CFOPathShape&>(other).GetPropInt(nEnd, P_ID_ENDARROW);
    SetStartArrowType(nStart);
    SetEndArrowType(nEnd);
    UpdateCursor();
    RecomputeUniformClosure();
}

// The closed kinds and their open partners, as SwitchClosedKind pairs them, are 2 with 3, 5 with
// 4, 7 with 6 and 9 with 8; 10 and 11 are turned into 2 and 3 by UpdatePathKind. Kind 1 is a
// single two-point segment. Kind 0 is neither closed nor open, so the two tests are not opposites.
BOOL CFOPathShape::IsClosedKind(int nKind)
{
    return nKind == 2 || nKind == 5 || nKind == 7 || nKind == 9 || nKind == 10;
}

BOOL CFOPathShape::IsOpenKind(int nKind)
{
    return nKind == 1 || nKind == 3 || nKind == 4 || nKind == 6 || nKind == 8 || nKind == 11;
}

// ---- Creation

void CFOPathShape::CaptionStep(const CString& strCaption)
{
    // The text is changed in a clone that then replaces the property block, so the block held
    // until now is not written to. A shape without caption properties keeps no caption.
    if (CFOBaseProperties* pCaption = GetCaptionProperties()) {
        CFOBaseProperties* pCopy = pCaption->Clone();
        FOPPropertyValue value;
        value.SetString(strCaption);
        pCopy->SetPropValue(P_ID_CAPTION, value);
        SetProperty(pCopy);
    }
    RecomputeUniformClosure();
}

void CFOPathShape::Create(const CRect& rect, const CString& strCaption)
{
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(FOPSimplePolygon(FOPRect(rect), 0, 0));
    // SetPolygon recreates the base shape with its present caption, which is why strCaption is
    // applied only afterwards.
    SetPolygon(polygons);
    CaptionStep(strCaption);
}

void CFOPathShape::CreateFromPointsInRect(const CRect& rect, const POINT* pPoints, int nCount, BOOL bCurve)
{
    // Null or empty input leaves the shape untouched, whereas CreateFromPointList and
    // CreateFromPoints then assign an empty outline.
    if (!pPoints || nCount <= 0)
        return;
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(FOPSimplePolygon(pPoints, nCount, bCurve, FOPRect(rect)));
    SetPolygon(polygons);
}

void CFOPathShape::CreateFromPointList(const POINT* pPoints, const BYTE* pFlags, int nCount, BOOL bClosed,
                                       const CString& strCaption)
{
    // Only a starting value that has to be set before SetPolygon, which refines it. Three plain
    // points with bClosed go from 5 to 2 and gain the first point as a fourth; without bClosed
    // they go from 1 to 3.
    m_nPathKind = bClosed ? 5 : 1;
    FOPSimpleCompositePolygon polygons;
    if (pPoints && nCount > 0)
        polygons.Insert(FOPSimplePolygon(pPoints, pFlags, nCount, FALSE));
    SetPolygon(polygons);
    CaptionStep(strCaption);
}

BOOL CFOPathShape::CreateFromPointArray(const FOPPointList& arPoints, BOOL bClosed, const CString& strCaption)
{
    m_nPathKind = bClosed ? 5 : 1;
    FOPSimpleCompositePolygon polygons;
    polygons.Insert(FOPSimplePolygon(arPoints, bClosed));
    SetPolygon(polygons);
    CaptionStep(strCaption);
    return TRUE;
}

void CFOPathShape::CreateFromPoints(const POINT* pPoints, int nCount, BOOL bClosed, const CString& strCaption)
{
    m_nPathKind = bClosed ? 5 : 1;
    FOPSimpleCompositePolygon polygons;
    if (pPoints && nCount > 0)
        polygons.Insert(FOPSimplePolygon(pPoints, nullptr, nCount, TRUE));
    SetPolygon(polygons);
    CaptionStep(strCaption);
}

void CFOPathShape::CreateFromSvgPath(const CString& strPath, const CString& strCaption)
{
    // An empty path gives a rectangle of 100 by 100 at the origin instead of an empty outline.
    if (strPath.IsEmpty()) {
        Create(CRect(0, 0, 100, 100), strCaption);
        return;
    }
    FOPSimplePolygon polygon;
    polygon.ParseSvgPath(strPath, FALSE);
    SetPolygon(FOPSimpleCompositePolygon(polygon));
}

// ---- The outline

void CFOPathShape::UpdatePathKind()
{
    // These two are folded first so that the tests below see only 3 and 2. An open 11 with two
    // plain points thus becomes 3 here and 1 further down.
    if (m_nPathKind == 11)
        m_nPathKind = 3;
    else if (m_nPathKind == 10)
        m_nPathKind = 2;
    if (PathHasControlPoint(m_outline)) {
        if (m_nPathKind == 1 || m_nPathKind == 3)
            m_nPathKind = 4;
        else if (m_nPathKind == 2)
            m_nPathKind = 5;
    } else if (m_nPathKind == 5 || m_nPathKind == 7) {
        m_nPathKind = 2;
    } else if (m_nPathKind == 4 || m_nPathKind == 6) {
        m_nPathKind = 3;
    }
    // The count is tested first, so the first polygon is not asked for when the outline is empty.
    const BOOL bOneLine = m_outline.GetCount() == 1 && m_outline.GetObject(0)->GetPointCount() == 2;
    if (m_nPathKind == 1 && !bOneLine)
        m_nPathKind = 3;
    else if (m_nPathKind == 3 && bOneLine)
        m_nPathKind = 1;
    m_nClosed = 0;
}

// Needs exactly one polygon with at least three points; kind 0 passes as not closed.
BOOL CFOPathShape::CanClose()
{
    return m_outline.GetCount() == 1 && !IsClosedKind(m_nPathKind) && m_outline.GetObject(0)->GetPointCount() > 2;
}

void CFOPathShape::AssignPolygon(const FOPSimpleCompositePolygon& polygons)
{
    m_outline = polygons;
    UpdatePathKind();
    if (!IsClosedKind(m_nPathKind))
        return;
    // Empty polygons go first, because the loop below reads point 0 and point n - 1 of each.
    // Running backwards keeps the remaining indexes valid after a removal.
    for (LONG i = m_outline.GetCount() - 1; i >= 0; --i)
        if (m_outline.GetObject(i)->GetPointCount() == 0)
            m_outline.Remove(i);
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        FOPSimplePolygon* p = m_outline.GetObjectForWrite(i);
        const LONG n = p->GetPointCount();
        const POINT first = p->GetPoint(0), last = p->GetPoint(n - 1);
        // A closed polygon ends on its first point. So 0,0 10,0 10,10 gets a fourth point 0,0 with
        // the first point's flag, while a polygon that already ends where it starts, or has a
        // single point, is left alone.
        if (first.x != last.x || first.y != last.y)
            p->Insert(n, first, p->GetFlag(0));
    }
}

// Changes the outline and kind but not the point array; CreateFromPolygon adds that step.
int CFOPathShape::SetKindAndPolygon(int nKind, const FOPSimpleCompositePolygon& polygons)
{
    m_nPathKind = nKind;
    m_nClosed = IsClosedKind(nKind);
    AssignPolygon(polygons);
    UpdatePathKind();
    RecomputeUniformClosure();
    return m_nUniformClosure;
}

int CFOPathShape::CreateFromPolygon(int nKind, const FOPSimpleCompositePolygon& polygons)
{
    SetKindAndPolygon(nKind, polygons);
    RebuildPointsFromPolygon();
    return 1;
}

// Starts from the kind the shape already has, so a caller that wants another one sets m_nPathKind
// beforehand.
int CFOPathShape::SetPolygon(const FOPSimpleCompositePolygon& polygons)
{
    AssignPolygon(polygons);
    UpdatePathKind();
    RebuildPointsFromPolygon();
    return 1;
}

void CFOPathShape::RebuildPointsFromPolygon()
{
    // The array is sized before its address is fetched, since resizing may move it, and for the
    // total that the loops below write.
    SetPointCount(static_cast<int>(PathTotalPoints(m_outline)));
    POINT* pPoints = GetPointArray();
    int k = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = m_outline.GetObject(i);
        for (LONG j = 0; j < p->GetPointCount(); ++j)
            pPoints[k++] = p->GetPoint(j);
    }
    // The rectangle is measured from the points just written and then handed to the base creation,
    // so the copy must come first.
    GetCurrentPointsRect(m_rcPoints);
    // The caption stays: an edit that rebuilds the points must not clear it.
    CFODrawShape::Create(m_rcPoints, GetCaptionText());
    UpdatePortPositions();
    RecomputeUniformClosure();
    // Create has rebuilt the bounds already; only ports that moved need them again.
    if (GetPortCount() > 0)
        UpdateBounds();
}

// Carries coordinates only: the split into polygons and the point flags stay. With polygons of 4
// and 3 points, array index 5 is point 1 of the second one. Array points beyond the outline are
// ignored, and outline points beyond the array keep their place.
void CFOPathShape::RefreshOutlineFromPoints()
{
    const POINT* pPoints = GetPointArray();
    const int n = GetPointCount();
    int k = 0;
    for (LONG i = 0; i < m_outline.GetCount() && k < n; ++i) {
        const FOPSimplePolygon* pRead = m_outline.GetObject(i);
        const LONG nPoints = pRead->GetPointCount();
        // Written only where a point differs, so that an unchanged outline stays shared.
        BOOL bSame = TRUE;
        for (LONG j = 0; j < nPoints && k + j < n && bSame; ++j)
            bSame = pRead->GetPoint(j).x == pPoints[k + j].x && pRead->GetPoint(j).y == pPoints[k + j].y;
        if (!bSame) {
            FOPSimplePolygon* p = m_outline.GetObjectForWrite(i);
            for (LONG j = 0; j < nPoints && k + j < n; ++j)
                p->GetPointForWrite(j) = pPoints[k + j];
        }
        k += static_cast<int>(nPoints);
    }
}

// Closing swaps the kind for its closed partner and completes each polygon; opening swaps only the
// kind and removes no points. The point array is not rebuilt here.
void CFOPathShape::SwitchClosedKind(BOOL bClosed)
{
    if (bClosed) {
        switch (m_nPathKind) {
        case 1:
        case 3:
            m_nPathKind = 2;
            break;
        case 4:
            m_nPathKind = 5;
            break;
        case 6:
            m_nPathKind = 7;
            break;
        case 8:
            m_nPathKind = 9;
            break;
        default:
            break;
        }
        for (LONG i = 0; i < m_outline.GetCount(); ++i) {
            const FOPSimplePolygon* pRead = m_outline.GetObject(i);
            // An empty polygon has no first or last point to compare and is passed over, not
            // removed as in AssignPolygon.
            const LONG n = pRead->GetPointCount();
            if (n == 0)
                continue;
            const POINT first = pRead->GetPoint(0), last = pRead->GetPoint(n - 1);
            if (first.x != last.x || first.y != last.y)
                m_outline.GetObjectForWrite(i)->Insert(n, first, pRead->GetFlag(0));
        }
        m_nClosed = 1;
    } else {
        switch (m_nPathKind) {
        case 2:
            m_nPathKind = 3;
            break;
        case 5:
            m_nPathKind = 4;
            break;
        case 7:
            m_nPathKind = 6;
            break;
        case 9:
            m_nPathKind = 8;
            break;
        default:
            break;
        }
        m_nClosed = 0;
    }
    UpdatePathKind();
    RecomputeUniformClosure();
}

void CFOPathShape::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    // The caller's old content is dropped here, while GetPolygonCopy adds the outline to whatever
    // the argument already holds.
    polygons.Clear();
    polygons.InsertAll(m_outline);
}

FOPSimpleCompositePolygon& CFOPathShape::GetPolygonCopy(FOPSimpleCompositePolygon& polygons)
{
    polygons.InsertAll(m_outline);
    return polygons;
}

// Answers 0 unless there is a single polygon of three or more points, then 2 for a closed kind and
// 1 for any other.
int CFOPathShape::GetPolyKind()
{
    if (m_outline.GetCount() != 1 || m_outline.GetObject(0)->GetPointCount() <= 2)
        return 0;
    return IsClosedKind(m_nPathKind) ? 2 : 1;
}

// Makes a path that takes over the source's properties, caption and arrow styles. Returns null for
// an empty outline or when memory runs out; otherwise the caller owns the result.
CFOPathShape* CFOPathShape::BuildFromOutline(CFODrawShape& source, const FOPSimpleCompositePolygon& polygons,
                                             BOOL bClosed)
{
    if (polygons.GetCount() == 0)
        return nullptr;
    auto* pPath = new (std::nothrow) CFOPathShape;
    if (!pPath)
        return nullptr;
    // The constructor's own properties go first, so that only the source's remain.
    pPath->ReleaseAllProperties();
    for (int i = 0, n = source.GetPropertyCount(); i < n; ++i)
        if (CFOBaseProperties* p = source.GetPropertyAt(i))
            pPath->AddProperty(p);
    // The curved kinds are a starting value; without control points they fall back to 2 or 3, or
    // to 1 for a single two-point segment.
    pPath->CreateFromPolygon(bClosed ? 5 : 4, polygons);
    CString strCaption;
    source.GetCaption(strCaption);
    pPath->CaptionStep(strCaption);
    // The styles are read from the new path, so this has to follow the transfer of the properties.
    int nStart = 0, nEnd = 0;
    pPath->GetPropInt(nStart, P_ID_STARTARROW);
    pPath->GetPropInt(nEnd, P_ID_ENDARROW);
    pPath->SetStartArrowType(nStart);
    pPath->SetEndArrowType(nEnd);
    pPath->UpdateCursor();
    return pPath;
}

CFODrawShape* CFOPathShape::ConvertToPathShape(const void*, const BOOL* pbOption)
{
    FOPSimpleCompositePolygon polygons(m_outline);
    CFOPathShape* pPath = BuildFromOutline(*this, polygons, IsClosedKind(m_nPathKind));
    if (pPath)
        pPath->ConvertAllSegments(pbOption && *pbOption ? 2 : 1);
    return pPath;
}

// ---- Geometry snapshot

FOShapeGeometryState* CFOPathShape::NewGeometryState() { return new (std::nothrow) FOPathGeometryState; }

int CFOPathShape::SaveGeometryState(FOShapeGeometryState* pState)
{
    const int n = CFODrawPortsShape::SaveGeometryState(pState);
    if (auto* p = dynamic_cast<FOPathGeometryState*>(pState)) {
        p->m_outline = m_outline;
        p->m_nPathKind = m_nPathKind;
        p->m_nShapeType = GetShapeType();
    }
    return n;
}

void CFOPathShape::RestoreGeometryState(const FOShapeGeometryState* pState)
{
    // Taken before the base restores anything, because the change notices at the end need the
    // bounds from before.
    const CRect rcOld = GetBoundRect();
    CFODrawPortsShape::RestoreGeometryState(pState);
    const auto* p = dynamic_cast<const FOPathGeometryState*>(pState);
    // A record without path data restores the base part only.
    if (!p)
        return;
    m_outline = p->m_outline;
    m_nPathKind = p->m_nPathKind;
    UpdatePathKind();
    SetPointCount(static_cast<int>(PathTotalPoints(m_outline)));
    // The outline holds the points as transformed. They go into m_points unchanged, and into
    // m_basePoints with the matrix undone, so that applying it to the base points gives the
    // outline again. Without a matrix both arrays are equal. The matrix is fetched after the base
    // restore, so it is the one in force then.
    const CFOMatrix* pMatrix = GetMatrix();
    int k = 0;
    for (LONG i = 0; i < m_outline.GetCount(); ++i) {
        const FOPSimplePolygon* pPolygon = m_outline.GetObject(i);
        for (LONG j = 0; j < pPolygon->GetPointCount(); ++j, ++k) {
            POINT pt = pPolygon->GetPoint(j);
            m_points[static_cast<std::size_t>(k)] = pt;
            if (pMatrix)
                pMatrix->InverseTransformPoint(pt);
            m_basePoints[static_cast<std::size_t>(k)] = pt;
        }
    }
    // Rectangle and bounds are derived from the arrays, so they follow the loops; the notices come
    // after them to report the new bounds.
    GetCurrentPointsRect(m_rcPoints);
    UpdateBounds();
    UpdateParentBounds();
    OnRectChanged(rcOld, GetBoundRect());
    UpdateCenterAnchor(rcOld, GetBoundRect());
    UpdateCursor();
}

// ---- Arrow ends

void CFOPathShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOPathShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

void CFOPathShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    FOSetLineArrow(*this, m_arrows, FOArrowEnds::kStart, pArrow);
}

void CFOPathShape::SetEndArrow(CFOBaseEndObject* pArrow) { FOSetLineArrow(*this, m_arrows, FOArrowEnds::kEnd, pArrow); }

void CFOPathShape::RemoveStartArrow() { SetStartArrow(nullptr); }

void CFOPathShape::RemoveEndArrow() { SetEndArrow(nullptr); }

void CFOPathShape::UpdateCursor()
{
    CFODrawPortsShape::UpdateCursor();
    // The arrow ends are updated after the base class has done its part.
    FOUpdateLineArrows(*this, m_arrows);
}

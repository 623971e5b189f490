/*
 * Implements the port: a shape of one point that holds counted references to its links and tells
 * them when it moves. Changes to the point itself and changes to the tracking point alone both end
 * in TellLinks, which picks the point to hand over and the way the links follow. The mark's
 * rectangle comes from the stored width, height and side, and serves drawing and track bounds.
 * Limits and directions for new links are read from properties, with the same fallbacks as the
 * defaults set in InitCustomValues.
 */
#include "ports/foportshape.h"

#include "ports/folistportshape.h"

#include "archive.h"
#include "dc.h"
#include "kit/fokitutil.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CFOPortShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreatePort() { return new CFOPortShape; }

struct PortRegistrar {
    PortRegistrar() { FORegisterPortShapes(); }
};
// Runs the registration during static initialization, before any document can ask the factory for
// a port.
const PortRegistrar kRegisterPorts;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would cut both to 2.
int RoundHalfAway(double d) { return static_cast<int>(std::lround(d)); }

CPoint CentreOf(const CRect& rc) { return CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom)); }

// The links of the list held once more while the caller walks them: a link may leave the
// list (and lose its last reference) during the walk.
struct HeldLinks {
    // Null entries are skipped. An instance must not be copied, since both destructors would
    // release the same references.
    explicit HeldLinks(const FOPContainer& links)
    {
        for (ULONG i = 0; i < links.GetCount(); ++i)
            if (auto* p = static_cast<CFODrawShape*>(links.GetObject(i))) {
                p->AddRef();
                items.push_back(p);
            }
    }
    ~HeldLinks()
    {
        for (CFODrawShape* p : items)
            p->Release();
    }
    std::vector<CFODrawShape*> items;
};

}  // namespace

// Naming the list port class ties this unit to the one that defines it, so a linker taking objects
// from a static library brings in its serial registration too.
void FORegisterPortShapes()
{
    FORegisterShapeCreator(CFOPortShape::kTypeId, &CreatePort);
    // The list ports are read by class name.
    (void)RUNTIME_CLASS(CFOListPortShape);
}

CFOPortShape::CFOPortShape()
{
    ReleaseAllProperties();
    // One point is the port's invariant: drawing, outline and bounds do nothing of their own for
    // another count.
    SetPointCount(1);
    SetShapeType(kTypeId);
    SetPropLabelShow(FALSE);
}

CFOPortShape::CFOPortShape(const CFOPortShape& other) : CFOPortShape() { CopyFrom(other); }

CFOPortShape::~CFOPortShape()
{
    // No link may keep a pointer to a port that is gone.
    DetachAllLinks();
}

void CFOPortShape::CopyFrom(const CFOPortShape& other)
{
    CFODrawShape::operator=(other);
    m_dRatioX = other.m_dRatioX;
    m_dRatioY = other.m_dRatioY;
    m_bCenter = other.m_bCenter;
    m_nStyle = other.m_nStyle;
    // A copy starts without links: the links of the source end at the source.
    DetachAllLinks();
    // DrawMark labels numbers from 1 to 199 only, so -1 means the copy shows none until it is
    // numbered.
    m_nPositionNumber = -1;
}

CFODrawShape* CFOPortShape::Copy() const { return new CFOPortShape(*this); }

int CFOPortShape::PropIntOr(int nPropId, int nDefault)
{
    int n = nDefault;
    // The lookup's return value decides, so whatever it left in n on failure is not used.
    return GetPropInt(n, nPropId) ? n : nDefault;
}

// --- Keys

CString CFOPortShape::GetKey() { return GetShapeName(); }

void CFOPortShape::SetKey(const CString& strKey)
{
    // Without name properties there is nowhere to keep the key, and the call does nothing.
    if (GetNameProperties())
        SetPropString(P_ID_NAME, strKey);
}

void CFOPortShape::GiveFreshKey() { SetKey(FOMakeRandomNumberText()); }

void CFOPortShape::OnAreasChanged() { GiveFreshKey(); }

void CFOPortShape::ReconnectLinksByKey()
{
    // Read once before the walk, because SetKey below replaces the port's key at the first match
    // while later links still carry the old one. Keys are compared in lower case, and an empty
    // link key never matches.
    CString strKey = GetKey();
    strKey.MakeLower();
    HeldLinks held(m_links);
    for (CFODrawShape* pShape : held.items) {
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        CString strStart = pLink->GetStartPortKey();
        strStart.MakeLower();
        if (!strStart.IsEmpty() && strStart == strKey) {
            const CString strFresh = FOMakeRandomNumberText();
            pLink->SetStartPortKey(strFresh);
            SetKey(strFresh);
            pLink->SetStartPort(this);
        }
        // Tested apart from the start, so a link with both ends on this port has both reconnected.
        CString strEnd = pLink->GetEndPortKey();
        strEnd.MakeLower();
        if (!strEnd.IsEmpty() && strEnd == strKey) {
            const CString strFresh = FOMakeRandomNumberText();
            pLink->SetEndPortKey(strFresh);
            SetKey(strFresh);
            pLink->SetEndPort(this);
        }
    }
}

// --- Creation

void CFOPortShape::Init(int x, int y, CFODrawShape* pOwner)
{
    SetPointCount(1);
    // The point must be set first, since the rectangle given to the base Create is taken from it.
    // ResetTrackPoints comes last, so tracking begins at the new place.
    SetPoint(0, CPoint(x, y));
    m_pOwner = pOwner;
    GiveFreshKey();
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, CString());
    ResetTrackPoints();
}

void CFOPortShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(1);
    SetPoint(0, CPoint(FOMidClamped(rect.left, rect.right), FOMidClamped(rect.top, rect.bottom)));
    // Unlike Init, this leaves the port without an owner; the point is the rectangle's centre.
    m_pOwner = nullptr;
    GiveFreshKey();
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
    ResetTrackPoints();
}

// --- Links

CPoint CFOPortShape::GetPortPoint()
{
    if (GetPointCount() <= 0 || !GetPointArray())
        return CPoint();
    return CPoint(GetPointArray()[0]);
}

CFODrawShape* CFOPortShape::GetLinkAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetLinkCount())
        return nullptr;
    return static_cast<CFODrawShape*>(m_links.GetObject(static_cast<ULONG>(nIndex)));
}

// GetPos gives a position below the count only for an entry in the list, so this comparison is the
// test for presence.
BOOL CFOPortShape::HasLink(CFODrawShape* pLink) { return pLink && m_links.GetPos(pLink) < m_links.GetCount(); }

void CFOPortShape::AddLink(CFODrawShape* pLink)
{
    // A link is listed once however often it is added, so the list holds one reference to it and
    // RemoveLink gives back exactly that one.
    if (pLink && !HasLink(pLink))
        m_links.AddRefAppend(pLink);
}

void CFOPortShape::RemoveLink(CFODrawShape* pLink)
{
    if (HasLink(pLink))
        m_links.RemoveAtRelease<CFODrawShape>(m_links.GetPos(pLink));
}

void CFOPortShape::RemoveAllLinks() { m_links.ReleaseAll<CFODrawShape>(); }

void CFOPortShape::ForgetDestroyedLink(CFODrawShape* pLink)
{
    // Takes the entry out without a Release, unlike RemoveLink: a link that is being destroyed has
    // no reference left to give back.
    if (HasLink(pLink))
        m_links.Remove(m_links.GetPos(pLink));
}

void CFOPortShape::DetachAllLinks()
{
    {
        // DisconnectPort may take links out of the list, so the walk runs over held copies. The
        // inner scope lets these go before RemoveAllLinks releases what is still listed.
        HeldLinks held(m_links);
        for (CFODrawShape* pShape : held.items)
            if (FOLinkOps* pLink = FOAsLink(pShape))
                pLink->DisconnectPort(this);
    }
    RemoveAllLinks();
}

BOOL CFOPortShape::CanAcceptLink()
{
    const int nMost = PropIntOr(P_ID_PORT_CONNECT_NUMBER, -1);
    // -1 means no limit. With a limit of 2, one link leaves room and two do not; 0 refuses each
    // link.
    return nMost == -1 || nMost > GetLinkCount();
}

// Connect type 1 bars a link from starting here and type 2, tested below, bars it from ending
// here; 0 allows both while there is room.
BOOL CFOPortShape::CanStartLink() { return PropIntOr(P_ID_PORT_CONNECT_TYPE, 0) != 1 && CanAcceptLink(); }

BOOL CFOPortShape::CanEndLink() { return PropIntOr(P_ID_PORT_CONNECT_TYPE, 0) != 2 && CanAcceptLink(); }

// Direction counts: a link that starts at the other port and ends here gives FALSE.
BOOL CFOPortShape::IsLinkedTo(CFODrawShape* pOtherPort)
{
    for (int i = 0; i < GetLinkCount(); ++i)
        if (FOLinkOps* pLink = FOAsLink(GetLinkAt(i)))
            if (pLink->GetStartPort() == this && pLink->GetEndPort() == pOtherPort)
                return TRUE;
    return FALSE;
}

// Looks only among this port's own links, so one of the two ports should normally be this one.
BOOL CFOPortShape::HasLinkBetween(CFODrawShape* pStart, CFODrawShape* pEnd)
{
    if (!pStart || !pEnd)
        return FALSE;
    for (int i = 0; i < GetLinkCount(); ++i)
        if (FOLinkOps* pLink = FOAsLink(GetLinkAt(i)))
            if (pLink->GetStartPort() == pStart && pLink->GetEndPort() == pEnd)
                return TRUE;
    return FALSE;
}

BOOL CFOPortShape::IsOnSameShape(CFODrawShape* pPort)
{
    if (!pPort)
        return FALSE;
    if (pPort == this)
        return TRUE;
    FOPortOps* pOther = FOAsPort(pPort);
    // Two different ports without an owner are not on the same shape, though a port always matches
    // itself.
    return m_pOwner && pOther && pOther->GetOwner() == m_pOwner;
}

namespace {
// Walks the links and appends what pick returns, skipping null. The caller's list is not emptied
// first, and the count covers only this call's entries. Entries are not checked for duplicates, so
// a shape reached by two links appears twice. They go in by Append, not AddRefAppend, so the
// caller gets no reference to them.
template <class Pick>
int AppendPicked(CFOPortShape* pPort, FOPContainer* pList, Pick pick)
{
    if (!pList)
        return 0;
    int n = 0;
    for (int i = 0; i < pPort->GetLinkCount(); ++i) {
        CFODrawShape* pShape = pPort->GetLinkAt(i);
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        if (CFODrawShape* pPicked = pick(pShape, pLink)) {
            pList->Append(pPicked);
            ++n;
        }
    }
    return n;
}
}  // namespace

int CFOPortShape::GetLinkedShapes(FOPContainer* pList)
{
    return AppendPicked(this, pList, [this](CFODrawShape*, FOLinkOps* p) { return p->GetOtherShape(this); });
}

int CFOPortShape::GetSourceShapes(FOPContainer* pList)
{
    return AppendPicked(this, pList, [this](CFODrawShape*, FOLinkOps* p) { return p->GetStartShapeIfEndPort(this); });
}

int CFOPortShape::GetTargetShapes(FOPContainer* pList)
{
    return AppendPicked(this, pList, [this](CFODrawShape*, FOLinkOps* p) { return p->GetEndShapeIfStartPort(this); });
}

int CFOPortShape::GetOutgoingLinks(FOPContainer* pList)
{
    return AppendPicked(this, pList,
                        [this](CFODrawShape* s, FOLinkOps* p) { return p->IsStartPort(this) ? s : nullptr; });
}

int CFOPortShape::GetIncomingLinks(FOPContainer* pList)
{
    return AppendPicked(this, pList,
                        [this](CFODrawShape* s, FOLinkOps* p) { return p->IsEndPort(this) ? s : nullptr; });
}

// --- Directions

int CFOPortShape::SideToAngle(int nSide)
{
    switch (nSide) {
    case 2: return 90;
    case 3: return 0;
    case 4: return 270;
    case 5: return 180;
    // Side 1, the default, and unknown sides have no angle of their own.
    default: return -1;
    }
}

namespace {
double DirectionToward(CFODrawShape* pFrom, CFODrawShape* pOtherPort)
{
    FOPortOps* pOther = FOAsPort(pOtherPort);
    CFODrawShape* pOwner = pOther ? pOther->GetOwner() : nullptr;
    if (!pOwner)
        return 0;
    const CPoint o = CentreOf(pOwner->GetBoundRect());
    const CPoint m = CentreOf(pFrom->GetBoundRect());
    // The larger distance between the two centres picks the axis, and a tie counts as vertical.
    // Angles grow toward larger y: from (0, 0) to an owner centred at (30, -40) the vertical
    // distance wins and the result is 270. An owner not found gives 0, the same as pointing right.
    if (std::abs(o.y - m.y) >= std::abs(o.x - m.x))
        return o.y < m.y ? 270 : 90;
    return o.x < m.x ? 180 : 0;
}
}  // namespace

double CFOPortShape::GetStartDirection(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    return p ? DirectionToward(this, p->GetEndPort()) : 0;
}

double CFOPortShape::GetEndDirection(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    return p ? DirectionToward(this, p->GetStartPort()) : 0;
}

CPoint CFOPortShape::GetConnectPointToward(const CPoint& target)
{
    CFODrawShape* pShape = m_pOwner ? m_pOwner : this;
    const CPoint c = CentreOf(pShape->GetBoundRect());
    // Starts as the centre, so that point stands if the search for a crossing writes nothing. The
    // ray leaves the owner's centre, or the port's own when it has no owner.
    POINT out = c;
    const int nGap = 4;
    pShape->GetArea()->FirstIntersection(out, c, target, &nGap);
    return CPoint(out);
}

namespace {
CPoint LinkPointToward(CFOPortShape* pPort, CFODrawShape* pOtherPort)
{
    const CPoint m = CentreOf(pPort->GetBoundRect());
    FOPortOps* pOther = FOAsPort(pOtherPort);
    CFODrawShape* pOwner = pOther ? pOther->GetOwner() : nullptr;
    if (!pOwner)
        return m;
    const CPoint o = CentreOf(pOwner->GetBoundRect());
    // The target is put very far out along one axis. GetConnectPointToward starts its ray at the
    // owner's centre, which may differ from m, and the great distance keeps that ray nearly
    // parallel to the axis. Here a tie counts as horizontal.
    constexpr int kFar = 9999999;
    CPoint far;
    if (std::abs(o.x - m.x) < std::abs(o.y - m.y))
        far = CPoint(m.x, o.y < m.y ? -kFar : kFar);
    else
        far = CPoint(o.x < m.x ? -kFar : kFar, m.y);
    return pPort->GetConnectPointToward(far);
}
}  // namespace

CPoint CFOPortShape::GetLinkStartPoint(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    return LinkPointToward(this, p ? p->GetEndPort() : nullptr);
}

CPoint CFOPortShape::GetLinkEndPoint(CFODrawShape* pLink)
{
    FOLinkOps* p = FOAsLink(pLink);
    return LinkPointToward(this, p ? p->GetStartPort() : nullptr);
}

// --- Place, marks and hits

// Sizes come from the file as stored: the sums are taken in 64 bits and held in the int range.
CRect CFOPortShape::GetMarkRect(const CPoint& pt)
{
    const long long w = PropIntOr(P_ID_PORTWIDTH, 6), h = PropIntOr(P_ID_PORTHEIGHT, 6);
    const long long x = pt.x, y = pt.y;
    // The extra 1 makes the rectangle reach past its last unit: at x = 100 with width 6 it runs
    // from 97 to 104. The sides 2 to 5 shift it so that the point lies at one edge; side 2 starts
    // at y and ends at y + 7.
    long long l = x - w / 2, t = y - h / 2, r = x + w / 2 + 1, b = y + h / 2 + 1;
    switch (PropIntOr(P_ID_PORTSIDE, 1)) {
    case 2: t = y, b = y + h + 1; break;
    case 3: l = x - w, r = x + 1; break;
    case 4: t = y - h, b = y + 1; break;
    case 5: l = x, r = x + w + 1; break;
    default: break;
    }
    CRect rc(FOClampToInt(l), FOClampToInt(t), FOClampToInt(r), FOClampToInt(b));
    // A negative stored size would leave the edges swapped, so they are put in order after
    // clamping.
    rc.NormalizeRect();
    return rc;
}

namespace {
// The rectangle's width times a factor, plus an amount, truncated toward zero.
int ScaledWidthPlus(const CRect& rc, double dFactor, int nPlus)
{
    // The edges are subtracted as doubles, because their difference may not fit an int. A width of
    // 7 with factor 0.5 and 3 added gives 6.5, cut to 6.
    const double d = (static_cast<double>(rc.right) - rc.left) * dFactor + nPlus;
    return FOClampToInt(static_cast<long long>(d));
}

BOOL InSquare(const CPoint& c, int d, const CPoint& pt)
{
    // All four edges belong to the square, unlike with PtInRect, and a negative d matches nothing.
    // The 64-bit sums cannot overflow near the ends of the int range.
    const long long x = pt.x, y = pt.y;
    return c.x - static_cast<long long>(d) <= x && x <= c.x + static_cast<long long>(d) &&
           c.y - static_cast<long long>(d) <= y && y <= c.y + static_cast<long long>(d);
}
}  // namespace

// On a page the half side is half the page's hit width.
BOOL CFOPortShape::HitTestPort(const CPoint& point, int nTolerance)
{
    const CRect rc = GetPortRect();
    auto* pPage = dynamic_cast<CFODataModel*>(GetModel());
    // On a page nTolerance has no effect. Elsewhere a port 7 wide with tolerance 3 is hit up to 6
    // units from its centre.
    const int d = pPage ? pPage->GetHitWidth() / 2 : ScaledWidthPlus(rc, 0.5, nTolerance);
    return InSquare(CentreOf(rc), d, point);
}

BOOL CFOPortShape::HitTestPortNear(const CPoint& point)
{
    const CRect rc = GetPortRect();
    auto* pPage = dynamic_cast<CFODataModel*>(GetModel());
    // Without a page the reach is shorter than in HitTestPort: a width of 7 gives 4.75, cut to 4.
    // On a page both tests are the same.
    const int d = pPage ? pPage->GetHitWidth() / 2 : ScaledWidthPlus(rc, 0.25, 3);
    return InSquare(CentreOf(rc), d, point);
}

BOOL CFOPortShape::IsCenterPort()
{
    if (!m_pOwner)
        return FALSE;
    // The middle area counts only where the proxy allows it for the owner's type; the ratios
    // of the centre always do.
    if (FOGetVisualProxy()->AllowsCenterPortArea(m_pOwner->GetShapeType())) {
        const CRect rc = m_pOwner->GetBoundRect();
        const double w = rc.Width(), h = rc.Height();
        const CPoint c = CentreOf(rc);
        // The middle area leaves out a tenth of the size along each edge. For an owner of 100 x 50
        // the port must be less than 40 from the centre in x and less than 20 in y.
        const int tx = static_cast<int>(w * 0.5 - w * 0.1), ty = static_cast<int>(h * 0.5 - h * 0.1);
        const CPoint p = GetPortPoint();
        if (std::abs(p.x - c.x) < tx && std::abs(p.y - c.y) < ty)
            return TRUE;
    }
    return m_dRatioX >= 0.49 && m_dRatioX <= 0.51 && m_dRatioY >= 0.49 && m_dRatioY <= 0.51;
}

// Records the ratios but moves nothing; PlaceInRect or PlaceInRectKeepLinks applies them. The
// centre flag uses the same band, 0.49 to 0.51, as IsCenterPort.
void CFOPortShape::ScaleFromCenter(double sx, double sy)
{
    m_dRatioX = sx;
    m_dRatioY = sy;
    m_bCenter = sx >= 0.49 && sx <= 0.51 && sy >= 0.49 && sy <= 0.51;
}

// Passes a change on to the links. Move hands over the port's real point through FollowPortMove;
// Anchor and Relink hand over the tracking point through FollowPortAnchor, and Relink first resets
// each link's own track points. It must run after the port's point is updated, since the position
// is read once, before the walk.
void CFOPortShape::TellLinks(Follow how)
{
    if (m_links.IsEmpty())
        return;
    CPoint pt;
    if (how == Follow::Move)
        pt = GetPortPoint();
    else
        pt = GetLinkPoint();
    HeldLinks held(m_links);
    for (CFODrawShape* pShape : held.items) {
        FOLinkOps* pLink = FOAsLink(pShape);
        if (!pLink)
            continue;
        if (how == Follow::Move) {
            pLink->FollowPortMove(this, pt.x, pt.y);
        } else {
            if (how == Follow::Relink)
                pShape->ResetTrackPoints();
            pLink->FollowPortAnchor(this, pt.x, pt.y);
        }
    }
}

// The tracking point is kept in page coordinates (the transform already applied), so it is
// read and written as stored, not through the transform once more.
CPoint CFOPortShape::GetLinkPoint()
{
    if (GetTrackPointCount() > 0)
        if (const POINT* pTrack = GetTrackPointArray())
            return CPoint(pTrack[0]);
    return GetPortPoint();
}

void CFOPortShape::SetLinkPoint(const CPoint& point)
{
    // Only the tracking point changes; GetPortPoint still returns the old place until the port is
    // really moved.
    if (GetTrackPointCount() > 0)
        if (POINT* pTrack = GetTrackPointArray())
            pTrack[0] = point;
    TellLinks(Follow::Relink);
}

void CFOPortShape::MovePortTo(const CPoint& point)
{
    if (GetPointCount() <= 0)
        return;
    SetPoint(0, point);
    // Tracking point and bounds are brought up to date before the links are told, so a link that
    // asks the port while following sees its new state.
    ResetTrackPoints();
    UpdateBounds();
    TellLinks(Follow::Move);
}

namespace {
CPoint PlaceFor(const CRect& rc, double rx, double ry)
{
    // A ratio of 0 is the left or top edge and 1 the opposite one: 0.25 in a rectangle from 100 to
    // 200 gives 125. Rounding only the final sum turns 2.5 into 3.
    return CPoint(RoundHalfAway(rc.left + rc.Width() * rx), RoundHalfAway(rc.top + rc.Height() * ry));
}
}  // namespace

// Moves the port itself, while PlaceInRectKeepLinks below sets only the tracking point and lets
// the links follow that.
void CFOPortShape::PlaceInRect(const CRect& rect) { MovePortTo(PlaceFor(rect, m_dRatioX, m_dRatioY)); }

void CFOPortShape::PlaceInRectKeepLinks(const CRect& rect) { SetLinkPoint(PlaceFor(rect, m_dRatioX, m_dRatioY)); }

// --- Geometry

void CFOPortShape::Scale(double sx, double sy, double ox, double oy)
{
    // The base class moves the point first and the links then follow with Move. The methods that
    // compute tracking points, such as GetScaledPoints and TrackOffset, use Anchor instead, so the
    // real point stays out of it.
    CFODrawShape::Scale(sx, sy, ox, oy);
    TellLinks(Follow::Move);
}

void CFOPortShape::GetScaledPoints(double sx, double sy, double ox, double oy)
{
    CFODrawShape::GetScaledPoints(sx, sy, ox, oy);
    TellLinks(Follow::Anchor);
}

void CFOPortShape::RotateAround(double dAngle, double cx, double cy)
{
    CFODrawShape::RotateAround(dAngle, cx, cy);
    TellLinks(Follow::Move);
}

void CFOPortShape::GetRotatedPoints(double dAngle, double cx, double cy)
{
    CFODrawShape::GetRotatedPoints(dAngle, cx, cy);
    TellLinks(Follow::Anchor);
}

int CFOPortShape::MoveVertex(int nIndex, int dx, int dy)
{
    CFODrawShape::MoveVertex(nIndex, dx, dy);
    TellLinks(Follow::Move);
    // Reports 1 whatever the index was or the base class returned.
    return 1;
}

void CFOPortShape::OffsetPosition(int dx, int dy)
{
    CFODrawShape::OffsetPosition(dx, dy);
    TellLinks(Follow::Move);
}

BOOL CFOPortShape::TrackVertex(int nIndex, int dx, int dy)
{
    if (nIndex != 0 || GetPointCount() <= 0)
        return FALSE;
    // The offset is added to the real point, not to the last tracking point, so dx and dy are
    // totals since the drag began: with the port at x = 10, calls with 5 and then 8 give 15 and
    // 18.
    const CPoint pt = GetPortPoint();
    if (POINT* pTrack = GetTrackPointArray())
        pTrack[0] = POINT{pt.x + dx, pt.y + dy};
    TellLinks(Follow::Anchor);
    return TRUE;
}

void CFOPortShape::TrackOffset(int dx, int dy)
{
    CFODrawShape::TrackOffset(dx, dy);
    TellLinks(Follow::Anchor);
}

void CFOPortShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    // Cleared before the point count is checked, so a port without its single point cannot keep an
    // old outline that still takes hits.
    pArea->Clear();
    if (GetPointCount() != 1)
        return;
    const CRect rc = GetPortRect();
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    pArea->SetPolygon(corners, 4);
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOPortShape::UpdateBounds()
{
    CFODrawShape::UpdateBounds();
    if (GetPointCount() != 1)
        return;
    const CRect rc = m_areaOutline.GetBoundRect();
    const CPoint c = CentreOf(rc);
    // The outline is read after the base class has done its update. The bound becomes a square
    // around its centre: a mark 7 wide gives d = 6, three units beyond half its width.
    const int d = ScaledWidthPlus(rc, 0.5, 3);
    m_rcBound.SetRect(FOSubClamped(c.x, d), FOSubClamped(c.y, d), FOAddClamped(c.x, d), FOAddClamped(c.y, d));
}

void CFOPortShape::GetTrackBoundRect(CRect& rect) { rect = GetMarkRect(GetLinkPoint()); }

void CFOPortShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    // These values repeat the fallbacks given to PropIntOr elsewhere in this code, such as 6 for
    // the width and -1 for the number of links; change them together.
    const std::pair<int, int> ints[] = {{P_ID_PORTWIDTH, 6},  {P_ID_PORTHEIGHT, 6},         {P_ID_PORTTYPE, 6},
                                        {P_ID_PORTSIDE, 1},   {P_ID_PORT_CONNECT_TYPE, 0}, {P_ID_PORT_CONNECT_NUMBER, -1}};
    for (const auto& [nId, nValue] : ints) {
        FOPPropertyValue v;
        v.SetInt(nValue);
        m_customValues.push_back(FOPCustomValue{nId, v});
    }
}

BOOL CFOPortShape::GetDefaultPropValue(FOPPropertyValue& value, int nPropId)
{
    // A reference to the shared global flag, so the assignment below acts outside this port. The
    // flag is off only during the base class lookup and must be put back before returning, or
    // other shapes would lose their style defaults.
    BOOL& bStyle = FOGetGlobalResources().m_bUseStyleDefaults;
    const BOOL bSaved = bStyle;
    bStyle = FALSE;
    const BOOL bFound = CFODrawShape::GetDefaultPropValue(value, nPropId);
    bStyle = bSaved;
    return bFound;
}

// --- Drawing

void CFOPortShape::DrawMark(CDC* pDC, BOOL bTracking)
{
    if (!pDC || GetPointCount() != 1)
        return;
    const int w = PropIntOr(P_ID_PORTWIDTH, 6), h = PropIntOr(P_ID_PORTHEIGHT, 6);
    CRect rc = GetMarkRect(bTracking ? GetLinkPoint() : GetPortPoint());
    // Converted while the page mapping is still active. Afterwards only the centre of this
    // rectangle is used; the half sizes come from the unconverted width and height, so the mark
    // follows the zoom in place but stays 6 pixels wide for a width of 6.
    pDC->LPtoDP(&rc);
    const int nSaved = pDC->SaveDC();
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetWindowOrg(0, 0);
    // Declared outside the branch because the pen must live until the old one is selected again at
    // the end.
    CPen penRed;
    if (bTracking)
        penRed.CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* pPen = bTracking ? &penRed : FOGetGlobalResources().GetDefaultPen();
    CPen* pOldPen = pDC->SelectObject(pPen);
    // The port type property wins; m_nStyle counts only when it is absent. Style -1 draws no mark.
    const int nStyle = PropIntOr(P_ID_PORTTYPE, m_nStyle);
    // The corners are taken in 64 bits and held in the int range: the sizes are as stored.
    const long long cx = FOMidClamped(rc.left, rc.right), cy = FOMidClamped(rc.top, rc.bottom), hw = w / 2, hh = h / 2;
    const auto at = [](long long x, long long y) { return POINT{FOClampToInt(x), FOClampToInt(y)}; };
    auto line = [pDC, at](long long x1, long long y1, long long x2, long long y2) {
        pDC->MoveTo(at(x1, y1));
        pDC->LineTo(at(x2, y2));
    };
    auto polygon = [pDC, at](std::initializer_list<std::pair<long long, long long>> pts) {
        std::vector<POINT> corners;
        for (const auto& [x, y] : pts)
            corners.push_back(at(x, y));
        pDC->Polygon(corners.data(), static_cast<int>(corners.size()));
    };
    const POINT topLeft = at(cx - hw, cy - hh), bottomRight = at(cx + hw, cy + hh);
    const CPoint centre(static_cast<int>(cx), static_cast<int>(cy));
    switch (nStyle) {
    case -1: break;
    case 0: pDC->Rectangle(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); break;
    case 1: pDC->Ellipse(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); break;
    case 2: polygon({{cx, cy + hh}, {cx - hw, cy}, {cx, cy - hh}, {cx + hw, cy}, {cx, cy + hh}}); break;
    case 3: polygon({{cx, cy - hh}, {cx - hw, cy + hh}, {cx + hw, cy + hh}, {cx, cy - hh}}); break;
    case 4: polygon({{cx, cy + hh}, {cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx, cy + hh}}); break;
    case 5:
        if (bTracking) {
            line(cx - hw, cy - hh, cx + hw, cy + hh);
            line(cx + hw, cy - hh, cx - hw, cy + hh);
        } else {
            // The far ends go one pixel further, as a GDI line leaves out its last point.
            FOGetVisualProxy()->DrawLine(pDC, at(cx - hw, cy - hh), at(cx + hw + 1, cy + hh + 1));
            FOGetVisualProxy()->DrawLine(pDC, at(cx + hw + 1, cy - hh), at(cx - hw, cy + hh + 1));
        }
        break;
    case 6:
        if (!bTracking) {
            // White lines one pixel to either side of the cross set it off from a dark background.
            // The real pen must be selected again before the cross itself is drawn over them.
            pDC->SelectStockObject(WHITE_PEN);
            line(cx - hw, cy - hh - 1, cx + hw + 2, cy + hh + 1);
            line(cx - hw - 1, cy - hh, cx + hw + 1, cy + hh + 2);
            line(cx - hw - 1, cy + hh, cx + hw + 1, cy - hh - 2);
            line(cx - hw, cy + hh + 1, cx + hw + 2, cy - hh - 1);
            pDC->SelectObject(pPen);
        }
        line(cx - hw, cy - hh, cx + hw + 1, cy + hh + 1);
        line(cx - hw, cy + hh, cx + hw + 1, cy - hh - 1);
        break;
    case 7:
        if (!bTracking) {
            polygon({{cx + hw, cy}, {cx - hw, cy + hh}, {cx - hw, cy - hh}, {cx + hw, cy}});
            break;
        }
        // While tracking, style 7 is drawn by the proxy like the styles without a case of their
        // own; style 8 does the same in the default branch.
        [[fallthrough]];
    default:
        if (bTracking) {
            FOGetVisualProxy()->DrawCustomTrackPortMark(pDC, centre, static_cast<int>(hw), static_cast<int>(hh));
        } else if (nStyle == 8) {
            polygon({{cx - hw, cy}, {cx + hw, cy + hh}, {cx + hw, cy - hh}, {cx - hw, cy}});
        } else {
            FOGetVisualProxy()->DrawCustomPortMark(pDC, centre, static_cast<int>(hw), static_cast<int>(hh),
                                                   GetBkColor(), GetPatternColor(), GetBrushType(), nStyle);
        }
        break;
    }
    // The old pen goes back before RestoreDC, so the red pen is no longer selected when it is
    // destroyed.
    pDC->SelectObject(pOldPen);
    pDC->RestoreDC(nSaved);
    // Drawn after RestoreDC, because GetPortPoint is in logical units and needs the page mapping
    // again.
    if (!bTracking && FOGetPortKitOptions().bPortNumbers && m_nPositionNumber >= 1 && m_nPositionNumber <= 199)
        FOGetVisualProxy()->DrawNumberLabel(pDC, GetPortPoint(), m_nPositionNumber,
                                            PropIntOr(P_ID_PORT_CONNECT_TYPE, 0),
                                            PropIntOr(P_ID_PORT_CONNECT_NUMBER, -1));
}

void CFOPortShape::OnDrawFlat(CDC* pDC) { DrawMark(pDC, FALSE); }

void CFOPortShape::OnDraw3d(CDC* pDC)
{
    // Here the mark depends on the global shadow setting, while OnDrawFlat draws it regardless.
    if (FOGetGlobalResources().m_bWithShadow)
        DrawMark(pDC, FALSE);
}

void CFOPortShape::DrawPort(CDC* pDC)
{
    CFODrawShape::DrawTrackPolygon(pDC);
    DrawMark(pDC, TRUE);
}

void CFOPortShape::DrawTrackPolygon(CDC* pDC)
{
    DrawPort(pDC);
    // The links are drawn with the port, so a drag shows them at the tracking points TellLinks
    // gave them.
    HeldLinks held(m_links);
    for (CFODrawShape* pLink : held.items)
        pLink->DrawTrackPolygon(pDC);
}

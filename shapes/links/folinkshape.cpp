/*
 * Holds the construction, copying, port attachment, arrow ownership and state switches of the
 * basic link, and registers the creators for the link family. An end changes in two separate
 * steps: the setters decide whether a port may take the end and store the pointer, while the
 * port's own list of links is updated on detach or by the paired attach. Code that uses a setter
 * alone must therefore list the link at the port itself. Operations that change the points or the
 * ends usually finish by routing first and rebuilding the bounds second. Arrow styles live in the
 * properties, and the arrow objects are rebuilt from them on assignment.
 */
#include "links/folinkshape.h"

#include "links/foanimatedlinkshape.h"
#include "links/foarrowflowlinkshape.h"
#include "links/fobandlinkshape.h"
#include "links/focenterarrowlink.h"
#include "links/focontrollinkshape.h"
#include "links/fobezierlinkshape.h"
#include "links/focornerlinkshape.h"
#include "links/foextlinkshape.h"
#include "links/fopipelinkshape.h"
#include "links/fosignlinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "links/fouprightlinkshape.h"

#include "archive.h"
#include "coll.h"
#include "figures/foarrowline.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawportsshape.h"

#include <utility>

IMPLEMENT_SERIAL(CFOLinkShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

CFODrawShape* CreateLinkShape() { return new CFOLinkShape; }
CFODrawShape* CreatePipeLinkShape() { return new CFOPipeLinkShape; }
CFODrawShape* CreateArrowFlowLinkShape() { return new CFOArrowFlowLinkShape; }

struct LinkShapeRegistrar {
    LinkShapeRegistrar() { FORegisterLinkShapes(); }
};
// Its constructor runs during static initialization, so the creators are registered without a call
// from outside. A later explicit call of FORegisterLinkShapes repeats the same registrations.
const LinkShapeRegistrar kRegisterLinks;

// Connect types as a port states them. SetStartPort refuses type 1 and SetEndPort refuses type 2;
// a port with any other value, such as the initial 0 used below, may take either end.
constexpr int kLinkPortInOnly = 1;
constexpr int kLinkPortOutOnly = 2;

CFODrawShape* LinkPortOwner(CFODrawShape* pPort)
{
    FOPortOps* pOps = FOAsPort(pPort);
    return pOps ? pOps->GetOwner() : nullptr;
}

// One end of the link set to the port: with none, the end is cleared and the former port (when
// it is not the other end too) forgets the link; a port is taken unless its connect type is the
// refused one or, not listing the link yet, it accepts no more links.
void LinkSetEndPort(CFODrawShape* pLink, CFODrawShape*& rEnd, const CFODrawShape* pOtherEnd, CFODrawShape* pPort,
                    int nRefusedType)
{
    if (!pPort) {
        CFODrawShape* pOld = rEnd;
        // Cleared before the port is told: RemoveLink may free the link, and rEnd is a member of
        // that link, so it must not be written afterwards. A destructor run from there also finds
        // this end already free.
        rEnd = nullptr;
        // Last: the port may hold the link's last reference.
        if (pOld && pOld != pOtherEnd)
            if (FOPortOps* pOps = FOAsPort(pOld))
                pOps->RemoveLink(pLink);
        return;
    }
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return;
    int nType = 0;
    pPort->GetPropInt(nType, P_ID_PORT_CONNECT_TYPE);
    // A port that lists the link already has counted it.
    if (nType == nRefusedType || (!pOps->HasLink(pLink) && !pOps->CanAcceptLink()))
        return;
    // Only the pointer changes. The former port is not told and the new one does not list the link
    // yet; AttachPaired does the listing. A refused port leaves the end where it was.
    rEnd = pPort;
}

// One more reference on the link while it may lose the last one a port held.
class LinkSelfHold {
public:
    // A link whose count is 0 is not held, because the matching Release would bring the count back
    // to 0 and could free a link that is not managed by counting.
    explicit LinkSelfHold(CFODrawShape* pLink) : m_pLink(pLink->GetRefCount() > 0 ? pLink : nullptr)
    {
        if (m_pLink)
            m_pLink->AddRef();
    }
    ~LinkSelfHold()
    {
        if (m_pLink)
            m_pLink->Release();
    }
    // A copied hold would give back the same single reference twice.
    LinkSelfHold(const LinkSelfHold&) = delete;
    LinkSelfHold& operator=(const LinkSelfHold&) = delete;

private:
    CFODrawShape* m_pLink;
};

}  // namespace

void FORegisterLinkShapes()
{
    FORegisterShapeCreator(CFOLinkShape::kTypeId, &CreateLinkShape);
    FORegisterShapeCreator(CFOPipeLinkShape::kTypeId, &CreatePipeLinkShape);
    FORegisterShapeCreator(CFOArrowFlowLinkShape::kTypeId, &CreateArrowFlowLinkShape);
    FORegisterUpRightLinkShapes();
    FORegisterTurnCornerLinkShapes();
    FORegisterBezierLinkShape();
    FORegisterCornerLinkShapes();
    FORegisterExtLinkShapes();
    FORegisterBandLinkShapes();
    FORegisterControlLinkShapes();
    FORegisterMiddleMarkLinkShapes();
    FORegisterSignLinkShape();
    FORegisterAnimatedLinkShapes();
}

CFODrawShape* FOLinkOtherPort(CFODrawShape* pLink, CFODrawShape* pPort)
{
    FOLinkOps* pOps = FOAsLink(pLink);
    if (!pOps || !pPort)
        return nullptr;
    // With the same port at both ends this test wins and the answer is that port itself. A null
    // answer can mean that the port is at neither end, or that the other end is free.
    if (pOps->GetStartPort() == pPort)
        return pOps->GetEndPort();
    if (pOps->GetEndPort() == pPort)
        return pOps->GetStartPort();
    return nullptr;
}

// --- Construction and copy

void CFOLinkShape::InitFields()
{
    // The 4 stands if the proxy leaves the argument unchanged. Assignment does not carry the gap
    // over, so the copy constructor needs this call too.
    int nGap = 4;
    FOGetVisualProxy()->GetDefaultHandleSize(nGap);
    m_nEndGap = nGap;
    SetWithShadow(TRUE);
}

CFOLinkShape::CFOLinkShape()
{
    InitFields();
    SetShapeType(kTypeId);
    SetFrameHandles(TRUE);
    m_nStoredFormat = kNewFormat;
    SetWithFont(TRUE);
    SetWithLabel(TRUE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    // The order of the entries gives the indexes ApplyStyleIndex takes: 0 is the border, 1 the
    // background.
    SetPropString(P_ID_STATE_STRING, CString(u"Label Border@Label Background"));
}

CFOLinkShape::CFOLinkShape(const CFOLinkShape& other) : CFODrawShape(), FOLinkOps()
{
    InitFields();
    *this = other;
}

// The port pointers are left alone: a copy-constructed link keeps its null ends, and a link
// assigned to stays on its own ports. The keys and numbers of the source's ends are copied, so
// they may name ports this link is not attached to.
CFOLinkShape& CFOLinkShape::operator=(const CFOLinkShape& other)
{
    if (this == &other)
        return *this;
    CFODrawShape::operator=(other);
    // Cleared through m_arrows and not through SetStartArrow and SetEndArrow, which would also
    // write style 0 into the properties before the styles are read further down.
    m_arrows.Set(FOArrowEnds::kStart, nullptr);
    m_arrows.Set(FOArrowEnds::kEnd, nullptr);
    m_ptLabel = other.m_ptLabel;
    m_bLabelBackground = other.m_bLabelBackground;
    m_strStartKey = other.m_strStartKey;
    m_strEndKey = other.m_strEndKey;
    m_nStartShapeNumber = other.m_nStartShapeNumber;
    m_nEndShapeNumber = other.m_nEndShapeNumber;
    m_nStartPortNumber = other.m_nStartPortNumber;
    m_nEndPortNumber = other.m_nEndPortNumber;
    m_bPointEditing = other.m_bPointEditing;
    m_nAutoLayoutState = other.m_nAutoLayoutState;
    ReleaseLabelPen();
    // The properties are shared with the source, so its styles are read here.
    int nStart = 0, nEnd = 0;
    GetPropInt(nStart, P_ID_STARTARROW);
    GetPropInt(nEnd, P_ID_ENDARROW);
    SetStartArrowType(nStart);
    SetEndArrowType(nEnd);
    // Comes after the arrows are made, since it sizes and colours them from the link.
    UpdateCursor();
    return *this;
}

CFOLinkShape::~CFOLinkShape()
{
    // A link deleted while a port lists it: the entry goes without a reference given back.
    CFODrawShape* ports[2] = {m_pStartPort, m_pEndPort};
    // The ends are cleared before the ports are called, so a port that looks at the link meanwhile
    // finds it free. A port that held both ends is told once.
    m_pStartPort = m_pEndPort = nullptr;
    for (int i = 0; i < 2; ++i)
        if (FOPortOps* pOps = FOAsPort(ports[i]); pOps && (i == 0 || ports[1] != ports[0]))
            pOps->ForgetDestroyedLink(this);
    ReleaseLabelPen();
}

CFODrawShape* CFOLinkShape::Copy() const { return new CFOLinkShape(*this); }

// The pointer is nulled so that an assignment followed by destruction releases the pen only once.
void CFOLinkShape::ReleaseLabelPen()
{
    if (m_pLabelPen) {
        m_pLabelPen->Release();
        m_pLabelPen = nullptr;
    }
}

void CFOLinkShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(2);
    SetPoint(0, CPoint(rect.left, rect.top));
    SetPoint(1, CPoint(rect.right, rect.bottom));
    // The pointers are dropped without telling a port, which suits a link that no port lists yet.
    m_pStartPort = m_pEndPort = nullptr;
    CRect rc;
    GetCurrentPointsRect(rc);
    CFODrawShape::Create(rc, strCaption);
    RerouteAndUpdate();
}

// The order matters: routing may move the end points and does not touch the bounds, so the bounds
// come last. RerouteEnds is virtual, so a derived link gets its own routing here.
void CFOLinkShape::RerouteAndUpdate()
{
    RerouteEnds();
    UpdateBounds();
}

// --- Points and ports

BOOL CFOLinkShape::SetPointsAndPorts(const POINT* pPoints, int nCount, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    // A count of 0 is accepted even with a null array; the path is then empty.
    if (nCount < 0 || (nCount > 0 && !pPoints))
        return FALSE;
    SetPointCount(nCount);
    for (int i = 0; i < nCount; ++i)
        SetPoint(i, CPoint(pPoints[i]));
    // Null means "keep the present port", so this call cannot free an end; SetStartPort and
    // SetEndPort with null do that.
    if (pStart)
        m_pStartPort = pStart;
    if (pEnd)
        m_pEndPort = pEnd;
    CRect rc;
    GetCurrentPointsRect(rc);
    // The base version is called on purpose: this class's Create would cut the path to two points
    // and free the ends just stored.
    CFODrawShape::Create(rc, CString());
    RerouteAndUpdate();
    return TRUE;
}

void CFOLinkShape::SetPointArrayAndPorts(const FOPPointList& points, CFODrawShape* pStart, CFODrawShape* pEnd)
{
    // SetPointsAndPorts is not virtual, so this reaches the version of this class. A derived link
    // that declares its own, as CFOPExtLinkShape does, has to override this method as well.
    SetPointsAndPorts(points.GetData(), static_cast<int>(points.GetSize()), pStart, pEnd);
}

CPoint CFOLinkShape::GetFirstPathPoint() { return GetPoint(0); }

CPoint CFOLinkShape::GetLastPathPoint() { return GetPoint(GetPointCount() - 1); }

CFODrawShape* CFOLinkShape::GetStartShape() { return LinkPortOwner(m_pStartPort); }

CFODrawShape* CFOLinkShape::GetEndShape() { return LinkPortOwner(m_pEndPort); }

CFODrawShape* CFOLinkShape::GetOtherPortOf(CFODrawShape* pPort) { return FOLinkOtherPort(this, pPort); }

void CFOLinkShape::SwapEnds()
{
    // Both ports go on listing the link, so their lists need no change. The path is not re-routed
    // here; the next routing puts the first point on the new start port.
    std::swap(m_pStartPort, m_pEndPort);
    UpdateBounds();
}

void CFOLinkShape::SetStartPort(CFODrawShape* pPort)
{
    LinkSetEndPort(this, m_pStartPort, m_pEndPort, pPort, kLinkPortInOnly);
}

void CFOLinkShape::SetEndPort(CFODrawShape* pPort)
{
    LinkSetEndPort(this, m_pEndPort, m_pStartPort, pPort, kLinkPortOutOnly);
}

void CFOLinkShape::AttachPaired(CFODrawShape* pPort, BOOL bStart)
{
    FOPortOps* pOps = FOAsPort(pPort);
    if (!pOps)
        return;
    if (bStart)
        SetStartPort(pPort);
    else
        SetEndPort(pPort);
    // The setter reports nothing, so a refusal shows only in the stored pointer. The HasLink test
    // keeps a port that already lists the link, for instance for its other end, from listing it
    // twice.
    if ((bStart ? m_pStartPort : m_pEndPort) == pPort && !pOps->HasLink(this))
        pOps->AddLink(this);
}

void CFOLinkShape::ConnectEndToShapeCentre(CFODrawShape* pShape, BOOL bStart)
{
    // The comparison is by owner, so an end on another port of the same shape stays there and does
    // not move to the centre.
    if (!pShape || LinkPortOwner(bStart ? m_pStartPort : m_pEndPort) == pShape)
        return;
    auto* pOwner = dynamic_cast<CFODrawPortsShape*>(pShape);
    CFODrawShape* pCentre = pOwner ? pOwner->GetCenterPort() : nullptr;
    if (!pCentre)
        return;
    // Detaching below may give back the last reference, and the link is still used after that. The
    // hold lasts until the function returns.
    LinkSelfHold hold(this);
    if (bStart)
        SetStartPort(nullptr);
    else
        SetEndPort(nullptr);
    // If the centre port refuses, the end stays free, since the former port has already been left.
    AttachPaired(pCentre, bStart);
    RerouteAndUpdate();
}

void CFOLinkShape::ConnectStartToShape(CFODrawShape* pShape) { ConnectEndToShapeCentre(pShape, TRUE); }

void CFOLinkShape::ConnectEndToShape(CFODrawShape* pShape) { ConnectEndToShapeCentre(pShape, FALSE); }

BOOL CFOLinkShape::MovePortBy(CFODrawShape* pPort, int dx, int dy)
{
    if (auto* pOps = dynamic_cast<CFOPortShape*>(pPort)) {
        const CPoint pt = pOps->GetPortPoint();
        pOps->MovePortTo(CPoint(pt.x + dx, pt.y + dy));
    }
    // TRUE is also the answer when the argument is not a port shape and nothing moved.
    return TRUE;
}

BOOL CFOLinkShape::MoveEndAtPortAndReroute(CFODrawShape* pPort, int x, int y)
{
    // MoveVertex takes an offset, so the target is turned into one: a point at (10, 10) sent to
    // (25, 5) moves by (15, -5).
    const auto moveTo = [this, x, y](int nIndex) {
        const CPoint pt = GetPoint(nIndex);
        MoveVertex(nIndex, x - pt.x, y - pt.y);
    };
    // The start is tested first, so a port at both ends moves only the first point.
    if (IsStartPort(pPort))
        moveTo(0);
    else if (IsEndPort(pPort))
        moveTo(GetPointCount() - 1);
    RerouteEnds();
    return TRUE;
}

// Two neighbours fail only when both coordinates differ: (0,0), (10,0), (10,5) passes, while
// (0,0), (3,4) does not. Repeated points pass, and with fewer than two points the loop does not
// run.
BOOL CFOLinkShape::IsOrthogonalPath() const
{
    for (int i = 0; i + 1 < m_nPointCount; ++i) {
        const POINT& a = m_points[static_cast<std::size_t>(i)];
        const POINT& b = m_points[static_cast<std::size_t>(i) + 1];
        if (a.x != b.x && a.y != b.y)
            return FALSE;
    }
    return TRUE;
}

void CFOLinkShape::StoreEndNumbers()
{
    const auto numbers = [](CFODrawShape* pPort, int& nShape, int& nPort) {
        // -1 marks a free end. A port without an owner still stores its own number, with -1 for
        // the shape.
        nShape = nPort = -1;
        if (!pPort)
            return;
        if (CFODrawShape* pOwner = LinkPortOwner(pPort))
            nShape = pOwner->GetObjectNumber();
        nPort = pPort->GetObjectNumber();
    };
    numbers(m_pStartPort, m_nStartShapeNumber, m_nStartPortNumber);
    numbers(m_pEndPort, m_nEndShapeNumber, m_nEndPortNumber);
}

// Answers the numbers as last stored or copied, not the present ports; call StoreEndNumbers first
// when the ends may have changed.
void CFOLinkShape::GetEndNumbers(int& nStartShape, int& nEndShape, int& nStartPort, int& nEndPort)
{
    nStartShape = m_nStartShapeNumber;
    nEndShape = m_nEndShapeNumber;
    nStartPort = m_nStartPortNumber;
    nEndPort = m_nEndPortNumber;
}

BOOL CFOLinkShape::HasRoomForMark()
{
    CRect rc = GetNormalBoundRectCopy();
    // One unit goes from every side, so bounds of 22 x 22 just pass with 20 x 20, and 21 x 40
    // fails with a width of 19. A nearly level or upright link usually fails for the same reason.
    rc.DeflateRect(1, 1);
    return rc.Width() >= 20 && rc.Height() >= 20;
}

// --- Arrows

void CFOLinkShape::SetStartArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kStart, nType); }

void CFOLinkShape::SetEndArrowType(int nType) { m_arrows.SetType(*this, FOArrowEnds::kEnd, nType); }

// Clearing the arrow also writes style 0, otherwise the next assignment from this link would read
// the old style and make the arrow again. Setting an arrow object leaves the style property as it
// is.
void CFOLinkShape::SetStartArrow(CFOBaseEndObject* pArrow)
{
    m_arrows.Set(FOArrowEnds::kStart, pArrow);
    if (!pArrow)
        SetPropStartArrow(0);
}

void CFOLinkShape::SetEndArrow(CFOBaseEndObject* pArrow)
{
    m_arrows.Set(FOArrowEnds::kEnd, pArrow);
    if (!pArrow)
        SetPropEndArrow(0);
}

void CFOLinkShape::RemoveStartArrow()
{
    if (GetStartArrow())
        SetStartArrow(nullptr);
}

void CFOLinkShape::RemoveEndArrow()
{
    if (GetEndArrow())
        SetEndArrow(nullptr);
}

void CFOLinkShape::UpdateCursor()
{
    CFODrawShape::UpdateCursor();
    FOUpdateLineArrows(*this, m_arrows);
}

// --- Properties and states

BOOL CFOLinkShape::GetLabelBorder()
{
    BOOL b = FALSE;
    GetPropBool(b, P_ID_LINK_WITH_BRIDGE);
    return b;
}

// This also changes what GetPropWithBridge answers, because both use one property.
void CFOLinkShape::SetLabelBorder(BOOL bOn) { SetPropBool(P_ID_LINK_WITH_BRIDGE, bOn); }

BOOL CFOLinkShape::GetPropWithBridge()
{
    // The fallback here is TRUE while GetLabelBorder starts from FALSE, so the two can differ only
    // when the property yields no value.
    BOOL b = TRUE;
    GetPropBool(b, P_ID_LINK_WITH_BRIDGE);
    return b;
}

BOOL CFOLinkShape::GetPropLockStart()
{
    BOOL b = FALSE;
    GetPropBool(b, P_ID_LINK_LOCK_START);
    return b;
}

void CFOLinkShape::SetPropLockStart(BOOL bLock) { SetPropBool(P_ID_LINK_LOCK_START, bLock); }

BOOL CFOLinkShape::GetPropLockEnd()
{
    BOOL b = FALSE;
    GetPropBool(b, P_ID_LINK_LOCK_END);
    return b;
}

void CFOLinkShape::SetPropLockEnd(BOOL bLock) { SetPropBool(P_ID_LINK_LOCK_END, bLock); }

void CFOLinkShape::InitCustomValues()
{
    CFODrawShape::InitCustomValues();
    // Added after the base's entries. The bridge entry starts TRUE, and that is also the value
    // GetLabelBorder reads.
    const std::pair<int, BOOL> values[] = {{P_ID_LINK_LOCK_START, FALSE},
                                           {P_ID_LINK_LOCK_END, FALSE},
                                           {P_ID_LINK_WITH_LABEL_BORDER, FALSE},
                                           {P_ID_LINK_WITH_BRIDGE, TRUE}};
    for (const auto& [nId, bValue] : values) {
        FOPPropertyValue v;
        v.SetBool(bValue);
        m_customValues.push_back(FOPCustomValue{nId, v});
    }
}

// The words must match those ApplyStyleText compares. The combined text is not one of its entries,
// so passing it back whole changes nothing.
CString CFOLinkShape::GetStateString()
{
    const BOOL bBorder = GetLabelBorder();
    if (m_bLabelBackground && bBorder)
        return CString(u"Label Border@Label Background");
    if (m_bLabelBackground)
        return CString(u"Label Background");
    if (bBorder)
        return CString(u"Label Border");
    return CString();
}

// Each entry is a toggle, so applying the same text twice restores the former state. Unknown text
// is ignored.
void CFOLinkShape::ApplyStyleText(const CString& strText)
{
    if (strText == CString(u"Label Background"))
        m_bLabelBackground = !m_bLabelBackground;
    else if (strText == CString(u"Label Border"))
        SetLabelBorder(!GetLabelBorder());
}

void CFOLinkShape::ApplyStyleIndex(int nIndex)
{
    CString strList;
    GetPropString(strList, P_ID_STATE_STRING);
    int nPos = 0;
    for (int i = 0; nPos >= 0; ++i) {
        const CString strEntry = strList.Tokenize(u"@", nPos);
        // Tokenize signals the end with a negative position only on the call after the last entry,
        // so the last entry is still compared. With "Label Border@Label Background" and index 1,
        // the second pass yields "Label Background" and inverts the background. A negative or too
        // large index changes nothing.
        if (nPos < 0)
            break;
        if (i == nIndex) {
            ApplyStyleText(strEntry);
            return;
        }
    }
}

/*
 * Maintains the list of ports on a draw shape and keeps owner, parent, page model and position of
 * each port in step with the shape. Ports enter through AppendPort, which takes the list's
 * reference and sets the links back to the shape; ClearOwner undoes those links before a reference
 * is released. Copying, loading and adding share this path, with the checks for null and
 * duplicates made by the callers. When the shape's rectangle changes, OnRectChanged moves the
 * ports in proportion.
 */
#include "shape/fodrawportsshape.h"

#include "archive.h"
#include "exception.h"
#include "page/foportlinks.h"

#include <cmath>

IMPLEMENT_SERIAL(CFODrawPortsShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

CFODrawPortsShape::CFODrawPortsShape(const CFODrawPortsShape& other) : CFODrawShape(other) { CopyPortsFrom(other); }

void CFODrawPortsShape::CopyPortsFrom(const CFODrawPortsShape& other)
{
    RemoveAllPorts();
    const int n = other.GetPortCount();
    for (int i = 0; i < n; ++i)
        if (CFODrawShape* pPort = other.PortFromNumber(i))
            AddPort(pPort->Copy());
}

CFODrawPortsShape::~CFODrawPortsShape() { RemoveAllPorts(); }
CFODrawShape* CFODrawPortsShape::Copy() const { return new CFODrawPortsShape(*this); }

void CFODrawPortsShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_ports.GetCount());
        for (ULONG i = 0; i < m_ports.GetCount(); ++i)
            ar.WriteObject(static_cast<CFODrawShape*>(m_ports.GetObject(i)));
        return;
    }
    RemoveAllPorts();
    LONG n = 0;
    ar >> n;
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative port count"));
    // The count is checked against the remaining data at two bytes a port, so a damaged count is
    // caught before the loop: 1000 ports ask for 2000 bytes.
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 2);
    for (LONG i = 0; i < n; ++i) {
        CFODrawShape* pPort = FOReadOwnedDrawShape(ar);
        if (!pPort)
            continue;
        if (!FOAsPort(pPort)) {
            // Nothing holds the shape read in place of a port.
            delete pPort;
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName, CString(u"shape stored as a port"));
        }
        // A port may stand in the list once, the same rule that AddPort applies; loading treats a
        // breach as a damaged archive instead of skipping it.
        if (pPort == this || m_ports.GetPos(pPort) < m_ports.GetCount())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"port held twice"));
        // AppendPort is used rather than AddPort so that the bounds are not rebuilt for each port
        // read.
        AppendPort(pPort, TRUE);
    }
}

void CFODrawPortsShape::SetModel(FOPageModelHooks* pModel)
{
    CFODrawShape::SetModel(pModel);
    for (ULONG i = 0; i < m_ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i)))
            pPort->SetModel(pModel);
}

int CFODrawPortsShape::PreparePropertyRefs()
{
    const int n = CFODrawShape::PreparePropertyRefs();
    for (ULONG i = 0; i < m_ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i)))
            pPort->PreparePropertyRefs();
    // The number returned is the base shape's alone; the results from the ports are not added.
    return n;
}

void CFODrawPortsShape::AppendPort(CFODrawShape* pPort, BOOL bParent)
{
    // Nothing is checked here, so callers must first rule out null, the shape itself and ports
    // already held.
    m_ports.AddRefAppend(pPort);
    if (FOPortOps* pOps = FOAsPort(pPort))
        pOps->SetOwner(this);
    if (bParent)
        pPort->SetParentShape(this);
    pPort->SetModel(GetModel());
}

void CFODrawPortsShape::AddPort(CFODrawShape* pPort)
{
    if (!pPort || pPort == this || HoldsPort(pPort))
        return;
    AppendPort(pPort, TRUE);
    UpdateBounds();
}

void CFODrawPortsShape::AddPorts(FOPContainer* pList)
{
    if (!pList)
        return;
    for (ULONG i = 0; i < pList->GetCount(); ++i) {
        auto* pPort = static_cast<CFODrawShape*>(pList->GetObject(i));
        if (pPort && pPort != this && !HoldsPort(pPort))
            AppendPort(pPort, FALSE);
    }
}

void CFODrawPortsShape::AddPortAtCurrentPoint(CFODrawShape* pPort)
{
    if (FOPortOps* pOps = FOAsPort(pPort))
        AddPortAtPoint(pPort, pOps->GetPortPoint());
}

BOOL CFODrawPortsShape::HoldsPort(CFODrawShape* pPort) const
{
    // A position at or beyond the count means that the port is not in the list.
    return pPort && m_ports.GetPos(pPort) < m_ports.GetCount();
}

void CFODrawPortsShape::ClearOwner(CFODrawShape* pPort, BOOL bParent)
{
    if (FOPortOps* pOps = FOAsPort(pPort))
        if (pOps->GetOwner() == this)
            pOps->SetOwner(nullptr);
    if (bParent && pPort->GetParentShape() == this)
        pPort->SetParentShape(nullptr);
}

void CFODrawPortsShape::RemoveAllPorts()
{
    // Owners and parents are cleared while the ports are still held, because releasing may destroy
    // them, and a port that survives must not point back to this shape.
    for (ULONG i = 0; i < m_ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i)))
            ClearOwner(pPort, TRUE);
    m_ports.ReleaseAll<CFODrawShape>();
}

void CFODrawPortsShape::RemovePorts(FOPContainer* pList)
{
    if (!pList)
        return;
    for (ULONG i = 0; i < pList->GetCount(); ++i) {
        auto* pPort = static_cast<CFODrawShape*>(pList->GetObject(i));
        if (!HoldsPort(pPort))
            continue;
        // The parent is left as it is, matching AddPorts, which does not set one.
        ClearOwner(pPort, FALSE);
        m_ports.RemoveAtRelease<CFODrawShape>(m_ports.GetPos(pPort));
    }
}

BOOL CFODrawPortsShape::RemovePort(CFODrawShape* pPort)
{
    if (!HoldsPort(pPort))
        return FALSE;
    // The links go first, since the port may no longer exist after the release.
    ClearOwner(pPort, TRUE);
    m_ports.RemoveAtRelease<CFODrawShape>(m_ports.GetPos(pPort));
    UpdateBounds();
    return TRUE;
}

void CFODrawPortsShape::NumberPorts()
{
    for (ULONG i = 0; i < m_ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i)))
            pPort->SetObjectNumber(static_cast<int>(i));
}

int CFODrawPortsShape::GetTotalPortCount() { return GetPortCount(); }

void CFODrawPortsShape::GetChildLinks(FOPContainer*) {}

CFODrawShape* CFODrawPortsShape::PortFromNumber(int nNumber) const
{
    if (nNumber < 0 || nNumber >= GetPortCount())
        return nullptr;
    return static_cast<CFODrawShape*>(m_ports.GetObject(static_cast<ULONG>(nNumber)));
}

void CFODrawPortsShape::OnRectChanged(const CRect& rcOld, const CRect& rcNew)
{
    // Width and height of the old rectangle are divisors below, so an empty one has to be turned
    // away here.
    if (rcOld == rcNew || rcOld.Width() == 0 || rcOld.Height() == 0 || rcNew.Width() == 0 || rcNew.Height() == 0)
        return;
    for (ULONG i = 0; i < m_ports.GetCount(); ++i) {
        auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i));
        FOPortOps* pOps = FOAsPort(pPort);
        if (!pOps)
            continue;
        const CPoint p = pOps->GetPortPoint();
        // Old (0,0)-(100,50), new (0,0)-(200,50) and a port at (25,10): the ratios are 0.25 and
        // 0.2, the new point is (50,10) and the port moves by (25,0).
        const double rx = double(p.x - rcOld.left) / rcOld.Width();
        const double ry = double(p.y - rcOld.top) / rcOld.Height();
        // Both ratios at -0.9 mark a port not placed yet. Other ports keep their stored ratios,
        // though the move itself uses the place measured from the current point.
        if (pOps->GetRatioX() == -0.9 && pOps->GetRatioY() == -0.9)
            pOps->SetPortRatio(rx, ry);
        const int x = static_cast<int>(std::lround(rcNew.left + rcNew.Width() * rx));
        const int y = static_cast<int>(std::lround(rcNew.top + rcNew.Height() * ry));
        pPort->OffsetPosition(x - p.x, y - p.y);
    }
}

#include "shape/fodrawportsshape.h"

#include "archive.h"
#include "exception.h"

IMPLEMENT_SERIAL(CFODrawPortsShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

CFODrawPortsShape::CFODrawPortsShape(const CFODrawPortsShape& other) : CFODrawShape(other)
{
    const int n = other.GetPortCount();
    for (int i = 0; i < n; ++i)
        if (CFODrawShape* pPort = other.PortFromNumber(i))
            AddPort(pPort->Copy());
}

CFODrawPortsShape::~CFODrawPortsShape() { RemovePorts(); }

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
    RemovePorts();
    LONG n = 0;
    ar >> n;
    if (n < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"negative port count"));
    ar.CheckRemaining(static_cast<ULONGLONG>(n), 2);
    for (LONG i = 0; i < n; ++i) {
        CFODrawShape* pPort = FOReadDrawShapeObject(ar);
        if (!pPort)
            continue;
        if (pPort == this || m_ports.GetPos(pPort) < m_ports.GetCount())
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(u"port held twice"));
        AddPort(pPort);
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
    return n;
}

void CFODrawPortsShape::AddPort(CFODrawShape* pPort)
{
    if (!pPort || pPort == this || m_ports.GetPos(pPort) < m_ports.GetCount())
        return;
    m_ports.AddRefAppend(pPort);
    pPort->SetParentShape(this);
    pPort->SetModel(GetModel());
}

void CFODrawPortsShape::RemovePorts()
{
    for (ULONG i = 0; i < m_ports.GetCount(); ++i)
        if (auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i)))
            if (pPort->GetParentShape() == this)
                pPort->SetParentShape(nullptr);
    m_ports.ReleaseAll<CFODrawShape>();
}

BOOL CFODrawPortsShape::RemovePort(CFODrawShape* pPort)
{
    const ULONG nPos = pPort ? m_ports.GetPos(pPort) : m_ports.GetCount();
    if (nPos >= m_ports.GetCount())
        return FALSE;
    if (pPort->GetParentShape() == this)
        pPort->SetParentShape(nullptr);
    m_ports.RemoveAtRelease<CFODrawShape>(nPos);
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
    CRect rcFrom = rcOld, rcTo = rcNew;
    rcFrom.NormalizeRect();
    rcTo.NormalizeRect();
    if (rcFrom == rcTo || rcFrom.IsRectEmpty() || rcTo.IsRectEmpty())
        return;
    for (ULONG i = 0; i < m_ports.GetCount(); ++i) {
        auto* pPort = static_cast<CFODrawShape*>(m_ports.GetObject(i));
        if (!pPort)
            continue;
        const CPoint c = pPort->GetBoundRect().CenterPoint();
        const int x = rcTo.left + MulDiv(c.x - rcFrom.left, rcTo.Width(), rcFrom.Width());
        const int y = rcTo.top + MulDiv(c.y - rcFrom.top, rcTo.Height(), rcFrom.Height());
        pPort->OffsetShape(x - c.x, y - c.y);
    }
}

#include "shape/fodrawshape.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "coll.h"
#include "geom/folinerect.h"
#include "property/foregistry.h"
#include "property/fostdprops.h"
#include "shape/fostoredrange.h"
#include "geometry/foclamped.h"

namespace {

// Nesting of objects read through ReadOwnedObject, which the archive's own count does not see.
thread_local int t_nOwnedDepth = 0;

// Reads an object reference that the shape will own and delete: a null reference or a new
// object. A back-reference names an object that something else already owns; deleting it with
// the shape would free it twice, so it is refused as a bad archive.
CObject* ReadOwnedObject(CArchive& ar, const CRuntimeClass* pRequested)
{
    UINT nSchema = 0;
    DWORD dwTag = 0;
    CRuntimeClass* pClass = ar.ReadClass(pRequested, &nSchema, &dwTag);
    if (!pClass) {
        if (dwTag == 0)
            return nullptr;
        Fail(ar, CArchiveException::badIndex, u"shape object shared with another owner");
    }
    if (t_nOwnedDepth >= CArchive::nMaxObjectDepth)
        Fail(ar, CArchiveException::badIndex, u"objects nested too deeply");
    CObject* pObject = pClass->CreateObject();
    if (!pObject)
        Fail(ar, CArchiveException::badClass, u"shape object of an abstract class");
    ar.MapObject(pObject);
    ar.SetObjectSchema(nSchema);
    ++t_nOwnedDepth;
    try {
        pObject->Serialize(ar);
    } catch (...) {
        --t_nOwnedDepth;
        delete pObject;
        throw;
    }
    --t_nOwnedDepth;
    ar.SetObjectSchema(static_cast<UINT>(-1));
    return pObject;
}

// The writer's side of the reader's check: a stored point and its image through the stored
// transform (none: as it is) both lie in the range, or nothing that the reader would refuse is
// written.
void CheckStoredPoint(CArchive& ar, const CFOMatrix* pMatrix, POINT pt)
{
    bool bStorable = FOIsStoredCoordinate(pt);
    if (bStorable && pMatrix) {
        pMatrix->TransformPoint(pt);
        bStorable = FOIsStoredCoordinate(pt);
    }
    if (!bStorable)
        Fail(ar, CArchiveException::genericException, u"shape coordinate out of range, not written");
}

// Restores a member when the scope ends, also on an exception.
template <class T>
class RestoreOnExit {
public:
    RestoreOnExit(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~RestoreOnExit() { m_ref = m_old; }
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    T& m_ref;
    T m_old;
};

}  // namespace

// --- Property pool indices

PropertyPool& CFODrawShape::GetActivePool() { return m_pFilePool ? *m_pFilePool : FOGetPropertyPool(); }

void CFODrawShape::CommitEditorText()
{
    if (!m_pInplaceEdit)
        return;
    const CString strText = GetInplaceEditText();
    if (CFOBaseProperties* pCaption = GetCaptionProperties()) {
        CFOBaseProperties* pCopy = pCaption->Clone();
        FOPPropertyValue value;
        value.SetString(strText);
        pCopy->SetPropValue(P_ID_CAPTION, value);
        SetProperty(pCopy);
    }
    UpdateBounds();
}

int CFODrawShape::PreparePropertyRefs()
{
    // The edited caption is what the pool written next must carry.
    CommitEditorText();
    m_poolIndices.clear();
    PropertyPool& pool = GetActivePool();
    for (ULONG i = 0; i < m_properties.GetCount(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i)))
            m_poolIndices.push_back(static_cast<DWORD>(pool.IndexOf(p)));
    return GetPropertyCount();
}

int CFODrawShape::ResolvePropertyRefs()
{
    PropertyPool& pool = GetActivePool();
    PropertyRegistry& registry = FOGetPropertyRegistry();
    for (DWORD dwIndex : m_poolIndices) {
        CFOBaseProperties* p = pool.ResolveIndex(static_cast<int>(dwIndex), registry);
        // A list holds one object per object id.
        if (!p || FindProperty(p->GetObjectId()))
            continue;
        p->AddRef();
        m_properties.Append(p);
    }
    return static_cast<int>(m_poolIndices.size());
}

// --- Archive

void CFODrawShape::Serialize(CArchive& ar)
{
    CFOBaseShape::Serialize(ar);
    m_bNewRandomOrder = 1;
    if (ar.IsStoring()) {
        CommitEditorText();
        for (const POINT& pt : m_basePoints)
            CheckStoredPoint(ar, m_pMatrix, pt);
        CheckStoredPoint(ar, m_pMatrix, m_anchors[kAnchorCenter][1]);
        m_nStoredFormat = kCurrentFormat;
        ar << static_cast<LONG>(kCurrentFormat);
        ar << static_cast<DWORD>(m_dwRandomKey);
        ar << static_cast<LONG>(m_nTabOrder);
        ar << static_cast<LONG>(m_poolIndices.size());
        for (DWORD dwIndex : m_poolIndices)
            ar << static_cast<LONG>(dwIndex);
        ar.WriteObject(m_pMatrix);
        ar.WriteObject(m_pAttachedObject);
        ar << static_cast<LONG>(m_nPointCount);
        for (const POINT& pt : m_basePoints)
            ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y);
        ar << static_cast<LONG>(m_nObjectNumber);
        ar << static_cast<LONG>(m_bWithLabel);
        const CPoint& ptCentre = m_anchors[kAnchorCenter][1];
        const LONG centre[2] = {ptCentre.x, ptCentre.y};
        ar.Write(centre, sizeof(centre));
        return;
    }

    ReleaseAllProperties();
    const LONG nFormat = ReadLong(ar);
    if (nFormat < 0 || nFormat > kCurrentFormat)
        Fail(ar, CArchiveException::badSchema, u"unknown shape format");
    m_nStoredFormat = nFormat;
    if (nFormat >= 26) {
        DWORD dwKey = 0;
        ar >> dwKey;
        m_dwRandomKey = dwKey;
    }
    if (nFormat < 18)
        m_nShapeType = ReadLong(ar);
    m_nTabOrder = ReadLong(ar);

    m_poolIndices.clear();
    const LONG nIndices = ReadCount(ar, 4, u"negative pool index count");
    m_poolIndices.reserve(static_cast<std::size_t>(nIndices));
    for (LONG i = 0; i < nIndices; ++i)
        m_poolIndices.push_back(static_cast<DWORD>(ReadLong(ar)));
    ResolvePropertyRefs();

    delete m_pMatrix;
    m_pMatrix = nullptr;
    if (nFormat >= 18) {
        m_pMatrix = static_cast<CFOMatrix*>(ReadOwnedObject(ar, RUNTIME_CLASS(CFOMatrix)));
    } else {
        m_pMatrix = new CFOMatrix;
        m_pMatrix->Serialize(ar);
    }
    SetAttachedObject(ReadOwnedObject(ar, nullptr));

    const LONG nPoints = ReadCount(ar, 8, u"negative point count");
    SetPointCount(nPoints);
    for (LONG i = 0; i < nPoints; ++i) {
        POINT pt{ReadLong(ar), 0};
        pt.y = ReadLong(ar);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_basePoints[static_cast<std::size_t>(i)] = pt;
        if (m_pMatrix)
            m_pMatrix->TransformPoint(pt);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_points[static_cast<std::size_t>(i)] = pt;
    }
    if (nFormat < 16)
        for (int i = 0; i < 3; ++i)
            ReadLong(ar);
    m_nObjectNumber = ReadLong(ar);
    if (nFormat < 16)
        for (int i = 0; i < 2; ++i)
            ReadLong(ar);
    if (nFormat >= 2)
        m_bWithLabel = ReadLong(ar);
    if (nFormat < 16) {
        CString strSkipped;
        ar >> strSkipped;
        ReadLong(ar);
    }
    if (nFormat >= 15) {
        LONG centre[2] = {0, 0};
        ar.EnsureRead(centre, sizeof(centre));
        CPoint pt(centre[0], centre[1]);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_anchors[kAnchorCenter][1] = pt;
        GetOrCreateMatrix()->TransformPoint(pt);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_anchors[kAnchorCenter][0] = pt;
    }
    // A stored centre stands; recomputed from the bounds it would move by the pixel the bounds
    // grow at the right and bottom, or to the middle of a route made after the centre was set.
    m_bCentreRead = nFormat >= 15;
    ApplyCursorTypeFromProperty();

    ReleaseCachedObjects();
    m_dValue = 0.0;
    m_strValueText.Empty();
    m_bBoundsStale = 1;
    std::fill(std::begin(m_nGeometryState), std::end(m_nGeometryState), 0);
    m_bLoaded = 1;
    m_bCustomValuesInit = 0;
    m_customValues.clear();
}

// A file of its own carries the property objects of the shape ahead of it, in a pool of its
// own, so that the shape reads back complete.
void CFODrawShape::SerializeOwnFile(CArchive& ar)
{
    RestoreOnExit<int> ownFile(m_bOwnFile, 0);
    PropertyPool pool;
    RestoreOnExit<PropertyPool*> filePool(m_pFilePool, &pool);
    if (ar.IsStoring()) {
        const std::vector<DWORD> savedIndices = m_poolIndices;
        try {
            PreparePropertyRefs();
            pool.Serialize(ar);
            Serialize(ar);
        } catch (...) {
            m_poolIndices = savedIndices;
            pool.Clear();
            throw;
        }
        m_poolIndices = savedIndices;
        pool.Clear();
        return;
    }
    try {
        pool.Serialize(ar);
        Serialize(ar);
    } catch (...) {
        pool.DeleteAll();
        throw;
    }
    pool.DeleteAll();
}

// The base shape part comes first, then the file's pool and the whole shape once.
void CFODrawShape::SerializeFileContent(CArchive& ar)
{
    RestoreOnExit<int> ownFile(m_bOwnFile, 1);
    CFOBaseShape::Serialize(ar);
    SerializeOwnFile(ar);
}

// --- Creation

void CFODrawShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOBaseShape::Create(rect, strCaption);
    m_rcReference = rect;
    m_rcLabel.SetRectEmpty();
    const CPoint ptCentre(FOMidClamped(rect.left, rect.right), FOMidClamped(rect.top, rect.bottom));
    m_anchors[kAnchorCenter][0] = ptCentre;
    m_anchors[kAnchorCenter][1] = ptCentre;
    m_rcLabelText.SetRectEmpty();
    SetCaption(strCaption);
    BakeMatrix();
    UpdateBounds();
}

void CFODrawShape::CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption)
{
    const int n = static_cast<int>(arPoints.GetSize());
    std::vector<POINT> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        points[static_cast<std::size_t>(i)] = arPoints[i];
    RECT rcBounds;
    FOGetPointsBoundRect(rcBounds, points.data(), n);
    m_rcLabel.SetRectEmpty();
    CFOBaseShape::Create(CRect(rcBounds), strCaption);
    SetPointCount(n);
    m_points = points;
    m_rcLabelText.SetRectEmpty();
    RECT rcCurrent;
    FOGetPointsBoundRect(rcCurrent, m_points.data(), m_nPointCount);
    m_rcReference = rcCurrent;
    const CPoint ptCentre(FOMidClamped(rcCurrent.left, rcCurrent.right), FOMidClamped(rcCurrent.top, rcCurrent.bottom));
    m_anchors[kAnchorCenter][0] = ptCentre;
    m_anchors[kAnchorCenter][1] = ptCentre;
    SetCaption(strCaption);
    BakeMatrix();
    UpdateBounds();
}

BOOL CFODrawShape::CreateFromRectPoints(const CRect& rect, const CPoint&, const CPoint&)
{
    Create(rect, CString());
    return TRUE;
}

BOOL CFODrawShape::CreateFromBulge(const CPoint& ptFirst, const CPoint& ptSecond, int nBulge)
{
    return CreateDimension(ptFirst, ptSecond, nBulge);
}

BOOL CFODrawShape::CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int)
{
    CRect rc(ptFirst, ptSecond);
    rc.NormalizeRect();
    Create(rc, CString());
    return TRUE;
}

BOOL CFODrawShape::CreateCallout(const CPoint&, const CPoint&, int, int) { return FALSE; }

void FOCheckStoredCoordinate(CArchive& ar, const CObject& shape, const POINT& pt)
{
    if (FOIsStoredCoordinate(pt))
        return;
    CString strDetail;
    strDetail.Format(u"shape coordinate out of range: %s at (%ld, %ld)",
                     CString::FromUtf8(shape.GetRuntimeClass()->m_lpszClassName), long(pt.x), long(pt.y));
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, strDetail);
}

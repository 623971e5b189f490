// The port record: the compact record written now, and the older records that are only read.
#include "ports/foportshape.h"

#include "archive.h"
#include "exception.h"
#include "shape/fostoredrange.h"

#include <memory>

namespace {

// Every refusal of a negative format or count ends here. It throws and never returns, so callers
// continue without an else branch.
[[noreturn]] void Fail(CArchive& ar, const char16_t* pszWhat)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(pszWhat));
}

// Each LONG takes 4 bytes, and the archive is asked whether they remain before the extraction.
LONG ReadPortLong(CArchive& ar)
{
    ar.CheckRemaining(1, 4);
    LONG n = 0;
    ar >> n;
    return n;
}

double ReadDouble(CArchive& ar)
{
    ar.CheckRemaining(1, 8);
    double d = 0;
    ar >> d;
    return d;
}

// The count is checked before a caller loops or allocates by it: 5 entries of 4 bytes must find 20
// bytes left. The negative test comes first because the cast to unsigned would turn -1 into a huge
// count.
LONG ReadCount(CArchive& ar, ULONGLONG nBytesEach, const char16_t* pszWhat)
{
    const LONG n = ReadPortLong(ar);
    if (n < 0)
        Fail(ar, pszWhat);
    ar.CheckRemaining(static_cast<ULONGLONG>(n), nBytesEach);
    return n;
}

}  // namespace

// The compact record is format, index count, indices, x, y and the two ratios, and the reading
// half must take them in that order. Centre flag and style are not in it.
void CFOPortShape::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nStoredFormat = kRecordFormat;
        ar << static_cast<LONG>(kRecordFormat);
        ar << static_cast<LONG>(m_poolIndices.size());
        for (DWORD dwIndex : m_poolIndices)
            ar << static_cast<LONG>(dwIndex);
        const CPoint pt = GetPortPoint();
        // Nothing that the reader would refuse is written.
        if (!FOIsStoredCoordinate(pt))
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                     CString(u"shape coordinate out of range, not written"));
        ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y);
        ar << m_dRatioX << m_dRatioY;
        return;
    }

    const LONG nFormat = ReadPortLong(ar);
    if (nFormat < 0)
        Fail(ar, u"negative port format");
    // The format number is already consumed here, so ReadOldRecord gets it as an argument and
    // starts at the field after it.
    if (nFormat < kRecordFormat) {
        ReadOldRecord(ar, nFormat);
        return;
    }
    ReleaseAllProperties();
    m_nStoredFormat = nFormat;
    m_poolIndices.clear();
    const LONG nIndices = ReadCount(ar, 4, u"negative port property count");
    for (LONG i = 0; i < nIndices; ++i)
        m_poolIndices.push_back(static_cast<DWORD>(ReadPortLong(ar)));
    if (nIndices > 0)
        ResolvePropertyRefs();
    const LONG x = ReadPortLong(ar);
    const LONG y = ReadPortLong(ar);
    FOCheckStoredCoordinate(ar, *this, POINT{x, y});
    const double rx = ReadDouble(ar);
    const double ry = ReadDouble(ar);
    // The record holds one finished position, so no matrix is kept, and point and base point get
    // the same value.
    delete m_pMatrix;
    m_pMatrix = nullptr;
    SetPointCount(1);
    m_points[0] = POINT{x, y};
    m_basePoints[0] = POINT{x, y};
    ResetTrackPoints();
    m_dRatioX = rx;
    m_dRatioY = ry;
    m_nPositionNumber = -1;
    m_bBoundsStale = 1;
}

// Fields came and went with the format, so the thresholds below decide what is in the stream.
// Values that are read and dropped must still be read, or every later field would be taken from
// the wrong bytes.
void CFOPortShape::ReadOldRecord(CArchive& ar, int nFormat)
{
    ReleaseAllProperties();
    m_nStoredFormat = nFormat;
    SetShapeType(ReadPortLong(ar));
    SetTabOrder(ReadPortLong(ar));
    m_poolIndices.clear();
    const LONG nIndices = ReadCount(ar, 4, u"negative port property count");
    for (LONG i = 0; i < nIndices; ++i)
        m_poolIndices.push_back(static_cast<DWORD>(ReadPortLong(ar)));
    ResolvePropertyRefs();

    // The unique_ptr frees the new matrix if its reading throws; the port's old matrix is deleted
    // only after the read succeeded.
    auto pMatrix = std::make_unique<CFOMatrix>();
    pMatrix->Serialize(ar);
    delete m_pMatrix;
    m_pMatrix = pMatrix.release();
    // The extra object becomes the port's own: a reference to one read before is refused.
    CObject* pExtra = ar.ReadOwnedObject(nullptr);
    SetAttachedObject(pExtra);

    const LONG nPoints = ReadCount(ar, 8, u"negative port point count");
    SetPointCount(nPoints);
    for (LONG i = 0; i < nPoints; ++i) {
        POINT pt;
        pt.x = ReadPortLong(ar);
        pt.y = ReadPortLong(ar);
        // The point is checked twice, as stored and after the matrix, since the transform can
        // carry an acceptable base point out of range.
        FOCheckStoredCoordinate(ar, *this, pt);
        m_basePoints[static_cast<std::size_t>(i)] = pt;
        m_pMatrix->TransformPoint(pt);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_points[static_cast<std::size_t>(i)] = pt;
    }
    if (nFormat < 16) {
        ReadPortLong(ar);
        ReadPortLong(ar);
        ReadPortLong(ar);
    }
    SetObjectNumber(ReadPortLong(ar));
    ReadPortLong(ar);
    if (nFormat < 16)
        ReadPortLong(ar);
    if (nFormat >= 2)
        m_bWithLabel = ReadPortLong(ar);
    if (nFormat < 16) {
        CString strSkipped;
        ar >> strSkipped;
        ReadPortLong(ar);
    }
    if (nFormat >= 15) {
        POINT pt;
        pt.x = ReadPortLong(ar);
        pt.y = ReadPortLong(ar);
        FOCheckStoredCoordinate(ar, *this, pt);
        // Slot 1 keeps the anchor as stored and slot 0 the transformed one, as with m_basePoints
        // and m_points.
        m_anchors[kAnchorCenter][1] = pt;
        m_pMatrix->TransformPoint(pt);
        FOCheckStoredCoordinate(ar, *this, pt);
        m_anchors[kAnchorCenter][0] = pt;
    }
    ReadPortLong(ar);
    ReadPortLong(ar);
    m_dRatioX = ReadDouble(ar);
    m_dRatioY = ReadDouble(ar);
    if (nFormat >= 6)
        ReadPortLong(ar);
    if (nFormat >= 7)
        m_bCenter = ReadPortLong(ar);
    if (nFormat >= 14)
        m_nStyle = ReadPortLong(ar);
    ResetTrackPoints();
    m_nPositionNumber = -1;
    m_bBoundsStale = 1;
}

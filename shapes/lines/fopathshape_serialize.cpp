// The path's stored fields after those of the port-carrying shape, by shape format number:
// below 20 the outline with its coordinates, from 20 only its point counts and flags (the
// coordinates are the shape's point list); the rectangle and uniform-closure fields by format.
#include "lines/fopathshape.h"

#include "archive.h"
#include "exception.h"
#include "geometry/foppolygon.h"

#include <vector>

namespace {

[[noreturn]] void PathStoreFail(CArchive& ar, const char16_t* pszWhat)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(pszWhat));
}

LONG PathStoreReadLong(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

void PathStoreRect(CArchive& ar, CRect& rect)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(rect.left) << static_cast<LONG>(rect.top) << static_cast<LONG>(rect.right)
           << static_cast<LONG>(rect.bottom);
        return;
    }
    LONG v[4] = {0, 0, 0, 0};
    for (LONG& n : v)
        ar >> n;
    rect = CRect(v[0], v[1], v[2], v[3]);
}

// One polygon as stored: its points (format below 20 only) and flags.
struct PathStoredPolygon {
    std::vector<POINT> points;
    std::vector<BYTE> flags;
};

}  // namespace

BOOL CFOPathShape::ReadPathOutline(CArchive& ar, int nFormat)
{
    const BOOL bWithPoints = nFormat < 20;
    const LONG nPolygons = PathStoreReadLong(ar);
    if (nPolygons < 0 || nPolygons > FOP_MAX_POLYGONS)
        PathStoreFail(ar, u"path polygon count out of range");
    ar.CheckRemaining(static_cast<ULONGLONG>(nPolygons), 4);
    std::vector<PathStoredPolygon> stored(static_cast<std::size_t>(nPolygons));
    ULONGLONG nTotal = 0;
    for (PathStoredPolygon& polygon : stored) {
        const LONG n = PathStoreReadLong(ar);
        if (n < 0 || n > FOP_MAX_POLYGON_POINTS)
            PathStoreFail(ar, u"path point count out of range");
        ar.CheckRemaining(static_cast<ULONGLONG>(n), bWithPoints ? 9 : 1);
        nTotal += static_cast<ULONGLONG>(n);
        if (nTotal > static_cast<ULONGLONG>(FOP_MAX_POLYGON_POINTS))
            PathStoreFail(ar, u"path point count out of range");
        if (bWithPoints) {
            polygon.points.resize(static_cast<std::size_t>(n));
            for (POINT& pt : polygon.points) {
                pt.x = PathStoreReadLong(ar);
                pt.y = PathStoreReadLong(ar);
            }
        }
        polygon.flags.resize(static_cast<std::size_t>(n));
        for (BYTE& f : polygon.flags)
            ar >> f;
    }
    // From format 20 the stored counts must be those of the point list read before.
    const BOOL bCountsMatch = nTotal == static_cast<ULONGLONG>(GetPointCount());
    if (!bWithPoints && !bCountsMatch)
        PathStoreFail(ar, u"path flags do not match the point list");

    // Trailing control points are dropped, and with them their entries of the point list.
    std::vector<POINT> current, base;
    const POINT* pCurrent = GetPointArray();
    const POINT* pBase = GetBasePoints();
    FOPSimpleCompositePolygon polygons;
    std::size_t k = 0;
    for (PathStoredPolygon& polygon : stored) {
        std::size_t nKeep = polygon.flags.size();
        while (nKeep > 0 && polygon.flags[nKeep - 1] == FOP_POINT_CONTROL)
            --nKeep;
        if (!bWithPoints) {
            polygon.points.assign(pCurrent + k, pCurrent + k + nKeep);
        }
        if (bCountsMatch)
            for (std::size_t j = 0; j < nKeep; ++j) {
                current.push_back(pCurrent[k + j]);
                base.push_back(pBase[k + j]);
            }
        k += polygon.flags.size();
        polygons.Insert(FOPSimplePolygon(polygon.points.data(), polygon.flags.data(), static_cast<LONG>(nKeep), FALSE));
    }
    m_outline = polygons;
    if (bCountsMatch && current.size() != static_cast<std::size_t>(GetPointCount())) {
        SetPointCount(static_cast<int>(current.size()));
        std::copy(current.begin(), current.end(), m_points.begin());
        std::copy(base.begin(), base.end(), m_basePoints.begin());
    }
    return TRUE;
}

void CFOPathShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        m_outline.SerializeEx(ar);
        ar << static_cast<LONG>(m_nClosed) << static_cast<LONG>(m_nPathKind);
        m_arrows.Serialize(ar);
        ar << static_cast<LONG>(m_nUniformClosure);
        PathStoreRect(ar, m_rcPoints);
        return;
    }
    const int nFormat = GetStoredFormat();
    ReadPathOutline(ar, nFormat);
    m_nClosed = PathStoreReadLong(ar);
    const LONG nKind = PathStoreReadLong(ar);
    if (nKind < 0 || nKind > 11)
        PathStoreFail(ar, u"unknown path kind");
    m_nPathKind = nKind;
    if (nFormat < 19)
        PathStoreRect(ar, m_rcPoints);
    m_arrows.Serialize(ar);
    if (nFormat < 19)
        PathStoreReadLong(ar);
    if (nFormat >= 28) {
        m_nUniformClosure = PathStoreReadLong(ar) != 0;
        PathStoreRect(ar, m_rcPoints);
    } else {
        // Older files carry no closure flag: without it the path would draw polygon by
        // polygon and lose its arrows.
        RecomputeUniformClosure();
    }
    m_nTrackedVertex = -1;
}

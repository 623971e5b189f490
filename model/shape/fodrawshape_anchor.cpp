#include "shape/fodrawshape.h"
#include "shape/fodrawshape_p.h"

#include "coll.h"
#include "geom/fogeom.h"
#include "geom/folinerect.h"
#include "geom/fohittest.h"
#include "geometry/foclamped.h"

#include <utility>
#include <vector>

namespace {

// The families that may carry targets, in the order they are kept on them.
constexpr CFODrawShape::AnchorFamily kTargetFamilies[6] = {
    CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt,  CFODrawShape::kAnchorThird,
    CFODrawShape::kAnchorFour,  CFODrawShape::kAnchorFive, CFODrawShape::kAnchorText};

// Where an anchor lies on its target before a point moves, so that it can be put back at the
// same fraction of the same segment afterwards.
struct FOAnchorSegmentPlace {
    int nSegment = -1;
    double dRatio = 0.0;
    bool bReversed = false;

    // Finds the segment of the target polyline the point lies on and its fraction along it.
    void Measure(const std::vector<POINT>& targets, const POINT& point, int nLineMode)
    {
        nSegment = -1;
        if (targets.empty())
            return;
        nSegment = FOFindPolylineSegment(targets, point, &nLineMode);
        if (nSegment < 0 || static_cast<std::size_t>(nSegment) + 1 >= targets.size()) {
            nSegment = -1;
            return;
        }
        const POINT& a = targets[static_cast<std::size_t>(nSegment)];
        const POINT& b = targets[static_cast<std::size_t>(nSegment) + 1];
        double dLen = FODistance(a.x, a.y, b.x, b.y);
        if (dLen == 0.0)
            dLen = 1.0;
        const double dA = FODistance(a.x, a.y, point.x, point.y);
        const double dB = FODistance(b.x, b.y, point.x, point.y);
        dRatio = dA / dLen;
        bReversed = false;
        // On the segment's line beyond its start: measured from the far end instead.
        if (nLineMode != 0 && dA < dB && dB > dLen) {
            bReversed = true;
            dRatio = dB / dLen;
        }
    }

    // The point at the kept fraction of the same segment of the new targets; FALSE when the
    // targets no longer have that segment.
    BOOL Place(const std::vector<POINT>& targets, POINT& point) const
    {
        if (nSegment < 0 || static_cast<std::size_t>(nSegment) + 1 >= targets.size())
            return FALSE;
        POINT s = targets[static_cast<std::size_t>(nSegment)];
        POINT o = targets[static_cast<std::size_t>(nSegment) + 1];
        if (bReversed)
            std::swap(s, o);
        point.x = FORound(s.x - (s.x - o.x) * dRatio);
        point.y = FORound(s.y - (s.y - o.y) * dRatio);
        return TRUE;
    }
};

}  // namespace

int CFODrawShape::MoveVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= m_nPointCount || static_cast<std::size_t>(nIndex) >= m_basePoints.size())
        return 0;

    FOAnchorSegmentPlace places[6];
    const int bTrack = 0;
    for (int i = 0; i < 6; ++i) {
        const AnchorFamily f = kTargetFamilies[i];
        FOPPointList arTargets;
        int nLineMode = 0;
        GetFamilyTargets(f, arTargets, &nLineMode, &bTrack);
        places[i].Measure(ToVector(arTargets), m_anchors[f][0], nLineMode);
    }

    POINT& base = m_basePoints[static_cast<std::size_t>(nIndex)];
    if (m_pMatrix) {
        CPoint p = MapPoint(base);
        p.Offset(dx, dy);
        base = UnmapPoint(p);
    } else {
        base.x = FOAddClamped(base.x, dx);
        base.y = FOAddClamped(base.y, dy);
    }
    ApplyMatrixToPoints();
    UpdateBounds();

    for (int i = 0; i < 6; ++i) {
        if (places[i].nSegment < 0)
            continue;
        const AnchorFamily f = kTargetFamilies[i];
        FOPPointList arTargets;
        int nLineMode = 0;
        GetFamilyTargets(f, arTargets, &nLineMode, &bTrack);
        POINT p;
        if (!places[i].Place(ToVector(arTargets), p))
            continue;
        m_anchors[f][0] = p;
        m_anchors[f][1] = UnmapPoint(p);
    }
    UpdateBounds();
    return 1;
}

BOOL CFODrawShape::TrackVertex(int nIndex, int dx, int dy)
{
    if (nIndex < 0 || nIndex >= m_nTrackPointCount || static_cast<std::size_t>(nIndex) >= m_trackPoints.size() ||
        nIndex >= m_nPointCount || static_cast<std::size_t>(nIndex) >= m_basePoints.size())
        return FALSE;

    FOAnchorSegmentPlace places[6];
    const int bTrack = 1;
    for (int i = 0; i < 6; ++i) {
        const AnchorFamily f = kTargetFamilies[i];
        FOPPointList arTargets;
        int nLineMode = 0;
        GetFamilyTargets(f, arTargets, &nLineMode, &bTrack);
        places[i].Measure(ToVector(arTargets), m_anchors[f][2], nLineMode);
    }

    m_scratchMatrix = *GetOrCreateMatrix();
    POINT pt = m_basePoints[static_cast<std::size_t>(nIndex)];
    m_scratchMatrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    m_trackPoints[static_cast<std::size_t>(nIndex)] = pt;

    for (int i = 0; i < 6; ++i) {
        if (places[i].nSegment < 0)
            continue;
        const AnchorFamily f = kTargetFamilies[i];
        FOPPointList arTargets;
        int nLineMode = 0;
        GetFamilyTargets(f, arTargets, &nLineMode, &bTrack);
        POINT p;
        if (places[i].Place(ToVector(arTargets), p))
            m_anchors[f][2] = p;
    }
    return TRUE;
}

// --- Side of the first segment

BOOL CFODrawShape::IsLeftOfFirstSegment(const CPoint& point, const CPoint& ptReference)
{
    if (m_nPointCount < 2)
        return FALSE;
    const POINT& p0 = m_points[0];
    const POINT& p1 = m_points[1];
    const int b = FONormalizeAngleHundredths(FOGetLineAngle(POINT{p1.x - p0.x, p1.y - p0.y}));
    const int c = FOGetLineAngle(POINT{point.x - ptReference.x, point.y - ptReference.y});
    return FONormalizeAngleHundredths(c - b) < 18000;
}

double CFODrawShape::AnchorDistanceFromBaseLine()
{
    if (m_nPointCount < 2)
        return 0.0;
    POINT foot;
    FOGetPerpendicularFoot(foot, m_anchors[kAnchorFirst][0], m_points[0], m_points[1]);
    return FODistance(m_anchors[kAnchorFirst][0].x, m_anchors[kAnchorFirst][0].y, foot.x, foot.y);
}

// A link following the ports its ends are attached to: the committed move re-routes, the
// tracking move slides the tracking end alone.
#include "links/folinkshape.h"

void CFOLinkShape::FollowPortMove(CFODrawShape* pPort, int x, int y)
{
    const AnchorMarks marks = MeasureAnchors(FALSE);
    const int n = m_nPointCount;
    if (n > 0) {
        if (pPort == m_pStartPort)
            m_points[0] = POINT{x, y};
        else if (pPort == m_pEndPort)
            m_points[static_cast<std::size_t>(n) - 1] = POINT{x, y};
    }
    RecalcRoute();
    UpdateBounds();
    RestoreAnchors(marks, FALSE);
    UpdateBounds();
}

void CFOLinkShape::FollowPortAnchor(CFODrawShape* pPort, int x, int y)
{
    const AnchorMarks marks = MeasureAnchors(TRUE);
    const int t = m_nTrackPointCount;
    if (t > 0) {
        if (pPort == m_pStartPort)
            m_trackPoints[0] = POINT{x, y};
        else if (pPort == m_pEndPort)
            m_trackPoints[static_cast<std::size_t>(t) - 1] = POINT{x, y};
    }
    RestoreAnchors(marks, TRUE);
}

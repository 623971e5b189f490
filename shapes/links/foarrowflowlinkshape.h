#pragma once
// The arrow-flow link: small arrowheads spaced along the path that move toward the end on a
// timer to show a flow. The link's ends, ports, arrows, label and stored form stay.
#include "links/folinkshape.h"

// The marks' spacing along the path, and each mark's length and height; shared by every
// arrow-flow and sign link. Marks are drawn only while the spacing is positive.
struct FOFlowMarkMetrics {
    int nSpacing = 20;
    int nWidth = 8;
    int nHeight = 8;
};

// Measures along a polyline that the mark-carrying links share.
// The distance of the two points truncated toward zero.
int FOFlowSegmentLength(int x1, int y1, int x2, int y2);
// The sum of the segment lengths; 0 for fewer than two points.
int FOFlowPolylineLength(const POINT* pPoints, int nCount);
// Walks the segments until their summed length reaches the distance: the segment's ends, its
// index and the distance left within it. Beyond the path the ends are the last segment's and
// the index and remainder stay as given.
void FOFlowFindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd, int& nRemainder,
                                 int nDistance, int& nSegment);
// The point at the distance along the points; answers its segment index (-1 beyond the path).
int FOFlowPointAtDistance(const POINT* pPoints, int nCount, int nDistance, POINT& point);
// The kit's mark width x mark height centred on the point, truncated.
CRect FOFlowMarkRect(int x, int y);

class CFOArrowFlowLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOArrowFlowLinkShape)
public:
    static constexpr int kTypeId = 332;
    static constexpr int kFrames = 12;

    CFOArrowFlowLinkShape();
    CFOArrowFlowLinkShape(const CFOArrowFlowLinkShape& other);
    CFOArrowFlowLinkShape& operator=(const CFOArrowFlowLinkShape& other);
    // A running timer is stopped first.
    ~CFOArrowFlowLinkShape() override;

    CFODrawShape* Copy() const override;
    // The link's form; a loaded link is not animated.
    void Serialize(CArchive& ar) override;
    // The link's, then the pipe width 8, no auto start, red marks.
    void InitCustomValues() override;
    void DrawHighlight(CDC* pDC) override;
    // The plain link; outside design mode also the marks, and the timer kept up to date while
    // auto start is on.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Leaving the canvas stops a running timer.
    void SetView(FOCanvasHooks* pView) override;
    void OnTimer(UINT nTimerId) override;
    // The next of twelve frames (after -1 the first); TRUE.
    int StepAnimation() override;

    virtual BOOL ReattachEnds();
    // Mark width x mark height centred on the point.
    virtual CRect GetMarkRect(int x, int y);
    virtual int PointDistance(int x1, int y1, int x2, int y2);
    virtual int GetPolylineLength(const POINT* pPoints, int nCount);
    // FOFlowFindSegmentAtDistance.
    virtual void FindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd,
                                       int& nRemainder, int nDistance, int& nSegment);
    // A triangle in the rectangle turned by the direction from the first point to the second,
    // filled with the DC's brush.
    virtual BOOL DrawDirectionTriangle(CDC* pDC, const CRect& rect, const CPoint& ptFirst, const CPoint& ptSecond);

    int GetAnimationFrame() const { return m_nFrame; }
    int GetTimerId() const { return m_nTimerId; }
    int GetAnimationInterval() const { return m_nInterval; }
    void SetAnimationInterval(int nMilliseconds) { m_nInterval = nMilliseconds; }
    static FOFlowMarkMetrics& GetMarkMetrics();

private:
    void DrawFlowBody(CDC* pDC);
    void UpdateAnimationTimer();
    void StopAnimationTimer();
    void DrawFlowMarks(CDC* pDC);

    int m_nFrame = -1;
    int m_nTimerId = -1;
    int m_nInterval = 100;
};

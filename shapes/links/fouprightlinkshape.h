#pragma once
// The up-right link: a path of horizontal and vertical segments. While auto route is on every
// re-route rebuilds the path; once the user has bent it by hand only the ends and the two end
// bends follow. Drawn run by run with optional bend dots and a direction triangle, and in run
// mode with a flow animation (a gap travelling along the line).
#include "links/folinkshape.h"

#include <vector>

class CPen;

class CFOUpRightLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOUpRightLinkShape)
public:
    static constexpr int kTypeId = 92;
    // Formats below this one carry an obsolete int after the rounded flag.
    static constexpr int kFormatNoObsolete = 19;

    CFOUpRightLinkShape();
    // Copies the rounded flag and the timer interval; the copy is idle.
    CFOUpRightLinkShape(const CFOUpRightLinkShape& other);
    CFOUpRightLinkShape& operator=(const CFOUpRightLinkShape& other);
    // Stops a running animation timer.
    ~CFOUpRightLinkShape() override;

    CFODrawShape* Copy() const override;
    // The link record, then the rounded flag.
    void Serialize(CArchive& ar) override;
    // Two points from the corners, then the full route.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;

    // ---- Route policy
    BOOL RerouteEnds() override;
    BOOL AttachEndsToPorts(const int* pnDragged) override;
    // The orthogonal drag rule: the neighbours follow so that every segment stays straight.
    BOOL MovePointTransformed(int nIndex, int dx, int dy) override;
    // The same on the tracking copy; an inner point clears auto route for good.
    BOOL MoveControlPoint(int nIndex, int dx, int dy) override;
    // The tracking point moved to (x, y) with auto route kept as it was.
    BOOL SetBendIndex(int nIndex, int x, int y) override;
    // The first (last) segment longer than 20 gets its midpoint twice, to be pulled into a bend.
    void SplitFirstSegment();
    void SplitLastSegment();

    // ---- Drawing
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawHighlight(CDC* pDC) override;
    BOOL GetRounded() const { return m_bRounded; }
    void SetRounded(BOOL bRounded) { m_bRounded = bRounded; }
    // The last point of the straight run that starts at the point, scanning from index k.
    int NextCornerIndex(const CPoint& point, int k, BOOL bStrict);
    // The four dash lengths of the flow pen at the phase (0..11).
    static void GetFlowDashLengths(int nPhase, DWORD* pLengths);
    // The flow pen at the phase: geometric, bevel joins, flat caps, the phase's dashes, at least
    // 1 wide, solid in the colour.
    static void CreateFlowPen(CPen& pen, int nPhase, int nLineWidth, COLORREF crColor);
    // The triangle on the middle segment of the line as drawn (short of the arrows), tip first;
    // FALSE when there is none.
    BOOL GetCenterTriangle(POINT* pTriangle);
    static BOOL GetCenterTriangle(const POINT* pPoints, int nCount, POINT* pTriangle);
    // The bend dot radius for the line width.
    static int GetCornerDotRadius(int nLineWidth) { return nLineWidth > 3 ? nLineWidth + 2 : 4; }

    // ---- Flow animation
    void SetView(FOCanvasHooks* pView) override;
    void OnTimer(UINT nTimerId) override;
    // The phase steps 0..11 and round again.
    virtual int StepAnimation();
    // Starts the timer in run mode while the link has room for a mark, stops it otherwise.
    void UpdateAnimationTimer();
    int GetAnimationPhase() const { return m_nPhase; }
    int GetTimerId() const { return m_nTimerId; }
    int GetTimerInterval() const { return m_nTimerInterval; }
    void SetTimerInterval(int nInterval) { m_nTimerInterval = nInterval; }

protected:
    // The path drawn as one line per straight run.
    void DrawRuns(CDC* pDC, const POINT* pPoints, int nCount, BOOL bAlpha);
    void DrawUpRightBody(CDC* pDC);
    void StopAnimationTimer();
    // The centre-port ends clipped to their owners' outlines (points or tracking points).
    void ClipCentreEnds(BOOL bTrack);
    // The rounded tracking outline with both arrow outlines, and the rounded shadow.
    void DrawRoundedTrack(CDC* pDC);
    void DrawRoundedShadow(CDC* pDC);

    BOOL m_bRounded = FALSE;
    int m_nPhase = -1;
    int m_nTimerId = -1;
    int m_nTimerInterval = 100;

private:
    // The drag rule on the matrix-mapped points; answers the moved neighbours (-1 for none).
    void ApplyDragRule(std::vector<POINT>& pts, int nIndex, int dx, int dy, int* pnA, int* pnB);
    void SplitSegmentAt(int nFirst);
};

// The up-right link drawn with rounded corners and no bend dots; line width 2.
class CFOPRoundUpRightLinkShape : public CFOUpRightLinkShape {
    DECLARE_SERIAL(CFOPRoundUpRightLinkShape)
public:
    static constexpr int kTypeId = 236;

    CFOPRoundUpRightLinkShape();
    CFOPRoundUpRightLinkShape(const CFOPRoundUpRightLinkShape& other);
    CFODrawShape* Copy() const override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
};

// The kit-wide corner radius of rounded links (0: plain polylines).
int& FOLinkCornerRadius();
// Makes types 92 and 236; run from the link registration.
void FORegisterUpRightLinkShapes();

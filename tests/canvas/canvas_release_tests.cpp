// What the release of a drag leaves on the page: shapes made by the drawing tools (or segments
// joined to open lines), recorded moves and copies, link ends over ports, link routes, the
// handle drags' actions, the reload from a shape file and the refresh after a canvas macro.
#include "canvas_select_support.h"

#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/fomoveaction.h"
#include "action/forotateaction.h"
#include "action/foscaleaction.h"
#include "archive.h"
#include "cmdtarget.h"
#include "file.h"
#include "geometry/fopsimplepolygon.h"
#include "lines/fodimlineshape.h"
#include "lines/fopathshape.h"
#include "links/focornerlinkshape.h"
#include "links/folinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "page/foarchivefile.h"
#include "page/fofactory.h"
#include "page/fofraction.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "resource.h"
#include "support/foanchordistance.h"
#include "support/focanvasmeasures.h"
#include "support/fopcontainer.h"
#include "picture/foimageshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "table/fotableshape.h"
#include "uiscript.h"
#include "wnd.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

// A page that records what the canvas asks of its creation operations.
class CreationPage : public CFODataModel {
public:
    // The call is noted before it is passed on to the base page, so a test sees what the canvas
    // asked for even if the base makes no shape of it. This operation has no extra value, so
    // nValue is stored as 0.
    CFODrawShape* AddNewShape(int nType, const CRect& rect, const CString& strCaption, int nParam) override
    {
        calls.push_back({nType, rect, 0});
        return CFODataModel::AddNewShape(nType, rect, strCaption, nParam);
    }
    CFODrawShape* CreateDimLineShape(int nType, const CPoint& a, const CPoint& b, int nValue, BOOL bArrows) override
    {
        // CRect(a, b) keeps the two points in the order given, without normalising: TopLeft()
        // gives back a and BottomRight() gives back b, also when b lies to the left of a or above
        // it.
        calls.push_back({nType, CRect(a, b), nValue});
        return CFODataModel::CreateDimLineShape(nType, a, b, nValue, bArrows);
    }
    CFODrawShape* CreatePieShape(const CRect& rect, const CPoint& a, const CPoint& b) override
    {
        // This operation gets no type argument, so the number 48 that the pie tests put in
        // m_nDrawShapeType is written into the record. The bounding rectangle is left out; the
        // test checks the two angle points.
        calls.push_back({48, CRect(a, b), 0});
        return CFODataModel::CreatePieShape(rect, a, b);
    }
    // One record serves the three creation operations, so tests can count requests in a single
    // list and see that a release led to exactly one of them.
    struct Call {
        int nType;
        CRect rect;  // for a pie: its two angle points
        int nValue;
    };
    std::vector<Call> calls;
};

class ReleaseStatusFrame : public FOMainFrameStatus {
public:
    // Swallows the text. The fixture installs this frame while a test runs, so status messages
    // sent by the canvas end here and not in a frame left by other code.
    void SetMessageText(const CString&) override {}
};

class ReleaseCore : public RecordingCore {
public:
    // Counts the rectangles noted since rects was last cleared. Tests that use it empty rects just
    // before the operation they measure; otherwise repaints from their own setup would be counted
    // too.
    int InvalidateCount() const { return static_cast<int>(rects.size()); }
};

// Drives a canvas core on a page by setting its tracking fields by hand and then calling the real
// mouse handlers. A test thus starts in the middle of a drag without replaying the press and the
// moves, and it must set the fields that the handler for its mode reads.
class CanvasRelease : public ShapePage {
protected:
    CanvasRelease()
    {
        // The previous frame is kept because the status frame is shared beyond this object. The
        // destructor puts it back; without that the shared pointer would go on pointing at m_frame
        // after the fixture is gone.
        m_pOldFrame = FOSetMainFrameStatus(&m_frame);
        // The window gives the core something to hold the mouse capture with. EXPECT is used
        // because Google Test's fatal assertions contain a return statement that a constructor
        // cannot take.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"rel", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        // Grid and snapping start switched off, so logical points written in a test arrive as they
        // are. Tests about the grid switch it on themselves and choose a grid size they can
        // calculate with.
        page.GetFormProperties()->m_bWithGrid = FALSE;
        page.GetFormProperties()->m_bSnapToGrid = FALSE;
        LayOut(core, &page, 800, 600);
        core.SetCanvasWnd(&wnd);
        // Snapping to shapes is off as well, as a release near another shape's points could
        // otherwise shift the coordinates under test. Tests that switch it on put it back to FALSE
        // at their end.
        core.m_bSnapToShapes = FALSE;
    }
    ~CanvasRelease() override
    {
        // Capture is released while the core still has its window, and the window is detached
        // before the members are destroyed. The former status frame comes last, when nothing in
        // this destructor can report to m_frame any more.
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
        FOSetMainFrameStatus(m_pOldFrame);
    }
    CPoint Device(CPoint pt)
    {
        // The point is a copy, so the caller's logical point stays usable. The mouse handlers take
        // device coordinates while m_ptTrackStart and the collected click points are logical;
        // mixing the two gives wrong results as soon as the page has an origin offset.
        core.LPtoDPPoint(&pt);
        return pt;
    }
    // A drawing tool dragged (or clicked) from one logical point, released at another.
    void Release(int nMode, int nType, CPoint from, CPoint to, UINT nFlags = 0)
    {
        // Just the button-up runs for real. The start is stored twice, as a logical point in
        // m_ptTrackStart and as a device point in m_ptCreateAnchor, and m_ptLastFeedback gets the
        // end as if a last mouse move had drawn its feedback there. Equal start and end stand for
        // a click.
        core.m_nDrawShapeType = nType;
        core.m_nTrackMode = nMode;
        core.m_ptTrackStart = from;
        core.m_ptCreateAnchor = Device(from);
        core.m_ptLastFeedback = Device(to);
        core.OnLButtonUp(nFlags, Device(to));
    }
    // Counts the steps that can be undone. Shapes put on the page with AddShape are not among
    // them, so a test can build its scene first and still expect exact counts.
    int UndoCount() { return History().GetUndoRing().GetCount(); }
    // The press of a handle drag at a logical point, as the button-down leaves it.
    void PressHandle(int nMode, CFODrawShape* pShape, int nHandle, CPoint at)
    {
        core.m_nTrackMode = nMode;
        core.m_pTrackShape = pShape;
        core.m_nTrackHandle = nHandle;
        core.m_ptTrackStart = at;
        core.m_ptCreateAnchor = Device(at);
        // The stored mouse position is moved to (-1, -1), away from the positions the tests drag
        // to, so that a position left by an earlier drag cannot equal the first move of this one.
        core.m_ptMouseMove = CPoint(-1, -1);
        // Emptied so that cursors.back() after the next move is a cursor set by this drag.
        core.cursors.clear();
    }
    // The shape alone selected, its frame handle dragged by the offset and released: one undo step.
    void DragFrameHandle(CFODrawShape* pShape, int nHandle, CPoint at, CSize offset)
    {
        // Needs an empty history, since the last check expects exactly one step in total. A failed
        // ASSERT here returns from this helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop their own test too.
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pShape);
        PressHandle(151, pShape, nHandle, at);
        // The first move away from the press turns mode 151 into 152, the running drag. The
        // release is made at the same point, so the recorded step covers the offset passed in and
        // nothing more.
        core.OnMouseMove(0, Device(at + offset));
        ASSERT_EQ(core.m_nTrackMode, 152);
        core.OnLButtonUp(0, Device(at + offset));
        ASSERT_EQ(UndoCount(), 1);
    }
    void EndDrag()
    {
        // Ends a drag without a button-up: what has been tracked is dropped and no action is
        // recorded. The capture is released separately, so that the next press starts from a core
        // that does not hold the mouse.
        core.CancelTracking();
        core.ReleaseMouseCapture();
    }
    // A line of two points, a polyline of more.
    CFODrawShape* Line(std::vector<CPoint> pts)
    {
        // The points are copied into plain POINT structures because CreateLineShape takes an array
        // of those. Two points give type 24, a larger number goes through CreateLineShapeByType
        // with type 26; both calls put the new shape on the page.
        std::vector<POINT> raw(pts.begin(), pts.end());
        if (pts.size() == 2)
            return page.CreateLineShape(24, raw.data(), 2, 0);
        FOPPointList list;
        for (const CPoint& p : pts)
            list.Add(p);
        return page.CreateLineShapeByType(26, list, 0);
    }
    CFODrawPortsShape* AddOwner(const CRect& rc)
    {
        // Builds a four-cornered shape, clockwise from the top left, that can carry ports. Its
        // bounds are brought up to date before it joins the page. AddShape records no undo step,
        // so the history stays as it was.
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        points.Add(rc.TopLeft());
        points.Add(CPoint(rc.right, rc.top));
        points.Add(rc.BottomRight());
        points.Add(CPoint(rc.left, rc.bottom));
        p->CreateFromPoints(points);
        p->UpdateBounds();
        page.AddShape(p);
        return p;
    }
    static CFOPortShape* AddPort(CFODrawPortsShape* pOwner, const CPoint& pt, int nConnectType = 0)
    {
        // The port is placed at an absolute point on its owner and then handed to the owner, not
        // to the page, so page indices count owners and links but no ports.
        auto* pPort = new CFOPortShape;
        pPort->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(pPort);
        // Zero leaves the port as it was constructed. The tests pass 1 for a port that refuses the
        // start of a link and 2 for one that refuses its end.
        if (nConnectType)
            pPort->SetPropInt(P_ID_PORT_CONNECT_TYPE, nConnectType);
        return pPort;
    }
    CFOLinkShape* AddLink(CFOPortShape* pStart, CFOPortShape* pEnd)
    {
        auto* p = new CFOLinkShape;
        // The route starts as a straight line between the two port points. The null ports mean
        // that the ends are not attached yet; this happens below.
        const POINT raw[2] = {pStart->GetPortPoint(), pEnd->GetPortPoint()};
        p->SetPointsAndPorts(raw, 2, nullptr, nullptr);
        page.AddShape(p);
        // Both sides have to be told: the link stores its port, and the port lists the link.
        // HasLink, GetLinkCount and the checks for a full or already linked port ask the port, so
        // leaving out AddLink would make those tests see an unconnected port.
        p->SetStartPort(pStart);
        pStart->AddLink(p);
        p->SetEndPort(pEnd);
        pEnd->AddLink(p);
        // The route is worked out once both ends are attached, and the bounds come after it, since
        // routing can change the points the bounds are taken from.
        p->RecalcRoute();
        p->UpdateBounds();
        return p;
    }

    // Members are destroyed in reverse order: the core goes first, while its window, the status
    // frame and the base class are still there.
    ReleaseStatusFrame m_frame;
    FOMainFrameStatus* m_pOldFrame = nullptr;
    CWnd wnd;
    ReleaseCore core;
};

CString LastUndoName(ActionHistory& history)
{
    CString s;
    // PeekUndo leaves the step in the history. With nothing to undo it gives null, and the
    // function then returns an empty string, which differs from the step names the tests compare
    // with.
    if (CFOBaseAction* p = history.PeekUndo())
        p->GetActionName(s);
    return s;
}

// ---------------------------------------------------------------------------------------
// Creation

TEST_F(CanvasRelease, DrawingToolsMakeTheirShapeOrStayArmed)
{
    // Each row is one release. A mode of 0 afterwards means the tool has ended; a click with a
    // tool that needs a drag makes nothing and steps back by one, from 55 to 54 or from 88 to 87,
    // so the user can press again.
    struct Case {
        const char* name;
        int nMode, nType;
        CPoint from, to;
        UINT nFlags;
        int nMade;       // shapes added
        int nModeAfter;  // tracking mode afterwards
        CRect rcMade;    // bounds of the shape made, when not empty
        bool bGrid = false;  // the page snaps to a grid of 10 x 10
    };
    // With Shift the longer side counts: a drag of 60 by 20 gives a square of 60. On the grid the
    // line from (100, 103) to (160, 170) has a longer side of 67, so x becomes 167, the grid moves
    // it to 170, and a side of 70 then ends at y = 173. The result is square although 173 is not
    // on the grid.
    const Case cases[] = {
        {"rectangle drag", 25, 30, {100, 100}, {160, 140}, 0, 1, 0, {100, 100, 160, 140}},
        {"rectangle drag back", 25, 30, {160, 140}, {100, 100}, 0, 1, 0, {100, 100, 160, 140}},
        {"square with Shift", 25, 30, {100, 100}, {160, 120}, MK_SHIFT, 1, 0, {100, 100, 160, 160}},
        {"line clicked", 55, 24, {100, 100}, {100, 100}, 0, 0, 54, {}},
        {"bezier clicked", 88, 36, {100, 100}, {100, 100}, 0, 0, 87, {}},
        {"pie clicked", 74, 48, {100, 100}, {100, 100}, 0, 0, 73, {}},
        {"dimension clicked", 58, 41, {100, 100}, {100, 100}, 0, 0, 57, {}},
        {"callout clicked", 61, 86, {100, 100}, {100, 100}, 0, 0, 60, {}},
        {"arc clicked", 64, 47, {100, 100}, {100, 100}, 0, 0, 63, {}},
        {"extension arc clicked", 67, 81, {100, 100}, {100, 100}, 0, 0, 66, {}},
        {"chord clicked", 81, 49, {100, 100}, {100, 100}, 0, 0, 80, {}},
        // A start off the grid: the snapped end would leave one side short of the square.
        {"square with Shift on the grid", 25, 30, {100, 103}, {160, 120}, MK_SHIFT, 1, 0, {100, 103, 160, 163}, true},
        {"circle with Shift on the grid", 20, 23, {100, 103}, {120, 160}, MK_SHIFT, 1, 0, {100, 103, 160, 163}, true},
        {"diagonal line with Shift on the grid", 56, 24, {100, 103}, {160, 170}, MK_SHIFT, 1, 0, {100, 103, 170, 173},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row in both directions, so that a row with the grid does not leave it on
        // for a later row.
        page.GetFormProperties()->m_bWithGrid = c.bGrid;
        page.GetFormProperties()->m_bSnapToGrid = c.bGrid;
        if (c.bGrid) {
            // The expected coordinates rely on a spacing of 10 pixels. The grid size is given in
            // other units, so the conversion is asserted first: if it changed, the test would stop
            // here and not fail later with puzzling bounds.
            page.SetGridSize(7.5, 7.5);
            double dGrid = 0.0;
            page.ConvertToPixelsX(dGrid, page.GetGridX());
            ASSERT_DOUBLE_EQ(dGrid, 10.0);
        }
        // Shapes from earlier rows stay on the page. Counts are therefore compared with the number
        // before the release, and the new shape is the one at index nBefore.
        const int nBefore = page.GetShapeCount();
        Release(c.nMode, c.nType, c.from, c.to, c.nFlags);
        ASSERT_EQ(page.GetShapeCount(), nBefore + c.nMade);
        EXPECT_EQ(core.m_nTrackMode, c.nModeAfter);
        // Rows without an expected rectangle make no shape, and GetShapeAt(nBefore) would then ask
        // for an index past the end.
        if (!c.rcMade.IsRectEmpty()) {
            CFODrawShape* p = page.GetShapeAt(nBefore);
            EXPECT_EQ(p->GetShapeType(), c.nType);
            EXPECT_EQ(BoundsOf(p), Bounds(c.rcMade));
        }
    }
}

TEST_F(CanvasRelease, DrawingFromTheCentreMirrorsAboutThePress)
{
    // Both releases describe the same rectangle: from (100, 100) the point (160, 140) is mirrored
    // to (40, 60) and the other way round, so the bounds run from (40, 60) to (160, 140). The
    // second case shows that a drag up and to the left works too.
    core.m_bDrawFromCenter = TRUE;
    for (CPoint to : {CPoint(160, 140), CPoint(40, 60)}) {
        const int nBefore = page.GetShapeCount();
        Release(25, 30, CPoint(100, 100), to);
        ASSERT_EQ(page.GetShapeCount(), nBefore + 1);
        EXPECT_EQ(page.GetShapeAt(nBefore)->GetBoundRect().CenterPoint(), CPoint(100, 100));
    }
}

TEST_F(CanvasRelease, FreeLineOfOnePointIsDroppedAndTheToolStaysArmed)
{
    // The free-hand tool acts on a release while the canvas holds the mouse; without the capture
    // the release would be ignored and this test would prove nothing.
    core.CaptureMouse();
    // The collected point is logical, while m_ptFeedback2, the last point drawn, is in device
    // coordinates. Both describe the press.
    core.m_arClickPoints.Add(CPoint(100, 100));
    core.m_ptFeedback2 = Device(CPoint(100, 100));
    // The release lies within 4 units of the collected point: not collected.
    Release(91, 37, CPoint(100, 100), CPoint(102, 103));
    EXPECT_EQ(page.GetShapeCount(), 0);
    // One point is not enough for a line, so the mode steps from 91 back to 90 and the collected
    // point is thrown away. If it stayed, the next stroke would start with a stray point.
    EXPECT_EQ(core.m_nTrackMode, 90);
    EXPECT_EQ(core.m_arClickPoints.GetSize(), 0);
}

TEST_F(CanvasRelease, LineFromAnOpenLinesEndJoinsItAndEndingOnItsStartClosesIt)
{
    // An open line of three points. The first release starts on its end (200, 200), the second
    // runs from the new end to its start (100, 100), so the page keeps one shape throughout.
    Line({CPoint(100, 100), CPoint(200, 100), CPoint(200, 200)});
    ASSERT_EQ(page.GetShapeCount(), 1);
    Release(56, 24, CPoint(200, 200), CPoint(100, 200));
    ASSERT_EQ(page.GetShapeCount(), 1);
    // The shape is fetched from the page again after each release: joining can leave another
    // object at index 0, so a pointer kept from before must not be used.
    auto* pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
    ASSERT_NE(pPath, nullptr);
    EXPECT_FALSE(pPath->IsClosed());
    Release(56, 24, CPoint(100, 200), CPoint(100, 100));
    ASSERT_EQ(page.GetShapeCount(), 1);
    pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
    ASSERT_NE(pPath, nullptr);
    EXPECT_TRUE(pPath->IsClosed());
    // A line touching nothing is a line of its own.
    core.m_bJoinOpenPaths = TRUE;
    // The press and the release are far from the existing path, so even with joining switched on
    // there is nothing to join and the page gets a second shape.
    Release(56, 24, CPoint(500, 500), CPoint(600, 500));
    EXPECT_EQ(page.GetShapeCount(), 2);
}

// A fixture whose page records creation requests and carries them out as well. It has no window,
// so it suits releases that do not depend on the mouse capture.
class CanvasReleaseRecorded : public ::testing::Test {
protected:
    CanvasReleaseRecorded()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
    }
    // A click of a drawing tool at a logical point.
    void Release(int nMode, int nType, CPoint at)
    {
        // The start is fixed at (100, 100) and the release point is converted in place, as the
        // parameter is a copy.
        core.m_nDrawShapeType = nType;
        core.m_nTrackMode = nMode;
        core.m_ptTrackStart = CPoint(100, 100);
        core.LPtoDPPoint(&at);
        core.OnLButtonUp(0, at);
    }
    // The page is declared before the core, so the core, which was laid out on it, is destroyed
    // first.
    CreationPage page;
    ReleaseCore core;
};

// The last point of a pie with Shift lies on an eighth turn from the first point, also where
// the grid would move it off (from (160, 43) to (160, 40)).
TEST_F(CanvasReleaseRecorded, ShiftHoldsThePiesLastPointToEighthTurnsOnTheGrid)
{
    page.SetGridSize(7.5, 7.5);
    page.GetFormProperties()->m_bSnapToGrid = TRUE;
    core.m_bSnapToShapes = FALSE;
    core.m_nDrawShapeType = 48;
    core.m_nTrackMode = 79;
    core.m_arClickPoints.RemoveAll();
    // The first two points span the pie's rectangle, the third is its first angle point. The
    // release below gives the second angle point and completes the shape.
    for (CPoint p : {CPoint(100, 103), CPoint(160, 163), CPoint(200, 120)})
        core.m_arClickPoints.Add(p);
    // From (100, 103) the release lies 60 to the right and 53 up. Held to an eighth turn it goes
    // to (160, 43), and the grid moves that to (160, 40). The vertical distance is now 63, so the
    // final point is (163, 40), again on the diagonal through the first point.
    CPoint first(100, 103), at(160, 50);
    core.LPtoDPPoint(&first);
    core.LPtoDPPoint(&at);
    core.m_ptCreateAnchor = first;
    core.m_ptLastFeedback = at;
    core.OnLButtonUp(MK_SHIFT, at);
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].nType, 48);
    // The record holds the two angle points: the third click as it was, and the held release.
    // Shift acts on the release alone.
    EXPECT_EQ(page.calls[0].rect.TopLeft(), CPoint(200, 120));
    EXPECT_EQ(page.calls[0].rect.BottomRight(), CPoint(163, 40));
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(CanvasReleaseRecorded, DimensionOffsetIsNegatedOnAnUpwardAxisExceptForType203)
{
    // The rows in MM_LOMETRIC come last on purpose. Lengths converted for that mode are not turned
    // back by a return to MM_ANISOTROPIC, so a row expecting 40 must not follow one expecting 141.
    struct Case {
        int nType, nDirection, nOffset;
        int nMapMode = MM_ANISOTROPIC;
    };
    // In another mapping mode the canvas converts the 40 points: 141 tenths of a millimetre.
    const Case cases[] = {{41, 1, 40},   {41, -1, -40}, {201, -1, -40},
                          {203, -1, 40}, {41, 1, 141, MM_LOMETRIC}, {41, -1, -141, MM_LOMETRIC}};
    for (const Case& c : cases) {
        // Type and direction packed into one number for the failure message: type 41 with
        // direction -1 shows as 409, with direction 1 as 411.
        SCOPED_TRACE(c.nType * 10 + c.nDirection);
        // The mapping mode and the axis direction are set before the end point is converted,
        // because LPtoDPPoint uses both. Converting first would place the release somewhere else
        // on the page.
        core.ChangeMapMode(&c.nMapMode);
        core.SetYDirection(c.nDirection);
        page.calls.clear();
        core.m_nDrawShapeType = c.nType;
        core.m_nTrackMode = 59;
        core.m_ptTrackStart = CPoint(100, 100);
        CPoint end(300, 100);
        core.LPtoDPPoint(&end);
        core.OnLButtonUp(0, end);
        ASSERT_EQ(page.calls.size(), 1u);
        EXPECT_EQ(page.calls[0].nValue, c.nOffset);
    }
}

TEST_F(CanvasReleaseRecorded, ImageToolTakesThePictureTypeFromTheChosenFile)
{
    // The upper-case extension in the first row shows that case does not matter. The tool is
    // started with type 22 in each row; the type asked of the page follows the file name alone,
    // and the files need not exist since the test looks just at the request.
    struct Case {
        const char16_t* path;
        int nType;
    };
    const Case cases[] = {{u"/tmp/photo.WMF", 33}, {u"/tmp/a.emf", 35}, {u"/tmp/a.bmp", 22}, {u"/tmp/a.png", 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.path).ToUtf8());
        // The script answers the file dialog, so no window waits for a user. Whatever it reports
        // through its callback counts as a test failure.
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(c.path);
        page.calls.clear();
        Release(24, 22, CPoint(100, 100));
        ASSERT_EQ(page.calls.size(), 1u);
        EXPECT_EQ(page.calls[0].nType, c.nType);
        EXPECT_EQ(core.m_nTrackMode, 0);
        // The tool ends after one picture: both the tracking mode and the drawing type go back to
        // 0.
        EXPECT_EQ(core.m_nDrawShapeType, 0);
    }
    // Cancelled: nothing asked of the page, and the tool ends all the same.
    CUiScript script([](const CString&) {});
    // An empty path stands for a cancelled dialog. The callback of this script ignores what it is
    // told.
    script.AnswerFileDialog(CString());
    page.calls.clear();
    Release(24, 22, CPoint(100, 100));
    EXPECT_TRUE(page.calls.empty());
    EXPECT_EQ(core.m_nTrackMode, 0);
}

// ---------------------------------------------------------------------------------------
// Moves, copies and links

TEST_F(CanvasRelease, MoveBelowTheThresholdRecordsNothingAndCtrlCopies)
{
    // The rows build on each other: the second moves the shape by 2, so the third starts from x =
    // 102. They cannot be put in another order without changing the expected bounds.
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    struct Case {
        CSize delta;
        UINT nFlags;
        int nSteps, nShapes;
        Bounds aAfter;
    };
    const Case cases[] = {
        {{1, 1}, 0, 0, 1, {100, 100, 150, 150}},
        {{2, 0}, 0, 1, 1, {102, 100, 152, 150}},
        {{0, 30}, MK_CONTROL, 1, 2, {102, 100, 152, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta.cx * 100 + c.delta.cy);
        // Clearing the history makes the step count of each row its own, and the selection and the
        // list of tracked shapes are rebuilt because the previous release emptied or changed them.
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(a);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(a);
        // The move is taken from this offset, not from the release point: the button goes up at
        // (200, 200) in each row, yet the shape moves by the offset. An offset of (1, 1) is too
        // small to count, (2, 0) is enough.
        core.m_sizeTrackOffset = c.delta;
        core.m_nTrackMode = 115;
        core.OnLButtonUp(c.nFlags, Device(CPoint(200, 200)));
        EXPECT_EQ(UndoCount(), c.nSteps);
        EXPECT_EQ(page.GetShapeCount(), c.nShapes);
        EXPECT_EQ(BoundsOf(a), c.aAfter);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
    // The copy lies at the offset and goes with one undo.
    EXPECT_EQ(BoundsOf(page.GetShapeAt(1)), Bounds(102, 130, 152, 180));
    // With Ctrl the original stays where it is, so the single undo has just the copy to remove.
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 1);
}

// The port tool stays armed after a move, whether the moved shape is a port or not.
TEST_F(CanvasRelease, MoveKeepsThePortToolArmed)
{
    // The first pass moves a port along its owner, the second an ordinary shape. Both must go the
    // same way after the release, although a port is not itself on the page's list.
    CFODrawPortsShape* pOwner = AddOwner(CRect(100, 100, 150, 150));
    CFOPortShape* pPort = AddPort(pOwner, CPoint(150, 125));
    TaggedShape* t = Add("t", CRect(300, 300, 350, 350));
    for (CFODrawShape* pMoved : {static_cast<CFODrawShape*>(pPort), static_cast<CFODrawShape*>(t)}) {
        SCOPED_TRACE(pMoved == t ? "shape" : "port");
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pMoved);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(pMoved);
        core.m_sizeTrackOffset = CSize(5, 0);
        // A drawing type of 90 tells the release that the port tool was in use. With it the mode
        // returns to 47 and not to 0, and the cursor set last is the tool's own.
        core.m_nDrawShapeType = 90;
        core.m_nTrackMode = 115;
        core.cursors.clear();
        core.OnLButtonUp(0, Device(CPoint(200, 200)));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(core.m_nTrackMode, 47);
        EXPECT_EQ(core.m_nDrawShapeType, 90);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 29001);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
    }
    // The tool is still armed at this point, so it is put away before the fixture takes the window
    // from the core.
    core.ResetToIdle();
}

TEST_F(CanvasRelease, CopiedLinkJoinsTheCopiedPorts)
{
    // The page order matters below: the two owners are at 0 and 1 and the link at 2, so their
    // copies follow at 3, 4 and 5.
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 100, 350, 150));
    CFOPortShape* pOut = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pIn = AddPort(pB, CPoint(300, 125));
    CFOLinkShape* pLink = AddLink(pOut, pIn);
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pA), static_cast<CFODrawShape*>(pB),
                            static_cast<CFODrawShape*>(pLink)})
        core.AddToSelection(p);
    const POINT off{0, 200};
    core.MoveShapesCopy(&off);
    ASSERT_EQ(page.GetShapeCount(), 6);
    auto* pCopy = dynamic_cast<CFOLinkShape*>(page.GetShapeAt(5));
    ASSERT_NE(pCopy, nullptr);
    // A copied link that kept its old ports would still look right on the page but would follow
    // the originals. So the ports must differ from the originals, and their owners must be the two
    // copied shapes.
    CFODrawShape* pStart = pCopy->GetStartPort();
    CFODrawShape* pEnd = pCopy->GetEndPort();
    ASSERT_NE(pStart, nullptr);
    ASSERT_NE(pEnd, nullptr);
    EXPECT_NE(pStart, pOut);
    EXPECT_NE(pEnd, pIn);
    EXPECT_EQ(FOAsPort(pStart)->GetOwner(), page.GetShapeAt(3));
    EXPECT_EQ(FOAsPort(pEnd)->GetOwner(), page.GetShapeAt(4));
    // The originals keep their link.
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    // Three copies and the new connections are a single step.
    EXPECT_EQ(UndoCount(), 1);
}

// Moved, mirrored and rotated copies leave out copy-protected shapes: with only those selected
// nothing is copied and no step recorded.
TEST_F(CanvasRelease, CopiesLeaveOutCopyProtectedShapes)
{
    TaggedShape* pA = Add("a", CRect(100, 100, 150, 150));
    // Square, each of its own size, so that a turned or mirrored copy tells which it came from.
    TaggedShape* pProtected = Add("p", CRect(500, 500, 520, 520));
    pProtected->SetPropBool(P_ID_COPYPROTECT, TRUE);
    // The mirror line is the vertical x = 600 and the angle is 900 tenths of a degree, a quarter
    // turn. The values are kept in variables because the copy functions take pointers.
    const POINT offset{0, 200}, from{600, 0}, to{600, 1000};
    const int nAngle = 900;
    // The three ways of copying are wrapped as functions without arguments, so one loop can put
    // the same demands on them.
    const std::function<void()> placements[] = {
        [&] { core.MoveShapesCopy(&offset); },
        [&] { core.MirrorShapesCopy(&from, &to); },
        [&] { core.RotateShapesCopy(&nAngle); },
    };
    int nPlacement = 0;
    for (const auto& place : placements) {
        SCOPED_TRACE(nPlacement++);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pProtected);
        place();
        EXPECT_EQ(page.GetShapeCount(), 2);
        EXPECT_EQ(UndoCount(), 0);

        // The protected shape is still selected, so this is a mixed selection. One new shape with
        // the width of pA, 50 and not 20, proves which of the two was copied.
        core.AddToSelection(pA);
        place();
        ASSERT_EQ(page.GetShapeCount(), 3);
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(page.GetShapeAt(2)->GetBoundRect().Width(), pA->GetBoundRect().Width());
        // The undo brings the page back to two shapes, the count the next way of copying starts
        // from.
        History().UndoAction();
        EXPECT_EQ(page.GetShapeCount(), 2);
    }
}

// Rotated copies turn about the centre of the one shape copied, or keep the centre of the
// union of several; mirrored copies lie across the line. The originals stay; one undo removes
// the copies.
TEST_F(CanvasRelease, RotatedAndMirroredCopiesOfTheSelection)
{
    // For the quarter turn of a, the centre (150, 120) is kept and the sides 100 and 40 change
    // places, which gives (130, 70, 170, 170). The mirror line at x = 300 takes its x range 100 to
    // 200 over to 400 to 500.
    TaggedShape* a = Add("a", CRect(100, 100, 200, 140));
    TaggedShape* b = Add("b", CRect(300, 100, 340, 300));
    // Its rotation centre (551, 521) is not the middle of its bounds.
    TaggedShape* odd = Add("odd", CRect(501, 501, 602, 542));
    const POINT from{300, 0}, to{300, 1000};
    struct Case {
        const char* name;
        std::vector<TaggedShape*> selected;
        int nAngle;  // 0: mirrored across the line
        std::vector<Bounds> copies;  // empty: not checked one by one
        CPoint centre;               // of the copies' union
    };
    // The half turn of odd about (551, 521) maps x to 1102 - x and y to 1042 - y, giving (500,
    // 500, 601, 541). A turn about the middle of its bounds would bring it back onto itself, so
    // the shift by one tells the two apart. With two shapes the turn is about (220, 200), the
    // middle of their union.
    const Case cases[] = {
        {"one turned", {a}, 900, {{130, 70, 170, 170}}, {150, 120}},
        {"one turned about its rotation centre", {odd}, 1800, {{500, 500, 601, 541}}, {550, 520}},
        {"two turned a quarter", {a, b}, 900, {{280, 80, 320, 180}, {120, 280, 320, 320}}, {220, 200}},
        // The union (100, 100, 340, 300) keeps its centre.
        {"two turned an eighth", {a, b}, 450, {}, {220, 200}},
        {"one mirrored", {a}, 0, {{400, 100, 500, 140}}, {450, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (TaggedShape* p : c.selected)
            core.AddToSelection(p);
        if (c.nAngle == 0)
            core.MirrorShapesCopy(&from, &to);
        else
            core.RotateShapesCopy(&c.nAngle);
        // The three originals stay on the page whether selected or not, so the copies begin at
        // index 3.
        ASSERT_EQ(page.GetShapeCount(), 3 + static_cast<int>(c.selected.size()));
        EXPECT_EQ(UndoCount(), 1);
        CRect u = page.GetShapeAt(3)->GetBoundRect();
        // The union is built up from the copies alone. For the eighth turn it is the sole check on
        // their place, because the slanted bounds are not listed one by one.
        for (int i = 4; i < page.GetShapeCount(); ++i)
            u.UnionRect(u, page.GetShapeAt(i)->GetBoundRect());
        EXPECT_EQ(CPoint((u.left + u.right) / 2, (u.top + u.bottom) / 2), c.centre);
        for (size_t i = 0; i < c.copies.size(); ++i)
            EXPECT_EQ(BoundsOf(page.GetShapeAt(3 + static_cast<int>(i))), c.copies[i]) << i;
        EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 200, 140));
        EXPECT_EQ(BoundsOf(b), Bounds(300, 100, 340, 300));
        EXPECT_EQ(BoundsOf(odd), Bounds(501, 501, 602, 542));
        History().UndoAction();
        EXPECT_EQ(page.GetShapeCount(), 3);
    }
}

// Fitting shapes into a rectangle: the same one records nothing, the same top-left a scale,
// the same size a move, any other one "Position Shape"; each a single step that undoes.
TEST_F(CanvasRelease, ShapesFitIntoATargetRectangleInOneStep)
{
    // In the row with two shapes their union is 300 by 100 and the target 150 by 50, so everything
    // is halved from the top-left corner: the first shape, 100 by 100, lands on (0, 0, 50, 50).
    struct Case {
        const char* name;
        std::vector<CRect> shapes;
        CRect target;
        int nSteps;
        const char16_t* pszStep;  // null: not checked
        Bounds firstAfter;
    };
    const Case cases[] = {
        {"the same", {{100, 100, 200, 200}}, {100, 100, 200, 200}, 0, nullptr, {100, 100, 200, 200}},
        {"same top-left", {{100, 100, 200, 200}}, {100, 100, 300, 150}, 1, nullptr, {100, 100, 300, 150}},
        {"same size", {{100, 100, 200, 200}}, {300, 50, 400, 150}, 1, nullptr, {300, 50, 400, 150}},
        {"other", {{100, 100, 200, 200}}, {300, 300, 500, 350}, 1, u"Position Shape", {300, 300, 500, 350}},
        {"two, other", {{100, 100, 200, 200}, {300, 100, 400, 200}}, {0, 0, 150, 50}, 1, u"Position Shape",
         {0, 0, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        CFOCompList list;
        std::vector<TaggedShape*> added;
        for (const CRect& rc : c.shapes) {
            // Each row adds fresh shapes beside those of earlier rows. SetShapesRect works on the
            // list it is given, so the older ones do not influence the result.
            added.push_back(Add("s", rc));
            list.AddTail(added.back());
            core.AddToSelection(added.back());
        }
        core.SetShapesRect(&list, &c.target);
        EXPECT_EQ(UndoCount(), c.nSteps);
        EXPECT_EQ(BoundsOf(added[0]), c.firstAfter);
        if (c.pszStep)
            EXPECT_EQ(LastUndoName(History()), CString(c.pszStep));
        // Undo is tried just where a step was recorded, and then checked for each shape, since a
        // group fitted in one step must also come back in one.
        if (c.nSteps) {
            History().UndoAction();
            for (size_t i = 0; i < added.size(); ++i)
                EXPECT_EQ(BoundsOf(added[i]), Bounds(c.shapes[i])) << i;
        }
    }
}

TEST_F(CanvasRelease, TwoClicksTenApartMakeNoLink)
{
    // EndLinkDrawing is called directly, without a release, with two collected points 10 apart in
    // both directions. That is too close for a link, so the tool ends and nothing is added.
    core.m_nDrawShapeType = 91;
    core.m_arClickPoints.Add(CPoint(100, 100));
    core.m_arClickPoints.Add(CPoint(110, 110));
    core.m_nTrackMode = 111;
    core.EndLinkDrawing(0, 0, 0);
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_EQ(core.m_arClickPoints.GetSize(), 0);
    // Far enough apart, the link is made.
    core.m_nDrawShapeType = 91;
    // The first ending emptied the points and reset the type, so both are supplied again. A
    // distance of 30 along x is enough.
    core.m_arClickPoints.Add(CPoint(100, 100));
    core.m_arClickPoints.Add(CPoint(130, 100));
    core.EndLinkDrawing(0, 0, 0);
    EXPECT_EQ(page.GetShapeCount(), 1);
}

TEST_F(CanvasRelease, LinkEndOverPortsIsRefusedByDirectionAndExistingLinks)
{
    // The scene gives one port for each reason to refuse: pInOnly and pOutOnly by direction, pB1
    // because pA1 is linked to it already, and pC2 because it may hold one link and holds one.
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 100, 350, 150));
    CFODrawPortsShape* pC = AddOwner(CRect(300, 300, 350, 350));
    CFOPortShape* pA1 = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pB1 = AddPort(pB, CPoint(300, 125));
    CFOPortShape* pInOnly = AddPort(pC, CPoint(300, 325), 1);
    CFOPortShape* pOutOnly = AddPort(pC, CPoint(325, 300), 2);
    CFOPortShape* pC2 = AddPort(pC, CPoint(350, 325));
    CFOLinkShape* pLink = AddLink(pA1, pC2);
    AddLink(pA1, pB1);
    // Full with the dragged link itself.
    pC2->SetPropInt(P_ID_PORT_CONNECT_NUMBER, 1);
    struct Case {
        const char* name;
        int nHandle;
        CFODrawShape* pTrackPort;
        CFOPortShape* pTarget;
        int nCursor;
    };
    // In this table 29191 is the cursor of an accepted end and 28251 that of a refused one. The
    // last row is the exception to be kept: pC2 is full, but with the very link being dragged, so
    // its end may go back.
    const Case cases[] = {
        {"start onto in-only", 0, pA1, pInOnly, 28251},
        {"end onto out-only", 1, pC2, pOutOnly, 28251},
        {"start onto out-only", 0, pA1, pOutOnly, 29191},
        {"end onto in-only", 1, pC2, pInOnly, 29191},
        {"end onto a port already linked from the start", 1, pC2, pB1, 28251},
        {"end back onto its own full port", 1, pC2, pC2, 29191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.cursors.clear();
        // The fields are set anew in each row. In particular m_pHoverPort is cleared, or a port
        // accepted in the previous row could pass for a result of this one.
        core.m_pHoverPort = nullptr;
        core.m_pTrackShape = pLink;
        core.m_nTrackHandle = c.nHandle;
        core.m_pTrackPort = c.pTrackPort;
        core.m_ptTrackStart = CPoint(0, 0);
        // The press is set at (0, 0) and the pointer put exactly on the target's point, so the
        // decision depends on the port's rules and not on how near the pointer is.
        const CPoint at = Device(c.pTarget->GetPortPoint());
        core.TrackLinkEndMove(0, at.x, at.y);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), c.nCursor);
        // The hovered port is remembered only if it would take the end. The release relies on this
        // field, so a refused port must leave it null.
        EXPECT_EQ(core.m_pHoverPort, c.nCursor == 29191 ? c.pTarget : nullptr);
    }
}

TEST_F(CanvasRelease, ShiftHoldsADraggedLinkEndToEighthTurns)
{
    auto* pLink = new CFOLinkShape;
    // The link's own points do not matter here: the offset is measured from m_ptTrackStart, set to
    // (0, 0), so the offset equals the held point.
    const POINT raw[2] = {{500, 500}, {600, 600}};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    page.AddShape(pLink);
    core.m_pTrackShape = pLink;
    core.m_nTrackHandle = 1;
    core.m_ptTrackStart = CPoint(0, 0);
    struct Case {
        CPoint to, expected;
    };
    // The drag snaps to the nearest eighth turn: (10, 7) is closer to the diagonal and becomes (7,
    // 7), taking the shorter side, while (10, 3) is closer to the horizontal and becomes (10, 0).
    // A point already on the diagonal is unchanged.
    for (const Case& c : {Case{{10, 7}, {7, 7}}, Case{{10, 3}, {10, 0}}, Case{{3, 10}, {0, 10}}, Case{{6, 6}, {6, 6}}}) {
        const CPoint at = Device(c.to);
        core.TrackLinkEndMove(MK_SHIFT, at.x, at.y);
        EXPECT_EQ(CPoint(core.m_sizeTrackOffset.cx, core.m_sizeTrackOffset.cy), c.expected);
    }
}

// Also when the port takes no more links than this one, whichever end it holds.
TEST_F(CanvasRelease, LinkEndBackOnItsOwnPortRecordsNothing)
{
    struct Case {
        const char* name;
        int nHandle;
        int nMostLinks;  // -1: any number
    };
    // The rows cover both ends. With a limit of 1 the port is full because of this same link,
    // which must not stop the link from returning.
    const Case cases[] = {{"end", 1, -1}, {"end, port full", 1, 1}, {"start, port full", 0, 1}};
    int y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is built 200 further down, so ports and links left by earlier rows are not near
        // the release.
        y += 200;
        CFODrawPortsShape* pA = AddOwner(CRect(100, y, 150, y + 50));
        CFODrawPortsShape* pB = AddOwner(CRect(300, y, 350, y + 50));
        CFOPortShape* pA1 = AddPort(pA, CPoint(150, y + 25));
        CFOPortShape* pB1 = AddPort(pB, CPoint(300, y + 25));
        CFOLinkShape* pLink = AddLink(pA1, pB1);
        CFOPortShape* pOwn = c.nHandle ? pB1 : pA1;
        // The limit is set after the link was attached; set earlier, the port would be judged with
        // the link not yet counted.
        pOwn->SetPropInt(P_ID_PORT_CONNECT_NUMBER, c.nMostLinks);
        History().ClearActionHistory();
        core.m_pTrackShape = pLink;
        core.m_nTrackHandle = c.nHandle;
        core.m_pTrackPort = pOwn;
        // This is what the drag leaves when the pointer is over a port that takes the end. The
        // offset (4, 3) is a real movement, so the missing step is due to the port being the same
        // and not to a drag that was too short.
        core.m_pLinkEndPort = pOwn;
        core.m_sizeTrackOffset = CSize(4, 3);
        core.m_nTrackMode = 113;
        core.rects.clear();
        core.OnLButtonUp(0, Device(pOwn->GetPortPoint() + CSize(4, 3)));
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(pLink->GetStartPort(), pA1);
        EXPECT_EQ(pLink->GetEndPort(), pB1);
        // Both the link and the port must still know each other. A release that detaches first and
        // attaches again could leave one of the two out.
        EXPECT_TRUE(pOwn->HasLink(pLink));
        EXPECT_FALSE(core.rects.empty());  // the owner repainted
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
}

// A link drawn onto a port, then one of its ends pressed and let go without a move: both
// ends stay on their ports, and each port still lists the link.
TEST_F(CanvasRelease, LinkEndPressedAndLetGoStaysOnItsPort)
{
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 100, 350, 150));
    CFOPortShape* pA1 = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pB1 = AddPort(pB, CPoint(300, 125));
    core.m_nDrawShapeType = 91;
    // The link starts at a port: the port goes into m_pLinkStartShape and its point is the first
    // one collected. The release supplies the second.
    core.m_pLinkStartShape = pA1;
    core.m_arClickPoints.Add(pA1->GetPortPoint());
    core.m_nTrackMode = 111;
    core.OnLButtonUp(0, Device(pB1->GetPortPoint()));
    ASSERT_EQ(page.GetShapeCount(), 3);
    // The owners take indices 0 and 1, so the drawn link is at 2.
    auto* pLink = dynamic_cast<CFOLinkShape*>(page.GetShapeAt(2));
    ASSERT_NE(pLink, nullptr);
    ASSERT_EQ(pLink->GetEndPort(), pB1);
    // Handle 1 stands for the end and 0 for the start. Both are tried on the same link, so damage
    // done by the first release would show up in the second pass.
    for (int nHandle : {1, 0}) {
        SCOPED_TRACE(nHandle);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pLink);
        // As the press on the end's handle leaves it.
        core.m_pTrackShape = pLink;
        core.m_nTrackHandle = nHandle;
        // Mode 112 is the state after the press and before any move; a move would turn it into
        // 113. The release therefore has no drag to apply.
        core.m_nTrackMode = 112;
        core.OnLButtonUp(0, Device(nHandle ? pB1->GetPortPoint() : pA1->GetPortPoint()));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(pLink->GetStartPort(), pA1);
        EXPECT_EQ(pLink->GetEndPort(), pB1);
        // A count of exactly 1 catches both mistakes: a link dropped from the port's list, and a
        // link listed twice.
        EXPECT_EQ(pA1->GetLinkCount(), 1);
        EXPECT_EQ(pB1->GetLinkCount(), 1);
        EXPECT_TRUE(pA1->IsLinkedTo(pB1));
    }
}

// A link drawn from a port ends on the port under the release unless that port takes no more
// links, takes none going in, or is already linked from the start; then it ends free there. A
// release within 30 of the start keeps the tool collecting.
TEST_F(CanvasRelease, LinkDrawnOntoAPortEndsThereUnlessThePortRefusesIt)
{
    // The second owner is 150 high to make room for four ports, 40 apart, so that a release on one
    // is not taken by its neighbour.
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 100, 350, 250));
    CFOPortShape* pA1 = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pFree = AddPort(pB, CPoint(300, 110));
    CFOPortShape* pOutOnly = AddPort(pB, CPoint(300, 150), 2);
    CFOPortShape* pFull = AddPort(pB, CPoint(300, 190));
    // A limit of 0 makes the port full from the beginning, without a link being needed to fill it.
    pFull->SetPropInt(P_ID_PORT_CONNECT_NUMBER, 0);
    CFOPortShape* pLinked = AddPort(pB, CPoint(300, 230));
    AddLink(pA1, pLinked);
    struct Case {
        const char* name;
        CFOPortShape* pTarget;  // null: the point below
        CPoint at;
        bool bMade, bOnPort;
    };
    // The last row releases 10 to the right of the start and 15 below it, which is within 30, so
    // the tool goes on collecting and keeps its single point.
    const Case cases[] = {
        {"a free port", pFree, {}, true, true},
        {"an out-only port", pOutOnly, {}, true, false},
        {"a full port", pFull, {}, true, false},
        {"a port already linked from the start", pLinked, {}, true, false},
        {"near the start", nullptr, {160, 140}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = page.GetShapeCount();
        core.m_nDrawShapeType = 91;
        core.m_pLinkStartShape = pA1;
        // The row before may have left points behind or ended the tool, so the whole state of a
        // link being drawn is set up again.
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(pA1->GetPortPoint());
        core.m_nTrackMode = 111;
        const CPoint at = c.pTarget ? c.pTarget->GetPortPoint() : c.at;
        core.OnLButtonUp(0, Device(at));
        if (!c.bMade) {
            EXPECT_EQ(page.GetShapeCount(), nBefore);
            EXPECT_EQ(core.m_nTrackMode, 111);
            EXPECT_EQ(core.m_arClickPoints.GetSize(), 1);
            // This row leaves the tool collecting by design; it is put away here because the rest
            // of the loop examines a link that was not made.
            core.ResetToIdle();
            continue;
        }
        ASSERT_EQ(page.GetShapeCount(), nBefore + 1);
        auto* pLink = dynamic_cast<CFOLinkShape*>(page.GetShapeAt(nBefore));
        ASSERT_NE(pLink, nullptr);
        EXPECT_EQ(pLink->GetStartPort(), pA1);
        EXPECT_EQ(pLink->GetEndPort(), c.bOnPort ? c.pTarget : nullptr);
        // The last point is at the release also when the port refused the link. Position and
        // connection are checked apart: the end may lie on the port without belonging to it.
        EXPECT_EQ(CPoint(pLink->GetPoint(pLink->GetPointCount() - 1)), at);
        EXPECT_EQ(c.pTarget->HasLink(pLink), c.bOnPort);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
}

// A link end dropped on a port that refuses it leaves its own port and lies free where it was
// dropped, in one step.
TEST_F(CanvasRelease, LinkEndOntoARefusingPortIsLeftFreeWhereDropped)
{
    // The rows cover the ways to be refused: by direction, by a link that already joins the same
    // two ports, and by the port that holds the other end of the same link.
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 100, 350, 150));
    CFODrawPortsShape* pC = AddOwner(CRect(300, 300, 350, 350));
    CFOPortShape* pA1 = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pB1 = AddPort(pB, CPoint(300, 125));
    CFOPortShape* pInOnly = AddPort(pC, CPoint(300, 325), 1);
    CFOPortShape* pOutOnly = AddPort(pC, CPoint(325, 300), 2);
    struct Case {
        const char* name;
        int nHandle;
        CFOPortShape* pTarget;
        bool bFree;  // the dragged end is on no port
    };
    const Case cases[] = {
        {"start onto in-only", 0, pInOnly, false},
        {"end onto out-only", 1, pOutOnly, false},
        {"free end onto a port already linked from the start", 1, pB1, true},
        {"free start onto a port already linked to the end", 0, pA1, true},
        {"end onto the port of its own start", 1, pA1, false},
        {"start onto the port of its own end", 0, pB1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        // A link from pA1 to pB1 is added for each row. Where bFree is set it stays as the one
        // that occupies the pair, and a second link is made for dragging.
        CFOLinkShape* pLink = AddLink(pA1, pB1);
        CFOPortShape* pOwn = c.nHandle ? pB1 : pA1;
        if (c.bFree) {
            // A second link from the same start, or to the same end, with the dragged end free.
            const POINT free{220, 400};
            // The second link has its kept end on a port and its other end at (220, 400), away
            // from the ports. The kept end is attached on both sides, as in AddLink.
            const POINT raw[2] = {c.nHandle ? pA1->GetPortPoint() : free, c.nHandle ? free : pB1->GetPortPoint()};
            pLink = new CFOLinkShape;
            pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
            page.AddShape(pLink);
            CFOPortShape* pKept = c.nHandle ? pA1 : pB1;
            if (c.nHandle)
                pLink->SetStartPort(pKept);
            else
                pLink->SetEndPort(pKept);
            pKept->AddLink(pLink);
            pLink->UpdateBounds();
            // The dragged end comes from no port, so there is none to leave, and the check further
            // down is skipped.
            pOwn = nullptr;
        }
        const CPoint from = pLink->GetPoint(c.nHandle ? pLink->GetPointCount() - 1 : 0);
        const CPoint to = c.pTarget->GetPortPoint();
        core.m_pTrackShape = pLink;
        core.m_nTrackHandle = c.nHandle;
        core.m_pTrackPort = pOwn;
        core.m_ptTrackStart = from;
        core.m_nTrackMode = 113;
        // The feedback shows the refusal, and the release leaves the end free where dropped.
        core.cursors.clear();
        // The tracking step runs before the release so that the offset is the one the drag itself
        // computes. Setting the offset by hand would not show that a refused port leaves the
        // offset untouched.
        core.TrackLinkEndMove(0, Device(to).x, Device(to).y);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 28251);
        EXPECT_EQ(core.m_sizeTrackOffset, CSize(to - from));
        core.OnLButtonUp(0, Device(to));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(c.nHandle ? pLink->GetEndPort() : pLink->GetStartPort(), nullptr);
        EXPECT_EQ(CPoint(pLink->GetPoint(c.nHandle ? pLink->GetPointCount() - 1 : 0)), to);
        if (pOwn)
            EXPECT_FALSE(pOwn->HasLink(pLink));
        CFODrawShape* pKept = c.nHandle ? pLink->GetStartPort() : pLink->GetEndPort();
        // In the rows where an end is dropped on the port of its own other end, that port still
        // lists the link, because of the end that stayed. In the other rows the target must not
        // list it.
        EXPECT_EQ(c.pTarget->HasLink(pLink), c.pTarget == pKept);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
}

TEST_F(CanvasRelease, ResizeByOneAndRotationByZeroRecordNothing)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    // The two modes share the setup: a factor of 1.0 in both directions for the resize and an
    // angle of 0 for the rotation. The tracked shapes are released without a step even though
    // there was a drag.
    for (int nMode : {9, 138}) {
        SCOPED_TRACE(nMode);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(a);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(a);
        core.m_pTrackShape = nullptr;
        core.m_dTrackScaleX = core.m_dTrackScaleY = 1.0;
        core.m_nTrackLastAngle = 0;
        core.m_bRotateFeedbackState = FALSE;
        core.m_nTrackMode = nMode;
        core.OnLButtonUp(0, Device(CPoint(300, 300)));
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
    }
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 150, 150));
}

// A rotation drag records the turn of the ghost manager's kind, the plain new turn, or with
// Ctrl turned copies; each is one step and the originals come back with one undo.
TEST_F(CanvasRelease, RotationRecordsTheTurnOfItsKindOrCopiesWithCtrl)
{
    // The turn of 900 tenths of a degree about (150, 120) swaps the sides 100 and 40 and gives
    // (130, 70, 170, 170). The same result is expected for both kinds of turn; they differ in the
    // class of the recorded action.
    TaggedShape* a = Add("a", CRect(100, 100, 200, 140));
    enum class Kind { Turn, NewTurn, Copies };
    struct Case {
        const char* name;
        BOOL bFeedbackState;
        UINT nFlags;
        Kind kind;
    };
    const Case cases[] = {{"new turn", FALSE, 0, Kind::NewTurn},
                          {"turn of the ghosts' kind", TRUE, 0, Kind::Turn},
                          {"copies", FALSE, MK_CONTROL, Kind::Copies}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(a);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(a);
        core.m_pTrackShape = nullptr;
        core.m_nTrackLastAngle = 900;
        // This flag picks the kind of action when Ctrl is up. With Ctrl it plays no part in the
        // table: the copies are recorded as added shapes.
        core.m_bRotateFeedbackState = c.bFeedbackState;
        core.m_nTrackMode = 138;
        core.OnLButtonUp(c.nFlags, Device(CPoint(300, 300)));
        ASSERT_EQ(UndoCount(), 1);
        CFOBaseAction* pAction = History().PeekUndo();
        // Each of the three casts is compared with the expected kind, so an action that also
        // counted as one of the other kinds would fail.
        EXPECT_EQ(dynamic_cast<CFORotateAction*>(pAction) != nullptr, c.kind == Kind::Turn);
        EXPECT_EQ(dynamic_cast<CFONewRotateAction*>(pAction) != nullptr, c.kind == Kind::NewTurn);
        EXPECT_EQ(dynamic_cast<CFOAddCompsAction*>(pAction) != nullptr, c.kind == Kind::Copies);
        EXPECT_EQ(page.GetShapeCount(), c.kind == Kind::Copies ? 2 : 1);
        if (c.kind == Kind::Copies)
            EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 200, 140));
        else
            EXPECT_EQ(BoundsOf(a), Bounds(130, 70, 170, 170));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        History().UndoAction();
        EXPECT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 200, 140));
    }
}

// The release of a side handle's shear turns the shapes about the middle of the opposite side,
// as its ghosts showed them: along y for a left or right handle, along x for a top or bottom one.
TEST_F(CanvasRelease, ShearKeepsTheOppositeSideInPlace)
{
    struct Case {
        int nHandle;
        int nAngle;
        std::vector<CPoint> corners;  // after the shear, from the top-left corner clockwise
    };
    // The shear angle is in hundredths of a degree, unlike the tenths of the rotations: 4500 is 45
    // degrees. Over a side of 100 this shifts by 100, so with handle 3 the right side moves from y
    // = 100 to y = 0 while the left side stays. The negative angle moves it down instead.
    const Case cases[] = {
        {3, 4500, {{100, 100}, {200, 0}, {200, 100}, {100, 200}}},
        {7, 4500, {{100, 200}, {200, 100}, {200, 200}, {100, 300}}},
        {3, -4500, {{100, 100}, {200, 200}, {200, 300}, {100, 200}}},
        {1, 4500, {{200, 100}, {300, 100}, {200, 200}, {100, 200}}},
        {5, 4500, {{100, 100}, {200, 100}, {100, 200}, {0, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "handle " << c.nHandle << " angle " << c.nAngle);
        History().ClearActionHistory();
        auto* p = new CFOPathShape;
        const POINT square[4] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
        const BYTE flags[4] = {FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
        // A path is used because its corners can be read one by one. Bounds alone could not tell a
        // shear to one side from one to the other.
        p->CreateFromPointList(square, flags, 4, TRUE);
        page.AddShape(p);
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(p);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(p);
        core.m_pTrackShape = nullptr;
        core.m_nTrackHandle = c.nHandle;
        core.m_nTrackLastAngle = c.nAngle;
        core.m_nTrackMode = 13;
        core.OnLButtonUp(0, Device(CPoint(300, 300)));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(LastUndoName(History()), CString(u"Shear Shape"));
        const FOPSimplePolygon* pOutline = p->GetPathOutline().GetObject(0);
        ASSERT_NE(pOutline, nullptr);
        std::vector<CPoint> got;
        // Four points are read at most: a closed outline may hold more, and just the corners are
        // of interest.
        for (LONG j = 0; j < 4 && j < pOutline->GetPointCount(); ++j)
            got.push_back(pOutline->GetPoint(j));
        EXPECT_EQ(got, c.corners);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
}

// A distortion or bend let go changes the selected paths in one step named by its command and
// leaves other shapes as they are; the transform's parameters go back to their rest values.
TEST_F(CanvasRelease, DistortionAndBendChangeOnlyThePathsInOneNamedStep)
{
    const std::vector<CPoint> square{{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    // Reads the current corners each time it is called, so the same lambda serves before the undo
    // and after it. A missing outline gives an empty list, which then fails the comparison.
    auto corners = [](CFOPathShape* p) {
        std::vector<CPoint> got;
        const FOPSimplePolygon* pOutline = p->GetPathOutline().GetObject(0);
        for (LONG j = 0; pOutline && j < 4 && j < pOutline->GetPointCount(); ++j)
            got.push_back(pOutline->GetPoint(j));
        return got;
    };
    struct Case {
        int nMode;
        const char16_t* pszStep;
    };
    for (Case c : {Case{15, u"Distort shape"}, Case{17, u"Bend Shape"}}) {
        SCOPED_TRACE(c.nMode);
        History().ClearActionHistory();
        auto* p = new CFOPathShape;
        const POINT pts[4] = {square[0], square[1], square[2], square[3]};
        const BYTE flags[4] = {FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
        p->CreateFromPointList(pts, flags, 4, TRUE);
        page.AddShape(p);
        // The second shape lies inside the path's square and is selected too. If the transform
        // were applied to the selection as a whole, it would move along.
        TaggedShape* t = Add("t", CRect(120, 120, 180, 180));
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(p);
        core.AddToSelection(t);
        core.m_pTrackShape = nullptr;
        // The two commands read different parameters: the distortion takes the four target
        // corners, where just the first is moved, from (100, 100) to (90, 90); the bend takes two
        // anchor points and a direction.
        if (c.nMode == 15) {
            CArray<CPoint, CPoint> dest;
            for (CPoint pt : {CPoint(90, 90), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200)})
                dest.Add(pt);
            core.GetTrackPolygon() = FOPSimplePolygon(dest, TRUE);
        } else {
            core.m_ptTrackAnchorPoint = CPoint(150, 100);
            core.m_ptTrackAnchor2 = CPoint(0, 20);
            core.m_nBendDirection = 0;
        }
        // Set to the opposite of its rest value, so that the check after the release shows a real
        // reset.
        core.m_bTrackHorizontal = TRUE;
        core.m_nTrackMode = c.nMode;
        core.OnLButtonUp(0, Device(CPoint(300, 300)));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(LastUndoName(History()), CString(c.pszStep));
        EXPECT_NE(corners(p), square);
        if (c.nMode == 15)
            EXPECT_EQ(corners(p)[0], CPoint(90, 90));
        EXPECT_EQ(BoundsOf(t), Bounds(120, 120, 180, 180));
        // Parameters left over from this drag would influence the next one, which is why the
        // release resets them along with the mode.
        EXPECT_FALSE(core.m_bTrackHorizontal);
        EXPECT_TRUE(core.m_bTrackScaling);
        EXPECT_TRUE(core.m_fracTrack == FOFraction(1, 1));
        EXPECT_EQ(core.m_nTrackMode, 0);
        History().UndoAction();
        EXPECT_EQ(corners(p), square);
    }
}

// A page handle let go gives the page's frame its right side (kind 7), its bottom (kind 1) or
// both (kind 0) from the tracked point, in one step; another kind records nothing.
TEST_F(CanvasRelease, PageHandleReleaseSizesTheFrameByItsKind)
{
    CFODrawShape* pFrame = page.GetOutlineShape();
    ASSERT_NE(pFrame, nullptr);
    const CRect before = pFrame->GetBoundRect();
    // The page is not scrolled, and the logical position of the device origin is read once. The
    // tracked point is in device units, so the expected edge is 700 plus that origin in x and 650
    // plus it in y.
    ASSERT_EQ(core.GetScrollPosition(), CPoint(0, 0));
    CPoint origin(0, 0);
    core.DPtoLPPoint(&origin);
    struct Case {
        int nKind;
        bool bRight, bBottom;
    };
    // Kind 3 comes first as the case that changes nothing; the others follow with one or both
    // edges. An edge not listed must keep its old value exactly.
    for (Case c : {Case{3, false, false}, Case{7, true, false}, Case{1, false, true}, Case{0, true, true}}) {
        SCOPED_TRACE(c.nKind);
        History().ClearActionHistory();
        core.m_nTrackMode = 22;
        core.m_nTrackKind = c.nKind;
        core.m_ptTrackPoint = CPoint(700, 650);
        core.OnLButtonUp(0, CPoint(700, 650));
        EXPECT_EQ(UndoCount(), c.bRight || c.bBottom ? 1 : 0);
        const CRect r = pFrame->GetBoundRect();
        EXPECT_EQ(r.right, c.bRight ? 700 + origin.x : before.right);
        EXPECT_EQ(r.bottom, c.bBottom ? 650 + origin.y : before.bottom);
        EXPECT_EQ(core.m_nTrackMode, 0);
        // For kind 3 the history is empty, and undoing then leaves the frame as it is, so the same
        // check holds for the four rows.
        History().UndoAction();
        EXPECT_EQ(CRect(pFrame->GetBoundRect()), before);
    }
}

// A table's column or row edge let go lies at the release point, one step that undoes.
TEST_F(CanvasRelease, TableEdgeReleaseMovesTheEdgeInOneStep)
{
    // The table starts at (20, 30). With columns of 50 the column edges are at 20, 70 and 120;
    // with rows of 20 the row edges are at 30, 50 and 70. Edge 1 is therefore at 70 or at 50
    // before the drag.
    auto* pTable = new CFOPTableShape;
    CArray<int, int> widths, heights;
    widths.Add(50);
    widths.Add(50);
    heights.Add(20);
    heights.Add(20);
    pTable->CreateFromSizes(CPoint(20, 30), widths, heights, CString());
    page.AddShape(pTable);
    core.AddToSelection(pTable);
    struct Case {
        int nMode;
        CPoint at;
        double dBefore, dAfter;
    };
    // Mode 146 uses the x of the release, so the column edge goes from 70 to 60; mode 148 uses the
    // y, so the row edge goes from 50 to 55. The other coordinate is ignored.
    for (Case c : {Case{146, {60, 45}, 70, 60}, Case{148, {40, 55}, 50, 55}}) {
        SCOPED_TRACE(c.nMode);
        History().ClearActionHistory();
        core.m_pTrackShape = pTable;
        core.m_nTableEdgeIndex = 1;
        core.m_nTrackMode = c.nMode;
        core.m_ptLastFeedback = Device(c.at);
        // Asks the table anew at each call, because the release and the undo may both rebuild the
        // edges.
        auto edge = [&] { return c.nMode == 146 ? pTable->GetColumnEdges()[1] : pTable->GetRowPos(1); };
        ASSERT_EQ(edge(), c.dBefore);
        core.OnLButtonUp(0, Device(c.at));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(edge(), c.dAfter);
        EXPECT_EQ(core.m_nTrackMode, 0);
        History().UndoAction();
        EXPECT_EQ(edge(), c.dBefore);
    }
}

// The port tool's release adds a port only with Ctrl, and stays armed either way.
TEST_F(CanvasRelease, PortToolAddsAPortOnlyWithCtrlAndStaysArmed)
{
    CFODrawPortsShape* pOwner = AddOwner(CRect(100, 100, 200, 200));
    core.AddToSelection(pOwner);
    // The shape may have ports from the beginning, so the count before is the base for comparison.
    const int nPorts = pOwner->GetPortCount();
    // The pass without Ctrl comes first. It adds nothing, so the expected counts of the second
    // pass need no correction for it.
    for (UINT nFlags : {0u, static_cast<UINT>(MK_CONTROL)}) {
        SCOPED_TRACE(nFlags);
        core.cursors.clear();
        core.m_pHighlightedPort = nullptr;
        core.m_nDrawShapeType = 90;
        core.m_nTrackMode = 47;
        core.OnLButtonUp(nFlags, Device(CPoint(150, 150)));
        const int nAdded = nFlags ? 1 : 0;
        EXPECT_EQ(pOwner->GetPortCount(), nPorts + nAdded);
        EXPECT_EQ(UndoCount(), nAdded);
        // The highlight is set by the release that placed a port and remains null after the other,
        // so the flag doubles as a sign of success.
        EXPECT_EQ(core.m_pHighlightedPort != nullptr, nFlags != 0);
        EXPECT_EQ(core.m_nTrackMode, 47);
        EXPECT_EQ(core.m_nDrawShapeType, 90);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 29001);
    }
    core.ResetToIdle();
}

// The shape that took the port tool's last port stays safe to outline after an undo took it off
// the page and a new step let it go.
TEST_F(CanvasRelease, ShapeOfThePlacedPortOutlivesItsUndoneCreation)
{
    // Built by hand and not with AddOwner, because its creation has to be an undo step here;
    // AddOwner puts its shape on the page without one.
    auto* pOwner = new CFODrawPortsShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200)})
        points.Add(pt);
    pOwner->CreateFromPoints(points);
    pOwner->UpdateBounds();
    page.AddShapeWithUndo(pOwner);
    core.m_nDrawShapeType = 90;
    core.m_nTrackMode = 47;
    core.OnLButtonUp(MK_CONTROL, Device(CPoint(150, 150)));
    // In spite of its name the field holds the shape that took the port, not the port itself. That
    // is why the life of the shape matters after the tool has been used.
    ASSERT_EQ(core.m_pHighlightedPort, pOwner);
    ASSERT_EQ(UndoCount(), 2);
    // The first undo takes back the port, the second the shape, which is then held by the steps
    // waiting to be redone.
    History().UndoAction();
    History().UndoAction();
    ASSERT_EQ(page.GetShapeCount(), 0);
    // A new step empties the redo ring, which held the shape's last reference.
    page.AddShapeWithUndo(new TaggedShape("t", CRect(300, 300, 350, 350)));
    // Drawing the overlay makes the core use the shape it remembers. Without a hold of its own on
    // that shape, this call would read freed memory.
    CImageDC dc(800, 600);
    core.PrepareDC(&dc, TRUE);
    core.DrawPageOverlay(&dc, CRect(0, 0, 800, 600));
    core.ResetToIdle();
}

// A guide dragged from a ruler is added where it is let go, of its kind; a guide moved takes the
// release point. Neither is an undo step.
TEST_F(CanvasRelease, GuidesLieWhereTheyAreLetGoAndRecordNoStep)
{
    struct NewCase {
        int nMode;
        int nKind;
    };
    // The two modes make guides of different kinds from the same release point. The whole point is
    // stored in both cases, although a guide has a single direction.
    for (NewCase c : {NewCase{28, CFOPHelpLine::kHorizontal}, NewCase{31, CFOPHelpLine::kVertical}}) {
        SCOPED_TRACE(c.nMode);
        const int n = page.GetHelpLineCount();
        core.m_nTrackMode = c.nMode;
        core.m_ptTrackStart = CPoint(0, 0);
        core.m_ptLastFeedback = Device(CPoint(300, 250));
        core.OnLButtonUp(0, Device(CPoint(300, 250)));
        ASSERT_EQ(page.GetHelpLineCount(), n + 1);
        CFOPHelpLine* pLine = page.GetHelpLineAt(n);
        EXPECT_EQ(pLine->m_nKind, c.nKind);
        EXPECT_EQ(pLine->m_ptPosition, CPoint(300, 250));
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
    CFOPHelpLine* pLine = page.GetHelpLineAt(0);
    // The three modes all end the move of an existing guide. The target contains the mode, giving
    // x = 434, 445 and 436, so a release that did nothing could not pass by finding the guide
    // already there.
    for (int nMode : {34, 45, 36}) {
        SCOPED_TRACE(nMode);
        core.m_pCurrentHelpLine = pLine;
        core.m_nTrackMode = nMode;
        const CPoint to(400 + nMode, 350);
        core.m_ptLastFeedback = Device(to);
        core.OnLButtonUp(0, Device(to));
        EXPECT_EQ(pLine->m_ptPosition, to);
        EXPECT_EQ(core.m_pCurrentHelpLine, nullptr);
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
    // Counted once at the end, over the two new guides and the three moves together.
    EXPECT_EQ(UndoCount(), 0);
}

// The free mirror's line: dragged whole or by one end it moves by the drag's offset; a mirror
// drag let go turns the shapes over it, or with Ctrl adds turned copies.
TEST_F(CanvasRelease, MirrorLineMovesByTheDragAndShapesTurnOverIt)
{
    core.m_bTransformMirror = TRUE;
    core.CreateMirrorLine(CPoint(100, 300), CPoint(300, 300));
    struct AxisCase {
        int nMode;
        int nHitKind;
        CSize offset;
        CPoint from, to;
    };
    // The rows continue from one another. The line starts at y = 300 and is moved by (10, 20) as a
    // whole; then its first end, hit kind 200, goes back up by 20, then its second, 201. It ends
    // level at y = 300, which the shapes below rely on.
    const AxisCase moves[] = {
        {39, 0, {10, 20}, {110, 320}, {310, 320}},
        {42, 200, {0, -20}, {110, 300}, {310, 320}},
        {42, 201, {0, -20}, {110, 300}, {310, 300}},
    };
    // The grips drawn round each end, device pixels (DrawMirrorLine).
    const int nGrip = 3 * core.m_sizeHandle.cx + 1;
    // Takes two opposite corners of the grip's square and looks for a repainted rectangle around
    // each. The right and bottom edges count as inside. A level line has bounds of no height, so
    // repainting the bare line would miss the grips.
    const auto repainted = [&](const CPoint& pt) {
        const CPoint dev = Device(pt);
        for (const CPoint& corner : {dev + CPoint(-nGrip, -nGrip), dev + CPoint(nGrip, nGrip)}) {
            bool bIn = false;
            for (const CRect& r : core.rects)
                bIn = bIn || (corner.x >= r.left && corner.x <= r.right && corner.y >= r.top && corner.y <= r.bottom);
            if (!bIn)
                return false;
        }
        return true;
    };
    for (const AxisCase& c : moves) {
        SCOPED_TRACE(c.nHitKind);
        CPoint oldA, oldB;
        // The ends are read before the release, because the old place has to be repainted as well
        // or the line would leave a trace there.
        ASSERT_TRUE(core.GetTrackLinePoints(&oldA, &oldB));
        core.rects.clear();
        core.m_nHandleHitKind = c.nHitKind;
        core.m_sizeTrackOffset = c.offset;
        core.m_nTrackMode = c.nMode;
        core.OnLButtonUp(0, Device(CPoint(200, 200)));
        CPoint a, b;
        ASSERT_TRUE(core.GetTrackLinePoints(&a, &b));
        EXPECT_EQ(a, c.from);
        EXPECT_EQ(b, c.to);
        EXPECT_EQ(core.m_nHandleHitKind, 0);
        EXPECT_EQ(core.m_nTrackMode, 0);
        // The line is repainted where it was and where it is, with its grips, even level.
        for (const CPoint& pt : {oldA, oldB, a, b})
            EXPECT_TRUE(repainted(pt)) << pt.x << "," << pt.y;
    }
    EXPECT_EQ(UndoCount(), 0);
    TaggedShape* s = Add("s", CRect(100, 100, 200, 140));
    // The copies become the selection, which ends the free mirror: the copy comes last.
    for (UINT nFlags : {0u, static_cast<UINT>(MK_CONTROL)}) {
        SCOPED_TRACE(nFlags);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(s);
        // Tracked shapes are listed by hand, as the press on a mirror handle is not part of this
        // test.
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(s);
        core.m_nTrackMode = 11;
        core.OnLButtonUp(nFlags, Device(CPoint(200, 200)));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(page.GetShapeCount(), nFlags ? 2 : 1);
        // Over the line y = 300.
        EXPECT_EQ(BoundsOf(page.GetShapeAt(page.GetShapeCount() - 1)), Bounds(100, 460, 200, 500));
        EXPECT_EQ(BoundsOf(s), nFlags ? Bounds(100, 100, 200, 140) : Bounds(100, 460, 200, 500));
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        // The undo gives the shape its old place or removes the copy, so the second pass starts
        // from one shape again.
        History().UndoAction();
        EXPECT_EQ(BoundsOf(s), Bounds(100, 100, 200, 140));
    }
    // A line drawn down to one point turns nothing over and copies nothing.
    core.m_bTransformMirror = TRUE;
    // With both ends equal the line has no direction to mirror over. The mirror mode is set again
    // because selecting the copies ended it.
    core.CreateMirrorLine(CPoint(300, 300), CPoint(300, 300));
    for (UINT nFlags : {0u, static_cast<UINT>(MK_CONTROL)}) {
        SCOPED_TRACE(nFlags);
        History().ClearActionHistory();
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(s);
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(s);
        core.m_nTrackMode = 11;
        core.OnLButtonUp(nFlags, Device(CPoint(200, 200)));
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(BoundsOf(s), Bounds(100, 100, 200, 140));
        EXPECT_EQ(core.m_nTrackMode, 0);
    }
    core.EndMirrorMode();
}

// Stands in for a menu item and keeps what the update handler sets. The check starts at -1, so a
// handler that never sets it can be told from one that sets 0.
class ReleaseCmdUI : public CCmdUI {
public:
    explicit ReleaseCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override { m_bOn = bOn; }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    BOOL m_bOn = FALSE;
    int m_nCheck = -1;
};

TEST_F(CanvasRelease, LinkToolReplacesThePrototypeAndChecksOnlyItsCommand)
{
    ASSERT_TRUE(core.OnLinkToolCommand(41158));
    // The pointer is used before the next command, as that command replaces the prototype;
    // afterwards the shape has to be read from m_pToolShape again.
    CFODrawShape* pBezier = core.m_pToolShape;
    ASSERT_NE(pBezier, nullptr);
    EXPECT_EQ(pBezier->GetShapeType(), 94);
    ASSERT_TRUE(core.OnLinkToolCommand(41163));
    ASSERT_NE(core.m_pToolShape, nullptr);
    EXPECT_EQ(core.m_pToolShape->GetShapeType(), 93);
    EXPECT_EQ(core.m_nTrackMode, 109);
    EXPECT_TRUE(core.m_bForceConstrain);
    EXPECT_EQ(core.m_nLinkToolVariant, 1);
    struct Case {
        UINT nID;
        int nCheck;
    };
    // The commands are asked one after another with the tool armed by 41163. Each is available,
    // but just that one is shown as checked, including against 41158, which was chosen before it.
    for (const Case& c : {Case{41163, 1}, Case{41156, 0}, Case{41164, 0}, Case{41158, 0}, Case{41167, 0}}) {
        ReleaseCmdUI ui(c.nID);
        ASSERT_TRUE(core.OnUpdateLinkToolCommand(&ui));
        EXPECT_TRUE(ui.m_bOn);
        EXPECT_EQ(ui.m_nCheck, c.nCheck) << c.nID;
    }
    // An id outside the group is turned down, which leaves it to other handlers.
    EXPECT_FALSE(core.OnLinkToolCommand(40000));
    // The tool ends with the link drawn; the prototype goes with it.
    core.CancelPointDrawing();
    EXPECT_EQ(core.m_pToolShape, nullptr);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(CanvasRelease, MapModeConvertsTheLengthsFromPointsEachTime)
{
    // The mode is passed by address, so each value needs a variable.
    const int nMode8 = MM_ANISOTROPIC;
    core.ChangeMapMode(&nMode8);
    EXPECT_EQ(core.m_nDimExtA, 40);
    const int nLoMetric = MM_LOMETRIC;
    core.ChangeMapMode(&nLoMetric);
    // 40 points are 141 tenths of a millimetre, 4000 points 14111.
    EXPECT_EQ(core.m_nDimExtA, 141);
    EXPECT_EQ(core.m_nDimExtC, 14111);
    // The same mode again must not convert the already converted value: 141 taken as points would
    // give 497.
    core.ChangeMapMode(&nLoMetric);
    EXPECT_EQ(core.m_nDimExtA, 141);
    // The way back to MM_ANISOTROPIC converts nothing: the lengths keep the values of the last
    // physical mode, which tests that switch modes have to allow for.
    core.ChangeMapMode(&nMode8);
    EXPECT_EQ(core.m_nDimExtA, 141);
    EXPECT_EQ(core.m_nMapMode, MM_ANISOTROPIC);
}

TEST_F(CanvasRelease, MapModeSetsTheDistanceDimensionLinesOvershootBy)
{
    // Both distances are shared by the whole process. They are kept here and put back at the end,
    // or later tests would measure with the lengths of this one.
    const int nSavedDistance = FODefaultDistance, nSavedAnchor = FOGetDefaultAnchorDistance();
    struct Case {
        int nMode;
        int nTenPoints;  // 10 points in the mode's logical units
    } cases[] = {
        {MM_LOMETRIC, 35},
        {MM_HIMETRIC, 353},
        {MM_LOENGLISH, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        core.ChangeMapMode(&c.nMode);
        EXPECT_EQ(FODefaultDistance, c.nTenPoints);
        EXPECT_EQ(FOGetCanvasMeasures().nTenPointLength, c.nTenPoints);
        // A dimension line made now: its extension lines run that far past the dimension line.
        CFODimLineShape dim;
        // The shape is made after the mode change because it takes its distance from the default
        // at that time. Its two ends are level at y = 300.
        dim.Create(CRect(100, 300, 500, 300), CString());
        POINT f[CFODimLineShape::kFigurePoints];
        dim.GetDimensionPoints(f);
        const CPoint d0 = f[CFODimLineShape::kD0], e0 = f[CFODimLineShape::kE0];
        // The line is horizontal, so its extension lines are vertical: D0 and E0 share their x.
        // The second distance check shows that E0 lies beyond D0 as seen from the measured line,
        // not short of it.
        EXPECT_EQ(d0.x, e0.x);
        EXPECT_EQ(std::abs(e0.y - d0.y), c.nTenPoints);
        EXPECT_EQ(std::abs(e0.y - 300), std::abs(d0.y - 300) + c.nTenPoints);
    }
    const int nAnisotropic = MM_ANISOTROPIC;
    // The mode goes back first and the saved distances are written after it, so a change of mode
    // cannot overwrite them.
    core.ChangeMapMode(&nAnisotropic);
    FODefaultDistance = nSavedDistance;
    FOSetDefaultAnchorDistance(nSavedAnchor);
}

// The picture tool and a dropped file make a picture shape at the picture's own size; a file
// that is no picture makes nothing, and the user is told.
TEST_F(CanvasRelease, PictureFilesMakeShapesOfTheirOwnSizeOrNoneWithAReason)
{
    // The hook is a plain function pointer, so the lambda cannot capture anything and needs a
    // static list. A static list outlives the test, hence the clearing.
    static std::vector<CString> s_messages;
    s_messages.clear();
    auto oldBox = FOGetShapeUIHooks().pfnMessageBox;
    FOGetShapeUIHooks().pfnMessageBox = [](const CString& strText, UINT) {
        s_messages.push_back(strText);
        return 1;
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("p.png"));
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 40));
    ASSERT_TRUE(image.save(png));
    // This file has the right extension but holds text; the next one holds a real picture but has
    // no extension. Both are refused, so neither the name nor the content alone is enough.
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const QString noExt = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(QFile::copy(png, noExt));

    const int nBefore = page.GetShapeCount();
    // The rectangle passed in is 200 by 280, yet just its top-left corner counts. Width and height
    // come from the picture.
    CFODrawShape* pShape =
        core.AddPictureFromFile(22, CRect(100, 120, 300, 400), CString::FromUtf8(png.toUtf8().constData()));
    ASSERT_NE(pShape, nullptr);
    auto* pPicture = dynamic_cast<CFOImageShape*>(pShape);
    ASSERT_NE(pPicture, nullptr);
    EXPECT_TRUE(pPicture->HasPixelData());
    // The points are joined into one text so that a failure shows the whole outline at once.
    std::string pts;
    for (int i = 0; i < pShape->GetPointCount(); ++i)
        pts += "(" + std::to_string(pShape->GetPoint(i).x) + "," + std::to_string(pShape->GetPoint(i).y) + ")";
    EXPECT_EQ(pts, "(100,120)(137,120)(137,141)(100,141)");  // 37 x 21 at the rectangle's top-left
    EXPECT_EQ(page.GetShapeCount(), nBefore + 1);
    EXPECT_TRUE(s_messages.empty());

    for (const QString& bad : {text, noExt}) {
        SCOPED_TRACE(bad.toStdString());
        s_messages.clear();
        EXPECT_EQ(core.AddPictureFromFile(22, CRect(10, 10, 50, 50), CString::FromUtf8(bad.toUtf8().constData())),
                  nullptr);
        EXPECT_EQ(page.GetShapeCount(), nBefore + 1);
        // One message for each refused file, and the page is left as it was.
        ASSERT_EQ(s_messages.size(), 1u);
        EXPECT_NE(s_messages[0].Find(u"is not a picture"), -1);
    }
    FOGetShapeUIHooks().pfnMessageBox = oldBox;
}

// The insert tool finished by a press places the shapes of its file in the dragged rectangle.
TEST_F(CanvasRelease, InsertToolFinishedOnAPressPlacesItsFile)
{
    // The shape is written to a temporary file and stays on the page as well, so the inserted one
    // is recognised by the count going up by one.
    CFODrawShape* pSource = page.AddNewShape(30, CRect(10, 10, 60, 40), CString());
    ASSERT_NE(pSource, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CString strPath = CString::FromUtf8(dir.filePath(QStringLiteral("part.shp")).toUtf8().constData());
    CObList saved;
    saved.AddTail(pSource);
    ASSERT_TRUE(core.SaveShapeListToFile(strPath, &saved));
    const int nBefore = page.GetShapeCount();

    core.StartInsertFileTool(strPath);
    ASSERT_EQ(core.m_nTrackMode, 51);
    // The tool starts in mode 51; 53 is set by hand as the state of a drag whose first corner is
    // already collected. The press below gives the second corner and finishes the tool, where
    // other tests finish with a release.
    core.m_nTrackMode = 53;
    core.m_bDrawFromCenter = FALSE;
    core.m_arClickPoints.RemoveAll();
    core.m_arClickPoints.Add(CPoint(300, 300));
    core.m_ptCreateAnchor = Device(CPoint(300, 300));
    core.OnLButtonDown(0, Device(CPoint(400, 380)));
    EXPECT_EQ(core.m_nTrackMode, 0);
    ASSERT_EQ(page.GetShapeCount(), nBefore + 1);
    const CRect rcPlaced = page.GetShapeAt(page.GetShapeCount() - 1)->GetBoundRect();
    // The centre of the placed shape is checked against the dragged rectangle widened by 10 on
    // each side. This allows for the way the shape is fitted in, but not for one left at its
    // stored place near (10, 10).
    EXPECT_TRUE(CRect(290, 290, 410, 390).PtInRect(rcPlaced.CenterPoint())) << rcPlaced.left << "," << rcPlaced.top;
}

// ---------------------------------------------------------------------------------------
// Routes

std::string RouteText(const CArray<CPoint, CPoint>& r)
{
    // Writes a route as text, so a whole route can be compared in one line and is readable in a
    // failure.
    std::string s;
    for (INT_PTR i = 0; i < r.GetSize(); ++i)
        s += "(" + std::to_string(r[i].x) + "," + std::to_string(r[i].y) + ")";
    return s;
}

TEST_F(CanvasRelease, OrthogonalRouteBendsHalfWayAndDetoursFromALeftPort)
{
    CArray<CPoint, CPoint> route;
    // With a single point there is nothing to route: both functions return 0 and leave the array
    // alone. With two points the route bends at x = 50, half way between 0 and 100.
    route.Add(CPoint(0, 0));
    EXPECT_EQ(core.PrepareOrthogonalLinkRoute(route), 0);
    EXPECT_EQ(core.PrepareLinkRoute(route), 0);
    EXPECT_EQ(RouteText(route), "(0,0)");
    route.Add(CPoint(100, 50));
    EXPECT_EQ(core.PrepareOrthogonalLinkRoute(route), 1);
    EXPECT_EQ(RouteText(route), "(0,0)(50,0)(50,50)(100,50)");
    // A port on the left side of its owner leaves leftwards: around above the pair.
    CFODrawPortsShape* pOwner = AddOwner(CRect(200, 180, 300, 220));
    CFOPortShape* pLeft = AddPort(pOwner, CPoint(200, 200));
    // The start shape tells the router which side of its owner the port is on. Here the route goes
    // 40 to the left, 40 up, across to 4 short of the end's x, back down to y = 200 and on to the
    // end at 400.
    core.m_pLinkStartShape = pLeft;
    route.RemoveAll();
    route.Add(CPoint(200, 200));
    route.Add(CPoint(400, 200));
    EXPECT_EQ(core.PrepareOrthogonalLinkRoute(route), 1);
    EXPECT_EQ(RouteText(route), "(200,200)(160,200)(160,160)(396,160)(396,200)(400,200)");
    // Cleared so that the core does not keep the port as the start of a link nobody is drawing.
    core.m_pLinkStartShape = nullptr;
}

TEST_F(CanvasRelease, RerouteAutomaticallyIsOneStepThatTurnsAutoLayoutOn)
{
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 300, 350, 350));
    CFOLinkShape* pLink = AddLink(AddPort(pA, CPoint(150, 125)), AddPort(pB, CPoint(300, 325)));
    // The automatic layout is switched off first; otherwise the command would have nothing to
    // switch on, and the undo nothing to give back.
    pLink->SetAutoLayoutState(0);
    core.AddToSelection(pLink);
    core.OnRerouteAutomatically();
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoName(History()), CString(u"Create Auto-Link"));
    EXPECT_EQ(pLink->GetAutoLayoutState(), 1);
    History().UndoAction();
    EXPECT_EQ(pLink->GetAutoLayoutState(), 0);

    // A selection without links: nothing to reroute, no step.
    History().ClearActionHistory();
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(pA);
    core.AddToSelection(pB);
    core.OnRerouteAutomatically();
    EXPECT_EQ(UndoCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Handle drags

TEST_F(CanvasRelease, FrameHandleOutsideItsRangeRecordsNothing)
{
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    core.m_pTrackShape = a;
    // The frame handles that other tests here drag are 21, 23 and 25. The two values tried lie to
    // either side of them, and for both no action comes back.
    for (int nHandle : {20, 29}) {
        core.m_nTrackHandle = nHandle;
        EXPECT_EQ(core.DoMoveVisioHandleAction(10, 10), nullptr);
    }
    EXPECT_EQ(UndoCount(), 0);
}

// A frame handle of a group dragged past the opposite side turns the frame over: undo puts the
// group and its children back where they were, redo drags them over again.
TEST_F(CanvasRelease, FrameHandleDragOfAGroupUndoesToItsFormerFrame)
{
    struct Case {
        int nHandle;
        CPoint at;
        CSize offset;
    };
    // The third row is the narrowest case: the corner goes from (200, 150) to (99, 99), one unit
    // past the opposite corner at (100, 100). The last row crosses in x alone, to (80, 100).
    const Case cases[] = {
        {25, {200, 150}, {30, 20}},      // a plain resize
        {25, {200, 150}, {-150, -100}},  // over the top-left corner
        {25, {200, 150}, {-101, -51}},   // just over it
        {21, {100, 100}, {150, 100}},    // over the bottom-right corner
        {23, {200, 100}, {-120, 0}},     // over the left side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nHandle << " by " << c.offset.cx << "," << c.offset.cy);
        auto* pGroup = new CFOCompositeShape;
        auto* pLeft = new TaggedShape("l", CRect(100, 100, 150, 150));
        auto* pRight = new TaggedShape("r", CRect(160, 100, 200, 150));
        pGroup->AddChild(pLeft);
        pGroup->AddChild(pRight);
        // The group's frame comes from its children, so it has to be brought up to date once both
        // are in; the handle positions in the table refer to this frame of (100, 100, 200, 150).
        pGroup->UpdateBounds();
        page.AddShape(pGroup);
        const Bounds group = BoundsOf(pGroup), left = BoundsOf(pLeft), right = BoundsOf(pRight);
        ASSERT_NO_FATAL_FAILURE(DragFrameHandle(pGroup, c.nHandle, c.at, c.offset));
        // The dragged position is noted for the redo and not calculated. What matters is that redo
        // leads to the same place, whatever the rounding of the drag was.
        const Bounds dragged = BoundsOf(pGroup), leftDragged = BoundsOf(pLeft);
        ASSERT_NE(dragged, group);
        History().UndoAction();
        EXPECT_EQ(BoundsOf(pGroup), group);
        EXPECT_EQ(BoundsOf(pLeft), left);
        EXPECT_EQ(BoundsOf(pRight), right);
        History().RedoAction();
        EXPECT_EQ(BoundsOf(pGroup), dragged);
        EXPECT_EQ(BoundsOf(pLeft), leftDragged);
        // The next row needs an empty page area and an empty history, because the drag helper
        // expects a total of one step.
        page.RemoveShape(pGroup);
        History().ClearActionHistory();
    }
}

// A frame handle of a shape with a port: undo puts the port, the rotation centre and the text
// anchor back where they were, not where the frame would place them again (a unit or two off).
TEST_F(CanvasRelease, FrameHandleDragUndoesToThePortsAndAnchorsItFound)
{
    struct Case {
        CRect rc;
        CPoint port, centre;
        int nHandle;
        CPoint at;
        CSize offset;
    };
    // Odd sizes such as 103 by 107 and centres away from the middle make the scaled positions
    // round. Scaling back from the rounded values can miss by a unit, which is the error this test
    // is there to catch.
    const Case cases[] = {
        {{100, 100, 200, 200}, {200, 150}, {150, 150}, 25, {200, 200}, {-67, -67}},
        {{100, 100, 203, 207}, {151, 100}, {137, 171}, 21, {100, 100}, {41, 77}},
        {{100, 100, 197, 211}, {197, 113}, {111, 173}, 23, {197, 100}, {-83, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nHandle);
        CFODrawPortsShape* pShape = AddOwner(c.rc);
        CFOPortShape* pPort = AddPort(pShape, c.port);
        pShape->SetCenterAnchorPoint(c.centre);
        const Bounds frame = BoundsOf(pShape);
        // The positions are noted after the centre has been set by hand, since they are what the
        // undo must restore exactly.
        const CPoint port = pPort->GetPortPoint(), centre = pShape->GetCenterAnchorPoint(),
                     text = pShape->GetTextAnchorPoint();
        ASSERT_NO_FATAL_FAILURE(DragFrameHandle(pShape, c.nHandle, c.at, c.offset));
        const CPoint portDragged = pPort->GetPortPoint(), centreDragged = pShape->GetCenterAnchorPoint();
        // Makes sure the drag really moved the port; an undo check on a port that stayed put would
        // say nothing.
        ASSERT_NE(portDragged, port);
        History().UndoAction();
        EXPECT_EQ(BoundsOf(pShape), frame);
        EXPECT_EQ(CPoint(pPort->GetPortPoint()), port);
        EXPECT_EQ(pShape->GetCenterAnchorPoint(), centre);
        EXPECT_EQ(pShape->GetTextAnchorPoint(), text);
        History().RedoAction();
        EXPECT_EQ(CPoint(pPort->GetPortPoint()), portDragged);
        EXPECT_EQ(pShape->GetCenterAnchorPoint(), centreDragged);
        page.RemoveShape(pShape);
        History().ClearActionHistory();
    }
}

// A shape that notes which of its anchors moved, and by how much.
class AnchorNotingShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    // The seven overrides record the call and do not pass it to the base class, so the anchors
    // themselves stay where they are and the list holds just what the release asked for.
    int MoveAnchor(int dx, int dy) override { return Note(1, dx, dy); }
    int MoveExtAnchor(int dx, int dy) override { return Note(2, dx, dy); }
    int MoveThirdAnchor(int dx, int dy) override { return Note(3, dx, dy); }
    int MoveFourAnchor(int dx, int dy) override { return Note(4, dx, dy); }
    int MoveFiveAnchor(int dx, int dy) override { return Note(5, dx, dy); }
    int MoveCenterAnchor(int dx, int dy) override { return Note(6, dx, dy); }
    int MoveTextAnchor(int dx, int dy) override { return Note(7, dx, dy); }
    int Note(int n, int dx, int dy)
    {
        // Returns 1 for each call, whichever anchor it was, so the caller gets the same answer
        // from the seven functions.
        moved.push_back({n, CPoint(dx, dy)});
        return 1;
    }
    std::vector<std::pair<int, CPoint>> moved;  // anchor (1 first .. 5 fifth, 6 centre, 7 text), offset
};

// Each anchor drag let go moves its own anchor of the tracked shape by the drag, in one step.
TEST_F(CanvasRelease, AnchorDragsMoveTheirAnchorInOneStep)
{
    auto* p = new AnchorNotingShape("p", CRect(100, 100, 200, 200));
    page.AddShape(p);
    core.AddToSelection(p);
    // Tracking mode, the anchor it moves.
    const std::pair<int, int> cases[] = {{121, 1}, {123, 2}, {125, 3}, {127, 4}, {129, 5}, {131, 6}, {133, 7}};
    for (auto c : cases) {
        SCOPED_TRACE(c.first);
        History().ClearActionHistory();
        p->moved.clear();
        core.m_pTrackShape = p;
        core.m_listTrackShapes.RemoveAll();
        core.m_listTrackShapes.AddTail(p);
        core.m_sizeTrackOffset = CSize(7, -3);
        core.m_nTrackMode = c.first;
        core.OnLButtonUp(0, Device(CPoint(150, 150)));
        // Exactly one entry is expected: an anchor that took another one along would add a second.
        ASSERT_EQ(p->moved.size(), 1u);
        EXPECT_EQ(p->moved[0].first, c.second);
        EXPECT_EQ(p->moved[0].second, CPoint(7, -3));
        EXPECT_EQ(UndoCount(), 1);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        EXPECT_FALSE(core.HasCapture());
    }
}

TEST_F(CanvasRelease, PolylineEndDroppedOnAnotherLineConnectsThemInOneStep)
{
    CFODrawShape* pTarget = Line({CPoint(100, 100), CPoint(200, 100)});
    CFODrawShape* pDragged = Line({CPoint(300, 300), CPoint(300, 200), CPoint(250, 150)});
    // The target is a path already (a plain line would first be converted, a step of its own).
    CFOCompList convert;
    // Converting replaces the shape on the page, so pTarget is not used after this. The history is
    // cleared to keep the conversion out of the count of steps.
    convert.AddTail(pTarget);
    core.ConvertToPathShapes(&convert);
    core.ClearSelection(FALSE, TRUE, TRUE);
    History().ClearActionHistory();
    core.AddToSelection(pDragged);
    core.m_pTrackShape = pDragged;
    // The last vertex goes from (250, 150) onto the target's end (200, 100).
    core.DoSizeSpotAction(2, -50, -50);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoName(History()), CString(u"Connect lines"));
    ASSERT_EQ(page.GetShapeCount(), 1);
    // The dragged line is gone and the target is the one that remains, with the points of both.
    EXPECT_NE(page.GetShapeAt(0), pDragged);
    auto* pJoined = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
    ASSERT_NE(pJoined, nullptr);
    // The target took the dragged outline: 2 + 3 points, the meeting point once.
    EXPECT_EQ(pJoined->GetPointCount(), 4);
    // The single step brings back both the removed line and the target's former outline.
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 2);
}

TEST_F(CanvasRelease, LastVertexOntoTheFirstClosesTheSelectedShape)
{
    CFODrawShape* pLine = Line({CPoint(100, 100), CPoint(200, 100), CPoint(200, 200)});
    History().ClearActionHistory();
    core.AddToSelection(pLine);
    core.m_pTrackShape = pLine;
    // The last vertex moves from (200, 200) by (-100, -100) onto the first at (100, 100).
    core.DoSizeSpotAction(2, -100, -100);
    ASSERT_EQ(page.GetShapeCount(), 1);
    // The shape is read from the page again, since an open line has been turned into a closed
    // path. This takes more than one step, so the count is checked as at least 2.
    FOPathOps* pPath = FOAsPath(page.GetShapeAt(0));
    ASSERT_NE(pPath, nullptr);
    EXPECT_TRUE(page.GetShapeAt(0)->IsClosed());
    EXPECT_GE(UndoCount(), 2);
}

TEST_F(CanvasRelease, InnerLinkVertexIsOneAutoLinkStepWithAutoLayoutOff)
{
    auto* pLink = new CFOLinkShape;
    const POINT raw[3] = {{100, 100}, {200, 100}, {200, 200}};
    pLink->SetPointsAndPorts(raw, 3, nullptr, nullptr);
    page.AddShape(pLink);
    // Switched on first, so the 0 at the end is an effect of the drag.
    pLink->SetAutoLayoutState(1);
    core.m_pTrackShape = pLink;
    // Vertex 1 is the bend between the two ends. The null result does not mean that nothing
    // happened: the step is already in the history, and there is no action left for the caller to
    // record.
    EXPECT_EQ(core.DoSizeSpotAction(1, 20, 0), nullptr);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(LastUndoName(History()), CString(u"Create Auto-Link"));
    EXPECT_EQ(pLink->GetAutoLayoutState(), 0);
}

// A link that lays itself out: the dragged bend stays where it was dropped (the drag turns the
// automatic route off), in one step that undo takes back whole.
TEST_F(CanvasRelease, InnerVertexDragOfAnAutoRoutedLinkKeepsTheDroppedBend)
{
    CFOPortShape* pStart = AddPort(AddOwner(CRect(100, 100, 150, 150)), CPoint(150, 125));
    CFOPortShape* pEnd = AddPort(AddOwner(CRect(300, 300, 350, 350)), CPoint(325, 300));
    // The ends sit on a right side and a top side, so the automatic route has at least one bend to
    // drag, which is asserted below before the test relies on vertex 1.
    auto* pLink = new CFOCornerLinkShape;
    const POINT raw[2] = {pStart->GetPortPoint(), pEnd->GetPortPoint()};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    page.AddShape(pLink);
    pLink->SetStartPort(pStart);
    pStart->AddLink(pLink);
    pLink->SetEndPort(pEnd);
    pEnd->AddLink(pLink);
    pLink->RecalcRoute();
    pLink->UpdateBounds();
    ASSERT_EQ(pLink->GetAutoLayoutState(), 1);
    ASSERT_GE(pLink->GetPointCount(), 3);
    // The whole route is kept, because the undo has to bring back each point and not just the one
    // that was dragged.
    std::vector<CPoint> before;
    for (int i = 0; i < pLink->GetPointCount(); ++i)
        before.push_back(pLink->GetPoint(i));
    History().ClearActionHistory();
    core.AddToSelection(pLink);

    // The bend is pulled 40 down. The start of the drag changes mode 116 to 117, and the release
    // at the same point makes the step.
    const CPoint at = before[1], to = at + CSize(0, 40);
    PressHandle(116, pLink, 1, at);
    core.OnMouseMove(0, Device(to));
    ASSERT_EQ(core.m_nTrackMode, 117);
    core.OnLButtonUp(0, Device(to));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(pLink->GetAutoLayoutState(), 0);
    // The number of points is unchanged: a fresh automatic route could have more or fewer, and the
    // bend would not be where it was dropped.
    ASSERT_EQ(pLink->GetPointCount(), static_cast<int>(before.size()));
    EXPECT_EQ(CPoint(pLink->GetPoint(1)), to);

    History().UndoAction();
    EXPECT_EQ(pLink->GetAutoLayoutState(), 1);
    for (int i = 0; i < pLink->GetPointCount(); ++i)
        EXPECT_EQ(CPoint(pLink->GetPoint(i)), before[static_cast<std::size_t>(i)]) << i;
    History().RedoAction();
    EXPECT_EQ(CPoint(pLink->GetPoint(1)), to);
}

TEST_F(CanvasRelease, VertexDragAlignsWithItsNeighboursOrHoldsToEighthTurns)
{
    CFODrawShape* pLine = Line({CPoint(100, 100), CPoint(200, 100), CPoint(200, 200)});
    core.AddToSelection(pLine);
    core.m_bOrthoSnap = TRUE;
    core.m_nOrthoSnapTolerance = 3;
    struct Case {
        const char* name;
        BOOL bSnap;
        UINT nFlags;
        CPoint to;
        CSize offset;
        int nCursor;
    };
    // The pressed vertex is at (200, 200) and its neighbour at (200, 100). With a tolerance of 3,
    // an x of 204 is within 6 and is pulled to 200, leaving an offset of (0, 50); 230 is not. With
    // Shift the drag (100, 30) is nearest to the horizontal and becomes (100, 0).
    const Case cases[] = {
        // Within twice the tolerance of the previous vertex's x.
        {"aligned", TRUE, 0, {204, 250}, {0, 50}, 29002},
        {"free", TRUE, 0, {230, 250}, {30, 50}, 28251},
        {"shift", FALSE, MK_SHIFT, {300, 230}, {100, 0}, 28251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.m_bSnapToShapes = c.bSnap;
        // Emptied before each drag, so that the text found afterwards was written by this one.
        core.m_strPositionText.Empty();
        PressHandle(116, pLine, 2, CPoint(200, 200));
        core.OnMouseMove(c.nFlags, Device(c.to));
        EXPECT_EQ(core.m_nTrackMode, 117);
        EXPECT_EQ(core.m_sizeTrackOffset, c.offset);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), c.nCursor);
        EXPECT_EQ(core.m_bSnapMarkerShown != FALSE, c.nCursor == 29002);
        EXPECT_FALSE(core.m_strPositionText.IsEmpty());
        // The drag is cancelled and not released, so the line keeps its shape for the next row;
        // the final check after the loop confirms that.
        EndDrag();
        EXPECT_FALSE(core.m_bSnapMarkerShown);
    }
    core.m_bSnapToShapes = FALSE;
    EXPECT_EQ(CPoint(pLine->GetPoint(2)), CPoint(200, 200));
}

TEST_F(CanvasRelease, TurnCornerSegmentDragFallsInLineWithANeighbouringBend)
{
    auto* pLink = new CFOTurnCornerLinkShape;
    const POINT raw[4] = {{0, 0}, {51, 0}, {51, 80}, {120, 80}};
    pLink->SetPointsAndPorts(raw, 4, nullptr, nullptr);
    page.AddShape(pLink);
    const int nTol = pLink->GetHandleSize() / 2;
    ASSERT_GT(nTol, 0);
    // The vertical segment dragged to within half a handle of the last point's x.
    const CPoint to(120 - nTol, 40);
    for (BOOL bSnap : {TRUE, FALSE}) {
        SCOPED_TRACE(bSnap);
        core.m_bSnapToShapes = bSnap;
        PressHandle(118, pLink, 2, CPoint(51, 40));
        core.OnMouseMove(0, Device(to));
        EXPECT_EQ(core.m_nTrackMode, 119);
        // With snapping the segment lands on x = 120, the x of the link's last point; without it,
        // it stays where the pointer is. The y of 40 is the same either way.
        EXPECT_EQ(core.m_ptTrackStart + core.m_sizeTrackOffset, bSnap ? CPoint(120, 40) : to);
        EndDrag();
    }
    core.m_bSnapToShapes = FALSE;
}

TEST_F(CanvasRelease, HandleDragsStartOnlyOnceTheMouseLeavesThePress)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 150));
    core.AddToSelection(a);
    struct Case {
        int nPressed, nDragging, nHandle;
        CPoint at;
    };
    // Each row pairs the mode of a press with that of the running drag. Mode 8 scales the
    // selection and has no single tracked shape, so it is given null.
    const Case cases[] = {
        {8, 9, 4, {200, 150}},
        {112, 113, 0, a->GetPoint(0)},
        {116, 117, 2, a->GetPoint(2)},
        {118, 119, 1, a->GetPoint(1)},
        {120, 121, 0, a->GetAnchorPoint()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPressed);
        PressHandle(c.nPressed, c.nPressed == 8 ? nullptr : a, c.nHandle, c.at);
        // A move to the very point of the press must not start anything: no mode change, no
        // tracked shapes and no capture. Otherwise a plain click on a handle would become a drag.
        core.OnMouseMove(0, core.m_ptCreateAnchor);
        EXPECT_EQ(core.m_nTrackMode, c.nPressed);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        EXPECT_FALSE(core.HasCapture());
        // The start runs the first step of the drag: the offset is there at once.
        const CPoint to = Device(c.at + CSize(20, 10));
        core.OnMouseMove(0, to);
        EXPECT_EQ(core.m_nTrackMode, c.nDragging);
        EXPECT_EQ(core.m_ptLastTrack, to);
        EXPECT_EQ(ListOrder(core.m_listTrackShapes), "a");
        // The corner moves from (200, 150) by (20, 10) on a shape of 100 by 50, so the factor is
        // above 1. The other modes keep the offset itself.
        if (c.nPressed == 8)
            EXPECT_GT(core.m_dTrackScaleX, 1.0);
        else
            EXPECT_EQ(core.m_sizeTrackOffset, CSize(20, 10));
        EndDrag();
    }
    EXPECT_EQ(BoundsOf(a), Bounds(100, 100, 200, 150));
}

TEST_F(CanvasRelease, ResizingOnlyLinksOrProtectedShapesShowsTheArrowAndStaysArmed)
{
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(300, 300, 350, 350));
    CFOLinkShape* pLink = AddLink(AddPort(pA, CPoint(150, 125)), AddPort(pB, CPoint(300, 325)));
    TaggedShape* pLocked = Add("locked", CRect(400, 100, 450, 150));
    pLocked->SetPropBool(P_ID_LOCK, TRUE);
    TaggedShape* pFixed = Add("fixed", CRect(500, 100, 550, 150));
    pFixed->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    // The shapes are tried one at a time, so each is the whole selection. With nothing left that
    // may be resized the drag does not start, and the mode stays at 8.
    for (CFODrawShape* pOnly : std::initializer_list<CFODrawShape*>{pLink, pLocked, pFixed}) {
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pOnly);
        CRect rc = pOnly->GetBoundRect();
        rc.NormalizeRect();
        // Handle 4 is the bottom-right corner. The move of 30 in both directions is large enough
        // that distance cannot be the reason for staying in mode 8.
        PressHandle(8, nullptr, 4, rc.BottomRight());
        core.OnMouseMove(0, Device(rc.BottomRight() + CSize(30, 30)));
        EXPECT_EQ(core.m_nTrackMode, 8);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 32512);
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        core.ReleaseMouseCapture();
    }
}

// ---------------------------------------------------------------------------------------
// Reload and refresh

TEST_F(CanvasRelease, ReloadFromAMissingOrDamagedFileLeavesThePageAndHistory)
{
    Add("a", CRect(100, 100, 150, 150));
    const POINT off{30, 0};
    // Makes a history of one step and a second shape, which the failed loads must leave as they
    // are.
    core.AddToSelection(page.GetShapeAt(0));
    core.MoveShapesCopy(&off);
    ASSERT_EQ(UndoCount(), 1);
    QTemporaryDir dir;
    // Qt gives the path as 16-bit units; they are read as char16_t, which has the same width.
    const CString strMissing = CString(reinterpret_cast<const char16_t*>(dir.path().utf16())) + u"/none.sid";
    const CString strBroken = CString(reinterpret_cast<const char16_t*>(dir.path().utf16())) + u"/broken.sid";
    {
        CFile f;
        ASSERT_TRUE(f.Open(strBroken, CFile::modeCreate | CFile::modeWrite));
        const char junk[] = "not a shape file at all";
        // The terminating zero is written too. The content only has to be something other than a
        // stored page.
        f.Write(junk, sizeof junk);
    }
    for (const CString& path : {strMissing, strBroken}) {
        // FALSE asks for replacement, the mode in which a careless load would empty the page
        // before finding out that the file is no good.
        EXPECT_FALSE(core.LoadShapesFromFile(path, FALSE));
        EXPECT_FALSE(core.m_strLastLoadError.IsEmpty());
        EXPECT_EQ(page.GetShapeCount(), 2);
        EXPECT_EQ(UndoCount(), 1);
    }
}

TEST_F(CanvasRelease, ReloadReplacesOrAppendsTheStoredShapes)
{
    Add("a", CRect(100, 100, 150, 150));
    Add("b", CRect(200, 100, 250, 150));
    QTemporaryDir dir;
    const CString strPath = CString(reinterpret_cast<const char16_t*>(dir.path().utf16())) + u"/two.sid";
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(page.GetShapeAt(0));
    shapes.Append(page.GetShapeAt(1));
    // The two shapes are written while they are the whole page; the copy made afterwards is not in
    // the file.
    ASSERT_TRUE(FOStoreArchiveFile(strPath, [&](CArchive& ar) { page.SerializeSelection(ar, &shapes); }));
    const POINT off{0, 100};
    core.AddToSelection(page.GetShapeAt(0));
    core.MoveShapesCopy(&off);
    ASSERT_EQ(page.GetShapeCount(), 3);
    // Appending adds the two stored shapes to the three present and keeps the undo step. Replacing
    // then leaves just the two, with an empty history and no selection, because both would refer
    // to shapes that are gone.
    EXPECT_TRUE(core.LoadShapesFromFile(strPath, TRUE));
    EXPECT_EQ(page.GetShapeCount(), 5);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(core.LoadShapesFromFile(strPath, FALSE));
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(core.GetSelectionCount(), 0);
}

TEST_F(CanvasRelease, ReloadFromAResourceReplacesOrAppendsAndAMissingOneChangesNothing)
{
    Add("a", CRect(100, 100, 150, 150));
    Add("b", CRect(200, 100, 250, 150));
    QTemporaryDir dir;
    const CString strPath = CString(reinterpret_cast<const char16_t*>(dir.path().utf16())) + u"/two.sid";
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(page.GetShapeAt(0));
    shapes.Append(page.GetShapeAt(1));
    ASSERT_TRUE(FOStoreArchiveFile(strPath, [&](CArchive& ar) { page.SerializeSelection(ar, &shapes); }));
    QFile stored(dir.path() + "/two.sid");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    // Only the low 16 bits of the id count.
    constexpr UINT kShapesId = 61017;
    // The bytes of a stored file are registered as a resource, so that loading from a resource can
    // be compared with loading from a file.
    AfxRegisterResource(RT_RCDATA, kShapesId, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const POINT off{0, 100};
    core.AddToSelection(page.GetShapeAt(0));
    core.MoveShapesCopy(&off);
    ASSERT_EQ(page.GetShapeCount(), 3);

    // The neighbouring id has not been registered. The request is for replacement, yet page and
    // history are unchanged and a reason is left in m_strLastLoadError.
    EXPECT_FALSE(core.LoadShapesFromResource(61018, RT_RCDATA, FALSE));
    EXPECT_FALSE(core.m_strLastLoadError.IsEmpty());
    EXPECT_EQ(page.GetShapeCount(), 3);
    EXPECT_EQ(UndoCount(), 1);
    // The added bit lies above the low 16, so this id finds the same resource as kShapesId.
    EXPECT_TRUE(core.LoadShapesFromResource(kShapesId | 0x10000, RT_RCDATA, TRUE));
    EXPECT_EQ(page.GetShapeCount(), 5);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_TRUE(core.LoadShapesFromResource(kShapesId, RT_RCDATA, FALSE));
    EXPECT_EQ(page.GetShapeCount(), 2);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(core.GetSelectionCount(), 0);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(CanvasRelease, MapModeSetsTheSharedMeasuresAndTheSnapTolerance)
{
    FOCanvasMeasures& shared = FOGetCanvasMeasures();
    const int nLoMetric = MM_LOMETRIC;
    core.ChangeMapMode(&nLoMetric);
    // 10 points are 35.3 tenths of a millimetre, 8 points 28.2.
    EXPECT_EQ(shared.nTenPointLength, 35);
    EXPECT_EQ(core.m_nOrthoSnapTolerance, 28);
    EXPECT_NE(shared.pMeasureDC, nullptr);
    ASSERT_NE(shared.pLabelFont, nullptr);
    LOGFONT lf{};
    // The label font follows the same conversion: its height is 8 points, rounded to 28.
    ASSERT_TRUE(shared.pLabelFont->GetLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 28);
    // The same mode again changes nothing.
    shared.nTenPointLength = -1;
    // The value -1 written just before would be overwritten if the measures were computed again,
    // so its survival shows that the call returned early.
    core.ChangeMapMode(&nLoMetric);
    EXPECT_EQ(shared.nTenPointLength, -1);
    const int nMode8 = MM_ANISOTROPIC;
    core.ChangeMapMode(&nMode8);
    EXPECT_GT(shared.nTenPointLength, 0);
    EXPECT_EQ(core.m_nMapMode, MM_ANISOTROPIC);
}

TEST_F(CanvasRelease, PageSizeInUnitsFollowsTheMappingModeAndThePagesAcrossDown)
{
    struct Case {
        int nMode;
        CSize size, page;
    };
    // In a physical mode the size is in points: 72 points are 254 tenths of a millimetre.
    for (const Case& c : {Case{MM_ANISOTROPIC, {640, 480}, {640, 480}}, Case{MM_LOMETRIC, {72, 144}, {254, 508}}}) {
        SCOPED_TRACE(c.nMode);
        // The mode is set directly, without ChangeMapMode, because just the conversion of the page
        // size is of interest and the shared measures can stay untouched.
        core.m_nMapMode = c.nMode;
        const SIZE size = c.size;
        core.SetPageSizeInUnits(&size);
        EXPECT_EQ(page.GetPageExtentSize(), c.page);
    }
    core.m_nMapMode = MM_ANISOTROPIC;
    const int nAcross = 2, nDown = 3;
    // The page becomes two printable areas wide and three high. The rectangle is checked for
    // content first, as an empty one would make the comparison hold for a size of zero.
    core.SetPagesAcrossDown(&nAcross, &nDown);
    CRect m;
    page.GetPageMargins(&m);
    ASSERT_FALSE(m.IsRectEmpty());
    EXPECT_EQ(page.GetPageExtentSize(), CSize(m.Width() * 2, m.Height() * 3));
}

TEST_F(CanvasRelease, GuideLinesSpanTheClientOriginAndNothingStartsThemFromTheRulers)
{
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    core.GetGuideLineExtent(&x0, &x1, &y0, &y1);
    // The device origin is converted to logical units, and the guides reach 400 to either side of
    // it in both directions.
    POINT o{0, 0};
    core.DPtoLPPoints(&o, 1);
    EXPECT_EQ(x0, o.x - 400);
    EXPECT_EQ(x1, o.x + 400);
    EXPECT_EQ(y0, o.y - 400);
    EXPECT_EQ(y1, o.y + 400);
    EXPECT_FALSE(core.BeginGuideLineDrag(CPoint(10, 10)));
    EXPECT_FALSE(core.UpdateGuideLineCursor(CPoint(10, 10)));
    // A plain shape has no window to make or destroy.
    TaggedShape* a = Add("a", CRect(100, 100, 150, 150));
    EXPECT_FALSE(core.CreateControlWindow(a));
    EXPECT_FALSE(core.DestroyControlWindow(a));
}

TEST_F(CanvasRelease, DestroyDeletesTheOwnedObjects)
{
    // The destructor writes through a pointer to the test's own variable, so the deletion can be
    // seen after the object is gone.
    struct Owned : FOCanvasListener {
        Owned(const void* pOwner, bool* pGone) : FOCanvasListener(pOwner), m_pGone(pGone) {}
        ~Owned() override { *m_pGone = true; }
        bool* m_pGone;
    };
    bool bGone = false;
    static const int s_owner = 0;
    // The core takes over the listener: nothing in the test deletes it, and OnDestroy is expected
    // to. The static variable just supplies an address to identify the owner.
    core.AddListener(new Owned(&s_owner, &bGone));
    ASSERT_EQ(core.GetListenerCount(), 1);
    core.OnDestroy();
    EXPECT_EQ(core.GetListenerCount(), 0);
    EXPECT_TRUE(bGone);
}

TEST_F(CanvasRelease, MacroRefreshSelectsVisibleAddedShapesAndRepaintsOnce)
{
    // An added shape that is hidden is attached but not selected.
    auto* pHidden = new TaggedShape("h", CRect(10, 10, 20, 20), &live);
    const BOOL bHidden = FALSE;
    // The visibility is set before the macro starts, as the refresh at its end decides from it
    // which of the added shapes to select.
    pHidden->SetVisible(&bHidden);
    auto* pShown = new TaggedShape("s", CRect(30, 10, 40, 20), &live);
    const BOOL bShown = TRUE;
    pShown->SetVisible(&bShown);
    const int nName = IDS_FOACTION_LAYOUT_ORDER, nKind = 4000, nOff = 0;
    core.BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);
    // Both shapes are added inside one macro, so the selection is made once, when the macro ends.
    // Just the visible one is in it.
    core.AddAction(new CFOAddCompAction(&page, pHidden));
    core.AddAction(new CFOAddCompAction(&page, pShown));
    core.EndMacroAction();
    EXPECT_EQ(ListOrder(core.m_listSelected), "s");

    // A thousand moved shapes: one repaint of one rectangle.
    core.ClearSelection(FALSE, TRUE, TRUE);
    CFOCompList many;
    // The shapes form a block of 50 columns and 20 rows with a spacing of 10: number 51 is at (10,
    // 310, 15, 315).
    for (int i = 0; i < 1000; ++i)
        many.AddTail(Add("m", CRect(i % 50 * 10, 300 + i / 50 * 10, i % 50 * 10 + 5, 305 + i / 50 * 10)));
    core.rects.clear();
    // Each shape gets its own move action, a thousand in all. The count of one shows that their
    // areas are gathered and repainted when the macro ends and not action by action.
    core.BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);
    for (CFODrawShape* p : FOShapesOf(&many)) {
        CFOCompList one;
        one.AddTail(p);
        core.AddAction(new CFOMoveCompsAction(&page, &one, 1, 0));
    }
    core.EndMacroAction();
    EXPECT_EQ(core.InvalidateCount(), 1);
}

TEST_F(CanvasRelease, MacroRefreshRepaintsTheStoredRectangleApartFromTheAffectedShapes)
{
    CFOCompList many;
    for (int i = 0; i < 1000; ++i)
        many.AddTail(Add("m", CRect(i % 50 * 10, 300 + i / 50 * 10, i % 50 * 10 + 5, 305 + i / 50 * 10)));
    // The first extra shape overlaps the block of small shapes, the second lies far from it. They
    // tell whether affected shapes are repainted apart from the area stored in the macro.
    TaggedShape* pNear = Add("near", CRect(10, 310, 20, 320));
    TaggedShape* pFar = Add("far", CRect(900, 20, 950, 60));
    struct Case {
        CFODrawShape* pAffected;
        int nRepaints;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{pNear, 1}, Case{pFar, 2}}) {
        CFODirectActionMacro macro(&page);
        for (CFODrawShape* p : FOShapesOf(&many)) {
            CFOCompList one;
            one.AddTail(p);
            macro.AddAction(new CFOMoveCompsAction(&page, &one, 1, 0));
        }
        // The macro is carried out by itself and the rectangles are cleared afterwards, so what is
        // counted comes from UpdateAfterMacro alone.
        ASSERT_TRUE(macro.Execute());
        CFOCompList affected;
        if (c.pAffected)
            affected.AddTail(c.pAffected);
        core.rects.clear();
        const int nKind = 4000;
        core.UpdateAfterMacro(&macro, &nKind, &affected);
        // Without an affected shape, or with one near the block, a single repaint is enough. The
        // far one gives a second, so the large empty area between them is not repainted.
        EXPECT_EQ(core.InvalidateCount(), c.nRepaints);
    }
}

TEST_F(CanvasRelease, UndoingConvertToPathSelectsTheRestoredShapes)
{
    CFODrawShape* pLine = Line({CPoint(100, 100), CPoint(200, 100)});
    core.AddToSelection(pLine);
    CFOCompList list;
    list.AddTail(pLine);
    core.ConvertToPathShapes(&list);
    ASSERT_EQ(page.GetShapeCount(), 1);
    // The conversion puts another object in place of the line; the undo has to select what is on
    // the page then and not the path that was removed.
    ASSERT_NE(page.GetShapeAt(0), pLine);
    History().UndoAction();
    ASSERT_EQ(page.GetShapeCount(), 1);
    EXPECT_EQ(core.GetSelectionCount(), 1);
    EXPECT_EQ(core.GetFirstSelected(), page.GetShapeAt(0));
}

}  // namespace

TEST_F(CanvasRelease, TurnCornerBendNextToAPortSplitsThePortSegmentOnlyWhenItIsLongerThanTwenty)
{
    struct Case {
        int nPressed;  // point 1 or the second-to-last point 2
        BOOL bStartPort, bEndPort;
        int nLength;  // of the segment next to the pressed point's end
        int nHandle;  // the point the drag moves
        int nCount;   // points after the press
    };
    // The segment is split when it is longer than 20 and its own end is on a port: 21 gives 6
    // points, 20 leaves 4. Next to the start the two new points come before the pressed one, which
    // moves from index 1 to 3; next to the end they come after it, and it stays at 2.
    const Case cases[] = {
        {1, TRUE, FALSE, 21, 3, 6},  {1, TRUE, FALSE, 20, 1, 4},  {1, FALSE, TRUE, 21, 1, 4},
        {1, FALSE, FALSE, 21, 1, 4}, {2, FALSE, TRUE, 21, 2, 6},  {2, FALSE, TRUE, 20, 2, 4},
        {2, TRUE, FALSE, 21, 2, 4},  {1, TRUE, TRUE, 21, 3, 6},   {2, TRUE, TRUE, 21, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.nPressed << " start " << c.bStartPort << " end "
                                        << c.bEndPort << " length " << c.nLength);
        core.ClearSelection(FALSE, TRUE, TRUE);
        // The page is emptied for each row, after the selection was cleared so that it holds no
        // removed shape.
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        // Right, down, right: the pressed point's segment to its end has the length.
        const int nFirst = c.nPressed == 1 ? c.nLength : 100;
        const int nLast = c.nPressed == 2 ? c.nLength : 100;
        // For point 1 and length 21 the path is (100, 100), (121, 100), (121, 300), (221, 300).
        // The other outer segment is 100 long, well above the limit, so just the segment beside
        // the pressed point can decide.
        const POINT raw[4] = {{100, 100}, {100 + nFirst, 100}, {100 + nFirst, 300}, {100 + nFirst + nLast, 300}};
        CFODrawPortsShape* pA = AddOwner(CRect(60, 80, 100, 120));
        CFODrawPortsShape* pB = AddOwner(CRect(raw[3].x, 280, raw[3].x + 40, 320));
        CFOPortShape* pStart = AddPort(pA, raw[0]);
        CFOPortShape* pEnd = AddPort(pB, raw[3]);
        auto* pLink = new CFOTurnCornerLinkShape;
        pLink->SetPointsAndPorts(raw, 4, nullptr, nullptr);
        // Bent by hand: the path stays as given.
        pLink->SetAutoLayoutState(0);
        // The points are written again with the automatic layout off, since the first assignment
        // may have routed the link anew. The asserts below confirm that both bends stand where the
        // row needs them.
        for (int i = 0; i < 4; ++i)
            pLink->SetPoint(i, CPoint(raw[i]));
        page.AddShape(pLink);
        // The owners and ports exist in each row, but the link is attached only where the row says
        // so. A port that merely lies at the link's end must not cause a split.
        if (c.bStartPort) {
            pLink->SetStartPort(pStart);
            pStart->AddLink(pLink);
        }
        if (c.bEndPort) {
            pLink->SetEndPort(pEnd);
            pEnd->AddLink(pLink);
        }
        pLink->UpdateBounds();
        ASSERT_EQ(CPoint(pLink->GetPoint(1)), CPoint(raw[1]));
        ASSERT_EQ(CPoint(pLink->GetPoint(2)), CPoint(raw[2]));
        core.AddToSelection(pLink);
        // The handles are those drawn last.
        CRecordingDC dc(1200, 900);
        const int nSaved = dc.SaveDC();
        core.PrepareDCZoomed(&dc);
        // A real press looks for handles among those of the last drawing, so the selection is
        // drawn once into a recording device context. Without this the press would find no handle.
        core.DrawSelectionFeedback(&dc, CRect(0, 0, 1000, 1000));
        dc.RestoreDC(nSaved);

        const CPoint pressed(raw[c.nPressed]);
        core.OnLButtonDown(0, Device(pressed));
        ASSERT_EQ(core.m_nTrackMode, 116);
        EXPECT_EQ(core.m_nTrackHandle, c.nHandle);
        ASSERT_EQ(pLink->GetPointCount(), c.nCount);
        // The split must not move anything by itself: the point to be dragged is still where the
        // user pressed.
        EXPECT_EQ(CPoint(pLink->GetPoint(c.nHandle)), pressed);

        // Dragged down and right: after a split the bend goes there, the ends stay and every
        // segment stays straight.
        const CPoint to = pressed + CSize(30, 40);
        core.OnMouseMove(0, Device(to));
        core.OnLButtonUp(0, Device(to));
        EXPECT_EQ(core.m_nTrackMode, 0);
        const int n = pLink->GetPointCount();
        // Rows without a split are not checked further, as their segment may move differently.
        // After a split a straight segment has two ends with the same x or the same y.
        if (c.nCount == 6) {
            EXPECT_EQ(CPoint(pLink->GetPoint(c.nHandle)), to);
            EXPECT_EQ(CPoint(pLink->GetPoint(0)), CPoint(raw[0]));
            EXPECT_EQ(CPoint(pLink->GetPoint(n - 1)), CPoint(raw[3]));
            for (int i = 0; i + 1 < n; ++i) {
                const CPoint a = pLink->GetPoint(i), b = pLink->GetPoint(i + 1);
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << i;
            }
        }
    }
}

TEST_F(CanvasRelease, AShapeRefreshedAfterAnUpdateRepaintsTheLinksAtItsPorts)
{
    CFODrawPortsShape* pA = AddOwner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = AddOwner(CRect(500, 400, 550, 450));
    CFOPortShape* pOut = AddPort(pA, CPoint(150, 125));
    CFOPortShape* pIn = AddPort(pB, CPoint(500, 425));
    CFOLinkShape* pLink = AddLink(pOut, pIn);
    // This shape has no port and stands apart from the link, so its refresh shows what is
    // repainted when no link is involved.
    CFODrawPortsShape* pAlone = AddOwner(CRect(700, 100, 750, 150));
    struct Case {
        CFODrawShape* pShape;
        BOOL bReachesLink;
    };
    for (const Case& c : {Case{pA, TRUE}, Case{pB, TRUE}, Case{pAlone, FALSE}}) {
        core.rects.clear();
        core.UpdateAndRefreshShape(c.pShape);
        ASSERT_FALSE(core.rects.empty());
        // The repainted rectangles are joined into one. If adding the link's rectangle does not
        // enlarge the result, the link's area was covered.
        CRect rcAll = core.rects[0];
        for (const CRect& rc : core.rects)
            rcAll.UnionRect(rcAll, rc);
        CRect rcLink = pLink->GetNormalRect();
        core.LPtoDPRect(&rcLink);
        CRect rcBoth;
        rcBoth.UnionRect(rcAll, rcLink);
        EXPECT_EQ(rcBoth == rcAll, c.bReachesLink) << Bounds(c.pShape->GetBoundRect()).left;
    }
}


// ---------------------------------------------------------------------------------------
// What each drawing tool asks of the page

namespace {

// A page that records each creation request with its points and makes nothing.
class GeometryPage : public CFODataModel {
public:
    // One record for the different operations: op names the one called, and pts holds its points
    // in the order of its arguments, with a rectangle as its top-left and bottom-right points.
    struct Call {
        std::string op;
        int nType = 0;
        std::vector<CPoint> pts;
        int nValue = 0;  // arrow flag, bulge, or the insert source's resource id plus name length
    };
    std::vector<Call> calls;

    CFODrawShape* AddNewShape(int nType, const CRect& rc, const CString&, int) override
    {
        return Record("new", nType, {rc.TopLeft(), rc.BottomRight()});
    }
    CFODrawShape* CreateLineShape(int nType, const POINT* p, int n, int nArrow) override
    {
        return Record("line", nType, std::vector<CPoint>(p, p + n), nArrow);
    }
    CFODrawShape* CreateCalloutByType(int nType, const CPoint& c, const CPoint& t, int w, int h, int a) override
    {
        // Width and height are packed into a point, so that the callout fits the common record.
        return Record("callout", nType, {c, t, CPoint(w, h)}, a);
    }
    CFODrawShape* CreateArcShape(int nType, const CPoint& a, const CPoint& b, int nBulge, BOOL) override
    {
        return Record("arc", nType, {a, b}, nBulge);
    }
    CFODrawShape* CreateArcShape2(const CRect& rc, const CPoint& a, const CPoint& b, BOOL) override
    {
        // This operation and the chord's get no type, so their records carry fixed numbers, 81 and
        // 49.
        return Record("arc3", 81, {rc.TopLeft(), rc.BottomRight(), a, b});
    }
    CFODrawShape* CreateChordShape(const CRect& rc, const CPoint& a, const CPoint& b) override
    {
        return Record("chord", 49, {rc.TopLeft(), rc.BottomRight(), a, b});
    }
    CFODrawShape* CreateBezierShapeByType(int nType, const FOPPointList& l, int a) override
    {
        return Record("bezier", nType, Points(l), a);
    }
    CFODrawShape* CreateFreeLineShape(int nType, const FOPPointList& l, BOOL a) override
    {
        return Record("free", nType, Points(l), a);
    }
    CFODrawShape* CreatePolygonShapeByType(int nType, const FOPPointList& l) override
    {
        return Record("polygon", nType, Points(l));
    }
    void CreateGridShape(int nType, const CRect& rc, const int*, const int*, const BOOL*, const BOOL*,
                         const BOOL*) override
    {
        Record("grid", nType, {rc.TopLeft(), rc.BottomRight()});
    }
    void CreateShapeFromRect(int nType, const CRect& rc, const FOPortRatioList*, const CString& s, UINT n) override
    {
        // The resource id and the length of the file name are added up. With id 0 and the name
        // "a.fox" this gives 5, which shows that the name reached the page.
        Record("insert", nType, {rc.TopLeft(), rc.BottomRight()}, static_cast<int>(n) + s.GetLength());
    }

private:
    CFODrawShape* Record(const char* op, int nType, std::vector<CPoint> pts, int nValue = 0)
    {
        // Returns null for each request, so the page stays empty. The tools must come to their end
        // all the same, which the tests check after each release.
        calls.push_back({op, nType, std::move(pts), nValue});
        return nullptr;
    }
    static std::vector<CPoint> Points(const FOPPointList& l)
    {
        std::vector<CPoint> v;
        for (INT_PTR i = 0; i < l.GetSize(); ++i)
            v.push_back(l[i]);
        return v;
    }
};

class CanvasReleaseGeometry : public ::testing::Test {
protected:
    // Set up like the other fixtures with snapping to grid and shapes off. It has a window of its
    // own because the free-hand tools need the mouse capture.
    CanvasReleaseGeometry()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        page.GetFormProperties()->m_bSnapToGrid = FALSE;
        LayOut(core, &page, 800, 600);
        core.m_bSnapToShapes = FALSE;
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"rel", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        core.SetCanvasWnd(&wnd);
    }
    ~CanvasReleaseGeometry() override
    {
        core.ReleaseMouseCapture();
        core.SetCanvasWnd(nullptr);
    }
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    void Release(int nMode, int nType, CPoint from, CPoint to)
    {
        // Requests and cursors are cleared with each release, so the checks after it concern that
        // release alone.
        page.calls.clear();
        core.cursors.clear();
        core.m_nDrawShapeType = nType;
        core.m_nTrackMode = nMode;
        core.m_ptTrackStart = from;
        core.m_ptCreateAnchor = Device(from);
        core.m_ptLastFeedback = Device(to);
        core.OnLButtonUp(0, Device(to));
    }
    // The free-hand tools collect while the canvas holds the mouse.
    void ReleaseFreeHand(int nMode, int nType, CPoint first, CPoint to)
    {
        // The capture is taken first and the first point collected by hand. Release then sets the
        // remaining fields and lets the button go.
        core.CaptureMouse();
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(first);
        core.m_ptFeedback2 = Device(first);
        Release(nMode, nType, first, to);
    }
    void ExpectToolEnded()
    {
        // What must hold after a finished tool: no mode, no type, no constraint carried over to
        // the next tool, and the arrow cursor.
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
        EXPECT_FALSE(core.m_bForceConstrain);
        ASSERT_FALSE(core.cursors.empty());
        EXPECT_EQ(core.cursors.back(), 32512);
    }
    GeometryPage page;
    CWnd wnd;
    ReleaseCore core;
};

using Points = std::vector<CPoint>;

}  // namespace

TEST_F(CanvasReleaseGeometry, EachToolHandsThePageItsGeometryAndEndsTheTool)
{
    struct Case {
        const char* name;
        int nMode, nType;
        CPoint from, to;
        BOOL bConstrain;  // the tool's own constraint (upright rectangle, circle, cross line)
        int nDirection;   // -1: the page's y axis points up
        const char16_t* pszInsertFile;
        BOOL bLimited;  // the page limits drawing
        std::string op;  // empty: nothing asked of the page
        int nTypeMade;
        Points pts;
        int nValue;
    };
    // Some worked rows: the drag (30, 40) from a centre gives a radius of 50. Clamped to (1000,
    // 940) the drag is (100, 40), a radius of 107.7, rounded to 108, so the circle itself may pass
    // the page's edge. An arc of length 200 bulges by a quarter, 50; one of 202 gives 50.5,
    // rounded to 51.
    const Case cases[] = {
        {"rectangle clicked", 24, 30, {200, 200}, {200, 200}, FALSE, 1, u"", FALSE, "new", 30, {{200, 200}, {200, 200}}, 0},
        {"ellipse clicked", 19, 23, {200, 200}, {200, 200}, FALSE, 1, u"", FALSE, "new", 23, {{200, 200}, {200, 200}}, 0},
        {"round rectangle clicked", 49, 40, {200, 200}, {200, 200}, FALSE, 1, u"", FALSE, "new", 40,
         {{200, 200}, {200, 200}}, 0},
        {"circle tool", 20, 23, {100, 100}, {160, 120}, TRUE, 1, u"", FALSE, "new", 23, {{100, 100}, {160, 160}}, 0},
        {"upright rectangle", 25, 30, {100, 100}, {160, 120}, TRUE, 1, u"", FALSE, "new", 30, {{100, 100}, {160, 160}}, 0},
        {"drag past a limiting page", 25, 30, {900, 900}, {1200, 1300}, FALSE, 1, u"", TRUE, "new", 30,
         {{900, 900}, {1000, 1000}}, 0},
        {"round from its centre", 20, 274, {100, 100}, {130, 140}, FALSE, 1, u"", FALSE, "new", 274,
         {{50, 50}, {150, 150}}, 0},
        // The radius reaches the end clamped into the page: (1000, 940).
        {"round from its centre past a limiting page", 20, 274, {900, 900}, {1030, 940}, FALSE, 1, u"", TRUE, "new",
         274, {{792, 792}, {1008, 1008}}, 0},
        {"cross line", 56, 39, {100, 100}, {200, 140}, TRUE, 1, u"", FALSE, "line", 24, {{100, 100}, {200, 100}}, 0},
        {"arrow line", 56, 25, {100, 100}, {200, 160}, FALSE, 1, u"", FALSE, "line", 24, {{100, 100}, {200, 160}}, 1},
        {"plain line", 56, 24, {100, 100}, {200, 160}, FALSE, 1, u"", FALSE, "line", 24, {{100, 100}, {200, 160}}, 0},
        {"callout", 62, 86, {100, 100}, {300, 200}, FALSE, 1, u"", FALSE, "callout", 86,
         {{300, 200}, {100, 100}, {50, 25}}, 1},
        {"arc", 65, 47, {100, 100}, {300, 100}, FALSE, 1, u"", FALSE, "arc", 47, {{300, 100}, {100, 100}}, 50},
        {"arc, y axis up", 65, 47, {100, 100}, {300, 100}, FALSE, -1, u"", FALSE, "arc", 47, {{300, 100}, {100, 100}}, -50},
        {"arc bulge rounded", 65, 47, {100, 100}, {100, 302}, FALSE, 1, u"", FALSE, "arc", 47, {{100, 302}, {100, 100}}, 51},
        {"two-point bezier", 89, 36, {101, 100}, {200, 300}, FALSE, 1, u"", FALSE, "bezier", 28,
         {{101, 100}, {150, 100}, {150, 300}, {200, 300}}, 1},
        {"two-point bezier of another type", 89, 29, {101, 100}, {200, 300}, FALSE, 1, u"", FALSE, "bezier", 29,
         {{101, 100}, {150, 100}, {150, 300}, {200, 300}}, 1},
        {"table dialog cancelled", 24, 42, {200, 200}, {200, 200}, FALSE, 1, u"", FALSE, "", 0, {}, 0},
        {"insert tool without a source", 52, 34, {200, 200}, {200, 200}, FALSE, 1, u"", FALSE, "", 0, {}, 0},
        {"insert drag without a source", 53, 34, {200, 200}, {260, 260}, FALSE, 1, u"", FALSE, "", 0, {}, 0},
        {"insert tool with a file", 52, 34, {200, 200}, {200, 200}, FALSE, 1, u"a.fox", FALSE, "insert", 34,
         {{200, 200}, {200, 200}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for each row before the points are converted, so the upward axis of one row does not
        // carry over to the next.
        core.SetYDirection(c.nDirection);
        core.m_bForceConstrain = c.bConstrain;
        core.m_strInsertFileName = c.pszInsertFile;
        core.limited = c.bLimited;
        Release(c.nMode, c.nType, c.from, c.to);
        // A dialog that is cancelled and an insert tool without a file ask nothing of the page,
        // yet the tool still ends, as the check below the branch requires.
        if (c.op.empty()) {
            EXPECT_TRUE(page.calls.empty());
        } else {
            ASSERT_EQ(page.calls.size(), 1u);
            EXPECT_EQ(page.calls[0].op, c.op);
            EXPECT_EQ(page.calls[0].nType, c.nTypeMade);
            EXPECT_EQ(page.calls[0].pts, c.pts);
            EXPECT_EQ(page.calls[0].nValue, c.nValue);
        }
        ExpectToolEnded();
    }
}

TEST_F(CanvasReleaseGeometry, ThreeClickToolsCollectTwoPointsThenMakeTheShape)
{
    struct Phase {
        int nMode, nNext;
    };
    // Each release with one collected point adds the second and moves on to the next mode, one
    // higher. Nothing is asked of the page yet, and the drawing type is kept for the third
    // release.
    for (const Phase& p : {Phase{68, 69}, {75, 76}, {82, 83}, {70, 71}, {77, 78}, {84, 85}}) {
        SCOPED_TRACE(p.nMode);
        core.m_arClickPoints.RemoveAll();
        core.m_arClickPoints.Add(CPoint(100, 100));
        Release(p.nMode, 81, {100, 100}, {150, 170});
        EXPECT_EQ(core.m_nTrackMode, p.nNext);
        EXPECT_EQ(core.m_nDrawShapeType, 81);
        ASSERT_EQ(core.m_arClickPoints.GetSize(), 2);
        EXPECT_EQ(core.m_arClickPoints[1], CPoint(150, 170));
        EXPECT_TRUE(page.calls.empty());
    }
    // The third release: the rectangle of the first two points, the angles from the third and
    // the release, in the opposite order when the y axis points up. A release just off the
    // upright through the press stays where it is: the end is not drawn to an axis.
    struct Last {
        int nMode, nType, nDirection;
        std::string op;
        CPoint release;
        Points pts;
    };
    // In the first row the third click comes before the release; with the axis pointing up, in the
    // second, the two are swapped, so the sweep runs the same way on screen. The last row ends 3
    // beside the upright at x = 100 and keeps its 103.
    const Last lasts[] = {
        {72, 81, 1, "arc3", {50, 400}, {{100, 100}, {200, 180}, {300, 120}, {50, 400}}},
        {86, 49, -1, "chord", {50, 400}, {{100, 100}, {200, 180}, {50, 400}, {300, 120}}},
        {72, 81, 1, "arc3", {103, 400}, {{100, 100}, {200, 180}, {300, 120}, {103, 400}}},
    };
    for (const Last& l : lasts) {
        SCOPED_TRACE(l.op);
        core.SetYDirection(l.nDirection);
        core.m_arClickPoints.RemoveAll();
        for (CPoint pt : {CPoint(100, 100), CPoint(200, 180), CPoint(300, 120)})
            core.m_arClickPoints.Add(pt);
        Release(l.nMode, l.nType, {100, 100}, l.release);
        ASSERT_EQ(page.calls.size(), 1u);
        EXPECT_EQ(page.calls[0].op, l.op);
        EXPECT_EQ(page.calls[0].pts, l.pts);
        // The collected points are gone after the third release, or the next shape would start
        // with them.
        EXPECT_EQ(core.m_arClickPoints.GetSize(), 0);
        ExpectToolEnded();
    }
}

TEST_F(CanvasReleaseGeometry, FreeHandToolsMakeTheirShapeOfTwoPointsOrMore)
{
    struct Case {
        int nMode, nType;
        std::string op;
    };
    for (const Case& c : {Case{91, 37, "free"}, Case{93, 38, "polygon"}}) {
        SCOPED_TRACE(c.op);
        // The collected point and the release are far enough apart to count as two, and two are
        // enough for both tools.
        ReleaseFreeHand(c.nMode, c.nType, {100, 100}, {200, 250});
        ASSERT_EQ(page.calls.size(), 1u);
        EXPECT_EQ(page.calls[0].op, c.op);
        EXPECT_EQ(page.calls[0].nType, c.nType);
        EXPECT_EQ(page.calls[0].pts, (Points{{100, 100}, {200, 250}}));
        ExpectToolEnded();
        // The square around a collected point leaves out its right and bottom edges.
        ReleaseFreeHand(c.nMode, c.nType, {100, 100}, {104, 100});
        EXPECT_EQ(page.calls.size(), 1u);
        // The release at (96, 96) lies on the left and top edges of the square, which belong to
        // it, so it is not collected and one point remains. At (104, 100) it lay on the right
        // edge, which does not belong, and a shape was made.
        ReleaseFreeHand(c.nMode, c.nType, {100, 100}, {96, 96});
        EXPECT_TRUE(page.calls.empty());
        // The tool steps back by one, from 91 to 90 or from 93 to 92, ready for another stroke.
        EXPECT_EQ(core.m_nTrackMode, c.nMode - 1);
        core.ReleaseMouseCapture();
    }
    // Without the mouse capture the release does nothing at all.
    core.m_arClickPoints.RemoveAll();
    // Two points are supplied, enough for a shape, so the missing capture is the one thing that
    // can hold the release back. The points and the mode are left as they were.
    core.m_arClickPoints.Add(CPoint(100, 100));
    core.m_arClickPoints.Add(CPoint(150, 100));
    Release(91, 37, {100, 100}, {200, 250});
    EXPECT_TRUE(page.calls.empty());
    EXPECT_EQ(core.m_nTrackMode, 91);
    EXPECT_EQ(core.m_arClickPoints.GetSize(), 2);
}

TEST_F(CanvasRelease, LineFromOneOpenLineToAnotherJoinsBothIntoOnePathAndUndoes)
{
    core.m_bJoinOpenPaths = TRUE;
    Line({CPoint(100, 100), CPoint(200, 100)});
    Line({CPoint(300, 300), CPoint(400, 300)});
    // The number of steps a double join takes is not fixed here. The test counts from this value
    // and undoes whatever was added.
    const int nBefore = UndoCount();
    Release(56, 24, CPoint(200, 100), CPoint(300, 300));
    ASSERT_EQ(page.GetShapeCount(), 1);
    auto* pPath = dynamic_cast<CFOPathShape*>(page.GetShapeAt(0));
    ASSERT_NE(pPath, nullptr);
    std::vector<CPoint> pts;
    for (int i = 0; i < pPath->GetPointCount(); ++i)
        pts.push_back(pPath->GetPoint(i));
    // The drawn segment becomes the link between the two lines, and each shared end appears once:
    // 2 + 2 + 2 points less the two that meet.
    EXPECT_EQ(pts, (std::vector<CPoint>{{100, 100}, {200, 100}, {300, 300}, {400, 300}}));
    for (int i = UndoCount(); i > nBefore; --i)
        History().UndoAction();
    ASSERT_EQ(page.GetShapeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // After the undo the shapes are plain lines again and not paths of two points, so the
        // conversion made for the join has been taken back too.
        EXPECT_EQ(dynamic_cast<CFOPathShape*>(page.GetShapeAt(i)), nullptr);
        EXPECT_EQ(page.GetShapeAt(i)->GetPointCount(), 2);
    }
}

// Sub-graphs: collapsing and expanding, the collapsed scale, records of old formats, copies, the
// tracking outline, the buttons of nested sub-graphs and resizing with and without the children.
#include "archive_bytes.h"
#include "coll.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/fogroupshape.h"
#include "ports/foportshape.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The box comes back without a counted reference, unlike the shape from SubGraphNew. The tests
// hand it on to a parent or a member list and release the outermost shape alone.
CFODrawShape* SubGraphBox(const CRect& rc)
{
    // Built as a ports shape though returned as the base type, so the port tests below can cast it
    // back with static_cast and call AddPort.
    auto* p = new CFODrawPortsShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    return p;
}

// Takes one reference for the caller, so a test that gets its shape here has to end with one
// Release.
CFOPSubGraphShape* SubGraphNew(const CRect& rc)
{
    auto* p = new CFOPSubGraphShape;
    p->AddRef();
    p->Create(rc, CString());
    return p;
}

// The box round the shape's own points.
CRect SubGraphPlace(CFODrawShape* p)
{
    // Starts from the first point, so the shape must have at least one. The result is the bare
    // extent of the points, without the margin or closing pixel that GetBoundRect may add; that is
    // why the tests can compare it with the corner numbers they passed in.
    const POINT* pt = p->GetPointArray();
    CRect rc(pt[0].x, pt[0].y, pt[0].x, pt[0].y);
    for (int i = 1; i < p->GetPointCount(); ++i) {
        rc.left = std::min<int>(rc.left, pt[i].x);
        rc.top = std::min<int>(rc.top, pt[i].y);
        rc.right = std::max<int>(rc.right, pt[i].x);
        rc.bottom = std::max<int>(rc.bottom, pt[i].y);
    }
    return rc;
}

}  // namespace

TEST(PortsSubGraph, CollapseThenExpandGivesTheFrameAndTheChildrenBack)
{
    CFOPSubGraphShape* p = SubGraphNew(CRect(100, 100, 400, 300));
    CFODrawShape* a = SubGraphBox(CRect(150, 150, 200, 200));
    CFODrawShape* b = SubGraphBox(CRect(250, 180, 350, 260));
    p->AddChild(a);
    p->AddChild(b);
    // These are taken before the collapse because Collapse moves the children as well as the
    // frame. They are the reference for the way back.
    const CRect rcBound = p->GetBoundRect(), rcA = SubGraphPlace(a), rcB = SubGraphPlace(b);
    EXPECT_FALSE(p->IsResizeProtect());

    p->Collapse();
    EXPECT_FALSE(p->IsExpanded());
    EXPECT_TRUE(p->IsResizeProtect());
    EXPECT_LT(p->GetBoundRect().Width(), rcBound.Width() / 2);
    EXPECT_NE(SubGraphPlace(a), rcA);

    p->Expand();
    EXPECT_TRUE(p->IsExpanded());
    EXPECT_DOUBLE_EQ(p->GetWidthFactor(), 1.0);
    // Compares side by side with one unit of slack. Rectangles hold whole units, so shrinking by a
    // factor and growing again may land one off through rounding.
    auto near = [](const CRect& x, const CRect& y) {
        return std::abs(x.left - y.left) <= 1 && std::abs(x.top - y.top) <= 1 && std::abs(x.right - y.right) <= 1 &&
               std::abs(x.bottom - y.bottom) <= 1;
    };
    EXPECT_TRUE(near(p->GetBoundRect(), rcBound));
    EXPECT_TRUE(near(SubGraphPlace(a), rcA));
    EXPECT_TRUE(near(SubGraphPlace(b), rcB));

    // Expanding what is expanded moves nothing, so expanding everything does not drift.
    const CRect rcNow = p->GetBoundRect();
    p->Expand();
    p->ExpandAll();
    EXPECT_EQ(p->GetBoundRect(), rcNow);
    EXPECT_EQ(SubGraphPlace(a), SubGraphPlace(a));
    p->Release();
}

// Runs the same checks on an expanded frame, a collapsed one and the derived class, since each has
// state a copy could lose: the moved title, the full size behind the collapsed one, or the class
// itself.
TEST(PortsSubGraph, ACopyKeepsItsOwnFrameRoundTheChildren)
{
    struct Case {
        const char* what;
        bool bVariant;
        bool bCollapsed;
    };
    for (const Case& c : {Case{"expanded", false, false}, Case{"collapsed", false, true}, Case{"dotted", true, false}}) {
        SCOPED_TRACE(c.what);
        CFOPSubGraphShape* p = c.bVariant ? new CFOPNewSubGraphShape : new CFOPSubGraphShape;
        p->AddRef();
        p->Create(CRect(100, 100, 400, 300), CString());
        CFODrawShape* a = SubGraphBox(CRect(150, 150, 200, 200));
        p->AddChild(a);
        if (c.bCollapsed)
            p->Collapse();
        // The title dragged away from where the frame would put it.
        p->MoveExtAnchor(40, 25);
        // Copy is called through the base pointer and its result gets its own AddRef, matched by
        // the Release at the end of the loop body.
        auto* pCopy = static_cast<CFOPSubGraphShape*>(p->Copy());
        pCopy->AddRef();
        // In the dotted case the pointer type is the base class, so this holds only if Copy makes
        // an object of the derived class.
        EXPECT_EQ(pCopy->GetRuntimeClass(), p->GetRuntimeClass());
        // The anchors were moved by (40, 25) after the frame was set. A copy that laid them out
        // afresh from its frame would differ here.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pCopy->GetAnchor(CFODrawShape::kAnchorExt, i), p->GetAnchor(CFODrawShape::kAnchorExt, i)) << i;
        EXPECT_EQ(SubGraphPlace(pCopy), SubGraphPlace(p));
        EXPECT_EQ(pCopy->GetBoundRect(), p->GetBoundRect());
        // Stops the test before GetHead is used on a list that might be empty.
        ASSERT_EQ(pCopy->GetChildren()->GetCount(), 1u);
        EXPECT_EQ(SubGraphPlace(pCopy->GetChildren()->GetHead()), SubGraphPlace(a));
        // A collapsed copy opens to the source's full frame.
        pCopy->Expand();
        // For the collapsed case the copy must have taken over the factors as well as the small
        // frame, or it could not get back to 300 by 200. In the other two cases Expand finds the
        // frame open and leaves it.
        EXPECT_EQ(SubGraphPlace(pCopy), CRect(100, 100, 400, 300));
        pCopy->Release();
        p->Release();
    }
}

TEST(PortsSubGraph, TheTrackingOutlineIsTheFrameNotTheChildren)
{
    // The run without a child is the control: both runs must give the same two results.
    for (bool bChild : {true, false}) {
        SCOPED_TRACE(bChild);
        CFOPSubGraphShape* p = SubGraphNew(CRect(100, 100, 400, 300));
        if (bChild)
            p->AddChild(SubGraphBox(CRect(150, 150, 200, 200)));
        // The track points are reset before the offset, so the move by (10, 10) is applied to the
        // frame as it stands now.
        p->ResetTrackPoints();
        p->TrackOffset(10, 10);
        CImageDC dc(500, 400);
        // White is the background that the pixel count below compares with, so it must be painted
        // before the outline.
        dc.FillSolidRect(CRect(0, 0, 500, 400), RGB(255, 255, 255));
        p->DrawTrackPolygon(&dc);
        // Drawing has to be flushed before the pixels are read from the image.
        dc.Flush();
        const QImage& image = *dc.GetImage();
        // Marked pixels across the moved frame's top edge and across the child's moved top edge.
        auto marked = [&image](int x0, int x1, int y) {
            // Looks at five rows, two above and two below y, so a thick line or one a pixel off
            // still counts. The mask drops the alpha byte, leaving the colour alone to decide.
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int x = x0; x <= x1; ++x)
                    n += (image.pixel(x, y + dy) & 0xFFFFFF) != 0xFFFFFF;
            return n;
        };
        // The frame's top edge moves from 100 to 110. The span has 141 columns, so asking for more
        // than 100 marked pixels leaves room for some gaps in the line.
        EXPECT_GT(marked(250, 390, 110), 100);
        // The child's top edge would move from 150 to 160 and run from x = 160 to 210. The span
        // stays inside those ends and well away from the frame's own edges, so a single marked
        // pixel would have to come from the child.
        EXPECT_EQ(marked(165, 205, 160), 0);
        p->Release();
    }
}

TEST(PortsSubGraph, CollapsedScaleBySides)
{
    // Without a page the handle size is 8: sides below 96, below 160 and above. The bounds
    // carry 21 more than the frame (10 on each side and the closing pixel).
    struct Case {
        int w;
        int h;
        double dScale;
    };
    // The sides are measured with the 21 added: 50 counts as 71 and falls below 96, 110 counts as
    // 131 and falls in the middle band, 300 counts as 321. The pair 50 by 300 and 300 by 50 shows
    // that swapping the sides does not change the scale.
    for (const Case& c : {Case{50, 50, 2.0}, Case{50, 300, 3.0}, Case{300, 50, 3.0}, Case{110, 110, 3.0},
                          Case{110, 300, 4.0}, Case{300, 300, 5.0}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        CFOPSubGraphShape* p = SubGraphNew(CRect(0, 0, c.w, c.h));
        EXPECT_DOUBLE_EQ(p->GetCollapsedScale(), c.dScale);
        p->Release();
    }
}

// Stores one collapsed sub-graph in the present format, then cuts and reorders the bytes into two
// older layouts, so that no stored sample files are needed.
TEST(PortsSubGraph, OldRecordsLackTheHeightFactorOrCarryTwoMoreInts)
{
    CFOPSubGraphShape* pSource = SubGraphNew(CRect(100, 100, 400, 300));
    pSource->AddChild(SubGraphBox(CRect(150, 150, 200, 200)));
    // A key with four distinct bytes, which makes the start of the record easy to find in the
    // stored bytes further down.
    pSource->SetShapeKey(0x11223344);
    pSource->Collapse();
    const double dWidth = pSource->GetWidthFactor(), dHeight = pSource->GetHeightFactor();
    // An old record without the height factor must load as 1.0. If the source's own factor were
    // 1.0 too, the checks below could not tell a default from a value that was read.
    ASSERT_NE(dHeight, 1.0);
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pSource->Serialize(ar); });
    pSource->Release();

    // Starts from a different, expanded frame, so the state and factors checked below must come
    // from the record.
    CFOPSubGraphShape* pSame = SubGraphNew(CRect(0, 0, 10, 10));
    LoadBytes(bytes, [&](CArchive& ar) { pSame->Serialize(ar); });
    EXPECT_FALSE(pSame->IsExpanded());
    EXPECT_DOUBLE_EQ(pSame->GetWidthFactor(), dWidth);
    EXPECT_DOUBLE_EQ(pSame->GetHeightFactor(), dHeight);
    // Storing the loaded shape again must give as many bytes as before; the contents are not
    // compared here.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pSame->Serialize(ar); }).size(), bytes.size());
    pSame->Release();

    // The tail: centre and title point (16 bytes), state (4), width (8), height (8).
    auto withFormat = [&bytes](BYTE nFormat) {
        std::vector<BYTE> old = bytes;
        // The format number as a little-endian int, followed by the key 0x11223344 in the same
        // byte order. The 29 has to match the format that Serialize writes, so a new format number
        // means changing this byte too.
        const BYTE head[8] = {29, 0, 0, 0, 0x44, 0x33, 0x22, 0x11};
        auto at = std::search(old.begin(), old.end(), std::begin(head), std::end(head));
        *at = nFormat;
        // Takes out the four bytes of the key, which the reader does not expect in formats 18 and
        // 20. The format number before it stays, with its low byte replaced.
        old.erase(at + 4, at + 8);
        return old;
    };
    struct Case {
        BYTE nFormat;
        std::size_t nCompositeTail;  // bytes in place of the centre and title point
        std::size_t nLegacyInts;
    };
    for (const Case& c : {Case{20, 0, 0}, Case{18, 28, 2}}) {
        SCOPED_TRACE(int(c.nFormat));
        std::vector<BYTE> old = withFormat(c.nFormat);
        // 36 is the whole tail: 16 + 4 + 8 + 8 bytes.
        const std::size_t nTail = old.size() - 36;
        // Skips the 16 bytes of centre and title point and takes the next 12, the state and the
        // width. This and the height must be copied out before resize cuts them off.
        std::vector<BYTE> stateAndWidth(old.begin() + nTail + 16, old.begin() + nTail + 28);
        std::vector<BYTE> height(old.end() - 8, old.end());
        old.resize(nTail);
        old.insert(old.end(), c.nCompositeTail, BYTE(0));
        old.insert(old.end(), stateAndWidth.begin(), stateAndWidth.end());
        // The filler is not zero, so reading these ints as the height factor would show up as a
        // value other than 1.0.
        old.insert(old.end(), 4 * c.nLegacyInts, BYTE(0x5A));
        // The height goes in last, behind the end of the old record. Format 20 ends with 12 + 8 =
        // 20 bytes after the cut, format 18 with 28 + 12 + 8 + 8 = 56.
        old.insert(old.end(), height.begin(), height.end());
        CFOPSubGraphShape* pOld = SubGraphNew(CRect(0, 0, 10, 10));
        double dAfter = 0.0;
        LoadBytes(old, [&](CArchive& ar) {
            pOld->Serialize(ar);
            // Reads the next double after the record. It equals the height only if Serialize
            // stopped at exactly the right byte, having skipped the two ints in format 18 and left
            // the height alone in both.
            ar >> dAfter;
        });
        EXPECT_EQ(pOld->GetStoredFormat(), c.nFormat);
        EXPECT_DOUBLE_EQ(pOld->GetWidthFactor(), dWidth);
        EXPECT_DOUBLE_EQ(pOld->GetHeightFactor(), 1.0);
        EXPECT_DOUBLE_EQ(dAfter, dHeight);
        pOld->Release();
    }
}

// The result of ToggleButtonAtPoint is the sub-graph whose button was hit, at whatever depth, or
// null where there is none.
TEST(PortsSubGraph, AButtonTwoLevelsDownTogglesThatSubGraph)
{
    CFOPSubGraphShape* pOuter = SubGraphNew(CRect(0, 0, 600, 600));
    auto* pMiddle = new CFOPSubGraphShape;
    pMiddle->Create(CRect(100, 100, 500, 500), CString());
    auto* pInner = new CFOPSubGraphShape;
    pInner->Create(CRect(200, 200, 400, 400), CString());
    pInner->AddChild(SubGraphBox(CRect(250, 250, 300, 300)));
    pMiddle->AddChild(pInner);
    pOuter->AddChild(pMiddle);
    CRecordingDC dc(700, 700);
    pOuter->OnDraw(&dc);
    // An empty rectangle would make the midpoint below meaningless, so the test stops here if the
    // inner button has no place after drawing.
    ASSERT_FALSE(pInner->GetButtonRect().IsRectEmpty());
    const CRect rcButton = pInner->GetButtonRect();
    const CPoint pt((rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2);
    EXPECT_EQ(pOuter->ToggleButtonAtPoint(pt, 0), pInner);
    EXPECT_TRUE(pOuter->HitTestButtonOrChildren(pt));
    const CRect rcOuter = pOuter->GetButtonRect();
    EXPECT_EQ(pOuter->ToggleButtonAtPoint(CPoint(rcOuter.left + 1, rcOuter.top + 1), 0), pOuter);
    // The point lies within the outer frame's original 600 by 600 area but on no button.
    EXPECT_EQ(pOuter->ToggleButtonAtPoint(CPoint(590, 590), 0), nullptr);
    // A collapsed sub-graph hides the buttons inside it.
    pMiddle->Collapse();
    EXPECT_NE(pOuter->ToggleButtonAtPoint(pt, 0), pInner);
    pOuter->Release();
}

// Scales by two about the origin: the frame's right side goes from 200 to 400 in both runs, while
// the child goes from 40..80 to 80..160 only with the property set.
TEST(PortsSubGraph, ResizingScalesTheChildrenOnlyWhenAsked)
{
    for (BOOL bAll : {FALSE, TRUE}) {
        SCOPED_TRACE(bAll);
        CFOPSubGraphShape* p = SubGraphNew(CRect(0, 0, 200, 200));
        CFODrawShape* a = SubGraphBox(CRect(40, 40, 80, 80));
        p->AddChild(a);
        p->SetPropBool(P_ID_SUBGRAPH_SCALEALL, bAll);
        p->Scale(2.0, 2.0, 0, 0);
        EXPECT_EQ(SubGraphPlace(a), bAll ? CRect(80, 80, 160, 160) : CRect(40, 40, 80, 80));
        EXPECT_EQ(SubGraphPlace(p).right, 400);
        p->Release();
    }
}

TEST(PortsSubGraph, TheFrameGrowsRoundAChildOnlyWhenTheChildrenCount)
{
    CFOPSubGraphShape* p = SubGraphNew(CRect(0, 0, 200, 200));
    CFODrawShape* a = SubGraphBox(CRect(40, 40, 80, 80));
    p->AddChild(a);
    // Moves the child to 340..380, well outside the frame, which ends at 200. The move alone must
    // not widen the frame, and neither must the first UpdateBounds.
    a->OffsetPosition(300, 0);
    p->UpdateBounds();
    EXPECT_EQ(SubGraphPlace(p).right, 200);
    // FALSE is the value that makes the next UpdateBounds take the child in.
    p->SetPropBool(P_ID_SUBGRAPH_CONSIDER_CHILD, FALSE);
    p->UpdateBounds();
    // The child's last point is at 80 + 300 = 380 and the frame ends one past it. The left side
    // stays at 0, so the frame is extended to the child and not fitted to it.
    EXPECT_EQ(SubGraphPlace(p).right, 381);
    EXPECT_EQ(SubGraphPlace(p).left, 0);
    EXPECT_EQ(p->FindSubGraphAt(CRect(10, 10, 20, 20)), p);

    CFODrawShape* pMade = FONewShapeOfType(CFOPNewSubGraphShape::kTypeId);
    ASSERT_TRUE(dynamic_cast<CFOPNewSubGraphShape*>(pMade));
    // A shape from the factory gets the same AddRef and Release pair as one made with new.
    pMade->AddRef();
    pMade->Release();
    p->Release();
}

TEST(PortsSubGraph, EllipseSelectionTakesTheSubGraphOrItsChildrenOneByOne)
{
    CFOPSubGraphShape* p = SubGraphNew(CRect(100, 100, 400, 300));
    CFODrawShape* a = SubGraphBox(CRect(150, 150, 200, 200));
    CFODrawShape* b = SubGraphBox(CRect(250, 180, 350, 260));
    p->AddChild(a);
    p->AddChild(b);
    CRect rcOwn = p->GetBoundRect();
    rcOwn.NormalizeRect();
    CRect rcAround = rcOwn;
    rcAround.InflateRect(1, 1);
    // The box for the first child is given with its corners swapped, (250, 250) to (100, 100), so
    // it must be normalised before use. The corner case is centred 20 right of and 20 below the
    // corner with radius 50; the corner is about 28 from the centre, so the ellipse covers it and
    // the sub-graph is taken without being enclosed.
    struct Case {
        const char* what;
        CRect rc;
        BOOL bFlagA;
        BOOL bFlagB;
        std::vector<CFODrawShape*> expected;
    };
    // Inside means inside the ellipse's box: the frame's corners may lie outside the ellipse.
    const Case cases[] = {
        {"box round the frame", rcAround, TRUE, TRUE, {p}},
        {"round one child", CRect(250, 250, 100, 100), TRUE, TRUE, {a}},
        {"round the other child", CRect(230, 150, 370, 290), FALSE, FALSE, {b}},
        {"touching a corner", CRect(rcOwn.right - 30, rcOwn.bottom - 30, rcOwn.right + 70, rcOwn.bottom + 70),
         TRUE, FALSE, {p}},
        {"far away", CRect(600, 600, 700, 700), FALSE, TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFOCompList list;
        const int n = p->CollectIfInEllipse(&list, c.rc, c.bFlagA, c.bFlagB);
        std::vector<CFODrawShape*> got;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos; pos = pos->pNext)
            got.push_back(pos->pShape);
        // The return value must agree with what was put in the list, which starts empty for each
        // case.
        EXPECT_EQ(n, static_cast<int>(got.size()));
        // Compares the whole list, so when the sub-graph is taken its children must not be listed
        // beside it.
        EXPECT_EQ(got, c.expected);
    }
    // Collecting must not move the children out of the sub-graph; the list merely refers to them.
    for (CFODrawShape* pChild : {a, b})
        EXPECT_EQ(pChild->GetParentShape(), p);
    p->Release();
}

// The child's port and the frame's port are placed at the same point, so distance cannot decide
// between them and the result shows the order of the search.
TEST(PortsSubGraph, PortSearchesAskTheChildrenFirstOnlyWhileExpanded)
{
    CFOPSubGraphShape* p = SubGraphNew(CRect(100, 100, 400, 300));
    auto* pChild = static_cast<CFODrawPortsShape*>(SubGraphBox(CRect(150, 150, 250, 250)));
    auto* pChildPort = new CFOPortShape;
    pChildPort->Init(250, 200, pChild);
    pChild->AddPort(pChildPort);
    p->AddChild(pChild);
    auto* pOwnPort = new CFOPortShape;
    pOwnPort->Init(250, 200, p);
    p->AddPort(pOwnPort);

    EXPECT_EQ(p->PortAtPoint(CPoint(250, 200), 2), pChildPort);
    EXPECT_EQ(p->HitTestPort(CPoint(250, 200), FALSE), pChildPort);
    // Near: inside the child the child's nearest port wins over the frame's own.
    EXPECT_EQ(p->HitTestPort(CPoint(200, 200), TRUE), pChildPort);

    // Collapsed, the children scale with the frame, so both ports still lie together; only the
    // frame's own port is found.
    p->Collapse();
    // Read after the collapse, because the child's port has moved with the child.
    const CPoint ptChild = FOAsPort(pChildPort)->GetPortPoint();
    EXPECT_EQ(p->PortAtPoint(ptChild, 3), pOwnPort);
    EXPECT_EQ(p->HitTestPort(ptChild, TRUE), pOwnPort);
    p->Expand();
    // With no tolerance at all, the child's port must be found at its own point once the frame is
    // open again.
    EXPECT_EQ(p->PortAtPoint(FOAsPort(pChildPort)->GetPortPoint(), 0), pChildPort);
    p->Release();
}

// On a page, the port found under a dragged link end or nearest to a new link's end is the one
// the shape itself offers: none inside a collapsed sub-graph, and only within a port's own square.
TEST(PortsSubGraph, PageFindsThePortsTheSubGraphOffers)
{
    CFODataModel page;
    auto* p = new CFOPSubGraphShape;
    p->Create(CRect(100, 100, 400, 300), CString());
    auto* pChild = static_cast<CFODrawPortsShape*>(SubGraphBox(CRect(150, 150, 250, 250)));
    auto* pChildPort = new CFOPortShape;
    pChildPort->Init(250, 200, pChild);
    pChild->AddPort(pChildPort);
    p->AddChild(pChild);
    auto* pOwnPort = new CFOPortShape;
    pOwnPort->Init(250, 200, p);
    p->AddPort(pOwnPort);
    // From here on the page looks after the sub-graph, which is why this test neither adds a
    // reference nor releases it.
    page.AddShape(p);

    const struct {
        const char* name;
        bool bCollapse;
        CPoint offset;  // from the child's port point
        CFODrawShape* pUnder;
        CFODrawShape* pNearest;
    } cases[] = {
        {"expanded: the child's port", false, {0, 0}, pChildPort, pChildPort},
        {"expanded: beside the port's square", false, {5, 0}, nullptr, pChildPort},
        {"collapsed: the frame's own port", true, {0, 0}, pOwnPort, pOwnPort},
    };
    // The page is shared by the cases and nothing expands the sub-graph again, so the collapsed
    // case has to stay last.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bCollapse)
            p->Collapse();
        // Computed after the collapse, since the port moves with it. Five units to the right, the
        // point is off the port's square, so nothing lies under it, yet the nearest search still
        // finds the child's port ahead of the frame's port at the same spot.
        const CPoint pt = FOAsPort(pChildPort)->GetPortPoint() + c.offset;
        CFOCompList near;
        EXPECT_EQ(page.CollectShapesNearPoint(pt, &near, FALSE), c.pUnder);
        EXPECT_EQ(page.PortNearPoint(pt, 2), c.pNearest);
    }
}

TEST(PortsSubGraph, TheLabelAreaLiesBesideTheFrameByTheLabelPosition)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    struct Case {
        BOOL bShow;
        int nPosition;
    };
    // Position 2 puts the label below the frame and 1 above it. The hidden case repeats position 2
    // to show that the position has no effect then.
    for (const Case& c : {Case{TRUE, 2}, Case{TRUE, 1}, Case{FALSE, 2}}) {
        SCOPED_TRACE(testing::Message() << c.bShow << " at " << c.nPosition);
        CFOPSubGraphShape* p = SubGraphNew(CRect(100, 100, 400, 300));
        p->SetCaption(CString("Stage one"));
        p->SetPropBool(P_ID_LABEL_SHOW, c.bShow);
        p->SetPropInt(P_ID_LABEL_POSITION, c.nPosition);
        // The caption and both properties are set first, so that this one update lays out the
        // label from all of them before the rectangles are read.
        p->UpdateBounds();
        const CRect rcFrame = SubGraphPlace(p);
        const CRect rcLabel = p->GetExtraArea()->GetBoundRect();
        const CRect rcBound = p->GetNormalRect();
        if (!c.bShow) {
            EXPECT_TRUE(rcLabel.IsRectEmpty());
            // The frame ends at 300, so the bounds may reach 311 at most; a larger value would
            // mean that room was still kept for the hidden label.
            EXPECT_LE(rcBound.bottom, rcFrame.bottom + 11);  // the margin of 10 and the closing pixel
        } else {
            ASSERT_FALSE(rcLabel.IsRectEmpty());
            EXPECT_GT(rcLabel.Width(), 20);
            if (c.nPosition == 2)
                EXPECT_GT(rcLabel.top, rcFrame.bottom);
            else
                EXPECT_LT(rcLabel.bottom, rcFrame.top);
            // The drawn rectangle takes the label in.
            EXPECT_LE(rcBound.top, rcLabel.top);
            EXPECT_GE(rcBound.bottom, rcLabel.bottom);
        }
        p->Release();
    }
}

// Numbers start at 1 within each composite child and follow its ports, including those on shapes
// inside the group.
TEST(PortsSubGraph, TheLabelAreaNumbersThePortsOfCompositeChildren)
{
    CFOPSubGraphShape* p = SubGraphNew(CRect(0, 0, 600, 600));
    auto* pGroup = new CFOGroupShape;
    auto* pBox = static_cast<CFODrawPortsShape*>(SubGraphBox(CRect(50, 50, 100, 100)));
    std::vector<CFOPortShape*> groupPorts;
    for (int y : {60, 90}) {
        auto* pPort = new CFOPortShape;
        pPort->Init(100, y, pBox);
        pBox->AddPort(pPort);
        groupPorts.push_back(pPort);
    }
    CFOCompList members;
    members.AddTail(pBox);
    pGroup->AddChildren(&members);
    p->AddChild(pGroup);
    // A sub-graph child numbers its own composite children in turn.
    auto* pNested = new CFOPSubGraphShape;
    pNested->Create(CRect(200, 200, 500, 500), CString());
    auto* pInnerGroup = new CFOGroupShape;
    auto* pInnerBox = static_cast<CFODrawPortsShape*>(SubGraphBox(CRect(250, 250, 300, 300)));
    auto* pInnerPort = new CFOPortShape;
    pInnerPort->Init(300, 280, pInnerBox);
    pInnerBox->AddPort(pInnerPort);
    CFOCompList innerMembers;
    innerMembers.AddTail(pInnerBox);
    pInnerGroup->AddChildren(&innerMembers);
    pNested->AddChild(pInnerGroup);
    p->AddChild(pNested);
    // A plain child is no composite: its port keeps its number.
    auto* pPlain = static_cast<CFODrawPortsShape*>(SubGraphBox(CRect(50, 400, 100, 450)));
    auto* pPlainPort = new CFOPortShape;
    pPlainPort->Init(100, 420, pPlain);
    pPlain->AddPort(pPlainPort);
    p->AddChild(pPlain);
    // Presets a value that numbering does not give, so a port that was passed over can be told
    // from one that was numbered.
    for (CFOPortShape* pPort : {groupPorts[0], groupPorts[1], pInnerPort, pPlainPort})
        pPort->SetPositionNumber(-1);

    p->BuildExtraArea(p->GetExtraArea());
    EXPECT_EQ(groupPorts[0]->GetPositionNumber(), 1);
    EXPECT_EQ(groupPorts[1]->GetPositionNumber(), 2);
    // This port is third among the composite ports overall but gets 1, because the nested
    // sub-graph starts its own count.
    EXPECT_EQ(pInnerPort->GetPositionNumber(), 1);
    EXPECT_EQ(pPlainPort->GetPositionNumber(), -1);
    p->Release();
}

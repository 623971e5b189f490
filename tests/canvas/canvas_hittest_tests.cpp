// Handle hit tests, hover cursors and mouse capture of the canvas core on a real page.
#include "canvas_select_support.h"
#include "link_fakes.h"

#include "dc.h"
#include "forms/folistctrlshape.h"
#include "links/focornerlinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "page/fodatamodel.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/foshapehandle.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A core whose shapes with editable points (links, lines) the test names.
class HxCore : public RecordingCore {
public:
    // Shapes listed in editable answer TRUE without asking the base; any other shape falls through
    // to the recorded core's own rule. A test can thus make a plain rectangle behave like a link
    // with vertices.
    BOOL HasEditablePoints(CObject* pShape) override
    {
        return editable.count(pShape) ? TRUE : RecordingCore::HasEditablePoints(pShape);
    }
    // Compared by address only and not owned. A shape has to be inserted before the handles are
    // drawn, so that the drawing and the later hit test agree on whether its points can be edited.
    std::set<CObject*> editable;
};

// An editor that only has to exist: the shape counts as edited in place while it holds one.
class HxOpenEditor : public FOInplaceEditor {
public:
    // Hands back an empty text, so nothing typed can reach the shape through this editor.
    void GetEditText(CString& strText) override { strText.Empty(); }
    void SetEditText(const CString&) override {}
};

class HxEditedShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    // The editor is a member, so it is destroyed after this body but before the base class
    // destructor runs. Clearing the pointer here keeps the base from meeting an editor that no
    // longer exists.
    ~HxEditedShape() override { m_pInplaceEdit = nullptr; }
    void Open() { m_pInplaceEdit = &m_editor; }

private:
    // Held by value: Open only points the base at it, and no separate release is needed.
    HxOpenEditor m_editor;
};

// A shape that keeps its rotation handle even when rotate-protected, as tables do.
class HxTurnableShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    BOOL GetRotateHandlePoint(CPoint& point) override
    {
        // The handle sits 20 units above the middle of the top edge, whatever the protection says.
        // For the rectangle (100, 100, 300, 200) that is (200, 80).
        const CRect rc = GetBoundRect();
        point = CPoint(rc.CenterPoint().x, rc.top - 20);
        return TRUE;
    }
};

// A page of 1000 x 1000 shown by a core without a window at 800 x 600; one per case.
class HxPage {
public:
    HxPage()
    {
        // The page gets its size before the core is laid out over it, and the handle metrics are
        // brought up to date last. Zoom and SetHandleSize repeat that last step after their own
        // change.
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
        core.UpdateHandleMetrics();
    }
    ~HxPage()
    {
        // Only the in-place editing cases set this pointer, and they take a reference for it. It
        // is given back and cleared here, while page and core still exist, because the members are
        // destroyed only after this body.
        if (core.m_pEditTextShape)
            core.m_pEditTextShape->Release();
        core.m_pEditTextShape = nullptr;
    }
    void Zoom(int nPercent)
    {
        // Both axes get the same percentage, so a logical distance scales alike in x and y: 7
        // units at 400 % are 28 pixels.
        core.SetZoomPercent(nPercent, nPercent);
        core.UpdateHandleMetrics();
    }
    void SetHandleSize(int n)
    {
        // Handles are square, n by n. The metrics are refreshed at once, so a hit test straight
        // afterwards works with the new size.
        const CSize size(n, n);
        core.SetHandleSize(&size);
        core.UpdateHandleMetrics();
    }
    // The page takes the new shape; the returned pointer is for the test's use only and is not
    // deleted by it.
    TaggedShape* Add(const std::string& tag, const CRect& rc)
    {
        auto* p = new TaggedShape(tag, rc);
        page.AddShape(p);
        return p;
    }
    // A selected rectangle; frameless shapes offer the eight resize handles instead of the
    // turned frame's handles.
    TaggedShape* AddSelected(const std::string& tag, const CRect& rc, BOOL bFrameHandles = TRUE)
    {
        TaggedShape* p = Add(tag, rc);
        // The kind of handles is chosen before the shape joins the selection, so the selection
        // sees the final setting from the start.
        p->SetFrameHandles(bFrameHandles);
        core.AddToSelection(p);
        return p;
    }
    // The selection drawn once, which fills the handle lists as on screen.
    void DrawHandles()
    {
        // The image matches the 800 x 600 layout of the core. The update rectangle reaches far
        // beyond the 1000 x 1000 page on every side, so no handle is left out for lying outside
        // it.
        CImageDC dc(800, 600);
        core.PrepareDC(&dc, TRUE);
        core.DrawSelectionFeedback(&dc, CRect(-5000, -5000, 5000, 5000));
    }
    // Takes the point by value, so the caller's logical point survives and can be compared with
    // the result.
    CPoint Device(CPoint pt)
    {
        core.LPtoDPPoint(&pt);
        return pt;
    }
    // Puts a handle straight into the core's list without drawing. A direction of -1 means that
    // none is set. Cases that need a known list call RemoveAll first, since their position in it
    // can be part of the result.
    void AddSpecial(const CPoint& pt, int nType, int nDirection = -1)
    {
        auto* pHandle = new CFOShapeHandle(pt, nType);
        pHandle->SetCursorIndex(nDirection);
        core.m_specialHandles.AddHandle(pHandle);
    }

    CFODataModel page;
    HxCore core;  // after the page: detaches first
};

// ---------------------------------------------------------------------------------------
// Hit tests

// Every kind of handle is grabbed within 1.5 handle sizes of its centre on screen (2 for
// special handles), at 100 % as at 400 %. The point lies inside the shape, right of the left
// middle handle, so that only the grab area decides.
TEST(CanvasHitTest, GrabAreaIsTheSameOnScreenAtEveryZoom)
{
    // The kind drives two switches in the loop: the first builds the selection and finds the
    // handle's centre, the second calls the matching hit test. A new kind needs a branch in both.
    enum Kind { kResize, kSpecial, kMultiFrame, kPageFrame, kRotate };
    struct Case {
        Kind kind;
        int zoom, handle;
        double factor;  // distance from the handle's centre in handle sizes
        bool hit;
    };
    // The factors lie just inside and just outside the limit once rounded to pixels. With a handle
    // of 3, the limit of 1.5 is 4.5 pixels: 1.4 gives 4 and hits, 1.6 gives 5 and misses. For
    // special handles 1.9 gives 6, exactly the limit of 2 handle sizes, and still hits. With a
    // handle of 20 at 400 %, the distances are 28, 32, 36 and 44 pixels.
    const Case cases[] = {
        {kResize, 100, 3, 1.4, true},      {kResize, 100, 3, 1.6, false},      {kResize, 400, 20, 1.4, true},
        {kResize, 400, 20, 1.6, false},    {kSpecial, 100, 3, 1.9, true},      {kSpecial, 100, 3, 2.2, false},
        {kSpecial, 400, 20, 1.8, true},    {kSpecial, 400, 20, 2.2, false},    {kMultiFrame, 100, 3, 1.4, true},
        {kMultiFrame, 100, 3, 1.6, false}, {kMultiFrame, 400, 20, 1.4, true},  {kMultiFrame, 400, 20, 1.6, false},
        {kPageFrame, 100, 3, 1.4, true},   {kPageFrame, 100, 3, 1.6, false},   {kPageFrame, 400, 20, 1.4, true},
        {kPageFrame, 400, 20, 1.6, false}, {kRotate, 100, 3, 1.4, true},       {kRotate, 400, 20, 1.6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.zoom << "% handle " << c.handle
                                        << " distance " << c.factor);
        // A new page for each case, so that no selection, handle list or zoom carries over from
        // the case before.
        HxPage t;
        HxCore& core = t.core;
        t.Zoom(c.zoom);
        t.SetHandleSize(c.handle);

        CFODrawShape* pShape = nullptr;
        CPoint anchor;
        switch (c.kind) {
        // Switching the frame handles off yields the plain resize handles; the next kind uses the
        // same rectangle with the frame on. Both therefore have their left middle handle at (100,
        // 150).
        case kResize: pShape = t.AddSelected("r", CRect(100, 100, 300, 200), FALSE); anchor = CPoint(100, 150); break;
        case kSpecial: pShape = t.AddSelected("s", CRect(100, 100, 300, 200)); anchor = CPoint(100, 150); break;
        case kMultiFrame:
            t.AddSelected("a", CRect(100, 100, 300, 200));
            t.AddSelected("b", CRect(400, 100, 500, 300));
            // The frame round both shapes is (100, 100, 500, 300), so its left middle handle is at
            // (100, 200), not at the middle of either shape.
            anchor = CPoint(100, 200);
            break;
        case kPageFrame: anchor = t.page.GetOutlineShape()->GetBoundRect().TopLeft(); break;
        case kRotate:
            pShape = t.AddSelected("t", CRect(100, 100, 300, 200));
            // Asked for after zoom and handle size are set, so the anchor fits the metrics in
            // force during the hit test.
            ASSERT_TRUE(pShape->GetRotateHandlePoint(anchor));
            break;
        }
        // Must come before the hit tests: the resize and special handles are looked up in lists
        // that the drawing fills.
        t.DrawHandles();
        // The distance is fixed in screen pixels first and turned into logical units afterwards.
        // With factor 1.4 and handle 20 it is 28 pixels, which at 400 % makes a step of 7 units.
        const int nPixels = static_cast<int>(std::lround(c.factor * c.handle));
        const int nStep = c.zoom / 100;
        // Guards the table itself: a pixel distance that is no whole number of logical units would
        // be cut by the division and the case would test another distance.
        ASSERT_EQ(nPixels % nStep, 0);
        // The offset runs along x, into the shape. At the page frame's top left corner it runs
        // along both axes, so a hit at 4 pixels each way shows that the limit applies to each axis
        // and not to the diagonal, which is about 5.7 pixels.
        const CPoint pt = anchor + CPoint(nPixels / nStep, c.kind == kPageFrame ? nPixels / nStep : 0);
        // Confirms that the logical offset really arrives on screen as the intended number of
        // pixels at this zoom.
        ASSERT_EQ(t.Device(pt).x - t.Device(anchor).x, nPixels);

        // Start values that no handle reports, so an index or direction left unwritten on a hit
        // cannot pass for a right one.
        int nIndex = -7, nDirection = -7;
        switch (c.kind) {
        case kResize:
            EXPECT_EQ(core.HitTestShapeHandles(pShape, pt.x, pt.y, &nIndex) == pShape, c.hit);
            if (c.hit) {
                // Handles are counted clockwise from the top left corner: 0 top left, 2 top right,
                // 4 bottom right, 6 bottom left, with the edge middles at the odd numbers. The
                // left middle is therefore 7.
                EXPECT_EQ(nIndex, 7);
            }
            break;
        case kSpecial:
            EXPECT_EQ(core.HitTestSpecialHandles(pShape, pt.x, pt.y, &nIndex, &nDirection) == pShape, c.hit);
            if (c.hit) {
                EXPECT_EQ(nIndex, 28);  // the turned frame's left middle handle
                // The direction follows the same clockwise count as the resize handles, while the
                // index is the handle's type: 21 plus the direction, here 21 + 7 = 28.
                EXPECT_EQ(nDirection, 7);
            }
            break;
        case kMultiFrame:
            EXPECT_EQ(core.HitTestSelectionFrame(pt.x, pt.y, &nIndex), c.hit ? 1 : 0);
            if (c.hit) {
                EXPECT_EQ(nIndex, 7);
            }
            break;
        case kPageFrame:
            EXPECT_EQ(core.HitTestPageFrameHandles(pt.x, pt.y, &nIndex) == t.page.GetOutlineShape(), c.hit);
            // Index 0 is the top left corner. After a miss the index holds 8, the number of
            // handles, so callers must go by the returned shape and not by the index alone.
            EXPECT_EQ(nIndex, c.hit ? 0 : 8);
            break;
        case kRotate:
            // Cleared first, so that a marker of 1 afterwards can only come from the hit test.
            core.SetSelectionMarker(0);
            EXPECT_EQ(core.HitTestShapeRotateHandle(pShape, pt.x, pt.y) == pShape, c.hit);
            // The hit test has a side effect: grabbing the rotation handle also switches the
            // selection marker on, and a miss leaves it at 0.
            EXPECT_EQ(core.m_dwSelectionMarker, c.hit ? 1u : 0u);
            break;
        }
    }
}

// The rotation centre shows while the rotation handle is grabbed: the first grab repaints the
// selection, a second grab nothing more; a selection that cannot turn is not repainted.
TEST(CanvasHitTest, GrabbingTheRotationHandleRepaintsTheSelectionOnce)
{
    for (const BOOL bProtected : {FALSE, TRUE}) {
        SCOPED_TRACE(bProtected ? "rotate-protected" : "free");
        HxPage t;
        TaggedShape* p = t.AddSelected("t", CRect(100, 100, 300, 200));
        CPoint at;
        // Fetched before the protection is set, because a shape may stop offering the handle once
        // it is rotate-protected.
        ASSERT_TRUE(p->GetRotateHandlePoint(at));
        t.DrawHandles();
        p->SetPropBool(P_ID_ROTATEPROTECT, bProtected);
        // The selection keeps summary facts about its shapes. Changing a property of a shape
        // already selected leaves them out of date, so they are dropped before the core relies on
        // them.
        t.core.m_listSelected.InvalidateStats();
        // Forgets the repaints caused by selecting and drawing; only those caused by the marker
        // are counted from here.
        t.core.rects.clear();
        // The protected shape gets its marker set directly, since the point here is only whether
        // that repaints. The free one goes through the hit test, which sets the marker itself.
        if (bProtected)
            t.core.SetSelectionMarker(1);
        else
            ASSERT_EQ(t.core.HitTestShapeRotateHandle(p, at.x, at.y), p);
        // For the free shape the marker is 1 already, so this call must add no repaint and the
        // count checked below stays at one.
        t.core.SetSelectionMarker(1);
        if (bProtected) {
            EXPECT_TRUE(t.core.rects.empty());
            continue;
        }
        ASSERT_EQ(t.core.rects.size(), 1u);
        CRect rcShape(100, 100, 300, 200);
        // The recorded repaint rectangles are in device units, so the shape's rectangle is
        // converted before the two are compared.
        t.core.LPtoDPRect(&rcShape);
        CRect rcBoth;
        // A union equal to one of its parts means that this part contains the other. Here it
        // proves that the repaint covers the whole shape.
        rcBoth.UnionRect(t.core.rects[0], rcShape);
        EXPECT_EQ(rcBoth, t.core.rects[0]);
        // The selection's area with its handles, not more.
        CRect rcNear(rcShape);
        // Leaves 40 pixels on each side for the resize handles and the rotation handle above the
        // shape. The union is then used the other way round: the repaint must lie within this
        // larger rectangle.
        rcNear.InflateRect(40, 40);
        rcBoth.UnionRect(t.core.rects[0], rcNear);
        EXPECT_EQ(rcBoth, rcNear);
        t.core.rects.clear();
        // Switching the marker off repaints once as well, to remove the rotation centre; the
        // second call changes nothing and must stay silent.
        t.core.SetSelectionMarker(0);
        t.core.SetSelectionMarker(0);
        EXPECT_EQ(t.core.rects.size(), 1u);
    }
}

// What the tests report for the handle kinds that need more than a distance.
TEST(CanvasHitTest, HitIndexTable)
{
    // Each case builds its own scene in run and reduces the result to one number, so that hits,
    // misses and combined results fit the same table.
    struct Case {
        const char* name;
        std::function<int(HxPage&)> run;  // the index reported, or -100 for no hit
        int expected;
    };
    // Two handles one unit apart, both in reach of (200, 150). The first in the list that
    // qualifies wins, not the nearest: in point editing that is the rotation centre with index 5.
    // Otherwise it is skipped and the anchor of type 15 answers with 15 - 14 = 1.
    auto specials = [](HxPage& t, BOOL bEditPoints) {
        CFODrawShape* p = t.AddSelected("s", CRect(100, 100, 300, 200));
        t.core.m_specialHandles.RemoveAll();
        t.AddSpecial(CPoint(200, 150), FO_HANDLE_ROTATE_CENTER);
        t.AddSpecial(CPoint(201, 150), 15);
        t.core.m_bEditPoints = bEditPoints;
        int nIndex = -1, nDirection = 0;
        return t.core.HitTestSpecialHandles(p, 200, 150, &nIndex, &nDirection) ? nIndex : -100;
    };
    // The resize handle of a frameless rectangle at the point.
    auto resize = [](HxPage& t, CPoint pt) {
        // Frameless, because only then do the eight resize handles appear. The centres tested come
        // straight from the rectangle (100, 100, 300, 200), for example (300, 150) for the right
        // middle.
        TaggedShape* p = t.AddSelected("r", CRect(100, 100, 300, 200), FALSE);
        t.DrawHandles();
        int nIndex = -1;
        return t.core.HitTestShapeHandles(p, pt.x, pt.y, &nIndex) ? nIndex : -100;
    };
    // A special handle of the type behind one of another kind; -1 unless the direction stays
    // unset.
    auto special = [](HxPage& t, int nType) {
        CFODrawShape* p = t.AddSelected("s", CRect(100, 100, 300, 200));
        t.core.m_specialHandles.RemoveAll();
        // A handle out of reach takes position 0, so the one under test is at position 1. That
        // separates a result derived from the type, such as 16 - 14 = 2, from one that is only the
        // list position, as for type 12.
        t.AddSpecial(CPoint(120, 120), 9);
        t.AddSpecial(CPoint(200, 150), nType);
        t.core.m_bEditPoints = TRUE;
        // The direction starts at 0, so the -1 expected at the end proves that the hit test wrote
        // the handle's unset direction.
        int nIndex = -1, nDirection = 0;
        if (!t.core.HitTestSpecialHandles(p, 205, 155, &nIndex, &nDirection))
            return -100;
        return nDirection == -1 ? nIndex : -1;
    };
    const Case cases[] = {
        {"top-left resize handle", [&](HxPage& t) { return resize(t, CPoint(100, 100)); }, 0},
        {"top centre resize handle", [&](HxPage& t) { return resize(t, CPoint(200, 100)); }, 1},
        {"top-right resize handle", [&](HxPage& t) { return resize(t, CPoint(300, 100)); }, 2},
        {"right centre resize handle", [&](HxPage& t) { return resize(t, CPoint(300, 150)); }, 3},
        {"bottom centre resize handle", [&](HxPage& t) { return resize(t, CPoint(200, 200)); }, 5},
        {"bottom-left resize handle", [&](HxPage& t) { return resize(t, CPoint(100, 200)); }, 6},
        {"left centre resize handle", [&](HxPage& t) { return resize(t, CPoint(100, 150)); }, 7},
        {"a miss on every resize handle leaves the count", [&](HxPage& t) {
             // Called only to build and draw the scene; its answer is dropped. The second call
             // reads the raw index, because the helper would turn a miss into -100 and hide the 8.
             resize(t, CPoint(200, 150));
             int nIndex = -1;
             t.core.HitTestShapeHandles(t.page.GetShapeAt(0), 200, 150, &nIndex);
             return nIndex;
         }, 8},
        {"first anchor", [&](HxPage& t) { return special(t, 14); }, 0},
        {"third anchor", [&](HxPage& t) { return special(t, 16); }, 2},
        {"fourth anchor", [&](HxPage& t) { return special(t, 17); }, 3},
        {"fifth anchor", [&](HxPage& t) { return special(t, 18); }, 4},
        {"text anchor", [&](HxPage& t) { return special(t, 19); }, 6},
        {"a handle of no special type keeps its position", [&](HxPage& t) { return special(t, 12); }, 1},
        {"a multi-selection of frameless shapes has no rotation handle",
         [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200), FALSE);
             t.AddSelected("b", CRect(400, 100, 500, 300), FALSE);
             t.core.m_bFreeRotate = TRUE;
             t.core.UpdateHandleMetrics();
             // Read after the metrics update, so it is the position that belongs to the current
             // selection. With no framed shape selected the hit test must refuse even this exact
             // point.
             const CPoint at = t.core.m_ptRotateHandleStart;
             return t.core.HitTestSelectionRotateHandle(at.x, at.y) ? 1 : -100;
         },
         -100},
        {"a multi-selection with a frame has its rotation handle",
         [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200), FALSE);
             // One shape with a frame is enough: the first of the pair is still frameless, yet the
             // selection has its rotation handle.
             t.AddSelected("b", CRect(400, 100, 500, 300));
             t.core.m_bFreeRotate = TRUE;
             t.core.UpdateHandleMetrics();
             const CPoint at = t.core.m_ptRotateHandleStart;
             return t.core.HitTestSelectionRotateHandle(at.x, at.y) ? 1 : -100;
         },
         1},
        {"a resize-protected link still reports its vertices",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("l", CRect(100, 100, 300, 200), FALSE);
             p->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             // Having editable points outweighs the resize protection. The bottom right corner
             // then answers 2, its place among the vertices, where the same corner of a plain
             // rectangle is resize handle 4.
             t.core.editable.insert(p);
             t.DrawHandles();
             int nIndex = -1;
             return t.core.HitTestShapeHandles(p, 301, 201, &nIndex) ? nIndex : -100;
         },
         2},
        {"a resize-protected rectangle reports no handle",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("r", CRect(100, 100, 300, 200), FALSE);
             t.DrawHandles();
             // Set after the drawing, so the handles are still in the list and the hit test itself
             // has to turn the protected shape down.
             p->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             int nIndex = -1;
             return t.core.HitTestShapeHandles(p, 300, 200, &nIndex) ? nIndex : -100;
         },
         -100},
        {"the bottom-right resize handle is index 4",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("r", CRect(100, 100, 300, 200), FALSE);
             t.DrawHandles();
             int nIndex = -1;
             return t.core.HitTestShapeHandles(p, 299, 199, &nIndex) ? nIndex : -100;
         },
         4},
        {"the rotation centre is passed over outside point editing",
         [&](HxPage& t) { return specials(t, FALSE); }, 1},
        {"the rotation centre is grabbed in point editing", [&](HxPage& t) { return specials(t, TRUE); }, 5},
        {"a turned frame handle reports its type and direction",
         [](HxPage& t) {
             CFODrawShape* p = t.AddSelected("s", CRect(100, 100, 300, 200));
             t.core.m_specialHandles.RemoveAll();
             t.AddSpecial(CPoint(120, 100), 16);
             // Type and direction are packed into one number: type 23 and direction 2 give 23 *
             // 100 + 2 = 2302. The anchor before it is out of reach and must not affect the
             // result.
             t.AddSpecial(CPoint(300, 100), 23, 2);
             int nIndex = -1, nDirection = -1;
             if (!t.core.HitTestSpecialHandles(p, 302, 101, &nIndex, &nDirection))
                 return -100;
             return nIndex * 100 + nDirection;
         },
         2302},
        {"an empty special entry is passed over but keeps its place",
         [](HxPage& t) {
             CFODrawShape* p = t.AddSelected("s", CRect(100, 100, 300, 200));
             t.core.m_specialHandles.RemoveAll();
             // An x of -1 marks an empty entry. It still counts as position 0, so the next handle,
             // whose type 12 reports its position, answers 1.
             t.AddSpecial(CPoint(-1, 150), 14);
             t.AddSpecial(CPoint(200, 150), 12);
             int nIndex = -1, nDirection = 0;
             return t.core.HitTestSpecialHandles(p, 201, 151, &nIndex, &nDirection) ? nIndex : -100;
         },
         1},
        {"one selected shape has no selection frame",
         [](HxPage& t) {
             t.AddSelected("s", CRect(100, 100, 300, 200));
             // A value no handle has. With a single selected shape the test must return 0 and
             // leave the caller's index as it was.
             int nIndex = 99;
             const int nHit = t.core.HitTestSelectionFrame(100, 100, &nIndex);
             return nHit ? -1 : nIndex;
         },
         99},
        {"an all resize-protected multi-selection has no frame handles",
         [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200))->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             t.AddSelected("b", CRect(400, 100, 500, 300))->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             // Both shapes were selected before they were protected, so the summary has to be
             // rebuilt before it can tell that every one is protected.
             t.core.m_listSelected.InvalidateStats();
             int nIndex = 99;
             return t.core.HitTestSelectionFrame(100, 100, &nIndex) ? nIndex : -100;
         },
         -100},
        {"a multi-selection frame corner in shear mode even when resize-protected",
         [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200))->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             t.AddSelected("b", CRect(400, 100, 500, 300))->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             t.core.m_listSelected.InvalidateStats();
             // Shear mode lifts the protection that hides the handles in the case above. (500,
             // 300) is the bottom right corner of the common frame, hence index 4.
             t.core.m_bTransformShear = TRUE;
             int nIndex = 99;
             return t.core.HitTestSelectionFrame(500, 300, &nIndex) ? nIndex : -100;
         },
         4},
        {"control points only on corner links",
         [](HxPage& t) {
             CFODrawShape* p = t.AddSelected("s", CRect(100, 100, 300, 200));
             // The handle lies exactly at the tested point, so only the kind of shape can make the
             // hit test refuse it.
             t.core.m_linkControlHandles.AddHandle(new CFOShapeHandle(CPoint(200, 150), FO_HANDLE_VERTEX));
             int nIndex = -1;
             return t.core.HitTestLinkControlHandle(p, 200, 150, &nIndex) ? nIndex : -100;
         },
         -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxPage t;
        EXPECT_EQ(c.run(t), c.expected);
    }
}

// A selected corner or break-centre link shows a green control square in the middle of each
// segment, and a press there hits it.
TEST(CanvasHitTest, BendLinksShowAndHitAControlHandleOnEverySegment)
{
    struct Case {
        const char* name;
        // Creates the link afresh for each case; the page takes it over in AddShape.
        std::function<CFOLinkShape*()> make;
    } cases[] = {
        {"turn corner", [] { return new CFOTurnCornerLinkShape; }},
        {"break centre", [] { return new CFOPBreakCenterLinkShape; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxPage t;
        CFOLinkShape* pLink = c.make();
        // One right angle: first to the right, then down, which gives a horizontal and a vertical
        // segment.
        const POINT pts[3] = {{100, 100}, {300, 100}, {300, 300}};
        // No ports are passed, so both ends are free and no other shape is needed. The bounds are
        // refreshed before the link goes onto the page.
        pLink->SetPointsAndPorts(pts, 3, nullptr, nullptr);
        pLink->UpdateBounds();
        t.page.AddShape(pLink);
        t.core.AddToSelection(pLink);
        // Draws like DrawHandles but into an image the test keeps, since the pixels are read back
        // below.
        CImageDC dc(800, 600);
        // A plain white ground, so every green pixel found later comes from the selection drawing.
        dc.FillSolidRect(0, 0, 800, 600, 0xFFFFFF);
        t.core.PrepareDC(&dc, TRUE);
        t.core.DrawSelectionFeedback(&dc, CRect(-5000, -5000, 5000, 5000));
        // Finishes pending drawing before single pixels are read from the image.
        dc.Flush();
        // Counts the pure green pixels in a square of 17 x 17 device pixels round the point;
        // blended edge pixels of another shade do not count.
        auto greenAround = [&](CPoint ptLogical) {
            const CPoint p = t.Device(ptLogical);
            int n = 0;
            for (int y = p.y - 8; y <= p.y + 8; ++y)
                for (int x = p.x - 8; x <= p.x + 8; ++x)
                    n += dc.GetImage()->pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
            return n;
        };
        // The number of points is asked of the link and not taken from the array, because a link
        // type may lay out its own bends.
        const int nPoints = pLink->GetPointCount();
        ASSERT_GE(nPoints, 3);
        for (int i = 0; i + 1 < nPoints; ++i) {
            SCOPED_TRACE(i);
            const CPoint a = pLink->GetPoint(i), b = pLink->GetPoint(i + 1);
            // The whole-number middle of the segment: (100, 100) to (300, 100) gives (200, 100).
            const CPoint mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            EXPECT_GT(greenAround(mid), 4);
            int nIndex = -1;
            EXPECT_EQ(t.core.HitTestLinkControlHandle(pLink, mid.x + 1, mid.y, &nIndex), pLink);
            // Control handles are numbered like the segments, so handle i belongs to the segment
            // from point i to point i + 1.
            EXPECT_EQ(nIndex, i);
        }
        EXPECT_EQ(greenAround(pLink->GetPoint(nPoints - 1)), 0);  // an end: no control handle
    }
}

// Checks the foot of the perpendicular from a point to the endless line through two others. For
// (0, 0) to (3, 1) and the point (1, 1) the factor is (3 + 1) / 10 = 0.4, which gives (1.2, 0.4).
// The factor is not limited to the segment: in the fifth case it is 1.5. Two equal points would
// mean dividing by zero, so that case must return the point itself.
TEST(CanvasHitTest, ProjectPointOnLine)
{
    struct Case {
        int x1, y1, x2, y2, px, py;
        CPoint foot;
    };
    const Case cases[] = {
        {0, 0, 100, 0, 40, 30, CPoint(40, 0)},     // horizontal
        {0, 0, 0, 100, 30, 40, CPoint(0, 40)},     // vertical
        {0, 0, 100, 100, 100, 0, CPoint(50, 50)},  // diagonal
        {0, 0, 3, 1, 1, 1, CPoint(1, 0)},          // (1.2, 0.4) rounded
        {0, 0, 100, 0, 150, 5, CPoint(150, 0)},    // beyond the second point
        {7, 7, 7, 7, 20, 30, CPoint(7, 7)},        // no line: the point itself
    };
    for (const Case& c : cases) {
        // Starts at a point no case expects, so a result that was not written is noticed.
        POINT out{-1, -1};
        CFOViewCore::ProjectPointOnLine(&out, c.x1, c.y1, c.x2, c.y2, c.px, c.py);
        EXPECT_EQ(CPoint(out), c.foot) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

// ---------------------------------------------------------------------------------------
// Hover cursors

// A corner link whose second segment runs horizontally.
class HxCornerLink : public TaggedShape, public FOCornerLinkOps {
public:
    using TaggedShape::TaggedShape;
    // Only the second segment is horizontal, so the up and down cursor appears only if the hover
    // passes on the index of the handle really hit.
    BOOL IsHorizontalSegment(int nIndex) override { return nIndex == 1; }
};

// A link with control points that is no corner link.
class HxPlainLink : public TaggedShape, public FOCornerLinkOps {
public:
    using TaggedShape::TaggedShape;
    // Offers the same interface as the corner link but denies being one, which leads the hover to
    // a cursor of its own, 28486, for the control point.
    BOOL IsTurnCornerLink() override { return FALSE; }
};

// The cursors a hover sets (empty: the cursor is kept) and its answer, for a device point.
TEST(CanvasHover, CursorTable)
{
    // An empty cursor list with the answer TRUE means that the hover recognised the place but left
    // the cursor alone, as for locked or protected handles. Two entries mean that the cursor was
    // set twice, the last one staying.
    struct Case {
        const char* name;
        std::function<CPoint(HxPage&)> setup;  // answers the logical point
        UINT flags;
        std::vector<int> cursors;
        BOOL answer;
    };
    // Uses the shape that keeps its handle under protection, so both variants find the same point
    // and differ only in whether the cursor changes.
    auto rotation = [](HxPage& t, BOOL bProtect) {
        auto* p = new HxTurnableShape("r", CRect(100, 100, 300, 200));
        t.page.AddShape(p);
        t.core.AddToSelection(p);
        p->SetPropBool(P_ID_ROTATEPROTECT, bProtect);
        CPoint pt;
        EXPECT_TRUE(p->GetRotateHandlePoint(pt));
        return pt;
    };
    auto corner = [](HxPage& t, BOOL bLock) {
        TaggedShape* p = t.AddSelected("r", CRect(100, 100, 300, 200), FALSE);
        p->SetPropBool(P_ID_LOCK, bLock);
        // Drawn after the lock is set; the locked shape's corner must still be recognised, only
        // without a new cursor.
        t.DrawHandles();
        return CPoint(100, 100);
    };
    auto edited = [](HxPage& t, const CPoint& pt) {
        // The edited shape lies at (400, 100, 600, 200), away from the points tested, so the
        // cursor must follow from the open editor and not from the shape under the mouse.
        auto* p = new HxEditedShape("e", CRect(400, 100, 600, 200));
        t.page.AddShape(p);
        p->AddRef();  // the core's reference, dropped by the scene
        p->Open();
        t.core.m_pEditTextShape = p;
        return pt;
    };
    auto ported = [](HxPage& t, const CRect& rcOwner) {
        // The port is moved close to the owner's centre, so one point tests both. The owner of 30
        // x 10 still offers its port, although one side is under 20; the one of 15 x 15 does not,
        // and the hover treats the place as plain shape.
        auto* pOwner = new PortedShape(rcOwner);
        FakePort* pPort = pOwner->NewPort("p");
        const CPoint c = rcOwner.CenterPoint();
        t.page.AddShape(pOwner);
        pOwner->UpdateBounds();
        pPort->OffsetShape(c.x - 2, c.y - 2);
        return c;
    };
    // A control point of a selected link at (250, 150).
    auto linkPoint = [](HxPage& t, TaggedShape* p, BOOL bLock) {
        t.page.AddShape(p);
        t.core.AddToSelection(p);
        p->SetPropBool(P_ID_LOCK, bLock);
        // Leaves one control point in the list, so the hit is certain to be index 0. When the link
        // is locked that point is passed over and the shape itself answers with 28225.
        t.core.m_linkControlHandles.RemoveAll();
        t.core.m_linkControlHandles.AddHandle(new CFOShapeHandle(CPoint(250, 150), FO_HANDLE_VERTEX));
        return CPoint(251, 151);
    };
    // A table of 3 x 3 cells of 50 x 20 from (20, 30).
    auto table = [](HxPage& t, const CPoint& pt) {
        auto* pTable = new CFOPTableShape;
        CArray<int, int> widths, heights;
        for (int i = 0; i < 3; ++i) {
            widths.Add(50);
            heights.Add(20);
        }
        // The column edges are at x = 20, 70, 120 and 170, the row edges at y = 30, 50, 70 and 90.
        // So (69, 40) is one unit from a column edge and (45, 49) one unit from a row edge. (80,
        // 35) and (25, 60) are 5 units inside the top and left borders, and (45, 40) is the middle
        // of the first cell.
        pTable->CreateFromSizes(CPoint(20, 30), widths, heights, CString());
        t.page.AddShape(pTable);
        return pt;
    };
    // A point of the page frame (-1 left or top, 0 middle, 1 right or bottom), both page
    // options set.
    auto pageFrame = [](HxPage& t, int nX, int nY, BOOL bSelect) {
        // Both options are needed before the page frame reacts to the mouse; the cases that expect
        // no reaction take one of them away or select a shape.
        t.page.SetLayoutOptionA(TRUE);
        t.page.SetLayoutOptionB(1);
        if (bSelect) {
            t.AddSelected("s", CRect(100, 100, 200, 200));
            t.DrawHandles();
        }
        const CRect rc = t.page.GetOutlineShape()->GetBoundRect();
        const CPoint c = rc.CenterPoint();
        return CPoint(nX < 0 ? rc.left : nX > 0 ? rc.right : c.x, nY < 0 ? rc.top : nY > 0 ? rc.bottom : c.y);
    };
    // A list of three rows, drawn once so that its header arrows have their place; the point
    // chosen from the drawn list.
    auto list = [](HxPage& t, const std::function<CPoint(CFOListCtrlShape*)>& at) {
        auto* pList = new CFOListCtrlShape;
        const CRect rc(100, 100, 300, 220);
        pList->CreateWithItems(u"First\nSecond\nThird", &rc, u"List");
        t.page.AddShape(pList);
        CImageDC dc(400, 300);
        pList->OnDraw(&dc);
        // Called only after the drawing, since the arrow and row rectangles are read from the
        // drawn list.
        return at(pList);
    };
    // A sub-graph with a child, drawn once: its expand button is at its top left corner.
    auto subGraph = [](HxPage& t, const CPoint& pt) {
        auto* pSubGraph = new CFOPSubGraphShape;
        pSubGraph->Create(CRect(100, 100, 300, 300), CString());
        // The child fills the whole sub-graph, so the expand button has to win over it at (104,
        // 104), while (200, 250) gives the ordinary shape cursor.
        pSubGraph->AddChild(new TaggedShape("x", CRect(100, 100, 300, 300)));
        t.page.AddShape(pSubGraph);
        CImageDC dc(400, 400);
        pSubGraph->OnDraw(&dc);
        return pt;
    };
    const Case cases[] = {
        {"a list's next arrow",
         [&](HxPage& t) { return list(t, [](CFOListCtrlShape* p) { return p->GetScrollDownRect().CenterPoint(); }); }, 0,
         {28354}, TRUE},
        {"a list's previous arrow",
         [&](HxPage& t) { return list(t, [](CFOListCtrlShape* p) { return p->GetScrollUpRect().CenterPoint(); }); }, 0,
         {28354}, TRUE},
        {"a list's row", [&](HxPage& t) { return list(t, [](CFOListCtrlShape* p) { return p->GetItemAt(1)->m_rcItem.CenterPoint(); }); },
         0, {28225}, TRUE},
        {"a sub-graph's expand button", [&](HxPage& t) { return subGraph(t, CPoint(104, 104)); }, 0, {28354}, TRUE},
        {"a sub-graph away from its button", [&](HxPage& t) { return subGraph(t, CPoint(200, 250)); }, 0, {28225}, TRUE},
        {"the rotation handle", [&](HxPage& t) { return rotation(t, FALSE); }, 0, {28358}, TRUE},
        {"the rotation handle of a rotate-protected shape",
         [&](HxPage& t) { return rotation(t, TRUE); }, 0, {}, TRUE},
        {"a corner handle", [&](HxPage& t) { return corner(t, FALSE); }, 0, {28275}, TRUE},
        {"a locked shape's corner handle", [&](HxPage& t) { return corner(t, TRUE); }, 0, {}, TRUE},
        {"a corner handle with the y axis flipped",
         [&](HxPage& t) {
             // Set before the scene is built. With y pointing up, the top left corner appears at
             // the bottom left on screen, so the other diagonal cursor, 28274 in place of 28275,
             // is right.
             t.core.SetYDirection(-1);
             return corner(t, FALSE);
         },
         0, {28274}, TRUE},
        {"the top right frame handle with the y axis flipped",
         [](HxPage& t) {
             // The same swap for the turned frame: its top right handle appears at the bottom
             // right on screen and takes 28275.
             t.core.SetYDirection(-1);
             t.AddSelected("s", CRect(100, 100, 300, 200));
             t.DrawHandles();
             return CPoint(300, 100);
         },
         0, {28275}, TRUE},
        {"a corner handle in shear mode",
         [&](HxPage& t) {
             t.core.m_bTransformShear = TRUE;
             return corner(t, FALSE);
         },
         0, {28354}, TRUE},
        {"a top middle handle in shear mode",
         [&](HxPage& t) {
             t.core.m_bTransformShear = TRUE;
             // Called for its scene only; its corner point is replaced by the top middle. That
             // handle slides sideways when shearing, hence the left and right cursor 29193.
             corner(t, FALSE);
             return CPoint(200, 100);
         },
         0, {29193}, TRUE},
        {"a multi-selection's left middle handle in shear mode",
         [](HxPage& t) {
             t.core.m_bTransformShear = TRUE;
             t.AddSelected("a", CRect(100, 100, 300, 200));
             t.AddSelected("b", CRect(400, 100, 500, 300));
             // The left middle of the common frame (100, 100, 500, 300). Nothing is drawn first:
             // the frame's handles are found without the drawn lists.
             return CPoint(100, 200);
         },
         0, {29192}, TRUE},
        {"a multi-selection's bottom middle handle", [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200));
             t.AddSelected("b", CRect(400, 100, 500, 300));
             return CPoint(300, 300);
         },
         0, {28263}, TRUE},
        {"a vertex of a link, with Ctrl on a link of four points",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("l", CRect(100, 100, 300, 200), FALSE);
             t.core.editable.insert(p);
             t.DrawHandles();
             return CPoint(300, 200);
         },
         MK_CONTROL, {28443}, TRUE},
        {"a corner link's horizontal segment",
         [](HxPage& t) {
             auto* p = new HxCornerLink("k", CRect(100, 100, 300, 200));
             t.page.AddShape(p);
             t.core.AddToSelection(p);
             t.core.m_linkControlHandles.RemoveAll();
             // Two control points 50 units apart, and the mouse is near the second. Its index 1 is
             // the horizontal segment, which can only move up and down, hence 28263.
             t.core.m_linkControlHandles.AddHandle(new CFOShapeHandle(CPoint(200, 150), FO_HANDLE_VERTEX));
             t.core.m_linkControlHandles.AddHandle(new CFOShapeHandle(CPoint(250, 150), FO_HANDLE_VERTEX));
             return CPoint(251, 151);
         },
         0, {28263}, TRUE},
        {"a turned-frame handle's direction", [](HxPage& t) {
             t.AddSelected("s", CRect(100, 100, 300, 200));
             t.DrawHandles();
             return CPoint(300, 150);
         },
         0, {28272}, TRUE},
        {"the rotation-centre anchor in point editing",
         [](HxPage& t) {
             t.AddSelected("s", CRect(100, 100, 300, 200));
             t.core.m_specialHandles.RemoveAll();
             t.AddSpecial(CPoint(200, 150), FO_HANDLE_ROTATE_CENTER);
             t.core.m_bEditPoints = TRUE;
             return CPoint(200, 150);
         },
         0, {28505}, TRUE},
        {"an anchor", [](HxPage& t) {
             t.AddSelected("s", CRect(100, 100, 300, 200));
             t.core.m_specialHandles.RemoveAll();
             t.AddSpecial(CPoint(200, 150), 14);
             return CPoint(200, 150);
         },
         0, {29000}, TRUE},
        {"a shape", [](HxPage& t) {
             t.Add("s", CRect(100, 100, 300, 200));
             return CPoint(200, 150);
         },
         0, {28225}, TRUE},
        {"a move-protected shape", [](HxPage& t) {
             // The move cursor is set first and then replaced by 32512, and the hover answers
             // FALSE; the recorded list keeps both steps.
             t.Add("s", CRect(100, 100, 300, 200))->SetPropBool(P_ID_MOVEPROTECT, TRUE);
             return CPoint(200, 150);
         },
         0, {28225, 32512}, FALSE},
        {"a shape in multi-select mode", [](HxPage& t) {
             t.core.m_bMultiSelectMode = TRUE;
             t.Add("s", CRect(100, 100, 300, 200));
             return CPoint(200, 150);
         },
         0, {29175}, TRUE},
        {"a free port on an owner of 30 x 10",
         [&](HxPage& t) { return ported(t, CRect(600, 600, 630, 610)); }, 0, {28354}, TRUE},
        {"a port whose owner is under 20 x 20",
         [&](HxPage& t) { return ported(t, CRect(600, 600, 615, 615)); }, 0, {28225}, TRUE},
        {"a corner handle in bend mode",
         [&](HxPage& t) {
             t.core.m_bTransformBend = TRUE;
             return corner(t, FALSE);
         },
         0, {29236}, TRUE},
        {"a corner handle in free-mirror mode",
         [&](HxPage& t) {
             t.core.m_bTransformMirror = TRUE;
             return corner(t, FALSE);
         },
         0, {29173}, TRUE},
        {"a corner handle while the hover mode 136 is on",
         [&](HxPage& t) {
             // Hover mode 136 does not touch the handles: the corner keeps its usual cursor. Over
             // the body of a shape the same mode does change it.
             t.core.m_nTrackMode = 136;
             return corner(t, FALSE);
         },
         0, {28275}, TRUE},
        {"a vertex of a link, without Ctrl",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("l", CRect(100, 100, 300, 200), FALSE);
             t.core.editable.insert(p);
             t.DrawHandles();
             return CPoint(300, 200);
         },
         0, {28442}, TRUE},
        {"the outline of a selected link, with Ctrl",
         [](HxPage& t) {
             TaggedShape* p = t.AddSelected("l", CRect(100, 100, 300, 200), FALSE);
             t.core.editable.insert(p);
             t.DrawHandles();
             // Well away from all four corners, so no vertex is hit and the link itself answers,
             // with the cursor a vertex shows when Ctrl is up.
             return CPoint(200, 150);
         },
         MK_CONTROL, {28442}, TRUE},
        {"the rotation handle of a multi-selection",
         [](HxPage& t) {
             t.AddSelected("a", CRect(100, 100, 300, 200));
             t.AddSelected("b", CRect(400, 100, 500, 300));
             // Read straight after selecting, without a metrics update or drawing, so the case
             // also relies on selecting alone to place the handle.
             return t.core.m_ptRotateHandleStart;
         },
         0, {28358}, TRUE},
        {"a multi-selection's corner handle in bend mode",
         [](HxPage& t) {
             t.core.m_bTransformBend = TRUE;
             t.AddSelected("a", CRect(100, 100, 300, 200));
             t.AddSelected("b", CRect(400, 100, 500, 300));
             return CPoint(500, 300);
         },
         0, {29236}, TRUE},
        {"a multi-selection's corner handle in free-mirror mode",
         [](HxPage& t) {
             t.core.m_bTransformMirror = TRUE;
             t.AddSelected("a", CRect(100, 100, 300, 200));
             t.AddSelected("b", CRect(400, 100, 500, 300));
             return CPoint(500, 300);
         },
         0, {29173}, TRUE},
        {"a control point of a link that is no corner link",
         [&](HxPage& t) { return linkPoint(t, new HxPlainLink("k", CRect(100, 100, 300, 200)), FALSE); }, 0,
         {28486}, TRUE},
        {"a corner link's control point in free-mirror mode",
         [&](HxPage& t) {
             t.core.m_bTransformMirror = TRUE;
             return linkPoint(t, new HxCornerLink("k", CRect(100, 100, 300, 200)), FALSE);
         },
         0, {29173}, TRUE},
        {"a locked corner link's control point: the shape below it",
         [&](HxPage& t) { return linkPoint(t, new HxCornerLink("k", CRect(100, 100, 300, 200)), TRUE); }, 0,
         {28225}, TRUE},
        {"a shape while the hover mode 136 is on",
         [](HxPage& t) {
             t.core.m_nTrackMode = 136;
             t.Add("s", CRect(100, 100, 300, 200));
             return CPoint(200, 150);
         },
         0, {32512}, TRUE},
        {"a rotate-protected shape while the hover mode 136 is on",
         [](HxPage& t) {
             t.core.m_nTrackMode = 136;
             // The mode's cursor is set, then set again as the protection refuses the turn. The
             // two equal entries are intended, and the answer becomes FALSE.
             t.Add("s", CRect(100, 100, 300, 200))->SetPropBool(P_ID_ROTATEPROTECT, TRUE);
             return CPoint(200, 150);
         },
         0, {32512, 32512}, FALSE},
        {"a move-protected shape in multi-select mode",
         [](HxPage& t) {
             t.core.m_bMultiSelectMode = TRUE;
             t.Add("s", CRect(100, 100, 300, 200))->SetPropBool(P_ID_MOVEPROTECT, TRUE);
             return CPoint(200, 150);
         },
         0, {29175, 32512}, FALSE},
        {"a shape outside design mode",
         [](HxPage& t) {
             // Outside design mode the shape under the mouse is ignored: same cursor and answer as
             // over empty canvas.
             t.page.SetDesignMode(FALSE);
             t.Add("s", CRect(100, 100, 300, 200));
             return CPoint(200, 150);
         },
         0, {32512}, FALSE},
        {"a table's column edge", [&](HxPage& t) { return table(t, CPoint(69, 40)); }, 0, {29166}, TRUE},
        {"a table's row edge", [&](HxPage& t) { return table(t, CPoint(45, 49)); }, 0, {29167}, TRUE},
        {"a table's column header", [&](HxPage& t) { return table(t, CPoint(80, 35)); }, 0, {29271}, TRUE},
        {"a table's row header", [&](HxPage& t) { return table(t, CPoint(25, 60)); }, 0, {29272}, TRUE},
        {"inside a table's cell", [&](HxPage& t) { return table(t, CPoint(45, 40)); }, 0, {32512}, TRUE},
        {"empty canvas", [](HxPage&) { return CPoint(700, 500); }, 0, {32512}, FALSE},
        {"a text edited in place, over empty canvas", [&](HxPage& t) { return edited(t, CPoint(700, 500)); }, 0,
         {32513}, TRUE},
        {"a text edited in place, over a handle of the selection",
         [&](HxPage& t) {
             // Puts a real corner handle under the point first, to show that an open text editor
             // takes precedence over the selection's handles.
             corner(t, FALSE);
             return edited(t, CPoint(100, 100));
         },
         0, {32513}, TRUE},
        {"a page frame handle with nothing selected and both page options set",
         [](HxPage& t) {
             t.page.SetLayoutOptionA(TRUE);
             t.page.SetLayoutOptionB(1);
             const CRect rc = t.page.GetOutlineShape()->GetBoundRect();
             return CPoint(rc.right, rc.CenterPoint().y);
         },
         0, {32644}, TRUE},
        {"a page frame handle without the page options",
         [](HxPage& t) {
             t.page.SetLayoutOptionA(FALSE);
             const CRect rc = t.page.GetOutlineShape()->GetBoundRect();
             return CPoint(rc.right, rc.CenterPoint().y);
         },
         0, {32512}, FALSE},
        {"the bottom right page frame handle", [&](HxPage& t) { return pageFrame(t, 1, 1, FALSE); }, 0, {32642},
         TRUE},
        {"the bottom middle page frame handle", [&](HxPage& t) { return pageFrame(t, 0, 1, FALSE); }, 0, {32645},
         TRUE},
        {"the top left page frame handle: answered, cursor kept", [&](HxPage& t) { return pageFrame(t, -1, -1, FALSE); },
         0, {}, TRUE},
        {"a page frame handle while a shape is selected", [&](HxPage& t) { return pageFrame(t, 1, 0, TRUE); }, 0,
         {32512}, FALSE},
        {"a page frame handle with only the first page option",
         [&](HxPage& t) {
             // The helper sets both options, so the second is taken back afterwards; the first
             // alone must not be enough.
             const CPoint pt = pageFrame(t, 1, 0, FALSE);
             t.page.SetLayoutOptionB(0);
             return pt;
         },
         0, {32512}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HxPage t;
        // The setup runs before the conversion, so the device point already reflects a y direction
        // or other view setting the case has changed.
        const CPoint pt = t.Device(c.setup(t));
        // Selecting and drawing in the setup may have set cursors of their own; only those of the
        // hover count.
        t.core.cursors.clear();
        EXPECT_EQ(t.core.UpdateHoverCursor(c.flags, pt.x, pt.y), c.answer);
        // Compares order and repeats too, so an extra cursor change fails the case even if the
        // final cursor is right.
        EXPECT_EQ(t.core.cursors, c.cursors);
    }
}

// The hosts load every canvas cursor id by resource; without installed pictures each one
// still gives a cursor of the nearest system shape.
TEST(CanvasHover, EveryCursorIdLoads)
{
    struct Case {
        int id;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {28225, Qt::SizeAllCursor},      {28251, Qt::ArrowCursor},     {28263, Qt::SizeVerCursor},
        {28272, Qt::SizeHorCursor},      {28274, Qt::SizeBDiagCursor}, {28275, Qt::SizeFDiagCursor},
        {28303, Qt::CrossCursor},        {28354, Qt::PointingHandCursor}, {28356, Qt::OpenHandCursor},
        {28358, Qt::CrossCursor},        {28442, Qt::CrossCursor},
        {28443, Qt::CrossCursor},        {28486, Qt::CrossCursor},     {28505, Qt::CrossCursor},
        {29000, Qt::ClosedHandCursor},   {29166, Qt::SplitHCursor},    {29167, Qt::SplitVCursor},
        {29173, Qt::CrossCursor},        {29175, Qt::SizeAllCursor},   {29192, Qt::SizeVerCursor},
        {29193, Qt::SizeHorCursor},      {29236, Qt::CrossCursor},     {29271, Qt::UpArrowCursor},
        {29272, Qt::ArrowCursor},        {28217, Qt::CrossCursor},     {28230, Qt::CrossCursor},
        {28371, Qt::CrossCursor},        {28459, Qt::CrossCursor},     {28510, Qt::CrossCursor},
        {29001, Qt::CrossCursor},        {29002, Qt::CrossCursor},     {29191, Qt::PointingHandCursor},
    };
    for (const Case& c : cases) {
        // FALSE asks for an application resource and not a stock system cursor; every id in this
        // table is below the stock range that starts at 32512.
        HCURSOR hCursor = AfxLoadCursor(static_cast<UINT>(c.id), FALSE);
        // Stops the test on a null cursor, so that its shape is not asked for.
        ASSERT_NE(hCursor, nullptr) << c.id;
        EXPECT_EQ(AfxGetCursorShape(hCursor), int(c.shape)) << c.id;
    }
}

// Each tool command arms the canvas with a cursor that loads: a tool never shows the plain
// arrow for want of a picture.
TEST(CanvasHover, EveryToolCommandShowsACursor)
{
    // Declared before the core, so it is destroyed after it and the core never outlives the page
    // it shows.
    auto pPage = MakePage(400, 300);
    BareCore core;
    LayOut(core, pPage.get(), 400, 300);
    int nTools = 0;
    // Tries the whole range of ids without a list of tools. Ids that are not accepted, or that set
    // no cursor, are skipped, so a new tool within the range is covered without a change here.
    for (UINT nID = 41000; nID < 41400; ++nID) {
        core.cursors.clear();
        if (!core.OnToolCommand(nID) || core.cursors.empty())
            continue;
        ++nTools;
        for (int nCursor : core.cursors) {
            // Stock cursors and the canvas's own are loaded in different ways, so the flag is
            // derived from the id: 32512 and above are stock.
            const BOOL bStock = nCursor >= 32512;
            EXPECT_NE(AfxLoadCursor(static_cast<UINT>(nCursor), bStock), nullptr) << nID << " cursor " << nCursor;
        }
    }
    // Keeps the test from passing on nothing: if the commands were no longer accepted, the loop
    // would skip every id without a single check.
    EXPECT_GT(nTools, 30);
}

// ---------------------------------------------------------------------------------------
// Capture

TEST(CanvasCapture, TakenAndReleasedByTheHostWindow)
{
    auto pPage = MakePage(400, 300);
    // A real window is needed here, because the capture belongs to a window and the cores of the
    // other tests have none.
    CanvasFrame frame(pPage.get(), 300, 200);
    PageView& view = frame.View();
    EXPECT_FALSE(view.HasCapture());
    EXPECT_TRUE(view.CaptureMouse());
    EXPECT_TRUE(view.HasCapture());
    // Checks the toolkit's own record as well as the view's answer, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(CWnd::GetCapture(), &view);
    // Taking the capture twice must succeed, and the single release that follows must still free
    // it: captures are not counted.
    EXPECT_TRUE(view.CaptureMouse());  // held already
    EXPECT_TRUE(view.ReleaseMouseCapture());
    EXPECT_FALSE(view.HasCapture());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(view.ReleaseMouseCapture());  // nothing held

    BareCore bare;  // no window: nothing to capture
    // Without a window taking the capture fails, but releasing still answers TRUE, since the
    // wanted state, nothing held, already applies. Cleanup code may therefore release without
    // asking first.
    EXPECT_FALSE(bare.CaptureMouse());
    EXPECT_FALSE(bare.HasCapture());
    EXPECT_TRUE(bare.ReleaseMouseCapture());
}

}  // namespace

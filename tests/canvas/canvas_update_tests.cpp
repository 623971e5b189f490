// The canvas after each action that the page's history runs, undoes or redoes: the selection
// it leaves and the areas it repaints; and the page's notifications.
#include "canvas_select_support.h"
#include "link_fakes.h"

#include "action/foactionhooks.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "action/foactiontypes.h"
#include "action/foactionmacro.h"
#include "action/foaddremoveaction.h"
#include "action/foalignaction.h"
#include "action/fogroupaction.h"
#include "action/folinkaction.h"
#include "action/fomoveaction.h"
#include "action/forotateaction.h"
#include "action/fopropmacro.h"
#include "page/fomodelobserver.h"
#include "page/foprintsetup.h"
#include "page/foportlinks.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "links/folinkshape.h"
#include "page/fobandshape.h"
#include "ports/foportshape.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"

#include <string>
#include <vector>

namespace {

// The history reports its actions to the canvases only while a main frame exists.
class QuietFrame : public FOMainFrameStatus {
public:
    void SetMessageText(const CString&) override {}
};

// An action of the layer family: it changes nothing the canvas shows.
class LayerStep : public CFOAction {
public:
    explicit LayerStep(CFODataModel* pModel, int nType) : CFOAction(pModel), m_nType(nType) {}
    int GetActionType() const override { return m_nType; }
    BOOL Execute() override { return TRUE; }
    CFOBaseAction* MakeUndoAction() override { return new LayerStep(m_pModel, m_nType); }
    CFOBaseAction* MakeRedoAction() override { return new LayerStep(m_pModel, m_nType); }
    void GetActionName(CString& strName) const override { strName = u"layer"; }

private:
    int m_nType;
};

class LayerCore : public RecordingCore {
public:
    void OnLayerActionDone(int nType) override { layerTypes.push_back(nType); }
    std::vector<int> layerTypes;
};

// Keeps what the view update hands to the direct-macro hook.
class MacroCore : public RecordingCore {
public:
    void ApplyDirectMacro(CFODirectActionMacro* pMacro, CFOCompList* pList) override
    {
        macros.push_back(pMacro);
        listed.push_back(ListOrder(*pList));
    }
    std::vector<CFODirectActionMacro*> macros;
    std::vector<std::string> listed;
};

class CanvasUpdate : public SelectPage {
protected:
    CanvasUpdate() { m_pOld = FOSetMainFrameStatus(&m_frame); }
    ~CanvasUpdate() override { FOSetMainFrameStatus(m_pOld); }

    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (CFODrawShape* p : shapes)
            core.AddToSelection(p);
        core.CheckSelectionChanged(FALSE);
        core.rects.clear();
        core.hooks.clear();
    }
    // The row of context icons of a single selected shape: 24 pixels for each, leftwards from
    // its top right corner, 8 below it.
    CRect IconRow(CFODrawShape* pShape)
    {
        CPoint pt(pShape->GetBoundRect().right, pShape->GetBoundRect().top);
        core.LPtoDPPoint(&pt);
        const int nIcons = static_cast<int>(core.m_portMarkers.GetCount());
        return CRect(pt.x - 24 * nIcons, pt.y + 8, pt.x - 4, pt.y + 28);  // 20 x 20 boxes, 24 apart
    }
    static bool Covers(const CRect& outer, const CRect& inner)
    {
        CRect rc;
        rc.UnionRect(outer, inner);
        return rc == outer;
    }
    static bool Meets(const CRect& a, const CRect& b)
    {
        CRect rc;
        return rc.IntersectRect(a, b) != FALSE;
    }
    std::vector<Bounds> Rects() const
    {
        std::vector<Bounds> out;
        for (const CRect& rc : core.rects)
            out.emplace_back(rc);
        return out;
    }

private:
    QuietFrame m_frame;
    FOMainFrameStatus* m_pOld = nullptr;
};

TEST_F(CanvasUpdate, AddSelectsTheNewShapeAndUndoRepaintsItsOldArea)
{
    auto shapes = AddRow(2);
    for (BOOL bLayout : {FALSE, TRUE}) {
        SCOPED_TRACE(bLayout);
        page.SetLayoutOptionA(bLayout);
        page.SetLayoutOptionB(bLayout);
        Select({shapes[0]});
        auto* pNew = new TaggedShape("x", CRect(300, 300, 320, 320), &live);
        ASSERT_TRUE(Do(new CFOAddCompAction(&page, pNew)));
        EXPECT_EQ(ListOrder(core.m_listSelected), "x");
        // The new shape's row of context icons, then the old selection and the new shape, which
        // lie apart: three areas.
        ASSERT_EQ(core.rects.size(), 3u);
        EXPECT_EQ(core.rects[0], IconRow(pNew));
        EXPECT_EQ(Rects()[1], Bounds(Grown(shapes[0]->GetNormalRect())));
        EXPECT_EQ(Rects()[2], Bounds(Grown(Outline(pNew))));
        EXPECT_EQ(core.hooks.size(), 1u);

        core.rects.clear();
        const CRect rcNew = Grown(Outline(pNew));
        History().UndoAction();
        EXPECT_TRUE(core.m_listSelected.IsEmpty());
        // The removed shape's old area, and with both layout options the page border.
        ASSERT_EQ(core.rects.size(), bLayout ? 2u : 1u);
        EXPECT_TRUE(Covers(core.rects[0], rcNew));
        EXPECT_FALSE(Meets(core.rects[0], Grown(shapes[1]->GetNormalRect())));
        if (bLayout) {
            CRect rcPage = core.GetModelPageRect();
            rcPage.InflateRect(4, 4);
            EXPECT_EQ(Rects()[1], Bounds(Grown(rcPage)));
        }

        // Redone: selected again.
        History().RedoAction();
        EXPECT_EQ(ListOrder(core.m_listSelected), "x");
        History().UndoAction();
    }
}

TEST_F(CanvasUpdate, MoveRepaintsWhereTheShapeWasAndWhereItIs)
{
    auto shapes = AddRow(3);
    struct Case {
        const char* name;
        int dx;
        size_t nRects;
    };
    for (const Case& c : {Case{"near", 5, 1}, Case{"apart", 400, 2}}) {
        SCOPED_TRACE(c.name);
        Select({shapes[1]});
        const CRect rcOld = shapes[1]->GetNormalRect();
        ASSERT_TRUE(Do(new CFOMoveCompAction(&page, shapes[1], c.dx, 0)));
        EXPECT_EQ(ListOrder(core.m_listSelected), "b");
        ASSERT_EQ(core.rects.size(), c.nRects);
        const CRect rcNow = shapes[1]->GetNormalRect();
        const CRect rcOldArea = Grown(rcOld), rcNowArea = Grown(rcNow);
        if (c.nRects == 2) {
            EXPECT_TRUE(Covers(core.rects[0], rcOldArea));
            EXPECT_FALSE(Meets(core.rects[0], rcNowArea));
            EXPECT_TRUE(Covers(core.rects[1], rcNowArea));
            EXPECT_FALSE(Meets(core.rects[1], rcOldArea));
        } else {
            EXPECT_TRUE(Covers(core.rects[0], Grown(Union(rcOld, rcNow))));
        }
        // The selection did not change, yet the hook still runs.
        EXPECT_EQ(core.hooks.size(), 1u);
        History().UndoAction();
    }
}

// A single shape's context icons follow it: a move repaints their row where it was drawn and
// where it is now.
TEST_F(CanvasUpdate, MoveRepaintsTheContextIconsWhereTheyWereAndWhereTheyAre)
{
    auto shapes = AddRow(3);
    Select({shapes[1]});
    core.ClearPortMarkers();
    core.AddPortMarker(new CFOPortMarkerHandle(31000));
    CImageDC dc(1200, 900);
    const int nSaved = dc.SaveDC();
    core.PrepareDCZoomed(&dc);
    core.DrawSelectionFeedback(&dc, CRect(0, 0, 1000, 1000));
    dc.RestoreDC(nSaved);
    const CRect rcBefore = IconRow(shapes[1]);
    core.rects.clear();
    ASSERT_TRUE(Do(new CFOMoveCompAction(&page, shapes[1], 0, 300)));
    const CRect rcAfter = IconRow(shapes[1]);
    ASSERT_NE(rcBefore, rcAfter);
    bool bBefore = false, bAfter = false;
    for (const CRect& rc : core.rects) {
        bBefore = bBefore || Covers(rc, rcBefore);
        bAfter = bAfter || Covers(rc, rcAfter);
    }
    EXPECT_TRUE(bBefore);
    EXPECT_TRUE(bAfter);
    History().UndoAction();
}

// A move of a shape repaints where the links at its ports now run, not only the shape.
TEST_F(CanvasUpdate, MoveRepaintsTheLinksAtTheMovedPorts)
{
    auto owner = [&](const CRect& rc) {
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
    };
    auto port = [](CFODrawPortsShape* pOwner, const CPoint& pt) {
        auto* p = new CFOPortShape;
        p->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(p);
        return p;
    };
    CFODrawPortsShape* pA = owner(CRect(100, 100, 150, 150));
    CFODrawPortsShape* pB = owner(CRect(600, 100, 650, 150));
    CFOPortShape* pOut = port(pA, CPoint(150, 125));
    CFOPortShape* pIn = port(pB, CPoint(600, 125));
    auto* pLink = new CFOLinkShape;
    const POINT raw[2] = {pOut->GetPortPoint(), pIn->GetPortPoint()};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    page.AddShape(pLink);
    pLink->SetStartPort(pOut);
    pOut->AddLink(pLink);
    pLink->SetEndPort(pIn);
    pIn->AddLink(pLink);
    pLink->RecalcRoute();
    pLink->UpdateBounds();
    struct Case {
        const char* name;
        std::function<CFOBaseAction*()> make;
    };
    const Case cases[] = {
        {"one shape", [&] { return new CFOMoveCompAction(&page, pA, 0, 300); }},
        {"a list",
         [&] {
             CFOCompList l;
             l.AddTail(pA);
             return new CFOMoveCompsAction(&page, &l, 0, 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select({pA});
        ASSERT_TRUE(Do(c.make()));
        ASSERT_EQ(pLink->GetStartPort(), pOut);
        // The link now runs down to the moved shape, beside both of its places.
        const CRect rcLink = Grown(pLink->GetNormalRect());
        EXPECT_TRUE(std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& r) { return Covers(r, rcLink); }));
        History().UndoAction();
    }
}

// A window control that records the windows made and taken away for it.
class WindowedShape : public TaggedShape, public FOControlWindowOps {
public:
    using TaggedShape::TaggedShape;
    BOOL CreateControlWindow(CWnd*) override { return ++nCreated, TRUE; }
    BOOL DestroyControlWindow() override { return ++nDestroyed, TRUE; }
    int nCreated = 0, nDestroyed = 0;
};

// A window control that leaves the page takes its window with it; undone, it gets one again.
TEST_F(CanvasUpdate, RemovedWindowControlsLoseTheirWindows)
{
    struct Case {
        const char* name;
        std::function<CFOBaseAction*(CFODrawShape*)> make;
        bool bInBand = false;
    };
    const Case cases[] = {
        {"one shape", [&](CFODrawShape* p) { return new CFORemoveCompAction(&page, p); }},
        {"a list",
         [&](CFODrawShape* p) {
             CFOCompList l;
             l.AddTail(p);
             return new CFORemoveCompsAction(&page, &l);
         }},
        {"one shape in a direct macro",
         [&](CFODrawShape* p) {
             auto* pMacro = new CFODirectActionMacro(&page);
             pMacro->AddAction(new CFORemoveCompAction(&page, p));
             return pMacro;
         }},
        {"a list from the background band",
         [&](CFODrawShape* p) {
             CFOCompList l;
             l.AddTail(p);
             return new CFORemoveShapesFromBackAction(&page, &l);
         },
         true},
        {"a list in a direct macro",
         [&](CFODrawShape* p) {
             CFOCompList l;
             l.AddTail(p);
             auto* pMacro = new CFODirectActionMacro(&page);
             pMacro->AddAction(new CFORemoveCompsAction(&page, &l));
             return pMacro;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* pControl = new WindowedShape("w", CRect(100, 100, 160, 130), &live);
        if (c.bInBand)
            page.GetMasterShape()->AddShape(pControl);
        else
            page.AddShape(pControl);
        Select({pControl});
        ASSERT_TRUE(Do(c.make(pControl)));
        EXPECT_EQ(pControl->nDestroyed, 1);
        History().UndoAction();
        EXPECT_EQ(pControl->nCreated, 1);
        EXPECT_EQ(pControl->nDestroyed, 1);
    }
}

TEST_F(CanvasUpdate, OneRowPerKindOfAction)
{
    auto shapes = AddRow(3);
    CFODrawShape* a = shapes[0];
    CFODrawShape* b = shapes[1];
    CFODrawShape* c = shapes[2];
    struct Row {
        const char* name;
        std::function<CFOBaseAction*()> make;
        std::string selectedAfter;
    };
    std::vector<Row> rows = {
        {"moves",
         [&] {
             CFOCompList l;
             l.AddTail(a);
             l.AddTail(b);
             return new CFOMoveCompsAction(&page, &l, 3, 3);
         },
         "a b"},
        {"remove",
         [&] { return new CFORemoveCompAction(&page, c); }, ""},
        {"property macro",
         [&] {
             auto* p = new CFOMultiShapePropAction(&page);
             FOPPropertyValue v;
             v.SetBool(TRUE);
             p->AddShapePropValue(a, v, P_ID_FLAT);
             return p;
         },
         "a b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Select({a, b});
        ASSERT_TRUE(Do(row.make()));
        EXPECT_EQ(ListOrder(core.m_listSelected), row.selectedAfter);
        EXPECT_FALSE(core.rects.empty());
        EXPECT_FALSE(core.hooks.empty());
    }
}

// Align and Space Across bring a shape from right of the drawn area into it: the page marks the
// shape as in view at once, so the next drawing of its area shows it.
TEST_F(CanvasUpdate, AlignAndSpacingMarkTheShapeTheyBringIntoView)
{
    auto shapes = AddRow(3);
    CFODrawShape* a = shapes[0];
    CFODrawShape* b = shapes[1];
    CFODrawShape* c = shapes[2];
    b->OffsetPosition(880, 100);
    c->OffsetPosition(920, 0);
    // The drawn area is the window's 800 x 600.
    page.SetUpdateRect(CRect(0, 0, 800, 600));
    struct Row {
        const char* name;
        std::function<CFOBaseAction*()> make;
    };
    const Row rows[] = {
        {"align left",
         [&] {
             auto* p = new CFOAlignAction(&page);
             p->SetKind(CFOAlignAction::kLeft);
             p->SetReferenceShape(a);
             p->AddShape(a);
             p->AddShape(b);
             return p;
         }},
        {"space across",
         [&] {
             auto* p = new CFOSpacingAction(&page);
             p->SetDirection(CFOSpacingAction::kAcross);
             CFOCompList l;
             for (CFODrawShape* s : {a, b, c})
                 l.AddTail(s);
             p->AddShapeList(&l);
             return p;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page.SetDrawListFlag(1);
        page.MarkShapesInUpdateRect();
        ASSERT_FALSE(b->IsNewShape());
        Select({a, b});
        ASSERT_TRUE(Do(row.make()));
        EXPECT_LT(b->GetBoundRect().right, 800);
        EXPECT_TRUE(b->IsNewShape());
        EXPECT_FALSE(c->IsNewShape());
        EXPECT_EQ(page.GetDrawListFlag(), 0);
        History().UndoAction();
        EXPECT_GT(b->GetBoundRect().left, 800);
    }
}

// A shape added in the drawn area is marked as in view, or the page told to mark its shapes
// again: the next drawing of its area shows it.
TEST_F(CanvasUpdate, AShapeAddedInViewIsShownByTheNextDrawing)
{
    AddRow(1);
    page.SetUpdateRect(CRect(0, 0, 800, 600));
    page.SetDrawListFlag(1);
    page.MarkShapesInUpdateRect();
    ASSERT_EQ(page.GetDrawListFlag(), 0);
    // Its mark from where it was before: out of view.
    auto* pShape = new TaggedShape("n", CRect(300, 300, 350, 350));
    pShape->SetNewShape(0);
    ASSERT_TRUE(Do(new CFOAddCompAction(&page, pShape)));
    ASSERT_GE(page.IndexOfShape(pShape), 0);
    EXPECT_TRUE(pShape->IsNewShape() || page.GetDrawListFlag() != 0);
}

TEST_F(CanvasUpdate, GroupSelectsTheGroupAndUngroupItsChildren)
{
    auto shapes = AddRow(3);
    Select({shapes[0], shapes[1]});
    auto* pGroup = new CFOGroupAction(&page);
    pGroup->GetShapeList()->AddTail(shapes[0]);
    pGroup->GetShapeList()->AddTail(shapes[1]);
    ASSERT_TRUE(Do(pGroup));
    ASSERT_EQ(core.GetSelectionCount(), 1);
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(core.GetFirstSelected());
    ASSERT_NE(pComposite, nullptr);
    EXPECT_TRUE(pComposite->ContainsChild(shapes[0]));
    // The old frame (cleared with its rotation point), the group's context icons, then the
    // group's area.
    ASSERT_EQ(core.rects.size(), 3u);
    EXPECT_EQ(core.rects[1], IconRow(pComposite));
    EXPECT_TRUE(Covers(core.rects[2], Grown(Union(shapes[0]->GetNormalRect(), shapes[1]->GetNormalRect()))));

    core.rects.clear();
    History().UndoAction();
    EXPECT_EQ(ListOrder(core.m_listSelected), "a b");
    EXPECT_FALSE(core.rects.empty());
}

// An ungroup selects the children it released, its undo the groups made again, and its redo
// the children once more.
TEST_F(CanvasUpdate, UngroupSelectsTheReleasedChildrenAndItsUndoTheGroups)
{
    std::vector<CFODrawShape*> groups;
    for (const char* tags : {"pq", "rs"}) {
        auto* pGroup = new CFOCompositeShape;
        for (int i = 0; i < 2; ++i) {
            const int x = 100 * static_cast<int>(groups.size()) + 20 * i;
            pGroup->AddChild(new TaggedShape(std::string(1, tags[i]), CRect(x, 100, x + 10, 110), &live));
        }
        pGroup->UpdateBounds();
        page.AddShape(pGroup);
        groups.push_back(pGroup);
    }
    Select({groups[0], groups[1]});
    auto* pMacro = new CFOMultiUnGroupAction(&page);
    for (CFODrawShape* pGroup : groups) {
        auto* pUngroup = new CFOUnGroupAction(&page);
        pUngroup->SetGroupShape(static_cast<CFOCompositeShape*>(pGroup));
        pMacro->AddAction(pUngroup);
    }
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(ListOrder(core.m_listSelected), "r s p q");
    ASSERT_NE(History().UndoAction(), nullptr);
    EXPECT_EQ(FOShapesOf(&core.m_listSelected), groups);
    ASSERT_NE(History().RedoAction(), nullptr);
    EXPECT_EQ(ListOrder(core.m_listSelected), "r s p q");
}

TEST_F(CanvasUpdate, LayerActionsOnlyReachTheHook)
{
    LayerCore layered;
    LayOut(layered, &page, 800, 600);
    for (int nType : {FO_ACTION_ADD_LAYER, FO_ACTION_RENAME_LAYER}) {
        ASSERT_TRUE(Do(new LayerStep(&page, nType)));
    }
    EXPECT_EQ(layered.layerTypes, (std::vector<int>{80, 84}));
    EXPECT_TRUE(layered.rects.empty());
    // Other types change nothing either.
    ASSERT_TRUE(Do(new LayerStep(&page, 12)));
    EXPECT_TRUE(layered.rects.empty());
    EXPECT_EQ(layered.layerTypes.size(), 2u);
}

TEST_F(CanvasUpdate, PageNotifications)
{
    auto shapes = AddRow(3);
    Select({shapes[0], shapes[1]});
    // The selection is no longer valid: cleared.
    page.NotifyObservers(1003, 0);
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    // The handles changed: the selection redrawn with them.
    Select({shapes[2]});
    page.NotifyObservers(1002, 0);
    ASSERT_EQ(core.rects.size(), 1u);
    EXPECT_EQ(Rects()[0], Bounds(Grown(Outline(shapes[2]))));
    // The page goes away: detached, and nothing more is invalidated.
    page.NotifyObservers(FO_NOTIFY_PAGE_DELETED, 0);
    EXPECT_EQ(core.GetCurrentModel(), nullptr);
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    core.rects.clear();
    core.InvalidateShapeRect(CRect(0, 0, 50, 50));
    core.RefreshShapeList(&core.m_listSelected, CPoint(0, 0));
    EXPECT_TRUE(core.rects.empty());
}

// The page's setup changed: the canvas lays itself out again and the page's printer becomes
// the application's.
TEST_F(CanvasUpdate, PageSetupChangeSelectsThePagesPrinter)
{
    class SeenPrinter : public FOAppPrinter {
    public:
        void SelectPrinter(FOPrinterBlock* pDevNames, FOPrinterBlock* pDevMode) override
        {
            devices.push_back(FODevNames(pDevNames).GetName(1).ToUtf8());
            FOAppPrinter::SelectPrinter(pDevNames, pDevMode);
        }
        std::vector<std::string> devices;
    };
    struct Installed {
        explicit Installed(FOAppPrinter* p) { FOSetAppPrinter(p); }
        ~Installed() { FOSetAppPrinter(nullptr); }
    };
    SeenPrinter printer;
    const Installed installed(&printer);
    FOPageSetupRecord record;
    page.GetPrintSettings(record);
    FOFreePrinterBlock(record.hDevNames);
    record.hDevNames = FODevNames::Create(u"CUPS", u"Label", u"ipp://label");
    page.SetPrintSettings(record);
    FOFreePrinterBlock(record.hDevMode);
    FOFreePrinterBlock(record.hDevNames);

    page.NotifyObservers(1004, 0);
    EXPECT_EQ(printer.devices, std::vector<std::string>{"Label"});
    EXPECT_FALSE(core.IsUpdateLocked());
}

// Two rectangles repaint as one, grown by half the handle size plus 2; an all-zero one is left
// out, not joined with the origin.
TEST_F(CanvasUpdate, UnionOfTwoRectanglesRepaintsOnce)
{
    const struct {
        CRect first, second;
        std::vector<Bounds> expected;
    } cases[] = {
        {CRect(10, 10, 50, 50), CRect(100, 100, 120, 130), {Bounds(Device(CRect(7, 7, 123, 133)))}},
        {CRect(0, 0, 0, 0), CRect(50, 60, 10, 20), {Bounds(Device(CRect(7, 17, 53, 63)))}},
        {CRect(200, 200, 220, 240), CRect(0, 0, 0, 0), {Bounds(Device(CRect(197, 197, 223, 243)))}},
        {CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), {}},
    };
    for (const auto& c : cases) {
        core.rects.clear();
        EXPECT_FALSE(core.InvalidateUnionRect(c.first, c.second));
        EXPECT_EQ(Rects(), c.expected) << c.first.left << "," << c.first.top << " " << c.second.left << "," << c.second.top;
    }
    core.rects.clear();
    core.SetUpdateLock(TRUE);
    EXPECT_TRUE(core.InvalidateUnionRect(CRect(10, 10, 50, 50), CRect(60, 60, 70, 70)));
    core.SetUpdateLock(FALSE);
    EXPECT_TRUE(core.rects.empty());
}

TEST_F(CanvasUpdate, ShapesChangedRepaintsTheFreeMirrorAxisToo)
{
    auto shapes = AddRow(2);
    Select({shapes[0]});
    core.m_bTransformMirror = TRUE;
    core.CreateMirrorLine(CPoint(400, 600), CPoint(500, 700));
    ASSERT_NE(core.m_pMirrorAxis, nullptr);
    core.rects.clear();
    page.NotifyObservers(1001, 0);
    ASSERT_FALSE(core.rects.empty());
    EXPECT_TRUE(Covers(core.rects[0], Grown(CRect(400, 600, 500, 700))));
    core.EndMirrorMode();
}

TEST_F(CanvasUpdate, AddedLinkIsSelectedAndRepaintsTheOwnerOfItsPort)
{
    const std::vector<TaggedShape*> shapes = {Add("a"), Add("b", CRect(700, 100, 710, 110))};
    // The port sits in a composite far from the link and from the selection.
    auto* pOwner = new CFOCompositeShape;
    auto* pPort = new TaggedShape("p", CRect(500, 400, 510, 410), &live);
    pOwner->AddChild(pPort);
    pOwner->AddChild(new TaggedShape("q", CRect(530, 430, 540, 440), &live));
    page.AddShape(pOwner);
    Select({shapes[0]});
    auto* pLink = new TaggedShape("l", CRect(200, 200, 260, 210), &live);
    auto* pAdd = new CFOAddLinkAction(&page, pLink);
    pAdd->SetLinkStart(pPort);
    ASSERT_TRUE(Do(pAdd));
    EXPECT_EQ(ListOrder(core.m_listSelected), "l");
    auto Repainted = [&](const CRect& rc) {
        return std::any_of(core.rects.begin(), core.rects.end(), [&](const CRect& r) { return Meets(r, rc); });
    };
    EXPECT_TRUE(Repainted(Grown(pLink->GetNormalRect())));
    EXPECT_TRUE(Repainted(Grown(shapes[0]->GetNormalRect())));
    EXPECT_TRUE(Repainted(Grown(pOwner->GetNormalRect())));
    EXPECT_FALSE(Repainted(Grown(shapes[1]->GetNormalRect())));
    EXPECT_EQ(core.hooks.size(), 1u);

    // Undone (the link removed): nothing selected, the link's area repainted.
    core.rects.clear();
    History().UndoAction();
    EXPECT_TRUE(core.m_listSelected.IsEmpty());
    EXPECT_TRUE(Repainted(Grown(CRect(200, 200, 260, 210))));
}

TEST_F(CanvasUpdate, DirectMacroGoesToItsHookWithTheSelection)
{
    auto shapes = AddRow(3);
    MacroCore macroCore;
    LayOut(macroCore, &page, 800, 600);
    macroCore.AddToSelection(shapes[0]);
    macroCore.AddToSelection(shapes[2]);
    macroCore.rects.clear();
    auto* pMacro = new CFODirectActionMacro(&page);
    pMacro->AddAction(new CFOMoveCompAction(&page, shapes[1], 5, 0));
    ASSERT_TRUE(Do(pMacro));
    ASSERT_EQ(macroCore.macros.size(), 1u);
    EXPECT_EQ(macroCore.macros[0], pMacro);
    EXPECT_EQ(macroCore.listed, (std::vector<std::string>{"a c"}));
    // The hook decides what to repaint; the selection stays and is reported.
    EXPECT_TRUE(macroCore.rects.empty());
    EXPECT_EQ(ListOrder(macroCore.m_listSelected), "a c");
    EXPECT_FALSE(macroCore.hooks.empty());
    macroCore.ClearSelection(FALSE, TRUE, TRUE);
}

// A turn of shapes with a link among them: its undo and its redo repaint every turned shape,
// where it was and where it is, the first and the last of the list too, with nothing selected.
TEST_F(CanvasUpdate, TurnWithALinkAmongTheShapesRepaintsEachOnUndoAndRedo)
{
    // The link lies at the page's origin, the shapes apart from it and from each other.
    TaggedShape* a = Add("a", CRect(600, 50, 640, 70));
    auto* pLink = new FakeLink("L");
    page.AddShape(pLink);
    TaggedShape* b = Add("b", CRect(300, 400, 340, 420));
    CFOCompList list;
    list.AddTail(a);
    list.AddTail(pLink);
    list.AddTail(b);
    auto* pTurn = new CFORotateAction(&page);
    pTurn->AddShapes(&list, 900);
    ASSERT_TRUE(Do(pTurn));
    const CRect rcTurned[] = {a->GetNormalRect(), b->GetNormalRect()};
    const CRect rcStart[] = {CRect(600, 50, 640, 70), CRect(300, 400, 340, 420)};
    for (const char* step : {"undo", "redo"}) {
        SCOPED_TRACE(step);
        Select({});
        if (std::string(step) == "undo")
            ASSERT_NE(History().UndoAction(), nullptr);
        else
            ASSERT_NE(History().RedoAction(), nullptr);
        for (int i = 0; i < 2; ++i)
            for (const CRect& rc : {rcTurned[i], rcStart[i]}) {
                const CRect rcArea = Device(rc);
                bool bCovered = false;
                for (const CRect& rcPainted : core.rects)
                    bCovered = bCovered || Covers(rcPainted, rcArea);
                EXPECT_TRUE(bCovered) << (i ? "b " : "a ") << rc.left << "," << rc.top;
            }
    }
}

}  // namespace

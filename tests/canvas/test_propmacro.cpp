/*
 * Checks the macros that gather many property changes into one undo step, for shapes and for the
 * page. Adding a request compares it with the current value, skips what is unchanged and, for some
 * ids, first walks down into a composite's children. Running the macro runs its children in order,
 * and its undo holds their undos in reverse. Shapes added by property are also kept in a shape
 * list. Later tests cover the page font, whose two sizes depend on each other, and the rectangle a
 * step keeps for redrawing.
 */
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fopropaction.h"
#include "action/fopropmacro.h"
#include "datetime.h"
#include "page/foformprops.h"
#include "page_fixture.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "support/fopcontainer.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

// The helpers look into a macro without running it, so tests can check which children it recorded,
// and in which order, before any value changes.
class PropMacro : public ShapePage {
protected:
    static COLORREF Back(CFODrawShape* p)
    {
        // Preset to a colour that the tests do not use, so an unanswered property cannot pass for
        // an expected one.
        COLORREF cr = 0x123456;
        p->GetPropColor(cr, P_ID_BK_COLOR);
        return cr;
    }
    // A composite on the page with children whose back colours are 1, 2, 3.
    CFOCompositeShape* AddComposite(std::vector<TaggedShape*>& children)
    {
        auto* pGroup = new CFOCompositeShape;
        page.AddShape(pGroup);
        for (int i = 0; i < 3; ++i) {
            // The children are named p, q and r and lie at 0..10, 20..30 and 40..50.
            auto* p = new TaggedShape(std::string(1, static_cast<char>('p' + i)), CRect(20 * i, 0, 20 * i + 10, 10));
            p->SetPropColor(P_ID_BK_COLOR, static_cast<COLORREF>(i + 1));
            pGroup->AddChild(p);
            children.push_back(p);
        }
        // Set on the composite directly, this colour does not reach the children: the undo tests
        // expect them to go back to 1, 2 and 3, not to 9. Passing values on is the macro's work.
        pGroup->SetPropColor(P_ID_BK_COLOR, 9);
        return pGroup;
    }
    // Gives the children in running order. The pointers are borrowed from the macro and must not
    // be deleted by the caller.
    static std::vector<CFOBaseAction*> Children(const CFOBaseActionMacro& m)
    {
        std::vector<CFOBaseAction*> v;
        for (POSITION pos = m.GetChildren().GetHeadPosition(); pos;)
            v.push_back(m.GetChildren().GetNext(pos));
        return v;
    }
    static CFODrawShape* ShapeOf(CFOBaseAction* p)
    {
        // An action that is not tied to a shape gives null, which then fails the comparison with
        // the expected shape.
        auto* pShape = dynamic_cast<CFOShapeAction*>(p);
        return pShape ? pShape->GetShape() : nullptr;
    }
};

TEST_F(PropMacro, CompositeBackColorReachesChildrenFirstAndUndoes)
{
    std::vector<TaggedShape*> kids;
    CFOCompositeShape* pGroup = AddComposite(kids);
    auto* pMacro = new CFOMultiShapePropAction(&page);
    pMacro->AddShapeColor(pGroup, RGB(0, 200, 0), P_ID_BK_COLOR);
    const std::vector<CFOBaseAction*> v = Children(*pMacro);
    // Three children and the composite itself: one request has become four actions, each with its
    // own old value.
    ASSERT_EQ(4u, v.size());
    EXPECT_EQ(kids[0], ShapeOf(v[0]));
    EXPECT_EQ(kids[1], ShapeOf(v[1]));
    EXPECT_EQ(kids[2], ShapeOf(v[2]));
    EXPECT_EQ(pGroup, ShapeOf(v[3]));
    EXPECT_EQ(4, pMacro->GetShapeList()->GetCount());
    EXPECT_EQ(FOActionString(IDS_FOACTION_CHANGE_PROPERTIES), NameOf(pMacro));
    ASSERT_TRUE(Do(pMacro));
    for (TaggedShape* p : kids)
        EXPECT_EQ(RGB(0, 200, 0), Back(p));
    EXPECT_EQ(RGB(0, 200, 0), Back(pGroup));

    History().UndoSteps(1);
    // Each action restores its own shape's colour. A single old value for the whole group could
    // not bring back 9, 1, 2 and 3.
    EXPECT_EQ(9u, Back(pGroup));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<COLORREF>(i + 1), Back(kids[i]));
    History().RedoSteps(1);
    EXPECT_EQ(RGB(0, 200, 0), Back(kids[1]));
}

TEST_F(PropMacro, UndoListsEachChildWithItsOwnShapeLastFirst)
{
    std::vector<TaggedShape*> kids;
    CFOCompositeShape* pGroup = AddComposite(kids);
    CFOMultiShapePropAction macro(&page);
    // A child with no listed shape, then four property children.
    macro.AddAction(new CFOColorChangeAction(&page, kids[0], 5, 5));
    // This reaches kids[0] a second time, after the colour change above, so the order of undoing
    // matters for that shape.
    macro.AddShapeColor(pGroup, 77, P_ID_BK_COLOR);
    ASSERT_TRUE(macro.Execute());
    std::unique_ptr<CFOBaseAction> pUndo(macro.MakeUndoAction());
    auto* pUndoMacro = dynamic_cast<CFOMultiShapePropAction*>(pUndo.get());
    ASSERT_NE(nullptr, pUndoMacro);
    const std::vector<CFOBaseAction*> v = Children(*pUndoMacro);
    ASSERT_EQ(5u, v.size());
    // The running order was colour change, kids 0, 1, 2, then the composite; the undo is exactly
    // the reverse. The colour change therefore comes last and leaves kids[0] at 1, the value
    // before either action touched it.
    const std::vector<CFODrawShape*> expected = {pGroup, kids[2], kids[1], kids[0], kids[0]};
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(expected[i], ShapeOf(v[i])) << i;
    // The undo lists a shape for each of its five children, including the colour change, although
    // AddAction does not put a shape in the list of the macro it is called on.
    EXPECT_EQ(5, pUndoMacro->GetShapeList()->GetCount());
    EXPECT_EQ(FO_ACTION_COLOR_CHANGE, v[4]->GetActionType());
    ASSERT_TRUE(pUndoMacro->Execute());
    EXPECT_EQ(9u, Back(pGroup));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<COLORREF>(i + 1), Back(kids[i]));
}

TEST_F(PropMacro, MacroOfAddedActionsOnlyDoesItsWork)
{
    TaggedShape* a = Add("a");
    a->SetBkColor(RGB(1, 1, 1));
    auto* pMacro = new CFOMultiShapePropAction(&page);
    CFOBaseAction* pChild = new CFOColorChangeAction(&page, a, RGB(0, 0, 9), 0);
    pMacro->AddAction(pChild);
    // Adding the same pointer again, or null, is ignored, so the count below stays at 1 and the
    // child runs once.
    pMacro->AddAction(pChild);  // already held
    pMacro->AddAction(nullptr);
    EXPECT_EQ(1, static_cast<int>(pMacro->GetChildren().GetCount()));
    // The shape list is filled by the property calls and not by AddAction. The macro must run from
    // its children, as this empty list would otherwise make it do nothing.
    EXPECT_TRUE(pMacro->GetShapeList()->IsEmpty());
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(RGB(0, 0, 9), a->GetBkColor());
    History().UndoSteps(1);
    EXPECT_EQ(RGB(1, 1, 1), a->GetBkColor());
}

TEST_F(PropMacro, LayerIdOnCompositeChangesOnlyTheComposite)
{
    std::vector<TaggedShape*> kids;
    CFOCompositeShape* pGroup = AddComposite(kids);
    CFOMultiShapePropAction macro(&page);
    macro.AddShapeInt(pGroup, 4, P_ID_LAYER_ID);
    const std::vector<CFOBaseAction*> v = Children(macro);
    // The same composite gives four children for a back colour but one here, because a layer id is
    // not passed down.
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(pGroup, ShapeOf(v[0]));
    EXPECT_EQ(FO_ACTION_SHAPE_INT, v[0]->GetActionType());
}

TEST_F(PropMacro, UnchangedShapesGetNoChildButStepIsRecorded)
{
    std::vector<TaggedShape*> shapes = AddRow(3);
    // Shapes a and c already have the wanted value 50, which leaves only b to change.
    shapes[0]->SetPropColor(P_ID_BK_COLOR, 50);
    shapes[2]->SetPropColor(P_ID_BK_COLOR, 50);
    CFOCompList list;
    for (TaggedShape* p : shapes)
        list.AddTail(p);
    auto* pMacro = new CFOMultiShapePropAction(&page);
    pMacro->AddListColor(&list, 50, P_ID_BK_COLOR);
    ASSERT_EQ(1, pMacro->GetShapeList()->GetCount());
    EXPECT_EQ("b", ListOrder(*pMacro->GetShapeList()));
    // Only "b" (20..30) counts in the update rectangle, not its neighbours.
    const CRect rc = pMacro->GetUpdateRect();
    // The neighbours end at 10 and start at 40, so these limits leave room for a margin around b
    // yet fail if either neighbour is counted.
    EXPECT_GT(rc.left, 10);
    EXPECT_LT(rc.right, 40);
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(50u, Back(shapes[1]));

    // Now all three shapes have 50, so the same request records no child. Do still accepts the
    // macro and makes a step of it.
    auto* pEmpty = new CFOMultiShapePropAction(&page);
    pEmpty->AddListColor(&list, 50, P_ID_BK_COLOR);
    EXPECT_FALSE(pEmpty->HasChildren());
    ASSERT_TRUE(Do(pEmpty));
    History().UndoSteps(1);  // the empty step
    // Undoing takes back only the empty step, so b keeps 50 from the step before it.
    EXPECT_EQ(50u, Back(shapes[1]));
}

TEST_F(PropMacro, SameShapeTwiceUndoesToValueBefore)
{
    TaggedShape* a = Add("a");
    a->SetPropInt(P_ID_LAYER_ID, 1);
    auto* pMacro = new CFOMultiShapePropAction(&page);
    pMacro->AddShapeInt(a, 2, P_ID_LAYER_ID);
    // Nothing has run yet, so this request is also compared with 1, the current value. It neither
    // replaces nor merges with the first one, and the shape is listed twice.
    pMacro->AddShapeInt(a, 3, P_ID_LAYER_ID);
    EXPECT_EQ(2, pMacro->GetShapeList()->GetCount());
    ASSERT_TRUE(Do(pMacro));
    int n = 0;
    a->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_EQ(3, n);
    History().UndoSteps(1);
    a->GetPropInt(n, P_ID_LAYER_ID);
    // Running takes the layer from 1 to 2 to 3, with 1 and 2 captured as the old values. Undoing
    // last first sets 2 and then 1; in the other order the shape would end on 2.
    EXPECT_EQ(1, n);
}

TEST_F(PropMacro, PageMacroSkipsUnchangedAndUndoes)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    FOPPropertyValue grid;
    ASSERT_TRUE(pForm->GetPropValue(grid, P_ID_FORM_GRID_X));
    auto* pMacro = new CFOMultiModelPropAction(&page);
    // Equal to what the form already has, so no child is made.
    pMacro->AddModelDouble(grid.m_dValue, P_ID_FORM_GRID_X);
    EXPECT_FALSE(pMacro->HasChildren());
    pMacro->AddModelDouble(grid.m_dValue * 2 + 1, P_ID_FORM_GRID_X);
    // The page has no current value for this id, so the request cannot be found unchanged. The
    // child does not stop the macro from running either, since Do succeeds below.
    pMacro->AddModelColor(RGB(1, 2, 3), 64999);  // unknown id: still a child
    EXPECT_EQ(2, static_cast<int>(pMacro->GetChildren().GetCount()));
    EXPECT_EQ(FO_ACTION_MULTI_MODEL_PROP, pMacro->GetActionType());
    ASSERT_TRUE(Do(pMacro));
    FOPPropertyValue now;
    pForm->GetPropValue(now, P_ID_FORM_GRID_X);
    EXPECT_DOUBLE_EQ(grid.m_dValue * 2 + 1, now.m_dValue);
    History().UndoSteps(1);
    pForm->GetPropValue(now, P_ID_FORM_GRID_X);
    EXPECT_DOUBLE_EQ(grid.m_dValue, now.m_dValue);

    auto* pEmpty = new CFOMultiModelPropAction(&page);
    // A page macro without children is accepted as a step, just like an empty shape macro.
    EXPECT_TRUE(Do(pEmpty));
}

}  // namespace

namespace {

// Setting the page font's point size recomputes its height and the other way round; undo
// brings back the pair as it was, whichever of them was set.
TEST_F(PropMacro, UndoOfThePageFontSizeRestoresPointsAndHeight)
{
    // One change of a font property: the pair before it, and the pair expected once the other
    // number has been recomputed.
    struct Case {
        int nPropId;
        FOPPropertyValue value;
        float fPoints, fPointsAfter;
        int nHeight, nHeightAfter;
    };
    FOPPropertyValue height24, points12;
    height24.SetInt(24);
    points12.SetFloat(12.0f);
    // The numbers fit four units of height to three points, with fractions dropped: height 24
    // gives 18 points and 12 points give 16. Going there and back loses a part, as 10 points give
    // 13 but 13 gives 9.75, cut to 9. An undo that set only one number would recompute the other
    // wrongly, so both have to be restored.
    const Case cases[] = {
        {P_ID_FORM_FONT_HEIGHT, height24, 10.0f, 18.0f, 13, 24},   // 13 alone would give 9 points
        {P_ID_FORM_FONT_POINTSIZE, points12, 9.0f, 12.0f, 13, 16},  // 9 points alone would give 12
        {P_ID_FORM_FONT_POINTSIZE, points12, 10.0f, 12.0f, 14, 16}, // a pair as a file stored it
    };
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPropId);
        // Written straight to the fields, because setting either one as a property would recompute
        // the other and spoil the chosen pair.
        pForm->m_fFontPointSize = c.fPoints;
        pForm->m_nFontHeight = c.nHeight;
        ASSERT_NE(nullptr, page.SetModelPropWithUndo(c.value, c.nPropId));
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPointsAfter);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeightAfter);
        // Called to make the form build its font object for the new size; otherwise the null check
        // after the undo would prove nothing.
        pForm->GetFont(nullptr);
        History().UndoSteps(1);
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPoints);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeight);
        EXPECT_EQ(pForm->m_pFontObject, nullptr) << "the font of the changed size is dropped";
        // Redo has to give the recomputed pair again, not just the one number that was set. It
        // also leaves the step done before the next case adds another.
        History().RedoSteps(1);
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPointsAfter);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeightAfter);
    }
}

}  // namespace

namespace {

// Composites pass on exactly the line, shadow, fill and gradient ids (1701-1717, 1720-1724);
// the flat flag, layer id, label flag and the ids around the ranges stay with the composite.
TEST_F(PropMacro, CompositePassesOnOnlyTheLineFillAndShadowRanges)
{
    // Each range is tested at both ends and just outside them, so a limit that is off by one
    // fails.
    const std::pair<int, bool> cases[] = {{1699, false}, {1700, false}, {1701, true},  {1717, true},
                                          {1718, false}, {1719, false}, {1720, true},  {1724, true},
                                          {1725, false}};
    for (auto [nPropId, bPassed] : cases) {
        SCOPED_TRACE(nPropId);
        auto* pGroup = new CFOCompositeShape;
        page.AddShape(pGroup);
        auto* pChild = new TaggedShape("k", CRect(0, 0, 10, 10));
        pGroup->AddChild(pChild);
        CFOMultiShapePropAction macro(&page);
        // The value is one the shapes do not hold; a shape that already had it would be skipped,
        // and the counts below would be wrong.
        macro.AddShapeInt(pGroup, 987654, nPropId);
        const std::vector<CFOBaseAction*> v = Children(macro);
        ASSERT_EQ(bPassed ? 2u : 1u, v.size());
        if (bPassed)
            EXPECT_EQ(pChild, ShapeOf(v[0]));
        // The composite is recorded in both cases and comes last, after its child if there is one.
        EXPECT_EQ(pGroup, ShapeOf(v.back()));
    }
}

// A group inside a group: the innermost shapes come first, every parent after its children.
TEST_F(PropMacro, NestedCompositesListChildrenBeforeTheirParents)
{
    auto* pOuter = new CFOCompositeShape;
    page.AddShape(pOuter);
    auto* pInner = new CFOCompositeShape;
    auto* a = new TaggedShape("a", CRect(0, 0, 10, 10));
    auto* b = new TaggedShape("b", CRect(20, 0, 30, 10));
    pInner->AddChild(a);
    pOuter->AddChild(pInner);
    pOuter->AddChild(b);
    CFOMultiShapePropAction macro(&page);
    macro.AddShapeColor(pOuter, RGB(1, 2, 3), P_ID_LINE_COLOR);
    const std::vector<CFOBaseAction*> v = Children(macro);
    // pInner was added before b, so its whole branch comes first: a, then pInner, then b, and
    // pOuter at the end. Children of one parent keep the order in which they were added.
    const std::vector<CFODrawShape*> expected = {a, pInner, b, pOuter};
    ASSERT_EQ(expected.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(expected[i], ShapeOf(v[i])) << i;
}

// Every typed entry (one shape, a container, a list, the page) records a child of its own kind
// that carries the value given.
TEST_F(PropMacro, TypedEntriesRecordTheirKindAndValue)
{
    TaggedShape* a = Add("a");
    FOPContainer container;
    container.Append(a);
    CFOCompList list;
    list.AddTail(a);
    COleDateTime dt;
    // Both fields are set by hand, so the status has to be marked valid as well. The half in the
    // day number is noon, which makes the value carry a time as well as a date.
    dt.m_dt = 40000.5;
    dt.m_status = COleDateTime::valid;
    // One kind of value: add sends the same value through three shape calls and one page call, and
    // expected is what each recorded child must carry.
    struct Case {
        int nKind;
        std::function<void(CFOMultiShapePropAction&, CFOMultiModelPropAction&, int)> add;
        FOPPropertyValue expected;
    };
    // The stored functions refer to a, container, list and dt by reference, so they may only be
    // called while these locals exist, as the loop below does.
    std::vector<Case> cases;
    // Builds an expected value by letting the given function call the setter of its kind, which
    // sets the kind along with the value.
    auto value = [](auto set) { FOPPropertyValue v; set(v); return v; };
    cases.push_back({FOP_KIND_BOOL, [&](auto& m, auto& pm, int id) {
        m.AddShapeBool(a, TRUE, id);
        m.AddShapesBool(&container, TRUE, id);
        m.AddListBool(&list, TRUE, id);
        pm.AddModelBool(TRUE, id);
    }, value([](FOPPropertyValue& v) { v.SetBool(TRUE); })});
    cases.push_back({FOP_KIND_STRING, [&](auto& m, auto& pm, int id) {
        const CString s(u"x");
        m.AddShapeString(a, s, id);
        m.AddShapesString(&container, s, id);
        m.AddListString(&list, s, id);
        pm.AddModelString(s, id);
    }, value([](FOPPropertyValue& v) { v.SetString(CString(u"x")); })});
    cases.push_back({FOP_KIND_INT, [&](auto& m, auto& pm, int id) {
        m.AddShapeInt(a, -3, id);
        m.AddShapesInt(&container, -3, id);
        m.AddListInt(&list, -3, id);
        pm.AddModelInt(-3, id);
    }, value([](FOPPropertyValue& v) { v.SetInt(-3); })});
    cases.push_back({FOP_KIND_FLOAT, [&](auto& m, auto& pm, int id) {
        m.AddShapeFloat(a, 1.5f, id);
        m.AddShapesFloat(&container, 1.5f, id);
        m.AddListFloat(&list, 1.5f, id);
        pm.AddModelFloat(1.5f, id);
    }, value([](FOPPropertyValue& v) { v.SetFloat(1.5f); })});
    cases.push_back({FOP_KIND_DOUBLE, [&](auto& m, auto& pm, int id) {
        m.AddShapeDouble(a, 2.25, id);
        m.AddShapesDouble(&container, 2.25, id);
        m.AddListDouble(&list, 2.25, id);
        pm.AddModelDouble(2.25, id);
    }, value([](FOPPropertyValue& v) { v.SetDouble(2.25); })});
    cases.push_back({FOP_KIND_DWORD, [&](auto& m, auto& pm, int id) {
        m.AddShapeDWord(a, 7u, id);
        m.AddShapesDWord(&container, 7u, id);
        m.AddListDWord(&list, 7u, id);
        pm.AddModelDWord(7u, id);
    }, value([](FOPPropertyValue& v) { v.SetDWord(7u); })});
    cases.push_back({FOP_KIND_DATETIME, [&](auto& m, auto& pm, int id) {
        m.AddShapeDateTime(a, dt, id);
        m.AddShapesDateTime(&container, dt, id);
        m.AddListDateTime(&list, dt, id);
        pm.AddModelDateTime(dt, id);
    }, value([&](FOPPropertyValue& v) { v.SetDateTime(dt); })});
    cases.push_back({FOP_KIND_COLOR, [&](auto& m, auto& pm, int id) {
        m.AddShapeColor(a, 9u, id);
        m.AddShapesColor(&container, 9u, id);
        m.AddListColor(&list, 9u, id);
        pm.AddModelColor(9u, id);
    }, value([](FOPPropertyValue& v) { v.SetColor(9u); })});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        // An id neither the shape nor the page holds: every request gives a child.
        const int nPropId = 64100 + c.nKind;
        CFOMultiShapePropAction macro(&page);
        CFOMultiModelPropAction pageMacro(&page);
        c.add(macro, pageMacro, nPropId);
        const std::vector<CFOBaseAction*> v = Children(macro);
        // One child each from the single shape, the container and the list. All three name the
        // same shape, and the macro keeps them apart instead of joining them.
        ASSERT_EQ(3u, v.size());
        EXPECT_EQ(3, macro.GetShapeList()->GetCount());
        for (CFOBaseAction* p : v) {
            auto* pChild = dynamic_cast<CFOShapeValueAction*>(p);
            ASSERT_NE(nullptr, pChild);
            // The kind is checked apart from the value, so an entry that forwards to the wrong
            // typed action is caught.
            EXPECT_EQ(c.nKind, pChild->GetKind());
            EXPECT_EQ(nPropId, pChild->m_nPropId);
            EXPECT_TRUE(c.expected.IsEqual(pChild->GetNewPropValue()));
        }
        const std::vector<CFOBaseAction*> vp = Children(pageMacro);
        ASSERT_EQ(1u, vp.size());
        auto* pPageChild = dynamic_cast<CFOModelValueAction*>(vp[0]);
        ASSERT_NE(nullptr, pPageChild);
        EXPECT_EQ(c.nKind, pPageChild->GetKind());
        EXPECT_TRUE(c.expected.IsEqual(pPageChild->GetNewPropValue()));
    }
    // A kind outside the eight adds nothing, to a shape or to the page.
    FOPPropertyValue odd;
    odd.SetInt(5);
    // Set after SetInt, which leaves a usable number under a kind that no action class covers.
    odd.m_nKind = 8;
    CFOMultiShapePropAction macro(&page);
    macro.AddShapePropValue(a, odd, P_ID_LAYER_ID);
    CFOMultiModelPropAction pageMacro(&page);
    pageMacro.AddModelPropValue(odd, 64999);
    EXPECT_FALSE(macro.HasChildren());
    // The refused shape must not be listed either, or the list would name a shape without a child.
    EXPECT_TRUE(macro.GetShapeList()->IsEmpty());
    EXPECT_FALSE(pageMacro.HasChildren());
}

// The step keeps the rectangle of the shapes as they were before the change: a wider line
// grows the shape's drawing margin only after the step has run.
TEST_F(PropMacro, StepKeepsTheRectangleFromBeforeTheChange)
{
    TaggedShape* a = Add("a", CRect(100, 100, 110, 110));
    // A known thin line to start with, so that 40 is a change and widens the margin clearly.
    a->SetPropInt(P_ID_LINE_WIDTH, 1);
    auto* pMacro = new CFOMultiShapePropAction(&page);
    pMacro->AddShapeInt(a, 40, P_ID_LINE_WIDTH);
    // Taken before Do, while the margin still belongs to the thin line.
    const CRect rcBefore = pMacro->GetUpdateRect();
    ASSERT_TRUE(Do(pMacro));
    // The history keeps the macro, so it can still be asked after Do. The kept rectangle stays as
    // it was before the run, while GetUpdateRect works from the shape as it is now and includes
    // the wider margin.
    EXPECT_EQ(Bounds(rcBefore), Bounds(pMacro->GetKeptUpdateRect()));
    EXPECT_NE(Bounds(rcBefore), Bounds(pMacro->GetUpdateRect()));
}

}  // namespace

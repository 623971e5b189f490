#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fopropaction.h"
#include "action/fopropmacro.h"
#include "page/foformprops.h"
#include "page_fixture.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

namespace {

class PropMacro : public ShapePage {
protected:
    static COLORREF Back(CFODrawShape* p)
    {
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
            auto* p = new TaggedShape(std::string(1, static_cast<char>('p' + i)), CRect(20 * i, 0, 20 * i + 10, 10));
            p->SetPropColor(P_ID_BK_COLOR, static_cast<COLORREF>(i + 1));
            pGroup->AddChild(p);
            children.push_back(p);
        }
        pGroup->SetPropColor(P_ID_BK_COLOR, 9);
        return pGroup;
    }
    static std::vector<CFOBaseAction*> Children(const CFOBaseActionMacro& m)
    {
        std::vector<CFOBaseAction*> v;
        for (POSITION pos = m.GetChildren().GetHeadPosition(); pos;)
            v.push_back(m.GetChildren().GetNext(pos));
        return v;
    }
    static CFODrawShape* ShapeOf(CFOBaseAction* p)
    {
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
    macro.AddShapeColor(pGroup, 77, P_ID_BK_COLOR);
    ASSERT_TRUE(macro.Execute());
    std::unique_ptr<CFOBaseAction> pUndo(macro.MakeUndoAction());
    auto* pUndoMacro = dynamic_cast<CFOMultiShapePropAction*>(pUndo.get());
    ASSERT_NE(nullptr, pUndoMacro);
    const std::vector<CFOBaseAction*> v = Children(*pUndoMacro);
    ASSERT_EQ(5u, v.size());
    const std::vector<CFODrawShape*> expected = {pGroup, kids[2], kids[1], kids[0], kids[0]};
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(expected[i], ShapeOf(v[i])) << i;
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
    pMacro->AddAction(pChild);  // already held
    pMacro->AddAction(nullptr);
    EXPECT_EQ(1, static_cast<int>(pMacro->GetChildren().GetCount()));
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
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(pGroup, ShapeOf(v[0]));
    EXPECT_EQ(FO_ACTION_SHAPE_INT, v[0]->GetActionType());
}

TEST_F(PropMacro, UnchangedShapesGetNoChildButStepIsRecorded)
{
    std::vector<TaggedShape*> shapes = AddRow(3);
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
    EXPECT_GT(rc.left, 10);
    EXPECT_LT(rc.right, 40);
    ASSERT_TRUE(Do(pMacro));
    EXPECT_EQ(50u, Back(shapes[1]));

    auto* pEmpty = new CFOMultiShapePropAction(&page);
    pEmpty->AddListColor(&list, 50, P_ID_BK_COLOR);
    EXPECT_FALSE(pEmpty->HasChildren());
    ASSERT_TRUE(Do(pEmpty));
    History().UndoSteps(1);  // the empty step
    EXPECT_EQ(50u, Back(shapes[1]));
}

TEST_F(PropMacro, SameShapeTwiceUndoesToValueBefore)
{
    TaggedShape* a = Add("a");
    a->SetPropInt(P_ID_LAYER_ID, 1);
    auto* pMacro = new CFOMultiShapePropAction(&page);
    pMacro->AddShapeInt(a, 2, P_ID_LAYER_ID);
    pMacro->AddShapeInt(a, 3, P_ID_LAYER_ID);
    EXPECT_EQ(2, pMacro->GetShapeList()->GetCount());
    ASSERT_TRUE(Do(pMacro));
    int n = 0;
    a->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_EQ(3, n);
    History().UndoSteps(1);
    a->GetPropInt(n, P_ID_LAYER_ID);
    EXPECT_EQ(1, n);
}

TEST_F(PropMacro, PageMacroSkipsUnchangedAndUndoes)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    FOPPropertyValue grid;
    ASSERT_TRUE(pForm->GetPropValue(grid, P_ID_FORM_GRID_X));
    auto* pMacro = new CFOMultiModelPropAction(&page);
    pMacro->AddModelDouble(grid.m_dValue, P_ID_FORM_GRID_X);
    EXPECT_FALSE(pMacro->HasChildren());
    pMacro->AddModelDouble(grid.m_dValue * 2 + 1, P_ID_FORM_GRID_X);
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
    EXPECT_TRUE(Do(pEmpty));
}

}  // namespace

namespace {

// Setting the page font's point size recomputes its height and the other way round; undo
// brings back the pair as it was, whichever of them was set.
TEST_F(PropMacro, UndoOfThePageFontSizeRestoresPointsAndHeight)
{
    struct Case {
        int nPropId;
        FOPPropertyValue value;
        float fPoints, fPointsAfter;
        int nHeight, nHeightAfter;
    };
    FOPPropertyValue height24, points12;
    height24.SetInt(24);
    points12.SetFloat(12.0f);
    const Case cases[] = {
        {P_ID_FORM_FONT_HEIGHT, height24, 10.0f, 18.0f, 13, 24},   // 13 alone would give 9 points
        {P_ID_FORM_FONT_POINTSIZE, points12, 9.0f, 12.0f, 13, 16},  // 9 points alone would give 12
        {P_ID_FORM_FONT_POINTSIZE, points12, 10.0f, 12.0f, 14, 16}, // a pair as a file stored it
    };
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPropId);
        pForm->m_fFontPointSize = c.fPoints;
        pForm->m_nFontHeight = c.nHeight;
        ASSERT_NE(nullptr, page.SetModelPropWithUndo(c.value, c.nPropId));
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPointsAfter);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeightAfter);
        pForm->GetFont(nullptr);
        History().UndoSteps(1);
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPoints);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeight);
        EXPECT_EQ(pForm->m_pFontObject, nullptr) << "the font of the changed size is dropped";
        History().RedoSteps(1);
        EXPECT_EQ(pForm->m_fFontPointSize, c.fPointsAfter);
        EXPECT_EQ(pForm->m_nFontHeight, c.nHeightAfter);
    }
}

}  // namespace

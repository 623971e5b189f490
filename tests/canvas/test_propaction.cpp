/*
 * Checks the undoable actions that set a property or a pair of colours on a shape or on the page's
 * form. A typed action is built first, then given m_nPropId and a new value, and only then run.
 * Heap actions go through Do so that the history can undo and redo them, while stack actions are
 * run with Execute to look at one step alone. Running captures the old value, and the undo action
 * carries that value as its new one. The factories that pick an action class from a value's kind
 * are checked with one parameter set per kind.
 */
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fopropaction.h"
#include "page/foformprops.h"
#include "page_fixture.h"
#include "property/fopropids.h"

namespace {

constexpr int kUnknownId = 64999;  // no property object answers it

class PropActionTest : public ShapePage {
protected:
    COLORREF ColorOf(CFODrawShape* p, int nPropId)
    {
        // The start value is a colour that no test here sets, so a getter that leaves cr untouched
        // shows up as a mismatch.
        COLORREF cr = 0x123456;
        p->GetPropColor(cr, nPropId);
        return cr;
    }
};

TEST_F(PropActionTest, ShapeColorUndoAndRedo)
{
    TaggedShape* a = Add("a");
    a->SetPropColor(P_ID_BK_COLOR, RGB(1, 2, 3));
    auto* p = new CFOShapeColorAction(&page, a);
    p->m_nPropId = P_ID_BK_COLOR;
    // The new value and property id must both be in place before Do, as the constructor takes
    // neither.
    p->SetNewValue(RGB(200, 0, 0));
    ASSERT_TRUE(Do(p));
    EXPECT_EQ(RGB(200, 0, 0), ColorOf(a, P_ID_BK_COLOR));
    History().UndoSteps(1);
    EXPECT_EQ(RGB(1, 2, 3), ColorOf(a, P_ID_BK_COLOR));
    History().RedoSteps(1);
    EXPECT_EQ(RGB(200, 0, 0), ColorOf(a, P_ID_BK_COLOR));
}

TEST_F(PropActionTest, MissingPropertyCapturesDefaultAsOldValue)
{
    TaggedShape* a = Add("a");
    CFOShapeIntAction act(&page, a);
    act.m_nPropId = kUnknownId;
    act.SetNewValue(42);
    EXPECT_TRUE(act.Execute());
    // The old value starts at -1, so 0 here shows that Execute wrote it even though the shape does
    // not answer the id.
    EXPECT_EQ(0, act.GetOldValue());
    std::unique_ptr<CFOBaseAction> pUndo(act.MakeUndoAction());
    auto* pIntUndo = dynamic_cast<CFOShapeIntAction*>(pUndo.get());
    ASSERT_NE(nullptr, pIntUndo);
    // The undo's new value is the captured old one, 0, and not the 42 that was asked for.
    EXPECT_EQ(0, pIntUndo->GetNewValue());
    EXPECT_EQ(kUnknownId, pIntUndo->m_nPropId);
}

// The classes and name expected for one kind of value. The page type is the shape type plus 22, as
// in 38 and 60 for bool. The name is shared by the shape and page actions.
struct KindCase {
    int nKind;
    int nShapeType;
    int nModelType;
    UINT nNameId;
};

class PropActionKinds : public PropActionTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PropActionKinds, FactoryPicksClassByKind)
{
    const KindCase& c = GetParam();
    FOPPropertyValue v;
    v.m_nKind = c.nKind;
    // Neither action is run, so P_ID_NAME need not suit the kind; the class is chosen from
    // v.m_nKind alone.
    std::unique_ptr<CFOShapeValueAction> pShape(FONewShapeValueAction(&page, Add("a"), v, P_ID_NAME));
    std::unique_ptr<CFOModelValueAction> pModel(FONewModelValueAction(&page, v, P_ID_NAME));
    ASSERT_NE(nullptr, pShape);
    ASSERT_NE(nullptr, pModel);
    EXPECT_EQ(c.nShapeType, pShape->GetActionType());
    EXPECT_EQ(c.nModelType, pModel->GetActionType());
    EXPECT_EQ(FOActionString(c.nNameId), NameOf(pShape.get()));
    EXPECT_EQ(FOActionString(c.nNameId), NameOf(pModel.get()));
    // The undo is of the same class.
    std::unique_ptr<CFOBaseAction> pUndo(pShape->MakeUndoAction());
    EXPECT_EQ(c.nShapeType, pUndo->GetActionType());
}

// The kinds are not in order of action type: string has 40 and int 39, so a type cannot be worked
// out from a place in this list.
INSTANTIATE_TEST_SUITE_P(
    All, PropActionKinds,
    ::testing::Values(KindCase{FOP_KIND_BOOL, 38, 60, IDS_FOACTION_BOOL}, KindCase{FOP_KIND_STRING, 40, 62, IDS_FOACTION_STRING},
                      KindCase{FOP_KIND_INT, 39, 61, IDS_FOACTION_INT}, KindCase{FOP_KIND_FLOAT, 41, 63, IDS_FOACTION_FLOAT},
                      KindCase{FOP_KIND_DOUBLE, 42, 64, IDS_FOACTION_DOUBLE},
                      KindCase{FOP_KIND_DWORD, 43, 65, IDS_FOACTION_DWORD},
                      KindCase{FOP_KIND_DATETIME, 44, 66, IDS_FOACTION_DATETIME},
                      KindCase{FOP_KIND_COLOR, 45, 67, IDS_FOACTION_COLOR}));

TEST_F(PropActionTest, UnknownKindMakesNoAction)
{
    FOPPropertyValue v;
    // None of the eight kinds has this number. The factories answer null instead of falling back
    // to some class, so a caller has to check the result.
    v.m_nKind = 9;
    EXPECT_EQ(nullptr, FONewShapeValueAction(&page, Add("a"), v, P_ID_NAME));
    EXPECT_EQ(nullptr, FONewModelValueAction(&page, v, P_ID_NAME));
}

TEST_F(PropActionTest, ShapeActionKeepsShapeAliveAfterRemoval)
{
    TaggedShape* a = Add("a");
    auto* p = new CFOShapeBoolAction(&page, a);
    p->m_nPropId = P_ID_LOCK;
    p->SetNewValue(TRUE);
    ASSERT_TRUE(Do(p));
    page.RemoveShape(a);
    // The page has let go of the shape, yet the recorded action still holds it, which keeps the
    // count of live shapes at 1.
    EXPECT_EQ(1, live);
    History().UndoSteps(1);  // runs on the detached shape without harm
    EXPECT_EQ(1, live);
}

TEST_F(PropActionTest, ModelDoubleUndoRestoresFormValue)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    FOPPropertyValue before;
    ASSERT_TRUE(pForm->GetPropValue(before, P_ID_FORM_GRID_X));
    auto* p = new CFOModelDoubleAction(&page);
    p->m_nPropId = P_ID_FORM_GRID_X;
    // The new value is taken relative to the present one, so the step is a real change whatever
    // the grid starts with.
    p->SetNewValue(before.m_dValue + 1.5);
    ASSERT_TRUE(Do(p));
    FOPPropertyValue after;
    pForm->GetPropValue(after, P_ID_FORM_GRID_X);
    EXPECT_DOUBLE_EQ(before.m_dValue + 1.5, after.m_dValue);
    History().UndoSteps(1);
    pForm->GetPropValue(after, P_ID_FORM_GRID_X);
    EXPECT_DOUBLE_EQ(before.m_dValue, after.m_dValue);
}

TEST_F(PropActionTest, DateTimeActionSetsTimeOfMaking)
{
    TaggedShape* a = Add("a");
    CFOShapeDateTimeAction act(&page, a);
    // Read before the run, so the later comparison fails if Execute stamps a new time.
    const COleDateTime made = act.GetNewValue();
    act.m_nPropId = kUnknownId;
    EXPECT_TRUE(act.Execute());
    EXPECT_EQ(made, act.GetNewValue());
}

// The typed actions keep their shape's rectangle as it is when they run.
TEST_F(PropActionTest, TypedShapeUpdateRectFollowsEachRun)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    CFOShapeIntAction act(&page, a);
    act.m_nPropId = kUnknownId;
    ASSERT_TRUE(act.Execute());
    a->OffsetShape(100, 100);
    // The second run has to replace the rectangle kept by the first: the shape has moved from
    // 0..10 to 100..110, and the expected rectangle is that new one widened by the extra margin on
    // each side.
    ASSERT_TRUE(act.Execute());
    CRect rc = a->GetNormalRect();
    rc.InflateRect(a->GetExtraMargin(), a->GetExtraMargin());
    EXPECT_EQ(Bounds(rc), Bounds(act.GetKeptUpdateRect()));
}

TEST_F(PropActionTest, ValuesBeforeTheCreatorSetsThem)
{
    TaggedShape* a = Add("a");
    CFOShapeBoolAction shapeBool(&page, a);
    CFOShapeIntAction shapeInt(&page, a);
    CFOModelBoolAction pageBool(&page);
    CFOModelIntAction pageInt(&page);
    EXPECT_EQ(TRUE, shapeBool.GetNewValue());
    EXPECT_EQ(TRUE, shapeBool.GetOldValue());
    EXPECT_EQ(-1, shapeInt.GetNewValue());
    EXPECT_EQ(-1, shapeInt.GetOldValue());
    // With no id set, an action names property -1, so its creator has to fill in m_nPropId.
    EXPECT_EQ(-1, shapeInt.m_nPropId);
    EXPECT_EQ(TRUE, pageBool.GetNewValue());
    EXPECT_EQ(-1, pageInt.GetNewValue());
    EXPECT_EQ(-1, pageInt.m_nPropId);
}

TEST_F(PropActionTest, ColorChangeUndoRestoresBothColors)
{
    TaggedShape* a = Add("a");
    a->SetPropColor(P_ID_FONT_COLOR, RGB(9, 9, 9));
    a->SetBkColor(RGB(7, 7, 7));
    // The back colour comes before the font colour in the arguments.
    ASSERT_TRUE(Do(new CFOColorChangeAction(&page, a, RGB(0, 0, 255), RGB(255, 0, 0))));
    EXPECT_EQ(RGB(0, 0, 255), a->GetBkColor());
    EXPECT_EQ(RGB(255, 0, 0), ColorOf(a, P_ID_FONT_COLOR));
    History().UndoSteps(1);
    EXPECT_EQ(RGB(7, 7, 7), a->GetBkColor());
    EXPECT_EQ(RGB(9, 9, 9), ColorOf(a, P_ID_FONT_COLOR));
    History().RedoSteps(1);
    EXPECT_EQ(RGB(0, 0, 255), a->GetBkColor());
}

TEST_F(PropActionTest, ColorChangeUpdateRectFixedWhenMade)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    CFOColorChangeAction act(&page, a, 0, 0);
    const CRect rcMade = act.GetUpdateRect();
    a->OffsetShape(100, 100);
    EXPECT_TRUE(act.Execute());
    // This action is made after the move, so its rectangle lies around 100..110 and differs from
    // rcMade, taken around 0..10.
    CFOShapeBoolAction typed(&page, a);
    typed.m_nPropId = kUnknownId;
    EXPECT_NE(Bounds(rcMade), Bounds(typed.GetUpdateRect()));
}

TEST_F(PropActionTest, FormColorChangeMarksModifiedAndUndoes)
{
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(nullptr, pForm);
    const COLORREF oldBack = pForm->m_crBackColor;
    const COLORREF oldFont = pForm->m_crFontColor;
    // Cleared first, so that the flag seen after Do comes from the action. The shape argument is
    // null because the colours go to the form.
    page.SetModifiedFlag(FALSE);
    ASSERT_TRUE(Do(new CFOFormColorChangeAction(&page, nullptr, RGB(1, 1, 1), RGB(2, 2, 2))));
    EXPECT_TRUE(page.IsModified());
    EXPECT_EQ(RGB(1, 1, 1), pForm->m_crBackColor);
    EXPECT_EQ(RGB(2, 2, 2), pForm->m_crFontColor);
    History().UndoSteps(1);
    EXPECT_EQ(oldBack, pForm->m_crBackColor);
    EXPECT_EQ(oldFont, pForm->m_crFontColor);
}

}  // namespace

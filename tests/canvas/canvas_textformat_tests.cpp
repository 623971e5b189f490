// The view's text-format commands on plain shapes, rich text and table cells, the fontwork and
// table insertion commands, and the OLE commands of a view whose document is no OLE container.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "action/fotableaction.h"
#include "cmdtarget.h"
#include "commands/fotextformat.h"
#include "core/focanvasdialoghooks.h"
#include "core/fopropdialogrunner.h"
#include "forms/foleshapes.h"
#include "geometry/founits.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fotextoutline.h"
#include "lines/fofontworkshape.h"
#include "menu.h"
#include "page/foformprops.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "text/foprichshape.h"

#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The IDs run from 41309 to 41320, and 41316 and 41317 have no name here.
// NothingSelectedChangesNothingAndChecksNoAlignment loops from kTfStrikeout to kTfSmaller, so
// these two must stay the lowest and the highest of the block.
constexpr UINT kTfStrikeout = 41309, kTfBold = 41310, kTfItalic = 41311, kTfUnderline = 41312,
               kTfAlignLeft = 41313, kTfAlignMiddle = 41314, kTfAlignRight = 41315, kTfAlignBottom = 41318,
               kTfLarger = 41319, kTfSmaller = 41320;

// Carries a command ID with no menu behind it, so that a test can hand it to an update handler and
// read m_bEnabled and m_nCheck back.
class TfCmdUI : public CCmdUI {
public:
    explicit TfCmdUI(UINT nID) { m_nID = nID; }
};

// A rich-text shape whose editor is open on a text of its own.
class TfRichShape : public CFOPRichEditShape, public FORichTextEditor {
public:
    // QTextCursor works on a copy of the editor's cursor, so selecting through it does not touch
    // the editor until setTextCursor hands it back. Without that last call the editor would have
    // no selection for a command to toggle.
    TfRichShape()
    {
        QTextCursor c(edit.document());
        c.insertText(QStringLiteral("rich"));
        c.select(QTextCursor::Document);
        edit.setTextCursor(c);
    }
    // The shape is its own editor, so the view finds an open editor on it without any window or
    // activation.
    FORichTextEditor* GetRichEditControl() override { return this; }
    QTextEdit* GetTextEdit() override { return &edit; }
    QTextEdit edit;
};

// The tests compare this count before and after a command, so steps recorded while a test sets up
// its shapes do not disturb the result.
int UndoCount(CFODataModel& page) { return page.GetHistory().GetUndoRing().GetCount(); }

class TextFormat : public ::testing::Test {
protected:
    // The page already exists here through its member initializer; the shape types are registered
    // before the frame and any table or fontwork shape are made.
    void SetUp() override
    {
        FORegisterTableShapes();
        FORegisterFontworkShape();
        frame = std::make_unique<CanvasFrame>(page.get(), 400, 300);
    }
    // The frame was given a raw pointer to the page, so it goes first, while the page is still
    // alive.
    void TearDown() override { frame.reset(); }

    PageView& View() { return frame->View(); }

    TaggedShape* AddRect(const CRect& rc)
    {
        auto* p = new TaggedShape("r", rc);
        page->AddShape(p);
        return p;
    }
    // A 2 x 3 table of 40 x 20 cells at (10, 10).
    CFOPTableShape* AddTable()
    {
        // Three widths of 40 and two heights of 20 make a grid of 120 x 40. GetCell takes the row
        // first, so the last cell is (1, 2).
        auto* pTable = new CFOPTableShape;
        FOPIdArray widths, heights;
        for (int i = 0; i < 3; ++i)
            widths.Add(40);
        for (int i = 0; i < 2; ++i)
            heights.Add(20);
        pTable->CreateFromSizes(CPoint(10, 10), widths, heights, CString());
        page->AddShape(pTable);
        return pTable;
    }
    // Replaces the selection instead of adding to it, and an empty list leaves nothing selected.
    // The order of the list counts: the font-size commands start from the first shape, and the
    // toggles read it first.
    void Select(std::initializer_list<CFODrawShape*> shapes)
    {
        View().ClearSelection(FALSE, TRUE, FALSE);
        for (CFODrawShape* p : shapes)
            View().AddToSelection(p);
    }
    // Builds a new command object for each query, so a check mark from an earlier query cannot
    // leak into this one. It expects the handler to claim the ID, so IDs outside the block have to
    // be tried directly.
    TfCmdUI Update(UINT nID)
    {
        TfCmdUI ui(nID);
        EXPECT_TRUE(View().OnUpdateTextFormatCommand(&ui));
        return ui;
    }
    static int Weight(CFODrawShape* p)
    {
        // The -1 is no weight that a test expects, so a property that was not read cannot pass for
        // one.
        int n = -1;
        p->GetPropInt(n, P_ID_FONT_WEIGHT);
        return n;
    }

    // Declared before the frame because members are destroyed in reverse order; the page thus
    // outlives the frame even without TearDown.
    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    std::unique_ptr<CanvasFrame> frame;
};

TEST(FontSizeSteps, SizesMoveToTheNeighbouringStepWithinFiveTo624)
{
    // Sizes between two steps go to the neighbour on either side: 9.5 gives 10 and 9. Sizes
    // outside the range are pulled to its nearer end whichever way they step: 4 gives 5 twice and
    // 700 gives 624 twice. The floats can be compared exactly, since whole and half sizes have
    // exact binary forms.
    const struct {
        float fSize, fLarger, fSmaller;
    } cases[] = {
        {624, 624, 524}, {5, 5.5f, 5}, {4, 5, 5}, {700, 624, 624}, {9.5f, 10, 9}, {9, 10, 8}, {10.5f, 11, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FONextLargerFontSize(c.fSize), c.fLarger) << c.fSize;
        EXPECT_EQ(FONextSmallerFontSize(c.fSize), c.fSmaller) << c.fSize;
    }
}

TEST_F(TextFormat, BoldTogglesBetween700And500AndOneUndoTakesItBack)
{
    TaggedShape* pPlain = AddRect(CRect(10, 10, 60, 40));
    TaggedShape* pMedium = AddRect(CRect(100, 10, 160, 40));
    // A weight of 500 does not count as bold, so the first toggle has to go up to 700 rather than
    // switch bold off.
    pMedium->SetPropInt(P_ID_FONT_WEIGHT, 500);

    Select({pMedium});
    View().OnTextFormatCommand(kTfBold);
    EXPECT_EQ(Weight(pMedium), 700);
    View().OnTextFormatCommand(kTfBold);
    EXPECT_EQ(Weight(pMedium), 500) << "bold off gives 500, not 400";
    // Each toggle is a step of its own: the weight went 500, 700, 500, and one undo returns only
    // to 700.
    page->GetHistory().UndoAction();
    EXPECT_EQ(Weight(pMedium), 700);

    Select({pPlain});
    EXPECT_EQ(Weight(pPlain), 400);
    View().OnTextFormatCommand(kTfBold);
    EXPECT_EQ(Weight(pPlain), 700);
}

TEST_F(TextFormat, FontSizeCommandsStepTheFirstShapesSizeForTheWholeSelection)
{
    const struct {
        float fStart;
        UINT nID;
        float fExpected;
    } cases[] = {
        {624, kTfLarger, 624}, {5, kTfSmaller, 5}, {4, kTfLarger, 5}, {700, kTfSmaller, 624},
        {9.5f, kTfLarger, 10}, {9.5f, kTfSmaller, 9},
    };
    TaggedShape* pFirst = AddRect(CRect(10, 10, 60, 40));
    TaggedShape* pSecond = AddRect(CRect(100, 10, 160, 40));
    for (const auto& c : cases) {
        pFirst->SetPropFloat(P_ID_FONT_POINTSIZE, c.fStart);
        // The second shape starts at 30 to show that its own size is ignored. With the first at
        // 9.5, the larger command gives 10 to both, not the step after 30. Both sizes are set anew
        // in each round because the previous command changed them.
        pSecond->SetPropFloat(P_ID_FONT_POINTSIZE, 30);
        Select({pFirst, pSecond});
        View().OnTextFormatCommand(c.nID);
        EXPECT_EQ(pFirst->GetPropFontPointSize(), c.fExpected) << c.fStart << " " << c.nID;
        EXPECT_EQ(pSecond->GetPropFontPointSize(), c.fExpected) << c.fStart << " " << c.nID;
    }
}

TEST_F(TextFormat, AlignmentOfTwoShapesIsOneStepAndTheCheckMarkFollowsIt)
{
    TaggedShape* a = AddRect(CRect(10, 10, 60, 40));
    TaggedShape* b = AddRect(CRect(100, 10, 160, 40));
    Select({a, b});
    const int nBefore = UndoCount(*page);
    View().OnTextFormatCommand(kTfAlignRight);
    int n = -1, m = -1;
    a->GetPropInt(n, P_ID_TEXT_HORZ);
    b->GetPropInt(m, P_ID_TEXT_HORZ);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(UndoCount(*page), nBefore + 1);
    EXPECT_EQ(Update(kTfAlignRight).m_nCheck, 1);
    EXPECT_EQ(Update(kTfAlignLeft).m_nCheck, 0);
    EXPECT_EQ(Update(kTfAlignMiddle).m_nCheck, 0);

    View().OnTextFormatCommand(kTfAlignBottom);
    a->GetPropInt(n, P_ID_TEXT_VERT);
    EXPECT_EQ(n, 2);
    // The two undos peel off the bottom alignment first and then the right alignment, which is the
    // one the following checks look at.
    page->GetHistory().UndoAction();
    page->GetHistory().UndoAction();
    a->GetPropInt(n, P_ID_TEXT_HORZ);
    b->GetPropInt(m, P_ID_TEXT_HORZ);
    EXPECT_NE(n, 2);
    EXPECT_NE(m, 2);
}

TEST_F(TextFormat, UpdatesEnableInDesignModeAndCheckOnlyThere)
{
    TaggedShape* p = AddRect(CRect(10, 10, 60, 40));
    p->SetPropBool(P_ID_FONT_ITALIC, TRUE);
    Select({p});
    TfCmdUI italic = Update(kTfItalic);
    EXPECT_TRUE(italic.m_bEnabled);
    EXPECT_EQ(italic.m_nCheck, 1);
    EXPECT_EQ(Update(kTfStrikeout).m_nCheck, 0);

    page->GetFormProperties()->m_bDesignMode = FALSE;
    // The shape is still italic; the check mark goes because the view has left design mode, not
    // because the property changed.
    italic = Update(kTfItalic);
    EXPECT_FALSE(italic.m_bEnabled);
    EXPECT_EQ(italic.m_nCheck, 0);
    EXPECT_FALSE(Update(kTfLarger).m_bEnabled);

    // 41308 lies just below the block, so the handler must answer FALSE and leave the command to
    // others. Update() would fail here, as it expects TRUE.
    TfCmdUI other(41308);
    EXPECT_FALSE(View().OnUpdateTextFormatCommand(&other));
}

TEST_F(TextFormat, NothingSelectedChangesNothingAndChecksNoAlignment)
{
    // The page has a shape that is not selected, so a command that wrongly fell back to the page's
    // shapes would show up as an undo step.
    AddRect(CRect(10, 10, 60, 40));
    Select({});
    const int nBefore = UndoCount(*page);
    // Walks all twelve IDs, including the two without a constant. The commands are still claimed
    // with TRUE although they do nothing.
    for (UINT nID = kTfStrikeout; nID <= kTfSmaller; ++nID) {
        EXPECT_TRUE(View().OnTextFormatCommand(nID));
        EXPECT_EQ(Update(nID).m_nCheck, 0) << nID;
    }
    EXPECT_EQ(UndoCount(*page), nBefore);
}

TEST_F(TextFormat, TwoSelectedCellsChangeWeightInOneTableStepAndTheTableKeepsItsOwn)
{
    CFOPTableShape* pTable = AddTable();
    const int nTableWeight = Weight(pTable);
    pTable->GetCell(0, 1)->m_bSelected = TRUE;
    pTable->GetCell(1, 2)->m_bSelected = TRUE;
    Select({pTable});
    const int nBefore = UndoCount(*page);
    View().OnTextFormatCommand(kTfBold);

    EXPECT_EQ(pTable->GetCell(0, 1)->m_nWeight, 700);
    EXPECT_EQ(pTable->GetCell(1, 2)->m_nWeight, 700);
    EXPECT_NE(pTable->GetCell(0, 0)->m_nWeight, 700);
    EXPECT_EQ(Weight(pTable), nTableWeight);
    // Stops the test if the step is missing, because the next line inspects whatever lies on top
    // of the undo ring.
    ASSERT_EQ(UndoCount(*page), nBefore + 1);
    EXPECT_NE(dynamic_cast<CFOPTableKeyDataAction*>(page->GetHistory().PeekUndo()), nullptr);
    // The table's own weight is not bold, so this check mark can only come from the selected
    // cells.
    EXPECT_EQ(Update(kTfBold).m_nCheck, 1);

    page->GetHistory().UndoAction();
    EXPECT_NE(pTable->GetCell(0, 1)->m_nWeight, 700);
    EXPECT_NE(pTable->GetCell(1, 2)->m_nWeight, 700);
}

TEST_F(TextFormat, TableWithoutSelectedCellsGetsTheShapeProperty)
{
    CFOPTableShape* pTable = AddTable();
    Select({pTable});
    View().OnTextFormatCommand(kTfBold);
    EXPECT_EQ(Weight(pTable), 700);
    // With no cell selected the step is a shape-property action, not the table action used for
    // cells.
    EXPECT_NE(dynamic_cast<CFOMultiShapePropAction*>(page->GetHistory().PeekUndo()), nullptr);
}

TEST_F(TextFormat, RichTextTogglesItsSelectionAndOnlyTheRectangleIsRecorded)
{
    auto* pRich = new TfRichShape;
    pRich->Create(CRect(10, 100, 200, 160));
    page->AddShape(pRich);
    TaggedShape* pRect = AddRect(CRect(300, 10, 360, 40));
    // The rich text comes first so that its underline state, not the rectangle's, decides which
    // way the toggle goes.
    Select({pRich, pRect});
    const int nBefore = UndoCount(*page);

    View().OnTextFormatCommand(kTfUnderline);
    EXPECT_EQ(pRich->GetSelEffect(FO_CFE_UNDERLINE), FO_CFE_UNDERLINE);
    EXPECT_TRUE(pRect->GetPropFontUnderline());
    BOOL bRichProperty = FALSE;
    pRich->GetPropBool(bRichProperty, P_ID_FONT_UNDERLINE);
    EXPECT_FALSE(bRichProperty) << "the rich text changes its text, not its property";
    // Two shapes changed but one step was added: the change inside the editor's text does not
    // reach the page's history, so a page undo covers the rectangle only.
    EXPECT_EQ(UndoCount(*page), nBefore + 1);

    // The rich text is read first: underlined now, so the next toggle clears both.
    View().OnTextFormatCommand(kTfUnderline);
    EXPECT_EQ(pRich->GetSelEffect(FO_CFE_UNDERLINE), 0u);
    EXPECT_FALSE(pRect->GetPropFontUnderline());

    // Vertical alignment is a shape property of rich text too.
    View().OnTextFormatCommand(kTfAlignBottom);
    int nVert = -1;
    pRich->GetPropInt(nVert, P_ID_TEXT_VERT);
    EXPECT_EQ(nVert, 2);
}

// ---- Insertion

int g_nTfColumns = 3, g_nTfRows = 5;
BOOL g_bTfTableOk = TRUE;
// Stands in for the table dialog. The hook is a plain function pointer, so its answers come from
// globals. The sizes are written even when it reports a cancel, which lets a test prove that the
// caller honours the return value; the last three flags keep what the caller put there.
BOOL TfAskTable(CWnd*, int* pnColumns, int* pnRows, BOOL*, BOOL*, BOOL*)
{
    *pnColumns = g_nTfColumns;
    *pnRows = g_nTfRows;
    return g_bTfTableOk;
}

int g_nTfWordArtResult = IDOK;
// Fills in values only for IDOK, and gives the outcome both in run.nResult and as the return
// value. FontworkOutlineIsCentredOnTheClientAreaWithTheDialogSettings repeats these same values,
// so both places must change together.
int TfWordArt(FOPropDialogRun& run)
{
    if (g_nTfWordArtResult == IDOK) {
        run.values.SetString(FOWordArtKey(0), CString(u"AW"));
        run.values.SetString(P_ID_FONT_FACENAME, CString(u"Liberation Sans"));
        run.values.SetInt(P_ID_FONT_POINTSIZE, 72);
        run.values.SetInt(P_ID_FONT_WEIGHT, FW_BOLD);
        run.values.SetBool(P_ID_FONT_ITALIC, FALSE);
    }
    run.nResult = g_nTfWordArtResult;
    return run.nResult;
}

class TfInsert : public TextFormat {
protected:
    void SetUp() override
    {
        TextFormat::SetUp();
        m_pOldTable = FOGetCanvasDialogHooks().pfnAskTableLayout;
        FOGetCanvasDialogHooks().pfnAskTableLayout = &TfAskTable;
        m_pOldWordArt = FOSetPropDialogRunner(FO_PROPDLG_WORDART, &TfWordArt);
        // CancelledDialogsChangeNothing leaves both answers on cancel, so each test starts by
        // setting them back to OK.
        g_bTfTableOk = TRUE;
        g_nTfWordArtResult = IDOK;
    }
    void TearDown() override
    {
        FOGetCanvasDialogHooks().pfnAskTableLayout = m_pOldTable;
        FOSetPropDialogRunner(FO_PROPDLG_WORDART, m_pOldWordArt);
        TextFormat::TearDown();
    }
    CFOPTableShape* InsertTable(int nColumns, int nRows)
    {
        g_nTfColumns = nColumns;
        g_nTfRows = nRows;
        const int nCount = page->GetShapeCount();
        View().OnInsertTable();
        EXPECT_EQ(page->GetShapeCount(), nCount + 1);
        // The new table is expected as the last shape of the page. The cast gives null when
        // something else is there, so callers check the pointer before use.
        return dynamic_cast<CFOPTableShape*>(page->GetShapeAt(page->GetShapeCount() - 1));
    }
    // 30 points in whole pixels, worked out for each axis because the resolution may differ
    // between them. The expected table sizes are built from this instead of from fixed pixel
    // numbers.
    static int Points30(BOOL bVertical) { return static_cast<int>(std::lround(FOUnitToPixelsF(FO_UNIT_POINT, 30, bVertical))); }

private:
    decltype(FOCanvasDialogHooks::pfnAskTableLayout) m_pOldTable = nullptr;
    FOPropDialogRunner m_pOldWordArt = nullptr;
};

TEST_F(TfInsert, TableWidthStopsAtTenColumnsAndRowsAreHalfHigh)
{
    const int w = Points30(FALSE), h = Points30(TRUE);
    CFOPTableShape* p10 = InsertTable(10, 5);
    CFOPTableShape* p12 = InsertTable(12, 5);
    CFOPTableShape* p4 = InsertTable(4, 3);
    ASSERT_TRUE(p10 && p12 && p4);
    EXPECT_EQ(p12->GetRowCount(), 5);
    EXPECT_EQ(p12->GetColumnCount(), 12);
    EXPECT_EQ(p12->GetBoundRect().Width(), p10->GetBoundRect().Width());
    // Each column is 2 * w wide, so ten make 20 * w and four make 8 * w; twelve columns share the
    // width of ten. The height is halved after multiplying: with h = 41, five rows give 205 / 2 =
    // 102, while halving each row first would give 100.
    EXPECT_EQ(p10->GetBoundRect(), CRect(10, 10, 10 + 20 * w, 10 + (5 * h) / 2));
    EXPECT_EQ(p4->GetBoundRect(), CRect(10, 10, 10 + 8 * w, 10 + (3 * h) / 2));
    // Caption and name come from the page's naming of the type.
    EXPECT_EQ(p10->GetCaptionText(), page->MakeUniqueStemName(CFOPTableShape::kShapeType));
    CString strName;
    p10->GetPropString(strName, P_ID_NAME);
    EXPECT_EQ(strName, page->MakeUniqueShapeName(CFOPTableShape::kShapeType));

    page->GetHistory().UndoAction();
    EXPECT_EQ(page->GetShapeCount(), 2) << "one undo takes one table away";
}

TEST_F(TfInsert, CancelledDialogsChangeNothing)
{
    AddRect(CRect(10, 10, 60, 40));
    const int nCount = page->GetShapeCount(), nSteps = UndoCount(*page);
    g_bTfTableOk = FALSE;
    View().OnInsertTable();
    g_nTfWordArtResult = IDCANCEL;
    View().OnDrawFontwork();
    // Covers a third way to get no answer: no runner installed at all, tried by a direct call and
    // then by command routing. TearDown puts the former runner back.
    FOSetPropDialogRunner(FO_PROPDLG_WORDART, nullptr);
    View().OnDrawFontwork();
    View().OnCmdMsg(41290, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(page->GetShapeCount(), nCount);
    EXPECT_EQ(UndoCount(*page), nSteps);
    // The paste position must also stay at (-1, -1), so a cancelled insertion leaves no position
    // behind for a later one.
    EXPECT_EQ(View().m_ptPasteAt, CPoint(-1, -1));
}

TEST_F(TfInsert, FontworkOutlineIsCentredOnTheClientAreaWithTheDialogSettings)
{
    View().OnDrawFontwork();
    ASSERT_EQ(page->GetShapeCount(), 1);
    auto* pShape = dynamic_cast<CFOPFontworkShape*>(page->GetShapeAt(0));
    ASSERT_NE(pShape, nullptr);

    CImageDC dc(8, 8);
    FOPSimpleCompositePolygon expected;
    const int nSize = 72;
    const BOOL bBold = TRUE;
    const BYTE nItalic = 0;
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"AW"), expected, &nSize, CString(u"Liberation Sans"), &bBold, &nItalic), 1);
    const FOPRect rcText = expected.GetBoundRect();
    CRect rcClient;
    View().GetCanvasClientRect(rcClient);
    POINT centre{(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};
    View().DPtoLPPoints(&centre, 1);
    // Only x is shifted by half the text width; y stays at the client area's centre line. The cast
    // drops the fraction towards zero: a width of 101 gives -50.5 and so a shift of -50. The
    // centre is converted to page units first, since the outline is measured in those.
    const CPoint at(centre.x + static_cast<int>(-0.5 * rcText.GetWidth()), centre.y);
    EXPECT_EQ(View().m_ptPasteAt, at);
    expected.Move(at.x, at.y);
    EXPECT_TRUE(pShape->GetPathOutline() == expected);

    CFOFontworkExtProp* pSettings = pShape->GetFontworkSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->m_strLabel, CString(u"AW"));
    EXPECT_EQ(pSettings->m_strFaceName, CString(u"Liberation Sans"));
    EXPECT_EQ(pSettings->m_nSize, 72);
    EXPECT_TRUE(pSettings->m_bBold);
    EXPECT_FALSE(pSettings->m_bItalic);

    page->GetHistory().UndoAction();
    EXPECT_EQ(page->GetShapeCount(), 0);
}

TEST_F(TfInsert, InsertionCommandsAreEnabledInDesignModeOnly)
{
    for (UINT nID : {41270u, 41289u, 41290u}) {
        TfCmdUI ui(nID);
        // Goes through command routing rather than the handler itself, so a missing map entry for
        // one of these IDs fails here too.
        EXPECT_TRUE(View().OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr));
        EXPECT_TRUE(ui.m_bEnabled) << nID;
    }
    page->GetFormProperties()->m_bDesignMode = FALSE;
    TfCmdUI ui(41289);
    EXPECT_TRUE(View().OnCmdMsg(41289, CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_FALSE(ui.m_bEnabled);
}

// ---- OLE

TEST_F(TextFormat, OleInsertsAreDisabledAndOfferNoVerbs)
{
    TfCmdUI ui(0);
    View().OnUpdateInsertObject(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    View().OnInsertObject();
    View().OnInsertControl();
    EXPECT_EQ(page->GetShapeCount(), 0);

    auto* pOle = new CFOPOleShape;
    pOle->Create(CRect(20, 20, 300, 300));
    page->AddShape(pOle);
    TaggedShape* pRect = AddRect(CRect(400, 10, 460, 40));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    Select({pOle});
    EXPECT_EQ(View().AppendOleVerbs(&menu), 0);
    Select({pOle, pRect});
    EXPECT_EQ(View().AppendOleVerbs(&menu), 2);
    // The count does not depend on a menu being there: the same selection gives 2 with a null
    // menu. Nor does it mean that items were added, as the menu is still empty afterwards.
    EXPECT_EQ(View().AppendOleVerbs(nullptr), 2);
    EXPECT_EQ(menu.GetMenuItemCount(), 0u);
    // Running a verb with both shapes selected must neither add nor remove a shape.
    View().OnOleVerb(54573);
    EXPECT_EQ(page->GetShapeCount(), 2);
}

}  // namespace

// Template pages and templates stored and read back, and the page's drawing: print
// protection, the draw order by user level, layout marks and the shape lists.
#include "page_test_support.h"
#include "chart/fopchartshape.h"
#include "figures/forectshape.h"
#include "forms/foeditboxshape.h"
#include "links/focenterarrowlink.h"
#include "shape/focompositeshape.h"

#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include "archive.h"
#include "dc.h"
#include "express/pxexpressbase.h"
#include "file.h"
#include "format/pxvalueformat.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/foregistry.h"
#include "user/userinformation.h"

#include "../support/stored_shape.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

// Counts its drawings.
class CountingShape : public CFODrawShape {
public:
    // The count goes up before the base class draws, so it records that the page called the shape,
    // whether or not anything became visible.
    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        CFODrawShape::OnDraw(pDC);
    }
    // Never reset, so tests compare running totals across several drawings.
    int m_nDraws = 0;
};

// Keeps the files of each test under the root folder held by DataRootTest, and gives the tests one
// way to hand a shape over to a page.
class PageStoreTest : public DataRootTest {
protected:
    std::string Path(const char* name) const { return m_root + "/" + name; }

    // Appends a shape to the page and gives up the caller's own reference, so the page's list is
    // what keeps it alive. The returned pointer is borrowed: it must not be released again or used
    // after the page is gone. A shape made with plain new needs an AddRef before it comes here, as
    // the composites and charts below do.
    static CFODrawShape* Place(CExtTabModel& page, CFODrawShape* pShape)
    {
        page.GetShapeList()->AddRefAppend(pShape);
        pShape->SetModel(&page);
        pShape->Release();
        return pShape;
    }
};

// Saves a page with one bound form shape and reads it into a second, fresh page, so every value
// checked afterwards must have come through the file.
TEST_F(PageStoreTest, PageRoundTrip)
{
    CExtTabModel page;
    page.SetCaption(U("Front"));
    page.SetCanvasSize(CRect(0, 0, 500, 250));
    page.GetPageProperty().m_nLayoutMarkShape = 4;
    CFODrawShape* pShape = Place(page, NewShape<CFOPEFormBaseShape>(3, CRect(20, 30, 220, 60)));
    AddBindingProperties(pShape);
    pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
    pShape->SetPropString(P_ID_BIND_FIELD, U("City"));
    // The qualified call runs the CFODrawShape version of SetCaption, whatever the form class
    // itself may define.
    pShape->CFODrawShape::SetCaption(U("City: [City]"));
    ASSERT_TRUE(page.SaveToFile(U(Path("page.pg").c_str())));

    CExtTabModel back;
    ASSERT_TRUE(back.LoadFromFile(U(Path("page.pg").c_str())));
    EXPECT_EQ(U8(back.GetCaption()), "Front");
    EXPECT_EQ(back.GetCanvasRect(), CRect(0, 0, 500, 250));
    EXPECT_EQ(back.GetPageProperty().m_nLayoutMarkShape, 4);
    ASSERT_EQ(back.GetShapeCount(), 1);
    CFODrawShape* pRead = back.GetShapeAt(0);
    EXPECT_TRUE(FOIsKindOfClassName(pRead, "CFOPEFormBaseShape"));
    EXPECT_EQ(U8(pRead->GetCaptionText()), "City: [City]");
    CString strField;
    // The return value is asserted first, so a property that was not stored fails here instead of
    // showing up as a wrong string.
    ASSERT_TRUE(pRead->GetPropString(strField, P_ID_BIND_FIELD));
    EXPECT_EQ(U8(strField), "City");
    EXPECT_EQ(pRead->GetBoundRect(), CRect(20, 30, 220, 60));
    // The loaded shape must point at the page that read it, not at the one that saved it. The cast
    // brings the page to the base type that GetModel is compared as.
    EXPECT_EQ(static_cast<FOPageModelHooks*>(&back), pRead->GetModel());
}

// The clone keeps the page's settings and shapes but has an empty background file name, while the
// source page keeps its own.
TEST_F(PageStoreTest, CloneIsIndependentAndDropsTheBackgroundFile)
{
    CExtTabModel page;
    page.GetPageProperty().m_bBackgroundPicture = 1;
    page.ChangeBackgroundFile(U("/pictures/back.png"));
    page.GetPageProperty().m_nLayoutMarkShape = 2;
    Place(page, NewShape<CFODrawShape>(2))->SetCaption(U("original"));
    // Clone hands back an object the caller owns, so the unique_ptr deletes it.
    std::unique_ptr<CExtTabModel> copy(page.Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPageProperty().m_nLayoutMarkShape, 2);
    EXPECT_EQ(U8(copy->GetPageProperty().m_strBackgroundFile), "");
    EXPECT_EQ(U8(page.GetPageProperty().m_strBackgroundFile), "/pictures/back.png");
    ASSERT_EQ(copy->GetShapeCount(), 1);
    EXPECT_NE(copy->GetShapeAt(0), page.GetShapeAt(0));
    // Different pointers alone would not rule out shared contents, so the copy is changed and the
    // original is read again.
    copy->GetShapeAt(0)->SetCaption(U("changed"));
    EXPECT_EQ(U8(page.GetShapeAt(0)->GetCaptionText()), "original");
    // Nothing in this test sets the condition result; a clone is expected to come with 1.
    EXPECT_EQ(copy->m_nConditionResult, 1);
}

// Duplicating and page copies make every shape through its Copy: each kind a page makes copies
// as its own class and, its bounds worked out, stores what the original stores.
TEST_F(PageStoreTest, EveryKindCopiesAsItsOwnClassAndStoresTheSame)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 2000, 2000));
    int nKinds = 0;
    // Type numbers are probed one by one. AddNewShape returns null for a number it makes no shape
    // for, and those gaps are skipped.
    for (int nType = 1; nType < 1000; ++nType) {
        CFODrawShape* pShape = page.AddNewShape(nType, CRect(10, 10, 95, 70), U("Copied"));
        if (!pShape)
            continue;
        ++nKinds;
        SCOPED_TRACE(testing::Message() << nType << " " << pShape->GetRuntimeClass()->m_lpszClassName);
        // Tab order, key and position are changed before copying, so the comparison covers more
        // than what a newly made shape of that type already holds.
        pShape->SetTabOrder(7);
        pShape->SetShapeKey(0x1234);
        pShape->OffsetPosition(3, 4);
        // The copy is owned by the test and deleted at the end of each pass, while pShape stays
        // with the page.
        std::unique_ptr<CFODrawShape> pCopy(pShape->Copy());
        ASSERT_NE(pCopy, nullptr);
        // As the page and the canvas do with a copy.
        pCopy->UpdateBounds();
        EXPECT_STREQ(pCopy->GetRuntimeClass()->m_lpszClassName, pShape->GetRuntimeClass()->m_lpszClassName);
        // Comparing inside EXPECT_TRUE keeps the test framework from printing both stored forms
        // when they differ; the trace above already names the type and class.
        EXPECT_TRUE(StoreShapeWithItsProperties(pCopy.get()) == StoreShapeWithItsProperties(pShape));
    }
    // Without a lower bound the loop would also pass if the page made no shapes at all.
    EXPECT_GT(nKinds, 200);
}

// A field format survives saving only if some cell has both the use flag and the format's name.
// Here cell (0,0) has both for A, cell (1,0) has the flag without a name, and cell (1,1) names B
// without the flag, so A stays and B goes.
TEST_F(PageStoreTest, StoringKeepsOnlyTheFormatsTableCellsUse)
{
    CExtTabModel page;
    auto* pTable = static_cast<CFOPTableShape*>(Place(page, NewTable(2, 2)));
    pTable->GetCell(0, 0)->m_bUseFormat = TRUE;
    pTable->GetCell(0, 0)->m_strFormat = U("A");
    pTable->GetCell(1, 0)->m_bUseFormat = TRUE;  // no name
    pTable->GetCell(1, 1)->m_strFormat = U("B");  // no flag
    // A frame stored out of place is laid out again when read.
    pTable->GetCell(1, 1)->GetFrame()->m_rcCell = CRect(0, 0, 1, 1);
    page.GetPageProperty().SetFieldFormat(U("A"), new CPXValueFormat);
    page.GetPageProperty().SetFieldFormat(U("B"), new CPXValueFormat);
    ASSERT_TRUE(page.SaveToFile(U(Path("page.pg").c_str())));
    // Saving prunes the page in memory too, not just the file: B is already gone from the page
    // that was saved.
    EXPECT_NE(page.GetPageProperty().GetFieldFormat(U("A")), nullptr);
    EXPECT_EQ(page.GetPageProperty().GetFieldFormat(U("B")), nullptr);

    CExtTabModel back;
    ASSERT_TRUE(back.LoadFromFile(U(Path("page.pg").c_str())));
    EXPECT_NE(back.GetPageProperty().GetFieldFormat(U("A")), nullptr);
    EXPECT_EQ(back.GetPageProperty().GetFieldFormat(U("B")), nullptr);
    // The dynamic_cast gives null if the shape came back as another class, and the assert then
    // stops the test before the cells are touched.
    auto* pReadTable = dynamic_cast<CFOPTableShape*>(back.GetShapeAt(0));
    ASSERT_NE(pReadTable, nullptr);
    // The source table still holds the 1 by 1 frame set above, so it is laid out again to get the
    // rectangle to compare with.
    pTable->RelayoutCells();
    const CRect rcLaidOut(pTable->GetCell(1, 1)->GetFrame()->m_rcCell);
    // Shows that the reference is a real layout. If it were still one unit wide, a loaded frame
    // that nobody had laid out could match it.
    ASSERT_GT(rcLaidOut.Width(), 1);
    const CRect rcRead(pReadTable->GetCell(1, 1)->GetFrame()->m_rcCell);
    // The sides are compared one at a time so that a failure tells which edge is off.
    EXPECT_EQ(rcRead.left, rcLaidOut.left);
    EXPECT_EQ(rcRead.top, rcLaidOut.top);
    EXPECT_EQ(rcRead.right, rcLaidOut.right);
    EXPECT_EQ(rcRead.bottom, rcLaidOut.bottom);
}

// Loading decides selection protection from two things, the stamp stored with a shape and the
// level of the signed-in user. Only the shape stamped 0 is ever protected here, and only when the
// user's level is not 0.
TEST_F(PageStoreTest, LoadingStampsSelectionProtectionFromTheUserLevel)
{
    CExtTabModel page;
    Place(page, NewShape<CFODrawShape>(2))->SetPropString(P_ID_USER_LEVEL_STAMP, U("0"));
    Place(page, NewShape<CFODrawShape>(2))->SetPropString(P_ID_USER_LEVEL_STAMP, U("1"));
    Place(page, NewShape<CFODrawShape>(2));  // no stamp
    ASSERT_TRUE(page.SaveToFile(U(Path("page.pg").c_str())));

    const struct {
        const char* level;
        // The expected protection of the first shape, the one stamped 0. An empty user level
        // behaves like level 1 and leaves that shape protected.
        bool protectedZero;
    } cases[] = {{"1", true}, {"", true}, {"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The level has to be set before loading, because protection is worked out while the file
        // is read; each case therefore loads into a new page.
        SignedInUserLevel() = U(c.level);
        CExtTabModel back;
        ASSERT_TRUE(back.LoadFromFile(U(Path("page.pg").c_str())));
        ASSERT_EQ(back.GetShapeCount(), 3);
        EXPECT_EQ(back.GetShapeAt(0)->IsSelectProtect() != FALSE, c.protectedZero);
        EXPECT_FALSE(back.GetShapeAt(1)->IsSelectProtect());
        EXPECT_FALSE(back.GetShapeAt(2)->IsSelectProtect());
        CString strStamp;
        // A shape placed without a stamp reads back with stamp 1, which fits its staying
        // unprotected at every level tried.
        back.GetShapeAt(2)->GetPropString(strStamp, P_ID_USER_LEVEL_STAMP);
        EXPECT_EQ(U8(strStamp), "1");
    }
}

// An empty file counts as a successful load that changes nothing, while a missing, shortened or
// senseless file makes the load fail.
TEST_F(PageStoreTest, EmptyMissingAndBrokenFiles)
{
    CExtTabModel page;
    page.SetCaption(U("Kept"));
    // The temporary stream creates a file of zero length and closes it again at the end of the
    // statement.
    std::ofstream(Path("empty.pg"));
    EXPECT_TRUE(page.LoadFromFile(U(Path("empty.pg").c_str())));
    EXPECT_EQ(U8(page.GetCaption()), "Kept");
    EXPECT_FALSE(page.LoadFromFile(U(Path("missing.pg").c_str())));

    CExtTabModel full;
    Place(full, NewShape<CFODrawShape>(2))->SetCaption(U("text"));
    ASSERT_TRUE(full.SaveToFile(U(Path("full.pg").c_str())));
    const auto size = std::filesystem::file_size(Path("full.pg"));
    // Cuts in the first half, at the middle and just before the end; the last one shows that
    // losing a single byte is enough to make the load fail.
    for (const auto cut : {size / 3, size / 2, size - 1}) {
        // resize_file shortens the file in place, so each cut starts from a new copy of the full
        // one.
        std::filesystem::copy_file(Path("full.pg"), Path("cut.pg"), std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(Path("cut.pg"), cut);
        CExtTabModel back;
        EXPECT_FALSE(back.LoadFromFile(U(Path("cut.pg").c_str()))) << cut;
    }
    // The length is passed explicitly because the literal contains zero bytes, and a string built
    // without it would end after the first byte. The 17 are 8 escaped bytes, 8 characters of text
    // and the closing zero.
    std::ofstream(Path("noise.pg"), std::ios::binary) << std::string("\x05\x00\x00\x00\xff\xff\xff\x7f garbage", 17);
    CExtTabModel noise;
    EXPECT_FALSE(noise.LoadFromFile(U(Path("noise.pg").c_str())));
    // A failed save leaves no file behind.
    EXPECT_FALSE(full.SaveToFile(U(Path("no/such/folder/x.pg").c_str())));
}

// Beyond the pages themselves, the expressions and the template's settings must survive, and a
// loaded page must be able to fill in its variables again.
TEST_F(PageStoreTest, TemplateRoundTripKeepsPagesExpressionsAndWorkflowPage)
{
    CExtTabModelManager tmpl;
    auto* pFirst = static_cast<CExtTabModel*>(tmpl.NewPage(U("One")));
    tmpl.NewPage(U("Two"));
    pFirst->AddNewShape(2, CRect(0, 0, 100, 20))->SetCaption(U("[Greeting]"));
    auto* pGreeting = new CPXExpressBase;
    // The expression gets nothing but a prefix, so the text it yields is exactly Hello.
    pGreeting->GetValueFormat().m_strPrefix = U("Hello");
    tmpl.GetExpressManager().SetExpression(U("Greeting"), pGreeting);
    tmpl.GetTemplateProperty().GetPageModel()->SetCaption(U("Workflow"));
    tmpl.GetTemplateProperty().RecordsPerSheet = 3;
    ASSERT_TRUE(tmpl.SaveToFile(U(Path("t.kbt").c_str())));
    // The workflow page belongs to the template's settings and is not counted among the pages, so
    // the count stays at 2.
    EXPECT_EQ(tmpl.GetPageCount(), 2);

    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(U(Path("t.kbt").c_str())));
    ASSERT_EQ(back.GetPageCount(), 2);
    EXPECT_EQ(U8(back.GetPageAt(0)->GetCaption()), "One");
    EXPECT_EQ(U8(back.GetPageAt(1)->GetCaption()), "Two");
    EXPECT_EQ(U8(back.GetTemplateProperty().GetPageModel()->GetCaption()), "Workflow");
    EXPECT_EQ(back.GetTemplateProperty().RecordsPerSheet, 3);
    CExtTabModel* pPage = back.GetTemplatePage(0);
    ASSERT_NE(pPage, nullptr);
    // The expressions are held by the template while the text is asked of the page, so the loaded
    // page must be tied to the manager that read it.
    EXPECT_EQ(pPage->GetTemplate(), &back);
    ASSERT_EQ(pPage->GetShapeCount(), 1);
    back.SetCurrentSheet(0);
    CString strText;
    pPage->GetVariableText(strText, U("Greeting"));
    EXPECT_EQ(U8(strText), "Hello");
    // The shape's caption is still the token [Greeting]; the drawn text is where the value takes
    // its place.
    EXPECT_EQ(U8(pPage->GetShapeAt(0)->GetDrawText()), "Hello");

    // The same file cut to half its length must be refused as a whole.
    std::filesystem::resize_file(Path("t.kbt"), std::filesystem::file_size(Path("t.kbt")) / 2);
    CExtTabModelManager broken;
    EXPECT_FALSE(broken.LoadFromFile(U(Path("t.kbt").c_str())));
}

// A middle-mark link's label box is measured from the text it draws, the filled-in value, not
// from the caption's token.
TEST_F(PageStoreTest, MiddleMarkLinkLabelBoxFitsTheFilledInValue)
{
    CExtTabModelManager tmpl;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(U("One")));
    auto* pValue = new CPXExpressBase;
    pValue->GetValueFormat().m_strPrefix = U("A far longer value than its token");
    tmpl.GetExpressManager().SetExpression(U("N"), pValue);
    tmpl.SetCurrentSheet(0);
    for (int nType : {CFOPCenterArrowLink::kTypeId, CFOPNewLinkShape::kTypeId}) {
        // Top and bottom are both 100, which makes the link a horizontal line of 380 units.
        auto* pLink = dynamic_cast<CFOLinkShape*>(pPage->AddNewShape(nType, CRect(20, 100, 400, 100)));
        ASSERT_NE(pLink, nullptr) << nType;
        pLink->SetCaption(U("[N]"));
        CImageDC token(500, 200), value(500, 200);
        // First the value is set as a plain caption and drawn, which gives the width the label box
        // should have. Then the token is set and drawn, and its box must be just as wide.
        pLink->SetCaption(U("A far longer value than its token"));
        pLink->OnDraw(&value);
        // The frame is read only after OnDraw, since drawing is what measures the label.
        const int nValueWidth = pLink->GetLabelFrame().Width();
        pLink->SetCaption(U("[N]"));
        // Makes sure the token really is filled in with the same text; otherwise the two widths
        // would have no reason to agree.
        ASSERT_EQ(U8(pLink->GetDrawText()), "A far longer value than its token");
        pLink->OnDraw(&token);
        EXPECT_EQ(pLink->GetLabelFrame().Width(), nValueWidth) << nType;
        // Keeps the comparison from passing with two equally empty or tiny boxes.
        EXPECT_GT(nValueWidth, 100) << nType;
    }
}

// Pages that were read before the error must not stay in the manager. Both stored pages lie before
// the cut, so keeping them would give three pages instead of the one that was there.
TEST_F(PageStoreTest, TemplateThatBreaksAfterItsPagesAddsNoPage)
{
    CExtTabModelManager tmpl;
    static_cast<CExtTabModel*>(tmpl.NewPage(U("One")))->AddNewShape(2, CRect(0, 0, 100, 20), U("text"));
    tmpl.NewPage(U("Two"));
    ASSERT_TRUE(tmpl.SaveToFile(U(Path("t.kbt").c_str())));
    // The cut falls in the settings stored behind the pages.
    std::filesystem::resize_file(Path("t.kbt"), std::filesystem::file_size(Path("t.kbt")) - 2);

    CExtTabModelManager back;
    back.NewPage(U("Kept"));
    EXPECT_FALSE(back.LoadFromFile(U(Path("t.kbt").c_str())));
    ASSERT_EQ(back.GetPageCount(), 1);
    EXPECT_EQ(U8(back.GetPageAt(0)->GetCaption()), "Kept");
    // The failed load must not make any page the current one either.
    EXPECT_EQ(back.GetCurrentPageIndex(), -1);
}

// The same page is drawn to a screen-like context and then to a PDF context that stands for the
// printer, and the draw counts tell which shapes each pass reached.
TEST_F(PageStoreTest, PrintProtectedShapesAreLeftOutOnPrintersOnly)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 300, 200));
    page.SetDataMode(1);
    auto* pPlain = static_cast<CountingShape*>(Place(page, NewShape<CountingShape>(2, CRect(10, 10, 100, 40))));
    auto* pProtected = static_cast<CountingShape*>(Place(page, NewShape<CountingShape>(2, CRect(10, 50, 100, 80))));
    pProtected->SetPropBool(P_ID_PRINTPROTECT, TRUE);
    auto* pOutside = static_cast<CountingShape*>(Place(page, NewShape<CountingShape>(2, CRect(200, 150, 250, 190))));

    CImageDC screen(300, 200);
    // The rectangle ends at 150 by 100, so it covers the first two shapes but not the third, which
    // starts at 200, 150.
    page.DrawShapes(&screen, CRect(0, 0, 150, 100));
    EXPECT_EQ(pPlain->m_nDraws, 1);
    EXPECT_EQ(pProtected->m_nDraws, 1);
    EXPECT_EQ(pOutside->m_nDraws, 0);  // outside the update rectangle

    CPdfDC printer;
    // The document and its page have to be started before anything is drawn, so each step is
    // asserted on the way.
    ASSERT_TRUE(printer.Create(U(Path("p.pdf").c_str()), 800, 600, 96));
    ASSERT_GT(printer.StartDoc(u"p"), 0);
    ASSERT_GT(printer.StartPage(), 0);
    // This time the whole canvas is drawn, which brings in the shape that the smaller rectangle
    // left out.
    page.DrawShapes(&printer, CRect(0, 0, 300, 200));
    printer.EndPage();
    printer.EndDoc();
    // Totals over both passes: the plain shape has 1 + 1 = 2, the protected one keeps its 1 from
    // the screen, and the outer one has 0 + 1 = 1.
    EXPECT_EQ(pPlain->m_nDraws, 2);
    EXPECT_EQ(pProtected->m_nDraws, 1);
    EXPECT_EQ(pOutside->m_nDraws, 1);
}

// The shape stamped 0 is placed second, so plain insertion order would draw it last and fail the
// test.
TEST_F(PageStoreTest, UserLevelZeroShapesDrawFirst)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 300, 200));
    page.SetDataMode(1);
    Place(page, NewShape<CFODrawShape>(2, CRect(10, 10, 200, 40)))->SetCaption(U("later"));
    CFODrawShape* pFirst = Place(page, NewShape<CFODrawShape>(2, CRect(10, 50, 200, 80)));
    pFirst->SetCaption(U("first"));
    pFirst->SetPropString(P_ID_USER_LEVEL_STAMP, U("0"));
    // The test finds the shapes by their captions in the recorded calls, so every shape needs its
    // label drawn.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        page.GetShapeAt(i)->SetWithLabel(1);
    CRecordingDC dc(300, 200);
    page.DrawShapes(&dc, CRect(0, 0, 300, 200));
    // -1 means the text was not found. The two asserts below are needed because a missing "first"
    // would otherwise pass, -1 being less than any index.
    int nFirst = -1, nLater = -1;
    const auto& calls = dc.GetCalls();
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        // Only the earliest call containing the text counts; later hits leave the index alone.
        if (nFirst < 0 && calls[static_cast<std::size_t>(i)].Find(u"first") >= 0)
            nFirst = i;
        if (nLater < 0 && calls[static_cast<std::size_t>(i)].Find(u"later") >= 0)
            nLater = i;
    }
    ASSERT_GE(nFirst, 0);
    ASSERT_GE(nLater, 0);
    EXPECT_LT(nFirst, nLater);
}

// Counts the recorded polylines of the mark, then checks that the marks vanish in certain modes
// and return once the mode is left.
TEST_F(PageStoreTest, DiamondLayoutMarkDrawnTwiceOnScreenNeverOnPaper)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 300, 200));
    page.GetPageProperty().m_nLayoutMarkShape = 5;
    CRecordingDC dc(300, 200);
    page.DrawLayoutMarks(&dc);
    // Only calls recorded exactly as this text are counted, so other drawing calls do not change
    // the total.
    int nPolylines = 0;
    for (const CString& call : dc.GetCalls())
        nPolylines += call == u"Polyline(5)" ? 1 : 0;
    EXPECT_EQ(nPolylines, 2);

    // Nothing in page layout mode, nor while the background or a band is being edited.
    const struct {
        const char* name;
        // Each row pairs the call that enters a mode with the one that leaves it, so all of them
        // can run on the same page in turn.
        std::function<void(CExtTabModel&)> begin;
        std::function<void(CExtTabModel&)> end;
    } hidden[] = {
        {"page layout", [](CExtTabModel& p) { p.SetPageLayoutMode(1); }, [](CExtTabModel& p) { p.SetPageLayoutMode(0); }},
        {"background", [](CExtTabModel& p) { p.BeginEditMaster(); }, [](CExtTabModel& p) { p.EndEditMaster(nullptr); }},
        {"header", [](CExtTabModel& p) { p.BeginEditBand(p.GetHeaderShape()); },
         [](CExtTabModel& p) { p.EndEditBand(p.GetHeaderShape()); }},
    };
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.name);
        c.begin(page);
        // The context gathers calls across drawings, so it is cleared before each check; old calls
        // would break the empty check and satisfy the other one.
        dc.ClearCalls();
        page.DrawLayoutMarks(&dc);
        EXPECT_TRUE(dc.GetCalls().empty());
        // Leaving the mode must bring the marks back, which also proves that the empty result came
        // from the mode and not from the page.
        c.end(page);
        dc.ClearCalls();
        page.DrawLayoutMarks(&dc);
        EXPECT_FALSE(dc.GetCalls().empty());
    }
}

// A label filled edge to edge by a picture or a box still shows its outline, as the canvas
// draws a page: the background band, the shapes, then what follows them.
TEST_F(PageStoreTest, LayoutMarksDrawOverTheShapes)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 300, 200));
    page.GetPageProperty().m_nLayoutMarkShape = 2;
    // The box covers the whole canvas, so a mark can only be seen if it is painted after the
    // shapes.
    CFODrawShape* pBox = Place(page, NewShape<CFORectShape>(1, CRect(0, 0, 300, 200)));
    pBox->SetPropInt(P_ID_BURSHTYPE, 1);
    pBox->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    // Without a pen the box has no border of its own that could colour the edge pixels tested
    // below.
    pBox->SetPropBool(P_ID_NULL_PEN, TRUE);
    CImageDC dc(300, 200);
    // White differs from both the red box and the blue mark, so a pixel nobody painted cannot pass
    // for either.
    dc.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
    const CRect rc(0, 0, 300, 200);
    // The collecting rectangle is set first and the visible shapes are gathered before DrawShapes.
    // DrawAfterShapes has to come last, since the marks would otherwise vanish under the box.
    page.SetCollectRect(rc);
    page.DrawMasterBand(&dc, rc);
    page.CollectVisibleShapes(rc);
    page.DrawShapes(&dc, rc);
    page.DrawAfterShapes(&dc, rc);
    // The centre stays red, so the mark is an outline and does not fill its inside.
    EXPECT_EQ(dc.GetPixel(150, 100), RGB(255, 0, 0));
    // The ellipse touches the middle of the left and top edges.
    EXPECT_EQ(dc.GetPixel(0, 100), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(150, 0), RGB(0, 0, 255));
}

// The shapes are placed out of order, with tops at 300, 100, 200 and 200 and then a group, so the
// sort has real work to do.
TEST_F(PageStoreTest, ShapesSortedByTop)
{
    CExtTabModel page;
    CFODrawShape* pLow = Place(page, NewShape<CFODrawShape>(2, CRect(0, 300, 10, 310)));
    CFODrawShape* pHigh = Place(page, NewShape<CFODrawShape>(2, CRect(0, 100, 10, 110)));
    CFODrawShape* pMiddle = Place(page, NewShape<CFODrawShape>(2, CRect(0, 200, 10, 210)));
    CFODrawShape* pMiddle2 = Place(page, NewShape<CFODrawShape>(2, CRect(50, 200, 60, 210)));
    // A group stays whole: its shapes move with it when shapes above grow.
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    // The group's top is that of its highest child, 150, which puts it between 100 and 200
    // although its other child lies at 400.
    for (const CRect& rc : {CRect(0, 150, 10, 160), CRect(0, 400, 10, 410)}) {
        CFODrawShape* pChild = NewShape<CFODrawShape>(2, rc);
        pGroup->AddChild(pChild);
        // The group holds its own reference to the child, so the local one is dropped.
        pChild->Release();
    }
    Place(page, pGroup);
    page.SortShapesByTop();
    CFOCompList& sorted = page.GetSortedShapes();
    std::vector<CFODrawShape*> got;
    for (CFOCompList::POSITION pos = sorted.GetHeadPosition(); pos;)
        got.push_back(sorted.GetNext(pos));
    // Among equal tops the later shape comes first.
    EXPECT_EQ(got, (std::vector<CFODrawShape*>{pHigh, pGroup, pMiddle2, pMiddle, pLow}));
}

// The page's list is walked from the last shape to the first, but a composite's children come in
// the order they were added. With formTop, group, table, chart and plain placed in turn, the walk
// gives plain, chart, table, then the group's four children, then formTop.
TEST_F(PageStoreTest, CollectorsWalkTheirListsBackwardsAndCompositesForwards)
{
    CExtTabModel page;
    std::map<CFODrawShape*, std::string> names;
    // Notes a readable name for a shape and returns the same pointer, so a shape can be named
    // right where it is added.
    const auto named = [&names](CFODrawShape* p, const char* name) {
        names[p] = name;
        return p;
    };
    Place(page, named(NewShape<CFOPEFormBaseShape>(6), "formTop"));
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddRef();
    for (CFODrawShape* pChild : {named(NewShape<CFOPEFormBaseShape>(3), "boundIn"),
                                 named(NewShape<CFOPEFormBaseShape>(6), "formIn"), named(NewTable(1, 1), "tableIn")}) {
        pGroup->AddChild(pChild);
        pChild->Release();
    }
    // A chart inside the group, beside the one on the page, shows which collectors go down into
    // composites: the chart collector finds both, the composite collector lists only the outer
    // one.
    auto* pInnerChart = new CFOPChartShape;
    pInnerChart->AddRef();
    pInnerChart->Create(CRect(0, 0, 100, 100));
    pGroup->AddChild(named(pInnerChart, "chartIn"));
    pInnerChart->Release();
    Place(page, named(pGroup, "group"));
    Place(page, named(NewTable(1, 1), "table"));
    auto* pChart = new CFOPChartShape;
    pChart->AddRef();
    pChart->Create(CRect(0, 0, 100, 100));
    Place(page, named(pChart, "chart"));
    Place(page, named(NewShape<CFODrawShape>(2), "plain"));
    // Adds a named form shape to a band, with ShapeRef in place of the manual Release used for the
    // group's children.
    const auto toBand = [&named](CFOBandShape* pBand, const char* name) {
        ShapeRef ref(named(NewShape<CFOPEFormBaseShape>(3), name));
        pBand->AddShape(ref.get());
    };
    toBand(page.GetMasterShape(), "back");
    toBand(page.GetHeaderShape(), "head");
    toBand(page.GetFooterShape(), "foot");
    // All three bands get a shape, but only the header is switched on, so "foot" must turn up in
    // no list. The background's shape needs no such switch, yet the list of bands alone leaves it
    // out.
    page.GetPageProperty().m_bHeaderBand = 1;
    page.GetPageProperty().m_bFooterBand = 0;

    struct Case {
        const char* name;
        // A pointer to the member function lets one loop run every collector over the same page.
        void (CExtTabModel::*collect)(CFOCompList*);
        std::vector<std::string> expected;
    } cases[] = {
        {"shapes", &CExtTabModel::CollectShapes, {"plain", "chart", "table", "boundIn", "formIn", "tableIn", "chartIn", "formTop"}},
        {"with bands", &CExtTabModel::CollectShapesWithBands,
         {"plain", "chart", "table", "boundIn", "formIn", "tableIn", "chartIn", "formTop", "back", "head"}},
        {"bands", &CExtTabModel::CollectBandShapes, {"head"}},
        {"composites", &CExtTabModel::CollectCompositeShapes, {"chart", "group"}},  // a chart is one
        {"tables", &CExtTabModel::CollectAllTableShapes, {"table", "tableIn"}},
        {"charts", &CExtTabModel::CollectAllChartShapes, {"chart", "chartIn"}},
        {"forms", &CExtTabModel::CollectAllFormShapes, {"boundIn", "formTop", "back", "head"}},
    };
    // In the forms row formIn is absent while formTop is there, though both are made with type 6:
    // inside the group that type is not listed. The shape of type 3 is listed from the group and
    // from the bands alike.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFOCompList list(10);
        (page.*c.collect)(&list);
        std::vector<std::string> got;
        for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;) {
            CFODrawShape* p = list.GetNext(pos);
            // The name is looked up only after the count check, because operator[] would add an
            // empty entry for an unknown shape. A question mark makes such a shape stand out in
            // the failure text.
            got.push_back(names.count(p) ? names[p] : "?");
        }
        EXPECT_EQ(got, c.expected);
    }
}

// With no crop area on the page, preparing fails and leaves the list empty. With several, the one
// placed last decides, and the list takes only shapes within it that may be printed.
TEST_F(PageStoreTest, AreaExportTakesTheLastCropArea)
{
    CExtTabModel page;
    EXPECT_FALSE(page.PrepareAreaExport());
    EXPECT_EQ(page.GetAreaExportShapes().GetCount(), 0);
    // This first area is there to be passed over in favour of the second one.
    Place(page, NewShape<CFODrawShape>(642, CRect(0, 0, 50, 50)));
    CFODrawShape* pCrop = Place(page, NewShape<CFODrawShape>(642, CRect(100, 100, 200, 200)));
    CFODrawShape* pInside = Place(page, NewShape<CFODrawShape>(2, CRect(120, 120, 150, 150)));
    Place(page, NewShape<CFODrawShape>(2, CRect(300, 300, 350, 350)));
    // Lies within the crop area from 100 to 200 but is print protected, so it must be left out
    // just like the shape at 300, which is outside.
    Place(page, NewShape<CFODrawShape>(2, CRect(130, 130, 140, 140)))->SetPropBool(P_ID_PRINTPROTECT, TRUE);
    ASSERT_TRUE(page.PrepareAreaExport());
    EXPECT_EQ(page.GetAreaExportShape(), pCrop);
    // Only the shape from 120 to 150 remains; the crop shape itself is not part of the list.
    ASSERT_EQ(page.GetAreaExportShapes().GetCount(), 1);
    EXPECT_EQ(page.GetAreaExportShapes().GetHead(), pInside);
}

}  // namespace

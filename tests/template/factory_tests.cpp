// New shapes on a template page: default rectangles, proposed field names, default bindings and
// the settings by shape type.
#include "page_test_support.h"

#include "lines/fopathshape.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/focomplist.h"
#include "table/fotableshape.h"
#include "user/userinformation.h"

#include <memory>

namespace {

// Gives each test a manager of its own with one page already on it, set up on top of the base
// fixture's data root. The helpers either place shapes on that page or read a property back from a
// shape.
class FactoryTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_template = std::make_unique<CExtTabModelManager>();
        // The cast is unchecked: it relies on the manager making its pages as CExtTabModel.
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
    }
    void TearDown() override
    {
        // The manager goes before the base fixture is torn down, the reverse of the order in
        // SetUp. m_page is not cleared here, so it must not be used again until SetUp has assigned
        // it anew.
        m_template.reset();
        DataRootTest::TearDown();
    }

    // Writes a CSV file with the given header and a single record, 1,a,b, then connects it as a
    // source. The record has three values, so a header should name three columns.
    void OpenFields(const char* header)
    {
        const std::string path = WriteFile("data/fields.csv", std::string(header) + "\n1,a,b\n");
        // A failing ASSERT leaves only this helper, not the test that called it; the test would
        // run on without a source.
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1);
    }

    // Puts a shape bound to the field on the page.
    void PlaceFieldShape(const char* field)
    {
        // The binding properties are added before the field name is set, and the shape joins the
        // list before it learns its model.
        CFODrawShape* p = NewShape<CFOPEFormBaseShape>(3);
        AddBindingProperties(p);
        p->SetPropString(P_ID_BIND_FIELD, U(field));
        m_page->GetShapeList()->AddRefAppend(p);
        p->SetModel(m_page);
        // Gives up the reference that came with NewShape; the one taken by AddRefAppend keeps the
        // shape on the page.
        p->Release();
    }

    // The getter's result is ignored, so a property that is absent and one that is empty both read
    // as an empty string here.
    static CString Text(CFODrawShape* p, int nId)
    {
        CString s;
        p->GetPropString(s, nId);
        return s;
    }
    // Starts at -99, which no test here expects, so a getter that writes nothing is not mistaken
    // for a real 0.
    static int Int(CFODrawShape* p, int nId)
    {
        int n = -99;
        p->GetPropInt(n, nId);
        return n;
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    // A plain pointer to the page that NewPage returned; the fixture never deletes it itself.
    CExtTabModel* m_page = nullptr;
};

TEST_F(FactoryTest, DefaultRectangles)
{
    // A rectangle too small to be a drag is replaced by the type's default size, centred on it.
    // Type 3 clicked at (100,100) gets 144 x 24: 100 - 72 = 28 to 172 across and 100 - 12 = 88 to
    // 112 down. One side that is large enough keeps the whole rectangle, as 11 x 1 and 10 x 25
    // show.
    const struct {
        int nType;
        CRect given;
        CRect expected;
    } cases[] = {
        {3, CRect(100, 100, 100, 100), CRect(28, 88, 172, 112)},
        {629, CRect(100, 100, 100, 100), CRect(-44, -68, 244, 268)},
        {3, CRect(100, 100, 105, 105), CRect(28, 88, 172, 112)},  // 5 x 5 is a click
        {3, CRect(100, 100, 111, 101), CRect(100, 100, 111, 101)},  // 11 wide: kept
        {3, CRect(100, 100, 110, 125), CRect(100, 100, 110, 125)},  // 20 high: kept
        {7, CRect(0, 0, 0, 0), CRect(-72, -36, 72, 36)},
        {19, CRect(0, 0, 0, 0), CRect(-60, -15, 60, 15)},
        {420, CRect(0, 0, 0, 0), CRect(-72, -72, 72, 72)},
        {207, CRect(0, 0, 0, 0), CRect(-72, -24, 72, 24)},
        {211, CRect(0, 0, 0, 0), CRect(-96, -60, 96, 60)},
        {219, CRect(0, 0, 0, 0), CRect(-120, -18, 120, 18)},
        {634, CRect(0, 0, 0, 0), CRect(-72, -84, 72, 84)},
        {999, CRect(5, 5, 5, 5), CRect(5, 5, 5, 5)},  // no default: as given
        {3, CRect(172, 112, 28, 88), CRect(28, 88, 172, 112)},  // normalised first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        EXPECT_EQ(CExtTabModel::DefaultCreateRect(c.nType, c.given), c.expected);
    }
}

// Follows type 611 through both ways of making a shape: AddNewShape also puts it on the page and
// records an undo step, while CreateShapeByType just hands the shape over.
TEST_F(FactoryTest, CreationByTypeAndNames)
{
    // Type 0 makes no shape, so callers have to be ready for null.
    EXPECT_EQ(m_page->CreateShapeByType(0, CRect(0, 0, 50, 50)), nullptr);
    // The result is used as a plain pointer and not released, because both counted references
    // belong to others.
    CFODrawShape* pPdf = m_page->AddNewShape(611, CRect(100, 100, 100, 100));
    ASSERT_NE(pPdf, nullptr);
    EXPECT_EQ(pPdf->GetRefCount(), 2);  // the page's and its undo step's
    EXPECT_TRUE(m_page->GetHistory().CanUndo());
    EXPECT_EQ(U8(pPdf->GetShapeName()), "PDF File1");
    EXPECT_EQ(U8(pPdf->GetCaptionText()), "[field0]");  // bound to the first free field
    // A click at (100,100) grew to the default of this type, 144 x 168 around the point: 28 to 172
    // and 16 to 184.
    EXPECT_EQ(pPdf->GetBoundRect(), CRect(28, 16, 172, 184));
    // ShapeRef takes over the reference, as nothing else holds this shape. Its name still gets the
    // next number, 2, after the first one's 1.
    ShapeRef second(m_page->CreateShapeByType(611, CRect(0, 0, 0, 0)));
    EXPECT_EQ(U8(second->GetShapeName()), "PDF File2");
    EXPECT_EQ(U8(m_page->GetShapeTypeStem(629)), "ChartShape");
    EXPECT_EQ(U8(m_page->GetShapeTypeName(634)), "VDP PDF File");
    EXPECT_TRUE(m_page->IsModified());
}

// Type 400 yields a path shape of type 83 whose outline is preset 1 scaled to the rectangle. The
// expected points come from building that preset directly on a second shape.
TEST_F(FactoryTest, PathPresetsAreFittedIntoTheRectangle)
{
    const CRect rc(10, 20, 210, 120);
    ShapeRef preset(m_page->CreateShapeByType(400, rc));
    auto* pPath = dynamic_cast<CFOPathShape*>(preset.get());
    ASSERT_NE(pPath, nullptr);
    EXPECT_EQ(pPath->GetShapeType(), 83);
    EXPECT_EQ(pPath->GetBoundRect(), rc);
    CFOPathShape expected;
    expected.BuildPresetOutline(1, rc);
    // Has to be an ASSERT: the loop below indexes both point arrays by the expected count.
    ASSERT_EQ(pPath->GetPointCount(), expected.GetPointCount());
    for (int i = 0; i < expected.GetPointCount(); ++i)
        EXPECT_EQ(CPoint(pPath->GetPointArray()[i]), CPoint(expected.GetPointArray()[i])) << i;
    // The composite of a file or resource is the kit's; with neither it has no children.
    ShapeRef composite(m_page->CreateCompositeFromResource(700, rc, nullptr, CString(), 0, 0));
    ASSERT_TRUE(FOIsKindOfClassName(composite.get(), "CFOCompositeShape"));
    EXPECT_EQ(composite->GetShapeType(), 700);
    // Neither of the two create calls put its shape on the page.
    EXPECT_EQ(m_page->GetShapeCount(), 0);
}

TEST_F(FactoryTest, OtherTypesComeFromTheKitFactory)
{
    // The table classes are registered before a shape of type 239 is asked for.
    FORegisterTableShapes();
    ShapeRef table(m_page->CreateShapeByType(239, CRect(0, 0, 200, 100)));
    ASSERT_NE(table.get(), nullptr);
    EXPECT_TRUE(FOIsKindOfClassName(table.get(), "CFOPTableShape"));
    EXPECT_EQ(table->GetShapeType(), 239);
    // Names of the kit's types are the kit's.
    EXPECT_EQ(m_page->GetShapeTypeName(239), m_page->CFOTabPageModel::GetShapeTypeName(239));
    // Rules out that the two names compared above agree merely because both are the general word
    // "Shape".
    EXPECT_NE(U8(m_page->GetShapeTypeName(239)), "Shape");
}

// Without a source the proposals are field0, field1 and so on, skipping names already bound on the
// page. With a source its columns come first, in header order, and the numbered names return once
// each column is taken.
TEST_F(FactoryTest, ProposedFieldNames)
{
    EXPECT_EQ(U8(m_page->ProposeFieldName()), "field0");
    PlaceFieldShape("field0");
    EXPECT_EQ(U8(m_page->ProposeFieldName()), "field1");

    // Runs the fixture's own cycle by hand, so the second half starts with a new page on which
    // field0 is free again. The framework's final TearDown then matches this second SetUp.
    FactoryTest::TearDown();
    FactoryTest::SetUp();
    OpenFields("IdentifyIndex,Name,City");
    // IdentifyIndex is the first column, yet it is passed over as a proposal.
    EXPECT_EQ(U8(m_page->ProposeFieldName()), "Name");
    PlaceFieldShape("Name");
    EXPECT_EQ(U8(m_page->ProposeFieldName()), "City");
    PlaceFieldShape("City");
    EXPECT_EQ(U8(m_page->ProposeFieldName()), "field0");
}

TEST_F(FactoryTest, NewEditBoxIsBoundToTheNextFreeField)
{
    OpenFields("IdentifyIndex,Name,City");
    PlaceFieldShape("Name");
    // The function returns a reference, so this assignment sets the level itself. It must come
    // before InitNewShape, which stamps the level on the shape.
    SignedInUserLevel() = U("2");
    ShapeRef edit(NewShape<CFOPEFormBaseShape>(3));
    // The shape is not on the page; InitNewShape still looks at the page's other shapes to find a
    // free field. Name is taken, so City is next.
    m_page->InitNewShape(edit.get());
    EXPECT_EQ(Int(edit.get(), P_ID_EXT_BIND_DATA), kBindField);
    EXPECT_EQ(U8(Text(edit.get(), P_ID_BIND_FIELD)), "City");
    EXPECT_EQ(U8(Text(edit.get(), P_ID_EXT_DBNAME)), "City");
    EXPECT_EQ(U8(Text(edit.get(), P_ID_TOOPTIP)), "Field Name: [City]");
    // A form shape's caption is its value text.
    EXPECT_EQ(U8(edit->GetValueText()), "[City]");
    EXPECT_EQ(U8(Text(edit.get(), P_ID_USER_LEVEL_STAMP)), "2");
    BOOL bTabProtect = FALSE;
    edit->GetPropBool(bTabProtect, P_ID_TABORDERPROTECT);
    EXPECT_TRUE(bTabProtect);
    EXPECT_EQ(edit->GetLineColor(), RGB(128, 128, 255));
    EXPECT_EQ(edit->GetPenStyle(), 4);

    // Every value-format property is there at 0 or empty: a record's value passes unchanged.
    m_template->SetCurrentSheet(0);
    // City is the third column, and the third value of the record 1,a,b is "b".
    EXPECT_EQ(U8(m_page->GetShapeBoundValue(edit.get())), "b");
    EXPECT_EQ(U8(Text(edit.get(), 9268)), "VBScript");
}

TEST_F(FactoryTest, PendingBindingIsAppliedOnce)
{
    // Each row gives a binding kind, the property that must receive the pending name, and the
    // expected P_ID_EXT_DBNAME. Field and variable bindings repeat the name "Amount" there; the
    // other three kinds have a fixed text.
    const struct {
        int nKind;
        int nProp;
        const char* dbName;
    } cases[] = {
        {kBindLiteral, P_ID_BIND_TEXT, "Text Block"},
        {kBindField, P_ID_BIND_FIELD, "Amount"},
        {kBindVariable, P_ID_BIND_VARIABLE, "Amount"},
        {kBindPreset, P_ID_BIND_PRESET_FIELD, "PresetData"},
        {kBindShare, P_ID_BIND_SHARE_NAME, "Edit Control"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKind);
        // A reference to the page's own pending settings, so the checks after InitNewShape see
        // what that call did to them.
        ExtTabPendingShape& pending = m_page->GetPending();
        pending.bPending = 1;
        pending.nBindKind = c.nKind;
        pending.strBindName = U("Amount");
        pending.strPresetTable = U("Prices");
        ShapeRef first(NewShape<CFOPEFormBaseShape>(612));
        m_page->InitNewShape(first.get());
        EXPECT_EQ(Int(first.get(), P_ID_EXT_BIND_DATA), c.nKind);
        EXPECT_EQ(U8(Text(first.get(), c.nProp)), "Amount");
        EXPECT_EQ(U8(Text(first.get(), P_ID_EXT_DBNAME)), c.dbName);
        if (c.nKind == kBindPreset) {
            EXPECT_EQ(U8(Text(first.get(), P_ID_BIND_PRESET_TABLE)), "Prices");
        }
        // InitNewShape uses the settings up: the flag falls to 0, the kind to -1 and the name to
        // empty. Without this reset the next shape would inherit the same binding.
        EXPECT_EQ(pending.bPending, 0);
        EXPECT_EQ(pending.nBindKind, -1);
        EXPECT_TRUE(pending.strBindName.IsEmpty());
        // The next shape gets the plain field binding.
        ShapeRef next(NewShape<CFOPEFormBaseShape>(612));
        m_page->InitNewShape(next.get());
        EXPECT_EQ(Int(next.get(), P_ID_EXT_BIND_DATA), kBindField);
    }
}

// Types 6, 9 and 5 each get extra settings on top of the common ones, and property 9320 is found
// on type 9 but not on type 6.
TEST_F(FactoryTest, FormDataShapesAndButtons)
{
    ShapeRef check(NewShape<CFOPEFormBaseShape>(6));
    m_page->InitNewShape(check.get());
    EXPECT_EQ(Int(check.get(), P_ID_EXT_BIND_DATA), kBindShare);
    EXPECT_EQ(U8(Text(check.get(), 9251)), "Input text...");
    COLORREF cr = 0;
    ASSERT_TRUE(check->GetPropColor(cr, 9250));
    EXPECT_EQ(cr, RGB(119, 121, 118));
    EXPECT_EQ(check->GetLineColor(), RGB(255, 128, 0));
    EXPECT_EQ(check->GetLineWidth(), 2);  // the check box's own default after the form defaults

    ShapeRef list(NewShape<CFOPEFormBaseShape>(9));
    m_page->InitNewShape(list.get());
    int n = -1;
    EXPECT_TRUE(list->GetPropInt(n, 9320));
    EXPECT_FALSE(check->GetPropInt(n, 9320));

    ShapeRef button(NewShape<CFOPEFormBaseShape>(5));
    m_page->InitNewShape(button.get());
    EXPECT_EQ(U8(Text(button.get(), P_ID_BIND_TEXT)), "Button");
    EXPECT_EQ(button->GetBkColor(), RGB(212, 208, 200));
    EXPECT_EQ(button->GetPatternColor(), RGB(212, 208, 200));
    EXPECT_EQ(button->GetBrushType(), 1);
}

TEST_F(FactoryTest, BindingPropertiesKeepExistingValues)
{
    ShapeRef shape(NewShape<CFOPEFormBaseShape>(3));
    // The property is there with its own value before the binding properties are added, so adding
    // them must fill gaps and not overwrite.
    ASSERT_TRUE(shape->AddUserPropString(9127, U("JScript"), CString()));
    AddBindingProperties(shape.get());
    EXPECT_EQ(U8(Text(shape.get(), 9127)), "JScript");
    // Starts at -1 so that the 0 expected below can only have been written by the getter.
    int nIndex = -1;
    EXPECT_TRUE(shape->GetPropInt(nIndex, P_ID_BIND_USERINFO));
    EXPECT_EQ(nIndex, 0);
    // A plain shape gets only the condition settings.
    ShapeRef plain(NewShape<CFODrawShape>(3));
    AddBindingProperties(plain.get());
    EXPECT_EQ(U8(Text(plain.get(), 9127)), "VBScript");
    // Both shapes were created with type 3, so it is the class, not the type number, that decides
    // which properties are added.
    EXPECT_FALSE(plain->GetPropInt(nIndex, P_ID_BIND_USERINFO));
    // A null shape is accepted and ignored.
    AddBindingProperties(nullptr);
}

TEST_F(FactoryTest, NewShapesTakeTheDefaultsOfTheirType)
{
    // The enumerator Int hides the fixture's helper of the same name inside this test, which is
    // why the properties are read directly further down.
    enum Kind { Int, Colour, Float };
    struct Case {
        int nType;
        int nPropId;
        Kind kind;
        // A double holds the integers, the 24-bit colours and the point sizes of this table
        // exactly, so one column serves the three kinds.
        double expected;
    } cases[] = {
        {219, P_ID_LINE_COLOR, Colour, RGB(255, 0, 0)},
        {219, P_ID_LINE_WIDTH, Int, 2},
        {643, P_ID_LINE_COLOR, Colour, RGB(255, 0, 0)},
        {642, P_ID_LINE_COLOR, Colour, RGB(3, 196, 0)},
        {642, P_ID_LINE_WIDTH, Int, 1},
        {615, P_ID_BK_COLOR, Colour, RGB(172, 178, 251)},
        {615, P_ID_PEN_STYLE, Int, 2},
        {615, P_ID_NULL_PEN, Int, 0},
        {616, P_ID_TEXT_VERT, Int, 2},
        {616, P_ID_NULL_PEN, Int, 1},
        {22, P_ID_BURSHTYPE, Int, 0},
        {621, P_ID_FONT_POINTSIZE, Float, 20.0},
        {626, P_ID_FONT_POINTSIZE, Float, 20.0},
        {624, P_ID_FONT_POINTSIZE, Float, 36.0},
        {624, P_ID_FONT_WEIGHT, Int, 700},
        {644, P_ID_FONT_POINTSIZE, Float, 14.0},
        {644, P_ID_FONT_WEIGHT, Int, 400},
        {625, P_ID_FONT_POINTSIZE, Float, 12.0},
        {625, P_ID_TEXT_VERT, Int, 1},
        {632, P_ID_LINE_WIDTH, Int, 0},
        {631, P_ID_PEN_STYLE, Int, 0},
        {631, P_ID_LINE_WIDTH, Int, 1},
        {630, P_ID_BURSHTYPE, Int, 2},
        {630, P_ID_LINE_WIDTH, Int, 2},
        {630, P_ID_BK_COLOR, Colour, RGB(0, 0, 0)},
        {211, P_ID_LINE_COLOR, Colour, RGB(150, 150, 150)},
        {211, P_ID_NULL_PEN, Int, 1},
        {207, P_ID_NULL_PEN, Int, 1},
        {207, P_ID_LINE_WIDTH, Int, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nType) + "/" + std::to_string(c.nPropId));
        ShapeRef shape(NewShape<CFODrawShape>(c.nType));
        // Width 7 and colour (9,9,9) match no expected value, so a row on line width or colour
        // passes only if InitNewShape really wrote the default.
        ASSERT_TRUE(shape->SetPropInt(P_ID_LINE_WIDTH, 7));
        ASSERT_TRUE(shape->SetPropColor(P_ID_LINE_COLOR, RGB(9, 9, 9)));
        m_page->InitNewShape(shape.get());
        if (c.kind == Int) {
            int n = -99;
            if (c.nPropId == P_ID_NULL_PEN) {
                // Starts at 2, which is neither TRUE nor FALSE, so a getter that writes nothing
                // fails the comparison.
                BOOL b = 2;
                shape->GetPropBool(b, c.nPropId);
                n = b;
            } else {
                shape->GetPropInt(n, c.nPropId);
            }
            EXPECT_EQ(n, static_cast<int>(c.expected));
        } else if (c.kind == Colour) {
            COLORREF cr = 0xABCDEF;
            shape->GetPropColor(cr, c.nPropId);
            EXPECT_EQ(cr, static_cast<COLORREF>(c.expected));
        } else {
            float f = -1;
            shape->GetPropFloat(f, c.nPropId);
            // Exact comparison is fine here: 12, 14, 20 and 36 have exact float values.
            EXPECT_EQ(f, static_cast<float>(c.expected));
        }
    }
}

// The pending settings reach the shape through AddNewShape, which therefore runs the same
// initialisation as the tests that call InitNewShape themselves.
TEST_F(FactoryTest, StaticTextTakesThePendingCaptionAndTurns)
{
    ExtTabPendingShape& pending = m_page->GetPending();
    pending.bPending = 1;
    pending.strCaption = U("Line 1\r\n\r\nLine 2");
    pending.bRemoveEmptyLines = 1;
    pending.bVerticalText = 1;
    CFODrawShape* pText = m_page->AddNewShape(2, CRect(0, 0, 0, 0));
    ASSERT_NE(pText, nullptr);
    // The empty line is still in the caption: the request to remove such lines is only kept as
    // property 9186 and does not change the stored text.
    EXPECT_EQ(U8(pText->GetCaptionText()), "Line 1\r\n\r\nLine 2");
    BOOL b = FALSE;
    EXPECT_TRUE(pText->GetPropBool(b, 9186) && b);
    EXPECT_TRUE(pText->GetPropBool(b, P_ID_FONT_VERTICAL) && b);
    // The vertical flag shows up twice, as the vertical font property and as this angle.
    EXPECT_EQ(pText->GetRotateAngle(), 900);
    EXPECT_EQ(pending.bPending, 0);
    EXPECT_EQ(pending.bVerticalText, 0);
    EXPECT_EQ(pending.bRemoveEmptyLines, 0);
}

}  // namespace

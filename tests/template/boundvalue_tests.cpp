// The bound value of a shape on a template page: each binding kind in design view and for a
// record, record offsets, records per sheet and the shape's value format.
#include "page_test_support.h"

#include "dc.h"
#include "express/pxexpresskinds.h"
#include "express/pxexpressmanager.h"
#include "format/pxvalueformat.h"
#include "forms/fobarshapes.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

#include <QImage>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Gives every test a fresh template with one page, a preset table, one user field and two shared
// values. Record data is not opened here, so tests that need it call OpenData or write their own
// file.
class BoundValueTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the template is made. Its records count from 0: Oslo, Rome, Kyiv.
        std::ofstream(GetPresetDataFolder().ToUtf8() + "Branches.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PresetData>"
               "<Record><City>Oslo</City><Phone>1</Phone></Record>"
               "<Record><City>Rome</City><Phone>2</Phone></Record>"
               "<Record><City>Kyiv</City><Phone>3</Phone></Record></PresetData>";
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        // Field 0 is the one a user information binding with the text "0" shows.
        TheUserInformation().SetField(0, U("Ada"));
        m_template->GetShareValues().SetAt(U("Total"), U("t0"));
        // The name a binding to Total looks up when its record offset is 2.
        m_template->GetShareValues().SetAt(U("Total.#2"), U("t2"));
    }
    void TearDown() override
    {
        // The template goes first, while what the base class has set up still stands. From here on
        // m_page must not be used.
        m_template.reset();
        DataRootTest::TearDown();
    }

    // Name, First, Last, City: "N<i>", "F<i>", "L<i>", "C<i>" for records 0-11.
    void OpenData()
    {
        std::ostringstream csv;
        csv << "Name,First,Last,City\n";
        for (int i = 0; i < 12; ++i)
            csv << 'N' << i << ",F" << i << ",L" << i << ",C" << i << '\n';
        const std::string path = WriteFile("data/people.csv", csv.str());
        // A failed ASSERT leaves just this helper and not the calling test, which then runs on
        // without data.
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1);
    }

    // Sheet -1 is design view. From 0 on, the sheet's first record is nSheet * nPerSheet, so sheet
    // 2 with three records per sheet starts at record 6.
    void Sheet(int nSheet, int nPerSheet)
    {
        m_template->GetTemplateProperty().RecordsPerSheet = nPerSheet;
        m_template->SetCurrentSheet(nSheet);
        // The lookups find the value as stored, also one that making the sheet current mended.
        m_template->GetTemplateProperty().RecordsPerSheet = nPerSheet;
    }

    // A bound edit box with its binding set: the text goes to the kind's property.
    CFODrawShape* Bound(int nKind, const char* text, int nOffset)
    {
        // Type 3 is one of the bound value types, so AddBindingProperties gives the shape both the
        // binding and the value format properties. The caller puts the result into a ShapeRef.
        CFODrawShape* p = NewShape<CFOPEFormBaseShape>(3);
        AddBindingProperties(p);
        p->SetPropInt(P_ID_EXT_BIND_DATA, nKind);
        p->SetPropInt(P_ID_BIND_RECORD_OFFSET, nOffset);
        const CString strText = U(text);
        switch (nKind) {
        case kBindLiteral: p->SetPropString(P_ID_BIND_TEXT, strText); break;
        case kBindField: p->SetPropString(P_ID_BIND_FIELD, strText); break;
        case kBindVariable: p->SetPropString(P_ID_BIND_VARIABLE, strText); break;
        // User information is bound by field number, so the text has to be a number.
        case kBindUserInfo: p->SetPropInt(P_ID_BIND_USERINFO, std::atoi(text)); break;
        case kBindPreset: {
            // The text is "table|field" and must contain the bar: "Branches|City" splits at 8 into
            // Branches and City, and "Branches|" leaves the field name empty.
            const int bar = strText.Find(u'|');
            p->SetPropString(P_ID_BIND_PRESET_TABLE, strText.Left(bar));
            p->SetPropString(P_ID_BIND_PRESET_FIELD, strText.Mid(bar + 1));
            break;
        }
        case kBindShare: p->SetPropString(P_ID_BIND_SHARE_NAME, strText); break;
        // An unknown kind, such as 9 in the table below, has no property for its text, which is
        // dropped.
        default: break;
        }
        return p;
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
};

// For a record, the binding reads record sheet * records per sheet + offset: sheet 2, three per
// sheet and offset 1 give record 7, so N7. In design view the name is shown in brackets instead.
// An offset then puts its suffix before the last character of the text, whatever that is: [Name]
// becomes [Name.#2] and the literal ab becomes a.#2b.
TEST_F(BoundValueTest, KindsInDesignViewAndForRecords)
{
    OpenData();
    const struct Case {
        int nKind;
        const char* text;
        int nSheet;
        int nPerSheet;
        int nOffset;
        const char* prefix;  // value format prefix of the shape
        const char* expected;
    } cases[] = {
        {kBindField, "Name", -1, 1, 0, "", "[Name]"},
        {kBindField, "Name", -1, 1, 2, "", "[Name.#2]"},
        {kBindField, "Name", 2, 3, 0, "", "N6"},
        {kBindField, "Name", 2, 3, 1, "", "N7"},
        {kBindField, "Name", 2, 3, 2, "", "N8"},
        {kBindField, "Name", 5, 0, 0, "", "N5"},  // records per sheet 0 counts as 1
        {kBindField, "Name", 1, 1, 0, "Dear ", "Dear N1"},
        {kBindField, "Name", -1, 1, 0, "Dear ", "[Name]"},  // no format in design view
        {kBindField, "Nobody", 1, 1, 0, "", "[Nobody]"},
        {kBindLiteral, "[First] [Last]", -1, 1, 0, "", "[First] [Last]"},
        {kBindLiteral, "[First] [Last]", 4, 1, 0, "", "F4 L4"},
        {kBindLiteral, "[] and [First]", 4, 1, 0, "", "[] and [First]"},  // "[]" ends the tokens
        {kBindLiteral, "[First] and []", 4, 1, 0, "", "F4 and []"},
        {kBindLiteral, "[First] [Last]", 1, 3, 2, "", "F5 L5"},  // tokens of the shape's record
        {kBindLiteral, "ab", -1, 1, 2, "", "a.#2b"},
        {kBindLiteral, "", -1, 1, 2, "", ".#2"},
        {kBindVariable, "City", -1, 1, 0, "", "[City]"},
        {kBindVariable, "City", 3, 1, 1, "", "C4"},
        {kBindVariable, "Total", 0, 1, 0, "", "t0"},  // a shared value through the resolver
        {kBindUserInfo, "0", -1, 1, 0, "", "[My First Name]"},
        {kBindUserInfo, "17", -1, 1, 0, "", "[]"},
        {kBindUserInfo, "0", 0, 1, 0, "", "Ada"},
        {kBindUserInfo, "17", 0, 1, 0, "", ""},
        {kBindPreset, "Branches|City", -1, 1, 0, "", ""},  // no current preset record yet
        {kBindShare, "Total", -1, 1, 2, "", "t2"},          // no offset suffix in design view
        {kBindShare, "Total", 0, 1, 0, "", "t0"},
        {kBindShare, "Missing", 0, 1, 0, "", ""},
        {9, "", -1, 1, 0, "<", ""},
        {9, "", 0, 1, 0, "<", "<"},  // an unknown kind is still formatted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nKind << " " << c.text << " sheet " << c.nSheet << " offset "
                                        << c.nOffset);
        ShapeRef shape(Bound(c.nKind, c.text, c.nOffset));
        // Property 9147 is the prefix of the value format. It is set for every row, also when
        // empty.
        shape->SetPropString(9147, U(c.prefix));
        Sheet(c.nSheet, c.nPerSheet);
        const CString strValue = m_page->GetShapeBoundValue(shape.get());
        EXPECT_EQ(U8(strValue), c.expected);
        // The shape itself must report the same text once its bound value has been asked for.
        EXPECT_EQ(shape->GetValueText(), strValue);
        // Sheet stores the row's count again after the sheet change, so for the row with 0 it is
        // the lookup that has to put it back to 1.
        EXPECT_GE(m_template->GetTemplateProperty().RecordsPerSheet, 1);
    }
}

// A preset binding depends on the current record of its table and not on the sheet, so design view
// and sheet 0 give the same text. Table names are matched with their case.
TEST_F(BoundValueTest, PresetBindingFollowsTheTablesCurrentRecord)
{
    ShapeRef city(Bound(kBindPreset, "Branches|City", 0));
    ShapeRef noField(Bound(kBindPreset, "Branches|", 0));
    ShapeRef wrongCase(Bound(kBindPreset, "branches|City", 0));
    ThePresetDataMgr().SetCurrentRecord(U("Branches"), 2);
    for (int nSheet : {-1, 0}) {
        Sheet(nSheet, 1);
        EXPECT_EQ(U8(m_page->GetShapeBoundValue(city.get())), "Kyiv");
        EXPECT_EQ(U8(m_page->GetShapeBoundValue(noField.get())), "");
        EXPECT_EQ(U8(m_page->GetShapeBoundValue(wrongCase.get())), "");
    }
    // The table has records 0 to 2, so 3 is past its end and the binding shows nothing.
    ThePresetDataMgr().SetCurrentRecord(U("Branches"), 3);
    EXPECT_EQ(U8(m_page->GetShapeBoundValue(city.get())), "");
}

// With an empty share name there is nothing to look up, and the text set on the shape stays, in
// design view as well as for a record.
TEST_F(BoundValueTest, SharedBindingWithoutNameShowsTheShapesOwnValue)
{
    ShapeRef shape(Bound(kBindShare, "", 0));
    shape->SetValueText(U("typed in"));
    for (int nSheet : {-1, 3}) {
        Sheet(nSheet, 1);
        EXPECT_EQ(U8(m_page->GetShapeBoundValue(shape.get())), "typed in");
    }
}

// Drawn once for each record, as a print does: the bar stands at the value it shows.
TEST_F(BoundValueTest, AProgressBarFillsToTheValueItShowsForEachRecord)
{
    // The scores rise by 40 from record to record, so the expected value can be worked out from
    // the sheet number.
    const std::string path = WriteFile("data/scores.csv", "Score\n10\n50\n90\n");
    ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1);
    auto* pBar = new CFOProgressCtrlShape;
    pBar->Create(CRect(0, 0, 105, 20));  // a bar area 100 wide from x = 2
    AddBindingProperties(pBar);
    pBar->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
    pBar->SetPropString(P_ID_BIND_FIELD, U("Score"));
    pBar->SetPropBool(P_ID_FLAT, TRUE);
    m_page->AddShape(pBar);
    // Sheet 0 comes again after sheet 2, so the bar also has to shrink from 90 to 10. A value kept
    // from the drawing before would show here.
    for (const int nSheet : {0, 1, 2, 0}) {
        Sheet(nSheet, 1);
        // A new image for each sheet, so no navy pixel is left over from a longer bar.
        CImageDC dc(120, 30);
        pBar->OnDraw(&dc);
        // Drawing has to be flushed before the pixels are read.
        dc.Flush();
        int nRight = 0;  // right of the last navy column
        for (int x = 0; x < 120; ++x) {
            const QRgb px = dc.GetImage()->pixel(x, 4);
            // A COLORREF holds blue in its high byte, so 0x800000 is navy, with blue at 128 and
            // red and green at 0.
            if (RGB(qRed(px), qGreen(px), qBlue(px)) == 0x800000)
                nRight = x + 1;
        }
        const int nValue = 10 + 40 * nSheet;
        EXPECT_EQ(U8(pBar->GetValueText()), std::to_string(nValue)) << nSheet;
        // The area starts at x = 2 and is 100 wide, so one point of score is one pixel: 90 must
        // end at 92.
        EXPECT_EQ(nRight, 2 + nValue) << nSheet;
    }
}

// A caption is no bound value, so it must not appear in its place. A null shape is accepted and
// gives an empty text.
TEST_F(BoundValueTest, ShapeWithoutBindingPropertiesShowsNothing)
{
    ShapeRef shape(NewShape<CFODrawShape>(2));
    shape->SetCaption(U("caption"));
    Sheet(-1, 1);
    EXPECT_EQ(U8(m_page->GetShapeBoundValue(shape.get())), "");
    EXPECT_EQ(U8(m_page->GetShapeBoundValue(nullptr)), "");
}

TEST_F(BoundValueTest, DateFormatOnlyForARecord)
{
    ShapeRef shape(Bound(kBindField, "Date", 0));
    // 9149 holds the kind of the value format and 9170 the date picture. Neither may touch the
    // bracketed name, which is no date. No data is opened, since design view needs none.
    shape->SetPropInt(9149, CPXValueFormat::kindDate);
    shape->SetPropString(9170, U("dd.MM.yyyy"));
    Sheet(-1, 1);
    EXPECT_EQ(U8(m_page->GetShapeBoundValue(shape.get())), "[Date]");
}

TEST_F(BoundValueTest, VariableTextAndTableCellFormats)
{
    OpenData();
    CString strText;
    // Three records per sheet make no difference in design view, where the name is shown and no
    // record is read.
    Sheet(-1, 3);
    m_page->GetVariableText(strText, U("Name"));
    EXPECT_EQ(U8(strText), "[Name]");
    Sheet(2, 3);
    m_page->GetVariableText(strText, U("Name"));
    EXPECT_EQ(U8(strText), "N6");  // the sheet's first record, no offset
    Sheet(5, 0);
    m_page->GetVariableText(strText, U("Name"));
    EXPECT_EQ(U8(strText), "N5");  // records per sheet 0 counts as 1, and is stored so
    EXPECT_EQ(m_template->GetTemplateProperty().RecordsPerSheet, 1);

    auto* pFormat = new CPXValueFormat;
    pFormat->m_strSuffix = U(" EUR");
    // The format is filed under the field name, so the same value 12 gets the suffix for Amount
    // and stays bare for Other. The test does not delete the format after handing it over.
    m_page->GetPageProperty().SetFieldFormat(U("Amount"), pFormat);
    EXPECT_EQ(U8(m_page->FormatVariableValue(U("12"), U("Amount"))), "12 EUR");
    EXPECT_EQ(U8(m_page->FormatVariableValue(U("12"), U("Other"))), "12");
    // Back in design view the format of Amount no longer applies.
    Sheet(-1, 3);
    EXPECT_EQ(U8(m_page->FormatVariableValue(U("12"), U("Amount"))), "12");
}

TEST_F(BoundValueTest, DataFieldsOnlyOfVariableBindings)
{
    ShapeRef field(Bound(kBindField, "City", 0));
    ShapeRef variable(Bound(kBindVariable, "City", 0));
    // The rich edit shape has the same variable binding, added by hand, and still reports no
    // field: the class counts as well as the binding.
    ShapeRef rich(NewShape<CFOPRichEditShape>(211));
    rich->AddUserPropInt(P_ID_EXT_BIND_DATA, kBindVariable, CString());
    rich->AddUserPropString(P_ID_BIND_VARIABLE, U("City"), CString());
    CStringArray names;
    // An entry left from before shows whether the call empties the list, also when it finds
    // nothing to add.
    names.Add(U("stale"));
    m_page->GetShapeDataFields(field.get(), names);
    EXPECT_EQ(names.GetSize(), 0);
    m_page->GetShapeDataFields(variable.get(), names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(U8(names[0]), "City");
    m_page->GetShapeDataFields(rich.get(), names);
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(BoundValueTest, DataFolderOfTheMainSource)
{
    // Without data the folder is empty. Afterwards it is the folder of the opened file, with the
    // slash at the end.
    EXPECT_EQ(U8(m_page->GetDataFolder()), "");
    OpenData();
    EXPECT_EQ(U8(m_page->GetDataFolder()), m_root + "/data/");
}

// The custom properties a new shape gets by its family, and those it keeps.
TEST_F(BoundValueTest, NewShapesGetTheBindingPropertiesOfTheirFamily)
{
    // The lists below are sets of property ids that are added together. A shape gets this first
    // one whatever its type.
    const std::vector<int> every{9123, 9126, 9127, 9128};  // 9125 answers FALSE already
    const std::vector<int> binding{9110, 9111, 9112, 9113, 9114, 9115, 9116, 9117, 9257};
    const std::vector<int> bound{9133, 9146, 9147, 9148, 9149, 9150, 9160, 9161, 9168, 9169, 9175, 9176, 9185,
                                 9186, 9189, 9106, 9118, 9119, 9134, 9136, 9239, 9240, 9241, 9253, 9254, 9258,
                                 9259, 9267, 9268, 9269};
    const std::vector<int> data{9190, 9191, 9192, 9196, 9197, 9198, 9199, 9270};
    const std::vector<int> list{9320, 9321, 9322, 9323, 9324, 9325};
    const std::vector<int> button{9260, 9261, 9262, 9263, 9264, 9265};
    // The rows point at the lists above instead of copying them. Each row names all six lists, on
    // one side or the other, so a property given to the wrong family is found too.
    const struct Case {
        int nType;
        std::vector<const std::vector<int>*> has, lacks;
    } cases[] = {
        {3, {&every, &binding, &bound}, {&data, &list, &button}},
        {6, {&every, &binding, &data}, {&bound, &list, &button}},
        {8, {&every, &binding, &data, &list}, {&bound, &button}},
        {5, {&every, &button}, {&binding, &bound, &data, &list}},
        {2, {&every}, {&binding, &bound, &data, &list, &button}},
    };
    for (const Case& c : cases) {
        ShapeRef shape(NewShape<CFOPEFormBaseShape>(c.nType));
        AddBindingProperties(shape.get());
        FOPPropertyValue v;
        for (const std::vector<int>* ids : c.has)
            for (int nId : *ids)
                EXPECT_TRUE(shape->FindPropValue(v, nId)) << c.nType << " lacks " << nId;
        for (const std::vector<int>* ids : c.lacks)
            for (int nId : *ids)
                EXPECT_FALSE(shape->FindPropValue(v, nId)) << c.nType << " has " << nId;
        // 9127 starts as VBScript for each of these types.
        CString strLanguage;
        EXPECT_TRUE(shape->GetPropString(strLanguage, 9127));
        EXPECT_EQ(U8(strLanguage), "VBScript");
    }
    // Properties the shape already has keep their values, here JScript and offset 2, while the
    // missing ones are added with their defaults.
    ShapeRef edit(NewShape<CFOPEFormBaseShape>(3));
    edit->AddUserPropString(9127, U("JScript"), CString());
    edit->AddUserPropInt(P_ID_BIND_RECORD_OFFSET, 2, CString());
    AddBindingProperties(edit.get());
    CString strLanguage;
    // nUser starts at -1, so the 0 expected below has to come from the added property.
    int nOffset = 0, nUser = -1;
    EXPECT_TRUE(edit->GetPropString(strLanguage, 9127));
    EXPECT_EQ(U8(strLanguage), "JScript");
    EXPECT_TRUE(edit->GetPropInt(nOffset, P_ID_BIND_RECORD_OFFSET));
    EXPECT_EQ(nOffset, 2);
    EXPECT_TRUE(edit->GetPropString(strLanguage, 9268));
    EXPECT_EQ(U8(strLanguage), "VBScript");
    EXPECT_TRUE(edit->GetPropInt(nUser, P_ID_BIND_USERINFO));
    EXPECT_EQ(nUser, 0);
    // A null shape must be accepted; the test passes if the call returns.
    AddBindingProperties(nullptr);
}

// A shape belongs to a family by its class and its type id together. Type 3 is a bound value shape
// as a CFOPEFormBaseShape, but not as a plain CFODrawShape. The families can overlap: 8 and 45 are
// both data and list shapes.
TEST_F(BoundValueTest, TypeTestsByClassAndTypeId)
{
    const struct {
        int nType;
        bool bBound, bData, bButton, bList;
    } cases[] = {
        {3, true, false, false, false},   {612, true, false, false, false}, {644, true, false, false, false},
        {6, false, true, false, false},   {8, false, true, false, true},    {45, false, true, false, true},
        {628, false, true, false, false}, {5, false, false, true, false},   {265, false, false, true, false},
        {2, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        ShapeRef form(NewShape<CFOPEFormBaseShape>(c.nType));
        EXPECT_EQ(AsBoundValueShape(form.get()) != nullptr, c.bBound);
        EXPECT_EQ(AsEFormDataShape(form.get()) != nullptr, c.bData);
        EXPECT_EQ(AsEFormButtonShape(form.get()) != nullptr, c.bButton);
        EXPECT_EQ(AsEFormListShape(form.get()) != nullptr, c.bList);
        // This test goes by class alone, so even type 2, which is in none of the families, passes
        // it.
        EXPECT_NE(AsEFormNonRichShape(form.get()), nullptr);
        ShapeRef plain(NewShape<CFODrawShape>(c.nType));
        EXPECT_EQ(AsBoundValueShape(plain.get()), nullptr);
        EXPECT_EQ(AsEFormDataShape(plain.get()), nullptr);
    }
    // Every kind of each family.
    const struct {
        std::vector<int> types;
        CFODrawShape* (*test)(CObject*);
    } families[] = {
        {{3, 611, 612, 614, 615, 616, 617, 620, 630, 631, 632, 634, 641, 644}, &AsBoundValueShape},
        {{6, 7, 8, 9, 12, 13, 14, 21, 43, 44, 45, 46, 82, 206, 216, 219, 245, 628}, &AsEFormDataShape},
        {{5, 19, 264, 265}, &AsEFormButtonShape},
        {{8, 9, 45}, &AsEFormListShape},
    };
    for (const auto& family : families) {
        for (int nType : family.types) {
            ShapeRef form(NewShape<CFOPEFormBaseShape>(nType));
            EXPECT_EQ(family.test(form.get()), form.get()) << nType;
        }
    }
    // Type 3 would make this a bound value shape, but the rich edit class rules it out.
    ShapeRef rich(NewShape<CFOPRichEditShape>(3));
    EXPECT_EQ(AsEFormNonRichShape(rich.get()), nullptr);
    EXPECT_EQ(AsBoundValueShape(rich.get()), nullptr);
    EXPECT_EQ(AsBoundValueShape(nullptr), nullptr);
}

}  // namespace

TEST_F(BoundValueTest, TheUsedFieldsComeFromBindingsTextsAndTableCells)
{
    auto* pConstant = new CPXExpressConstant;
    pConstant->SetName(u"Rate");
    // Rate is now an expression of the template, so [Rate] in a text must not be taken for a field
    // of the data. The shared value Total and PAGE_NR are left out likewise.
    m_template->GetExpressManager().SetExpression(u"Rate", pConstant);
    // Each shape in page order: a binding kind and its text, or a table cell's text (kind -1).
    const struct Use {
        int nKind;
        const char* text;
    } uses[] = {
        {kBindField, "Order"},
        {kBindLiteral, "Ship to [Country], [City.#1] at [Rate] on [PAGE_NR] of [Total]"},
        {-1, "[Amount] x [Country]"},
        {-1, "D.[Name]"},
        {kBindVariable, "Region"},  // a variable name is not a field of the data
        {kBindField, "Order.#2"},
        {kBindLiteral, "no tokens [] here"},
    };
    // Holds a reference to each shape until the test ends, besides the one the page list takes.
    std::vector<std::unique_ptr<ShapeRef>> held;
    CFOPTableShape* pTable = nullptr;
    int nCell = 0;
    for (const Use& u : uses) {
        if (u.nKind >= 0) {
            held.push_back(std::make_unique<ShapeRef>(Bound(u.nKind, u.text, 0)));
            m_page->GetShapeList()->AddRefAppend(held.back()->get());
            continue;
        }
        // The table is made at its first cell text, so it stands third on the page, after the
        // literal. Both cell texts go into its single row, at columns 0 and 1.
        if (!pTable) {
            pTable = NewTable(1, 2);
            held.push_back(std::make_unique<ShapeRef>(pTable));
            m_page->GetShapeList()->AddRefAppend(pTable);
        }
        pTable->GetCell(0, nCell++)->SetCellText(U(u.text));
    }
    CStringArray arUsed;
    m_template->GetUsedFieldNames(arUsed);
    std::vector<std::string> used;
    for (INT_PTR i = 0; i < arUsed.GetSize(); ++i)
        used.push_back(U8(arUsed[i]));
    // Fields come in the order of first use and once each. The record suffix is cut off, so
    // Order.#2 adds nothing to Order and City.#1 counts as City.
    EXPECT_EQ(used, (std::vector<std::string>{"Order", "Country", "City", "Amount", "Name"}));

    // The missing fields before printing are the same list less the data's fields.
    CStringArray arMissing;
    m_template->GetMissingBoundFields(arMissing);
    EXPECT_EQ(arMissing.GetSize(), 0);  // no data open yet
    OpenData();
    m_template->GetMissingBoundFields(arMissing);
    std::vector<std::string> missing;
    for (INT_PTR i = 0; i < arMissing.GetSize(); ++i)
        missing.push_back(U8(arMissing[i]));
    // The opened data has Name, First, Last and City, so City and Name drop out and the rest keep
    // their order.
    EXPECT_EQ(missing, (std::vector<std::string>{"Order", "Country", "Amount"}));
}

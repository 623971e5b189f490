// Variable values of a template: "[name]" tokens, calculations and scripts, the run position of
// a record, shared values and the shapes bound to them, form values and the main table's name.
#include "page_test_support.h"

#include "barcode/pxbarcodeshapeex.h"
#include "chart/fopchartshape.h"
#include "dc.h"
#include "express/pxexpressdata.h"
#include "express/pxexpresskinds.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "public/vdpsourcemgr.h"
#include "scripthost.h"
#include "security/pxsecuritycolor.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <QColor>
#include <QImage>

namespace {

// Fixture that gives each test a fresh template with one page. A test feeds it through three
// channels: csv sources by Open, shared values by Share, and form shapes by AddForm and its two
// wrappers. It then calls the template manager and compares the answers as UTF-8 strings. The
// shapes reach the manager only through the page's shape list, so a test can change a shape's
// properties later through the pointer it got.
class ValuesTest : public DataRootTest {
protected:
    void SetUp() override
    {
        DataRootTest::SetUp();
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
    }
    void TearDown() override
    {
        // Tears down in the reverse order of SetUp: the template goes first, the base's data root
        // last. m_page is not cleared, so it must not be used after this.
        m_template.reset();
        DataRootTest::TearDown();
    }
    void Open(const std::string& csv)
    {
        // Each call writes a file of its own, data/1.csv, then data/2.csv, so a second source in
        // one test can't overwrite the first. A failed assertion ends only this helper, not the
        // test that called it.
        const std::string path = WriteFile("data/" + std::to_string(++m_nFiles) + ".csv", csv);
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1)
            << U8(m_template->GetSourceManager().GetLastError());
    }
    void Share(const char* key, const char* value) { m_template->GetShareValues().SetAt(U(key), U(value)); }
    std::string Shared(const char* key)
    {
        // A key that isn't there leaves the string empty, so a missing key and an empty value look
        // the same here. Tests that must tell them apart check what Lookup returns.
        CString str;
        m_template->GetShareValues().Lookup(U(key), str);
        return U8(str);
    }
    // A form shape of the type on the page, with the binding properties; the page holds it.
    CFODrawShape* AddForm(int nType = 6)
    {
        CFODrawShape* p = NewShape<CFOPEFormBaseShape>(nType);
        AddBindingProperties(p);
        // The list takes its reference before the creating one is given up; in the other order the
        // shape could be gone before the page had it. The returned pointer is good only as long as
        // the list keeps the shape.
        m_page->GetShapeList()->AddRefAppend(p);
        p->Release();
        return p;
    }
    // A data-entry shape bound to a field; a key shape gives a condition of form commands.
    CFODrawShape* AddField(const char* field, const char* value, const char* button = "", BOOL bKey = FALSE)
    {
        CFODrawShape* p = AddForm();
        p->SetPropInt(P_ID_EXT_BIND_DATA, kBindLiteral);
        // Property 9199 takes the field name, 9270 the name of the button the shape belongs to,
        // and 9190 marks a key. A test can change one of them later to rebind the shape.
        p->SetPropString(9199, U(field));
        p->SetPropString(9270, U(button));
        p->SetPropBool(9190, bKey);
        p->SetValueText(U(value));
        return p;
    }
    // A data-entry shape bound to a shared value name and row.
    CFODrawShape* AddShared(const char* name, int nRow, const char* field = "")
    {
        CFODrawShape* p = AddForm();
        p->SetPropInt(P_ID_EXT_BIND_DATA, kBindShare);
        p->SetPropString(P_ID_BIND_SHARE_NAME, U(name));
        // Row 0 stands for the plain name; a higher row becomes part of the key, so "Total" with
        // row 2 answers to "Total.#2".
        p->SetPropInt(P_ID_BIND_RECORD_OFFSET, nRow);
        p->SetPropString(9199, U(field));
        return p;
    }
    static std::vector<std::string> Texts(const CStringArray& ar)
    {
        std::vector<std::string> v;
        for (INT_PTR i = 0; i < ar.GetSize(); ++i)
            v.push_back(U8(ar[i]));
        return v;
    }
    static std::vector<std::string> Texts(const CStringList& list)
    {
        std::vector<std::string> v;
        // GetNext returns the current item and moves pos on; pos is null after the last one, and
        // at once for an empty list.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            v.push_back(U8(list.GetNext(pos)));
        return v;
    }

    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
    int m_nFiles = 0;
};

TEST_F(ValuesTest, BracketTokens)
{
    // Only Qty differs between the eight records and equals 10 plus the record index, so an
    // expanded Qty tells which record was read.
    Open("a,b,Qty,zero\n1,2,10,0\n1,2,11,0\n1,2,12,0\n1,2,13,0\n1,2,14,0\n1,2,15,0\n1,2,16,0\n1,2,17,0\n");
    // Both shared values contain brackets themselves, to show that the scan goes on behind an
    // inserted value. If it went back into "x]y[" followed by "[b]", the stray opener would
    // swallow the next token and the 2 would never appear.
    Share("holder", "[b]");
    Share("odd", "x]y[");
    // The offset after ".#" counts from the given record: from record 5, "#2" reads record 7 (17)
    // and "#-5" record 0 (10). In "[[a]][b]" the first token runs from the first opener to the
    // first closer, is named "[a" and is copied back unchanged; the second closer is then plain
    // text, and "[b]" becomes 2.
    const struct {
        int record;
        const char* skip;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, "a", "[a]-[b]", "[a]-2"},             // the own name stays
        {0, "", "x[]y[a]", "x[]y[a]"},            // "[]" ends the scan
        {0, "", "[a][a]", "11"},
        {5, "", "[Qty.#2]", "17"},                // two records further on
        {5, "", "[Qty.#-5]|[Qty]", "10|15"},
        {0, "", "[Missing]", "[Missing]"},
        {0, "", "[holder]", "[b]"},               // a value is not expanded again
        {0, "", "[odd][b]", "x]y[2"},
        {0, "", "[a[b]]", "[a[b]]"},              // the closer is the first one after the opener
        {0, "", "[[a]", "[[a]"},                  // one token named "[a", which no variable has
        {0, "", "[[a]][b]", "[[a]]2"},
        {0, "", "[a", "[a"},
        {-1, "", "[a]", "[a]"},                   // no record: the name in brackets
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(m_template->ExpandBracketTokens(c.record, U(c.skip), U(c.text))), c.expected) << c.text;
}

// A barcode whose security colours are picked by a key of "[name]" tokens takes them from the
// record being drawn.
TEST_F(ValuesTest, BarcodeKeyColoursFollowTheRecord)
{
    // The two records hold the same letters in opposite order, so a key template that ignored the
    // record would draw both sheets alike.
    Open("Code\nAB\nBA\n");
    auto* pCode = new CPXBarcodeShapeEx;
    pCode->Create(CRect(0, 0, 600, 160));
    pCode->SetSymbologyById(32);
    pCode->SetValueText(u"COLOUR128");
    m_page->AddShape(pCode);
    CPXSecuritySetting& s = pCode->GetSecuritySetting();
    s.m_nFillMode = 1;
    s.m_nDirection = 0;
    s.m_nKeyMode = 1;
    s.m_strKeyTemplate = u"[Code]";
    // The list is emptied first so that only the three entries below can give a colour.
    DeleteColorEntries(s.m_colorList);
    // Position, colour and, from the next array, key character of each entry. A's entry stands at
    // 0.5 and B's at 1.0, so "AB" gives red up to 0.5 and teal from there to 1.0. With "BA" the
    // first band already reaches 1.0, and nothing is left for A.
    const std::pair<float, DWORD> entries[] = {{0.0f, 0xFF000000}, {0.5f, 0xFFC40000}, {1.0f, 0xFF007B7B}};
    const char16_t* keys[] = {u"", u"A", u"B"};
    for (int i = 0; i < 3; ++i) {
        auto* pEntry = new CharColorEntry(entries[i].first, entries[i].second);
        pEntry->SetText(keys[i]);
        s.m_colorList.AddTail(pEntry);
    }
    // The colours of the bars along a row, once each, in order.
    auto barColours = [&](int nSheet) {
        // The sheet is the only thing that changes between two calls; the barcode's own text stays
        // the same. Any difference in the colours therefore comes from the record.
        m_template->SetCurrentSheetQuiet(nSheet);
        CImageDC dc(620, 180);
        dc.FillSolidRect(0, 0, 620, 180, 0xFFFFFF);
        pCode->OnDraw(&dc);
        dc.Flush();
        std::vector<QRgb> colours;
        for (int x = 0; x < 620; ++x) {
            // The mask drops the alpha byte, so a pixel can be compared with plain values such as
            // 0xC40000.
            const QRgb c = dc.GetImage()->pixel(x, 40) & 0xFFFFFF;
            // The grey limit keeps the bars and drops the white background: red has a grey value
            // of 67, teal 80 and white 255. Colours are kept in the order first met from the left,
            // which is what tells "red, then teal" from the reverse.
            if (qGray(c) <= 200 && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
        return colours;
    };
    const QRgb red = 0xC40000, teal = 0x007B7B;
    // "AB": red up to the middle, then teal; "BA": teal takes the first band, so all of it.
    EXPECT_EQ(barColours(0), (std::vector<QRgb>{red, teal}));
    EXPECT_EQ(barColours(1), (std::vector<QRgb>{teal}));
}

TEST_F(ValuesTest, MissingFieldStaysInBrackets)
{
    Open("Name\nAnn\nBob\nCid\nDan\nEve\nFay\nGus\nHal\n");
    // Record 5 plus 2 is record 7, Hal. A token without a field comes back whole, its offset
    // included, and doesn't stop the tokens after it.
    EXPECT_EQ(U8(m_template->ExpandBracketTokens(5, CString(), U("[Qty.#2]/[Name.#2]"))), "[Qty.#2]/Hal");
    EXPECT_EQ(U8(m_template->GetFieldValue(5, U("Qty"))), "[Qty]");
}

TEST_F(ValuesTest, NumericTokensAndCalculations)
{
    Open("a,b,text,zero\n1,2.5,abc,0\n");
    // Numbers go in with eight decimals, whatever their form in the source: 1 and 2.5 both get
    // them.
    EXPECT_EQ(U8(m_template->ExpandNumericTokens(0, CString(), U("[a]+[b]"))), "1.00000000+2.50000000");
    // A text that is no number, here "abc", counts as 0. The name passed as the second argument is
    // left as a token, so a variable doesn't expand itself.
    EXPECT_EQ(U8(m_template->ExpandNumericTokens(0, U("b"), U("[text]*[b]"))), "0.00000000*[b]");

    EXPECT_EQ(U8(m_template->EvaluateCalculation(0, CString(), U("[a]+[b]"))), "3.5");
    // A text value goes in as a number as well, never as code.
    EXPECT_EQ(U8(m_template->EvaluateCalculation(0, CString(), U("[text] + 1"))), "1");
    EXPECT_EQ(U8(m_template->GetLastExpandedScript()), "0.00000000 + 1");

    // A calculation that fails returns the script host's error text as its result.
    const CString strResult = m_template->EvaluateCalculation(0, CString(), U("[a]/[zero]"));
    EXPECT_EQ(U8(m_template->GetLastExpandedScript()), "1.00000000/0.00000000");
    CScriptHost host(U("VBScript"));
    CScriptVariant value;
    // The same text runs in a host of the test's own to get the message to expect, so the check
    // doesn't depend on the wording or language of the error. It must fail here, or there would be
    // no message to compare.
    ASSERT_FALSE(host.Evaluate(U("1.00000000/0.00000000"), value));
    const CString strHostError = host.GetLastErrorText();
    EXPECT_FALSE(strHostError.IsEmpty());
    EXPECT_EQ(U8(strResult), U8(strHostError));
    EXPECT_EQ(U8(m_template->GetLastScriptResult()), U8(strHostError));
}

TEST_F(ValuesTest, ScriptsTakeValuesAsLiterals)
{
    Open("a,b\n1,2\n");
    Share("holder", "[b]");
    // Put into a script unquoted, this text would close a string and a call and add a statement of
    // its own. It must come out of the script unchanged, as plain data.
    Share("quote", "\"); b = (\"");
    // With procedure 0 the code is evaluated as an expression; the rows with -1 and 1 define
    // functions and expect a function's value. "[a] + [b]" gives 3 in VBScript, which would join
    // two strings to "12", so the values go in as numbers. A token inside a string literal is
    // replaced too, so "[a]" & [a] gives "11". In the last row Split makes "x-1-2" into three
    // parts: UBound is 2 and p(2) is "2", hence "22".
    const struct {
        const char* language;
        int procedure;
        const char* code;
        const char* expected;
    } cases[] = {
        {"JScript", 0, "[holder]", "[b]"},
        {"JScript", 0, "'<' + [quote] + '>'", "<\"); b = (\">"},
        {"VBScript", 0, "[a] + [b]", "3"},
        {"VBScript", 0, "\"[a]\" & [a]", "11"},
        // The first procedure runs, given no argument.
        {"JScript", -1, "function f(x) { return typeof x + [b]; } function g() { return 0; }", "undefined2"},
        {"VBScript", 1, "Function F()\nF = [a] + [b] + 10\nEnd Function", "13"},
        {"VBScript", 1, "Function F()\nDim p\np = Split(\"x-\" & [a] & \"-\" & [b], \"-\")\nF = UBound(p) & p([b])\nEnd Function",
         "22"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U8(m_template->EvaluateScriptExpression(0, CString(), U(c.code), U(c.language), c.procedure)),
                  c.expected)
            << c.code;
        EXPECT_EQ(U8(m_template->GetLastScriptResult()), c.expected);
    }
    // The own name is left for the script itself.
    const CString strResult = m_template->EvaluateScriptExpression(0, U("a"), U("[a]"), U("JScript"), 0);
    // Left as it is, "[a]" is a JScript array literal around an undeclared variable, so the script
    // fails. The search from position 0 only checks that the result starts with "Error:".
    EXPECT_EQ(U8(strResult).rfind("Error:", 0), 0u) << U8(strResult);
    EXPECT_EQ(U8(m_template->GetLastExpandedScript()), "[a]");
}

// Writes the current group straight into the member, so a test can set a group outside the data,
// such as -1 or 4, without going through SetCurrentSheet.
class GroupTemplate : public CExtTabModelManager {
public:
    void SetGroup(int nGroup) { m_nCurrentSheet = nGroup; }
};

TEST_F(ValuesTest, RunPositionOfTheGroupsFirstRecord)
{
    GroupTemplate t;
    const std::string path = WriteFile("data/runs.csv", "K\nA\nA\nB\nA\n");
    ASSERT_EQ(t.GetSourceManager().AddNewVDPConnect(U(path.c_str())), 1);
    // The result is the record's position in its run of equal neighbours, then the length of that
    // run. Record 1 is the second of two A's and gives 2 of 2. Record 3 is an A again, but B
    // stands between, so it starts a new run with 1 of 1. At two records per sheet, group 1 reads
    // record 1 * 2 = 2, the B. A group without a record gives zeros.
    const struct {
        int perSheet;
        int group;
        const char* expected;
    } cases[] = {
        {1, 0, "000001-000002"}, {1, 1, "000002-000002"}, {1, 2, "000001-000001"}, {1, 3, "000001-000001"},
        {2, 0, "000001-000002"}, {2, 1, "000001-000001"},  // group 1 starts at record 2
        {1, -1, "000000-000000"}, {1, 4, "000000-000000"},
    };
    for (const auto& c : cases) {
        t.GetTemplateProperty().RecordsPerSheet = c.perSheet;
        t.SetGroup(c.group);
        EXPECT_EQ(U8(t.GetFieldPosValue(U("K"))), c.expected) << c.perSheet << "/" << c.group;
    }
    t.SetGroup(0);
    // Group 0 has a record, so the zeros here come from the empty field name alone.
    EXPECT_EQ(U8(t.GetFieldPosValue(CString())), "000000-000000");
}

TEST_F(ValuesTest, ShareKeys)
{
    // The last ".#" separates name and row: "a.#b.#3" is row 3 of "a.#b". Digits are read up to
    // the first other character, so "12x" gives 12, and no digits at all give row 0, the same as a
    // key without a suffix.
    const struct {
        const char* key;
        const char* name;
        int index;
    } cases[] = {
        {"Total", "Total", 0},   {"Total.#2", "Total", 2}, {"Total.#", "Total", 0},
        {"Total.#12x", "Total", 12}, {"a.#b.#3", "a.#b", 3}, {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U8(CExtTabModelManager::StripShareIndex(U(c.key))), c.name) << c.key;
        EXPECT_EQ(CExtTabModelManager::ParseShareIndex(U(c.key)), c.index) << c.key;
    }
    // Going from shape to key and back must return the name even if it contains ".#" itself; the
    // row added at the end is the part that is cut off.
    CFODrawShape* pRow = AddShared("a.#b", 3);
    EXPECT_EQ(U8(GetShapeShareKey(pRow)), "a.#b.#3");
    EXPECT_EQ(U8(CExtTabModelManager::StripShareIndex(GetShapeShareKey(pRow))), "a.#b");
}

TEST_F(ValuesTest, SetShareValueUpdatesTheBoundShapes)
{
    CFODrawShape* pMain = AddShared("Total", 0);
    CFODrawShape* pRow2 = AddShared("Total", 2);
    CFODrawShape* pOther = AddShared("Other", 2);
    CFODrawShape* pLiteral = AddField("Total", "kept");
    // With the name and row of pRow2 set here too, only the kind of binding keeps this shape from
    // being updated.
    pLiteral->SetPropString(P_ID_BIND_SHARE_NAME, U("Total"));
    pLiteral->SetPropInt(P_ID_BIND_RECORD_OFFSET, 2);
    pRow2->SetValueText(U("old"));
    pOther->SetValueText(U("other"));

    CFOCompList shapes(4);
    // FALSE means nothing changed. An empty key is refused, and an empty value for a key that
    // doesn't exist counts as no change, so neither call may leave an entry in the map.
    EXPECT_FALSE(m_template->SetShareValue(&shapes, CString(), U("x")));
    EXPECT_FALSE(m_template->SetShareValue(&shapes, U("Total.#2"), CString()));  // none is empty already
    EXPECT_EQ(m_template->GetShareValues().GetCount(), 0);

    EXPECT_TRUE(m_template->SetShareValue(&shapes, U("Total.#2"), U("42")));
    EXPECT_EQ(Shared("Total.#2"), "42");
    // The list collects the shapes whose text was set. Its count is still 1, so the two calls
    // before added nothing.
    ASSERT_EQ(shapes.GetCount(), 1);
    EXPECT_EQ(shapes.GetHead(), pRow2);
    EXPECT_EQ(U8(pRow2->GetValueText()), "42");
    EXPECT_EQ(U8(pOther->GetValueText()), "other");
    EXPECT_EQ(U8(pLiteral->GetValueText()), "kept");
    EXPECT_FALSE(m_template->SetShareValue(&shapes, U("Total.#2"), U("42")));

    // The list may be null when the caller doesn't need the shapes. A key without a suffix
    // addresses row 0 only, so row 2 keeps its 42.
    EXPECT_TRUE(m_template->SetShareValue(nullptr, U("Total"), U("7")));
    EXPECT_EQ(U8(pMain->GetValueText()), "7");
    EXPECT_EQ(U8(pRow2->GetValueText()), "42");
}

TEST_F(ValuesTest, ShareNamesOfTheShapes)
{
    AddShared("Total", 0, "Sum");
    AddShared("Total", 2, "Sum");
    AddShared("Count", 0);
    AddShared("Note", 1, "Remark");
    AddField("Plain", "");  // not bound to a shared value
    CStringArray arKeys;
    // Key names come without the row and once each, so both Total shapes give one entry. The field
    // names below come once per shape instead: "Sum" appears twice, and the shape without a field
    // adds none.
    m_template->GetShareKeyNames(arKeys);
    std::vector<std::string> keys = Texts(arKeys);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Count", "Note", "Total"}));

    CStringArray arFields;
    m_template->GetSharedValueShapeNames(arFields);
    std::vector<std::string> fields = Texts(arFields);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"Remark", "Sum", "Sum"}));

    // The bound names join the list each once, the empty name left out.
    AddShared("", 0);
    CStringList names;
    names.AddTail(U("Count"));
    m_template->GetBoundFieldNames(names);
    std::vector<std::string> bound = Texts(names);
    ASSERT_EQ(bound.size(), 3u);
    // Read before the sort, which would put "Count" first in any case; the name already in the
    // list must keep its place.
    EXPECT_EQ(bound.front(), "Count");
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, (std::vector<std::string>{"Count", "Note", "Total"}));
}

TEST_F(ValuesTest, IndexBoundShapes)
{
    AddField("Name", "");
    AddField("Name", "");
    AddField("City", "");
    AddField("Name", "");
    // A row above 0 puts a shape in the sub-table. Item has rows 1 and 2 and Qty only row 1, so
    // there are three shapes where two fields of two rows need four, and the row message is
    // expected.
    for (int nRow = 1; nRow <= 2; ++nRow) {
        CFODrawShape* p = AddField("Item", "");
        p->SetPropInt(P_ID_BIND_RECORD_OFFSET, nRow);
    }
    AddField("Qty", "")->SetPropInt(P_ID_BIND_RECORD_OFFSET, 1);  // row 2 of Qty is missing
    AddShared("Total", 0);
    AddShared("Total", 3);
    // Both keys exist before indexing, one with an old value, so the test can see what happens to
    // values that are already there.
    Share("Total", "stale");
    Share("Total.#3", "");

    CStringArray arMessages;
    arMessages.Add(U("from before"));
    m_template->IndexBoundShapes(arMessages);
    const std::string duplicate = "错误: 主表字段名称:Name被多次绑定, 请检查模板!";
    const std::string rows = "错误: 从表中的数量不正确, 请检查从表参数设置!";
    // The old entry is gone, so the call empties the array first. Name is bound three times and is
    // reported for the second and the third shape, which gives two equal messages.
    EXPECT_EQ(Texts(arMessages), (std::vector<std::string>{duplicate, duplicate, rows}));
    std::vector<std::string> mainNames = Texts(m_template->GetMainFieldNames());
    std::sort(mainNames.begin(), mainNames.end());
    EXPECT_EQ(mainNames, (std::vector<std::string>{"City", "Name"}));
    std::vector<std::string> subNames = Texts(m_template->GetSubFieldNames());
    std::sort(subNames.begin(), subNames.end());
    EXPECT_EQ(subNames, (std::vector<std::string>{"Item", "Qty"}));
    // One shape per main field name: City and a single Name, although three shapes carry that
    // name.
    EXPECT_EQ(m_template->GetMainFieldShapes().GetCount(), 2);
    EXPECT_EQ(m_template->GetSubFieldShapes().GetCount(), 3);
    EXPECT_EQ(m_template->GetShareShapes().GetCount(), 2);
    EXPECT_EQ(m_template->GetMainShareShapes().GetCount(), 1);
    EXPECT_EQ(m_template->GetSubShareShapes().GetCount(), 1);
    // A kept value of a bound key is emptied; an unknown key is not added.
    CString strValue;
    // Finding the key with an empty text shows that the value was cleared and the entry kept. Row
    // 0 is filed under the plain name, so "Total.#0" is not a key.
    EXPECT_TRUE(m_template->GetShareValues().Lookup(U("Total"), strValue));
    EXPECT_EQ(U8(strValue), "");
    EXPECT_FALSE(m_template->GetShareValues().Lookup(U("Total.#0"), strValue));

    // Sub-table rows complete: no message; indexing again starts afresh.
    m_page->GetShapeList()->ReleaseAll<CFODrawShape>();
    AddField("Item", "")->SetPropInt(P_ID_BIND_RECORD_OFFSET, 1);
    AddField("Item", "")->SetPropInt(P_ID_BIND_RECORD_OFFSET, 2);
    m_template->IndexBoundShapes(arMessages);
    EXPECT_EQ(arMessages.GetSize(), 0);
    EXPECT_EQ(m_template->GetMainFieldShapes().GetCount(), 0);
    EXPECT_EQ(Texts(m_template->GetSubFieldNames()), (std::vector<std::string>{"Item"}));
}

TEST_F(ValuesTest, FormCommandOfAButton)
{
    // The key flag sends Id to the conditions of the command; the shapes without it go to the
    // data.
    AddField("Id", "7", "Save", TRUE);
    AddField("Name", "Ann", "Save");
    AddField("Name", "second", "Save");  // a field already given is passed over
    AddField("City", "Oslo", "Other");
    AddField("", "unbound", "Save");
    AddForm(5)->SetPropString(9270, U("Save"));  // a button is no data-entry shape

    // Joins each name with the value at the same index, so a shift between the two arrays shows
    // up. The values must be at least as many as the names.
    const auto pairs = [](const CStringArray& names, const CStringArray& values) {
        std::vector<std::string> v;
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            v.push_back(U8(names[i]) + "=" + U8(values[i]));
        std::sort(v.begin(), v.end());
        return v;
    };
    CLNEformCmdInfo cmd;
    // Left-over data from an earlier use; the single pair expected below shows that building the
    // command clears it.
    cmd.AddData(U("stale"), U("x"));
    m_template->BuildEFormCommand(U("Save"), cmd);
    EXPECT_EQ(pairs(cmd.m_arrWhereNames, cmd.m_arrWhereValues), (std::vector<std::string>{"Id=7"}));
    const std::vector<std::string> data = pairs(cmd.m_arrDataNames, cmd.m_arrDataValues);
    ASSERT_EQ(data.size(), 1u);
    // Either Name shape may win, because the test doesn't fix the order in which the shapes are
    // visited.
    EXPECT_TRUE(data[0] == "Name=Ann" || data[0] == "Name=second") << data[0];

    m_template->BuildEFormCommand(CString(), cmd);
    // An empty button name takes the shapes of all buttons: Id as condition, Name and City as
    // data, which makes 3. The shape without a field name is still left out.
    EXPECT_EQ(cmd.m_arrWhereNames.GetSize() + cmd.m_arrDataNames.GetSize(), 3);
}

TEST_F(ValuesTest, FindRefillAndResetFormValues)
{
    Open("Name,City\nAnn,Oslo\nBob,Rome\nAnn,Rome\nCid,Kyiv\n");
    CFODrawShape* pName = AddField("Name", "Ann", "Find");
    CFODrawShape* pCity = AddField("City", "Rome", "Find");
    CFODrawShape* pNote = AddField("Note", "kept", "Find");  // the source has no such field
    pName->SetPropString(9252, U("name?"));
    // Record 0 matches only the name and record 1 only the city; record 2 is the first to match
    // both. The Note shape has no field in the source and doesn't prevent the match.
    EXPECT_EQ(m_template->FindEFormRecord(U("Find")), 2);
    pCity->SetValueText(U("Lima"));
    EXPECT_EQ(m_template->FindEFormRecord(U("Find")), -1);
    EXPECT_EQ(m_template->FindEFormRecord(U("Nothing")), -1);  // no value names a field
    pName->SetPropString(9199, U("Gone"));
    pCity->SetPropString(9199, U("Gone2"));
    // When none of the named fields exists there is nothing to compare, and the answer is -1, not
    // the first record.
    EXPECT_EQ(m_template->FindEFormRecord(U("Find")), -1);
    pName->SetPropString(9199, U("Name"));
    pCity->SetPropString(9199, U("City"));

    // The group's first record: group 1 of two records per sheet is record 2.
    m_template->GetTemplateProperty().RecordsPerSheet = 2;
    m_template->SetCurrentSheet(1);
    m_template->RefillFormValues();
    EXPECT_EQ(U8(pName->GetValueText()), "Ann");
    EXPECT_EQ(U8(pCity->GetValueText()), "Rome");
    m_template->GetTemplateProperty().RecordsPerSheet = 1;
    m_template->SetCurrentSheet(3);
    m_template->RefillFormValues();
    EXPECT_EQ(U8(pName->GetValueText()), "Cid");
    EXPECT_EQ(U8(pCity->GetValueText()), "Kyiv");
    // Refilling empties a shape whose field the source doesn't have; the old text is not kept.
    EXPECT_EQ(U8(pNote->GetValueText()), "");

    m_template->ResetFormValues();
    // Reset puts back the text of property 9252, and a shape without one becomes empty.
    EXPECT_EQ(U8(pName->GetValueText()), "name?");
    EXPECT_EQ(U8(pCity->GetValueText()), "");
}

TEST_F(ValuesTest, DisplayNameAndInputExpressions)
{
    CFODrawShape* p = AddField("Name", "");
    p->SetPropString(9198, U("Customer"));
    // The name in 9198 counts only while the switch in 9197 is on.
    EXPECT_EQ(U8(GetShapeDisplayName(p)), "");
    p->SetPropBool(9197, TRUE);
    EXPECT_EQ(U8(GetShapeDisplayName(p)), "Customer");
    EXPECT_EQ(U8(GetShapeDisplayName(nullptr)), "");

    CPXExpressManager& expressions = m_template->GetExpressManager();
    auto* pAtPrint = new CPXExpressScreen;
    expressions.SetExpression(U("AtPrint"), pAtPrint);
    auto* pLater = new CPXExpressScreen;
    // Only this expression gets stage 1; AtPrint keeps its initial stage, which the query for
    // stage 0 finds.
    pLater->m_nStage = 1;
    expressions.SetExpression(U("Later"), pLater);
    expressions.SetExpression(U("Text"), new CPXExpressConstant);
    CStringArray arNames;
    arNames.Add(U("given"));
    // Names are added behind those already in the array, and the returned number is the size of
    // the whole array: "given" plus AtPrint makes 2. The constant asks for no input and appears in
    // neither stage.
    EXPECT_EQ(m_template->GetInputExpressionNames(arNames, 0), 2);
    EXPECT_EQ(Texts(arNames), (std::vector<std::string>{"given", "AtPrint"}));
    arNames.RemoveAll();
    EXPECT_EQ(m_template->GetInputExpressionNames(arNames, 1), 1);
    EXPECT_EQ(Texts(arNames), (std::vector<std::string>{"Later"}));
}

TEST_F(ValuesTest, RenameMainTable)
{
    CFOPTableShape* pTable = NewTable(2, 1);
    m_page->GetShapeList()->AddRefAppend(pTable);
    pTable->Release();
    // Property 9000 says whether the table is bound and 9001 holds the name. The second table has
    // the name but 0 in 9000, so it must keep it.
    pTable->AddUserPropInt(9000, 1, CString());
    pTable->AddUserPropString(9001, U("ORDERS"), CString());
    CFOPTableShape* pUnbound = NewTable(2, 1, 20, 200);
    m_page->GetShapeList()->AddRefAppend(pUnbound);
    pUnbound->Release();
    pUnbound->AddUserPropInt(9000, 0, CString());
    pUnbound->AddUserPropString(9001, U("orders"), CString());

    auto* pChart = new CFOPChartShape;
    pChart->AddRef();
    pChart->Create(CRect(50, 60, 350, 300));
    m_page->GetShapeList()->AddRefAppend(pChart);
    pChart->Release();
    pChart->AddUserPropBool(9060, TRUE, CString());
    pChart->AddUserPropBool(9062, TRUE, CString());
    pChart->AddUserPropString(9063, U("Orders"), CString());

    CFODrawShape* pShape = AddField("Name", "");
    // The shape has two conditions, each a switch and a text: 9125 with 9126 is on, 9140 with 9141
    // is off. Only the text of the first may change.
    pShape->SetPropBool(9125, TRUE);
    pShape->SetPropString(9126, U("orders.Qty > 0 && orders.Qty < 9"));
    pShape->AddUserPropBool(9140, FALSE, CString());
    pShape->AddUserPropString(9141, U("orders"), CString());
    m_page->GetPageProperty().m_strConditionScript = U("orders.Total > Orders.Min");

    CPXExpressManager& expressions = m_template->GetExpressManager();
    auto* pLinked = new CPXExpressDB;
    pLinked->m_nLink = 1;
    pLinked->m_strLinkTable = U("Orders");
    expressions.SetExpression(U("Linked"), pLinked);
    auto* pOwn = new CPXExpressDB;
    pOwn->m_strLinkTable = U("orders");
    expressions.SetExpression(U("Own"), pOwn);
    auto* pConstant = new CPXExpressConstant;
    pConstant->m_strText = U("orders/orders");
    expressions.SetExpression(U("Const"), pConstant);
    auto* pScript = new CPXExpressScript;
    pScript->m_strCode = U("orders + Orders");
    expressions.SetExpression(U("Script"), pScript);

    // Renaming to the same name does nothing; otherwise "ORDERS", which matches without regard to
    // case, would be rewritten as "orders".
    m_template->RenameMainTable(U("orders"), U("orders"));
    EXPECT_EQ(U8(GetShapePropText(pTable, 9001)), "ORDERS");
    m_template->RenameMainTable(U("orders"), U("sales"));
    EXPECT_EQ(U8(GetShapePropText(pTable, 9001)), "sales");     // table names without regard to case
    EXPECT_EQ(U8(GetShapePropText(pUnbound, 9001)), "orders");  // not bound to a table
    EXPECT_EQ(U8(GetShapePropText(pChart, 9063)), "sales");
    EXPECT_EQ(U8(pLinked->m_strLinkTable), "sales");
    EXPECT_EQ(U8(pOwn->m_strLinkTable), "orders");  // not linked
    // Texts and scripts: every occurrence, letter case kept apart.
    EXPECT_EQ(U8(pConstant->m_strText), "sales/sales");
    // Unlike the table names above, "Orders" stays here, because in a script it may be a different
    // name.
    EXPECT_EQ(U8(pScript->m_strCode), "sales + Orders");
    EXPECT_EQ(U8(GetShapePropText(pShape, 9126)), "sales.Qty > 0 && sales.Qty < 9");
    EXPECT_EQ(U8(GetShapePropText(pShape, 9141)), "orders");  // its condition is off
    EXPECT_EQ(U8(m_page->GetPageProperty().m_strConditionScript), "sales.Total > Orders.Min");
}

}  // namespace

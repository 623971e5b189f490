// The creation steps of the kinds that ask their settings when they are made: for a shape the
// page's factory makes, OK puts the dialog's settings on it and Cancel leaves it as it was.
#include "../support/designer_app.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include "designerapp.h"
#include "designercreatedlgs.h"
#include "designercreatesteps.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designerview.h"

#include "dialogs/fotabcontroldlg.h"
#include "file.h"
#include "archive.h"
#include "forms/fotabshape.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "grid/fopnewgridshape.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "uiscript.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxdynamicgrid.h"
#include "vdp/pxjockchart.h"
#include "vdp/pxpdfshapes.h"
#include "vdp/pxpictureshapes.h"
#include "wnd_p.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Google Test runs this SetUp once, after main has started the run and before the first test's own
// SetUp, so the Qt application exists before a fixture or a dialog asks for a widget.
class CreateStepEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// Registering from a namespace-scope initializer puts the environment in place before the tests
// are run. Google Test owns the object and deletes it, so this pointer must never be deleted; it
// only gives the call a place to stand outside a function.
const auto* const kCreateStepEnv = ::testing::AddGlobalTestEnvironment(new CreateStepEnvironment);

// The shape's archive record: what it would store in a template.
std::vector<unsigned char> Record(CFODrawShape* pShape)
{
    CMemFile file;
    {
        // The archive gets its own block and is closed before the file is measured: it buffers
        // what Serialize writes, and a length taken earlier could miss the last bytes.
        CArchive ar(&file, CArchive::store);
        pShape->Serialize(ar);
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    std::vector<unsigned char> bytes(n);
    // Writing leaves the file position at the end, so it goes back to the start before the whole
    // record is read into a buffer of exactly that length.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

// The name of the data field the shape is bound to. The field name alone is not enough: a shape
// that holds one but whose binding is of another kind answers an empty string.
CString Bound(CFODrawShape* pShape)
{
    int nKind = 0;
    CString strField;
    pShape->GetPropInt(nKind, P_ID_EXT_BIND_DATA);
    pShape->GetPropString(strField, P_ID_BIND_FIELD);
    return nKind == kBindField ? strField : CString();
}

// Sends the button's command straight to the dialog, with no notification code and no control
// handle. SendMessage returns after the handler has run, so the next line already sees its effect;
// a message box raised by the handler is also over by then.
void Press(CDialog& d, UINT nID) { d.SendMessage(WM_COMMAND, nID, 0); }

// Each test gets its own folder, its own copy of the sample and its own running designer with that
// sample open. Shapes come from Make and belong to the test until it releases them.
class CreateStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests work on copies because some of them save over sample.kbt; the originals in the
        // source folder stay as they are for the next test.
        for (const char* name : {"sample.kbt", "sample.csv"})
            fs::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        m_app = std::make_unique<CDesignerApp>();
        // The argument is the template to open, so it has to be set before InitInstance. Events
        // queued during the start are then handled before the active view is asked for. A failed
        // ASSERT here skips the test's body, but TearDown still runs.
        m_app->SetArguments({CString::FromUtf8(m_dir / "sample.kbt")});
        ASSERT_TRUE(m_app->InitInstance());
        QApplication::processEvents();
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override { DsEndApp(m_app); }
    CDesignerFrame* Frame() const { return DsFrame(*m_app); }
    CDesignerView* View() const { return DsActiveView(*m_app); }
    // Follows the active view, so the answer changes when another document comes to the front; a
    // test that needs the first document later has to keep its pointer. It needs an active view,
    // which SetUp has checked.
    CDesignerDoc* Doc() const { return View()->GetDesignerDoc(); }
    // A new shape of the kind from the page's factory, not on the page (one reference).
    CFODrawShape* Make(int nType, const CRect& rect = CRect(20, 20, 320, 140))
    {
        // Gives null when the current page is not of this model class, and also when the factory
        // makes nothing; the tests assert on the result before they use it. The caller ends with
        // Release.
        auto* pPage = dynamic_cast<CExtTabModel*>(View()->GetCurrentModel());
        return pPage ? pPage->CreateShapeByType(nType, rect) : nullptr;
    }

    // Declared before the application so that it is destroyed after it: members go in reverse
    // order, and the folder has to outlast the program that has files of it open.
    TempFolder m_dir;
    std::unique_ptr<CDesignerApp> m_app;
};

// One kind and how its step is tried. The answer runs while the step's modal dialog is up, for the
// Cancel pass as well as for OK; the check runs only after OK, on the shape the step has changed.
struct StepRow {
    int nType;
    const char* pszWhat;
    // Answers the step's dialog: the settings typed in, then OK or Cancel pressed. Empty for
    // the kinds whose step is the file dialog.
    std::function<void(CDialog&, bool bOk)> answer;
    // What OK put on the shape.
    std::function<void(CFODrawShape*)> check;
};

}  // namespace

// Every kind with a step: OK applies the settings, Cancel answers FALSE and leaves the shape
// exactly as the factory made it.
TEST_F(CreateStepTest, OkAppliesTheSettingsAndCancelLeavesTheShape)
{
    // Nothing is written at these two paths. The file rows only compare the path stored on the
    // shape with the one the file dialog answered.
    const std::string picture = m_dir / "logo.png";
    const std::string pdf = m_dir / "letterhead.pdf";
    const std::vector<StepRow> rows = {
        {CPXCapitalShape::kTypeId, "amount in words",
         [](CDialog& d, bool bOk) {
             // The settings are typed in before either button is pressed, so the Cancel pass also
             // proves that typed values are thrown away and not just that an untouched dialog does
             // nothing.
             d.SetDlgItemText(CDesignerAmountDlg::kDecimalsID, u"0");
             d.CheckDlgButton(CDesignerAmountDlg::kNegativeID, 0);
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CPXCapitalShape*>(p);
             EXPECT_EQ(s->m_nDecimals, 0);
             EXPECT_EQ(s->m_nAllowNegative, 0);
             // With no decimals 25.4 is put in words as its whole part alone, TWENTY FIVE, with
             // nothing said about the fraction.
             EXPECT_EQ(s->GetAmountText(u"25.4").ToUtf8(), "SAY US DOLLARS TWENTY FIVE ONLY");
         }},
        {CPXCurrencyCnControl::kTypeId, "cheque digit grid",
         [](CDialog& d, bool bOk) {
             d.SetDlgItemText(CDesignerAmountDlg::kDigitsID, u"8");
             d.SetDlgItemText(CDesignerAmountDlg::kDecimalsID, u"0");
             d.CheckDlgButton(CDesignerAmountDlg::kSymbolCellID, 0);
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CPXCurrencyCnControl*>(p);
             // 8 integer digits, no decimals and no cell for the sign give 8 cells, and the
             // heading has one character for each of them.
             EXPECT_EQ(s->GetCellCount(), 8);
             EXPECT_EQ(s->GetHeadingText().ToUtf8(), "千百十万千百十元");
         }},
        {CPXCurrencyControl::kTypeId, "amount boxes",
         [](CDialog& d, bool bOk) {
             d.SetDlgItemText(CDesignerAmountDlg::kSymbolID, u"€");
             d.SetDlgItemText(CDesignerAmountDlg::kDigitsID, u"4");
             d.SetDlgItemText(CDesignerAmountDlg::kDecimalsID, u"1");
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CPXCurrencyControl*>(p);
             EXPECT_EQ(s->m_strSymbol.ToUtf8(), "€");
             EXPECT_EQ(s->GetCellCount(), 4 + 2 + 1);
             // The shape has one decimal now, so 12.34 comes out as 12.3 with the typed sign
             // before it.
             EXPECT_EQ(s->GetCellText(u"12.34").ToUtf8(), "€12.3");
         }},
        {CZelDynamicGridShape::kTypeId, "dynamic table",
         [](CDialog& d, bool bOk) {
             // The cast is not checked at run time: it relies on this kind's step opening this
             // dialog class. A row for another kind must cast to that kind's dialog.
             auto& dlg = static_cast<CDesignerDynamicGridDlg&>(d);
             // The search from -1 covers the whole list. No caption is typed for this first
             // column, so it takes its field's name as its title; the second one gets the caption
             // "Sum" over the field Amount. The check below expects the titles Name and Sum.
             dlg.GetFields().SetCurSel(dlg.GetFields().FindStringExact(-1, u"Name"));
             Press(d, CDesignerDynamicGridDlg::kAddID);
             d.SetDlgItemText(CDesignerDynamicGridDlg::kCaptionID, u"Sum");
             dlg.GetFields().SetCurSel(dlg.GetFields().FindStringExact(-1, u"Amount"));
             Press(d, CDesignerDynamicGridDlg::kAddID);
             d.CheckDlgButton(CDesignerDynamicGridDlg::kVertLinesID, 0);
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CZelDynamicGridShape*>(p);
             // The size is asserted before the second entry is read. The ASSERT leaves only this
             // lambda, so the loop still goes on to release the shape.
             ASSERT_EQ(s->m_mappings.size(), 2u);
             EXPECT_EQ(s->m_mappings[1].second.ToUtf8(), "Amount");
             ASSERT_EQ(s->GetColumnCount(), 2);
             EXPECT_EQ(s->GetColumn(0)->GetTitle().ToUtf8(), "Name");
             EXPECT_EQ(s->GetColumn(1)->GetTitle().ToUtf8(), "Sum");
             EXPECT_FALSE(s->m_bVertLines);
             // The row cleared only the box for vertical lines; the horizontal ones must still be
             // on, which would fail if the two boxes were mixed up.
             EXPECT_TRUE(s->m_bHorzLines);
         }},
        {CPXJockChartShape::kTypeId, "chart",
         [](CDialog& d, bool bOk) {
             // The list's position is the chart type itself, counted from 0: position 7 is
             // Doughnut, which is drawn with the pie series kind, as the check expects.
             static_cast<CDesignerChartDlg&>(d).GetTypes().SetCurSel(7);
             // Legend off and value labels on: each box sets its own setting.
             d.CheckDlgButton(CDesignerChartDlg::kLegendID, 0);
             d.CheckDlgButton(CDesignerChartDlg::kLabelsID, 1);
             d.SetDlgItemText(CDesignerChartDlg::kPrefixID, u"$");
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CPXJockChartShape*>(p);
             EXPECT_EQ(s->m_nChartType, 7);
             EXPECT_EQ(s->GetSeriesStyle().kind, PXChartSeriesStyle::kPie);
             // The typed prefix ends up in the series' label pattern, before the {V} that stands
             // for the value.
             EXPECT_EQ(s->GetSeriesStyle().strLabelPattern.ToUtf8(), "$ {V} ");
             EXPECT_FALSE(s->IsContentLegendVisible());
             EXPECT_EQ(s->m_bLabelsVisible, 1);
         }},
        {CPXImageControl::kTypeId, "picture by field",
         [](CDialog& d, bool bOk) {
             auto& dlg = static_cast<CDesignerFileFieldDlg&>(d);
             dlg.GetFields().SetCurSel(dlg.GetFields().FindStringExact(-1, u"City"));
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) { EXPECT_EQ(Bound(p).ToUtf8(), "City"); }},
        {CPXAPDFLControl::kTypeId, "PDF page by field",
         [](CDialog& d, bool bOk) {
             auto& dlg = static_cast<CDesignerFileFieldDlg&>(d);
             dlg.GetFields().SetCurSel(dlg.GetFields().FindStringExact(-1, u"Order"));
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) { EXPECT_EQ(Bound(p).ToUtf8(), "Order"); }},
        {CFOTabShape::kTypeId, "tab control",
         [](CDialog& d, bool bOk) {
             // Add makes one more tab. How many there were depends on the factory, so the loop
             // below compares the count with the one it took before the step; the check here looks
             // only at the position of the tabs.
             Press(d, CFOTabControlDlg::kAddID);
             Press(d, CFOTabControlDlg::kBottomID);
             Press(d, bOk ? IDOK : IDCANCEL);
         },
         [](CFODrawShape* p) {
             auto* s = dynamic_cast<CFOTabShape*>(p);
             EXPECT_EQ(s->GetTabStyle(), CFOTabControlDlg::kPosBottom);
         }},
        {CPXImageSpace::kTypeId, "picture file", nullptr,
         [&](CFODrawShape* p) { EXPECT_EQ(dynamic_cast<CPXImageSpace*>(p)->GetFileValue().ToUtf8(), picture); }},
        {CPXAPDFLShape::kTypeId, "PDF page file", nullptr,
         [&](CFODrawShape* p) { EXPECT_EQ(dynamic_cast<CPXAPDFLShape*>(p)->GetFileValue().ToUtf8(), pdf); }},
    };
    for (const StepRow& row : rows) {
        SCOPED_TRACE(row.pszWhat);
        EXPECT_TRUE(DesignerHasCreateStep(row.nType));
        // Cancel comes first and OK second, each on a shape fresh from the factory, so neither
        // pass sees what the other left behind.
        for (const bool bOk : {false, true}) {
            CFODrawShape* pShape = Make(row.nType);
            ASSERT_NE(pShape, nullptr);
            // Taken before the step runs; after Cancel the shape has to serialize to the same
            // bytes, which also covers stored settings that no row names.
            const auto before = Record(pShape);
            const int nTabs = dynamic_cast<CFOTabShape*>(pShape) ? static_cast<CFOTabShape*>(pShape)->GetTabCount() : 0;
            {
                // What the script reports through this callback fails the test. The block ends the
                // script's life before the shape is checked, so the next pass starts with a script
                // of its own.
                CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
                // The answer has to be queued before the step is run, because the step does not
                // return until its modal dialog is closed. A row without an answer gets a file
                // path instead, and an empty path stands for Cancel in the file dialog.
                if (row.answer)
                    script.RunDialog([&](CDialog& d) { row.answer(d, bOk); });
                else
                    script.AnswerFileDialog(CString::FromUtf8(bOk ? (row.nType == CPXAPDFLShape::kTypeId ? pdf : picture)
                                                                 : std::string()));
                EXPECT_EQ(DesignerRunCreateStep(row.nType, pShape, Doc(), View()), bOk);
                // Nothing may be left in the queue. Without this a step that never opened its
                // dialog could pass the Cancel half, since the shape would be unchanged there too.
                EXPECT_EQ(script.Pending(), 0u);
            }
            if (bOk) {
                row.check(pShape);
                if (auto* pTabs = dynamic_cast<CFOTabShape*>(pShape))
                    EXPECT_EQ(pTabs->GetTabCount(), nTabs + 1);
            } else {
                EXPECT_TRUE(Record(pShape) == before);
            }
            // Gives back the one reference that came with Make; the shape was never put on the
            // page, so no page holds it.
            pShape->Release();
        }
    }
}

// Kinds without a step are made with the factory's defaults: no dialog, TRUE.
TEST_F(CreateStepTest, KindsWithoutAStepAskNothing)
{
    // The factory does make a shape for each of these numbers, as the ASSERT below shows, so the
    // TRUE of the step is not the answer to a missing shape.
    for (const int nType : {4, 612, 617, 621, 626}) {
        SCOPED_TRACE(nType);
        EXPECT_FALSE(DesignerHasCreateStep(nType));
        CFODrawShape* pShape = Make(nType);
        ASSERT_NE(pShape, nullptr);
        // No answer is queued on purpose: a dialog opened by one of these kinds would find none
        // and be reported as a failure.
        CUiScript script([](const CString& s) { ADD_FAILURE() << "asked: " << s.ToUtf8(); });
        EXPECT_TRUE(DesignerRunCreateStep(nType, pShape, Doc(), View()));
        pShape->Release();
    }
}

// Numbers out of range are refused with a message and the dialog stays open with the shape's
// settings; the columns dialog refuses a column with neither caption nor field.
TEST_F(CreateStepTest, BadInputIsRefusedWithAMessageAndChangesNothing)
{
    // The text goes into the control nID, and pszMessage is the exact message the dialog must then
    // show.
    struct Row {
        int nType;
        UINT nID;
        const char16_t* pszText;
        const char* pszMessage;
    };
    // The numbers sit just outside the limits: 7 is one above the highest count of decimals, 0 one
    // below the fewest digits and 19 one above the most. The empty text is no number at all, and
    // two blanks count as no caption.
    const Row rows[] = {
        {CPXCapitalShape::kTypeId, CDesignerAmountDlg::kDecimalsID, u"7", "The decimals must be a whole number from 0 to 6."},
        {CPXCapitalShape::kTypeId, CDesignerAmountDlg::kDecimalsID, u"", "The decimals must be a whole number from 0 to 6."},
        {CPXCurrencyControl::kTypeId, CDesignerAmountDlg::kDigitsID, u"0", "The integer digits must be a whole number from 1 to 18."},
        {CPXCurrencyCnControl::kTypeId, CDesignerAmountDlg::kDigitsID, u"19", "The integer digits must be a whole number from 1 to 18."},
        {CZelDynamicGridShape::kTypeId, CDesignerDynamicGridDlg::kCaptionID, u"  ", "Type the column's caption or choose its data field."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(CString(row.pszText).ToUtf8() + " " + std::to_string(row.nType));
        CFODrawShape* pShape = Make(row.nType);
        ASSERT_NE(pShape, nullptr);
        const auto before = Record(pShape);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        // The dialog's lambda is still running when the message box comes up: Press sends the
        // command, the handler shows the box, the script answers it, and only then does Press
        // return to the checks that follow.
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(row.nID, row.pszText);
            if (row.nType == CZelDynamicGridShape::kTypeId) {
                // The list opens with a field chosen, and a field alone is enough to name a
                // column, so the choice is cleared first. For this kind it is Add that refuses,
                // not OK; the other kinds refuse when OK is pressed.
                static_cast<CDesignerDynamicGridDlg&>(d).GetFields().SetCurSel(-1);
                Press(d, CDesignerDynamicGridDlg::kAddID);
                EXPECT_EQ(static_cast<CDesignerDynamicGridDlg&>(d).GetList().GetCount(), 0);
            } else {
                Press(d, IDOK);
            }
            // Read after the refused OK or Add and before Cancel: a window that still exists and
            // still runs modally shows that the refusal did not close the dialog.
            EXPECT_TRUE(d.GetSafeHwnd() != nullptr && d.IsModal()) << "the dialog closed";
            Press(d, IDCANCEL);
        });
        // Queued after the dialog, in the order in which the two appear, and before the step is
        // run. The step's FALSE below comes from the final Cancel.
        script.AnswerMessageBox(IDOK);
        EXPECT_FALSE(DesignerRunCreateStep(row.nType, pShape, Doc(), View()));
        EXPECT_EQ(script.Pending(), 0u);
        // Exactly one message, asserted before it is read by index: a second one would mean that
        // the same input was refused twice.
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0].ToUtf8(), row.pszMessage);
        EXPECT_TRUE(Record(pShape) == before);
        pShape->Release();
    }
}

// Add answers whether it made a column: one of the caption typed, blanks aside; none, with the
// message, when neither a caption nor a field is there.
TEST(DynamicGridColumns, AddAnswersWhetherItMadeAColumn)
{
    // With neither a shape nor a template the dialog has no fields to offer, so the caption alone
    // decides whether a column is made. The test needs no running designer, hence TEST and not the
    // fixture.
    CDesignerDynamicGridDlg dlg(nullptr, nullptr);
    const struct {
        const char16_t* pszCaption;
        BOOL bAdded;
    } cases[] = {{u"", FALSE}, {u"  ", FALSE}, {u" Qty ", TRUE}};
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.RunDialog([&](CDialog& d) {
        for (const auto& c : cases) {
            SCOPED_TRACE(CString(c.pszCaption).ToUtf8());
            d.SetDlgItemText(CDesignerDynamicGridDlg::kCaptionID, c.pszCaption);
            // Calls the handler itself instead of pressing the button, because a command sent
            // through Press gives no access to the handler's answer.
            EXPECT_EQ(dlg.OnAdd(), c.bAdded);
        }
        Press(d, IDCANCEL);
    });
    // Two answers for three cases: the empty caption and the blank one each raise the message,
    // while " Qty " raises none. Pending would be 1 if one of them were accepted silently.
    script.AnswerMessageBox(IDOK);
    script.AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.m_messages.size(), 2u);
    // The columns are kept in the dialog object, so they can be read after it has closed, even by
    // Cancel. The caption has lost its outer blanks, " Qty " becoming "Qty", and the field is
    // empty because there was none to choose.
    ASSERT_EQ(dlg.m_columns.size(), 1u);
    EXPECT_EQ(dlg.m_columns[0].first.ToUtf8(), "Qty");
    EXPECT_TRUE(dlg.m_columns[0].second.IsEmpty());
}

// Remove takes the selected column away; a kept column list survives OK as it is shown.
TEST_F(CreateStepTest, TheColumnsDialogRemovesTheSelectedColumn)
{
    CFODrawShape* pShape = Make(CZelDynamicGridShape::kTypeId);
    ASSERT_NE(pShape, nullptr);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CDesignerDynamicGridDlg&>(d);
        // Each Add takes the caption and whatever field the list has selected; the list is not
        // touched here, so the three columns share one field.
        for (const char16_t* pszCaption : {u"Item", u"Qty", u"Price"}) {
            d.SetDlgItemText(CDesignerDynamicGridDlg::kCaptionID, pszCaption);
            Press(d, CDesignerDynamicGridDlg::kAddID);
        }
        // Row 1, counted from 0, is Qty. Removing the middle one shows that the right column goes
        // and that the order of the others is kept: Item, then Price.
        dlg.GetList().SetCurSel(1);
        Press(d, CDesignerDynamicGridDlg::kRemoveID);
        ASSERT_EQ(dlg.GetList().GetCount(), 2);
        Press(d, IDOK);
    });
    ASSERT_TRUE(DesignerRunCreateStep(CZelDynamicGridShape::kTypeId, pShape, Doc(), View()));
    auto* pGrid = static_cast<CZelDynamicGridShape*>(pShape);
    ASSERT_EQ(pGrid->GetColumnCount(), 2);
    EXPECT_EQ(pGrid->GetColumn(0)->GetTitle().ToUtf8(), "Item");
    EXPECT_EQ(pGrid->GetColumn(1)->GetTitle().ToUtf8(), "Price");
    // Each caption's field: the first field the dialog offered.
    EXPECT_EQ(pGrid->m_mappings[0].second.ToUtf8(), "Name");
    pShape->Release();
}

// The amount kinds bound with Data > Data Field like a text show their record's amount once
// the template is saved and printed: the words, the boxes and the cheque grid alike.
TEST_F(CreateStepTest, BoundAmountKindsShowTheirRecordsAmount)
{
    auto* pPage = dynamic_cast<CExtTabModel*>(View()->GetCurrentModel());
    ASSERT_NE(pPage, nullptr);
    const int kinds[] = {CPXCapitalShape::kTypeId, CPXCurrencyControl::kTypeId, CPXCurrencyCnControl::kTypeId};
    // The three shapes are placed one under another, 40 high and 50 apart: their tops are at 600,
    // 650 and 700, so none covers the next.
    int y = 600;
    for (const int nType : kinds) {
        CFODrawShape* pShape = Make(nType, CRect(20, y, 520, y + 40));
        ASSERT_NE(pShape, nullptr);
        y += 50;
        // The shape goes through the page's set-up for new shapes, then onto the page, and only
        // then can it be selected and bound. BindSelection works on the selection, so the new
        // shape has to be the only one selected; otherwise the shapes before it would be bound
        // again.
        pPage->InitNewShape(pShape);
        pPage->AddShapeWithUndo(pShape);
        View()->SelectShapeAlone(pShape);
        EXPECT_TRUE(View()->BindSelection(kBindField, u"Amount"));
        // Only the test's own reference goes; the page keeps the shape it was given, which is what
        // the save below writes.
        pShape->Release();
    }
    const CString strPath = CString::FromUtf8(m_dir / "sample.kbt");
    ASSERT_TRUE(Doc()->OnSaveDocument(strPath));

    // The template is read back from disk into a manager of its own, so the test sees what was
    // stored and not what the open document still has in memory.
    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(strPath)) << tmpl.GetFileError().ToUtf8();
    CRecordPageRenderer renderer(tmpl);
    // Sheets count from 0, so this is the second record, whose amount is 45.00.
    ASSERT_TRUE(renderer.SetSheet(1));
    CExtTabModel* pSaved = renderer.GetPage();
    std::vector<std::string> shown;
    for (int i = 0; i < pSaved->GetShapeCount(); ++i) {
        CFODrawShape* pShape = pSaved->GetShapeAt(i);
        // The kinds are told apart by class: the words have a class of their own, while the boxes
        // and the cheque grid share the amount grid base and take the second branch. The strings
        // are collected in the page's order, which is the order in which the shapes were added,
        // and the comparison relies on it.
        if (auto* pWords = dynamic_cast<CPXCapitalShape*>(pShape))
            shown.push_back(pWords->GetAmountText(pSaved->GetShapeBoundValue(pShape)).ToUtf8());
        else if (auto* pGrid = dynamic_cast<CPXAmountGridShape*>(pShape))
            shown.push_back(pSaved->GetShapeBoundValue(pGrid).ToUtf8());
    }
    // The words are built from the same bound value: 45.00 has no cents to name, so they end at
    // FORTY FIVE. Exactly three entries also means that no other shape of these kinds is on the
    // page.
    EXPECT_EQ(shown, (std::vector<std::string>{"SAY US DOLLARS FORTY FIVE ONLY", "45.00", "45.00"}));
}

// A dynamic table whose columns are mapped to fields shows each record's items of those fields,
// one a row ("|" between them, an empty item too); the rows past a record's items stay empty.
TEST_F(CreateStepTest, ADynamicTableShowsItsRecordsItemsOneARow)
{
    auto* pPage = dynamic_cast<CExtTabModel*>(View()->GetCurrentModel());
    ASSERT_NE(pPage, nullptr);
    CFODrawShape* pShape = Make(CZelDynamicGridShape::kTypeId, CRect(20, 600, 520, 900));
    ASSERT_NE(pShape, nullptr);
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CDesignerDynamicGridDlg&>(d);
            // No captions are typed, so each column is named by its field. Order becomes column 0
            // and City column 1, the order in which the cells are compared below.
            for (const char16_t* pszField : {u"Order", u"City"}) {
                dlg.GetFields().SetCurSel(dlg.GetFields().FindStringExact(-1, pszField));
                Press(d, CDesignerDynamicGridDlg::kAddID);
            }
            Press(d, IDOK);
        });
        ASSERT_TRUE(DesignerRunCreateStep(CZelDynamicGridShape::kTypeId, pShape, Doc(), View()));
    }
    pPage->InitNewShape(pShape);
    pPage->AddShapeWithUndo(pShape);
    pShape->Release();
    const CString strPath = CString::FromUtf8(m_dir / "sample.kbt");
    ASSERT_TRUE(Doc()->OnSaveDocument(strPath));

    // The header has the same field names as the sample, so the saved mappings still find their
    // fields. Ann has three orders but two cities, Bo has no city, and both of Cy's lists start
    // with an empty item.
    WriteText(m_dir / "lines.csv",
              "Name,Order,Amount,City,Country\nAnn,Pens | Ink|12,1,Oslo|Rome,N\nBo,Tape,2,,I\nCy,|Glue,3,|Bonn,D\n");
    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(strPath)) << tmpl.GetFileError().ToUtf8();
    ASSERT_TRUE(tmpl.AddDataConnection(CString::FromUtf8(m_dir / "lines.csv")));
    CRecordPageRenderer renderer(tmpl);
    // One entry a sheet, each with four rows of Order and City. Ann's "Pens | Ink|12" gives Pens,
    // Ink and 12 with the blanks round the bar gone, and "Oslo|Rome" leaves the third city empty.
    // Cy's "|Glue" keeps its empty first item, so Glue stands in the second row next to Bonn.
    const std::vector<std::vector<std::string>> expected[] = {
        {{"Pens", "Oslo"}, {"Ink", "Rome"}, {"12", ""}, {"", ""}},
        {{"Tape", ""}, {"", ""}, {"", ""}, {"", ""}},
        {{"", ""}, {"Glue", "Bonn"}, {"", ""}, {"", ""}},  // an empty first item
    };
    // The same renderer draws the sheets one after another. Ann fills three rows and Bo only one,
    // so text left over from the sheet before would show up as a difference.
    for (int nSheet = 0; nSheet < 3; ++nSheet) {
        // Only the target that RenderSheet needs; the picture is not looked at, the cells are.
        QImage image;
        ASSERT_TRUE(renderer.RenderSheet(nSheet, image));
        // Looked up again after each rendering, so no pointer to a shape is carried over from one
        // sheet to the next.
        CZelDynamicGridShape* pGrid = nullptr;
        for (int i = 0; i < renderer.GetPage()->GetShapeCount(); ++i)
            if (auto* p = dynamic_cast<CZelDynamicGridShape*>(renderer.GetPage()->GetShapeAt(i)))
                pGrid = p;
        ASSERT_NE(pGrid, nullptr);
        std::vector<std::vector<std::string>> shown;
        for (int r = 0; r < 4; ++r)
            shown.push_back({pGrid->GetCell(r, 0)->GetText().ToUtf8(), pGrid->GetCell(r, 1)->GetText().ToUtf8()});
        EXPECT_EQ(shown, expected[nSheet]) << "sheet " << nSheet;
    }
}

namespace {

// What the dialog's controls show, in the order of the ids: an edit's text, a box's check
// ("on", "off", "partly"), a list's chosen item or a list box's items; "(off)" after a control
// that takes no input.
std::string Shown(CDialog& d, std::initializer_list<UINT> ids)
{
    // The parts are joined with " | ", texts in quotes and list box items in brackets, so an empty
    // edit reads "" and an empty list box []. An id without a control, or with a widget of another
    // class, reads none and does not end the listing.
    std::string out;
    for (const UINT nID : ids) {
        CWnd* pWnd = d.GetDlgItem(static_cast<int>(nID));
        QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
        std::string value = "none";
        // qobject_cast answers null for a null widget as well as for one of another class, so the
        // chain needs no test of its own for a missing control.
        if (auto* p = qobject_cast<QLineEdit*>(w)) {
            value = "\"" + p->text().toStdString() + "\"";
        } else if (auto* p = qobject_cast<QCheckBox*>(w)) {
            value = p->checkState() == Qt::Checked ? "on" : p->checkState() == Qt::Unchecked ? "off" : "partly";
        } else if (auto* p = qobject_cast<QComboBox*>(w)) {
            value = "\"" + p->currentText().toStdString() + "\"";
        } else if (auto* p = qobject_cast<QListWidget*>(w)) {
            value.clear();
            for (int i = 0; i < p->count(); ++i)
                value += (i ? ", " : "") + p->item(i)->text().toStdString();
            value = "[" + value + "]";
        } else if (auto* p = qobject_cast<QLabel*>(w)) {
            value = "\"" + p->text().toStdString() + "\"";
        }
        // A control also counts as off when a widget that contains it is disabled, since Qt
        // reports both the same way.
        if (w && !w->isEnabled())
            value += " (off)";
        out += (out.empty() ? "" : " | ") + value;
    }
    return out;
}

// The settings a step's dialog gives the shape of its kind.
std::string StepSettings(CFODrawShape* pShape)
{
    // Room for 255 bytes; snprintf cuts off what goes beyond. Two descriptions that differ only
    // after that point would compare equal, so the rows have to stay shorter.
    char sz[256] = "";
    if (auto* p = dynamic_cast<CPXCapitalShape*>(pShape)) {
        std::snprintf(sz, sizeof sz, "decimals %d, negative %d", p->m_nDecimals, p->m_nAllowNegative);
    } else if (auto* p = dynamic_cast<CPXAmountGridShape*>(pShape)) {
        // Serves both the boxes and the cheque grid, which keep these settings in their common
        // base class.
        std::snprintf(sz, sizeof sz, "decimals %d, digits %d, sign \"%s\", sign cell %d", p->m_nDecimals,
                      p->m_nIntegerDigits, p->m_strSymbol.ToUtf8().c_str(), p->m_nSymbolCell);
    } else if (auto* p = dynamic_cast<CZelDynamicGridShape*>(pShape)) {
        std::string columns;
        // Prints the stored mappings and, separately, the titles of the columns the grid really
        // has. A change that reached only one of the two shows up as a mismatch between the lists.
        for (const auto& [strCaption, strField] : p->m_mappings)
            columns += (columns.empty() ? "" : ", ") + strCaption.ToUtf8() + "=" + strField.ToUtf8();
        std::string titles;
        for (int i = 0; i < p->GetColumnCount(); ++i)
            titles += (i ? ", " : "") + p->GetColumn(i)->GetTitle().ToUtf8();
        std::snprintf(sz, sizeof sz, "columns %s (titles %s), lines %d %d", columns.c_str(), titles.c_str(),
                      p->m_bHorzLines, p->m_bVertLines);
    } else if (auto* p = dynamic_cast<CPXJockChartShape*>(pShape)) {
        std::snprintf(sz, sizeof sz, "type %d, legend %d, labels %d, prefix \"%s\", suffix \"%s\"", p->m_nChartType,
                      p->m_bLegendVisible, p->m_bLabelsVisible, p->m_strLabelPrefix.ToUtf8().c_str(),
                      p->m_strLabelSuffix.ToUtf8().c_str());
    } else if (pShape) {
        // Reached by the picture and PDF kinds, whose dialogs set nothing but the field. A null
        // shape passes every branch and gives an empty string.
        std::snprintf(sz, sizeof sz, "bound to \"%s\"", Bound(pShape).ToUtf8().c_str());
    }
    return sz;
}

// The Qt widget behind a control id, or null when the dialog has none. The helpers below act on
// this widget and not on the dialog's messages, so they also test that the dialog notices a change
// made in the widget.
QWidget* Control(CDialog& d, UINT nID)
{
    CWnd* p = d.GetDlgItem(static_cast<int>(nID));
    return p ? p->GetWidget() : nullptr;
}

// The ASSERT in these helpers ends only the helper: the failure is recorded, and the dialog's
// lambda goes on to press its button, so the modal dialog still closes. Google Test allows such an
// ASSERT only in a function that returns void.
void TypeText(CDialog& d, UINT nID, const char* pszText)
{
    auto* p = qobject_cast<QLineEdit*>(Control(d, nID));
    ASSERT_NE(p, nullptr) << nID;
    p->setText(QString::fromUtf8(pszText));
}

void ClickBox(CDialog& d, UINT nID)
{
    // Toggles the box, so the result depends on the state the row started with. Qt ignores click()
    // on a disabled button, so a row aimed at a disabled box would show no change after OK.
    auto* p = qobject_cast<QAbstractButton*>(Control(d, nID));
    ASSERT_NE(p, nullptr) << nID;
    p->click();
}

void PickItem(CDialog& d, UINT nID, const char* pszText)
{
    auto* p = qobject_cast<QComboBox*>(Control(d, nID));
    ASSERT_NE(p, nullptr) << nID;
    // Matches the whole text with its case and gives -1 when there is none. Without the ASSERT
    // that -1 would silently clear the choice.
    const int n = p->findText(QString::fromUtf8(pszText));
    ASSERT_GE(n, 0) << pszText;
    p->setCurrentIndex(n);
}

void PickRow(CDialog& d, UINT nID, int nRow)
{
    auto* p = qobject_cast<QListWidget*>(Control(d, nID));
    ASSERT_NE(p, nullptr) << nID;
    p->setCurrentRow(nRow);
}

}  // namespace

// Each field of each creation dialog: the dialog opens showing the shape's own settings (none
// of them the kind's defaults), the field changed as the user changes it and confirmed reaches
// the shape and only that setting changes; the same change cancelled changes nothing.
TEST_F(CreateStepTest, EveryFieldOfEachStepsDialogShowsTheShapesSettingAndTakesItsChange)
{
    using A = CDesignerAmountDlg;
    using G = CDesignerDynamicGridDlg;
    using C = CDesignerChartDlg;
    using F = CDesignerFileFieldDlg;
    // Each starter sets the shape up before the dialog opens. The values differ from those a new
    // dialog shows, so a dialog that ignored its shape would be caught by the comparison with what
    // it displays.
    const auto words = [](CFODrawShape* p) {
        auto* s = dynamic_cast<CPXCapitalShape*>(p);
        s->m_nDecimals = 4;
        s->m_nAllowNegative = 0;
    };
    // Returns a starter, with the sign cell as its parameter: the rows of the boxes begin with it
    // on and the cheque grid's row with it off, so the click is tried in both directions.
    const auto boxes = [](int nSymbolCell) {
        return [nSymbolCell](CFODrawShape* p) {
            auto* s = dynamic_cast<CPXAmountGridShape*>(p);
            s->m_nDecimals = 3;
            s->m_nIntegerDigits = 9;
            s->m_strSymbol = u"€";
            s->m_nSymbolCell = nSymbolCell;
        };
    };
    const auto table = [](CFODrawShape* p) {
        auto* s = dynamic_cast<CZelDynamicGridShape*>(p);
        s->m_mappings = {{u"Who", u"Name"}, {u"Sum", u"Amount"}, {u"Town", u"City"}};
        s->m_bHorzLines = FALSE;
        s->m_bVertLines = TRUE;
        // The columns are derived from the mappings and do not follow an assignment by themselves.
        // Without this call the titles in the description would still be those of the shape as the
        // factory made it.
        s->RebuildColumns();
    };
    // The line settings turned round: with the table above, horizontal lines are switched on in
    // one row and off in another.
    const auto tableLines = [](CFODrawShape* p) {
        auto* s = dynamic_cast<CZelDynamicGridShape*>(p);
        s->m_mappings = {{u"Who", u"Name"}, {u"Sum", u"Amount"}};
        s->m_bHorzLines = TRUE;
        s->m_bVertLines = FALSE;
        s->RebuildColumns();
    };
    const auto chart = [](CFODrawShape* p) {
        auto* s = dynamic_cast<CPXJockChartShape*>(p);
        s->m_nChartType = 8;
        s->m_bLegendVisible = 0;
        s->m_bLabelsVisible = 1;
        s->m_strLabelPrefix = u"$";
        s->m_strLabelSuffix = u" kr";
    };
    const auto none = [](CFODrawShape*) {};
    // An initializer_list does not own its elements: copying it into a Row copies only a reference
    // to this array. The lists therefore have to be named variables that live as long as the rows;
    // a function returning one would leave them dangling.
    const std::initializer_list<UINT> amountIds = {A::kDecimalsID, A::kNegativeID, A::kDigitsID, A::kSymbolID, A::kSymbolCellID};
    const std::initializer_list<UINT> tableIds = {G::kColumnsID, G::kCaptionID, G::kFieldID, G::kHorzLinesID, G::kVertLinesID};
    const std::initializer_list<UINT> chartIds = {C::kTypeID, C::kLegendID, C::kLabelsID, C::kPrefixID, C::kSuffixID};
    const std::initializer_list<UINT> fieldIds = {F::kNoteID, F::kFieldID};
    // The words and the grids share one dialog. A shape with words has no digits, sign or sign
    // cell, so those controls are off and show the dialog's own values; for the grids it is the
    // negative box that is off.
    const char* const kWordsShown = "\"4\" | off | \"6\" (off) | \"$\" (off) | on (off)";
    const char* const kBoxesShown = "\"3\" | on (off) | \"9\" | \"€\" | on";
    // A list entry is the caption, two blanks and the field in brackets. The caption edit opens
    // empty and the field list opens on the first field, whatever columns the table has.
    const char* const kTableShown = "[Who  [Name], Sum  [Amount], Town  [City]] | \"\" | \"Name\" | off | on";
    const char* const kChartShown = "\"Line\" | off | on | \"$\" | \" kr\"";
    const char* const kFieldShown = "\"Each record's value of the field names the picture file.\" | \"Name\"";
    // A row runs in the order of its members: start prepares the shape, the controls in ids are
    // compared with pszShown, change edits one of them, and pszAfter is the full description
    // expected after OK.
    struct Row {
        int nType;
        const char* pszWhat;
        std::function<void(CFODrawShape*)> start;
        std::initializer_list<UINT> ids;
        const char* pszShown;
        std::function<void(CDialog&)> change;
        const char* pszAfter;  // the shape's settings after OK
    };
    const Row rows[] = {
        {CPXCapitalShape::kTypeId, "words: decimals", words, amountIds, kWordsShown,
         [](CDialog& d) { TypeText(d, A::kDecimalsID, "1"); }, "decimals 1, negative 0"},
        {CPXCapitalShape::kTypeId, "words: negative amounts", words, amountIds, kWordsShown,
         [](CDialog& d) { ClickBox(d, A::kNegativeID); }, "decimals 4, negative 1"},
        {CPXCurrencyControl::kTypeId, "boxes: decimals", boxes(1), amountIds, kBoxesShown,
         [](CDialog& d) { TypeText(d, A::kDecimalsID, "0"); }, "decimals 0, digits 9, sign \"€\", sign cell 1"},
        {CPXCurrencyControl::kTypeId, "boxes: digits", boxes(1), amountIds, kBoxesShown,
         [](CDialog& d) { TypeText(d, A::kDigitsID, "12"); }, "decimals 3, digits 12, sign \"€\", sign cell 1"},
        {CPXCurrencyControl::kTypeId, "boxes: sign", boxes(1), amountIds, kBoxesShown,
         [](CDialog& d) { TypeText(d, A::kSymbolID, "£"); }, "decimals 3, digits 9, sign \"£\", sign cell 1"},
        {CPXCurrencyControl::kTypeId, "boxes: no cell for the sign", boxes(1), amountIds, kBoxesShown,
         [](CDialog& d) { ClickBox(d, A::kSymbolCellID); }, "decimals 3, digits 9, sign \"€\", sign cell 0"},
        {CPXCurrencyCnControl::kTypeId, "cheque grid: a cell for the sign", boxes(0), amountIds,
         "\"3\" | on (off) | \"9\" | \"€\" | off", [](CDialog& d) { ClickBox(d, A::kSymbolCellID); },
         "decimals 3, digits 9, sign \"€\", sign cell 1"},
        {CZelDynamicGridShape::kTypeId, "table: columns added", table, tableIds, kTableShown,
         [](CDialog& d) {
             TypeText(d, G::kCaptionID, "Land");
             PickItem(d, G::kFieldID, "Country");
             Press(d, G::kAddID);
             // The caption was taken: the next column is named by its field.
             PickItem(d, G::kFieldID, "Order");
             Press(d, G::kAddID);
         },
         "columns Who=Name, Sum=Amount, Town=City, Land=Country, Order=Order (titles Who, Sum, Town, Land, Order), lines 0 1"},
        {CZelDynamicGridShape::kTypeId, "table: a column removed", table, tableIds, kTableShown,
         [](CDialog& d) {
             // Row 0 is Who; the columns left are Sum and Town, both in the mappings and in the
             // titles.
             PickRow(d, G::kColumnsID, 0);
             Press(d, G::kRemoveID);
         },
         "columns Sum=Amount, Town=City (titles Sum, Town), lines 0 1"},
        {CZelDynamicGridShape::kTypeId, "table: horizontal lines", table, tableIds, kTableShown,
         [](CDialog& d) { ClickBox(d, G::kHorzLinesID); }, "columns Who=Name, Sum=Amount, Town=City (titles Who, Sum, Town), lines 1 1"},
        {CZelDynamicGridShape::kTypeId, "table: vertical lines", table, tableIds, kTableShown,
         [](CDialog& d) { ClickBox(d, G::kVertLinesID); }, "columns Who=Name, Sum=Amount, Town=City (titles Who, Sum, Town), lines 0 0"},
        {CZelDynamicGridShape::kTypeId, "table with horizontal lines: none", tableLines, tableIds,
         "[Who  [Name], Sum  [Amount]] | \"\" | \"Name\" | on | off", [](CDialog& d) { ClickBox(d, G::kHorzLinesID); },
         "columns Who=Name, Sum=Amount (titles Who, Sum), lines 0 0"},
        {CPXJockChartShape::kTypeId, "chart: type", chart, chartIds, kChartShown,
         [](CDialog& d) { PickItem(d, C::kTypeID, "Doughnut"); }, "type 7, legend 0, labels 1, prefix \"$\", suffix \" kr\""},
        {CPXJockChartShape::kTypeId, "chart: legend", chart, chartIds, kChartShown,
         [](CDialog& d) { ClickBox(d, C::kLegendID); }, "type 8, legend 1, labels 1, prefix \"$\", suffix \" kr\""},
        {CPXJockChartShape::kTypeId, "chart: value labels", chart, chartIds, kChartShown,
         [](CDialog& d) { ClickBox(d, C::kLabelsID); }, "type 8, legend 0, labels 0, prefix \"$\", suffix \" kr\""},
        {CPXJockChartShape::kTypeId, "chart: prefix", chart, chartIds, kChartShown,
         [](CDialog& d) { TypeText(d, C::kPrefixID, "EUR "); }, "type 8, legend 0, labels 1, prefix \"EUR \", suffix \" kr\""},
        {CPXJockChartShape::kTypeId, "chart: suffix", chart, chartIds, kChartShown,
         [](CDialog& d) { TypeText(d, C::kSuffixID, "%"); }, "type 8, legend 0, labels 1, prefix \"$\", suffix \"%\""},
        {CPXImageControl::kTypeId, "picture: field", none, fieldIds, kFieldShown,
         [](CDialog& d) { PickItem(d, F::kFieldID, "City"); }, "bound to \"City\""},
        {CPXAPDFLControl::kTypeId, "PDF page: field", none, fieldIds,
         "\"Each record's value of the field names the PDF page file.\" | \"Name\"",
         [](CDialog& d) { PickItem(d, F::kFieldID, "Order"); }, "bound to \"Order\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhat);
        for (const bool bOk : {false, true}) {
            SCOPED_TRACE(bOk ? "OK" : "Cancel");
            CFODrawShape* pShape = Make(row.nType);
            ASSERT_NE(pShape, nullptr);
            row.start(pShape);
            // Taken after the starter has run, since this prepared state, not the factory's, is
            // what Cancel has to leave in place.
            const std::string before = StepSettings(pShape);
            // Lives outside the script's block so that what the dialog showed can be compared
            // after the step has returned.
            std::string shown;
            {
                CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
                script.RunDialog([&](CDialog& d) {
                    // Read before the change is made; afterwards it would no longer be the state
                    // in which the dialog opened.
                    shown = Shown(d, row.ids);
                    row.change(d);
                    Press(d, bOk ? IDOK : IDCANCEL);
                });
                EXPECT_EQ(DesignerRunCreateStep(row.nType, pShape, Doc(), View()), bOk);
                EXPECT_EQ(script.Pending(), 0u);
            }
            EXPECT_EQ(shown, row.pszShown) << "the dialog as it opened";
            // The whole description is compared and not just the changed part, so a change that
            // spilled over into another setting fails the row as well.
            EXPECT_EQ(StepSettings(pShape), bOk ? std::string(row.pszAfter) : before);
            pShape->Release();
        }
    }
}

// The lists of the steps' dialogs offer exactly what there is to choose: the template's fields in
// their order, each once (none for a template without data or without a template), and every
// chart type.
TEST_F(CreateStepTest, TheListsOfEachStepsDialogOfferEveryChoiceAndNoOther)
{
    using G = CDesignerDynamicGridDlg;
    using C = CDesignerChartDlg;
    using F = CDesignerFileFieldDlg;
    const char* const kFields = "Name, Order, Amount, City, Country";
    const char* const kTypes = "Bar, Horizontal bar, Stacked bar, Horizontal stacked bar, 100% stacked bar, "
                               "Horizontal 100% stacked bar, Pie, Doughnut, Line, Line with markers, Spline, "
                               "Spline with markers";
    struct Row {
        int nType;
        int nDoc;  // 0: the sample's template, 1: a new one without data, 2: none
        UINT nID;
        const char* pszItems;
    };
    const Row rows[] = {
        {CZelDynamicGridShape::kTypeId, 0, G::kFieldID, kFields},
        {CZelDynamicGridShape::kTypeId, 1, G::kFieldID, ""},
        {CZelDynamicGridShape::kTypeId, 2, G::kFieldID, ""},
        {CPXImageControl::kTypeId, 0, F::kFieldID, kFields},
        {CPXAPDFLControl::kTypeId, 0, F::kFieldID, kFields},
        {CPXAPDFLControl::kTypeId, 1, F::kFieldID, ""},
        {CPXImageControl::kTypeId, 2, F::kFieldID, ""},
        {CPXJockChartShape::kTypeId, 0, C::kTypeID, kTypes},
    };
    const auto items = [](CDialog& d, UINT nID) {
        auto* p = qobject_cast<QComboBox*>(Control(d, nID));
        // A missing control and an empty list must not look alike: the rows for templates without
        // data expect an empty string, which "no list" can never match.
        std::string out = p ? "" : "no list";
        for (int i = 0; p && i < p->count(); ++i)
            out += (i ? ", " : "") + p->itemText(i).toStdString();
        return out;
    };
    // Kept before the new template is made, because Doc() follows the active view and answers the
    // new document from then on.
    CDesignerDoc* pSample = Doc();
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
    QApplication::processEvents();
    CDesignerDoc* pNew = Doc();
    // If the command had left the old document in front, the rows for a template without data
    // would be run on the sample.
    ASSERT_NE(pNew, pSample);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nType) + " on template " + std::to_string(row.nDoc));
        // The new document is in front now, so the shapes of all rows come from its page. Which
        // fields are offered depends only on the document handed to the step below, not on where
        // the shape was made.
        CFODrawShape* pShape = Make(row.nType);
        ASSERT_NE(pShape, nullptr);
        std::string shown;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                shown = items(d, row.nID);
                Press(d, IDCANCEL);
            });
            // Cancel is pressed in each row, so the step answers FALSE even for the rows that pass
            // no document at all.
            EXPECT_FALSE(DesignerRunCreateStep(row.nType, pShape, row.nDoc == 0 ? pSample : row.nDoc == 1 ? pNew : nullptr, View()));
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(shown, row.pszItems);
        pShape->Release();
    }
}

// A step's dialog made without a shape holds the settings of a new shape of its kind: OK'd as
// it opens and put on a shape the page's factory made, it leaves that shape's record as it was.
TEST_F(CreateStepTest, AStepsDialogWithoutAShapeHoldsTheSettingsOfANewShapeOfItsKind)
{
    struct Row {
        int nType;
        const char* pszWhat;
        // Builds the dialog directly instead of through the step, which would pass it a shape. The
        // matching apply then has to be called by the test, because outside the step nothing else
        // puts the settings on the shape.
        std::function<std::unique_ptr<CDialog>()> make;
        std::function<void(CDialog&, CFODrawShape*)> apply;
    };
    // The casts of nullptr choose the constructor: the amount dialog has one for words and one for
    // grids, and a bare nullptr would fit both. The table's dialog is given the open template, so
    // that it has fields to offer.
    const Row rows[] = {
        {CPXCapitalShape::kTypeId, "amount in words",
         [] { return std::make_unique<CDesignerAmountDlg>(static_cast<CPXCapitalShape*>(nullptr)); },
         [](CDialog& d, CFODrawShape* p) { static_cast<CDesignerAmountDlg&>(d).ApplyTo(dynamic_cast<CPXCapitalShape*>(p)); }},
        {CPXCurrencyControl::kTypeId, "amount in boxes",
         [] { return std::make_unique<CDesignerAmountDlg>(static_cast<CPXAmountGridShape*>(nullptr)); },
         [](CDialog& d, CFODrawShape* p) { static_cast<CDesignerAmountDlg&>(d).ApplyTo(dynamic_cast<CPXAmountGridShape*>(p)); }},
        {CZelDynamicGridShape::kTypeId, "dynamic table",
         [this] { return std::make_unique<CDesignerDynamicGridDlg>(nullptr, &Doc()->GetTemplate()); },
         [](CDialog& d, CFODrawShape* p) {
             static_cast<CDesignerDynamicGridDlg&>(d).ApplyTo(dynamic_cast<CZelDynamicGridShape*>(p));
         }},
        {CPXJockChartShape::kTypeId, "chart", [] { return std::make_unique<CDesignerChartDlg>(nullptr); },
         [](CDialog& d, CFODrawShape* p) { static_cast<CDesignerChartDlg&>(d).ApplyTo(dynamic_cast<CPXJockChartShape*>(p)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszWhat);
        CFODrawShape* pShape = Make(row.nType);
        ASSERT_NE(pShape, nullptr);
        const std::string before = StepSettings(pShape);
        const std::unique_ptr<CDialog> pDialog = row.make();
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        // OK is pressed with nothing touched, so whatever is applied afterwards is what the dialog
        // held when it was made.
        script.RunDialog([](CDialog& d) { Press(d, IDOK); });
        EXPECT_EQ(pDialog->DoModal(), IDOK);
        row.apply(*pDialog, pShape);
        // Equal descriptions mean that the dialog's own starting values and the factory's defaults
        // agree; a default changed in only one of the two places fails here.
        EXPECT_EQ(StepSettings(pShape), before);
        pShape->Release();
    }
}

// A composition without the tab control's dialog makes the tab control with the factory's tabs:
// its step answers TRUE and leaves the shape as it was made.
TEST_F(CreateStepTest, WithoutItsDialogATabControlIsMadeAsTheFactoryMadeIt)
{
    CFODrawShape* pShape = Make(CFOTabShape::kTypeId);
    ASSERT_NE(pShape, nullptr);
    const std::vector<unsigned char> before = Record(pShape);
    {
        // The hook is empty only inside this block and gets its former value back at the end.
        // Other tests in the same program need the runner: the tab control row of the first test
        // opens its dialog.
        const ScopedRestore<FOTabDialogRunner*> noDialog(FOTabDialogRunnerHook(), nullptr);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        // No answer is queued, so a dialog that opened all the same would be reported. The answer
        // is TRUE, unlike that of a cancelled dialog.
        EXPECT_TRUE(DesignerRunCreateStep(CFOTabShape::kTypeId, pShape, Doc(), View()));
    }
    EXPECT_EQ(Record(pShape), before);
    pShape->Release();
}

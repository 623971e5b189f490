// The shape and page property dialogs: values in, a driven run, values and the changed flag
// out; their live samples; the dialog runner the canvas calls.
#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "core/foviewcore.h"
#include "core/fopropdialogrunner.h"
#include "fontdlg.h"
#include "dialogs/foextlinedlg.h"
#include "dialogs/fogriddlg.h"
#include "dialogs/folinepropdlg.h"
#include "dialogs/fopagenumberdlg.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/fotextpropdlg.h"
#include "dialogs/fowordartdlg.h"
#include "lines/folineshape.h"
#include "page/fodatamodel.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "uiscript.h"
#include "dc.h"
#include "gdiobj.h"
#include "controls/fofontcombobox.h"
#include "../support/scoped_restore.h"
#include "wnd_p.h"
#include "../support/scoped_font_records.h"
#include "../support/xdisplay_tools.h"

#include <QApplication>
#include <QCoreApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QStandardPaths>
#include <QWindow>
#include <QWidget>

#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GoogleTest runs this SetUp once, before the first test. The application object has to exist
// before a test builds a dialog, since the dialogs here are backed by Qt widgets, so it is made
// ahead of the toolkit's globals.
class LineTextDialogsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
// The initialiser runs during static initialisation, so the environment is registered before the
// tests start. GoogleTest takes ownership of the object and deletes it; deleting it through this
// pointer would free it twice.
const auto* const kLineTextDialogsEnv = ::testing::AddGlobalTestEnvironment(new LineTextDialogsEnvironment);

// Checks compare UTF-8 std::string values so that a failing one prints readable text.
std::string LtU8(const CString& s) { return s.ToUtf8(); }

// The dialog as the active window, so that focus moves within it.
void LtActivate(CWnd& dlg) { QApplication::setActiveWindow(dlg.GetWidget()); }

// Packs the control ID into the low word and the notification code into the high word, as
// WM_COMMAND expects. SendMessage returns after the handler has run, so the line after a call can
// already check its effect.
void LtCommand(CWnd& dlg, UINT nID, UINT nCode) { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(nID, nCode), 0); }

// Rows of the image that hold a pixel darker than mid-grey in the middle column.
std::vector<int> LtDarkRows(const QImage& img)
{
    std::vector<int> rows;
    const int x = img.width() / 2;
    // Two rows at the top and bottom are left out so that a border there is not taken for the
    // line. In an image 40 pixels high, rows 2 to 37 are looked at.
    for (int y = 2; y < img.height() - 2; ++y)
        if (qGray(img.pixel(x, y)) < 128)
            rows.push_back(y);
    return rows;
}

// ---- Runner

int LtRunnerAnswer(FOPropDialogRun& run)
{
    run.values.SetInt(P_ID_LINE_WIDTH, run.values.GetInt(P_ID_LINE_WIDTH) + 1);
    run.bChanged = TRUE;
    return run.values.GetInt(P_ID_LINE_WIDTH) > 5 ? IDCANCEL : IDOK;
}

TEST(PropDialogRunner, AKindWithoutRunnerCancelsAndAnInstalledOneAnswers)
{
    FOPropDialogRun run;
    run.values.SetInt(P_ID_LINE_WIDTH, 2);
    run.bChanged = TRUE;
    // With no runner installed for this kind the call answers IDCANCEL and leaves the values
    // alone: the width is still 2, where LtRunnerAnswer would have made it 3.
    EXPECT_EQ(FORunPropDialog(FO_PROPDLG_USER + 7, run), IDCANCEL);
    EXPECT_EQ(run.values.GetInt(P_ID_LINE_WIDTH), 2);

    // The setter returns the runner it replaces, so nullptr here shows that the slot was free. The
    // matching call at the end gets LtRunnerAnswer back and empties the slot again, which keeps
    // the table as it was for later tests.
    EXPECT_EQ(FOSetPropDialogRunner(FO_PROPDLG_USER + 7, &LtRunnerAnswer), nullptr);
    const struct {
        int nWidth;
        int nResult;
        BOOL bChanged;
    } cases[] = {{2, IDOK, TRUE}, {5, IDCANCEL, FALSE}};
    for (const auto& c : cases) {
        FOPropDialogRun r;
        r.values.SetInt(P_ID_LINE_WIDTH, c.nWidth);
        EXPECT_EQ(FORunPropDialog(FO_PROPDLG_USER + 7, r), c.nResult);
        EXPECT_EQ(r.nResult, c.nResult);
        // A cancelled run reports no change.
        EXPECT_EQ(r.bChanged, c.bChanged);
    }
    EXPECT_EQ(FOSetPropDialogRunner(FO_PROPDLG_USER + 7, nullptr), &LtRunnerAnswer);
    EXPECT_EQ(FOGetPropDialogRunner(FO_PROPDLG_USER + 7), nullptr);
}

TEST(PropDialogRunner, ChangedKeysAreThoseThatDifferFromTheirCopy)
{
    // The width and the face name are equal in both sets and drop out. The colours differ in blue
    // alone, 3 against 4, and the pen style has no entry in the initial set at all, which counts
    // as a change too.
    FOPropDialogRun run;
    run.values.SetInt(P_ID_LINE_WIDTH, 3);
    run.values.SetColor(P_ID_LINE_COLOR, RGB(1, 2, 3));
    run.values.SetString(P_ID_FONT_FACENAME, u"Arial");
    run.values.SetInt(P_ID_PEN_STYLE, 1);
    run.initial.SetInt(P_ID_LINE_WIDTH, 3);
    run.initial.SetColor(P_ID_LINE_COLOR, RGB(1, 2, 4));
    run.initial.SetString(P_ID_FONT_FACENAME, u"Arial");
    // Setting a key again replaces its value in place.
    run.values.SetInt(P_ID_LINE_WIDTH, 3);
    EXPECT_EQ(run.values.GetCount(), 4);
    EXPECT_EQ(run.GetChangedKeys(), (std::vector<int>{P_ID_LINE_COLOR, P_ID_PEN_STYLE}));
    // The second argument is the fallback. It comes back for a key that was not set, and also for
    // a key that holds a string where an int is asked for.
    EXPECT_EQ(run.values.GetInt(P_ID_ENDARROW, 7), 7);
    EXPECT_EQ(run.values.GetInt(P_ID_FONT_FACENAME, 7), 7);
}

// ---- Line Properties

class LineDlg : public ::testing::Test {
protected:
    // The script reports what it did not expect through this callback. The texts are collected
    // here and failed in TearDown, so a report made while a dialog is running does not depend on
    // where in the run it came.
    LineDlg() : script([this](const CString& s) { unexpected.push_back(LtU8(s)); }) {}
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty vector.
    void TearDown() override { EXPECT_TRUE(unexpected.empty()) << unexpected.front(); }

    // Declared before the script on purpose: members are destroyed in reverse order, so the vector
    // that the callback writes to outlives the script that holds the callback.
    std::vector<std::string> unexpected;
    CUiScript script;
};

TEST_F(LineDlg, AValueChangedAndChangedBackLeavesTheFlag)
{
    // Each case lists the widths picked in turn, starting from 2. Picking 3 and then 2 ends where
    // it began, so the flag stays FALSE; 0 is a width of its own and not "nothing chosen", so it
    // counts as a change.
    const struct {
        std::vector<int> widths;
        BOOL bModified;
    } cases[] = {{{}, FALSE}, {{3, 2}, FALSE}, {{3}, TRUE}, {{0}, TRUE}};
    for (const auto& c : cases) {
        // The steps are queued before the dialog exists, because DoModal below does not return
        // until the dialog ends; the lambda runs inside that call. The cast holds because the
        // dialog opened next is a CFOLinePropDlg. Captured locals stay valid since DoModal
        // finishes within the same pass of the loop.
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOLinePropDlg&>(d);
            for (int n : c.widths)
                dlg.GetWidthButton().SetValue(n);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOLinePropDlg dlg;
        // Each value has an m_nInit or m_crInit twin that serves as the baseline for the changed
        // flag. Both are set alike here, so a difference at OK can come from the driven steps
        // alone.
        dlg.m_nLineWidth = dlg.m_nInitLineWidth = 2;
        dlg.m_crLine = dlg.m_crInitLine = RGB(200, 0, 0);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_bModified, c.bModified) << c.widths.size();
        EXPECT_EQ(dlg.m_nLineWidth, c.widths.empty() ? 2 : c.widths.back());
    }
}

TEST_F(LineDlg, AnArrowSizeOutsideTheRangeKeepsTheDialogOpenOnIt)
{
    // 0 and 101 lie just outside the accepted sizes of 1 to 100, one at each end and each in a
    // different edit, so both the limits and the choice of the edit to focus are tested.
    const struct {
        UINT nID;
        const char16_t* pszText;
    } cases[] = {{CFOLinePropDlg::kStartWidthID, u"0"}, {CFOLinePropDlg::kEndLengthID, u"101"}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOLinePropDlg&>(d);
            LtActivate(d);
            // The answer has to be queued before OK is sent: the message box opens inside that
            // command, and nothing after it would run until the box is closed.
            script.AnswerMessageBox(IDOK);
            d.SetDlgItemText(static_cast<int>(c.nID), c.pszText);
            LtCommand(d, IDOK, BN_CLICKED);
            EXPECT_TRUE(dlg.IsModal());
            EXPECT_EQ(CWnd::GetFocus(), d.GetDlgItem(static_cast<int>(c.nID)));
            // A refused OK must not mark the dialog as modified, even though the edit already
            // holds a different text. The flag turns TRUE after the second OK, with 12 in the
            // edit.
            EXPECT_FALSE(dlg.m_bModified);
            d.SetDlgItemText(static_cast<int>(c.nID), u"12");
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOLinePropDlg dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(dlg.m_bModified);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_NE(LtU8(script.m_messages.back()).find("100"), std::string::npos);
        // The script is shared by the cases of the loop, so its messages are cleared; otherwise
        // the count of one would fail on the second pass.
        script.m_messages.clear();
    }
}

TEST_F(LineDlg, DisabledArrowsAreStillComparedAndTheSampleFollowsOnlyRealChanges)
{
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLinePropDlg&>(d);
        // With arrows not allowed, a picker, an edit and a spin from the arrow group must be
        // disabled while the colour button stays usable.
        for (UINT nID : {CFOLinePropDlg::kStartArrowID, CFOLinePropDlg::kEndArrowID, CFOLinePropDlg::kStartWidthID,
                         CFOLinePropDlg::kEndLengthSpinID})
            EXPECT_FALSE(d.GetDlgItem(static_cast<int>(nID))->IsWindowEnabled()) << nID;
        EXPECT_TRUE(d.GetDlgItem(CFOLinePropDlg::kColorID)->IsWindowEnabled());
        EXPECT_EQ(dlg.GetColorButton().GetList()->GetDefaultColor(), RGB(0, 0, 0));
        int nArrowWidth = 0;
        dlg.GetSample().GetShape().GetPropInt(nArrowWidth, P_ID_STARTARROWWIDTH);
        EXPECT_EQ(nArrowWidth, 5);
        // The same colour notified again leaves the sample alone; a new one reaches it.
        const int nChanges = dlg.GetSample().GetChangeCount();
        // Sends the button's change notice without a change of colour. The sample's change counter
        // staying put shows that the handler compares the colour before it touches the sample.
        LtCommand(d, CFOLinePropDlg::kColorID, 1);
        EXPECT_EQ(dlg.GetSample().GetChangeCount(), nChanges);
        dlg.GetColorButton().SetColor(RGB(0, 0, 255));
        EXPECT_EQ(dlg.GetSample().GetShape().GetLineColor(), RGB(0, 0, 255));
        EXPECT_GT(dlg.GetSample().GetChangeCount(), nChanges);
        // A typed size reaches the sample; an empty text changes nothing.
        d.SetDlgItemText(CFOLinePropDlg::kEndWidthID, u"");
        // The emptied edit leaves the last good value of 5 in the field instead of turning it into
        // 0.
        EXPECT_EQ(dlg.m_nEndArrowWidth, 5);
        // The leading digits are read and the rest is ignored, so "9x" already gives 9 in the
        // field and in the sample.
        d.SetDlgItemText(CFOLinePropDlg::kEndWidthID, u"9x");
        EXPECT_EQ(dlg.m_nEndArrowWidth, 9);
        dlg.GetSample().GetShape().GetPropInt(nArrowWidth, P_ID_ENDARROWWIDTH);
        EXPECT_EQ(nArrowWidth, 9);
        // The text is made a plain number again before OK, so the result does not hang on how OK
        // treats the trailing letter.
        d.SetDlgItemText(CFOLinePropDlg::kEndWidthID, u"9");
        LtCommand(d, IDOK, BN_CLICKED);
    });
    CFOLinePropDlg dlg;
    // This switch disables the arrow controls but does not take their values out of the dialog:
    // the text set from code still reaches the field, and the end arrow width comes out as 9 after
    // OK.
    dlg.m_bArrowsAllowed = FALSE;
    dlg.m_nStartArrowWidth = dlg.m_nInitStartArrowWidth = 5;
    dlg.m_nEndArrowWidth = dlg.m_nInitEndArrowWidth = 5;
    dlg.m_crLine = dlg.m_crInitLine = RGB(0, 0, 0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bModified);
    EXPECT_EQ(dlg.m_crLine, RGB(0, 0, 255));
    EXPECT_EQ(dlg.m_nEndArrowWidth, 9);
}

TEST_F(LineDlg, EachArrowSizeEditReachesItsFieldAndTheSample)
{
    using D = CFOLinePropDlg;
    // Ties each edit to the field and the sample property it must drive. The pointers to members
    // let one loop cover the four edits.
    const struct {
        UINT nID;
        int D::*pField;
        int nPropId;
    } cases[] = {
        {D::kStartLengthID, &D::m_nStartArrowLength, P_ID_STARTARROWLENGTH},
        {D::kStartWidthID, &D::m_nStartArrowWidth, P_ID_STARTARROWWIDTH},
        {D::kEndLengthID, &D::m_nEndArrowLength, P_ID_ENDARROWLENGTH},
        {D::kEndWidthID, &D::m_nEndArrowWidth, P_ID_ENDARROWWIDTH},
    };
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<D&>(d);
        // The value grows before each use, so the edits get 21, 22, 23 and 24. Four different
        // numbers make a crossed connection between an edit and a field show up; one shared number
        // would hide it.
        int nValue = 20;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.nID);
            d.SetDlgItemText(static_cast<int>(c.nID), CString(std::to_string(++nValue).c_str()));
            EXPECT_EQ(dlg.*c.pField, nValue);
            int nShown = 0;
            dlg.GetSample().GetShape().GetPropInt(nShown, c.nPropId);
            EXPECT_EQ(nShown, nValue);
        }
        LtCommand(d, IDOK, BN_CLICKED);
    });
    D dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nStartArrowLength, 21);
    EXPECT_EQ(dlg.m_nStartArrowWidth, 22);
    EXPECT_EQ(dlg.m_nEndArrowLength, 23);
    EXPECT_EQ(dlg.m_nEndArrowWidth, 24);
}

TEST_F(LineDlg, TheSampleDrawsABandOfTheLineWidth)
{
    // The dialog opens with a width of 2, so 0, 1 and 3 are real changes that must reach the
    // sample. A width of 0 draws no dark row at all.
    const struct {
        int nWidth;
        size_t nRows;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOLinePropDlg&>(d);
            dlg.GetWidthButton().SetValue(c.nWidth);
            EXPECT_EQ(dlg.GetSample().GetShape().GetLineWidth(), c.nWidth);
            // grab() renders the widget into an image by itself, so the test needs no visible
            // screen.
            const QImage img = dlg.GetSample().GetWidget()->grab().toImage();
            const std::vector<int> rows = LtDarkRows(img);
            EXPECT_EQ(rows.size(), c.nRows) << c.nWidth;
            if (!rows.empty()) {
                // The span from the first to the last dark row must equal their number, which
                // shows one solid band: rows 20, 21 and 22 span 3, while 20, 22 and 24 would span
                // 5.
                EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(c.nRows));
            }
            LtCommand(d, IDCANCEL, BN_CLICKED);
        });
        CFOLinePropDlg dlg;
        dlg.m_nLineWidth = 2;
        // The arrows are turned off so that the middle column meets the line alone.
        dlg.m_nStartArrow = dlg.m_nEndArrow = 0;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The sample opens with every value of the dialog and, once painted, lies across the middle of
// its window 20 pixels in from either side.
TEST_F(LineDlg, TheSampleOpensWithTheDialogsValuesAcrossItsMiddle)
{
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLinePropDlg&>(d);
        // The sample shape is read before anything is driven, so the rows below show what opening
        // the dialog put into it. The wanted numbers match those set on the dialog at the end of
        // the test and, except for the width and start arrow, which are both 3, differ from one
        // another.
        CFOLineBody& s = dlg.GetSample().GetShape();
        const struct {
            const char* pszName;
            int nShown;
            int nWanted;
        } rows[] = {
            {"line width", s.GetLineWidth(), 3},
            {"line colour", static_cast<int>(s.GetLineColor()), static_cast<int>(RGB(10, 20, 30))},
            {"pen style", s.GetPenStyle(), 2},
            {"start arrow", s.GetPropStartArrow(), 3},
            {"end arrow", s.GetPropEndArrow(), 4},
            {"start arrow width", s.GetPropStartArrowWidth(), 7},
            {"start arrow length", s.GetPropStartArrowLength(), 11},
            {"end arrow width", s.GetPropEndArrowWidth(), 9},
            {"end arrow length", s.GetPropEndArrowLength(), 13},
        };
        for (const auto& r : rows)
            EXPECT_EQ(r.nShown, r.nWanted) << r.pszName;
        EXPECT_EQ(dlg.GetSample().GetChangeCount(), 0) << "edits filled at start reach nothing";

        dlg.GetSample().GetWidget()->grab();
        CRect rc;
        dlg.GetSample().GetClientRect(&rc);
        // Makes sure that the window has a real width before the 20 pixel margins are checked; in
        // a collapsed window the two end points could cross.
        ASSERT_GT(rc.Width(), 100);
        FOPPointList pts;
        s.GetPoints(pts);
        ASSERT_EQ(pts.GetSize(), 2);
        const int y = (rc.top + rc.bottom) / 2;
        EXPECT_EQ(pts[0], CPoint(rc.left + 20, y));
        EXPECT_EQ(pts[1], CPoint(rc.right - 20, y));
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOLinePropDlg dlg;
    dlg.m_nLineWidth = 3;
    dlg.m_crLine = RGB(10, 20, 30);
    dlg.m_nLineStyle = 2;
    dlg.m_nStartArrow = 3;
    dlg.m_nEndArrow = 4;
    dlg.m_nStartArrowWidth = 7;
    dlg.m_nStartArrowLength = 11;
    dlg.m_nEndArrowWidth = 9;
    dlg.m_nEndArrowLength = 13;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Each picker reaches its own field and the sample; a width other than 0 also clears the
// sample's null pen, a width of 0 leaves it.
TEST_F(LineDlg, EachPickerReachesItsFieldAndTheSample)
{
    using D = CFOLinePropDlg;
    // Each row holds a pick, the field it must change, the getter that reads it back from the
    // sample, and the null pen state expected afterwards. The lambdas capture nothing, so they
    // convert to plain function pointers. The picked values differ from the starting style and
    // width of 2, which is what makes the changed flag TRUE in each row.
    const struct {
        const char* pszName;
        void (*pick)(D&, int);
        int D::*pField;
        int (CFODrawShape::*shown)();
        int nValue;
        BOOL bNullPenAfter;
    } rows[] = {
        {"style", [](D& d, int n) { d.GetStyleButton().SetValue(n); }, &D::m_nLineStyle, &CFODrawShape::GetPenStyle, 1, TRUE},
        {"start arrow", [](D& d, int n) { d.GetStartArrowButton().SetValue(n); }, &D::m_nStartArrow,
         &CFODrawShape::GetPropStartArrow, 5, TRUE},
        {"end arrow", [](D& d, int n) { d.GetEndArrowButton().SetValue(n); }, &D::m_nEndArrow,
         &CFODrawShape::GetPropEndArrow, 6, TRUE},
        {"width 0", [](D& d, int n) { d.GetWidthButton().SetValue(n); }, &D::m_nLineWidth, &CFODrawShape::GetLineWidth, 0,
         TRUE},
        {"width 5", [](D& d, int n) { d.GetWidthButton().SetValue(n); }, &D::m_nLineWidth, &CFODrawShape::GetLineWidth, 5,
         FALSE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pszName);
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            CFOLineBody& s = dlg.GetSample().GetShape();
            // The null pen is set by hand just before the pick, so its state afterwards shows what
            // the pick did to it: width 5 clears it, while width 0, the style and the arrows leave
            // it set.
            s.SetNullPen(TRUE);
            r.pick(dlg, r.nValue);
            EXPECT_EQ(dlg.*r.pField, r.nValue);
            EXPECT_EQ((s.*r.shown)(), r.nValue);
            EXPECT_EQ(s.GetPropNullPen(), r.bNullPenAfter);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        D dlg;
        dlg.m_nLineWidth = dlg.m_nInitLineWidth = 2;
        dlg.m_nLineStyle = dlg.m_nInitLineStyle = 2;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(dlg.m_bModified);
        EXPECT_EQ(dlg.*r.pField, r.nValue);
    }
}

// The arrow keys of each size edit step through 0 to 100; 0 is refused by OK.
TEST_F(LineDlg, TheSizeSpinsStepFromZeroToAHundredAndOkRefusesZero)
{
    using D = CFOLinePropDlg;
    const struct {
        UINT nID;
        int D::*pField;
    } rows[] = {{D::kStartLengthID, &D::m_nStartArrowLength},
                {D::kStartWidthID, &D::m_nStartArrowWidth},
                {D::kEndLengthID, &D::m_nEndArrowLength},
                {D::kEndWidthID, &D::m_nEndArrowWidth}};
    // Sends the key straight to the edit's widget and waits for it to be handled, so the field can
    // be checked on the next line.
    const auto press = [](CWnd* pEdit, Qt::Key key) {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(pEdit->GetWidget(), &ev);
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nID);
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<D&>(d);
            LtActivate(d);
            CWnd* pEdit = d.GetDlgItem(static_cast<int>(r.nID));
            d.SetDlgItemText(static_cast<int>(r.nID), u"100");
            // At the upper end the step is held: 100 stays 100.
            press(pEdit, Qt::Key_Up);
            EXPECT_EQ(dlg.*r.pField, 100);
            d.SetDlgItemText(static_cast<int>(r.nID), u"1");
            press(pEdit, Qt::Key_Down);
            EXPECT_EQ(dlg.*r.pField, 0);
            // The first Down takes 1 to 0 and the second is held there, so the text stays "0" and
            // does not become "-1". The spins thus reach a value that OK refuses, which the next
            // step relies on.
            press(pEdit, Qt::Key_Down);
            EXPECT_EQ(d.GetDlgItemText(static_cast<int>(r.nID)), CString(u"0"));
            script.AnswerMessageBox(IDOK);
            LtCommand(d, IDOK, BN_CLICKED);
            EXPECT_TRUE(dlg.IsModal());
            // One step up gives 1, the smallest size that OK accepts, so the second OK closes the
            // dialog and the refusal stays the one message of the run.
            press(pEdit, Qt::Key_Up);
            EXPECT_EQ(dlg.*r.pField, 1);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        D dlg;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.*r.pField, 1);
        EXPECT_EQ(script.m_messages.size(), 1u);
        script.m_messages.clear();
    }
}

// Closing the dialog releases the property objects that its sample made and no longer holds.
TEST_F(LineDlg, ClosingReleasesTheSampleObjectsThatNothingHolds)
{
    int nOpen = 0;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLinePropDlg&>(d);
        // Three different colours in a row make the sample take on new property objects while the
        // dialog is open, so there are objects left to release when it closes.
        for (COLORREF cr : {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)})
            dlg.GetColorButton().SetColor(cr);
        // The count is taken while the dialog still lives; after DoModal there would be nothing to
        // compare the closed count with.
        nOpen = FOGetPropertyRegistry().GetCount();
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOLinePropDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const int nClosed = FOGetPropertyRegistry().GetCount();
    EXPECT_LT(nClosed, nOpen);
    // A purge by hand finds nothing more to drop, so the closing dialog had already released what
    // nobody held.
    FOGetPropertyRegistry().Purge();
    EXPECT_EQ(FOGetPropertyRegistry().GetCount(), nClosed);
}

TEST_F(LineDlg, ChangedValuesOnTwoShapesAreOneUndoableStep)
{
    CFODataModel page;
    CFOLineShape* shapes[2];
    for (int i = 0; i < 2; ++i) {
        // The shapes are handed to the page by AddShape and are not deleted in this test. They
        // start with widths 1 and 2, so an undo that gave both the same width would be noticed.
        shapes[i] = new CFOLineShape;
        const POINT pts[2] = {{10, 10 + 20 * i}, {90, 10 + 20 * i}};
        shapes[i]->SetPointsAndCreate(pts, 2);
        shapes[i]->SetLineWidth(1 + i);
        shapes[i]->SetLineColor(RGB(0, 0, 0));
        page.AddShape(shapes[i]);
    }
    FOPropDialogRun run;
    run.pModel = &page;
    // Values and initial get the same ten entries, so whatever differs after the run was changed
    // in the dialog.
    for (FOPropDialogValues* p : {&run.values, &run.initial}) {
        p->SetColor(P_ID_LINE_COLOR, RGB(0, 0, 0));
        p->SetBool(P_ID_TRANSPARENT, FALSE);
        for (const auto& [nId, nValue] : {std::pair{P_ID_LINE_WIDTH, 1}, {P_ID_PEN_STYLE, 0}, {P_ID_STARTARROW, 0},
                                          {P_ID_ENDARROW, 0}, {P_ID_STARTARROWWIDTH, 5}, {P_ID_ENDARROWWIDTH, 5},
                                          {P_ID_STARTARROWLENGTH, 6}, {P_ID_ENDARROWLENGTH, 6}})
            p->SetInt(nId, nValue);
    }
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLinePropDlg&>(d);
        dlg.GetWidthButton().SetValue(4);
        dlg.GetColorButton().SetColor(RGB(0, 128, 0));
        LtCommand(d, IDOK, BN_CLICKED);
    });
    FOInstallShapePropDialogs();
    // The runners are installed just for this call and removed straight after, before the first
    // ASSERT, so a failing check cannot leave them in the table for the tests that follow.
    const int nResult = FORunPropDialog(FO_PROPDLG_LINE, run);
    FORemoveShapePropDialogs();
    EXPECT_EQ(FOGetPropDialogRunner(FO_PROPDLG_LINE), nullptr);
    ASSERT_EQ(nResult, IDOK);
    ASSERT_TRUE(run.bChanged);
    const std::vector<int> keys = run.GetChangedKeys();
    // Ten keys went in, and the two that the user touched come out. Applying just these keeps the
    // other properties of the shapes as they are.
    EXPECT_EQ(keys, (std::vector<int>{P_ID_LINE_COLOR, P_ID_LINE_WIDTH}));

    // One macro collects two keys for each of two shapes, four values in all, and is run as a
    // single action. The macro is passed on to the history and not deleted here.
    auto* pMacro = new CFOMultiShapePropAction(&page);
    for (CFOLineShape* pShape : shapes)
        for (int nKey : keys)
            pMacro->AddShapePropValue(pShape, *run.values.Find(nKey), nKey);
    ASSERT_TRUE(page.GetHistory().DoAction(pMacro, 1));
    for (CFOLineShape* pShape : shapes) {
        EXPECT_EQ(pShape->GetLineWidth(), 4);
        EXPECT_EQ(pShape->GetLineColor(), RGB(0, 128, 0));
    }
    // A single undo must bring back both shapes, each with its own old width, and leave the
    // history with nothing to undo. Had the four values been separate actions, CanUndo would still
    // be true.
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_FALSE(page.GetHistory().CanUndo());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(shapes[i]->GetLineWidth(), 1 + i);
        EXPECT_EQ(shapes[i]->GetLineColor(), RGB(0, 0, 0));
    }
}

// ---- Text Properties

class TextDlg : public LineDlg {
protected:
    // Puts a text into an editable combo box as if typed. The ASSERT inside returns from this
    // helper and not from the calling test.
    static void Type(CDialog& d, UINT nID, const char16_t* pszText)
    {
        auto* pCombo = qobject_cast<QComboBox*>(d.GetDlgItem(static_cast<int>(nID))->GetWidget());
        ASSERT_TRUE(pCombo && pCombo->lineEdit());
        pCombo->lineEdit()->setText(QString::fromStdU16String(pszText));
        // QLineEdit::setText does not count as an edit by the user, so the change notice that the
        // dialog handles is sent explicitly.
        LtCommand(d, nID, CBN_EDITCHANGE);
    }
    void SetUp() override
    {
        // Prepare loads this family, and OK refuses a face that is not in the list, so without it
        // the tests would fail for a reason of the machine and not of the dialog.
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
            GTEST_SKIP() << "Liberation Sans is not installed";
    }
    // Fills the dialog through LoadFontRecord and sets alignment and colour together with their
    // baselines, so an OK with nothing touched is no change. The size of 10.5 shows whether
    // fractions survive; the weight of 500 is neither normal nor bold, which the bold test needs.
    static void Prepare(CFOTextPropDlg& dlg)
    {
        FOTextFontRecord rec;
        rec.m_strFaceName = u"Liberation Sans";
        rec.m_fPointSize = 10.5f;
        rec.m_nHeight = 14;
        rec.m_nWeight = 500;
        dlg.LoadFontRecord(rec);
        dlg.m_nHorzAlign = dlg.m_nInitHorzAlign = 1;
        dlg.m_nVertAlign = dlg.m_nInitVertAlign = 2;
        dlg.m_crColor = dlg.m_crInitColor = RGB(0, 0, 128);
    }
};

TEST_F(TextDlg, SizesOutsideOneTo1638AreRefusedAndListEntriesReadAsNumbers)
{
    // The limits 1 and 1638 are accepted themselves, while 0.5 and 1638.5 fall just outside. "12
    // pt" is the form of the list entries and reads as 12. The size column is not looked at in the
    // refused rows.
    const struct {
        const char16_t* pszText;
        bool bAccepted;
        float fSize;
    } cases[] = {{u"1638", true, 1638.0f}, {u"12 pt", true, 12.0f}, {u"1", true, 1.0f}, {u"0.5", false, 0},
                 {u"1638.5", false, 0},    {u"", false, 0}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOTextPropDlg&>(d);
            LtActivate(d);
            EXPECT_EQ(LtU8(dlg.GetSizeCombo().GetWindowText()), "10.5 pt");
            EXPECT_EQ(dlg.GetSizeCombo().GetCount(), 32);
            Type(d, CFOTextPropDlg::kSizeID, c.pszText);
            if (!c.bAccepted)
                script.AnswerMessageBox(IDOK);
            LtCommand(d, IDOK, BN_CLICKED);
            if (!c.bAccepted) {
                EXPECT_TRUE(dlg.IsModal());
                EXPECT_EQ(CWnd::GetFocus(), &dlg.GetSizeCombo());
                // A refused OK leaves the dialog open, so it is cancelled here; otherwise DoModal
                // would not return. The result of such a row is therefore IDCANCEL.
                LtCommand(d, IDCANCEL, BN_CLICKED);
            }
        });
        CFOTextPropDlg dlg;
        Prepare(dlg);
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(nResult, c.bAccepted ? IDOK : IDCANCEL) << LtU8(c.pszText);
        if (c.bAccepted) {
            EXPECT_EQ(dlg.m_fPointSize, c.fSize);
            EXPECT_TRUE(dlg.m_bChanged);
            EXPECT_TRUE(script.m_messages.empty());
        } else {
            ASSERT_EQ(script.m_messages.size(), 1u) << LtU8(c.pszText);
            EXPECT_EQ(LtU8(script.m_messages[0]), "Please enter a correct font size!Number must be between 1 and 1638.");
        }
        script.m_messages.clear();
    }
}

TEST_F(TextDlg, BoldTogglesFrom500To400Then700AndAnUntouchedOkChangesNothing)
{
    // A text without a face of its own shows the default face; keeping it is no change.
    const struct {
        // A count of Bold clicks with the weight expected after them. The start of 500 shows as
        // not bold, yet the first click gives 400 and the second 700, so two clicks do not lead
        // back to the start and count as a change. The first three rows leave the face out and
        // take the defaults of the last two members.
        int nClicks;
        int nWeight;
        BOOL bChanged;
        const char16_t* pszFace = u"Liberation Sans";
        const char* pszSaved = "Liberation Sans";
    } cases[] = {{0, 500, FALSE}, {1, 400, TRUE}, {2, 700, TRUE}, {0, 500, FALSE, u"", "Times New Roman"}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOTextPropDlg&>(d);
            EXPECT_EQ(dlg.IsDlgButtonChecked(CFOTextPropDlg::kBoldID), 0u);
            EXPECT_EQ(dlg.IsDlgButtonChecked(CFOTextPropDlg::kCenterID), 1u);
            EXPECT_EQ(dlg.IsDlgButtonChecked(CFOTextPropDlg::kBottomID), 1u);
            // "Default" is black and there is no "None".
            EXPECT_EQ(dlg.GetColorButton().GetList()->GetDefaultColor(), RGB(0, 0, 0));
            EXPECT_EQ(dlg.GetColorButton().GetList()->GetHeaderMode(), 2);
            for (int i = 0; i < c.nClicks; ++i)
                static_cast<CButton*>(d.GetDlgItem(CFOTextPropDlg::kBoldID))->Click();
            int nSampleWeight = 0;
            // The weight is read from the sample before OK, which shows that each click reaches
            // the sample and not just the result.
            dlg.GetSample().GetShape().GetPropInt(nSampleWeight, P_ID_FONT_WEIGHT);
            EXPECT_EQ(nSampleWeight, c.nWeight);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOTextPropDlg dlg;
        Prepare(dlg);
        FOTextFontRecord rec;
        // Takes the prepared values out, swaps the face alone and loads them again. Starting from
        // an empty record instead would lose the size, height and weight that the checks below
        // count on.
        dlg.SaveFontRecord(rec);
        rec.m_strFaceName = c.pszFace;
        dlg.LoadFontRecord(rec);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nWeight, c.nWeight);
        EXPECT_EQ(dlg.m_bChanged, c.bChanged) << c.nClicks << " " << c.pszSaved;
        dlg.SaveFontRecord(rec);
        EXPECT_EQ(LtU8(rec.m_strFaceName), c.pszSaved);
        EXPECT_EQ(rec.m_fPointSize, 10.5f);
        // Size and height must come back exactly as they went in; a height worked out again from
        // 10.5 points might be rounded to something else.
        EXPECT_EQ(rec.m_nHeight, 14);
    }
}

// A face that is not installed is not replaced by the first family of the list: no family is
// selected, and OK asks for one.
TEST_F(TextDlg, AFaceThatIsNotInstalledSelectsNoFamilyAndOkAsksForOne)
{
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOTextPropDlg&>(d);
        LtActivate(d);
        // The list must hold families for the next check to mean anything: in an empty list no
        // selection would be no surprise.
        ASSERT_GT(dlg.GetFaceCombo().GetCount(), 0);
        EXPECT_EQ(dlg.GetFaceCombo().GetCurSel(), CB_ERR);
        // Clicking Bold gives the dialog a real change to take, so the refusal that follows is due
        // to the face and not to a lack of changes.
        static_cast<CButton*>(d.GetDlgItem(CFOTextPropDlg::kBoldID))->Click();
        script.AnswerMessageBox(IDOK);
        LtCommand(d, IDOK, BN_CLICKED);
        EXPECT_TRUE(dlg.IsModal());
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOTextPropDlg dlg;
    Prepare(dlg);
    FOTextFontRecord rec;
    dlg.SaveFontRecord(rec);
    rec.m_strFaceName = u"No Such Face Installed";
    dlg.LoadFontRecord(rec);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(LtU8(script.m_messages[0]), "Please select a correct font name!");
    // After the refusal and the cancel the record still holds the name it came with, so a document
    // that names a missing face does not lose it by a look into the dialog.
    dlg.SaveFontRecord(rec);
    EXPECT_EQ(LtU8(rec.m_strFaceName), "No Such Face Installed");
}

// The face a text draws with is shown, so OK with only the size changed is taken and keeps the
// face: a Windows face by its own name (its stand-in draws it), none as the kit's default.
TEST_F(TextDlg, TheTextsFaceIsShownAndOkWithANewSizeKeepsIt)
{
    // Pairs the face stored in the text with the one that the list must show. The same name must
    // also come out of the record after OK, so for the empty face the shown default is what gets
    // saved.
    const struct {
        const char16_t* pszFace;
        const char* pszShown;
    } cases[] = {{u"Arial", "Arial"}, {u"", "Times New Roman"}, {u"Liberation Sans", "Liberation Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.pszFace).ToUtf8());
        std::string shown;
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOTextPropDlg&>(d);
            const int nSel = dlg.GetFaceCombo().GetCurSel();
            if (nSel == CB_ERR) {
                // OK would be refused: the dialog is closed, not left open.
                ADD_FAILURE() << "no face selected";
                LtCommand(d, IDCANCEL, BN_CLICKED);
                return;
            }
            CString strShown;
            dlg.GetFaceCombo().GetLBText(nSel, strShown);
            shown = LtU8(strShown);
            Type(d, CFOTextPropDlg::kSizeID, u"14");
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOTextPropDlg dlg;
        Prepare(dlg);
        FOTextFontRecord rec;
        dlg.SaveFontRecord(rec);
        rec.m_strFaceName = c.pszFace;
        dlg.LoadFontRecord(rec);
        // The dialog must close by OK with no message: the face it selected by itself has to pass
        // the same check as one chosen by the user.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(script.m_messages.empty());
        EXPECT_EQ(shown, c.pszShown);
        dlg.SaveFontRecord(rec);
        EXPECT_EQ(LtU8(rec.m_strFaceName), c.pszShown);
        EXPECT_EQ(rec.m_fPointSize, 14.0f);
    }
}

// The face list follows the collation of the locale, and the face of the text put in by its
// stand-in (an item without a font record) still draws its name.
TEST_F(TextDlg, TheFacesAreInCollationOrderAndAStandInFaceDrawsItsName)
{
    // Collation depends on the locale, so a fixed one is set for the test and the previous default
    // comes back when this object goes out of scope, also after a failed ASSERT.
    const ScopedRestore<QLocale> locale([] { return QLocale(); }, [](const QLocale& l) { QLocale::setDefault(l); },
                                        QLocale(QLocale::English, QLocale::UnitedStates));
    // A family with a lower-case name: after every capital by code, among the a's by collation.
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CFOFontComboBox first;
    ASSERT_TRUE(first.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 200), &host, 1));
    const ScopedFontRecords drop([](const CString& s) { return s == u"aardvark"; });
    LOGFONT lf{};
    // Copies the eight letters without a terminator; the zeroed LOGFONT supplies it. Without the
    // braces on the line above, the face name would run on into stray characters.
    std::u16string(u"aardvark").copy(lf.lfFaceName, 8);
    lf.lfCharSet = ANSI_CHARSET;
    ASSERT_EQ(first.AddFont(&lf, TRUETYPE_FONTTYPE, u""), 1);

    std::vector<QString> faces;
    int nInk = 0;
    script.RunDialog([&](CDialog& d) {
        CFOFontComboBox& box = static_cast<CFOTextPropDlg&>(d).GetFaceCombo();
        for (int i = 0; i < box.GetCount(); ++i) {
            CString s;
            box.GetLBText(i, s);
            faces.push_back(QString::fromUtf16(s.GetString(), s.GetLength()));
        }
        // Draws the selected item by hand into an image of 200 by 24 pixels, with the fields that
        // an owner-drawn box gets from the system: the item, its data, the target and the
        // rectangle.
        CImageDC dc(200, 24);
        DRAWITEMSTRUCT dis{};
        dis.itemID = static_cast<UINT>(box.GetCurSel());
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, 200, 24);
        dis.itemData = box.GetItemData(box.GetCurSel());
        box.DrawItem(&dis);
        // Drawing has to be flushed into the image before its pixels are read below.
        dc.Flush();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                nInk += qGray(dc.GetImage()->pixel(x, y)) < 128 ? 1 : 0;
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOTextPropDlg dlg;
    Prepare(dlg);
    FOTextFontRecord rec;
    dlg.SaveFontRecord(rec);
    rec.m_strFaceName = u"Arial";
    dlg.LoadFontRecord(rec);
    dlg.DoModal();
    // The stand-in's face is put first; the families follow in the collation's order.
    ASSERT_GE(faces.size(), 3u);
    EXPECT_EQ(faces[0], QStringLiteral("Arial"));
    for (size_t i = 2; i < faces.size(); ++i)
        EXPECT_LE(QString::localeAwareCompare(faces[i - 1], faces[i]), 0) << faces[i - 1].toStdString() << " before "
                                                                           << faces[i].toStdString();
    EXPECT_GT(nInk, 0) << "the selected face Arial shows no name";
}

// ---- Extension Line and Table Cell Border

TEST_F(LineDlg, TheExtensionLineSampleFollowsTheSpinsAndOkChecksTheRanges)
{
    using E = CFOExtensionLineDlg;
    // Each row names a spin, its edit, a signed number of steps and the getter of the sample. The
    // sign gives the direction and the size the number of single steps. From the values loaded
    // below, dots go from 1 to 3, dashes from 1 to 2, dot length from 20 to 17, dash length from
    // 100 to 104 and spacing from 20 to 19.
    const struct {
        UINT nSpin;
        UINT nEdit;
        int nStep;
        int (CFOPExtLineShape::*pGetter)();
    } steps[] = {{E::kDotCountSpinID, E::kDotCountID, 2, &CFOPExtLineShape::GetPropDashDots},
                 {E::kDashCountSpinID, E::kDashCountID, 1, &CFOPExtLineShape::GetPropDashCount},
                 {E::kDotLengthSpinID, E::kDotLengthID, -3, &CFOPExtLineShape::GetPropDotLength},
                 {E::kDashLengthSpinID, E::kDashLengthID, 4, &CFOPExtLineShape::GetPropDashLength},
                 {E::kSpacingSpinID, E::kSpacingID, -1, &CFOPExtLineShape::GetPropDashDistance}};
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOExtensionLineDlg&>(d);
        CFOPExtLineShape& shape = dlg.GetSample().GetExtShape();
        for (const auto& s : steps) {
            // The start is read from the sample itself, so the check stays right if the values
            // loaded below are changed within their ranges.
            const int nBefore = (shape.*s.pGetter)();
            for (int i = 0; i < std::abs(s.nStep); ++i)
                dlg.GetSpin(s.nSpin).Step(s.nStep > 0 ? 1 : -1);
            EXPECT_EQ((shape.*s.pGetter)(), nBefore + s.nStep) << s.nEdit;
            EXPECT_EQ(FOLeadingInt(d.GetDlgItemText(static_cast<int>(s.nEdit))), nBefore + s.nStep);
        }
        // An emptied edit leaves the field and the sample; 21 dots are refused at OK.
        d.SetDlgItemText(E::kDotCountID, u"");
        EXPECT_EQ(dlg.m_nDotCount, 3);
        EXPECT_EQ(shape.GetPropDashDots(), 3);
        // The sample follows the typed number without checking its range, so it takes 21 as well
        // as 20. The loop ends on 20, the value that the run must return.
        for (const char16_t* psz : {u"21", u"20"}) {
            d.SetDlgItemText(E::kDotCountID, psz);
            EXPECT_EQ(shape.GetPropDashDots(), FOLeadingInt(psz));
        }
        // A dash length of 201 is refused, which accounts for the single message. Setting 104
        // again makes the second OK go through.
        d.SetDlgItemText(E::kDashLengthID, u"201");
        script.AnswerMessageBox(IDOK);
        LtCommand(d, IDOK, BN_CLICKED);
        EXPECT_TRUE(dlg.IsModal());
        d.SetDlgItemText(E::kDashLengthID, u"104");
        dlg.GetWidthButton().SetValue(6);
        EXPECT_EQ(shape.GetLineWidth(), 6);
        LtCommand(d, IDOK, BN_CLICKED);
    });
    FOPropDialogRun run;
    // Both sets get the same six numbers, so the changed keys come from the driven steps alone.
    for (FOPropDialogValues* p : {&run.values, &run.initial})
        for (const auto& [nId, nValue] : {std::pair{ID_FOP_DOTS, 1}, {ID_FOP_DOTLENGTH, 20}, {ID_FOP_DASHES, 1},
                                          {ID_FOP_DASHLENGTH, 100}, {ID_FOP_DISTANCE, 20}, {P_ID_LINE_WIDTH, 4}})
            p->SetInt(nId, nValue);
    ASSERT_EQ(CFOExtensionLineDlg::RunFromValues(run), IDOK);
    EXPECT_TRUE(run.bChanged);
    EXPECT_EQ(script.m_messages.size(), 1u);
    // All six differ from their start: dots 20 against 1, dot length 17 against 20, dashes 2
    // against 1, dash length 104 against 100, spacing 19 against 20, width 6 against 4.
    EXPECT_EQ(run.GetChangedKeys(),
              (std::vector<int>{ID_FOP_DOTS, ID_FOP_DOTLENGTH, ID_FOP_DASHES, ID_FOP_DASHLENGTH, ID_FOP_DISTANCE,
                                P_ID_LINE_WIDTH}));
    EXPECT_EQ(run.values.GetInt(ID_FOP_DOTS), 20);
    EXPECT_EQ(run.values.GetInt(ID_FOP_DASHLENGTH), 104);
    EXPECT_EQ(run.values.GetInt(ID_FOP_DISTANCE), 19);
}

// The sample opens with a band of the line's width, not the sample shape's own.
TEST_F(LineDlg, TheExtensionLineSampleOpensWithTheLineWidth)
{
    for (int nWidth : {1, 8, 20}) {
        int nBand = 0;
        script.RunDialog([&](CDialog& d) {
            const QImage img = static_cast<CFOExtensionLineDlg&>(d).GetSample().GetWidget()->grab().toImage();
            // The thickest column around the middle: some columns fall in the pattern's gaps.
            for (int x = img.width() / 2 - 30; x < img.width() / 2 + 30; ++x) {
                // Counts the pixels of one column that are darker than 200. This limit is lighter
                // than mid-grey, so soft edges count too, which is why the band may be one pixel
                // wider than the line in the checks below.
                int n = 0;
                for (int y = 0; y < img.height(); ++y)
                    n += qGray(img.pixel(x, y)) < 200 ? 1 : 0;
                nBand = std::max(nBand, n);
            }
            LtCommand(d, IDCANCEL, BN_CLICKED);
        });
        FOPropDialogRun run;
        run.values.SetInt(P_ID_LINE_WIDTH, nWidth);
        EXPECT_EQ(CFOExtensionLineDlg::RunFromValues(run), IDCANCEL);
        EXPECT_GE(nBand, nWidth);
        EXPECT_LE(nBand, nWidth + 1);
    }
}

TEST_F(LineDlg, BorderSidesDrawTheirWidthAndAnUnchangedPickDoesNotRepaint)
{
    // The width of the left side and the dark columns it must draw. A width of -1 still draws one
    // column, and 0 draws none.
    const struct {
        int nWidth;
        int nColumns;
    } cases[] = {{0, 0}, {-1, 1}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOCellBorderDlg&>(d);
            // Only the left side is drawn.
            for (int nSide : {CFOCellBorderDlg::kTop, CFOCellBorderDlg::kRight, CFOCellBorderDlg::kBottom})
                dlg.GetWidthButton(nSide).SetValue(0);
            // The counter is read after the three other sides were set, since those changes
            // refresh the sample themselves. The notice that follows carries no new width and must
            // leave the counter alone.
            const int nRefreshes = dlg.GetSampleRefreshCount();
            LtCommand(d, CFOCellBorderDlg::kLeftWidthID, 1);
            EXPECT_EQ(dlg.GetSampleRefreshCount(), nRefreshes);
            const QImage img = dlg.GetSample().GetWidget()->grab().toImage();
            int nDark = 0;
            // Looks at the left part of the middle row, where the left side is the one border that
            // can be crossed. The first two columns are skipped so that a frame there does not
            // count.
            for (int x = 2; x < 30; ++x)
                nDark += qGray(img.pixel(x, img.height() / 2)) < 128 ? 1 : 0;
            EXPECT_EQ(nDark, c.nColumns) << c.nWidth;
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOCellBorderDlg dlg;
        // The left width and its baseline are equal, so the left side adds nothing to the changed
        // flag checked after OK.
        dlg.m_nWidth[CFOCellBorderDlg::kLeft] = dlg.m_nInitWidth[CFOCellBorderDlg::kLeft] = c.nWidth;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // The three other sides went from 1 to 0.
        EXPECT_TRUE(dlg.m_bModified);
        EXPECT_EQ(dlg.m_nWidth[CFOCellBorderDlg::kTop], 0);
    }
}

// ---- Page Number

void LtInput(CWnd& w, UINT message, UINT nChar, CPoint pt = CPoint(2, 2))
{
    // Hands a mouse or key message straight to the window as an input record. The default point
    // lies just inside the control, so a button-up there counts as a click on it.
    CInputRecord rec;
    rec.message = message;
    rec.nChar = nChar;
    rec.point = pt;
    w.DispatchInput(rec);
}

TEST_F(LineDlg, FieldCodesGoToTheFieldOfTheLastButtonClicked)
{
    using P = CFOPageNumberDlg;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOPageNumberDlg&>(d);
        auto& edit = static_cast<CEdit&>(*dlg.GetMenuButton(P::kHeaderCenterButtonID).GetTarget());
        ASSERT_EQ(&edit, d.GetDlgItem(P::kHeaderCenterID));
        // Opened from the keyboard before any click, the menu has no field to fill.
        script.ChooseMenu([](QMenu&) { return 41104u; });
        // Down opens the menu of a button without a click. The pending events are run before the
        // check, so the chosen command has had its chance to arrive.
        LtInput(dlg.GetMenuButton(P::kFooterRightButtonID), WM_KEYDOWN, VK_DOWN);
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.m_pCurrentField, nullptr);
        // A click on the ">" beside "C&enter:", then "Page number", replaces the selection.
        QCoreApplication::processEvents();
        // Selects the "X" of "Page X of", so the page number code takes its place and the text
        // becomes "Page &p of".
        edit.SetSel(5, 6);
        script.ChooseMenu([](QMenu&) { return 41102u; });
        LtInput(dlg.GetMenuButton(P::kHeaderCenterButtonID), WM_LBUTTONUP, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(LtU8(d.GetDlgItemText(P::kHeaderCenterID)), "Page &p of");
        // A menu opened with Space on another button still fills the field last clicked.
        script.ChooseMenu([](QMenu&) { return 41110u; });
        // The caret still stands behind "&p", so the file name and extension codes land there:
        // "Page &p" + "&f&e" + " of". The footer field next to the pressed button stays empty,
        // because the target is the field last clicked and not the one beside the menu.
        LtInput(dlg.GetMenuButton(P::kFooterLeftButtonID), WM_KEYDOWN, VK_SPACE);
        QCoreApplication::processEvents();
        EXPECT_EQ(LtU8(d.GetDlgItemText(P::kHeaderCenterID)), "Page &p&f&e of");
        EXPECT_EQ(LtU8(d.GetDlgItemText(P::kFooterLeftID)), "");
        LtCommand(d, IDOK, BN_CLICKED);
    });
    CFOPageNumberDlg dlg;
    dlg.m_strHeaderCenter = u"Page X of";
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(LtU8(dlg.m_strHeaderCenter), "Page &p&f&e of");
    EXPECT_EQ(LtU8(dlg.m_strFooterRight), "");
}

// Disabled, the arrow is embossed whole: every pixel of it in the shadow colour, and the
// highlight where the arrow moved one pixel down and right leaves it; the frame is untouched.
// Pushed, the inner frame's shadow is embossed with it.
TEST(MenuButtonFace, TheDisabledArrowIsEmbossedWhole)
{
    const int w = 32, h = 21;
    for (const BOOL bPushed : {FALSE, TRUE}) {
        SCOPED_TRACE(bPushed ? "pushed" : "raised");
        CImageDC dc(w, h);
        CFOMenuButton button;
        button.DrawFace(&dc, CRect(0, 0, w, h), bPushed);
        const FOGlobalResources& res = FOGetGlobalResources();
        std::vector<bool> arrow(w * h);
        int nArrow = 0;
        for (int y = 1; y < h - 2; ++y)
            for (int x = 1; x < w - 2; ++x) {
                // A pixel that is neither the face colour nor the highlight belongs to the shape
                // to be embossed. The mask covers rows 1 to 18 and columns 1 to 29, so pushed the
                // expected count is 16 + 29 + 18 - 1 = 62, the corner shared by the two frame
                // lines being counted once.
                const COLORREF cr = dc.GetPixel(x, y);
                arrow[y * w + x] = cr != res.m_crBtnFace && cr != res.m_crBtnHilite;
                nArrow += arrow[y * w + x] ? 1 : 0;
            }
        // The arrow, and pushed the inner frame's top and left inside the embossed area.
        ASSERT_EQ(nArrow, bPushed ? 16 + (w - 3) + (h - 3) - 1 : 16);
        // The drawn face is copied before DrawDisabled paints over it; it is the reference for the
        // frame pixels, which must not change.
        std::vector<COLORREF> face(w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                face[y * w + x] = dc.GetPixel(x, y);
        button.DrawDisabled(&dc, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The frame around stays as the face drew it.
                const bool bInside = y >= 1 && y < h - 2 && x >= 1 && x < w - 2;
                // The order of the choices matters: where the arrow and its shifted copy overlap,
                // the shadow colour wins over the highlight. Looking one pixel up and left stays
                // within the array because inside pixels start at row 1 and column 1, and the mask
                // is false along the border.
                const COLORREF crWant = !bInside               ? face[y * w + x]
                                        : arrow[y * w + x]     ? res.m_crBtnShadow
                                        : arrow[(y - 1) * w + x - 1] ? res.m_crBtnHilite
                                                                     : res.m_crBtnFace;
                EXPECT_EQ(dc.GetPixel(x, y), crWant) << x << "," << y;
            }
    }
}

TEST_F(LineDlg, TheFontTextAndTheFontDialogsColourAndAnUntouchedSizeSurviveOk)
{
    // The size is shown as a whole number, "10" for 10.5, but the untouched font must still come
    // back as 10.5. The second row takes face, size and colour from the font dialog instead.
    const struct {
        bool bChoose;
        float fPointSize;
        COLORREF crColor;
        const char* pszText;
    } cases[] = {{false, 10.5f, RGB(0, 0, 128), "10,Arial"}, {true, 14.0f, RGB(255, 0, 0), "14,Liberation Serif"}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            if (c.bChoose) {
                // The steps for the font dialog are queued from within the outer dialog's steps,
                // ahead of the click that opens it, since that click does not return until the
                // font dialog has closed.
                script.RunDialog([&](CDialog& f) {
                    f.SetDlgItemText(CFontDialog::kFaceID, u"Liberation Serif");
                    f.SetDlgItemText(CFontDialog::kSizeID, u"14");
                    static_cast<CFontDialog&>(f).m_comboColor.SetCurSel(9);
                    LtCommand(f, IDOK, BN_CLICKED);
                });
                static_cast<CButton*>(d.GetDlgItem(CFOPageNumberDlg::kChooseFontID))->Click();
            }
            EXPECT_EQ(LtU8(d.GetDlgItemText(CFOPageNumberDlg::kFontTextID)), c.pszText);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOPageNumberDlg dlg;
        FOTextFontRecord rec;
        rec.m_strFaceName = u"Arial";
        rec.m_fPointSize = 10.5f;
        rec.m_nWeight = 700;
        dlg.SetFontInfo(rec);
        dlg.m_crColor = RGB(0, 0, 128);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        FOTextFontRecord out;
        dlg.GetFontInfo(out);
        EXPECT_EQ(out.m_fPointSize, c.fPointSize);
        EXPECT_EQ(out.m_crColor, c.crColor);
        EXPECT_EQ(dlg.m_crColor, c.crColor);
        // The weight of 700 was not touched in either dialog, so it must come through both ways.
        EXPECT_EQ(out.m_nWeight, 700);
    }
    // 12-point Arial shows "12,Arial" at the screen's resolution.
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(LtU8(d.GetDlgItemText(CFOPageNumberDlg::kFontTextID)), "12,Arial");
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOPageNumberDlg dlg;
    FOTextFontRecord rec;
    rec.m_strFaceName = u"Arial";
    rec.m_fPointSize = 12.0f;
    dlg.SetFontInfo(rec);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// A canvas without a window, for the page commands.
class LtCore : public CFOViewCore {
public:
    // There is no window whose cursor could change, so both requests are dropped.
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
};

// The canvas's page number command with the dialog itself: OK on an untouched font keeps the
// page's size, fraction included; a font chosen in the dialog gives the page its size.
TEST_F(LineDlg, ThePageNumberCommandKeepsAnUntouchedFontSize)
{
    // Installs the page number runner and puts the previous one back when the test ends. The
    // setter returns the old runner, so the same lambda serves for both.
    const ScopedRestore<FOPropDialogRunner> runner(
        [](FOPropDialogRunner p) { return FOSetPropDialogRunner(FO_PROPDLG_PAGENUMBER, p); },
        &CFOPageNumberDlg::RunFromValues);
    // The rows without a chosen size must keep their own, including the 10.5 that the dialog shows
    // as a whole number; the last row goes from 10 to 14 through the font dialog.
    const struct {
        float fSize;
        const char16_t* pszChosen;
        float fAfter;
    } cases[] = {{10.0f, nullptr, 10.0f}, {10.5f, nullptr, 10.5f}, {11.0f, nullptr, 11.0f}, {10.0f, u"14", 14.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fSize);
        CFODataModel page;
        LtCore core;
        core.AttachModel(&page);
        page.SetLabelFontFace(u"Arial");
        page.SetLabelFontPointSize(c.fSize, nullptr);
        page.SetHeaderTexts(u"", u"Page &p", u"");
        // A second page given the expected size directly supplies the height to compare with, so
        // no pixel number has to be written down that would depend on the screen.
        CFODataModel sized;
        sized.SetLabelFontPointSize(c.fAfter, nullptr);
        script.RunDialog([&](CDialog& d) {
            if (c.pszChosen) {
                script.RunDialog([&](CDialog& f) {
                    f.SetDlgItemText(CFontDialog::kSizeID, c.pszChosen);
                    LtCommand(f, IDOK, BN_CLICKED);
                });
                static_cast<CButton*>(d.GetDlgItem(CFOPageNumberDlg::kChooseFontID))->Click();
            }
            LtCommand(d, IDOK, BN_CLICKED);
        });
        // The command runs the whole dialog inside this call, so the steps had to be queued before
        // it.
        core.OnPageNumber();
        EXPECT_EQ(page.GetLabelFontPointSize(), c.fAfter);
        EXPECT_EQ(page.GetLabelFontHeight(), sized.GetLabelFontHeight());
        EXPECT_EQ(page.GetHeaderCenter(), CString(u"Page &p"));
        EXPECT_TRUE(page.IsModified());
        // The page and the canvas last for one pass of the loop; the canvas is detached first so
        // that neither goes away while still tied to the other.
        core.AttachModel(nullptr);
    }
}

// Through the page number command, every ">" fills its own field, with each field code of its
// menu in turn, and OK gives each text back to its place on the page.
TEST_F(LineDlg, EachMenuButtonFillsItsOwnFieldWithEveryCode)
{
    using P = CFOPageNumberDlg;
    const ScopedRestore<FOPropDialogRunner> runner(
        [](FOPropDialogRunner p) { return FOSetPropDialogRunner(FO_PROPDLG_PAGENUMBER, p); }, &P::RunFromValues);
    const struct {
        UINT nButton;
        UINT nEdit;
        const char* pszText;  // the page's text before
    } fields[] = {{P::kHeaderLeftButtonID, P::kHeaderLeftID, "hl"},
                  {P::kHeaderCenterButtonID, P::kHeaderCenterID, "hc"},
                  {P::kHeaderRightButtonID, P::kHeaderRightID, "hr"},
                  {P::kFooterLeftButtonID, P::kFooterLeftID, "fl"},
                  {P::kFooterCenterButtonID, P::kFooterCenterID, "fc"},
                  {P::kFooterRightButtonID, P::kFooterRightID, "fr"}};
    const std::vector<std::string> menuTexts = {"Page number",    "Page name",      "Total printed pages",
                                                "Current time",   "Current date (short)",
                                                "Current date (long)", "File name", "File extension",
                                                "File name and extension"};
    // What nine commands in a row leave behind. The last one inserts two codes at once, so the
    // text ends in "&f&e" from the two single commands followed by "&f&e" from the combined one.
    const std::string strCodes = "&p&n&P&t&d&D&f&e&f&e";
    CFODataModel page;
    LtCore core;
    core.AttachModel(&page);
    page.SetHeaderTexts(u"hl", u"hc", u"hr");
    page.SetFooterTexts(u"fl", u"fc", u"fr");
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<P&>(d);
        for (const auto& f : fields) {
            SCOPED_TRACE(f.pszText);
            auto& edit = static_cast<CEdit&>(*d.GetDlgItem(f.nEdit));
            EXPECT_EQ(LtU8(d.GetDlgItemText(f.nEdit)), f.pszText);
            for (UINT nCommand = P::kFirstFieldCommand; nCommand <= P::kLastFieldCommand; ++nCommand) {
                // The caret is moved to the end before each click, so each code is added behind
                // the previous ones and the final text also proves their order.
                const int nEnd = d.GetDlgItemText(f.nEdit).GetLength();
                edit.SetSel(nEnd, nEnd);
                std::vector<std::string> shown;
                // The callback stands in for the user at the open menu: it notes the texts of the
                // entries and returns the command to choose. The texts are compared afterwards,
                // which also shows that the menu was opened at all.
                script.ChooseMenu([&](QMenu& menu) {
                    for (QAction* pAction : menu.actions())
                        shown.push_back(pAction->text().toStdString());
                    return nCommand;
                });
                LtInput(dlg.GetMenuButton(f.nButton), WM_LBUTTONUP, 0);
                QCoreApplication::processEvents();
                EXPECT_EQ(shown, menuTexts);
            }
            // After the menu closes the focus is back in the field, so typing can go on there.
            EXPECT_EQ(CWnd::GetFocus(), &edit);
        }
        LtCommand(d, IDOK, BN_CLICKED);
    });
    core.OnPageNumber();
    const CString texts[6] = {page.GetHeaderLeft(), page.GetHeaderCenter(), page.GetHeaderRight(),
                              page.GetFooterLeft(), page.GetFooterCenter(), page.GetFooterRight()};
    // Each text must come back to the place it came from, its old text first: the left header
    // reads "hl&p&n&P&t&d&D&f&e&f&e". The different two-letter starts would show any two fields
    // that were swapped.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(LtU8(texts[i]), fields[i].pszText + strCodes) << i;
    core.AttachModel(nullptr);
}

// ---- Grid

TEST_F(LineDlg, TheGridDialogShowsThePageUnitAndRefusesASpacingThatIsNoNumber)
{
    using G = CFOGridDlg;
    for (int nUnit : {0, 3}) {
        CFODataModel page;
        page.SetMeasureUnitValue(nUnit);
        // The unit text is asked from the page and compared with the labels, so the test holds for
        // both units without naming either.
        CString strUnit;
        page.GetUnitText(strUnit);
        EXPECT_FALSE(strUnit.IsEmpty());
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOGridDlg&>(d);
            EXPECT_EQ(LtU8(d.GetDlgItemText(G::kHorzUnitID)), LtU8(strUnit));
            EXPECT_EQ(LtU8(d.GetDlgItemText(G::kVertUnitID)), LtU8(strUnit));
            CComboBox& types = dlg.GetTypeCombo();
            std::vector<std::string> names;
            for (int i = 0; i < types.GetCount(); ++i) {
                CString s;
                types.GetLBText(i, s);
                names.push_back(LtU8(s));
            }
            EXPECT_EQ(names, (std::vector<std::string>{"Cross Line", "Dot", "Rectangle", "Visio"}));
            EXPECT_EQ(types.GetCurSel(), 2);
            EXPECT_EQ(d.IsDlgButtonChecked(G::kSnapID), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(G::kGlueHandlesID), 1u);
            EXPECT_EQ(d.IsDlgButtonChecked(G::kGlueSpotsID), 0u);
            EXPECT_EQ(dlg.GetBackColorButton().GetList()->GetDefaultColor(), RGB(0, 0, 0));
            // Texts that are no spacing: each refused with a message, the dialog left open.
            for (const char16_t* pszBad : {u"abc", u"nan", u"inf", u"-inf"}) {
                // Number parsers in the manner of strtod accept "nan" and "inf", so a test for
                // "did it parse" would let them through. The four refusals account for the four
                // messages counted after the run.
                d.SetDlgItemText(G::kVertID, pszBad);
                script.AnswerMessageBox(IDOK);
                LtCommand(d, IDOK, BN_CLICKED);
                EXPECT_TRUE(dlg.IsModal()) << LtU8(CString(pszBad));
            }
            d.SetDlgItemText(G::kVertID, u"2.5");
            static_cast<CButton*>(d.GetDlgItem(G::kGlueSpotsID))->Click();
            types.SetCurSel(3);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        FOPropDialogRun run;
        run.pModel = &page;
        // One spacing and the grid type are given and the initial set is a copy. The horizontal
        // spacing is not touched and must stay 1.25, while the vertical one becomes 2.5 and the
        // type goes from 2 to 3.
        run.values.SetDouble(FOGridKey(0), 1.25);
        run.values.SetInt(FOGridKey(8), 2);
        run.initial = run.values;
        ASSERT_EQ(CFOGridDlg::RunFromValues(run), IDOK);
        EXPECT_EQ(script.m_messages.size(), 4u);
        script.m_messages.clear();
        EXPECT_TRUE(run.bChanged);
        EXPECT_EQ(run.values.GetDouble(FOGridKey(0)), 1.25);
        EXPECT_EQ(run.values.GetDouble(FOGridKey(1)), 2.5);
        EXPECT_TRUE(run.values.GetBool(FOGridKey(5)));
        EXPECT_EQ(run.values.GetInt(FOGridKey(8)), 3);
    }
}

// ---- Word Art

TEST_F(LineDlg, WordArtSizesMatchByNumberAndAMissingFaceFallsBackToTheFirst)
{
    using W = CFOWordArtDlg;
    // This test uses the line fixture, which does not check for the font, so the check is made
    // here.
    if (!QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // Sizes are whole numbers in this dialog: picking "10.5 pt" gives 10. An unknown face is
    // replaced by the first one of the list, and that alone sets the changed flag. The last row
    // empties the text, which OK refuses, and so ends in IDCANCEL.
    const struct {
        const char16_t* pszFace;
        int nSize;
        const char16_t* pszPick;  // the size entry chosen, or none
        const char16_t* pszText;
        int nResult;
        int nSizeOut;
        BOOL bChanged;
    } cases[] = {
        {u"Liberation Sans", 144, nullptr, nullptr, IDOK, 144, FALSE},
        {u"Liberation Sans", 24, nullptr, nullptr, IDOK, 24, FALSE},
        {u"Liberation Sans", 144, u"10.5 pt", nullptr, IDOK, 10, TRUE},
        {u"No Such Face", 144, nullptr, nullptr, IDOK, 144, TRUE},
        // A Windows face with an installed stand-in stays (it is drawn by the stand-in).
        {u"Arial", 144, nullptr, nullptr, IDOK, 144, FALSE},
        {u"Liberation Sans", 144, nullptr, u"", IDCANCEL, 144, FALSE},
    };
    for (const auto& c : cases) {
        CString strFirst;
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOWordArtDlg&>(d);
            ASSERT_GT(dlg.GetFaceCombo().GetCount(), 0);
            dlg.GetFaceCombo().GetLBText(0, strFirst);
            CString strPrev;
            for (int i = 1; i < dlg.GetFaceCombo().GetCount(); ++i) {
                dlg.GetFaceCombo().GetLBText(i - 1, strPrev);
                CString strNext;
                dlg.GetFaceCombo().GetLBText(i, strNext);
                EXPECT_LE(strPrev.CompareNoCase(strNext), 0);
            }
            EXPECT_EQ(dlg.GetSizeCombo().GetCount(), 32);
            if (c.pszPick) {
                dlg.GetSizeCombo().SetCurSel(dlg.GetSizeCombo().FindStringExact(-1, c.pszPick));
                // Selecting an entry from code sends no notice to the dialog, so the one a user's
                // pick would cause is sent by hand.
                LtCommand(d, W::kSizeID, CBN_SELCHANGE);
                EXPECT_EQ(dlg.m_nSize, 10);
            }
            // Bold twice is bold no more.
            for (int i = 0; i < 2; ++i)
                static_cast<CButton*>(d.GetDlgItem(W::kBoldID))->Click();
            EXPECT_FALSE(dlg.m_bBold);
            LOGFONT lf{};
            ASSERT_NE(dlg.GetPreviewFont(), nullptr);
            // The weight is read from the font made for the preview, so a Bold flag that changed
            // without a new font would be caught.
            dlg.GetPreviewFont()->GetLogFont(&lf);
            EXPECT_EQ(lf.lfWeight, FW_NORMAL);
            if (c.pszText) {
                d.SetDlgItemText(W::kTextID, c.pszText);
                LtCommand(d, IDOK, BN_CLICKED);
                EXPECT_TRUE(dlg.IsModal());
                LtCommand(d, IDCANCEL, BN_CLICKED);
                return;
            }
            LtCommand(d, IDOK, BN_CLICKED);
        });
        CFOWordArtDlg dlg;
        dlg.m_strFace = dlg.m_strInitFace = c.pszFace;
        dlg.m_nSize = dlg.m_nInitSize = c.nSize;
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.m_nSize, c.nSizeOut);
        EXPECT_EQ(dlg.m_bChanged, c.bChanged) << LtU8(CString(c.pszFace)) << " " << c.nSize;
        // The first list entry was noted while the dialog was open, because the combo box cannot
        // be asked after it has closed.
        if (CString(c.pszFace) == u"No Such Face") {
            EXPECT_EQ(LtU8(dlg.m_strFace), LtU8(strFirst));
        } else if (c.nResult == IDOK) {
            EXPECT_EQ(LtU8(dlg.m_strFace), LtU8(CString(c.pszFace)));
        }
    }
}

// The preview text stands selected whenever the preview changes, so what the user types
// replaces it; an empty text is refused with the edit focused.
TEST_F(LineDlg, WordArtTypingReplacesTheSelectedPreviewText)
{
    using W = CFOWordArtDlg;
    std::vector<std::string> typed;
    bool bFocus = false;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOWordArtDlg&>(d);
        LtActivate(d);
        auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(W::kTextID)->GetWidget());
        ASSERT_NE(e, nullptr);
        // The key press carries no Shift, so it types a small "h". It replaces the whole text only
        // if the text was selected when the dialog opened.
        QTest::keyClick(e, Qt::Key_H);
        typed.push_back(e->text().toStdString());
        // The selection is removed on purpose. The Italic click changes the preview and must
        // select the text again; if it did not, the next key would give "hk" instead of "k".
        e->deselect();
        static_cast<CButton*>(d.GetDlgItem(W::kItalicID))->Click();
        QTest::keyClick(e, Qt::Key_K);
        typed.push_back(e->text().toStdString());
        d.SetDlgItemText(W::kTextID, u"");
        LtCommand(d, IDOK, BN_CLICKED);
        EXPECT_TRUE(dlg.IsModal());
        bFocus = CWnd::GetFocus() == d.GetDlgItem(W::kTextID);
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    CFOWordArtDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, (std::vector<std::string>{"h", "k"}));
    EXPECT_TRUE(bFocus);
}

// The runner the canvas calls: each value out as the user left it, the changed flag set by
// any one of them, and the preview font scaled for the canvas.
TEST_F(LineDlg, WordArtRunnerReturnsEachValueAndItsChange)
{
    using W = CFOWordArtDlg;
    // One action per case, so a flag that ignores one of the values shows up. Choosing the size
    // that is already set sends the same notice as a new size but must not count as a change.
    enum Act { kNone, kText, kBold, kItalic, kSameSize, kOtherSize };
    const struct {
        Act act;
        BOOL bChanged;
        const char* pszText;
        int nSize, nWeight;
        bool bItalic;
    } cases[] = {
        {kNone, FALSE, "Word", 24, FW_BOLD, true},      {kText, TRUE, "Other", 24, FW_BOLD, true},
        {kBold, TRUE, "Word", 24, FW_NORMAL, true},     {kItalic, TRUE, "Word", 24, FW_BOLD, false},
        {kSameSize, FALSE, "Word", 24, FW_BOLD, true},  {kOtherSize, TRUE, "Word", 36, FW_BOLD, true},
    };
    CFODataModel page;
    LtCore core;
    core.AttachModel(&page);
    // With this mapping mode the canvas scales font sizes, which the check of the preview height
    // depends on.
    core.SetMapModeValue(MM_LOMETRIC);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.act);
        LOGFONT lf{};
        UINT nBoldShown = 0, nItalicShown = 0;
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOWordArtDlg&>(d);
            nBoldShown = d.IsDlgButtonChecked(W::kBoldID);
            nItalicShown = d.IsDlgButtonChecked(W::kItalicID);
            if (c.act == kText)
                d.SetDlgItemText(W::kTextID, u"Other");
            if (c.act == kBold || c.act == kItalic)
                static_cast<CButton*>(d.GetDlgItem(c.act == kBold ? W::kBoldID : W::kItalicID))->Click();
            if (c.act == kSameSize || c.act == kOtherSize) {
                dlg.GetSizeCombo().SetCurSel(dlg.GetSizeCombo().FindStringExact(-1, c.act == kSameSize ? u"24 pt" : u"36 pt"));
                LtCommand(d, W::kSizeID, CBN_SELCHANGE);
            }
            ASSERT_NE(dlg.GetPreviewFont(), nullptr);
            // The font description is copied out before OK, while the dialog that owns the preview
            // font is still open.
            dlg.GetPreviewFont()->GetLogFont(&lf);
            LtCommand(d, IDOK, BN_CLICKED);
        });
        FOPropDialogRun run;
        run.pView = &core;
        run.values.SetString(FOWordArtKey(0), u"Word");
        run.values.SetString(P_ID_FONT_FACENAME, u"Liberation Serif");
        run.values.SetInt(P_ID_FONT_POINTSIZE, 24);
        run.values.SetInt(P_ID_FONT_WEIGHT, FW_BOLD);
        run.values.SetBool(P_ID_FONT_ITALIC, TRUE);
        // The copy is the baseline for the changed flag; it is made after the five values are set,
        // so they start out equal.
        run.initial = run.values;
        ASSERT_EQ(CFOWordArtDlg::RunFromValues(run), IDOK);
        EXPECT_EQ(nBoldShown, 1u);
        EXPECT_EQ(nItalicShown, 1u);
        EXPECT_EQ(run.bChanged, c.bChanged);
        EXPECT_EQ(LtU8(run.values.GetString(FOWordArtKey(0))), c.pszText);
        EXPECT_EQ(LtU8(run.values.GetString(P_ID_FONT_FACENAME)), "Liberation Serif");
        EXPECT_EQ(run.values.GetInt(P_ID_FONT_POINTSIZE), c.nSize);
        EXPECT_EQ(run.values.GetInt(P_ID_FONT_WEIGHT), c.nWeight);
        EXPECT_EQ(run.values.GetBool(P_ID_FONT_ITALIC) != 0, c.bItalic);
        // The preview shows the choice at the canvas's scale.
        double dHeight = c.nSize;
        core.AdjustFontPointSize(&dHeight);
        // First makes sure that the scaling changes the number at all. Without this the next check
        // would also pass for a preview that ignored the canvas.
        EXPECT_NE(static_cast<int>(dHeight), c.nSize);
        EXPECT_EQ(lf.lfHeight, static_cast<int>(dHeight));
        EXPECT_EQ(lf.lfWeight, c.nWeight);
        EXPECT_EQ(lf.lfItalic != 0, c.bItalic);
    }
    // Cancel leaves the values as they came.
    script.RunDialog([&](CDialog& d) {
        // The text is changed before the cancel, so the value that stays "Kept" shows that edits
        // are written back on OK alone.
        d.SetDlgItemText(W::kTextID, u"Gone");
        LtCommand(d, IDCANCEL, BN_CLICKED);
    });
    FOPropDialogRun run;
    run.values.SetString(FOWordArtKey(0), u"Kept");
    run.initial = run.values;
    EXPECT_EQ(CFOWordArtDlg::RunFromValues(run), IDCANCEL);
    EXPECT_EQ(LtU8(run.values.GetString(FOWordArtKey(0))), "Kept");
    EXPECT_FALSE(run.bChanged);
}

// ---- Real windows

class XDisplayLineTextDialogs : public LineDlg {
protected:
    void SetUp() override
    {
        // These tests move the real pointer and take screenshots, so they need an X server, Qt's
        // xcb platform and the three command line tools. Where one is missing they are skipped and
        // do not fail.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
    // The tool sends its input through the X server, so the events reach the application later;
    // the event loop is pumped afterwards to let them in.
    static void Xdo(const QStringList& args, int nPump = 150)
    {
        xdisplay::Tool(QStringLiteral("xdotool"), args);
        xdisplay::Pump(nPump);
    }
    // The point comes in client coordinates and by value, so converting it to the screen leaves
    // the caller's copy alone. The pointer is moved first and pressed in a second step, giving the
    // window time to notice the hover.
    static void ClickAt(CWnd& w, CPoint pt)
    {
        w.ClientToScreen(&pt);
        Xdo({QStringLiteral("mousemove"), QString::number(pt.x), QString::number(pt.y)}, 80);
        Xdo({QStringLiteral("click"), QStringLiteral("1")}, 300);
    }
};

TEST_F(XDisplayLineTextDialogs, LinePropertiesDrivenByTheMouseAndKeysGiveTheValuesAndTheScreenShowsTheGrab)
{
    QWidget* pActive = QApplication::activeWindow();
    // A steady caret, so the screenshot and the grab show the same edit box.
    const int nFlashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    COLORREF crPicked = RGB(0, 0, 0);
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLinePropDlg&>(d);
        QWidget* w = d.GetWidget();
        w->activateWindow();
        w->raise();
        // The window must be on the screen before it is photographed or clicked; showing it is
        // asynchronous under X.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);

        // The screen shows what the dialog grabs.
        Xdo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}, 300);
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_lineprop_grab.png");
        const QString shotFile = dir + QStringLiteral("/qv_lineprop_shot.png");
        // The format without alpha matches the screenshot, which has none, so the comparison is
        // about colours alone.
        ASSERT_TRUE(w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
        const QPoint o = w->mapToGlobal(QPoint(0, 0));
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(w->width()).arg(w->height()).arg(o.x()).arg(o.y()),
                        QStringLiteral("+repage"), shotFile});
        QString compared;
        // The AE metric counts the pixels that differ, so "0" means that the screen and the grab
        // are identical.
        xdisplay::Tool(QStringLiteral("compare"),
                       {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")},
                       &compared);
        EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));

        // A colour cell clicked in the button's popup reaches the dialog.
        CRect rc;
        dlg.GetColorButton().GetClientRect(&rc);
        ClickAt(dlg.GetColorButton(), rc.CenterPoint());
        FOPPickerBaseWnd& popup = dlg.GetColorButton().GetPopup();
        ASSERT_TRUE(xdisplay::WaitFor([&] {
            QWidget* pw = popup.GetWidget();
            return popup.GetState() == FOPPickerBaseWnd::kStateOpen && pw && pw->windowHandle() &&
                   pw->windowHandle()->isExposed();
        }));
        xdisplay::Pump(200);
        CPoint cell = popup.GetItemRect(2 + 15).CenterPoint();
        popup.ClientToScreen(&cell);
        Xdo({QStringLiteral("mousemove"), QString::number(cell.x), QString::number(cell.y)}, 80);
        // The click waits until the popup itself reports the cell as hot. Clicking earlier could
        // hit before the popup has followed the pointer.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return popup.GetHotIndex() == 2 + 15; }))
            << "hot item " << popup.GetHotIndex();
        // Hovering may have brought up a tooltip, a window of its own that could lie in the way of
        // the click.
        QToolTip::hideText();
        Xdo({QStringLiteral("click"), QStringLiteral("1")}, 300);
        EXPECT_TRUE(xdisplay::WaitFor([&] { return dlg.m_crLine != RGB(0, 0, 0); })) << "state " << popup.GetState();
        // Kept in a variable outside the lambda, so the result can be compared after the dialog
        // has closed. The exact colour is not fixed by the test, just that it is no longer black.
        crPicked = dlg.GetColorButton().GetColor();
        EXPECT_EQ(dlg.m_crLine, crPicked);
        EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
        EXPECT_EQ(dlg.GetSample().GetShape().GetLineColor(), dlg.m_crLine);

        // The start arrow width typed, then Return takes OK.
        CWnd* pEdit = d.GetDlgItem(CFOLinePropDlg::kStartWidthID);
        pEdit->GetClientRect(&rc);
        ClickAt(*pEdit, rc.CenterPoint());
        // Selects the old number first, so that "30" replaces it and is not added to it.
        Xdo({QStringLiteral("key"), QStringLiteral("ctrl+a")});
        Xdo({QStringLiteral("type"), QStringLiteral("30")});
        EXPECT_EQ(dlg.m_nStartArrowWidth, 30);
        Xdo({QStringLiteral("key"), QStringLiteral("Return")}, 300);
        // Return ends the dialog through the X server and thus with a delay; either sign of the
        // end, no longer modal or no longer visible, is accepted.
        EXPECT_TRUE(xdisplay::WaitFor([&] { return !dlg.IsModal() || !w->isVisible(); }));
    });
    CFOLinePropDlg dlg;
    dlg.m_crLine = dlg.m_crInitLine = RGB(0, 0, 0);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.m_bModified);
    EXPECT_EQ(dlg.m_nStartArrowWidth, 30);
    EXPECT_NE(crPicked, RGB(0, 0, 0));
    EXPECT_EQ(dlg.m_crLine, crPicked);
    // The blink time belongs to the whole application, so the old value is put back for the tests
    // that follow, and the window that was active before gets its activation back.
    QApplication::setCursorFlashTime(nFlashTime);
    if (pActive)
        pActive->activateWindow();
}

}  // namespace

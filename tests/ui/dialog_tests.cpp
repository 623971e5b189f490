// Dialogs from templates: data exchange both ways, validation that keeps the dialog open,
// Cancel, keys, controls and their notifications by id, modeless dialogs.
#include "afxjoints.h"
#include "afxwin.h"
#include "ui_test_util.h"
#include "shellopen.h"

#include "../support/scoped_restore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The ids are shared by the template, the exchange and the message map of ExchangeDlg, so a
// renumbered control has to change in one place only. IDC_AFTER is the one control of them that
// takes no part in the exchange.
constexpr UINT IDD_EXCHANGE = 5001;
constexpr UINT IDC_NAME = 1001, IDC_COUNT = 1002, IDC_RATIO = 1003, IDC_FLAG = 1004;
constexpr UINT IDC_R1 = 1005, IDC_R2 = 1006, IDC_R3 = 1007, IDC_KIND = 1008, IDC_CITY = 1009, IDC_AFTER = 1010;
constexpr UINT IDS_CAPTION = 61001;

// Runs in every ExchangeDlg constructor, so a test needs no set-up of its own and the same id is
// registered again and again with equal content. The caption goes in as a string resource and is
// found through nCaptionID.
void RegisterTemplate()
{
    AfxSetStringResource(IDS_CAPTION, u"Exchange");
    AFX_DIALOG_TEMPLATE t;
    t.nCaptionID = IDS_CAPTION;
    t.rect = CRect(0, 0, 220, 160);
    const DWORD tab = WS_TABSTOP;
    // The order of the items matters: it is the tab order that the WM_NEXTDLGCTL test walks, and
    // it bounds the radio group, which runs from the WS_GROUP of IDC_R1 up to the next WS_GROUP,
    // at IDC_AFTER. R2, R3 and IDC_AFTER have no WS_TABSTOP.
    t.items = {
        {u"EDIT", IDC_NAME, u"", 0, CRect(10, 10, 110, 24), tab | ES_AUTOHSCROLL},
        {u"EDIT", IDC_COUNT, u"", 0, CRect(10, 30, 110, 44), tab},
        {u"EDIT", IDC_RATIO, u"", 0, CRect(10, 50, 110, 64), tab},
        {u"BUTTON", IDC_FLAG, u"Flag", 0, CRect(120, 10, 200, 24), tab | BS_AUTOCHECKBOX},
        {u"BUTTON", IDC_R1, u"One", 0, CRect(120, 30, 200, 44), tab | WS_GROUP | BS_AUTORADIOBUTTON},
        {u"BUTTON", IDC_R2, u"Two", 0, CRect(120, 50, 200, 64), BS_AUTORADIOBUTTON},
        {u"BUTTON", IDC_R3, u"Three", 0, CRect(120, 70, 200, 84), BS_AUTORADIOBUTTON},
        {u"BUTTON", IDC_AFTER, u"Not in the group", 0, CRect(120, 90, 200, 104), WS_GROUP | BS_AUTORADIOBUTTON},
        {u"COMBOBOX", IDC_KIND, u"", 0, CRect(10, 70, 110, 120), tab | CBS_DROPDOWNLIST},
        {u"COMBOBOX", IDC_CITY, u"", 0, CRect(10, 90, 110, 140), tab | CBS_DROPDOWN},
        {u"BUTTON", IDOK, u"OK", 0, CRect(60, 135, 110, 150), tab | BS_DEFPUSHBUTTON},
        {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(120, 135, 170, 150), tab},
    };
    AfxRegisterDialogTemplate(IDD_EXCHANGE, t);
}

class ExchangeDlg : public CDialog {
public:
    // The base gets no more than the id, so the template may be registered after it in the body;
    // it has to be there before Create or DoModal looks it up.
    ExchangeDlg() : CDialog(IDD_EXCHANGE) { RegisterTemplate(); }
    CString m_strName = u"Anna";
    int m_nCount = 7;
    double m_dRatio = 2.5;
    int m_bFlag = 1;
    int m_nRadio = 1;
    int m_nKind = 2;
    CString m_strCity = u"Oslo";
    CComboBox m_kind;
    int m_nChanges = 0;
    int m_nClicks = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        return TRUE;
    }
    // One routine serves both directions: pDX decides whether members go to the controls or
    // controls to the members. The calls run in this order, so a refused field leaves the earlier
    // members already stored.
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Has to come first, because the lines below use m_kind as the live control of the dialog.
        DDX_Control(pDX, IDC_KIND, m_kind);
        // The empty list marks the first pass. Both lists are filled before the DDX_CB calls, as
        // index 2 and "Oslo" can be selected only once the entries exist; later passes must not
        // add them again.
        if (m_kind.GetCount() == 0) {
            for (const char16_t* s : {u"Line", u"Box", u"Ellipse"}) {
                // Taken in a statement of its own, before AddString makes the list longer: the
                // entries get 100, 101 and 102. Within one call the order in which the arguments
                // are evaluated would be open.
                const DWORD_PTR nData = 100 + m_kind.GetCount();
                m_kind.SetItemData(m_kind.AddString(s), nData);
            }
            auto* city = static_cast<CComboBox*>(GetDlgItem(IDC_CITY));
            for (const char16_t* s : {u"Bergen", u"Oslo", u"Tromso"})
                city->AddString(s);
        }
        DDX_Text(pDX, IDC_NAME, m_strName);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        // Checks the member that the line above has just stored, so it stays directly behind it:
        // the refusal then concerns the edit of IDC_COUNT. With 150 typed, m_nCount is already 150
        // when the message appears.
        DDV_MinMaxInt(pDX, m_nCount, 0, 100);
        DDX_Text(pDX, IDC_RATIO, m_dRatio);
        DDX_Check(pDX, IDC_FLAG, m_bFlag);
        // Takes the first button of the group and an index counted from 0: m_nRadio 1 means
        // IDC_R2, and IDC_R3 reads back as 2.
        DDX_Radio(pDX, IDC_R1, m_nRadio);
        DDX_CBIndex(pDX, IDC_KIND, m_nKind);
        DDX_CBString(pDX, IDC_CITY, m_strCity);
    }
    void OnNameChange() { ++m_nChanges; }
    void OnFlagClicked() { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ExchangeDlg, CDialog)
    ON_EN_CHANGE(IDC_NAME, &ExchangeDlg::OnNameChange)
    ON_BN_CLICKED(IDC_FLAG, &ExchangeDlg::OnFlagClicked)
END_MESSAGE_MAP()

template <class W>
W* Item(CDialog& d, UINT id)
{
    // Null stands for two cases, no control with this id and a widget of another class than W.
    // Most callers use the result directly, so W must fit the control's kind in the template.
    CWnd* w = d.GetDlgItem(static_cast<int>(id));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

// Clicks a check box or radio button on its mark.
void ClickMark(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

// Works through key events rather than setText, so the edit behaves as under a user's hands. The
// Delete key empties the field by itself, which makes an empty text work too: keyClicks then types
// nothing. A failed ASSERT leaves this helper, not the calling test.
void Retype(CDialog& d, UINT id, const QString& text)
{
    QLineEdit* e = Item<QLineEdit>(d, id);
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

TEST(DialogExchange, ShowsMembersAndReadsBackTheEdits)
{
    TestScript script;
    ExchangeDlg dlg;
    // The function is only handed over here; it runs while DoModal below has the dialog open,
    // after the first exchange has filled the controls.
    script.RunDialog([](CDialog& d) {
        // What the members put there.
        EXPECT_EQ(Item<QLineEdit>(d, IDC_NAME)->text(), u"Anna");
        EXPECT_EQ(Item<QLineEdit>(d, IDC_COUNT)->text(), u"7");
        EXPECT_EQ(Item<QLineEdit>(d, IDC_RATIO)->text(), u"2.5");
        EXPECT_TRUE(Item<QCheckBox>(d, IDC_FLAG)->isChecked());
        EXPECT_TRUE(Item<QRadioButton>(d, IDC_R2)->isChecked());
        EXPECT_FALSE(Item<QRadioButton>(d, IDC_R1)->isChecked());
        EXPECT_EQ(Item<QComboBox>(d, IDC_KIND)->currentText(), u"Ellipse");
        EXPECT_EQ(Item<QComboBox>(d, IDC_CITY)->currentText(), u"Oslo");
        EXPECT_EQ(d.GetWindowText(), CString(u"Exchange"));
        // Edited as a user would.
        Retype(d, IDC_NAME, QStringLiteral("Berit"));
        Retype(d, IDC_COUNT, QStringLiteral("42"));
        Retype(d, IDC_RATIO, QStringLiteral("-0.125"));
        ClickMark(Item<QCheckBox>(d, IDC_FLAG));
        ClickMark(Item<QRadioButton>(d, IDC_R3));
        // The radio after the next WS_GROUP is a group of its own.
        ClickMark(Item<QRadioButton>(d, IDC_AFTER));
        Item<QComboBox>(d, IDC_KIND)->setCurrentIndex(0);
        // Only a combo box that can be edited has a line edit, which CBS_DROPDOWN gives and
        // CBS_DROPDOWNLIST does not. "Narvik" is not in the list, so the member must come from the
        // typed text.
        QLineEdit* city = Item<QComboBox>(d, IDC_CITY)->lineEdit();
        city->selectAll();
        QTest::keyClicks(city, QStringLiteral("Narvik"));
        QTest::mouseClick(Item<QPushButton>(d, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strName, CString(u"Berit"));
    EXPECT_EQ(dlg.m_nCount, 42);
    EXPECT_DOUBLE_EQ(dlg.m_dRatio, -0.125);
    EXPECT_EQ(dlg.m_bFlag, 0);
    // IDC_R3 is the third of the group. The later click on IDC_AFTER has not unchecked it, as that
    // button belongs to another group.
    EXPECT_EQ(dlg.m_nRadio, 2);
    EXPECT_EQ(dlg.m_nKind, 0);
    EXPECT_EQ(dlg.m_strCity, CString(u"Narvik"));
    // Typing notified the parent by id; the check box click too.
    EXPECT_GE(dlg.m_nChanges, 5);
    // Exactly one: setting the check box from m_bFlag at the start must not count as a click.
    EXPECT_EQ(dlg.m_nClicks, 1);
    EXPECT_FALSE(dlg.IsWindow());
}

TEST(DialogExchange, OutOfRangeValueKeepsTheDialogOpenAndFocusesTheEdit)
{
    TestScript script;
    ExchangeDlg dlg;
    script.RunDialog([&script](CDialog& d) {
        // Qt reports a focus widget only for the active window, so the focus check below needs the
        // dialog activated first.
        QApplication::setActiveWindow(d.GetWidget());
        Retype(d, IDC_COUNT, QStringLiteral("150"));
        // The answer is queued before the click, because the message box opens and has to be
        // answered inside the click on OK.
        script.AnswerMessageBox(IDOK);
        QTest::mouseClick(Item<QPushButton>(d, IDOK), Qt::LeftButton);
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0], CString(u"Please enter an integer between 0 and 100."));
        EXPECT_TRUE(d.IsWindowVisible());
        QLineEdit* count = Item<QLineEdit>(d, IDC_COUNT);
        EXPECT_EQ(QApplication::focusWidget(), count);
        // The whole refused text is selected, so the user's next key replaces it.
        EXPECT_EQ(count->selectedText(), u"150");
        // Not a number at all.
        Retype(d, IDC_COUNT, QStringLiteral("12x"));
        script.AnswerMessageBox(IDOK);
        // Return in the edit acts as the default button, so it runs the same exchange and meets
        // the same refusal as a click on OK.
        QTest::keyClick(count, Qt::Key_Return);
        ASSERT_EQ(script.m_messages.size(), 2u);
        EXPECT_EQ(script.m_messages[1], CString(u"Please enter an integer."));
        // A good value and Return (from inside the edit) closes it with IDOK.
        Retype(d, IDC_COUNT, QStringLiteral("100"));
        QTest::keyClick(count, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The upper bound itself is accepted.
    EXPECT_EQ(dlg.m_nCount, 100);
}

// A text a number field cannot hold is refused with the message of its kind and the dialog stays
// open; a text that is no number leaves the member as it was, one out of range has been stored.
TEST(DialogExchange, TextsThatAreNoNumberOfTheFieldAreRefusedWithTheirMessage)
{
    const struct {
        UINT nID;
        const char16_t* pszText;
        const char16_t* pszMessage;
        // What m_nCount holds after the refusal. -1 and 101 are integers and get stored before the
        // range check; 2147483648 is one more than a 32-bit int holds, so it fails as a number and
        // the 7 remains. In the IDC_RATIO rows the count field is untouched and reads back as 7.
        int nCountAfter;
    } cases[] = {
        {IDC_COUNT, u"", u"Please enter an integer.", 7},
        {IDC_COUNT, u"-1", u"Please enter an integer between 0 and 100.", -1},
        {IDC_COUNT, u"101", u"Please enter an integer between 0 and 100.", 101},
        {IDC_COUNT, u"2147483648", u"Please enter an integer.", 7},
        {IDC_COUNT, u"-2147483649", u"Please enter an integer.", 7},
        {IDC_RATIO, u"abc", u"Please enter a number.", 7},
        {IDC_RATIO, u"nan", u"Please enter a number.", 7},
        {IDC_RATIO, u"inf", u"Please enter a number.", 7},
        {IDC_RATIO, u"", u"Please enter a number.", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.pszText).ToUtf8());
        // Script and dialog are made anew for each case, so the message list starts empty and the
        // members start at 7 and 2.5.
        TestScript script;
        ExchangeDlg dlg;
        script.RunDialog([&](CDialog& d) {
            Retype(d, c.nID, QString::fromUtf16(c.pszText));
            script.AnswerMessageBox(IDOK);
            QTest::mouseClick(Item<QPushButton>(d, IDOK), Qt::LeftButton);
            EXPECT_TRUE(d.IsWindowVisible());
            // The dialog is still open after the refusal and DoModal would not return, so it is
            // cancelled. Cancel does not undo the exchange: a stored 101 stays in m_nCount.
            QTest::mouseClick(Item<QPushButton>(d, IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(script.m_messages, std::vector<CString>{CString(c.pszMessage)});
        EXPECT_EQ(dlg.m_nCount, c.nCountAfter);
        EXPECT_DOUBLE_EQ(dlg.m_dRatio, 2.5);
    }
}

TEST(DialogExchange, CancelAndEscapeLeaveTheMembers)
{
    for (const bool escape : {false, true}) {
        TestScript script;
        ExchangeDlg dlg;
        script.RunDialog([escape](CDialog& d) {
            Retype(d, IDC_NAME, QStringLiteral("Changed"));
            // 500 is out of range on purpose: if cancelling read the controls, the range check
            // would ask for a message box that has no answer here, and m_nCount would no longer be
            // 7.
            Retype(d, IDC_COUNT, QStringLiteral("500"));
            if (escape)
                QTest::keyClick(Item<QLineEdit>(d, IDC_NAME), Qt::Key_Escape);
            else
                QTest::mouseClick(Item<QPushButton>(d, IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << escape;
        EXPECT_EQ(dlg.m_strName, CString(u"Anna"));
        EXPECT_EQ(dlg.m_nCount, 7);
    }
}

TEST(DialogExchange, NextDlgCtlMovesAmongTheTabStops)
{
    TestScript script;
    ExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    QApplication::setActiveWindow(dlg.GetWidget());
    dlg.GetDlgItem(IDC_RATIO)->EnableWindow(FALSE);
    struct Case {
        UINT nFrom;
        // With lParam 0 this is a direction, 0 for the next control and 1 for the previous. From
        // IDC_COUNT forward the disabled IDC_RATIO is skipped and IDC_FLAG gets the focus; from
        // IDC_R1 forward R2, R3 and IDC_AFTER are skipped and IDC_KIND is reached.
        WPARAM wParam;
        LPARAM lParam;
        UINT nTo;
    };
    // Radio buttons without WS_TABSTOP and a disabled edit are passed over; the ends wrap.
    const Case cases[] = {
        {IDC_NAME, 0, 0, IDC_COUNT},  {IDC_COUNT, 0, 0, IDC_FLAG}, {IDC_FLAG, 1, 0, IDC_COUNT},
        {IDC_R1, 0, 0, IDC_KIND},     {IDC_KIND, 1, 0, IDC_R1},    {IDCANCEL, 0, 0, IDC_NAME},
        {IDC_NAME, 1, 0, IDCANCEL},   {IDC_NAME, 0, 1, IDC_FLAG},  // lParam 1: wParam is the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFrom);
        CWnd* pFrom = dlg.GetDlgItem(static_cast<int>(c.nFrom));
        pFrom->SetFocus();
        QCoreApplication::processEvents();
        // The move starts from the control that has the focus, so a case counts only if the focus
        // has really arrived at pFrom.
        ASSERT_EQ(CWnd::GetFocus(), pFrom);
        CWnd* pTo = dlg.GetDlgItem(static_cast<int>(c.nTo));
        // With lParam 1 the message carries the handle of the target itself, and the direction in
        // the row is not used.
        const WPARAM wParam = c.lParam ? reinterpret_cast<WPARAM>(pTo->GetSafeHwnd()) : c.wParam;
        dlg.SendMessage(WM_NEXTDLGCTL, wParam, c.lParam);
        EXPECT_EQ(CWnd::GetFocus(), pTo);
    }
    dlg.DestroyWindow();
}

// A global, because the help hook is a plain function pointer and its lambda can capture nothing.
UINT g_helpId = 0;

#ifndef NDEBUG
// Of two controls with one id a dialog reaches only the first: such a template stops a checked
// build where it is registered; labels share the static id.
TEST(DialogTemplateDeathTest, TwoControlsWithOneIdStopACheckedBuild)
{
    AFX_DIALOG_TEMPLATE labels;
    labels.items = {{u"STATIC", 0xFFFF, u"&Name:", 0, CRect(7, 7, 50, 15), SS_LEFT},
                    {u"STATIC", 0xFFFF, u"&City:", 0, CRect(7, 27, 50, 35), SS_LEFT},
                    {u"EDIT", 1001, u"", 0, CRect(60, 7, 150, 21), WS_TABSTOP},
                    {u"EDIT", 1002, u"", 0, CRect(60, 27, 150, 41), WS_TABSTOP}};
    // The template with two statics of id 0xFFFF is registered first, to show that the shared
    // static id is accepted and that the repeated 1001 alone causes the stop below.
    AfxRegisterDialogTemplate(49990, labels);
    ASSERT_NE(AfxFindDialogTemplate(49990), nullptr);
    AFX_DIALOG_TEMPLATE shared = labels;
    shared.items[3].nID = 1001;
    // The statement runs in a child process, so the stop does not end the test run; the second
    // argument is matched against what the child writes to its error output.
    EXPECT_DEATH(AfxRegisterDialogTemplate(49991, shared), "SharedControlId");
}
#endif

TEST(DialogExchange, F1GivesTheHelpIdAndAnUnexpectedDialogFailsAtOnce)
{
    ScopedRestore<void (*)(UINT)> helpHook(&CDialog::SetHelpHook, [](UINT id) { g_helpId = id; }, nullptr);
    {
        // The inner block ends this script before the next one is made below.
        TestScript script;
        ExchangeDlg dlg;
        script.RunDialog([](CDialog& d) {
            QTest::keyClick(Item<QLineEdit>(d, IDC_NAME), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
    }
    // The hook belongs to the class, not to a dialog, and the test of the joints further down
    // expects it at its default.
    CDialog::SetHelpHook(nullptr);
    EXPECT_EQ(g_helpId, IDD_EXCHANGE);

    // A dialog nobody scripted is cancelled at once and reported.
    std::vector<CString> reported;
    // Here the reports go into a list, so that a dialog without a script can be checked as an
    // expected event.
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    ExchangeDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], CString(u"dialog: Exchange"));
    // The unanswered box gives IDCANCEL although MB_YESNO has no such button, so code that waits
    // for IDYES does not go ahead.
    EXPECT_EQ(AfxMessageBox(u"Nobody answers", MB_YESNO), IDCANCEL);
    EXPECT_EQ(reported.size(), 2u);
    // A missing template is -1.
    CDialog missing(4711);
    EXPECT_EQ(missing.DoModal(), -1);
}

// With the program's report installed, a program that cannot be started is told in a message
// box, with the reason.
TEST(DialogExchange, AProgramThatCannotStartIsToldInAMessageBox)
{
    ScopedRestore<ShellOpenFailureReport> report(&SetShellOpenFailureReport, nullptr, nullptr);
    AfxInstallShellOpenReport();
    TestScript script;
    script.AnswerMessageBox(IDOK);
    EXPECT_FALSE(ShellOpen(u"/nonexistent/qv-missing-tool", u"--go"));
    ASSERT_EQ(script.m_messages.size(), 1u);
    // The message names the program and the system's reason; the argument "--go" does not appear
    // in it.
    EXPECT_EQ(script.m_messages[0], CString(u"/nonexistent/qv-missing-tool could not be started (No such file or directory)."));
}

// The window layer's hooks are joints of the program: each at its default until one is put in,
// as the program's composition check reads them.
TEST(DialogExchange, TheWindowLayersHooksAreJointsAtTheirDefaultUntilFilled)
{
    const struct {
        const char* name;
        std::function<void(bool)> fill;  // one put in, or taken out again
    } rows[] = {
        {"SetHelpHook", [](bool b) { CDialog::SetHelpHook(b ? +[](UINT) {} : nullptr); }},
        {"SetDragHook",
         [](bool b) {
             // The plus turns the lambda into a function pointer. Without it the two branches of
             // the conditional, a closure and nullptr, would have no common type.
             COleDataSource::SetDragHook(b ? +[](QMimeData*, DWORD) -> DROPEFFECT { return DROPEFFECT_NONE; } : nullptr);
         }},
        {"SetDoModalHook", [](bool b) { CPrintDialog::SetDoModalHook(b ? +[](CPrintDialog&) { return IDCANCEL; } : nullptr); }},
        {"AfxSetPrintJobConfigure", [](bool b) { AfxSetPrintJobConfigure(b ? +[](CPrintInfo&) {} : nullptr); }},
        {"AfxSetMessageBoxHook", [](bool b) { AfxSetMessageBoxHook(b ? +[](LPCTSTR, UINT) { return IDOK; } : nullptr); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The pointer found in the loop is used after it, so the entries AfxGetJoints hands out
        // must outlast the loop.
        const AFX_JOINT_ENTRY* pJoint = nullptr;
        for (const AFX_JOINT_ENTRY& e : AfxGetJoints())
            if (e.strName == row.name)
                pJoint = &e;
        ASSERT_NE(pJoint, nullptr);
        EXPECT_TRUE(pJoint->fnAtDefault());
        row.fill(true);
        // fnAtDefault is asked again after each change and so must read the hook's present state,
        // not one noted at registration.
        EXPECT_FALSE(pJoint->fnAtDefault());
        row.fill(false);
        EXPECT_TRUE(pJoint->fnAtDefault());
    }
}

TEST(DialogControls, ModelessDialogWithEditAndListControls)
{
    TestScript script;  // a modeless dialog asks nobody
    ExchangeDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_EXCHANGE));
    EXPECT_TRUE(dlg.IsWindowVisible());
    // "Box" is the second entry and got 100 + 1, which shows that Create has run the exchange as
    // well.
    EXPECT_EQ(dlg.m_kind.GetItemData(1), 101u);
    EXPECT_EQ(dlg.m_kind.GetItemData(7), 0u);
    // A start of -1 searches from the top, and upper and lower case are not told apart.
    EXPECT_EQ(dlg.m_kind.FindStringExact(-1, u"box"), 1);

    // The member that took over the control gets the dialog's control as is.
    EXPECT_EQ(dlg.GetDlgItem(IDC_KIND), &dlg.m_kind);
    CEdit name;
    ASSERT_TRUE(name.SubclassDlgItem(IDC_NAME, &dlg));
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME), &name);
    name.SetWindowText(u"Hello world");
    // Positions 6 to 11 cover "world". Its replacement "there" has five letters too, so the caret
    // ends at 6 + 5 = 11 with nothing selected.
    name.SetSel(6, 11);
    name.ReplaceSel(u"there");
    EXPECT_EQ(name.GetWindowText(), CString(u"Hello there"));
    int s = 0, e = 0;
    name.GetSel(s, e);
    EXPECT_EQ(s, 11);
    EXPECT_EQ(e, 11);
    EXPECT_TRUE(name.Undo());
    EXPECT_EQ(name.GetWindowText(), CString(u"Hello world"));
    // Edits still notify the dialog by id after the take-over.
    const int before = dlg.m_nChanges;
    name.SetSel(0, -1);
    name.Cut();
    EXPECT_EQ(name.GetWindowText(), CString(u""));
    name.Paste();
    EXPECT_EQ(name.GetWindowText(), CString(u"Hello world"));
    EXPECT_GT(dlg.m_nChanges, before);

    dlg.EndDialog(IDOK);
    // For a modeless dialog EndDialog only hides the window; DestroyWindow has to follow, and it
    // takes the edit attached to name along.
    EXPECT_TRUE(dlg.IsWindow());
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    EXPECT_FALSE(name.IsWindow());
}

TEST(DialogControls, MultiLineEditSoftBreaksMarginsAndFont)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 90, 150), &parent, 80));
    parent.ShowWindow(SW_SHOW);
    edit.SetWindowText(u"alpha beta gamma delta epsilon\r\nzeta");
    PumpEvents(10);
    EXPECT_EQ(edit.GetWindowText(), CString(u"alpha beta gamma delta epsilon\r\nzeta"));
    // Counts paragraphs, not the rows shown: the first paragraph wraps in this narrow edit, as the
    // soft breaks below prove.
    EXPECT_EQ(edit.GetLineCount(), 2);
    ASSERT_TRUE(edit.FmtLines(TRUE));
    const CString soft = edit.GetWindowText();
    // A soft break is written as "\r\r\n", a real one as "\r\n"; that difference lets the text be
    // set again without turning wraps into paragraphs.
    EXPECT_NE(soft.Find(u"\r\r\n"), -1) << soft.ToUtf8();
    EXPECT_NE(soft.Find(u"\r\nzeta"), -1);
    // Setting the text with its soft breaks gives the same paragraphs.
    edit.SetWindowText(soft.GetString());
    edit.FmtLines(FALSE);
    EXPECT_EQ(edit.GetWindowText(), CString(u"alpha beta gamma delta epsilon\r\nzeta"));

    CEdit line;
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE, CRect(100, 0, 200, 20), &parent, 81));
    line.SetMargins(7, 3);
    EXPECT_EQ(qobject_cast<QLineEdit*>(line.GetWidget())->textMargins(), QMargins(7, 0, 3, 0));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, u"Sans"));
    line.SetFont(&font);
    LOGFONT lf{};
    font.GetLogFont(&lf);
    // lfHeight may be negative, which in a LOGFONT means character height, so the sizes are
    // compared without the sign. The 120 above is in tenths of a point.
    EXPECT_EQ(line.GetWidget()->font().pixelSize(), std::abs(static_cast<int>(lf.lfHeight)));
}

// An owner-drawn button is drawn by its object; a plain check box changes only by program.
class Swatch : public CButton {
public:
    int m_nDraws = 0;
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        ++m_nDraws;
        p->hDC->FillSolidRect(&p->rcItem, RGB(255, 0, 0));
    }
};

TEST(DialogControls, OwnerDrawnButtonAndProgress)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    Swatch sw;
    ASSERT_TRUE(sw.Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 50, 30), &parent, 77));
    parent.ShowWindow(SW_SHOW);
    // grab paints the widget at once, so DrawItem has run when it returns, without waiting for
    // events. Showing the window may have painted it before, hence the lower bound on the count.
    const QImage img = sw.GetWidget()->grab().toImage();
    EXPECT_GE(sw.m_nDraws, 1);
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() / 2), QColor(255, 0, 0));

    CButton plain;
    ASSERT_TRUE(plain.Create(u"Plain", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(10, 40, 90, 60), &parent, 78));
    ClickMark(plain.GetWidget());
    EXPECT_EQ(plain.GetCheck(), BST_UNCHECKED);
    plain.SetCheck(BST_CHECKED);
    EXPECT_EQ(plain.GetCheck(), BST_CHECKED);

    CProgressCtrl prog;
    ASSERT_TRUE(prog.Create(WS_CHILD, CRect(0, 70, 100, 80), &parent, 79));
    prog.SetRange32(0, 50);
    prog.SetStep(20);
    prog.StepIt();
    prog.StepIt();
    // Two steps of 20 give 40. The third would reach 60, which is 10 past the end at 50, and so
    // lands on 10.
    EXPECT_EQ(prog.GetPos(), 40);
    prog.StepIt();  // past the end: from the start again
    EXPECT_EQ(prog.GetPos(), 10);
    // SetPos returns the position before the change, here 10, and holds the new one within the
    // range: 500 becomes 50.
    EXPECT_EQ(prog.SetPos(500), 10);
    EXPECT_EQ(prog.GetPos(), 50);
}

TEST(DialogControls, DropDownsFromATemplateAreOneLineHighWhenClosed)
{
    // Each combo box's template height holds a list of 60 units; a button stands right below
    // the combo box's first line.
    constexpr UINT IDD_COMBOS = 5002;
    struct Case {
        DWORD dwKind;
        bool bClosedHeight;
    };
    const Case cases[] = {{CBS_DROPDOWNLIST, true}, {CBS_DROPDOWN, true}, {CBS_SIMPLE, false}};
    AFX_DIALOG_TEMPLATE t;
    t.strCaption = u"Combos";
    t.rect = CRect(0, 0, 300, 120);
    for (int i = 0; i < 3; ++i) {
        const int x = 10 + 95 * i;
        t.items.push_back({u"COMBOBOX", static_cast<UINT>(1100 + i), u"", 0, CRect(x, 10, x + 80, 70),
                           WS_TABSTOP | cases[i].dwKind});
        // Starts at 26, inside the 10 to 70 of the combo box above it, so a closed box that kept
        // its template height would cover the button.
        t.items.push_back({u"BUTTON", static_cast<UINT>(1200 + i), u"Below", 0, CRect(x, 26, x + 80, 40), WS_TABSTOP});
    }
    AfxRegisterDialogTemplate(IDD_COMBOS, t);
    CDialog dlg(IDD_COMBOS);
    ASSERT_TRUE(dlg.Create(IDD_COMBOS));
    const auto rectOf = [&](UINT nID) {
        CRect rc;
        dlg.GetDlgItem(nID)->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    // Template units are turned into pixels here. The left edge is 0 for all three boxes, since
    // only top, width and height are compared.
    const CRect rcFull = AfxMapDialogRect(CRect(0, 10, 80, 70));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CRect rcCombo = rectOf(1100 + i), rcBelow = rectOf(1200 + i);
        EXPECT_EQ(rcCombo.top, rcFull.top);
        EXPECT_EQ(rcCombo.Width(), rcFull.Width());
        CRect rcBoth;
        if (cases[i].bClosedHeight) {
            EXPECT_EQ(rcCombo.Height(), dlg.GetDlgItem(1100 + i)->GetWidget()->sizeHint().height());
            EXPECT_FALSE(rcBoth.IntersectRect(&rcCombo, &rcBelow));
        } else {
            // A CBS_SIMPLE box shows its list all the time, so it needs the full template height
            // and may reach over the button.
            EXPECT_EQ(rcCombo.Height(), rcFull.Height());
        }
    }
    dlg.DestroyWindow();
}

TEST(DialogControls, StaticTextsShowTheirAmpersandsAsAWindowDoes)
{
    // A single "&" marks the next letter and is not shown, "&&" shows one; with SS_NOPREFIX the
    // text shows as it is. The window's text stays the text it was given.
    constexpr UINT IDD_STATICS = 5003;
    struct Case {
        const char16_t* pszText;
        DWORD dwStyle;
        // What the label shows. In "&&&Open" the first two make one visible "&" and the third
        // marks the O, giving "&Open"; the lone "&" at the end of "End&" has no letter to mark and
        // disappears.
        const char16_t* pszShown;
    };
    const Case cases[] = {
        {u"&From", 0, u"From"},          {u"Pape&r:", SS_RIGHT, u"Paper:"},   {u"Save && Close", 0, u"Save & Close"},
        {u"End&", 0, u"End"},            {u"&&&Open", 0, u"&Open"},           {u"&From", SS_NOPREFIX, u"&From"},
        {u"No mark", 0, u"No mark"},
    };
    AFX_DIALOG_TEMPLATE t;
    t.strCaption = u"Statics";
    t.rect = CRect(0, 0, 200, 160);
    UINT nID = 1300;
    for (const Case& c : cases) {
        // Has to be worked out before nID++ in the next line. The rows start at 6, 20, 34 and so
        // on, 10 high with a gap of 4.
        const int y = 6 + 14 * static_cast<int>(nID - 1300);
        t.items.push_back({u"STATIC", nID++, c.pszText, 0, CRect(10, y, 150, y + 10), c.dwStyle});
    }
    AfxRegisterDialogTemplate(IDD_STATICS, t);
    CDialog dlg(IDD_STATICS);
    ASSERT_TRUE(dlg.Create(IDD_STATICS));
    // Back to the first id, so the second walk over the cases meets the controls in the order they
    // were added.
    nID = 1300;
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszText).ToUtf8());
        CWnd* pItem = dlg.GetDlgItem(nID++);
        ASSERT_NE(pItem, nullptr);
        auto* label = qobject_cast<QLabel*>(pItem->GetWidget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf16(c.pszShown));
        EXPECT_EQ(pItem->GetWindowText(), CString(c.pszText));
    }
    // A text set later follows the same rule.
    CWnd* pFirst = dlg.GetDlgItem(1300);
    pFirst->SetWindowText(u"&To");
    EXPECT_EQ(qobject_cast<QLabel*>(pFirst->GetWidget())->text(), QStringLiteral("To"));
    EXPECT_EQ(pFirst->GetWindowText(), CString(u"&To"));
    dlg.DestroyWindow();
}

}  // namespace

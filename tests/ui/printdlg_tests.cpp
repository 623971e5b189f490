// The print and page setup dialogs: what they show, what OK stores, what they refuse.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Looks a control up by id and casts its Qt widget to W. The result is null when the dialog has no
// such control or its widget is of another class. The tests use the pointer unchecked, so the id
// and W must match what the dialog creates.
template <class W>
W* PrintDlgItem(CDialog& d, UINT id)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(id));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

// Puts the text in through the dialog rather than by key presses, so it also reaches a greyed
// field. The row that types 50 under A5 relies on that.
void Set(CDialog& d, UINT id, const char16_t* text) { d.SetDlgItemText(static_cast<int>(id), text); }

// Opens one dialog object twice: first with a refused OK that is corrected and accepted, then with
// a Cancel, so the second run starts from the values the first one stored.
TEST(PrintDialogs, RangeCopiesAndPaperAreStoredOnOk)
{
    TestScript script;
    CPrintDialog pd(FALSE);
    // These limits give the "to" field its opening text, 5, and the upper bound of the range
    // check.
    pd.m_pd.nMinPage = 1;
    pd.m_pd.nMaxPage = 5;
    // The steps are handed over before DoModal, which does not return until the dialog closes.
    script.RunDialog([&script](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(AFX_IDC_TO), CString(u"5"));
        EXPECT_TRUE(PrintDlgItem<QRadioButton>(d, AFX_IDC_ALL)->isChecked());
        EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), u"A4");
        PrintDlgItem<QRadioButton>(d, AFX_IDC_PAGES)->click();
        Set(d, AFX_IDC_FROM, u"2");
        Set(d, AFX_IDC_TO, u"9");  // past the last page
        Set(d, AFX_IDC_COPIES, u"3");
        PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QStringLiteral("Letter"));
        // The answer has to be ready before the click: the message box opens inside click(), which
        // would otherwise wait on it.
        script.AnswerMessageBox(IDOK);
        PrintDlgItem<QPushButton>(d, IDOK)->click();
        EXPECT_TRUE(d.IsWindowVisible());
        // Only the "to" page is typed again. The first page 2 and the 3 copies must survive the
        // refused OK to be stored by the second.
        Set(d, AFX_IDC_TO, u"4");
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(pd.DoModal(), IDOK);
    // The lower bound is the first page just typed, 2, not nMinPage; the upper one is nMaxPage, 5.
    EXPECT_EQ(script.m_messages, std::vector<CString>({u"Please enter an integer between 2 and 5."}));
    EXPECT_TRUE(pd.PrintRange());
    EXPECT_EQ(pd.GetFromPage(), 2);
    EXPECT_EQ(pd.GetToPage(), 4);
    EXPECT_EQ(pd.GetCopies(), 3);
    // The print dialog keeps paper in tenths of a millimetre: Letter is 215.9 x 279.4 mm, so 2159
    // x 2794. The page setup dialog below uses hundredths.
    EXPECT_EQ(pd.m_nPaperWidth, 2159);
    EXPECT_EQ(pd.m_nPaperHeight, 2794);

    // Cancel keeps everything.
    script.RunDialog([](CDialog& d) {
        Set(d, AFX_IDC_COPIES, u"9");
        PrintDlgItem<QPushButton>(d, IDCANCEL)->click();
    });
    EXPECT_EQ(pd.DoModal(), IDCANCEL);
    EXPECT_EQ(pd.GetCopies(), 3);
}

// Compares the list with GetQueueNames entry by entry, so the order counts as well as the names.
// It runs only when the environment names a private CUPS server.
TEST(PrintDialogs, PrinterListIsTheCupsQueues)
{
    if (qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::vector<CString> queues = CPrintDialog::GetQueueNames();
    ASSERT_FALSE(queues.empty());
    TestScript script;
    CPrintDialog pd(FALSE);
    script.RunDialog([&queues](CDialog& d) {
        QComboBox* printers = PrintDlgItem<QComboBox>(d, AFX_IDC_PRINTER);
        // A failed ASSERT leaves this lambda, not the test. It comes first because the loop
        // indexes queues by the list's count.
        ASSERT_EQ(printers->count(), static_cast<int>(queues.size()));
        for (int i = 0; i < printers->count(); ++i)
            EXPECT_EQ(printers->itemText(i), QString::fromUtf16(queues[static_cast<size_t>(i)].GetString()));
        // The last entry is queues.back() only because both lists have the same order, which the
        // loop has just checked.
        printers->setCurrentIndex(printers->count() - 1);
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(pd.DoModal(), IDOK);
    EXPECT_EQ(pd.GetDeviceName(), queues.back());
}

TEST(PrintDialogs, PageSetupOrientationAndMargins)
{
    TestScript script;
    CPageSetupDialog ps;
    // Left, top, right, bottom in hundredths of a millimetre, while the fields show millimetres:
    // the top margin 1500 reads "15".
    ps.m_psd.rtMargin = {1000, 1500, 1000, 1500};
    script.RunDialog([&script](CDialog& d) {
        // The page's size is a listed paper's: the list shows it.
        EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), u"A4");
        EXPECT_EQ(d.GetDlgItemText(AFX_IDC_MARGIN_TOP), CString(u"15"));
        PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
        Set(d, AFX_IDC_MARGIN_LEFT, u"500");  // wider than the page
        script.AnswerMessageBox(IDOK);
        PrintDlgItem<QPushButton>(d, IDOK)->click();
        // Counted between the two OK clicks, so the message is known to come from the 500 mm
        // margin and not from the accepted value.
        EXPECT_EQ(script.m_messages.size(), 1u);
        Set(d, AFX_IDC_MARGIN_LEFT, u"12.5");
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(ps.DoModal(), IDOK);
    EXPECT_TRUE(ps.IsLandscape());
    // A4 is 21000 x 29700 upright; landscape swaps the sides in the stored size.
    EXPECT_EQ(ps.GetPaperSize(), CSize(29700, 21000));
    CRect m;
    ps.GetMargins(&m, nullptr);
    // Only the left margin changes, 12.5 mm to 1250. Turning the page does not rotate the margins:
    // the top stays 1500.
    EXPECT_EQ(m, CRect(1250, 1500, 1000, 1500));
}

// The paper list and the size fields: a listed paper greys the fields and shows its own size
// there, "User defined" lets a size be typed (within bounds), and OK stores what was chosen.
// The same steps cancelled leave the dialog's values as OK had left them.
TEST(PrintDialogs, PageSetupPaperSizeFieldsReachThePageAndCancelKeepsThem)
{
    // One case, run once with OK and once with Cancel. A size within 1 mm of a listed paper on
    // both sides counts as that paper: 21100 x 29600 opens as A4 and is stored as 21000 x 29700,
    // but a width of 21110 is 1.1 mm off and opens as "User defined". Such a size is stored from
    // the field's text, so 12345 shows as 123.5 and comes back as 12350.
    struct Row {
        const char* what;
        CSize start;             // hundredths of a millimetre
        const char16_t* shown;   // the list's text at the open
        const char16_t* width;   // the fields' text at the open
        const char16_t* height;
        const char* choose;      // a paper chosen, nullptr for none
        const char16_t* typeWidth;   // typed into the fields, nullptr for none
        const char16_t* typeHeight;
        const char16_t* refused;     // a width typed first and refused at OK, nullptr for none
        // Clicked after the typing. A typed 100 x 150 is then stored as 15000 x 10000, while 300 x
        // 200 is landscape without the click.
        bool bLandscapeClick;
        bool bFieldsEnabled;     // after the steps
        const char16_t* widthAfter;  // the fields' text after the steps
        // Hundredths of a millimetre, already turned when the page is landscape; the fields keep
        // showing the size as typed.
        CSize stored;
        bool bLandscape;
        const char16_t* paperName;  // stored, empty for a user-defined size
    } const rows[] = {
        {"a listed paper kept", {21000, 29700}, u"A4", u"210", u"297", nullptr, nullptr, nullptr, nullptr, false, false,
         u"210", {21000, 29700}, false, u"A4"},
        {"an unlisted size opens as user defined", {12345, 20000}, u"User defined", u"123.5", u"200", nullptr, nullptr,
         nullptr, nullptr, false, true, u"123.5", {12350, 20000}, false, u""},
        {"a millimetre off a listed paper opens as it", {21100, 29600}, u"A4", u"210", u"297", nullptr, nullptr, nullptr,
         nullptr, false, false, u"210", {21000, 29700}, false, u"A4"},
        {"a little more off in width opens as user defined", {21110, 29700}, u"User defined", u"211.1", u"297", nullptr,
         nullptr, nullptr, nullptr, false, true, u"211.1", {21110, 29700}, false, u""},
        {"a little more off in height opens as user defined", {21000, 29810}, u"User defined", u"210", u"298.1", nullptr,
         nullptr, nullptr, nullptr, false, true, u"210", {21000, 29810}, false, u""},
        {"a listed paper chosen shows its size", {21000, 29700}, u"A4", u"210", u"297", "Letter", nullptr, nullptr,
         nullptr, false, false, u"215.9", {21590, 27940}, false, u"Letter"},
        {"typing under a listed paper changes nothing", {21000, 29700}, u"A4", u"210", u"297", "A5", u"50", u"60",
         nullptr, false, false, u"50", {14800, 21000}, false, u"A5"},
        {"a size typed for user defined", {21000, 29700}, u"A4", u"210", u"297", "User defined", u"100", u"150", nullptr,
         false, true, u"100", {10000, 15000}, false, u""},
        {"a typed size turned", {21000, 29700}, u"A4", u"210", u"297", "User defined", u"100", u"150", nullptr, true,
         true, u"100", {15000, 10000}, true, u""},
        {"a size typed wider than high is landscape", {21000, 29700}, u"A4", u"210", u"297", "User defined", u"300",
         u"200", nullptr, false, true, u"300", {30000, 20000}, true, u""},
        {"a size out of bounds is refused", {12345, 20000}, u"User defined", u"123.5", u"200", nullptr, u"90", nullptr,
         u"0", false, true, u"90", {9000, 20000}, false, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestScript script;
        CPageSetupDialog ps;
        // The opening size alone decides which paper the list starts on; no paper name is set.
        ps.m_psd.ptPaperSize = {row.start.cx, row.start.cy};
        ps.m_psd.rtMargin = {1000, 1000, 1000, 1000};
        // Shared by both runs. It begins by checking the opening state, so the dialog must open on
        // row.start each time.
        const auto steps = [&](CDialog& d) {
            EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), QString::fromUtf16(row.shown));
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_WIDTH), CString(row.width));
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_HEIGHT), CString(row.height));
            // The paper is chosen before anything is typed, because choosing a listed one
            // overwrites the fields: Letter turns 210 into 215.9.
            if (row.choose)
                PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QString::fromUtf8(row.choose));
            // A width of 0 is below the lower bound of 1, so OK keeps the dialog open. The row's
            // typeWidth then replaces it; without that the final OK would be refused too.
            if (row.refused) {
                Set(d, AFX_IDC_PAPER_WIDTH, row.refused);
                script.AnswerMessageBox(IDOK);
                PrintDlgItem<QPushButton>(d, IDOK)->click();
                EXPECT_TRUE(d.IsWindowVisible());
            }
            if (row.typeWidth)
                Set(d, AFX_IDC_PAPER_WIDTH, row.typeWidth);
            if (row.typeHeight)
                Set(d, AFX_IDC_PAPER_HEIGHT, row.typeHeight);
            if (row.bLandscapeClick)
                PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
            // Both fields are greyed or open together, depending on whether the list stands on a
            // listed paper or on "User defined".
            for (UINT id : {AFX_IDC_PAPER_WIDTH, AFX_IDC_PAPER_HEIGHT})
                EXPECT_EQ(d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(), row.bFieldsEnabled) << id;
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_WIDTH), CString(row.widthAfter));
        };
        script.RunDialog([&](CDialog& d) {
            steps(d);
            PrintDlgItem<QPushButton>(d, IDOK)->click();
        });
        ASSERT_EQ(ps.DoModal(), IDOK);
        // Checked before the second run, in which the same steps raise the refusal again.
        EXPECT_EQ(script.m_messages.size(), row.refused ? 1u : 0u);
        // The count above is an EXPECT, which lets the test go on after a failure, so the vector
        // may be empty here.
        if (row.refused && !script.m_messages.empty())
            EXPECT_EQ(script.m_messages[0], CString(u"Please enter a number between 1 and 10000."));
        EXPECT_EQ(ps.GetPaperSize(), row.stored);
        EXPECT_EQ(ps.IsLandscape(), row.bLandscape);
        EXPECT_EQ(ps.GetPaperName(), CString(row.paperName));

        // Opened again on the first size (upright), the same steps cancelled.
        ps.m_psd.ptPaperSize = {row.start.cx, row.start.cy};
        // The margin of 30 mm is typed only in this run; if Cancel stored it, the left margin
        // below would read 3000.
        script.RunDialog([&](CDialog& d) {
            steps(d);
            Set(d, AFX_IDC_MARGIN_LEFT, u"30");
            PrintDlgItem<QPushButton>(d, IDCANCEL)->click();
        });
        EXPECT_EQ(ps.DoModal(), IDCANCEL);
        // Cancel must not write back even the rounding of the fields: 12345 stays 12345, although
        // the field showed 123.5.
        EXPECT_EQ(ps.GetPaperSize(), CSize(row.start.cx, row.start.cy));
        // Holds also for the rows where OK had stored landscape, though only the size was set back
        // before this run.
        EXPECT_EQ(ps.IsLandscape(), FALSE);
        CRect m;
        ps.GetMargins(&m, nullptr);
        EXPECT_EQ(m, CRect(1000, 1000, 1000, 1000));
    }
}

// A printer may list a paper wider than high (a label): chosen, it is stored as listed, upright
// or turned.
TEST(PrintDialogs, PageSetupStoresAWideListedPaperAsListed)
{
    // Replaces the paper list without calling the base, so the label is there whatever printer is
    // installed. Papers are listed in tenths of a millimetre: 1000 x 500 is 100 x 50 mm.
    struct Labels : CPageSetupDialog {
        void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers) override
        {
            papers.push_back({CString(u"A4"), 2100, 2970});
            papers.push_back({CString(u"Label 100 x 50"), 1000, 500});
        }
    };
    for (const bool bLandscape : {false, true}) {
        SCOPED_TRACE(bLandscape ? "turned" : "as listed");
        TestScript script;
        Labels ps;
        ps.m_psd.ptPaperSize = {21000, 29700};
        script.RunDialog([&](CDialog& d) {
            PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QStringLiteral("Label 100 x 50"));
            if (bLandscape)
                PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
            PrintDlgItem<QPushButton>(d, IDOK)->click();
        });
        ASSERT_EQ(ps.DoModal(), IDOK);
        EXPECT_EQ(ps.GetPaperName(), CString(u"Label 100 x 50"));
        // Landscape means the listed sides swapped, not the longer side across: the label is 10000
        // x 5000 as listed and 5000 x 10000 turned.
        EXPECT_EQ(ps.GetPaperSize(), bLandscape ? CSize(5000, 10000) : CSize(10000, 5000));
    }
}

// A printer that lists no paper (or whose list is full to the last entry) opens on "User
// defined" with the size fields open, and OK stores the size typed.
TEST(PrintDialogs, PageSetupWithoutAListedPaperOfTheSizeOpensAsUserDefined)
{
    // With bNone the list stays empty; otherwise it holds the base's papers with the spare
    // capacity trimmed. "User defined" comes after the papers, so its index equals their number
    // and must not be used to read the vector.
    struct Papers : CPageSetupDialog {
        bool bNone = false;
        void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers) override
        {
            if (!bNone)
                CPageSetupDialog::LoadPapers(papers);
            papers.shrink_to_fit();  // nothing stored past the last paper
        }
    };
    for (const bool bNone : {true, false}) {
        SCOPED_TRACE(bNone ? "no paper" : "the common papers");
        TestScript script;
        Papers ps;
        ps.bNone = bNone;
        // 123.45 x 200 mm matches none of the base's papers, so both cases must open on the last
        // entry.
        ps.m_psd.ptPaperSize = {12345, 20000};
        script.RunDialog([&](CDialog& d) {
            auto* list = PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER);
            EXPECT_EQ(list->currentText(), u"User defined");
            EXPECT_EQ(list->currentIndex(), list->count() - 1);
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_WIDTH), CString(u"123.5"));
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_HEIGHT), CString(u"200"));
            EXPECT_TRUE(d.GetDlgItem(AFX_IDC_PAPER_WIDTH)->IsWindowEnabled());
            Set(d, AFX_IDC_PAPER_WIDTH, u"100");
            PrintDlgItem<QPushButton>(d, IDOK)->click();
        });
        ASSERT_EQ(ps.DoModal(), IDOK);
        // Only the width was typed; the height is stored from the 200 the field already showed.
        EXPECT_EQ(ps.GetPaperSize(), CSize(10000, 20000));
        EXPECT_EQ(ps.GetPaperName(), CString());
    }
}

// Changes the printer from inside the page setup dialog, through the nested printer dialog, and
// checks that paper size, orientation and margins carry over to a printer with a different paper
// list.
TEST(PrintDialogs, PageSetupKeepsPaperOrientationAndMarginsWhenThePrinterChanges)
{
    if (qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::vector<CString> queues = CPrintDialog::GetQueueNames();
    // The test starts on queues[0] and switches to queues[1].
    ASSERT_GE(queues.size(), 2u);
    // The second printer has papers of its own: Letter elsewhere in its list, no A4. Added to
    // the list, as the base does.
    struct TwoPrinters : CPageSetupDialog {
        CString strSecond;
        void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers) override
        {
            // Tells the printers apart by the device name, so the dialog must have taken the new
            // name before it loads the papers again.
            if (GetDeviceName() != strSecond)
                return CPageSetupDialog::LoadPapers(papers);
            // Appends without clearing. The count checked later, 3 papers plus "User defined",
            // holds only if the first printer's papers are gone by then.
            for (const AFX_PAPER_CHOICE& p : {AFX_PAPER_CHOICE{u"A5", 1480, 2100}, AFX_PAPER_CHOICE{u"Letter", 2159, 2794},
                                              AFX_PAPER_CHOICE{u"Tabloid", 2794, 4318}})
                papers.push_back(p);
        }
    };
    // A listed paper the new printer has too, one it lacks, and a size typed as user defined.
    struct Row {
        const char* paper;
        const char16_t* width;  // typed, nullptr for none
        const char16_t* height;
        const char* after;      // the list's choice with the new printer
        int nListed;            // its number of papers
        bool bEnabled;          // the size fields
        // Landscape is clicked in each row, so the sides are swapped: Letter gives 27940 x 21590.
        // A4, which the new printer lacks, keeps its size as 29700 x 21000 but becomes "User
        // defined".
        CSize stored;
    } const rows[] = {
        {"Letter", nullptr, nullptr, "Letter", 3, false, {27940, 21590}},
        {"A4", nullptr, nullptr, "User defined", 3, true, {29700, 21000}},
        {"User defined", u"100", u"150", "User defined", 3, true, {15000, 10000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.paper);
        TestScript script;
        TwoPrinters ps;
        ps.strSecond = queues[1];
        ps.SetDeviceName(queues[0]);
        ps.m_psd.rtMargin = {1000, 1500, 1000, 1500};
        script.RunDialog([&](CDialog& d) {
            PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QString::fromUtf8(row.paper));
            if (row.width) {
                Set(d, AFX_IDC_PAPER_WIDTH, row.width);
                Set(d, AFX_IDC_PAPER_HEIGHT, row.height);
            }
            PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
            Set(d, AFX_IDC_MARGIN_LEFT, u"12.5");
            // Read before the switch, to be compared with the fields afterwards.
            const CString width = d.GetDlgItemText(AFX_IDC_PAPER_WIDTH), height = d.GetDlgItemText(AFX_IDC_PAPER_HEIGHT);
            // Steps for the second dialog, p, queued while the first, d, is still open. They must
            // be in place before the setup button is clicked, since that click opens p.
            script.RunDialog([&](CDialog& p) {
                PrintDlgItem<QComboBox>(p, AFX_IDC_PRINTER)->setCurrentText(QString::fromUtf16(queues[1].GetString()));
                PrintDlgItem<QPushButton>(p, IDOK)->click();
            });
            PrintDlgItem<QPushButton>(d, AFX_IDC_PRINTER_SETUP)->click();
            EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), QString::fromUtf8(row.after));
            EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->count(), row.nListed + 1);
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_WIDTH), width);
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_PAPER_HEIGHT), height);
            EXPECT_EQ(d.GetDlgItem(AFX_IDC_PAPER_WIDTH)->IsWindowEnabled(), row.bEnabled);
            EXPECT_TRUE(PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->isChecked());
            EXPECT_EQ(d.GetDlgItemText(AFX_IDC_MARGIN_LEFT), CString(u"12.5"));
            PrintDlgItem<QPushButton>(d, IDOK)->click();
        });
        ASSERT_EQ(ps.DoModal(), IDOK);
        EXPECT_EQ(ps.GetDeviceName(), queues[1]);
        EXPECT_TRUE(ps.IsLandscape());
        EXPECT_EQ(ps.GetPaperSize(), row.stored);
        CRect m;
        ps.GetMargins(&m, nullptr);
        EXPECT_EQ(m, CRect(1250, 1500, 1000, 1500));
    }
}

// Opened without a printer, the dialog takes the default queue: its papers are the ones listed,
// and it is the printer the dialog names after OK.
TEST(PrintDialogs, PageSetupWithoutAPrinterTakesTheDefaultQueue)
{
    if (qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    // Used only to ask for the default queue, without showing a dialog; its name is what the page
    // setup dialog is compared with.
    CPrintDialog pd(TRUE);
    ASSERT_TRUE(pd.GetDefaults());
    ASSERT_FALSE(pd.GetDeviceName().IsEmpty());
    // Notes the printer name at the moment of each load, then lets the base fill the list as
    // usual.
    struct Seen : CPageSetupDialog {
        std::vector<CString> loadedFor;
        void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers) override
        {
            loadedFor.push_back(GetDeviceName());
            CPageSetupDialog::LoadPapers(papers);
        }
    };
    TestScript script;
    Seen ps;
    script.RunDialog([&](CDialog& d) { PrintDlgItem<QPushButton>(d, IDOK)->click(); });
    ASSERT_EQ(ps.DoModal(), IDOK);
    // Exactly one load, made with the default queue's name already set. A load under an empty name
    // first, or a second one, would fail here.
    EXPECT_EQ(ps.loadedFor, std::vector<CString>{pd.GetDeviceName()});
    EXPECT_EQ(ps.GetDeviceName(), pd.GetDeviceName());
}

}  // namespace

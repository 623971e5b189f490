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

template <class W>
W* PrintDlgItem(CDialog& d, UINT id)
{
    CWnd* w = d.GetDlgItem(static_cast<int>(id));
    return w ? qobject_cast<W*>(w->GetWidget()) : nullptr;
}

void Set(CDialog& d, UINT id, const char16_t* text) { d.SetDlgItemText(static_cast<int>(id), text); }

TEST(PrintDialogs, RangeCopiesAndPaperAreStoredOnOk)
{
    TestScript script;
    CPrintDialog pd(FALSE);
    pd.m_pd.nMinPage = 1;
    pd.m_pd.nMaxPage = 5;
    script.RunDialog([&script](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(AFX_IDC_TO), CString(u"5"));
        EXPECT_TRUE(PrintDlgItem<QRadioButton>(d, AFX_IDC_ALL)->isChecked());
        EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), u"A4");
        PrintDlgItem<QRadioButton>(d, AFX_IDC_PAGES)->click();
        Set(d, AFX_IDC_FROM, u"2");
        Set(d, AFX_IDC_TO, u"9");  // past the last page
        Set(d, AFX_IDC_COPIES, u"3");
        PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QStringLiteral("Letter"));
        script.AnswerMessageBox(IDOK);
        PrintDlgItem<QPushButton>(d, IDOK)->click();
        EXPECT_TRUE(d.IsWindowVisible());
        Set(d, AFX_IDC_TO, u"4");
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(pd.DoModal(), IDOK);
    EXPECT_EQ(script.m_messages, std::vector<CString>({u"Please enter an integer between 2 and 5."}));
    EXPECT_TRUE(pd.PrintRange());
    EXPECT_EQ(pd.GetFromPage(), 2);
    EXPECT_EQ(pd.GetToPage(), 4);
    EXPECT_EQ(pd.GetCopies(), 3);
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
        ASSERT_EQ(printers->count(), static_cast<int>(queues.size()));
        for (int i = 0; i < printers->count(); ++i)
            EXPECT_EQ(printers->itemText(i), QString::fromUtf16(queues[static_cast<size_t>(i)].GetString()));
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
    ps.m_psd.rtMargin = {1000, 1500, 1000, 1500};
    script.RunDialog([&script](CDialog& d) {
        // The page's size is a listed paper's: the list shows it.
        EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), u"A4");
        EXPECT_EQ(d.GetDlgItemText(AFX_IDC_MARGIN_TOP), CString(u"15"));
        PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
        Set(d, AFX_IDC_MARGIN_LEFT, u"500");  // wider than the page
        script.AnswerMessageBox(IDOK);
        PrintDlgItem<QPushButton>(d, IDOK)->click();
        EXPECT_EQ(script.m_messages.size(), 1u);
        Set(d, AFX_IDC_MARGIN_LEFT, u"12.5");
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(ps.DoModal(), IDOK);
    EXPECT_TRUE(ps.IsLandscape());
    EXPECT_EQ(ps.GetPaperSize(), CSize(29700, 21000));
    CRect m;
    ps.GetMargins(&m, nullptr);
    EXPECT_EQ(m, CRect(1250, 1500, 1000, 1500));
}

TEST(PrintDialogs, PageSetupKeepsPaperOrientationAndMarginsWhenThePrinterChanges)
{
    if (qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    const std::vector<CString> queues = CPrintDialog::GetQueueNames();
    ASSERT_GE(queues.size(), 2u);
    TestScript script;
    CPageSetupDialog ps;
    ps.SetDeviceName(queues[0]);
    ps.m_psd.rtMargin = {1000, 1500, 1000, 1500};
    script.RunDialog([&](CDialog& d) {
        PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->setCurrentText(QStringLiteral("Letter"));
        PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->click();
        Set(d, AFX_IDC_MARGIN_LEFT, u"12.5");
        script.RunDialog([&](CDialog& p) {
            PrintDlgItem<QComboBox>(p, AFX_IDC_PRINTER)->setCurrentText(QString::fromUtf16(queues[1].GetString()));
            PrintDlgItem<QPushButton>(p, IDOK)->click();
        });
        PrintDlgItem<QPushButton>(d, AFX_IDC_PRINTER_SETUP)->click();
        EXPECT_EQ(PrintDlgItem<QComboBox>(d, AFX_IDC_PAPER)->currentText(), u"Letter");
        EXPECT_TRUE(PrintDlgItem<QRadioButton>(d, AFX_IDC_LANDSCAPE)->isChecked());
        EXPECT_EQ(d.GetDlgItemText(AFX_IDC_MARGIN_LEFT), CString(u"12.5"));
        PrintDlgItem<QPushButton>(d, IDOK)->click();
    });
    ASSERT_EQ(ps.DoModal(), IDOK);
    EXPECT_EQ(ps.GetDeviceName(), queues[1]);
    EXPECT_TRUE(ps.IsLandscape());
    EXPECT_EQ(ps.GetPaperSize(), CSize(27940, 21590));
    CRect m;
    ps.GetMargins(&m, nullptr);
    EXPECT_EQ(m, CRect(1250, 1500, 1000, 1500));
}

}  // namespace

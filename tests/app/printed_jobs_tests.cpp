// The processor as its own start-up puts it together prints templates bound to data through its
// print dialog to the private CUPS server's PDF queue; the printed pages are read back as a user
// reads them (pdfinfo, pdftotext, zbarimg): every record's values and barcodes on its page, in
// order, none lost or doubled, the record counters right; the exports carry what the print does.
#include "processor_end.h"
#include "mainframe.h"
#include "processorapp.h"
#include "archive.h"
#include "file.h"
#include "quorvantisdoc.h"
#include "quorvantisview.h"

#include "barcode/pxbarcodeshapeex.h"
#include "express/pxexpressdata.h"
#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/foprintsetup.h"
#include "print.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "pxexportdialogs.h"
#include "pxprintdialog.h"
#include "registry.h"
#include "scripthost.h"
#include "shape/fodrawshape.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "user/userinformation.h"
#include "userdlgs.h"
#include "vdp/fopbarcodeshape.h"
#include "wnd_p.h"

#include "designerapp.h"
#include "designercommands.h"
#include "designerframe.h"
#include "designerview.h"
#include "geometry/founits.h"
#include "pxsetupdialogs.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CString PjW(const std::string& s) { return CString::FromUtf8(s); }

void PjPump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString PjRun(const QString& prog, const QStringList& args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(60000);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The text of every page of a PDF file.
std::vector<std::string> PjPageTexts(const QString& pdf)
{
    const QString info = PjRun(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    std::vector<std::string> pages;
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    for (int p = 1; p <= n; ++p)
        pages.push_back(PjRun(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                            QString::number(p), QStringLiteral("-l"),
                                                            QString::number(p), pdf, QStringLiteral("-")})
                            .toStdString());
    return pages;
}

// The tags "<name|nn>" in the order they stand on a page.
std::vector<std::string> PjTags(const std::string& text)
{
    std::vector<std::string> tags;
    const QRegularExpression re(QStringLiteral("<([A-Za-z]+\\d*[a-z]?)\\|(\\d+) of (\\d+)>"));
    auto it = re.globalMatch(QString::fromStdString(text));
    while (it.hasNext())
        tags.push_back(it.next().captured(0).toStdString());
    return tags;
}

// A template of layout pages of size w x h (logical units), each with one text "<[Name]|[RECORD_NR]
// of [RECORD_COUNT]>" (the name followed by a, b, ... when there are several pages), or the text
// given, over a data file of n records named N1 ... Nn in the cities C1 ... Cn.
std::string PjMakeTemplate(const TempFolder& dir, int nRecords, int nWidth, int nHeight, bool bLabels,
                           const std::function<void(CPXTemplateProperty&)>& settings = nullptr, int nPages = 1,
                           const std::string& strText = std::string())
{
    std::string csv = "Name,City\n";
    for (int i = 1; i <= nRecords; ++i)
        csv += "N" + std::to_string(i) + ",C" + std::to_string(i) + "\n";
    WriteText(dir / "data.csv", csv);
    CExtTabModelManager tmpl;
    EXPECT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(dir / "data.csv")), 1);
    for (int n = 0; n < nPages; ++n) {
        tmpl.SetCurrentPageIndex(-1);
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString::FromUtf8("Label" + std::to_string(n + 1))));
        pPage->SetPageLayoutMode(bLabels ? 0 : 1);
        pPage->UpdatePageFromPrinter();
        RECT rc{};
        pPage->GetPageMargins(&rc);
        pPage->SetCanvasSize(CRect(rc.left, rc.top, rc.left + nWidth, rc.top + nHeight));
        CFODrawShape* pShape = pPage->AddNewShape(2, CRect(rc.left + 10, rc.top + 10, rc.left + nWidth - 10, rc.top + 50));
        EXPECT_NE(pShape, nullptr);
        pShape->SetCaption(CString::FromUtf8(!strText.empty() ? strText
                                             : nPages > 1 ? "<[Name]" + std::string(1, char('a' + n)) + "|[RECORD_NR] of [RECORD_COUNT]>"
                                                          : std::string("<[Name]|[RECORD_NR] of [RECORD_COUNT]>")));
        pShape->SetWithLabel(1);
        pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 9.0f);
        pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    }
    if (settings)
        settings(tmpl.GetTemplateProperty());
    const std::string path = dir / "job.kbt";
    EXPECT_TRUE(tmpl.SaveToFile(PjW(path))) << tmpl.GetFileError().ToUtf8();
    return path;
}

class PrintedJobs : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cups = qEnvironmentVariable("QV_CUPS_DIR");
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || m_cups.isEmpty())
            GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
        for (const char* tool : {"pdfinfo", "pdftotext", "lpstat"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(PjW(m_dir / "config"));
        SetDataRoot(PjW(m_dir / "data"));
        SetModuleFolder(PjW(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        CMainFrame::SetScreenSizeForTests(1920, 1080);
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (!m_bStarted)
            return;
        EndProcessor(m_pApp);
        CMainFrame::SetScreenSizeForTests(0, 0);
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
        SignedInUserName().Empty();
        TheUserInformation().Clear();
    }
    // Started with the template on the command line; the first start's User Information
    // dialog is cancelled.
    CMainFrame* Start(const std::string& strTemplate)
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        m_pApp->m_arguments = {PjW(strTemplate)};
        CUiScript script([](const CString&) {});
        script.RunDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
        EXPECT_TRUE(m_pApp->InitInstance());
        PjPump();
        return GetMainFrame();
    }
    void Stop()
    {
        EndProcessor(m_pApp);
    }
    // The Print command, its dialog filled by fn (after the queue qv-pdf is chosen); the pages
    // the queue wrote. A job expected to fail (bPrints false) is not waited for.
    std::vector<std::string> Print(const std::function<void(CDialog&)>& fn, std::vector<std::string>* pSteps = nullptr,
                                   bool bPrints = true)
    {
        const QString out = m_cups + QStringLiteral("/out/qv-pdf.out");
        QFile::remove(out);
        CMainFrame* pFrame = GetMainFrame();
        EXPECT_NE(pFrame, nullptr);
        if (!pFrame)
            return {};
        bool bShown = false;
        {
            CUiScript script([pSteps](const CString& s) {
                if (pSteps)
                    pSteps->push_back(s.ToUtf8());
            });
            script.RunDialog([&](CDialog& d) {
                bShown = d.GetDlgItem(IDC_ZP_MODE_ALL) != nullptr;
                if (!bShown) {
                    d.EndDialog(IDCANCEL);
                    return;
                }
                auto* pBox = qobject_cast<QComboBox*>(d.GetDlgItem(1139)->GetWidget());
                if (pBox)
                    pBox->setCurrentIndex(pBox->findText(QStringLiteral("qv-pdf")));
                fn(d);
                static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
            });
            pFrame->SendMessage(WM_COMMAND, 57607);
            PjPump();
        }
        EXPECT_TRUE(bShown) << "no print dialog";
        if (!bPrints) {
            EXPECT_FALSE(QFile::exists(out)) << "the failed job printed";
            return {};
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 &&
               (!QFile::exists(out) ||
                !PjRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
            PjPump();
        EXPECT_TRUE(QFile::exists(out)) << "nothing printed";
        return PjPageTexts(out);
    }

    // A print command that asks no print dialog, to the PDF queue (the printer chosen for it as
    // the print dialog would); the pages the queue wrote.
    std::vector<std::string> PrintBy(UINT nCmd)
    {
        const QString out = m_cups + QStringLiteral("/out/qv-pdf.out");
        QFile::remove(out);
        AfxSetPrintJobConfigure([](CPrintInfo& info) { info.m_pPD->SetDeviceName(u"qv-pdf"); });
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            GetMainFrame()->SendMessage(WM_COMMAND, nCmd);
            PjPump();
        }
        AfxSetPrintJobConfigure(nullptr);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 &&
               (!QFile::exists(out) ||
                !PjRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty()))
            PjPump();
        EXPECT_TRUE(QFile::exists(out)) << "nothing printed";
        return PjPageTexts(out);
    }

    TempFolder m_dir;
    QString m_cups;
    CString m_strOldSettings;
    bool m_bStarted = false;
    std::unique_ptr<CProcessorApp> m_pApp;
};

std::string PjTag(int n, int nCount)
{
    char buf[64];
    const int nWidth = static_cast<int>(std::to_string(nCount).size());
    std::snprintf(buf, sizeof(buf), "<N%d|%0*d of %d>", n, nWidth, n, nCount);
    return buf;
}

void PjMode(CDialog& d, UINT nMode)
{
    d.CheckRadioButton(IDC_ZP_MODE_PAGES, IDC_ZP_MODE_FIELD, static_cast<int>(nMode));
}

TEST_F(PrintedJobs, PageLayoutAllRecordsCopiesAndRanges)
{
    const std::string path = PjMakeTemplate(m_dir, 12, 400, 300, false);
    ASSERT_NE(Start(path), nullptr);
    struct Case {
        const char* pszName;
        UINT nMode;
        const char16_t* pszFrom;
        const char16_t* pszTo;
        const char16_t* pszRepeat;
        std::vector<int> records;  // one page each
    };
    const Case cases[] = {
        {"all", IDC_ZP_MODE_ALL, u"1", u"12", u"1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"range", IDC_ZP_MODE_RANGE, u"3", u"6", u"1", {3, 4, 5, 6}},
        {"range reversed", IDC_ZP_MODE_RANGE, u"11", u"9", u"1", {9, 10, 11}},
        {"copies", IDC_ZP_MODE_RANGE, u"4", u"5", u"3", {4, 4, 4, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::vector<std::string> pages = Print([&](CDialog& d) {
            PjMode(d, c.nMode);
            d.SetDlgItemText(IDC_ZP_FROM, c.pszFrom);
            d.SetDlgItemText(IDC_ZP_TO, c.pszTo);
            d.SetDlgItemText(IDC_ZP_REPEAT, c.pszRepeat);
        });
        ASSERT_EQ(pages.size(), c.records.size());
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(PjTags(pages[i]), std::vector<std::string>{PjTag(c.records[i], 12)}) << "page " << i + 1;
    }
}

std::vector<std::string> PjSeq(int a, int b, int nCount, int step = 1, int copies = 1, char chPage = 0)
{
    std::vector<std::string> tags;
    for (int n = a; n <= b; n += step)
        for (int c = 0; c < copies; ++c) {
            std::string tag = PjTag(n, nCount);
            if (chPage)
                tag.insert(tag.find('|'), 1, chPage);
            tags.push_back(tag);
        }
    return tags;
}

struct PjLabelCase {
    const char* pszName;
    int nRecords;
    int nPages;  // layout pages
    const char16_t* pszRepeat;
    std::function<void(CPXTemplateProperty&)> settings;
    std::vector<std::vector<std::string>> printed;  // the tags of each printed page
};

void PjPriorities(CPXTemplateProperty& p, int nStack, int nColumn, int nRow)
{
    p.RepeatPriority[0] = nStack;
    p.RepeatPriority[1] = nColumn;
    p.RepeatPriority[2] = nRow;
}

// Labels of 300 x 150 units: 2 x 7 on an A4 sheet of the PDF queue.
TEST_F(PrintedJobs, LabelSheetsCarryEveryRecordInTheChosenOrder)
{
    const PjLabelCase cases[] = {
        {"reading order", 11, 1, u"1", nullptr, {PjSeq(1, 11, 11)}},
        {"copies side by side", 11, 1, u"2", nullptr, {PjSeq(1, 7, 11, 1, 2), PjSeq(8, 11, 11, 1, 2)}},
        {"cut and stack", 30, 1, u"1", [](CPXTemplateProperty& p) { PjPriorities(p, 0, 1, 2); },
         {PjSeq(1, 28, 30, 3), PjSeq(2, 29, 30, 3), PjSeq(3, 30, 30, 3)}},
        {"cut and stack in piles of two", 30, 1, u"1",
         [](CPXTemplateProperty& p) {
             PjPriorities(p, 0, 1, 2);
             p.SplitPrintOn = 1;
             p.SplitEveryPapers = 2;
         },
         {PjSeq(1, 27, 30, 2), PjSeq(2, 28, 30, 2), PjSeq(29, 30, 30)}},
        {"right to left, bottom to top", 3, 1, u"1",
         [](CPXTemplateProperty& p) {
             p.HorizontalDirection = 1;
             p.VerticalDirection = 1;
         },
         {{PjTag(3, 3), PjTag(2, 3), PjTag(1, 3)}}},  // the last row holds 2 and 1, the one above 3
        {"field values", 11, 1, u"1",
         [](CPXTemplateProperty& p) {
             p.RecordFilterMode = 2;
             p.RecordFilterField = u"City";
             for (const char16_t* v : {u"C2", u"C5", u"C9"})
                 p.RecordFilterValues.AddTail(CString(v));
         },
         {{PjTag(2, 11), PjTag(5, 11), PjTag(9, 11)}}},
        {"script", 11, 1, u"1",
         [](CPXTemplateProperty& p) {
             p.RecordFilterMode = 1;
             p.RecordFilterLanguage = u"JScript";
             p.RecordFilterScript = u"'[City]'.length > 2";
         },
         {PjSeq(10, 11, 11)}},
        {"two layout pages", 5, 2, u"1", nullptr, {PjSeq(1, 5, 5, 1, 1, 'a'), PjSeq(1, 5, 5, 1, 1, 'b')}},
        {"two layout pages, copies", 3, 2, u"2", nullptr,
         {PjSeq(1, 3, 3, 1, 2, 'a'), PjSeq(1, 3, 3, 1, 2, 'b')}},
    };
    for (const PjLabelCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFolder dir;
        ASSERT_NE(Start(PjMakeTemplate(dir, c.nRecords, 300, 150, true, c.settings, c.nPages)), nullptr);
        const std::vector<std::string> pages = Print([&](CDialog& d) {
            PjMode(d, IDC_ZP_MODE_ALL);
            d.SetDlgItemText(IDC_ZP_REPEAT, c.pszRepeat);
        });
        std::vector<std::vector<std::string>> printed;
        for (const std::string& page : pages)
            printed.push_back(PjTags(page));
        EXPECT_EQ(printed, c.printed);
        Stop();
    }
}

// The paper chosen in the designer's Page Setup (the page's queue's own size, or one of the
// user's) and the labels of its Repetition Options are saved in the template; the processor
// opens it and prints that many labels on each sheet of that size.
TEST_F(PrintedJobs, TheDesignersPaperAndLabelsAreWhatTheProcessorPrints)
{
    // The printer the jobs selected, with their paper, is not left to the tests after them.
    struct ForgetPrinter {
        ~ForgetPrinter() { FOGetAppPrinter().SelectPrinter(nullptr, nullptr); }
    } forget;
    struct Case {
        const char* pszName;
        const char16_t* pszPaper;     // a size of the list, or null for a user-defined one
        const char16_t *pszWidth, *pszHeight;  // the user's paper in mm
        double dLabelWidth, dLabelHeight;  // mm
        int nColumns, nRows, nRecords;
        double dPageWidth, dPageHeight;  // points
    };
    const Case cases[] = {
        {"the queue's A4, 2 x 7", u"A4", nullptr, nullptr, 95, 38, 2, 7, 20, 595.3, 841.9},
        {"user defined 120 x 160 mm, 2 x 5", nullptr, u"120", u"160", 50, 28, 2, 5, 12, 340.2, 453.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFolder dir;
        const std::string strPath = PjMakeTemplate(dir, c.nRecords, 300, 150, false);

        // The designer: File > Page Setup, File > Repetition, Save.
        auto designer = std::make_unique<CDesignerApp>();
        designer->SetArguments({PjW(strPath)});
        ASSERT_TRUE(designer->InitInstance());
        PjPump();
        CWnd* pDesigner = designer->m_pMainWnd;
        ASSERT_NE(pDesigner, nullptr);
        std::vector<std::string> papers;
        int nColumns = 0, nRows = 0;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                auto* pBox = qobject_cast<QComboBox*>(d.GetDlgItem(AFX_IDC_PAPER)->GetWidget());
                ASSERT_NE(pBox, nullptr);
                for (int i = 0; i < pBox->count(); ++i)
                    papers.push_back(pBox->itemText(i).toStdString());
                if (c.pszPaper) {
                    pBox->setCurrentIndex(pBox->findText(QString::fromStdU16String(c.pszPaper)));
                    EXPECT_FALSE(d.GetDlgItem(AFX_IDC_PAPER_WIDTH)->IsWindowEnabled());
                } else {
                    pBox->setCurrentIndex(pBox->count() - 1);
                    EXPECT_TRUE(d.GetDlgItem(AFX_IDC_PAPER_WIDTH)->IsWindowEnabled());
                    d.SetDlgItemText(AFX_IDC_PAPER_WIDTH, c.pszWidth);
                    d.SetDlgItemText(AFX_IDC_PAPER_HEIGHT, c.pszHeight);
                }
                static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
            });
            pDesigner->SendMessage(WM_COMMAND, ID_FILE_PAGE_SETUP);
            PjPump();
            EXPECT_EQ(script.Pending(), 0);
        }
        // The PDF queue's description names A4 alone.
        EXPECT_EQ(papers, (std::vector<std::string>{"A4", "User defined"}));
        // The label's size typed in the page's unit.
        auto* pView = dynamic_cast<CDesignerFrame*>(pDesigner)->GetActiveDesignerChild()->GetPageView(0);
        CFODataModel* pPage = pView->GetCurrentModel();
        const auto inUnit = [&](double dMm, int nAxis) {
            double d = FOUnitToPixelsF(FO_UNIT_MILLIMETER, dMm, nAxis == 1);
            pPage->LogicalToUnitUnzoomed(pPage->GetMeasureUnitValue(), d, nAxis);
            return CString::FromUtf8(std::to_string(d));
        };
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                d.SetDlgItemText(CRepetitionDlg::kLayoutWidthID, inUnit(c.dLabelWidth, 0));
                d.SetDlgItemText(CRepetitionDlg::kLayoutHeightID, inUnit(c.dLabelHeight, 1));
                d.SetDlgItemText(CRepetitionDlg::kColumnGapID, u"0");
                d.SetDlgItemText(CRepetitionDlg::kRowGapID, u"0");
                static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
                nColumns = static_cast<CRepetitionDlg&>(d).m_nColumns;
                nRows = static_cast<CRepetitionDlg&>(d).m_nRows;
            });
            pDesigner->SendMessage(WM_COMMAND, ID_DS_REPETITION);
            PjPump();
            EXPECT_EQ(script.Pending(), 0);
        }
        EXPECT_EQ(nColumns, c.nColumns);
        EXPECT_EQ(nRows, c.nRows);
        pDesigner->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        PjPump();
        designer->CloseAllDocuments(TRUE);
        if (designer->m_pMainWnd)
            designer->m_pMainWnd->DestroyWindow();
        designer->m_pMainWnd = nullptr;
        designer->ExitInstance();
        designer.reset();
        // The processor prints the saved template: the labels of a sheet, on that paper.
        ASSERT_NE(Start(strPath), nullptr);
        const std::vector<std::string> pages = Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); });
        const int nCells = c.nColumns * c.nRows;
        std::vector<std::vector<std::string>> printed, expected;
        for (const std::string& page : pages)
            printed.push_back(PjTags(page));
        for (int n = 1; n <= c.nRecords; n += nCells)
            expected.push_back(PjSeq(n, std::min(n + nCells - 1, c.nRecords), c.nRecords));
        for (auto* list : {&printed, &expected})
            for (std::vector<std::string>& tags : *list)
                std::sort(tags.begin(), tags.end());
        EXPECT_EQ(printed, expected);
        const QString info = PjRun(QStringLiteral("pdfinfo"), {m_cups + QStringLiteral("/out/qv-pdf.out")});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), c.dPageWidth, 1.0);
        EXPECT_NEAR(m.captured(2).toDouble(), c.dPageHeight, 1.0);
        Stop();
    }
}

// The stock label sheets of the template library print their labels, one record each, over
// their paper: 2 x 7 on A4, 3 x 10 on Letter.
TEST_F(PrintedJobs, TheStockLabelSheetsPrintTheirLabelsOnTheirPaper)
{
    // The printer the jobs selected, with their paper, is not left to the tests after them.
    struct ForgetPrinter {
        ~ForgetPrinter() { FOGetAppPrinter().SelectPrinter(nullptr, nullptr); }
    } forget;
    struct Case {
        const char* pszFile;  // under examples/library
        int nCells;
        double dPageWidth, dPageHeight;  // points
    };
    const Case cases[] = {
        {"Labels/Address labels 2 x 7 A4.kbt", 14, 595.3, 841.9},
        {"Labels/Address labels 3 x 10 Letter.kbt", 30, 612.0, 792.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        TempFolder dir;
        // Two sheets and one label more, of records the text tells apart.
        const int nRecords = 2 * c.nCells + 1;
        std::string csv = "Name,City,Country\n";
        for (int i = 1; i <= nRecords; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "Lbl%02d,Town,Land\n", i);
            csv += line;
        }
        WriteText(dir / "data.csv", csv);
        const std::string strPath = dir / "labels.kbt";
        {
            // A library file: its thumbnail, then the template.
            CExtTabModelManager tmpl;
            CMBFileObj file;
            file.SetModel(&tmpl);
            ASSERT_TRUE(file.LoadFile(PjW(std::string(QV_SOURCE_DIR) + "/examples/library/" + c.pszFile)))
                << file.GetFileError().ToUtf8();
            ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(dir / "data.csv")), 1);
            ASSERT_TRUE(tmpl.SaveToFile(PjW(strPath)));
        }
        ASSERT_NE(Start(strPath), nullptr);
        const std::vector<std::string> pages = Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); });
        std::vector<int> labels;
        for (const std::string& page : pages)
            labels.push_back(static_cast<int>(QString::fromStdString(page).count(QRegularExpression(QStringLiteral("Lbl\\d\\d")))));
        EXPECT_EQ(labels, (std::vector<int>{c.nCells, c.nCells, 1}));
        const QString info = PjRun(QStringLiteral("pdfinfo"), {m_cups + QStringLiteral("/out/qv-pdf.out")});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), c.dPageWidth, 1.0);
        EXPECT_NEAR(m.captured(2).toDouble(), c.dPageHeight, 1.0);
        Stop();
    }
}

// What zbarimg reads on a page of the PDF at 300 dpi, sorted.
std::vector<std::string> PjReadBarcodes(const QString& pdf, int nPage, const TempFolder& dir,
                                        const QStringList& options = {})
{
    const QString stem = QString::fromStdString(dir / ("page" + std::to_string(nPage)));
    PjRun(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                       QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(nPage),
                                       QStringLiteral("-l"), QString::number(nPage), pdf, stem});
    const QString out =
        PjRun(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q")} + options + QStringList{stem + QStringLiteral(".pgm")});
    QFile::remove(stem + QStringLiteral(".pgm"));
    std::vector<std::string> read;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        read.push_back(line.trimmed().toStdString());
    std::sort(read.begin(), read.end());
    return read;
}

// A record whose values its barcodes' symbologies cannot hold prints no symbol for them (zint's
// shapes leave their place blank, the linear shape prints its error there), nor does a record
// whose values are empty (no sample symbol on paper), and the job's end says which barcodes of
// which record failed and why; the other records' symbols read back as their values.
TEST_F(PrintedJobs, BarcodesThatCannotHoldTheirValueAreNamedAfterTheJob)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    struct Row {
        int nSymbologyId;
        const char* pszGood;
        std::string strBad;
        const char* pszRead;   // zbarimg's line for the good value
        const char* pszError;  // part of the reason given for the bad one
        bool bLinear = false;  // our own encoder (a catalogue id), else zint's (a symbology id)
    };
    const Row rows[] = {
        {20, "210987654321", "12AB", "EAN-13:2109876543210", "Invalid character"},
        {26, "CODE39-1", "CODE 39 ~", "CODE-39:CODE39-1", "Invalid character"},
        {77, "Name 1", std::string(8000, 'x'), "QR-Code:Name 1", "too long"},
        {6, "9876543210128", "98765X", "I2/5:98765432101286", "Invalid character"},
        {10, "123456789012", "12AB", "EAN-13:1234567890128", "InvalidBarcodeText: 12AB", true},
    };
    std::string csv = "Name";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        csv += ",V" + std::to_string(i);
    csv += "\nfirst";
    for (const Row& r : rows)
        csv += std::string(",") + r.pszGood;
    csv += "\nsecond";
    for (const Row& r : rows)
        csv += "," + r.strBad;
    csv += "\nthird" + std::string(std::size(rows), ',') + "\n";
    WriteText(m_dir / "codes.csv", csv);
    CExtTabModelManager tmpl;
    ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(m_dir / "codes.csv")), 1);
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Codes"));
    pPage->SetPageLayoutMode(1);
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ExtTabPendingShape& pending = pPage->GetPending();
        pending.bPending = 1;
        pending.nBindKind = kBindField;
        pending.strBindName = CString::FromUtf8("V" + std::to_string(i));
        const int y = rc.top + 20 + static_cast<int>(i) * 170;
        const int w = rows[i].nSymbologyId == 77 ? 140 : 320;
        const CRect rcShape(rc.left + 40, y, rc.left + 40 + w, y + 140);
        CFODrawShape* pShape = nullptr;
        if (rows[i].bLinear) {
            auto* pLinear = dynamic_cast<CFOPBarcodeShape*>(pPage->AddNewShape(CFOPBarcodeShape::kTypeId, rcShape));
            ASSERT_NE(pLinear, nullptr);
            pLinear->SetCatalogId(rows[i].nSymbologyId);
            pShape = pLinear;
        } else {
            auto* pZint = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, rcShape));
            ASSERT_NE(pZint, nullptr);
            pZint->SetSymbologyById(rows[i].nSymbologyId);
            pShape = pZint;
        }
        pShape->SetPropString(P_ID_NAME, CString::FromUtf8("Code" + std::to_string(i)));
        pShape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
    }
    ASSERT_TRUE(tmpl.SaveToFile(PjW(m_dir / "codes.kbt"))) << tmpl.GetFileError().ToUtf8();
    ASSERT_NE(Start(m_dir / "codes.kbt"), nullptr);

    std::vector<std::string> steps;
    const std::vector<std::string> pages = Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); }, &steps);
    ASSERT_EQ(pages.size(), 3u);
    const QString pdf = m_cups + QStringLiteral("/out/qv-pdf.out");
    std::vector<std::string> want;
    for (const Row& r : rows)
        want.push_back(r.pszRead);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(PjReadBarcodes(pdf, 1, m_dir), want);
    EXPECT_EQ(PjReadBarcodes(pdf, 2, m_dir), std::vector<std::string>{});
    EXPECT_EQ(PjReadBarcodes(pdf, 3, m_dir), std::vector<std::string>{});
    ASSERT_EQ(steps.size(), 1u) << "one message at the end of the job";
    const std::string& message = steps[0];
    EXPECT_NE(message.find("10 barcode(s) could not be printed"), std::string::npos) << message;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::string strLine = "Code" + std::to_string(i) + ", record 2: ";
        const std::size_t nAt = message.find(strLine);
        ASSERT_NE(nAt, std::string::npos) << message;
        const std::string strReason = message.substr(nAt, message.find('\n', nAt) - nAt);
        EXPECT_NE(strReason.find(rows[i].pszError), std::string::npos) << strReason;
        EXPECT_NE((message + "\n").find("Code" + std::to_string(i) + ", record 3: No value\n"), std::string::npos) << message;
    }
    EXPECT_EQ(message.find("record 1:"), std::string::npos) << message;
}

// Symbols turned as a user turns them (zint's QR Code in its eight directions, zint's and our
// own Code 128 in the four right angles), each bound to its own field, read back from every
// printed page as its record's values.
TEST_F(PrintedJobs, TurnedBarcodesReadBackAsTheirRecordsValues)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    struct Slot {
        const char* pszField;
        int nKind;  // 0 zint QR Code, 1 zint Code 128, 2 our Code 128
        int nTurn;  // the zint direction or our orientation
    };
    std::vector<Slot> places;
    for (int d = 0; d < 8; ++d)
        places.push_back({nullptr, 0, d});
    for (int o = 0; o < 4; ++o) {
        places.push_back({nullptr, 1, o});
        places.push_back({nullptr, 2, o});
    }
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < places.size(); ++i)
        fields.push_back("F" + std::to_string(i));
    const int nRecords = 2;
    auto value = [](int nRecord, std::size_t nSlot) {
        return "R" + std::to_string(nRecord) + "-" + std::to_string(nSlot);
    };
    std::string csv;
    for (std::size_t i = 0; i < fields.size(); ++i)
        csv += (i ? "," : "") + fields[i];
    for (int r = 1; r <= nRecords; ++r) {
        csv += "\n";
        for (std::size_t i = 0; i < places.size(); ++i)
            csv += (i ? "," : "") + value(r, i);
    }
    WriteText(m_dir / "turned.csv", csv + "\n");
    CExtTabModelManager tmpl;
    ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(m_dir / "turned.csv")), 1);
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Turned"));
    pPage->SetPageLayoutMode(1);
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    // Four QR Codes a row, then the linear symbols: upright ones down the left, turned ones to
    // the right.
    int nUpright = 0, nTurned = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Slot& s = places[i];
        ExtTabPendingShape& pending = pPage->GetPending();
        pending.bPending = 1;
        pending.nBindKind = kBindField;
        pending.strBindName = CString::FromUtf8(fields[i]);
        CRect r;
        const bool bSideways = s.nKind != 0 && s.nTurn >= 2;
        if (s.nKind == 0)
            r = CRect(0, 0, 120, 120) + CPoint(static_cast<int>(i % 4) * 170, static_cast<int>(i / 4) * 170);
        else if (bSideways)
            r = CRect(0, 0, 90, 300) + CPoint(360 + nTurned++ * 100, 360);
        else
            r = CRect(0, 0, 300, 90) + CPoint(0, 360 + nUpright++ * 130);
        r += CPoint(rc.left + 20, rc.top + 20);
        if (s.nKind == 2) {
            auto* p = dynamic_cast<CFOPBarcodeShape*>(pPage->AddNewShape(CFOPBarcodeShape::kTypeId, r));
            ASSERT_NE(p, nullptr);
            p->SetCatalogId(20);
            p->m_layout.nOrientation = s.nTurn;
            p->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        } else {
            auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, r));
            ASSERT_NE(p, nullptr);
            p->SetSymbologyById(s.nKind == 0 ? 77 : 32);
            p->GetRenderer().SetDirection(s.nTurn);
            p->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        }
    }
    ASSERT_TRUE(tmpl.SaveToFile(PjW(m_dir / "turned.kbt"))) << tmpl.GetFileError().ToUtf8();
    ASSERT_NE(Start(m_dir / "turned.kbt"), nullptr);
    std::vector<std::string> steps;
    const std::vector<std::string> pages = Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); }, &steps);
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(nRecords));
    EXPECT_TRUE(steps.empty()) << steps[0];
    const QString pdf = m_cups + QStringLiteral("/out/qv-pdf.out");
    for (int r = 1; r <= nRecords; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        std::vector<std::string> want;
        for (std::size_t i = 0; i < places.size(); ++i)
            want.push_back((places[i].nKind == 0 ? "QR-Code:" : "CODE-128:") + value(r, i));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(PjReadBarcodes(pdf, r, m_dir), want);
    }
}

// The sample printed, exported as page images (the PNG item of the image gallery) and as HTML
// pages: each record's page image carries the barcodes of its printed page, each HTML page the
// texts of its printed page.
TEST_F(PrintedJobs, ImageAndHtmlExportsCarryWhatThePrintCarries)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    for (const char* name : {"sample.kbt", "sample.csv"})
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
    CMainFrame* pFrame = Start(m_dir / "sample.kbt");
    ASSERT_NE(pFrame, nullptr);
    const std::vector<std::string> pages = Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); });
    ASSERT_EQ(pages.size(), 10u);
    const QString pdf = m_cups + QStringLiteral("/out/qv-pdf.out");

    // Both exports of every record, run from their dialogs as the user runs them.
    for (const char* pszKind : {"img", "web"}) {
        const bool bImages = std::string(pszKind) == "img";
        std::filesystem::create_directories(m_dir / pszKind);
        bool bShown = false;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            auto* pDlg = dynamic_cast<CPXExportRunDialog*>(&d);
            ASSERT_NE(pDlg, nullptr);
            bShown = true;
            pDlg->m_strFolder = PjW(m_dir / pszKind);
            pDlg->m_nRangeChoice = 0;
            if (auto* pImages = dynamic_cast<CImageExportDlg*>(pDlg))
                pImages->m_strFileName = u"Card.png";
            pDlg->UpdateData(FALSE);
            if (bImages) {
                pDlg->SetDlgItemText(IDC_PX_X_RESOLUTION, u"150");
                pDlg->SetDlgItemText(IDC_PX_Y_RESOLUTION, u"150");
            }
            EXPECT_TRUE(pDlg->BeginExport());
            for (int i = 0; i < 60000 && pDlg->IsExporting(); ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
            pDlg->OnOK();
        });
        if (bImages) {
            auto* pList = pFrame->GetWidget()->findChild<QListWidget*>(QStringLiteral("gallery_160"));
            ASSERT_NE(pList, nullptr);
            ASSERT_EQ(pList->item(4)->text(), QStringLiteral("PNG"));
            emit pList->itemClicked(pList->item(4));
        } else {
            pFrame->SendMessage(WM_COMMAND, 32819);  // Export HTML
        }
        PjPump();
        EXPECT_TRUE(bShown) << pszKind;
    }

    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE("record " + std::to_string(r));
        char szImage[32], szHtml[32];
        std::snprintf(szImage, sizeof(szImage), "img/Card_%02d_%02d.png", r, r - 1);
        std::snprintf(szHtml, sizeof(szHtml), "web/Pellarion/Page_%02d.htm", r);
        // The barcodes of the image are the printed page's.
        const QString out = PjRun(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QString::fromStdString(m_dir / szImage)});
        std::vector<std::string> read;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            read.push_back(line.trimmed().toStdString());
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, PjReadBarcodes(pdf, r, m_dir));
        EXPECT_EQ(read.size(), 2u);
        // The texts of the HTML page are the printed page's, line by line.
        const std::string html = ReadText(m_dir / szHtml);
        ASSERT_FALSE(html.empty()) << szHtml;
        for (const QString& line : QString::fromStdString(pages[static_cast<std::size_t>(r - 1)]).split(QLatin1Char('\n'))) {
            const QString text = line.simplified();
            if (text.startsWith(QStringLiteral("Dear")) || text.startsWith(QStringLiteral("Order ")) ||
                text.startsWith(QStringLiteral("Delivery")) || text.startsWith(QStringLiteral("Record "))) {
                EXPECT_NE(html.find(text.toStdString()), std::string::npos) << text.toStdString();
            }
        }
        EXPECT_NE(html.find("Record " + std::string(r < 10 ? "0" : "") + std::to_string(r) + " of 10"), std::string::npos);
    }
}


// The retail symbols with add-ons, the book numbers and the pharmaceutical codes built on Code 39,
// each printed from its field and read back: the add-on beside its main symbol, the book number
// as the ISBN it stands for, the check digits computed.
TEST_F(PrintedJobs, AddOnsBookNumbersAndPharmaCodesReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm is not installed";
    struct Row {
        int nSymbologyId;
        const char* pszValue;
        std::vector<std::string> read;  // zbarimg's lines
    };
    const Row rows[] = {
        {11, "72527270270+12345", {"EAN-13:0725272702703", "EAN-5:12345"}},  // UPC-A + 5
        {13, "0123456+12", {"EAN-13:0012345000065", "EAN-2:12"}},            // UPC-E + 2, as its UPC-A
        {14, "0123457+54321", {"EAN-13:0012345000072", "EAN-5:54321"}},      // UPC-E + 5
        {18, "7654321+21", {"EAN-8:76543210", "EAN-2:21"}},                   // EAN-8 + 2
        {23, "876543212+98765", {"ISBN-10:0876543212", "EAN-5:98765"}},       // SBN
        {24, "0306406152+34", {"ISBN-10:0306406152", "EAN-2:34"}},            // ISBN-10
        {29, "543210", {"CODE-39:-05432106"}},                                // PZN with its check digit
        {31, "76543210", {"CODE-39:QTZ495"}},  // Code 32: 765432101 in base 32
    };
    std::string csv = "Name";
    for (std::size_t i = 0; i < std::size(rows); ++i)
        csv += ",V" + std::to_string(i);
    csv += "\nfirst";
    for (const Row& r : rows)
        csv += std::string(",") + r.pszValue;
    WriteText(m_dir / "retail.csv", csv + "\n");
    CExtTabModelManager tmpl;
    ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(m_dir / "retail.csv")), 1);
    tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Retail"));
    pPage->SetPageLayoutMode(1);
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    std::vector<std::string> want;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ExtTabPendingShape& pending = pPage->GetPending();
        pending.bPending = 1;
        pending.nBindKind = kBindField;
        pending.strBindName = CString::FromUtf8("V" + std::to_string(i));
        const int x = rc.left + 20 + static_cast<int>(i % 2) * 360, y = rc.top + 20 + static_cast<int>(i / 2) * 150;
        auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, CRect(x, y, x + 320, y + 110)));
        ASSERT_NE(p, nullptr);
        p->SetSymbologyById(rows[i].nSymbologyId);
        p->SetPropString(P_ID_FONT_FACENAME, u"Arial");
        want.insert(want.end(), rows[i].read.begin(), rows[i].read.end());
    }
    std::sort(want.begin(), want.end());
    ASSERT_TRUE(tmpl.SaveToFile(PjW(m_dir / "retail.kbt"))) << tmpl.GetFileError().ToUtf8();
    ASSERT_NE(Start(m_dir / "retail.kbt"), nullptr);
    std::vector<std::string> steps;
    ASSERT_EQ(Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); }, &steps).size(), 1u);
    EXPECT_TRUE(steps.empty()) << steps[0];
    EXPECT_EQ(PjReadBarcodes(m_cups + QStringLiteral("/out/qv-pdf.out"), 1, m_dir,
                             {QStringLiteral("-Sean2.enable"), QStringLiteral("-Sean5.enable"), QStringLiteral("-Sisbn10.enable")}),
              want);
}

// Print Test prints the first record the records filter lets through, with its copies and pages;
// Direct Print the filtered selection.
TEST_F(PrintedJobs, PrintTestShowsTheFirstRecordThatPrints)
{
    const auto cities = [](CPXTemplateProperty& p) {
        p.RecordFilterMode = 2;
        p.RecordFilterField = u"City";
        p.RecordFilterValues.AddTail(CString(u"C5"));
        p.RecordFilterValues.AddTail(CString(u"C7"));
    };
    struct Case {
        const char* pszName;
        std::function<void(CPXTemplateProperty&)> settings;
        UINT nCmd;
        std::vector<std::vector<std::string>> printed;
    };
    const Case cases[] = {
        {"test print", nullptr, 32814, {{PjTag(1, 11)}}},
        {"test print, filtered", cities, 32814, {{PjTag(5, 11)}}},
        {"test print, filtered, two copies",
         [&](CPXTemplateProperty& p) {
             cities(p);
             p.PrintCopies = 2;
         },
         32814, {{PjTag(5, 11)}, {PjTag(5, 11)}}},
        {"direct print, filtered", cities, 32812, {{PjTag(5, 11)}, {PjTag(7, 11)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFolder dir;
        ASSERT_NE(Start(PjMakeTemplate(dir, 11, 300, 150, false, c.settings)), nullptr);
        std::vector<std::vector<std::string>> printed;
        for (const std::string& page : PrintBy(c.nCmd))
            printed.push_back(PjTags(page));
        EXPECT_EQ(printed, c.printed);
        Stop();
    }
}

// The page and layout counters as the printed sheets show them: the page of the job and the
// job's pages, the layout page of the record and the record's layout pages, the printing face, the
// sheet's index in the job.
TEST_F(PrintedJobs, PageAndLayoutNumbersCountThePrintedPages)
{
    struct Case {
        const char* pszName;
        int nRecords, nPages;
        const char16_t* pszRepeat;
        std::vector<std::string> printed;  // "page/pages layout/layouts face record name index" per sheet
    };
    const Case cases[] = {
        {"one layout page", 3, 1, u"1", {"1/3 1/1 1 1 Label1 1", "2/3 1/1 0 2 Label1 2", "3/3 1/1 1 3 Label1 3"}},
        {"two layout pages",
         3,
         2,
         u"1",
         {"1/6 1/2 1 1 Label1 1", "2/6 2/2 0 1 Label2 2", "3/6 1/2 1 2 Label1 3", "4/6 2/2 0 2 Label2 4",
          "5/6 1/2 1 3 Label1 5", "6/6 2/2 0 3 Label2 6"}},
        {"two layout pages, copies",
         1,
         2,
         u"2",
         {"1/4 1/2 1 1 Label1 1", "2/4 2/2 0 1 Label2 2", "3/4 1/2 1 1 Label1 3", "4/4 2/2 0 1 Label2 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFolder dir;
        ASSERT_NE(Start(PjMakeTemplate(dir, c.nRecords, 400, 300, false, nullptr, c.nPages,
                                       "<[PAGE_NR]/[PAGE_COUNT] [LAYOUT_NR]/[LAYOUT_COUNT] [SYS.PrintingFace] "
                                       "[RECORD_NR] [SYS.PageName] [SYS.PrintIndex]>")),
                  nullptr);
        const std::vector<std::string> pages = Print([&](CDialog& d) {
            PjMode(d, IDC_ZP_MODE_ALL);
            d.SetDlgItemText(IDC_ZP_REPEAT, c.pszRepeat);
        });
        std::vector<std::string> printed;
        const QRegularExpression re(QStringLiteral("<([^>]*)>"));
        for (const std::string& page : pages) {
            const QRegularExpressionMatch m = re.match(QString::fromStdString(page));
            printed.push_back(m.hasMatch() ? m.captured(1).simplified().toStdString() : page);
        }
        EXPECT_EQ(printed, c.printed);
        Stop();
    }
}

// What closing the document would write to its file.
std::string PjSavedBytes(CQuorvantisDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.m_strFileName = doc.GetPathName();
        doc.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

// A print through the print dialog and a preview through its options dialog, each accepted as
// they come, leave the template's settings as they were: the duplex mode of a template of one,
// two or three layout pages and each record selection mode are saved as before.
TEST_F(PrintedJobs, APrintAndAPreviewLeaveTheTemplatesSettings)
{
    struct Mode {
        const char* pszName;
        int nMode;
    };
    const Mode modes[] = {{"page count", CPXTemplateProperty::kSelectPageCount},
                          {"all records", CPXTemplateProperty::kSelectAllRecords},
                          {"range", CPXTemplateProperty::kSelectRange},
                          {"quantities", CPXTemplateProperty::kSelectQuantity}};
    for (const int nPages : {1, 2, 3}) {
        TempFolder dir;
        const std::string path = PjMakeTemplate(dir, 2, 400, 300, false, nullptr, nPages);
        // The cities are the quantities: one and two.
        WriteText(dir / "data.csv", "Name,City\nN1,1\nN2,2\n");
        CMainFrame* pFrame = Start(path);
        ASSERT_NE(pFrame, nullptr);
        CFrameWnd* pChild = pFrame->GetActiveFrame();
        auto* pView = pChild ? dynamic_cast<CQuorvantisView*>(pChild->GetActiveView()) : nullptr;
        auto* pDoc = pView ? dynamic_cast<CQuorvantisDoc*>(pView->GetDocument()) : nullptr;
        ASSERT_NE(pDoc, nullptr);
        for (const int nDuplex : {0, 1})
            for (const Mode& m : modes) {
                SCOPED_TRACE(std::to_string(nPages) + " pages, duplex " + std::to_string(nDuplex) + ", " + m.pszName);
                CPXTemplateProperty& prop = pDoc->GetTemplate().GetTemplateProperty();
                prop.DuplexMode = nDuplex;
                prop.SelectionMode = m.nMode;
                prop.PageCount = 2;
                prop.QuantityField = u"City";
                const std::string before = PjSavedBytes(*pDoc);
                EXPECT_FALSE(Print([](CDialog&) {}).empty());
                {
                    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
                    bool bAsked = false;
                    script.RunDialog([&](CDialog& d) {
                        bAsked = d.IsKindOf(RUNTIME_CLASS(CZelPreviewDialog));
                        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    });
                    pFrame->SendMessage(WM_COMMAND, 57609);
                    PjPump();
                    EXPECT_TRUE(bAsked);
                    CView* pPreview = pFrame->CFrameWnd::GetActiveView();
                    ASSERT_NE(pPreview, nullptr);
                    EXPECT_NE(pPreview, pView) << "no preview";
                    pPreview->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
                    PjPump();
                }
                EXPECT_EQ(prop.DuplexMode, nDuplex);
                EXPECT_EQ(prop.SelectionMode, m.nMode);
                EXPECT_TRUE(PjSavedBytes(*pDoc) == before) << "the saved template changed";
            }
        Stop();
    }
}

}  // namespace

namespace {

// A full page "Page" with one text of the caption at its top margin; null when the text cannot
// be added.
CExtTabModel* PjPageWithText(CExtTabModelManager& tmpl, const CString& strCaption)
{
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Page"));
    pPage->SetPageLayoutMode(1);
    pPage->UpdatePageFromPrinter();
    RECT rc{};
    pPage->GetPageMargins(&rc);
    CFODrawShape* pShape = pPage->AddNewShape(2, CRect(rc.left + 10, rc.top + 10, rc.left + 600, rc.top + 50));
    if (!pShape)
        return nullptr;
    pShape->SetCaption(strCaption);
    pShape->SetWithLabel(1);
    return pPage;
}

// A template script that no limit inside its engine stops (one built-in call building gigabytes)
// or that loops: every record's script is stopped at its limit, and after the third the job
// ends with the reason and prints nothing; the program goes on and runs scripts.
TEST_F(PrintedJobs, AJobWhoseScriptsKeepBeingStoppedEndsWithTheReason)
{
    // The scripts that build gigabytes run with time to spare, so that on a busy machine only the
    // memory limit stops them.
    const struct {
        const char* name;
        const char16_t* code;
        int nTimeLimit;
        const char* reason;
    } rows[] = {
        {"a built-in building gigabytes", u"JSON.stringify(Array(160).fill('x'.repeat(16777216))).length", 20000,
         "Script stopped: it used too much memory"},
        {"concat building gigabytes", u"var s = 'x'.repeat(16777216); var a = Array(160).fill(s); ''.concat.apply('', a).length",
         20000, "Script stopped: it used too much memory"},
        {"a loop", u"for (;;) {}", 500, "Script stopped: it ran longer than 500 ms"},
    };
    ScopedRestore<int> time(&CScriptHost::GetTimeLimit, &CScriptHost::SetTimeLimit, 500);
    ScopedRestore<long long> memory(&CScriptHost::GetMemoryLimit, &CScriptHost::SetMemoryLimit, 128LL << 20);
    std::string csv = "Name\n";
    for (int i = 1; i <= 10; ++i)
        csv += "N" + std::to_string(i) + "\n";
    WriteText(m_dir / "data.csv", csv);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CScriptHost::SetTimeLimit(r.nTimeLimit);
        CExtTabModelManager tmpl;
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(m_dir / "data.csv")), 1);
        auto* pScript = new CPXExpressScript;
        pScript->m_strLanguage = u"JScript";
        pScript->m_strCode = r.code;
        tmpl.GetExpressManager().SetExpression(u"Script", pScript);
        ASSERT_NE(PjPageWithText(tmpl, u"<[Name]: [Script]>"), nullptr);
        ASSERT_TRUE(tmpl.SaveToFile(PjW(m_dir / "scripts.kbt"))) << tmpl.GetFileError().ToUtf8();
        ASSERT_NE(Start(m_dir / "scripts.kbt"), nullptr);

        std::vector<std::string> steps;
        Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); }, &steps, false);
        const std::string want = std::string("3 scripts of the template were stopped: ") + r.reason;
        EXPECT_EQ(AfxGetLastPrintJobError().ToUtf8(), want);
        ASSERT_EQ(steps.size(), 1u) << "one message at the end of the job";
        EXPECT_EQ(steps[0], "message box: " + want);
        EXPECT_EQ(RunScriptText(u"JScript", u"[6 * 7, 'ok'].join(' ')", false), CString(u"42 ok"));
        Stop();
    }
}

// A page condition that cannot run keeps its page on screen, but a job does not print it as if the
// condition held: the job fails with the page and the reason. A condition that runs prints as it says.
TEST_F(PrintedJobs, APageConditionThatCannotRunFailsTheJob)
{
    const struct {
        const char* name;
        const char16_t* code;
        int nPages;  // -1: the job fails
    } rows[] = {
        {"a script that does not compile", u"syntax error (", -1},
        {"a script that throws", u"throw new Error('no stock table')", -1},
        {"a condition that holds for one record", u"[Name] == 'N2' ? 1 : 0", 1},
    };
    WriteText(m_dir / "data.csv", "Name\nN1\nN2\nN3\n");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        CExtTabModelManager tmpl;
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(PjW(m_dir / "data.csv")), 1);
        CExtTabModel* pPage = PjPageWithText(tmpl, u"<[Name]>");
        ASSERT_NE(pPage, nullptr);
        CPXModelPageProperty& prop = pPage->GetPageProperty();
        prop.m_bPageCondition = 1;
        prop.m_nConditionLanguage = 0;
        prop.m_strConditionScript = r.code;
        ASSERT_TRUE(tmpl.SaveToFile(PjW(m_dir / "condition.kbt"))) << tmpl.GetFileError().ToUtf8();
        ASSERT_NE(Start(m_dir / "condition.kbt"), nullptr);

        std::vector<std::string> steps;
        const std::vector<std::string> pages =
            Print([&](CDialog& d) { PjMode(d, IDC_ZP_MODE_ALL); }, &steps, r.nPages >= 0);
        const std::string error = AfxGetLastPrintJobError().ToUtf8();
        if (r.nPages < 0) {
            const std::string want = "The condition of page \"Page\" cannot run: ";
            EXPECT_EQ(error.substr(0, want.size()), want) << error;
            EXPECT_GT(error.size(), want.size()) << "no reason";
            ASSERT_EQ(steps.size(), 1u) << "one message at the end of the job";
            EXPECT_EQ(steps[0], "message box: " + error);
        } else {
            EXPECT_EQ(error, "");
            ASSERT_EQ(pages.size(), static_cast<std::size_t>(r.nPages));
            EXPECT_NE(pages[0].find("N2"), std::string::npos) << pages[0];
        }
        Stop();
    }
}

// Twelve records over 1 MiB (a long field the template does not show): read again from the file
// when each page is drawn.
std::string PjLargeData()
{
    std::string text = "Name,City\n";
    for (int i = 1; i <= 12; ++i)
        text += "N" + std::to_string(i) + ",C" + std::to_string(i) + std::string(90000, static_cast<char>('a' + i)) + "\n";
    return text;
}

void PjOverwrite(const std::string& path, const std::string& bytes, long nAt)
{
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, nAt, SEEK_SET);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct PjDataChange {
    const char* pszName;
    void (*change)(const std::string& path);
};

const PjDataChange kPjDataChanges[] = {
    {"truncated to half", [](const std::string& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
    {"truncated to nothing", [](const std::string& f) { std::filesystem::resize_file(f, 0); }},
    {"appended", [](const std::string& f) { std::ofstream(f, std::ios::app) << "N9,C9\n"; }},
    {"rewritten in place", [](const std::string& f) { PjOverwrite(f, "X3,", static_cast<long>(PjLargeData().find("N3,"))); }},
    {"the same bytes rewritten", [](const std::string& f) { PjOverwrite(f, PjLargeData(), 0); }},
    {"another file of the same size",
     [](const std::string& f) {
         std::string other = PjLargeData();
         std::replace(other.begin() + 20, other.end(), 'c', 'd');
         WriteText(f + ".new", other);
         std::filesystem::rename(f + ".new", f);
     }},
};

// The data file changes between the first and the second page of a print to the queue and of a
// print to a file: the job fails naming the file and leaves no output, or every page is as loaded.
TEST_F(PrintedJobs, ADataFileChangedDuringThePrintFailsNamingItOrPrintsEveryRecordAsLoaded)
{
    static std::string s_strFile;  // the print's output file, empty for the queue
    struct Reset {
        ~Reset() { AfxSetPrintJobConfigure(nullptr); }
    } reset;
    // One processor opens the template of each case.
    ASSERT_NE(Start(PjMakeTemplate(m_dir, 1, 400, 300, false)), nullptr);
    m_pApp->CloseAllDocuments(FALSE);
    for (const bool bToFile : {false, true}) {
        for (const PjDataChange& c : kPjDataChanges) {
            SCOPED_TRACE(std::string(bToFile ? "to a file, " : "to the queue, ") + c.pszName);
            TempFolder dir;
            const std::string path = PjMakeTemplate(dir, 12, 400, 300, false);
            const std::string strData = dir / "data.csv";
            const std::string strBytes = PjLargeData();
            const int nRecords = static_cast<int>(std::count(strBytes.begin(), strBytes.end(), '\n')) - 1;
            WriteText(strData, strBytes);
            ASSERT_GE(std::filesystem::file_size(strData), 1u << 20);
            ASSERT_NE(m_pApp->OpenDocumentFile(PjW(path)), nullptr);
            PjPump();
            const QString out = bToFile ? QString::fromStdString(dir / "out.pdf") : m_cups + QStringLiteral("/out/qv-pdf.out");
            QFile::remove(m_cups + QStringLiteral("/out/qv-pdf.out"));
            s_strFile = bToFile ? dir / "out.pdf" : std::string();
            AfxSetPrintJobConfigure([](CPrintInfo& info) {
                if (s_strFile.empty())
                    info.m_pPD->SetDeviceName(u"qv-pdf");
                else
                    info.m_pPD->m_strOutputFile = PjW(s_strFile);
            });
            // The job pumps events between its pages: the file changes once the first is done.
            bool bChanged = false;
            QTimer timer;
            timer.setInterval(0);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                CPrintStatusWnd* pStatus = CPrintStatusWnd::GetCurrent();
                if (!bChanged && pStatus && pStatus->GetPageText() == CString(u"Page 1")) {
                    c.change(strData);
                    bChanged = true;
                }
            });
            timer.start();
            const int nFailed = AfxGetFailedPrintJobCount();
            std::vector<std::string> steps;
            {
                CUiScript script([&steps](const CString& s) { steps.push_back(s.ToUtf8()); });
                GetMainFrame()->SendMessage(WM_COMMAND, 32812);
                PjPump();
            }
            timer.stop();
            AfxSetPrintJobConfigure(nullptr);
            ASSERT_TRUE(bChanged) << "the job never reached its second page";
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 30000 &&
                   !PjRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), QStringLiteral("qv-pdf")}).trimmed().isEmpty())
                PjPump();
            if (AfxGetFailedPrintJobCount() != nFailed) {
                const bool bNamed = std::any_of(steps.begin(), steps.end(),
                                                [&](const std::string& s) { return s.find(strData) != std::string::npos; });
                EXPECT_TRUE(bNamed) << "no message names " << strData;
                EXPECT_FALSE(QFile::exists(out)) << "a failed job left its output";
            } else {
                std::vector<std::vector<std::string>> printed;
                for (const std::string& page : PjPageTexts(out))
                    printed.push_back(PjTags(page));
                std::vector<std::vector<std::string>> loaded;
                for (int i = 1; i <= nRecords; ++i)
                    loaded.push_back({PjTag(i, nRecords)});
                EXPECT_EQ(printed, loaded);
            }
            m_pApp->CloseAllDocuments(FALSE);
            PjPump();
        }
    }
}

// A data file another program rewrites after the template loaded it: the job prints the records
// as they were loaded, each whole, none blank.
TEST_F(PrintedJobs, ADataFileRewrittenAfterItWasLoadedPrintsTheRecordsAsLoaded)
{
    // Over 1 MiB, the size at which the data library keeps only an index of a text's records.
    const std::string path = PjMakeTemplate(m_dir, 90000, 400, 300, false);
    ASSERT_GE(std::filesystem::file_size(m_dir / "data.csv"), 1u << 20);
    ASSERT_NE(Start(path), nullptr);
    {
        std::string text = ReadText(m_dir / "data.csv");
        text.replace(text.find("\nN20,"), 5, "\nX20,");
        std::FILE* f = std::fopen((m_dir / "data.csv").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::vector<std::string> steps;
    const std::vector<std::string> pages = Print(
        [](CDialog& d) {
            PjMode(d, IDC_ZP_MODE_RANGE);
            d.SetDlgItemText(IDC_ZP_FROM, u"19");
            d.SetDlgItemText(IDC_ZP_TO, u"21");
        },
        &steps);
    for (const std::string& s : steps)
        EXPECT_EQ(s.find("changed"), std::string::npos) << s;
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PjTags(pages[static_cast<std::size_t>(i)]), std::vector<std::string>{PjTag(19 + i, 90000)});
}

}  // namespace

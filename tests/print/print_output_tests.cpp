// The print view's output runs: per-record file names, page images read back by identify and
// tiffinfo, HTML pages and their index (iconv, xmllint), message text files (xxd), the print
// history files, split print jobs (one on the private CUPS server, read back by ipptool) and
// the workflow check.
#include "pxexportdialogs.h"
#include "pximagewriter.h"
#include "pxprintdocument.h"
#include "pxsplitprintdlg.h"
#include "pxtabpageview.h"

#include "barcode/pxbarcodeshapeex.h"
#include "dc.h"
#include "imageencode.h"
#include "docview.h"
#include "express/pxexpressbase.h"
#include "express/pxexpressdata.h"
#include "forms/foformcontrols.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "print.h"
#include "profilestore.h"
#include "programfolders.h"
#include "registry.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "shape/foimageexportformat.h"
#include "scripthost.h"
#include "shellopen.h"
#include "uiscript.h"
#include "user/presetdata.h"
#include "winapp.h"

#include "../support/scoped_restore.h"

#include <QDir>
#include <QDateTime>
#include "user/userinformation.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <QCoreApplication>
#include <QEventLoop>

namespace {

QString PoRun(const QString& prog, const QStringList& args, int* pnExit = nullptr, const QByteArray& input = {})
{
    QProcess p;
    p.start(prog, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    p.waitForFinished(60000);
    if (pnExit)
        *pnExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
}

bool PoHave(const char* pszTool) { return !QStandardPaths::findExecutable(QString::fromLatin1(pszTool)).isEmpty(); }

QByteArray PoRead(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of the print history's summary file.
QStringList PoSummaryLines()
{
    return QString::fromLatin1(PoRead(QString::fromStdString(CPXTabPageView::GetPrintHistorySummaryPath().ToUtf8())))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

CString PoS(const QString& s) { return CString::FromUtf8(s.toStdString()); }

std::vector<CString> g_poMessages;
int PoRecordMessage(LPCTSTR lpszText, UINT)
{
    g_poMessages.emplace_back(lpszText);
    return IDOK;
}

CRecordingDC* g_poDC = nullptr;
void PoUseRecordingDC(CPrintInfo& info)
{
    info.m_pPD->m_pd.hDC = g_poDC;
    info.m_pPD->SetDeviceName(u"recorder");
}

// The document whose title the spooler's job carries.
class PoDocument : public CDocument, public FOPrintDocumentHooks {
public:
    explicit PoDocument(CExtTabModelManager* pTemplate) : m_pTemplate(pTemplate) {}
    CExtTabModelManager* GetPrintTemplate() override { return m_pTemplate; }
    CString GetPrintTitle() override { return GetTitle(); }
    void SetPrintTitle(const CString& strTitle) override { SetTitle(strTitle.GetString()); }
    BOOL IsBatchPrint() override { return TRUE; }

private:
    CExtTabModelManager* m_pTemplate;
};

// The print view noting each job's title and record range as it begins.
struct PoJob {
    CString strTitle;
    int nFirst;
    int nLast;
};
class PoView : public CPXTabPageView {
public:
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override
    {
        CExtTabModelManager* pTemplate = GetTemplateModel();
        jobs.push_back({GetPrintDocument() ? GetPrintDocument()->GetPrintTitle() : CString(), pTemplate->m_nRangeFirst,
                        pTemplate->m_nRangeLast});
        CPXTabPageView::OnBeginPrinting(pDC, pInfo);
    }
    using CPXTabPageView::InvalidateDocRect;
    void InvalidateDocRect(BOOL bErase, BOOL bUpdateNow, const BOOL* pbRecalc) override
    {
        ++redraws;
        CPXTabPageView::InvalidateDocRect(bErase, bUpdateNow, pbRecalc);
    }
    void OnFormValueChanged(const CString& strKey, const CString& strValue, const CString&) override
    {
        changes.push_back(strKey + u"=" + strValue);
    }
    using CPXTabPageView::OnFormValueChanged;
    std::vector<PoJob> jobs;
    int redraws = 0;
    std::vector<CString> changes;
};

// A template with pages of text shapes, optionally over a data file; its view and document.
// Files go below a temporary folder that is also the data root (History lives there).
class PrintOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetDataRoot(PoS(m_dir.filePath(QStringLiteral("data"))));
        CPXTabPageView::OpenPrintHistory();
        g_poMessages.clear();
        AfxSetMessageBoxHook(&PoRecordMessage);
        SetShellOpenHandler([this](const CString& strFile, const CString&) {
            m_opened.push_back(strFile);
            return TRUE;
        });
        g_poDC = &m_dc;
        m_view.SetTemplateModel(&m_tmpl);
        m_doc.AddView(&m_view);
        m_view.SetPrintDocument(&m_doc);
    }
    void TearDown() override
    {
        AfxSetMessageBoxHook(nullptr);
        AfxSetPrintJobConfigure(nullptr);
        SetShellOpenHandler(nullptr);
        SetDataRoot(CString());
        CPXTabPageView::OpenPrintHistory();
        g_poDC = nullptr;
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // A data file of the rows (the first is the header) as the main source; all records.
    void Data(const std::vector<std::string>& rows)
    {
        const QString path = Path(QStringLiteral("data.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const std::string& row : rows)
            f.write((row + "\n").c_str());
        f.close();
        ASSERT_EQ(m_tmpl.GetSourceManager().AddNewVDPConnect(PoS(path)), 1);
        m_tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectAllRecords;
    }
    // Groups without a data file.
    void Groups(int n)
    {
        m_tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
        m_tmpl.GetTemplateProperty().PageCount = n;
    }
    CExtTabModel* AddPage(int nWidth, int nHeight, const char16_t* pszText)
    {
        m_tmpl.SetCurrentPageIndex(-1);
        auto* pPage = static_cast<CExtTabModel*>(m_tmpl.NewPage(CString()));
        pPage->SetCanvasSize(CRect(0, 0, nWidth, nHeight));
        CFODrawShape* pText = pPage->AddNewShape(2, CRect(10, 10, nWidth - 10, 40));
        pText->SetCaption(pszText);
        pText->SetWithLabel(1);
        m_tmpl.SetCurrentPageIndex(0);
        m_view.SetPageModel(m_tmpl.GetTemplatePage(0));
        return pPage;
    }
    CPXTemplateProperty& Prop() { return m_tmpl.GetTemplateProperty(); }
    // The whole run of the flagged outputs, as the Run Workflow dialog drives it.
    void Run()
    {
        ASSERT_TRUE(m_view.BeginDataOutput());
        const BOOL bHtml = m_view.BeginHtmlOutput(), bImage = m_view.BeginImageOutput(),
                   bText = m_view.BeginTextOutput();
        const int n = m_tmpl.CountSelectedRecords();
        for (int i = 0; i < n; ++i) {
            m_view.PrepareOutputRecord(i);
            EXPECT_EQ(m_view.ExportRecordAsHtml(i), bHtml) << i;
            EXPECT_EQ(m_view.ExportRecordAsImage(i), bImage) << i;
            EXPECT_EQ(m_view.ExportRecordAsText(i), bText) << i;
        }
        m_view.EndHtmlOutput();
        m_view.EndImageOutput();
        m_view.EndTextOutput();
        EXPECT_EQ(m_view.EndDataOutput(), 1);
    }

    // The one page image a run writes into a folder of its own (an empty image when not one).
    QImage RunOnePageImage(const QString& strFolder)
    {
        const QString folder = Path(strFolder);
        Prop().m_strImageFolder = PoS(folder);
        Prop().m_strImageNamePattern = u"page.png";
        m_view.WrittenPageImages.RemoveAll();
        Run();
        if (m_view.WrittenPageImages.GetSize() != 1) {
            ADD_FAILURE() << m_view.WrittenPageImages.GetSize() << " page images written";
            return QImage();
        }
        return QImage(folder + QStringLiteral("/Pellarion/") + QString::fromStdString(m_view.WrittenPageImages[0].ToUtf8()));
    }

    QTemporaryDir m_dir;
    CRecordingDC m_dc{794, 1123, 96};
    std::vector<CString> m_opened;
    CExtTabModelManager m_tmpl;
    PoView m_view;
    PoDocument m_doc{&m_tmpl};
};

// ---------------------------------------------------------------------------------------
// Names

TEST_F(PrintOutput, RecordFileNames)
{
    Data({"Name,Code", "Ann,A1", "Bob,B2", ",C3"});
    AddPage(200, 100, u"[Name]");
    ASSERT_TRUE(m_view.BeginDataOutput());
    m_view.PrepareOutputRecord(2);
    struct Case {
        const char16_t* pszPattern;
        int nNumber;
        BOOL bHtml;
        const char16_t* pszName;
    };
    const Case cases[] = {
        // No token: the serial before the last "." of the name, whatever the extension.
        {u"photo.jpg", 2, FALSE, u"photo_2.jpg"},
        {u"Report.html", 3, TRUE, u"Report_3.html"},
        {u"noext", 3, FALSE, u"noext_3"},
        // An empty value: "Page_" and the number.
        {u"[Name].htm", 3, TRUE, u"Page_3.htm"},
        {u"[Code].sms", 3, FALSE, u"C3.sms"},
        // Separators in a value are replaced.
        {u"[Code]/x:y.txt", 3, FALSE, u"C3-x-y.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_view.MakeRecordFileName(c.pszPattern, 2, c.nNumber, c.bHtml), CString(c.pszName)) << CString(c.pszName).ToUtf8();
    m_view.EndDataOutput();
    EXPECT_TRUE(m_tmpl.IsDesignView());

    // The serial's digits are those of the selected count: the third of 250.
    Groups(250);
    ASSERT_TRUE(m_view.BeginDataOutput());
    m_view.PrepareOutputRecord(2);
    EXPECT_EQ(m_view.MakeRecordFileName(u"photo.jpg", 2, 2, FALSE), CString(u"photo_002.jpg"));
    EXPECT_EQ(m_view.MakeRecordFileName(u"photo.jpg", 2, 3, TRUE), CString(u"photo_003.jpg"));
    // An unknown token stays as it is: nothing was replaced.
    EXPECT_EQ(m_view.MakeRecordFileName(u"[Nothing].htm", 2, 3, TRUE), CString(u"[Nothing]_003.htm"));
    m_view.EndDataOutput();
}

// A run begun again before it ended leaves the thread's script counter as it found it.
TEST_F(PrintOutput, ARunBegunAgainLeavesTheThreadsScriptCounterAsItWas)
{
    Data({"Name", "Ann"});
    AddPage(200, 100, u"[Name]");
    const CScriptStopCounter* const pBefore = CScriptStopCounter::Current();
    ASSERT_TRUE(m_view.BeginDataOutput());
    ASSERT_TRUE(m_view.BeginDataOutput());
    m_view.EndDataOutput();
    EXPECT_EQ(CScriptStopCounter::Current(), pBefore);
}

// A run over data that lacks a field the template is bound to writes nothing and names each
// missing field; a batch run cannot be asked to go on.
TEST_F(PrintOutput, ARunOverDataWithoutABoundFieldIsRefusedWithItsNames)
{
    Data({"Name,Code", "Ann,A1"});
    CExtTabModel* pPage = AddPage(200, 100, u"[Name]");
    int nTop = 45;
    for (const char16_t* pszField : {u"City", u"Code", u"Zip"}) {
        CFODrawShape* pShape = pPage->AddNewShape(615, CRect(10, nTop, 60, nTop + 10));
        ASSERT_NE(pShape, nullptr);
        pShape->SetPropString(P_ID_BIND_FIELD, pszField);
        nTop += 15;
    }
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    EXPECT_FALSE(m_view.BeginDataOutput());
    ASSERT_EQ(g_poMessages.size(), 1u);
    EXPECT_EQ(g_poMessages[0], CString(u"The data has no field [City], [Zip] that the template is bound to: those "
                                       u"shapes show the field's name instead of a value.\r\nThe job is not printed."));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("img"))));
}

TEST_F(PrintOutput, NoSelectedRecordWritesNothing)
{
    Data({"Name"});
    AddPage(200, 100, u"[Name]");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    EXPECT_FALSE(m_view.BeginDataOutput());
    EXPECT_TRUE(m_tmpl.IsDesignView());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("img"))));
}

// ---------------------------------------------------------------------------------------
// Image encoders and page images

TEST_F(PrintOutput, EncoderCatalogue)
{
    EXPECT_FALSE(m_view.GetEncoderClsid(u"jpeg").IsNull());
    EXPECT_EQ(m_view.GetEncoderExtension(u"jpeg"), CString(u".jpg"));
    EXPECT_EQ(m_view.GetEncoderExtension(u"TIFF"), CString(u".tif"));
    EXPECT_TRUE(m_view.GetEncoderClsid(u"WEBP").IsNull());
    EXPECT_EQ(m_view.GetEncoderExtension(u"WEBP"), CString(u"."));
    EXPECT_EQ(m_view.GetEncoderLoadCount(), 1);
    EXPECT_TRUE(CPXTabPageView::IsTiffFormat(u"tiff"));
    EXPECT_FALSE(CPXTabPageView::IsTiffFormat(u"TIF"));
}

TEST_F(PrintOutput, PageImagesAtTheirResolution)
{
    if (!PoHave("identify"))
        GTEST_SKIP() << "identify is not installed";
    Groups(1);
    AddPage(200, 100, u"Hello");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_nImageWidth = 144;
    Prop().m_nImageHeight = 144;
    struct Case {
        const char16_t* pszType;
        const char* pszMagick;
    };
    const Case cases[] = {{u"BMP", "BMP"}, {u"JPEG", "JPEG"}, {u"GIF", "GIF"}, {u"TIFF", "TIFF"}, {u"PNG", "PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszMagick);
        Prop().m_strImageFormat = c.pszType;
        Prop().m_strImageNamePattern = CString(u"page") + m_view.GetEncoderExtension(c.pszType);
        Run();
        ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 1);
        const QString file = Path(QStringLiteral("img/Pellarion/")) + QString::fromStdString(m_view.WrittenPageImages[0].ToUtf8());
        int nExit = 0;
        const QString info = PoRun(QStringLiteral("identify"),
                                   {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                                    QStringLiteral("%m %w %h %x"), file},
                                   &nExit);
        EXPECT_EQ(nExit, 0) << info.toStdString();
        // 144 dpi on a 96-dpi canvas: one and a half times the pixels.
        EXPECT_TRUE(info.section(u' ', 0, 0).startsWith(QString::fromLatin1(c.pszMagick))) << info.toStdString();
        EXPECT_EQ(info.section(u' ', 1, 2), QStringLiteral("300 150")) << info.toStdString();
        if (QString::fromLatin1(c.pszMagick) != QStringLiteral("GIF")) {
            EXPECT_NEAR(info.section(u' ', 3, 3).toDouble(), 144.0, 0.05) << info.toStdString();
        }
    }
    // The run's folder is opened once per run (none in batch runs).
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(PrintOutput, TwoLayoutPagesAsFilesOrTiffFrames)
{
    Groups(1);
    AddPage(200, 100, u"front");
    AddPage(200, 100, u"back");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"card.jpg";
    Prop().m_strImageFormat = u"JPEG";
    Run();
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 2);
    EXPECT_EQ(m_view.WrittenPageImages[0], CString(u"card_0_(1)(2).jpg"));
    EXPECT_EQ(m_view.WrittenPageImages[1], CString(u"card_0_(2)(2).jpg"));

    // A token whose value is empty: card_(1)(2).jpg and card_(2)(2).jpg.
    Data({"Name,Code", ",1"});
    Prop().m_strImageNamePattern = u"card[Name].jpg";
    Run();
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 2);
    EXPECT_EQ(m_view.WrittenPageImages[0], CString(u"card_(1)(2).jpg"));
    EXPECT_EQ(m_view.WrittenPageImages[1], CString(u"card_(2)(2).jpg"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("img/Pellarion/card_(2)(2).jpg"))));

    if (!PoHave("tiffinfo"))
        GTEST_SKIP() << "tiffinfo is not installed";
    Prop().m_strImageFormat = u"TIFF";
    Prop().m_strImageNamePattern = u"both[Name].tif";
    Run();
    // Both names are listed; the second page is a frame of the first file.
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 2);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("img/Pellarion/both_(2)(2).tif"))));
    const QString info = PoRun(QStringLiteral("tiffinfo"), {Path(QStringLiteral("img/Pellarion/both_(1)(2).tif"))});
    EXPECT_EQ(info.count(QStringLiteral("TIFF Directory at offset")), 2) << info.toStdString();
}

// The last record's image is written beside the run's end: when it cannot be written (here onto a
// read-only file), the run fails with the reason, and only the images written are listed.
TEST_F(PrintOutput, ALastPageImageThatCannotBeWrittenFailsTheRun)
{
    Data({"Name", "a", "b", "c"});
    AddPage(200, 100, u"[Name]");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("img/Pellarion"))));
    const QString last = Path(QStringLiteral("img/Pellarion/c.png"));
    {
        QFile f(last);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(last.toUtf8().constData(), 0444), 0);

    ASSERT_TRUE(m_view.BeginDataOutput());
    ASSERT_EQ(m_view.BeginImageOutput(), 1);
    for (int i = 0; i < 3; ++i) {
        m_view.PrepareOutputRecord(i);
        EXPECT_EQ(m_view.ExportRecordAsImage(i), 1) << i;
    }
    EXPECT_EQ(m_view.EndImageOutput(), 0);
    m_view.EndDataOutput();
    const std::string strFailure = m_view.GetOutputFailure().ToUtf8();
    EXPECT_NE(strFailure.find("c.png"), std::string::npos) << strFailure;
    EXPECT_NE(strFailure.find("Permission denied"), std::string::npos) << strFailure;
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 2);
    EXPECT_EQ(m_view.WrittenPageImages[0], CString(u"a.png"));
    EXPECT_EQ(m_view.WrittenPageImages[1], CString(u"b.png"));
    for (const char* name : {"a.png", "b.png"})
        EXPECT_FALSE(QImage(Path(QStringLiteral("img/Pellarion/")) + QString::fromLatin1(name)).isNull()) << name;
    QFile f(last);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));

    // The next run begins without the old failure.
    ASSERT_TRUE(m_view.BeginDataOutput());
    EXPECT_TRUE(m_view.GetOutputFailure().IsEmpty());
    m_view.EndDataOutput();

    // A print job that writes the images fails with the same reason, said in a box.
    g_poMessages.clear();
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    const std::string strJobError = AfxGetLastPrintJobError().ToUtf8();
    EXPECT_NE(strJobError.find("c.png"), std::string::npos) << strJobError;
    EXPECT_NE(strJobError.find("Permission denied"), std::string::npos) << strJobError;
    ASSERT_EQ(g_poMessages.size(), 1u);
    EXPECT_EQ(g_poMessages[0], AfxGetLastPrintJobError());
    EXPECT_EQ(m_view.WrittenPageImages.GetSize(), 2);

    // Once the file may be written, the next job ends without a failure.
    ASSERT_EQ(::chmod(last.toUtf8().constData(), 0644), 0);
    g_poMessages.clear();
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    EXPECT_TRUE(g_poMessages.empty());
    EXPECT_EQ(m_view.WrittenPageImages.GetSize(), 3);
}

// An image that cannot be made fails the run with its reason: a type no encoder writes, or a
// resolution that gives more pixels than an image may hold.
TEST_F(PrintOutput, PageImagesThatCannotBeMadeFailTheRun)
{
    Groups(1);
    AddPage(200, 100, u"x");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"card.img";
    struct Case {
        const char16_t* pszType;
        int nDpi;
        const char* pszReason;
    };
    const Case cases[] = {
        {u"WEBP", 96, "no image encoder for its type."},
        {u"TIFF", 96, nullptr},
        {u"PNG", 20000, "at its resolution the page has no pixels or more than 64 megapixels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszType).ToUtf8());
        Prop().m_strImageFormat = c.pszType;
        Prop().m_nImageWidth = Prop().m_nImageHeight = c.nDpi;
        ASSERT_TRUE(m_view.BeginDataOutput());
        ASSERT_EQ(m_view.BeginImageOutput(), 1);
        m_view.PrepareOutputRecord(0);
        EXPECT_EQ(m_view.ExportRecordAsImage(0), c.pszReason ? 0 : 1);
        m_view.EndImageOutput();
        m_view.EndDataOutput();
        const std::string strFile = Path(QStringLiteral("img/Pellarion/card_0.img")).toStdString();
        EXPECT_EQ(m_view.GetOutputFailure().ToUtf8(),
                  c.pszReason ? "Cannot write the page image \"" + strFile + "\": " + c.pszReason : std::string());
    }
}

// A multi-frame file is written when its record's pages are done: when it cannot be (here onto a
// read-only file), the record fails with the file's name and the reason, and none of its pages is
// listed as written.
TEST_F(PrintOutput, ATiffOfFramesThatCannotBeWrittenFailsItsRecord)
{
    struct Case {
        int nPages;
        const char* pszFile;  // the file the frames go to
    };
    const Case cases[] = {{1, "card_0.tif"}, {2, "card_0_(1)(2).tif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPages);
        QTemporaryDir dir(Path(QStringLiteral("runXXXXXX")));
        ASSERT_TRUE(dir.isValid());
        CExtTabModelManager tmpl;
        PoView view;
        PoDocument doc{&tmpl};
        view.SetTemplateModel(&tmpl);
        doc.AddView(&view);
        view.SetPrintDocument(&doc);
        tmpl.GetTemplateProperty().SelectionMode = CPXTemplateProperty::kSelectPageCount;
        tmpl.GetTemplateProperty().PageCount = 1;
        for (int p = 0; p < c.nPages; ++p) {
            tmpl.SetCurrentPageIndex(-1);
            auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(CString()));
            pPage->SetCanvasSize(CRect(0, 0, 200, 100));
        }
        tmpl.SetCurrentPageIndex(0);
        view.SetPageModel(tmpl.GetTemplatePage(0));
        view.WorkflowSteps[1] = 1;
        CPXTemplateProperty& prop = tmpl.GetTemplateProperty();
        prop.m_strImageFolder = PoS(dir.path());
        prop.m_strImageNamePattern = u"card.tif";
        prop.m_strImageFormat = u"TIFF";
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Pellarion"))));
        const QString target = dir.filePath(QStringLiteral("Pellarion/")) + QString::fromLatin1(c.pszFile);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        ASSERT_EQ(::chmod(target.toUtf8().constData(), 0444), 0);
        ASSERT_TRUE(view.BeginDataOutput());
        ASSERT_EQ(view.BeginImageOutput(), 1);
        view.PrepareOutputRecord(0);
        EXPECT_EQ(view.ExportRecordAsImage(0), 0);
        view.EndImageOutput();
        view.EndDataOutput();
        EXPECT_EQ(view.GetOutputFailure().ToUtf8(),
                  "Cannot write the page image \"" + target.toStdString() + "\": Permission denied");
        EXPECT_EQ(view.WrittenPageImages.GetSize(), 0);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        ::chmod(target.toUtf8().constData(), 0644);
    }
}

TEST_F(PrintOutput, NamesThatWouldLeaveTheFolderAreRefused)
{
    Data({"Name", "..", "."});
    AddPage(200, 100, u"x");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"[Name]";
    Prop().m_strImageFormat = u"PNG";
    ASSERT_TRUE(m_view.BeginDataOutput());
    ASSERT_EQ(m_view.BeginImageOutput(), 1);
    for (int i = 0; i < 2; ++i) {
        m_view.PrepareOutputRecord(i);
        EXPECT_EQ(m_view.ExportRecordAsImage(i), 0);
    }
    // The run fails naming the image it did not write.
    EXPECT_EQ(m_view.GetOutputFailure(),
              CString(u"The page image \".\" is not written: its name is no file name of the output folder."));
    m_view.EndDataOutput();
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("img/Pellarion"))).isDir());
    EXPECT_EQ(QDir(Path(QStringLiteral("img"))).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(QDir(Path(QStringLiteral("img/Pellarion"))).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.csv")});
}

// ---------------------------------------------------------------------------------------
// HTML pages

const char* const kPoHtmlHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\r\n"
    "<html>\r\n"
    "<head profile=\"http://dublincore.org/documents/2008/08/04/dc-html/\">\r\n"
    "<title>Pellarion</title><meta http-equiv=Content-Type content=\"text/html; charset=GB2312\">\r\n"
    "<meta name=\"GENERATOR\" content=\"Pellarion SDK\">\r\n"
    "<meta name=\"date\" content=\"2013-04-27T14:51:35+08:00\">\r\n"
    "<link rel=\"schema.DC\" href=\"http://purl.org/dc/elements/1.1/\">\r\n"
    "<link rel=\"schema.DCTERMS\" href=\"http://purl.org/dc/terms/\">\r\n"
    "<meta name=\"DC.title\" content=\"Pellarion\">\r\n"
    "<meta name=\"DC.creator\" content=\"Pellarion SDK\">\r\n"
    "<meta name=\"DC.subject\" content=\"Vornique Document\">\r\n"
    "<meta name=\"DC.date\" content=\"2013-04-27T14:51:35+08:00\" scheme=\"DCTERMS.W3CDTF\">\r\n"
    "<meta name=\"DC.type\" content=\"Text\" scheme=\"DCTERMS.DCMIType\">\r\n"
    "<meta name=\"DC.format\" content=\"text/html\" scheme=\"DCTERMS.IMT\">\r\n"
    "<meta name=\"DC.source\"\r\n"
    "content=\"http://www.w3.org/TR/html401/struct/global.html#h-7.4.4\"\r\n"
    "scheme=\"DCTERMS.URI\">\r\n"
    "<meta name=\"DC.relation\" content=\"http://dublincore.org/\" scheme=\"DCTERMS.URI\">\r\n"
    "<style type=\"text/css\">\r\n"
    "<!--\r\n"
    "div { margin:0;padding:0;position:absolute;color:#000000;z-index:2;white-space:nowrap; }\r\n"
    "img { margin:0;padding:0;position:absolute;z-index:1; }\r\n"
    "PageClip { clip:rect(0px,793px,793px,0px); \r\n"
    "margin:0mm 0mm 0mm 0mm; }\r\n"
    "@page { margin:0;size:portrait; }\r\n"
    "-->\r\n"
    "</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<div class=\"PageClip\">\r\n";

TEST_F(PrintOutput, HtmlPagesAndTheirIndex)
{
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= 12; ++i)
        rows.push_back("N" + std::to_string(i));
    Data(rows);
    // A character of the code page and one it cannot hold.
    CExtTabModel* pPage = AddPage(300, 100, u"[Name] \u4e2d \U0001F600");
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Report.html";
    Prop().m_strWebImageFormat = u"PNG";
    Run();
    // ".html" keeps every record apart: Report_01.htm .. Report_12.htm.
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 12);
    EXPECT_EQ(m_view.WrittenHtmlPages[0], CString(u"Report_01.htm"));
    EXPECT_EQ(m_view.WrittenHtmlPages[11], CString(u"Report_12.htm"));
    const QString page = Path(QStringLiteral("web/Pellarion/Report_03.htm"));
    const QByteArray bytes = PoRead(page);

    // The page: the fixed lines, the shape's block in code page 936, the two closing lines.
    m_tmpl.SetCurrentSheet(2);
    ImageExportFormat format{u".png", u"image/png", 72, 72};
    FOHtmlExportContext context;
    context.strPageFilePath = PoS(page);
    context.nRecordNumber = 3;
    context.pFormat = &format;
    CFODrawShape* pShape = static_cast<CFODrawShape*>(pPage->GetShapeList()->GetObject(0));
    std::string div;
    ASSERT_TRUE(PXEncodeHtmlGbk(pShape->GetHtmlDiv(context), div));
    m_tmpl.SetCurrentSheet(-1);
    EXPECT_NE(div.find("N3 \xd6\xd0 &#128512;"), std::string::npos) << div;
    EXPECT_EQ(bytes.toStdString(), std::string(kPoHtmlHead) + div + "</div>\r\n</body></html>\r\n");
    if (PoHave("iconv")) {
        int nExit = 0;
        const QString text = PoRun(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("GB2312"),
                                                             QStringLiteral("-t"), QStringLiteral("UTF-8"), page},
                                   &nExit);
        EXPECT_EQ(nExit, 0);
        EXPECT_TRUE(text.contains(QStringLiteral("N3 \u4e2d &#128512;"))) << text.toStdString();
    }

    // The index: twelve links, the frameset beside the first page.
    const QString nav = QString::fromUtf8(PoRead(Path(QStringLiteral("web/Pellarion/nav.htm"))));
    EXPECT_EQ(nav.count(QStringLiteral("<a href=")), 12);
    EXPECT_TRUE(nav.contains(QStringLiteral("    \t<p><a href=\"Report_01.htm\" target=\"content\">Page: Report_01</a></p>\r\n")));
    EXPECT_TRUE(nav.contains(QStringLiteral(">Page: Report_12</a>")));
    const QString view = QString::fromUtf8(PoRead(Path(QStringLiteral("web/View.htm"))));
    EXPECT_TRUE(view.contains(QStringLiteral("\t\t<frame name=\"content\" src=\"Pellarion\\Report_01.htm\" />\r\n")));
    EXPECT_TRUE(view.contains(QStringLiteral("Create by Pellarion Software")));
    if (PoHave("xmllint"))
        for (const QString& file : {page, Path(QStringLiteral("web/Pellarion/nav.htm")), Path(QStringLiteral("web/View.htm"))}) {
            int nExit = 0;
            const QString out = PoRun(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), file}, &nExit);
            EXPECT_EQ(nExit, 0) << file.toStdString() << ": " << out.toStdString();
        }

    // An empty run writes no index.
    QDir(Path(QStringLiteral("web"))).removeRecursively();
    CStringArray none;
    EXPECT_TRUE(m_view.WriteHtmlFrameset(PoS(Path(QStringLiteral("web/Pellarion/"))), &none).IsEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("web/View.htm"))));
}

TEST_F(PrintOutput, HtmlOfTwoLayoutPages)
{
    Groups(2);
    AddPage(200, 100, u"one");
    AddPage(200, 100, u"two");
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Report.htm";
    Run();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 4);
    EXPECT_EQ(m_view.WrittenHtmlPages[0], CString(u"Report_1_(1).htm"));
    EXPECT_EQ(m_view.WrittenHtmlPages[1], CString(u"Report_1_(2).htm"));
    EXPECT_EQ(m_view.WrittenHtmlPages[3], CString(u"Report_2_(2).htm"));
}

// Each record's page is laid out as a printed page: the counters show their values.
TEST_F(PrintOutput, HtmlPagesShowTheRecordCounters)
{
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= 10; ++i)
        rows.push_back("N" + std::to_string(i));
    Data(rows);
    AddPage(300, 100, u"Record [RECORD_NR] of [RECORD_COUNT]");
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Report.html";
    Run();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 10);
    for (const auto& [pszFile, pszText] : {std::pair{"Report_02.htm", "Record 02 of 10"},
                                          std::pair{"Report_10.htm", "Record 10 of 10"}}) {
        const std::string page = PoRead(Path(QStringLiteral("web/Pellarion/") + QString::fromLatin1(pszFile))).toStdString();
        EXPECT_NE(page.find(pszText), std::string::npos) << pszFile << ": " << page;
    }
    // Outside a run the design shows the names again.
    EXPECT_EQ(m_tmpl.m_pCurrentPrintPage, nullptr);
}

// An image field and a colour block are pictures beside each record's page, not links to files
// that are not there.
TEST_F(PrintOutput, HtmlPagesLinkPicturesThatAreWritten)
{
    Data({"Name", "Ann", "Bob"});
    CExtTabModel* pPage = AddPage(300, 200, u"[Name]");
    for (CFODrawShape* pShape :
         {pPage->AddNewShape(615, CRect(20, 50, 120, 150)), pPage->AddNewShape(632, CRect(150, 50, 250, 80))}) {
        ASSERT_NE(pShape, nullptr);
        pShape->SetPropString(P_ID_BIND_FIELD, u"Name");
    }
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Report.html";
    Prop().m_strWebImageFormat = u"PNG";
    Run();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 2);
    for (const char* pszFile : {"Report_1.htm", "Report_2.htm"}) {
        SCOPED_TRACE(pszFile);
        const QString page =
            QString::fromLatin1(PoRead(Path(QStringLiteral("web/Pellarion/") + QString::fromLatin1(pszFile))));
        QStringList sources;
        const QRegularExpression source(QStringLiteral("<img src=\"([^\"]*)\""));
        for (const QRegularExpressionMatch& m : source.globalMatch(page))
            sources << m.captured(1);
        ASSERT_EQ(sources.size(), 2) << page.toStdString();
        for (const QString& src : sources)
            EXPECT_FALSE(QImage(Path(QStringLiteral("web/Pellarion/") + src)).isNull()) << src.toStdString();
    }
}

// The index of a run: "nav.htm" links each written page, "View.htm" frames it beside the first.
TEST_F(PrintOutput, HtmlIndexFilesLineByLine)
{
    Groups(2);
    AddPage(200, 100, u"one");
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Rep.htm";
    Run();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 2);
    EXPECT_EQ(PoRead(Path(QStringLiteral("web/Pellarion/nav.htm"))).toStdString(),
              "<html>\r\n\t<head>\r\n\t\t<title>Pellarion Document</title>\r\n"
              "\t\t<meta http-equiv=\"Content-Type\" content=\"text/html\" charset=\"utf-8\" />\r\n"
              "\t\t<meta name=\"description\" content=\"Pellarion Document - Create with Pellarion Software\" />\r\n"
              "\t</head>\r\n\t<body>\r\n"
              "    \t<p><a href=\"Rep_1.htm\" target=\"content\">Page: Rep_1</a></p>\r\n"
              "    \t<p><a href=\"Rep_2.htm\" target=\"content\">Page: Rep_2</a></p>\r\n"
              "\t</body>\r\n</html>\r\n");
    EXPECT_EQ(PoRead(Path(QStringLiteral("web/View.htm"))).toStdString(),
              "<html>\r\n\t<head>\r\n\t\t<title>Pellarion Document</title>\r\n"
              "\t\t<meta http-equiv=\"Content-Type\" content=\"text/html\" charset=\"utf-8\" />\r\n"
              "\t\t<meta name=\"description\" content=\"Pellarion Document - Create by Pellarion Software\" />\r\n"
              "\t</head>\r\n\t<frameset cols=\"200,*\">\r\n"
              "\t\t<frame name=\"nav\" src=\"Pellarion\\nav.htm\" />\r\n"
              "\t\t<frame name=\"content\" src=\"Pellarion\\Rep_1.htm\" />\r\n"
              "\t\t<noframes>Your browser does not handle frames!</noframes>\r\n"
              "\t</frameset>\r\n</html>\r\n");
}

// A layout page whose condition says no for the record is not written; the others keep their
// page numbers. With the page flag clear nothing is written and the list is emptied.
TEST_F(PrintOutput, HtmlLeavesOutAPageItsConditionDrops)
{
    Groups(1);
    CExtTabModel* pFirst = AddPage(200, 100, u"one");
    CExtTabModel* pSecond = AddPage(200, 100, u"two");
    AddPage(200, 100, u"three");  // a copy of the page before: added before the condition is set
    pSecond->GetPageProperty().m_bPageCondition = 1;
    pSecond->GetPageProperty().m_strConditionScript = u"0";
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Rep.htm";
    Run();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 2);
    EXPECT_EQ(m_view.WrittenHtmlPages[0], CString(u"Rep_1_(1).htm"));
    EXPECT_EQ(m_view.WrittenHtmlPages[1], CString(u"Rep_1_(3).htm"));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("web/Pellarion/Rep_1_(2).htm"))));

    m_view.WorkflowSteps[2] = 0;
    EXPECT_EQ(m_view.BeginHtmlOutput(), 0);
    EXPECT_EQ(m_view.WrittenHtmlPages.GetSize(), 0);
    EXPECT_EQ(m_view.ExportRecordAsHtml(0), 0);

    // A condition that cannot run stops the run at its record, with the page (its name, or its
    // number when it has none) and the reason; the next run begins without it.
    const struct {
        CExtTabModel* pPage;
        bool bNamed;
        std::string strPage;
    } broken[] = {{pSecond, true, "\"" + pSecond->GetCaption().ToUtf8() + "\""}, {pFirst, false, "1"}, {pSecond, false, "2"}};
    for (const auto& b : broken) {
        SCOPED_TRACE(b.strPage);
        const CString strName = b.pPage->GetCaption();
        CPXModelPageProperty& prop = b.pPage->GetPageProperty();
        const int nBefore = prop.m_bPageCondition;
        const CString strBefore = prop.m_strConditionScript;
        prop.m_bPageCondition = 1;
        prop.m_strConditionScript = u"syntax error (";
        if (!b.bNamed)
            b.pPage->SetCaption(CString());
        ASSERT_TRUE(m_view.BeginDataOutput());
        EXPECT_FALSE(m_view.PrepareOutputRecord(0));
        const std::string strFailure = m_view.GetOutputFailure().ToUtf8();
        const std::string strWant = "The condition of page " + b.strPage + " cannot run: ";
        EXPECT_EQ(strFailure.rfind(strWant, 0), 0u) << strFailure;
        EXPECT_GT(strFailure.size(), strWant.size()) << "no reason";
        m_view.EndDataOutput();
        b.pPage->SetCaption(strName);
        prop.m_bPageCondition = nBefore;
        prop.m_strConditionScript = strBefore;
    }
    pSecond->GetPageProperty().m_strConditionScript = u"0";
    ASSERT_TRUE(m_view.BeginDataOutput());
    EXPECT_TRUE(m_view.PrepareOutputRecord(0));
    EXPECT_EQ(m_view.GetOutputFailure(), CString());
    m_view.EndDataOutput();
}

// A page file that cannot be written fails its record; the next record is written.
TEST_F(PrintOutput, AnHtmlPageThatCannotBeWrittenFailsItsRecordOnly)
{
    Groups(2);
    AddPage(200, 100, u"one");
    m_view.WorkflowSteps[2] = 1;
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("web/Pellarion/Rep_1.htm"))));
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"Rep.htm";
    ASSERT_TRUE(m_view.BeginDataOutput());
    EXPECT_EQ(m_view.BeginHtmlOutput(), 1);
    m_view.PrepareOutputRecord(0);
    EXPECT_EQ(m_view.ExportRecordAsHtml(0), 0);
    m_view.PrepareOutputRecord(1);
    EXPECT_EQ(m_view.ExportRecordAsHtml(1), 1);
    m_view.EndHtmlOutput();
    m_view.EndDataOutput();
    ASSERT_EQ(m_view.WrittenHtmlPages.GetSize(), 1);
    EXPECT_EQ(m_view.WrittenHtmlPages[0], CString(u"Rep_2.htm"));
}

// Only the file name's extension gives way to ".htm": a dot in a folder, or a name without an
// extension, keeps the pages in their folder, one per record.
TEST_F(PrintOutput, HtmlPagesStayInAFolderWithADot)
{
    const struct {
        const char* pszFolder;
        const char16_t* pszPattern;
        int nPages;
        std::vector<const char*> files;
    } cases[] = {
        {"web.d", u"Report", 1, {"web.d/Pellarion/Report_1.htm", "web.d/Pellarion/Report_2.htm"}},
        {"site.html", u"Rep.html", 1, {"site.html/Pellarion/Rep_1.htm", "site.html/Pellarion/Rep_2.htm"}},
        {"site.htm", u"Rep.htm", 2, {"site.htm/Pellarion/Rep_1_(1).htm", "site.htm/Pellarion/Rep_2_(2).htm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFolder);
        m_tmpl.DeleteAllPages();
        Groups(2);
        for (int i = 0; i < c.nPages; ++i)
            AddPage(200, 100, u"one");
        m_view.WorkflowSteps[2] = 1;
        Prop().m_strWebFolder = PoS(Path(QString::fromLatin1(c.pszFolder)));
        Prop().m_strWebNamePattern = c.pszPattern;
        Run();
        EXPECT_EQ(m_view.WrittenHtmlPages.GetSize(), 2 * c.nPages);
        for (const char* pszFile : c.files)
            EXPECT_TRUE(QFileInfo::exists(Path(QString::fromLatin1(pszFile)))) << pszFile;
    }
}
// Page images too: two records' pictures differ by their counters.
TEST_F(PrintOutput, PageImagesShowTheRecordCounters)
{
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= 10; ++i)
        rows.push_back("N" + std::to_string(i));
    Data(rows);
    AddPage(300, 100, u"Record [RECORD_NR] of [RECORD_COUNT]");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    Run();
    const QImage second(Path(QStringLiteral("img/Pellarion/N2.png"))), tenth(Path(QStringLiteral("img/Pellarion/N10.png")));
    ASSERT_FALSE(second.isNull());
    ASSERT_EQ(second.size(), tenth.size());
    EXPECT_NE(second, tenth) << "both show the counters' names";
    EXPECT_EQ(m_tmpl.m_pCurrentPrintPage, nullptr);
}

// A run's page images, encoded beside the drawing of the next record on several cores, are the
// bytes the same run writes on one core; each record's page is its own.
TEST_F(PrintOutput, PageImagesOnSeveralCoresAreTheOneCoreBytes)
{
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= 4; ++i)
        rows.push_back("Customer " + std::to_string(i));
    Data(rows);
    CExtTabModel* pPage = AddPage(794, 1123, u"[Name]: record [RECORD_NR] of [RECORD_COUNT]");
    pPage->AddNewShape(2, CRect(100, 300, 700, 900))->SetCaption(u"[Name]");
    // A barcode of the name: its bars are written straight into the page's pixels.
    ExtTabPendingShape& pending = pPage->GetPending();
    pending.bPending = 1;
    pending.nBindKind = kBindField;
    pending.strBindName = u"Name";
    ASSERT_NE(dynamic_cast<CPXBarcodeShapeEx*>(pPage->AddNewShape(CPXBarcodeShapeEx::kTypeId, CRect(100, 950, 700, 1080))),
              nullptr);
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    Prop().m_nImageWidth = 150;
    Prop().m_nImageHeight = 150;
    struct Threads {
        ~Threads() { GdiSetEncoderThreads(0); }
    } restore;
    auto run = [&](int nThreads) {
        GdiSetEncoderThreads(nThreads);
        const QString folder = Path(QStringLiteral("img%1").arg(nThreads));
        Prop().m_strImageFolder = PoS(folder);
        m_view.WrittenPageImages.RemoveAll();
        Run();
        std::vector<QByteArray> files;
        for (int i = 0; i < m_view.WrittenPageImages.GetSize(); ++i) {
            QFile f(folder + QStringLiteral("/Pellarion/") + QString::fromStdString(m_view.WrittenPageImages[i].ToUtf8()));
            files.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return files;
    };
    const std::vector<QByteArray> one = run(1);
    ASSERT_EQ(one.size(), 4u);
    for (std::size_t i = 1; i < one.size(); ++i) {
        EXPECT_FALSE(one[i].isEmpty()) << i;
        EXPECT_NE(one[i], one[0]) << i;
    }
    for (int nThreads : {2, 4}) {
        const std::vector<QByteArray> more = run(nThreads);
        EXPECT_TRUE(more == one) << nThreads << " threads";
    }
}

// A page is drawn on the memory of a page written before it: each record's image has the bytes
// it has when its record is drawn alone, on pages that their background fills (white, a colour)
// and on one made white first (a hatch).
TEST_F(PrintOutput, APageDrawnOnTheMemoryOfAnEarlierOneShowsOnlyItsOwnRecord)
{
    Data({"Name", "A much longer name than the others", "B", "C c", "D"});
    CExtTabModel* pPage = AddPage(400, 300, u"[Name]");
    pPage->AddNewShape(2, CRect(20, 100, 380, 280))->SetCaption(u"[Name] [Name] [Name]");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    Prop().m_nImageWidth = 150;
    Prop().m_nImageHeight = 150;
    ScopedRestore<int> threads(&GdiSetEncoderThreads, 4, 0);
    int nRun = 0;
    // The images of the records in that order, by file name.
    auto run = [&](const std::vector<int>& records) {
        const QString folder = Path(QStringLiteral("img%1").arg(nRun++));
        Prop().m_strImageFolder = PoS(folder);
        std::map<std::string, QByteArray> files;
        EXPECT_TRUE(m_view.BeginDataOutput());
        EXPECT_EQ(m_view.BeginImageOutput(), 1);
        for (int i : records) {
            m_view.PrepareOutputRecord(i);
            EXPECT_EQ(m_view.ExportRecordAsImage(i), 1) << i;
        }
        EXPECT_EQ(m_view.EndImageOutput(), 1);
        m_view.EndDataOutput();
        for (int i = 0; i < m_view.WrittenPageImages.GetSize(); ++i) {
            const std::string name = m_view.WrittenPageImages[i].ToUtf8();
            files[name] = PoRead(folder + QStringLiteral("/Pellarion/") + QString::fromStdString(name));
        }
        return files;
    };
    for (int nBrush : {0, 1, 5}) {
        SCOPED_TRACE(nBrush);
        pPage->GetFormProperties()->SetBrushType(nBrush);
        pPage->GetFormProperties()->SetBackColor(RGB(200, 220, 240));
        const std::map<std::string, QByteArray> all = run({0, 1, 2, 3});
        ASSERT_EQ(all.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const std::map<std::string, QByteArray> alone = run({i});
            ASSERT_EQ(alone.size(), 1u) << i;
            const auto& [name, bytes] = *alone.begin();
            ASSERT_EQ(all.count(name), 1u) << name;
            EXPECT_FALSE(bytes.isEmpty()) << name;
            EXPECT_TRUE(all.at(name) == bytes) << name;
        }
    }
}

// The memory of written pages is used again: a page of another size never gets memory kept for
// the size before it, pages alive at once never share memory, and memory given back comes white
// when several images are encoded at once (four threads), as it was with one (two).
TEST(PrintPageMemory, EveryPageGetsMemoryOfItsOwn)
{
    struct Step {
        int nWidth, nHeight;
        bool bKept;   // alive until the row ends, else given back at once
        bool bWhite;  // memory given back before, made white
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const Row rows[] = {
        {"one size, one at a time", {{40, 30, false, false}, {40, 30, false, true}, {40, 30, false, true}}},
        {"a larger page after smaller ones",
         {{40, 30, false, false}, {40, 30, false, true}, {80, 60, false, false}, {80, 60, false, true}}},
        {"a smaller page after a larger", {{80, 60, false, false}, {40, 30, false, false}}},
        {"pages alive at once, then another size",
         {{40, 30, true, false}, {40, 30, true, false}, {40, 30, false, false}, {40, 30, true, true}, {10, 400, true, false}}},
    };
    for (const int nThreads : {4, 2})
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << ", " << nThreads << " threads");
        ScopedRestore<int> threads(&GdiSetEncoderThreads, nThreads, 0);
        CPxImageWriter writer;
        std::vector<std::pair<QImage, QRgb>> alive;
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const Step& step = row.steps[i];
            bool bWhite = !step.bWhite;
            QImage page = writer.TakePage(step.nWidth, step.nHeight, &bWhite);
            ASSERT_FALSE(page.isNull()) << i;
            ASSERT_EQ(page.size(), QSize(step.nWidth, step.nHeight)) << i;
            EXPECT_EQ(bWhite, step.bWhite && nThreads == 4) << i;
            if (bWhite) {
                QImage white(page.size(), QImage::Format_RGB32);
                white.fill(0xFFFFFFFFu);
                EXPECT_TRUE(page == white) << i;
            }
            const QRgb colour = qRgb(10 * int(i + 1), 200, 100);
            page.fill(colour);
            for (const auto& [other, otherColour] : alive) {
                EXPECT_NE(other.constBits(), page.constBits()) << i;
                EXPECT_EQ(other.pixel(0, 0), otherColour) << i;
                EXPECT_EQ(other.pixel(other.width() - 1, other.height() - 1), otherColour) << i;
            }
            if (step.bKept)
                alive.emplace_back(page, colour);
        }
    }
}

// Memory given back is kept for as many pages as can be on their way at once (those waiting, those
// being encoded and the one being drawn) and no more: a further page gets memory of its own. With
// four threads two images are encoded at once, with six three.
TEST(PrintPageMemory, MemoryIsKeptForThePagesOnTheirWayAndNoMore)
{
    const struct {
        int nPending, nThreads;
        int nKept;
    } rows[] = {{1, 4, 1 + 2 + 1}, {2, 4, 2 + 2 + 1}, {3, 6, 3 + 3 + 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.nPending << " waiting, " << row.nThreads << " threads");
        ScopedRestore<int> threads(&GdiSetEncoderThreads, row.nThreads, 0);
        CPxImageWriter writer(row.nPending);
        std::vector<QImage> pages;
        for (int i = 0; i < row.nKept + 2; ++i)
            pages.push_back(writer.TakePage(40, 30));
        pages.clear();
        int nWhite = 0;
        for (int i = 0; i < row.nKept + 2; ++i) {
            bool bWhite = false;
            pages.push_back(writer.TakePage(40, 30, &bWhite));
            ASSERT_FALSE(pages.back().isNull()) << i;
            nWhite += bWhite ? 1 : 0;
        }
        EXPECT_EQ(nWhite, row.nKept);
    }
}

// A page image that cannot be made or written stops the writer there: Finish says which and
// why and names it and every file queued after it, those before it are written whole, nothing
// more is queued until Finish; after Finish the writer serves again.
TEST(PrintPageImages, AFailedImageIsReportedWithTheFilesAfterItAndTheWriterServesOnAfterFinish)
{
    struct Row {
        const char* what;
        int nFailing;         // of five
        const char* name;     // of the failing file, under the folder
        const char* reason;
    } const rows[] = {
        {"the first into a missing folder", 0, "missing/p0.png", "No such file or directory"},
        {"a middle one into a missing folder", 2, "missing/p2.png", "No such file or directory"},
        {"the last into a missing folder", 4, "missing/p4.png", "No such file or directory"},
        {"one of no known format", 1, "p1.webp", "no encoder for the format"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        CPxImageWriter writer;
        std::vector<CString> queued;
        for (int i = 0; i < 5; ++i) {
            const QString name = i == row.nFailing ? QString::fromLatin1(row.name) : QStringLiteral("p%1.png").arg(i);
            const CString file = CString::FromUtf8(dir.filePath(name).toStdString());
            QImage page(20, 10, QImage::Format_RGB32);
            page.fill(qRgb(20 * i, 100, 200));
            if (!writer.Queue(page, file, CString()))
                break;
            queued.push_back(file);
        }
        ASSERT_GT(static_cast<int>(queued.size()), row.nFailing);
        CString strReason;
        std::vector<CString> notWritten;
        EXPECT_FALSE(writer.Finish(&strReason, &notWritten));
        EXPECT_EQ(strReason, u"Cannot write the page image \"" + queued[std::size_t(row.nFailing)] + u"\": " +
                                 CString::FromUtf8(row.reason));
        EXPECT_EQ(notWritten, std::vector<CString>(queued.begin() + row.nFailing, queued.end()));
        for (std::size_t i = 0; i < queued.size(); ++i) {
            const QString file = QString::fromUtf16(queued[i].GetString());
            EXPECT_EQ(QFileInfo::exists(file), int(i) < row.nFailing) << i;
            if (int(i) < row.nFailing)
                EXPECT_EQ(QImage(file).pixel(0, 0), qRgb(20 * int(i), 100, 200)) << i;
        }
        // Served again, with nothing left of the failure.
        const CString again = CString::FromUtf8(dir.filePath(QStringLiteral("again.png")).toStdString());
        QImage page(20, 10, QImage::Format_RGB32);
        page.fill(qRgb(1, 2, 3));
        ASSERT_TRUE(writer.Queue(page, again, CString()));
        strReason = u"none";
        EXPECT_TRUE(writer.Finish(&strReason, &notWritten));
        EXPECT_EQ(strReason, CString(u"none"));
        EXPECT_TRUE(notWritten.empty());
        EXPECT_EQ(QImage(QString::fromUtf16(again.GetString())).pixel(0, 0), qRgb(1, 2, 3));
    }
}

// An image that cannot be written stops the run there on several cores too: the images queued
// after it are not written, though they may be encoded before it.
TEST_F(PrintOutput, AnImageThatCannotBeWrittenStopsTheRunThereOnSeveralCores)
{
    Data({"Name", "a", "b", "c", "d", "e", "f"});
    AddPage(400, 300, u"[Name]");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("img/Pellarion"))));
    const QString failing = Path(QStringLiteral("img/Pellarion/b.png"));
    {
        QFile f(failing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(failing.toUtf8().constData(), 0444), 0);
    ScopedRestore<int> threads(&GdiSetEncoderThreads, 4, 0);
    ASSERT_TRUE(m_view.BeginDataOutput());
    ASSERT_EQ(m_view.BeginImageOutput(), 1);
    for (int i = 0; i < 6; ++i) {
        m_view.PrepareOutputRecord(i);
        m_view.ExportRecordAsImage(i);
    }
    EXPECT_EQ(m_view.EndImageOutput(), 0);
    m_view.EndDataOutput();
    const std::string strFailure = m_view.GetOutputFailure().ToUtf8();
    EXPECT_NE(strFailure.find("b.png"), std::string::npos) << strFailure;
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 1);
    EXPECT_EQ(m_view.WrittenPageImages[0], CString(u"a.png"));
    EXPECT_FALSE(QImage(Path(QStringLiteral("img/Pellarion/a.png"))).isNull());
    for (const char* name : {"c.png", "d.png", "e.png", "f.png"})
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("img/Pellarion/")) + QString::fromLatin1(name))) << name;
    EXPECT_EQ(PoRead(failing), QByteArray("old"));
}

// A page image is filled once, by the page's background where that paints every pixel: the
// pixels of its outer rows and columns all show the background (white without a brush, the
// solid colour).
TEST_F(PrintOutput, PageImagesShowTheirBackgroundToTheEdges)
{
    Groups(1);
    CExtTabModel* pPage = AddPage(300, 200, u"Edges");
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFormat = u"PNG";
    Prop().m_nImageWidth = 300;
    Prop().m_nImageHeight = 300;
    struct Case {
        int nBrushType;
        COLORREF crBack;
        QRgb wanted;
    };
    const Case cases[] = {{1, RGB(255, 255, 255), qRgb(255, 255, 255)},
                          {1, RGB(200, 220, 240), qRgb(200, 220, 240)},
                          {0, RGB(200, 220, 240), qRgb(255, 255, 255)}};
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(nCase);
        pPage->GetFormProperties()->SetBrushType(c.nBrushType);
        pPage->GetFormProperties()->SetBackColor(c.crBack);
        const QImage image = RunOnePageImage(QStringLiteral("img%1").arg(nCase++));
        ASSERT_EQ(image.size(), QSize(937, 625));
        int nEdge = 0, nWanted = 0;
        auto look = [&](int x, int y) {
            ++nEdge;
            nWanted += (image.pixel(x, y) & 0xFFFFFFu) == (c.wanted & 0xFFFFFFu);
        };
        for (int x = 0; x < image.width(); ++x) {
            look(x, 0);
            look(x, image.height() - 1);
        }
        for (int y = 1; y + 1 < image.height(); ++y) {
            look(0, y);
            look(image.width() - 1, y);
        }
        EXPECT_EQ(nWanted, nEdge);
    }
}

// A label page (no sheet drawn white beneath it) whose stored background paints no pixel: a
// brush type without a brush, a preset fill past the list. Its image is white where no shape is.
TEST_F(PrintOutput, ALabelPageImageIsWhiteWhereItsBackgroundPaintsNothing)
{
    Groups(1);
    CExtTabModel* pPage = AddPage(300, 200, u"Label");
    pPage->SetPageLayoutMode(0);
    m_view.WorkflowSteps[1] = 1;
    Prop().m_strImageFormat = u"PNG";
    Prop().m_nImageWidth = 300;
    Prop().m_nImageHeight = 300;
    int nCase = 0;
    for (int nBrushType : {-1, 92 + 20}) {
        SCOPED_TRACE(nBrushType);
        pPage->GetFormProperties()->SetBrushType(nBrushType);
        pPage->GetFormProperties()->SetBackColor(RGB(200, 220, 240));
        const QImage image = RunOnePageImage(QStringLiteral("img%1").arg(nCase++));
        ASSERT_EQ(image.size(), QSize(937, 625));
        // Below the text shape and inside the label's outline marks: (10, 60) to (290, 190).
        int nOther = 0;
        for (int y = 188; y < 593; ++y)
            for (int x = 32; x < 906; ++x)
                nOther += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
        EXPECT_EQ(nOther, 0);
    }
}

TEST_F(PrintOutput, OutputsWhilePrinting)
{
    Data({"Name", "a", "b", "c"});
    AddPage(200, 100, u"[Name]");
    Prop().PrintCopies = 2;
    m_view.WorkflowSteps[1] = m_view.WorkflowSteps[2] = 1;
    Prop().m_strImageFolder = PoS(Path(QStringLiteral("img")));
    Prop().m_strImageNamePattern = u"[Name].png";
    Prop().m_strImageFormat = u"PNG";
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"r.htm";
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    // Each record once, whatever its copies; the index is written when the job ends.
    ASSERT_EQ(m_view.WrittenPageImages.GetSize(), 3);
    EXPECT_EQ(m_view.WrittenPageImages[2], CString(u"c.png"));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("img/Pellarion/b.png"))));
    EXPECT_EQ(QString::fromUtf8(PoRead(Path(QStringLiteral("web/Pellarion/nav.htm")))).count(QStringLiteral("<a href=")), 3);
    EXPECT_TRUE(m_tmpl.IsDesignView());
}

TEST_F(PrintOutput, ValuesStayAfterAJob)
{
    Data({"Name", "Ann", "Bob"});
    CExtTabModel* pPage = AddPage(200, 100, u"[Name]");
    struct Case {
        const char* pszWhat;
        int nBefore;  // the page's flag before the job
    };
    for (const Case& c : {Case{"values shown", 1}, Case{"names shown", 0}}) {
        SCOPED_TRACE(c.pszWhat);
        pPage->SetSubstitutionOn(c.nBefore);
        ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
        ASSERT_TRUE(m_view.PreparePrintState(1));
        m_view.OnFilePrintDirect();
        AfxSetPrintJobConfigure(nullptr);
        EXPECT_EQ(pPage->IsSubstitutionOn(), c.nBefore);
    }

    // An HTML export after the job still holds each record's value.
    pPage->SetSubstitutionOn(1);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    AfxSetPrintJobConfigure(nullptr);
    m_view.WorkflowSteps[2] = 1;
    Prop().m_strWebFolder = PoS(Path(QStringLiteral("web")));
    Prop().m_strWebNamePattern = u"[Name].htm";
    Run();
    for (const char* name : {"Ann", "Bob"}) {
        const QString page = QString::fromLatin1(PoRead(Path(QStringLiteral("web/Pellarion/%1.htm").arg(QLatin1String(name)))));
        EXPECT_TRUE(page.contains(QLatin1String(name))) << name << ": " << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("[Name]"))) << name;
    }
}

TEST_F(PrintOutput, AreaImagesWhilePrinting)
{
    Data({"Name", "a", "b"});
    CExtTabModel* pPage = AddPage(200, 100, u"[Name]");
    CFODrawShape* pArea = pPage->AddNewShape(2, CRect(0, 0, 100, 50));
    pArea->SetShapeType(642);
    CPXModelPageProperty& page = pPage->GetPageProperty();
    page.m_strAreaExportFolder = PoS(Path(QStringLiteral("area")));
    page.AreaNamePattern = u"cut.png";
    page.m_strImageFormat = u"PNG";
    page.m_nImageWidth = page.m_nImageHeight = 192;
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    // The area at twice the screen's resolution, one file per record.
    ASSERT_EQ(m_view.WrittenAreaImages.GetSize(), 2);
    EXPECT_EQ(m_view.WrittenAreaImages[1], CString(u"cut_1.png"));
    const QImage image(Path(QStringLiteral("area/cut_1.png")));
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 192);
}

// An area image that cannot be written fails the print job, naming it: a name that is no file
// name of the folder, or a resolution that gives the area more pixels than an image may hold.
TEST_F(PrintOutput, AreaImagesThatCannotBeMadeFailTheJob)
{
    Data({"Name", "a", ".."});
    CExtTabModel* pPage = AddPage(200, 100, u"[Name]");
    CFODrawShape* pArea = pPage->AddNewShape(2, CRect(0, 0, 100, 50));
    pArea->SetShapeType(642);
    const struct {
        const char16_t* pszPattern;
        int nDpi;
        const char* pszFailure;
    } cases[] = {
        {u"[Name]", 96, "The page image \"..\" is not written: its name is no file name of the output folder."},
        {u"big.png", 20000, "\": at its resolution the page has no pixels or more than 64 megapixels."},
    };
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFailure);
        CPXModelPageProperty& page = pPage->GetPageProperty();
        page.m_strAreaExportFolder = PoS(Path(QStringLiteral("area")));
        page.AreaNamePattern = c.pszPattern;
        page.m_strImageFormat = u"PNG";
        page.m_nImageWidth = page.m_nImageHeight = c.nDpi;
        g_poMessages.clear();
        ASSERT_TRUE(m_view.PreparePrintState(1));
        m_view.OnFilePrintDirect();
        const std::string strJobError = AfxGetLastPrintJobError().ToUtf8();
        EXPECT_NE(strJobError.find(c.pszFailure), std::string::npos) << strJobError;
        ASSERT_EQ(g_poMessages.size(), 1u);
        EXPECT_EQ(g_poMessages[0], AfxGetLastPrintJobError());
    }
}

// ---------------------------------------------------------------------------------------
// Message text files

TEST_F(PrintOutput, TextFilesInTheirCodePage)
{
    Data({"Name,Code", "Jos\xc3\xa9 \xe4\xb8\xad,K1", "Ana,K2"});
    const QString tmplFile = Path(QStringLiteral("msg.txt"));
    {
        QFile f(tmplFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xef\xbb\xbf" "Dear [Name]\r\nCode [Code]\n");
    }
    struct Case {
        int nCodePage;
        const char* pszFolder;
        const char* pszFirstHex;  // the first record's file
    };
    const Case cases[] = {
        // "Dear José ?" (1252 has no 中), "Dear José 中" in 936; each line ends with CR LF.
        {1252, "t1252", "44656172204a6f73e9203f0d0a436f6465204b310d0a"},
        {936, "t936", "44656172204a6f73a8a620d6d00d0a436f6465204b310d0a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCodePage);
        const QString folder = Path(QString::fromLatin1(c.pszFolder));
        QDir().mkpath(folder);
        auto* pItem = new TextOutputItem;
        pItem->nCodePage = c.nCodePage;
        pItem->strTemplateFile = PoS(tmplFile);
        pItem->strOutputFolder = PoS(folder);
        pItem->strNamePattern = u"[Code].sms";
        m_view.AddTextOutputItem(pItem);
        m_view.WorkflowSteps[3] = 1;
        Run();
        EXPECT_TRUE(m_view.GetTextOutputItems().empty());
        if (PoHave("xxd")) {
            const QString hex = PoRun(QStringLiteral("xxd"), {QStringLiteral("-p"), QStringLiteral("-c"),
                                                            QStringLiteral("256"), folder + QStringLiteral("/K1.sms")})
                                    .trimmed();
            EXPECT_EQ(hex.toStdString(), c.pszFirstHex);
        }
        // "View.txt" lists the files written.
        EXPECT_EQ(PoRead(folder + QStringLiteral("/View.txt")).toStdString(),
                  (folder + QStringLiteral("/K1.sms\r\n") + folder + QStringLiteral("/K2.sms\r\n")).toStdString());
    }

    // A pattern without tokens still keeps the records apart.
    auto* pItem = new TextOutputItem;
    pItem->nCodePage = 1252;
    pItem->strTemplateFile = PoS(tmplFile);
    pItem->strOutputFolder = PoS(Path(QStringLiteral("t1252")));
    pItem->strNamePattern = u"all.sms";
    m_view.AddTextOutputItem(pItem);
    Run();
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("t1252/all_1.sms"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("t1252/all_2.sms"))));
}

// A message template that cannot be read stops the text output before any file, and one that
// cannot be written stops it at the record; either way the run's failure says why, whole.
TEST_F(PrintOutput, TextOutputFailuresNameTheFileAndTheReason)
{
    Data({"Name,Code", "Ana,K1"});
    struct Case {
        const char* name;
        QByteArray bytes;       // the template's content; null: no template file
        qint64 nSize;           // above 0: a file of that many zero bytes instead
        int nCodePage;
        const char* pszReason;  // the reading's; null: read, the first record's file fails
        const char* pszPath = nullptr;  // a file of the system instead of the template's
    };
    const Case cases[] = {
        {"missing", QByteArray(), 0, 1252, "No such file or directory"},
        {"too large", QByteArray(), (64LL << 20) + 1, 1252, "it is larger than 64 MB"},
        {"unknown code page", QByteArray("Dear [Name]\n"), 0, 12345, "its code page cannot be used"},
        // A mark gives the reading its encoding; the writing still needs the code page.
        {"unwritable code page", QByteArray("\xef\xbb\xbf" "Dear [Name]\n"), 0, 12345, nullptr},
        // Opened, but its first byte cannot be read.
        {"unreadable", QByteArray(), 0, 1252, "Input/output error", "/proc/self/mem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tmplFile =
            c.pszPath ? QString::fromLatin1(c.pszPath) : Path(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
        const QString folder = Path(QString::fromLatin1(c.name));
        QDir().mkpath(folder);
        if (!c.bytes.isNull() || c.nSize > 0) {
            QFile f(tmplFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            if (c.nSize > 0)
                ASSERT_TRUE(f.resize(c.nSize));
        }
        auto* pItem = new TextOutputItem;
        pItem->nCodePage = c.nCodePage;
        pItem->strTemplateFile = PoS(tmplFile);
        pItem->strOutputFolder = PoS(folder);
        pItem->strNamePattern = u"[Code].sms";
        m_view.ClearTextOutputItems();
        m_view.AddTextOutputItem(pItem);
        m_view.WorkflowSteps[3] = 1;
        ASSERT_TRUE(m_view.BeginDataOutput());
        std::string strExpected;
        if (c.pszReason) {
            EXPECT_EQ(m_view.BeginTextOutput(), 0);
            strExpected = "Cannot read the message template \"" + tmplFile.toStdString() + "\": " + c.pszReason;
        } else {
            ASSERT_EQ(m_view.BeginTextOutput(), 1);
            m_view.PrepareOutputRecord(0);
            EXPECT_EQ(m_view.ExportRecordAsText(0), 0);
            strExpected = "Cannot write \"" + (folder + QStringLiteral("/K1.sms")).toStdString() +
                          "\": the code page cannot be used";
        }
        m_view.EndDataOutput();
        EXPECT_EQ(m_view.GetOutputFailure().ToUtf8(), strExpected);
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

TEST(PrintTextFiles, ByteOrderMarksDecideTheEncoding)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf-16le", QByteArray("\xff\xfe" "A\0\xe9\0\r\0\n\0B\0", 12)},
        {"utf-16be", QByteArray("\xfe\xff" "\0A\0\xe9\0\n\0B", 10)},
        {"utf-8", QByteArray("\xef\xbb\xbf" "A\xc3\xa9\r\nB")},
        {"code page", QByteArray("A\xe9\nB\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        CStringArray lines;
        const CString strPath = PoS(path);
        ASSERT_TRUE(ReadTextFileLines(1252, &strPath, &lines));
        ASSERT_EQ(lines.GetSize(), 2);
        EXPECT_EQ(lines[0], CString(u"A\u00e9"));
        EXPECT_EQ(lines[1], CString(u"B"));
    }
    CStringArray lines;
    const CString strMissing = PoS(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(ReadTextFileLines(1252, &strMissing, &lines));
    const CString strEmpty;
    EXPECT_FALSE(ReadTextFileLines(1252, &strEmpty, &lines));
    EXPECT_FALSE(WriteTextFileLines(1252, &strEmpty, &lines));
    // No path at all is refused like an empty one, with a reason.
    CString strReason;
    EXPECT_FALSE(WriteTextFileLines(1252, nullptr, &lines, &strReason));
    EXPECT_FALSE(strReason.IsEmpty());
    const CString strNoFolder = PoS(dir.filePath(QStringLiteral("no/such/file")));
    EXPECT_FALSE(WriteTextFileLines(1252, &strNoFolder, &lines));
}

// ---------------------------------------------------------------------------------------
// Print history

TEST_F(PrintOutput, HistoryOfAPrintedJob)
{
    // A value longer than any line buffer: the line is never cut.
    const std::string strLong(5000, 'x');
    Data({"Name,City", "Ann,Oslo", "Bob;Jr," + strLong, "Cy,Bonn"});
    AddPage(200, 100, u"[Name]");
    auto* pGreeting = new CPXExpressBase;
    pGreeting->SetName(u"Greeting");
    pGreeting->GetValueFormat().m_strPrefix = u"Hi";
    m_tmpl.GetExpressManager().SetExpression(u"Greeting", pGreeting);
    Prop().HistoryVariables.Add(u"Greeting");
    Prop().HistoryFields.Add(u"City");
    Prop().HistoryFields.Add(u"Name");
    Prop().HistoryFields.RemoveAt(1);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);

    // A preview writes nothing.
    ASSERT_TRUE(m_view.PreparePrintState(0));
    {
        CPreviewView preview;
        ASSERT_TRUE(preview.SetPrintView(&m_view));
        EXPECT_FALSE(preview.RenderPage(1).isNull());
        m_view.OnEndPrinting(nullptr, preview.GetPrintInfo());
    }
    const QString history = Path(QStringLiteral("data/Corvane Software/Pellarion/History"));
    EXPECT_TRUE(QDir(history).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.PrintJobName = u"Letters";
    m_view.OnFilePrintDirect();
    const CString strId = m_view.GetLastDetailIdentify();
    ASSERT_FALSE(strId.IsEmpty());
    const QString detail = history + u'/' + QString::fromStdString(strId.ToUtf8()) + QStringLiteral(".txt");
    const QString summary = QString::fromStdString(CPXTabPageView::GetPrintHistorySummaryPath().ToUtf8());
    EXPECT_EQ(QFileInfo(summary).absolutePath(), QFileInfo(detail).absolutePath());
    for (const QString& file : {detail, summary}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.toUtf8().constData(), &st), 0) << file.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file.toStdString();
    }
    // The column line and three record lines of five items, each item followed by ";".
    const QStringList lines = QString::fromLatin1(PoRead(detail)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5) << PoRead(detail).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("RecordIndex;StartPage;EndPage;Greeting;City;"));
    EXPECT_EQ(lines[1], QStringLiteral("1;1;1;Hi;Oslo;"));
    EXPECT_EQ(lines[2].toStdString(), "2;2;2;Hi;" + strLong + ";");
    EXPECT_EQ(lines[3], QStringLiteral("3;3;3;Hi;Bonn;"));
    EXPECT_TRUE(lines[4].isEmpty());
    // Two summary lines of ten items: ...; the document; the source; the job; the detail. The
    // first is written as the job starts (no end time yet), the second as it ends.
    const QStringList summaryLines = QString::fromLatin1(PoRead(summary)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(summaryLines.size(), 3) << PoRead(summary).toStdString();
    const QStringList started = summaryLines[0].chopped(1).split(u';');
    const QStringList items = summaryLines[1].chopped(1).split(u';');
    ASSERT_EQ(items.size(), 10) << summaryLines[1].toStdString();
    ASSERT_EQ(started.size(), 10) << summaryLines[0].toStdString();
    EXPECT_EQ(items[3], QStringLiteral("3"));
    EXPECT_EQ(items[6], QStringLiteral("Letters"));
    EXPECT_EQ(items[8], QString::fromStdString(strId.ToUtf8()));
    EXPECT_EQ(items[9], items[8]);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(items[1]).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(items[2]).hasMatch());
    for (const int i : {0, 1, 3, 6, 7, 8, 9})
        EXPECT_EQ(started[i], items[i]) << i;
    EXPECT_TRUE(started[2].isEmpty()) << summaryLines[0].toStdString();
    m_view.ShowPrintHistory();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_opened[0].ToUtf8()), detail);

    // Without history fields: a second summary line whose last item is empty; the command
    // opens the summary.
    Prop().HistoryVariables.RemoveAll();
    Prop().HistoryFields.RemoveAll();
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    const QStringList both = QString::fromLatin1(PoRead(summary)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(both.size(), 5);
    EXPECT_TRUE(both[2].endsWith(QStringLiteral(";;")));
    EXPECT_TRUE(both[3].endsWith(QStringLiteral(";;")));
    m_view.ShowPrintHistory();
    EXPECT_EQ(QString::fromStdString(m_opened.back().ToUtf8()), summary);
}


// The history writes values as they are, separators included, in the ANSI code page; the
// summary names the signed-in user.
TEST_F(PrintOutput, HistoryValuesAsTheyAreInTheAnsiCodePage)
{
    Data({"Name,City", "A;b,Z\xc3\xab", "C,D"});
    AddPage(200, 100, u"[Name]");
    Prop().HistoryFields.Add(u"Name");
    Prop().HistoryFields.Add(u"City");
    ScopedRestore<CString> user(SignedInUserName(), CString(u"anna"));
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    const QString detail = Path(QStringLiteral("data/Corvane Software/Pellarion/History/")) +
                           QString::fromStdString(m_view.GetLastDetailIdentify().ToUtf8()) + QStringLiteral(".txt");
    EXPECT_EQ(PoRead(detail).toStdString(), "RecordIndex;StartPage;EndPage;Name;City;\r\n"
                                            "1;1;1;A;b;Z\xeb;\r\n"
                                            "2;2;2;C;D;\r\n");
    const QList<QByteArray> lines =
        PoRead(QString::fromStdString(CPXTabPageView::GetPrintHistorySummaryPath().ToUtf8())).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("anna;")) << lines[lines.size() - 2].toStdString();
}
// One detail line for each record group that printed, naming the pages it printed on: the
// whole selection, a reprint of two groups and a test print, each as a job of known pages and
// from record plans (two layout pages, so a group prints on two pages). The summary line names
// the record and the page the job ended on, the same way for both.
TEST_F(PrintOutput, HistoryHasALineForEachPrintedGroup)
{
    Data({"Name", "Ann", "Bob", "Cy"});
    AddPage(200, 100, u"[Name]");
    AddPage(200, 100, u"[Name] 2");
    Prop().HistoryFields.Add(u"Name");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    enum Kind { kWhole, kReprint, kTest };
    struct Case {
        const char* pszName;
        Kind kind;
        bool bPlans;
        std::vector<std::string> lines;  // after the column line
        const char* pszEnded;            // the summary's record and page at the end
    };
    const std::vector<std::string> whole{"1;1;2;Ann;", "2;3;4;Bob;", "3;5;6;Cy;"};
    const Case cases[] = {
        {"whole job", kWhole, false, whole, "3;6"},
        {"whole job, plans", kWhole, true, whole, "3;6"},
        {"reprint", kReprint, false, {"3;1;2;Cy;", "1;3;4;Ann;"}, "1;4"},
        {"reprint, plans", kReprint, true, {"3;1;2;Cy;", "1;3;4;Ann;"}, "1;4"},
        {"test print", kTest, false, {"1;1;2;Ann;"}, "1;2"},
        {"test print, plans", kTest, true, {"1;1;2;Ann;"}, "1;2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A page condition without a script prints every group, from a plan.
        m_tmpl.GetTemplatePage(1)->GetPageProperty().m_bPageCondition = c.bPlans ? 1 : 0;
        switch (c.kind) {
        case kWhole:
            ASSERT_TRUE(m_view.PreparePrintState(1));
            m_view.OnFilePrintDirect();
            break;
        case kReprint:
            ASSERT_TRUE(m_view.PrepareReprint());
            for (int g : {2, 0}) {
                m_view.ReprintGroups.Add(g);
                m_view.ReprintPageLists.Add(CString(u"All"));
            }
            m_view.OnFilePrintDirect();
            break;
        case kTest:
            m_view.PrintTest();
            break;
        }
        EXPECT_EQ(m_view.VariablePageMode, c.bPlans ? 1 : 0);
        const QString detail = Path(QStringLiteral("data/Corvane Software/Pellarion/History/")) +
                               QString::fromStdString(m_view.GetLastDetailIdentify().ToUtf8()) + QStringLiteral(".txt");
        QStringList lines = QString::fromLatin1(PoRead(detail)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << detail.toStdString();
        lines.removeFirst();
        std::vector<std::string> got;
        for (const QString& line : lines)
            got.push_back(line.toStdString());
        EXPECT_EQ(got, c.lines);
        const QStringList summary = PoSummaryLines();
        ASSERT_FALSE(summary.isEmpty());
        const QStringList items = summary.last().split(u';');
        ASSERT_GE(items.size(), 6) << summary.last().toStdString();
        EXPECT_EQ((items[4] + u';' + items[5]).toStdString(), c.pszEnded);
    }
}

// A job the device stops at a page ends its summary line with the record and page of the last
// page it took, and the reason as an eleventh item.
TEST_F(PrintOutput, HistoryOfAFailedJobEndsAtTheLastPageSent)
{
    Data({"Name", "Ann", "Bob", "Cy"});
    AddPage(200, 100, u"[Name]");
    Prop().HistoryFields.Add(u"Name");
    // A device that refuses its nth page.
    struct RefusingDC : CRecordingDC {
        using CRecordingDC::CRecordingDC;
        int EndPage() override { return ++nPages == nRefused ? -1 : CRecordingDC::EndPage(); }
        int nPages = 0;
        int nRefused = 0;
    };
    struct UseDC {
        ~UseDC() { g_poDC = pBefore; }
        CRecordingDC* pBefore = g_poDC;
    } useDC;
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    const std::pair<int, const char*> cases[] = {{1, "0;0"}, {3, "2;2"}};
    for (const auto& [nRefused, pszEnded] : cases) {
        SCOPED_TRACE(nRefused);
        RefusingDC dc(794, 1123, 96);
        dc.nRefused = nRefused;
        g_poDC = &dc;
        ASSERT_TRUE(m_view.PreparePrintState(1));
        m_view.OnFilePrintDirect();
        g_poDC = useDC.pBefore;
        const CString strFailure = AfxGetLastPrintJobError();
        ASSERT_FALSE(strFailure.IsEmpty());
        const QStringList summary = PoSummaryLines();
        ASSERT_FALSE(summary.isEmpty());
        const QStringList items = summary.last().chopped(1).split(u';');
        ASSERT_EQ(items.size(), 11) << summary.last().toStdString();
        EXPECT_EQ(items[3], QStringLiteral("3"));
        EXPECT_EQ((items[4] + u';' + items[5]).toStdString(), pszEnded);
        EXPECT_EQ(items[10].toStdString(), strFailure.ToUtf8());
    }
}

// A reason with separators and line ends stays one item, the last, of its summary line.
TEST_F(PrintOutput, HistoryKeepsAReasonWithSeparatorsInOneItem)
{
    Data({"Name", "Ann", "Bob"});
    CExtTabModel* pPage = AddPage(200, 100, u"[Name]");
    pPage->SetCaption(u"Front; back\nside");
    pPage->GetPageProperty().m_bPageCondition = 1;
    pPage->GetPageProperty().m_strConditionScript = u"syntax error (";
    Prop().HistoryFields.Add(u"Name");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    const std::string strFailure = AfxGetLastPrintJobError().ToUtf8();
    ASSERT_EQ(strFailure.rfind("The condition of page \"Front; back\nside\" cannot run: ", 0), 0u) << strFailure;
    QString want = QString::fromStdString(strFailure);
    want.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u';', u',');
    const QStringList summary = PoSummaryLines();
    ASSERT_FALSE(summary.isEmpty());
    const QStringList items = summary.last().chopped(1).split(u';');
    ASSERT_EQ(items.size(), 11) << summary.last().toStdString();
    EXPECT_EQ(items[10], want);
}

// A job whose scripts keep being stopped at their time limit fails with the reason, which its
// history line names, rather than printing every record with the script's time spent.
TEST_F(PrintOutput, AJobWhoseScriptsKeepBeingStoppedFailsWithTheReason)
{
    Data({"Name", "Ann", "Bob", "Cy", "Dan", "Eve", "Fay"});
    AddPage(200, 100, u"<[Loop]>");
    Prop().HistoryFields.Add(u"Name");
    auto* pScript = new CPXExpressScript;
    pScript->m_strLanguage = u"JScript";
    pScript->m_strCode = u"for (;;) {}";
    m_tmpl.GetExpressManager().SetExpression(u"Loop", pScript);
    const ScopedRestore<int> scriptTime(&CScriptHost::GetTimeLimit, &CScriptHost::SetTimeLimit, 40);
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    const std::string strFailure = AfxGetLastPrintJobError().ToUtf8();
    EXPECT_EQ(strFailure.rfind("3 scripts of the template were stopped: Script stopped: it ran longer than", 0), 0u)
        << strFailure;
    const QStringList summary = PoSummaryLines();
    ASSERT_FALSE(summary.isEmpty());
    const QStringList items = summary.last().chopped(1).split(u';');
    ASSERT_EQ(items.size(), 11) << summary.last().toStdString();
    EXPECT_EQ(items[10].toStdString(), strFailure);
}

// ---------------------------------------------------------------------------------------
// Split print and the workflow check

TEST_F(PrintOutput, SplitByFieldAndPartNames)
{
    Data({"Region,Name", "N.W,a", "N.W,b", "S,c", "S,d", "S,e", "N.W,f"});
    AddPage(200, 100, u"[Name]");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    Prop().PageCount = 7;
    Prop().PrintCopies = 3;
    Prop().RepeatCopies = 1;
    m_view.SplitPrint(1, 6, 1, 0, u"Region", u"Part", 1);
    // The parts' selections were their jobs': the template keeps its own.
    EXPECT_EQ(Prop().SelectionMode, CPXTemplateProperty::kSelectAllRecords);
    EXPECT_EQ(Prop().PageCount, 7);
    EXPECT_EQ(Prop().PrintCopies, 3);
    ASSERT_EQ(m_view.jobs.size(), 3u);
    const int ranges[3][2] = {{1, 2}, {3, 5}, {6, 6}};
    const char16_t* names[3] = {u"Part-N-W", u"Part-S", u"Part-N-W"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_view.jobs[i].nFirst, ranges[i][0]);
        EXPECT_EQ(m_view.jobs[i].nLast, ranges[i][1]);
        EXPECT_EQ(m_view.jobs[i].strTitle, CString(names[i]));
    }
    EXPECT_EQ(m_view.SplitNaming, 0);
    EXPECT_EQ(m_view.SplitActive, 0);

    m_view.jobs.clear();
    m_view.SplitPrint(0, 6, 0, 10, CString(), u"Report.[Region]#RANGE#", 2);
    ASSERT_EQ(m_view.jobs.size(), 2u);
    EXPECT_EQ(m_view.jobs[0].strTitle, CString(u"Report-N-W-(1-6)-(1)"));
    EXPECT_EQ(m_view.jobs[1].strTitle, CString(u"Report-N-W-(1-6)-(2)"));
}

// A job gives the template its selection back once: a selection chosen after that job stays
// through a direct print sent from elsewhere, which prepares no selection of its own.
TEST_F(PrintOutput, ASelectionChosenAfterAJobStaysThroughALaterDirectPrint)
{
    Data({"Name", "Ann", "Bob", "Cy"});
    AddPage(200, 100, u"[Name]");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    ASSERT_TRUE(m_view.PreparePrintState(1));
    m_view.OnFilePrintDirect();
    EXPECT_EQ(Prop().SelectionMode, CPXTemplateProperty::kSelectAllRecords);
    Prop().SelectionMode = CPXTemplateProperty::kSelectPageCount;
    Prop().PageCount = 2;
    EXPECT_TRUE(m_view.OnCmdMsg(ID_PX_FILE_PRINT_DIRECT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(m_view.jobs.size(), 2u);
    EXPECT_EQ(Prop().SelectionMode, CPXTemplateProperty::kSelectPageCount);
    EXPECT_EQ(Prop().PageCount, 2);
}

// A direct print sent from elsewhere makes the bound-field check itself: over data without a
// field of the template nothing is printed, and the field is named.
TEST_F(PrintOutput, ADirectPrintSentFromElsewhereOverDataWithoutABoundFieldPrintsNothing)
{
    Data({"Code", "A1", "B2"});
    AddPage(200, 100, u"[Code]")->AddNewShape(615, CRect(10, 45, 60, 55))->SetPropString(P_ID_BIND_FIELD, u"Name");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUseRecordingDC, nullptr);
    EXPECT_TRUE(m_view.OnCmdMsg(ID_PX_FILE_PRINT_DIRECT, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(m_view.jobs.empty());
    ASSERT_EQ(g_poMessages.size(), 1u);
    EXPECT_EQ(g_poMessages[0], CString(u"The data has no field [Name] that the template is bound to: those shapes show "
                                       u"the field's name instead of a value.\r\nThe job is not printed."));
}


// Waits until the queue has no job left, then the spooler's jobs of the queue whose names
// begin with the prefix: job id -> name (the spooler keeps the names of completed jobs on
// disk: Get-Job-Attributes reads them back). Everything ipptool said goes to out.
std::map<int, QString> PoSpoolerJobMap(const QString& folder, const QString& queue, const QString& prefix, QString& out)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60000 && !PoRun(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue}).trimmed().isEmpty())
        QThread::msleep(100);
    const QString uri = QStringLiteral("ipp://%1/printers/%2").arg(qEnvironmentVariable("CUPS_SERVER"), queue);
    const auto ipp = [&](const char* pszName, const QByteArray& body, const QStringList& defines) {
        const QString test = folder + QString::fromLatin1(pszName);
        QFile tf(test);
        tf.open(QIODevice::WriteOnly);
        tf.write("{\n GROUP operation-attributes-tag\n ATTR charset attributes-charset utf-8\n"
                 " ATTR naturalLanguage attributes-natural-language en\n ATTR uri printer-uri $uri\n"
                 " ATTR name requesting-user-name root\n" +
                 body + "}\n");
        tf.close();
        return PoRun(QStringLiteral("ipptool"), QStringList{QStringLiteral("-tv")} + defines + QStringList{uri, test});
    };
    const QString ids = ipp("jobs.test", " OPERATION Get-Jobs\n ATTR keyword which-jobs all\n", {});
    out = ids;
    std::map<int, QString> jobs;
    auto idIt = QRegularExpression(QStringLiteral("job-id \\(integer\\) = (\\d+)")).globalMatch(ids);
    while (idIt.hasNext()) {
        const QString id = idIt.next().captured(1);
        const QString one = ipp("job.test", " OPERATION Get-Job-Attributes\n ATTR integer job-id $jobid\n",
                                {QStringLiteral("-d"), QStringLiteral("jobid=") + id});
        out += one;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("job-name \\(nameWithoutLanguage\\) = (") +
                               QRegularExpression::escape(prefix) + QStringLiteral("\\S*)"))
                .match(one);
        if (m.hasMatch())
            jobs[id.toInt()] = m.captured(1);
    }
    return jobs;
}

void PoUsePdfQueue(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-pdf");
}

TEST_F(PrintOutput, SplitBySizeOnTheSpooler)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    if (!PoHave("ipptool") || !PoHave("lpstat"))
        GTEST_SKIP() << "ipptool is not installed";
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= 250; ++i)
        rows.push_back("R" + std::to_string(i));
    Data(rows);
    AddPage(200, 100, u"[Name]");
    ScopedRestore<void (*)(CPrintInfo&)> printJob(&AfxSetPrintJobConfigure, &PoUsePdfQueue, nullptr);
    m_view.SplitPrint(1, 250, 0, 100, CString(), u"Sales#RANGE#", 2);
    ASSERT_EQ(m_view.jobs.size(), 6u);

    QString out;
    QStringList names;
    for (const auto& [nId, strName] : PoSpoolerJobMap(Path(QString()), QStringLiteral("qv-pdf"), QStringLiteral("Sales-"), out))
        names << strName;
    ASSERT_GE(names.size(), 6) << out.toStdString();
    names = names.mid(names.size() - 6);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Sales-(1-100)-(1)"), QStringLiteral("Sales-(1-100)-(2)"),
                                  QStringLiteral("Sales-(101-200)-(1)"), QStringLiteral("Sales-(101-200)-(2)"),
                                  QStringLiteral("Sales-(201-250)-(1)"), QStringLiteral("Sales-(201-250)-(2)")}))
        << out.toStdString();
}

void PoUseFarmClass(CPrintInfo& info)
{
    info.m_bDirect = TRUE;
    info.m_pPD->SetDeviceName(u"qv-farm");
}

// Split Print to a CUPS class of three queues: 3,000 records in parts of 100 make 30 jobs, each
// titled after its part and holding exactly its part's records in order (read back from the
// documents the spooler keeps), and the class spreads them over all three queues.
TEST_F(PrintOutput, SplitBySizeSpreadsOverAClass)
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("QV_CUPS_DIR"))
        GTEST_SKIP() << "no private CUPS server (scripts/cups-test.sh start gives CUPS_SERVER and QV_CUPS_DIR)";
    if (!PoHave("ipptool") || !PoHave("lpstat") || !PoHave("pdftotext"))
        GTEST_SKIP() << "ipptool or pdftotext is not installed";
    const QString cups = qEnvironmentVariable("QV_CUPS_DIR");
    int nExit = -1;
    PoRun(QStringLiteral(QV_SOURCE_DIR "/scripts/cups-test.sh"),
          {QStringLiteral("class"), cups, QStringLiteral("qv-farm"), QStringLiteral("3")}, &nExit);
    ASSERT_EQ(nExit, 0);
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    constexpr int kRecords = 3000, kPart = 100;
    std::vector<std::string> rows{"Name"};
    for (int i = 1; i <= kRecords; ++i)
        rows.push_back("Rec" + std::to_string(10000 + i));
    Data(rows);
    AddPage(200, 100, u"[Name]");
    AfxSetPrintJobConfigure(&PoUseFarmClass);
    m_view.SplitPrint(1, kRecords, 0, kPart, CString(), u"Farm#RANGE#", 1);
    ASSERT_EQ(m_view.jobs.size(), static_cast<std::size_t>(kRecords / kPart));

    QString out;
    std::map<int, QString> jobs = PoSpoolerJobMap(Path(QString()), QStringLiteral("qv-farm"), QStringLiteral("Farm-"), out);
    // This run's jobs: the last ones of the class.
    ASSERT_GE(jobs.size(), static_cast<std::size_t>(kRecords / kPart)) << out.toStdString();
    while (jobs.size() > static_cast<std::size_t>(kRecords / kPart))
        jobs.erase(jobs.begin());
    std::map<int, int> printed;  // record -> times
    int nPart = 0;
    for (const auto& [nId, strName] : jobs) {
        const int nFirst = nPart * kPart + 1, nLast = nFirst + kPart - 1;
        EXPECT_EQ(strName.toStdString(), QStringLiteral("Farm-(%1-%2)").arg(nFirst).arg(nLast).toStdString());
        const QString doc = cups + QStringLiteral("/spool/d%1-001").arg(nId, 5, 10, QLatin1Char('0'));
        const QString text = PoRun(QStringLiteral("pdftotext"), {doc, QStringLiteral("-")});
        std::vector<int> records;
        auto it = QRegularExpression(QStringLiteral("Rec1(\\d{4})")).globalMatch(text);
        while (it.hasNext())
            records.push_back(it.next().captured(1).toInt());
        ASSERT_EQ(records.size(), static_cast<std::size_t>(kPart)) << doc.toStdString();
        for (int i = 0; i < kPart; ++i)
            EXPECT_EQ(records[static_cast<std::size_t>(i)], nFirst + i) << doc.toStdString();
        for (const int r : records)
            ++printed[r];
        ++nPart;
    }
    EXPECT_EQ(printed.size(), static_cast<std::size_t>(kRecords));
    for (const auto& [nRecord, nTimes] : printed)
        EXPECT_EQ(nTimes, 1) << nRecord;
    for (int k = 1; k <= 3; ++k) {
        const QFileInfo member(cups + QStringLiteral("/out/qv-farm-%1.out").arg(k));
        EXPECT_TRUE(member.exists() && member.lastModified() >= started) << k;
    }
}

TEST_F(PrintOutput, WorkflowCheck)
{
    Groups(3);
    AddPage(200, 100, u"x");
    auto* pDiagram = new CExtTabModel;
    Prop().SetPageModel(pDiagram);
    const QString tmplFile = Path(QStringLiteral("msg.txt"));
    QFile(tmplFile).open(QIODevice::WriteOnly);
    const auto step = [pDiagram](int nKind, const QString& folder, const QString& file) {
        CFODrawShape* pStep = pDiagram->AddNewShape(2, CRect(0, 0, 20, 20));
        pStep->AddUserPropInt(9211, nKind, u"Kind");
        pStep->AddUserPropString(9230, PoS(file), u"Template");
        pStep->AddUserPropString(9231, PoS(folder), u"Folder");
        pStep->AddUserPropString(9232, u"[Code].sms", u"File");
        pStep->AddUserPropInt(9233, 936, u"Page Code");
    };
    // No steps: the print step.
    EXPECT_TRUE(m_view.ValidateWorkflowRun());
    EXPECT_EQ(m_view.WorkflowSteps[0], 1);

    // An MMS step makes its missing folder; an SMS step with a missing folder fails.
    step(20, Path(QStringLiteral("mms")), tmplFile);
    EXPECT_TRUE(m_view.ValidateWorkflowRun());
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("mms"))).isDir());
    EXPECT_EQ(m_view.WorkflowSteps[0], 0);
    EXPECT_EQ(m_view.WorkflowSteps[3], 1);
    ASSERT_EQ(m_view.GetTextOutputItems().size(), 1u);
    EXPECT_EQ(m_view.GetTextOutputItems()[0]->nCodePage, 936);
    step(21, Path(QStringLiteral("sms")), tmplFile);
    g_poMessages.clear();
    EXPECT_FALSE(m_view.ValidateWorkflowRun());
    ASSERT_EQ(g_poMessages.size(), 1u);
    EXPECT_EQ(g_poMessages[0], CString(u"Generation SMS: Folder parameter is empty or folder does not exist! Please "
                                       u"return to the workflow designer, and improve the relevant parameters."));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("sms"))));

    // An image step without a file name.
    Prop().SetPageModel(new CExtTabModel);
    CFODrawShape* pImage = Prop().GetPageModel()->AddNewShape(2, CRect(0, 0, 20, 20));
    pImage->AddUserPropInt(9211, 17, u"Kind");
    Prop().m_strImageFolder = PoS(m_dir.path());
    g_poMessages.clear();
    EXPECT_FALSE(m_view.ValidateWorkflowRun());
    ASSERT_EQ(g_poMessages.size(), 1u);
    EXPECT_TRUE(g_poMessages[0].Find(u"Generated Image: Empty filename") == 0);
    Prop().m_strImageNamePattern = u"a.png";
    EXPECT_TRUE(m_view.ValidateWorkflowRun());
    EXPECT_EQ(m_view.WorkflowSteps[1], 1);
    EXPECT_EQ(m_view.WorkflowSteps[0], 0);
}

TEST_F(PrintOutput, SplitPrintDialog)
{
    Data({"Region", "N", "N", "S"});
    AddPage(200, 100, u"x");
    struct Case {
        const char16_t* pszField;  // typed into the field edit
        int nRule;                 // radio clicked
        int nWantRule;
    };
    const Case cases[] = {{u"Region", 1, 1}, {u"", 0, 0}};
    for (const Case& c : cases) {
        CUiScript script([](const CString& step) { ADD_FAILURE() << step.ToUtf8(); });
        script.RunDialog([&c](CDialog& dlg) {
            dlg.GetDlgItem(IDC_SP_TO)->SetWindowText(u"99");
            dlg.GetDlgItem(IDC_SP_SIZE)->SetWindowText(u"0");
            dlg.GetDlgItem(IDC_SP_FIELD)->SetWindowText(c.pszField);
            dlg.CheckRadioButton(IDC_SP_BY_SIZE, IDC_SP_BY_FIELD, c.nRule ? IDC_SP_BY_FIELD : IDC_SP_BY_SIZE);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        CSplitPrintDlg dlg(&m_tmpl);
        EXPECT_EQ(dlg.m_nTo, 3);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(Prop().SplitPrintFlag, 1);
        EXPECT_EQ(Prop().SplitByField, c.nWantRule);
        // The range is held to the records there are; a size below 1 becomes 1.
        EXPECT_EQ(dlg.m_nTo, 3);
        if (c.nWantRule == 0)
            EXPECT_EQ(Prop().SplitEveryRecords, 1);
        else
            EXPECT_EQ(Prop().SplitFieldName, CString(u"Region"));
    }
}

// ---------------------------------------------------------------------------------------
// Form events of the e-form controls

// A form shape of the class on the page, bound to a shared value when a name is given.
template <class T>
T* PoFormShape(CExtTabModel* pPage, const char16_t* pszShare = nullptr)
{
    T* p = new T;
    p->AddRef();
    p->Create(CRect(10, 50, 90, 70));
    AddBindingProperties(p);
    if (pszShare) {
        p->SetPropInt(P_ID_EXT_BIND_DATA, kBindShare);
        p->SetPropString(P_ID_BIND_SHARE_NAME, pszShare);
    }
    pPage->GetShapeList()->AddRefAppend(p);
    p->Release();
    return p;
}

TEST_F(PrintOutput, ComboItemLists)
{
    CExtTabModel* pPage = AddPage(200, 100, u"x");
    const struct {
        const char16_t* pszValues;
        const char16_t* pszNames;
        BOOL bTabbed;
        const char16_t* pszList;
    } cases[] = {
        {u"1@=%2", u"One@=%Two", TRUE, u"Display Name\tValue\r\nOne\t1\r\nTwo\t2"},
        {u"1@=%2", u"One@=%Two", FALSE, u"1\r\n2"},
        // A shorter display list leaves the names of the last values empty.
        {u"a@=%b@=%c", u"A", TRUE, u"Display Name\tValue\r\nA\ta\r\n\tb\r\n\tc"},
        {u"", u"", TRUE, u"Display Name\tValue"},
        {u"", u"", FALSE, u""},
    };
    for (const auto& c : cases) {
        CFOComboBoxShape* pCombo = c.bTabbed ? PoFormShape<CFOTabbedComboShape>(pPage) : PoFormShape<CFOComboBoxShape>(pPage);
        pCombo->SetPropInt(9320, 0);
        pCombo->SetPropString(9321, c.pszValues);
        pCombo->SetPropString(9322, c.pszNames);
        CString strList(u"old");
        m_view.FillFormComboList(&strList, pCombo, nullptr);
        EXPECT_EQ(strList, CString(c.pszList)) << c.bTabbed << " " << PoS(QString::fromUtf16(c.pszValues)).GetLength();
        // The canvas's own report reaches the same list.
        CString strOffered;
        m_view.FillFormChoiceList(pCombo, strOffered);
        EXPECT_EQ(strOffered, strList);
    }
    // Other shapes keep the list they came with.
    CFOCheckShape* pCheck = PoFormShape<CFOCheckShape>(pPage);
    CString strList(u"kept");
    m_view.FillFormComboList(&strList, pCheck, nullptr);
    EXPECT_EQ(strList, CString(u"kept"));
}

// A combo over a preset data table lists the table's fields; a picked item makes its row the
// table's current one, and a shape bound to the table shows that row.
TEST_F(PrintOutput, PresetComboListsTheTableAndAPickShowsItsRow)
{
    {
        QDir().mkpath(QString::fromStdString(GetPresetDataFolder().ToUtf8()));
        QFile f(QString::fromStdString(GetPresetDataFolder().ToUtf8()) + QStringLiteral("Branches.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><PresetData>"
                "<Record><City>Oslo</City><Code>O1</Code></Record>"
                "<Record><City>Rome</City><Code>R2</Code></Record>"
                "<Record><City>Kyiv</City><Code>K3</Code></Record></PresetData>");
    }
    ThePresetDataMgr().LoadAll();
    struct PresetGuard {
        ~PresetGuard() { ThePresetDataMgr().RemoveAll(); }
    } guard;
    CExtTabModel* pPage = AddPage(200, 100, u"x");
    CFODrawShape* pCity = PoFormShape<CFOEditBoxShape>(pPage);
    pCity->SetPropInt(P_ID_EXT_BIND_DATA, kBindPreset);
    pCity->SetPropString(P_ID_BIND_PRESET_TABLE, u"Branches");
    pCity->SetPropString(P_ID_BIND_PRESET_FIELD, u"City");
    const struct {
        BOOL bTabbed;
        const char16_t* pszTable;
        int nPick;
        const char16_t* pszList;
        const char16_t* pszShown;  // what the bound shape shows after the pick
    } cases[] = {
        {TRUE, u"Branches", 1, u"City\tCode\r\nOslo\tO1\r\nRome\tR2\r\nKyiv\tK3", u"Rome"},
        {FALSE, u"Branches", 2, u"O1\r\nR2\r\nK3", u"Kyiv"},
        // Without a table the pick changes no row.
        {FALSE, u"", 0, u"", u"Kyiv"},
    };
    for (const auto& c : cases) {
        CFOComboBoxShape* pCombo = c.bTabbed ? PoFormShape<CFOTabbedComboShape>(pPage) : PoFormShape<CFOComboBoxShape>(pPage);
        pCombo->SetPropInt(9320, 1);
        pCombo->SetPropString(9323, c.pszTable);
        pCombo->SetPropString(9324, u"Code");
        pCombo->SetPropString(9325, u"City");
        CString strList(u"old");
        m_view.FillFormComboList(&strList, pCombo, nullptr);
        EXPECT_EQ(strList, CString(c.pszList)) << c.nPick;
        m_view.OnComboItemChosen(c.nPick, u"", pCombo);
        EXPECT_EQ(pPage->GetShapeBoundValue(pCity), CString(c.pszShown)) << c.nPick;
    }
}

TEST_F(PrintOutput, FormControlsWriteSharedValues)
{
    CExtTabModel* pPage = AddPage(200, 100, u"x");
    CFOCheckShape* pCheck = PoFormShape<CFOCheckShape>(pPage, u"Agree");
    CFOCheckShape* pOther = PoFormShape<CFOCheckShape>(pPage, u"Agree");
    CFOComboBoxShape* pEdit = PoFormShape<CFOComboBoxShape>(pPage, u"Agree");
    CFORadioShape* pRadio = PoFormShape<CFORadioShape>(pPage, u"Size");
    CFOCheckShape* pUnbound = PoFormShape<CFOCheckShape>(pPage);
    pCheck->SetPropString(9304, u"Yes");
    pCheck->SetPropString(9303, u"No");
    const auto shared = [this](const char16_t* pszName) {
        CString strValue;
        m_tmpl.GetShareValue(pszName, strValue);
        return strValue;
    };

    int nState = 1;
    m_view.OnFormCheckChanged(pCheck, &nState);
    EXPECT_GT(m_view.redraws, 0);
    const int nRedrawn = m_view.redraws;
    EXPECT_EQ(shared(u"Agree"), CString(u"Yes"));
    EXPECT_EQ(pOther->GetValueText(), CString(u"Yes"));
    EXPECT_EQ(pEdit->GetValueText(), CString(u"Yes"));
    ASSERT_EQ(m_view.changes.size(), 1u);
    EXPECT_EQ(m_view.changes[0], CString(u"Agree=Yes"));

    // The same value again: nothing changes, nothing is redrawn.
    m_view.OnFormCheckChanged(pCheck, &nState);
    CString strSame(u"Yes");
    m_view.OnFormTextChanged(pEdit, &strSame);
    EXPECT_EQ(m_view.redraws, nRedrawn);
    EXPECT_EQ(m_view.changes.size(), 1u);

    nState = 0;
    m_view.OnFormCheckChanged(pCheck, &nState);
    EXPECT_EQ(pEdit->GetValueText(), CString(u"No"));
    // A three-state box writes the value text of its third state.
    pCheck->SetPropString(9305, u"Unsure");
    nState = 2;
    m_view.OnFormCheckChanged(pCheck, &nState);
    EXPECT_EQ(shared(u"Agree"), CString(u"Unsure"));
    EXPECT_EQ(pOther->GetValueText(), CString(u"Unsure"));
    // A typed value ends its in-place edit.
    pEdit->SetValueText(u"Maybe");
    m_view.OnFormInplaceEditEnded(pEdit);
    EXPECT_EQ(shared(u"Agree"), CString(u"Maybe"));
    EXPECT_EQ(pOther->GetValueText(), CString(u"Maybe"));
    nState = 3;
    m_view.OnFormCheckChanged(pRadio, &nState);
    EXPECT_EQ(shared(u"Size"), CString(u"3"));
    // A shape bound to no shared value writes none.
    const int nRedraws = m_view.redraws;
    m_view.OnFormCheckChanged(pUnbound, &nState);
    EXPECT_EQ(m_view.redraws, nRedraws);
    CString strEmpty;
    CString strValue(u"v");
    EXPECT_EQ(m_view.SetSharedValueFromForm(&strEmpty, &strValue), 0);
}

// A radio group's value is its selected index, whether its value is shared or its own: the
// submit command and the bound value take the index chosen by a click.
TEST_F(PrintOutput, ARadioGroupSubmitsTheItemItsClickSelected)
{
    for (const char16_t* pszShare : {static_cast<const char16_t*>(nullptr), u"Size"}) {
        const std::string strCase = pszShare ? "shared" : "own";
        CExtTabModel* pPage = AddPage(200, 100, u"x");
        CFORadioShape* pRadio = PoFormShape<CFORadioShape>(pPage, pszShare);
        pRadio->SetPropInt(P_ID_EXT_BIND_DATA, kBindShare);
        pRadio->SetPropString(9199, u"Size");
        pRadio->SetPropString(9270, u"Save");
        pRadio->SetView(&m_view);
        CImageDC dc(1, 1);
        dc.SelectObject(pRadio->GetDrawFont(&dc));
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        // The mark of the third row: the rows start half a mark below the top.
        const int nPitch = std::max<int>(12, tm.tmHeight + tm.tmExternalLeading) + 20;
        pRadio->SelectItemAt(CPoint(14, 56 + 2 * nPitch + 3), FALSE, &dc);
        ASSERT_EQ(pRadio->GetSelectedIndex(), 2) << strCase;
        CLNEformCmdInfo cmd;
        m_tmpl.BuildEFormCommand(u"Save", cmd);
        ASSERT_EQ(cmd.m_arrDataNames.GetSize(), 1) << strCase;
        EXPECT_EQ(cmd.m_arrDataValues[0].ToUtf8(), "2") << strCase;
        EXPECT_EQ(pPage->GetShapeBoundValue(pRadio).ToUtf8(), "2") << strCase;
        pRadio->SetView(nullptr);
        pRadio->SetPropString(9270, u"Done");  // the next case's submit leaves it out
    }
}

TEST_F(PrintOutput, PageMarginOfThePrintView)
{
    EXPECT_EQ(m_view.GetPageMargin(), CSize(2, 2));  // no page
    CExtTabModel* pPage = AddPage(200, 100, u"x");
    const CSize margin = m_view.GetPageMargin();
    EXPECT_EQ(margin.cx, margin.cy);
    EXPECT_TRUE(margin.cx == 40 || margin.cx >= 60) << margin.cx;
    pPage->SetLayoutOptionA(TRUE);
    EXPECT_EQ(m_view.GetPageMargin(), CSize(0, 0));
}

// ---------------------------------------------------------------------------------------
// Export dialogs

// An export that presses Stop while its record nStopAt is being written.
template <class Dialog>
class PoStoppingExport : public Dialog {
public:
    using Dialog::Dialog;
    void ExportCurrentRecord() override
    {
        Dialog::ExportCurrentRecord();
        if (++nExported == nStopAt)
            Dialog::StopExport();
    }
    int nExported = 0;
    int nStopAt = -1;
};

class PrintExport : public PrintOutput {
protected:
    void SetUp() override
    {
        PrintOutput::SetUp();
        m_strOldSettings = GetSettingsRoot();
        m_strOldApp = GetProfileAppName();
        m_strOldKey = GetProfileRegistryKey();
        SetSettingsRoot(PoS(m_dir.filePath(QStringLiteral("settings"))));
        SetProfileAppName(u"Pellarion");
        SetProfileRegistryKey(u"Corvane Software");
    }
    void TearDown() override
    {
        SetSettingsRoot(m_strOldSettings);
        SetProfileAppName(m_strOldApp);
        SetProfileRegistryKey(m_strOldKey);
        PrintOutput::TearDown();
    }
    void Records(int n)
    {
        std::vector<std::string> rows{"Name"};
        for (int i = 1; i <= n; ++i)
            rows.push_back("N" + std::to_string(i));
        Data(rows);
    }
    // Runs the dialog: fn sets its values, Begin Export, the run to its end, then OK.
    void RunExport(CPXExportRunDialog& dlg, const std::function<void(CPXExportRunDialog&)>& fn)
    {
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        script.RunDialog([&](CDialog&) {
            fn(dlg);
            dlg.UpdateData(FALSE);
            EXPECT_TRUE(dlg.BeginExport());
            EXPECT_FALSE(dlg.GetDlgItem(IDC_PX_BEGIN_EXPORT)->IsWindowVisible());
            for (int i = 0; i < 60000 && dlg.IsExporting(); ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
            EXPECT_FALSE(dlg.IsExporting());
            EXPECT_TRUE(dlg.GetDlgItem(IDC_PX_BEGIN_EXPORT)->IsWindowVisible());
            dlg.OnOK();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    QStringList Files(const QString& folder) const
    {
        return QDir(Path(folder)).entryList(QDir::Files, QDir::Name);
    }
    CString m_strOldSettings;
    CString m_strOldApp;
    CString m_strOldKey;
};

TEST_F(PrintExport, BatchImageNamesWithAndWithoutSerial)
{
    Records(12);
    AddPage(120, 60, u"[Name]");
    const struct {
        int bSerial;
        const char* first;
        const char* last;
    } cases[] = {{1, "Card_01_00.png", "Card_12_11.png"}, {0, "Card_00.png", "Card_11.png"}};
    // The run's closing word goes to the main window's status bar.
    struct Status : FOMainFrameStatus {
        void SetMessageText(const CString& strText) override { last = strText.ToUtf8(); }
        std::string last;
    } status;
    ScopedRestore<FOMainFrameStatus*> statusGuard(&FOSetMainFrameStatus, &status);
    for (const auto& c : cases) {
        const QString folder = QStringLiteral("img%1").arg(c.bSerial);
        status.last.clear();
        CImageExportDlg dlg(&m_view, &m_tmpl, 5);
        RunExport(dlg, [&](CPXExportRunDialog& d) {
            auto& image = static_cast<CImageExportDlg&>(d);
            image.m_strFolder = PoS(Path(folder));
            image.m_strFileName = u"Card.png";
            image.m_nRangeChoice = 1;
            image.m_nFrom = 1;
            image.m_nTo = 12;
            image.m_bAutoSerial = c.bSerial;
        });
        const QStringList files = Files(folder);
        ASSERT_EQ(files.size(), 12) << files.join(u' ').toStdString();
        EXPECT_EQ(status.last.rfind("12 files written to ", 0), 0u) << status.last;
        EXPECT_NE(status.last.find(Path(folder).toStdString()), std::string::npos) << status.last;
        EXPECT_EQ(files.first().toStdString(), c.first);
        EXPECT_EQ(files.last().toStdString(), c.last);
        EXPECT_EQ(QImage(Path(folder + u'/' + files.first())).format() != QImage::Format_Invalid, true);
    }
    CProfileStore store;
    EXPECT_EQ(store.GetProfileString(u"Setting", u"ImageFileName"), CString(u"Card.png"));
    EXPECT_EQ(store.GetProfileInt(u"Setting", u"ImageAddSerial", -1), 0);
}

TEST_F(PrintExport, ImageRangesAndStop)
{
    Records(12);
    AddPage(120, 60, u"[Name]");
    {
        // 5 to 3 exports nothing and still keeps the settings.
        CImageExportDlg dlg(&m_view, &m_tmpl, 2);
        RunExport(dlg, [&](CPXExportRunDialog& d) {
            auto& image = static_cast<CImageExportDlg&>(d);
            image.m_strFolder = PoS(Path(QStringLiteral("none")));
            image.m_strFileName = u"x";
            image.m_nRangeChoice = 1;
            image.m_nFrom = 5;
            image.m_nTo = 3;
        });
        EXPECT_TRUE(Files(QStringLiteral("none")).isEmpty());
        CProfileStore store;
        EXPECT_EQ(store.GetProfileInt(u"Setting", u"ImageDataFrom", -1), 5);
        EXPECT_EQ(store.GetProfileString(u"Setting", u"ImageFileName"), CString(u"x.jpg"));
    }
    {
        // Stop during the third record: that record is finished, no other starts.
        PoStoppingExport<CImageExportDlg> dlg(&m_view, &m_tmpl, 5);
        dlg.nStopAt = 3;
        RunExport(dlg, [&](CPXExportRunDialog& d) {
            auto& image = static_cast<CImageExportDlg&>(d);
            image.m_strFolder = PoS(Path(QStringLiteral("stop")));
            image.m_strFileName = u"S.png";
            image.m_nRangeChoice = 0;
            image.m_bAutoSerial = 0;
        });
        EXPECT_EQ(dlg.nExported, 3);
        EXPECT_EQ(Files(QStringLiteral("stop")), (QStringList{QStringLiteral("S_00.png"), QStringLiteral("S_01.png"), QStringLiteral("S_02.png")}));
    }
    // Invalid input starts nothing.
    CImageExportDlg dlg(&m_view, &m_tmpl, 1);
    CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
    script.RunDialog([&](CDialog&) {
        // BMP cannot hold several frames.
        EXPECT_FALSE(dlg.GetDlgItem(IDC_PX_MULTIFRAME)->IsWindowEnabled());
        dlg.m_strFileName.Empty();
        dlg.UpdateData(FALSE);
        EXPECT_FALSE(dlg.BeginExport());
        EXPECT_FALSE(dlg.IsExporting());
        dlg.OnOK();
    });
    script.AnswerMessageBox(IDOK);
    dlg.DoModal();
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], CString(u"You Must Select a valid Folder, valid Name (Contain valid Extensions)."));
    CImageExportDlg tiff(&m_view, &m_tmpl, 4);
    script.RunDialog([&](CDialog&) {
        EXPECT_TRUE(tiff.GetDlgItem(IDC_PX_MULTIFRAME)->IsWindowEnabled());
        tiff.OnOK();
    });
    tiff.DoModal();
}

// An export whose files cannot be written (a file stands where its folder would be) ends with
// the run's failure shown to the user, the file named in it.
TEST_F(PrintExport, AFailedExportShowsItsFailure)
{
    Records(2);
    AddPage(120, 60, u"[Name]");
    const QString blocker = Path(QStringLiteral("blocker"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const bool bWeb : {false, true}) {
        SCOPED_TRACE(bWeb ? "web" : "image");
        std::unique_ptr<CPXExportRunDialog> pDlg;
        if (bWeb)
            pDlg = std::make_unique<CWebExportDlg>(&m_view, &m_tmpl);
        else
            pDlg = std::make_unique<CImageExportDlg>(&m_view, &m_tmpl, 5);
        CPXExportRunDialog& dlg = *pDlg;
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        script.RunDialog([&](CDialog&) {
            dlg.m_strFolder = PoS(blocker + QStringLiteral("/out"));
            dlg.m_nRangeChoice = 0;
            if (!bWeb)
                static_cast<CImageExportDlg&>(dlg).m_strFileName = u"Card.png";
            dlg.UpdateData(FALSE);
            EXPECT_TRUE(dlg.BeginExport());
            for (int i = 0; i < 60000 && dlg.IsExporting(); ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
            }
            EXPECT_FALSE(dlg.IsExporting());
            dlg.OnOK();
        });
        script.AnswerMessageBox(IDOK);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        const std::string strFailure = m_view.GetOutputFailure().ToUtf8();
        EXPECT_EQ(strFailure.rfind("Cannot write ", 0), 0u) << strFailure;
        EXPECT_NE(strFailure.find((blocker + QStringLiteral("/out/")).toStdString()), std::string::npos) << strFailure;
        ASSERT_EQ(script.m_messages.size(), 1u);
        EXPECT_EQ(script.m_messages[0].ToUtf8(), strFailure);
        EXPECT_EQ(script.Pending(), 0u);
    }
}

TEST_F(PrintExport, WebExportOfOneRecord)
{
    Records(120);
    AddPage(120, 60, u"[Name]");
    // Records 7 to 120, stopped after the first: its number has the digits of 120.
    PoStoppingExport<CWebExportDlg> dlg(&m_view, &m_tmpl);
    dlg.nStopAt = 1;
    RunExport(dlg, [&](CPXExportRunDialog& d) {
        d.m_strFolder = PoS(Path(QStringLiteral("web")));
        d.m_nRangeChoice = 1;
        d.m_nFrom = 7;
        d.m_nTo = 500;  // limited to the records there are
    });
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("web/Pellarion/Page_007.htm"))))
        << Files(QStringLiteral("web/Pellarion")).join(u' ').toStdString();
    EXPECT_EQ(Files(QStringLiteral("web/Pellarion")).filter(QStringLiteral(".htm")).size(), 2);  // the page and nav.htm
    EXPECT_EQ(dlg.m_strResultPath, PoS(Path(QStringLiteral("web/View.htm"))));
    CProfileStore store;
    EXPECT_EQ(store.GetProfileInt(u"Setting", u"HtmlDataFrom", -1), 7);
    EXPECT_EQ(store.GetProfileInt(u"Setting", u"HtmlDataType", -1), 1);
}

TEST_F(PrintExport, ImageOptionChecksAndExtends)
{
    CImageOptionDlg dlg(&m_tmpl, 1);
    CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
    script.RunDialog([&](CDialog&) {
        // An empty image type is found in every item: the last encoder is chosen.
        EXPECT_EQ(dlg.m_wndImageType.GetCurSel(), dlg.m_wndImageType.GetCount() - 1);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_PX_WEB_LINK)->IsWindowEnabled());
        dlg.m_strFolder = PoS(Path(QStringLiteral("missing")));
        dlg.m_strFileName = u"card";
        dlg.UpdateData(FALSE);
        dlg.OnOK();  // refused: no such folder
        dlg.m_strFolder = PoS(m_dir.path());
        dlg.UpdateData(FALSE);
        dlg.SetDlgItemText(IDC_PX_X_RESOLUTION, u"10");
        dlg.OnOK();
    });
    script.AnswerMessageBox(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], CString(u"Generated Image: Folder parameter is empty or folder does not exist.!"));
    EXPECT_EQ(dlg.m_strFileName, CString(u"card.png"));
    EXPECT_EQ(dlg.m_strImageType, CString(u"PNG"));
    EXPECT_EQ(dlg.m_nXResolution, 72);
    EXPECT_EQ(dlg.m_strFolder.Right(1), CString(u"/"));
}


}  // namespace

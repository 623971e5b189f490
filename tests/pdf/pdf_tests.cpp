#include "pdfdocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

// Qt needs its application object for PDF writing.
class PdfEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QGuiApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "pdf_tests";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new PdfEnvironment);

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }
QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// PDF files made by the test and a cache folder of its own.
class PdfFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        PdfSetCacheFolder(C(CacheFolder()));
    }
    void TearDown() override { PdfSetCacheFolder(CString()); }

    // A page of w x h points: the left half red on white (a second page in blue when asked).
    QString MakePdf(const QString& name, double w, double h, bool bSecondPage = false)
    {
        const QString path = m_dir.filePath(name);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        QPainter painter(&writer);
        painter.fillRect(QRectF(0, 0, w / 2, h), Qt::red);
        if (bSecondPage) {
            writer.newPage();
            painter.fillRect(QRectF(0, 0, w, h), Qt::blue);
        }
        painter.end();
        return path;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString CacheFolder() const { return m_dir.filePath(QStringLiteral("cache")); }
    QStringList CacheFiles() const { return QDir(CacheFolder()).entryList(QDir::Files); }
    QString Dir() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

TEST_F(PdfFiles, DocumentPagesAndSizes)
{
    CPdfDocument doc;
    ASSERT_TRUE(doc.Open(C(MakePdf(QStringLiteral("two.pdf"), 144, 72, true))));
    EXPECT_EQ(doc.GetPageCount(), 2);
    double w = 0, h = 0;
    ASSERT_TRUE(doc.GetPageSize(1, w, h));
    EXPECT_NEAR(w, 144, 0.01);
    EXPECT_NEAR(h, 72, 0.01);
    EXPECT_FALSE(doc.GetPageSize(2, w, h));
    EXPECT_FALSE(doc.GetPageSize(-1, w, h));

    QImage image;
    ASSERT_TRUE(doc.RenderPage(0, 72, 72, 144, 72, image));
    EXPECT_EQ(image.size(), QSize(144, 72));
    EXPECT_EQ(QColor(image.pixel(20, 36)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(120, 36)), QColor(Qt::white));
    ASSERT_TRUE(doc.RenderPage(1, 72, 72, 10, 10, image));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::blue));
    EXPECT_FALSE(doc.RenderPage(2, 72, 72, 10, 10, image));
    EXPECT_FALSE(doc.RenderPage(0, 72, 72, 0, 10, image));
    // Requests beyond the pixel limit fail instead of allocating.
    EXPECT_FALSE(doc.RenderPage(0, 72, 72, 100000, 100000, image));
}

TEST_F(PdfFiles, BrokenAndMissingFilesDoNotOpen)
{
    CPdfDocument doc;
    EXPECT_FALSE(doc.Open(C(WriteFile(QStringLiteral("broken.pdf"), "%PDF-1.4\ngarbage"))));
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_EQ(doc.GetPageCount(), 0);
    EXPECT_FALSE(doc.Open(C(Dir() + QStringLiteral("/missing.pdf"))));
    EXPECT_FALSE(doc.Open(CString()));
    QImage image;
    EXPECT_FALSE(doc.RenderPage(0, 72, 72, 10, 10, image));
}

TEST_F(PdfFiles, Detection)
{
    const QString pdf = MakePdf(QStringLiteral("content.bin"), 72, 72);
    struct Case {
        QString path;
        bool expected;
    };
    const Case cases[] = {
        {pdf, true},                                                                // by content
        {WriteFile(QStringLiteral("Invoice.PDF"), "not really"), true},             // by suffix, any case
        {WriteFile(QStringLiteral("scan.Pdf"), ""), true},
        {WriteFile(QStringLiteral("notes.pdfs"), "plain text"), false},
        {WriteFile(QStringLiteral("short"), "%PD"), false},
        {Dir() + QStringLiteral("/missing.png"), false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfIsPdfFile(C(c.path)) != FALSE, c.expected) << c.path.toStdString();
}

TEST_F(PdfFiles, CachedPageAt300Dpi)
{
    const QString pdf = MakePdf(QStringLiteral("form.pdf"), 72, 36);
    const CString bmp = PdfRenderPageToCache(C(pdf));
    ASSERT_FALSE(bmp.IsEmpty());
    EXPECT_EQ(QFileInfo(Q(bmp)).absolutePath(), QFileInfo(CacheFolder()).absoluteFilePath());
    EXPECT_TRUE(Q(bmp).endsWith(QStringLiteral(".[0].bmp")));
    QImage image(Q(bmp), "BMP");
    ASSERT_FALSE(image.isNull());
    // 72 x 36 points at 300 dpi, plus one.
    EXPECT_EQ(image.size(), QSize(301, 151));
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 0.5);
    EXPECT_EQ(QColor(image.pixel(50, 75)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(250, 75)), QColor(Qt::white));
    // Nothing beside the PDF.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files), QStringList{QStringLiteral("form.pdf")});
    // The pages of a user's files are for that user alone.
    namespace fs = std::filesystem;
    EXPECT_EQ(fs::status(bmp.ToUtf8()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(CacheFolder().toStdString()).permissions(), fs::perms::owner_all);
}

// The box of the pixels that are not white.
QRect PdfInkBox(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int l = rgb.width(), t = rgb.height(), r = -1, b = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (qRed(line[x]) > 240 && qGreen(line[x]) > 240 && qBlue(line[x]) > 240)
                continue;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

TEST_F(PdfFiles, PaperPagesMatchPdftoppm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    const struct {
        const char* name;
        QPageSize::PageSizeId id;
    } papers[] = {{"a4", QPageSize::A4}, {"letter", QPageSize::Letter}};
    for (const auto& paper : papers) {
        SCOPED_TRACE(paper.name);
        const QString path = FilePath(QString::fromLatin1(paper.name) + QStringLiteral(".pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(paper.id));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.fillRect(QRectF(100, 150, 200, 300), Qt::black);
            painter.fillRect(QRectF(350, 600, 40, 20), Qt::blue);
        }
        CPdfDocument doc;
        ASSERT_TRUE(doc.Open(C(path)));
        double w = 0, h = 0;
        ASSERT_TRUE(doc.GetPageSize(0, w, h));
        const QImage ours(Q(PdfRenderPageToCache(C(path))), "BMP");
        ASSERT_FALSE(ours.isNull());
        EXPECT_EQ(ours.size(), QSize(static_cast<int>(w * 300 / 72 + 1), static_cast<int>(h * 300 / 72 + 1)));

        QProcess p;
        const QString prefix = FilePath(QString::fromLatin1(paper.name) + QStringLiteral("-ppm"));
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                            QStringLiteral("-singlefile"), path, prefix});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        const QImage theirs(prefix + QStringLiteral(".png"));
        ASSERT_FALSE(theirs.isNull());
        EXPECT_LE(std::abs(ours.width() - theirs.width()), 1);
        EXPECT_LE(std::abs(ours.height() - theirs.height()), 1);
        const QRect a = PdfInkBox(ours), b = PdfInkBox(theirs);
        ASSERT_FALSE(a.isNull());
        for (const auto& [x, y] : {std::pair{a.left(), b.left()}, {a.top(), b.top()}, {a.right(), b.right()},
                                   {a.bottom(), b.bottom()}})
            EXPECT_LE(std::abs(x - y), 1) << x << " " << y;
        // The blue mark sits where pdftoppm puts it.
        const QPoint mark(static_cast<int>(370 * 300 / 72.0), static_cast<int>(610 * 300 / 72.0));
        EXPECT_EQ(QColor(ours.pixel(mark)), QColor(theirs.pixel(mark)));
    }
}

TEST_F(PdfFiles, CacheIsReusedThenRefreshedWhenTheFileChanges)
{
    const QString pdf = MakePdf(QStringLiteral("form.pdf"), 72, 36);
    const CString first = PdfRenderPageToCache(C(pdf));
    ASSERT_FALSE(first.IsEmpty());
    // Mark the cached copy: a second request must not render again.
    {
        QFile f(Q(first));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("marker");
    }
    const CString again = PdfRenderPageToCache(C(pdf));
    EXPECT_EQ(again, first);
    {
        QFile f(Q(again));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("marker"));
    }
    // The same file through another path name is the same entry.
    EXPECT_EQ(PdfRenderPageToCache(C(Dir() + QStringLiteral("/./form.pdf"))), first);

    // A changed file (another size) is rendered anew and the old copy goes.
    MakePdf(QStringLiteral("form.pdf"), 144, 72);
    const CString changed = PdfRenderPageToCache(C(pdf));
    ASSERT_FALSE(changed.IsEmpty());
    EXPECT_NE(changed, first);
    EXPECT_EQ(QImage(Q(changed), "BMP").size(), QSize(601, 301));
    EXPECT_FALSE(QFile::exists(Q(first)));
    EXPECT_EQ(CacheFiles().size(), 1);

    // Another PDF has its own entry.
    const CString other = PdfRenderPageToCache(C(MakePdf(QStringLiteral("other.pdf"), 72, 72)));
    ASSERT_FALSE(other.IsEmpty());
    EXPECT_EQ(CacheFiles().size(), 2);
}

TEST_F(PdfFiles, FailedRendersGiveNoFile)
{
    EXPECT_TRUE(PdfRenderPageToCache(C(WriteFile(QStringLiteral("broken.pdf"), "%PDF-1.4\ngarbage"))).IsEmpty());
    EXPECT_TRUE(PdfRenderPageToCache(C(Dir() + QStringLiteral("/missing.pdf"))).IsEmpty());
    EXPECT_TRUE(PdfRenderPageToCache(C(Dir())).IsEmpty());
    EXPECT_TRUE(PdfRenderPageToCache(C(MakePdf(QStringLiteral("one.pdf"), 72, 72)), 3).IsEmpty());
    EXPECT_TRUE(PdfRenderPageToCache(CString()).IsEmpty());
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST(PdfCacheFolder, DefaultUnderTheUsersCache)
{
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string keep = saved ? saved : "";
    PdfSetCacheFolder(CString());
    setenv("XDG_CACHE_HOME", "/tmp/qv-cache-test", 1);
    EXPECT_EQ(PdfGetCacheFolder(), CString(u"/tmp/qv-cache-test/Corvane Software/PdfPages"));
    // A relative setting is not a folder to trust: the home folder's cache is used.
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(PdfGetCacheFolder(), CString::FromUtf8(std::string(home) + "/.cache/Corvane Software/PdfPages"));
    }
    PdfSetCacheFolder(CString(u"/somewhere/else"));
    EXPECT_EQ(PdfGetCacheFolder(), CString(u"/somewhere/else"));
    PdfSetCacheFolder(CString());
    if (saved)
        setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

}  // namespace

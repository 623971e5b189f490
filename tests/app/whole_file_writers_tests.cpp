// Every writer of whole files on a full disk, onto a read-only file, a pipe and a link: the old
// bytes stay and the answer is no with the system's reason; a link is written through.
#include "quorvantisdoc.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"

#include "archive.h"
#include "docview.h"
#include "imagecodec.h"
#include "inifile.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "pickers/fopalettecontrol.h"
#include "public/vdpsource.h"
#include "randomdatadlg.h"
#include "pxoutputrun.h"
#include "pxtabpageview.h"
#include "reprintrecordsdlg.h"
#include "shape/fopagehooks.h"
#include "shellopen.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// Bytes that compress badly, so that a workbook of them stays large.
std::string NoiseText(std::size_t nChars, unsigned& seed)
{
    // There are 36 characters here, the same number as the modulus in the loop, so an index cannot
    // run past the last letter.
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    for (std::size_t i = 0; i < nChars; ++i) {
        // A linear congruential step: the unsigned product wraps, which the language defines. The
        // seed is passed by reference, so each call goes on where the last one ended and two texts
        // in one test differ, while every run makes the same bytes.
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after few steps.
        // From seed 7 the next seed is 3429651764, shifted right by 16 it is 52332, modulo 36 it
        // is 24, and the character is 'o'.
        text += kDigits[(seed >> 16) % 36];
    }
    return text;
}

// A small tmpfs mounted on a folder while it lives; unmounted on every way out.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : m_folder(folder)
    {
        fs::create_directory(folder);
        // Mounting needs rights the user may not have. A refusal is only remembered here, and the
        // test asks Mounted() and skips instead of filling the real disk.
        m_bMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") == 0;
    }
    ~SmallDisk()
    {
        // A folder that was not mounted is left alone. The lazy detach takes the mount away from
        // the folder even if some descriptor on it is still open, so the next round can mount
        // there again.
        if (m_bMounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time, perhaps taking away a later mount.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_bMounted; }

    static long long Free(const std::string& folder)
    {
        struct statvfs st {};
        // The blocks open to ordinary users times the fragment size, or -1 when the system gives
        // no answer. The widening comes before the multiplication so that the product is formed in
        // 64 bits.
        return ::statvfs(folder.c_str(), &st) == 0 ? static_cast<long long>(st.f_bavail) * st.f_frsize : -1;
    }
    // Fills the disk up to nFree bytes left.
    static bool LeaveFree(const std::string& folder, long long nFree)
    {
        // Negative when less than nFree is left, and also when Free() failed: -1 minus nFree is
        // below zero, so both cases end in the return below.
        const long long nFill = Free(folder) - nFree;
        if (nFill < 0)
            return false;
        const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::string block(4096, 'f');
        bool ok = true;
        // The last block is cut to what remains: 10000 bytes go out as 4096, 4096 and 1808. A
        // short write is not repeated; the comparison after the loop notices it.
        for (long long n = 0; ok && n < nFill; n += static_cast<long long>(block.size()))
            ok = ::write(fd, block.data(), static_cast<std::size_t>(std::min<long long>(4096, nFill - n))) > 0;
        ::close(fd);
        // The space is measured again, because file systems hand out whole blocks. An nFree that
        // is no multiple of the block size would not be met, and the answer would be no.
        return ok && Free(folder) == nFree;
    }

private:
    std::string m_folder;
    bool m_bMounted = false;
};

// A document of the window layer that stores the bytes given: the designer's save.
class BytesDocument : public CDocument {
public:
    std::string bytes;
    void Serialize(CArchive& ar) override
    {
        // Loading leaves the bytes as they are; only the storing direction matters to a test of
        // writers.
        if (ar.IsStoring())
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
};

// A colour palette that stores the bytes given (the stock palettes store nothing).
class BytesPalette : public CFODropPaletteControl {
public:
    std::string bytes;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    }
};

// One writer: answers whether it wrote, with its reason when not.
struct Writer {
    const char* name;
    // The path comes without the writer's extension. The reason is an output, and writers without
    // a text leave it untouched, so callers clear it or look at bTellsReason first.
    std::function<bool(const std::string& path, std::string& reason)> write;
    bool bTellsReason = true;  // the settings and the canvas export answer no without a text
    const char* ext = "";      // what the writer puts after the name it is given
};

// An image of noise, whose PNG stays large.
QImage NoiseImage(unsigned& seed)
{
    QImage image(128, 128, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            // The shift leaves 24 bits, one byte for each colour, and zero in the top byte, which
            // this image format ignores.
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

// Builds one set of contents for the writers, each larger than the free space the first test
// leaves and than the 12 KB the second test asks of a written file. The tests then walk the table
// from Writers() and treat every entry alike.
class WholeFileWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        unsigned seed = 7;
        // A template of more than 12 KB, with its data file beside it.
        std::string csv = "Name,City\n";
        // A row is 24 + 1 + 8 + 1 = 34 bytes, so 600 rows and the 10-byte heading make 20410 bytes
        // for the text export.
        for (int i = 0; i < 600; ++i)
            csv += NoiseText(24, seed) + "," + NoiseText(8, seed) + "\n";
        WriteText(m_dir / "data.csv", csv);
        CExtTabModelManager tmpl;
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"One"));
        for (int i = 0; i < 60; ++i)
            pPage->AddNewShape(2, CRect(10, 10 + i * 20, 400, 28 + i * 20), CString::FromUtf8(NoiseText(40, seed)));
        // The connection is added before saving, so the template opened below as a document was
        // stored with its data file.
        ASSERT_TRUE(tmpl.AddDataConnection(W(m_dir / "data.csv")));
        ASSERT_TRUE(tmpl.SaveToFile(W(m_dir / "t.kbt"))) << tmpl.GetFileError().ToUtf8();
        m_pDoc = new CQuorvantisDoc;
        ASSERT_TRUE(m_pDoc->OnOpenDocument(W(m_dir / "t.kbt"))) << m_pDoc->GetLastError().ToUtf8();
        ASSERT_TRUE(m_source.SetConnectString(W(m_dir / "data.csv")) && m_source.Connect(true) && m_source.GetAllData())
            << m_source.GetLastError().ToUtf8();
        // 16000 bytes of noise exceed both the 8192 bytes that are the most a full disk has left
        // here and the 12288 bytes a successful write must pass.
        m_designerDoc.bytes = NoiseText(16000, seed);
        m_strSetting = NoiseText(16000, seed);
        m_palette.bytes = NoiseText(16000, seed);
        for (int i = 0; i < 800; ++i)
            m_lines.Add(CString::FromUtf8(NoiseText(20, seed)));
        for (int i = 0; i < 800; ++i)
            m_values.push_back(CString::FromUtf8(NoiseText(20, seed)));
        m_image = NoiseImage(seed);
        RandomOptions set;
        set.nTotal = 20000;
        set.nPerBatch = 2000;
        set.nLength = 8;
        set.strChars = u"0123456789";
        // The generator's random source is replaced by the seeded one, so the codes are the same
        // in every run. Each number is reduced below the bound asked for, and an empty string is
        // the answer for success.
        ASSERT_EQ(m_codes.Generate(set, 0, [&seed](std::uint64_t nBound) {
            seed = seed * 1103515245u + 12345u;
            return std::uint64_t(seed) % nBound;
        }),
                  CString());
        m_view.SetTemplateModel(&m_pDoc->GetTemplate());
        m_view.SetPageModel(m_pDoc->GetTemplate().GetTemplatePage(0));
    }
    void TearDown() override
    {
        // The view lets go of the page first and the template second, before the document that
        // holds both is deleted; the view itself lives on until the fixture is destroyed.
        m_view.SetPageModel(nullptr);
        m_view.SetTemplateModel(nullptr);
        delete m_pDoc;
    }

    // The entries hold the fixture's pointer and m_pDoc as they are at this call, so the table
    // must be built after SetUp and must not be used after TearDown.
    std::vector<Writer> Writers()
    {
        // A failed document save shows its reason in a box: answered here, the text is the reason.
        const auto boxed = [](const std::function<BOOL(const CString&)>& save, const CString& (*error)(void*),
                              void* pDoc) {
            // Everything is captured by value, since the parameters of the outer function are gone
            // by the time the table is used.
            return [save, error, pDoc](const std::string& path, std::string& reason) {
                CUiScript script([](const CString&) {});
                // The answer has to be queued before the save, because the box would come up
                // inside that call.
                script.AnswerMessageBox(IDOK);
                const bool ok = save(W(path)) != FALSE;
                reason = error(pDoc).ToUtf8();
                return ok;
            };
        };
        const auto image = [this](const char16_t* pszMime) {
            return [this, pszMime](const std::string& path, std::string& reason) {
                CString strReason;
                // The mime pointer is kept, not copied; the table passes literals, which live as
                // long as the program.
                const bool ok = GdiSaveImageFile(m_image, W(path).GetString(), pszMime, -1, &strReason) != FALSE;
                reason = strReason.ToUtf8();
                return ok;
            };
        };
        return {
            {"processor save",
             boxed([this](const CString& p) { return m_pDoc->OnSaveDocument(p); },
                   [](void* p) -> const CString& { return static_cast<CQuorvantisDoc*>(p)->GetLastError(); }, m_pDoc)},
            {"designer save",
             boxed([this](const CString& p) { return m_designerDoc.OnSaveDocument(p); },
                   [](void* p) -> const CString& { return static_cast<BytesDocument*>(p)->GetLastError(); },
                   &m_designerDoc)},
            {"archive file",
             [this](const std::string& path, std::string& reason) {
                 const bool ok = m_pDoc->GetTemplate().SaveToFile(W(path)) != FALSE;
                 reason = m_pDoc->GetTemplate().GetFileError().ToUtf8();
                 return ok;
             }},
            {"text export",
             [this](const std::string& path, std::string& reason) {
                 const bool ok = m_source.ExportData2Text(W(path));
                 reason = m_source.GetLastError().ToUtf8();
                 return ok;
             }},
            {"workbook export",
             [this](const std::string& path, std::string& reason) {
                 // The extension added here must be the one given in the entry's last field, or
                 // the tests would put the old bytes in one file and look for the new ones in
                 // another.
                 const bool ok = m_source.ExportData2Excel(W(path + ".xlsx"));
                 reason = m_source.GetLastError().ToUtf8();
                 return ok;
             },
             true, ".xlsx"},
            {"settings",
             [this](const std::string& path, std::string&) {
                 // Section and key are those in kOldBytes, so this writer changes a value in an
                 // existing file where the others write new contents.
                 return IniWriteString(W(path), u"Old", u"key", W(m_strSetting)) != FALSE;
             },
             false},
            {"print text output",
             [this](const std::string& path, std::string& reason) {
                 const CString strPath = W(path);
                 CString strReason;
                 const bool ok = WriteTextFileLines(1252, &strPath, &m_lines, &strReason) != FALSE;
                 reason = strReason.ToUtf8();
                 return ok;
             }},
            {"print HTML page",
             [this](const std::string& path, std::string& reason) {
                 const CString strPath = W(path + ".htm");
                 const bool ok = m_view.WriteHtmlPages(0, &strPath, nullptr, nullptr, nullptr) == 1;
                 reason = m_view.GetOutputFailure().ToUtf8();
                 return ok;
             },
             true, ".htm"},
            {"PNG image", image(u"image/png")},
            {"TIFF image", image(u"image/tiff")},
            {"GIF image", image(u"image/gif")},
            {"TIFF pages",
             [this](const std::string& path, std::string& reason) {
                 GdiMultiFrameFile file;
                 CString strReason;
                 // The chain stops at the first failure, and the reason is filled by Close()
                 // alone. A test that expects a reason therefore needs the failure to surface at
                 // the closing, not at Open() or AddFrame().
                 const bool ok = file.Open(W(path).GetString(), u"image/tiff") && file.AddFrame(m_image) &&
                                 file.AddFrame(m_image) && file.Close(&strReason);
                 reason = strReason.ToUtf8();
                 return ok;
             }},
            {"palette",
             [this](const std::string& path, std::string& reason) {
                 const bool ok = m_palette.SaveToFile(W(path).GetString()) != FALSE;
                 reason = m_palette.GetFileError().ToUtf8();
                 return ok;
             }},
            {"SVG document",
             [this](const std::string& path, std::string& reason) {
                 // Its preview goes to a cache folder of the test's own; a failure is said in a box.
                 ScopedRestore<int (*)(const CString&, UINT)> box(FOGetShapeUIHooks().pfnMessageBox,
                                                                 [](const CString&, UINT) { return IDOK; });
                 CString strError;
                 const bool ok = m_pDoc->GetTemplate().GetTemplatePage(0)->WriteSvgDocument(W(path), &strError) != FALSE;
                 reason = strError.ToUtf8();
                 return ok;
             }},
            {"canvas export",
             [this](const std::string& path, std::string&) { return m_view.SavePageAsEMF(W(path)) != FALSE; }, false},
            {"random codes",
             [this](const std::string& path, std::string& reason) {
                 CString strReason;
                 const bool ok =
                     CRandomDataDlg::WriteCodes(W(path), m_codes, 0, u"No.", CString(), &strReason) != FALSE;
                 reason = strReason.ToUtf8();
                 return ok;
             }},
            {"reprint records list",
             [this](const std::string& path, std::string& reason) {
                 CString strReason;
                 const bool ok = CReprintRecordsDlg::WriteValueList(W(path), m_values, &strReason) != FALSE;
                 reason = strReason.ToUtf8();
                 return ok;
             }},
        };
    }

    // Declared first and so destroyed last, after the members that may still have files in the
    // folder.
    TempFolder m_dir;
    CQuorvantisDoc* m_pDoc = nullptr;
    BytesDocument m_designerDoc;
    CLNVDPSource m_source;
    std::string m_strSetting;
    BytesPalette m_palette;
    CStringArray m_lines;
    std::vector<CString> m_values;
    QImage m_image;
    CRandomCodes m_codes;
    CPXTabPageView m_view;
};

// What the writers open on the desktop is only recorded; the SVG preview's cache is the test's.
class WholeFileWriterSurroundings {
public:
    explicit WholeFileWriterSurroundings(const std::string& strCache)
    {
        const char* cache = std::getenv("XDG_CACHE_HOME");
        // Kept apart from the text, so that a variable that was set but empty is put back as empty
        // and one that was not set is removed again.
        m_bHadCache = cache != nullptr;
        // The text is copied because the setenv() that follows may make the pointer from getenv()
        // invalid.
        m_strCache = cache ? cache : "";
        ::setenv("XDG_CACHE_HOME", strCache.c_str(), 1);
        SetShellOpenHandler([](const CString&, const CString&) { return TRUE; });
    }
    ~WholeFileWriterSurroundings()
    {
        SetShellOpenHandler(nullptr);
        if (m_bHadCache)
            ::setenv("XDG_CACHE_HOME", m_strCache.c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    WholeFileWriterSurroundings(const WholeFileWriterSurroundings&) = delete;
    WholeFileWriterSurroundings& operator=(const WholeFileWriterSurroundings&) = delete;

private:
    bool m_bHadCache = false;
    std::string m_strCache;
};

// Twenty bytes that are also a valid settings file, so one and the same old file serves every
// writer.
const std::string kOldBytes = "[Old]\nkey=old bytes\n";

std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(WholeFileWriters, AFullDiskKeepsTheOldFileAndTellsWhy)
{
    ASSERT_FALSE(HasFatalFailure());
    const WholeFileWriterSurroundings surroundings(m_dir / "cache");
    for (const Writer& writer : Writers()) {
        // No room, one block and two blocks: the write can fail at its first byte or after part of
        // the contents has gone out.
        for (const long long nFree : {0LL, 4096LL, 8192LL}) {
            SCOPED_TRACE(std::string(writer.name) + ", free " + std::to_string(nFree));
            const std::string disk = m_dir / "disk";
            // A new mount for each round, unmounted at the end of the loop body, so nothing from
            // one writer takes room from the next.
            SmallDisk mount(disk);
            if (!mount.Mounted())
                GTEST_SKIP() << "no tmpfs may be mounted here";
            // Some writers add an extension of their own to the name.
            const std::string target = disk + "/target";
            const std::string written = target + writer.ext;
            // The old file must be there before the filler takes the space; afterwards there may
            // be no block left for it.
            WriteText(written, kOldBytes);
            ASSERT_TRUE(SmallDisk::LeaveFree(disk, nFree));
            std::string reason;
            EXPECT_FALSE(writer.write(target, reason));
            EXPECT_TRUE(ReadText(written) == kOldBytes) << "the old file was replaced";
            if (writer.bTellsReason)
                EXPECT_NE(reason.find("No space left on device"), std::string::npos) << reason;
            // Just the filler and the old file: a temporary file left behind by the failed write
            // would show up as a third name.
            EXPECT_EQ(Listing(disk), (std::set<std::string>{"filler", fs::path(written).filename().string()}));
        }
    }
}

TEST_F(WholeFileWriters, ReadOnlyFilesAndPipesAreRefusedAndLinksWrittenThrough)
{
    ASSERT_FALSE(HasFatalFailure());
    const WholeFileWriterSurroundings surroundings(m_dir / "cache");
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const std::string ext = writer.ext;
        const TempFolder folder;
        std::string reason;

        // A read-only file, even for the superuser.
        const std::string readOnly = folder / "ro";
        WriteText(readOnly + ext, kOldBytes);
        ::chmod((readOnly + ext).c_str(), 0444);
        // The system lets the superuser open a file of mode 0444 for writing, so under root the
        // refusal has to come from the writer itself. Putting a new file in its place would also
        // work in this writable folder, which the next check rules out.
        EXPECT_FALSE(writer.write(readOnly, reason));
        EXPECT_TRUE(ReadText(readOnly + ext) == kOldBytes) << "the read-only file was replaced";
        if (writer.bTellsReason)
            EXPECT_NE(reason.find("Permission denied"), std::string::npos) << reason;
        struct stat st {};
        ASSERT_EQ(::stat((readOnly + ext).c_str(), &st), 0);
        // The mask drops the file type and keeps the permission bits, so 0444 means the mode was
        // not loosened to get the write done.
        EXPECT_EQ(st.st_mode & 07777, 0444u);

        // A pipe is neither waited for nor replaced.
        const std::string pipe = folder / "pipe";
        // Nobody reads from this pipe. A plain open for writing would wait for a reader, and the
        // test would hang here instead of failing.
        ASSERT_EQ(::mkfifo((pipe + ext).c_str(), 0600), 0);
        reason.clear();
        EXPECT_FALSE(writer.write(pipe, reason));
        EXPECT_TRUE(fs::is_fifo(pipe + ext));
        if (writer.bTellsReason)
            EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;

        // A link stays a link; the file it points to gets the new bytes and keeps its mode.
        const std::string real = folder / "real";
        WriteText(real + ext, kOldBytes);
        ::chmod((real + ext).c_str(), 0640);
        fs::create_symlink(real + ext, folder / ("link" + ext));
        reason.clear();
        EXPECT_TRUE(writer.write(folder / "link", reason)) << reason;
        EXPECT_TRUE(fs::is_symlink(folder / ("link" + ext)));
        // The old file has 20 bytes, so a size above 12288 means the new contents reached the file
        // behind the link.
        EXPECT_GT(fs::file_size(real + ext), 12u * 1024u);
        ASSERT_EQ(::stat((real + ext).c_str(), &st), 0);
        // A file created anew and moved into place would have the mode of a new file unless the
        // old one was carried over.
        EXPECT_EQ(st.st_mode & 07777, 0640u);

        EXPECT_EQ(Listing(folder.path()), (std::set<std::string>{"ro" + ext, "pipe" + ext, "real" + ext, "link" + ext}));
    }
}

}  // namespace

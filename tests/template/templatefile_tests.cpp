// The template file: its records by version, damaged files refused by name and place without
// touching them, saves that fail and keep the old file, the template file with a thumbnail,
// new pages and what a new template sets up.
#include "page_test_support.h"
#include "template_fixtures.h"

#include "archive.h"
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "file.h"
#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"
#include "manager/templatetext.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/foformprops.h"
#include "property/fopropvalue.h"
#include "proxy/zelproxy.h"
#include "records/pxeformproperty.h"
#include "user/userinformation.h"

#include <QBuffer>
#include <QImage>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using FileBytes = std::string;

// Reads in binary mode, so no byte is translated. A path that cannot be opened gives an empty
// string, just as an empty file does, so an empty result does not show that the file exists.
FileBytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return FileBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The damage tests write the same name again and again with different
// lengths, and a tail left from a longer content would make a cut file look whole.
void WriteFileBytes(const std::string& path, const FileBytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names of the direct entries of the folder, without those of its subfolders. A set compares equal
// whatever order the directory is read in, so two listings differ just when an entry came, went or
// was renamed.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The bytes and the modification time of a file, to show that a load left it alone.
struct FileState {
    explicit FileState(const std::string& path)
        : bytes(ReadFileBytes(path)), time(fs::last_write_time(path)), hash(std::hash<std::string>()(bytes))
    {
    }
    // The hash comes first as a quick way to see a difference; the bytes then decide. The time
    // also has to match, so rewriting a file with the same content still counts as touching it
    // once the clock value differs.
    bool operator==(const FileState& o) const { return hash == o.hash && bytes == o.bytes && time == o.time; }
    // Must stay declared before hash: members are initialised in the order of declaration, and the
    // hash is computed from these bytes.
    FileBytes bytes;
    fs::file_time_type time;
    std::size_t hash;
};

const char kHead[] = "\xFF\xFE\xFF\x09P\0e\0l\0l\0a\0r\0i\0o\0n\0\0\0\xD0\x41";
// The length is passed explicitly because the literal holds zero bytes: built from the pointer
// alone, the string would end after the P. The minus 1 drops the terminating zero that the
// compiler appends, which leaves 26 bytes.
const FileBytes kStoredHead(kHead, sizeof kHead - 1);

class TemplateFileTest : public DataRootTest {
protected:
    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    CString File(const std::string& name) const { return U(Path(name).c_str()); }

    // A template file in the record layout of the version, written record by record; the pages
    // carry the captions given (from version 15 the first is the workflow diagram page). The
    // offsets where the records after the first begin go to pBounds.
    void WriteFixture(const std::string& name, float v, const std::vector<const char*>& captions,
                      std::vector<ULONGLONG>* pBounds = nullptr) const
    {
        // A fatal assertion in this helper returns from the helper alone, and the calling test
        // goes on, so a failed open shows up there as further failures on the fixture.
        CFile file;
        ASSERT_TRUE(file.Open(File(name), CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        const auto bound = [&] {
            // The archive buffers what it stores. Without the flush the file position would lag
            // behind the records already written, and the offset would not be the place where the
            // next record starts.
            ar.Flush();
            if (pBounds)
                pBounds->push_back(file.GetPosition());
        };
        WriteTemplateHead(ar, v);
        bound();
        CExtTabModelManager store;
        store.GetExpressManager().Serialize(ar);
        bound();
        for (const char* caption : captions) {
            auto* pPage = new CExtTabModel;
            pPage->SetCaption(U(caption));
            pPage->SetCanvasSize(CRect(0, 0, 400, 300));
            store.AddPage(pPage);
        }
        // The qualified call skips the override in CExtTabModelManager and writes the page list
        // alone. The records around it are written by hand, so the virtual call would not give the
        // layout of the requested version.
        store.CFOTabModelManager::Serialize(ar);
        bound();
        store.GetSourceManager().Serialize(ar);
        // Records from version 16 on. The two calls of bound stand before the reserved value and
        // before the e-form settings, so such a fixture reports five offsets, an older one three.
        if (v >= 16.0f) {
            bound();
            ar << static_cast<LONG>(77);
            bound();
            CPXEFormProperty eform;
            eform.m_nSettingA = 5;
            eform.Serialize(ar);
        }
        // The archive is closed before the file, since closing it writes out what is still in its
        // buffer.
        ar.Close();
        file.Close();
    }

    // A saved template of two pages with a shape.
    void SaveSample(const std::string& name) const
    {
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(U("One")))->AddNewShape(2, CRect(10, 10, 200, 40), U("text"));
        tmpl.NewPage(U("Two"));
        ASSERT_TRUE(tmpl.SaveToFile(File(name))) << U8(tmpl.GetFileError());
    }
};

// --- Records by version

TEST_F(TemplateFileTest, VersionTable)
{
    const struct {
        float version;
        bool workflowStored;
        // The rows stand on both sides of each change: 14 has neither the workflow page nor the
        // e-form record, 15 has the page, 16 has both, and 26 is the version written today.
        bool eformStored;
    } cases[] = {{14.0f, false, false}, {15.0f, true, false}, {16.0f, true, true}, {26.0f, true, true}};
    const CPXEFormProperty defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<const char*> captions{"One", "Two"};
        if (c.workflowStored)
            captions.insert(captions.begin(), "Workflow");
        WriteFixture("v.kbt", c.version, captions);

        CExtTabModelManager tmpl;
        tmpl.NewPage(U("Default"));  // as the child frame makes one first
        ASSERT_TRUE(tmpl.LoadFromFile(File("v.kbt"))) << U8(tmpl.GetFileError());
        EXPECT_EQ(tmpl.GetTemplateProperty().m_fVersion, c.version);
        // The open page plus the two loaded ones. For versions 15 and up the file holds three
        // pages, but the first becomes the page model of the template property and is not counted
        // here.
        ASSERT_EQ(tmpl.GetPageCount(), 3);
        EXPECT_EQ(U8(tmpl.GetPageAt(0)->GetCaption()), "Default");
        EXPECT_EQ(U8(tmpl.GetPageAt(1)->GetCaption()), "One");
        EXPECT_EQ(U8(tmpl.GetPageAt(2)->GetCaption()), "Two");
        ASSERT_NE(tmpl.GetTemplateProperty().GetPageModel(), nullptr);
        EXPECT_EQ(U8(tmpl.GetTemplateProperty().GetPageModel()->GetCaption()), c.workflowStored ? "Workflow" : "");
        EXPECT_EQ(tmpl.GetReservedValue(), c.eformStored ? 77 : 0);
        EXPECT_EQ(tmpl.GetEFormProperty().m_nSettingA, c.eformStored ? 5 : defaults.m_nSettingA);

        // Stored again: version 26 with every record, the workflow page counted among the pages.
        ASSERT_TRUE(tmpl.SaveToFile(File("again.kbt"))) << U8(tmpl.GetFileError());
        EXPECT_EQ(tmpl.GetPageCount(), 3);
        const FileBytes stored = ReadFileBytes(Path("again.kbt"));
        EXPECT_EQ(stored.substr(0, kStoredHead.size()), kStoredHead);
        CFile file;
        ASSERT_TRUE(file.Open(File("again.kbt"), CFile::modeRead));
        CArchive ar(&file, CArchive::load);
        // Reads the stored file record by record. The three steps must keep this order, because
        // each record starts where the one before it ended.
        CPXTemplateProperty head;
        head.Serialize(ar);
        CExtTabModelManager expressions;
        expressions.GetExpressManager().Serialize(ar);
        // The base class manager reads the page list as it is stored, without taking the workflow
        // page out. It therefore sees four pages: the workflow page, Default, One and Two. For
        // version 14 the workflow page is there too, with an empty caption.
        CFOTabModelManager raw;
        raw.Serialize(ar);
        ASSERT_EQ(raw.GetPageCount(), 4);
        EXPECT_EQ(U8(raw.GetPageAt(0)->GetCaption()), c.workflowStored ? "Workflow" : "");
        EXPECT_EQ(U8(raw.GetPageAt(1)->GetCaption()), "Default");

        // No page is opened first this time, so the count of 3 is the four stored pages less the
        // workflow page.
        CExtTabModelManager back;
        ASSERT_TRUE(back.LoadFromFile(File("again.kbt"))) << U8(back.GetFileError());
        EXPECT_EQ(back.GetPageCount(), 3);
        EXPECT_EQ(U8(back.GetTemplateProperty().GetPageModel()->GetCaption()), c.workflowStored ? "Workflow" : "");
        EXPECT_EQ(back.GetReservedValue(), c.eformStored ? 77 : 0);
    }
}

// A file of zero bytes is a successful load that changes nothing: no error text, the open page
// stays and so does a setting that was changed before. That is why the cut tests below start at
// one byte or more.
TEST_F(TemplateFileTest, EmptyFileLoadsNothing)
{
    std::ofstream(Path("empty.kbt")).close();
    const FileState before(Path("empty.kbt"));
    CExtTabModelManager tmpl;
    tmpl.NewPage(U("Kept"));
    tmpl.GetTemplateProperty().RecordsPerSheet = 4;
    EXPECT_TRUE(tmpl.LoadFromFile(File("empty.kbt")));
    EXPECT_EQ(U8(tmpl.GetFileError()), "");
    ASSERT_EQ(tmpl.GetPageCount(), 1);
    EXPECT_EQ(U8(tmpl.GetPageAt(0)->GetCaption()), "Kept");
    EXPECT_EQ(tmpl.GetTemplateProperty().RecordsPerSheet, 4);
    EXPECT_TRUE(FileState(Path("empty.kbt")) == before);
}

// --- Damaged files

// A load that fails names the file and the place, changes neither the file nor its folder and
// adds no page.
void ExpectRefusedUntouched(const std::string& folder, const std::string& path, const std::string& place)
{
    CExtTabModelManager tmpl;
    tmpl.NewPage(U("Default"));
    const FileState before(path);
    const std::set<std::string> listing = Listing(folder);
    EXPECT_FALSE(tmpl.LoadFromFile(U(path.c_str())));
    const std::string error = U8(tmpl.GetFileError());
    // rfind with position 0 can match at the start alone, so this checks that the message begins
    // with the path, not merely that it contains it.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(place), std::string::npos) << "expected \"" << place << "\" in: " << error;
    EXPECT_EQ(tmpl.GetPageCount(), 1);
    EXPECT_TRUE(FileState(path) == before);
    // A backup or temporary file left in the folder by the load would show up here.
    EXPECT_EQ(Listing(folder), listing);
}

TEST_F(TemplateFileTest, CutAtEveryRecordBoundary)
{
    std::vector<ULONGLONG> bounds;
    WriteFixture("good.kbt", 26.0f, {"Workflow", "One", "Two"}, &bounds);
    const FileBytes good = ReadFileBytes(Path("good.kbt"));
    // Each name belongs to the record that begins at the offset with the same index. The template
    // settings are missing because they begin at byte 0, and a cut there would give an empty file,
    // which loads.
    const char* records[] = {"expressions", "pages", "data sources", "reserved value", "e-form settings"};
    ASSERT_EQ(bounds.size(), std::size(records));
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        SCOPED_TRACE(records[i]);
        // Keeps the bytes before the offset, so the earlier records are whole and the named one
        // has no byte at all. The load must then stop exactly at the length of the cut file, which
        // is the number expected in the message.
        WriteFileBytes(Path("cut.kbt"), good.substr(0, bounds[i]));
        ExpectRefusedUntouched(m_root, Path("cut.kbt"),
                               std::string("truncated in the ") + records[i] + " at byte " + std::to_string(bounds[i]));
    }
    // one byte short of the end, and within the head
    WriteFileBytes(Path("cut.kbt"), good.substr(0, good.size() - 1));
    ExpectRefusedUntouched(m_root, Path("cut.kbt"), "truncated in the e-form settings at byte ");
    // The 30 bytes reach four past the length of kStoredHead, so the file is recognised as a
    // template and the load fails in the settings that follow.
    WriteFileBytes(Path("cut.kbt"), good.substr(0, 30));
    ExpectRefusedUntouched(m_root, Path("cut.kbt"), "truncated in the template settings at byte ");
}

TEST_F(TemplateFileTest, SeededCutsAndFlips)
{
    SaveSample("good.kbt");
    const FileBytes good = ReadFileBytes(Path("good.kbt"));
    // A fixed seed, and plain remainders in place of a distribution: the standard fixes the output
    // of mt19937 but not that of its distributions, so a failing position comes back on each run
    // with the same file.
    std::mt19937 rng(30);
    for (int i = 0; i < 40; ++i) {
        // Gives 1 to size - 1. Neither end is wanted: zero bytes would load as an empty file, and
        // the full size would be an undamaged one.
        const std::size_t cut = 1 + rng() % (good.size() - 1);
        SCOPED_TRACE("cut at " + std::to_string(cut));
        WriteFileBytes(Path("cut.kbt"), good.substr(0, cut));
        ExpectRefusedUntouched(m_root, Path("cut.kbt"), " at byte ");
    }
    for (int i = 0; i < 60; ++i) {
        FileBytes bytes = good;
        const std::size_t at = rng() % bytes.size();
        // The mask runs from 1 to 255 and is therefore not zero, so the byte really changes.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + rng() % 255));
        SCOPED_TRACE("flip at " + std::to_string(at));
        WriteFileBytes(Path("flip.kbt"), bytes);
        const FileState before(Path("flip.kbt"));
        CExtTabModelManager tmpl;
        // A flipped byte can still give a readable file, for example when it falls into a caption,
        // so success is accepted. Required are a named file and place when the load fails, and an
        // unchanged file in both cases.
        if (!tmpl.LoadFromFile(File("flip.kbt"))) {
            const std::string error = U8(tmpl.GetFileError());
            EXPECT_EQ(error.rfind(Path("flip.kbt") + ": ", 0), 0u) << error;
            const bool bPlaced = error.find(" at byte ") != std::string::npos ||
                                 error.find("template head") != std::string::npos ||
                                 error.find("version") != std::string::npos;
            EXPECT_TRUE(bPlaced) << error;
        }
        EXPECT_TRUE(FileState(Path("flip.kbt")) == before);
    }
}

TEST_F(TemplateFileTest, PictureAndFutureVersionAreRefused)
{
    QImage image(64, 64, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, rng());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    WriteFileBytes(Path("picture.kbt"), FileBytes(png.constData(), static_cast<std::size_t>(png.size())));
    ExpectRefusedUntouched(m_root, Path("picture.kbt"), "not a template: no template head");

    // The fixture is complete and in the newest layout, so the version number is the reason for
    // the refusal.
    WriteFixture("future.kbt", 31.0f, {"Workflow", "One"});
    ExpectRefusedUntouched(m_root, Path("future.kbt"), "version 31.0 is newer than 26.0");
}

// --- Saves that fail

// Fails while storing: after the template settings (halfway through the file), or when the
// written file is closed.
class FailingTemplate : public CExtTabModelManager {
public:
    enum class Fail { kHalfway, kClose };
    explicit FailingTemplate(Fail fail) : m_fail(fail) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring() && m_fail == Fail::kHalfway) {
            GetTemplateProperty().Serialize(ar);
            // Pushes the settings out of the archive's buffer, so that part of a file really has
            // been written when the exception comes.
            ar.Flush();
            AfxThrowFileException(CFileException::diskFull, ENOSPC, ar.m_strFileName);
        }
        CExtTabModelManager::Serialize(ar);
    }
    void ReleaseFile(CFile* pFile, BOOL bAbort) override
    {
        // The failure is raised for a normal release alone. The file is first released as aborted,
        // so it is not left open, and a release that is already an abort goes through without a
        // second exception.
        if (m_fail == Fail::kClose && !bAbort) {
            CExtTabModelManager::ReleaseFile(pFile, TRUE);
            AfxThrowFileException(CFileException::hardIO, EIO);
        }
        CExtTabModelManager::ReleaseFile(pFile, bAbort);
    }

private:
    Fail m_fail;
};

TEST_F(TemplateFileTest, FailedWriteKeepsTheOldFile)
{
    for (const auto fail : {FailingTemplate::Fail::kHalfway, FailingTemplate::Fail::kClose}) {
        SCOPED_TRACE(fail == FailingTemplate::Fail::kHalfway ? "halfway" : "close");
        SaveSample("t.kbt");
        const FileBytes before = ReadFileBytes(Path("t.kbt"));
        // Taken after the sample is saved and before the failing save, so a partly written file
        // that stays behind makes the listings differ.
        const std::set<std::string> listing = Listing(m_root);
        FailingTemplate tmpl(fail);
        tmpl.NewPage(U("Changed"));
        EXPECT_FALSE(tmpl.SaveToFile(File("t.kbt")));
        const std::string error = U8(tmpl.GetFileError());
        EXPECT_EQ(error.rfind(Path("t.kbt") + ": ", 0), 0u) << error;
        EXPECT_EQ(ReadFileBytes(Path("t.kbt")), before);
        EXPECT_EQ(Listing(m_root), listing);
    }
}

// Makes the folder read-only after a good save, then expects the next save to fail, name the file
// and leave both the content and the listing alone.
TEST_F(TemplateFileTest, FolderThatRefusesWritesKeepsTheOldFile)
{
    const std::string folder = Path("locked");
    fs::create_directory(folder);
    // Unmounts or unlocks the folder whatever the test's end.
    struct Unlock {
        const std::string& folder;
        bool bMounted = false;
        // Runs on each way out, including the early returns of a failed assertion and of the skip.
        // The detaching unmount works even while a file in the folder is still open.
        ~Unlock()
        {
            if (bMounted)
                ::umount2(folder.c_str(), MNT_DETACH);
            else
                fs::permissions(folder, fs::perms::owner_all);
        }
    } unlock{folder};
    // A reference to the field, not a copy: the destructor has to see the value set below, or it
    // would change permissions instead of unmounting.
    bool& bMounted = unlock.bMounted;
    if (::geteuid() == 0) {
        // Root writes into any folder it may not: a file system mounted read-only refuses it.
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a file system: " << std::strerror(errno);
        bMounted = true;
    }
    // Has to come after the mount, which hides whatever the folder held before, and ahead of the
    // switch to read-only.
    SaveSample("locked/t.kbt");
    const FileBytes before = ReadFileBytes(folder + "/t.kbt");
    if (bMounted)
        ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k"), 0)
            << std::strerror(errno);
    else
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::set<std::string> listing = Listing(folder);

    CExtTabModelManager tmpl;
    tmpl.NewPage(U("Changed"));
    EXPECT_FALSE(tmpl.SaveToFile(U((folder + "/t.kbt").c_str())));
    const std::string error = U8(tmpl.GetFileError());
    EXPECT_EQ(error.rfind(folder + "/t.kbt: ", 0), 0u) << error;
    EXPECT_EQ(ReadFileBytes(folder + "/t.kbt"), before);
    EXPECT_EQ(Listing(folder), listing);
}

// --- The template file with a thumbnail

// Fills its rectangle with one colour.
class FilledShape : public CFODrawShape {
public:
    void OnDraw(CDC* pDC) override
    {
        const CRect rc = GetNormalRect();
        pDC->FillSolidRect(&rc, RGB(200, 30, 40));
    }
};

// A template whose first page has the canvas size and a filled square at (50, 50) - (100, 100),
// and a second page.
void MakeTemplate(CExtTabModelManager& tmpl, const CSize& size)
{
    auto* pFirst = static_cast<CExtTabModel*>(tmpl.NewPage(U("One")));
    pFirst->SetCanvasSize(CRect(CPoint(0, 0), size));
    CFODrawShape* pSquare = NewShape<FilledShape>(2, CRect(50, 50, 100, 100));
    // The list takes its own reference here, and the Release below gives back the one from the
    // creation. The list is then what keeps the shape alive, so the two calls must stay in this
    // order.
    pFirst->GetShapeList()->AddRefAppend(pSquare);
    pSquare->SetModel(pFirst);
    pSquare->Release();
    tmpl.NewPage(U("Two"));
}

TEST_F(TemplateFileTest, ThumbnailLongerSideIs196)
{
    const struct {
        CSize page;
        DWORD width;
        DWORD height;
    } cases[] = {{CSize(300, 300), 196, 196}, {CSize(200, 400), 98, 196}, {CSize(600, 150), 196, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page.cx) + " x " + std::to_string(c.page.cy));
        CExtTabModelManager tmpl;
        MakeTemplate(tmpl, c.page);
        CMBFileObj out;
        out.SetModel(&tmpl);
        ASSERT_TRUE(out.SaveFile(File("t.mbt"))) << U8(out.GetFileError());
        CMBFileObj in;
        ASSERT_TRUE(in.LoadPreview(File("t.mbt"))) << U8(in.GetFileError());
        ASSERT_NE(in.GetThumbnail(), nullptr);
        EXPECT_EQ(in.GetThumbnail()->GetWidth(), c.width);
        EXPECT_EQ(in.GetThumbnail()->GetHeight(), c.height);
        // The page's filled square shows at its place, scaled; the rest is white. The bitmap's
        // rows count from the bottom.
        const CFOBitmap& thumb = *in.GetThumbnail();
        const auto pixel = [&](long x, long y) {
            // Turns a y counted from the top into the bitmap's row, so y 0 is row height - 1. The
            // mask drops the top byte, leaving the colour to compare.
            return thumb.GetPixelColor(x, static_cast<long>(c.height) - 1 - y) & 0xFFFFFF;
        };
        // Three quarters along both sides lies outside the square on each of the pages; on 300 x
        // 300 it is the page point (225, 225).
        EXPECT_EQ(pixel(c.width * 3 / 4, c.height * 3 / 4), 0xFFFFFFu);
        // The middle of the square, page point (75, 75), in thumbnail pixels. For the 200 x 400
        // page this is 98 * 75 / 200 = 36 and 196 * 75 / 400 = 36, rounded down, well inside the
        // square and away from its blended edges.
        const long x = static_cast<long>(c.width) * 75 / c.page.cx, y = static_cast<long>(c.height) * 75 / c.page.cy;
        EXPECT_EQ(pixel(x, y), RGB(200, 30, 40)) << x << ", " << y;
    }
}

TEST_F(TemplateFileTest, PreviewReadsOnlyTheThumbnail)
{
    CExtTabModelManager tmpl;
    MakeTemplate(tmpl, CSize(300, 300));
    CMBFileObj out;
    out.SetModel(&tmpl);
    ASSERT_TRUE(out.SaveFile(File("t.mbt"))) << U8(out.GetFileError());
    FileBytes bytes = ReadFileBytes(Path("t.mbt"));
    // The thumbnail is a BMP file image whose size stands at bytes 2 to 5.
    ASSERT_EQ(bytes.substr(0, 2), "BM");
    std::uint32_t nThumbnail = 0;
    std::memcpy(&nThumbnail, bytes.data() + 2, 4);
    ASSERT_LT(nThumbnail, bytes.size());
    // The template follows directly after the thumbnail and starts as a plain template file does.
    EXPECT_EQ(bytes.substr(nThumbnail, kStoredHead.size()), kStoredHead);
    // Overwrites everything after the thumbnail, so a preview that read any further would meet
    // garbage.
    for (std::size_t i = nThumbnail; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    WriteFileBytes(Path("garbage.mbt"), bytes);

    CMBFileObj preview;
    ASSERT_TRUE(preview.LoadPreview(File("garbage.mbt"))) << U8(preview.GetFileError());
    ASSERT_NE(preview.GetThumbnail(), nullptr);
    EXPECT_EQ(preview.GetThumbnail()->GetWidth(), 196u);

    // The same file loaded in full has to fail, which shows that the garbage does matter once the
    // template is read. The target keeps no page from the attempt.
    CExtTabModelManager target;
    CMBFileObj file;
    file.SetModel(&target);
    EXPECT_FALSE(file.LoadFile(File("garbage.mbt")));
    EXPECT_EQ(U8(file.GetFileError()).rfind(Path("garbage.mbt") + ": ", 0), 0u) << U8(file.GetFileError());
    EXPECT_EQ(target.GetPageCount(), 0);

    // The proxies reach the thumbnail through the shell hook a template fills.
    ASSERT_NE(FOGetProgramShellHooks().pfnLoadTemplateThumbnail, nullptr);
    CFOBitmap hooked;
    EXPECT_TRUE(FOGetProgramShellHooks().pfnLoadTemplateThumbnail(File("garbage.mbt"), hooked));
    EXPECT_EQ(hooked.GetHeight(), 196u);
}

// The program's proxies show a template file's thumbnail through the hook the template layer
// fills; a file that is not a template leaves the caller's bitmap as it was, and both answer TRUE.
TEST_F(TemplateFileTest, ProgramProxiesLoadTheThumbnailOfATemplateFile)
{
    CExtTabModelManager tmpl;
    MakeTemplate(tmpl, CSize(200, 400));
    CMBFileObj out;
    out.SetModel(&tmpl);
    ASSERT_TRUE(out.SaveFile(File("t.mbt"))) << U8(out.GetFileError());
    WriteFileBytes(Path("text.mbt"), FileBytes("not a template"));
    for (const int nSelect : {0, 1}) {
        SCOPED_TRACE(nSelect);
        // CreateObject hands back a new object as a base pointer, and the unique_ptr deletes it at
        // the end of each round.
        std::unique_ptr<CFOPVisualProxy> pProxy(
            static_cast<CFOPVisualProxy*>(FOGetProgramProxyClass(nSelect)->CreateObject()));
        CFOBitmap bitmap;
        // The 1 x 1 size serves as a mark: width 1 after the text file shows that the bitmap was
        // left alone. The text file has to come first, since the template then replaces the same
        // bitmap.
        ASSERT_TRUE(bitmap.Create(1, 1, 24, FALSE));
        EXPECT_TRUE(pProxy->LoadImageFile(File("text.mbt"), &bitmap, 0, 0, 0));
        EXPECT_EQ(bitmap.GetWidth(), 1u);
        EXPECT_TRUE(pProxy->LoadImageFile(File("t.mbt"), &bitmap, 0, 0, 0));
        EXPECT_EQ(bitmap.GetWidth(), 98u);
        EXPECT_EQ(bitmap.GetHeight(), 196u);
    }
}

// An edit of the workflow page alone asks for a save; a load or a save leaves nothing to ask.
TEST_F(TemplateFileTest, TheWorkflowPageCountsForModified)
{
    CExtTabModelManager tmpl;
    MakeTemplate(tmpl, CSize(300, 300));
    tmpl.GetTemplateProperty().GetPageModel()->SetCaption(U("Workflow"));
    ASSERT_TRUE(tmpl.SaveToFile(File("w.kbt"))) << U8(tmpl.GetFileError());
    tmpl.SetModified(FALSE);
    EXPECT_FALSE(tmpl.IsModified());
    // Sets the flag on the workflow page alone. It is not in the page list, so the manager has to
    // ask it separately, and clearing the manager's flag has to reach it as well.
    tmpl.GetTemplateProperty().GetPageModel()->SetModifiedFlag(TRUE);
    EXPECT_TRUE(tmpl.IsModified());
    tmpl.SetModified(FALSE);
    EXPECT_FALSE(tmpl.GetTemplateProperty().GetPageModel()->IsModified());

    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(File("w.kbt"))) << U8(back.GetFileError());
    EXPECT_FALSE(back.IsModified());
    back.GetTemplateProperty().GetPageModel()->SetModifiedFlag(TRUE);
    EXPECT_TRUE(back.IsModified());
}

// A full load adds the two pages behind the open one, puts the workflow page into the template
// property and fills the thumbnail too, so no separate LoadPreview is needed.
TEST_F(TemplateFileTest, LoadFileAppendsAfterTheOpenPage)
{
    CExtTabModelManager tmpl;
    MakeTemplate(tmpl, CSize(300, 300));
    tmpl.GetTemplateProperty().GetPageModel()->SetCaption(U("Workflow"));
    CMBFileObj out;
    out.SetModel(&tmpl);
    ASSERT_TRUE(out.SaveFile(File("t.mbt"))) << U8(out.GetFileError());

    CExtTabModelManager target;
    target.NewPage(U("Default"));
    CMBFileObj in;
    in.SetModel(&target);
    ASSERT_TRUE(in.LoadFile(File("t.mbt"))) << U8(in.GetFileError());
    ASSERT_NE(in.GetThumbnail(), nullptr);
    EXPECT_EQ(in.GetThumbnail()->GetWidth(), 196u);
    ASSERT_EQ(target.GetPageCount(), 3);
    EXPECT_EQ(U8(target.GetPageAt(0)->GetCaption()), "Default");
    EXPECT_EQ(U8(target.GetPageAt(1)->GetCaption()), "One");
    EXPECT_EQ(U8(target.GetPageAt(2)->GetCaption()), "Two");
    EXPECT_EQ(target.GetPageAt(1)->GetShapeCount(), 1);
    EXPECT_EQ(U8(target.GetTemplateProperty().GetPageModel()->GetCaption()), "Workflow");

}

// --- New pages and a new template

double FormDouble(CFOTabPageModel* pPage, int nId)
{
    FOPPropertyValue value;
    // An EXPECT, because the fatal assertions return without a value and so cannot stand in a
    // function that returns a double.
    EXPECT_TRUE(pPage->GetFormProperties()->GetPropValue(value, nId)) << nId;
    return value.m_dValue;
}

TEST_F(TemplateFileTest, NewPageFirstGridThenCopiesWithoutShapes)
{
    CExtTabModelManager tmpl;
    // An empty caption asks for a generated one. As there is no earlier page to copy, the grid
    // values checked next are those of a first page.
    CFOTabPageModel* pFirst = tmpl.NewPage(CString());
    ASSERT_NE(pFirst, nullptr);
    EXPECT_FALSE(pFirst->GetCaption().IsEmpty());
    EXPECT_EQ(FormDouble(pFirst, P_ID_FORM_GRID_X), 5.0);
    EXPECT_EQ(FormDouble(pFirst, P_ID_FORM_GRID_Y), 5.0);
    FOPPropertyValue value;
    ASSERT_TRUE(pFirst->GetFormProperties()->GetPropValue(value, P_ID_FORM_GRID_COLOR));
    EXPECT_EQ(value.m_crValue, RGB(39, 39, 39));
    ASSERT_TRUE(pFirst->GetFormProperties()->GetPropValue(value, P_ID_FORM_GRID_LINE_TYPE));
    EXPECT_EQ(value.m_nValue, 1);
    EXPECT_EQ(pFirst->GetPageLayoutMode(), 1);
    EXPECT_EQ(pFirst->GetPagesAcross(), 1);
    EXPECT_TRUE(tmpl.IsModified());

    static_cast<CExtTabModel*>(pFirst)->AddNewShape(2, CRect(10, 10, 100, 40), U("text"));
    // A shape the user may not delete stays on its page and is not copied to the new one.
    CFODrawShape* pKept = static_cast<CExtTabModel*>(pFirst)->AddNewShape(2, CRect(10, 60, 100, 90), U("kept"));
    ASSERT_NE(pKept, nullptr);
    FOPPropertyValue protect;
    protect.SetBool(TRUE);
    ASSERT_TRUE(pKept->SetPropValue(P_ID_DELETEPROTECT, protect));
    // Changes the grid of the first page away from 5.0, so that 2.5 on the second page can have
    // come from the copy and not from the first page's defaults.
    value.SetDouble(2.5);
    pFirst->GetFormProperties()->SetPropValue(P_ID_FORM_GRID_X, value);
    CFOTabPageModel* pSecond = tmpl.NewPage(U("Second"));
    ASSERT_EQ(tmpl.GetPageCount(), 2);
    EXPECT_EQ(tmpl.GetPageAt(1), pSecond);
    EXPECT_EQ(U8(pSecond->GetCaption()), "Second");
    // Zero although the first page holds two shapes, one of them protected: emptying the new page
    // by a delete that respects the protection would leave one behind.
    EXPECT_EQ(pSecond->GetShapeCount(), 0);
    EXPECT_EQ(pFirst->GetShapeCount(), 2);
    // The new page starts with an empty history, so an undo cannot bring back anything from its
    // making.
    EXPECT_FALSE(pSecond->GetHistory().CanUndo());
    EXPECT_EQ(FormDouble(pSecond, P_ID_FORM_GRID_X), 2.5);
    // The master and header shapes must be objects of their own; if they were shared, an edit on
    // one page would change the other.
    EXPECT_NE(pSecond->GetMasterShape(), pFirst->GetMasterShape());
    EXPECT_NE(pSecond->GetHeaderShape(), pFirst->GetHeaderShape());
    EXPECT_EQ(pSecond->GetPageLayoutMode(), 1);
    EXPECT_EQ(static_cast<CExtTabModel*>(pSecond)->GetTemplate(), &tmpl);
}

TEST_F(TemplateFileTest, NewTemplateTakesTheUserAndTheShareKeySeparator)
{
    // Both values are shared by the whole program and have to be set before the manager is made.
    // The user name arrives in the template property, and the separator itself is changed, from #
    // to .#.
    SignedInUserName() = U("anna");
    TheShareKeySeparator() = U("#");
    CExtTabModelManager tmpl;
    EXPECT_EQ(U8(tmpl.GetTemplateProperty().m_strTextG), "anna");
    EXPECT_EQ(U8(TheShareKeySeparator()), ".#");
    // Clears the shared name, so that later tests do not run as this user.
    SignedInUserName().Empty();
}

TEST_F(TemplateFileTest, CommentsShownOnOpen)
{
    // Static locals can be used in the lambda without a capture, which keeps it convertible to a
    // plain function pointer.
    static int s_nCalls = 0;
    static BOOL s_bOk = FALSE;
    TheCommentsDialogHook() = [](int& nShow, CString& strText) -> BOOL {
        ++s_nCalls;
        // Changes both values even when the answer will be FALSE. The second row thereby shows
        // that the edits of a refused dialog are dropped: show stays 1 and the text stays note.
        nShow = 0;
        strText = U("edited");
        return s_bOk;
    };
    const struct {
        int show;
        const char* text;
        BOOL ok;
        int calls;
        int showAfter;
        const char* textAfter;
    } cases[] = {
        {1, "note", TRUE, 1, 0, "edited"},
        {1, "note", FALSE, 1, 1, "note"},
        {0, "note", TRUE, 0, 0, "note"},
        {1, "", TRUE, 0, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.show) + " " + std::to_string(c.ok));
        s_nCalls = 0;
        s_bOk = c.ok;
        CExtTabModelManager tmpl;
        tmpl.GetTemplateProperty().ShowCommentOnOpen = c.show;
        tmpl.GetTemplateProperty().CommentText = U(c.text);
        tmpl.ShowCommentsOnOpen();
        EXPECT_EQ(s_nCalls, c.calls);
        EXPECT_EQ(tmpl.GetTemplateProperty().ShowCommentOnOpen, c.showAfter);
        EXPECT_EQ(U8(tmpl.GetTemplateProperty().CommentText), c.textAfter);
    }
    // The hook outlives the test, so it is taken out again, and templates opened by later tests do
    // not reach this lambda.
    TheCommentsDialogHook() = nullptr;
}

}  // namespace

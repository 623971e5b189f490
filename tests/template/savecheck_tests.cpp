// Template files saved and read back: whatever loads saves a file that loads again, a save that
// its reader would refuse fails and leaves the old file as it was, and a load refuses what is
// no template, naming the file.
#include "page_test_support.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<char>;

// A file that cannot be opened gives an empty vector and no error, so a caller that compares
// contents has to know that the file is there.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The old contents are dropped first, and the stream closes when the function returns, so the
// whole file is on disk before a caller loads it.
void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Keeps each test's files below m_root. Path gives the name for the standard file functions, File
// the same name as the CString that the manager takes.
class TemplateSaveTest : public DataRootTest {
protected:
    std::string Path(const std::string& name) const { return m_root + "/" + name; }
    CString File(const std::string& name) const { return U(Path(name).c_str()); }
};

// --- Whatever loads saves and loads again

// The first shape's transform in the sample changed: its scale entries (m0, m4) become these.
struct ScaleCase {
    const char* name;
    double sx;
    double sy;
};

// Found by GoogleTest through the argument's namespace; a failing case is then shown by its name
// and not as a dump of bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class TinyScaleTest : public TemplateSaveTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TinyScaleTest, LoadsSavesAndLoadsAgain)
{
    // The sample is changed in memory and written under the test's root, so the file in the source
    // tree stays as it is.
    Bytes bytes = ReadBytes(std::string(QV_SOURCE_DIR) + "/examples/sample.kbt");
    // A shape's stored transform: six doubles, the identity in the sample.
    const double identity[6] = {1, 0, 0, 1, 0, 0};
    Bytes pattern(sizeof(identity));
    std::memcpy(pattern.data(), identity, sizeof(identity));
    // The match is on the raw bytes, so only the first run of these 48 bytes is changed. The check
    // for the end has to come before the iterator is dereferenced below.
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end()) << "the sample stores no identity transform";
    const double sx = GetParam().sx, sy = GetParam().sy;
    std::memcpy(&*at, &sx, sizeof(double));
    // The second 1 of the identity is the fourth double, so sy goes 3 * 8 = 24 bytes after the
    // start. Copying bytes avoids writing a double at an address that may not be aligned for it.
    std::memcpy(&*at + 3 * sizeof(double), &sy, sizeof(double));
    WriteBytes(Path("tiny.kbt"), bytes);

    CExtTabModelManager first;
    ASSERT_TRUE(first.LoadFromFile(File("tiny.kbt"))) << U8(first.GetFileError());
    ASSERT_GT(first.GetPageCount(), 0);
    ASSERT_TRUE(first.SaveToFile(File("again.kbt"))) << U8(first.GetFileError());

    CExtTabModelManager second;
    ASSERT_TRUE(second.LoadFromFile(File("again.kbt"))) << U8(second.GetFileError());
    ASSERT_EQ(second.GetPageCount(), first.GetPageCount());
    CFOTabPageModel* pFirst = first.GetPageAt(0);
    CFOTabPageModel* pSecond = second.GetPageAt(0);
    // The loop below indexes both pages by the first one's count, so unequal counts must end the
    // test here.
    ASSERT_EQ(pSecond->GetShapeCount(), pFirst->GetShapeCount());
    for (int i = 0; i < pFirst->GetShapeCount(); ++i)
        EXPECT_EQ(pSecond->GetShapeAt(i)->GetBoundRect(), pFirst->GetShapeAt(i)->GetBoundRect()) << "shape " << i;
    // and once more from what was read back
    ASSERT_TRUE(second.SaveToFile(File("third.kbt"))) << U8(second.GetFileError());
    CExtTabModelManager third;
    EXPECT_TRUE(third.LoadFromFile(File("third.kbt"))) << U8(third.GetFileError());
}

// 4e-227 is still a normal double, but its square is too small for one and becomes zero. With 0
// the transform has no inverse at all. The other cases shrink one axis or both while the product
// of the scales stays above zero.
INSTANTIATE_TEST_SUITE_P(Sample, TinyScaleTest,
                         ::testing::Values(ScaleCase{"Width", 1e-9, 1}, ScaleCase{"Height", 1, 1e-9},
                                           ScaleCase{"Both", 1e-9, 1e-9}, ScaleCase{"Vanishing", 4e-227, 1},
                                           ScaleCase{"Zero", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A save that would not read back

struct RefusedSave {
    const char* name;
    // Run on a shape whose page has already been saved once, to make the next save one that must
    // fail.
    std::function<void(CFODrawShape&)> edit;
};

void PrintTo(const RefusedSave& c, std::ostream* os) { *os << c.name; }

class RefusedSaveTest : public TemplateSaveTest, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(RefusedSaveTest, FailsAndKeepsTheOldFile)
{
    // The order matters: a good save first, so that there is an old file to keep, then its bytes
    // are noted, and only then is the shape spoiled.
    CExtTabModelManager tmpl;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(U("Page")));
    CFODrawShape* pShape = pPage->AddNewShape(2, CRect(20, 30, 220, 60));
    ASSERT_NE(pShape, nullptr);
    ASSERT_TRUE(tmpl.SaveToFile(File("t.kbt"))) << U8(tmpl.GetFileError());
    const Bytes before = ReadBytes(Path("t.kbt"));

    GetParam().edit(*pShape);
    EXPECT_FALSE(tmpl.SaveToFile(File("t.kbt")));
    // The error has to name the target file, the one the caller asked for.
    EXPECT_NE(U8(tmpl.GetFileError()).find(Path("t.kbt")), std::string::npos) << U8(tmpl.GetFileError());
    EXPECT_EQ(ReadBytes(Path("t.kbt")), before);
    // A refused save must not leave its temporary file beside the template either.
    EXPECT_FALSE(std::filesystem::exists(Path("t.kbt.tmp~")));
    // A second manager reads the file, so the answer comes from the disk and not from the spoiled
    // page still held by tmpl.
    CExtTabModelManager back;
    EXPECT_TRUE(back.LoadFromFile(File("t.kbt"))) << U8(back.GetFileError());
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RefusedSaveTest,
    // The transform is set as it is, so that the points it maps past the range are only written.
    ::testing::Values(RefusedSave{"ScaledPastTheRange", [](CFODrawShape& s) { s.GetOrCreateMatrix()->Set(0, 1e10); }},
                      RefusedSave{"MovedPastTheRange", [](CFODrawShape& s) { s.GetOrCreateMatrix()->Set(7, -3e9); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What is no template

struct NotATemplate {
    const char* name;
    // Makes the file below the root and answers its path.
    std::function<std::string(const std::string& root)> make;
    // A part of the expected error text; the test looks for it anywhere in the message.
    const char* reason;
};

void PrintTo(const NotATemplate& c, std::ostream* os) { *os << c.name; }

class NotATemplateTest : public TemplateSaveTest, public ::testing::WithParamInterface<NotATemplate> {};

TEST_P(NotATemplateTest, IsRefusedNamingTheFile)
{
    const std::string strPath = GetParam().make(m_root);
    CExtTabModelManager tmpl;
    EXPECT_FALSE(tmpl.LoadFromFile(U(strPath.c_str())));
    EXPECT_EQ(tmpl.GetPageCount(), 0);
    const std::string strError = U8(tmpl.GetFileError());
    // rfind with position 0 can match only at the very start, so this asks that the message begin
    // with the path and a colon.
    EXPECT_EQ(strError.rfind(strPath + ": ", 0), 0u) << strError;
    EXPECT_NE(strError.find(GetParam().reason), std::string::npos) << strError;
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotATemplateTest,
    ::testing::Values(NotATemplate{"Pipe",
                                   [](const std::string& root) {
                                       // Opening a pipe for reading normally waits for a writer,
                                       // and there is none here. The kind of file must therefore
                                       // be checked before it is opened, or the test would hang.
                                       const std::string p = root + "/pipe.kbt";
                                       EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
                                       return p;
                                   },
                                   "not a regular file"},
                      NotATemplate{"Device", [](const std::string&) { return std::string("/dev/zero"); },
                                   "not a regular file"},
                      NotATemplate{"Folder", [](const std::string& root) { return root; }, "not a regular file"},
                      NotATemplate{"Missing", [](const std::string& root) { return root + "/none.kbt"; },
                                   "no such file"},
                      NotATemplate{"Zeros",
                                   [](const std::string& root) {
                                       const std::string p = root + "/zeros.kbt";
                                       // An ordinary file of 4096 bytes gets past the checks on
                                       // the kind of file, so the refusal has to come from its
                                       // contents.
                                       WriteBytes(p, Bytes(4096, '\0'));
                                       return p;
                                   },
                                   "not a template: no template head"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

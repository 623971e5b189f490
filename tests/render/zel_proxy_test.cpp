/*
 * Checks the two program proxies, CZelVisualProxy and CZelPlusVisualProxy, against each other and
 * against the kit's CFOPVisualProxy, along with two shell path helpers. Help requests and template
 * thumbnails travel from a proxy through the function pointers in FOGetProgramShellHooks() to
 * fakes, which record the calls in static members of the fixture. Those hooks, the current visual
 * proxy and the proxy options are state shared across the program, so a test that changes the
 * hooks uses the fixture, which puts them back.
 */
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "geometry/foppolygon.h"
#include "proxy/zelproxy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// The shell steps a test installs; the previous ones come back at the end.
class ShellHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = FOGetProgramShellHooks();
        helpIds.clear();
        thumbnailCalls = 0;
    }
    // The accessor returns a reference, so this assignment overwrites the whole set of hooks. It
    // also runs after a failed ASSERT, which leaves only the test body.
    void TearDown() override { FOGetProgramShellHooks() = m_saved; }

public:
    // Static and public because the hooks are plain function pointers: neither a lambda without
    // captures nor the free function FakeThumbnail has a fixture object to write to. SetUp
    // therefore has to reset both members for each test.
    static std::vector<UINT> helpIds;
    static int thumbnailCalls;

private:
    FOProgramShellHooks m_saved;
};
std::vector<UINT> ShellHooks::helpIds;
int ShellHooks::thumbnailCalls = 0;

// A 3 x 2 thumbnail.
BOOL FakeThumbnail(const CString&, CFOBitmap& thumbnail)
{
    ++ShellHooks::thumbnailCalls;
    return thumbnail.Create(3, 2, 24, FALSE);
}

TEST(ProgramProxies, ClassesAndBackEnds)
{
    EXPECT_EQ(FOGetProgramProxyClass(0), RUNTIME_CLASS(CZelVisualProxy));
    EXPECT_EQ(FOGetProgramProxyClass(1), RUNTIME_CLASS(CZelPlusVisualProxy));
    // An index other than 0 need not be 1 to select the plus class; a negative one does so too.
    EXPECT_EQ(FOGetProgramProxyClass(-3), RUNTIME_CLASS(CZelPlusVisualProxy));
    ASSERT_TRUE(FOSetVisualProxy(FOGetProgramProxyClass(1)));
    EXPECT_TRUE(FOGetVisualProxy()->IsGdiPlus());
    EXPECT_EQ(CString(FOGetVisualProxy()->GetRuntimeClass()->m_lpszClassName), CString(u"CZelPlusVisualProxy"));
    ASSERT_TRUE(FOSetVisualProxy(FOGetProgramProxyClass(0)));
    EXPECT_FALSE(FOGetVisualProxy()->IsGdiPlus());
    EXPECT_EQ(CString(FOGetVisualProxy()->GetRuntimeClass()->m_lpszClassName), CString(u"CZelVisualProxy"));
    FODestroyVisualProxy();
}

TEST(ProgramProxies, SameTextsAndPortsInBoth)
{
    CZelVisualProxy gdi;
    CZelPlusVisualProxy plus;
    CFOPVisualProxy kit;
    EXPECT_EQ(kit.FormatPixelSize(3), CString(u"3 Pixels"));
    FOGetProxyOptions().bDefaultPorts = TRUE;
    // The casts give the list one element type; with two different pointer types it could not be
    // deduced.
    for (CFOPVisualProxy* p : {static_cast<CFOPVisualProxy*>(&gdi), static_cast<CFOPVisualProxy*>(&plus)}) {
        EXPECT_EQ(p->FormatPixelSize(3), CString(u"3 Pixel"));
        // No default ports, although the kit would give a rectangle its centre port.
        std::vector<FOPVector2D> ratios(2);
        // The vector starts with two elements, so finding it empty shows that the call cleared it.
        p->GetDefaultPortRatios(ratios, 2);
        EXPECT_TRUE(ratios.empty());
        CString text;
        p->GetMenuItemText(text, 31036);
        EXPECT_EQ(text, CString(u"Ungroup"));
        // An id without a text of its own gives the fallback and replaces the "Ungroup" left in
        // the string.
        p->GetMenuItemText(text, 12345);
        EXPECT_EQ(text, CString(u"Other..."));
    }
    std::vector<FOPVector2D> ratios;
    kit.GetDefaultPortRatios(ratios, 2);
    EXPECT_EQ(ratios.size(), 1u);
}

TEST_F(ShellHooks, HelpGoesToTheShell)
{
    FOGetProgramShellHooks().pfnOpenDialogHelp = [](UINT nId) { helpIds.push_back(nId); };
    CZelVisualProxy gdi;
    CZelPlusVisualProxy plus;
    gdi.ShowHelp(4711);
    plus.ShowHelp(17);
    EXPECT_EQ(helpIds, (std::vector<UINT>{4711, 17}));
    // With no hook installed the call is dropped quietly, so the count stays at 2.
    FOGetProgramShellHooks().pfnOpenDialogHelp = nullptr;
    gdi.ShowHelp(1);
    EXPECT_EQ(helpIds.size(), 2u);
}

TEST_F(ShellHooks, TemplateThumbnails)
{
    FOGetProgramShellHooks().pfnLoadTemplateThumbnail = &FakeThumbnail;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("form.kbt"));
    {
        // The inner scope closes the file before a proxy looks for it. Its content is irrelevant,
        // since FakeThumbnail ignores the path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    CZelPlusVisualProxy proxy;
    CFOBitmap bitmap;
    // Starting at 1 x 1 makes an untouched bitmap distinguishable from the 3 x 2 fake.
    ASSERT_TRUE(bitmap.Create(1, 1, 24, FALSE));
    // No name, or a file that is not there: TRUE and the bitmap as it was, the shell not asked.
    EXPECT_TRUE(proxy.LoadImageFile(CString(), &bitmap, 0, 0, 0));
    EXPECT_TRUE(proxy.LoadImageFile(CString::FromUtf8((dir.path() + "/none.kbt").toStdString()), &bitmap, 0, 0, 0));
    EXPECT_EQ(bitmap.GetWidth(), 1u);
    EXPECT_EQ(thumbnailCalls, 0);
    CZelVisualProxy gdi;
    EXPECT_TRUE(gdi.LoadImageFile(CString::FromUtf8(path.toStdString()), &bitmap, 0, 0, 0));
    EXPECT_EQ(thumbnailCalls, 1);
    EXPECT_EQ(bitmap.GetWidth(), 3u);
    EXPECT_EQ(bitmap.GetHeight(), 2u);
    // The kit's own proxy loads no pictures.
    CFOPVisualProxy kit;
    EXPECT_FALSE(kit.LoadImageFile(CString::FromUtf8(path.toStdString()), &bitmap, 0, 0, 0));
}

TEST(ProgramShell, PageSuffixAndFileExists)
{
    struct Case {
        const char16_t* path;
        const char16_t* stripped;
    };
    // Only a parenthesised part at the very end is cut: "(2)" goes, "(1)" before ".pdf" stays, and
    // a ")" without its "(" stays. The part need not be a number, and cutting may leave nothing,
    // as with "(x)".
    const Case cases[] = {{u"C:\\Forms\\Invoice.pdf(2)", u"C:\\Forms\\Invoice.pdf"},
                          {u"/a/b.pdf", u"/a/b.pdf"},
                          {u"/a/b(1).pdf", u"/a/b(1).pdf"},
                          {u"x)", u"x)"},
                          {u"(x)", u""},
                          {u"", u""}};
    for (const Case& c : cases)
        EXPECT_EQ(FOShellStripPageSuffix(c.path), CString(c.stripped)) << CString(c.path).ToUtf8();
    QTemporaryDir dir;
    // A directory counts as existing, while an empty path does not.
    EXPECT_TRUE(FOShellFileExists(CString::FromUtf8(dir.path().toStdString())));
    EXPECT_FALSE(FOShellFileExists(CString::FromUtf8((dir.path() + "/missing").toStdString())));
    EXPECT_FALSE(FOShellFileExists(CString()));
}

}  // namespace

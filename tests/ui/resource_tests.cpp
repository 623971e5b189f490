// String files per language and binary resources by id.
#include "afxwin.h"
#include "strtable.h"
#include "ui_test_util.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// utf16() points into the QString and ends in a null, so the pointer is good only while the
// argument lives. The cast joins two 16-bit character types.
CString C(const QString& s) { return CString(reinterpret_cast<const char16_t*>(s.utf16())); }

// The folder is made first because QFile::open does not create one; "10/301" needs it. The file is
// closed when f goes out of scope, so a test reads complete bytes.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(StringTable, LanguageFileChosenAndLoaded)
{
    QTemporaryDir dir;
    // The real tab divides id from text; the doubled backslashes put escapes into the file, which
    // the loader has to turn into a newline, a tab and a backslash.
    Write(dir.filePath(QStringLiteral("strings_en.txt")), "# English\n62001\tOpen\n62002\tTwo\\nlines\\tand \\\\\n");
    // This file adds a byte order mark, CRLF ends and an empty line. The literal is split before
    // "ffnen" because a hex escape would take the f's as further digits.
    Write(dir.filePath(QStringLiteral("strings_de.txt")), "\xEF\xBB\xBF" "62001\t\xC3\x96" "ffnen\r\n\r\n62003\tNur deutsch\n");
    const CString folder = C(dir.path());
    struct Case {
        const char16_t* lang;
        const char* file;
    };
    // A region falls back to its language, de_AT to de; a language without a file, or none at all,
    // gets English.
    for (const Case& c : {Case{u"de_AT", "strings_de.txt"}, Case{u"de", "strings_de.txt"}, Case{u"fr", "strings_en.txt"},
                          Case{u"", "strings_en.txt"}})
        EXPECT_EQ(AfxChooseStringFile(folder, c.lang), C(dir.filePath(QString::fromLatin1(c.file)))) << CString(c.lang).ToUtf8();

    CString err;
    ASSERT_TRUE(AfxLoadStringTable(folder, u"de_AT", &err)) << err.ToUtf8();
    CString s;
    ASSERT_TRUE(s.LoadString(62001));
    EXPECT_EQ(s, CString(u"\u00D6ffnen"));
    ASSERT_TRUE(AfxLoadStringTable(folder, u"en", &err));
    ASSERT_TRUE(s.LoadString(62002));
    EXPECT_EQ(s, CString(u"Two\nlines\tand \\"));
}

TEST(StringTable, BadFilesNameFileLineAndReasonAndAddNothing)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        const char* reason;
    };
    // The first line is good in each case, so the reported number must be 2 and id 62101 must stay
    // unknown.
    const Case cases[] = {
        {"62101\tfine\nno tab here\n", "line 2: expected an id, a tab and the text"},
        {"62101\tfine\n12a\tx\n", "line 2: the id is not a number"},
        {"62101\tfine\n62102\tend \\\n", "line 2: a backslash ends the line"},
        {"62101\tfine\n62102\t\\q\n", "line 2: unknown escape after a backslash"},
        {"62101\tfine\n62102\t\xFF\xFE\n", "line 2: the text is not UTF-8"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.txt"));
        Write(path, c.bytes);
        CString err;
        EXPECT_FALSE(AfxLoadStringFile(C(path), &err));
        EXPECT_EQ(err, C(path) + CString::FromUtf8(std::string(", ") + c.reason));
        CString s;
        EXPECT_FALSE(s.LoadString(62101)) << "a bad file added its good lines";
    }
    CString err;
    EXPECT_FALSE(AfxLoadStringFile(C(dir.filePath(QStringLiteral("none.txt"))), &err));
    EXPECT_NE(err.Find(u"none.txt: No such file"), -1) << err.ToUtf8();
    // The folder was never made, so neither a German file nor the English fallback exists.
    EXPECT_FALSE(AfxLoadStringTable(C(dir.filePath(QStringLiteral("empty"))), u"de", &err));
}

TEST(Resources, BinaryResourcesAndIconsById)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("10/301")), QByteArray("page template bytes"));
    // The length is given because the data starts with a null byte, where a plain literal would
    // end.
    Write(dir.filePath(QStringLiteral("COMPSRES/302")), QByteArray("\0\1\2", 3));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    QDir().mkpath(dir.filePath(QStringLiteral("ICON")));
    // The format is named since the file name has no extension to tell it.
    ASSERT_TRUE(icon.save(dir.filePath(QStringLiteral("ICON/303")), "PNG"));
    AfxSetResourceFolder(C(dir.path()));

    HRSRC r = FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(301), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    // "page template bytes" is 19 characters long, with no terminator counted.
    EXPECT_EQ(SizeofResource(nullptr, r), 19u);
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, r))), 19), "page template bytes");
    HRSRC c = FindResource(nullptr, MAKEINTRESOURCE(302), u"CompsRes");  // types compare without case
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, c), 3u);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(304), RT_RCDATA), nullptr);
    auto* qi = static_cast<QIcon*>(AfxLoadIcon(303));
    ASSERT_NE(qi, nullptr);
    EXPECT_EQ(qi->pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(AfxLoadIcon(305), nullptr);
    AfxSetResourceFolder(CString());
}

}  // namespace

/*
 * Checks the archive's byte format and its behaviour on damaged input, together with the file and
 * exception classes it works with. Most tests store values through Store, compare the bytes with a
 * sequence built by hand from Cat, Str16 and NodeClass, and read them back through Load. Object
 * tags are indices into a table that grows in the order classes and objects are met, so the
 * expected bytes depend on the exact order in which CTestNode writes its members. The failure
 * tests feed hand-made, cut or random bytes and expect a CArchiveException.
 */
#include "archive.h"
#include "file.h"
#include "exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <filesystem>

namespace {

using Bytes = std::vector<BYTE>;

// A node owns its children and may point at any node (not owned).
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    CString m_name;
    std::vector<CTestNode*> m_children;
    CTestNode* m_link = nullptr;

    CTestNode() = default;
    explicit CTestNode(const char16_t* name) : m_name(name) {}
    ~CTestNode() override
    {
        // Only children are deleted, not the link, so cycles and links to siblings do not lead to
        // a second delete.
        for (CTestNode* c : m_children)
            delete c;
    }
    // Both branches must keep the same order: name, WORD child count, children, link. Writing the
    // link through the archive turns a node that is already stored into a back reference, which is
    // how cycles end.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name;
            ar << static_cast<WORD>(m_children.size());
            for (CTestNode* c : m_children)
                ar << c;
            ar << m_link;
        } else {
            ar >> m_name;
            WORD n;
            ar >> n;
            for (WORD i = 0; i < n; ++i) {
                CTestNode* c = nullptr;
                ar >> c;
                m_children.push_back(c);
            }
            ar >> m_link;
        }
    }
};
// Schema 1 without VERSIONABLE_SCHEMA: a stream that gives another schema number for this class is
// refused, as the "schema mismatch" case expects.
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    UINT m_loadedSchema = 0;
    void Serialize(CArchive& ar) override
    {
        // The schema comes from the class record in the stream, so it can be lower than the 3
        // declared below.
        if (ar.IsLoading())
            m_loadedSchema = ar.GetObjectSchema();
    }
};
IMPLEMENT_SERIAL(CVersioned, CObject, 3 | VERSIONABLE_SCHEMA)

class COther : public CObject {
    DECLARE_SERIAL(COther)
public:
    void Serialize(CArchive&) override {}
};
IMPLEMENT_SERIAL(COther, CObject, 1)

template <typename F>
Bytes Store(F&& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // Closing flushes what the archive still buffers; the bytes taken from the file afterwards
        // would otherwise be incomplete.
        ar.Close();
    }
    return file.GetBytes();
}

template <typename F>
void Load(const Bytes& bytes, F&& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // Exceptions from the read pass through to the caller, which the tests for bad input rely on.
    read(ar);
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Ascii(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }

// A Unicode CString as the archive holds it.
Bytes Str16(const char* s)
{
    std::size_t n = std::char_traits<char>::length(s);
    // The length fits one byte only up to 254, since 0xFF announces a longer form. "A" gives FF FE
    // FF 01 41 00.
    Bytes b{0xFF, 0xFE, 0xFF, static_cast<BYTE>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        b.push_back(static_cast<BYTE>(s[i]));
        b.push_back(0);
    }
    return b;
}

// The class record of CTestNode (schema 1).
Bytes NodeClass() { return Cat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Ascii("CTestNode")}); }

}  // namespace

TEST(Archive, ScalarsAreLittleEndian)
{
    Bytes b = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << 1.5f << -2.0 << static_cast<LONGLONG>(0x0102030405060708LL);
        BOOL flag = TRUE;
        ar << flag << true;
    });
    // Values follow each other without tags or padding. For example, 0x3456 gives 56 34, -2 as a
    // LONG gives FE FF FF FF, and 1.5f, whose bits are 0x3FC00000, gives 00 00 C0 3F.
    Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                      0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
                      0, 0, 0, 0, 0, 0, 0x00, 0xC0,                    // -2.0
                      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // 64-bit
                      0x01, 0x00, 0x00, 0x00,                          // BOOL is 4 bytes
                      0x01};                                           // bool is 1 byte
    EXPECT_EQ(b, expected);

    Load(b, [](CArchive& ar) {
        BYTE by; WORD w; LONG l; DWORD dw; float f; double d; LONGLONG ll; BOOL flag; bool bo;
        // The stream carries no type information, so the reads must repeat the types and order of
        // the writes.
        ar >> by >> w >> l >> dw >> f >> d >> ll >> flag >> bo;
        EXPECT_EQ(by, 0x12); EXPECT_EQ(w, 0x3456); EXPECT_EQ(l, -2); EXPECT_EQ(dw, 0x89ABCDEFu);
        EXPECT_EQ(f, 1.5f); EXPECT_EQ(d, -2.0); EXPECT_EQ(ll, 0x0102030405060708LL);
        EXPECT_EQ(flag, TRUE); EXPECT_TRUE(bo);
    });
}

TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        int length;
        Bytes prefix;  // after the Unicode marker FF FE FF
    };
    // The lengths lie on both sides of each change of form. Up to 254 one byte is enough; 255
    // needs FF and a WORD. 65534 already needs the DWORD form, because the WORD 0xFFFE after FF is
    // the Unicode marker itself.
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        std::u16string text(static_cast<std::size_t>(c.length), u'\0');
        // Every seventh character gets a non-zero high byte, so a lost or swapped byte shows. The
        // first is 0x61 + 0x400 = 0x461, stored as 61 04.
        for (int i = 0; i < c.length; ++i)
            text[static_cast<std::size_t>(i)] = static_cast<char16_t>(u'a' + i % 26 + (i % 7 == 0 ? 0x400 : 0));
        CString s(text);
        Bytes b = Store([&](CArchive& ar) { ar << s; });
        Bytes head = Cat({{0xFF, 0xFE, 0xFF}, c.prefix});
        // Two bytes per character and no terminator. The check is fatal because the lines below
        // index into the buffer.
        ASSERT_EQ(b.size(), head.size() + 2 * static_cast<std::size_t>(c.length)) << c.length;
        EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin())) << c.length;
        if (c.length > 0) {
            EXPECT_EQ(b[head.size()], static_cast<BYTE>(text[0] & 0xFF));
            EXPECT_EQ(b[head.size() + 1], static_cast<BYTE>(text[0] >> 8));
        }
        Load(b, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, s) << c.length;
        });
    }
}

TEST(Archive, ReadsAnsiStrings)
{
    // Short and WORD-length forms without the Unicode marker; code page 1252 bytes.
    Bytes b = {0x04, 'a', 'b', 0xE9, 0x80, 0xFF, 0x03, 0x00, 'x', 'y', 'z', 0x00};
    Load(b, [](CArchive& ar) {
        CString s1, s2, s3;
        ar >> s1 >> s2 >> s3;
        // 0xE9 has the same value in Unicode, but 0x80 is the euro sign in code page 1252, so
        // merely widening the bytes would give a wrong second character.
        EXPECT_EQ(s1, CString(u"ab\u00E9\u20AC"));
        EXPECT_EQ(s2, CString(u"xyz"));
        EXPECT_TRUE(s3.IsEmpty());
    });
}

TEST(Archive, NewClassThenClassTagThenBackReference)
{
    CTestNode a(u"A"), b(u"B");
    a.m_link = &b;
    b.m_link = &a;  // cycle
    Bytes bytes = Store([&](CArchive& ar) {
        ar << &a;
        ar << &a;  // written once: the second is a back reference
    });
    // A: new class (index 1), object index 2; B: class tag 0x8001, object index 3;
    // B's link to A: back reference 2; A again: back reference 2.
    Bytes expected = Cat({NodeClass(), Str16("A"), {0x00, 0x00},
                          {0x01, 0x80}, Str16("B"), {0x00, 0x00}, {0x02, 0x00},
                          {0x02, 0x00}});
    // B is stored inside A, as A's link, before A's own record is finished. A already has its
    // index by then, which lets B's link refer to it.
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        CObject* p1 = nullptr;
        CObject* p2 = nullptr;
        ar >> p1 >> p2;
        auto* na = dynamic_cast<CTestNode*>(p1);
        ASSERT_NE(na, nullptr);
        EXPECT_EQ(p1, p2);
        ASSERT_NE(na->m_link, nullptr);
        EXPECT_EQ(na->m_link->m_name, CString(u"B"));
        EXPECT_EQ(na->m_link->m_link, na);
        // Neither node is a child of the other, so both are deleted by hand. The link goes first
        // because its pointer is read from na.
        delete na->m_link;
        delete na;
    });
}

TEST(Archive, SharedChildrenAndNullReferences)
{
    auto* root = new CTestNode(u"root");
    auto* c1 = new CTestNode(u"c1");
    auto* c2 = new CTestNode(u"c2");
    root->m_children = {c1, c2};
    c1->m_link = c2;
    c2->m_link = nullptr;
    // c2 is first met as c1's link and stored there in full. With the class at index 1, root at 2
    // and c1 at 3, c2 gets 4, so root's second child is only the back reference 4.
    Bytes bytes = Store([&](CArchive& ar) { ar << root; });
    delete root;
    Load(bytes, [](CArchive& ar) {
        CTestNode* r = nullptr;
        ar >> r;
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->m_children.size(), 2u);
        // The child list and the link must give the same object, not two equal copies; the delete
        // below would otherwise miss one.
        EXPECT_EQ(r->m_children[0]->m_link, r->m_children[1]);
        EXPECT_EQ(r->m_children[1]->m_link, nullptr);
        delete r;
    });
}

TEST(Archive, BigTagsBeyond0x7FFE)
{
    // Fill the map past the small-tag range, then a new class and a back reference must use
    // the big forms and read back to the same objects.
    constexpr int kMapped = 0x8000;
    // These addresses serve only as distinct, non-null keys that use up indices; no objects stand
    // behind them.
    static char addresses[kMapped];
    CTestNode node(u"big");
    Bytes bytes = Store([&](CArchive& ar) {
        for (int i = 0; i < kMapped; ++i)
            ar.MapObject(reinterpret_cast<const CObject*>(addresses + i));
        ar << &node;
        ar << &node;
        CTestNode other(u"other");
        ar << &other;  // class known: big class tag
    });
    // Indices: mapped 1..0x8000, class 0x8001, node 0x8002, other 0x8003.
    Bytes expected = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00}, Ascii("CTestNode"), Str16("big"), {0x00, 0x00}, {0x00, 0x00},
                          {0xFF, 0x7F, 0x02, 0x80, 0x00, 0x00},
                          {0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}, Str16("other"), {0x00, 0x00}, {0x00, 0x00}});
    // The WORD 0x7FFF announces a 32-bit tag. The second write of node becomes FF 7F followed by
    // 0x8002, and the known class sets the top bit, 0x80000000 + 0x8001 = 0x80008001. A new class
    // still starts with FFFF, as that tag carries no index.
    EXPECT_EQ(bytes, expected);
    Load(bytes, [&](CArchive& ar) {
        // The reader must take up as many indices as the writer did, or 0x8002 would not mean the
        // node. Null will do, since no tag in the stream refers to these entries.
        for (int i = 0; i < kMapped; ++i)
            ar.MapObject(nullptr);
        CTestNode *n1 = nullptr, *n2 = nullptr, *n3 = nullptr;
        ar >> n1 >> n2 >> n3;
        ASSERT_NE(n1, nullptr);
        EXPECT_EQ(n1, n2);
        ASSERT_NE(n3, nullptr);
        EXPECT_EQ(n3->m_name, CString(u"other"));
        // n2 is the same object as n1, so only two deletes follow.
        delete n1;
        delete n3;
    });
}

TEST(Archive, VersionableSchemaReachesTheObject)
{
    // Built by hand because storing the class as it stands would record schema 3. Here the record
    // says schema 2 and a name of 10 bytes; no body follows, since the object reads nothing.
    Bytes bytes = Cat({{0xFF, 0xFF, 0x02, 0x00, 0x0A, 0x00}, Ascii("CVersioned")});
    Load(bytes, [](CArchive& ar) {
        CVersioned* v = nullptr;
        ar >> v;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->m_loadedSchema, 2u);
        delete v;
    });
}

TEST(Archive, CountForms)
{
    Bytes b = Store([](CArchive& ar) {
        ar.WriteCount(3);
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
        ar.WriteCount(0x12345678);
    });
    // For counts only 0xFFFF is the escape, so 0xFFFE still fits the plain WORD, unlike a string
    // length. 0xFFFF itself becomes FF FF followed by the DWORD FF FF 00 00.
    EXPECT_EQ(b, (Bytes{0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}));
    Load(b, [](CArchive& ar) {
        EXPECT_EQ(ar.ReadCount(), 3u);
        EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
        EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
        EXPECT_EQ(ar.ReadCount(), 0x12345678u);
    });
}

TEST(Archive, BadInputThrowsWithCause)
{
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // Each case is valid up to the faulty part, so the cause belongs to that part alone. The bad
    // string length 0x03E8 promises 1000 characters where one follows, and the huge one
    // 0x7FFFFFFF; both must end as endOfFile. The 255-byte class name is present in full, so its
    // refusal is badClass and not a short read.
    const Case cases[] = {
        {"class index out of range", {0x05, 0x80}, CArchiveException::badIndex},
        // Read so far: the node's class (1) and the node (2); 3 is the size of the table.
        {"class index equal to the table's size", Cat({NodeClass(), Str16("A"), {0x01, 0x00}, {0x03, 0x80}}),
         CArchiveException::badIndex},
        {"unknown class name", Cat({{0xFF, 0xFF, 0x01, 0x00, 0x07, 0x00}, Ascii("CNobody")}), CArchiveException::badClass},
        {"class name too long", Cat({{0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x00}, Bytes(255, 'A')}), CArchiveException::badClass},
        {"back reference out of range", {0x07, 0x00}, CArchiveException::badIndex},
        {"back reference to a class", Cat({NodeClass(), Str16("A"), {0x00, 0x00}, {0x01, 0x00}, {0x00, 0x00}}),
         CArchiveException::badIndex},
        {"string length past the end", Cat({NodeClass(), {0xFF, 0xFE, 0xFF, 0xFF, 0xE8, 0x03, 'a', 0}}),
         CArchiveException::endOfFile},
        {"huge string length", Cat({NodeClass(), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}),
         CArchiveException::endOfFile},
        {"schema mismatch", Cat({{0xFF, 0xFF, 0x02, 0x00, 0x09, 0x00}, Ascii("CTestNode")}), CArchiveException::badSchema},
        {"truncated scalar", Cat({NodeClass(), Str16("A"), {0x01}}), CArchiveException::endOfFile},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written as try and catch, since the cause has to be compared as well as the type.
        try {
            Load(c.bytes, [](CArchive& ar) {
                CObject* p = ar.ReadObject(RUNTIME_CLASS(CTestNode));
                delete p;
            });
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
            EXPECT_STRNE(e.what(), "");
        }
    }
}

TEST(Archive, WrongClassIsRefused)
{
    Bytes bytes = Store([](CArchive& ar) {
        COther o;
        ar << &o;
    });
    // The stream itself is valid and COther is a registered class; it is refused only because it
    // does not derive from the class asked for.
    EXPECT_THROW(Load(bytes, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestNode)); }), CArchiveException);
}

TEST(Archive, DeepNestingIsRefusedWithoutOverflow)
{
    // 5000 nested children: deeper than the archive accepts.
    Bytes bytes = NodeClass();
    // NodeClass opens the first level, and the tag at the end of each level opens the next one.
    // The last tag therefore has no node behind it.
    for (int i = 0; i < 5000; ++i) {
        // Each level: its name, one child, then (for every level after the first) the class tag.
        Bytes level = Cat({Str16("n"), {0x01, 0x00}, {0x01, 0x80}});
        bytes.insert(bytes.end(), level.begin(), level.end());
    }
    try {
        Load(bytes, [](CArchive& ar) { delete ar.ReadObject(nullptr); });
        ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
        // The cause tells the depth limit from running out of data: read to the very end, this
        // stream would give endOfFile.
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

TEST(Archive, EveryTruncationFailsCleanly)
{
    auto* root = new CTestNode(u"root \u4E2D");
    root->m_children = {new CTestNode(u"a"), new CTestNode(u"b")};
    root->m_children[0]->m_link = root;
    Bytes full = Store([&](CArchive& ar) { ar << root; });
    delete root;
    // Every proper prefix is tried, from no bytes to one short of the whole. The last thing stored
    // is root's link tag, so even the longest cut leaves the object unfinished.
    for (std::size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load(cut, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestNode)); }), CArchiveException)
            << n;
    }
}

TEST(Archive, RandomBytesNeverCrash)
{
    // The fixed seed gives the same rounds on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    Bytes prefix = NodeClass();
    for (int round = 0; round < 3000; ++round) {
        // Odd rounds begin with a valid class record, so the random bytes reach CTestNode's
        // Serialize; even rounds put them where the first tag is read.
        Bytes b = round % 2 ? prefix : Bytes();
        int n = static_cast<int>(rng() % 64);
        // 0xFF is made more frequent because the new-class tag and the string length escapes are
        // built from it. Purely even bytes would seldom reach those branches.
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<BYTE>(rng() % 4 == 0 ? 0xFF : rng()));
        try {
            Load(b, [](CArchive& ar) {
                CObject* p = ar.ReadObject(nullptr);
                // Only whole trees come back; links may point into them.
                delete p;
            });
        } catch (const CArchiveException&) {
        }
    }
}

TEST(Archive, DiskFileThroughTheBuffer)
{
    // mkstemp replaces the X characters in place and creates the file. Its descriptor is closed at
    // once, as CFile opens the file by name.
    std::string path = (std::filesystem::temp_directory_path() / "qv_archive_XXXXXX").string();
    int fd = mkstemp(path.data());
    ASSERT_GE(fd, 0);
    close(fd);
    CString name(path.c_str());
    // At two bytes a character the text takes 20000 bytes, so it cannot pass through the buffer in
    // one piece.
    CString big(u'x', 10000);  // larger than the 4096-byte buffer
    {
        CFile f(name, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        ar << big << static_cast<LONG>(42);
        // The archive closes before its file, because closing it may still write buffered bytes.
        ar.Close();
        f.Close();
    }
    {
        CFile f(name, CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        CString back;
        LONG v = 0;
        ar >> back >> v;
        EXPECT_EQ(back, big);
        EXPECT_EQ(v, 42);
        BYTE extra;
        // The LONG was the last value, so a single further byte must already throw.
        EXPECT_THROW(ar >> extra, CArchiveException);
    }
    std::remove(path.c_str());
}

// Peeking past the end of what the buffer holds refills it from the file; the bytes peeked and
// the bytes read after them are the file's own, at every place the peek may fall.
TEST(Archive, APeekAcrossTheBufferEndKeepsTheBytesInOrder)
{
    std::vector<BYTE> bytes(1000);
    // i * 7 alone would repeat every 256 bytes; i / 256 shifts each block by one. Byte 5 is 35 and
    // byte 261 is 36, so data taken from the wrong block is noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + i / 256);
    // The peek takes 12 bytes. From 0 and 100 it ends within the first 128 bytes, from 120 and 127
    // it crosses that mark, 128 begins right on it, and 250 crosses the next one at 256.
    for (UINT nBefore : {0u, 100u, 120u, 127u, 128u, 250u}) {  // a buffer of 128 bytes
        SCOPED_TRACE(nBefore);
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load, 128);
        std::vector<BYTE> got(bytes.size());
        ASSERT_EQ(ar.Read(got.data(), nBefore), nBefore);
        BYTE peek[12] = {};
        ASSERT_EQ(ar.Peek(peek, sizeof peek), sizeof peek);
        EXPECT_TRUE(std::equal(peek, peek + sizeof peek, bytes.begin() + nBefore));
        const UINT nRest = static_cast<UINT>(bytes.size()) - nBefore;
        // This read begins again at nBefore: a peek must not move the position, or the first 12
        // bytes would be missing here.
        ASSERT_EQ(ar.Read(got.data() + nBefore, nRest), nRest);
        EXPECT_EQ(got, bytes);
    }
}

TEST(Archive, MissingFileGivesFileException)
{
    CFile f;
    CFileException e;
    // Open answers FALSE and fills the exception passed in; the constructor has no result to give,
    // so the same failure is thrown.
    EXPECT_FALSE(f.Open(u"/nonexistent/dir/file.kbt", CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile(u"/nonexistent/file.kbt", CFile::modeRead), CFileException);
}

// An exception's message names its file; its reason is the same text without it, for callers
// that name the file themselves.
TEST(Archive, ExceptionsGiveTheirReasonWithAndWithoutTheFile)
{
    const struct {
        const char* name;
        // Held by value as the base class, so the derived part is cut off on copying. Message and
        // reason must therefore come from what CException itself keeps.
        CException e;
        const char16_t* pszMessage;
        const char16_t* pszReason;
    } cases[] = {
        {"file, with a name", CFileException(CFileException::fileNotFound, 2, u"a.kbt"),
         u"The file could not be located. File: a.kbt", u"The file could not be located."},
        {"file, no name", CFileException(CFileException::diskFull), u"The disk is full.", u"The disk is full."},
        {"archive, with a detail", CArchiveException(CArchiveException::badIndex, u"b.kbt", u"tag 9"),
         u"Invalid file format. (tag 9) File: b.kbt", u"Invalid file format. (tag 9)"},
        {"archive, no name", CArchiveException(CArchiveException::endOfFile),
         u"Reached the end of the file while reading an object.", u"Reached the end of the file while reading an object."},
        {"other", CInvalidArgException(u"bad"), u"bad", u"bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.e.GetMessage(), CString(c.pszMessage));
        EXPECT_EQ(c.e.GetReason(), CString(c.pszReason));
    }
}

// A caller's buffer far smaller than the values (flushed and refilled many times in one value)
// gives the bytes of the archive's own buffer, and reads them back.
TEST(Archive, ACallersSmallBufferGivesTheBytesOfTheOwn)
{
    CTestNode root(u"root");
    root.m_children.push_back(new CTestNode(u"child \u4E2D\u6587"));
    root.m_link = root.m_children[0];
    // 300 characters need the length form FF plus WORD, and their 600 bytes are far more than the
    // 16-byte buffer holds.
    const CString longText(std::u16string(300, u'\u00E9'));
    const auto write = [&](CArchive& ar) {
        ar << CString(u"ab") << static_cast<LONG>(-2) << longText << CString() << static_cast<BYTE>(7);
        ar << &root;
    };
    const Bytes own = Store(write);
    CMemFile file;
    {
        // Declared before the archive so that it outlives it; the archive works in this memory
        // until it is closed.
        BYTE buffer[16];
        CArchive ar(&file, CArchive::store, sizeof(buffer), buffer);
        write(ar);
        ar.Close();
    }
    // Fatal on a difference, since the reading below starts from the bytes in own.
    ASSERT_EQ(file.GetBytes(), own);

    CMemFile in(own.data(), static_cast<UINT>(own.size()));
    BYTE buffer[16];
    CArchive ar(&in, CArchive::load, sizeof(buffer), buffer);
    CString s1, s2, s3;
    LONG n = 0;
    BYTE b = 0;
    CObject* pOb = nullptr;
    ar >> s1 >> n >> s2 >> s3 >> b >> pOb;
    EXPECT_EQ(s1, CString(u"ab"));
    EXPECT_EQ(n, -2);
    EXPECT_EQ(s2, longText);
    EXPECT_TRUE(s3.IsEmpty());
    EXPECT_EQ(b, 7);
    auto* pRoot = dynamic_cast<CTestNode*>(pOb);
    ASSERT_NE(pRoot, nullptr);
    ASSERT_EQ(pRoot->m_children.size(), 1u);
    EXPECT_EQ(pRoot->m_children[0]->m_name, CString(u"child \u4E2D\u6587"));
    // The link was stored as a back reference to the child, so it must come back as the very same
    // pointer.
    EXPECT_EQ(pRoot->m_link, pRoot->m_children[0]);
    delete pRoot;
}

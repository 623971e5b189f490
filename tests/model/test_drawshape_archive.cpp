/*
 * Pins down how a CFODrawShape goes into an archive and comes back, by comparing stored bytes,
 * reading hand-built records of older formats and feeding in broken ones. StoreShapes writes the
 * property pool and then the shapes, and LoadShapes reads in that order, since a shape names its
 * properties by pool index. ShapeBody, MatrixData and ShapeTail spell out the field order of
 * format 29, so a change of the layout has to be made there too. The ShapeFile tests use
 * SaveToFile and LoadFromFile in a temporary directory.
 */
#include "coll.h"
#include "drawshape_fakes.h"
#include "file.h"
#include "property/foregistry.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "property_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <vector>

namespace {

using ShapeArchive = DrawShapeTest;

// The shape of the golden archive: a rectangle moved by (10, 20), with a caption.
std::unique_ptr<CFODrawShape> GoldenShape()
{
    // The base points stay at (0, 0)-(100, 50) and the move goes into the matrix, so the golden
    // bytes hold unmoved corners beside a translation of (10, 20).
    std::unique_ptr<CFODrawShape> pShape(NewRectShape(CRect(0, 0, 100, 50), u"Hi"));
    pShape->SetShapeKey(0x01020304);
    pShape->OffsetPosition(10, 20);
    pShape->SetTabOrder(2);
    pShape->SetObjectNumber(5);
    pShape->SetWithLabel(1);
    return pShape;
}

// Starts a format-29 record after its class tag: format, key, tab order 2, then a count of two
// pool indices, 0 and 1. The matrix object has to be appended before ShapeTail.
Bytes& ShapeBody(Bytes& b)
{
    b.i32(29).i32(0x01020304).i32(2).i32(2).i32(0).i32(1);
    return b;
}

// Ends the record: a null attached object, four points, the object number, the with-label flag and
// the rotation centre. The centre (50, 25) is stored unmoved; with the matrix applied it is (60,
// 45) for the golden shape.
Bytes& ShapeTail(Bytes& b, int nObjectNumber)
{
    b.u16(0).i32(4).i32(0).i32(0).i32(100).i32(0).i32(100).i32(50).i32(0).i32(50);
    b.i32(nObjectNumber).i32(1).i32(50).i32(25);
    return b;
}

// Writes no tag of its own, so the same bytes serve the matrix object, after its class tag, and
// the inline matrix of the older formats.
Bytes& MatrixData(Bytes& b, double tx, double ty)
{
    return b.f64(1.0).f64(0.0).f64(0.0).f64(1.0).f64(tx).f64(ty);
}

// PreparePropertyRefs has to run for both shapes before the pool is serialized: it settles the
// indices the shapes write, and a property added later would be absent from the stored pool. pB
// may be null.
std::vector<BYTE> StoreShapes(CFODrawShape* pA, CFODrawShape* pB)
{
    return StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        pA->PreparePropertyRefs();
        if (pB)
            pB->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pA);
        if (pB)
            ar.WriteObject(pB);
    });
}

// The pool has to be read before the shapes whose indices point into it. The archive holds no
// count of shapes, so nShapes must match what was stored. The caller owns the result.
std::vector<std::unique_ptr<CFODrawShape>> LoadShapes(const std::vector<BYTE>& bytes, int nShapes)
{
    std::vector<std::unique_ptr<CFODrawShape>> shapes;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE);
        FOGetPropertyPool().Serialize(ar);
        for (int i = 0; i < nShapes; ++i)
            shapes.emplace_back(FOReadDrawShapeObject(ar));
    });
    return shapes;
}

TEST_F(ShapeArchive, GoldenBytesOfTwoShapesSharingTheirProperties)
{
    std::unique_ptr<CFODrawShape> pA = GoldenShape();
    std::unique_ptr<CFODrawShape> pB(pA->Copy());
    pB->SetObjectNumber(6);
    const std::vector<BYTE> bytes = StoreShapes(pA.get(), pB.get());

    Bytes expected;
    // Classes and objects are numbered in one sequence from 1: name class 1 and its object 2,
    // caption class 3 and its object 4, shape class 5, first shape 6, matrix class 7, its matrix
    // 8.
    expected.i32(2)
        .newClass(1, "CFONameProperties")
        .i32(FO_OBJID_NAME)
        .i32(8)
        .str(u"")
        .newClass(1, "CFOCaptionProperties")
        .i32(FO_OBJID_CAPTION)
        .i32(8)
        .str(u"Hi");
    expected.newClass(1, "CFODrawShape");
    ShapeBody(expected).newClass(1, "CFOMatrix");
    MatrixData(expected, 10.0, 20.0);
    ShapeTail(expected, 5);
    // Class records 5 (shape) and 7 (matrix) are referred to by the second shape.
    expected.u16(0x8005);
    // With the bit 0x8000 set, a tag names a known class and starts a new object of it, so the
    // second shape gets a matrix of its own.
    ShapeBody(expected).u16(0x8007);
    MatrixData(expected, 10.0, 20.0);
    ShapeTail(expected, 6);
    EXPECT_EQ(bytes, expected.v);
    EXPECT_EQ(pA->GetStoredFormat(), 29);
}

TEST_F(ShapeArchive, RoundTripKeepsPointsTransformAndSharing)
{
    std::unique_ptr<CFODrawShape> pA = GoldenShape();
    pA->SetBkColor(RGB(200, 10, 10));
    std::unique_ptr<CFODrawShape> pB(pA->Copy());
    auto shapes = LoadShapes(StoreShapes(pA.get(), pB.get()), 2);
    ASSERT_EQ(shapes.size(), 2u);
    CFODrawShape& a = *shapes[0];
    ASSERT_EQ(a.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // Base points are the stored ones, while the point array has the matrix applied: the first
        // corner is (0, 0) in one and (10, 20) in the other.
        EXPECT_EQ(CPoint(a.GetBasePoints()[i]), CPoint(pA->GetBasePoints()[i]));
        EXPECT_EQ(CPoint(a.GetPointArray()[i]), CPoint(pA->GetPointArray()[i]));
    }
    ASSERT_NE(a.GetMatrix(), nullptr);
    EXPECT_TRUE(*a.GetMatrix() == *pA->GetMatrix());
    EXPECT_EQ(a.GetRotateCenter(), pA->GetRotateCenter());
    EXPECT_EQ(a.GetCaptionText(), CString(u"Hi"));
    EXPECT_EQ(a.GetBkColor(), RGB(200, 10, 10));
    EXPECT_EQ(a.GetShapeKey(), 0x01020304u);
    EXPECT_EQ(a.GetTabOrder(), 2);
    EXPECT_EQ(a.GetWithLabel(), 1);
    // The record holds no bounds, so a loaded shape has them marked stale until they are worked
    // out.
    EXPECT_TRUE(a.IsBoundsStale());
    EXPECT_TRUE(a.IsLoaded());
    ASSERT_EQ(a.GetPropertyCount(), shapes[1]->GetPropertyCount());
    for (int i = 0; i < a.GetPropertyCount(); ++i)
        EXPECT_EQ(a.GetPropertyAt(i), shapes[1]->GetPropertyAt(i));
}

TEST_F(ShapeArchive, PoolObjectsOfTheDroppedClassesNeverReachAShape)
{
    std::unique_ptr<CFODrawShape> pA = GoldenShape();
    std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE);
        // Has to live until the pool has been serialized, as the pool is handed its address.
        CFOLineProperties line;
        FOGetPropertyPool().IndexOf(&line);
        pA->PreparePropertyRefs();
        // The line object comes first in the pool: the shape names it by index 0.
        std::vector<DWORD> indices = pA->GetPoolIndices();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pA.get());
        // The line object takes slot 0, so the shape's first index moves from 0 to 1.
        EXPECT_EQ(indices.front(), 1u);
    });
    auto shapes = LoadShapes(bytes, 1);
    EXPECT_EQ(shapes[0]->GetPropertyCount(), 2);
    EXPECT_EQ(shapes[0]->FindProperty(FO_OBJID_LINE), nullptr);
}

// A format-14 part: a shape type id, the inline matrix, the skipped blocks, no random key and no
// rotation centre.
TEST_F(ShapeArchive, ReadsFormat14)
{
    // After the matrix and the null attached object come the points (1, 2) and (3, 4). Of the
    // rest, 11 is kept as the object number and 1 as the flag; the 9s, the 8s, the string and the
    // last 4 are read past. The second point moves by (5, 6) to (8, 10).
    Bytes b;
    b.newClass(1, "CFODrawShape").i32(14).i32(77).i32(3).i32(0);
    MatrixData(b, 5.0, 6.0);
    b.u16(0).i32(2).i32(1).i32(2).i32(3).i32(4);
    b.i32(9).i32(9).i32(9).i32(11).i32(8).i32(8).i32(1).str(u"skip").i32(4);
    std::unique_ptr<CFODrawShape> pShape;
    LoadBytes(b.v, [&](CArchive& ar) { pShape.reset(FOReadDrawShapeObject(ar)); });
    ASSERT_TRUE(pShape);
    EXPECT_EQ(pShape->GetStoredFormat(), 14);
    EXPECT_EQ(pShape->GetShapeType(), 77);
    EXPECT_EQ(pShape->GetTabOrder(), 3);
    EXPECT_EQ(pShape->GetShapeKey(), 0u);
    EXPECT_EQ(pShape->GetObjectNumber(), 11);
    EXPECT_EQ(pShape->GetWithLabel(), 1);
    ASSERT_EQ(pShape->GetPointCount(), 2);
    EXPECT_EQ(CPoint(pShape->GetBasePoints()[1]), CPoint(3, 4));
    EXPECT_EQ(CPoint(pShape->GetPointArray()[1]), CPoint(8, 10));
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 1), CPoint(0, 0));
}

// A format-17 part: the shape type id and the inline matrix, with the rotation centre.
TEST_F(ShapeArchive, ReadsFormat17)
{
    Bytes b;
    b.newClass(1, "CFODrawShape").i32(17).i32(5).i32(0).i32(0);
    MatrixData(b, 1.0, 0.0);
    b.u16(0).i32(1).i32(7).i32(8).i32(2).i32(0).i32(3).i32(4);
    std::unique_ptr<CFODrawShape> pShape;
    LoadBytes(b.v, [&](CArchive& ar) { pShape.reset(FOReadDrawShapeObject(ar)); });
    ASSERT_TRUE(pShape);
    EXPECT_EQ(pShape->GetShapeType(), 5);
    EXPECT_EQ(pShape->GetObjectNumber(), 2);
    EXPECT_EQ(pShape->GetWithLabel(), 0);
    EXPECT_EQ(CPoint(pShape->GetPointArray()[0]), CPoint(8, 8));
    // The anchor gives the centre as stored; GetRotateCenter applies the matrix, here a move by
    // (1, 0), which makes it (4, 4).
    EXPECT_EQ(pShape->GetAnchor(CFODrawShape::kAnchorCenter, 1), CPoint(3, 4));
    EXPECT_EQ(pShape->GetRotateCenter(), CPoint(4, 4));
}

// Each stored field at the first and last format that has it: the random key from 26, the
// matrix as an object from 18 (inline before), the skipped blocks before 16, the rotation centre
// from 15, the with-label flag from 2.
TEST_F(ShapeArchive, ReadsEachFieldFromTheFormatThatBringsIt)
{
    auto inlineMatrix = [](Bytes& b, double tx) { b.f64(1.0).f64(0.0).f64(0.0).f64(1.0).f64(tx).f64(0.0); };
    // Points and centres are expected with the matrix applied, and a field the format lacks as
    // zero. Tab order 6 and object number 4 are the same in the four records, so reading a field
    // too many or too few shows up in them.
    struct Case {
        int nFormat;
        Bytes bytes;
        DWORD dwKey;
        int nType;
        CPoint ptFirst;
        int nWithLabel;
        CPoint ptCentre;
    };
    std::vector<Case> cases;
    {
        // Both object tags are null, so with no matrix the point and the centre come out unmoved.
        Case c{26, {}, 0x0A0B0C0D, 0, CPoint(7, 8), 1, CPoint(30, 40)};
        c.bytes.newClass(1, "CFODrawShape").i32(26).i32(0x0A0B0C0D).i32(6).i32(0).u16(0).u16(0);
        c.bytes.i32(1).i32(7).i32(8).i32(4).i32(1).i32(30).i32(40);
        cases.push_back(c);
    }
    {
        Case c{25, {}, 0, 0, CPoint(7, 8), 1, CPoint(30, 40)};
        c.bytes.newClass(1, "CFODrawShape").i32(25).i32(6).i32(0).u16(0).u16(0);
        c.bytes.i32(1).i32(7).i32(8).i32(4).i32(1).i32(30).i32(40);
        cases.push_back(c);
    }
    {
        // The matrix adds 10 to x: (1, 2) becomes (11, 2) and the stored centre (5, 6) becomes
        // (15, 6). The middle of the moved points is (21, 12), so a recomputed centre cannot pass
        // for the stored one.
        Case c{15, {}, 0, 12, CPoint(11, 2), 1, CPoint(15, 6)};
        c.bytes.newClass(1, "CFODrawShape").i32(15).i32(12).i32(6).i32(0);
        inlineMatrix(c.bytes, 10.0);
        c.bytes.u16(0).i32(2).i32(1).i32(2).i32(21).i32(22).i32(9).i32(9).i32(9).i32(4).i32(8).i32(8).i32(1).str(u"s");
        c.bytes.i32(3).i32(5).i32(6);
        cases.push_back(c);
    }
    {
        Case c{1, {}, 0, 33, CPoint(1, 2), 0, CPoint(0, 0)};
        c.bytes.newClass(1, "CFODrawShape").i32(1).i32(33).i32(6).i32(0);
        inlineMatrix(c.bytes, 0.0);
        c.bytes.u16(0).i32(1).i32(1).i32(2).i32(9).i32(9).i32(9).i32(4).i32(8).i32(8).str(u"s").i32(3);
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        std::unique_ptr<CFODrawShape> pShape;
        LoadBytes(c.bytes.v, [&](CArchive& ar) { pShape.reset(FOReadDrawShapeObject(ar)); });
        ASSERT_TRUE(pShape);
        EXPECT_EQ(pShape->GetStoredFormat(), c.nFormat);
        EXPECT_EQ(pShape->GetShapeKey(), c.dwKey);
        EXPECT_EQ(pShape->GetShapeType(), c.nType);
        EXPECT_EQ(pShape->GetTabOrder(), 6);
        EXPECT_EQ(pShape->GetObjectNumber(), 4);
        EXPECT_EQ(pShape->GetWithLabel(), c.nWithLabel);
        ASSERT_EQ(pShape->GetPointCount(), c.nFormat == 15 ? 2 : 1);
        EXPECT_EQ(CPoint(pShape->GetPointArray()[0]), c.ptFirst);
        EXPECT_EQ(pShape->GetRotateCenter(), c.ptCentre);
        // The page updates the bounds and the centre of every shape it reads: a stored centre,
        // off the middle of the two points in format 15, stands.
        if (c.nFormat >= 15) {
            pShape->UpdateBounds();
            pShape->UpdateRotateCenter();
            EXPECT_EQ(pShape->GetRotateCenter(), c.ptCentre);
        }
    }
}

// A shape read back from its template keeps its link, and shows its hover cursor again.
TEST_F(ShapeArchive, LinkAndHoverCursorComeBackWithTheShape)
{
    // Returns the requested id as the handle, so the final check tells which cursor was asked for:
    // 28354 for cursor type 3.
    FOGetShapeUIHooks().pfnLoadCursor = [](UINT nId, BOOL) -> HANDLE {
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(nId));
    };
    std::unique_ptr<CFODrawShape> pA = GoldenShape();
    pA->SetPropInt(P_ID_EVENT_TYPE, 1);
    pA->SetPropString(P_ID_EVENT_STRING, u"https://example.com/a");
    ASSERT_TRUE(pA->SetPropInt(P_ID_CURSOR_TYPE, 3));
    auto shapes = LoadShapes(StoreShapes(pA.get(), nullptr), 1);
    ASSERT_EQ(shapes.size(), 1u);
    int nType = 0;
    EXPECT_TRUE(shapes[0]->GetPropInt(nType, P_ID_EVENT_TYPE));
    EXPECT_EQ(nType, 1);
    EXPECT_EQ(shapes[0]->GetEventString(), CString(u"https://example.com/a"));
    EXPECT_EQ(shapes[0]->GetHoverCursor(), reinterpret_cast<HANDLE>(std::uintptr_t{28354}));
}

// Cuts the record at every length from 0 to one byte short of the whole. Each cut has to end in
// CArchiveException, not in a half-filled shape.
TEST_F(ShapeArchive, EveryTruncationIsAnArchiveError)
{
    std::unique_ptr<CFODrawShape> pA = GoldenShape();
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(pA.get()); });
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadBytes(cut, [](CArchive& ar) { delete FOReadDrawShapeObject(ar); }), CArchiveException);
    }
}

// Each record is well formed up to one bad value. The reasons are collected in the order of the
// cases, so a new case needs its text at the same place in the expected list.
TEST_F(ShapeArchive, MalformedCountsAndSharedObjectsAreRefused)
{
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    Bytes negativePoints;
    negativePoints.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0).u16(0).u16(0).i32(-1);
    Bytes hugeIndices;
    // The count is held against the data that is left; without that, the reader would go on to ask
    // for 2147483647 indices.
    hugeIndices.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0x7FFFFFFF);
    Bytes newerFormat;
    newerFormat.newClass(1, "CFODrawShape").i32(30);
    // The attached object refers back to the shape's own matrix.
    Bytes sharedMatrix;
    // Numbering gives class 1, shape 2, class 3, matrix 4, so the tag 4 below names the matrix
    // again and would give one object two owners.
    sharedMatrix.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0).newClass(1, "CFOMatrix");
    MatrixData(sharedMatrix, 0.0, 0.0);
    sharedMatrix.u16(4).i32(0).i32(0).i32(0).i32(0).i32(0);
    Bytes farPoint;
    farPoint.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0).u16(0).u16(0).i32(1).i32(0x7FFFFFFF).i32(0);
    Bytes farNegative;
    farNegative.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0).u16(0).u16(0).i32(1).i32(0).i32(INT_MIN);
    // A stored point past the range that the shape's matrix would move back into it.
    Bytes farMoved;
    farMoved.newClass(1, "CFODrawShape").i32(29).i32(0).i32(0).i32(0).newClass(1, "CFOMatrix");
    // 2147483647 - 2000000000 is 147483647, so a check made after the matrix was applied would let
    // the point through. The expected reason quotes the stored value.
    MatrixData(farMoved, -2000000000.0, 0.0);
    farMoved.u16(0).i32(1).i32(0x7FFFFFFF).i32(0);
    const Case cases[] = {{"negative points", negativePoints.v},
                          {"point past the coordinate range", farPoint.v},
                          {"point below the coordinate range", farNegative.v},
                          {"point past the range, moved into it", farMoved.v},
                          {"huge index count", hugeIndices.v},
                          {"newer format", newerFormat.v},
                          {"shared matrix", sharedMatrix.v}};
    // Each refused with what was wrong, not as a record cut short.
    std::vector<std::string> reasons;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            LoadBytes(c.bytes, [](CArchive& ar) { delete FOReadDrawShapeObject(ar); });
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            reasons.push_back(e.GetReason().ToUtf8());
        }
    }
    const std::vector<std::string> expected = {
        "Invalid file format. (negative point count)",
        "Invalid file format. (shape coordinate out of range: CFODrawShape at (2147483647, 0))",
        "Invalid file format. (shape coordinate out of range: CFODrawShape at (0, -2147483648))",
        "Invalid file format. (shape coordinate out of range: CFODrawShape at (2147483647, 0))",
        "Reached the end of the file while reading an object. (count 2147483647 runs past the end of the data)",
        "Tried to read an object with a different version of the class. (unknown shape format)",
        "Invalid file format. (shape object shared with another owner)"};
    EXPECT_EQ(reasons, expected);
}

// An editor that shows a fixed text.
class FakeEditor : public FOInplaceEditor {
public:
    explicit FakeEditor(const CString& strText) : m_strText(strText) {}
    void GetEditText(CString& strText) override { strText = m_strText; }
    void SetEditText(const CString& strText) override { m_strText = strText; }
    CString m_strText;
};

// Sets the editor pointer directly, which puts the shape into the editing state without a real
// edit window.
class EditedShape : public CFODrawShape {
public:
    void OpenEditor(FOInplaceEditor* pEditor) { m_pInplaceEdit = pEditor; }
};

// Storing has to take over the open editor's text first, or the archive would hold the caption
// from before the edit. The live shape changes too, so it agrees with what was stored.
TEST_F(ShapeArchive, StoringWhileEditingStoresTheEditedText)
{
    EditedShape shape;
    shape.SetCaption(u"Before");
    shape.OpenEditor(new FakeEditor(u"After"));
    auto shapes = LoadShapes(StoreShapes(&shape, nullptr), 1);
    EXPECT_EQ(shapes[0]->GetCaptionText(), CString(u"After"));
    EXPECT_EQ(shape.GetCaptionText(), CString(u"After"));
}

// A shape that fails half-way through being stored.
class ArchiveFailingShape : public CFODrawShape {
public:
    void Serialize(CArchive& ar) override
    {
        // A value goes out before the throw, so a save that wrote straight into the target file
        // would already have damaged it.
        ar << static_cast<LONG>(1);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
};

class ShapeFile : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        std::string templ = (std::filesystem::temp_directory_path() / "drawshape_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so templ holds the real directory name
        // afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        m_strDir = templ;
        m_strPath = CString(m_strDir + "/shape.bin");
    }
    void TearDown() override
    {
        // rmdir takes an empty directory only, so the files go first. For a file the test did not
        // create, remove just fails and the result is ignored.
        std::remove((m_strDir + "/shape.bin").c_str());
        std::remove((m_strDir + "/empty.bin").c_str());
        rmdir(m_strDir.c_str());
        DrawShapeTest::TearDown();
    }
    // Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened gives an
    // empty vector.
    std::vector<char> ReadAll() const
    {
        std::ifstream in(m_strDir + "/shape.bin", std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string m_strDir;
    CString m_strPath;
};

// No pool scope is opened here: the file carries the properties itself, and saving and loading
// leave the global pool empty.
TEST_F(ShapeFile, AShapeFileReadsBackWithItsProperties)
{
    std::unique_ptr<CFODrawShape> pShape = GoldenShape();
    pShape->SetLineWidth(3);
    ASSERT_TRUE(pShape->SaveToFile(m_strPath));
    CFODrawShape loaded;
    ASSERT_TRUE(loaded.LoadFromFile(m_strPath));
    EXPECT_EQ(loaded.GetCaptionText(), CString(u"Hi"));
    EXPECT_EQ(loaded.GetLineWidth(), 3);
    EXPECT_EQ(loaded.GetPointCount(), 4);
    EXPECT_TRUE(FOGetPropertyPool().GetCount() == 0);
    // The shape's own pool indices for a document are left as they were.
    EXPECT_TRUE(pShape->GetPoolIndices().empty());
}

// The first save provides a file to lose. The failing one has to return FALSE, leave those bytes
// alone and remove its temporary file.
TEST_F(ShapeFile, AFailedSaveKeepsTheOldFile)
{
    std::unique_ptr<CFODrawShape> pShape = GoldenShape();
    ASSERT_TRUE(pShape->SaveToFile(m_strPath));
    const std::vector<char> before = ReadAll();
    ArchiveFailingShape failing;
    EXPECT_FALSE(failing.SaveToFile(m_strPath));
    EXPECT_EQ(ReadAll(), before);
    EXPECT_NE(access((m_strDir + "/shape.bin.tmp~").c_str(), F_OK), 0);
}

// A derived shape's own part is written and read once in a file of its own.
class ExtendedShape : public CFODrawShape {
public:
    void Serialize(CArchive& ar) override
    {
        // The base part comes first in both directions, since reading has to follow the order of
        // writing.
        CFODrawShape::Serialize(ar);
        if (ar.IsStoring()) {
            ar << m_nExtra;
            ++m_nStored;
        } else {
            ar >> m_nExtra;
            ++m_nLoaded;
        }
    }
    LONG m_nExtra = 0;
    int m_nStored = 0;
    int m_nLoaded = 0;
};

// The plain shape has the same rectangle and caption, so the files differ by the derived part
// alone. One extra LONG means it was written once; written twice, it would add two.
TEST_F(ShapeFile, ADerivedPartIsStoredOnce)
{
    CFODrawShape plain;
    plain.Create(CRect(0, 0, 40, 20), CString(u"Hi"));
    ASSERT_TRUE(plain.SaveToFile(m_strPath));
    const size_t nPlainSize = ReadAll().size();

    ExtendedShape shape;
    shape.Create(CRect(0, 0, 40, 20), CString(u"Hi"));
    shape.m_nExtra = 77;
    ASSERT_TRUE(shape.SaveToFile(m_strPath));
    EXPECT_EQ(shape.m_nStored, 1);
    EXPECT_EQ(ReadAll().size(), nPlainSize + sizeof(LONG));

    ExtendedShape loaded;
    ASSERT_TRUE(loaded.LoadFromFile(m_strPath));
    EXPECT_EQ(loaded.m_nLoaded, 1);
    EXPECT_EQ(loaded.m_nExtra, 77);
}

// An empty file counts as a successful load, while wrong content and a missing file give FALSE.
TEST_F(ShapeFile, EmptyAndBrokenFiles)
{
    const std::string strEmpty = m_strDir + "/empty.bin";
    { std::ofstream(strEmpty, std::ios::binary); }
    CFODrawShape shape;
    EXPECT_TRUE(shape.LoadFromFile(CString(strEmpty)));
    { std::ofstream(m_strDir + "/shape.bin", std::ios::binary) << "garbage!"; }
    EXPECT_FALSE(shape.LoadFromFile(m_strPath));
    EXPECT_FALSE(shape.LoadFromFile(CString(m_strDir + "/missing.bin")));
}

}  // namespace

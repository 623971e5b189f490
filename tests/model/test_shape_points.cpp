#include "coll.h"
#include "drawshape_fakes.h"
#include "picture/foresource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <filesystem>

namespace {

using ShapePoints = DrawShapeTest;

std::string Describe(const POINT* p, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
}

std::string Current(CFODrawShape& s) { return Describe(s.GetPointArray(), s.GetPointCount()); }
std::string Base(CFODrawShape& s) { return Describe(s.GetBasePoints(), s.GetPointCount()); }

std::unique_ptr<CFODrawShape> NewLine()
{
    auto p = std::make_unique<CFODrawShape>();
    FOPPointList points;
    points.Add(CPoint(0, 0));
    points.Add(CPoint(10, 0));
    points.Add(CPoint(10, 10));
    p->CreateFromPoints(points);
    return p;
}

TEST_F(ShapePoints, InsertAppendAndRemove)
{
    auto p = NewLine();
    EXPECT_EQ(p->InsertPoint(3, CPoint(0, 10)), 1);  // at the count: appends
    EXPECT_EQ(Current(*p), "(0,0)(10,0)(10,10)(0,10)");
    EXPECT_EQ(p->InsertPoint(5, CPoint(1, 1)), 0);
    EXPECT_EQ(p->InsertPoint(-1, CPoint(1, 1)), 0);
    EXPECT_EQ(p->GetPointCount(), 4);
    EXPECT_EQ(p->InsertPoint(1, CPoint(5, -5)), 1);
    EXPECT_EQ(Current(*p), "(0,0)(5,-5)(10,0)(10,10)(0,10)");
    EXPECT_EQ(p->GetBoundRect().top, -5);
    EXPECT_EQ(p->RemovePoint(1), 1);
    EXPECT_EQ(p->RemovePoint(4), 0);
    EXPECT_EQ(Current(*p), "(0,0)(10,0)(10,10)(0,10)");

    const POINT more[2] = {{20, 20}, {30, 30}};
    EXPECT_EQ(p->AppendPointArray(more, 2), 1);
    EXPECT_EQ(p->AppendPointArray(more, 0), 0);
    FOPPointList none;
    EXPECT_EQ(p->AppendPoints(none), 0);
    FOPPointList two;
    two.Add(CPoint(-1, -1));
    two.Add(CPoint(-2, -2));
    EXPECT_EQ(p->InsertPoints(0, two), 1);
    EXPECT_EQ(Current(*p), "(-1,-1)(-2,-2)(0,0)(10,0)(10,10)(0,10)(20,20)(30,30)");

    CFODrawShape single;
    const POINT one{4, 4};
    const int n = 1;
    single.SetPoints(&one, &n);
    EXPECT_EQ(single.RemovePoint(0), 1);
    EXPECT_EQ(single.GetPointCount(), 0);
}

TEST_F(ShapePoints, PointsInsertedIntoAMovedShapeStoreTheirBasePoint)
{
    auto p = NewLine();
    p->OffsetPosition(10, 0);
    EXPECT_EQ(p->InsertPoint(0, CPoint(15, 5)), 1);
    EXPECT_EQ(Base(*p), "(5,5)(0,0)(10,0)(10,10)");
    EXPECT_EQ(Current(*p), "(15,5)(10,0)(20,0)(20,10)");
}

TEST_F(ShapePoints, SingleAndWholePoints)
{
    auto p = NewLine();
    p->OffsetPosition(10, 0);
    p->SetPoint(0, CPoint(15, 5));
    EXPECT_EQ(p->GetBasePoints()[0].x, 5);
    EXPECT_EQ(p->GetBasePoints()[0].y, 5);
    EXPECT_EQ(CPoint(p->GetPointArray()[0]), CPoint(15, 5));
    EXPECT_EQ(p->GetPoint(0), CPoint(15, 5));
    EXPECT_EQ(p->GetPoint(3), CPoint(0, 0));
    EXPECT_EQ(p->GetPoint(-1), CPoint(0, 0));
    p->SetPoint(7, CPoint(1, 1));  // out of range: nothing

    FOPPointList list;
    p->GetPoints(list);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[2], CPoint(20, 10));

    // Whole lists become their own base under an identity transform.
    FOPPointList fresh;
    fresh.Add(CPoint(1, 2));
    fresh.Add(CPoint(3, 4));
    p->SetPointsFromList(fresh);
    EXPECT_EQ(Base(*p), "(1,2)(3,4)");
    EXPECT_TRUE(*p->GetMatrix() == CFOMatrix());
}

TEST_F(ShapePoints, TrackedOutlineAreaLeavesThePointsAlone)
{
    auto p = NewLine();
    p->GetRotatedPoints(900, 5, 5);
    CFOArea area;
    p->ApplyTrackPoints(&area);
    EXPECT_EQ(Current(*p), "(0,0)(10,0)(10,10)");
    EXPECT_EQ(Describe(p->GetTrackPointArray(), 3), "(0,0)(10,0)(10,10)");
    EXPECT_EQ(area.GetBoundRect(), CRect(0, 0, 10, 10));
}

// A file in the test's temporary folder, removed afterwards.
class TempFile {
public:
    explicit TempFile(const std::string& strText)
    {
        std::string name = (std::filesystem::temp_directory_path() / "shape_points_XXXXXX").string();
        const int fd = mkstemp(name.data());
        m_strPath = name;
        if (fd >= 0) {
            const ssize_t n = write(fd, strText.data(), strText.size());
            (void)n;
            close(fd);
        }
    }
    ~TempFile() { std::remove(m_strPath.c_str()); }
    CString Path() const { return CString::FromUtf8(m_strPath); }

private:
    std::string m_strPath;
};

struct FileCase {
    const char* name;
    const char* text;
    BOOL bResult;
    const char* points;  // after the load; the shape's own three points when it failed
};

class LoadPointsFromFile : public ShapePoints, public ::testing::WithParamInterface<FileCase> {};

TEST_P(LoadPointsFromFile, ReadsOnePointPerLine)
{
    const FileCase& c = GetParam();
    TempFile file(c.text);
    auto p = NewLine();
    EXPECT_EQ(p->LoadPointsFromFile(file.Path()), c.bResult) << c.name;
    EXPECT_EQ(Current(*p), c.points) << c.name;
    EXPECT_EQ(Base(*p), c.points) << c.name;
}

const FileCase kFileCases[] = {
    {"lines without a comma are skipped", "4\n1,2\nno comma here\n5,6\n-7,8\n9 , -10\n", TRUE,
     "(1,2)(5,6)(-7,8)(9,-10)"},
    {"only the announced points are taken", "2\n1,1\n2,2\n3,3\n4,4\n5,5\n", TRUE, "(1,1)(2,2)"},
    {"CR LF line ends", "2\r\n100,-20\r\n  3,4\r\n", TRUE, "(100,-20)(3,4)"},
    {"a count of 0 empties the shape", "0\n", TRUE, ""},
    {"fewer points than announced: the count stands", "3\n1,2\nno comma\n5,6\n", TRUE, "(1,2)(5,6)(0,0)"},
    {"a point short at the end of the file", "3\n1,2\n5,6", TRUE, "(1,2)(5,6)(0,0)"},
    {"a count above the file's lines fails", "4\n1,2\n5,6", FALSE, "(0,0)(10,0)(10,10)"},
    {"a negative count keeps the points", "-2\n1,2\n", TRUE, "(0,0)(10,0)(10,10)"},
    {"a huge count fails without reserving room", "2000000000\n1,2\n", FALSE, "(0,0)(10,0)(10,10)"},
    {"large coordinates", "1\n1073741823,-1073741823\n", TRUE, "(1073741823,-1073741823)"},
    {"coordinates out of range fail", "1\n99999999999,5\n", FALSE, "(0,0)(10,0)(10,10)"},
};

INSTANTIATE_TEST_SUITE_P(Table, LoadPointsFromFile, ::testing::ValuesIn(kFileCases));

TEST_F(ShapePoints, LoadPointsFromFileThatCannotBeOpened)
{
    auto p = NewLine();
    EXPECT_FALSE(p->LoadPointsFromFile(u"/nonexistent/folder/points.txt"));
    EXPECT_EQ(Current(*p), "(0,0)(10,0)(10,10)");
}

struct TextCase {
    const char* name;
    std::string text;
    BOOL bResult;
    const char* points;
};

class LoadPointsFromResource : public ShapePoints, public ::testing::WithParamInterface<TextCase> {};

TEST_P(LoadPointsFromResource, ReadsTheCountThenThePairs)
{
    const TextCase& c = GetParam();
    FORegisterResource(u"POINTS", u"OUTLINE", c.text.data(), c.text.size());
    auto p = NewLine();
    p->OffsetPosition(100, 100);
    EXPECT_EQ(p->LoadPointsFromResource(u"outline", u"points"), c.bResult) << c.name;
    EXPECT_EQ(Current(*p), c.points) << c.name;
    if (c.bResult) {
        EXPECT_TRUE(*p->GetMatrix() == CFOMatrix()) << c.name;
    }
    FOUnregisterResource(u"POINTS", u"OUTLINE");
}

const TextCase kTextCases[] = {
    {"one line", "3 0 0 100 0 50 80", TRUE, "(0,0)(100,0)(50,80)"},
    {"line ends and a minus sign", "2\r\n-5 6\n7\t-8\n", TRUE, "(-5,6)(7,-8)"},
    {"the text ends at its first NUL", std::string("1 4 4\0 9 9", 10), TRUE, "(4,4)"},
    {"an incomplete pair fails", "2 1 2 3", FALSE, "(100,100)(110,100)(110,110)"},
    {"no count fails", "x 1 2", FALSE, "(100,100)(110,100)(110,110)"},
    {"a negative count keeps the points", "-1 5 5", TRUE, "(100,100)(110,100)(110,110)"},
    {"a coordinate out of range fails", "1 5 -2000000000", FALSE, "(100,100)(110,100)(110,110)"},
};

INSTANTIATE_TEST_SUITE_P(Table, LoadPointsFromResource, ::testing::ValuesIn(kTextCases));

TEST_F(ShapePoints, LoadPointsFromResourceFallsBackToAFile)
{
    TempFile file("2 10 20 30 40");
    auto p = NewLine();
    EXPECT_TRUE(p->LoadPointsFromResource(file.Path(), u"POINTS"));
    EXPECT_EQ(Current(*p), "(10,20)(30,40)");
    EXPECT_FALSE(p->LoadPointsFromResource(u"/nonexistent/points", u"POINTS"));
    EXPECT_EQ(Current(*p), "(10,20)(30,40)");
}

}  // namespace

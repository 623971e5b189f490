/*
 * Checks table cells from their border lines outward: how a line derives its thickness, how a
 * frame stores and draws its four lines, and how a cell is stored, copied, given fonts and
 * brushes. The stored forms are checked by writing an object to bytes and reading them into
 * another one; old formats are put together by hand in OldCell and read through ReadCell. Borders
 * are checked by the strokes sent to a recording device context and by the pixels of an image one.
 */
#include "table_support.h"

#include "dc.h"
#include "exception.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "support/foglobals.h"

#include <climits>
#include <memory>
#include <string>

namespace {

// The stored form of a cell in an old format: the given rectangles for its frame, the point
// size as an int, text "old" and the format name "fmt" from format 2 on.
std::vector<BYTE> OldCell(int nFormat, const std::vector<RECT>& rects, int nPointSize)
{
    ByteWriter w;
    // The count goes before the rectangles and must match the number written below, because the
    // reader relies on it to find the fields that follow.
    w.Int(nFormat).Int(1).Int(static_cast<int>(rects.size()));
    for (const RECT& rc : rects)
        w.Int(rc.left).Int(rc.top).Int(rc.right).Int(rc.bottom);
    w.Int(3).Int(4).Int(1).Int(1).Int(0).Int(0);
    // Strings go through a real archive, so they carry the archive's own length prefix, which
    // ByteWriter does not have to imitate.
    w.Append(StoreBytes([](CArchive& ar) { ar << CString(u"old"); }));
    w.Int(0x00FF00).Int(1).Int(0).Int(1).Int(3).Int(1).Int(1).Int(1);
    w.Append(StoreBytes([](CArchive& ar) { ar << CString(u"Arial"); }));
    w.Int(nPointSize).Int(0).Int(13).Int(700).Int(0).Int(0).Int(0).Int(0);
    w.Append(StoreBytes([](CArchive& ar) { ar << CString(u"None"); }));
    // The flag and the name belong together: the 1 is read back as IsUseFormat, the string as the
    // format name. A format 1 record ends before both.
    if (nFormat >= 2) {
        w.Int(1);
        w.Append(StoreBytes([](CArchive& ar) { ar << CString(u"fmt"); }));
    }
    return w.bytes;
}

// The MoveTo and LineTo calls of the frame's borders around the rectangle: "Mx,y Lx,y ...".
std::string BorderStrokes(const FOPCellFrame& frame, const RECT& rc)
{
    CRecordingDC dc(100, 100);
    // Calls recorded before the drawing are dropped, so only the frame's own strokes are listed.
    dc.ClearCalls();
    frame.DrawBorders(&dc, rc);
    std::string strokes;
    for (const CString& call : dc.GetCalls()) {
        const std::string s = call.ToUtf8();
        for (const char* name : {"MoveTo(", "LineTo("})
            if (s.rfind(name, 0) == 0)
                strokes += std::string(1, name[0]) + s.substr(7, s.size() - 8) + " ";
    }
    return strokes;
}

// An exception from Serialize passes through to the caller, and the unique_ptr frees the half-read
// cell on the way.
std::unique_ptr<CFOPTableCell> ReadCell(const std::vector<BYTE>& bytes)
{
    auto cell = std::make_unique<CFOPTableCell>();
    LoadBytes(bytes, [&](CArchive& ar) { cell->Serialize(ar); });
    return cell;
}

}  // namespace

TEST(TableBorderLine, ThicknessFollowsWidthAndStyle)
{
    struct Case {
        int nStyle;
        int nWidth;
        int nThickness;
    };
    // Style 5 is the double line: two strokes of width 2 and a gap of 1 make 5. A width of 0 or
    // less is taken over as the thickness in either style.
    const Case cases[] = {{0, 1, 1}, {0, 3, 3}, {5, 2, 5}, {5, 0, 0}, {0, -1, -1}, {5, -1, -1}};
    for (const Case& c : cases) {
        FOPCellBorderLine line;
        // The style is set first because SetWidth works out the thickness from it, and directly
        // because SetStyle refuses 5.
        line.m_nStyle = c.nStyle;
        line.SetWidth(c.nWidth);
        EXPECT_EQ(line.m_nThickness, c.nThickness) << c.nStyle << " " << c.nWidth;
    }
}

TEST(TableBorderLine, SetStyleTakesOnlyTheDashStyles)
{
    FOPCellBorderLine line;
    line.SetStyle(3);
    EXPECT_EQ(line.m_nStyle, 3);
    line.SetStyle(5);
    EXPECT_EQ(line.m_nStyle, 3);
    line.SetStyle(-1);
    EXPECT_EQ(line.m_nStyle, 3);

    // GetStyle gives 0 for values outside 0 to 4. The double line, 5, thus reads as 0 and can be
    // told only from the member.
    const int styles[][2] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {9, 0}, {-2, 0}};
    for (const auto& s : styles) {
        line.m_nStyle = s[0];
        EXPECT_EQ(line.GetStyle(), s[1]) << s[0];
    }
}

TEST(TableBorderLine, EqualityIgnoresThickness)
{
    FOPCellBorderLine a, b;
    b.m_nThickness = 9;
    EXPECT_TRUE(a.IsEqual(b));
    b.m_crColor = 1;
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(TableBorderLine, StoredThicknessIsKept)
{
    FOPCellBorderLine line;
    line.m_nStyle = 5;
    line.m_nWidth = 2;
    line.m_nThickness = 7;  // not what the rule gives
    line.m_crColor = RGB(1, 2, 3);
    const auto bytes = StoreBytes([&](CArchive& ar) { line.Serialize(ar); });
    // Four fields of four bytes each.
    ASSERT_EQ(bytes.size(), 16u);
    FOPCellBorderLine back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nStyle, 5);
    EXPECT_EQ(back.m_nWidth, 2);
    // Reading does not work the thickness out again: SetWidth(2) would have made it 5 for this
    // style.
    EXPECT_EQ(back.m_nThickness, 7);
    EXPECT_EQ(back.m_crColor, RGB(1, 2, 3));
}

TEST(TableCellFrame, ConstructorTruncatesTheRectangle)
{
    const FOPCellFrame frame(10.7, 20.2, 30.9, 40.4);
    // The arguments are left, top, width and height, and the edges are added up before the
    // fraction is cut: 10.7 + 30.9 = 41.6 gives 41, where cutting first would give 40.
    EXPECT_EQ(CRect(frame.m_rcCell), CRect(10, 20, 41, 60));
}

TEST(TableCellFrame, CopyConstructorDropsTheKeptHeightCopyFromKeepsIt)
{
    FOPCellFrame frame(1, 2, 3, 4);
    frame.m_dKeptHeight = 17.5;
    frame.m_dLayout[2] = 12.0;
    frame.m_TopLine.SetWidth(4);
    const FOPCellFrame copy(frame);
    EXPECT_EQ(copy.m_dKeptHeight, 0.0);
    EXPECT_EQ(copy.m_dLayout[2], 12.0);
    EXPECT_EQ(copy.m_TopLine.m_nThickness, 4);
    FOPCellFrame other;
    other.CopyFrom(frame);
    EXPECT_EQ(other.m_dKeptHeight, 17.5);
    // Clone hands over a new object that the caller must delete.
    std::unique_ptr<FOPCellFrame> clone(frame.Clone());
    EXPECT_EQ(CRect(clone->m_rcCell), CRect(frame.m_rcCell));
}

TEST(TableCellFrame, StoredFormRoundTripsWithoutTheKeptHeight)
{
    FOPCellFrame frame(5, 6, 7, 8);
    frame.m_dLayout[0] = 1.5;
    frame.m_dLayout[3] = -2.25;
    frame.m_dKeptHeight = 3.0;
    frame.m_RightLine.m_crColor = RGB(9, 9, 9);
    frame.m_BottomLine.SetWidth(3);
    const auto bytes = StoreBytes([&](CArchive& ar) { frame.Serialize(ar); });
    // Four lines of 16 bytes, a rectangle of 16 and four doubles of 8: 64 + 16 + 32. The kept
    // height has no place in it.
    EXPECT_EQ(bytes.size(), 112u);
    FOPCellFrame back;
    // A value other than the source's 3.0 and the initial 0 shows that reading leaves this member
    // alone.
    back.m_dKeptHeight = 8.0;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(CRect(back.m_rcCell), CRect(5, 6, 12, 14));
    EXPECT_EQ(back.m_dLayout[0], 1.5);
    EXPECT_EQ(back.m_dLayout[3], -2.25);
    EXPECT_EQ(back.m_dKeptHeight, 8.0);
    EXPECT_EQ(back.m_RightLine.m_crColor, RGB(9, 9, 9));
    EXPECT_EQ(back.m_BottomLine.m_nThickness, 3);
}

TEST(TableCellFrame, DefaultFrameDrawsOnlyItsBottomAndRightLines)
{
    CImageDC dc(80, 60);
    const FOPCellFrame frame;
    frame.DrawBorders(&dc, RECT{10, 10, 50, 30});
    // Tells whether a window holds at least one black pixel. Both ranges include their ends, so 30
    // to 30 is a single column.
    auto anyBlack = [&](int x0, int x1, int y0, int y1) {
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (dc.GetPixel(x, y) == RGB(0, 0, 0))
                    return true;
        return false;
    };
    EXPECT_TRUE(anyBlack(30, 30, 30, 32));   // bottom line near y = 31
    EXPECT_TRUE(anyBlack(50, 52, 20, 20));   // right line near x = 51
    EXPECT_FALSE(anyBlack(30, 30, 0, 9));    // no top line
    EXPECT_FALSE(anyBlack(0, 9, 20, 20));    // no left line
}

TEST(TableCellFrame, ThickAndDoubleLinesAroundTheRectangle)
{
    // Around (10, 10, 50, 30): L = 10, T = 10, R = 49, B = 29. Sides in the order top, bottom,
    // left, right; a double line draws its outer and inner strokes.
    struct Case {
        const char* what;
        int nStyle[4];  // left, right, top, bottom
        int nWidth[4];
        const char* expected;
    };
    // The strokes of a double line lie its width plus one apart: 6 and 9 for width 2, 32 and 36
    // for width 3, 50 and 52 for width 1. In the first case the horizontal strokes run to 53, one
    // past the right line at 52, since LineTo leaves out its end point.
    const Case cases[] = {
        {"single, width 3",
         {0, 0, 0, 0},
         {3, 3, 3, 3},
         "M8,8 L53,8 M8,32 L53,32 M8,8 L8,33 M52,8 L52,33 "},
        {"double, width 2",
         {5, 5, 5, 5},
         {2, 2, 2, 2},
         "M6,6 L55,6 M9,9 L52,9 M9,32 L52,32 M6,35 L55,35 M6,6 L6,35 M9,9 L9,32 M51,9 L51,32 M54,6 L54,35 "},
        {"mixed",
         {0, 5, 0, 5},
         {2, 1, 4, 3},
         "M9,8 L53,8 M9,32 L51,32 M9,36 L53,36 M9,7 L9,37 M50,7 L50,33 M52,7 L52,37 "},
        {"thin top and left are left out", {0, 0, 0, 0}, {1, 1, 1, 1}, "M10,31 L51,31 M51,10 L51,31 "},
    };
    for (const Case& c : cases) {
        FOPCellFrame frame;
        // The order must be that of the nStyle and nWidth columns, not the order in which the
        // sides are drawn.
        FOPCellBorderLine* lines[4] = {&frame.m_LeftLine, &frame.m_RightLine, &frame.m_TopLine, &frame.m_BottomLine};
        for (int i = 0; i < 4; ++i) {
            lines[i]->m_nStyle = c.nStyle[i];
            lines[i]->SetWidth(c.nWidth[i]);
        }
        EXPECT_EQ(BorderStrokes(frame, RECT{10, 10, 50, 30}), c.expected) << c.what;
    }
}

TEST(TableCellFrame, LinesAsWideAsAFileCanStateStayInTheIntRange)
{
    // A stored line is read as it is: the strokes end at the int range instead of wrapping.
    FOPCellFrame frame;
    frame.m_BottomLine.m_nWidth = INT_MAX;
    frame.m_BottomLine.m_nThickness = INT_MAX;
    // A single bottom line lies half its width, rounded up, below y = 30: 32 for width 3, and 30 +
    // 1073741824 = 1073741854 here. The right line should end at 30 plus the thickness, which is
    // past the int range, so it stops at 2147483647.
    EXPECT_EQ(BorderStrokes(frame, RECT{10, 10, 50, 30}), "M10,1073741854 L51,1073741854 M51,10 L51,2147483647 ");
    frame.m_RightLine.m_nStyle = 5;
    frame.m_RightLine.m_nWidth = INT_MAX;
    frame.m_RightLine.m_nThickness = INT_MAX;
    // Now the right line is double and as wide: its outer stroke and the right ends of the bottom
    // line are held at 2147483647 as well.
    EXPECT_EQ(BorderStrokes(frame, RECT{10, 10, 50, 30}),
              "M10,1073741854 L2147483647,1073741854 M1073741873,10 L1073741873,2147483647 "
              "M2147483647,10 L2147483647,2147483647 ");
}

TEST(TableCellFrame, StoredLinesComeFirstLeftRightTopBottom)
{
    FOPCellFrame frame;
    const int thickness[4] = {11, 12, 13, 14};
    FOPCellBorderLine* lines[4] = {&frame.m_LeftLine, &frame.m_RightLine, &frame.m_TopLine, &frame.m_BottomLine};
    for (int i = 0; i < 4; ++i) {
        // Every field gets a value of its own, so two swapped fields or lines would show. The
        // right line, for instance, has thickness 12, width 21 and style 1.
        lines[i]->m_nThickness = thickness[i];
        lines[i]->m_nWidth = 20 + i;
        lines[i]->m_crColor = RGB(30 + i, 0, 0);
        lines[i]->m_nStyle = i;
    }
    frame.m_rcCell = RECT{41, 42, 43, 44};
    frame.m_dLayout[0] = 1.5;
    frame.m_dLayout[3] = 12.0;
    const auto bytes = StoreBytes([&](CArchive& ar) { frame.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 112u);
    auto intAt = [&](std::size_t at) {
        int n = 0;
        // Copied out because a byte vector promises no alignment for wider types at a given
        // offset.
        std::memcpy(&n, &bytes[at], 4);
        return n;
    };
    auto doubleAt = [&](std::size_t at) {
        double d = 0;
        std::memcpy(&d, &bytes[at], 8);
        return d;
    };
    // Each line takes 16 bytes, as thickness, width, colour and style; the top line, number 2,
    // thus starts at 32.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(intAt(16 * i), thickness[i]);
        EXPECT_EQ(intAt(16 * i + 4), 20 + i);
        EXPECT_EQ(intAt(16 * i + 8), static_cast<int>(RGB(30 + i, 0, 0)));
        EXPECT_EQ(intAt(16 * i + 12), i);
    }
    // The rectangle follows the four lines, at 4 * 16 = 64, and the layout follows the rectangle,
    // at 80. The last of its doubles starts at 80 + 3 * 8 = 104.
    EXPECT_EQ(intAt(64), 41);
    EXPECT_EQ(intAt(68), 42);
    EXPECT_EQ(intAt(72), 43);
    EXPECT_EQ(intAt(76), 44);
    EXPECT_EQ(doubleAt(80), 1.5);
    EXPECT_EQ(doubleAt(104), 12.0);
}

TEST(TableCell, FreshCellStoresFormatSixAndItsDefaults)
{
    CFOPTableCell cell;
    const auto bytes = StoreBytes([&](CArchive& ar) { cell.Serialize(ar); });
    ASSERT_GE(bytes.size(), 4u);
    // The record starts with the format number, whose low byte comes first.
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(cell.m_nVersion, 6);
    // Made at (0, 0), so that the row and column 2 expected below can only come from the bytes of
    // the fresh cell.
    CFOPTableCell back(0, 0);
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nVersion, 6);
    EXPECT_EQ(back.m_nRow, 2);
    EXPECT_EQ(back.m_nCol, 2);
    EXPECT_EQ(back.m_nRowSpan, 1);
    EXPECT_EQ(back.m_nColSpan, 1);
    EXPECT_EQ(back.m_crText, 0u);
    EXPECT_EQ(back.m_nWeight, 500);
    EXPECT_EQ(back.m_strText, CString());
    EXPECT_EQ(back.m_strAux, CString(u"None"));
    EXPECT_EQ(back.m_crFill, 0xFFFFFFu);
    EXPECT_EQ(back.m_nFillType, 1);
    EXPECT_EQ(back.m_nAux1, 3);
    EXPECT_EQ(back.m_strFaceName, FOGetGlobalResources().m_strDefaultFontFace);
    EXPECT_EQ(back.m_fPointSize, FOGetGlobalResources().m_fDefaultFontPointSize);
}

TEST(TableCell, StoredFieldsRoundTripAndTheSelectionIsNotStored)
{
    // The fields are given values unlike a fresh cell's, such as weight 700 for 500 and fill type
    // 7 for 1, so that one missing from the record shows. A new stored field should be added here
    // in the same way.
    CFOPTableCell cell(4, 5);
    cell.m_nRowSpan = 2;
    cell.m_nColSpan = 3;
    cell.m_bMerged = TRUE;
    cell.m_bVisited = TRUE;
    cell.m_bEditable = FALSE;
    cell.m_bSelected = TRUE;
    cell.m_strText = u"Total [Amount]";
    cell.m_crFill = RGB(10, 20, 30);
    cell.m_bPatternTransparent = FALSE;
    cell.m_nFillType = 7;
    cell.m_nAux1 = 11;
    cell.m_crPattern = RGB(40, 50, 60);
    cell.m_strFaceName = u"Courier New";
    cell.m_bVerticalFont = TRUE;
    cell.m_fPointSize = 10.5f;
    cell.m_nFontHeight = 14;
    cell.m_crText = RGB(1, 1, 1);
    cell.m_nWeight = 700;
    cell.m_bItalic = TRUE;
    cell.m_bUnderline = TRUE;
    cell.m_bStrikeOut = TRUE;
    cell.m_nHorzAlign = 2;
    cell.m_nVertAlign = 0;
    cell.m_bWordWrap = FALSE;
    cell.m_nAux2 = 12;
    cell.m_strAux = u"aux";
    cell.m_bUseFormat = TRUE;
    cell.m_strFormat = u"Money";
    cell.m_strImageFile = u"logo.png";
    cell.GetFrame()->m_rcCell = RECT{1, 2, 3, 4};
    cell.GetFrame()->m_LeftLine.SetWidth(2);

    const auto bytes = StoreBytes([&](CArchive& ar) { cell.Serialize(ar); });
    CFOPTableCell back(0, 0);
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nRow, 4);
    EXPECT_EQ(back.m_nCol, 5);
    EXPECT_EQ(back.m_nRowSpan, 2);
    EXPECT_EQ(back.m_nColSpan, 3);
    EXPECT_TRUE(back.m_bMerged);
    EXPECT_TRUE(back.m_bVisited);
    EXPECT_FALSE(back.m_bEditable);
    EXPECT_FALSE(back.m_bSelected);
    EXPECT_EQ(back.GetCellText(), CString(u"Total [Amount]"));
    EXPECT_EQ(back.m_crFill, RGB(10, 20, 30));
    EXPECT_FALSE(back.m_bPatternTransparent);
    EXPECT_EQ(back.m_nFillType, 7);
    EXPECT_EQ(back.m_nAux1, 11);
    EXPECT_EQ(back.m_crPattern, RGB(40, 50, 60));
    EXPECT_EQ(back.GetFontName(), CString(u"Courier New"));
    EXPECT_TRUE(back.m_bVerticalFont);
    EXPECT_EQ(back.m_fPointSize, 10.5f);
    EXPECT_EQ(back.m_nFontHeight, 14);
    EXPECT_EQ(back.m_crText, RGB(1, 1, 1));
    EXPECT_EQ(back.m_nWeight, 700);
    EXPECT_TRUE(back.m_bItalic && back.m_bUnderline && back.m_bStrikeOut);
    EXPECT_EQ(back.m_nHorzAlign, 2);
    EXPECT_EQ(back.m_nVertAlign, 0);
    EXPECT_FALSE(back.m_bWordWrap);
    EXPECT_EQ(back.m_nAux2, 12);
    EXPECT_EQ(back.m_strAux, CString(u"aux"));
    EXPECT_TRUE(back.IsUseFormat());
    EXPECT_EQ(back.GetFormatName(), CString(u"Money"));
    EXPECT_EQ(back.m_strImageFile, CString(u"logo.png"));
    EXPECT_EQ(CRect(back.GetFrame()->m_rcCell), CRect(1, 2, 3, 4));
    EXPECT_EQ(back.GetFrame()->m_LeftLine.m_nThickness, 2);
}

TEST(TableCell, FormatOneCellReadsItsOlderFields)
{
    const auto pCell = ReadCell(OldCell(1, {RECT{1, 1, 9, 9}}, 12));
    const CFOPTableCell& cell = *pCell;
    // Reading keeps the number of the format read and does not raise it to 6.
    EXPECT_EQ(cell.m_nVersion, 1);
    EXPECT_EQ(cell.m_fPointSize, 12.0f);
    EXPECT_EQ(cell.GetCellText(), CString(u"old"));
    EXPECT_EQ(cell.GetFontName(), CString(u"Arial"));
    EXPECT_EQ(cell.m_nWeight, 700);
    // These have no place in a format 1 record, so the cell must come out with the flag off and
    // the name empty.
    EXPECT_FALSE(cell.IsUseFormat());
    EXPECT_EQ(cell.GetFormatName(), CString());
    EXPECT_FALSE(cell.m_bVerticalFont);
    EXPECT_EQ(cell.m_strImageFile, CString());
    EXPECT_EQ(CRect(cell.GetFrame()->m_rcCell), CRect(1, 1, 9, 9));
    EXPECT_EQ(cell.m_nRow, 3);
    EXPECT_EQ(cell.m_nCol, 4);
}

TEST(TableCell, FormatTwoCellKeepsTheLastRectangleOfItsList)
{
    const auto pCell = ReadCell(OldCell(2, {RECT{0, 0, 10, 10}, RECT{5, 5, 25, 15}}, 9));
    const CFOPTableCell& cell = *pCell;
    const FOPCellFrame* pFrame = cell.GetFrame();
    EXPECT_EQ(CRect(pFrame->m_rcCell), CRect(5, 5, 25, 15));
    // The old record holds no layout and no lines: the layout comes out as zeros, the lines with
    // thickness and width 1.
    for (double d : pFrame->m_dLayout)
        EXPECT_EQ(d, 0.0);
    EXPECT_EQ(pFrame->m_TopLine.m_nThickness, 1);
    EXPECT_EQ(pFrame->m_LeftLine.m_nWidth, 1);
    EXPECT_TRUE(cell.IsUseFormat());
    EXPECT_EQ(cell.GetFormatName(), CString(u"fmt"));
}

TEST(TableCell, BrokenStoredCellsThrowArchiveExceptions)
{
    // A rectangle count past the bytes left, a negative one, and a cell cut short.
    std::vector<std::vector<BYTE>> broken;
    // At 16 bytes each, this many rectangles would need about 32 GiB, so the count has to be
    // refused before any room is made for them.
    broken.push_back(ByteWriter().Int(2).Int(1).Int(0x7FFFFFFF).bytes);
    // A negative count passes a plain check against the bytes left, so it is a case of its own.
    broken.push_back(ByteWriter().Int(1).Int(1).Int(-3).bytes);
    std::vector<BYTE> cut = StoreBytes([](CArchive& ar) {
        CFOPTableCell cell;
        cell.Serialize(ar);
    });
    // Half a record still starts with a valid format number, so the reader sets out normally and
    // runs out of bytes on the way.
    cut.resize(cut.size() / 2);
    broken.push_back(cut);
    for (const auto& bytes : broken)
        EXPECT_THROW(ReadCell(bytes), CArchiveException);
}

TEST(TableCell, FontSizeAndWeightOutsideTheirRangesAreIgnored)
{
    CFOPTableCell cell;
    const float fBefore = cell.m_fPointSize;
    for (float f : {0.5f, 1638.5f}) {
        cell.SetFontPointSize(&f, nullptr);
        EXPECT_EQ(cell.m_fPointSize, fBefore) << f;
    }
    // The upper limit itself is accepted, and setting the size also sets the font height that
    // belongs to it.
    const float fMax = 1638.0f;
    cell.SetFontPointSize(&fMax, nullptr);
    EXPECT_EQ(cell.m_fPointSize, 1638.0f);
    EXPECT_EQ(cell.m_nFontHeight, FOPointSizeToHeight(1638.0f, nullptr, TRUE));

    for (int w : {-1, 1001})
        cell.SetFontWeight(w);
    // Neither refused weight has changed the default, 500.
    EXPECT_EQ(cell.m_nWeight, 500);
    cell.SetFontWeight(1000);
    EXPECT_EQ(cell.m_nWeight, 1000);
}

TEST(TableCell, FontSettersDropTheCachedFont)
{
    CFOPTableCell cell;
    CFont* pFont = cell.GetCellFont(nullptr);
    ASSERT_NE(pFont, nullptr);
    // The second call returns the same object: the cell keeps the font, so callers must not delete
    // it, unlike one from CreateCellFont.
    EXPECT_EQ(cell.GetCellFont(nullptr), pFont);
    cell.SetTextColor(RGB(1, 0, 0));
    // From here on pFont must not be used, since the setter has dropped the font it pointed to.
    EXPECT_EQ(cell.m_pFont, nullptr);
    // Fills the cache again, so that the next setter has a font to drop.
    cell.GetCellFont(nullptr);
    cell.SetFontName(u"Arial");
    EXPECT_EQ(cell.m_pFont, nullptr);

    cell.GetFillBrush(nullptr);
    EXPECT_NE(cell.m_pBrushObject, nullptr);
    cell.SetFillType(2);
    EXPECT_EQ(cell.m_pBrushObject, nullptr);
}

TEST(TableCell, EditorStyleFollowsAlignmentAndWrap)
{
    constexpr DWORD kBase = 0x44000044u;
    struct Case {
        int nAlign;
        BOOL bWrap;
        DWORD dwStyle;
    };
    // Alignment 7, outside 0 to 2, gets the same bit as 1. Without word wrap 0x80 is added, so the
    // last row comes to 0x440000C5.
    const Case cases[] = {{0, TRUE, kBase}, {1, TRUE, kBase | 1}, {2, TRUE, kBase | 2}, {7, FALSE, kBase | 1 | 0x80}};
    for (const Case& c : cases) {
        CFOPTableCell cell;
        cell.m_nHorzAlign = c.nAlign;
        cell.m_bWordWrap = c.bWrap;
        EXPECT_EQ(cell.GetEditCtrlStyle(), c.dwStyle) << c.nAlign;
    }
}

TEST(TableCell, CopyFromKeepsVisitedAndFormatNumber)
{
    CFOPTableCell source(3, 4);
    source.m_nRowSpan = 2;
    source.m_strText = u"x";
    source.m_bVisited = TRUE;
    source.m_nVersion = 6;
    source.GetFrame()->m_rcCell = RECT{1, 2, 3, 4};
    CFOPTableCell target(0, 0);
    // The target starts with a number other than the source's 6, so a number copied by mistake
    // would show.
    target.m_nVersion = 2;
    target.CopyFrom(source);
    EXPECT_FALSE(target.m_bVisited);
    EXPECT_EQ(target.m_nVersion, 2);
    EXPECT_TRUE(target.IsAt(3, 4));
    EXPECT_EQ(target.m_nRowSpan, 2);
    EXPECT_EQ(target.GetCellText(), CString(u"x"));
    EXPECT_EQ(CRect(target.GetFrame()->m_rcCell), CRect(1, 2, 3, 4));
}

TEST(TableCell, InsetsFromTheBorderThickness)
{
    struct Case {
        int nRow, nCol, nThickness;
        double dLeft, dTop, dRight;
    };
    // Cells in column 0 keep the full left thickness and cells in row 0 the full top one;
    // elsewhere the inset is half, as is the right one in each row here. The halving keeps
    // fractions, 3 giving 1.5. In the last row column 0 gives -2 on the left, while row 2 halves
    // the top to -1, so negative values are not raised to 0.
    const Case cases[] = {{0, 0, 3, 3.0, 3.0, 1.5}, {1, 1, 3, 1.5, 1.5, 1.5}, {0, 0, 0, 0.0, 0.0, 0.0},
                          {2, 0, -2, -2.0, -1.0, -1.0}};
    for (const Case& c : cases) {
        CFOPTableCell cell(c.nRow, c.nCol);
        FOPCellFrame* f = cell.GetFrame();
        f->m_LeftLine.m_nThickness = f->m_TopLine.m_nThickness = f->m_RightLine.m_nThickness = c.nThickness;
        EXPECT_EQ(cell.GetLeftInset(), c.dLeft) << c.nRow << "," << c.nCol << " t" << c.nThickness;
        EXPECT_EQ(cell.GetTopInset(), c.dTop);
        EXPECT_EQ(cell.GetRightInset(), c.dRight);
    }
}

TEST(TableCell, MadeFontsFollowTheFontMembers)
{
    const struct {
        BOOL bVertical;
        int nFontHeight;
        const char16_t* pszFace;
    } rows[] = {
        // "@" first for vertical writing, the whole name cut to the 31 characters a face holds.
        {1, 0, u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
        // Only 1 means vertical.
        {2, 20, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bVertical);
        CFOPTableCell cell;
        cell.m_strFaceName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        cell.m_bVerticalFont = r.bVertical;
        cell.m_nFontHeight = r.nFontHeight;
        cell.m_fPointSize = 15.0f;
        cell.m_nWeight = 700;
        // Only the low byte reaches the font: 0x101 becomes 1, but 0x100 becomes 0 although it is
        // not zero as a BOOL.
        cell.m_bItalic = 0x101;
        cell.m_bUnderline = 0x100;
        std::unique_ptr<CFont> font(cell.CreateCellFont(nullptr));
        LOGFONT lf{};
        ASSERT_TRUE(font->GetLogFont(&lf));
        EXPECT_EQ(CString(lf.lfFaceName), CString(r.pszFace));
        // No height of its own: the one of the point size, the member left as it was.
        EXPECT_EQ(lf.lfHeight, r.nFontHeight > 0 ? -r.nFontHeight : -FOPointSizeToHeight(15.0f, nullptr, TRUE));
        EXPECT_EQ(cell.m_nFontHeight, r.nFontHeight);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(lf.lfItalic, 1);
        EXPECT_EQ(lf.lfUnderline, 0);
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET);
    }
}

TEST(TableCell, FillBrushesByFillType)
{
    constexpr COLORREF kFill = RGB(1, 2, 3), kPattern = RGB(4, 5, 6);
    // Types 3 and 41 give pattern brushes, while 42 and -1, past either end, give the null brush
    // instead of failing. Types 1 and 2 are both solid and differ only in which of the two colours
    // they take.
    const struct {
        int nType;
        UINT nStyle;
        COLORREF crColor;  // for solid brushes
    } rows[] = {{0, BS_NULL, 0},     {1, BS_SOLID, kFill}, {2, BS_SOLID, kPattern}, {3, BS_PATTERN, 0},
                {41, BS_PATTERN, 0}, {42, BS_NULL, 0},     {-1, BS_NULL, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.nType);
        CFOPTableCell cell;
        cell.m_crFill = kFill;
        cell.m_crPattern = kPattern;
        cell.SetFillType(r.nType);
        // The caller's brush and the cell's cached one are made alike.
        std::unique_ptr<CBrush> made(cell.CreateFillBrush(0));
        // The first brush belongs to this test and is freed by the unique_ptr; the second stays
        // the cell's and must not be deleted here.
        for (CBrush* pBrush : {made.get(), cell.GetFillBrush(nullptr)}) {
            LOGBRUSH lb{};
            ASSERT_TRUE(pBrush->GetLogBrush(&lb));
            EXPECT_EQ(lb.lbStyle, r.nStyle);
            // The colour is compared for solid brushes alone, as it has no meaning for the null
            // and pattern styles.
            if (r.nStyle == BS_SOLID) {
                EXPECT_EQ(lb.lbColor, r.crColor);
            }
        }
    }
}

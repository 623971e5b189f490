// The window-like grid on screen and on the canvas: its layout, drawing, hit tests, scrolling
// commands, the mouse tracker with a clock of the test's own, sorting and cell editing.
#include "dc.h"
#include "format/formatsupport.h"
#include "gdiobj.h"
#include "grid/fopnewgridshape.h"
#include "vdp/pxdynamicgrid.h"
#include "property/fopropids.h"
#include "../support/reference_image.h"
#include "../support/scoped_restore.h"
#include "archive_bytes.h"
#include "property/foregistry.h"
#include "shape/fopagehooks.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the grid draws through its hooks.
class SpyGrid : public CFOPNewGridShape {
public:
    // One DrawButton call as the grid made it. The tests tell buttons apart by nKind, by nIndex
    // and by rect, so the rectangle is stored as it was passed, before any clipping by the DC.
    struct Button {
        int nIndex, nKind;
        CRect rect;
        BOOL bUp;
    };
    // Records first and then lets the base class draw, so the picture stays that of a plain grid
    // while the list keeps the drawing order.
    void DrawButton(CDC* pDC, int nIndex, const CRect& rect, BOOL bUp, int nKind) override
    {
        buttons.push_back({nIndex, nKind, rect, bUp});
        CFOPNewGridShape::DrawButton(pDC, nIndex, rect, bUp, nKind);
    }
    void DrawScrollBar(CDC* pDC, int nKind) override
    {
        bars.push_back(nKind);
        CFOPNewGridShape::DrawScrollBar(pDC, nKind);
    }
    // Unlike the other two hooks this one does not call the base class, so a SpyGrid's picture has
    // no row headers painted by it. pRow is kept only as a yes or no: it is null for bands below
    // the last row, which still get a header.
    void DrawRowHeader(CDC*, const CRect& rect, double, FOPGridRowArray* pRow, int nRow) override
    {
        rowHeaders.push_back({nRow, rect, pRow != nullptr});
    }
    struct RowHeader {
        int nRow;
        CRect rect;
        bool bHasRow;
    };
    // The lists grow over every OnDraw of the same grid. A test that compares two drawings has to
    // clear them in between, and back() is the last item drawn, which for rowHeaders means the
    // lowest band.
    std::vector<Button> buttons;
    std::vector<int> bars;
    std::vector<RowHeader> rowHeaders;
};

// Holds one counted reference to a shape: AddRef on entry, Release at the end of the scope. It
// cannot be copied, so one AddRef is matched by one Release even when a grid is returned from a
// function.
template <typename T>
struct ShapeRef {
    explicit ShapeRef(T* p) : ptr(p) { ptr->AddRef(); }
    // The source gives up its pointer; without setting it to null both objects would release the
    // same reference.
    ShapeRef(ShapeRef&& other) noexcept : ptr(other.ptr) { other.ptr = nullptr; }
    ~ShapeRef()
    {
        // Null after a move, when the reference belongs to another ShapeRef.
        if (ptr)
            ptr->Release();
    }
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    T* ptr;
};

// A grid at the rectangle with the columns (type, width) and rows; no sample content.
template <typename T = CFOPNewGridShape>
ShapeRef<T> MakeGrid(const CRect& rc, const std::vector<std::pair<int, int>>& columns, int nRows,
                     BOOL bTitle = TRUE)
{
    // The reference is taken right after construction, before the shape is set up, so the grid is
    // held by a counted reference during all the calls below.
    ShapeRef<T> grid(new T);
    // Set before the layout is calculated, because the title bar moves everything under it: with
    // one the header band starts at 28, without one at 4.
    grid->m_bTitleBar = bTitle;
    std::vector<FOPGridColumnDesc> desc;
    // The two blank fields of each description are an empty title and a 0; tests that need a title
    // or an alignment set it on the column afterwards.
    for (const auto& [nType, nWidth] : columns)
        desc.push_back({nType, CString(), nWidth, 0});
    grid->CreateWithColumns(rc, CString(), desc, nRows);
    // Tests read rectangles straight from the layout without drawing first, so it has to be
    // calculated here. A test that changes a flag or an offset later calls RecalcLayout again
    // before it reads them.
    grid->RecalcLayout();
    return grid;
}

// The result refers into the grid's own layout. A test that wants the rectangle from before a
// scroll or a drag must copy it into a CRect; one that keeps a reference is after the current
// value.
const CRect& R(CFOPNewGridShape& g, int n) { return g.GetLayout().rects[n]; }

// Rectangles are compared as text in the order left, top, right, bottom, so a failed check prints
// both in full, such as 4,4,296,28.
std::string Str(const CRect& r)
{
    // Four ints of at most 11 characters, three commas and the closing zero need 48 bytes, so 64
    // hold every rectangle.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

// The DrawText calls of a recording DC: text, rectangle and flags.
struct TextCall {
    std::string text;
    CRect rect;
    unsigned flags;
};
// Reads the calls back out of the DC's text log in the order they were made. Calls that only
// measure (DT_CALCRECT) are in the result too, so a test that counts texts or checks where they
// are drawn has to leave them out by their flags.
std::vector<TextCall> TextCalls(const CRecordingDC& dc)
{
    std::vector<TextCall> out;
    for (const CString& c : dc.GetCalls()) {
        const std::string s = c.ToUtf8();
        if (s.rfind("DrawText(\"", 0) != 0)
            continue;
        // The prefix DrawText(" is 10 characters long, so the text starts at 10 and ends before
        // the next quote. A drawn text that itself holds a quote would be cut there.
        const std::size_t q = s.find('"', 10);
        TextCall t;
        t.text = s.substr(10, q - 10);
        int l = 0, tp = 0, r = 0, b = 0;
        unsigned f = 0;
        // After the closing quote come the four edges in decimal and the flags in hexadecimal. A
        // line counts only when all five values were read; any other is dropped without a word.
        if (std::sscanf(s.c_str() + q + 1, ",%d,%d,%d,%d,%X", &l, &tp, &r, &b, &f) == 5) {
            t.rect.SetRect(l, tp, r, b);
            t.flags = f;
            out.push_back(t);
        }
    }
    return out;
}

// A canvas that only counts redraws.
class CountingCanvas : public FOCanvasHooks {
public:
    void InvalidateShapeRect(const CRect&) override { ++nInvalidated; }
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    // A test can change the scale between two calls, which is how the editor's font height is
    // checked at a scale of 2.
    double GetInverseScale() override { return dInverseScale; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 0; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
    int nInvalidated = 0;
    double dInverseScale = 1.0;
};

// The tracker's host with a clock of its own: a timer fires every elapse until killed.
class FakeClockHost : public FOPGridTrackHost {
public:
    // Setting a timer that is already running replaces its interval and starts it afresh from now.
    // The interval also goes into elapses, so a test can check which ones were asked for and in
    // what order, even after the timer is killed.
    void SetTrackTimer(UINT nId, UINT nElapse) override
    {
        timers[nId] = {nElapse, now + nElapse};
        elapses.push_back(nElapse);
    }
    void KillTrackTimer(UINT nId) override { timers.erase(nId); }
    CPoint GetCursorLogical() override { return cursor; }
    FOCanvasHooks* GetCanvas() override { return &canvas; }
    // Moves the clock on, firing the timers that fall due.
    void Advance(FOPGridCellAction& action, int nMs)
    {
        // The clock goes forward one millisecond at a time, so due times can be compared for
        // equality. With larger steps a due time could be jumped over and that timer would not
        // fire again.
        for (int i = 0; i < nMs; ++i) {
            ++now;
            for (auto it = timers.begin(); it != timers.end();) {
                const UINT nId = it->first;
                if (it->second.due == now) {
                    // The next due time is set before the action runs, because OnTimer may kill
                    // this timer or set it to another interval, and its change has to be the last
                    // one. A timer of 250 that is set to 10 when it fires at 250 is next due at
                    // 260.
                    it->second.due = now + it->second.elapse;
                    ++it;
                    action.OnTimer(nId);
                    // OnTimer may have erased the entry the iterator points to, so the walk goes
                    // on by key from the next higher id. This also keeps a timer from firing twice
                    // in the same millisecond.
                    it = timers.upper_bound(nId);
                } else {
                    ++it;
                }
            }
        }
    }
    struct Timer {
        UINT elapse;
        long long due;
    };
    std::map<UINT, Timer> timers;
    std::vector<UINT> elapses;
    long long now = 0;
    // The answer to GetCursorLogical: where the mouse rests while a button is held and only timers
    // run. It does not follow the points passed to OnMouseMove, so a test sets it by hand.
    CPoint cursor{0, 0};
    CountingCanvas canvas;
};

}  // namespace

// ---- Layout

TEST(NewGridLayout, TheRectanglesOfAGridWithTitleAndRowHeaders)
{
    // The frame takes 4 px on each side. Below it come 24 px of title (4 to 28) and 28 px of
    // header (28 to 56), and the cells fill the rest down to 196. The corner and the row headers
    // are 50 px wide, 4 to 54.
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 120}, {FOP_GRID_TEXT, 120}}, 3);
    EXPECT_EQ(Str(R(*grid, FOP_GR_TITLE)), "4,4,296,28");
    EXPECT_EQ(R(*grid, FOP_GR_HEADER_PRINT).top, 28);
    EXPECT_EQ(R(*grid, FOP_GR_HEADER_PRINT).bottom, 56);
    EXPECT_EQ(Str(R(*grid, FOP_GR_CELLS_PRINT)), "4,56,296,196");
    EXPECT_EQ(Str(R(*grid, FOP_GR_CORNER)), "4,28,54,56");
    EXPECT_EQ(Str(R(*grid, FOP_GR_CLOSE)), "279,6,295,26");
    EXPECT_EQ(Str(R(*grid, FOP_GR_ROW_HEADERS)), "4,28,54,196");
    // Neighbouring columns share their border pixel; the first starts after the row headers.
    EXPECT_EQ(Str(grid->CalcColumnRect(0)), "53,28,173,56");
    EXPECT_EQ(Str(grid->CalcColumnRect(1)), "172,28,292,56");

    // Without the title the parts below it move up by its 24 px: the header from 28 to 4, the
    // cells from 56 to 32.
    grid->m_bTitleBar = FALSE;
    grid->RecalcLayout();
    EXPECT_TRUE(R(*grid, FOP_GR_TITLE).IsRectEmpty());
    EXPECT_EQ(R(*grid, FOP_GR_HEADER).top, 4);
    EXPECT_EQ(R(*grid, FOP_GR_CELLS).top, 32);
}

TEST(NewGridLayout, ScrollBarsAppearWhenTheContentDoesNotFit)
{
    // Width 292 for cells; the row headers take 49 of the header extent, a bar 17.
    struct Case {
        // The header extent of one column is 49 plus its width less 1. For 237 that is 285, within
        // 292 but beyond the 275 left next to a vertical bar. The 20 rows of 22 px need that bar,
        // so its 17 px bring on the horizontal one as well.
        int nWidth, nRows;
        bool bHorz, bVert;
    } cases[] = {
        {200, 3, false, false},  // 248 wide, 66 high
        {200, 20, false, true},  // fits beside the vertical bar
        {237, 20, true, true},   // 285 wide: fits only without the vertical bar
        {400, 3, true, false},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, c.nWidth}}, c.nRows);
        EXPECT_EQ(!R(*grid, FOP_GR_HBAR).IsRectEmpty(), c.bHorz) << c.nWidth << "/" << c.nRows;
        EXPECT_EQ(!R(*grid, FOP_GR_VBAR).IsRectEmpty(), c.bVert) << c.nWidth << "/" << c.nRows;
        const CRect& cells = R(*grid, FOP_GR_CELLS);
        // A bar takes its 17 px from the cells: 296 - 17 = 279 on the right, 196 - 17 = 179 at the
        // bottom.
        EXPECT_EQ(cells.right, c.bVert ? 279 : 296);
        EXPECT_EQ(cells.bottom, c.bHorz ? 179 : 196);
    }
}

TEST(NewGridLayout, BarsButtonsThumbsAndPageRegionsAtTwoOffsets)
{
    // One column 400 wide and 20 rows: content 448 x 440 in a cell area of 275 x 123; the
    // thumbs' ratios are 448 / 191 and 440 / 117.
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 400}}, 20);
    EXPECT_EQ(grid->GetHeaderExtent(), CSize(448, 28));
    EXPECT_EQ(grid->GetContentSize(), CSize(448, 440));
    struct Case {
        // The second case lists only the parts that move with the offset. Arrows, tracks and the
        // cell area stay where the first case has them.
        CPoint scroll;
        std::vector<std::pair<int, const char*>> rects;
    } cases[] = {
        {{0, 0},
         {{FOP_GR_CELLS, "4,56,279,179"}, {FOP_GR_CELLS_PRINT, "4,56,296,196"}, {FOP_GR_HEADER, "4,28,279,56"},
          {FOP_GR_HEADER_PRINT, "4,28,296,56"}, {FOP_GR_HBAR, "4,179,279,196"}, {FOP_GR_HBAR_RIGHT, "54,179,279,196"},
          {FOP_GR_LEFT_ARROW, "54,179,71,196"}, {FOP_GR_RIGHT_ARROW, "262,179,279,196"}, {FOP_GR_HTRACK, "71,179,262,196"},
          {FOP_GR_HTHUMB, "71,179,187,196"}, {FOP_GR_PAGE_LEFT, "71,179,71,196"}, {FOP_GR_PAGE_RIGHT, "187,179,262,196"},
          {FOP_GR_VBAR, "279,28,296,196"}, {FOP_GR_VBAR_ABOVE, "279,28,296,179"}, {FOP_GR_UP_ARROW, "279,28,296,45"},
          {FOP_GR_DOWN_ARROW, "279,162,296,179"}, {FOP_GR_VTRACK, "279,45,296,162"}, {FOP_GR_VTHUMB, "279,45,296,77"},
          {FOP_GR_PAGE_UP, "279,45,296,45"}, {FOP_GR_PAGE_DOWN, "279,77,296,162"}, {FOP_GR_ROW_HEADERS, "4,28,54,179"},
          {FOP_GR_CONTENT, "0,0,448,440"}, {FOP_GR_PASSIVE_A, "0,0,0,0"}, {FOP_GR_PASSIVE_B, "0,0,0,0"}}},
        {{100, 30},
         {{FOP_GR_HTHUMB, "113,179,230,196"}, {FOP_GR_PAGE_LEFT, "71,179,113,196"}, {FOP_GR_PAGE_RIGHT, "230,179,262,196"},
          {FOP_GR_VTHUMB, "279,52,296,85"}, {FOP_GR_PAGE_UP, "279,45,296,52"}, {FOP_GR_PAGE_DOWN, "279,85,296,162"}}},
    };
    for (const Case& c : cases) {
        // SetScrollPosition alone does not move the thumbs the test reads, so the layout is
        // calculated after it. A thumb starts at the offset divided by the ratio, cut to whole
        // pixels: 100 x 191 / 448 gives 42, so 71 + 42 = 113, and 30 x 117 / 440 gives 7, so 45 +
        // 7 = 52.
        grid->SetScrollPosition(c.scroll);
        grid->RecalcLayout();
        EXPECT_EQ(grid->GetScrollPosition(), c.scroll);
        for (const auto& [n, want] : c.rects)
            EXPECT_EQ(Str(R(*grid, n)), want) << "rectangle " << n << " at " << c.scroll.x << "," << c.scroll.y;
    }
    // Scrolled by 30: row 1 is the first visible, 8 px above the cell area, and row 8 the last.
    int nFirst = 0, nLast = 0, nTop = 0;
    // Row 1 starts at 56 + 22 - 30 = 48. The top handed back is that of the first visible row and
    // may lie above the cell area.
    grid->GetVisibleRows(R(*grid, FOP_GR_CELLS), nFirst, nLast, nTop);
    EXPECT_EQ(nFirst, 1);
    EXPECT_EQ(nTop, 48);
    EXPECT_EQ(nLast, 8);
    // The arguments are row, column, first visible row, its top and the horizontal offset. Column
    // 0 spans 53 to 453; moved left by 100 and taken in by 1 px on both sides this gives -46 to
    // 352. The height is 23, the row's 22 and the line shared with the next row.
    EXPECT_EQ(Str(grid->CalcCellRect(1, 0, 1, 48, 100)), "-46,48,352,71");
    // After a reset the grid's own rectangle stays and the cell area is empty until the next
    // RecalcLayout.
    grid->GetLayout().Reset();
    EXPECT_EQ(Str(R(*grid, FOP_GR_GRID)), "0,0,300,200");
    EXPECT_TRUE(R(*grid, FOP_GR_CELLS).IsRectEmpty());

    // Offsets fall back to 0 once their bar is gone; without row headers the bar starts at the
    // grid's edge and the first column at the corner's left.
    auto small = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2);
    small->SetScrollPosition(CPoint(40, 30));
    // The offset is brought back into range by the layout and not by the setter. Here 149 x 44 px
    // of content fit without bars, so both offsets become 0.
    small->RecalcLayout();
    EXPECT_EQ(small->GetScrollPosition(), CPoint(0, 0));
    auto bare = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 400}}, 2);
    bare->m_bRowHeader = FALSE;
    bare->RecalcLayout();
    EXPECT_TRUE(R(*bare, FOP_GR_ROW_HEADERS).IsRectEmpty());
    EXPECT_EQ(Str(R(*bare, FOP_GR_HBAR_RIGHT)), "4,179,296,196");
    // Without row headers the 49 px are gone and the extent is the column's 400 less its shared
    // border pixel.
    EXPECT_EQ(bare->GetHeaderExtent().cx, 399);
    EXPECT_EQ(Str(bare->CalcColumnRect(0)), "4,28,404,56");
    // Without columns the cell area starts right below the title bar.
    auto none = MakeGrid(CRect(0, 0, 300, 200), {}, 0);
    EXPECT_EQ(Str(R(*none, FOP_GR_CELLS)), "4,28,296,196");
}

// A grid scrolled to its right end and its bottom stays at both ends when it is resized.
TEST(NewGridLayout, AResizedGridStaysScrolledToItsEnds)
{
    // One column 600 wide and 20 rows: content 648 x 440.
    struct Case {
        double dScale;
        CPoint ptScroll;
    } cases[] = {
        {1.2, {313, 278}},  // cells 335 x 163
        {0.8, {433, 358}},  // cells 215 x 83
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 600}}, 20);
        // Command 3 goes to the right end and 1 to the bottom. With cells of 275 x 123 this is 648
        // - 275 = 373 and 440 - 123 + 1 = 318; the vertical end lies one pixel further than the
        // plain difference.
        grid->OnScroll(nullptr, 3, FALSE);
        grid->OnScroll(nullptr, 1, FALSE);
        grid->RecalcLayout();
        CRecordingDC dc(420, 320);
        grid->OnDraw(&dc);
        ASSERT_EQ(grid->GetScrollPosition(), CPoint(373, 318));
        // At 1.2 the grid is 360 x 240 and its cells 335 x 163, so the ends are 648 - 335 = 313
        // and 440 - 163 + 1 = 278. Growing must lower the offsets and shrinking must raise them,
        // which a mere check against the upper limit would not do.
        grid->ScaleShape(c.dScale, c.dScale);
        // The offsets are read after a drawing at the new size, the same order as on screen.
        grid->OnDraw(&dc);
        EXPECT_EQ(grid->GetScrollPosition(), c.ptScroll) << c.dScale;
    }
}

// Runs thumbs through sizes where the plain ratio fails. 20000 rows are 440000 px high, so a thumb
// in true proportion would be a small part of one pixel in a track of 117.
TEST(NewGridLayout, ThumbsKeepTheirSizeAndStayInTheirTrack)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 3000}}, 20000);
    // The last values of both lists, 440000 and 2800, lie past the furthest offsets, so the thumbs
    // must stay in their tracks for positions out of range too.
    for (int y : {0, 100, 439000, 440000}) {
        for (int x : {0, 2000, 2800}) {
            grid->SetScrollPosition(CPoint(x, y));
            grid->RecalcLayout();
            const CRect& ht = R(*grid, FOP_GR_HTHUMB);
            const CRect& htrack = R(*grid, FOP_GR_HTRACK);
            EXPECT_GE(ht.Width(), 5);
            EXPECT_GE(ht.left, htrack.left);
            EXPECT_LE(ht.right, htrack.right);
            const CRect& vt = R(*grid, FOP_GR_VTHUMB);
            const CRect& vtrack = R(*grid, FOP_GR_VTRACK);
            EXPECT_GE(vt.Height(), 5) << y;
            EXPECT_GE(vt.top, vtrack.top) << y;
            EXPECT_LE(vt.bottom, vtrack.bottom) << y;
        }
    }
}

TEST(NewGridLayout, ABarOnlyTwoButtonsLongHasNoThumb)
{
    // The horizontal bar right of the row headers: 95 - 4 - 4 - 50 = 37 < 2 x 17 + 1.
    auto grid = MakeGrid(CRect(0, 0, 92, 200), {{FOP_GRID_TEXT, 400}}, 2);
    // The bar runs from 54 to 92 - 4 = 88, which is 34 px and just room for two buttons of 17.
    // Nothing is left for a track, so the thumb and both page regions are empty.
    EXPECT_EQ(R(*grid, FOP_GR_HBAR_RIGHT).Width(), 34);
    EXPECT_TRUE(R(*grid, FOP_GR_HTHUMB).IsRectEmpty());
    EXPECT_TRUE(R(*grid, FOP_GR_PAGE_LEFT).IsRectEmpty());
    EXPECT_TRUE(R(*grid, FOP_GR_PAGE_RIGHT).IsRectEmpty());
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    const CRect& track = R(*grid, FOP_GR_HBAR_RIGHT);
    // The first pixel after the left button. With no track between them it already belongs to the
    // right button.
    grid->HitTest(track.left + 17, track.top + 3, nArea, nCode, nColumn, nRow, FALSE);
    EXPECT_EQ(nArea, FOP_GA_HBAR);
    EXPECT_EQ(nCode, FOP_GH_RIGHT);
    CRecordingDC dc(120, 220);
    // There is no expectation on this call: it shows that a grid with an empty thumb and empty
    // page regions can be drawn to the end.
    grid->OnDraw(&dc);
}

// ---- Drawing

TEST(NewGridDraw, AlignmentFourPutsNumbersByTheirSign)
{
    // The three values cover the three signs: positive, negative and zero each get a rectangle or
    // flags of their own under alignment 4.
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_NUMBER, 150}}, 3, FALSE);
    grid->GetColumn(0)->m_nAlignment = 4;
    grid->GetColumn(0)->m_nDecimals = 1;
    grid->GetCell(0, 0)->SetDouble(12.5);
    grid->GetCell(1, 0)->SetDouble(-3);
    grid->GetCell(2, 0)->SetDouble(0);
    CRecordingDC dc(320, 220);
    grid->OnDraw(&dc);
    std::map<std::string, TextCall> byText;
    for (const TextCall& t : TextCalls(dc))
        byText[t.text] = t;
    // Numbers are written without a leading zero.
    ASSERT_TRUE(byText.count("12.5") && byText.count("-3.0") && byText.count(".0"));
    // The negative number gets the whole text rectangle and is the measure for the other two. It
    // is a copy, since the same values are used again after the second drawing.
    const CRect full = byText["-3.0"].rect;
    EXPECT_TRUE(byText["-3.0"].flags & DT_RIGHT);
    EXPECT_EQ(byText["12.5"].rect.left, full.left);
    // The positive number is still set to the right, but in a rectangle that ends a third of the
    // width earlier, so the two signs form two columns. A width of 140 px moves the edge by 46.
    EXPECT_EQ(byText["12.5"].rect.right, full.right - full.Width() / 3);
    EXPECT_TRUE(byText["12.5"].flags & DT_RIGHT);
    EXPECT_EQ(byText[".0"].rect.right, full.right);
    EXPECT_EQ(byText[".0"].flags & (DT_RIGHT | DT_CENTER), DT_RIGHT | DT_CENTER);

    // Alignment 5 the other way round.
    grid->GetColumn(0)->m_nAlignment = 5;
    // The log keeps growing from one drawing to the next; without this the loop would also meet
    // the texts placed by alignment 4.
    dc.ClearCalls();
    grid->OnDraw(&dc);
    for (const TextCall& t : TextCalls(dc)) {
        if (t.text == "12.5") {
            EXPECT_EQ(t.rect.right, full.right);
        }
        if (t.text == "-3.0") {
            EXPECT_EQ(t.rect.right, full.right - full.Width() / 3);
        }
    }
}

// Checks which colour wins for a number: the cell's own before the column's sign colours, and
// these before the column's text colour. The grid's font colour is set as well and must not show
// up in any cell.
TEST(NewGridDraw, NumberCellsTakeTheirOwnColourOrTheColumnsBySign)
{
    const COLORREF crColumn = RGB(0, 0, 160), crFont = RGB(0, 160, 0), crOwn = RGB(200, 0, 0),
                   crNegative = RGB(200, 0, 200), crPositive = RGB(0, 160, 160);
    const std::vector<COLORREF> candidates = {crColumn, crFont, crOwn, crNegative, crPositive};
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_NUMBER, 150}}, 4, FALSE);
    FOPGridColumn* pColumn = grid->GetColumn(0);
    pColumn->m_nDecimals = 0;
    pColumn->m_crText = crColumn;
    grid->SetPropColor(P_ID_FONT_COLOR, crFont);
    grid->GetCell(0, 0)->SetDouble(1);
    grid->GetCell(1, 0)->SetDouble(2);
    grid->GetCell(1, 0)->m_crText = crOwn;
    grid->GetCell(2, 0)->SetDouble(-3);
    grid->GetCell(3, 0)->SetDouble(-4);
    grid->GetCell(3, 0)->m_crText = crOwn;
    // For each number, the candidate colour nearest to the strongest ink of its text.
    auto inks = [&] {
        // Each call draws into a fresh DC, so the second result holds no ink from the first.
        CRecordingDC dc(320, 220);
        grid->OnDraw(&dc);
        const QImage& image = *dc.GetImage();
        std::map<std::string, COLORREF> out;
        for (const TextCall& t : TextCalls(dc)) {
            const CRect r(std::max(0, t.rect.left), std::max(0, t.rect.top), std::min(image.width(), t.rect.right),
                          std::min(image.height(), t.rect.bottom));
            // A measuring call draws nothing, and its rectangle would yield only background. The
            // rectangle is cut to the image first because pixelColor needs points inside it.
            if (r.IsRectEmpty() || (t.flags & DT_CALCRECT))
                continue;
            // The corner of the text rectangle stands for the ground the text is drawn on, which
            // differs between the row bands.
            const QColor bg = image.pixelColor(r.left, r.top);
            auto dist = [](const QColor& a, int rr, int gg, int bb) {
                return (a.red() - rr) * (a.red() - rr) + (a.green() - gg) * (a.green() - gg) +
                       (a.blue() - bb) * (a.blue() - bb);
            };
            // Smoothed glyph edges are mixtures of text and ground, so the pixel furthest from the
            // ground is taken as the ink. It need not match the set colour exactly; the nearest
            // candidate decides.
            QColor ink = bg;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (dist(c, bg.red(), bg.green(), bg.blue()) > dist(ink, bg.red(), bg.green(), bg.blue()))
                        ink = c;
                }
            COLORREF best = candidates.front();
            for (COLORREF cr : candidates)
                if (dist(ink, GetRValue(cr), GetGValue(cr), GetBValue(cr)) <
                    dist(ink, GetRValue(best), GetGValue(best), GetBValue(best)))
                    best = cr;
            out[t.text] = best;
        }
        return out;
    };
    EXPECT_EQ(inks(), (std::map<std::string, COLORREF>{{"1", crColumn}, {"2", crOwn}, {"-3", crColumn}, {"-4", crOwn}}));

    // With both sign colours the automatic cells follow the sign; the others keep their own.
    pColumn->m_crNegative = crNegative;
    // Both sign colours are set by now. Cells 1 and -3 change to them, while 2 and -4 keep the
    // colour set on the cell itself.
    pColumn->m_crPositive = crPositive;
    EXPECT_EQ(inks(), (std::map<std::string, COLORREF>{{"1", crPositive}, {"2", crOwn}, {"-3", crNegative}, {"-4", crOwn}}));
}

TEST(NewGridDraw, TheSelectedCellShowsItsFocusFrameAndNoText)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 2, FALSE);
    grid->GetCell(0, 0)->SetText(u"first");
    grid->GetCell(0, 1)->SetText(u"second");
    // The offset and the first row are 0 because the grid is not scrolled, so the top of the cell
    // area is the top of row 0.
    const CRect rc = grid->CalcCellRect(0, 1, 0, R(*grid, FOP_GR_CELLS).top, 0);
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    // Collects all marked cells and not just the expected one, so a mark left behind on the cell
    // clicked before would be noticed.
    auto selected = [&] {
        std::vector<FOPGridCell*> cells;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                if (grid->GetCell(r, c)->m_bSelected)
                    cells.push_back(grid->GetCell(r, c));
        return cells;
    };
    // A click on another cell first moves the mark there.
    const CRect rcOther = grid->CalcCellRect(1, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
    ASSERT_EQ(grid->HitTest(rcOther.left + 5, rcOther.top + 5, nArea, nCode, nColumn, nRow, TRUE), grid->GetCell(1, 0));
    // With TRUE as its last argument HitTest does more than look: it marks the cell, clears the
    // earlier mark and makes the cell the edited one. The editing tests use the same call to
    // choose the cell that EndCellEdit writes to.
    FOPGridCell* pHit = grid->HitTest(rc.left + 5, rc.top + 5, nArea, nCode, nColumn, nRow, TRUE);
    ASSERT_EQ(pHit, grid->GetCell(0, 1));
    EXPECT_EQ(grid->GetEditedCell(), pHit);
    EXPECT_EQ(selected(), std::vector<FOPGridCell*>{pHit});

    CRecordingDC dc(320, 220);
    grid->OnDraw(&dc);
    std::vector<std::string> texts;
    for (const TextCall& t : TextCalls(dc))
        texts.push_back(t.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "first"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "second"), texts.end());
    // The frame in the active caption colour one pixel inside the cell.
    const QImage& img = *dc.GetImage();
    // QImage gives the pixel as red, green, blue from the high byte down, so 0x000080 is a dark
    // blue. Read as a COLORREF the same number would be a dark red.
    EXPECT_EQ(img.pixel(rc.left + 1, rc.top + 5) & 0xFFFFFF, 0x000080u);
}

// The cell area is 164 px high and two rows fill only 44 of it. The bands, each with its header,
// must go on in steps of 22 px until the bottom is covered, which takes 8 of them.
TEST(NewGridDraw, RowBandsAndRowHeadersGoOnBelowTheLastRow)
{
    ShapeRef<SpyGrid> grid = MakeGrid<SpyGrid>(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2, FALSE);
    CImageDC dc(320, 220);
    grid->OnDraw(&dc);
    const CRect& body = R(*grid, FOP_GR_CELLS);
    ASSERT_FALSE(grid->rowHeaders.empty());
    EXPECT_GE(grid->rowHeaders.back().rect.bottom, body.bottom);
    EXPECT_GT(grid->rowHeaders.size(), 2u);
    EXPECT_FALSE(grid->rowHeaders.back().bHasRow);
    // Row 3 (odd, no row of its own) in the pattern colour, row 4 in the background.
    const QImage& img = *dc.GetImage();
    // x is 84, inside column 0 (53 to 153) and clear of the row headers. The 10 px added to y lead
    // to the middle of the band, away from the grid lines.
    const int x = body.left + 80;
    EXPECT_EQ(img.pixel(x, body.top + 3 * 22 + 10) & 0xFFFFFF, 0xCCFFFFu);  // red 204, green and blue 255
    EXPECT_EQ(img.pixel(x, body.top + 4 * 22 + 10) & 0xFFFFFF, 0xFFFFFFu);
}

// Drawn into a clip of a narrow column across every row, or of a narrow row across every column,
// a grid is its whole drawing there: the bands, lines and dots met are those of the clip's own
// direction.
TEST(NewGridDraw, DrawnIntoANarrowClipAGridIsItsWholeDrawingThere)
{
    struct Row {
        const char* what;
        bool bDynamic;
        int nLineStyle;  // 0 solid, 1 a dotted pen, 2 a pixel every 4
    } const rows[] = {{"grid, solid lines", false, 0},
                      {"grid, lines of pixels", false, 2},
                      {"dynamic table, solid lines", true, 0},
                      {"dynamic table, lines of pixels", true, 2}};
    // The first clip crosses the border between the row headers and column 0 over the full height;
    // the second crosses several rows over the full width.
    const CRect clips[] = {CRect(40, 0, 60, 220), CRect(0, 88, 320, 118)};
    for (const Row& row : rows)
        for (const CRect& clip : clips) {
            SCOPED_TRACE(std::string(row.what) + ", clip " + Str(clip));
            // Builds a new grid for each clip, so nothing kept from an earlier drawing can help
            // the clipped one. The return type is named because the two branches would otherwise
            // give different pointer types.
            const auto make = [&]() -> ShapeRef<CFOPNewGridShape> {
                if (!row.bDynamic)
                    return MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 6);
                auto* p = new CZelDynamicGridShape;
                // The mappings must be there before Create, which makes the columns from them.
                p->m_mappings = {{u"Name", u"n1"}, {u"City", u"c1"}};
                p->Create(CRect(0, 0, 300, 200));
                return ShapeRef<CFOPNewGridShape>(p);
            };
            ShapeRef<CFOPNewGridShape> grid = make();
            grid->m_nGridLineStyle = row.nLineStyle;
            CImageDC whole(320, 220);
            grid->OnDraw(&whole);
            CImageDC clipped(320, 220);
            // The clip is set before the drawing, so the grid can skip what lies outside. Only
            // pixels inside the clip are compared, as those outside stay blank in this image.
            clipped.IntersectClipRect(&clip);
            grid->OnDraw(&clipped);
            const QImage& a = *whole.GetImage();
            const QImage& b = *clipped.GetImage();
            int nDiffering = 0;
            for (int y = clip.top; y < clip.bottom; ++y)
                for (int x = clip.left; x < clip.right; ++x)
                    nDiffering += a.pixel(x, y) != b.pixel(x, y);
            EXPECT_EQ(nDiffering, 0);
        }
}

TEST(NewGridDraw, PrintingDrawsNoScrollBarsNorCloseBoxAndUsesThePrintRectangles)
{
    // Two columns of 200 and 30 rows are too wide and too high for the cell area, so on screen
    // both bars are present and their absence in print means something.
    ShapeRef<SpyGrid> grid = MakeGrid<SpyGrid>(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 200}, {FOP_GRID_TEXT, 200}}, 30);
    CImageDC screen(320, 220);
    grid->OnDraw(&screen);
    EXPECT_EQ(grid->bars, (std::vector<int>{100, 101}));
    auto closeBoxes = [&] {
        // The close box is found by its rectangle, which no other button shares, and not by its
        // kind or index.
        return std::count_if(grid->buttons.begin(), grid->buttons.end(),
                             [&](const SpyGrid::Button& b) { return b.rect == R(*grid, FOP_GR_CLOSE); });
    };
    EXPECT_EQ(closeBoxes(), 1);
    // Taken before the lists are cleared: the top of the lowest band on screen, where the cells
    // end at 179. In print they reach 196, the bottom that includes the space of the bar.
    const int nScreenBottom = grid->rowHeaders.back().rect.top;

    grid->buttons.clear();
    grid->bars.clear();
    grid->rowHeaders.clear();
    CImageDC printer(320, 220);
    // This flag on the DC is the only difference between the two drawings; the grid and its layout
    // stay the same.
    printer.m_bPrinting = TRUE;
    grid->OnDraw(&printer);
    EXPECT_TRUE(grid->bars.empty());
    EXPECT_EQ(closeBoxes(), 0);
    // The bands reach the print body's bottom, the headers the print band's right edge.
    EXPECT_GT(grid->rowHeaders.back().rect.top, nScreenBottom);
    EXPECT_GE(grid->rowHeaders.back().rect.bottom, R(*grid, FOP_GR_CELLS_PRINT).bottom);
    int nRight = 0;
    // Kind 101 are the column headers. The furthest right edge among them shows how far the header
    // band was filled.
    for (const SpyGrid::Button& b : grid->buttons)
        if (b.nKind == 101)
            nRight = std::max(nRight, static_cast<int>(b.rect.right));
    EXPECT_EQ(nRight, R(*grid, FOP_GR_HEADER_PRINT).right);
}

// No columns means no header band, no corner, no rows and no bars. The close box is the single
// button left, as it belongs to the title bar.
TEST(NewGridDraw, AGridWithoutColumnsDrawsItsFrameAndTitleOnly)
{
    ShapeRef<SpyGrid> grid = MakeGrid<SpyGrid>(CRect(0, 0, 200, 120), {}, 0);
    CImageDC dc(220, 140);
    grid->OnDraw(&dc);
    ASSERT_EQ(grid->buttons.size(), 1u);  // the close box
    EXPECT_EQ(grid->buttons[0].rect, R(*grid, FOP_GR_CLOSE));
    EXPECT_TRUE(grid->bars.empty());
    EXPECT_TRUE(grid->rowHeaders.empty());
}

TEST(NewGridDraw, PixelsMatchTheReference)
{
    // No texts, so the picture does not depend on fonts.
    auto grid = MakeGrid(CRect(0, 0, 240, 150), {{FOP_GRID_TEXT, 90}, {FOP_GRID_TEXT, 160}}, 8);
    // The settings put the parts with the most drawing code into one picture: the sort mark, a
    // selected column and dotted lines. Both columns and the 8 rows also exceed the 240 x 150
    // grid, so the two scroll bars are in it.
    grid->GetColumn(1)->m_nSortDirection = 1;
    grid->GetColumn(1)->m_bSelected = TRUE;
    grid->m_nGridLineStyle = 1;
    CImageDC dc(240, 150);
    grid->OnDraw(&dc);
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/grid",
                                     "newgrid.png");
}

namespace {

// The COLORREF of an image pixel.
COLORREF PixelRef(const QImage& image, int x, int y)
{
    // QImage keeps red in the high byte and COLORREF in the low one, so the bytes change places:
    // an image pixel 0xCCFFFF becomes 0xFFFFCC. The mask takes off alpha, which would otherwise
    // spoil every comparison.
    const unsigned c = image.pixel(x, y) & 0xFFFFFF;
    return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

}  // namespace

TEST(NewGridDraw, FrameAndButtonEdgesByKindAndState)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2);
    {
        CImageDC dc(320, 220);
        // DrawFrame is called alone, so no title, header or cell lies over the middle point that
        // is checked last.
        grid->DrawFrame(&dc);
        const QImage& im = *dc.GetImage();
        // Light grey and white along the left and top, black and grey along the right and bottom.
        const std::pair<CPoint, COLORREF> frame[] = {
            {{0, 100}, 0xC0C0C0}, {{150, 0}, 0xC0C0C0}, {{1, 100}, 0xFFFFFF}, {{150, 1}, 0xFFFFFF},
            {{299, 100}, 0x000000}, {{150, 199}, 0x000000}, {{298, 100}, 0x808080}, {{150, 198}, 0x808080},
            {{150, 100}, GetSysColor(COLOR_BTNFACE)},
        };
        for (const auto& [pt, cr] : frame)
            EXPECT_EQ(PixelRef(im, pt.x, pt.y), cr) << pt.x << "," << pt.y;
    }
    // The green of the ground appears in no button part. Where the middle is still green after
    // DrawButton, the face was left unfilled.
    const COLORREF face = GetSysColor(COLOR_BTNFACE), kGround = RGB(0, 255, 0);
    struct Case {
        int nIndex, nKind;
        BOOL bUp;
        // The colours of the outer edge and of the one a pixel further in, each first for left and
        // top and then for right and bottom, and last the colour at the centre.
        COLORREF outerLT, outerRB, innerLT, innerRB, middle;
    } cases[] = {
        {0, 101, TRUE, 0x000000, 0x000000, 0xFFFFFF, 0x808080, kGround},  // a header keeps its face unfilled
        {0, 101, FALSE, 0x000000, 0x000000, face, face, kGround},
        {-1, 3, TRUE, 0x000000, 0x000000, 0xFFFFFF, 0x808080, face},
        {-1, 3, FALSE, 0x808080, 0x808080, face, face, face},
        {-1, 0, TRUE, 0xDFDFDF, 0x000000, 0xFFFFFF, 0x808080, face},
        {-1, 0, FALSE, 0x808080, 0x808080, face, face, face},
        {-1, 108, TRUE, 0xDFDFDF, 0x000000, 0xFFFFFF, 0x808080, 0x000000},  // the arrow's triangle
    };
    for (const Case& c : cases) {
        CImageDC dc(100, 60);
        dc.FillSolidRect(0, 0, 100, 60, kGround);
        // Right and bottom of a CRect are not part of it, so for 10,10,60,40 the last pixels are
        // 59 and 39, and the inner edges lie at 11, 58 and 38.
        grid->DrawButton(&dc, c.nIndex, CRect(10, 10, 60, 40), c.bUp, c.nKind);
        const QImage& im = *dc.GetImage();
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << (c.bUp ? " up" : " pressed"));
        EXPECT_EQ(PixelRef(im, 10, 25), c.outerLT);
        EXPECT_EQ(PixelRef(im, 30, 10), c.outerLT);
        EXPECT_EQ(PixelRef(im, 59, 25), c.outerRB);
        EXPECT_EQ(PixelRef(im, 30, 39), c.outerRB);
        EXPECT_EQ(PixelRef(im, 11, 25), c.innerLT);
        EXPECT_EQ(PixelRef(im, 30, 11), c.innerLT);
        EXPECT_EQ(PixelRef(im, 58, 25), c.innerRB);
        EXPECT_EQ(PixelRef(im, 30, 38), c.innerRB);
        EXPECT_EQ(PixelRef(im, 35, 25), c.middle);
    }
}

// Checks text rectangles and not pixels, so the result does not depend on the font. Measuring
// calls are left out, since they may carry the same text with another rectangle.
TEST(NewGridDraw, CaptionAndHeaderTitlesKeepTheirRoom)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 2);
    grid->SetCaption(u"Caption");
    grid->GetColumn(0)->m_strTitle = u"Alpha";
    grid->GetColumn(1)->m_strTitle = u"Beta";
    grid->GetColumn(1)->m_nSortDirection = 1;
    grid->GetColumn(1)->m_bHeaderUp = FALSE;
    CRecordingDC dc(320, 220);
    grid->OnDraw(&dc);
    std::map<std::string, TextCall> by;
    for (const TextCall& t : TextCalls(dc))
        if (!(t.flags & DT_CALCRECT))
            by[t.text] = t;
    ASSERT_TRUE(by.count("Caption") && by.count("Alpha") && by.count("Beta"));
    // The caption right of the icon's square (title 4..296 less 2, a 20 px square, 2 px, 4 px).
    EXPECT_EQ(by["Caption"].rect.left, 32);
    // The title ends at 296; less the same 2 px and 4 px as on the left this leaves 290.
    EXPECT_EQ(by["Caption"].rect.right, 290);
    EXPECT_EQ(by["Caption"].flags & (DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_RIGHT), unsigned(DT_SINGLELINE | DT_VCENTER));
    // A header's title in its face less 4 px; pressed 2 right and 1 down; 12 px kept for the
    // sort mark.
    const CRect c0 = grid->CalcColumnRect(0), c1 = grid->CalcColumnRect(1);
    EXPECT_EQ(by["Alpha"].rect.left, c0.left + 6);
    EXPECT_EQ(by["Alpha"].rect.right, c0.right - 6);
    const unsigned kTitleFlags = DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER;
    EXPECT_EQ(by["Alpha"].flags & kTitleFlags, kTitleFlags);
    EXPECT_EQ(by["Beta"].rect.left, c1.left + 8);
    // Column 1 spans 152 to 252. Pressed and with a sort mark its title runs from 160 to 236,
    // where an unpressed one without a mark would run from 158 to 246.
    EXPECT_EQ(by["Beta"].rect.right, c1.right - 6 + 2 - 12);
    EXPECT_EQ(by["Beta"].rect.top, by["Alpha"].rect.top + 1);
}

TEST(NewGridDraw, TheHeaderBandCutsTheCornerAndFillsItsEnd)
{
    // Picks the buttons of one kind whose top is at nTop, so buttons of the same kind in other
    // places do not count. Index and rectangle go into one string, and the order of the list is
    // the order of drawing.
    auto buttonsOf = [](SpyGrid& grid, int nKind, int nTop) {
        std::vector<std::string> out;
        for (const SpyGrid::Button& b : grid.buttons)
            if (b.nKind == nKind && b.rect.top == nTop)
                out.push_back(std::to_string(b.nIndex) + ":" + Str(b.rect));
        return out;
    };
    CImageDC dc(320, 220);
    // A band narrower than the corner: the corner is cut and no header is drawn.
    ShapeRef<SpyGrid> narrow = MakeGrid<SpyGrid>(CRect(0, 0, 40, 200), {{FOP_GRID_TEXT, 100}}, 2);
    narrow->OnDraw(&dc);
    // The band spans 4 to 36, so the corner ends at 36 and not at its usual 54.
    EXPECT_EQ(buttonsOf(*narrow, 3, 28), std::vector<std::string>{"-1:4,28,36,56"});
    EXPECT_TRUE(buttonsOf(*narrow, 101, 28).empty());
    // Room right of the last header is a plain button from its right edge - 1.
    ShapeRef<SpyGrid> grid = MakeGrid<SpyGrid>(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2);
    grid->OnDraw(&dc);
    EXPECT_EQ(buttonsOf(*grid, 3, 28), (std::vector<std::string>{"-1:4,28,54,56", "-1:152,28,296,56"}));
    EXPECT_EQ(buttonsOf(*grid, 101, 28), std::vector<std::string>{"0:53,28,153,56"});
    // Scrolled: headers shift left, the one past the band's end is cut there and is the last.
    ShapeRef<SpyGrid> wide =
        MakeGrid<SpyGrid>(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 300}, {FOP_GRID_TEXT, 100}}, 2);
    // Column 0 moves from 53 to -7 and column 1 from 152 to 92. Column 1 would end at 392 and is
    // cut at the band's end, 296; column 2 would start beyond it, so two headers are drawn and no
    // filling button.
    wide->SetScrollPosition(CPoint(60, 0));
    wide->RecalcLayout();
    wide->OnDraw(&dc);
    EXPECT_EQ(buttonsOf(*wide, 101, 28), (std::vector<std::string>{"0:-7,28,93,56", "1:92,28,296,56"}));
    EXPECT_EQ(buttonsOf(*wide, 3, 28), std::vector<std::string>{"-1:4,28,54,56"});
}

TEST(NewGridDraw, SelectedColumnFillsAndGridLineStyles)
{
    const COLORREF kRed = RGB(255, 0, 0);
    for (BOOL bToBottom : {TRUE, FALSE}) {
        auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 2);
        grid->GetColumn(0)->m_bSelected = TRUE;
        grid->GetColumn(0)->m_crBack = kRed;
        grid->m_bFillSelectedToBottom = bToBottom;
        CImageDC dc(320, 220);
        grid->OnDraw(&dc);
        const QImage& im = *dc.GetImage();
        SCOPED_TRACE(bToBottom);
        // Column 0 spans 53..153; the fill keeps off its right border pixel and the row headers.
        EXPECT_EQ(PixelRef(im, 54, 60), kRed);
        EXPECT_EQ(PixelRef(im, 151, 60), kRed);
        EXPECT_NE(PixelRef(im, 52, 60), kRed);
        // The grid lines: under each row band and at the column's right edge - 1.
        EXPECT_EQ(PixelRef(im, 120, 78), 0xC0C0C0u);
        // The cells start at 56 and rows are 22 px high, so the lines under the two rows lie at 78
        // and 100.
        EXPECT_EQ(PixelRef(im, 120, 100), 0xC0C0C0u);
        EXPECT_EQ(PixelRef(im, 152, 150), 0xC0C0C0u);
        // Below the two rows only when the fill goes to the bottom.
        EXPECT_EQ(PixelRef(im, 120, 101) == kRed, bool(bToBottom));
        EXPECT_EQ(PixelRef(im, 120, 150) == kRed, bool(bToBottom));
    }
    struct Style {
        int nStyle;
        const char* pattern;  // 16 pixels down the vertical line
        const char* rowPattern;  // 16 pixels along the line under the first row
    } styles[] = {
        {-1, "................", "................"},
        {0, "################", "################"},
        {1, "..###...###...##", "..###...###...##"},
        {2, "#...#...#...#...", "..#...#...#...#."},
        {3, "................", "................"},
    };
    // Styles -1 and 3 draw no lines at all. For the others the patterns fix where the dots start
    // as well as their spacing: style 2 has pixels at y 120, 124 and so on, and along the row at x
    // 102, 106 and so on. A change of the starting point fails the test.
    for (const Style& st : styles) {
        auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2);
        grid->m_nGridLineStyle = st.nStyle;
        grid->m_crGridLine = RGB(0, 0, 255);
        CImageDC dc(320, 220);
        grid->OnDraw(&dc);
        std::string column, row;
        for (int y = 120; y < 136; ++y)
            column += PixelRef(*dc.GetImage(), 152, y) == RGB(0, 0, 255) ? '#' : '.';
        for (int x = 100; x < 116; ++x)
            row += PixelRef(*dc.GetImage(), x, 78) == RGB(0, 0, 255) ? '#' : '.';
        EXPECT_EQ(column, st.pattern) << st.nStyle;
        EXPECT_EQ(row, st.rowPattern) << st.nStyle;
    }
}

// Goes through the text placing of one drawing: the column's alignment, a cell's own alignment,
// the default text of empty cells, and the formatting of numbers and dates when no format is set.
TEST(NewGridDraw, CellTextsByAlignmentAndDefaultTextsLeft)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200),
                         {{FOP_GRID_TEXT, 80}, {FOP_GRID_INTEGER, 80}, {FOP_GRID_DATETIME, 100}}, 3, FALSE);
    grid->GetColumn(0)->m_nAlignment = 2;
    grid->GetColumn(0)->m_bShowDefaultText = TRUE;
    grid->GetCell(0, 0)->SetText(u"right");
    grid->GetCell(1, 1)->SetNumber(1234);
    grid->GetCell(1, 1)->m_nAlignment = 1;
    grid->GetCell(0, 2)->SetDateTime(2024, 3, 5, 0, 0, 0);
    CRecordingDC dc(320, 220);
    grid->OnDraw(&dc);
    std::vector<TextCall> calls;
    for (const TextCall& t : TextCalls(dc))
        if (!(t.flags & DT_CALCRECT))
            calls.push_back(t);
    // Returns all calls with the text and not the first one, so a text drawn twice, or not at all,
    // shows in the size.
    auto find = [&](const std::string& text) {
        std::vector<TextCall> out;
        for (const TextCall& t : calls)
            if (t.text == text)
                out.push_back(t);
        return out;
    };
    ASSERT_EQ(find("right").size(), 1u);
    EXPECT_TRUE(find("right")[0].flags & DT_RIGHT);
    // The two empty cells of the right-aligned column show the default text on the left.
    const std::vector<TextCall> defaults = find("<null>");
    ASSERT_EQ(defaults.size(), 2u);
    // Neither flag means left, even though the column is right-aligned: the column's alignment
    // applies to values and not to the default text.
    for (const TextCall& t : defaults)
        EXPECT_FALSE(t.flags & (DT_RIGHT | DT_CENTER));
    EXPECT_EQ(find("03/05/2024").size(), 1u);
    // The cell's own alignment over the column's; the text line centred in the cell less 4 x 2.
    const std::vector<TextCall> number = find("1,234");
    ASSERT_EQ(number.size(), 1u);
    EXPECT_TRUE(number[0].flags & DT_CENTER);
    CRect in = grid->CalcCellRect(1, 1, 0, R(*grid, FOP_GR_CELLS).top, 0);
    in.DeflateRect(4, 2);
    const int nHeight = number[0].rect.Height();
    EXPECT_GT(nHeight, 0);
    EXPECT_EQ(number[0].rect.left, in.left);
    EXPECT_EQ(number[0].rect.right, in.right);
    // The cell is 23 px high, less 2 px above and below 19. Both halves are cut to whole pixels
    // one by one: with a text of 14 px the top is 9 - 7 = 2 px below the upper edge.
    EXPECT_EQ(number[0].rect.top, in.top + in.Height() / 2 - nHeight / 2);
}

// The two title colours differ in all three parts, so taking the wrong one or swapping bytes would
// be seen. The text colour changes with the same flag, white when active and black otherwise.
TEST(NewGridDraw, TitleColoursFollowTheActiveFlagAndAHiddenGridDrawsNothing)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 2);
    grid->m_crActiveTitle = RGB(1, 2, 3);
    grid->m_crInactiveTitle = RGB(4, 5, 6);
    for (BOOL bActive : {TRUE, FALSE}) {
        grid->m_bActive = bActive;
        EXPECT_EQ(grid->GetTitleTextColor(), bActive ? 0xFFFFFFu : 0u);
        CImageDC dc(320, 220);
        grid->OnDraw(&dc);
        EXPECT_EQ(PixelRef(*dc.GetImage(), 150, 10), bActive ? RGB(1, 2, 3) : RGB(4, 5, 6));
    }
    grid->SetPropBool(P_ID_VISIBLE, FALSE);
    CRecordingDC dc(320, 220);
    // Calls the DC may have logged while being set up are dropped first, so an empty log means
    // that the hidden grid did nothing at all.
    dc.ClearCalls();
    grid->OnDraw(&dc);
    EXPECT_TRUE(dc.GetCalls().empty());
}

// ---- Hit tests and commands

TEST(NewGridHits, HeadersDividersAndTheGapBetween)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 3);
    // Column 0 spans 53 to 153 and column 1 152 to 252. The divider of column 1 is the six pixels
    // from 246 to 251, and 245 is the header again. On the other side 153 to 157 belong to nothing
    // and the header starts at 158; 151 is still the divider of column 0.
    const CRect c1 = grid->CalcColumnRect(1);
    struct Case {
        int x;
        int nCode, nColumn;
    } cases[] = {
        {c1.right - 6, FOP_GH_DIVIDER, 1}, {c1.right - 1, FOP_GH_DIVIDER, 1}, {c1.right - 7, FOP_GH_HEADER, 1},
        {c1.left + 1, FOP_GH_NONE, -1},    {c1.left + 5, FOP_GH_NONE, -1},    {c1.left + 6, FOP_GH_HEADER, 1},
        {c1.left - 1, FOP_GH_DIVIDER, 0},
    };
    for (const Case& c : cases) {
        int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
        grid->HitTest(c.x, c1.top + 10, nArea, nCode, nColumn, nRow, FALSE);
        EXPECT_EQ(nArea, FOP_GA_HEADER) << c.x;
        EXPECT_EQ(nCode, c.nCode) << c.x;
        EXPECT_EQ(nColumn, c.nColumn) << c.x;
        EXPECT_EQ(nRow, -1);
    }
    // Title, close box, row headers, and passive mode that sees only its own areas.
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    const CRect& close = R(*grid, FOP_GR_CLOSE);
    grid->HitTest(close.left + 2, close.top + 2, nArea, nCode, nColumn, nRow, FALSE);
    EXPECT_EQ(nArea, FOP_GA_TITLE);
    EXPECT_EQ(nCode, FOP_GH_CLOSE);
    grid->HitTest(10, 100, nArea, nCode, nColumn, nRow, FALSE);
    EXPECT_EQ(nArea, FOP_GA_ROW_HEADER);
    // From here on ordinary areas are not hit any more, not even the close box that answered just
    // before.
    grid->SetPassiveMode(0, TRUE);
    // The passive rectangles are empty in a normal layout, so the test writes one itself.
    // RecalcLayout is not called after it, as that could overwrite the value.
    grid->GetLayout().rects[FOP_GR_PASSIVE_B] = CRect(0, 0, 50, 50);
    grid->HitTest(close.left + 2, close.top + 2, nArea, nCode, nColumn, nRow, FALSE);
    EXPECT_EQ(nArea, FOP_GA_NONE);
    grid->HitTest(10, 10, nArea, nCode, nColumn, nRow, FALSE);
    EXPECT_EQ(nArea, FOP_GA_PASSIVE_B);
    EXPECT_EQ(grid->LeavePassiveMode(), 1);
}

// The parts of both scroll bars: thumb edges count as the thumb on their left and top, the regions
// beside the thumb page towards their side.
TEST(NewGridHits, ScrollBarPartsAndTheirCodes)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 800}}, 50);
    // Both offsets lie away from the ends, so there is a page region on either side of each thumb.
    // The two ASSERT lines below make sure of it, as the cases take the pixel just before a thumb.
    grid->SetScrollPosition(CPoint(100, 300));
    grid->RecalcLayout();
    // Copies, since the case table is built from them and later HitTest calls must not change the
    // points.
    const CRect h = R(*grid, FOP_GR_HTHUMB), v = R(*grid, FOP_GR_VTHUMB);
    ASSERT_GT(h.left, R(*grid, FOP_GR_LEFT_ARROW).right);
    ASSERT_GT(v.top, R(*grid, FOP_GR_UP_ARROW).bottom);
    struct Case {
        CPoint pt;
        int nArea, nCode;
    } cases[] = {
        {R(*grid, FOP_GR_LEFT_ARROW).CenterPoint(), FOP_GA_HBAR, FOP_GH_LEFT},
        {R(*grid, FOP_GR_RIGHT_ARROW).CenterPoint(), FOP_GA_HBAR, FOP_GH_RIGHT},
        {CPoint(h.left, h.top + 2), FOP_GA_HBAR, FOP_GH_HTHUMB},
        {CPoint(h.left - 1, h.top + 2), FOP_GA_HBAR, FOP_GH_PAGE_LEFT},
        {CPoint(h.right, h.top + 2), FOP_GA_HBAR, FOP_GH_PAGE_RIGHT},
        {R(*grid, FOP_GR_UP_ARROW).CenterPoint(), FOP_GA_VBAR, FOP_GH_UP},
        {R(*grid, FOP_GR_DOWN_ARROW).CenterPoint(), FOP_GA_VBAR, FOP_GH_DOWN},
        {CPoint(v.left + 2, v.top), FOP_GA_VBAR, FOP_GH_VTHUMB},
        {CPoint(v.left + 2, v.top - 1), FOP_GA_VBAR, FOP_GH_PAGE_UP},
        {CPoint(v.left + 2, v.bottom), FOP_GA_VBAR, FOP_GH_PAGE_DOWN},
    };
    for (const Case& c : cases) {
        int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
        // Asking with TRUE on a scroll bar finds no cell, so the result is null and the column
        // stays -1.
        EXPECT_EQ(grid->HitTest(c.pt.x, c.pt.y, nArea, nCode, nColumn, nRow, TRUE), nullptr);
        EXPECT_EQ(nArea, c.nArea) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(nCode, c.nCode) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(nColumn, -1);
    }
}

// One step of each scroll command from a given offset: arrows move 6 pixels, page regions the
// cell area's size, none goes above or left of the start nor past the end; the ends of both
// directions are reached in one command each.
TEST(NewGridHits, ScrollCommandsStopAtBothEnds)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 800}}, 50);
    const int w = R(*grid, FOP_GR_CELLS).Width(), h = R(*grid, FOP_GR_CELLS).Height();
    const CSize content = grid->GetContentSize();
    // With cells of 275 x 123 and content of 848 x 1100 the ends are 573 and 978. The extra 1 is
    // in the vertical direction only.
    const int nRight = content.cx - w, nBottom = content.cy - h + 1;
    struct Case {
        CPoint from;
        int nCode;
        CPoint to;
    } cases[] = {
        {{10, 4}, FOP_GH_LEFT, {4, 4}},          {{3, 4}, FOP_GH_LEFT, {0, 4}},
        {{10, 4}, FOP_GH_RIGHT, {16, 4}},        {{nRight - 2, 4}, FOP_GH_RIGHT, {nRight, 4}},
        {{w + 5, 4}, FOP_GH_PAGE_LEFT, {5, 4}},  {{10, 4}, FOP_GH_PAGE_LEFT, {0, 4}},
        {{10, 4}, FOP_GH_PAGE_RIGHT, {10 + w, 4}}, {{nRight - 1, 4}, FOP_GH_PAGE_RIGHT, {nRight, 4}},
        {{10, 30}, FOP_GH_UP, {10, 24}},         {{10, 3}, FOP_GH_UP, {10, 0}},
        {{10, 30}, FOP_GH_DOWN, {10, 36}},       {{10, nBottom - 1}, FOP_GH_DOWN, {10, nBottom}},
        {{10, h + 30}, FOP_GH_PAGE_UP, {10, 30}}, {{10, 30}, FOP_GH_PAGE_UP, {10, 0}},
        {{10, 30}, FOP_GH_PAGE_DOWN, {10, 30 + h}}, {{10, nBottom - 1}, FOP_GH_PAGE_DOWN, {10, nBottom}},
        {{10, 30}, FOP_GH_HTHUMB, {10, 30}},     {{10, 30}, FOP_GH_CLOSE, {10, 30}},
    };
    for (const Case& c : cases) {
        grid->SetScrollPosition(c.from);
        grid->OnCellCommand(nullptr, c.nCode, -1);
        EXPECT_EQ(grid->GetScrollPosition(), c.to) << c.nCode << " from " << c.from.x << "," << c.from.y;
    }
    const struct {
        int nKind;
        CPoint to;
    } ends[] = {{0, {50, 0}}, {1, {50, nBottom}}, {2, {0, 50}}, {3, {nRight, 50}}, {4, {50, 50}}};
    for (const auto& e : ends) {
        grid->SetScrollPosition(CPoint(50, 50));
        // OnScroll hands its third argument back unchanged, hence the 7. Kinds 0 to 3 each move
        // one direction and leave the other at 50; kind 4 moves nothing.
        EXPECT_EQ(grid->OnScroll(nullptr, e.nKind, 7), 7);
        EXPECT_EQ(grid->GetScrollPosition(), e.to) << e.nKind;
    }
}

// The new width is the widest text of the column plus 18 px. The title counts as one of the texts
// as long as m_bFitIncludesTitle is set; without it the longest cell text decides.
TEST(NewGridHits, ADividerDoubleClickFitsTheWidestText)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}}, 3);
    grid->GetColumn(0)->m_strTitle = u"A much longer column title";
    grid->GetCell(0, 0)->SetText(u"short");
    grid->GetCell(1, 0)->SetText(u"a little longer");
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The test measures with the grid's own font and the same kind of call, so the expected width
    // holds for whatever font the machine supplies.
    dc.SelectObject(grid->GetDrawFont(&dc));
    auto width = [&](const char16_t* s) {
        CRect r(0, 0, 0, 0);
        dc.DrawText(CString(s), &r, DT_CALCRECT | DT_NOPREFIX | DT_CENTER);
        return r.Width();
    };
    CountingCanvas canvas;
    grid->OnCellCommand(&canvas, FOP_GH_DIVIDER, 0);
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, width(u"A much longer column title") + 18);
    EXPECT_EQ(canvas.nInvalidated, 1);
    grid->m_bFitIncludesTitle = FALSE;
    grid->OnCellCommand(&canvas, FOP_GH_DIVIDER, 0);
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, width(u"a little longer") + 18);
    // An index beyond the last column changes nothing; the width checked after it is that of the
    // step before.
    grid->OnCellCommand(&canvas, FOP_GH_DIVIDER, 7);  // no such column
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, width(u"a little longer") + 18);
}

// The first argument of each move is the mouse flags, then the point. The tracker works from the
// edge's last position, so the moves build on one another and their order matters.
TEST(NewGridHits, DraggingADividerStopsAtTheMinimumWidth)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_TEXT, 100}}, 3);
    FakeClockHost host;
    const int x0 = grid->CalcColumnRect(0).right - 2;
    FOPGridCellAction drag(&host, grid.ptr, FOP_GH_DIVIDER, x0, 40, 0);
    drag.OnMouseMove(0, x0 + 30, 40);
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, 130);
    drag.OnMouseMove(0, x0 - 300, 40);
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, 20);
    drag.OnMouseMove(0, x0 - 400, 40);
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, 20);
    drag.OnMouseMove(0, x0 + 40, 40);  // from where the mouse last moved the edge
    // The two moves past the limit do not shift the starting point, which is still x0 + 30 from
    // the first move. The step is therefore 40 - 30 = 10 px, added to the minimum of 20.
    EXPECT_EQ(grid->GetColumn(0)->m_nWidth, 30);
    EXPECT_TRUE(drag.OnLButtonUp(0, x0, 40));
}

TEST(NewGridHits, AThumbDraggedPastAnEndSnapsToIt)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 800}}, 50);
    FakeClockHost host;
    // Copied before the drag, because the thumb's rectangle moves with each OnMouseMove while the
    // mouse points are meant from where it was pressed.
    const CRect thumb = R(*grid, FOP_GR_HTHUMB);
    FOPGridCellAction drag(&host, grid.ptr, FOP_GH_HTHUMB, thumb.left + 2, thumb.top + 2, -1);
    drag.OnMouseMove(0, thumb.left + 12, thumb.top + 2);
    const CSize content = grid->GetContentSize();
    const int nTrack = R(*grid, FOP_GR_HTRACK).Width();
    // Ten pixels of mouse travel are scaled from the track to the content: 10 x 848 / 191 gives
    // 44, cut to a whole pixel.
    EXPECT_EQ(grid->GetScrollPosition().x, 10 * content.cx / nTrack);
    drag.OnMouseMove(0, thumb.left + 5000, thumb.top + 2);
    EXPECT_EQ(grid->GetScrollPosition().x, content.cx - R(*grid, FOP_GR_CELLS).Width());
    drag.OnMouseMove(0, -5000, thumb.top + 2);
    EXPECT_EQ(grid->GetScrollPosition().x, 0);

    const CRect vthumb = R(*grid, FOP_GR_VTHUMB);
    FOPGridCellAction vdrag(&host, grid.ptr, FOP_GH_VTHUMB, vthumb.left + 2, vthumb.top + 2, -1);
    vdrag.OnMouseMove(0, vthumb.left + 2, vthumb.top + 5000);
    EXPECT_EQ(grid->GetScrollPosition().y, content.cy - R(*grid, FOP_GR_CELLS).Height() + 1);
    vdrag.OnMouseMove(0, vthumb.left + 2, -5000);
    EXPECT_EQ(grid->GetScrollPosition().y, 0);
}

// Pressing alone only sinks the header; the sorting and the selection come with the release. The
// direction goes 1, 2 and 1 again, and a click on another header clears both the direction and the
// selection of the former one.
TEST(NewGridHits, HeaderClicksSortUpDownUp)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_INTEGER, 100}, {FOP_GRID_TEXT, 100}}, 4);
    const int values[] = {2, 3, 1, 0};
    for (int r = 0; r < 4; ++r)
        grid->GetCell(r, 0)->SetNumber(values[r]);
    FakeClockHost host;
    auto firstColumn = [&] {
        std::vector<int> v;
        for (int r = 0; r < 4; ++r)
            v.push_back(grid->GetCell(r, 0)->GetNumber());
        return v;
    };
    const std::vector<int> up{0, 1, 2, 3}, down{3, 2, 1, 0};
    const std::vector<int>* expected[] = {&up, &down, &up};
    for (const std::vector<int>* pExpected : expected) {
        FOPGridCellAction click(&host, grid.ptr, FOP_GH_HEADER, 100, 40, 0);
        // The constructor is the mouse press, so the header is already down here, before any move
        // or release.
        EXPECT_FALSE(grid->GetColumn(0)->m_bHeaderUp);
        click.OnLButtonUp(0, 100, 40);
        EXPECT_TRUE(grid->GetColumn(0)->m_bHeaderUp);
        EXPECT_EQ(firstColumn(), *pExpected);
        EXPECT_TRUE(grid->GetColumn(0)->m_bSelected);
    }
    EXPECT_EQ(grid->GetColumn(0)->m_nSortDirection, 1);
    FOPGridCellAction other(&host, grid.ptr, FOP_GH_HEADER, 200, 40, 1);
    other.OnLButtonUp(0, 200, 40);
    EXPECT_EQ(grid->GetColumn(0)->m_nSortDirection, 0);
    EXPECT_FALSE(grid->GetColumn(0)->m_bSelected);
    EXPECT_EQ(grid->m_nSortColumn, 1);
}

// Sorting needs a comparison in which equal rows are before each other in neither direction. If
// two equal texts each claimed to come first, the sort could go wrong or not end.
TEST(NewGridSort, TextsIgnoreCaseAndEqualKeysEnd)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_INTEGER, 60}}, 2);
    grid->GetCell(0, 0)->SetText(u"abc");
    grid->GetCell(1, 0)->SetText(u"ABC");
    grid->m_nSortColumn = 0;
    grid->GetColumn(0)->m_nSortDirection = 1;
    EXPECT_FALSE(grid->RowSortsBefore(grid->GetRow(0), grid->GetRow(1)));
    EXPECT_FALSE(grid->RowSortsBefore(grid->GetRow(1), grid->GetRow(0)));

    // Many equal keys, and keys in every order, both directions.
    auto big = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}, {FOP_GRID_INTEGER, 60}}, 3000);
    for (int r = 0; r < 3000; ++r) {
        big->GetCell(r, 0)->SetText(r % 3 == 0 ? CString(u"same") : CString(u"Same"));
        // 7919 and 3000 have no common factor, so each number from 0 to 2999 occurs once, in a
        // scattered order: rows 0, 1 and 2 get 0, 1919 and 838.
        big->GetCell(r, 1)->SetNumber((r * 7919) % 3000);
    }
    big->SetSortColumn(0, 1);
    EXPECT_EQ(big->GetRowCount(), 3000);
    for (int nDirection : {1, 2}) {
        big->SetSortColumn(1, nDirection);
        std::vector<int> got;
        for (int r = 0; r < 3000; ++r)
            got.push_back(big->GetCell(r, 1)->GetNumber());
        // The expected order is made from the very values that were read, by a plain sort, and
        // turned round for the descending direction.
        std::vector<int> want = got;
        std::sort(want.begin(), want.end());
        if (nDirection == 2)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(got, want) << nDirection;
    }
}

// Number, currency and date columns sort by their values; a column set as the sort column by the
// program is not selected, and a column of another type leaves the rows' values in place.
TEST(NewGridSort, NumbersCurrenciesAndDatesSortByValue)
{
    auto grid = MakeGrid(CRect(0, 0, 600, 200), {{FOP_GRID_NUMBER, 80}, {FOP_GRID_CURRENCY, 80},
                                                 {FOP_GRID_DATETIME, 80}, {FOP_GRID_INTEGER, 80}}, 4);
    const double values[] = {2.5, -1, 3.25, 0.75};
    for (int r = 0; r < 4; ++r) {
        grid->GetCell(r, 0)->SetDouble(values[r]);
        grid->GetCell(r, 1)->SetDouble(-values[r] * 10);
        // Turns the values into hours: 2.5 becomes 14, -1 becomes 0, 3.25 becomes 17 and 0.75
        // becomes 7. The dates are all the same day, so the time of day alone has to decide their
        // order.
        grid->GetCell(r, 2)->SetDateTime(2026, 3, 4, int(values[r] * 4 + 4), 0, 0);
        // The last column carries the row's first place, which shows after a sort where each row
        // went. Ascending by values this is 1, 3, 0, 2 for -1, 0.75, 2.5 and 3.25; the currency
        // column holds them negated and so comes out the other way round.
        grid->GetCell(r, 3)->SetNumber(r);
    }
    auto rows = [&] {
        std::vector<int> v;
        for (int r = 0; r < 4; ++r)
            v.push_back(grid->GetCell(r, 3)->GetNumber());
        return v;
    };
    const struct {
        int nColumn, nDirection;
        std::vector<int> expected;
    } cases[] = {{0, 1, {1, 3, 0, 2}}, {1, 1, {2, 0, 3, 1}}, {2, 2, {2, 0, 3, 1}}, {2, 1, {1, 3, 0, 2}}, {0, 2, {2, 0, 3, 1}}};
    for (const auto& c : cases) {
        grid->SetSortColumn(c.nColumn, c.nDirection);
        EXPECT_EQ(rows(), c.expected) << c.nColumn << " " << c.nDirection;
        EXPECT_EQ(grid->m_nSortColumn, c.nColumn);
        EXPECT_FALSE(grid->GetColumn(c.nColumn)->m_bSelected);
    }
}

// ---- The tracker on a clock of the test's own

TEST(NewGridTrack, HoldingTheRightArrowRepeatsAndStopsAtTheEnd)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 400}}, 3);
    FakeClockHost host;
    const CRect arrow = R(*grid, FOP_GR_RIGHT_ARROW);
    host.cursor = arrow.CenterPoint();
    // Creating the action is the mouse press: it scrolls one step of 6 px at once, sinks the
    // button and starts the wait of 250 ms before the repeat.
    FOPGridCellAction hold(&host, grid.ptr, FOP_GH_RIGHT, host.cursor.x, host.cursor.y, -1);
    EXPECT_EQ(grid->GetScrollPosition().x, 6);
    EXPECT_FALSE(grid->GetButtonStates().Get(FOP_GH_RIGHT));
    host.Advance(hold, 249);
    EXPECT_EQ(grid->GetScrollPosition().x, 6);
    host.Advance(hold, 1);
    EXPECT_EQ(grid->GetScrollPosition().x, 12);
    host.Advance(hold, 9);
    EXPECT_EQ(grid->GetScrollPosition().x, 12);
    host.Advance(hold, 1);
    EXPECT_EQ(grid->GetScrollPosition().x, 18);
    // The short interval was asked for once, at the first firing. Further steps come from the same
    // timer running on, so nothing is added to the list.
    EXPECT_EQ(host.elapses, (std::vector<UINT>{250, 10}));
    // Off the button the repeat pauses and the button comes up; back over it both resume.
    hold.OnMouseMove(0, arrow.left - 40, arrow.top);
    EXPECT_TRUE(grid->GetButtonStates().Get(FOP_GH_RIGHT));
    host.Advance(hold, 100);
    EXPECT_EQ(grid->GetScrollPosition().x, 18);
    hold.OnMouseMove(0, host.cursor.x, host.cursor.y);
    EXPECT_FALSE(grid->GetButtonStates().Get(FOP_GH_RIGHT));
    // One interval after the return there is exactly one step, 18 to 24: the time spent off the
    // button is not made up for.
    host.Advance(hold, 10);
    EXPECT_EQ(grid->GetScrollPosition().x, 24);
    host.Advance(hold, 1000);
    // With 3 rows there is no vertical bar, so the cells are 292 wide and the end is 448 - 292 =
    // 156. The 100 firings in one second would go far beyond it.
    const int nEnd = grid->GetContentSize().cx - R(*grid, FOP_GR_CELLS).Width();
    EXPECT_EQ(grid->GetScrollPosition().x, nEnd);
    // Off the button the repeat pauses and the button comes up.
    hold.OnMouseMove(0, arrow.left - 40, arrow.top);
    EXPECT_TRUE(grid->GetButtonStates().Get(FOP_GH_RIGHT));
    hold.OnLButtonUp(0, arrow.left - 40, arrow.top);
    // The release must kill the timer even when the mouse is off the button; otherwise it would go
    // on firing into an action that is over.
    EXPECT_TRUE(host.timers.empty());
    EXPECT_GT(host.canvas.nInvalidated, 0);
}

// Holding a page region scrolls until the thumb lies under the mouse, and not to the end of the
// content. It has to stay there while the button is still held, or the thumb would jump to and
// fro.
TEST(NewGridTrack, APageRegionStopsWhenTheThumbPassesTheMouse)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 3000}}, 3);
    FakeClockHost host;
    const CRect track = R(*grid, FOP_GR_HTRACK);
    host.cursor = CPoint(track.left + track.Width() / 2, track.top + 5);
    int nArea = 0, nCode = 0, nColumn = 0, nRow = 0;
    grid->HitTest(host.cursor.x, host.cursor.y, nArea, nCode, nColumn, nRow, FALSE);
    ASSERT_EQ(nCode, FOP_GH_PAGE_RIGHT);
    FOPGridCellAction hold(&host, grid.ptr, nCode, host.cursor.x, host.cursor.y, -1);
    host.Advance(hold, 3000);
    // A reference on purpose: it shows the thumb where the scrolling has brought it.
    const CRect& thumb = R(*grid, FOP_GR_HTHUMB);
    EXPECT_GE(thumb.right, host.cursor.x);
    // The last page may carry the thumb past the mouse, but by no more than one page as measured
    // in the track: 292 x 208 / 3000 gives 20 px, and 1 for rounding.
    EXPECT_LE(thumb.left, host.cursor.x + R(*grid, FOP_GR_CELLS).Width() * track.Width() / 3000 + 1);
    EXPECT_LT(grid->GetScrollPosition().x, grid->GetContentSize().cx - R(*grid, FOP_GR_CELLS).Width());
    const int nStopped = grid->GetScrollPosition().x;
    host.Advance(hold, 500);
    EXPECT_EQ(grid->GetScrollPosition().x, nStopped);
    hold.OnLButtonUp(0, host.cursor.x, host.cursor.y);
    EXPECT_TRUE(grid->GetButtonStates().Get(FOP_GH_PAGE_RIGHT));
}

// The press sinks the box and the release raises it. No timer is set, as there is nothing to
// repeat, and the grid keeps its column.
TEST(NewGridTrack, TheCloseBoxOnlyShowsItsPressedState)
{
    auto grid = MakeGrid(CRect(0, 0, 300, 200), {{FOP_GRID_TEXT, 100}}, 3);
    FakeClockHost host;
    FOPGridCellAction press(&host, grid.ptr, FOP_GH_CLOSE, 285, 10, -1);
    EXPECT_FALSE(grid->GetButtonStates().Get(FOP_GH_CLOSE));
    EXPECT_TRUE(host.timers.empty());
    press.OnLButtonUp(0, 285, 10);
    EXPECT_TRUE(grid->GetButtonStates().Get(FOP_GH_CLOSE));
    EXPECT_EQ(grid->GetColumnCount(), 1);
}

// ---- Cell editing

namespace {

// An editor without a window that notes what it is given. The notes are static because the grid
// creates the control through the hook and the test has no object of its own to ask. They outlast
// a test, so each test sets or clears those it depends on.
class FakeCellEditor : public CFOInplaceControl {
public:
    explicit FakeCellEditor(bool bCreates) : m_bCreates(bCreates) {}
    BOOL Create(CWnd*, DWORD dwStyle, const CRect&, UINT nId) override
    {
        s_dwStyle = dwStyle;
        // The values are noted before the answer, so they can be read even when the creation is
        // made to fail.
        s_nId = nId;
        return m_bCreates;
    }
    BOOL SetText(const CString& strText) override
    {
        s_strText = strText;
        return TRUE;
    }
    void SetEditFont(CFont* pFont, BOOL) override
    {
        // Without a font the notes of the previous call stay as they are.
        if (pFont)
            pFont->GetLogFont(&s_font);
    }
    bool m_bCreates;
    static inline LOGFONT s_font{};
    static inline CString s_strText;
    static inline DWORD s_dwStyle = 0;
    static inline UINT s_nId = 0;
    static inline bool s_bCreate = true;
};

// Stands in for the factory hook. Only the plain edit class is known to it; for any other name the
// answer is null, so a grid asking for another editor would end up with none.
CFOInplaceControl* MakeFakeCellEditor(const char* pszClass, CFODrawShape*)
{
    return std::string(pszClass) == "CFOInplaceEdit" ? new FakeCellEditor(FakeCellEditor::s_bCreate) : nullptr;
}

}  // namespace

// Takes an edit through its whole life: a control that cannot be created, a point without a cell,
// an open editor, the text stored and the editor closed.
TEST(NewGridEdit, TheEditorOpensOnTheCellWithItsText)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_NUMBER, 100}}, 2, FALSE);
    grid->GetCell(1, 0)->SetDouble(1234.5);
    FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    auto* pOld = hooks.pfnCreateInplaceControl;
    hooks.pfnCreateInplaceControl = &MakeFakeCellEditor;
    const CRect rc = grid->CalcCellRect(1, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
    CountingCanvas canvas;

    // When the control fails to be created the grid must go back fully: neither an editor nor an
    // edited cell may be left.
    FakeCellEditor::s_bCreate = false;
    EXPECT_FALSE(grid->StartTextEdit(&canvas, rc.left + 3, rc.top + 3));
    EXPECT_EQ(grid->GetInplaceEditor(), nullptr);
    EXPECT_EQ(grid->GetEditedCell(), nullptr);

    FakeCellEditor::s_bCreate = true;
    EXPECT_FALSE(grid->StartTextEdit(&canvas, 2, 2));  // no cell there
    EXPECT_TRUE(grid->StartTextEdit(&canvas, rc.left + 3, rc.top + 3));
    EXPECT_EQ(grid->GetEditedCell(), grid->GetCell(1, 0));
    // The editor starts with the text as the cell shows it, grouped and with two decimals, and not
    // with the bare number. What comes back from it can therefore contain commas.
    EXPECT_EQ(FakeCellEditor::s_strText, CString(u"1,234.50"));
    EXPECT_EQ(FakeCellEditor::s_nId, 2234u);
    EXPECT_EQ(FakeCellEditor::s_dwStyle & 0x0080u, 0x0080u);  // single line scrolls sideways
    const LONG nHeight = FakeCellEditor::s_font.lfHeight;
    // A negative lfHeight gives the height of the characters and not of the line.
    EXPECT_LT(nHeight, 0);
    EXPECT_EQ(FakeCellEditor::s_font.lfWeight, 400);
    // Storing the text and closing the editor are two steps. EndCellEdit writes the value and lets
    // go of the cell; EndTextEdit then ends the editor itself.
    grid->EndCellEdit(u"77.25");
    EXPECT_DOUBLE_EQ(grid->GetCell(1, 0)->GetDouble(), 77.25);
    EXPECT_FALSE(grid->GetCell(1, 0)->m_bSelected);
    EXPECT_EQ(grid->GetEditedCell(), nullptr);
    grid->EndTextEdit();
    // The editor's point size is taken through the canvas's inverse scale.
    canvas.dInverseScale = 2.0;
    ASSERT_TRUE(grid->StartTextEdit(&canvas, rc.left + 3, rc.top + 3));
    // Twice the scale gives twice the height, give or take one for rounding.
    EXPECT_NEAR(FakeCellEditor::s_font.lfHeight, 2 * nHeight, 1);
    grid->EndTextEdit();
    hooks.pfnCreateInplaceControl = pOld;
}

// The editor's style follows the grid's line and alignment properties; a grid whose label is
// hidden, or that is disabled, opens none and answers TRUE.
TEST(NewGridEdit, TheEditorStyleAndTheGridsThatOpenNone)
{
    constexpr DWORD kBase = 0x40000000 | 0x04000000 | 0x0004 | 0x0040 | 0x1000;  // child, multi-line
    const struct {
        BOOL bLabel, bDisabled, bMultiLine;
        int nHorz;
        DWORD dwStyle;  // 0: no editor
    } cases[] = {
        {TRUE, FALSE, TRUE, 0, kBase},          {TRUE, FALSE, TRUE, 1, kBase | 0x0001},
        {TRUE, FALSE, TRUE, 2, kBase | 0x0002}, {TRUE, FALSE, TRUE, 7, kBase | 0x0001},
        {TRUE, FALSE, FALSE, 2, kBase | 0x0080 | 0x0002},
        {FALSE, FALSE, TRUE, 0, 0},             {TRUE, TRUE, TRUE, 0, 0},
    };
    // Puts the former hook back at the end of the scope, also when a check ends the test early.
    ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceControl)> editors(FOGetShapeUIHooks().pfnCreateInplaceControl,
                                                                             &MakeFakeCellEditor);
    FakeCellEditor::s_bCreate = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bLabel << c.bDisabled << c.bMultiLine << c.nHorz);
        auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_TEXT, 100}}, 2, FALSE);
        grid->SetPropLabelShow(c.bLabel);
        grid->SetPropBool(P_ID_DISABLED, c.bDisabled);
        grid->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        grid->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        // Cleared in each round, so that a 0 afterwards means that Create was not called, and not
        // that a former round left it.
        FakeCellEditor::s_dwStyle = 0;
        const CRect rc = grid->CalcCellRect(1, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
        // TRUE in every case, so the answer does not tell whether an editor was opened; the next
        // two checks do.
        EXPECT_TRUE(grid->StartTextEdit(nullptr, rc.left + 3, rc.top + 3));
        EXPECT_EQ(FakeCellEditor::s_dwStyle, c.dwStyle);
        EXPECT_EQ(grid->GetInplaceEditor() != nullptr, c.dwStyle != 0);
        grid->EndTextEdit();
    }
}

TEST(NewGridEdit, EndCellEditStoresByColumnType)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200),
                         {{FOP_GRID_NUMBER, 80}, {FOP_GRID_INTEGER, 80}, {FOP_GRID_TEXT, 80}, {FOP_GRID_DATETIME, 80}}, 1);
    // Chooses the cell with a hit test first, because EndCellEdit writes to the edited cell and
    // then lets go of it. A failed ASSERT in here leaves the lambda and not the whole test.
    auto edit = [&](int nColumn, const char16_t* pszText) {
        int nArea = 0, nCode = 0, nCol = 0, nRow = 0;
        const CRect rc = grid->CalcCellRect(0, nColumn, 0, R(*grid, FOP_GR_CELLS).top, 0);
        ASSERT_NE(grid->HitTest(rc.left + 3, rc.top + 3, nArea, nCode, nCol, nRow, TRUE), nullptr);
        grid->EndCellEdit(CString(pszText));
    };
    edit(0, u"12.5");
    EXPECT_DOUBLE_EQ(grid->GetCell(0, 0)->GetDouble(), 12.5);
    edit(1, u"abc");
    // A text that is no number is stored as 0 in an integer column, and the cell counts as filled.
    EXPECT_EQ(grid->GetCell(0, 1)->GetNumber(), 0);
    EXPECT_TRUE(grid->GetCell(0, 1)->HasValue());
    edit(1, u"42.9");
    // The decimals are cut off and not rounded: 42.9 becomes 42.
    EXPECT_EQ(grid->GetCell(0, 1)->GetNumber(), 42);
    edit(2, u"free text");
    EXPECT_EQ(grid->GetCell(0, 2)->GetText(), CString(u"free text"));

    struct DateCase {
        DWORD lcid;
        const char16_t* text;
        int y, m, d;
    } dates[] = {{1031, u"24.12.2026 10:30", 2026, 12, 24}, {1033, u"12/24/2026", 2026, 12, 24},
                 {2057, u"3/4/2025", 2025, 4, 3}};
    const DWORD lcidOld = GetDefaultLocale();
    for (const DateCase& c : dates) {
        // The locale alone decides how digits are ordered: 3/4/2025 is read as 3 April under 2057,
        // with the day first, while 1033 takes the month first.
        SetDefaultLocale(c.lcid);
        edit(3, c.text);
        const COleDateTime& dt = grid->GetCell(0, 3)->GetDateTime();
        EXPECT_EQ(dt.GetYear(), c.y) << c.lcid;
        EXPECT_EQ(dt.GetMonth(), c.m) << c.lcid;
        EXPECT_EQ(dt.GetDay(), c.d) << c.lcid;
    }
    edit(3, u"not a date");  // refused: the cell keeps its date
    // The 3 is the day of the last good date, 3 April 2025, from the third case.
    EXPECT_EQ(grid->GetCell(0, 3)->GetDateTime().GetDay(), 3);
    SetDefaultLocale(lcidOld);
    grid->EndCellEdit(u"ignored");  // no edited cell: nothing happens
}

// A date typed into a date column, in each locale's order of day, month and year, is the day the
// calendar has, written by the column's format; a day that no calendar has is refused
// and the cell keeps its date.
TEST(NewGridEdit, TypedDatesAreTheCalendarsDaysInEveryLocalesOrder)
{
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_DATETIME, 160}}, 1);
    // Weekday, day of the year and both week numbers are written from the stored date. A date that
    // is off by a day, or a wrong leap year, would show here even where the three numbers read
    // back look right.
    grid->GetColumn(0)->m_strDateFormat = u"%A %d %B %Y, day %j, %U %W";
    auto edit = [&](const QString& text) {
        int nArea = 0, nCode = 0, nCol = 0, nRow = 0;
        const CRect rc = grid->CalcCellRect(0, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
        ASSERT_NE(grid->HitTest(rc.left + 3, rc.top + 3, nArea, nCode, nCol, nRow, TRUE), nullptr);
        grid->EndCellEdit(CString::FromUtf8(text.toStdString()));
    };
    // The days lie on both sides of the points where calendar rules change: 1900 and 2100 have no
    // 29 February, 2000 and 2400 do. The ends of years test day and week numbers, and 1930, 2029
    // and 2030 the limits of two-digit years.
    const QDate days[] = {{1900, 2, 28}, {1900, 3, 1}, {1930, 1, 1}, {1999, 12, 31}, {2000, 1, 1}, {2000, 2, 29}, {2023, 2, 28},
                          {2024, 2, 29}, {2024, 12, 31}, {2026, 4, 30}, {2026, 12, 31}, {2027, 1, 1}, {2029, 12, 31},
                          {2030, 1, 1}, {2100, 2, 28}, {2100, 3, 1}, {2400, 2, 29}};
    const struct {
        DWORD lcid;
        const char* form;
    } orders[] = {{1031, "d.M.yyyy"}, {1031, "dd.MM.yyyy"}, {2057, "d/M/yyyy"}, {1036, "d-M-yyyy"},
                  {1033, "M/d/yyyy"}, {1033, "yyyy-MM-dd"}, {1031, "yyyy-MM-dd"}, {1031, "d.M.yy"}, {1033, "M/d/yy"}};
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    auto weeks = [](const QDate& d) {
        // The week numbers as %U and %W define them, with weeks from Sunday and from Monday and
        // week 0 before the first such day. 31 December 2026 is a Thursday with y = 364: (364 + 7
        // - 4) / 7 and (364 + 7 - 3) / 7 both give 52. The next day, a Friday with y = 0, gives 00
        // twice.
        const int y = d.dayOfYear() - 1;
        return QString("%1 %2").arg((y + 7 - d.dayOfWeek() % 7) / 7, 2, 10, QChar('0'))
            .arg((y + 7 - (d.dayOfWeek() - 1)) / 7, 2, 10, QChar('0'));
    };
    ScopedRestore<DWORD> locale(&GetDefaultLocale, &SetDefaultLocale, 1033);
    for (const QDate& d : days) {
        for (const auto& o : orders) {
            // Two-digit years are 20xx below 30 and 19xx from 30 on.
            if (QString(o.form).count('y') == 2 && (d.year() < 1930 || d.year() > 2029))
                continue;
            const QString text = d.toString(o.form);
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(o.lcid));
            SetDefaultLocale(o.lcid);
            edit(text);
            const FOPGridCell* pCell = grid->GetCell(0, 0);
            ASSERT_EQ(pCell->GetDateTime().GetStatus(), COleDateTime::valid);
            EXPECT_EQ(QDate(pCell->GetDateTime().GetYear(), pCell->GetDateTime().GetMonth(),
                            pCell->GetDateTime().GetDay()), d);
            // The expected names are English for every locale, so the locale affects how a date is
            // read and not how this format writes it.
            EXPECT_EQ(pCell->GetDisplayText().ToUtf8(),
                      (us.toString(d, "dddd dd MMMM yyyy, 'day' ") + QString("%1").arg(d.dayOfYear(), 3, 10, QChar('0')) +
                       ", " + weeks(d)).toStdString());
        }
    }
    // The last good date of the loop above, as a plain number. Comparing that number shows that
    // not even the time has changed.
    const double dKept = grid->GetCell(0, 0)->GetDateTime();
    for (const auto& [lcid, text] : {std::pair{1031, "29.2.1900"}, {1031, "29.2.2100"}, {1031, "31.4.2026"},
                                     {1031, "31.6.2026"}, {2057, "29/2/2023"}, {1033, "2/29/2100"},
                                     {1033, "9/31/2026"}, {1033, "11/31/2026"}, {1031, "32.1.2026"}}) {
        SCOPED_TRACE(text);
        // The locale fits the order of each text, so it is the day itself that is refused, such as
        // 31 April or 29 February 2100, and not the way it is written.
        SetDefaultLocale(static_cast<DWORD>(lcid));
        edit(QString(text));
        EXPECT_EQ(grid->GetCell(0, 0)->GetDateTime().GetStatus(), COleDateTime::valid);
        EXPECT_EQ(static_cast<double>(grid->GetCell(0, 0)->GetDateTime()), dKept);
    }
}

namespace {

// Filled through the message hook and shared by all who use it, so it is cleared before each part
// that counts messages.
std::vector<CString> g_gridMessages;
// Takes the place of the message box, so a refused text leads to an entry in the list and not to a
// dialog that waits for an answer.
int RecordGridMessage(const CString& strText, UINT)
{
    g_gridMessages.push_back(strText);
    return 1;
}

// All six parts in one vector, so one comparison covers date and time and a failure prints both
// sides.
std::vector<int> DateParts(const FOPGridCell& cell)
{
    const COleDateTime& dt = cell.GetDateTime();
    return {dt.GetYear(), dt.GetMonth(), dt.GetDay(), dt.GetHour(), dt.GetMinute(), dt.GetSecond()};
}

}  // namespace

// A date cell edited in place in each locale and date format: its own text confirmed as it stands
// changes nothing, a new date without a time keeps the cell's time of day, and a text that is no
// date keeps the stored value, also through a save and a reload, and says so.
TEST(NewGridEdit, ConfirmedDateTextsKeepTheStoredValue)
{
    const struct {
        DWORD lcid;
        const char16_t* typed;  // 6 May 2026 in the locale's order
    } locales[] = {{1033, u"5/6/2026"}, {2057, u"6/5/2026"}, {1031, u"6.5.2026"}, {1036, u"6/5/2026"}};
    // The last ends in a blank: the text confirmed between other blanks is still the cell's own.
    const char16_t* formats[] = {u"%m/%d/%Y", u"%d/%m/%Y", u"%d.%m.%Y %H:%M", u"%Y-%m-%d", u"%A, %B %d, %Y", u"%H:%M:%S",
                                 u"%H:%M "};
    // The seconds are 15 because most of the formats do not show them, and 3 April and 4 March can
    // be mistaken for each other. Reading the shown text back as a date would lose or change
    // something in nearly every round.
    const std::vector<int> stored = {2026, 3, 4, 10, 30, 15};
    ScopedRestore<DWORD> locale(&GetDefaultLocale, &SetDefaultLocale, 1033);
    ScopedRestore<decltype(FOShapeUIHooks::pfnMessageBox)> box(FOGetShapeUIHooks().pfnMessageBox, &RecordGridMessage);
    for (const auto& l : locales) {
        for (const char16_t* pszFormat : formats) {
            SCOPED_TRACE(CString(pszFormat).ToUtf8() + " in " + std::to_string(l.lcid));
            SetDefaultLocale(l.lcid);
            auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_DATETIME, 160}}, 1);
            grid->GetColumn(0)->m_strDateFormat = pszFormat;
            FOPGridCell* pCell = grid->GetCell(0, 0);
            pCell->SetDateTime(2026, 3, 4, 10, 30, 15);
            const CString strShown = pCell->GetDisplayText();
            auto edit = [&](const CString& text) {
                int nArea = 0, nCode = 0, nCol = 0, nRow = 0;
                const CRect rc = grid->CalcCellRect(0, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
                ASSERT_NE(grid->HitTest(rc.left + 3, rc.top + 3, nArea, nCode, nCol, nRow, TRUE), nullptr);
                grid->EndCellEdit(text);
            };

            g_gridMessages.clear();
            // With %m/%d/%Y under 2057 the cell shows 03/04/2026, which typed as a new date would
            // be 3 April. It must be recognised as the cell's own text before any reading, and
            // without a message.
            edit(strShown);
            EXPECT_EQ(DateParts(*pCell), stored);
            EXPECT_EQ(pCell->GetDisplayText(), strShown);
            EXPECT_TRUE(g_gridMessages.empty());
            edit(CString(u" ") + CString(strShown).Trim() + u" ");
            EXPECT_EQ(DateParts(*pCell), stored);
            EXPECT_TRUE(g_gridMessages.empty());

            edit(u"not a date");
            EXPECT_EQ(DateParts(*pCell), stored);
            EXPECT_EQ(pCell->GetDisplayText(), strShown);
            // Exactly one message, which quotes the refused text and also names the date that is
            // kept.
            ASSERT_EQ(g_gridMessages.size(), 1u);
            EXPECT_NE(g_gridMessages[0].Find(u"\"not a date\""), -1) << g_gridMessages[0].ToUtf8();
            EXPECT_NE(g_gridMessages[0].Find(CString(strShown).Trim()), -1) << g_gridMessages[0].ToUtf8();

            const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
                PropertyPoolScope scope(FALSE);
                // The property pool comes before the grid in the archive, and the grid's
                // references into it must be prepared before the pool is written. Loading below
                // follows the same order: first the pool, then the object.
                grid->PreparePropertyRefs();
                FOGetPropertyPool().Serialize(ar);
                ar.WriteObject(grid.ptr);
            });
            CObject* pObject = nullptr;
            LoadBytes(bytes, [&](CArchive& ar) {
                PropertyPoolScope scope(TRUE);
                FOGetPropertyPool().Serialize(ar);
                pObject = ar.ReadObject(nullptr);
            });
            auto* pBack = dynamic_cast<CFOPNewGridShape*>(pObject);
            ASSERT_NE(pBack, nullptr);
            // The loaded shape gets its reference here, after the check for null, as the
            // constructor calls AddRef on whatever it is given.
            ShapeRef<CFOPNewGridShape> back(pBack);
            EXPECT_EQ(DateParts(*back->GetCell(0, 0)), stored);
            EXPECT_EQ(back->GetCell(0, 0)->GetDisplayText(), strShown);

            // From here on the edits build on one another: a date alone keeps 10:30:15, a date
            // with a time replaces both and sets the seconds to 0, and a time alone keeps 7 May.
            edit(l.typed);
            EXPECT_EQ(DateParts(*pCell), (std::vector<int>{2026, 5, 6, 10, 30, 15}));
            edit(u"2026-05-07 08:15");
            EXPECT_EQ(DateParts(*pCell), (std::vector<int>{2026, 5, 7, 8, 15, 0}));
            edit(u"17:45");
            EXPECT_EQ(DateParts(*pCell), (std::vector<int>{2026, 5, 7, 17, 45, 0}));
        }
    }

    // A cell without a date stays without one, and the message still names the text typed.
    auto grid = MakeGrid(CRect(0, 0, 400, 200), {{FOP_GRID_DATETIME, 160}}, 1);
    FOPGridCell* pEmpty = grid->GetCell(0, 0);
    ASSERT_TRUE(pEmpty->GetDisplayText().IsEmpty());
    int nArea = 0, nCode = 0, nCol = 0, nRow = 0;
    const CRect rc = grid->CalcCellRect(0, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
    ASSERT_NE(grid->HitTest(rc.left + 3, rc.top + 3, nArea, nCode, nCol, nRow, TRUE), nullptr);
    g_gridMessages.clear();
    grid->EndCellEdit(u"not a date");
    // A refused text must not turn an empty cell into one with a zero date.
    EXPECT_FALSE(pEmpty->HasValue());
    EXPECT_TRUE(pEmpty->GetDisplayText().IsEmpty());
    ASSERT_EQ(g_gridMessages.size(), 1u);
    EXPECT_NE(g_gridMessages[0].Find(u"\"not a date\""), -1) << g_gridMessages[0].ToUtf8();
}

// Number cells edited in place read the text as they show it: grouped by commas, with the
// column's currency symbol; their own text confirmed keeps the value unrounded, and a cell
// without a value stays without one.
TEST(NewGridEdit, NumberCellsReadTheTextTheyShow)
{
    struct Case {
        int nType;
        double dStored;  // NaN: no value
        const char16_t* pszTyped;  // null: the text shown
        double dResult;
    };
    // NaN marks a cell without a value. It is not equal to itself, so the code below asks with
    // isnan and not with a comparison.
    const double dNone = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {FOP_GRID_NUMBER, 1234567.5, nullptr, 1234567.5},  {FOP_GRID_NUMBER, 1234.567, nullptr, 1234.567},
        {FOP_GRID_NUMBER, 1234567.5, u"1,234,568.25", 1234568.25}, {FOP_GRID_NUMBER, 5, u"77.25", 77.25},
        {FOP_GRID_CURRENCY, -2345.25, nullptr, -2345.25}, {FOP_GRID_CURRENCY, 1, u"-\u20ac2,345.26", -2345.26},
        {FOP_GRID_CURRENCY, 1, u"\u20ac10", 10},          {FOP_GRID_INTEGER, 1234567, nullptr, 1234567},
        {FOP_GRID_INTEGER, 1, u"1,234,568", 1234568},      {FOP_GRID_INTEGER, dNone, nullptr, dNone},
    };
    for (const Case& c : cases) {
        auto grid = MakeGrid(CRect(0, 0, 400, 200), {{c.nType, 160}}, 1);
        grid->GetColumn(0)->m_strCurrencySymbol = u"\u20ac";
        FOPGridCell* pCell = grid->GetCell(0, 0);
        // An empty cell is left untouched, because any setter would give it a value.
        if (!std::isnan(c.dStored)) {
            if (c.nType == FOP_GRID_INTEGER)
                pCell->SetNumber(static_cast<int>(c.dStored));
            else
                pCell->SetDouble(c.dStored);
        }
        // Confirming the shown text is the harder case for 1234.567: the cell shows a rounded
        // number, and reading that back would store it. The full value has to stay.
        const CString strTyped = c.pszTyped ? CString(c.pszTyped) : pCell->GetDisplayText();
        SCOPED_TRACE(strTyped.ToUtf8());
        int nArea = 0, nCode = 0, nCol = 0, nRow = 0;
        const CRect rc = grid->CalcCellRect(0, 0, 0, R(*grid, FOP_GR_CELLS).top, 0);
        ASSERT_NE(grid->HitTest(rc.left + 3, rc.top + 3, nArea, nCode, nCol, nRow, TRUE), nullptr);
        grid->EndCellEdit(strTyped);
        if (std::isnan(c.dResult)) {
            // The typed text was that of an empty cell, so nothing may be stored; a 0 here would
            // count as a value.
            EXPECT_FALSE(pCell->HasValue());
            EXPECT_EQ(pCell->GetDisplayText(), strTyped);
        } else if (c.nType == FOP_GRID_INTEGER) {
            EXPECT_EQ(pCell->GetNumber(), static_cast<int>(c.dResult));
        } else {
            EXPECT_DOUBLE_EQ(pCell->GetDouble(), c.dResult);
        }
        EXPECT_FALSE(pCell->m_bSelected);
    }
}

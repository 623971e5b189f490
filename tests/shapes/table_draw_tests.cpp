// Tables drawn on screen and printer: thin borders as runs, thick borders from the cells,
// printing without lines, growth to the grid, the editor, and a pixel reference.
//
// The reference image is made by our own code: regenerate it with
//   QV_UPDATE_REFERENCES=1 QT_QPA_PLATFORM=offscreen shapes_tests --gtest_filter=TablePixels.*
// and look at tests/shapes/data/table/table_3x3.png before committing it.
#include "table_support.h"

#include "../support/allocation_probe.h"
#include "../support/scoped_restore.h"

#include "dc.h"
#include "geom/fogeom.h"
#include "page/fodatamodel.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The strokes of the log: "MoveTo(x,y)LineTo(x,y)".
std::vector<std::string> Strokes(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    const std::vector<CString>& calls = dc.GetCalls();
    for (size_t i = 0; i + 1 < calls.size(); ++i)
        if (calls[i].Left(7) == CString(u"MoveTo(") && calls[i + 1].Left(7) == CString(u"LineTo("))
            out.push_back(calls[i].ToUtf8() + calls[i + 1].ToUtf8());
    return out;
}

// The strokes that run along y = nY.
std::vector<std::string> AlongY(const std::vector<std::string>& strokes, int nY)
{
    std::vector<std::string> out;
    for (const std::string& s : strokes) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (std::sscanf(s.c_str(), "MoveTo(%d,%d)LineTo(%d,%d)", &x0, &y0, &x1, &y1) == 4 && y0 == nY && y1 == nY)
            out.push_back(s);
    }
    return out;
}

// The thin-border pass alone.
std::vector<std::string> ThinStrokes(CFOPTableShape& table)
{
    CRecordingDC dc(300, 200);
    table.DrawThinBorders(&dc, table.GetBoundRect());
    return Strokes(dc);
}

}  // namespace

TEST(TableDraw, AThinBorderAcrossCellsIsOneStrokeUnlessTheLinesDiffer)
{
    struct Case {
        const char* what;
        int nStyle, nWidth;  // of the middle cell's top line in row 1
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"equal", 0, 1, {"MoveTo(21,50)LineTo(170,50)"}},
        {"dashed middle",
         1,
         1,
         {"MoveTo(21,50)LineTo(71,50)", "MoveTo(71,50)LineTo(121,50)", "MoveTo(121,50)LineTo(170,50)"}},
        {"thick middle", 0, 3, {"MoveTo(21,50)LineTo(71,50)", "MoveTo(121,50)LineTo(170,50)"}},
    };
    for (const Case& c : cases) {
        TablePtr table = MakeTable(3, 3);
        FOPCellBorderLine& line = table->GetCell(1, 1)->GetFrame()->m_TopLine;
        line.SetStyle(c.nStyle);
        line.SetWidth(c.nWidth);
        const std::vector<std::string> horizontal = AlongY(ThinStrokes(*table), 50);
        EXPECT_EQ(horizontal, c.expected) << c.what;
    }
}

// A break ends a block with its own bottom edge: the thin pass takes the bottom borders of the
// block's last row there and the top borders of the next block's first row at the next edge,
// and the vertical lines stop at the block's bottom. The row above the first break has no
// bottom border.
TEST(TableDraw, ThinBordersAtRowBreaksBelongToTheirBlocks)
{
    struct Case {
        std::vector<double> edges;
        std::vector<int> breaks;
        int nRowAboveBreak;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{30, 50, 76, 80, 100, 116},
         {2},
         1,
         {"MoveTo(21,30)LineTo(70,30)", "MoveTo(21,50)LineTo(70,50)", "MoveTo(21,80)LineTo(70,80)",
          "MoveTo(21,100)LineTo(70,100)", "MoveTo(21,116)LineTo(70,116)", "MoveTo(20,31)LineTo(20,76)",
          "MoveTo(20,81)LineTo(20,116)", "MoveTo(70,31)LineTo(70,76)", "MoveTo(70,81)LineTo(70,116)"}},
        {{30, 50, 54, 80, 84, 100},
         {1, 3},
         0,
         {"MoveTo(21,30)LineTo(70,30)", "MoveTo(21,54)LineTo(70,54)", "MoveTo(21,80)LineTo(70,80)",
          "MoveTo(21,84)LineTo(70,84)", "MoveTo(21,100)LineTo(70,100)", "MoveTo(20,31)LineTo(20,50)",
          "MoveTo(20,55)LineTo(20,80)", "MoveTo(20,85)LineTo(20,100)", "MoveTo(70,31)LineTo(70,50)",
          "MoveTo(70,55)LineTo(70,80)", "MoveTo(70,85)LineTo(70,100)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breaks.size());
        TablePtr table = TableWithBreaks(c.edges, c.breaks);
        table->GetCell(c.nRowAboveBreak, 0)->GetFrame()->m_BottomLine.SetWidth(0);
        EXPECT_EQ(ThinStrokes(*table), c.expected);
    }
}

TEST(TableDraw, ThickBordersComeFromTheCellsFrames)
{
    TablePtr table = MakeTable(3, 3);
    FOPCellBorderLine& line = table->GetCell(1, 1)->GetFrame()->m_TopLine;
    line.SetWidth(3);
    CRecordingDC dc(300, 200);
    table->OnDraw(&dc);
    const std::vector<std::string> all = Strokes(dc);
    const std::vector<std::string> thin = ThinStrokes(*table);
    // The frame of (1, 1) draws its top line once, outside the thin pass.
    const CRect rc(table->GetCell(1, 1)->GetFrame()->m_rcCell);
    const int y = rc.top + 3 / 2 - 3;
    EXPECT_EQ(AlongY(all, y).size(), 1u);
    EXPECT_TRUE(AlongY(thin, y).empty());
    // The thin pass leaves the thick part of the edge out.
    for (const std::string& s : AlongY(thin, 50))
        EXPECT_EQ(s.find("LineTo(120,50)"), std::string::npos) << s;
}

TEST(TableDraw, APrinterWithoutBorderLinesGetsTheCellsOnly)
{
    for (BOOL bPrintBorders : {TRUE, FALSE}) {
        TablePtr table = MakeTable(2, 2);
        table->SetPropBool(P_ID_EXT_PRINTWITHBORDER, bPrintBorders);
        CRecordingDC dc(300, 200);
        dc.m_bPrinting = TRUE;
        table->OnDraw(&dc);
        EXPECT_EQ(Strokes(dc).empty(), !bPrintBorders);
        size_t nTexts = 0;
        for (const CString& s : dc.GetCalls())
            nTexts += s.Find(u"0,1") >= 0 ? 1 : 0;
        EXPECT_GE(nTexts, 1u) << "cell text drawn";
        // What the cells draw with the DC's pen draws nothing either.
        table->SetNullPen(FALSE);
        CRecordingDC prepared(300, 200);
        prepared.m_bPrinting = TRUE;
        table->PrepareDrawDC(&prepared);
        LOGPEN lp{};
        prepared.GetCurrentPen()->GetLogPen(&lp);
        EXPECT_EQ(lp.lopnStyle == static_cast<UINT>(PS_NULL), !bPrintBorders);
        table->RestoreDrawDCAlias(&prepared);
    }
    // On screen the property does not matter.
    TablePtr table = MakeTable(2, 2);
    table->SetPropBool(P_ID_EXT_PRINTWITHBORDER, FALSE);
    CRecordingDC dc(300, 200);
    table->OnDraw(&dc);
    EXPECT_FALSE(Strokes(dc).empty());
}

TEST(TableDraw, ATableTallerThanItsShapeGrowsDownward)
{
    struct Case {
        int nRowHeight;
        double dLastEdge;
        int nBottom;
    };
    // Rows from y = 30; the shape's top is 24.
    const Case cases[] = {
        {20, 200, 206},  // grid bottom + 6
        {10, 95, 134},   // top + 22 x 5 rows
    };
    for (const Case& c : cases) {
        TablePtr table = MakeTable(5, 2, 50, c.nRowHeight);
        const CRect before = table->GetBoundRect();
        ASSERT_EQ(before.top, 24);
        table->SetRowPos(5, c.dLastEdge);
        ASSERT_EQ(table->GetBoundRect(), before);
        const CRect rcGrid = table->GetTableRect();
        ASSERT_GT(rcGrid.bottom + 6, table->GetBoundRect().bottom);
        CRecordingDC dc(300, 300);
        table->OnDraw(&dc);
        const CRect after = table->GetBoundRect();
        EXPECT_EQ(after.bottom, c.nBottom);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.right, before.right);
    }
    // A shape taller than its grid is not shrunk.
    TablePtr table = MakeTable(2, 2);
    CRect tall = table->GetBoundRect();
    tall.bottom += 100;
    table->SetPosition(tall);
    const int nBottom = table->GetBoundRect().bottom;
    CRecordingDC dc(300, 300);
    table->OnDraw(&dc);
    EXPECT_EQ(table->GetBoundRect().bottom, nBottom);
}

// Drawing gives every border of every cell the shape's line colour; a hidden table draws
// nothing and changes none.
TEST(TableDraw, TheLineColourReachesEveryBorderAndAHiddenTableDrawsNothing)
{
    for (BOOL bVisible : {TRUE, FALSE}) {
        TablePtr table = MakeTable(2, 2);
        table->MergeCells(0, 0, 0, 1);
        table->SetLineColor(RGB(1, 2, 3));
        table->SetPropBool(P_ID_VISIBLE, bVisible);
        CRecordingDC dc(300, 200);
        table->OnDraw(&dc);
        EXPECT_EQ(dc.GetCalls().empty(), !bVisible);
        for (CFOPTableCell* p : table->GetAllCells()) {
            const FOPCellFrame& frame = *p->GetFrame();
            for (const FOPCellBorderLine* pLine :
                 {&frame.m_LeftLine, &frame.m_TopLine, &frame.m_RightLine, &frame.m_BottomLine})
                EXPECT_EQ(pLine->m_crColor == RGB(1, 2, 3), bVisible == TRUE) << p->m_nRow << "," << p->m_nCol;
        }
    }
}

TEST(TableDraw, NoFrameHandlesNorRotationHandle)
{
    TablePtr table = MakeTable(1, 1);
    CPoint pt(5, 5);
    EXPECT_FALSE(table->CalcRotateHandlePoint(pt));
    EXPECT_EQ(pt, CPoint(0, 0));
}

namespace {

// An editor that keeps what the table gives it.
class KeptEditor : public FOInplaceEditor {
public:
    static DWORD s_dwStyle;
    static LONG s_nFontHeight;
    static int s_nWeight;
    static CString s_strText;
    explicit KeptEditor(CFODrawShape*) {}
    void GetEditText(CString& strText) override { strText = s_strText; }
    void SetEditText(const CString& strText) override { s_strText = strText; }
    BOOL Create(CWnd*, DWORD dwStyle, const CRect&, UINT) override
    {
        s_dwStyle = dwStyle;
        return TRUE;
    }
    DWORD GetStyle() override { return s_dwStyle; }
    void SetEditFont(CFont* pFont, BOOL) override
    {
        LOGFONT lf{};
        pFont->GetLogFont(&lf);
        s_nFontHeight = lf.lfHeight;
        s_nWeight = lf.lfWeight;
    }
};
DWORD KeptEditor::s_dwStyle = 0;
LONG KeptEditor::s_nFontHeight = 0;
int KeptEditor::s_nWeight = 0;
CString KeptEditor::s_strText;

FOInplaceEditor* NewKeptEditor(CFODrawShape* pShape) { return new KeptEditor(pShape); }

struct EditorInstalled {
    decltype(FOShapeUIHooks::pfnCreateInplaceEditor) pfnOld;
    EditorInstalled()
    {
        pfnOld = FOGetShapeUIHooks().pfnCreateInplaceEditor;
        FOGetShapeUIHooks().pfnCreateInplaceEditor = &NewKeptEditor;
        KeptEditor::s_dwStyle = 0;
        KeptEditor::s_strText.Empty();
    }
    ~EditorInstalled() { FOGetShapeUIHooks().pfnCreateInplaceEditor = pfnOld; }
};

}  // namespace

TEST(TableEditor, TheCurrentCellsStyleAndFontWithWantReturn)
{
    EditorInstalled installed;
    TablePtr table = MakeTable(2, 2);
    CFOPTableCell* pCell = table->GetCell(1, 0);
    pCell->m_nHorzAlign = 2;
    pCell->m_bWordWrap = FALSE;
    pCell->m_nWeight = 800;
    table->SetActiveCell(1, 0);
    ASSERT_TRUE(table->StartTextEdit(nullptr, 0, 0));
    ASSERT_NE(table->GetInplaceEditor(), nullptr);
    EXPECT_EQ(KeptEditor::s_dwStyle, pCell->GetEditCtrlStyle() | 0x1000u /* ES_WANTRETURN */);
    EXPECT_EQ(KeptEditor::s_dwStyle & 0x0002u, 0x0002u);  // ES_RIGHT
    EXPECT_EQ(KeptEditor::s_strText.ToUtf8(), "1,0");
    EXPECT_EQ(KeptEditor::s_nWeight, 800);
    EXPECT_LT(KeptEditor::s_nFontHeight, 0);
    table->EndTextEdit();
}

TEST(TableEditor, Property9000RefusesEditingInRunModeOnly)
{
    struct Case {
        BOOL bDesign;
        int nLock;
        bool bOpens;
    };
    for (const Case c : {Case{FALSE, 1, false}, Case{TRUE, 1, true}, Case{FALSE, 0, true}}) {
        EditorInstalled installed;
        CFODataModel page;
        TablePtr table = MakeTable(2, 2);
        table->SetModel(&page);
        page.SetDesignMode(c.bDesign);
        if (c.nLock) {
            FOPPropertyValue value;
            value.SetInt(c.nLock);
            CFOUserProperties lock(9000, value);
            table->AddProperty(&lock);
            int nRead = 0;
            ASSERT_TRUE(table->GetPropInt(nRead, 9000));
            ASSERT_EQ(nRead, c.nLock);
        }
        table->SetActiveCell(0, 0);
        table->StartTextEdit(nullptr, 0, 0);
        EXPECT_EQ(table->GetInplaceEditor() != nullptr, c.bOpens) << c.bDesign << " " << c.nLock;
        table->EndTextEdit();
        table->SetModel(nullptr);
    }
}

// No editor for a disabled table, a hidden caption or a locked current cell; a locked cell
// gives no text to edit.
TEST(TableEditor, RefusedWhenDisabledHiddenOrTheCellIsLocked)
{
    struct Case {
        const char* what;
        int nProp;  // set FALSE or TRUE as bValue; 0 for the cell's own lock
        BOOL bValue;
    };
    for (const Case& c : {Case{"disabled", P_ID_DISABLED, TRUE}, Case{"caption hidden", P_ID_LABEL_SHOW, FALSE},
                          Case{"cell locked", 0, FALSE}}) {
        SCOPED_TRACE(c.what);
        EditorInstalled installed;
        TablePtr table = MakeTable(2, 2);
        table->SetActiveCell(1, 1);
        EXPECT_EQ(table->GetDrawText().ToUtf8(), "1,1");
        if (c.nProp)
            table->SetPropBool(c.nProp, c.bValue);
        else
            table->GetCell(1, 1)->m_bEditable = FALSE;
        EXPECT_EQ(table->CanEditLabel(), c.nProp != 0);
        EXPECT_EQ(table->GetDrawText().IsEmpty(), c.nProp == 0);
        table->StartTextEdit(nullptr, 0, 0);
        EXPECT_EQ(table->GetInplaceEditor(), nullptr);
        table->EndTextEdit();
    }
}

// The editor's box is measured in the current cell's font, not the table's own; the DC's
// window extent is put back afterwards.
TEST(TableEditor, TextIsMeasuredInTheCurrentCellsFont)
{
    auto measure = [](float fCellPoints, float fTablePoints) {
        TablePtr table = MakeTable(2, 2);
        table->SetPropFontPointSize(fTablePoints, nullptr);
        table->GetCell(0, 1)->SetFontPointSize(&fCellPoints, nullptr);
        table->SetActiveCell(0, 1);
        CImageDC dc(300, 200);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(200, 100);
        CSize size;
        int nFirstLine = 0;
        table->MeasureText(size, &dc, u"Hello\r\nworld", CRect(0, 0, 1000, 1000), nFirstLine);
        EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
        return size;
    };
    const CSize small = measure(8, 9), large = measure(24, 9);
    EXPECT_GT(large.cx, small.cx);
    EXPECT_GT(large.cy, small.cy);
    EXPECT_EQ(measure(8, 30), small);

    // Without a DC nothing is measured, whatever the caller held.
    TablePtr table = MakeTable(2, 2);
    CSize none(5, 5);
    int nNoLine = 7;
    table->MeasureText(none, nullptr, u"Hello", CRect(0, 0, 1000, 1000), nNoLine);
    EXPECT_EQ(none, CSize(0, 0));
    EXPECT_EQ(nNoLine, 0);
}

TEST(TableDraw, HtmlOfATableIsItsCellsBlocksInWalkOrder)
{
    TablePtr table = MakeTable(2, 2);
    table->MergeCells(0, 0, 1, 0);
    CString strExpected;
    for (CFOPTableCell* p : table->GetAllCells())
        strExpected += p->GetHtml(nullptr);
    EXPECT_EQ(table->GetHtmlDiv(FOHtmlExportContext{}).ToUtf8(), strExpected.ToUtf8());
    EXPECT_EQ(table->GetAllCells().size(), 3u);
    CFOPTableShape empty;
    EXPECT_TRUE(empty.GetHtmlDiv(FOHtmlExportContext{}).IsEmpty());
}

TEST(TablePixels, AThreeByThreeTableMatchesItsReference)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage dot(12, 8, QImage::Format_RGB32);
    dot.fill(QColor(0, 160, 0));
    for (int x = 0; x < 12; ++x)
        dot.setPixel(x, 0, qRgb(200, 0, 0));
    ASSERT_TRUE(dot.save(folder.filePath("dot.png"), "PNG"));
    CString& strGraphics = FOGetGlobalResources().m_strGraphicsFolder;
    const CString strOld = strGraphics;
    strGraphics = CString::FromUtf8(folder.path().toStdString());

    TablePtr table = MakeTable(3, 3, 40, 24);
    for (CFOPTableCell* p : table->GetAllCells())
        p->m_strText.Empty();
    table->MergeCells(1, 1, 2, 2);
    table->GetCell(0, 0)->SetFillColor(RGB(255, 230, 150));
    table->GetCell(2, 0)->SetFillColor(RGB(150, 200, 255));
    table->GetCell(1, 1)->SetFillColor(RGB(230, 230, 230));
    FOPCellBorderLine& line = table->GetCell(1, 1)->GetFrame()->m_BottomLine;
    line.m_nStyle = 5;
    line.SetWidth(1);
    table->GetCell(0, 2)->m_strImageFile = u"dot.png";
    CImageDC dc(160, 120);
    table->OnDraw(&dc);
    strGraphics = strOld;
    ASSERT_NE(table->GetCell(0, 2)->GetLoadedPicture(), nullptr);

    dc.Flush();
    const QImage actual = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    const QString dir = QString(QV_SOURCE_DIR) + "/tests/shapes/data/table/";
    const QString path = dir + "table_3x3.png";
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QDir().mkpath(dir);
        ASSERT_TRUE(actual.save(path, "PNG"));
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference " << path.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), expected.size());
    int nDiffer = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            nDiffer += actual.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(nDiffer, 0);
}

// A grey TIFF of one stored byte stating its size, little-endian.
QByteArray TinyTiffStating(quint32 w, quint32 h)
{
    struct Entry {
        quint16 tag, type;
        quint32 value;
    };
    const Entry entries[] = {{256, 4, w}, {257, 4, h}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                             {273, 4, 0}, {277, 3, 1}, {278, 4, h}, {279, 4, 1}};
    const int n = int(std::size(entries));
    QByteArray b(8 + 2 + 12 * n + 4 + 1, '\0');
    auto put = [&b](int at, quint32 v, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'I', b[1] = 'I';
    put(2, 42, 2);
    put(4, 8, 4);
    put(8, quint32(n), 2);
    for (int i = 0; i < n; ++i) {
        const int at = 10 + 12 * i;
        put(at, entries[i].tag, 2);
        put(at + 2, entries[i].type, 2);
        put(at + 4, 1, 4);
        put(at + 8, entries[i].tag == 273 ? quint32(b.size() - 1) : entries[i].value, entries[i].type == 3 ? 2 : 4);
    }
    return b;
}

// A cell picture whose few bytes state a huge size is not decoded, and asks for no memory to hold it.
TEST(TablePixels, PicturesStatingHugeSizesDecodeNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScopedRestore<CString> graphics(FOGetGlobalResources().m_strGraphicsFolder,
                                          CString::FromUtf8(folder.path().toStdString()));
    const std::pair<const char*, QByteArray> pictures[] = {
        {"tiny-huge.tif", TinyTiffStating(60000, 60000)},
        {"unfillable.tif", TinyTiffStating(8000, 8000)},
        {"huge.pbm", QByteArray("P4\n16000 16000\n") + QByteArray(16, '\xff')},
        {"unfillable.ppm", QByteArray("P6\n2200 2200\n255\n") + QByteArray(16, '\xff')},
    };
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TablePtr table = MakeTable(1, 1);
        table->GetCell(0, 0)->m_strImageFile = CString::FromUtf8(name);
        CImageDC dc(100, 80);
        LargestAllocationProbe probe;
        table->OnDraw(&dc);
        if (LargestAllocationProbe::Available()) {
            EXPECT_LE(probe.Bytes(), std::size_t(16) << 20);
        }
        EXPECT_EQ(table->GetCell(0, 0)->GetLoadedPicture(), nullptr);
    }
    // Whole pictures of those kinds still show.
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(qRgb(10, 20, 30));
    ASSERT_TRUE(small.save(folder.filePath("small.tif"), "TIFF"));
    ASSERT_TRUE(small.save(folder.filePath("small.ppm"), "PPM"));
    for (const char16_t* name : {u"small.tif", u"small.ppm"}) {
        TablePtr table = MakeTable(1, 1);
        table->GetCell(0, 0)->m_strImageFile = name;
        CImageDC dc(100, 80);
        table->OnDraw(&dc);
        ASSERT_NE(table->GetCell(0, 0)->GetLoadedPicture(), nullptr) << CString(name).ToUtf8();
        EXPECT_EQ(table->GetCell(0, 0)->GetLoadedPicture()->pixel(1, 1), qRgb(10, 20, 30));
    }
}

TEST(TablePixels, AMissingOrEscapingPictureDrawsNothingAndIsTriedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CString& strGraphics = FOGetGlobalResources().m_strGraphicsFolder;
    const CString strOld = strGraphics;
    strGraphics = CString::FromUtf8(folder.path().toStdString());
    for (const char16_t* name : {u"none.png", u"../outside.png", u"/etc/passwd", u"."}) {
        TablePtr table = MakeTable(1, 1);
        table->GetCell(0, 0)->m_strImageFile = name;
        CImageDC dc(100, 80);
        table->OnDraw(&dc);
        EXPECT_EQ(table->GetCell(0, 0)->GetLoadedPicture(), nullptr);
    }
    // Not a raster picture by its content, whatever its name.
    const std::pair<const char*, const char*> fakes[] = {
        {"fake.png", "not an image at all"},
        {"vector.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" "
                       "height=\"8\"/></svg>"},
    };
    for (const auto& [name, content] : fakes) {
        {
            QFile fake(folder.filePath(name));
            ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
            fake.write(content);
        }
        TablePtr table = MakeTable(1, 1);
        table->GetCell(0, 0)->m_strImageFile = CString::FromUtf8(name);
        CImageDC dc(100, 80);
        table->OnDraw(&dc);
        EXPECT_EQ(table->GetCell(0, 0)->GetLoadedPicture(), nullptr) << name;
    }
    strGraphics = strOld;
}

// A picture smaller than its cell keeps its pixel size at the cell's top-left, inside the fill;
// a larger one is squeezed into the cell. Text wider than the cell stays inside it.
TEST(TablePixels, APictureKeepsItsSizeOrIsSqueezedAndTextIsClippedToTheCell)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ScopedRestore<CString> graphics(FOGetGlobalResources().m_strGraphicsFolder,
                                          CString::FromUtf8(folder.path().toStdString()));
    const struct {
        const char* pszName;
        int cx, cy;
        int nRight, nBottom;  // the last column and row the picture covers
    } cases[] = {{"small.png", 5, 4, 6, 5}, {"large.png", 100, 100, 39, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        QImage picture(c.cx, c.cy, QImage::Format_RGB32);
        picture.fill(qRgb(200, 0, 0));
        ASSERT_TRUE(picture.save(folder.filePath(c.pszName), "PNG"));
        CFOPTableCell cell;
        // Drawn one unit right and down, the picture inside that by one more.
        cell.GetFrame()->m_rcCell = {0, 0, 40, 24};
        cell.m_strImageFile = CString::FromUtf8(c.pszName);
        cell.SetFillColor(RGB(0, 255, 0));
        CImageDC dc(60, 40);
        dc.FillSolidRect(0, 0, 60, 40, RGB(255, 255, 255));
        cell.Draw(&dc, FALSE, nullptr);
        dc.Flush();
        const QImage* img = dc.GetImage();
        const QRgb red = qRgb(200, 0, 0), green = qRgb(0, 255, 0);
        EXPECT_EQ(img->pixel(1, 1), green);
        EXPECT_EQ(img->pixel(2, 2), red);
        EXPECT_EQ(img->pixel(c.nRight, c.nBottom), red);
        EXPECT_EQ(img->pixel(c.nRight + 1, 2), green);
        EXPECT_EQ(img->pixel(2, c.nBottom + 1), green);
    }
    CFOPTableCell cell;
    cell.GetFrame()->m_rcCell = {10, 10, 40, 30};
    cell.m_strText = u"WWWWWWWWWWWWWWWWWWWW";
    cell.m_bWordWrap = FALSE;
    cell.SetFillColor(RGB(255, 255, 255));
    CImageDC dc(200, 60);
    dc.FillSolidRect(0, 0, 200, 60, RGB(0, 255, 0));
    cell.Draw(&dc, FALSE, nullptr);
    dc.Flush();
    int nOutside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 42; x < 200; ++x)
            nOutside += dc.GetImage()->pixel(x, y) != qRgb(0, 255, 0) ? 1 : 0;
    EXPECT_EQ(nOutside, 0);
}

namespace {

// The positions of the texts drawn, "x,y".
std::vector<std::string> TextPositions(const CRecordingDC& dc)
{
    std::vector<std::string> out;
    for (const CString& s : dc.GetCalls()) {
        int x = 0, y = 0;
        if (std::sscanf(s.ToUtf8().c_str(), "TextOut(%d,%d", &x, &y) == 2)
            out.push_back(std::to_string(x) + "," + std::to_string(y));
    }
    return out;
}

}  // namespace

// The cell (10, 20, 210, 120) draws in (11, 21, 211, 121); its text box starts one further in.
TEST(TableCellDraw, TextSitsByItsAlignmentsInsideTheCell)
{
    struct Case {
        BOOL bWrap;
        int nHorz, nVert;
        char x, y;  // l/c/r and t/c/b
    };
    const Case cases[] = {
        {FALSE, 0, 0, 'l', 't'}, {FALSE, 1, 1, 'c', 'c'}, {FALSE, 2, 2, 'r', 'b'},
        {TRUE, 1, 2, 'c', 't'},  {TRUE, 2, 1, 'r', 't'},  // wrapped text starts at the top
    };
    for (const Case& c : cases) {
        CFOPTableCell cell;
        cell.GetFrame()->m_rcCell = {10, 20, 210, 120};
        cell.m_strText = u"Hi";
        cell.m_bWordWrap = c.bWrap;
        cell.m_nHorzAlign = c.nHorz;
        cell.m_nVertAlign = c.nVert;
        CRecordingDC dc(300, 200);
        cell.Draw(&dc, FALSE, nullptr);
        CImageDC measure(10, 10);
        measure.SelectObject(cell.GetCellFont(&measure));
        const CSize sz = measure.GetTextExtent(CString(u"Hi"));
        const int x = c.x == 'l' ? 12 : c.x == 'c' ? 12 + (211 - 12 - sz.cx) / 2 : 211 - sz.cx;
        const int y = c.y == 't' ? 22 : c.y == 'c' ? 22 + (121 - 22 - sz.cy) / 2 : 121 - sz.cy;
        EXPECT_EQ(TextPositions(dc), std::vector<std::string>{std::to_string(x) + "," + std::to_string(y)})
            << c.bWrap << " " << c.nHorz << " " << c.nVert;
    }
}

// With the y axis pointing up the first line still sits at the cell's top on the page; a turned
// font is drawn upright and given back.
TEST(TableCellDraw, TextIsUprightAndStartsAtTheTopInAnUpwardMapping)
{
    CFOPTableCell cell;
    cell.GetFrame()->m_rcCell = {10, -20, 110, -60};
    cell.m_strText = u"Hi";
    cell.m_nHorzAlign = 0;
    CRecordingDC dc(200, 200);
    dc.SetLogTextState(TRUE);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(1, -1);
    cell.Draw(&dc, FALSE, nullptr);
    // Normalised and moved: (11, -59, 111, -19); the box's top -58 mirrors about -39 to -20.
    EXPECT_EQ(TextPositions(dc), std::vector<std::string>{"12,-20"});

    CRecordingDC turned(200, 200);
    turned.SetLogTextState(TRUE);
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfEscapement = lf.lfOrientation = 900;
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    turned.SelectObject(&font);
    const RECT rc{10, 20, 110, 60};
    const COLORREF cr = RGB(9, 8, 7);
    cell.DrawCellText(&turned, u"Hi", &rc, &cr, DT_SINGLELINE);
    size_t nTexts = 0;
    for (const CString& s : turned.GetCalls())
        if (s.Find(u"TextOut(") == 0) {
            ++nTexts;
            EXPECT_GE(s.Find(u"esc=0 "), 0) << s.ToUtf8();
        }
    EXPECT_EQ(nTexts, 1u);
    LOGFONT back{};
    ASSERT_TRUE(turned.GetCurrentFont()->GetLogFont(&back));
    EXPECT_EQ(back.lfEscapement, 900);
}

// A selected cell of a page in design mode: the highlight on screen, the white editing look while
// the table is edited, and the normal look on a printer.
TEST(TableCellDraw, SelectionLookOnScreenOnlyAndPlainWhileEdited)
{
    TablePtr table = MakeTable(1, 1, 100, 40);
    CFODataModel page;
    page.AddShape(table.get());
    CFOPTableCell* pCell = table->GetCell(0, 0);
    pCell->m_strText = u"WWWW";
    pCell->m_nHorzAlign = 0;
    pCell->m_bWordWrap = FALSE;
    pCell->SetFillColor(RGB(255, 230, 150));
    pCell->m_bSelected = TRUE;
    const COLORREF crHighlight = FOGetGlobalResources().m_crHighlight;
    ASSERT_NE(crHighlight, RGB(255, 230, 150));
    struct Case {
        BOOL bPrinting, bEditing;
        COLORREF crInside;
        bool bText;
        BOOL bDesign = TRUE;
    };
    const Case cases[] = {
        {FALSE, FALSE, crHighlight, true},
        {FALSE, TRUE, RGB(255, 255, 255), false},
        {TRUE, FALSE, RGB(255, 230, 150), true},
        {TRUE, TRUE, RGB(255, 230, 150), true},
        // A page in run mode shows a selected cell as any other.
        {FALSE, FALSE, RGB(255, 230, 150), true, FALSE},
    };
    const CRect rc = pCell->GetFrame()->m_rcCell;
    for (const Case& c : cases) {
        page.SetDesignMode(c.bDesign);
        CImageDC dc(300, 200);
        dc.m_bPrinting = c.bPrinting;
        dc.FillSolidRect(0, 0, 300, 200, RGB(0, 255, 0));
        pCell->Draw(&dc, c.bEditing, table.get());
        dc.Flush();
        const QImage* img = dc.GetImage();
        const QRgb inside = img->pixel(rc.right - 5, rc.bottom - 5);
        EXPECT_EQ(QColor(inside), QColor(GetRValue(c.crInside), GetGValue(c.crInside), GetBValue(c.crInside)))
            << c.bPrinting << c.bEditing;
        int nInk = 0;
        for (int y = rc.top + 3; y < rc.bottom - 2; ++y)
            for (int x = rc.left + 3; x < rc.left + 40; ++x)
                nInk += QColor(img->pixel(x, y)) != QColor(inside) ? 1 : 0;
        EXPECT_EQ(nInk > 0, c.bText) << c.bPrinting << c.bEditing;
        if (c.bEditing && !c.bPrinting)
            EXPECT_EQ(QColor(img->pixel(rc.left + 1, rc.top + 1)), QColor(0, 0, 0));
    }
}

// The right border's runs end by the insets of the last column's own cells: a thick top line
// in the column beside it changes none of them.
TEST(TableDraw, TheRightBorderEndsByTheLastColumnAlone)
{
    auto rightEdge = [](BOOL bThickNeighbour) {
        TablePtr table = MakeTable(3, 3);
        // A dashed stretch splits the right border into runs that end inside the table.
        table->GetCell(1, 2)->GetFrame()->m_RightLine.SetStyle(1);
        if (bThickNeighbour) {
            table->GetCell(1, 1)->GetFrame()->m_TopLine.SetWidth(3);
            table->GetCell(2, 1)->GetFrame()->m_TopLine.SetWidth(3);
        }
        const int x = FORound(table->GetColumnEdges().back());
        std::vector<std::string> out;
        for (const std::string& s : ThinStrokes(*table)) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (std::sscanf(s.c_str(), "MoveTo(%d,%d)LineTo(%d,%d)", &x0, &y0, &x1, &y1) == 4 && x0 == x && x1 == x)
                out.push_back(s);
        }
        return out;
    };
    const std::vector<std::string> plain = rightEdge(FALSE);
    EXPECT_GE(plain.size(), 2u);
    EXPECT_EQ(rightEdge(TRUE), plain);
}

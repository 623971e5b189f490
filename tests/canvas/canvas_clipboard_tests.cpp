// What the canvas puts on the clipboard and takes from it, drops, shape files, picture export,
// the lock and snap commands and the view commands with their timers.
#include "canvas_select_support.h"

#include "action/foactionres.h"
#include "archive.h"
#include "file.h"
#include "links/folinkshape.h"
#include "picture/foimageshape.h"
#include "oledata.h"
#include "page/fobandshape.h"
#include "page/foformprops.h"
#include "ports/foportshape.h"
#include "ports/fosubgraphshape.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "support/fopcontainer.h"
#include "uiscript.h"
#include "lines/fopipeshapes.h"
#include "figures/forectshape.h"
#include "ruler_fakes.h"
#include "bitmap/fobitmap.h"
#include "edit/foexportchooser.h"
#include "exception.h"
#include "forms/foformcontrols.h"
#include "resource.h"
#include "shellopen.h"
#include "shape/fopagehooks.h"
#include "wnd.h"
#include "inplace/foinplaceedit.h"

#include "../support/scoped_restore.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The shape format as the system clipboard carries it.
const char* const kShapeMime = "application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\"";

// Records the points of guide feedback in place of drawing them, so a test can count the calls:
// the drop test empties the list, drops, and expects one entry at the point where a guide was
// shown.
class ClipCore : public RecordingCore {
public:
    void DrawGuideFeedback(const CPoint& pt) override { guides.push_back(pt); }
    std::vector<CPoint> guides;
};

// Gives each test a popup window, a page of 1000 by 1000 units and a canvas laid out at 800 by
// 600. The page members pA to pLink stay null until AddLinkedPair or the test itself fills them.
// The helpers build shapes straight on the page, without going through the canvas, so they leave
// the undo ring empty and a test can read UndoCount as the number of steps its own commands
// recorded.
class CanvasClipboard : public ShapePage {
protected:
    CanvasClipboard()
    {
        // An EXPECT is used because the fatal ASSERT macros return from the function they stand
        // in, which a constructor does not allow. A test therefore still runs when the window
        // could not be created.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, u"clip", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        // Grid and snapping are off so that positions come out exact. With snapping on, a dragged
        // point moves to a grid line first, as the picture drop test shows when it expects (227,
        // 227) where the unsnapped result is (230, 220).
        page.GetFormProperties()->m_bWithGrid = FALSE;
        page.GetFormProperties()->m_bSnapToGrid = FALSE;
        LayOut(core, &page, 800, 600);
        core.SetCanvasWnd(&wnd);
    }
    ~CanvasClipboard() override
    {
        // The core lets go of the window while both still exist. The clipboard belongs to the
        // application and outlives the fixture, so it is emptied here; otherwise the next test
        // could paste what this one copied.
        core.SetCanvasWnd(nullptr);
        QApplication::clipboard()->clear();
    }
    // Builds a closed four-point shape whose corners run clockwise from the top left, so that a
    // test can state a position as the corner of the bounding rectangle. The shape joins the page
    // at the end of its list, which fixes the index the tests later look it up by.
    CFODrawPortsShape* AddOwner(const CRect& rc)
    {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        points.Add(rc.TopLeft());
        points.Add(CPoint(rc.right, rc.top));
        points.Add(rc.BottomRight());
        points.Add(CPoint(rc.left, rc.bottom));
        p->CreateFromPoints(points);
        p->UpdateBounds();
        page.AddShape(p);
        return p;
    }
    // The port and its owner are tied in both directions: Init hands the port its owner, which
    // OwnerOf reads back, and AddPort enters it in the owner's own list. The port is not added to
    // the page, so it does not count in GetShapeCount.
    static CFOPortShape* AddPort(CFODrawPortsShape* pOwner, const CPoint& pt)
    {
        auto* pPort = new CFOPortShape;
        pPort->Init(pt.x, pt.y, pOwner);
        pOwner->AddPort(pPort);
        return pPort;
    }
    // Each end is joined in two halves: the link is told its port, and the port is told of the
    // link. Tests check both, through GetStartPort and GetLinkCount, so leaving out one half would
    // make the counts disagree with the ends. Route and bounds are worked out last, when both
    // ports are known.
    CFOLinkShape* AddLink(CFOPortShape* pStart, CFOPortShape* pEnd)
    {
        auto* p = new CFOLinkShape;
        const POINT raw[2] = {pStart->GetPortPoint(), pEnd->GetPortPoint()};
        // The link starts with the two port positions as plain points and with null ports; the
        // ports themselves are attached below, after the link is on the page.
        p->SetPointsAndPorts(raw, 2, nullptr, nullptr);
        page.AddShape(p);
        p->SetStartPort(pStart);
        pStart->AddLink(p);
        p->SetEndPort(pEnd);
        pEnd->AddLink(p);
        p->RecalcRoute();
        p->UpdateBounds();
        return p;
    }
    // Two owners with a port each and the link between them, all selected.
    void AddLinkedPair()
    {
        // The order of creation gives the page indices: pA is 0, pB is 1 and the link is 2. The
        // ports belong to their owners, so the page counts three shapes. Several tests rely on
        // this, for example when they expect the link at index 1 once pA has been erased.
        pA = AddOwner(CRect(100, 100, 150, 150));
        pB = AddOwner(CRect(300, 100, 350, 150));
        pOut = AddPort(pA, CPoint(150, 125));
        pIn = AddPort(pB, CPoint(300, 125));
        pLink = AddLink(pOut, pIn);
        // The casts give the braced list one element type; without them the compiler could not
        // deduce it from three different pointer types. The shapes are selected in page order, and
        // the copies are later expected in the same order.
        for (CFODrawShape* p : {static_cast<CFODrawShape*>(pA), static_cast<CFODrawShape*>(pB),
                                static_cast<CFODrawShape*>(pLink)})
            core.AddToSelection(p);
    }
    // Counts the entries that can be undone, not the ones waiting for redo. One command that is
    // meant to be a single step must raise it by exactly one, however many shapes it touches.
    int UndoCount() { return History().GetUndoRing().GetCount(); }
    // Puts raw bytes on the clipboard under the name the canvas uses for shapes, so that a test
    // can offer a record the program would not write itself. The registered name must match the
    // value in kShapeMime. An ASSERT that fails in here ends this helper alone, not the calling
    // test.
    static void PutShapeBytes(const std::vector<BYTE>& bytes)
    {
        const UINT nFormat = RegisterClipboardFormat(u"Drovik Enterprise Shape");
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        // With no bytes there is nothing to copy, and neither the locked address nor the vector's
        // data pointer may be relied on then, so the copy is left out.
        if (!bytes.empty())
            std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
        // From here on the clipboard owns the memory block, which is why it is not freed in this
        // function. It is unlocked before it is handed over.
        SetClipboardData(nFormat, h);
        CloseClipboard();
    }
    static void PutText(const QString& text) { QApplication::clipboard()->setText(text); }
    // Runs the callback on a storing archive over a memory file and returns the bytes it wrote.
    // This lets a test compose a record by hand, field by field, including ones that break off or
    // contradict themselves.
    static std::vector<BYTE> Archived(const std::function<void(CArchive&)>& fn)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            fn(ar);
            // The archive buffers its output, so it has to be closed before the file's bytes are
            // read; without this the end of the record, or all of a short one, could be absent
            // from the result.
            ar.Close();
        }
        return file.GetBytes();
    }

    CWnd wnd;
    ClipCore core;
    CFODrawPortsShape* pA = nullptr;
    CFODrawPortsShape* pB = nullptr;
    CFOPortShape* pOut = nullptr;
    CFOPortShape* pIn = nullptr;
    CFOLinkShape* pLink = nullptr;
};

// A free link end has no port, and for that the answer is null too. A test can thus compare the
// result with a shape directly, and a detached end shows up as a failed comparison, not as a
// crash.
CFODrawShape* OwnerOf(CFODrawShape* pPort) { return pPort ? FOAsPort(pPort)->GetOwner() : nullptr; }

// ---------------------------------------------------------------------------------------
// Clipboard

// Twelve points at the default 96 pixels per inch of the tests.
constexpr int kPasteStep = 16;

TEST_F(CanvasClipboard, PasteStepIsTwelvePointsInTheLogicalUnitsOfTheMappingMode)
{
    struct Case {
        int nMapMode;
        CPoint step;
    };
    // Twelve points are a sixth of an inch. At 96 pixels an inch that is 16 pixels; in tenths of a
    // millimetre 254 / 6 = 42.3, so 42; in hundredths of an inch 16.7, rounded up to 17; in twips,
    // twenty to the point, 240.
    const Case cases[] = {
        {MM_ANISOTROPIC, CPoint(16, 16)},
        {MM_TEXT, CPoint(16, 16)},
        {MM_LOMETRIC, CPoint(42, 42)},
        {MM_LOENGLISH, CPoint(17, 17)},
        {MM_TWIPS, CPoint(240, 240)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMapMode);
        page.SetMapMode(c.nMapMode);
        EXPECT_EQ(core.GetPasteOffsetStep(), c.step);
    }
    page.SetMapMode(MM_ANISOTROPIC);
}

TEST_F(CanvasClipboard, LinkedShapesPasteAsLinkedCopiesTwelvePointsOnEachTime)
{
    AddLinkedPair();
    // One copy puts two forms on the clipboard: the shape record, which paste in this canvas
    // reads, and a PNG picture. The picture is decoded below because a format that is listed could
    // still hold no usable image.
    core.OnEditCopy();
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(pData->hasFormat(kShapeMime));
    EXPECT_TRUE(pData->hasFormat("image/png"));
    EXPECT_FALSE(QImage::fromData(pData->data("image/png"), "PNG").isNull());

    for (int nPaste = 1; nPaste <= 2; ++nPaste) {
        core.OnEditPaste();
        ASSERT_EQ(page.GetShapeCount(), 3 + 3 * nPaste);
        EXPECT_EQ(UndoCount(), nPaste);
        // Pasted shapes go to the end of the page in the order of the copied ones. The first paste
        // therefore fills indices 3, 4 and 5 with the copies of pA, pB and the link, and the
        // second fills 6, 7 and 8.
        CFODrawShape* pCopyA = page.GetShapeAt(3 * nPaste);
        auto* pCopyLink = dynamic_cast<CFOLinkShape*>(page.GetShapeAt(3 * nPaste + 2));
        ASSERT_NE(pCopyLink, nullptr);
        // Repeated pastes of the same copy move on by one step each: the first copy of pA lies at
        // 100 + 16 = 116, the second at 100 + 32 = 132, on both axes.
        const int d = kPasteStep * nPaste;
        EXPECT_EQ(Bounds(pCopyA->GetBoundRect()).left, 100 + d);
        EXPECT_EQ(Bounds(pCopyA->GetBoundRect()).top, 100 + d);
        // The copy links the two copied owners, not the originals.
        EXPECT_EQ(OwnerOf(pCopyLink->GetStartPort()), pCopyA);
        EXPECT_EQ(OwnerOf(pCopyLink->GetEndPort()), page.GetShapeAt(3 * nPaste + 1));
    }
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    // A new copy starts again at one step.
    core.OnEditCopy();
    core.OnEditPaste();
    // After two pastes the page holds nine shapes, so index 9 is the new copy of pA. Its left edge
    // at 116 shows two things: the step count went back to one, and the selection that was copied
    // is still the first pair, not the last paste at 132.
    EXPECT_EQ(page.GetShapeAt(9)->GetBoundRect().left, 100 + kPasteStep);
}

// A link copied without the shape at one of its ends pastes with that end free, also after an
// earlier copy (or a save) numbered the shape that stays behind.
TEST_F(CanvasClipboard, LinkCopiedWithOneOfItsShapesPastesWithTheOtherEndFree)
{
    AddLinkedPair();
    core.OnEditCopy();
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(pB);
    core.AddToSelection(pLink);
    core.OnEditCopy();
    core.OnEditPaste();
    // Two shapes were copied, so the page grows from three to five. The copy of pB is at index 3
    // and the link's copy at 4. The page's own link, checked at the end, must keep both its ends
    // although its copy lost one.
    ASSERT_EQ(page.GetShapeCount(), 5);
    CFODrawShape* pCopyB = page.GetShapeAt(3);
    auto* pCopyLink = dynamic_cast<CFOLinkShape*>(page.GetShapeAt(4));
    ASSERT_NE(pCopyLink, nullptr);
    EXPECT_EQ(OwnerOf(pCopyLink->GetEndPort()), pCopyB);
    EXPECT_EQ(pCopyLink->GetStartPort(), nullptr);
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    EXPECT_EQ(pLink->GetEndPort(), pIn);
}

// The group's top-left corner is (200, 300), given by pFree. Pasting at the press point (100, 100)
// shifts the group by (-100, -200). A coordinate that is protected does not take part in the
// shift, while the other one does.
TEST_F(CanvasClipboard, PastePointPlacesTheGroupAndProtectedCoordinateStays)
{
    CFODrawPortsShape* pFree = AddOwner(CRect(200, 300, 240, 340));
    CFODrawPortsShape* pFixed = AddOwner(CRect(260, 320, 300, 360));
    pFixed->SetPropBool(P_ID_XPOSPROTECT, TRUE);
    core.AddToSelection(pFree);
    core.AddToSelection(pFixed);
    core.OnEditCopy();
    // A press on an empty place of the canvas: the group goes there, with no offset.
    CPoint ptPress(100, 100);
    // The mouse handlers take device points, so the logical place is converted first. Without this
    // the press would land elsewhere on a scrolled or zoomed canvas.
    core.LPtoDPPoint(&ptPress);
    core.OnLButtonDown(0, ptPress);
    core.OnLButtonUp(0, ptPress);
    core.ResetToIdle();
    core.OnEditPaste();
    ASSERT_EQ(page.GetShapeCount(), 4);
    EXPECT_EQ(page.GetShapeAt(2)->GetBoundRect().TopLeft(), CPoint(100, 100));
    EXPECT_EQ(page.GetShapeAt(3)->GetBoundRect().left, 260);
    // The protected x stays at 260, while y follows the group: 320 - 200 = 120.
    EXPECT_EQ(page.GetShapeAt(3)->GetBoundRect().top, 120);
    core.OnEditPaste();
    ASSERT_EQ(page.GetShapeCount(), 6);
    // The press point serves as the starting place once. The second paste goes one step on from
    // it, to 116 on both axes, and not on top of the first copy.
    EXPECT_EQ(page.GetShapeAt(4)->GetBoundRect().TopLeft(), CPoint(100 + kPasteStep, 100 + kPasteStep));
}

// Feeds paste with records that break in different places. Each has to leave the page with its one
// shape, record no undo step, keep an error text and show one message box. Reading must therefore
// be finished before anything is added to the page.
TEST_F(CanvasClipboard, DamagedShapeDataPastesNothing)
{
    CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
    std::vector<BYTE> valid;
    FOPContainer one(1024, 16, 16);
    one.Append(pShape);
    // The intact record is taken first, because building the pool case below empties the property
    // pool that the program shares.
    ASSERT_TRUE(core.WriteShapeRecord(&one, valid));
    // A shape whose property indices point past an empty pool.
    const std::vector<BYTE> pastPool = Archived([&](CArchive& ar) {
        const int bWithPool = 1;
        // Preparing the save gives the shape its indices into the property pool. The pool is then
        // emptied, so the record is well formed as far as its bytes go, yet its indices point at
        // entries that no longer exist.
        page.PrepareForSave(&one, &bWithPool);
        FOGetPropertyPool().Clear();
        ar << LONG{0} << LONG{1};
        ar.WriteObject(pShape);
    });
    // Checks the case itself: if the shape had no pool indices, the record would hold nothing that
    // points past the pool, and the case would prove nothing.
    ASSERT_FALSE(pShape->GetPoolIndices().empty());
    // A class record of a class this program does not know.
    const std::vector<BYTE> unknown = Archived([](CArchive& ar) {
        // An archive announces a class it has not yet seen with the tag 0xFFFF, a schema number,
        // the length of the name and the name. CNoSuchShape has twelve letters, so the record is
        // valid up to the point where the class is looked up by name.
        ar << LONG{0} << LONG{1} << WORD{0xFFFF} << WORD{1} << WORD{12};
        ar.Write("CNoSuchShape", 12);
    });
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // The second number in each hand-made record is the count of shapes. The cases give a count
    // with no shapes behind it, a count far beyond what ten bytes can hold, an object that is no
    // shape, and a real record cut in half, so the reader fails at a different stage each time.
    const Case cases[] = {
        {"truncated after the count", Archived([](CArchive& ar) { ar << LONG{0} << LONG{2}; })},
        {"a million shapes in ten bytes", Archived([](CArchive& ar) {
             ar << LONG{0} << LONG{1000000};
             ar.Write("0123456789", 10);
         })},
        {"a list in place of a shape", Archived([](CArchive& ar) {
             CFOCompList list;
             ar << LONG{0} << LONG{1};
             ar.WriteObject(&list);
         })},
        {"an unknown class", unknown},
        {"a property index past the pool", pastPool},
        {"the valid record cut short", std::vector<BYTE>(valid.begin(), valid.begin() + valid.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutShapeBytes(c.bytes);
        // A dialog that has no prepared answer calls this function and fails the test. One answer
        // is queued, and Pending must be zero at the end, so together they demand exactly one
        // message box for each damaged record.
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerMessageBox(IDOK);
        core.OnEditPaste();
        EXPECT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_FALSE(core.m_strLastClipboardError.IsEmpty());
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The valid record still pastes.
    PutShapeBytes(valid);
    core.OnEditPaste();
    EXPECT_EQ(page.GetShapeCount(), 2);
}

TEST_F(CanvasClipboard, PastedTextIsMultiLineForSeveralWordsOrLongText)
{
    struct Case {
        QString text;
        BOOL bMultiLine;
        int nVert;  // -1: not set by the paste
    };
    // The text becomes multi-line when it holds a blank or a tab, or from 150 characters on. The
    // pair of 149 and 150 letters pins that limit. A single-line text gets the vertical alignment
    // value 1 as well; for a multi-line one the paste sets none.
    const Case cases[] = {
        {"a b", TRUE, -1},
        {"word", FALSE, 1},
        {QString(150, 'x'), TRUE, -1},
        {QString(149, 'x'), FALSE, 1},
        {"tab\tsplit", TRUE, -1},
    };
    int nShapes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PutText(c.text);
        core.OnEditPaste();
        ASSERT_EQ(page.GetShapeCount(), ++nShapes);
        CFODrawShape* pShape = page.GetShapeAt(nShapes - 1);
        EXPECT_EQ(pShape->GetShapeType(), 2);
        // Starts at a value that is neither TRUE nor FALSE, so a property that was never written
        // cannot pass for a correct answer. The call's own result is checked too.
        BOOL bMulti = -1;
        EXPECT_TRUE(pShape->GetPropBool(bMulti, P_ID_TEXT_MULTILINE));
        EXPECT_EQ(bMulti, c.bMultiLine);
        if (c.nVert >= 0) {
            int nVert = -1;
            EXPECT_TRUE(pShape->GetPropInt(nVert, P_ID_TEXT_VERT));
            EXPECT_EQ(nVert, c.nVert);
        }
        CString strCaption;
        pShape->GetCaption(strCaption);
        EXPECT_EQ(strCaption.Find(u'\t'), -1);
    }
    // Each paste is a step of its own, so five texts leave five entries.
    EXPECT_EQ(UndoCount(), nShapes);
}

TEST_F(CanvasClipboard, APastedPictureBecomesAPictureShapeOfItsSize)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    core.OnEditPaste();
    ASSERT_EQ(page.GetShapeCount(), 1);
    auto* pPicture = dynamic_cast<CFOImageShape*>(page.GetShapeAt(0));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_TRUE(pPicture->HasPixelData());
    // The picture's 40 by 30 pixels become the same number of logical units, with no scaling to
    // the page or the canvas.
    EXPECT_EQ(pPicture->GetBoundRect().Size(), CSize(40, 30));
    EXPECT_EQ(UndoCount(), 1);
}

// The bitmap copy shows the shapes and the margin round them as the canvas draws them at its
// zoom, on white to its last row and column.
TEST_F(CanvasClipboard, BitmapCopyIsTheShapesAtTheZoomOfTheCanvas)
{
    CFODrawShape* pShape = page.AddNewShape(23, CRect(200, 300, 240, 340), CString());
    ASSERT_NE(pShape, nullptr);
    CFOCompList shapes;
    shapes.AddTail(pShape);
    struct Case {
        int nZoom;
        int nSide;            // of the bitmap: (40 + 2 x 5) at the zoom
        int nInkLo, nInkHi;   // where the shape's outline lies in it, on either axis
    };
    // At 100 percent the side is 40 + 2 x 5 = 50 pixels and the outline runs from 5 to 45. At 200
    // percent all of this doubles: 100 pixels, about 10 to 90. At 50 percent the side is 25 and
    // the edges fall on half pixels, 2.5 and 22.5. The checks below allow one pixel either way.
    const Case cases[] = {
        {100, 50, 5, 45},
        {200, 100, 9, 90},
        {50, 25, 2, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nZoom);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        core.CopyShapesAsBitmap(&shapes, 5, 5);
        const QImage image = QImage::fromData(QApplication::clipboard()->mimeData()->data("image/png"), "PNG");
        ASSERT_EQ(image.size(), QSize(c.nSide, c.nSide));
        QRect ink;
        // Grows a rectangle around each pixel that is not white, with alpha masked off. What
        // remains is the extent of the drawing. This also catches an unpainted border: at 100
        // percent a dark last column would move the right edge to 49, beyond the 46 allowed.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    ink |= QRect(x, y, 1, 1);
        for (int nEdge : {ink.left(), ink.top()}) {
            EXPECT_GE(nEdge, c.nInkLo - 1);
            EXPECT_LE(nEdge, c.nInkLo + 1);
        }
        for (int nEdge : {ink.right(), ink.bottom()}) {
            EXPECT_GE(nEdge, c.nInkHi - 1);
            EXPECT_LE(nEdge, c.nInkHi + 1);
        }
    }
    core.SetZoomPercent(100, 100);
}

// The pictures that Copy and Copy as Bitmap put on the clipboard keep the shapes' colours.
TEST_F(CanvasClipboard, ThePicturesOnTheClipboardKeepTheColoursOfTheShapes)
{
    CFODrawShape* pShape = page.AddNewShape(30, CRect(200, 300, 300, 360), CString());
    ASSERT_NE(pShape, nullptr);
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    CFOCompList shapes;
    shapes.AddTail(pShape);
    const struct {
        const char* name;
        std::function<void()> copy;
    } cases[] = {
        {"copy", [&] {
             core.ClearSelection(FALSE, FALSE, FALSE);
             core.AddToSelection(pShape);
             core.OnEditCopy();
         }},
        {"copy as bitmap", [&] { core.CopyShapesAsBitmap(&shapes, 5, 5); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the clipboard before each case, so the second one cannot pass on the picture the
        // first one left there.
        QApplication::clipboard()->clear();
        c.copy();
        const QMimeData* pData = QApplication::clipboard()->mimeData();
        ASSERT_NE(pData, nullptr);
        const QImage image = QImage::fromData(pData->data("image/png"), "PNG");
        ASSERT_FALSE(image.isNull());
        // The middle of the picture lies inside the filled shape. An image pixel reads as red,
        // green, blue from the high byte down, so red is 0xFF0000, whereas a COLORREF of red is
        // 0x0000FF. Had the channels been swapped on the way, this would read as blue.
        EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF, 0xFF0000u);
    }
}

// A port that still carries a link must not be cut. The command shows one message and stops before
// it changes anything: the page, the undo ring, the link and also the clipboard, whose earlier
// text has to survive.
TEST_F(CanvasClipboard, CutOfALinkedPortChangesNothing)
{
    AddLinkedPair();
    PutText("kept");
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(pOut);
    ASSERT_EQ(core.GetFirstSelected(), pOut);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.AnswerMessageBox(IDOK);
    core.OnEditCut();
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], FOActionString(IDS_FOCMD_PORT_LINKED));
    EXPECT_EQ(page.GetShapeCount(), 3);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    EXPECT_EQ(QApplication::clipboard()->text(), QString("kept"));
}

TEST_F(CanvasClipboard, EraseBreaksLinksAtTheRemovedPortsAndUndoRestores)
{
    AddLinkedPair();
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(pA);
    core.OnEditClear();
    EXPECT_EQ(page.GetShapeCount(), 2);
    // With pA gone from index 0, pB moves to 0 and the link to 1. Erasing a shape does not take
    // its links along; they stay on the page with the end at the removed port set free, while the
    // other end keeps its port.
    EXPECT_EQ(page.IndexOfShape(pLink), 1);
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    EXPECT_EQ(pLink->GetEndPort(), pIn);
    EXPECT_EQ(core.GetSelectionCount(), 0);
    ASSERT_EQ(UndoCount(), 1);
    // Removing the shape and freeing the link end are one entry, so a single undo has to bring
    // back both.
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 3);
    EXPECT_EQ(pLink->GetStartPort(), pOut);
}

// Move to Background takes the shape off the page into the background band and frees the links
// at its ports, in one step; undo puts it back in its place with its links.
TEST_F(CanvasClipboard, MoveToBackgroundFreesTheLinksAndUndoReattachesThem)
{
    AddLinkedPair();
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(pA);
    core.OnOrderCommand(41239);
    // The background band is the page's master shape. It holds shapes of its own, so pA leaves the
    // page's list and turns up in the band's, and the link's end at pA is freed as if the shape
    // had been erased.
    CFOBackShape* pBand = page.GetMasterShape();
    ASSERT_NE(pBand, nullptr);
    EXPECT_FALSE(page.ContainsShape(pA));
    EXPECT_EQ(pBand->GetShapeCount(), 1);
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    EXPECT_EQ(pLink->GetEndPort(), pIn);
    EXPECT_EQ(FOAsPort(pOut)->GetLinkCount(), 0);
    ASSERT_EQ(UndoCount(), 1);

    History().UndoAction();
    // Undo must restore the place in the drawing order too: pA returns to index 0 and not to the
    // end of the page. The checks after it cover the band, the link's end and the port's list of
    // links, since each is kept separately.
    EXPECT_EQ(page.IndexOfShape(pA), 0);
    EXPECT_EQ(pBand->GetShapeCount(), 0);
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    EXPECT_EQ(FOAsPort(pOut)->GetLinkCount(), 1);
    History().RedoAction();
    EXPECT_FALSE(page.ContainsShape(pA));
    EXPECT_EQ(pBand->GetShapeCount(), 1);
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
}

TEST_F(CanvasClipboard, EraseKeepsDeleteProtectedShapesAndLinksWithALockedEnd)
{
    AddLinkedPair();
    // Now both ports carry two links, pLink and this one. It is not selected, and its lock decides
    // what happens to it when pA goes.
    CFOLinkShape* pLocked = AddLink(pOut, pIn);
    // The lock is set at the end that sits on pB, yet the end looked at later is the start, on pA.
    // One locked end is enough to keep the whole link attached.
    pLocked->SetPropLockEnd(TRUE);
    CFODrawPortsShape* pGuarded = AddOwner(CRect(500, 100, 550, 150));
    pGuarded->SetPropBool(P_ID_DELETEPROTECT, TRUE);
    core.ClearSelection(FALSE, FALSE, FALSE);
    // The shape together with one of its links, and a protected shape.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pA), static_cast<CFODrawShape*>(pLink),
                            static_cast<CFODrawShape*>(pGuarded)})
        core.AddToSelection(p);
    // pLink is detached for two reasons at once: it is erased itself, and its owner pA is erased
    // too. The protected shape stays on the page without stopping the others from being removed,
    // and without a message.
    core.OnEditClear();
    EXPECT_FALSE(page.ContainsShape(pA));
    EXPECT_FALSE(page.ContainsShape(pLink));
    EXPECT_TRUE(page.ContainsShape(pGuarded));
    EXPECT_EQ(pLocked->GetStartPort(), pOut) << "a link with a locked end stays attached";
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    // The port on pB was not removed, but it drops from two links to one, because the erased link
    // has to leave the list at its far end as well.
    EXPECT_EQ(FOAsPort(pIn)->GetLinkCount(), 1);
    ASSERT_EQ(UndoCount(), 1);
    CString strName;
    // Looks at the newest entry without taking it off the ring, so the undo below still finds it.
    static_cast<CFOBaseAction*>(History().GetUndoRing().Peek())->GetActionName(strName);
    EXPECT_EQ(strName, CString(u"Remove Shape"));

    History().UndoAction();
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    EXPECT_EQ(pLink->GetEndPort(), pIn);
    // Since pLink was released both as an erased shape and as a link of pA, an undo that handled
    // the two separately would list it twice and give 3 here.
    EXPECT_EQ(FOAsPort(pOut)->GetLinkCount(), 2) << "each link listed once";
    EXPECT_EQ(FOAsPort(pIn)->GetLinkCount(), 2);
    History().RedoAction();
    EXPECT_EQ(FOAsPort(pOut)->GetLinkCount(), 1);
    EXPECT_EQ(FOAsPort(pIn)->GetLinkCount(), 1);
}

TEST_F(CanvasClipboard, ErasingAChildOfACompositeKeepsTheLastOneWithItsLinks)
{
    // Builds its own scene because pA has to be a child of a composite here. The composite joins
    // the page with the child already in it, and the port and link are added afterwards, so the
    // link runs from inside the composite to a plain shape on the page.
    pB = AddOwner(CRect(300, 100, 350, 150));
    pIn = AddPort(pB, CPoint(300, 125));
    auto* pChild = new CFODrawPortsShape;
    FOPPointList points;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(150, 100), CPoint(150, 150), CPoint(100, 150)})
        points.Add(pt);
    pChild->CreateFromPoints(points);
    pChild->UpdateBounds();
    auto* pGroup = new CFOCompositeShape;
    pGroup->AddChild(pChild);
    page.AddShape(pGroup);
    pOut = AddPort(pChild, CPoint(150, 125));
    pLink = AddLink(pOut, pIn);
    core.AddToSelection(pChild);
    ASSERT_EQ(core.GetFirstSelected(), pChild);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    // One answer is prepared for the whole test. The first erase uses it up; if the second erase
    // showed a message as well, it would find no answer and fail the test.
    script.AnswerMessageBox(IDOK);
    core.OnEditClear();
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], FOActionString(IDS_FOCMD_LAST_CHILD));
    EXPECT_EQ(pGroup->GetChildCount(), 1);
    // The selection is emptied even though nothing was removed, which is why the child has to be
    // selected again before the second attempt.
    EXPECT_EQ(core.GetSelectionCount(), 0);
    // Nothing was removed: the child keeps its link and nothing is left to undo.
    EXPECT_EQ(pLink->GetStartPort(), pOut);
    EXPECT_EQ(FOAsPort(pOut)->GetLinkCount(), 1);
    EXPECT_EQ(UndoCount(), 0);

    // With a sibling beside it the child leaves the composite, its link with it, in one step.
    pGroup->AddChild(new CFODrawShape);
    core.AddToSelection(pChild);
    core.OnEditClear();
    // Still the one message from before. The composite now has two children, so removing one
    // leaves it with one and the rule about the last child does not apply.
    EXPECT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_EQ(pChild->GetParentShape(), nullptr);
    EXPECT_EQ(pLink->GetStartPort(), nullptr);
    ASSERT_EQ(UndoCount(), 1);
    History().UndoAction();
    // Undo puts the child back beside its sibling and joins the link to its port again, all from
    // the one recorded step.
    EXPECT_EQ(pGroup->GetChildCount(), 2);
    EXPECT_EQ(pLink->GetStartPort(), pOut);
}

// Erasing every child of a composite removes all but the last one: that one stays, with the
// message, and the composite is never left empty.
TEST_F(CanvasClipboard, ErasingEveryChildOfACompositeKeepsTheLastOne)
{
    auto* pGroup = new CFOCompositeShape;
    std::vector<CFODrawShape*> children;
    // The three children are erased in the order they were selected. The first two go, the third
    // would leave the composite empty and is refused, so children[2] is the one that stays.
    for (int i = 0; i < 3; ++i) {
        children.push_back(new CFODrawShape);
        pGroup->AddChild(children.back());
    }
    page.AddShape(pGroup);
    for (CFODrawShape* p : children)
        core.AddToSelection(p);
    ASSERT_EQ(core.GetSelectionCount(), 3);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.AnswerMessageBox(IDOK);
    core.OnEditClear();
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(script.m_messages[0], FOActionString(IDS_FOCMD_LAST_CHILD));
    ASSERT_EQ(pGroup->GetChildCount(), 1);
    EXPECT_EQ(pGroup->GetChildAt(0), children[2]);
    // The two removals that did succeed share one step, although the command also showed a message
    // for the child it kept.
    ASSERT_EQ(UndoCount(), 1);
    History().UndoAction();
    ASSERT_EQ(pGroup->GetChildCount(), 3);
    // Undo has to restore the order as well as the number: the two children return in front of the
    // one that stayed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pGroup->GetChildAt(i), children[static_cast<std::size_t>(i)]) << i;
}

TEST_F(CanvasClipboard, UpdateHandlersFollowTheSelectionProtections)
{
    CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
    // The same object is passed to several handlers in turn, so each of them has to set the
    // enabled state in both directions. A handler that only switched it off would leave an earlier
    // value standing.
    CCmdUI ui;
    core.OnUpdateEditCopy(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    core.AddToSelection(pShape);
    core.OnUpdateEditCopy(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
    pShape->SetPropBool(P_ID_COPYPROTECT, TRUE);
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(pShape);
    core.OnUpdateEditCopy(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    core.OnUpdateEditCut(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    core.OnUpdateEditClear(&ui);
    // Protection against copying does not affect Erase, while Cut above is off because it needs to
    // copy first.
    EXPECT_TRUE(ui.m_bEnabled);
    PutText("x");
    core.OnUpdateEditPaste(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
}

// Copy needs a shape that may be copied, Erase one that may be deleted, Cut both; in run mode
// Erase is off and leaves the shapes alone.
TEST_F(CanvasClipboard, EditCommandsFollowBothProtectionsOfTheSelection)
{
    struct Case {
        BOOL bCopyProtect, bDeleteProtect, bDesign;
        bool bCopy, bCut, bErase;
    };
    // A row gives the two protections and the design mode, then whether Copy, Cut and Erase are
    // on. For instance {TRUE, FALSE, TRUE} is a copy-protected shape in design mode: Copy and Cut
    // are off and Erase is on. The last row has no protection at all and is off because of run
    // mode alone.
    const Case cases[] = {
        {FALSE, FALSE, TRUE, true, true, true},   {TRUE, FALSE, TRUE, false, false, true},
        {FALSE, TRUE, TRUE, true, false, false},  {TRUE, TRUE, TRUE, false, false, false},
        {FALSE, FALSE, FALSE, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bCopyProtect << c.bDeleteProtect << c.bDesign);
        page.ResetContent();
        // Page and history start empty for each row, so the undo count after the erase can be
        // compared with 1 or 0 and not with a running total.
        History().ClearActionHistory();
        page.SetDesignMode(TRUE);
        CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
        pShape->SetPropBool(P_ID_COPYPROTECT, c.bCopyProtect);
        pShape->SetPropBool(P_ID_DELETEPROTECT, c.bDeleteProtect);
        core.ClearSelection(FALSE, FALSE, FALSE);
        core.AddToSelection(pShape);
        // The mode under test is set after the shape was made and selected in design mode, so that
        // a run-mode row differs from the first row in nothing but the mode.
        page.SetDesignMode(c.bDesign);
        CCmdUI copy, cut, erase;
        core.OnUpdateEditCopy(&copy);
        core.OnUpdateEditCut(&cut);
        core.OnUpdateEditClear(&erase);
        EXPECT_EQ(static_cast<bool>(copy.m_bEnabled), c.bCopy);
        EXPECT_EQ(static_cast<bool>(cut.m_bEnabled), c.bCut);
        EXPECT_EQ(static_cast<bool>(erase.m_bEnabled), c.bErase);
        // The command is called whether or not its handler offered it. A disabled item is not
        // enough; the command itself has to leave a protected shape, or any shape in run mode,
        // where it is.
        core.OnEditClear();
        EXPECT_EQ(page.ContainsShape(pShape), !c.bErase);
        EXPECT_EQ(UndoCount(), c.bErase ? 1 : 0);
    }
    page.SetDesignMode(TRUE);
}

// Texts paste one step apart, from the page origin on, with their tabs as blanks; an empty text
// pastes nothing.
TEST_F(CanvasClipboard, PastedTextsLandOneStepApartWithTheirTabsAsBlanks)
{
    struct Case {
        QString text;
        const char16_t* caption;  // null: nothing pasted
        CPoint at;
    };
    // The first text lies at the page origin and the next one a step further, at (16, 16). The
    // empty text in between must not use up a step, or the third would land at (32, 32).
    const Case cases[] = {
        {"one\ttwo", u"one two", CPoint(0, 0)},
        {"", nullptr, CPoint()},
        {"three", u"three", CPoint(kPasteStep, kPasteStep)},
    };
    int nShapes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        PutText(c.text);
        core.OnEditPaste();
        if (c.caption)
            ++nShapes;
        ASSERT_EQ(page.GetShapeCount(), nShapes);
        EXPECT_EQ(UndoCount(), nShapes);
        if (!c.caption)
            continue;
        CFODrawShape* pShape = page.GetShapeAt(nShapes - 1);
        CString strCaption;
        pShape->GetCaption(strCaption);
        EXPECT_EQ(strCaption, CString(c.caption));
        EXPECT_EQ(pShape->GetBoundRect().TopLeft(), c.at);
    }
}

// Copy and Cut put only the shapes that may be copied on the clipboard; Cut removes every
// deletable shape of the selection. The paste lands one step on from the copied shape.
TEST_F(CanvasClipboard, CopyAndCutTakeOnlyTheShapesThatMayBeCopied)
{
    struct Case {
        UINT nCommand;
        int nLeft;  // shapes left on the page before the paste
    };
    // The first command leaves both shapes on the page. The second takes both, including the
    // copy-protected one, since that may still be deleted; after it the page is empty until the
    // paste.
    const Case cases[] = {{57634, 2}, {57635, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        page.ResetContent();
        History().ClearActionHistory();
        CFODrawPortsShape* pProtected = AddOwner(CRect(10, 10, 50, 50));
        CFODrawPortsShape* pFree = AddOwner(CRect(100, 200, 140, 240));
        pProtected->SetPropBool(P_ID_COPYPROTECT, TRUE);
        core.ClearSelection(FALSE, FALSE, FALSE);
        core.AddToSelection(pProtected);
        core.AddToSelection(pFree);
        core.OnEditCommand(c.nCommand);
        ASSERT_EQ(page.GetShapeCount(), c.nLeft);
        core.OnEditPaste();
        ASSERT_EQ(page.GetShapeCount(), c.nLeft + 1);
        // The pasted shape is the last on the page, at the index equal to the number of shapes
        // left: 2 after the first command, 0 after the second.
        CFODrawShape* pPasted = page.GetShapeAt(c.nLeft);
        // The step is measured from the copied shape at (100, 200), giving (116, 216). The
        // protected shape at (10, 10) was selected too but has no part in where the paste goes.
        EXPECT_EQ(pPasted->GetBoundRect().TopLeft(), CPoint(100 + kPasteStep, 200 + kPasteStep));
        BOOL bProtected = FALSE;
        // The property may be absent, in which case the call returns FALSE and leaves the variable
        // alone. It counts as protected only if the property is there and set.
        EXPECT_FALSE(pPasted->GetPropBool(bProtected, P_ID_COPYPROTECT) && bProtected);
    }
}

// A port alone in the selection leaves its owner in one step; nothing goes to the clipboard.
TEST_F(CanvasClipboard, CutOrEraseOfAPortWithoutLinksRemovesItAlone)
{
    // Both commands must behave alike for a lone port. The text put on the clipboard beforehand
    // shows that the cut does not write there, although a cut of a shape would.
    for (UINT nCommand : {57635u, 57632u}) {
        SCOPED_TRACE(nCommand);
        page.ResetContent();
        History().ClearActionHistory();
        pA = AddOwner(CRect(100, 100, 150, 150));
        pOut = AddPort(pA, CPoint(150, 125));
        PutText("kept");
        core.ClearSelection(FALSE, FALSE, FALSE);
        core.AddToSelection(pOut);
        core.OnEditCommand(nCommand);
        EXPECT_EQ(pA->GetPortCount(), 0);
        EXPECT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(core.GetSelectionCount(), 0);
        EXPECT_EQ(QApplication::clipboard()->text(), QString("kept"));
        ASSERT_EQ(UndoCount(), 1);
        History().UndoAction();
        ASSERT_EQ(pA->GetPortCount(), 1);
        // The very same port object returns, not an equal copy, so pointers kept by other code
        // remain good after the undo.
        EXPECT_EQ(pA->PortFromNumber(0), pOut);
    }
}

// In run mode no editor is open: every edit command is off and none touches the shapes.
TEST_F(CanvasClipboard, InRunModeTheEditCommandsLeaveTheShapesAlone)
{
    CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
    core.AddToSelection(pShape);
    PutText("x");
    page.SetDesignMode(FALSE);
    for (UINT nCommand : {57632u, 57634u, 57635u, 57637u}) {
        SCOPED_TRACE(nCommand);
        CCmdUI ui;
        ui.m_nID = nCommand;
        // Set to TRUE beforehand, so that the FALSE below can only come from the handler and not
        // from the object's starting state.
        ui.m_bEnabled = TRUE;
        ASSERT_TRUE(core.OnUpdateEditCommand(&ui));
        EXPECT_FALSE(ui.m_bEnabled);
        // The command is sent although it is disabled, to show that the check is in the command as
        // well. The clipboard text is compared too, because a copy or cut that went through would
        // replace it.
        core.OnEditCommand(nCommand);
        EXPECT_EQ(page.GetShapeCount(), 1);
        EXPECT_EQ(UndoCount(), 0);
        EXPECT_EQ(QApplication::clipboard()->text(), QString("x"));
    }
    page.SetDesignMode(TRUE);
}

TEST_F(CanvasClipboard, PasteIsOfferedForShapesTextAndPictures)
{
    CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    struct Case {
        const char* name;
        std::function<void()> fill;
        bool bEnabled;
    };
    // The cases fill the clipboard one after another, each replacing what was there. The last one
    // goes through the canvas's own copy, so it offers a real shape record rather than made-up
    // data.
    const Case cases[] = {
        {"nothing", [] { QApplication::clipboard()->clear(); }, false},
        {"text", [] { PutText("x"); }, true},
        {"a picture", [&] { QApplication::clipboard()->setImage(image); }, true},
        {"shapes",
         [&] {
             core.AddToSelection(pShape);
             core.OnEditCopy();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fill();
        CCmdUI ui;
        // Starts from the opposite of the expected answer, so a handler that does nothing fails in
        // each case.
        ui.m_bEnabled = !c.bEnabled;
        core.OnUpdateEditPaste(&ui);
        EXPECT_EQ(static_cast<bool>(ui.m_bEnabled), c.bEnabled);
    }
}

// Has the signature the editor hook asks for. With it in place, starting a text edit gives a plain
// editor on the shape, which the test then drives directly through its text and selection.
FOInplaceEditor* ClipNewCaptionEditor(CFODrawShape* pShape) { return new CFOInplaceEdit(pShape); }

// While a caption is edited in place the edit commands work on the editor's text: an empty
// selection copies and cuts nothing, an empty editor takes a space before the paste, and a
// paste with no text on the clipboard leaves the selected text.
TEST_F(CanvasClipboard, AnOpenCaptionEditorTakesTheEditCommands)
{
    // The hook is shared by the whole program, so it is replaced for the length of this test and
    // put back after it.
    ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceEditor)> editors(
        FOGetShapeUIHooks().pfnCreateInplaceEditor, &ClipNewCaptionEditor);
    CFODrawShape* pShape = page.AddNewShape(2, CRect(100, 100, 300, 140), CString());
    ASSERT_NE(pShape, nullptr);
    ASSERT_TRUE(core.StartTextEditOf(pShape, CPoint(150, 120)));
    FOInplaceEditor* pEditor = pShape->GetInplaceEditor();
    ASSERT_NE(pEditor, nullptr);
    struct Case {
        UINT nCommand;
        const char16_t* text;
        int nStart, nEnd;
        const char16_t* textAfter;
        const char* clipboardAfter;  // the clipboard holds "kept" before
        bool bPictureOnly = false;   // it holds a picture and no text instead
    };
    // The two numbers are the start and end of the selection, the end not included. In "hello", 1
    // to 3 is "el". Deleting 1 to 4 leaves "h" and "o", and pasting "kept" over the same range
    // gives "hkepto". In the empty editor a blank is put in first and the text goes before it,
    // hence "kept ".
    const Case cases[] = {
        {57634, u"hello", 1, 3, u"hello", "el"},
        {57634, u"hello", 2, 2, u"hello", "kept"},
        {57635, u"hello", 0, 2, u"llo", "he"},
        {57635, u"hello", 2, 2, u"hello", "kept"},
        {57632, u"hello", 1, 4, u"ho", "kept"},
        {57637, u"hello", 1, 4, u"hkepto", "kept"},
        {57637, u"", 0, 0, u"kept ", "kept"},
        {57637, u"hello", 1, 4, u"hello", "", true},
    };
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Both counts are taken with the editor already open, so whatever opening it may have recorded
    // is not held against the commands.
    const int nShapes = page.GetShapeCount();
    const int nSteps = UndoCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCommand << " " << CString(c.text).ToUtf8() << " " << c.nStart);
        // Setting a picture replaces the text, so in that case the clipboard has none to paste.
        // Its text reads as empty afterwards, which is the expected value in the last row.
        if (c.bPictureOnly)
            QApplication::clipboard()->setImage(picture);
        else
            PutText("kept");
        pEditor->SetEditText(c.text);
        pEditor->SetSel(c.nStart, c.nEnd);
        core.OnEditCommand(c.nCommand);
        CString strText;
        pEditor->GetEditText(strText);
        EXPECT_EQ(strText, CString(c.textAfter));
        EXPECT_EQ(QApplication::clipboard()->text(), QString(c.clipboardAfter));
    }
    EXPECT_EQ(page.GetShapeCount(), nShapes) << "the commands reach no shape";
    EXPECT_EQ(UndoCount(), nSteps);
    core.EndInplaceEdit();
}

// ---------------------------------------------------------------------------------------
// Drops

// One shape or several dragged within their page: the selection moves, or with Ctrl a copy of
// it goes where the ghosts were let go; nothing else is inserted.
TEST_F(CanvasClipboard, DropWithinThePageCopiesWithCtrlAndMovesWithout)
{
    // Each run starts from an emptied page with the shapes back in their places, so the indices
    // and positions below hold for each of the four cases.
    const struct {
        bool bCtrl;
        int nShapes;
    } cases[] = {{true, 1}, {false, 1}, {true, 2}, {false, 2}};
    for (const auto& c : cases) {
        const bool bCtrl = c.bCtrl;
        SCOPED_TRACE(testing::Message() << (bCtrl ? "ctrl " : "plain ") << c.nShapes);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        core.ClearSelection(FALSE, FALSE, FALSE);
        CFODrawPortsShape* pShape = AddOwner(CRect(100, 100, 150, 150));
        CFODrawPortsShape* pSecond = c.nShapes > 1 ? AddOwner(CRect(300, 100, 350, 150)) : nullptr;
        core.AddToSelection(pShape);
        if (pSecond)
            core.AddToSelection(pSecond);
        QMimeData mime;
        // The content is no valid shape record. Only the presence of the format matters here,
        // because the shapes to be dropped are taken from m_listDroppedShapes and not read from
        // the data.
        mime.setData(kShapeMime, QByteArray("x"));
        COleDataObject data;
        data.Attach(&mime);
        // What a host's drag-enter leaves: the dragged shapes and the entered mode.
        core.m_listDroppedShapes.AddTail(pShape->Copy());
        if (pSecond)
            core.m_listDroppedShapes.AddTail(pSecond->Copy());
        core.m_bDragFromThisPage = TRUE;
        // Mode 6 is what the drag is in after it enters. The first step that is accepted turns it
        // into 7, in which the ghosts follow the point.
        core.m_nTrackMode = 6;
        // The anchor is placed well away from the drag. If the point were on it, the step would be
        // refused, as the test of a drop over the press point shows.
        core.m_ptCreateAnchor = CPoint(-50, -50);
        CPoint from(120, 120), to(160, 150);
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        core.cursors.clear();
        EXPECT_EQ(core.OnDragOver(&data, 0, from), DROPEFFECT_MOVE);
        EXPECT_EQ(core.m_nTrackMode, 7);
        EXPECT_EQ(core.m_sizeTrackOffset, CSize(0, 0)) << "the ghosts start under the point";
        EXPECT_EQ(core.cursors, std::vector<int>{29002}) << "the first step tracks already";
        EXPECT_EQ(core.OnDragOver(&data, 0, to), DROPEFFECT_MOVE);
        const CSize moved = core.m_sizeTrackOffset;
        // The offset is the way from the first drag point to the current one: (160 - 120, 150 -
        // 120) = (40, 30).
        EXPECT_EQ(moved, CSize(40, 30)) << "the ghosts follow the point in logical units";
        // A snap guide shown by the last drag step: the drop erases it (drawn once more).
        core.m_bGuideFeedbackShown = TRUE;
        // The state of a guide that is still on the screen: the flag says it is shown and the
        // point says where. The recorded call must be for this same point, since drawing at the
        // same place again is what removes the guide.
        core.m_ptGuideFeedback = CPoint(140, 140);
        core.guides.clear();
        // The key is held only while the drop itself runs, so the drop has to read it at that
        // moment. The state is reset right after, or it would carry over to the next case.
        AfxSetKeyState(VK_CONTROL, bCtrl);
        EXPECT_TRUE(core.OnDrop(&data, DROPEFFECT_MOVE, to));
        AfxSetKeyState(VK_CONTROL, FALSE);
        EXPECT_EQ(core.guides, std::vector<CPoint>{CPoint(140, 140)});
        EXPECT_FALSE(core.m_bGuideFeedbackShown);
        core.m_bDragFromThisPage = FALSE;
        EXPECT_EQ(core.m_nTrackMode, 0);
        // With Ctrl the number of shapes doubles, as the dragged ones stay and their copies are
        // added. A plain drop moves the shapes and leaves the number alone.
        ASSERT_EQ(page.GetShapeCount(), bCtrl ? 2 * c.nShapes : c.nShapes);
        // Copies follow the shapes they were made from. With two shapes the page holds those at 0
        // and 1 and the copies at 2 and 3; with one shape the copy is at 1.
        CFODrawShape* pPlaced = page.GetShapeAt(bCtrl ? c.nShapes : 0);
        EXPECT_EQ(pPlaced->GetBoundRect().TopLeft(), CPoint(100 + moved.cx, 100 + moved.cy));
        if (pSecond) {
            CFODrawShape* pPlacedSecond = page.GetShapeAt(bCtrl ? 3 : 1);
            EXPECT_EQ(pPlacedSecond->GetBoundRect().TopLeft(), CPoint(300 + moved.cx, 100 + moved.cy));
        }
        if (bCtrl) {
            // The copied shape has to stay behind at its own place; only the copy takes the
            // offset.
            EXPECT_EQ(pShape->GetBoundRect().TopLeft(), CPoint(100, 100));
        }
        EXPECT_TRUE(core.m_listDroppedShapes.IsEmpty());
    }
}

// Shapes dragged in over a sub-graph highlight it; the drop and the drag's leaving take the
// highlight off with the ghosts.
TEST_F(CanvasClipboard, ADragOverASubGraphTakesItsHighlightOffAtTheDropOrTheLeave)
{
    for (const bool bDrop : {true, false}) {
        SCOPED_TRACE(bDrop ? "drop" : "leave");
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        auto* pSub = new CFOPSubGraphShape;
        pSub->Create(CRect(300, 300, 600, 600), CString());
        pSub->UpdateBounds();
        page.AddShape(pSub);
        QMimeData mime;
        mime.setData(kShapeMime, QByteArray("x"));
        COleDataObject data;
        data.Attach(&mime);
        auto* pDragged = new CFODrawPortsShape;
        FOPPointList points;
        for (CPoint pt : {CPoint(100, 100), CPoint(150, 100), CPoint(150, 150), CPoint(100, 150)})
            points.Add(pt);
        pDragged->CreateFromPoints(points);
        pDragged->UpdateBounds();
        core.m_listDroppedShapes.AddTail(pDragged);
        core.m_nTrackMode = 6;
        core.m_ptCreateAnchor = CPoint(-50, -50);
        // The drag goes 300 units right and down, which brings the ghost from (100, 100) to (400,
        // 400), well inside the sub-graph that spans 300 to 600.
        CPoint from(120, 120), to(420, 420);
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        EXPECT_EQ(core.OnDragOver(&data, 0, from), DROPEFFECT_MOVE);
        EXPECT_EQ(core.OnDragOver(&data, 0, to), DROPEFFECT_MOVE);
        // Both halves of the test depend on the highlight being on at this point; otherwise
        // finding it off at the end would mean nothing.
        ASSERT_TRUE(core.m_bContainerMarkShown);
        if (bDrop) {
            // The drop lets go of the shape picked as its target, too.
            const int nRefs = pSub->GetRefCount();
            core.SetPickTarget(pSub);
            EXPECT_TRUE(core.OnDrop(&data, DROPEFFECT_MOVE, to));
            EXPECT_EQ(core.m_pPickTarget, nullptr);
            // Picking the target takes a reference on the sub-graph. The count being back where it
            // was shows the drop released it and did not merely forget the pointer.
            EXPECT_EQ(pSub->GetRefCount(), nRefs);
        } else {
            core.OnDragLeave();
        }
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_FALSE(core.m_bContainerMarkShown);
        // Empties the list for the next run, so a shape left over from the leave case would not be
        // dropped as well.
        core.m_listDroppedShapes.RemoveAll();
    }
}

TEST_F(CanvasClipboard, DropWithoutAKnownFormatOrOverThePressPointTakesNothing)
{
    QMimeData none;
    none.setData("application/x-other", QByteArray("x"));
    COleDataObject data;
    data.Attach(&none);
    // The drag has entered but not yet moved. Data in no known format is refused and the drag goes
    // no further.
    core.m_nTrackMode = 6;
    EXPECT_EQ(core.OnDragOver(&data, 0, CPoint(10, 10)), DROPEFFECT_NONE);
    QMimeData text;
    text.setText("t");
    COleDataObject textData;
    textData.Attach(&text);
    // Here the drag point equals the anchor. The text is a known format, so it is the place that
    // makes the step refused, and the mode stays 6 rather than going on to 7.
    core.m_ptCreateAnchor = CPoint(10, 10);
    core.m_listDroppedShapes.AddTail(new CFODrawPortsShape);
    EXPECT_EQ(core.OnDragOver(&textData, 0, CPoint(10, 10)), DROPEFFECT_NONE);
    EXPECT_EQ(core.m_nTrackMode, 6);
    // Let go there: nothing is inserted and the dragged shapes go, so no later drop takes them.
    EXPECT_TRUE(core.OnDrop(&textData, DROPEFFECT_MOVE, CPoint(10, 10)));
    EXPECT_EQ(core.m_nTrackMode, 0);
    EXPECT_TRUE(core.m_listDroppedShapes.IsEmpty());
    EXPECT_EQ(page.GetShapeCount(), 0);
    // A drop while a press is pending ends the press and inserts nothing.
    core.m_nTrackMode = 8;
    EXPECT_TRUE(core.OnDrop(&textData, DROPEFFECT_MOVE, CPoint(30, 30)));
    EXPECT_EQ(core.m_nTrackMode, 0);
    // The list was already emptied by the drop before, so this also confirms that nothing was kept
    // from it.
    EXPECT_EQ(page.GetShapeCount(), 0);
}

// A page that records the shapes the canvas asks it to make from a file.
class PictureDropPage : public CFODataModel {
public:
    // Notes the type, path and rectangle it is asked for and makes no shape. The null answer
    // stands for a picture that could not be made, and it lets the test use paths of files that do
    // not exist.
    CFODrawShape* AddNewShape(int nType, const CRect& rc, const CString& strPath, int) override
    {
        made.push_back({nType, strPath});
        rects.push_back(rc);
        return nullptr;
    }
    std::vector<std::pair<int, CString>> made;
    std::vector<CRect> rects;
};

// The picture made from the file takes the dropped shape's size at 10 units above and left of
// where the ghost was let go, that corner on the grid when the page snaps to it (10 points
// apart, 13.3 pixels: the drag itself snaps too, and (233, 224) goes to (227, 227)).
TEST_F(CanvasClipboard, AnEmptyPictureDroppedAsksForTheFileAndTakesItsType)
{
    PictureDropPage pictures;
    ClipCore other;
    // A second canvas is laid out on the recording page. The page and canvas of the fixture take
    // no part in this test.
    LayOut(other, &pictures, 800, 600);
    struct Case {
        const char16_t* chosen;
        int nType;  // 0: nothing made
        BOOL bGrid;
        CPoint ptCorner;
    };
    // The type follows the extension regardless of case: EMF gives 35, wmf 33, bmp 22, and the
    // other two, jpg and png, 77. An empty name makes nothing. The ghost is let go at (240, 230),
    // so the corner is (230, 220); on the grid the seventeenth line lies at 17 x 13.33 = 226.7,
    // hence 227.
    const Case cases[] = {{u"/tmp/p.EMF", 35, FALSE, CPoint(230, 220)}, {u"/tmp/p.wmf", 33, FALSE, CPoint(230, 220)},
                          {u"/tmp/p.Bmp", 22, FALSE, CPoint(230, 220)}, {u"/tmp/p.jpg", 77, FALSE, CPoint(230, 220)},
                          {u"", 0, FALSE, CPoint()},                    {u"/tmp/p.png", 77, TRUE, CPoint(227, 227)}};
    QMimeData mime;
    mime.setText("picture");
    COleDataObject data;
    data.Attach(&mime);
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.chosen).ToUtf8());
        pictures.made.clear();
        pictures.rects.clear();
        pictures.GetFormProperties()->m_bWithGrid = c.bGrid;
        pictures.GetFormProperties()->m_bSnapToGrid = c.bGrid;
        // The spacing is set in each case but matters only in the last one, where the grid is
        // switched on.
        pictures.GetFormProperties()->m_dGridX = pictures.GetFormProperties()->m_dGridY = 10.0;
        auto* pPicture = new CFOImageShape;
        pPicture->Create(CRect(0, 0, 60, 40));
        // Read from the shape itself, so the comparison holds even if the bounds differ from the
        // 60 by 40 it was created with.
        const CSize size = pPicture->GetBoundRect().Size();
        other.m_listDroppedShapes.AddTail(pPicture);
        other.m_nDrawShapeType = 77;
        other.m_nTrackMode = 6;
        other.m_ptCreateAnchor = CPoint(-50, -50);
        CPoint from(203, 207), to(240, 230);
        other.LPtoDPPoint(&from);
        other.LPtoDPPoint(&to);
        ASSERT_EQ(other.OnDragOver(&data, 0, from), DROPEFFECT_MOVE);
        ASSERT_EQ(other.OnDragOver(&data, 0, to), DROPEFFECT_MOVE);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        // The path chosen in the dialog is prepared before the drop, because the drop opens the
        // dialog while it runs. A second dialog or a message box would find no answer and fail the
        // test.
        script.AnswerFileDialog(c.chosen);
        EXPECT_TRUE(other.OnDrop(&data, DROPEFFECT_MOVE, to));
        ASSERT_EQ(pictures.made.size(), c.nType ? 1u : 0u);
        if (c.nType) {
            EXPECT_EQ(pictures.made[0].first, c.nType);
            EXPECT_EQ(pictures.made[0].second, CString(c.chosen));
            const CRect& rc = pictures.rects[0];
            EXPECT_EQ(rc.TopLeft(), c.ptCorner) << rc.left << ", " << rc.top;
            EXPECT_EQ(rc.Size(), size);
        }
        EXPECT_EQ(pictures.GetShapeCount(), 0);
    }
    other.AttachModel(nullptr);
}

TEST_F(CanvasClipboard, AnExpandedCompositeGivesItsChildrenWithTheLinkEndsLocked)
{
    AddLinkedPair();
    auto* pComposite = new CFOCompositeShape;
    // Holds a reference of the test's own, so the composite still exists after it has given its
    // children away. The Release at the end matches it.
    pComposite->AddRef();
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pA), static_cast<CFODrawShape*>(pB),
                            static_cast<CFODrawShape*>(pLink)}) {
        pComposite->AddChild(p);
        p->SetParentShape(pComposite);
    }
    CFOCompList list;
    core.ExpandCompositeInto(&list, pComposite);
    ASSERT_EQ(list.GetCount(), 3);
    // The children keep their order, so the link is last. Both its ends are locked on the way out,
    // which keeps it attached to the shapes it came with.
    EXPECT_EQ(list.GetTail(), pLink);
    EXPECT_TRUE(pLink->GetPropLockStart());
    EXPECT_TRUE(pLink->GetPropLockEnd());
    for (CFODrawShape* p : FOShapesOf(&list))
        EXPECT_EQ(p->GetParentShape(), nullptr);
    CFOCompList empty;
    // No composite at all is allowed and leaves the list empty.
    core.ExpandCompositeInto(&empty, nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    pComposite->Release();
}

// Shapes dragged in from elsewhere: each dropped shape (a composite's children when expanding)
// lands on the page where the ghosts were let go, all in one undoable step.
TEST_F(CanvasClipboard, ShapesDroppedFromElsewhereAreAddedAsOneStep)
{
    struct Case {
        const char* name;
        int nShapes;      // dragged: 1 or 2 shapes, or 0 for a composite of two
        BOOL bExpand;
        int nAdded;
    };
    // A composite of two counts as two shapes when it is expanded and as one when it is kept
    // whole. Either way the drop is a single step.
    const Case cases[] = {
        {"one shape", 1, FALSE, 1},
        {"two shapes", 2, FALSE, 2},
        {"a composite expanded", 0, TRUE, 2},
        {"a composite kept whole", 0, FALSE, 1},
    };
    QMimeData mime;
    mime.setData(kShapeMime, QByteArray("x"));
    COleDataObject data;
    data.Attach(&mime);
    // Makes the same four-cornered shape as AddOwner but does not put it on the page, as a shape
    // dragged in from elsewhere is not there yet.
    auto make = [](const CRect& rc) {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        for (CPoint pt : {rc.TopLeft(), CPoint(rc.right, rc.top), rc.BottomRight(), CPoint(rc.left, rc.bottom)})
            points.Add(pt);
        p->CreateFromPoints(points);
        p->UpdateBounds();
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (page.GetShapeCount() > 0)
            page.RemoveShape(page.GetShapeAt(0));
        // The history is not cleared between the cases, so the step is counted against the number
        // found at the start of each case.
        const int nSteps = UndoCount();
        CFODrawShape* pFirst = make(CRect(100, 100, 150, 150));
        if (c.nShapes == 1) {
            core.m_listDroppedShapes.AddTail(pFirst);
        } else if (c.nShapes == 2) {
            core.m_listDroppedShapes.AddTail(pFirst);
            core.m_listDroppedShapes.AddTail(make(CRect(200, 100, 250, 150)));
        } else {
            auto* pComposite = new CFOCompositeShape;
            for (CFODrawShape* p : {pFirst, static_cast<CFODrawShape*>(make(CRect(200, 100, 250, 150)))}) {
                pComposite->AddChild(p);
                p->SetParentShape(pComposite);
            }
            // The composite takes its bounds from its children, so they are worked out once both
            // are in it.
            pComposite->UpdateBounds();
            core.m_listDroppedShapes.AddTail(pComposite);
        }
        core.m_bExpandDroppedComposites = c.bExpand;
        core.m_nTrackMode = 6;
        core.m_ptCreateAnchor = CPoint(-50, -50);
        CPoint from(120, 120), to(160, 150);
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        ASSERT_EQ(core.OnDragOver(&data, 0, from), DROPEFFECT_MOVE);
        ASSERT_EQ(core.OnDragOver(&data, 0, to), DROPEFFECT_MOVE);
        EXPECT_TRUE(core.OnDrop(&data, DROPEFFECT_MOVE, to));
        core.m_bExpandDroppedComposites = FALSE;
        ASSERT_EQ(page.GetShapeCount(), c.nAdded);
        EXPECT_EQ(UndoCount(), nSteps + 1);
        // The first shape started at (100, 100) and the drag went by (40, 30). For the whole
        // composite this is its own corner, which is that of its first child.
        EXPECT_EQ(page.GetShapeAt(0)->GetBoundRect().TopLeft(), CPoint(140, 130)) << "moved by the drag";
        EXPECT_EQ(page.GetShapeAt(0)->GetParentShape(), nullptr);
        EXPECT_TRUE(core.m_listDroppedShapes.IsEmpty());
        EXPECT_TRUE(core.m_listTrackShapes.IsEmpty());
        EXPECT_EQ(core.m_nTrackMode, 0);
        History().UndoAction();
        EXPECT_EQ(page.GetShapeCount(), 0) << "one undo takes the whole drop back";
    }
}

// A drop the canvas does not take: in run mode, or when the data offers no known format by the
// time it is let go. A drop in no drag mode at all just lets the shapes go.
TEST_F(CanvasClipboard, RefusedDropsLetTheDraggedShapesGo)
{
    QMimeData shapes;
    shapes.setData(kShapeMime, QByteArray("x"));
    COleDataObject shapeData;
    shapeData.Attach(&shapes);
    QMimeData other;
    other.setData("application/x-other", QByteArray("x"));
    COleDataObject otherData;
    otherData.Attach(&other);
    struct Case {
        const char* name;
        BOOL bDesign;
        int nMode;
        COleDataObject* pData;
        BOOL bAnswer;
    };
    // The first two rows differ in why the drop is refused, and both answer FALSE. With no drag
    // under way there is nothing to refuse: the answer is TRUE and still nothing is inserted.
    const Case cases[] = {
        {"run mode", FALSE, 7, &shapeData, FALSE},
        {"no known format at the drop", TRUE, 7, &otherData, FALSE},
        {"no drag mode", TRUE, 0, &shapeData, TRUE},
    };
    RecordingCore second;
    LayOut(second, &page, 800, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.GetFormProperties()->m_bDesignMode = c.bDesign;
        // Puts another canvas first on the page before each drop. Even a refused drop has to make
        // the canvas it came to the first observer, which is checked right after it.
        page.SetFirstObserver(&second);
        core.m_listDroppedShapes.AddTail(new CFODrawPortsShape);
        core.m_nTrackMode = c.nMode;
        if (!c.bDesign) {
            EXPECT_EQ(core.OnDragOver(c.pData, 0, CPoint(30, 30)), DROPEFFECT_NONE);
        }
        EXPECT_EQ(core.OnDrop(c.pData, DROPEFFECT_MOVE, CPoint(30, 30)), c.bAnswer);
        EXPECT_EQ(page.GetFirstModelObserver(), static_cast<FOModelObserver*>(&core));
        EXPECT_EQ(page.GetShapeCount(), 0);
        if (c.bDesign) {
            EXPECT_TRUE(core.m_listDroppedShapes.IsEmpty());
        }
        // In run mode the test makes no claim about what the drop leaves in the list, so it is
        // emptied here before the next case.
        core.m_listDroppedShapes.RemoveAll();
        core.ResetToIdle();
    }
    page.GetFormProperties()->m_bDesignMode = TRUE;
    // The second canvas is local to this test while the page belongs to the fixture, so it is
    // taken off the page before it goes out of scope.
    second.AttachModel(nullptr);
    page.SetFirstObserver(&core);
}

// The page drawn into a DC of its own (an export): never into a printer's, and the page keeps
// its margin and grid settings.
TEST_F(CanvasClipboard, PageForOutputLeavesPrintersAndThePageSettingsAlone)
{
    AddOwner(CRect(100, 100, 150, 150));
    CFOFormProperties* pForm = page.GetFormProperties();
    pForm->m_bWithMargin = TRUE;
    pForm->m_bWithGrid = TRUE;
    CImageDC screen(300, 300);
    // Drawing for output turns margin and grid off for its own use and has to put both back. They
    // are switched on before the call so that a setting left off would be noticed.
    EXPECT_EQ(core.DrawPageForOutput(&screen), 0);
    EXPECT_TRUE(pForm->m_bWithMargin);
    EXPECT_TRUE(pForm->m_bWithGrid);
    CImageDC printer(300, 300);
    // The surface is filled with an unusual colour as a marker. The point tested later, (100,
    // 125), lies on the left edge of the shape, so drawing the page would very likely change it.
    printer.FillSolidRect(CRect(0, 0, 300, 300), RGB(1, 2, 3));
    printer.m_bPrinting = TRUE;
    // For a printing surface the call answers TRUE and returns without drawing, whereas for the
    // screen image it answers 0.
    EXPECT_EQ(core.DrawPageForOutput(&printer), TRUE);
    EXPECT_EQ(printer.GetPixel(100, 125), RGB(1, 2, 3)) << "nothing drawn";
    pForm->m_bWithGrid = FALSE;
}

// A shape that keeps the middle-button events it is given and their points.
class MiddleShape : public CFODrawPortsShape {
public:
    void OnMButtonDown(UINT, const CPoint& pt) override { Heard("down", pt); }
    void OnMButtonUp(UINT, const CPoint& pt) override { Heard("up", pt); }
    void OnMButtonDblClk(UINT, const CPoint& pt) override { Heard("dbl", pt); }
    std::vector<std::string> events;
    std::vector<CPoint> points;

private:
    // Each event adds one entry to both lists, so the same index in either belongs to the same
    // event.
    void Heard(const char* what, const CPoint& pt)
    {
        events.push_back(what);
        points.push_back(pt);
    }
};

TEST_F(CanvasClipboard, MiddleButtonReachesTheShapeOnlyInRunMode)
{
    auto* pShape = new MiddleShape;
    FOPPointList points;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200)})
        points.Add(pt);
    pShape->CreateFromPoints(points);
    pShape->UpdateBounds();
    page.AddShape(pShape);
    CPoint at(150, 150);
    core.LPtoDPPoint(&at);
    // Design mode: nothing reaches the shape.
    EXPECT_TRUE(core.OnMButtonDown(0, at));
    EXPECT_TRUE(core.OnMButtonUp(0, at));
    EXPECT_TRUE(pShape->events.empty());
    page.GetFormProperties()->m_bDesignMode = FALSE;
    EXPECT_TRUE(core.OnMButtonDown(0, at));
    // The press also remembers the shape under the point, and the release that follows is meant
    // for that shape.
    EXPECT_EQ(core.m_pMouseOverShape, pShape);
    // A release without the flags of a run-mode left press goes nowhere.
    EXPECT_TRUE(core.OnMButtonUp(0, at));
    EXPECT_EQ(pShape->events, std::vector<std::string>{"down"});
    // Both flags are set by hand to stand for a left press made in run mode. With them the release
    // reaches the shape, and it clears them again, so a second release would not.
    core.m_bMiddleButtonFlag = core.m_bMiddleButtonPan = TRUE;
    EXPECT_TRUE(core.OnMButtonUp(0, at));
    EXPECT_FALSE(core.m_bMiddleButtonFlag);
    EXPECT_TRUE(core.OnMButtonDblClk(0, at));
    // The first release left no trace in the list; the single "up" comes from the one made with
    // the flags set.
    EXPECT_EQ(pShape->events, (std::vector<std::string>{"down", "up", "dbl"}));
    page.GetFormProperties()->m_bDesignMode = TRUE;
}

// A listener that logs the middle-button messages it hears and answers as told.
class MiddleListener : public FOCanvasListener {
public:
    // The owner pointer is the key by which the listener is later removed. The log belongs to the
    // test and is shared by the listeners, so the order of its entries shows who heard a message
    // first.
    MiddleListener(const void* pOwner, BOOL bAnswer, std::vector<std::string>* pLog, std::string name)
        : FOCanvasListener(pOwner), m_bAnswer(bAnswer), m_pLog(pLog), m_name(std::move(name))
    {
    }
    BOOL OnMButtonDown(CFOViewCore*, UINT, const CPoint&) override { return Heard("down"); }
    BOOL OnMButtonUp(CFOViewCore*, UINT, const CPoint&) override { return Heard("up"); }
    BOOL OnMButtonDblClk(CFOViewCore*, UINT, const CPoint&) override { return Heard("dbl"); }

private:
    BOOL Heard(const char* what)
    {
        m_pLog->push_back(m_name + " " + what);
        return m_bAnswer;
    }
    BOOL m_bAnswer;
    std::vector<std::string>* m_pLog;
    std::string m_name;
};

// Adds a shape that logs its middle-button events, on a scrolled canvas. The scrolling is what
// makes a handler that forgets to convert its point fail.
class CanvasMiddle : public CanvasClipboard {
protected:
    CanvasMiddle()
    {
        pShape = new MiddleShape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 200), CPoint(100, 200)})
            points.Add(pt);
        pShape->CreateFromPoints(points);
        pShape->UpdateBounds();
        page.AddShape(pShape);
        // Scrolled, so that the device point of a message is not its logical one.
        core.SetScrollPosition(30, 20);
        at = CPoint(150, 150);
        core.LPtoDPPoint(&at);
    }
    // Runs before the base fixture is taken down, so the page is in design mode again whichever
    // way a test left it.
    ~CanvasMiddle() override { page.GetFormProperties()->m_bDesignMode = TRUE; }
    MiddleShape* pShape;
    CPoint at;
};

// A listener that answers stops the canvas's own handling of a middle-button message; every
// listener still hears it, and none is taken off.
TEST_F(CanvasMiddle, ListenersGoFirstAndStay)
{
    page.GetFormProperties()->m_bDesignMode = FALSE;
    std::vector<std::string> log;
    // The array serves only for its two distinct addresses, which act as owner keys. The values
    // are never read.
    int owners[2];
    // The first listener answers TRUE and the second FALSE. The log must show both for each
    // message, so an answer ends the canvas's own work but not the round of the listeners.
    core.AddListener(new MiddleListener(&owners[0], TRUE, &log, "a"));
    core.AddListener(new MiddleListener(&owners[1], FALSE, &log, "b"));
    core.m_bMiddleButtonFlag = core.m_bMiddleButtonPan = TRUE;
    EXPECT_TRUE(core.OnMButtonDown(0, at));
    EXPECT_TRUE(core.OnMButtonUp(0, at));
    EXPECT_TRUE(core.OnMButtonDblClk(0, at));
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "a up", "b up", "a dbl", "b dbl"}));
    EXPECT_TRUE(pShape->events.empty());
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);
    // The release did not reach the canvas's own handling, so the flags it would have cleared are
    // still set.
    EXPECT_TRUE(core.m_bMiddleButtonFlag);
    EXPECT_EQ(core.GetListenerCount(), 2);
    // The listeners point at a log that ends with this function, while the core lives on in the
    // fixture, so they have to be removed here.
    core.RemoveListener(&owners[0]);
    core.RemoveListener(&owners[1]);
}

// The press forgets the guide line and makes the canvas the page's first observer in either
// mode; in run mode it leaves the left press's flags and redraws nothing. Only the release
// consumes the flags and redraws the shape; the double click leaves the mouse-over shape.
TEST_F(CanvasMiddle, PressReleaseAndDoubleClickState)
{
    RecordingCore other;
    LayOut(other, &page, 800, 600);
    // Only the address is used, as a line pointer that is not null. No such object exists behind
    // it, so the press may clear the pointer but must not call through it.
    int nLine = 0;
    for (const BOOL bDesign : {TRUE, FALSE}) {
        SCOPED_TRACE(bDesign);
        page.GetFormProperties()->m_bDesignMode = bDesign;
        // The other canvas is made first again in each round, so that the check of the first
        // observer cannot succeed on the result of the round before.
        page.SetFirstObserver(&other);
        core.m_pCurrentHelpLine = reinterpret_cast<CObject*>(&nLine);
        EXPECT_TRUE(core.OnMButtonDown(0, at));
        EXPECT_EQ(core.m_pCurrentHelpLine, nullptr);
        EXPECT_EQ(page.GetFirstModelObserver(), static_cast<FOModelObserver*>(&core));
    }
    other.AttachModel(nullptr);
    page.SetFirstObserver(&core);

    pShape->events.clear();
    pShape->points.clear();
    core.m_bMiddleButtonFlag = core.m_bMiddleButtonPan = TRUE;
    // The list of redrawn areas is emptied before the press, so it tells the press, after which it
    // must still be empty, from the release, which adds to it.
    core.rects.clear();
    EXPECT_TRUE(core.OnMButtonDown(0, at));
    EXPECT_EQ(pShape->events, std::vector<std::string>{"down"});
    EXPECT_TRUE(core.m_bMiddleButtonFlag);
    EXPECT_TRUE(core.m_bMiddleButtonPan);
    EXPECT_TRUE(core.rects.empty());
    EXPECT_TRUE(core.OnMButtonUp(0, at));
    EXPECT_FALSE(core.m_bMiddleButtonFlag);
    EXPECT_FALSE(core.m_bMiddleButtonPan);
    EXPECT_FALSE(core.rects.empty());
    // The shape gets the point in logical units.
    ASSERT_NE(at, CPoint(150, 150));
    // One point for the press and one for the release, both converted back to (150, 150) although
    // the message carried a device point shifted by the scrolling.
    EXPECT_EQ(pShape->points, std::vector<CPoint>(2, CPoint(150, 150)));

    pShape->events.clear();
    pShape->points.clear();
    core.SetMouseOverShape(nullptr);
    // This point is outside the shape, which ends at 200, so the double click there finds nothing
    // to pass the event to.
    CPoint off(500, 500);
    core.LPtoDPPoint(&off);
    EXPECT_TRUE(core.OnMButtonDblClk(0, off));
    EXPECT_TRUE(pShape->events.empty());
    EXPECT_TRUE(core.OnMButtonDblClk(0, at));
    EXPECT_EQ(pShape->events, std::vector<std::string>{"dbl"});
    EXPECT_EQ(pShape->points, std::vector<CPoint>{CPoint(150, 150)});
    // The press sets the mouse-over shape, but the double click passes its event on and leaves
    // this pointer null.
    EXPECT_EQ(core.m_pMouseOverShape, nullptr);
}

// ---------------------------------------------------------------------------------------
// Shape files

// A page whose selection record breaks off after some bytes.
class FailingPage : public CFODataModel {
public:
    void SerializeSelection(CArchive& ar, FOPContainer* pShapes) override
    {
        // Writes eight bytes before it throws. A save that worked directly on the target file
        // would by then have overwritten its beginning. With the switch off, and in loading, the
        // page behaves as usual.
        if (ar.IsStoring() && bFail) {
            ar << LONG{7} << LONG{8};
            AfxThrowArchiveException(CArchiveException::genericException, CString(), u"disk full");
        }
        CFODataModel::SerializeSelection(ar, pShapes);
    }
    BOOL bFail = FALSE;
};

// Keeps the files of a test in a temporary folder that is removed together with the fixture, so
// tests can use the same names without meeting each other's files.
class CanvasShapeFiles : public CanvasClipboard {
protected:
    CString Path(const char* name) { return CString::FromUtf8((dir.path() + "/" + name).toStdString()); }
    static std::string Read(const CString& strPath)
    {
        QFile f(QString::fromStdString(strPath.ToUtf8()));
        // A file that cannot be opened reads as an empty string, the same as an empty file. Tests
        // that compare two readings therefore check first that one of them is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }
    // How many times a warning names the file.
    static int Mentions(const CString& strText, const char16_t* pszName)
    {
        int n = 0;
        // Starts each search one character after the last hit, so the loop ends when Find answers
        // -1. A test that expects exactly 1 rejects both an error without the name and one that
        // repeats it.
        for (int i = strText.Find(pszName); i != -1; i = strText.Find(pszName, i + 1))
            ++n;
        return n;
    }
    QTemporaryDir dir;
};

TEST_F(CanvasShapeFiles, BothLayoutsRoundTripAndAFailedLoadAddsNothing)
{
    AddLinkedPair();
    FOPContainer shapes(1024, 16, 16);
    // The container follows the order of the selection, so the shapes come back as pA at 0, pB at
    // 1 and the link at 2.
    for (CFODrawShape* p : FOShapesOf(&core.m_listSelected))
        shapes.Append(p);
    ASSERT_TRUE(core.SaveShapesToFile(Path("sel.sid"), &shapes));
    ASSERT_TRUE(core.SaveClipShapesToFile(Path("clip.sid"), &shapes));
    FOPContainer read(1024, 16, 16);
    ASSERT_TRUE(core.LoadShapesFromFile(Path("sel.sid"), &read));
    ASSERT_EQ(read.GetCount(), 3u);
    // The bounds are worked out again before they are compared, since the comparison is about the
    // shape's geometry as it was read.
    static_cast<CFODrawShape*>(read.GetObject(1))->UpdateBounds();
    auto* pReadLink = dynamic_cast<CFOLinkShape*>(static_cast<CFODrawShape*>(read.GetObject(2)));
    ASSERT_NE(pReadLink, nullptr);
    EXPECT_EQ(OwnerOf(pReadLink->GetStartPort()), read.GetObject(0));
    EXPECT_EQ(Bounds(static_cast<CFODrawShape*>(read.GetObject(1))->GetBoundRect()), BoundsOf(pB));
    // Gives back the references the load left in the container and empties it, so the next load
    // can use it and be checked for exactly three shapes.
    read.ReleaseAll<CFODrawShape>();
    int nFlag = -1;
    ASSERT_TRUE(core.LoadClipShapesFromFile(Path("clip.sid"), &read, &nFlag));
    EXPECT_EQ(read.GetCount(), 3u);
    // In the clipboard layout a number is stored beside the shapes, and it comes back as whether
    // the ruler was showing when the file was written.
    EXPECT_EQ(nFlag, core.IsRulerShown());
    read.ReleaseAll<CFODrawShape>();

    // An empty file loads nothing and succeeds; a damaged one fails naming the file.
    QFile empty(dir.path() + "/empty.sid");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(core.LoadShapesFromFile(Path("empty.sid"), &read));
    EXPECT_EQ(read.GetCount(), 0u);
    const std::string bytes = Read(Path("sel.sid"));
    QFile cut(dir.path() + "/cut.sid");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Nine bytes are missing at the end, so the reader gets through most of the file before it
    // fails. The shapes read up to then must not stay in the container.
    cut.write(bytes.data(), static_cast<qint64>(bytes.size() - 9));
    cut.close();
    EXPECT_FALSE(core.LoadShapesFromFile(Path("cut.sid"), &read));
    EXPECT_EQ(read.GetCount(), 0u);
    EXPECT_EQ(Mentions(core.m_strLastFileError, u"cut.sid"), 1) << core.m_strLastFileError.ToUtf8();
    EXPECT_FALSE(core.LoadShapesFromFile(Path("missing.sid"), &read));
    EXPECT_EQ(Mentions(core.m_strLastFileError, u"missing.sid"), 1) << core.m_strLastFileError.ToUtf8();
    // A resource that the program does not carry.
    EXPECT_FALSE(core.LoadShapesFromResource(u"nosuch.sid", u"SHAPES", &read, nullptr));
    EXPECT_EQ(read.GetCount(), 0u);
}

TEST_F(CanvasShapeFiles, AWriteFailureLeavesTheOldFileAsItWas)
{
    FailingPage failing;
    ClipCore other;
    LayOut(other, &failing, 800, 600);
    CFODrawPortsShape* pShape = AddOwner(CRect(0, 0, 40, 40));
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(pShape);
    // The first save works, because the page fails only once its switch is set. This gives the old
    // file whose content must survive.
    ASSERT_TRUE(other.SaveShapesToFile(Path("keep.sid"), &shapes));
    const std::string before = Read(Path("keep.sid"));
    ASSERT_FALSE(before.empty());
    failing.bFail = TRUE;
    EXPECT_FALSE(other.SaveShapesToFile(Path("keep.sid"), &shapes));
    EXPECT_EQ(Mentions(other.m_strLastFileError, u"keep.sid"), 1) << other.m_strLastFileError.ToUtf8();
    EXPECT_EQ(Read(Path("keep.sid")), before);
    // The folder must hold just the one file: a failed save may not leave behind any partial file
    // it wrote on the way.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    other.AttachModel(nullptr);
}

// A list of shapes saves as the same container of them does and gives back its references;
// a folder that does not exist fails; an empty file in the clipboard layout reads nothing and
// leaves the flag; a cut one fails and gives nothing.
TEST_F(CanvasShapeFiles, ListsContainersAndBadFiles)
{
    AddLinkedPair();
    FOPContainer shapes(1024, 16, 16);
    CObList list;
    for (CFODrawShape* p : FOShapesOf(&core.m_listSelected)) {
        shapes.Append(p);
        list.AddTail(p);
    }
    const int nRefs = pA->GetRefCount();
    ASSERT_TRUE(core.SaveShapesToFile(Path("a.sid"), &shapes));
    ASSERT_TRUE(core.SaveShapeListToFile(Path("b.sid"), &list));
    EXPECT_EQ(pA->GetRefCount(), nRefs);
    // Comparing the bytes shows that the list and the container end in the same layout, not merely
    // in files that both load.
    EXPECT_EQ(Read(Path("a.sid")), Read(Path("b.sid")));
    EXPECT_FALSE(core.SaveShapesToFile(Path("no/such/x.sid"), &shapes));
    EXPECT_FALSE(core.SaveClipShapesToFile(Path("no/such/x.sid"), &shapes));
    // A missing folder makes the save fail; it is not created on the way.
    EXPECT_FALSE(QFile::exists(dir.path() + "/no"));

    QFile empty(dir.path() + "/empty.sid");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    FOPContainer read(1024, 16, 16);
    // A value that no load would give. If it is still 77 after the empty file, the flag was left
    // alone and not set to some default.
    int nFlag = 77;
    EXPECT_TRUE(core.LoadClipShapesFromFile(Path("empty.sid"), &read, &nFlag));
    EXPECT_EQ(nFlag, 77);
    EXPECT_EQ(read.GetCount(), 0u);
    ASSERT_TRUE(core.SaveClipShapesToFile(Path("c.sid"), &shapes));
    const std::string bytes = Read(Path("c.sid"));
    QFile cut(dir.path() + "/cut.sid");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.data(), static_cast<qint64>(bytes.size() / 2));
    cut.close();
    EXPECT_FALSE(core.LoadClipShapesFromFile(Path("cut.sid"), &read, &nFlag));
    EXPECT_EQ(read.GetCount(), 0u);
}

// Read shapes join the page in one step even with no offset; an empty list records nothing; a
// shape without frame handles is placed by its moved bounds.
TEST_F(CanvasShapeFiles, AddingByAnOffsetIsOneStep)
{
    CFODrawShape* pFirst = page.CreateShapeByType(30, CRect(10, 10, 50, 50));
    ASSERT_NE(pFirst, nullptr);
    page.AddShape(pFirst);
    // The shape comes from the page's factory with a reference for the caller. The page holds its
    // own after AddShape, so this one is given back and the pointer stays usable through the page.
    pFirst->Release();
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(pFirst);
    ASSERT_TRUE(core.SaveShapesToFile(Path("one.sid"), &shapes));
    FOPContainer none(1024, 16, 16);
    const CPoint zero(0, 0);
    // Adding an empty container must not leave an empty step that the user would have to undo for
    // nothing.
    core.AddShapesWithOffset(&zero, &none);
    EXPECT_EQ(UndoCount(), 0);
    FOPContainer read(1024, 16, 16);
    ASSERT_TRUE(core.LoadShapesFromFile(Path("one.sid"), &read));
    ASSERT_EQ(read.GetCount(), 1u);
    core.AddShapesWithOffset(&zero, &read);
    EXPECT_EQ(UndoCount(), 1);
    ASSERT_EQ(page.GetShapeCount(), 2);
    // With an offset of zero the new shape lies exactly on the first one, at (10, 10), and it
    // still counts as a step.
    EXPECT_EQ(page.GetShapeAt(1)->GetBoundRect().TopLeft(), CPoint(10, 10));
    read.ReleaseAll<CFODrawShape>();

    auto* pPlain = new TaggedShape("plain", CRect(300, 300, 400, 350));
    // Without frame handles the shape cannot be placed through them, so its bounds move as a
    // whole: 300 + 5 and 300 + 7 at the top left, 400 + 5 and 350 + 7 at the bottom right.
    pPlain->SetFrameHandles(FALSE);
    FOPContainer plain(1024, 16, 16);
    plain.Append(pPlain);
    const CPoint by(5, 7);
    core.AddShapesWithOffset(&by, &plain);
    EXPECT_EQ(UndoCount(), 2);
    EXPECT_TRUE(page.ContainsShape(pPlain));
    EXPECT_EQ(BoundsOf(pPlain), Bounds(305, 307, 405, 357));
}

// A page stored as a resource of the program is found by a number or by a name, each of the
// name and the type; a missing one reads nothing.
TEST_F(CanvasShapeFiles, AResourceIsFoundByNumberOrByName)
{
    AddLinkedPair();
    FOPContainer shapes(1024, 16, 16);
    for (CFODrawShape* p : FOShapesOf(&core.m_listSelected))
        shapes.Append(p);
    ASSERT_TRUE(core.SaveClipShapesToFile(Path("page.sid"), &shapes));
    const std::string bytes = Read(Path("page.sid"));
    // Registers the saved page as a resource under a number. The number 61032, one further on, is
    // left unregistered on purpose for the case of a missing one.
    AfxRegisterResource(RT_RCDATA, 61031, bytes.data(), bytes.size());
    // A resource that breaks off, by number and by name, and one that is empty.
    const std::string half = bytes.substr(0, bytes.size() / 2);
    AfxRegisterResource(RT_RCDATA, 61033, half.data(), half.size());
    AfxRegisterResource(RT_RCDATA, 61034, "", 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("res/SHAPES"));
    // A named resource is a file in a folder named after its type. The file's name is in capitals
    // while the lookup below uses "page.sid", so the lookup has to find it whatever the case.
    ASSERT_TRUE(QFile::copy(dir.path() + "/page.sid", dir.path() + "/res/SHAPES/PAGE.SID"));
    {
        // The block closes the file at its end, so all bytes are on disk before a load reads it.
        QFile broken(dir.path() + "/res/SHAPES/BROKEN.SID");
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(half.data(), static_cast<qint64>(half.size()));
    }
    ScopedRestore<CString> folder(&AfxSetResourceFolder, Path("res"), CString());
    struct Case {
        const char* name;
        LPCTSTR lpszName, lpszType;
        bool bLoaded;
        unsigned nShapes;
        const char16_t* pszErrorStart;
    };
    // A missing resource fails without an error text. A broken one fails with a text that starts
    // with its number or name. An empty one succeeds with no shapes, and like an empty file it
    // leaves the flag alone.
    const Case cases[] = {{"numbers", MAKEINTRESOURCE(61031), RT_RCDATA, true, 3, u""},
                          {"texts", u"page.sid", u"SHAPES", true, 3, u""},
                          {"a missing number", MAKEINTRESOURCE(61032), RT_RCDATA, false, 0, u""},
                          {"a missing text", u"nosuch.sid", u"SHAPES", false, 0, u""},
                          {"a broken number", MAKEINTRESOURCE(61033), RT_RCDATA, false, 0, u"resource 61033: "},
                          {"a broken text", u"broken.sid", u"SHAPES", false, 0, u"broken.sid: "},
                          {"an empty number", MAKEINTRESOURCE(61034), RT_RCDATA, true, 0, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FOPContainer read(1024, 16, 16);
        int nFlag = -1;
        EXPECT_EQ(core.LoadShapesFromResource(c.lpszName, c.lpszType, &read, &nFlag), c.bLoaded);
        EXPECT_EQ(read.GetCount(), c.nShapes);
        EXPECT_EQ(nFlag, c.nShapes ? core.IsRulerShown() : -1);
        const std::u16string strStart(c.pszErrorStart);
        // Only the beginning is compared, as the rest of the text depends on where the reading
        // failed. The line after it makes sure that no text appears where none is expected.
        EXPECT_EQ(std::u16string(core.m_strLastFileError.GetString()).substr(0, strStart.size()), strStart)
            << core.m_strLastFileError.ToUtf8();
        EXPECT_EQ(core.m_strLastFileError.IsEmpty(), strStart.empty()) << core.m_strLastFileError.ToUtf8();
        read.ReleaseAll<CFODrawShape>();
    }
}

TEST_F(CanvasShapeFiles, OpenAppendAddsAtThePasteOffsetInOneStepWithDistinctNames)
{
    CFODrawShape* pFirst = page.CreateShapeByType(30, CRect(10, 10, 50, 50));
    CFODrawShape* pSecond = page.CreateShapeByType(30, CRect(60, 10, 100, 50));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    page.AddShape(pFirst);
    page.AddShape(pSecond);
    pFirst->Release();
    pSecond->Release();
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(pFirst);
    shapes.Append(pSecond);
    ASSERT_TRUE(core.SaveShapesToFile(Path("two.sid"), &shapes));
    core.m_bRenamePasted = TRUE;
    // The loaded shapes move by this offset: from (10, 10) to (22, 22) and from (60, 10) to (72,
    // 22).
    core.m_sizePasteOffset = CSize(12, 12);
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.AnswerFileDialog(Path("two.sid"));
    core.OnViewCommand(41154);
    ASSERT_EQ(page.GetShapeCount(), 4);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(page.GetShapeAt(2)->GetBoundRect().TopLeft(), CPoint(22, 22));
    EXPECT_EQ(page.GetShapeAt(3)->GetBoundRect().TopLeft(), CPoint(72, 22));
    // Both shapes come from the same file and are added in the same step, so each new name must
    // also differ from the other one given in that step.
    EXPECT_NE(page.GetShapeAt(2)->GetShapeName(), page.GetShapeAt(3)->GetShapeName());
    History().UndoAction();
    EXPECT_EQ(page.GetShapeCount(), 2);
}


// Shapes on the page that count how often their value is applied again.
class CountingMovePath : public CFOPMovePathShape {
public:
    // Counts the call and then passes it on, so the shape still behaves as it normally does on the
    // page.
    void ClampValue(double* pdValue) override
    {
        ++nApplied;
        CFOPMovePathShape::ClampValue(pdValue);
    }
    int nApplied = 0;
};

// The same counter for a scale reference. Having both on the page shows which kinds of shape a
// load touches.
class CountingScaleRef : public CFOPScaleRefShape {
public:
    void ClampValue(double* pdValue) override
    {
        ++nApplied;
        CFOPScaleRefShape::ClampValue(pdValue);
    }
    int nApplied = 0;
};

// The clipboard layout stores whether the ruler shows; after a load in that layout the page's
// motion paths (and, from a resource, its scale references) apply their values again.
TEST_F(CanvasShapeFiles, TheClipLayoutKeepsTheRulerFlagAndLoadsApplyValuesAgain)
{
    FOPContainer shapes(1024, 16, 16);
    shapes.Append(AddOwner(CRect(0, 0, 40, 40)));
    ShapeOnlyRuler ruler(0);
    // The canvas asks this ruler's shape whether it is visible. The ruler is local to the test, so
    // the pointer is cleared again further down, before the ruler goes.
    core.m_pHorzRuler = &ruler;
    for (const BOOL bShown : {TRUE, FALSE}) {
        SCOPED_TRACE(bShown);
        ruler.GetRulerShape()->SetVisible(&bShown);
        ASSERT_TRUE(core.SaveClipShapesToFile(Path("clip.sid"), &shapes));
        FOPContainer read(1024, 16, 16);
        int nFlag = -1;
        ASSERT_TRUE(core.LoadClipShapesFromFile(Path("clip.sid"), &read, &nFlag));
        EXPECT_EQ(nFlag, bShown);
        read.ReleaseAll<CFODrawShape>();
    }
    core.m_pHorzRuler = nullptr;
    ASSERT_TRUE(core.SaveShapesToFile(Path("sel.sid"), &shapes));
    // The file left by the loop is the one written last, with the ruler hidden. It serves below
    // both as a file and as a resource.
    const std::string bytes = Read(Path("clip.sid"));
    AfxRegisterResource(RT_RCDATA, 61041, bytes.data(), bytes.size());

    auto* pPath = new CountingMovePath;
    auto* pScale = new CountingScaleRef;
    page.AddShape(pPath);
    page.AddShape(pScale);
    struct Case {
        const char* name;
        std::function<BOOL(FOPContainer*)> load;
        int nPath, nScale;
    };
    int nFlag = 0;
    // The last two numbers are the calls expected on the motion path and on the scale reference.
    // The selection layout touches neither, the clipboard layout the path alone, and a resource
    // both.
    const Case cases[] = {
        {"selection layout", [&](FOPContainer* p) { return core.LoadShapesFromFile(Path("sel.sid"), p); }, 0, 0},
        {"clipboard layout",
         [&](FOPContainer* p) { return core.LoadClipShapesFromFile(Path("clip.sid"), p, &nFlag); }, 1, 0},
        {"resource",
         [&](FOPContainer* p) { return core.LoadShapesFromResource(MAKEINTRESOURCE(61041), RT_RCDATA, p, &nFlag); },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are set back for each case, because adding the shapes to the page or an
        // earlier load may have raised them.
        pPath->nApplied = pScale->nApplied = 0;
        FOPContainer read(1024, 16, 16);
        ASSERT_TRUE(c.load(&read));
        EXPECT_EQ(read.GetCount(), 1u);
        // The saved files hold only a plain shape. The counted shapes are on the page already, so
        // the calls come from the load going over the page and not from reading them in.
        EXPECT_EQ(pPath->nApplied, c.nPath);
        EXPECT_EQ(pScale->nApplied, c.nScale);
        read.ReleaseAll<CFODrawShape>();
    }
}



// ---------------------------------------------------------------------------------------
// Picture export

// Answers the export dialogs with the names of a script.
class ScriptedChooser : public FOExportFileChooser {
public:
    BOOL ChooseExportFile(CWnd*, const CString& strTitle, const CString& strTypes, const CString& strName,
                          CString& strPath) override
    {
        // What the dialog was asked to show is noted even when it is then cancelled. Answers are
        // used up from the front, and with none left the dialog counts as cancelled, which the
        // export tests use on purpose.
        titles.push_back(strTitle);
        types.push_back(strTypes);
        names.push_back(strName);
        if (answers.empty())
            return FALSE;
        strPath = answers.front();
        answers.erase(answers.begin());
        return TRUE;
    }
    std::vector<CString> answers, titles, types, names;
};

// A place in a picture, counted from its top left, and the colour expected there.
struct ExpPixel {
    long x, y;
    COLORREF cr;
};

class CanvasExport : public CanvasShapeFiles {
protected:
    // Setting a chooser returns the one used before. The destructor puts that back while the
    // scripted one still exists, so the program is never left with a pointer to a chooser that is
    // gone.
    CanvasExport() { m_pOld = FOSetExportFileChooser(&chooser); }
    ~CanvasExport() override { FOSetExportFileChooser(m_pOld); }
    // What identify says the file is ("BMP 200x100"), empty when it cannot read it.
    static std::string Identify(const CString& strPath)
    {
        QProcess p;
        p.start("identify", {"-format", "%m %wx%h", QString::fromStdString(strPath.ToUtf8())});
        p.waitForFinished(60000);
        // Any failure of the tool gives an empty string, which then fails the comparison with the
        // expected kind.
        return p.exitCode() == 0 ? p.readAllStandardOutput().toStdString() : std::string();
    }
    ScriptedChooser chooser;

private:
    FOExportFileChooser* m_pOld = nullptr;
};

TEST_F(CanvasExport, ThePageAndARectangleGoByTheExtensionOfTheChosenName)
{
    // The files are judged by outside programs, so on a machine without them the test is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable("identify").isEmpty() || QStandardPaths::findExecutable("emf2svg-conv").isEmpty())
        GTEST_SKIP() << "identify or emf2svg-conv is not installed";
    CFODrawPortsShape* pShape = AddOwner(CRect(20, 20, 120, 80));
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    struct Case {
        bool bPage;
        const char* chosen;
        const char* written;
        const char* kind;
    };
    // A page name without an extension gets .bmp, while a rectangle's name is written as it was
    // chosen. Only jpg, in any case, gives a JPEG; jpeg is not recognised and gives a bitmap. The
    // metafile exists for the page alone, so a rectangle saved as n.emf is a bitmap under that
    // name.
    const Case cases[] = {
        {true, "x", "x.bmp", "BMP"},
        {false, "r", "r", "BMP"},
        {true, "p.JPG", "p.JPG", "JPEG"},
        {false, "q.jpg", "q.jpg", "JPEG"},
        {true, "d.dib", "d.dib", "BMP"},
        {true, "m.emf", "m.emf", "EMF"},
        {true, "a.b/x", "a.b/x.bmp", "BMP"},  // a dot in the folder is no extension
        {true, "j.jpeg", "j.jpeg", "BMP"},
        {false, "n.emf", "n.emf", "BMP"},
    };
    QDir(dir.path()).mkdir("a.b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        chooser.answers = {Path(c.chosen)};
        if (c.bPage)
            core.ExportPageDialog();
        else
            core.ExportRectDialog(CRect(0, 0, 200, 100));
        const CString strWritten = Path(c.written);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(strWritten.ToUtf8())));
        if (std::string(c.kind) == "EMF") {
            QProcess p;
            const QString svg = dir.path() + "/m.svg";
            p.start("emf2svg-conv", {"-i", QString::fromStdString(strWritten.ToUtf8()), "-o", svg});
            p.waitForFinished(60000);
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            QFile f(svg);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().contains("<svg"));
            const std::string emf = Read(strWritten);
            ASSERT_GT(emf.size(), 88u);
            // A metafile has its signature at byte 40 of the header, and the header is at least 88
            // bytes long, which is checked first so that the read stays inside the data.
            EXPECT_EQ(emf.substr(40, 4), std::string(" EMF"));
        } else {
            const std::string id = Identify(strWritten);
            // Searching backwards from position 0 finds the kind only at the very start, so a tool
            // that adds something after it is still accepted.
            EXPECT_EQ(id.rfind(c.kind, 0), 0u) << id;
            if (!c.bPage) {
                // The size is what follows the first blank, as in "BMP 200x100". It is compared
                // for rectangles only, whose size is known from the call.
                EXPECT_EQ(id.substr(id.find(' ') + 1), "200x100");
            }
        }
    }
    EXPECT_EQ(chooser.titles.front(), CString(u"Export"));
    EXPECT_EQ(chooser.names.front(), CString(u"*.bmp"));
    // A cancelled dialog and an empty rectangle write nothing.
    const int nFiles = QDir(dir.path()).entryList(QDir::Files).size();
    // The prepared answers are used up by now, so this dialog is cancelled. The empty rectangle
    // has to be turned away as well, and the number of files shows that neither wrote anything.
    core.ExportPageDialog();
    core.ExportRectDialog(CRect());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), nFiles);
}

// An export that writes nothing says so: a folder that does not exist, a picture too large.
// Without a chooser of the caller's the platform's save dialog asks: titled for the export, with
// a filter for each type it writes, and the name chosen there is written.
TEST_F(CanvasExport, ThePlatformSaveDialogShowsTheExportTitleAndAFilterPerType)
{
    AddOwner(CRect(20, 20, 120, 80));
    // With no chooser set, the export turns to the platform's dialog. The scripted chooser of the
    // fixture is back in place after the test.
    const ScopedRestore<FOExportFileChooser*> platform(FOSetExportFileChooser, nullptr);
    struct Case {
        bool bPage;
        const char* chosen;
        std::vector<CString> filters;
    };
    // The page offers four types and the rectangle three: it has no metafile, in line with what
    // the two exports can write.
    const Case cases[] = {
        {true, "page.bmp", {u"Bitmap File (*.bmp)", u"Jpeg File (*.jpg)", u"Dib File (*.dib)", u"Meta File (*.emf)"}},
        {false, "rect.bmp", {u"Bitmap File (*.bmp)", u"Jpeg File (*.jpg)", u"Dib File (*.dib)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::vector<CString> unanswered;
        // Unanswered dialogs are collected here and not treated as failures, because the first run
        // is meant to find no answer.
        CUiScript script([&unanswered](const CString& s) { unanswered.push_back(s); });
        const auto run = [&] {
            if (c.bPage)
                core.ExportPageDialog();
            else
                core.ExportRectDialog(CRect(0, 0, 200, 100));
        };
        // Nothing answers: the dialog is cancelled and names itself.
        run();
        EXPECT_EQ(unanswered, std::vector<CString>{CString(u"file dialog: Export")});
        script.AnswerFileDialog(Path(c.chosen));
        run();
        // Still the one entry of the first run, so the second dialog did get its answer. The
        // filters, too, were noted only for the answered dialog.
        EXPECT_EQ(unanswered.size(), 1u);
        ASSERT_EQ(script.m_fileFilters.size(), 1u);
        EXPECT_EQ(script.m_fileFilters[0], c.filters);
        // A bitmap file starts with the letters BM.
        EXPECT_EQ(Read(Path(c.chosen)).substr(0, 2), "BM");
    }
}

TEST_F(CanvasExport, AFailedExportSaysSoAndWritesNothing)
{
    page.SetCanvasSize(CRect(0, 0, 1200, 1000));
    LayOut(core, &page, 800, 600);
    AddOwner(CRect(20, 20, 120, 80));
    struct Case {
        const char* name;
        bool bPage;
        const char* chosen;
        int nZoom;
    };
    // At 2000 percent the page picture would measure 1210 x 20 by 1010 x 20, that is 24200 by
    // 20200 pixels or some 489 million, which is refused. The other cases fail because their
    // folder does not exist.
    const Case cases[] = {
        {"page, no such folder", true, "none/p.bmp", 100},
        {"page as a metafile, no such folder", true, "none/p.emf", 100},
        {"rectangle, no such folder", false, "none/r.jpg", 100},
        {"page too large", true, "big.bmp", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        chooser.answers = {Path(c.chosen)};
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerMessageBox(IDOK);
        if (c.bPage)
            core.ExportPageDialog();
        else
            core.ExportRectDialog(CRect(0, 0, 200, 100));
        ASSERT_EQ(script.m_messages.size(), 1u);
        // The message has to contain the whole chosen path, so the user can tell which export
        // failed.
        EXPECT_NE(script.m_messages[0].Find(Path(c.chosen)), -1) << script.m_messages[0].ToUtf8();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Path(c.chosen).ToUtf8())));
    }
    core.SetZoomPercent(100, 100);
}

TEST_F(CanvasExport, TilesRunRowByRowAndTheRectangleRenderingHidesTheGrid)
{
    page.SetCanvasSize(CRect(0, 0, 1200, 1000));
    LayOut(core, &page, 800, 600);
    RECT rc{};
    const int nTile = 4;
    core.GetTileRect(&rc, &nTile, &core.m_sizeTile);
    // Tiles are 500 units wide and counted from 1. A page 1200 wide takes three in a row, so tiles
    // 1 to 3 form the first row and tile 4 starts the second one at (0, 500).
    EXPECT_EQ(Bounds(rc), Bounds(0, 500, 500, 1000));
    CFOBitmap bitmap;
    core.RenderTileBitmap(&bitmap, nullptr, &nTile, 0);
    EXPECT_EQ(core.m_nTileIndex, 4);
    EXPECT_EQ(bitmap.GetWidth(), 500);
    page.GetFormProperties()->m_bWithGrid = TRUE;
    page.GetFormProperties()->m_bWithMargin = TRUE;
    CFOBitmap part;
    // The rectangle begins outside the page. It is cut to the page before it is drawn, so (-50,
    // -50, 100, 60) leaves a picture of 100 by 60 and not 150 by 110.
    core.RenderRectBitmap(&part, nullptr, CRect(-50, -50, 100, 60));
    EXPECT_EQ(part.GetWidth(), 100);
    EXPECT_EQ(part.GetHeight(), 60);
    // The rendering hides grid and margin in its picture, but must give both settings back to the
    // page.
    EXPECT_TRUE(page.GetFormProperties()->m_bWithGrid);
    EXPECT_TRUE(page.GetFormProperties()->m_bWithMargin);
}

// The page's picture is the page with a border of ten units, at the canvas's zoom.
TEST_F(CanvasExport, ThePageBitmapIsThePageAndItsBorderAtTheZoom)
{
    page.SetCanvasSize(CRect(0, 0, 1200, 1000));
    LayOut(core, &page, 800, 600);
    for (const int nZoom : {100, 200}) {
        SCOPED_TRACE(nZoom);
        core.SetZoomPercent(nZoom, nZoom);
        CFOBitmap whole;
        EXPECT_EQ(core.RenderPageBitmap(&whole, nullptr), 1);
        // The border adds ten units once to each side length, not on both edges: 1200 + 10 = 1210
        // and 1000 + 10 = 1010 at 100 percent, 2420 by 2020 at 200.
        EXPECT_EQ(whole.GetWidth(), 1210u * nZoom / 100);
        EXPECT_EQ(whole.GetHeight(), 1010u * nZoom / 100);
    }
}

// The pictures hold the page in its colours: a red shape is red in the page, the rectangle and
// the tile.
TEST_F(CanvasExport, ThePicturesKeepTheColoursOfTheShapes)
{
    CFODrawShape* pShape = page.CreateShapeByType(30, CRect(20, 20, 120, 80));
    ASSERT_NE(pShape, nullptr);
    page.AddShape(pShape);
    pShape->Release();
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    // Tile 1 is the one at the page's top left corner, which holds the shape, so the same two
    // points can be used for all three pictures.
    const int nTile = 1;
    const struct {
        const char* name;
        std::function<void(CFOBitmap*)> render;
    } cases[] = {
        {"page", [&](CFOBitmap* p) { core.RenderPageBitmap(p, nullptr); }},
        {"rectangle", [&](CFOBitmap* p) { core.RenderRectBitmap(p, nullptr, CRect(0, 0, 200, 100)); }},
        {"tile", [&](CFOBitmap* p) { core.RenderTileBitmap(p, nullptr, &nTile, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFOBitmap picture;
        c.render(&picture);
        ASSERT_GT(picture.GetWidth(), 150u);
        // Rows count from the bottom.
        const long y = static_cast<long>(picture.GetHeight()) - 1 - 50;
        // Fifty rows from the top, x = 70 is inside the shape, which spans 20 to 120, and x = 150
        // is beside it, where the page is white.
        EXPECT_EQ(picture.GetPixelColor(70, y), RGB(255, 0, 0));
        EXPECT_EQ(picture.GetPixelColor(150, y), RGB(255, 255, 255));
    }
}

// Each picture holds its whole area with the area's top-left corner at the picture's: also for
// a reference DC of another resolution, which sets the size of the page and rectangle pictures,
// and on a canvas whose y axis points up, where the top of the area is its highest y.
TEST_F(CanvasExport, ThePicturesHoldTheirAreaForAnyReferenceAndYAxis)
{
    page.SetCanvasSize(CRect(0, 0, 1000, 1000));
    page.GetFormProperties()->m_crPageBackColor = RGB(255, 255, 255);
    LayOut(core, &page, 800, 600);
    // A red square at (20, 20) and a blue one at the page's far corner.
    const struct {
        CRect rc;
        COLORREF cr;
    } squares[] = {{CRect(20, 20, 120, 80), RGB(255, 0, 0)}, {CRect(900, 900, 1000, 1000), RGB(0, 0, 255)}};
    for (const auto& sq : squares) {
        CFODrawShape* pShape = page.CreateShapeByType(30, sq.rc);
        ASSERT_NE(pShape, nullptr);
        page.AddShape(pShape);
        pShape->Release();
        pShape->SetPropColor(P_ID_BK_COLOR, sq.cr);
    }
    // A reference surface at 192 pixels an inch, twice the usual 96. The page and the rectangle
    // then come out at twice the pixels while showing the same area.
    CImageDC fine(10, 10, 192);
    const int nTile = 3;
    struct Case {
        const char* name;
        bool bYUp;
        CDC* pRef;
        int nRendering;  // 0 page, 1 rectangle (0, 0, 200, 100), 2 tile 3
        CSize size;
        std::vector<ExpPixel> pixels;  // from the picture's top
        int nZoom = 100;
    };
    // With y pointing up, the picture's top is the highest y. The page picture is 1010 high, so
    // the middle of the red shape at y = 50 lies in row 1010 - 50 = 960 and the blue one at 950 in
    // row 60. Tile 3 then covers y from 0 to 500, which puts red in row 450. At twice the size,
    // column 1790 stands for 895, just short of the blue shape at 900.
    const std::vector<Case> cases = {
        {"page", false, nullptr, 0, {1010, 1010}, {{70, 50, RGB(255, 0, 0)}, {950, 950, RGB(0, 0, 255)}}},
        {"page, reference at twice the resolution", false, &fine, 0, {2020, 2020},
         {{140, 100, RGB(255, 0, 0)}, {1900, 1900, RGB(0, 0, 255)}, {1790, 1790, RGB(255, 255, 255)}}},
        {"rectangle, reference at twice the resolution", false, &fine, 1, {400, 200},
         {{140, 100, RGB(255, 0, 0)}, {300, 100, RGB(255, 255, 255)}}},
        {"page, y up", true, nullptr, 0, {1010, 1010},
         {{70, 960, RGB(255, 0, 0)}, {300, 960, RGB(255, 255, 255)}, {950, 60, RGB(0, 0, 255)}}},
        {"rectangle, y up", true, nullptr, 1, {200, 100}, {{70, 50, RGB(255, 0, 0)}, {150, 50, RGB(255, 255, 255)}}},
        {"tile, y up", true, nullptr, 2, {500, 500}, {{70, 450, RGB(255, 0, 0)}, {300, 450, RGB(255, 255, 255)}}},
        {"page at 200 percent", false, nullptr, 0, {2020, 2020},
         {{140, 100, RGB(255, 0, 0)}, {300, 100, RGB(255, 255, 255)}, {1900, 1900, RGB(0, 0, 255)}}, 200},
        {"rectangle at 200 percent", false, nullptr, 1, {400, 200},
         {{140, 100, RGB(255, 0, 0)}, {300, 100, RGB(255, 255, 255)}}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Direction and extent change together: a canvas whose y points up needs both the sign and
        // the negative height.
        core.SetYDirection(c.bYUp ? -1 : 1);
        core.SetViewportExt(1000, c.bYUp ? -1000 : 1000);
        core.SetZoomPercent(c.nZoom, c.nZoom);
        CFOBitmap picture;
        switch (c.nRendering) {
        case 0: core.RenderPageBitmap(&picture, c.pRef); break;
        case 1: core.RenderRectBitmap(&picture, c.pRef, CRect(0, 0, 200, 100)); break;
        default: core.RenderTileBitmap(&picture, c.pRef, &nTile, 0); break;
        }
        const CSize size(int(picture.GetWidth()), int(picture.GetHeight()));
        EXPECT_EQ(size, c.size);
        // When the size is wrong the points would lie somewhere else or outside the picture, so
        // checking them would only add misleading failures.
        if (size != c.size)
            continue;
        // Rows count from the bottom.
        for (const ExpPixel& p : c.pixels)
            EXPECT_EQ(picture.GetPixelColor(p.x, long(picture.GetHeight()) - 1 - p.y), p.cr) << p.x << ", " << p.y;
    }
    core.SetYDirection(1);
    core.SetViewportExt(1000, 1000);
    core.SetZoomPercent(100, 100);
}

// The colour at (x, y) from the top of the first picture record (EMR_STRETCHDIBITS, 32 bits a
// pixel, rows from the bottom) of a metafile; 0xFFFFFFFF when there is none.
COLORREF ExpMetafilePixel(const std::vector<BYTE>& emf, int x, int y)
{
    // Reads four bytes at any offset by copying, since fields need not be aligned. Past the end it
    // gives 0, which the loop below takes as the end of the records.
    auto u32 = [&](std::size_t o) {
        uint32_t v = 0;
        if (o + 4 <= emf.size())
            std::memcpy(&v, emf.data() + o, 4);
        return v;
    };
    // Each record starts with its type and its own length in bytes, so adding the length leads to
    // the next one. A length of 0 ends the walk, as it would otherwise never advance.
    for (std::size_t o = 0; o + 8 <= emf.size() && u32(o + 4) != 0; o += u32(o + 4)) {
        if (u32(o) != 81)
            continue;
        // Both offsets count from the start of the record: one leads to the bitmap's header, where
        // width and height stand at bytes 4 and 8, the other to its pixels.
        const uint32_t offInfo = u32(o + 48), offBits = u32(o + 56);
        const int w = int(u32(o + offInfo + 4)), h = int(u32(o + offInfo + 8));
        // Rows are stored from the bottom up, so row y from the top is row h - 1 - y in the data.
        // The position is worked out before the range check, but it is used only after the check
        // has passed.
        const std::size_t at = o + offBits + (std::size_t(h - 1 - y) * w + x) * 4;
        if (x < 0 || y < 0 || x >= w || y >= h || at + 3 > emf.size())
            return 0xFFFFFFFF;
        // The bytes of a pixel stand in the order blue, green, red.
        return RGB(emf[at + 2], emf[at + 1], emf[at]);
    }
    return 0xFFFFFFFF;
}

// The metafile holds the page at its own size whatever the canvas's zoom: the header's bounds
// are the page's pixels and its frame their size in hundredths of a millimetre at 96 an inch.
TEST_F(CanvasExport, TheMetafileIsThePageAtItsOwnSizeAtAnyZoom)
{
    page.GetFormProperties()->m_crPageBackColor = RGB(255, 255, 255);
    CFODrawShape* pShape = page.CreateShapeByType(30, CRect(20, 20, 120, 80));
    ASSERT_NE(pShape, nullptr);
    page.AddShape(pShape);
    pShape->Release();
    pShape->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
    for (const int nZoom : {100, 200, 50}) {
        SCOPED_TRACE(nZoom);
        core.SetZoomPercent(nZoom, nZoom);
        std::vector<BYTE> bytes;
        ASSERT_TRUE(core.WritePageEMF(bytes, CString()));
        ASSERT_GT(bytes.size(), 88u);
        // Bounds (inclusive pixels) at 8, frame at 24: left, top, right, bottom.
        int32_t bounds[4], frame[4];
        std::memcpy(bounds, bytes.data() + 8, sizeof bounds);
        std::memcpy(frame, bytes.data() + 24, sizeof frame);
        EXPECT_EQ(std::vector<int32_t>(bounds, bounds + 4), (std::vector<int32_t>{0, 0, 999, 999}));
        // A thousand pixels at 96 an inch are 10.417 inches or 264.58 millimetres, so 26458
        // hundredths. The bounds above are inclusive, hence 999.
        EXPECT_EQ(std::vector<int32_t>(frame, frame + 4), (std::vector<int32_t>{0, 0, 26458, 26458}));
        // The two points catch a drawing that follows the zoom. At 50 percent the shape would end
        // at (60, 40) and leave (110, 70) white; at 200 percent it would reach from 40 to 240
        // across and turn (200, 50) red.
        EXPECT_EQ(ExpMetafilePixel(bytes, 110, 70), RGB(255, 0, 0));
        EXPECT_EQ(ExpMetafilePixel(bytes, 200, 50), RGB(255, 255, 255));
    }
}

TEST_F(CanvasExport, NearestGridPointPrefersTheLowerLineAtHalfway)
{
    // The grid spacing in logical units, as the page converts it.
    auto spacing = [&](double dGrid) {
        page.SetGridSize(dGrid, dGrid);
        // Reads the spacing back from the page and converts it in place from the page's unit to
        // logical units, so the test works with the value the canvas uses and not with one of its
        // own.
        double d = page.GetGridX();
        page.UnitToLogical(page.GetMeasureUnitValue(), d, 0);
        return d;
    };
    const double dWhole = spacing(18.0);  // 24 pixels
    ASSERT_NEAR(dWhole, 24.0, 1e-5);
    const int sx = 24;
    CPoint out;
    // Twelve lies exactly halfway between the lines at 0 and 24 and goes to the lower one, whereas
    // 23 goes up to 24.
    core.NearestGridPoint(&out, CPoint(sx / 2, 0));
    EXPECT_EQ(out, CPoint(0, 0));
    core.NearestGridPoint(&out, CPoint(sx - 1, sx - 1));
    EXPECT_EQ(out, CPoint(sx, sx));

    // A spacing of no whole number of units: the twentieth line lies where twenty spacings end,
    // not twenty rounded ones.
    const double dx = spacing(10.0);
    // Makes sure the spacing really has a fraction to lose. Ten points are 13.33 pixels; if it
    // were a whole number, rounding early or late would give the same line and the check would
    // show nothing.
    ASSERT_GT(std::fabs(dx - std::lround(dx)), 0.2) << dx;
    // Twenty spacings end at 266.7, so the line is at 267. Twenty times a spacing rounded to 13
    // would give 260. The point (268, 266) is one unit off the line to either side and must go to
    // 267 on both axes.
    const int nLine = static_cast<int>(std::lround(20 * dx));
    core.NearestGridPoint(&out, CPoint(nLine + 1, nLine - 1));
    EXPECT_EQ(out, CPoint(nLine, nLine));
}

// ---------------------------------------------------------------------------------------
// Lock, snap and flashing

TEST_F(CanvasClipboard, LockOfThreeWithOneLockedIsOneStepAndShowsAllLocked)
{
    std::vector<CFODrawPortsShape*> shapes;
    for (int i = 0; i < 3; ++i) {
        shapes.push_back(AddOwner(CRect(10 + 60 * i, 10, 50 + 60 * i, 50)));
        core.AddToSelection(shapes.back());
    }
    // One of the three is locked beforehand. The item then shows unchecked, because it is checked
    // only when the whole selection is locked, and the command locks the rest instead of toggling
    // each shape.
    shapes[1]->SetPropBool(P_ID_LOCK, TRUE);
    CCmdUI ui;
    ui.m_nID = 41123;
    core.OnUpdateLockCommand(&ui);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 0);
    EXPECT_TRUE(core.OnLockCommand(41123));
    EXPECT_EQ(UndoCount(), 1);
    for (CFODrawPortsShape* p : shapes)
        EXPECT_TRUE(p->IsLocked());
    core.OnUpdateLockCommand(&ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    // One shape already locked: nothing recorded.
    core.ClearSelection(FALSE, FALSE, FALSE);
    core.AddToSelection(shapes[0]);
    core.OnLock();
    // The shape is locked already, so there is nothing to change and no second step is added; the
    // undo below therefore takes back the command on all three.
    EXPECT_EQ(UndoCount(), 1);
    History().UndoAction();
    EXPECT_FALSE(shapes[0]->IsLocked());
    // Undo gives each shape the state it had before: the second one was locked by the test itself
    // and stays so, while the first is unlocked again.
    EXPECT_TRUE(shapes[1]->IsLocked());
}

TEST_F(CanvasClipboard, SnapTogglesLeaveNoStepAndGlueCommandsStayDisabled)
{
    const BOOL bSnap = page.GetFormProperties()->m_bSnapToGrid;
    core.OnLockCommand(41141);
    // The command flips the setting and a second call brings it back. Snapping is a setting of the
    // page and not an edit, so neither call may show up in the undo ring.
    EXPECT_NE(page.GetFormProperties()->m_bSnapToGrid, bSnap);
    core.OnLockCommand(41141);
    EXPECT_EQ(page.GetFormProperties()->m_bSnapToGrid, bSnap);
    const int nVertex = page.GetSnapSwitch(CFODataModel::kSnapVertex);
    core.OnLockCommand(41226);
    EXPECT_EQ(page.GetSnapSwitch(CFODataModel::kSnapVertex), !nVertex);
    EXPECT_EQ(UndoCount(), 0);
    // The update handler reports these commands as handled but disabled, even the two that work
    // above when they are sent directly.
    for (UINT nID : {41141u, 41176u, 41225u, 41228u, 41226u}) {
        CCmdUI ui;
        ui.m_nID = nID;
        EXPECT_TRUE(core.OnUpdateLockCommand(&ui));
        EXPECT_FALSE(ui.m_bEnabled) << nID;
    }
}

TEST_F(CanvasClipboard, FlashingPutsEveryValueBack)
{
    CFODrawPortsShape* pShape = AddOwner(CRect(10, 10, 50, 50));
    pShape->SetPropColor(P_ID_LINE_COLOR, RGB(1, 2, 3));
    pShape->SetPropInt(P_ID_LINE_WIDTH, 4);
    CFOCompList list;
    list.AddTail(pShape);
    // Collects the values a flash may touch into one vector, so that a single comparison before
    // and after covers line, background and pattern colour and the line width.
    auto look = [&] {
        COLORREF l = 0, b = 0, p = 0;
        int w = 0;
        pShape->GetPropColor(l, P_ID_LINE_COLOR);
        pShape->GetPropColor(b, P_ID_BK_COLOR);
        pShape->GetPropColor(p, P_ID_PATTERNCOLOR);
        pShape->GetPropInt(w, P_ID_LINE_WIDTH);
        return std::vector<long>{static_cast<long>(l), static_cast<long>(b), static_cast<long>(p), w};
    };
    const std::vector<long> before = look();
    // Both ways of flashing change the shape's properties for a moment. The changes must be put
    // back by the time the call returns and may not leave undo steps.
    core.FlashShapesInverted(&list, 1);
    EXPECT_EQ(look(), before);
    core.FlashShapesColored(&list, 1, RGB(0, 255, 0));
    EXPECT_EQ(look(), before);
    EXPECT_EQ(UndoCount(), 0);
}

// ---------------------------------------------------------------------------------------
// View commands, timers and run-mode hooks

TEST_F(CanvasClipboard, ZoomStepIsFivePointsAndStopsAtTheLimit)
{
    core.SetZoomPercent(100, 100);
    EXPECT_TRUE(core.OnViewCommand(41133));
    EXPECT_EQ(core.GetZoomPercent(), CSize(105, 105));
    // Another five points from 1998 would pass the limit. The item is disabled then, rather than
    // offering a shorter last step.
    core.SetZoomPercent(1998, 1998);
    CCmdUI ui;
    ui.m_nID = 41133;
    core.OnUpdateViewCommand(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    core.SetZoomPercent(100, 100);
    ui.m_nID = 41127;
    core.OnUpdateViewCommand(&ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    ui.m_nID = 41148;
    // A toggle: the first call checks the item and the second unchecks it again.
    core.OnViewCommand(41148);
    core.OnUpdateViewCommand(&ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    core.OnViewCommand(41148);
    core.OnUpdateViewCommand(&ui);
    EXPECT_EQ(ui.m_nCheck, 0);
    EXPECT_EQ(core.cursors.back(), 32512);
}

TEST_F(CanvasClipboard, AutoScrollStepsTwentyPixelsAndAltStopsIt)
{
    core.SetScrollPosition(100, 100);
    const CPoint before = core.GetScrollPosition();
    const CRect r = core.GetPageRect();
    CSize delta;
    // A point twenty pixels inside the left edge is close enough to scroll. The step goes left by
    // 20, the scroll position follows, and the delta tells the caller how far.
    EXPECT_TRUE(core.AutoScrollStep(CPoint(r.left + 20, r.CenterPoint().y), delta));
    EXPECT_EQ(delta, CSize(-20, 0));
    EXPECT_EQ(core.GetScrollPosition(), CPoint(before.x - 20, before.y));
    EXPECT_FALSE(core.AutoScrollStep(r.CenterPoint(), delta));
    // In the middle of the page nothing scrolls. The delta is set to zero, so a caller that goes
    // on to use it moves nothing.
    EXPECT_EQ(delta, CSize(0, 0));
    AfxSetKeyState(VK_MENU, TRUE);
    // A value the function would not produce itself. With Alt held the call still answers TRUE,
    // but it leaves the delta as it was and does not scroll.
    delta = CSize(7, 7);
    EXPECT_TRUE(core.AutoScrollStep(CPoint(r.left + 20, r.CenterPoint().y), delta));
    AfxSetKeyState(VK_MENU, FALSE);
    EXPECT_EQ(delta, CSize(7, 7));
    EXPECT_EQ(core.GetScrollPosition(), CPoint(before.x - 20, before.y));
}

// A shape that counts its timer events.
class TimedShape : public CFODrawPortsShape {
public:
    void OnTimer(UINT nId) override { ticks.push_back(nId); }
    std::vector<UINT> ticks;
};

TEST_F(CanvasClipboard, ShapeTimersCountFromTheFirstIdAndUnknownIdsAreKilled)
{
    // The shapes live on the stack and the core keeps pointers to them while their timers run, so
    // both timers are killed before the test ends.
    TimedShape a, b;
    EXPECT_EQ(core.SetShapeTimer(&a, 50), 13111u);
    EXPECT_EQ(core.SetShapeTimer(&b, 50), 13112u);
    core.OnTimer(13112);
    // An event with an id that belongs to neither shape must not reach one of them.
    core.OnTimer(9092);
    EXPECT_EQ(b.ticks, std::vector<UINT>{13112});
    EXPECT_TRUE(a.ticks.empty());
    core.KillShapeTimer(13111);
    core.KillShapeTimer(13112);
    EXPECT_TRUE(core.m_timerShapes.empty());
    // An id that no shape owns is killed at its first event.
    wnd.SetTimer(4242, 100000, nullptr);
    core.OnTimer(4242);
    // KillTimer answers FALSE when there is no such timer, which shows the event handler had
    // already stopped it.
    EXPECT_FALSE(wnd.KillTimer(4242));
}

// Shapes dragged out of the canvas go with a drop source, in the shape format, and the page
// knows the drag came from it while it runs.
TEST_F(CanvasClipboard, ShapesDraggedOutCarryTheShapeFormat)
{
    // The drag hook is a plain function pointer, so its lambda can capture nothing and reaches the
    // test through static variables. They outlive a single run, which is why they are reset first.
    static std::vector<QStringList> s_formats;
    static std::vector<BOOL> s_fromPage;
    static CFOViewCore* s_pCore = nullptr;
    s_formats.clear();
    s_fromPage.clear();
    s_pCore = &core;
    ScopedRestore<DROPEFFECT (*)(QMimeData*, DWORD)> dragHook(&COleDataSource::SetDragHook, [](QMimeData* pData, DWORD) {
        s_formats.push_back(pData->formats());
        // The flag is read while the drag is running, the only time at which it is set; after the
        // call it has to be off again.
        s_fromPage.push_back(s_pCore->m_bDragFromThisPage);
        return DROPEFFECT_COPY;
    }, nullptr);
    CFODrawPortsShape* pShape = AddOwner(CRect(100, 100, 200, 160));
    page.AddShape(pShape);
    CFOCompList list;
    list.AddTail(pShape);
    core.DragShapesOut(&list);
    COleDataSource::SetDragHook(nullptr);
    ASSERT_EQ(s_formats.size(), 1u);
    EXPECT_FALSE(s_formats[0].isEmpty());
    EXPECT_TRUE(s_fromPage[0]);
    EXPECT_FALSE(core.m_bDragFromThisPage);
}

// The page asks its canvas for the print page rectangle (band editing uses its top and bottom).
TEST_F(CanvasClipboard, ThePageTakesItsPrintPageRectangleFromTheCanvas)
{
    page.SetFirstObserver(&core);
    RECT rc{};
    core.GetPrintPageRect(&rc);
    EXPECT_EQ(page.GetObserverPrintPageRect(), CRect(rc));
    // The print page must differ from the page's own rectangle. If they were equal, the check
    // above would also pass with the page answering for itself.
    EXPECT_NE(CRect(rc), page.GetPageRect());
}

TEST_F(CanvasClipboard, MenuButtonItemsOpenDocumentsOnly)
{
    static std::vector<CString> s_opened, s_messages;
    s_opened.clear();
    s_messages.clear();
    // Takes the place of the shell, so no program is started. Opened names and refusals go into
    // static lists, since the handler and the message hook are called without any link to the
    // test.
    SetShellOpenHandler([](const CString& strFile, const CString&) {
        s_opened.push_back(strFile);
        return TRUE;
    });
    auto oldBox = FOGetShapeUIHooks().pfnMessageBox;
    FOGetShapeUIHooks().pfnMessageBox = [](const CString& strText, UINT) {
        s_messages.push_back(strText);
        return 1;
    };
    CFOMenuButtonShape button;
    struct Case {
        const char16_t* text;
        size_t nOpened, nRefused;
    };
    // After "3#" comes a file name. A document is opened, a program is refused with a message, and
    // an empty name does neither. With "1#" the text is no file to open, so it is passed over
    // without a message.
    const Case cases[] = {
        {u"3#/tmp/x.pdf", 1, 0},
        {u"3#/bin/sh", 0, 1},
        {u"1#x", 0, 0},
        {u"3#", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        s_opened.clear();
        s_messages.clear();
        core.OnMenuButtonCommand(&button, c.text);
        EXPECT_EQ(s_opened.size(), c.nOpened);
        EXPECT_EQ(s_messages.size(), c.nRefused);
    }
    // Both hooks are shared by the whole program and point at functions of this test, so they are
    // put back before it ends.
    SetShellOpenHandler(nullptr);
    FOGetShapeUIHooks().pfnMessageBox = oldBox;
}

}  // namespace

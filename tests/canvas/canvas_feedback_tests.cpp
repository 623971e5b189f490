// The canvas's feedback: handle marks on a memory DC, the handles of the selection and the
// lists the hit tests read, icon handles, status texts and tooltips.
#include "canvas_select_support.h"
#include "link_fakes.h"

#include "cmdtarget.h"
#include "table/fotableshape.h"
#include "shape/fodrawportsshape.h"
#include "dc.h"
#include "feedback/fofeedback.h"
#include "lines/foextlineshape.h"
#include "lines/fofreelineshape.h"
#include "lines/folineshape.h"
#include "links/foturncornerlinkshape.h"
#include "gdiobj.h"
#include "page/foformprops.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr COLORREF kFbWhite = RGB(255, 255, 255);
constexpr COLORREF kFbBlack = RGB(0, 0, 0);
constexpr COLORREF kFbYellow = RGB(255, 255, 0);
constexpr COLORREF kFbAzure = RGB(0, 176, 255);
constexpr COLORREF kFbLightGreen = RGB(128, 224, 102);
constexpr COLORREF kFbRed = RGB(255, 0, 0);

struct FbPixel {
    int x, y;
    COLORREF cr;
};

// An editor that only has to exist: the shape counts as edited in place while it holds one.
class FbOpenEditor : public FOInplaceEditor {
public:
    void GetEditText(CString& strText) override { strText.Empty(); }
    void SetEditText(const CString&) override {}
};

class FbEditedShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    ~FbEditedShape() override { m_pInplaceEdit = nullptr; }
    void Open() { m_pInplaceEdit = &m_editor; }

private:
    FbOpenEditor m_editor;
};

std::string FbUtf8(const CString& s) { return QString::fromStdU16String(s.GetString()).toStdString(); }

// ---------------------------------------------------------------------------------------
// Handle marks: the rectangle (10, 10, 17, 17) as the callers draw it, with the black pen and
// the handle fill brush selected.

TEST(CanvasFeedbackMarks, HandleMarksOnAMemoryDC)
{
    struct Case {
        const char* name;
        std::function<void(BareCore&)> setUp;
        int nFigure;  // 0 handle, 1 end handle, 2 rotation centre, 3 special handle of kind 20
        BOOL bMark;
        std::vector<FbPixel> pixels;
    };
    const std::vector<Case> cases = {
        {"square", [](BareCore&) {}, 0, FALSE,
         {{10, 10, kFbBlack}, {16, 10, kFbBlack}, {10, 16, kFbBlack}, {16, 16, kFbBlack}, {17, 17, kFbWhite},
          {9, 9, kFbWhite}, {11, 11, kFbYellow}, {11, 15, kFbYellow}, {12, 12, kFbAzure}, {15, 15, kFbAzure},
          {13, 13, kFbAzure}}},
        {"square with cross", [](BareCore&) {}, 0, TRUE,
         {{13, 13, kFbBlack}, {14, 14, kFbBlack}, {15, 15, kFbBlack}, {13, 15, kFbBlack},
          {14, 13, kFbAzure}, {12, 12, kFbAzure}, {15, 14, kFbAzure}}},
        {"diamond in mirror mode", [](BareCore& c) { c.m_bTransformMirror = TRUE; }, 0, FALSE,
         // 2 * 3 + 3 pixels wide around the centre (13, 13), red inside.
         {{8, 13, kFbWhite}, {9, 13, kFbBlack}, {17, 13, kFbBlack}, {18, 13, kFbWhite}, {13, 9, kFbBlack},
          {13, 17, kFbBlack}, {13, 13, kFbRed}, {11, 13, kFbRed}, {10, 10, kFbWhite}, {16, 16, kFbWhite}}},
        {"diamond in shear mode with cross", [](BareCore& c) { c.m_bTransformShear = TRUE; }, 0, TRUE,
         {{13, 13, kFbBlack}, {14, 14, kFbBlack}, {12, 14, kFbBlack}, {13, 12, kFbRed}, {10, 10, kFbWhite}}},
        {"point editing keeps the square", [](BareCore& c) { c.m_bTransformBend = TRUE; c.m_bEditPoints = TRUE; },
         0, FALSE, {{10, 10, kFbBlack}, {12, 12, kFbAzure}, {13, 13, kFbAzure}}},
        {"end square", [](BareCore&) {}, 1, FALSE,
         {{10, 10, kFbBlack}, {11, 11, kFbYellow}, {12, 12, kFbLightGreen}, {15, 15, kFbLightGreen}}},
        {"end diamond with plus", [](BareCore& c) { c.m_bTransformMirror = TRUE; }, 1, TRUE,
         {{12, 13, kFbBlack}, {14, 13, kFbBlack}, {13, 12, kFbBlack}, {13, 14, kFbBlack}, {11, 13, kFbRed},
          {13, 11, kFbRed}}},
        {"rotation centre", [](BareCore&) {}, 2, FALSE,
         {{10, 10, kFbWhite}, {13, 10, kFbBlack}, {12, 13, kFbBlack}, {14, 13, kFbBlack}, {13, 14, kFbBlack},
          {14, 14, kFbYellow}}},
        {"special handle", [](BareCore& c) { c.m_bTransformMirror = TRUE; }, 3, FALSE,
         {{10, 10, kFbWhite}, {13, 10, kFbBlack}, {12, 13, kFbYellow}, {13, 13, RGB(0, 255, 0)},
          {14, 14, RGB(0, 255, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareCore core;
        c.setUp(core);
        CImageDC dc(32, 32);
        dc.SelectStockObject(BLACK_PEN);
        dc.SelectObject(core.GetHandleFillBrush());
        const CRect rc(10, 10, 17, 17);
        switch (c.nFigure) {
        case 0: core.DrawHandleMark(&dc, rc, c.bMark); break;
        case 1: core.DrawEndHandleMark(&dc, rc, c.bMark); break;
        case 2: core.DrawRotateCenterMark(&dc, rc); break;
        default: core.DrawSpecialHandleMark(&dc, FO_HANDLE_ROTATE_CENTER, rc); break;
        }
        for (const FbPixel& p : c.pixels)
            EXPECT_EQ(dc.GetPixel(p.x, p.y), p.cr) << "(" << p.x << ", " << p.y << ")";
    }
    // The two strokes of the cross.
    BareCore core;
    CRecordingDC rec(32, 32);
    core.DrawHandleMark(&rec, CRect(10, 10, 17, 17), TRUE);
    const std::vector<CString> cross = {u"MoveTo(13,13)", u"LineTo(16,16)", u"MoveTo(15,13)", u"LineTo(12,16)"};
    const std::vector<CString>& calls = rec.GetCalls();
    EXPECT_NE(std::search(calls.begin(), calls.end(), cross.begin(), cross.end()), calls.end());
}

TEST(CanvasFeedbackMarks, NoMarkWhileATextIsEditedButSpecialHandlesStill)
{
    BareCore core;
    auto* pShape = new FbEditedShape("t", CRect(0, 0, 50, 50));
    pShape->AddRef();
    pShape->Open();
    core.m_pEditTextShape = pShape;
    CImageDC dc(40, 40);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectObject(core.GetHandleFillBrush());
    const CRect rc(10, 10, 17, 17);
    core.DrawHandleMark(&dc, rc, TRUE);
    core.DrawEndHandleMark(&dc, rc, TRUE);
    core.DrawRotateCenterMark(&dc, rc);
    core.DrawPortMarker(&dc, CPoint(30, 10));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(dc.GetPixel(x, y), kFbWhite) << x << ", " << y;
    // A frame handle: green rectangle inset by one, light green inside.
    core.DrawSpecialHandleMark(&dc, FO_HANDLE_FRAME_FIRST, rc);
    EXPECT_EQ(dc.GetPixel(11, 11), kFbBlack);
    EXPECT_EQ(dc.GetPixel(12, 12), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(13, 13), kFbLightGreen);
    EXPECT_EQ(dc.GetPixel(10, 10), kFbWhite);
    core.ReleaseEditShapes();
}

// Every canvas shares one pen object per description through the kit's cache.
TEST(CanvasFeedbackMarks, PensAndBrushesComeFromTheSharedCaches)
{
    BareCore a, b;
    a.GetFocusFramePen();
    EXPECT_EQ(a.GetSelectionOutlinePen(), b.GetSelectionOutlinePen());
    EXPECT_EQ(a.GetFeedbackPen(), a.GetSelectionOutlinePen());
    EXPECT_EQ(a.GetHandleBrush(), b.GetHandleBrush());
    EXPECT_NE(a.GetHandleBrush(), a.GetSelectBrush());
    EXPECT_NE(a.GetGuideLinePen(), a.GetSelectionOutlinePen());
    struct PenCase {
        CFOPenObject* pPen;
        FOPPenDesc desc;
    };
    for (const PenCase& c : std::vector<PenCase>{{a.m_pFocusFramePen, {PS_SOLID, 2, RGB(255, 0, 0)}},
                                                {a.m_pSelectionOutlinePen, {PS_DOT, 0, RGB(0, 255, 0)}},
                                                {a.m_pGuideLinePen, {PS_DOT, 0, RGB(255, 0, 0)}}}) {
        ASSERT_NE(c.pPen, nullptr);
        EXPECT_EQ(c.pPen->GetDesc().m_nPenStyle, c.desc.m_nPenStyle);
        EXPECT_EQ(c.pPen->GetDesc().m_nWidth, c.desc.m_nWidth);
        EXPECT_EQ(c.pPen->GetDesc().m_crColor, c.desc.m_crColor);
    }
    EXPECT_EQ(a.m_pSelectionOutlinePen, b.m_pSelectionOutlinePen);
    EXPECT_EQ(a.m_pMarkedHandleBrush->GetDesc().m_crColor, RGB(255, 0, 0));
    // Each canvas holds one reference, taken once and given back when it goes.
    CFOPenObject* pShared = a.m_pSelectionOutlinePen;
    const int nHeld = pShared->GetRefCount();
    {
        BareCore c;
        c.GetSelectionOutlinePen();
        c.GetSelectionOutlinePen();
        EXPECT_EQ(c.m_pSelectionOutlinePen, pShared);
        EXPECT_EQ(pShared->GetRefCount(), nHeld + 1);
    }
    EXPECT_EQ(pShared->GetRefCount(), nHeld);
}

// ---------------------------------------------------------------------------------------
// The selection's handles on a laid-out canvas

class CanvasFeedback : public SelectPage {
protected:
    CanvasFeedback() { m_bSavedSide = FOGetGlobalResources().m_bWithFrameHandles; }
    ~CanvasFeedback() override { FOGetGlobalResources().m_bWithFrameHandles = m_bSavedSide; }
    // The selection feedback over the whole page on a DC prepared as the canvas prepares its own;
    // the DC is left in device units.
    void DrawFeedback(CDC& dc)
    {
        const int nSaved = dc.SaveDC();
        core.PrepareDCZoomed(&dc);
        core.DrawSelectionFeedback(&dc, CRect(0, 0, 1000, 1000));
        dc.RestoreDC(nSaved);
    }
    std::vector<CPoint> Points(const CFOShapeHandleList& list)
    {
        std::vector<CPoint> points;
        for (int i = 0; i < list.GetHandleCount(); ++i)
            points.push_back(list.GetHandle(i)->GetPoint());
        return points;
    }
    std::vector<int> Types(const CFOShapeHandleList& list)
    {
        std::vector<int> types;
        for (int i = 0; i < list.GetHandleCount(); ++i)
            types.push_back(list.GetHandle(i)->GetType());
        return types;
    }
    static int CallCount(const CRecordingDC& dc, const char16_t* pszName)
    {
        int n = 0;
        for (const CString& call : dc.GetCalls())
            n += call.Find(pszName) == 0;
        return n;
    }
    std::vector<int> Counts()
    {
        return {core.m_drawnHandles.GetHandleCount(), core.m_resizeHandles.GetHandleCount(),
                core.m_specialHandles.GetHandleCount(), core.m_vertexHandles.GetHandleCount(),
                core.m_linkControlHandles.GetHandleCount()};
    }
    BOOL m_bSavedSide;
};

TEST_F(CanvasFeedback, HandleListsOfASingleAndAMultipleSelection)
{
    auto* pA = Add("a", CRect(100, 100, 200, 160));
    auto* pB = Add("b", CRect(300, 200, 340, 260));
    const std::vector<CPoint> frameA = {{100, 100}, {150, 100}, {200, 100}, {200, 130},
                                        {200, 160}, {150, 160}, {100, 160}, {100, 130}};

    // Side handles on: a rectangle with frame handles offers them as special handles.
    core.SelectShapeAlone(pA);
    CRecordingDC dc(1200, 900);
    DrawFeedback(dc);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 8, 0, 0}));
    EXPECT_EQ(Types(core.m_specialHandles), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28}));
    EXPECT_EQ(Points(core.m_specialHandles), frameA);

    // Side handles off: the eight resize handles, in logical units for the hit tests.
    FOGetGlobalResources().m_bWithFrameHandles = FALSE;
    DrawFeedback(dc);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 8, 0, 0, 0}));
    // Clockwise from the top-left corner; the types number them row by row (1 2 3 / 4 5 / 6 7 8).
    EXPECT_EQ(Types(core.m_resizeHandles), (std::vector<int>{1, 2, 3, 5, 8, 7, 6, 4}));
    EXPECT_EQ(Points(core.m_resizeHandles), frameA);
    // Each drawn as the 7 x 7 square around its device point.
    CPoint ptDevice(200, 160);
    core.LPtoDPPoint(&ptDevice);
    const CString strSquare = CString(u"Rectangle(") + FOIntToStr(ptDevice.x - 3) + u"," + FOIntToStr(ptDevice.y - 3) +
                              u"," + FOIntToStr(ptDevice.x + 4) + u"," + FOIntToStr(ptDevice.y + 4) + u")";
    EXPECT_NE(std::find(dc.GetCalls().begin(), dc.GetCalls().end(), strSquare), dc.GetCalls().end());

    // Two shapes: only the frame of the selection, its handles in device units, clockwise.
    core.AddToSelection(pB);
    ASSERT_EQ(core.GetSelectionCount(), 2);
    DrawFeedback(dc);
    EXPECT_EQ(Counts(), (std::vector<int>{8, 0, 0, 0, 0}));
    EXPECT_EQ(Types(core.m_drawnHandles), (std::vector<int>{1, 2, 3, 5, 8, 7, 6, 4}));
    std::vector<CPoint> expected = {{100, 100}, {220, 100}, {340, 100}, {340, 180},
                                    {340, 260}, {220, 260}, {100, 260}, {100, 180}};
    for (CPoint& pt : expected)
        core.LPtoDPPoint(&pt);
    EXPECT_EQ(Points(core.m_drawnHandles), expected);
    // Turned off, the frame draws nothing.
    core.m_bMultiFrameEnabled = FALSE;
    EXPECT_EQ(core.DrawSelectionFrameHandles(&dc, CRect(0, 0, 1000, 1000)), 0);
}

// A free-hand line is edited through its frame like a figure, through its points only while
// points are edited (a double-click switches); a straight line always shows its points.
TEST_F(CanvasFeedback, AFreeLineShowsItsFrameUntilItsPointsAreEdited)
{
    FOPPointList stroke;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(130, 120), CPoint(170, 110), CPoint(200, 160), CPoint(240, 150)})
        stroke.Add(pt);
    auto* pFree = new CFOFreeLineShape;
    pFree->CreateFromPointList(stroke);
    page.AddShape(pFree);
    auto* pLine = new CFOLineShape;
    pLine->Create(CRect(300, 100, 400, 200));
    page.AddShape(pLine);
    const struct {
        const char* name;
        CFODrawShape* pShape;
        BOOL bEditPoints, bSideHandles;
        std::vector<int> counts;  // drawn, resize, special, vertex, link control
    } cases[] = {
        {"free line, side handles", pFree, FALSE, TRUE, {0, 0, 8, 0, 0}},
        {"free line, resize handles", pFree, FALSE, FALSE, {0, 8, 0, 0, 0}},
        {"free line, points edited", pFree, TRUE, TRUE, {0, 0, 8, 5, 0}},
        {"line", pLine, FALSE, TRUE, {0, 2, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FOGetGlobalResources().m_bWithFrameHandles = c.bSideHandles;
        core.m_bEditPoints = c.bEditPoints;
        core.SelectShapeAlone(c.pShape);
        CRecordingDC dc(1200, 900);
        DrawFeedback(dc);
        EXPECT_EQ(Counts(), c.counts);
    }
    core.m_bEditPoints = FALSE;
}

// The frame of a multi-selection: square handles filled light green and the rotation handle;
// no handles when no shape may be resized, diamonds while a transform mode is on, no rotation
// handle when no shape may turn.
TEST_F(CanvasFeedback, FrameHandlesOfAMultipleSelectionFollowTheShapes)
{
    struct Case {
        const char* name;
        BOOL bResizeProtect, bRotateProtect, bShear;
        int nSquares, nDiamonds, nRotationHandles;
    };
    const Case cases[] = {
        {"free shapes", FALSE, FALSE, FALSE, 8, 0, 1},
        {"none may be resized", TRUE, FALSE, FALSE, 0, 0, 1},
        {"none may be resized, shear mode", TRUE, FALSE, TRUE, 0, 8, 1},
        {"none may turn", FALSE, TRUE, FALSE, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        CFOCompList both;
        for (CRect rc : {CRect(100, 100, 200, 160), CRect(300, 200, 340, 260)}) {
            TaggedShape* pShape = Add("s", rc);
            pShape->SetPropBool(P_ID_RESIZEPROTECT, c.bResizeProtect);
            pShape->SetPropBool(P_ID_ROTATEPROTECT, c.bRotateProtect);
            both.AddTail(pShape);
        }
        core.SelectShapeList(&both, TRUE);
        ASSERT_EQ(core.GetSelectionCount(), 2);
        core.m_bTransformShear = c.bShear;
        CRecordingDC dc(1200, 900);
        DrawFeedback(dc);
        core.m_bTransformShear = FALSE;
        EXPECT_EQ(CallCount(dc, u"Rectangle("), c.nSquares);
        EXPECT_EQ(CallCount(dc, u"Polygon("), c.nDiamonds);
        EXPECT_EQ(CallCount(dc, u"Ellipse("), c.nRotationHandles);
        if (c.nSquares) {
            CImageDC image(1200, 900);
            DrawFeedback(image);
            const CRect rc = both.GetHead()->GetBoundRect();
            CPoint pt = rc.TopLeft();
            core.LPtoDPPoint(&pt);
            EXPECT_EQ(image.GetPixel(pt.x, pt.y), kFbLightGreen);
            EXPECT_EQ(image.GetPixel(pt.x - 3, pt.y - 3), kFbBlack);
        }
    }
}

// While the rotation handle is held, a line runs from the rotation centre to the handle (once
// with each of the two outline pens) and the centre is marked; a selection that cannot turn
// shows neither.
TEST_F(CanvasFeedback, AHeldRotationHandleShowsItsLineToTheCentre)
{
    struct Case {
        const char* name;
        int nShapes;
        BOOL bMarker, bRotateProtect;
        int nLines;  // strokes of the centre-to-handle line
        bool bCentreMark;
    };
    const Case cases[] = {
        {"one shape", 1, FALSE, FALSE, 0, false},
        {"one shape, handle held", 1, TRUE, FALSE, 2, true},
        {"two shapes", 2, FALSE, FALSE, 0, false},
        {"two shapes, handle held", 2, TRUE, FALSE, 2, true},
        {"two shapes that cannot turn, handle held", 2, TRUE, TRUE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        page.ResetContent();
        CFOCompList shapes;
        for (CRect rc : {CRect(100, 100, 200, 160), CRect(300, 200, 340, 260)}) {
            if (shapes.GetCount() == c.nShapes)
                break;
            TaggedShape* pShape = Add("s", rc);
            pShape->SetPropBool(P_ID_ROTATEPROTECT, c.bRotateProtect);
            shapes.AddTail(pShape);
        }
        core.SelectShapeList(&shapes, TRUE);
        core.m_dwSelectionMarker = c.bMarker;
        CPoint centre, handle;
        if (c.nShapes == 1) {
            centre = shapes.GetHead()->GetRotateCenter();
            ASSERT_TRUE(shapes.GetHead()->GetRotateHandlePoint(handle));
        } else {
            CRect rc;
            core.GetSelectionRect(&rc);
            centre = rc.CenterPoint();
            handle = core.m_ptRotateHandleStart;
        }
        core.LPtoDPPoint(&centre);
        core.LPtoDPPoint(&handle);
        CRecordingDC dc(1200, 900);
        DrawFeedback(dc);
        core.m_dwSelectionMarker = 0;
        const std::vector<CString>& calls = dc.GetCalls();
        const CString strFrom = CString(u"MoveTo(") + FOIntToStr(centre.x) + u"," + FOIntToStr(centre.y) + u")";
        const CString strTo = CString(u"LineTo(") + FOIntToStr(handle.x) + u"," + FOIntToStr(handle.y) + u")";
        int nLines = 0;
        for (std::size_t i = 0; i + 1 < calls.size(); ++i)
            nLines += calls[i] == strFrom && calls[i + 1] == strTo;
        EXPECT_EQ(nLines, c.nLines);
        const CString strMark = CString(u"Ellipse(") + FOIntToStr(centre.x - 3) + u"," + FOIntToStr(centre.y - 3) +
                                u"," + FOIntToStr(centre.x + 4) + u"," + FOIntToStr(centre.y + 4) + u")";
        EXPECT_EQ(std::find(calls.begin(), calls.end(), strMark) != calls.end(), c.bCentreMark);
    }
}

TEST_F(CanvasFeedback, LockedShapesShowPadlocksWithTheButtonFaceBrush)
{
    FOGetGlobalResources().m_bWithFrameHandles = FALSE;
    auto* pA = Add("a", CRect(100, 100, 200, 160));
    pA->SetPropBool(P_ID_LOCK, TRUE);
    core.SelectShapeAlone(pA);
    CImageDC dc(1200, 900);
    DrawFeedback(dc);
    ASSERT_EQ(core.m_resizeHandles.GetHandleCount(), 8);
    const COLORREF crFace = ::GetSysColor(COLOR_BTNFACE);
    for (CPoint pt : Points(core.m_resizeHandles)) {
        core.LPtoDPPoint(&pt);
        SCOPED_TRACE(testing::Message() << pt.x << ", " << pt.y);
        // The bow above the point, the body below it, no azure square fill.
        EXPECT_EQ(dc.GetPixel(pt.x, pt.y - 1), crFace);
        EXPECT_EQ(dc.GetPixel(pt.x - 4, pt.y + 3), kFbBlack);
        EXPECT_EQ(dc.GetPixel(pt.x + 4, pt.y + 3), kFbBlack);
        EXPECT_EQ(dc.GetPixel(pt.x, pt.y + 6), kFbBlack);
        EXPECT_NE(dc.GetPixel(pt.x + 1, pt.y - 1), kFbAzure);
    }

    // Locked shapes of a multi-selection: the frame's handles become padlocks too.
    auto* pB = Add("b", CRect(300, 200, 340, 260));
    pB->SetPropBool(P_ID_LOCK, TRUE);
    core.AddToSelection(pB);
    CRecordingDC rec(1200, 900);
    DrawFeedback(rec);
    CPoint pt(100, 100);
    core.LPtoDPPoint(&pt);
    const CString strBow = CString(u"Ellipse(") + FOIntToStr(pt.x - 3) + u"," + FOIntToStr(pt.y - 3) + u"," +
                           FOIntToStr(pt.x + 5) + u"," + FOIntToStr(pt.y + 5) + u")";
    EXPECT_NE(std::find(rec.GetCalls().begin(), rec.GetCalls().end(), strBow), rec.GetCalls().end());
}

TEST_F(CanvasFeedback, ResizeProtectedAndEditedShapes)
{
    auto* pA = Add("a", CRect(100, 100, 200, 160));
    pA->SetPropBool(P_ID_RESIZEPROTECT, TRUE);
    core.SelectShapeAlone(pA);
    CImageDC dc(1200, 900);
    DrawFeedback(dc);
    // No handles to grab, a green frame 2 pixels wide instead.
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    CPoint pt(150, 100);
    core.LPtoDPPoint(&pt);
    int nGreen = 0;
    for (int y = pt.y - 3; y <= pt.y + 3; ++y)
        nGreen += dc.GetPixel(pt.x, y) == RGB(0, 255, 0);
    EXPECT_EQ(nGreen, 2);
    // It can still turn: the rotation handle shows, unless it is rotate-protected as well.
    for (BOOL bRotateProtect : {FALSE, TRUE}) {
        pA->SetPropBool(P_ID_ROTATEPROTECT, bRotateProtect);
        CRecordingDC rec(1200, 900);
        DrawFeedback(rec);
        EXPECT_EQ(CallCount(rec, u"Ellipse("), bRotateProtect ? 0 : 1) << bRotateProtect;
    }
    // Locked, the frame takes the button-shadow colour.
    pA->SetPropBool(P_ID_LOCK, TRUE);
    CImageDC locked(1200, 900);
    DrawFeedback(locked);
    int nShadow = 0;
    for (int y = pt.y - 3; y <= pt.y + 3; ++y)
        nShadow += locked.GetPixel(pt.x, y) == ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(nShadow, 2);
    core.ClearSelection(FALSE, TRUE, TRUE);

    // A shape whose text is edited offers no special handles and draws no handle marks and no
    // rotation handle.
    auto* pB = new FbEditedShape("b", CRect(300, 200, 340, 260));
    page.AddShape(pB);
    pB->AddRef();
    pB->Open();
    core.m_pEditTextShape = pB;
    core.SelectShapeAlone(pB);
    CRecordingDC rec(1200, 900);
    DrawFeedback(rec);
    EXPECT_EQ(core.m_specialHandles.GetHandleCount(), 0);
    for (const CString& call : rec.GetCalls()) {
        EXPECT_EQ(call.Find(u"Rectangle("), -1) << FbUtf8(call);
        EXPECT_EQ(call.Find(u"Ellipse("), -1) << FbUtf8(call);
    }
    core.ReleaseEditShapes();
}

// The ends of a link: red in a brown frame when attached to a port, else the azure first and
// the light-green last square; the points between are green diamonds.
TEST_F(CanvasFeedback, LinkEndsShowWhetherTheyAreAttached)
{
    constexpr COLORREF kFbBrown = RGB(169, 75, 36), kFbGreen = RGB(0, 255, 0);
    struct Case {
        BOOL bStart, bEnd;
        COLORREF crFirstFrame, crFirstInner, crLastInner;
    };
    FOGetGlobalResources().m_bWithFrameHandles = FALSE;
    auto* pLink = new FakeLink("link");
    FOPPointList corners;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(200, 100), CPoint(200, 160), CPoint(100, 160)})
        corners.Add(pt);
    pLink->CreateFromPoints(corners);
    pLink->UpdateBounds();
    page.AddShape(pLink);
    FakePort port("port");
    core.SelectShapeAlone(pLink);
    for (const Case& c : std::vector<Case>{{FALSE, FALSE, kFbBlack, kFbAzure, kFbLightGreen},
                                           {TRUE, FALSE, kFbBrown, kFbRed, kFbLightGreen},
                                           {FALSE, TRUE, kFbBlack, kFbAzure, kFbRed},
                                           {TRUE, TRUE, kFbBrown, kFbRed, kFbRed}}) {
        SCOPED_TRACE(testing::Message() << c.bStart << c.bEnd);
        pLink->pStart = c.bStart ? &port : nullptr;
        pLink->pEnd = c.bEnd ? &port : nullptr;
        CImageDC dc(1200, 900);
        DrawFeedback(dc);
        const std::vector<CPoint> points = Points(core.m_resizeHandles);
        ASSERT_EQ(points.size(), 8u);
        CPoint first = points.front(), middle = points[1], last = points.back();
        for (CPoint* p : {&first, &middle, &last})
            core.LPtoDPPoint(p);
        EXPECT_EQ(dc.GetPixel(first.x - 3, first.y), c.crFirstFrame);
        EXPECT_EQ(dc.GetPixel(first.x + 2, first.y - 1), c.crFirstInner);
        EXPECT_EQ(dc.GetPixel(last.x + 2, last.y - 1), c.crLastInner);
        EXPECT_EQ(dc.GetPixel(middle.x, middle.y), kFbGreen);
        EXPECT_EQ(dc.GetPixel(middle.x - 3, middle.y - 3), kFbWhite);
    }
}

// A corner link's bend handles, the ones it offers for its segments: green squares with a dark
// green X (its first stroke checked), kept for the hit tests; a locked link keeps them but
// draws none.
TEST_F(CanvasFeedback, ACornerLinksBendHandlesAreDrawnAndKeptForTheHitTests)
{
    auto* pLink = new CFOTurnCornerLinkShape;
    const POINT raw[4] = {{100, 100}, {151, 100}, {151, 180}, {220, 180}};
    pLink->SetPointsAndPorts(raw, 4, nullptr, nullptr);
    page.AddShape(pLink);
    core.SelectShapeAlone(pLink);
    for (BOOL bLocked : {FALSE, TRUE}) {
        SCOPED_TRACE(bLocked);
        pLink->SetPropBool(P_ID_LOCK, bLocked);
        CImageDC dc(1200, 900);
        DrawFeedback(dc);
        CFOShapeHandleList offered;
        pLink->AddSegmentHandles(&offered);
        EXPECT_EQ(offered.GetHandleCount(), 3);
        EXPECT_EQ(Points(core.m_linkControlHandles), Points(offered));
        EXPECT_EQ(core.m_drawnHandles.GetHandleCount(), 0);
        for (CPoint pt : Points(core.m_linkControlHandles)) {
            core.LPtoDPPoint(&pt);
            SCOPED_TRACE(testing::Message() << pt.x << ", " << pt.y);
            EXPECT_EQ(dc.GetPixel(pt.x - 3, pt.y - 3) == RGB(0, 255, 0), !bLocked);
            EXPECT_EQ(dc.GetPixel(pt.x - 1, pt.y - 1) == RGB(0, 128, 0), !bLocked);
            EXPECT_EQ(dc.GetPixel(pt.x + 1, pt.y + 1) == RGB(0, 128, 0), !bLocked);
        }
    }
}

// A shape that counts its highlight and tracker drawings.
class FbCountingShape : public TaggedShape {
public:
    using TaggedShape::TaggedShape;
    void DrawHighlight(CDC*) override { ++nHighlights; }
    void DrawTrackerAlias(CDC*) override { ++nTrackers; }
    int nHighlights = 0, nTrackers = 0;
};

// The underlay of the single selected shape, and the outline of the port tool's pick.
TEST_F(CanvasFeedback, UnderlayOfTheSingleSelectionAndThePickedShapesTracker)
{
    auto* pA = new FbCountingShape("a", CRect(100, 100, 200, 160));
    auto* pB = new FbCountingShape("b", CRect(300, 200, 340, 260));
    page.AddShape(pA);
    page.AddShape(pB);
    const CRect all(0, 0, 1000, 1000);
    CRecordingDC dc(1200, 900);
    struct Case {
        const char* name;
        std::vector<FbCountingShape*> selected;
        BOOL bOption;
        CRect area;
        int nA, nB;
    };
    const Case cases[] = {
        {"one shape", {pB}, TRUE, all, 0, 1},
        {"option off", {pB}, FALSE, all, 0, 0},
        {"outside the area", {pB}, TRUE, CRect(0, 0, 50, 50), 0, 0},
        {"two shapes", {pA, pB}, TRUE, all, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.ClearSelection(FALSE, TRUE, TRUE);
        for (FbCountingShape* pShape : c.selected)
            core.AddToSelection(pShape);
        core.m_bHighlightUnderlay = c.bOption;
        pA->nHighlights = pB->nHighlights = 0;
        core.DrawSelectedShapeUnderlay(&dc, c.area);
        EXPECT_EQ(pA->nHighlights, c.nA);
        EXPECT_EQ(pB->nHighlights, c.nB);
    }
    core.m_bHighlightUnderlay = TRUE;
    // The picked shape shows its tracker with nothing selected too, where the area meets it.
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.SetPickTarget(pA);
    DrawFeedback(dc);
    core.DrawSelectionFeedback(&dc, CRect(500, 500, 600, 600));
    core.SetPickTarget(nullptr);
    EXPECT_EQ(pA->nTrackers, 1);
}

TEST_F(CanvasFeedback, NothingOnAPrinterDC)
{
    core.SelectShapeAlone(Add("a", CRect(100, 100, 200, 160)));
    CRecordingDC dc(1200, 900);
    dc.m_bPrinting = TRUE;
    DrawFeedback(dc);
    core.DrawSelectedShapeUnderlay(&dc, CRect(0, 0, 1000, 1000));
    for (const CString& call : dc.GetCalls())
        EXPECT_EQ(call.Find(u"Rectangle"), -1) << FbUtf8(call);
    EXPECT_EQ(core.m_specialHandles.GetHandleCount(), 0);
}

// ---------------------------------------------------------------------------------------
// Icon handles and tooltips

TEST_F(CanvasFeedback, IconHandlesPressHoverAndTooltip)
{
    core.SelectShapeAlone(Add("a", CRect(100, 100, 200, 160)));
    core.ClearPortMarkers();  // the shape's own icons give way to the two below
    core.AddPortMarker(new CFOPortMarkerHandle(31000));
    core.AddPortMarker(new CFOPortMarkerHandle(31001));
    CImageDC dc(1200, 900);
    DrawFeedback(dc);
    // A row going left from 24 pixels left of the top-right corner, 8 below it.
    CPoint anchor(200, 100);
    core.LPtoDPPoint(&anchor);
    auto* pFirst = dynamic_cast<CFOIconHandle*>(core.m_portMarkers.GetHandle(0));
    auto* pSecond = dynamic_cast<CFOIconHandle*>(core.m_portMarkers.GetHandle(1));
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_EQ(pFirst->GetRect(), CRect(anchor.x - 24, anchor.y + 8, anchor.x - 12, anchor.y + 20));
    EXPECT_EQ(pSecond->GetRect(), CRect(anchor.x - 48, anchor.y + 8, anchor.x - 36, anchor.y + 20));

    // The tooltip names the command over the 12 x 12 picture only.
    FOToolTipRecord record;
    const CPoint inPicture(anchor.x - 20, anchor.y + 12), inBoxOnly(anchor.x - 7, anchor.y + 25);
    record.uFlags = 5;
    EXPECT_TRUE(core.GetToolTipText(&inPicture, &record));
    EXPECT_EQ(record.strText, CString(u"&Line..."));
    // The tip belongs to the icon: a move onto the next one asks for its own.
    EXPECT_EQ(record.uFlags, 0u);
    EXPECT_EQ(record.rcTool, pFirst->GetRect());
    EXPECT_FALSE(core.GetToolTipText(&inBoxOnly, &record));

    // Press and hover take the 20 x 20 box; points are logical.
    auto logical = [&](CPoint pt) {
        core.DPtoLPPoint(&pt);
        return pt;
    };
    const CPoint boxOnly = logical(inBoxOnly), outside = logical(CPoint(anchor.x - 2, anchor.y + 12));
    EXPECT_FALSE(core.PressOnPortMarker(0, outside.x, outside.y));
    EXPECT_TRUE(core.HoverIconHandle(0, boxOnly.x, boxOnly.y));
    EXPECT_EQ(core.cursors.back(), 28354);
    ASSERT_TRUE(core.PressOnPortMarker(0, boxOnly.x, boxOnly.y));
    EXPECT_EQ(core.m_nTrackMode, 141);
    EXPECT_EQ(core.m_nPressedIconHandleId, 31000);

    // With two shapes selected, icon handles are neither pressed nor hovered.
    core.m_nTrackMode = 0;
    core.AddToSelection(Add("b", CRect(300, 200, 340, 260)));
    EXPECT_FALSE(core.PressOnPortMarker(0, boxOnly.x, boxOnly.y));
    EXPECT_FALSE(core.HoverIconHandle(0, boxOnly.x, boxOnly.y));
    EXPECT_EQ(core.m_nTrackMode, 0);
}

// The row stands at the top-right corner of a shape, at the last point of a line (below its
// bounds here), and a press on its first icon's box there takes the icon.
TEST_F(CanvasFeedback, TheIconRowStandsAtTheCornerOrAtALinesLastPoint)
{
    struct Case {
        const char* pszName;
        std::function<CFODrawShape*()> make;
        CPoint anchor;  // logical
    } cases[] = {
        {"rectangle", [this] { return Add("a", CRect(100, 100, 200, 160)); }, CPoint(200, 100)},
        {"line",
         [this] {
             auto* pLine = new CFOPExtLineShape;
             pLine->Create(CRect(100, 100, 300, 140), CString());
             page.AddShape(pLine);
             return pLine;
         },
         CPoint(300, 140)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        page.ResetContent();
        core.SelectShapeAlone(c.make());
        core.ClearPortMarkers();
        core.AddPortMarker(new CFOPortMarkerHandle(31000));
        CImageDC dc(1200, 900);
        DrawFeedback(dc);
        CPoint anchor = c.anchor;
        core.LPtoDPPoint(&anchor);
        auto* pIcon = dynamic_cast<CFOIconHandle*>(core.m_portMarkers.GetHandle(0));
        ASSERT_TRUE(pIcon);
        EXPECT_EQ(pIcon->GetRect(), CRect(anchor.x - 24, anchor.y + 8, anchor.x - 12, anchor.y + 20));
        CPoint inBox(anchor.x - 20, anchor.y + 12);
        core.DPtoLPPoint(&inBox);
        EXPECT_TRUE(core.PressOnPortMarker(0, inBox.x, inBox.y));
        core.m_nTrackMode = 0;
    }
}

TEST_F(CanvasFeedback, ShapeTooltipsInRunMode)
{
    auto* pA = Add("a", CRect(100, 100, 200, 160));
    auto* pB = Add("b", CRect(300, 200, 340, 260));
    pA->SetPropString(P_ID_NAME, u"Amount");
    pA->SetPropString(P_ID_TOOPTIP, u"in words");
    FOToolTipRecord record;
    const CPoint overA = Device(CRect(150, 130, 150, 130)).TopLeft();
    const CPoint overB = Device(CRect(320, 230, 320, 230)).TopLeft();
    // Design mode: no shape tooltips.
    EXPECT_FALSE(core.GetToolTipText(&overA, &record));
    EXPECT_FALSE(core.GetToolTipText(&overA, &record));

    page.GetFormProperties()->m_bDesignMode = FALSE;
    // The first request over a shape only records it.
    EXPECT_FALSE(core.GetToolTipText(&overA, &record));
    EXPECT_EQ(record.strText, CString(u" "));
    record.uFlags = 5;
    ASSERT_TRUE(core.GetToolTipText(&overA, &record));
    EXPECT_EQ(record.strText, CString(u"Amount@in words"));
    EXPECT_EQ(record.uFlags, 0u);
    EXPECT_EQ(record.rcTool, pA->GetBoundRect());
    // Another shape starts over.
    EXPECT_FALSE(core.GetToolTipText(&overB, &record));
    EXPECT_TRUE(core.GetToolTipText(&overB, &record));
    EXPECT_EQ(record.strText.Find(u"@"), pB->GetShapeName().GetLength());
    // Over no shape.
    const CPoint empty = Device(CRect(600, 600, 600, 600)).TopLeft();
    EXPECT_FALSE(core.GetToolTipText(&empty, &record));
}

// ---------------------------------------------------------------------------------------
// Status texts

class FbPaneText : public CCmdUI {
public:
    void SetText(LPCTSTR lpszText) override { text = lpszText; }
    CString text;
};

TEST_F(CanvasFeedback, StatusTextsInThePagesUnit)
{
    struct Case {
        const char* name;
        int nMapMode, nUnit;
        std::function<void(CFOViewCore&)> format;
        std::function<CString(CFOViewCore&)> read;
        CString expected;
    };
    auto pos = [](int x, int y) { return [=](CFOViewCore& c) { c.FormatPositionText(&x, &y); }; };
    auto size = [](int cx, int cy, int angle) { return [=](CFOViewCore& c) { c.FormatSizeText(&cx, &cy, &angle); }; };
    auto cross = [](int x, int y) { return [=](CFOViewCore& c) { c.FormatCursorText(&x, &y); }; };
    auto posText = [](CFOViewCore& c) { return c.m_strPositionText; };
    auto sizeText = [](CFOViewCore& c) { return c.m_strSizeText; };
    auto crossText = [](CFOViewCore& c) { return c.m_strCrossText; };
    const std::vector<Case> cases = {
        // Hundredths of a millimetre shown in centimetres: 0.004 and -1.996 round to two places.
        {"rounded", MM_HIMETRIC, 3, pos(4, -1996), posText, u"(Pos:0.00, -2.00 cm"},
        {"position", MM_HIMETRIC, 2, pos(1250, 3000), posText, u"(Pos:12.50, 30.00 mm"},
        {"size", MM_HIMETRIC, 3, size(12000, 8000, 0), sizeText, u"(W X H:12.00, 8.00 cm"},
        {"angle", MM_HIMETRIC, 3, size(-30, 5, 1), sizeText, u"(Angle:  -30   )"},
        {"cross", MM_HIMETRIC, 2, cross(100, 250), crossText, u"(Cross:1.00, 2.50 mm"},
        {"unknown unit", MM_HIMETRIC, 11, cross(0, 0), crossText, u"(Cross:0.00, 0.00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.SetMapMode(c.nMapMode);
        page.SetMeasureUnitValue(c.nUnit);
        c.format(core);
        EXPECT_EQ(FbUtf8(c.read(core)), FbUtf8(c.expected));
    }
    // Unit 10 on the canvas's own mapping ends in "pixel".
    page.SetMapMode(MM_ANISOTROPIC);
    page.SetMeasureUnitValue(10);
    const int cx = 120, cy = 80, no = 0;
    core.FormatSizeText(&cx, &cy, &no);
    const std::string strSize = FbUtf8(core.m_strSizeText);
    EXPECT_EQ(strSize.rfind("(W X H:", 0), 0u) << strSize;
    EXPECT_EQ(strSize.substr(strSize.size() - 6), " pixel") << strSize;

    // The panes show the three texts.
    FbPaneText pane;
    core.OnUpdatePaneSize(&pane);
    EXPECT_EQ(pane.text, core.m_strSizeText);
    core.OnUpdatePanePosition(&pane);
    EXPECT_EQ(pane.text, core.m_strPositionText);
    core.OnUpdatePaneText(&pane);
    EXPECT_EQ(pane.text, core.m_strCrossText);
}

}  // namespace

namespace {

// The page drawn by the canvas into an image, as its paint does.
QImage FbkDrawnPage(CFOViewCore& core)
{
    CImageDC dc(800, 600);
    core.PrepareDC(&dc, TRUE);
    if (CFODataModel* pPage = core.GetCurrentModel())
        pPage->SetUpdateRect(CRect(0, 0, 1000, 1000));
    core.DrawArea(&dc, CRect(0, 0, 1000, 1000));
    dc.Flush();
    return dc.GetImage()->convertToFormat(QImage::Format_RGB32);
}

// The pixels of the colour along the rectangle's edges (device units), give or take a pixel.
int FbkEdgePixels(const QImage& image, const CRect& rc, QRgb colour)
{
    int n = 0;
    for (int x = rc.left - 1; x <= rc.right + 1; ++x)
        for (int y : {rc.top - 1, rc.top, rc.top + 1, rc.bottom - 1, rc.bottom, rc.bottom + 1})
            if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

}  // namespace

// A port just placed is outlined in design mode; a table cell edited in run mode is framed.
TEST(CanvasFrames, APlacedPortIsOutlinedAndAnEditedRunModeCellFramed)
{
    std::unique_ptr<CFODataModel> page = MakePage(1000, 1000);
    page->GetFormProperties()->m_bWithGrid = FALSE;
    BareCore core;
    LayOut(core, page.get(), 800, 600);
    auto* pOwner = new CFODrawPortsShape;
    FOPPointList points;
    for (const CPoint& pt : {CPoint(100, 100), CPoint(300, 100), CPoint(300, 200), CPoint(100, 200)})
        points.Add(pt);
    pOwner->CreateFromPoints(points);
    pOwner->UpdateBounds();
    page->AddShape(pOwner);
    CFODrawShape* pPort = page->AddPortShape(90, 300, 150);
    ASSERT_NE(pPort, nullptr);
    CRect rcPort = pPort->GetBoundRect();
    rcPort.NormalizeRect();
    core.LPtoDPRect(&rcPort);
    rcPort.NormalizeRect();
    const QRgb green = qRgb(0, 255, 0);
    const int nWithout = FbkEdgePixels(FbkDrawnPage(core), rcPort, green);
    core.m_pHighlightedPort = pPort;
    EXPECT_GT(FbkEdgePixels(FbkDrawnPage(core), rcPort, green), nWithout + 4);
    core.m_pHighlightedPort = nullptr;

    auto* pTable = new CFOPTableShape;
    CArray<int, int> widths, heights;
    widths.Add(80);
    widths.Add(80);
    heights.Add(40);
    heights.Add(40);
    pTable->CreateFromSizes(CPoint(400, 300), widths, heights, CString());
    page->AddShape(pTable);
    pTable->SetActiveCell(1, 1);
    ASSERT_NE(pTable->GetActiveCell(), nullptr);
    CRect rcCell = pTable->CalcCellRect(pTable->GetActiveCell());
    core.LPtoDPRect(&rcCell);
    rcCell.NormalizeRect();
    page->SetDesignMode(FALSE);
    const QRgb red = qRgb(255, 0, 0);
    const int nIdle = FbkEdgePixels(FbkDrawnPage(core), rcCell, red);
    core.m_pEditTextShape = pTable;
    EXPECT_GT(FbkEdgePixels(FbkDrawnPage(core), rcCell, red), nIdle + 20);
    core.m_pEditTextShape = nullptr;
    page->SetDesignMode(TRUE);
}

// The wide lines and the pipes: the band and its pattern, the liquid's flow and the new pipe's
// flow line on the canvas's timers, the pipe walls, the move path's knob drag, the page's rows,
// damaged records and one picture against a reference image made by this code
// (QV_UPDATE_REFERENCES=1 writes it anew).
#include "archive_bytes.h"
#include "dc.h"
#include "figures/focaptionshape.h"
#include "figures/forectshape.h"
#include "lines/foextlineshape.h"
#include "lines/fopipeshapes.h"
#include "page/fodatamodel.h"
#include "page/foshapestrings.h"
#include "property/fodefstyle.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "shape/fopagehooks.h"
#include "../support/archive_damage.h"
#include "../support/reference_image.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Notes what the wide lines and pipes hand to the proxy.
class PipeNotingProxy : public CFOPVisualProxy {
    // The proxy is installed by its runtime class, so the tests never hold the object that gets
    // made. That is why everything it notes goes into static lists and a static counter, which the
    // tests read through the class name.
    DECLARE_DYNCREATE(PipeNotingProxy)
public:
    // Gives names to the numbered members of FOPLineInfo as the wide line fills them: m_nFlag3 is
    // the width, m_nValue4 the colour, then come the dots, the dashes and the gap. The order of
    // the fields matters, because DrawFOPPolygonPass fills the struct by position.
    struct Band {
        int nWidth, nColour, nDots, nDotLength, nDashes, nDashLength, nGap;
        std::vector<POINT> points;
    };
    struct Styled {
        int nLineWidth, nPipeWidth;
        COLORREF crLine, crBack, crPattern;
    };
    static std::vector<Band>& Bands()
    {
        static std::vector<Band> bands;
        return bands;
    }
    static std::vector<Styled>& StyledLines()
    {
        static std::vector<Styled> lines;
        return lines;
    }
    static int& Polylines()
    {
        static int n = 0;
        return n;
    }
    // Notes the pass first and then lets the base class draw it, so the tests that count pixels
    // under this proxy still get a picture. The points are copied out of the polygon, since the
    // note is read after the call, when the caller's polygon may be gone.
    void DrawFOPPolygonPass(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line) override
    {
        Bands().push_back(Band{line.m_nFlag3, line.m_nValue4, line.m_nShort1, line.m_nSize1, line.m_nShort2,
                               line.m_nSize2, line.m_nSize3,
                               std::vector<POINT>(polygon.GetPointArray(), polygon.GetPointArray() + polygon.GetSize())});
        CFOPVisualProxy::DrawFOPPolygonPass(pDC, polygon, line);
    }
    void DrawStyledPolyline(CDC* pDC, const POINT* pPoints, int nCount, int nLineWidth, int nPipeWidth,
                            COLORREF crLine, COLORREF crBack, COLORREF crPattern) override
    {
        StyledLines().push_back(Styled{nLineWidth, nPipeWidth, crLine, crBack, crPattern});
        CFOPVisualProxy::DrawStyledPolyline(pDC, pPoints, nCount, nLineWidth, nPipeWidth, crLine, crBack, crPattern);
    }
    // Only the number of plain polylines is kept. In these tests that is how the centre line is
    // seen: one call when it is drawn, none when it is not.
    void DrawPolyline(CDC* pDC, const POINT* p, int n) override
    {
        ++Polylines();
        CFOPVisualProxy::DrawPolyline(pDC, p, n);
    }
    // The notes are static and outlive a test, so they have to be emptied before each drawing
    // whose calls are counted. Otherwise the bands of the drawing before would be counted again.
    static void Clear()
    {
        Bands().clear();
        StyledLines().clear();
        Polylines() = 0;
    }
};
IMPLEMENT_DYNCREATE(PipeNotingProxy, CFOPVisualProxy)

namespace {

// Shapes are counted by reference, so the smart pointer gives back its one reference with Release
// and does not delete. A shape must have had its AddRef before it is put into a PipePtr.
struct PipeReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T>
using PipePtr = std::unique_ptr<T, PipeReleaser>;

// Makes a shape that belongs to no page. The AddRef right after new is the reference that
// PipeReleaser later gives back. The bounds are worked out once the points are set, so the shape
// can be drawn as it comes.
template <class T>
PipePtr<T> PipeNew(std::initializer_list<POINT> points)
{
    auto* p = new T;
    p->AddRef();
    const std::vector<POINT> v(points);
    p->SetPointsAndCreate(v.data(), static_cast<int>(v.size()));
    p->UpdateBounds();
    return PipePtr<T>(p);
}

void PipeFill(FOPPointList& list, std::initializer_list<POINT> points)
{
    for (const POINT& pt : points)
        list.Add(CPoint(pt));
}

// Turns a point list into text such as "(10,20)(200,20)", so that one comparison covers both the
// number of points and their places, and a failure prints the whole list.
std::string PipePoints(const std::vector<POINT>& points)
{
    std::string s;
    for (const POINT& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Sets the noting proxy for the length of a test and starts with empty notes. The end puts back
// CFOPVisualProxy, not whichever proxy was set before, so scopes of this kind should not be
// nested.
struct PipeProxyScope {
    PipeProxyScope()
    {
        FOSetVisualProxy(RUNTIME_CLASS(PipeNotingProxy));
        PipeNotingProxy::Clear();
    }
    ~PipeProxyScope() { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

// A canvas that keeps the timers its shapes ask for.
class PipeTimerCanvas : public FOCanvasHooks {
public:
    // The ids handed out and not yet stopped. A test that ends with this set not empty has left a
    // timer running.
    std::set<UINT> running;
    // Ids start at 1 and are not used twice, so a timer in use is above 0 and can't be mistaken
    // for the -1 that the shapes report when they have none.
    UINT nNext = 1;

    void InvalidateShapeRect(const CRect&) override {}
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    // Nothing here ever fires. The period asked for is ignored, and a test that wants a tick calls
    // OnTimer itself with the id returned here, which keeps the flow tests free of real time.
    UINT StartShapeTimer(CFODrawShape*, UINT) override
    {
        running.insert(nNext);
        return nNext++;
    }
    void StopShapeTimer(UINT nId) override { running.erase(nId); }
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
};

std::vector<BYTE> PipeStore(CFODrawShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

void PipeLoad(CFODrawShape& shape, const std::vector<BYTE>& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { shape.Serialize(ar); });
}

// Appends the four bytes with the lowest first, as an archive holds a LONG: 18 becomes 12 00 00 00
// in hex. The cast to DWORD comes before the shift so that a negative number is shifted as plain
// bits.
void PipePutLong(std::vector<BYTE>& b, LONG n)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
}

// The flush comes first so that drawing still waiting reaches the image before it is read. The
// result is a COLORREF, which has red in its low byte: 0x0000FF is red in these tests and 0xFF0000
// is blue.
COLORREF PipePixel(CImageDC& dc, int x, int y)
{
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The run of pixels of a colour through a column, or along a row.
int PipeRun(CImageDC& dc, int x, int y, bool bColumn, COLORREF cr, int nFrom, int nTo)
{
    // Counts the matching pixels from nFrom up to but not including nTo. They need not touch: two
    // walls of one pixel with other colours between them give 2. Of x and y, the one that runs
    // along the scan is ignored.
    int n = 0;
    for (int i = nFrom; i < nTo; ++i)
        n += PipePixel(dc, bColumn ? x : i, bColumn ? i : y) == cr;
    return n;
}

}  // namespace

// ---- Extended line

TEST(LinesExtLine, DefaultsDrawABandWithOneDotAndOneDash)
{
    PipeProxyScope proxy;
    PipePtr<CFOPExtLineShape> p = PipeNew<CFOPExtLineShape>({{10, 20}, {200, 20}});
    EXPECT_EQ(p->GetShapeType(), 204);
    EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 1u | VERSIONABLE_SCHEMA);
    EXPECT_FALSE(p->IsKindOf(RUNTIME_CLASS(CFOLineShape)));
    CRecordingDC dc(220, 60);
    p->OnDrawFlat(&dc);
    ASSERT_EQ(PipeNotingProxy::Bands().size(), 1u);
    const PipeNotingProxy::Band& band = PipeNotingProxy::Bands()[0];
    // The pattern of a line nobody has changed: a band 8 wide in black, with one dot of 20, one
    // dash of 100 and gaps of 20. The band runs the full length from 10 to 200, as there is no
    // arrow to make room for.
    EXPECT_EQ(band.nWidth, 8);
    EXPECT_EQ(band.nColour, 0);
    EXPECT_EQ(band.nDots, 1);
    EXPECT_EQ(band.nDotLength, 20);
    EXPECT_EQ(band.nDashes, 1);
    EXPECT_EQ(band.nDashLength, 100);
    EXPECT_EQ(band.nGap, 20);
    EXPECT_EQ(PipePoints(band.points), "(10,20)(200,20)");
    EXPECT_EQ(PipeNotingProxy::Polylines(), 0);

    // The centre line, the band pulled in for an arrow, and the solid shadow band.
    p->SetCentreLine(TRUE);
    // The arrow changes where the band may end, so UpdateCursor and UpdateBounds follow it before
    // the next drawing. The band then stops at 178, 22 short of the line's end at 200, while its
    // start stays at 10.
    p->SetEndArrowType(3);
    p->UpdateCursor();
    p->UpdateBounds();
    PipeNotingProxy::Clear();
    p->OnDrawFlat(&dc);
    ASSERT_EQ(PipeNotingProxy::Bands().size(), 1u);
    EXPECT_EQ(PipePoints(PipeNotingProxy::Bands()[0].points), "(10,20)(178,20)");
    EXPECT_EQ(PipeNotingProxy::Polylines(), 1);
    PipeNotingProxy::Clear();
    p->OnDrawShadow(&dc);
    ASSERT_EQ(PipeNotingProxy::Bands().size(), 1u);
    // No dots and no dashes mean a solid band. The shadow is the line moved by 4 both ways, and
    // its end at 204 is 200 + 4, so the shadow is not pulled in for the arrow as the band is.
    EXPECT_EQ(PipeNotingProxy::Bands()[0].nDots + PipeNotingProxy::Bands()[0].nDashes, 0);
    EXPECT_EQ(PipePoints(PipeNotingProxy::Bands()[0].points), "(14,24)(204,24)");
}

TEST(LinesExtLine, OldFilesSkipAWordAndTheCentreLineFlagRoundTrips)
{
    // A hand-made record of shape format 18: the draw shape part, the skipped word, both arrows
    // as null tags and the centre-line flag.
    std::vector<BYTE> old;
    PipePutLong(old, 18);
    PipePutLong(old, 0);  // tab order
    PipePutLong(old, 0);  // pool indices
    // A null object in an archive is a tag of two zero bytes, so these four bytes stand for two
    // absent objects. The same holds for the two arrows further down.
    old.insert(old.end(), {0, 0, 0, 0});  // matrix, attached object
    // The number of points, followed by x and y of each: (0,0) and (100,50).
    PipePutLong(old, 2);
    for (LONG v : {0, 0, 100, 50})
        PipePutLong(old, v);
    for (int i = 0; i < 4; ++i)  // object number, with label, rotation centre
        PipePutLong(old, 0);
    // A value other than 0 makes a misread show. If the word were not skipped, the reader would
    // take 77 as the start of the arrows, and all that follows would be out of place.
    PipePutLong(old, 77);  // skipped
    old.insert(old.end(), {0, 0, 0, 0});  // arrows
    PipePutLong(old, 1);
    CFOPExtLineShape line;
    LoadBytes(old, [&](CArchive& ar) {
        line.Serialize(ar);
        // The points and the flag could come out right with bytes left over, so the test also asks
        // that the reader has used the record up to its last byte.
        EXPECT_TRUE(ar.IsBufferEmpty());
    });
    EXPECT_TRUE(line.GetCentreLine());
    ASSERT_EQ(line.GetPointCount(), 2);
    EXPECT_EQ(CPoint(line.GetPointArray()[1]), CPoint(100, 50));

    // Both values of the flag are tried, since a flag that was never stored would still pass for
    // its default. Storing the loaded line again must give the same bytes, which covers the fields
    // that are not compared one by one.
    for (BOOL bCentre : {FALSE, TRUE}) {
        PipePtr<CFOPExtLineShape> p = PipeNew<CFOPExtLineShape>({{0, 0}, {60, 30}, {90, 0}});
        p->SetCentreLine(bCentre);
        const std::vector<BYTE> bytes = PipeStore(*p);
        CFOPExtLineShape back;
        PipeLoad(back, bytes);
        EXPECT_EQ(back.GetCentreLine(), bCentre);
        EXPECT_EQ(PipeStore(back), bytes);
    }
}

// ---- Timers

TEST(LinesFlow, TimersStartInRunModeAndNoneIsLeftRunning)
{
    // GetFlowTimer is reached through a cast to each class, so every kind brings its own function
    // for it. A shape from make has no reference yet; the caller takes one.
    struct Kind {
        const char* what;
        CFODrawShape* (*make)();
        std::function<int(CFODrawShape&)> timer;
    };
    const Kind kinds[] = {
        {"liquid", []() -> CFODrawShape* { return new CFOPLiquidLineShape; },
         [](CFODrawShape& s) { return static_cast<CFOPLiquidLineShape&>(s).GetFlowTimer(); }},
        {"new pipe", []() -> CFODrawShape* { return new CFOPNewPipeShape; },
         [](CFODrawShape& s) { return static_cast<CFOPNewPipeShape&>(s).GetFlowTimer(); }},
    };
    // kShrink: made too low to flow; kSwitchedOff: auto start off, then drawn in design mode.
    enum class End { kDesignMode, kDetach, kDestroy, kCopyAndLoad, kShrink, kSwitchedOff };
    struct Case {
        POINT a, b;
        bool bStarts;
        End end;
    } cases[] = {
        {{0, 0}, {100, 100}, true, End::kDesignMode},
        {{0, 0}, {100, 100}, true, End::kDetach},
        {{0, 0}, {100, 100}, true, End::kDestroy},
        {{0, 0}, {100, 100}, true, End::kCopyAndLoad},
        {{0, 0}, {100, 100}, true, End::kShrink},
        {{0, 0}, {100, 100}, true, End::kSwitchedOff},
        // A straight line is too low to flow.
        {{0, 50}, {200, 50}, false, End::kDestroy},
    };
    for (const Kind& k : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.what) + " " + std::to_string(static_cast<int>(c.end)));
            // The page and the canvas are declared before the shape is made and outlive its
            // Release at the end of the loop body. The shape stops its timer on the canvas at that
            // point, so the canvas must still be there.
            CFODataModel page;
            PipeTimerCanvas canvas;
            CFODrawShape* p = k.make();
            p->AddRef();
            FOPPointList points;
            PipeFill(points, {c.a, c.b});
            p->CreateFromPoints(points);
            p->UpdateBounds();
            p->SetModel(&page);
            p->SetView(&canvas);
            p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
            CRecordingDC dc(220, 120);
            // Design mode never starts one.
            page.SetDesignMode(TRUE);
            p->OnDraw3d(&dc);
            EXPECT_TRUE(canvas.running.empty());
            page.SetDesignMode(FALSE);
            // It is a drawing in run mode that starts the timer, not the property or the change of
            // mode. The same call in design mode just before must have started none.
            p->OnDraw3d(&dc);
            EXPECT_EQ(canvas.running.size(), c.bStarts ? 1u : 0u);
            EXPECT_EQ(k.timer(*p) > 0, c.bStarts);
            switch (c.end) {
            case End::kDesignMode:
                page.SetDesignMode(TRUE);
                p->OnDraw3d(&dc);
                EXPECT_EQ(k.timer(*p), -1);
                break;
            case End::kDetach: p->SetView(nullptr); break;
            case End::kShrink: {
                // The shape had a height of 100 and now has 5. The running timer is not stopped by
                // the new points themselves in this test; the check comes after the next drawing.
                FOPPointList low;
                PipeFill(low, {{0, 0}, {100, 5}});
                p->CreateFromPoints(low);
                p->UpdateBounds();
                p->OnDraw3d(&dc);
                EXPECT_EQ(k.timer(*p), -1);
                break;
            }
            case End::kSwitchedOff:
                // With auto start off, the drawing in design mode leaves the running timer alone,
                // unlike the kDesignMode case. Its id stays above 0, and it is the final Release
                // that has to stop it.
                p->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
                page.SetDesignMode(TRUE);
                p->OnDraw3d(&dc);
                EXPECT_GT(k.timer(*p), 0);
                EXPECT_EQ(canvas.running.size(), 1u);
                break;
            case End::kDestroy: break;
            case End::kCopyAndLoad: {
                // The copy is made while the source's timer runs, and is then destroyed by the
                // AddRef and Release pair. Had it taken over the timer id, its end would stop the
                // source's timer, and the count of 1 below would fail.
                CFODrawShape* pCopy = p->Copy();
                ASSERT_TRUE(pCopy);
                EXPECT_EQ(k.timer(*pCopy), -1);
                pCopy->AddRef();
                pCopy->Release();
                CFODrawShape* pLoaded = k.make();
                pLoaded->AddRef();
                PipeLoad(*pLoaded, PipeStore(*p));
                EXPECT_EQ(k.timer(*pLoaded), -1);
                pLoaded->Release();
                EXPECT_EQ(canvas.running.size(), 1u);
                break;
            }
            }
            // In the three cases left out the timer may still run here, and the Release below has
            // to stop it. In the others the mode, the lost view or the low shape must have stopped
            // it already.
            if (c.end != End::kDestroy && c.end != End::kCopyAndLoad && c.end != End::kSwitchedOff) {
                EXPECT_TRUE(canvas.running.empty());
            }
            p->Release();
            EXPECT_TRUE(canvas.running.empty());
        }
    }
}

// An assignment takes the line and the flow period, never the source's timer or drag.
TEST(LinesFlow, AnAssignedPipeOrTrackKeepsItsOwnTimerAndDrag)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    PipeTimerCanvas canvas;
    PipePtr<CFOPNewPipeShape> running = PipeNew<CFOPNewPipeShape>({{0, 0}, {100, 100}});
    running->SetModel(&page);
    running->SetView(&canvas);
    running->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    CRecordingDC dc(120, 120);
    running->OnDraw3d(&dc);
    ASSERT_GT(running->GetFlowTimer(), 0);
    {
        // The inner block destroys the assigned pipe before the canvas is looked at again. A timer
        // id taken over by the assignment would be stopped there, and the source would lose its
        // flow.
        PipePtr<CFOPNewPipeShape> assigned = PipeNew<CFOPNewPipeShape>({{0, 0}, {10, 10}});
        *assigned = *running;
        EXPECT_EQ(assigned->GetFlowTimer(), -1);
        // The phase is reset and not copied: -1 is the state before the first step, the same as
        // after loading.
        EXPECT_EQ(assigned->GetFlowPhase(), -1);
        EXPECT_EQ(assigned->GetPointCount(), 2);
        EXPECT_EQ(CPoint(assigned->GetPointArray()[1]), CPoint(100, 100));
    }
    EXPECT_EQ(canvas.running.size(), 1u);
    running->SetView(nullptr);

    auto* pKnob = new CFORectShape;
    // The centre of this rectangle is (5,45), well off the track at y = 0. Several tests below use
    // that point to tell that a knob has not been moved.
    pKnob->Create(CRect(0, 40, 10, 50));
    FOSetKeyId1(pKnob, CString(u"knob"));
    ASSERT_TRUE(page.AddShape(pKnob));
    CFOPMovePathShape* tracks[2] = {};
    for (CFOPMovePathShape*& pTrack : tracks) {
        pTrack = new CFOPMovePathShape;
        const POINT points[2] = {{0, 0}, {100, 0}};
        pTrack->SetPointsAndCreate(points, 2);
        pTrack->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"knob"));
        ASSERT_TRUE(page.AddShape(pTrack));
    }
    // The press starts a drag on the first track, so there is a drag that the assignment could
    // wrongly carry over to the second one.
    tracks[0]->OnLButtonDown(0, CPoint(30, 0));
    *tracks[1] = *tracks[0];
    // No press on the assigned track: its mouse moves drag nothing.
    tracks[1]->OnMouseMove(0, CPoint(60, 0));
    EXPECT_EQ(tracks[1]->GetValue(), 0.0);
    EXPECT_EQ(pKnob->GetBoundRect().CenterPoint(), CPoint(5, 45));
}

TEST(LinesFlow, TenTicksBringTheLiquidBackAndThePhasesMoveTheGap)
{
    CFODataModel page;
    page.SetDesignMode(FALSE);
    PipeTimerCanvas canvas;
    PipePtr<CFOPLiquidLineShape> p = PipeNew<CFOPLiquidLineShape>({{0, 0}, {100, 100}});
    p->SetModel(&page);
    p->SetView(&canvas);
    p->SetPropBool(P_ID_GAUGE_AUTO_START, TRUE);
    CRecordingDC dc(120, 120);
    p->OnDrawFlat(&dc);
    const int nTimer = p->GetFlowTimer();
    ASSERT_GT(nTimer, 0);
    // A tick with another timer's id must not move the liquid, so the offset stays at 0.
    p->OnTimer(static_cast<UINT>(nTimer) + 7);
    EXPECT_EQ(p->GetFlowOffset(), 0);
    p->OnTimer(static_cast<UINT>(nTimer));
    EXPECT_EQ(p->GetFlowOffset(), 2);
    FOPPolygon band;
    p->GetPolygon(band);
    // One tick shifts the pattern by 2 along the line. On this diagonal that is about 1.41 on each
    // axis, so the band's first point lands on (1,1).
    EXPECT_EQ(CPoint(band.GetPoint(0)), CPoint(1, 1));
    // Together with the tick above this makes ten. Ten steps of 2 would be 20, and there the
    // offset starts again at 0, so the pattern joins up with itself.
    for (int i = 0; i < 9; ++i)
        p->OnTimer(static_cast<UINT>(nTimer));
    EXPECT_EQ(p->GetFlowOffset(), 0);
    // Back in design mode the flow stops where it started.
    p->OnTimer(static_cast<UINT>(nTimer));
    page.SetDesignMode(TRUE);
    p->OnDrawFlat(&dc);
    EXPECT_EQ(p->GetFlowTimer(), -1);
    EXPECT_EQ(p->GetFlowOffset(), 0);
    p->SetView(nullptr);
    EXPECT_TRUE(canvas.running.empty());

    // The new pipe's flow line: (p w, 2w, (10 - p) w, 0), and at phase 11 (0, w, 10w, w).
    struct Case {
        int nPhase;
        DWORD style[4];
    } cases[] = {{0, {0, 16, 80, 0}}, {2, {16, 16, 64, 0}}, {10, {80, 16, 0, 0}}, {11, {0, 8, 80, 8}}};
    // The four numbers are dash, gap, dash, gap. For phase 2 and w = 8 they are 2 x 8 = 16, 2 x 8
    // = 16, 8 x 8 = 64 and 0. Each row adds up to 96, so the pattern keeps its length while the
    // gap moves on by 8 a phase. At phase 11 the gap is split, 8 at the front and 8 at the back,
    // which leads round to phase 0.
    for (const Case& c : cases) {
        DWORD style[4] = {};
        CFOPNewPipeShape::GetFlowStyle(c.nPhase, 8, style);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(style[i], c.style[i]) << c.nPhase << " " << i;
    }
    PipePtr<CFOPNewPipeShape> pipe = PipeNew<CFOPNewPipeShape>({{0, 0}, {100, 0}});
    // A pipe made from points starts at phase 2, and kPhaseCount steps must bring it back there.
    // The phase is not part of the record: a loaded pipe is at -1, and its first step takes it to
    // 0.
    EXPECT_EQ(pipe->GetFlowPhase(), 2);
    for (int i = 0; i < CFOPNewPipeShape::kPhaseCount; ++i)
        pipe->StepAnimation();
    EXPECT_EQ(pipe->GetFlowPhase(), 2);
    CFOPNewPipeShape loaded;
    PipeLoad(loaded, PipeStore(*pipe));
    EXPECT_EQ(loaded.GetFlowPhase(), -1);
    loaded.StepAnimation();
    EXPECT_EQ(loaded.GetFlowPhase(), 0);
}

// ---- Pipes

TEST(LinesPipe, ShadedPipeAndTheNewPipesWalls)
{
    PipeProxyScope proxy;
    PipePtr<CFOPipeShape> pipe = PipeNew<CFOPipeShape>({{20, 40}, {180, 40}});
    EXPECT_EQ(pipe->GetShapeType(), 267);
    pipe->SetPropInt(P_ID_LINE_WIDTH, 1);
    pipe->SetPropInt(P_ID_PIPE_LINE_WIDTH, 8);
    pipe->SetPropColor(P_ID_LINE_COLOR, 0x0000FF);
    CImageDC dc(200, 80);
    pipe->OnDrawFlat(&dc);
    ASSERT_EQ(PipeNotingProxy::StyledLines().size(), 1u);
    EXPECT_EQ(PipeNotingProxy::StyledLines()[0].nLineWidth, 1);
    EXPECT_EQ(PipeNotingProxy::StyledLines()[0].nPipeWidth, 8);
    EXPECT_EQ(PipeNotingProxy::StyledLines()[0].crBack, COLORREF(0xFFFFFF));
    // The outer band 18 wide: a one-unit wall in the line colour on each side of 16.
    int nPainted = 0;
    // Counts everything that is not the white ground down the column at x = 100, halfway along the
    // pipe and away from its ends. The 18 are 2 x 8 for the pipe width and 1 for the wall on each
    // side.
    for (int y = 20; y < 60; ++y)
        nPainted += PipePixel(dc, 100, y) != COLORREF(0xFFFFFF);
    EXPECT_EQ(nPainted, 18);
    // Only the two wall pixels may have the pure line colour; the 16 between them are shaded.
    EXPECT_EQ(PipeRun(dc, 100, 0, true, 0x0000FF, 20, 60), 2);

    // The new pipe: a wall 18 wide, an inside 14 wide stopping 2 short of each closed end.
    struct Case {
        int nStyle;
        int nInsideRow;
    } cases[] = {{1, 156}, {0, 160}};
    // The line is 160 long. A closed pipe (style 1) loses 2 at each end of its inside, 160 - 4 =
    // 156; an open one (style 0) keeps all 160. The style index sets both the open-end flag and
    // the state text, so both are checked.
    for (const Case& c : cases) {
        PipePtr<CFOPNewPipeShape> p = PipeNew<CFOPNewPipeShape>({{20, 40}, {180, 40}});
        p->SetPropInt(P_ID_LINE_WIDTH, 1);
        p->SetPropInt(P_ID_PIPE_LINE_WIDTH, 8);
        p->SetPropColor(P_ID_LINE_COLOR, 0x0000FF);
        p->SetPropColor(P_ID_BK_COLOR, 0x00FF00);
        // The flow line in the inside's colour.
        p->SetPropColor(FO_PIPE_COLOR, 0x00FF00);
        p->ApplyStyleIndex(c.nStyle);
        BOOL bOpen = FALSE;
        p->GetPropBool(bOpen, FO_PIPE_OPEN_END);
        EXPECT_EQ(bOpen, c.nStyle == 0);
        CString strState;
        p->GetPropString(strState, P_ID_STATE_VALUE);
        EXPECT_EQ(strState.ToUtf8(), c.nStyle == 0 ? "Open" : "Close");
        CImageDC pipes(200, 80);
        p->OnDraw3d(&pipes);
        EXPECT_EQ(PipeRun(pipes, 100, 0, true, 0x0000FF, 20, 60) + PipeRun(pipes, 100, 0, true, 0x00FF00, 20, 60), 18);
        EXPECT_EQ(PipeRun(pipes, 100, 0, true, 0x00FF00, 20, 60), 14);
        // Row 34 is 6 above the middle of the pipe. The inside reaches 7 to each side, so this row
        // is still within it and shows the full length of the inside.
        EXPECT_EQ(PipeRun(pipes, 0, 34, false, 0x00FF00, 0, 200), c.nInsideRow);
    }
}

TEST(LinesPipe, LiquidWallsInsideAndLiquidBand)
{
    // A horizontal liquid line at y = 40 from x = 20; its pattern (the constructor's dash of 20)
    // is a dot over x 20-40, a gap over 40-60, a dash over 60-80: x = 50 lies in a gap, x = 70
    // on the dash.
    struct Case {
        int nPipe;
        int nWall;    // black: the outer pen 2w + 2 less the inside
        int nInside;  // yellow: the inside pen 2w - 2 (0 wide: one pixel)
    } cases[] = {{8, 4, 14}, {1, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPipe);
        PipePtr<CFOPLiquidLineShape> p = PipeNew<CFOPLiquidLineShape>({{20, 40}, {180, 40}});
        // With auto start off the flow stays at offset 0, so the columns 50 and 70 keep their
        // places in the pattern.
        p->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
        p->SetPropInt(P_ID_PIPE_LINE_WIDTH, c.nPipe);
        p->SetPropColor(P_ID_PATTERNCOLOR, RGB(0, 0, 0));
        p->SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 0));
        CImageDC dc(200, 80);
        p->OnDraw3d(&dc);
        // For a pipe width of 8 the outer pen is 18 and the inside 14, which leaves 4 of wall. For
        // 1 they are 4 and 0, but a pen of width 0 still paints one pixel, so 3 are left.
        EXPECT_EQ(PipeRun(dc, 50, 0, true, RGB(0, 0, 0), 0, 80), c.nWall);
        EXPECT_EQ(PipeRun(dc, 50, 0, true, RGB(255, 255, 0), 0, 80), c.nInside);
        EXPECT_EQ(PipeRun(dc, 50, 0, true, RGB(0, 0, 255), 0, 80), 0);
        // The liquid: the line width 8 in the line colour, blue.
        EXPECT_EQ(PipeRun(dc, 70, 0, true, RGB(0, 0, 255), 0, 80), 8);
    }
}

TEST(LinesPipe, LiquidDefaultsStoredPeriodAndArrowsOnlyInTheFlatDrawing)
{
    PipeProxyScope proxy;
    PipePtr<CFOPLiquidLineShape> p = PipeNew<CFOPLiquidLineShape>({{20, 40}, {180, 40}});
    EXPECT_EQ(p->GetShapeType(), 269);
    EXPECT_EQ(p->GetRuntimeClass()->m_wSchema, 0u);
    struct Colour {
        int nPropId;
        COLORREF cr;
    } colours[] = {{P_ID_LINE_COLOR, 0xFF0000}, {P_ID_PATTERNCOLOR, 0}, {P_ID_BK_COLOR, 0xFFFFFF}};
    for (const Colour& c : colours) {
        // Starts at a colour that none of the defaults has, so a getter that returns TRUE without
        // writing would be noticed.
        COLORREF cr = 1;
        EXPECT_TRUE(p->GetPropColor(cr, c.nPropId));
        EXPECT_EQ(cr, c.cr) << c.nPropId;
    }
    EXPECT_EQ(p->GetPropDashLength(), 20);
    EXPECT_EQ(p->GetFlowPeriod(), 400);

    // The period is stored after the extended line's record, and copied.
    p->SetFlowPeriod(123);
    p->SetCentreLine(TRUE);
    // A plain extended line with the same points, centre line and dash length. The liquid's record
    // may be longer than this one by the four bytes of the period and by nothing else.
    PipePtr<CFOPExtLineShape> wide = PipeNew<CFOPExtLineShape>({{20, 40}, {180, 40}});
    wide->SetCentreLine(TRUE);
    wide->SetPropDashLength(20);
    const std::vector<BYTE> bytes = PipeStore(*p);
    EXPECT_EQ(bytes.size(), PipeStore(*wide).size() + 4);
    CFOPLiquidLineShape back;
    PipeLoad(back, bytes);
    EXPECT_EQ(back.GetFlowPeriod(), 123);
    EXPECT_TRUE(back.GetCentreLine());
    PipePtr<CFOPLiquidLineShape> copy(static_cast<CFOPLiquidLineShape*>(p->Copy()));
    // Copy returns a shape without a reference for the caller, so one is taken here for the
    // PipePtr to give back. Without it the release at the end would have no reference of its own
    // to drop.
    copy->AddRef();
    EXPECT_EQ(copy->GetFlowPeriod(), 123);

    // Arrows and centre line beneath the pipe in the flat drawing; neither in the 3D one.
    p->SetPropBool(P_ID_GAUGE_AUTO_START, FALSE);
    p->SetStartArrowType(3);
    p->SetEndArrowType(3);
    p->UpdateCursor();
    p->UpdateBounds();
    struct Case {
        bool bFlat;
        int nArrows, nCentreLines;
    } cases[] = {{true, 2, 1}, {false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bFlat);
        PipeNotingProxy::Clear();
        CRecordingDC dc(200, 80);
        if (c.bFlat)
            p->OnDrawFlat(&dc);
        else
            p->OnDraw3d(&dc);
        int nArrows = 0;
        // In the recorded calls each arrow head is a polygon of four points, so the number of
        // "Polygon(4)" entries is the number of arrows drawn.
        for (const CString& call : dc.GetCalls())
            nArrows += call == CString(u"Polygon(4)");
        EXPECT_EQ(nArrows, c.nArrows);
        EXPECT_EQ(PipeNotingProxy::Polylines(), c.nCentreLines);
        // The liquid band last, along the points with only the first pulled in by the flow.
        ASSERT_FALSE(PipeNotingProxy::Bands().empty());
        // The liquid runs from end to end in both drawings. Unlike the plain extended line's band,
        // it is not shortened for the arrows.
        EXPECT_EQ(PipePoints(PipeNotingProxy::Bands().back().points), "(20,40)(180,40)");
    }
}

// ---- Move path

TEST(LinesMovePath, TheKnobFollowsTheMouseAndSetsTheValue)
{
    struct Case {
        double dMin, dMax, dStep;
        CPoint ptMouse;
        double dValue;
        CPoint ptKnob;
    } cases[] = {
        {0, 100, 0, {37, 25}, 37, {37, 0}},
        {0, 100, 10, {37, 25}, 30, {37, 0}},
        // The range's minimum is added before the clamp.
        {10, 20, 0, {50, -3}, 15, {50, 0}},
        {0, 100, 0, {140, 0}, 100, {100, 0}},
    };
    // The mouse is taken to the nearest point of the track: (37,25) gives (37,0), and (140,0)
    // stops at the end, (100,0). The share of the length sets the value: halfway in the range 10
    // to 20 is 10 + 0.5 x 10 = 15. A step of 10 turns 37 into 30 for the value, yet the knob stays
    // at 37.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dValue);
        CFODataModel page;
        page.SetDesignMode(FALSE);
        auto* pKnob = new CFORectShape;
        pKnob->Create(CRect(0, 40, 10, 50));
        FOSetKeyId1(pKnob, CString(u"knob"));
        ASSERT_TRUE(page.AddShape(pKnob));
        auto* pPath = new CFOPMovePathShape;
        const POINT points[2] = {{0, 0}, {100, 0}};
        pPath->SetPointsAndCreate(points, 2);
        pPath->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"knob"));
        pPath->SetPropDouble(P_ID_EXT_MINVALUE, c.dMin);
        pPath->SetPropDouble(P_ID_EXT_MAXVALUE, c.dMax);
        if (c.dStep > 0) {
            pPath->SetPropBool(P_ID_ENABLE_GAUGE_STEP, TRUE);
            pPath->SetPropDouble(P_ID_GAUGE_STEP_VALUE, c.dStep);
        }
        ASSERT_TRUE(page.AddShape(pPath));
        // The press ties the knob to the track as its motion path, and the button's release unties
        // it. The value and the knob's place come with the mouse move, which is why a move to the
        // same point follows.
        pPath->OnLButtonDown(0, c.ptMouse);
        EXPECT_EQ(pKnob->GetMotionPath(), pPath);
        pPath->OnMouseMove(0, c.ptMouse);
        EXPECT_EQ(pPath->GetValue(), c.dValue);
        EXPECT_EQ(pKnob->GetBoundRect().CenterPoint(), c.ptKnob);
        pPath->OnLButtonUp(0, c.ptMouse);
        EXPECT_EQ(pKnob->GetMotionPath(), nullptr);
        // While the page runs the knob's area joins the track's.
        pPath->UpdateBounds();
        // The knob is 10 high and centred on the track, so a point 4 below its centre is on the
        // knob but off the line. It is within the bounds only if the knob's area was added, which
        // still happens after the drag has ended.
        EXPECT_TRUE(pPath->GetBoundRect().PtInRect(c.ptKnob + CPoint(0, 4)));
    }

    // A new track has its end arrow and draws as its copy does.
    CFODataModel page;
    auto* pPath = new CFOPMovePathShape;
    const POINT points[2] = {{10, 20}, {150, 20}};
    pPath->SetPointsAndCreate(points, 2);
    pPath->UpdateBounds();
    ASSERT_TRUE(pPath->GetEndArrow());
    {
        CFODrawShape* pCopy = pPath->Copy();
        pCopy->AddRef();
        pCopy->UpdateBounds();
        EXPECT_TRUE(pCopy->GetBoundRect() == pPath->GetBoundRect());
        CImageDC original(160, 40), copy(160, 40);
        pPath->OnDraw(&original);
        pCopy->OnDraw(&copy);
        pCopy->Release();
        // Column 144 is near the tip at 150 and crosses the arrow head, while column 60 crosses
        // just the line, so more red at 144 shows that the arrow was drawn. Without this check two
        // pictures that both lack the arrow would compare equal.
        EXPECT_GT(PipeRun(original, 144, 0, true, 0x0000FF, 10, 30), PipeRun(original, 60, 0, true, 0x0000FF, 10, 30));
        copy.Flush();
        EXPECT_TRUE(*original.GetImage() == *copy.GetImage());
    }

    // Drawn only in design mode, in red; no key does nothing.
    ASSERT_TRUE(page.AddShape(pPath));
    EXPECT_TRUE(pPath->GetEndArrow());
    for (BOOL bDesign : {TRUE, FALSE}) {
        page.SetDesignMode(bDesign);
        CImageDC dc(160, 40);
        pPath->OnDraw(&dc);
        EXPECT_EQ(PipeRun(dc, 60, 0, true, 0x0000FF, 10, 30) > 0, bDesign == TRUE) << bDesign;
    }
    // The loop above ends with the page in run mode, so it is the missing key, and not design
    // mode, that makes the press and the move do nothing.
    pPath->OnLButtonDown(0, CPoint(40, 0));
    pPath->OnMouseMove(0, CPoint(40, 0));
    EXPECT_EQ(pPath->GetValue(), 0.0);
}

// A track in a group finds its knob among its siblings by name, else among the page's shapes
// by key. A value clamped on the track while the page runs is clamped on the knob too.
TEST(LinesMovePath, TheKnobIsASiblingByNameOrAPageShapeByKeyAndTakesTheClampedValue)
{
    enum class Moved { kKnob, kOther, kNone };
    struct Case {
        const char* what;
        bool bGrouped;
        const char* pszKey;
        BOOL bDesign;
        Moved moved;
        double dPath;
    } cases[] = {
        {"sibling by name", true, "Knob", FALSE, Moved::kKnob, 100},
        {"page shape by key", false, "knob", FALSE, Moved::kKnob, 100},
        // No sibling has the name: the page's shape with the key.
        {"grouped, page shape by key", true, "other", FALSE, Moved::kOther, 100},
        {"no such shape", false, "Knob", FALSE, Moved::kNone, 100},
        {"design mode", true, "Knob", TRUE, Moved::kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFODataModel page;
        page.SetDesignMode(c.bDesign);
        auto* pKnob = new CFORectShape;
        pKnob->Create(CRect(0, 40, 10, 50));
        pKnob->SetPropString(P_ID_NAME, CString(u"Knob"));
        auto* pOther = new CFORectShape;
        pOther->Create(CRect(300, 300, 310, 310));
        FOSetKeyId1(pOther, CString(u"other"));
        auto* pPath = new CFOPMovePathShape;
        const POINT points[2] = {{0, 0}, {100, 0}};
        pPath->SetPointsAndCreate(points, 2);
        pPath->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString::FromUtf8(c.pszKey));
        // In a group the knob gets no key, so it can be found by its name alone. The other shape
        // always has its key on the page, ready for the search that follows when no sibling fits.
        if (c.bGrouped) {
            auto* pGroup = new CFOCompositeShape;
            pGroup->AddChild(pKnob);
            pGroup->AddChild(pPath);
            pGroup->UpdateBounds();
            ASSERT_TRUE(page.AddShape(pGroup));
        } else {
            FOSetKeyId1(pKnob, CString(u"knob"));
            ASSERT_TRUE(page.AddShape(pKnob));
            ASSERT_TRUE(page.AddShape(pPath));
        }
        ASSERT_TRUE(page.AddShape(pOther));
        pPath->OnLButtonDown(0, CPoint(60, 3));
        pPath->OnMouseMove(0, CPoint(60, 3));
        pPath->OnLButtonUp(0, CPoint(60, 3));
        EXPECT_EQ(pKnob->GetBoundRect().CenterPoint(), c.moved == Moved::kKnob ? CPoint(60, 0) : CPoint(5, 45));
        EXPECT_EQ(pOther->GetBoundRect().CenterPoint(), c.moved == Moved::kOther ? CPoint(60, 0) : CPoint(305, 305));
        // 250 is above the track's range and is brought down to 100. The track takes that value
        // even when it finds no knob; in design mode neither the track nor the knob takes one.
        double dValue = 250;
        pPath->ClampValue(&dValue);
        EXPECT_EQ(pPath->GetValue(), c.dPath);
        EXPECT_EQ(pKnob->GetValue(), c.moved == Moved::kKnob ? 100.0 : 0.0);
        EXPECT_EQ(pOther->GetValue(), c.moved == Moved::kOther ? 100.0 : 0.0);
    }
}

// An empty key links no shape, though the page's first shape without a key and a group's first
// child without a name have the empty text too.
TEST(LinesMovePath, AnEmptyKeyLinksNoShape)
{
    for (bool bGrouped : {false, true}) {
        SCOPED_TRACE(bGrouped);
        CFODataModel page;
        page.SetDesignMode(FALSE);
        // This shape has neither name nor key, so an empty key compared as text would match it. It
        // is the first one on the page or in the group, where a search would meet it first.
        auto* pBlank = new CFORectShape;
        pBlank->Create(CRect(0, 40, 10, 50));
        auto* pPath = new CFOPMovePathShape;
        const POINT points[2] = {{0, 0}, {100, 0}};
        pPath->SetPointsAndCreate(points, 2);
        if (bGrouped) {
            auto* pGroup = new CFOCompositeShape;
            pGroup->AddChild(pBlank);
            pGroup->AddChild(pPath);
            pGroup->UpdateBounds();
            ASSERT_TRUE(page.AddShape(pGroup));
        } else {
            ASSERT_TRUE(page.AddShape(pBlank));
            ASSERT_TRUE(page.AddShape(pPath));
        }
        ASSERT_TRUE(pBlank->GetShapeName().IsEmpty());
        // Within the range, so the track keeps 60 as it is. A wrong link would show at once as 60
        // on the blank shape.
        double dValue = 60;
        pPath->ClampValue(&dValue);
        EXPECT_EQ(pPath->GetValue(), 60.0);
        EXPECT_EQ(pBlank->GetValue(), 0.0);
        EXPECT_EQ(pPath->GetLinkedShape(), nullptr);
    }
}

// The knob is found again at each event: one renamed or removed during the drag is left alone,
// and one removed after it is no longer handed out.
TEST(LinesMovePath, AKnobRenamedOrRemovedIsLeftAlone)
{
    enum class Change { kRenamedAfterPress, kRemovedAfterPress, kRemovedAfterRelease };
    for (Change change : {Change::kRenamedAfterPress, Change::kRemovedAfterPress, Change::kRemovedAfterRelease}) {
        SCOPED_TRACE(static_cast<int>(change));
        CFODataModel page;
        page.SetDesignMode(FALSE);
        auto* pKnob = new CFORectShape;
        pKnob->Create(CRect(0, 40, 10, 50));
        FOSetKeyId1(pKnob, CString(u"knob"));
        ASSERT_TRUE(page.AddShape(pKnob));
        auto* pPath = new CFOPMovePathShape;
        const POINT points[2] = {{0, 0}, {100, 0}};
        pPath->SetPointsAndCreate(points, 2);
        pPath->SetPropString(P_ID_LINK_MOVE_PATH_SHAPE, CString(u"knob"));
        ASSERT_TRUE(page.AddShape(pPath));
        pPath->OnLButtonDown(0, CPoint(30, 0));
        // Both changes come between the press and the move, when the track has already found the
        // knob once. The press has set no value, so the track must still be at 0 after the move.
        if (change == Change::kRenamedAfterPress)
            FOSetKeyId1(pKnob, CString(u"other"));
        else if (change == Change::kRemovedAfterPress)
            page.RemoveShape(pKnob);
        pPath->OnMouseMove(0, CPoint(40, 0));
        if (change == Change::kRemovedAfterRelease) {
            EXPECT_EQ(pPath->GetValue(), 40.0);
            pPath->OnLButtonUp(0, CPoint(40, 0));
            // Letting go of the button ends the drag but not the link: the knob is still found by
            // its key until it leaves the page.
            ASSERT_EQ(pPath->GetLinkedShape(), pKnob);
            page.RemoveShape(pKnob);
            EXPECT_EQ(pPath->GetLinkedShape(), nullptr);
            continue;
        }
        EXPECT_EQ(pPath->GetValue(), 0.0);
        // Only the renamed knob is looked at. After RemoveShape the test holds no reference to the
        // knob, so pKnob must not be used then.
        if (change == Change::kRenamedAfterPress)
            EXPECT_EQ(pKnob->GetBoundRect().CenterPoint(), CPoint(5, 45));
        EXPECT_EQ(pPath->GetLinkedShape(), nullptr);
        pPath->OnLButtonUp(0, CPoint(40, 0));
        EXPECT_EQ(pPath->GetValue(), 0.0);
    }
}

// ---- The page

TEST(LinesPipe, PageMakesEachLineKindFromPoints)
{
    CFODataModel page;
    FOPPointList points;
    PipeFill(points, {{0, 0}, {80, 40}, {160, 0}});
    struct Case {
        int nType;
        const char* pszClass;
        const char* pszName;
    } cases[] = {
        {204, "CFOPExtLineShape", "LINE"},      {267, "CFOPipeShape", "POLY LINE"},
        {269, "CFOPLiquidLineShape", "LINE"},   {285, "CFOPMovePathShape", "POLY LINE"},
        {293, "CFOPNewPipeShape", "CUSTOM"},
    };
    for (const Case& c : cases) {
        // The page makes the shape, adds it to itself and owns it, so nothing is released here.
        // The last argument asks for an end arrow, which shows up as type 3.
        CFODrawShape* p = page.CreateLineShapeByType(c.nType, points, 1);
        ASSERT_TRUE(p) << c.nType;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(p->GetShapeType(), c.nType);
        EXPECT_EQ(p->GetPointCount(), 3);
        EXPECT_EQ(p->GetPropEndArrow(), 3) << c.nType;
        // Only the start of the name is compared, so the page may put something after it.
        EXPECT_EQ(p->GetShapeName().Left(static_cast<int>(std::string(c.pszName).size())).ToUtf8(), c.pszName);
    }
    const POINT two[2] = {{0, 0}, {50, 50}};
    CFODrawShape* pWide = page.CreateLineShape(204, two, 2, 0);
    ASSERT_TRUE(pWide);
    EXPECT_STREQ(pWide->GetRuntimeClass()->m_lpszClassName, "CFOPExtLineShape");
    EXPECT_EQ(page.CreateLineShapeByType(268, points, 0), nullptr);
    // Five shapes from the table and the wide line. Type 268 is not one the page makes from
    // points: it returns null and adds no shape.
    EXPECT_EQ(page.GetShapeCount(), 6);
}

class LinesPipeDamage : public testing::TestWithParam<damage::Kind> {};

TEST_P(LinesPipeDamage, DamagedRecordsReadOrThrow)
{
    std::vector<BYTE> good;
    {
        CFODataModel page;
        FOPPointList points;
        PipeFill(points, {{0, 0}, {80, 40}});
        // One record holds all five kinds, so the damage can fall in any of them. Only the
        // extended line is given an arrow.
        for (int nType : {204, 267, 269, 285, 293})
            ASSERT_TRUE(page.CreateLineShapeByType(nType, points, nType == 204));
        good = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    }
    damage::Sweep(
        [](const std::vector<BYTE>& bytes) -> BOOL {
            CFODataModel page;
            LoadBytes(bytes, [&](CArchive& ar) { page.Serialize(ar); });
            // Damage that gets through the reading can still leave odd points behind. Working out
            // the bounds makes each loaded shape use what it has read.
            for (int i = 0; i < page.GetShapeCount(); ++i)
                page.GetShapeAt(i)->UpdateBounds();
            return TRUE;
        },
        good, GetParam(), 23, 150);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LinesPipeDamage,
                         testing::Values(damage::Kind::kCuts, damage::Kind::kFlips, damage::Kind::kHeadWords,
                                         damage::Kind::kBodyWords));

// ---- The picture

TEST(LinesPipe, CaptionWideLinesAndPipesMatchTheirReference)
{
    // Set here outright, so that the picture does not depend on the proxy an earlier test has
    // used.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(420, 300);
    dc.FillSolidRect(0, 0, 420, 300, 0xFFFFFF);
    // Holds the one reference to each shape until the test ends, so the plain pointers that add
    // returns stay valid while the shapes are changed and drawn.
    std::vector<PipePtr<CFODrawShape>> shapes;
    auto* pCaption = new CFOCaptionShape;
    pCaption->AddRef();
    pCaption->Create(CRect(20, 20, 200, 60), CString(u"Tank"));
    pCaption->SetEndArrowType(2);
    pCaption->UpdateCursor();
    shapes.emplace_back(pCaption);
    const auto add = [&](CFODrawShape* p, std::initializer_list<POINT> points) {
        p->AddRef();
        FOPPointList list;
        PipeFill(list, points);
        p->CreateFromPoints(list);
        p->UpdateBounds();
        shapes.emplace_back(p);
        return p;
    };
    add(new CFOPExtLineShape, {{260, 30}, {400, 30}, {400, 90}});
    add(new CFOPLiquidLineShape, {{20, 130}, {200, 130}, {200, 180}});
    CFODrawShape* pPipe = add(new CFOPipeShape, {{240, 140}, {400, 140}});
    pPipe->SetPropColor(P_ID_PATTERNCOLOR, 0x804000);
    // The two new pipes differ on purpose: a straight one with open ends, and a bent one that
    // keeps the style it was made with.
    CFODrawShape* pOpen = add(new CFOPNewPipeShape, {{20, 240}, {190, 240}});
    pOpen->ApplyStyleIndex(0);
    add(new CFOPNewPipeShape, {{230, 240}, {400, 240}, {400, 280}});
    for (auto& p : shapes)
        p->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + "/tests/data/shapes/lines",
                                     "wide_lines_and_pipes.png");
}

namespace {

// A shape of the kind assigned another one takes its points and its line.
template <class T>
void ExpectAssignedLikeItsSource()
{
    // The source has three points and the target two, so the assignment has to change the number
    // of points and not just their places. Neither shape is on a page or a canvas.
    auto* pSource = new T;
    pSource->AddRef();
    const POINT from[3] = {{0, 0}, {100, 40}, {160, 40}};
    pSource->SetPointsAndCreate(from, 3);
    pSource->SetPropInt(P_ID_LINE_WIDTH, 5);
    pSource->SetPropColor(P_ID_LINE_COLOR, RGB(10, 120, 30));
    auto* pTarget = new T;
    pTarget->AddRef();
    const POINT to[2] = {{10, 10}, {20, 20}};
    pTarget->SetPointsAndCreate(to, 2);
    *pTarget = *pSource;
    std::vector<CPoint> points;
    for (int i = 0; i < pTarget->GetPointCount(); ++i)
        points.push_back(pTarget->GetPoint(i));
    EXPECT_EQ(points, std::vector<CPoint>({{0, 0}, {100, 40}, {160, 40}}));
    // Both start at 0, which is neither the width nor the colour expected, so the getters must
    // really write them.
    int nWidth = 0;
    COLORREF crLine = 0;
    EXPECT_TRUE(pTarget->GetPropInt(nWidth, P_ID_LINE_WIDTH));
    EXPECT_TRUE(pTarget->GetPropColor(crLine, P_ID_LINE_COLOR));
    EXPECT_EQ(nWidth, 5);
    EXPECT_EQ(crLine, RGB(10, 120, 30));
    pTarget->Release();
    pSource->Release();
}

}  // namespace

TEST(LinesPipeAssign, AnAssignedPipeOrMotionPathTakesThePointsAndLineOfItsSource)
{
    {
        SCOPED_TRACE("pipe");
        ExpectAssignedLikeItsSource<CFOPNewPipeShape>();
    }
    {
        SCOPED_TRACE("motion path");
        ExpectAssignedLikeItsSource<CFOPMovePathShape>();
    }
}

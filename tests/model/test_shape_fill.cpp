/*
 * Checks what a shape asks of the visual proxy when it fills itself or draws its shadow, and what
 * picture DrawToBitmap makes of a shape. The routing tests install a proxy that notes each call in
 * static lists. A test clears the lists, makes the shape draw, and compares colours, brush, fill
 * type, opacity and points with what it had set. The bitmap tests use a shape that paints its
 * bounds in one colour and read single pixels of the result. The proxy is a global setting, so the
 * fixture puts the default one back after each test.
 */
#include "coll.h"
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// One call the shape made of the proxy.
struct ProxyCall {
    std::string op;
    // A copy of the points as they were when the call came in. The rectangle, corner, counts and
    // offsets keep their zero values for operations that have none.
    std::vector<POINT> points;
    std::vector<int> counts;
    RECT rect{};
    SIZE corner{};
    COLORREF cr1 = 0, cr2 = 0;
    UINT nFillType = 0;
    int dx = 0, dy = 0;
    // Kept for comparing addresses. It is not owned and may be stale later.
    CBrush* pBrush = nullptr;
};

// Records the fills it is asked for; its shadow fills move the points they get and leave
// them moved, so a shape that hands over its caller's points shows.
class RecordingProxy : public CFOPVisualProxy {
    // Lets FOSetVisualProxy create the proxy from its runtime class.
    DECLARE_DYNCREATE(RecordingProxy)
public:
    void SetDrawAlpha(const BYTE* pAlpha) override
    {
        // A null pointer is noted as -1, outside the range of a byte, so it cannot be mistaken for
        // opacity 0.
        s_alphas.push_back(pAlpha ? *pAlpha : -1);
        CFOPVisualProxy::SetDrawAlpha(pAlpha);
    }
    FOPGradient& SetCustomGradient(const FOPGradient& gradient) override
    {
        // Noted and then passed on, since the caller needs the reference that the base class
        // returns.
        s_gradients.push_back(gradient);
        return CFOPVisualProxy::SetCustomGradient(gradient);
    }
    // The fills from here on are noted and not drawn, so these tests say what was asked for and
    // nothing about pixels.
    void FillClosedBezier(CDC*, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        Note("FillClosedBezier", p, n, c1, c2, t, b);
    }
    void FillPolygon(CDC*, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        Note("FillPolygon", p, n, c1, c2, t, b);
    }
    void FillBezierArea(CDC*, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        Note("FillBezierArea", p, n, c1, c2, t, b);
    }
    void FillRoundRect(CDC*, const RECT& r, const SIZE& corner, COLORREF c1, COLORREF c2, UINT t,
                       CBrush* b) override
    {
        // Note returns the entry just added, and the fields that this operation alone has are
        // filled in afterwards.
        ProxyCall& call = Note("FillRoundRect", nullptr, 0, c1, c2, t, b);
        call.rect = r;
        call.corner = corner;
    }
    void FillEllipse(CDC*, const RECT& r, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        Note("FillEllipse", nullptr, 0, c1, c2, t, b).rect = r;
    }
    void FillPolyPolygon(CDC*, const POINT* p, const int* counts, int n, const RECT& rcBound, COLORREF c1,
                         COLORREF c2, UINT t, CBrush* b) override
    {
        // The points of all polygons lie one after another in a single array, so its length is the
        // sum of the counts.
        ProxyCall& call = Note("FillPolyPolygon", p, Total(counts, n), c1, c2, t, b);
        call.counts.assign(counts, counts + n);
        call.rect = rcBound;
    }
    void FillClosedBezierOffset(CDC*, POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, int dx, int dy,
                                CBrush* b) override
    {
        NoteOffset("FillClosedBezierOffset", p, n, c1, c2, t, dx, dy, b);
    }
    void FillPolygonOffset(CDC*, POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, int dx, int dy,
                           CBrush* b) override
    {
        NoteOffset("FillPolygonOffset", p, n, c1, c2, t, dx, dy, b);
    }
    void FillBezierAreaOffset(CDC*, POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, int dx, int dy,
                              CBrush* b) override
    {
        NoteOffset("FillBezierAreaOffset", p, n, c1, c2, t, dx, dy, b);
    }
    void FillPolyPolygonOffset(CDC*, POINT* p, const int* counts, int n, const RECT& rcBound, COLORREF c1,
                               COLORREF c2, UINT t, int dx, int dy, CBrush* b) override
    {
        // The points are noted and then shifted in the array that was passed in, as for the other
        // offset fills.
        ProxyCall& call = NoteOffset("FillPolyPolygonOffset", p, Total(counts, n), c1, c2, t, dx, dy, b);
        call.counts.assign(counts, counts + n);
        call.rect = rcBound;
    }

    // All three lists go together: an opacity or gradient left from an earlier fill would
    // otherwise spoil the next count.
    static void Clear()
    {
        s_calls.clear();
        s_alphas.clear();
        s_gradients.clear();
    }

    // Static, because the test names a class and never holds the proxy object itself.
    static inline std::vector<ProxyCall> s_calls;
    static inline std::vector<int> s_alphas;
    static inline std::vector<FOPGradient> s_gradients;

private:
    static int Total(const int* counts, int n)
    {
        int total = 0;
        for (int i = 0; i < n; ++i)
            total += counts[i];
        return total;
    }
    static ProxyCall& Note(const char* op, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b)
    {
        ProxyCall call;
        call.op = op;
        // The rectangle and ellipse fills pass null and 0, and their entry keeps an empty point
        // list.
        if (p && n > 0)
            call.points.assign(p, p + n);
        call.cr1 = c1;
        call.cr2 = c2;
        call.nFillType = t;
        call.pBrush = b;
        s_calls.push_back(call);
        // The reference is good until the next call is noted, as the vector may then move its
        // entries.
        return s_calls.back();
    }
    static ProxyCall& NoteOffset(const char* op, POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, int dx, int dy,
                                 CBrush* b)
    {
        // The points are copied before the loop shifts them, so the entry holds what the shape
        // handed over.
        ProxyCall& call = Note(op, p, n, c1, c2, t, b);
        call.dx = dx;
        call.dy = dy;
        // Works on the caller's array on purpose: (10, 0) with the offset (5, -3) is left at (15,
        // -3). A shape must therefore pass a copy if its own caller's points are to survive.
        for (int i = 0; i < n; ++i) {
            p[i].x += dx;
            p[i].y += dy;
        }
        return call;
    }
};
IMPLEMENT_DYNCREATE(RecordingProxy, CFOPVisualProxy)

// Fills its bound rectangle in one colour, as a real shape fills its outline.
class FilledShape : public CFODrawShape {
public:
    FilledShape() = default;
    // The new member has to be carried over by hand here, or a copy would fall back to red.
    FilledShape(const FilledShape& other) : CFODrawShape(other), m_crFill(other.m_crFill) {}
    // Makes a copy of this same type. A plain CFODrawShape would not fill itself in m_crFill.
    CFODrawShape* Copy() const override { return new FilledShape(*this); }
    // Both ways of drawing give the same picture, so the pixel checks don't depend on which one is
    // taken.
    void OnDrawFlat(CDC* pDC) override { Fill(pDC); }
    void OnDraw3d(CDC* pDC) override { Fill(pDC); }
    // Counted for the whole class, so a shadow drawn by a copy of the shape is noticed too.
    void OnDrawShadow(CDC*) override { ++s_nShadows; }

    COLORREF m_crFill = RGB(255, 0, 0);
    static inline int s_nShadows = 0;

private:
    void Fill(CDC* pDC)
    {
        const CRect rc = GetBoundRect();
        // The fill leaves out the right and bottom edges, so a shape of 100 x 50 paints exactly
        // that many units.
        pDC->FillSolidRect(&rc, m_crFill);
    }
};

// Builds a closed outline from the four corners, clockwise from the top left.
FilledShape* NewFilledShape(const CRect& rc)
{
    auto* p = new FilledShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    // This reference is the caller's. It is given back through Release, which is why the tests
    // hold such shapes in a ShapePtr and not in a plain unique_ptr.
    p->AddRef();
    return p;
}

struct FillReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};
using ShapePtr = std::unique_ptr<FilledShape, FillReleaser>;

// Each colour component and both brush types set here differ from one another, so swapped colours,
// or a fill setting used for a shadow, can't pass unseen.
class ShapeFillRouting : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // The lists are filled by this proxy alone. Without it the tests would read empty lists,
        // so a failure stops the set-up.
        ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(RecordingProxy)));
        RecordingProxy::Clear();
        m_pShape.reset(NewFilledShape(CRect(10, 20, 110, 70)));
        m_pShape->SetBkColor(RGB(1, 2, 3));
        m_pShape->SetPatternColor(RGB(4, 5, 6));
        m_pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(7, 8, 9));
        m_pShape->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(10, 11, 12));
        m_pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 5);
        m_pShape->SetPropInt(P_ID_SHADOW_OFFSETX, 5);
        m_pShape->SetPropInt(P_ID_SHADOW_OFFSETY, -3);
    }
    void TearDown() override
    {
        // The shape is released while the recording proxy is still in place, and then the default
        // proxy returns, so that later tests draw as usual.
        m_pShape.reset();
        FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
        DrawShapeTest::TearDown();
    }

    ShapePtr m_pShape;
    CImageDC m_dc{200, 200};
};

const POINT kTriangle[3] = {{0, 0}, {10, 0}, {0, 10}};

TEST_F(ShapeFillRouting, EachFillReachesItsProxyOperationWithTheShapesBrush)
{
    CFODrawShape* s = m_pShape.get();
    CDC* dc = &m_dc;
    // The shape must hand over this very brush each time, so it is fetched once and compared by
    // address.
    CBrush* pBrush = s->GetBrush(dc);
    const CRect rc(1, 2, 30, 40);
    struct Case {
        const char* op;
        std::function<void()> fill;
    };
    // All the cases pass the same odd colours and fill type, none of them the shape's own. The
    // caller's values must arrive unchanged, while brush and opacity come from the shape.
    const Case cases[] = {
        {"FillClosedBezier", [&] { s->FillPath(dc, kTriangle, 3, RGB(9, 9, 9), RGB(8, 8, 8), 42); }},
        {"FillPolygon", [&] { s->FillPolygon(dc, kTriangle, 3, RGB(9, 9, 9), RGB(8, 8, 8), 42); }},
        {"FillBezierArea", [&] { s->FillBezier(dc, kTriangle, 3, RGB(9, 9, 9), RGB(8, 8, 8), 42); }},
        {"FillRoundRect", [&] { s->FillRoundRect(dc, rc, CSize(6, 4), RGB(9, 9, 9), RGB(8, 8, 8), 42); }},
        {"FillEllipse", [&] { s->FillEllipse(dc, rc, RGB(9, 9, 9), RGB(8, 8, 8), 42); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        RecordingProxy::Clear();
        c.fill();
        ASSERT_EQ(RecordingProxy::s_calls.size(), 1u);
        const ProxyCall& call = RecordingProxy::s_calls[0];
        EXPECT_EQ(call.op, c.op);
        EXPECT_EQ(call.cr1, RGB(9, 9, 9));
        EXPECT_EQ(call.cr2, RGB(8, 8, 8));
        EXPECT_EQ(call.nFillType, 42u);
        EXPECT_EQ(call.pBrush, pBrush);
        ASSERT_EQ(RecordingProxy::s_alphas.size(), 1u);
        // The default opacity is 255. It has to be passed with each fill, or the proxy would keep
        // the value of whatever was drawn before.
        EXPECT_EQ(RecordingProxy::s_alphas[0], 255);
        // Fill type 42 is not the custom gradient type, so no gradient is handed over.
        EXPECT_TRUE(RecordingProxy::s_gradients.empty());
    }
    RecordingProxy::Clear();
    s->FillRoundRect(dc, rc, CSize(6, 4), 0, 0, 1);
    EXPECT_EQ(CRect(RecordingProxy::s_calls[0].rect), rc);
    EXPECT_EQ(RecordingProxy::s_calls[0].corner.cx, 6);
    EXPECT_EQ(RecordingProxy::s_calls[0].corner.cy, 4);
}

TEST_F(ShapeFillRouting, RectangleFillsGoThroughTheOverridableFillPolygon)
{
    // The rectangle becomes four corners, clockwise from the top left. Its right and bottom values
    // 110 and 70 are used as they are, without taking one off.
    m_pShape->FillRectAsPolygon(&m_dc, CRect(10, 20, 110, 70), RGB(1, 1, 1), RGB(2, 2, 2), 3);
    ASSERT_EQ(RecordingProxy::s_calls.size(), 1u);
    const std::vector<POINT>& p = RecordingProxy::s_calls[0].points;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(CPoint(p[0]), CPoint(10, 20));
    EXPECT_EQ(CPoint(p[1]), CPoint(110, 20));
    EXPECT_EQ(CPoint(p[2]), CPoint(110, 70));
    EXPECT_EQ(CPoint(p[3]), CPoint(10, 70));
    EXPECT_EQ(RecordingProxy::s_calls[0].nFillType, 3u);
}

TEST_F(ShapeFillRouting, OpacityIsTheLowByteOfTheTransparency)
{
    const struct {
        int nValue;
        int nAlpha;
    } cases[] = {{0, 0}, {128, 128}, {255, 255}, {300, 44}, {-1, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nValue);
        m_pShape->SetPropInt(P_ID_TRANSPARENTVALUE, c.nValue);
        RecordingProxy::Clear();
        m_pShape->FillPolygon(&m_dc, kTriangle, 3, 0, 0, 1);
        ASSERT_EQ(RecordingProxy::s_alphas.size(), 1u);
        EXPECT_EQ(RecordingProxy::s_alphas[0], c.nAlpha);
    }
}

TEST_F(ShapeFillRouting, OnlyTheCustomGradientTypeHandsOverTheShapesGradient)
{
    m_pShape->SetPropInt(P_ID_GRADIENT_TYPE, 2);
    m_pShape->SetPropInt(P_ID_GRADIENT_ANGLE, 450);
    m_pShape->SetPropInt(P_ID_GRADIENT_BORDER, 10);
    m_pShape->SetPropInt(P_ID_GRADIENT_CENTERX, 20);
    m_pShape->SetPropInt(P_ID_GRADIENT_CENTERY, 30);
    // The shape's own brush type decides, not the one the caller passes.
    m_pShape->SetBrushType(1);
    // Here the caller passes 110 while the shape's own type is 1, so no gradient may go out. Below
    // the two are swapped and the gradient must go out once.
    m_pShape->FillEllipse(&m_dc, CRect(0, 0, 10, 10), 0, 0, 110);
    EXPECT_TRUE(RecordingProxy::s_gradients.empty());

    m_pShape->SetBrushType(110);
    m_pShape->FillEllipse(&m_dc, CRect(0, 0, 10, 10), 0, 0, 1);
    ASSERT_EQ(RecordingProxy::s_gradients.size(), 1u);
    const FOPGradient& g = RecordingProxy::s_gradients[0];
    // The five values differ from each other, so each must come from its own property.
    EXPECT_EQ(g.GetStyle(), 2);
    EXPECT_EQ(g.GetAngle(), 450);
    EXPECT_EQ(g.GetBorder(), 10);
    EXPECT_EQ(g.GetOffsetX(), 20);
    EXPECT_EQ(g.GetOffsetY(), 30);
}

TEST_F(ShapeFillRouting, PolyPolygonFillsTakeTheShapesOwnColoursAndBounds)
{
    // A triangle followed by a square in one array. The counts 3 and 4 tell the proxy where the
    // second one starts.
    const POINT points[7] = {{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {30, 30}, {20, 30}};
    const INT counts[2] = {3, 4};
    // A shape that yields none of the fill properties: white, black, fill colour.
    std::unique_ptr<CFODrawShape> pPlain(new CFODrawShape);
    pPlain->FillPolyPolygon(&m_dc, points, counts, 2);
    ASSERT_EQ(RecordingProxy::s_calls.size(), 1u);
    EXPECT_EQ(RecordingProxy::s_calls[0].op, "FillPolyPolygon");
    EXPECT_EQ(RecordingProxy::s_calls[0].cr1, RGB(255, 255, 255));
    EXPECT_EQ(RecordingProxy::s_calls[0].cr2, RGB(0, 0, 0));
    EXPECT_EQ(RecordingProxy::s_calls[0].nFillType, 1u);

    RecordingProxy::Clear();
    // This call takes no colours or type as arguments, so all of them must come from the shape: 7
    // here and the two colours given in SetUp.
    m_pShape->SetBrushType(7);
    m_pShape->FillPolyPolygon(&m_dc, points, counts, 2);
    const ProxyCall& call = RecordingProxy::s_calls.at(0);
    EXPECT_EQ(call.cr1, RGB(1, 2, 3));
    EXPECT_EQ(call.cr2, RGB(4, 5, 6));
    EXPECT_EQ(call.nFillType, 7u);
    EXPECT_EQ(call.counts, (std::vector<int>{3, 4}));
    // The rectangle passed along is that of the shape and not of the polygons, whose extent is
    // merely (0, 0)-(30, 30).
    EXPECT_EQ(CRect(call.rect), m_pShape->GetNormalBoundRect());
}

TEST_F(ShapeFillRouting, ShadowsUseTheShadowSettingsAndLeaveTheCallersPoints)
{
    CFODrawShape* s = m_pShape.get();
    CDC* dc = &m_dc;
    // The shadow has a brush of its own, compared by address like the fill brush.
    CBrush* pShadowBrush = s->GetShadowBrush(dc);
    POINT points[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Splits the four points into two runs of two, since the counts have to add up to the number
    // of points.
    const INT counts[2] = {2, 2};
    struct Case {
        const char* op;
        // The path shadow is the one that passes an opacity. For the other three the list must
        // stay empty.
        bool bSetsAlpha;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"FillClosedBezierOffset", true, [&] { s->DrawShadowPath(dc, points, 4); }},
        {"FillPolygonOffset", false, [&] { s->DrawShadowPolygon(dc, points, 4); }},
        {"FillBezierAreaOffset", false, [&] { s->DrawShadowBezier(dc, points, 4); }},
        {"FillPolyPolygonOffset", false, [&] { s->DrawShadowPolyPolygon(dc, points, counts, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        RecordingProxy::Clear();
        c.draw();
        ASSERT_EQ(RecordingProxy::s_calls.size(), 1u);
        const ProxyCall& call = RecordingProxy::s_calls[0];
        EXPECT_EQ(call.op, c.op);
        EXPECT_EQ(call.cr1, RGB(7, 8, 9));
        EXPECT_EQ(call.cr2, RGB(10, 11, 12));
        EXPECT_EQ(call.nFillType, 5u);
        EXPECT_EQ(call.dx, 5);
        EXPECT_EQ(call.dy, -3);
        EXPECT_EQ(call.pBrush, pShadowBrush);
        EXPECT_EQ(RecordingProxy::s_alphas.size(), c.bSetsAlpha ? 1u : 0u);
        // The recording proxy has shifted the array it was given by (5, -3). Finding (10, 0) here
        // and not (15, -3) means the shape passed a copy. As all the cases share these points, a
        // shift would carry on into the rows that follow.
        EXPECT_EQ(CPoint(points[1]), CPoint(10, 0));
        EXPECT_EQ(CPoint(points[3]), CPoint(0, 10));
    }
    // The last case was the poly-polygon shadow, and its entry is still in the list. The rectangle
    // it got must be moved along with the shadow, not left at the shape's own bounds.
    CRect rcExtent = s->GetNormalBoundRect();
    rcExtent.OffsetRect(5, -3);
    EXPECT_EQ(CRect(RecordingProxy::s_calls[0].rect), rcExtent);
}

// Pictures of shapes.
class ShapeBitmap : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        // The counter is static and would otherwise carry over from a test that ran before.
        FilledShape::s_nShadows = 0;
    }
    static COLORREF Pixel(CBitmap* pBitmap, int x, int y)
    {
        // The image and COLORREF keep red and blue in opposite byte order, so the components are
        // taken apart and put together again.
        const QRgb rgb = pBitmap->GetImage()->pixel(x, y);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
};

// Pure green and pure red share no component, so a blended pixel at an edge equals neither.
constexpr COLORREF kBack = RGB(0, 255, 0);
constexpr COLORREF kFill = RGB(255, 0, 0);

TEST_F(ShapeBitmap, WideShapeIsFittedAcrossAndCentredDown)
{
    ShapePtr pShape(NewFilledShape(CRect(0, 0, 100, 50)));
    ASSERT_EQ(pShape->GetNormalBoundRect().Width(), 100);
    ASSERT_EQ(pShape->GetNormalBoundRect().Height(), 50);
    CBitmap* pBitmap = nullptr;
    // The bitmap comes back through the pointer, and the caller owns it. The unique_ptr takes it
    // over before the first check that can leave the test.
    pShape->DrawToBitmap(pBitmap, 32, 32, kBack);
    std::unique_ptr<CBitmap> owner(pBitmap);
    ASSERT_NE(pBitmap, nullptr);
    EXPECT_EQ(pBitmap->GetImage()->size(), QSize(32, 32));
    // 104 x 54 stretched into 30 x 14 at (1, 9); the shape takes 100 x 50 of it.
    EXPECT_EQ(Pixel(pBitmap, 1, 9), kFill);
    EXPECT_EQ(Pixel(pBitmap, 2, 10), kFill);
    EXPECT_EQ(Pixel(pBitmap, 26, 19), kFill);
    EXPECT_EQ(Pixel(pBitmap, 0, 9), kBack);
    EXPECT_EQ(Pixel(pBitmap, 1, 8), kBack);
    EXPECT_EQ(Pixel(pBitmap, 30, 12), kBack);
    EXPECT_EQ(Pixel(pBitmap, 12, 22), kBack);
    EXPECT_EQ(Pixel(pBitmap, 31, 31), kBack);
}

TEST_F(ShapeBitmap, LargeShapesAreDrawnAt200AndTheLiveShapeIsUntouched)
{
    FakePage page;
    FakeCanvas canvas;
    page.m_pObserver = &canvas;
    ShapePtr pShape(NewFilledShape(CRect(0, 0, 400, 50)));
    pShape->SetModel(&page);
    pShape->SetView(&canvas);
    // The shape is given a page and a canvas so that any notice sent while the picture is made
    // would be counted.
    pShape->UpdateBounds();
    pShape->SetPropBool(P_ID_SHADOW, TRUE);
    // The set-up above may itself have reported changes, so the counters start again from 0 just
    // before the pictures are made.
    page.m_nBoundsChanged = 0;
    page.m_nInvalidations = 0;
    page.m_nDirty = 0;
    canvas.m_nMoved = 0;
    const CRect rcBound = pShape->GetBoundRect();
    FOPPointList before;
    pShape->GetPoints(before);

    // The shape has a shadow and the global switch is tried both ways. The picture must leave the
    // shadow out in each case and must put the switch back as it found it.
    for (BOOL bSwitch : {FALSE, TRUE}) {
        SCOPED_TRACE(bSwitch);
        FOGetGlobalResources().m_bWithShadow = bSwitch;
        CBitmap* pBitmap = nullptr;
        pShape->DrawToBitmap(pBitmap, 32, 32, kBack);
        std::unique_ptr<CBitmap> owner(pBitmap);
        ASSERT_NE(pBitmap, nullptr);
        // Scaled to 200 x 200: a square picture filling the bitmap but for its 1-pixel border.
        EXPECT_EQ(Pixel(pBitmap, 1, 1), kFill);
        EXPECT_EQ(Pixel(pBitmap, 27, 27), kFill);
        EXPECT_EQ(Pixel(pBitmap, 0, 0), kBack);
        EXPECT_EQ(Pixel(pBitmap, 31, 31), kBack);
        EXPECT_EQ(FOGetGlobalResources().m_bWithShadow, bSwitch);
    }
    // The counter covers copies as well, so this holds whichever object was drawn.
    EXPECT_EQ(FilledShape::s_nShadows, 0);

    // Drawing scaled the 400 x 50 shape to a square, yet its bounds, points and matrix have to be
    // what they were before.
    EXPECT_EQ(pShape->GetBoundRect(), rcBound);
    FOPPointList after;
    pShape->GetPoints(after);
    // The loop indexes both lists, so equal sizes have to be certain first.
    ASSERT_EQ(after.GetSize(), before.GetSize());
    for (INT_PTR i = 0; i < after.GetSize(); ++i)
        EXPECT_EQ(after[i], before[i]);
    // A shape may have no matrix at all, which counts here as the default one.
    EXPECT_EQ(pShape->GetMatrix() ? *pShape->GetMatrix() : CFOMatrix(), CFOMatrix());
    // Neither the page nor the canvas may hear of the picture. A notice would mark the document as
    // changed or redraw it merely because a picture was taken.
    EXPECT_EQ(page.m_nBoundsChanged, 0);
    EXPECT_EQ(page.m_nInvalidations, 0);
    EXPECT_EQ(page.m_nDirty, 0);
    EXPECT_EQ(canvas.m_nMoved, 0);
    EXPECT_TRUE(canvas.m_docFlags.empty());
}

TEST_F(ShapeBitmap, NoPictureForAnEmptySize)
{
    ShapePtr pShape(NewFilledShape(CRect(0, 0, 10, 10)));
    // Starts as a pointer that is not null and must never be followed. The call has to set it to
    // null itself, and simply returning early would be noticed.
    CBitmap* pBitmap = reinterpret_cast<CBitmap*>(1);
    // One empty side is enough: the width is 0 while the height is an ordinary 32.
    pShape->DrawToBitmap(pBitmap, 0, 32, kBack);
    EXPECT_EQ(pBitmap, nullptr);
}

}  // namespace

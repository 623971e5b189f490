// Invalidation and painting, the XOR overlay of client DCs, timers, capture and cursors.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Checks what a window shows and which messages it gets, by reading its client area back as an
// image and its logged calls as a list. The paint tests invalidate parts of a PaintWnd, force the
// paint with UpdateWindow and compare pixels or the painted rectangle. Drawing through a client DC
// outside a paint is kept as an overlay over the window's own pixels, which the XOR test relies
// on. The later tests cover timers, mouse capture, cursors and the bounds a DC collects while it
// draws.
class PaintWnd : public CWnd {
public:
    int paints = 0;
    // Rectangle the last paint was asked to cover, in client coordinates.
    CRect lastPaint;
    // Changing it between two paints shows which pixels the second one really reached.
    COLORREF fill = RGB(200, 220, 240);
    // Fills the whole client area every time and leaves it to the paint DC to clip to the invalid
    // part. Reference repeats this background and line, so both have to change together.
    void OnPaint() override
    {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, fill);
        dc.MoveTo(5, 5);
        dc.LineTo(60, 40);
    }
};

// No parent, visible at once. A failed creation is recorded as a test failure, but the object is
// still returned.
std::unique_ptr<PaintWnd> MakePaintWnd(int w = 120, int h = 80)
{
    auto p = std::make_unique<PaintWnd>();
    EXPECT_TRUE(p->CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0));
    return p;
}

TEST(Paint, InvalidRectCollectsUntilUpdateWindow)
{
    auto w = MakePaintWnd();
    // Uses up the paint due after creation, so the counts and rectangles below start from a fully
    // valid window.
    w->UpdateWindow();
    EXPECT_EQ(w->paints, 1);
    CRect r;
    EXPECT_FALSE(w->GetUpdateRect(&r));
    CRect a(10, 10, 20, 20), b(30, 5, 40, 15);
    w->InvalidateRect(&a, FALSE);
    w->InvalidateRect(&b, FALSE);
    EXPECT_TRUE(w->GetUpdateRect(&r));
    // The two areas are joined into their bounding box: left 10 and bottom 20 come from a, top 5
    // and right 40 from b.
    EXPECT_EQ(r, CRect(10, 5, 40, 20));
    w->UpdateWindow();
    EXPECT_EQ(w->paints, 2);
    EXPECT_EQ(w->lastPaint, CRect(10, 5, 40, 20));
    w->UpdateWindow();  // nothing invalid: no paint
    EXPECT_EQ(w->paints, 2);
    CRect outside(500, 500, 600, 600);
    w->InvalidateRect(&outside);
    // The area is cut to the 120 x 80 client, which leaves nothing to paint.
    EXPECT_FALSE(w->GetUpdateRect(&r));
}

TEST(Paint, PaintDrawsOnlyInsideTheInvalidArea)
{
    auto w = MakePaintWnd();
    w->UpdateWindow();
    w->fill = RGB(0, 0, 255);
    CRect a(50, 50, 60, 60);
    w->InvalidateRect(&a, FALSE);
    w->UpdateWindow();
    QImage g;
    w->GrabClient(g);
    // The mask drops the alpha byte. QImage keeps red in the high byte, so blue reads as 0x0000FF.
    EXPECT_EQ(g.pixel(55, 55) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(g.pixel(70, 70) & 0xFFFFFF, 0xC8DCF0u);  // RGB(200, 220, 240) left as it was
}

// The window's own drawing as the gdi layer makes it, for comparison.
QImage Reference(int w, int h, const std::function<void(CDC&)>& draw)
{
    CImageDC dc(w, h);
    dc.FillSolidRect(0, 0, w, h, RGB(200, 220, 240));
    dc.MoveTo(5, 5);
    dc.LineTo(60, 40);
    draw(dc);
    // The copy is needed because the DC and its image end with this function.
    return dc.GetImage()->copy();
}

TEST(Paint, XorLineTwiceRestoresEveryPixelOnceInvertsTheGdiPixels)
{
    auto w = MakePaintWnd();
    w->UpdateWindow();
    QImage before;
    w->GrabClient(before);
    // XOR with white inverts a pixel: the background C8DCF0 turns into 37230F, and a second pass
    // brings it back. The old pen is selected again before the local one is destroyed.
    auto xorLine = [](CDC& dc) {
        CPen pen(PS_SOLID, 3, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.SetROP2(R2_XORPEN);
        dc.MoveTo(10, 70);
        dc.LineTo(110, 8);
        dc.SelectObject(old);
    };
    {
        // The inner scope releases the DC before the image is taken.
        CClientDC dc(w.get());
        xorLine(dc);
    }
    QImage once;
    w->GrabClient(once);
    const QImage expect = Reference(120, 80, xorLine);
    // Both images must have one size, as the loops take their limits from one and read the other.
    ASSERT_EQ(once.size(), expect.size());
    int changed = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            ASSERT_EQ(once.pixel(x, y) & 0xFFFFFF, expect.pixel(x, y) & 0xFFFFFF) << x << "," << y;
            changed += (once.pixel(x, y) != before.pixel(x, y));
        }
    // The line spans 100 columns and is three pixels wide, so this rules out a match where neither
    // side drew anything.
    EXPECT_GT(changed, 100);
    // The window's own pixels are untouched: a paint now keeps the feedback on top.
    w->Invalidate(FALSE);
    w->UpdateWindow();
    QImage repainted;
    w->GrabClient(repainted);
    EXPECT_EQ(repainted, once);
    {
        CClientDC dc(w.get());
        xorLine(dc);
    }
    QImage twice;
    w->GrabClient(twice);
    // The second line cancels the first in the overlay, even with a repaint in between.
    EXPECT_EQ(twice, before);
}

TEST(Paint, ClientDCInsidePaintDrawsWithThePaint)
{
    class Inner : public PaintWnd {
    public:
        void OnPaint() override
        {
            CPaintDC dc(this);
            // Opened while the paint DC is still alive. Its red block has to show after the paint,
            // at (5, 5).
            CClientDC other(this);
            other.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
        }
    } w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 40, 40), nullptr, 0));
    w.UpdateWindow();
    QImage g;
    w.GrabClient(g);
    EXPECT_EQ(g.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
}

TEST(Paint, ScrollWindowMovesPixelsAndInvalidatesTheUncovered)
{
    auto w = MakePaintWnd();
    w->UpdateWindow();
    // Moves the content up by 10, which uncovers the strip from 70 to 80 at the bottom. No paint
    // follows, so the strip can still be read as the update area.
    w->ScrollWindow(0, -10);
    CRect r;
    ASSERT_TRUE(w->GetUpdateRect(&r));
    EXPECT_EQ(r, CRect(0, 70, 120, 80));
}

TEST(Timers, SecondSetRestartsAndKillStops)
{
    LogWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    QElapsedTimer t;
    t.start();
    w.SetTimer(9092, 150);
    PumpEvents(60);
    // Had the first timer simply run on, its tick would come about 90 ms after this call, well
    // below the limit checked later.
    w.SetTimer(9092, 150);  // restarts: the first tick comes 150 ms after this
    const qint64 restarted = t.elapsed();
    while (w.calls.empty() && t.elapsed() < 3000)
        PumpEvents(5);
    ASSERT_EQ(w.Messages(), std::vector<UINT>({WM_TIMER}));
    EXPECT_EQ(w.calls[0].extra, 9092);
    // Five milliseconds are allowed for timer rounding.
    EXPECT_GE(t.elapsed() - restarted, 145);
    EXPECT_TRUE(w.KillTimer(9092));
    // More than two periods, so a timer that survived the kill would have added a call.
    PumpEvents(400);
    EXPECT_EQ(w.calls.size(), 1u);
    EXPECT_FALSE(w.KillTimer(9092));
}

TEST(Capture, CapturedWindowGetsTheMouseAndCancelModeReleases)
{
    LogWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    ASSERT_TRUE(b.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(100, 0, 150, 50), nullptr, 0));
    // The return value is the window that held the capture before; null means there was none.
    EXPECT_EQ(a.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    QMouseEvent ev(QEvent::MouseMove, QPointF(5, 6), QPointF(5, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent to the widget of b, yet a receives it, with the point converted to its own client area.
    // With the windows placed as above, (5, 6) in b is (105, 6) in a.
    QCoreApplication::sendEvent(b.GetWidget(), &ev);
    ASSERT_EQ(a.Messages(), std::vector<UINT>({WM_MOUSEMOVE}));
    EXPECT_TRUE(b.calls.empty());
    CPoint expect(5, 6);
    b.ClientToScreen(&expect);
    a.ScreenToClient(&expect);
    EXPECT_EQ(a.calls.back().pt, expect);
    b.SetCapture();
    // Taking the capture away tells the window that had it.
    EXPECT_EQ(a.Messages().back(), UINT(WM_CAPTURECHANGED));
    b.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(b.Messages().back(), UINT(WM_CAPTURECHANGED));
}

// A modal dialog takes the mouse also from a window that no object owns any more.
TEST(Capture, AModalDialogTakesTheMouseFromAWindowDetachedFromItsObject)
{
    CWnd a;
    ASSERT_TRUE(a.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    a.SetCapture();
    // The window lives on and still holds the mouse, but no CWnd stands for it now.
    HWND h = a.Detach();
    TestScript script;
    script.RunDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
    CPageSetupDialog ps;
    EXPECT_EQ(ps.DoModal(), IDCANCEL);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    CWnd b;
    // Attached again so that the window can be destroyed; Detach left nobody to do it.
    ASSERT_TRUE(b.Attach(h));
    b.DestroyWindow();
}

TEST(Cursors, StockIdsProgramPicturesAndTheCurrentCursor)
{
    HCURSOR arrow = AfxLoadCursor(IDC_ARROW, TRUE);
    EXPECT_EQ(AfxGetCursorShape(arrow), int(Qt::ArrowCursor));
    // Asking for the same stock id again gives the same handle.
    EXPECT_EQ(AfxLoadCursor(IDC_ARROW, TRUE), arrow);
    EXPECT_EQ(AfxGetCursorShape(AfxLoadCursor(IDC_SIZEWE, TRUE)), int(Qt::SizeHorCursor));
    EXPECT_EQ(AfxLoadCursor(12345, TRUE), nullptr);
    EXPECT_EQ(AfxLoadCursor(31999, FALSE), nullptr);  // no such picture
    const QString dir = QDir::tempPath() + QStringLiteral("/qv_cursor_test");
    QDir().mkpath(dir);
    QImage pic(16, 16, QImage::Format_ARGB32);
    pic.fill(Qt::black);
    // The hot spot travels as a text entry inside the PNG, and the file name below is the cursor's
    // id.
    pic.setText(QStringLiteral("HotSpot"), QStringLiteral("3,4"));
    ASSERT_TRUE(pic.save(dir + QStringLiteral("/31001.png")));
    AfxSetCursorFolder(CString(reinterpret_cast<const TCHAR*>(dir.utf16())));
    HCURSOR own = AfxLoadCursor(31001, FALSE);
    ASSERT_NE(own, nullptr);
    // A picture cursor has no stock shape, which is reported as -1.
    EXPECT_EQ(AfxGetCursorShape(own), -1);
    SetCursor(own);
    EXPECT_EQ(GetCursor(), own);
    EXPECT_EQ(SetCursor(arrow), own);
}

}  // namespace

namespace {

// The overlay repaints only what its drawing touched, from the DC's accumulated bounds.
TEST(Paint, BoundsFollowTheDrawing)
{
    CImageDC dc(400, 300);
    dc.SetBoundsRect(nullptr, DCB_RESET | DCB_ENABLE);
    CRect b;
    // Collecting is on, but nothing has been drawn, so there are no bounds yet.
    EXPECT_EQ(dc.GetBoundsRect(&b, 0), DCB_RESET);
    dc.MoveTo(10, 20);
    dc.LineTo(50, 60);
    ASSERT_EQ(dc.GetBoundsRect(&b, DCB_RESET), DCB_SET);
    EXPECT_TRUE(b.PtInRect(CPoint(10, 20)));
    // LineTo leaves out its end point, so the last pixel is (49, 59) and not (50, 60).
    EXPECT_TRUE(b.PtInRect(CPoint(49, 59)));
    // The line is 40 wide; the limit leaves some margin but rules out the whole 400 pixel device.
    EXPECT_LT(b.Width(), 60);
    EXPECT_EQ(dc.GetBoundsRect(&b, 0), DCB_RESET);  // emptied by the reset
    dc.TextOut(5, 5, CString(u"x"));  // drawing of unknown extent counts the whole device
    dc.GetBoundsRect(&b, DCB_RESET);
    EXPECT_EQ(b, CRect(0, 0, 400, 300));
    dc.SetBoundsRect(nullptr, DCB_DISABLE);
    dc.Rectangle(0, 0, 10, 10);
    // With collecting switched off the rectangle leaves no bounds behind.
    EXPECT_EQ(dc.GetBoundsRect(&b, 0), DCB_RESET);
}

}  // namespace

// The canvas in real windows on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): what the
// screen shows is the off-screen buffer, and a wheel notch from xdotool scrolls the canvas.
#include "canvas_view_support.h"
#include "../support/scoped_restore.h"
#include "../support/xdisplay_tools.h"

#include "action/foactionhooks.h"
#include "archive.h"
#include "file.h"
#include "forms/foeditboxshape.h"
#include "forms/foformcontrols.h"
#include "uiscript.h"
#include "barcode/pxbarcodeshapeex.h"
#include "controls.h"
#include "forms/fowndcontrolshape.h"
#include "grid/fopnewgridshape.h"
#include "inplace/foinplaceedit.h"
#include "inplace/foinplacevariants.h"
#include "manager/extabmodelmanager.h"
#include "page/foformprops.h"
#include "page/fotabpagemodel.h"
#include "property/fopropids.h"
#include "scrollbar.h"
#include "shellopen.h"
#include "windc.h"
#include "view/fopdrawwnd.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

QString N(int v) { return QString::number(v); }

using xdisplay::Tool;
using xdisplay::WaitFor;

// The sample's shapes are made by class name when it is read: their classes are linked through
// this reference.
const CRuntimeClass* const kSampleShapeClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

// Each test gets a new fixture object and so its own copy of the sample. A test may add shapes or
// switch design mode without changing the page that the next test loads.
class XDisplayCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is then not run, so m_pPage may stay
        // null here without harm. The display is checked first because nothing below makes sense
        // without it.
        if (!CanvasRealDisplay())
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // The tools divide the work: xdotool sends real pointer and key input through the X
        // server, import takes a picture of a window, and compare counts the pixels that differ.
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        // The lookup by name is the one that reading the sample depends on. Checking it first
        // makes an unregistered class fail here with its cause, not later as a page that lacks
        // shapes.
        for (const CRuntimeClass* pClass : kSampleShapeClasses)
            ASSERT_NE(CRuntimeClass::FromName(pClass->m_lpszClassName), nullptr);
        ASSERT_TRUE(m_template.LoadFromFile(CString::FromUtf8(QV_SOURCE_DIR "/examples/sample.kbt")));
        ASSERT_GT(m_template.GetPageCount(), 0);
        // The page is reached through m_template, and nothing in the fixture frees it. It is to be
        // used while m_template lives.
        m_pPage = m_template.GetPageAt(0);
        ASSERT_NE(m_pPage, nullptr);
    }

    // Shows the first page in a frame and waits until it is on the screen.
    std::unique_ptr<CanvasFrame> Show(int cx, int cy)
    {
        auto frame = std::make_unique<CanvasFrame>(m_pPage, cx, cy, 60, 60);
        QWidget* w = frame->Frame().GetWidget();
        // windowHandle() is null until the widget has a native window, so it is tested before
        // isExposed(). The check is an EXPECT because ASSERT macros can only return from void
        // functions, and this one returns the frame.
        EXPECT_TRUE(WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        frame->Settle(300);
        return frame;
    }

    // The client area of the view on the screen against the buffer: the AE count.
    QString CompareScreenWithBuffer(CanvasFrame& frame, const QString& tag)
    {
        // Both pictures are saved as PNG files and compared outside the program. The result is the
        // text that compare prints, and "0" means that not one pixel differs. The tag goes into
        // the file names, so several comparisons in one test keep their pictures apart.
        PageView& view = frame.View();
        CRect client;
        view.GetClientRect(&client);
        const QString dir = QDir::tempPath();
        const QString bufferFile = dir + QStringLiteral("/qv_canvas_buffer_") + tag + QStringLiteral(".png");
        const QString shotFile = dir + QStringLiteral("/qv_canvas_shot_") + tag + QStringLiteral(".png");
        // RGB32 drops the alpha channel, so the two files are compared by colour alone. A buffer
        // with unset alpha would otherwise differ from a screenshot that looks the same.
        EXPECT_TRUE(BufferImage(view, client).convertToFormat(QImage::Format_RGB32).save(bufferFile));
        // The geometry is width x height + left + top: a client area of 800 by 500 gives
        // "800x500+0+0".
        const QString crop = N(client.Width()) + QStringLiteral("x") + N(client.Height()) + QStringLiteral("+0+0");
        Tool(QStringLiteral("import"),
             {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), QStringLiteral("-crop"), crop, shotFile});
        QString err;
        // The output name "null:" throws the difference picture away. compare writes the metric to
        // its error stream, which is why the count is read from err and not from the standard
        // output.
        Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), bufferFile, shotFile, QStringLiteral("null:")},
             &err);
        return err.trimmed();
    }

    CExtTabModelManager m_template;
    CFODataModel* m_pPage = nullptr;
};

// The same page is compared in three states: unscaled, at twice the size, and at twice the size
// after a page down. Each comparison takes a fresh buffer picture and a fresh screenshot.
TEST_F(XDisplayCanvas, ScreenShowsTheBufferAtOneAndTwoHundredPercent)
{
    auto frame = Show(800, 500);
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("100")), QStringLiteral("0"));
    frame->Zoom(200);
    // The zoom is checked before the pictures are compared. If the zoom had not taken effect,
    // screen and buffer would still agree and the comparison alone would pass.
    EXPECT_EQ(frame->View().GetZoomPercent(), CSize(200, 200));
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("200")), QStringLiteral("0"));
    // Scrolled as well: the screen still shows the buffer.
    frame->View().ScrollLinesV(SB_PAGEDOWN, 1);
    frame->Settle(200);
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("200s")), QStringLiteral("0"));
}

TEST_F(XDisplayCanvas, WheelNotchScrollsOneWheelStep)
{
    auto frame = Show(400, 300);
    PageView& view = frame->View();
    // The start position is stored because the test measures a distance. It need not be zero for
    // the expectations below to hold.
    const CPoint before(view.GetScrollPos(SB_HORZ), view.GetScrollPos(SB_VERT));
    CRect wr;
    view.GetWindowRect(&wr);
    // The wheel event goes to the window under the pointer, so the pointer is first put 100 pixels
    // inside the view.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + 100), N(wr.top + 100)});
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});  // wheel down
    // The wait ends at the first change of the position. The events pumped after it give a second
    // step time to arrive, so the exact comparison below would notice a notch that scrolled twice.
    ASSERT_TRUE(WaitFor([&] { return view.GetScrollPos(SB_VERT) != before.y; }));
    PumpCanvasEvents(100);
    // One notch is three scroll lines: with a line of 10 the position must move by 30.
    EXPECT_EQ(view.GetScrollPos(SB_VERT) - before.y, 3 * view.m_nScrollLine);
    // The scroll bars and the view's own position are two readings of one state and must agree
    // after input from outside. The zoom check after it shows that a plain wheel notch does not
    // zoom.
    EXPECT_EQ(view.GetScrollPosition(), CPoint(view.GetScrollPos(SB_HORZ), view.GetScrollPos(SB_VERT)));
    EXPECT_EQ(view.GetZoomPercent(), CSize(100, 100));
}

TEST_F(XDisplayCanvas, DrawWndThumbDragScrollsTheCanvas)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"canvas window", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 360), nullptr, 0));
    CFOPDrawWnd wnd;
    // The page is attached before the child window is created, so the window comes up with its
    // model already in place.
    wnd.AttachModel(m_pPage);
    ASSERT_TRUE(wnd.CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    QWidget* top = frame.GetWidget();
    // The drag below aims at screen coordinates. Another window lying over the scroll bar would
    // take the input, so this one is activated and raised first.
    top->activateWindow();
    top->raise();
    ASSERT_TRUE(WaitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    PumpCanvasEvents(300);
    // The argument picks the bar: FALSE is the vertical one and TRUE the horizontal one, as the
    // trimming of the client area further down shows. Without a visible vertical bar there would
    // be no thumb to drag.
    ASSERT_TRUE(wnd.IsScrollBarVisible(FALSE));
    auto* bar = qobject_cast<QScrollBar*>(wnd.GetVertScrollBar()->GetWidget());
    ASSERT_NE(bar, nullptr);
    const int nBefore = wnd.GetScrollPosition().y;

    // The thumb's centre on the screen, dragged 60 pixels down.
    QStyleOptionSlider opt;
    // The style works out where the thumb is from the range, the value and the page step.
    // QScrollBar's own function for filling the option is protected, so the fields are copied by
    // hand. A missing field would put the computed thumb somewhere else than the painted one.
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    // subControlRect answers in the bar's own coordinates, while xdotool wants positions on the
    // screen, hence the mapping.
    const QPoint thumb = bar->mapToGlobal(
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(thumb.x()), N(thumb.y())});
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    // The offsets are 15, 30, 45 and 60. Events are handled after each move, so the bar sees a
    // drag in steps with the button held and not a single jump.
    for (int dy = 15; dy <= 60; dy += 15) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(thumb.x()), N(thumb.y() + dy)});
        PumpCanvasEvents(50);
    }
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    // The position is checked for a move in the right direction and not for an exact value, since
    // the distance for 60 pixels depends on the style's thumb and groove sizes.
    ASSERT_TRUE(WaitFor([&] { return wnd.GetScrollPosition().y > nBefore; }));
    PumpCanvasEvents(300);
    // The core's scroll position follows the thumb.
    EXPECT_EQ(wnd.GetScrollPosition().y, wnd.GetVertScrollBar()->GetScrollPos());
    // The position is held in three places: the bar, the window and what the host reports. The
    // test has them agree once the drag is over.
    EXPECT_EQ(wnd.GetHostScrollPos().y, wnd.GetScrollPosition().y);

    // The canvas area beside the bars on the screen is the buffer.
    wnd.UpdateWindow();
    // The repaint is forced and its events are handled before the buffer is read, so buffer and
    // screen are pictures of the same scroll position.
    PumpCanvasEvents(100);
    CRect client;
    wnd.GetClientRect(&client);
    // The client rectangle still includes the bars, which are widgets of their own and not part of
    // the buffer. The vertical bar is known to be visible here, so its width comes off without a
    // test. With a client width of 400 and a bar of 16, the compared part is 384 wide.
    client.right -= wnd.m_cxVScroll;
    if (wnd.IsScrollBarVisible(TRUE))
        client.bottom -= wnd.m_cyHScroll;
    const QString dir = QDir::tempPath();
    const QString bufferFile = dir + QStringLiteral("/qv_drawwnd_buffer.png");
    const QString shotFile = dir + QStringLiteral("/qv_drawwnd_shot.png");
    ASSERT_TRUE(BufferImage(wnd, client).convertToFormat(QImage::Format_RGB32).save(bufferFile));
    const QString crop = N(client.Width()) + QStringLiteral("x") + N(client.Height()) + QStringLiteral("+0+0");
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(wnd.GetWidget()->winId())), QStringLiteral("-crop"), crop, shotFile});
    QString err;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), bufferFile, shotFile, QStringLiteral("null:")},
         &err);
    EXPECT_EQ(err.trimmed(), QStringLiteral("0"));
}

TEST_F(XDisplayCanvas, ClicksSelectShapesAndShowTheirHandles)
{
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    // The 12 pixel margin leaves room for what is read around a handle: its frame lies 3 pixels
    // out and the probe beyond it 5 pixels out. Corners of the chosen shapes can then be probed
    // without leaving the picture.
    client.DeflateRect(12, 12);
    // LPtoDPRect changes the rectangle in place, so the helper works on its own copy and the shape
    // keeps its logical bounds.
    auto deviceRect = [&](CFODrawShape* p) {
        CRect rc = p->GetNormalRect();
        view.LPtoDPRect(&rc);
        return rc;
    };
    auto logical = [&](CPoint pt) {
        view.DPtoLPPoint(&pt);
        return pt;
    };
    // Two shapes of the page fully in view, each the topmost at its centre, apart from each other.
    std::vector<CFODrawShape*> shapes;
    // A shape must be at least 20 pixels each way, so that its corner handles stay clear of each
    // other and of its centre. It must also be the one that a hit test at its centre returns, or
    // the click below would select something lying over it.
    for (int i = 0; i < m_pPage->GetShapeCount() && shapes.size() < 2; ++i) {
        CFODrawShape* p = m_pPage->GetShapeAt(i);
        const CRect rc = deviceRect(p);
        CRect both;
        // The intersection equals the rectangle itself exactly when all of it is inside the client
        // area. A shape cut by the edge gives a smaller intersection and is passed over.
        if (rc.Width() < 20 || rc.Height() < 20 || !both.IntersectRect(rc, client) || both != rc ||
            m_pPage->HitTestShapes(logical(rc.CenterPoint())) != p)
            continue;
        if (!shapes.empty()) {
            // The first shape is grown by 8 pixels before the overlap test. If it ends at 100 it
            // counts as ending at 108, so the second shape cannot lie under the first one's
            // handles or under the probes 5 pixels out.
            CRect grown = deviceRect(shapes[0]);
            grown.InflateRect(8, 8);
            if (both.IntersectRect(grown, rc))
                continue;
        }
        shapes.push_back(p);
    }
    ASSERT_EQ(shapes.size(), 2u) << "the sample page has two separate shapes in view";
    // A point of the client area with no shape near it.
    CPoint ptEmpty(-1, -1);
    // The x of -1 means that nothing has been found yet. Both loop conditions test it, so the
    // first hit on the 10 pixel grid ends both loops, and a search without a hit is caught by the
    // assertion below.
    for (int y = client.top; y < client.bottom && ptEmpty.x < 0; y += 10)
        for (int x = client.left; x < client.right && ptEmpty.x < 0; x += 10) {
            CFOCompList near;
            m_pPage->CollectShapesNearPoint(logical(CPoint(x, y)), &near, FALSE);
            // Two questions are asked: whether a shape is hit at the point, and whether one lies
            // close to it. A point that is merely beside a shape could still select it when
            // clicked.
            if (!m_pPage->HitTestShapes(logical(CPoint(x, y))) && near.IsEmpty())
                ptEmpty = CPoint(x, y);
        }
    ASSERT_GE(ptEmpty.x, 0);

    CRect wr;
    view.GetWindowRect(&wr);
    // Key down, click and key up go to xdotool in one call. Shift is therefore held exactly around
    // the click and is released again before the next one.
    auto click = [&](CPoint pt, bool bShift) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + pt.x), N(wr.top + pt.y)});
        PumpCanvasEvents(50);
        QStringList args;
        if (bShift)
            args << QStringLiteral("keydown") << QStringLiteral("shift");
        args << QStringLiteral("click") << QStringLiteral("1");
        if (bShift)
            args << QStringLiteral("keyup") << QStringLiteral("shift");
        Tool(QStringLiteral("xdotool"), args);
    };
    // If the tool leaves no readable file, the QImage is null and stays null through the
    // conversion. That is what the assertion on the first picture looks for.
    auto screenshot = [&](const QString& tag) {
        const QString file = QDir::tempPath() + QStringLiteral("/qv_canvas_click_") + tag + QStringLiteral(".png");
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    // The fills of a resize handle and of a frame handle.
    const QRgb azure = qRgb(0, 176, 255);
    const QRgb green = qRgb(128, 224, 102);
    // The 7 x 7 mark of a handle at a device point: its fill inside, its frame 3 pixels out, and
    // diagonally outside the shape beyond the frame what the screen showed before.
    auto expectHandle = [&](const QImage& shot, const QImage& before, CPoint pt, CPoint out) {
        SCOPED_TRACE(testing::Message() << "handle at " << pt.x << ", " << pt.y);
        const QRgb fill = shot.pixel(pt.x, pt.y);
        EXPECT_TRUE(fill == azure || fill == green) << std::hex << fill;
        EXPECT_EQ(shot.pixel(pt.x + 1, pt.y + 1), fill);
        for (const CPoint& d : {CPoint(-3, 0), CPoint(3, 0), CPoint(0, -3), CPoint(0, 3)})
            EXPECT_NE(shot.pixel(pt.x + d.x, pt.y + d.y), fill);
        // For a corner at (100, 50) with the outward diagonal (-1, -1) this is (95, 45). It lies
        // outside both the shape and the mark, so it must be unchanged since the earlier picture,
        // which shows that the mark is no larger than expected.
        const CPoint beyond(pt.x + 5 * out.x, pt.y + 5 * out.y);
        EXPECT_EQ(shot.pixel(beyond.x, beyond.y), before.pixel(beyond.x, beyond.y));
    };
    // The corners of a rectangle, each with its outward diagonal.
    auto corners = [](const CRect& rc) {
        return std::vector<std::pair<CPoint, CPoint>>{{rc.TopLeft(), CPoint(-1, -1)},
                                                      {CPoint(rc.right, rc.top), CPoint(1, -1)},
                                                      {rc.BottomRight(), CPoint(1, 1)},
                                                      {CPoint(rc.left, rc.bottom), CPoint(-1, 1)}};
    };
    // This picture without a selection is the reference for all later ones: for the pixels beyond
    // the handles and for the corners after the selection has been cleared.
    const QImage before = screenshot(QStringLiteral("before"));
    ASSERT_FALSE(before.isNull());

    // A click selects the first shape; its corners show handle marks.
    click(deviceRect(shapes[0]).CenterPoint(), false);
    // The selection can change before the click is over. Waiting for track mode 0 as well means
    // that the release has been handled and no drag is under way when the picture is taken.
    ASSERT_TRUE(WaitFor([&] { return view.GetSelectionCount() == 1 && view.m_nTrackMode == 0; }));
    EXPECT_EQ(view.GetFirstSelected(), shapes[0]);
    frame->Settle(200);
    const QImage one = screenshot(QStringLiteral("one"));
    for (const auto& [pt, out] : corners(deviceRect(shapes[0])))
        expectHandle(one, before, pt, out);

    // Shift adds the second; the frame of the multiple selection has its marks at the corners
    // of both shapes' bounds.
    click(deviceRect(shapes[1]).CenterPoint(), true);
    // The count of 2 shows that Shift extended the selection. A plain click on the second shape
    // would have replaced the first one and left the count at 1.
    ASSERT_TRUE(WaitFor([&] { return view.GetSelectionCount() == 2 && view.m_nTrackMode == 0; }));
    frame->Settle(200);
    const QImage two = screenshot(QStringLiteral("two"));
    CRect rcBoth;
    // The bounds are joined in logical coordinates and converted once, so the corners are those of
    // the common frame and not of two separately rounded rectangles.
    rcBoth.UnionRect(shapes[0]->GetNormalRect(), shapes[1]->GetNormalRect());
    view.LPtoDPRect(&rcBoth);
    for (const auto& [pt, out] : corners(rcBoth))
        expectHandle(two, before, pt, out);

    // A click on empty canvas clears them: the screen is what it was before.
    click(ptEmpty, false);
    ASSERT_TRUE(WaitFor([&] { return view.GetSelectionCount() == 0 && view.m_nTrackMode == 0; }));
    frame->Settle(200);
    const QImage none = screenshot(QStringLiteral("none"));
    // The corners are where marks were painted a moment ago, so these pixels would show a mark
    // that had not been erased.
    for (const auto& [pt, out] : corners(rcBoth))
        EXPECT_EQ(none.pixel(pt.x, pt.y), before.pixel(pt.x, pt.y));
}

TEST_F(XDisplayCanvas, DragOnEmptyCanvasXorsTheBandAndLeavesNoOldBand)
{
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    // The strip taken by the rulers is left out of the search and of the pixel comparison, with 2
    // pixels to spare: a thickness of 20 gives 22. Without rulers it is 0.
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    auto logical = [&](CPoint pt) {
        view.DPtoLPPoint(&pt);
        return pt;
    };
    // An empty point with room for the drag, well inside the client area (no auto-scroll).
    CPoint ptPress(-1, -1);
    // The two drags reach at most 120 pixels right and 130 down from the press point. Asking for
    // 140 leaves 10 to spare, and the further margin of 40 keeps the pointer away from the edges
    // where scrolling would start.
    for (int y = client.top + nRuler + 40; y + 140 < client.bottom - 40 && ptPress.x < 0; y += 10)
        for (int x = client.left + nRuler + 40; x + 140 < client.right - 40 && ptPress.x < 0; x += 10) {
            CFOCompList near;
            const CPoint lp = logical(CPoint(x, y));
            if (!m_pPage->HitTestShapes(lp) && !m_pPage->CollectShapesNearPoint(lp, &near, FALSE) && near.IsEmpty())
                ptPress = CPoint(x, y);
        }
    ASSERT_GE(ptPress.x, 0) << "the sample page has an empty area in view";
    CRect wr;
    view.GetWindowRect(&wr);
    // Input from xdotool arrives some time after the tool has ended. Waiting until the canvas has
    // recorded exactly this point keeps later checks from running before the move. The ASSERT
    // leaves only this lambda; the test itself goes on after a failure.
    auto moveTo = [&](CPoint pt) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + pt.x), N(wr.top + pt.y)});
        ASSERT_TRUE(WaitFor([&] { return view.m_ptMouseMove == pt; }));
        PumpCanvasEvents(50);
    };
    auto screenshot = [&](const QString& tag) {
        const QString file = QDir::tempPath() + QStringLiteral("/qv_canvas_band_") + tag + QStringLiteral(".png");
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    // Changed pixels lie on the band's outline (right and bottom edges included), and each side
    // of the outline has some.
    auto expectBand = [&](const QImage& shot, const QImage& before, CPoint a, CPoint b) {
        const CRect band(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        int sides[4] = {0, 0, 0, 0};
        int nOff = 0;
        for (int y = nRuler; y < shot.height() && y < before.height(); ++y)
            for (int x = nRuler; x < shot.width() && x < before.width(); ++x) {
                if (shot.pixel(x, y) == before.pixel(x, y))
                    continue;
                // CRect treats right and bottom as outside, but the band's line is drawn on them,
                // so the comparison includes both edges.
                const bool bIn = x >= band.left && x <= band.right && y >= band.top && y <= band.bottom;
                const bool bEdge =
                    bIn && (x == band.left || x == band.right || y == band.top || y == band.bottom);
                if (!bEdge) {
                    ++nOff;
                    continue;
                }
                // A pixel on a corner counts for both of its sides. The counts are compared only
                // with zero, so this does no harm.
                sides[0] += x == band.left;
                sides[1] += x == band.right;
                sides[2] += y == band.top;
                sides[3] += y == band.bottom;
            }
        EXPECT_EQ(nOff, 0) << "changed pixels off the band's outline";
        for (int n : sides)
            EXPECT_GT(n, 0);
    };

    // The pointer goes to the press point before the reference picture is taken. Anything that
    // changes merely because the pointer is there is then in both pictures and is not taken for
    // part of the band.
    moveTo(ptPress);
    const QImage before = screenshot(QStringLiteral("before"));
    ASSERT_FALSE(before.isNull());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    // Track mode 1 is the state after the press and before any movement. The first move turns it
    // into 2, which the test checks before it looks at the band.
    ASSERT_TRUE(WaitFor([&] { return view.m_nTrackMode == 1; }));
    const CPoint ptFirst(ptPress.x + 120, ptPress.y + 80);
    moveTo(ptFirst);
    EXPECT_EQ(view.m_nTrackMode, 2);
    expectBand(screenshot(QStringLiteral("mid")), before, ptPress, ptFirst);
    // A further move: the old band is gone, only the new one is on the screen.
    const CPoint ptSecond(ptPress.x + 60, ptPress.y + 130);
    // The second band is 60 by 130 after one of 120 by 80, so it is narrower and taller. The old
    // right edge, 120 pixels from the press point, lies outside the new band, and any remainder of
    // it is counted as a change off the outline.
    moveTo(ptSecond);
    expectBand(screenshot(QStringLiteral("further")), before, ptPress, ptSecond);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    PumpCanvasEvents(50);
}

// The pointer moved by xdotool onto a client point of the view, waited for by the canvas.
void XDisplayMoveTo(PageView& view, CPoint pt)
{
    // The window's corner on the screen is added to the client point to get the position for
    // xdotool. It is read afresh on each call, so a window that has moved is still hit.
    CRect wr;
    view.GetWindowRect(&wr);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + pt.x), N(wr.top + pt.y)});
    // A timeout is recorded as a failure but does not stop the function, so a drag that uses it
    // still reaches its release and the button does not stay down.
    EXPECT_TRUE(WaitFor([&] { return view.m_ptMouseMove == pt; }));
    PumpCanvasEvents(30);
}

// A drag of xdotool from one client point to another with the left button down, each step
// waited for by the canvas.
void XDisplayDrag(PageView& view, CPoint from, CPoint to)
{
    auto moveTo = [&](CPoint pt) { XDisplayMoveTo(view, pt); };
    moveTo(from);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    PumpCanvasEvents(50);
    // The pointer moves in quarters of the way. From 100 to 300 the stops are 150, 200, 250 and
    // 300. Multiplying before dividing makes the last stop exactly the end point, also when the
    // distance is not a multiple of 4: from 0 to 10 they are 2, 5, 7 and 10.
    for (int i = 1; i <= 4; ++i)
        moveTo(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
    // Nothing is waited for after the release. What it brings about differs from tool to tool, so
    // each caller waits for its own result.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
}

TEST_F(XDisplayCanvas, BandAroundTwoShapesSelectsBothAndLeavesNoBand)
{
    auto frame = Show(800, 700);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    CRect inner = client;
    // The band must stay clear of the rulers on the left and top and 4 pixels away from the other
    // edges, so that all of it can be dragged inside the view.
    inner.DeflateRect(nRuler + 4, nRuler + 4, 4, 4);
    auto deviceRect = [&](CRect rc) {
        view.LPtoDPRect(&rc);
        return rc;
    };
    auto logical = [&](CPoint pt) {
        view.DPtoLPPoint(&pt);
        return pt;
    };
    // The press must land on empty canvas. On a shape, or close to one, it could start something
    // other than a selection band.
    auto emptyAt = [&](CPoint pt) {
        CFOCompList near;
        const CPoint lp = logical(pt);
        return !m_pPage->HitTestShapes(lp) && !m_pPage->CollectShapesNearPoint(lp, &near, FALSE) && near.IsEmpty();
    };
    // Two shapes whose bounds, 24 pixels out, make a band in view around them alone, with an
    // empty corner to press on.
    CFODrawShape* pFound[2] = {nullptr, nullptr};
    CRect band;
    CPoint from, to;
    const int n = m_pPage->GetShapeCount();
    // Pairs are tried with j above i, so no pair is tried twice and no shape is paired with
    // itself. pFound[0] also serves as the flag that ends both loops.
    for (int i = 0; i < n && !pFound[0]; ++i)
        for (int j = i + 1; j < n && !pFound[0]; ++j) {
            CFODrawShape* a = m_pPage->GetShapeAt(i);
            CFODrawShape* b = m_pPage->GetShapeAt(j);
            CRect rc;
            rc.UnionRect(deviceRect(a->GetNormalRect()), deviceRect(b->GetNormalRect()));
            // The 24 pixels put the corner that is pressed well outside both shapes and make the
            // band enclose them fully.
            rc.InflateRect(24, 24);
            CRect both;
            if (!both.IntersectRect(rc, inner) || both != rc)
                continue;
            CRect rcLogical = rc;
            view.DPtoLPRect(&rcLogical);
            CFOCompList inside;
            // The page is asked what a band of this size would contain. A count other than 2 means
            // that some other shape would be selected too, or that one of the pair would not be.
            if (m_pPage->CollectShapesInRect(&inside, rcLogical, TRUE, TRUE) != 2)
                continue;
            // Two drags span the same band: from the top left down, and from the bottom right up.
            // The second is used when the first starting corner is not empty.
            const CPoint corners[2][2] = {{rc.TopLeft(), rc.BottomRight()}, {rc.BottomRight(), rc.TopLeft()}};
            for (const auto& c : corners)
                if (!pFound[0] && emptyAt(c[0])) {
                    pFound[0] = a;
                    pFound[1] = b;
                    band = rc;
                    from = c[0];
                    to = c[1];
                }
        }
    ASSERT_NE(pFound[0], nullptr) << "the sample page has two shapes that a band can take alone";

    auto screenshot = [&](const QString& tag) {
        const QString file = QDir::tempPath() + QStringLiteral("/qv_canvas_select_") + tag + QStringLiteral(".png");
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    };
    XDisplayDrag(view, from, to);
    // The release ends the drag and makes the selection, so both are waited for. The count alone
    // would not say which shapes were taken, hence the lookups that follow.
    ASSERT_TRUE(WaitFor([&] { return view.m_nTrackMode == 0 && view.GetSelectionCount() == 2; }));
    EXPECT_TRUE(view.m_listSelected.Find(pFound[0]) && view.m_listSelected.Find(pFound[1]));
    // A capture that stayed behind after the drag would keep sending the mouse to this view.
    EXPECT_FALSE(view.HasCapture());
    frame->Settle(200);
    const QImage after = screenshot(QStringLiteral("after"));
    ASSERT_FALSE(after.isNull());

    // The frame of the two has its handle marks at the corners of their bounds.
    const QRgb azure = qRgb(0, 176, 255);
    const QRgb green = qRgb(128, 224, 102);
    CRect rcBoth;
    rcBoth.UnionRect(pFound[0]->GetNormalRect(), pFound[1]->GetNormalRect());
    rcBoth = deviceRect(rcBoth);
    for (const CPoint& pt : {rcBoth.TopLeft(), CPoint(rcBoth.right, rcBoth.top), rcBoth.BottomRight(),
                             CPoint(rcBoth.left, rcBoth.bottom)}) {
        SCOPED_TRACE(testing::Message() << "corner " << pt.x << ", " << pt.y);
        const QRgb fill = after.pixel(pt.x, pt.y);
        EXPECT_TRUE(fill == azure || fill == green) << std::hex << fill;
    }
    // No band is left: the screen shows the buffer, which never holds the XOR feedback.
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("bandselect")), QStringLiteral("0"));
}

TEST_F(XDisplayCanvas, ZoomToolDragMakesTheRectangleFillTheView)
{
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    const CPoint from(client.left + nRuler + 100, client.top + nRuler + 80);
    const CPoint to(from.x + 200, from.y + 120);
    CRect rcLogical(from, to);
    // The dragged rectangle is put into logical coordinates before the zoom. Afterwards the same
    // device points stand for other places on the page, and the expectation could no longer be
    // computed from them.
    view.DPtoLPRect(&rcLogical);
    rcLogical.NormalizeRect();
    const int nZoomBefore = view.GetZoomPercent().cx;
    // The tool is chosen by setting the track mode directly, which has to be done before the press
    // that reads it.
    view.m_nTrackMode = 3;
    XDisplayDrag(view, from, to);
    // The mode is still 3 after the drag, so the tool stays active and the mode alone would
    // satisfy the wait at once. The changed zoom percentage is what shows that the release has
    // been handled.
    ASSERT_TRUE(WaitFor([&] { return view.m_nTrackMode == 3 && view.GetZoomPercent().cx != nZoomBefore; }));
    EXPECT_FALSE(view.HasCapture());
    frame->Settle(300);
    // The rectangle now spans the view on one axis, centred, and lies within it on the other.
    CRect rc = rcLogical;
    view.LPtoDPRect(&rc);
    CRect visible = client;
    visible.left += nRuler;
    visible.top += nRuler;
    // One axis is enough, since the zoom keeps the proportions and the rectangle seldom has those
    // of the view. Nine tenths allows for rounding and a margin: in a visible width of 780 the
    // rectangle must be at least 702 wide.
    const bool bWide = rc.Width() >= visible.Width() * 9 / 10, bHigh = rc.Height() >= visible.Height() * 9 / 10;
    EXPECT_TRUE(bWide || bHigh) << rc.Width() << " x " << rc.Height() << " in " << visible.Width() << " x "
                                << visible.Height();
    // The centre may be off by a tenth of the client size, which is 80 pixels for a width of 800.
    // The comparison is with the whole client area, whose centre the rulers shift a little from
    // that of the visible part.
    EXPECT_LE(std::abs(rc.CenterPoint().x - client.CenterPoint().x), client.Width() / 10);
    EXPECT_LE(std::abs(rc.CenterPoint().y - client.CenterPoint().y), client.Height() / 10);
    // Two pixels of overhang are allowed on each side for the rounding between logical and device
    // coordinates. More would mean that part of the chosen rectangle is cut off.
    EXPECT_GE(rc.left, client.left - 2);
    EXPECT_LE(rc.right, client.right + 2);
    EXPECT_GE(rc.top, client.top - 2);
    EXPECT_LE(rc.bottom, client.bottom + 2);
    // What the screen shows is the zoomed buffer.
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("zoomband")), QStringLiteral("0"));
}

// The status line of a main frame: with one, the page tells its canvases of every action.
class XDisplayStatusLine : public FOMainFrameStatus {
public:
    // The text is dropped: the test needs a status line to be present, not what it says.
    void SetMessageText(const CString&) override {}
};

TEST_F(XDisplayCanvas, RectangleToolDragCreatesTheShapeOnTheScreen)
{
    XDisplayStatusLine status;
    // This is declared after status and is therefore destroyed before it. The global slot gets its
    // old value back while the object it pointed to still exists.
    ScopedRestore<FOMainFrameStatus*> statusSlot(&FOSetMainFrameStatus, &status);
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    const CPoint from(client.left + nRuler + 120, client.top + nRuler + 90);
    const CPoint to(from.x + 160, from.y + 100);
    // The expected bounds are computed from the two drag points before the drag, independently of
    // what the tool makes of them.
    CRect rcLogical(from, to);
    view.DPtoLPRect(&rcLogical);
    rcLogical.NormalizeRect();
    const int nBefore = m_pPage->GetShapeCount();
    // Both kinds of snapping are turned off. Either could pull a corner further than the 2 units
    // that the comparison of the bounds allows.
    view.m_bSnapToShapes = FALSE;
    m_pPage->GetFormProperties()->m_bSnapToGrid = FALSE;
    // The shape type and the tool's track mode are set directly and before the press. The drag
    // then creates a shape whose type must read back as 30.
    view.m_nDrawShapeType = 30;
    view.m_nTrackMode = 23;
    XDisplayDrag(view, from, to);
    ASSERT_TRUE(WaitFor([&] { return view.m_nTrackMode == 0 && m_pPage->GetShapeCount() == nBefore + 1; }));
    // A new shape goes to the end of the page's list, so its index is the old count: with 12
    // shapes before, the new one is at 12.
    CFODrawShape* pMade = m_pPage->GetShapeAt(nBefore);
    EXPECT_EQ(pMade->GetShapeType(), 30);
    const CRect rcMade = pMade->GetBoundRect();
    EXPECT_LE(std::abs(rcMade.left - rcLogical.left), 2);
    EXPECT_LE(std::abs(rcMade.top - rcLogical.top), 2);
    EXPECT_LE(std::abs(rcMade.right - rcLogical.right), 2);
    EXPECT_LE(std::abs(rcMade.bottom - rcLogical.bottom), 2);
    EXPECT_FALSE(view.HasCapture());
    frame->Settle(300);
    const QString file = QDir::tempPath() + QStringLiteral("/qv_canvas_rectangle_tool.png");
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), file});
    EXPECT_FALSE(QImage(file).isNull());
    // The new shape is in the buffer, and the screen shows the buffer without feedback left.
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("rectangletool")), QStringLiteral("0"));
    // The screen shows the outline of the new shape at its place.
    const QImage shot(file);
    CRect rcDevice = rcMade;
    view.LPtoDPRect(&rcDevice);
    // The probe is the middle of the top edge, away from the corners where handles of a selected
    // shape would cover the outline. A grey value below 128 means a dark line.
    const QRgb edge = shot.convertToFormat(QImage::Format_RGB32).pixel(rcDevice.CenterPoint().x, rcDevice.top);
    EXPECT_LT(qGray(edge), 128) << std::hex << edge;
}

// A window-control shape whose window is a white edit box.
class EditHostingShape : public CFOWndControlShape {
public:
    // The edit box is handed to the shape once it has been created. If creation fails nobody has
    // taken it yet, so it is deleted here and FALSE reports that there is no window.
    BOOL CreateControlWindow(CWnd* pParent) override
    {
        auto* pEdit = new CEdit;
        // The 20 by 20 rectangle is provisional. The test expects the window to have the place
        // that follows from the shape once the shape has been drawn.
        if (!pEdit->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), pParent, 4242)) {
            delete pEdit;
            return FALSE;
        }
        TakeControlWindow(pEdit);
        return TRUE;
    }
};

// The host window paints itself green.
class GreenHost : public CWnd {
public:
    // The colour is one that the edit box does not have, so a pixel tells whether it belongs to
    // the host or to the control.
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 160, 0));
    }
};

// This test builds its own page and sends no input, so it needs neither the sample nor xdotool and
// checks only for import.
TEST(XDisplayWndControl, WindowFollowsTheShapeItsVisibilityAndDesignMode)
{
    if (!CanvasRealDisplay())
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        GTEST_SKIP() << "import is not installed";
    GreenHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(200, 200, 400, 340), nullptr, 0));
    QWidget* pHost = host.GetWidget();
    ASSERT_TRUE(WaitFor([&] { return pHost->windowHandle() && pHost->windowHandle()->isExposed(); }));

    CFODataModel page;
    auto* pShape = new EditHostingShape;
    pShape->Create(CRect(0, 0, 100, 60));
    page.AddShape(pShape);
    // The window is not made when the shape is created or added. This call makes it as a child of
    // the host.
    FOCreatePageControlWindows(&page, &host);
    CWnd* pWindow = pShape->GetControlWindow();
    ASSERT_NE(pWindow, nullptr);

    // Drawing goes to an off-screen image, so nothing of the shape itself is painted on the host.
    // What matters is the side effect: OnDraw puts the control window in its place.
    CImageDC dc(200, 140);
    pShape->OnDraw(&dc);
    xdisplay::Pump(300);
    CRect rc;
    pWindow->GetWindowRect(&rc);
    host.ScreenToClient(&rc);
    // The window lies 10 units inside the shape on each side: a shape of 100 by 60 at the origin
    // gives an 80 by 40 window from (10, 10) to (90, 50).
    EXPECT_EQ(rc, CRect(10, 10, 90, 50));
    EXPECT_TRUE(pWindow->IsWindowVisible());
    // On the screen: the white box inside the green host.
    const QString shot = QDir::tempPath() + QStringLiteral("/qv_wndcontrol_shot.png");
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(pHost->winId())), QStringLiteral("-crop"),
                                    QStringLiteral("200x140+0+0"), shot});
    const QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // (50, 30) is the middle of the edit box. (5, 5) is inside the shape's bounds but outside the
    // window, so the host's colour shows there.
    EXPECT_EQ(QColor(image.pixel(50, 30)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 160, 0));
    QFile::remove(shot);

    pShape->SetPropBool(P_ID_VISIBLE, FALSE);
    // The visibility is checked after a draw, since OnDraw is where the shape passes its state on
    // to the window. Design mode below needs no draw and is checked right after the switch.
    pShape->OnDraw(&dc);
    EXPECT_FALSE(pWindow->IsWindowVisible());
    pShape->SetPropBool(P_ID_VISIBLE, TRUE);
    pShape->OnDraw(&dc);
    EXPECT_TRUE(pWindow->IsWindowVisible());

    page.SetDesignMode(TRUE);
    EXPECT_FALSE(pWindow->IsWindowEnabled());
    page.SetDesignMode(FALSE);
    EXPECT_TRUE(pWindow->IsWindowEnabled());

    // The control windows are destroyed while the host still exists, and the shape must no longer
    // hold a pointer to its window afterwards.
    FODestroyPageControlWindows(&page);
    EXPECT_EQ(pShape->GetControlWindow(), nullptr);
    host.DestroyWindow();
}

}  // namespace

TEST_F(XDisplayCanvas, HoldingAGridsDownArrowScrollsItsBody)
{
    auto* pGrid = new CFOPNewGridShape;
    pGrid->Create(CRect(20, 20, 320, 220), CString(u"grid"));
    // Inserting at the index equal to the count puts the grid behind the last shape in the list,
    // and so on top where shapes overlap.
    ASSERT_TRUE(m_pPage->InsertShape(pGrid, m_pPage->GetShapeCount()));
    m_pPage->SetDesignMode(FALSE);
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    // The arrow's rectangle comes from the grid's layout in logical units and is converted for the
    // pointer below. An empty one would mean that the grid shows no arrow to press.
    CRect arrow = pGrid->GetLayout().rects[FOP_GR_DOWN_ARROW];
    ASSERT_FALSE(arrow.IsRectEmpty());
    view.LPtoDPRect(&arrow);
    CRect wr;
    view.GetWindowRect(&wr);
    const CPoint pt = arrow.CenterPoint();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + pt.x), N(wr.top + pt.y)});
    PumpCanvasEvents(50);
    ASSERT_EQ(pGrid->GetScrollPosition().y, 0);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return pGrid->GetScrollPosition().y > 0; }));
    // The button stays down for 600 ms, well past the delay before the repeat, so many further
    // steps have time to follow the first.
    PumpCanvasEvents(600);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    PumpCanvasEvents(100);
    // One step is 6 pixels; the repeat after 250 ms goes on every 10 ms.
    EXPECT_GT(pGrid->GetScrollPosition().y, 6);
    // The position is read after the release and again 200 ms later. At one step every 10 ms a
    // repeat that had not stopped would have moved it about 20 times by then.
    const int nAfter = pGrid->GetScrollPosition().y;
    PumpCanvasEvents(200);
    EXPECT_EQ(pGrid->GetScrollPosition().y, nAfter);
    EXPECT_TRUE(pGrid->GetButtonStates().Get(FOP_GH_DOWN));
    m_pPage->SetDesignMode(TRUE);
}

// The second press of a double click on a grid's header or scroll arrow is a press as the first
// one was, in the designer as in form mode: the header sorts again (the other way), the arrow
// steps again.
TEST_F(XDisplayCanvas, TheSecondPressOfADoubleClickOnAGridIsAPressToo)
{
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    struct Row {
        const char* name;
        BOOL bDesign;
        BOOL bHeader;
    };
    const Row rows[] = {
        {"form mode, header", FALSE, TRUE},
        {"form mode, down arrow", FALSE, FALSE},
        {"design mode, header", TRUE, TRUE},
        {"design mode, down arrow", TRUE, FALSE},
    };
    // Each case gets a grid of its own, so the sort direction and the scroll position start fresh
    // and the expected values do not depend on the case before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* pGrid = new CFOPNewGridShape;
        const std::vector<FOPGridColumnDesc> desc{{FOP_GRID_TEXT, CString(u"T"), 100, 0}, {FOP_GRID_TEXT, CString(u"U"), 100, 0}};
        pGrid->CreateWithColumns(CRect(20, 20, 320, 220), CString(u"grid"), desc, 30);
        // The layout is computed now because the column and arrow rectangles are read from it
        // below.
        pGrid->RecalcLayout();
        ASSERT_TRUE(m_pPage->InsertShape(pGrid, m_pPage->GetShapeCount()));
        m_pPage->SetDesignMode(row.bDesign);
        view.InvalidateDocRect(FALSE, FALSE, nullptr);
        frame->Settle(100);
        const CRect c0 = pGrid->CalcColumnRect(0);
        // The target in the header is 10 to 20 units from the column's left edge and 2 units from
        // its top and bottom. Its centre is well away from the borders of the column, where a
        // press might mean something else.
        CRect rc = row.bHeader ? CRect(c0.left + 10, c0.top + 2, c0.left + 20, c0.bottom - 2)
                               : pGrid->GetLayout().rects[FOP_GR_DOWN_ARROW];
        ASSERT_FALSE(rc.IsRectEmpty());
        view.LPtoDPRect(&rc);
        rc.NormalizeRect();
        XDisplayMoveTo(view, rc.CenterPoint());
        // One xdotool call sends both clicks 60 ms apart, close enough together to be taken for a
        // double click.
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                         QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
        PumpCanvasEvents(700);
        if (row.bHeader)
            EXPECT_EQ(pGrid->GetColumn(0)->m_nSortDirection, 2);
        else  // steps of 6: the first press, and the double click's command and its press
            EXPECT_EQ(pGrid->GetScrollPosition().y, 18);
        // The view lets go of the grid first, by ending any tracking and clearing the selection.
        // Only then is the grid removed from the page, so the view does not keep a pointer to a
        // shape that has left it.
        view.ResetToIdle();
        view.ClearSelection(FALSE, TRUE, TRUE);
        m_pPage->RemoveShape(pGrid);
    }
    m_pPage->SetDesignMode(TRUE);
}

namespace {

FOInplaceEditor* XDisplayNewCaptionEditor(CFODrawShape* pShape) { return new CFOInplaceEdit(pShape); }

// The caption editor of the programs while it lives.
class XDisplayCaptionEditors {
public:
    // The initialiser reads the old hook before the body replaces it. The hook is global, so an
    // object of this class has to live as long as the test needs the editor.
    XDisplayCaptionEditors() : m_pfnOld(FOGetShapeUIHooks().pfnCreateInplaceEditor)
    {
        FOGetShapeUIHooks().pfnCreateInplaceEditor = &XDisplayNewCaptionEditor;
    }
    ~XDisplayCaptionEditors() { FOGetShapeUIHooks().pfnCreateInplaceEditor = m_pfnOld; }

private:
    // The type is taken from the hook's own declaration, so it follows any change of the
    // function's signature.
    decltype(FOShapeUIHooks::pfnCreateInplaceEditor) m_pfnOld;
};

}  // namespace

TEST_F(XDisplayCanvas, DoubleClickTypingAndAClickElsewhereCommitTheCaption)
{
    // Being declared before the frame, this is destroyed after it, so the hook stays in place for
    // the whole life of the view.
    XDisplayCaptionEditors editors;
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    const CPoint at(client.left + nRuler + 200, client.top + nRuler + 150);
    // The shape is 120 by 60 device pixels around the point that is double-clicked, which puts the
    // click at its centre.
    CRect rc(at.x - 60, at.y - 30, at.x + 60, at.y + 30);
    view.DPtoLPRect(&rc);
    rc.NormalizeRect();
    CFODrawShape* pShape = m_pPage->AddNewShape(30, rc, CString());
    ASSERT_NE(pShape, nullptr);
    // The caption starts empty, so the text read later can be compared with exactly what was
    // typed.
    pShape->SetCaption(CString());
    view.InvalidateDocRect(FALSE, FALSE, nullptr);
    frame->Settle(100);
    // The count is taken after the shape has been added, so that the adding does not enter into it
    // and the whole caption edit must account for exactly one new undo step.
    const int nUndo = m_pPage->GetHistory().GetUndoRing().GetCount();

    auto moveTo = [&](CPoint pt) { XDisplayMoveTo(view, pt); };
    moveTo(at);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                     QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    // The view and the shape each record the edit, and typing may start only when both do. Keys
    // sent earlier would go to the canvas and not to the editor.
    ASSERT_TRUE(WaitFor([&] { return view.m_pEditTextShape == pShape && pShape->GetInplaceEditor(); }));
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                     QStringLiteral("Hello")});
    // The typed letters arrive one by one, so the text is polled until it is complete. Without an
    // editor the string stays empty and the wait goes on.
    EXPECT_TRUE(WaitFor([&] {
        CString strText;
        if (FOInplaceEditor* pEditor = pShape->GetInplaceEditor())
            pEditor->GetEditText(strText);
        return strText == CString(u"Hello");
    }));
    // A click on the page beside the shape ends the edit.
    moveTo(CPoint(at.x + 150, at.y + 120));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return view.m_pEditTextShape == nullptr; }));
    PumpCanvasEvents(50);
    EXPECT_EQ(pShape->GetInplaceEditor(), nullptr);
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"Hello"));
    EXPECT_EQ(m_pPage->GetHistory().GetUndoRing().GetCount(), nUndo + 1);
    // Undoing that one step must bring back the empty caption, which shows that the letters were
    // committed together and not one at a time.
    m_pPage->GetHistory().UndoAction();
    EXPECT_EQ(pShape->GetCaptionText(), CString());
    view.EndInplaceEdit();
}

// Escape in the caption editor ends the edit; the canvas keeps what was typed.
TEST_F(XDisplayCanvas, EscapeInTheCaptionEditorEndsTheEdit)
{
    XDisplayCaptionEditors editors;
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    const CPoint at(client.left + nRuler + 200, client.top + nRuler + 150);
    CRect rc(at.x - 60, at.y - 30, at.x + 60, at.y + 30);
    view.DPtoLPRect(&rc);
    rc.NormalizeRect();
    CFODrawShape* pShape = m_pPage->AddNewShape(30, rc, CString());
    ASSERT_NE(pShape, nullptr);
    pShape->SetCaption(CString());
    view.InvalidateDocRect(FALSE, FALSE, nullptr);
    frame->Settle(100);

    XDisplayMoveTo(view, at);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                     QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return view.m_pEditTextShape == pShape && pShape->GetInplaceEditor(); }));
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                     QStringLiteral("Hi")});
    // The whole text must be in the editor before Escape is sent, or the caption could be compared
    // with a part of it.
    EXPECT_TRUE(WaitFor([&] {
        CString strText;
        if (FOInplaceEditor* pEditor = pShape->GetInplaceEditor())
            pEditor->GetEditText(strText);
        return strText == CString(u"Hi");
    }));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return view.m_pEditTextShape == nullptr; }));
    PumpCanvasEvents(50);
    EXPECT_EQ(pShape->GetInplaceEditor(), nullptr);
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"Hi"));
}

// In run mode Tab in a field's editor moves the focus to the next field in tab order.
TEST_F(XDisplayCanvas, TabInARunModeFieldMovesToTheNextField)
{
    // This installs the in-place controls, without which the fields would have no editor to take
    // the focus.
    FOInstallInplaceControls();
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    std::vector<CFODrawShape*> fields;
    int nFirstOrder = 1;
    // The first free position is one above the highest in use and at least 1. With a highest order
    // of 7 the new fields get 8 and 9, so no other shape comes between them.
    for (int i = 0; i < m_pPage->GetShapeCount(); ++i)
        nFirstOrder = std::max(nFirstOrder, m_pPage->GetShapeAt(i)->GetTabOrder() + 1);
    for (int i = 0; i < 2; ++i) {
        // The fields are 200 by 30 device pixels, one above the other: they start 60 and 120
        // pixels below the ruler, which leaves a gap of 30 between them.
        CRect rc(client.left + nRuler + 100, client.top + nRuler + 60 + 60 * i, client.left + nRuler + 300,
                 client.top + nRuler + 90 + 60 * i);
        view.DPtoLPRect(&rc);
        rc.NormalizeRect();
        CFODrawShape* pField = m_pPage->AddNewShape(3, rc, CString());
        ASSERT_NE(dynamic_cast<CFOEditBoxShape*>(pField), nullptr);
        // Both fields take part in the tab order, after every other shape.
        pField->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        pField->SetTabOrder(nFirstOrder + i);
        fields.push_back(pField);
    }
    m_pPage->SetDesignMode(FALSE);
    view.InvalidateDocRect(FALSE, FALSE, nullptr);
    frame->Settle(100);

    ASSERT_TRUE(view.SetFocusShape(fields[0]));
    // The focus shape is set by code, but the key goes to the widget that has the keyboard focus.
    // Tab is sent only once the first field's control has a window and that window has the focus.
    // Each pointer on the way is tested because the control may appear later.
    ASSERT_TRUE(WaitFor([&] {
        auto* pOps = dynamic_cast<FOFormControlOps*>(fields[0]);
        CFOInplaceControl* pControl = pOps ? pOps->GetInplaceControl() : nullptr;
        return pControl && pControl->GetWindow() && pControl->GetWindow()->GetWidget()->hasFocus();
    }));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab")});
    EXPECT_TRUE(WaitFor([&] { return view.m_pFocusShape == fields[1]; }));
    // The focus is taken away before design mode returns, so no run-mode editor stays open on the
    // page.
    view.SetFocusShape(nullptr);
    m_pPage->SetDesignMode(TRUE);
}

// A menu button's item "n#target" chosen in run mode opens its document.
TEST_F(XDisplayCanvas, MenuButtonItemOpensItsDocument)
{
    // The vector is static so that the handler can reach it without capturing anything. It
    // outlives the test, so it is cleared at the start for a repeated run.
    static std::vector<CString> s_opened;
    s_opened.clear();
    // The handler records the path and reports success, so no program is started for the document.
    SetShellOpenHandler([](const CString& strFile, const CString&) {
        s_opened.push_back(strFile);
        return TRUE;
    });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The path lies in a temporary directory, but no file is made there. The test is about which
    // name is passed on, not about reading a document.
    const CString strDoc = CString::FromUtf8(dir.filePath(QStringLiteral("guide.pdf")).toUtf8().constData());
    auto frame = Show(800, 500);
    PageView& view = frame->View();
    CRect client;
    view.GetClientRect(&client);
    const int nRuler = view.IsRulerShown() ? view.GetRulerThickness() + 2 : 0;
    const CPoint at(client.left + nRuler + 160, client.top + nRuler + 100);
    CRect rc(at.x - 60, at.y - 15, at.x + 60, at.y + 15);
    view.DPtoLPRect(&rc);
    rc.NormalizeRect();
    auto* pButton = new CFOMenuButtonShape;
    pButton->Create(rc, u"Menu");
    // Two items are expected from this string: '@' parts them, the label "Guide" ends at '$', and
    // what follows '#' is the document that the item opens.
    pButton->SetPropString(P_ID_STATE_STRING, u"Plain@Guide$3#" + strDoc);
    m_pPage->AddShape(pButton);
    m_pPage->SetDesignMode(FALSE);
    view.InvalidateDocRect(FALSE, FALSE, nullptr);
    frame->Settle(100);

    QStringList shown;
    // Once the menu is up: read it, then click its second item.
    QTimer::singleShot(800, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        for (QAction* a : pMenu->actions())
            shown << a->text();
        // The entry at index 1 is the second item. Its centre is mapped to the screen because the
        // menu is a window of its own, placed apart from the view.
        const QRect rcItem = pMenu->actionGeometry(pMenu->actions().value(1));
        const QPoint pt = pMenu->mapToGlobal(rcItem.center());
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x()), N(pt.y())});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    });
    XDisplayMoveTo(view, at);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(WaitFor([&] { return !s_opened.empty(); }));
    EXPECT_EQ(shown, (QStringList{"Plain", "Guide"}));
    // The labels show that the right menu was read. The count of one shows that the click opened
    // the document once and that the plain item opened nothing.
    ASSERT_EQ(s_opened.size(), 1u);
    EXPECT_EQ(s_opened[0], strDoc);
    // The handler is global, so it is taken out before the test ends and later tests do not go
    // through it.
    SetShellOpenHandler(nullptr);
    view.SetFocusShape(nullptr);
    m_pPage->SetDesignMode(TRUE);
}

namespace {

// The canvas's clipboard on the X server: what other programs see of a copy, and shape data
// that another program offers.
const char* const kXdShapeTarget = "application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\"";

class XDisplayClipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CanvasRealDisplay())
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
    }
    void TearDown() override
    {
        // The helper process serves the clipboard for as long as it runs, so it is stopped before
        // the clipboard is cleared. The core is detached last, while the page still exists.
        if (m_pOffer) {
            m_pOffer->kill();
            m_pOffer->waitForFinished(5000);
        }
        QApplication::clipboard()->clear();
        core.AttachModel(nullptr);
    }
    // Another program owns the clipboard with the bytes in the shape format.
    void Offer(const QByteArray& bytes)
    {
        // The bytes go through a file because the helper reads its data from one. It is closed
        // before the process starts, so everything has been written by then.
        const QString file = m_dir.path() + QStringLiteral("/offer.bin");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        m_pOffer = std::make_unique<QProcess>();
        // With -quiet xclip stays in the foreground. It therefore remains a child that TearDown
        // can stop, and does not go on in the background.
        m_pOffer->start(QStringLiteral("xclip"),
                        {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                         QStringLiteral("-t"), QString::fromLatin1(kXdShapeTarget), QStringLiteral("-i"), file});
        ASSERT_TRUE(m_pOffer->waitForStarted(5000));
        // That the process has started does not mean that it owns the clipboard yet. The paste may
        // be tried only when this program sees the shape format on offer.
        ASSERT_TRUE(WaitFor([] {
            const QMimeData* pData = QApplication::clipboard()->mimeData();
            return pData && pData->hasFormat(QString::fromLatin1(kXdShapeTarget));
        }));
    }

    CFODataModel page;
    BareCore core;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_pOffer;
};

TEST_F(XDisplayClipboard, CopyOffersTheShapeFormatAndAPicture)
{
    auto* pShape = page.CreateShapeByType(30, CRect(20, 20, 120, 80));
    ASSERT_NE(pShape, nullptr);
    page.AddShape(pShape);
    // The page keeps the shape after AddShape, so the reference from its creation is given up
    // here. The pointer stays usable while the shape is on the page.
    pShape->Release();
    core.AddToSelection(pShape);
    core.OnEditCopy();
    // TARGETS asks the owner of the clipboard for the list of formats it offers, one on each line.
    // This is the view that another program has of the copy.
    const QStringList targets =
        Tool(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                       QStringLiteral("TARGETS"), QStringLiteral("-o")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(targets.contains(QString::fromLatin1(kXdShapeTarget))) << targets.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(targets.contains(QStringLiteral("image/png"))) << targets.join(QLatin1Char(' ')).toStdString();
}

TEST_F(XDisplayClipboard, DamagedShapeDataFromAnotherProgramPastesNothing)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The stream is 18 bytes long: two LONGs of 4 bytes each and ten characters. It carries
        // the right format name but no usable shape.
        ar << LONG{0} << LONG{1000000};
        ar.Write("0123456789", 10);
        // Closing the archive writes out what it still holds in its buffer, so the bytes are
        // complete when they are read from the file.
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    Offer(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // Anything the script reports becomes a test failure. One answer is queued for a message box,
    // and the check for none pending at the end shows that the paste really asked for it.
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.AnswerMessageBox(IDOK);
    core.OnEditPaste();
    // A paste that fails must leave no trace on the page: no shape and no undo step. The error
    // text kept by the core is how the failure can be told from a paste with nothing to do.
    EXPECT_EQ(page.GetShapeCount(), 0);
    EXPECT_EQ(page.GetHistory().GetUndoRing().GetCount(), 0);
    EXPECT_FALSE(core.m_strLastClipboardError.IsEmpty());
    EXPECT_EQ(script.Pending(), 0u);
}

}  // namespace

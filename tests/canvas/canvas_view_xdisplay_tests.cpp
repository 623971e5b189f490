// The canvas in real windows on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): what the
// screen shows is the off-screen buffer, and a wheel notch from xdotool scrolls the canvas.
#include "canvas_view_support.h"
#include "../support/xdisplay_tools.h"

#include "barcode/pxbarcodeshapeex.h"
#include "manager/extabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "scrollbar.h"
#include "view/fopdrawwnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString N(int v) { return QString::number(v); }

using xdisplay::Tool;
using xdisplay::WaitFor;

// The sample's shapes are made by class name when it is read: their classes are linked through
// this reference.
const CRuntimeClass* const kSampleShapeClasses[] = {RUNTIME_CLASS(CPXBarcodeShapeEx)};

class XDisplayCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CanvasRealDisplay())
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        for (const CRuntimeClass* pClass : kSampleShapeClasses)
            ASSERT_NE(CRuntimeClass::FromName(pClass->m_lpszClassName), nullptr);
        ASSERT_TRUE(m_template.LoadFromFile(CString::FromUtf8(QV_SOURCE_DIR "/examples/sample.kbt")));
        ASSERT_GT(m_template.GetPageCount(), 0);
        m_pPage = m_template.GetPageAt(0);
        ASSERT_NE(m_pPage, nullptr);
    }

    // Shows the first page in a frame and waits until it is on the screen.
    std::unique_ptr<CanvasFrame> Show(int cx, int cy)
    {
        auto frame = std::make_unique<CanvasFrame>(m_pPage, cx, cy, 60, 60);
        QWidget* w = frame->Frame().GetWidget();
        EXPECT_TRUE(WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        frame->Settle(300);
        return frame;
    }

    // The client area of the view on the screen against the buffer: the AE count.
    QString CompareScreenWithBuffer(CanvasFrame& frame, const QString& tag)
    {
        PageView& view = frame.View();
        CRect client;
        view.GetClientRect(&client);
        const QString dir = QDir::tempPath();
        const QString bufferFile = dir + QStringLiteral("/qv_canvas_buffer_") + tag + QStringLiteral(".png");
        const QString shotFile = dir + QStringLiteral("/qv_canvas_shot_") + tag + QStringLiteral(".png");
        EXPECT_TRUE(BufferImage(view, client).convertToFormat(QImage::Format_RGB32).save(bufferFile));
        const QString crop = N(client.Width()) + QStringLiteral("x") + N(client.Height()) + QStringLiteral("+0+0");
        Tool(QStringLiteral("import"),
             {QStringLiteral("-window"), N(int(view.GetWidget()->winId())), QStringLiteral("-crop"), crop, shotFile});
        QString err;
        Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), bufferFile, shotFile, QStringLiteral("null:")},
             &err);
        return err.trimmed();
    }

    CExtTabModelManager m_template;
    CFODataModel* m_pPage = nullptr;
};

TEST_F(XDisplayCanvas, ScreenShowsTheBufferAtOneAndTwoHundredPercent)
{
    auto frame = Show(800, 500);
    EXPECT_EQ(CompareScreenWithBuffer(*frame, QStringLiteral("100")), QStringLiteral("0"));
    frame->Zoom(200);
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
    const CPoint before(view.GetScrollPos(SB_HORZ), view.GetScrollPos(SB_VERT));
    CRect wr;
    view.GetWindowRect(&wr);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(wr.left + 100), N(wr.top + 100)});
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});  // wheel down
    ASSERT_TRUE(WaitFor([&] { return view.GetScrollPos(SB_VERT) != before.y; }));
    PumpCanvasEvents(100);
    EXPECT_EQ(view.GetScrollPos(SB_VERT) - before.y, 3 * view.m_nScrollLine);
    EXPECT_EQ(view.GetScrollPosition(), CPoint(view.GetScrollPos(SB_HORZ), view.GetScrollPos(SB_VERT)));
    EXPECT_EQ(view.GetZoomPercent(), CSize(100, 100));
}

TEST_F(XDisplayCanvas, DrawWndThumbDragScrollsTheCanvas)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"canvas window", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 360), nullptr, 0));
    CFOPDrawWnd wnd;
    wnd.AttachModel(m_pPage);
    ASSERT_TRUE(wnd.CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    QWidget* top = frame.GetWidget();
    top->activateWindow();
    top->raise();
    ASSERT_TRUE(WaitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    PumpCanvasEvents(300);
    ASSERT_TRUE(wnd.IsScrollBarVisible(FALSE));
    auto* bar = qobject_cast<QScrollBar*>(wnd.GetVertScrollBar()->GetWidget());
    ASSERT_NE(bar, nullptr);
    const int nBefore = wnd.GetScrollPosition().y;

    // The thumb's centre on the screen, dragged 60 pixels down.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.subControls = QStyle::SC_All;
    const QPoint thumb = bar->mapToGlobal(
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar).center());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(thumb.x()), N(thumb.y())});
    PumpCanvasEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int dy = 15; dy <= 60; dy += 15) {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(thumb.x()), N(thumb.y() + dy)});
        PumpCanvasEvents(50);
    }
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor([&] { return wnd.GetScrollPosition().y > nBefore; }));
    PumpCanvasEvents(300);
    // The core's scroll position follows the thumb.
    EXPECT_EQ(wnd.GetScrollPosition().y, wnd.GetVertScrollBar()->GetScrollPos());
    EXPECT_EQ(wnd.GetHostScrollPos().y, wnd.GetScrollPosition().y);

    // The canvas area beside the bars on the screen is the buffer.
    wnd.UpdateWindow();
    PumpCanvasEvents(100);
    CRect client;
    wnd.GetClientRect(&client);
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

}  // namespace

/*
 * Sets up the canvases the tests draw on and runs the event loop for them. LayOut prepares a
 * windowless core by hand, while CanvasFrame builds a real frame window with a page view inside.
 * Both take the page as a raw pointer, so the caller has to keep it alive. Frame changes end in
 * Settle, which pumps events before it forces the paint, and BufferImage then reads the pixels.
 */
#include "canvas_view_support.h"

#include "gdiobj.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {
// The canvas windows need the widget application before anything makes a plain one.
class CanvasUiEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// Registered during static initialisation, before any test runs. GoogleTest owns the environment
// and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new CanvasUiEnvironment);
}  // namespace

void PumpCanvasEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    // The body runs once even when ms is 0, and a slow handler can stretch the wait past ms.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < ms);
}

bool CanvasRealDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") && qgetenv("QT_QPA_PLATFORM") == "xcb"; }

std::unique_ptr<CFODataModel> MakePage(int cx, int cy)
{
    auto pPage = std::make_unique<CFODataModel>();
    pPage->SetCanvasSize(CRect(0, 0, cx, cy));
    return pPage;
}

void LayOut(CFOViewCore& core, CFODataModel* pPage, int cx, int cy)
{
    core.AttachModel(pPage);
    core.SetMapModeValue(MM_ANISOTROPIC);
    const CRect r = pPage->GetExtentRect();
    // Equal window and viewport extents give a 1:1 scale.
    core.SetWindowExt(r.Width(), r.Height());
    core.SetViewportExt(r.Width(), r.Height());
    core.SetPageOrigin(r.left, r.top);
    core.OnCanvasSize(cx, cy);
}

CanvasFrame::CanvasFrame(CFODataModel* pPage, int cx, int cy, int x, int y)
{
    m_pFrame = std::make_unique<CWnd>();
    EXPECT_TRUE(m_pFrame->CreateEx(0, nullptr, u"canvas", WS_POPUP | WS_VISIBLE, CRect(x, y, x + cx, y + cy), nullptr, 0));
    m_pView = new PageView;
    EXPECT_TRUE(m_pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), m_pFrame.get(), 1));
    m_pView->AttachModel(pPage);
    m_pView->OnInitialUpdate();
    if (QWidget* w = m_pFrame->GetWidget()) {
        w->activateWindow();
        w->raise();
    }
    Settle();
}

CanvasFrame::~CanvasFrame() { m_pFrame.reset(); }

void CanvasFrame::Zoom(int nPercent)
{
    m_pView->SetZoomPercent(nPercent, nPercent);
    m_pView->UpdateScrollSizes();
    m_pView->InvalidateDocRect(FALSE, FALSE);
    Settle();
}

void CanvasFrame::Settle(int ms)
{
    PumpCanvasEvents(ms);
    m_pView->UpdateWindow();
}

QImage BufferImage(CFOViewCore& core, const CRect& rcClient)
{
    CBitmap* pBitmap = core.GetOffscreenBitmap();
    if (!pBitmap || !pBitmap->GetImage())
        return QImage();
    if (core.GetOffscreenDC())
        core.GetOffscreenDC()->Flush();
    // The copy owns its pixels, so later painting leaves it unchanged.
    return pBitmap->GetImage()->copy(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height());
}

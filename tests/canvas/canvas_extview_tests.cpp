// The canvas view with its own scroll bars: the bars and the size box after the initial
// update, the bands it reserves, centring, routing to its document and the size handling of a
// plain and an OLE document; on an X server the bars on the screen.
#include "canvas_view_support.h"
#include "../support/xdisplay_tools.h"

#include "cmdtarget.h"
#include "docview.h"
#include "scrollbar.h"
#include "shape/fodrawshape.h"
#include "view/foextview.h"
#include "ruler_fakes.h"
#include "view/forulerhost.h"
#include "wnd.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A document that takes one command of its own.
class EvDocument : public COleDocument {
public:
    void OnOwnCommand() { ++nOwnCommands; }
    int nOwnCommands = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EvDocument, COleDocument)
    ON_COMMAND(41999, &EvDocument::OnOwnCommand)
END_MESSAGE_MAP()

// Counts the size messages that reach the map's handler.
class EvView : public CFOExtView {
public:
    void OnSize(UINT, int, int) override { ++nSizeHandled; }
    int nSizeHandled = 0;
};

// A page and a view filling a top-level frame, on a plain or an OLE document.
class EvHost {
public:
    EvHost(int nPageW, int nPageH, int cx, int cy, bool bOle = false, int x = 40, int y = 40)
        : pPage(MakePage(nPageW, nPageH)), pDoc(bOle ? new EvDocument : new CDocument)
    {
        pDoc->m_bAutoDelete = FALSE;  // the test owns it
        pFrame = std::make_unique<CWnd>();
        EXPECT_TRUE(pFrame->CreateEx(0, nullptr, u"ext view", WS_POPUP | WS_VISIBLE, CRect(x, y, x + cx, y + cy), nullptr, 0));
        pView = new EvView;  // deleted with its window
        pView->AttachModel(pPage.get());
        CCreateContext context;
        context.m_pCurrentDoc = pDoc.get();
        EXPECT_TRUE(pView->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), pFrame.get(), 1, &context));
        PumpCanvasEvents(30);
    }
    ~EvHost()
    {
        pView->AttachModel(nullptr);
        pFrame.reset();
    }
    EvView& View() { return *pView; }
    // A child control's rectangle in the view's client coordinates.
    CRect RectOf(CWnd* pChild)
    {
        CRect rc;
        pChild->GetWindowRect(&rc);
        pView->ScreenToClient(&rc);
        return rc;
    }

    std::unique_ptr<CFODataModel> pPage;
    std::unique_ptr<CDocument> pDoc;
    std::unique_ptr<CWnd> pFrame;
    EvView* pView = nullptr;
};

TEST(CanvasExtView, IsADynamicallyCreatableViewThatCentresItsPage)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CFOExtView");
    ASSERT_NE(pClass, nullptr);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    auto* pView = dynamic_cast<CFOExtView*>(pObject.get());
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(dynamic_cast<CView*>(pObject.get()), nullptr);
    EXPECT_TRUE(pView->IsCenterPage());
    EXPECT_EQ(pView->GetHorzScrollBar(), nullptr);
}

TEST(CanvasExtView, BarsAndSizeBoxFillTheRightAndBottomBandsAfterTheInitialUpdate)
{
    EvHost host(2000, 1500, 600, 400);
    EvView& view = host.View();
    ASSERT_NE(view.GetHorzScrollBar(), nullptr);
    ASSERT_NE(view.GetSizeBox(), nullptr);
    EXPECT_TRUE(view.IsScrollBarVisible(TRUE));
    EXPECT_TRUE(view.IsScrollBarVisible(FALSE));
    EXPECT_TRUE(view.GetSizeBox()->IsWindowVisible());
    EXPECT_TRUE(view.m_bShowHorzBar);
    EXPECT_TRUE(view.m_bShowVertBar);
    // Without rulers the left and top bands are 0.
    const int cx = view.m_cxVScroll, cy = view.m_cyHScroll;
    EXPECT_EQ(view.GetMargins(), CRect(0, 0, cx, cy));
    EXPECT_EQ(host.RectOf(view.GetHorzScrollBar()), CRect(0, 400 - cy, 600 - cx, 400));
    EXPECT_EQ(host.RectOf(view.GetVertScrollBar()), CRect(600 - cx, 0, 600, 400 - cy));
    EXPECT_EQ(host.RectOf(view.GetSizeBox()), CRect(600 - cx, 400 - cy, 600, 400));
    // A second initial update makes nothing new.
    CScrollBar* pBar = view.GetHorzScrollBar();
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetHorzScrollBar(), pBar);
}

TEST(CanvasExtView, ASmallPageIsCentredWithoutBars)
{
    EvHost host(200, 150, 600, 400);
    EvView& view = host.View();
    EXPECT_FALSE(view.IsScrollBarVisible(TRUE));
    EXPECT_FALSE(view.IsScrollBarVisible(FALSE));
    EXPECT_FALSE(view.GetSizeBox()->IsWindowVisible());
    EXPECT_FALSE(view.m_bShowHorzBar);
    EXPECT_FALSE(view.m_bShowVertBar);
    CRect rc = view.GetModelPageRect();
    view.LPtoDPRect(&rc);
    EXPECT_EQ(rc.Width(), 200);
    // Centred in the client area less the 23 that centring keeps free.
    EXPECT_NEAR(rc.left, 600 - 23 - rc.right, 1);
    EXPECT_NEAR(rc.top, 400 - 23 - rc.bottom, 1);
}

TEST(CanvasExtView, BandsFollowTheRulersFromZero)
{
    ShapeOnlyRulerMaker maker;
    {
        EvHost host(2000, 1500, 600, 400);
        EvView& view = host.View();
        ASSERT_NE(view.m_pHorzRuler, nullptr);
        EXPECT_EQ(view.GetMargins().left, 23);
        EXPECT_EQ(view.GetMargins().top, 23);
        const BOOL bHide = FALSE;
        view.m_pVertRuler->GetRulerShape()->SetVisible(&bHide);
        view.SetScrollBarsShown(TRUE, TRUE);
        EXPECT_EQ(view.GetMargins().left, 23);
        EXPECT_EQ(view.GetMargins().top, 0);
        view.m_pHorzRuler->GetRulerShape()->SetVisible(&bHide);
        view.SetScrollBarsShown(TRUE, FALSE);
        EXPECT_EQ(view.GetMargins(), CRect(0, 0, 0, view.m_cyHScroll));
        EXPECT_FALSE(view.IsScrollBarVisible(FALSE));
        EXPECT_FALSE(view.GetSizeBox()->IsWindowVisible());
    }
}

TEST(CanvasExtView, CommandsGoToTheViewThenItsDocument)
{
    EvHost host(2000, 1500, 600, 400, true);
    auto& doc = static_cast<EvDocument&>(*host.pDoc);
    EXPECT_TRUE(host.View().OnCmdMsg(41999, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(doc.nOwnCommands, 1);
    EXPECT_TRUE(host.View().OnCmdMsg(41095, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(host.View().m_nDrawShapeType, 30);
    EXPECT_FALSE(host.View().OnCmdMsg(41998, CN_COMMAND, nullptr, nullptr));
}

// With both bars a resize reaches the map's size handler only on an OLE document.
TEST(CanvasExtView, AResizeReachesTheSizeHandlerOnlyOnAnOleDocument)
{
    for (const bool bOle : {false, true}) {
        SCOPED_TRACE(bOle ? "OLE document" : "plain document");
        EvHost host(2000, 1500, 600, 400, bOle);
        EvView& view = host.View();
        view.nSizeHandled = 0;
        view.m_bRulerUnitChanged = TRUE;
        view.SendMessage(WM_SIZE, 0, MAKELPARAM(500, 300));
        EXPECT_EQ(view.nSizeHandled, bOle ? 1 : 0);
        EXPECT_FALSE(view.m_bRulerUnitChanged);
        // The bars follow the new size either way.
        EXPECT_EQ(host.RectOf(view.GetSizeBox()).TopLeft(), CPoint(view.GetPageRect().right, view.GetPageRect().bottom));
    }
}

// ---------------------------------------------------------------------------------------
// On an X server

// The AE count of a screen area of the widget against an image.
QString EvCompareScreen(QWidget* pWidget, const QImage& image, const CRect& rc, const QString& tag)
{
    const QPoint at = pWidget->mapToGlobal(QPoint(rc.left, rc.top));
    return xdisplay::ScreenDiff(image, QRect(at, QSize(rc.Width(), rc.Height())), QDir::tempPath(),
                                QStringLiteral("qv_extview_") + tag);
}

TEST(XDisplayExtView, BarsAndSizeBoxShowWhereTheyAreLaidOutAndASmallPageIsCentred)
{
    if (!CanvasRealDisplay())
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    for (const char* tool : {"import", "compare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    EvHost host(2000, 1500, 600, 400, false, 80, 80);
    EvView& view = host.View();
    QWidget* pTop = host.pFrame->GetWidget();
    pTop->activateWindow();
    pTop->raise();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pTop->windowHandle() && pTop->windowHandle()->isExposed(); }));
    PumpCanvasEvents(300);
    ASSERT_TRUE(view.IsScrollBarVisible(TRUE));
    ASSERT_TRUE(view.IsScrollBarVisible(FALSE));
    ASSERT_TRUE(view.GetSizeBox()->IsWindowVisible());
    const int cx = view.m_cxVScroll, cy = view.m_cyHScroll;
    const CRect rcHorz(0, 400 - cy, 600 - cx, 400), rcVert(600 - cx, 0, 600, 400 - cy), rcBox(600 - cx, 400 - cy, 600, 400);
    EXPECT_EQ(host.RectOf(view.GetHorzScrollBar()), rcHorz);
    EXPECT_EQ(host.RectOf(view.GetVertScrollBar()), rcVert);
    EXPECT_EQ(host.RectOf(view.GetSizeBox()), rcBox);
    // The screen shows each bar and the size box at its rectangle, and the canvas beside them.
    EXPECT_EQ(EvCompareScreen(view.GetWidget(), view.GetHorzScrollBar()->GetWidget()->grab().toImage(), rcHorz,
                              QStringLiteral("h")),
              QStringLiteral("0"));
    EXPECT_EQ(EvCompareScreen(view.GetWidget(), view.GetVertScrollBar()->GetWidget()->grab().toImage(), rcVert,
                              QStringLiteral("v")),
              QStringLiteral("0"));
    EXPECT_EQ(EvCompareScreen(view.GetWidget(), view.GetSizeBox()->GetWidget()->grab().toImage(), rcBox,
                              QStringLiteral("box")),
              QStringLiteral("0"));
    const CRect rcCanvas(0, 0, 600 - cx, 400 - cy);
    EXPECT_EQ(EvCompareScreen(view.GetWidget(), BufferImage(view, rcCanvas), rcCanvas, QStringLiteral("canvas")),
              QStringLiteral("0"));

    EvHost small(200, 150, 600, 400, false, 720, 80);
    QWidget* pSmall = small.pFrame->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pSmall->windowHandle() && pSmall->windowHandle()->isExposed(); }));
    PumpCanvasEvents(300);
    EXPECT_FALSE(small.View().IsScrollBarVisible(TRUE));
    CRect rc = small.View().GetModelPageRect();
    small.View().LPtoDPRect(&rc);
    EXPECT_NEAR(rc.left, 600 - 23 - rc.right, 1);
    EXPECT_NEAR(rc.top, 400 - 23 - rc.bottom, 1);
    const CRect rcAll(0, 0, 600, 400);
    EXPECT_EQ(EvCompareScreen(small.View().GetWidget(), BufferImage(small.View(), rcAll), rcAll, QStringLiteral("small")),
              QStringLiteral("0"));
}

}  // namespace

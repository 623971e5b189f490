// The canvas window host: its own scroll bars and size box, the wheel, the registered canvas
// messages it sends, the message shell and canvas handlers, and the page from and to a file.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "dc.h"
#include "menu.h"
#include "print.h"
#include "scrollbar.h"
#include "shape/fodrawshape.h"
#include "view/fopcanvasmsgs.h"
#include "view/fopdrawwnd.h"
#include "inplace/foinplaceedit.h"
#include "property/fopropids.h"
#include "../support/scoped_restore.h"
#include "view/fopmsgshell.h"
#include "ruler_fakes.h"
#include "view/forulerhost.h"
#include "winapp.h"
#include "wnd.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Counts the core messages that reach the canvas.
class DwWnd : public CFOPDrawWnd {
public:
    LRESULT OnCoreMessage() override
    {
        ++nCoreMessages;
        return 1;
    }
    void OnVScroll(UINT, UINT, CScrollBar* pBar) override { otherBars.push_back(pBar); }
    void OnSize(UINT, int, int) override { ++nSizeHandled; }
    int nSizeHandled = 0;
    CMenu* GetCanvasMenu() override { return pCanvasMenu; }
    void TrackCanvasMenu(CMenu*, CPoint ptScreen, CWnd* pOwner) override { menus.push_back({ptScreen, pOwner}); }
    int nCoreMessages = 0;
    std::vector<CScrollBar*> otherBars;
    CMenu* pCanvasMenu = nullptr;
    std::vector<std::pair<CPoint, CWnd*>> menus;
};

// A page and a canvas window filling a top-level frame; the set-up runs before creation.
class DwHost {
public:
    DwHost(int nPageW, int nPageH, int nClientW, int nClientH, const std::function<void(DwWnd&)>& fnSetUp = {})
        : pPage(MakePage(nPageW, nPageH))
    {
        pFrame = std::make_unique<CWnd>();
        EXPECT_TRUE(pFrame->CreateEx(0, nullptr, u"canvas window", WS_POPUP | WS_VISIBLE,
                                     CRect(40, 40, 40 + nClientW, 40 + nClientH), nullptr, 0));
        pWnd = std::make_unique<DwWnd>();
        pWnd->AttachModel(pPage.get());
        if (fnSetUp)
            fnSetUp(*pWnd);
        EXPECT_TRUE(pWnd->CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, nClientW, nClientH), pFrame.get(), 7));
        PumpCanvasEvents(30);
    }
    ~DwHost()
    {
        pWnd.reset();
        pFrame.reset();
    }
    DwWnd& Wnd() { return *pWnd; }
    CScrollBar& HBar() { return *pWnd->GetHorzScrollBar(); }
    CScrollBar& VBar() { return *pWnd->GetVertScrollBar(); }

    std::unique_ptr<CFODataModel> pPage;
    std::unique_ptr<CWnd> pFrame;
    std::unique_ptr<DwWnd> pWnd;
};

CPoint DwRange(CScrollBar& bar)
{
    int nMin = 0, nMax = 0;
    bar.GetScrollRange(&nMin, &nMax);
    return CPoint(nMin, nMax);
}

// A top-level window that keeps the canvas messages it receives.
class DwSpy : public CWnd {
public:
    DwSpy() { CreateEx(0, nullptr, u"spy", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const FOCanvasMessageIds& ids = FOGetCanvasMessageIds();
        if (message == ids.nViewUpdate || message == ids.nShapeChanged || message == ids.nActivateView ||
            message == ids.nDeactivateView)
            received.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const auto& r : received)
            n += r.message == message ? 1 : 0;
        return n;
    }
    struct Entry {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Entry> received;
};

}  // namespace

TEST(CanvasDrawWnd, OwnBarsShowRangeAndStepByThePage)
{
    struct Case {
        const char* name;
        CSize page, client;
        int nYDirection;
        bool bHorzRuler, bVertRuler;
        bool bHorz, bVert;
        int nLeftBand, nTopBand;
    };
    const Case cases[] = {
        {"page fits", {300, 200}, {600, 500}, 1, false, false, false, false, 18, 18},
        {"wide page", {1500, 200}, {600, 500}, 1, false, false, true, false, 18, 18},
        {"tall page", {300, 1500}, {600, 500}, 1, false, false, false, true, 18, 18},
        {"large page", {1500, 1500}, {600, 500}, 1, false, false, true, true, 18, 18},
        {"large page, y up", {1500, 1500}, {600, 500}, -1, false, false, true, true, 18, 18},
        {"horizontal ruler only", {1500, 1500}, {600, 500}, 1, true, false, true, true, 23, 18},
        {"vertical ruler only", {1500, 1500}, {600, 500}, 1, false, true, true, true, 18, 23},
    };
    ShapeOnlyRulerMaker maker;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DwHost host(c.page.cx, c.page.cy, c.client.cx, c.client.cy, [&c](DwWnd& w) {
            w.SetYDirection(c.nYDirection);
            w.m_bCreateRulers = c.bHorzRuler || c.bVertRuler;
        });
        DwWnd& w = host.Wnd();
        if (c.bHorzRuler || c.bVertRuler) {
            const BOOL bShowH = c.bHorzRuler, bShowV = c.bVertRuler;
            w.m_pHorzRuler->GetRulerShape()->SetVisible(&bShowH);
            w.m_pVertRuler->GetRulerShape()->SetVisible(&bShowV);
            w.RefreshScrollBars();
        }
        ASSERT_NE(w.GetHorzScrollBar(), nullptr);
        ASSERT_NE(w.GetVertScrollBar(), nullptr);
        EXPECT_EQ(w.IsScrollBarVisible(TRUE) != FALSE, c.bHorz);
        EXPECT_EQ(w.IsScrollBarVisible(FALSE) != FALSE, c.bVert);
        EXPECT_EQ((w.GetSizeBox()->GetStyle() & WS_VISIBLE) != 0, c.bHorz && c.bVert);
        // From the canvas origin to origin + page + margin (80 pixels at 100 %).
        EXPECT_EQ(DwRange(host.HBar()), CPoint(0, c.page.cx + 80));
        EXPECT_EQ(DwRange(host.VBar()), CPoint(0, c.page.cy + 80));
        const CRect bands = w.GetMargins();
        EXPECT_EQ(bands.left, c.nLeftBand);
        EXPECT_EQ(bands.top, c.nTopBand);
        EXPECT_EQ(bands.right, c.bVert ? w.m_cxVScroll : 0);
        EXPECT_EQ(bands.bottom, c.bHorz ? w.m_cyHScroll : 0);
        if (!c.bHorz || !c.bVert)
            continue;
        // The bars run along the bottom and the right edge, the size box fills the corner.
        CRect rcH, rcV, rcBox;
        host.HBar().GetWindowRect(&rcH);
        host.VBar().GetWindowRect(&rcV);
        w.GetSizeBox()->GetWindowRect(&rcBox);
        w.ScreenToClient(&rcH);
        w.ScreenToClient(&rcV);
        w.ScreenToClient(&rcBox);
        EXPECT_EQ(Bounds(rcH), Bounds(0, c.client.cy - w.m_cyHScroll, c.client.cx - w.m_cxVScroll, c.client.cy));
        EXPECT_EQ(Bounds(rcV), Bounds(c.client.cx - w.m_cxVScroll, 0, c.client.cx, c.client.cy - w.m_cyHScroll));
        EXPECT_EQ(Bounds(rcBox), Bounds(rcV.left, rcH.top, c.client.cx, c.client.cy));

        // Positions: x as it is, y mirrored within the range when the y axis points up.
        w.SetScrollPosition(200, c.nYDirection == 1 ? 300 : 800);
        const CPoint p = w.GetScrollPosition();
        EXPECT_EQ(host.HBar().GetScrollPos(), p.x);
        EXPECT_EQ(host.VBar().GetScrollPos(), c.nYDirection == 1 ? p.y : std::abs(c.page.cy + 80 - p.y));
        EXPECT_EQ(w.GetHostScrollPos(), CPoint(host.HBar().GetScrollPos(), host.VBar().GetScrollPos()));

        // A line step is 10 logical units, a page step the visible extent, a thumb drag the
        // distance between track and current position.
        host.VBar().Notify(SB_LINEDOWN, 0);
        EXPECT_EQ(w.GetScrollPosition(), p + CSize(0, 10 * c.nYDirection));
        host.HBar().Notify(SB_LINELEFT, 0);
        EXPECT_EQ(w.GetScrollPosition(), p + CSize(-10, 10 * c.nYDirection));
        const CPoint before = w.GetScrollPosition();
        host.HBar().Notify(SB_PAGERIGHT, 0);
        EXPECT_EQ(w.GetScrollPosition().x, before.x + w.GetVisibleSize().cx);
        const int nThumb = host.VBar().GetScrollPos() - 50;
        host.VBar().Notify(SB_THUMBTRACK, nThumb);
        EXPECT_EQ(host.VBar().GetScrollPos(), nThumb);
        EXPECT_EQ(w.GetScrollPosition().y, before.y - 50 * c.nYDirection);
    }
}

TEST(CanvasDrawWnd, BarsFollowTheZoomAndCanBeLeftOut)
{
    DwHost host(1500, 1500, 600, 500);
    DwWnd& w = host.Wnd();
    w.SetScrollPosition(400, 400);
    // Zoomed out until the page fits: back at the origin, both bars hidden.
    w.SetZoomPercent(20, 20);
    EXPECT_EQ(w.GetScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(w.IsScrollBarVisible(TRUE));
    EXPECT_FALSE(w.IsScrollBarVisible(FALSE));
    w.SetZoomPercent(100, 100);
    EXPECT_TRUE(w.IsScrollBarVisible(TRUE));
    EXPECT_TRUE(w.IsScrollBarVisible(FALSE));
    // A bar of another child control does not scroll the canvas; its message goes on to the
    // window's handler.
    CScrollBar other;
    ASSERT_TRUE(other.Create(SBS_VERT | WS_VISIBLE, CRect(0, 0, 17, 100), &w, 99));
    other.SetScrollRange(0, 100);
    const CPoint at = w.GetScrollPosition();
    other.Notify(SB_LINEDOWN, 0);
    EXPECT_EQ(w.GetScrollPosition(), at);
    EXPECT_EQ(w.otherBars, std::vector<CScrollBar*>{&other});
    // A second initial update makes nothing new.
    CScrollBar* pBar = w.GetVertScrollBar();
    w.OnInitialUpdate();
    EXPECT_EQ(w.GetVertScrollBar(), pBar);

    // Without bars: no controls, the host position (100, 100) and a page shadow.
    DwHost bare(1500, 1500, 600, 500, [](DwWnd& wnd) { wnd.m_bShowHorzBar = FALSE; });
    EXPECT_EQ(bare.Wnd().GetHorzScrollBar(), nullptr);
    EXPECT_EQ(bare.Wnd().GetVertScrollBar(), nullptr);
    EXPECT_EQ(bare.Wnd().GetHostScrollPos(), CPoint(100, 100));
    // A size message reaches the window's handler while the bars exist; without them the
    // canvas is sized and the handler is left out.
    w.nSizeHandled = 0;
    w.SendMessage(WM_SIZE, 0, MAKELPARAM(600, 500));
    EXPECT_EQ(w.nSizeHandled, 1);
    w.DeleteScrollBars();
    EXPECT_EQ(w.GetHorzScrollBar(), nullptr);
    EXPECT_EQ(w.GetHostScrollPos(), CPoint(100, 100));
    EXPECT_EQ(w.GetPageShadowSize(), CSize(21, 21));
    w.SendMessage(WM_SIZE, 0, MAKELPARAM(500, 400));
    EXPECT_EQ(w.nSizeHandled, 1);
    EXPECT_EQ(w.GetPageRect().BottomRight(), CPoint(500, 400));
}

TEST(CanvasDrawWnd, TotalDeviceSizeDividesByEveryScale)
{
    DwHost host(400, 300, 600, 500);
    DwWnd& w = host.Wnd();
    const struct {
        int nPercent;
        CSize size;
    } cases[] = {{100, {418, 318}}, {400, {1618, 1218}}, {500, {2018, 1518}}, {50, {218, 168}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPercent);
        w.SetZoomPercent(c.nPercent, c.nPercent);
        EXPECT_EQ(w.GetTotalDeviceSize(), c.size);
    }
}

TEST(CanvasDrawWnd, WheelScrollsOrZooms)
{
    struct Case {
        const char* name;
        CSize page;
        UINT nKeys;
        short zDelta;
        CSize scrolled;  // of the scroll position; (0, 0) with a zoom
        int nZoom;
    };
    const Case cases[] = {
        {"one notch scrolls up", {1500, 1500}, 0, 120, {0, -10}, 100},
        {"two notches down", {1500, 1500}, 0, -240, {0, 20}, 100},
        {"less than a notch", {1500, 1500}, 0, 60, {0, 0}, 100},
        {"only the horizontal bar: sideways", {1500, 200}, 0, 120, {-10, 0}, 100},
        {"Ctrl with the horizontal bar: sideways", {1500, 1500}, MK_CONTROL, 120, {-10, 0}, 100},
        {"Ctrl without it: zoom in", {300, 1500}, MK_CONTROL, 120, {0, 0}, 105},
        {"Ctrl without it: zoom out", {300, 1500}, MK_CONTROL, -120, {0, 0}, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DwHost host(c.page.cx, c.page.cy, 600, 500);
        DwWnd& w = host.Wnd();
        w.SetScrollPosition(100, 100);
        const CPoint before = w.GetScrollPosition();
        CPoint ptScreen(300, 250);
        w.ClientToScreen(&ptScreen);
        w.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(c.nKeys, static_cast<WORD>(c.zDelta)),
                      MAKELPARAM(ptScreen.x, ptScreen.y));
        EXPECT_EQ(w.GetZoomPercent(), CSize(c.nZoom, c.nZoom));
        if (c.nZoom == 100) {
            EXPECT_EQ(w.GetScrollPosition() - before, c.scrolled);
        }
    }
}

TEST(CanvasDrawWnd, SendsTheCanvasMessagesAndRoutesItsInput)
{
    const FOCanvasMessageIds& ids = FOGetCanvasMessageIds();
    // Six distinct numbers, the same as registering the names again.
    EXPECT_EQ(ids.nViewUpdate, RegisterWindowMessage(u"FOP_WM_VIEW_UPDATE"));
    EXPECT_EQ(ids.nZoomScaleChange, RegisterWindowMessage(u"FOP_ZOOMSCALE_CHANGE"));
    EXPECT_EQ(ids.nCoreMessage, FOGetCoreMessage());
    const UINT all[] = {ids.nViewUpdate,   ids.nActivateView,    ids.nDeactivateView,
                        ids.nShapeChanged, ids.nZoomScaleChange, ids.nCoreMessage};
    for (size_t i = 0; i < std::size(all); ++i)
        for (size_t j = i + 1; j < std::size(all); ++j)
            EXPECT_NE(all[i], all[j]);

    DwHost host(1500, 1500, 600, 500);
    DwWnd& w = host.Wnd();
    {
        // Without a main window nothing goes to one, and nothing fails.
        DwSpy spy;
        w.OnModelNotify(w.GetCurrentModel(), 1001, 0);
        w.OnActivateView(FALSE, &w, nullptr);
        EXPECT_EQ(spy.Count(ids.nShapeChanged), 0);
        EXPECT_EQ(spy.Count(ids.nDeactivateView), 0);
    }
    CWinApp app;
    DwSpy spy;
    app.m_pMainWnd = &spy;
    struct {
        int nCode;
        int nShapeChanged;
    } codes[] = {{1000, 2}, {1001, 2}, {1004, 2}, {5, 1}};
    for (const auto& c : codes) {
        SCOPED_TRACE(c.nCode);
        spy.received.clear();
        w.OnModelNotify(w.GetCurrentModel(), c.nCode, 0);
        EXPECT_EQ(spy.Count(ids.nShapeChanged), c.nShapeChanged);
    }
    // A scroll tells every top-level window (wParam the canvas window, kind 0).
    spy.received.clear();
    host.VBar().Notify(SB_LINEDOWN, 0);
    ASSERT_GE(spy.Count(ids.nViewUpdate), 1);
    EXPECT_EQ(spy.received.front().wParam, reinterpret_cast<WPARAM>(static_cast<CWnd*>(&w)));
    EXPECT_EQ(spy.received.front().lParam, FO_VIEW_UPDATE_SCROLL);
    // Activation: the main window first, then the re-layout kind 100 with the core.
    spy.received.clear();
    w.OnActivateView(TRUE, &w, nullptr);
    ASSERT_EQ(spy.received.size(), 2u);
    EXPECT_EQ(spy.received[0].message, ids.nActivateView);
    EXPECT_EQ(spy.received[0].wParam, reinterpret_cast<WPARAM>(static_cast<CWnd*>(&w)));
    EXPECT_EQ(spy.received[1].message, ids.nViewUpdate);
    EXPECT_EQ(spy.received[1].wParam, reinterpret_cast<WPARAM>(static_cast<CFOViewCore*>(&w)));
    EXPECT_EQ(spy.received[1].lParam, FO_VIEW_UPDATE_LAYOUT);
    // The initial update of a new canvas window: kind 100 with its core.
    spy.received.clear();
    DwHost second(400, 300, 300, 200);
    bool bInitial = false;
    for (const auto& r : spy.received)
        bInitial |= r.message == ids.nViewUpdate && r.lParam == FO_VIEW_UPDATE_LAYOUT &&
                    r.wParam == reinterpret_cast<WPARAM>(static_cast<CFOViewCore*>(&second.Wnd()));
    EXPECT_TRUE(bInitial);
    app.m_pMainWnd = nullptr;

    // A right click shows the canvas menu with the canvas window as owner.
    CMenu menu;
    w.pCanvasMenu = &menu;
    w.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(200, 150));
    ASSERT_EQ(w.menus.size(), 1u);
    CPoint ptMenu(200, 150);
    w.ClientToScreen(&ptMenu);
    EXPECT_EQ(w.menus[0].first, ptMenu);
    EXPECT_EQ(w.menus[0].second, static_cast<CWnd*>(&w));

    // Ctrl+Shift+F11 reaches the core message twice: key down and key up.
    AfxSetKeyState(VK_CONTROL, TRUE);
    AfxSetKeyState(VK_SHIFT, TRUE);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{};
        msg.hwnd = w.GetSafeHwnd();
        msg.message = message;
        msg.wParam = VK_F11;
        EXPECT_TRUE(w.PreTranslateMessage(&msg));
    }
    AfxSetKeyState(VK_CONTROL, FALSE);
    AfxSetKeyState(VK_SHIFT, FALSE);
    EXPECT_EQ(w.nCoreMessages, 2);
}

namespace {

// A shell with a key handler that answers through SetResult, and a timer handler that does not.
class DwShell : public CFOPCanvasMsgShell {
public:
    void OnKeyDown(UINT nChar, UINT, UINT) override
    {
        ++nKeys;
        if (nChar == 'N')
            SetResult(FALSE);
    }
    void OnSize(UINT, int, int) override { ++nSizes; }
    int nKeys = 0, nSizes = 0;
};

class DwShellWnd : public DwWnd {
public:
    CFOPCanvasMsgShell* CreateMsgShell() override { return pShell = new DwShell; }
    DwShell* pShell = nullptr;
};

// A handler that takes the events of its kinds and logs them.
class DwHandler : public FOPCanvasHandler {
public:
    DwHandler(CFOViewCore* pCore, int nId, std::vector<std::pair<int, UINT>>* pLog, BOOL bTakes)
        : FOPCanvasHandler(pCore, nId), m_pLog(pLog), m_bTakes(bTakes)
    {
    }
    ~DwHandler() override { m_pLog->push_back({m_nHandlerId, 0}); }
    BOOL OnLButtonUp(CFOViewCore*, UINT, const CPoint& pt) override { return Log(WM_LBUTTONUP, pt); }
    BOOL OnRButtonUp(CFOViewCore*, UINT, const CPoint& pt) override { return Log(WM_RBUTTONUP, pt); }
    BOOL OnMouseMove(CFOViewCore*, UINT, const CPoint& pt) override { return Log(WM_MOUSEMOVE, pt); }
    BOOL OnKeyDown(CFOViewCore*, UINT, UINT, UINT) override { return Log(WM_KEYDOWN, CPoint()); }
    BOOL OnSetFocus(CFOViewCore*, CWnd*) override { return Log(WM_SETFOCUS, CPoint()); }
    CPoint ptLast;

private:
    BOOL Log(UINT message, const CPoint& pt)
    {
        m_pLog->push_back({m_nHandlerId, message});
        ptLast = pt;
        return m_bTakes;
    }
    std::vector<std::pair<int, UINT>>* m_pLog;
    BOOL m_bTakes;
};

}  // namespace

FOInplaceEditor* DwNewCaptionEditor(CFODrawShape* pShape) { return new CFOInplaceEdit(pShape); }

// Typed text reaches the canvas window as the caption editor's change: an auto-resizing shape
// widens to it, its left edge in place.
TEST(CanvasDrawWnd, TypingInTheCaptionEditorWidensAnAutoResizingShape)
{
    ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceEditor)> editors(
        FOGetShapeUIHooks().pfnCreateInplaceEditor, &DwNewCaptionEditor);
    DwHost host(1500, 1500, 600, 500);
    DwWnd& w = host.Wnd();
    TaggedShape* pShape = new TaggedShape("a", CRect(100, 100, 160, 140));
    pShape->SetCaption(u"x");
    pShape->SetPropBool(P_ID_AUTO_RESIZE, TRUE);
    host.pPage->AddShape(pShape);
    const CRect rcBefore = pShape->GetBoundRect();
    ASSERT_TRUE(w.StartTextEditOf(pShape, CPoint(130, 120)));
    auto* pEditor = dynamic_cast<CFOInplaceEdit*>(pShape->GetInplaceEditor());
    ASSERT_NE(pEditor, nullptr);
    pEditor->GetEdit()->SetSel(0, -1);
    pEditor->GetEdit()->ReplaceSel(u"A caption far wider than the shape it belongs to", TRUE);
    PumpCanvasEvents(20);
    const CRect rcAfter = pShape->GetBoundRect();
    EXPECT_GT(rcAfter.Width(), rcBefore.Width() + 100);
    EXPECT_EQ(rcAfter.left, rcBefore.left);
    w.EndInplaceEdit();
}

// The caption editor is a window over the zoomed canvas: its font grows with the zoom, as the
// drawn caption does.
TEST(CanvasDrawWnd, CaptionEditorFontFollowsTheZoom)
{
    ScopedRestore<decltype(FOShapeUIHooks::pfnCreateInplaceEditor)> editors(
        FOGetShapeUIHooks().pfnCreateInplaceEditor, &DwNewCaptionEditor);
    DwHost host(1500, 1500, 600, 500);
    DwWnd& w = host.Wnd();
    TaggedShape* pShape = new TaggedShape("a", CRect(100, 100, 260, 140));
    pShape->SetCaption(u"x");
    host.pPage->AddShape(pShape);
    auto editorPixels = [&]() {
        EXPECT_TRUE(w.StartTextEditOf(pShape, CPoint(130, 120)));
        auto* pEditor = dynamic_cast<CFOInplaceEdit*>(pShape->GetInplaceEditor());
        const int n = pEditor ? pEditor->GetWindow()->GetWidget()->font().pixelSize() : 0;
        w.EndInplaceEdit();
        return n;
    };
    const int nAtFull = editorPixels();
    ASSERT_GT(nAtFull, 0);
    w.SetZoomPercentDirect(200, 0, nullptr);
    PumpCanvasEvents(10);
    EXPECT_EQ(editorPixels(), 2 * nAtFull);
}

TEST(CanvasDrawWnd, ShellSeesFilteredMessagesAndNeverOwnsTheWindow)
{
    auto pPage = MakePage(400, 300);
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, u"shell", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    auto pWnd = std::make_unique<DwShellWnd>();
    pWnd->AttachModel(pPage.get());
    ASSERT_TRUE(pWnd->CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 3));
    DwShell* pShell = pWnd->pShell;
    ASSERT_NE(pShell, nullptr);
    EXPECT_TRUE(pShell->IsBorrowing());
    EXPECT_EQ(pShell->GetSafeHwnd(), pWnd->GetSafeHwnd());
    EXPECT_EQ(pShell->m_pCanvasCore, static_cast<CFOViewCore*>(pWnd.get()));
    EXPECT_EQ(pShell->m_pPageModel, pPage.get());

    // A handler's SetResult (FALSE) leaves the message unhandled; the next starts afresh.
    EXPECT_FALSE(pShell->OnWndMsg(WM_KEYDOWN, 'N', 0, nullptr));
    EXPECT_TRUE(pShell->OnWndMsg(WM_KEYDOWN, 'Y', 0, nullptr));
    // The canvas gives its messages to the shell first; the size message is not among them.
    pWnd->SendMessage(WM_KEYDOWN, 'A', 0);
    pWnd->SendMessage(WM_SIZE, 0, MAKELPARAM(300, 200));
    EXPECT_EQ(pShell->nKeys, 3);
    EXPECT_EQ(pShell->nSizes, 0);
    // The scroll view borrows its window to a shell of its own too.
    auto pViewPage = MakePage(400, 300);
    CanvasFrame viewFrame(pViewPage.get(), 300, 200);
    ASSERT_NE(viewFrame.View().GetMsgShell(), nullptr);
    EXPECT_EQ(viewFrame.View().GetMsgShell()->GetSafeHwnd(), viewFrame.View().GetSafeHwnd());
    // Messages still go to the canvas window, not to the shell.
    EXPECT_EQ(CWnd::FromHandle(pWnd->GetSafeHwnd()), static_cast<CWnd*>(pWnd.get()));

    // A shell that borrows nothing handles nothing.
    DwShell idle;
    EXPECT_FALSE(idle.BorrowWindow(nullptr));
    EXPECT_FALSE(idle.OnWndMsg(WM_KEYDOWN, 'Y', 0, nullptr));
    EXPECT_FALSE(idle.OnCmdMsg(41341, 0, nullptr, nullptr));
    EXPECT_EQ(idle.DefWindowProc(WM_SETCURSOR, 0, 0), 0);

    // Deleting a shell leaves the window; so does deleting the window's own shell with it.
    const HWND hWnd = pWnd->GetSafeHwnd();
    {
        DwShell other;
        other.AttachCanvas(pPage.get(), pWnd.get());
        EXPECT_TRUE(other.IsBorrowing());
    }
    EXPECT_TRUE(CWnd::IsWindowHandle(hWnd));
    pWnd->m_pMsgShell.reset();
    EXPECT_TRUE(CWnd::IsWindowHandle(hWnd));
    pWnd.reset();
    EXPECT_FALSE(CWnd::IsWindowHandle(hWnd));
}

TEST(CanvasDrawWnd, HandlersGetEventsFirstAndEndOnRelease)
{
    DwHost host(400, 300, 300, 200);
    DwWnd& w = host.Wnd();
    std::vector<std::pair<int, UINT>> log;
    auto* pTaker = new DwHandler(&w, 2001, &log, TRUE);
    pTaker->m_bEndOnRButtonUp = FALSE;
    FOAddCanvasHandler(&w, pTaker);
    FOAddCanvasHandler(&w, new DwHandler(&w, 7, &log, FALSE));
    ASSERT_EQ(w.GetListenerCount(), 2);

    // Every handler gets the event in list order, points in logical units.
    w.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
    CPoint ptLogical(30, 40);
    w.DPtoLPPoints(&ptLogical, 1);
    EXPECT_EQ(pTaker->ptLast, ptLogical);
    w.SendMessage(WM_KEYDOWN, 'K', 1);
    w.SendMessage(WM_SETFOCUS, 0, 0);
    // A handled right release keeps a handler that does not end on it.
    w.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(w.GetListenerCount(), 2);
    const std::vector<std::pair<int, UINT>> expected = {
        {2001, WM_MOUSEMOVE}, {7, WM_MOUSEMOVE}, {2001, WM_KEYDOWN}, {7, WM_KEYDOWN},
        {2001, WM_SETFOCUS},  {7, WM_SETFOCUS},  {2001, WM_RBUTTONUP}, {7, WM_RBUTTONUP}};
    EXPECT_EQ(log, expected);

    // A handled left release ends the handler that took it (deleted); the other stays.
    log.clear();
    w.m_nTrackMode = 5;
    w.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    const std::vector<std::pair<int, UINT>> ended = {{2001, WM_LBUTTONUP}, {7, WM_LBUTTONUP}, {2001, 0}};
    EXPECT_EQ(log, ended);
    EXPECT_EQ(w.GetListenerCount(), 1);
    EXPECT_EQ(w.m_nTrackMode, 0);

    // One handler per id: a new one of the same id replaces (and deletes) the old.
    log.clear();
    FOAddCanvasHandler(&w, new DwHandler(&w, 7, &log, FALSE));
    EXPECT_EQ(log, (std::vector<std::pair<int, UINT>>{{7, 0}}));
    EXPECT_EQ(w.GetListenerCount(), 1);
    FORemoveCanvasHandler(&w, 7);
    EXPECT_EQ(w.GetListenerCount(), 0);
}

TEST(CanvasDrawWnd, PageFilesLoadWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto path = [&dir](const char* name) {
        const QString p = dir.filePath(QString::fromLatin1(name));
        return CString(reinterpret_cast<const TCHAR*>(p.utf16()), static_cast<int>(p.size()));
    };
    DwHost source(700, 900, 300, 200);
    source.pPage->AddShape(new CFODrawShape);
    ASSERT_TRUE(source.Wnd().SaveModelToFile(path("page.fop")));
    EXPECT_FALSE(QFile::exists(dir.filePath("page.fop") + ".tmp~"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.fop"});

    // Bad files: the shown page stays as it was, the reason names the file.
    QFile bad(dir.filePath("bad.fop"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a page at all");
    bad.close();
    QFile(dir.filePath("empty.fop")).open(QIODevice::WriteOnly);
    DwHost shown(400, 300, 300, 200);
    shown.pPage->AddShape(new CFODrawShape);
    shown.pPage->AddShape(new CFODrawShape);
    for (const char* name : {"bad.fop", "empty.fop", "missing.fop"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(shown.Wnd().LoadModelFromFile(path(name)));
        EXPECT_EQ(shown.pPage->GetShapeCount(), 2);
        EXPECT_EQ(shown.pPage->GetCanvasRect(), CRect(0, 0, 400, 300));
        EXPECT_NE(shown.Wnd().GetLastFileError().Find(CString(u"/") + name), -1);
    }
    // A good file replaces the page and its bar ranges.
    ASSERT_TRUE(shown.Wnd().LoadModelFromFile(path("page.fop")));
    EXPECT_EQ(shown.pPage->GetShapeCount(), 1);
    EXPECT_EQ(shown.pPage->GetCanvasRect(), CRect(0, 0, 700, 900));
    EXPECT_TRUE(shown.Wnd().GetLastFileError().IsEmpty());
    EXPECT_EQ(DwRange(shown.VBar()), CPoint(0, 980));
    // Saving into a folder that does not exist fails and says where.
    EXPECT_FALSE(shown.Wnd().SaveModelToFile(path("no/such/page.fop")));
    EXPECT_NE(shown.Wnd().GetLastFileError().Find(u"page.fop"), -1);
}

TEST(CanvasDrawWnd, PopupAndDialogControlReplacement)
{
    auto pPage = MakePage(400, 300);
    DwWnd popup;
    popup.AttachModel(pPage.get());
    ASSERT_TRUE(popup.CreatePopupWnd(CRect(10, 10, 210, 160), nullptr, nullptr));
    EXPECT_EQ(popup.GetWindowText(), CString(u"BirdEye"));
    EXPECT_EQ(popup.GetParent(), nullptr);
    // A command no handler takes closes it.
    popup.SendMessage(WM_COMMAND, 40999, 0);
    EXPECT_FALSE(popup.GetSafeHwnd() && CWnd::IsWindowHandle(popup.GetSafeHwnd()));

    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, nullptr, u"dialog", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    CWnd control;
    ASSERT_TRUE(control.CreateEx(0x200, nullptr, u"control", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(30, 40, 230, 190),
                                 &dialog, 1055));
    DwWnd canvas;
    canvas.AttachModel(pPage.get());
    ASSERT_TRUE(canvas.ReplaceDlgItem(1055, &dialog));
    EXPECT_FALSE(control.IsWindow());
    EXPECT_EQ(dialog.GetDlgItem(1055), static_cast<CWnd*>(&canvas));
    EXPECT_EQ(canvas.GetStyle() & (WS_CHILD | WS_TABSTOP | WS_BORDER), WS_CHILD | WS_TABSTOP | WS_BORDER);
    EXPECT_EQ(canvas.GetExStyle(), 0x200u);
    CRect rc;
    canvas.GetWindowRect(&rc);
    dialog.ScreenToClient(&rc);
    EXPECT_EQ(Bounds(rc), Bounds(30, 40, 230, 190));
    EXPECT_FALSE(canvas.ReplaceDlgItem(1056, &dialog));
}

TEST(CanvasDrawWnd, PrintStepsLeaveTheVisibleCanvasAlone)
{
    DwHost host(1500, 1500, 600, 500);
    DwWnd& w = host.Wnd();
    w.SetScrollPosition(120, 230);
    const CPoint scroll = w.GetScrollPosition();
    const CPoint bars = w.GetHostScrollPos();
    struct {
        UINT nMaxPage, nCurPage;
        BOOL bContinue;
    } cases[] = {{0xFFFF, 1, TRUE}, {0xFFFF, 2, FALSE}, {4, 3, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCurPage);
        CPrintInfo info;
        info.SetMaxPage(c.nMaxPage);
        info.m_nCurPage = c.nCurPage;
        CRecordingDC dc(200, 200);
        w.OnPrepareDC(&dc, &info);
        EXPECT_EQ(info.m_bContinuePrinting, c.bContinue);
        EXPECT_EQ(w.GetScrollPosition(), scroll);
        EXPECT_EQ(w.GetHostScrollPos(), bars);
    }
}

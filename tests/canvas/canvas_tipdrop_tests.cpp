// The canvas drop target (the auto-scroll timer along the window's edges, refused drops, toolbox
// items dropped as shapes) and the canvas balloon tool-tip.
#include "canvas_view_support.h"
#include "page_fixture.h"
#include "../support/scoped_restore.h"
#include "../support/toolbox_drop.h"

#include "archive.h"
#include "core/focanvaswnds.h"
#include "file.h"
#include "dc.h"
#include "gdiobj.h"
#include "oledata.h"
#include "property/fopropids.h"
#include "page/fotoolboxitem.h"
#include "palette/fodropsources.h"
#include "controls/fowindowservices.h"
#include "support/foglobals.h"
#include "shape/focompositeshape.h"
#include "view/fopdrawwnd.h"
#include "wnd.h"

#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts the timer starts of the target.
class CountingTarget : public CFOViewDropTarget {
public:
    int nStarts = 0;

protected:
    UINT_PTR StartScrollTimer(CWnd* pCanvas) override
    {
        ++nStarts;
        return CFOViewDropTarget::StartScrollTimer(pCanvas);
    }
};

using tbdrop::ItemCanvas;

template <class Canvas>
struct DropHost {
    DropHost() : pPage(MakePage(1000, 800))
    {
        frame.CreateEx(0, nullptr, u"drop", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0);
        canvas.AttachModel(pPage.get());
        canvas.CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 7);
        canvas.GetClientRect(&client);
    }
    std::unique_ptr<CFODataModel> pPage;
    CWnd frame;
    Canvas canvas;
    CRect client;
};

// The item's payload as a drag offers it, cut to nKeep bytes.
std::unique_ptr<QMimeData> PayloadData(CFOToolBoxItem& item, std::size_t nKeep = SIZE_MAX)
{
    COleDataSource source;
    tbdrop::CachePayload(source, item, nKeep);
    return std::unique_ptr<QMimeData>(source.MakeMimeData());
}

TEST(CanvasDropTarget, EdgeBandRunsTheScrollTimer)
{
    DropHost<CFOPDrawWnd> host;
    CountingTarget target;
    target.RegisterWnd(&host.canvas);  // the canvas's own target holds the window; the events come here
    ASSERT_EQ(target.GetCore(), &host.canvas);
    CWnd& wnd = host.canvas;
    const CRect& r = host.client;
    const int y = r.CenterPoint().y;
    COleDataObject data;
    EXPECT_EQ(target.OnDragEnter(&wnd, &data, 0, CPoint(r.left + 5, y)), DROPEFFECT_NONE) << "the base canvas takes nothing";

    target.OnDragOver(&wnd, &data, 0, CPoint(r.left + 5, y));
    EXPECT_EQ(target.nStarts, 1);
    EXPECT_TRUE(target.IsScrollTimerOn());
    target.OnDragOver(&wnd, &data, 0, CPoint(r.left + 8, y));
    target.OnDragOver(&wnd, &data, 0, CPoint(r.right - 3, r.top + 4));
    target.OnDragOver(&wnd, &data, 0, CPoint(r.CenterPoint()));
    EXPECT_EQ(target.nStarts, 1) << "moving in or out of the band keeps the running timer";
    EXPECT_TRUE(target.IsScrollTimerOn());

    target.OnDragOver(&wnd, &data, 0, CPoint(r.left - 5, y));
    EXPECT_FALSE(target.IsScrollTimerOn());
    EXPECT_FALSE(wnd.KillTimer(CFOViewDropTarget::kScrollTimer)) << "stopped on the window too";
    target.OnDragOver(&wnd, &data, 0, CPoint(r.left + 5, y));
    EXPECT_EQ(target.nStarts, 2) << "re-entering the band starts it again";

    // The canvas stopped the timer itself (Alt): the flag still runs, and far outside it is
    // marked as left.
    wnd.KillTimer(CFOViewDropTarget::kScrollTimer);
    target.OnDragOver(&wnd, &data, 0, CPoint(r.left - 5, y));
    EXPECT_FALSE(target.HasLeftWindow()) << "within the outer margin";
    target.OnDragOver(&wnd, &data, 0, CPoint(r.left - 15, y));
    EXPECT_TRUE(target.HasLeftWindow());
    target.OnDragEnter(&wnd, &data, 0, CPoint(r.CenterPoint()));
    EXPECT_FALSE(target.HasLeftWindow());
    EXPECT_FALSE(target.IsScrollTimerOn());

    // A drag that leaves from the band gets no move outside the window: the leave stops the
    // timer, which would otherwise go on scrolling.
    target.OnDragOver(&wnd, &data, 0, CPoint(r.right - 5, y));
    ASSERT_TRUE(target.IsScrollTimerOn());
    target.OnDragLeave(&wnd);
    EXPECT_FALSE(target.IsScrollTimerOn());
    EXPECT_FALSE(wnd.KillTimer(CFOViewDropTarget::kScrollTimer)) << "stopped on the window too";
}

TEST(CanvasDropTarget, DropsMakeShapesOrAnswerNone)
{
    DropHost<ItemCanvas> host;
    CountingTarget target;
    target.RegisterWnd(&host.canvas);
    CWnd& wnd = host.canvas;
    const CPoint mid = host.client.CenterPoint();
    const int nBefore = host.pPage->GetShapeCount();

    COleDataObject empty;
    EXPECT_EQ(target.OnDragEnter(&wnd, &empty, 0, mid), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDropEx(&wnd, &empty, DROPEFFECT_COPY, DROPEFFECT_COPY, mid), DROPEFFECT_NONE)
        << "a refused drop is none even when copy was offered";

    CFOToolBoxItem nothing;
    nothing.SetItemType(-1);
    const std::unique_ptr<QMimeData> pMime = PayloadData(nothing);
    COleDataObject unknown;
    unknown.Attach(pMime.get());
    EXPECT_EQ(target.OnDragEnter(&wnd, &unknown, 0, mid), DROPEFFECT_COPY);
    EXPECT_EQ(target.OnDropEx(&wnd, &unknown, DROPEFFECT_COPY, DROPEFFECT_COPY, mid), DROPEFFECT_NONE)
        << "a type that makes no shape";
    EXPECT_EQ(host.pPage->GetShapeCount(), nBefore);

    // A composite item copies its composite named after the item.
    CFOToolBoxItem item;
    tbdrop::MakeCompositeItem(item, CString(u"Print"), CRect(0, 0, 30, 20));
    for (const bool bWhole : {false, true}) {
        const std::unique_ptr<QMimeData> pData = PayloadData(item, bWhole ? SIZE_MAX : 40);
        COleDataObject dropped;
        dropped.Attach(pData.get());
        EXPECT_EQ(target.OnDropEx(&wnd, &dropped, DROPEFFECT_COPY, DROPEFFECT_COPY, mid),
                  bWhole ? DROPEFFECT_COPY : DROPEFFECT_NONE);
    }
    ASSERT_EQ(host.pPage->GetShapeCount(), nBefore + 1);
    CFODrawShape* pShape = host.pPage->GetShapeAt(nBefore);
    EXPECT_EQ(pShape->GetShapeName(), CString(u"Print"));
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    ASSERT_NE(pComposite, nullptr);
    EXPECT_EQ(pComposite->GetChildCount(), 1);
}

TEST(CanvasDropSources, OwnCursorsForCopyAndMove)
{
    CFOToolBoxDropSource toolbox;
    CFOModelBoxDropSource shapes;
    EXPECT_EQ(toolbox.GetCursorId(), 28271u);
    EXPECT_EQ(shapes.GetCursorId(), 29187u);
    struct Case {
        DROPEFFECT effect;
        SCODE answer;
    };
    const Case cases[] = {{DROPEFFECT_COPY, S_OK},
                          {DROPEFFECT_MOVE, S_OK},
                          {DROPEFFECT_NONE, DRAGDROP_S_USEDEFAULTCURSORS},
                          {DROPEFFECT_LINK, DRAGDROP_S_USEDEFAULTCURSORS}};
    for (CFODropSourceBase* pSource : {static_cast<CFODropSourceBase*>(&toolbox), static_cast<CFODropSourceBase*>(&shapes)}) {
        EXPECT_TRUE(pSource->OnBeginDrag(nullptr));
        EXPECT_EQ(pSource->GetMoveCursor(), pSource->GetCopyCursor()) << "both show the same picture";
        for (const Case& c : cases)
            EXPECT_EQ(pSource->GiveFeedback(c.effect), c.answer) << c.effect;
    }

    // A drag starts the source before it runs.
    ScopedRestore<DROPEFFECT (*)(QMimeData*, DWORD)> dragHook(&COleDataSource::SetDragHook, [](QMimeData*, DWORD) -> DROPEFFECT { return DROPEFFECT_COPY; }, nullptr);
    struct Refusing : CFOToolBoxDropSource {
        BOOL OnBeginDrag(CWnd*) override { return FALSE; }
    } refusing;
    COleDataSource data;
    EXPECT_EQ(data.DoDragDrop(DROPEFFECT_COPY, nullptr, &toolbox), DROPEFFECT_COPY);
    EXPECT_EQ(data.DoDragDrop(DROPEFFECT_COPY, nullptr, &refusing), DROPEFFECT_NONE);
    COleDataSource::SetDragHook(nullptr);
}

// Shapes leave the canvas as a drag of their own once the program switches drag-out on: the
// press on the selection starts the drag with the shapes' data, and the drop source is the one
// the window services install (its cursor 29187).
TEST(CanvasDropSources, TheSelectionDraggedOutUsesTheInstalledShapeSource)
{
    struct Restore {
        FOWindowServiceHooks hooks = FOGetWindowServiceHooks();
        BOOL bDragOut = FOGetGlobalResources().m_bDragOutEnabled;
        ~Restore()
        {
            FOGetWindowServiceHooks() = hooks;
            FOGetGlobalResources().m_bDragOutEnabled = bDragOut;
            COleDataSource::SetDragHook(nullptr);
        }
    } restore;
    DropHost<CFOPDrawWnd> host;
    auto* pShape = new TaggedShape("a", CRect(100, 100, 200, 160));
    host.pPage->AddShape(pShape);
    host.canvas.AddToSelection(pShape);
    host.canvas.m_bDragDropMode = TRUE;

    std::unique_ptr<COleDropSource> plain(host.canvas.CreateDropSource());
    EXPECT_EQ(dynamic_cast<CFOModelBoxDropSource*>(plain.get()), nullptr);
    FOInstallShapeDropSource();
    std::unique_ptr<COleDropSource> installed(host.canvas.CreateDropSource());
    auto* pShapes = dynamic_cast<CFOModelBoxDropSource*>(installed.get());
    ASSERT_NE(pShapes, nullptr);
    EXPECT_EQ(pShapes->GetCursorId(), 29187u);

    static int s_nDrags;
    static bool s_bShapes;
    s_nDrags = 0;
    s_bShapes = false;
    COleDataSource::SetDragHook([](QMimeData* pData, DWORD) -> DROPEFFECT {
        ++s_nDrags;
        s_bShapes = pData && !pData->formats().isEmpty();
        return DROPEFFECT_NONE;
    });
    CPoint pt(150, 130);
    host.canvas.LPtoDPPoint(&pt);
    for (BOOL bOn : {FALSE, TRUE}) {
        FOGetGlobalResources().m_bDragOutEnabled = bOn;
        s_nDrags = 0;
        host.canvas.m_nTrackMode = 0;
        host.canvas.CFOViewCore::OnLButtonDown(MK_LBUTTON, pt);
        host.canvas.CFOViewCore::OnLButtonUp(0, pt);
        EXPECT_EQ(s_nDrags, bOn ? 1 : 0) << bOn;
    }
    EXPECT_TRUE(s_bShapes);
}

// ---------------------------------------------------------------------------------------
// The balloon

// A balloon whose cursor and screen the test sets; the timers are run by the test.
class TestTips : public CFOToolTipsWnd {
public:
    using CFOToolTipsWnd::OnTimer;
    CPoint cursor{0, 0};
    CRect desktop{0, 0, 1920, 1080};

protected:
    CPoint GetCursorScreenPos() const override { return cursor; }
    CRect GetDesktopRect() const override { return desktop; }
    HWND WindowFromScreenPoint(CPoint) const override { return nullptr; }
};

// A run-mode page with one named shape under a canvas, and a balloon owned by the canvas.
struct TipHost {
    TipHost()
    {
        host.pPage->SetDesignMode(FALSE);
        auto* pShape = new TaggedShape("a", CRect(100, 100, 200, 160));
        pShape->SetPropString(P_ID_NAME, u"Amount");
        pShape->SetPropString(P_ID_TOOPTIP, u"in words");
        host.pPage->AddShape(pShape);
        EXPECT_TRUE(tips.Create(&host.canvas, TRUE));
    }
    // The screen point of a page point.
    CPoint Screen(int x, int y)
    {
        CPoint pt(x, y);
        host.canvas.LPtoDPPoint(&pt);
        host.canvas.ClientToScreen(&pt);
        return pt;
    }
    void Relay(UINT message, CPoint ptScreen, WPARAM wParam = 0)
    {
        MSG msg;
        msg.hwnd = host.canvas.GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        msg.pt = ptScreen;
        tips.cursor = ptScreen;
        tips.RelayEvent(&msg);
    }
    // Moves there and lets the initial delay run out, when it runs.
    void RestAt(CPoint pt)
    {
        Relay(WM_MOUSEMOVE, pt);
        RunShowTimer();
    }
    void RunShowTimer()
    {
        if (tips.KillTimer(CFOToolTipsWnd::kShowTimer))
            tips.OnTimer(CFOToolTipsWnd::kShowTimer);
    }
    DropHost<CFOPDrawWnd> host;
    TestTips tips;
};

TEST(CanvasBalloon, ShowsAfterRestingAndStaysAwayUntilTheShapeIsLeft)
{
    TipHost t;
    const CPoint in = t.Screen(150, 130);
    t.Relay(WM_MOUSEMOVE, in);  // the first move over a shape only records it
    t.RestAt(in + CPoint(2, 0));
    ASSERT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
    EXPECT_TRUE(t.tips.IsWindowVisible());
    EXPECT_EQ(t.tips.GetCurrentTip().strText, CString(u"Amount@in words"));
    EXPECT_EQ(t.tips.GetDelayTime(2), 7000) << "asking the canvas sets the auto-pop time";
    // Painted: the frame on the balloon's edge, the fill inside, the title and body text.
    t.tips.UpdateWindow();
    QImage shown;
    t.tips.GrabClient(shown);
    const CRect body = t.tips.GetBodyRect();
    ASSERT_GT(shown.width(), body.right - 1);
    const int yMid = (body.top + body.bottom) / 2;
    const auto colorAt = [&shown](int x, int y) {
        const QRgb c = shown.pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    };
    EXPECT_EQ(colorAt(body.left, yMid), GetSysColor(COLOR_INFOTEXT));
    EXPECT_EQ(colorAt(body.left + 3, yMid), GetSysColor(COLOR_INFOBK));
    int nInk = 0;
    const CRect text = t.tips.GetTextRect();
    for (int y = text.top; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x)
            nInk += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(nInk, 20);

    // The same position again changes nothing; a one-pixel move hides it for good.
    t.Relay(WM_MOUSEMOVE, in + CPoint(2, 0));
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
    t.Relay(WM_MOUSEMOVE, in + CPoint(3, 0));
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden);
    EXPECT_FALSE(t.tips.IsWindowVisible());
    t.RestAt(in + CPoint(4, 1));
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden);

    // Off the shape and back: shown again after the delay, unless the cursor went on moving.
    t.Relay(WM_MOUSEMOVE, t.Screen(400, 400));
    t.Relay(WM_MOUSEMOVE, in);
    t.tips.cursor = in + CPoint(5, 5);
    t.RunShowTimer();
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden);
    t.RestAt(in + CPoint(1, 1));
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
    t.tips.OnTimer(CFOToolTipsWnd::kPopTimer);
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden) << "popped after the auto-pop time";
    EXPECT_FALSE(t.tips.IsWindowVisible());
}

// A body part that wraps pushes the next part below its last line: the lines of the first part
// look the same whether a second part follows or not, and the second part is drawn under them.
TEST(CanvasBalloon, AWrappedBodyPartPushesTheNextOneDown)
{
    TipHost t;
    const CString strLong(u"Write to the office at the address printed on the back of the card");
    struct Shown {
        QImage image;
        CRect text;
    };
    CFODrawShape* pShape = t.host.pPage->GetShapeAt(0);
    const CPoint in = t.Screen(150, 130);
    // The shape's tip as the canvas shows it after resting over the shape.
    const auto show = [&](const CString& strTip) {
        pShape->SetPropString(P_ID_TOOPTIP, strTip);
        t.Relay(WM_MOUSEMOVE, t.Screen(400, 400));
        t.Relay(WM_MOUSEMOVE, in);
        t.RestAt(in + CPoint(1, 0));
        EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
        t.tips.UpdateWindow();
        Shown s;
        t.tips.GrabClient(s.image);
        s.text = t.tips.GetTextRect();
        return s;
    };
    const auto inkRow = [](const Shown& s, int y) {
        int n = 0;
        for (int x = s.text.left; x < s.text.right; ++x)
            n += qGray(s.image.pixel(x, y)) < 100;
        return n;
    };
    const Shown alone = show(strLong);
    const Shown both = show(strLong + u"@Second part");
    ASSERT_GT(alone.image.width(), alone.text.right - 1);
    ASSERT_GT(both.image.height(), both.text.bottom - 1);
    int nLast = -1;  // the last inked row of the lone part, from the text's top
    for (int y = alone.text.top; y < alone.text.bottom; ++y)
        if (inkRow(alone, y) > 0)
            nLast = y - alone.text.top;
    ASSERT_GT(nLast, 30) << "the long part wraps over more than one line";
    for (int dy = 0; dy <= nLast; ++dy)
        EXPECT_EQ(inkRow(both, both.text.top + dy), inkRow(alone, alone.text.top + dy)) << "row " << dy;
    int nBelow = 0;
    for (int y = both.text.top + nLast + 1; y < both.text.bottom; ++y)
        nBelow += inkRow(both, y);
    EXPECT_GT(nBelow, 10) << "the second part is drawn under the first";
}

// The canvas's own balloon, made at its set-up, and what moving from shape to shape does.
TEST(CanvasBalloon, OntoTheNextShapeTheTipChangesAfterTheDelay)
{
    TipHost t;
    const CFOToolTipsWnd& own = t.host.canvas.m_toolTips;
    ASSERT_TRUE(own.IsCreated());
    EXPECT_EQ(own.GetOwner(), &t.host.canvas);
    EXPECT_EQ(own.GetBalloonValue(2), 4);
    EXPECT_EQ(own.GetBalloonValue(3), 4);
    EXPECT_EQ(own.GetBalloonValue(5), 16);

    auto* pNext = new TaggedShape("b", CRect(200, 100, 300, 160));
    pNext->SetPropString(P_ID_NAME, u"Total");
    pNext->SetPropString(P_ID_TOOPTIP, u"in figures");
    t.host.pPage->AddShape(pNext);
    const CPoint in = t.Screen(150, 130);
    t.Relay(WM_MOUSEMOVE, in);
    t.RestAt(in + CPoint(1, 0));
    ASSERT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
    const CPoint next = t.Screen(250, 130);
    t.Relay(WM_MOUSEMOVE, next);
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden) << "the old tip goes at once";
    EXPECT_FALSE(t.tips.IsWindowVisible());
    t.Relay(WM_MOUSEMOVE, next + CPoint(1, 0));
    t.RunShowTimer();
    EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
    EXPECT_EQ(t.tips.GetCurrentTip().strText, CString(u"Total@in figures"));

    // A tip without text leaves the window hidden.
    t.tips.Pop();
    CFOToolTipInfo empty;
    t.tips.Show(t.host.canvas.GetSafeHwnd(), empty, FALSE);
    EXPECT_FALSE(t.tips.IsWindowVisible());
}

TEST(CanvasBalloon, ClicksKeysWheelAndDeactivationPopIt)
{
    TipHost t;
    const CPoint in = t.Screen(150, 130);
    const UINT kActivateApp = 0x001C;
    const UINT kProgramInactive = 0;  // the window system's word that the program lost the activation
    for (const UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONDOWN), UINT(WM_KEYDOWN), UINT(WM_SYSKEYDOWN),
                               UINT(WM_MOUSEWHEEL), kActivateApp, kProgramInactive}) {
        SCOPED_TRACE(message);
        t.Relay(WM_MOUSEMOVE, t.Screen(400, 400));
        t.Relay(WM_MOUSEMOVE, in);
        t.RestAt(in + CPoint(1, 0));
        ASSERT_EQ(t.tips.GetState(), CFOToolTipsWnd::kShown);
        if (message == kActivateApp)
            t.tips.SendMessage(kActivateApp, 0, 0);
        else if (message == kProgramInactive)
            Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        else
            t.Relay(message, in + CPoint(1, 0));
        EXPECT_EQ(t.tips.GetState(), CFOToolTipsWnd::kHidden);
        EXPECT_FALSE(t.tips.IsWindowVisible());
    }
}

TEST(CanvasBalloon, PlacementFlipsAtTheScreenEdges)
{
    CFOToolTipsWnd tips;  // balloon metrics: tail 16 high and 12 wide, 16 from the corner
    const CRect body(0, 0, 224, 60), text(12, 12, 212, 48);
    const CRect desktop(0, 0, 1000, 800);
    struct Case {
        const char* name;
        CPoint pt;
        int nDirection;
        CPoint anchor;
    };
    const Case cases[] = {
        {"above and right", {500, 400}, 16, {16, 76}},
        {"right edge: tail at the right end", {900, 400}, 17, {208, 76}},
        {"top edge: below, tail on top", {500, 30}, 0, {16, 0}},
        {"top right corner", {990, 30}, 1, {214, 0}},
        {"left edge keeps the balloon on the screen", {5, 400}, 16, {5, 76}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CFOToolTipsWnd::Placement place = tips.PlaceBalloon(c.pt, 16, body, text, desktop);
        EXPECT_EQ(place.nDirection, c.nDirection);
        EXPECT_EQ(place.ptAnchor, c.anchor);
        EXPECT_EQ(place.rcWindow.TopLeft(), CPoint(c.pt.x - c.anchor.x, c.pt.y - c.anchor.y));
        EXPECT_EQ(place.rcWindow.Size(), CSize(224, 76));
        EXPECT_EQ(place.rcBody.top, c.nDirection / 16 == 0 ? 16 : 0) << "the body moves below the tail";
    }

    // The region: the body and the tail's triangle up to the anchor.
    CRgn rgn;
    tips.BuildBalloonRegion(rgn, 16, CPoint(16, 76), CSize(224, 76));
    EXPECT_TRUE(rgn.PtInRegion(100, 30));
    EXPECT_TRUE(rgn.PtInRegion(20, 66)) << "inside the tail";
    EXPECT_FALSE(rgn.PtInRegion(100, 70)) << "beside the tail";
    EXPECT_FALSE(rgn.PtInRegion(1, 1)) << "the rounded corner";
}

TEST(CanvasBalloon, WrapsAndSplitsTheText)
{
    CFOToolTipsWnd tips;
    CImageDC dc(10, 10);
    const int nSpace = dc.GetTextExtent(CString(u"a a")).cx;
    struct WrapCase {
        const char16_t* text;
        int nWidth;
        std::vector<CString> lines;
    };
    const CString strLong(u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const WrapCase wraps[] = {
        {u"one\r\ntwo\rthree\nfour", 180, {u"one", u"two", u"three", u"four"}},
        {u"a a", nSpace, {u"a a"}},
        {u"a a", nSpace - 1, {u"a", u"a"}},
        {u"ab WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW cd", 60, {u"ab", strLong, u"cd"}},
        {u"end\n", 180, {u"end", u""}},
        {u"", 180, {}},
    };
    for (const WrapCase& c : wraps) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        std::vector<CString> lines;
        EXPECT_EQ(tips.WrapText(&dc, CString(c.text), c.nWidth, lines), static_cast<int>(c.lines.size()));
        EXPECT_EQ(lines, c.lines);
    }

    struct SplitCase {
        const char16_t* text;
        const char16_t* title;
        std::vector<CString> body;
    };
    const SplitCase splits[] = {
        {u"a@b@c", u"a", {u"b", u"c"}},
        {u"abc", u"", {u"abc"}},
        {u"abc@", u"abc", {}},
    };
    for (const SplitCase& c : splits) {
        CString strTitle;
        std::vector<CString> body;
        CFOToolTipsWnd::SplitTipText(CString(c.text), strTitle, body);
        EXPECT_EQ(strTitle, CString(c.title)) << CString(c.text).ToUtf8();
        EXPECT_EQ(body, c.body) << CString(c.text).ToUtf8();
    }
    // The size grows by a wrapped line for each part after an "@".
    const CSize one = tips.CalcSize(&dc, CString(u"abc"));
    const CSize two = tips.CalcSize(&dc, CString(u"a@b"));
    EXPECT_EQ(one.cx, 200);
    EXPECT_GT(two.cy, one.cy);
    // The height: the borders, the text after each "@" wrapped at 180, one more line and 10.
    const int nLine = dc.GetTextExtent(CString(u"X")).cy;
    const int nFixed = 2 * GetSystemMetrics(SM_CYBORDER) + nLine + 10;
    const CString strWraps = CString(u"a@") + strLong + u" " + strLong;
    const struct {
        CString text;
        int nLines;  // beyond the fixed line
    } sizes[] = {{u"abc", 0}, {u"abc@", 0}, {u"a@b", 1}, {u"a@b@c", 2}, {u"t@\n", 2}, {strWraps, 2}};
    for (const auto& c : sizes)
        EXPECT_EQ(tips.CalcSize(&dc, c.text).cy, nFixed + c.nLines * nLine) << c.text.ToUtf8();
}

}  // namespace

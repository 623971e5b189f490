// The scroll view host: shortcuts, messages from other windows, notifications, scroll state,
// the wheel, scroll sizes, the context menu and painting from the buffer.
#include "canvas_view_support.h"

#include "menu.h"
#include "page/foformprops.h"
#include "wnd.h"

#include <QImage>

#include <bit>

#include <gtest/gtest.h>

namespace {

// Gives each test its own 1000 by 800 page in a 400 by 300 view, so the page is larger than the
// view on both axes. The view works on the page through a raw pointer, so TearDown destroys the
// frame first; the member order, page before frame, keeps to the same rule.
class CanvasView : public ::testing::Test {
protected:
    void SetUp() override { frame = std::make_unique<CanvasFrame>(page.get(), 400, 300); }
    void TearDown() override { frame.reset(); }

    PageView& View() { return frame->View(); }

    // Hands the record straight to the view instead of going through the window system. Alt has no
    // key press of its own here: it travels as a flag in the record.
    void Key(UINT message, UINT nChar, BOOL bAlt = FALSE)
    {
        CInputRecord rec;
        rec.message = message;
        rec.nChar = nChar;
        rec.bAltDown = bAlt;
        View().DispatchInput(rec);
    }
    // The key pressed and released with the modifiers held; the commands it posted.
    std::vector<UINT> Press(UINT nChar, bool bCtrl, bool bShift, bool bAlt)
    {
        // Drops commands left from an earlier press, so the result belongs to this one alone.
        View().commands.clear();
        if (bCtrl)
            Key(WM_KEYDOWN, VK_CONTROL);
        if (bShift)
            Key(WM_KEYDOWN, VK_SHIFT, bAlt);
        Key(bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN, nChar, bAlt);
        Key(bAlt ? WM_SYSKEYUP : WM_KEYUP, nChar, bAlt);
        // The modifiers are released after the key, in the reverse of the order they went down, so
        // that none stays held for the next press.
        if (bShift)
            Key(WM_KEYUP, VK_SHIFT);
        if (bCtrl)
            Key(WM_KEYUP, VK_CONTROL);
        // The commands are posted, so they reach OnCommand once the event loop has run; reading
        // the list sooner would miss them.
        PumpCanvasEvents(20);
        return View().commands;
    }
    // One notch is WHEEL_DELTA, and a negative value turns the wheel towards the user. The point
    // is in client coordinates.
    void Wheel(short zDelta, UINT nFlags, CPoint pt)
    {
        CInputRecord rec;
        rec.message = WM_MOUSEWHEEL;
        rec.zDelta = zDelta;
        rec.nFlags = nFlags;
        rec.point = pt;
        View().DispatchInput(rec);
        PumpCanvasEvents(10);
        // The modifiers are let go after the turn, as a user's are.
        AfxSetKeyState(VK_CONTROL, FALSE);
        AfxSetKeyState(VK_SHIFT, FALSE);
    }
    // The positions of the window's scroll bars. GetScrollPosition gives the core's own value, and
    // the tests compare the two to see that they agree.
    CPoint Bars() { return CPoint(View().GetScrollPos(SB_HORZ), View().GetScrollPos(SB_VERT)); }

    std::unique_ptr<CFODataModel> page = MakePage(1000, 800);
    std::unique_ptr<CanvasFrame> frame;
};

TEST_F(CanvasView, ShortcutsPostTheirCommands)
{
    // The last three rows must post nothing: Ctrl+E is no shortcut, and A and Backspace need their
    // modifiers. Whole lists are compared, so a command posted twice fails as well.
    const struct {
        UINT nChar;
        bool bCtrl, bShift, bAlt;
        std::vector<UINT> commands;
    } cases[] = {
        {'A', true, false, false, {ID_FO_EDIT_SELECT_ALL}},
        {'C', true, false, false, {ID_FO_EDIT_COPY}},
        {'D', true, false, false, {ID_FO_TAB_ORDER}},
        {'V', true, false, false, {ID_FO_EDIT_PASTE}},
        {'X', true, false, false, {ID_FO_EDIT_CUT}},
        {'Y', true, false, false, {ID_FO_EDIT_REDO}},
        {'Z', true, false, false, {ID_FO_EDIT_UNDO}},
        {VK_BACK, false, false, true, {ID_FO_EDIT_UNDO}},
        {VK_BACK, false, true, true, {ID_FO_EDIT_REDO}},
        {'E', true, false, false, {}},
        {'A', false, false, false, {}},
        {VK_BACK, false, false, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Press(c.nChar, c.bCtrl, c.bShift, c.bAlt), c.commands)
            << char(c.nChar) << (c.bCtrl ? " ctrl" : "") << (c.bShift ? " shift" : "") << (c.bAlt ? " alt" : "");
}

TEST_F(CanvasView, CoreMessageStepChangesNoPageProperty)
{
    CFOFormProperties* pForm = page->GetFormProperties();
    const COLORREF crBack = pForm->m_crBackColor;
    // Starting values that the key press has to replace or use: the cursor id must change from
    // 29002, and the track start of (10, 10) enters the offset checked at the end.
    View().m_nCursorId = 29002;
    View().m_ptTrackStart = CPoint(10, 10);
    Press(VK_F11, true, true, false);
    EXPECT_EQ(View().m_nCursorId, 28251);
    EXPECT_EQ(pForm->m_crBackColor, crBack);
    EXPECT_FALSE(View().m_strPositionText.IsEmpty());
    // Client (0, 0) is logical (scroll - half the margin) at 100 %.
    const CPoint scroll = View().GetScrollPosition();
    // Half the margin is 60, as the scroll size exceeds the page by 120 on each axis. The offset
    // is the logical point less the track start, so a scroll position of (0, 0) would give (-70,
    // -70).
    EXPECT_EQ(View().m_sizeTrackOffset, CSize(scroll.x - 60 - 10, scroll.y - 60 - 10));
}

TEST_F(CanvasView, NotificationsTheCoreLeavesReachTheEditors)
{
    // Both the id and the code must match: 2234 with code 200 goes to the edit handler and 2235 to
    // the control handler, while a wrong code or a wrong id reaches neither.
    const struct {
        UINT_PTR idFrom;
        UINT code;
        size_t edit, control;
    } cases[] = {{2234, 200, 1, 0}, {2235, 200, 0, 1}, {2234, 201, 0, 0}, {17, 200, 0, 0}};
    for (const auto& c : cases) {
        View().editNotified.clear();
        View().controlNotified.clear();
        NMHDR header;
        header.idFrom = c.idFrom;
        header.code = c.code;
        // SendMessage returns after the handler has finished, so a header on the stack lives long
        // enough.
        View().SendMessage(WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&header));
        EXPECT_EQ(View().editNotified.size(), c.edit) << c.idFrom << "/" << c.code;
        EXPECT_EQ(View().controlNotified.size(), c.control) << c.idFrom << "/" << c.code;
    }
}

TEST_F(CanvasView, MessagesFromOtherWindowsAreTypedCalls)
{
    // The colour change is handed over and freed by the canvas.
    auto* pChange = new FOColorChange{RGB(9, 9, 9), RGB(1, 2, 3)};
    // The 1 is the return value of PageView::OnColorMessage, so it shows that the reply travels
    // back to the sender. A null change is answered with 0.
    EXPECT_EQ(View().SendMessage(FO_WM_COLOR_CHANGE, 0, reinterpret_cast<LPARAM>(pChange)), 1);
    EXPECT_EQ(View().colors, std::vector<COLORREF>{RGB(1, 2, 3)});
    EXPECT_EQ(View().SendMessage(FO_WM_COLOR_CHANGE, 0, 0), 0);

    // Both start away from zero so that the reset by the end-tool message can be seen.
    View().m_nDrawShapeType = 5;
    View().m_nTrackMode = 3;
    View().SendMessage(FO_WM_END_TOOL);
    EXPECT_EQ(View().m_nDrawShapeType, 0);
    EXPECT_EQ(View().m_nTrackMode, 0);

    const double dDate = 45000.5;
    // The double travels bit for bit in the LPARAM, which therefore has to be 64 bits wide. A
    // plain numeric cast of 45000.5 would lose the half day.
    EXPECT_EQ(View().SendMessage(FO_WM_DATETIME_CHANGE, 7, static_cast<LPARAM>(std::bit_cast<long long>(dDate))), 0);
}

TEST_F(CanvasView, ScrollSizesCoverThePageAndItsMargin)
{
    EXPECT_EQ(View().GetTotalDeviceSize(), CSize(1120, 920));
    View().SetZoomPercent(200, 200);
    View().UpdateScrollSizes();
    // The page scales but its margin does not: 2 * 1000 + 120 is 2120 and 2 * 800 + 120 is 1720.
    EXPECT_EQ(View().GetTotalDeviceSize(), CSize(2120, 1720));
    // Both page frame options: no page margin, 30 more on each axis.
    View().SetZoomPercent(100, 100);
    page->SetLayoutOptionA(TRUE);
    page->SetLayoutOptionB(1);
    View().UpdateScrollSizes();
    EXPECT_EQ(View().GetTotalDeviceSize(), CSize(1030, 830));
}

TEST_F(CanvasView, WheelScrollsTheBarsAndTheCoreFollows)
{
    const CPoint before = Bars();
    EXPECT_EQ(View().GetScrollPosition(), before);
    Wheel(-WHEEL_DELTA, 0, CPoint(100, 100));
    const CPoint after = Bars();
    // One notch scrolls three lines, so a scroll line of 10 would move the vertical bar by 30.
    EXPECT_EQ(after.y - before.y, 3 * View().m_nScrollLine);
    EXPECT_EQ(View().GetScrollPosition(), after);
    Wheel(WHEEL_DELTA, 0, CPoint(100, 100));
    EXPECT_EQ(View().GetScrollPosition(), before);
}

TEST_F(CanvasView, ScrollBarMessagesMoveTheCore)
{
    const CPoint before = Bars();
    View().ScrollLinesV(SB_LINEDOWN, 2);
    EXPECT_EQ(Bars().y - before.y, 2 * View().m_nScrollLine);
    EXPECT_EQ(View().GetScrollPosition(), Bars());
    View().ScrollLinesH(SB_PAGEDOWN, 1);
    // The page step has no fixed size here, so the direction alone is checked.
    EXPECT_GT(Bars().x, before.x);
    EXPECT_EQ(View().GetScrollPosition(), Bars());
    // Ending a scroll moves nothing.
    const CPoint now = View().GetScrollPosition();
    View().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(View().GetScrollPosition(), now);
}

TEST_F(CanvasView, CtrlWheelZoomsAboutTheCursor)
{
    const CPoint pt(200, 150);
    CPoint under(pt);
    // Remembers the logical point beneath the cursor at 100 %, which has to stay there while the
    // zoom changes.
    View().DPtoLPPoints(&under, 1);
    const CPoint bars = Bars();
    Wheel(WHEEL_DELTA, MK_CONTROL, pt);
    EXPECT_EQ(View().GetZoomPercent(), CSize(105, 105));
    CPoint now(pt);
    View().DPtoLPPoints(&now, 1);
    // Scroll positions are whole pixels, so at 105 % the point may land one unit away through
    // rounding.
    EXPECT_LE(std::abs(now.x - under.x), 1);
    EXPECT_LE(std::abs(now.y - under.y), 1);
    Wheel(-WHEEL_DELTA, MK_CONTROL, pt);
    EXPECT_EQ(View().GetZoomPercent(), CSize(100, 100));
    // Zooming back about the same point returns to the same place.
    EXPECT_EQ(Bars(), bars);
}

TEST_F(CanvasView, ResizeKeepsTheCoreInStepWithTheBars)
{
    View().MoveWindow(0, 0, 300, 200);
    PumpCanvasEvents(10);
    CRect rc;
    // The client area is read back after the move rather than assumed to be 300 by 200, since
    // scroll bars can take part of the window.
    View().GetClientRect(&rc);
    EXPECT_EQ(View().GetPageExtentSize(), rc.Size());
    EXPECT_EQ(View().GetScrollPosition(), Bars());
}

TEST_F(CanvasView, ContextMenuOnlyInDesignMode)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // This message carries screen coordinates, so (120, 130) is expected in menuPoints without
    // conversion.
    View().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().GetSafeHwnd()), MAKELPARAM(120, 130));
    EXPECT_TRUE(View().menuPoints.empty());  // the canvas has no menu of its own

    View().canvasMenu = &menu;
    View().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().GetSafeHwnd()), MAKELPARAM(120, 130));
    ASSERT_EQ(View().menuPoints.size(), 1u);
    EXPECT_EQ(View().menuPoints[0], CPoint(120, 130));

    // The menu key opens it at client (1, 1).
    View().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().GetSafeHwnd()), MAKELPARAM(-1, -1));
    ASSERT_EQ(View().menuPoints.size(), 2u);
    CPoint expected(1, 1);
    View().ClientToScreen(&expected);
    EXPECT_EQ(View().menuPoints[1], expected);

    page->SetDesignMode(FALSE);
    View().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View().GetSafeHwnd()), MAKELPARAM(120, 130));
    // The count stays at 2 because the request made with design mode off opens nothing.
    EXPECT_EQ(View().menuPoints.size(), 2u);
    // The view outlives this local menu until TearDown, so the pointer is cleared before the menu
    // goes out of scope.
    View().canvasMenu = nullptr;
}

TEST_F(CanvasView, MouseMessagesTheCoreLeavesGetTheDefaultProcessing)
{
    // The default of a right-button release asks for the context menu.
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    View().canvasMenu = &menu;
    CInputRecord rec;
    rec.message = WM_RBUTTONUP;
    rec.point = CPoint(30, 40);
    View().DispatchInput(rec);
    ASSERT_EQ(View().menuPoints.size(), 1u);
    // A button message carries client coordinates while the menu opens at a screen point, hence
    // the conversion.
    CPoint expected(30, 40);
    View().ClientToScreen(&expected);
    EXPECT_EQ(View().menuPoints[0], expected);
    View().canvasMenu = nullptr;
}

TEST_F(CanvasView, WholeAreaInvalidationRendersTheClientIntoTheBuffer)
{
    View().areaPasses = 0;
    View().InvalidateDocRect(FALSE, FALSE);
    // No events are pumped in between, so the one area pass must have happened inside
    // InvalidateDocRect itself.
    ASSERT_EQ(View().areaPasses, 1);
    CRect client;
    View().GetClientRect(&client);
    CRect logical(client);
    // The extra pixel on each side is added in device units, before the conversion: a client of
    // (0, 0, 380, 280) becomes (-1, -1, 381, 281) and is then mapped to logical units. Growing it
    // afterwards would give another rectangle at other zooms.
    logical.InflateRect(1, 1);
    View().DPtoLPRect(&logical);
    EXPECT_EQ(CRect(page->GetUpdateRect()), logical);

    // A paint copies the buffer: the window shows what the buffer holds.
    View().pagePasses = View().areaPasses = 0;
    View().Invalidate(FALSE);
    View().UpdateWindow();
    EXPECT_EQ(View().pagePasses + View().areaPasses, 0);
    QImage shown;
    View().GrabClient(shown);
    const QImage buffered = BufferImage(View(), client);
    ASSERT_FALSE(buffered.isNull());
    // QImage treats images of different formats as unequal, so both are brought to RGB32, which
    // also leaves alpha out of the comparison.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), buffered.convertToFormat(QImage::Format_RGB32));
}

}  // namespace

// Status bar panes and docking panes of a frame.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A pane's id is also its command id: the frame's handlers, the string resources and the lookup of
// a pane all go by it. The last one has no handler on purpose.
constexpr UINT ID_ZOOM_PANE = 34001, ID_GRID_PANE = 34002, ID_COORD_PANE = 34003, ID_NOBODY_PANE = 34004;

class BarFrame : public CFrameWnd {
public:
    // Id and notification code of each command in the order of arrival, so the test can check both
    // what came and that nothing else did.
    std::vector<std::pair<UINT, int>> commands;
    BOOL m_bCoordOn = TRUE;
    void OnGrid() { commands.push_back({ID_GRID_PANE, 0}); }
    void OnUpdateCoord(CCmdUI* p)
    {
        p->Enable(m_bCoordOn);
        if (m_bCoordOn)
            p->SetText(u"12, 34");
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The slider's code comes in the high word, which an ON_COMMAND handler doesn't receive,
        // so the zoom command is taken here. The others go on to the base class, which finds
        // OnGrid through the message map.
        if (LOWORD(wParam) == ID_ZOOM_PANE) {
            commands.push_back({ID_ZOOM_PANE, HIWORD(wParam)});
            return TRUE;
        }
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
    ON_COMMAND(ID_GRID_PANE, &BarFrame::OnGrid)
    ON_UPDATE_COMMAND_UI(ID_COORD_PANE, &BarFrame::OnUpdateCoord)
END_MESSAGE_MAP()

TEST(StatusBar, PanesByIdButtonsSliderAndIndicators)
{
    // Set before SetIndicators, which takes the first text of a pane from the string with its id.
    AfxSetStringResource(ID_COORD_PANE, u"0000, 0000");
    AfxSetStringResource(ID_INDICATOR_CAPS, u"CAP");
    // On the heap because a CFrameWnd deletes itself when its window is destroyed; the pointer is
    // dead after DestroyWindow at the end.
    auto* frame = new BarFrame;
    ASSERT_TRUE(frame->Create(nullptr, u"Bars"));
    CStatusBar bar;
    ASSERT_TRUE(bar.Create(frame));
    // The order gives the pane indexes used below: 1 coordinates, 2 zoom, 3 grid, 4 caps, 5 the
    // one without handler.
    const UINT ids[] = {ID_SEPARATOR, ID_COORD_PANE, ID_ZOOM_PANE, ID_GRID_PANE, ID_INDICATOR_CAPS, ID_NOBODY_PANE};
    ASSERT_TRUE(bar.SetIndicators(ids, 6));
    EXPECT_EQ(bar.CommandToIndex(ID_GRID_PANE), 3);
    EXPECT_EQ(bar.CommandToIndex(4711), -1);
    EXPECT_EQ(bar.GetPaneText(1), CString(u"0000, 0000"));
    UINT id = 0, style = 0;
    int cx = 0;
    bar.GetPaneInfo(0, id, style, cx);
    EXPECT_EQ(style & SBPS_STRETCH, SBPS_STRETCH);
    bar.SetPaneInfo(3, ID_GRID_PANE, SBPS_NORMAL, 60);
    EXPECT_EQ(bar.GetPaneWidget(3)->width(), 60);

    // The frame's messages go to pane 0.
    frame->SetMessageText(u"Ready");
    EXPECT_EQ(bar.GetPaneText(0), CString(u"Ready"));
    EXPECT_EQ(qobject_cast<QLabel*>(bar.GetPaneWidget(0))->text(), u"Ready");

    ASSERT_TRUE(bar.SetPaneButton(3));
    bar.SetPaneText(3, u"Grid");
    ASSERT_TRUE(bar.SetPaneSlider(2, 400));
    EXPECT_FALSE(bar.SetPaneSliderPos(1, 10));  // not a slider
    auto* button = qobject_cast<QToolButton*>(bar.GetPaneWidget(3));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"Grid");
    button->click();
    auto* slider = qobject_cast<QSlider*>(bar.GetPaneWidget(2));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 1000);
    slider->setValue(750);
    EXPECT_EQ(bar.GetPaneSliderPos(2), 750);
    // One click and one slider move give exactly two commands, so setting the button and slider up
    // sent none.
    EXPECT_EQ(frame->commands, (std::vector<std::pair<UINT, int>>{{ID_GRID_PANE, 0}, {ID_ZOOM_PANE, SBN_SLIDERMOVED}}));
    // A position above the range ends at the maximum: 5000 becomes 1000.
    bar.SetPaneSliderPos(2, 5000);
    EXPECT_EQ(bar.GetPaneSliderPos(2), 1000);

    // Idle update: the handler's text, a disabled indicator shows nothing, caps follows the key.
    AfxSetKeyState(VK_CAPITAL, TRUE);
    AfxSetKeyState(VK_CAPITAL, FALSE);  // toggled on
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(1), CString(u"12, 34"));
    // The expected text is worked out from the same toggle bit, so the check holds whichever state
    // the key was in before.
    EXPECT_EQ(bar.GetPaneText(4), (GetKeyState(VK_CAPITAL) & 1) ? CString(u"CAP") : CString(u""));
    frame->m_bCoordOn = FALSE;
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(bar.GetPaneText(1), CString(u""));
    EXPECT_TRUE(bar.GetPaneWidget(5)->isEnabled());  // a text pane without handler stays
    frame->DestroyWindow();
}

int g_made = 0;

class ListPane : public CDockablePane {
protected:
    CWnd* OnCreateContent() override
    {
        // Counts the calls, to show when content is made. The window is a member, so the returned
        // pointer is valid as long as the pane.
        ++g_made;
        m_content.Create(nullptr, u"content", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), this, 1);
        return &m_content;
    }
    CWnd m_content;
};

TEST(DockingPanes, SidesTabsAutoHideAndStateSurviveSaveAndRestore)
{
    // The counter is global and would carry over if the test ran again in the same process.
    g_made = 0;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, u"Docks", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
    ListPane shapes, props, output;
    ASSERT_TRUE(shapes.Create(u"Shapes", frame, CRect(0, 0, 200, 200), 501, WS_CHILD | WS_VISIBLE | CBRS_LEFT));
    ASSERT_TRUE(props.Create(u"Properties", frame, CRect(0, 0, 220, 200), 502, WS_CHILD | WS_VISIBLE | CBRS_RIGHT));
    // Without WS_VISIBLE this pane starts hidden, which makes it the one whose content must wait
    // for ShowPane.
    ASSERT_TRUE(output.Create(u"Output", frame, CRect(0, 0, 300, 120), 503, WS_CHILD | CBRS_ALIGN_BOTTOM));
    EXPECT_EQ(g_made, 0);  // nothing shown yet
    frame->ShowWindow(SW_SHOW);
    PumpEvents(20);
    EXPECT_EQ(g_made, 2);  // the visible panes made their content, the hidden one did not
    EXPECT_FALSE(output.IsContentMade());
    EXPECT_EQ(shapes.GetContent()->GetParent(), &shapes);
    EXPECT_EQ(qobject_cast<QDockWidget*>(shapes.GetWidget())->windowTitle(), u"Shapes");
    EXPECT_EQ(props.GetCurrentAlignment(), CBRS_ALIGN_RIGHT);

    output.ShowPane(TRUE);
    PumpEvents(10);
    EXPECT_EQ(g_made, 3);
    output.AttachToTabWnd(&shapes);
    EXPECT_TRUE(output.IsTabbed());
    // Joining the tabs of Shapes moves the pane from the bottom to the left side, where Shapes is
    // docked.
    EXPECT_EQ(output.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
    props.SetAutoHideMode(TRUE);
    EXPECT_FALSE(props.GetContent()->IsWindowVisible());
    // Saved with Output tabbed, Shapes visible and Properties on auto-hide; each of the three is
    // then reversed, so a restore that missed one would show.
    const CString saved = CDockablePane::SaveState(frame);

    // Change everything, then restore.
    props.SetAutoHideMode(FALSE);
    output.DockToFrame(CBRS_ALIGN_BOTTOM);
    shapes.ShowPane(FALSE);
    EXPECT_FALSE(output.IsTabbed());
    ASSERT_TRUE(CDockablePane::LoadState(frame, saved));
    EXPECT_TRUE(output.IsTabbed());
    EXPECT_EQ(output.GetCurrentAlignment(), CBRS_ALIGN_LEFT);
    EXPECT_TRUE(shapes.IsPaneVisible());
    EXPECT_TRUE(props.IsAutoHideMode());
    // One text has the right beginning but an unreadable rest, the other not even the beginning.
    // Both must be refused before anything is applied.
    EXPECT_FALSE(CDockablePane::LoadState(frame, u"panes1;;not base64!"));
    EXPECT_FALSE(CDockablePane::LoadState(frame, u"something else"));
    EXPECT_TRUE(props.IsAutoHideMode());  // a bad state changes nothing
    frame->DestroyWindow();
}

}  // namespace

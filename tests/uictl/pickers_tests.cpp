// The picker popups and their drop-down buttons: layout, placement, keys and mouse gestures,
// the colour, line-width, line-style and arrow values, the More Colors dialog and the small
// rename and width dialogs; on an X server, real clicks, the eyedropper and the screen.
#include "afxwin.h"
#include "controls/foautocomplete.h"
#include "dc.h"
#include "dialog.h"
#include "dialogs/fomorecolorsdlg.h"
#include "dialogs/forenamedlg.h"
#include "imagelist.h"
#include "page/fodatamodel.h"
#include "pickers/focolorpicker.h"
#include "pickers/folinepickers.h"
#include "support/foglobals.h"
#include "uiscript.h"
#include "../support/xdisplay_tools.h"

#include <QApplication>
#include <QTest>
#include <QDir>
#include <QToolTip>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::string PkU8(const CString& s) { return s.ToUtf8(); }

COLORREF PkPixel(const QImage& img, int x, int y)
{
    // QRgb and COLORREF keep red and blue at opposite ends of the word, so the channels are taken
    // out one by one and put together again through RGB. Alpha is dropped, which lets the result
    // compare equal to plain RGB values.
    const QRgb p = img.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

std::set<COLORREF> PkColours(const QImage& img, const CRect& rc)
{
    // Right and bottom are exclusive, as in any CRect, so an empty rectangle gives an empty set.
    // The rectangle must lie inside the image, since QImage::pixel is not defined outside it. The
    // set tells which colours occur, not where or how often.
    std::set<COLORREF> seen;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            seen.insert(PkPixel(img, x, y));
    return seen;
}

CPoint PkCentre(const CRect& rc) { return rc.CenterPoint(); }

// Keys and buttons other tests left down would hold the popups' tracking.
void PkReleaseKeys()
{
    for (UINT vk : {VK_SPACE, VK_RETURN, VK_LBUTTON})
        AfxSetKeyState(vk, FALSE);
}

void PkMouse(CWnd& w, UINT message, CPoint pt, UINT nFlags)
{
    // The record goes straight to the window's DispatchInput, without a Qt event or a real
    // pointer. The point is in client coordinates of w and may lie outside it, as in the release
    // at (-20, -20). Because the key states are cleared first, a held button is told by nFlags
    // alone: a drag needs MK_LBUTTON on its moves.
    PkReleaseKeys();
    CInputRecord rec;
    rec.message = message;
    rec.nFlags = nFlags;
    rec.point = pt;
    w.DispatchInput(rec);
}

// Runs fn from a running event loop, as a user's click arrives: windows closed in it go once
// that loop gets control back, not in the loops of dialogs fn opens.
void PkInLoop(const std::function<void()>& fn)
{
    QEventLoop loop;
    // The timer fires once exec below is running, so fn runs one loop deep. Quitting comes after
    // fn, which means that exec returns when fn is through, including the modal dialogs it ran;
    // until then the reference captures stay valid.
    QTimer::singleShot(0, &loop, [&] {
        fn();
        loop.quit();
    });
    loop.exec();
}

void PkKey(CWnd& w, UINT vk)
{
    PkReleaseKeys();
    CInputRecord rec;
    rec.message = WM_KEYDOWN;
    rec.nChar = vk;
    w.DispatchInput(rec);
}

// The dialog the buttons sit in: notes every WM_COMMAND (id, code).
class PkParent : public CWnd {
public:
    explicit PkParent(DWORD dwStyle = WS_POPUP)
    {
        // The default style leaves the parent hidden, which is enough for dispatched input. The X
        // server tests pass WS_VISIBLE as well, since a real click needs a window on the screen.
        CreateEx(0, nullptr, u"pickers", dwStyle, CRect(100, 100, 500, 400), nullptr, 0);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // A button sends its control id in the low word and its code in the high word. The tests
        // meet 0x8001 when the popup drops, 1 when the value changes and 6 for the "Undefined"
        // item.
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        // The colour is read while the notification is being handled, so the tests also prove that
        // the button holds its new colour before it tells the parent. For the other kinds of
        // button the cast gives null and nothing is noted.
        if (HIWORD(wParam) == 1)
            if (auto* p = dynamic_cast<FOPDropDownColorPickerButton*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam))))
                colours.push_back(p->GetColor());
        return TRUE;
    }
    std::vector<std::pair<UINT, UINT>> commands;
    std::vector<COLORREF> colours;
};

// A list whose cells 2 and 5 are missing.
class PkGappedList : public FOPPickerTextList {
public:
    // With no header and no footer, item numbers equal cell numbers. Nine cells in three columns
    // give the rows 0 1 2, 3 4 5 and 6 7 8, so the two missing cells lie above each other in the
    // last column and cell 8 is the one left there.
    PkGappedList() : FOPPickerTextList(0, 0)
    {
        m_nColumns = 3;
        m_nCellCount = 9;
    }
    void DrawCell(CDC*, const CRect&, int, BOOL) override {}
    void DrawCustomCell(CDC*, const CRect&, int, BOOL) override {}
    int OnClose(BOOL) override { return 0; }
    int OnFooterPick(int, BOOL) override { return 1; }
    int OnHeaderPick(int, BOOL) override { return 1; }
    int OnCellPick(int, BOOL) override { return 1; }
    int OnCustomPick(int, BOOL) override { return 0; }
    CString GetCellTip(int) override { return CString(); }
    CString GetCustomCellTip(int) override { return CString(); }
    BOOL IsCellValid(int nIndex) override { return nIndex != 2 && nIndex != 5; }
};

// What the button shows, drawn as its widget paints it.
QImage PkDrawButton(FOPDropDownButtonBase& button, UINT nState = 0)
{
    // The button is drawn by calling DrawItem with a hand-made owner-draw record that covers the
    // client area, so no window has to be on the screen. The drawing must be flushed before the
    // image is read, and copy() gives the caller pixels that outlive the local DC.
    CRect rc;
    button.GetClientRect(&rc);
    CImageDC dc(rc.Width(), rc.Height());
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.itemState = nState;
    dis.hDC = &dc;
    dis.rcItem = rc;
    button.DrawItem(&dis);
    dc.Flush();
    return dc.GetImage()->copy();
}

CRect PkContentRect(FOPDropDownButtonBase& button)
{
    // The field is what remains inside the 2 pixel edge, left of the arrow, less another 2 pixels
    // all round. For a client area of 120 by 23 with an arrow 18 wide: 2,2,118,21, then right 100,
    // then 4,4,98,19. The drawing tests sample this rectangle, so it must follow the button's own
    // layout.
    CRect rc;
    button.GetClientRect(&rc);
    rc.DeflateRect(2, 2);
    rc.right -= button.GetArrowRect().Width();
    rc.DeflateRect(2, 2);
    return rc;
}

// ---- Layout

TEST(PickerPopup, ItemRectanglesSeparatorsAndSizeFollowTheList)
{
    PkReleaseKeys();
    FOPColorPickerList colour(3, 1);
    FOPLineWidthPickerList width;
    FOPArrowPickerList arrow;
    const int hc = colour.GetHeaderItemHeight(), fc = colour.GetFooterItemHeight();
    const int hw = width.GetHeaderItemHeight(), fw = width.GetFooterItemHeight();
    // Text heights depend on the font, so they are asked of the list and the expected positions
    // built from them. There is a margin of 7, then two header items, each followed by a gap of 4.
    const int yc = 7 + 2 * (hc + 4);     // the colour grid's top
    // Seven rows of cells 18 high, then 8 pixels that hold the separator; the separator's bottom
    // is expected 2 above the footer.
    const int fcTop = yc + 7 * 18 + 8;   // its footer's top
    const int yw = 7 + hw + 4;
    const int fwTop = yw + 9 * 18 + 8;
    struct Case {
        FOPPickerList* list;
        int count;
        std::vector<std::pair<int, CRect>> items;
        CRect separator;
        UINT flags;
        CSize size;
    };
    // Items are counted through header, cells and footer. In the colour list item 71 is cell 69:
    // row 6, column 9, so left is 7 + 9 * 18 = 169 and top is yc + 6 * 18 = yc + 108. In the arrow
    // list, with 8 cells of 25 to a row, item 39 is row 4, column 7: left 7 + 175 = 182, top 7 +
    // 100 = 107. Having neither header nor footer, it gets an empty separator without flags.
    const Case cases[] = {
        {&colour, 2 + 70 + 1,
         {{0, CRect(7, 7, 187, 7 + hc)},
          {1, CRect(7, 7 + hc + 4, 187, 7 + 2 * hc + 4)},
          {2, CRect(7, yc, 25, yc + 18)},
          {71, CRect(169, yc + 108, 187, yc + 126)},
          {72, CRect(7, fcTop, 187, fcTop + fc)}},
         CRect(2, 0, 192, fcTop - 2), BF_BOTTOM, CSize(194, fcTop + fc + 7)},
        {&width, 1 + 9 + 1,
         {{0, CRect(7, 7, 157, 7 + hw)}, {9, CRect(7, yw + 144, 157, yw + 162)}, {10, CRect(7, fwTop, 157, fwTop + fw)}},
         CRect(2, 0, 162, fwTop - 2), BF_BOTTOM, CSize(164, fwTop + fw + 7)},
        {&arrow, 40, {{0, CRect(7, 7, 32, 32)}, {9, CRect(32, 32, 57, 57)}, {39, CRect(182, 107, 207, 132)}},
         CRect(2, 0, 212, 0), 0, CSize(214, 139)},
    };
    for (const Case& c : cases) {
        FOPPickerBaseWnd popup;
        const CRect anchor(300, 200, 360, 222);
        ASSERT_TRUE(popup.CreatePopup(WS_VISIBLE, anchor, nullptr, 5, c.list, FALSE));
        EXPECT_EQ(popup.GetItemCount(), c.count);
        for (const auto& [item, rc] : c.items)
            EXPECT_EQ(popup.GetItemRect(item), rc) << c.count << " item " << item;
        EXPECT_EQ(popup.GetSeparatorRect(), c.separator) << c.count;
        EXPECT_EQ(popup.GetSeparatorFlags(), c.flags) << c.count;
        CRect rcWnd;
        popup.GetWindowRect(&rcWnd);
        // Themed drawing makes the window larger to the right and below by the shadow. The item
        // rectangles do not move, so the shadow counts in the window size alone.
        const int nShadow = FOGetGlobalResources().m_bThemedDrawing ? FOPPickerBaseWnd::kShadowSize : 0;
        EXPECT_EQ(rcWnd, CRect(300, 222, 300 + c.size.cx + nShadow, 222 + c.size.cy + nShadow)) << c.count;
        // The list points at its popup just while that is open; Cancel must take the pointer back.
        // The lists here outlive the popups of the loop, so a pointer left behind would dangle.
        EXPECT_EQ(c.list->m_pOwner, &popup);
        popup.Cancel();
        EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
        EXPECT_EQ(c.list->m_pOwner, nullptr);
    }

    // A custom colour reserves its row above the footer, behind a top separator.
    ASSERT_EQ(colour.AddCustomColor(RGB(1, 2, 3)), 0);
    FOPPickerBaseWnd popup;
    ASSERT_TRUE(popup.CreatePopup(WS_VISIBLE, CRect(300, 200, 360, 222), nullptr, 5, &colour, FALSE));
    EXPECT_EQ(popup.GetSeparatorFlags(), static_cast<UINT>(BF_TOP | BF_BOTTOM));
    EXPECT_EQ(popup.GetSeparatorRect().top, yc + 126 + 4);
    // Item 72 was the footer while there was no custom colour; now it is the first custom cell, 2
    // + 70. Its row starts 10 below the grid, with the separator's top edge 4 below the grid.
    EXPECT_EQ(popup.GetItemRect(72), CRect(7, yc + 126 + 10, 25, yc + 126 + 28));
    popup.Cancel();
}

TEST(PickerPopup, AnchorsNearTheScreenEdgesOpenLeftAndAbove)
{
    PkReleaseKeys();
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The popup's size depends on the font, so a case names the anchor corner the popup lines up
    // with and whether its own size is to be taken off. In the corner case without bDropRight, a
    // popup w wide must have its left at cx - 10 - w, which puts its right edge on the anchor's.
    struct Case {
        CRect anchor;
        BOOL bDropRight;
        CPoint topLeft;  // with the popup's size w x h: 0 = as given, 1 = minus the size
        CPoint alignedTo;
    };
    // This anchor ends 10 pixels from the right and 8 from the bottom of the screen, so the popup
    // fits neither below nor to the right and must turn round on both axes.
    const CRect corner(cx - 40, cy - 30, cx - 10, cy - 8);
    const CRect middle(400, 300, 440, 322);
    // Dropping down starts at the anchor's bottom left, dropping right at its top right. Near the
    // corner the first ends at the anchor's top and right edge, the second at its left and bottom
    // edge, so in no case is the anchor covered.
    const Case cases[] = {
        {middle, FALSE, CPoint(0, 0), CPoint(400, 322)},
        {middle, TRUE, CPoint(0, 0), CPoint(440, 300)},
        {corner, FALSE, CPoint(1, 1), CPoint(cx - 10, cy - 30)},
        {corner, TRUE, CPoint(1, 1), CPoint(cx - 40, cy - 8)},
    };
    for (const Case& c : cases) {
        FOPLineWidthPickerList list;
        FOPPickerBaseWnd popup;
        ASSERT_TRUE(popup.CreatePopup(WS_VISIBLE, c.anchor, nullptr, 5, &list, c.bDropRight));
        CRect rc;
        popup.GetWindowRect(&rc);
        EXPECT_EQ(rc.left, c.alignedTo.x - c.topLeft.x * rc.Width()) << c.bDropRight;
        EXPECT_EQ(rc.top, c.alignedTo.y - c.topLeft.y * rc.Height()) << c.bDropRight;
        popup.Cancel();
    }
}

// ---- Keys and the mouse

TEST(PickerPopup, ArrowKeysWrapRowsAndSkipMissingCells)
{
    PkReleaseKeys();
    struct Case {
        int hot;
        UINT key;
        int expected;
    };
    // Arrows: 8 to a row, 5 rows. The gapped list: 3 to a row, cells 2 and 5 missing; up from
    // 8 finds only missing cells (5, then 2) and stays.
    const Case arrows[] = {
        {7, VK_RIGHT, 8}, {8, VK_LEFT, 7}, {0, VK_LEFT, 39}, {39, VK_RIGHT, 0}, {33, VK_DOWN, 1}, {1, VK_UP, 33},
    };
    // From 1 to the right, cell 2 is missing, so the move goes on into the next row and lands on
    // 3; from 4 it passes 5 and lands on 6. When no valid cell is found, as from 8 upwards, the
    // popup reports hot index -1.
    const Case gapped[] = {{1, VK_RIGHT, 3}, {3, VK_LEFT, 1}, {4, VK_RIGHT, 6}, {7, VK_UP, 4}, {8, VK_UP, -1}};
    auto run = [](FOPPickerList& list, const Case& c, int nLine) {
        PkReleaseKeys();
        FOPPickerBaseWnd popup;
        ASSERT_TRUE(popup.CreatePopup(WS_VISIBLE, CRect(300, 200, 360, 222), nullptr, 5, &list, FALSE));
        // The starting cell is given as the list's selection, after the popup is open; the key
        // then moves from there. 33 down is 41, which wraps over the 40 cells to 1, and 1 up is
        // -7, which wraps to 33.
        list.SetSelection(c.hot);
        PkKey(popup, c.key);
        EXPECT_EQ(popup.GetHotIndex(), c.expected) << nLine << ": " << c.hot << " key " << c.key;
        EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
        popup.Cancel();
    };
    for (const Case& c : arrows) {
        // A new list for each case keeps the selection that one key press leaves behind out of the
        // next case.
        FOPArrowPickerList list;
        run(list, c, __LINE__);
    }
    for (const Case& c : gapped) {
        PkGappedList list;
        run(list, c, __LINE__);
    }
    PkGappedList list;
    FOPPickerBaseWnd popup;
    ASSERT_TRUE(popup.CreatePopup(WS_VISIBLE, CRect(300, 200, 360, 222), nullptr, 5, &list, FALSE));
    // A missing cell still has an item number, but its rectangle is all -1. The hit test at that
    // very point must answer -1 and not item 2.
    EXPECT_EQ(popup.GetItemRect(2), CRect(-1, -1, -1, -1));
    EXPECT_EQ(popup.HitTest(CPoint(-1, -1)), -1);
    PkKey(popup, VK_ESCAPE);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
}

TEST(PickerPopup, PressOnTheButtonDragAndReleaseOverACellPicksIt)
{
    PkReleaseKeys();
    PkParent parent;
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), &parent, 21));
    PkMouse(button, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
    FOPPickerBaseWnd& popup = button.GetPopup();
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    EXPECT_TRUE(button.IsPressed());
    // A press that begins on the button and not on an item is held as -2. That keeps it apart from
    // a press on an item, and the release over the button can leave the popup open.
    EXPECT_EQ(popup.GetPressedIndex(), -2);
    EXPECT_EQ(parent.commands, (std::vector<std::pair<UINT, UINT>>{{21, 0x8001}}));
    // The release over the button itself keeps the popup open.
    PkMouse(popup, WM_LBUTTONUP, CPoint(-20, -20), 0);
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    PkMouse(button, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);  // pressed: no second popup
    EXPECT_EQ(parent.commands.size(), 1u);
    popup.Cancel();
    EXPECT_FALSE(button.IsPressed());

    PkMouse(button, WM_LBUTTONDOWN, CPoint(5, 5), MK_LBUTTON);
    // Two header items come before the cells, so cell 12 is item 14. The pointer passes over cell
    // 3 first, which shows that the release counts and not the first cell touched.
    const CPoint cell = PkCentre(popup.GetItemRect(2 + 12));
    PkMouse(popup, WM_MOUSEMOVE, PkCentre(popup.GetItemRect(2 + 3)), MK_LBUTTON);
    PkMouse(popup, WM_MOUSEMOVE, cell, MK_LBUTTON);
    EXPECT_EQ(popup.GetHotIndex(), 2 + 12);
    PkMouse(popup, WM_LBUTTONUP, cell, 0);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
    EXPECT_EQ(button.GetColor(), FOPColorPickerList::GetStandardEntry(12).crColor);
    EXPECT_FALSE(button.IsPressed());
    // The change, code 1, is the last command, after the 0x8001 that announced the drop. The
    // selection checked below is an item number, so it includes the two header items.
    EXPECT_EQ(parent.commands.back(), std::make_pair(21u, 1u));
    EXPECT_EQ(button.GetList()->GetSelection(), 2 + 12);
}

TEST(PickerPopup, AReleaseOverAnotherFooterItemDoesNothing)
{
    PkReleaseKeys();
    PkParent parent;
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), &parent, 21));
    button.GetList()->SetFooterMode(3);
    PkKey(button, VK_DOWN);
    FOPPickerBaseWnd& popup = button.GetPopup();
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    // Footer mode 3 shows two footer items at the end of the numbering: "More" is the last but one
    // and "Undefined" the last.
    const int nMore = popup.GetItemCount() - 2, nUndefined = nMore + 1;
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(nMore)), MK_LBUTTON);
    PkMouse(popup, WM_MOUSEMOVE, PkCentre(popup.GetItemRect(nUndefined)), MK_LBUTTON);
    // While one footer item is held down, another one under the pointer does not become hot. A
    // release there, or over a cell, is no pick, and the popup stays open.
    EXPECT_EQ(popup.GetHotIndex(), -1);
    PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(nUndefined)), 0);
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(nMore)), MK_LBUTTON);
    PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(2 + 4)), 0);  // nor over a cell
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    // "Undefined" pressed and released in place: code 6, the colour stays.
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(nUndefined)), MK_LBUTTON);
    PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(nUndefined)), 0);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
    EXPECT_EQ(parent.commands.back(), std::make_pair(21u, 6u));
    EXPECT_EQ(button.GetColor(), 0u);
    EXPECT_FALSE(button.IsPressed());
}

TEST(PickerPopup, ADisabledPopupShowsNoCellsAndIgnoresClicks)
{
    PkReleaseKeys();
    PkParent parent;
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), &parent, 21));
    // Disabling the popup does not keep it from opening: the key still drops it, and the cells
    // then draw with the washed-out palette and take no click.
    button.SetDisabledPopup(TRUE);
    PkKey(button, VK_UP);
    FOPPickerBaseWnd& popup = button.GetPopup();
    ASSERT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    CRect rc;
    popup.GetClientRect(&rc);
    CImageDC dc(rc.Width(), rc.Height());
    popup.Draw(&dc);
    dc.Flush();
    const CRect black = popup.GetItemRect(2 + 1);
    // The sample is taken 4 pixels inside the cell, 10 by 10 of its 18 by 18, so that what is
    // drawn at the cell's edge does not count. With the washed-out palette this cell's entry is
    // RGB(192, 192, 192), so black must not turn up.
    const std::set<COLORREF> seen = PkColours(*dc.GetImage(), CRect(black.left + 4, black.top + 4, black.right - 4, black.bottom - 4));
    EXPECT_FALSE(seen.count(RGB(0, 0, 0)));
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(black), MK_LBUTTON);
    PkMouse(popup, WM_LBUTTONUP, PkCentre(black), 0);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateOpen);
    EXPECT_EQ(button.GetColor(), 0u);
    popup.Cancel();
}

// ---- The buttons

TEST(DropDownButton, SizeFollowsTheArrowAndTheOddHeightRule)
{
    PkReleaseKeys();
    PkParent parent;
    struct Case {
        CRect rect;
        BOOL bAutoHeight;
        CSize size;
    };
    // Arrow 17 (the thumb), cells 18 high: content 19, odd, plus two edges.
    const Case cases[] = {
        {CRect(0, 0, 10, 5), TRUE, CSize(40, 23)},
        {CRect(0, 0, 120, 50), TRUE, CSize(120, 23)},
        {CRect(0, 0, 10, 50), FALSE, CSize(40, 22)},
    };
    for (const Case& c : cases) {
        FOPDropDownLineWidthButton button;
        // The mode is set before Create because the size is expected to be right as soon as the
        // button exists.
        button.SetAutoHeight(c.bAutoHeight);
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, c.rect, &parent, 30));
        CRect rc;
        button.GetClientRect(&rc);
        EXPECT_EQ(rc.Size(), c.size) << c.rect.Width();
        // The arrow takes 17 pixels plus one, inside the 2 pixel edge: for a width of 120 it runs
        // from 100 to 118.
        EXPECT_EQ(button.GetArrowRect(), CRect(c.size.cx - 2 - 17 - 1, 2, c.size.cx - 2, c.size.cy - 2));
    }
    FOPDropDownLineTypeButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 31));
    // Right is not a key that drops the popup; up and down are. Once the button is pressed, a
    // second such key neither opens another popup nor sends another 0x8001, which is why one
    // command is expected after both.
    PkKey(button, VK_RIGHT);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(parent.commands.empty());
    PkKey(button, VK_DOWN);
    EXPECT_TRUE(button.IsPressed());
    PkKey(button, VK_UP);
    EXPECT_EQ(parent.commands, (std::vector<std::pair<UINT, UINT>>{{31, 0x8001}}));
    button.GetPopup().Cancel();
    // The same value again: repainted, but no change reported.
    button.SetValue(0);
    EXPECT_EQ(parent.commands.size(), 1u);
    button.SetValue(2);
    EXPECT_EQ(parent.commands.back(), std::make_pair(31u, 1u));
}

// A dialog with one button of each kind, exchanged with its members.
constexpr UINT kPkDlg = 30201;
constexpr UINT kPkColor = 1301, kPkWidth = 1302, kPkType = 1303, kPkArrow = 1304;

class PkDialog : public CDialog {
public:
    PkDialog() : CDialog(kPkDlg)
    {
        // The template is registered before Create looks it up by its id. The items are plain
        // buttons with no owner-draw style; they become pickers through the data exchange alone.
        // The member buttons are already constructed when this body runs, so they can be attached
        // during Create.
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Pickers";
        t.rect = CRect(0, 0, 200, 120);
        t.items = {{u"BUTTON", kPkColor, u"", 0, CRect(10, 10, 80, 24), WS_TABSTOP},
                   {u"BUTTON", kPkWidth, u"", 0, CRect(10, 30, 120, 44), WS_TABSTOP},
                   {u"BUTTON", kPkType, u"", 0, CRect(10, 50, 120, 64), WS_TABSTOP},
                   {u"BUTTON", kPkArrow, u"", 0, CRect(10, 70, 60, 84), WS_TABSTOP}};
        AfxRegisterDialogTemplate(kPkDlg, t);
        Create(kPkDlg);
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The controls are attached before the values are exchanged, since the value exchanges
        // address the same ids and need the picker objects behind them. The same function serves
        // both directions: UpdateData(FALSE) sets the buttons from the members, UpdateData(TRUE)
        // reads them back.
        DDX_Control(pDX, kPkColor, m_color);
        DDX_Control(pDX, kPkWidth, m_width);
        DDX_Control(pDX, kPkType, m_type);
        DDX_Control(pDX, kPkArrow, m_arrow);
        FODDXColorPicker(pDX, kPkColor, m_crColor);
        FODDXLineWidthPicker(pDX, kPkWidth, m_nWidth);
        FODDXLineTypePicker(pDX, kPkType, m_nType);
        FODDXArrowPicker(pDX, kPkArrow, m_nArrow);
    }
    FOPDropDownColorPickerButton m_color;
    FOPDropDownLineWidthButton m_width;
    FOPDropDownLineTypeButton m_type;
    FOPDropDownArrowButton m_arrow;
    COLORREF m_crColor = 0;
    int m_nWidth = 1, m_nType = 0, m_nArrow = 0;
};

// Buttons a dialog takes over by its data exchange alone draw themselves, keep their size rule
// and open their popup at a press on their widget.
TEST(DropDownButton, ButtonsTakenOverByTheDataExchangeDrawAndDrop)
{
    PkReleaseKeys();
    PkDialog dlg;
    // GetPopup is called on the concrete button types here, so the table pairs each button's base
    // pointer with its popup and one loop can check all four kinds.
    const struct {
        FOPDropDownButtonBase* pButton;
        FOPPickerBaseWnd* pPopup;
    } rows[] = {{&dlg.m_color, &dlg.m_color.GetPopup()},
                {&dlg.m_width, &dlg.m_width.GetPopup()},
                {&dlg.m_type, &dlg.m_type.GetPopup()},
                {&dlg.m_arrow, &dlg.m_arrow.GetPopup()}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pButton->GetDlgCtrlID());
        // The template gave no owner-draw style, so finding it here shows that taking the button
        // over has changed it.
        EXPECT_EQ(r.pButton->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
        CRect rc;
        r.pButton->GetClientRect(&rc);
        EXPECT_EQ(r.pButton->GetArrowRect().right, rc.right - GetSystemMetrics(SM_CXEDGE));
        EXPECT_EQ(rc.Height() % 2, 1);
        // This press goes through the Qt widget and not through DispatchInput, so it also proves
        // that the widget's events reach the object that took the control over.
        QTest::mousePress(r.pButton->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_TRUE(r.pButton->IsPressed());
        EXPECT_EQ(r.pPopup->GetState(), FOPPickerBaseWnd::kStateOpen);
        r.pPopup->Cancel();
    }
    dlg.DestroyWindow();
}

TEST(ColorPicker, ColoursOutsideTheTableFillTheCustomRowCyclically)
{
    PkReleaseKeys();
    PkDialog dlg;
    FOPColorPickerList& list = *dlg.m_color.GetList();
    // There are ten custom slots and eleven colours. Colour i goes to slot (i - 1) % 10, so the
    // eleventh lands in slot 0, item 72, and replaces the first, while slot 1 still holds the
    // second and the count stays at 10.
    for (int i = 1; i <= 11; ++i) {
        dlg.m_crColor = RGB(i, 100, 200);
        dlg.UpdateData(FALSE);
        EXPECT_EQ(list.GetSelection(), 2 + 70 + (i - 1) % 10) << i;
    }
    ASSERT_EQ(list.m_nCustomCount, 10);
    EXPECT_EQ(list.GetCustomColor(0), RGB(11, 100, 200));
    EXPECT_EQ(list.GetCustomColor(1), RGB(2, 100, 200));
    EXPECT_EQ(list.m_nMinCustomRows, 1);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_crColor, RGB(11, 100, 200));

    // Tips of cells are asked for by cell number, without the header items: 69 is the last of the
    // 70.
    EXPECT_EQ(PkU8(list.GetCellTip(2)), "Background");
    EXPECT_EQ(PkU8(list.GetCellTip(69)), "Window Standard");
    // A COLORREF holds red in its lowest byte: 0x00336699 is red 0x99 = 153, green 0x66 = 102,
    // blue 0x33 = 51. The text names blue before green and pads the numbers to three places.
    EXPECT_EQ(PkU8(FOPColorPickerList::FormatCustomTip(0x00336699)), "Custom Color :[Red = 153, Blue =  51, Green = 102] ");
    EXPECT_EQ(list.GetCustomCellTip(0), FOPColorPickerList::FormatCustomTip(RGB(11, 100, 200)));
    // Standard, automatic and default colours add no custom one.
    for (COLORREF cr : {FOPColorPickerList::GetStandardEntry(5).crColor, FOPColorPickerList::kAutoColor, list.GetDefaultColor()}) {
        dlg.m_crColor = cr;
        dlg.UpdateData(FALSE);
    }
    EXPECT_EQ(list.GetCustomColor(1), RGB(2, 100, 200));
    // The default colour was the last of the three set above, and in this header mode it has an
    // item of its own, number 1.
    EXPECT_EQ(list.GetSelection(), 1);  // "Default"
    // The washed-out palette of a disabled popup.
    list.Prepare();
    EXPECT_EQ(list.GetPalette(TRUE)[1], RGB(192, 192, 192));
    // The 70 colours of the table are followed by the 10 custom slots.
    EXPECT_EQ(list.GetPalette(TRUE).size(), 80u);

    // An open popup lists the tips of its items.
    PkKey(dlg.m_color, VK_DOWN);
    const std::vector<FOPPickerBaseWnd::Tool>& tools = dlg.m_color.GetPopup().GetTools();
    // Two header items, one footer item and the 70 cells are the least; the custom cells may add
    // more. The tools are numbered like the items, so cell 2 is found at 2 + 2.
    ASSERT_GE(tools.size(), 3u + 70u);
    EXPECT_EQ(PkU8(tools[0].strText), "None");
    EXPECT_EQ(PkU8(tools[2 + 2].strText), "Background");
    dlg.m_color.GetPopup().Cancel();
    dlg.DestroyWindow();
}

// "None" and "Default" select their header item where the mode shows it, else the first cell;
// either way the list answers the colour the item stands for.
TEST(ColorPicker, NoneAndDefaultSelectTheirItemByHeaderMode)
{
    constexpr COLORREF kWhite = 0xFFFFFF;  // the first cell
    struct Case {
        int nMode;
        COLORREF crColor;
        int nItem;
        COLORREF crSelected;
    } cases[] = {
        {3, 0x008000, 1, 0x008000}, {2, 0x008000, 0, 0x008000}, {1, 0x008000, 1, kWhite}, {0, 0x008000, 0, kWhite},
        {3, FOPColorPickerList::kAutoColor, 0, FOPColorPickerList::kAutoColor},
        {1, FOPColorPickerList::kAutoColor, 0, FOPColorPickerList::kAutoColor},
        {2, FOPColorPickerList::kAutoColor, 1, kWhite}, {0, FOPColorPickerList::kAutoColor, 0, kWhite},
    };
    for (const Case& c : cases) {
        FOPColorPickerList list(c.nMode, 1);
        EXPECT_EQ(list.SelectValue(c.crColor), c.nItem) << c.nMode << " " << c.crColor;
        EXPECT_EQ(list.GetSelectedValue(), c.crSelected) << c.nMode << " " << c.crColor;
        // Falling back to the first cell must not store the value as a custom colour.
        EXPECT_EQ(list.m_nCustomCount, 0);
    }
}

TEST(ColorPicker, TheFieldShowsNoneDefaultWithItsSwatchOrTheColour)
{
    PkReleaseKeys();
    PkParent parent;
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &parent, 21));
    const CRect content = PkContentRect(button);
    const COLORREF crWindow = FOGetGlobalResources().GetSysColor(COLOR_WINDOW);
    const COLORREF crText = FOGetGlobalResources().GetSysColor(COLOR_WINDOWTEXT);

    button.SetColor(FOPColorPickerList::kAutoColor);
    // The text's shape depends on the font, so the test asks just whether the background and text
    // colours occur in the field and whether the default colour's swatch is absent.
    std::set<COLORREF> seen = PkColours(PkDrawButton(button), content);
    EXPECT_TRUE(seen.count(crWindow) && seen.count(crText));
    EXPECT_FALSE(seen.count(RGB(0, 128, 0)));

    button.SetColor(RGB(0, 128, 0));  // the default colour
    seen = PkColours(PkDrawButton(button), content);
    EXPECT_TRUE(seen.count(RGB(0, 128, 0)) && seen.count(crText));

    button.SetColor(RGB(10, 200, 30));
    const QImage img = PkDrawButton(button);
    // An ordinary colour fills the field inside a black frame: the corner pixel is frame, the
    // centre is the colour.
    EXPECT_EQ(PkPixel(img, content.left, content.top), RGB(0, 0, 0));
    EXPECT_EQ(PkPixel(img, content.CenterPoint().x, content.CenterPoint().y), RGB(10, 200, 30));
    // All three SetColor calls changed the value, so each was reported, though no popup was ever
    // open.
    EXPECT_EQ(parent.commands.size(), 3u);
}

TEST(ColorPicker, MoreColorsEqualToAStandardColourAddsNoCustomOne)
{
    PkReleaseKeys();
    PkParent parent;
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 30), &parent, 21));
    FOPColorPickerList& list = *button.GetList();
    const COLORREF crStandard = FOPColorPickerList::GetStandardEntry(23).crColor;
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // The script is queued before the click because the release below does not return until the
    // dialog has ended. It stands in for the user: it sends the message that reports a chosen
    // colour and closes with OK.
    script.RunDialog([&](CDialog& d) {
        d.SendMessage(FOWM_COLOR_SELECT, crStandard, 0);
        d.EndDialog(IDOK);
    });
    PkKey(button, VK_DOWN);
    FOPPickerBaseWnd& popup = button.GetPopup();
    const int nMore = popup.GetItemCount() - 1;
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(nMore)), MK_LBUTTON);
    PkInLoop([&] { PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(nMore)), 0); });
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
    EXPECT_EQ(button.GetColor(), crStandard);
    // The parent hears of one change, with the final colour. The selection then goes to the
    // standard cell, 2 + 23, instead of to a new custom one.
    EXPECT_EQ(parent.colours, (std::vector<COLORREF>{crStandard}));
    EXPECT_EQ(list.m_nCustomCount, 0);
    EXPECT_EQ(list.GetSelection(), 2 + 23);
    EXPECT_FALSE(button.IsPressed());
}

// ---- More Colors

class PkFlatWindow : public CWnd {
public:
    PkFlatWindow(const CRect& rc, COLORREF cr) : m_cr(cr) { CreateEx(0, nullptr, u"flat", WS_POPUP | WS_VISIBLE, rc, nullptr, 0); }
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, m_cr);
    }
    COLORREF m_cr;
};

TEST(MoreColors, TextsDoubleClickAndTheEyedropper)
{
    PkReleaseKeys();
    // Both texts run red, green, blue, the reverse of the COLORREF's bytes: 0x00336699 gives
    // 153,102,51 and the hex digits 99 66 33.
    EXPECT_EQ(PkU8(CFOMoreColorsDlg::DecimalText(0x00336699)), "153,102,51");
    EXPECT_EQ(PkU8(CFOMoreColorsDlg::HexText(0x00336699)), "996633");

    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // The script notes the clicked cell's colour here, because the palette belongs to the dialog
    // and the result is checked after DoModal has returned.
    COLORREF crCell = 0;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOMoreColorsDlg&>(d);
        EXPECT_EQ(PkU8(dlg.GetDlgItemText(CFOMoreColorsDlg::kDecimalID)), "153,102,51");
        EXPECT_EQ(PkU8(dlg.GetDlgItemText(CFOMoreColorsDlg::kHexID)), "996633");
        EXPECT_EQ(dlg.GetSample().GetColor(), 0x00336699u);
        EXPECT_EQ(dlg.GetSample().m_crOld, 0x00336699u);
        CFODropPaletteWnd& palette = dlg.GetPaletteWnd();
        ASSERT_NE(palette.m_pPalette, nullptr);
        // Embedded, etched, without the custom area: the grid reaches the bottom margin.
        EXPECT_FALSE(palette.m_pPalette->m_bPopup);
        EXPECT_EQ(palette.m_pPalette->m_nFrameStyle, 14);
        EXPECT_TRUE(palette.m_pPalette->m_rcCustom.IsRectEmpty());
        EXPECT_EQ(palette.m_pPalette->m_rcGrid.bottom, palette.m_pPalette->m_rcArea.bottom - 5);
        crCell = palette.m_pPalette->GetCell(8).m_crColor;
        const CPoint pt = PkCentre(palette.m_pPalette->GetCellBounds(8));
        PkMouse(palette, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        PkMouse(palette, WM_LBUTTONUP, pt, 0);
        // One click shows the cell's colour as the new one; the dialog stays.
        EXPECT_TRUE(xdisplay::WaitFor([&] { return dlg.GetColor() == crCell; }, 2000));
        EXPECT_EQ(dlg.GetDlgItemText(CFOMoreColorsDlg::kDecimalID), CFOMoreColorsDlg::DecimalText(crCell));
        EXPECT_EQ(dlg.GetDlgItemText(CFOMoreColorsDlg::kHexID), CFOMoreColorsDlg::HexText(crCell));
        EXPECT_EQ(dlg.GetSample().GetColor(), crCell);
        EXPECT_EQ(dlg.GetSample().m_crOld, 0x00336699u);
        EXPECT_TRUE(dlg.IsWindowVisible());
        // The script never ends this dialog itself: the double click on the cell has to do it,
        // with IDOK, or DoModal below would not return that result.
        PkMouse(palette, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
        PkMouse(palette, WM_LBUTTONUP, pt, 0);
    });
    CFOMoreColorsDlg dlg(0x00336699);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), crCell);

    // The window covers 1500 to 1560 by 600 to 660, so the screen point (1530, 630) used in the
    // script is its centre.
    PkFlatWindow flat(CRect(1500, 600, 1560, 660), RGB(12, 34, 56));
    script.RunDialog([&](CDialog& d) {
        auto& more = static_cast<CFOMoreColorsDlg&>(d);
        CRect rcIcon;
        more.GetDlgItem(CFOMoreColorsDlg::kEyedropperID)->GetWindowRect(&rcIcon);
        more.ScreenToClient(&rcIcon);
        PkMouse(more, WM_LBUTTONDOWN, PkCentre(rcIcon), MK_LBUTTON);
        EXPECT_TRUE(more.IsDragging());
        CPoint pt(1530, 630);
        // PkMouse takes client coordinates, so the screen point is converted first; the dialog
        // gets the move although the point lies outside it, as it would with the mouse captured.
        more.ScreenToClient(&pt);
        PkMouse(more, WM_MOUSEMOVE, pt, MK_LBUTTON);
        EXPECT_EQ(more.GetColor(), RGB(12, 34, 56));
        // 12, 34 and 56 are 0C, 22 and 38 in hex.
        EXPECT_EQ(PkU8(more.GetDlgItemText(CFOMoreColorsDlg::kHexID)), "0C2238");
        // During a drag Escape ends the drag and leaves the dialog open, so the script still has
        // to end it.
        PkKey(more, VK_ESCAPE);
        EXPECT_FALSE(more.IsDragging());
        EXPECT_TRUE(more.IsWindowVisible());
        more.EndDialog(IDCANCEL);
    });
    CFOMoreColorsDlg eyedropper(0);
    EXPECT_EQ(eyedropper.DoModal(), IDCANCEL);
    EXPECT_TRUE(reported.empty());
}

// ---- Width, style and arrow

TEST(LinePickers, ValuesThroughExchangeTheNoneItemsAndTheArrowImages)
{
    PkReleaseKeys();
    PkDialog dlg;
    FOPValuePickerList& widths = *dlg.m_width.GetList();
    widths.SetSelection(3);
    dlg.m_nWidth = 5;
    dlg.m_nType = 5;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(widths.GetSelection(), 3);  // no cell holds 5
    const CRect content = PkContentRect(dlg.m_width);
    const QImage img = PkDrawButton(dlg.m_width);
    // Counts the black pixels down the middle column of the field. The line is drawn as a
    // horizontal bar as thick as its value, so 5 is expected even though no cell offers that
    // width.
    int nBar = 0;
    for (int y = content.top; y < content.bottom; ++y)
        nBar += PkPixel(img, content.CenterPoint().x, y) == RGB(0, 0, 0);
    EXPECT_EQ(nBar, 5);
    const COLORREF crText = FOGetGlobalResources().GetSysColor(COLOR_WINDOWTEXT);
    // A line style that no cell holds is shown as text, although this list has no "None" item in
    // its popup.
    EXPECT_TRUE(PkColours(PkDrawButton(dlg.m_type), PkContentRect(dlg.m_type)).count(crText));  // "None"
    EXPECT_EQ(dlg.m_type.GetList()->m_nHeaderCount, 0);

    // "None" in the width popup.
    PkKey(dlg.m_width, VK_DOWN);
    FOPPickerBaseWnd& popup = dlg.m_width.GetPopup();
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(0)), MK_LBUTTON);
    PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(0)), 0);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
    // "None" is header item 0 and stands for width 0; the same number is then the selected item.
    EXPECT_EQ(dlg.m_width.GetValue(), 0);
    EXPECT_EQ(widths.GetSelection(), 0);

    // "More...": 150 is refused and the dialog stays, 7 is taken.
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // The dialog's script and the answer to the message box are both queued before the release,
    // which blocks until the dialog is done. 150 must raise the one message and leave the dialog
    // modal; 7 then ends it.
    script.RunDialog([&](CDialog& d) {
        d.SetDlgItemText(CFOLineWidthDlg::kWidthID, u"150");
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(d.IsModal());
        d.SetDlgItemText(CFOLineWidthDlg::kWidthID, u"7");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.AnswerMessageBox(IDOK);  // the validation's
    PkKey(dlg.m_width, VK_DOWN);
    const int nMore = popup.GetItemCount() - 1;
    PkMouse(popup, WM_LBUTTONDOWN, PkCentre(popup.GetItemRect(nMore)), MK_LBUTTON);
    PkInLoop([&] { PkMouse(popup, WM_LBUTTONUP, PkCentre(popup.GetItemRect(nMore)), 0); });
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(dlg.m_width.GetValue(), 7);
    dlg.UpdateData(TRUE);
    EXPECT_EQ(dlg.m_nWidth, 7);

    // Arrow cell 0: start image 0, or end image 39 with the flag.
    const FOGlobalResources& g = FOGetGlobalResources();
    ASSERT_TRUE(g.m_imlStartArrows && g.m_imlEndArrows);
    // The end arrows run the other way: cell n shows image 39 - n, so cell 0 is image 39.
    for (BOOL bEnd : {FALSE, TRUE}) {
        FOPArrowPickerList list;
        list.m_bEndArrow = bEnd;
        CImageDC cell(25, 25), expected(25, 25);
        list.DrawCell(&cell, CRect(0, 0, 25, 25), 0, TRUE);
        (bEnd ? g.m_imlEndArrows : g.m_imlStartArrows)->Draw(&expected, bEnd ? 39 : 0, CPoint(2, 2), ILD_TRANSPARENT);
        cell.Flush();
        expected.Flush();
        // The whole cell is compared with the image drawn at (2, 2). The check below makes sure
        // that more than one colour was drawn, since two blank images would be equal too.
        EXPECT_EQ(*cell.GetImage(), *expected.GetImage()) << bEnd;
        EXPECT_NE(PkColours(*cell.GetImage(), CRect(0, 0, 25, 25)).size(), 1u);
    }
    EXPECT_EQ(PkU8(dlg.m_arrow.GetList()->GetCellTip(3)), "Arrow 3");
    dlg.DestroyWindow();
}

// The arrow button shows its value from the start arrows, or from the end arrows counted from
// the last once the flag is set, 10 left of and 8 above the field's centre.
TEST(LinePickers, TheArrowButtonDrawsItsValueFromTheStartOrTheEndArrows)
{
    PkReleaseKeys();
    PkParent parent;
    const FOGlobalResources& g = FOGetGlobalResources();
    ASSERT_TRUE(g.m_imlStartArrows && g.m_imlEndArrows);
    for (BOOL bEnd : {FALSE, TRUE}) {
        SCOPED_TRACE(bEnd);
        FOPDropDownArrowButton button;
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 30), &parent, 32));
        button.SetEndArrow(bEnd);
        button.SetValue(3);
        const CRect content = PkContentRect(button);
        // The image is placed from the centre of the field less one pixel all round. The expected
        // picture covers just the field, so content.left and content.top are taken off its
        // position.
        CRect inner = content;
        inner.DeflateRect(1, 1);
        const CPoint c = inner.CenterPoint();
        // The picture starts out in the window colour, the background of the field, since the
        // image is drawn transparently over it.
        CImageDC expected(content.Width(), content.Height(), 96, g.GetSysColor(COLOR_WINDOW));
        (bEnd ? g.m_imlEndArrows : g.m_imlStartArrows)
            ->Draw(&expected, bEnd ? 36 : 3, CPoint(c.x - 10 - content.left, c.y - 8 - content.top), ILD_TRANSPARENT);
        expected.Flush();
        const QImage img = PkDrawButton(button);
        // Differing pixels are added up, so a failure gives one number that tells a small shift
        // from a missing image. Value 3 is start image 3, or end image 39 - 3 = 36.
        int nDiffer = 0;
        for (int y = 0; y < content.Height(); ++y)
            for (int x = 0; x < content.Width(); ++x)
                nDiffer += PkPixel(img, content.left + x, content.top + y) != PkPixel(*expected.GetImage(), x, y);
        EXPECT_EQ(nDiffer, 0);
        EXPECT_GT(PkColours(img, content).size(), 1u);
    }
}

// ---- Rename dialogs

TEST(RenameDialogs, OKNeedsANameAndALayerNameMustBeFree)
{
    PkReleaseKeys();
    CFODataModel page;
    ASSERT_NE(page.NewLayer(CString(u"Back"), 0), nullptr);
    ASSERT_NE(page.NewLayer(CString(u"Notes"), 1), nullptr);
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        CWnd* pOK = d.GetDlgItem(IDOK);
        d.SetDlgItemText(CFORenameDlg::kNameID, u"");
        // The change notification is sent by hand after the text is set, so the state of OK does
        // not depend on whether setting the text raises one.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CFORenameDlg::kNameID, EN_CHANGE), 0);
        EXPECT_FALSE(pOK->IsWindowEnabled());
        d.SetDlgItemText(CFORenameDlg::kNameID, u"Back");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CFORenameDlg::kNameID, EN_CHANGE), 0);
        EXPECT_TRUE(pOK->IsWindowEnabled());
        // "Back" belongs to the other layer, so OK brings the message and the dialog stays; "Top"
        // is free and ends it.
        d.SendMessage(WM_COMMAND, IDOK, 0);  // another layer's name
        EXPECT_TRUE(d.IsModal());
        d.SetDlgItemText(CFORenameDlg::kNameID, u"Top");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.AnswerMessageBox(IDOK);
    CFOLayerRenameDlg dlg(&page);
    dlg.m_strName = u"Notes";
    // The old name is what the check lets through. It is set by the caller next to the editable
    // name, since the dialog is given the page and not the layer.
    dlg.m_strOldName = u"Notes";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(PkU8(dlg.m_strName), "Top");
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(PkU8(script.m_messages[0]), "The name have been used, Rename");

    // Its own old name goes through unchecked.
    script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
    CFOLayerRenameDlg own(&page);
    // "Back" is in use on the page, yet it equals the old name and passes. The message count still
    // stands at 1 from the first dialog.
    own.m_strName = own.m_strOldName = u"Back";
    EXPECT_EQ(own.DoModal(), IDOK);
    EXPECT_EQ(script.m_messages.size(), 1u);
    EXPECT_TRUE(reported.empty());
}

// Typed keys reach the name: OK follows the text, Enter takes it and Escape leaves the name.
TEST(RenameDialogs, TypedKeysEnableOKAndEnterTakesTheName)
{
    PkReleaseKeys();
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    struct Case {
        Qt::Key end;
        int nResult;
        const char* pszName;
    };
    for (const Case& c : {Case{Qt::Key_Return, IDOK, "Tab2"}, Case{Qt::Key_Escape, IDCANCEL, ""}}) {
        SCOPED_TRACE(c.pszName);
        script.RunDialog([&](CDialog& d) {
            CWnd* pOK = d.GetDlgItem(IDOK);
            // The keys go to the edit's Qt widget, so the path from real key events to the dialog
            // is tested, without a notification sent by hand. The edit must already have the focus
            // when the dialog opens.
            QWidget* pEdit = d.GetDlgItem(CFORenameDlg::kNameID)->GetWidget();
            EXPECT_FALSE(pOK->IsWindowEnabled());
            EXPECT_EQ(d.GetWidget()->focusWidget(), pEdit);
            QTest::keyClicks(pEdit, "x");
            EXPECT_TRUE(pOK->IsWindowEnabled());
            QTest::keyClick(pEdit, Qt::Key_Backspace);
            EXPECT_FALSE(pOK->IsWindowEnabled());
            QTest::keyClicks(pEdit, "Tab2");
            QTest::keyClick(pEdit, c.end);
            // The closing key must have ended the dialog at once. With Return the typed "Tab2"
            // reaches m_strName, with Escape it stays empty, as it was before.
            EXPECT_FALSE(d.IsModal());
        });
        CFORenameDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(PkU8(dlg.m_strName), c.pszName);
    }
    EXPECT_TRUE(reported.empty());
}

// The width takes 0 to 100; outside, or not a number, the validation says so and the dialog stays.
TEST(LineWidthDialog, TakesNoughtToAHundredAndRefusesTheRest)
{
    PkReleaseKeys();
    struct Case {
        const char16_t* pszText;
        const char* pszMessage;  // null: taken
        int nWidth;
    };
    const Case cases[] = {
        {u"0", nullptr, 0},
        {u"100", nullptr, 100},
        {u"101", "Please enter an integer between 0 and 100.", 5},
        {u"-1", "Please enter an integer between 0 and 100.", 5},
        {u"x", "Please enter an integer.", 5},
    };
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    for (const Case& c : cases) {
        SCOPED_TRACE(PkU8(CString(c.pszText)));
        // One script serves all cases and gathers its messages, so they are cleared for the count
        // at the end of each case to be its own.
        script.m_messages.clear();
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOLineWidthDlg&>(d);
            EXPECT_EQ(PkU8(d.GetDlgItemText(CFOLineWidthDlg::kWidthID)), "5");
            EXPECT_EQ(dlg.m_spin.GetPos(), 5);
            d.SetDlgItemText(CFOLineWidthDlg::kWidthID, c.pszText);
            d.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_EQ(d.IsModal() != FALSE, c.pszMessage != nullptr);
            // A refused value leaves the dialog running, and DoModal would not return unless the
            // script cancelled it.
            if (d.IsModal())
                d.EndDialog(IDCANCEL);
        });
        if (c.pszMessage)
            script.AnswerMessageBox(IDOK);
        CFOLineWidthDlg dlg;
        dlg.m_nWidth = 5;
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(nResult, c.pszMessage ? IDCANCEL : IDOK);
        if (nResult == IDOK)
            EXPECT_EQ(dlg.m_nWidth, c.nWidth);
        ASSERT_EQ(script.m_messages.size(), c.pszMessage ? 1u : 0u);
        if (c.pszMessage)
            EXPECT_EQ(PkU8(script.m_messages[0]), c.pszMessage);
    }
    EXPECT_TRUE(reported.empty());
}

// ---- Real windows on an X server

class XDisplayPickers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running at all. The tests need the xcb platform
        // for real windows, xdotool to move the pointer, import to take the screen and compare to
        // count differing pixels.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
    static QString N(int v) { return QString::number(v); }
    static bool Expose(CWnd& w)
    {
        QWidget* widget = w.GetWidget();
        widget->activateWindow();
        widget->raise();
        // windowHandle is null until the native window exists, so it is checked before isExposed.
        // The pause afterwards gives the painting time to reach the screen.
        const bool b = xdisplay::WaitFor([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
        xdisplay::Pump(200);
        return b;
    }
    static void MoveTo(CPoint ptScreen)
    {
        // The point is in screen coordinates. xdotool is a process of its own, so the pointer
        // events come in through the X server and are handled while the loop is pumped.
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(ptScreen.x), N(ptScreen.y)});
        xdisplay::Pump(80);
    }
    static void Button(const char* what)
    {
        // The verb is "click", "mousedown" or "mouseup", always for button 1. A drag is a
        // mousedown, some moves and a mouseup.
        xdisplay::Tool(QStringLiteral("xdotool"), {QString::fromLatin1(what), QStringLiteral("1")});
        xdisplay::Pump(150);
    }
};

TEST_F(XDisplayPickers, ClickingTheButtonAndACellTellsTheParentAndTheScreenShowsThePopup)
{
    PkParent parent(WS_POPUP | WS_VISIBLE);
    FOPDropDownColorPickerButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(20, 20, 100, 40), &parent, 21));
    ASSERT_TRUE(Expose(parent));
    CPoint pt(30, 10);
    button.ClientToScreen(&pt);
    MoveTo(pt);
    Button("click");
    FOPPickerBaseWnd& popup = button.GetPopup();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return popup.GetState() == FOPPickerBaseWnd::kStateOpen; }));
    ASSERT_TRUE(xdisplay::WaitFor([&] {
        QWidget* w = popup.GetWidget();
        return w && w->windowHandle() && w->windowHandle()->isExposed();
    }));
    xdisplay::Pump(300);

    // The screen inside the popup's body shows what the popup grabs.
    QWidget* w = popup.GetWidget();
    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_picker_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_picker_shot.png");
    const CRect body = popup.GetBodyRect();
    // Converting to RGB32 drops the alpha channel, so the comparison with the screen sees opaque
    // pixels.
    ASSERT_TRUE(w->grab(QRect(body.left, body.top, body.Width(), body.Height()))
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32)
                    .save(grabFile));
    const QPoint o = w->mapToGlobal(QPoint(body.left, body.top));
    // The crop is given as width x height + x + y in screen coordinates. Repaging throws away the
    // offset that cropping leaves in the image, so that both pictures start at the same origin.
    xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                              QStringLiteral("%1x%2+%3+%4").arg(body.Width()).arg(body.Height()).arg(o.x()).arg(o.y()),
                                              QStringLiteral("+repage"), shotFile});
    QString compared;
    xdisplay::Tool(QStringLiteral("compare"),
                   {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &compared);
    // The AE metric is the number of pixels that differ, so 0 means the screen shows exactly what
    // the widget draws.
    EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));

    CPoint cell = PkCentre(popup.GetItemRect(2 + 15));
    popup.ClientToScreen(&cell);
    MoveTo(cell);
    // The press must land on the cell the pointer has made hot, not on its tooltip.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return popup.GetHotIndex() == 2 + 15; }))
        << "hot item " << popup.GetHotIndex() << ", state " << popup.GetState();
    QToolTip::hideText();
    xdisplay::Pump(50);
    Button("click");
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !parent.colours.empty(); }))
        << "hot item " << popup.GetHotIndex() << ", state " << popup.GetState() << ", commands "
        << parent.commands.size() << ", popup widget " << QApplication::activePopupWidget() << " ("
        << popup.GetWidget() << "), modal " << QApplication::activeModalWidget() << ", grabber "
        << QWidget::mouseGrabber();
    // The first command is the drop, the last the change; the colour noted with it is that of cell
    // 15, item 17.
    EXPECT_EQ(parent.commands.front(), std::make_pair(21u, 0x8001u));
    EXPECT_EQ(parent.commands.back(), std::make_pair(21u, 1u));
    EXPECT_EQ(parent.colours.back(), FOPColorPickerList::GetStandardEntry(15).crColor);
    EXPECT_EQ(popup.GetState(), FOPPickerBaseWnd::kStateClosed);
}

TEST_F(XDisplayPickers, TheEyedropperReadsTheScreenUnderAWindowOfAKnownColour)
{
    // Clear of the dialog, which opens in the middle of the screen.
    PkFlatWindow flat(CRect(1100, 650, 1200, 750), RGB(200, 40, 90));
    ASSERT_TRUE(Expose(flat));
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& more = static_cast<CFOMoreColorsDlg&>(d);
        ASSERT_TRUE(Expose(more));
        CRect rcIcon;
        more.GetDlgItem(CFOMoreColorsDlg::kEyedropperID)->GetWindowRect(&rcIcon);
        MoveTo(PkCentre(rcIcon));
        Button("mousedown");
        // Both points lie within the flat window. They are reached with the button held, so the
        // dialog sees a drag across it and not a single jump.
        MoveTo(CPoint(1140, 690));
        MoveTo(CPoint(1150, 700));
        Button("mouseup");
        xdisplay::Pump(100);
        // The colour is judged while the dialog is still open and becomes its result, so IDOK from
        // DoModal means that the eyedropper read the right pixel.
        more.EndDialog(more.GetColor() == RGB(200, 40, 90) ? IDOK : IDCANCEL);
    });
    CFOMoreColorsDlg dlg(0);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(200, 40, 90));
    EXPECT_FALSE(dlg.IsDragging());
}

TEST_F(XDisplayPickers, ACompletionClickTakesTheRowUnderThePointerAndTheListGoesAMomentLater)
{
    PkParent parent(WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(Expose(parent));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34), &parent, 77));
    CFOPathAutoEdit complete;
    complete.AttachAutoComplete(&edit);
    for (const char16_t* c : {u"c1", u"c2", u"c3"})
        complete.AddCandidate(c);
    edit.SetFocus();
    edit.SetWindowText(u"c");
    CFOAutoCompleteListWnd& list = complete.GetList();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return list.IsListVisible(); }, 2000));
    xdisplay::Pump(100);
    CRect rcList;
    list.GetWindowRect(&rcList);
    // One and a half rows below the list's top is the middle of the second row, "c2", which has
    // index 1.
    MoveTo(CPoint(rcList.left + 20, rcList.top + list.GetItemHeight() * 3 / 2));
    EXPECT_EQ(list.GetSelection(), 1);
    Button("click");
    EXPECT_EQ(PkU8(edit.GetWindowText()), "c2");
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    // A key typed while the choice still shows lists the matches of the new text, and they stay.
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("BackSpace")});
    EXPECT_EQ(PkU8(edit.GetWindowText()), "c");
    xdisplay::Pump(700);
    EXPECT_TRUE(list.IsListVisible());
    // Else the list goes a moment after the click.
    Button("click");
    EXPECT_TRUE(list.IsListVisible());
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !list.IsListVisible(); }, 2000));
}


// What a value list reports to its button.
class PkListNotify : public FOPPickerNotify {
public:
    // Calls are kept as text in the order they came, so one comparison checks which function was
    // called, with what value and how often.
    std::vector<std::string> calls;
    void OnPick(const int* p) override { calls.push_back("pick " + std::to_string(*p)); }
    void OnPickClear() override { calls.push_back("clear"); }
    void OnMore() override { calls.push_back("more"); }
    void OnPickNone() override { calls.push_back("none"); }
};

TEST(PickerLists, HeaderModesGiveTheItemsTheirTextsAndPicks)
{
    struct Case {
        int nMode;
        int nCount;
        const char* first;  // text of item 0
        bool bNoneReported;  // picking item 0
        int nNoneItem;       // item selected by the "none" value
    } cases[] = {
        {0, 0, "More", false, 0},
        {1, 1, "None", true, 0},
        {2, 1, "Default", false, 1},
        {3, 2, "None", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        PkListNotify notify;
        FOPLineWidthPickerList list;
        list.SetNotify(&notify);
        list.SetHeaderText(1, u"None");
        list.SetHeaderText(2, u"Default");
        // The texts belong to the numbers 1 and 2; setting number 3 must leave both as they are.
        list.SetHeaderText(3, u"other");
        list.SetFooterText(1, u"More");
        list.SetFooterText(2, u"Undefined");
        list.SetHeaderMode(c.nMode);
        // The case without header items still gets a footer, so there is an item text to check:
        // the first one is then "More".
        list.SetFooterMode(c.nMode == 0 ? 1 : c.nMode);
        EXPECT_EQ(list.m_nHeaderCount, c.nCount);
        EXPECT_EQ(list.m_nFooterCount, c.nCount == 0 ? 1 : c.nCount);
        EXPECT_EQ(PkU8(c.nMode ? list.GetHeaderText(0) : list.GetFooterText(0)), c.first);
        EXPECT_EQ(PkU8(list.GetHeaderText(1)), "Default");
        EXPECT_EQ(PkU8(list.GetFooterText(1)), "Undefined");
        if (c.nCount > 0) {
            list.OnHeaderPick(0, TRUE);
            EXPECT_EQ(notify.calls, c.bNoneReported ? std::vector<std::string>{"none"} : std::vector<std::string>{});
            EXPECT_EQ(list.GetSelection(), 0);
        }
        notify.calls.clear();
        // A cell reports its value; the selection counts the header items.
        EXPECT_EQ(list.OnCellPick(2, TRUE), 1);
        EXPECT_EQ(notify.calls, std::vector<std::string>{"pick " + std::to_string(list.GetEntryValue(2))});
        EXPECT_EQ(list.GetSelection(), c.nCount + 2);
        list.SelectValue(list.GetNoneValue());
        EXPECT_EQ(list.GetSelection(), c.nNoneItem);
        // A value no cell holds leaves the selection.
        list.SetSelection(c.nCount + 3);
        // The number of cells, one past the last cell, is the answer for a value that was not
        // found.
        EXPECT_EQ(list.SelectValue(987654), list.m_nCellCount);
        EXPECT_EQ(list.GetSelection(), c.nCount + 3);
        // Another header mode keeps the value selected.
        const int nValue = list.GetSelectedValue();
        // The selection counts header items, so it has to move with them: in mode 0 cell 3 is item
        // 3, and after the change to mode 3 it is item 5, with the same value.
        list.SetHeaderMode(c.nMode == 3 ? 0 : 3);
        EXPECT_EQ(list.GetSelection(), list.m_nHeaderCount + 3);
        EXPECT_EQ(list.GetSelectedValue(), nValue);
        // Closing the popup without a pick clears; closing elsewhere reports nothing.
        notify.calls.clear();
        EXPECT_EQ(list.OnClose(FALSE), 1);
        EXPECT_EQ(list.OnClose(TRUE), 0);
        EXPECT_EQ(notify.calls, std::vector<std::string>{"clear"});
    }
}

TEST(PickerLists, EmptyTextsKeepTheirItemsAndDisabledTextIsDrawnTwice)
{
    PkGappedList list;
    list.SetHeaderMode(3);
    list.SetFooterMode(3);
    // A null text empties the item but does not remove it. Heights come from the font, plus 10 for
    // the header and 8 for the footer, so an empty item keeps its height, while the least width
    // shrinks to the padding of 12.
    list.SetHeaderText(1, nullptr);
    EXPECT_EQ(PkU8(list.GetHeaderText(0)), "");
    EXPECT_EQ(list.GetHeaderItemHeight(), FOPPickerList::MeasureTextHeight(list.GetHeaderFont()) + 10);
    EXPECT_EQ(list.GetFooterItemHeight(), FOPPickerList::MeasureTextHeight(list.GetFooterFont()) + 8);
    EXPECT_GT(list.GetHeaderItemHeight(), 10);
    EXPECT_EQ(list.GetMinWidth(), 12);
    list.SetFooterText(2, u"Undefined");
    EXPECT_EQ(list.GetMinWidth(), FOPPickerList::MeasureTextWidth(list.GetFooterFont(), u"Undefined") + 12);

    // Disabled: once a pixel right and down, then in place; both 2 below the item's top.
    CRecordingDC dc(120, 30);
    // The item rectangle 0,0,100,20 gives the text 0,2,100,20, and the shifted copy 1,3,101,21.
    // The copy must be drawn first, so that the text in its place lies on top.
    list.DrawFooterItem(&dc, CRect(0, 0, 100, 20), 1, FALSE);
    std::vector<std::string> texts;
    for (const CString& s : dc.GetCalls())
        if (s.Find(u"DrawText(") == 0)
            texts.push_back(s.ToUtf8());
    EXPECT_EQ(texts, (std::vector<std::string>{"DrawText(\"Undefined\",1,3,101,21,25)",
                                               "DrawText(\"Undefined\",0,2,100,20,25)"}));
}

}  // namespace

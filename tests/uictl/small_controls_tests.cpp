// The small controls of the dialogs: the image button, the icon list and the text progress bar,
// the picture file dialog's filter, the image properties dialog, the font combo box, the fill
// sample button and the check list with its header.
#include "controls/fochecklistctrl.h"
#include "controls/fofillsamplebutton.h"
#include "controls/fofontcombobox.h"
#include "controls/fowindowservices.h"
#include "controls/gdiplusfiledialog.h"
#include "controls/iconlistbox.h"
#include "controls/imagebutton.h"
#include "controls/textprogressctrl.h"
#include "../support/scoped_proxy.h"
#include "../support/scoped_font_records.h"
#include "../support/xdisplay_tools.h"
#include "dc.h"
#include "dialogs/foimagepropdlg.h"
#include "gdiobj.h"
#include "gdipflat.h"
#include "geometry/fopgradient.h"
#include "gradient/fogradient.h"
#include "imagelist.h"
#include "programfolders.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "resource.h"
#include "support/foglobals.h"
#include "uiscript.h"
#include "wnd_p.h"
#include "windc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// GoogleTest runs SetUp once before the first test, so the tests below can create windows and read
// the library's global resources without setting anything up themselves. The threadsafe death test
// below starts the program again in a child process, and this set-up runs there too.
class SmallControlsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The application object comes first because Qt's widgets and pixmaps need one before they
        // can be made.
        ui::EnsureApplication();
        FOInitGlobals(nullptr, 1);
    }
};
// The initialiser runs before main, which registers the environment in time for the test run.
// Merely the small object is built this early; SetUp waits until the tests start. GoogleTest owns
// the environment and deletes it, so nothing here may do so.
const auto* const kSmallControlsEnv = ::testing::AddGlobalTestEnvironment(new SmallControlsEnvironment);

std::string ScU8(const CString& s) { return s.ToUtf8(); }

// A shown top-level window that records its children's WM_COMMAND codes.
class ScHost : public CWnd {
public:
    // The window is 400 x 300 pixels at (40, 40). Tests declare the host before its controls, so
    // C++ destroys the controls first and their parent outlives them.
    ScHost() { CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 340), nullptr, 0); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word is the control's ID and the high word its notification code, so Count can
        // tell the controls apart. The pair is stored before the base class handles the message,
        // and so whatever the base does with it.
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    // Each comparison yields 0 or 1 and is added up. A command with the same ID but another code
    // does not count, and the result is 0 when nothing has arrived.
    int Count(UINT nID, UINT nCode) const
    {
        int n = 0;
        for (const auto& c : commands)
            n += c.first == nID && c.second == nCode;
        return n;
    }
    std::vector<std::pair<UINT, UINT>> commands;
};

// What a control draws on a w x h memory bitmap through its DrawItem.
template <class Ctl>
QImage ScDrawItem(Ctl& ctl, int w, int h, UINT nState)
{
    // Drawing goes to a memory DC rather than to the window, so the result does not depend on
    // whether or when the window was painted.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(w, h, 1, 32, nullptr);
    // The bitmap selected before is kept so that it can be put back below. That frees bmp from the
    // DC before its pixels are read, and before it is destroyed, which happens ahead of the DC
    // since it was declared later.
    CBitmap* pOld = dc.SelectObject(&bmp);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    // The item state is taken from the caller alone, so a pressed, focused or disabled look can be
    // drawn without input. State held by the control itself, such as hovering or a check mark,
    // still shows in the result.
    dis.itemState = nState;
    dis.hDC = &dc;
    dis.rcItem = CRect(0, 0, w, h);
    ctl.DrawItem(&dis);
    dc.SelectObject(pOld);
    // RGB32 sets the alpha byte of each pixel to 255, as qRgb does, so the tests can compare
    // pixels with qRgb values directly.
    return bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
}

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the bytes must be swapped
// and not cast. RGB(200, 30, 40) is 0x00281EC8 and becomes 0xFFC81E28.
QRgb ScRgb(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }
// Expected system colours come from the library's global resources, so the expectations follow
// that table instead of fixed numbers. FOInitGlobals has to run before this is called.
QRgb ScSys(int nIndex) { return ScRgb(FOGetGlobalResources().GetSysColor(nIndex)); }

// A solid square icon of the colour.
QIcon ScSquareIcon(int n, QRgb c)
{
    // The format has an alpha channel, and qRgb colours carry alpha 255, so the icon is opaque
    // right to its corners. The pixel checks on the edges of the icon rely on that.
    QImage img(n, n, QImage::Format_ARGB32);
    img.fill(c);
    return QIcon(QPixmap::fromImage(img));
}

// ---- Image button

TEST(ImageButton, TheIconIsCentredWithoutCaptionAndAtTheMarginAboveOne)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(255, 0, 0));
    // Centred, a 16-pixel icon on a 40-pixel button starts at (40 - 16) / 2 = 12. With a caption
    // it keeps x = 12 but starts 3 pixels from the top. The pressed state adds 1 to both
    // coordinates.
    const struct {
        const char16_t* pszCaption;
        UINT nState;
        int x, y;  // the icon's top-left corner on a 40 x 40 button
    } cases[] = {
        {u"", 0, 12, 12},
        {u"Go", 0, 12, 3},
        {u"", ODS_SELECTED, 13, 13},
        {u"Go", ODS_SELECTED, 13, 4},
    };
    for (const auto& c : cases) {
        CImageButton button;
        ASSERT_TRUE(button.Create(c.pszCaption, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &host, 2207));
        // SetIcons takes a pointer to a non-const icon, hence the cast. It returns 0 when the
        // images were taken and 1 when one could not be read.
        ASSERT_EQ(button.SetIcons(const_cast<QIcon*>(&icon)), 0);
        const QImage img = ScDrawItem(button, 40, 40, c.nState);
        const std::string what = ScU8(CString(c.pszCaption)) + " state " + std::to_string(c.nState);
        // Four pixels pin the icon down: its first and last pixel on the diagonal are red and
        // their outer neighbours are not. For x = 12 the icon covers 12 to 27, so 11 and 28 must
        // show something else.
        EXPECT_EQ(img.pixel(c.x, c.y), qRgb(255, 0, 0)) << what;
        EXPECT_EQ(img.pixel(c.x + 15, c.y + 15), qRgb(255, 0, 0)) << what;
        EXPECT_NE(img.pixel(c.x - 1, c.y - 1), qRgb(255, 0, 0)) << what;
        EXPECT_NE(img.pixel(c.x + 16, c.y + 16), qRgb(255, 0, 0)) << what;
    }
}

// The caption is centred in what the icon leaves below it (the icon's height down from the
// top) and moves with the icon while a push button is pressed; a toggle's does not move.
TEST(ImageButton, TheCaptionIsCentredBelowTheIconAndMovesWhenPressed)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(255, 0, 0));
    // d is how far the caption and icon move. Only the pressed push button shifts by 1; the toggle
    // gets the same pressed state and stays where it is.
    const struct {
        DWORD dwStyle;
        UINT nState;
        int d;
    } cases[] = {{0, 0, 0}, {0, ODS_SELECTED, 1}, {BS_AUTOCHECKBOX, ODS_SELECTED, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dwStyle << " " << c.nState);
        CImageButton button;
        ASSERT_TRUE(button.Create(u"Go", WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(0, 0, 60, 80), &host, 2207));
        ASSERT_EQ(button.SetIcons(const_cast<QIcon*>(&icon)), 0);
        // The picture itself is dropped. The drawing is needed because the rectangles checked next
        // are those the button reports for what it has drawn.
        ScDrawItem(button, 60, 80, c.nState);
        // The caption's size depends on the font, so its position is derived from the size
        // reported. A caption 20 pixels high would start at 16 + (64 - 20) / 2 = 38, or at 39 when
        // pressed.
        const CRect rcCaption = button.GetDrawnCaptionRect();
        ASSERT_FALSE(rcCaption.IsRectEmpty());
        // The text area is (0, 16, 60, 80).
        EXPECT_EQ(rcCaption.top, 16 + (64 - rcCaption.Height()) / 2 + c.d);
        EXPECT_EQ(rcCaption.left, (60 - rcCaption.Width()) / 2 + c.d);
        // The icon is centred across the 60 pixels, (60 - 16) / 2 = 22, and keeps its top margin
        // of 3. It must move by the same d as the caption, or the two would drift apart while
        // pressed.
        EXPECT_EQ(button.GetDrawnImageRect().TopLeft(), CPoint(22 + c.d, 3 + c.d));
    }
}

// The resting image of a toggle shows while it is up, the mouse over it or not; checked, the
// main one.
TEST(ImageButton, AnUncheckedToggleShowsItsRestingImageUnderTheMouse)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(200, 100, 50));
    CImageButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 40, 40), &host, 2208));
    ASSERT_EQ(button.SetIcons(const_cast<QIcon*>(&icon), CImageButton::kGreyIcon), 0);
    // The handler is called directly, so the hovering state does not depend on where the real
    // mouse pointer is.
    button.OnMouseMove(0, CPoint(5, 5));
    ASSERT_TRUE(button.IsHovering());
    // The grey copy of (200, 100, 50) is 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2, cut to
    // 124. Qt's qGray weighs the channels differently and would give 126, so it cannot stand in
    // for the expected value.
    EXPECT_EQ(ScDrawItem(button, 40, 40, 0).pixel(20, 20), qRgb(124, 124, 124));
    button.SetCheck(TRUE, FALSE);
    // The button is still hovering here, so the change of picture comes from the check alone.
    // Pixel (20, 20) lies inside the icon, which covers 12 to 27 both ways.
    EXPECT_EQ(ScDrawItem(button, 40, 40, 0).pixel(20, 20), qRgb(200, 100, 50));
}

// A second image that cannot be read fails the whole setting: neither image is kept.
TEST(ImageButton, AnUnreadableSecondImageLeavesNoImage)
{
    ScHost host;
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(qRgb(1, 2, 3));
    // The second bitmap is left without a picture on purpose: it is declared but no bitmap is
    // created in it, which makes it the unreadable one.
    CBitmap bmp, unreadable;
    ASSERT_TRUE(bmp.CreateFromImage(pic));
    const QIcon icon = ScSquareIcon(8, qRgb(1, 2, 3));
    const QIcon none;
    CImageButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &host, 2208));
    // The first picture is readable, yet the call returns 1 and HasBitmap stays false. A caller
    // therefore cannot count on the main image being there after a failure.
    EXPECT_EQ(button.SetBitmaps(&bmp, RGB(255, 255, 255), &unreadable, 0), 1);
    EXPECT_FALSE(button.HasBitmap());
    EXPECT_FALSE(button.HasSecondImage());
    // The same rule for icons: a null QIcon as the second image fails the call, and the valid
    // first icon is not kept either.
    EXPECT_EQ(button.SetIcons(const_cast<QIcon*>(&icon), const_cast<QIcon*>(&none)), 1);
    EXPECT_FALSE(button.HasIcon());
    EXPECT_FALSE(button.HasSecondImage());
}

// A button too low for the icon above a caption line shows it left of the caption, the two
// centred together, the icon whole and clear of the text.
TEST(ImageButton, ALowButtonShowsTheIconLeftOfItsCaption)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(255, 0, 0));
    // At 23 pixels high, the 3-pixel margin and the 16-pixel icon leave 4 rows, too few for a
    // caption line below. Two widths are tried to show that the pair is centred and not placed at
    // a fixed offset.
    for (const int w : {80, 110}) {
        SCOPED_TRACE(w);
        CImageButton button;
        ASSERT_TRUE(button.Create(u"Go on", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, 23), &host, 2207));
        ASSERT_EQ(button.SetIcons(const_cast<QIcon*>(&icon)), 0);
        const QImage img = ScDrawItem(button, w, 23, 0);
        // Both rectangles start null. Uniting a null QRect with a pixel gives that pixel, so they
        // grow into the bounding boxes of the icon and of the dark text.
        QRect red, text;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Red must be tested before darkness: pure red has a qGray of 255 * 11 / 32 = 87,
                // which is below 96, so the icon would otherwise be counted as text.
                if (img.pixel(x, y) == qRgb(255, 0, 0))
                    red |= QRect(x, y, 1, 1);
                else if (qGray(img.pixel(x, y)) < 96)
                    text |= QRect(x, y, 1, 1);
            }
        // The left edge is taken from the result itself, so this checks the top at 3 and the full
        // 16 x 16 size. A clipped icon, or one partly covered by text, would give a smaller box.
        EXPECT_EQ(red, QRect(red.left(), 3, 16, 16));
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GT(text.left(), red.right());
        EXPECT_GE(red.left(), 0);
        EXPECT_LT(text.right(), w);
        // QRect::right() is the last column inside, so w - 1 - text.right() is the number of free
        // columns on the right, and red.left() the number on the left. A difference of up to 3
        // still counts as centred.
        EXPECT_LE(std::abs(red.left() - (w - 1 - text.right())), 3) << red.left() << " " << text.right();
    }
}

TEST(ImageButton, ACheckedToggleIsSunkenWithoutMovingAndAPushButtonIgnoresChecks)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(0, 0, 255));
    CImageButton toggle, push;
    ASSERT_TRUE(toggle.Create(u"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 40, 40), &host, 2208));
    ASSERT_TRUE(push.Create(u"", WS_CHILD | WS_VISIBLE, CRect(50, 0, 90, 40), &host, 2209));
    toggle.SetIcons(const_cast<QIcon*>(&icon));
    EXPECT_TRUE(toggle.IsToggle());
    EXPECT_FALSE(push.IsToggle());
    // Any non-zero check value is stored as 1: the message sends 2 and the query below reads back
    // 1. The push button answers 0 after the same message.
    EXPECT_EQ(toggle.SendMessage(0x00F1 /*BM_SETCHECK*/, 2), 0);
    EXPECT_EQ(toggle.SendMessage(0x00F0 /*BM_GETCHECK*/), 1);
    push.SendMessage(0x00F1, 2);
    EXPECT_EQ(push.SendMessage(0x00F0), 0);

    // The item state passed is 0, so the sunken frame can come only from the toggle's own check.
    // Dark at the top left and light at the bottom right is the sunken look.
    const QImage img = ScDrawItem(toggle, 40, 40, 0);
    EXPECT_EQ(img.pixel(0, 0), ScSys(COLOR_BTNSHADOW));
    EXPECT_EQ(img.pixel(39, 39), ScSys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(img.pixel(12, 12), qRgb(0, 0, 255));  // not moved
    // At rest and without the mouse there is no frame.
    const QImage rest = ScDrawItem(push, 40, 40, 0);
    EXPECT_EQ(rest.pixel(0, 0), ScSys(COLOR_BTNFACE));
    // A click flips the toggle before the parent hears of it.
    toggle.Click();
    EXPECT_EQ(toggle.GetCheck(), 0);
    // Exactly one notice: the click reports to the parent, while the check set by message before
    // it did not.
    EXPECT_EQ(host.Count(2208, BN_CLICKED), 1);
}

TEST(ImageButton, HoverFrameNeedsTheButtonUpAndTheDefaultCodeFollowsSetStyle)
{
    ScHost host;
    CImageButton button;
    ASSERT_TRUE(button.Create(u"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(0, 0, 60, 30), &host, 1));
    // A move with the left button already held does not start hovering, so dragging across the
    // button does not raise it.
    button.OnMouseMove(MK_LBUTTON, CPoint(5, 5));
    EXPECT_FALSE(button.IsHovering());
    button.OnMouseMove(0, CPoint(5, 5));
    EXPECT_TRUE(button.IsHovering());
    const QImage hot = ScDrawItem(button, 60, 30, 0);
    // Light at the top left and dark at the bottom right is the raised frame, the reverse of the
    // sunken one. (59, 29) is the last pixel of the 60 x 30 button.
    EXPECT_EQ(hot.pixel(0, 0), ScSys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(hot.pixel(59, 29), ScSys(COLOR_BTNSHADOW));
    button.OnMouseMove(MK_LBUTTON, CPoint(6, 6));  // already hovering: stays
    EXPECT_TRUE(button.IsHovering());
    // x = 70 lies beyond the button's 60 pixels, and a move reported outside ends the hovering.
    button.OnMouseMove(0, CPoint(70, 5));
    EXPECT_FALSE(button.IsHovering());

    // One of these two bits must be set and the other clear, so the checks mask with both. Testing
    // for one bit alone would miss an answer that holds both.
    constexpr LRESULT kDef = 0x0010, kUndef = 0x0020;
    EXPECT_EQ(button.SendMessage(WM_GETDLGCODE) & (kDef | kUndef), kDef);
    button.SendMessage(0x00F4 /*BM_SETSTYLE*/, BS_PUSHBUTTON, 1);
    EXPECT_EQ(button.SendMessage(WM_GETDLGCODE) & (kDef | kUndef), kUndef);
    // The type bits of the window style still say owner-drawn after the style change, although the
    // dialog code has changed. Whether the button is the default one can therefore not be read
    // from these bits.
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
}

TEST(ImageButton, CopiesMasksAndTheDisabledLookFromAPictureOnWhite)
{
    ScHost host;
    // 8 x 8: a magenta (transparent) border around a 4 x 4 block of (200, 100, 50).
    QImage pic(8, 8, QImage::Format_RGB32);
    pic.fill(qRgb(255, 0, 255));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            pic.setPixel(x, y, qRgb(200, 100, 50));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateFromImage(pic));
    // The two special values stand for a second picture made from the main one. The grey is the
    // weighted sum of the channels; the darker one is three quarters of each channel, rounded
    // down: 200, 100, 50 becomes 150, 75, 37.
    const struct {
        const CBitmap* pSecond;
        QRgb crSecond;
    } copies[] = {{CImageButton::kGreyBitmap, qRgb(124, 124, 124)}, {CImageButton::kDarkerBitmap, qRgb(150, 75, 37)}};
    for (const auto& c : copies) {
        CImageButton button;
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &host, 3));
        ASSERT_EQ(button.SetBitmaps(&bmp, RGB(255, 0, 255), c.pSecond, 0), 0);
        ASSERT_TRUE(button.HasSecondImage());
        // The mask leaves out the alpha byte, so only the colour is compared. Picture pixel (3, 3)
        // lies in the 4 x 4 block and not in the transparent border.
        EXPECT_EQ(button.GetImage(1)->pixel(3, 3) & 0xFFFFFF, c.crSecond & 0xFFFFFF);
        // At rest the second picture shows, with the face through the transparent border.
        const QImage rest = ScDrawItem(button, 20, 20, 0);
        // The 8 x 8 picture is centred on the 20 x 20 button and so starts at (20 - 8) / 2 = 6.
        // Button pixel (9, 9) is then picture pixel (3, 3) in the block, and (6, 6) is the corner
        // of the border.
        EXPECT_EQ(rest.pixel(9, 9), c.crSecond);
        EXPECT_EQ(rest.pixel(6, 6), ScSys(COLOR_BTNFACE));
        // Hovering, the main one.
        button.OnMouseMove(0, CPoint(1, 1));
        EXPECT_EQ(ScDrawItem(button, 20, 20, 0).pixel(9, 9), qRgb(200, 100, 50));
    }
    // Setting icons drops the bitmaps.
    CImageButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &host, 4));
    ASSERT_EQ(button.SetBitmaps(&bmp, RGB(255, 0, 255)), 0);
    const QImage off = ScDrawItem(button, 20, 20, ODS_DISABLED);
    // The block drawn embossed; the border (transparent, white on the copy) is not ink.
    EXPECT_EQ(off.pixel(8, 8), ScSys(COLOR_BTNSHADOW));
    // The block covers 8 to 11, and the embossed look puts a light copy one pixel right and down,
    // 9 to 12. So (12, 12) belongs to the light copy alone, and (8, 8) to the dark one.
    EXPECT_EQ(off.pixel(12, 12), ScSys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(off.pixel(6, 6), ScSys(COLOR_BTNFACE));
    const QIcon icon = ScSquareIcon(8, qRgb(1, 2, 3));
    button.SetIcons(const_cast<QIcon*>(&icon));
    EXPECT_FALSE(button.HasBitmap());
    EXPECT_TRUE(button.HasIcon());
    const QIcon none;
    // A null main icon is a failure that also removes the icon held before. The old picture does
    // not survive a failed call.
    EXPECT_EQ(button.SetIcons(const_cast<QIcon*>(&none)), 1);
    EXPECT_FALSE(button.HasIcon());
}

TEST(ImageButton, ADoubleClickIsTwoClicksAndDisablingLeavesAnotherControlsFocus)
{
    ScHost host;
    CImageButton button;
    ASSERT_TRUE(button.Create(u"Run", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), &host, 143));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 40, 100, 60), &host, 144));
    QWidget* top = host.GetWidget();
    // Keyboard focus belongs to the active window. Without activating the host, the focus checks
    // below could fail for reasons that have nothing to do with the button.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // Press, release, the second press as a double click, release.
    QWidget* w = button.GetWidget();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The double-click event is built by hand, so the button gets exactly one press, one release,
    // one double click and one release, in that order.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // If the double-click event were not treated as a press, the second release would give no
    // click and the count would be 1.
    EXPECT_EQ(host.Count(143, BN_CLICKED), 2);
    EXPECT_EQ(CWnd::GetFocus(), &button);  // a click takes the focus
    // The focus is moved away first, because the case at hand is disabling a button that does not
    // have it. The edit control must keep the focus.
    edit.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &edit);
    button.EnableWindow(FALSE);
    EXPECT_EQ(CWnd::GetFocus(), &edit);
}

// On the screen: at rest no frame, under the mouse the raised frame, pressed the sunken one with
// the icon a pixel right and down (a toggle's stays), and after the click a checked toggle
// stays sunken while a push button is raised again.
TEST(ImageButton, TheScreenFollowsTheMouseOverPressAndRelease)
{
    ScHost host;
    const QIcon icon = ScSquareIcon(16, qRgb(255, 0, 0));
    // One step says what the top-left corner pixel shows, which tells the frame apart, and whether
    // the icon has moved by one pixel.
    struct Step {
        const char* pszWhat;
        QRgb crCorner;
        bool bMoved;
    };
    // The toggle differs in two places: pressed, its icon does not move, and after the click its
    // corner stays dark because it is now checked. The push button returns to the raised frame, as
    // the mouse is still over it.
    const struct {
        DWORD dwType;
        std::vector<Step> steps;
    } cases[] = {
        {0, {{"rest", ScSys(COLOR_BTNFACE), false}, {"over", ScSys(COLOR_BTNHIGHLIGHT), false},
             {"pressed", ScSys(COLOR_BTNSHADOW), true}, {"clicked", ScSys(COLOR_BTNHIGHLIGHT), false}}},
        {BS_AUTOCHECKBOX, {{"rest", ScSys(COLOR_BTNFACE), false}, {"over", ScSys(COLOR_BTNHIGHLIGHT), false},
                           {"pressed", ScSys(COLOR_BTNSHADOW), false}, {"clicked", ScSys(COLOR_BTNSHADOW), false}}},
    };
    for (const auto& c : cases) {
        CImageButton button;
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | c.dwType, CRect(0, 0, 40, 40), &host, 2207));
        ASSERT_EQ(button.SetIcons(const_cast<QIcon*>(&icon)), 0);
        QWidget* w = button.GetWidget();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << c.dwType << " " << step.pszWhat);
            // Step 0 sends no input, so the first grab shows the button at rest. The later steps
            // build on each other and must run in this order: move over, press, release.
            if (i == 1) {
                QTest::mouseMove(w, c.dwType ? QPoint(8, 8) : QPoint(6, 6));
            } else if (i == 2) {
                QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            } else if (i == 3) {
                QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            }
            // grab() renders the widget through its normal paint path, where the state comes from
            // the mouse events, unlike ScDrawItem, where the test passes the state.
            const QImage shown = w->grab().toImage();
            EXPECT_EQ(shown.pixel(0, 0), step.crCorner);
            // At rest the icon covers 12 to 27 and when moved 13 to 28. So (12, 12) is red only at
            // rest and (28, 28) only when moved, and the two checks leave no other position along
            // the diagonal.
            EXPECT_EQ(shown.pixel(12, 12) == qRgb(255, 0, 0), !step.bMoved);
            EXPECT_EQ(shown.pixel(28, 28) == qRgb(255, 0, 0), step.bMoved);
        }
        EXPECT_EQ(button.GetCheck(), c.dwType ? 1 : 0);
    }
    // Both buttons use ID 2207 on the same host, one after the other, so the total of 2 is one
    // click for each.
    EXPECT_EQ(host.Count(2207, BN_CLICKED), 2);
}

// ---- Icon list and text progress bar

TEST(IconListBox, FoldersShowAsMarkersAndTheTooltipHasTheWholeText)
{
    // A desktop of the fixture's own, named by the user folders file.
    const QString desk = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).absoluteFilePath(QStringLiteral("Desk"));
    ASSERT_TRUE(QDir().mkpath(desk));
    {
        // The inner block closes the stream, which writes the file out before the desktop folder
        // is asked for. The same file is written anew further down, each time with another
        // desktop.
        std::ofstream dirs(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/user-dirs.dirs");
        dirs << "XDG_DESKTOP_DIR=\"" << desk.toStdString() << "\"\n";
    }
    // Checks that the folder named in the file is the one in use. Otherwise the marker expected
    // below would not match, for a reason outside the list box.
    ASSERT_EQ(ScU8(GetDesktopFolder()), desk.toStdString());
    const CString strLong = GetDesktopFolder() + u"/Invoices/2026/December/a very long folder name for the tooltip/job.kbt";
    // Guards the tooltip check: with a short path it would not show that a long text comes through
    // whole.
    ASSERT_GT(strLong.GetLength(), 79);
    // The folder is replaced by its marker with a space on each side, and the rest of the path
    // follows. For the data folder, which is joined here without a slash, a backslash follows the
    // marker. A path under none of the known folders is shown unchanged.
    const struct {
        CString strText;
        std::string shown;
    } cases[] = {
        {strLong, " %DESKTOP% /Invoices/2026/December/a very long folder name for the tooltip/job.kbt"},
        {GetProgramDataFolder() + u"Samples.kbt", " %Application Data% \\Samples.kbt"},
        {GetModuleFolder() + u"/Label.kbt", " %INSTALL% /Label.kbt"},
        {u"/elsewhere/Label.kbt", "/elsewhere/Label.kbt"},
    };
    ScHost host;
    CIconListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 10));
    for (const auto& c : cases)
        list.AddItem(c.strText, 0, 7);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ScU8(list.GetDisplayText(i)), cases[i].shown);
        // Shortening affects the display alone. GetItemText must still give the full path, or a
        // caller could not open the file from it.
        EXPECT_EQ(list.GetItemText(i), cases[i].strText);
    }
    CString strTip;
    CRect rc;
    // The hit test returns the index of the item under the point and fills in its rectangle and
    // tooltip text. The text is the full path, not the form with the marker.
    EXPECT_EQ(list.OnToolHitTest(CPoint(20, 5), &rc, &strTip), 0);
    EXPECT_EQ(strTip, strLong);
    EXPECT_EQ(rc.Height(), 34);
    // Four items of 34 pixels end at 136, so y = 190 lies below the last one and hits nothing.
    EXPECT_EQ(list.OnToolHitTest(CPoint(20, 190), &rc, &strTip), -1);
    // Index 4 is one past the end and gives -1 with the list unchanged. A valid deletion returns
    // how many items are left, here 3, and the later items move up by one index.
    EXPECT_EQ(list.DeleteItem(4), -1);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.DeleteItem(0), 3);
    EXPECT_EQ(ScU8(list.GetDisplayText(0)), cases[1].shown);
    EXPECT_EQ(list.GetItemValue(0), 7u);

    // A desktop above the data folder (the home folder when there is no desktop): the nearer
    // folder names the file.
    const QString data = QString::fromUtf16(GetProgramDataFolder().GetString());
    // absolutePath() on the QDir drops a trailing slash first. With the slash left on, QFileInfo
    // would take the last part as empty and return the folder itself instead of its parent.
    const QString above = QFileInfo(QDir(data).absolutePath()).absolutePath();
    {
        std::ofstream dirs(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/user-dirs.dirs");
        dirs << "XDG_DESKTOP_DIR=\"" << above.toStdString() << "\"\n";
    }
    ASSERT_TRUE(QDir(data).exists() || QDir().mkpath(data));
    ASSERT_EQ(ScU8(GetDesktopFolder()), above.toStdString());
    // This file lies under both the desktop and the data folder. The longer match must win,
    // whichever folder is looked at first.
    list.AddItem(GetProgramDataFolder() + u"Near.kbt", 0, 7);
    EXPECT_EQ(ScU8(list.GetDisplayText(list.GetCount() - 1)), " %Application Data% \\Near.kbt");

    // The home folder is no desktop, also where the desktop falls back to it: "~".
    const std::string home = QDir::homePath().toStdString();
    // The first pass has a desktop apart from the home folder, the second one equal to it. In both
    // the home folder must show as "~" and not under the desktop's marker.
    for (const std::string& desktop : {desk.toStdString(), home}) {
        {
            std::ofstream dirs(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/user-dirs.dirs");
            dirs << "XDG_DESKTOP_DIR=\"" << desktop << "\"\n";
        }
        ASSERT_EQ(ScU8(GetDesktopFolder()), desktop);
        list.AddItem(CString::FromUtf8(home + "/homecopy.kbt"), 0, 7);
        EXPECT_EQ(ScU8(list.GetDisplayText(list.GetCount() - 1)), "~/homecopy.kbt") << desktop;
        // A folder whose name only begins like the home folder's is not it.
        list.AddItem(CString::FromUtf8(home + "x/a.kbt"), 0, 7);
        // With the home folder /home/u, the path /home/ux/a.kbt begins with the same characters
        // but lies elsewhere. The match has to end at a folder boundary, so the whole path is
        // shown.
        EXPECT_EQ(ScU8(list.GetDisplayText(list.GetCount() - 1)), home + "x/a.kbt") << desktop;
    }
}

// The icon comes from the image list at (2, 2), (item height - 2) pixels square, one pixel right
// and up when selected; an item not selected keeps the DC's background.
TEST(IconListBox, ASelectedItemIsDrawnOnYellowWithARedFocusFrame)
{
    ScHost host;
    CIconListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &host, 11));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 1, 1));
    CBitmap green;
    green.CreateBitmap(16, 16, 1, 32, nullptr);
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* pOld = dc.SelectObject(&green);
        // The picture is one solid green, so each pixel of the drawn icon can be tested for
        // exactly this colour.
        dc.FillSolidRect(0, 0, 16, 16, RGB(0, 160, 0));
        dc.SelectObject(pOld);
    }
    // The transparent colour passed here, magenta, does not occur in the green picture, so no part
    // of the icon becomes see-through.
    images.Add(&green, RGB(255, 0, 255));
    list.SetImageList(&images);
    list.AddItem(u"One", 0, 1);
    // Draws row 0 as the list would, on a bitmap 140 pixels wide and 34 high, the height of an
    // item.
    auto draw = [&](UINT nState) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(140, 34, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        // A colour that is not used anywhere else shows whether the background of an item comes
        // from the DC.
        dc.SetBkColor(RGB(1, 2, 3));
        DRAWITEMSTRUCT dis;
        dis.itemID = 0;
        dis.itemState = nState;
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, 140, 34);
        list.DrawItem(&dis);
        dc.SelectObject(pOld);
        return bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    };
    const QImage img = draw(ODS_SELECTED | ODS_FOCUS);
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 231, 162));
    // The text rectangle runs from 34 + 2 across, from 2 down.
    EXPECT_EQ(img.pixel(36, 10), qRgb(255, 0, 0));
    // (36, 10) is on the left edge of the focus frame and (60, 2) on its top edge. (35, 10) is one
    // pixel outside and keeps the yellow of the selection.
    EXPECT_EQ(img.pixel(60, 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(35, 10), qRgb(255, 231, 162));
    const QRgb icon = qRgb(0, 160, 0);
    // The 16-pixel image is stretched to 34 - 2 = 32 pixels. Unselected it covers 2 to 33 both
    // ways; selected it covers 3 to 34 across and 1 to 32 down.
    const struct {
        UINT nState;
        QRgb back;
        CRect rcIcon;  // inclusive corners
    } cases[] = {{0, qRgb(1, 2, 3), CRect(2, 2, 33, 33)}, {ODS_SELECTED, qRgb(255, 231, 162), CRect(3, 1, 34, 32)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nState);
        const QImage item = draw(c.nState);
        EXPECT_EQ(item.pixel(1, 1), c.back);
        const CRect& r = c.rcIcon;
        // All four corners are green, so the icon is fully stretched and not cut off on a side.
        for (const CPoint& pt : {r.TopLeft(), r.BottomRight(), CPoint(r.left, r.bottom), CPoint(r.right, r.top)})
            EXPECT_EQ(item.pixel(pt.x, pt.y), icon) << pt.x << ", " << pt.y;
        // One point just beyond each edge must show the background, so the icon is not larger
        // either. For the unselected item the point below would be row 34, outside the bitmap, and
        // the valid() test skips it.
        for (const CPoint& pt : {CPoint(r.left - 1, r.top + 5), CPoint(r.right + 1, r.top + 5), CPoint(r.left + 5, r.top - 1),
                                 CPoint(r.left + 5, r.bottom + 1)})
            if (item.valid(pt.x, pt.y))
                EXPECT_EQ(item.pixel(pt.x, pt.y), c.back) << pt.x << ", " << pt.y;
    }
}

TEST(TextProgressCtrl, RepaintsOnlyWhenTheFilledWidthChanges)
{
    ScHost host;
    CTextProgressCtrl bar;
    EXPECT_EQ(bar.SetPos(3), -1);  // no window yet
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 16), &host, 12));
    bar.SetRange(0, 100);
    // Handles the paint that comes from showing the bar, so that the count taken next is a steady
    // starting point.
    QApplication::processEvents();
    const int n0 = bar.GetPaintCount();
    // The filled width is position * 50 / 100, rounded down: 40 gives 20, 41 gives 20.5 and so 20,
    // 42 gives 21. nPaints counts from the start of the steps, so it grows at 42 and stays for the
    // repeated 42.
    const struct {
        int nPos, nWidth, nPaints;
    } steps[] = {{40, 20, 1}, {41, 20, 1}, {42, 21, 2}, {42, 21, 2}};
    for (const auto& s : steps) {
        bar.SetPos(s.nPos);
        EXPECT_EQ(bar.GetFilledWidth(), s.nWidth) << s.nPos;
        // No events are handled between SetPos and this check, so the repaint has to happen within
        // SetPos itself.
        EXPECT_EQ(bar.GetPaintCount() - n0, s.nPaints) << s.nPos;
    }
    EXPECT_EQ(bar.GetPos(), 42);

    // What the bar shows at 42: the filled part, and "42%" like a bar given that text.
    auto draw = [](CTextProgressCtrl& b) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(50, 16, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        b.DrawBar(&dc, CRect(0, 0, 50, 16));
        dc.SelectObject(pOld);
        return bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    };
    // 21 filled pixels are columns 0 to 20, so column 21 is the first in the background colour.
    const QImage shown = draw(bar);
    EXPECT_EQ(shown.pixel(20, 0), ScSys(COLOR_HIGHLIGHT));
    EXPECT_EQ(shown.pixel(21, 0), ScSys(COLOR_WINDOW));
    // These bars keep the range they were created with and get their text by hand. Equality with
    // the first bar shows that it writes "42%" itself, and the "41%" bar shows that a different
    // text really changes the picture.
    CTextProgressCtrl same, other;
    for (CTextProgressCtrl* p : {&same, &other}) {
        ASSERT_TRUE(p->Create(WS_CHILD, CRect(0, 0, 50, 16), &host, 13));
        p->SetPos(42);
    }
    same.SetBarText(u"42%");
    other.SetBarText(u"41%");
    EXPECT_EQ(draw(same), shown);
    EXPECT_NE(draw(other), shown);
    // A resize forgets the filled width, so the same position paints again.
    bar.MoveWindow(0, 0, 60, 16);
    QApplication::processEvents();
    // -1 means that no width is remembered. Any new position then differs from it, which forces
    // the next SetPos to paint.
    EXPECT_EQ(bar.GetFilledWidth(), -1);
    const int nResized = bar.GetPaintCount();
    bar.SetPos(42);
    // At the new width of 60 pixels, position 42 gives 60 * 42 / 100 = 25.2, rounded down to 25.
    EXPECT_EQ(bar.GetFilledWidth(), 25);
    EXPECT_EQ(bar.GetPaintCount(), nResized + 1);
    // A text across both parts is written in the background's colour over the bar and in the
    // bar's colour over the background.
    {
        CTextProgressCtrl half;
        ASSERT_TRUE(half.Create(WS_CHILD, CRect(0, 0, 200, 20), &host, 14));
        half.SetPos(50);
        // The text is chosen wide enough to cross the middle of the 200-pixel bar, where position
        // 50 puts the border between filled and empty at column 100.
        half.SetBarText(u"WWWWWWWWWWWWWWWWWWWWWWWW");
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(200, 20, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        half.DrawBar(&dc, CRect(0, 0, 200, 20));
        dc.SelectObject(pOld);
        const QImage img = bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
        // Left of column 100 the fill is the highlight colour, so pixels in the window colour
        // there can come only from the text. Right of it the two colours swap roles.
        int nOnBar = 0, nOnBack = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x) {
                nOnBar += x < 100 && img.pixel(x, y) == ScSys(COLOR_WINDOW);
                nOnBack += x >= 100 && img.pixel(x, y) == ScSys(COLOR_HIGHLIGHT);
            }
        EXPECT_GT(nOnBar, 20);
        EXPECT_GT(nOnBack, 20);
    }

    // An empty range paints nothing.
    bar.SetRange(5, 5);
    // repaint() runs at once, so an unchanged count means that the paint handler left without
    // drawing. The filled width could not be worked out for a range whose ends are equal.
    const int n1 = bar.GetPaintCount();
    bar.GetWidget()->repaint();
    EXPECT_EQ(bar.GetPaintCount(), n1);
    // The text messages.
    bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"Page 2"));
    EXPECT_EQ(ScU8(bar.GetBarText()), "Page 2");
    char16_t buf[5] = {};
    // The buffer size counts the terminating zero, so 5 leaves room for four characters. The text
    // is cut to "Page" and the return value is the number copied without the zero.
    EXPECT_EQ(bar.SendMessage(0x000D /*WM_GETTEXT*/, 5, reinterpret_cast<LPARAM>(buf)), 4);
    EXPECT_EQ(std::u16string(buf), u"Page");
}

// ---- Picture file dialogs

TEST(PictureFileDialog, TheFilterListsTheDecodersWithAllFirstAndPdfLast)
{
    const std::string each =
        "BMP files(*.bmp;*.dib)|*.bmp;*.dib|JPEG files(*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif|"
        "PNG files(*.png)|*.png|";
    const std::string all = "All Supported Files|*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.jfif;*.png";
    // The filter is a chain of name and pattern pairs closed by an extra bar. The formats are
    // given as bmp, png, jpg but come out as BMP, JPEG, PNG, so the order does not follow the
    // input. Without any decoder the pattern of the first entry is empty, or just *.pdf with no
    // semicolon before it.
    const struct {
        std::vector<std::string> formats;
        int bPdf;
        std::string filter;
        const char* pszLastName;
    } cases[] = {
        {{"bmp", "png", "jpg"}, 0, all + "|" + each + "|", "PNG files(*.png)"},
        {{"bmp", "png", "jpg"}, 1, all + ";*.pdf|" + each + "Adobe File (*.pdf)|*.pdf||", "Adobe File (*.pdf)"},
        {{}, 0, "All Supported Files|||", "All Supported Files"},
        {{}, 1, "All Supported Files|*.pdf|Adobe File (*.pdf)|*.pdf||", "Adobe File (*.pdf)"},
    };
    for (const auto& c : cases) {
        // The decoder list is shared by the whole process, so it has to be reset after the loop.
        // Otherwise the last, empty list would still hold for the check of the real formats.
        Gdiplus::SetImageDecoderFormats(c.formats);
        CGdiplusFileOpenDialog dlg;
        dlg.m_bPdf = c.bPdf;
        // The formats must be collected before the filter is built, because BuildFilter makes its
        // text from them.
        dlg.CollectFormats();
        dlg.BuildFilter();
        EXPECT_EQ(ScU8(dlg.GetFilterText()), c.filter);
        // Nobody answers a dialog here: it is cancelled, with the filter given to it.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_FALSE(dlg.GetFilters().empty());
        EXPECT_EQ(ScU8(dlg.GetFilters().front().strName), "All Supported Files");
        EXPECT_EQ(ScU8(dlg.GetFilters().back().strName), c.pszLastName);
    }
    // The reader's own formats each reach "All Supported Files".
    Gdiplus::ResetImageDecoderFormats();
    CGdiplusFileOpenDialog dlg;
    dlg.CollectFormats();
    dlg.BuildFilter();
    const std::string filter = ScU8(dlg.GetFilterText());
    // The search for the closing bar starts after the 20 characters of "All Supported Files|", so
    // the cut keeps the name and its patterns but none of the entries behind them.
    const std::string allPart = filter.substr(0, filter.find('|', std::string("All Supported Files|").size()));
    for (const QByteArray& f : QImageReader::supportedImageFormats())
        EXPECT_NE(allPart.find("*." + f.toLower().toStdString()), std::string::npos) << f.toStdString();
}

// ---- Image properties dialog

void ScMouse(CWnd& w, UINT message, CPoint pt, UINT nFlags)
{
    // Hands a mouse message straight to the window's input dispatch. The handler has finished when
    // this returns, so state can be checked at once. The point is in client coordinates of w and
    // may lie outside it while the mouse is captured.
    CInputRecord rec;
    rec.message = message;
    rec.nFlags = nFlags;
    rec.point = pt;
    w.DispatchInput(rec);
}

void ScKey(CWnd& w, UINT vk)
{
    // Sends a key press without a release, by the same direct way as ScMouse.
    CInputRecord rec;
    rec.message = WM_KEYDOWN;
    rec.nChar = vk;
    w.DispatchInput(rec);
}

// A window of one colour, for the eyedropper.
class ScFlatWindow : public CWnd {
public:
    // The colour is stored before the window is created. The window is visible from the start, so
    // a paint during creation already finds it set.
    ScFlatWindow(const CRect& rc, COLORREF cr) : m_cr(cr) { CreateEx(0, nullptr, u"flat", WS_POPUP | WS_VISIBLE, rc, nullptr, 0); }
    void OnPaint() override
    {
        // Fills the whole client area, so each point inside gives the same colour and the exact
        // spot the eyedropper takes does not matter.
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, m_cr);
    }
    COLORREF m_cr;
};

CPoint ScCentreOf(CWnd& dlg, UINT nID)
{
    // GetWindowRect gives screen coordinates, while ScMouse needs client coordinates of the
    // dialog, hence the conversion before the centre is taken.
    CRect rc;
    dlg.GetDlgItem(static_cast<int>(nID))->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc.CenterPoint();
}


// In a process where nothing registered the window pictures before, the dialog registers them:
// its eyedropper shows its picture.
TEST(ImagePropDlgDeathTest, ShowsItsEyedropperWhereNothingRegisteredThePicturesBefore)
{
    // The threadsafe style starts the program afresh for the child and runs just this test there.
    // The fast style would fork the present process, where an earlier test may already have
    // registered the pictures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child answers by its exit code: 0 when the eyedropper had a picture, 1 otherwise.
    // bPicture starts false, so a dialog whose handler did not run also gives 1. _Exit ends the
    // process without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            CUiScript script([](const CString&) {});
            bool bPicture = false;
            script.RunDialog([&](CDialog& d) {
                auto* pLabel = qobject_cast<QLabel*>(d.GetDlgItem(CFOImagePropDlg::kEyedropperID)->GetWidget());
                bPicture = pLabel && !pLabel->pixmap().isNull();
                d.SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
            CFOImagePropDlg dlg;
            dlg.DoModal();
            std::_Exit(bPicture ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ImagePropDlg, TheValueIsEditableOnlyWithTheGdiPlusProxy)
{
    // What the script passes to its callback is collected here, and the test ends by requiring
    // that nothing was.
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    const struct {
        CRuntimeClass* pProxy;
        BOOL bEnabled;
        int nResult;
    } cases[] = {{RUNTIME_CLASS(CFOPVisualProxy), FALSE, 128}, {RUNTIME_CLASS(CFOPGDIPlusProxy), TRUE, 200}};
    for (const auto& c : cases) {
        // The proxy is a process-wide setting. It is installed before the dialog is made, since
        // the dialog decides by it whether the value can be edited.
        const ScopedVisualProxy proxy(c.pProxy);
        ASSERT_TRUE(proxy.Installed());
        // The handler is given to the script first and runs while DoModal is active. It has to end
        // the dialog itself, here by sending OK, because DoModal does not return before that.
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOImagePropDlg&>(d);
            EXPECT_EQ(dlg.GetSlider().IsWindowEnabled(), c.bEnabled);
            EXPECT_EQ(dlg.GetDlgItem(CFOImagePropDlg::kValueID)->IsWindowEnabled(), c.bEnabled);
            EXPECT_EQ(dlg.GetSlider().GetPos(), 128);
            EXPECT_EQ(dlg.GetSlider().GetPageSize(), 10);
            int nMin = 0, nMax = 0;
            dlg.GetSlider().GetRange(nMin, nMax);
            EXPECT_EQ(nMax, 255);
            // The value is set on the Qt slider beneath the control, so the number shown next can
            // change only if the dialog follows the slider's own signal.
            if (c.bEnabled)
                qobject_cast<QSlider*>(dlg.GetSlider().GetWidget())->setValue(200);
            EXPECT_EQ(ScU8(dlg.GetDlgItemText(CFOImagePropDlg::kValueID)), std::to_string(c.nResult));
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        CFOImagePropDlg dlg;
        dlg.m_nValue = 128;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // OK moves the shown number back into the member: still 128 with the plain proxy, 200 with
        // the GDI+ one.
        EXPECT_EQ(dlg.m_nValue, c.nResult);
    }
    // Leaves the plain proxy installed for the tests that follow.
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_TRUE(reported.empty());
}

// The picture keeps the value in a byte: OK refuses a typed value beyond it, which would wrap.
TEST(ImagePropDlg, OKRefusesATypedValueBeyond255)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPGDIPlusProxy));
    ASSERT_TRUE(proxy.Installed());
    // 255 is the largest value that fits in a byte. Stored in one, 256 would turn into 0 and 300
    // into 44.
    const struct {
        const char* pszTyped;
        bool bTaken;
    } cases[] = {{"0", true}, {"255", true}, {"256", false}, {"300", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszTyped);
        // One script serves all the cases, so messages from the case before must not be counted
        // again.
        script.m_messages.clear();
        bool bStayed = false;
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(CFOImagePropDlg::kValueID, CString::FromUtf8(c.pszTyped).GetString());
            // The answer has to be waiting before OK is sent, because the message box opens and
            // waits within that SendMessage call.
            if (!c.bTaken)
                script.AnswerMessageBox(IDOK);
            d.SendMessage(WM_COMMAND, IDOK, 0);
            // A dialog that is still modal after OK has refused the value. It is then cancelled,
            // since DoModal would otherwise not return.
            bStayed = d.IsModal() != FALSE;
            if (bStayed)
                d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        CFOImagePropDlg dlg;
        dlg.m_nValue = 128;
        EXPECT_EQ(dlg.DoModal(), c.bTaken ? IDOK : IDCANCEL);
        EXPECT_EQ(bStayed, !c.bTaken);
        if (c.bTaken)
            EXPECT_EQ(dlg.m_nValue, std::stoi(c.pszTyped));
        // A refused value gives exactly one message, and an accepted one none at all.
        ASSERT_EQ(script.m_messages.size(), c.bTaken ? 0u : 1u);
        if (!c.bTaken)
            EXPECT_EQ(ScU8(script.m_messages[0]), "Please enter an integer between 0 and 255.");
    }
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_TRUE(reported.empty());
}

TEST(ImagePropDlg, TheTransparentFlagGatesTheColourAndTheEyedropper)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // Its centre in screen coordinates is (1530, 630), the point the eyedropper is moved to
    // further down.
    ScFlatWindow white(CRect(1500, 600, 1560, 660), RGB(255, 255, 255));
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOImagePropDlg&>(d);
        EXPECT_FALSE(dlg.GetColorButton().IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(CFOImagePropDlg::kEyedropperID)->IsWindowVisible());
        // The colour given to the dialog shows even while the flag is off. It is merely not
        // editable.
        EXPECT_EQ(dlg.GetColorButton().GetColor(), RGB(10, 20, 30));
        EXPECT_EQ(dlg.GetColorButton().GetList()->GetDefaultColor(), RGB(255, 255, 255));
        // Without the flag the eyedropper does not start.
        ScMouse(dlg, WM_LBUTTONDOWN, ScCentreOf(dlg, CFOImagePropDlg::kEyedropperID), MK_LBUTTON);
        EXPECT_FALSE(dlg.IsDragging());
        // The release completes the pair, so the refused press leaves no held button behind for
        // the real attempt.
        ScMouse(dlg, WM_LBUTTONUP, ScCentreOf(dlg, CFOImagePropDlg::kEyedropperID), 0);
        static_cast<CButton*>(dlg.GetDlgItem(CFOImagePropDlg::kTransparentID))->Click();
        EXPECT_TRUE(dlg.GetColorButton().IsWindowEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(CFOImagePropDlg::kEyedropperID)->IsWindowVisible());
        // Over a white window the eyedropper picks white; Escape ends it and the dialog stays.
        ScMouse(dlg, WM_LBUTTONDOWN, ScCentreOf(dlg, CFOImagePropDlg::kEyedropperID), MK_LBUTTON);
        EXPECT_TRUE(dlg.IsDragging());
        // It drags with a cursor and an icon of its own.
        const HCURSOR hDropper = AfxLoadCursor(kFOEyedropperCursor, FALSE);
        // Both are compared with what the resource IDs give: the cursor in use must be the
        // eyedropper's, and the label must show the dragging icon at the system icon size.
        EXPECT_NE(hDropper, nullptr);
        EXPECT_EQ(GetCursor(), hDropper);
        auto* pIcon = qobject_cast<QLabel*>(dlg.GetDlgItem(CFOImagePropDlg::kEyedropperID)->GetWidget());
        auto* pDragging = reinterpret_cast<QIcon*>(AfxLoadIcon(kFOEyedropperDraggingIcon));
        ASSERT_NE(pIcon, nullptr);
        ASSERT_NE(pDragging, nullptr);
        EXPECT_EQ(pIcon->pixmap().toImage(), pDragging->pixmap(GetSystemMetrics(SM_CXICON)).toImage());
        // The point is in screen coordinates and has to be converted, because mouse messages carry
        // client coordinates. It lies over the white window, not over the dialog's own controls.
        CPoint pt(1530, 630);
        dlg.ScreenToClient(&pt);
        ScMouse(dlg, WM_MOUSEMOVE, pt, MK_LBUTTON);
        // The colour changes during the move already, before the button is released.
        EXPECT_EQ(dlg.GetColorButton().GetColor(), RGB(255, 255, 255));
        // Escape would normally cancel a dialog. While dragging it ends only the drag, and the
        // colour picked so far stays, as the result after OK shows.
        ScKey(dlg, VK_ESCAPE);
        EXPECT_FALSE(dlg.IsDragging());
        EXPECT_TRUE(dlg.IsModal());
        // Clearing the flag keeps the colour.
        static_cast<CButton*>(dlg.GetDlgItem(CFOImagePropDlg::kTransparentID))->Click();
        EXPECT_FALSE(dlg.GetColorButton().IsWindowEnabled());
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOImagePropDlg dlg;
    // The transparent flag is left at its default, off, so the handler starts with the controls
    // disabled.
    dlg.m_crTransparent = RGB(10, 20, 30);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_bTransparent, 0);
    EXPECT_EQ(dlg.m_crTransparent, RGB(255, 255, 255));
    EXPECT_TRUE(reported.empty());
}

// A colour picked with the eyedropper leaves the value typed before it as it was typed.
TEST(ImagePropDlg, TheEyedropperKeepsATypedValue)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    const ScopedVisualProxy proxy(RUNTIME_CLASS(CFOPGDIPlusProxy));
    ASSERT_TRUE(proxy.Installed());
    ScFlatWindow green(CRect(1500, 600, 1560, 660), RGB(0, 200, 0));
    std::string shown;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOImagePropDlg&>(d);
        // The box now says 100 while the member still holds 200. A dialog that refreshed its
        // fields from the members after picking a colour would put 200 back into the box.
        d.SetDlgItemText(CFOImagePropDlg::kValueID, u"100");
        ScMouse(dlg, WM_LBUTTONDOWN, ScCentreOf(dlg, CFOImagePropDlg::kEyedropperID), MK_LBUTTON);
        ASSERT_TRUE(dlg.IsDragging());
        CPoint pt(1530, 630);
        dlg.ScreenToClient(&pt);
        ScMouse(dlg, WM_MOUSEMOVE, pt, MK_LBUTTON);
        ScMouse(dlg, WM_LBUTTONUP, pt, 0);
        // The text is read before OK is sent, so it shows what picking the colour left in the box
        // and not what OK made of it.
        shown = ScU8(d.GetDlgItemText(CFOImagePropDlg::kValueID));
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOImagePropDlg dlg;
    // With the flag on from the start the eyedropper can be used at once, without a click on the
    // check box.
    dlg.m_bTransparent = 1;
    dlg.m_nValue = 200;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "100");
    EXPECT_EQ(dlg.m_nValue, 100);
    EXPECT_EQ(dlg.m_crTransparent, RGB(0, 200, 0));
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_TRUE(reported.empty());
}

// ---- Font combo box

// Runs in a process of its own, started by the test below with a font configuration of three
// families in two styles each.
TEST(FontComboChild, EveryFixtureFamilyOnceInItsOwnFaceWithTheTrueTypeGlyph)
{
    // In a normal run the variable is not set and the test skips itself, since its fixed
    // expectations fit only the fonts that the parent test has linked together.
    if (qEnvironmentVariableIsEmpty("QV_FONT_COMBO_CHILD"))
        GTEST_SKIP() << "run by FontCombo.ListsTheFamiliesOfTheFontConfiguration";
    QString err;
    const QStringList lines =
        xdisplay::Tool(QStringLiteral("fc-list"), {QStringLiteral(":fontformat=TrueType"), QStringLiteral("family")}, &err)
            .split(u'\n', Qt::SkipEmptyParts);
    // fc-list prints a line for each family entry and may name several families separated by
    // commas. The first name is taken, and the set merges the two styles of a family.
    QSet<QString> trueType;
    for (const QString& line : lines)
        trueType.insert(line.section(u',', 0, 0).trimmed());
    // Checks first that the private font configuration is in force, so that a wrong font list is
    // not mistaken for a fault of the combo box.
    EXPECT_EQ(trueType, (QSet<QString>{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")}));

    ScHost host;
    CFOFontComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 300), &host, 28359));
    // Six font files in three families give three items: the styles do not appear as items of
    // their own.
    ASSERT_EQ(box.GetCount(), 3);
    QSet<QString> listed;
    for (int i = 0; i < box.GetCount(); ++i) {
        const CFOFontRecord* p = box.GetItemRecord(i);
        ASSERT_NE(p, nullptr);
        const QString face = QString::fromUtf16(p->m_strFaceName.GetString(), p->m_strFaceName.GetLength());
        listed.insert(face);
        EXPECT_EQ((p->m_nFontType & TRUETYPE_FONTTYPE) != 0, trueType.contains(face)) << face.toStdString();
    }
    EXPECT_EQ(listed, trueType);
    // A second box copies the list without asking fontconfig again.
    CFOFontComboBox second;
    ASSERT_TRUE(second.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 300), &host, 28360));
    EXPECT_EQ(second.GetCount(), 3);
    // The records live in one list shared by the whole process, so a second box leaves its length
    // at 3.
    EXPECT_EQ(FOGetGlobalResources().GetFontRecordList()->GetCount(), 3);

    // The glyph at the left edge, the name from 22 pixels on in the font's own face.
    auto draw = [&](int nIndex) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(200, 24, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT dis;
        dis.itemID = static_cast<UINT>(nIndex);
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, 200, 24);
        // The record is passed through itemData, as the box itself stores it with each item.
        dis.itemData = reinterpret_cast<ULONG_PTR>(box.GetItemRecord(nIndex));
        box.DrawItem(&dis);
        dc.SelectObject(pOld);
        return bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    };
    std::vector<QImage> shots;
    for (int i = 0; i < 3; ++i) {
        const QImage img = draw(i);
        // The row has three zones: columns 0 to 14 for the glyph, 15 to 21 empty, and from 22 on
        // the name. The gap shows that neither the glyph nor the name runs into the other.
        bool bGlyph = false, bTextLeft = false, bText = false;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 15; ++x)
                bGlyph |= img.pixel(x, y) != qRgb(255, 255, 255);
            for (int x = 15; x < 22; ++x)
                bTextLeft |= img.pixel(x, y) != qRgb(255, 255, 255);
            for (int x = 22; x < 200; ++x)
                bText |= img.pixel(x, y) != qRgb(255, 255, 255);
        }
        EXPECT_TRUE(bGlyph) << i;
        EXPECT_FALSE(bTextLeft) << i;
        EXPECT_TRUE(bText) << i;
        // Keeps only the name, 200 - 22 = 178 columns wide. The box is sorted, so 1 is "Liberation
        // Sans" and 2 is "Liberation Serif". Their first 40 columns cover letters they share, so a
        // difference there comes from the typeface.
        shots.push_back(img.copy(22, 0, 178, 24));
    }
    // "Liberation Sans" and "Liberation Serif" differ in more than their last letters.
    EXPECT_NE(shots[1].copy(0, 0, 40, 24), shots[2].copy(0, 0, 40, 24));
    EXPECT_GE(box.MeasureItemHeight(), 16);
}

TEST(FontCombo, ListsTheFamiliesOfTheFontConfiguration)
{
    // Two styles of each family, linked into a folder of their own.
    struct {
        const char* pszFamily;
        const char* pszStyles[2];
    } const wanted[] = {{"Liberation Sans", {"Regular", "Bold"}},
                        {"Liberation Serif", {"Regular", "Italic"}},
                        {"DejaVu Sans", {"Book", "Bold"}}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& w : wanted) {
        for (const char* pszStyle : w.pszStyles) {
            // fc-match answers with the nearest font it has, even when the wanted one is absent.
            // The file name is therefore compared with the family name without spaces, such as
            // LiberationSans, and a substitute skips the test.
            const QString file = xdisplay::Tool(QStringLiteral("fc-match"),
                                                {QStringLiteral("-f"), QStringLiteral("%{file}"),
                                                 QStringLiteral("%1:style=%2").arg(QString::fromLatin1(w.pszFamily), QString::fromLatin1(pszStyle))});
            if (file.isEmpty() || !QFileInfo(file).fileName().startsWith(QString::fromLatin1(w.pszFamily).remove(u' ')))
                GTEST_SKIP() << w.pszFamily << " " << pszStyle << " is not installed";
            ASSERT_TRUE(QFile::link(file, dir.filePath(QFileInfo(file).fileName())));
        }
    }
    // The configuration names just the temporary folder, and the cache goes there as well. The
    // user's own fonts and cache stay out of it, and all of it is removed with the folder.
    const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
    {
        // The block closes the file, so its content is written before the child process reads it.
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%1/cache</cachedir></fontconfig>\n")
                    .arg(dir.path())
                    .toUtf8());
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
    // This variable is what lets the child test run instead of skipping itself.
    env.insert(QStringLiteral("QV_FONT_COMBO_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The parent may itself be one shard of a split run. If the child inherited that, its single
    // test could be assigned to another shard and not run.
    for (const char* pszShard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_BRIEF"})
        env.remove(QString::fromLatin1(pszShard));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FontComboChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // An exit code of 0 is not enough, as a child that skipped its test or found none to run also
    // ends with 0. This line proves that one test ran and passed.
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
}

// What the list takes: a family once (by its exact name, with its first character set), no
// Macintosh character set; what an item shows: the TrueType glyph, the printer glyph for a
// device font without TrueType, none for a raster font, and the name from 22 pixels on.
TEST(FontCombo, TheListTakesEachFamilyOnceAndTheItemsShowTheGlyphOfTheirType)
{
    ScHost host;
    CFOFontComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 300), &host, 28359));
    CObList* pList = FOGetGlobalResources().GetFontRecordList();
    // The families made up here leave the process-wide list with the test.
    const ScopedFontRecords drop([](const CString& s) { return s.Find(u"qvfc") >= 0; });
    // nAdded is the number AddFont returns. The second "Aqvfc Face" is refused because the name is
    // already there, although its character set differs. "Aqvfc face" is taken because the list
    // compares names by case.
    const struct {
        const char16_t* pszFace;
        BYTE nCharSet;
        DWORD dwType;
        const char16_t* pszScript;
        int nAdded;
    } fonts[] = {
        {u"Aqvfc Mac", MAC_CHARSET, TRUETYPE_FONTTYPE, u"", 0},
        {u"Aqvfc Face", ANSI_CHARSET, TRUETYPE_FONTTYPE, u"Western", 1},
        {u"Aqvfc Face", GREEK_CHARSET, TRUETYPE_FONTTYPE, u"Greek", 0},
        {u"Aqvfc face", ANSI_CHARSET, TRUETYPE_FONTTYPE, u"", 1},
        {u"@Aqvfc Vertical", ANSI_CHARSET, TRUETYPE_FONTTYPE, u"", 1},  // not a double-byte system
        {u"Aqvfc Device", ANSI_CHARSET, DEVICE_FONTTYPE, u"", 1},
        {u"Aqvfc Raster", ANSI_CHARSET, RASTER_FONTTYPE, u"", 1},
    };
    for (const auto& f : fonts) {
        LOGFONT lf{};
        // The structure was zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
        // stays terminated.
        std::u16string(f.pszFace).copy(lf.lfFaceName, LF_FACESIZE - 1);
        lf.lfCharSet = f.nCharSet;
        EXPECT_EQ(box.AddFont(&lf, f.dwType, f.pszScript), f.nAdded) << CString(f.pszFace).ToUtf8();
    }
    // The list is in code order of face and script.
    std::vector<std::string> listed;
    // GetNext returns the record at pos and moves pos on, so it is called once for each pass. Real
    // fonts of the system are in the same list and are left out by name.
    for (POSITION pos = pList->GetHeadPosition(); pos;) {
        const auto* p = dynamic_cast<const CFOFontRecord*>(pList->GetNext(pos));
        if (p && p->m_strFaceName.Find(u"qvfc") >= 0)
            listed.push_back(p->GetDisplayName().ToUtf8());
    }
    // By character code "@" (0x40) comes before "A" (0x41), and the small "f" comes after the
    // capital "R". A sort that ignored case would put the two faces side by side.
    EXPECT_EQ(listed, (std::vector<std::string>{"@Aqvfc Vertical", "Aqvfc Device", "Aqvfc Face(Western)", "Aqvfc Raster",
                                                "Aqvfc face"}));
    box.FillFontList();
    // Maps each made-up family to its index in the box. Indices cannot be written down in advance,
    // because the fonts of the system are sorted in between.
    std::map<std::string, int> items;
    for (int i = 0; i < box.GetCount(); ++i) {
        const CFOFontRecord* p = box.GetItemRecord(i);
        ASSERT_NE(p, nullptr);
        if (p->m_strFaceName.Find(u"qvfc") >= 0)
            items[p->m_strFaceName.ToUtf8()] = i;
        if (p->m_strFaceName == u"Aqvfc Face") {
            EXPECT_EQ(p->m_nCharSet, ANSI_CHARSET);
            EXPECT_EQ(p->m_strScript, CString(u"Western"));
        }
    }
    // A face the box already holds under another case is not added again.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(items.count("Aqvfc face"), 0u);

    // The glyph column (x < 15) of an item, and whether anything lies between it and the name.
    auto draw = [&](const char* pszFace, QImage& glyph, bool& bGap) {
        // The background is filled white, so any other pixel is something that DrawItem has drawn.
        // Flush comes before the image is read, so that it holds the finished drawing.
        CImageDC dc(200, 24);
        dc.FillSolidRect(CRect(0, 0, 200, 24), RGB(255, 255, 255));
        dc.SetBkColor(RGB(255, 255, 255));
        DRAWITEMSTRUCT dis{};
        dis.itemID = static_cast<UINT>(items.at(pszFace));
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, 200, 24);
        dis.itemData = box.GetItemData(items.at(pszFace));
        box.DrawItem(&dis);
        dc.Flush();
        const QImage img = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
        glyph = img.copy(0, 0, 15, 24);
        bGap = false;
        for (int y = 0; y < 24; ++y)
            for (int x = 15; x < 22; ++x)
                bGap |= img.pixel(x, y) != qRgb(255, 255, 255);
    };
    auto blank = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    };
    QImage trueType, device, raster;
    bool bGap = true;
    draw("Aqvfc Face", trueType, bGap);
    EXPECT_FALSE(bGap);
    draw("Aqvfc Device", device, bGap);
    EXPECT_FALSE(bGap);
    draw("Aqvfc Raster", raster, bGap);
    EXPECT_FALSE(bGap);
    EXPECT_FALSE(blank(trueType));
    EXPECT_FALSE(blank(device));
    // The two glyphs must differ from each other and not merely be present; the raster font's
    // column stays blank.
    EXPECT_NE(trueType, device);
    EXPECT_TRUE(blank(raster));
}

// ---- Fill sample button

// A 60 x 30 fill sample button in a host, in a red back and a blue pattern colour.
class FillSampleButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The button is 60 x 30 and its colours are set after it is created. Each test starts with
        // a fresh button and host.
        ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 30), &host, 28220));
        button.SetBackColor(crBack);
        button.SetPatternColor(crPattern);
    }
    // What a fill gives on its own inside the sample, on a bitmap of the button's size.
    template <typename Fill>
    QImage Reference(Fill&& fill) const
    {
        // Makes the expected picture by calling the fill directly, on a bitmap of the same size
        // and with the same clipping. Frames are not drawn here, so tests compare just the area
        // inside them.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(60, 30, 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        CRgn clip;
        clip.CreateRectRgnIndirect(&rcSample);
        dc.SelectClipRgn(&clip);
        fill(&dc, &clip);
        dc.SelectObject(pOld);
        return bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    }
    const COLORREF crBack = RGB(200, 30, 40), crPattern = RGB(20, 40, 220);
    // The sample lies 2 pixels inside the 60 x 30 button on each side.
    const CRect rcSample{2, 2, 58, 28};
    // The host stands before the button, so the button is destroyed first.
    ScHost host;
    CFOFillSampleButton button;
};

TEST_F(FillSampleButton, EachTypeRangeDrawsItsOwnFill)
{
    auto draw = [&](int nType) {
        button.SetBrushType(nType);
        return ScDrawItem(button, 60, 30, 0);
    };
    auto sameInside = [](const QImage& a, const QImage& b, const CRect& rc) {
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };

    // 0: "None" on white in a black frame.
    const QImage none = draw(0);
    EXPECT_EQ(none.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(none.pixel(57, 27), qRgb(0, 0, 0));
    EXPECT_EQ(none.pixel(4, 4), qRgb(255, 255, 255));
    // Counts the pixels that are not white inside the frame. The exact shape of the word depends
    // on the font, so only the presence of some ink is asked for.
    int nInk = 0;
    for (int y = 4; y < 26; ++y)
        for (int x = 4; x < 56; ++x)
            nInk += none.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(nInk, 10);

    // 1 and 2: the two colours; a change rebuilds the brush.
    EXPECT_EQ(draw(1).pixel(20, 15), ScRgb(crBack));
    EXPECT_EQ(draw(2).pixel(20, 15), ScRgb(crPattern));
    button.SetBackColor(RGB(0, 160, 0));
    EXPECT_EQ(draw(1).pixel(20, 15), qRgb(0, 160, 0));
    // Puts the original colour back, as the pattern and gradient checks below compare with crBack.
    button.SetBackColor(crBack);

    // 5: pattern 2 in the two colours, repeating every 8 pixels.
    const QImage pattern = draw(5);
    const QImage bits = FOGetSharedPatternBitmap(2)->GetImage()->convertToFormat(QImage::Format_RGB32);
    // Neither the starting point of the pattern nor which bit value takes which colour is fixed
    // here. All 64 offsets and both assignments are tried, and one of them has to match every
    // inner pixel.
    bool bMatched = false;
    for (int ox = 0; ox < 8 && !bMatched; ++ox)
        for (int oy = 0; oy < 8 && !bMatched; ++oy)
            for (const bool bInvert : {false, true}) {
                bool bAll = true;
                for (int y = 3; y < 27 && bAll; ++y)
                    for (int x = 3; x < 57 && bAll; ++x) {
                        const bool bSet = (bits.pixel((x + ox) % 8, (y + oy) % 8) & 0xFFFFFF) == 0xFFFFFF;
                        bAll = pattern.pixel(x, y) == ScRgb((bSet != bInvert) ? crBack : crPattern);
                    }
                bMatched |= bAll;
            }
    EXPECT_TRUE(bMatched);

    // 50: gradient 8 as the gradient drawing makes it, inside the black frame.
    const QImage gradient = draw(50);
    // Type 50 is gradient 8 here, an offset of 42. The comparison begins at 3, since the black
    // frame covers the sample's outermost pixels at 2 and 57.
    const QImage gradientRef = Reference([&](CDC* pDC, CRgn* pClip) { FODrawGradientRect(pDC, rcSample, crBack, crPattern, 8, pClip); });
    EXPECT_TRUE(sameInside(gradient, gradientRef, CRect(3, 3, 57, 27)));
    EXPECT_EQ(gradient.pixel(3, 3), gradientRef.pixel(3, 3));
    EXPECT_EQ(gradient.pixel(56, 26), gradientRef.pixel(56, 26));

    // 70: texture 8 inside the sunken frame.
    const QImage texture = draw(70);
    const QImage textureRef =
        Reference([&](CDC* pDC, CRgn* pClip) { FOGetVisualProxy()->FillTextureRect(pDC, rcSample, TRUE, 8, pClip); });
    // Type 70 is texture 8, an offset of 62. Two frames, one inside the other, surround a texture,
    // so the comparison starts at pixel 4 instead of 3.
    EXPECT_TRUE(sameInside(texture, textureRef, CRect(4, 4, 56, 26)));
    EXPECT_EQ(texture.pixel(3, 3), qRgb(0, 0, 0));  // the inner frame's dark side

    // Above 41 the sample brush is the null brush.
    button.SetBrushType(70);
    // Gradients and textures are not painted with a brush, so the button answers with a stock
    // object for them. Type 5 needs a brush made for its pattern.
    EXPECT_TRUE(button.GetSampleBrush(nullptr)->IsStockObject());
    button.SetBrushType(5);
    EXPECT_FALSE(button.GetSampleBrush(nullptr)->IsStockObject());
}

TEST_F(FillSampleButton, AFocusedButtonLooksTheSamePushedOrNot)
{
    button.SetBrushType(1);
    const QImage plain = ScDrawItem(button, 60, 30, 0);
    const QImage focused = ScDrawItem(button, 60, 30, ODS_FOCUS);
    // The pressed state changes nothing, with or without the focus; only the focus itself changes
    // the picture.
    EXPECT_EQ(ScDrawItem(button, 60, 30, ODS_FOCUS | ODS_SELECTED), focused);
    EXPECT_EQ(ScDrawItem(button, 60, 30, ODS_SELECTED), plain);
    // The focus rectangle lies 4 pixels inside the item, nowhere else.
    int nChanged = 0, nStray = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // The ring runs along columns 4 and 55 and rows 4 and 25, which is 144 pixels. More
            // than 40 of them must change, so a dotted line is enough, and not one pixel off the
            // ring may change.
            const bool bOnFocus = (x == 4 || x == 55 || y == 4 || y == 25) && x >= 4 && x <= 55 && y >= 4 && y <= 25;
            if (plain.pixel(x, y) != focused.pixel(x, y))
                ++(bOnFocus ? nChanged : nStray);
        }
    EXPECT_GT(nChanged, 40);
    EXPECT_EQ(nStray, 0);
    // The test covers the full item: (59, 29) is its last pixel and x = 60 the first one outside.
    EXPECT_TRUE(button.HitTest(0, 0));
    EXPECT_TRUE(button.HitTest(59, 29));
    EXPECT_FALSE(button.HitTest(60, 10));
}

TEST_F(FillSampleButton, FurtherGradientsComeFromTheProxyInTheTwoColours)
{
    // The proxy's gradient number is the type less 92, so these are 0, 3 and 18. Type 110 also
    // needs a gradient object; the others pass none.
    for (const int nType : {92, 95, 110}) {
        SCOPED_TRACE(nType);
        button.SetBrushType(nType);
        const QImage drawn = ScDrawItem(button, 60, 30, 0);
        const QImage reference = Reference([&](CDC* pDC, CRgn* pClip) {
            CFOPVisualProxy* pProxy = FOGetVisualProxy();
            // The gradient is copied before its colours are replaced, so the proxy's own one keeps
            // the colours it had.
            FOPGradient gradient = pProxy->GetCustomGradient();
            gradient.SetStartColor(crBack);
            gradient.SetEndColor(crPattern);
            pProxy->FillGradientRectEx(pDC, rcSample, TRUE, nType - 92, &crBack, &crPattern, 0, pClip,
                                       nType == 110 ? &gradient : nullptr);
        });
        int nDiffer = 0;
        for (int y = 4; y < 26; ++y)
            for (int x = 4; x < 56; ++x)
                nDiffer += drawn.pixel(x, y) != reference.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(nDiffer, 0);
        // The black outer frame and the dark side of the sunken one.
        EXPECT_EQ(drawn.pixel(2, 2), qRgb(0, 0, 0));
        EXPECT_EQ(drawn.pixel(3, 3), qRgb(0, 0, 0));
    }
}

// ---- Check list

// A host that also notes the check list's registered message.
class ScListHost : public ScHost {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // Notes the row from wParam and the column from lParam, and stops there. Other messages go
        // on to ScHost, so button clicks on the same host are still counted.
        if (message == WM_FOPLISTCTRL_CHECKBOX_CLICKED) {
            checks.emplace_back(static_cast<int>(wParam), static_cast<int>(lParam));
            return TRUE;
        }
        return ScHost::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<std::pair<int, int>> checks;
};

// A list of three columns (name, "Visible", "Lock") and three rows.
class CheckList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_host, 28268));
        m_list.InsertColumn(0, u"Name", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, u"Visible", LVCFMT_LEFT, 60);
        m_list.InsertColumn(2, u"Lock", LVCFMT_LEFT, 60);
        m_list.GetHeaderImageList().Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
        m_list.GetHeaderCtrl().SetImageList(&m_list.GetHeaderImageList());
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(m_list.AddItem(i, i == 0 ? u"Background" : i == 1 ? u"Text" : u"Marks"), i);
        // Column 1 gets a check box in its header before its cells are set, while column 2 gets
        // none. A header state is 0 for no check box, 1 for not all ticked and 2 for all ticked.
        m_list.SetHeaderCheck(1, 1);
        for (int i = 0; i < 3; ++i) {
            // Column 1 starts as ticked, ticked, unticked, and column 2 is ticked throughout. The
            // tests below count from this state.
            m_list.SetCellCheck(i, 1, i < 2 ? 1 : 0);
            m_list.SetCellCheck(i, 2, 1);
        }
    }
    QPoint CellCentre(int nRow, int nCol)
    {
        CRect rc;
        // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void, and
        // this one returns the point.
        EXPECT_TRUE(m_list.GetCellRect(nRow, nCol, LVIR_BOUNDS, rc));
        return QPoint(rc.CenterPoint().x, rc.CenterPoint().y);
    }
    // A tree widget receives the mouse on its viewport, and the cell rectangles are measured from
    // there too, so clicks must be sent to it rather than to the tree itself.
    QWidget* Viewport() { return qobject_cast<QTreeWidget*>(m_list.GetWidget())->viewport(); }
    ScListHost m_host;
    CFOCheckListCtrl m_list;
};

TEST_F(CheckList, TheHeaderCheckFollowsTheCellsOfItsColumn)
{
    EXPECT_EQ(m_list.GetHeaderCheck(1), 1);
    EXPECT_EQ(m_list.GetHeaderCheck(2), 0);  // all ticked, but without a header check box
    // Each step starts from the one before. The column begins as 1, 1, 0: ticking row 2 makes all
    // three ticked, so the header goes to 2; clearing row 0 brings 1, ticking it again 2, and
    // clearing row 1 leaves 1.
    const struct {
        int nRow, nState, nHeader;
    } steps[] = {{2, 1, 2}, {0, 0, 1}, {0, 1, 2}, {1, 0, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(m_list.SetCellCheck(s.nRow, 1, s.nState), 1);
        EXPECT_EQ(m_list.GetHeaderCheck(1), s.nHeader) << s.nRow << " " << s.nState;
        EXPECT_EQ(m_list.GetHeaderCheck(2), 0);
    }
    EXPECT_EQ(m_list.CountCheckedRows(1), 2);
    EXPECT_EQ(m_list.CountCheckedRows(2), 3);
    // Setting cells from code is not reported to the parent; the message is for the user's clicks.
    EXPECT_TRUE(m_host.checks.empty());
}

TEST_F(CheckList, AHeaderClickChecksTheColumnWithoutTellingTheParent)
{
    m_list.GetCell(1, 1)->nCheck = -1;  // a cell without a check box
    auto* hv = qobject_cast<QTreeWidget*>(m_list.GetWidget())->header();
    QTest::mouseClick(hv->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(hv->sectionViewportPosition(1) + 20, hv->height() / 2));
    // The click ticks the rows that have a check box. Row 1 has none and does not hold the header
    // back from 2.
    EXPECT_EQ(m_list.GetHeaderCheck(1), 2);
    EXPECT_EQ(m_list.GetCell(0, 1)->nCheck, 1);
    EXPECT_EQ(m_list.GetCell(1, 1)->nCheck, -1);
    EXPECT_EQ(m_list.GetCell(2, 1)->nCheck, 1);
    // With the header at 2 the next click goes the other way and clears the column. This one calls
    // the handler directly instead of sending a mouse event.
    m_list.OnColumnClick(1);
    EXPECT_EQ(m_list.GetHeaderCheck(1), 1);
    EXPECT_EQ(m_list.CountCheckedRows(1), 0);
    m_list.OnColumnClick(2);  // no header check box: nothing
    EXPECT_EQ(m_list.CountCheckedRows(2), 3);
    EXPECT_TRUE(m_host.checks.empty());
}

TEST_F(CheckList, AClickTogglesAnEnabledRowsCellAndLeavesADisabledRowAlone)
{
    // The flag on the cell in column 0 switches off the whole row: the click below lands in column
    // 1 and still does nothing, not even select the row.
    m_list.GetCell(2, 0)->bEnabled = 0;
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
    EXPECT_EQ(m_list.GetCell(2, 1)->nCheck, 0);
    EXPECT_EQ(m_list.GetFirstSelected(), -1);
    EXPECT_TRUE(m_host.checks.empty());

    // The cell was ticked, so the click clears it, selects the row and sends one message with row
    // 1 and column 2.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 2));
    EXPECT_EQ(m_list.GetCell(1, 2)->nCheck, 0);
    EXPECT_EQ(m_list.GetFirstSelected(), 1);
    ASSERT_EQ(m_host.checks.size(), 1u);
    EXPECT_EQ(m_host.checks[0], std::make_pair(1, 2));
    // A click on a cell without a check box only selects.
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
    EXPECT_EQ(m_list.GetFirstSelected(), 0);
    EXPECT_EQ(m_host.checks.size(), 1u);
}

TEST_F(CheckList, OutOfRangeCallsChangeNothing)
{
    // Failure is -1 where a valid result may be 0 (AddItem, GetHeaderCheck) and 0 for the calls
    // that return success. Index 3 is one past the end for both the rows and the columns.
    EXPECT_EQ(m_list.AddItem(-1, u"x"), -1);
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.SetCellText(3, 0, u"x"), 0);
    EXPECT_EQ(m_list.SetCellText(0, 3, u"x"), 0);
    EXPECT_EQ(m_list.SetCellCheck(-1, 1, 1), 0);
    EXPECT_EQ(m_list.SetCellCheck(0, 5, 1), 0);
    EXPECT_EQ(m_list.DeleteItem(3), 0);
    EXPECT_EQ(m_list.CountCheckedRows(3), 0);
    EXPECT_EQ(m_list.GetHeaderCheck(3), -1);
    EXPECT_EQ(m_list.SetHeaderCheck(3, 1), 0);
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.SetCellText(0, 1, u"on"), 1);
    EXPECT_EQ(ScU8(m_list.GetItemText(0, 1)), "on");
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetCell(0, 1)->nCheck, 1);  // the next row's record moved up with it
}

// The pixels of the rectangle of an image that differ from the colour, and the right end of
// the rightmost of them (0 when none).
std::pair<int, int> ScInk(const QImage& img, const QRect& r, QRgb crBack)
{
    // The right end is x + 1, one past the last column with ink, so 0 can mean that nothing was
    // found.
    int n = 0, nRight = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != crBack) {
                ++n;
                nRight = std::max(nRight, x + 1);
            }
    return {n, nRight};
}

// The cells write in the list's own font, a bold cell in a bold copy of it; the header
// captions in the header's font.
TEST_F(CheckList, CellsAndCaptionsWriteInTheirWindowsFont)
{
    // Rows 0 and 1 now hold the same text, so a difference in the amount of ink comes from the
    // bold type alone.
    m_list.SetCellText(1, 0, u"Background");
    m_list.GetCell(1, 0)->bBold = 1;
    auto* t = qobject_cast<QTreeWidget*>(m_list.GetWidget());
    QHeaderView* hv = t->header();
    // Fonts 0 and 1 differ in size and fonts 0 and 2 in the weight of the header. Each comparison
    // after the loop thus changes one thing at a time.
    const struct {
        int nPixels;
        bool bBoldHeader;
    } fonts[] = {{10, false}, {20, false}, {10, true}};
    std::vector<std::pair<int, int>> plain, bold, captions;
    for (const auto& f : fonts) {
        QFont font = t->font();
        font.setPixelSize(f.nPixels);
        font.setBold(false);
        t->setFont(font);
        // The list's font is never bold here. Only the header gets the weight, and after the
        // list's font has been set, since the header is a child widget of the list.
        font.setBold(f.bBoldHeader);
        hv->setFont(font);
        QCoreApplication::processEvents();
        const QImage rows = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int nRow : {0, 1}) {
            CRect rc;
            ASSERT_TRUE(m_list.GetCellRect(nRow, 0, LVIR_BOUNDS, rc));
            (nRow ? bold : plain).push_back(ScInk(rows, QRect(rc.left, rc.top, rc.Width(), rc.Height()), ScSys(COLOR_WINDOW)));
        }
        const QImage header = hv->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Column 0 is 100 pixels wide. Columns 8 to 91 and a margin of 3 rows at top and bottom
        // keep the header's frame lines out of the count.
        captions.push_back(ScInk(header, QRect(8, 3, 84, header.height() - 6), ScSys(COLOR_BTNFACE)));
    }
    for (size_t i = 0; i < std::size(fonts); ++i) {
        EXPECT_GT(plain[i].first, 0) << i;
        EXPECT_GT(bold[i].first, plain[i].first) << "a bold copy of the list's font, font " << i;
    }
    EXPECT_GT(plain[1].second, plain[0].second) << "the text widens with the list's font";
    EXPECT_GT(captions[1].second, captions[0].second) << "the caption widens with the header's font";
    EXPECT_GT(captions[2].first, captions[0].first) << "the caption takes the header's weight";
}

TEST_F(CheckList, CellsDrawTheMarkTheImageAndTheEmptyText)
{
    // A ticked cell without text: a 19-pixel box centred in a 60 x 20 cell, the mark's runs.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(60, 20, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    // Row 0, column 2 is ticked and has no text, so the box with its mark is all that is drawn.
    m_list.DrawCell(&dc, 0, 2, CRect(0, 0, 60, 20));
    dc.SelectObject(pOld);
    const QImage cell = bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    // Works out to 30 - 9 - 1 + 1 = 21 with whole-number division, so the entry {9, 3} looks at
    // pixel (30, 3).
    const int x0 = 60 / 2 - 19 / 2 - 1 + 1;
    // The mark consists of vertical runs. At dx 9 the rows 3 and 5 are black and row 6 is not; at
    // dx 6 the rows 6 and 8 are black and row 9 is not. The pixels without ink fix where the runs
    // end.
    const struct {
        int dx, y;
        bool bInk;
    } marks[] = {{9, 3, true}, {9, 5, true}, {9, 6, false}, {6, 6, true}, {6, 8, true}, {6, 9, false}, {3, 5, true}, {2, 6, false}};
    for (const auto& m : marks)
        EXPECT_EQ(cell.pixel(x0 + m.dx, m.y) == qRgb(0, 0, 0), m.bInk) << m.dx << "," << m.y;

    // The empty list's text, 10 pixels below the header.
    for (int i = 2; i >= 0; --i)
        m_list.DeleteItem(i);
    const QImage empty = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The viewport starts below the header, so its first 10 rows must be empty and the text must
    // show somewhere after them.
    bool bAbove = false, bBelow = false;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            if (empty.pixel(x, y) != ScSys(COLOR_WINDOW))
                (y < 10 ? bAbove : bBelow) = true;
    EXPECT_FALSE(bAbove);
    EXPECT_TRUE(bBelow);
}

// A selected row takes the highlight only where the list shows it; a disabled row writes grey
// and ticks grey. Cell 0 of row 0 is red on green.
TEST_F(CheckList, CellsTakeTheSelectionAndDisabledColours)
{
    m_list.GetCell(0, 0)->crText = RGB(255, 0, 0);
    m_list.GetCell(0, 0)->crBack = RGB(0, 255, 0);
    m_list.GetCell(0, 1)->crBack = RGB(0, 255, 0);
    auto* t = qobject_cast<QTreeWidget*>(m_list.GetWidget());
    QApplication::setActiveWindow(t->window());
    // The highlight needs selection and focus together. Without the focus the cell keeps its own
    // colours, unless the list is to show the selection permanently, which gives the button face.
    // Column 1 joins in only with full-row selection.
    const struct {
        bool bSelected, bFocus, bShowSel, bFullRow, bDisabled;
        int nCol;
        int nBack;  // system colour index, -1 for the cell's own green
        int nInk;   // the same for the text or the tick
    } cases[] = {
        {false, true, false, false, false, 0, -1, -1},
        {true, true, false, false, false, 0, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {true, false, false, false, false, 0, -1, -1},
        {true, false, true, false, false, 0, COLOR_BTNFACE, COLOR_WINDOWTEXT},
        {true, true, false, false, false, 1, -1, -1},
        {true, true, false, true, false, 1, COLOR_HIGHLIGHT, -1},
        {false, true, false, false, true, 0, -1, COLOR_GRAYTEXT},
        {false, true, false, false, true, 1, -1, COLOR_GRAYTEXT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The first argument removes styles and the second adds them. Styles, selection, focus and
        // the enabled flag are all set anew, so no case depends on the one before.
        m_list.ModifyStyle(c.bShowSel ? 0 : LVS_SHOWSELALWAYS, c.bShowSel ? LVS_SHOWSELALWAYS : 0);
        m_list.SetExtendedStyle(c.bFullRow ? LVS_EX_FULLROWSELECT : 0);
        m_list.GetCell(0, 0)->bEnabled = c.bDisabled ? 0 : 1;
        t->clearSelection();
        if (c.bSelected)
            m_list.SelectItem(0);
        if (c.bFocus)
            t->setFocus();
        else
            t->clearFocus();
        // Focus decides the colours, so the case stops here if the window system did not give it
        // or take it away as asked.
        ASSERT_EQ(t->hasFocus(), c.bFocus);
        CImageDC dc(100, 20);
        // Wide letters with long strokes make it likely that some pixels have the full text
        // colour, which the search below needs.
        m_list.SetCellText(0, 0, u"WWWWWWWW");
        m_list.DrawCell(&dc, 0, c.nCol, CRect(0, 0, 100, 20));
        dc.Flush();
        const QImage img = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
        const QRgb back = c.nBack < 0 ? qRgb(0, 255, 0) : ScSys(c.nBack);
        // A pixel close to the lower right corner, away from the text and the tick, shows the
        // plain background.
        EXPECT_EQ(img.pixel(97, 18), back);
        // Column 1 is ticked: the tick is black, whatever the selection, unless the row is
        // disabled.
        const QRgb ink = c.nInk < 0 ? (c.nCol == 0 ? qRgb(255, 0, 0) : qRgb(0, 0, 0)) : ScSys(c.nInk);
        // Smoothed letter edges give mixed colours, so the test looks for the pure ink colour
        // anywhere in the cell and not at a fixed place.
        std::set<QRgb> colours;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
                colours.insert(img.pixel(x, y));
        EXPECT_TRUE(colours.count(ink)) << std::hex << ink;
    }
}

// The rows are measured again from the list's font: its height and 10.
TEST_F(CheckList, RowsFollowTheListsFont)
{
    // Negative and positive heights are both tried; the sign does not matter for the row: -12
    // gives 22 pixels, -20 gives 30 and 16 gives 26.
    for (int nHeight : {-12, -20, 16}) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Liberation Sans"));
        m_list.SetFont(&font, TRUE);
        QCoreApplication::processEvents();
        CRect rc;
        ASSERT_TRUE(m_list.GetCellRect(2, 1, LVIR_BOUNDS, rc));
        EXPECT_EQ(rc.Height(), std::abs(nHeight) + 10) << nHeight;
        // Row 2 starts at twice the row height, so all rows follow the font and the header is not
        // part of these coordinates.
        EXPECT_EQ(rc.top, 2 * rc.Height()) << nHeight;
    }
}

}  // namespace

// ---- Real windows

class XDisplaySmallControls : public ::testing::Test {
protected:
    // Skipping in SetUp also skips the test body. These tests need a real X screen and the outside
    // tools, because they compare what the display really shows.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        QWidget* w = m_host.GetWidget();
        w->activateWindow();
        w->raise();
        // Clicks and screenshots make sense only once the window is on the screen, so the set-up
        // waits until it is exposed.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(200);
    }
    void Click(QWidget* w, QPoint pt)
    {
        // xdotool moves the real pointer in screen coordinates, so the click takes the whole way
        // through the X server. The pumping after each step lets the program handle the events
        // before the caller checks the result.
        const QPoint g = w->mapToGlobal(pt);
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
        xdisplay::Pump(60);
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        xdisplay::Pump(300);
    }
    // The screen shows exactly what the widget grabs.
    void ExpectScreenShowsGrab(QWidget* widget, const QString& name)
    {
        // The pointer goes to the corner of the screen first, so that the hover look is gone
        // before both pictures are taken.
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        xdisplay::Pump(300);
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_small_%1_grab.png").arg(name);
        const QString shotFile = dir + QStringLiteral("/qv_small_%1_shot.png").arg(name);
        ASSERT_TRUE(widget->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
        const QPoint o = widget->mapToGlobal(QPoint(0, 0));
        // Cuts the widget's area out of a picture of the whole screen, so anything that covers the
        // widget or was not painted yet shows up as a difference.
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(widget->width()).arg(widget->height()).arg(o.x()).arg(o.y()),
                        QStringLiteral("+repage"), shotFile});
        // compare prints the number of differing pixels to its error output, which is collected
        // here. "0" means that the two pictures are equal in each pixel.
        QString compared;
        xdisplay::Tool(QStringLiteral("compare"),
                       {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")},
                       &compared);
        EXPECT_EQ(compared.trimmed(), QStringLiteral("0")) << name.toStdString();
    }
    ScListHost m_host;
};

TEST_F(XDisplaySmallControls, AClickOnTheImageButtonAndOnACheckCellIsOneNoticeEach)
{
    CImageButton button;
    ASSERT_TRUE(button.Create(u"Scan", WS_CHILD | WS_VISIBLE, CRect(10, 10, 90, 60), &m_host, 150));
    const QIcon icon = ScSquareIcon(16, qRgb(0, 128, 0));
    button.SetIcons(const_cast<QIcon*>(&icon));
    CFOCheckListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(100, 10, 390, 200), &m_host, 28268));
    list.InsertColumn(0, u"Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, u"Visible", LVCFMT_LEFT, 70);
    for (int i = 0; i < 2; ++i) {
        list.AddItem(i, i ? u"Text" : u"Background");
        list.SetCellCheck(i, 1, 1);
    }
    // Lets the new controls be laid out and painted before the pointer is sent to them.
    xdisplay::Pump(300);
    Click(button.GetWidget(), QPoint(40, 25));
    EXPECT_EQ(m_host.Count(150, BN_CLICKED), 1);
    ExpectScreenShowsGrab(button.GetWidget(), QStringLiteral("button"));

    CRect rc;
    ASSERT_TRUE(list.GetCellRect(1, 1, LVIR_BOUNDS, rc));
    QWidget* viewport = qobject_cast<QTreeWidget*>(list.GetWidget())->viewport();
    // The cell's rectangle is relative to the viewport, so the click is mapped from there and not
    // from the list widget.
    Click(viewport, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    // A real click is a press and a release, yet the parent hears of it once, with row 1 and
    // column 1. The cell was ticked before and is now clear.
    ASSERT_EQ(m_host.checks.size(), 1u);
    EXPECT_EQ(m_host.checks[0], std::make_pair(1, 1));
    EXPECT_EQ(list.GetCell(1, 1)->nCheck, 0);
    ExpectScreenShowsGrab(list.GetWidget(), QStringLiteral("checklist"));
}

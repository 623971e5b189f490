// Window objects: borrowed handles, the tree and ids, styles, the application's settings.
#include "afxwin.h"
#include "resource.h"
#include "ui_test_util.h"

#include "../support/decimal_comma_locale.h"

#include <QBuffer>
#include <QByteArray>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// A shell that looks at another window's messages through a borrowed handle.
class Shell : public CWnd {
public:
    int downs = 0;
    void OnLButtonDown(UINT, CPoint) override { ++downs; }
};

TEST(Wnd, ABorrowedHandleIsNeverDestroyedByTheBorrower)
{
    LogWnd canvas;
    ASSERT_TRUE(canvas.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    {
        Shell shell;
        ASSERT_TRUE(shell.Attach(canvas.GetSafeHwnd()));
        EXPECT_EQ(CWnd::FromHandle(shell.GetSafeHwnd()), &canvas);  // the owner still answers
        // The shell's own table sees what it is given; the window's messages stay the owner's.
        LRESULT r = 0;
        EXPECT_TRUE(shell.OnWndMsg(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1), &r));
        EXPECT_EQ(shell.downs, 1);
        EXPECT_FALSE(shell.OnWndMsg(WM_MOUSEMOVE, 0, 0, &r));  // not handled by the shell
        canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        EXPECT_EQ(shell.downs, 1);
        EXPECT_EQ(canvas.Messages(), std::vector<UINT>({WM_LBUTTONDOWN}));
    }
    EXPECT_TRUE(canvas.IsWindow());
    // A handle that nobody owns is taken over, and Detach gives it back.
    CWnd first;
    ASSERT_TRUE(first.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0));
    HWND h = first.Detach();
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
    CWnd second;
    ASSERT_TRUE(second.Attach(h));
    EXPECT_EQ(CWnd::FromHandle(h), &second);
    EXPECT_TRUE(second.DestroyWindow());
    EXPECT_FALSE(CWnd::IsWindowHandle(h));
}

TEST(Wnd, TreeIdsStylesAndGeometry)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"Top", WS_POPUP, CRect(10, 10, 210, 110), nullptr, 0));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 6, 55, 46), &top, 2561));
    EXPECT_EQ(child.GetParent(), &top);
    EXPECT_EQ(top.GetParent(), nullptr);
    EXPECT_EQ(top.GetDlgItem(2561), &child);
    EXPECT_EQ(top.GetDlgItem(2562), nullptr);
    EXPECT_TRUE(top.IsChild(&child));
    EXPECT_EQ(child.GetTopLevelParent(), &top);
    EXPECT_EQ(top.GetWindowText(), CString(u"Top"));
    CRect rc;
    child.GetClientRect(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 50, 40));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_FALSE(top.GetStyle() & WS_VISIBLE);
    child.ModifyStyle(0, WS_DISABLED);
    EXPECT_FALSE(child.IsWindowEnabled());
    child.SetWindowPos(nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CPoint p(0, 0);
    child.ClientToScreen(&p);
    CPoint q(0, 0);
    top.ClientToScreen(&q);
    EXPECT_EQ(p - q, CSize(20, 30));
    // Destroying the parent destroys the child's window; the child object stays.
    top.DestroyWindow();
    EXPECT_FALSE(child.IsWindow());
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
}

TEST(Wnd, CreateFailsWithoutAParentForAChild)
{
    CWnd child;
    EXPECT_FALSE(child.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), nullptr, 1));
    class Refuses : public CWnd {
    public:
        int OnCreate(LPCREATESTRUCT) override { return -1; }
    } r;
    EXPECT_FALSE(r.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0));
    EXPECT_FALSE(r.IsWindow());
}

TEST(Wnd, CursorFunctionsFitTheShapesHooks)
{
    HANDLE (*load)(UINT, BOOL) = &AfxLoadCursor;
    HANDLE (*get)() = &GetCursor;
    void (*set)(HANDLE) = &AfxSetCursor;
    set(load(IDC_CROSS, TRUE));
    EXPECT_EQ(AfxGetCursorShape(get()), int(Qt::CrossCursor));
}

// A cursor picture registered in code loads with the hot spot its "HotSpot" text names; an id
// nobody registered stays without a cursor.
TEST(Wnd, ACursorRegisteredInCodeLoadsWithItsHotSpot)
{
    constexpr UINT kId = 64123;
    QImage img(24, 20, QImage::Format_ARGB32);
    img.fill(Qt::black);
    img.setText(QStringLiteral("HotSpot"), QStringLiteral("3,5"));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&buf, "PNG"));
    EXPECT_EQ(AfxLoadCursor(kId + 1, FALSE), nullptr);
    AfxRegisterResource(RT_CURSOR, kId, png.constData(), static_cast<std::size_t>(png.size()));
    HCURSOR hCursor = AfxLoadCursor(kId, FALSE);
    ASSERT_NE(hCursor, nullptr);
    EXPECT_EQ(AfxGetCursorShape(hCursor), -1);
    // Shown on the window that holds the mouse.
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    wnd.SetCapture();
    ::SetCursor(hCursor);
    const QCursor shown = wnd.GetWidget()->cursor();
    ReleaseCapture();
    EXPECT_EQ(shown.hotSpot(), QPoint(3, 5));
    EXPECT_EQ(shown.pixmap().size(), QSize(24, 20));
    wnd.DestroyWindow();
}

// The capture holds the mouse while its window is on the screen: a window that took it while
// hidden takes the mouse when it or a parent is shown; showing any other window leaves the
// mouse with whoever holds it.
TEST(Wnd, TheCaptureTakesTheMouseWhenItsWindowIsShownAndOnlyThen)
{
    CWnd top, child, other;
    ASSERT_TRUE(top.CreateEx(0, nullptr, u"top", WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
    ASSERT_TRUE(child.CreateEx(0, nullptr, u"child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &top, 1));
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP, CRect(200, 0, 50, 50), nullptr, 0));
    struct Released {
        ~Released() { ReleaseCapture(); }
    } const released;
    child.SetCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    top.ShowWindow(SW_SHOW);
    EXPECT_EQ(QWidget::mouseGrabber(), child.GetWidget());
    // Something else takes the mouse (a popup): an unrelated window shown leaves it there.
    QWidget popup;
    popup.show();
    popup.grabMouse();
    other.ShowWindow(SW_SHOW);
    EXPECT_EQ(QWidget::mouseGrabber(), &popup);
    popup.releaseMouse();
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // A window that holds the capture itself, hidden and then shown.
    other.ShowWindow(SW_HIDE);
    other.SetCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    other.ShowWindow(SW_SHOW);
    EXPECT_EQ(QWidget::mouseGrabber(), other.GetWidget());
    ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(App, SettingsGoToTheProfileStore)
{
    const QString home = QDir::tempPath() + QStringLiteral("/qv_ui_profile");
    QDir(home).removeRecursively();
    qputenv("XDG_CONFIG_HOME", home.toUtf8());
    CWinApp app(u"UiTest");
    EXPECT_EQ(AfxGetApp(), &app);
    app.SetRegistryKey(u"Corvane Software");
    EXPECT_TRUE(app.WriteProfileInt(u"Settings", u"Zoom", 150));
    EXPECT_TRUE(app.WriteProfileString(u"Settings", u"Last", u"a.kbt"));
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Zoom", 100), 150u);
    EXPECT_EQ(app.GetProfileString(u"Settings", u"Last"), CString(u"a.kbt"));
    EXPECT_EQ(app.GetProfileInt(u"Settings", u"Missing", 7), 7u);
    EXPECT_TRUE(QDir(home + QStringLiteral("/Corvane Software")).exists());
}

// The program's numbers keep their '.' when the user's locale writes a decimal comma.
TEST(App, TheCLibraryReadsAndWritesNumbersWithAPointUnderADecimalCommaLocale)
{
    const ScopedDecimalCommaLocale comma;
    if (!comma.IsSet())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    CWinApp app(u"UiTest");
    EXPECT_DOUBLE_EQ(std::strtod("12.35", nullptr), 12.35);
    EXPECT_DOUBLE_EQ(std::atof("-0.5"), -0.5);
    char szText[16];
    std::snprintf(szText, sizeof szText, "%.2f", 2.5);
    EXPECT_STREQ(szText, "2.50");
}

}  // namespace

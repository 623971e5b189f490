// The processor's branding record and its start-up picture: defaults of "Agency.xml", the
// display time, closing by a click, a key or the timer, the picture's fallback, and on a real
// X server what the screen shows.
#include "agencyinfo.h"
#include "splashwnd.h"

#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "programfolders.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks what CAgencyInfo::Load makes of different "Agency.xml" contents, and how CSplashWnd
// chooses its picture, limits its display time and closes. StartupFolders points the program's
// module folder at a fresh temporary folder for each test, so the branding file and pictures come
// from there, and clears the setting afterwards. SplashHeadless adds a UI script, and with it
// Create succeeds on the offscreen platform; the batch-run test uses plain StartupFolders and
// expects Create to refuse. The X server test skips itself unless a display, the xcb platform and
// three command-line tools are present, then compares a real screenshot with the widget's own
// rendering.
class StartupEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
// The pointer exists only so that its initializer registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it, so it must not be deleted here.
const auto* const kStartupEnv = ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

class StartupFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with the
        // module folder set to an empty path.
        ASSERT_FALSE(m_dir.path().empty());
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
    }
    // The setting is not part of the fixture and would outlast it. TearDown runs before m_dir is
    // destroyed, so the module folder is reset while the temporary folder still exists.
    void TearDown() override { SetModuleFolder(CString()); }
    TempFolder m_dir;
};

// ---------------------------------------------------------------------------------------
// Branding

using AgencyField = CString CAgencyInfo::*;

// One row of the branding table. Fields are named through member pointers, so a row lists just the
// fields it cares about; a field left out is not checked.
struct AgencyCase {
    const char* name;
    // Not owned: rows built from a std::string point into it, so that string must outlive the
    // table.
    const char* xml;  // null: no file
    int nLanguage;
    std::vector<std::pair<AgencyField, std::string>> expected;  // "@en", "@cn": base address
};

std::string AgencyInformation(const std::string& children) { return "<Information>" + children + "</Information>"; }

TEST_F(StartupFolders, BrandingValuesAndDefaults)
{
    const std::string en = CString(CAgencyInfo::kEnglishBaseAddress).ToUtf8();
    const std::string cn = CString(CAgencyInfo::kChineseBaseAddress).ToUtf8();
    // With equal addresses the language rows would pass whichever one Load picked.
    ASSERT_NE(en, cn);
    const std::string help = GetDocumentFilePath(u"Help.chm").ToUtf8();
    const std::string mail = CString(CAgencyInfo::kSupportMail).ToUtf8();
    // TipsOfDay stands only in the second record. The row expects it empty, which would catch
    // values of a later record filling gaps in the first.
    const std::string twoRecords = "<Agency>" +
                                   AgencyInformation("<SoftwareTitle>Alpha Print</SoftwareTitle>"
                                                     "<CompanyName>Alpha Ltd</CompanyName>") +
                                   AgencyInformation("<SoftwareTitle>Beta Print</SoftwareTitle>"
                                                     "<CompanyName>Beta Ltd</CompanyName><TipsOfDay>yes</TipsOfDay>") +
                                   "</Agency>";
    // The doubled backslashes put the four characters \r\n into the XML as text, not real control
    // characters. Each such group is expected to become CR LF plus eight blanks, the one at the
    // very end included.
    const std::string comments = "<Agency>" +
                                 AgencyInformation("<Comments>First line\\r\\nSecond line\\r\\n</Comments>"
                                                   "<ProcessorSplash>splash.png</ProcessorSplash>") +
                                 "</Agency>";
    // The record sets its own HomePage, yet Solutions and Download are expected under the
    // language's base address, 2052 here: a custom home page does not move the other pages.
    const std::string pages = "<Agency>" +
                              AgencyInformation("<SoftwareTitle></SoftwareTitle><HomePage>https://print.example</HomePage>"
                                                "<Sample>https://print.example/s.htm</Sample>") +
                              "</Agency>";
    const AgencyCase cases[] = {
        {"no file, English pages",
         nullptr,
         1033,
         {{&CAgencyInfo::m_strSoftwareTitle, "Corvane Pellarion"},
          {&CAgencyInfo::m_strCompanyName, "Corvane INC."},
          {&CAgencyInfo::m_strHomePage, en},
          {&CAgencyInfo::m_strSupportEMail, mail},
          {&CAgencyInfo::m_strHelpPage, help},
          {&CAgencyInfo::m_strDownload, en + "/download.htm"},
          {&CAgencyInfo::m_strSample, en + "/product.htm"},
          {&CAgencyInfo::m_strSolutions, en + "/product.htm"},
          {&CAgencyInfo::m_strTipsOfDay, ""},
          {&CAgencyInfo::m_strDesignerSplash, ""},
          {&CAgencyInfo::m_strProcessorSplash, ""},
          {&CAgencyInfo::m_strComments, ""}}},
        {"no file, 2052 takes the other base address",
         nullptr,
         2052,
         {{&CAgencyInfo::m_strSoftwareTitle, "Corvane Pellarion"},
          {&CAgencyInfo::m_strHomePage, cn},
          {&CAgencyInfo::m_strDownload, cn + "/download.htm"},
          {&CAgencyInfo::m_strSample, cn + "/product.htm"},
          {&CAgencyInfo::m_strSolutions, cn + "/product.htm"}}},
        {"of two records the first is read",
         twoRecords.c_str(),
         1033,
         {{&CAgencyInfo::m_strSoftwareTitle, "Alpha Print"},
          {&CAgencyInfo::m_strCompanyName, "Alpha Ltd"},
          {&CAgencyInfo::m_strTipsOfDay, ""}}},
        {"written line breaks become CR LF and eight blanks",
         comments.c_str(),
         1033,
         {{&CAgencyInfo::m_strComments, "First line\r\n        Second line\r\n        "},
          {&CAgencyInfo::m_strProcessorSplash, "splash.png"},
          {&CAgencyInfo::m_strCompanyName, "Corvane INC."}}},
        {"empty values take defaults, pages build on the base address",
         pages.c_str(),
         2052,
         {{&CAgencyInfo::m_strSoftwareTitle, "Corvane Pellarion"},
          {&CAgencyInfo::m_strHomePage, "https://print.example"},
          {&CAgencyInfo::m_strSample, "https://print.example/s.htm"},
          {&CAgencyInfo::m_strSolutions, cn + "/product.htm"},
          {&CAgencyInfo::m_strDownload, cn + "/download.htm"}}},
        {"a damaged file gives the defaults",
         "<Agency><Information><SoftwareTitle>Broken",
         1033,
         {{&CAgencyInfo::m_strSoftwareTitle, "Corvane Pellarion"}, {&CAgencyInfo::m_strHomePage, en}}},
        {"values are elements, not attributes",
         "<Agency><Information SoftwareTitle=\"Attribute\"/></Agency>",
         1033,
         {{&CAgencyInfo::m_strSoftwareTitle, "Corvane Pellarion"}}},
    };
    const std::string file = GetInstallConfigFilePath(u"Agency.xml").ToUtf8();
    for (const AgencyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous row, so that a null xml really means no file. On the
        // first pass there is nothing to remove and the ignored result does no harm.
        std::remove(file.c_str());
        if (c.xml)
            WriteText(file, std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.xml);
        // A new record for each row keeps values from leaking between rows. The title is checked
        // as empty before Load, which shows that the defaults come from Load and not from the
        // constructor.
        CAgencyInfo info;
        EXPECT_TRUE(info.m_strSoftwareTitle.IsEmpty());
        info.Load(c.nLanguage);
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ((info.*field).ToUtf8(), value);
    }
}

// ---------------------------------------------------------------------------------------
// Splash

// Records what reaches the window's own handlers after its input filter.
class ProbeSplash : public CSplashWnd {
public:
    using CSplashWnd::CSplashWnd;
    // The overrides do not call the base class; they only raise the flag, so one input that gets
    // past the filter is enough to fail the test.
    void OnKeyDown(UINT, UINT, UINT) override { m_bPassedOn = true; }
    void OnSysKeyDown(UINT, UINT, UINT) override { m_bPassedOn = true; }
    void OnLButtonDown(UINT, CPoint) override { m_bPassedOn = true; }
    void OnRButtonDown(UINT, CPoint) override { m_bPassedOn = true; }
    void OnMButtonDown(UINT, CPoint) override { m_bPassedOn = true; }
    bool m_bPassedOn = false;
};

// A person is there to see it: a script answers the steps of the run.
class SplashHeadless : public StartupFolders {
protected:
    // Any step put to the script fails the test, so the splash has to open and close without
    // asking anything. The script lives as long as the fixture, covering the whole test body.
    CUiScript m_script{[](const CString& step) { ADD_FAILURE() << "unexpected step " << step.ToUtf8(); }};
};

// Gives the running close timer's interval in milliseconds, or -1 if the timer is missing or
// stopped; held times start at 3000, so the two cannot be confused. It reads through m_hWnd, so
// the window must have been created.
int SplashTimerInterval(CSplashWnd& wnd)
{
    const auto it = wnd.m_hWnd->timers.find(CSplashWnd::kCloseTimerId);
    return it == wnd.m_hWnd->timers.end() || !it->second->isActive() ? -1 : it->second->interval();
}

TEST_F(SplashHeadless, DisplayTimeIsHeldBetweenThreeAndNineSeconds)
{
    // Both limits are inclusive: 3000 and 9000 stay as they are, 9001 falls to 9000, and a
    // negative request rises to 3000 like any other short one.
    const std::pair<int, int> cases[] = {{1000, 3000}, {-1, 3000}, {3000, 3000}, {3500, 3500},
                                         {9000, 9000}, {9001, 9000}, {20000, 9000}};
    for (const auto& [requested, expected] : cases) {
        SCOPED_TRACE(requested);
        CSplashWnd splash(CString(), requested);
        EXPECT_EQ(splash.GetDisplayTime(), expected);
        ASSERT_TRUE(splash.Create());
        // GetDisplayTime alone could report the held value while the timer ran with the requested
        // one, so the timer itself is checked too.
        EXPECT_EQ(SplashTimerInterval(splash), expected);
        EXPECT_TRUE(splash.GetExStyle() & CSplashWnd::kExLayered);
    }
}

TEST_F(StartupFolders, SplashIsNeverShownInABatchRun)
{
    // The refusal below is expected for the offscreen platform without a script; on another
    // platform the result would say nothing about batch runs.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    CSplashWnd splash(CString(), 3500);
    EXPECT_FALSE(splash.Create());
    EXPECT_FALSE(splash.IsWindow());
    EXPECT_EQ(splash.GetWidget(), nullptr);
    EXPECT_EQ(splash.GetPicture(), nullptr);
}

enum class SplashPoke { Key, AltKey, LeftClick, RightClick, MiddleClick, OwnTimer, OtherTimer };

TEST_F(SplashHeadless, ClickKeyOrItsTimerClosesItAndTheInputIsConsumed)
{
    struct Case {
        const char* name;
        SplashPoke poke;
        bool bCloses;
    };
    const Case cases[] = {
        {"key", SplashPoke::Key, true},
        {"system key", SplashPoke::AltKey, true},
        {"left click", SplashPoke::LeftClick, true},
        {"right click", SplashPoke::RightClick, true},
        {"middle click", SplashPoke::MiddleClick, true},
        {"its timer", SplashPoke::OwnTimer, true},
        {"another timer", SplashPoke::OtherTimer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3500 ms display time is longer than the 2000 ms wait below, so a close seen within
        // that wait comes from the input and not from the splash's own timer running out.
        ProbeSplash splash(CString(), 3500);
        ASSERT_TRUE(splash.Create());
        QWidget* w = splash.GetWidget();
        ASSERT_TRUE(w && w->isVisible());
        switch (c.poke) {
        case SplashPoke::Key: QTest::keyClick(w, Qt::Key_A); break;
        // The Alt modifier is what makes this a system key. QTest delivers the event straight to
        // the widget, so no window manager can take Alt+F4 first.
        case SplashPoke::AltKey: QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier); break;
        case SplashPoke::LeftClick: QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20)); break;
        case SplashPoke::RightClick: QTest::mouseClick(w, Qt::RightButton, {}, QPoint(20, 20)); break;
        case SplashPoke::MiddleClick: QTest::mouseClick(w, Qt::MiddleButton, {}, QPoint(20, 20)); break;
        // Sends the timer message directly instead of waiting 3.5 seconds for the real timer.
        case SplashPoke::OwnTimer: splash.SendMessage(WM_TIMER, CSplashWnd::kCloseTimerId); break;
        case SplashPoke::OtherTimer: splash.SendMessage(WM_TIMER, 7); break;
        }
        // The close is posted: it comes with the next turn of the event loop.
        if (c.bCloses)
            EXPECT_TRUE(xdisplay::WaitFor([&] { return !w->isVisible(); }, 2000));
        else
            xdisplay::Pump(50);
        EXPECT_EQ(!w->isVisible(), c.bCloses);
        EXPECT_FALSE(splash.m_bPassedOn);
        // Closed, the window stays until the object goes, its timer stopped.
        EXPECT_TRUE(splash.IsWindow());
        // After another timer's message the close timer must still be running with its full
        // interval, so the splash will still go away by itself.
        EXPECT_EQ(SplashTimerInterval(splash), c.bCloses ? -1 : 3500);
    }
}

// A picture with transparent corners and a half-transparent band.
QImage SplashTestPicture()
{
    QImage img(160, 100, QImage::Format_ARGB32);
    // A new QImage holds uninitialized pixels; without this fill the corners would be random
    // rather than transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(QRect(10, 10, 140, 80), QColor(200, 40, 30));
    p.fillRect(QRect(40, 30, 80, 20), QColor(20, 180, 60));
    // Source mode replaces the pixels, alpha included. With the default mode the blue band would
    // blend into the opaque red below it and stay opaque, leaving no half-transparent area to
    // test.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(10, 70, 140, 20), QColor(30, 60, 220, 128));
    return img;
}

TEST_F(SplashHeadless, PictureFileElseTheBuiltInOne)
{
    const std::string png = m_dir / "splash.png";
    ASSERT_TRUE(SplashTestPicture().save(QString::fromStdString(png)));
    WriteText(m_dir / "broken.png", "not a picture");
    struct Case {
        const char* name;
        CString path;
        bool bOwn;
    };
    const Case cases[] = {
        {"picture file", CString::FromUtf8(png), true},
        {"missing file", CString::FromUtf8(m_dir / "missing.png"), false},
        {"empty name: the Config folder itself", GetInstallSubFolder(u"Config"), false},
        {"a file that is no picture", CString::FromUtf8(m_dir / "broken.png"), false},
    };
    CSplashWnd builtIn(CString(), 3000);
    ASSERT_TRUE(builtIn.Create());
    ASSERT_NE(builtIn.GetPicture(), nullptr);
    // A copy of the fallback picture, taken from a splash with an empty path, serves as the
    // reference for the rows that must fall back.
    const QImage builtInPicture = *builtIn.GetPicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSplashWnd splash(c.path, 3000);
        ASSERT_TRUE(splash.Create());
        ASSERT_NE(splash.GetPicture(), nullptr);
        // QImage treats images of different formats as unequal, so the drawn picture is first
        // converted to the format the splash is expected to hold.
        const QImage expected = c.bOwn ? SplashTestPicture().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                       : builtInPicture;
        EXPECT_EQ(*splash.GetPicture(), expected);
        // The window takes the picture's size; its corners let the screen show through.
        CRect rc;
        splash.GetWindowRect(&rc);
        EXPECT_EQ(rc.Size(), CSize(expected.width(), expected.height()));
        EXPECT_EQ(qAlpha(splash.GetPicture()->pixel(0, 0)), 0);
    }
}

// ---------------------------------------------------------------------------------------
// On a real X server (xvfb-run with QT_QPA_PLATFORM=xcb)

bool SplashRealDisplay() { return !qEnvironmentVariableIsEmpty("DISPLAY") && qgetenv("QT_QPA_PLATFORM") == "xcb"; }

class XDisplaySplash : public StartupFolders {
protected:
    void SetUp() override
    {
        // Skipping inside SetUp also skips the test body, but TearDown still runs; clearing a
        // module folder that was never set does no harm.
        if (!SplashRealDisplay())
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        StartupFolders::SetUp();
    }
};

TEST_F(XDisplaySplash, ScreenShowsThePictureAndAKeyClosesIt)
{
    using xdisplay::Tool;
    const std::string png = m_dir / "splash.png";
    ASSERT_TRUE(SplashTestPicture().save(QString::fromStdString(png)));
    // The longest display time allowed, so that the timer does not close the splash while the
    // outside tools take and compare the screenshot.
    CSplashWnd splash(CString::FromUtf8(png), 9000);
    ASSERT_TRUE(splash.Create());
    QWidget* w = splash.GetWidget();
    // The native window handle can be null at first, so it is tested before isExposed is asked.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);

    // Without a compositor the screen shows the picture over black.
    QImage grab = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A screenshot has no alpha, so the grab is flattened in the same way: the band's colour (30,
    // 60, 220) at alpha 128 becomes about (15, 30, 110) over black.
    QImage flat(grab.size(), QImage::Format_RGB32);
    flat.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter p(&flat);
        p.drawImage(0, 0, grab);
    }
    const QString dir = QString::fromStdString(m_dir.path());
    const QString grabFile = dir + QStringLiteral("/grab.png");
    const QString shotFile = dir + QStringLiteral("/shot.png");
    ASSERT_TRUE(flat.save(grabFile));
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    // Builds the crop geometry as width x height + x + y: a 160 by 100 picture at (5, 7) gives
    // "160x100+5+7".
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(flat.width()).arg(flat.height()).arg(at.x()).arg(at.y());
    // Captures the root window, so the shot holds what the server really displays there. The
    // +repage option drops the crop's offset, which would otherwise stay in the file.
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop,
                                    QStringLiteral("+repage"), shotFile});
    QString err;
    // The AE metric counts differing pixels and compare prints it on the error stream, hence the
    // third argument; "null:" discards the difference image. The expected "0" means an exact
    // match.
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile,
                                     QStringLiteral("null:")},
         &err);
    EXPECT_EQ(err.trimmed(), QStringLiteral("0")) << crop.toStdString();

    const QString id = QString::number(w->winId());
    // The key press below names no window and goes to whichever has the focus, so the splash must
    // hold it first; --sync waits until it does.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !w->isVisible(); }, 3000));
    EXPECT_TRUE(splash.IsWindow());
}

}  // namespace

// The processor on a real screen when another program rewrites an open template: the user comes
// back with a click on the document window and answers the reload question with a click on OK.
#include "processor_fixture.h"
#include "childframe.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"

#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "registry.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

CString RlS(const std::string& s) { return CString::FromUtf8(s); }
QString RlN(int n) { return QString::number(n); }

bool RlExposed(QWidget* w) { return w->isVisible() && w->window()->windowHandle() && w->window()->windowHandle()->isExposed(); }

// xdotool without handling events meanwhile: run from a box's own loop, nothing opens inside it.
bool RlXdoNow(const QStringList& args) { return xdisplay::ToolWithoutEvents(QStringLiteral("xdotool"), args); }

// A template of one page with the texts.
bool RlWriteTemplate(const std::string& path, const std::vector<const char*>& texts)
{
    CExtTabModelManager tmpl;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"One"));
    int y = 10;
    for (const char* text : texts) {
        pPage->AddNewShape(2, CRect(10, y, 200, y + 30), CString::FromUtf8(text));
        y += 50;
    }
    return tmpl.SaveToFile(RlS(path));
}

class XDisplayReload : public ProcessorInOwnFolders {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "display"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        UseOwnFolders();
    }
};

// The user works in another program, which rewrites the template; back in the processor by a
// click on its document window, the user is asked once whether to reload and clicks OK: the box
// takes that click, the template is read once more, and its window is maximised as before.
TEST_F(XDisplayReload, AClickOnTheDocumentWindowAsksOnceAndOkOnTheBoxReloadsIt)
{
    const std::string path = m_dir / "label.kbt";
    ASSERT_TRUE(RlWriteTemplate(path, {"First"}));
    CMainFrame* pMain = Start();
    ASSERT_NE(pMain, nullptr);
    CDocument* pOld = m_pApp->OpenDocumentFile(RlS(path));
    ASSERT_NE(pOld, nullptr);
    QMdiArea* pArea = pMain->GetMdiArea();
    ASSERT_NE(pArea, nullptr);
    ASSERT_TRUE(xdisplay::WaitFor([&] {
        return pArea->subWindowList().size() == 1 && RlExposed(pArea->subWindowList().front()->widget());
    }));
    xdisplay::Pump(300);
    QMdiSubWindow* pSub = pArea->subWindowList().front();
    ASSERT_TRUE(pSub->isMaximized());

    // Each box is clicked on OK with the pointer once it is on the screen; a box still up two
    // seconds after its click is clicked again, and after three clicks cancelled (the test
    // goes on to fail).
    struct Asked {
        std::string text;
        int nClicks = 0;
    };
    std::vector<Asked> asked;
    QPointer<QWidget> lastBox;
    QElapsedTimer sinceClick;
    bool bBusy = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (bBusy || !pBox || !RlExposed(pBox))
            return;
        if (pBox == lastBox && sinceClick.elapsed() < 2000)
            return;
        if (pBox == lastBox && asked.back().nClicks == 3) {
            pBox->reject();
            return;
        }
        bBusy = true;
        if (pBox != lastBox)
            asked.push_back({pBox->text().toStdString()});
        ++asked.back().nClicks;
        lastBox = pBox;
        QAbstractButton* pOk = pBox->button(QMessageBox::Ok);
        if (pOk) {
            const QPoint at = pOk->mapToGlobal(pOk->rect().center());
            RlXdoNow({QStringLiteral("mousemove"), RlN(at.x()), RlN(at.y())});
            RlXdoNow({QStringLiteral("click"), QStringLiteral("1")});
        }
        sinceClick.start();
        bBusy = false;
    });
    answer.start(100);

    // The user was in the processor's window,
    QWindow* pMainWindow = pMain->GetWidget()->windowHandle();
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), RlN(static_cast<int>(pMainWindow->winId()))});
    ASSERT_TRUE(xdisplay::WaitFor([&] {
        return QGuiApplication::focusWindow() == pMainWindow && QGuiApplication::applicationState() == Qt::ApplicationActive;
    }));
    // then another program takes the focus (a window of ImageMagick's viewer, which goes with the
    // test) and rewrites the template.
    QProcess other;
    other.start(QStringLiteral("display"), {QStringLiteral("-title"), QStringLiteral("rl_other"), QStringLiteral("-size"),
                                            QStringLiteral("160x120"), QStringLiteral("xc:white")});
    struct Stop {
        QProcess& p;
        ~Stop()
        {
            p.kill();
            p.waitForFinished(2000);
        }
    } stopOther{other};
    QString otherWindow;
    ASSERT_TRUE(xdisplay::WaitFor(
        [&] {
            otherWindow = xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                      QStringLiteral("--name"), QStringLiteral("rl_other")})
                              .section(u'\n', 0, 0)
                              .trimmed();
            return !otherWindow.isEmpty();
        },
        10000));
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), otherWindow});
    ASSERT_TRUE(xdisplay::WaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }));
    ASSERT_TRUE(RlWriteTemplate(path, {"First", "Second"}));
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    xdisplay::Pump(200);
    EXPECT_EQ(m_pApp->FindOpenDocument(RlS(path)), pOld);

    // Back by a click on the document window: the press held as long as a hand holds it.
    QWidget* pView = pSub->widget();
    const QPoint at = pView->mapToGlobal(pView->rect().center());
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), RlN(at.x()), RlN(at.y())});
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    xdisplay::Pump(150);
    xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});

    // Read again: the old window has gone with the old document, and the template open now has
    // the second text (the new document may well have the old one's address).
    const QPointer<QMdiSubWindow> pOldSub = pSub;
    const auto shapes = [&] {
        auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->FindOpenDocument(RlS(path)));
        return pDoc && pDoc->GetTemplate().GetPageAt(0) ? pDoc->GetTemplate().GetPageAt(0)->GetShapeCount() : -1;
    };
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !pOldSub && shapes() == 2; }, 8000))
        << asked.size() << " questions, clicks on the last: " << (asked.empty() ? 0 : asked.back().nClicks)
        << "; the old window " << (pOldSub ? "stays" : "went") << ", shapes: " << shapes();
    xdisplay::Pump(500);
    answer.stop();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("modified by the designer"), std::string::npos) << asked[0].text;
    EXPECT_EQ(asked[0].nClicks, 1);
    auto* pNew = dynamic_cast<CQuorvantisDoc*>(m_pApp->FindOpenDocument(RlS(path)));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetTemplate().GetPageAt(0)->GetShapeCount(), 2);
    ASSERT_EQ(pArea->subWindowList().size(), 1);
    EXPECT_TRUE(pArea->subWindowList().front()->isMaximized());
}

}  // namespace

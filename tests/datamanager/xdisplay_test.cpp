// The data manager on a real screen (xvfb-run with QT_QPA_PLATFORM=xcb), started by its own
// start-up: the bundled sample's records in the grid, a mouse click on a column header sorts
// them, and the screen shows the grid as it draws itself, its columns filling it.
#include "commctrl.h"
#include "controls.h"
#include "dmresource.h"
#include "dockpane.h"
#include "mainfrm.h"
#include "shellopen.h"
#include "tabrovaneapp.h"
#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "programfolders.h"
#include "public/vdpsource.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class XDisplayTabrovane : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ui::EnsureApplication();
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.csv", m_dir / "sample.csv");
        SetShellOpenHandler([](const CString&, const CString&) { return TRUE; });
        {
            // The first question (Create or Open Database) is cancelled.
            CUiScript script([](const CString&) {});
            ASSERT_TRUE(m_app.InitInstance());
        }
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (!m_bStarted)
            return;
        {
            CUiScript quiet([](const CString&) {});
            m_app.CloseAllDocuments(FALSE);
            if (m_app.m_pMainWnd)
                m_app.m_pMainWnd->DestroyWindow();
            m_app.m_pMainWnd = nullptr;
            m_app.ExitInstance();
        }
        SetShellOpenHandler(nullptr);
        SetModuleFolder(CString());
    }

    TempFolder m_dir;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
    bool m_bStarted = false;

    // A new window on a text file of the test's folder, as Open makes it.
    CTabrovaneView* OpenText(const std::string& name)
    {
        m_app.m_bUsePending = 1;
        m_app.m_pendingSource = stcZelDBSource();
        m_app.m_pendingSource.strDbPath = CString::FromUtf8(m_dir / name);
        m_app.m_pendingSource.nSourceKind = ZELDB_TEXT;
        m_app.m_strPendingTable = CString::FromUtf8(std::filesystem::path(name).stem().string());
        m_app.OnFileNew();
        xdisplay::Pump(200);
        return dynamic_cast<CTabrovaneView*>(m_pFrame->GetActiveView());
    }
    std::string Panes() const
    {
        std::string out = m_pFrame->GetTablePane()->GetWindowText().ToUtf8() + " |";
        CListCtrl* pList = m_pFrame->GetTableList();
        for (int i = 0; pList && i < pList->GetItemCount(); ++i)
            out += " " + pList->GetItemText(i, 0).ToUtf8();
        return out + " | " + m_pFrame->GetSqlEdit()->GetWindowText().ToUtf8();
    }
};

TEST_F(XDisplayTabrovane, AHeaderClickSortsTheSampleAndTheScreenShowsTheFilledGrid)
{
    CTabrovaneView* pView = OpenText("sample.csv");
    ASSERT_NE(pView, nullptr);
    QTableView* pTable = pView->GetGrid().GetView();
    QWidget* pWindow = m_pFrame->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pTable->isVisible() && pTable->viewport()->width() > 300; }));
    xdisplay::Pump(300);
    EXPECT_EQ(pView->GetCellText(0, 1).ToUtf8(), "Ann Berg");

    // A click on the "City" header, as the mouse gives it.
    QHeaderView* pHeader = pTable->horizontalHeader();
    ASSERT_EQ(pHeader->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("City"));
    const QPoint at = pHeader->viewport()->mapToGlobal(
        QPoint(pHeader->sectionViewportPosition(4) + pHeader->sectionSize(4) / 2, pHeader->height() / 2));
    xdisplay::Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                    QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pView->GetCellText(0, 1).ToUtf8() == "Daniel Novak"; }))
        << pView->GetCellText(0, 1).ToUtf8();  // Brno comes first
    EXPECT_EQ(pView->GetCellText(9, 4).ToUtf8(), "Uppsala");
    EXPECT_EQ(pView->GetGrid().GetSortColumn(), 4);

    // The columns fill the grid: nothing to scroll sideways.
    EXPECT_EQ(pTable->horizontalScrollBar()->maximum(), 0);
    xdisplay::Pump(300);
    const QRect rc(pTable->mapToGlobal(QPoint(0, 0)), pTable->size());
    EXPECT_EQ(xdisplay::ScreenDiff(pTable->grab().toImage(), rc, QString::fromStdString(m_dir.path()), QStringLiteral("grid")),
              QStringLiteral("0"));
}

TEST_F(XDisplayTabrovane, ClosingAWindowLeavesTheNextMaximizedWithItsPanesThenNone)
{
    WriteText(m_dir / "other.csv", "Code;Label\n1;one\n");
    ASSERT_NE(OpenText("sample.csv"), nullptr);
    QWidget* pWindow = m_pFrame->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    // The program's window has the focus, as the user's clicks give it.
    pWindow->activateWindow();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->isActiveWindow(); }));
    CMDIChildWnd* pSample = m_pFrame->MDIGetActive();
    ASSERT_NE(pSample, nullptr);
    ASSERT_NE(OpenText("other.csv"), nullptr);
    ASSERT_EQ(m_pFrame->GetChildFrames().size(), 2u);
    EXPECT_EQ(Panes(), "[other.csv]Table List | other | SELECT * FROM \"other\"");

    // Closed, the other window hands over to the sample's, which fills the area as before.
    const auto subOf = [](CMDIChildWnd* pChild) { return qobject_cast<QMdiSubWindow*>(pChild->GetWidget()->parentWidget()); };
    ASSERT_NE(subOf(m_pFrame->MDIGetActive()), nullptr);
    subOf(m_pFrame->MDIGetActive())->close();  // the title bar's close button
    ASSERT_TRUE(xdisplay::WaitFor([&] { return m_pFrame->MDIGetActive() == pSample; }));
    xdisplay::Pump(200);
    QMdiSubWindow* pSub = subOf(pSample);
    ASSERT_NE(pSub, nullptr);
    EXPECT_TRUE(pSub->isMaximized());
    EXPECT_EQ(pSub->size(), pSub->mdiArea()->viewport()->size());
    EXPECT_EQ(Panes(), "[sample.csv]Table List | sample | SELECT * FROM \"sample\"");

    // The last one closed: the panes name no source.
    pSub->close();
    xdisplay::Pump(200);
    EXPECT_TRUE(m_pFrame->GetChildFrames().empty());
    EXPECT_EQ(Panes(), "All tables | | ");
}

}  // namespace

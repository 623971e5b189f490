// The data manager as its own start-up puts it together: each command of its ribbon, drop-downs
// and File view shows a picture of its own, and a disabled button looks disabled.
#include "dmresource.h"
#include "mainfrm.h"
#include "tabrovaneapp.h"

#include "../support/command_pictures.h"
#include "../support/tempfolder.h"

#include "programfolders.h"
#include "ribbon.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void PumpPictures()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

class TabrovanePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.csv", m_dir / "sample.csv");
        {
            CUiScript script([](const CString&) {});
            ASSERT_TRUE(m_app.InitInstance());
        }
        m_pFrame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
        // Wide enough for every group to stand unfolded.
        m_pFrame->GetWidget()->showNormal();
        m_pFrame->GetWidget()->setGeometry(0, 0, 1600, 900);
        PumpPictures();
    }
    void TearDown() override
    {
        CUiScript quiet([](const CString&) {});
        m_app.CloseAllDocuments(FALSE);
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        SetModuleFolder(CString());
    }
    // The sample's data as a text source in a new document.
    void OpenSample()
    {
        m_app.m_bUsePending = 1;
        m_app.m_pendingSource = stcZelDBSource();
        m_app.m_pendingSource.strDbPath = CString::FromUtf8(m_dir / "sample.csv");
        m_app.m_pendingSource.nSourceKind = ZELDB_TEXT;
        m_app.m_strPendingTable = u"sample";
        m_app.OnFileNew();
        PumpPictures();
    }
    QImage Shot(QToolButton* pButton)
    {
        m_pFrame->OnIdleUpdateCmdUI();
        PumpPictures();
        return pButton->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    TempFolder m_dir;
    CTabrovaneApp m_app;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(TabrovanePictures, EveryCommandShowsAPictureOfItsOwn)
{
    const std::map<UINT, CommandPicture> pictures = RibbonPictures(*m_pFrame->GetRibbon());
    // Start, Stop and Setting of the LPD server, both exports.
    for (UINT nID : {dm::ID_LPD_START, dm::ID_LPD_STOP, dm::ID_LPD_SETTING, dm::ID_EXPORT_TEXT, dm::ID_EXPORT_EXCEL,
                     dm::ID_APP_EXIT_DM})
        EXPECT_EQ(pictures.count(nID), 1u) << nID;
    ExpectNoTwoAlike(pictures);
}

// Filter Condition needs the record view: disabled before the sample is open, enabled after.
TEST_F(TabrovanePictures, ADisabledButtonShowsItsPictureGreyAndItsCaptionInAnotherInk)
{
    auto* pFilter = m_pFrame->GetRibbon()->GetWidget()->findChild<QToolButton*>(
        QStringLiteral("command_%1").arg(dm::ID_DB_FILTER));
    ASSERT_NE(pFilter, nullptr);
    const QImage disabled = Shot(pFilter);
    ASSERT_FALSE(pFilter->isEnabled());
    OpenSample();
    const QImage enabled = Shot(pFilter);
    ASSERT_TRUE(pFilter->isEnabled());
    ExpectDrawnDisabled(enabled, disabled);
}

}  // namespace

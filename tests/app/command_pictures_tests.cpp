// The processor as its start-up puts it together, with every command its settings can offer:
// each command of the ribbon, the tab row, the drop-downs and the File view shows a picture of
// its own, and a disabled button looks disabled in each theme.
#include "processor_fixture.h"
#include "backstagepages.h"
#include "mainframe.h"
#include "processorapp.h"

#include "../support/command_pictures.h"
#include "../support/tempfolder.h"

#include "languagedlg.h"
#include "programfolders.h"
#include "registry.h"
#include "ribbon.h"
#include "systemconfig.h"
#include "wnd_p.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class ProcessorPictures : public ProcessorInOwnFolders {
protected:
    void SetUp() override
    {
        UseOwnFolders();
        CMainFrame::SetScreenSizeForTests(1920, 1080);
        // Match Paper and the user commands are on the ribbon only with these.
        GetSystemConfig().m_nUseMatchTray = 1;
        GetSystemConfig().m_nNeedUserMGR = 1;
        GetSystemConfig().Save();
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        ASSERT_TRUE(m_pApp->InitInstance());
        m_pFrame = GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->GetWidget()->resize(1600, 900);
        m_pFrame->ShowWindow(SW_SHOW);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ProcessorInOwnFolders::TearDown();
        CMainFrame::SetScreenSizeForTests(0, 0);
    }
    QToolButton* Button(const char* pszName) const
    {
        return m_pFrame->GetRibbon()->GetWidget()->window()->findChild<QToolButton*>(QString::fromLatin1(pszName));
    }
    // The button as it is drawn after the idle update.
    QImage Shot(QToolButton* pButton)
    {
        m_pFrame->OnIdleUpdateCmdUI();
        QApplication::processEvents();
        return pButton->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    CMainFrame* m_pFrame = nullptr;
};

TEST_F(ProcessorPictures, EveryCommandShowsAPictureOfItsOwn)
{
    CRibbonBar* pRibbon = m_pFrame->GetRibbon();
    std::map<UINT, CommandPicture> pictures = RibbonPictures(*pRibbon);
    // The commands the settings above add are among them.
    for (UINT nID : {32834u, 69u, 32827u, 57603u, 57665u, 32844u, 57664u})
        EXPECT_EQ(pictures.count(nID), 1u) << nID;
    // The buttons of the File view's pages, the same picture where the ribbon has the command.
    for (const char16_t* pszPage : {u"Information", u"Print", u"Export && Publish", u"Help"}) {
        auto* pPage = dynamic_cast<CQVBackstageCommandPage*>(pRibbon->OpenBackstagePage(pszPage));
        ASSERT_NE(pPage, nullptr) << CString(pszPage).ToUtf8();
        for (const CQVBackstageCommandPage::Row& row : pPage->GetLayout().rows) {
            const std::string name = std::to_string(row.nCommandID) + " " + CString(row.pszButton).ToUtf8() + " (File view)";
            SCOPED_TRACE(name);
            CWnd* pWnd = pPage->GetDlgItem(static_cast<int>(row.nCommandID));
            auto* pButton = pWnd ? qobject_cast<QPushButton*>(pWnd->GetWidget()) : nullptr;
            ASSERT_NE(pButton, nullptr);
            const CommandPicture picture{name, QImage(), PictureAt(pButton->icon(), 32)};
            ASSERT_FALSE(picture.large.isNull()) << "no picture";
            const auto [it, bAdded] = pictures.emplace(row.nCommandID, picture);
            if (!bAdded)
                EXPECT_EQ(DifferentPixels(it->second.large, picture.large), 0) << "another picture where " << it->second.name << " stands";
        }
    }
    pRibbon->ShowBackstage(FALSE);
    ExpectNoTwoAlike(pictures);
}

// Print Preview without a template and with one, in both themes.
TEST_F(ProcessorPictures, ADisabledButtonShowsItsPictureGreyAndItsCaptionInAnotherInk)
{
    for (const UINT nTheme : {UINT(ID_MF_THEME_BEAUTIFUL), UINT(ID_MF_THEME_SILVER)}) {
        SCOPED_TRACE(nTheme);
        m_pFrame->SendMessage(WM_COMMAND, nTheme);
        QToolButton* pPreview = Button("command_57609");
        ASSERT_NE(pPreview, nullptr);
        const QImage disabled = Shot(pPreview);
        ASSERT_FALSE(pPreview->isEnabled());
        ASSERT_NE(m_pApp->OpenDocumentFile(CString::FromUtf8(m_dir / "sample.kbt")), nullptr);
        const QImage enabled = Shot(pPreview);
        ASSERT_TRUE(pPreview->isEnabled());
        ExpectDrawnDisabled(enabled, disabled);
        m_pApp->CloseAllDocuments(FALSE);
    }
}

}  // namespace

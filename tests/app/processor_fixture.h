#pragma once
// A fixture for tests that run the processor as its program starts, with settings, data and
// program folders of the test alone. A test's SetUp checks what it needs, then calls
// UseOwnFolders; TearDown ends the processor and gives the folders back.
#include "processor_end.h"
#include "mainframe.h"
#include "processorapp.h"

#include "../support/tempfolder.h"

#include "languagedlg.h"
#include "programfolders.h"
#include "registry.h"
#include "systemconfig.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ProcessorInOwnFolders : public ::testing::Test {
protected:
    void UseOwnFolders()
    {
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(CString::FromUtf8(m_dir / "config"));
        SetDataRoot(CString::FromUtf8(m_dir / "data"));
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (!m_bStarted)
            return;
        EndProcessor(m_pApp);
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }
    // Started as the program starts; the first start's user information box is cancelled.
    CMainFrame* Start()
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        m_pApp->WriteProfileInt(u"Setting", u"ShowWellcome", 0);
        CUiScript firstStart([](const CString&) {});
        firstStart.RunDialog([](CDialog& d) { d.EndDialog(IDCANCEL); });
        EXPECT_TRUE(m_pApp->InitInstance());
        return dynamic_cast<CMainFrame*>(m_pApp->m_pMainWnd);
    }

    TempFolder m_dir;
    CString m_strOldSettings;
    bool m_bStarted = false;
    std::unique_ptr<CProcessorApp> m_pApp;
};

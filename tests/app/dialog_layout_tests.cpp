// The processor's dialogs as their templates make them: no closed drop-down list lies over
// another control and every caption fits its control at the default font.
#include "aboutdlg.h"
#include "docdialogs.h"
#include "schedulertaskdlg.h"
#include "templateprompts.h"
#include "welcomedlg.h"

#include "../support/dialog_layout.h"

#include "manager/extabmodelmanager.h"
#include "autoprintdlg.h"
#include "hotfolder.h"
#include "languagedlg.h"
#include "netdialogs.h"
#include "pxexportdialogs.h"
#include "pxpaperdialogs.h"
#include "pxprintdialog.h"
#include "pxrecordfilterdlg.h"
#include "pxsetupdialogs.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(ProcessorDialogs, DropDownsCoverNothingAndCaptionsFit)
{
    // The application must exist before the first dialog object, since the dialogs rest on Qt
    // widgets and Qt needs its application object first.
    ui::EnsureApplication();
    // Making each dialog registers its template.
    CExtTabModelManager tmpl;
    CImageOptionDlg options(&tmpl, 0);
    CSchedulerQueueList queues;
    CQueueDlg queue(&queues, 0);
    CSchedulerQueue q;
    // The task dialog is handed the address of q, so q is declared before it and is destroyed
    // after it.
    CTaskSetupDlg task(CSchedulerTask(), &q, 0);
    CFolderMonitor monitor([](const PrintRequest&) { return 0; });
    CSchedulerTaskDlg scheduler(monitor);
    // The remaining dialogs are kept behind their common base, so one loop can read the template
    // number out of each, whatever its class. They live until the test ends.
    const std::unique_ptr<CDialog> dialogs[] = {
        std::make_unique<CCommentsDlg>(),       std::make_unique<COpenSampleDlg>(),
        std::make_unique<CPageListDlg>(),       std::make_unique<CPermitPasswordDlg>(),
        std::make_unique<CDocumentPasswordDlg>(), std::make_unique<CWelcomeDlg>(),
        std::make_unique<CPaperSetupDlg>(),     std::make_unique<CZelPreviewDialog>(),
        std::make_unique<CAutoPrintOptionsDlg>(), std::make_unique<CServerPortDlg>(),
        std::make_unique<CDbServerDlg>(),       std::make_unique<CLanguageDlg>(CLanguageDlg::kBuiltInLanguage),
        std::make_unique<COptionsSheetDlg>(),   std::make_unique<CZelConfigSet>(),
        std::make_unique<CAboutDlg>(CString(u"Processor"), CString(u"Variable-data printing")),
    };
    std::vector<UINT> ids{IDD_PX_IMAGE_EXPORT, IDD_PX_WEB_EXPORT, IDD_PX_IMAGE_OPTION, UINT(CQueueDlg::IDD),
                          UINT(CTaskSetupDlg::IDD), UINT(CSchedulerTaskDlg::IDD)};
    for (const auto& pDialog : dialogs)
        ids.push_back(pDialog->m_nIDTemplate);
    for (UINT nID : ids) {
        const std::vector<std::string> overlaps = dialoglayout::DropDownOverlaps(nID);
        // The call of front() on a possibly empty list does no harm: GoogleTest evaluates the
        // streamed text only when the expectation fails, and then the list has an entry.
        EXPECT_TRUE(overlaps.empty()) << "dialog " << nID << ": " << overlaps.front();
        // Each cut caption becomes a failure of its own that does not stop the loop, so one run
        // reports the faults of every dialog.
        for (const std::string& cut : dialoglayout::CutCaptions(nID))
            ADD_FAILURE() << "dialog " << nID << " cuts " << cut;
        for (const std::string& pair : dialoglayout::MisalignedOptions(nID))
            ADD_FAILURE() << "dialog " << nID << " does not line up options " << pair;
    }
}

// Here the captions are measured on the live dialog from within its modal loop, with the font the
// widget really has, and not from the template number alone as in the test above.
TEST(ProcessorDialogs, PrintDialogCaptionsFitAtTheFontItShows)
{
    ui::EnsureApplication();
    CExtTabModelManager tmpl;
    CZelPrintDialog dlg(FALSE);
    dlg.BindTemplate(&tmpl);
    std::vector<CString> messages;
    CUiScript script([&](const CString& s) { messages.push_back(s); });
    bool bShown = false;
    // The step is queued before DoModal, which does not return until the dialog ends; the lambda
    // runs while the dialog is up.
    script.RunDialog([&](CDialog& d) {
        bShown = true;
        const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(d.m_nIDTemplate);
        ASSERT_NE(t, nullptr);
        for (const std::string& cut : dialoglayout::CutCaptionsIn(d, *t))
            ADD_FAILURE() << "print dialog cuts " << cut << " in " << d.GetWidget()->fontInfo().family().toStdString();
        // Ending the dialog lets DoModal return; IDCANCEL leaves it without printing.
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    // Without this flag a dialog that never opened would pass, because the checks inside the
    // lambda would simply not run.
    EXPECT_TRUE(bShown);
    EXPECT_TRUE(messages.empty());
}

// The records print filter with the texts it shows once open (its button's caption comes then);
// its three ways to choose records line up.
TEST(ProcessorDialogs, RecordFilterCaptionsFitOnceOpenAndItsOptionsLineUp)
{
    ui::EnsureApplication();
    CExtTabModelManager tmpl;
    CRecordFilterDlg dlg(&tmpl);
    // Whatever the script reports fails the test at once, so no list has to be checked at the end.
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    bool bShown = false;
    script.RunDialog([&](CDialog& d) {
        bShown = true;
        const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(d.m_nIDTemplate);
        ASSERT_NE(t, nullptr);
        for (const std::string& cut : dialoglayout::CutCaptionsIn(d, *t))
            ADD_FAILURE() << "records print filter cuts " << cut;
        // The line-up of the options is checked by template number, while the captions above are
        // measured on the open dialog.
        for (const std::string& pair : dialoglayout::MisalignedOptions(d.m_nIDTemplate))
            ADD_FAILURE() << "records print filter does not line up options " << pair;
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(bShown);
}

}  // namespace

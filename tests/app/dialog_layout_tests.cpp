// The processor's dialogs as their templates make them: no closed drop-down list lies over
// another control.
#include "schedulertaskdlg.h"

#include "../support/dialog_layout.h"

#include "manager/extabmodelmanager.h"
#include "pxexportdialogs.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessorDialogs, NoDropDownCoversAnotherControl)
{
    ui::EnsureApplication();
    // Making each dialog registers its template.
    CExtTabModelManager tmpl;
    CImageOptionDlg options(&tmpl, 0);
    CSchedulerQueueList queues;
    CQueueDlg queue(&queues, 0);
    CSchedulerQueue q;
    CTaskSetupDlg task(CSchedulerTask(), &q, 0);
    for (UINT nID : {IDD_PX_IMAGE_EXPORT, IDD_PX_WEB_EXPORT, IDD_PX_IMAGE_OPTION, UINT(CQueueDlg::IDD),
                     UINT(CTaskSetupDlg::IDD)}) {
        const std::vector<std::string> overlaps = dialoglayout::DropDownOverlaps(nID);
        EXPECT_TRUE(overlaps.empty()) << "dialog " << nID << ": " << overlaps.front();
    }
}

}  // namespace

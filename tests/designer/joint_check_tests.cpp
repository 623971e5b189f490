// The designer as its own start-up puts it together: every hook, runner and function slot of
// the layers below is filled in, or its default is the intended one.
#include "../support/filled_joints.h"
#include "../support/joint_check.h"
#include "../support/tempfolder.h"
#include "designerapp.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "page/foprintsetup.h"
#include "printercaps.h"
#include "templateprompts.h"

#include "uiscript.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(DesignerJoints, EveryJointIsFilledOrItsDefaultIsIntended)
{
    if (JointCheckRunsInAShard())
        GTEST_SKIP() << "runs alone as joint_check/designer";
    ui::EnsureApplication();
    TempFolder dir;
    for (const char* name : {"sample.kbt", "sample.csv"})
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, dir / name);
    auto pApp = std::make_unique<CDesignerApp>();
    pApp->SetArguments({CString::FromUtf8(dir / "sample.kbt")});
    JointCheckResult result;
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        ASSERT_TRUE(pApp->InitInstance());
        QCoreApplication::processEvents();
        ASSERT_NE(pApp->m_pMainWnd, nullptr);
        // The designer links none of the processor's own layers: only its own lines must name its joints.
        result = CheckJoints("designer", false);
    }
    ExpectShapesUseTheProgramsServices();
    {
        // A protected template asks its open password here as in the processor.
        CExtTabModelManager tmpl;
        tmpl.GetTemplateProperty().OpenPasswordOn = 1;
        tmpl.GetTemplateProperty().OpenPasswordHash = Sha1Hex(u"letmein");
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        std::string strCaption;
        script.RunDialog([&strCaption](CDialog& dlg) {
            CString str;
            dlg.GetWindowText(str);
            strCaption = str.ToUtf8();
            dlg.SetDlgItemText(CTemplatePasswordDlg::IDC_PASSWORD_EDIT, u"letmein");
            dlg.OnOK();
        });
        EXPECT_TRUE(tmpl.CheckTemplatePassword(u"t.kbt"));
        EXPECT_EQ(strCaption, "Document Password");
        EXPECT_EQ(script.Pending(), 0u);
    }
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        // New pages take their paper from the default printer queue, as the processor's do.
        FOPrinterBlock* pNames = nullptr;
        FOPrinterBlock* pMode = nullptr;
        EXPECT_TRUE(FOGetAppPrinter().GetPrinterDeviceDefaults(pNames, pMode));
        CString strDefault;
        GetDefaultPrinterName(strDefault);
        EXPECT_FALSE(strDefault.IsEmpty());
        EXPECT_EQ(pNames ? FODevNames(pNames).GetName(1).ToUtf8() : std::string(), strDefault.ToUtf8());
        FOFreePrinterBlock(pNames);
        FOFreePrinterBlock(pMode);
    }
    {
        pApp->CloseAllDocuments(TRUE);
        pApp->m_pMainWnd->DestroyWindow();
        pApp->m_pMainWnd = nullptr;
        pApp->ExitInstance();
    }
    EXPECT_TRUE(result.problems.empty()) << JointList(result.problems);
    EXPECT_TRUE(result.open.empty()) << "joints the designer leaves at their defaults:" << JointList(result.open);
    EXPECT_TRUE(result.unknown.empty()) << "allowed joints no joint of the designer has:" << JointList(result.unknown);
    for (const std::string& s : result.stale)
        std::cout << "note: allowed joint " << s << " is filled in now; its line can go\n";
}

}  // namespace

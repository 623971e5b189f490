// The data manager's dialogs as their templates make them: no closed drop-down list lies over
// another control and every caption fits its control at the default font.
#include "checksheetimportdlg.h"
#include "createdbdlg.h"
#include "languagedlg.h"
#include "randomdatadlg.h"
#include "splittextdlg.h"

#include "../support/dialog_layout.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(DataManagerDialogs, DropDownsCoverNothingAndCaptionsFit)
{
    ui::EnsureApplication();
    // Making each dialog registers its template.
    const std::unique_ptr<CDialog> dialogs[] = {
        std::make_unique<CCreateDatabaseDlg>(), std::make_unique<CCheckSheetImportDlg>(),
        std::make_unique<CSplitTextDlg>(),      std::make_unique<CRandomDataDlg>(),
        std::make_unique<CRandomOptionsDlg>(u"Lottery"), std::make_unique<CLanguageDlg>(CLanguageDlg::kBuiltInLanguage),
    };
    for (UINT nID : {UINT(CCreateDatabaseDlg::IDD), UINT(CCheckSheetImportDlg::IDD), UINT(CSplitTextDlg::IDD),
                     UINT(CRandomDataDlg::IDD), UINT(CRandomOptionsDlg::IDD), UINT(CLanguageDlg::IDD)}) {
        const std::vector<std::string> overlaps = dialoglayout::DropDownOverlaps(nID);
        EXPECT_TRUE(overlaps.empty()) << "dialog " << nID << ": " << overlaps.front();
        for (const std::string& cut : dialoglayout::CutCaptions(nID))
            ADD_FAILURE() << "dialog " << nID << " cuts " << cut;
    }
}

}  // namespace

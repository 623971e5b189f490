// The slots the canvas keeps for the programs: each names itself as a joint, so that a
// program's composition check sees whether it was filled in.
#include "../support/joint_check.h"
#include "afxjoints.h"
#include "core/focanvasdialoghooks.h"
#include "core/fopropdialogrunner.h"
#include "edit/foexportchooser.h"
#include "uitypes.h"
#include "view/forulerhost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// This chooser and the two functions below only have to be something other than an empty slot. The
// checks install them and ask the joint about its state, and do not call them directly.
class NoExportFile : public FOExportFileChooser {
public:
    BOOL ChooseExportFile(CWnd*, const CString&, const CString&, const CString&, CString&) override { return FALSE; }
};
FORulerBar* NoRuler(int, int, const CRect&) { return nullptr; }
BOOL NoTableLayout(CWnd*, int*, int*, BOOL*, BOOL*, BOOL*) { return FALSE; }
int NoDialog(FOPropDialogRun&) { return IDCANCEL; }

// The name must equal the joint's own name exactly, because CheckSlot finds the joint by it.
struct Row {
    std::string name;
    std::function<void()> fill, empty;
};

// Each slot is emptied, filled and emptied again, then given back what it held.
void CheckSlot(const Row& row, const std::function<void()>& restore)
{
    SCOPED_TRACE(row.name);
    const AFX_JOINT_ENTRY* pJoint = JointNamed(row.name);
    // ADD_FAILURE lets the function run on, so the return is what keeps the null joint from being
    // dereferenced below.
    if (!pJoint) {
        ADD_FAILURE() << "no joint";
        return;
    }
    EXPECT_TRUE(pJoint->strFault.empty()) << pJoint->strFault;
    row.empty();
    // The three answers are kept in locals and judged only after restore(), so the slot already
    // holds its former value when a failure is reported.
    const bool bEmptyAtDefault = pJoint->fnAtDefault();
    row.fill();
    const bool bFilledAtDefault = pJoint->fnAtDefault();
    row.empty();
    const bool bEmptiedAtDefault = pJoint->fnAtDefault();
    restore();
    EXPECT_TRUE(bEmptyAtDefault);
    EXPECT_FALSE(bFilledAtDefault);
    EXPECT_TRUE(bEmptiedAtDefault);
}

TEST(CanvasSlots, EachSlotIsAJointAtItsDefaultUntilFilled)
{
    NoExportFile chooser;
    {
        // The setter hands back the previous chooser, so emptying the slot is also how its old
        // value is read. The slots below are read first and left as they are.
        FOExportFileChooser* pKept = FOSetExportFileChooser(nullptr);
        // The slot is given the address of a local object, so it must be restored before this
        // function returns.
        CheckSlot({"FOSetExportFileChooser", [&] { FOSetExportFileChooser(&chooser); },
                   [] { FOSetExportFileChooser(nullptr); }},
                  [&] { FOSetExportFileChooser(pKept); });
    }
    {
        const FORulerBarMaker pfnKept = FOGetRulerBarMaker();
        CheckSlot({"FOSetRulerBarMaker", [] { FOSetRulerBarMaker(&NoRuler); }, [] { FOSetRulerBarMaker(nullptr); }},
                  [&] { FOSetRulerBarMaker(pfnKept); });
    }
    {
        // A reference is needed here: the lambdas must write to the shared hooks, not to a copy.
        auto& hooks = FOGetCanvasDialogHooks();
        const auto pfnKept = hooks.pfnAskTableLayout;
        CheckSlot({"FOCanvasDialogHooks::pfnAskTableLayout", [&] { hooks.pfnAskTableLayout = &NoTableLayout; },
                   [&] { hooks.pfnAskTableLayout = nullptr; }},
                  [&] { hooks.pfnAskTableLayout = pfnKept; });
    }
    // The constant's spelling stands beside its value because the joint's name contains the
    // spelling. A kind left out of this list is not checked.
    const std::vector<std::pair<const char*, int>> kinds = {
        {"FO_PROPDLG_LINE", FO_PROPDLG_LINE},
        {"FO_PROPDLG_TEXT", FO_PROPDLG_TEXT},
        {"FO_PROPDLG_EXTLINE", FO_PROPDLG_EXTLINE},
        {"FO_PROPDLG_CELLBORDER", FO_PROPDLG_CELLBORDER},
        {"FO_PROPDLG_PAGENUMBER", FO_PROPDLG_PAGENUMBER},
        {"FO_PROPDLG_GRID", FO_PROPDLG_GRID},
        {"FO_PROPDLG_WORDART", FO_PROPDLG_WORDART},
        {"FO_PROPDLG_FILL", FO_PROPDLG_FILL},
        {"FO_PROPDLG_SHADOW", FO_PROPDLG_SHADOW},
        {"FO_PROPDLG_POSITION", FO_PROPDLG_POSITION},
        {"FO_PROPDLG_LAYER", FO_PROPDLG_LAYER},
        {"FO_PROPDLG_LAYERLIST", FO_PROPDLG_LAYERLIST},
        {"FO_PROPDLG_TABCONTROL", FO_PROPDLG_TABCONTROL},
        {"FO_PROPDLG_COMPLIST", FO_PROPDLG_COMPLIST},
        {"FO_PROPDLG_BULLETS", FO_PROPDLG_BULLETS},
        {"FO_PROPDLG_PROTECTION", FO_PROPDLG_PROTECTION},
    };
    for (const auto& [pszKind, nKind] : kinds) {
        const FOPropDialogRunner pfnKept = FOGetPropDialogRunner(nKind);
        // C++17 does not let a lambda capture a structured binding, hence the plain copy.
        const int n = nKind;
        // For the first entry the name becomes "FOSetPropDialogRunner(FO_PROPDLG_LINE)", so each
        // kind is looked up as a joint of its own.
        CheckSlot({std::string("FOSetPropDialogRunner(") + pszKind + ")", [n] { FOSetPropDialogRunner(n, &NoDialog); },
                   [n] { FOSetPropDialogRunner(n, nullptr); }},
                  [&] { FOSetPropDialogRunner(n, pfnKept); });
    }
}

}  // namespace

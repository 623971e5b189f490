// OLE objects and controls in the view. No document of this system is an OLE container: OLE
// shapes read from a template keep their item bytes and draw a placeholder, and every step that
// would insert, activate or run an object is skipped, so clicks, double clicks and focus go
// straight to the canvas.
#include "fodrawview.h"

#include "cmdtarget.h"
#include "forms/foleshapes.h"
#include "menu.h"

namespace {

constexpr UINT kOlvFirstVerb = 54573;

}  // namespace

// Objects and controls need a container, which no document is: nothing is inserted or run.
void CFODrawView::OnInsertObject() {}

void CFODrawView::OnInsertControl() {}

void CFODrawView::OnOleVerb(UINT) {}

void CFODrawView::OnUpdateInsertObject(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(IsOleContainer());
}

int CFODrawView::AppendOleVerbs(CMenu* pMenu)
{
    if (!pMenu || GetSelectionCount() != 1)
        return GetSelectionCount();
    if (!IsOleContainer() || !dynamic_cast<CFOPOleBaseShape*>(GetFirstSelected()))
        return 0;
    if (!pMenu->AppendMenu(MF_SEPARATOR))
        return 0;
    return pMenu->AppendMenu(MF_STRING, kOlvFirstVerb, u"OLE VERBS");
}

#pragma once
// The layout of a dialog template as the window layer makes it: which visible controls lie over
// a closed drop-down list.
#include "dialog.h"

#include <QWidget>

#include <string>
#include <vector>

namespace dialoglayout {

// "combo id over control id" for each visible control that a closed drop-down covers; group
// boxes frame others and are left out.
inline std::vector<std::string> DropDownOverlaps(UINT nIDTemplate)
{
    std::vector<std::string> out;
    const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t)
        return {"template " + std::to_string(nIDTemplate) + " is not registered"};
    CDialog dlg(nIDTemplate);
    if (!dlg.Create(nIDTemplate))
        return {"template " + std::to_string(nIDTemplate) + " makes no window"};
    const auto rectOf = [&](CWnd* w) {
        CRect rc;
        w->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        return rc;
    };
    for (const AFX_DIALOG_ITEM& combo : t->items) {
        if (combo.strClass.CompareNoCase(u"COMBOBOX") != 0 || (combo.dwStyle & 3) == CBS_SIMPLE)
            continue;
        CWnd* pCombo = dlg.GetDlgItem(combo.nID);
        if (!pCombo)
            continue;
        const CRect rcCombo = rectOf(pCombo);
        for (const AFX_DIALOG_ITEM& other : t->items) {
            if (other.nID == combo.nID ||
                (other.strClass.CompareNoCase(u"BUTTON") == 0 && (other.dwStyle & BS_TYPEMASK) == BS_GROUPBOX))
                continue;
            CWnd* pOther = dlg.GetDlgItem(other.nID);
            if (!pOther || !pOther->GetWidget() || pOther->GetWidget()->isHidden())
                continue;
            CRect rcBoth;
            const CRect rcOther = rectOf(pOther);
            if (rcBoth.IntersectRect(&rcCombo, &rcOther))
                out.push_back(std::to_string(combo.nID) + " over " + std::to_string(other.nID));
        }
    }
    dlg.DestroyWindow();
    return out;
}

}  // namespace dialoglayout

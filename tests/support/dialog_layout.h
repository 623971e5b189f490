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

// "id: text" for each visible button or label whose caption is wider than the control at the
// dialog's font (a check box or radio button also holds its mark; group boxes and multi-line
// labels wrap and are left out).
inline std::vector<std::string> CutCaptions(UINT nIDTemplate)
{
    std::vector<std::string> out;
    const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t)
        return {"template " + std::to_string(nIDTemplate) + " is not registered"};
    CDialog dlg(nIDTemplate);
    if (!dlg.Create(nIDTemplate))
        return {"template " + std::to_string(nIDTemplate) + " makes no window"};
    for (const AFX_DIALOG_ITEM& it : t->items) {
        const bool bButton = it.strClass.CompareNoCase(u"BUTTON") == 0;
        const bool bStatic = it.strClass.CompareNoCase(u"STATIC") == 0;
        const DWORD kind = it.dwStyle & BS_TYPEMASK;
        if ((!bButton && !bStatic) || (bButton && kind == BS_GROUPBOX) || it.strText.IsEmpty())
            continue;
        CWnd* pItem = dlg.GetDlgItem(it.nID);
        QWidget* w = pItem ? pItem->GetWidget() : nullptr;
        if (!w || w->isHidden())
            continue;
        const QString text = QString::fromUtf16(pItem->GetWindowText().GetString()).remove(u'&');
        if (text.isEmpty() || text.contains(u'\n'))
            continue;
        int nNeed = w->fontMetrics().horizontalAdvance(text);
        if (bButton && kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON)
            nNeed += 18;  // the mark of a check box or radio button and its gap
        if (bStatic && nNeed > w->width() && w->height() >= 2 * w->fontMetrics().height())
            continue;  // a label of more than one line wraps
        if (nNeed > w->width())
            out.push_back(std::to_string(it.nID) + ": " + text.toStdString() + " (" + std::to_string(nNeed) + " > " +
                          std::to_string(w->width()) + ")");
    }
    dlg.DestroyWindow();
    return out;
}

}  // namespace dialoglayout

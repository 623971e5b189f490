#pragma once
// The layout of a dialog template as the window layer makes it: which visible controls lie over
// a closed drop-down list.
#include "dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QVariant>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

namespace dialoglayout {

// String 1 of the table, as a language file may define it. No control of ours takes its text
// from there: a template item that names it where it means none (0) shows this instead.
inline const CString& StringOne()
{
    static const CString text(u"\u2043string one\u2043");
    return text;
}
inline const bool kStringOneDefined = (AfxSetStringResource(1, StringOne()), true);

// "combo id over control id" for each visible control that a closed drop-down covers; group
// boxes frame others and are left out (controls are taken as the dialog made them, so labels
// sharing the static id are told apart).
inline std::vector<std::string> DropDownOverlaps(UINT nIDTemplate)
{
    std::vector<std::string> out;
    if (!AfxFindDialogTemplate(nIDTemplate))
        return {"template " + std::to_string(nIDTemplate) + " is not registered"};
    CDialog dlg(nIDTemplate);
    if (!dlg.Create(nIDTemplate))
        return {"template " + std::to_string(nIDTemplate) + " makes no window"};
    QWidget* pDialog = dlg.GetWidget();
    const QList<QWidget*> controls = pDialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto wndOf = [](QWidget* w) -> CWnd* {
        HWND h = static_cast<HWND>(w->property("qv_hwnd").value<void*>());
        return h ? CWnd::FromHandle(h) : nullptr;
    };
    const auto idOf = [&](QWidget* w) {
        CWnd* pWnd = wndOf(w);
        return pWnd ? std::to_string(pWnd->GetDlgCtrlID()) : std::string("?");
    };
    for (QWidget* combo : controls) {
        auto* box = qobject_cast<QComboBox*>(combo);
        CWnd* pBox = box ? wndOf(box) : nullptr;
        // A simple combo box shows its list: it keeps its whole height.
        if (!pBox || !box->isVisibleTo(pDialog) || (pBox->GetStyle() & 3) == CBS_SIMPLE)
            continue;
        for (QWidget* other : controls) {
            if (other == combo || !other->isVisibleTo(pDialog) || qobject_cast<QGroupBox*>(other) ||
                !other->property("qv_hwnd").isValid())
                continue;
            if (combo->geometry().intersects(other->geometry()))
                out.push_back(idOf(combo) + " over " + idOf(other));
        }
    }
    dlg.DestroyWindow();
    return out;
}

// "id: text" for each visible button or label of an open dialog made from template t whose
// caption is wider than the control at the font the control shows (a check box or radio button
// also holds its mark; group boxes and multi-line labels wrap and are left out); and each
// control, or the caption, that shows string 1 of the table.
inline std::vector<std::string> CutCaptionsIn(CDialog& dlg, const AFX_DIALOG_TEMPLATE& tmpl)
{
    std::vector<std::string> out;
    const AFX_DIALOG_TEMPLATE* t = &tmpl;
    // The controls in template order: labels share one id, so GetDlgItem finds the first only.
    std::vector<CWnd*> made;
    for (QWidget* w : dlg.GetWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (HWND h = static_cast<HWND>(w->property("qv_hwnd").value<void*>()))
            if (CWnd* p = CWnd::FromHandle(h); p && p != &dlg)
                made.push_back(p);
    if (dlg.GetWindowText() == StringOne())
        out.push_back("the caption: string 1 of the table");
    for (CWnd* p : made)
        if (p->GetWindowText() == StringOne())
            out.push_back(std::to_string(p->GetDlgCtrlID()) + ": string 1 of the table");
    for (std::size_t i = 0; i < t->items.size(); ++i) {
        const AFX_DIALOG_ITEM& it = t->items[i];
        const bool bButton = it.strClass.CompareNoCase(u"BUTTON") == 0;
        const bool bStatic = it.strClass.CompareNoCase(u"STATIC") == 0;
        const DWORD kind = it.dwStyle & BS_TYPEMASK;
        if ((!bButton && !bStatic) || (bButton && kind == BS_GROUPBOX) || it.strText.IsEmpty())
            continue;
        CWnd* pItem = made.size() == t->items.size() ? made[i] : dlg.GetDlgItem(it.nID);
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
    return out;
}

// "id and id" for each two radio buttons of one group whose left edges lie 1 to 3 dialog units
// apart: the options of a group stand on one edge (or clearly elsewhere, side by side).
inline std::vector<std::string> MisalignedOptions(UINT nIDTemplate)
{
    const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t)
        return {"template " + std::to_string(nIDTemplate) + " is not registered"};
    std::vector<std::string> out;
    std::vector<const AFX_DIALOG_ITEM*> group;
    const auto endGroup = [&] {
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j)
                if (const int d = std::abs(group[i]->rect.left - group[j]->rect.left); d > 0 && d <= 3)
                    out.push_back(std::to_string(group[i]->nID) + " and " + std::to_string(group[j]->nID));
        group.clear();
    };
    for (const AFX_DIALOG_ITEM& it : t->items) {
        if (it.dwStyle & WS_GROUP)
            endGroup();
        const DWORD kind = it.dwStyle & BS_TYPEMASK;
        if (it.strClass.CompareNoCase(u"BUTTON") == 0 && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON))
            group.push_back(&it);
    }
    endGroup();
    return out;
}

// CutCaptionsIn for the template made at the default font.
inline std::vector<std::string> CutCaptions(UINT nIDTemplate)
{
    const AFX_DIALOG_TEMPLATE* t = AfxFindDialogTemplate(nIDTemplate);
    if (!t)
        return {"template " + std::to_string(nIDTemplate) + " is not registered"};
    CDialog dlg(nIDTemplate);
    if (!dlg.Create(nIDTemplate))
        return {"template " + std::to_string(nIDTemplate) + " makes no window"};
    std::vector<std::string> out = CutCaptionsIn(dlg, *t);
    dlg.DestroyWindow();
    return out;
}

}  // namespace dialoglayout

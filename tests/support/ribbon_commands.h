#pragma once
// Every command a frame's ribbon offers, by id with where it stands: the controls of its panels,
// then the items of its tab row, File view, split buttons and pop-ups.
#include "ribbon.h"

#include <QAction>
#include <QWidget>

#include <map>
#include <string>

inline std::map<UINT, std::string> RibbonCommands(CRibbonBar& ribbon, QWidget* pFrameWidget)
{
    std::map<UINT, std::string> commands;
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c)
        for (int p = 0; p < ribbon.GetCategory(c)->GetPanelCount(); ++p) {
            CRibbonPanel* pPanel = ribbon.GetCategory(c)->GetPanel(p);
            for (int i = 0; i < pPanel->GetControlCount(); ++i)
                if (UINT nID = pPanel->GetControlID(i))
                    commands.emplace(nID, "ribbon " + pPanel->GetName().ToUtf8());
        }
    for (QAction* a : pFrameWidget->findChildren<QAction*>())
        if (const UINT nID = a->data().toUInt(); nID && !a->isSeparator())
            commands.emplace(nID, "ribbon item " + a->text().toStdString());
    return commands;
}

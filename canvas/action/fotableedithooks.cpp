// A table's cell edits as one undoable key-data action on the table's page.
#include "action/fotableedithooks.h"

#include "action/fotableaction.h"
#include "page/fodatamodel.h"
#include "table/fotableshape.h"

namespace {

class TableEditActions : public FOTableEditHooks {
public:
    void RecordTableEdit(CFODataModel* pPage, CFOPTableShape* pTable, const std::function<void()>& fnEdit) override
    {
        if (!pPage) {
            fnEdit();
            return;
        }
        auto* pAction = new CFOPTableKeyDataAction(pPage, pTable);
        fnEdit();
        pAction->SetKeyData(pTable->CaptureKeyData());
        if (!pPage->GetHistory().DoAction(pAction))
            delete pAction;
    }
};

TableEditActions g_tableEditActions;

// Installed whenever this file is linked (programs link every library whole).
const bool g_bInstalled = (FOInstallTableEditHooks(), true);

}  // namespace

void FOInstallTableEditHooks()
{
    FOSetTableEditHooks(&g_tableEditActions);
}

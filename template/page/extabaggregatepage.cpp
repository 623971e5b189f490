/*
 * Ties the aggregate evaluation to a page, taking the sheet index from the template manager and
 * the cell texts from the registered table hook.
 */
#include "page/extabaggregate.h"
#include "page/extabmodel.h"

#include "manager/extabmodelmanager.h"

CString CExtTabModel::EvaluateTableFunction(CFODrawShape* pTable, int nRow, int nColumn, const CString& strText)
{
    CExtTabModelManager* pTemplate = GetTemplate();
    auto pfnGetCellText = GetExtTabTableHooks().pfnGetCellText;
    if (!pTable || !pTemplate || !pfnGetCellText || nRow < 0 || nColumn < 0)
        return strText;
    // The reader borrows pTable for this call only; the evaluation does not keep it.
    return EvaluateTableAggregate(pTemplate->GetCurrentSheetIndex(), strText, nRow, nColumn,
                                  [pTable, pfnGetCellText](int r, int c, CString& str) {
                                      return pfnGetCellText(pTable, r, c, str);
                                  });
}

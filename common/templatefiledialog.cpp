#include "templatefiledialog.h"

#include "commdlg.h"

BOOL ChooseTemplateSavePath(const CString& strTitle, CString& strPath)
{
    CFileDialog dlg(FALSE, u"kbt", strTitle.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    u"Template Files (*.kbt)|*.kbt|All Files (*.*)|*.*||");
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = dlg.GetPathName();
    return TRUE;
}

/*
 * Loads a template with the plain reader first and the library reader second, and saves in the
 * library form.
 */
#include "templatefile.h"

#include "manager/extabmodelmanager.h"
#include "manager/mbfileobj.h"

BOOL LoadTemplateFile(CExtTabModelManager& tmpl, const CString& strPath, CString& strError)
{
    if (tmpl.LoadFromFile(strPath))
        return TRUE;
    // Set before the second attempt, so strError can hold text although TRUE is returned.
    strError = tmpl.GetFileError();
    // A failed read keeps none of the pages read from the file.
    CMBFileObj file;
    file.SetModel(&tmpl);
    return file.LoadFile(strPath);
}

BOOL SaveLibraryTemplateFile(CExtTabModelManager& tmpl, const CString& strPath, CString& strError)
{
    CMBFileObj file;
    file.SetModel(&tmpl);
    if (file.SaveFile(strPath))
        return TRUE;
    strError = file.GetFileError();
    return FALSE;
}

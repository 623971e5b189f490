#pragma once
// The name a template is saved under when it has none yet: the save dialog of template files.
#include "cstring.h"

// TRUE with the chosen path; FALSE when the dialog is cancelled.
BOOL ChooseTemplateSavePath(const CString& strTitle, CString& strPath);

#pragma once
// Reads a template file of either form the programs meet: a plain template, or a template of
// the template library, which carries its thumbnail first.
#include "afxtypes.h"
#include "cstring.h"

class CExtTabModelManager;

// FALSE with the plain reader's message when the file is neither.
BOOL LoadTemplateFile(CExtTabModelManager& tmpl, const CString& strPath, CString& strError);
// A library template: its thumbnail, then the template.
BOOL SaveLibraryTemplateFile(CExtTabModelManager& tmpl, const CString& strPath, CString& strError);

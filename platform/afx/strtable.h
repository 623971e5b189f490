#pragma once
// String files of the string table, one per language: "strings_<language>.txt" in UTF-8, one
// "id<TAB>text" a line; empty lines and lines starting with '#' are skipped; "\n", "\t" and
// "\\" in a text stand for a line break, a tab and a backslash.
#include "cstring.h"

// Adds the file's texts to the string table. A bad file adds nothing: FALSE with the file's
// name, the line and the reason in *pError.
BOOL AfxLoadStringFile(const CString& strPath, CString* pError);
// The string file of the language in the folder: "de_AT" takes strings_de_AT.txt, else
// strings_de.txt, else strings_en.txt; empty when there is none.
CString AfxChooseStringFile(const CString& strFolder, const CString& strLanguage);
// Chooses and loads the language's file (the start-up of the programs).
BOOL AfxLoadStringTable(const CString& strFolder, const CString& strLanguage, CString* pError);

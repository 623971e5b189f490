#pragma once
// Folder listings of the template library, the samples and the Welcome list, in the order the
// file system returns the entries.
#include "afxtypes.h"
#include "cstring.h"

#include <vector>

// The names of the regular files directly in the folder whose extension is the given one
// (".kbt", any case).
std::vector<CString> ShellListFiles(const CString& strFolder, LPCTSTR lpszExtension);
// The names of the folders directly in the folder; links to folders are left out, so a
// listing that walks down never loops.
std::vector<CString> ShellListFolders(const CString& strFolder);
// The folder and the name with one separator between them.
CString ShellJoinPath(const CString& strFolder, const CString& strName);
// The file name without its extension.
CString ShellFileTitle(const CString& strName);
// The samples that come with the program (its install folder's "Samples") copied into the
// user's Samples folder while that holds no template, and the stock templates (its "Template",
// one folder per category) into the template library while that has no category; FALSE when a
// copy failed.
BOOL ShellInstallBundledSamples();

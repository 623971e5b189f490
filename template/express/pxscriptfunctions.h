#pragma once
// The built-in functions of script and calculation texts (FILE_EXISTS and the barcode check
// characters), and where files named by data are looked for.
#include "cstring.h"

#include <functional>

class CExtTabModelManager;
class CStringArray;

// The sub-folder names of a template's folder searched for pictures, in order.
const CStringArray& GetPictureFolderNames();

// A file or folder named by data, looked for under the template's folder: the name as a
// relative path, then its file name in the picture sub-folders and the common graphics folder.
// Absolute names and names that climb out with ".." are refused; empty when nothing is found.
CString ResolveDataFilePath(const CExtTabModelManager& tmpl, const CString& strName);

// Expands the "[name]" tokens of a function's string argument.
using ScriptArgumentExpander = std::function<CString(const CString&)>;
// TRUE when a file or folder of that (expanded) name exists.
using ScriptFileProbe = std::function<BOOL(const CString&)>;

// The first built-in function that occurs in the code (FILE_EXISTS, BCODE_CUSTMod11,
// BCODE_PZNMod11, BCODE_C39Mod43, BCODE_C39FAMod43, BCODE_CBarMod16, BCODE_EAN13) is evaluated
// for its first call; every occurrence of that call text becomes the result, put in as a
// literal of the language. The code is unchanged when no function occurs, its call has no
// ")" or BCODE_CUSTMod11 has fewer than two arguments.
CString ApplyBuiltinScriptFunction(const CString& strLanguage, const CString& strCode,
                                   const ScriptArgumentExpander& expand, const ScriptFileProbe& exists);

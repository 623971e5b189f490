#pragma once
// Puts data values into script source as literals the script cannot escape. Where a token
// such as "[curValue]" stands in code, a value that reads completely as a decimal number goes
// in as a number literal and any other value as a string literal of the script's language;
// inside a string (or a JScript template or regular expression) the value goes in escaped for
// that place. Tokens inside comments stay as they are.
#include "cstring.h"

#include <utility>
#include <vector>

using CScriptTokenValues = std::vector<std::pair<CString, CString>>;

// Replaces every occurrence of each token by its value; at one place the first token of the
// list that matches wins. strLanguage is "VBScript" or "JScript" (any other name is JScript).
CString ScriptInsertValues(const CString& strLanguage, const CString& strScript, const CScriptTokenValues& tokens);
CString ScriptInsertValue(const CString& strLanguage, const CString& strScript, const CString& strToken,
                          const CString& strValue);

// The literals themselves, for code positions.
CString JsLiteral(const CString& strValue);
CString VbsLiteral(const CString& strValue);
// The decimal number a value reads as completely, in a form both languages read the same
// ("007" -> "7", "-.5" -> "-0.5"); empty when the value is not such a number.
CString CanonicalNumberText(const CString& strValue);

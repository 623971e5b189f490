#pragma once
// Small text helpers of the template: splitting, record-offset suffixes of names and new ids.
#include "cstring.h"

class CStringArray;

// Empties the array; an empty text gives no pieces, an empty separator the whole text as one
// piece; otherwise every piece between separators (empty ones included) and the piece after
// the last separator. Answers the number of pieces.
int SplitString(const CString& strText, CStringArray& arParts, const CString& strSeparator);

// A name carries a record offset when its last "." is immediately followed by its last "#":
// "Total.#2". StripRecordOffset gives the name before that "."; ParseRecordOffset the
// integer after the "#" (optional sign and decimal digits, 0 when none, kept within the int
// range). Names without the suffix give themselves and 0.
CString StripRecordOffset(const CString& strName);
int ParseRecordOffset(const CString& strName);

// The process-wide text between a shared value's name and its record offset (".#" once a
// template has been made).
CString& TheShareKeySeparator();

// The text form of a new random UUID: 36 lower-case characters "xxxxxxxx-xxxx-4xxx-yxxx-...".
CString NewUuidString();

#pragma once
// Reading and writing of the counted text lists inside the template's records: an int count,
// then the texts. A count that the remaining bytes cannot hold is an archive error.
#include "coll.h"
#include "exception.h"

#include <functional>

class CArchive;

// An archive error whose message is its reason alone, in words for the user; the loader puts
// the file's name in front.
class CTemplateFileError : public CArchiveException {
public:
    CTemplateFileError(int nCause, const CString& strReason);
};

// The bytes of the file before the next one to read.
ULONGLONG GetReadOffset(const CArchive& ar);
// Reads one record of a template file; an archive error becomes one that names the record and
// the byte where reading stopped ("truncated in the pages at byte 18204").
void ReadTemplateRecord(CArchive& ar, const char16_t* pszRecord, const std::function<void()>& fnRead);

void WriteCountedStrings(CArchive& ar, const CStringArray& arTexts);
void WriteCountedStrings(CArchive& ar, const CStringList& listTexts);
// Replace the contents with the texts read.
void ReadCountedStrings(CArchive& ar, CStringArray& arTexts);
void ReadCountedStrings(CArchive& ar, CStringList& listTexts);
// The int count of a record's list, checked against the bytes left (nMinBytes per entry).
int ReadRecordCount(CArchive& ar, unsigned nMinBytes);

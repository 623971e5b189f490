#pragma once
// Reading and writing of the counted text lists inside the template's records: an int count,
// then the texts. A count that the remaining bytes cannot hold is an archive error.
#include "coll.h"

class CArchive;

void WriteCountedStrings(CArchive& ar, const CStringArray& arTexts);
void WriteCountedStrings(CArchive& ar, const CStringList& listTexts);
// Replace the contents with the texts read.
void ReadCountedStrings(CArchive& ar, CStringArray& arTexts);
void ReadCountedStrings(CArchive& ar, CStringList& listTexts);
// The int count of a record's list, checked against the bytes left (nMinBytes per entry).
int ReadRecordCount(CArchive& ar, unsigned nMinBytes);

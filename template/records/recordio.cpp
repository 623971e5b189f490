#include "records/recordio.h"

#include "archive.h"

void WriteCountedStrings(CArchive& ar, const CStringArray& arTexts)
{
    ar << static_cast<LONG>(arTexts.GetSize());
    for (INT_PTR i = 0; i < arTexts.GetSize(); ++i)
        ar << arTexts[i];
}

void WriteCountedStrings(CArchive& ar, const CStringList& listTexts)
{
    ar << static_cast<LONG>(listTexts.GetCount());
    for (POSITION pos = listTexts.GetHeadPosition(); pos;)
        ar << listTexts.GetNext(pos);
}

int ReadRecordCount(CArchive& ar, unsigned nMinBytes)
{
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative count");
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), nMinBytes);
    return nCount;
}

void ReadCountedStrings(CArchive& ar, CStringArray& arTexts)
{
    arTexts.RemoveAll();
    const int nCount = ReadRecordCount(ar, 1);
    for (int i = 0; i < nCount; ++i) {
        CString str;
        ar >> str;
        arTexts.Add(str);
    }
}

void ReadCountedStrings(CArchive& ar, CStringList& listTexts)
{
    listTexts.RemoveAll();
    const int nCount = ReadRecordCount(ar, 1);
    for (int i = 0; i < nCount; ++i) {
        CString str;
        ar >> str;
        listTexts.AddTail(str);
    }
}

#include "records/recordio.h"

#include "archive.h"
#include "file.h"

CTemplateFileError::CTemplateFileError(int nCause, const CString& strReason) : CArchiveException(nCause)
{
    SetMessage(strReason);
}

void ReadTemplateRecord(CArchive& ar, const char16_t* pszRecord, const std::function<void()>& fnRead)
{
    try {
        fnRead();
    } catch (const CTemplateFileError&) {
        throw;
    } catch (const CArchiveException& e) {
        const bool bCut = e.m_cause == CArchiveException::endOfFile;
        CString strReason;
        strReason.Format(u"%s in the %s at byte %llu", bCut ? u"truncated" : u"damaged", pszRecord,
                         static_cast<unsigned long long>(GetReadOffset(ar)));
        if (!bCut)
            strReason += u": " + e.GetReason();
        throw CTemplateFileError(e.m_cause, strReason);
    }
}

ULONGLONG GetReadOffset(const CArchive& ar)
{
    const ULONGLONG nRemaining = ar.GetRemaining();
    const ULONGLONG nLength = ar.GetFile() ? ar.GetFile()->GetLength() : nRemaining;
    return nLength > nRemaining ? nLength - nRemaining : 0;
}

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

#include "fotabletemplate.h"

#include "archive.h"
#include "file.h"

#include <QSaveFile>

IMPLEMENT_SERIAL(FOPTableTemplate, CObject, 0)

FOPTableTemplate::FOPTableTemplate(const CString& strName) : m_strName(strName) {}

FOPTableTemplate::FOPTableTemplate(const FOPTableTemplate& other) : CObject(), m_strName(other.m_strName)
{
    m_TopCell.CopyFrom(other.m_TopCell);
    m_BottomCell.CopyFrom(other.m_BottomCell);
    m_LeftCell.CopyFrom(other.m_LeftCell);
    m_RightCell.CopyFrom(other.m_RightCell);
    m_BodyCell.CopyFrom(other.m_BodyCell);
    m_TopLeftCell.CopyFrom(other.m_TopLeftCell);
    m_TopRightCell.CopyFrom(other.m_TopRightCell);
    m_BottomRightCell.CopyFrom(other.m_BottomRightCell);
    m_BottomLeftCell.CopyFrom(other.m_BottomLeftCell);
}

void FOPTableTemplate::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
    for (CFOPTableCell* p : {&m_TopCell, &m_BottomCell, &m_LeftCell, &m_RightCell, &m_BodyCell, &m_TopLeftCell,
                             &m_TopRightCell, &m_BottomRightCell, &m_BottomLeftCell})
        p->Serialize(ar);
}

FOPTableTemplate* FOPTableTemplate::Clone() const { return new FOPTableTemplate(*this); }

BOOL FOPTableTemplate::SaveToFile(LPCTSTR lpszPath)
{
    try {
        CMemFile mem;
        {
            CArchive ar(&mem, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE> bytes = mem.GetBytes();
        QSaveFile out(QString::fromStdString(CString(lpszPath).ToUtf8()));
        if (!out.open(QIODevice::WriteOnly))
            return FALSE;
        const auto nSize = static_cast<qint64>(bytes.size());
        if (out.write(reinterpret_cast<const char*>(bytes.data()), nSize) != nSize)
            return FALSE;
        return out.commit() ? TRUE : FALSE;
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL FOPTableTemplate::LoadFromFile(LPCTSTR lpszPath)
{
    auto* pFile = new CFile;
    if (!pFile->Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) {
        delete pFile;
        return FALSE;
    }
    try {
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
    } catch (const CException&) {
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    ReleaseFile(pFile, FALSE);
    return TRUE;
}

void FOPTableTemplate::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            pFile->Close();
        } catch (const CException&) {
            pFile->Abort();
        }
    }
    delete pFile;
}

void FOApplyCellStyle(CFOPTableCell& cell, const CFOPTableCell& style)
{
    cell.m_crFill = style.m_crFill;
    cell.m_bPatternTransparent = style.m_bPatternTransparent;
    cell.m_nFillType = style.m_nFillType;
    cell.m_crPattern = style.m_crPattern;
    cell.m_strFaceName = style.m_strFaceName;
    cell.m_bVerticalFont = style.m_bVerticalFont;
    cell.m_fPointSize = style.m_fPointSize;
    cell.m_nFontHeight = style.m_nFontHeight;
    cell.m_crText = style.m_crText;
    cell.m_nWeight = style.m_nWeight;
    cell.m_bItalic = style.m_bItalic;
    cell.m_bUnderline = style.m_bUnderline;
    cell.m_bStrikeOut = style.m_bStrikeOut;
    cell.m_nHorzAlign = style.m_nHorzAlign;
    cell.m_nVertAlign = style.m_nVertAlign;
    cell.m_bWordWrap = style.m_bWordWrap;
    cell.m_bUseFormat = style.m_bUseFormat;
    cell.m_strFormat = style.m_strFormat;
    FOPCellFrame* pFrame = cell.GetFrame();
    const FOPCellFrame* pStyle = style.GetFrame();
    pFrame->m_LeftLine = pStyle->m_LeftLine;
    pFrame->m_RightLine = pStyle->m_RightLine;
    pFrame->m_TopLine = pStyle->m_TopLine;
    pFrame->m_BottomLine = pStyle->m_BottomLine;
    cell.ReleaseBrush();
    cell.ReleaseFont();
}

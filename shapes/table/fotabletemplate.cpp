#include "fotabletemplate.h"

#include "archive.h"
#include "page/foarchivefile.h"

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

// The record goes through a file beside the target, moved over it once whole.
BOOL FOPTableTemplate::SaveToFile(LPCTSTR lpszPath)
{
    return FOStoreArchiveFile(
        CString(lpszPath), [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

// An empty file reads nothing; a broken record gives FALSE. The record is read into a fresh
// template first, so that a broken file leaves this one as it was.
BOOL FOPTableTemplate::LoadFromFile(LPCTSTR lpszPath)
{
    FOPTableTemplate trial;
    bool bRead = false;
    if (!FOLoadArchiveFile(
            CString(lpszPath),
            [&trial, &bRead](CArchive& ar) {
                trial.Serialize(ar);
                bRead = true;
            },
            [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }))
        return FALSE;
    if (!bRead)
        return TRUE;
    m_strName = trial.m_strName;
    const CFOPTableCell* from[] = {&trial.m_TopCell,      &trial.m_BottomCell,      &trial.m_LeftCell,
                                   &trial.m_RightCell,    &trial.m_BodyCell,        &trial.m_TopLeftCell,
                                   &trial.m_TopRightCell, &trial.m_BottomRightCell, &trial.m_BottomLeftCell};
    CFOPTableCell* to[] = {&m_TopCell,      &m_BottomCell,      &m_LeftCell,
                           &m_RightCell,    &m_BodyCell,        &m_TopLeftCell,
                           &m_TopRightCell, &m_BottomRightCell, &m_BottomLeftCell};
    for (int i = 0; i < 9; ++i) {
        to[i]->CopyFrom(*from[i]);
        to[i]->m_nVersion = from[i]->m_nVersion;
    }
    return TRUE;
}

void FOPTableTemplate::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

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

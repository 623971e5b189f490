#pragma once
// A named set of nine cell styles for tables: four corners, the four border rows and columns
// between them, and the body.
#include "fotablecell.h"

class CFile;

class FOPTableTemplate : public CObject {
    DECLARE_SERIAL(FOPTableTemplate)
public:
    explicit FOPTableTemplate(const CString& strName = CString(u"Template"));
    FOPTableTemplate(const FOPTableTemplate& other);
    FOPTableTemplate& operator=(const FOPTableTemplate&) = delete;

    // The name, then the nine cells' stored forms (no class records) in member order.
    void Serialize(CArchive& ar) override;
    virtual FOPTableTemplate* Clone() const;
    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    CFOPTableCell GetTopCell() const { return m_TopCell; }
    CFOPTableCell GetBottomCell() const { return m_BottomCell; }
    CFOPTableCell GetLeftCell() const { return m_LeftCell; }
    CFOPTableCell GetRightCell() const { return m_RightCell; }
    CFOPTableCell GetBodyCell() const { return m_BodyCell; }
    CFOPTableCell GetTopLeftCell() const { return m_TopLeftCell; }
    CFOPTableCell GetTopRightCell() const { return m_TopRightCell; }
    CFOPTableCell GetBottomRightCell() const { return m_BottomRightCell; }
    CFOPTableCell GetBottomLeftCell() const { return m_BottomLeftCell; }

    CString m_strName;
    CFOPTableCell m_TopCell;
    CFOPTableCell m_BottomCell;
    CFOPTableCell m_LeftCell;
    CFOPTableCell m_RightCell;
    CFOPTableCell m_BodyCell;
    CFOPTableCell m_TopLeftCell;
    CFOPTableCell m_TopRightCell;
    CFOPTableCell m_BottomRightCell;
    CFOPTableCell m_BottomLeftCell;
};

// The cell takes the style's fill, font, colours, alignment, wrap, format and border lines;
// its row, column, spans, merge flag, text, picture file, owner and frame rectangle stay.
void FOApplyCellStyle(CFOPTableCell& cell, const CFOPTableCell& style);

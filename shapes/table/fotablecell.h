#pragma once
// One cell of the table shape: its slot and spans in the grid, its text, fill, font and
// alignment, an optional picture file, a value-format name, and its frame with four border
// lines. Cells are stored by their table without class records.
#include "cstring.h"
#include "geometry.h"
#include "object.h"

class CArchive;
class CBrush;
class CDC;
class CFont;
class CPen;
class CFOBrushObject;
class CFODrawImage;
class CFOFontObject;
class CFODataModel;
class CFOPTableShape;
class CStringArray;
class QImage;

// One border line of a cell: colour, drawn thickness, pen width and style.
class FOPCellBorderLine {
public:
    // Colour 0, style 0, width 1.
    FOPCellBorderLine();

    // The dash style for a pen: 1-4 as they are, everything else (the double line 5 too) 0.
    int GetStyle() const;
    // Takes 0-4 only; 5 and other codes leave the style unchanged.
    void SetStyle(const int& nCode);
    // The thickness follows: 2 x width + 1 for a double line of positive width, else the width.
    void SetWidth(int nWidth);
    // Same style, colour and width; the thickness is not compared.
    BOOL IsEqual(const FOPCellBorderLine& other) const;
    // Thickness, width, colour, style; read as stored.
    void Serialize(CArchive& ar);

    // A new geometric flat-capped mitred pen of the line's dashes, owned by the caller; a width
    // of -1 is taken as 1.
    static CPen* CreatePen(const FOPCellBorderLine& line, int nWidth, COLORREF crColor);

    COLORREF m_crColor;
    int m_nThickness;
    int m_nWidth;
    int m_nStyle;  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 double
};

// A cell's rectangle on the page, its layout values and its four border lines (left, right,
// top, bottom, in that order everywhere).
class FOPCellFrame {
public:
    FOPCellFrame();
    // The rectangle (x, y, x + w, y + h), each truncated.
    FOPCellFrame(double x, double y, double w, double h);
    // The kept height is not carried (CopyFrom carries it).
    FOPCellFrame(const FOPCellFrame& other);
    FOPCellFrame& operator=(const FOPCellFrame& other) { return CopyFrom(other); }
    virtual ~FOPCellFrame() = default;

    FOPCellFrame* Clone() const;
    void Clear();
    FOPCellFrame& CopyFrom(const FOPCellFrame& other);
    void SetBorderColor(const COLORREF& cr);
    // Four lines, the rectangle, the four layout values; the kept height is not stored.
    void Serialize(CArchive& ar);
    // Top, bottom, left and right lines around the rectangle; thin top and left lines are left
    // to the table.
    void DrawBorders(CDC* pDC, const RECT& rc) const;

    RECT m_rcCell;
    double m_dLayout[4];
    double m_dKeptHeight;
    FOPCellBorderLine m_LeftLine;
    FOPCellBorderLine m_RightLine;
    FOPCellBorderLine m_TopLine;
    FOPCellBorderLine m_BottomLine;
};

class CFOPTableCell : public CObject {
    DECLARE_SERIAL(CFOPTableCell)
public:
    // The format number a cell writes.
    static constexpr int kCurrentFormat = 6;

    // Row 2, column 2, no table.
    CFOPTableCell();
    // Enters itself into the table's grid at (row, column).
    CFOPTableCell(CFOPTableShape* pTable, int nRow, int nCol);
    // No table and no registration: snapshot copies.
    CFOPTableCell(int nRow, int nCol);
    CFOPTableCell(const CFOPTableCell& other);
    CFOPTableCell& operator=(const CFOPTableCell&) = delete;
    ~CFOPTableCell() override;

    void Serialize(CArchive& ar) override;

    virtual CFOPTableCell* Clone() const;
    virtual void SetFrame(const FOPCellFrame& frame, BOOL bNotify);
    virtual void MoveCell(int nUnused1, int nUnused2, BOOL bNotify);
    // Hooks for derived cells; the table broadcasts the first four and calls the fifth on each
    // cell its layout recalculation lays out.
    virtual void CellHookA(int nCode);
    virtual void CellHookB();
    virtual void CellHookC();
    virtual void CellHookD(int nValue);
    virtual void CellHookE();
    // DrawText flags: word break and the horizontal alignment, or one line placed by both
    // alignments when word wrap is off.
    virtual UINT GetTextFormat() const;
    // The fill, picture and text in the normal look (mode non-zero: the table is being edited)
    // and in the selection look.
    virtual void DrawBody(CDC* pDC, int nMode, CFODataModel* pPage);
    virtual void DrawSelectedBody(CDC* pDC, int nMode, CFODataModel* pPage);
    // Draws the text broken into lines inside the rectangle, clipped to it.
    virtual int DrawCellText(CDC* pDC, const CString& strText, const RECT* pRect, const COLORREF* pcrColor,
                             UINT nFormat);
    // The lines the text takes in the rectangle with the DC's font; answers their number.
    virtual int BreakTextIntoLines(CDC* pDC, CString strText, RECT rect, CStringArray* pLines);
    // Window style of the in-place editor for this cell.
    virtual DWORD GetEditCtrlStyle() const;
    virtual int GetHorzAlign() const { return m_nHorzAlign; }
    // A new brush of the fill members, owned by the caller.
    virtual CBrush* CreateFillBrush(int nUnused);
    // A new font of the font members, owned by the caller.
    virtual CFont* CreateCellFont(CDC* pDC);
    virtual int PointSizeToHeight(const float* pfSize, CDC* pDC, BOOL bVertical);
    virtual int HeightToPointSize(const int* pnHeight, CDC* pDC, BOOL bVertical);

    // Draws the body of the cell; bEditing is set while the table's editor is open.
    void Draw(CDC* pDC, BOOL bEditing, CFOPTableShape* pTable);
    // The text the cell shows: the raw text while an editable cell is edited (mode 1), else
    // with the page's values put in once for each "[name]", the table aggregates evaluated and
    // the value format applied.
    CString GetDisplayText(CFODataModel* pPage, int nMode, CString strText);
    // The cell's positioned HTML block, texts escaped.
    CString GetHtml(CFODataModel* pPage);
    // The CSS of the top border line, "" when it is thinner than 1.
    CString GetBorderCss() const;
    // Loads the picture file (resolved under the template's folders, a regular raster file of
    // at most 64 MB); the former picture is released first. Nothing on failure.
    void LoadPicture();
    const QImage* GetLoadedPicture() const { return m_pImage; }

    // Every copied member of the other cell; the visited flag and the format number stay.
    CFOPTableCell& CopyFrom(const CFOPTableCell& other);
    BOOL IsAt(int nRow, int nCol) const { return nRow == m_nRow && nCol == m_nCol; }
    void Invalidate();
    FOPCellFrame* GetFrame() { return &m_Frame; }
    const FOPCellFrame* GetFrame() const { return &m_Frame; }

    // Insets from the drawn thickness of the border lines.
    double GetLeftInset() const;
    double GetTopInset() const;
    double GetRightInset() const;
    double GetBottomInset() const;

    CString GetCellText() const { return m_strText; }
    void SetCellText(const CString& strText) { m_strText = strText; }
    CString GetFontName() const { return m_strFaceName; }
    // The name handed to the page's value formatting, and the flag that asks for it: the cell's
    // text goes through the page's formatting when the flag is 1 and the name is not empty.
    const CString& GetFormatName() const { return m_strFormat; }
    BOOL IsUseFormat() const { return m_bUseFormat; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nCol; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetFillColor(COLORREF cr)
    {
        m_crFill = cr;
        ReleaseBrush();
    }
    CFOPTableShape* GetTable() const { return m_pTable; }
    // The spans flag from the spans.
    void UpdateMergedFlag() { m_bMerged = (m_nRowSpan > 1 || m_nColSpan > 1) ? TRUE : FALSE; }

    // Setters that drop the cache depending on them.
    void SetFillType(const int& nType);
    void SetFontName(LPCTSTR lpszName);
    void SetFontFlags(BOOL bVertical);
    // Sizes outside 1..1638 are ignored.
    void SetFontPointSize(const float* pfSize, CDC* pDC);
    void SetTextColor(const COLORREF& cr);
    // Weights outside 0..1000 are ignored.
    void SetFontWeight(const int& nWeight);

    void ReleaseBrush();
    void ReleaseFont();
    // The cached fill brush, interned in the kit's brush cache; owned by the cell's brush object.
    CBrush* GetFillBrush(CDC* pDC);
    // The cached font, owned by the cell (or by its shared font object).
    CFont* GetCellFont(CDC* pDC);

    int m_nRow;
    int m_nCol;
    int m_nRowSpan;
    int m_nColSpan;
    BOOL m_bMerged;
    BOOL m_bVisited;
    BOOL m_bEditable;
    BOOL m_bSelected;
    int m_nVersion;
    CFODrawImage* m_pPicture;  // the picture of the image file once drawing has loaded it
    int m_nPictureWidth;
    int m_nPictureHeight;
    CString m_strImageFile;
    FOPCellFrame m_Frame;
    CString m_strText;
    COLORREF m_crFill;
    BOOL m_bPatternTransparent;
    int m_nFillType;  // 0 hollow, 1 fill colour, 2 pattern colour, 3-41 patterns, others none
    int m_nAux1;
    CFOBrushObject* m_pBrushObject;
    COLORREF m_crPattern;
    CString m_strFaceName;
    BOOL m_bVerticalFont;
    float m_fPointSize;
    int m_nFontHeight;
    COLORREF m_crText;
    int m_nWeight;
    BOOL m_bItalic;
    BOOL m_bUnderline;
    BOOL m_bStrikeOut;
    CFOFontObject* m_pFontObject;
    CFont* m_pFont;
    int m_nHorzAlign;  // 0 left, 1 centre, 2 right
    int m_nVertAlign;  // 0 top, 1 centre, 2 bottom
    BOOL m_bWordWrap;
    int m_nAux2;
    CString m_strAux;
    BOOL m_bUseFormat;
    CString m_strFormat;
    CFOPTableShape* m_pTable;

private:
    void InitMembers(int nRow, int nCol);
    void DrawPicture(CDC* pDC, const RECT& rc);

    QImage* m_pImage = nullptr;  // the decoded picture file
    void ReleasePicture();
};

// The kit-wide option that makes cells take their fonts from the kit's font cache; off unless
// a program switches it on.
BOOL FOGetShareCellFonts();
void FOSetShareCellFonts(BOOL bShare);

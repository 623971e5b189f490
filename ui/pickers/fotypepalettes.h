#pragma once
// The bullet, gradient, brush and image palettes and their cells.
#include "pickers/fopalettecontrol.h"

#include <array>
#include <memory>

class CBrush;
class CImageList;

// What every type cell holds: its rectangle, value and inset.
class CFOTypeCellBase : public CObject {
public:
    void Serialize(CArchive& ar) override;
    // The rectangle's pixels, right and bottom edges excluded.
    virtual BOOL HitTest(CPoint point);
    virtual void PrepareDC(CDC* pDC);
    virtual void Draw(CDC* pDC) = 0;
    virtual void DrawSelection(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);
    void SetValue(const int& nValue);

    CRect m_rect;
    int m_nValue = 0;
    int m_nInset = 1;

protected:
    // The sunken frame every cell ends with.
    static void DrawSunkenFrame(CDC* pDC, CRect r);
    virtual void OnValueChanged() {}
};

class CFOBulletTypeCellObj : public CFOTypeCellBase {
    DECLARE_SERIAL(CFOBulletTypeCellObj)
public:
    void Draw(CDC* pDC) override { Draw(pDC, nullptr); }
    void Draw(CDC* pDC, CImageList* pImages);
    void DrawSelection(CDC* pDC) override;
};

// The gradient and brush cells: two colours and a brush made when first needed.
class CFOColoredTypeCellBase : public CFOTypeCellBase {
public:
    ~CFOColoredTypeCellBase() override;
    void SetForeColor(const COLORREF& crColor);
    void SetBackColor(const COLORREF& crColor);
    CBrush* GetBrush();
    void ReleaseBrush();

    COLORREF m_crFore = RGB(0, 128, 255);
    COLORREF m_crBack = RGB(255, 0, 0);

protected:
    virtual CBrush* CreateBrush();
    void OnValueChanged() override { ReleaseBrush(); }
    // Background the back colour, text the fore colour, opaque: r is the rectangle moved in by
    // the inset at its left and top.
    CRect BeginColored(CDC* pDC);

    std::unique_ptr<CBrush> m_pOwnedBrush;
    CBrush* m_pBrush = nullptr;
};

class CFOGradientTypeCellObj : public CFOColoredTypeCellBase {
    DECLARE_SERIAL(CFOGradientTypeCellObj)
public:
    void PrepareDC(CDC* pDC) override;
    void Draw(CDC* pDC) override;
};

class CFOBrushTypeCellObj : public CFOColoredTypeCellBase {
    DECLARE_SERIAL(CFOBrushTypeCellObj)
public:
    CFOBrushTypeCellObj();
    void PrepareDC(CDC* pDC) override;
    void Draw(CDC* pDC) override;

    CString m_strText;

protected:
    CBrush* CreateBrush() override;
};

class CFOImageTypeCellObj : public CFOTypeCellBase {
    DECLARE_SERIAL(CFOImageTypeCellObj)
public:
    void Draw(CDC* pDC) override;

    COLORREF m_crFore = RGB(0, 128, 255);
    COLORREF m_crBack = RGB(255, 0, 0);
};

// A palette of type cells in a grid of columns and rows, with an optional caption below.
class CFOTypePaletteBase : public CFOPaletteControlBase {
public:
    CFOTypePaletteBase(UINT nSelectMessage, int nMargin, int nColumns, int nRows);

    void Recalc() override;
    void LayoutGrid(CRect rcGrid) override;
    void LayoutCells() override;
    void Draw(CDC* pDC) override;
    void DrawCustomButton(CDC* pDC, BOOL bIgnored) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    int GetCellValue(int nIndex) const override { return CellAt(nIndex).m_nValue; }
    BOOL CellHitTest(int nIndex, CPoint point) const override;
    CRect GetCellBounds(int nIndex) const override { return CellAt(nIndex).m_rect; }
    // The text the caption shows now (empty when none is drawn).
    CString GetCaptionText() const;

    int m_nColumns;
    int m_nRows;
    CRect m_rcCaption;

protected:
    virtual CFOTypeCellBase& CellAt(int nIndex) = 0;
    const CFOTypeCellBase& CellAt(int nIndex) const { return const_cast<CFOTypePaletteBase*>(this)->CellAt(nIndex); }
    // The value cell i gets.
    virtual int ValueOfCell(int nIndex) const { return nIndex; }
    virtual void DrawCell(CDC* pDC, int nIndex) { CellAt(nIndex).Draw(pDC); }
    // No caption: the bullet palette.
    virtual BOOL HasCaption() const { return TRUE; }
    // The caption of the cell index, after the visual proxy's hook; FALSE when none is drawn.
    virtual BOOL CaptionFor(int nIndex, CString& strText) const;
    virtual void DrawBackground(CDC* pDC);
    void InvalidateSelectionExtras() override;
    void SetCellColors(const COLORREF* pcrFore, const COLORREF* pcrBack);

    CString m_strCaptionFormat;
    int m_nStripHeight = 6;
    COLORREF m_crStrip;
};

class CFOBulletTypeControl : public CFOTypePaletteBase {
    DECLARE_SERIAL(CFOBulletTypeControl)
public:
    CFOBulletTypeControl();
    ~CFOBulletTypeControl() override;
    void Recalc() override;
    int GetCellCount() const override { return 8; }
    CImageList* GetImageList() const { return m_pImages.get(); }

protected:
    CFOTypeCellBase& CellAt(int nIndex) override { return m_cells[static_cast<size_t>(nIndex)]; }
    void DrawCell(CDC* pDC, int nIndex) override;
    BOOL HasCaption() const override { return FALSE; }
    BOOL ReportsDrag() const override { return FALSE; }

    std::array<CFOBulletTypeCellObj, 8> m_cells;
    std::unique_ptr<CImageList> m_pImages;
};

class CFOGradientTypeControl : public CFOTypePaletteBase {
    DECLARE_SERIAL(CFOGradientTypeControl)
public:
    CFOGradientTypeControl();
    int GetCellCount() const override { return 36; }
    void SetStartColor(const COLORREF& crColor) { SetCellColors(&crColor, nullptr); }
    void SetEndColor(const COLORREF& crColor) { SetCellColors(nullptr, &crColor); }
    CFOGradientTypeCellObj& GetCell(int nIndex) { return m_cells[static_cast<size_t>(nIndex)]; }

protected:
    CFOTypeCellBase& CellAt(int nIndex) override { return m_cells[static_cast<size_t>(nIndex)]; }
    int ValueOfCell(int nIndex) const override { return nIndex < 20 ? nIndex : nIndex + 73; }
    BOOL CaptionFor(int nIndex, CString& strText) const override;

    std::array<CFOGradientTypeCellObj, 36> m_cells;
};

class CFOBrushTypeControl : public CFOTypePaletteBase {
    DECLARE_SERIAL(CFOBrushTypeControl)
public:
    CFOBrushTypeControl();
    int GetCellCount() const override { return 42; }
    void SetForeColor(const COLORREF& crColor) { SetCellColors(&crColor, nullptr); }
    void SetBackColor(const COLORREF& crColor) { SetCellColors(nullptr, &crColor); }
    // The halftone in button shadow on button face.
    virtual void DrawGripper(CDC* pDC, CRect rect);
    CFOBrushTypeCellObj& GetCell(int nIndex) { return m_cells[static_cast<size_t>(nIndex)]; }

protected:
    CFOTypeCellBase& CellAt(int nIndex) override { return m_cells[static_cast<size_t>(nIndex)]; }
    BOOL CaptionFor(int nIndex, CString& strText) const override;
    void DrawBackground(CDC* pDC) override;

    std::array<CFOBrushTypeCellObj, 42> m_cells;
};

class CFOImageTypeControl : public CFOTypePaletteBase {
    DECLARE_SERIAL(CFOImageTypeControl)
public:
    CFOImageTypeControl();
    int GetCellCount() const override { return 30; }

protected:
    CFOTypeCellBase& CellAt(int nIndex) override { return m_cells[static_cast<size_t>(nIndex)]; }
    BOOL CaptionFor(int nIndex, CString& strText) const override;

    std::array<CFOImageTypeCellObj, 30> m_cells;
};

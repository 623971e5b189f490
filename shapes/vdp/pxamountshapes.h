#pragma once
// The amount shapes: the amount written out in words (Chinese financial capitals or English),
// the cheque grid with one digit per cell under the place names, and the boxes with one
// character of the formatted amount each. All three show the bound value of the record and
// edit it in the number in-place editor.
#include "forms/foeditboxshape.h"
// The number editor's child window id.
#include "forms/foformedits.h"

class CPXCapitalShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXCapitalShape)
public:
    static constexpr int kTypeId = 613;

    CPXCapitalShape();
    // The edit-box part, then symbol, decimals and negative permission.
    CPXCapitalShape(const CPXCapitalShape& other);
    CPXCapitalShape& operator=(const CPXCapitalShape&) = delete;

    CFODrawShape* Copy() const override;
    // The edit box's record, then the symbol (int32), decimals and negative permission.
    void Serialize(CArchive& ar) override;
    // The amount in words, or the text unchanged when it is a "[name]" or no number.
    void DrawEditContent(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;

    // The text the shape shows for the value: words in the language of the user interface.
    CString GetAmountText(const CString& strValue) const;

    char16_t m_chSymbol = u'$';
    int m_nDecimals = 2;
    int m_nAllowNegative = 1;
};

// What the two digit grids share: the members, their record and the cell drawing.
class CPXAmountGridShape : public CFOEditBoxShape {
    DECLARE_DYNAMIC(CPXAmountGridShape)
public:
    CPXAmountGridShape();
    CPXAmountGridShape(const CPXAmountGridShape& other);
    CPXAmountGridShape& operator=(const CPXAmountGridShape&) = delete;

    // The edit box's record, then the symbol text, symbol cell, integer digits and decimals.
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;

    virtual int GetCellCount() const;
    // The characters the cells show for the value; every cell "#" when they do not fit.
    virtual CString GetCellText(const CString& strValue) const;
    // The lines and heading of the grid, then the content.
    virtual void DrawGrid(CDC* pDC);
    // One character per cell, right-aligned in the rectangle.
    void DrawCellChars(CDC* pDC, const CString& strText, const CRect& rect);

    int m_nSymbolCell = 1;
    CString m_strSymbol = u"$";
    int m_nIntegerDigits = 6;
    int m_nDecimals = 2;

protected:
    // The value text without the symbol member.
    CString ValueWithoutSymbol(const CString& strValue) const;
    // The text as it is when it fits the cells, else a "#" in every cell.
    CString FitCells(const CString& strText) const;
    void DrawGridLines(CDC* pDC, const CRect& rc, int nTop);
    BOOL m_bHoldContent = FALSE;
};

class CPXCurrencyCnControl : public CPXAmountGridShape {
    DECLARE_SERIAL(CPXCurrencyCnControl)
public:
    static constexpr int kTypeId = 620;

    CPXCurrencyCnControl();
    CPXCurrencyCnControl(const CPXCurrencyCnControl& other) = default;

    CFODrawShape* Copy() const override;
    int GetCellCount() const override;
    // The currency text of the settings' format with its separators removed.
    CString GetCellText(const CString& strValue) const override;
    void DrawGrid(CDC* pDC) override;
    void DrawEditContent(CDC* pDC) override;
    // The last cell-count place names of "千百十亿千百十万千百十元角分" that end at the last decimal.
    CString GetHeadingText() const;
};

class CPXCurrencyControl : public CPXAmountGridShape {
    DECLARE_SERIAL(CPXCurrencyControl)
public:
    static constexpr int kTypeId = 614;

    CPXCurrencyControl();
    CPXCurrencyControl(const CPXCurrencyControl& other) = default;

    CFODrawShape* Copy() const override;
    int GetCellCount() const override;
    // The value with the decimals member, the symbol in front with the symbol cell.
    CString GetCellText(const CString& strValue) const override;
    void DrawGrid(CDC* pDC) override;
    void DrawEditContent(CDC* pDC) override;
};

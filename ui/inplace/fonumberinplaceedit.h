#pragma once
// The number in-place editors: a decimal number with a fixed number of decimals (filtered
// typing, the fixed format on focus changes), the same with a calculator button, and the
// integer editor with spin buttons that wrap around at the bounds.
#include "inplace/foinplaceedit.h"

class CFOInplaceTextButton;
class CFOInplaceSpinUpButton;
class CFOInplaceSpinDownButton;

// Reads a number leniently: parentheses or a "-" before or after it make it negative, ","
// marks thousands, the last "." the decimals. TRUE for an empty text (0) or when a number was
// found.
BOOL FOParseNumberText(const CString& strText, double& dValue, BOOL& bNegative);

class CFONumberInplaceEdit : public CFOInplaceEdit {
public:
    explicit CFONumberInplaceEdit(CFODrawShape* pShape = nullptr);
    using CFOInplaceEdit::GetText;

    // The value, the decimals ("." only when above 0) and whether a minus may be typed (1);
    // the displayed text is printed anew.
    void SetFormat(double dValue, int nDecimals, int nAllowNegative) { ApplyFormat(dValue, nDecimals, nAllowNegative); }
    virtual void ApplyFormat(double dValue, int nDecimals, int nAllowNegative);
    void SetNumberFormat(double dValue, int nDecimals, int nAllowNegative) override
    {
        SetFormat(dValue, nDecimals, nAllowNegative);
    }
    // The value printed with "%.<decimals>f".
    CString FormatValue(double dValue) const;
    // Stores and shows the value.
    void SetValue(double dValue);
    double GetValue() const { return m_dValue; }
    const CString& GetText() const { return m_strText; }
    int GetDecimals() const { return m_nDecimals; }
    int GetAllowNegative() const { return m_nAllowNegative; }

    // Whether the typed character may replace the selection [nStart, nEnd) of the text: control
    // keys, digits (at most the decimals after the "."), one "." when there are decimals, and a
    // leading minus with the permission.
    BOOL AcceptChar(const CString& strText, int nStart, int nEnd, char16_t ch) const;
    // The filter of typed characters, for the text and the selection start.
    BOOL IsCharAllowed(const CString& strText, int nStart, UINT nChar) const;
    // The same for the window's text and selection.
    BOOL IsCharAllowed(UINT nChar);
    // A refused character beeps and is dropped.
    int FilterChar(UINT nChar, BOOL bCtrl) override;

protected:
    // The text read as a number (0 when it holds none) becomes the value and is shown fixed.
    void ReformatText();
    void OnEditFocusIn() override;
    void OnEditFocusOut() override;

    double m_dValue = 0.0;
    int m_nDecimals = 2;
    int m_nAllowNegative = 1;
    CString m_strText = u"0.00";
};

// The number editor with a ".." button that opens the calculator pop-up.
class CFOCalcInplaceEdit : public CFONumberInplaceEdit {
public:
    explicit CFOCalcInplaceEdit(CFODrawShape* pShape = nullptr);
    void LayoutButtons(const CRect& rect) override;
    // The pop-up under the editor, owned by its window.
    BOOL OpenCalculator(double dValue) override;
    void SetCalculatorResult(const CString& strText) override { OnCalculatorResult(strText); }
    // Parses the result: FALSE (nothing changes) when it is no number.
    BOOL OnCalculatorResult(const CString& strText);
    CFOInplaceTextButton* GetCalcButton() const { return m_pButton; }

protected:
    BOOL OnEditWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    CFOInplaceTextButton* m_pButton;
};

class CFOSpinInplaceEdit : public CFOInplaceEdit {
public:
    explicit CFOSpinInplaceEdit(CFODrawShape* pShape = nullptr);
    void SetRange(int nLower, int nUpper) override
    {
        m_nLower = nLower;
        m_nUpper = nUpper;
    }
    void SetBoundFlags(BOOL bLower, BOOL bUpper)
    {
        m_bHasLower = bLower;
        m_bHasUpper = bUpper;
    }
    void SetUseLastValue(BOOL bUse) { m_bUseLastValue = bUse; }
    int GetLastValue() const { return m_nLastValue; }
    BOOL IsHover() const { return m_bHover; }
    CFOInplaceSpinUpButton* GetUpButton() const { return m_pUp; }
    CFOInplaceSpinDownButton* GetDownButton() const { return m_pDown; }

    // One step up or down, wrapping at the bounds.
    void OnButtonClicked(CFOInplaceButton* pButton) override;
    void LayoutButtons(const CRect& rect) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& point) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& point) override;
    BOOL OnMouseLeave() override;

protected:
    CFOInplaceSpinUpButton* m_pUp;
    CFOInplaceSpinDownButton* m_pDown;
    int m_nLower = 0;
    int m_nUpper = 0;
    int m_bHasLower = 1;
    int m_bHasUpper = 1;
    int m_bUseLastValue = 1;
    int m_nLastValue = 0;
    int m_bHover = 0;
};

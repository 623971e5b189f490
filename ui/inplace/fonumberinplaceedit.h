#pragma once
// The number in-place editor of the amount shapes: its value printed with a fixed number of
// decimals, and the characters it lets the user type.
#include "cstring.h"

class CFONumberInplaceEdit {
public:
    // The value, the decimals ("." only when above 0) and whether a minus may be typed (1);
    // the displayed text is printed anew.
    void SetFormat(double dValue, int nDecimals, int nAllowNegative);
    // The value printed with "%.<decimals>f".
    const CString& GetText() const { return m_strText; }
    int GetDecimals() const { return m_nDecimals; }
    int GetAllowNegative() const { return m_nAllowNegative; }

    // Whether the typed character may replace the selection [nStart, nEnd) of the text: control
    // keys, digits (at most the decimals after the "."), one "." when there are decimals, and a
    // leading minus with the permission.
    BOOL AcceptChar(const CString& strText, int nStart, int nEnd, char16_t ch) const;

private:
    double m_dValue = 0.0;
    int m_nDecimals = 2;
    int m_nAllowNegative = 1;
    CString m_strText = u"0.00";
};

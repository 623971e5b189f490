#pragma once
// A progress bar that draws a text on the bar ("Page 3 of 10"); without a text it shows none.
#include "controls.h"

class CTextProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(CTextProgressCtrl)
public:
    // Takes over a dialog's progress control (its id stays).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    void SetRange(int nLower, int nUpper) { SetRange32(nLower, nUpper); }
    void SetBarText(const CString& strText);
    const CString& GetBarText() const { return m_strText; }
    // The bar's range.
    void GetRange(int& nLower, int& nUpper) const;

private:
    void ApplyText();
    CString m_strText;
};

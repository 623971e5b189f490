/*
 * Edits numbers in place: a decimal text with fixed decimals, the same with a calculator pop-up,
 * and an integer stepped by two buttons. The decimal editor checks a typed character against the
 * window text before the base class gets it; on both focus changes it reads the whole text back as
 * a number and prints it anew. A calculator result comes as a window message, passes the lenient
 * parser and ends in the same SetValue. The spin editor takes each step from the window text and
 * falls back on the value noted at the last mouse press when that text is empty.
 */
#include "inplace/fonumberinplaceedit.h"

#include "commdlg.h"
#include "controls.h"
#include "controls/focalculatorctrl.h"
#include "inplace/foinplacevariants.h"
#include "numtext.h"
#include "shape/fodrawshape.h"
#include "shape/foinplacebutton.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {

// The leading number of the text's first 63 characters, with a '.' whatever the program's
// locale (the editor shows and takes only that); 0 when there is none.
double NumberLeadingValue(const CString& strText) { return StringToDouble(strText.Left(63)); }

bool NumberIsDigit(TCHAR c) { return c >= u'0' && c <= u'9'; }

// The spin text's leading integer, held to the int range as a 32-bit long reads it.
long SpinTextValue(const CString& strText)
{
    // wcstol stops at the first character that is no digit, so "12ab" gives 12 and an empty text
    // 0. Where long has 64 bits, the clamp below is what holds the value to int.
    const long n = std::wcstol(std::wstring(strText.GetString(), strText.GetString() + strText.GetLength()).c_str(),
                               nullptr, 10);
    return std::clamp<long>(n, INT_MIN, INT_MAX);
}

// An empty string passes, so a number may lack its integer part (".5") or its decimals ("5").
bool NumberAllDigits(const CString& str)
{
    for (int i = 0; i < str.GetLength(); ++i)
        if (!NumberIsDigit(str[i]))
            return false;
    return true;
}

}  // namespace

// The sign comes back apart from the value: dValue is not negated here, the caller does that.
// "(1,234.50)" gives 1234.5 with bNegative TRUE.
BOOL FOParseNumberText(const CString& strText, double& dValue, BOOL& bNegative)
{
    dValue = 0.0;
    bNegative = FALSE;
    CString t = strText;
    t.Trim();
    if (t.IsEmpty())
        return TRUE;
    const int nOpen = t.Find(u'(');
    const int nClose = t.ReverseFind(u')');
    if (nOpen >= 0) {
        if (nClose <= nOpen)
            return FALSE;
        bNegative = TRUE;
    } else if (nClose >= 0) {
        return FALSE;
    }
    // The last digit anchors the number, so text after it, such as a unit, is skipped.
    int nLast = -1;
    for (int i = t.GetLength() - 1; i >= 0; --i)
        if (NumberIsDigit(t[i])) {
            nLast = i;
            break;
        }
    if (nLast < 0)
        return FALSE;
    int nFirst = nLast;
    bool bPoint = false, bComma = false;
    // Walks left from the last digit. A "." is taken only while no "," or other "." lies to its
    // right, so "1.2.3" is cut to "2.3".
    for (int i = nLast - 1; i >= 0; --i) {
        const TCHAR c = t[i];
        if (NumberIsDigit(c)) {
            nFirst = i;
        } else if (c == u',') {
            bComma = true;
            nFirst = i;
        } else if (c == u'.' && !bPoint && !bComma) {
            bPoint = true;
            nFirst = i;
        } else {
            break;
        }
    }
    // Only the text outside the number is searched, so "-5" and "5-" are both negative.
    if (t.Left(nFirst).Find(u'-') >= 0 || t.Mid(nLast + 1).Find(u'-') >= 0)
        bNegative = TRUE;
    const CString strSpan = t.Mid(nFirst, nLast - nFirst + 1);
    const int nPoint = strSpan.ReverseFind(u'.');
    CString strInt = nPoint >= 0 ? strSpan.Left(nPoint) : strSpan;
    const CString strFrac = nPoint >= 0 ? strSpan.Mid(nPoint + 1) : CString();
    strInt.Remove(u',');
    if (!NumberAllDigits(strInt) || !NumberAllDigits(strFrac))
        return FALSE;
    // strtod expects the decimal point of the current C locale. With a fixed "." a comma locale
    // would stop there and lose the decimals.
    const lconv* pConv = std::localeconv();
    const std::string strPoint = pConv && pConv->decimal_point ? pConv->decimal_point : ".";
    const std::string strNumber = strInt.ToUtf8() + strPoint + strFrac.ToUtf8();
    dValue = std::strtod(strNumber.c_str(), nullptr);
    return TRUE;
}

// ---- Number editor

CFONumberInplaceEdit::CFONumberInplaceEdit(CFODrawShape* pShape) : CFOInplaceEdit(pShape) {}

// Prints into m_strText only; the window keeps its text until SetValue or a focus change.
void CFONumberInplaceEdit::ApplyFormat(double dValue, int nDecimals, int nAllowNegative)
{
    m_dValue = dValue;
    m_nDecimals = nDecimals < 0 ? 0 : nDecimals;
    m_nAllowNegative = nAllowNegative;
    m_strText = FormatValue(m_dValue);
}

CString CFONumberInplaceEdit::FormatValue(double dValue) const
{
    CString str;
    // Printing stops at 15 decimals, while the typing filters go by the full m_nDecimals.
    str.Format(u"%.*f", m_nDecimals > 15 ? 15 : m_nDecimals, dValue);
    return str;
}

// m_dValue keeps the value as passed, the texts hold it rounded: with 2 decimals 1.239 shows as
// "1.24". The next ReformatText reads the shown text, and the value becomes 1.24.
void CFONumberInplaceEdit::SetValue(double dValue)
{
    m_dValue = dValue;
    m_strText = FormatValue(dValue);
    SetEditText(m_strText);
}

void CFONumberInplaceEdit::ReformatText()
{
    CString strText;
    GetEditText(strText);
    SetValue(NumberLeadingValue(strText));
}

void CFONumberInplaceEdit::OnEditFocusIn()
{
    CFOInplaceEdit::OnEditFocusIn();
    ReformatText();
}

void CFONumberInplaceEdit::OnEditFocusOut()
{
    // Before the base class handles the loss of focus, so that it finds the printed number in the
    // window.
    ReformatText();
    CFOInplaceEdit::OnEditFocusOut();
}

// Judges the text that would result. With 2 decimals and "1.25", a digit at the end would make
// three decimals and is refused; with the last "5" selected it is accepted.
BOOL CFONumberInplaceEdit::AcceptChar(const CString& strText, int nStart, int nEnd, char16_t ch) const
{
    if (ch < 0x20 || ch == 0x7F)
        return TRUE;
    const int nLength = strText.GetLength();
    if (nStart > nEnd) {
        const int t = nStart;
        nStart = nEnd;
        nEnd = t;
    }
    nStart = nStart < 0 ? 0 : (nStart > nLength ? nLength : nStart);
    nEnd = nEnd < nStart ? nStart : (nEnd > nLength ? nLength : nEnd);
    // The text as it would read with the character typed.
    const CString strAfter = strText.Left(nStart) + CString(ch) + strText.Mid(nEnd);
    if (ch == u'-')
        return m_nAllowNegative == 1 && nStart == 0 && strAfter.Find(u'-', 1) < 0;
    // Catches a character put in front of an existing minus: "1" typed before "-5" would read
    // "1-5".
    if (strAfter.GetLength() > 1 && strAfter[0] != u'-' && strAfter.Find(u'-') > 0)
        return FALSE;
    if (ch == u'.') {
        if (m_nDecimals <= 0 || strAfter.Find(u'.') != strAfter.ReverseFind(u'.'))
            return FALSE;
        // A point set among existing digits can leave too many decimals: in "12345" after the "1"
        // it would leave four.
        return strAfter.GetLength() - 1 - strAfter.Find(u'.') <= m_nDecimals;
    }
    if (ch < u'0' || ch > u'9')
        return FALSE;
    const int nDot = strAfter.Find(u'.');
    return nDot < 0 || strAfter.GetLength() - 1 - nDot <= m_nDecimals;
}

BOOL CFONumberInplaceEdit::IsCharAllowed(const CString& strText, int nStart, UINT nChar) const
{
    const bool bCandidate = nChar < 32 || (nChar >= u'0' && nChar <= u'9') || (nChar == u'-' && m_nAllowNegative) ||
                            (nChar == u'.' && m_nDecimals > 0);
    if (!bCandidate)
        return FALSE;
    if (strText.IsEmpty())
        return TRUE;
    const int n = strText.GetLength();
    const int p = strText.Find(u'.');
    if (nChar == u'.' && (p >= 0 || nStart == 0))
        return FALSE;
    if (nChar == u'-' && (strText.Find(u'-') >= 0 || nStart != 0))
        return FALSE;
    // Backspace passes before the decimals are counted; at the end of a full fraction it would
    // otherwise be refused.
    if (nChar == u'\b')
        return TRUE;
    if (p >= 0) {
        // With "1.25" and 2 decimals the point is at 1: position 4 lies past the last place, 2 and
        // 3 lie in a full fraction. Positions 0 and 1 still take digits for the integer part.
        if (nStart > p + m_nDecimals)
            return FALSE;
        if (p < nStart && nStart < n && n - p - 1 >= m_nDecimals)
            return FALSE;
    }
    return TRUE;
}

BOOL CFONumberInplaceEdit::IsCharAllowed(UINT nChar)
{
    CString strText;
    GetEditText(strText);
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    return IsCharAllowed(strText, std::min(nStart, nEnd), nChar);
}

int CFONumberInplaceEdit::FilterChar(UINT nChar, BOOL bCtrl)
{
    // With Ctrl held the check is skipped, so shortcuts reach the base class.
    if (!bCtrl && !IsCharAllowed(nChar)) {
        MessageBeep(MB_OK);
        m_strPending.Empty();
        return 0;
    }
    return CFOInplaceEdit::FilterChar(nChar, bCtrl);
}

// ---- Calculator editor

CFOCalcInplaceEdit::CFOCalcInplaceEdit(CFODrawShape* pShape)
    : CFONumberInplaceEdit(pShape), m_pButton(new CFOInplaceTextButton(this))
{
    AddButton(m_pButton);
}

void CFOCalcInplaceEdit::LayoutButtons(const CRect& rect) { FOLayoutDotsButton(m_pButton, rect); }

BOOL CFOCalcInplaceEdit::OpenCalculator(double dValue)
{
    CWnd* pEditWnd = GetWindow();
    if (!pEditWnd)
        return FALSE;
    auto* pPopup = new CFOPCalculatorPopupCtrl;
    pPopup->Open(dValue);
    pPopup->m_bAutoDelete = 1;
    CRect rc;
    pEditWnd->GetWindowRect(&rc);
    // A pop-up whose window could not be made is deleted here; after success no pointer to it is
    // kept.
    if (!pPopup->Create(WS_POPUP | WS_VISIBLE | CFOPCalculatorCtrl::kStyleCloseOnEnter, rc, pEditWnd)) {
        delete pPopup;
        return FALSE;
    }
    pPopup->SetOwner(pEditWnd);
    pPopup->Open(dValue);
    return TRUE;
}

BOOL CFOCalcInplaceEdit::OnCalculatorResult(const CString& strText)
{
    double dValue = 0.0;
    BOOL bNegative = FALSE;
    // An empty result counts as a number and sets 0; "(12.50)" sets -12.5.
    if (!FOParseNumberText(strText, dValue, bNegative))
        return FALSE;
    SetValue(bNegative ? -dValue : dValue);
    return TRUE;
}

BOOL CFOCalcInplaceEdit::OnEditWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The message counts as handled even when its text is null or no number; only *pResult tells
    // the sender.
    if (message != FO_WM_CALC_RESULT)
        return CFONumberInplaceEdit::OnEditWindowMessage(message, wParam, lParam, pResult);
    const auto* psz = reinterpret_cast<const TCHAR*>(lParam);
    *pResult = psz && OnCalculatorResult(CString(psz)) ? 1 : 0;
    return TRUE;
}

// ---- Spin editor

CFOSpinInplaceEdit::CFOSpinInplaceEdit(CFODrawShape* pShape)
    : CFOInplaceEdit(pShape), m_pUp(new CFOInplaceSpinUpButton(this)), m_pDown(new CFOInplaceSpinDownButton(this))
{
    AddButton(m_pUp);
    AddButton(m_pDown);
}

void CFOSpinInplaceEdit::OnButtonClicked(CFOInplaceButton* pButton)
{
    if (!IsActive() || (pButton != m_pUp && pButton != m_pDown))
        return;
    CString strText;
    GetEditText(strText);
    long v = 0;
    // An empty text gets the last value back without a step. Otherwise, with bounds 0 and 10, up
    // from 10 gives 0 and down from 0 gives 10; if the opposite bound is off, the value stays.
    if (m_bUseLastValue && strText.IsEmpty()) {
        v = m_nLastValue;
    } else {
        const long b = SpinTextValue(strText);
        if (pButton == m_pUp)
            v = (m_bHasUpper && b >= m_nUpper) ? (m_bHasLower ? m_nLower : b) : b + 1;
        else
            v = (m_bHasLower && b <= m_nLower) ? (m_bHasUpper ? m_nUpper : b) : b - 1;
    }
    // Needed when the text started outside the range: with 0 to 10, down from "50" gives 49, held
    // to 10.
    if (m_bHasLower && v < m_nLower)
        v = m_nLower;
    if (m_bHasUpper && v > m_nUpper)
        v = m_nUpper;
    CString strValue;
    strValue.Format(u"%ld", v);
    SetEditText(strValue);
    SetModified(TRUE);
    SetSel(0, -1);
    ScrollCaret();
    if (m_pShape)
        m_pShape->OnDropDown();
}

void CFOSpinInplaceEdit::LayoutButtons(const CRect& rect)
{
    // A band 21 wide at the right edge, cut to the cell when that is narrower. Both buttons share
    // nMid, so an odd height gives the lower one the extra pixel.
    CRect rc(rect.right - 22, rect.top + 1, rect.right - 1, rect.bottom - 1);
    rc.IntersectRect(&rc, &rect);
    const int nMid = rc.top + rc.Height() / 2;
    m_pUp->SetRect(CRect(rc.left, rc.top, rc.right, nMid));
    m_pDown->SetRect(CRect(rc.left, nMid, rc.right, rc.bottom));
    m_pUp->SetNoBackground(TRUE);
    m_pDown->SetNoBackground(TRUE);
}

BOOL CFOSpinInplaceEdit::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CString strText;
    GetEditText(strText);
    // Noted before the base class handles the press; OnButtonClicked puts this value back if the
    // text is empty by then.
    m_nLastValue = static_cast<int>(SpinTextValue(strText));
    return CFOInplaceEdit::OnLButtonDown(nFlags, point);
}

BOOL CFOSpinInplaceEdit::OnMouseMove(UINT nFlags, const CPoint& point)
{
    m_bHover = 1;
    return CFOInplaceEdit::OnMouseMove(nFlags, point);
}

BOOL CFOSpinInplaceEdit::OnMouseLeave()
{
    m_bHover = 0;
    if (CWnd* pWnd = GetWindow())
        pWnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

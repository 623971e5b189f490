/*
 * Shows an amount as words, as digits under cheque place names, or as one character per box, and
 * edits it in a number editor. Painting turns the draw text into display text through
 * GetAmountText or GetCellText, unless m_pControl is set; then the editor is drawn instead. The
 * two digit grids share a base whose cell division, fit test and record serve both, and their
 * overrides of GetCellCount decide how many cells all of these work with. While a grid's base
 * class paints, m_bHoldContent silences the content, so that it lands on top of the lines drawn
 * afterwards.
 */
#include "vdp/pxamountshapes.h"

#include "archive.h"
#include "controls.h"
#include "dc.h"
#include "format/amountwords.h"
#include "format/formatsupport.h"
#include "format/nlsformat.h"
#include "geom/fogeom.h"
#include "property/fopropids.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <cmath>
#include <cstdlib>
#include <string>

// The grid base gets runtime type information only: an archive creates one of the two grids
// derived from it, not the base itself.
IMPLEMENT_SERIAL(CPXCapitalShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_DYNAMIC(CPXAmountGridShape, CFOEditBoxShape)
IMPLEMENT_SERIAL(CPXCurrencyCnControl, CPXAmountGridShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXCurrencyControl, CPXAmountGridShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Fourteen names from the highest place down. GetHeadingText counts on the last two, 角 and 分,
// being the decimal places.
const char16_t kChequeHeading[] = u"千百十亿千百十万千百十元角分";

// The whole text, blanks around it aside, read as a decimal number; FALSE when it is none.
BOOL ReadAmount(const CString& strText, double& dValue)
{
    CString s(strText);
    s.Trim();
    if (s.IsEmpty())
        return FALSE;
    const std::u16string& u = s.str();
    std::string narrow;
    for (char16_t c : u) {
        if (c > 0x7F)
            return FALSE;
        narrow += static_cast<char>(c);
    }
    // strtod stops at the first character it cannot read, so 12abc and 1,234 fail the end test;
    // inf, nan and numbers too large for a double fail isfinite. dValue is written even then, so
    // it counts only after TRUE.
    char* pEnd = nullptr;
    dValue = std::strtod(narrow.c_str(), &pEnd);
    return pEnd && *pEnd == 0 && pEnd != narrow.c_str() && std::isfinite(dValue);
}

// A negative precision for %.*f counts as none and would print six decimals, hence the floor at 0.
// The value is rounded, not cut: 12.345678 with 2 decimals gives 12.35.
CString PrintFixed(double dValue, int nDecimals)
{
    CString s;
    s.Format(u"%.*f", nDecimals < 0 ? 0 : nDecimals, dValue);
    return s;
}

COLORREF FontColor(CFODrawShape* pShape)
{
    COLORREF cr = 0;
    pShape->GetPropColor(cr, P_ID_FONT_COLOR);
    return cr;
}

// A number editor for the shape with the decimals and negative permission; null when the window
// layer offers none.
CFOInplaceControl* NewNumberEditor(CFODrawShape* pShape, int nDecimals, int nAllowNegative)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    CFOInplaceControl* pControl =
        hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl("CFONumberInplaceEdit", pShape) : nullptr;
    if (pControl)
        pControl->SetNumberFormat(0.0, nDecimals, nAllowNegative);
    return pControl;
}

// Runs in the grid base's constructor, before the derived constructors set their shape type, so
// both grids start from the same look.
void InitAmountGrid(CFODrawShape* p)
{
    p->SetPropInt(P_ID_TEXT_HORZ, 1);
    p->SetPropInt(P_ID_TEXT_VERT, 1);
    p->SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
    p->SetPropBool(P_ID_TRANSPARENT, TRUE);
    p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    p->ReleaseBrushObject();
    p->ReleasePenObject();
    p->SetPropInt(P_ID_LINE_WIDTH, 1);
    p->SetPropColor(P_ID_LINE_COLOR, RGB(240, 230, 220));
    p->SetPropFloat(P_ID_FONT_POINTSIZE, 18.0f);
    p->SetPropInt(P_ID_FONT_WEIGHT, 700);
    p->SetPropBool(P_ID_LABEL_SHOW, FALSE);
}

}  // namespace

// ---- Amount in words

CPXCapitalShape::CPXCapitalShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_FLAT, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 1);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropBool(P_ID_LABEL_SHOW, FALSE);
    SetPropBool(P_ID_EXT_PRINTWITHBORDER, FALSE);
    // Counts through the property ids, so the border ids from left to bottom have to stay
    // consecutive.
    for (int nBorder = P_ID_EXT_LEFTBORDER; nBorder <= P_ID_EXT_BOTTOMBORDER; ++nBorder)
        SetPropBool(nBorder, TRUE);
}

CPXCapitalShape::CPXCapitalShape(const CPXCapitalShape& other)
    : CFOEditBoxShape(other),
      m_chSymbol(other.m_chSymbol),
      m_nDecimals(other.m_nDecimals),
      m_nAllowNegative(other.m_nAllowNegative)
{
}

CFODrawShape* CPXCapitalShape::Copy() const { return new CPXCapitalShape(*this); }

// The values pass through LONG to keep 32-bit fields whatever the members' types. This method
// writes no version number, so loading and storing must keep the same fields in the same order.
void CPXCapitalShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_chSymbol) << static_cast<LONG>(m_nDecimals) << static_cast<LONG>(m_nAllowNegative);
    } else {
        LONG nSymbol = 0, nDecimals = 0, nNegative = 0;
        ar >> nSymbol >> nDecimals >> nNegative;
        m_chSymbol = static_cast<char16_t>(nSymbol & 0xFFFF);
        m_nDecimals = nDecimals;
        m_nAllowNegative = nNegative;
    }
}

CString CPXCapitalShape::GetAmountText(const CString& strValue) const
{
    const int n = strValue.GetLength();
    if (n > 0 && strValue[0] == u'[' && strValue[n - 1] == u']')
        return strValue;
    double v = 0.0;
    if (!ReadAmount(strValue, v))
        return strValue;
    // More than 15 decimals say nothing of an amount.
    const int nDecimals = m_nDecimals < 0 ? 0 : (m_nDecimals > 15 ? 15 : m_nDecimals);
    // Digits and sign go separate ways: -12.5 at two decimals becomes 12.50 plus a negative flag.
    const CString strDigits = PrintFixed(std::fabs(v), nDecimals);
    // The sign counts only if a digit other than 0 survives the rounding. -0.004 at two decimals
    // prints 0.00, SpanExcluding returns all of it, and the amount gets no minus.
    const bool bNegative = v < 0 && strDigits.SpanExcluding(u"123456789") != strDigits;
    // Language id 2052 selects the Chinese capitals, any other id the English words. The Chinese
    // routine gets unsigned digits, and 负 goes in front only if it returned something other than
    // those digits; the English routine gets the minus with the digits.
    if (GetUiLanguage() == 2052) {
        const CString strWords = AmountInChineseCapitals(strDigits);
        return bNegative && strWords != strDigits ? CString(u"负") + strWords : strWords;
    }
    return AmountInEnglishWords(bNegative ? CString(u"-") + strDigits : strDigits);
}

// NormalizeRect has to precede DeflateRect, which would widen a rectangle with swapped edges. With
// a left edge of 100 the editor starts at 102 and the words at 104.
void CPXCapitalShape::DrawEditContent(CDC* pDC)
{
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    rc.DeflateRect(1, 1);
    const UINT nFormat = GetDrawTextFormat();
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 1));
        return;
    }
    rc.left = FOAddClamped(rc.left, 3);
    const COLORREF crText = FontColor(this);
    LayoutTextLines(pDC, GetAmountText(GetDrawText()), rc, &crText, nFormat);
}

// An existing editor is kept with its settings. A failed Create leaves the object in m_pControl,
// which is why BeginInplaceEdit calls DeleteControl on FALSE. The window starts with an empty
// rectangle; DrawEditContent supplies the real one when it paints.
BOOL CPXCapitalShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    m_pControl = NewNumberEditor(this, m_nDecimals, m_nAllowNegative);
    if (!m_pControl)
        return FALSE;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    return m_pControl->Create(pParent, dwStyle, CRect(0, 0, 0, 0), FO_ID_NUMBER_EDITOR);
}

// Opens the editor on the value text, not on the words the shape displays.
BOOL CPXCapitalShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    m_pCanvas = pView;
    // Alignment 0 is left, 2 is right and anything else is centred.
    int nHorz = 1;
    GetPropInt(nHorz, P_ID_TEXT_HORZ);
    const DWORD dwAlign = nHorz == 0 ? ES_LEFT : nHorz == 2 ? ES_RIGHT : ES_CENTER;
    if (!CreateInplaceControl(pView, dwAlign | WS_CHILD | WS_VISIBLE)) {
        DeleteControl();
        return FALSE;
    }
    m_pControl->SetFormatLines(TRUE);
    m_pControl->SetEditText(GetValueText());
    // The shape owns the editor's font, so the one from an earlier edit is freed before its
    // pointer is overwritten; deleting null on the first edit does nothing.
    delete m_pControlFont;
    m_pControlFont = NewControlFont(pView);
    if (m_pControlFont)
        m_pControl->SetEditFont(m_pControlFont, TRUE);
    // Selects the whole value, so that the first key typed replaces it.
    m_pControl->SetSel(0, 0xFFFF);
    m_pControl->ScrollCaret();
    m_pControl->SetFocus();
    return TRUE;
}

// ---- The digit grids

CPXAmountGridShape::CPXAmountGridShape() { InitAmountGrid(this); }

// m_bHoldContent is left out: it belongs to a paint in progress, and a copy starts with its
// content enabled.
CPXAmountGridShape::CPXAmountGridShape(const CPXAmountGridShape& other)
    : CFOEditBoxShape(other),
      m_nSymbolCell(other.m_nSymbolCell),
      m_strSymbol(other.m_strSymbol),
      m_nIntegerDigits(other.m_nIntegerDigits),
      m_nDecimals(other.m_nDecimals)
{
}

// Both derived grids use this record unchanged, so a field added here changes what either stores.
// The order is not that of the member declarations.
void CPXAmountGridShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strSymbol << static_cast<LONG>(m_nSymbolCell) << static_cast<LONG>(m_nIntegerDigits)
           << static_cast<LONG>(m_nDecimals);
    } else {
        LONG nSymbolCell = 0, nDigits = 0, nDecimals = 0;
        ar >> m_strSymbol >> nSymbolCell >> nDigits >> nDecimals;
        m_nSymbolCell = nSymbolCell;
        m_nIntegerDigits = nDigits;
        m_nDecimals = nDecimals;
    }
}

// Cell width, fit test and drawing all rely on this virtual count. Here it covers integer digits
// and symbol; the derived grids add their decimal cells.
int CPXAmountGridShape::GetCellCount() const { return m_nIntegerDigits + (m_nSymbolCell == 1 ? 1 : 0); }

CString CPXAmountGridShape::GetCellText(const CString& strValue) const { return FitCells(strValue); }

// Removes every occurrence, not just a leading one: $12.50 becomes 12.50 and can then be read as a
// number. The symbol is the shape's own, not the locale's.
CString CPXAmountGridShape::ValueWithoutSymbol(const CString& strValue) const
{
    CString s(strValue);
    if (!m_strSymbol.IsEmpty())
        s.Replace(m_strSymbol.GetString(), u"");
    return s;
}

// A text that is too long is not shortened, since the remaining digits would read as a different
// amount: eight characters for seven cells give seven # signs. Without cells the result is empty.
CString CPXAmountGridShape::FitCells(const CString& strText) const
{
    const int nCells = GetCellCount();
    if (strText.GetLength() <= nCells)
        return strText;
    return CString(u'#', nCells > 0 ? nCells : 0);
}

// A DrawEditContent call made during the base class's painting returns at once in the derived
// grids while the flag is set. The flag has to be cleared before DrawGrid, which draws the content
// last.
void CPXAmountGridShape::OnDrawFlat(CDC* pDC)
{
    m_bHoldContent = TRUE;
    CFOEditBoxShape::OnDrawFlat(pDC);
    m_bHoldContent = FALSE;
    DrawGrid(pDC);
}

void CPXAmountGridShape::OnDraw3d(CDC* pDC)
{
    m_bHoldContent = TRUE;
    CFOEditBoxShape::OnDraw3d(pDC);
    m_bHoldContent = FALSE;
    DrawGrid(pDC);
}

void CPXAmountGridShape::DrawGrid(CDC* pDC) { DrawEditContent(pDC); }

// Counts from the right edge, so the pixels left over by rounding go to the leftmost cell: a width
// of 100 with 7 cells gives steps of 14 and a first cell of 16. DrawCellChars uses the same width
// and anchor; change both together, or the characters drift off their cells.
void CPXAmountGridShape::DrawGridLines(CDC* pDC, const CRect& rc, int nTop)
{
    const int nCells = GetCellCount();
    if (nCells <= 0)
        return;
    const int w = FORound(static_cast<double>(rc.Width()) / nCells);
    for (int i = 1; i < nCells; ++i) {
        pDC->MoveTo(rc.right - i * w, nTop);
        pDC->LineTo(rc.right - i * w, rc.bottom);
    }
}

BOOL CPXAmountGridShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    // The grids have no negative-permission member, so 1 is passed where the words shape passes
    // its own.
    m_pControl = NewNumberEditor(this, m_nDecimals, 1);
    if (!m_pControl)
        return FALSE;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    return m_pControl->Create(pParent, dwStyle, CRect(0, 0, 0, 0), FO_ID_NUMBER_EDITOR);
}

// Works from the last character and the rightmost cell to the left, so a short text leaves the
// left cells empty: $12.50 in ten cells takes the last six. A text longer than the cells would
// keep its leading characters, so callers fit it beforehand.
void CPXAmountGridShape::DrawCellChars(CDC* pDC, const CString& strText, const CRect& rect)
{
    const int nCells = GetCellCount();
    if (!pDC || nCells <= 0)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(FontColor(this));
    CRect rc(rect);
    rc.NormalizeRect();
    const int w = FORound(static_cast<double>(rc.Width()) / nCells);
    CRect rcCell(rc.right - w, rc.top, rc.right, rc.bottom);
    const int n = strText.GetLength() < nCells ? strText.GetLength() : nCells;
    for (int i = n - 1; i >= 0; --i) {
        const char16_t ch[2] = {strText[i], 0};
        // DT_VCENTER takes effect only together with DT_SINGLELINE.
        pDC->DrawText(ch, 1, &rcCell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        rcCell.OffsetRect(-w, 0);
    }
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

// ---- Cheque grid

CPXCurrencyCnControl::CPXCurrencyCnControl() { SetShapeType(kTypeId); }

CFODrawShape* CPXCurrencyCnControl::Copy() const { return new CPXCurrencyCnControl(*this); }

// The decimal point has no cell, as GetCellText strips it. The defaults give 6 + 2 + 1 = 9 cells.
int CPXCurrencyCnControl::GetCellCount() const
{
    return m_nIntegerDigits + (m_nDecimals > 0 ? m_nDecimals : 0) + (m_nSymbolCell == 1 ? 1 : 0);
}

CString CPXCurrencyCnControl::GetHeadingText() const
{
    // The place names end at the last decimal cell: 元 stands over the last integer digit.
    const CString strAll(kChequeHeading);
    const int nDecimals = m_nDecimals < 0 ? 0 : (m_nDecimals > 2 ? 2 : m_nDecimals);
    // Unused decimal names are cut first, then as many names are taken from the right as there are
    // cells. Two decimals and 9 cells leave 百十万千百十元角分; without decimals the names end at 元.
    const CString strHeading = strAll.Left(strAll.GetLength() - 2 + nDecimals);
    const int nCells = GetCellCount();
    return nCells >= strHeading.GetLength() ? strHeading : strHeading.Right(nCells > 0 ? nCells : 0);
}

CString CPXCurrencyCnControl::GetCellText(const CString& strValue) const
{
    const CString strText = ValueWithoutSymbol(strValue);
    // The format of the settings, never the machine's locale; the shape's decimals.
    CCurrencyFormatSpec spec;
    spec.nDigits = m_nDecimals < 0 ? 0 : (m_nDecimals > 9 ? 9 : m_nDecimals);
    spec.strSymbol = NlsCurrencySymbol(GetDefaultLocale());
    CString strValueText(strText);
    strValueText.Trim();
    CString out;
    // Text the formatter refuses is shown as it stands, less the shape's symbol, or as # signs
    // when it is too long.
    if (!NlsFormatCurrency(strValueText, spec, out))
        return FitCells(strText);
    // The separators can go because the fixed number of decimals already places each digit:
    // 1234.50 becomes 123450, whose last two digits fall under 角 and 分.
    out.Remove(u',');
    out.Remove(u'.');
    return FitCells(out);
}

void CPXCurrencyCnControl::DrawGrid(CDC* pDC)
{
    const int nSaved = pDC->SaveDC();
    // The height of an X in the current font, plus 4, is the heading band. DrawEditContent
    // measures it again, so both need the same font and the same 4, or the digits would run into
    // the heading.
    const int hX = pDC->GetTextExtent(CString(u"X")).cy;
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    // Printing without the border option drops the frame and the cell lines; heading and digits
    // still appear.
    if (!(pDC->IsPrinting() && !GetPrintWithBorder())) {
        pDC->MoveTo(rc.left, rc.top);
        pDC->LineTo(rc.right, rc.top);
        pDC->LineTo(rc.right, rc.bottom);
        pDC->LineTo(rc.left, rc.bottom);
        pDC->LineTo(rc.left, rc.top);
        pDC->MoveTo(rc.left, rc.top + hX + 4);
        pDC->LineTo(rc.right, rc.top + hX + 4);
        DrawGridLines(pDC, rc, rc.top);
    }
    DrawCellChars(pDC, GetHeadingText(), CRect(rc.left, rc.top, rc.right, rc.top + hX + 4));
    DrawEditContent(pDC);
    pDC->RestoreDC(nSaved);
}

// Returns while the base class paints, so that the digits come from DrawGrid alone. An open editor
// takes the area below the heading, one pixel inside the lines.
void CPXCurrencyCnControl::DrawEditContent(CDC* pDC)
{
    if (m_bHoldContent)
        return;
    const int hX = pDC->GetTextExtent(CString(u"X")).cy;
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(FontColor(this));
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(rc.left + 1, rc.top + hX + 5, rc.right - 1, rc.bottom - 1));
    } else {
        rc.top = FOAddClamped(rc.top, hX + 4);
        DrawCellChars(pDC, GetCellText(GetDrawText()), rc);
    }
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

// ---- Box grid

CPXCurrencyControl::CPXCurrencyControl() { SetShapeType(kTypeId); }

CFODrawShape* CPXCurrencyControl::Copy() const { return new CPXCurrencyControl(*this); }

// The decimal point takes a cell of its own, but only when there are decimals: 6 + 3 + 1 = 10 by
// default, 7 with m_nDecimals at 0.
int CPXCurrencyControl::GetCellCount() const
{
    return m_nIntegerDigits + (m_nDecimals > 0 ? m_nDecimals + 1 : 0) + (m_nSymbolCell == 1 ? 1 : 0);
}

// The symbol is removed for reading and put back afterwards, so $12.5 and 12.5 both show $12.50 by
// default, and -12.5 shows $-12.50. 1234567 becomes $1234567.00, eleven characters for ten cells,
// and so ten # signs.
CString CPXCurrencyControl::GetCellText(const CString& strValue) const
{
    const CString strText = ValueWithoutSymbol(strValue);
    double v = 0.0;
    if (!ReadAmount(strText, v))
        return FitCells(strText);
    // Only the upper limit is set here; PrintFixed raises negative decimals to 0.
    CString out = PrintFixed(v, m_nDecimals > 15 ? 15 : m_nDecimals);
    if (m_nSymbolCell == 1)
        out = m_strSymbol + out;
    return FitCells(out);
}

void CPXCurrencyControl::DrawGrid(CDC* pDC)
{
    const int nSaved = pDC->SaveDC();
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    if (!(pDC->IsPrinting() && !GetPrintWithBorder())) {
        // Rectangle fills as well as outlines, so it has to come before the cell lines and the
        // content.
        pDC->Rectangle(&rc);
        DrawGridLines(pDC, rc, rc.top);
    }
    DrawEditContent(pDC);
    pDC->RestoreDC(nSaved);
}

// With no heading band, the characters use the full height of the shape; an open editor stays one
// pixel inside the frame.
void CPXCurrencyControl::DrawEditContent(CDC* pDC)
{
    if (m_bHoldContent)
        return;
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(FontColor(this));
    if (m_pControl)
        DrawInplaceControl(pDC, CRect(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1));
    else
        DrawCellChars(pDC, GetCellText(GetDrawText()), rc);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

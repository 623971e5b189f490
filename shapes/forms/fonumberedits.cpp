// Number, button, drop-menu, calculator, spin, password, masked and post-number fields.
#include "forms/foformedits.h"
#include "forms/foformprops.h"

#include "archive.h"
#include "controls.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "imagelist.h"
#include "menu.h"
#include "numtext.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string>

IMPLEMENT_SERIAL(CFONumberEditShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOEditWithButtonShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFODropMenuEditShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOPCalcEditShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOSpinEditShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOPasswordShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOMaskEditShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOPostNumberShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)

namespace {

const char16_t kPhoneMask[] = u"(###) ####-####";
const char16_t kPostMask[] = u"######";

COLORREF FontColor(CFODrawShape* pShape)
{
    COLORREF cr = 0;
    if (!pShape->GetPropColor(cr, P_ID_FONT_COLOR))
        cr = 0;
    return cr;
}

BOOL SkipsBorder(CFOPEFormBaseShape* pShape, CDC* pDC) { return pDC->IsPrinting() && !pShape->GetPrintWithBorder(); }

// The sunken double frame of the form fields.
void DrawSunkenFrame(CDC* pDC, CRect rc)
{
    pDC->Draw3dRect(&rc, 0x808080, 0xFFFFFF);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, 0, SysColor(COLOR_BTNFACE));
}

// A new in-place control of the class for the shape; the window layer's plain editor stands
// in while it offers no editor of that class.
CFOInplaceControl* NewEditor(CFODrawShape* pShape, const char* pszClass)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    if (!hooks.pfnCreateInplaceControl)
        return nullptr;
    CFOInplaceControl* pControl = hooks.pfnCreateInplaceControl(pszClass, pShape);
    if (!pControl && std::string(pszClass) != "CFOInplaceEdit")
        pControl = hooks.pfnCreateInplaceControl("CFOInplaceEdit", pShape);
    return pControl;
}

CWnd* CanvasWindow(FOCanvasHooks* pView) { return pView ? pView->GetCanvasWnd() : nullptr; }

// One line, aligned by the text's horizontal alignment (centred when it has none).
DWORD SingleLineStyle(CFODrawShape* pShape)
{
    FOPPropertyValue value;
    int nHorz = 1;
    if (pShape->FindPropValue(value, P_ID_TEXT_HORZ))
        value.GetAsInt(nHorz);
    return WS_CHILD | WS_CLIPSIBLINGS | (nHorz == 0 ? ES_LEFT : nHorz == 2 ? ES_RIGHT : ES_CENTER);
}

int ClampDecimals(int nDecimals) { return nDecimals < 0 ? 0 : nDecimals > 15 ? 15 : nDecimals; }

// The value truncated toward zero, within the range of an int.
int TruncateToInt(double d)
{
    if (!(d == d))
        return 0;
    if (d >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (d <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(d);
}

void ReportButtonPress(CFODrawShape* pShape)
{
    if (FOCanvasHooks* pView = pShape->GetView()) {
        const int nState = -1;
        pView->OnFormStateChanged(pShape, &nState);
    }
}

}  // namespace

void FORegisterFormEdits()
{
    FORegisterShapeCreator(CFONumberEditShape::kTypeId, &NewShape<CFONumberEditShape>);
    FORegisterShapeCreator(CFOEditWithButtonShape::kTypeId, &NewShape<CFOEditWithButtonShape>);
    FORegisterShapeCreator(CFODropMenuEditShape::kTypeId, &NewShape<CFODropMenuEditShape>);
    FORegisterShapeCreator(CFOPCalcEditShape::kTypeId, &NewShape<CFOPCalcEditShape>);
    FORegisterShapeCreator(CFOSpinEditShape::kTypeId, &NewShape<CFOSpinEditShape>);
    FORegisterShapeCreator(CFOPasswordShape::kTypeId, &NewShape<CFOPasswordShape>);
    FORegisterShapeCreator(CFOMaskEditShape::kTypeId, &NewShape<CFOMaskEditShape>);
    FORegisterShapeCreator(CFOPostNumberShape::kTypeId, &NewShape<CFOPostNumberShape>);
    FORegisterDateShapes();
}

double FOReadNumberText(const CString& strText)
{
    // What the standard conversion sees: characters beyond ASCII end the number.
    std::string s;
    for (char16_t c : strText.str())
        s += c < 0x80 ? static_cast<char>(c) : '\x01';
    s.append(8, '\0');
    auto digit = [&](std::size_t i) { return std::isdigit(static_cast<unsigned char>(s[i])) != 0; };
    std::size_t i = 0;
    while (std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    std::string number;
    if (s[i] == '+' || s[i] == '-')
        number += s[i++];
    const std::size_t nStart = i;
    while (digit(i))
        ++i;
    number.append(s, nStart, i - nStart);
    // Groups of exactly three digits after one to three leading ones read as one number.
    const std::size_t nLead = i - nStart;
    if (nLead >= 1 && nLead <= 3 && s[i] == ',') {
        std::size_t j = i;
        std::string groups;
        while (s[j] == ',' && digit(j + 1) && digit(j + 2) && digit(j + 3) && !digit(j + 4)) {
            groups.append(s, j + 1, 3);
            j += 4;
        }
        if (!groups.empty() && s[j] != ',') {
            number += groups;
            i = j;
        }
    }
    number += s.c_str() + i;
    // As atof reads it: no infinities, no not-a-number, no hexadecimal.
    return StringToDouble(CString::FromUtf8(number));
}

CString FOFormatFixed(double dValue, int nDecimals)
{
    CString s;
    s.Format(u"%.*f", ClampDecimals(nDecimals), dValue);
    return s;
}

// ---- Number field

CFONumberEditShape::CFONumberEditShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropLabelShow(FALSE);
}

CFONumberEditShape::CFONumberEditShape(const CFONumberEditShape& other) : CFOEditBoxShape(other)
{
    m_chReserved = other.m_chReserved;
    m_bGroupDigits = other.m_bGroupDigits;
    m_bPercent = other.m_bPercent;
    m_strSymbol = other.m_strSymbol;
    m_nDecimals = other.m_nDecimals;
    m_bAllowNegative = other.m_bAllowNegative;
}

CFONumberEditShape& CFONumberEditShape::operator=(const CFONumberEditShape& other)
{
    if (this == &other)
        return *this;
    CFOEditBoxShape::operator=(other);
    m_chReserved = other.m_chReserved;
    m_bGroupDigits = other.m_bGroupDigits;
    m_bPercent = other.m_bPercent;
    m_strSymbol = other.m_strSymbol;
    m_nDecimals = other.m_nDecimals;
    m_bAllowNegative = other.m_bAllowNegative;
    return *this;
}

void CFONumberEditShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_chReserved) << static_cast<LONG>(m_bGroupDigits) << static_cast<LONG>(m_bPercent)
           << m_strSymbol << static_cast<LONG>(m_nDecimals) << static_cast<LONG>(m_bAllowNegative);
        return;
    }
    DWORD dwReserved = 0;
    ar >> dwReserved;
    m_chReserved = static_cast<char16_t>(dwReserved & 0xFFFF);
    if (GetStoredFormat() >= 29) {
        LONG nGroup = 0, nPercent = 0;
        ar >> nGroup >> nPercent >> m_strSymbol;
        m_bGroupDigits = nGroup;
        m_bPercent = nPercent;
    }
    LONG nDecimals = 0, nNegative = 0;
    ar >> nDecimals >> nNegative;
    // The count goes into a printf precision: more than 15 digits say nothing of a number.
    m_nDecimals = ClampDecimals(nDecimals);
    m_bAllowNegative = nNegative;
}

CString CFONumberEditShape::GetFormattedText(const CString& strText) const
{
    const double dValue = StringToDouble(strText);
    if (dValue == 0.0)
        return CString();
    CString strNumber = FormatNumber(dValue);
    // The percentage multiplies the value itself, not the value already cut to the decimals.
    if (m_bPercent == 1)
        strNumber.Format(u"%.17g", dValue);
    return FOGetVisualProxy()->FormatValueText(m_strSymbol, strNumber, m_bGroupDigits, m_bPercent);
}

void CFONumberEditShape::OnDrawFlat(CDC* pDC)
{
    GrowToMinimumSize(60, 24);
    DrawBorderLines(pDC);
    DrawNumberText(pDC, TRUE);
}

void CFONumberEditShape::DrawNumberText(CDC* pDC, BOOL)
{
    CRect rc = NormalRect(this);
    rc.DeflateRect(1, 1);
    const UINT nFormat = GetDrawTextFormat();
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 1));
        return;
    }
    rc.left = FOAddClamped(rc.left, 3);
    const CString strText = GetFormattedText(GetDrawText());
    if (strText.IsEmpty())
        return;
    const COLORREF crText = FontColor(this);
    LayoutTextLines(pDC, strText, rc, &crText, nFormat);
}

DWORD CFONumberEditShape::GetEditStyle() { return SingleLineStyle(this); }

BOOL CFONumberEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    m_pControl = NewEditor(this, "CFONumberInplaceEdit");
    if (!m_pControl)
        return FALSE;
    m_pControl->SetNumberFormat(0.0, ClampDecimals(m_nDecimals), m_bAllowNegative);
    return m_pControl->Create(CanvasWindow(pView), dwStyle, CRect(0, 0, 0, 0), FO_ID_NUMBER_EDITOR);
}

// ---- Fields with a ".." button

void FODrawButtonField(CFOEditBoxShape* pShape, CDC* pDC, CRect& rcButton, const CString& strText)
{
    const CRect r = pShape->GetNormalBoundRect();
    CRect rcBox(r.right - 22, r.top, r.right, r.bottom);
    rcButton = rcBox;
    rcButton.DeflateRect(2, 2);
    CRect rcText(r.left + 2, r.top + 2, r.right - 22, r.bottom);
    const UINT nFormat = pShape->GetDrawTextFormat();
    if (pShape->GetInplaceControl()) {
        pShape->DrawInplaceControl(pDC, rcText);
        return;
    }
    const COLORREF crText = IsDisabled(pShape) ? SysColor(COLOR_BTNSHADOW) : FontColor(pShape);
    rcText.left = FOAddClamped(rcText.left, 3);
    rcText.bottom = FOSubClamped(rcText.bottom, 2);
    pShape->LayoutTextLines(pDC, strText, rcText, &crText, nFormat);
    // The button is for the screen only.
    if (pDC->IsPrinting())
        return;
    rcBox.left = FOAddClamped(rcBox.left, 1);
    rcBox.top = FOAddClamped(rcBox.top, 1);
    rcBox.right = FOSubClamped(rcBox.right, 1);
    rcBox.bottom = FOSubClamped(rcBox.bottom, 2);
    pDC->FillSolidRect(&rcBox, SysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(&rcBox, 0, 0);
    rcBox.DeflateRect(1, 1);
    pDC->Draw3dRect(&rcBox, 0xFFFFFF, 0x808080);
    pShape->DrawLabelText(pDC, u"..", &rcBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void FODrawSunkenField(CFOEditBoxShape* pShape, CDC* pDC)
{
    pShape->GrowToMinimumSize(60, 24);
    const CRect rc = NormalRect(pShape);
    pDC->FillSolidRect(&rc, pShape->GetBkColor());
    if (!SkipsBorder(pShape, pDC))
        DrawSunkenFrame(pDC, rc);
}

CFOEditWithButtonShape::CFOEditWithButtonShape() { SetShapeType(kTypeId); }

CFOEditWithButtonShape::CFOEditWithButtonShape(const CFOEditWithButtonShape& other) : CFOEditBoxShape(other) {}

void CFOEditWithButtonShape::DrawButtonEdit(CDC* pDC, BOOL) { FODrawButtonField(this, pDC, m_rcButton, GetDrawText()); }

void CFOEditWithButtonShape::OnDrawFlat(CDC* pDC)
{
    GrowToMinimumSize(60, 24);
    DrawBorderLines(pDC);
    DrawButtonEdit(pDC, TRUE);
}

void CFOEditWithButtonShape::OnDraw3d(CDC* pDC)
{
    FODrawSunkenField(this, pDC);
    DrawButtonEdit(pDC, FALSE);
}

void CFOEditWithButtonShape::OnDropDown() { ReportButtonPress(this); }

BOOL CFOEditWithButtonShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    m_pControl = NewEditor(this, "CFOButtonInplaceEdit");
    if (!m_pControl)
        return FALSE;
    return m_pControl->Create(CanvasWindow(pView), dwStyle, CRect(0, 0, 0, 0), FO_ID_BUTTON_EDITOR);
}

// ---- Drop-down menu field

CFODropMenuEditShape::CFODropMenuEditShape()
{
    SetShapeType(kTypeId);
    SetPropLabelShow(FALSE);
    SetPropString(P_ID_EXT_CHOICELIST, u"Menu item0\r\nMenu item1\r\nMenu item2\r\nMenu item3");
}

CFODropMenuEditShape::CFODropMenuEditShape(const CFODropMenuEditShape& other) : CFOEditBoxShape(other) {}

int CFODropMenuEditShape::SplitFirstLine(CString& strRest, CString& strLine)
{
    const int nLength = strRest.GetLength();
    int nAt = 0;
    while (nAt < nLength && strRest[nAt] != u'\r' && strRest[nAt] != u'\n')
        ++nAt;
    if (nAt == nLength) {
        strLine = strRest;
        strRest.Empty();
        return -1;
    }
    strLine = strRest.Left(nAt);
    const int nSkip = strRest[nAt] == u'\r' && nAt + 1 < nLength && strRest[nAt + 1] == u'\n' ? 2 : 1;
    strRest = strRest.Mid(nAt + nSkip);
    return nAt;
}

void CFODropMenuEditShape::ShowDropMenu(int x, int y, FOCanvasHooks* pView)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    CString strRest = GetChoiceList();
    UINT nId = FO_ID_DROP_MENU_FIRST;
    if (strRest.IsEmpty()) {
        menu.AppendMenu(MF_STRING, nId++, u"<None>");
    } else {
        while (!strRest.IsEmpty()) {
            CString strLine;
            const int nBreak = SplitFirstLine(strRest, strLine);
            menu.AppendMenu(MF_STRING, nId++, strLine);
            if (nBreak < 0)
                break;
        }
    }
    const UINT nChosen = FOTrackFormMenu(menu, pView, x, y, FO_ID_DROP_MENU_FIRST, nId - FO_ID_DROP_MENU_FIRST);
    if (nChosen)
        OnMenuCommand(nChosen, CanvasWindow(pView));
}

BOOL CFODropMenuEditShape::OnMenuCommand(UINT nId, CWnd* pWnd)
{
    CString strRest = GetChoiceList();
    UINT nLine = FO_ID_DROP_MENU_FIRST;
    while (!strRest.IsEmpty()) {
        CString strLine;
        const int nBreak = SplitFirstLine(strRest, strLine);
        // Put into the editor only: the value changes when the edit ends.
        if (nLine == nId && pWnd && m_pControl)
            m_pControl->SetEditText(strLine);
        ++nLine;
        if (nBreak < 0)
            break;
    }
    return FALSE;
}

void CFODropMenuEditShape::OnDropDown()
{
    if (FOCanvasHooks* pView = GetView())
        ShowDropMenu(m_rcButton.left, m_rcButton.bottom, pView);
    ReportButtonPress(this);
}

void CFODropMenuEditShape::DrawButtonEdit(CDC* pDC, BOOL) { FODrawButtonField(this, pDC, m_rcButton, GetDrawText()); }

void CFODropMenuEditShape::OnDrawFlat(CDC* pDC)
{
    GrowToMinimumSize(60, 24);
    DrawBorderLines(pDC);
    DrawButtonEdit(pDC, TRUE);
}

void CFODropMenuEditShape::OnDraw3d(CDC* pDC)
{
    FODrawSunkenField(this, pDC);
    DrawButtonEdit(pDC, FALSE);
}

BOOL CFODropMenuEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    m_pControl = NewEditor(this, "CFOButtonInplaceEdit");
    if (!m_pControl)
        return FALSE;
    return m_pControl->Create(CanvasWindow(pView), dwStyle, CRect(0, 0, 0, 0), FO_ID_BUTTON_EDITOR);
}

// ---- Calculator field

CFOPCalcEditShape::CFOPCalcEditShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, RGB(255, 254, 233));
    SetShapeType(kTypeId);
    SetPropLabelShow(FALSE);
}

CFOPCalcEditShape::CFOPCalcEditShape(const CFOPCalcEditShape& other) : CFOEditBoxShape(other)
{
    m_chSymbol = other.m_chSymbol;
    m_nDecimals = other.m_nDecimals;
    m_bSpareFlag = other.m_bSpareFlag;
}

CFOPCalcEditShape& CFOPCalcEditShape::operator=(const CFOPCalcEditShape& other)
{
    if (this == &other)
        return *this;
    CFOEditBoxShape::operator=(other);
    m_chSymbol = other.m_chSymbol;
    m_nDecimals = other.m_nDecimals;
    m_bSpareFlag = other.m_bSpareFlag;
    return *this;
}

void CFOPCalcEditShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_chSymbol) << static_cast<LONG>(m_nDecimals) << static_cast<LONG>(m_bSpareFlag);
        return;
    }
    DWORD dwSymbol = 0;
    LONG nDecimals = 0, nSpare = 0;
    ar >> dwSymbol >> nDecimals >> nSpare;
    m_chSymbol = static_cast<char16_t>(dwSymbol & 0xFFFF);
    m_nDecimals = ClampDecimals(nDecimals);
    m_bSpareFlag = nSpare;
}

CString CFOPCalcEditShape::GetFormattedText(const CString& strText) const
{
    const CString strSymbol(std::u16string(1, m_chSymbol));
    return FOGetVisualProxy()->FormatValueText(strSymbol, FormatNumber(StringToDouble(strText)), TRUE, FALSE);
}

void CFOPCalcEditShape::ShowCalculator(int, int, FOCanvasHooks*)
{
    if (!m_pControl)
        return;
    // The stored value, not what is typed at the moment.
    m_pControl->OpenCalculator(StringToDouble(GetValueText()));
}

void CFOPCalcEditShape::DrawCalcEdit(CDC* pDC, BOOL)
{
    FODrawButtonField(this, pDC, m_rcButton, GetFormattedText(GetDrawText()));
}

void CFOPCalcEditShape::OnDropDown()
{
    if (FOCanvasHooks* pView = GetView())
        ShowCalculator(m_rcButton.left, m_rcButton.bottom, pView);
    ReportButtonPress(this);
}

void CFOPCalcEditShape::OnDrawFlat(CDC* pDC)
{
    GrowToMinimumSize(60, 24);
    // The fill goes first, so that it leaves the border lines standing.
    DrawBorderLines(pDC);
    DrawCalcEdit(pDC, TRUE);
}

void CFOPCalcEditShape::OnDraw3d(CDC* pDC)
{
    FODrawSunkenField(this, pDC);
    DrawCalcEdit(pDC, FALSE);
}

DWORD CFOPCalcEditShape::GetEditStyle() { return SingleLineStyle(this); }

BOOL CFOPCalcEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    // The calculator editor keeps its own format (2 decimals, minus allowed).
    m_pControl = NewEditor(this, "CFOCalcInplaceEdit");
    if (!m_pControl)
        return FALSE;
    return m_pControl->Create(CanvasWindow(pView), dwStyle, CRect(0, 0, 0, 0), FO_ID_BUTTON_EDITOR);
}

// ---- Calculator keys

void CFOCalcKeyStyle::CopyValues(const CFOCalcKeyStyle& other)
{
    m_pFont = other.m_pFont;
    m_ppImage = other.m_ppImage;
    m_crText = other.m_crText;
    m_nFlags = other.m_nFlags;
}

CFOCalcKey::CFOCalcKey() { ::SetRectEmpty(&m_rect); }

BOOL CFOCalcKey::Assign(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, LPCTSTR lpszKeyChars,
                        int nColumnSpan, BOOL bNewRow)
{
    m_style.CopyValues(style);
    m_nCommandId = nCommandId;
    m_strLabel = lpszLabel ? lpszLabel : u"";
    m_nColumnSpan = nColumnSpan;
    m_nState = bNewRow ? (m_nState | 2) : (m_nState & ~2);
    m_strKeyChars = lpszKeyChars ? lpszKeyChars : u"";
    m_strKeyChars.MakeLower();
    return TRUE;
}

BOOL CFOCalcKey::SetKey(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, int nColumnSpan,
                        BOOL bNewRow)
{
    return Assign(style, nCommandId, lpszLabel, lpszLabel, nColumnSpan, bNewRow);
}

BOOL CFOCalcKey::SetKeyChar(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, TCHAR chKey,
                            int nColumnSpan, BOOL bNewRow)
{
    const TCHAR sz[2] = {chKey, 0};
    return Assign(style, nCommandId, lpszLabel, sz, nColumnSpan, bNewRow);
}

BOOL CFOCalcKey::HasText(LPCTSTR lpszText) const { return lpszText && m_strKeyChars.Find(lpszText) >= 0; }

void CFOCalcKey::Draw(CDC* pDC, CImageList* pImages)
{
    CRect r(m_rect);
    pDC->Draw3dRect(&r, RGB(10, 36, 106), RGB(10, 36, 106));
    if (m_nState & 1) {
        r.DeflateRect(1, 1);
        pDC->FillSolidRect(&r, RGB(182, 189, 210));
        r.DeflateRect(1, 1);
        r.left = FOAddClamped(r.left, 2);
        r.top = FOAddClamped(r.top, 2);
    } else {
        r.DeflateRect(2, 2);
        pDC->FillSolidRect(&r, RGB(249, 248, 247));
    }
    if (CBitmap* pImage = m_style.GetImage(); pImage && pImage->GetSafeHandle()) {
        BITMAP bm{};
        pImage->GetBitmap(&bm);
        const int w = bm.bmWidth, h = bm.bmHeight;
        int x = r.left + 5;
        if (m_strLabel.IsEmpty())
            x = std::max(static_cast<int>(r.left), r.left + (r.right - w - r.left) / 2);
        const int y = std::max(static_cast<int>(r.top), r.top + (r.bottom - h - r.top) / 2);
        if (pImages)
            pImages->Draw(pDC, 0, CPoint(x, y), ILD_TRANSPARENT);
        r.left = FOAddClamped(r.left, std::min(static_cast<int>(r.right - x), w));
    }
    if (m_strLabel.IsEmpty())
        return;
    CGdiObject* pOldFont = m_style.m_pFont ? pDC->SelectObject(m_style.m_pFont) : nullptr;
    pDC->SetTextColor(m_style.m_crText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strLabel, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    pDC->SetBkMode(nOldMode);
}

// ---- Spin and password fields

namespace {

// The spin field's drawings, shared by the password field; the content comes last in the flat
// look and before the frame in the 3-D look. The edit box's own drawing goes first, painted
// over; never for a secret value, whose clear text would stay under the paint in a file.
void DrawLineFieldFlat(CFOEditBoxShape* pShape, CDC* pDC)
{
    if (!pShape->IsSecretValue())
        pShape->CFOEditBoxShape::OnDrawFlat(pDC);
    pShape->GrowToMinimumSize(60, 24);
    pShape->DrawBorderLines(pDC);
}

void DrawLineField3dBody(CFOEditBoxShape* pShape, CDC* pDC)
{
    if (!pShape->IsSecretValue())
        pShape->CFOEditBoxShape::OnDraw3d(pDC);
    pShape->GrowToMinimumSize(60, 24);
    const CRect rc = NormalRect(pShape);
    pDC->FillSolidRect(&rc, pShape->GetBkColor());
}

void DrawLineField3dFrame(CFOEditBoxShape* pShape, CDC* pDC)
{
    if (!SkipsBorder(pShape, pDC))
        DrawSunkenFrame(pDC, NormalRect(pShape));
}

void InitLineField(CFOEditBoxShape* pShape)
{
    pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
    pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    pShape->SetFrameHandles(FALSE);
}

}  // namespace

CFOSpinEditShape::CFOSpinEditShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    InitLineField(this);
}

CFOSpinEditShape::CFOSpinEditShape(const CFOSpinEditShape& other) : CFOEditBoxShape(other) {}

void CFOSpinEditShape::OnDrawFlat(CDC* pDC)
{
    DrawLineFieldFlat(this, pDC);
    DrawSpinContent(pDC, TRUE);
}

void CFOSpinEditShape::OnDraw3d(CDC* pDC)
{
    DrawLineField3dBody(this, pDC);
    DrawSpinContent(pDC, FALSE);
    DrawLineField3dFrame(this, pDC);
}

void CFOSpinEditShape::DrawSpinContent(CDC* pDC, BOOL)
{
    const CRect n = NormalRect(this);
    CRect d = n;
    d.DeflateRect(1, 1);
    // A printed spin field has no buttons.
    if (!pDC->IsPrinting()) {
        const int m = FOAddClamped(d.top, (static_cast<long long>(d.bottom) - d.top) / 2);
        for (CRect rcButton : {CRect(d.right - 21, d.top, d.right - 1, m), CRect(d.right - 21, m, d.right - 1, d.bottom)}) {
            pDC->Draw3dRect(&rcButton, 0xC0C0C0, 0);
            rcButton.DeflateRect(1, 1);
            pDC->Draw3dRect(&rcButton, 0xFFFFFF, 0x474747);
            rcButton.DeflateRect(1, 1);
            pDC->FillSolidRect(&rcButton, SysColor(COLOR_BTNFACE));
        }
        CGdiObject* pOldBrush = pDC->SelectStockObject(BLACK_BRUSH);
        const int a = FOMidClamped(d.top, m);
        const POINT up[4] = {{d.right - 12, a - 1}, {d.right - 9, a + 2}, {d.right - 15, a + 2}, {d.right - 12, a - 1}};
        pDC->Polygon(up, 4);
        const int b = FOMidClamped(m, d.bottom);
        const POINT down[4] = {{d.right - 15, b - 2}, {d.right - 12, b + 1}, {d.right - 9, b - 2}, {d.right - 15, b - 2}};
        pDC->Polygon(down, 4);
        if (pOldBrush)
            pDC->SelectObject(pOldBrush);
    }
    CRect t(n.left, n.top, n.right - 23, n.bottom);
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(t.left + 1, t.top + 2, t.right - 1, t.bottom - 1));
        return;
    }
    t.left = FOAddClamped(t.left, 3);
    DrawLabelText(pDC, GetDrawText(), &t, GetDrawTextFormat());
}

BOOL CFOSpinEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    double dMax = 0.0, dMin = 0.0;
    GetPropDouble(dMax, P_ID_EXT_MAXVALUE);
    GetPropDouble(dMin, P_ID_EXT_MINVALUE);
    m_pControl = NewEditor(this, "CFOSpinInplaceEdit");
    if (!m_pControl)
        return FALSE;
    const BOOL bCreated =
        m_pControl->Create(CanvasWindow(pView), dwStyle | WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), FO_ID_SPIN_EDITOR);
    // Given as stored, in their order: neither is checked against the other.
    m_pControl->SetRange(TruncateToInt(dMin), TruncateToInt(dMax));
    return bCreated;
}

CFOPasswordShape::CFOPasswordShape()
{
    SetShapeType(kTypeId);
    SetWithPen(1);
    InitLineField(this);
    SetPropLabelShow(FALSE);
}

CFOPasswordShape::CFOPasswordShape(const CFOPasswordShape& other) : CFOEditBoxShape(other) {}

CString CFOPasswordShape::MaskText(const CString& strText)
{
    return CString(std::u16string(static_cast<std::size_t>(strText.GetLength()), u'*'));
}

BOOL CFOPasswordShape::QueryText(CString& strText)
{
    strText = MaskText(GetValueText());
    return TRUE;
}

void CFOPasswordShape::GetCaption(CString& strCaption) { strCaption = MaskText(GetValueText()); }

void CFOPasswordShape::OnDrawFlat(CDC* pDC)
{
    DrawLineFieldFlat(this, pDC);
    DrawPasswordContent(pDC, TRUE);
}

void CFOPasswordShape::OnDraw3d(CDC* pDC)
{
    DrawLineField3dBody(this, pDC);
    DrawPasswordContent(pDC, FALSE);
    DrawLineField3dFrame(this, pDC);
}

void CFOPasswordShape::DrawPasswordContent(CDC* pDC, BOOL)
{
    const CRect n = NormalRect(this);
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(n.left + 1, n.top + 2, n.right - 1, n.bottom - 1));
        return;
    }
    CRect rc(n.left + 3, n.top, n.right, n.bottom);
    DrawLabelText(pDC, MaskText(GetDrawText()), &rc, GetDrawTextFormat());
}

DWORD CFOPasswordShape::GetEditStyle() { return SingleLineStyle(this); }

BOOL CFOPasswordShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    // The password editor gives nothing to the clipboard; the plain one with the password
    // style stands in without it.
    m_pControl = NewEditor(this, "CFOPasswordInplaceEdit");
    if (!m_pControl)
        return FALSE;
    return m_pControl->Create(CanvasWindow(pView), dwStyle | ES_PASSWORD, CRect(0, 0, 0, 0), FO_ID_NUMBER_EDITOR);
}

// ---- Masked fields

BOOL FOCreateMaskEditor(CFOPEFormBaseShape* pShape, FOCanvasHooks* pView, DWORD dwStyle, CFOInplaceControl*& pControl,
                        const char* pszEditor)
{
    if (pControl)
        return TRUE;
    pControl = NewEditor(pShape, pszEditor);
    if (!pControl)
        return FALSE;
    const BOOL bCreated =
        pControl->Create(CanvasWindow(pView), dwStyle | WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), FO_ID_MASK_EDITOR);
    const CString strMask = pShape->GetChoiceList();
    pControl->SetMask(strMask, u"_", strMask.GetLength());
    return bCreated;
}

namespace {

// The box one text line high ("X" + 5, at least 24) and at least 50 wide, whatever it was given.
void FitMaskLine(CFOPEFormBaseShape* pShape, CDC* pDC)
{
    CRect r = NormalRect(pShape);
    const int h = pDC->GetTextExtent(u"X", 1).cy;
    r.bottom = r.top + std::max(h + 5, 24);
    if (r.Width() < 50)
        r.right = r.left + 50;
    pShape->SetCornerRect(r);
}

}  // namespace

CFOMaskEditShape::CFOMaskEditShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    SetFrameHandles(FALSE);
    SetPropLabelShow(FALSE);
    SetPropString(P_ID_EXT_CHOICELIST, kPhoneMask);
}

CFOMaskEditShape::CFOMaskEditShape(const CFOMaskEditShape& other) : CFOPEFormBaseShape(other) {}

void CFOMaskEditShape::OnDrawFlat(CDC* pDC)
{
    FitMaskLine(this, pDC);
    DrawBorderLines(pDC);
    DrawMaskContent(pDC);
}

void CFOMaskEditShape::OnDraw3d(CDC* pDC)
{
    FitMaskLine(this, pDC);
    const CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, GetBkColor());
    DrawMaskContent(pDC);
    if (!SkipsBorder(this, pDC))
        DrawSunkenFrame(pDC, r);
}

void CFOMaskEditShape::DrawMaskContent(CDC* pDC)
{
    const CRect r = NormalRect(this);
    if (m_pControl) {
        CFOPEFormBaseShape::DrawInplaceControl(pDC, CRect(r.left + 2, r.top + 2, r.right, r.bottom));
        return;
    }
    CRect rc(r.left + 2, r.top + 2, r.right - 2, r.bottom);
    DrawLabelText(pDC, GetDrawText(), &rc, DT_SINGLELINE);
}

BOOL CFOMaskEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    return FOCreateMaskEditor(this, pView, dwStyle, m_pControl);
}

CFOPostNumberShape::CFOPostNumberShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 1);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetFrameHandles(FALSE);
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, 3);
    SetPropColor(P_ID_LINE_COLOR, 0x0000FF);
    SetPropFloat(P_ID_FONT_POINTSIZE, 12.0f);
    SetPropInt(P_ID_FONT_WEIGHT, 700);
    SetPropLabelShow(FALSE);
    SetPropString(P_ID_EXT_CHOICELIST, kPostMask);
}

CFOPostNumberShape::CFOPostNumberShape(const CFOPostNumberShape& other) : CFOPEFormBaseShape(other)
{
    m_bBoxGaps = other.m_bBoxGaps;
}

CFOPostNumberShape& CFOPostNumberShape::operator=(const CFOPostNumberShape& other)
{
    if (this == &other)
        return *this;
    CFOPEFormBaseShape::operator=(other);
    m_bBoxGaps = other.m_bBoxGaps;
    return *this;
}

void CFOPostNumberShape::Serialize(CArchive& ar)
{
    CFOPEFormBaseShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bBoxGaps);
        return;
    }
    LONG nGaps = 0;
    ar >> nGaps;
    m_bBoxGaps = nGaps;
}

CString CFOPostNumberShape::GetBoxMask() { return kPostMask; }

void CFOPostNumberShape::GetBoxGeometry(int nWidth, double& dBox, double& dGap)
{
    const double n = GetBoxMask().GetLength();
    const double w = nWidth;
    if (n <= 0) {
        dBox = dGap = 0.0;
    } else if (m_bBoxGaps == 1 && n > 1) {
        dGap = w / (n * (n - 1));
        dBox = w * (n - 1) / (n * n);
    } else {
        dGap = 0.0;
        dBox = w / n;
    }
}

void CFOPostNumberShape::GetBoxEdges(const CRect& rc, int i, int& x0, int& x1)
{
    double dBox = 0.0, dGap = 0.0;
    GetBoxGeometry(rc.Width(), dBox, dGap);
    const int b = FORound(dBox), g = FORound(dGap);
    x0 = rc.left + i * (b + g);
    x1 = x0 + b;
}

void CFOPostNumberShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    if (!SkipsBorder(this, pDC)) {
        const BOOL bLeft = GetLeftBorder(), bTop = GetTopBorder(), bRight = GetRightBorder(),
                   bBottom = GetBottomBorder();
        for (int i = 0, n = GetBoxMask().GetLength(); i < n; ++i) {
            int x0 = 0, x1 = 0;
            GetBoxEdges(r, i, x0, x1);
            if (bLeft) {
                pDC->MoveTo(x0, r.top);
                pDC->LineTo(x0, r.bottom);
            }
            if (bTop) {
                pDC->MoveTo(x0, r.top);
                pDC->LineTo(x1, r.top);
            }
            if (bRight) {
                pDC->MoveTo(x1, r.top);
                pDC->LineTo(x1, r.bottom);
            }
            if (bBottom) {
                pDC->MoveTo(x0, r.bottom);
                pDC->LineTo(x1, r.bottom);
            }
        }
    }
    DrawDigits(pDC);
}

void CFOPostNumberShape::OnDraw3d(CDC* pDC)
{
    const CRect r = NormalRect(this);
    if (!SkipsBorder(this, pDC)) {
        for (int i = 0, n = GetBoxMask().GetLength(); i < n; ++i) {
            int x0 = 0, x1 = 0;
            GetBoxEdges(r, i, x0, x1);
            pDC->Rectangle(x0, r.top, x1, r.bottom);
        }
    }
    DrawDigits(pDC);
}

void CFOPostNumberShape::DrawDigits(CDC* pDC)
{
    const CRect r = NormalRect(this);
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
        return;
    }
    const COLORREF crOld = pDC->SetTextColor(IsDisabled(this) ? SysColor(COLOR_BTNSHADOW) : FontColor(this));
    const CString strText = GetDrawText();
    const CSize sz = pDC->GetTextExtent(u"X", 1);
    const int nHalfX = static_cast<int>(sz.cx * 0.5), nHalfY = static_cast<int>(sz.cy * 0.5);
    const int y = FOMidClamped(r.top, r.bottom) - nHalfY;
    double dBox = 0.0, dGap = 0.0;
    GetBoxGeometry(r.Width(), dBox, dGap);
    const int b = FORound(dBox), g = FORound(dGap);
    const int n = GetBoxMask().GetLength();
    int l = r.left + b;
    for (int i = 0; i < n && i < strText.GetLength(); ++i) {
        int nCentre = (r.left + (r.left + b)) / 2;
        if (i > 0) {
            nCentre = (b + 2 * g + 2 * l) / 2;
            l += g + b;
        }
        pDC->TextOut(nCentre - nHalfX, y, strText.Mid(i, 1));
    }
    pDC->SetTextColor(crOld);
}

BOOL CFOPostNumberShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    return FOCreateMaskEditor(this, pView, dwStyle, m_pControl);
}

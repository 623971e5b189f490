/*
 * Runs a small key-pad calculator, as a window of its own or as a pop-up that hands its result to
 * an owner. A table describes the keys; clicks, characters and virtual keys are turned into a key
 * and then into its command id, which OnKeyCommand passes to the entry and operator methods. These
 * share the entry text, the accumulator, the pending operation and the error flag, and the display
 * is drawn from them. Keys and fonts must exist before Layout places them, and Layout must run
 * before the window is created, as it gives the window's size. The pop-up sends its text before it
 * closes, and it also closes on Escape or when it loses the focus.
 */
#include "controls/focalculatorctrl.h"

#include "commdlg.h"
#include "controls.h"
#include "ctlclass.h"
#include "dc.h"
#include "forms/foformedits.h"
#include "kit/fokitutil.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CFOPCalculatorCtrl, CWnd)
IMPLEMENT_DYNAMIC(CFOPCalculatorPopupCtrl, CFOPCalculatorCtrl)

namespace {

constexpr UINT kIdbCalcEnter = 29249;
constexpr DWORD kCalcExLeft = 0x0000;        // kCalcExLeft
constexpr DWORD kCalcExStaticEdge = 0x20000;  // kCalcExStaticEdge
constexpr LRESULT kCalcDlgcWantChars = 0x0080;
constexpr UINT kCalcWmSysColorChange = 0x0015;
constexpr UINT kCalcWmNextDlgCtl = 0x0028;
constexpr UINT kIdsCalcError = 28503;
constexpr UINT kIdsCalcEnter = 28504;
constexpr COLORREF kCalcOperatorText = 0x800000;
constexpr COLORREF kCalcDigitText = 0x000080;
constexpr COLORREF kCalcDisplayFrame = 0x6A240A;

// The default keeps the text usable when the resource is not there.
CString CalcLoadString(UINT nId, const char16_t* pszDefault)
{
    CString str;
    if (!str.LoadString(nId))
        str = pszDefault;
    return str;
}

// The Enter key's picture: a return arrow on white (white is the list's see-through colour),
// one cell as wide as the image list's.
constexpr int kCalcEnterWidth = 34;
constexpr int kCalcEnterHeight = 16;

// A picture already registered under the id is kept, so this draws once and later calculators find
// the first one's result.
void CalcRegisterEnterBitmap()
{
    CBitmap probe;
    if (probe.LoadBitmap(kIdbCalcEnter))
        return;
    QImage img(kCalcEnterWidth, kCalcEnterHeight, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const QColor ink(0, 0, 0);
    p.fillRect(22, 3, 2, 8, ink);   // the stem down
    p.fillRect(12, 9, 12, 2, ink);  // and back to the left
    // Columns grow around row 10: i = 0 is one pixel at x 9, i = 3 is seven pixels (rows 7 to 13)
    // at x 12, where the shaft begins.
    for (int i = 0; i < 4; ++i)     // the arrow head
        p.fillRect(9 + i, 10 - i, 1, 1 + 2 * i, ink);
    p.end();
    GdiRegisterBitmapResource(kIdbCalcEnter, img);
}

COLORREF CalcSysColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

// Three parts window colour and one part tooltip colour, per channel.
COLORREF CalcThemedLightBack()
{
    // Worked out per channel and rounded down: 255 and 231 give (765 + 231) / 4 = 249.
    const COLORREF a = CalcSysColor(COLOR_WINDOW), b = CalcSysColor(COLOR_INFOBK);
    return RGB((3 * GetRValue(a) + GetRValue(b)) / 4, (3 * GetGValue(a) + GetGValue(b)) / 4,
               (3 * GetBValue(a) + GetBValue(b)) / 4);
}

// The point that printf and scanf use in the current C locale. The separator on display comes from
// QLocale and may differ, so the number code converts between the two.
char CalcRuntimePoint()
{
    const lconv* pConv = std::localeconv();
    return pConv && pConv->decimal_point && pConv->decimal_point[0] ? pConv->decimal_point[0] : '.';
}

// The LOGFONT of the font the calculator's fonts start from.
LOGFONT CalcBaseLogFont()
{
    // Falls back from the shared GUI font to the stock font, and to a zeroed LOGFONT if neither
    // can be read.
    LOGFONT lf{};
    CFont* pGui = FOGetGlobalResources().m_fontGUI.get();
    if (pGui && pGui->GetSafeHandle() && pGui->GetLogFont(&lf))
        return lf;
    CFont stock;
    if (stock.CreateStockObject(SYSTEM_FONT))
        stock.GetLogFont(&lf);
    return lf;
}

// One key of the pad. The width counts columns, and a virtual key of 0 means that the key has
// none.
struct CalcKeyRow {
    int nId;
    const char16_t* pszCaption;
    int nStyle;  // 0 operator, 1 digit, 2 Enter
    int nWidth;
    bool bNewRow;
    const char16_t* pszChars;  // null: the separator
    int nVirtualKey;
};

// Listed in reading order, four columns to a row. The ids carry meaning: 9 to 18 are the digits 0
// to 9, which AppendDigit computes from, and 1 to 4 are stored as the pending operation, so they
// must agree with the kOp constants. The style is an index into the array in CreateKeys.
const CalcKeyRow kCalcKeys[] = {
    {7, u"C", 0, 1, true, u"c", 0},          {8, u"CE", 0, 1, false, u"e", 0},
    {20, u"<-", 0, 1, false, u"\b", VK_DELETE}, {5, u"%", 0, 1, false, u"%", 0},
    {16, u"7", 1, 1, true, u"7", 0},         {17, u"8", 1, 1, false, u"8", 0},
    {18, u"9", 1, 1, false, u"9", 0},        {4, u"/", 0, 1, false, u"/", 0},
    {13, u"4", 1, 1, true, u"4", 0},         {14, u"5", 1, 1, false, u"5", 0},
    {15, u"6", 1, 1, false, u"6", 0},        {1, u"*", 0, 1, false, u"*", 0},
    {10, u"1", 1, 1, true, u"1", 0},         {11, u"2", 1, 1, false, u"2", 0},
    {12, u"3", 1, 1, false, u"3", 0},        {3, u"-", 0, 1, false, u"-", 0},
    {9, u"0", 1, 1, true, u"0", 0},          {22, u"00", 1, 1, false, u"00", 0},
    {19, nullptr, 1, 1, false, nullptr, 0},  {2, u"+", 0, 1, false, u"+", 0},
    {23, u"Sqrt", 0, 1, true, u"sqrt", 0},   {24, u"1/x", 0, 1, false, u"1/x", 0},
    {6, nullptr, 2, 2, false, u"=", VK_RETURN},
};

}  // namespace

CFOPCalculatorCtrl::CFOPCalculatorCtrl()
{
    // Registered first, because the image list is created from this picture.
    CalcRegisterEnterBitmap();
    m_images.Create(kIdbCalcEnter, kCalcEnterWidth, 1, RGB(255, 255, 255));
}

CFOPCalculatorCtrl::~CFOPCalculatorCtrl()
{
    // The array holds plain pointers and owns the keys.
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
        delete m_keys[i];
    m_keys.RemoveAll();
    delete m_pEnterBitmap;
}

// Answers null for an index out of range, including the -1 of the search methods, so callers can
// pass a search result straight in.
CFOCalcKey* CFOPCalculatorCtrl::GetKey(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_keys.GetSize() ? static_cast<CFOCalcKey*>(m_keys[nIndex]) : nullptr;
}

CString CFOPCalculatorCtrl::GetDecimalSeparator()
{
    CString str(u".");
    const QString qs = QLocale().decimalPoint();
    // Takes at most two UTF-16 units; the key and its characters then use only the first.
    if (!qs.isEmpty())
        str = CString(reinterpret_cast<const char16_t*>(qs.utf16()), static_cast<int>(std::min<qsizetype>(qs.size(), 2)));
    return str;
}

void CFOPCalculatorCtrl::CreateDisplayFont(CWnd*)
{
    LOGFONT lf = CalcBaseLogFont();
    lf.lfWeight = FW_NORMAL;
    // A negative height asks for the height of the characters. It is limited to 20: a base font of
    // -32 becomes -20, one of 12 becomes -12.
    lf.lfHeight = -std::min(std::abs(static_cast<int>(lf.lfHeight)), 20);
    m_fontDisplay.DeleteObject();
    m_fontDisplay.CreateFontIndirect(&lf);
    m_rcDisplay.SetRectEmpty();
    CImageDC dc(1, 1);
    CGdiObject* pOld = dc.SelectObject(&m_fontDisplay);
    CRect rc(0, 0, 0, 0);
    dc.DrawText(u"T", &rc, DT_CALCRECT | DT_EXTERNALLEADING | DT_SINGLELINE | DT_RIGHT);
    dc.SelectObject(pOld);
    // Only the height is known here; Layout sets the place and the width. Of the extra 20,
    // DrawDisplay uses 10 for the band above the box and the box gets the rest.
    m_rcDisplay.bottom = rc.Height() + 20;
}

// Appends to the key array, so callers run it only while the array is empty.
void CFOPCalculatorCtrl::CreateKeys(CWnd*)
{
    m_nTopMargin = 1;
    m_nLeftMargin = 4;
    m_nVertGap = 1;
    m_nHorzGap = 0;
    LOGFONT lf = CalcBaseLogFont();
    lf.lfWeight = FW_BOLD;
    lf.lfHeight = -std::min(std::abs(static_cast<int>(lf.lfHeight)), 20);
    m_fontKeys.DeleteObject();
    m_fontKeys.CreateFontIndirect(&lf);
    {
        CImageDC dc(1, 1);
        CGdiObject* pOld = dc.SelectObject(&m_fontKeys);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        const CSize ext = dc.GetTextExtent(CString(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        dc.SelectObject(pOld);
        // The average over the 52 letters, rounded to nearest.
        const int nAveWidth = (ext.cx + 26) / 52;
        const int nHeight = tm.tmHeight + tm.tmExternalLeading;
        // Key sizes follow the font, in the manner of dialog units: an average width of 8 gives 22
        // * 8 / 4 = 44, and a height of 16 gives 14 * 16 / 8 = 28. The values 6 and 13 stand in if
        // nothing could be measured.
        m_nKeyWidth = MulDiv(22, nAveWidth > 0 ? nAveWidth : 6, 4);
        m_nKeyHeight = MulDiv(14, nHeight > 0 ? nHeight : 13, 8);
    }
    delete m_pEnterBitmap;
    m_pEnterBitmap = new CBitmap;
    if (!m_pEnterBitmap->LoadBitmap(kIdbCalcEnter)) {
        delete m_pEnterBitmap;
        m_pEnterBitmap = nullptr;
    }
    if (m_strSeparator.IsEmpty())
        m_strSeparator = GetDecimalSeparator();
    // The Enter style takes the address of the member pointer, not the bitmap, so the member has
    // to outlive the keys' use of it.
    const CFOCalcKeyStyle styles[3] = {CFOCalcKeyStyle(0, kCalcOperatorText, &m_fontKeys, nullptr),
                                       CFOCalcKeyStyle(0, kCalcDigitText, &m_fontKeys, nullptr),
                                       CFOCalcKeyStyle(0, 0, &m_fontKeys, &m_pEnterBitmap)};
    const CString strSeparator = m_strSeparator.Left(1);
    for (const CalcKeyRow& row : kCalcKeys) {
        auto* pKey = new CFOCalcKey;
        // Two captions are not in the table: the separator depends on the locale, and the Enter
        // text comes from the resources.
        const CString strCaption = row.nId == 19 ? strSeparator
                                   : row.nId == 6 ? CalcLoadString(kIdsCalcEnter, u"Enter")
                                                  : CString(row.pszCaption);
        const CString strChars = row.pszChars ? CString(row.pszChars) : strSeparator;
        pKey->Assign(styles[row.nStyle], row.nId, strCaption, strChars, row.nWidth, row.bNewRow);
        pKey->m_nVirtualKey = row.nVirtualKey;
        m_keys.Add(pKey);
    }
}

// Places the display and then the keys, row by row, and answers the client size without the
// border. It may run again, as CreatePopup followed by CreateCalculatorWindow does: every position
// is set afresh.
CSize CFOPCalculatorCtrl::Layout(DWORD dwStyle)
{
    const int nEdge = (dwStyle & kStyleBorder) ? 2 : 0;
    int y0 = m_nTopMargin;
    if (dwStyle & kStyleEtched)
        y0 = 2 * y0 + 6;
    m_rcDisplay.OffsetRect(m_nLeftMargin + nEdge - m_rcDisplay.left, y0 + nEdge - m_rcDisplay.top);
    int x = m_nLeftMargin + nEdge;
    int y = m_rcDisplay.bottom + m_nVertGap;
    int nRight = 0, nBottom = 0;
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) {
        auto* pKey = static_cast<CFOCalcKey*>(m_keys[i]);
        // Bit 2 marks a key that starts a row. The first key is left out, since x and y already
        // stand at its place.
        if ((pKey->m_nState & 2) && i > 0) {
            y += m_nKeyHeight + m_nVertGap;
            x = m_nLeftMargin + nEdge;
        } else if (i > 0) {
            x += m_nHorzGap;
        }
        const CRect rc(x, y, x + m_nKeyWidth * pKey->m_nColumnSpan, y + m_nKeyHeight);
        pKey->SetRect(&rc);
        x = rc.right;
        nRight = std::max(nRight, static_cast<int>(rc.right));
        nBottom = std::max(nBottom, static_cast<int>(rc.bottom));
    }
    // The display becomes as wide as the keys, and the capacity is measured from that width, so
    // this must come first.
    m_rcDisplay.right = nRight;
    ComputeCapacity();
    // The border's left and top edges are taken off again because callers add 4 for the whole
    // border. With keys of 44 and a margin of 4, the width is 184 with or without a border, and
    // 188 after the addition.
    return CSize(nRight + m_nLeftMargin - nEdge, m_nTopMargin + nBottom - nEdge);
}

void CFOPCalculatorCtrl::ComputeCapacity()
{
    CImageDC dc(1, 1);
    CGdiObject* pOld = m_fontDisplay.GetSafeHandle() ? dc.SelectObject(&m_fontDisplay) : nullptr;
    const int nSep = dc.GetTextExtent(m_strSeparator.IsEmpty() ? CString(u".") : m_strSeparator.Left(1)).cx;
    // At least 1, as it is divided by below.
    const int nDigit = std::max(1, static_cast<int>(dc.GetTextExtent(CString(u"0")).cx));
    if (pOld)
        dc.SelectObject(pOld);
    // One digit's width is kept back: a display of 176 with a separator of 4 and digits of 8 gives
    // 168 / 8 - 1 = 20.
    m_nCapacity = (m_rcDisplay.Width() - nSep - 4) / nDigit - 1;
    // This can only lower the limit; a wider layout later does not raise it again.
    m_nMaxDecimals = std::min(m_nCapacity, m_nMaxDecimals);
}

void CFOPCalculatorCtrl::Open(double dValue)
{
    // Formatted now and kept by the creation: with the separator the window will show.
    if (m_strSeparator.IsEmpty())
        m_strSeparator = GetDecimalSeparator();
    Reset();
    m_dAccumulator = dValue;
    // Creation calls Reset, which would wipe the value. The flag makes Reset keep it as long as
    // there is no window.
    if (!GetSafeHwnd())
        m_nState |= kFlagValueSet;
    FormatValue();
}

BOOL CFOPCalculatorCtrl::Create(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, LPVOID lpParam)
{
    return CreatePopup(kCalcExLeft, dwStyle, rcAnchor, pParent, lpParam);
}

// Sets the pop-up with its right side near the anchor's and below it, or above when the room below
// does not suffice. The size must be known for that, so keys, font and layout are prepared here
// before the window is created.
BOOL CFOPCalculatorCtrl::CreatePopup(DWORD dwExStyle, DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent,
                                     LPVOID lpParam)
{
    if (m_strSeparator.IsEmpty())
        m_strSeparator = GetDecimalSeparator();
    if (dwStyle & kStyleBorder) {
        dwStyle &= ~WS_BORDER;
        dwExStyle &= ~(kCalcExStaticEdge | WS_EX_CLIENTEDGE);
    }
    if (m_keys.GetSize() == 0)
        CreateKeys(pParent);
    if (!m_fontDisplay.GetSafeHandle())
        CreateDisplayFont(pParent);
    CSize size = Layout(dwStyle);
    if (dwStyle & kStyleBorder)
        size += CSize(4, 4);
    const CRect anchor(rcAnchor);
    const CRect rcWork = FOGetMonitorRectAtPoint(anchor.left, anchor.top);
    const int x = anchor.right - size.cx + 23;
    int y = anchor.bottom;
    // Touching the lower limit already counts as too low: a bottom of 700 and a height of 200 on a
    // work area ending at 900 open upwards.
    if (anchor.bottom + size.cy >= rcWork.bottom)
        y = anchor.top - size.cy;
    // Set before the creation and taken back if it fails; otherwise the pop-up's OnDestroy clears
    // it.
    FOGetGlobalResources().m_bFrameActive = TRUE;
    if (!CreateCalculatorWindow(dwExStyle, dwStyle | WS_POPUP, x, y, pParent, 0, lpParam)) {
        FOGetGlobalResources().m_bFrameActive = FALSE;
        return FALSE;
    }
    SetFocus();
    return TRUE;
}

BOOL CFOPCalculatorCtrl::CreateCalculatorWindow(DWORD dwExStyle, DWORD dwStyle, int x, int y, CWnd* pParent,
                                                UINT nId, LPVOID lpParam)
{
    if (m_strSeparator.IsEmpty())
        m_strSeparator = GetDecimalSeparator();
    FOGetGlobalResources().ReadSystemColors();
    Reset();
    if (dwStyle & kStyleBorder) {
        dwStyle &= ~WS_BORDER;
        dwExStyle &= ~(kCalcExStaticEdge | WS_EX_CLIENTEDGE);
    }
    if (m_keys.GetSize() == 0)
        CreateKeys(pParent);
    if (!m_fontDisplay.GetSafeHandle())
        CreateDisplayFont(pParent);
    CSize size = Layout(dwStyle);
    // Our windows have no non-client frame: the sizes are the client's.
    if (dwStyle & kStyleBorder)
        size += CSize(4, 4);
    else
        size += CSize(1, 6);
    // Keeps the calculator's own style bits for drawing and for the Enter key. They are masked out
    // of the style given to CreateEx, where they would be read as window styles.
    m_dwCalcStyle = dwStyle;
    if (!CreateEx(dwExStyle, nullptr, nullptr, dwStyle & ~(kStyleBorder | kStyleEtched | kStyleCloseOnEnter),
                  CRect(x, y, x + size.cx, y + size.cy), pParent, nId, lpParam))
        return FALSE;
    // The opening value has served its purpose; from now on Reset clears the number too.
    m_nState &= ~kFlagValueSet;
    CRect rc;
    GetClientRect(&rc);
    // Starts 3 in from the top left, so the shadow shows only at the right and bottom, where Draw
    // leaves 3 free.
    if (m_bShadow)
        m_rcShadow.SetRect(rc.left + 3, rc.top + 3, rc.right, rc.bottom);
    return TRUE;
}

// Clears the number, the error and the pending operation. The number alone survives when Open set
// it before the window exists.
void CFOPCalculatorCtrl::Reset()
{
    if (!((m_nState & kFlagValueSet) && !GetSafeHwnd())) {
        m_dAccumulator = 0.0;
        m_strEntry.Empty();
    }
    // The next digit or separator replaces the text on display instead of extending it.
    m_bNewEntry = 1;
    m_nState &= ~kFlagError;
    m_nPendingOp = kOpNone;
    if (GetSafeHwnd())
        InvalidateDisplay();
}

void CFOPCalculatorCtrl::InvalidateDisplay()
{
    if (GetSafeHwnd())
        InvalidateRect(&m_rcDisplay, FALSE);
}

int CFOPCalculatorCtrl::OnKeyCommand(int nId)
{
    switch (nId) {
    case 9: case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 22:
        return AppendDigit(nId);
    case 19:
        return AppendSeparator();
    case 20:
        return Backspace();
    // Enter (6) takes the operator path too: it completes the pending operation and leaves none
    // behind.
    case 1: case 2: case 3: case 4: case 5: case 6: case 23: case 24:
        return ApplyOperator(nId);
    case 7:
        return ClearAll();
    case 8:
        return ClearEntry();
    default:
        return 0;
    }
}

// Beeps by itself when it refuses, so callers only skip the digit.
BOOL CFOPCalculatorCtrl::CanAppendDigit()
{
    CString t = m_strEntry;
    if (!t.IsEmpty() && t[0] == u'-')
        t = t.Mid(1);
    // 15 digits are what a double holds reliably. A leading 0 does not count as one of them, so
    // such an entry may have 16.
    const int nLimit = std::min(m_nCapacity, (!t.IsEmpty() && t[0] == u'0') ? 16 : 15);
    const int nSep = t.Find(SeparatorChar());
    int i = t.GetLength(), f = 0;
    // For "0.123" the digits before the separator are i = 1 and those after it f = 3.
    if (nSep >= 0) {
        f = t.GetLength() - nSep - 1;
        i = t.GetLength() - f - 1;
    }
    if (f >= m_nMaxDecimals || (nSep < 0 && i >= 13) || i + f >= nLimit) {
        MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    return TRUE;
}

int CFOPCalculatorCtrl::AppendDigit(int nId)
{
    if (IsError()) {
        MessageBeep(static_cast<UINT>(-1));
        return 0;
    }
    if (nId == 22 && !m_strEntry.IsEmpty()) {
        if (m_bNewEntry) {
            m_strEntry.Empty();
            m_bNewEntry = 0;
        }
        // Each zero is tested on its own, so only one is added when just one place is left.
        for (int n = 0; n < 2; ++n)
            if (CanAppendDigit())
                m_strEntry += u'0';
    } else {
        if (m_bNewEntry) {
            m_strEntry.Empty();
            m_bNewEntry = 0;
        }
        // Zeros on an empty entry are dropped; the display shows "0." for it anyway. Other digits
        // follow from the id: 16 gives 16 - 9 = 7.
        if (!(m_strEntry.IsEmpty() && (nId == 9 || nId == 22)) && CanAppendDigit())
            m_strEntry += static_cast<TCHAR>(u'0' + (nId - 9));
    }
    InvalidateDisplay();
    return 1;
}

int CFOPCalculatorCtrl::AppendSeparator()
{
    if (IsError()) {
        MessageBeep(static_cast<UINT>(-1));
        return 0;
    }
    if (m_bNewEntry) {
        m_strEntry.Empty();
        m_bNewEntry = 0;
    }
    if (m_strEntry.Find(SeparatorChar()) >= 0)
        return 0;
    // A separator typed first becomes "0" plus the separator, so the entry starts with a digit.
    if (m_strEntry.IsEmpty())
        m_strEntry += u'0';
    m_strEntry += SeparatorChar();
    InvalidateDisplay();
    return 1;
}

int CFOPCalculatorCtrl::Backspace()
{
    if (IsError()) {
        MessageBeep(static_cast<UINT>(-1));
        return 0;
    }
    // A finished result cannot be shortened digit by digit, only a number being typed.
    if (m_bNewEntry || m_strEntry.IsEmpty())
        return 0;
    m_strEntry = m_strEntry.Left(m_strEntry.GetLength() - 1);
    InvalidateDisplay();
    return 1;
}

// Completes the pending operation with the accumulator on the left and the entry on the right,
// then remembers the new one. Operators therefore work from left to right without precedence: 2 +
// 3 * 4 Enter gives 5 at the "*" and 20 at the end. An empty entry counts as 0.
int CFOPCalculatorCtrl::ApplyOperator(int nId)
{
    if (IsError()) {
        MessageBeep(static_cast<UINT>(-1));
        return 0;
    }
    double x = 0.0;
    if (!m_strEntry.IsEmpty()) {
        // Read from a copy: a key that is refused (a root of a negative, 1/x of 0) leaves the
        // entry as it was shown, separator included.
        CString strEntry = m_strEntry;
        const char chPoint = CalcRuntimePoint();
        // sscanf stops at a character it does not take for the decimal point, so "2,5" would be
        // read as 2 in a locale with a point.
        if (chPoint != static_cast<char>(SeparatorChar())) {
            const int n = strEntry.Find(SeparatorChar());
            if (n >= 0)
                strEntry.SetAt(n, static_cast<TCHAR>(chPoint));
        }
        const std::string strText = strEntry.ToUtf8();
        if (std::sscanf(strText.c_str(), "%lf", &x) != 1)
            return 0;
    }
    switch (nId) {
    case 5:
        // A percentage of the accumulator, after * or / only: 200 * 10 % gives 10 * 200 * 0.01 =
        // 20. Without such an operation the result is 0.
        x = (m_nPendingOp == kOpMultiply || m_nPendingOp == kOpDivide) ? x * m_dAccumulator * 0.01 : 0.0;
        // An id of 0 is no operator, so the range test below leaves no operation pending; the root
        // and the reciprocal do the same.
        nId = 0;
        break;
    case 23:
        if (x < 0) {
            MessageBeep(static_cast<UINT>(-1));
            return 0;
        }
        x = std::sqrt(x);
        nId = 0;
        break;
    case 24:
        if (x == 0) {
            MessageBeep(static_cast<UINT>(-1));
            return 0;
        }
        x = 1 / x;
        nId = 0;
        break;
    default:
        switch (m_nPendingOp) {
        case kOpMultiply: x = x * m_dAccumulator; break;
        case kOpAdd: x = x + m_dAccumulator; break;
        case kOpSubtract: x = m_dAccumulator - x; break;
        case kOpDivide:
            // The error stays until C or CE resets it; until then the other entry and operator
            // keys just beep.
            if (x == 0)
                m_nState |= kFlagError;
            else
                x = m_dAccumulator / x;
            break;
        default: break;
        }
        break;
    }
    if (!IsError()) {
        m_dAccumulator = x;
        m_bNewEntry = 1;
        m_nPendingOp = (nId >= kOpMultiply && nId <= kOpDivide) ? nId : kOpNone;
        // May set the error flag itself when the result is too long for the display.
        FormatValue();
    }
    InvalidateDisplay();
    return 1;
}

int CFOPCalculatorCtrl::ClearAll()
{
    Reset();
    return 1;
}

// Drops only the number being typed; the accumulator and the pending operation stay, so 5 + 3 CE 4
// Enter gives 9. After an error it clears everything, as C does.
int CFOPCalculatorCtrl::ClearEntry()
{
    if (IsError()) {
        Reset();
        return 1;
    }
    m_strEntry.Empty();
    m_bNewEntry = 1;
    InvalidateDisplay();
    return 1;
}

CString CFOPCalculatorCtrl::FormatNumber(int nDecimals)
{
    char szFormat[16];
    // Builds the format from the number of decimals: 6 gives "%.6lf".
    std::snprintf(szFormat, sizeof szFormat, "%%.%dlf", std::max(0, nDecimals));
    // The largest double has 309 digits before the point, which fit here.
    char szValue[400];
    std::snprintf(szValue, sizeof szValue, szFormat, m_dAccumulator);
    CString str = CString::FromUtf8(szValue);
    const int nPoint = str.Find(static_cast<TCHAR>(CalcRuntimePoint()));
    if (nPoint < 0)
        return str;
    str.SetAt(nPoint, SeparatorChar());
    int nEnd = str.GetLength();
    // Trailing zeros go but the separator stays: 2.500000 becomes "2.5" and 2.000000 becomes "2.".
    // Without decimals there is no separator, and the text was returned above.
    while (nEnd > nPoint + 1 && str[nEnd - 1] == u'0')
        --nEnd;
    return str.Left(nEnd);
}

// Formats the accumulator with as many decimals as fit. For 1/3 with a capacity of 20 and 20
// decimals, the limit is 16, so the second pass uses 16 - 1 = 15 decimals and fits.
void CFOPCalculatorCtrl::FormatValue()
{
    int d = m_nMaxDecimals;
    for (;;) {
        const CString s = FormatNumber(d);
        const int nLimit = std::min(m_nCapacity, (m_dAccumulator > -1 && m_dAccumulator < 1) ? 16 : 15);
        const int nSep = s.Find(SeparatorChar());
        int i = s.GetLength(), f = 0;
        if (nSep >= 0) {
            i = nSep;
            f = s.GetLength() - nSep - 1;
        }
        // More than 13 places before the separator, a minus sign included, is an error. The entry
        // keeps its old text then, but the display shows the error text.
        if (i > nLimit || i > 13) {
            m_nState |= kFlagError;
            InvalidateDisplay();
            return;
        }
        if (i + f > nLimit) {
            // Rounding to fewer decimals can add a digit in front, as 9.99 becomes 10.0; the loop
            // then cuts once more. i is at most nLimit here, so the count cannot become negative.
            d = nLimit - i;
            continue;
        }
        m_strEntry = s;
        return;
    }
}

// Adds a separator for show only: an empty entry appears as "0." and "12" as "12.", while the
// entry itself is not changed.
CString CFOPCalculatorCtrl::GetDisplayText()
{
    if (IsError())
        return CalcLoadString(kIdsCalcError, u"Calc error");
    if (m_strEntry.IsEmpty())
        return CString(u"0") + CString(SeparatorChar());
    if (m_strEntry.Find(SeparatorChar()) < 0)
        return m_strEntry + CString(SeparatorChar());
    return m_strEntry;
}

// Answers -1 for a point on the display, in a gap or outside.
int CFOPCalculatorCtrl::KeyFromPoint(CPoint point) const
{
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
        if (CRect(*static_cast<CFOCalcKey*>(m_keys[i])->GetRect()).PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

int CFOPCalculatorCtrl::FindKeyByChar(UINT nChar) const
{
    CString str(static_cast<TCHAR>(nChar));
    str.MakeLower();
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
        if (static_cast<CFOCalcKey*>(m_keys[i])->HasText(str))
            return static_cast<int>(i);
    return -1;
}

int CFOPCalculatorCtrl::FindKeyByVirtualKey(UINT nChar) const
{
    // Keys with a virtual key of 0 are skipped before the comparison.
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
        if (auto* pKey = static_cast<CFOCalcKey*>(m_keys[i]); pKey->m_nVirtualKey && pKey->HasId(static_cast<int>(nChar)))
            return static_cast<int>(i);
    return -1;
}

void CFOPCalculatorCtrl::DrawKey(int nIndex, BOOL bPressed)
{
    CFOCalcKey* pKey = GetKey(nIndex);
    if (!pKey)
        return;
    // The state bits are 1 for pressed, 2 for the start of a row and 4 for the mouse being over
    // the key; changing one must leave the others alone. The drawing itself waits for the next
    // paint.
    pKey->m_nState = bPressed ? (pKey->m_nState | 1) : (pKey->m_nState & ~1);
    if (GetSafeHwnd())
        InvalidateRect(pKey->GetRect(), FALSE);
}

// The keyboard's way to press a key: shown pressed, carried out, shown released. Painting is
// forced at both ends, or the two changes would merge into one paint and the press would not be
// seen.
void CFOPCalculatorCtrl::PressKey(int nIndex)
{
    CFOCalcKey* pKey = GetKey(nIndex);
    if (!pKey)
        return;
    DrawKey(nIndex, TRUE);
    if (GetSafeHwnd())
        UpdateWindow();
    const int nId = pKey->m_nCommandId;
    OnKeyCommand(nId);
    // A confirmed pop-up may be gone by now: its keys with it.
    if (!GetSafeHwnd() && nId == 6)
        return;
    DrawKey(nIndex, FALSE);
    if (GetSafeHwnd())
        UpdateWindow();
}

void CFOPCalculatorCtrl::DrawDisplayBand(CDC* pDC, const CRect& rect)
{
    CBrush* pBrush = FOGetGlobalResources().m_brHalfLight.get();
    if (pBrush && pBrush->GetSafeHandle())
        pDC->FillRect(&rect, pBrush);
    else
        pDC->FillSolidRect(&rect, CalcSysColor(COLOR_BTNFACE));
}

void CFOPCalculatorCtrl::DrawDisplay(CDC* pDC)
{
    DrawDisplayBand(pDC, CRect(m_rcDisplay.left, m_rcDisplay.top + 2, m_rcDisplay.right, m_rcDisplay.top + 8));
    CRect rcBox = m_rcDisplay;
    // The box starts 10 below the top of the display, under the band drawn at 2 to 8.
    rcBox.top += 10;
    pDC->FillSolidRect(&rcBox, CalcThemedLightBack());
    pDC->Draw3dRect(&rcBox, kCalcDisplayFrame, kCalcDisplayFrame);
    CGdiObject* pOld = m_fontDisplay.GetSafeHandle() ? pDC->SelectObject(&m_fontDisplay) : nullptr;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(CalcSysColor(COLOR_WINDOWTEXT));
    CRect rcText = rcBox;
    rcText.right -= 2;
    pDC->DrawText(GetDisplayText(), &rcText, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_EXTERNALLEADING | DT_NOPREFIX);
    pDC->SetBkMode(nOldMode);
    if (pOld)
        pDC->SelectObject(pOld);
}

void CFOPCalculatorCtrl::Draw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // The strip of 3 at the right and bottom is left to the shadow.
    if (m_bShadow) {
        rc.right -= 3;
        rc.bottom -= 3;
    }
    pDC->FillSolidRect(&rc, CalcThemedLightBack());
    // Two nested rectangles make an edge of 2, the width that Layout reserves.
    if (m_dwCalcStyle & kStyleBorder) {
        CRect rcEdge = rc;
        pDC->Draw3dRect(&rcEdge, CalcSysColor(COLOR_BTNHIGHLIGHT), CalcSysColor(COLOR_BTNSHADOW));
        rcEdge.DeflateRect(1, 1);
        pDC->Draw3dRect(&rcEdge, CalcSysColor(COLOR_BTNHIGHLIGHT), CalcSysColor(COLOR_BTNSHADOW));
    }
    if (m_dwCalcStyle & kStyleEtched) {
        // With a margin of 1 the line takes rows 3 and 4, and Layout starts the display at 8 below
        // the edge.
        CRect rcLine(rc.left + 1, rc.top + m_nTopMargin + 2, rc.right - 1, rc.top + m_nTopMargin + 4);
        pDC->Draw3dRect(&rcLine, CalcSysColor(COLOR_BTNSHADOW), CalcSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (pDC->RectVisible(&m_rcDisplay))
        DrawDisplay(pDC);
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i) {
        auto* pKey = static_cast<CFOCalcKey*>(m_keys[i]);
        if (pDC->RectVisible(pKey->GetRect()))
            pKey->Draw(pDC, &m_images);
    }
}

// Darkens the pixels already there by their distance from the nearest edge of the shadow: 15 at
// the rim, 15 more for each pixel inward, up to 75. In the strip that Draw leaves free, 15, 30 and
// 45 can be seen.
void CFOPCalculatorCtrl::DrawShadow(CDC* pDC)
{
    const CRect s = m_rcShadow;
    for (int y = 3; y < 3 + s.Height(); ++y)
        for (int x = 3; x < 3 + s.Width(); ++x) {
            const int k = std::min({x - s.left, y - s.top, s.right - 1 - x, s.bottom - 1 - y});
            if (k < 0 || k >= 5)
                continue;
            const COLORREF cr = pDC->GetPixel(x, y);
            const int d = 15 * (k + 1);
            pDC->SetPixel(x, y, RGB(std::max(0, GetRValue(cr) - d), std::max(0, GetGValue(cr) - d),
                                    std::max(0, GetBValue(cr) - d)));
        }
}

void CFOPCalculatorCtrl::OnPaint()
{
    CPaintDC dc(this);
    // The shadow comes first, as Draw paints over its inner part.
    if (m_bShadow)
        DrawShadow(&dc);
    Draw(&dc);
}

BOOL CFOPCalculatorCtrl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_MOUSELEAVE) {
        for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
            static_cast<CFOCalcKey*>(m_keys[i])->m_nState &= ~4;
        m_bTrackingLeave = false;
        return TRUE;
    }
    if (message == WM_GETDLGCODE) {
        // Asks a dialog to pass on keys such as Enter and Tab, which it would otherwise use
        // itself.
        if (pResult)
            *pResult = DLGC_WANTALLKEYS | kCalcDlgcWantChars;
        return TRUE;
    }
    // Colours and picture are read again, and the message still goes on to the base class.
    if (message == kCalcWmSysColorChange) {
        FOGetGlobalResources().ReadSystemColors();
        if (m_pEnterBitmap) {
            m_pEnterBitmap->DeleteObject();
            m_pEnterBitmap->LoadBitmap(kIdbCalcEnter);
        }
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CFOPCalculatorCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (CWnd::GetFocus() != this) {
        if (!rcClient.PtInRect(point))
            return;
        SetFocus();
    }
    const int nKey = KeyFromPoint(point);
    if (nKey < 0) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    m_nState |= kFlagPressing;
    m_nPressedKey = nKey;
    // With the capture, moves and the release arrive here even when the mouse has left the window.
    SetCapture();
    DrawKey(nKey, TRUE);
    UpdateWindow();
}

void CFOPCalculatorCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nState & kFlagPressing) {
        // While the button is held, the key looks pressed only as long as the mouse is over it,
        // which shows whether a release would count.
        DrawKey(m_nPressedKey, KeyFromPoint(point) == m_nPressedKey);
        return;
    }
    for (INT_PTR i = 0; i < m_keys.GetSize(); ++i)
        static_cast<CFOCalcKey*>(m_keys[i])->m_nState &= ~4;
    if (CFOCalcKey* pKey = GetKey(KeyFromPoint(point)))
        pKey->m_nState |= 4;
    m_bTrackingLeave = true;
    CWnd::OnMouseMove(nFlags, point);
}

void CFOPCalculatorCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!(m_nState & kFlagPressing)) {
        CWnd::OnLButtonUp(nFlags, point);
        return;
    }
    ReleaseCapture();
    m_nState &= ~kFlagPressing;
    const int nKey = m_nPressedKey;
    // Released before the command runs, because the command may start closing the window.
    DrawKey(nKey, FALSE);
    // Letting go anywhere else cancels the press.
    if (KeyFromPoint(point) == nKey)
        if (CFOCalcKey* pKey = GetKey(nKey))
            OnKeyCommand(pKey->m_nCommandId);
}

// Ends a press that the system interrupts, without running the key's command.
void CFOPCalculatorCtrl::OnCancelMode()
{
    if (m_nState & kFlagPressing) {
        ReleaseCapture();
        m_nState &= ~kFlagPressing;
        if (CFOCalcKey* pKey = GetKey(m_nPressedKey)) {
            pKey->m_nState &= ~(1 | 4);
            InvalidateRect(pKey->GetRect(), FALSE);
        }
    }
    CWnd::OnCancelMode();
}

void CFOPCalculatorCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const int nKey = FindKeyByChar(nChar);
    if (nKey < 0) {
        CWnd::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    PressKey(nKey);
}

void CFOPCalculatorCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The calculator asked for every key, so as a child window it must move the focus on itself: 1
    // goes back to the previous control, 0 to the next.
    if (nChar == VK_TAB && !(GetStyle() & WS_POPUP)) {
        if (CWnd* pParent = GetParent())
            pParent->PostMessage(kCalcWmNextDlgCtl, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return;
    }
    const int nKey = FindKeyByVirtualKey(nChar);
    if (nKey < 0) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    PressKey(nKey);
}

// ---- The pop-up

CFOPCalculatorPopupCtrl::CFOPCalculatorPopupCtrl() { m_bShadow = 1; }

// Sends nothing without an owner window or while an error is shown.
void CFOPCalculatorPopupCtrl::NotifyOwner()
{
    CWnd* pOwner = GetOwner();
    if (!pOwner || !pOwner->IsWindow() || IsError())
        return;
    // The owner reads the text with "." as the decimal point and "," as a thousands mark.
    CString strResult = m_strEntry;
    if (SeparatorChar() != u'.')
        strResult.Replace(CString(SeparatorChar()), CString(u"."));
    // The text belongs to a local string and lasts only for this call, so the owner must copy it.
    // That is also why it is sent and not posted.
    pOwner->SendMessage(FO_WM_CALC_RESULT, 0, reinterpret_cast<LPARAM>(strResult.GetString()));
}

int CFOPCalculatorPopupCtrl::OnKeyCommand(int nId)
{
    // The base runs first, so the entry holds the finished result when it is sent.
    const int nResult = CFOPCalculatorCtrl::OnKeyCommand(nId);
    if (nId == 6 && (m_dwCalcStyle & kStyleCloseOnEnter)) {
        NotifyOwner();
        // Posted, because the callers still touch the keys after the command returns.
        PostMessage(WM_CLOSE);
    }
    return nResult;
}

// Escape closes without a result. Return completes the operation, sends and closes, whatever the
// close-on-Enter style says. Both return right after DestroyWindow, as the object may have deleted
// itself by then.
void CFOPCalculatorPopupCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE) {
        DestroyWindow();
        return;
    }
    if (nChar == VK_RETURN) {
        ApplyOperator(6);
        NotifyOwner();
        DestroyWindow();
        return;
    }
    CFOPCalculatorCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOPCalculatorPopupCtrl::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Alt+Down confirms just as Return does.
    if (nChar == VK_DOWN) {
        OnKeyDown(VK_RETURN, nRepCnt, nFlags);
        return;
    }
    CFOPCalculatorCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFOPCalculatorPopupCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CFOPCalculatorCtrl::OnKillFocus(pNewWnd);
    // Posted, so the change of focus is finished before the window goes.
    if (pNewWnd != this)
        PostMessage(WM_CLOSE);
}

void CFOPCalculatorPopupCtrl::OnDestroy()
{
    // The owner's frame keeps its active look only while the pop-up is open.
    FOGetGlobalResources().m_bFrameActive = FALSE;
    CFOPCalculatorCtrl::OnDestroy();
}

// With m_bAutoDelete set, the object must come from new, and nothing may use it after its window
// is gone.
void CFOPCalculatorPopupCtrl::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

/*
 * Supplies the fonts, text sizes and item text drawing that a picker window needs to lay out and
 * paint a list, and passes picks on to a notify target. Item heights and the minimum width are
 * measured with the same fonts that later draw the items, so measured and drawn sizes agree. The
 * header and footer modes decide both how many items there are and which stored text an index
 * means. Fonts are made on first use and live until DeleteFonts; selection changes go to the owner
 * window if one is attached.
 */
#include "fopickerlist.h"

#include "dc.h"
#include "gdiobj.h"

#include <algorithm>

namespace {

const char16_t kMeasureText[] = u"TEST";

// The menu font: height, weight, italic and face of the system's interface font.
std::unique_ptr<CFont> CreateMenuFont()
{
    // Zeroed first, so without a stock font the new font is created from zero values and the
    // system chooses.
    LOGFONT lfSys{};
    if (auto* pStock = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT)))
        pStock->GetLogFont(&lfSys);
    // Fields not copied below, such as width, escapement and underline, stay zero and take their
    // defaults.
    LOGFONT lf{};
    lf.lfHeight = lfSys.lfHeight;
    lf.lfWeight = lfSys.lfWeight;
    lf.lfItalic = lfSys.lfItalic;
    lf.lfCharSet = lfSys.lfCharSet;
    std::copy(std::begin(lfSys.lfFaceName), std::end(lfSys.lfFaceName), lf.lfFaceName);
    auto pFont = std::make_unique<CFont>();
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

// DT_CALCRECT draws nothing and grows the empty rectangle to the size of the text. A null font
// measures with the font a new DC starts with.
CRect MeasureText(CFont* pFont, const CString& strText)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    CRect rc(0, 0, 0, 0);
    dc.DrawText(strText, &rc, DT_CALCRECT | DT_CENTER);
    if (pOld)
        dc.SelectObject(pOld);
    return rc;
}

} // namespace

FOPPickerList::FOPPickerList() = default;
FOPPickerList::~FOPPickerList() = default;

int FOPPickerList::MeasureTextHeight(CFont* pFont) { return MeasureText(pFont, CString(kMeasureText)).Height(); }

int FOPPickerList::MeasureTextWidth(CFont* pFont, const CString& strText)
{
    return MeasureText(pFont, strText).Width();
}

int FOPPickerList::GetFooterItemHeight() { return MeasureTextHeight(GetFooterFont()) + 8; }

CFont* FOPPickerList::GetFooterFont()
{
    // The pointer handed out is valid until DeleteFonts, so fetch it again rather than keep it.
    if (!m_pFooterFont)
        m_pFooterFont = CreateMenuFont();
    return m_pFooterFont.get();
}

int FOPPickerList::GetHeaderItemHeight() { return MeasureTextHeight(GetHeaderFont()) + 10; }

CFont* FOPPickerList::GetHeaderFont()
{
    if (!m_pHeaderFont)
        m_pHeaderFont = CreateMenuFont();
    return m_pHeaderFont.get();
}

void FOPPickerList::SetSelection(int nIndex)
{
    // Stored even when no window shows the list; the window reads it when it is created.
    m_nSelected = nIndex;
    if (m_pOwner)
        m_pOwner->SetSelected(nIndex);
}

void FOPPickerList::DeleteFonts()
{
    m_pHeaderFont.reset();
    m_pFooterFont.reset();
}

void FOPPickerList::DrawItemText(CDC* pDC, CRect rect, const CString& strText, BOOL bEnabled)
{
    rect.top += 2;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    COLORREF crOld;
    if (bEnabled) {
        crOld = pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    } else {
        // The highlight copy goes one pixel down and right, then the grey text covers it. crOld
        // keeps the colour from before this first change, so the caller's colour is what comes
        // back at the end.
        crOld = pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        CRect rcShadow = rect;
        rcShadow.OffsetRect(1, 1);
        pDC->DrawText(strText, &rcShadow, kFormat);
        pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    }
    pDC->DrawText(strText, &rect, kFormat);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

FOPPickerTextList::FOPPickerTextList(int nHeaderMode, int nFooterMode)
{
    // Both setters are virtual, but during construction this class's versions run even if a
    // derived class overrides them. They replace the base class's default counts of 2 and 1.
    SetHeaderMode(nHeaderMode);
    SetFooterMode(nFooterMode);
}

namespace {
int ModeCount(int nMode) { return nMode == 3 ? 2 : (nMode == 1 || nMode == 2) ? 1 : 0; }
} // namespace

void FOPPickerTextList::SetHeaderMode(int nMode)
{
    m_nHeaderMode = nMode;
    m_nHeaderCount = ModeCount(nMode);
}

void FOPPickerTextList::SetFooterMode(int nMode)
{
    m_nFooterMode = nMode;
    m_nFooterCount = ModeCount(nMode);
}

void FOPPickerTextList::SetHeaderText(int nWhich, LPCTSTR lpszText)
{
    if (nWhich == 1)
        m_strNone = CString(lpszText);
    else if (nWhich == 2)
        m_strDefault = CString(lpszText);
}

void FOPPickerTextList::SetFooterText(int nWhich, LPCTSTR lpszText)
{
    if (nWhich == 1)
        m_strMore = CString(lpszText);
    else if (nWhich == 2)
        m_strUndefined = CString(lpszText);
}

CString FOPPickerTextList::GetHeaderText(int nIndex)
{
    // In mode 2 the single item has index 0 but shows the second text; in mode 3 index 0 is the
    // first text and index 1 the second.
    return nIndex == 0 && m_nHeaderMode != 2 ? m_strNone : m_strDefault;
}

CString FOPPickerTextList::GetFooterText(int nIndex)
{
    return nIndex == 0 && m_nFooterMode != 2 ? m_strMore : m_strUndefined;
}

int FOPPickerTextList::GetMinWidth()
{
    int nWidth = 0;
    for (int i = 0; i < m_nHeaderCount; ++i)
        nWidth = std::max(nWidth, MeasureTextWidth(GetHeaderFont(), GetHeaderText(i)));
    for (int i = 0; i < m_nFooterCount; ++i)
        nWidth = std::max(nWidth, MeasureTextWidth(GetFooterFont(), GetFooterText(i)));
    // Texts 30 and 52 pixels wide give 64; with no items the result is 12.
    return nWidth + 12;
}

void FOPPickerTextList::DrawHeaderItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    CFont* pOld = pDC->SelectObject(GetHeaderFont());
    DrawItemText(pDC, rect, GetHeaderText(nIndex), bEnabled);
    if (pOld)
        pDC->SelectObject(pOld);
}

void FOPPickerTextList::DrawFooterItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    CFont* pOld = pDC->SelectObject(GetFooterFont());
    DrawItemText(pDC, rect, GetFooterText(nIndex), bEnabled);
    if (pOld)
        pDC->SelectObject(pOld);
}

void FOPPickerTextList::OnPick(int nValue)
{
    // The target gets the address of a local, valid only during the call, so it must copy the
    // value.
    if (m_pNotify)
        m_pNotify->OnPick(&nValue);
}

void FOPPickerTextList::OnPickClear()
{
    if (m_pNotify)
        m_pNotify->OnPickClear();
}

void FOPPickerTextList::OnMore()
{
    if (m_pNotify)
        m_pNotify->OnMore();
}

void FOPPickerTextList::OnPickNone()
{
    if (m_pNotify)
        m_pNotify->OnPickNone();
}

void FOPPickerTextList::OnPickDefault()
{
    if (m_pNotify)
        m_pNotify->OnPickDefault();
}

void FOPPickerTextList::OnPickCancel()
{
    if (m_pNotify)
        m_pNotify->OnPickCancel();
}

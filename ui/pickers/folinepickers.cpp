// The line-width, line-style and arrow pickers.
#include "pickers/folinepickers.h"

#include "dc.h"
#include "dialog.h"
#include "dialogs/forenamedlg.h"
#include "imagelist.h"
#include "support/foglobals.h"

// Draws and runs the drop-down pickers for line width, line style and arrow. Each list wraps a
// fixed value table: it turns item numbers into values by taking off the header items, and it
// draws its own cells. Each button owns its list and popup, stores the current value and receives
// the picks through the notify interface. The button's value and the list's selection are separate
// state, so code that sets one from outside must bring the other along, as the dialog exchange at
// the end does.
IMPLEMENT_DYNCREATE(FOPDropDownLineWidthButton, FOPDropDownButtonBase)
IMPLEMENT_DYNCREATE(FOPDropDownLineTypeButton, FOPDropDownButtonBase)
IMPLEMENT_DYNCREATE(FOPDropDownArrowButton, FOPDropDownButtonBase)

namespace {

const FOPValueEntry kLpWidths[] = {
    {1, u"1 Pixel"}, {2, u"2 Pixel"},  {3, u"3 Pixel"},   {4, u"4 Pixel"},   {6, u"6 Pixel"},
    {8, u"8 Pixel"}, {10, u"10 Pixel"}, {12, u"12 Pixel"}, {14, u"14 Pixel"},
};
const FOPValueEntry kLpStyles[] = {
    {0, u"Solid"}, {1, u"Dash"}, {2, u"Dot"}, {3, u"Dash dot"}, {4, u"Dash dot dot"},
};
constexpr int kLpArrowCount = 40;
// "Arrow", then "Arrow 1" to "Arrow 39".
const FOPValueEntry* LpArrows()
{
    // The table holds bare pointers into the strings of the second array, so both are static and
    // each string is put in its final place before its pointer is taken. The initialiser of the
    // static flag makes the fill run once, on the first call.
    static FOPValueEntry table[kLpArrowCount];
    static std::u16string text[kLpArrowCount];
    static const bool bDone = [] {
        for (int i = 0; i < kLpArrowCount; ++i) {
            CString s;
            if (i == 0)
                s = u"Arrow";
            else
                s.Format(u"Arrow %d", i);
            text[i] = s.GetString();
            table[i] = {i, text[i].c_str()};
        }
        return true;
    }();
    (void)bDone;
    return table;
}

CString LpText(UINT nID, const char16_t* fallback)
{
    CString s;
    if (!s.LoadString(nID))
        s = fallback;
    return s;
}

COLORREF LpColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

}  // namespace

// ---- The lists

FOPValuePickerList::FOPValuePickerList(int nHeaderMode, int nFooterMode, const FOPValueEntry* pTable, int nCount,
                                       int nNoneValue, const char16_t* pszTipFormat)
    : FOPPickerTextList(nHeaderMode, nFooterMode), m_pTable(pTable), m_nEntries(nCount), m_nNoneValue(nNoneValue),
      m_pszTipFormat(pszTipFormat)
{
    // The table is not copied: the list keeps the pointer, so the table must outlive it. The three
    // tables used here are static.
    m_nCellCount = nCount;
    m_nCustomCount = 0;
    m_bFrameCells = FALSE;
    SetHeaderText(1, LpText(28397, u"None").GetString());
    SetFooterText(1, LpText(28086, u"More...").GetString());
}

void FOPValuePickerList::SetInstantSelect(BOOL bInstant)
{
    FOPPickerTextList::SetInstantSelect(bInstant);
    m_bFrameCells = !bInstant;
}

// An index outside the table reads as 0. For widths that is the none value, but for styles it is
// Solid and for arrows the first arrow, so callers that must tell the difference check the range
// themselves.
int FOPValuePickerList::GetEntryValue(int nEntry) const
{
    return nEntry >= 0 && nEntry < m_nEntries ? m_pTable[nEntry].nValue : 0;
}

BOOL FOPValuePickerList::IsCellValid(int nIndex) { return GetEntryValue(nIndex) != m_nNoneValue; }

void FOPValuePickerList::DrawCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    // The range test comes first because a bad index would read as value 0, which the style and
    // arrow lists count as a valid cell.
    if (nIndex < 0 || nIndex >= m_nEntries || !IsCellValid(nIndex) || (!bEnabled && m_bHideContentWhenDisabled))
        return;
    DrawCellItem(pDC, rect, nIndex, bEnabled);
}

CString FOPValuePickerList::GetCellTip(int nIndex)
{
    // An entry without a name falls back to the list's own format, filled with the value.
    if (nIndex >= 0 && nIndex < m_nEntries && m_pTable[nIndex].pszName && *m_pTable[nIndex].pszName)
        return CString(m_pTable[nIndex].pszName);
    CString s;
    s.Format(m_pszTipFormat, static_cast<unsigned>(GetEntryValue(nIndex)));
    return s;
}

// Item 0 is the none item when there are headers and the mode is not 2. Other items are shifted by
// the header count: with one header item, item 3 is entry 2, which is 3 pixels in the width list.
int FOPValuePickerList::GetSelectedValue() const
{
    if (m_nSelected == 0 && m_nHeaderCount > 0 && m_nHeaderMode != 2)
        return m_nNoneValue;
    return GetEntryValue(m_nSelected - m_nHeaderCount);
}

int FOPValuePickerList::SelectValue(int nValue)
{
    // The none value is settled before the table is searched: item 0 in header modes 1 and 3,
    // otherwise the first item after the headers. For other values the first matching entry wins:
    // with one header item, width 6 is entry 4 and so item 5.
    int nItem = -1;
    if (nValue == m_nNoneValue)
        nItem = m_nHeaderMode == 1 || m_nHeaderMode == 3 ? 0 : m_nHeaderCount;
    for (int i = 0; nItem < 0 && i < m_nEntries; ++i)
        if (m_pTable[i].nValue == nValue)
            nItem = m_nHeaderCount + i;
    if (nItem < 0)
        return m_nCellCount;
    SetSelection(nItem);
    return nItem;
}

void FOPValuePickerList::SetHeaderMode(int nMode)
{
    if (m_nSelected > 0) {
        // A new header mode can shift the item numbers, so the value is read under the old
        // numbering and looked up again under the new one.
        const int nValue = GetSelectedValue();
        FOPPickerTextList::SetHeaderMode(nMode);
        SelectValue(nValue);
    } else {
        FOPPickerTextList::SetHeaderMode(nMode);
    }
}

int FOPValuePickerList::OnHeaderPick(int nIndex, BOOL)
{
    if (nIndex == 0 && m_nHeaderMode != 2)
        OnPickNone();
    SetSelection(nIndex);
    return 1;
}

int FOPValuePickerList::OnCellPick(int nIndex, BOOL)
{
    OnPick(GetEntryValue(nIndex));
    SetSelection(m_nHeaderCount + nIndex);
    return 1;
}

int FOPValuePickerList::OnFooterPick(int nIndex, BOOL bPopup)
{
    // Item 1, and item 0 in footer mode 2, do nothing. The remaining item opens the "more" step,
    // and only from a popup.
    const bool bUndefined = nIndex == 1 || (nIndex == 0 && m_nFooterMode == 2);
    if (!bUndefined && bPopup)
        OnMore();
    return 1;
}

int FOPValuePickerList::OnClose(BOOL bPopup)
{
    if (!bPopup)
        return 1;
    OnPickClear();
    return 0;
}

// The none value 0 is not in the table, so no width cell is hidden. None is offered by the header
// and other widths by the footer.
FOPLineWidthPickerList::FOPLineWidthPickerList()
    : FOPValuePickerList(1, 1, kLpWidths, static_cast<int>(std::size(kLpWidths)), 0, u"Custom Line Width :[Width = %u")
{
    m_nColumns = 1;
    m_nCellWidth = 150;
    m_nCellHeight = 18;
}

void FOPLineWidthPickerList::DrawWidthBar(CDC* pDC, const CRect& rect, int nWidth, COLORREF crColor)
{
    // The bar is centred by whole pixels: in a rectangle from 0 to 16, a width of 6 gives top 5
    // and fills rows 5 to 10.
    const int nTop = (rect.top + rect.bottom - nWidth) / 2;
    pDC->FillSolidRect(rect.left, nTop, rect.Width(), nWidth, crColor);
}

void FOPLineWidthPickerList::DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL)
{
    CRect rc = rect;
    rc.DeflateRect(1, 1);
    CFont* pOld = pDC->SelectObject(GetFooterFont());
    CRect rcColumn(0, 0, 0, 0);
    // DT_CALCRECT only measures. A two-digit sample gives the text column one width for all rows,
    // so the bars start at the same x after "1 P" and after "14 P".
    pDC->DrawText(CString(u"10 P "), &rcColumn, DT_CALCRECT | DT_SINGLELINE);
    const int nValue = GetEntryValue(nEntry);
    CString strText;
    strText.Format(u"%u P ", static_cast<unsigned>(nValue));
    CRect rcText(rc.left, rc.top, rc.left + rcColumn.Width(), rc.bottom);
    const int nMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(strText, &rcText, DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nMode);
    if (pOld)
        pDC->SelectObject(pOld);
    DrawWidthBar(pDC, CRect(rcText.right, rc.top, rc.right, rc.bottom), nValue, RGB(0, 0, 0));
}

// The table values 0 to 4 go straight to the pen as its style. The none value PS_NULL is 5, which
// no entry has, so every style cell is valid.
FOPLineTypePickerList::FOPLineTypePickerList()
    : FOPValuePickerList(0, 0, kLpStyles, static_cast<int>(std::size(kLpStyles)), PS_NULL, u"Custom Line type :[Type = %u")
{
    m_nColumns = 1;
    m_nCellWidth = 150;
    m_nCellHeight = 18;
}

void FOPLineTypePickerList::DrawStyleLines(CDC* pDC, const CRect& rect, int nStyle, COLORREF crColor, int nLines)
{
    // A low rectangle gets fewer lines than asked for: a height of 3 gives 2, and at least one is
    // drawn.
    if (rect.Height() < 4)
        nLines = std::max(1, rect.Height() - 1);
    // Width 0 gives a one-pixel pen, which GDI needs to show dashes and dots. A thicker look comes
    // from stacking lines, not from a wider pen.
    CPen pen(nStyle, 0, crColor);
    CPen* pOld = pDC->SelectObject(&pen);
    const int nTop = (rect.top + rect.bottom - nLines) / 2;
    for (int i = 0; i < nLines; ++i) {
        pDC->MoveTo(rect.left + 1, nTop + i);
        pDC->LineTo(rect.right - 1, nTop + i);
    }
    // The pen must leave the DC before it is destroyed at the end of the function.
    pDC->SelectObject(pOld);
}

void FOPLineTypePickerList::DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL)
{
    DrawStyleLines(pDC, rect, GetEntryValue(nEntry), RGB(0, 0, 0), m_nPenLines);
}

FOPArrowPickerList::FOPArrowPickerList()
    : FOPValuePickerList(0, 0, LpArrows(), kLpArrowCount, -1, u"Custom arrow :[Arrow = %u")
{
    m_nColumns = 8;
    m_nCellWidth = m_nCellHeight = 25;
}

void FOPArrowPickerList::DrawArrow(CDC* pDC, int nArrow, BOOL bEndArrow, CPoint pt)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    CImageList* pImages = bEndArrow ? g.m_imlEndArrows.get() : g.m_imlStartArrows.get();
    // The end arrows are stored in reverse order, so arrow 0 uses image 39 and arrow 39 image 0.
    // The none value -1 fails the range test and draws nothing.
    if (pImages && nArrow >= 0 && nArrow < kLpArrowCount)
        pImages->Draw(pDC, bEndArrow ? kLpArrowCount - 1 - nArrow : nArrow, pt, ILD_TRANSPARENT);
}

void FOPArrowPickerList::DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL)
{
    const CPoint c = rect.CenterPoint();
    DrawArrow(pDC, GetEntryValue(nEntry), m_bEndArrow, CPoint(c.x - 10, c.y - 10));
}

// ---- The buttons

FOPDropDownValueButton::FOPDropDownValueButton(std::unique_ptr<FOPValuePickerList> pList) : m_pList(std::move(pList)) {}

// The list member is destroyed before the popup member, so the popup window is closed here while
// its list still exists. Clearing the notify pointer then keeps the list from calling a button
// that is going away.
FOPDropDownValueButton::~FOPDropDownValueButton()
{
    if (m_popup.GetSafeHwnd())
        m_popup.DestroyWindow();
    m_pList->SetNotify(nullptr);
}

void FOPDropDownValueButton::DropDown() { OpenPopup(m_popup, *m_pList, this); }

// This does not move the list's selection. SelectCurrentValue or the caller does that.
void FOPDropDownValueButton::SetValue(int nValue)
{
    const int nOld = m_nValue;
    m_nValue = nValue;
    ValueStored(nOld, nValue);
}

void FOPDropDownValueButton::OnPick(const int* pValue)
{
    if (pValue)
        SetValue(*pValue);
}

void FOPDropDownValueButton::OnPickNone()
{
    // The pointer refers to a local, so an override of OnPick must copy the value and not keep the
    // pointer.
    const int nValue = m_pList->GetNoneValue();
    OnPick(&nValue);
}

void FOPDropDownValueButton::OnMore()
{
    m_popup.Cancel();
    ResetPressedState();
}

COLORREF FOPDropDownValueButton::ValueColor(BOOL bHighlighted) const
{
    return bHighlighted && m_bWindowBackground ? LpColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
}

void FOPDropDownValueButton::DrawContent(CDC* pDC, CRect rect, BOOL bHighlighted)
{
    if (m_nValue == m_pList->GetNoneValue()) {
        DrawFieldText(pDC, rect, m_pList->GetNoneText(), bHighlighted);
        return;
    }
    // The fills overlap and the last one wins: the window colour, then the button face if the
    // window background is off, then white for the arrow button.
    if (bHighlighted) {
        FillField(pDC, rect, TRUE, COLOR_WINDOW);
        if (!m_bWindowBackground)
            pDC->FillSolidRect(&rect, LpColor(COLOR_BTNFACE));
        if (m_bWhiteInner)
            pDC->FillSolidRect(&rect, RGB(255, 255, 255));
    } else {
        FillField(pDC, rect, FALSE, m_bWindowBackground ? COLOR_WINDOW : COLOR_BTNFACE);
    }
    DrawValue(pDC, rect, bHighlighted);
}

FOPDropDownLineWidthButton::FOPDropDownLineWidthButton()
    : FOPDropDownValueButton(std::make_unique<FOPLineWidthPickerList>())
{
}

void FOPDropDownLineWidthButton::DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted)
{
    CRect rc = rect;
    rc.DeflateRect(1, 1);
    rc.DeflateRect(2, 0);
    FOPLineWidthPickerList::DrawWidthBar(pDC, rc, m_nValue, ValueColor(bHighlighted));
}

void FOPDropDownLineWidthButton::OnMore()
{
    // The popup is cancelled and the button released before the modal dialog starts, so neither
    // stays active behind it.
    m_popup.Cancel();
    ResetPressedState();
    CFOLineWidthDlg dlg;
    dlg.m_nWidth = m_nValue;
    if (dlg.DoModal() != IDOK)
        return;
    // A width that is in no cell, such as 5, is still stored. SelectValue then finds nothing and
    // leaves the list's selection where it was.
    OnPick(&dlg.m_nWidth);
    m_pList->SelectValue(m_nValue);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

FOPDropDownLineTypeButton::FOPDropDownLineTypeButton()
    : FOPDropDownValueButton(std::make_unique<FOPLineTypePickerList>())
{
}

void FOPDropDownLineTypeButton::DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted)
{
    FOPLineTypePickerList::DrawStyleLines(pDC, rect, m_nValue, ValueColor(bHighlighted), 3);
}

FOPDropDownArrowButton::FOPDropDownArrowButton() : FOPDropDownValueButton(std::make_unique<FOPArrowPickerList>())
{
    m_bWhiteInner = TRUE;
}

void FOPDropDownArrowButton::SetEndArrow(BOOL b)
{
    m_bEndArrow = b;
    // The field and the list draw arrows separately, so both flags must change together. The cast
    // holds because the constructor creates this list type.
    static_cast<FOPArrowPickerList*>(m_pList.get())->m_bEndArrow = b;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void FOPDropDownArrowButton::DrawValue(CDC* pDC, const CRect& rect, BOOL)
{
    CRect rc = rect;
    rc.DeflateRect(1, 1);
    const CPoint c = rc.CenterPoint();
    FOPArrowPickerList::DrawArrow(pDC, m_nValue, m_bEndArrow, CPoint(c.x - 10, c.y - 8));
}

namespace {

// A control of another class leaves the value untouched in both directions. When loading, the list
// is selected as well, because SetValue changes only the button.
template <class Button>
void LpExchange(CDataExchange* pDX, int nIDC, int& nValue)
{
    auto* pButton = dynamic_cast<Button*>(pDX->PrepareCtrl(nIDC));
    if (!pButton)
        return;
    pButton->CompleteTakeOver();
    if (pDX->m_bSaveAndValidate) {
        nValue = pButton->GetValue();
    } else {
        pButton->SetValue(nValue);
        pButton->GetList()->SelectValue(nValue);
    }
}

}  // namespace

void FODDXLineWidthPicker(CDataExchange* pDX, int nIDC, int& nWidth)
{
    LpExchange<FOPDropDownLineWidthButton>(pDX, nIDC, nWidth);
}

void FODDXLineTypePicker(CDataExchange* pDX, int nIDC, int& nType)
{
    LpExchange<FOPDropDownLineTypeButton>(pDX, nIDC, nType);
}

void FODDXArrowPicker(CDataExchange* pDX, int nIDC, int& nArrow) { LpExchange<FOPDropDownArrowButton>(pDX, nIDC, nArrow); }

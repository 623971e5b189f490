// The colour picker list, its drop-down button and its data exchange.
#include "pickers/focolorpicker.h"

#include "dc.h"
#include "dialog.h"
#include "dialogs/fomorecolorsdlg.h"
#include "support/foglobals.h"

IMPLEMENT_DYNCREATE(FOPDropDownColorPickerButton, FOPDropDownButtonBase)

namespace {

// COLORREF values are 0x00BBGGRR, so 0x0000FF is red. Ten values make one row of cells, matching
// m_nColumns. CpTable names entries by position, so moving a value also changes its name.
constexpr COLORREF kCpStandard[FOPColorPickerList::kStandardCount] = {
    0xFFFFFF, 0x000000, 0xE0FFE0, 0x875528, 0xCFAF96, 0x4650C0, 0x61BB9D, 0xC09AAB, 0xC6AC4B, 0x569DF5,
    0xF2F2F2, 0x262626, 0xE0FFC0, 0xDBAE86, 0xF7F2EE, 0xCBCDED, 0xDEF1EB, 0xF4EEF1, 0xF1EBD1, 0xE3EFFD,
    0xD9D9D9, 0x404040, 0xA0FFA0, 0xCA874A, 0xE6D6C8, 0x9297DA, 0xA9DACA, 0xDEC9D2, 0xDED098, 0xA7CCFA,
    0xBFBFBF, 0x595959, 0xFFFFE0, 0xAD6D34, 0xDAC2AF, 0x6B73CD, 0x85CBB5, 0xCFB1BF, 0xD2BF71, 0x7EB5F8,
    0xA6A6A6, 0x737373, 0xFFE0C0, 0x67411F, 0xBF9573, 0x353D9D, 0x46A485, 0xAD7A92, 0xA89135, 0x2682F2,
    0x8C8C8C, 0x808080, 0xFFE0A0, 0x462D15, 0xAF7B50, 0x282F77, 0x378068, 0x975E77, 0x827028, 0x0D68D9,
    0x0000C0, 0x0000FF, 0xC00000, 0x00FFFF, 0x50D092, 0x50B000, 0xF0B000, 0xC07000, 0x602000, 0xA03070,
};

const std::vector<FOPColorPickerList::Entry>& CpTable()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<FOPColorPickerList::Entry> table = [] {
        std::vector<FOPColorPickerList::Entry> t;
        for (int i = 0; i < FOPColorPickerList::kStandardCount; ++i) {
            const char16_t* name = i == 0 ? u"White" : i == 1 ? u"Black" : i == 2 ? u"Background"
                                 : i >= 60                  ? u"Window Standard"
                                                            : u"Custom";
            t.push_back({kCpStandard[i], CString(name)});
        }
        return t;
    }();
    return table;
}

CString CpText(UINT nID, const char16_t* fallback)
{
    CString s;
    if (!s.LoadString(nID))
        s = fallback;
    return s;
}

// Moves each channel into the upper quarter of its range: 0 becomes 192 and 255 becomes 192 + 63 =
// 255, so no channel overflows.
COLORREF CpWashed(COLORREF cr)
{
    return RGB(192 + GetRValue(cr) / 4, 192 + GetGValue(cr) / 4, 192 + GetBValue(cr) / 4);
}

// Drawing an empty string with ETO_OPAQUE fills the rectangle with the background colour, without
// creating a brush. The DC's previous background colour is put back.
void CpFill(CDC* pDC, const CRect& rect, COLORREF cr)
{
    const COLORREF crOld = pDC->SetBkColor(cr);
    pDC->ExtTextOut(0, 0, ETO_OPAQUE, &rect, CString(), nullptr);
    pDC->SetBkColor(crOld);
}

// The default colour's swatch: a square at the item's left end, framed dark.
void CpSwatch(CDC* pDC, const CRect& rect, int nDeflate, COLORREF cr)
{
    CRect rc(rect.left, rect.top, rect.left + rect.Height(), rect.bottom);
    // An item 18 high with a deflate of 3 gives a 12 by 12 swatch.
    rc.DeflateRect(nDeflate, nDeflate);
    pDC->FillSolidRect(&rc, cr);
    const COLORREF crFrame = FOGetGlobalResources().GetSysColor(COLOR_3DDKSHADOW);
    pDC->Draw3dRect(&rc, crFrame, crFrame);
}

}  // namespace

// ---- The list

FOPColorPickerList::FOPColorPickerList(int nHeaderMode, int nFooterMode) : FOPPickerTextList(nHeaderMode, nFooterMode)
{
    m_nColumns = 10;
    m_nCellCount = kStandardCount;
    m_nCustomCount = 0;
    m_nMinCustomRows = 0;
    m_nCellWidth = m_nCellHeight = 18;
    SetHeaderText(1, CpText(29161, u"None").GetString());
    SetHeaderText(2, CpText(29162, u"Default").GetString());
    SetFooterText(1, CpText(29163, u"More Colors...").GetString());
    SetFooterText(2, CpText(29164, u"Undefined").GetString());
    // DrawHeaderItem and the button compare their text with this label to decide whether the
    // default colour's swatch is drawn.
    m_strDefaultLabel = m_strDefault;
}

const FOPColorPickerList::Entry& FOPColorPickerList::GetStandardEntry(int nIndex)
{
    // An index outside the table gives the nearest end: -5 returns the first entry.
    return CpTable()[static_cast<size_t>(std::clamp(nIndex, 0, kStandardCount - 1))];
}

COLORREF FOPColorPickerList::GetCustomColor(int nIndex) const
{
    // 0xFFFFFFFF stands for no colour; DrawCustomCell paints nothing for it.
    return nIndex >= 0 && nIndex < static_cast<int>(m_custom.size()) ? m_custom[static_cast<size_t>(nIndex)]->crColor
                                                                     : 0xFFFFFFFF;
}

void FOPColorPickerList::Prepare()
{
    // Both arrays are rebuilt in full, standard colours first and then custom ones, because
    // AddCustomColor can also replace a colour in the middle. An index means the same colour in
    // both.
    m_normal.clear();
    for (const Entry& e : CpTable())
        m_normal.push_back(e.crColor);
    for (const auto& p : m_custom)
        m_normal.push_back(p->crColor);
    m_disabled.clear();
    for (COLORREF cr : m_normal)
        m_disabled.push_back(CpWashed(cr));
}

void FOPColorPickerList::DrawCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    if (nIndex < 0 || nIndex >= kStandardCount || (!bEnabled && m_bHideContentWhenDisabled))
        return;
    // The colour arrays are filled at the first paint if nothing has prepared them before.
    if (m_normal.empty())
        Prepare();
    const COLORREF cr = m_normal[static_cast<size_t>(nIndex)];
    if (cr != 0xFFFFFFFF)
        CpFill(pDC, rect, cr);
}

void FOPColorPickerList::DrawCustomCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    const COLORREF cr = GetCustomColor(nIndex);
    if (cr == 0xFFFFFFFF || (!bEnabled && m_bHideContentWhenDisabled))
        return;
    CpFill(pDC, rect, cr);
}

void FOPColorPickerList::DrawHeaderItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled)
{
    // The swatch is painted before the base class draws the item, so it does not cover what the
    // base draws.
    if (GetHeaderText(nIndex) == m_strDefaultLabel)
        CpSwatch(pDC, rect, 3, m_crDefault);
    FOPPickerTextList::DrawHeaderItem(pDC, rect, nIndex, bEnabled);
}

CString FOPColorPickerList::FormatCustomTip(COLORREF cr)
{
    CString s;
    // The arguments follow the order of the text, with blue before green: RGB(1, 2, 3) shows Red
    // 1, Blue 3, Green 2.
    s.Format(u"Custom Color :[Red = %3u, Blue = %3u, Green = %3u] ", static_cast<unsigned>(GetRValue(cr)),
             static_cast<unsigned>(GetBValue(cr)), static_cast<unsigned>(GetGValue(cr)));
    return s;
}

CString FOPColorPickerList::GetCellTip(int nIndex)
{
    const Entry& e = GetStandardEntry(nIndex);
    return e.strName.IsEmpty() ? FormatCustomTip(e.crColor) : e.strName;
}

CString FOPColorPickerList::GetCustomCellTip(int nIndex) { return FormatCustomTip(GetCustomColor(nIndex)); }

COLORREF FOPColorPickerList::GetSelectedValue() const
{
    // Items are numbered through headers, standard cells and custom cells. With two headers, item
    // 2 is the first standard colour and item 2 + kStandardCount the first custom one. A negative
    // selection ends in GetCustomColor and gives 0xFFFFFFFF.
    const int n = m_nSelected;
    if (n >= 0 && n < m_nHeaderCount)
        return n == 0 && m_nHeaderMode != 2 ? kAutoColor : m_crDefault;
    if (n >= m_nHeaderCount && n < m_nHeaderCount + kStandardCount)
        return GetStandardEntry(n - m_nHeaderCount).crColor;
    return GetCustomColor(n - m_nHeaderCount - kStandardCount);
}

int FOPColorPickerList::SelectValue(COLORREF cr)
{
    int nItem = -1;
    // In header mode 3 the default colour is item 1, in mode 2 it is item 0. When the mode has no
    // header for the default or automatic colour, the first standard cell is selected.
    if (cr == m_crDefault)
        nItem = m_nHeaderMode == 2 ? 0 : m_nHeaderMode == 3 ? 1 : m_nHeaderCount;
    else if (cr == kAutoColor)
        nItem = m_nHeaderMode == 1 || m_nHeaderMode == 3 ? 0 : m_nHeaderCount;
    // Skipped when a header rule has already chosen an item; otherwise the first matching cell
    // wins.
    for (int i = 0; nItem < 0 && i < kStandardCount; ++i)
        if (CpTable()[static_cast<size_t>(i)].crColor == cr)
            nItem = m_nHeaderCount + i;
    if (nItem < 0) {
        // Standard, default and automatic colours have been dealt with above, so a result of 0 or
        // more is an index into the custom colours here.
        const int nPos = AddCustomColor(cr);
        if (nPos < 0)
            return -1;
        nItem = m_nHeaderCount + kStandardCount + nPos;
    }
    SetSelection(nItem);
    return nItem;
}

int FOPColorPickerList::AddCustomColor(COLORREF cr)
{
    if (cr == m_crDefault || cr == kAutoColor)
        return -1;
    for (size_t i = 0; i < m_custom.size(); ++i)
        if (m_custom[i]->crColor == cr)
            return static_cast<int>(i);
    // A standard colour is not stored a second time. The result is then its index in the standard
    // table, not in m_custom.
    for (int i = 0; i < kStandardCount; ++i)
        if (CpTable()[static_cast<size_t>(i)].crColor == cr)
            return i;
    const bool bShown = m_pOwner != nullptr;
    // A list without custom rows can gain one only while it has no owner. With an owner the colour
    // is refused, and SelectValue returns -1 with the selection unchanged.
    if (m_nMinCustomRows == 0) {
        if (bShown)
            return -1;
        m_nMinCustomRows = 1;
    }
    int nPos;
    bool bAppended = false;
    if (static_cast<int>(m_custom.size()) < kCustomSlots) {
        m_custom.push_back(std::make_unique<Entry>(Entry{cr, CString(u"Color Name")}));
        m_nCustomCount = static_cast<int>(m_custom.size());
        nPos = m_nCustomCount - 1;
        bAppended = true;
    } else {
        // When all slots are taken, the next one is overwritten in turn, returning to 0 after the
        // last. The number of cells stays the same, so bAppended remains false.
        m_nRotation = (m_nRotation + 1) % kCustomSlots;
        m_custom[static_cast<size_t>(m_nRotation)]->crColor = cr;
        nPos = m_nRotation;
    }
    if (bShown) {
        // The colour arrays must be current before the owner is told, since it may repaint from
        // them.
        Prepare();
        m_pOwner->OnListChanged(bAppended);
    }
    return nPos;
}

int FOPColorPickerList::OnHeaderPick(int nIndex, BOOL)
{
    // Only item 0 can mean no colour, and in mode 2 even that item is the default colour. The pick
    // is reported before the selection moves.
    if (nIndex != 0 || m_nHeaderMode == 2)
        OnPickDefault();
    else
        OnPickNone();
    SetSelection(nIndex);
    return 1;
}

int FOPColorPickerList::OnCellPick(int nIndex, BOOL)
{
    OnPick(static_cast<int>(GetStandardEntry(nIndex).crColor));
    // The pick carries the colour, while the selection needs the item number, so the headers are
    // added to the cell index.
    SetSelection(m_nHeaderCount + nIndex);
    return 1;
}

int FOPColorPickerList::OnCustomPick(int nIndex, BOOL)
{
    OnPick(static_cast<int>(GetCustomColor(nIndex)));
    SetSelection(m_nHeaderCount + kStandardCount + nIndex);
    return 1;
}

int FOPColorPickerList::OnFooterPick(int nIndex, BOOL)
{
    // The undefined choice is footer item 1, or item 0 in footer mode 2; what remains opens the
    // colour dialog.
    if (nIndex == 1 || (nIndex == 0 && m_nFooterMode == 2))
        OnPickCancel();
    else
        OnMore();
    return 1;
}

int FOPColorPickerList::OnClose(BOOL bPopup)
{
    // Only a popup reports the close through OnPickClear, which lets the button leave its pressed
    // state.
    if (!bPopup)
        return 1;
    OnPickClear();
    return 0;
}

void FOPColorPickerList::SetHeaderMode(int nMode)
{
    // Another header mode can shift the item numbers, so the colour is read under the old
    // numbering and looked up again under the new one. Going from two headers to none, item 2
    // becomes item 0. A selection of 0 or below is not carried over.
    if (m_nSelected > 0) {
        const COLORREF cr = GetSelectedValue();
        FOPPickerTextList::SetHeaderMode(nMode);
        SelectValue(cr);
    } else {
        FOPPickerTextList::SetHeaderMode(nMode);
    }
}

// ---- The button

FOPDropDownColorPickerButton::FOPDropDownColorPickerButton() : m_pList(std::make_unique<FOPColorPickerList>(3, 1)) {}

FOPDropDownColorPickerButton::~FOPDropDownColorPickerButton()
{
    // The popup window is destroyed while the list it was opened with still exists, and the list's
    // pointer back to this button is cleared before the members go.
    if (m_popup.GetSafeHwnd())
        m_popup.DestroyWindow();
    m_pList->SetNotify(nullptr);
}

void FOPDropDownColorPickerButton::SelectCurrentValue() { m_pList->SelectValue(m_crColor); }

void FOPDropDownColorPickerButton::DropDown() { OpenPopup(m_popup, *m_pList, this); }

void FOPDropDownColorPickerButton::SetColor(COLORREF crColor)
{
    // ValueStored receives both values, so the old one is saved first. The new colour is already
    // in place when it runs. The list's selection is not touched here.
    const COLORREF crOld = m_crColor;
    m_crColor = crColor;
    ValueStored(static_cast<int>(crOld), static_cast<int>(crColor));
}

void FOPDropDownColorPickerButton::DrawContent(CDC* pDC, CRect rect, BOOL bHighlighted)
{
    const FOPColorPickerList& l = *m_pList;
    // The default and automatic colours appear as text rather than as a filled field; the default
    // label also gets its swatch.
    if (m_crColor == l.GetDefaultColor() || m_crColor == FOPColorPickerList::kAutoColor) {
        const CString strText = m_crColor == FOPColorPickerList::kAutoColor ? l.GetNoneText() : l.GetDefaultText();
        DrawFieldText(pDC, rect, strText, bHighlighted);
        if (strText == l.GetDefaultLabel()) {
            rect.DeflateRect(2, 2);
            CpSwatch(pDC, rect, 1, l.GetDefaultColor());
        }
        return;
    }
    FillField(pDC, rect, bHighlighted, COLOR_WINDOW);
    pDC->FrameRect(&rect, static_cast<CBrush*>(GetStockObject(BLACK_BRUSH)));
    rect.DeflateRect(1, 1);
    // The mask clears the top byte, leaving just the red, green and blue channels.
    pDC->FillSolidRect(&rect, m_crColor & 0x00FFFFFF);
}

void FOPDropDownColorPickerButton::OnPick(const int* pValue)
{
    // The int carries the bits of a COLORREF, so the cast gives the colour back unchanged. A null
    // pointer leaves the current colour.
    if (pValue)
        SetColor(static_cast<COLORREF>(*pValue));
}

void FOPDropDownColorPickerButton::OnPickClear() { ResetPressedState(); }

void FOPDropDownColorPickerButton::OnMore()
{
    // The popup is closed and the button released before the modal dialog opens. If the dialog is
    // cancelled, the colour stays as it was.
    m_popup.Cancel();
    ResetPressedState();
    CFOMoreColorsDlg dlg(m_crColor & 0x00FFFFFF);
    if (dlg.DoModal() != IDOK)
        return;
    const int nColor = static_cast<int>(dlg.GetColor());
    OnPick(&nColor);
    // SetColor changes the button alone, so the list is updated separately. A colour it does not
    // know becomes a custom cell if there is room for one or a slot to reuse.
    m_pList->SelectValue(m_crColor);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void FOPDropDownColorPickerButton::OnPickNone()
{
    // The value goes through OnPick, so it is stored and reported like a picked cell.
    const int nValue = static_cast<int>(FOPColorPickerList::kAutoColor);
    OnPick(&nValue);
}

void FOPDropDownColorPickerButton::OnPickDefault()
{
    const int nValue = static_cast<int>(m_pList->GetDefaultColor());
    OnPick(&nValue);
}

void FOPDropDownColorPickerButton::OnPickCancel()
{
    // The stored colour is kept; the parent learns of the choice only through the notification.
    m_popup.Cancel();
    ResetPressedState();
    NotifyParent(kNotifyUndefined);
}

void FODDXColorPicker(CDataExchange* pDX, int nIDC, COLORREF& crColor)
{
    // If the control is of another type, crColor is left unchanged in both directions.
    auto* pPicker = dynamic_cast<FOPDropDownColorPickerButton*>(pDX->PrepareCtrl(nIDC));
    if (!pPicker)
        return;
    pPicker->CompleteTakeOver();
    if (pDX->m_bSaveAndValidate) {
        crColor = pPicker->GetColor();
    } else {
        pPicker->SetColor(crColor);
        // Loading sets the button and the list separately, so that the list's selection matches
        // the colour shown.
        pPicker->GetList()->SelectValue(crColor);
    }
}

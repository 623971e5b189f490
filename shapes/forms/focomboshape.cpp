// Combo boxes, tabbed combos and list boxes of a form, with the window layer's combo and list
// boxes as their in-place controls.
#include "forms/foformcontrols.h"

#include "controls.h"
#include "coll.h"
#include "dc.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(CFOComboBoxShape, CFOEditBoxShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOTabbedComboShape, CFOEditBoxShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOListBoxShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The list window tells its parent of selection changes.
constexpr DWORD FO_LBS_NOTIFY = 0x0001;

const char16_t* const kListItems = u"List item0\r\nList item1\r\nList item2\r\nList item3";

// An editable combo or a list over the items of a choice list: the text of the chosen line
// comes out as the control's text. Tabbed lists show each row's cells joined by spaces.
class FOChoiceListControl : public CFOInplaceControl {
public:
    FOChoiceListControl(CFODrawShape* pShape, BOOL bCombo, BOOL bTabbed)
        : CFOInplaceControl(pShape), m_bCombo(bCombo), m_bTabbed(bTabbed)
    {
    }
    ~FOChoiceListControl() override
    {
        if (m_pWnd)
            m_pWnd->DestroyWindow();
    }

    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override
    {
        if (!pParent)
            return FALSE;
        if (m_bCombo) {
            auto pCombo = std::make_unique<CComboBox>();
            if (!pCombo->Create((dwStyle & ~DWORD(3)) | WS_CHILD | WS_VSCROLL | CBS_DROPDOWN, rect, pParent, nId))
                return FALSE;
            m_pWnd = std::move(pCombo);
        } else {
            auto pList = std::make_unique<CListBox>();
            if (!pList->Create(WS_CHILD | WS_VSCROLL | WS_HSCROLL | FO_LBS_NOTIFY, rect, pParent, nId))
                return FALSE;
            m_pWnd = std::move(pList);
        }
        return TRUE;
    }
    CWnd* GetWindow() override { return m_pWnd.get(); }
    BOOL SetActive(BOOL bActive) override { return m_bActive = (bActive && m_pWnd) ? TRUE : FALSE; }
    BOOL IsActive() override { return m_bActive; }

    // The lines of the text; the tabbed list's first line holds the column titles.
    void SetItems(const CString& strItems) override
    {
        if (!m_pWnd)
            return;
        CStringArray arLines;
        FOSplitTextLines(strItems, arLines);
        CString strCurrent;
        GetText(strCurrent);
        if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get()))
            pCombo->ResetContent();
        else
            static_cast<CListBox*>(m_pWnd.get())->ResetContent();
        for (INT_PTR i = m_bTabbed ? 1 : 0; i < arLines.GetSize(); ++i) {
            CString strLine = arLines[i];
            if (m_bTabbed)
                strLine.Replace(u"\t", u"  ");
            if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get()))
                pCombo->AddString(strLine);
            else
                static_cast<CListBox*>(m_pWnd.get())->AddString(strLine);
        }
        if (!strCurrent.IsEmpty())
            SelectLine(strCurrent);
    }
    // The row (zero-based, after the title line) of a tabbed list.
    void SetCurrentRow(int nRow) override
    {
        if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get()))
            pCombo->SetCurSel(nRow);
    }

    void GetText(CString& strText) override
    {
        strText.Empty();
        if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get())) {
            pCombo->GetWindowText(strText);
            return;
        }
        if (auto* pList = dynamic_cast<CListBox*>(m_pWnd.get())) {
            const int nSel = pList->GetCurSel();
            if (nSel >= 0)
                pList->GetText(nSel, strText);
            else
                strText = m_strText;
        }
    }
    BOOL SetText(const CString& strText) override
    {
        if (!m_pWnd)
            return FALSE;
        m_strText = strText;
        if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get()))
            pCombo->SetWindowText(strText);
        SelectLine(strText);
        return TRUE;
    }
    void GetEditText(CString& strText) override { GetText(strText); }
    void SetEditText(const CString& strText) override { SetText(strText); }
    CRect GetWindowRect() override
    {
        CRect rc;
        if (m_pWnd)
            m_pWnd->GetWindowRect(&rc);
        return rc;
    }
    void MoveWindow(const CRect& rect, BOOL bRepaint) override
    {
        if (m_pWnd)
            m_pWnd->MoveWindow(&rect, bRepaint);
    }
    void Show(BOOL bShow) override
    {
        if (m_pWnd)
            m_pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
    void SetFocus() override
    {
        if (m_pWnd)
            m_pWnd->SetFocus();
    }

private:
    void SelectLine(const CString& strText)
    {
        if (auto* pCombo = dynamic_cast<CComboBox*>(m_pWnd.get())) {
            const int n = pCombo->FindStringExact(-1, strText);
            if (n >= 0)
                pCombo->SetCurSel(n);
            return;
        }
        auto* pList = static_cast<CListBox*>(m_pWnd.get());
        for (int i = 0; i < pList->GetCount(); ++i) {
            CString s;
            pList->GetText(i, s);
            if (s == strText) {
                pList->SetCurSel(i);
                return;
            }
        }
    }

    std::unique_ptr<CWnd> m_pWnd;
    BOOL m_bCombo;
    BOOL m_bTabbed;
    BOOL m_bActive = FALSE;
    CString m_strText;
};

// The window layer's control of that class, or null.
CFOInplaceControl* NewChoiceEditor(CFODrawShape* pShape, const char* pszClass)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    return hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl(pszClass, pShape) : nullptr;
}

// The choice list as the canvas offers it.
CString OfferedChoiceList(CFOPEFormBaseShape* pShape, FOCanvasHooks* pView)
{
    CString strList = pShape->GetChoiceList();
    if (pView)
        pView->FillFormChoiceList(pShape, strList);
    return strList;
}

}  // namespace

// ---- Combo box

CFOComboBoxShape::CFOComboBoxShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetFrameHandles(FALSE);
    SetPropString(P_ID_EXT_CHOICELIST, kListItems);
}

CFOComboBoxShape::CFOComboBoxShape(const CFOComboBoxShape& other) : CFOEditBoxShape(other) {}

BOOL CFOComboBoxShape::CreateComboControl(FOCanvasHooks* pView, DWORD dwStyle, UINT nId, BOOL bTabbed)
{
    if (m_pControl)
        return TRUE;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    // The window layer's combo editor when it has one: it asks the canvas for items itself.
    if (CFOInplaceControl* pEditor = NewChoiceEditor(this, bTabbed ? "CFOTabbedComboInplaceEdit" : "CFOComboInplaceEdit")) {
        m_pControl = pEditor;
        if (!pEditor->Create(pParent, dwStyle, CRect(0, 0, 0, 0), nId))
            return FALSE;
        pEditor->SetItems(GetChoiceList());
        if (bTabbed)
            pEditor->SetCurrentRow(GetValueInt());
        return TRUE;
    }
    auto* pControl = new FOChoiceListControl(this, TRUE, bTabbed);
    m_pControl = pControl;
    if (!pControl->Create(pParent, dwStyle, CRect(0, 0, 0, 0), nId))
        return FALSE;
    pControl->SetItems(OfferedChoiceList(this, pView));
    if (bTabbed)
        pControl->SetCurrentRow(GetValueInt());
    return TRUE;
}

BOOL CFOComboBoxShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    return CreateComboControl(pView, dwStyle, FO_ID_COMBO_CONTROL, FALSE);
}

void CFOComboBoxShape::OnDrawFlat(CDC* pDC)
{
    OnDrawBody(pDC);
    GrowToMinimumSize(60, 24);
    DrawBorderLines(pDC);
    DrawComboContent(pDC, TRUE);
}

void CFOComboBoxShape::OnDraw3d(CDC* pDC)
{
    OnDrawBody(pDC);
    GrowToMinimumSize(60, 24);
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    pDC->FillSolidRect(&rc, GetBkColor());
    if (!pDC->IsPrinting() || GetPrintWithBorder()) {
        pDC->Draw3dRect(&rc, 0x808080, 0xFFFFFF);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, 0, GetSysColor(COLOR_BTNFACE));
    }
    DrawComboContent(pDC, FALSE);
}

void CFOComboBoxShape::DrawComboContent(CDC* pDC, BOOL)
{
    const CRect rc = GetNormalBoundRect();
    m_rcDropButton = CRect(rc.right - 22, rc.top, rc.right, rc.bottom);
    m_rcDropButton.DeflateRect(2, 2);
    CRect rcButton(rc.right - 22, rc.top, rc.right, rc.bottom);
    CRect rcText(rc.left + 2, rc.top + 2, rc.right - 22, rc.bottom);
    const UINT nFormat = GetDrawTextFormat();
    if (m_pControl) {
        CFOEditBoxShape::DrawInplaceControl(pDC, rcText);
        return;
    }
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    BOOL bDisabled = FALSE;
    if (GetPropBool(bDisabled, P_ID_DISABLED) && bDisabled)
        crText = GetSysColor(COLOR_BTNSHADOW);
    rcText.left = FOAddClamped(rcText.left, 3);
    rcText.bottom = FOSubClamped(rcText.bottom, 1);
    LayoutTextLines(pDC, GetDrawText(), rcText, &crText, nFormat);
    if (pDC->IsPrinting())
        return;
    const int right = rcButton.right;
    const int m = FOMidClamped(rcButton.top, rcButton.bottom);
    rcButton.left = FOAddClamped(rcButton.left, 1);
    rcButton.top = FOAddClamped(rcButton.top, 1);
    rcButton.right = FOSubClamped(rcButton.right, 1);
    rcButton.bottom = FOSubClamped(rcButton.bottom, 2);
    pDC->FillSolidRect(&rcButton, GetSysColor(COLOR_BTNFACE));
    const POINT tri[3] = {{right - 14, m - 2}, {right - 11, m + 1}, {right - 8, m - 2}};
    CBrush* pOldBrush = static_cast<CBrush*>(pDC->SelectStockObject(BLACK_BRUSH));
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
    pDC->Polygon(tri, 3);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    pDC->Draw3dRect(&rcButton, 0, 0);
    rcButton.DeflateRect(1, 1);
    pDC->Draw3dRect(&rcButton, 0xFFFFFF, 0x808080);
}

// ---- Tabbed combo

CFOTabbedComboShape::CFOTabbedComboShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropLabelShow(FALSE);
    SetPropString(P_ID_EXT_CHOICELIST,
                  u"Index\tTitle\nFirst\tMicrosoft\r\nSecond\tBorland\r\nThree\tAdobe\r\nFour\tSAP\r\n");
    const UINT nOne = 1;
    SetValueInt(&nOne);
}

CFOTabbedComboShape::CFOTabbedComboShape(const CFOTabbedComboShape& other) : CFOComboBoxShape(other) {}

BOOL CFOTabbedComboShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    return CreateComboControl(pView, dwStyle, FO_ID_TABBED_COMBO_CONTROL, TRUE);
}

// ---- List box

CFOListBoxShape::CFOListBoxShape()
{
    SetShapeType(kTypeId);
    SetWithPen(TRUE);
    SetWithFont(TRUE);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    SetPropString(P_ID_EXT_CHOICELIST, kListItems);
    SetPropLabelShow(FALSE);
}

CFOListBoxShape::CFOListBoxShape(const CFOListBoxShape& other) : CFOPEFormBaseShape(other) {}

CFOListBoxShape& CFOListBoxShape::operator=(const CFOListBoxShape& other)
{
    CFOPEFormBaseShape::operator=(other);
    return *this;
}

void CFOListBoxShape::DrawInplaceArea(CDC* pDC, int left, int top, int right, int bottom)
{
    const CRect rc(left, top, right, bottom);
    pDC->FillSolidRect(&rc, GetBkColor());
    if (m_pControl)
        CFOPEFormBaseShape::DrawInplaceControl(pDC, CRect(left + 2, top + 2, right, bottom));
}

BOOL CFOListBoxShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD)
{
    if (m_pControl)
        return TRUE;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    if (CFOInplaceControl* pList = NewChoiceEditor(this, "CFOListBoxInplaceControl")) {
        m_pControl = pList;
        if (!pList->Create(pParent, 0, CRect(0, 0, 0, 0), FO_ID_LISTBOX_CONTROL))
            return FALSE;
        pList->SetItems(OfferedChoiceList(this, pView));
        return TRUE;
    }
    auto* pControl = new FOChoiceListControl(this, FALSE, FALSE);
    m_pControl = pControl;
    if (!pControl->Create(pParent, 0, CRect(0, 0, 0, 0), FO_ID_LISTBOX_CONTROL))
        return FALSE;
    pControl->SetItems(OfferedChoiceList(this, pView));
    return TRUE;
}

void CFOListBoxShape::OnDrawFlat(CDC* pDC) { DrawList(pDC, FALSE); }

void CFOListBoxShape::OnDraw3d(CDC* pDC) { DrawList(pDC, TRUE); }

int FOFirstShownLine(const CStringArray& arLines, const CString& strValue, const CRect& rcFirst, int h, int nBottom)
{
    int s = 0;
    int nValue = -1;
    CRect rc(rcFirst);
    for (INT_PTR k = 0; k < arLines.GetSize(); ++k) {
        if (nValue < 0 && arLines[k] == strValue)
            nValue = static_cast<int>(k);
        rc.OffsetRect(0, h);
        if (rc.bottom > nBottom) {
            if (nValue >= 0)
                break;
            ++s;
        }
    }
    return nValue < 0 ? 0 : s;
}

void CFOListBoxShape::DrawList(CDC* pDC, BOOL b3d)
{
    if (!pDC)
        return;
    CRect r = GetNormalBoundRect();
    r.NormalizeRect();
    if (m_pControl) {
        DrawInplaceArea(pDC, r.left, r.top, r.right, r.bottom);
        return;
    }
    COLORREF crBack = 0xFFFFFF;
    GetPropColor(crBack, P_ID_BK_COLOR);
    pDC->FillSolidRect(&r, crBack);
    if (b3d) {
        pDC->Draw3dRect(&r, 0x808080, 0xFFFFFF);
        CRect rIn(r);
        rIn.DeflateRect(1, 1);
        pDC->Draw3dRect(&rIn, 0, GetSysColor(COLOR_BTNFACE));
    } else {
        pDC->Draw3dRect(&r, 0, 0);
    }
    CFont* pOldFont = pDC->SelectObject(GetDrawFont(pDC));
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int h = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    const CRect rcFirst(r.left + 6, r.top, r.right, r.top + h + 4);
    const CString strValue = GetValueText();
    CStringArray arItems;
    FOSplitTextLines(GetChoiceList(), arItems);
    const int s = FOFirstShownLine(arItems, strValue, rcFirst, h, r.bottom);
    m_nFirstShown = s;
    CRect rc(rcFirst);
    for (INT_PTR k = s; k < arItems.GetSize(); ++k) {
        CRect rcLine(rc);
        DrawLabelText(pDC, arItems[k], &rcLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (arItems[k] == strValue) {
            const CRect rcInvert(rc.left - 1, rc.top + 1, rc.right - 3, rc.bottom - 1);
            pDC->InvertRect(&rcInvert);
        }
        rc.OffsetRect(0, h);
        if (rc.bottom > r.bottom)
            break;
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

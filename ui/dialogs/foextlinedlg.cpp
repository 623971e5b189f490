// The Extension Line and Table Cell Border dialogs.
#include "dialogs/foextlinedlg.h"

#include "controls/fomemdc.h"
#include "core/fopropdialogrunner.h"
#include "dialog.h"
#include "geom/fodash.h"
#include "gdiobj.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "windc.h"

namespace {

CRect ElUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

void ElRegisterTemplates()
{
    // Both templates are registered together by whichever of the two dialogs is constructed first;
    // the static keeps it to one time.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        // With UDS_AUTOBUDDY a spin attaches itself to the control created just before it, so in
        // the item list each spin must come directly after its edit field. UDS_SETBUDDYINT then
        // makes the spin write its position into that field.
        const DWORD spin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS;
        const DWORD edit = tab | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
        using E = CFOExtensionLineDlg;
        AFX_DIALOG_TEMPLATE ext;
        ext.strCaption = u"Extension Line";
        ext.rect = CRect(0, 0, 295, 185);
        ext.dwStyle |= DS_MODALFRAME;
        ext.items = {
            {u"BUTTON", 0xFFFF, u"Properties", 0, ElUnits(7, 7, 281, 92), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Width:", 0, ElUnits(14, 22, 50, 8), SS_LEFT},
            {u"BUTTON", E::kWidthID, u"", 0, ElUnits(70, 19, 70, 15), tab},
            {u"STATIC", 0xFFFF, u"&Dots Count:", 0, ElUnits(14, 42, 50, 8), SS_LEFT},
            {u"EDIT", E::kDotCountID, u"", 0, ElUnits(70, 40, 60, 14), edit},
            {u"msctls_updown32", E::kDotCountSpinID, u"", 0, ElUnits(130, 40, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"D&ashs Count:", 0, ElUnits(150, 42, 60, 8), SS_LEFT},
            {u"EDIT", E::kDashCountID, u"", 0, ElUnits(212, 40, 60, 14), edit},
            {u"msctls_updown32", E::kDashCountSpinID, u"", 0, ElUnits(272, 40, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Do&t Length:", 0, ElUnits(14, 62, 50, 8), SS_LEFT},
            {u"EDIT", E::kDotLengthID, u"", 0, ElUnits(70, 60, 60, 14), edit},
            {u"msctls_updown32", E::kDotLengthSpinID, u"", 0, ElUnits(130, 60, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Da&sh Length:", 0, ElUnits(150, 62, 60, 8), SS_LEFT},
            {u"EDIT", E::kDashLengthID, u"", 0, ElUnits(212, 60, 60, 14), edit},
            {u"msctls_updown32", E::kDashLengthSpinID, u"", 0, ElUnits(272, 60, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"&Spacing:", 0, ElUnits(14, 82, 50, 8), SS_LEFT},
            {u"EDIT", E::kSpacingID, u"", 0, ElUnits(70, 80, 60, 14), edit},
            {u"msctls_updown32", E::kSpacingSpinID, u"", 0, ElUnits(130, 80, 10, 14), spin},
            {u"STATIC", E::kSampleID, u"", 0, ElUnits(7, 106, 281, 52), SS_LEFT},
            {u"BUTTON", IDOK, u"OK", 0, ElUnits(184, 164, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, ElUnits(238, 164, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(E::IDD, ext);

        using B = CFOCellBorderDlg;
        AFX_DIALOG_TEMPLATE border;
        border.strCaption = u"Table Cell Border";
        border.rect = CRect(0, 0, 326, 193);
        border.dwStyle |= DS_MODALFRAME;
        // Adds the five controls of one border side, placed relative to the group's corner. For
        // the top group at (113, 7) the width button lands at (147, 18) and the style button at
        // (147, 36), both ending at 207, inside the frame's right edge at 213.
        auto group = [&](const char16_t* pszName, int x, int y, UINT nWidthID, UINT nStyleID) {
            border.items.push_back({u"BUTTON", 0xFFFF, pszName, 0, ElUnits(x, y, 100, 50), BS_GROUPBOX});
            border.items.push_back({u"STATIC", 0xFFFF, u"Width:", 0, ElUnits(x + 6, y + 14, 26, 8), SS_LEFT});
            border.items.push_back({u"BUTTON", nWidthID, u"", 0, ElUnits(x + 34, y + 11, 60, 14), tab});
            border.items.push_back({u"STATIC", 0xFFFF, u"Style:", 0, ElUnits(x + 6, y + 32, 26, 8), SS_LEFT});
            border.items.push_back({u"BUTTON", nStyleID, u"", 0, ElUnits(x + 34, y + 29, 60, 14), tab});
        };
        // The groups form a cross around the sample, which fills (113, 62) to (213, 112). The left
        // group ends at 107 and the right one starts at 219, 6 units away on either side; the top
        // group ends at 57 and the bottom one starts at 117, 5 units away.
        group(u"Top", 113, 7, B::kTopWidthID, B::kTopStyleID);
        group(u"Left", 7, 62, B::kLeftWidthID, B::kLeftStyleID);
        group(u"Right", 219, 62, B::kRightWidthID, B::kRightStyleID);
        group(u"Bottom", 113, 117, B::kBottomWidthID, B::kBottomStyleID);
        border.items.push_back({u"STATIC", B::kSampleID, u"", 0, ElUnits(113, 62, 100, 50), SS_LEFT});
        border.items.push_back({u"BUTTON", IDOK, u"OK", 0, ElUnits(215, 172, 50, 14), tab | BS_DEFPUSHBUTTON});
        border.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, ElUnits(269, 172, 50, 14), tab});
        AfxRegisterDialogTemplate(B::IDD, border);
        return true;
    }();
    (void)bDone;
}

// Turns a template static into the place for a real child window: gives its rectangle in the
// dialog's client coordinates and hides it, so it doesn't show beneath the window put there. If
// the control is missing, the rectangle comes back empty.
CRect ElPlaceholder(CDialog& dlg, UINT nID)
{
    CRect rc;
    if (CWnd* pFrame = dlg.GetDlgItem(static_cast<int>(nID))) {
        pFrame->GetWindowRect(&rc);
        dlg.ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    return rc;
}

}  // namespace

// ---- Extension Line

CFOExtensionLineDlg::CFOExtensionLineDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { ElRegisterTemplates(); }

CSpinButtonCtrl& CFOExtensionLineDlg::GetSpin(UINT nSpinID)
{
    switch (nSpinID) {
    case kDashLengthSpinID:
        return m_spinDashLength;
    case kDashCountSpinID:
        return m_spinDashCount;
    case kDotLengthSpinID:
        return m_spinDotLength;
    case kDotCountSpinID:
        return m_spinDotCount;
    // An id that isn't one of the four above also ends up with the spacing spin, so the caller
    // gets no sign of a wrong id.
    default:
        return m_spinSpacing;
    }
}

void CFOExtensionLineDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kDashLengthSpinID, m_spinDashLength);
    DDX_Control(pDX, kDashCountSpinID, m_spinDashCount);
    DDX_Control(pDX, kDotLengthSpinID, m_spinDotLength);
    DDX_Control(pDX, kDotCountSpinID, m_spinDotCount);
    DDX_Control(pDX, kSpacingSpinID, m_spinSpacing);
    // Each range check directly follows the text exchange of its field, because MFC's DDV routines
    // act on the control exchanged last when they fail. The limits, 20 for counts and 200 for
    // lengths, are repeated in the spin table of OnInitDialog and have to be changed in both
    // places.
    DDX_Text(pDX, kDashCountID, m_nDashCount);
    DDV_MinMaxInt(pDX, m_nDashCount, 0, 20);
    DDX_Text(pDX, kDashLengthID, m_nDashLength);
    DDV_MinMaxInt(pDX, m_nDashLength, 0, 200);
    DDX_Text(pDX, kSpacingID, m_nSpacing);
    DDV_MinMaxInt(pDX, m_nSpacing, 0, 200);
    DDX_Text(pDX, kDotLengthID, m_nDotLength);
    DDV_MinMaxInt(pDX, m_nDotLength, 0, 200);
    DDX_Text(pDX, kDotCountID, m_nDotCount);
    DDV_MinMaxInt(pDX, m_nDotCount, 0, 20);
    FODDXLineWidthPicker(pDX, kWidthID, m_nLineWidth);
}

BOOL CFOExtensionLineDlg::OnInitDialog()
{
    // The width button must be attached before the base call: that call runs the first data
    // exchange, which already hands the line width to the picker, and DoDataExchange has no
    // DDX_Control entry for this button.
    m_btnWidth.SubclassDlgItem(kWidthID, this);
    CCenteredDialog::OnInitDialog();
    // The font is optional: without a GUI font in the global resources, the edit fields keep the
    // one they have.
    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (UINT nID : {kDotCountID, kDashCountID, kDotLengthID, kDashLengthID, kSpacingID})
            if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)))
                pEdit->SetFont(pFont, TRUE);
    // Pairs each spin with its upper limit and its starting value, so that one loop sets them all
    // up. The lower limit is 0 throughout.
    const struct {
        CSpinButtonCtrl* pSpin;
        int nMax;
        int nValue;
    } spins[] = {{&m_spinDotCount, 20, m_nDotCount},
                 {&m_spinDotLength, 200, m_nDotLength},
                 {&m_spinDashCount, 20, m_nDashCount},
                 {&m_spinDashLength, 200, m_nDashLength},
                 {&m_spinSpacing, 200, m_nSpacing}};
    for (const auto& s : spins) {
        s.pSpin->SetBase(10);
        s.pSpin->SetRange(0, static_cast<short>(s.nMax));
        // Setting the position also writes the number into the buddy field, which raises
        // EN_CHANGE; OnCommand ignores it because m_bReady is still FALSE.
        s.pSpin->SetPos(s.nValue);
    }
    // The sample is created after the base call, because its rectangle comes from a template
    // control. Its shape then gets the values straight from the fields, not through change
    // notices.
    m_wndSample.Create(this, ElPlaceholder(*this, kSampleID), kSampleID);
    CFOPExtLineShape& shape = m_wndSample.GetExtShape();
    shape.SetPropDashDots(m_nDotCount);
    shape.SetPropDashCount(m_nDashCount);
    shape.SetPropDotLength(m_nDotLength);
    shape.SetPropDashLength(m_nDashLength);
    shape.SetPropDashDistance(m_nSpacing);
    shape.SetPropNewLineWidth(FOPreviewLineWidth(m_pView, m_nLineWidth));
    // The band is drawn with the line width: the sample opens with the field's, as a change sets it.
    shape.SetLineWidth(FOPreviewLineWidth(m_pView, m_nLineWidth));
    shape.UpdateCursor();
    // Set last, so that notices raised while the fields were being filled don't count as user
    // input. From here on an edit goes straight to the sample.
    m_bReady = TRUE;
    return TRUE;
}

BOOL CFOExtensionLineDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    CFOPExtLineShape& shape = m_wndSample.GetExtShape();
    // The range test relies on the five edit ids lying between kDotCountID and kSpacingID. An id
    // in that span without a case of its own would be treated as the dot count.
    if (nCode == EN_CHANGE && nID >= kDotCountID && nID <= kSpacingID) {
        const CString strText = GetDlgItemText(static_cast<int>(nID));
        // A field that is empty in the middle of typing keeps its last value, so clearing "20" to
        // type "35" doesn't send a zero to the sample. The notice still counts as handled.
        if (strText.IsEmpty() || !m_bReady)
            return TRUE;
        // The limits aren't checked at this point: they apply in the data exchange that OnOK runs,
        // which refuses to close on a number out of range.
        const int n = FOLeadingInt(strText);
        switch (nID) {
        case kDashCountID:
            // The member and the sample are set in one expression, here and in the other cases, so
            // the two can't drift apart.
            shape.SetPropDashCount(m_nDashCount = n);
            break;
        case kDashLengthID:
            shape.SetPropDashLength(m_nDashLength = n);
            break;
        case kSpacingID:
            shape.SetPropDashDistance(m_nSpacing = n);
            break;
        case kDotLengthID:
            shape.SetPropDotLength(m_nDotLength = n);
            break;
        default:
            shape.SetPropDashDots(m_nDotCount = n);
            break;
        }
        m_wndSample.Refresh();
        return TRUE;
    }
    if (nCode == 1 && nID == kWidthID) {
        // The button can report a pick of the width already in use; comparing first avoids a
        // needless redraw. The member keeps the picked value, and the view-dependent preview width
        // goes to the sample alone.
        if (m_btnWidth.GetValue() != m_nLineWidth) {
            m_nLineWidth = m_btnWidth.GetValue();
            shape.SetLineWidth(FOPreviewLineWidth(m_pView, m_nLineWidth));
            m_wndSample.Refresh();
        }
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOExtensionLineDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Compares the result with the Init values, so an edit that was taken back doesn't count as a
    // change. This is the flag RunFromValues passes on as run.bChanged.
    m_bModified = m_nDashCount != m_nInitDashCount || m_nDashLength != m_nInitDashLength ||
                  m_nSpacing != m_nInitSpacing || m_nDotLength != m_nInitDotLength ||
                  m_nLineWidth != m_nInitLineWidth || m_nDotCount != m_nInitDotCount;
    EndDialog(IDOK);
}

void CFOExtensionLineDlg::OnDestroy()
{
    CCenteredDialog::OnDestroy();
    FOReleaseSampleObjects();
}

// Runs the dialog on a set of property values: loads the fields, shows the dialog, and on OK
// writes the fields back. On any other result the values and bChanged in run stay as they were.
int CFOExtensionLineDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOExtensionLineDlg dlg(run.pParent);
    dlg.m_pView = run.pView;
    // One table drives loading and storing, and its pointers lead into dlg, so a new property
    // needs one row here besides its members. The second column is the value used when the key is
    // absent.
    const struct {
        int nKey;
        int nDefault;
        int* pValue;
        int* pInitial;
    } fields[] = {{P_ID_LINE_WIDTH, 1, &dlg.m_nLineWidth, &dlg.m_nInitLineWidth},
                  {ID_FOP_DOTS, 1, &dlg.m_nDotCount, &dlg.m_nInitDotCount},
                  {ID_FOP_DOTLENGTH, 20, &dlg.m_nDotLength, &dlg.m_nInitDotLength},
                  {ID_FOP_DASHES, 1, &dlg.m_nDashCount, &dlg.m_nInitDashCount},
                  {ID_FOP_DASHLENGTH, 100, &dlg.m_nDashLength, &dlg.m_nInitDashLength},
                  {ID_FOP_DISTANCE, 20, &dlg.m_nSpacing, &dlg.m_nInitSpacing}};
    // The current value is read first because it is the fallback for the initial one. With the dot
    // length missing from both sets, both become 20 and an untouched dialog reports no change;
    // typing 30 makes 30 against 20, a change.
    for (const auto& f : fields) {
        *f.pValue = run.values.GetInt(f.nKey, f.nDefault);
        *f.pInitial = run.initial.GetInt(f.nKey, *f.pValue);
    }
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        // All six values are stored, changed or not; bChanged tells the caller whether any of them
        // differs from its initial value.
        for (const auto& f : fields)
            run.values.SetInt(f.nKey, *f.pValue);
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

// ---- Border sample

BOOL CFOBorderSampleWnd::Create(CWnd* pParent, const CRect& rect, UINT nID)
{
    if (!CreateEx(0, nullptr, u"Line Sample Wnd", WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;
    // Paints at once instead of waiting for the message loop. OnPaint reads the dialog's style and
    // width arrays, so these must be filled before the window is created.
    UpdateWindow();
    return TRUE;
}

BOOL CFOBorderSampleWnd::MakeBorderPen(CPen& pen, int nStyle, int nWidth)
{
    // Width 0 means no line. A null pen still counts as success, so OnPaint goes through its
    // normal path and the side stays invisible.
    if (nWidth == 0)
        return pen.CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    // A width of -1 is drawn as 1, before the dash pattern is worked out from it.
    if (nWidth == -1)
        nWidth = 1;
    int nPenStyle = PS_SOLID;
    switch (nStyle) {
    case 1:
        nPenStyle = PS_DASH;
        break;
    case 2:
        nPenStyle = PS_DOT;
        break;
    case 3:
        nPenStyle = PS_DASHDOT;
        break;
    case 4:
        nPenStyle = PS_DASHDOTDOT;
        break;
    default:
        break;
    }
    // Stays at a count of zero for a solid line, including any style outside 1 to 4, and the zero
    // selects the plain pen below.
    DWORD lengths[10] = {};
    int nCount = 0;
    if (nPenStyle != PS_SOLID)
        FOGetDashPattern(nWidth, nPenStyle, lengths, nCount);
    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    // A geometric pen is used because the simple dashed pens of GDI turn solid when wider than 1.
    // Flat caps keep a wide dash from growing over its gaps at both ends.
    const int nGeometric = PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT;
    // The solid pattern has no gaps: a plain solid pen.
    if (nCount <= 0)
        return pen.CreatePen(nGeometric | PS_SOLID, nWidth, &lb);
    return pen.CreatePen(nGeometric | PS_USERSTYLE, nWidth, &lb, nCount, lengths);
}

void CFOBorderSampleWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CFOControlMemDC mem(&dc, &rc, RGB(255, 255, 255));
    // If the memory DC couldn't be set up, the background and frame go directly to the window and
    // the function ends before the border lines are drawn.
    CDC* pDC = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
    // The styles and widths are read from the dialog at each paint and not copied, so repainting
    // the window is all it takes to show a new choice. Under another kind of parent only the empty
    // frame appears.
    auto* pDlg = dynamic_cast<CFOCellBorderDlg*>(GetParent());
    if (!mem.IsValid() || !pDlg)
        return;
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    CRect r = rc;
    r.DeflateRect(12, 12);
    // The order is left, top, right, bottom, the same as in the id tables and the dialog's arrays,
    // because one index serves them all. In a client area of 200 by 100 the inset of 12 makes the
    // left side run from (12, 12) to (12, 88).
    const CPoint sides[4][2] = {{r.TopLeft(), CPoint(r.left, r.bottom)},
                                {r.TopLeft(), CPoint(r.right, r.top)},
                                {CPoint(r.right, r.top), r.BottomRight()},
                                {r.BottomRight(), CPoint(r.left, r.bottom)}};
    for (int i = 0; i < 4; ++i) {
        CPen pen;
        if (!MakeBorderPen(pen, pDlg->m_nStyle[i], pDlg->m_nWidth[i]))
            continue;
        CPen* pOld = pDC->SelectObject(&pen);
        pDC->MoveTo(sides[i][0]);
        pDC->LineTo(sides[i][1].x, sides[i][1].y);
        // The old pen has to go back before the loop body ends: GDI can't delete a pen that is
        // still selected, and this one is destroyed there.
        pDC->SelectObject(pOld);
    }
    pDC->RestoreDC(nSaved);
}

// ---- Table Cell Border

CFOCellBorderDlg::CFOCellBorderDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { ElRegisterTemplates(); }

namespace {

// The index of a side in this table is also its index in m_nStyle, in m_btnStyle, in the sample's
// sides and in the property keys. Changing the order here alone would attach a button to the wrong
// side.
constexpr UINT kElStyleIDs[4] = {CFOCellBorderDlg::kLeftStyleID, CFOCellBorderDlg::kTopStyleID,
                                 CFOCellBorderDlg::kRightStyleID, CFOCellBorderDlg::kBottomStyleID};
constexpr UINT kElWidthIDs[4] = {CFOCellBorderDlg::kLeftWidthID, CFOCellBorderDlg::kTopWidthID,
                                 CFOCellBorderDlg::kRightWidthID, CFOCellBorderDlg::kBottomWidthID};

}  // namespace

void CFOCellBorderDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i) {
        FODDXLineTypePicker(pDX, static_cast<int>(kElStyleIDs[i]), m_nStyle[i]);
        FODDXLineWidthPicker(pDX, static_cast<int>(kElWidthIDs[i]), m_nWidth[i]);
    }
}

BOOL CFOCellBorderDlg::OnInitDialog()
{
    // As the exchange has no DDX_Control entries for these eight buttons, they must be attached
    // before the base call, which loads the styles and widths into them.
    for (int i = 0; i < 4; ++i) {
        m_btnStyle[i].SubclassDlgItem(kElStyleIDs[i], this);
        m_btnWidth[i].SubclassDlgItem(kElWidthIDs[i], this);
    }
    CCenteredDialog::OnInitDialog();
    m_wndSample.Create(this, ElPlaceholder(*this, kSampleID), kSampleID);
    m_bReady = TRUE;
    return TRUE;
}

BOOL CFOCellBorderDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == 1) {
        for (int i = 0; i < 4; ++i) {
            int* pValue = nullptr;
            int nNew = 0;
            if (nID == kElStyleIDs[i]) {
                pValue = &m_nStyle[i];
                nNew = m_btnStyle[i].GetValue();
            } else if (nID == kElWidthIDs[i]) {
                pValue = &m_nWidth[i];
                nNew = m_btnWidth[i].GetValue();
            }
            // The id belongs to neither button of this side, so the next side is tried. If none
            // matches, the loop runs out and the base class gets the command.
            if (!pValue)
                continue;
            // Only a real change is counted and repainted, but a pick of the same value is still
            // reported as handled.
            if (*pValue != nNew) {
                *pValue = nNew;
                ++m_nRefreshes;
                // A notice may arrive before the sample window exists, and the value is stored all
                // the same. No erase is requested, since OnPaint fills the whole client area
                // itself.
                if (m_wndSample.GetSafeHwnd())
                    m_wndSample.Invalidate(FALSE);
            }
            return TRUE;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFOCellBorderDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_bModified = FALSE;
    // One differing style or width on any side is enough to mark the borders as modified.
    for (int i = 0; i < 4; ++i)
        if (m_nStyle[i] != m_nInitStyle[i] || m_nWidth[i] != m_nInitWidth[i])
            m_bModified = TRUE;
    EndDialog(IDOK);
}

int CFOCellBorderDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOCellBorderDlg dlg(run.pParent);
    // A missing style becomes 0, a solid line, and a missing width becomes 1. The initial values
    // fall back to the ones just read, so a side that has no initial entry starts out as
    // unchanged.
    for (int i = 0; i < 4; ++i) {
        dlg.m_nStyle[i] = run.values.GetInt(FOBorderStyleKey(i), 0);
        dlg.m_nWidth[i] = run.values.GetInt(FOBorderWidthKey(i), 1);
        dlg.m_nInitStyle[i] = run.initial.GetInt(FOBorderStyleKey(i), dlg.m_nStyle[i]);
        dlg.m_nInitWidth[i] = run.initial.GetInt(FOBorderWidthKey(i), dlg.m_nWidth[i]);
    }
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        // Runs after OK alone, when the exchange in OnOK has refreshed the arrays; all eight
        // values go back, and a cancelled dialog leaves run untouched.
        for (int i = 0; i < 4; ++i) {
            run.values.SetInt(FOBorderStyleKey(i), dlg.m_nStyle[i]);
            run.values.SetInt(FOBorderWidthKey(i), dlg.m_nWidth[i]);
        }
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

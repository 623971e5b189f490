// The Line Properties dialog and the line sample window.
#include "dialogs/folinepropdlg.h"

#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "controls/fomemdc.h"
#include "dialog.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "windc.h"

#include <algorithm>
#include <climits>

namespace {

// The last two arguments are a size, not a corner: LpUnits(7, 7, 289, 46) ends at x = 296, which
// leaves a margin of 7 in the dialog's width of 303.
CRect LpUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// Registers the dialog's template under IDD. The lambda initialises a function-local static, so
// the work is done on the first call and skipped on later ones.
void LpRegisterTemplate()
{
    static const bool bDone = [] {
        using D = CFOLinePropDlg;
        const DWORD tab = WS_TABSTOP;
        // UDS_AUTOBUDDY pairs a spin with the control just before it in z-order, which follows the
        // order of t.items. An msctls_updown32 entry must therefore stay directly behind its edit,
        // or the spin would write its number into another control.
        const DWORD spin = UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS;
        const DWORD edit = tab | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Line Properties";
        t.rect = CRect(0, 0, 303, 230);
        t.dwStyle |= DS_MODALFRAME;
        t.items = {
            {u"BUTTON", 0xFFFF, u"Line", 0, LpUnits(7, 7, 289, 46), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Color:", 0, LpUnits(14, 20, 40, 8), SS_LEFT},
            {u"BUTTON", D::kColorID, u"", 0, LpUnits(14, 31, 84, 15), tab},
            {u"STATIC", 0xFFFF, u"Type:", 0, LpUnits(108, 20, 40, 8), SS_LEFT},
            {u"BUTTON", D::kStyleID, u"", 0, LpUnits(108, 31, 84, 15), tab},
            {u"STATIC", 0xFFFF, u"Width:", 0, LpUnits(202, 20, 40, 8), SS_LEFT},
            {u"BUTTON", D::kWidthID, u"", 0, LpUnits(202, 31, 84, 15), tab},
            {u"BUTTON", 0xFFFF, u"Start Arrow", 0, LpUnits(7, 58, 141, 80), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Type:", 0, LpUnits(14, 72, 40, 8), SS_LEFT},
            {u"BUTTON", D::kStartArrowID, u"", 0, LpUnits(56, 69, 84, 15), tab},
            {u"STATIC", 0xFFFF, u"Length:", 0, LpUnits(14, 95, 40, 8), SS_LEFT},
            {u"EDIT", D::kStartLengthID, u"", 0, LpUnits(56, 92, 74, 14), edit},
            {u"msctls_updown32", D::kStartLengthSpinID, u"", 0, LpUnits(130, 92, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Width:", 0, LpUnits(14, 116, 40, 8), SS_LEFT},
            {u"EDIT", D::kStartWidthID, u"", 0, LpUnits(56, 113, 74, 14), edit},
            {u"msctls_updown32", D::kStartWidthSpinID, u"", 0, LpUnits(130, 113, 10, 14), spin},
            {u"BUTTON", 0xFFFF, u"End Arrow", 0, LpUnits(155, 58, 141, 80), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Type:", 0, LpUnits(162, 72, 40, 8), SS_LEFT},
            {u"BUTTON", D::kEndArrowID, u"", 0, LpUnits(204, 69, 84, 15), tab},
            {u"STATIC", 0xFFFF, u"Length:", 0, LpUnits(162, 95, 40, 8), SS_LEFT},
            {u"EDIT", D::kEndLengthID, u"", 0, LpUnits(204, 92, 74, 14), edit},
            {u"msctls_updown32", D::kEndLengthSpinID, u"", 0, LpUnits(278, 92, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"Width:", 0, LpUnits(162, 116, 40, 8), SS_LEFT},
            {u"EDIT", D::kEndWidthID, u"", 0, LpUnits(204, 113, 74, 14), edit},
            {u"msctls_updown32", D::kEndWidthSpinID, u"", 0, LpUnits(278, 113, 10, 14), spin},
            {u"STATIC", 0xFFFF, u"P&review:", 0, LpUnits(7, 143, 60, 8), SS_LEFT},
            {u"STATIC", D::kSampleID, u"", 0, LpUnits(7, 154, 289, 48), SS_LEFT},
            {u"BUTTON", IDOK, u"OK", 0, LpUnits(192, 209, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, LpUnits(246, 209, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CFOLinePropDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

}  // namespace

int FOPreviewLineWidth(CFOViewCore* pView, int nWidth)
{
    double d = nWidth;
    if (pView)
        pView->AdjustFontPointSize(&d);
    return static_cast<int>(d);
}

void FOReleaseSampleObjects() { FOReleaseSharedObjects(); }

// Skips spaces and tabs, takes one optional sign, then reads digits up to the first other
// character: "-7abc" gives -7, while "abc" and a lone "-" give 0.
int FOLeadingInt(const CString& strText)
{
    const int nLength = strText.GetLength();
    int i = 0;
    while (i < nLength && (strText[i] == u' ' || strText[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < nLength && (strText[i] == u'-' || strText[i] == u'+'))
        bNegative = strText[i++] == u'-';
    long long n = 0;
    // The limit ends the loop as soon as n has passed the int range, so n cannot overflow:
    // 99999999999 stops at 9999999999, and the clamp below turns that into INT_MAX.
    while (i < nLength && strText[i] >= u'0' && strText[i] <= u'9' && n < 0x80000000LL)
        n = n * 10 + (strText[i++] - u'0');
    if (bNegative)
        n = -n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// ---- Line sample window

BOOL CFOLineSampleWnd::Create(CWnd* pParent, const CRect& rect, UINT nID)
{
    if (!CreateEx(0, nullptr, u"Line Sample Wnd", WS_CHILD | WS_VISIBLE, rect, pParent, nID))
        return FALSE;
    // The rectangle is in the parent's coordinates, so this position is provisional; the first
    // OnPaint places the shape again from the client rectangle, which starts at (0, 0).
    PlaceShape(rect);
    UpdateWindow();
    return TRUE;
}

// A client area of 200 by 40 gives the points (20, 20) and (180, 20).
void CFOLineSampleWnd::PlaceShape(const CRect& rect)
{
    const int y = (rect.top + rect.bottom) / 2;
    const POINT pts[2] = {{rect.left + 20, y}, {rect.right - 20, y}};
    GetShape().SetPointsAndCreate(pts, 2);
}

// To be called after a property of the shape was set. The count goes up even while there is no
// window to repaint.
void CFOLineSampleWnd::Refresh()
{
    ++m_nChanges;
    GetShape().UpdateCursor();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CFOLineSampleWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (m_bFirstPaint) {
        PlaceShape(rc);
        GetShape().UpdateBounds();
        m_bFirstPaint = FALSE;
    }
    // Drawing goes to the memory DC when it is valid and straight to the paint DC otherwise. The
    // whole background is filled below because Refresh invalidates without erasing.
    CFOControlMemDC mem(&dc, &rc, RGB(255, 255, 255));
    CDC* pDC = mem.IsValid() ? static_cast<CDC*>(&mem) : &dc;
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    pDC->Draw3dRect(&rc, RGB(0, 0, 0), RGB(255, 255, 255));
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rc);
    pDC->SetBkMode(TRANSPARENT);
    GetShape().OnDraw(pDC);
    pDC->RestoreDC(nSaved);
}

// ---- Line Properties

CFOLinePropDlg::CFOLinePropDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { LpRegisterTemplate(); }

// UpdateData runs this in both directions. A DDV_MinMaxInt must directly follow the DDX_Text of
// its field, because a failed check puts the focus on the control exchanged last. A failure while
// saving leaves the function by an exception, so the exchanges after it do not take place.
void CFOLinePropDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEndLengthSpinID, m_spinEndLength);
    DDX_Control(pDX, kStartLengthSpinID, m_spinStartLength);
    DDX_Control(pDX, kEndWidthSpinID, m_spinEndWidth);
    DDX_Control(pDX, kStartWidthSpinID, m_spinStartWidth);
    DDX_Text(pDX, kStartWidthID, m_nStartArrowWidth);
    DDV_MinMaxInt(pDX, m_nStartArrowWidth, 1, 100);
    DDX_Text(pDX, kEndWidthID, m_nEndArrowWidth);
    DDV_MinMaxInt(pDX, m_nEndArrowWidth, 1, 100);
    DDX_Text(pDX, kStartLengthID, m_nStartArrowLength);
    DDV_MinMaxInt(pDX, m_nStartArrowLength, 1, 100);
    DDX_Text(pDX, kEndLengthID, m_nEndArrowLength);
    DDV_MinMaxInt(pDX, m_nEndArrowLength, 1, 100);
    FODDXColorPicker(pDX, kColorID, m_crLine);
    FODDXLineTypePicker(pDX, kStyleID, m_nLineStyle);
    FODDXLineWidthPicker(pDX, kWidthID, m_nLineWidth);
    FODDXArrowPicker(pDX, kStartArrowID, m_nStartArrow);
    FODDXArrowPicker(pDX, kEndArrowID, m_nEndArrow);
}

BOOL CFOLinePropDlg::OnInitDialog()
{
    // The pickers are subclassed ahead of the base call, because that call runs the first
    // exchange, which fills them from the members.
    m_btnColor.SubclassDlgItem(kColorID, this);
    m_btnStyle.SubclassDlgItem(kStyleID, this);
    m_btnWidth.SubclassDlgItem(kWidthID, this);
    m_btnStartArrow.SubclassDlgItem(kStartArrowID, this);
    m_btnEndArrow.SubclassDlgItem(kEndArrowID, this);
    m_btnEndArrow.SetEndArrow(TRUE);
    CCenteredDialog::OnInitDialog();

    if (CFont* pFont = FOGetGlobalResources().m_fontGUI.get())
        for (UINT nID : {kStartLengthID, kStartWidthID, kEndLengthID, kEndWidthID})
            if (CWnd* pEdit = GetDlgItem(static_cast<int>(nID)))
                pEdit->SetFont(pFont, TRUE);
    if (FOPColorPickerList* pList = m_btnColor.GetList()) {
        pList->SetHeaderMode(2);
        pList->SetDefaultColor(RGB(0, 0, 0));
    }
    // Disabling stops input alone: the arrow sizes are still exchanged and range-checked, so they
    // must lie between 1 and 100 for OK to succeed here too.
    if (!m_bArrowsAllowed) {
        for (UINT nID : {kStartArrowID, kEndArrowID, kStartWidthID, kEndWidthID, kStartWidthSpinID, kEndWidthSpinID,
                         kStartLengthID, kEndLengthID, kStartLengthSpinID, kEndLengthSpinID})
            if (CWnd* pWnd = GetDlgItem(static_cast<int>(nID)))
                pWnd->EnableWindow(FALSE);
    }
    const struct {
        CSpinButtonCtrl* pSpin;
        int nValue;
    } spins[] = {{&m_spinStartWidth, m_nStartArrowWidth},
                 {&m_spinEndWidth, m_nEndArrowWidth},
                 {&m_spinStartLength, m_nStartArrowLength},
                 {&m_spinEndLength, m_nEndArrowLength}};
    // DDX_Control attached the spins during the base call, so they can be used from there on. The
    // range is set before the position because an up-down control limits a position to its range.
    for (const auto& s : spins) {
        s.pSpin->SetBase(10);
        s.pSpin->SetRange(0, 100);
        s.pSpin->SetPos(s.nValue);
    }

    // A static from the template marks the place of the sample and is hidden once its rectangle is
    // in dialog coordinates. The sample gets the same control ID, so reach it through m_wndSample;
    // GetDlgItem may find the hidden static.
    if (CWnd* pFrame = GetDlgItem(kSampleID)) {
        CRect rc;
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
        m_wndSample.Create(this, rc, kSampleID);
    }
    // The shape is a member of the sample object and can be set even if the window was not made.
    // Setting it without Refresh leaves the change count at 0.
    CFOLineBody& shape = m_wndSample.GetShape();
    shape.SetLineWidth(FOPreviewLineWidth(m_pView, m_nLineWidth));
    shape.SetLineColor(m_crLine);
    shape.SetPenStyle(m_nLineStyle);
    shape.SetPropStartArrow(m_nStartArrow);
    shape.SetPropEndArrow(m_nEndArrow);
    shape.SetPropInt(P_ID_STARTARROWWIDTH, m_nStartArrowWidth);
    shape.SetPropInt(P_ID_STARTARROWLENGTH, m_nStartArrowLength);
    shape.SetPropInt(P_ID_ENDARROWWIDTH, m_nEndArrowWidth);
    shape.SetPropInt(P_ID_ENDARROWLENGTH, m_nEndArrowLength);
    shape.UpdateCursor();
    // Set last, because filling the edits and positioning the spins sends EN_CHANGE, and
    // OnArrowSizeChanged drops those messages until the flag is set.
    m_bReady = TRUE;
    return TRUE;
}

// Takes out the notifications that change the sample: EN_CHANGE from the four size edits and code
// 1 from the five pickers. OK, Cancel and the rest go on to the base class.
BOOL CFOLinePropDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const UINT nCode = HIWORD(wParam);
    if (nCode == EN_CHANGE &&
        (nID == kStartLengthID || nID == kStartWidthID || nID == kEndLengthID || nID == kEndWidthID)) {
        OnArrowSizeChanged(nID);
        return TRUE;
    }
    if (nCode == 1 && (nID == kColorID || nID == kStyleID || nID == kWidthID || nID == kStartArrowID ||
                       nID == kEndArrowID)) {
        OnPickerChanged(nID);
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// Runs on every change of the text, so typing 24 into an empty field gives the sample 2 and then
// 24. Nothing is limited here; the range check comes with UpdateData in OnOK.
void CFOLinePropDlg::OnArrowSizeChanged(UINT nID)
{
    const CString strText = GetDlgItemText(static_cast<int>(nID));
    // An empty field is a stage of retyping: member and sample keep the last number instead of
    // dropping to 0.
    if (strText.IsEmpty() || !m_bReady)
        return;
    const int nValue = FOLeadingInt(strText);
    int nPropId = 0;
    switch (nID) {
    case kStartLengthID:
        m_nStartArrowLength = nValue;
        nPropId = P_ID_STARTARROWLENGTH;
        break;
    case kStartWidthID:
        m_nStartArrowWidth = nValue;
        nPropId = P_ID_STARTARROWWIDTH;
        break;
    case kEndLengthID:
        m_nEndArrowLength = nValue;
        nPropId = P_ID_ENDARROWLENGTH;
        break;
    default:
        m_nEndArrowWidth = nValue;
        nPropId = P_ID_ENDARROWWIDTH;
        break;
    }
    m_wndSample.GetShape().SetPropInt(nPropId, nValue);
    m_wndSample.Refresh();
}

// A picker may report the value the dialog already has; the method then returns before Refresh,
// with no repaint and no count.
void CFOLinePropDlg::OnPickerChanged(UINT nID)
{
    CFOLineBody& shape = m_wndSample.GetShape();
    switch (nID) {
    case kColorID:
        if (m_btnColor.GetColor() == m_crLine)
            return;
        m_crLine = m_btnColor.GetColor();
        shape.SetLineColor(m_crLine);
        break;
    case kStyleID:
        if (m_btnStyle.GetValue() == m_nLineStyle)
            return;
        m_nLineStyle = m_btnStyle.GetValue();
        shape.SetPenStyle(m_nLineStyle);
        break;
    case kStartArrowID:
        if (m_btnStartArrow.GetValue() == m_nStartArrow)
            return;
        m_nStartArrow = m_btnStartArrow.GetValue();
        shape.SetPropStartArrow(m_nStartArrow);
        break;
    case kEndArrowID:
        if (m_btnEndArrow.GetValue() == m_nEndArrow)
            return;
        m_nEndArrow = m_btnEndArrow.GetValue();
        shape.SetPropEndArrow(m_nEndArrow);
        break;
    default:
        if (m_btnWidth.GetValue() == m_nLineWidth)
            return;
        m_nLineWidth = m_btnWidth.GetValue();
        shape.SetLineWidth(FOPreviewLineWidth(m_pView, m_nLineWidth));
        // A width other than 0 also clears the shape's null pen; a width of 0 makes no opposite
        // call here.
        if (m_nLineWidth != 0)
            shape.SetNullPen(FALSE);
        break;
    }
    m_wndSample.Refresh();
}

void CFOLinePropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The final values are compared with the initial ones, so a length taken from 16 to 20 and
    // back to 16 does not count as modified. No control here changes m_bNoFill; it counts when the
    // caller's current and initial values already differ.
    m_bModified = m_nStartArrowWidth != m_nInitStartArrowWidth || m_nEndArrowWidth != m_nInitEndArrowWidth ||
                  m_nStartArrowLength != m_nInitStartArrowLength || m_nEndArrowLength != m_nInitEndArrowLength ||
                  m_bNoFill != m_bInitNoFill || m_nLineStyle != m_nInitLineStyle ||
                  m_nLineWidth != m_nInitLineWidth || m_nStartArrow != m_nInitStartArrow ||
                  m_crLine != m_crInitLine || m_nEndArrow != m_nInitEndArrow;
    // Closes the dialog directly; the base OnOK would run the exchange a second time.
    EndDialog(IDOK);
}

void CFOLinePropDlg::OnDestroy()
{
    CCenteredDialog::OnDestroy();
    FOReleaseSampleObjects();
}

// Copies the values into a dialog on the stack, runs it, and copies them back on IDOK. With
// another result run.values and run.bChanged stay as they were. The view must be set before
// DoModal, because OnInitDialog scales the sample's width with it.
int CFOLinePropDlg::RunFromValues(FOPropDialogRun& run)
{
    CFOLinePropDlg dlg(run.pParent);
    dlg.m_pView = run.pView;
    const FOPropDialogValues& v = run.values;
    const FOPropDialogValues& i = run.initial;
    dlg.m_crLine = v.GetColor(P_ID_LINE_COLOR, dlg.m_crLine);
    dlg.m_nLineStyle = v.GetInt(P_ID_PEN_STYLE, dlg.m_nLineStyle);
    dlg.m_nLineWidth = v.GetInt(P_ID_LINE_WIDTH, dlg.m_nLineWidth);
    dlg.m_nStartArrow = v.GetInt(P_ID_STARTARROW, dlg.m_nStartArrow);
    dlg.m_nEndArrow = v.GetInt(P_ID_ENDARROW, dlg.m_nEndArrow);
    dlg.m_nStartArrowWidth = v.GetInt(P_ID_STARTARROWWIDTH, dlg.m_nStartArrowWidth);
    dlg.m_nEndArrowWidth = v.GetInt(P_ID_ENDARROWWIDTH, dlg.m_nEndArrowWidth);
    dlg.m_nStartArrowLength = v.GetInt(P_ID_STARTARROWLENGTH, dlg.m_nStartArrowLength);
    dlg.m_nEndArrowLength = v.GetInt(P_ID_ENDARROWLENGTH, dlg.m_nEndArrowLength);
    dlg.m_bNoFill = v.GetBool(P_ID_TRANSPARENT, dlg.m_bNoFill);
    dlg.m_bArrowsAllowed = v.GetBool(FO_PROPDLG_KEY_ARROWS_ALLOWED, TRUE);
    // The fallback is the current value loaded above, so a key missing from the initial set counts
    // as unchanged. These lines must therefore come after the ones that load the current values.
    dlg.m_crInitLine = i.GetColor(P_ID_LINE_COLOR, dlg.m_crLine);
    dlg.m_nInitLineStyle = i.GetInt(P_ID_PEN_STYLE, dlg.m_nLineStyle);
    dlg.m_nInitLineWidth = i.GetInt(P_ID_LINE_WIDTH, dlg.m_nLineWidth);
    dlg.m_nInitStartArrow = i.GetInt(P_ID_STARTARROW, dlg.m_nStartArrow);
    dlg.m_nInitEndArrow = i.GetInt(P_ID_ENDARROW, dlg.m_nEndArrow);
    dlg.m_nInitStartArrowWidth = i.GetInt(P_ID_STARTARROWWIDTH, dlg.m_nStartArrowWidth);
    dlg.m_nInitEndArrowWidth = i.GetInt(P_ID_ENDARROWWIDTH, dlg.m_nEndArrowWidth);
    dlg.m_nInitStartArrowLength = i.GetInt(P_ID_STARTARROWLENGTH, dlg.m_nStartArrowLength);
    dlg.m_nInitEndArrowLength = i.GetInt(P_ID_ENDARROWLENGTH, dlg.m_nEndArrowLength);
    dlg.m_bInitNoFill = i.GetBool(P_ID_TRANSPARENT, dlg.m_bNoFill);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        FOPropDialogValues& out = run.values;
        out.SetColor(P_ID_LINE_COLOR, dlg.m_crLine);
        out.SetInt(P_ID_PEN_STYLE, dlg.m_nLineStyle);
        out.SetInt(P_ID_LINE_WIDTH, dlg.m_nLineWidth);
        out.SetInt(P_ID_STARTARROW, dlg.m_nStartArrow);
        out.SetInt(P_ID_ENDARROW, dlg.m_nEndArrow);
        out.SetInt(P_ID_STARTARROWWIDTH, dlg.m_nStartArrowWidth);
        out.SetInt(P_ID_ENDARROWWIDTH, dlg.m_nEndArrowWidth);
        out.SetInt(P_ID_STARTARROWLENGTH, dlg.m_nStartArrowLength);
        out.SetInt(P_ID_ENDARROWLENGTH, dlg.m_nEndArrowLength);
        out.SetBool(P_ID_TRANSPARENT, dlg.m_bNoFill);
        // The ten values are written back whether they changed or not; this flag tells the caller
        // if one of them differs from the initial set.
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

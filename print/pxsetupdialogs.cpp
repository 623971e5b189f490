/*
 * Runs four modal dialogs over a print template: imposition, repetition with a painted layout
 * preview, embedded PostScript sets and print selection. Their constructors register the dialog
 * templates, which must exist before a window is created. Settings are copied into members, DDX
 * moves them to and from the controls, and OnCommand refreshes enabling, priorities or preview
 * while the user edits. OK reads the controls and stores back; imposition and repetition gather in
 * m_bChanged whether a stored value really differed. The PostScript dialog works on copies of the
 * sets and writes them back on Save, Remove and OK.
 */
#include "pxsetupdialogs.h"

#include "controls/colorpickerbutton.h"
#include "tabs/propertysheetctrl.h"
#include "express/postscriptsnippets.h"
#include "express/pxexpressdata.h"
#include "gdiobj.h"
#include "geometry/founits.h"
#include "grid.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "proxy/visualproxy.h"
#include "pxprintdialog.h"
#include "records/pxmodelpageproperty.h"
#include "records/pxtemplateproperty.h"
#include "resource.h"
#include "shellopen.h"
#include "windc.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CImpositionDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CLayoutPreviewCtrl, CStatic)
IMPLEMENT_DYNAMIC(CRepetitionDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CEmbedPostScriptDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CZelPreviewDialog, CCenteredDialog)

namespace {

// Falls back to the given text when the resource lookup fails, so a dialog still shows words
// without a string table. Callers pass id 0 for literals such as "1" that have no string of their
// own.
CString SdText(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

// A missing control is skipped silently, so a wrong id shows up as a control that keeps its state
// and not as a crash.
void SdEnable(CWnd* pDlg, UINT nID, BOOL bEnable)
{
    if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(nID)))
        c->EnableWindow(bEnable);
}

// The list is emptied first, so a second call does not double the entries. The position in texts
// becomes the index that DDX_CBIndex exchanges with the setting, so reordering the entries, or
// giving the list CBS_SORT, would change what stored numbers mean. An nSel of -1 leaves the list
// without a selection.
void SdFillList(CWnd* pDlg, UINT nID, std::initializer_list<std::pair<UINT, const char16_t*>> texts, int nSel)
{
    auto* pList = dynamic_cast<CComboBox*>(pDlg->GetDlgItem(static_cast<int>(nID)));
    if (!pList)
        return;
    pList->ResetContent();
    for (const auto& [nText, pszText] : texts)
        pList->AddString(SdText(nText, pszText).GetString());
    pList->SetCurSel(nSel);
}

// The page's unit label on the labels.
void SdUnitLabels(CWnd* pDlg, CExtTabModel* pPage, std::initializer_list<UINT> ids)
{
    // Without a page or a visual proxy the labels keep the "mm" of the dialog template.
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    if (!pPage || !pProxy)
        return;
    CString strUnit;
    pProxy->GetUnitLabel(pPage->GetMeasureUnitValue(), strUnit);
    for (UINT id : ids)
        if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(id)))
            c->SetWindowText(strUnit);
}

// A setting takes the dialog's value; bChanged is set when that differs from the stored one.
template <typename T>
void SdStore(T& setting, const T& value, BOOL& bChanged)
{
    // Both arguments must deduce the same T, so a setting and its dialog member need matching
    // types. Doubles are compared exactly. The flag is raised here but not cleared, so one flag
    // can collect the result of a run of calls.
    if (!(setting == value)) {
        setting = value;
        bChanged = TRUE;
    }
}

// A length of the page in logical units shown in the page's unit (the page's own size, whatever
// the zoom of a view that shows it).
void SdToUnits(CExtTabModel* pPage, double& dX, double& dY)
{
    // dX is converted along axis 0 and dY along axis 1, both in place. Rounding comes last, as it
    // works on values that are already in the page's unit.
    const int nUnit = pPage->GetMeasureUnitValue();
    pPage->LogicalToUnitUnzoomed(nUnit, dX, 0);
    pPage->LogicalToUnitUnzoomed(nUnit, dY, 1);
    CExtTabModelManager::RoundToUnitPrecision(pPage, dX, dY);
}

// The static local makes the lambda run once per process, and the language guards that
// initialisation even across threads, so the constructor of a dialog can call this however often
// one is opened.
void SdRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD list = tab | CBS_DROPDOWNLIST;
        const DWORD check = tab | BS_AUTOCHECKBOX;
        const DWORD ro = tab | ES_READONLY;
        using I = CImpositionDlg;
        AFX_DIALOG_TEMPLATE imp;
        imp.strCaption = u"Imposition Options";
        imp.rect = CRect(0, 0, 330, 300);
        imp.dwStyle |= DS_MODALFRAME;
        // WS_GROUP on kConditionID opens the radio group and WS_GROUP on kTotalPagesID ends it.
        // DDX_Radio walks from one to the other, so these marks and the order of the two radio
        // buttons define the index 0 or 1 that lands in PrintConditionMode.
        imp.items = {
            {u"BUTTON", 0xFFFF, u"Bleed margin", 0, CRect(7, 5, 323, 110), BS_GROUPBOX},
            {u"COMBOBOX", I::kBleedModeID, u"", 0, CRect(14, 16, 120, 80), list},
            {u"STATIC", 0xFFFF, u"Width:", 0, CRect(130, 18, 160, 26), 0},
            {u"EDIT", I::kBleedWidthID, u"", 0, CRect(162, 16, 210, 27), tab},
            {u"STATIC", 3805, u"mm", 0, CRect(212, 18, 240, 26), 0},
            {u"BUTTON", 0xFFFF, u"Crop marks", 0, CRect(12, 32, 318, 105), BS_GROUPBOX},
            {u"COMBOBOX", I::kCropStyleID, u"", 0, CRect(18, 44, 150, 120), list},
            {u"STATIC", 0xFFFF, u"Gap size:", 0, CRect(160, 46, 200, 54), 0},
            {u"EDIT", I::kCropGapID, u"", 0, CRect(202, 44, 250, 55), tab},
            {u"STATIC", 3806, u"mm", 0, CRect(252, 46, 280, 54), 0},
            {u"STATIC", 0xFFFF, u"Width:", 0, CRect(18, 64, 50, 72), 0},
            {u"EDIT", I::kCropWidthID, u"", 0, CRect(52, 62, 100, 73), tab},
            {u"STATIC", 3807, u"mm", 0, CRect(102, 64, 130, 72), 0},
            {u"STATIC", 0xFFFF, u"Height:", 0, CRect(160, 64, 200, 72), 0},
            {u"EDIT", I::kCropHeightID, u"", 0, CRect(202, 62, 250, 73), tab},
            {u"STATIC", 3808, u"mm", 0, CRect(252, 64, 280, 72), 0},
            {u"BUTTON", I::kBothSidesID, u"Double sided", 0, CRect(18, 84, 100, 94), check},
            {u"STATIC", 0xFFFF, u"Color:", 0, CRect(160, 84, 200, 92), 0},
            {u"BUTTON", I::kColorID, u"", 0, CRect(202, 82, 250, 94), tab},
            {u"BUTTON", 0xFFFF, u"Records Per Page", 0, CRect(7, 114, 120, 140), BS_GROUPBOX},
            {u"COMBOBOX", I::kRecordsID, u"", 0, CRect(14, 124, 110, 200), tab | CBS_DROPDOWN},
            {u"BUTTON", 0xFFFF, u"Other", 0, CRect(125, 114, 323, 140), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Split Print Each:", 0, CRect(130, 126, 185, 134), 0},
            {u"EDIT", I::kSplitID, u"", 0, CRect(186, 124, 216, 135), tab},
            {u"STATIC", 0xFFFF, u"Records", 0, CRect(218, 126, 245, 134), 0},
            {u"STATIC", 0xFFFF, u"Repeat:", 0, CRect(250, 126, 275, 134), 0},
            {u"EDIT", I::kRepeatID, u"", 0, CRect(276, 124, 296, 135), tab},
            {u"STATIC", 0xFFFF, u"Copies", 0, CRect(298, 126, 320, 134), 0},
            {u"BUTTON", 0xFFFF, u"Calibrate Printer ", 0, CRect(7, 144, 323, 200), BS_GROUPBOX},
            {u"BUTTON", I::kCalibrateID, u"Adjust the printer calibration by shifting the specified distance ", 0,
             CRect(14, 154, 318, 164), check},
            {u"STATIC", 0xFFFF, u"Horizontal Offset:", 0, CRect(14, 168, 160, 176), 0},
            {u"STATIC", 0xFFFF, u"(to right positive, left negative):", 0, CRect(14, 178, 160, 186), 0},
            {u"EDIT", I::kOffsetXID, u"", 0, CRect(162, 172, 210, 183), tab},
            {u"STATIC", 0xFFFF, u"Vertical Offset:", 0, CRect(214, 168, 318, 176), 0},
            {u"STATIC", 0xFFFF, u"(Positive downward, upward is negative):", 0, CRect(214, 178, 318, 186), 0},
            {u"EDIT", I::kOffsetYID, u"", 0, CRect(214, 188, 262, 199), tab},
            {u"BUTTON", 0xFFFF, u"Billing package", 0, CRect(7, 204, 323, 276), BS_GROUPBOX},
            {u"BUTTON", I::kConditionID, u"Print the page or not by the print conditions setting.", 0,
             CRect(14, 214, 318, 224), tab | BS_AUTORADIOBUTTON | WS_GROUP},
            {u"BUTTON", I::kParameterID, u"By the following parameter conditions.", 0, CRect(14, 226, 318, 236),
             BS_AUTORADIOBUTTON},
            {u"STATIC", 0xFFFF, u"The pages for per print.", 0, CRect(14, 242, 100, 250), 0},
            {u"STATIC", 0xFFFF, u"Total print page count.", 0, CRect(104, 240, 200, 248), 0},
            {u"EDIT", I::kTotalPagesID, u"", 0, CRect(202, 238, 250, 249), tab | WS_GROUP},
            {u"STATIC", 0xFFFF, u"Begin print page count.", 0, CRect(104, 252, 200, 260), 0},
            {u"EDIT", I::kFirstPageID, u"", 0, CRect(202, 250, 250, 261), tab},
            {u"STATIC", 0xFFFF, u"End print page count.", 0, CRect(104, 264, 200, 272), 0},
            {u"EDIT", I::kLastPageID, u"", 0, CRect(202, 262, 250, 273), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(218, 280, 268, 294), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(273, 280, 323, 294), tab},
        };
        AfxRegisterDialogTemplate(I::IDD, std::move(imp));

        using R = CRepetitionDlg;
        AFX_DIALOG_TEMPLATE rep;
        rep.strCaption = u"Repetition Options";
        rep.rect = CRect(0, 0, 340, 240);
        rep.dwStyle |= DS_MODALFRAME;
        // The paper size edits use the read-only style, as they just show the page's sheet; the
        // layout and gap edits are writable and drive the cell count and the preview.
        rep.items = {
            {u"STATIC", 0xFFFF, u"Page order:", 0, CRect(7, 9, 70, 17), 0},
            {u"COMBOBOX", R::kPageOrderID, u"", 0, CRect(72, 7, 100, 60), list},
            {u"COMBOBOX", R::kPageDirectionID, u"", 0, CRect(104, 7, 180, 60), list},
            {u"STATIC", 0xFFFF, u"Horizontal order:", 0, CRect(7, 25, 70, 33), 0},
            {u"COMBOBOX", R::kHorizontalOrderID, u"", 0, CRect(72, 23, 100, 76), list},
            {u"COMBOBOX", R::kHorizontalDirectionID, u"", 0, CRect(104, 23, 180, 76), list},
            {u"STATIC", 0xFFFF, u"Vertical order:", 0, CRect(7, 41, 70, 49), 0},
            {u"COMBOBOX", R::kVerticalOrderID, u"", 0, CRect(72, 39, 100, 92), list},
            {u"COMBOBOX", R::kVerticalDirectionID, u"", 0, CRect(104, 39, 180, 92), list},
            {u"BUTTON", 0xFFFF, u"Mirroring", 0, CRect(7, 56, 180, 80), BS_GROUPBOX},
            {u"COMBOBOX", R::kDuplexID, u"", 0, CRect(14, 64, 174, 120), list},
            {u"BUTTON", R::kSplitOnID, u"Open print split function", 0, CRect(7, 86, 180, 96), check},
            {u"STATIC", 0xFFFF, u"Split Print Each:", 0, CRect(7, 102, 70, 110), 0},
            {u"EDIT", R::kSplitPapersID, u"", 0, CRect(72, 100, 110, 111), tab},
            {u"STATIC", 0xFFFF, u"Papers", 0, CRect(112, 102, 140, 110), 0},
            {u"BUTTON", 0xFFFF, u"Printer paper size", 0, CRect(7, 116, 180, 140), BS_GROUPBOX},
            {u"EDIT", R::kPaperWidthID, u"", 0, CRect(14, 125, 70, 136), ro},
            {u"EDIT", R::kPaperHeightID, u"", 0, CRect(74, 125, 130, 136), ro},
            {u"STATIC", 3805, u"mm", 0, CRect(134, 127, 170, 135), 0},
            {u"BUTTON", 0xFFFF, u"Layout size", 0, CRect(7, 144, 180, 168), BS_GROUPBOX},
            {u"EDIT", R::kLayoutWidthID, u"", 0, CRect(14, 153, 70, 164), tab},
            {u"EDIT", R::kLayoutHeightID, u"", 0, CRect(74, 153, 130, 164), tab},
            {u"STATIC", 3807, u"mm", 0, CRect(134, 155, 170, 163), 0},
            {u"BUTTON", 0xFFFF, u"Gap size", 0, CRect(7, 172, 180, 196), BS_GROUPBOX},
            {u"STATIC", 0xFFFF, u"Vertical:", 0, CRect(14, 183, 44, 191), 0},
            {u"EDIT", R::kColumnGapID, u"", 0, CRect(46, 181, 90, 192), tab},
            {u"STATIC", 0xFFFF, u"Horizontal:", 0, CRect(94, 183, 130, 191), 0},
            {u"EDIT", R::kRowGapID, u"", 0, CRect(132, 181, 174, 192), tab},
            {u"STATIC", R::kPreviewID, u"", 0, CRect(188, 7, 333, 196), 0},
            {u"BUTTON", IDOK, u"OK", 0, CRect(228, 218, 278, 232), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(283, 218, 333, 232), tab},
        };
        AfxRegisterDialogTemplate(R::IDD, std::move(rep));

        using E = CEmbedPostScriptDlg;
        AFX_DIALOG_TEMPLATE ps;
        ps.strCaption = u"Embed PostScript";
        ps.rect = CRect(0, 0, 320, 230);
        ps.dwStyle |= DS_MODALFRAME;
        ps.items = {
            {u"STATIC", 0xFFFF, u"PostScript Set:", 0, CRect(7, 9, 70, 17), 0},
            {u"COMBOBOX", E::kSetListID, u"", 0, CRect(72, 7, 313, 120), list},
            {u"STATIC", E::kFrameID, u"", 0, CRect(7, 24, 313, 200), 0},
            {u"BUTTON", E::kNewID, u"&New", 0, CRect(7, 208, 52, 222), tab},
            {u"BUTTON", E::kSaveID, u"&Save", 0, CRect(56, 208, 101, 222), tab},
            {u"BUTTON", E::kRemoveID, u"&Remove", 0, CRect(105, 208, 150, 222), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(208, 208, 258, 222), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(263, 208, 313, 222), tab},
        };
        AfxRegisterDialogTemplate(E::IDD, std::move(ps));
        AFX_DIALOG_TEMPLATE header;
        header.strCaption = u" General ";
        header.rect = CRect(0, 0, 300, 160);
        // Assigned rather than or-ed as for the dialogs above, so the page has WS_CHILD alone and
        // can live inside the property sheet.
        header.dwStyle = WS_CHILD;
        header.items = {
            {u"STATIC", 0xFFFF, u"Title:", 0, CRect(7, 9, 60, 17), 0},
            {u"EDIT", 3955, u"", 0, CRect(62, 7, 293, 18), tab | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Description:", 0, CRect(7, 25, 60, 33), 0},
            {u"EDIT", 3956, u"", 0, CRect(62, 23, 293, 150), tab | ES_MULTILINE | WS_VSCROLL},
        };
        AfxRegisterDialogTemplate(E::IDD_HEADER, std::move(header));
        AFX_DIALOG_TEMPLATE more;
        more.rect = CRect(0, 0, 300, 160);
        more.dwStyle = WS_CHILD;
        // Edit 3955 shares its id with the title edit of the header page. Each page is a window of
        // its own, so the ids do not clash and one page class can serve both templates.
        more.items = {
            {u"STATIC", 3952, u"", 0, CRect(7, 7, 293, 17), 0},
            {u"EDIT", 3955, u"", 0, CRect(7, 20, 293, 150), tab | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL},
        };
        AfxRegisterDialogTemplate(E::IDD_MORE, std::move(more));

        using V = CZelPreviewDialog;
        const DWORD radio = BS_AUTORADIOBUTTON | tab;
        AFX_DIALOG_TEMPLATE pv;
        pv.strCaption = u"Print Preview";
        pv.rect = CRect(0, 0, 330, 250);
        pv.dwStyle |= DS_MODALFRAME;
        // The radio buttons form one group, from WS_GROUP on 3918 to WS_GROUP on combo 3772. Their
        // ids must stay consecutive and in mode order, because OnCommand picks one by adding the
        // mode to 3918. The keyboard input box lies below the separator, so that OnInitDialog can
        // cut it off by shortening the window.
        pv.items = {
            {u"BUTTON", 3918, u"1: User-defined number of pages(tag number)", 0, CRect(7, 9, 230, 19), radio | WS_GROUP},
            {u"EDIT", 3733, u"", 0, CRect(236, 7, 316, 20), tab | ES_NUMBER},
            {u"BUTTON", 3919, u"2: According to the number of records: Print all records", 0, CRect(7, 25, 316, 35), radio},
            {u"BUTTON", 3920, u"3: According to the number of records: Custom records range.", 0, CRect(7, 41, 316, 51),
             radio},
            {u"STATIC", 0xFFFF, u"&From", 0, CRect(23, 57, 49, 67), 0},
            {u"EDIT", 3716, u"", 0, CRect(51, 55, 123, 68), tab},
            {u"STATIC", 0xFFFF, u"&To", 0, CRect(133, 57, 153, 67), 0},
            {u"EDIT", 3718, u"", 0, CRect(155, 55, 227, 68), tab},
            {u"BUTTON", 3921, u"4: According to the field value that you selected.", 0, CRect(7, 73, 316, 83), radio},
            {u"STATIC", 3952, u"Data Fields:", 0, CRect(23, 89, 83, 99), 0},
            {u"COMBOBOX", 3772, u"", 0, CRect(85, 87, 227, 160), tab | CBS_DROPDOWN | WS_GROUP},
            {u"STATIC", 0xFFFF, u"Repeat the same print page number:", 0, CRect(7, 107, 140, 117), 0},
            {u"EDIT", 3737, u"", 0, CRect(142, 105, 200, 118), tab | ES_NUMBER},
            {u"BUTTON", IDOK, u"OK", 0, CRect(211, 105, 261, 119), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(266, 105, 316, 119), tab},
            {u"STATIC", V::kSeparatorID, u"", 0, CRect(7, 125, 323, 127), 0},
            {u"BUTTON", 0xFFFF, u"Keyboard Input", 0, CRect(7, 130, 323, 243), BS_GROUPBOX},
            {u"STATIC", V::kGridFrameID, u"", 0, CRect(12, 140, 318, 238), 0},
        };
        AfxRegisterDialogTemplate(V::IDD, std::move(pv));
        return true;
    }();
    (void)bDone;
}

// A page of the PostScript sheet: its edits show texts of the dialog, read-only unless editable.
class CZelEmbedPage : public CDialog {
public:
    // The strings belong to the dialog and are edited in place, so they must outlive the page.
    // pSecond is null on pages with a single edit, and nLabel is 0 on the page that has no
    // instruction line.
    CZelEmbedPage(CString* pFirst, CString* pSecond, UINT nLabel) : m_pFirst(pFirst), m_pSecond(pSecond), m_nLabel(nLabel) {}
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 3955, *m_pFirst);
        if (m_pSecond)
            DDX_Text(pDX, 3956, *m_pSecond);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Labels 3680 and 3681 have their own default text; another non-zero id, here 3682, takes
        // the last one.
        if (m_nLabel)
            SetDlgItemText(3952, SdText(m_nLabel, m_nLabel == 3680   ? u"These instructions will be injected at the start of each page."
                                                  : m_nLabel == 3681 ? u"These instructions will be injected in the header of the job."
                                                                     : u"These instructions will be injected between sets.")
                                     .GetString());
        return TRUE;
    }
    // Shows the current content of the bound strings, so the dialog fills those before it calls
    // this. On pages without edit 3956 the cast gives null and the loop passes over it.
    void Refresh(BOOL bEditable)
    {
        UpdateData(FALSE);
        for (int id : {3955, 3956})
            if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id)))
                e->SetReadOnly(!bEditable);
    }

private:
    CString* m_pFirst;
    CString* m_pSecond;
    UINT m_nLabel;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Imposition options

CImpositionDlg::CImpositionDlg(CExtTabModelManager* pTemplate, CExtTabModel* pPage, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pTemplate(pTemplate), m_pPage(pPage)
{
    // Without a template the members keep their initial values, and StoreSettings likewise writes
    // nothing.
    SdRegisterTemplates();
    if (!pTemplate)
        return;
    const CPXTemplateProperty& p = pTemplate->GetTemplateProperty();
    m_nBleedMode = p.BleedMode;
    m_dBleedWidth = p.BleedWidth;
    m_nCropMarkStyle = p.CropMarkStyle;
    m_dCropMarkGap = p.CropMarkGap;
    m_dCropMarkWidth = p.CropMarkWidth;
    m_dCropMarkHeight = p.CropMarkHeight;
    m_bBothSides = p.CropMarksBothSides;
    m_crCropMark = p.CropMarkColor;
    // Kept as text because the combo also accepts typing; LeadingNumber turns it back into a
    // number when the settings are stored.
    m_strRecordsPerSheet.Format(u"%d", p.RecordsPerSheet);
    m_nSplitEveryRecords = p.SplitEveryRecords;
    m_nRepeatCopies = p.RepeatCopies;
    m_bCalibrate = p.CalibrateShift;
    m_dOffsetX = p.CalibrateOffsetX;
    m_dOffsetY = p.CalibrateOffsetY;
    m_nConditionMode = p.PrintConditionMode;
    m_nTotalPages = p.BillingTotalPages;
    m_nFirstPage = p.BillingFirstPage;
    m_nLastPage = p.BillingLastPage;
}

CImpositionDlg::~CImpositionDlg() = default;

// strtoll skips leading blanks, stops at the first character that does not belong to a number and
// gives 0 when there is none: "12 up" gives 12, "abc" gives 0. Clamping before the cast keeps the
// result in the range of int, so 9999999999 becomes 2147483647.
int CImpositionDlg::LeadingNumber(const CString& strText)
{
    const long long n = std::strtoll(strText.ToUtf8().c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(n, -0x7FFFFFFFLL, 0x7FFFFFFFLL));
}

BOOL CImpositionDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // The selection is handed over together with the entries, because an index cannot be selected
    // while the list is still empty, as it is during the base class call above.
    SdFillList(this, kCropStyleID,
               {{3485, u"None"},
                {3486, u"Standerd"},
                {3625, u"Black-Mark (Left Side)"},
                {3567, u"Black-Mark (Left, Right)"},
                {3969, u"Black-Mark (Top Side)"},
                {3970, u"Black-Mark (Top, Bottom)"}},
               m_nCropMarkStyle);
    SdFillList(this, kBleedModeID, {{3638, u"None"}, {3639, u"Page Level"}, {3640, u"Include in Job"}}, m_nBleedMode);
    if (auto* pRecords = dynamic_cast<CComboBox*>(GetDlgItem(kRecordsID))) {
        for (int i = 1; i <= 50; ++i) {
            CString s;
            s.Format(u"%d", i);
            pRecords->AddString(s.GetString());
        }
        // Written as text and not as a selection, so a stored count above 50, which has no list
        // entry, still shows.
        pRecords->SetWindowText(m_strRecordsPerSheet);
    }
    SdUnitLabels(this, m_pPage, {3805, 3806, 3807, 3808});
    m_pColor = std::make_unique<FOPDropDownColorPickerButton>();
    // The color has no DDX entry: it enters the picker here and comes back through the
    // kColorChanged notice in OnCommand.
    if (m_pColor->SubclassDlgItem(kColorID, this)) {
        m_pColor->GetList()->SetHeaderMode(2);
        m_pColor->GetList()->SetDefaultColor(0xFFFFFF);
        m_pColor->SetColor(m_crCropMark);
    }
    ApplyEnabling();
    return TRUE;
}

void CImpositionDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kBleedModeID, m_nBleedMode);
    DDX_Text(pDX, kBleedWidthID, m_dBleedWidth);
    DDX_CBIndex(pDX, kCropStyleID, m_nCropMarkStyle);
    DDX_Text(pDX, kCropGapID, m_dCropMarkGap);
    DDX_Text(pDX, kCropWidthID, m_dCropMarkWidth);
    DDX_Text(pDX, kCropHeightID, m_dCropMarkHeight);
    DDX_Check(pDX, kBothSidesID, m_bBothSides);
    // Exchanged in one direction: OnInitDialog writes the text, and reading the text instead of an
    // index also takes in a number that was typed and is not in the list.
    if (pDX->m_bSaveAndValidate) {
        if (CWnd* c = GetDlgItem(kRecordsID))
            m_strRecordsPerSheet = c->GetWindowText();
    }
    DDX_Text(pDX, kSplitID, m_nSplitEveryRecords);
    DDX_Text(pDX, kRepeatID, m_nRepeatCopies);
    DDX_Check(pDX, kCalibrateID, m_bCalibrate);
    DDX_Text(pDX, kOffsetXID, m_dOffsetX);
    DDX_Text(pDX, kOffsetYID, m_dOffsetY);
    DDX_Radio(pDX, kConditionID, m_nConditionMode);
    DDX_Text(pDX, kTotalPagesID, m_nTotalPages);
    DDX_Text(pDX, kFirstPageID, m_nFirstPage);
    DDX_Text(pDX, kLastPageID, m_nLastPage);
}

// Works from the members and not from the controls, so after a click UpdateData(TRUE) has to run
// first. The crop mark controls follow the bleed mode: with mode 0 they are disabled whatever
// style is chosen. The three page counts belong to the second radio button, mode 1.
void CImpositionDlg::ApplyEnabling()
{
    const BOOL bBleed = m_nBleedMode != 0;
    for (UINT id : {kBleedWidthID, kCropStyleID, kCropGapID, kCropWidthID, kCropHeightID, kColorID, kBothSidesID})
        SdEnable(this, id, bBleed);
    for (UINT id : {kTotalPagesID, kFirstPageID, kLastPageID})
        SdEnable(this, id, m_nConditionMode == 1);
    for (UINT id : {kOffsetXID, kOffsetYID})
        SdEnable(this, id, m_bCalibrate != 0);
}

// The controls on which enabling depends are read back as soon as they change. When that read
// fails, the enabling stays as it was. The color notice is the one case that ends here; other
// commands go on to the base class, including those just handled.
BOOL CImpositionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    const bool bList = nCode == CBN_SELCHANGE && nID == kBleedModeID;
    const bool bClick = nCode == BN_CLICKED && (nID == kConditionID || nID == kParameterID || nID == kCalibrateID);
    if (bList || bClick) {
        if (UpdateData(TRUE))
            ApplyEnabling();
    } else if (nID == kColorID && nCode == FOPDropDownColorPickerButton::kColorChanged && m_pColor) {
        // The picked color is kept in the member until StoreSettings, so Cancel leaves the
        // template's color alone.
        m_crCropMark = m_pColor->GetColor();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// Repeat copies is raised to at least 1 before it is compared, and the records text goes through
// LeadingNumber, so "4 up" stores 4 while an empty or non-numeric entry stores 1. The calls add up
// in m_bChanged, which Run reports.
void CImpositionDlg::StoreSettings()
{
    if (m_nRepeatCopies < 1)
        m_nRepeatCopies = 1;
    if (!m_pTemplate)
        return;
    CPXTemplateProperty& p = m_pTemplate->GetTemplateProperty();
    SdStore(p.BleedMode, m_nBleedMode, m_bChanged);
    SdStore(p.BleedWidth, m_dBleedWidth, m_bChanged);
    SdStore(p.CropMarkStyle, m_nCropMarkStyle, m_bChanged);
    SdStore(p.CropMarkGap, m_dCropMarkGap, m_bChanged);
    SdStore(p.CropMarkWidth, m_dCropMarkWidth, m_bChanged);
    SdStore(p.CropMarkHeight, m_dCropMarkHeight, m_bChanged);
    SdStore(p.CropMarksBothSides, m_bBothSides, m_bChanged);
    SdStore(p.CropMarkColor, m_crCropMark, m_bChanged);
    SdStore(p.RecordsPerSheet, std::max(LeadingNumber(m_strRecordsPerSheet), 1), m_bChanged);
    SdStore(p.SplitEveryRecords, m_nSplitEveryRecords, m_bChanged);
    SdStore(p.RepeatCopies, m_nRepeatCopies, m_bChanged);
    SdStore(p.CalibrateShift, m_bCalibrate, m_bChanged);
    SdStore(p.CalibrateOffsetX, m_dOffsetX, m_bChanged);
    SdStore(p.CalibrateOffsetY, m_dOffsetY, m_bChanged);
    SdStore(p.PrintConditionMode, m_nConditionMode, m_bChanged);
    SdStore(p.BillingTotalPages, m_nTotalPages, m_bChanged);
    SdStore(p.BillingFirstPage, m_nFirstPage, m_bChanged);
    SdStore(p.BillingLastPage, m_nLastPage, m_bChanged);
}

// TRUE means that OK was pressed and at least one setting differed from the stored one; Cancel and
// an unchanged OK both give FALSE. The first page serves the dialog for its unit labels.
BOOL CImpositionDlg::Run(CExtTabModelManager& tmpl)
{
    CImpositionDlg dlg(&tmpl, tmpl.GetTemplatePage(0));
    return dlg.DoModal() == IDOK && dlg.m_bChanged;
}

// A failed read keeps the dialog open with nothing stored. EndDialog is called directly, because
// the read that MFC's CDialog::OnOK would do has already happened.
void CImpositionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreSettings();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Layout preview

CLayoutPreviewCtrl::CLayoutPreviewCtrl() = default;
CLayoutPreviewCtrl::~CLayoutPreviewCtrl() = default;

// Keeps copies of the record and the sizes, so the arguments need not live on. It may be called
// before the window exists: the values wait in the members and the first paint uses them. Paper
// size and gaps must share one unit, since OnPaint takes their ratio.
void CLayoutPreviewCtrl::SetLayout(int nSecondSheet, const ImpositionOrderRecord& rec, double dPaperWidth,
                                   double dPaperHeight, double dColumnGap, double dRowGap)
{
    m_nSecondSheet = nSecondSheet;
    m_rec = rec;
    m_dPaperWidth = dPaperWidth;
    m_dPaperHeight = dPaperHeight;
    m_dColumnGap = dColumnGap;
    m_dRowGap = dRowGap;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// Takes the place of a placeholder control: its screen rectangle is turned into parent
// coordinates, and it is hidden so that the two do not paint over each other. Without a frame the
// control gets 200 by 200 pixels at the parent's top left corner.
BOOL CLayoutPreviewCtrl::CreateOver(CWnd* pFrame, CWnd* pParent, UINT nID)
{
    CRect rc(0, 0, 200, 200);
    if (pFrame) {
        pFrame->GetWindowRect(&rc);
        pParent->ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, pParent, nID);
}

// Asks for the card order of sheet 0 and of m_nSecondSheet and turns the zero-based positions into
// card numbers from 1. It gives FALSE when either order is empty, and OnPaint then leaves just the
// background.
BOOL CLayoutPreviewCtrl::GetCardNumbers(CArray<int, int>& arFront, CArray<int, int>& arBack)
{
    ComputeImpositionOrder(0, m_rec, arFront);
    ComputeImpositionOrder(m_nSecondSheet, m_rec, arBack);
    if (arFront.GetSize() == 0 || arBack.GetSize() == 0)
        return FALSE;
    for (INT_PTR i = 0; i < arFront.GetSize(); ++i)
        arFront[i] += 1;
    for (INT_PTR i = 0; i < arBack.GetSize(); ++i)
        arBack[i] += 1;
    return TRUE;
}

// Fits the paper's shape into the control, derives the cell size in pixels and then draws a small
// pile for each cell: the second sheet's card at the back, two outlines stepping down and to the
// left, and the first sheet's card in front.
void CLayoutPreviewCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, RGB(123, 154, 200));
    rc.left += 2;
    rc.top += 6;
    rc.right -= 14;
    rc.bottom -= 10;
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"MS Sans Serif");
    CBrush white;
    white.CreateSolidBrush(RGB(255, 255, 255));
    CFont* pOldFont = dc.SelectObject(&font);
    CBrush* pOldBrush = dc.SelectObject(&white);
    dc.SetBkMode(TRANSPARENT);

    // The longer paper side fills the area and the other one is scaled. In a 200 by 200 control
    // the area is 184 by 184; paper of 297 by 210 gives a height of 184 * 210 / 297 = 130, and (54
    // - 18) / 2 = 18 moves it down towards the middle. Without a paper size the whole area is
    // used.
    if (m_dPaperWidth > 0 && m_dPaperHeight > 0) {
        if (m_dPaperWidth > m_dPaperHeight) {
            const int nOldBottom = rc.bottom;
            rc.bottom = rc.top + static_cast<int>(rc.Height() * m_dPaperHeight / m_dPaperWidth);
            rc.OffsetRect(0, (nOldBottom - rc.bottom - 18) / 2);
        } else {
            const int nOldRight = rc.right;
            rc.right = rc.left + static_cast<int>(rc.Width() * m_dPaperWidth / m_dPaperHeight);
            rc.OffsetRect((nOldRight - rc.right - 18) / 2, 0);
        }
    }
    // Counts of at least 1 keep the divisions below valid. The 18 pixels held back on both axes
    // match the distance by which the front card is shifted from its cell. In an area of 184 by
    // 130, 2 columns and 2 rows give cells of 83 by 56.
    const int nColumns = std::max(m_rec.Columns, 1), nRows = std::max(m_rec.Rows, 1);
    const int nCellHeight = (rc.Height() - 18) / nRows;
    const int nCellWidth = (rc.Width() - 18) / nColumns;
    // Gaps are scaled like the paper: 5 on a paper width of 297 becomes 184 * 5 / 297 = 3 pixels.
    // Without a paper size they are 0, which avoids dividing by it.
    const int nGapX = m_dPaperWidth > 0 ? static_cast<int>(rc.Width() * m_dColumnGap / m_dPaperWidth) : 0;
    const int nGapY = m_dPaperHeight > 0 ? static_cast<int>(rc.Height() * m_dRowGap / m_dPaperHeight) : 0;

    CArray<int, int> front, back;
    if (GetCardNumbers(front, back)) {
        CRect rcSheet(rc.left + 18, rc.top, rc.left + 18 + nColumns * (nCellWidth + nGapX),
                      rc.top + nRows * (nCellHeight + nGapY));
        rcSheet.InflateRect(5, 5, 4, 4);
        // The shadow is painted before the sheet, so the sheet covers it except for the 4 pixels
        // at the right and bottom.
        CRect rcShadow(rcSheet);
        rcShadow.OffsetRect(4, 4);
        dc.FillSolidRect(&rcShadow, RGB(100, 100, 100));
        dc.FillSolidRect(&rcSheet, RGB(255, 255, 255));

        CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
        CPen red(PS_ALTERNATE, 1, RGB(255, 0, 0));
        CPen cyan(PS_ALTERNATE, 1, RGB(0, 255, 255));
        // This first selection returns the pen the DC came with. It is put back before the block
        // ends, since a pen must not be destroyed while it is selected.
        CPen* pOldPen = dc.SelectObject(&cyan);
        // With the null brush the rectangles draw their outline alone, so the overlapping cards of
        // a pile do not wipe out the number of the card behind.
        dc.SelectStockObject(NULL_BRUSH);
        int i = 0;
        int y = rc.top;
        for (int r = 0; r < nRows; ++r, y += nCellHeight + nGapY) {
            int x = rc.left + 18;
            // The index i runs through the cells row by row from the top left and picks the number
            // for both sheets, so the two card lists are read in that same order.
            for (int c = 0; c < nColumns && i < front.GetSize(); ++c, ++i, x += nCellWidth + nGapX) {
                CRect rcCell(x, y, x + nCellWidth, y + nCellHeight);
                CString s;
                dc.SelectObject(&cyan);
                dc.Rectangle(&rcCell);
                s.Format(u"%d", back[i]);
                dc.SetTextColor(RGB(96, 106, 118));
                CRect rcText(rcCell);
                rcText.DeflateRect(2, 2);
                dc.DrawText(s, &rcText, DT_LEFT | DT_TOP | DT_SINGLELINE);
                for (const auto& [dx, dy] : {std::pair{-14, 14}, std::pair{-16, 16}}) {
                    CRect rcOutline(rcCell);
                    rcOutline.OffsetRect(dx, dy);
                    dc.Rectangle(&rcOutline);
                }
                // Shifted past the two outlines above and drawn last, so the first sheet's card
                // lies in front.
                CRect rcFront(rcCell);
                rcFront.OffsetRect(-18, 18);
                dc.SelectObject(&blue);
                dc.Rectangle(&rcFront);
                dc.SelectObject(&red);
                dc.Rectangle(&rcFront);
                s.Format(u"%d", front[i]);
                dc.SetTextColor(RGB(0, 0, 0));
                rcFront.DeflateRect(3, 3);
                dc.DrawText(s, &rcFront, DT_LEFT | DT_TOP | DT_SINGLELINE);
            }
        }
        dc.SelectObject(pOldPen);
    }
    // Font and brush are declared after dc and are therefore destroyed before it, so both must be
    // out of the DC by then.
    dc.SelectObject(pOldBrush);
    dc.SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------------------
// Repetition options

CRepetitionDlg::CRepetitionDlg(CExtTabModelManager* pTemplate, CExtTabModel* pPage, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pTemplate(pTemplate), m_pPage(pPage)
{
    SdRegisterTemplates();
    if (pTemplate) {
        const CPXTemplateProperty& p = pTemplate->GetTemplateProperty();
        // The three places are page order, horizontal order and vertical order, the same as in
        // DoDataExchange and MakePreviewRecord.
        for (int i = 0; i < 3; ++i)
            m_nPriority[i] = p.RepeatPriority[i];
        m_nPageDirection = p.PageOrderDirection;
        m_nHorizontalDirection = p.HorizontalDirection;
        m_nVerticalDirection = p.VerticalDirection;
        m_nDuplexMode = p.DuplexMode;
        m_bSplitOn = p.SplitPrintOn;
        m_nSplitPapers = p.SplitEveryPapers;
    }
    if (!pPage)
        return;
    // The paper shown is the page's sheet; the labels fit in its printable rectangle, as the
    // print engine lays them.
    RECT rcPrint{};
    pPage->GetPageMargins(&rcPrint);
    // Room and paper are kept apart: FitCells counts cells in the printable room, while the
    // preview takes its proportions from the whole paper.
    m_dRoomWidth = rcPrint.right - rcPrint.left;
    m_dRoomHeight = rcPrint.bottom - rcPrint.top;
    const CSize twips = pPage->GetPaperTwips();
    double dInchX = 1, dInchY = 1;  // logical units an inch
    pPage->UnitToLogicalUnzoomed(FO_UNIT_INCH, dInchX, 0);
    pPage->UnitToLogicalUnzoomed(FO_UNIT_INCH, dInchY, 1);
    // A twip is 1/1440 inch, so a width of 11906 twips is 8.27 inches, which is then multiplied by
    // the logical units of an inch on that axis. When the page gives no paper size, the printable
    // rectangle stands in for it.
    m_dPaperWidth = twips.cx > 0 ? twips.cx / 1440.0 * dInchX : m_dRoomWidth;
    m_dPaperHeight = twips.cy > 0 ? twips.cy / 1440.0 * dInchY : m_dRoomHeight;
    // From here on the sizes are in the page's unit, as the gaps are from the start. Running the
    // gaps through SdToUnits too would convert them twice, and FitCells needs room, gap and size
    // in one unit.
    SdToUnits(pPage, m_dPaperWidth, m_dPaperHeight);
    SdToUnits(pPage, m_dRoomWidth, m_dRoomHeight);
    // The gaps are kept in the page's unit, as the print engine reads them.
    m_dColumnGap = pPage->GetPageProperty().HorizontalGap;
    m_dRowGap = pPage->GetPageProperty().VerticalGap;
    pPage->GetPageExtents(&m_dLayoutWidth, &m_dLayoutHeight);
    SdToUnits(pPage, m_dLayoutWidth, m_dLayoutHeight);
    // This is the snapshot against which StoreLayout decides whether the layout was edited.
    // OnInitDialog replaces it with the values as the edits show them.
    m_dReadLayout[0] = m_dLayoutWidth, m_dReadLayout[1] = m_dLayoutHeight;
    m_dReadLayout[2] = m_dColumnGap, m_dReadLayout[3] = m_dRowGap;
    FitCells();
}

// A row of n cells needs n sizes but n - 1 gaps, so one gap is added to the room before dividing:
// room 210, gap 3 and size 50 give 213 / 53, cut to 4, and those take up 209. One cell is the
// least, also when the label is larger than the room or when size and gap are both 0.
void CRepetitionDlg::FitCells()
{
    const auto fit = [](double dRoom, double dGap, double dSize) {
        const double d = dGap + dSize;
        return std::max(d > 0 ? static_cast<int>((dRoom + dGap) / d) : 1, 1);
    };
    m_nColumns = fit(m_dRoomWidth, m_dColumnGap, m_dLayoutWidth);
    m_nRows = fit(m_dRoomHeight, m_dRowGap, m_dLayoutHeight);
}

BOOL CRepetitionDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // The lists start without a selection; UpdateData(FALSE) below sets the indexes from the
    // members once the entries exist.
    for (UINT id : {kPageOrderID, kHorizontalOrderID, kVerticalOrderID})
        SdFillList(this, id, {{0, u"1"}, {0, u"2"}, {0, u"3"}}, -1);
    SdFillList(this, kPageDirectionID, {{3559, u"Front to Back"}, {3557, u"Back to Front"}}, -1);
    SdFillList(this, kHorizontalDirectionID, {{3560, u"Left to Right"}, {3561, u"Right to Left"}}, -1);
    SdFillList(this, kVerticalDirectionID, {{3562, u"Top to Bottom"}, {3558, u"Bottom to Top"}}, -1);
    SdFillList(this, kDuplexID, {{3536, u"Simplex"}, {3537, u"Flip on the edge"}, {3538, u"Based on driver settings"}}, -1);
    UpdateData(FALSE);
    // What the edits show is what OK without a change reads back: it stores nothing.
    {
        const UINT ids[4] = {kLayoutWidthID, kLayoutHeightID, kColumnGapID, kRowGapID};
        // The order width, height, column gap, row gap must match the array that StoreLayout
        // compares with, or an untouched dialog would count as edited.
        for (int i = 0; i < 4; ++i)
            m_dReadLayout[i] = std::strtod(GetDlgItemText(static_cast<int>(ids[i])).ToUtf8().c_str(), nullptr);
    }
    if (m_pPage)
        SdUnitLabels(this, m_pPage, {3805, 3807});
    SdEnable(this, kSplitPapersID, m_bSplitOn != 0);
    m_preview.CreateOver(GetDlgItem(kPreviewID), this, kPreviewID);
    ApplyEnabling();
    UpdatePreview();
    return TRUE;
}

// The paper edits are read-only but take part in the exchange, so after a read the paper members
// hold the text as shown. The room that FitCells uses has no edit and keeps its computed value.
// Priorities are exchanged as list indexes, so the shown 1, 2, 3 are stored as 0, 1, 2.
void CRepetitionDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, kPageOrderID, m_nPriority[0]);
    DDX_CBIndex(pDX, kHorizontalOrderID, m_nPriority[1]);
    DDX_CBIndex(pDX, kVerticalOrderID, m_nPriority[2]);
    DDX_CBIndex(pDX, kPageDirectionID, m_nPageDirection);
    DDX_CBIndex(pDX, kHorizontalDirectionID, m_nHorizontalDirection);
    DDX_CBIndex(pDX, kVerticalDirectionID, m_nVerticalDirection);
    DDX_CBIndex(pDX, kDuplexID, m_nDuplexMode);
    DDX_Check(pDX, kSplitOnID, m_bSplitOn);
    DDX_Text(pDX, kSplitPapersID, m_nSplitPapers);
    DDX_Text(pDX, kPaperWidthID, m_dPaperWidth);
    DDX_Text(pDX, kPaperHeightID, m_dPaperHeight);
    DDX_Text(pDX, kLayoutWidthID, m_dLayoutWidth);
    DDX_Text(pDX, kLayoutHeightID, m_dLayoutHeight);
    DDX_Text(pDX, kColumnGapID, m_dColumnGap);
    DDX_Text(pDX, kRowGapID, m_dRowGap);
}

// An order matters where there is more than one cell to order: with one column the horizontal pair
// is disabled, with one row the vertical pair, and with a single cell the page order too. The
// counts come from FitCells, which has to run first.
void CRepetitionDlg::ApplyEnabling()
{
    SdEnable(this, kPageOrderID, m_nColumns > 1 || m_nRows > 1);
    SdEnable(this, kHorizontalOrderID, m_nColumns > 1);
    SdEnable(this, kHorizontalDirectionID, m_nColumns > 1);
    SdEnable(this, kVerticalOrderID, m_nRows > 1);
    SdEnable(this, kVerticalDirectionID, m_nRows > 1);
    SdEnable(this, kPageDirectionID, TRUE);
    SdEnable(this, kDuplexID, TRUE);
}

// Keeps the three priorities a permutation of 0, 1, 2 after the user changed one. The changed one
// stays, and the other two share the remaining values in their former order. From 0 1 2, setting
// the first to 2 gives 2 1 2; 0 and 1 are free, 1 was below 2, and the result is 2 0 1.
void CRepetitionDlg::RebalancePriorities(int nChanged)
{
    if (nChanged < 0 || nChanged > 2)
        return;
    const int a = (nChanged + 1) % 3, b = (nChanged + 2) % 3;
    const int nFirst = std::min(a, b), nSecond = std::max(a, b);
    int nFree[2], k = 0;
    // The changed priority must itself be 0, 1 or 2: then exactly two values are left, which is
    // what nFree has room for. They are found in ascending order.
    for (int v = 0; v < 3; ++v)
        if (v != m_nPriority[nChanged])
            nFree[k++] = v;
    // On a tie the lower place gets the smaller value, so the result is defined even if the old
    // values were not a permutation.
    const bool bKeep = m_nPriority[nFirst] <= m_nPriority[nSecond];
    m_nPriority[nFirst] = bKeep ? nFree[0] : nFree[1];
    m_nPriority[nSecond] = bKeep ? nFree[1] : nFree[0];
}

// Two sheets give the preview its front sheet 0 and the sheet 1 that UpdatePreview asks for. Split
// printing is set to off whatever the dialog holds, so the preview shows the plain order of the
// cards.
ImpositionOrderRecord CRepetitionDlg::MakePreviewRecord() const
{
    ImpositionOrderRecord rec;
    rec.SheetCount = 2;
    rec.Columns = m_nColumns;
    rec.Rows = m_nRows;
    rec.StackPriority = m_nPriority[0];
    rec.ColumnPriority = m_nPriority[1];
    rec.RowPriority = m_nPriority[2];
    rec.PageOrderDirection = m_nPageDirection;
    rec.HorizontalDirection = m_nHorizontalDirection;
    rec.VerticalDirection = m_nVerticalDirection;
    rec.SplitPrintOn = 0;
    rec.SplitEveryPapers = 0;
    return rec;
}

void CRepetitionDlg::UpdatePreview()
{
    m_preview.SetLayout(1, MakePreviewRecord(), m_dPaperWidth, m_dPaperHeight, m_dColumnGap, m_dRowGap);
}

BOOL CRepetitionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nCode == CBN_SELCHANGE && (nID == kPageOrderID || nID == kHorizontalOrderID || nID == kVerticalOrderID)) {
        if (UpdateData(TRUE)) {
            // The new choice has to be in the members before rebalancing, and UpdateData(FALSE)
            // then shows the two lists that moved. The subtraction gives the place in m_nPriority,
            // so the ids for page, horizontal and vertical order must stay consecutive in that
            // order.
            RebalancePriorities(static_cast<int>(nID - kPageOrderID));
            UpdateData(FALSE);
            UpdatePreview();
        }
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE &&
        (nID == kPageDirectionID || nID == kHorizontalDirectionID || nID == kVerticalDirectionID)) {
        if (UpdateData(TRUE))
            UpdatePreview();
        return TRUE;
    }
    if (nCode == EN_CHANGE && (nID == kLayoutWidthID || nID == kLayoutHeightID || nID == kColumnGapID || nID == kRowGapID)) {
        // Only sizes that read as numbers count: then the cells that fit the paper.
        double d[4] = {};
        // Parsed by hand, because UpdateData would complain about a half-typed number at a
        // keystroke. The end pointer must reach the end of the text: "12.5" counts, while "12 mm",
        // an empty edit and a negative number do not, and then the preview keeps the last layout
        // that could be read.
        bool bRead = true;
        const UINT ids[4] = {kLayoutWidthID, kLayoutHeightID, kColumnGapID, kRowGapID};
        for (int i = 0; i < 4; ++i) {
            const std::string s = GetDlgItemText(static_cast<int>(ids[i])).ToUtf8();
            char* pEnd = nullptr;
            d[i] = std::strtod(s.c_str(), &pEnd);
            bRead = bRead && !s.empty() && pEnd && *pEnd == '\0' && d[i] >= 0;
        }
        if (bRead) {
            m_dLayoutWidth = d[0], m_dLayoutHeight = d[1], m_dColumnGap = d[2], m_dRowGap = d[3];
            FitCells();
            // The cell counts may have passed from one to several or back, which switches the
            // order lists on or off.
            ApplyEnabling();
            UpdatePreview();
        }
        return TRUE;
    }
    if (nCode == BN_CLICKED && nID == kSplitOnID) {
        // The check box is asked directly, so unreadable text in some other edit cannot hold this
        // up. The member m_bSplitOn follows with the next UpdateData(TRUE).
        auto* b = dynamic_cast<CButton*>(GetDlgItem(kSplitOnID));
        SdEnable(this, kSplitPapersID, b && b->GetCheck() == 1);
    }
    if (nID == kHelpDocumentCmd) {
        ShellOpen(GetDocumentFilePath(u"Layout.Repetition.pdf"));
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// Label size and gaps are not stored here: they belong to the page and go through StoreLayout. The
// number of papers is stored even while the split switch is off, so it is still there when the
// switch is turned on again.
void CRepetitionDlg::StoreSettings()
{
    if (!m_pTemplate)
        return;
    CPXTemplateProperty& p = m_pTemplate->GetTemplateProperty();
    for (int i = 0; i < 3; ++i)
        SdStore(p.RepeatPriority[i], m_nPriority[i], m_bChanged);
    SdStore(p.PageOrderDirection, m_nPageDirection, m_bChanged);
    SdStore(p.HorizontalDirection, m_nHorizontalDirection, m_bChanged);
    SdStore(p.VerticalDirection, m_nVerticalDirection, m_bChanged);
    SdStore(p.DuplexMode, m_nDuplexMode, m_bChanged);
    SdStore(p.SplitPrintOn, m_bSplitOn, m_bChanged);
    SdStore(p.SplitEveryPapers, m_nSplitPapers, m_bChanged);
}

// TRUE after OK when a template setting or the page layout differed; both stores report through
// the same m_bChanged.
BOOL CRepetitionDlg::Run(CExtTabModelManager& tmpl)
{
    CRepetitionDlg dlg(&tmpl, tmpl.GetTemplatePage(0));
    return dlg.DoModal() == IDOK && dlg.m_bChanged;
}

// Leaves the page alone while the four values equal the snapshot, so the rounding of the display
// does not creep into the page size when OK is pressed without an edit. The comparison can be
// exact because both sides were read from the edits' text.
void CRepetitionDlg::StoreLayout()
{
    if (!m_pPage)
        return;
    const double now[4] = {m_dLayoutWidth, m_dLayoutHeight, m_dColumnGap, m_dRowGap};
    if (std::equal(now, now + 4, m_dReadLayout))
        return;
    // The label's size is the page's own from now on, whatever its paper.
    double w = m_dLayoutWidth, h = m_dLayoutHeight;
    const int nUnit = m_pPage->GetMeasureUnitValue();
    m_pPage->UnitToLogicalUnzoomed(nUnit, w, 0);
    m_pPage->UnitToLogicalUnzoomed(nUnit, h, 1);
    // A size below one logical unit is not applied, while the gaps below are stored in either
    // case. Adding 0.5 before the cast rounds to the nearest unit: 793.7 becomes 794, where the
    // cast alone would give 793. The canvas keeps its top left corner.
    if (w >= 1 && h >= 1) {
        m_pPage->SetPageLayoutMode(0);
        const CRect rc = m_pPage->GetCanvasRect();
        m_pPage->SetCanvasSize(CRect(rc.left, rc.top, rc.left + static_cast<int>(w + 0.5), rc.top + static_cast<int>(h + 0.5)));
    }
    m_pPage->GetPageProperty().HorizontalGap = m_dColumnGap;
    m_pPage->GetPageProperty().VerticalGap = m_dRowGap;
    m_pPage->SetModifiedFlag(TRUE);
    m_bChanged = TRUE;
    if (m_pTemplate)
        m_pTemplate->SetModified(TRUE);
}

// Nothing is stored when the read fails. The settings go to the template and the layout to the
// page, and the dialog closes after both.
void CRepetitionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    FitCells();
    StoreSettings();
    StoreLayout();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Embed PostScript

CEmbedPostScriptDlg::CEmbedPostScriptDlg(CExtTabModelManager& tmpl, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_template(tmpl)
{
    SdRegisterTemplates();
}

// The sheet was given raw pointers to the pages, so it goes first. The pages in turn point into
// m_strTexts, which as a member is still alive here.
CEmbedPostScriptDlg::~CEmbedPostScriptDlg()
{
    m_pSheet.reset();
    m_pages.clear();
}

const PostScriptSnippet* CEmbedPostScriptDlg::GetSet(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetSetCount() ? m_list[static_cast<size_t>(nIndex)] : nullptr;
}

// The dialog edits copies, so typing does not reach the template's sets. m_owned keeps the objects
// alive and m_list gives their order, which starts out as the template's own; WriteBackToTemplate
// relies on the leading entries being in the same places.
void CEmbedPostScriptDlg::LoadSets()
{
    m_list.clear();
    const PostScriptSnippetList& sets = m_template.GetTemplateProperty().Snippets;
    for (int i = 0; i < sets.GetCount(); ++i) {
        const PostScriptSnippet* p = sets.GetAt(i);
        auto copy = std::make_unique<PostScriptSnippet>(p->m_strName, p->m_strDescription, p->m_strPageText,
                                                        p->m_strJobText, p->m_strSetText);
        m_list.push_back(copy.get());
        m_owned.push_back(std::move(copy));
    }
    // The combo is filled before ShowSelection, which can select an entry only once it exists.
    RefreshList();
    ShowSelection(m_template.GetTemplateProperty().CurrentSnippet);
}

// ResetContent also drops the selection, so m_nSel is set again at the end. Needed whenever m_list
// or a set's name has changed, as the combo holds its own copies of the names.
void CEmbedPostScriptDlg::RefreshList()
{
    auto* pList = GetSafeHwnd() ? dynamic_cast<CComboBox*>(GetDlgItem(kSetListID)) : nullptr;
    if (!pList)
        return;
    pList->ResetContent();
    for (PostScriptSnippet* p : m_list)
        pList->AddString(p->m_strName.GetString());
    pList->SetCurSel(m_nSel);
}

// Brings what was typed in the pages into m_strTexts. StoreTextsInSelection takes the texts from
// there, so it depends on this having run.
void CEmbedPostScriptDlg::ReadPages()
{
    if (m_pSheet)
        m_pSheet->UpdateAllPages(TRUE);
}

void CEmbedPostScriptDlg::WritePages()
{
    // The cast holds because OnInitDialog puts nothing but CZelEmbedPage objects into m_pages.
    for (auto& p : m_pages)
        static_cast<CZelEmbedPage*>(p.get())->Refresh(m_bEditable);
    if (auto* pList = GetSafeHwnd() ? dynamic_cast<CComboBox*>(GetDlgItem(kSetListID)) : nullptr)
        pList->SetCurSel(m_nSel);
    SdEnable(this, kSaveID, IsSaveEnabled());
    SdEnable(this, kRemoveID, IsSaveEnabled());
}

// Replaces the texts on the pages with those of set nSel. Text typed for the set being left is
// overwritten in m_strTexts, so a caller that wants to keep it runs StoreTextsInSelection before.
// An index outside the list leaves the selection as it is; that also covers the stored index that
// LoadSets passes in.
void CEmbedPostScriptDlg::ShowSelection(int nSel)
{
    ReadPages();
    if (nSel < 0 || nSel >= GetSetCount())
        return;
    m_nSel = nSel;
    const PostScriptSnippet* p = m_list[static_cast<size_t>(nSel)];
    m_strTexts[kTitle] = p->m_strName;
    m_strTexts[kDescription] = p->m_strDescription;
    m_strTexts[kPageText] = p->m_strPageText;
    m_strTexts[kJobText] = p->m_strJobText;
    m_strTexts[kSetsText] = p->m_strSetText;
    // Sets 0 to 4 are shown read-only. StoreTextsInSelection and OnRemoveSet draw the same border,
    // so the three have to change together.
    m_bEditable = nSel > 4;
    WritePages();
}

// Writes to the set at m_nSel, so it has to run before m_nSel moves to another set. For the
// read-only sets and for an index past the end it does nothing.
void CEmbedPostScriptDlg::StoreTextsInSelection()
{
    if (m_nSel <= 4 || m_nSel >= GetSetCount())
        return;
    PostScriptSnippet* p = m_list[static_cast<size_t>(m_nSel)];
    p->m_strName = m_strTexts[kTitle];
    p->m_strDescription = m_strTexts[kDescription];
    p->m_strPageText = m_strTexts[kPageText];
    p->m_strJobText = m_strTexts[kJobText];
    p->m_strSetText = m_strTexts[kSetsText];
}

// Replaces the template's own sets, those after the built-in ones, with the dialog's. The built-in
// entries at the front are left untouched on both sides.
void CEmbedPostScriptDlg::WriteBackToTemplate()
{
    PostScriptSnippetList& sets = m_template.GetTemplateProperty().Snippets;
    // Emptied from the end, so the indexes of the remaining sets stay valid. The list holds raw
    // pointers, so the object is deleted before its entry is removed.
    while (sets.GetCount() > PostScriptSnippetList::nBuiltinCount) {
        const int n = sets.GetCount() - 1;
        delete sets.GetAt(n);
        sets.m_arSnippets.RemoveAt(n);
    }
    // The template gets new objects, because those in m_list belong to m_owned and end with the
    // dialog.
    for (size_t i = PostScriptSnippetList::nBuiltinCount; i < m_list.size(); ++i) {
        const PostScriptSnippet* p = m_list[i];
        sets.Add(new PostScriptSnippet(p->m_strName, p->m_strDescription, p->m_strPageText, p->m_strJobText,
                                       p->m_strSetText));
    }
}

// The typed texts are stored while m_nSel still points at the old set. The new one goes to the
// end, past the read-only sets, so it can be edited at once. It stays in the dialog until a later
// write back puts it into the template.
void CEmbedPostScriptDlg::OnNewSet()
{
    ReadPages();
    StoreTextsInSelection();
    auto set = std::make_unique<PostScriptSnippet>(CString(u"No Title"), CString(), CString(), CString(), CString());
    m_list.push_back(set.get());
    m_owned.push_back(std::move(set));
    m_nSel = GetSetCount() - 1;
    RefreshList();
    ShowSelection(m_nSel);
}

// The typed title must reach its set before the list is rebuilt, or the combo would go on showing
// the old name. ShowSelection at the end puts the set's stored texts back on the pages.
void CEmbedPostScriptDlg::OnSaveSets()
{
    ReadPages();
    StoreTextsInSelection();
    RefreshList();
    WriteBackToTemplate();
    ShowSelection(m_nSel);
}

// The entry leaves m_list, but its object stays in m_owned until the dialog ends. The next set
// then takes over the same index; with 7 sets and the last one, index 6, removed, the selection
// steps back to 5. The template is updated right away and does not wait for OK.
void CEmbedPostScriptDlg::OnRemoveSet()
{
    ReadPages();
    if (m_nSel < 5 || m_nSel >= GetSetCount())
        return;
    m_list.erase(m_list.begin() + m_nSel);
    if (m_nSel >= GetSetCount())
        m_nSel = GetSetCount() - 1;
    RefreshList();
    WriteBackToTemplate();
    ShowSelection(m_nSel);
}

BOOL CEmbedPostScriptDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlFont(kSetListID);
    SubClassButton(kNewID, 0, 0, 24, 24);
    SubClassButton(kSaveID, 1, 0, 24, 24);
    SubClassButton(kRemoveID, 2, 0, 24, 24);
    CreateBackBrush(GetSysColor(COLOR_BTNFACE));
    m_pSheet = std::make_unique<CFOPropertySheetCtrl>();
    if (m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0)) {
        if (CWnd* pFrame = GetDlgItem(kFrameID)) {
            CRect rc;
            pFrame->GetWindowRect(&rc);
            ScreenToClient(&rc);
            m_pSheet->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        }
        // Each page is tied to its texts by a pointer into m_strTexts, so the array must stay in
        // place while the pages exist. The sheet gets a raw pointer, and m_pages keeps the
        // ownership.
        m_pages.push_back(std::make_unique<CZelEmbedPage>(&m_strTexts[kTitle], &m_strTexts[kDescription], 0));
        m_pSheet->AddPage(m_pages.back().get(), IDD_HEADER, SdText(3676, u" General ").GetString());
        const std::tuple<int, UINT, UINT, const char16_t*> more[] = {{kPageText, 3677, 3680, u"Start of Page"},
                                                                     {kJobText, 3678, 3681, u"Start of Job"},
                                                                     {kSetsText, 3679, 3682, u"Start of Sets"}};
        for (const auto& [nText, nTab, nLabel, pszTab] : more) {
            m_pages.push_back(std::make_unique<CZelEmbedPage>(&m_strTexts[nText], nullptr, nLabel));
            m_pSheet->AddPage(m_pages.back().get(), IDD_MORE, SdText(nTab, pszTab).GetString());
        }
    }
    // Comes last, because it ends by writing to the pages, the combo and the buttons, which have
    // to exist by then.
    LoadSets();
    return TRUE;
}

BOOL CEmbedPostScriptDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    if (nCode == CBN_SELCHANGE && nID == kSetListID) {
        if (auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(kSetListID))) {
            // The set left keeps what was typed into it (the template gets it only by Save).
            const int nSel = pList->GetCurSel();
            // The new index was read first because RefreshList sets the combo back to m_nSel,
            // which is still the set being left. Storing the texts must also come before
            // ShowSelection moves m_nSel.
            ReadPages();
            StoreTextsInSelection();
            RefreshList();
            ShowSelection(nSel);
        }
        return TRUE;
    }
    if (nCode == BN_CLICKED && (nID == kNewID || nID == kSaveID || nID == kRemoveID)) {
        if (nID == kNewID)
            OnNewSet();
        else if (nID == kSaveID)
            OnSaveSets();
        else
            OnRemoveSet();
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

// Saving first brings the template's list into line with the dialog's, so the index stored next
// refers to the list as the user saw it.
void CEmbedPostScriptDlg::OnOK()
{
    OnSaveSets();
    m_template.GetTemplateProperty().CurrentSnippet = m_nSel;
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Print preview options

namespace {
// Zero means not measured yet. The height is taken once, when the dialog first opens without input
// fields, and then serves the rest of the process.
int g_nPreviewShortHeight = 0;
}

CZelPreviewDialog::CZelPreviewDialog(CWnd* pParent) : CCenteredDialog(IDD, pParent) { SdRegisterTemplates(); }

CZelPreviewDialog::~CZelPreviewDialog() { m_grid.reset(); }

int CZelPreviewDialog::GetShortHeight() { return g_nPreviewShortHeight; }

// With the main source closed there are no records to count, so the mode falls back to 0, the
// user-defined page count, and kNoSourceRecords becomes the upper bound for the range. The range
// starts out as all records, 1 to the count.
void CZelPreviewDialog::LoadFromTemplate(CExtTabModelManager* pTemplate)
{
    m_pTemplate = pTemplate;
    if (!pTemplate)
        return;
    const CPXTemplateProperty& p = pTemplate->GetTemplateProperty();
    m_nMode = p.SelectionMode;
    m_nCopies = p.PrintCopies;
    m_strFieldName = p.QuantityField;
    m_nPageCount = p.PageCount;
    m_bSourceOpen = pTemplate->IsMainSourceOpen();
    if (m_bSourceOpen) {
        m_nRecordCount = pTemplate->GetRecordCount();
    } else {
        m_nMode = 0;
        m_nRecordCount = CZelPrintDialog::kNoSourceRecords;
    }
    m_nFrom = 1;
    m_nTo = m_nRecordCount;
}

// Gives 0 up to the record count: with 50 records, 80 becomes 50 and -3 becomes 0. A negative
// count is taken as 0, since std::clamp needs its bounds in order.
int CZelPreviewDialog::ClampFrom(int nFrom) const { return std::clamp(nFrom, 0, std::max(m_nRecordCount, 0)); }

// Gives 1 up to the record count: with 50 records, 80 becomes 50 and 0 becomes 1. Without records
// the result is 1.
int CZelPreviewDialog::ClampTo(int nTo) const { return nTo <= 0 ? 1 : std::min(nTo, std::max(m_nRecordCount, 1)); }

// Page count and copies are taken back from c after the call, so a value adjusted there reaches
// the members and OnOK can show it. That happens whether or not the choices were stored.
BOOL CZelPreviewDialog::StoreChoices(const CStringArray& arInputs)
{
    PXSelectionChoices c;
    c.nMode = m_nMode;
    c.nPageCount = m_nPageCount;
    c.nCopies = m_nCopies;
    c.nFrom = m_nFrom;
    c.nTo = m_nTo;
    c.nRecordCount = m_nRecordCount;
    c.strField = m_strFieldName;
    const BOOL bStored = PXStoreSelectionChoices(m_pTemplate, m_arInputNames, arInputs, c);
    m_nPageCount = c.nPageCount;
    m_nCopies = c.nCopies;
    return bStored;
}

BOOL CZelPreviewDialog::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    // The objects are kept in m_focusCtrls because a subclassed control needs its object for as
    // long as the window lives.
    for (UINT id : {3733u, 3716u, 3718u})
        m_focusCtrls.emplace_back(std::make_unique<CPXFocusEdit>())->SubclassDlgItem(id, this);
    m_focusCtrls.emplace_back(std::make_unique<CPXFocusCombo>())->SubclassDlgItem(3772, this);
    SetDlgItemText(3952, (SdText(3971, u"Data Fields") + u":").GetString());
    if (auto* pFields = dynamic_cast<CComboBox*>(GetDlgItem(3772))) {
        if (m_pTemplate && m_bSourceOpen) {
            CStringArray names;
            m_pTemplate->GetAllFieldNames(names);
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                pFields->AddString(names[i].GetString());
        }
        const int nFound = pFields->FindStringExact(-1, m_strFieldName.GetString());
        // When the stored field is not in the list, the search gives -1 and the first entry is
        // selected; an empty list gets no selection.
        pFields->SetCurSel(pFields->GetCount() == 0 ? -1 : nFound > 0 ? nFound : 0);
    }
    CWnd* pFrame = GetDlgItem(kGridFrameID);
    if (m_arInputNames.GetSize() == 0) {
        // Without input names the window is cut off below the separator, which hides the keyboard
        // input box. The height has to be measured on the full window, before the first cut. Both
        // rectangles are in screen coordinates, so the caption is included: a dialog top of 100
        // and a separator bottom of 420 give 320.
        if (g_nPreviewShortHeight == 0) {
            CRect rcDialog, rcSeparator;
            GetWindowRect(&rcDialog);
            if (CWnd* pSeparator = GetDlgItem(kSeparatorID)) {
                pSeparator->GetWindowRect(&rcSeparator);
                g_nPreviewShortHeight = rcSeparator.bottom - rcDialog.top;
            }
        }
        if (g_nPreviewShortHeight > 0) {
            CRect rcDialog;
            GetWindowRect(&rcDialog);
            SetWindowPos(nullptr, 0, 0, rcDialog.Width(), g_nPreviewShortHeight, SWP_NOMOVE | SWP_NOZORDER);
        }
    } else if (pFrame) {
        CRect rc;
        // The grid takes the place of the frame, whose window rectangle is in screen coordinates
        // and must become client coordinates before it can position a child.
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
        m_grid = PXCreateInputGrid(this, kInputGridID, rc, m_pTemplate, m_arInputNames);
    }
    ApplyRadioEnabling();
    return TRUE;
}

// The radio buttons from 3918 on become mode 0 to 3 in their group order.
void CZelPreviewDialog::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, 3918, m_nMode);
    DDX_Text(pDX, 3733, m_nPageCount);
    DDX_Text(pDX, 3737, m_nCopies);
    DDX_Text(pDX, 3716, m_nFrom);
    DDX_Text(pDX, 3718, m_nTo);
    // The combo accepts typing, so its text is read and not an index. The other direction is
    // missing here because OnInitDialog selects the entry.
    if (pDX->m_bSaveAndValidate)
        if (CWnd* c = GetDlgItem(3772))
            m_strFieldName = c->GetWindowText();
}

// Printing all records and choosing by field value need an open source. The range choice, 3920, is
// left as it is.
void CZelPreviewDialog::ApplyRadioEnabling()
{
    SdEnable(this, 3919, m_bSourceOpen);
    SdEnable(this, 3921, m_bSourceOpen);
}

BOOL CZelPreviewDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    // CheckRadioButton clears the others between 3918 and 3921, so the mode is the offset from the
    // first id.
    const auto select = [this](int nMode) { CheckRadioButton(3918, 3921, 3918 + nMode); };
    // Stepping into an edit or the field combo chooses the radio button it belongs to, so a typed
    // value is not ignored because another mode was still checked.
    if (nCode == EN_SETFOCUS && nID == 3733) {
        select(0);
    } else if (nCode == EN_SETFOCUS && (nID == 3716 || nID == 3718)) {
        select(2);
    } else if (nCode == PX_CBN_SETFOCUS && nID == 3772) {
        select(3);
    } else if (nCode == EN_KILLFOCUS && (nID == 3716 || nID == 3718)) {
        const CString s = GetDlgItemText(static_cast<int>(nID));
        // Text without a number reads as 0 and large values are cut to the range of int before the
        // cast. With 50 records, "abc" becomes 0 in the From edit and 1 in the To edit, and "80"
        // becomes 50 in both.
        const int v = static_cast<int>(std::clamp(std::strtoll(s.ToUtf8().c_str(), nullptr, 10), -1LL, 0x7FFFFFFFLL));
        CString t;
        t.Format(u"%d", nID == 3716 ? ClampFrom(v) : ClampTo(v));
        // Compared as text, so "007" is rewritten as "7" although the number is the same.
        if (t != s)
            SetDlgItemText(static_cast<int>(nID), t.GetString());
    } else if (nCode == BN_CLICKED && nID >= 3918 && nID <= 3921) {
        ApplyRadioEnabling();
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CZelPreviewDialog::OnOK()
{
    // Sent before the read, so that a control with an edit still in progress can hand over its
    // value in time.
    SendMessageToDescendants(WM_COMMITEDITS);
    if (!UpdateData(TRUE))
        return;
    CStringArray arInputs;
    if (m_grid) {
        // An open cell editor is closed first, as its text would otherwise be missing from the
        // cells read below. The inputs are the values of column 1 in row order.
        m_grid->EndEditing();
        for (int i = 0; i < m_grid->GetRowCount(); ++i)
            arInputs.Add(m_grid->GetItemText(i, 1));
    }
    const BOOL bStored = StoreChoices(arInputs);
    // Shows the page count and copies as StoreChoices left them. When storing did not succeed the
    // dialog stays open with these values, so the user can go on from there.
    UpdateData(FALSE);
    if (bStored)
        EndDialog(IDOK);
}

#include "docdialogs.h"

#include "controls/gdiplusfiledialog.h"
#include "express/pxexpressmanager.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatepassword.h"
#include "page/extabmodel.h"
#include "records/pxmodelpageproperty.h"
#include "records/pxtemplateproperty.h"
#include "processorbitmaps.h"
#include "resource.h"
#include "shellopen.h"
#include "winapp.h"

#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <functional>

IMPLEMENT_DYNAMIC(CDocPropertiesDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CSecuritySettingDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CFindRecordDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CPageListDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CHistoryFieldsDlg, CCenteredDialog)
IMPLEMENT_DYNAMIC(CChangeBackgroundDlg, CCenteredDialog)

namespace {

CString DdText(UINT nID, const char16_t* pszDefault)
{
    CString s;
    if (!AfxLookupStringResource(nID, s))
        s = pszDefault;
    return s;
}

// The program's message box: its title and the information icon.
int DdMessage(const CString& strText, UINT nType, UINT nID)
{
    CWinApp* pApp = AfxGetApp();
    const CString strOld = pApp ? pApp->m_strAppName : CString();
    if (pApp) {
        pApp->m_strAppName = u"Corvane Pellarion";
        pApp->m_pszAppName = pApp->m_strAppName.GetString();
    }
    const int nResult = AfxMessageBox(strText, nType | MB_ICONINFORMATION, nID);
    if (pApp) {
        pApp->m_strAppName = strOld;
        pApp->m_pszAppName = pApp->m_strAppName.GetString();
    }
    return nResult;
}

void DdShow(CWnd* pDlg, UINT nID, BOOL bShow)
{
    if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(nID)))
        c->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void DdEnable(CWnd* pDlg, UINT nID, BOOL bEnable)
{
    if (CWnd* c = pDlg->GetDlgItem(static_cast<int>(nID)))
        c->EnableWindow(bEnable);
}

constexpr UINT kPropSummaryIDs[] = {3734, 3735, 3736, 3712, 3713, 3757, 3758, 3759,
                                    CDocPropertiesDlg::kGuidID, CDocPropertiesDlg::kTitleID,
                                    CDocPropertiesDlg::kSubjectID, CDocPropertiesDlg::kAuthorID,
                                    CDocPropertiesDlg::kManagerID, CDocPropertiesDlg::kCompanyID,
                                    CDocPropertiesDlg::kCommentsID, CDocPropertiesDlg::kFileNameID,
                                    CDocPropertiesDlg::kLocationID, CDocPropertiesDlg::kSizeID,
                                    CDocPropertiesDlg::kSoftwareID, CDocPropertiesDlg::kCreateID,
                                    CDocPropertiesDlg::kNotifyID};
constexpr UINT kPropSecurityIDs[] = {CDocPropertiesDlg::kChangeSettingID, 3960, 3961, 3962, 3963, 3964, 3965, 3966, 3967,
                                     CDocPropertiesDlg::kOpenStateID, CDocPropertiesDlg::kPermitStateID,
                                     CDocPropertiesDlg::kAllowDataCenterID, CDocPropertiesDlg::kAllowPreviewID,
                                     CDocPropertiesDlg::kAllowPrintID};
constexpr UINT kPropCommentIDs[] = {CDocPropertiesDlg::kCommentGroupID, CDocPropertiesDlg::kShowCommentID,
                                    CDocPropertiesDlg::kCommentTextID};

// The Options sheet shares the template id: each dialog registers its own before it is made.
AFX_DIALOG_TEMPLATE DdFindRecordTemplate()
{
    using F = CFindRecordDlg;
    const DWORD tab = WS_TABSTOP;
    AFX_DIALOG_TEMPLATE find;
    find.strCaption = u"Find Record";
    find.rect = CRect(0, 0, 240, 100);
    find.dwStyle |= DS_MODALFRAME;
    find.items = {
        {u"STATIC", 0xFFFF, u"Position:", 0, CRect(7, 9, 60, 17), 0},
        {u"EDIT", F::kPositionID, u"", 0, CRect(62, 7, 140, 18), tab | ES_NUMBER},
        {u"STATIC", 0xFFFF, u"Look in:", 0, CRect(7, 27, 60, 35), 0},
        {u"COMBOBOX", F::kFieldID, u"", 0, CRect(62, 25, 233, 120), tab | CBS_DROPDOWNLIST},
        {u"STATIC", 0xFFFF, u"Find what:", 0, CRect(7, 45, 60, 53), 0},
        {u"EDIT", F::kTextID, u"", 0, CRect(62, 43, 233, 54), tab | ES_AUTOHSCROLL},
        {u"BUTTON", F::kGetPositionID, u"Get Position", 0, CRect(62, 60, 140, 74), tab},
        {u"BUTTON", IDOK, u"OK", 0, CRect(129, 80, 179, 94), tab | BS_DEFPUSHBUTTON},
        {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(183, 80, 233, 94), tab},
    };
    return find;
}

void DdRegisterTemplates()
{
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        const DWORD ro = tab | ES_READONLY | ES_AUTOHSCROLL;
        const DWORD check = tab | BS_AUTOCHECKBOX;
        using D = CDocPropertiesDlg;

        AFX_DIALOG_TEMPLATE props;
        props.strCaption = u"Document Properties";
        props.rect = CRect(0, 0, 300, 250);
        props.dwStyle |= DS_MODALFRAME;
        props.items = {{u"SysTabControl32", D::kTabsID, u"", 0, CRect(5, 5, 295, 222), tab},
                       {u"BUTTON", 3734, u"Summary", 0, CRect(10, 22, 290, 120), BS_GROUPBOX}};
        const std::pair<UINT, const char16_t*> summary[] = {{D::kGuidID, u"ID(GUID):"},      {D::kTitleID, u"Title:"},
                                                           {D::kSubjectID, u"Subject:"},     {D::kAuthorID, u"Author:"},
                                                           {D::kManagerID, u"Manager:"},     {D::kCompanyID, u"Company:"},
                                                           {D::kCommentsID, u"Comments:"}};
        int y = 32;
        UINT nLabel = 3757;
        for (const auto& [nID, pszLabel] : summary) {
            props.items.push_back({u"STATIC", nID == D::kGuidID ? 3712u : nID == D::kTitleID ? 3713u : nLabel++,
                                   pszLabel, 0, CRect(16, y + 2, 70, y + 10), 0});
            props.items.push_back(
                {u"EDIT", nID, u"", 0, CRect(72, y, 284, y + 11), nID == D::kGuidID ? ro : tab | ES_AUTOHSCROLL});
            y += 12;
        }
        props.items.push_back({u"BUTTON", 3735, u"File", 0, CRect(10, 124, 290, 216), BS_GROUPBOX});
        const std::pair<UINT, const char16_t*> facts[] = {{D::kFileNameID, u"File Name:"}, {D::kLocationID, u"Location:"},
                                                         {D::kSizeID, u"Size:"},          {D::kSoftwareID, u"Software:"},
                                                         {D::kCreateID, u"Create:"},      {D::kNotifyID, u"Notify:"}};
        y = 134;
        for (const auto& [nID, pszLabel] : facts) {
            props.items.push_back({u"STATIC", 0xFFFF, pszLabel, 0, CRect(16, y + 2, 70, y + 10), 0});
            props.items.push_back({u"EDIT", nID, u"", 0, CRect(72, y, 284, y + 11), ro});
            y += 13;
        }
        props.items.push_back({u"STATIC", 3736, u"", 0, CRect(16, 212, 284, 214), 0});
        // Security tab: each row is captioned by the password whose state it shows.
        props.items.push_back({u"STATIC", D::kOpenLabelID, u"Open password:", 0, CRect(16, 34, 90, 44), 0});
        props.items.push_back({u"EDIT", D::kOpenStateID, u"", 0, CRect(92, 32, 284, 43), ro});
        props.items.push_back({u"STATIC", D::kPermitLabelID, u"Permit password:", 0, CRect(16, 50, 90, 60), 0});
        props.items.push_back({u"EDIT", D::kPermitStateID, u"", 0, CRect(92, 48, 284, 59), ro});
        props.items.push_back({u"BUTTON", 3962, u"Permissions", 0, CRect(10, 66, 290, 124), BS_GROUPBOX});
        const std::tuple<UINT, UINT, const char16_t*> rights[] = {{3963, D::kAllowDataCenterID, u"Show data center"},
                                                                  {3964, D::kAllowPreviewID, u"Print Preview"},
                                                                  {3965, D::kAllowPrintID, u"Print"}};
        y = 78;
        for (const auto& [nLabelID, nID, pszLabel] : rights) {
            props.items.push_back({u"STATIC", nLabelID, pszLabel, 0, CRect(16, y + 2, 120, y + 10), 0});
            props.items.push_back({u"EDIT", nID, u"", 0, CRect(122, y, 220, y + 11), ro});
            y += 14;
        }
        props.items.push_back({u"BUTTON", D::kChangeSettingID, u"Change Setting...", 0, CRect(200, 130, 284, 144), tab});
        props.items.push_back({u"BUTTON", D::kCommentGroupID, u"Comments", 0, CRect(10, 22, 290, 216), BS_GROUPBOX});
        props.items.push_back({u"BUTTON", D::kShowCommentID, u"Pop up comments after file open.", 0,
                               CRect(16, 32, 284, 42), check});
        props.items.push_back(
            {u"EDIT", D::kCommentTextID, u"", 0, CRect(16, 46, 284, 210), tab | ES_MULTILINE | WS_VSCROLL});
        props.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(190, 228, 240, 242), tab | BS_DEFPUSHBUTTON});
        props.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(245, 228, 295, 242), tab});
        AfxRegisterDialogTemplate(D::IDD, std::move(props));

        using S = CSecuritySettingDlg;
        AFX_DIALOG_TEMPLATE sec;
        sec.strCaption = u" Security Setting ";
        sec.rect = CRect(0, 0, 260, 200);
        sec.dwStyle |= DS_MODALFRAME;
        sec.items = {
            {u"BUTTON", S::kOpenOnID, u"Use document open password", 0, CRect(10, 8, 250, 18), check},
            {u"STATIC", 0xFFFF, u"Password:", 0, CRect(20, 24, 90, 32), 0},
            {u"EDIT", S::kOpenPasswordID, u"", 0, CRect(92, 22, 250, 33), tab | ES_PASSWORD | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Confirm:", 0, CRect(20, 38, 90, 46), 0},
            {u"EDIT", S::kOpenConfirmID, u"", 0, CRect(92, 36, 250, 47), tab | ES_PASSWORD | ES_AUTOHSCROLL},
            {u"BUTTON", S::kPermitOnID, u"If you need notify or print the document, you need a password", 0,
             CRect(10, 56, 250, 66), check},
            {u"STATIC", 0xFFFF, u"Password:", 0, CRect(20, 72, 90, 80), 0},
            {u"EDIT", S::kPermitPasswordID, u"", 0, CRect(92, 70, 250, 81), tab | ES_PASSWORD | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Confirm:", 0, CRect(20, 86, 90, 94), 0},
            {u"EDIT", S::kPermitConfirmID, u"", 0, CRect(92, 84, 250, 95), tab | ES_PASSWORD | ES_AUTOHSCROLL},
            {u"BUTTON", S::kAllowDataCenterID, u"Show data center", 0, CRect(20, 102, 250, 112), check},
            {u"BUTTON", S::kAllowPreviewID, u"Print Preview", 0, CRect(20, 116, 250, 126), check},
            {u"BUTTON", S::kAllowPrintID, u"Print", 0, CRect(20, 130, 250, 140), check},
            {u"BUTTON", IDOK, u"OK", 0, CRect(150, 178, 200, 192), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(205, 178, 255, 192), tab},
        };
        AfxRegisterDialogTemplate(S::IDD, std::move(sec));

        AfxRegisterDialogTemplate(CFindRecordDlg::IDD, DdFindRecordTemplate());

        using P = CPageListDlg;
        AFX_DIALOG_TEMPLATE pages;
        pages.strCaption = u"Document page list";
        pages.rect = CRect(0, 0, 220, 180);
        pages.dwStyle |= DS_MODALFRAME;
        pages.items = {
            {u"STATIC", P::kFrameID, u"", 0, CRect(7, 7, 213, 150), 0},
            {u"BUTTON", P::kUpID, u"Up", 0, CRect(7, 156, 40, 170), tab},
            {u"BUTTON", P::kDownID, u"Down", 0, CRect(44, 156, 77, 170), tab},
            {u"STATIC", P::kResolutionLabelID, u"PDF resolution:", 0, CRect(7, 140, 70, 148), 0},
            {u"EDIT", P::kResolutionID, u"", 0, CRect(72, 138, 110, 149), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(109, 156, 159, 170), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(163, 156, 213, 170), tab},
        };
        AfxRegisterDialogTemplate(P::IDD, std::move(pages));

        using H = CHistoryFieldsDlg;
        AFX_DIALOG_TEMPLATE hist;
        hist.strCaption = u"Print History Save Fields";
        hist.rect = CRect(0, 0, 300, 200);
        hist.dwStyle |= DS_MODALFRAME;
        hist.items = {
            {u"STATIC", 0xFFFF, u"User Variables:", 0, CRect(7, 7, 145, 15), 0},
            {u"SysListView32", H::kVariablesID, u"", 0, CRect(7, 17, 145, 160), tab | WS_BORDER},
            {u"BUTTON", H::kSelectAllVariablesID, u"Select All", 0, CRect(7, 164, 70, 178), tab},
            {u"BUTTON", H::kInvertVariablesID, u"Invert", 0, CRect(75, 164, 145, 178), tab},
            {u"STATIC", 0xFFFF, u"Database Fields:", 0, CRect(155, 7, 293, 15), 0},
            {u"SysListView32", H::kFieldsID, u"", 0, CRect(155, 17, 293, 160), tab | WS_BORDER},
            {u"BUTTON", H::kSelectAllFieldsID, u"Select All", 0, CRect(155, 164, 220, 178), tab},
            {u"BUTTON", H::kInvertFieldsID, u"Invert", 0, CRect(225, 164, 293, 178), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(189, 182, 239, 196), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(243, 182, 293, 196), tab},
        };
        AfxRegisterDialogTemplate(H::IDD, std::move(hist));

        using B = CChangeBackgroundDlg;
        AFX_DIALOG_TEMPLATE back;
        back.strCaption = u"Change Background";
        back.rect = CRect(0, 0, 260, 70);
        back.dwStyle |= DS_MODALFRAME;
        back.items = {
            {u"BUTTON", B::kAllowID, u"Allow to load image files as a background.", 0, CRect(7, 7, 253, 17), check},
            {u"STATIC", 0xFFFF, u"Image Path:", 0, CRect(7, 25, 50, 33), 0},
            {u"EDIT", B::kPathID, u"", 0, CRect(52, 23, 200, 34), tab | ES_AUTOHSCROLL},
            {u"BUTTON", B::kBrowseID, u"BE", 0, CRect(203, 22, 253, 35), tab},
            {u"BUTTON", IDOK, u"OK", 0, CRect(149, 48, 199, 62), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(203, 48, 253, 62), tab},
        };
        AfxRegisterDialogTemplate(B::IDD, std::move(back));
        return true;
    }();
    (void)bDone;
}

// An edit that tells its dialog when it receives the focus.
class CDocFocusEdit : public CEdit {
public:
    explicit CDocFocusEdit(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void OnSetFocus(CWnd* pOld) override
    {
        CEdit::OnSetFocus(pOld);
        if (m_fn)
            m_fn();
    }

private:
    std::function<void()> m_fn;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Document properties

CDocPropertiesDlg::CDocPropertiesDlg(CPXTemplateProperty& prop, const CString& strPath, int nUnused, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_strPath(strPath)
{
    (void)nUnused;
    DdRegisterTemplates();
    m_strGuid = prop.DocGuid;
    m_strTitle = prop.DocTitle;
    m_strSubject = prop.DocSubject;
    m_strAuthor = prop.DocAuthor;
    m_strManager = prop.DocManager;
    m_strCompany = prop.DocCompany;
    m_strComments = prop.DocComments;
    m_strCommentText = prop.CommentText;
    m_bShowComment = prop.ShowCommentOnOpen;
    m_bOpenOn = prop.OpenPasswordOn;
    m_bPermitOn = prop.PermitPasswordOn;
    m_bAllowDataCenter = prop.AllowDataCenter;
    m_bAllowPreview = prop.AllowPreview;
    m_bAllowPrint = prop.AllowPrint;
}

CString CDocPropertiesDlg::FormatFileSize(long long nBytes)
{
    const long long nThousandths = nBytes * 1000 / 1024;
    CString s;
    s.Format(u"%.4f KB (%d Byte)", static_cast<double>(nThousandths) * 0.001, static_cast<int>(nBytes));
    return s;
}

void CDocPropertiesDlg::LoadFileFacts()
{
    m_strFileName.Empty();
    m_strLocation.Empty();
    m_strSize.Empty();
    m_strSoftware.Empty();
    m_strCreate.Empty();
    m_strNotify.Empty();
    const QFileInfo info(QString::fromStdString(m_strPath.ToUtf8()));
    if (m_strPath.IsEmpty() || !info.exists() || !info.isFile())
        return;
    // Both separators count: the path may come from either system.
    int nSlash = m_strPath.ReverseFind(u'\\');
    nSlash = std::max(nSlash, m_strPath.ReverseFind(u'/'));
    m_strFileName = m_strPath.Mid(nSlash + 1);
    m_strLocation = m_strPath.Left(nSlash + 1);
    m_strSize = FormatFileSize(info.size());
    m_strSoftware.Format(u"%s Studio", u"Corvane Pellarion");
    const auto stamp = [](const QDateTime& t) {
        return CString::FromUtf8(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
    };
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    m_strCreate = stamp(created);
    m_strNotify = stamp(info.lastModified());
}

void CDocPropertiesDlg::LoadSecurityTexts()
{
    const CString strSet = DdText(3550, u"Password security has been set");
    const CString strNone = DdText(3549, u"Do not set any security.");
    m_strOpenState = m_bOpenOn == 1 ? strSet : strNone;
    m_strPermitState = m_bPermitOn == 1 ? strSet : strNone;
    const CString strAllow = DdText(3637, u"Allow");
    const CString strProhibit = DdText(3636, u"Prohibition");
    const auto right = [&](int bOn) { return bOn || m_bPermitOn == 0 ? strAllow : strProhibit; };
    m_strAllowDataCenter = right(m_bAllowDataCenter);
    m_strAllowPreview = right(m_bAllowPreview);
    m_strAllowPrint = right(m_bAllowPrint);
}

void CDocPropertiesDlg::StoreInto(CPXTemplateProperty& prop) const
{
    prop.DocTitle = m_strTitle;
    prop.DocSubject = m_strSubject;
    prop.DocAuthor = m_strAuthor;
    prop.DocManager = m_strManager;
    prop.DocCompany = m_strCompany;
    prop.DocComments = m_strComments;
    prop.DocGuid = m_strGuid;
    prop.ShowCommentOnOpen = m_bShowComment;
    prop.CommentText = m_strCommentText;
}

BOOL CDocPropertiesDlg::OnInitDialog()
{
    LoadFileFacts();
    LoadSecurityTexts();
    CCenteredDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(kTabsID, this);
    const std::pair<UINT, const char16_t*> tabs[] = {
        {3628, u"Template Properties"}, {3693, u"Security Properties"}, {3665, u"Comments"}};
    const UINT icons[] = {3469, 3471, 3634};
    RegisterProcessorBitmaps();
    for (int i = 0; i < 3; ++i) {
        m_tabs.InsertItem(i, DdText(tabs[i].first, tabs[i].second).GetString());
        if (HICON h = AfxLoadIcon(icons[i]))
            m_tabs.SetItemIcon(i, h, CSize(16, 16));
    }
    auto* pLocation = new CDocFocusEdit([this] { OnLocationFocus(); });
    m_location.reset(pLocation);
    pLocation->SubclassDlgItem(kLocationID, this);
    m_tabs.SetCurSel(0);
    ShowTab(0);
    return TRUE;
}

void CDocPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kGuidID, m_strGuid);
    DDX_Text(pDX, kTitleID, m_strTitle);
    DDX_Text(pDX, kSubjectID, m_strSubject);
    DDX_Text(pDX, kAuthorID, m_strAuthor);
    DDX_Text(pDX, kManagerID, m_strManager);
    DDX_Text(pDX, kCompanyID, m_strCompany);
    DDX_Text(pDX, kCommentsID, m_strComments);
    DDX_Text(pDX, kCommentTextID, m_strCommentText);
    DDX_Check(pDX, kShowCommentID, m_bShowComment);
    if (!pDX->m_bSaveAndValidate) {
        const std::pair<UINT, const CString*> shown[] = {
            {kFileNameID, &m_strFileName},     {kLocationID, &m_strLocation},        {kSizeID, &m_strSize},
            {kSoftwareID, &m_strSoftware},     {kCreateID, &m_strCreate},            {kNotifyID, &m_strNotify},
            {kOpenStateID, &m_strOpenState},   {kPermitStateID, &m_strPermitState},  {kAllowDataCenterID, &m_strAllowDataCenter},
            {kAllowPreviewID, &m_strAllowPreview}, {kAllowPrintID, &m_strAllowPrint}};
        for (const auto& [nID, pText] : shown)
            SetDlgItemText(static_cast<int>(nID), pText->GetString());
    }
}

void CDocPropertiesDlg::ShowTab(int nTab)
{
    for (UINT id : kPropSummaryIDs)
        DdShow(this, id, nTab == 0);
    for (UINT id : kPropSecurityIDs)
        DdShow(this, id, nTab == 1);
    for (UINT id : kPropCommentIDs)
        DdShow(this, id, nTab == 2);
}

BOOL CDocPropertiesDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNm = reinterpret_cast<const NMHDR*>(lParam);
    if (pNm && pNm->idFrom == kTabsID && pNm->code == static_cast<UINT>(TCN_SELCHANGE))
        ShowTab(m_tabs.GetCurSel());
    return CCenteredDialog::OnNotify(wParam, lParam, pResult);
}

void CDocPropertiesDlg::OnLocationFocus()
{
    const CString strFolder = GetDlgItemText(kLocationID);
    if (m_bExplored || strFolder.IsEmpty())
        return;
    m_bExplored = TRUE;
    ShellOpen(strFolder);
}

// ---------------------------------------------------------------------------------------
// Security setting

CSecuritySettingDlg::CSecuritySettingDlg(CPXTemplateProperty& prop, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_prop(prop)
{
    DdRegisterTemplates();
    m_bOpenOn = prop.OpenPasswordOn;
    m_bPermitOn = prop.PermitPasswordOn;
    m_strOpenPassword = m_strOpenConfirm = prop.OpenPasswordText;
    m_strPermitPassword = m_strPermitConfirm = prop.PermitPasswordText;
    m_bAllowDataCenter = prop.AllowDataCenter;
    m_bAllowPreview = prop.AllowPreview;
    m_bAllowPrint = prop.AllowPrint;
}

BOOL CSecuritySettingDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ApplyEnabling();
    return TRUE;
}

void CSecuritySettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kOpenOnID, m_bOpenOn);
    DDX_Text(pDX, kOpenPasswordID, m_strOpenPassword);
    DDX_Text(pDX, kOpenConfirmID, m_strOpenConfirm);
    DDX_Check(pDX, kPermitOnID, m_bPermitOn);
    DDX_Text(pDX, kPermitPasswordID, m_strPermitPassword);
    DDX_Text(pDX, kPermitConfirmID, m_strPermitConfirm);
    DDX_Check(pDX, kAllowDataCenterID, m_bAllowDataCenter);
    DDX_Check(pDX, kAllowPreviewID, m_bAllowPreview);
    DDX_Check(pDX, kAllowPrintID, m_bAllowPrint);
}

void CSecuritySettingDlg::ApplyEnabling()
{
    const auto checked = [this](UINT nID) {
        auto* b = dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nID)));
        return b && b->GetCheck() == 1;
    };
    const BOOL bOpen = checked(kOpenOnID), bPermit = checked(kPermitOnID);
    for (UINT id : {kOpenPasswordID, kOpenConfirmID})
        DdEnable(this, id, bOpen);
    for (UINT id : {kPermitPasswordID, kPermitConfirmID, kAllowDataCenterID, kAllowPreviewID, kAllowPrintID})
        DdEnable(this, id, bPermit);
}

BOOL CSecuritySettingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (nID == kOpenOnID || nID == kPermitOnID))
        ApplyEnabling();
    return CCenteredDialog::OnCommand(wParam, lParam);
}

UINT CSecuritySettingDlg::CheckPasswords() const
{
    if (m_bOpenOn && (m_strOpenPassword.IsEmpty() || m_strOpenPassword != m_strOpenConfirm))
        return kOpenConfirmID;
    if (m_bPermitOn && (m_strPermitPassword.IsEmpty() || m_strPermitPassword != m_strPermitConfirm))
        return kPermitConfirmID;
    return 0;
}

void CSecuritySettingDlg::StoreInto(CPXTemplateProperty& prop) const
{
    prop.OpenPasswordOn = m_bOpenOn;
    prop.OpenPasswordText = m_strOpenPassword;
    prop.OpenPasswordHash = Sha1Hex(m_strOpenPassword);
    prop.PermitPasswordOn = m_bPermitOn;
    if (m_bPermitOn != 1)
        return;
    prop.PermitPasswordText = m_strPermitPassword;
    prop.PermitPasswordHash = Sha1Hex(m_strPermitPassword);
    prop.AllowDataCenter = m_bAllowDataCenter;
    prop.AllowPreview = m_bAllowPreview;
    prop.AllowPrint = m_bAllowPrint;
}

void CSecuritySettingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (const UINT nConfirm = CheckPasswords()) {
        DdMessage(DdText(kMismatchID, u"Not the same as the two entered the password, please re-enter your password."),
                  MB_OK, kMismatchID);
        (nConfirm == kOpenConfirmID ? m_strOpenConfirm : m_strPermitConfirm).Empty();
        SetDlgItemText(static_cast<int>(nConfirm), u"");
        GotoDlgCtrl(GetDlgItem(static_cast<int>(nConfirm)));
        return;
    }
    StoreInto(m_prop);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Find record

CFindRecordDlg::CFindRecordDlg(CExtTabModelManager* pTemplate, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_pTemplate(pTemplate)
{
    DdRegisterTemplates();
    AfxRegisterDialogTemplate(IDD, DdFindRecordTemplate());
}

BOOL CFindRecordDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    SubClassButton(kGetPositionID, 0, 0, 24, 24);
    const BOOL bOpen = m_pTemplate && m_pTemplate->IsMainSourceOpen();
    for (UINT id : {kFieldID, kTextID, kGetPositionID})
        DdEnable(this, id, bOpen);
    if (!bOpen) {
        GotoDlgCtrl(GetDlgItem(kPositionID));
        return FALSE;
    }
    if (auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(kFieldID))) {
        CStringArray names;
        m_pTemplate->GetAllFieldNames(names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            pList->AddString(names[i].GetString());
        pList->SetCurSel(pList->GetCount() > 0 ? 0 : -1);
    }
    GotoDlgCtrl(GetDlgItem(kTextID));
    return FALSE;
}

void CFindRecordDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kPositionID, m_nPosition);
    DDX_Text(pDX, kTextID, m_strFind);
    if (pDX->m_bSaveAndValidate) {
        if (auto* pList = dynamic_cast<CComboBox*>(GetDlgItem(kFieldID)); pList && pList->GetCurSel() >= 0)
            pList->GetLBText(pList->GetCurSel(), m_strField);
    }
}

BOOL CFindRecordDlg::GetPosition()
{
    if (!m_pTemplate || m_strField.IsEmpty() || m_strFind.IsEmpty())
        return FALSE;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    struct Restore {
        CFindRecordDlg* p;
        ~Restore()
        {
            DdEnable(p, kGetPositionID, TRUE);
            QGuiApplication::restoreOverrideCursor();
        }
    } restore{this};
    DdEnable(this, kGetPositionID, FALSE);
    CStringArray names;
    m_pTemplate->GetAllFieldNames(names);
    BOOL bFound = FALSE;
    for (INT_PTR i = 0; i < names.GetSize() && !bFound; ++i)
        bFound = names[i] == m_strField;
    if (!bFound)
        return FALSE;

    CString strLower = m_strFind;
    strLower.MakeLower();
    CSelectStringDlg hits(this);
    int nLastPosition = 0;
    const int nRecords = m_pTemplate->GetRecordCount();
    for (int r = 0; r < nRecords; ++r) {
        const CString strValue = m_pTemplate->GetRecordFieldValue(r, m_strField);
        CString strValueLower = strValue;
        strValueLower.MakeLower();
        if (strValueLower.Find(strLower.GetString()) < 0)
            continue;
        // Positions count record groups: a hit shows on the group that holds its record, with
        // the record's own letters.
        nLastPosition = m_pTemplate->GetSheetOfRecord(r) + 1;
        hits.AddHit(nLastPosition, strValue);
    }
    if (hits.GetHitCount() == 0) {
        CString strText;
        strText.Format(DdText(kNotFoundID, u"Sorry: \r\nCan't find the record for the field[%s], Value[%s]. Check you value!")
                           .GetString(),
                       m_strField.GetString(), m_strFind.GetString());
        DdMessage(strText, MB_OK | MB_ICONERROR, kNotFoundID);
        GotoDlgCtrl(GetDlgItem(kTextID));
        return TRUE;
    }
    if (hits.GetHitCount() == 1) {
        m_nPosition = nLastPosition;
        m_strFind = hits.m_arTexts[0];
        return TRUE;
    }
    if (hits.DoModal() == IDOK && hits.m_nPosition > 0 && !hits.m_strText.IsEmpty()) {
        m_nPosition = hits.m_nPosition;
        m_strFind = hits.m_strText;
    }
    return TRUE;
}

BOOL CFindRecordDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kGetPositionID && HIWORD(wParam) == BN_CLICKED) {
        if (UpdateData(TRUE) && GetPosition())
            UpdateData(FALSE);
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CFindRecordDlg::ClampPosition()
{
    if (m_nPosition <= 0)
        m_nPosition = 1;
    if (m_nPosition > m_nUpperLimit)
        m_nPosition = m_nUpperLimit;
}

BOOL CFindRecordDlg::Run(CExtTabModelManager& tmpl, int nUpperLimit, int& nPosition)
{
    CFindRecordDlg dlg(&tmpl);
    dlg.m_nUpperLimit = nUpperLimit;
    dlg.m_nPosition = nPosition;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    nPosition = dlg.m_nPosition;
    return TRUE;
}

void CFindRecordDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ClampPosition();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Page list

CPageListDlg::CPageListDlg(CWnd* pParent) : CCenteredDialog(IDD, pParent) { DdRegisterTemplates(); }

BOOL CPageListDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    for (UINT id : {kUpID, kDownID, kResolutionID, kResolutionLabelID})
        DdShow(this, id, FALSE);
    CRect rc(7, 7, 200, 200);
    if (CWnd* pFrame = GetDlgItem(kFrameID)) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_list.SetItemHeight(28);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | WS_TABSTOP, rc, this, kListID);
    for (INT_PTR i = 0; i < m_arNames.GetSize(); ++i)
        m_list.AddItem(m_arNames[i].GetString(), 3460, static_cast<DWORD_PTR>(i));
    int nSel = -1;
    if (m_nIndex >= 0 && m_nIndex < m_list.GetCount())
        nSel = m_nIndex;
    else if (m_nIndex == -1)
        nSel = m_list.FindItemText(m_strName.GetString());
    m_list.SetCurSel(nSel);
    return TRUE;
}

void CPageListDlg::OnOK()
{
    const int nSel = m_list.GetCurSel();
    m_nIndex = nSel >= 0 ? static_cast<int>(m_list.GetItemValue(nSel)) : -1;
    m_strName = nSel >= 0 ? m_list.GetItemText(nSel) : CString();
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Print history save fields

CHistoryFieldsDlg::CHistoryFieldsDlg(CExtTabModelManager& tmpl, CWnd* pParent)
    : CCenteredDialog(IDD, pParent), m_template(tmpl)
{
    DdRegisterTemplates();
}

BOOL CHistoryFieldsDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    int nButton = 0;
    for (UINT id : {kSelectAllVariablesID, kInvertVariablesID, kSelectAllFieldsID, kInvertFieldsID})
        SubClassButton(id, nButton++, 0, 24, 24);
    m_fields.SubclassDlgItem(kFieldsID, this);
    m_variables.SubclassDlgItem(kVariablesID, this);
    const CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    const auto fill = [](CListCtrl& list, const CStringArray& names, const CStringArray& checked) {
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES | LVS_EX_GRIDLINES);
        list.InsertColumn(0, u"Name", LVCFMT_LEFT, 160);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            const int n = list.InsertItem(list.GetItemCount(), names[i].GetString());
            BOOL bOn = FALSE;
            for (INT_PTR k = 0; k < checked.GetSize() && !bOn; ++k)
                bOn = checked[k] == names[i];
            list.SetCheck(n, bOn);
        }
    };
    CStringArray fields, variables;
    if (m_template.IsMainSourceOpen())
        m_template.GetAllFieldNames(fields);
    m_template.GetExpressManager().GetExpressionNames(variables);
    fill(m_fields, fields, prop.HistoryFields);
    fill(m_variables, variables, prop.HistoryVariables);
    return TRUE;
}

BOOL CHistoryFieldsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        CListCtrl* pList = nID == kSelectAllFieldsID || nID == kInvertFieldsID             ? &m_fields
                           : nID == kSelectAllVariablesID || nID == kInvertVariablesID ? &m_variables
                                                                                       : nullptr;
        if (pList) {
            const BOOL bInvert = nID == kInvertFieldsID || nID == kInvertVariablesID;
            for (int i = 0; i < pList->GetItemCount(); ++i)
                pList->SetCheck(i, bInvert ? !pList->GetCheck(i) : TRUE);
            return TRUE;
        }
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CHistoryFieldsDlg::OnOK()
{
    CPXTemplateProperty& prop = m_template.GetTemplateProperty();
    prop.HistoryFields.RemoveAll();
    prop.HistoryVariables.RemoveAll();
    for (int i = 0; i < m_fields.GetItemCount(); ++i)
        if (m_fields.GetCheck(i))
            prop.HistoryFields.Add(m_fields.GetItemText(i, 0));
    for (int i = 0; i < m_variables.GetItemCount(); ++i)
        if (m_variables.GetCheck(i))
            prop.HistoryVariables.Add(m_variables.GetItemText(i, 0));
    EndDialog(IDOK);
}

// ---------------------------------------------------------------------------------------
// Change background

CChangeBackgroundDlg::CChangeBackgroundDlg(CExtTabModel& page, CWnd* pParent) : CCenteredDialog(IDD, pParent), m_page(page)
{
    DdRegisterTemplates();
    m_bAllow = page.GetPageProperty().m_bBackgroundPicture;
    m_strPath = page.GetPageProperty().m_strBackgroundFile;
}

BOOL CChangeBackgroundDlg::OnInitDialog()
{
    CCenteredDialog::OnInitDialog();
    ChangeCtrlText(kBrowseID, 3977, u"", u"");
    if (GetDlgItemText(kBrowseID) == u"BE")
        SetDlgItemText(kBrowseID, u"&Browse...");
    ChangeCtrlFont(kAllowID);
    SubClassButton(kBrowseID, 0, 0, 24, 24);
    ApplyEnabling();
    return TRUE;
}

void CChangeBackgroundDlg::DoDataExchange(CDataExchange* pDX)
{
    CCenteredDialog::DoDataExchange(pDX);
    DDX_Check(pDX, kAllowID, m_bAllow);
    DDX_Text(pDX, kPathID, m_strPath);
}

void CChangeBackgroundDlg::ApplyEnabling()
{
    auto* b = dynamic_cast<CButton*>(GetDlgItem(kAllowID));
    const BOOL bOn = b && b->GetCheck() == 1;
    DdEnable(this, kBrowseID, bOn);
    DdEnable(this, kPathID, bOn);
}

BOOL CChangeBackgroundDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && nID == kAllowID) {
        ApplyEnabling();
    } else if (HIWORD(wParam) == BN_CLICKED && nID == kBrowseID) {
        // Every picture format the image layer reads, and PDF pages.
        CGdiplusFileOpenDialog dlg(nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, this);
        dlg.m_bPdf = 1;
        if (dlg.DoModal() == IDOK)
            SetDlgItemText(kPathID, dlg.GetPathName().GetString());
        return TRUE;
    }
    return CCenteredDialog::OnCommand(wParam, lParam);
}

void CChangeBackgroundDlg::StoreInto(CExtTabModel& page) const
{
    page.GetPageProperty().m_bBackgroundPicture = m_bAllow;
    if (m_bAllow == 1)
        page.ChangeBackgroundFile(m_strPath);
}

void CChangeBackgroundDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    StoreInto(m_page);
    EndDialog(IDOK);
}

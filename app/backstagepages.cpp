/*
 * Builds the pages of the ribbon's File view as child dialogs whose templates are registered at
 * run time. CreateBackstagePageWindow turns a page id into a page object, creates its window and
 * fits it into the view; from then on the ribbon's activate and deactivate messages reach the
 * page. Command pages are described by static tables in which the row order ties button, caption,
 * tip and icon together. The recent files page and the template library page fill lists instead,
 * and pass the user's choice on as a command or through the application object.
 */
#include "backstagepages.h"

#include "mainframe.h"
#include "processorapp.h"
#include "processorbitmaps.h"
#include "quorvantisdoc.h"
#include "shellfiles.h"
#include "workflowdesigner.h"

#include "docview.h"
#include "programfolders.h"
#include "resource.h"
#include "ribbon.h"
#include "support/foglobals.h"
#include "tabs/fotabctrl.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CQVBackstagePage, CDialog)
IMPLEMENT_DYNAMIC(CQVBackstageCommandPage, CQVBackstagePage)
IMPLEMENT_DYNAMIC(CQVBackstageInfo, CQVBackstageCommandPage)
IMPLEMENT_DYNCREATE(CQVBackstagePrint, CQVBackstageCommandPage)
IMPLEMENT_DYNCREATE(CQVBackstageSave, CQVBackstageCommandPage)
IMPLEMENT_DYNCREATE(CQVBackstageHelp, CQVBackstageCommandPage)
IMPLEMENT_DYNCREATE(CQVBackstageRecent, CQVBackstagePage)
IMPLEMENT_DYNAMIC(TemplateItemList, CFOToolBoxListWnd)
IMPLEMENT_DYNCREATE(CQVBackstageTemp, CQVBackstagePage)

namespace {

constexpr UINT kBsTitleRuleID = 1034;
// Indexed by row, in step with the caption and tip ids. Four entries mean a layout may have at
// most four rows; a fifth would read past the end of this array.
constexpr UINT kBsRowRuleIDs[] = {1035, 1085, 1092, 1038};
// Equal to the first row rule's id, but the two belong to different templates and never meet in
// one dialog.
constexpr UINT kBsRecentRuleID = 1035;
constexpr COLORREF kBsWhite = RGB(255, 255, 255);
// Tab moves into the page's buttons.
constexpr DWORD kBsExControlParent = 0x00010000;

CProcessorApp* BsApp() { return GetProcessorApp(); }

// The command page's template: title, rule, then per row a button, its caption, its tip and
// the rule under it.
void BsRegisterCommandTemplate(const CQVBackstageCommandPage::Layout& layout)
{
    // Each construction of a command page comes through here, so a template already registered
    // under this id is kept and used again.
    if (AfxFindDialogTemplate(layout.nIDD))
        return;
    AFX_DIALOG_TEMPLATE t;
    t.dwStyle = WS_CHILD;
    // A row takes 52 units. Four rows give 60 + 208 = 268; the fourth starts at y 34 + 156 = 190
    // and its rule ends at 238, inside that height.
    t.rect = CRect(0, 0, 400, 60 + 52 * static_cast<int>(layout.rows.size()));
    t.items = {
        {u"STATIC", CQVBackstagePage::kTitleID, layout.pszTitle, 0, CRect(10, 6, 390, 24), SS_LEFT},
        {u"STATIC", kBsTitleRuleID, u"", 0, CRect(10, 27, 390, 28), SS_LEFT},
    };
    int y = 34;
    for (size_t i = 0; i < layout.rows.size(); ++i, y += 52) {
        const CQVBackstageCommandPage::Row& r = layout.rows[i];
        // The button's control id is the command id itself, which lets OnCommand recognise a click
        // by comparing it with the rows.
        t.items.push_back({u"BUTTON", r.nCommandID, r.pszButton, 0, CRect(10, y, 80, y + 44), WS_TABSTOP});
        t.items.push_back({u"STATIC", CQVBackstageCommandPage::kCaptionIDs[i], r.pszCaption, 0, CRect(90, y + 4, 390, 16 + y),
                           SS_LEFT});
        t.items.push_back({u"STATIC", CQVBackstageCommandPage::kTipIDs[i], r.pszTip, 0, CRect(90, y + 18, 390, y + 42), SS_LEFT});
        t.items.push_back({u"STATIC", kBsRowRuleIDs[i], u"", 0, CRect(10, y + 47, 390, y + 48), SS_LEFT});
    }
    AfxRegisterDialogTemplate(layout.nIDD, std::move(t));
}

void BsRegisterPageTemplates()
{
    // Runs once, when the first page of any kind is constructed, because the call sits in the base
    // class constructor.
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE recent;
        recent.dwStyle = WS_CHILD;
        recent.rect = CRect(0, 0, 400, 300);
        recent.items = {
            {u"STATIC", kBsRecentRuleID, u"", 0, CRect(10, 27, 390, 28), SS_LEFT},
            {u"STATIC", CQVBackstagePage::kTitleID, u"Recently used templates", 0, CRect(10, 6, 390, 24), SS_LEFT},
            {u"LISTBOX", CQVBackstageRecent::kListID, u"", 0, CRect(10, 34, 390, 290), WS_TABSTOP | WS_VSCROLL},
        };
        AfxRegisterDialogTemplate(CQVBackstageRecent::IDD, std::move(recent));

        AFX_DIALOG_TEMPLATE temp;
        temp.dwStyle = WS_CHILD;
        temp.rect = CRect(0, 0, 400, 300);
        temp.items = {
            {u"STATIC", CQVBackstagePage::kTitleID, u"New from Template Library", 0, CRect(10, 6, 390, 24), SS_LEFT},
            {u"STATIC", kBsTitleRuleID, u"", 0, CRect(10, 27, 390, 28), SS_LEFT},
            {u"STATIC", CQVBackstageTemp::kFrameID, u"", 0, CRect(10, 34, 390, 290), SS_LEFT},
        };
        AfxRegisterDialogTemplate(CQVBackstageTemp::IDD, std::move(temp));
        return true;
    }();
    (void)bDone;
}

// The icon strip of a page: 32x32 images side by side, in button order.
QIcon BsStripIcon(UINT nStrip, int nIndex)
{
    HRSRC hRes = FindResource(nullptr, MAKEINTRESOURCE(nStrip), u"PNG");
    const void* pData = hRes ? LockResource(LoadResource(nullptr, hRes)) : nullptr;
    // Without the resource the caller gets an empty icon, and the button simply shows its text
    // alone.
    if (!pData)
        return QIcon();
    const QImage strip = QImage::fromData(static_cast<const uchar*>(pData), static_cast<int>(SizeofResource(nullptr, hRes)));
    // Picture nIndex ends at pixel (nIndex + 1) * 32, so index 3 needs a strip at least 128 wide.
    // Data that cannot be decoded gives an image of width 0 and ends here as well.
    if (strip.width() < (nIndex + 1) * 32)
        return QIcon();
    return QIcon(QPixmap::fromImage(strip.copy(nIndex * 32, 0, 32, 32)));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Page base

CQVBackstagePage::CQVBackstagePage(UINT nIDTemplate) : CDialog(nIDTemplate) { BsRegisterPageTemplates(); }

// Creates a modeless child window, so the call returns at once. The template has to be registered
// by then, which the constructors see to.
BOOL CQVBackstagePage::CreatePage(CWnd* pParent) { return Create(m_nIDTemplate, pParent); }

BOOL CQVBackstagePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(0, kBsExControlParent);
    SetLabelLook(kTitleID, kTitleColor, 16, FALSE);
    return TRUE;
}

// Does nothing for an id without a control or widget, so callers need not check first. Size and
// weight go through the font, the colour through a style sheet.
void CQVBackstagePage::SetLabelLook(UINT nID, COLORREF crText, int nPointSize, BOOL bBold)
{
    CWnd* pWnd = GetDlgItem(static_cast<int>(nID));
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w)
        return;
    QFont font = w->font();
    font.setPointSize(nPointSize);
    font.setBold(bBold != FALSE);
    w->setFont(font);
    w->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(GetRValue(crText)).arg(GetGValue(crText)).arg(GetBValue(crText)));
}

BOOL CQVBackstagePage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The ribbon's two page messages are answered here and go no further: activation returns what
    // OnSetActive says, deactivation returns 0. Other messages take the usual dialog route.
    if (message == WM_RIBBON_PAGE_ACTIVATE) {
        const BOOL bActive = OnSetActive();
        if (pResult)
            *pResult = bActive;
        return TRUE;
    }
    if (message == WM_RIBBON_PAGE_DEACTIVATE) {
        OnKillActive();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CQVBackstagePage::CloseBackstage()
{
    // Looks for the ribbon among the page's ancestors, nearest first. Only when no ancestor is a
    // ribbon bar is the main frame asked to close the view.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (auto* pRibbon = dynamic_cast<CRibbonBar*>(p)) {
            pRibbon->ShowBackstage(FALSE);
            return;
        }
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowBackstage(FALSE);
}

// The Enter key reaches a dialog as OK. The base version would end the dialog, so it is not
// called; the focused button is clicked instead, provided it belongs to this page.
void CQVBackstagePage::OnOK()
{
    if (auto* pButton = dynamic_cast<CButton*>(GetFocus()); pButton && IsChild(pButton))
        pButton->Click();
}

// Escape arrives as Cancel and closes the whole File view, not just this page.
void CQVBackstagePage::OnCancel() { CloseBackstage(); }

void CQVBackstagePage::ForwardCommand(UINT nID)
{
    // The view is closed before the command is sent. SendMessage returns only when the command is
    // done, so in the other order a dialog opened by the command would run with the File view
    // still showing.
    CloseBackstage();
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// ---------------------------------------------------------------------------------------
// Command pages

CQVBackstageCommandPage::CQVBackstageCommandPage(const Layout& layout) : CQVBackstagePage(layout.nIDD), m_layout(layout)
{
    // Registered in the constructor, so the template is there when CreatePage looks it up.
    BsRegisterCommandTemplate(layout);
}

BOOL CQVBackstageCommandPage::OnInitDialog()
{
    CQVBackstagePage::OnInitDialog();
    RegisterProcessorBitmaps();
    // The row index i selects the caption id and the picture in the strip, so both follow the
    // order of the layout's rows.
    for (size_t i = 0; i < m_layout.rows.size(); ++i) {
        SetLabelLook(kCaptionIDs[i], kCaptionColor, 10, TRUE);
        CWnd* pWnd = GetDlgItem(static_cast<int>(m_layout.rows[i].nCommandID));
        auto* pButton = pWnd ? qobject_cast<QPushButton*>(pWnd->GetWidget()) : nullptr;
        // A row whose control is no push button keeps its plain look, and the remaining rows are
        // still set up.
        if (!pButton)
            continue;
        pButton->setIcon(BsStripIcon(m_layout.nIconStrip, static_cast<int>(i)));
        pButton->setIconSize(QSize(32, 32));
        pButton->setFlat(true);
        // A caption too long to stand beside the picture ends in an ellipsis, whole in the tip.
        const QString strCaption = pButton->text();
        // The text may use the button's width less 32 for the picture and 16 for spacing: a button
        // 120 pixels wide leaves 72 for the caption.
        const QString strShown = pButton->fontMetrics().elidedText(strCaption, Qt::ElideRight, pButton->width() - 32 - 16);
        if (strShown != strCaption) {
            pButton->setToolTip(strCaption);
            pButton->setText(strShown);
        }
    }
    return TRUE;
}

BOOL CQVBackstageCommandPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    // Only clicks on buttons named in the layout go to OnButton. Other notifications, and ids the
    // layout does not know, are left to the base class.
    if (HIWORD(wParam) == BN_CLICKED)
        for (const Row& r : m_layout.rows)
            if (r.nCommandID == nID) {
                OnButton(nID);
                return TRUE;
            }
    return CQVBackstagePage::OnCommand(wParam, lParam);
}

const CQVBackstageCommandPage::Layout& CQVBackstageInfo::GetPageLayout()
{
    // Each row's picture is found by its position in the strip, so rows can be reordered only
    // together with the pictures. As a function static the table is ready whenever a constructor
    // asks for it, and the returned reference stays valid.
    static const Layout layout{
        IDD, 102, u"Information",
        {{32818, u"Property", u"Edit...Property", u"Description: modify the current template's properties..."},
         {32785, u"Security", u"Edit...Security",
          u"Description: to modify the current template security password, and print permissions..."},
         {32781, u"User Information", u"Edit...User Information",
          u"Description: set the current user's business information, It can be used in the template ..."},
         {32794, u"Preset Data", u"Edit...Preset data",
          u"Description: set of preset data for the current user, It can be used in the template..."}}};
    return layout;
}

const CQVBackstageCommandPage::Layout& CQVBackstagePrint::GetPageLayout()
{
    // Three rows make this template 60 + 156 = 216 units high; the fourth caption, tip and rule
    // ids are not used by this page.
    static const Layout layout{
        IDD, 103, u"Template Property",
        {{32787, u"Imposition", u"Imposition Options",
          u"Tip: set to print some of the basic parameters, including shear line, bleeding line and so on..."},
         {32777, u"Repetition", u"Repetition Options", u"Tips:  Change repetition setting..."},
         {32814, u"Print Test", u"Print Test Page", u"Tip: automatic select a record to print and look up the result..."}}};
    return layout;
}

const CQVBackstageCommandPage::Layout& CQVBackstageSave::GetPageLayout()
{
    // Uses all four row rule ids, so another command on this page needs a further entry in
    // kBsRowRuleIDs, with caption and tip ids to match.
    static const Layout layout{
        IDD, 104, u"Template information",
        {{32872, u"Encrypted data template", u"Encrypted data template",
          u"Encrypted the data and templates to be used for professional printing"},
         {32786, u"Export as Images", u"Export as Images Files", u"Tip: template together with the data, export as images files..."},
         {32819, u"Export as Web Page", u"Export as Web Page", u"Tip: template together with the data, export as web pages..."},
         {32849, u"Mailing Template", u"Save as Template",
          u"Tip: Save this template to create a template after template can this create a template created ..."}}};
    return layout;
}

const CQVBackstageCommandPage::Layout& CQVBackstageHelp::GetPageLayout()
{
    // Command 32840 in the Options row is the one that belongs to the Options sheet.
    static const Layout layout{
        IDD, 105, u"Edit...Support",
        {{32803, u"Help", u"Edit...Help", u"Tip: open the help system, from which to obtain the most basic operations to help ..."},
         {32804, u"Contact Us", u"Edit...Contact Us",
          u"Tip: You can e-mail us to get in touch, also can through other ways, contact us directly..."},
         {32840, u"Options", u"Edit...Options", u"Tip: Set the system parameters..."},
         {32801, u"Update", u"Edit...Update",
          u"Tip: Visit our official website or contact us directly to obtain the latest stable version ..."}}};
    return layout;
}

// GetPageLayout is static, so it may be called here before the object itself has been built.
CQVBackstageInfo::CQVBackstageInfo() : CQVBackstageCommandPage(GetPageLayout()) {}
CQVBackstagePrint::CQVBackstagePrint() : CQVBackstageCommandPage(GetPageLayout()) {}
CQVBackstageSave::CQVBackstageSave() : CQVBackstageCommandPage(GetPageLayout()) {}
CQVBackstageHelp::CQVBackstageHelp() : CQVBackstageCommandPage(GetPageLayout()) {}

// Calls the handlers directly instead of using ForwardCommand, so this method does not close the
// File view itself. Without an active document of the right type, or without the application
// object, a click has no effect.
void CQVBackstageInfo::OnButton(UINT nCommandID)
{
    switch (nCommandID) {
    case 32818:
    case 32785:
        // The document's own handler, without the frame's routing.
        if (auto* pDoc = dynamic_cast<CQuorvantisDoc*>(FOGetActiveDocument()))
            pDoc->OnCmdMsg(nCommandID, CN_COMMAND, nullptr, nullptr);
        break;
    case ID_APP_BUSINESS_INFO:
        if (CProcessorApp* pApp = BsApp())
            pApp->OnBusinessInformation();
        break;
    case ID_APP_PRESET_DATA:
        if (CProcessorApp* pApp = BsApp())
            pApp->OnPresetData();
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------
// Recent page

CQVBackstageRecent::CQVBackstageRecent() : CQVBackstagePage(IDD) {}

void CQVBackstageRecent::DoDataExchange(CDataExchange* pDX)
{
    CQVBackstagePage::DoDataExchange(pDX);
    DDX_Control(pDX, kListID, m_wndList);
}

BOOL CQVBackstageRecent::OnInitDialog()
{
    CQVBackstagePage::OnInitDialog();
    // The list taken over by the data exchange draws its items itself.
    m_wndList.PreSubclassWindow();
    if (auto* l = qobject_cast<QListWidget*>(m_wndList.GetWidget())) {
        // A click opens; the context menu's place pins or unpins.
        QObject::connect(l, &QListWidget::itemClicked, l, [this] { OnListClicked(); });
        l->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(l, &QListWidget::customContextMenuRequested, l, [this, l](const QPoint& pt) {
            // Takes the row under the pointer, not the selected one, so an entry can be pinned
            // without being selected. A click on empty space is ignored.
            if (QListWidgetItem* pItem = l->itemAt(pt))
                TogglePin(l->row(pItem));
        });
    }
    return TRUE;
}

// Rebuilds the list on each activation, and again after a pin changes. The first pass adds pinned
// files, the second the others. With files A, B, C and only B pinned, the rows are B, a blank one,
// A, C.
BOOL CQVBackstageRecent::OnSetActive()
{
    CProcessorApp* pApp = BsApp();
    if (!pApp || !m_wndList.GetSafeHwnd())
        return TRUE;
    const int nCurrent = m_wndList.GetCurSel();
    // The selection is remembered by the entry's value, because its row number can change when the
    // list is rebuilt. 0 stands for no selection or the blank row.
    const DWORD_PTR nCurrentID = nCurrent >= 0 ? m_wndList.GetItemValue(nCurrent) : 0;
    m_wndList.ResetContent();
    const std::vector<CString>& files = pApp->GetRecentFiles();
    int nPinned = 0;
    for (int nPass = 0; nPass < 2; ++nPass) {
        // The blank row appears only when there are files on both sides of it. Its value 0 marks
        // it as an entry that neither opens nor pins anything.
        if (nPass == 1 && nPinned > 0 && nPinned < static_cast<int>(files.size()))
            m_wndList.AddItem(u"", 0, 0);
        for (size_t i = 0; i < files.size(); ++i) {
            const BOOL bPinned = pApp->IsRecentFilePinned(files[i]);
            if ((nPass == 0) != (bPinned != FALSE))
                continue;
            // The value is built from the file's index in the application's list, not from its
            // row: in the example above B is in row 0 but carries ID_APP_RECENT_FIRST + 1.
            m_wndList.AddItem(files[i], 0, ID_APP_RECENT_FIRST + i);
            nPinned += nPass == 0 ? 1 : 0;
        }
    }
    for (int i = 0; nCurrentID && i < m_wndList.GetCount(); ++i)
        if (m_wndList.GetItemValue(i) == nCurrentID)
            m_wndList.SetCurSel(i);
    return TRUE;
}

void CQVBackstageRecent::OnListClicked()
{
    CloseBackstage();
    const int nSel = m_wndList.GetCurSel();
    const UINT nID = nSel >= 0 ? static_cast<UINT>(m_wndList.GetItemValue(nSel)) : 0;
    // The blank row and a missing selection both give 0, and no command is sent for them.
    if (nID == 0)
        return;
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

void CQVBackstageRecent::TogglePin(int nEntry)
{
    CProcessorApp* pApp = BsApp();
    const DWORD_PTR nID = nEntry >= 0 && nEntry < m_wndList.GetCount() ? m_wndList.GetItemValue(nEntry) : 0;
    // The blank row's value 0 lies below ID_APP_RECENT_FIRST. Without this test the subtraction
    // below would wrap around to a huge index.
    if (!pApp || nID < ID_APP_RECENT_FIRST)
        return;
    const size_t nIndex = nID - ID_APP_RECENT_FIRST;
    // The application's list may have become shorter since the rows were filled, so the index is
    // checked against its present size.
    if (nIndex >= pApp->GetRecentFiles().size())
        return;
    // The path is copied because GetRecentFiles returns a reference, and the string must stay
    // valid whatever pinning does to that list.
    const CString strPath = pApp->GetRecentFiles()[nIndex];
    pApp->PinRecentFile(strPath, !pApp->IsRecentFilePinned(strPath));
    OnSetActive();
}

BOOL CQVBackstageRecent::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The list reports a click as notification 0.
    if (LOWORD(wParam) == kListID && HIWORD(wParam) == 0) {
        OnListClicked();
        return TRUE;
    }
    return CQVBackstagePage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Template library page

TemplateItemList::TemplateItemList() = default;

// Keeps the page's chosen path in step with the selection, so OpenSelectedTemplate needs no access
// to the list. Clearing the selection leaves the last path in place.
void TemplateItemList::OnSelectItem(CFOModelBoxItem* pItem)
{
    CFOToolBoxListWnd::OnSelectItem(pItem);
    if (pItem && m_pOwnerPage)
        m_pOwnerPage->m_strChosenPath = pItem->m_strPath;
}

void TemplateItemList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CFOToolBoxListWnd::OnLButtonDblClk(nFlags, point);
    // The item comes from the click position, so a double-click on empty space opens nothing even
    // if another item is selected.
    CFOModelBoxItem* pItem = HitTestItem(point);
    if (!pItem || !m_pOwnerPage)
        return;
    m_pOwnerPage->m_strChosenPath = pItem->m_strPath;
    m_pOwnerPage->OpenSelectedTemplate();
}

BOOL TemplateItemList::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pOwnerPage) {
        // The arrow keys select without telling the page: Enter opens the item shown selected.
        if (CFOModelBoxItem* pItem = GetSelectedItem())
            m_pOwnerPage->m_strChosenPath = pItem->m_strPath;
        // TRUE ends the handling of the key once a template has been opened. If nothing could be
        // opened, Enter goes on to the base class like other keys.
        if (m_pOwnerPage->OpenSelectedTemplate())
            return TRUE;
    }
    return CFOToolBoxListWnd::PreTranslateMessage(pMsg);
}

CQVBackstageTemp::CQVBackstageTemp() : CQVBackstagePage(IDD) {}

// The page owns the lists created in FillTemplateTabs. This body runs before the members are
// destroyed, so the lists go while the tab control, their parent window, still exists.
CQVBackstageTemp::~CQVBackstageTemp()
{
    for (TemplateItemList* pList : m_lists)
        delete pList;
}

BOOL CQVBackstageTemp::OnInitDialog()
{
    CQVBackstagePage::OnInitDialog();
    CRect rc;
    if (CWnd* pFrame = GetDlgItem(static_cast<int>(kFrameID))) {
        pFrame->GetWindowRect(&rc);
        ScreenToClient(&rc);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_pTabCtrl = std::make_unique<CFOTabCtrl>();
    // If the tab control cannot be created the pointer is cleared and the page stays without tabs;
    // the other methods test the pointer for this case.
    if (!m_pTabCtrl->Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CFOTabCtrl::kTabsTop, kTabCtrlID)) {
        m_pTabCtrl.reset();
        return TRUE;
    }
    m_pTabCtrl->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    m_pTabCtrl->ShowWindow(SW_SHOW);
    // The tabs have to exist before the first one is activated. FillTemplateTabs leaves at least
    // one, so index 0 is valid.
    FillTemplateTabs();
    m_pTabCtrl->ActivateTab(0);
    if (CFOTabWndBuddy* pStrip = m_pTabCtrl->GetStrip()) {
        pStrip->SetIconSize(32);
        m_pTabCtrl->SetDisplayOption(40, TRUE);
        m_pTabCtrl->SetHorizontalTabText(TRUE, TRUE);
        m_pTabCtrl->SetLayoutOption(FALSE, TRUE);
        m_pTabCtrl->SetStripSetting(TRUE, TRUE);
        pStrip->SetRaiseActiveTab(TRUE, TRUE);
        pStrip->SetNoPageFrame(TRUE, TRUE);
        pStrip->SetBackgroundColor(kBsWhite, TRUE);
        m_pTabCtrl->RecalcLayout();
    }
    return TRUE;
}

void CQVBackstageTemp::FillTemplateTabs()
{
    if (!m_pTabCtrl)
        return;
    RegisterProcessorBitmaps();
    auto addList = [this](const CString& strCaption) -> TemplateItemList* {
        auto* pList = new TemplateItemList;
        m_lists.push_back(pList);
        // The list has already been stored, so size() - 1 is its own index: the first list gets
        // kFirstListID, the second kFirstListID + 1.
        const UINT nID = kFirstListID + static_cast<UINT>(m_lists.size() - 1);
        pList->CreateList(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), m_pTabCtrl.get(), nID);
        pList->SetBackColor(kBsWhite);
        pList->SetContextMenuFlag(FALSE);
        pList->m_pOwnerPage = this;
        m_pTabCtrl->AppendTab(pList, strCaption);
        // The tab was appended just before, so its index is the tab count minus one.
        m_pTabCtrl->SetTabIconById(m_pTabCtrl->GetStrip() ? m_pTabCtrl->GetStrip()->GetTabCount() - 1 : 0, kFolderTabIcon, 32, 32);
        return pList;
    };
    RegisterProcessorBitmaps();  // the cells' icon
    const CString strRoot = GetTemplateFolder();
    // Each sub-folder of the template folder becomes a tab, and each .kbt file in it an item that
    // shows the file's title and keeps its full path for opening. Files lying directly in the
    // template folder are not listed.
    for (const CString& strFolder : ShellListFolders(strRoot)) {
        TemplateItemList* pList = addList(strFolder);
        const CString strCategory = ShellJoinPath(strRoot, strFolder);
        for (const CString& strFile : ShellListFiles(strCategory, u".kbt")) {
            CFOModelBoxItem* pItem = pList->AddItem();
            pItem->m_strTitle = ShellFileTitle(strFile);
            pItem->m_strPath = ShellJoinPath(strCategory, strFile);
        }
    }
    // With no category folders a single tab without items is added, so the control is never left
    // without a tab to activate.
    if (m_lists.empty())
        addList(u"Empty");
}

BOOL CQVBackstageTemp::OpenSelectedTemplate()
{
    CloseBackstage();
    CProcessorApp* pApp = BsApp();
    // The file is checked again because it may have been removed since the list was filled. On
    // failure the focus goes to the tabs and FALSE tells the caller that nothing was opened.
    if (m_strChosenPath.IsEmpty() || !FileExists(m_strChosenPath) || !pApp || !pApp->m_pDocTemplate) {
        if (m_pTabCtrl)
            m_pTabCtrl->SetFocus();
        return FALSE;
    }
    // The path and the flag are set before OpenDocumentFile, since the new document is created
    // during that call. The null name asks for a new document, so the template file itself is not
    // opened under its own name.
    pApp->m_strPendingTemplate = m_strChosenPath;
    pApp->m_bNewFromTemplate = 1;
    pApp->m_pDocTemplate->OpenDocumentFile(nullptr);
    return TRUE;
}

void CQVBackstageTemp::OnSize(UINT nType, int cx, int cy)
{
    CQVBackstagePage::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has created the tab control.
    if (!m_pTabCtrl || !m_pTabCtrl->GetSafeHwnd())
        return;
    CRect rcFrame;
    if (CWnd* pFrame = GetDlgItem(static_cast<int>(kFrameID))) {
        pFrame->GetWindowRect(&rcFrame);
        ScreenToClient(&rcFrame);
    }
    // The tabs take the full width and the height below the hidden frame's top edge. With a height
    // of 20 and a top of 50 the difference would be -30, so it is held at 0.
    m_pTabCtrl->SetWindowPos(nullptr, 0, rcFrame.top, cx, std::max(0, cy - static_cast<int>(rcFrame.top)), SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------------------

CWnd* CreateBackstagePageWindow(UINT nPageID, CWnd* pParent)
{
    CQVBackstagePage* pPage = nullptr;
    switch (nPageID) {
    case 32850: pPage = new CZelBackstageFlow; break;
    case 32851: pPage = new CQVBackstageTemp; break;
    case 32852: pPage = new CQVBackstageInfo; break;
    case 32853: pPage = new CQVBackstageRecent; break;
    case 32854: pPage = new CQVBackstageHelp; break;
    case 32855: pPage = new CQVBackstagePrint; break;
    case 32856: pPage = new CQVBackstageSave; break;
    // An unknown page id gives a null pointer, and no object is created for it.
    default: return nullptr;
    }
    // Until the window exists the object belongs to this function, so a failed creation deletes
    // it. After success the caller receives the pointer and no copy is kept here.
    if (!pPage->CreatePage(pParent)) {
        delete pPage;
        return nullptr;
    }
    // The page fills the File view's page area.
    if (QWidget* w = pPage->GetWidget(); w && pParent && pParent->GetWidget() && !pParent->GetWidget()->layout()) {
        // The layout belongs to the parent's widget and resizes the page along with it. A parent
        // that already has a layout is left as it is, and the page is then only shown.
        auto* pLayout = new QVBoxLayout(pParent->GetWidget());
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addWidget(w);
    }
    pPage->ShowWindow(SW_SHOW);
    return pPage;
}

CWnd* CMainFrameHooks::CreateBackstagePage(UINT nPageID, CWnd* pParent) { return CreateBackstagePageWindow(nPageID, pParent); }

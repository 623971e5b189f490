#include "ribbon.h"
#include "qtext_p.h"

#include "frame.h"
#include "wnd_p.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

IMPLEMENT_DYNAMIC(CRibbonBar, CWnd)

namespace {

// The caption of a command: the given text, else the string table's (its tooltip part).
QString Caption(UINT nID, LPCTSTR lpszText)
{
    if (lpszText)
        return QString::fromUtf16(lpszText);
    CString s;
    if (!AfxLookupStringResource(nID, s))
        return QString::number(nID);
    const QString t = ToQ(s);
    const qsizetype nl = t.indexOf(u'\n');
    return nl >= 0 ? t.mid(nl + 1) : t;
}

const char* ThemeSheet(const QString& name)
{
    if (name == u"Blue")
        return "QTabWidget::pane{background:#dfe9f5;border:1px solid #8db2e3}"
               "QToolButton{background:#dfe9f5;color:#15428b}QToolButton:hover{background:#ffe7a2}";
    if (name == u"Silver")
        return "QTabWidget::pane{background:#eceef2;border:1px solid #a5acb5}"
               "QToolButton{background:#eceef2;color:#353535}QToolButton:hover{background:#fdeeb3}";
    if (name == u"Black")
        return "QTabWidget::pane{background:#535353;border:1px solid #3b3b3b}"
               "QToolButton{background:#535353;color:#ffffff}QToolButton:hover{background:#7a7a7a}";
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Panels and categories

CRibbonPanel::CRibbonPanel(CRibbonBar* pBar, QWidget* pHost, const CString& strName) : m_pBar(pBar), m_strName(strName)
{
    m_pBox = new QWidget(pHost);
    auto* outer = new QVBoxLayout(m_pBox);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* body = new QWidget(m_pBox);
    m_pLayout = new QGridLayout(body);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 1);
    auto* title = new QLabel(ToQ(strName), m_pBox);
    title->setAlignment(Qt::AlignHCenter);
    outer->addWidget(title);
    static_cast<QHBoxLayout*>(pHost->layout())->insertWidget(pHost->layout()->count() - 1, m_pBox);
}

namespace {

// A button shows while its command is visible.
void FollowCommandVisibility(QToolButton* b, QAction* a)
{
    QObject::connect(a, &QAction::changed, b, [a, b] {
        if (b->isHidden() == a->isVisible())
            b->setVisible(a->isVisible());
    });
}

}  // namespace

QToolButton* CRibbonPanel::AddButton(UINT nID, LPCTSTR lpszText, BOOL bLarge)
{
    auto* b = new QToolButton(m_pBox);
    QAction* a = m_pBar->NewCommand(nID, lpszText, b);
    b->setDefaultAction(a);
    b->setObjectName(QStringLiteral("command_%1").arg(nID));
    b->setToolButtonStyle(bLarge ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    FollowCommandVisibility(b, a);
    m_pLayout->addWidget(b, 0, m_nColumn++);
    m_controlIds.push_back(nID);
    return b;
}

UINT CRibbonPanel::GetControlID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetControlCount() ? m_controlIds[static_cast<size_t>(nIndex)] : 0;
}

QToolButton* CRibbonPanel::AddSplitButton(UINT nID, LPCTSTR lpszText, const std::vector<std::pair<UINT, CString>>& items)
{
    QToolButton* b = AddButton(nID, lpszText);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    for (const auto& [id, text] : items)
        menu->addAction(m_pBar->NewCommand(id, text.IsEmpty() ? nullptr : text.GetString(), menu));
    b->setMenu(menu);
    return b;
}

void CRibbonPanel::AddGallery(UINT nID, const std::vector<CString>& items, int nColumns)
{
    m_pLayout->addWidget(NewGallery(m_pBox, nID, items, nColumns), 0, m_nColumn++);
    m_controlIds.push_back(nID);
}

QToolButton* CRibbonPanel::AddGalleryButton(UINT nID, LPCTSTR lpszText, UINT nGalleryID,
                                            const std::vector<CString>& items, int cx, int cy)
{
    QToolButton* b = AddButton(nID, lpszText);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    QListWidget* list = NewGallery(menu, nGalleryID, items, 4);
    list->setFixedSize(cx, cy);
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(list);
    menu->addAction(holder);
    // Choosing an item closes the drop-down.
    QObject::connect(list, &QListWidget::itemClicked, menu, [menu] { menu->close(); });
    b->setMenu(menu);
    return b;
}

QListWidget* CRibbonPanel::NewGallery(QWidget* pParent, UINT nID, const std::vector<CString>& items, int nColumns)
{
    auto* list = new QListWidget(pParent);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(true);
    list->setProperty("qv_columns", nColumns);
    list->setObjectName(QStringLiteral("gallery_%1").arg(nID));
    for (const CString& s : items)
        list->addItem(ToQ(s));
    CRibbonBar* bar = m_pBar;
    QObject::connect(list, &QListWidget::itemClicked, list, [bar, list, nID](QListWidgetItem* it) {
        const int row = list->row(it);
        for (auto& sel : bar->m_gallerySel)
            if (sel.first == nID)
                sel.second = row;
        bar->SendCommand(nID);
    });
    m_pBar->m_gallerySel.push_back({nID, -1});
    // The gallery's id is a command like the others: its state follows the route.
    QAction* a = m_pBar->NewCommand(nID, u"", list);
    QObject::connect(a, &QAction::changed, list, [a, list] { list->setEnabled(a->isEnabled()); });
    return list;
}

CRibbonCategory::CRibbonCategory(CRibbonBar* pBar, QWidget* pPage, const CString& strName)
    : m_pBar(pBar), m_pPage(pPage), m_strName(strName)
{
}

CRibbonPanel* CRibbonCategory::GetPanel(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPanelCount() ? m_panels[static_cast<size_t>(nIndex)].get() : nullptr;
}

CRibbonPanel* CRibbonCategory::FindPanel(LPCTSTR lpszName) const
{
    for (const auto& p : m_panels)
        if (p->GetName() == CString(lpszName ? lpszName : u""))
            return p.get();
    return nullptr;
}

CRibbonPanel* CRibbonCategory::AddPanel(LPCTSTR lpszName)
{
    m_panels.push_back(std::unique_ptr<CRibbonPanel>(new CRibbonPanel(m_pBar, m_pPage, lpszName ? CString(lpszName) : CString())));
    return m_panels.back().get();
}

// ---------------------------------------------------------------------------------------
// CRibbonBar

CRibbonBar::CRibbonBar() = default;
CRibbonBar::~CRibbonBar()
{
    if (IsWindow())
        DestroyWindow();
}

QWidget* CRibbonBar::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    m_hWnd->nativeInput = true;
    auto* root = new QWidget(pParent);
    auto* v = new QVBoxLayout(root);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* top = new QHBoxLayout;
    m_pAppButton = new QToolButton(root);
    m_pAppButton->setText(QStringLiteral("File"));
    m_pAppButton->hide();
    QObject::connect(m_pAppButton, &QToolButton::clicked, root, [this] { ShowBackstage(!IsBackstageVisible()); });
    top->addWidget(m_pAppButton);
    m_pQuick = new QToolBar(root);
    m_pQuick->setObjectName(QStringLiteral("quick_access"));
    top->addWidget(m_pQuick);
    top->addStretch(1);
    auto* mini = new QToolButton(root);
    mini->setObjectName(QStringLiteral("minimize"));
    mini->setText(QStringLiteral("^"));
    QObject::connect(mini, &QToolButton::clicked, root, [this] { SetMinimized(!m_bMinimized); });
    top->addWidget(mini);
    m_pTabRow = new QHBoxLayout;
    m_pTabRow->setContentsMargins(0, 0, 0, 0);
    m_pTabRow->setSpacing(0);
    v->addLayout(top);
    m_pTabs = new QTabWidget(root);
    // The tab row's own controls sit at its right end.
    auto* corner = new QWidget(m_pTabs);
    corner->setObjectName(QStringLiteral("tab_row"));
    corner->setLayout(m_pTabRow);
    m_pTabs->setCornerWidget(corner, Qt::TopRightCorner);
    v->addWidget(m_pTabs);
    // The backstage: entries on the left, the open page on the right.
    m_pBackstage = new QWidget(root);
    auto* bh = new QHBoxLayout(m_pBackstage);
    auto* left = new QWidget(m_pBackstage);
    m_pBackstageList = new QVBoxLayout(left);
    m_pBackstageList->addStretch(1);
    bh->addWidget(left);
    m_pBackstagePages = new QStackedWidget(m_pBackstage);
    bh->addWidget(m_pBackstagePages, 1);
    m_pBackstage->hide();
    v->addWidget(m_pBackstage, 1);
    return root;
}

BOOL CRibbonBar::Create(CFrameWnd* pParentWnd, UINT nID)
{
    if (!pParentWnd || !CWnd::Create(u"RibbonBar", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    if (auto* mw = qobject_cast<QMainWindow*>(pParentWnd->GetWidget()))
        mw->setMenuWidget(GetWidget());
    return TRUE;
}

CRibbonCategory* CRibbonBar::GetCategory(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCategoryCount() ? m_categories[static_cast<size_t>(nIndex)].get() : nullptr;
}

QToolButton* CRibbonBar::AddTabRowCommand(UINT nID, LPCTSTR lpszText)
{
    auto* b = new QToolButton(m_pTabs->cornerWidget(Qt::TopRightCorner));
    QAction* a = NewCommand(nID, lpszText, b);
    b->setDefaultAction(a);
    b->setObjectName(QStringLiteral("command_%1").arg(nID));
    b->setAutoRaise(true);
    FollowCommandVisibility(b, a);
    m_pTabRow->addWidget(b);
    return b;
}

QToolButton* CRibbonBar::AddTabRowMenu(LPCTSTR lpszText, const std::vector<std::pair<UINT, CString>>& items)
{
    auto* b = new QToolButton(m_pTabs->cornerWidget(Qt::TopRightCorner));
    b->setText(QString::fromUtf16(lpszText ? lpszText : u""));
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
    auto* menu = new QMenu(b);
    for (const auto& [id, text] : items) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(NewCommand(id, text.IsEmpty() ? nullptr : text.GetString(), menu));
    }
    b->setMenu(menu);
    m_pTabRow->addWidget(b);
    return b;
}

void CRibbonBar::SetCommandVisible(UINT nID, BOOL bVisible)
{
    for (QAction* a : m_commands)
        if (a->data().toUInt() == nID)
            a->setVisible(bVisible != FALSE);
}

BOOL CRibbonBar::IsCommandVisible(UINT nID) const
{
    QAction* a = FindCommand(nID);
    return a && a->isVisible();
}

CRibbonCategory* CRibbonBar::AddCategory(LPCTSTR lpszName, UINT nStringID)
{
    CString name = lpszName ? CString(lpszName) : CString();
    if (!lpszName && nStringID)
        AfxLookupStringResource(nStringID, name);
    auto* page = new QWidget(m_pTabs);
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(2, 2, 2, 2);
    h->addStretch(1);
    m_pTabs->addTab(page, ToQ(name));
    m_categories.push_back(std::unique_ptr<CRibbonCategory>(new CRibbonCategory(this, page, name)));
    return m_categories.back().get();
}

void CRibbonBar::SetActiveCategory(int nIndex)
{
    if (m_pTabs && nIndex >= 0 && nIndex < m_pTabs->count())
        m_pTabs->setCurrentIndex(nIndex);
}

int CRibbonBar::GetActiveCategory() const { return m_pTabs ? m_pTabs->currentIndex() : -1; }

QAction* CRibbonBar::NewCommand(UINT nID, LPCTSTR lpszText, QObject* pOwner)
{
    auto* a = new QAction(Caption(nID, lpszText), pOwner);
    a->setData(nID);
    QObject::connect(a, &QAction::triggered, a, [this, nID] { SendCommand(nID); });
    QObject::connect(a, &QObject::destroyed, GetWidget(), [this, a] { std::erase(m_commands, a); });
    m_commands.push_back(a);
    return a;
}

void CRibbonBar::SendCommand(UINT nID)
{
    if (CFrameWnd* f = GetParentFrame())
        f->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

void CRibbonBar::AddToQuickAccess(UINT nID, LPCTSTR lpszText) { m_pQuick->addAction(NewCommand(nID, lpszText, m_pQuick)); }

void CRibbonBar::SetMinimized(BOOL bMinimize)
{
    m_bMinimized = bMinimize;
    // Only the tab row stays.
    for (int i = 0; i < m_pTabs->count(); ++i)
        m_pTabs->widget(i)->setVisible(!bMinimize && i == m_pTabs->currentIndex());
    m_pTabs->setMaximumHeight(bMinimize ? m_pTabs->tabBar()->sizeHint().height() : QWIDGETSIZE_MAX);
}

void CRibbonBar::SetApplicationButton(LPCTSTR lpszText)
{
    m_pAppButton->setText(QString::fromUtf16(lpszText ? lpszText : u"File"));
    m_pAppButton->show();
}

void CRibbonBar::AddBackstageCommand(UINT nID, LPCTSTR lpszText)
{
    auto* b = new QToolButton(m_pBackstage);
    b->setDefaultAction(NewCommand(nID, lpszText, b));
    // Running an entry closes the backstage.
    QObject::connect(b, &QToolButton::triggered, b, [this] { ShowBackstage(FALSE); });
    m_pBackstageList->insertWidget(m_pBackstageList->count() - 1, b);
}

void CRibbonBar::AddBackstagePage(LPCTSTR lpszName, std::function<CWnd*(CWnd*)> fn)
{
    auto p = std::make_unique<Page>();
    p->strName = lpszName ? CString(lpszName) : CString();
    p->make = std::move(fn);
    auto* b = new QToolButton(m_pBackstage);
    b->setText(ToQ(p->strName));
    b->setCheckable(true);
    const CString name = p->strName;
    QObject::connect(b, &QToolButton::clicked, b, [this, name] { OpenBackstagePage(name.GetString()); });
    m_pBackstageList->insertWidget(m_pBackstageList->count() - 1, b);
    m_pages.push_back(std::move(p));
}

CWnd* CRibbonBar::OpenBackstagePage(LPCTSTR lpszName)
{
    for (auto& p : m_pages) {
        if (p->strName != CString(lpszName ? lpszName : u""))
            continue;
        if (!p->host) {
            // Made on first use: a host window in the backstage, the content inside it.
            p->host = std::make_unique<CWnd>();
            p->host->Create(nullptr, p->strName.GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), this, 0);
            p->nStack = m_pBackstagePages->addWidget(p->host->GetWidget());
            if (p->make)
                p->content = p->make(p->host.get());
        }
        if (m_pShownPage != p.get())
            LeaveShownPage();
        ShowBackstage(TRUE);
        m_pBackstagePages->setCurrentIndex(p->nStack);
        m_pShownPage = p.get();
        if (p->content)
            p->content->SendMessage(WM_RIBBON_PAGE_ACTIVATE);
        return p->content ? p->content : p->host.get();
    }
    return nullptr;
}

void CRibbonBar::LeaveShownPage()
{
    Page* p = m_pShownPage;
    m_pShownPage = nullptr;
    if (p && p->content)
        p->content->SendMessage(WM_RIBBON_PAGE_DEACTIVATE);
}

void CRibbonBar::ShowBackstage(BOOL bShow)
{
    if (!bShow)
        LeaveShownPage();
    m_pBackstage->setVisible(bShow != FALSE);
    m_pTabs->setVisible(!bShow);
}

BOOL CRibbonBar::IsBackstageVisible() const { return m_pBackstage && !m_pBackstage->isHidden(); }

BOOL CRibbonBar::SetTheme(LPCTSTR lpszTheme)
{
    const QString name = QString::fromUtf16(lpszTheme ? lpszTheme : u"");
    const char* sheet = ThemeSheet(name);
    if (!sheet)
        return FALSE;
    GetWidget()->setStyleSheet(QString::fromLatin1(sheet));
    m_strTheme = lpszTheme;
    return TRUE;
}

void CRibbonBar::SetThemeStyleSheet(LPCTSTR lpszStyleSheet)
{
    GetWidget()->setStyleSheet(QString::fromUtf16(lpszStyleSheet ? lpszStyleSheet : u""));
    m_strTheme = u"custom";
}

void CRibbonBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    const std::vector<QAction*> items = m_commands;
    UINT index = 0;
    for (QAction* a : items) {
        CCmdUI ui;
        ui.m_nID = a->data().toUInt();
        ui.m_nIndex = index++;
        ui.m_pOther = a;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

int CRibbonBar::GetGallerySelection(UINT nID) const
{
    for (const auto& s : m_gallerySel)
        if (s.first == nID)
            return s.second;
    return -1;
}

QAction* CRibbonBar::FindCommand(UINT nID) const
{
    for (QAction* a : m_commands)
        if (a->data().toUInt() == nID)
            return a;
    return nullptr;
}

/*
 * Builds the ribbon from Qt widgets: tabbed categories of panels, a quick access bar, a tab row
 * with its own controls and a backstage laid over the frame. Every command is a QAction made by
 * NewCommand, listed in m_commands and sent to the parent frame as WM_COMMAND when triggered.
 * OnUpdateCmdUI walks the same list to refresh the commands' state, and buttons and menus showing
 * an action follow it. A category's page reports its width on each resize, and the category then
 * folds panels from the right until the rest fit. The window must exist before commands,
 * categories or backstage entries are added.
 */
#include "ribbon.h"
#include "qtext_p.h"

#include "frame.h"
#include "wnd_p.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QPainter>
#include <QPixmap>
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

#include <algorithm>
#include <cstdlib>

namespace {

// A drop-down button whose menu closed with the pointer elsewhere leaves no highlight: the
// menu's grab kept the button from hearing the pointer leave.
void SetDropDownMenu(QToolButton* pButton, QMenu* pMenu)
{
    pButton->setMenu(pMenu);
    QObject::connect(pMenu, &QMenu::aboutToHide, pButton, [pButton] {
        // Waits for the next pass of the event loop, when the menu has finished hiding. With the
        // button as context, the call is dropped if the button is deleted before then.
        QTimer::singleShot(0, pButton, [pButton] {
            // With the pointer still over the button the highlight is right and stays.
            if (pButton->rect().contains(pButton->mapFromGlobal(QCursor::pos())))
                return;
            pButton->setAttribute(Qt::WA_UnderMouse, false);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(pButton, &leave);
            pButton->update();
        });
    });
}

}  // namespace

IMPLEMENT_DYNAMIC(CRibbonBar, CWnd)

namespace {

// A category's page: its width decides which panels collapse.
class RibbonPage : public QWidget {
public:
    using QWidget::QWidget;
    // Set by AddCategory to call the category's FitToWidth; until then a resize changes no panel.
    std::function<void(int)> onResize;
    // Any width (panels collapse), the full height of its panels.
    QSize minimumSizeHint() const override { return QSize(0, layout() ? layout()->sizeHint().height() : 0); }
    // The height comes from the layout, as in minimumSizeHint, so the tab widget does not squeeze
    // the panels vertically.
    QSize sizeHint() const override { return QSize(QWidget::sizeHint().width(), minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        if (onResize)
            onResize(width());
    }
};

// The caption of a command: the given text, else the string table's (its tooltip part).
QString Caption(UINT nID, LPCTSTR lpszText)
{
    // An empty text that is not null counts as given and yields an empty caption, for which
    // NewCommand makes no icon. NewGallery relies on this.
    if (lpszText)
        return QString::fromUtf16(lpszText);
    CString s;
    // Without a string table entry the id itself, written as a number, is the caption.
    if (!AfxLookupStringResource(nID, s))
        return QString::number(nID);
    const QString t = ToQ(s);
    // The entry "Opens a file\nOpen" gives "Open"; an entry without a line break is the caption as
    // a whole.
    const qsizetype nl = t.indexOf(u'\n');
    return nl >= 0 ? t.mid(nl + 1) : t;
}

// A split button's caption makes way for its drop-down part.
#define QV_SPLIT_BUTTON_SHEET "QToolButton[popupMode=\"1\"]{padding-right:15px}QToolButton::menu-button{width:13px}"
// A disabled command's caption in grey, whatever colour the enabled ones have.
#define QV_DISABLED_BUTTON_SHEET "QToolButton:disabled{color:#8d8d8d}"

// The sheet of a built-in theme, matched by its exact name including case, or null for any other
// name, which SetTheme reports as FALSE. The macros are joined to the neighbouring literals at
// compile time, so each result is one static string that nobody frees.
const char* ThemeSheet(const QString& name)
{
    // Flat buttons with a small padding; a line between panels.
    if (name == u"Blue")
        return "QTabWidget::pane{background:#dfe9f5;border:1px solid #8db2e3}"
               "QToolButton{background:#dfe9f5;color:#15428b;border:1px solid transparent;padding:1px 3px}"
               "QToolButton:hover{background:#ffe7a2;border-color:#e3b14a}QWidget#panel{border-right:1px solid #a9c3e2}"
               QV_SPLIT_BUTTON_SHEET QV_DISABLED_BUTTON_SHEET;
    if (name == u"Silver")
        return "QTabWidget::pane{background:#eceef2;border:1px solid #a5acb5}"
               "QToolButton{background:#eceef2;color:#353535;border:1px solid transparent;padding:1px 3px}"
               "QToolButton:hover{background:#fdeeb3;border-color:#e3b14a}QWidget#panel{border-right:1px solid #c5cad1}"
               QV_SPLIT_BUTTON_SHEET QV_DISABLED_BUTTON_SHEET;
    // The dark theme brings its own lighter grey for disabled captions and therefore leaves out
    // the shared disabled rule.
    if (name == u"Black")
        return "QTabWidget::pane{background:#535353;border:1px solid #3b3b3b}"
               "QToolButton{background:#535353;color:#ffffff;border:1px solid transparent;padding:1px 3px}"
               "QToolButton:hover{background:#7a7a7a;border-color:#9a9a9a}QWidget#panel{border-right:1px solid #6a6a6a}"
               "QToolButton:disabled{color:#a8a8a8}" QV_SPLIT_BUTTON_SHEET;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Panels and categories

CRibbonPanel::CRibbonPanel(CRibbonBar* pBar, QWidget* pHost, const CString& strName) : m_pBar(pBar), m_strName(strName)
{
    m_pBox = new QWidget(pHost);
    // The theme sheets select "QWidget#panel" to draw the line between panels; under another name
    // the line would be lost.
    m_pBox->setObjectName(QStringLiteral("panel"));
    m_pBox->setAttribute(Qt::WA_StyledBackground);
    auto* outer = new QVBoxLayout(m_pBox);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(1);
    m_pBody = new QWidget(m_pBox);
    m_pLayout = new QGridLayout(m_pBody);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(1);
    outer->addWidget(m_pBody, 1);
    // The collapsed form: one button with the panel's name whose drop-down holds its commands.
    m_pCollapsed = new QToolButton(m_pBox);
    m_pCollapsed->setObjectName(QStringLiteral("collapsed_panel"));
    m_pCollapsed->setText(ToQ(strName));
    m_pCollapsed->setToolTip(ToQ(strName));
    m_pCollapsed->setPopupMode(QToolButton::InstantPopup);
    m_pCollapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Its picture is the first command's (see NewPanelButton).
    m_pCollapsed->setIconSize(QSize(32, 32));
    m_pCollapsedMenu = new QMenu(m_pCollapsed);
    // Connected while the menu is still empty; NewPanelButton adds each command to it later.
    SetDropDownMenu(m_pCollapsed, m_pCollapsedMenu);
    m_pCollapsed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The body and this button take turns in the same layout, and SetCollapsed switches between
    // them. A new panel starts expanded.
    m_pCollapsed->hide();
    outer->addWidget(m_pCollapsed, 1, Qt::AlignHCenter);
    m_pTitle = new QLabel(ToQ(strName), m_pBox);
    m_pTitle->setAlignment(Qt::AlignHCenter);
    outer->addWidget(m_pTitle);
    // The host's layout has to be a QHBoxLayout that ends in a stretch, as AddCategory makes it.
    // Inserting at count() - 1 puts the panel before that stretch, so panels stand in the order
    // they were added, packed to the left.
    static_cast<QHBoxLayout*>(pHost->layout())->insertWidget(pHost->layout()->count() - 1, m_pBox);
}

namespace {

// A large button's caption on two lines, broken at the space nearest its middle.
QString TwoLineCaption(const QString& caption)
{
    const QString text = QString(caption).remove(u'&');
    // For "Save All Files", 14 characters with spaces at 4 and 8, the distances are |14 - 8| = 6
    // and |14 - 16| = 2, so the break falls at 8: "Save All" over "Files". On a tie the earlier
    // space stays, since only a smaller distance replaces it.
    qsizetype nBest = -1;
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1))
        if (nBest < 0 || std::abs(text.size() - 2 * i) < std::abs(text.size() - 2 * nBest))
            nBest = i;
    if (nBest < 0)
        return text;
    return text.left(nBest) + u'\n' + text.mid(nBest + 1);
}

}  // namespace

// Makes the large form of a command's button and enters the command in the collapsed menu as well.
// The caller places the button in the grid and records its id.
QToolButton* CRibbonPanel::NewPanelButton(QAction* a, UINT nID)
{
    // The button shows the icon text while a menu shows the text, so the line break appears on the
    // button only and the collapsed menu keeps a one-line caption.
    a->setIconText(TwoLineCaption(a->text()));
    auto* b = new QToolButton(m_pBody);
    b->setDefaultAction(a);
    b->setObjectName(QStringLiteral("command_%1").arg(nID));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    // Never narrower than its caption.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pCollapsedMenu->addAction(a);
    // The id is recorded after this method returns, so the list is still empty here for the
    // panel's first control, whose picture the collapsed button takes.
    if (m_controlIds.empty())
        m_pCollapsed->setIcon(a->icon());
    return b;
}

void CRibbonPanel::SetCollapsed(BOOL bCollapsed)
{
    // FitToWidth sets the state of its panels on every resize; without a change there is nothing
    // to lay out again.
    if (m_bCollapsed == bCollapsed)
        return;
    m_bCollapsed = bCollapsed;
    // The collapsed button carries the panel's name itself.
    m_pBody->setVisible(!bCollapsed);
    m_pTitle->setVisible(!bCollapsed);
    m_pCollapsed->setVisible(bCollapsed != FALSE);
}

// Measured from the body's layout and the title's hint rather than from current sizes, so the
// value holds while the panel is collapsed too. FitToWidth needs it then to decide whether the
// panel can open again.
int CRibbonPanel::GetExpandedWidth() const
{
    const QMargins m = m_pBox->layout()->contentsMargins();
    return std::max(m_pLayout->sizeHint().width(), m_pTitle->sizeHint().width()) + m.left() + m.right();
}

// Like the expanded width, this comes from a size hint and can be asked for while the button is
// hidden.
int CRibbonPanel::GetCollapsedWidth() const
{
    const QMargins m = m_pBox->layout()->contentsMargins();
    return m_pCollapsed->sizeHint().width() + m.left() + m.right();
}

namespace {

// A button shows while its command is visible.
void FollowCommandVisibility(QToolButton* b, QAction* a)
{
    // The action signals every kind of change, not just visibility. isHidden() equal to
    // isVisible() means that button and command disagree, so setVisible runs only when something
    // has to change. The connection ends with the button.
    QObject::connect(a, &QAction::changed, b, [a, b] {
        if (b->isHidden() == a->isVisible())
            b->setVisible(a->isVisible());
    });
}

}  // namespace

// Adds a command as a button in the next column of the panel's single row. The other kinds of
// button start from this one and then add their menu, so their id is recorded and their visibility
// followed here.
QToolButton* CRibbonPanel::AddButton(UINT nID, LPCTSTR lpszText, BOOL bLarge)
{
    QAction* a = m_pBar->NewCommand(nID, lpszText, m_pBody);
    QToolButton* b = NewPanelButton(a, nID);
    if (!bLarge) {
        // A small button has its caption on one line beside the picture, so the two-line icon text
        // from NewPanelButton is replaced.
        a->setIconText(QString(a->text()).remove(u'&'));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
    }
    FollowCommandVisibility(b, a);
    m_pLayout->addWidget(b, 0, m_nColumn++);
    m_controlIds.push_back(nID);
    return b;
}

UINT CRibbonPanel::GetControlID(int nIndex) const
{
    // Any index outside the list, negative ones included, gives 0.
    return nIndex >= 0 && nIndex < GetControlCount() ? m_controlIds[static_cast<size_t>(nIndex)] : 0;
}

// Adds a button whose main part runs nID and whose arrow opens the items. The same actions serve
// the drop-down and the collapsed form, so a change to a command's state shows in both.
QToolButton* CRibbonPanel::AddSplitButton(UINT nID, LPCTSTR lpszText, const std::vector<std::pair<UINT, CString>>& items)
{
    QToolButton* b = AddButton(nID, lpszText);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    // An empty item text is passed as null, which makes Caption take the text from the string
    // table.
    for (const auto& [id, text] : items)
        menu->addAction(m_pBar->NewCommand(id, text.IsEmpty() ? nullptr : text.GetString(), menu));
    SetDropDownMenu(b, menu);
    // Folded, the group's menu offers the button's items as a sub-menu, led by the button's
    // own command unless the items hold it already.
    QAction* pOwn = b->defaultAction();
    auto* sub = new QMenu(pOwn->text(), m_pCollapsedMenu);
    sub->setIcon(pOwn->icon());
    // With nID among the items, adding the button's own action too would list that command twice.
    if (std::none_of(items.begin(), items.end(), [nID](const auto& item) { return item.first == nID; }))
        sub->addAction(pOwn);
    sub->addActions(menu->actions());
    // The sub-menu is inserted before the plain entry and that entry is removed afterwards. The
    // order matters, because the entry marks the place: removed first, it could not hold the
    // position.
    m_pCollapsedMenu->insertMenu(pOwn, sub);
    m_pCollapsedMenu->removeAction(pOwn);
    return b;
}

// Adds a button whose arrow lists the frame's child windows. The list is built anew at each
// opening, so no code has to track windows that open, close or change title.
QToolButton* CRibbonPanel::AddWindowListButton(UINT nID, LPCTSTR lpszText, UINT nFirstWindowID)
{
    QToolButton* b = AddButton(nID, lpszText);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    CRibbonBar* bar = m_pBar;
    // Filled as it opens: one entry per child window, the active one checked.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [bar, menu, nFirstWindowID] {
        menu->clear();
        // Under a frame that is not an MDI frame the menu stays empty.
        auto* mdi = dynamic_cast<CMDIFrameWnd*>(bar->GetParentFrame());
        if (!mdi)
            return;
        const CMDIChildWnd* pActive = mdi->MDIGetActive();
        UINT nEntry = nFirstWindowID;
        for (CMDIChildWnd* pChild : mdi->GetChildFrames()) {
            QAction* a = menu->addAction(ToQ(pChild->GetWindowText()));
            // Entries carry consecutive numbers as data: with nFirstWindowID 500, the first three
            // windows get 500, 501 and 502. They are not made by NewCommand, so choosing one
            // activates the window directly and sends no WM_COMMAND.
            a->setData(nEntry++);
            a->setCheckable(true);
            a->setChecked(pChild == pActive);
            // The handle is kept instead of the window pointer because the child may be gone by
            // the time the entry is chosen; the handler checks it before FromHandle.
            const HWND h = pChild->GetSafeHwnd();
            QObject::connect(a, &QAction::triggered, menu, [mdi, h] {
                if (CWnd::IsWindowHandle(h))
                    mdi->MDIActivate(CWnd::FromHandle(h));
            });
        }
    });
    SetDropDownMenu(b, menu);
    // Folded, the group's menu offers the button's command and the window list as a sub-menu.
    QAction* pOwn = b->defaultAction();
    auto* sub = new QMenu(pOwn->text(), m_pCollapsedMenu);
    sub->setIcon(pOwn->icon());
    // Emitting the button menu's signal runs its filling code at once, so its actions are current
    // when they are copied here. The own command goes in first, since clear() has just emptied the
    // sub-menu.
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, menu, pOwn] {
        emit menu->aboutToShow();
        sub->clear();
        sub->addAction(pOwn);
        sub->addActions(menu->actions());
    });
    m_pCollapsedMenu->insertMenu(pOwn, sub);
    m_pCollapsedMenu->removeAction(pOwn);
    return b;
}

// Puts the item list straight into the panel, in the next column, where AddGalleryButton puts it
// in a drop-down.
void CRibbonPanel::AddGallery(UINT nID, const std::vector<CString>& items, int nColumns)
{
    m_pLayout->addWidget(NewGallery(m_pBox, nID, items, nColumns), 0, m_nColumn++);
    m_controlIds.push_back(nID);
}

// Two ids are at work: nID is the button's own command, while nGalleryID is sent when an item is
// chosen and is the one to pass to GetGallerySelection.
QToolButton* CRibbonPanel::AddGalleryButton(UINT nID, LPCTSTR lpszText, UINT nGalleryID,
                                            const std::vector<CString>& items, int cx, int cy)
{
    QToolButton* b = AddButton(nID, lpszText);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    QListWidget* list = NewGallery(menu, nGalleryID, items, 4);
    list->setFixedSize(cx, cy);
    // A menu holds actions only, so the list is wrapped in a QWidgetAction, which takes ownership
    // of it.
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(list);
    menu->addAction(holder);
    // Choosing an item closes the drop-down.
    QObject::connect(list, &QListWidget::itemClicked, menu, [menu] { menu->close(); });
    SetDropDownMenu(b, menu);
    return b;
}

// Makes the item list shared by both kinds of gallery. A click stores the row and sends the
// gallery's id as a command, so a handler learns which item was meant by calling
// GetGallerySelection.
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
        // The row is stored before the command is sent, so the handler already reads the new
        // choice. Every entry with this id is set, which keeps several galleries of one id in
        // step.
        for (auto& sel : bar->m_gallerySel)
            if (sel.first == nID)
                sel.second = row;
        bar->SendCommand(nID);
    });
    // Minus one stands for "nothing chosen yet" until the first click.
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
    // An index out of range gives null.
    return nIndex >= 0 && nIndex < GetPanelCount() ? m_panels[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Names are compared whole, and null is taken as the empty name. Among panels of equal name the
// one added first is returned.
CRibbonPanel* CRibbonCategory::FindPanel(LPCTSTR lpszName) const
{
    for (const auto& p : m_panels)
        if (p->GetName() == CString(lpszName ? lpszName : u""))
            return p.get();
    return nullptr;
}

// Decides which panels fold at the given page width. Take expanded widths 120, 100 and 80, 40 each
// when collapsed, spacing 6 and margins of 2: a page of 250 leaves 246 against a total of 318.
// Folding the last panel gives 278 and folding the second 218, so the first stays open. The widths
// do not depend on the current state, so widening the page opens panels again by the same rule.
void CRibbonCategory::FitToWidth(int nWidth)
{
    const QMargins m = m_pPage->layout()->contentsMargins();
    // A layout can report a negative spacing when the style gives none; counted as it is, it would
    // make the total too small.
    const int nSpacing = std::max(m_pPage->layout()->spacing(), 0);
    int nAvail = nWidth - m.left() - m.right();
    std::vector<int> expanded, collapsed;
    int nTotal = 0;
    for (const auto& p : m_panels) {
        expanded.push_back(p->GetExpandedWidth());
        collapsed.push_back(p->GetCollapsedWidth());
        nTotal += expanded.back() + nSpacing;
    }
    std::vector<bool> fold(m_panels.size(), false);
    // Runs from the last panel to the first and stops as soon as the rest fits. If even that is
    // not enough, every panel ends up folded.
    for (std::size_t i = m_panels.size(); i-- > 0 && nTotal > nAvail;) {
        fold[i] = true;
        nTotal -= expanded[i] - collapsed[i];
    }
    // Applied after all the choices are made, so each panel changes state at most once per call.
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->SetCollapsed(fold[i] ? TRUE : FALSE);
}

CRibbonPanel* CRibbonCategory::AddPanel(LPCTSTR lpszName)
{
    // The vector holds pointers, so a panel returned earlier keeps its address when more are
    // added.
    m_panels.push_back(std::unique_ptr<CRibbonPanel>(new CRibbonPanel(m_pBar, m_pPage, lpszName ? CString(lpszName) : CString())));
    return m_panels.back().get();
}

// ---------------------------------------------------------------------------------------
// CRibbonBar

CRibbonBar::CRibbonBar() : m_pLifetime(std::make_unique<QObject>()) {}
// The window goes while the members still exist, because handlers of its widgets use them, such as
// the one that takes a destroyed action out of m_commands.
CRibbonBar::~CRibbonBar()
{
    if (IsWindow())
        DestroyWindow();
}

// Builds the whole widget tree: the top row, the tabs with their corner controls and the hidden
// backstage. The members set here are what the Add methods work on, so those need the window to
// exist.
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
    // The button toggles: a second click closes the backstage, which stays reachable because the
    // backstage begins below this row.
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
    // The backstage: a column of entries on the left, the open page beside it. It lies over the
    // frame's whole window below the top row (see Create), so nothing under it moves.
    m_pBackstage = new QWidget(root);
    // The sheet below selects by the names "backstage" and "backstage_list", which keeps its
    // colours off the other buttons of the bar.
    m_pBackstage->setObjectName(QStringLiteral("backstage"));
    m_pBackstage->setAttribute(Qt::WA_StyledBackground);
    m_pBackstage->setStyleSheet(QStringLiteral(
        "QWidget#backstage{background:#ffffff}QWidget#backstage_list{background:#2b579a}"
        "QWidget#backstage_list QToolButton{color:#ffffff;background:transparent;border:none;padding:7px 14px;"
        "text-align:left}QWidget#backstage_list QToolButton:hover{background:#3e6db5}"
        "QWidget#backstage_list QToolButton:checked{background:#173f78}"
        "QWidget#backstage_list QToolButton:disabled{color:#9fb6dc}"));
    auto* bh = new QHBoxLayout(m_pBackstage);
    bh->setContentsMargins(0, 0, 0, 0);
    bh->setSpacing(0);
    auto* left = new QWidget(m_pBackstage);
    left->setObjectName(QStringLiteral("backstage_list"));
    left->setAttribute(Qt::WA_StyledBackground);
    left->setMinimumWidth(170);
    m_pBackstageList = new QVBoxLayout(left);
    m_pBackstageList->setContentsMargins(0, 8, 0, 8);
    m_pBackstageList->setSpacing(0);
    // The stretch pushes the entries to the top. AddBackstageCommand and AddBackstagePage insert
    // before it, so it has to remain the last item.
    m_pBackstageList->addStretch(1);
    bh->addWidget(left);
    m_pBackstagePages = new QStackedWidget(m_pBackstage);
    bh->addWidget(m_pBackstagePages, 1);
    m_pBackstage->hide();
    return root;
}

namespace {

// Keeps the backstage over the frame's window below the ribbon's top row.
class BackstagePlacer : public QObject {
public:
    // Being a child of the backstage, the placer is deleted with it and needs no owner of its own.
    BackstagePlacer(QWidget* pFrame, QWidget* pBackstage, QWidget* pTopRow)
        : QObject(pBackstage), m_pFrame(pFrame), m_pBackstage(pBackstage), m_pTopRow(pTopRow)
    {
        pFrame->installEventFilter(this);
        pBackstage->installEventFilter(this);
    }
    void Place()
    {
        // mapTo needs the frame's widget to be an ancestor of the top row. A button 24 high at the
        // frame's upper edge gives 24 + 2 = 26, so in a frame 600 high the backstage covers the
        // lower 574.
        const int nTop = m_pTopRow->mapTo(m_pFrame, QPoint(0, m_pTopRow->height())).y() + 2;
        m_pBackstage->setGeometry(0, nTop, m_pFrame->width(), std::max(m_pFrame->height() - nTop, 0));
        m_pBackstage->raise();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The frame's resize and the backstage's own showing are the two moments at which its
        // geometry is set.
        if ((o == m_pFrame && e->type() == QEvent::Resize) || (o == m_pBackstage && e->type() == QEvent::Show))
            Place();
        // False lets the watched widget handle the event as usual.
        return false;
    }

private:
    QWidget* m_pFrame;
    QWidget* m_pBackstage;
    QWidget* m_pTopRow;
};

}  // namespace

BOOL CRibbonBar::Create(CFrameWnd* pParentWnd, UINT nID)
{
    if (!pParentWnd || !CWnd::Create(u"RibbonBar", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Needs a QMainWindow for the placing. With another parent widget the backstage stays inside
    // the bar's own widget.
    if (auto* mw = qobject_cast<QMainWindow*>(pParentWnd->GetWidget())) {
        // The bar joins the main window first, because the placer maps positions from the top row
        // to that window.
        mw->setMenuWidget(GetWidget());
        m_pBackstage->setParent(mw);
        m_pBackstage->hide();
        new BackstagePlacer(mw, m_pBackstage, m_pAppButton);
    }
    return TRUE;
}

CRibbonCategory* CRibbonBar::GetCategory(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCategoryCount() ? m_categories[static_cast<size_t>(nIndex)].get() : nullptr;
}

// Adds a small command button at the right end of the tab row, where it stays in reach whichever
// category is open.
QToolButton* CRibbonBar::AddTabRowCommand(UINT nID, LPCTSTR lpszText)
{
    auto* b = new QToolButton(m_pTabs->cornerWidget(Qt::TopRightCorner));
    QAction* a = NewCommand(nID, lpszText, b);
    b->setDefaultAction(a);
    b->setObjectName(QStringLiteral("command_%1").arg(nID));
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(16, 16));
    FollowCommandVisibility(b, a);
    m_pTabRow->addWidget(b);
    return b;
}

// Adds a button that only opens a menu and has no command of its own. An item with id 0 becomes a
// separator, and an empty text is looked up in the string table.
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
    SetDropDownMenu(b, menu);
    m_pTabRow->addWidget(b);
    return b;
}

// One id can have several actions, for instance one in a panel and one in the quick access bar, so
// all of them are set. The buttons follow through FollowCommandVisibility.
void CRibbonBar::SetCommandVisible(UINT nID, BOOL bVisible)
{
    for (QAction* a : m_commands)
        if (a->data().toUInt() == nID)
            a->setVisible(bVisible != FALSE);
}

// Reads the first action of the id; an id without a command counts as not visible.
BOOL CRibbonBar::IsCommandVisible(UINT nID) const
{
    QAction* a = FindCommand(nID);
    return a && a->isVisible();
}

CRibbonCategory* CRibbonBar::AddCategory(LPCTSTR lpszName, UINT nStringID)
{
    CString name = lpszName ? CString(lpszName) : CString();
    // The string table is asked only when no text is given, so an explicit name wins over
    // nStringID.
    if (!lpszName && nStringID)
        AfxLookupStringResource(nStringID, name);
    auto* page = new RibbonPage(m_pTabs);
    auto* h = new QHBoxLayout(page);
    h->setContentsMargins(2, 2, 2, 2);
    // The page fits any width: its panels collapse instead.
    h->setSizeConstraint(QLayout::SetNoConstraint);
    // Panels are inserted before this stretch, which takes up the spare width to their right.
    h->addStretch(1);
    page->setMinimumWidth(0);
    m_pTabs->addTab(page, ToQ(name));
    m_categories.push_back(std::unique_ptr<CRibbonCategory>(new CRibbonCategory(this, page, name)));
    CRibbonCategory* pCategory = m_categories.back().get();
    // The raw pointer stays good as more categories are added, since the vector stores pointers
    // and not the categories themselves.
    page->onResize = [pCategory](int nWidth) { pCategory->FitToWidth(nWidth); };
    return pCategory;
}

void CRibbonBar::SetActiveCategory(int nIndex)
{
    // An index out of range is ignored and the current tab stays.
    if (m_pTabs && nIndex >= 0 && nIndex < m_pTabs->count())
        m_pTabs->setCurrentIndex(nIndex);
}

int CRibbonBar::GetActiveCategory() const { return m_pTabs ? m_pTabs->currentIndex() : -1; }

QIcon CRibbonBar::MakeTileIcon(UINT nID, const CString& strCaption)
{
    // A rounded tile in a colour of the command and the initials of the caption's first words.
    const QString caption = ToQ(strCaption).remove(u'&');
    // "Save All Files" gives "SA". A word that begins with neither a letter nor a digit is passed
    // over, so "- Zoom" gives "Z".
    QString initials;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (initials.size() == 2)
            break;
        if (word.at(0).isLetterOrNumber())
            initials += word.at(0).toUpper();
    }
    // The colour depends on the id and the caption alone, so a command looks the same in each run.
    // The unsigned arithmetic wraps on overflow, and the remainder by 360 gives a hue from 0 to
    // 359.
    uint nHash = nID * 2654435761u;
    for (QChar c : caption)
        nHash = nHash * 31u + c.unicode();
    const QColor fill = QColor::fromHsv(static_cast<int>(nHash % 360u), 120, 185);
    QIcon icon;
    // The two sizes match the small and the large buttons, so neither has to scale the picture.
    for (int n : {16, 32}) {
        QPixmap pm(n, n);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(fill.darker(140), 1));
        p.setBrush(fill);
        // Shifted by half a pixel, the one-pixel outline falls on whole pixels and stays sharp.
        p.drawRoundedRect(QRectF(0.5, 0.5, n - 1, n - 1), n / 6.0, n / 6.0);
        QFont font = QApplication::font();
        font.setBold(true);
        font.setPixelSize(n == 16 ? 9 : (initials.size() > 1 ? 14 : 18));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, n, n), Qt::AlignCenter, initials.isEmpty() ? QStringLiteral("?") : initials);
        // The painter has to let go of the pixmap before the icon takes it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// A command's tooltip: its title in bold over its description, 2 pixels inside, in the bars'
// font, at most 180 pixels wide (a longer description wraps).
static QString RibbonToolTip(const QString& strTitle, const QString& strDescription, const QFont& font)
{
    constexpr int kMaxWidth = 180, kMargin = 2;
    QFont bold(font);
    bold.setBold(true);
    // The wider of the two lines plus both margins. A line of 150 gives 154 and leaves the table
    // its natural width; one of 200 gives 204, above 180, so the width is fixed and the text
    // wraps.
    const int nNatural = std::max(QFontMetrics(bold).horizontalAdvance(strTitle),
                                  QFontMetrics(font).horizontalAdvance(strDescription)) +
                         2 * kMargin;
    // Escaped because the tooltip is rich text, where a caption with "<" or "&" would be read as
    // markup.
    QString strBody = QStringLiteral("<b>%1</b>").arg(strTitle.toHtmlEscaped());
    if (!strDescription.isEmpty())
        strBody += QStringLiteral("<br>") + strDescription.toHtmlEscaped();
    const QString strWidth = nNatural > kMaxWidth ? QStringLiteral(" width=\"%1\"").arg(kMaxWidth) : QString();
    // The body is filled in last, so a "%1" within a caption or description is not taken for a
    // place marker by a later arg().
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"%1\"%2 style=\"font-family:'%3'; font-size:%4pt\">"
                          "<tr><td>%5</td></tr></table>")
        .arg(kMargin)
        .arg(strWidth, font.family())
        .arg(font.pointSizeF())
        .arg(strBody);
}

// The one place where the bar's commands are made, whether for buttons, menus, galleries or the
// backstage. The owner decides how long the action lives: when it goes, the action goes too and
// leaves m_commands by itself.
QAction* CRibbonBar::NewCommand(UINT nID, LPCTSTR lpszText, QObject* pOwner)
{
    const QString caption = Caption(nID, lpszText);
    auto* a = new QAction(caption, pOwner);
    a->setData(nID);
    // The tooltip: the caption as its title over the string table's description line.
    CString strEntry;
    QString strDescription;
    // The part before the line break is the description: "Opens a file\nOpen" shows "Opens a file"
    // under the title. An entry without a break has only a caption, so no description is taken
    // from it.
    if (nID && AfxLookupStringResource(nID, strEntry) && ToQ(strEntry).contains(u'\n'))
        strDescription = ToQ(strEntry).section(u'\n', 0, 0);
    if (!caption.isEmpty() || !strDescription.isEmpty())
        a->setToolTip(RibbonToolTip(QString(caption).remove(u'&'), strDescription, GetWidget()->font()));
    if (!caption.isEmpty()) {
        // The program's icon source is asked first; a null icon, or no source at all, leads to a
        // drawn tile.
        QIcon icon = m_iconSource ? m_iconSource(nID) : QIcon();
        a->setIcon(icon.isNull() ? MakeTileIcon(nID, FromQ(caption)) : icon);
    }
    QObject::connect(a, &QAction::triggered, a, [this, nID] { SendCommand(nID); });
    // Keeps dead pointers out of the list that FindCommand and OnUpdateCmdUI walk. The handler
    // only compares the pointer, since the action is already being destroyed.
    QObject::connect(a, &QObject::destroyed, GetWidget(), [this, a] { std::erase(m_commands, a); });
    m_commands.push_back(a);
    return a;
}

// Goes through the frame's message route, so a ribbon command reaches the same WM_COMMAND handling
// as one sent from elsewhere. Without a parent frame nothing is sent.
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
    // Capped at the height of the tab bar, the widget gives the rest of its space back to the
    // frame; QWIDGETSIZE_MAX lifts the cap again.
    m_pTabs->setMaximumHeight(bMinimize ? m_pTabs->tabBar()->sizeHint().height() : QWIDGETSIZE_MAX);
}

void CRibbonBar::SetApplicationButton(LPCTSTR lpszText)
{
    m_pAppButton->setText(QString::fromUtf16(lpszText ? lpszText : u"File"));
    // NewWidget hides the button, so it appears only in a program that calls this method.
    m_pAppButton->show();
}

namespace {

// An entry of the backstage's column: the whole width, its picture beside the text.
void ShapeBackstageEntry(QToolButton* b)
{
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(16, 16));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace

void CRibbonBar::AddBackstageCommand(UINT nID, LPCTSTR lpszText)
{
    auto* b = new QToolButton(m_pBackstage);
    b->setDefaultAction(NewCommand(nID, lpszText, b));
    ShapeBackstageEntry(b);
    // Running an entry closes the backstage, unless the command (Exit) took the bar away.
    QObject::connect(b, &QToolButton::triggered, m_pLifetime.get(), [this] { ShowBackstage(FALSE); });
    // Placed before the closing stretch, so entries keep the order in which they were added.
    m_pBackstageList->insertWidget(m_pBackstageList->count() - 1, b);
}

// Only the entry in the column is made here. The page's content waits for its first opening, when
// OpenBackstagePage calls fn; a null fn leaves just the empty host window.
void CRibbonBar::AddBackstagePage(LPCTSTR lpszName, std::function<CWnd*(CWnd*)> fn)
{
    auto p = std::make_unique<Page>();
    p->strName = lpszName ? CString(lpszName) : CString();
    p->make = std::move(fn);
    auto* b = new QToolButton(m_pBackstage);
    b->setText(ToQ(p->strName));
    b->setCheckable(true);
    ShapeBackstageEntry(b);
    p->pButton = b;
    // The handler holds its own copy of the name and looks the page up at each click.
    const CString name = p->strName;
    QObject::connect(b, &QToolButton::clicked, b, [this, name] { OpenBackstagePage(name.GetString()); });
    m_pBackstageList->insertWidget(m_pBackstageList->count() - 1, b);
    m_pages.push_back(std::move(p));
}

// Opens the first page of the given name, creating it if needed, and returns its content, or the
// host window when there is none. An unknown name gives null and changes nothing.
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
        // The page being left is told before the new one takes over. Opening the page already
        // shown skips this but still sends it the activate message below.
        if (m_pShownPage != p.get())
            LeaveShownPage();
        // Set before ShowBackstage, which opens the start page when no page is shown and would
        // otherwise call back into this method.
        m_pShownPage = p.get();
        ShowBackstage(TRUE);
        m_pBackstagePages->setCurrentIndex(p->nStack);
        for (const auto& other : m_pages)
            if (other->pButton)
                other->pButton->setChecked(other.get() == p.get());
        // Sent last, when the page is the current one in the stack and the backstage is visible.
        if (p->content)
            p->content->SendMessage(WM_RIBBON_PAGE_ACTIVATE);
        return p->content ? p->content : p->host.get();
    }
    return nullptr;
}

void CRibbonBar::LeaveShownPage()
{
    Page* p = m_pShownPage;
    // Cleared before the message goes out, so a handler that closes the backstage does not cause a
    // second deactivate message.
    m_pShownPage = nullptr;
    if (p && p->content)
        p->content->SendMessage(WM_RIBBON_PAGE_DEACTIVATE);
}

// Closing first deactivates the page shown and forgets it, so the next opening without a chosen
// page begins at the start page again. Opening that page calls this method once more, but by then
// a page is set and the recursion ends.
void CRibbonBar::ShowBackstage(BOOL bShow)
{
    if (!bShow)
        LeaveShownPage();
    m_pBackstage->setVisible(bShow != FALSE);
    // Opened without a page chosen: the start page.
    if (bShow && !m_pShownPage && !m_strStartPage.IsEmpty())
        OpenBackstagePage(m_strStartPage.GetString());
    if (bShow)
        m_pBackstage->raise();
}

// Asks whether the backstage itself was hidden, so it still counts as open while the frame is not
// on screen.
BOOL CRibbonBar::IsBackstageVisible() const { return m_pBackstage && !m_pBackstage->isHidden(); }

BOOL CRibbonBar::SetTheme(LPCTSTR lpszTheme)
{
    const QString name = QString::fromUtf16(lpszTheme ? lpszTheme : u"");
    const char* sheet = ThemeSheet(name);
    // An unknown name is refused before anything changes, so the present look and theme name stay.
    if (!sheet)
        return FALSE;
    GetWidget()->setStyleSheet(QString::fromLatin1(sheet));
    m_strTheme = lpszTheme;
    RefitCategories();
    return TRUE;
}

// Replaces any built-in theme with the caller's own sheet; null removes the styling. The theme
// name becomes "custom" in either case.
void CRibbonBar::SetThemeStyleSheet(LPCTSTR lpszStyleSheet)
{
    GetWidget()->setStyleSheet(QString::fromUtf16(lpszStyleSheet ? lpszStyleSheet : u""));
    m_strTheme = u"custom";
    RefitCategories();
}

// Styles change paddings and so the width hints, but the page may keep its size and get no resize
// event, so the folding is worked out again here. Pages without a width yet are left to their
// first resize.
void CRibbonBar::RefitCategories()
{
    // A new look gives the buttons new sizes.
    for (const auto& c : m_categories)
        if (c->m_pPage->width() > 0)
            c->FitToWidth(c->m_pPage->width());
}

void CRibbonBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Works on a copy, because an update handler may create commands, which would make the
    // iterators of m_commands invalid.
    const std::vector<QAction*> items = m_commands;
    UINT index = 0;
    for (QAction* a : items) {
        CCmdUI ui;
        ui.m_nID = a->data().toUInt();
        ui.m_nIndex = index++;
        // The update object carries the action itself, so with several actions of one id each gets
        // its own update.
        ui.m_pOther = a;
        ui.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// The row last clicked, or -1 when the gallery has had no click or the id is unknown.
int CRibbonBar::GetGallerySelection(UINT nID) const
{
    for (const auto& s : m_gallerySel)
        if (s.first == nID)
            return s.second;
    return -1;
}

// Returns the first action made for the id; later ones with the same id are reached only by
// walking the list, as SetCommandVisible does.
QAction* CRibbonBar::FindCommand(UINT nID) const
{
    for (QAction* a : m_commands)
        if (a->data().toUInt() == nID)
            return a;
    return nullptr;
}

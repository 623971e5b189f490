// The ribbon: commands routed by id and updated through the frame, string-table captions,
// split buttons, a gallery, the quick access bar, minimising, the backstage and themes.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QAction>
#include <QFontMetrics>
#include <QCursor>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ID_R_NOBODY has no entry in the message map below; the tests use it for a command that must come
// out disabled.
constexpr UINT ID_R_BOLD = 35001, ID_R_NOBODY = 35002, ID_R_ALIGN = 35003, ID_R_ALIGN_LEFT = 35004,
               ID_R_STYLES = 35005, ID_R_SAVE = 35006;

// Each command handler appends its own id to ran, so one comparison shows which commands arrived,
// how often and in what order.
class RibbonFrame : public CFrameWnd {
public:
    std::vector<UINT> ran;
    BOOL m_bBold = TRUE;
    void OnBold() { ran.push_back(ID_R_BOLD); }
    void OnAlign() { ran.push_back(ID_R_ALIGN); }
    void OnAlignLeft() { ran.push_back(ID_R_ALIGN_LEFT); }
    void OnStyles() { ran.push_back(ID_R_STYLES); }
    void OnSave() { ran.push_back(ID_R_SAVE); }
    // The check mark is read from m_bBold on each update pass; changing the flag alone does not
    // touch a button until the next pass.
    void OnUpdateBold(CCmdUI* p) { p->SetCheck(m_bBold); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RibbonFrame, CFrameWnd)
    ON_COMMAND(ID_R_BOLD, &RibbonFrame::OnBold)
    ON_COMMAND(ID_R_ALIGN, &RibbonFrame::OnAlign)
    ON_COMMAND(ID_R_ALIGN_LEFT, &RibbonFrame::OnAlignLeft)
    ON_COMMAND(ID_R_STYLES, &RibbonFrame::OnStyles)
    ON_COMMAND(ID_R_SAVE, &RibbonFrame::OnSave)
    ON_UPDATE_COMMAND_UI(ID_R_BOLD, &RibbonFrame::OnUpdateBold)
END_MESSAGE_MAP()

struct RibbonFixture {
    // The frame is made on the heap and ended through DestroyWindow, with no delete here.
    RibbonFrame* frame = new RibbonFrame;
    CRibbonBar ribbon;
    RibbonFixture()
    {
        // A command string is "description\ntitle": the part after the newline becomes the
        // caption. It has to be set before the buttons are added without a text of their own.
        AfxSetStringResource(ID_R_BOLD, u"Makes the text bold\nBold");
        // Without a newline the whole string serves as the title.
        AfxSetStringResource(ID_R_NOBODY, u"Nobody");
        AfxSetStringResource(36001, u"Home");
        EXPECT_TRUE(frame->Create(nullptr, u"Ribbon"));
        EXPECT_TRUE(ribbon.Create(frame));
    }
    // This body runs before the members are destroyed, so the frame's window goes while the ribbon
    // object still exists.
    ~RibbonFixture() { frame->DestroyWindow(); }
};

TEST(Ribbon, ButtonsRouteTheirIdsAndFollowTheUpdateHandlers)
{
    RibbonFixture f;
    // No name is passed, so the category takes "Home" from string 36001.
    CRibbonCategory* home = f.ribbon.AddCategory(nullptr, 36001);
    CRibbonPanel* font = home->AddPanel(u"Font");
    QToolButton* bold = font->AddButton(ID_R_BOLD);
    QToolButton* nobody = font->AddButton(ID_R_NOBODY, nullptr, FALSE);
    QToolButton* align = font->AddSplitButton(ID_R_ALIGN, u"Align", {{ID_R_ALIGN_LEFT, u"Left"}, {ID_R_NOBODY, u""}});
    font->AddGallery(ID_R_STYLES, {u"Plain", u"Heading", u"Quote"});
    f.ribbon.AddToQuickAccess(ID_R_SAVE, u"Save");
    EXPECT_EQ(home->GetName(), CString(u"Home"));
    EXPECT_EQ(bold->text(), u"Bold");  // the tooltip part of the string
    EXPECT_EQ(nobody->text(), u"Nobody");

    // One pass sets both states: a command with a handler is enabled, one without is disabled, and
    // Bold is also checked because m_bBold starts as TRUE. Items inside a split button's menu take
    // part as well.
    f.frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_TRUE(bold->isChecked());
    EXPECT_FALSE(nobody->isEnabled());
    QMenu* menu = align->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    f.frame->m_bBold = FALSE;
    f.frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(bold->isChecked());

    bold->click();
    nobody->click();  // disabled: nothing
    // Clicking the main part of a split button runs the button's own command; its menu items are
    // separate commands.
    align->click();
    menu->actions()[0]->trigger();
    auto* gallery = f.ribbon.GetWidget()->findChild<QListWidget*>();
    ASSERT_NE(gallery, nullptr);
    // -1 means that nothing has been picked yet.
    EXPECT_EQ(f.ribbon.GetGallerySelection(ID_R_STYLES), -1);
    // The signal stands in for a mouse click on the third entry. It must both store index 2 and
    // run the gallery's command.
    emit gallery->itemClicked(gallery->item(2));
    EXPECT_EQ(f.ribbon.GetGallerySelection(ID_R_STYLES), 2);
    f.ribbon.FindCommand(ID_R_SAVE)->trigger();
    // Five ids in the order of the actions above. The click on the disabled button left no entry,
    // and nothing ran twice.
    EXPECT_EQ(f.frame->ran, (std::vector<UINT>{ID_R_BOLD, ID_R_ALIGN, ID_R_ALIGN_LEFT, ID_R_STYLES, ID_R_SAVE}));
}

// A command's tooltip holds its title and its description, and a long one is held to 180 pixels.
TEST(Ribbon, TooltipsShowTheTitleOverTheDescription)
{
    RibbonFixture f;
    // The text before the newline is far wider than 180 pixels, so this tip has to get a fixed
    // width.
    AfxSetStringResource(ID_R_ALIGN, u"Lines the paragraph up with the left margin of the page, the way the "
                                     u"other paragraphs of the text are lined up\nAlign");
    CRibbonPanel* font = f.ribbon.AddCategory(nullptr, 36001)->AddPanel(u"Font");
    QToolButton* bold = font->AddButton(ID_R_BOLD);
    QToolButton* align = font->AddButton(ID_R_ALIGN);
    QToolButton* nobody = font->AddButton(ID_R_NOBODY);
    // The tip may sit on the button's default action or on the button itself, so the action is
    // asked first.
    const QString boldTip = bold->defaultAction() ? bold->defaultAction()->toolTip() : bold->toolTip();
    EXPECT_TRUE(boldTip.contains(QStringLiteral("<b>Bold</b><br>Makes the text bold"))) << boldTip.toStdString();
    // A short description carries no width at all, which lets the tip shrink to its text.
    EXPECT_FALSE(boldTip.contains(QStringLiteral("width=")));
    EXPECT_TRUE(boldTip.contains(QStringLiteral("cellpadding=\"2\"")));
    EXPECT_TRUE(boldTip.contains(f.ribbon.GetWidget()->font().family()));
    const QString alignTip = align->defaultAction() ? align->defaultAction()->toolTip() : align->toolTip();
    EXPECT_TRUE(alignTip.contains(QStringLiteral("width=\"180\""))) << alignTip.toStdString();
    EXPECT_TRUE(alignTip.contains(QStringLiteral("<b>Align</b>")));
    const QString nobodyTip = nobody->defaultAction() ? nobody->defaultAction()->toolTip() : nobody->toolTip();
    // A string with a title only gives no line break and no second line: the cell closes right
    // after the title.
    EXPECT_TRUE(nobodyTip.contains(QStringLiteral("<b>Nobody</b></td>"))) << nobodyTip.toStdString();
}

// A tooltip is held to 180 pixels only when its text with the 2 pixels on each side is wider:
// a description 176 pixels wide keeps its own width, one of 177 is held.
TEST(Ribbon, ATooltipIsHeldTo180PixelsOnlyWhenItsTextIsWider)
{
    RibbonFixture f;
    // Text widths depend on the fonts installed, so the test measures with the ribbon's own font
    // and builds its texts to fit.
    const QFontMetrics fm(f.ribbon.GetWidget()->font());
    // A description of the width asked: wide letters, then narrow ones.
    const auto text = [&fm](int nWidth) {
        // For each number of M's, i's are added until the width is met or passed; more i's could
        // only widen it. Were M 10 and i 3 pixels wide, 176 would be found as 2 M's and 52 i's, 20
        // + 156.
        for (int nWide = 0; nWide < 60; ++nWide)
            for (int nNarrow = 0; nNarrow < 120; ++nNarrow) {
                const QString s = QString(nWide, QLatin1Char('M')) + QString(nNarrow, QLatin1Char('i'));
                if (fm.horizontalAdvance(s) == nWidth)
                    return s;
                if (fm.horizontalAdvance(s) > nWidth)
                    break;
            }
        // An empty string means that no mix of the two letters has the exact width; the caller
        // stops on it.
        return QString();
    };
    struct Row {
        int nWidth;
        // With the padding, 176 + 2 + 2 is exactly 180 and still fits, while 177 makes 181.
        bool bHeld;
    } const rows[] = {{176, false}, {177, true}};
    CRibbonPanel* panel = f.ribbon.AddCategory(nullptr, 36001)->AddPanel(u"Font");
    UINT nID = ID_R_BOLD;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nWidth);
        const QString description = text(row.nWidth);
        ASSERT_FALSE(description.isEmpty()) << "no text of that width in the bar's font";
        // Counting up before use gives 35102 and 35103 once 100 is added, clear of the ids that
        // the fixture has already given strings.
        ++nID;
        // The title is a single letter, so the description alone decides how wide the tip is.
        AfxSetStringResource(nID + 100, CString::FromUtf8((description + QStringLiteral("\nT")).toStdString()));
        QToolButton* button = panel->AddButton(nID + 100);
        const QString tip = button->defaultAction() ? button->defaultAction()->toolTip() : button->toolTip();
        EXPECT_EQ(tip.contains(QStringLiteral("width=\"180\"")), row.bHeld) << tip.toStdString();
    }
}

TEST(Ribbon, AFoldedGroupOffersItsSplitButtonsItemsInSubMenus)
{
    RibbonFixture f;
    CRibbonPanel* font = f.ribbon.AddCategory(u"Home")->AddPanel(u"Font");
    font->AddButton(ID_R_BOLD);
    // One split button whose items lack its own command, one whose items hold it.
    font->AddSplitButton(ID_R_ALIGN, u"Align", {{ID_R_ALIGN_LEFT, u"Left"}, {ID_R_NOBODY, u"Nobody"}});
    font->AddSplitButton(ID_R_SAVE, u"Save", {{ID_R_SAVE, u"Save"}, {ID_R_STYLES, u"Styles"}});
    // Folding replaces the group's buttons with one button whose menu has to offer the same
    // commands.
    font->SetCollapsed(TRUE);
    QToolButton* folded = nullptr;
    for (QToolButton* b : f.ribbon.GetWidget()->findChildren<QToolButton*>())
        if (b->objectName() == QStringLiteral("collapsed_panel"))
            folded = b;
    ASSERT_NE(folded, nullptr);
    QMenu* menu = folded->menu();
    ASSERT_NE(menu, nullptr);
    // The entries: Bold, then a sub-menu per split button, in their order.
    std::vector<std::string> entries;
    for (QAction* a : menu->actions())
        entries.push_back((a->menu() ? "menu " : "") + a->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Bold", "menu Align", "menu Save"}));
    // Each action keeps its command id in data(), so the lists can be compared by id and not by
    // caption.
    const auto items = [](QAction* a) {
        std::vector<UINT> ids;
        for (QAction* item : a->menu()->actions())
            ids.push_back(item->data().toUInt());
        return ids;
    };
    // The button's own command is put first when its items lack it: {left, nobody} becomes {align,
    // left, nobody}.
    EXPECT_EQ(items(menu->actions()[1]), (std::vector<UINT>{ID_R_ALIGN, ID_R_ALIGN_LEFT, ID_R_NOBODY}));
    // Save is already among the items, so it is not added a second time.
    EXPECT_EQ(items(menu->actions()[2]), (std::vector<UINT>{ID_R_SAVE, ID_R_STYLES}));
    // The entries run their commands and follow the update handlers.
    f.frame->OnIdleUpdateCmdUI();
    // Item 2 of the Align sub-menu is ID_R_NOBODY, which has no handler.
    EXPECT_FALSE(menu->actions()[1]->menu()->actions()[2]->isEnabled());
    // Indices count from the added first entry: item 1 of Align is ID_R_ALIGN_LEFT and item 0 the
    // button's own command, while item 1 of Save is ID_R_STYLES.
    menu->actions()[1]->menu()->actions()[1]->trigger();
    menu->actions()[2]->menu()->actions()[1]->trigger();
    menu->actions()[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(f.frame->ran, (std::vector<UINT>{ID_R_ALIGN_LEFT, ID_R_STYLES, ID_R_ALIGN}));
}

// Counts the runs of the page-making function, to tell a page made once from one made at each
// opening.
int g_pagesMade = 0;

// What the screen shows of a widget: its window's last painted pixels.
QImage ShownOnScreen(QWidget* w)
{
    // The pixels are taken from the top-level window at the widget's offset. Rendering the widget
    // afresh would hide a missing repaint, which is what the caller looks for.
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    return top->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height()).toImage();
}

// A drop-down whose menu closed with the pointer away from its button leaves the button
// unhighlighted, on the screen too; with the pointer on it, the highlight stays.
TEST(Ribbon, ADropDownButtonIsNotLeftHighlightedAfterItsMenuCloses)
{
    RibbonFixture f;
    CRibbonPanel* font = f.ribbon.AddCategory(u"Home")->AddPanel(u"Font");
    QToolButton* align = font->AddSplitButton(ID_R_ALIGN, u"Align", {{ID_R_ALIGN_LEFT, u"Left"}});
    ASSERT_TRUE(f.ribbon.SetTheme(u"Blue"));  // a highlighted button has a background of its own
    f.frame->ShowWindow(SW_SHOW);
    PumpEvents(20);
    // The reference picture is taken before any highlight is forced, after the window had time to
    // paint.
    const QImage plain = ShownOnScreen(align);
    for (const bool bPointerOn : {false, true}) {
        SCOPED_TRACE(bPointerOn);
        const QPoint on = align->mapToGlobal(align->rect().center());
        // Four widths and heights from the centre is well outside the button.
        QCursor::setPos(bPointerOn ? on : on + QPoint(align->width() * 4, align->height() * 4));
        // Where setPos has no effect the pointer may still be on the button, and the case without
        // the pointer cannot be tried.
        if (!bPointerOn && align->rect().contains(align->mapFromGlobal(QCursor::pos())))
            GTEST_SKIP() << "the platform keeps no pointer position";
        // The highlight is forced by setting the attribute, so it does not depend on real enter
        // events.
        align->setAttribute(Qt::WA_UnderMouse, true);
        align->update();
        PumpEvents(20);
        const QImage lit = ShownOnScreen(align);
        // If the highlight changed no pixel, the picture comparison below would prove nothing.
        ASSERT_NE(lit, plain);
        // Only the closing signal is sent; the menu is never opened, so no popup takes the mouse
        // or blocks the test.
        emit align->menu()->aboutToHide();
        PumpEvents(20);
        EXPECT_EQ(align->testAttribute(Qt::WA_UnderMouse), bPointerOn);
        // Comparing pixels as well as the attribute shows that the button was also repainted.
        EXPECT_TRUE(ShownOnScreen(align) == (bPointerOn ? lit : plain));
    }
}

TEST(Ribbon, MinimiseBackstagePagesOnFirstUseAndThemes)
{
    RibbonFixture f;
    f.ribbon.AddCategory(u"Home")->AddPanel(u"Clipboard")->AddButton(ID_R_BOLD, u"Bold");
    f.ribbon.AddCategory(u"View");
    EXPECT_EQ(f.ribbon.GetCategoryCount(), 2);
    // Categories count from 0, so 1 is View.
    f.ribbon.SetActiveCategory(1);
    EXPECT_EQ(f.ribbon.GetActiveCategory(), 1);
    auto* tabs = f.ribbon.GetWidget()->findChild<QTabWidget*>();
    f.ribbon.SetMinimized(TRUE);
    EXPECT_TRUE(f.ribbon.IsMinimized());
    // Minimised, the tab widget may be no taller than its tab bar, which leaves no room for the
    // panels.
    EXPECT_LE(tabs->maximumHeight(), tabs->tabBar()->sizeHint().height());
    f.ribbon.SetMinimized(FALSE);
    // QWIDGETSIZE_MAX is Qt's value for no limit, so restoring must lift the cap entirely.
    EXPECT_EQ(tabs->maximumHeight(), QWIDGETSIZE_MAX);

    g_pagesMade = 0;
    f.ribbon.SetApplicationButton(u"File");
    f.ribbon.AddBackstageCommand(ID_R_SAVE, u"Save");
    f.ribbon.AddBackstagePage(u"Recent", [](CWnd* parent) {
        ++g_pagesMade;
        auto* w = new CStatic;  // deleted by the test below
        w->Create(u"recent files", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), parent);
        return static_cast<CWnd*>(w);
    });
    // Adding a page only stores the function; the page is built when first opened.
    EXPECT_EQ(g_pagesMade, 0);
    f.ribbon.GetApplicationButton()->click();
    EXPECT_TRUE(f.ribbon.IsBackstageVisible());
    CWnd* page = f.ribbon.OpenBackstagePage(u"Recent");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWindowText(), CString(u"recent files"));
    // The second opening returns the same object, and the count stays at 1.
    EXPECT_EQ(f.ribbon.OpenBackstagePage(u"Recent"), page);
    EXPECT_EQ(g_pagesMade, 1);
    EXPECT_EQ(f.ribbon.OpenBackstagePage(u"Unknown"), nullptr);
    // A backstage entry runs its command and closes the backstage (which lies over the frame's
    // window).
    for (QToolButton* b : f.ribbon.GetWidget()->window()->findChildren<QToolButton*>())
        if (b->defaultAction() && b->defaultAction()->data().toUInt() == ID_R_SAVE && b->parentWidget() != nullptr &&
            b->text() == u"Save" && !b->parentWidget()->inherits("QToolBar"))
            b->click();
    // A single entry also shows that opening the backstage and its pages ran no command.
    EXPECT_EQ(f.frame->ran, std::vector<UINT>({ID_R_SAVE}));
    EXPECT_FALSE(f.ribbon.IsBackstageVisible());
    // The test owns the page and deletes it with the backstage closed; nothing below opens
    // "Recent" again.
    delete page;

    // A page hears when it is opened and when it is left, by another page or by closing.
    struct NoticePage : public CWnd {
        std::vector<UINT>* pHeard = nullptr;
        // The two notices are recorded and still passed on, so the base class sees each message.
        BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
        {
            if (message == WM_RIBBON_PAGE_ACTIVATE || message == WM_RIBBON_PAGE_DEACTIVATE)
                pHeard->push_back(message);
            return CWnd::OnWndMsg(message, wParam, lParam, pResult);
        }
    };
    std::vector<UINT> heardA, heardB;
    // Holding the pages by pointer keeps their addresses fixed when the vector grows. Declared
    // after the fixture, they are destroyed before the ribbon.
    std::vector<std::unique_ptr<NoticePage>> made;
    // Each function copies its pHeard pointer, since the loop's variables end with each round, but
    // refers to made, which outlives the loop.
    for (auto [pszName, pHeard] : {std::pair{u"A", &heardA}, std::pair{u"B", &heardB}})
        f.ribbon.AddBackstagePage(pszName, [pHeard = pHeard, &made](CWnd* parent) {
            made.push_back(std::make_unique<NoticePage>());
            NoticePage* w = made.back().get();
            // The list is set before Create, so a notice sent from then on has somewhere to go.
            w->pHeard = pHeard;
            w->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), parent, 0);
            return static_cast<CWnd*>(w);
        });
    const UINT kOn = WM_RIBBON_PAGE_ACTIVATE, kOff = WM_RIBBON_PAGE_DEACTIVATE;
    // Opening A twice gives A two activations with no leaving between them. B then makes A hear
    // its leaving and B its opening; the first close tells B, and the second finds nothing open.
    f.ribbon.OpenBackstagePage(u"A");
    f.ribbon.OpenBackstagePage(u"A");
    f.ribbon.OpenBackstagePage(u"B");
    f.ribbon.ShowBackstage(FALSE);
    f.ribbon.ShowBackstage(FALSE);
    EXPECT_EQ(heardA, (std::vector<UINT>{kOn, kOn, kOff}));
    EXPECT_EQ(heardB, (std::vector<UINT>{kOn, kOff})) << "closing leaves the page once";

    EXPECT_TRUE(f.ribbon.SetTheme(u"Black"));
    EXPECT_TRUE(f.ribbon.GetWidget()->styleSheet().contains(u"#535353"));
    // An unknown name is refused and the theme in use stays.
    EXPECT_FALSE(f.ribbon.SetTheme(u"Pink"));
    EXPECT_EQ(f.ribbon.GetTheme(), CString(u"Black"));
}

TEST(Ribbon, BackstageLiesOverTheWindowAndOpensAtItsStartPage)
{
    RibbonFixture f;
    f.ribbon.AddCategory(u"Home")->AddPanel(u"Clipboard")->AddButton(ID_R_BOLD, u"Bold");
    f.ribbon.SetApplicationButton(u"File");
    // Both functions store into this one pointer, so a second page built would destroy the first;
    // the test opens just one.
    std::unique_ptr<CWnd> content;
    for (const char16_t* pszName : {u"Recent", u"Information"})
        f.ribbon.AddBackstagePage(pszName, [&content](CWnd* parent) {
            content = std::make_unique<CWnd>();
            content->Create(nullptr, u"information", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), parent, 0);
            return content.get();
        });
    // The second page is named as the start, so opening at the first one added would not do.
    f.ribbon.SetBackstageStartPage(u"Information");
    QWidget* window = f.frame->GetWidget();
    window->resize(800, 600);
    window->show();
    // Several rounds let the layout settle before its geometry is taken as the reference.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QWidget* central = qobject_cast<QMainWindow*>(window)->centralWidget();
    const QRect rcCentral = central->geometry();
    f.ribbon.GetApplicationButton()->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.ribbon.IsBackstageVisible());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->GetWindowText(), CString(u"information"));
    // It covers the window's client area, which keeps its place and size.
    auto* pBackstage = window->findChild<QWidget*>(QStringLiteral("backstage"));
    ASSERT_NE(pBackstage, nullptr);
    EXPECT_TRUE(pBackstage->geometry().contains(rcCentral))
        << pBackstage->geometry().y() << " " << rcCentral.y();
    // An unchanged rectangle shows that the backstage lies on top and takes no space from the
    // layout.
    EXPECT_EQ(central->geometry(), rcCentral);
    window->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(pBackstage->width(), 900);
    // QRect::bottom() is the last row inside, y + height - 1, so a backstage reaching the end of a
    // 700 pixel window gives 699.
    EXPECT_EQ(pBackstage->geometry().bottom(), window->height() - 1);
    f.ribbon.ShowBackstage(FALSE);
    EXPECT_FALSE(pBackstage->isVisible());
}

}  // namespace

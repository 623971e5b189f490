// Menus from menu resources shown as pop-ups, accelerator tables, file dialogs with the filter
// syntax, message boxes answered by the script.
#include "afxwin.h"
#include "ui_test_util.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the menu, accelerator and file dialog classes from the caller's side and watches what
// comes back. The handlers of MenuFrame append their id to g_ran, so a test can read which
// commands ran and in what order. RegisterMenu supplies the resource behind both the pop-up and
// the frame's menu bar, and ActionOf looks into the Qt menu built from it. Modal steps take their
// answers from a script, which has to be filled before the call that opens the menu or dialog. The
// list of run commands and the key state outlive a single test, so the tests that use them clear
// or restore them.
constexpr UINT IDR_POPUP = 7001;
constexpr UINT IDR_KEYS = 7002;
// ID_MENU_NOBODY has no entry in the message map below, and that alone makes its item come up
// disabled.
constexpr UINT ID_CHECKED = 33001, ID_GREYED = 33002, ID_MENU_NOBODY = 33003, ID_DEEP = 33004;

// Ids in the order their handlers ran. It sits outside the frame, so the fixture clears it before
// each use; a test without the fixture must do so itself.
std::vector<UINT> g_ran;

class MenuFrame : public CFrameWnd {
public:
    void OnChecked() { g_ran.push_back(ID_CHECKED); }
    void OnGreyed() { g_ran.push_back(ID_GREYED); }
    void OnDeep() { g_ran.push_back(ID_DEEP); }
    // The check mark is not in the resource: it is set here each time the menu asks for its
    // states.
    void OnUpdateChecked(CCmdUI* p) { p->SetCheck(1); }
    // Disabling here also blocks the key: Ctrl+G in the accelerator test reaches no handler
    // although the table names this command.
    void OnUpdateGreyed(CCmdUI* p) { p->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
// ID_DEEP has a command handler but no update handler, which is enough for its item to be enabled.
BEGIN_MESSAGE_MAP(MenuFrame, CFrameWnd)
    ON_COMMAND(ID_CHECKED, &MenuFrame::OnChecked)
    ON_COMMAND(ID_GREYED, &MenuFrame::OnGreyed)
    ON_COMMAND(ID_DEEP, &MenuFrame::OnDeep)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &MenuFrame::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_GREYED, &MenuFrame::OnUpdateGreyed)
END_MESSAGE_MAP()

void RegisterMenu()
{
    AfxSetStringResource(61100, u"&Checked");
    // An entry gives flags, id, text, string id and children. The first item has an empty text, so
    // its caption has to come from string 61100. Positions inside Context, used by number in the
    // tests: 0 Checked, 1 separator, 2 Greyed, 3 Nobody, 4 More.
    AfxRegisterMenuResource(IDR_POPUP, {{MF_POPUP, 0, u"Context", 0,
                                         {{MF_STRING, ID_CHECKED, u"", 61100, {}},
                                          {MF_SEPARATOR, 0, u"", 0, {}},
                                          {MF_STRING, ID_GREYED, u"Greyed", 0, {}},
                                          {MF_STRING, ID_MENU_NOBODY, u"Nobody", 0, {}},
                                          {MF_POPUP, 0, u"More", 0, {{MF_STRING, ID_DEEP, u"Deep", 0, {}}}}}}});
}

// Searches depth first and returns the first match, or null when the id is nowhere in the tree.
// The callers use the result at once, so they ask only for ids the menu holds.
QAction* ActionOf(QMenu& m, UINT id)
{
    for (QAction* a : m.actions()) {
        if (a->menu())
            if (QAction* f = ActionOf(*a->menu(), id))
                return f;
        // Separators and sub-menu holders are passed over because they carry no command; an action
        // without data would read as id 0.
        if (!a->isSeparator() && !a->menu() && a->data().toUInt() == id)
            return a;
    }
    return nullptr;
}

struct FrameFixture {
    // Made with new and not deleted here: by the MFC rule a frame object goes away with its
    // window, so the destructor below only destroys the window.
    MenuFrame* frame = new MenuFrame;
    FrameFixture()
    {
        g_ran.clear();
        RegisterMenu();
        EXPECT_TRUE(frame->Create(nullptr, u"Menus"));
    }
    ~FrameFixture() { frame->DestroyWindow(); }
};

TEST(PopupMenu, StatesFromUpdateHandlersAndReturnCmdRoutesNothing)
{
    FrameFixture f;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_POPUP));
    // The resource's top level holds just the Context pop-up, at position 0. It is reached through
    // menu, which therefore has to stay alive while popup is used.
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // The separator and the More sub-menu count as one entry each; Deep, one level down, is not
    // counted.
    EXPECT_EQ(popup->GetMenuItemCount(), 5u);
    EXPECT_EQ(popup->GetMenuItemID(0), ID_CHECKED);
    EXPECT_EQ(popup->GetMenuItemID(1), 0u);
    // An entry that opens a sub-menu has no command id and answers -1, unlike the separator, which
    // answers 0.
    EXPECT_EQ(popup->GetMenuItemID(4), static_cast<UINT>(-1));
    CString text;
    popup->GetMenuString(ID_CHECKED, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(u"&Checked"));  // from the string table

    TestScript script;
    // The function runs while the menu is up, after the update handlers were asked, and the id it
    // returns is the item chosen.
    script.ChooseMenu([](QMenu& m) {
        EXPECT_TRUE(ActionOf(m, ID_CHECKED)->isEnabled());
        EXPECT_TRUE(ActionOf(m, ID_CHECKED)->isChecked());
        EXPECT_FALSE(ActionOf(m, ID_GREYED)->isEnabled());
        EXPECT_FALSE(ActionOf(m, ID_MENU_NOBODY)->isEnabled());  // no handler
        EXPECT_TRUE(ActionOf(m, ID_DEEP)->isEnabled());      // sub-menus are asked too
        return ID_CHECKED;
    });
    // With TPM_RETURNCMD the chosen id is the return value and no command goes to the frame.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, f.frame), ID_CHECKED);
    // Gives a command posted by mistake time to arrive; without this the empty list below would
    // prove little.
    PumpEvents(20);
    EXPECT_TRUE(g_ran.empty());
    // The state from the update handler is kept in the CMenu too and can still be read after the
    // pop-up has closed.
    EXPECT_EQ(popup->GetMenuState(ID_CHECKED, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);

    // A disabled item cannot be chosen.
    script.ChooseMenu([](QMenu&) { return ID_GREYED; });
    // The result is 0, so a refused choice cannot be mistaken for a command id.
    EXPECT_EQ(popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, f.frame), 0u);
}

TEST(PopupMenu, ChoiceWithoutReturnCmdIsPostedToTheWindow)
{
    FrameFixture f;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, ID_DEEP, u"Deep");
    menu.AppendMenu(MF_STRING, ID_CHECKED, u"Checked");
    // Detach hands the sub-menu over to menu. Otherwise the destructor of sub and that of menu
    // would both destroy the same handle.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), u"Sub");
    // ID_DEEP is not in menu itself but in its sub-menu: by-command calls look through the nested
    // levels.
    menu.CheckMenuItem(ID_DEEP, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(ID_DEEP, MF_BYCOMMAND), MF_CHECKED);
    // The return value is the state before the call, so it is still MF_ENABLED while the item
    // becomes grey.
    EXPECT_EQ(menu.EnableMenuItem(ID_DEEP, MF_GRAYED), MF_ENABLED);

    TestScript script;
    script.ChooseMenu([](QMenu&) { return ID_DEEP; });
    // The item greyed by hand can be chosen all the same: the states are taken afresh from the
    // frame, which handles ID_DEEP.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, f.frame));
    EXPECT_TRUE(g_ran.empty());  // posted, not sent
    PumpEvents(20);
    EXPECT_EQ(g_ran, std::vector<UINT>({ID_DEEP}));
    EXPECT_TRUE(menu.DeleteMenu(ID_CHECKED, MF_BYCOMMAND));
    // Only the sub-menu entry is left, and it counts as one.
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
}

TEST(PopupMenu, FrameMenuBarFromTheResourceOfItsId)
{
    // LoadFrame makes the window itself, so the fixture, which calls Create, does not fit and its
    // first steps are repeated here.
    g_ran.clear();
    RegisterMenu();
    // Registered under the menu's id, because LoadFrame takes both the menu bar and the key table
    // from the one id it is given.
    AfxRegisterAccelerators(IDR_POPUP, {{FVIRTKEY | FCONTROL, 'D', ID_DEEP}});
    auto* frame = new MenuFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_POPUP, WS_OVERLAPPEDWINDOW));
    QMenu* context = frame->GetMenu(u"Context");
    ASSERT_EQ(context->actions().size(), 5);
    // Qt sends this signal just before a menu opens. Sending it by hand has the update handlers
    // asked without showing anything.
    emit context->aboutToShow();
    EXPECT_EQ(context->actions()[0]->text(), u"&Checked");
    EXPECT_TRUE(context->actions()[0]->isChecked());
    EXPECT_FALSE(context->actions()[2]->isEnabled());
    EXPECT_FALSE(context->actions()[3]->isEnabled());
    QMenu* more = context->actions()[4]->menu();
    ASSERT_NE(more, nullptr);
    // Triggering the action runs the handler at once; no events are pumped before the list is
    // checked.
    more->actions()[0]->trigger();
    EXPECT_EQ(g_ran, std::vector<UINT>({ID_DEEP}));
    MSG m;
    m.message = WM_KEYDOWN;
    m.wParam = 'D';
    // The message carries only the key, so Ctrl has to come from the key state. It is shared,
    // hence the reset right after the call.
    AfxSetKeyState(VK_CONTROL, TRUE);
    EXPECT_TRUE(frame->PreTranslateMessage(&m));
    AfxSetKeyState(VK_CONTROL, FALSE);
    EXPECT_EQ(g_ran, std::vector<UINT>({ID_DEEP, ID_DEEP}));
    frame->DestroyWindow();
}

TEST(Accelerators, TableEntriesSendTheirCommands)
{
    FrameFixture f;
    AfxRegisterAccelerators(IDR_KEYS, {{FVIRTKEY | FCONTROL, 'K', ID_CHECKED}, {FVIRTKEY | FSHIFT, VK_F5, ID_DEEP},
                                       {FVIRTKEY | FCONTROL, 'G', ID_GREYED}});
    HACCEL h = LoadAccelerators(nullptr, IDR_KEYS);
    ASSERT_NE(h, nullptr);
    // An id with no registered table gives a null handle.
    EXPECT_EQ(LoadAccelerators(nullptr, 4242), nullptr);
    AfxSetKeyState(VK_CONTROL, TRUE);
    MSG m;
    m.message = WM_KEYDOWN;
    m.wParam = 'K';
    EXPECT_TRUE(TranslateAccelerator(f.frame->GetSafeHwnd(), h, &m));
    m.wParam = VK_F5;  // Ctrl is down, the entry asks for Shift
    EXPECT_FALSE(TranslateAccelerator(f.frame->GetSafeHwnd(), h, &m));
    AfxSetKeyState(VK_CONTROL, FALSE);
    EXPECT_EQ(g_ran, std::vector<UINT>({ID_CHECKED}));

    // Loaded into the frame, a disabled command does not run from its key.
    ASSERT_TRUE(f.frame->LoadAccelTable(IDR_KEYS));
    // From here on Ctrl is pressed and released by input records rather than by AfxSetKeyState.
    CInputRecord r;
    r.message = WM_KEYDOWN;
    r.nChar = VK_CONTROL;
    f.frame->DispatchInput(r);
    // Ctrl+G finds ID_GREYED, whose update handler disables it, so nothing is added to the list.
    r.nChar = 'G';
    f.frame->DispatchInput(r);
    r.nChar = 'K';
    f.frame->DispatchInput(r);
    r.message = WM_KEYUP;
    r.nChar = VK_CONTROL;
    f.frame->DispatchInput(r);
    // One entry is from TranslateAccelerator above and one from the Ctrl+K record; Ctrl+G left no
    // trace.
    EXPECT_EQ(g_ran, std::vector<UINT>({ID_CHECKED, ID_CHECKED}));
}

TEST(FileDialog, FiltersInTheBarSyntax)
{
    struct Case {
        const char16_t* filter;
        std::vector<std::pair<CString, std::vector<CString>>> want;
    };
    // Names and pattern lists alternate between bars, and semicolons split a list. An empty name
    // ends the parsing, so "||Hidden|*.x||" yields nothing, while missing end bars do no harm.
    const Case cases[] = {
        {u"Composite Shape File (*.sid)|*.sid||", {{u"Composite Shape File (*.sid)", {u"*.sid"}}}},
        {u"Image|*.bmp;*.png|All|*.*||", {{u"Image", {u"*.bmp", u"*.png"}}, {u"All", {u"*.*"}}}},
        {u"No end|*.txt", {{u"No end", {u"*.txt"}}}},
        {u"", {}},
        {u"||Hidden|*.x||", {}},
    };
    for (const Case& c : cases) {
        const auto got = CFileDialog::ParseFilter(c.filter);
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // parsed size.
        ASSERT_EQ(got.size(), c.want.size()) << CString(c.filter).ToUtf8();
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].strName, c.want[i].first);
            EXPECT_EQ(got[i].patterns, c.want[i].second);
        }
    }
    // The shown names: the patterns once, also when the name already gives them.
    const std::pair<const char16_t*, const char16_t*> shown[] = {
        {u"Pellarion Template Files (*.kbt)|*.kbt||", u"Pellarion Template Files (*.kbt)"},
        {u"Image|*.bmp;*.png||", u"Image (*.bmp *.png)"},
        {u"Pictures (*.bmp;*.png)|*.bmp;*.png||", u"Pictures (*.bmp *.png)"},
        {u"All (*.*)|*.txt||", u"All (*.*) (*.txt)"},
    };
    // Brackets at the end of a name are replaced only if they hold the same patterns: "Pictures
    // (*.bmp;*.png)" becomes "Pictures (*.bmp *.png)", but "All (*.*)" with *.txt keeps its own
    // and gains a second pair.
    for (const auto& [filter, name] : shown)
        EXPECT_EQ(CFileDialog::ShownFilterName(CFileDialog::ParseFilter(filter).at(0)).ToUtf8(), CString(name).ToUtf8());
    CFileDialog dlg(TRUE, nullptr, u"/some/where/x.JPG");
    EXPECT_EQ(dlg.GetFileExt(), CString(u"JPG"));
    EXPECT_EQ(dlg.GetFileTitle(), CString(u"x"));
    EXPECT_EQ(dlg.GetFileName(), CString(u"x.JPG"));
    // The dot in the folder name a.b must not be taken for the start of an extension.
    EXPECT_EQ(CFileDialog(TRUE, nullptr, u"/a.b/noext").GetFileExt(), CString(u""));
}

// QString::utf16 ends its data with a null, so no length is passed; the cast only bridges two
// distinct 16-bit character types.
CString Path(const QString& s) { return CString(reinterpret_cast<const char16_t*>(s.utf16())); }

TEST(FileDialog, OverwriteIsConfirmedAndTheDefaultExtensionAdded)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.sid"));
    // An empty file will do, as only its existence matters to the prompts.
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    TestScript script;
    // Flags 2 (OFN_OVERWRITEPROMPT): No asks again, Yes takes it.
    CFileDialog save(FALSE, u"sid", nullptr, OFN_OVERWRITEPROMPT, u"Composite Shape File (*.sid)|*.sid|All|*.*||");
    // "old" gets the default extension and so hits old.sid, which brings up the prompt. The 2
    // picks the second filter, counted from 1, and is read back from nFilterIndex below.
    script.AnswerFileDialog(Path(dir.filePath(QStringLiteral("old"))), 2);
    script.AnswerMessageBox(IDNO);
    // Used up only because No opened the dialog a second time.
    script.AnswerFileDialog(Path(existing));
    script.AnswerMessageBox(IDYES);
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), Path(existing));
    EXPECT_EQ(save.m_ofn.nFilterIndex, 2u);
    ASSERT_EQ(script.m_messages.size(), 2u);
    EXPECT_NE(script.m_messages[0].Find(u"old.sid already exists"), -1);

    // A new name is not asked about.
    CFileDialog fresh(FALSE, u"sid", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, nullptr);
    script.AnswerFileDialog(Path(dir.filePath(QStringLiteral("new"))));
    EXPECT_EQ(fresh.DoModal(), IDOK);
    // The answer was "new" without an extension, so "sid" can only come from the default.
    EXPECT_EQ(fresh.GetFileExt(), CString(u"sid"));

    // Flags 4100 (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY): a missing file is refused, then cancel.
    CFileDialog open(TRUE, nullptr, nullptr, 4100, u"Image|*.bmp;*.png||");
    script.AnswerFileDialog(Path(dir.filePath(QStringLiteral("missing.png"))));
    script.AnswerMessageBox(IDOK);
    // An empty path stands for cancelling the dialog.
    script.AnswerFileDialog(CString());
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // The script counts over all dialogs: two overwrite prompts and this one refusal.
    EXPECT_EQ(script.m_messages.size(), 3u);
    // Flags 6 open an existing file without a word.
    CFileDialog six(TRUE, nullptr, nullptr, 6, nullptr);
    script.AnswerFileDialog(Path(existing));
    EXPECT_EQ(six.DoModal(), IDOK);
    EXPECT_EQ(script.m_messages.size(), 3u);
}

TEST(FileDialog, UnexpectedDialogFailsAtOnceAndBeepsCount)
{
    std::vector<CString> reported;
    // No answers are queued, so the dialog reports itself to the callback and returns as cancelled
    // instead of waiting for a user.
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    CFileDialog dlg(TRUE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], CString(u"file dialog: Open"));
    // The counter runs on through the whole process, so only the difference is compared.
    const int before = AfxGetBeepCount();
    MessageBeep(MB_ICONERROR);
    EXPECT_EQ(AfxGetBeepCount(), before + 1);
}

}  // namespace

// The File view pages (commands, recent files, the template library), the template tree of
// the samples pane, the Welcome dialog, the language library, the Options sheet and the
// sample picker of a started processor.
#include "processor_end.h"
#include "aboutdlg.h"
#include "backstagepages.h"
#include "childframe.h"
#include "mainframe.h"
#include "processorapp.h"
#include "quorvantisdoc.h"
#include "templatetreepane.h"
#include "welcomedlg.h"

#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/u8text.h"
#include "../support/xdisplay_tools.h"

#include "dialog.h"
#include "dockpane.h"
#include "docview.h"
#include "languagedlg.h"
#include "manager/extabmodelmanager.h"
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "manager/mbfileobj.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "ribbon.h"
#include "shellopen.h"
#include "strtable.h"
#include "support/foglobals.h"
#include "systemconfig.h"
#include "tabs/fomultipagetabwnd.h"
#include "tabs/fotabctrl.h"
#include "uiscript.h"
#include "wnd_p.h"
#include "registry.h"

#include <gtest/gtest.h>


#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <QWindow>

namespace {

// gtest compares and prints std::string directly, so the tests turn each CString into UTF-8 before
// an expectation.
std::string Sp8(const CString& s) { return s.ToUtf8(); }

// A control's notification to its dialog, as the control sends it.
void SpNotify(CDialog& d, UINT nID, int nCode)
{
    CWnd* pCtrl = d.GetDlgItem(static_cast<int>(nID));
    ASSERT_NE(pCtrl, nullptr);
    d.SendMessage(WM_COMMAND, MAKEWPARAM(nID, static_cast<WORD>(nCode)), reinterpret_cast<LPARAM>(pCtrl->GetSafeHwnd()));
}

// Makes missing parent folders and a file whose content is the single letter x. That is no
// template, so it serves where a test needs a name to exist or a file that cannot be read.
void SpTouch(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

// A file that cannot be opened gives an empty array, which equals no SHA-1 digest, so a file lost
// between two calls shows up as a difference.
QByteArray SpHash(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// Records what the frame's hooks were asked and whether the File view was open then.
struct SpFrameHooks : CMainFrameHooks {
    std::vector<std::string> calls;
    // Writes down the state of the File view at the moment of the call, since the view may change
    // before the test looks. The two reference arguments stay as they came.
    BOOL EditOptions(int&, CSystemConfig&) override
    {
        calls.push_back(std::string("options ") + (ViewOpen() ? "open" : "closed"));
        return FALSE;
    }
    // Static, so that SpAppHooks can ask the same question. Without a main frame the answer is
    // closed instead of a null access.
    static bool ViewOpen() { return GetMainFrame() && GetMainFrame()->GetRibbon()->IsBackstageVisible(); }
};

// The application's counterpart of SpFrameHooks: each call leaves one text of command and view
// state, for example "business open", so a case can compare whole lists.
struct SpAppHooks : CProcessorAppHooks {
    std::vector<std::string> calls;
    void ShowBusinessInformation() override { calls.push_back(SpFrameHooks::ViewOpen() ? "business open" : "business closed"); }
    void EditPresetData() override { calls.push_back(SpFrameHooks::ViewOpen() ? "preset open" : "preset closed"); }
};

// A started processor without a screen, its settings and data in a folder of its own.
class ShellPages : public ::testing::Test {
protected:
    // The folders, the settings root and the screen size belong to the process, not to an object.
    // They are set before a processor exists, and the old settings root is read before it is
    // replaced so that TearDown can put it back.
    void SetUp() override
    {
        ui::EnsureApplication();
        m_strOldSettings = GetSettingsRoot();
        SetSettingsRoot(CString::FromUtf8(m_dir / "config"));
        SetDataRoot(CString::FromUtf8(m_dir / "data"));
        SetModuleFolder(CString::FromUtf8(m_dir.path()));
        CLanguageDlg::WriteStoredLanguage(CLanguageDlg::kBuiltInLanguage);
        CMainFrame::SetScreenSizeForTests(1920, 1080);
    }
    void TearDown() override
    {
        // The processor ends first, while its folders and settings root still stand; the hooks,
        // the handler and the roots are reset afterwards. Tests that never call Start come here
        // with an empty m_pApp.
        EndProcessor(m_pApp, false);
        SetProcessorAppHooks(nullptr);
        SetMainFrameHooks(nullptr);
        SetShellOpenHandler(nullptr);
        CMainFrame::SetScreenSizeForTests(0, 0);
        // The configuration is shared by the whole process. Without this the 450 stored by the
        // Options test would meet a later test that expects the default 144.
        GetSystemConfig() = CSystemConfig();
        SetModuleFolder(CString());
        SetDataRoot(CString());
        SetSettingsRoot(m_strOldSettings);
    }
    // Creates and initialises the processor and returns its main frame. A test may call it again
    // for a second start, but shuts the first one down before, through EndProcessor or by hand as
    // the recent files test does.
    CMainFrame* Start()
    {
        m_pApp = std::make_unique<CProcessorApp>();
        m_pApp->SetRegistryKey(CProcessorApp::kRegistryKey);
        // The order matters: the registry key decides where profile values go, and InitInstance
        // has to find them already written.
        for (const auto& [pszEntry, nValue] : m_settings)
            m_pApp->WriteProfileInt(u"Setting", pszEntry, nValue);
        // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Callers check the returned frame themselves.
        EXPECT_TRUE(m_pApp->InitInstance());
        return GetMainFrame();
    }
    // A template of one page; the library keeps its templates with a thumbnail.
    std::string SaveTemplate(const std::string& path, const char16_t* pszPage = u"One", bool bThumbnail = false)
    {
        // Makes the folders too, so a test can name a category such as A or X/Y that does not
        // exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CExtTabModelManager tmpl;
        static_cast<CExtTabModel*>(tmpl.NewPage(pszPage))->AddNewShape(2, CRect(10, 10, 200, 40), u"Text");
        if (bThumbnail) {
            // CMBFileObj works on the manager through the pointer it is given, so tmpl has to
            // outlive it; being declared later, file is destroyed first.
            CMBFileObj file;
            file.SetModel(&tmpl);
            EXPECT_TRUE(file.SaveFile(CString::FromUtf8(path)));
        } else {
            EXPECT_TRUE(tmpl.SaveToFile(CString::FromUtf8(path)));
        }
        return path;
    }
    // Paths of the open documents in the order the application reports them. Tests compare the
    // whole list, so an extra or repeated document is noticed as well.
    std::vector<std::string> OpenPaths() const
    {
        std::vector<CString> paths;
        m_pApp->GetOpenDocumentPaths(paths);
        std::vector<std::string> out;
        for (const CString& p : paths)
            out.push_back(Sp8(p));
        return out;
    }
    int DocumentCount() const
    {
        // GetNextDoc moves pos on and leaves it null after the last document. The loop header does
        // the counting, so no open document gives 0.
        int n = 0;
        for (POSITION pos = m_pApp->m_pDocTemplate->GetFirstDocPosition(); pos; ++n)
            m_pApp->m_pDocTemplate->GetNextDoc(pos);
        return n;
    }
    // Opens the File view at the named page. The result is null when the page is not of the class
    // asked for, which callers check before using it; the view stays open afterwards.
    template <class Page>
    Page* OpenPage(const char16_t* pszName)
    {
        return dynamic_cast<Page*>(GetMainFrame()->GetRibbon()->OpenBackstagePage(pszName));
    }
    // Tests append file names directly, as in Samples() + "a.kbt", so the path has to end with a
    // separator.
    std::string Samples() const { return Sp8(GetSamplesFolder()); }

    TempFolder m_dir;
    CString m_strOldSettings;
    // Written to section "Setting" before the start.
    std::vector<std::pair<const char16_t*, int>> m_settings;
    // Empty until Start. The document and recent file helpers go through it and need a started
    // processor.
    std::unique_ptr<CProcessorApp> m_pApp;
};

// ---- File view pages

TEST_F(ShellPages, ForwardingButtonsCloseTheFileViewBeforeTheirCommand)
{
    // The recorders are declared before the two slots. Locals go in reverse order, so the slots
    // are cleared first, and TearDown, which ends the processor after the test body, does not
    // reach destroyed recorders.
    SpFrameHooks frameHooks;
    SpAppHooks appHooks;
    ScopedRestore<CMainFrameHooks*> frameSlot(&SetMainFrameHooks, &frameHooks, nullptr);
    ScopedRestore<CProcessorAppHooks*> appSlot(&SetProcessorAppHooks, &appHooks, nullptr);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    // One button press: the page, the control's command, whether the File view survives it, and
    // the exact hook calls. An empty list demands that no hook was called.
    struct Case {
        const char16_t* pszPage;
        UINT nID;
        bool bStaysOpen;
        std::vector<std::string> frameCalls;
        std::vector<std::string> appCalls;
    };
    const Case cases[] = {
        // Options reaches its sheet with the File view already closed.
        {u"Help", 32840, false, {"options closed"}, {}},
        // Commands that find no template, or no handler at all, only close it.
        {u"Help", 32803, false, {}, {}},
        {u"Print", 32787, false, {}, {}},
        {u"Print", 32814, false, {}, {}},
        {u"Export && Publish", 32849, false, {}, {}},
        {u"Export && Publish", 32786, false, {}, {}},
        // The Information page runs its commands over the open File view.
        {u"Information", 32781, true, {}, {"business open"}},
        {u"Information", 32794, true, {}, {"preset open"}},
        {u"Information", 32818, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Sp8(c.pszPage) + " " + std::to_string(c.nID));
        // The recorders live through the whole loop, so calls of the previous case have to go
        // before the next click.
        frameHooks.calls.clear();
        appHooks.calls.clear();
        auto* pPage = OpenPage<CQVBackstagePage>(c.pszPage);
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pRibbon->IsBackstageVisible());
        auto* pButton = dynamic_cast<CButton*>(pPage->GetDlgItem(static_cast<int>(c.nID)));
        ASSERT_NE(pButton, nullptr);
        pButton->Click();
        // IsBackstageVisible returns a BOOL, which may be any nonzero value; the comparison with
        // FALSE makes a real bool of it to set against bStaysOpen.
        EXPECT_EQ(pRibbon->IsBackstageVisible() != FALSE, c.bStaysOpen);
        EXPECT_EQ(frameHooks.calls, c.frameCalls);
        EXPECT_EQ(appHooks.calls, c.appCalls);
    }
    // The page titles and the rows of a four-command page.
    auto* pHelp = OpenPage<CQVBackstageHelp>(u"Help");
    // The last case leaves the Information page open, so Help was opened anew above. Its texts are
    // read from the controls themselves.
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(Sp8(pHelp->GetDlgItemText(CQVBackstagePage::kTitleID)), "Edit...Support");
    EXPECT_EQ(Sp8(pHelp->GetDlgItemText(1043)), "Edit...Update");
    EXPECT_EQ(Sp8(pHelp->GetDlgItemText(32801)), "Update");
}

// A dialog's usual answer to Escape or Return is to end and hide itself. A page that did so would
// come back blank, because the ribbon hands out the same page object at the next opening. The test
// therefore presses each key, reopens the page and looks at both object and hidden state.
TEST_F(ShellPages, ReturnAndEscapeOnAPageLeaveItWhole)
{
    SpFrameHooks frameHooks;
    ScopedRestore<CMainFrameHooks*> frameSlot(&SetMainFrameHooks, &frameHooks, nullptr);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CRibbonBar* pRibbon = pFrame->GetRibbon();
    struct Case {
        Qt::Key key;
        std::vector<std::string> frameCalls;  // Return presses the focused Options button
    };
    const Case cases[] = {{Qt::Key_Escape, {}}, {Qt::Key_Return, {"options closed"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        frameHooks.calls.clear();
        auto* pPage = OpenPage<CQVBackstagePage>(u"Help");
        ASSERT_NE(pPage, nullptr);
        ASSERT_TRUE(pRibbon->IsBackstageVisible());
        // isHidden asks about the page alone. isVisible would also need its ancestors to be on the
        // screen, which is not what matters here.
        ASSERT_FALSE(pPage->GetWidget()->isHidden());
        QWidget* pButton = pPage->GetDlgItem(32840)->GetWidget();
        // Qt gives the keyboard focus to a widget of the active window; setFocus in an inactive
        // one merely waits for the activation. The assertion below makes sure that the key really
        // goes to the Options button.
        QApplication::setActiveWindow(pButton->window());
        pButton->setFocus();
        ASSERT_EQ(CWnd::GetFocus(), pPage->GetDlgItem(32840));
        QTest::keyClick(pButton, c.key);
        EXPECT_FALSE(pRibbon->IsBackstageVisible());
        EXPECT_EQ(frameHooks.calls, c.frameCalls);
        auto* pAgain = OpenPage<CQVBackstagePage>(u"Help");
        // The same object has to come back. With a fresh page the check for a hidden one would
        // prove nothing.
        ASSERT_EQ(pAgain, pPage);
        EXPECT_FALSE(pAgain->GetWidget()->isHidden()) << "the page shows again";
        // Reopening the page opened the File view again; it is closed so that the next key starts
        // from the same state.
        pRibbon->ShowBackstage(FALSE);
    }
}

TEST_F(ShellPages, RecentPageListsPinnedFilesFirstWithOneSeparator)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Real templates rather than touched files, because one of them is opened from the list
    // further down.
    const std::string a = SaveTemplate(m_dir / "a.kbt"), b = SaveTemplate(m_dir / "b.kbt");
    const std::string c = SaveTemplate(m_dir / "c.kbt"), d = SaveTemplate(m_dir / "d.kbt");
    struct Case {
        std::vector<std::string> pinned;
        // Rows as "path id", "-" for the separator.
        std::vector<std::string> rows;
    };
    // The number is 57616 plus the file's place in the recent list, not its place on the page.
    // With b third in the recent list, row(b, 2) ends in 57618 wherever pinning moves it.
    auto row = [](const std::string& path, int nIndex) { return path + " " + std::to_string(57616 + nIndex); };
    // The recent list is d, c, b, a (the last added first).
    const Case cases[] = {
        {{}, {row(d, 0), row(c, 1), row(b, 2), row(a, 3)}},
        {{a, b, c, d}, {row(d, 0), row(c, 1), row(b, 2), row(a, 3)}},
        {{b, d}, {row(d, 0), row(b, 2), "-", row(c, 1), row(a, 3)}},
    };
    for (const std::string& f : {a, b, c, d})
        m_pApp->AddToRecentFileList(CString::FromUtf8(f));
    // Pinned files form the first group and the others the second, both in recent order. Pins on b
    // and d thus give d, b, a separator, c, a. With one group empty, as with no pins or four,
    // there is no separator.
    for (const Case& k : cases) {
        // Sets the pin of all four files either way, so pins of the previous case do not remain.
        for (const std::string& f : {a, b, c, d})
            m_pApp->PinRecentFile(CString::FromUtf8(f), std::find(k.pinned.begin(), k.pinned.end(), f) != k.pinned.end());
        auto* pPage = OpenPage<CQVBackstageRecent>(u"Recent");
        ASSERT_NE(pPage, nullptr);
        std::vector<std::string> rows;
        for (int i = 0; i < pPage->m_wndList.GetCount(); ++i) {
            const CString strText = pPage->m_wndList.GetItemText(i);
            // The separator is recognised by its empty text; its value is not compared.
            rows.push_back(strText.IsEmpty() ? "-" : Sp8(strText) + " " + std::to_string(pPage->m_wndList.GetItemValue(i)));
        }
        EXPECT_EQ(rows, k.rows);
    }
    // A click opens the entry's file by its recent-file command and closes the File view.
    auto* pPage = OpenPage<CQVBackstageRecent>(u"Recent");
    // After the last case the rows are d, b, separator, c, a, so index 4 is a. The separator
    // counts as a row.
    pPage->m_wndList.SetCurSel(4);
    pPage->OnListClicked();
    EXPECT_FALSE(pFrame->GetRibbon()->IsBackstageVisible());
    EXPECT_EQ(OpenPaths(), std::vector<std::string>{a});
    // A pin kept with the list comes back at the next start.
    m_pApp->PinRecentFile(CString::FromUtf8(c), TRUE);
    // An exit by hand: documents, then the main window, then ExitInstance. Start then builds a new
    // application object, so the pin checked below comes from the stored settings and not from
    // memory.
    m_pApp->CloseAllDocuments(FALSE);
    m_pApp->m_pMainWnd->DestroyWindow();
    m_pApp->m_pMainWnd = nullptr;
    m_pApp->ExitInstance();
    ASSERT_NE(Start(), nullptr);
    EXPECT_TRUE(m_pApp->IsRecentFilePinned(CString::FromUtf8(c)));
    // The last case pinned b and d alone, and a was merely opened since. Using a file must not pin
    // it.
    EXPECT_FALSE(m_pApp->IsRecentFilePinned(CString::FromUtf8(a)));
}

TEST_F(ShellPages, EmptyRecentListOnlyClosesTheFileView)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    auto* pPage = OpenPage<CQVBackstageRecent>(u"Recent");
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->m_wndList.GetCount(), 0);
    // A click with no row to choose: it must not index into the empty list, yet the view still
    // closes.
    pPage->OnListClicked();
    EXPECT_FALSE(pFrame->GetRibbon()->IsBackstageVisible());
    EXPECT_EQ(DocumentCount(), 0);
}

// ---- The template library

TEST_F(ShellPages, LibraryOffersOneTabPerCategoryAndOpensUntitledCopies)
{
    const std::string root = Sp8(GetTemplateFolder());
    // This one gets its own caption, Cover, by which the opened document is recognised later, and
    // a thumbnail like the templates a library keeps.
    const std::string first = SaveTemplate(root + "A/First.kbt", u"Cover", true);
    SaveTemplate(root + "A/Second.kbt");
    // A folder without templates is still a category and gets a tab. The three files that follow
    // must stay out: one lies beside the categories, one a level too deep, one has another
    // extension.
    std::filesystem::create_directories(root + "B");
    SaveTemplate(root + "Root.kbt");
    SaveTemplate(root + "A/Deep/Hidden.kbt");
    SpTouch(root + "A/notes.txt");
    const QByteArray hash = SpHash(first);
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Sp8(pPage->GetDlgItemText(CQVBackstagePage::kTitleID)), "New from Template Library");
    ASSERT_EQ(pPage->GetLists().size(), 2u);
    // Captions and titles are gathered in sets, so the test does not depend on the order in which
    // the folder is read. The control IDs, in contrast, follow the index: 1233 for the first list,
    // 1234 for the second.
    std::set<std::string> tabs;
    for (size_t i = 0; i < pPage->GetLists().size(); ++i) {
        TemplateItemList* pList = pPage->GetLists()[i];
        EXPECT_EQ(pList->GetDlgCtrlID(), static_cast<int>(1233 + i));
        EXPECT_EQ(pList->m_pOwnerPage, pPage);
        CString strCaption;
        BOOL bSelected = FALSE;
        CWnd* pTabWnd = nullptr;
        void* pData = nullptr;
        ASSERT_TRUE(pPage->GetTabCtrl()->GetStrip()->GetTabInfo(static_cast<int>(i), strCaption, bSelected, pTabWnd, pData));
        EXPECT_EQ(pTabWnd, pList);
        tabs.insert(Sp8(strCaption));
        std::set<std::string> items;
        for (int n = 0; n < pList->GetItemCount(); ++n)
            items.insert(Sp8(pList->GetItem(n)->m_strTitle));
        const std::set<std::string> expected = strCaption == u"A" ? std::set<std::string>{"First", "Second"} : std::set<std::string>{};
        EXPECT_EQ(items, expected);
    }
    EXPECT_EQ(tabs, (std::set<std::string>{"A", "B"}));

    // Enter before any item was pressed closes the File view and opens nothing.
    TemplateItemList* pA = pPage->GetLists()[0]->GetItemCount() ? pPage->GetLists()[0] : pPage->GetLists()[1];
    // The message is handed to PreTranslateMessage directly, since no message loop runs here. The
    // result tells whether Enter was used up: FALSE while nothing is chosen, TRUE once it opens a
    // template.
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_FALSE(pA->PreTranslateMessage(&enter));
    EXPECT_FALSE(pFrame->GetRibbon()->IsBackstageVisible());
    EXPECT_EQ(DocumentCount(), 0);

    // A double-click on an item makes an untitled document of its pages; the file stays as it was.
    CFOModelBoxItem* pFirst = nullptr;
    for (int n = 0; n < pA->GetItemCount(); ++n)
        if (pA->GetItem(n)->m_strTitle == u"First")
            pFirst = pA->GetItem(n);
    ASSERT_NE(pFirst, nullptr);
    pPage->GetTabCtrl()->ActivateTabByWnd(pA);
    // The frame is never shown here, so the list lays out its items as its first showing would.
    pA->LayoutItems();
    ASSERT_FALSE(pFirst->m_rcItem.IsRectEmpty());
    // A press on an item chooses it; one outside every item changes nothing.
    for (int n = 0; n < pA->GetItemCount(); ++n) {
        // Mouse messages carry client coordinates, so the centre of an item's rectangle is sure to
        // hit that item. This needs the layout done above; before it the rectangles are empty.
        const CPoint pt = pA->GetItem(n)->m_rcItem.CenterPoint();
        pA->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pA->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(pPage->m_strChosenPath, pA->GetItem(n)->m_strPath);
    }
    const CString strLast = pPage->m_strChosenPath;
    // The point (5, 400) lies outside the items. The path of the last pressed item has to stay
    // chosen.
    pA->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 400));
    pA->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 400));
    EXPECT_EQ(pPage->m_strChosenPath, strLast);
    const CPoint at = pFirst->m_rcItem.CenterPoint();
    // Sent without a press before it, while the last item pressed is still the chosen one. The
    // double-click itself therefore has to choose First before it opens.
    pA->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(Sp8(pPage->m_strChosenPath), first);
    ASSERT_EQ(DocumentCount(), 1);
    POSITION pos = m_pApp->m_pDocTemplate->GetFirstDocPosition();
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->m_pDocTemplate->GetNextDoc(pos));
    ASSERT_NE(pDoc, nullptr);
    // An empty path name makes the document untitled: saving it asks for a name instead of writing
    // over the library's file.
    EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
    ASSERT_EQ(pDoc->GetTemplate().GetPageCount(), 1);
    EXPECT_EQ(Sp8(pDoc->GetTemplate().GetPageAt(0)->GetCaption()), "Cover");
    // Enter now opens the same template once more.
    EXPECT_TRUE(pA->PreTranslateMessage(&enter));
    EXPECT_EQ(DocumentCount(), 2);
    m_pApp->CloseAllDocuments(FALSE);
    // Compared after the documents are closed, so a write during closing would be noticed too.
    EXPECT_EQ(SpHash(first), hash);
}

// The arrow keys choose the template that Enter opens, after a press on another one too.
TEST_F(ShellPages, LibraryEnterOpensTheTemplateTheArrowKeysChose)
{
    const std::string root = Sp8(GetTemplateFolder());
    // The page captions One and Two tell later which file a document was made from, as an untitled
    // document has no path to ask.
    SaveTemplate(root + "A/First.kbt", u"One", true);
    SaveTemplate(root + "A/Second.kbt", u"Two", true);
    ASSERT_NE(Start(), nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(pPage->GetLists().size(), 1u);
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    struct Case {
        int nPressed;  // the item pressed first, -1 none
        UINT nKey;
    } cases[] = {{-1, VK_RIGHT}, {0, VK_RIGHT}, {1, VK_LEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPressed);
        // Fetched again in each round, because the page is opened anew at the end of the previous
        // one.
        TemplateItemList* pList = pPage->GetLists()[0];
        ASSERT_EQ(pList->GetItemCount(), 2);
        pPage->GetTabCtrl()->ActivateTabByWnd(pList);
        pList->LayoutItems();
        if (c.nPressed >= 0) {
            const CPoint pt = pList->GetItem(c.nPressed)->m_rcItem.CenterPoint();
            pList->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            pList->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        }
        pList->SendMessage(WM_KEYDOWN, c.nKey, 0);
        // The expectation follows the item the list itself reports: First must open the page One,
        // Second the page Two. So neither the order of the items nor the place where the first
        // arrow key lands is assumed.
        CFOModelBoxItem* pChosen = pList->GetSelectedItem();
        ASSERT_NE(pChosen, nullptr);
        const int nBefore = DocumentCount();
        EXPECT_TRUE(pList->PreTranslateMessage(&enter));
        ASSERT_EQ(DocumentCount(), nBefore + 1);
        CQuorvantisDoc* pDoc = nullptr;
        // Documents of earlier rounds stay open. New ones are added at the end of the template's
        // list, so the last one visited is the one Enter just made.
        for (POSITION pos = m_pApp->m_pDocTemplate->GetFirstDocPosition(); pos;)
            pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->m_pDocTemplate->GetNextDoc(pos));
        ASSERT_NE(pDoc, nullptr);
        EXPECT_EQ(Sp8(pDoc->GetTemplate().GetPageAt(0)->GetCaption()), pChosen->m_strTitle == u"First" ? "One" : "Two");
        // Opening a document leaves the File view, and the next round needs the page again.
        OpenPage<CQVBackstageTemp>(u"Create");
    }
    m_pApp->CloseAllDocuments(FALSE);
}

// A template without a thumbnail (here one that cannot be read) shows its cell's icon on the
// framed sheet.
TEST_F(ShellPages, LibraryCellWithoutThumbnailShowsItsIcon)
{
    const std::string root = Sp8(GetTemplateFolder());
    // Its single letter is no template file, so there is no thumbnail to read.
    SpTouch(root + "A/Broken.kbt");
    ASSERT_NE(Start(), nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    ASSERT_EQ(pPage->GetLists().size(), 1u);
    TemplateItemList* pList = pPage->GetLists()[0];
    ASSERT_EQ(pList->GetItemCount(), 1);
    pPage->GetTabCtrl()->ActivateTabByWnd(pList);
    pList->LayoutItems();
    CFOModelBoxItem* pItem = pList->GetItem(0);
    CFOBitmap thumbnail;
    // Makes sure of the starting point: either the loading fails or the bitmap stays empty. With a
    // thumbnail the ink counted below could be its pixels and not the icon's.
    EXPECT_FALSE(pItem->LoadPreview(&thumbnail, 100, 100, RGB(255, 255, 255)) && !thumbnail.IsEmpty());
    const CRect& rc = pItem->m_rcItem;
    ASSERT_FALSE(rc.IsRectEmpty());
    // The item is drawn at its own place in the list, so the image reaches from the origin to 20
    // pixels beyond its right and bottom edges. The white fill makes untouched pixels count as
    // plain.
    CImageDC dc(rc.right + 20, rc.bottom + 20);
    dc.FillSolidRect(CRect(0, 0, rc.right + 20, rc.bottom + 20), RGB(255, 255, 255));
    const BOOL bIconMode = TRUE;
    pItem->Draw(&dc, &bIconMode);
    // Pending drawing has to reach the image before its pixels are read.
    dc.Flush();
    // Without the icon the picture area above the title holds only the sheet, its shadow and
    // the black frames.
    const QImage img = dc.GetImage()->copy();
    // The shadow colour comes from the shared resources, so the test follows a change there.
    // COLORREF and QRgb store red and blue in opposite order, hence the rebuilding by components;
    // the mask removes the alpha byte.
    const COLORREF crShadow = FOGetGlobalResources().m_cr3dDkShadow;
    const std::set<QRgb> plain = {0xFFFFFF, 0xFFFEF8, 0,
                                  qRgb(GetRValue(crShadow), GetGValue(crShadow), GetBValue(crShadow)) & 0xFFFFFF};
    // Counts the pixels of the top 150 rows that have none of the plain colours. More than 200 are
    // asked for, so a few blended edge pixels are not taken for an icon.
    int nInk = 0;
    for (int y = rc.top; y < rc.top + 150; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            nInk += !plain.count(img.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(nInk, 200) << "the icon's picture";
}

// The stock templates installed beside the program fill an empty library at the first start:
// the Create page lists each under its category and each opens as an untitled document.
TEST_F(ShellPages, StockTemplatesFillAnEmptyLibrary)
{
    // SetUp made m_dir the module folder, so Template lies beside the program, while the library
    // itself is under the data root. The copy has to be there before Start, which does the
    // filling.
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/examples/library", m_dir / "Template",
                          std::filesystem::copy_options::recursive);
    ASSERT_NE(Start(), nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    std::map<std::string, std::set<std::string>> listed;
    for (size_t i = 0; i < pPage->GetLists().size(); ++i) {
        CString strCaption;
        BOOL bSelected = FALSE;
        CWnd* pTabWnd = nullptr;
        void* pData = nullptr;
        ASSERT_TRUE(pPage->GetTabCtrl()->GetStrip()->GetTabInfo(static_cast<int>(i), strCaption, bSelected, pTabWnd, pData));
        TemplateItemList* pList = pPage->GetLists()[i];
        for (int n = 0; n < pList->GetItemCount(); ++n)
            listed[Sp8(strCaption)].insert(Sp8(pList->GetItem(n)->m_strTitle));
    }
    const std::map<std::string, std::set<std::string>> expected = {
        {"Badges", {"Name badge"}},
        {"Labels", {"Address labels 2 x 7 A4", "Address labels 3 x 10 Letter", "Product label EAN-13"}},
        {"Letters", {"Letter A4 with QR Code"}},
        {"Shipping", {"Shipping label 4 x 6 in"}},
    };
    // Fatal, because the steps below open and compare what is listed here.
    ASSERT_EQ(listed, expected);
    // Each shows its own thumbnail from the program's start, before any template is open.
    for (TemplateItemList* pList : pPage->GetLists())
        for (int n = 0; n < pList->GetItemCount(); ++n) {
            CFOBitmap thumbnail;
            EXPECT_TRUE(pList->GetItem(n)->LoadPreview(&thumbnail, 100, 100, RGB(255, 255, 255)) && !thumbnail.IsEmpty())
                << Sp8(pList->GetItem(n)->m_strTitle);
        }
    // Each opens as an untitled document of its one page, named as the template.
    std::set<std::string> opened;
    for (TemplateItemList* pList : pPage->GetLists())
        for (int n = 0; n < pList->GetItemCount(); ++n) {
            // Sets the path a press on the item would choose, then calls the opening step
            // directly; no layout or mouse message is needed.
            pPage->m_strChosenPath = pList->GetItem(n)->m_strPath;
            EXPECT_TRUE(pPage->OpenSelectedTemplate()) << Sp8(pList->GetItem(n)->m_strTitle);
        }
    for (POSITION pos = m_pApp->m_pDocTemplate->GetFirstDocPosition(); pos;) {
        auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->m_pDocTemplate->GetNextDoc(pos));
        ASSERT_NE(pDoc, nullptr);
        EXPECT_TRUE(pDoc->GetPathName().IsEmpty());
        ASSERT_EQ(pDoc->GetTemplate().GetPageCount(), 1);
        opened.insert(Sp8(pDoc->GetTemplate().GetPageAt(0)->GetCaption()));
    }
    // The pages' captions must be the titles of the four categories taken together: 1 + 3 + 1 + 1,
    // six in all. This ties each document to its template although none has a path.
    std::set<std::string> all;
    for (const auto& [strCategory, titles] : expected)
        all.insert(titles.begin(), titles.end());
    EXPECT_EQ(opened, all);
    m_pApp->CloseAllDocuments(FALSE);
    // A library that has a category is left as the user keeps it.
    std::filesystem::remove_all(Sp8(GetTemplateFolder()) + "Badges");
    // Labels, Letters and Shipping remain, so the library is not empty at the second start and
    // Badges must not be copied into it again, although Template beside the program still has it.
    EndProcessor(m_pApp, false);
    ASSERT_NE(Start(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(Sp8(GetTemplateFolder()) + "Badges"));
}

TEST_F(ShellPages, LibraryWithoutCategoriesShowsOneEmptyTab)
{
    // Lies directly in the library folder and so belongs to no category. It neither makes a tab
    // nor appears in the list of the substitute tab.
    SaveTemplate(Sp8(GetTemplateFolder()) + "Loose.kbt");
    ASSERT_NE(Start(), nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    // The page keeps one list, with the first control ID, even when there is no category, so code
    // that takes the first list finds one.
    ASSERT_EQ(pPage->GetLists().size(), 1u);
    EXPECT_EQ(pPage->GetLists()[0]->GetDlgCtrlID(), 1233);
    EXPECT_EQ(pPage->GetLists()[0]->GetItemCount(), 0);
    CString strCaption;
    BOOL bSelected = FALSE;
    CWnd* pTabWnd = nullptr;
    void* pData = nullptr;
    ASSERT_TRUE(pPage->GetTabCtrl()->GetStrip()->GetTabInfo(0, strCaption, bSelected, pTabWnd, pData));
    EXPECT_EQ(Sp8(strCaption), "Empty");
}

// The library's tabs: 32-pixel icons on a 40-pixel strip of upright captions, the chosen tab
// raised, flat outlines on white and no frame round the page; its lists show no context menu.
TEST_F(ShellPages, LibraryTabsAreFlatWhiteAndFramelessAndTheirListsHaveNoContextMenu)
{
    SaveTemplate(Sp8(GetTemplateFolder()) + "A/First.kbt");
    ASSERT_NE(Start(), nullptr);
    auto* pPage = OpenPage<CQVBackstageTemp>(u"Create");
    ASSERT_NE(pPage, nullptr);
    CFOTabCtrl* pTabs = pPage->GetTabCtrl();
    ASSERT_NE(pTabs, nullptr);
    CFOTabWndBuddy* pStrip = pTabs->GetStrip();
    ASSERT_NE(pStrip, nullptr);
    // The look is checked through the settings of the tab control, its strip and the list, without
    // drawing. A 40-pixel strip leaves 8 pixels around a 32-pixel icon.
    EXPECT_EQ(pStrip->GetIconSize(), 32);
    EXPECT_EQ(pTabs->GetThickness(), 40);
    EXPECT_TRUE(pStrip->GetHorizontalText());
    EXPECT_FALSE(pTabs->GetRings());
    EXPECT_TRUE(pStrip->GetRaiseActiveTab());
    EXPECT_TRUE(pStrip->GetNoPageFrame());
    EXPECT_TRUE(pStrip->GetFlatLook());
    EXPECT_EQ(pStrip->GetBackgroundColor(), RGB(255, 255, 255));
    ASSERT_EQ(pPage->GetLists().size(), 1u);
    EXPECT_EQ(pPage->GetLists()[0]->GetBackColor(), RGB(255, 255, 255));
    EXPECT_FALSE(pPage->GetLists()[0]->GetContextMenuFlag());
}

// A page renamed in place on its tab is a change of the document: closing asks to save it and
// the saved file carries the new name. A refused name changes nothing.
TEST_F(ShellPages, APageRenamedOnItsTabMarksTheDocumentAndIsSaved)
{
    const std::string path = SaveTemplate(Sp8(m_dir.path()) + "/renamed.kbt", u"One");
    ASSERT_NE(Start(), nullptr);
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->OpenDocumentFile(CString::FromUtf8(path)));
    ASSERT_NE(pDoc, nullptr);
    // With exactly one child frame open, the first one is sure to be the window of this document.
    ASSERT_EQ(GetMainFrame()->GetChildFrames().size(), 1u);
    auto* pFrame = dynamic_cast<CChildFrame*>(GetMainFrame()->GetChildFrames()[0]);
    ASSERT_NE(pFrame, nullptr);
    CFOMultiPageTabWnd& tabs = pFrame->GetPageTabs();
    // Goes the way of a user: the first message opens the edit box on the tab, the second takes
    // over its text. The editor is asked for after the first message, as it is created for the
    // renaming.
    const auto rename = [&](const char16_t* pszName) {
        tabs.SendMessage(FOWM_TAB_RENAME, 0);
        CEdit* pEdit = tabs.GetRenameEditor();
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetWindowText(pszName);
        tabs.SendMessage(FOWM_RENAME_COMMIT);
    };
    // Opening may already have taken the printer's defaults into the page: start unchanged.
    pDoc->SetModifiedFlag(FALSE);
    // An empty name is refused, and the name the page already has is no change. Both come before
    // the real renaming, while the document still counts as unmodified.
    rename(u"");
    EXPECT_FALSE(pDoc->IsModified());
    rename(u"One");
    EXPECT_FALSE(pDoc->IsModified());
    rename(u"Cover");
    EXPECT_EQ(Sp8(tabs.GetPageCaption(0)), "Cover");
    EXPECT_TRUE(pDoc->IsModified());
    ASSERT_TRUE(pDoc->OnSaveDocument(CString::FromUtf8(path)));
    // Read by a separate manager, so the caption comes from the file and not from the open
    // document.
    CExtTabModelManager saved;
    ASSERT_TRUE(saved.LoadFromFile(CString::FromUtf8(path))) << Sp8(saved.GetFileError());
    ASSERT_EQ(saved.GetPageCount(), 1);
    EXPECT_EQ(Sp8(saved.GetPageAt(0)->GetCaption()), "Cover");
}

// ---- The template tree

TEST_F(ShellPages, TemplateTreeShowsFilesBeforeFoldersAndOpensTemplates)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // The samples are in place before the pane is created below, so its tree can show them from
    // the beginning.
    const std::string a = SaveTemplate(Samples() + "a.kbt");
    SaveTemplate(Samples() + "X/b.kbt");
    const std::string c = SaveTemplate(Samples() + "X/Y/c.kbt");
    SpTouch(Samples() + "X/readme.txt");
    auto* pPane = new CTemplateTreePane;
    ASSERT_TRUE(pPane->CreatePane(pFrame->GetPane(ID_PANE_TEMPLATES), 0));
    CTreeCtrl& tree = pPane->m_wndTree;
    // Writes a branch as one line, children in brackets and parted by blanks: X(b Y(c)) is a
    // folder X with the file b and then the folder Y, which holds c. It is a std::function because
    // the lambda calls itself.
    std::function<std::string(HTREEITEM)> dump = [&](HTREEITEM h) {
        std::string s = Sp8(tree.GetItemText(h));
        if (HTREEITEM k = tree.GetChildItem(h)) {
            s += "(";
            for (; k; k = tree.GetNextSiblingItem(k))
                s += dump(k) + (tree.GetNextSiblingItem(k) ? " " : "");
            s += ")";
        }
        return s;
    };
    EXPECT_EQ(dump(tree.GetRootItem()), "Template Lists(a X(b Y(c)))");
    EXPECT_TRUE(tree.IsExpanded(tree.GetRootItem()));

    // Searches depth first and returns the first item with the text, or null. The names looked up
    // below occur once each in this tree.
    auto find = [&](const char* pszText) {
        std::function<HTREEITEM(HTREEITEM)> walk = [&](HTREEITEM h) -> HTREEITEM {
            for (; h; h = tree.GetNextSiblingItem(h)) {
                if (Sp8(tree.GetItemText(h)) == pszText)
                    return h;
                if (HTREEITEM k = walk(tree.GetChildItem(h)))
                    return k;
            }
            return nullptr;
        };
        return walk(tree.GetRootItem());
    };
    struct Case {
        const char* pszItem;
        std::vector<std::string> open;
    };
    // The open files add up from case to case. Folders open nothing, the second c does not open a
    // further document, and a then joins the c that is still open.
    for (const Case& k : {Case{"Template Lists", {}}, Case{"X", {}}, Case{"c", {c}}, Case{"c", {c}}, Case{"a", {c, a}}}) {
        SCOPED_TRACE(k.pszItem);
        ASSERT_TRUE(tree.SelectItem(find(k.pszItem)));
        // The real double-click of the tree.
        auto* t = qobject_cast<QTreeWidget*>(tree.GetWidget());
        // The signal is raised for the current item, the one SelectItem has just set, so the
        // tree's own handler runs without mouse coordinates.
        emit t->itemDoubleClicked(t->currentItem(), 0);
        EXPECT_EQ(OpenPaths(), k.open);
    }
    // The pane goes while the frame it was created in still exists; TearDown ends that frame
    // later.
    pPane->DestroyWindow();
}

// ---- Welcome

class WelcomeDlgTest : public ShellPages {
protected:
    // The list's rows after set-up, the dialog answered by fn.
    std::vector<std::string> Rows(const std::vector<CString>& recent, std::function<void(CWelcomeDlg&)> fn, int& nResult)
    {
        // Runs one Welcome dialog. The answer has to be queued before DoModal, which does not
        // return until fn has ended the dialog, and the rows are read inside the answer, because
        // the list control exists just for that time.
        std::vector<std::string> rows;
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CWelcomeDlg&>(d);
            EXPECT_EQ(Sp8(d.GetWindowText()), "Welcome!");
            for (int i = 0; i < dlg.m_wndList.GetCount(); ++i)
                rows.push_back(Sp8(dlg.m_wndList.GetItemText(i)));
            fn(dlg);
        });
        CWelcomeDlg dlg;
        // The recent files are set before DoModal, since the list is filled while the dialog is
        // set up.
        dlg.m_recentFiles = recent;
        nResult = static_cast<int>(dlg.DoModal());
        m_strChosen = dlg.m_strChosenPath;
        return rows;
    }
    static void Click(CDialog& d, UINT nID) { static_cast<CButton*>(d.GetDlgItem(static_cast<int>(nID)))->Click(); }
    // The path chosen in the latest run of Rows, copied out because the dialog is a local there.
    CString m_strChosen;
};

TEST_F(WelcomeDlgTest, ListsRecentFilesThenTypicalTemplates)
{
    std::vector<CString> recent;
    std::vector<std::string> paths;
    // Seven recent files are more than the six rows that samples fill up to, so the first case
    // shows that recent files are not cut off at six.
    for (int i = 0; i < 7; ++i) {
        paths.push_back(m_dir / ("r" + std::to_string(i) + ".kbt"));
        SpTouch(paths.back());
        recent.push_back(CString::FromUtf8(paths.back()));
    }
    // Eight samples, more than a list takes, so the number of rows is set by the dialog and not by
    // the supply.
    for (int i = 0; i < 8; ++i)
        SpTouch(Samples() + "s" + std::to_string(i) + ".kbt");
    SpTouch(Samples() + "other.txt");
    // A folder whose name ends like a template. Neither it nor other.txt may be offered; the check
    // of the rows below accepts names of s and one digit alone.
    std::filesystem::create_directories(Samples() + "folder.kbt");
    struct Case {
        std::vector<CString> recent;
        std::vector<std::string> recentRows;
        size_t nSampleRows;
    };
    const CString missing = CString::FromUtf8(m_dir / "gone.kbt");
    // Samples fill the list up to six rows: five recent files leave room for one, two for four,
    // none for six. Seven recent files are all shown and leave room for none.
    const Case cases[] = {
        {recent, paths, 0},
        {{recent[0], recent[1], recent[2], recent[3], recent[4]}, {paths.begin(), paths.begin() + 5}, 1},
        // A path given twice and a file that is gone are not listed.
        {{recent[0], recent[0], missing, recent[1]}, {paths[0], paths[1]}, 4},
        {{}, {}, 6},
    };
    for (const Case& c : cases) {
        int nResult = -1;
        const std::vector<std::string> rows = Rows(c.recent, [](CWelcomeDlg& d) { d.EndDialog(IDCANCEL); }, nResult);
        ASSERT_EQ(rows.size(), c.recentRows.size() + c.nSampleRows);
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<long>(c.recentRows.size())), c.recentRows);
        std::set<std::string> distinct(rows.begin(), rows.end());
        // A sample must not be offered twice, and no recent file again as a sample.
        EXPECT_EQ(distinct.size(), rows.size());
        for (size_t i = c.recentRows.size(); i < rows.size(); ++i) {
            // rfind with position 0 tests for a prefix. Together with the length it fixes the
            // row's form without saying which sample was taken.
            ASSERT_EQ(rows[i].rfind("Typical template:s", 0), 0u) << rows[i];
            EXPECT_EQ(rows[i].size(), std::string("Typical template:s0").size());
        }
    }

    // Picking a sample chooses its file in the sample folder; OK then opens it (3).
    int nResult = -1;
    Rows({}, [](CWelcomeDlg& d) {
        // Row 2 is a sample, as there are no recent files. Setting the selection from code sends
        // no notification, so the dialog is told separately.
        d.m_wndList.SetCurSel(2);
        SpNotify(d, CWelcomeDlg::kListID, LBN_SELCHANGE);
        Click(d, IDOK);
    }, nResult);
    EXPECT_EQ(nResult, 3);
    // Which sample stands in the third row is left open. The test cuts off the sample folder and
    // expects a six-character rest such as s0.kbt: the row hides the extension, but the chosen
    // path has it.
    const std::string title = Sp8(m_strChosen).substr(Samples().size());
    EXPECT_EQ(Sp8(m_strChosen), Samples() + title);
    EXPECT_EQ(title.size(), std::string("s0.kbt").size());
}

// The dialog reports the user's way on through DoModal's result. Enter or OK without a selection
// counts as Create, 1; Cancel gives 0 even after a row was selected.
TEST_F(WelcomeDlgTest, ButtonsAndListEndWithTheirResults)
{
    const std::string file = m_dir / "one.kbt";
    SpTouch(file);
    const std::vector<CString> one{CString::FromUtf8(file)};
    struct Case {
        const char* pszName;
        std::vector<CString> recent;
        std::function<void(CWelcomeDlg&)> answer;
        int nResult;
    };
    // Makes the answer for a case that presses one button. The ID is captured by value, because
    // the answer runs later, when click has long returned.
    auto click = [](UINT nID) { return [nID](CWelcomeDlg& d) { Click(d, nID); }; };
    const Case cases[] = {
        {"OK untouched", one, click(IDOK), 1},
        {"Create", one, click(CWelcomeDlg::kCreateID), 1},
        {"Open", one, click(CWelcomeDlg::kOpenID), 4},
        {"Sample", one, click(CWelcomeDlg::kSampleID), 8},
        {"Template", one, click(CWelcomeDlg::kTemplateID), 5},
        {"Recent", one, click(CWelcomeDlg::kRecentID), 3},
        {"selected then Cancel",
         one,
         [](CWelcomeDlg& d) {
             d.m_wndList.SetCurSel(0);
             SpNotify(d, CWelcomeDlg::kListID, LBN_SELCHANGE);
             Click(d, IDCANCEL);
         },
         0},
        {"double-click on a file deleted meanwhile",
         one,
         [&file](CWelcomeDlg& d) {
             // Removed while the dialog still lists it, so the double-click meets a row without a
             // file. The dialog ends with 0, as for Cancel, and not with the 3 of an opened file.
             std::filesystem::remove(file);
             d.m_wndList.SetCurSel(0);
             SpNotify(d, CWelcomeDlg::kListID, LBN_DBLCLK);
         },
         0},
        {"nothing to list",
         {},
         [](CWelcomeDlg& d) {
             EXPECT_FALSE(d.m_wndList.IsWindowEnabled());
             EXPECT_FALSE(d.GetDlgItem(CWelcomeDlg::kRecentID)->IsWindowEnabled());
             Click(d, IDOK);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Brings the file back for each round; the case above deletes it, and a missing file would
        // not be listed.
        SpTouch(file);
        int nResult = -1;
        Rows(c.recent, c.answer, nResult);
        EXPECT_EQ(nResult, c.nResult);
    }
}

TEST_F(WelcomeDlgTest, ClearingTheBoxIsStoredAtOnceEvenWhenCancelled)
{
    // The other list tests get by without a processor. Here one is needed to read the stored
    // setting back.
    ASSERT_NE(Start(), nullptr);
    int nResult = -1;
    Rows({}, [](CWelcomeDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(CWelcomeDlg::kShowID), 1u);
        Click(d, CWelcomeDlg::kShowID);
        Click(d, IDCANCEL);
    }, nResult);
    EXPECT_EQ(nResult, 0);
    // The fallback is 1, so a 0 can only come from a stored value.
    EXPECT_EQ(m_pApp->GetProfileInt(u"Setting", u"ShowWellcome", 1), 0u);
    // A new dialog takes the setting when it is constructed; it is not shown.
    CWelcomeDlg again;
    EXPECT_EQ(again.m_nShowAtStartup, 0);
}

TEST_F(WelcomeDlgTest, CreateStartsTheDesignerForANewTemplate)
{
    std::vector<std::pair<std::string, std::string>> started;
    // Stands in for the system's way of starting programs: it notes program and arguments and
    // reports success, and nothing is launched.
    SetShellOpenHandler([&](const CString& f, const CString& p) {
        started.emplace_back(Sp8(f), Sp8(p));
        return TRUE;
    });
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    // Made after Start on purpose: with a script to answer them, the start would show its own
    // dialogs, and the first of these would take the answer meant for Welcome.
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
    script.RunDialog([](CDialog& d) { Click(d, CWelcomeDlg::kCreateID); });
    // Returns after the dialog has closed and its result was acted on, so the recorded start can
    // be checked at once.
    pFrame->SendMessage(WM_COMMAND, ID_APP_WELCOME);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, Sp8(GetModuleFolder()) + "/designer");
    // With an argument: a program alone would be opened as a document.
    EXPECT_EQ(started[0].second, "--new");
}

// ---- Language

TEST_F(ShellPages, LanguageLoadsTheLibraryOfItsFolderOnly)
{
    struct Case {
        int nStored;
        const char* pszFolder;  // where a library file lies, null for none
        bool bLoaded;
    };
    // Of the four, just 1028 with its file in place loads. 1031 loads nothing although its folder
    // has a file, 1028 without a file loads nothing, and 1252 does not fall back on the library of
    // 1028. The stored number stays the application's language in each case.
    const Case cases[] = {{1031, "1031", false}, {1028, "1028", true}, {1028, nullptr, false}, {1252, "1028", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStored);
        // Clears what the previous case wrote; otherwise the third case would still find the
        // library of the second.
        std::filesystem::remove_all(m_dir / "1028");
        std::filesystem::remove_all(m_dir / "1031");
        if (c.pszFolder) {
            std::filesystem::create_directories(m_dir / c.pszFolder);
            // A string file has one entry per line: the number, a tab, the text. Entry 88 is the
            // text of the template tree's root.
            std::ofstream(m_dir / (std::string(c.pszFolder) + "/QuorvantisRes.txt")) << "88\tVorlagen\n";
        }
        CLanguageDlg::WriteStoredLanguage(c.nStored);
        // A bare application object is enough, as choosing the language does not need
        // InitInstance.
        CProcessorApp app;
        app.SelectLanguage(CProcessorApp::kInstanceName);
        EXPECT_EQ(app.m_nLanguage, c.nStored);
        EXPECT_EQ(Sp8(app.m_strLanguageLibrary), c.bLoaded ? m_dir / "1028/QuorvantisRes.txt" : "");
        // The string table is shared and keeps what it has loaded, so after the second case the
        // root text would be the translated one in the later cases too. It is compared just where
        // a library was loaded.
        if (c.bLoaded) {
            EXPECT_EQ(Sp8(CTemplateTreePane::GetRootText()), "Vorlagen");
        }
    }
    // The built-in text again for the tests after this one.
    std::ofstream(m_dir / "en.txt") << "88\tTemplate Lists\n";
    ASSERT_TRUE(AfxLoadStringFile(CString::FromUtf8(m_dir / "en.txt"), nullptr));
}

// ---- About

TEST_F(ShellPages, AboutShowsTheProgramsVersionAndBuildDate)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
    script.RunDialog([](CDialog& d) {
        EXPECT_EQ(Sp8(d.GetDlgItemText(CAboutDlg::kVersionID)), "Version 12.6 | Build 07/28/2016");
        EXPECT_NE(Sp8(d.GetDlgItemText(CAboutDlg::kLegalID)).find("Corvane"), std::string::npos);
        d.EndDialog(IDOK);
    });
    pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT_BOX);
    // Nothing pending means that the queued answer was used. Without this a command that opens no
    // dialog would pass.
    EXPECT_EQ(script.Pending(), 0u);
}

// ---- Comments

TEST_F(ShellPages, TemplateCommentShowsWhenItsWindowOpens)
{
    const std::string path = m_dir / "commented.kbt";
    {
        CExtTabModelManager tmpl;
        tmpl.NewPage(u"One");
        // The comment shows at opening while this flag is set; the tick box in the dialog clears
        // it.
        tmpl.GetTemplateProperty().ShowCommentOnOpen = 1;
        tmpl.GetTemplateProperty().CommentText = u"Check the paper";
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(path)));
    }
    // With the Welcome dialog switched off, the user information is the one dialog of this start,
    // as the script expects. The value has to be set before Start, which writes it.
    m_settings = {{u"ShowWellcome", 0}};
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
    // Someone could answer: a start that shows its dialogs, the first start's user information too.
    script.RunDialog([](CDialog& d) {
        EXPECT_EQ(Sp8(d.GetWindowText()), "User Information");
        d.EndDialog(IDCANCEL);
    });
    ASSERT_NE(Start(), nullptr);
    // Queued after the start, so that it meets the dialog of the opened template. The click on the
    // tick box switches the flag off and OK takes it over.
    script.RunDialog([](CDialog& d) {
        EXPECT_EQ(Sp8(d.GetWindowText()), "Comments");
        EXPECT_EQ(Sp8(d.GetDlgItemText(CCommentsDlg::kCommentID)), "Check the paper");
        static_cast<CButton*>(d.GetDlgItem(CCommentsDlg::kPopUpID))->Click();
        static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
    });
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(m_pApp->OpenTemplateFile(CString::FromUtf8(path)));
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(pDoc->GetTemplate().GetTemplateProperty().ShowCommentOnOpen, 0);
}

// ---- Options and Open Sample

TEST_F(ShellPages, OptionsStoreATypedResolutionAndRefuseText)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    struct Case {
        const char* pszTyped;
        bool bStored;
    };
    // The refused text comes first. It stores nothing, so the second round still finds 144 in the
    // box; after 450 the check of the old value would fail.
    for (const Case& c : {Case{"abc", false}, Case{"450", true}}) {
        SCOPED_TRACE(c.pszTyped);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<COptionsSheetDlg&>(d);
            // The test works on the Qt combo box behind the control, because setEditText types a
            // value that is not picked from the list. Index 8 is the last of the nine entries.
            auto* pBox = qobject_cast<QComboBox*>(dlg.m_general.GetDlgItem(CZelConfigSet::kResolutionID)->GetWidget());
            ASSERT_NE(pBox, nullptr);
            ASSERT_EQ(pBox->count(), 9);
            EXPECT_EQ(pBox->itemText(8).toStdString(), "1200");
            EXPECT_EQ(pBox->currentText().toStdString(), "144");
            pBox->setEditText(QString::fromLatin1(c.pszTyped));
            // A second change on the same page shows that a refused sheet stores none of its
            // values, not even the valid one.
            static_cast<CButton*>(dlg.m_general.GetDlgItem(CZelConfigSet::kShowWelcomeID))->Click();
            if (!c.bStored) {
                // Has to be queued before the click: OK opens the message box and does not return
                // until it is answered.
                script.AnswerMessageBox(IDOK);
                static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
                EXPECT_TRUE(d.IsWindowVisible()) << "the sheet stays";
                return static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->Click();
            }
            static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
        });
        pFrame->SendMessage(WM_COMMAND, ID_MF_OPTIONS);
        // Loads a second configuration from the settings, so that the stored value and the one in
        // use are checked separately.
        CSystemConfig stored;
        stored.Load();
        EXPECT_EQ(stored.m_nPDFResolution, c.bStored ? 450 : 144);
        EXPECT_EQ(GetSystemConfig().m_nPDFResolution, c.bStored ? 450 : 144);
        EXPECT_EQ(m_pApp->GetProfileInt(u"Setting", u"ShowWellcome", 1), c.bStored ? 0u : 1u);
    }
}

TEST_F(ShellPages, OpenSampleBuildsThePathOfTheChosenCategory)
{
    // One template in a subfolder, one directly in the sample folder, a file of another kind and a
    // folder without files: one for each kind of row or gap the dialog has to handle.
    SpTouch(Samples() + "Forms/Invoice.kbt");
    SpTouch(Samples() + "Forms/readme.txt");
    SpTouch(Samples() + "Top.kbt");
    std::filesystem::create_directories(Samples() + "Empty");
    struct Case {
        const char* pszCategory;
        const char* pszSample;  // null: OK as the list stands
        int nResult;
        std::string path;
        std::vector<std::string> samples;
    };
    // The first category stands for the sample folder itself and adds no folder to the path; a
    // name after an arrow is a subfolder. In the second case no row is chosen by the test, so the
    // dialog must have selected Top itself. Without any sample the dialog ends as cancelled with
    // an empty path.
    const Case cases[] = {
        {"-->Forms", "Invoice", IDOK, Samples() + "Forms/Invoice.kbt", {"Invoice"}},
        {"Pellarion", nullptr, IDOK, Samples() + "Top.kbt", {"Top"}},
        {"-->Empty", nullptr, IDCANCEL, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCategory);
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Sp8(s); });
        script.RunDialog([&c](CDialog& d) {
            auto& dlg = static_cast<COpenSampleDlg&>(d);
            std::set<std::string> categories;
            for (int i = 0; i < dlg.m_wndCategories.GetCount(); ++i)
                categories.insert(Sp8(dlg.m_wndCategories.GetItemText(i)));
            EXPECT_EQ(categories, (std::set<std::string>{"Pellarion", "-->Forms", "-->Empty"}));
            // The place of the sample folder's own category is fixed at the top; the order of the
            // subfolders is left open by the set above.
            EXPECT_EQ(Sp8(dlg.m_wndCategories.GetItemText(0)), "Pellarion");
            dlg.m_wndCategories.SelectItemText(CString::FromUtf8(c.pszCategory));
            // Selecting from code sends no notification. Without this the sample list would still
            // show the files of the category before.
            SpNotify(d, COpenSampleDlg::kCategoryID, LBN_SELCHANGE);
            std::vector<std::string> samples;
            for (int i = 0; i < dlg.m_wndSamples.GetCount(); ++i)
                samples.push_back(Sp8(dlg.m_wndSamples.GetItemText(i)));
            EXPECT_EQ(samples, c.samples);
            if (c.pszSample)
                dlg.m_wndSamples.SelectItemText(CString::FromUtf8(c.pszSample));
            SpNotify(d, COpenSampleDlg::kSampleID, LBN_DBLCLK);
        });
        COpenSampleDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(Sp8(dlg.m_strChosenPath), c.path);
    }
}

// ---- On a real screen

class XDisplayWelcome : public WelcomeDlgTest {
protected:
    // Runs on a real X server with Qt's xcb platform and the import tool of ImageMagick. Both are
    // tested before the base set-up, since a skip returns at once.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
            GTEST_SKIP() << "import is not installed";
        WelcomeDlgTest::SetUp();
    }
};

TEST_F(XDisplayWelcome, ScreenShowsTheFiveButtons)
{
    const QString shot = QString::fromStdString(m_dir / "welcome.png");
    std::vector<std::string> shown;
    int nResult = -1;
    Rows({}, [&](CWelcomeDlg& d) {
        QWidget* w = d.GetWidget();
        // A picture taken before the window is exposed could lack it. The extra pumping gives the
        // pending paint events time to reach the screen.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);
        // Takes the picture through the X server by window number, so it holds what is shown and
        // not what Qt believes it has drawn.
        xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(w->winId()), shot});
        const QImage image(shot);
        ASSERT_FALSE(image.isNull());
        // The dialog's own rendering, for comparison. Both pictures get the same pixel format, as
        // otherwise equal colours could differ in their unused bits.
        const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (UINT nID : {CWelcomeDlg::kCreateID, CWelcomeDlg::kOpenID, CWelcomeDlg::kRecentID, CWelcomeDlg::kSampleID,
                         CWelcomeDlg::kTemplateID}) {
            auto* b = qobject_cast<QPushButton*>(d.GetDlgItem(static_cast<int>(nID))->GetWidget());
            // Position within the dialog, not within the button's parent, because both pictures
            // start at the dialog's corner.
            const QRect rc(b->mapTo(w, QPoint(0, 0)), b->size());
            // QImage::copy fills what lies outside the picture with empty pixels, so a button that
            // is cut off is reported here and not as a colour difference.
            ASSERT_TRUE(QRect(QPoint(0, 0), image.size()).contains(rc)) << nID;
            // The button's face on the screen is the one the dialog drew.
            const QImage onScreen = image.copy(rc).convertToFormat(QImage::Format_RGB32);
            const QImage drawn = own.copy(rc);
            int nSame = 0;
            for (int y = 0; y < rc.height(); ++y)
                for (int x = 0; x < rc.width(); ++x)
                    nSame += onScreen.pixel(x, y) == drawn.pixel(x, y) ? 1 : 0;
            // A tenth of the pixels may differ. For a button of 100 x 30 more than 2700 of its
            // 3000 pixels have to agree, so a covered or unpainted button fails.
            EXPECT_GT(nSame, rc.width() * rc.height() * 9 / 10) << nID;
            shown.push_back(b->text().trimmed().toStdString());
        }
        d.EndDialog(IDCANCEL);
    }, nResult);
    // The texts come in the order of the IDs in the loop, so this checks which button has which
    // text and not their places on the screen.
    EXPECT_EQ(shown, (std::vector<std::string>{"Create", "Open", "Recent", "Sample", "Template"}));
}

}  // namespace

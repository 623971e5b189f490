// The controls library: the dialog base (drawn buttons, captions from the string table,
// background, help requests, centring), the file dialog's filters and result, and the faces of
// the drawn buttons by state.
#include "controls/rqwbutton.h"
#include "controls/rqwfiledialog.h"
#include "controls/rqwnormaldialog.h"
#include "uiscript.h"
#include "../support/xdisplay_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The nine buttons take the ids 41010 to 41018 in one unbroken run, and CtRegister and the click
// counter in CtDialog both compute with IDC_CT_FIRST plus an offset. A new control id has to stay
// out of that run, or its clicks would be counted as one of the nine.
constexpr UINT IDD_CT_DIALOG = 41001;
constexpr UINT IDC_CT_FIRST = 41010;  // buttons IDC_CT_FIRST .. + 8
constexpr UINT IDC_CT_LABEL = 41030;
constexpr UINT IDC_CT_BROWSE = 41031;
constexpr UINT IDS_CT_LABEL = 41040;
constexpr UINT IDS_CT_BROWSE = 41041;

std::string CtU8(const CString& s)
{
    return s.ToUtf8();
}

// Registers the dialog template and two strings in process-wide tables. Tests may call it in
// whatever order they run, because the work sits in the initializer of a function-local static:
// the first call does it and later calls find bDone already set.
void CtRegister()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Controls";
        t.rect = CRect(0, 0, 240, 120);
        // The nine buttons stand five to a row. Button 7 has column 7 % 5 = 2 and row 7 / 5 = 1,
        // so its rectangle runs from 5 + 92 = 97 to 45 + 92 = 137 across and from 25 to 39 down.
        for (UINT i = 0; i < 9; ++i)
            t.items.push_back({u"BUTTON", IDC_CT_FIRST + i, u"B", 0,
                               CRect(5 + static_cast<int>(i % 5) * 46, 5 + static_cast<int>(i / 5) * 20,
                                     45 + static_cast<int>(i % 5) * 46, 19 + static_cast<int>(i / 5) * 20),
                               WS_TABSTOP});
        t.items.push_back({u"STATIC", IDC_CT_LABEL, u"Name", 0, CRect(5, 50, 100, 60), 0});
        t.items.push_back({u"BUTTON", IDC_CT_BROWSE, u"Browse", 0, CRect(105, 48, 160, 62), WS_TABSTOP});
        t.items.push_back({u"BUTTON", IDOK, u"OK", 0, CRect(130, 100, 180, 114), WS_TABSTOP | BS_DEFPUSHBUTTON});
        t.items.push_back({u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(185, 100, 235, 114), WS_TABSTOP});
        AfxRegisterDialogTemplate(IDD_CT_DIALOG, t);
        AfxSetStringResource(IDS_CT_LABEL, u"Data Fields");
        AfxSetStringResource(IDS_CT_BROWSE, u"&Browse...");
        return true;
    }();
    (void)bDone;
}

// A dialog of the library that counts its clicks and help requests.
class CtDialog : public CRQWNormalDialog {
public:
    // The body registers the template after the base has been given its id, which is early enough
    // because the tests call Create on the finished object.
    CtDialog() : CRQWNormalDialog(IDD_CT_DIALOG) { CtRegister(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The upper bound is exclusive, so ids 41010 to 41018 are recorded in the order clicked,
        // while Browse, OK and Cancel are not. The message goes on to the base class either way,
        // so counting does not change how the dialog reacts.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= IDC_CT_FIRST && LOWORD(wParam) < IDC_CT_FIRST + 9)
            m_clicks.push_back(LOWORD(wParam));
        return CRQWNormalDialog::OnCommand(wParam, lParam);
    }
    // Takes the place of the base handling and does not call it, so a help request leaves a trace
    // in m_helps and nothing else.
    void OnHelpRequest(UINT nIDHelp) override { m_helps.push_back(nIDHelp); }
    std::vector<UINT> m_clicks;
    std::vector<UINT> m_helps;
};

// Splits a COLORREF into its channels and builds an opaque QColor, the form that pixelColor
// returns for an opaque pixel, so the two can be compared directly.
QColor CtColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

TEST(VeskoControls, DialogButtonsCaptionsBackgroundAndHelp)
{
    CtDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CT_DIALOG, nullptr));

    // Buttons 0 .. 7 become drawn buttons; a ninth index and a missing control are refused.
    struct {
        UINT nID;
        int nIndex;
        BOOL bTaken;
    } const buttons[] = {
        {IDC_CT_FIRST + 0, 0, TRUE},   {IDC_CT_FIRST + 3, 7, TRUE}, {IDC_CT_FIRST + 8, 8, FALSE},
        {IDC_CT_FIRST + 1, -1, FALSE}, {49999, 1, FALSE},
    };
    // The index and the control id are independent: control 41013 is taken as drawn button 7. For
    // a taken row the dialog must hand out the same object by index and by control id, otherwise a
    // caller would reach two different windows for one control.
    for (const auto& b : buttons) {
        EXPECT_EQ(dlg.SubClassButton(b.nID, b.nIndex, 0, 24, 24), b.bTaken) << b.nID << " as " << b.nIndex;
        if (b.bTaken) {
            CRQWButton* p = dlg.GetDrawnButton(b.nIndex);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->GetDlgCtrlID(), static_cast<int>(b.nID));
            EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(b.nID)), p);
        }
    }
    // A drawn button still clicks.
    dlg.GetDrawnButton(7)->Click();
    // This control was refused above for index 8, so it is still the plain button of the template.
    // Its click must arrive as well, after that of drawn button 7, which gives the expected order
    // 41013, 41018.
    static_cast<CButton*>(dlg.GetDlgItem(IDC_CT_FIRST + 8))->Click();
    EXPECT_EQ(dlg.m_clicks, (std::vector<UINT>{IDC_CT_FIRST + 3, IDC_CT_FIRST + 8}));

    // Captions from the string table between the two texts; an unknown string keeps the caption.
    struct {
        UINT nID;
        UINT nString;
        const char16_t* pszBefore;
        const char16_t* pszAfter;
        const char* pszShown;
    } const captions[] = {
        {IDC_CT_LABEL, IDS_CT_LABEL, u"", u":", "Data Fields:"},
        {IDC_CT_BROWSE, IDS_CT_BROWSE, u"", u"", "&Browse..."},
        {IDC_CT_FIRST + 5, 49998, u"", u":", "B:"},
    };
    // The shown text is the text before, the string and the text after: an empty text, "Data
    // Fields" and ":" give "Data Fields:". String 49998 is not registered, so the button's own
    // caption "B" stands in for it and still gets the colon. The ampersand of "&Browse..." stays
    // part of the window text.
    for (const auto& c : captions) {
        dlg.ChangeCtrlText(c.nID, c.nString, c.pszBefore, c.pszAfter);
        EXPECT_EQ(CtU8(dlg.GetDlgItem(static_cast<int>(c.nID))->GetWindowText()), c.pszShown);
    }

    dlg.ChangeCtrlFont(IDC_CT_LABEL);
    // QFont::family gives the family that was asked for, not the one the system found for it, so
    // this holds on a machine without that font too.
    EXPECT_EQ(dlg.GetDlgItem(IDC_CT_LABEL)->GetWidget()->font().family(), QStringLiteral("Tahoma"));
    const COLORREF crFace = RGB(212, 208, 200);
    dlg.CreateBackBrush(crFace);
    EXPECT_EQ(dlg.GetBackColor(), crFace);
    // The template places its first control at (5, 5), so the pixel at (2, 2) belongs to the
    // dialog's background and shows the brush.
    EXPECT_EQ(dlg.GetWidget()->grab().toImage().pixelColor(2, 2), CtColor(crFace));

    // F1 and the Help button reach the first added virtual with the dialog's help id.
    dlg.m_nIDHelp = 4242;
    // The help id is set just before this call, since the request is expected to carry it.
    // Comparing the whole vector also proves that one call makes exactly one request.
    dlg.OnHelp();
    EXPECT_EQ(dlg.m_helps, std::vector<UINT>{4242});

    // The client area is the client area; a dialog that is dragged by its body says so itself.
    EXPECT_EQ(dlg.OnNcHitTest(CPoint(3, 3)), static_cast<LRESULT>(HTCLIENT));
    EXPECT_EQ(dlg.OnNcHitTest(CPoint(-5, 3)), static_cast<LRESULT>(HTNOWHERE));
    dlg.DestroyWindow();
}

TEST(VeskoControls, DialogOpensCentredOnItsCentreWindow)
{
    CtRegister();
    CWnd around;
    ASSERT_TRUE(around.CreateEx(0, nullptr, u"Around", WS_POPUP | WS_CAPTION, CRect(100, 80, 900, 680), nullptr, 0));
    around.ShowWindow(SW_SHOW);
    CtDialog dlg;
    // The centre window is set before Create, because the position is checked right after creation
    // with no further call that could move the dialog.
    dlg.SetCenterWnd(&around);
    EXPECT_EQ(dlg.GetCenterWnd(), &around);
    ASSERT_TRUE(dlg.Create(IDD_CT_DIALOG, nullptr));
    CRect rcAround, rcDlg;
    around.GetWindowRect(&rcAround);
    dlg.GetWindowRect(&rcDlg);
    // Both rectangles are read back from the windows instead of taken from the numbers asked for,
    // as a window system may place a framed window a little differently. Two pixels of play cover
    // that and the halving of odd sizes.
    EXPECT_NEAR(rcDlg.CenterPoint().x, rcAround.CenterPoint().x, 2);
    EXPECT_NEAR(rcDlg.CenterPoint().y, rcAround.CenterPoint().y, 2);
    dlg.DestroyWindow();
    around.DestroyWindow();
}

TEST(VeskoControls, LanguageIsTakenOnce)
{
    EXPECT_TRUE(LangVeskoControls(2052));
    EXPECT_EQ(GetVeskoControlsLanguage(), 2052);
}

// Gives each test a folder named after the process id, so that two test processes running at once
// do not share files. It holds one file, have.kbt; the cases count on none.kbt, new.kbt and
// other.kbt not being there.
class VeskoFileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("qv-rqwfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir / "have.kbt") << "x";
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code is used so that a failed clean-up does not throw out of
        // TearDown.
        std::filesystem::remove_all(m_dir, ec);
    }
    CString Path(const char* name) const { return CString::FromUtf8((m_dir / name).string()); }
    std::filesystem::path m_dir;
};

TEST_F(VeskoFileDialog, FiltersAndResult)
{
    // Names and patterns alternate between the bars, and a semicolon separates the patterns of one
    // filter. This text therefore makes three filters, the second of which has the two patterns
    // *.zip and *.kbz.
    const char16_t* const filter = u"Template|*.kbt|Publication|*.zip;*.kbz|All|*.*||";
    struct Case {
        const char* pszName;
        BOOL bOpen;
        DWORD dwFlags;
        // In order: a file dialog's path (empty: cancel) and filter index, or a message box's
        // answer (path null).
        std::vector<std::pair<const char*, int>> steps;
        INT_PTR nResult;
        const char* pszPath;  // chosen file name
        int nFilter;
        const char* pszFilterName;
    };
    // In the refused case the dialog is answered with none.kbt, the message box about it with
    // IDOK, and the dialog shown again with have.kbt, so three steps belong to one DoModal. The
    // cancelled case answers with index 0 and still expects filter 1, the one the dialog began
    // with.
    const Case cases[] = {
        {"open an existing file", TRUE, 4100, {{"have.kbt", 1}}, IDOK, "have.kbt", 1, "Template"},
        {"the index chosen is kept", TRUE, 4100, {{"have.kbt", 3}}, IDOK, "have.kbt", 3, "All"},
        {"a missing file is refused, the next answer taken",
         TRUE,
         4100,
         {{"none.kbt", 2}, {nullptr, IDOK}, {"have.kbt", 2}},
         IDOK,
         "have.kbt",
         2,
         "Publication"},
        {"cancel", TRUE, 4100, {{"", 0}}, IDCANCEL, "", 1, "Template"},
        {"save: the default extension is added", FALSE, 6, {{"new", 1}}, IDOK, "new.kbt", 1, "Template"},
        {"save over a file asks; No asks again",
         FALSE,
         6,
         {{"have.kbt", 1}, {nullptr, IDNO}, {"other.kbt", 1}},
         IDOK,
         "other.kbt",
         1,
         "Template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::vector<CString> unexpected;
        // The answers are queued before DoModal, which would otherwise have nobody to reply to it.
        // The callback stores into a vector declared before the script, so the vector outlives it.
        // Pending() being 0 afterwards proves that no prepared step was left over, and the empty
        // vector that nothing unplanned was asked.
        CUiScript script([&](const CString& s) { unexpected.push_back(s); });
        for (const auto& [pszPath, nValue] : c.steps) {
            if (!pszPath)
                script.AnswerMessageBox(nValue);
            else
                script.AnswerFileDialog(*pszPath ? Path(pszPath) : CString(), nValue);
        }
        CRQWVC6FileDialog dlg(c.bOpen, u"kbt", nullptr, c.dwFlags, filter);
        dlg.SetInitialFolder(CString::FromUtf8(m_dir.string()));
        EXPECT_EQ(dlg.m_ofn.strInitialDir, CString::FromUtf8(m_dir.string()));
        EXPECT_EQ(dlg.m_ofn.Flags, c.dwFlags);
        ASSERT_EQ(dlg.GetFilters().size(), 3u);
        EXPECT_EQ(dlg.GetFilters()[1].patterns.size(), 2u);
        EXPECT_EQ(dlg.DoModal(), c.nResult);
        EXPECT_EQ(dlg.GetFileName(), CString::FromUtf8(c.pszPath));
        EXPECT_EQ(dlg.GetFilterIndex(), c.nFilter);
        EXPECT_EQ(CtU8(dlg.GetFilterName()), c.pszFilterName);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(unexpected.empty());
    }
}

TEST_F(VeskoFileDialog, RecordSetBeforeDoModal)
{
    CUiScript script([](const CString&) {});
    CRQWVC6FileDialog dlg(FALSE, nullptr, nullptr, 2, u"Text|*.txt||");
    // This text replaces the filter given to the constructor. "Text" was filter 1 there and is
    // filter 2 from here on, which is why index 2 is expected to name it below.
    dlg.SetFilterText(u"Image|*.png;*.bmp|Text|*.txt||");
    dlg.SetFilterIndex(2);
    // The pointer comes from a temporary string that ends with this statement, so the name must be
    // read back from the dialog and not through the pointer.
    dlg.SetFileName(Path("proposed.txt").GetString());
    EXPECT_EQ(dlg.GetPathName(), Path("proposed.txt"));
    EXPECT_EQ(CtU8(dlg.GetFilterName()), "Text");
    dlg.SetFilterIndex(0);  // the record counts from 1
    EXPECT_EQ(dlg.GetFilterIndex(), 1);
    // The index 0 in the answer picks no filter: the dialog keeps index 1, set just before, and so
    // ends with "Image".
    script.AnswerFileDialog(Path("out.png"), 0);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), Path("out.png"));
    EXPECT_EQ(CtU8(dlg.GetFilterName()), "Image");
}

TEST(VeskoControls, DrawnButtonFaceFollowsItsState)
{
    CtRegister();
    CtDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CT_DIALOG, nullptr));
    // The test owns this object and deletes it itself further down, while the dialog and its
    // control still exist. The drawn button at index 0 is reached through the dialog instead and
    // is not deleted here.
    auto* pRibbon = new CRQWRibbonButton;
    ASSERT_TRUE(pRibbon->SubclassDlgItem(IDC_CT_FIRST + 2, &dlg));
    pRibbon->SetIcon(16, 3477, 0, TRUE);
    EXPECT_EQ(pRibbon->GetIconID(), 3477u);
    EXPECT_EQ(pRibbon->GetIconSize(), 16);
    ASSERT_TRUE(dlg.SubClassButton(IDC_CT_FIRST, 0, 0, 24, 24));
    // The cast gives both list elements one type, without which the loop's list could not be
    // deduced. Both button classes thus go through the same table of states.
    for (CRQWButton* b : {dlg.GetDrawnButton(0), static_cast<CRQWButton*>(pRibbon)}) {
        auto* w = qobject_cast<QAbstractButton*>(b->GetWidget());
        ASSERT_NE(w, nullptr);
        struct {
            const char* pszName;
            std::function<void()> fnEnter;
            std::function<void()> fnLeave;
            CRQWButton::DrawState nState;
        } const states[] = {
            {"normal", [] {}, [] {}, CRQWButton::stateNormal},
            {"hot",
             [&] {
                 // sendEvent delivers the event before it returns, so the state can be checked on
                 // the next line without a real mouse or a running event loop.
                 QEvent e(QEvent::Enter);
                 QApplication::sendEvent(w, &e);
             },
             [&] {
                 QEvent e(QEvent::Leave);
                 QApplication::sendEvent(w, &e);
             },
             CRQWButton::stateHot},
            {"pressed", [&] { w->setDown(true); }, [&] { w->setDown(false); }, CRQWButton::statePressed},
            {"disabled", [&] { b->EnableWindow(FALSE); }, [&] { b->EnableWindow(TRUE); }, CRQWButton::stateDisabled},
        };
        // Each state is left again before the next one is entered, and the return to normal is
        // checked. Otherwise a button still held down could hide a wrong hot or disabled state.
        for (const auto& s : states) {
            SCOPED_TRACE(s.pszName);
            s.fnEnter();
            EXPECT_EQ(b->GetDrawState(), s.nState);
            const QImage img = w->grab().toImage();
            // Inside the edge, left of the caption.
            EXPECT_EQ(img.pixelColor(1, img.height() / 2), CtColor(CRQWButton::GetFaceColor(s.nState)));
            s.fnLeave();
            EXPECT_EQ(b->GetDrawState(), CRQWButton::stateNormal);
        }
    }
    // The states have faces of their own.
    EXPECT_NE(CRQWButton::GetFaceColor(CRQWButton::stateHot), CRQWButton::GetFaceColor(CRQWButton::stateNormal));
    // Together with the check before it this keeps the pixel checks above meaningful: if the
    // states shared one colour, a button that ignored its state would pass them.
    EXPECT_NE(CRQWButton::GetFaceColor(CRQWButton::statePressed), CRQWButton::GetFaceColor(CRQWButton::stateHot));
    delete pRibbon;
    dlg.DestroyWindow();
}

// On a real X server: the mouse over a drawn button makes it hot, and the screen shows the face
// the button draws.
TEST(XDisplayDrawnButton, MouseOverMakesItHot)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
    for (const char* tool : {"xdotool", "import", "compare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    using xdisplay::Tool;
    using xdisplay::WaitFor;
    CtRegister();
    CtDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_CT_DIALOG, nullptr));
    ASSERT_TRUE(dlg.SubClassButton(IDC_CT_FIRST + 1, 0, 0, 24, 24));
    CRQWButton* b = dlg.GetDrawnButton(0);
    QWidget* w = b->GetWidget();
    // The pointer is moved once the window is really on the screen; moved earlier, it would pass
    // over nothing and no enter event would come.
    ASSERT_TRUE(
        WaitFor([&] { return dlg.GetWidget()->windowHandle() && dlg.GetWidget()->windowHandle()->isExposed(); }));
    const QPoint c = w->mapToGlobal(w->rect().center());
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(c.x()), QString::number(c.y())});
    ASSERT_TRUE(WaitFor([&] { return b->GetDrawState() == CRQWButton::stateHot; }));
    // The state changes before the new face is painted, so events are handled a little longer to
    // let the screen catch up with the picture taken below.
    xdisplay::Pump(200);

    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_rqwbutton_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_rqwbutton_shot.png");
    // Dropping the alpha channel leaves an opaque picture, comparable with a screen shot.
    const QImage grab = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grab.pixelColor(1, grab.height() / 2), CtColor(CRQWButton::GetFaceColor(CRQWButton::stateHot)));
    ASSERT_TRUE(grab.save(grabFile));
    const QPoint at = w->mapTo(dlg.GetWidget(), QPoint(0, 0));
    // Builds the crop as width x height + left + top, counted from the dialog's own corner because
    // the shot is taken of that window. A button of 60 by 24 at (12, 8) gives 60x24+12+8.
    const QString crop = QStringLiteral("%1x%2+%3+%4").arg(w->width()).arg(w->height()).arg(at.x()).arg(at.y());
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(dlg.GetWidget()->winId()),
                                    QStringLiteral("-crop"), crop, shotFile});
    QString err;
    Tool(QStringLiteral("compare"),
         {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &err);
    // ImageMagick's compare prints its metric on the error stream, which is why that stream is
    // collected. AE counts the differing pixels, so "0" means that the screen shows exactly what
    // the button drew.
    EXPECT_EQ(err.trimmed(), QStringLiteral("0"));
    dlg.DestroyWindow();
}

}  // namespace

// The caption editor on a shape of a real page: typing, Enter, keys handed to the canvas, the
// prompt, the length limit, soft line breaks and the clipboard.
#include "controls.h"
#include "inplace/foinplaceedit.h"
#include "controls/fowindowservices.h"
#include "core/foviewcore.h"
#include "forms/fobarshapes.h"
#include "forms/foeditboxshape.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "wnd_p.h"

#include "../support/xdisplay_tools.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The canvas window: records the notification codes its children send.
class IeHost : public CWnd {
public:
    // The host takes each notification as handled: it stores the code, sets a zero result and
    // returns TRUE. lParam is read as an NMHDR without a check, so senders must pass a real one.
    // Codes pile up until a test clears them.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        *pResult = 0;
        return TRUE;
    }
    std::vector<UINT> codes;
};

// A canvas core that records the keys the editor leaves to it.
class IeCore : public CFOViewCore {
public:
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
    // Fixed at the size that SetUp also gives the host window, the page canvas and OnCanvasSize,
    // so all four agree on 400 by 300.
    void GetCanvasClientRect(CRect& rect) override { rect = CRect(0, 0, 400, 300); }
    // Only WM_KEYDOWN is stored, so other messages for the same keystroke do not add entries.
    // FALSE is returned for every key, recorded or not.
    BOOL OnInplaceControlKey(CFODrawShape*, UINT nMessage, UINT nChar, UINT) override
    {
        if (nMessage == WM_KEYDOWN)
            keys.push_back(nChar);
        return FALSE;
    }
    std::vector<UINT> keys;
};

// Builds a four-cornered shape, going clockwise from the top left. The callers hand the result to
// page.AddShape and do not delete it themselves.
CFODrawShape* IeNewRect(const CRect& rc, const CString& strCaption)
{
    auto* pShape = new CFODrawShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    pShape->CreateFromPoints(points, strCaption);
    return pShape;
}

// Each test gets its own host window, page and core, with one captioned shape on the page. The
// usual path is Open, then keys sent to the editor's widget, then ApplyEditText or a read through
// Text. EndTextEdit may be left to TearDown.
class InplaceEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        // TearDown clears the hook that creates in-place editors, so the services are installed
        // again for each test instead of once for the process.
        FOInstallWindowServices();
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs,
        // with pShape still null.
        ASSERT_TRUE(host.CreateEx(0, nullptr, u"canvas", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        page.SetCanvasSize(CRect(0, 0, 400, 300));
        core.AttachModel(&page);
        core.SetMapModeValue(MM_ANISOTROPIC);
        const CRect r = page.GetExtentRect();
        // Window and viewport get the same extents, so one logical unit is one pixel. With the
        // page's top left as origin, test rectangles can be read as pixels.
        core.SetWindowExt(r.Width(), r.Height());
        core.SetViewportExt(r.Width(), r.Height());
        core.SetPageOrigin(r.left, r.top);
        core.OnCanvasSize(400, 300);
        core.SetCanvasWnd(&host);
        pShape = IeNewRect(CRect(40, 40, 240, 100), u"x");
        page.AddShape(pShape);
    }
    void TearDown() override
    {
        // pShape is null when SetUp stopped early or was skipped. Otherwise the edit is ended
        // while the host window still exists, since the editor is a child of it. Tests that ended
        // the edit themselves pass through here as well.
        if (pShape)
            pShape->EndTextEdit();
        core.SetCanvasWnd(nullptr);
        // The hook is global state that outlives the fixture, so it is cleared to keep one test
        // from affecting the next.
        FOGetShapeUIHooks().pfnCreateInplaceEditor = nullptr;
    }
    // Starts the edit as the canvas would and shows the editor. The checks are EXPECT, because
    // ASSERT cannot be used in a function that returns a value; callers must therefore test the
    // result for null before using it.
    CFOInplaceEdit* Open()
    {
        EXPECT_TRUE(pShape->StartTextEdit(&core, 0, 0));
        auto* pEditor = dynamic_cast<CFOInplaceEdit*>(pShape->GetInplaceEditor());
        EXPECT_NE(pEditor, nullptr);
        if (pEditor)
            pEditor->Show(TRUE);
        return pEditor;
    }
    // The Qt widget behind the editor's window. QTest keys and input method events go straight to
    // it, so these tests do not depend on which window has the focus.
    static QWidget* Widget(CFOInplaceEdit* pEditor) { return pEditor->GetWindow()->GetWidget(); }
    static CString Text(CFOInplaceEdit* pEditor)
    {
        CString s;
        pEditor->GetEditText(s);
        return s;
    }

    // Members are destroyed in reverse order, so the core goes before the page it is attached to,
    // and the host window goes last.
    IeHost host;
    CFODataModel page;
    IeCore core;
    CFODrawShape* pShape = nullptr;
};

TEST_F(InplaceEdit, TypedTextBecomesTheCaptionAndEndingDestroysTheWindow)
{
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(Text(pEditor), CString(u"x"));
    // Selecting from 0 to -1 takes the whole text, so the first key typed replaces "x" instead of
    // adding to it.
    pEditor->SetSel(0, -1);
    QTest::keyClicks(Widget(pEditor), "Ab");
    EXPECT_EQ(Text(pEditor), CString(u"Ab"));
    // Applying and ending are separate steps: this one puts the text into the caption while the
    // editor stays open, and EndTextEdit then removes the editor.
    pShape->ApplyEditText();
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"Ab"));

    // The handle is fetched while the editor is alive, because pEditor is not to be used once
    // EndTextEdit has run.
    const HWND hEdit = pEditor->GetWindow()->GetSafeHwnd();
    ASSERT_TRUE(CWnd::IsWindowHandle(hEdit));
    pShape->EndTextEdit();
    EXPECT_EQ(pShape->GetInplaceEditor(), nullptr);
    EXPECT_FALSE(CWnd::IsWindowHandle(hEdit));
}

// A refresh with the style the editor has leaves what was typed, and its undo, alone; a new
// alignment is taken with the text and the selection kept.
TEST_F(InplaceEdit, RefreshingKeepsTheTypingAndTakesANewAlignment)
{
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    auto* pText = qobject_cast<QPlainTextEdit*>(Widget(pEditor));
    ASSERT_NE(pText, nullptr);
    pEditor->SetSel(0, -1);
    QTest::keyClicks(pText, "Abc");
    pEditor->SetSel(1, 2);
    pShape->RefreshEditControl(&core);
    // Setting the whole text of a QPlainTextEdit again would clear its undo history, so an undo
    // that is still available shows that the refresh left the document alone.
    EXPECT_TRUE(pText->document()->isUndoAvailable()) << "nothing was set again";

    pShape->SetPropInt(P_ID_TEXT_HORZ, 2);
    pShape->RefreshEditControl(&core);
    EXPECT_EQ(pText->document()->defaultTextOption().alignment(), Qt::AlignRight);
    EXPECT_EQ(Text(pEditor), CString(u"Abc"));
    // Starting from -1 makes the checks fail if GetSel writes nothing. The expected range 1 to 2
    // is the "b" of "Abc".
    int nStart = -1, nEnd = -1;
    pEditor->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 1);
    EXPECT_EQ(nEnd, 2);
}

TEST_F(InplaceEdit, EnterNotifiesTheOwnerOfSingleLineTextAndBreaksMultiLineText)
{
    struct Case {
        BOOL bMultiLine;
        const char16_t* pszAfter;
        size_t nNotes;
    };
    // With single-line text Enter leaves "x" as it is and sends one notification. With multi-line
    // text the break goes in after the "x", which gives "x\r\n", and the owner hears nothing.
    const Case cases[] = {{FALSE, u"x", 1}, {TRUE, u"x\r\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bMultiLine);
        // The property is set before the editor is opened. Each round ends its edit, so the next
        // one gets a new editor that is created with the changed property.
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        host.codes.clear();
        CFOInplaceEdit* pEditor = Open();
        ASSERT_NE(pEditor, nullptr);
        QTest::keyClick(Widget(pEditor), Qt::Key_Return);
        EXPECT_EQ(Text(pEditor), CString(c.pszAfter));
        // A fatal check, because codes[0] is read below and would be out of range if no
        // notification had come.
        ASSERT_EQ(host.codes.size(), c.nNotes);
        if (c.nNotes) {
            EXPECT_EQ(host.codes[0], kFOInplaceEditEnterCode);
        }
        pShape->EndTextEdit();
    }
}

TEST_F(InplaceEdit, TabAndArrowsAtTheEdgeGoToTheCanvas)
{
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SetEditText(u"abc");
    struct Case {
        int nCaret;
        Qt::Key key;
        bool bCanvas;
        // A negative value means that the caret position is not checked for this key.
        int nCaretAfter;
    };
    // Left at 3 stays in the editor and moves the caret to 2, while Left at 0 has nowhere to go,
    // so the canvas gets it and the caret stays. Right mirrors this at the end of "abc". Up, Down
    // and Tab go to the canvas even from the middle of this single-line text.
    const Case cases[] = {
        {0, Qt::Key_Left, true, 0},   {3, Qt::Key_Left, false, 2}, {3, Qt::Key_Right, true, 3},
        {1, Qt::Key_Right, false, 2}, {1, Qt::Key_Up, true, -1},   {1, Qt::Key_Down, true, -1},
        {1, Qt::Key_Tab, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.nCaret);
        // Cleared for each case, or a key recorded earlier would make a later case look as if it
        // had reached the canvas.
        core.keys.clear();
        pEditor->SetSel(c.nCaret, c.nCaret);
        QTest::keyClick(Widget(pEditor), c.key);
        EXPECT_EQ(!core.keys.empty(), c.bCanvas);
        int nStart = 0, nEnd = 0;
        pEditor->GetSel(nStart, nEnd);
        if (c.nCaretAfter >= 0) {
            EXPECT_EQ(nStart, c.nCaretAfter);
        }
        EXPECT_EQ(Text(pEditor), CString(u"abc"));
    }
}

TEST_F(InplaceEdit, WrappedCaptionKeepsNoSoftBreaks)
{
    pShape->SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    // A multi-line edit wraps at its width only without ES_AUTOHSCROLL. The next call then makes
    // it 40 wide, too narrow for the sentence.
    pEditor->SetStyle(pEditor->GetStyle() & ~ES_AUTOHSCROLL);
    pEditor->MoveWindow(CRect(40, 40, 80, 200), TRUE);
    pEditor->SetEditText(u"one two three four five six");
    QCoreApplication::processEvents();
    CString strWindow;
    pEditor->GetEditText(strWindow);
    // A soft break reads as "\r\r\n", a typed one as "\r\n". This check makes sure that the text
    // has really wrapped; otherwise the comparison of the caption below would pass with nothing to
    // remove.
    ASSERT_GE(strWindow.Find(u"\r\r\n"), 0) << "the narrow editor wraps";
    pShape->ApplyEditText();
    EXPECT_EQ(pShape->GetCaptionText(), CString(u"one two three four five six"));
}

TEST_F(InplaceEdit, TypingPastTheLimitInsertsNothing)
{
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SetEditText(u"abcd");
    pEditor->GetEdit()->LimitText(5);
    pEditor->SetSel(4, 4);
    // "abcd" leaves room for one character under the limit of 5, so "e" goes in and "f" is
    // dropped.
    QTest::keyClicks(Widget(pEditor), "ef");
    EXPECT_EQ(Text(pEditor), CString(u"abcde"));
    // A replaced selection leaves room.
    pEditor->SetSel(0, 2);
    // The two selected characters do not count against the limit: 5 - 2 + 1 = 4, so "Z" is
    // accepted although the text was full.
    QTest::keyClicks(Widget(pEditor), "Z");
    EXPECT_EQ(Text(pEditor), CString(u"Zcde"));
}

TEST_F(InplaceEdit, CopyTakesTheWholeTextCutOnlyTheSelectionAndThePrivateFormatBlocksPaste)
{
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    pEditor->SetEditText(u"hello");
    // The selection is "el". Copy ignores it and takes "hello"; cut removes just these two letters
    // and leaves "hlo".
    pEditor->SetSel(1, 3);
    QTest::keyClick(Widget(pEditor), Qt::Key_C, Qt::ControlModifier);
    // Reads the clipboard independently of the editor. The text is copied into the string before
    // the clipboard is closed. If it cannot be opened or holds no text, the result is empty.
    auto clipText = [] {
        CString s;
        if (OpenClipboard(nullptr)) {
            if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
                s = static_cast<const TCHAR*>(GlobalLock(h));
            CloseClipboard();
        }
        return s;
    };
    EXPECT_EQ(clipText(), CString(u"hello"));
    QTest::keyClick(Widget(pEditor), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Text(pEditor), CString(u"hlo"));

    // The paste after "hlo" adds "hello" and not "el": the cut, too, put the whole text on the
    // clipboard, as it was before the removal.
    pEditor->SetSel(3, 3);
    EXPECT_TRUE(pEditor->Paste());
    EXPECT_EQ(Text(pEditor), CString(u"hlohello"));

    // Text that comes with shapes under the private format is not pasted.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // GHND gives zeroed memory, so writing one character leaves the rest as its terminator. After
    // SetClipboardData the block belongs to the system and must not be freed here.
    HGLOBAL hText = GlobalAlloc(GHND, 4 * sizeof(TCHAR));
    auto* p = static_cast<TCHAR*>(GlobalLock(hText));
    p[0] = u'z';
    GlobalUnlock(hText);
    SetClipboardData(CF_UNICODETEXT, hText);
    // The block holds no shape data. Its format being on the clipboard is enough to make the
    // editor refuse the text next to it.
    SetClipboardData(pEditor->GetPrivateFormat(), GlobalAlloc(GHND, 4));
    CloseClipboard();
    // Shows that text is there to be pasted, so the refusals below come from the private format
    // and not from an empty clipboard.
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(pEditor->CanPaste());
    EXPECT_FALSE(pEditor->Paste());
    EXPECT_EQ(Text(pEditor), CString(u"hlohello"));

    // Shift+Insert pastes, refused alike; Shift+Delete cuts as Ctrl+X does.
    pEditor->SetSel(0, 0);
    QTest::keyClick(Widget(pEditor), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(pEditor), CString(u"hlohello"));
    pEditor->SetSel(0, 3);
    QTest::keyClick(Widget(pEditor), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Text(pEditor), CString(u"hello"));
    EXPECT_EQ(clipText(), CString(u"hlohello"));
    // The cut replaced the clipboard's contents, and the private format went with them. That is
    // why the same Shift+Insert that was refused above now works.
    EXPECT_FALSE(IsClipboardFormatAvailable(pEditor->GetPrivateFormat()));
    pEditor->SetSel(5, 5);
    QTest::keyClick(Widget(pEditor), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Text(pEditor), CString(u"hellohlohello"));
}

TEST_F(InplaceEdit, AnEmptyEditorShowsItsPromptAndAnswersNoText)
{
    auto* pBox = new CFOEditBoxShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(40, 150), CPoint(240, 150), CPoint(240, 190), CPoint(40, 190)})
        points.Add(pt);
    pBox->CreateFromPoints(points, u"");
    pBox->SetPromptText(u"Your name");
    page.AddShape(pBox);

    // Built directly on the shape and created as a child of the host, without StartTextEdit. Being
    // a local, it is gone before TearDown runs and the host is destroyed.
    CFOInplaceEdit editor(pBox);
    ASSERT_TRUE(editor.Create(&host, WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(10, 10, 200, 40), 2234));
    EXPECT_TRUE(editor.IsPromptShown());
    // The prompt is display only: reading the text while it is shown gives an empty string, so it
    // cannot end up as a value.
    EXPECT_EQ(Text(&editor), CString());
    auto* pEdit = qobject_cast<QPlainTextEdit*>(editor.GetWindow()->GetWidget());
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->placeholderText(), QStringLiteral("Your name"));
    EXPECT_EQ(editor.GetPromptColor(), pBox->GetPromptColor());

    // "" and the prompt itself keep the prompt; typing replaces it.
    editor.SetEditText(u"");
    // Text equal to the prompt counts as no text, so setting "Your name" leaves the editor in the
    // same state as setting an empty string.
    editor.SetEditText(u"Your name");
    EXPECT_TRUE(editor.IsPromptShown());
    QTest::keyClicks(pEdit, "J");
    EXPECT_FALSE(editor.IsPromptShown());
    EXPECT_EQ(Text(&editor), CString(u"J"));

    // Plain shapes have no prompt, in the grey of the editor.
    CFOInplaceEdit plain(pShape);
    EXPECT_EQ(plain.GetPromptColor(), RGB(119, 121, 118));
    EXPECT_TRUE(plain.GetPromptText().IsEmpty());
}

// What an input method commits (composed letters, Chinese) is typed text: it replaces the
// prompt, keeps within the limit and becomes the caption.
TEST_F(InplaceEdit, TextFromAnInputMethodIsTypedText)
{
    auto* pBox = new CFOEditBoxShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(40, 150), CPoint(240, 150), CPoint(240, 190), CPoint(40, 190)})
        points.Add(pt);
    pBox->CreateFromPoints(points, u"");
    pBox->SetPromptText(u"Your name");
    page.AddShape(pBox);
    // Sends a committed string with no composition before it. sendEvent delivers at once, so the
    // result can be checked on the next line.
    auto commit = [](QWidget* w, const char16_t* psz) {
        QInputMethodEvent ev;
        ev.setCommitString(QString::fromUtf16(psz));
        QApplication::sendEvent(w, &ev);
    };
    struct Case {
        DWORD dwStyle;
        int nLimit;
        const char16_t* pszCommit;
        const char16_t* pszAfter;
    };
    // Both kinds of edit, one line and many, are tried without and with a limit. A commit that is
    // too long is cut rather than refused: of four characters under a limit of 3, the first three
    // stay.
    const Case cases[] = {
        {ES_AUTOHSCROLL, 0, u"\u4e2d\u6587", u"\u4e2d\u6587"},
        {ES_MULTILINE | ES_WANTRETURN, 0, u"\u00e9", u"\u00e9"},
        {ES_AUTOHSCROLL, 3, u"\u4e2d\u6587\u5b57\u4f53", u"\u4e2d\u6587\u5b57"},
        {ES_MULTILINE | ES_WANTRETURN, 3, u"\u4e2d\u6587\u5b57\u4f53", u"\u4e2d\u6587\u5b57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.dwStyle << " limit " << c.nLimit);
        CFOInplaceEdit editor(pBox);
        ASSERT_TRUE(editor.Create(&host, WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(10, 10, 200, 40), 2234));
        // Zero means that the test sets no limit and the editor keeps the one it was created with.
        if (c.nLimit)
            editor.GetEdit()->LimitText(c.nLimit);
        commit(editor.GetWindow()->GetWidget(), c.pszCommit);
        EXPECT_FALSE(editor.IsPromptShown());
        EXPECT_EQ(Text(&editor), CString(c.pszAfter));
    }

    // The caption of a new shape, typed through an input method.
    CFODrawShape* pEmpty = IeNewRect(CRect(40, 200, 240, 240), u"");
    page.AddShape(pEmpty);
    ASSERT_TRUE(pEmpty->StartTextEdit(&core, 0, 0));
    auto* pEditor = dynamic_cast<CFOInplaceEdit*>(pEmpty->GetInplaceEditor());
    ASSERT_NE(pEditor, nullptr);
    commit(Widget(pEditor), u"\u4e2d");
    // The text has to be applied before the edit ends, because ending it takes the editor and its
    // text away.
    pEmpty->ApplyEditText();
    pEmpty->EndTextEdit();
    EXPECT_EQ(pEmpty->GetCaptionText(), CString(u"\u4e2d"));
}

// A composition that the input method cancels (an event without text) leaves the edit as it
// was before the composition began.
TEST_F(InplaceEdit, ACancelledCompositionLeavesNothingBehind)
{
    auto* pBox = new CFOEditBoxShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(40, 150), CPoint(240, 150), CPoint(240, 190), CPoint(40, 190)})
        points.Add(pt);
    pBox->CreateFromPoints(points, u"");
    page.AddShape(pBox);
    CFOInplaceEdit editor(pBox);
    ASSERT_TRUE(editor.Create(&host, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 40), 2234));
    QWidget* w = editor.GetWindow()->GetWidget();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("ab"));
    QApplication::sendEvent(w, &typed);
    // Taken with "ab" already in place, so the later comparison covers committed text as well as
    // an empty field. Pixels are compared because composition text is drawn without being part of
    // the edit's text.
    const QImage before = w->grab().toImage();
    QInputMethodEvent composing(QStringLiteral("WWWW"), {});
    QApplication::sendEvent(w, &composing);
    // Without this check the test could pass on an edit that does not draw compositions at all.
    ASSERT_NE(w->grab().toImage(), before);  // the composition shows
    QInputMethodEvent cancelled;
    QApplication::sendEvent(w, &cancelled);
    EXPECT_EQ(w->grab().toImage(), before);
    EXPECT_EQ(Text(&editor), CString(u"ab"));
}

// A composition begun in an editor showing its prompt takes the prompt away, one line or many:
// cancelled, it leaves the editor empty with no prompt drawn.
TEST_F(InplaceEdit, ACompositionTakesThePromptAway)
{
    auto* pBox = new CFOEditBoxShape;
    FOPPointList points;
    for (CPoint pt : {CPoint(40, 150), CPoint(240, 150), CPoint(240, 190), CPoint(40, 190)})
        points.Add(pt);
    pBox->CreateFromPoints(points, u"");
    pBox->SetPromptText(u"Your name");
    page.AddShape(pBox);
    // The two styles give different Qt widgets, a line edit and a plain text edit, and the prompt
    // has to vanish in both.
    for (const DWORD dwStyle : {DWORD(ES_AUTOHSCROLL), DWORD(ES_MULTILINE | ES_WANTRETURN)}) {
        SCOPED_TRACE(dwStyle);
        CFOInplaceEdit editor(pBox);
        ASSERT_TRUE(editor.Create(&host, WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 200, 40), 2234));
        QWidget* w = editor.GetWindow()->GetWidget();
        const auto placeholder = [w] {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                return e->placeholderText();
            auto* m = qobject_cast<QPlainTextEdit*>(w);
            // If the widget is neither kind, this odd text makes the comparisons fail; an empty
            // string would satisfy the later ones by accident.
            return m ? m->placeholderText() : QStringLiteral("no edit");
        };
        ASSERT_TRUE(editor.IsPromptShown());
        ASSERT_EQ(placeholder(), QStringLiteral("Your name"));
        QInputMethodEvent composing(QStringLiteral("WW"), {});
        QApplication::sendEvent(w, &composing);
        // The prompt goes as soon as composing starts, before a single character has been
        // committed.
        EXPECT_FALSE(editor.IsPromptShown());
        EXPECT_EQ(placeholder(), QString());
        QInputMethodEvent cancelled;
        QApplication::sendEvent(w, &cancelled);
        EXPECT_EQ(placeholder(), QString());
        EXPECT_EQ(Text(&editor), CString());
    }
}

TEST_F(InplaceEdit, ShapesThatDrawTheirOwnCaptionPlaceTheEditorWhenDrawn)
{
    struct Case {
        // A function rather than a finished shape, so that each shape is created in its own round,
        // just before the page receives it.
        CFODrawShape* (*make)();
        CRect rc;
    };
    const Case cases[] = {
        {[]() -> CFODrawShape* { return new CFOSeparatorShape; }, CRect(40, 150, 240, 170)},
        {[]() -> CFODrawShape* { return new CFOProgressCtrlShape; }, CRect(40, 200, 240, 230)},
    };
    for (const Case& c : cases) {
        CFODrawShape* pOwn = c.make();
        pOwn->Create(c.rc, u"Group");
        page.AddShape(pOwn);
        SCOPED_TRACE(pOwn->GetRuntimeClass()->m_lpszClassName);
        ASSERT_TRUE(pOwn->StartTextEdit(&core, 0, 0));
        auto* pEditor = dynamic_cast<CFOInplaceEdit*>(pOwn->GetInplaceEditor());
        ASSERT_NE(pEditor, nullptr);
        {
            // The inner block releases the device context before the editor's position is read.
            FOCanvasClientDC dc(&core, TRUE);
            pOwn->OnDraw(dc.Get());
        }
        // Opened with no size, the editor gets its place over the shape from the drawing.
        const CRect rcEdit = pEditor->GetWindowRect();
        EXPECT_FALSE(rcEdit.IsRectEmpty());
        CRect rcShape = pOwn->GetNormalRect();
        // The shape is in logical units and the editor's rectangle in screen pixels, so the shape
        // goes through device to screen coordinates before the two are compared. It is enough here
        // that they overlap.
        core.LogicalToDeviceRect(&rcShape);
        host.ClientToScreen(&rcShape);
        CRect rcMeet;
        EXPECT_TRUE(rcMeet.IntersectRect(&rcEdit, &rcShape));
        pOwn->EndTextEdit();
    }
}

// The editor in a real window on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): laid over
// the shape's caption rectangle, it takes what xdotool types.
class XDisplayInplaceEdit : public InplaceEdit {
protected:
    // The conditions are tested before the base SetUp, so a skipped run creates no window.
    // GTEST_SKIP returns at once, but TearDown still runs and relies on its null check of pShape.
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        for (const char* tool : {"xdotool", "import"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        InplaceEdit::SetUp();
    }
};

TEST_F(XDisplayInplaceEdit, TypedKeysReachTheEditorOverTheCaption)
{
    using xdisplay::Tool;
    QWidget* pHost = host.GetWidget();
    // An X server maps windows asynchronously, so the test waits until the host is really exposed
    // before it opens the editor or sends keys.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pHost->windowHandle() && pHost->windowHandle()->isExposed(); }));
    CFOInplaceEdit* pEditor = Open();
    ASSERT_NE(pEditor, nullptr);
    {
        FOCanvasClientDC dc(&core, TRUE);
        // Called for its side effect of placing the editor over the caption; the rectangle read
        // below depends on it.
        pShape->CalcEditRect(dc.Get(), pShape->GetNormalRect(), pShape->GetCaptionText(), nullptr);
    }
    xdisplay::Pump(200);

    // The editor lies over the shape's caption rectangle.
    CRect rcShape = pShape->GetNormalRect();
    core.LogicalToDeviceRect(&rcShape);
    host.ClientToScreen(&rcShape);
    const CRect rcEdit = pEditor->GetWindowRect();
    ASSERT_FALSE(rcEdit.IsRectEmpty());
    // Stricter than an overlap: all four edges of the editor must lie within the shape. The
    // numbers are printed on failure.
    EXPECT_TRUE(rcEdit.left >= rcShape.left && rcEdit.right <= rcShape.right && rcEdit.top >= rcShape.top &&
                rcEdit.bottom <= rcShape.bottom)
        << rcEdit.left << "," << rcEdit.top << " " << rcEdit.right << "," << rcEdit.bottom;

    const QString strWin = QString::number(pHost->winId());
    // Keys from xdotool go to the window that has the X focus, so the top-level window gets it
    // first, and --sync waits until it has. The editor then takes the focus within that window.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), strWin});
    pEditor->SetFocus();
    xdisplay::Pump(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("Hi")});
    // The keys arrive through the X server, so the text is polled instead of read once. Nothing
    // was selected, so "Hi" lands after the existing "x".
    ASSERT_TRUE(xdisplay::WaitFor([&] { return Text(pEditor) == CString(u"xHi"); })) << Text(pEditor).ToUtf8();

    // The screen shows text inside the editor's rectangle.
    xdisplay::Pump(200);
    const QString shot = QDir::tempPath() + QStringLiteral("/qv_inplace_edit_shot.png");
    // The crop is written as WIDTHxHEIGHT+LEFT+TOP, so an editor 180 by 20 at (45, 60) would give
    // "180x20+45+60". Screen coordinates fit because the root window is captured.
    const QString crop = QString::number(rcEdit.Width()) + QStringLiteral("x") + QString::number(rcEdit.Height()) +
                         QStringLiteral("+") + QString::number(rcEdit.left) + QStringLiteral("+") + QString::number(rcEdit.top);
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"), crop, shot});
    QImage image(shot);
    ASSERT_FALSE(image.isNull());
    // Counts pixels with a grey value under 100 of 255. One is enough: the check asks whether
    // something dark is drawn there, not whether the letters are right.
    int nDark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++nDark;
    EXPECT_GT(nDark, 0) << "no text on the screen where the editor is";
}

}  // namespace

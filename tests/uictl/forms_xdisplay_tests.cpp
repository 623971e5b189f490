// An edit box edited in a real window on an X server (xvfb-run with QT_QPA_PLATFORM=xcb): a
// click opens the in-place editor over the box's content, typed text wraps there, a click
// elsewhere or Tab commits it, and the screen then shows what the box draws off-screen; a
// masked field copies its entered characters for other programs. Check boxes, menu buttons and
// combos are clicked there too. The canvas's part is played
// by a small window of the test.
#include "afxwin.h"
#include "controls/focalculatorctrl.h"
#include "core/focanvaswnds.h"
#include "core/foviewcore.h"
#include "figures/forectshape.h"
#include "forms/foformcontrols.h"
#include "forms/fobarshapes.h"
#include "forms/foformedits.h"
#include "forms/fotabshape.h"
#include "inplace/focomboinplaceedit.h"
#include "inplace/fodatedropwnd.h"
#include "inplace/fomaskinplaceedit.h"
#include "inplace/fonumberinplaceedit.h"
#include "inplace/foinplacevariants.h"
#include "page/fodatamodel.h"
#include "palette/fodropsources.h"
#include "property/fopropids.h"
#include "ruler/foprulerbar.h"
#include "view/fodrawview.h"
#include "../shapes/forms_support.h"
#include "../support/toolbox_drop.h"
#include "../support/xdisplay_tools.h"
#include "wnd_p.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <string>
#include <QScreen>

namespace {

void PumpEvents(int ms) { xdisplay::Pump(ms); }

using xdisplay::Tool;
using xdisplay::WaitFor;

QString N(int v) { return QString::number(v); }

// Why a real-window test cannot run here; empty when the X server and the tools are there.
QString MissingXDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
        return QStringLiteral("needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)");
    for (const char* tool : {"xdotool", "import", "compare"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QString::fromLatin1(tool) + QStringLiteral(" is not installed");
    return QString();
}

// A rectangle of a window on the screen (an import of the root window) against the window's
// own grab of it: the AE count that compare reports, "0" when they are equal.
QString CompareScreenWithGrab(QWidget* w, const QRect& band, const QString& tag, QImage* pShot = nullptr)
{
    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_xd_grab_") + tag + QStringLiteral(".png");
    const QString shotFile = dir + QStringLiteral("/qv_xd_shot_") + tag + QStringLiteral(".png");
    EXPECT_TRUE(w->grab(band).toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
    const QPoint ptOrigin = w->mapToGlobal(band.topLeft());
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                    QStringLiteral("%1x%2+%3+%4").arg(band.width()).arg(band.height()).arg(ptOrigin.x()).arg(ptOrigin.y()),
                                    QStringLiteral("+repage"), shotFile});
    if (pShot)
        *pShot = QImage(shotFile).convertToFormat(QImage::Format_RGB32);
    QString compared;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile,
                                     QStringLiteral("null:")},
         &compared);
    return compared.trimmed();
}

// Brings the window to the front; TRUE once it is on the screen.
bool RaiseAndExpose(CWnd* pWnd)
{
    QWidget* w = pWnd->GetWidget();
    w->activateWindow();
    w->raise();
    const bool bShown = WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); });
    PumpEvents(200);
    return bShown;
}

// A click at a client point of the window.
void ClickClient(CWnd* pWnd, int x, int y)
{
    CPoint pt(x, y);
    pWnd->ClientToScreen(&pt);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x), N(pt.y)});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    PumpEvents(150);
}

// The canvas: paints the box, opens its edit on a form-mode click, ends it on a click elsewhere
// or when the edit loses the focus.
class FormCanvas : public CWnd, public RecordingCanvas {
public:
    EditBoxPtr box = NewEditBox(CRect(20, 20, 220, 80));
    BOOL bDesignMode = FALSE;
    bool bEditing = false;

    FormCanvas()
    {
        pWnd = this;
        box->SetView(this);
    }
    ~FormCanvas() override { EndEdit(); }

    void OnPaint() override
    {
        CPaintDC dc(this);
        Draw(dc);
    }
    void Draw(CDC& dc)
    {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        box->OnDraw(&dc);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        // A click on the edited box goes to it (its editor's buttons); elsewhere it ends the edit.
        if (bEditing && box->GetBoundRect().PtInRect(point)) {
            box->OnLButtonDown(nFlags, point);
            return;
        }
        if (bEditing) {
            EndEdit();
            return;
        }
        if (bDesignMode || !box->GetBoundRect().PtInRect(point))
            return;
        bEditing = true;
        box->BeginInplaceEdit(this, point.x, point.y);
        if (!box->GetInplaceControl())
            bEditing = false;
        Invalidate();
    }
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        if (bEditing)
            box->OnLButtonUp(nFlags, point);
    }
    // Puts another field in place of the box.
    void UseBox(CFOEditBoxShape* pBox)
    {
        EndEdit();
        pBox->AddRef();
        box.reset(pBox);
        box->SetView(this);
        Invalidate();
    }
    // Tab moves on: the edit ends once the key is over.
    BOOL OnInplaceControlKey(CFODrawShape*, UINT nMessage, UINT nChar, UINT) override
    {
        if (nMessage != WM_KEYDOWN)
            return FALSE;
        keys.push_back(nChar);
        if (nChar == VK_TAB)
            QMetaObject::invokeMethod(qApp, [this] { EndEdit(); }, Qt::QueuedConnection);
        return nChar == VK_TAB;
    }
    std::vector<UINT> keys;
    void EndFormShapeEdit(CFODrawShape* pShape) override
    {
        RecordingCanvas::EndFormShapeEdit(pShape);
        EndEdit();
    }
    void EndEdit()
    {
        if (!bEditing)
            return;
        bEditing = false;
        CFOInplaceControl* pControl = box->GetInplaceControl();
        if (pControl && pControl->GetWindow() && box->GetControlText() != box->GetValueText())
            box->CommitControlText();
        box->EndInplaceEdit();
        if (IsWindow())
            Invalidate();
    }
};

class XDisplayForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingXDisplay(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ui::EnsureApplication();
        FOInstallInplaceControls();
        canvas = std::make_unique<FormCanvas>();
        ASSERT_TRUE(
            canvas->CreateEx(0, nullptr, u"forms", WS_POPUP | WS_VISIBLE, CRect(200, 150, 500, 290), nullptr, 0));
        m_nFlash = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);  // a caret that does not blink between drawing and shot
        ASSERT_TRUE(RaiseAndExpose(canvas.get()));
    }
    void TearDown() override
    {
        if (canvas) {
            canvas->EndEdit();
            canvas->DestroyWindow();
            canvas.reset();
            QApplication::setCursorFlashTime(m_nFlash);
        }
        FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
    }
    // A click at a client point of the canvas.
    void ClickAt(int x, int y) { ClickClient(canvas.get(), x, y); }
    CWnd* EditorWindow()
    {
        CFOInplaceControl* pControl = canvas->box->GetInplaceControl();
        return pControl ? pControl->GetWindow() : nullptr;
    }

    std::unique_ptr<FormCanvas> canvas;
    int m_nFlash = 0;
};

}  // namespace

TEST_F(XDisplayForms, TypedTextCommitsOnceWithoutBreaksAndTheScreenShowsTheBox)
{
    ClickAt(60, 40);
    ASSERT_TRUE(WaitFor([&] { return EditorWindow() && EditorWindow()->IsWindowVisible(); }));

    // Exactly over the content: (l + 2, t + 2, r - 2, b) less the line width and the margins.
    CImageDC measure(10, 10);
    const CRect rcMargins = canvas->box->GetTextMargins(&measure);
    CRect rcEditor;
    EditorWindow()->GetWindowRect(&rcEditor);
    canvas->ScreenToClient(&rcEditor);
    EXPECT_EQ(rcEditor, CRect(23 + rcMargins.left, 23 + rcMargins.top, 217, 79));

    const QString typed = QStringLiteral("a long line of words typed into the box wraps at its edge");
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), typed});
    const CString strTyped = CString::FromUtf8(typed.toStdString());
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetControlText() == strTyped; }))
        << canvas->box->GetControlText().ToUtf8();
    CString strShown;
    canvas->box->GetInplaceControl()->GetEditText(strShown);
    EXPECT_NE(strShown.Find(u"\r\r\n"), -1) << "the edit wraps the line";
    EXPECT_TRUE(canvas->texts.empty());

    ClickAt(260, 110);
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetInplaceControl() == nullptr; }));
    PumpEvents(300);
    ASSERT_EQ(canvas->texts.size(), 1u);
    EXPECT_EQ(canvas->texts[0].strText, strTyped);
    EXPECT_EQ(canvas->box->GetValueText(), strTyped);

    // The window shows exactly what the box draws off-screen.
    CRect rcClient;
    canvas->GetClientRect(&rcClient);
    CImageDC offscreen(rcClient.Width(), rcClient.Height());
    canvas->Draw(offscreen);
    offscreen.Flush();
    const QString dir = QDir::tempPath();
    const QString drawnFile = dir + QStringLiteral("/qv_forms_drawn.png");
    const QString shotFile = dir + QStringLiteral("/qv_forms_shot.png");
    ASSERT_TRUE(offscreen.GetImage()->save(drawnFile));
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(canvas->GetWidget()->winId())), shotFile});
    QString compared;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), drawnFile, shotFile,
                                     QStringLiteral("null:")},
         &compared);
    EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));
}

TEST_F(XDisplayForms, DisabledBoxOrDesignModeOpensNothing)
{
    canvas->box->SetPropBool(P_ID_DISABLED, TRUE);
    ClickAt(60, 40);
    PumpEvents(200);
    EXPECT_EQ(canvas->box->GetInplaceControl(), nullptr);

    canvas->box->SetPropBool(P_ID_DISABLED, FALSE);
    canvas->bDesignMode = TRUE;
    ClickAt(60, 40);
    PumpEvents(200);
    EXPECT_EQ(canvas->box->GetInplaceControl(), nullptr);
    EXPECT_TRUE(canvas->texts.empty());
}

TEST_F(XDisplayForms, TypedTextThenTabCommitsTheValueAndTheCanvasGetsTheTab)
{
    canvas->box->SetValueText(u"");
    ClickAt(60, 40);
    ASSERT_TRUE(WaitFor([&] { return EditorWindow() && EditorWindow()->IsWindowVisible(); }));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                                     QStringLiteral("Hello")});
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetControlText() == CString(u"Hello"); }))
        << canvas->box->GetControlText().ToUtf8();
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab")});
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetInplaceControl() == nullptr; }));
    EXPECT_EQ(canvas->box->GetValueText(), CString(u"Hello"));
    EXPECT_EQ(canvas->keys, std::vector<UINT>{VK_TAB});
}

TEST_F(XDisplayForms, MaskedFieldOffersItsEnteredCharactersAndLooksAsItsGrab)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xclip is not installed";
    CFODateInplaceEdit edit(nullptr);
    ASSERT_TRUE(edit.Create(canvas.get(), WS_CHILD | WS_VISIBLE, CRect(20, 90, 200, 115), 2242));
    edit.SetText(u"");
    edit.SetFocus();
    edit.SetMaskSelection(0, 0);
    PumpEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                                     QStringLiteral("20240131")});
    CString strShown;
    ASSERT_TRUE(WaitFor([&] {
        edit.GetWindow()->GetWindowText(strShown);
        return strShown == CString(u"2024/01/31");
    })) << strShown.ToUtf8();
    edit.SetMaskSelection(0, 10);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+c")});
    PumpEvents(100);
    const QString targets = Tool(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                           QStringLiteral("-t"), QStringLiteral("TARGETS"),
                                                           QStringLiteral("-o")});
    EXPECT_TRUE(targets.contains(QStringLiteral("FO_MASKDATA"))) << targets.toStdString();

    // The screen shows the editor exactly as it draws itself.
    edit.SetMaskSelection(10, 10);
    QWidget* w = edit.GetWindow()->GetWidget();
    w->clearFocus();
    PumpEvents(200);
    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_mask_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_mask_shot.png");
    ASSERT_TRUE(w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
    const QPoint ptOrigin = w->mapToGlobal(QPoint(0, 0));
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                    QStringLiteral("%1x%2+%3+%4").arg(w->width()).arg(w->height()).arg(ptOrigin.x()).arg(ptOrigin.y()),
                                    QStringLiteral("+repage"), shotFile});
    QString compared;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile,
                                     QStringLiteral("null:")},
         &compared);
    EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));
}

TEST_F(XDisplayForms, PasswordShowsSixAsterisksAndCommitsTheTypedText)
{
    auto* pPassword = new CFOPasswordShape;
    pPassword->Create(CRect(20, 20, 220, 50));
    pPassword->SetValueText(u"");
    canvas->UseBox(pPassword);
    ClickAt(60, 35);
    ASSERT_TRUE(WaitFor([&] { return EditorWindow() && EditorWindow()->IsWindowVisible(); }));
    EXPECT_TRUE(EditorWindow()->GetStyle() & ES_PASSWORD);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"),
                                     QStringLiteral("secret")});
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetControlText() == CString(u"secret"); }))
        << canvas->box->GetControlText().ToUtf8();
    ClickAt(260, 110);
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetInplaceControl() == nullptr; }));
    ASSERT_EQ(canvas->texts.size(), 1u);
    EXPECT_EQ(canvas->texts[0].strText, CString(u"secret"));
    EXPECT_TRUE(canvas->box->IsSecretValue());
    canvas->UpdateWindow();
    PumpEvents(300);

    // The screen shows what a field holding six asterisks draws.
    CRect rcClient;
    canvas->GetClientRect(&rcClient);
    CImageDC offscreen(rcClient.Width(), rcClient.Height());
    offscreen.FillSolidRect(&rcClient, RGB(255, 255, 255));
    CFOPasswordShape stars;
    stars.Create(canvas->box->GetBoundRect());
    stars.SetValueText(u"******");
    stars.OnDraw(&offscreen);
    offscreen.Flush();
    const QString dir = QDir::tempPath();
    const QString drawnFile = dir + QStringLiteral("/qv_password_drawn.png");
    const QString shotFile = dir + QStringLiteral("/qv_password_shot.png");
    ASSERT_TRUE(offscreen.GetImage()->save(drawnFile));
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(canvas->GetWidget()->winId())), shotFile});
    QString compared;
    Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), drawnFile, shotFile,
                                     QStringLiteral("null:")},
         &compared);
    EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));
}

TEST_F(XDisplayForms, DropMenuPutsTheThirdItemIntoTheEditor)
{
    auto* pDrop = new CFODropMenuEditShape;
    pDrop->Create(CRect(20, 20, 220, 50));
    pDrop->SetValueText(u"");
    canvas->UseBox(pDrop);
    ClickAt(60, 35);
    ASSERT_TRUE(WaitFor([&] { return EditorWindow() && EditorWindow()->IsWindowVisible(); }));
    QStringList shown;
    // Once the menu is up: read it, then click its third item.
    QTimer::singleShot(800, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        for (QAction* a : pMenu->actions())
            shown << a->text();
        const QRect rc = pMenu->actionGeometry(pMenu->actions().value(2));
        const QPoint pt = pMenu->mapToGlobal(rc.center());
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x()), N(pt.y())});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    });
    // The editor's ".." button at the box's right end.
    ClickAt(209, 35);
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetControlText() == CString(u"Menu item2"); }))
        << canvas->box->GetControlText().ToUtf8();
    EXPECT_EQ(shown, (QStringList{"Menu item0", "Menu item1", "Menu item2", "Menu item3"}));
    EXPECT_TRUE(canvas->texts.empty());
    ClickAt(260, 110);
    ASSERT_TRUE(WaitFor([&] { return canvas->box->GetInplaceControl() == nullptr; }));
    EXPECT_EQ(canvas->box->GetValueText(), CString(u"Menu item2"));
}

// ---- Check boxes, menu buttons and combos in a real window

namespace {

template <typename T>
std::unique_ptr<T, ShapeReleaser> NewControl(const CRect& rc, const CString& strCaption = CString())
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, strCaption);
    return std::unique_ptr<T, ShapeReleaser>(p);
}

// A canvas with a check box, a menu button, a combo, a slider and a tab control: a click opens
// the hit form shape's edit and goes on to the shape, moves with the button held and keys go to
// the edited shape; a click on the tab control goes to it.
class ControlsCanvas : public CWnd, public RecordingCanvas {
public:
    std::unique_ptr<CFOCheckShape, ShapeReleaser> check = NewControl<CFOCheckShape>(CRect(10, 10, 150, 40), u"Check");
    std::unique_ptr<CFOMenuButtonShape, ShapeReleaser> menu =
        NewControl<CFOMenuButtonShape>(CRect(10, 50, 150, 80), u"Menu");
    std::unique_ptr<CFOComboBoxShape, ShapeReleaser> combo = NewControl<CFOComboBoxShape>(CRect(10, 90, 150, 114));
    std::unique_ptr<CFOSliderShape, ShapeReleaser> slider = NewControl<CFOSliderShape>(CRect(170, 10, 270, 40));
    std::unique_ptr<CFOTabShape, ShapeReleaser> tabs = NewControl<CFOTabShape>(CRect(170, 50, 370, 130));
    CFOPEFormBaseShape* pEdited = nullptr;
    std::vector<CString> menuValues;
    std::vector<int> states;

    ControlsCanvas()
    {
        pWnd = this;
        check->SetCheckState(0);
        menu->SetPropString(P_ID_STATE_STRING, u"Open$2#https://a@Go$4#/bin/x@Plain");
        const UINT nHalf = 50;
        slider->SetValueInt(&nHalf);
        tabs->AddTab(u"Page1");
        tabs->AddTab(u"Page2");
        tabs->AddTab(u"Page3");
        for (CFODrawShape* p : Shapes())
            p->SetView(this);
        tabs->SetView(this);
    }
    ~ControlsCanvas() override { EndEdit(); }
    std::vector<CFOPEFormBaseShape*> Shapes() { return {check.get(), menu.get(), combo.get(), slider.get()}; }

    void OnMenuButtonItem(CFODrawShape*, const CString& strValue) override { menuValues.push_back(strValue); }
    void OnFormStateChanged(CFODrawShape*, const int* pnState) override
    {
        states.push_back(*pnState);
        Invalidate();
    }
    void OnFormValueChanged(CFODrawShape* pShape, const double* pdValue) override
    {
        RecordingCanvas::OnFormValueChanged(pShape, pdValue);
        Invalidate();
    }
    void OnPaint() override
    {
        CPaintDC dc(this);
        Draw(dc);
    }
    void Draw(CDC& dc)
    {
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(255, 255, 255));
        for (CFODrawShape* p : Shapes())
            p->OnDraw(&dc);
        tabs->OnDraw(&dc);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        if (tabs->GetBoundRect().PtInRect(point)) {
            EndEdit();
            tabs->OnLButtonDown(nFlags, point);
            return;
        }
        CFOPEFormBaseShape* pHit = nullptr;
        for (CFOPEFormBaseShape* p : Shapes())
            if (p->GetBoundRect().PtInRect(point))
                pHit = p;
        if (pHit != pEdited)
            EndEdit();
        if (!pHit)
            return;
        if (!pEdited) {
            pHit->BeginInplaceEdit(this, point.x, point.y);
            pEdited = pHit;
        }
        pHit->OnLButtonDown(nFlags, point);
        Invalidate();
    }
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        if (pEdited)
            pEdited->OnLButtonUp(nFlags, point);
        Invalidate();
    }
    void OnMouseMove(UINT nFlags, CPoint point) override
    {
        if (pEdited && (nFlags & MK_LBUTTON)) {
            pEdited->OnMouseMove(nFlags, point);
            Invalidate();
        }
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        if (pEdited)
            pEdited->OnKeyDown(nChar, nRepCnt, nFlags);
    }
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        if (pEdited)
            pEdited->OnKeyUp(nChar, nRepCnt, nFlags);
        Invalidate();
    }
    void EndEdit()
    {
        if (!pEdited)
            return;
        pEdited->EndInplaceEdit();
        pEdited = nullptr;
        if (IsWindow())
            Invalidate();
    }
};

class XDisplayFormControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingXDisplay(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ui::EnsureApplication();
        canvas = std::make_unique<ControlsCanvas>();
        ASSERT_TRUE(
            canvas->CreateEx(0, nullptr, u"controls", WS_POPUP | WS_VISIBLE, CRect(200, 150, 580, 290), nullptr, 0));
        ASSERT_TRUE(RaiseAndExpose(canvas.get()));
    }
    void TearDown() override
    {
        if (canvas) {
            canvas->EndEdit();
            canvas->DestroyWindow();
            canvas.reset();
        }
        // A test that installed the in-place controls and stopped early leaves none behind.
        FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
    }
    void ClickAt(int x, int y) { ClickClient(canvas.get(), x, y); }
    // A click on the combo opens its real editor, and the editor's list is shown: the editor, or
    // null when either did not happen.
    CFOComboInplaceEdit* OpenComboList()
    {
        ClickAt(40, 100);
        auto* pCombo = dynamic_cast<CFOComboInplaceEdit*>(canvas->combo->GetInplaceControl());
        if (!pCombo)
            return nullptr;
        pCombo->ShowDropDown(TRUE);
        const bool bShown =
            WaitFor([&] { return pCombo->IsDroppedDown() && pCombo->GetDropList()->GetWidget()->isVisible(); });
        return bShown ? pCombo : nullptr;
    }
    // The window's pixels against what the shapes draw off-screen: the differing pixel count.
    QString CompareWithDrawing(const char* name)
    {
        canvas->UpdateWindow();
        PumpEvents(200);
        CRect rcClient;
        canvas->GetClientRect(&rcClient);
        CImageDC offscreen(rcClient.Width(), rcClient.Height());
        canvas->Draw(offscreen);
        offscreen.Flush();
        const QString dir = QDir::tempPath();
        const QString drawnFile = dir + QStringLiteral("/qv_%1_drawn.png").arg(QString::fromLatin1(name));
        const QString shotFile = dir + QStringLiteral("/qv_%1_shot.png").arg(QString::fromLatin1(name));
        offscreen.GetImage()->save(drawnFile);
        Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(canvas->GetWidget()->winId())), shotFile});
        QString compared;
        Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), drawnFile, shotFile,
                                         QStringLiteral("null:")},
             &compared);
        return compared.trimmed();
    }

    std::unique_ptr<ControlsCanvas> canvas;
};

}  // namespace

TEST_F(XDisplayFormControls, ClickTogglesTheCheckBoxAndTheSpaceBarTogglesItBack)
{
    ClickAt(60, 25);
    ASSERT_TRUE(WaitFor([&] { return canvas->check->GetCheckState() == 1; }));
    EXPECT_NE(canvas->check->GetInplaceControl(), nullptr);
    EXPECT_EQ(CompareWithDrawing("check_on"), QStringLiteral("0"));
    // The glyph is on the screen: the box's inside is no longer all white.
    const QImage shot(QDir::tempPath() + QStringLiteral("/qv_check_on_shot.png"));
    ASSERT_FALSE(shot.isNull());
    int nDark = 0;
    for (int y = 20; y < 31; ++y)
        for (int x = 15; x < 26; ++x)
            nDark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(nDark, 5);

    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")});
    ASSERT_TRUE(WaitFor([&] { return canvas->check->GetCheckState() == 0; }));
    EXPECT_EQ(CompareWithDrawing("check_off"), QStringLiteral("0"));
}

TEST_F(XDisplayFormControls, MenuButtonOpensARealMenuAndGoReachesTheCanvas)
{
    QStringList shown;
    // Once the menu is up: read it, then click its second item.
    QTimer::singleShot(800, [&] {
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        for (QAction* a : pMenu->actions())
            shown << a->text();
        const QRect rc = pMenu->actionGeometry(pMenu->actions().value(1));
        const QPoint pt = pMenu->mapToGlobal(rc.center());
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x()), N(pt.y())});
        Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    });
    ClickAt(60, 65);
    ASSERT_TRUE(WaitFor([&] { return !canvas->menuValues.empty(); }));
    EXPECT_EQ(shown, (QStringList{"Open", "Go", "Plain"}));
    EXPECT_EQ(canvas->menuValues[0], CString(u"4#/bin/x"));
}

// A date field's calendar, opened from its editor, keeps the mouse while it is used: after its
// arrow turns the month a click on the page still closes it, so does a click outside every
// window of the program, and a day picked there is taken.
TEST_F(XDisplayFormControls, DateCalendarClosesOnAClickOutsideItAfterItsArrowWasUsed)
{
    FOInstallInplaceControls();
    auto pDate = NewControl<CFODateTimeShape>(CRect(10, 116, 150, 138));
    pDate->SetView(canvas.get());
    pDate->SetDateValue(COleDateTime(2024, 3, 7, 0, 0, 0));
    pDate->BeginInplaceEdit(canvas.get(), 20, 127);
    ASSERT_NE(pDate->GetInplaceControl(), nullptr);
    enum Target { kPage, kNoWindow, kDay };
    struct Row {
        bool bArrow;
        Target target;
    };
    for (const Row r : {Row{false, kPage}, Row{true, kPage}, Row{false, kNoWindow}, Row{true, kNoWindow},
                        Row{true, kDay}}) {
        SCOPED_TRACE(std::to_string(r.bArrow) + " " + std::to_string(r.target));
        pDate->OnDropDown();
        CFODateDropWnd* pDrop = nullptr;
        for (CWnd* pWnd : CWnd::GetTopLevelWindows())
            if (auto* p = dynamic_cast<CFODateDropWnd*>(pWnd); p && p->IsWindow())
                pDrop = p;
        ASSERT_NE(pDrop, nullptr);
        CFODateMonthCalCtrl* pCal = pDrop->GetCalendar();
        ASSERT_TRUE(WaitFor([&] { return pDrop->GetWidget()->windowHandle()->isExposed(); }));
        PumpEvents(200);
        CRect rc;
        pCal->GetClientRect(&rc);
        const int nShown = pCal->GetShownMonth();
        if (r.bArrow) {
            ClickClient(pCal, rc.right - 8, rc.top + 8);
            EXPECT_TRUE(WaitFor([&] { return pCal->GetShownMonth() == nShown % 12 + 1; }));
            PumpEvents(200);
            EXPECT_TRUE(pDate->IsDropDownOpen());
            EXPECT_EQ(CWnd::GetCapture(), pCal);
        }
        if (r.target == kDay) {
            const CPoint pt = pCal->GetDayPoint(21);
            ClickClient(pCal, pt.x, pt.y);
        } else if (r.target == kPage) {
            ClickAt(300, 135);
        } else {
            Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(1100), N(700)});
            Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        }
        EXPECT_TRUE(WaitFor([&] { return !pDate->IsDropDownOpen(); }, 2000));
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    CString strText;
    pDate->GetInplaceControl()->GetEditText(strText);
    EXPECT_EQ(strText.ToUtf8(), "2024/04/21");
    pDate->EndInplaceEdit();
    pDate->SetView(nullptr);
}

// The real combo editor opened by a click lists the combo's four default items.
TEST_F(XDisplayFormControls, ComboListShowsItsFourDefaultItems)
{
    FOInstallInplaceControls();
    CFOComboInplaceEdit* pCombo = OpenComboList();
    ASSERT_NE(pCombo, nullptr);
    CFOComboListBox* pList = pCombo->GetDropList();
    ASSERT_EQ(pList->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        CString s, expected;
        pList->GetText(i, s);
        expected.Format(u"List item%d", i);
        EXPECT_EQ(s, expected);
    }
    pCombo->CloseDropDown();
    EXPECT_TRUE(WaitFor([&] { return !pCombo->IsDroppedDown(); }));
    canvas->EndEdit();
    FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
}

TEST_F(XDisplayFormControls, DraggingTheSliderThumbReportsTheValue)
{
    // 50 of 0..100 puts the thumb at 170 + 8 + 42; 21 units on is 25 more.
    CPoint from(220, 25), to(241, 25);
    canvas->ClientToScreen(&from);
    canvas->ClientToScreen(&to);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(from.x), N(from.y)});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    PumpEvents(150);
    ASSERT_TRUE(WaitFor([&] { return canvas->slider->IsDragging(); }));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(to.x), N(to.y)});
    PumpEvents(150);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    // The release ends the drag at the point's value.
    ASSERT_TRUE(WaitFor([&] { return !canvas->slider->IsDragging(); }));
    EXPECT_EQ(canvas->slider->GetValueInt(), 75);
    ASSERT_FALSE(canvas->values.empty());
    EXPECT_EQ(canvas->values.back(), 75.0);
    EXPECT_EQ(canvas->slider->GetThumbRect().CenterPoint().x, 241);
    EXPECT_EQ(CompareWithDrawing("slider_dragged"), QStringLiteral("0"));
}

TEST_F(XDisplayFormControls, ClickingATabSelectsIt)
{
    canvas->UpdateWindow();
    PumpEvents(200);
    ASSERT_FALSE(canvas->tabs->GetTab(2)->m_rcTab.IsRectEmpty());
    const CPoint third = canvas->tabs->GetTab(2)->m_rcTab.CenterPoint();
    ClickAt(third.x, third.y);
    ASSERT_TRUE(WaitFor([&] { return canvas->tabs->GetSelectedTab() == 2; }));
    EXPECT_EQ(canvas->states, std::vector<int>{2});
    EXPECT_EQ(CompareWithDrawing("tab_selected"), QStringLiteral("0"));
}

// The window layer's combo editor on a real screen: keys from xdotool pick the item, and the
// open list looks on the screen as it draws itself.
TEST_F(XDisplayFormControls, RealComboEditorTakesDownReturnAndItsListLooksAsItsGrab)
{
    FOInstallInplaceControls();
    canvas->EndEdit();
    CFOComboInplaceEdit* pCombo = OpenComboList();
    ASSERT_NE(pCombo, nullptr);
    CFOComboListBox* pList = pCombo->GetDropList();
    QWidget* w = pList->GetWidget();
    ASSERT_TRUE(WaitFor([&] { return w->window()->windowHandle() && w->window()->windowHandle()->isExposed(); }));
    PumpEvents(300);
    // The screen shows what the list draws.
    QImage grab(w->size(), QImage::Format_RGB32);
    w->render(&grab);
    const QString dir = QDir::tempPath();
    const QString grabFile = dir + QStringLiteral("/qv_combo_list_grab.png");
    const QString shotFile = dir + QStringLiteral("/qv_combo_list_shot.png");
    grab.save(grabFile);
    Tool(QStringLiteral("import"), {QStringLiteral("-window"), N(int(w->winId())), shotFile});
    QString compared;
    Tool(QStringLiteral("compare"),
         {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &compared);
    EXPECT_EQ(compared.trimmed(), QStringLiteral("0"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return !pCombo->IsDroppedDown(); }));
    EXPECT_DOUBLE_EQ(canvas->combo->GetValue(), 1);
    CString strText;
    pCombo->GetEditText(strText);
    EXPECT_EQ(strText, CString(u"List item1"));
    // The window's activation reaches the X server first.
    EXPECT_TRUE(WaitFor([&] { return CWnd::GetFocus() == pCombo->GetWindow(); }));
    canvas->EndEdit();
    FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
}

// The combo's list closed by Escape gives the keys back to the editor with the item the arrow
// took; a click into another window of the program closes it and that window keeps the focus; a
// deactivation closes it as well.
TEST_F(XDisplayFormControls, ComboListEscapeGivesTheFocusBackAndAnotherWindowKeepsIt)
{
    FOInstallInplaceControls();
    canvas->EndEdit();
    CFOComboInplaceEdit* pCombo = OpenComboList();
    ASSERT_NE(pCombo, nullptr);
    PumpEvents(300);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Down")});
    PumpEvents(300);
    EXPECT_TRUE(pCombo->IsDroppedDown());
    CString strText;
    pCombo->GetEditText(strText);
    EXPECT_EQ(strText, CString(u"List item1"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !pCombo->IsDroppedDown(); }));
    PumpEvents(200);
    EXPECT_TRUE(pCombo->IsActive());
    EXPECT_TRUE(WaitFor([&] { return CWnd::GetFocus() == pCombo->GetWindow(); }));
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, CRect(700, 150, 900, 290), nullptr, 0));
    ASSERT_TRUE(RaiseAndExpose(&other));
    pCombo->ShowDropDown(TRUE);
    ASSERT_TRUE(WaitFor([&] { return pCombo->IsDroppedDown() && pCombo->GetDropList()->GetWidget()->isVisible(); }));
    PumpEvents(300);
    ClickClient(&other, 50, 50);
    EXPECT_TRUE(WaitFor([&] { return !pCombo->IsDroppedDown(); }));
    EXPECT_TRUE(WaitFor([&] { return CWnd::GetFocus() == &other; }));
    PumpEvents(300);
    EXPECT_EQ(CWnd::GetFocus(), &other);
    // Ending the edit closes an open list too.
    pCombo->ShowDropDown(TRUE);
    ASSERT_TRUE(WaitFor([&] { return pCombo->IsDroppedDown() && pCombo->GetDropList()->GetWidget()->isVisible(); }));
    PumpEvents(300);
    ASSERT_TRUE(pCombo->IsDroppedDown());
    pCombo->SetActive(FALSE);
    EXPECT_TRUE(WaitFor([&] { return !pCombo->IsDroppedDown(); }));
    canvas->EndEdit();
    other.DestroyWindow();
    FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
}

// The calculator pop-up typed into for real: its result reaches the calculator editor.
TEST_F(XDisplayFormControls, CalculatorPopupTypedTwelveTimesThreeGivesThirtySix)
{
    FOInstallInplaceControls();
    CFOCalcInplaceEdit edit(canvas->combo.get());
    ASSERT_TRUE(edit.Create(canvas.get(), WS_CHILD | WS_VISIBLE, CRect(10, 10, 150, 30), 2238));
    edit.SetFormat(0, 2, 1);
    ASSERT_TRUE(edit.OpenCalculator(0));
    CFOPCalculatorPopupCtrl* pPopup = nullptr;
    for (CWnd* pWnd : CWnd::GetTopLevelWindows())
        if (auto* p = dynamic_cast<CFOPCalculatorPopupCtrl*>(pWnd); p && p->IsWindow())
            pPopup = p;
    ASSERT_NE(pPopup, nullptr);
    ASSERT_TRUE(RaiseAndExpose(pPopup));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("12*3")});
    Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
    CString strText;
    EXPECT_TRUE(WaitFor([&] {
        edit.GetEditText(strText);
        return strText == CString(u"36.00");
    })) << strText.ToUtf8();
    FOGetShapeUIHooks().pfnCreateInplaceControl = nullptr;
    for (CWnd* pWnd : CWnd::GetTopLevelWindows())
        if (auto* p = dynamic_cast<CFOPCalculatorPopupCtrl*>(pWnd); p && p->IsWindow())
            p->DestroyWindow();
}

namespace {

// A tall page in a scroll view with both rulers, in a real window.
class XDisplayRulers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingXDisplay(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ui::EnsureApplication();
        FOInstallRulerBars();
        page = std::make_unique<CFODataModel>();
        page->SetCanvasSize(CRect(0, 0, 800, 2000));
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, nullptr, u"rulers", WS_POPUP | WS_VISIBLE, CRect(100, 100, 600, 500), nullptr, 0));
        view = new CFODrawView;
        ASSERT_TRUE(view->Create(nullptr, u"page", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), frame.get(), 1));
        view->AttachModel(page.get());
        view->OnInitialUpdate();
        ASSERT_NE(view->m_pHorzRuler, nullptr);
        ASSERT_TRUE(RaiseAndExpose(frame.get()));
    }
    void TearDown() override
    {
        if (frame)
            frame->DestroyWindow();
        frame.reset();
    }

    // A band of the view on the screen against the view's own grab of it: the AE count.
    QString CompareBandWithGrab(const QRect& band, const QString& tag, QImage* pShot = nullptr)
    {
        return CompareScreenWithGrab(view->GetWidget(), band, tag, pShot);
    }

    std::unique_ptr<CFODataModel> page;
    std::unique_ptr<CWnd> frame;
    CFODrawView* view = nullptr;  // a child of the frame
};

}  // namespace

// The rulers on the screen are what the view draws, with the mouse over a ruler and after a
// wheel notch has scrolled the page under the vertical ruler.
TEST_F(XDisplayRulers, HoveredAndScrolledRulersLookAsTheirGrab)
{
    const int nBand = view->GetRulerThickness();
    ASSERT_GT(nBand, 0);
    // The bands within the client area: the scroll bars are the style's.
    CRect client;
    view->GetClientRect(&client);
    const QRect horz(0, 0, client.Width(), nBand);
    const QRect vert(0, 0, nBand, client.Height());

    CPoint pt(200, nBand / 2);
    view->ClientToScreen(&pt);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x), N(pt.y)});
    PumpEvents(200);
    EXPECT_EQ(CompareBandWithGrab(horz, QStringLiteral("horz")), QStringLiteral("0"));
    QImage vertBefore;
    EXPECT_EQ(CompareBandWithGrab(vert, QStringLiteral("vert"), &vertBefore), QStringLiteral("0"));

    pt = CPoint(250, 200);
    view->ClientToScreen(&pt);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(pt.x), N(pt.y)});
    PumpEvents(100);
    const int nBefore = view->GetScrollPos(SB_VERT);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("5")});  // wheel down
    ASSERT_TRUE(WaitFor([&] { return view->GetScrollPos(SB_VERT) != nBefore; }));
    PumpEvents(200);
    QImage vertAfter;
    EXPECT_EQ(CompareBandWithGrab(vert, QStringLiteral("vertscrolled"), &vertAfter), QStringLiteral("0"));
    // The vertical ruler followed the page: its ticks moved on the screen.
    ASSERT_FALSE(vertBefore.isNull());
    EXPECT_NE(vertBefore, vertAfter);
    EXPECT_EQ(CompareBandWithGrab(horz, QStringLiteral("horzscrolled")), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------
// A toolbox item dragged from a palette onto a canvas, and the canvas's balloon

namespace {

// The canvas of a step editor: takes toolbox items and makes their shapes where they are
// dropped; while the drop target's timer runs it scrolls toward the edge the drag is near.
class ItemDropCanvas : public tbdrop::ItemCanvas {
public:
    CPoint ptLastDrag{-1, -1};
    int nScrollTicks = 0;

    DROPEFFECT OnDragOver(COleDataObject* pData, DWORD nKeys, CPoint pt) override
    {
        ptLastDrag = pt;
        return tbdrop::ItemCanvas::OnDragOver(pData, nKeys, pt);
    }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_TIMER && wParam == CFOViewDropTarget::kScrollTimer) {
            ++nScrollTicks;
            CRect rc;
            GetClientRect(&rc);
            const int dx = ptLastDrag.x <= rc.left + 20 ? -20 : ptLastDrag.x >= rc.right - 20 ? 20 : 0;
            const int dy = ptLastDrag.y <= rc.top + 20 ? -20 : ptLastDrag.y >= rc.bottom - 20 ? 20 : 0;
            CSize delta(dx, dy);
            DPtoLP(&delta);
            ScrollBy(delta.cx, delta.cy);
        }
        return tbdrop::ItemCanvas::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// A drop source that keeps the effects it was told about.
class FeedbackSource : public CFOToolBoxDropSource {
public:
    std::vector<DROPEFFECT> effects;
    SCODE GiveFeedback(DROPEFFECT dropEffect) override
    {
        effects.push_back(dropEffect);
        return CFOToolBoxDropSource::GiveFeedback(dropEffect);
    }
};

// The step palette: a press drags a "Print" item holding one composite out of it.
class ItemPalette : public CWnd {
public:
    DROPEFFECT taken = DROPEFFECT_NONE;
    bool bDragged = false;
    FeedbackSource source;

    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(230, 230, 250));
    }
    void OnLButtonDown(UINT, CPoint) override
    {
        CFOToolBoxItem item;
        tbdrop::MakeCompositeItem(item, CString(u"Print"), CRect(0, 0, 60, 40));
        COleDataSource data;
        tbdrop::CachePayload(data, item);
        SetCapture();
        bDragged = true;
        taken = data.DoDragDrop(DROPEFFECT_COPY, nullptr, &source);
    }
};

class XDisplayToolBoxDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingXDisplay(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ui::EnsureApplication();
        page = std::make_unique<CFODataModel>();
        page->SetCanvasSize(CRect(0, 0, 2000, 2000));
        frame = std::make_unique<CWnd>();
        ASSERT_TRUE(frame->CreateEx(0, nullptr, u"canvas", WS_POPUP | WS_VISIBLE, CRect(300, 100, 700, 400), nullptr, 0));
        canvas = new ItemDropCanvas;
        canvas->AttachModel(page.get());
        ASSERT_TRUE(canvas->CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame.get(), 7));
        ASSERT_TRUE(RaiseAndExpose(frame.get()));
    }
    void TearDown() override
    {
        if (palette)
            palette->DestroyWindow();
        palette.reset();
        if (frame)
            frame->DestroyWindow();
        frame.reset();
        delete canvas;
        canvas = nullptr;
    }
    // Screen point of a client point of a window.
    static CPoint ScreenOf(CWnd* pWnd, int x, int y)
    {
        CPoint pt(x, y);
        pWnd->ClientToScreen(&pt);
        return pt;
    }

    std::unique_ptr<CFODataModel> page;
    std::unique_ptr<CWnd> frame;
    ItemDropCanvas* canvas = nullptr;  // a child of the frame
    std::unique_ptr<ItemPalette> palette;
};

}  // namespace

// A real drag: the item crosses onto the canvas, rests 10 pixels from its right edge while
// the canvas scrolls, and its drop makes the item's shape there.
TEST_F(XDisplayToolBoxDrag, DraggedItemScrollsTheCanvasAndBecomesAShape)
{
    palette = std::make_unique<ItemPalette>();
    ASSERT_TRUE(palette->CreateEx(0, nullptr, u"palette", WS_POPUP | WS_VISIBLE, CRect(60, 100, 200, 240), nullptr, 0));
    ASSERT_TRUE(RaiseAndExpose(palette.get()));
    const int nShapes = page->GetShapeCount();
    const CPoint ptScrollBefore = canvas->GetScrollPosition();
    CRect client;
    canvas->GetClientRect(&client);
    const CPoint from = ScreenOf(palette.get(), 70, 70);
    const CPoint mid = ScreenOf(canvas, client.Width() / 2, client.Height() / 2);
    const CPoint edge = ScreenOf(canvas, client.right - 10, client.Height() / 2);
    QStringList args = {QStringLiteral("mousemove"), N(from.x), N(from.y), QStringLiteral("mousedown"), QStringLiteral("1"),
                        QStringLiteral("sleep"), QStringLiteral("0.3")};
    // Steps across, so that the drag sees the pointer move over both windows.
    for (int i = 1; i <= 8; ++i)
        args << QStringLiteral("mousemove") << N(from.x + (mid.x - from.x) * i / 8) << N(from.y + (mid.y - from.y) * i / 8)
             << QStringLiteral("sleep") << QStringLiteral("0.05");
    args << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mousemove") << N(edge.x - 1) << N(edge.y)
         << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove") << N(edge.x) << N(edge.y)
         << QStringLiteral("sleep") << QStringLiteral("1.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    Tool(QStringLiteral("xdotool"), args);
    ASSERT_TRUE(WaitFor([&] { return palette->bDragged && page->GetShapeCount() > nShapes; }));
    PumpEvents(200);

    EXPECT_EQ(palette->taken, DROPEFFECT_COPY);
    EXPECT_NE(std::find(palette->source.effects.begin(), palette->source.effects.end(), DROPEFFECT_COPY),
              palette->source.effects.end())
        << "the source was told that the canvas copies";
    EXPECT_GT(canvas->nScrollTicks, 0);
    EXPECT_GT(canvas->GetScrollPosition().x, ptScrollBefore.x) << "resting near the right edge scrolls right";
    EXPECT_EQ(canvas->GetScrollPosition().y, ptScrollBefore.y);
    EXPECT_FALSE(canvas->KillTimer(CFOViewDropTarget::kScrollTimer)) << "the drop stopped the timer";

    ASSERT_EQ(page->GetShapeCount(), nShapes + 1);
    CFODrawShape* pShape = page->GetShapeAt(nShapes);
    EXPECT_EQ(pShape->GetShapeName(), CString(u"Print"));
    CPoint ptDrop(client.right - 10, client.Height() / 2);
    canvas->DPtoLPPoint(&ptDrop);
    EXPECT_TRUE(pShape->GetBoundRect().PtInRect(ptDrop)) << "made where it was dropped, on the scrolled page";
}

// Resting on a shape with a tip shows the balloon; its body on the screen is what it paints,
// and its shadow darkens the canvas captured behind it.
TEST_F(XDisplayToolBoxDrag, BalloonOnTheScreenIsItsPaint)
{
    page->SetDesignMode(FALSE);
    auto* pShape = new CFORectShape;
    pShape->AddRef();
    pShape->Create(CRect(60, 60, 220, 140), CString());
    pShape->SetPropString(P_ID_NAME, u"Amount");
    pShape->SetPropString(P_ID_TOOPTIP, u"in words, rounded to the cent");
    page->AddShape(pShape);
    pShape->Release();
    canvas->Invalidate();
    PumpEvents(200);

    CFOToolTipsWnd& tips = canvas->m_toolTips;
    ASSERT_TRUE(tips.IsCreated());
    CPoint pt(100, 100);
    canvas->LPtoDPPoint(&pt);
    const CPoint rest = ScreenOf(canvas, pt.x, pt.y);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(rest.x - 1), N(rest.y)});
    PumpEvents(100);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(rest.x), N(rest.y)});
    QWidget* w = tips.GetWidget();
    ASSERT_TRUE(WaitFor([&] {
        return tips.GetState() == CFOToolTipsWnd::kShown && w->windowHandle() && w->windowHandle()->isExposed();
    }));
    PumpEvents(300);
    EXPECT_EQ(tips.GetCurrentTip().strText, CString(u"Amount@in words, rounded to the cent")) << "title and body";

    CRect rcBody = tips.GetBodyRect();
    rcBody.DeflateRect(4, 4);  // inside the rounded corners
    const QRect body(rcBody.left, rcBody.top, rcBody.Width(), rcBody.Height());
    QImage shot;
    EXPECT_EQ(CompareScreenWithGrab(w, body, QStringLiteral("balloon"), &shot), QStringLiteral("0"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_NE(QColor(shot.pixel(shot.width() / 2, 2)), QColor(0, 0, 0)) << "the body is filled";

    // Below the body's bottom edge the shadow lies over the canvas: grey, not black.
    const CRect& rcFull = tips.GetBodyRect();
    const QPoint ptShadow = w->mapToGlobal(QPoint(rcFull.CenterPoint().x, rcFull.bottom + 2));
    const QImage behind = w->screen()->grabWindow(0, ptShadow.x(), ptShadow.y(), 1, 1).toImage();
    ASSERT_FALSE(behind.isNull());
    const QColor shade(behind.pixel(0, 0));
    EXPECT_GT(shade.lightness(), 60) << "the canvas shows through the shadow";
    EXPECT_LT(shade.lightness(), 250) << "darkened";

    // Moving off the shape hides it again.
    const CPoint away = ScreenOf(canvas, 380, 280);
    Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), N(away.x), N(away.y)});
    EXPECT_TRUE(WaitFor([&] { return tips.GetState() == CFOToolTipsWnd::kHidden && !tips.IsWindowVisible(); }));
}

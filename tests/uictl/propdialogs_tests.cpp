// The fill, shadow, position and size, bullets, protection, layer, tab control, components
// list and insert-object dialogs on real pages and shapes; on an X server, real clicks.
#include "afxwin.h"
#include "dialog.h"
#include "archive.h"
#include "core/fopropdialogrunner.h"
#include "core/foviewcore.h"
#include "dialogs/fobulletlistdlg.h"
#include "dialogs/focomponentsdlg.h"
#include "dialogs/fofillpropdlg.h"
#include "dialogs/foinsertobjectdlg.h"
#include "dialogs/folayerdlg.h"
#include "dialogs/fopositionsizedlg.h"
#include "dialogs/foprotectiondlg.h"
#include "dialogs/fopropdlgrunners.h"
#include "dialogs/forenamedlg.h"
#include "dialogs/foshapedlgrunners.h"
#include "dialogs/fotabcontroldlg.h"
#include "grid/fogridshape.h"
#include "file.h"
#include "forms/fotabshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"
#include "support/foglobals.h"
#include "dc.h"
#include "page/fodatamodel.h"
#include "pickers/focolorpicker.h"
#include "figures/forectshape.h"
#include "geometry/founits.h"
#include "uiscript.h"
#include "vdp/pxpictureshapes.h"
#include "../support/scoped_restore.h"
#include "../support/xdisplay_tools.h"
#include "../support/dialog_layout.h"
#include "dialogs/fogriddlg.h"
#include "page/foformprops.h"

#include <QFontMetrics>
#include <QLabel>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWindow>
#include <QImage>
#include <QImageReader>
#include "gdiobj.h"

#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The framework's strings become UTF-8 std::string here so that gtest compares them by content
// with plain literals and prints them readably when a check fails.
std::string PdU8(const CString& s) { return s.ToUtf8(); }

void PdPump()
{
    // Handling one posted event can post the next, as when a report to the dialog causes a
    // repaint, so the queue is run three times instead of once.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The record goes straight to the window's DispatchInput, with no Qt event and no screen involved,
// so this also works on a dialog that was only created. The point is in the window's own client
// coordinates. nFlags holds the buttons that are down, so a release keeps the default 0.
void PdMouse(CWnd& w, UINT message, CPoint pt, UINT nFlags = 0)
{
    CInputRecord rec;
    rec.message = message;
    rec.nFlags = nFlags;
    rec.point = pt;
    w.DispatchInput(rec);
}

// A click on the palette's cell of the value, in its host window; its report is delivered.
void PdClickCell(CFOPaletteHostWnd& host, int nValue, BOOL bDouble = FALSE)
{
    // An ASSERT in this helper returns only from the helper. The calling test runs on, and its
    // next check then fails as well.
    CFOPaletteControlBase* pPalette = host.GetPaletteControl();
    ASSERT_NE(pPalette, nullptr);
    // nValue is the value a cell stands for, not its position. FindCell turns it into an index,
    // and only that index may go to GetCellBounds; a negative index means that no cell has the
    // value.
    const int nCell = pPalette->FindCell(nValue);
    ASSERT_GE(nCell, 0) << nValue;
    const CPoint pt = pPalette->GetCellBounds(nCell).CenterPoint();
    // The double click goes out as its one message, without the press and release that a real
    // mouse would send first. Callers therefore see the effect of the double click alone.
    if (bDouble) {
        PdMouse(host, WM_LBUTTONDBLCLK, pt, MK_LBUTTON);
    } else {
        PdMouse(host, WM_LBUTTONDOWN, pt, MK_LBUTTON);
        PdMouse(host, WM_LBUTTONUP, pt);
    }
    // The pick reaches the dialog through the event queue. Callers read the dialog's members right
    // after this call, so the queue has to be emptied first.
    PdPump();
}

// Going through the QTabBar makes Qt emit its change signal, as a user's click would. Qt emits it
// only when the index really changes, so selecting the tab that is already current has no effect.
void PdSelectTab(CFOFillPropDlg& dlg, int nTab)
{
    qobject_cast<QTabBar*>(dlg.GetTabCtrl().GetWidget())->setCurrentIndex(nTab);
}

// ---- Fill and shadow

TEST(FillPropDlg, TheBrushTypeChoosesTheTabAndTheCell)
{
    // Pattern types are their own cell value, as 0 and 1 show. Type 50 selects gradient cell 8,
    // which is 42 lower, while 95 keeps its number. Type 70 selects texture cell 8, which is 62
    // lower. The picks tested further down go the other way: gradient cell 5 gives 47 and texture
    // cell 3 gives 65.
    const struct {
        int nType, nTab, nSelected;
        BOOL bColours;
    } cases[] = {
        {0, CFOFillPropDlg::kTabPattern, 0, TRUE},    {1, CFOFillPropDlg::kTabPattern, 1, TRUE},
        {50, CFOFillPropDlg::kTabGradient, 8, TRUE},  {95, CFOFillPropDlg::kTabGradient, 95, TRUE},
        {70, CFOFillPropDlg::kTabTexture, 8, FALSE},
    };
    for (const auto& c : cases) {
        CFOFillPropDlg dlg;
        // Values come in pairs, the current one and the one the dialog started with. Setting both
        // alike opens the dialog in an unchanged state.
        dlg.m_nBrushType = dlg.m_nBrushTypeInit = c.nType;
        dlg.m_crBack = RGB(10, 20, 30);
        // Create makes the dialog without a modal loop, so the checks can run inline and no script
        // is needed. In exchange the test must destroy the window itself at the end of each round.
        ASSERT_TRUE(dlg.Create(CFOFillPropDlg::IDD));
        EXPECT_EQ(dlg.GetCurrentTab(), c.nTab) << c.nType;
        EXPECT_EQ(dlg.GetTabCtrl().GetCurSel(), c.nTab);
        EXPECT_EQ(dlg.GetTabCtrl().GetItemCount(), 3);
        CFOPaletteHostWnd* hosts[] = {&dlg.GetBrushWnd(), &dlg.GetGradientWnd(), &dlg.GetImageWnd()};
        // Exactly one of the three palette windows may be visible, the one whose index equals the
        // expected tab. This also relies on the tab constants running from 0 to 2 in the order of
        // the array.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hosts[i]->IsWindowVisible(), i == c.nTab) << c.nType << " " << i;
        EXPECT_EQ(hosts[c.nTab]->GetPaletteControl()->m_nSelected, c.nSelected) << c.nType;
        // A texture brings its own colours, so both colour buttons and their labels are hidden for
        // type 70 and shown for the other rows.
        for (UINT nID : {CFOFillPropDlg::kForeID, CFOFillPropDlg::kBackID, CFOFillPropDlg::kForeLabelID,
                         CFOFillPropDlg::kBackLabelID})
            EXPECT_EQ(dlg.GetDlgItem(static_cast<int>(nID))->IsWindowVisible(), c.bColours) << c.nType;
        EXPECT_EQ(dlg.GetSample().GetBrushType(), c.nType);
        EXPECT_EQ(dlg.GetSample().GetBackColor(), RGB(10, 20, 30));
        EXPECT_EQ(dlg.GetBackButton().GetColor(), RGB(10, 20, 30));
        dlg.DestroyWindow();
    }
}

// The two colour buttons show their colours.
TEST(FillPropDlg, TheColourButtonsDrawTheirColours)
{
    // The shadow dialog is used through a CFOFillPropDlg pointer. Both share the colour members
    // and buttons, and only the template id given to Create differs, so one loop covers the two.
    CFOFillPropDlg fill;
    CFOShadowPropDlg shadow;
    const struct {
        CFOFillPropDlg* pDlg;
        UINT nIDD;
    } dialogs[] = {{&fill, CFOFillPropDlg::IDD}, {&shadow, CFOShadowPropDlg::IDD}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.nIDD);
        CFOFillPropDlg& dlg = *d.pDlg;
        dlg.m_nBrushType = dlg.m_nBrushTypeInit = 1;
        dlg.m_crBack = RGB(10, 120, 30);
        dlg.m_crFore = RGB(200, 20, 140);
        ASSERT_TRUE(dlg.Create(d.nIDD));
        dlg.ShowWindow(SW_SHOW);
        const struct {
            FOPDropDownColorPickerButton* pButton;
            COLORREF cr;
        } cases[] = {{&dlg.GetBackButton(), RGB(10, 120, 30)}, {&dlg.GetForeButton(), RGB(200, 20, 140)}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.cr);
            QWidget* w = c.pButton->GetWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_NE(c.pButton->GetList(), nullptr);
            // A fixed 32-bit format makes the pixel values comparable whatever format the grab
            // came in. The alpha byte is masked out below, because qRgb sets it to 255 and the
            // grab need not.
            const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRgb want = qRgb(GetRValue(c.cr), GetGValue(c.cr), GetBValue(c.cr));
            // Only exact matches count. Asking for more than 20 of them leaves room for the frame,
            // the arrow and the size of the swatch to differ between styles, but a button that
            // draws no colour fails.
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += (shot.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF) ? 1 : 0;
            EXPECT_GT(n, 20) << "the swatch is drawn";
        }
        dlg.DestroyWindow();
    }
}

TEST(FillPropDlg, TabsShowTheirPicturesOfTheTabBitmap)
{
    CFOFillPropDlg dlg;
    ASSERT_TRUE(dlg.Create(CFOFillPropDlg::IDD));
    auto* bar = qobject_cast<QTabBar*>(dlg.GetTabCtrl().GetWidget());
    ASSERT_NE(bar, nullptr);
    // The pictures 5, 7 and 9 of the strip: each its own, magenta left transparent.
    CBitmap strip;
    // The strip holds 13 pictures of 16 by 16 pixels side by side, so the image must be 208 by 16.
    // Any other size would shift the pictures cut out of it.
    ASSERT_TRUE(strip.LoadBitmap(28024));
    ASSERT_NE(strip.GetImage(), nullptr);
    EXPECT_EQ(strip.GetImage()->size(), QSize(13 * 16, 16));
    std::vector<QImage> shown;
    for (int i = 0; i < 3; ++i) {
        // ARGB32 keeps the transparency, which the next two checks need: the corner at (15, 15)
        // belongs to the masked background and the middle at (7, 7) to the picture.
        const QImage img = bar->tabIcon(i).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(img.isNull()) << i;
        EXPECT_EQ(qAlpha(img.pixel(15, 15)), 0) << i;
        EXPECT_EQ(qAlpha(img.pixel(7, 7)), 255) << i;
        // Every icon is compared with those before it, three pairs in all, so a strip index used
        // twice is found.
        for (const QImage& other : shown)
            EXPECT_NE(other, img) << i;
        shown.push_back(img);
    }
    dlg.DestroyWindow();
}

TEST(FillPropDlg, PicksGiveTheBrushTypeAndADoubleClickEndsWithOK)
{
    std::vector<CString> reported;
    // The script hands its complaints to this callback. They are collected and checked once at the
    // end, since most of the test runs inside the modal loop. The same pattern returns in the
    // tests below.
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // DoModal does not return until the dialog ends, so the steps have to be queued before it is
    // called. The script runs them with the open dialog. The cast holds because the only dialog
    // started next is the CFOFillPropDlg declared below.
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOFillPropDlg&>(d);
        PdSelectTab(dlg, CFOFillPropDlg::kTabGradient);
        EXPECT_TRUE(dlg.GetGradientWnd().IsWindowVisible());
        EXPECT_FALSE(dlg.GetBrushWnd().IsWindowVisible());
        const struct {
            int nValue, nType;
        } picks[] = {{95, 95}, {5, 47}};
        // Cell 95 gives type 95 and cell 5 gives type 47, which is 5 + 42. Member and sample are
        // read after each pick, because both must follow at once and not only at OK.
        for (const auto& p : picks) {
            PdClickCell(dlg.GetGradientWnd(), p.nValue);
            EXPECT_EQ(dlg.m_nBrushType, p.nType);
            EXPECT_EQ(dlg.GetSample().GetBrushType(), p.nType);
        }
        // The texture tab hides the colours; back on the pattern tab they return unchanged.
        PdSelectTab(dlg, CFOFillPropDlg::kTabTexture);
        // Texture cell 3 gives brush type 65, which is 62 + 3, while m_nImageIndex keeps the plain
        // cell number 3.
        PdClickCell(dlg.GetImageWnd(), 3);
        EXPECT_EQ(dlg.m_nBrushType, 65);
        EXPECT_EQ(dlg.m_nImageIndex, 3);
        EXPECT_FALSE(dlg.GetForeButton().IsWindowVisible());
        PdSelectTab(dlg, CFOFillPropDlg::kTabPattern);
        EXPECT_TRUE(dlg.GetForeButton().IsWindowVisible());
        EXPECT_EQ(dlg.GetForeButton().GetColor(), RGB(0, 0, 0));
        // The single clicks so far must have left the dialog open. The double click that follows
        // picks cell 7 and ends the dialog by itself, so no OK command is sent here.
        EXPECT_TRUE(dlg.IsModal());
        PdClickCell(dlg.GetBrushWnd(), 7, TRUE);
    });
    CFOFillPropDlg dlg;
    dlg.m_crFore = dlg.m_crForeInit = RGB(0, 0, 0);
    dlg.m_nBrushType = dlg.m_nBrushTypeInit = 1;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nBrushType, 7);
    // The dialog started with type 1 and ended with 7, hence the flag. The foreground colour was
    // not touched, so it has to come back black although it was hidden for a while.
    EXPECT_TRUE(dlg.m_bModified);
    EXPECT_EQ(dlg.m_crFore, RGB(0, 0, 0));
    EXPECT_TRUE(reported.empty());
}

TEST(FillPropDlg, AColourChangedAndBackLeavesTheFlagClear)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOFillPropDlg&>(d);
        // One colour change has to arrive in three places: the sample, the hatch cells and the
        // gradient cells. Cell 5 stands for the rest of its palette.
        dlg.GetBackButton().SetColor(RGB(255, 0, 0));
        EXPECT_EQ(dlg.GetSample().GetBackColor(), RGB(255, 0, 0));
        EXPECT_EQ(dlg.GetBrushWnd().m_pPalette->GetCell(5).m_crBack, RGB(255, 0, 0));
        EXPECT_EQ(dlg.GetGradientWnd().m_pPalette->GetCell(5).m_crBack, RGB(255, 0, 0));
        dlg.GetBackButton().SetColor(RGB(255, 255, 255));
        EXPECT_EQ(dlg.GetSample().GetBackColor(), RGB(255, 255, 255));
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOFillPropDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The flag compares the final values with the initial ones and does not record that something
    // was touched: white to red to white counts as no change.
    EXPECT_FALSE(dlg.m_bModified);
    EXPECT_EQ(dlg.m_crBack, RGB(255, 255, 255));
    EXPECT_TRUE(reported.empty());
}

// A new foreground colour reaches the hatch cells, the gradients' start and the sample's
// pattern; Cancel leaves the flag clear.
TEST(FillPropDlg, TheForegroundColourReachesThePalettesAndTheSampleAndCancelChangesNothing)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOFillPropDlg&>(d);
        dlg.GetForeButton().SetColor(RGB(0, 200, 0));
        // The member follows the button at once, before OK. A caller must therefore go by
        // DoModal's result and m_bModified, and not by the colour member, to learn whether a
        // choice was made.
        EXPECT_EQ(dlg.m_crFore, RGB(0, 200, 0));
        EXPECT_EQ(dlg.GetSample().GetPatternColor(), RGB(0, 200, 0));
        EXPECT_EQ(dlg.GetBrushWnd().m_pPalette->GetCell(5).m_crFore, RGB(0, 200, 0));
        EXPECT_EQ(dlg.GetGradientWnd().m_pPalette->GetCell(5).m_crFore, RGB(0, 200, 0));
        // The background is left as it was.
        EXPECT_EQ(dlg.GetSample().GetBackColor(), RGB(255, 255, 255));
        EXPECT_EQ(dlg.GetBrushWnd().m_pPalette->GetCell(5).m_crBack, RGB(255, 255, 255));
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    CFOFillPropDlg dlg;
    // Current and initial value are again set alike. A difference left here could be mistaken for
    // a change made in the dialog.
    dlg.m_crFore = dlg.m_crForeInit = RGB(0, 0, 0);
    dlg.m_nBrushType = dlg.m_nBrushTypeInit = 1;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.m_bModified);
    EXPECT_TRUE(reported.empty());
}

TEST(ShadowPropDlg, OffsetsOutsideTheRangeAreRefusedAtOKAndAtATabSwitch)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOShadowPropDlg&>(d);
        EXPECT_EQ(PdU8(dlg.GetDlgItemText(CFOShadowPropDlg::kOffsetXID)), "4");
        // 150 is refused, so the first OK shows a message and leaves the dialog open. The bad text
        // stays in the field on purpose, because the tab switch below has to meet it too.
        dlg.SetDlgItemText(CFOShadowPropDlg::kOffsetXID, u"150");
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(dlg.IsModal());
        // The switch checks the offsets as well and shows the second message, yet the new tab
        // still comes up: a bad offset is reported here but does not hold the user on the old tab.
        PdSelectTab(dlg, CFOFillPropDlg::kTabTexture);
        EXPECT_EQ(dlg.GetCurrentTab(), CFOFillPropDlg::kTabTexture);
        EXPECT_TRUE(dlg.GetImageWnd().IsWindowVisible());
        // -100 and 100 are both taken. The message count of two at the end proves that neither of
        // them raised a third message.
        dlg.SetDlgItemText(CFOShadowPropDlg::kOffsetXID, u"-100");
        dlg.SetDlgItemText(CFOShadowPropDlg::kOffsetYID, u"100");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.AnswerMessageBox(IDOK);  // at OK
    script.AnswerMessageBox(IDOK);  // at the tab switch
    // The answers above were queued before DoModal, as the steps were. A message box that opens
    // inside the modal loop finds its answer waiting there and does not block the run.
    CFOShadowPropDlg dlg;
    dlg.m_nOffsetX = dlg.m_nOffsetXInit = 4;
    dlg.m_nOffsetY = dlg.m_nOffsetYInit = 4;
    dlg.m_nBrushType = dlg.m_nBrushTypeInit = 1;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.m_messages.size(), 2u);
    EXPECT_EQ(dlg.m_nOffsetX, -100);
    EXPECT_EQ(dlg.m_nOffsetY, 100);
    EXPECT_TRUE(dlg.m_bModified);
    EXPECT_TRUE(reported.empty());
}

// ---- Position and size

TEST(AngleDial, DragsTurnTheNeedleAndTheEditFollows)
{
    CFODataModel page;
    CFOPositionSizeDlg dlg(&page);
    ASSERT_TRUE(dlg.Create(CFOPositionSizeDlg::IDD));
    CFOAngleDialWnd& dial = dlg.GetDial();
    CRect rc;
    dial.GetClientRect(&rc);
    // The drag points are given relative to the middle of the dial as it was really laid out, so
    // the expected angles do not depend on the size of the control.
    const CPoint c((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    EXPECT_EQ(PdU8(dlg.GetAngleEdit().GetWindowText()), "0");
    // The edit beside the dial is read-only for the user. Setting its text from code is still
    // possible, and the second half of the test does that.
    EXPECT_TRUE(dlg.GetAngleEdit().GetStyle() & ES_READONLY);
    // Screen y grows downwards while angles grow counter-clockwise from the right. A point 20
    // above the centre is therefore 90 and one 20 below is 270. Equal steps right and up, (+20,
    // -20), give 45.
    const struct {
        CPoint pt;
        int nAngle;
    } drags[] = {{CPoint(c.x + 20, c.y), 0}, {CPoint(c.x, c.y - 20), 90}, {CPoint(c.x - 20, c.y), 180},
                 {CPoint(c.x, c.y + 20), 270}, {CPoint(c.x + 20, c.y - 20), 45}};
    // The press starts the tracking, without which the moves below would be ignored. It lies at
    // angle 0, so the first row of the table changes nothing.
    PdMouse(dial, WM_LBUTTONDOWN, CPoint(c.x + 20, c.y), MK_LBUTTON);
    for (const auto& d : drags) {
        PdMouse(dial, WM_MOUSEMOVE, d.pt, MK_LBUTTON);
        EXPECT_EQ(dial.GetAngle(), d.nAngle);
        EXPECT_EQ(PdU8(dlg.GetAngleEdit().GetWindowText()), std::to_string(d.nAngle));
    }
    // The release comes at the last drag point, so the angle stays 45. The move after it goes to
    // the point for 0 degrees, and a dial that still tracked would jump there.
    PdMouse(dial, WM_LBUTTONUP, drags[4].pt);
    PdMouse(dial, WM_MOUSEMOVE, drags[0].pt);  // no longer tracking
    EXPECT_EQ(dial.GetAngle(), 45);

    // Texts that start with a digit turn the needle; 400 is kept and drawn at 40.
    const struct {
        const char16_t* pszText;
        double dAngle;
    } texts[] = {{u"45", 45}, {u"-5", 45}, {u"x", 45}, {u"400", 400}};
    // The rows build on each other. "-5" and "x" do not start with a digit and leave the 45 of the
    // row before, while "400" is stored as it is and not reduced.
    for (const auto& t : texts) {
        dlg.GetAngleEdit().SetWindowText(t.pszText);
        EXPECT_EQ(dial.GetAngle(), t.dAngle) << PdU8(CString(t.pszText));
    }
    // Only the drawing reduces the angle: 400 - 360 = 40. GetAngle still gives 400, so code that
    // needs an angle within one turn has to call NeedleAngle itself.
    EXPECT_EQ(CFOAngleDialWnd::NeedleAngle(400), 40);
    // Both angles are drawn into pictures of the same size and compared whole. This shows that
    // Draw uses the reduced angle, which the call to NeedleAngle alone would not.
    CImageDC at400(73, 73), at40(73, 73);
    dial.Draw(&at400, CRect(0, 0, 73, 73));
    dial.SetAngle(40, FALSE);
    dial.Draw(&at40, CRect(0, 0, 73, 73));
    at400.Flush();
    at40.Flush();
    EXPECT_EQ(*at400.GetImage(), *at40.GetImage());
    // 220 is the direction opposite to 40. The picture must differ now, which guards the equality
    // above against a Draw that ignores the angle.
    dial.SetAngle(220, FALSE);
    CImageDC at220(73, 73);
    dial.Draw(&at220, CRect(0, 0, 73, 73));
    at220.Flush();
    EXPECT_NE(*at220.GetImage(), *at40.GetImage());
    // Disabled: a light grey face without a needle, and a disabled edit.
    dial.EnableDial(FALSE);
    EXPECT_FALSE(dlg.GetAngleEdit().IsWindowEnabled());
    CImageDC off(73, 73);
    dial.Draw(&off, CRect(0, 0, 73, 73));
    off.Flush();
    // 36 is the middle of 73 pixels, and ten to the right of it is a spot well inside the face.
    // When the dial is disabled the light grey must show there in place of the active face colour.
    const QRgb centre = off.GetImage()->pixel(36 + 10, 36);
    EXPECT_EQ(RGB(qRed(centre), qGreen(centre), qBlue(centre)), RGB(245, 245, 245));
    dlg.DestroyWindow();
}

// The dial in its dialog, as the user sees and drags it: the screen shows what it paints, and
// the mouse on its window turns the needle.
TEST(AngleDial, ShowsItsFaceAndTakesTheMouseInTheDialog)
{
    CFODataModel page;
    CFOPositionSizeDlg dlg(&page);
    ASSERT_TRUE(dlg.Create(CFOPositionSizeDlg::IDD));
    CFOAngleDialWnd& dial = dlg.GetDial();
    QWidget* w = dial.GetWidget();
    ASSERT_NE(w, nullptr);
    // The dialog has to return the dial object itself for this id: the dial has taken the item's
    // place and does not lie beside it.
    EXPECT_EQ(dlg.GetDlgItem(CFOPositionSizeDlg::kDialID), &dial);
    const QPoint c(w->width() / 2, w->height() / 2);
    // The circle ends three pixels inside the widget. The sample points below are derived from
    // this radius, so a change of that margin in the dial has to be repeated here.
    const int nRadius = w->width() / 2 - 3;
    const COLORREF crFace = FOGetGlobalResources().GetSysColor(COLOR_ACTIVECAPTION);
    // The picture is taken before any drag, so the needle still stands at 0 and points to the
    // right. The pixel table relies on that.
    const QImage shown = w->grab().toImage();
    const auto at = [&shown](QPoint pt) {
        const QRgb rgb = shown.pixel(pt);
        return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
    };
    // The corner lies outside the circle and shows the background. The face point lies below the
    // centre, away from the needle at 0. The needle is the face colour with its bits inverted, so
    // a face of 0x336699 gives a needle of 0xCC9966. The red tick at the top sits one pixel inside
    // the radius.
    const struct {
        const char* pszWhere;
        QPoint pt;
        COLORREF cr;
    } pixels[] = {
        {"corner", QPoint(1, 1), RGB(245, 245, 245)},
        {"face", c + QPoint(0, nRadius / 2), crFace},
        {"needle at 0", c + QPoint(nRadius / 2, 0), crFace ^ 0xFFFFFF},
        {"tick", c + QPoint(0, -(nRadius - 1)), RGB(255, 0, 0)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(at(p.pt), p.cr) << p.pszWhere;
    // The third point is right and below by the same amount, 45 degrees short of a full turn, so
    // the edit must read 315.
    const struct {
        QPoint pt;
        const char* pszAngle;
    } drags[] = {{c + QPoint(0, -20), "90"}, {c + QPoint(-20, 0), "180"}, {c + QPoint(20, 20), "315"}};
    // There is no move between press and release, so the press alone must already turn the needle.
    // These are real Qt events on the widget, which also proves that the window passes them on to
    // the dial.
    for (const auto& d : drags) {
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, d.pt);
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, d.pt);
        EXPECT_EQ(PdU8(dlg.GetAngleEdit().GetWindowText()), d.pszAngle);
    }
    dlg.DestroyWindow();
}

// Without the item to take the place of, the dial says so and makes no window.
TEST(AngleDial, WithoutTheItemNoDialIsMade)
{
    CFODataModel page;
    CFOPositionSizeDlg dlg(&page);
    ASSERT_TRUE(dlg.Create(CFOPositionSizeDlg::IDD));
    const struct {
        const char* pszWhat;
        UINT nID;
        CWnd* pParent;
    } cases[] = {
        {"an id the dialog lacks", 4711, &dlg},
        {"no parent", CFOPositionSizeDlg::kAngleID, nullptr},
    };
    for (const auto& c : cases) {
        CFOAngleDialWnd dial;
        // Besides returning FALSE, the dial must have no handle afterwards, so a caller can tell
        // from either of the two that there is no window.
        EXPECT_FALSE(dial.SubclassDlgItem(c.nID, c.pParent)) << c.pszWhat;
        EXPECT_EQ(dial.GetSafeHwnd(), nullptr) << c.pszWhat;
    }
    // The failed attempts must not have removed or replaced the dialog's own angle field.
    EXPECT_NE(dlg.GetDlgItem(CFOPositionSizeDlg::kAngleID), nullptr);
    dlg.DestroyWindow();
}

TEST(PositionSizeDlg, SizesBelowTheMinimumAreRaisedAndTinyOnesRefused)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    CFODataModel page;
    CString strUnit;
    page.GetUnitText(strUnit);
    script.RunDialog([&](CDialog& d) {
        EXPECT_EQ(PdU8(d.GetDlgItemText(CFOPositionSizeDlg::kLeftID)), "12.500000");
        // The unit labels have consecutive ids, which lets one loop cover them. A label added to
        // the dialog with an id outside this range would not be checked.
        for (int nID = int(CFOPositionSizeDlg::kFirstUnitID); nID <= int(CFOPositionSizeDlg::kLastUnitID); ++nID)
            EXPECT_EQ(PdU8(d.GetDlgItemText(nID)), PdU8(strUnit));
        // Two different limits are at work. 0.05 is refused with a message and the dialog stays. 1
        // is accepted without one and then raised to m_dMinSize, so the width comes back as 2.5.
        d.SetDlgItemText(CFOPositionSizeDlg::kWidthID, u"0.05");
        d.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(d.IsModal());
        d.SetDlgItemText(CFOPositionSizeDlg::kWidthID, u"1");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.AnswerMessageBox(IDOK);
    CFOPositionSizeDlg dlg(&page);
    dlg.m_dLeft = 12.5;
    // The minimum belongs to the caller and is set before DoModal. The height of 30 is above it
    // and has to come back as it was, which shows that only values that are too small are raised.
    dlg.m_dWidth = dlg.m_dHeight = 30;
    dlg.m_dMinSize = 2.5;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(script.m_messages.size(), 1u);
    EXPECT_DOUBLE_EQ(dlg.m_dWidth, 2.5);
    EXPECT_DOUBLE_EQ(dlg.m_dHeight, 30);
    EXPECT_DOUBLE_EQ(dlg.m_dLeft, 12.5);
    EXPECT_EQ(dlg.m_nAngle, 0);
    EXPECT_TRUE(reported.empty());
}

// Each size field and the angle refuse a value out of their bounds (the dialog stays, one
// message); the value then typed within them is stored.
TEST(PositionSizeDlg, EveryFieldRefusesAValueOutOfItsBounds)
{
    // Every row types a refused value first and then one that is taken. 10000 and 360 pass where
    // 10001 and 361 fail, so the upper limits belong to the range. The columns after the texts are
    // the results expected for both sizes and the angle; the fields that were not typed in keep 30
    // and 0.
    const struct {
        UINT nID;
        const char16_t* refused;
        const char16_t* taken;
        double dWidth, dHeight;
        int nAngle;
    } rows[] = {
        {CFOPositionSizeDlg::kHeightID, u"0.05", u"40", 30, 40, 0},
        {CFOPositionSizeDlg::kHeightID, u"10001", u"10000", 30, 10000, 0},
        {CFOPositionSizeDlg::kWidthID, u"10001", u"45", 45, 30, 0},
        {CFOPositionSizeDlg::kAngleID, u"361", u"360", 30, 30, 360},
        {CFOPositionSizeDlg::kAngleID, u"-1", u"15", 30, 30, 15},
    };
    // Script, page and dialog are made anew for each row, so the message count of one belongs to
    // that row alone.
    for (const auto& row : rows) {
        SCOPED_TRACE(PdU8(CString(row.refused)));
        std::vector<CString> reported;
        CUiScript script([&](const CString& s) { reported.push_back(s); });
        CFODataModel page;
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(static_cast<int>(row.nID), row.refused);
            d.SendMessage(WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(d.IsModal());
            d.SetDlgItemText(static_cast<int>(row.nID), row.taken);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        // One answer is queued for the one expected refusal. The size check below then shows that
        // the second value raised no message.
        script.AnswerMessageBox(IDOK);
        CFOPositionSizeDlg dlg(&page);
        dlg.m_dWidth = dlg.m_dHeight = 30;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(script.m_messages.size(), 1u);
        EXPECT_DOUBLE_EQ(dlg.m_dWidth, row.dWidth);
        EXPECT_DOUBLE_EQ(dlg.m_dHeight, row.dHeight);
        EXPECT_EQ(dlg.m_nAngle, row.nAngle);
        EXPECT_TRUE(reported.empty());
    }
}

// ---- Bullets

TEST(BulletListDlg, ADoubleClickEndsWithThatTypeAndTheSameTypeAgainIsNoChange)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOBulletListDlg&>(d);
        EXPECT_EQ(dlg.GetTypeWnd().GetPaletteControl()->m_nSelected, 2);
        EXPECT_EQ(dlg.GetTypeWnd().GetPaletteControl()->m_nFrameStyle, 14);
        EXPECT_EQ(dlg.GetColorButton().GetList()->m_nHeaderCount, 1);
        // The colour button, taken over by the data exchange, opens its colours at a press.
        FOPDropDownColorPickerButton& color = dlg.GetColorButton();
        // The press is a Qt event on the button's own widget. It opens the popup only if the
        // button object really stands behind that widget, which the data exchange has to see to.
        QTest::mousePress(color.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_EQ(color.GetPopup().GetState(), FOPPickerBaseWnd::kStateOpen);
        // The popup is closed again before the pick, so that the double click meets the dialog
        // with nothing open above it.
        color.GetPopup().Cancel();
        PdClickCell(dlg.GetTypeWnd(), 5, TRUE);
    });
    CFOBulletListDlg dlg;
    dlg.m_nBulletType = dlg.m_nBulletTypeInit = 2;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nBulletType, 5);
    EXPECT_TRUE(dlg.m_bModified);

    // The same script takes a second run once the first dialog has ended. Type 3 is picked and
    // then 5, the type the dialog started with, so OK must find no change.
    script.RunDialog([&](CDialog& d) {
        auto& again = static_cast<CFOBulletListDlg&>(d);
        PdClickCell(again.GetTypeWnd(), 3);
        PdClickCell(again.GetTypeWnd(), 5);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOBulletListDlg same;
    same.m_nBulletType = same.m_nBulletTypeInit = 5;
    EXPECT_EQ(same.DoModal(), IDOK);
    EXPECT_EQ(same.m_nBulletType, 5);
    EXPECT_FALSE(same.m_bModified);
    EXPECT_TRUE(reported.empty());
}

TEST(BulletListDlg, TabLeavesThePaletteBothWaysAndEscCancels)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // The focus is noted inside the dialog and checked after DoModal, when the windows no longer
    // exist. From then on the pointers are only compared and must not be followed.
    std::vector<CWnd*> focused;
    CWnd* pCancel = nullptr;
    script.RunDialog([&](CDialog& d) {
        pCancel = d.GetDlgItem(IDCANCEL);
        CFOBulletTypeWnd& wnd = static_cast<CFOBulletListDlg&>(d).GetTypeWnd();
        // VK_SHIFT is a marker in this list and is not sent as a key: that round presses Tab with
        // Shift held down. Escape has to come last because it ends the dialog, and nothing else
        // here does.
        for (UINT vk : {VK_TAB, VK_SHIFT, VK_ESCAPE}) {
            wnd.SetFocus();
            // The Shift state is kept outside the record, so it is set before the key goes out. It
            // has to be cleared again after the key, or the Escape round and later tests would see
            // Shift held down.
            AfxSetKeyState(VK_SHIFT, vk == VK_SHIFT);
            CInputRecord rec;
            rec.message = WM_KEYDOWN;
            rec.nChar = vk == VK_SHIFT ? VK_TAB : vk;
            wnd.DispatchInput(rec);
            AfxSetKeyState(VK_SHIFT, FALSE);
            PdPump();
            focused.push_back(CWnd::GetFocus());
        }
    });
    CFOBulletListDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Escape still leaves an entry, since the focus is noted after every key. Three entries
    // therefore prove that all the rounds ran; only the first two have a defined target.
    ASSERT_EQ(focused.size(), 3u);
    EXPECT_EQ(focused[0], &dlg.GetColorButton());
    EXPECT_EQ(focused[1], pCancel) << "the tab stop before the palette";
    EXPECT_TRUE(reported.empty());
}

// ---- Protection

TEST(ProtectionDlg, AllAndNoneWorkOnTheFourteenProtectionBoxes)
{
    CFOProtectionDlg dlg;
    // One box inside the group and one outside it are set, so that the inverting button and the
    // boxes it must leave alone can be told apart.
    dlg.m_fields[CFOProtectionDlg::kPrint] = 1;
    dlg.m_fields[CFOProtectionDlg::kExpandCenter] = 1;
    ASSERT_TRUE(dlg.Create(CFOProtectionDlg::IDD));
    auto checked = [&](int nField) { return dlg.IsDlgButtonChecked(static_cast<int>(CFOProtectionDlg::kCheckIDs[nField])); };
    auto click = [&](UINT nID) { static_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(nID)))->Click(); };
    // None inverts: only printing was checked, so every other box of the fourteen is now.
    click(CFOProtectionDlg::kNoneID);
    // The loop covers all the fields, including the two that do not belong to the group. The
    // centre box was set above and the visible box starts as checked, so both must still be 1.
    for (int i = 0; i < CFOProtectionDlg::kFieldCount; ++i) {
        const BOOL bUntouched = i == CFOProtectionDlg::kExpandCenter || i == CFOProtectionDlg::kVisible;
        EXPECT_EQ(checked(i), bUntouched ? 1u : (i == CFOProtectionDlg::kPrint ? 0u : 1u)) << i;
    }
    // All followed by None is the sure way to an empty group: everything is checked first and then
    // inverted to 0. None alone would give that result only if all the boxes had been checked
    // already.
    click(CFOProtectionDlg::kAllID);
    click(CFOProtectionDlg::kNoneID);
    for (int i = 0; i < CFOProtectionDlg::kFieldCount; ++i) {
        const BOOL bUntouched = i == CFOProtectionDlg::kExpandCenter || i == CFOProtectionDlg::kVisible;
        EXPECT_EQ(checked(i), bUntouched ? 1u : 0u) << i;
    }
    dlg.DestroyWindow();
}

// The note above the centre box shows whole: its lines wrap within its box.
TEST(ProtectionDlg, TheNoteWrapsWithinItsBox)
{
    CFOProtectionDlg dlg;
    ASSERT_TRUE(dlg.Create(CFOProtectionDlg::IDD));
    // The note has to be a QLabel for the checks below, which ask Qt how high the wrapped text
    // would be at the width the dialog gives it.
    auto* pLabel = qobject_cast<QLabel*>(dlg.GetDlgItem(CFOProtectionDlg::kNoteID)->GetWidget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_TRUE(pLabel->text().endsWith(QStringLiteral("expand from the right):")));
    // Without word wrap the text would run out on the right, and the height check below would no
    // longer say anything about it.
    EXPECT_TRUE(pLabel->wordWrap());
    EXPECT_LE(pLabel->heightForWidth(pLabel->width()), pLabel->height()) << "the note is cut";
    dlg.DestroyWindow();
}

TEST(ProtectionDlg, OKSetsTheFlagOnlyForARealChange)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // Two clicks bring the box back to where it was, so OK must leave the flag clear. One click is
    // a real change. The field's final value is therefore the number of clicks modulo 2.
    const struct {
        int nClicks;
        BOOL bModified;
    } cases[] = {{2, FALSE}, {1, TRUE}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            for (int i = 0; i < c.nClicks; ++i)
                static_cast<CButton*>(d.GetDlgItem(28413))->Click();  // "From Rot&ating"
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        CFOProtectionDlg dlg;
        dlg.m_fields[CFOProtectionDlg::kMove] = 1;
        // The current fields become the starting point of the comparison. The call has to come
        // after the move field is set, or that 1 would count as a change and the row with two
        // clicks would fail.
        dlg.KeepInitial();
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_bModified, c.bModified) << c.nClicks;
        EXPECT_EQ(dlg.m_fields[CFOProtectionDlg::kRotate], c.nClicks % 2);
        // The fields that were not clicked must pass through the dialog unchanged: the one set
        // before the run and the one that is 1 from the start.
        EXPECT_EQ(dlg.m_fields[CFOProtectionDlg::kMove], 1);
        EXPECT_EQ(dlg.m_fields[CFOProtectionDlg::kVisible], 1);
    }
    EXPECT_TRUE(reported.empty());
}

// ---- Layers

// A canvas without a window.
class PdCore : public CFOViewCore {
public:
    // The canvas has no window that could show a cursor, so both requests are dropped.
    void SetCanvasCursor(int) override {}
    void SetStandardCursor(int) override {}
};

// The four corners go round from the top left. The shape is returned as a plain pointer, and the
// page or group it is added to takes it over, so the caller must not delete it. Tests without
// layers of their own pass 0 as the layer.
CFODrawShape* PdNewRect(const CRect& rc, int nLayerId)
{
    auto* pShape = new CFODrawShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    pShape->CreateFromPoints(points, CString(u"r"));
    pShape->SetLayerId(nLayerId);
    return pShape;
}

// A page has no single comparison, so its serialized form serves as a snapshot: two equal byte
// strings mean that everything the page stores is the same.
std::vector<BYTE> PdBytes(CFODataModel& page)
{
    // The archive lives in an inner block because it writes its remaining buffer to the file only
    // when it is closed. If the bytes were detached before that, the end of the page could be
    // missing.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        page.Serialize(ar);
    }
    return file.Detach();
}

// The names come in the page's own order, so a comparison with an expected list also checks where
// a new layer was put.
std::vector<std::string> PdLayerNames(const CFODataModel& page)
{
    std::vector<std::string> names;
    for (int i = 0; i < page.GetLayerCount(); ++i)
        names.push_back(PdU8(page.GetLayerAt(i)->m_strName));
    return names;
}

// A page with the layers named, a canvas on it, and two shapes on the first layer and one on
// the second.
class PdLayers : public ::testing::Test {
protected:
    // The tests need different layers, so this is called by each test and is not a SetUp. Init({})
    // gives an empty page. The new layers come first, because the shapes need their ids.
    void Init(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* pszName : names)
            ASSERT_NE(page.NewLayer(CString(pszName), -1), nullptr);
        // The canvas has to know the page before any command or dialog works through it.
        core.AttachModel(&page);
        // The three shapes are made only when there are two layers to spread them over: two on the
        // first and one on the second. Tests with fewer layers start without shapes and add their
        // own.
        if (page.GetLayerCount() >= 2) {
            const int nFirst = page.GetLayerAt(0)->m_nLayerId, nSecond = page.GetLayerAt(1)->m_nLayerId;
            page.AddShape(PdNewRect(CRect(10, 10, 50, 50), nFirst));
            page.AddShape(PdNewRect(CRect(60, 10, 90, 50), nFirst));
            page.AddShape(PdNewRect(CRect(10, 60, 50, 90), nSecond));
        }
    }
    // The order of these members matters, since they are destroyed in reverse. The canvas has to
    // go before the page it is attached to, and the script before the list its callback writes to.
    CFODataModel page;
    PdCore core;
    std::vector<CString> reported;
    CUiScript script{[this](const CString& s) { reported.push_back(s); }};
};

TEST_F(PdLayers, AssignSelectsTheChosenLayerIgnoringCase)
{
    Init({u"Layer10", u"Layer1"});
    // "Layer10" stands first on purpose: a comparison that stopped at the shorter length would
    // take it for "Layer1" and select row 0. "LAYER10" finds row 0, and the result then has the
    // layer's own spelling. A name without a layer selects nothing and comes back as it went in.
    const struct {
        const char16_t* pszChosen;
        int nSelected;
        const char* pszResult;
    } cases[] = {{u"Layer1", 1, "Layer1"}, {u"LAYER10", 0, "Layer10"}, {u"Other", -1, "Other"}};
    for (const auto& c : cases) {
        script.RunDialog([&](CDialog& d) {
            EXPECT_EQ(static_cast<CFOLayerDlg&>(d).GetList().GetCurSel(), c.nSelected) << PdU8(CString(c.pszChosen));
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        CFOLayerDlg dlg(&page, &core);
        dlg.m_strLayerName = c.pszChosen;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(PdU8(dlg.m_strLayerName), c.pszResult);
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PdLayers, AssignNewProposesTheFreeNumberAndAddsOnlyAtOK)
{
    // With 1 and 3 taken, the proposal has to fill the gap with "Layer2". Counting the layers
    // would give 3, which is in use.
    Init({u"Layer1", u"Layer3"});
    // Cancel runs first. It must leave two layers on the page, or the OK round would not propose
    // "Layer2" again.
    for (int nEnd : {IDCANCEL, IDOK}) {
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOLayerDlg&>(d);
            // The rename dialog opens inside the click below and blocks it until it is closed, so
            // its steps are queued before the click.
            script.RunDialog([](CDialog& rename) {
                EXPECT_EQ(PdU8(rename.GetDlgItemText(CFORenameDlg::kNameID)), "Layer2");
                rename.SendMessage(WM_COMMAND, IDOK, 0);
            });
            static_cast<CButton*>(d.GetDlgItem(CFOLayerDlg::kNewID))->Click();
            // The list already has three rows while the page still has two layers. The new name
            // exists only in the dialog until OK.
            EXPECT_EQ(dlg.GetList().GetCount(), 3);
            EXPECT_EQ(dlg.GetList().GetCurSel(), 2);
            EXPECT_EQ(page.GetLayerCount(), 2);
            d.SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
        });
        CFOLayerDlg dlg(&page, &core);
        EXPECT_EQ(dlg.DoModal(), nEnd);
        if (nEnd == IDCANCEL) {
            EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Layer1", "Layer3"}));
        }
    }
    // The new layer goes to the end of the page's list and is not sorted in between the other two.
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Layer1", "Layer3", "Layer2"}));
    EXPECT_TRUE(page.GetHistory().CanUndo());
    EXPECT_TRUE(reported.empty());
}

// A name "&New..." has already listed is taken as the page's own: the second "Notes" is refused,
// and the "Notes" chosen at OK is the layer that gets the name.
TEST_F(PdLayers, AssignNewRefusesANameItHasListed)
{
    Init({u"Back"});
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLayerDlg&>(d);
        // The second entry is what is typed after a refusal, and null means that no refusal is
        // expected. The first "Notes" passes; the second is refused although the page itself has
        // no such layer yet.
        const char16_t* typed[][2] = {{u"Notes", nullptr}, {u"Notes", u"Other"}};
        for (const auto& names : typed) {
            script.RunDialog([&](CDialog& rename) {
                rename.SetDlgItemText(CFORenameDlg::kNameID, names[0]);
                if (names[1])
                    script.AnswerMessageBox(IDOK);
                rename.SendMessage(WM_COMMAND, IDOK, 0);
                // The rename dialog must still be open exactly when a second name is planned.
                EXPECT_EQ(rename.IsModal() != FALSE, names[1] != nullptr);
                // The check on the dialog keeps a wrongly accepted name from being followed by
                // commands to a rename dialog that has already ended.
                if (names[1] && rename.IsModal()) {
                    rename.SetDlgItemText(CFORenameDlg::kNameID, names[1]);
                    rename.SendMessage(WM_COMMAND, IDOK, 0);
                }
            });
            static_cast<CButton*>(d.GetDlgItem(CFOLayerDlg::kNewID))->Click();
        }
        // "Back" comes from the page and the two others from the button, so "Notes" is row 1,
        // which is then chosen.
        ASSERT_EQ(dlg.GetList().GetCount(), 3);
        CString strText;
        dlg.GetList().GetText(1, strText);
        EXPECT_EQ(PdU8(strText), "Notes");
        dlg.GetList().SetCurSel(1);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOLayerDlg dlg(&page, &core);
    dlg.m_strLayerName = u"Back";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(PdU8(dlg.m_strLayerName), "Notes");
    // OK adds both new layers, not only the selected one. "Other" is on the page too although the
    // dialog returns "Notes".
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Back", "Notes", "Other"}));
    EXPECT_EQ(script.m_messages.size(), 1u);
    EXPECT_TRUE(reported.empty());
}

TEST_F(PdLayers, AnEmptyPageShowsTheNewLayerHint)
{
    Init({});
    CFOLayerListDlg dlg(&page, &core);
    ASSERT_TRUE(dlg.Create(CFOLayerListDlg::IDD));
    EXPECT_EQ(dlg.GetList().GetItemCount(), 0);
    // Row -1 does not exist; asking an empty list for its text must give nothing and must not
    // crash.
    EXPECT_EQ(PdU8(dlg.GetList().GetItemText(-1, 0)), "");
    const QImage img = qobject_cast<QTreeWidget*>(dlg.GetList().GetWidget())->viewport()->grab().toImage();
    // What the hint looks like depends on the font, so dark pixels are counted and no fixed
    // picture is compared. In an empty list only the hint can supply more than 20 of them inside
    // the viewport.
    int nDark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            nDark += qGray(img.pixel(x, y)) < 100;
    EXPECT_GT(nDark, 20);  // "Click [New] to create new layer"
    dlg.DestroyWindow();
}

// "Shapes" counts what the layer's settings reach: a group on the layer and each of its children.
TEST_F(PdLayers, TheShapesColumnCountsTheChildrenOfAGroup)
{
    Init({u"Back", u"Notes"});
    auto* pGroup = new CFOCompositeShape;
    // The children are given layer 0, while the group itself gets the second layer below. They are
    // counted for that layer because they belong to the group.
    for (int i = 0; i < 2; ++i)
        pGroup->AddChild(PdNewRect(CRect(100 + i * 30, 100, 120 + i * 30, 120), 0));
    pGroup->SetLayerId(page.GetLayerAt(1)->m_nLayerId);
    page.AddShape(pGroup);
    CFOLayerListDlg dlg(&page, &core);
    ASSERT_TRUE(dlg.Create(CFOLayerListDlg::IDD));
    EXPECT_EQ(PdU8(dlg.GetList().GetItemText(0, CFOLayerListDlg::kColShapes)), "2");
    // The four are the rectangle that Init put on the second layer, the group itself and its two
    // children: 1 + 1 + 2. The first layer keeps its two rectangles.
    EXPECT_EQ(PdU8(dlg.GetList().GetItemText(1, CFOLayerListDlg::kColShapes)), "4");
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// The five columns share the list's width: "Shapes" takes what the others leave, also when a
// heading has widened its column, so no horizontal scroll bar shows.
TEST_F(PdLayers, TheColumnsShareTheListsWidth)
{
    Init({u"Back"});
    CFOLayerListDlg dlg(&page, &core);
    ASSERT_TRUE(dlg.Create(CFOLayerListDlg::IDD));
    CFOCheckListCtrl& list = dlg.GetList();
    CRect rc;
    list.GetClientRect(&rc);
    const int w = rc.Width();
    // The widths are whole-number shares of the client width less two pixels. With w = 322 the
    // name column gets 320 * 16 / 64 = 80 and the visible column 320 * 14 / 64 = 70.
    EXPECT_EQ(list.GetColumnWidth(CFOLayerListDlg::kColName), (w - 2) * 16 / 64);
    EXPECT_EQ(list.GetColumnWidth(CFOLayerListDlg::kColVisible), (w - 2) * 14 / 64);
    // The scroll range is settled only when the window is shown and its layout events have run, so
    // both come before the check.
    dlg.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    auto* pTree = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(pTree, nullptr);
    // A horizontal maximum of 0 means that Qt finds nothing to scroll: the columns together are no
    // wider than the list.
    EXPECT_EQ(pTree->horizontalScrollBar()->maximum(), 0);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// New layer, rename (first to a taken name), delete of the first row and two flag flips.
void PdLayerRun(CFOLayerListDlg& dlg, CUiScript& script, int nEnd)
{
    CFOCheckListCtrl& list = dlg.GetList();
    ASSERT_EQ(list.GetItemCount(), 2);
    // These are the counts that Init set up, so this run needs a page with two layers and has to
    // start from an untouched one.
    EXPECT_EQ(PdU8(list.GetItemText(0, CFOLayerListDlg::kColShapes)), "2");
    EXPECT_EQ(PdU8(list.GetItemText(1, CFOLayerListDlg::kColShapes)), "1");
    auto click = [&](UINT nID) { static_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(nID)))->Click(); };
    // Neither "Back" nor "Notes" uses the numbered form, so the first free name is "Layer1". The
    // new row comes last and is selected at once.
    click(CFOLayerListDlg::kNewID);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(PdU8(list.GetItemText(2, 0)), "Layer1");
    EXPECT_EQ(list.GetFirstSelected(), 2);
    // The first OK tries the name of the row just added and is refused with a message, the second
    // gives a free one. Both are queued before the rename button is clicked, as is the answer to
    // the message.
    script.RunDialog([](CDialog& d) {
        d.SetDlgItemText(CFORenameDlg::kNameID, u"Layer1");
        d.SendMessage(WM_COMMAND, IDOK, 0);  // another layer's name: refused
        EXPECT_TRUE(d.IsModal());
        d.SetDlgItemText(CFORenameDlg::kNameID, u"Text");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    script.AnswerMessageBox(IDOK);
    list.SelectItem(1);
    click(CFOLayerListDlg::kRenameID);
    EXPECT_EQ(PdU8(list.GetItemText(1, 0)), "Text");
    // Row 0 is "Back" with its two shapes. Once it is gone, the renamed layer moves up to row 0
    // and the selection stays on that row, so the clicks below meet "Text".
    list.SelectItem(0);
    click(CFOLayerListDlg::kDeleteID);
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetFirstSelected(), 0);
    EXPECT_EQ(PdU8(list.GetItemText(0, 0)), "Text");
    for (int nCol : {CFOLayerListDlg::kColVisible, CFOLayerListDlg::kColPrintable}) {
        CRect rc;
        ASSERT_TRUE(list.GetCellRect(0, nCol, LVIR_BOUNDS, rc));
        // The click is sent to the viewport because the cell rectangles are relative to it and not
        // to the tree with its header.
        QTest::mouseClick(qobject_cast<QTreeWidget*>(list.GetWidget())->viewport(), Qt::LeftButton, {},
                          QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    }
    // The caller chooses how the run ends, so the same steps serve both the undo test and the
    // cancel test.
    dlg.SendMessage(WM_COMMAND, static_cast<WPARAM>(nEnd), 0);
}

TEST_F(PdLayers, ARunIsOneUndoStepAtOK)
{
    Init({u"Back", u"Notes"});
    // The layer is remembered by its id, since the run changes both its name and its index, from 1
    // to 0.
    const int nNotes = page.GetLayerAt(1)->m_nLayerId;
    // Index 2 is the one shape on "Notes". It is the only one that survives the run, because the
    // two before it go with the deleted layer.
    CFODrawShape* pNoteShape = page.GetShapeAt(2);
    script.RunDialog([&](CDialog& d) { PdLayerRun(static_cast<CFOLayerListDlg&>(d), script, IDOK); });
    CFOLayerListDlg dlg(&page, &core);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Text", "Layer1"}));
    EXPECT_EQ(page.GetShapeCount(), 1);
    const CFOPLayer* pText = page.FindLayerById(nNotes);
    ASSERT_NE(pText, nullptr);
    // Both flags belong to the row that was clicked. The visible cell went from 1 to 0. The
    // printable cell shows the opposite of m_nSetting7, so clearing that cell set the member to 1.
    EXPECT_EQ(pText->m_bVisible, 0);
    EXPECT_EQ(pText->m_nSetting7, 1);
    // GetPropBool returns whether it found the property and puts the value into its argument. Both
    // are tested together, so a missing property cannot pass as false. The layer's settings have
    // to reach the shapes that lie on it.
    BOOL bValue = TRUE;
    EXPECT_TRUE(pNoteShape->GetPropBool(bValue, P_ID_VISIBLE) && !bValue);
    EXPECT_TRUE(pNoteShape->GetPropBool(bValue, P_ID_PRINTPROTECT) && bValue);
    // One entry undoes all of it.
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    // A single undo has to leave the history empty. If adding, renaming, deleting and the two
    // ticks had been recorded one by one, entries would remain.
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Back", "Notes"}));
    EXPECT_EQ(page.GetShapeCount(), 3);
    // The layer is looked up again by its id after the undo and not reached through pText, because
    // the undo may have put another object in its place.
    EXPECT_EQ(page.FindLayerById(nNotes)->m_bVisible, 1);
    EXPECT_EQ(page.FindLayerById(nNotes)->m_nSetting7, 0);
    EXPECT_TRUE(pNoteShape->GetPropBool(bValue, P_ID_VISIBLE) && bValue);
    EXPECT_TRUE(reported.empty());
}

// The list selects one row at a time and shows it while a button has the focus: a row the
// user picked before "New Layer..." gives way to the new one, which "Delete" then removes.
TEST_F(PdLayers, TheNewLayerIsTheOneSelectedRowAndDeleteRemovesIt)
{
    Init({u"Back", u"Notes"});
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLayerListDlg&>(d);
        CFOCheckListCtrl& list = dlg.GetList();
        // The click goes through Qt to the viewport, so the row is selected as a user would do it
        // and not by a call into the list.
        QWidget* viewport = qobject_cast<QTreeWidget*>(list.GetWidget())->viewport();
        CRect rc;
        ASSERT_TRUE(list.GetCellRect(0, CFOLayerListDlg::kColShapes, LVIR_BOUNDS, rc));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
        ASSERT_EQ(list.GetFirstSelected(), 0);
        CButton* pNew = static_cast<CButton*>(dlg.GetDlgItem(CFOLayerListDlg::kNewID));
        // The focus moves to the button before the click, as it would with a real mouse. The
        // selected row must remain visible although the list no longer has the focus.
        pNew->SetFocus();
        pNew->Click();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetFirstSelected(), 2);
        // The search continues after row 2 and must find nothing, so the row picked before has
        // lost its selection.
        EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), -1);
        QCoreApplication::processEvents();
        const QImage img = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The sampled pixel lies close to the right edge of the name cell, clear of short names.
        // Row 2 must show the button face colour that marks a selection and row 0 the plain window
        // colour.
        for (int nRow : {0, 2}) {
            ASSERT_TRUE(list.GetCellRect(nRow, CFOLayerListDlg::kColName, LVIR_BOUNDS, rc));
            const COLORREF crBack = FOGetGlobalResources().GetSysColor(nRow == 2 ? COLOR_BTNFACE : COLOR_WINDOW);
            EXPECT_EQ(img.pixel(rc.right - 3, rc.top + 2), qRgb(GetRValue(crBack), GetGValue(crBack), GetBValue(crBack)))
                << "row " << nRow;
        }
        // Delete takes the selected row. If row 0 were still selected, "Back" and its two shapes
        // would be lost, which the checks on the names and the three shapes would show.
        static_cast<CButton*>(dlg.GetDlgItem(CFOLayerListDlg::kDeleteID))->Click();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(PdU8(list.GetItemText(0, 0)), "Back");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOLayerListDlg dlg(&page, &core);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Back", "Notes"}));
    EXPECT_EQ(page.GetShapeCount(), 3);
    EXPECT_TRUE(reported.empty());
}

TEST_F(PdLayers, CancelLeavesThePageAsItWas)
{
    Init({u"Back", u"Notes"});
    // The snapshot is taken after Init and before the run, so it holds the layers, their flags and
    // the three shapes as they have to be after Cancel.
    const std::vector<BYTE> before = PdBytes(page);
    script.RunDialog([&](CDialog& d) { PdLayerRun(static_cast<CFOLayerListDlg&>(d), script, IDCANCEL); });
    CFOLayerListDlg dlg(&page, &core);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The run has added, renamed and deleted layers and changed flags before it cancels. Equal
    // bytes show that all of this was taken back in what the page stores, and the history check
    // that it left no entry.
    EXPECT_EQ(PdBytes(page), before);
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_TRUE(reported.empty());
}

// The canvas commands reach both layer dialogs through the installed runners.
TEST_F(PdLayers, TheCanvasCommandsRunBothLayerDialogs)
{
    Init({u"Back", u"Notes"});
    const int nNotes = page.GetLayerAt(1)->m_nLayerId;
    CFODrawShape* pFirst = page.GetShapeAt(0);
    // The canvas knows the dialogs only through runners, which are registered for the whole
    // program. They have to be removed again before the test ends, or later tests would find them
    // installed.
    FOInstallShapePropDialogs();
    core.ClearSelection(FALSE, TRUE, TRUE);
    // The command works on the selection, so it has to hold exactly the shape that is to move. The
    // dialog then opens on that shape's own layer.
    core.AddToSelection(pFirst);
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLayerDlg&>(d);
        EXPECT_EQ(dlg.GetList().GetCurSel(), 0);  // the shape's own layer
        dlg.GetList().SetCurSel(1);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    core.OnAssignToLayer();
    EXPECT_EQ(pFirst->GetLayerId(), nNotes);
    // The move to another layer is one entry of its own in the history, so one undo takes the
    // shape off "Notes" again.
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_NE(pFirst->GetLayerId(), nNotes);

    // The flag is needed because the check would otherwise not run at all if the command opened no
    // dialog. The dynamic_cast also tells this dialog from the one used for assigning.
    bool bShown = false;
    script.RunDialog([&](CDialog& d) {
        bShown = dynamic_cast<CFOLayerListDlg*>(&d) != nullptr;
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    core.OnLayersProperties();
    FORemoveShapePropDialogs();
    EXPECT_TRUE(bShown);
    // An empty slot shows that the removal worked and that the next test starts without a layer
    // dialog.
    EXPECT_EQ(FOGetPropDialogRunner(FO_PROPDLG_LAYER), nullptr);
    EXPECT_TRUE(reported.empty());
}

// ---- Tab control

std::unique_ptr<CFOTabShape> PdTabs(std::initializer_list<const char16_t*> captions)
{
    // The shape is held by a unique_ptr until it is placed. A test that adds it to a page must use
    // release(), because the page takes it over.
    auto pShape = std::make_unique<CFOTabShape>();
    pShape->Create(CRect(0, 0, 200, 120));
    // Tabs that the shape may already have after Create are cleared, so it has exactly the
    // captions given, in their order.
    pShape->RemoveAllTabs();
    for (const char16_t* p : captions)
        pShape->AddTab(CString(p));
    return pShape;
}

// The captions come in the shape's own order. The dialog's list box shows them sorted, so the two
// can differ.
std::vector<std::string> PdCaptions(const CFOTabShape& shape)
{
    std::vector<std::string> out;
    for (int i = 0; i < shape.GetTabCount(); ++i)
        out.push_back(PdU8(shape.GetTab(i)->m_strCaption));
    return out;
}

TEST(TabControlDlg, AddsFreeNamesRefusesAUsedCaptionAndCancelKeepsTheTabs)
{
    FOInstallShapeOptionDialogs();
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    CFODataModel page;
    auto pOwned = PdTabs({u"Page1", u"Page3"});
    // The plain pointer stays usable after release(), since the page keeps the shape alive until
    // the end of the test.
    CFOTabShape* pTabs = pOwned.get();
    page.AddShape(pOwned.release());

    // Remove then Cancel: the shape keeps its tabs.
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOTabControlDlg&>(d);
        EXPECT_EQ(d.GetCheckedRadioButton(CFOTabControlDlg::kLeftID, CFOTabControlDlg::kBottomID),
                  static_cast<int>(CFOTabControlDlg::kTopID));
        dlg.GetList().SetCurSel(0);
        static_cast<CButton*>(d.GetDlgItem(CFOTabControlDlg::kRemoveID))->Click();
        EXPECT_EQ(dlg.GetList().GetCount(), 1);
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // The shape asks for its dialog through the installed hook, so the whole way from the shape to
    // the dialog and back is covered.
    pTabs->EditCustomProperties();
    EXPECT_EQ(PdCaptions(*pTabs), (std::vector<std::string>{"Page1", "Page3"}));

    // Tab 1 shown as clicked in form mode.
    double dClicked = 1.0;
    // The value is passed as a pointer to a double, and the shape takes it as the index of the
    // selected tab: 1.0 selects the second one.
    pTabs->SetValue(&dClicked);
    ASSERT_EQ(pTabs->GetSelectedTab(), 1);
    // Three adds, an edit that keeps its caption, the right side, OK.
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOTabControlDlg&>(d);
        // "Page1" and "Page3" are taken, so three clicks give 2, 4 and 5. The list shows all five
        // sorted, while the shape later has the new ones after the old: 1, 3, 2, 4, 5.
        for (int i = 0; i < 3; ++i)
            static_cast<CButton*>(d.GetDlgItem(CFOTabControlDlg::kAddID))->Click();
        CString s;
        std::vector<std::string> shown;
        for (int i = 0; i < dlg.GetList().GetCount(); ++i) {
            dlg.GetList().GetText(i, s);
            shown.push_back(PdU8(s));
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"Page1", "Page2", "Page3", "Page4", "Page5"}));
        // The rename dialog is closed with its text unchanged. This edit counts the tab's own
        // caption as used, so it ends in the message and leaves the caption alone.
        script.RunDialog([](CDialog& rename) { rename.SendMessage(WM_COMMAND, IDOK, 0); });
        script.AnswerMessageBox(IDOK);  // its own caption counts as used
        dlg.GetList().SetCurSel(1);
        static_cast<CButton*>(d.GetDlgItem(CFOTabControlDlg::kEditID))->Click();
        static_cast<CButton*>(d.GetDlgItem(CFOTabControlDlg::kRightID))->Click();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    pTabs->EditCustomProperties();
    ASSERT_EQ(script.m_messages.size(), 1u);
    EXPECT_EQ(PdU8(script.m_messages[0]), "This tab name is already been used, please input a new one and try again.");
    EXPECT_EQ(PdCaptions(*pTabs), (std::vector<std::string>{"Page1", "Page3", "Page2", "Page4", "Page5"}));
    EXPECT_EQ(pTabs->GetTabStyle(), CFOTabShape::kTabRight);
    // Taking over a new list puts the selection back to the first tab, and the value follows it.
    // The undo must therefore restore the selected tab along with the captions and the side.
    EXPECT_EQ(pTabs->GetSelectedTab(), 0);
    EXPECT_EQ(pTabs->GetValue(), 0.0);
    // One undo gives the old list, side and selected tab back.
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(PdCaptions(*pTabs), (std::vector<std::string>{"Page1", "Page3"}));
    EXPECT_EQ(pTabs->GetTabStyle(), CFOTabShape::kTabTop);
    EXPECT_EQ(pTabs->GetSelectedTab(), 1);
    EXPECT_EQ(pTabs->GetValue(), 1.0);
    EXPECT_NE(page.GetHistory().RedoAction(), nullptr);
    // Redo has to bring back the whole change as well: the five tabs and the selection that was
    // reset to the first.
    EXPECT_EQ(pTabs->GetTabCount(), 5);
    EXPECT_EQ(pTabs->GetSelectedTab(), 0);
    EXPECT_TRUE(reported.empty());
    // The hooks are global, so both are emptied again for the tests that follow.
    FOTabDialogRunnerHook() = nullptr;
    FOGridOptionsRunnerHook() = nullptr;
}

// Each side of the strip has its own button, checked on opening; a click chooses the side and
// only OK hands it back.
TEST(TabControlDlg, EachSideHasItsButtonAndOnlyOkTakesIt)
{
    // The hooks are set to null through guards, which put the former runners back when the test
    // ends, by whatever way it is left. They must exist before the install call, or they would
    // restore the new runners.
    ScopedRestore<FOTabDialogRunner*> tabSlot(FOTabDialogRunnerHook(), nullptr);
    ScopedRestore<FOGridOptionsRunner*> gridSlot(FOGridOptionsRunnerHook(), nullptr);
    FOInstallShapeOptionDialogs();
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    using D = CFOTabControlDlg;
    // Every row opens with one side and clicks another, so a button wired to its neighbour's side
    // is noticed. Position 104 matches none of the sides: no button is checked, which reads as 0,
    // and a click still gives a valid side.
    const struct {
        int nPosition;
        UINT nChecked;
        UINT nClick;
        int nChosen;
    } cases[] = {
        {D::kPosTop, D::kTopID, D::kLeftID, D::kPosLeft},
        {D::kPosLeft, D::kLeftID, D::kBottomID, D::kPosBottom},
        {D::kPosBottom, D::kBottomID, D::kRightID, D::kPosRight},
        {D::kPosRight, D::kRightID, D::kTopID, D::kPosTop},
        {104, 0, D::kRightID, D::kPosRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nPosition);
        for (const UINT nEnd : {UINT(IDCANCEL), UINT(IDOK)}) {
            // The runner is called directly with an empty list, because only the side matters
            // here.
            CObList tabs;
            int nPosition = c.nPosition;
            // -1 is no possible answer of the dialog, so the check also fails if the steps never
            // ran.
            int nChecked = -1;
            script.RunDialog([&](CDialog& d) {
                nChecked = d.GetCheckedRadioButton(D::kLeftID, D::kBottomID);
                static_cast<CButton*>(d.GetDlgItem(c.nClick))->Click();
                d.SendMessage(WM_COMMAND, nEnd, 0);
            });
            EXPECT_EQ(FOTabDialogRunnerHook()->RunTabDialog(nullptr, nPosition, tabs), static_cast<int>(nEnd));
            EXPECT_EQ(nChecked, static_cast<int>(c.nChecked));
            // nPosition goes in and comes out through the same variable. After Cancel it has to
            // hold what went in, even the 104.
            EXPECT_EQ(nPosition, nEnd == IDOK ? c.nChosen : c.nPosition);
        }
    }
    EXPECT_TRUE(reported.empty());
}

// "Edit" refuses a caption another tab has and changes nothing; a double click takes it;
// a rename cancelled or a command without a selection changes nothing either.
TEST(TabControlDlg, EditRefusesAnotherTabsCaptionADoubleClickTakesIt)
{
    ScopedRestore<FOTabDialogRunner*> tabSlot(FOTabDialogRunnerHook(), nullptr);
    ScopedRestore<FOGridOptionsRunner*> gridSlot(FOGridOptionsRunnerHook(), nullptr);
    FOInstallShapeOptionDialogs();
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // A double click and the Edit button both open the rename dialog, but they treat a caption
    // that is already in use differently, so they are separate cases.
    enum How { kEdit, kDouble, kRemove };
    // The first two rows enter the same name: Edit shows a message and keeps "Zed", while the
    // double click accepts a second "Page2". The last column lists the shape's captions in the
    // shape's own order.
    const struct {
        How how;
        const char16_t* pszSelect;  // null: no selection
        const char16_t* pszEntered;  // null: the rename is cancelled
        bool bMessage;
        std::vector<std::string> tabs;
    } cases[] = {
        {kEdit, u"Zed", u"Page2", true, {"Page1", "Page2", "Zed"}},
        {kDouble, u"Zed", u"Page2", false, {"Page1", "Page2", "Page2"}},
        {kEdit, u"Zed", u"Alpha", false, {"Page1", "Page2", "Alpha"}},
        {kEdit, u"Zed", nullptr, false, {"Page1", "Page2", "Zed"}},
        {kEdit, nullptr, u"Alpha", false, {"Page1", "Page2", "Zed"}},
        {kRemove, nullptr, nullptr, false, {"Page1", "Page2", "Zed"}},
        {kRemove, u"Page2", nullptr, false, {"Page1", "Zed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.how << (c.pszSelect ? PdU8(c.pszSelect) : "-"));
        // One script serves all the rows, so its messages are cleared first. The count at the end
        // is then that of one row.
        script.m_messages.clear();
        CFODataModel page;
        auto pOwned = PdTabs({u"Page1", u"Page2", u"Zed"});
        CFOTabShape* pTabs = pOwned.get();
        page.AddShape(pOwned.release());
        std::vector<std::string> shown;
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOTabControlDlg&>(d);
            int nSelect = -1;
            CString s;
            // The row is found by its text, because the list is sorted and its order need not be
            // the shape's. The comma in the condition reads the text first and then compares it.
            // Without a match, or with a null name, -1 stays and clears the selection.
            for (int i = 0; c.pszSelect && i < dlg.GetList().GetCount(); ++i)
                if (dlg.GetList().GetText(i, s), s == CString(c.pszSelect))
                    nSelect = i;
            dlg.GetList().SetCurSel(nSelect);
            // Steps for the rename dialog are queued only when it will really open. Left over,
            // they would be used on a later dialog.
            if (c.pszSelect && c.how != kRemove)
                script.RunDialog([&](CDialog& rename) {
                    if (c.pszEntered)
                        rename.SetDlgItemText(CFORenameDlg::kNameID, c.pszEntered);
                    rename.SendMessage(WM_COMMAND, c.pszEntered ? IDOK : IDCANCEL, 0);
                });
            if (c.bMessage)
                script.AnswerMessageBox(IDOK);
            // The double click is sent as the notification the list box would give to its dialog.
            // The row was selected before, and that is the one it works on.
            if (c.how == kDouble)
                d.SendMessage(WM_COMMAND, MAKEWPARAM(CFOTabControlDlg::kListID, LBN_DBLCLK), 0);
            else
                static_cast<CButton*>(d.GetDlgItem(c.how == kEdit ? CFOTabControlDlg::kEditID : CFOTabControlDlg::kRemoveID))->Click();
            for (int i = 0; i < dlg.GetList().GetCount(); ++i) {
                dlg.GetList().GetText(i, s);
                shown.push_back(PdU8(s));
            }
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        pTabs->EditCustomProperties();
        EXPECT_EQ(script.m_messages.size(), c.bMessage ? 1u : 0u);
        EXPECT_EQ(PdCaptions(*pTabs), c.tabs);
        // The list box must show the same captions as the shape ends up with, only sorted.
        std::vector<std::string> sorted = c.tabs;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(shown, sorted);
        // Nothing may be left in the queue. Otherwise an expected rename dialog or message did not
        // appear, even though the captions might still look right.
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(reported.empty());
}

// The grid shape's options open with its three settings on their boxes; OK takes the boxes,
// Cancel leaves the grid as it was.
TEST(GridOptionsDlg, TheGridShapeShowsItsSettingsAndOkTakesTheBoxes)
{
    FOGridOptionsRunner* const pNone = nullptr;
    ScopedRestore<FOGridOptionsRunner*> gridSlot(FOGridOptionsRunnerHook(), pNone);
    ScopedRestore<FOTabDialogRunner*> tabSlot(FOTabDialogRunnerHook(), nullptr);
    FOInstallShapeOptionDialogs();
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    CFOGridShape grid;
    grid.Create(CRect(0, 0, 200, 200), CString(u"g"));
    // Only one setting is on in each row, so a box tied to the wrong setting shows up in the list
    // read on opening.
    const struct {
        BOOL bColumn, bRow, bLine;
    } cases[] = {{TRUE, FALSE, FALSE}, {FALSE, TRUE, FALSE}, {FALSE, FALSE, TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bColumn << c.bRow << c.bLine);
        grid.ApplyOptions(c.bColumn, c.bRow, c.bLine);
        std::vector<UINT> checked;
        script.RunDialog([&](CDialog& d) {
            for (const UINT nID : {CFOGridOptionsDlg::kColumnHeaderID, CFOGridOptionsDlg::kRowHeaderID, CFOGridOptionsDlg::kGridLineID})
                checked.push_back(d.IsDlgButtonChecked(static_cast<int>(nID)));
            // The click inverts the box the dialog opened with. After OK the column header must be
            // the opposite of the row's value, while the row header must be untouched.
            static_cast<CButton*>(d.GetDlgItem(CFOGridOptionsDlg::kColumnHeaderID))->Click();
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        grid.EditCustomProperties();
        EXPECT_EQ(checked, (std::vector<UINT>{UINT(c.bColumn), UINT(c.bRow), UINT(c.bLine)}));
        EXPECT_EQ(grid.IsShowColumnHeader(), !c.bColumn);
        EXPECT_EQ(grid.IsShowRowHeader(), c.bRow);
        // The second run changes a different box and cancels. Only the row header is checked
        // afterwards, since the column header has already changed in the first run.
        script.RunDialog([&](CDialog& d) {
            static_cast<CButton*>(d.GetDlgItem(CFOGridOptionsDlg::kRowHeaderID))->Click();
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        grid.EditCustomProperties();
        EXPECT_EQ(grid.IsShowRowHeader(), c.bRow);
    }
    EXPECT_TRUE(reported.empty());
}

// ---- Components list and insert object

TEST_F(PdLayers, ComponentsListACompositeRowTheCountAndAnUndoableDelete)
{
    Init({});
    // The children are given to the group and the group to the page, so the test frees none of
    // them itself.
    auto* pComposite = new CFOCompositeShape;
    for (int i = 0; i < 3; ++i)
        pComposite->AddChild(PdNewRect(CRect(10 + i * 30, 10, 30 + i * 30, 30), 0));
    page.AddShape(pComposite);
    CFODrawShape* pNamed = PdNewRect(CRect(10, 100, 60, 140), 0);
    const CString strLong = u"A rectangle with a name longer than its column";
    pNamed->SetPropString(P_ID_NAME, strLong);
    page.AddShape(pNamed);
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOComponentsListDlg&>(d);
        // A name longer than the column widens it; the caption column keeps its width.
        ASSERT_EQ(PdU8(dlg.GetList().GetItemText(1, 1)), PdU8(strLong));
        // The needed width is measured with the list's own font, so the check holds whatever font
        // the platform supplies.
        const QFontMetrics fm(dlg.GetList().GetWidget()->font());
        EXPECT_GE(dlg.GetList().GetColumnWidth(1), fm.horizontalAdvance(QString::fromUtf16(strLong.GetString())));
        EXPECT_EQ(dlg.GetList().GetColumnWidth(0), 120);
        // The composite counts its three leaves, not itself.
        EXPECT_TRUE(PdU8(d.GetWindowText()).ends_with(" [4]")) << PdU8(d.GetWindowText());
        // The title counts 3 + 1 = 4 shapes, but the list has two rows, because the children of a
        // composite get no rows here. The leading " + " marks the row that can be opened.
        ASSERT_EQ(dlg.GetList().GetItemCount(), 2);
        EXPECT_TRUE(PdU8(dlg.GetList().GetItemText(0, 0)).starts_with(" + "));
        EXPECT_FALSE(PdU8(dlg.GetList().GetItemText(1, 0)).starts_with(" + "));
        // Rows show the composite picture (0) or the shape picture (1) of the shared shape images.
        ASSERT_NE(FOGetGlobalResources().m_imlShapes.get(), nullptr);
        EXPECT_EQ(dlg.GetList().GetSmallImageList(), FOGetGlobalResources().m_imlShapes.get());
        EXPECT_EQ(dlg.GetList().GetItemImage(0), 0);
        EXPECT_EQ(dlg.GetList().GetItemImage(1), 1);
        // The row has to be selected first, because Delete works on the selected row and the click
        // alone names none.
        dlg.GetList().SetItemState(1, TRUE);
        static_cast<CButton*>(d.GetDlgItem(CFOComponentsListBase::kDeleteID))->Click();
        EXPECT_EQ(dlg.GetList().GetItemCount(), 1);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOComponentsListDlg dlg;
    // This dialog gets its page and canvas through members and not through a constructor, so both
    // have to be set before DoModal.
    dlg.m_pModel = &page;
    dlg.m_pCanvas = &core;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(page.GetShapeCount(), 1);
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    EXPECT_EQ(page.GetShapeCount(), 2);
    // The deletion is the only entry. Opening the list and ending it with OK must not add one of
    // their own.
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_TRUE(reported.empty());
}

TEST_F(PdLayers, PictureShapesChooseTheirFileAmongEveryReadableFormat)
{
    FOInstallShapePropertyDialogs();
    CPXImageSpace space;
    CPXImageControl control;
    PXPictureShape* shapes[] = {&space, &control};
    for (PXPictureShape* pShape : shapes) {
        pShape->Create(CRect(0, 0, 80, 40));
        // The filters of earlier file dialogs are dropped, so the size check below counts the one
        // dialog opened for this shape.
        script.m_fileFilters.clear();
        script.AnswerFileDialog(u"/pictures/chosen.png");
        // For a picture shape, starting the text edit opens the file choice. It returns TRUE
        // because a file was chosen; the cancelled run below must return FALSE.
        EXPECT_TRUE(pShape->StartTextEdit(nullptr, 0, 0));
        EXPECT_EQ(PdU8(pShape->GetFileValue()), "/pictures/chosen.png");
        ASSERT_EQ(script.m_fileFilters.size(), 1u);
        const std::string all = PdU8(script.m_fileFilters.front().front());
        // rfind with position 0 can match only at the very start, so this tests how the filter
        // begins.
        EXPECT_EQ(all.rfind("All Supported Files (", 0), 0u) << all;
        // The expected formats are asked of Qt at run time, because they depend on the image
        // plugins that are installed. A fixed list would fail on some machines.
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            EXPECT_NE(all.find("*." + f.toLower().toStdString()), std::string::npos) << f.toStdString() << " in " << all;
        EXPECT_EQ(all.find("*.pdf"), std::string::npos) << all;
        // Cancelled: the file stays.
        script.AnswerFileDialog(CString());
        EXPECT_FALSE(pShape->StartTextEdit(nullptr, 0, 0));
        EXPECT_EQ(PdU8(pShape->GetFileValue()), "/pictures/chosen.png");
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PdLayers, ComponentsListFillButtonRunsTheDialogAndRecordsTheChange)
{
    Init({});
    FOInstallShapePropertyDialogs();
    CFODrawShape* pShape = PdNewRect(CRect(10, 100, 60, 140), 0);
    page.AddShape(pShape);
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOComponentsListDlg&>(d);
        // The fill dialog opens on top of the list dialog, so its steps are queued inside the
        // outer ones and before the button is clicked.
        script.RunDialog([](CDialog& fill) {
            // Pattern cell 9 stands for brush type 9, the number the shape's property must have
            // after both dialogs have ended with OK.
            PdClickCell(static_cast<CFOFillPropDlg&>(fill).GetBrushWnd(), 9);
            fill.SendMessage(WM_COMMAND, IDOK, 0);
        });
        dlg.GetList().SetItemState(0, TRUE);
        static_cast<CButton*>(d.GetDlgItem(CFOComponentsListBase::kFillID))->Click();
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    CFOComponentsListDlg dlg;
    dlg.m_pModel = &page;
    dlg.m_pCanvas = &core;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    int nType = 0;
    EXPECT_TRUE(pShape->GetPropInt(nType, P_ID_BURSHTYPE));
    EXPECT_EQ(nType, 9);
    EXPECT_NE(page.GetHistory().UndoAction(), nullptr);
    // The call must still find the property after the undo; only its value has to differ from the
    // picked one. The old value is not fixed here, as it is the default of the shape.
    EXPECT_TRUE(pShape->GetPropInt(nType, P_ID_BURSHTYPE));
    EXPECT_NE(nType, 9);
    EXPECT_TRUE(reported.empty());
    // The install call above fills several global slots, so they are emptied one by one. The two
    // hooks below are separate from the numbered runners and need their own reset.
    for (int nKind : {FO_PROPDLG_FILL, FO_PROPDLG_SHADOW, FO_PROPDLG_BULLETS, FO_PROPDLG_PROTECTION, FO_PROPDLG_POSITION})
        FOSetPropDialogRunner(nKind, nullptr);
    FOTabDialogRunnerHook() = nullptr;
    FOGridOptionsRunnerHook() = nullptr;
}

// The canvas's bullet command through the real dialog: the shape's type is shown, a new pick is
// one undoable change, Cancel and an unchanged OK record nothing.
TEST_F(PdLayers, TheBulletCommandShowsTheTypeAndRecordsOnlyAChange)
{
    Init({});
    // The reset is done in a destructor so that it also happens when a check leaves the test
    // early. It stands before the install call, so the runners are covered from the start.
    struct Uninstall {
        ~Uninstall()
        {
            for (int nKind : {FO_PROPDLG_FILL, FO_PROPDLG_SHADOW, FO_PROPDLG_BULLETS, FO_PROPDLG_PROTECTION,
                              FO_PROPDLG_POSITION, FO_PROPDLG_COMPLIST})
                FOSetPropDialogRunner(nKind, nullptr);
            FOTabDialogRunnerHook() = nullptr;
            FOGridOptionsRunnerHook() = nullptr;
        }
    } uninstall;
    FOInstallShapePropertyDialogs();
    auto* pShape = new CFORectShape;
    pShape->Create(CRect(10, 10, 100, 60));
    page.AddShape(pShape);
    // Type and colour are put on the shape directly and before the undo count is read, so that
    // count is the base for the steps the dialog adds.
    pShape->SetPropInt(P_ID_BULLET_TYPE, 3);
    pShape->SetPropColor(P_ID_BULLET_COLOR, RGB(0, 0, 200));
    // nType is the shape's type after the run. nUndoSteps counts from the beginning of the test
    // and not from the row before.
    struct Case {
        int nPick;  // -1: none
        UINT nEnd;
        int nType;
        int nUndoSteps;
    };
    // The rows build on each other. Picking 6 changes the 3 and gives one step. Picking 1 and
    // cancelling, and OK without a pick, both leave type 6 and one step. Picking 2 gives the
    // second step.
    const Case cases[] = {{6, IDOK, 6, 1}, {1, IDCANCEL, 6, 1}, {-1, IDOK, 6, 1}, {2, IDOK, 2, 2}};
    const int nUndo = page.GetHistory().GetUndoRing().GetCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nPick);
        // The type is read before the run, since the dialog has to open with what the shape has by
        // then: 3 in the first round and 6 in the rest.
        const int nShown = pShape->GetPropBulletType();
        int nSelected = -1;
        COLORREF crShown = 0;
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOBulletListDlg&>(d);
            nSelected = dlg.GetTypeWnd().GetPaletteControl()->m_nSelected;
            crShown = dlg.GetColorButton().GetColor();
            if (c.nPick >= 0)
                PdClickCell(dlg.GetTypeWnd(), c.nPick);
            d.SendMessage(WM_COMMAND, c.nEnd, 0);
        });
        // The command reports success only when something changed. An OK without a pick therefore
        // returns false, as a Cancel does.
        EXPECT_EQ(core.EditShapeBullets(pShape), c.nEnd == IDOK && c.nPick >= 0);
        EXPECT_EQ(nSelected, nShown);
        EXPECT_EQ(crShown, RGB(0, 0, 200));
        EXPECT_EQ(pShape->GetPropBulletType(), c.nType);
        EXPECT_EQ(page.GetHistory().GetUndoRing().GetCount(), nUndo + c.nUndoSteps);
    }
    EXPECT_TRUE(reported.empty());
}

// A Ctrl or Shift click on a second row moves the one selection there, so Delete still works.
TEST_F(PdLayers, ComponentsListKeepsOneRowSelected)
{
    Init({});
    for (int i = 0; i < 3; ++i)
        page.AddShape(PdNewRect(CRect(10 + i * 40, 10, 40 + i * 40, 40), 0));
    // The middle shape is kept as a pointer, so the test can tell which shape went and not only
    // that one is missing.
    CFODrawShape* pSecond = page.GetShapeAt(1);
    // Each round ends with an undo that brings the deleted shape back, so the second modifier
    // starts from the same three shapes.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(modifier);
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CFOComponentsListDlg&>(d);
            auto* pTree = qobject_cast<QTreeWidget*>(dlg.GetList().GetWidget());
            ASSERT_NE(pTree, nullptr);
            // The clicks are Qt events with real modifier keys, because it is the tree's own
            // handling of Ctrl and Shift that would otherwise extend the selection.
            const auto click = [&](int nRow, Qt::KeyboardModifiers keys) {
                const QRect rc = pTree->visualItemRect(pTree->topLevelItem(nRow));
                QTest::mouseClick(pTree->viewport(), Qt::LeftButton, keys, rc.center());
            };
            click(0, Qt::NoModifier);
            click(1, modifier);
            EXPECT_EQ(dlg.GetList().GetNextItem(-1, LVNI_SELECTED), 1);
            // Nothing may be selected after row 1, and the search from the top found row 1 first,
            // so it is the only selected row.
            EXPECT_EQ(dlg.GetList().GetNextItem(1, LVNI_SELECTED), -1);
            static_cast<CButton*>(d.GetDlgItem(CFOComponentsListBase::kDeleteID))->Click();
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        CFOComponentsListDlg dlg;
        dlg.m_pModel = &page;
        dlg.m_pCanvas = &core;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(page.GetShapeCount(), 2);
        EXPECT_EQ(page.IndexOfShape(pSecond), -1) << "the second row's shape went";
        ASSERT_NE(page.GetHistory().UndoAction(), nullptr);
        // The undo must put the shape back at its old index 1 and not at the end, because a
        // shape's place in the page is part of what is restored.
        EXPECT_EQ(page.GetShapeAt(1), pSecond);
    }
    EXPECT_TRUE(reported.empty());
}

// A composite opens the Shape Properties dialog of its children, a nested one a further one;
// there a plain shape's row does nothing, in the page's list it is selected alone and ends it.
TEST_F(PdLayers, ComponentsListDoubleClicksOpenTheChildrenAndSelectAShape)
{
    Init({});
    // The outer group holds the inner group and one rectangle, and the inner group holds two
    // rectangles. Both child dialogs must therefore show two rows, which is the 2 in the expected
    // texts.
    auto* pOuter = new CFOCompositeShape;
    auto* pInner = new CFOCompositeShape;
    pInner->AddChild(PdNewRect(CRect(10, 10, 20, 20), 0));
    pInner->AddChild(PdNewRect(CRect(30, 10, 40, 20), 0));
    pOuter->AddChild(pInner);
    pOuter->AddChild(PdNewRect(CRect(50, 50, 60, 60), 0));
    page.AddShape(pOuter);
    CFODrawShape* pPlain = PdNewRect(CRect(100, 100, 150, 150), 0);
    pPlain->SetPropString(P_ID_ID1, CString(u"K-7"));
    page.AddShape(pPlain);
    auto* pGrid = new CFOGridShape;
    pGrid->Create(CRect(160, 100, 300, 200), CString(u"g"));
    page.AddShape(pGrid);
    // The helper selects only the given row and then sends the notification of a double click to
    // the dialog. Selection and nm.iItem name the same row, so it does not matter which of them
    // the dialog reads.
    const auto doubleClick = [](CFOComponentsListBase& d, int nRow) {
        for (int i = 0; i < d.GetList().GetItemCount(); ++i)
            d.GetList().SetItemState(i, i == nRow);
        NMITEMACTIVATE nm{};
        nm.hdr.hwndFrom = d.GetList().GetSafeHwnd();
        nm.hdr.idFrom = CFOComponentsListBase::kListID;
        nm.hdr.code = NM_DBLCLK;
        nm.iItem = nRow;
        d.SendMessage(WM_NOTIFY, CFOComponentsListBase::kListID, reinterpret_cast<LPARAM>(&nm));
    };
    std::vector<std::string> opened;  // title and rows of each child dialog
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOComponentsListDlg&>(d);
        EXPECT_EQ(PdU8(dlg.GetList().GetItemText(1, 2)), "K-7");
        // A grid is marked with " + " like a composite, yet it has picture 1, the one for a plain
        // shape. The mark and the picture are decided separately.
        EXPECT_TRUE(PdU8(dlg.GetList().GetItemText(2, 0)).starts_with(" + ")) << "a grid";
        EXPECT_EQ(dlg.GetList().GetItemImage(2), 1);
        // Three dialogs are nested here. The steps for each inner one are queued by the steps of
        // the one around it, just before the double click that opens it.
        script.RunDialog([&](CDialog& outer) {
            auto& child = static_cast<CFOChildComponentsDlg&>(outer);
            opened.push_back(PdU8(outer.GetWindowText()) + " " + std::to_string(child.GetList().GetItemCount()));
            EXPECT_EQ(outer.GetDlgItem(CFOComponentsListBase::kDeleteID), nullptr);
            script.RunDialog([&](CDialog& inner) {
                auto& nested = static_cast<CFOChildComponentsDlg&>(inner);
                opened.push_back(PdU8(inner.GetWindowText()) + " " + std::to_string(nested.GetList().GetItemCount()));
                // Row 0 of the inner dialog is a plain rectangle. The dialog must stay open, so it
                // has to be ended with its own OK.
                doubleClick(nested, 0);
                EXPECT_TRUE(inner.IsModal()) << "a plain shape in a child list does nothing";
                inner.SendMessage(WM_COMMAND, IDOK, 0);
            });
            doubleClick(child, 0);
            outer.SendMessage(WM_COMMAND, IDOK, 0);
        });
        doubleClick(dlg, 0);
        // Coming back from the child dialogs must leave the list open, since only a plain shape
        // ends it.
        EXPECT_TRUE(dlg.IsModal());
        // Row 1 is a plain shape, and its double click closes the dialog as OK would. For that
        // reason no command follows.
        doubleClick(dlg, 1);
    });
    CFOComponentsListDlg dlg;
    dlg.m_pModel = &page;
    dlg.m_pCanvas = &core;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opened, (std::vector<std::string>{"Shape Properties 2", "Shape Properties 2"}));
    ASSERT_EQ(core.GetSelectionCount(), 1);
    EXPECT_EQ(core.GetFirstSelected(), pPlain);
    EXPECT_TRUE(reported.empty());
}

// Position and Size in every unit of the page: the values shown are the selection's place and
// size in that unit, the unit labels name it, and OK without a change changes nothing.
TEST_F(PdLayers, PositionAndSizeShowsThePageUnitAndOkWithoutAChangeKeepsTheShape)
{
    Init({});
    // The runner found here is kept and put back by the destructor below, so the test leaves this
    // slot as it was even if an ASSERT ends it early.
    const FOPropDialogRunner pfnOld = FOGetPropDialogRunner(FO_PROPDLG_POSITION);
    struct Restore {
        FOPropDialogRunner pfn;
        ~Restore() { FOSetPropDialogRunner(FO_PROPDLG_POSITION, pfn); }
    } restore{pfnOld};
    FOInstallShapePropertyDialogs();
    // The shape is placed in pixels while the dialog shows units, so pixels per inch are taken
    // from the same conversion the library uses, separately for the two directions.
    const double dDpiX = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, FALSE), dDpiY = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, TRUE);
    ASSERT_GT(dDpiX, 0.0);
    // One inch from the left, two from the top, two inches wide and half an inch high.
    const int x = static_cast<int>(dDpiX), y = static_cast<int>(2 * dDpiY);
    const CRect rc(x, y, x + static_cast<int>(2 * dDpiX), y + static_cast<int>(dDpiY / 2));
    auto* pShape = new CFORectShape;
    pShape->Create(rc);
    page.AddShape(pShape);
    core.AddToSelection(pShape);
    // dPerInch is how many of the unit make one inch, so the inch values of the rectangle only
    // have to be multiplied by it. Half an inch would be about 0.042 foot or 0.013 metre, both
    // below 0.1, so OK would refuse these units.
    struct Case {
        int nUnit;
        double dPerInch;
    };
    // (The dialog takes sizes from 0.1 unit up: the large units are left out.)
    const Case cases[] = {{FO_UNIT_INCH, 1.0},
                          {FO_UNIT_MILLIMETER, 25.4},
                          {FO_UNIT_CENTIMETER, 2.54},
                          {FO_UNIT_POINT, 72.0},
                          {FO_UNIT_TWIP, 1440.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nUnit);
        page.SetMeasureUnitValue(c.nUnit);
        CString strUnit;
        page.GetUnitText(strUnit);
        // Rectangle and undo count are read after the unit is set, so they show only what the
        // dialog itself does.
        const CRect rcBefore = pShape->GetBoundRect();
        const int nUndo = page.GetHistory().GetUndoRing().GetCount();
        double shown[4] = {};
        CString labels[4];
        script.RunDialog([&](CDialog& d) {
            const UINT ids[4] = {CFOPositionSizeDlg::kLeftID, CFOPositionSizeDlg::kTopID, CFOPositionSizeDlg::kWidthID,
                                 CFOPositionSizeDlg::kHeightID};
            for (int i = 0; i < 4; ++i) {
                shown[i] = QString::fromStdString(d.GetDlgItemText(static_cast<int>(ids[i])).ToUtf8()).toDouble();
                labels[i] = d.GetDlgItemText(static_cast<int>(CFOPositionSizeDlg::kFirstUnitID + i));
            }
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        core.OnPositionAndSize();
        // The shown rectangle is the bounding one (the text has six decimals).
        EXPECT_NEAR(shown[0], 1.0 * c.dPerInch, 1e-5);
        // In millimetres, for example, the four values are 25.4, 50.8, 50.8 and 12.7.
        EXPECT_NEAR(shown[1], 2.0 * c.dPerInch, 1e-5);
        EXPECT_NEAR(shown[2], 2.0 * c.dPerInch, 1e-5);
        EXPECT_NEAR(shown[3], 0.5 * c.dPerInch, 1e-5);
        for (const CString& strLabel : labels)
            EXPECT_EQ(strLabel, strUnit);
        // Values go from pixels to the unit, into text with six decimals and back. The rounding on
        // that way must not move the shape by a pixel or count as a change.
        EXPECT_EQ(pShape->GetBoundRect(), rcBefore);
        EXPECT_EQ(page.GetHistory().GetUndoRing().GetCount(), nUndo);
    }
    EXPECT_TRUE(reported.empty());
}

// The Grid dialog shows the grid's spacing in the page's unit with that unit's label, and OK
// without a change leaves the grid as it was, in every unit of the page.
TEST_F(PdLayers, GridShowsItsSpacingInThePageUnitAndOkWithoutAChangeKeepsIt)
{
    Init({});
    // The shapes' dialogs, taken back on every way out.
    const FOPropDialogRunner pfnOld = FOGetPropDialogRunner(FO_PROPDLG_GRID);
    struct Restore {
        FOPropDialogRunner pfn;
        ~Restore()
        {
            // The shape dialogs are removed first and the saved runner is set after that. In the
            // opposite order the removal could empty the slot that had just been restored.
            FORemoveShapePropDialogs();
            FOSetPropDialogRunner(FO_PROPDLG_GRID, pfn);
        }
    } restore{pfnOld};
    FOInstallShapePropDialogs();
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(pForm, nullptr);
    struct Case {
        int nUnit;
        double dPerInch;
    };
    // Foot and metre are included here, unlike in the test for position and size: a small spacing
    // such as 0.125 * 0.0254 = 0.003175 metre must pass through the dialog as well.
    const Case cases[] = {{FO_UNIT_INCH, 1.0},          {FO_UNIT_FOOT, 1.0 / 12},   {FO_UNIT_MILLIMETER, 25.4},
                          {FO_UNIT_CENTIMETER, 2.54},   {FO_UNIT_METER, 0.0254},    {FO_UNIT_POINT, 72.0},
                          {FO_UNIT_TWIP, 1440.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nUnit);
        page.SetMeasureUnitValue(c.nUnit);
        // A grid of a quarter by an eighth of an inch, in the page's unit.
        pForm->m_dGridX = 0.25 * c.dPerInch;
        pForm->m_dGridY = 0.125 * c.dPerInch;
        // The copy is made after the spacing was set for this unit, so it is the state that OK has
        // to leave alone.
        const CFOFormProperties before(*pForm);
        CString strUnit;
        page.GetUnitText(strUnit);
        double shown[2] = {};
        CString labels[2];
        script.RunDialog([&](CDialog& d) {
            shown[0] = QString::fromStdString(d.GetDlgItemText(static_cast<int>(CFOGridDlg::kHorzID)).ToUtf8()).toDouble();
            shown[1] = QString::fromStdString(d.GetDlgItemText(static_cast<int>(CFOGridDlg::kVertID)).ToUtf8()).toDouble();
            labels[0] = d.GetDlgItemText(static_cast<int>(CFOGridDlg::kHorzUnitID));
            labels[1] = d.GetDlgItemText(static_cast<int>(CFOGridDlg::kVertUnitID));
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        core.OnGridProperties();
        // The tolerance is a ten-thousandth of the value and not a fixed amount, because the
        // spacing runs from 0.00635 metre to 360 twips.
        EXPECT_NEAR(shown[0], 0.25 * c.dPerInch, 0.25 * c.dPerInch * 1e-4);
        EXPECT_NEAR(shown[1], 0.125 * c.dPerInch, 0.125 * c.dPerInch * 1e-4);
        EXPECT_EQ(labels[0], strUnit);
        EXPECT_EQ(labels[1], strUnit);
        EXPECT_DOUBLE_EQ(pForm->m_dGridX, before.m_dGridX);
        EXPECT_DOUBLE_EQ(pForm->m_dGridY, before.m_dGridY);
        // The whole set of form properties is compared, so a change to some other setting on the
        // way through the dialog is found too.
        EXPECT_TRUE(pForm->EqualValues(before));
    }
    EXPECT_TRUE(reported.empty());
}

TEST(InsertObjectDlg, EndsAtOnceWithCancelWithoutACategoriesManager)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    // No steps are queued, because the dialog has to end by itself. The class id must still be the
    // empty default then, so no caller can take it for a choice.
    CFOInsertObjectDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_clsidChosen, CFOInsertObjectDlg::ClassId{});
}

// ---- Real windows on an X server

class XDisplayPropDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a real X server there is no screen to click on or photograph. Skipping in SetUp
        // keeps gtest from running the test body.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // The tests call these programs as separate processes, so a missing one is a reason to
        // skip and not a failure.
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
    }
    static bool Expose(CWnd& w)
    {
        QWidget* widget = w.GetWidget();
        widget->activateWindow();
        widget->raise();
        // The window handle exists only once the native window has been made, so it is tested
        // first. A window that is not yet exposed would give a screenshot of what lies behind it.
        const bool b = xdisplay::WaitFor([&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); });
        xdisplay::Pump(200);
        return b;
    }
    static void ClickAt(QWidget* w, QPoint pt)
    {
        // The tool moves the real pointer, which needs screen coordinates. The pauses after the
        // move and the click give the server and the event loop time to deliver each of them.
        const QPoint g = w->mapToGlobal(pt);
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y())});
        xdisplay::Pump(80);
        xdisplay::Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
        xdisplay::Pump(150);
    }
    // The screen over the widget equals what the widget grabs.
    static void ExpectScreenIsGrab(QWidget* w, const char* pszName)
    {
        // The files are named after the widget, so the pictures of different checks do not
        // overwrite each other.
        const QString dir = QDir::tempPath();
        const QString grabFile = dir + QStringLiteral("/qv_%1_grab.png").arg(QLatin1String(pszName));
        const QString shotFile = dir + QStringLiteral("/qv_%1_shot.png").arg(QLatin1String(pszName));
        // The grab is saved without an alpha channel, because the screenshot has none and the two
        // files are compared pixel by pixel.
        ASSERT_TRUE(w->grab().toImage().convertToFormat(QImage::Format_RGB32).save(grabFile));
        // The cropped area starts at the widget's corner on the screen and has the widget's size,
        // so both pictures cover the same pixels.
        const QPoint o = w->mapToGlobal(QPoint(0, 0));
        xdisplay::Tool(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        QStringLiteral("%1x%2+%3+%4").arg(w->width()).arg(w->height()).arg(o.x()).arg(o.y()),
                        QStringLiteral("+repage"), shotFile});
        // The AE metric is the number of differing pixels, and only "0" passes. "null:" drops the
        // difference picture, as just the number is needed.
        QString compared;
        xdisplay::Tool(QStringLiteral("compare"),
                       {QStringLiteral("-metric"), QStringLiteral("AE"), grabFile, shotFile, QStringLiteral("null:")}, &compared);
        EXPECT_EQ(compared.trimmed(), QStringLiteral("0")) << pszName;
    }
};

TEST_F(XDisplayPropDialogs, ClicksPickTheGradientTabACellAndOK)
{
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOFillPropDlg&>(d);
        ASSERT_TRUE(Expose(dlg));
        auto* bar = qobject_cast<QTabBar*>(dlg.GetTabCtrl().GetWidget());
        // The tab is found through the bar's own rectangle, so the click still hits it when fonts
        // or captions change the layout.
        ClickAt(bar, bar->tabRect(CFOFillPropDlg::kTabGradient).center());
        ASSERT_TRUE(xdisplay::WaitFor([&] { return dlg.GetGradientWnd().IsWindowVisible(); }));
        // The palette is visible by now but may not have reached the screen yet. The pause lets it
        // be painted before the screenshot.
        xdisplay::Pump(200);
        ExpectScreenIsGrab(dlg.GetGradientWnd().GetWidget(), "gradient");
        CFOPaletteControlBase* pPalette = dlg.GetGradientWnd().GetPaletteControl();
        const CPoint cell = pPalette->GetCellBounds(pPalette->FindCell(5)).CenterPoint();
        ClickAt(dlg.GetGradientWnd().GetWidget(), QPoint(cell.x, cell.y));
        // The click travels through the X server, so its result cannot be read at once and has to
        // be waited for. Gradient cell 5 gives type 47, as in the test without a screen.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return dlg.m_nBrushType == 47; }));
        QWidget* ok = dlg.GetDlgItem(IDOK)->GetWidget();
        ClickAt(ok, ok->rect().center());
        // The result of this wait is not checked here. If the click on OK had failed, DoModal
        // below would not return IDOK.
        xdisplay::WaitFor([&] { return !dlg.IsModal(); });
    });
    CFOFillPropDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nBrushType, 47);
    EXPECT_TRUE(dlg.m_bModified);
    EXPECT_TRUE(reported.empty());
}

TEST_F(XDisplayPropDialogs, ClicksOnTheLayerListCellsFlipTheFlagsAndCancelRestoresThem)
{
    CFODataModel page;
    ASSERT_NE(page.NewLayer(CString(u"Back"), -1), nullptr);
    PdCore core;
    core.AttachModel(&page);
    std::vector<CString> reported;
    CUiScript script([&](const CString& s) { reported.push_back(s); });
    script.RunDialog([&](CDialog& d) {
        auto& dlg = static_cast<CFOLayerListDlg&>(d);
        ASSERT_TRUE(Expose(dlg));
        QWidget* viewport = qobject_cast<QTreeWidget*>(dlg.GetList().GetWidget())->viewport();
        // Both flags start cleared on a new layer, so one click on each cell sets the lock, and
        // the other one sets m_nSetting7 by clearing "printable".
        for (int nCol : {CFOLayerListDlg::kColLock, CFOLayerListDlg::kColPrintable}) {
            CRect rc;
            ASSERT_TRUE(dlg.GetList().GetCellRect(0, nCol, LVIR_BOUNDS, rc));
            ClickAt(viewport, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
        }
        // The page's own layer is read while the dialog is still open: the clicks change it at
        // once, and Cancel has to put the old values back.
        EXPECT_TRUE(xdisplay::WaitFor([&] { return page.GetLayerAt(0)->m_bLocked && page.GetLayerAt(0)->m_nSetting7; }));
        xdisplay::Pump(200);
        ExpectScreenIsGrab(viewport, "layers");
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    CFOLayerListDlg dlg(&page, &core);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(page.GetLayerAt(0)->m_bLocked, 0);
    EXPECT_EQ(page.GetLayerAt(0)->m_nSetting7, 0);
    EXPECT_TRUE(reported.empty());
}

}  // namespace

namespace {

// Every caption of the Grid, Protection and Layer List dialogs fits its control.
TEST(CanvasDialogLayout, CaptionsFit)
{
    CFODataModel page;
    CFOGridDlg grid(&page);
    CFOProtectionDlg protection;
    CFOLayerListDlg layers(&page, nullptr);
    // The check works from the template ids. Each caption that is cut becomes a failure of its own
    // and the loop goes on, so one run lists all of them.
    for (const UINT nID : {UINT(CFOGridDlg::IDD), UINT(CFOProtectionDlg::IDD), UINT(CFOLayerListDlg::IDD)})
        for (const std::string& cut : dialoglayout::CutCaptions(nID))
            ADD_FAILURE() << "dialog " << nID << " cuts " << cut;
}

}  // namespace

// Each check column flips its own flag of the row's layer, and back on a second tick; the
// name and count columns change nothing. The rows show the flags ("Printable" the opposite of
// print-protect).
TEST_F(PdLayers, EachCheckColumnFlipsItsOwnFlag)
{
    Init({u"Back", u"Notes"});
    CFOPLayer* pNotes = page.GetLayerAt(1);
    // The lock is set before the dialog is created, so the cell has to be filled from the layer
    // and cannot pass by showing a fixed default.
    pNotes->m_bLocked = 1;
    CFOLayerListDlg dlg(&page, &core);
    ASSERT_TRUE(dlg.Create(CFOLayerListDlg::IDD));
    CFOCheckListCtrl& list = dlg.GetList();
    // The three digits are the ticks shown in row 1, in the order visible, lock, printable.
    auto ticks = [&] {
        std::string s;
        for (int nCol : {CFOLayerListDlg::kColVisible, CFOLayerListDlg::kColLock, CFOLayerListDlg::kColPrintable})
            s += std::to_string(list.GetCell(1, nCol)->nCheck);
        return s;
    };
    // These digits come from the layer itself. The third one is print protection, so it is the
    // opposite of the third tick: the start is "111" in the list and "110" here.
    auto flags = [&] {
        return std::to_string(pNotes->m_bVisible) + std::to_string(pNotes->m_bLocked) + std::to_string(pNotes->m_nSetting7);
    };
    EXPECT_EQ(ticks(), "111");
    const struct {
        int nCol;
        const char* pszFlags;  // visible, locked, print-protect after the tick
    } cases[] = {
        {CFOLayerListDlg::kColName, "110"},      {CFOLayerListDlg::kColShapes, "110"},
        {CFOLayerListDlg::kColVisible, "010"},   {CFOLayerListDlg::kColVisible, "110"},
        {CFOLayerListDlg::kColLock, "100"},      {CFOLayerListDlg::kColLock, "110"},
        {CFOLayerListDlg::kColPrintable, "111"}, {CFOLayerListDlg::kColPrintable, "110"},
    };
    // The rows build on each other. Name and count leave "110"; then each check column is ticked
    // twice, first changing only its own digit and then giving "110" again. For "printable" this
    // is "111" and back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCol);
        // The message is the one the list sends for a click on a check cell, with the row and the
        // column as its arguments.
        EXPECT_EQ(dlg.SendMessage(WM_FOPLISTCTRL_CHECKBOX_CLICKED, 1, c.nCol), 0);
        EXPECT_EQ(flags(), c.pszFlags);
    }
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// "&Rename..." on a row whose name is only blanks, or without a selected row, opens nothing.
TEST_F(PdLayers, RenameOfABlankNameOrNoRowDoesNothing)
{
    Init({u"Back", u"Notes"});
    CFOLayerListDlg dlg(&page, &core);
    ASSERT_TRUE(dlg.Create(CFOLayerListDlg::IDD));
    CFOCheckListCtrl& list = dlg.GetList();
    // Only the text in the list is made blank, the layer keeps its name. Rename therefore has to
    // look at the row's text before it opens its dialog.
    list.SetCellText(1, CFOLayerListDlg::kColName, u"   ");
    bool bOpened = false;
    // These steps stay in the queue while nothing opens. The two clicks that must do nothing leave
    // them there, and the valid rename further down uses them.
    script.RunDialog([&](CDialog& d) {
        bOpened = true;
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // Row 1 has the blank name, and -1 leaves no row selected.
    for (int nRow : {1, -1}) {
        list.SelectItem(nRow);
        static_cast<CButton*>(dlg.GetDlgItem(CFOLayerListDlg::kRenameID))->Click();
    }
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(PdLayerNames(page), (std::vector<std::string>{"Back", "Notes"}));
    // The same button on a row with a real name must open the dialog. This shows that the silence
    // before came from the rows and not from a button that does nothing.
    list.SelectItem(0);
    static_cast<CButton*>(dlg.GetDlgItem(CFOLayerListDlg::kRenameID))->Click();
    EXPECT_TRUE(bOpened);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

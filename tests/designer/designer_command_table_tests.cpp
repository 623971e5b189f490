// The designer's command table: every command of its menus, toolbox, canvas menus and keys has
// one row with the state it starts from and its exact effect (the dialogs it opens with their
// template id and title, the shapes, selection, zoom, checks and files it changes), pressed
// in the program as it composes itself.
#include "../support/command_table.h"
#include "../support/tempfolder.h"

#include "designerapp.h"
#include "designercommands.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designerview.h"

#include "dockpane.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "printercaps.h"
#include "shape/fodrawshape.h"
#include "wnd_p.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

std::string U8(const CString& s) { return s.ToUtf8(); }

void Pump()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A command's update answer as a menu item takes it: enabled, and its check.
class TableCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bOn = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nChecked = nCheck; }
    void SetRadio(BOOL bOn) override { m_nChecked = bOn ? 1 : 0; }
    void SetText(LPCTSTR) override {}
    BOOL m_bOn = TRUE;
    int m_nChecked = -1;
};

// The designer started by its own InitInstance with the sample on its command line.
class DesignerComposition : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        m_original = ReadFile(m_dir / "sample.kbt");
        m_app = std::make_unique<CDesignerApp>();
        m_app->SetArguments({CString::FromUtf8(m_dir / "sample.kbt")});
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(Frame(), nullptr);
        Pump();
    }
    void TearDown() override
    {
        if (!m_app)
            return;
        m_app->CloseAllDocuments(TRUE);
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app->ExitInstance();
        m_app.reset();
    }
    CDesignerFrame* Frame() const { return dynamic_cast<CDesignerFrame*>(m_app->m_pMainWnd); }
    CDesignerChildFrame* Child() const { return Frame() ? Frame()->GetActiveDesignerChild() : nullptr; }
    CDesignerView* View() const { return Child() ? Child()->GetPageView(0) : nullptr; }
    CDesignerDoc* Doc() const { return Child() ? Child()->GetDesignerDoc() : nullptr; }

    // The sample as it was, freshly opened: each row starts from it.
    void Reopen()
    {
        m_app->CloseAllDocuments(TRUE);
        QApplication::clipboard()->clear();
        {
            std::ofstream out(m_dir / "sample.kbt", std::ios::binary | std::ios::trunc);
            out << m_original;
        }
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path(), ec))
            if (const std::string name = entry.path().filename().string(); name != "sample.kbt" && name != "sample.csv")
                std::filesystem::remove_all(entry.path(), ec);
        m_app->OpenTemplate(CString::FromUtf8(m_dir / "sample.kbt"));
        // The frame stays hidden (the sweep reads states, not pictures); the page view has the
        // size of a window on a small screen.
        if (CDesignerView* pView = View())
            pView->GetWidget()->resize(900, 700);
        Pump();
    }

    TempFolder m_dir;
    std::string m_original;
    std::unique_ptr<CDesignerApp> m_app;
};

// What the sweep sees of the designer.
// The shapes by the place they had on the page as the row began ("s1" first), shapes made
// since as "new1", "new2", ...
using ShapeLabels = std::map<const CFODrawShape*, std::string>;

SweepState Snapshot(CDesignerFrame* pFrame, CDesignerView* pView, CDesignerDoc* pDoc, const std::string& dir,
                    const std::vector<UINT>& commands, ShapeLabels& labels)
{
    const bool bFirst = labels.empty();
    SweepState s;
    auto& v = s.values;
    v["document"] = pDoc ? std::filesystem::path(U8(pDoc->GetPathName())).filename().string() : "none";
    if (pDoc && pDoc->GetPathName().IsEmpty())
        v["document"] = "new";
    if (pDoc) {
        v["modified"] = pDoc->IsModified() ? "yes" : "no";
        v["pages"] = std::to_string(pDoc->GetTemplate().GetPageCount());
    }
    if (pView) {
        v["zoom"] = std::to_string(pView->GetZoomPercent().cx) + "%";
        v["selection"] = std::to_string(pView->GetSelectionCount());
        if (CFODataModel* pModel = pView->GetCurrentModel()) {
            v["shapes"] = std::to_string(pModel->GetShapeCount());
            v["undo"] = pModel->GetHistory().CanUndo() ? "yes" : "no";
            // Each shape's rectangle, and their drawing order.
            std::string strOrder;
            int nNew = 0;
            for (const auto& [p, label] : labels)
                nNew += label.rfind("new", 0) == 0;
            for (int i = 0; i < pModel->GetShapeCount(); ++i) {
                CFODrawShape* pShape = pModel->GetShapeAt(i);
                auto it = labels.find(pShape);
                if (it == labels.end())
                    it = labels.emplace(pShape, bFirst ? "s" + std::to_string(i + 1) : "new" + std::to_string(++nNew)).first;
                CRect rc = pShape->GetBoundRect();
                rc.NormalizeRect();
                char sz[80];
                std::snprintf(sz, sizeof sz, "%d,%d %dx%d", rc.left, rc.top, rc.Width(), rc.Height());
                v["shape " + it->second] = sz;
                v["angle " + it->second] = std::to_string(pShape->GetRotateAngle());
                strOrder += (strOrder.empty() ? "" : ",") + it->second;
            }
            v["order"] = strOrder;
        }
    }
    if (pFrame) {
        v["toolbox"] = pFrame->GetToolbox().IsPaneVisible() ? "shown" : "hidden";
        v["properties"] = pFrame->GetPropertyPane().IsPaneVisible() ? "shown" : "hidden";
        // The checks the menus show.
        for (UINT nID : commands) {
            TableCmdUI ui;
            ui.m_nID = nID;
            pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
            if (ui.m_nChecked >= 0)
                v["check " + std::to_string(nID)] = ui.m_nChecked ? "on" : "off";
        }
    }
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    v["clipboard"] = pData && !pData->formats().isEmpty() ? pData->formats().join(u',').toStdString() : "empty";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (!pFrame || w != pFrame->GetWidget()))
            v["window \"" + w->windowTitle().toStdString() + "\""] = "shown";
    SweepAddFiles(s, dir);
    return s;
}

enum class CmdState { Enabled, Disabled, NoHandler };
CmdState StateOf(CFrameWnd* pFrame, UINT nID)
{
    TableCmdUI ui;
    ui.m_nID = nID;
    pFrame->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    if (ui.m_bEnableChanged)
        return ui.m_bOn ? CmdState::Enabled : CmdState::Disabled;
    ui.DoUpdate(pFrame, TRUE);
    return ui.m_bOn ? CmdState::Enabled : CmdState::NoHandler;
}

// The states a row starts from: "nothing selected", "shape N selected", "shapes N and M
// selected" or "shapes N, M and K selected" (the page's shapes in their order, the first the
// primary one), then any of ", grouped", ", rectangle tool" (armed), ", ruler in cm", ", copied", ", zoom
// Z%", ", nudged" (the selection moved by the right arrow key) and ", nudged and undone".
void StartFrom(const std::string& strStart, CDesignerView* pView)
{
    CFODataModel* pModel = pView->GetCurrentModel();
    pView->ClearSelectionAndRefresh();
    int a = 0, b = 0, c = 0;
    if (std::sscanf(strStart.c_str(), "shapes %d, %d and %d selected", &a, &b, &c) == 3 ||
        std::sscanf(strStart.c_str(), "shapes %d and %d selected", &a, &b) == 2) {
        for (int n : {a, b, c})
            if (n)
                pView->AddToSelection(pModel->GetShapeAt(n - 1));
        pView->EnsurePrimarySelected();
    } else if (std::sscanf(strStart.c_str(), "shape %d selected", &a) == 1) {
        pView->SelectShapeAlone(pModel->GetShapeAt(a - 1));
    } else {
        ASSERT_EQ(strStart.rfind("nothing selected", 0), 0u) << strStart;
    }
    int nZoom = 0;
    if (const auto at = strStart.find(", zoom "); at != std::string::npos && std::sscanf(strStart.c_str() + at, ", zoom %d%%", &nZoom) == 1) {
        const BOOL bScroll = FALSE;
        pView->ZoomToPercent(nZoom, 0, &bScroll);
    }
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (strStart.find(", grouped") != std::string::npos)
        pFrame->SendMessage(WM_COMMAND, 41028);
    if (strStart.find(", rectangle tool") != std::string::npos)
        pFrame->SendMessage(WM_COMMAND, 41095);
    if (strStart.find(", ruler in cm") != std::string::npos)
        pFrame->SendMessage(WM_COMMAND, 41181);
    if (strStart.find(", copied") != std::string::npos)
        pFrame->SendMessage(WM_COMMAND, 57634);
    // A nudge to the right with the arrow key, taken back when asked.
    if (strStart.find(", nudged") != std::string::npos)
        static_cast<CFOViewCore*>(pView)->OnKeyDown(VK_RIGHT, 1, 0);
    if (strStart.find(" and undone") != std::string::npos)
        pFrame->SendMessage(WM_COMMAND, 57643);
    Pump();
}

const SweepRow kDesignerCommands[] = {
    {32777, "shapes 1 and 8 selected", "dialog 3623 \"Repetition Options\""},  // menu > &File > &Repetition...
    {33001, "shapes 1 and 8 selected", "dialog 3430 \"Insert Data Fields\""},  // menu > &Data > Data Field...
    {33002, "shapes 1 and 8 selected", "dialog 3430 \"Insert User Variable\""},  // menu > &Data > User Variable...
    {33003, "shapes 1 and 8 selected", "dialog 3430 \"Insert Global Variable\""},  // menu > &Data > System Variable...
    {33010, "shapes 1 and 8 selected", "check 41124 on -> off; modified no -> yes; pages 1 -> 2"},  // menu > &Insert > New Page
    {33020, "shapes 1 and 8 selected", "check 33020 on -> off; toolbox shown -> hidden"},  // menu > &View > Toolbox
    {33021, "shapes 1 and 8 selected", "check 33021 on -> off; properties shown -> hidden"},  // menu > &View > Properties
    {33030, "shapes 1 and 8 selected", "check 33030 off -> on; check 41057 on -> off"},  // toolbox Barcode
    {33031, "shapes 1 and 8 selected", "dialog 33100 \"Barcode Properties\""},  // menu > &Insert > &Barcode...
    {33032, "shape 7 selected", "dialog 33100 \"Barcode Properties\""},  // menu > F&ormat > &Barcode Properties...
    {41011, "shapes 1 and 8 selected", "check 41011 on -> off; modified no -> yes"},  // menu > &View > Grid Line
    {41012, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 32,190 260x78; undo no -> yes"},  // menu > &Arrange > Align Left
    {41013, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 348,190 260x78; undo no -> yes"},  // menu > &Arrange > Align Right
    {41014, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,24 260x78; undo no -> yes"},  // menu > &Arrange > Align Top
    {41015, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,-18 260x78; undo no -> yes"},  // menu > &Arrange > Align Bottom
    {41016, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 190,190 260x78; undo no -> yes"},  // menu > &Arrange > Align Center
    {41017, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,3 260x78; undo no -> yes"},  // menu > &Arrange > Align Middle
    {41018, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 93,24 576x36; shape s8 354,190 260x78 -> 415,190 260x78; undo no -> yes", nullptr,
     "modified no -> yes; shape s1 32,24 576x36 -> 87,24 576x36; shape s8 354,190 260x78 -> 409,190 260x78; undo no -> yes"},  // menu > &Arrange > Center In form(Horizontal)
    {41019, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 32,408 576x36; shape s8 354,190 260x78 -> 354,574 260x78; undo no -> yes", nullptr,
     "modified no -> yes; shape s1 32,24 576x36 -> 32,421 576x36; shape s8 354,190 260x78 -> 354,587 260x78; undo no -> yes"},  // menu > &Arrange > Center In form(Vertical)
    {41020, "shapes 1, 3 and 8 selected", "modified no -> yes; shape s3 32,112 576x36 -> 193,112 576x36; undo no -> yes"},  // menu > &Arrange > Space Across
    {41021, "shapes 1, 3 and 8 selected", "modified no -> yes; shape s3 32,112 576x36 -> 32,107 576x36; undo no -> yes"},  // menu > &Arrange > Space Down
    {41022, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,190 576x78; undo no -> yes"},  // menu > &Arrange > Same Width
    {41023, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,190 260x36; undo no -> yes"},  // menu > &Arrange > Same Height
    {41024, "shapes 1 and 8 selected", "order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,s1,s8; undo no -> yes"},  // menu > &Order > Bring to Front
    {41025, "shapes 1 and 8 selected", "order s1,s2,s3,s4,s5,s6,s7,s8 -> s1,s8,s2,s3,s4,s5,s6,s7; undo no -> yes"},  // menu > &Order > Send to Back
    {41026, "shapes 1 and 8 selected", "order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s1,s3,s4,s5,s6,s7,s8; undo no -> yes"},  // menu > &Order > Bring Forward
    {41027, "shapes 1 and 8 selected", "order s1,s2,s3,s4,s5,s6,s7,s8 -> s1,s2,s3,s4,s5,s6,s8,s7; undo no -> yes"},  // menu > &Order > Send Backward
    {41028, "shapes 1 and 8 selected", "modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Order > Group
    {41029, "shapes 1 and 8 selected, grouped", "check 41124 on -> off; order s1,s2,s3,s4,s5,s6,s7 -> s1,s2,s3,s4,s5,s6,new1,new2; selection 1 -> 0; shapes 7 -> 8"},  // menu > &Order > Ungroup
    {41033, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,190 576x36; undo no -> yes"},  // menu > &Arrange > Same Size
    {41034, "shapes 1 and 8 selected", "check 41034 off -> on"},  // menu > &Order > Tab Order
    {41036, "shapes 1 and 8 selected", "check 41036 off -> on; check 41057 on -> off"},  // menu > &Insert > Static Text Box
    {41038, "shapes 1 and 8 selected", "check 41038 off -> on; check 41057 on -> off"},  // menu > &Insert > Frame
    {41056, "shapes 1 and 8 selected", "check 41056 off -> on; check 41057 on -> off"},  // menu > &Insert > Load Image File
    {41057, "nothing selected, rectangle tool", "check 41057 off -> on; check 41095 on -> off"},  // menu > &Insert > Select
    {41058, "shapes 1 and 8 selected", "dialog 28043 \"Grid\""},  // menu > &View > Grid Properties...
    {41070, "shapes 1 and 8 selected", "check 41057 on -> off; check 41070 off -> on"},  // menu > &Insert > Ellipse
    {41082, "shapes 1 and 8 selected", "check 41057 on -> off; check 41082 off -> on"},  // menu > &Insert > Line
    {41083, "shapes 1 and 8 selected", "check 41057 on -> off; check 41083 off -> on"},  // menu > &Insert > Polyline
    {41084, "shapes 1 and 8 selected", "check 41057 on -> off; check 41084 off -> on"},  // menu > &Insert > Arrow Line
    {41085, "shapes 1 and 8 selected", "check 41057 on -> off; check 41085 off -> on"},  // menu > &Insert > Polygon
    {41086, "shapes 1 and 8 selected", "check 41057 on -> off; check 41086 off -> on"},  // menu > &Insert > Bezier Line
    {41095, "shapes 1 and 8 selected", "check 41057 on -> off; check 41095 off -> on"},  // menu > &Insert > Rectangle
    {41096, "shapes 1 and 8 selected", "check 41096 on -> off; modified no -> yes"},  // menu > &View > Margin Line
    {41098, "shapes 1 and 8 selected", "dialog 28516 \"Text Properties\""},  // menu > F&ormat > Text Properties...
    {41111, "shapes 1 and 8 selected", "dialog 28073 \"Line Properties\""},  // menu > F&ormat > Line Properties...
    {41112, "shapes 1 and 8 selected", "dialog 28025 \"Fill Properties\""},  // menu > F&ormat > Fill Properties...
    {41114, "shapes 1 and 8 selected", "dialog 28075 \"Shadow Properties\""},  // menu > F&ormat > Shadow...
    {41115, "shapes 1 and 8 selected", "dialog 28076 \"Bullets List\""},  // menu > F&ormat > Bullets...
    {41116, "shapes 1 and 8 selected", "angle s1 0 -> 1800; angle s8 0 -> 1800; modified no -> yes; shape s1 32,24 576x36 -> 38,24 576x36; shape s8 354,190 260x78 -> 32,190 260x78; undo no -> yes"},  // menu > &Arrange > Flip Horizontal
    {41117, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 32,232 576x36; shape s8 354,190 260x78 -> 354,24 260x78; undo no -> yes"},  // menu > &Arrange > Flip Vertical
    {41118, "shape 1 selected", "disabled"},  // menu > &Arrange > Rotate Left (a text without frame handles does not turn; -90 degrees: DesignerTest.RotateCommandsTurnWhatCanTurnAndAreDisabledElsewhere)
    {41119, "shape 1 selected", "disabled"},  // menu > &Arrange > Rotate Right (likewise; +90 degrees there)
    {41121, "shapes 1 and 8 selected", "check 41121 off -> on"},  // shape menu
    {41123, "shapes 1 and 8 selected", "check 41123 off -> on; check 41124 on -> off; modified no -> yes; undo no -> yes"},  // menu > F&ormat > Lock
    {41124, "shapes 1 and 8 selected", "modified no -> yes; undo no -> yes"},  // menu > F&ormat > Unlock
    {41125, "shapes 1 and 8 selected", "check 41125 off -> on; check 41127 on -> off; zoom 100% -> 50%"},  // menu > &View > Zoom 50%
    {41126, "shapes 1 and 8 selected", "check 41126 off -> on; check 41127 on -> off; zoom 100% -> 75%"},  // menu > &View > Zoom 75%
    {41127, "shapes 1 and 8 selected, zoom 50%", "check 41125 on -> off; check 41127 off -> on; zoom 50% -> 100%"},  // menu > &View > True Size
    {41128, "shapes 1 and 8 selected", "check 41127 on -> off; check 41128 off -> on; zoom 100% -> 150%"},  // menu > &View > Zoom 150%
    {41129, "shapes 1 and 8 selected", "check 41127 on -> off; check 41129 off -> on; zoom 100% -> 200%"},  // menu > &View > Zoom 200%
    {41132, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 95%"},  // menu > &View > Zoom -25%
    {41133, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 105%"},  // menu > &View > Zoom +25%
    {41139, "shapes 1 and 8 selected", "check 41057 on -> off; check 41139 off -> on"},  // menu > &Insert > Free Line
    {41141, "shapes 1 and 8 selected", "check 41141 on -> off"},  // menu > &View > Snap to Grid
    {41144, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 64%", nullptr,
     "check 41127 on -> off; zoom 100% -> 62%"},  // menu > &View > Page Size
    {41155, "shapes 1 and 8 selected", "check 41057 on -> off; check 41155 off -> on"},  // menu > &Insert > Normal Link
    {41172, "shapes 1 and 8 selected", "check 41057 on -> off; check 41172 off -> on"},  // menu > &Insert > RoundRect
    {41173, "shapes 1 and 8 selected", "check 41057 on -> off; check 41173 off -> on"},  // menu > &Insert > Dimension Line
    {41174, "shapes 1 and 8 selected", "check 41057 on -> off; check 41124 on -> off; check 41174 off -> on; selection 2 -> 0"},  // menu > &Insert > Port
    {41175, "shapes 1 and 8 selected", "dialog 28421 \"Protection Options\""},  // menu > F&ormat > Edit protection properties...
    {41176, "shapes 1 and 8 selected", "check 41176 on -> off"},  // menu > &View > Glue to Handles
    {41179, "shapes 1 and 8 selected", "check 41057 on -> off; check 41179 off -> on"},  // menu > &Insert > Table
    {41180, "nothing selected, ruler in cm", "check 41180 off -> on; check 41181 on -> off"},  // menu > &View > Ruler > &Inches
    {41181, "shapes 1 and 8 selected", "check 41180 on -> off; check 41181 off -> on"},  // menu > &View > Ruler > &Centimeters
    {41183, "shapes 1 and 8 selected", "check 41180 on -> off; check 41183 off -> on"},  // menu > &View > Ruler > &Millimeters
    {41186, "shapes 1 and 8 selected", "check 41057 on -> off; check 41186 off -> on"},  // menu > &Insert > Arc
    {41187, "shapes 1 and 8 selected", "check 41057 on -> off; check 41187 off -> on"},  // menu > &Insert > Pie
    {41190, "shapes 1 and 8 selected", "check 41057 on -> off; check 41190 off -> on"},  // menu > &Insert > Chord
    {41196, "shapes 1 and 8 selected", "dialog 29174 \"Position and Size\""},  // menu > F&ormat > Position and Size...
    {41198, "shapes 1 and 8 selected", "dialog 29179 \"Assign to Layer\""},  // menu > &Layers > Assign to Layer...
    {41199, "shapes 1 and 8 selected", "dialog 29178 \"Layer List\""},  // menu > &Layers > Layers Properties...
    {41225, "shapes 1 and 8 selected", "check 41225 on -> off"},  // menu > &View > Snap to Helplines
    {41230, "shapes 1 and 8 selected", "check 41057 on -> off; check 41230 off -> on"},  // menu > &Insert > Caption
    {41231, "shapes 1 and 8 selected", "check 41057 on -> off; check 41231 off -> on"},  // menu > &Insert > Rect Callout
    {41233, "shapes 1 and 8 selected", "check 41057 on -> off; check 41233 off -> on"},  // menu > &Insert > Cloud Callout
    {41248, "shapes 1 and 8 selected", "check 41057 on -> off; check 41248 off -> on"},  // menu > &Insert > Turn Corner Link
    {41251, "shapes 1 and 8 selected", "check 41180 on -> off; check 41251 off -> on"},  // menu > &View > Ruler > &Feets
    {41252, "shapes 1 and 8 selected", "check 41180 on -> off; check 41252 off -> on"},  // menu > &View > Ruler > &Meters
    {41270, "shapes 1 and 8 selected", "dialog 29230 \"Word Art Setting\""},  // menu > &Insert > Fontwork...
    {41289, "shapes 1 and 8 selected", "dialog 28427 \"Insert Table\""},  // menu > &Insert > Insert Table...
    {41341, "shapes 1 and 8 selected", "check 41180 on -> off; check 41341 off -> on"},  // menu > &View > Ruler > &Pixel
    {57600, "shapes 1 and 8 selected", "check 41124 on -> off; document sample.kbt -> new; order s1,s2,s3,s4,s5,s6,s7,s8 -> ; selection 2 -> 0; shapes 8 -> 0"},  // menu > &File > &New Ctrl+N
    {57601, "shapes 1 and 8 selected", "file dialog: Open"},  // menu > &File > &Open... Ctrl+O
    {57602, "shapes 1 and 8 selected", "document sample.kbt -> none"},  // menu > &File > &Close
    {57603, "shape 1 selected, nudged", "modified yes -> no; file sample.kbt written: the template"},  // menu > &File > &Save Ctrl+S
    {41059, "shapes 1 and 8 selected", "file dialog: Save As"},  // menu > &File > E&xport...
    {41152, "shapes 1 and 8 selected", "file dialog: Save As"},  // menu > &File > Sa&ve Selected...	Ctrl+T
    {57604, "shapes 1 and 8 selected", "file dialog: Save As"},  // menu > &File > Save &As...
    {57605, "shapes 1 and 8 selected", "dialog 3434 \"Printer Setup\""},  // menu > &File > Page Set&up...
    {57633, "shapes 1 and 8 selected", "check 41124 on -> off; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> ; selection 2 -> 0; shapes 8 -> 0; undo no -> yes"},  // menu > &Edit > Erase All
    {57634, "shapes 1 and 8 selected", "clipboard empty -> application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\",image/png"},  // menu > &Edit > &Copy Ctrl+C
    {57635, "shapes 1 and 8 selected", "check 41124 on -> off; clipboard empty -> application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\",image/png; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7; selection 2 -> 0; shapes 8 -> 6; undo no -> yes"},  // menu > &Edit > Cu&t Ctrl+X
    {57637, "shapes 1 and 8 selected, copied", "modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s1,s2,s3,s4,s5,s6,s7,s8,new1,new2; shapes 8 -> 10; undo no -> yes"},  // menu > &Edit > &Paste Ctrl+V
    {57642, "shapes 1 and 8 selected", "selection 2 -> 8"},  // menu > &Edit > Select &All Ctrl+A
    {57643, "shape 1 selected, nudged", "shape s1 33,24 576x36 -> 32,24 576x36; undo yes -> no"},  // menu > &Edit > &Undo Ctrl+Z
    {57644, "shape 1 selected, nudged and undone", "shape s1 32,24 576x36 -> 33,24 576x36; undo no -> yes"},  // menu > &Edit > &Redo Ctrl+Y
    {57665, "nothing selected", "", "Exit ends the program"},  // menu > &File > E&xit
};

TEST_F(DesignerComposition, EveryCommandHasExactlyTheEffectOfItsRow)
{
    ASSERT_NE(View(), nullptr);
    // Every command of the menu bar (with its pop-ups), the toolbox, both canvas menus and the
    // frame's keys.
    std::map<UINT, std::string> commands;
    const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME);
    ASSERT_NE(pBar, nullptr);
    std::function<void(const std::vector<AFX_MENU_ITEM>&, const std::string&)> collect =
        [&](const std::vector<AFX_MENU_ITEM>& items, const std::string& where) {
            for (const AFX_MENU_ITEM& item : items) {
                if (item.nFlags & MF_POPUP)
                    collect(item.items, where + " > " + U8(item.strText));
                else if (item.nID)
                    commands.emplace(item.nID, where + " > " + U8(item.strText));
            }
        };
    collect(*pBar, "menu");
    for (const DesignerCommand& t : DesignerTools())
        commands.emplace(t.nID, "toolbox " + U8(CString(t.pszCaption)));
    CDesignerView* pView = View();
    for (int nSelected : {0, 1}) {
        pView->ClearSelectionAndRefresh();
        if (nSelected)
            pView->SelectShapeAlone(pView->GetCurrentModel()->GetShapeAt(0));
        CMenu* pMenu = pView->GetCanvasMenu();
        ASSERT_NE(pMenu, nullptr);
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
            if (const UINT nID = pMenu->GetMenuItemID(static_cast<int>(i)); nID && nID != static_cast<UINT>(-1))
                commands.emplace(nID, nSelected ? "shape menu" : "page menu");
    }
    const std::vector<ACCEL>* pKeys = AfxGetAccelerators(LoadAccelerators(nullptr, IDR_DESIGNER_FRAME));
    ASSERT_NE(pKeys, nullptr);
    for (const ACCEL& key : *pKeys)
        commands.emplace(key.cmd, "key Ctrl+" + std::string(1, static_cast<char>(key.key)));
    std::vector<UINT> ids;
    for (const auto& [nID, where] : commands)
        ids.push_back(nID);

    std::map<UINT, const SweepRow*> rows;
    for (const SweepRow& row : kDesignerCommands)
        EXPECT_TRUE(rows.emplace(row.nID, &row).second) << "two rows of " << row.nID;
    std::string strUnlisted;
    for (const auto& [nID, where] : commands)
        if (!rows.count(nID))
            strUnlisted += "\n  " + std::to_string(nID) + " (" + where + ")";
    EXPECT_TRUE(strUnlisted.empty()) << "commands the table does not list:" << strUnlisted;

    // With a default queue the sample's page has that queue's paper.
    CString strDefaultPrinter;
    const bool bPrinter = GetDefaultPrinterName(strDefaultPrinter) && !strDefaultPrinter.IsEmpty();
    // QV_DUMP_TABLE=1 prints every command's row as the program does it now.
    const bool bDump = std::getenv("QV_DUMP_TABLE") != nullptr;
    for (const auto& [nID, where] : commands) {
        auto it = rows.find(nID);
        if (bDump ? nID == ID_APP_EXIT : (it == rows.end() || it->second->pszSkip))
            continue;
        // An unlisted command is dumped from a start of two selected shapes.
        const std::string strStart = it != rows.end() ? it->second->pszStart : "shapes 1 and 8 selected";
        SCOPED_TRACE(std::to_string(nID) + " (" + where + ")");
        Reopen();
        CDesignerFrame* pFrame = Frame();
        pView = View();
        ASSERT_NE(pView, nullptr);
        ASSERT_NO_FATAL_FAILURE(StartFrom(strStart, pView));
        // A save writes what the template's own writer makes of the document.
        std::map<std::string, std::string> digestNames;
        if (CDesignerDoc* pDoc = Doc()) {
            const std::string strReference = m_dir / "reference.out";
            const BOOL bModified = pDoc->GetTemplate().IsModified();
            if (pDoc->GetTemplate().SaveToFile(CString::FromUtf8(strReference)))
                digestNames[SweepDigest(strReference)] = "the template";
            pDoc->GetTemplate().SetModified(bModified);
            std::filesystem::remove(strReference);
        }
        const CmdState state = StateOf(pFrame, nID);
        std::string strEffect;
        if (state == CmdState::NoHandler) {
            strEffect = "no handler";
        } else if (state == CmdState::Disabled) {
            strEffect = "disabled";
        } else {
            ShapeLabels labels;
            const SweepState before = Snapshot(pFrame, pView, Doc(), m_dir.path(), ids, labels);
            const std::vector<std::string> steps = SweepSteps([&](std::vector<std::string>&) {
                pFrame->SendMessage(WM_COMMAND, nID);
                Pump();
            });
            const std::string strChange =
                SweepDifference(before, Snapshot(Frame(), View(), Doc(), m_dir.path(), ids, labels), digestNames, m_dir.path());
            strEffect = SweepJoin(steps, strChange);
        }
        if (bDump) {
            std::string quoted;
            for (char c : strEffect)
                quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
            std::printf("    {%u, \"%s\", \"%s\"},  // %s\n", nID, strStart.c_str(), quoted.c_str(), where.c_str());
        } else {
            EXPECT_EQ(strEffect, bPrinter && it->second->pszWithPrinter ? it->second->pszWithPrinter : it->second->pszEffect)
                << "from " << strStart;
        }
    }
}

}  // namespace

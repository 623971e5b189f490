// The designer's command table: every command of its menus, toolbox, canvas menus and keys has
// one row with the state it starts from and its exact effect (the dialogs it opens with their
// template id and title, the shapes, selection, zoom, checks and files it changes), pressed
// in the program as it composes itself.
#include "../support/designer_app.h"
#include "../support/command_table.h"
#include "../support/tempfolder.h"

#include "designerapp.h"
#include "designercommands.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designercreatesteps.h"
#include "designerkinds.h"
#include "designerview.h"

#include "dockpane.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "page/fohelpline.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "printercaps.h"
#include "shape/fodrawshape.h"
#include "wnd_p.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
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
    void TearDown() override { DsEndApp(m_app); }
    CDesignerFrame* Frame() const { return DsFrame(*m_app); }
    CDesignerChildFrame* Child() const { return DsActiveChild(*m_app); }
    CDesignerView* View() const { return DsActiveView(*m_app); }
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
                // A table's rows and columns, and its cells (a merged range is one: the slot of
                // its first row and column).
                if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
                    int nCells = 0;
                    for (int r = 0; r < pTable->GetRowCount(); ++r)
                        for (int c = 0; c < pTable->GetColumnCount(); ++c)
                            if (const CFOPTableCell* pCell = pTable->GetCell(r, c))
                                nCells += pCell->m_nRow == r && pCell->m_nCol == c;
                    v["table " + it->second] = std::to_string(pTable->GetRowCount()) + "x" +
                                               std::to_string(pTable->GetColumnCount()) + ", " +
                                               std::to_string(nCells) + " cells";
                }
                strOrder += (strOrder.empty() ? "" : ",") + it->second;
            }
            v["order"] = strOrder;
            int nLocked = 0;
            for (int i = 0; i < pModel->GetHelpLineCount(); ++i)
                nLocked += pModel->GetHelpLineAt(i)->m_bLocked ? 1 : 0;
            v["guides"] = std::to_string(pModel->GetHelpLineCount()) + " (" + std::to_string(nLocked) + " locked)";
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
// primary one), "new rectangle selected" (one added last), then any of ", grouped", ", rectangle tool" (armed), ", ruler in cm", ", copied", ", zoom
// Z%", ", nudged" (the selection moved by the right arrow key), ", nudged and undone", ", typing"
// (an "x" typed into the selected text), ", first two cells selected" (of the selected table),
// and ", guide under the pointer" (a horizontal guide at
// y 400 pressed with the right button; ", locked" after it locks the guide).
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
    } else if (strStart.rfind("new rectangle selected", 0) == 0) {
        // A rectangle of the page's factory, the page's last shape.
        pModel->AddNewShape(30, CRect(100, 600, 220, 660), CString());
        pView->SelectShapeAlone(pModel->GetShapeAt(pModel->GetShapeCount() - 1));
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
    if (strStart.find(", typing") != std::string::npos)
        static_cast<CFOViewCore*>(pView)->OnChar('x', 1, 0);
    if (strStart.find(", first two cells selected") != std::string::npos) {
        auto* pTable = dynamic_cast<CFOPTableShape*>(pView->GetFirstSelected());
        ASSERT_NE(pTable, nullptr) << strStart;
        pTable->ClearSelection();
        pTable->GetCell(0, 0)->m_bSelected = TRUE;
        pTable->GetCell(0, 1)->m_bSelected = TRUE;
    }
    if (strStart.find(", guide under the pointer") != std::string::npos) {
        pModel->AddHelpLine(new CFOPHelpLine(2, CPoint(0, 400)));
        CPoint at(200, 400);
        pView->LPtoDPPoint(&at);
        static_cast<CFOViewCore*>(pView)->OnRButtonDown(MK_RBUTTON, at);
        static_cast<CFOViewCore*>(pView)->OnRButtonUp(0, at);
        if (strStart.find(", locked") != std::string::npos)
            pFrame->SendMessage(WM_COMMAND, 41194);
    }
    Pump();
}

const SweepRow kDesignerCommands[] = {
    {32777, "shapes 1 and 8 selected", "dialog 3623 \"Repetition Options\""},  // menu > &File > &Repetition...
    {33001, "shapes 1 and 8 selected", "dialog 3430 \"Insert Data Fields\""},  // menu > &Data > Data Field...
    {33002, "shapes 1 and 8 selected", "dialog 3430 \"Insert User Variable\""},  // menu > &Data > User Variable...
    {33003, "shapes 1 and 8 selected", "dialog 3430 \"Insert Global Variable\""},  // menu > &Data > System Variable...
    {33010, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; modified no -> yes; pages 1 -> 2"},  // menu > &Insert > New Page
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
    {41028, "shapes 1 and 8 selected", "check 41310 on -> off; check 41313 on -> off; check 41314 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Order > Group
    {41029, "shapes 1 and 8 selected, grouped", "check 41310 off -> on; check 41313 off -> on; check 41314 on -> off; order s1,s2,s3,s4,s5,s6,s7 -> s1,s2,s3,s4,s5,s6,new1,new2; selection 1 -> 2; shapes 7 -> 8"},  // menu > &Order > Ungroup
    {41030, "shapes 1 and 8 selected", "dialog 28047 \"Components List [8]\""},  // menu > &Page > Shapes List...
    {41031, "shape 1 selected", "message box: Sorry! No custom property."},  // menu > F&ormat > Custom Properties...
    {41033, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,190 576x36; undo no -> yes"},  // menu > &Arrange > Same Size
    {41034, "shapes 1 and 8 selected", "check 41034 off -> on"},  // menu > &Order > Tab Order
    {41036, "shapes 1 and 8 selected", "check 41036 off -> on; check 41057 on -> off"},  // menu > &Insert > Static Text Box
    {41038, "shapes 1 and 8 selected", "check 41038 off -> on; check 41057 on -> off"},  // menu > &Insert > Frame
    {41039, "shapes 1 and 8 selected", "check 41039 off -> on; check 41057 on -> off"},  // menu > T&ools > Hyper Link
    {41056, "shapes 1 and 8 selected", "check 41056 off -> on; check 41057 on -> off"},  // menu > &Insert > Load Image File
    {41057, "nothing selected, rectangle tool", "check 41057 off -> on; check 41095 on -> off"},  // menu > &Insert > Select
    {41058, "shapes 1 and 8 selected", "dialog 28043 \"Grid\""},  // menu > &View > Grid Properties...
    {41059, "shapes 1 and 8 selected", "file dialog: Export"},  // menu > &File > E&xport...
    {41070, "shapes 1 and 8 selected", "check 41057 on -> off; check 41070 off -> on"},  // menu > &Insert > Ellipse
    {41082, "shapes 1 and 8 selected", "check 41057 on -> off; check 41082 off -> on"},  // menu > &Insert > Line
    {41083, "shapes 1 and 8 selected", "check 41057 on -> off; check 41083 off -> on"},  // menu > &Insert > Polyline
    {41084, "shapes 1 and 8 selected", "check 41057 on -> off; check 41084 off -> on"},  // menu > &Insert > Arrow Line
    {41085, "shapes 1 and 8 selected", "check 41057 on -> off; check 41085 off -> on"},  // menu > &Insert > Polygon
    {41086, "shapes 1 and 8 selected", "check 41057 on -> off; check 41086 off -> on"},  // menu > &Insert > Bezier Line
    {41089, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 31,24 576x36; shape s8 354,190 260x78 -> 353,190 260x78; undo no -> yes"},  // menu > &Arrange > Nudge Left	Left
    {41090, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 33,24 576x36; shape s8 354,190 260x78 -> 355,190 260x78; undo no -> yes"},  // menu > &Arrange > Nudge Right	Right
    {41091, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 32,23 576x36; shape s8 354,190 260x78 -> 354,189 260x78; undo no -> yes"},  // menu > &Arrange > Nudge Up	Up
    {41092, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 32,25 576x36; shape s8 354,190 260x78 -> 354,191 260x78; undo no -> yes"},  // menu > &Arrange > Nudge Down	Down
    {41093, "shapes 1 and 8 selected", "check 41057 on -> off; check 41093 off -> on"},  // menu > T&ools > Close Bezier Line
    {41094, "shapes 1 and 8 selected", "check 41094 off -> on"},  // menu > T&ools > Auto Pan
    {41095, "shapes 1 and 8 selected", "check 41057 on -> off; check 41095 off -> on"},  // menu > &Insert > Rectangle
    {41096, "shapes 1 and 8 selected", "check 41096 on -> off; modified no -> yes"},  // menu > &View > Margin Line
    {41098, "shapes 1 and 8 selected", "dialog 28516 \"Text Properties\""},  // menu > F&ormat > Text Properties...
    {41111, "shapes 1 and 8 selected", "dialog 28073 \"Line Properties\""},  // menu > F&ormat > Line Properties...
    {41112, "shapes 1 and 8 selected", "dialog 28025 \"Fill Properties\""},  // menu > F&ormat > Fill Properties...
    {41113, "shapes 1 and 8 selected", "dialog 28028 \"Page Number\""},  // menu > &Page > Page Number...
    {41114, "shapes 1 and 8 selected", "dialog 28075 \"Shadow Properties\""},  // menu > F&ormat > Shadow...
    {41115, "shapes 1 and 8 selected", "dialog 28076 \"Bullets List\""},  // menu > F&ormat > Bullets...
    {41116, "shapes 1 and 8 selected", "angle s1 0 -> 1800; angle s8 0 -> 1800; modified no -> yes; shape s1 32,24 576x36 -> 38,24 576x36; shape s8 354,190 260x78 -> 32,190 260x78; undo no -> yes"},  // menu > &Arrange > Flip Horizontal
    {41117, "shapes 1 and 8 selected", "modified no -> yes; shape s1 32,24 576x36 -> 32,232 576x36; shape s8 354,190 260x78 -> 354,24 260x78; undo no -> yes"},  // menu > &Arrange > Flip Vertical
    {41118, "shape 1 selected", "disabled"},  // menu > &Arrange > Rotate Left (a text without frame handles does not turn; -90 degrees: DesignerTest.RotateCommandsTurnWhatCanTurnAndAreDisabledElsewhere)
    {41119, "shape 1 selected", "disabled"},  // menu > &Arrange > Rotate Right (likewise; +90 degrees there)
    {41120, "new rectangle selected", "check 41120 on -> off"},  // menu > &Handle Modes > Free Rotate
    {41121, "shapes 1 and 8 selected", "check 41121 off -> on"},  // shape menu
    {41122, "shapes 1 and 8 selected", "check 41011 on -> off; check 41057 on -> off; check 41096 on -> off; check 41122 on -> off; check 41124 on -> off; check 41189 on -> off; check 41265 on -> off; check 41295 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off"},  // menu > T&ools > Design Mode
    {41123, "shapes 1 and 8 selected", "check 41123 off -> on; check 41124 on -> off; modified no -> yes; undo no -> yes"},  // menu > F&ormat > Lock
    {41124, "shapes 1 and 8 selected", "modified no -> yes; undo no -> yes"},  // menu > F&ormat > Unlock
    {41125, "shapes 1 and 8 selected", "check 41125 off -> on; check 41127 on -> off; zoom 100% -> 50%"},  // menu > &View > Zoom 50%
    {41126, "shapes 1 and 8 selected", "check 41126 off -> on; check 41127 on -> off; zoom 100% -> 75%"},  // menu > &View > Zoom 75%
    {41127, "shapes 1 and 8 selected, zoom 50%", "check 41125 on -> off; check 41127 off -> on; zoom 50% -> 100%"},  // menu > &View > True Size
    {41128, "shapes 1 and 8 selected", "check 41127 on -> off; check 41128 off -> on; zoom 100% -> 150%"},  // menu > &View > Zoom 150%
    {41129, "shapes 1 and 8 selected", "check 41127 on -> off; check 41129 off -> on; zoom 100% -> 200%"},  // menu > &View > Zoom 200%
    {41132, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 95%"},  // menu > &View > Zoom -25%
    {41133, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 105%"},  // menu > &View > Zoom +25%
    {41138, "shapes 1 and 8 selected", "check 41057 on -> off; check 41138 off -> on"},  // menu > T&ools > Two Points Bezier Line
    {41139, "shapes 1 and 8 selected", "check 41057 on -> off; check 41139 off -> on"},  // menu > &Insert > Free Line
    {41140, "shapes 1 and 8 selected", "check 41057 on -> off; check 41140 off -> on"},  // menu > T&ools > Free Close Line
    {41141, "shapes 1 and 8 selected", "check 41141 on -> off"},  // menu > &View > Snap to Grid
    {41143, "shapes 1 and 8 selected", "check 41057 on -> off; check 41143 off -> on"},  // menu > T&ools > Cross Line
    {41144, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 64%", nullptr,
     "check 41127 on -> off; zoom 100% -> 62%"},  // menu > &View > Page Size
    {41145, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 115%", nullptr,
     "check 41127 on -> off; zoom 100% -> 116%"},  // menu > &View > Page Width
    {41146, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 64%", nullptr,
     "check 41127 on -> off; zoom 100% -> 62%"},  // menu > &View > Page Height
    {41147, "shapes 1 and 8 selected", "check 41127 on -> off; zoom 100% -> 7%"},  // menu > &View > Fit Selection
    {41148, "shapes 1 and 8 selected", "check 41148 off -> on"},  // menu > &View > Within Rect
    {41151, "shapes 1 and 8 selected", "check 41151 on -> off"},  // menu > &View > Ports
    {41152, "shapes 1 and 8 selected", "file dialog: Export"},  // menu > &File > Sa&ve Selected...	Ctrl+T
    {41154, "shapes 1 and 8 selected", "file dialog: Open"},  // menu > &File > Open Appen&d...
    {41155, "shapes 1 and 8 selected", "check 41057 on -> off; check 41155 off -> on"},  // menu > &Insert > Normal Link
    {41156, "shapes 1 and 8 selected", "check 41057 on -> off; check 41156 off -> on"},  // menu > T&ools > Corner Link
    {41157, "shapes 1 and 8 selected", "check 41057 on -> off; check 41157 off -> on"},  // menu > T&ools > UpRight Link
    {41158, "shapes 1 and 8 selected", "check 41057 on -> off; check 41158 off -> on"},  // menu > T&ools > Bezier Link
    {41159, "shapes 1 and 8 selected", "check 41057 on -> off; check 41159 off -> on"},  // menu > T&ools > Circle
    {41160, "shapes 1 and 8 selected", "check 41057 on -> off; check 41160 off -> on"},  // menu > T&ools > Upright Rect
    {41161, "shapes 1 and 8 selected", "check 41057 on -> off; check 41161 off -> on"},  // menu > T&ools > Normal Link (one arrow)
    {41162, "shapes 1 and 8 selected", "check 41057 on -> off; check 41162 off -> on"},  // menu > T&ools > Normal Link (two arrows)
    {41163, "shapes 1 and 8 selected", "check 41057 on -> off; check 41163 off -> on"},  // menu > T&ools > Corner Link (one arrow)
    {41164, "shapes 1 and 8 selected", "check 41057 on -> off; check 41164 off -> on"},  // menu > T&ools > Corner Link (two arrows)
    {41165, "shapes 1 and 8 selected", "check 41057 on -> off; check 41165 off -> on"},  // menu > T&ools > UpRight Link (one arrow)
    {41166, "shapes 1 and 8 selected", "check 41057 on -> off; check 41166 off -> on"},  // menu > T&ools > UpRight Link (two arrows)
    {41167, "shapes 1 and 8 selected", "check 41057 on -> off; check 41167 off -> on"},  // menu > T&ools > Bezier Link (one arrow)
    {41168, "shapes 1 and 8 selected", "check 41057 on -> off; check 41168 off -> on"},  // menu > T&ools > Bezier Link (two arrows)
    {41172, "shapes 1 and 8 selected", "check 41057 on -> off; check 41172 off -> on"},  // menu > &Insert > RoundRect
    {41173, "shapes 1 and 8 selected", "check 41057 on -> off; check 41173 off -> on"},  // menu > &Insert > Dimension Line
    {41174, "shapes 1 and 8 selected", "check 41057 on -> off; check 41124 on -> off; check 41174 off -> on; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; selection 2 -> 0"},  // menu > &Insert > Port
    {41175, "shapes 1 and 8 selected", "dialog 28421 \"Protection Options\""},  // menu > F&ormat > Edit protection properties...
    {41176, "shapes 1 and 8 selected", "check 41176 on -> off"},  // menu > &View > Glue to Handles
    {41179, "shapes 1 and 8 selected", "check 41057 on -> off; check 41179 off -> on"},  // menu > &Insert > Table
    {41180, "nothing selected, ruler in cm", "check 41180 off -> on; check 41181 on -> off"},  // menu > &View > Ruler > &Inches
    {41181, "shapes 1 and 8 selected", "check 41180 on -> off; check 41181 off -> on"},  // menu > &View > Ruler > &Centimeters
    {41183, "shapes 1 and 8 selected", "check 41180 on -> off; check 41183 off -> on"},  // menu > &View > Ruler > &Millimeters
    {41185, "shapes 1 and 8 selected", "check 41057 on -> off; check 41185 off -> on"},  // menu > T&ools > Multiple Select
    {41186, "shapes 1 and 8 selected", "check 41057 on -> off; check 41186 off -> on"},  // menu > &Insert > Arc
    {41187, "shapes 1 and 8 selected", "check 41057 on -> off; check 41187 off -> on"},  // menu > &Insert > Pie
    {41188, "nothing selected, guide under the pointer", "guides 1 (0 locked) -> 0 (0 locked)"},  // menu > &Grid and Guides > Delete Snap Line
    {41189, "shapes 1 and 8 selected", "check 41189 on -> off"},  // menu > &Grid and Guides > Snap Line
    {41190, "shapes 1 and 8 selected", "check 41057 on -> off; check 41190 off -> on"},  // menu > &Insert > Chord
    {41191, "shapes 1 and 8 selected", "check 41057 on -> off; check 41191 off -> on"},  // menu > T&ools > Arc2
    {41192, "shape 1 selected", "check 41192 off -> on"},  // menu > &Handle Modes > Free Mirror
    {41194, "nothing selected, guide under the pointer", "guides 1 (0 locked) -> 1 (1 locked)"},  // menu > &Grid and Guides > Lock Snap Line
    {41195, "nothing selected, guide under the pointer, locked", "guides 1 (1 locked) -> 1 (0 locked)"},  // menu > &Grid and Guides > Unlock Snap Line
    {41196, "shapes 1 and 8 selected", "dialog 29174 \"Position and Size\""},  // menu > F&ormat > Position and Size...
    {41197, "shapes 1 and 8 selected", "check 41197 off -> on"},  // menu > T&ools > Drag And Drop
    {41198, "shapes 1 and 8 selected", "dialog 29179 \"Assign to Layer\""},  // menu > &Layers > Assign to Layer...
    {41199, "shapes 1 and 8 selected", "dialog 29178 \"Layer List\""},  // menu > &Layers > Layers Properties...
    {41200, "shapes 1 and 8 selected", "check 41120 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Point Editing > Combine
    {41201, "shapes 1 and 8 selected", "check 41120 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Point Editing > Merge
    {41204, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Dismantle
    {41205, "shapes 1 and 8 selected", "check 41120 off -> on; check 41121 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1,new2; undo no -> yes"},  // menu > &Point Editing > To Bezier Curve
    {41206, "shapes 1 and 8 selected", "check 41120 off -> on; check 41121 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1,new2; undo no -> yes"},  // menu > &Point Editing > To Polygon
    {41207, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7; selection 2 -> 0; shapes 8 -> 6; undo no -> yes"},  // menu > &Point Editing > Intersect
    {41208, "shapes 1 and 8 selected", "check 41120 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Point Editing > Subtract
    {41214, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Connect Lines
    {41215, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Break Line
    {41218, "shapes 1 and 8 selected", "disabled"},  // menu > &Order > Close Object
    {41219, "shapes 1 and 8 selected", "check 41219 off -> on"},  // menu > &Order > In Front of Object
    {41220, "shapes 1 and 8 selected", "check 41220 off -> on"},  // menu > &Order > Behind Object
    {41223, "shape 1 selected", "message box: This operate need all the shapes must be path shape, do you need to convert them now?"},  // menu > &Handle Modes > Shear
    {41224, "shapes 1 and 8 selected", "order s1,s2,s3,s4,s5,s6,s7,s8 -> s8,s2,s3,s4,s5,s6,s7,s1; undo no -> yes"},  // menu > &Order > Reverse Order
    {41225, "shapes 1 and 8 selected", "check 41225 on -> off"},  // menu > &View > Snap to Helplines
    {41226, "shapes 1 and 8 selected", "check 41226 on -> off"},  // menu > &Snap > Glue to Vertices
    {41228, "shapes 1 and 8 selected", "check 41228 on -> off"},  // menu > &Snap > Glue to Intersect Point
    {41229, "shapes 1 and 8 selected", "check 41229 off -> on"},  // menu > T&ools > First Point As Center
    {41230, "shapes 1 and 8 selected", "check 41057 on -> off; check 41230 off -> on"},  // menu > &Insert > Caption
    {41231, "shapes 1 and 8 selected", "check 41057 on -> off; check 41231 off -> on"},  // menu > &Insert > Rect Callout
    {41232, "shapes 1 and 8 selected", "check 41057 on -> off; check 41232 off -> on"},  // menu > T&ools > Round Rectangle Callout
    {41233, "shapes 1 and 8 selected", "check 41057 on -> off; check 41233 off -> on"},  // menu > &Insert > Cloud Callout
    {41234, "shapes 1 and 8 selected", "check 41057 on -> off; check 41234 off -> on"},  // menu > T&ools > Horizontal Dimension Line
    {41235, "shapes 1 and 8 selected", "check 41057 on -> off; check 41235 off -> on"},  // menu > T&ools > Vertical Dimension Line
    {41236, "shapes 1 and 8 selected", "check 41057 on -> off; check 41236 off -> on"},  // menu > T&ools > Radius Dimension Line
    {41238, "shapes 1 and 8 selected", "check 41057 on -> off; check 41238 off -> on"},  // menu > T&ools > Double Line
    {41239, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7; selection 2 -> 0; shapes 8 -> 6; undo no -> yes"},  // menu > &Order > Send to Background
    {41240, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Add Point
    {41241, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Delete Point
    {41242, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > To Line
    {41243, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > To Curve
    {41244, "shapes 1 and 8 selected", "disabled"},  // menu > &Point Editing > Ripup Point
    {41248, "shapes 1 and 8 selected", "check 41057 on -> off; check 41248 off -> on"},  // menu > &Insert > Turn Corner Link
    {41249, "shapes 1 and 8 selected", "check 41057 on -> off; check 41249 off -> on"},  // menu > T&ools > Break Link Line
    {41250, "shapes 1 and 8 selected", "check 41057 on -> off; check 41250 off -> on"},  // menu > T&ools > Ellipse Select
    {41251, "shapes 1 and 8 selected", "check 41180 on -> off; check 41251 off -> on"},  // menu > &View > Ruler > &Feets
    {41252, "shapes 1 and 8 selected", "check 41180 on -> off; check 41252 off -> on"},  // menu > &View > Ruler > &Meters
    {41265, "shapes 1 and 8 selected", "check 41265 on -> off"},  // menu > T&ools > &Allow main object
    {41266, "shapes 1 and 8 selected", "disabled"},  // menu > &Arrange > Automatic Link
    {41267, "shapes 1 and 8 selected", "check 41124 on -> off; check 41267 off -> on; check 41268 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; order s1,s2,s3,s4,s5,s6,s7,s8 -> ; selection 2 -> 0; shapes 8 -> 0"},  // menu > &Page > Master Page
    {41268, "shapes 1 and 8 selected", ""},  // menu > &Page > Normal Page (the page is shown already)
    {41269, "shapes 1 and 8 selected", "check 41057 on -> off; check 41269 off -> on"},  // menu > T&ools > Rich Format Text
    {41270, "shapes 1 and 8 selected", "dialog 29230 \"Word Art Setting\""},  // menu > &Insert > Fontwork...
    {41271, "shape 1 selected", "message box: This operate need all the shapes must be path shape, do you need to convert them now?"},  // menu > &Handle Modes > Bending
    {41273, "shapes 1 and 8 selected", "check 41310 on -> off; check 41313 on -> off; check 41314 off -> on; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7,new1; selection 2 -> 1; shapes 8 -> 7; undo no -> yes"},  // menu > &Order > Make SubGraph
    {41274, "shapes 1 and 8 selected", "disabled"},  // menu > &Order > Ungroup SubGraph
    {41287, "shapes 1 and 8 selected", "disabled"},  // menu > F&ormat > Port Properties...
    {41288, "shapes 1 and 8 selected", "check 41057 on -> off; check 41288 off -> on"},  // menu > T&ools > New Bezier Line
    {41289, "shapes 1 and 8 selected", "dialog 28427 \"Insert Table\""},  // menu > &Insert > Insert Table...
    {41291, "shapes 1 and 8 selected", "disabled"},  // menu > &Arrange > Reroute Automatically
    {41293, "shapes 1 and 8 selected", "check 41293 off -> on"},  // menu > &Snap > Glue to Aid Line
    {41294, "shapes 1 and 8 selected", "check 41294 off -> on"},  // menu > &Snap > Glue to Snap Line
    {41295, "shapes 1 and 8 selected", "check 41295 on -> off"},  // menu > &Snap > Freeform Drawing
    {41296, "shapes 1 and 8 selected", "check 41057 on -> off; check 41296 off -> on"},  // menu > T&ools > Curve Link
    {41297, "shapes 1 and 8 selected", "check 41057 on -> off; check 41297 off -> on"},  // menu > T&ools > Round Corner Link
    {41298, "shapes 1 and 8 selected", ""},  // menu > &Point Editing > Smooth Edit
    {41299, "shapes 1 and 8 selected", "check 41057 on -> off; check 41299 off -> on"},  // menu > T&ools > Arc Link
    {41309, "shape 1 selected", "check 41309 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > &Strikeout
    {41310, "shape 1 selected", "check 41310 on -> off; modified no -> yes; undo no -> yes"},  // menu > &Text Format > &Bold	Ctrl+B
    {41311, "shape 1 selected", "check 41311 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > &Italic	Ctrl+I
    {41312, "shape 1 selected", "check 41312 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > &Underline	Ctrl+U
    {41313, "shape 1 selected", "modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Left
    {41314, "shape 1 selected", "check 41313 on -> off; check 41314 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Center
    {41315, "shape 1 selected", "check 41313 on -> off; check 41315 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Right
    {41316, "shape 1 selected", "check 41316 off -> on; check 41317 on -> off; modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Top
    {41317, "shape 1 selected", "modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Middle
    {41318, "shape 1 selected", "check 41317 on -> off; check 41318 off -> on; modified no -> yes; undo no -> yes"},  // menu > &Text Format > Text Bottom
    {41319, "shape 1 selected", "modified no -> yes; undo no -> yes"},  // menu > &Text Format > Larger Font	Ctrl+]
    {41320, "shape 1 selected", "modified no -> yes; undo no -> yes"},  // menu > &Text Format > Smaller Font	Ctrl+[
    {41321, "shapes 1 and 8 selected", "check 41057 on -> off; check 41121 off -> on; check 41321 off -> on"},  // menu > T&ools > Path Line
    {41322, "shapes 1 and 8 selected", "check 41057 on -> off; check 41121 off -> on; check 41322 off -> on"},  // menu > T&ools > Path Polygon
    {41323, "shape 8 selected, first two cells selected", "dialog 28516 \"Text Properties\""},  // menu > Ta&ble > Cell Font...
    {41324, "shape 8 selected, first two cells selected", "dialog 28025 \"Fill Properties\""},  // menu > Ta&ble > Cell Fill...
    {41325, "shape 8 selected, first two cells selected", "table s8 3x2, 6 cells -> 3x4, 8 cells; undo no -> yes"},  // menu > Ta&ble > Split Cells
    {41326, "shape 8 selected, first two cells selected", "table s8 3x2, 6 cells -> 3x2, 5 cells; undo no -> yes"},  // menu > Ta&ble > Merge Cells
    {41327, "shape 8 selected, first two cells selected", "shape s8 354,190 260x78 -> 354,190 260x100; table s8 3x2, 6 cells -> 4x2, 8 cells; undo no -> yes"},  // menu > Ta&ble > Insert Row Before
    {41328, "shape 8 selected, first two cells selected", "shape s8 354,190 260x78 -> 354,190 260x100; table s8 3x2, 6 cells -> 4x2, 8 cells; undo no -> yes"},  // menu > Ta&ble > Insert Row After
    {41329, "shape 8 selected, first two cells selected", "shape s8 354,190 260x78 -> 354,190 320x78; table s8 3x2, 6 cells -> 3x3, 9 cells; undo no -> yes"},  // menu > Ta&ble > Insert Column Before
    {41330, "shape 8 selected, first two cells selected", "check 41310 on -> off; check 41313 on -> off; check 41315 off -> on; shape s8 354,190 260x78 -> 354,190 320x78; table s8 3x2, 6 cells -> 3x3, 9 cells; undo no -> yes"},  // menu > Ta&ble > Insert Column After
    {41331, "shape 8 selected, first two cells selected", "check 41310 on -> off; check 41313 on -> off; check 41314 off -> on; shape s8 354,190 260x78 -> 354,190 260x56; table s8 3x2, 6 cells -> 2x2, 4 cells; undo no -> yes"},  // menu > Ta&ble > Delete Rows
    {41332, "shape 8 selected, first two cells selected", "check 41310 on -> off; check 41313 on -> off; check 41314 off -> on; shape s8 354,190 260x78 -> 354,190 12x78; table s8 3x2, 6 cells -> 3x0, 0 cells; undo no -> yes"},  // menu > Ta&ble > Delete Columns
    {41333, "shapes 1 and 8 selected", "check 41057 on -> off; check 41333 off -> on"},  // menu > T&ools > Draw Width Line
    {41334, "shapes 1 and 8 selected", "check 41057 on -> off; check 41334 off -> on"},  // menu > T&ools > Close Spline Line
    {41335, "shape 8 selected, first two cells selected", "dialog 29310 \"Table Cell Border\""},  // menu > Ta&ble > Cell Border...
    {41337, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 608,190 260x78; undo no -> yes"},  // menu > &Arrange > Horizontal Adjacent
    {41338, "shapes 1 and 8 selected", "modified no -> yes; shape s8 354,190 260x78 -> 354,60 260x78; undo no -> yes"},  // menu > &Arrange > Vertical Adjacent
    {41341, "shapes 1 and 8 selected", "check 41180 on -> off; check 41341 off -> on"},  // menu > &View > Ruler > &Pixel
    {57600, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; document sample.kbt -> new; order s1,s2,s3,s4,s5,s6,s7,s8 -> ; selection 2 -> 0; shapes 8 -> 0"},  // menu > &File > &New Ctrl+N
    {57601, "shapes 1 and 8 selected", "file dialog: Open"},  // menu > &File > &Open... Ctrl+O
    {57602, "shapes 1 and 8 selected", "document sample.kbt -> none"},  // menu > &File > &Close
    {57603, "shape 1 selected, nudged", "modified yes -> no; file sample.kbt written: the template"},  // menu > &File > &Save Ctrl+S
    {57604, "shapes 1 and 8 selected", "file dialog: Save As"},  // menu > &File > Save &As...
    {57605, "shapes 1 and 8 selected", "dialog 3434 \"Printer Setup\""},  // menu > &File > Page Set&up...
    {57650, "shapes 1 and 8 selected", ""},  // menu > &Window > &Cascade
    {57651, "shapes 1 and 8 selected", ""},  // menu > &Window > Tile &Horizontally
    {57652, "shapes 1 and 8 selected", ""},  // menu > &Window > Tile &Vertically
    {57632, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7; selection 2 -> 0; shapes 8 -> 6; undo no -> yes"},  // menu > &Edit > &Delete	Del
    {57633, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> ; selection 2 -> 0; shapes 8 -> 0; undo no -> yes"},  // menu > &Edit > Erase All
    {57634, "shapes 1 and 8 selected", "clipboard empty -> application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\",image/png"},  // menu > &Edit > &Copy Ctrl+C
    {57635, "shapes 1 and 8 selected", "check 41124 on -> off; check 41310 on -> off; check 41313 on -> off; check 41317 on -> off; clipboard empty -> application/x-qt-windows-mime;value=\"Drovik Enterprise Shape\",image/png; modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s2,s3,s4,s5,s6,s7; selection 2 -> 0; shapes 8 -> 6; undo no -> yes"},  // menu > &Edit > Cu&t Ctrl+X
    {57637, "shapes 1 and 8 selected, copied", "modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s1,s2,s3,s4,s5,s6,s7,s8,new1,new2; shapes 8 -> 10; undo no -> yes"},  // menu > &Edit > &Paste Ctrl+V
    {57642, "shapes 1 and 8 selected", "selection 2 -> 8"},  // menu > &Edit > Select &All Ctrl+A
    {57643, "shape 1 selected, nudged", "shape s1 33,24 576x36 -> 32,24 576x36; undo yes -> no"},  // menu > &Edit > &Undo Ctrl+Z
    {57644, "shape 1 selected, nudged and undone", "shape s1 32,24 576x36 -> 33,24 576x36; undo no -> yes"},  // menu > &Edit > &Redo Ctrl+Y
    {57665, "nothing selected", "", "Exit ends the program"},  // menu > &File > E&xit

};

// ---- The kinds' commands on the Insert menu, one row each from the kinds table: a kind made
// in the view's centre is one new shape, selected alone, in one undoable step (a metafile's
// kind asks for its file first); a canvas tool of a kind is armed.
// A kind with a creation step asks for its settings first; cancelled, nothing is made.
const char* CreateStepEffect(int nType)
{
    switch (nType) {
    case 611:
    case 616: return "file dialog: Open";
    case 613: return "dialog 33200 \"Amount in Words\"";
    case 614:
    case 620: return "dialog 33200 \"Amount in Digit Boxes\"";
    case 615:
    case 634: return "dialog 33260 \"File by Data Field\"";
    case 627: return "dialog 33220 \"Dynamic Table\"";
    case 629: return "dialog 33240 \"Chart\"";
    case 16: return "dialog 28039 \"Tab Control\"";
    default: return "an unknown creation step";
    }
}

std::vector<SweepRow> KindCommandRows()
{
    static std::vector<std::string> effects;
    std::vector<SweepRow> rows;
    effects.reserve(DesignerKinds().size());
    for (const DesignerKind& k : DesignerKinds()) {
        if (k.way == DesignerKindWay::Placed) {
            rows.push_back({k.nCommand, "shapes 1 and 8 selected",
                            DesignerHasCreateStep(k.nType) ? CreateStepEffect(k.nType)
                            : DesignerKindFileFilter(k.nType)
                                ? "file dialog: Open"
                                : "modified no -> yes; order s1,s2,s3,s4,s5,s6,s7,s8 -> s1,s2,s3,s4,s5,s6,s7,s8,new1; "
                                  "selection 2 -> 1; shapes 8 -> 9; undo no -> yes"});
        } else if (k.way == DesignerKindWay::Drawn) {
            const std::string tool = "check " + std::to_string(k.nCommand) + " off -> on";
            const std::string select = "check 41057 on -> off";
            effects.push_back(k.nCommand < 41057 ? tool + "; " + select : select + "; " + tool);
            rows.push_back({k.nCommand, "shapes 1 and 8 selected", effects.back().c_str()});
        }
    }
    return rows;
}
// ---- end of the kinds' rows

// A menu item's or tool's name: without its key (after a tab), its "&" and a trailing "...".
std::string CommandName(const CString& s)
{
    std::string n;
    for (char c : U8(s).substr(0, U8(s).find('\t')))
        if (c != '&')
            n += c;
    if (n.ends_with("..."))
        n.resize(n.size() - 3);
    return n;
}

// Two names of one command agree: one is the other with words added at its end ("Horizontal
// Dimension" and "Horizontal Dimension Line"), letter case and spaces aside; these commands
// have a second name of their own.
bool NamedAlike(UINT nID, const std::string& a, const std::string& b)
{
    static const std::map<UINT, std::set<std::string>> seconds = {
        {41093, {"Close Bezier Line", "Closed Bezier"}},
        {41215, {"Break Line", "Break to Lines"}},
        {41232, {"Round Rectangle Callout", "Round Callout"}},
        {41238, {"Double Line", "Extension Line"}},
        {41242, {"To Line", "Convert to Line"}},
        {41243, {"To Curve", "Convert to Curve"}},
        {41249, {"Break Link Line", "Break Center Link"}},
        {41288, {"New Bezier Line", "Spline Line"}},
        {41296, {"Curve Link", "Spline Link"}},
        {41297, {"Round Corner Link", "Round Turn Corner Link"}},
        {41333, {"Draw Width Line", "Pipe"}},
    };
    if (const auto it = seconds.find(nID); it != seconds.end())
        return it->second.count(a) != 0 && it->second.count(b) != 0;
    const auto bare = [](const std::string& n) {
        std::string out;
        for (char c : n)
            if (c != ' ')
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string x = bare(a), y = bare(b);
    return x.starts_with(y) || y.starts_with(x);
}

// The names of each command on the menu bar (with its pop-ups), then the toolbox.
std::map<UINT, std::vector<std::string>> BarNames(const std::vector<AFX_MENU_ITEM>& bar)
{
    std::map<UINT, std::vector<std::string>> names;
    std::function<void(const std::vector<AFX_MENU_ITEM>&)> list = [&](const std::vector<AFX_MENU_ITEM>& items) {
        for (const AFX_MENU_ITEM& item : items) {
            if (item.nFlags & MF_POPUP)
                list(item.items);
            else if (item.nID)
                names[item.nID].push_back(CommandName(item.strText));
        }
    };
    list(bar);
    for (const DesignerCommand& t : DesignerTools())
        names[t.nID].push_back(CommandName(CString(t.pszCaption)));
    return names;
}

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
    // A command has one name wherever it stands on the menu bar and the toolbox, so that no item
    // runs another's command.
    for (const auto& [nID, all] : BarNames(*pBar))
        for (const std::string& n : all)
            EXPECT_TRUE(NamedAlike(nID, n, all.front())) << nID << " is \"" << all.front() << "\" and \"" << n << "\"";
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
    // The kinds' rows where the table has none of its own.
    const std::vector<SweepRow> kindRows = KindCommandRows();
    for (const SweepRow& row : kindRows)
        rows.emplace(row.nID, &row);
    // A new kind's rows leave out the checks of the text-format and handle-mode commands: they
    // show the new shape's own font and handles, which differ by kind; those commands' own rows
    // check them.
    std::vector<UINT> kindIds;
    for (UINT nID : ids) {
        bool bShapeState = false;
        for (const DesignerMenu& menu : DesignerMenus())
            if (menu.pszTitle == std::u16string_view(u"&Text Format") || menu.pszTitle == std::u16string_view(u"&Handle Modes"))
                bShapeState = bShapeState || std::any_of(menu.commands.begin(), menu.commands.end(),
                                                         [nID](const DesignerCommand& c) { return c.nID == nID; });
        if (!bShapeState)
            kindIds.push_back(nID);
    }
    ASSERT_EQ(kindIds.size() + 16, ids.size());
    const auto isKindRow = [&kindRows](const SweepRow* pRow) { return pRow >= kindRows.data() && pRow < kindRows.data() + kindRows.size(); };
    std::string strUnlisted;
    for (const auto& [nID, where] : commands)
        if (!rows.count(nID))
            strUnlisted += "\n  " + std::to_string(nID) + " (" + where + ")";
    EXPECT_TRUE(strUnlisted.empty()) << "commands the table does not list:" << strUnlisted;
    // And no row is left over: each is a command the designer shows.
    std::string strUnshown;
    for (const SweepRow& row : kDesignerCommands)
        if (!commands.count(row.nID))
            strUnshown += " " + std::to_string(row.nID);
    EXPECT_TRUE(strUnshown.empty()) << "rows of commands the designer does not show:" << strUnshown;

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
            const std::vector<UINT>& snapIds = it != rows.end() && isKindRow(it->second) ? kindIds : ids;
            const SweepState before = Snapshot(pFrame, pView, Doc(), m_dir.path(), snapIds, labels);
            const std::vector<std::string> steps = SweepSteps([&](std::vector<std::string>&) {
                pFrame->SendMessage(WM_COMMAND, nID);
                Pump();
            });
            const std::string strChange =
                SweepDifference(before, Snapshot(Frame(), View(), Doc(), m_dir.path(), snapIds, labels), digestNames, m_dir.path());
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

// Each item of the canvas's menus (the page's, a shape's, a table's cells', a guide's, the point
// editing one and the ruler's) has the name its command has on the menu bar: a right press never
// runs another command than it reads.
// Each Ctrl key a menu item shows is a key of the frame that runs that item's command, and each
// key of the frame is shown on the item of its command.
TEST_F(DesignerComposition, EachKeyAMenuShowsRunsThatItemsCommand)
{
    const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME);
    ASSERT_NE(pBar, nullptr);
    std::map<std::string, UINT> shown;  // "Ctrl+K" -> command
    std::function<void(const std::vector<AFX_MENU_ITEM>&)> list = [&](const std::vector<AFX_MENU_ITEM>& items) {
        for (const AFX_MENU_ITEM& item : items) {
            if (item.nFlags & MF_POPUP) {
                list(item.items);
                continue;
            }
            const std::string text = U8(item.strText);
            const std::size_t tab = text.find('\t');
            if (item.nID && tab != std::string::npos && text.compare(tab + 1, 5, "Ctrl+") == 0)
                EXPECT_TRUE(shown.emplace(text.substr(tab + 1), item.nID).second) << text << " is shown twice";
        }
    };
    list(*pBar);
    const std::vector<ACCEL>* pKeys = AfxGetAccelerators(LoadAccelerators(nullptr, IDR_DESIGNER_FRAME));
    ASSERT_NE(pKeys, nullptr);
    std::map<std::string, UINT> keys;
    for (const ACCEL& key : *pKeys) {
        ASSERT_EQ(key.fVirt, FVIRTKEY | FCONTROL) << key.cmd;
        const char c = key.key == VK_OEM_4 ? '[' : key.key == VK_OEM_6 ? ']' : static_cast<char>(key.key);
        EXPECT_TRUE(keys.emplace("Ctrl+" + std::string(1, c), key.cmd).second) << "Ctrl+" << c << " twice";
    }
    // The canvas's own key, where it has the focus: the tab order of its shapes.
    EXPECT_TRUE(keys.emplace("Ctrl+D", UINT(41034)).second);
    EXPECT_EQ(keys, shown);
}

TEST_F(DesignerComposition, TheCanvasMenusNameEachCommandAsTheMenuBarDoes)
{
    const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME);
    ASSERT_NE(pBar, nullptr);
    const std::map<UINT, std::vector<std::string>> names = BarNames(*pBar);
    CDesignerView* pView = View();
    ASSERT_NE(pView, nullptr);
    // The items of the menu's commands that the bar names too, with those of its pop-ups.
    const std::function<int(CMenu*)> check = [&](CMenu* pMenu) {
        int nNamed = 0;
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
            if (CMenu* pSub = pMenu->GetSubMenu(static_cast<int>(i))) {
                nNamed += check(pSub);
                continue;
            }
            const UINT nID = pMenu->GetMenuItemID(static_cast<int>(i));
            const auto it = names.find(nID);
            if (it == names.end())
                continue;
            CString strText;
            pMenu->GetMenuString(i, strText, MF_BYPOSITION);
            const std::string n = CommandName(strText);
            EXPECT_TRUE(NamedAlike(nID, n, it->second.front())) << nID << " is \"" << it->second.front() << "\" and \"" << n << "\"";
            ++nNamed;
        }
        return nNamed;
    };
    for (const char* pszStart : {"nothing selected", "shape 1 selected", "shape 8 selected, first two cells selected",
                                 "nothing selected, guide under the pointer"}) {
        SCOPED_TRACE(pszStart);
        ASSERT_NO_FATAL_FAILURE(StartFrom(pszStart, pView));
        CMenu* pMenu = pView->GetCanvasMenu();
        ASSERT_NE(pMenu, nullptr);
        EXPECT_GT(check(pMenu), 0);
    }
    const std::pair<const char*, std::function<CMenu*()>> others[] = {
        {"point editing", [pView] { return pView->GetPointEditMenu(); }},
        {"ruler", [pView] { return pView->GetRulerMenu(); }},
    };
    for (const auto& [pszMenu, get] : others) {
        SCOPED_TRACE(pszMenu);
        CMenu* pMenu = get();
        ASSERT_NE(pMenu, nullptr);
        EXPECT_GT(check(pMenu), 0);
    }
}

// The menu bar's outline as the user sees it: each menu's runs of commands (their number) between
// its separators, and its pop-ups by name with their own outline.
std::string MenuOutline(const QMenu* pMenu)
{
    std::string out;
    int nRun = 0;
    const auto put = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    const auto flush = [&] {
        if (nRun)
            put(std::to_string(nRun));
        nRun = 0;
    };
    for (const QAction* a : pMenu->actions()) {
        if (a->isSeparator()) {
            flush();
            put("|");
        } else if (a->menu()) {
            flush();
            put("[" + a->text().toStdString() + ": " + MenuOutline(a->menu()) + "]");
        } else {
            ++nRun;
        }
    }
    flush();
    return out;
}

// The menu bar groups its commands as laid out: every separator and pop-up where it belongs, none
// at a menu's ends or twice in a row.
TEST_F(DesignerComposition, TheMenuBarGroupsItsCommandsBetweenItsSeparators)
{
    auto* pWindow = qobject_cast<QMainWindow*>(Frame()->GetWidget());
    ASSERT_NE(pWindow, nullptr);
    std::vector<std::string> outline;
    for (const QAction* a : pWindow->menuBar()->actions())
        if (a->menu())
            outline.push_back(a->text().toStdString() + ": " + MenuOutline(a->menu()));
    const std::vector<std::string> expected = {
        "&File: 4 | 3 | 1 | 2 | 1",
        "&Edit: 2 | 6",
        "&Insert: 4 | 1 | 23 | [Figures: 30] [Lines: 15] [Links: 29] [Text: 8] [Form controls: 36] "
        "[Variable-data texts: 18] [Variable-data pictures: 6] [Tables and barcodes: 1] [Charts: 2] [Pictures: 7] "
        "[Ports and sub-graphs: 4] [Path presets: 40]",
        "&Data: 3",
        "&Arrange: 6 | 9 | 4 | 4 | 2",
        "&Order: 8 | 5 | 1",
        "F&ormat: 10 | 2",
        "&Text Format: 4 | 6 | 2",
        "Ta&ble: 6 | 2 | 3",
        "&Point Editing: 9 | 7",
        "&Handle Modes: 4",
        "T&ools: 7 | 18 | 16",
        "&Layers: 2",
        "&Grid and Guides: 3 | 4",
        "&Snap: 7 | 1",
        "&Page: 2 | 2",
        "&View: 7 | 5 | 3 | [Ruler: 6]",
        "&Window: 3",
    };
    EXPECT_EQ(outline, expected);
}

// Every dialog a command opens on the sample opens with a control that takes the keys; OK'd as
// it opens, it leaves the saved template
// byte for byte as it was, unless its OK makes something by its nature; cancelled after a
// change of one of its controls, it always leaves it as it was.
TEST_F(DesignerComposition, ADialogOKdUnchangedOrCancelledAfterAChangeLeavesTheTemplateAsItWas)
{
    // The dialogs whose OK makes something: a barcode, word art, a table, and each kind's
    // creation step. The page number dialog OK'd as it opens keeps the header and footer font.
    std::set<UINT> makes = {33031, 41270, 41289};
    // Those whose settings are all picked in dialogs of their own (colours, line kinds, bullets)
    // or off for the sample's selection, or whose list holds one item: nothing here changes them.
    const std::set<UINT> unchangeable = {33002, 41111, 41112, 41115, 41198, 41324, 41335};
    // The layer list changes the page as it goes (a layer added at once): its button.
    const std::map<UINT, QString> buttons = {{41199, QStringLiteral("&New Layer...")}};
    std::vector<SweepRow> rows;
    for (const SweepRow& row : kDesignerCommands)
        if (!row.pszSkip && std::string(row.pszEffect).rfind("dialog ", 0) == 0)
            rows.push_back(row);
    const std::vector<SweepRow> kindRows = KindCommandRows();
    for (const SweepRow& row : kindRows)
        if (std::string(row.pszEffect).rfind("dialog ", 0) == 0) {
            rows.push_back(row);
            makes.insert(row.nID);  // the kind's shape
        }
    const auto saved = [&] {
        const std::string path = m_dir / "saved.out";
        CDesignerDoc* pDoc = Doc();
        EXPECT_NE(pDoc, nullptr);
        if (!pDoc)
            return std::string();
        const BOOL bModified = pDoc->GetTemplate().IsModified();
        EXPECT_TRUE(pDoc->GetTemplate().SaveToFile(CString::FromUtf8(path)));
        pDoc->GetTemplate().SetModified(bModified);
        std::string bytes = ReadFile(path);
        std::filesystem::remove(path);
        return bytes;
    };
    // The first box toggled, else a choice taken, a list or number moved on, a field typed into
    // or another item of a list picked.
    const auto change = [&buttons](CDialog& d, UINT nID) {
        QWidget* w = d.GetWidget();
        if (const auto it = buttons.find(nID); it != buttons.end())
            for (QPushButton* p : w->findChildren<QPushButton*>())
                if (p->text() == it->second) {
                    p->click();
                    return std::string("button \"") + p->text().toStdString() + "\"";
                }
        for (QCheckBox* p : w->findChildren<QCheckBox*>())
            if (p->isEnabled() && p->isVisible()) {
                p->click();
                return std::string("box \"") + p->text().toStdString() + "\"";
            }
        for (QRadioButton* p : w->findChildren<QRadioButton*>())
            if (p->isEnabled() && p->isVisible() && !p->isChecked()) {
                p->click();
                return std::string("choice \"") + p->text().toStdString() + "\"";
            }
        for (QComboBox* p : w->findChildren<QComboBox*>())
            if (p->isEnabled() && p->isVisible() && p->count() > 1) {
                p->setCurrentIndex((p->currentIndex() + 1) % p->count());
                return std::string("list");
            }
        for (QAbstractSpinBox* p : w->findChildren<QAbstractSpinBox*>())
            if (p->isEnabled() && p->isVisible() && !p->isReadOnly()) {
                p->stepUp();
                return std::string("number");
            }
        for (QLineEdit* p : w->findChildren<QLineEdit*>())
            if (p->isEnabled() && p->isVisible() && !p->isReadOnly()) {
                p->setText(p->text() + "7");
                return std::string("field");
            }
        for (QAbstractItemView* p : w->findChildren<QAbstractItemView*>())
            if (p->isEnabled() && p->isVisible() && p->model() && p->model()->rowCount() > 1) {
                const int nRow = p->currentIndex().isValid() ? p->currentIndex().row() : 0;
                p->setCurrentIndex(p->model()->index((nRow + 1) % p->model()->rowCount(), 0));
                return std::string("item");
            }
        return std::string("nothing");
    };
    for (const SweepRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.nID) + " " + row.pszEffect);
        for (const bool bOK : {true, false}) {
            Reopen();
            ASSERT_NE(View(), nullptr);
            ASSERT_NO_FATAL_FAILURE(StartFrom(row.pszStart, View()));
            const std::string before = saved();
            std::vector<std::string> unexpected;
            std::string changed;
            {
                CUiScript script([&](const CString& step) { unexpected.push_back(step.ToUtf8()); });
                script.RunDialog([&](CDialog& d) {
                    // Typing goes to one of its controls at once.
                    EXPECT_NE(d.GetWidget()->focusWidget(), nullptr) << "no control has the focus";
                    if (bOK) {
                        d.OnOK();
                        return;
                    }
                    changed = change(d, row.nID);
                    d.OnCancel();
                });
                Frame()->SendMessage(WM_COMMAND, row.nID);
                Pump();
            }
            EXPECT_TRUE(unexpected.empty()) << (bOK ? "OK: " : "cancel: ") << unexpected.front();
            const bool bSame = saved() == before;
            if (bOK) {
                EXPECT_EQ(bSame, !makes.count(row.nID)) << "OK'd unchanged";
            } else if (!unchangeable.count(row.nID)) {
                EXPECT_TRUE(bSame) << "cancelled after a change of " + changed;
            }
            if (!bOK)
                EXPECT_EQ(changed == "nothing", unchangeable.count(row.nID) != 0) << changed;
        }
    }
}

}  // namespace

// The template designer as its program composes itself: it opens the template named on its
// command line, adds and binds shapes through its commands, saves the template so that the
// processor's template model prints the change, and keeps an unchanged template as it was.
#include "../support/graphics_folder_check.h"
#include "../support/designer_app.h"
#include "../support/canvas_redraw_table.h"
#include "../support/close_questions_table.h"
#include "../support/dialog_layout.h"
#include "../support/dialog_units_table.h"
#include "../support/event_pump.h"
#include "../support/scoped_restore.h"
#include "../support/program_loop.h"
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "designerapp.h"
#include "designerbarcodedlg.h"
#include "designercreatedlgs.h"
#include "designercommands.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designerkinds.h"
#include "designerview.h"

#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "vdp/fopbarcodeshape.h"
#include "chart/fopchartshape.h"
#include "vdp/pxamountshapes.h"
#include "copydatachannel.h"
#include "format/formatsupport.h"
#include "languagedlg.h"
#include "insertvardatadlg.h"
#include "dialogs/fopositionsizedlg.h"
#include "dialogs/fotextpropdlg.h"
#include "dialogs/fofillpropdlg.h"
#include "dialogs/fogriddlg.h"
#include "dialogs/folinepropdlg.h"
#include "figures/forectshape.h"
#include "pxsetupdialogs.h"
#include "records/pxtemplateproperty.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/fotabpagemodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "programfolders.h"
#include "shellopen.h"
#include "uiscript.h"
#include "wnd_p.h"
#include "controls/iconlistbox.h"
#include "dc.h"
#include "geometry/founits.h"
#include "menu.h"
#include "oledata.h"
#include "palette/fodropsources.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "grid/fogridshape.h"
#include "coll.h"
#include "support/foglobals.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "shape/focompositeshape.h"
#include "ports/fosubgraphshape.h"
#include "view/forulerhost.h"

#include <QClipboard>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QAbstractButton>
#include <QLineEdit>
#include <QMimeData>
#include <QMenu>
#include <QSpinBox>
#include <QStandardPaths>
#include <QWindow>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QWheelEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

#include <zint.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

class DesignerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ui::EnsureApplication(); }
};
const auto* const kDesignerEnv = ::testing::AddGlobalTestEnvironment(new DesignerEnvironment);

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What zbarimg reads in the image, "" when nothing.
std::string ReadBarcode(const QImage& image, const std::string& path)
{
    if (!image.save(QString::fromStdString(path)))
        return std::string();
    std::string text;
    if (FILE* p = ::popen(("zbarimg -q --raw --nodbus '" + path + "' 2>/dev/null").c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            text += buf;
        ::pclose(p);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder with a blank: the processor hands it over written with '*'.
        m_folder = m_dir / "my templates";
        fs::create_directories(m_folder);
        for (const char* name : {"sample.kbt", "sample.csv"})
            fs::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_folder + "/" + name);
        m_path = m_folder + "/sample.kbt";
        m_original = ReadBytes(m_path);
    }
    void TearDown() override { DsEndApp(m_app); }
    // bOwnPlace: the frame keeps the place and size the program gives it.
    void Start(bool bOwnPlace = false)
    {
        m_app = std::make_unique<CDesignerApp>();
        std::string argument = m_path;
        for (char& c : argument)
            if (c == ' ')
                c = '*';
        m_app->SetArguments({CString::FromUtf8(argument)});
        ASSERT_TRUE(m_app->InitInstance());
        CDesignerFrame* pFrame = Frame();
        ASSERT_NE(pFrame, nullptr);
        // A window the size of a small screen, so that the canvas has room; the status bar
        // below it does not take from the canvas.
        if (!bOwnPlace) {
            const QWidget* pBar = pFrame->GetStatusBar().GetWidget();
            pFrame->GetWidget()->setGeometry(0, 0, 1200, 900 + (pBar ? pBar->sizeHint().height() : 0));
            pFrame->ShowWindow(SW_SHOW);
        }
        QApplication::processEvents();
        ASSERT_NE(View(), nullptr);
    }
    CDesignerFrame* Frame() const { return DsFrame(*m_app); }
    CDesignerChildFrame* Child() const { return DsActiveChild(*m_app); }
    CDesignerView* View() const { return DsActiveView(*m_app); }
    CDesignerDoc* Doc() const { return Child() ? Child()->GetDesignerDoc() : nullptr; }
    void Command(UINT nID) { Frame()->SendMessage(WM_COMMAND, nID, 0); }
    // A drag on the canvas between two points of the page (logical units).
    void Drag(CPoint from, CPoint to)
    {
        CFOViewCore& core = *View();
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        core.OnMouseMove(0, from);
        core.OnLButtonDown(MK_LBUTTON, from);
        core.OnMouseMove(MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        core.OnMouseMove(MK_LBUTTON, to);
        core.OnLButtonUp(0, to);
        QApplication::processEvents();
    }
    void Click(CPoint at)
    {
        CFOViewCore& core = *View();
        core.LPtoDPPoint(&at);
        core.OnMouseMove(0, at);
        core.OnLButtonDown(MK_LBUTTON, at);
        core.OnLButtonUp(0, at);
        QApplication::processEvents();
    }
    // The barcode tool's frame drawn and its dialog answered: the symbology chosen (0: the one
    // it offers), then OK or Cancel.
    void DrawBarcode(CPoint from, CPoint to, int nChoice = 0, bool bOk = true)
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CDesignerBarcodeDlg&>(d);
            if (nChoice)
                ASSERT_TRUE(dlg.ChooseSymbology(nChoice));
            d.SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
        });
        Command(ID_DS_TOOL_BARCODE);
        Drag(from, to);
        EXPECT_EQ(script.Pending(), 0u);
    }
    int ShapeCount() const { return View()->GetCurrentModel()->GetShapeCount(); }
    CFODrawShape* LastShape() const
    {
        CFODataModel* pModel = View()->GetCurrentModel();
        return pModel->GetShapeCount() ? pModel->GetShapeAt(pModel->GetShapeCount() - 1) : nullptr;
    }
    // The Data Field command with its dialog answered: the name chosen, then OK.
    void InsertField(const char16_t* pszName)
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            auto& dlg = static_cast<CInsertVarDataDlg&>(d);
            CIconListBox& list = dlg.GetList();
            int nItem = -1;
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetItemText(i) == CString(pszName))
                    nItem = i;
            ASSERT_GE(nItem, 0) << CString(pszName).ToUtf8();
            list.SetCurSel(nItem);
            dlg.OnSelChangeList();
            dlg.OnOK();
        });
        Command(ID_DS_INSERT_VARIABLE);
        EXPECT_EQ(script.Pending(), 0);
    }

    TempFolder m_dir;
    std::string m_folder, m_path, m_original;
    std::unique_ptr<CDesignerApp> m_app;
};

// Every command of the page view's command map, and each undo and redo of it, on the sample page
// at 200% (larger than the window) with shapes inside and outside the drawn area: the screen
// after each step equals a full repaint.
TEST_F(DesignerTest, EveryCanvasCommandAndItsUndoAndRedoLeaveTheScreenAsAFullRepaint)
{
    Start();
    CDesignerView& view = *View();
    const BOOL bScroll = FALSE;
    view.ZoomToPercent(200, 0, &bScroll);
    QApplication::processEvents();
    CFODataModel* pPage = view.GetCurrentModel();
    ASSERT_NE(pPage, nullptr);
    RdHost host{"designer", &view, &view, &view, [this] { return View()->GetCurrentModel(); }};
    host.strFolder = m_dir.path();
    host.reset = [&] {
        view.ZoomToPercent(200, 0, &bScroll);
        view.SetScrollPosition(0, 0);
        RdRun(host, 41268);  // the normal page
        RdRun(host, 41057);  // the select tool
        view.m_bEditPoints = FALSE;
    };
    host.shapes = RdFillPage(host, *pPage, *pPage);
    std::vector<RdRow> rows = RdCanvasRows();
    rows.insert(rows.end(), {
        {57607, 57609, "Print, Print Direct, Print Preview", RdSel::kNone, "prints or opens the preview window"},
        {54573, 54588, "OLE verbs", RdSel::kBarcode},
        {41290, 41290, "Table", RdSel::kNone},
        {41309, 41320, "text format", RdSel::kText},
        {ID_DS_INSERT_VARIABLE, ID_DS_INSERT_SYSTEM, "Data Field, User and System Variable", RdSel::kText},
        {ID_DS_TOOL_BARCODE, ID_DS_TOOL_BARCODE, "Barcode tool", RdSel::kNone},
        {ID_DS_INSERT_BARCODE, ID_DS_INSERT_BARCODE, "Insert Barcode", RdSel::kNone},
        {ID_DS_BARCODE_PROPERTIES, ID_DS_BARCODE_PROPERTIES, "Barcode Properties", RdSel::kBarcode},
        {ID_DS_REPETITION, ID_DS_REPETITION, "Repetition", RdSel::kNone},
        {ID_DS_KIND_FIRST, ID_DS_KIND_LAST, "a kind made in the view's centre", RdSel::kNone},
        {57605, 57605, "Page Setup", RdSel::kNone},
    });
    RunRedrawTable(host, rows);
}

// Every kind the page's factory makes copies as a shape of its own class that shares the
// original's property objects (Copy, Duplicate and the clipboard copy through it).
TEST_F(DesignerTest, EveryKindCopiesAsItsOwnClassSharingItsProperties)
{
    Start();
    CFODataModel* pPage = View()->GetCurrentModel();
    ASSERT_NE(pPage, nullptr);
    auto RectText = [](const CRect& rc) {
        return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
               std::to_string(rc.bottom);
    };
    int nKinds = 0;
    for (const DesignerKind& kind : DesignerKinds()) {
        CFODrawShape* pShape = pPage->CreateShapeByType(kind.nType, CRect(100, 100, 220, 160));
        if (!pShape)
            continue;
        ++nKinds;
        SCOPED_TRACE("type " + std::to_string(kind.nType) + " " + pShape->GetRuntimeClass()->m_lpszClassName);
        CFODrawShape* pCopy = pShape->Copy();
        ASSERT_NE(pCopy, nullptr);
        // The bounds are the holder's to rebuild, as every caller of Copy does.
        pCopy->UpdateBounds();
        EXPECT_STREQ(pCopy->GetRuntimeClass()->m_lpszClassName, pShape->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(pCopy->GetShapeType(), pShape->GetShapeType());
        EXPECT_EQ(RectText(pCopy->GetBoundRect()), RectText(pShape->GetBoundRect()));
        EXPECT_EQ(pCopy->GetCaptionText(), pShape->GetCaptionText());
        ASSERT_EQ(pCopy->GetPropertyCount(), pShape->GetPropertyCount());
        for (int i = 0; i < pShape->GetPropertyCount(); ++i)
            EXPECT_EQ(pCopy->GetPropertyAt(i), pShape->GetPropertyAt(i)) << "property object " << i;
        FOIUnknown::FODeleteSelf(pCopy);
        pShape->Release();
    }
    EXPECT_GT(nKinds, 0);
}

// One kind of each set of context icons, widened and then narrowed by its right handle, each
// drag undone: the screen equals a full repaint, and so does a plain repaint of the window (the
// off-screen picture keeps no icons where they were).
TEST_F(DesignerTest, AShapeResizedByItsHandleLeavesNoContextIconsBehind)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    ASSERT_NE(pPage, nullptr);
    RdHost host{"designer", &view, &view, &view, [this] { return View()->GetCurrentModel(); }};
    auto exposeEqualsRepaint = [&](const std::string& strStep) {
        view.Invalidate(FALSE);
        view.UpdateWindow();
        const QImage expose = RdScreen(view, view);
        QRect where;
        EXPECT_EQ(RdDifferentPixels(expose, RdRepaint(view, view), &where), 0)
            << strStep << ": a plain repaint differs from a full one within " << where.width() << "x" << where.height()
            << "+" << where.x() << "+" << where.y();
    };
    std::set<std::vector<UINT>> seen;
    int nRows = 0;
    for (const DesignerKind& kind : DesignerKinds()) {
        if (kind.way != DesignerKindWay::Placed)
            continue;
        // Right of the sample's shapes, with room on both sides for the icon row.
        CFODrawShape* pShape = pPage->CreateShapeByType(kind.nType, CRect(560, 520, 640, 580));
        if (!pShape)
            continue;
        pPage->AddShape(pShape);
        pShape->Release();
        view.ClearSelection(TRUE, TRUE, TRUE);
        view.AddToSelection(pShape);
        view.EnsurePrimarySelected();
        view.CheckSelectionChanged(TRUE);
        std::vector<UINT> icons;
        for (int i = 0; i < static_cast<int>(view.m_portMarkers.GetCount()); ++i)
            if (auto* pIcon = dynamic_cast<CFOIconHandle*>(view.m_portMarkers.GetHandle(i)))
                icons.push_back(pIcon->GetIconId());
        if (icons.empty() || pShape->IsResizeProtect() || !seen.insert(icons).second) {
            view.ClearSelection(TRUE, TRUE, TRUE);
            pPage->RemoveShape(pShape);
            continue;
        }
        ++nRows;
        const std::string strKind = "type " + std::to_string(kind.nType);
        SCOPED_TRACE(strKind);
        RdRepaint(view, view);
        ActionHistory& history = pPage->GetHistory();
        const int nBefore = history.GetUndoRing().GetCount();
        // A frame by its right handle, a line or link by its last point (where its icons sit).
        const bool bPoints = view.HasEditablePointsOrBezier(pShape) && pShape->GetPointCount() > 0;
        for (const int dx : {60, -40}) {
            CRect rc = pShape->GetNormalRect();
            const CRect rcBefore = pShape->GetBoundRect();
            const CPoint from = bPoints ? CPoint(pShape->GetPoint(pShape->GetPointCount() - 1))
                                        : CPoint(rc.right, rc.CenterPoint().y);
            Drag(from, CPoint(from.x + dx, from.y));
            EXPECT_NE(pShape->GetBoundRect(), rcBefore) << "the drag changed nothing";
            const std::string strStep = strKind + (dx > 0 ? " widened" : " narrowed");
            RdExpectRepaint(host, strStep);
            exposeEqualsRepaint(strStep);
        }
        const int nSteps = history.GetUndoRing().GetCount() - nBefore;
        for (int i = 0; i < nSteps; ++i) {
            RdRun(host, 57643);
            RdExpectRepaint(host, strKind + " undo " + std::to_string(i + 1));
            exposeEqualsRepaint(strKind + " undo " + std::to_string(i + 1));
        }
        view.ClearSelection(TRUE, TRUE, TRUE);
        pPage->RemoveShape(pShape);
    }
    EXPECT_GE(nRows, 3) << "kinds of different icon sets";
}

// The text tool clicked on a text, alone or in a group, or on a table's cell, edits that text
// in place: no new text, the tool ends, the text's shape (or its group) is the selection. A
// composite clicked beside its one text edits that text; one of two texts, the one clicked. A
// sub-graph's text is selected itself, as its children are.
TEST_F(DesignerTest, TheTextToolClickedOnATextEditsItInPlace)
{
    Start();
    CFOViewCore& core = *View();
    enum class Kind { Alone, Grouped, TableCell, RichText, CompositeLabel, CompositeTwoTexts, SubGraphChild };
    for (const Kind kind : {Kind::Alone, Kind::Grouped, Kind::TableCell, Kind::RichText, Kind::CompositeLabel,
                            Kind::CompositeTwoTexts, Kind::SubGraphChild}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const int nTop = 500 + 100 * static_cast<int>(kind);
        CFODrawShape* pText = nullptr;
        CFODrawShape* pSelected = nullptr;
        if (kind == Kind::TableCell) {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
            Command(41179);
            Drag(CPoint(100, nTop), CPoint(400, nTop + 60));
            pSelected = LastShape();
            auto* pGrid = dynamic_cast<CFOGridShape*>(pSelected);
            ASSERT_NE(pGrid, nullptr);
            pText = pGrid->HitTestEditCell(CPoint(130, nTop + 10));
            ASSERT_NE(pText, nullptr);
        } else if (kind == Kind::CompositeLabel || kind == Kind::CompositeTwoTexts) {
            CFODataModel* pPage = View()->GetCurrentModel();
            auto* pComposite = new CFOCompositeShape;
            pComposite->Create(CRect(100, nTop, 400, nTop + 60));
            // Under the click: a box, or with two texts the first of them.
            const bool bTwo = kind == Kind::CompositeTwoTexts;
            CFODrawShape* pFirst = pPage->CreateShapeByType(bTwo ? 2 : 30, CRect(100, nTop, 200, nTop + 60));
            CFODrawShape* pSecond = pPage->CreateShapeByType(2, CRect(300, nTop, 400, nTop + 60));
            ASSERT_TRUE(pFirst && pSecond);
            pText = bTwo ? pFirst : pSecond;
            pComposite->AddChild(pFirst);
            pComposite->AddChild(pSecond);
            pFirst->Release();
            pSecond->Release();
            pComposite->UpdateBounds();
            pPage->AddShape(pComposite);
            pSelected = pComposite;
        } else if (kind == Kind::SubGraphChild) {
            CFODataModel* pPage = View()->GetCurrentModel();
            auto* pSub = new CFOPSubGraphShape;
            pSub->Create(CRect(100, nTop, 400, nTop + 60), CString());
            pText = pPage->CreateShapeByType(2, CRect(100, nTop, 200, nTop + 60));
            ASSERT_NE(pText, nullptr);
            pSub->AddChild(pText);
            pText->Release();
            pSub->UpdateBounds();
            pPage->AddShape(pSub);
            pSelected = pText;
        } else if (kind == Kind::RichText) {
            CFODataModel* pPage = View()->GetCurrentModel();
            pSelected = pText = pPage->CreateShapeByType(211, CRect(100, nTop, 300, nTop + 60));
            ASSERT_NE(pText, nullptr);
            pPage->AddShape(pText);
            pText->Release();
        } else {
            Command(41036);
            Drag(CPoint(100, nTop), CPoint(200, nTop + 40));
            pSelected = pText = LastShape();
        }
        if (kind == Kind::Grouped) {
            Command(41036);
            Drag(CPoint(250, nTop), CPoint(350, nTop + 40));
            core.ClearSelection(FALSE, TRUE, TRUE);
            core.AddToSelection(pText);
            core.AddToSelection(LastShape());
            Command(41028);
            pSelected = LastShape();
            ASSERT_NE(pSelected, pText);
        }
        Command(41057);
        core.ClearSelection(FALSE, TRUE, TRUE);
        const int nShapes = ShapeCount();
        Command(41036);
        Click(CPoint(130, nTop + 10));
        EXPECT_EQ(ShapeCount(), nShapes);
        const bool bControl = kind == Kind::TableCell || kind == Kind::RichText;
        EXPECT_EQ(bControl ? core.m_pEditControlShape : core.m_pEditTextShape, pText);
        EXPECT_EQ(core.m_nTrackMode, 0);
        EXPECT_EQ(core.m_nDrawShapeType, 0);
        EXPECT_EQ(core.GetSelectionCount(), 1);
        EXPECT_EQ(core.GetFirstSelected(), pSelected);
        core.EndInplaceEdit();
        core.EndInplaceGridEdit();
    }
}

// Typing in a static text box widens it to the typed text, its left edge in place, at any zoom:
// the grown box holds the caption as the canvas measures it there. Ending the edit keeps the text
// as the caption.
TEST_F(DesignerTest, TypingInAStaticTextWidensItToTheText)
{
    Start();
    CFOViewCore& core = *View();
    const CString strTyped(u"A text far wider than the box it was typed in");
    const struct {
        int nZoom;
        int y;       // of the box on the page
        int nWider;  // the least it grows by
    } rows[] = {{100, 500, 100}, {50, 600, 90}, {150, 700, 90}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.nZoom << "%");
        const BOOL bScroll = FALSE;
        View()->ZoomToPercent(row.nZoom, 0, &bScroll);
        QApplication::processEvents();
        Command(41036);
        Drag(CPoint(100, row.y), CPoint(160, row.y + 40));
        CFODrawShape* pText = LastShape();
        ASSERT_NE(pText, nullptr);
        ASSERT_TRUE(pText->GetPropAutoResize());
        Command(41057);
        core.ClearSelection(FALSE, TRUE, TRUE);
        Command(41036);
        Click(CPoint(120, row.y + 10));
        ASSERT_EQ(core.m_pEditTextShape, pText);
        auto* pEditor = dynamic_cast<CFOInplaceControl*>(pText->GetInplaceEditor());
        ASSERT_NE(pEditor, nullptr);
        ASSERT_NE(pEditor->GetWindow(), nullptr);
        const CRect rcBefore = pText->GetBoundRect();
        const int nFieldBefore = pEditor->GetWindowRect().Width();
        QWidget* pField = pEditor->GetWindow()->GetWidget();
        pField->setFocus();
        pEditor->SetSel(0, -1);
        QTest::keyClicks(pField, strTyped.ToUtf8().c_str());
        QApplication::processEvents();
        const CRect rcTyping = pText->GetBoundRect();
        EXPECT_GT(rcTyping.Width(), rcBefore.Width() + row.nWider) << rcBefore.Width();
        EXPECT_EQ(rcTyping.left, rcBefore.left);
        EXPECT_EQ(rcTyping.top, rcBefore.top);
        {
            FOCanvasClientDC dc(&core, TRUE);
            CSize szText;
            int nLine = 0;
            pText->MeasureText(szText, dc.Get(), strTyped, rcTyping, nLine);
            EXPECT_GE(rcTyping.Width(), szText.cx);
        }
        // The editor is placed over the grown caption when the canvas redraws.
        View()->UpdateWindow();
        EXPECT_GT(pEditor->GetWindowRect().Width(), nFieldBefore);
        core.EndInplaceEdit();
        EXPECT_EQ(pText->GetCaptionText(), strTyped);
        EXPECT_EQ(pText->GetBoundRect().Width(), rcTyping.Width());
        Command(41057);
        core.ClearSelection(FALSE, TRUE, TRUE);
    }
}

// A shear or bend dragged by the right handle of a rectangle leaves the shape where its ghosts
// were at the release (a bend's curves within a few units), the sideways pull stretching both;
// one undo puts the rectangle back.
TEST_F(DesignerTest, AShearOrBendLeavesTheShapeWhereItsGhostsWere)
{
    Start();
    CFOViewCore& core = *View();
    const struct {
        UINT nCommand;
        CSize pull;
        int nSlack;
    } cases[] = {
        {41223, {0, 30}, 0},
        {41223, {40, 30}, 0},
        {41271, {40, 30}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCommand << " " << c.pull.cx << "," << c.pull.cy);
        Command(41057);
        Command(41095);
        Drag(CPoint(100, 100), CPoint(300, 200));
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        // The rectangle becomes a path first.
        script.AnswerMessageBox(IDYES);
        Command(c.nCommand);
        CFODrawShape* pShape = core.GetFirstSelected();
        ASSERT_NE(pShape, nullptr);
        const CRect rcBefore = pShape->GetBoundRect();
        const int nUndo = View()->GetCurrentModel()->GetHistory().GetUndoRing().GetCount();
        CPoint from(rcBefore.right, rcBefore.CenterPoint().y), to = from + c.pull;
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        core.m_ptMouseMove = CPoint(-1, -1);
        core.OnMouseMove(0, from);
        core.OnLButtonDown(MK_LBUTTON, from);
        core.OnMouseMove(MK_LBUTTON, from + CSize(c.pull.cx / 2, c.pull.cy / 2));
        core.OnMouseMove(MK_LBUTTON, to);
        CRect rcGhosts;
        core.m_actors.GetBoundRect(rcGhosts);
        core.OnLButtonUp(0, to);
        QApplication::processEvents();
        pShape = core.GetFirstSelected();
        ASSERT_NE(pShape, nullptr);
        const CRect rcAfter = pShape->GetBoundRect();
        EXPECT_NE(rcAfter, rcBefore);
        EXPECT_NEAR(rcAfter.left, rcGhosts.left, c.nSlack);
        EXPECT_NEAR(rcAfter.top, rcGhosts.top, c.nSlack);
        EXPECT_NEAR(rcAfter.right, rcGhosts.right, c.nSlack);
        EXPECT_NEAR(rcAfter.bottom, rcGhosts.bottom, c.nSlack);
        EXPECT_EQ(View()->GetCurrentModel()->GetHistory().GetUndoRing().GetCount(), nUndo + 1);
        Command(57643);
        EXPECT_EQ(core.GetFirstSelected() ? core.GetFirstSelected()->GetBoundRect() : CRect(), rcBefore);
        Command(57632);
    }
}

// The anchor handle of each adjustable block arrow, dragged far out on the canvas, stops where
// the shaft and the head end; the tips stay, the screen equals a full repaint, and undo and redo
// put the outline back and forth.
TEST_F(DesignerTest, ABlockArrowsAnchorDraggedFarStopsAtItsLimitAndIsUndone)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    RdHost host{"designer", &view, &view, &view, [this] { return View()->GetCurrentModel(); }};
    auto points = [](CFODrawShape* p) {
        std::vector<CPoint> v;
        for (int i = 0; i < p->GetPointCount(); ++i)
            v.push_back(p->GetPoint(i));
        return v;
    };
    const struct {
        int nType;
        CPoint limit;
        std::vector<int> tips;
    } cases[] = {
        {62, CPoint(640, 420), {3}},     // the tip's x, half the head's height
        {63, CPoint(520, 540), {1}},     // the apex's x, the shaft's bottom
        {64, CPoint(520, 420), {0, 5}},  // the middle
        {65, CPoint(520, 420), {1, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nType);
        Command(ID_DS_KIND_BASE + c.nType);
        CFODrawShape* pArrow = LastShape();
        ASSERT_EQ(pArrow->GetShapeType(), c.nType);
        view.SetShapeRect(pArrow, CRect(400, 300, 640, 540));
        view.ClearSelection(TRUE, TRUE, TRUE);
        view.AddToSelection(pArrow);
        view.EnsurePrimarySelected();
        view.CheckSelectionChanged(TRUE);
        RdRepaint(view, view);
        const std::vector<CPoint> before = points(pArrow);
        const CPoint anchor = pArrow->GetAnchorPoint();
        Drag(anchor, anchor + CSize(500, 500));
        EXPECT_EQ(pArrow->GetAnchorPoint(), c.limit);
        const std::vector<CPoint> after = points(pArrow);
        for (int nTip : c.tips)
            EXPECT_EQ(after[static_cast<size_t>(nTip)], before[static_cast<size_t>(nTip)]) << "tip " << nTip;
        RdExpectRepaint(host, "dragged");
        Command(ID_FO_EDIT_UNDO);
        EXPECT_EQ(points(pArrow), before);
        EXPECT_EQ(pArrow->GetAnchorPoint(), anchor);
        RdExpectRepaint(host, "undone");
        Command(ID_FO_EDIT_REDO);
        EXPECT_EQ(points(pArrow), after);
        EXPECT_EQ(pArrow->GetAnchorPoint(), c.limit);
        view.ClearSelection(TRUE, TRUE, TRUE);
        pPage->RemoveShape(pArrow);
    }
}

TEST_F(DesignerTest, OpensTheTemplateOfItsCommandLine)
{
    Start();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->GetPathName().ToUtf8(), m_path);
    EXPECT_EQ(Child()->GetPageTabs().GetPageCount(), Doc()->GetTemplate().GetPageCount());
    EXPECT_GT(ShapeCount(), 0);
    EXPECT_FALSE(Doc()->IsModified());
}

// The designer hands the program's graphics folder to the kit as the processor does: a table
// cell that names a picture by its file name alone shows it.
TEST_F(DesignerTest, ATableCellFindsItsPictureInTheGraphicsFolder)
{
    const ScopedRestore<CString> graphics(FOGetGlobalResources().m_strGraphicsFolder, CString());
    Start();
    ExpectATableCellFindsItsPictureInTheGraphicsFolder();
}

// The toolbox opens at its first tool: Select is in view, not scrolled away above.
TEST_F(DesignerTest, TheToolboxOpensAtItsFirstTool)
{
    Start();
    Frame()->GetToolbox().ShowPane(TRUE);
    QApplication::processEvents();
    CDesignerToolList* pList = Frame()->GetToolbox().GetList();
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pList->GetItemCount(), 1);
    EXPECT_EQ(pList->GetToolCommand(0), 41057u);
    CRect rcClient;
    pList->GetClientRect(&rcClient);
    const CRect rcFirst = pList->GetItem(0)->m_rcItem;
    EXPECT_EQ(pList->GetScrollPos(SB_VERT), 0);
    EXPECT_GE(rcFirst.top, rcClient.top);
    EXPECT_LE(rcFirst.bottom, rcClient.bottom);
}

// The toolbox's page chooser and its cells fill the pane from edge to edge: the chooser on top,
// the cells below it to the bottom.
TEST_F(DesignerTest, TheToolboxsChooserAndCellsFillItsPane)
{
    Start();
    Frame()->GetToolbox().ShowPane(TRUE);
    QApplication::processEvents();
    QComboBox* pPages = Frame()->GetToolbox().GetPageChooser();
    CDesignerToolList* pList = Frame()->GetToolbox().GetList();
    ASSERT_NE(pPages, nullptr);
    ASSERT_NE(pList, nullptr);
    QWidget* pHost = pPages->parentWidget();
    ASSERT_NE(pHost, nullptr);
    ASSERT_NE(pHost->layout(), nullptr);
    pHost->layout()->activate();
    const QRect host = pHost->rect();
    const QRect chooser = pPages->geometry();
    EXPECT_EQ(chooser, QRect(0, 0, host.width(), pPages->sizeHint().height()));
    const int nTop = chooser.height() + 2;
    EXPECT_EQ(pList->GetWidget()->geometry(), QRect(0, nTop, host.width(), host.height() - nTop));
}

// A tool clicked in the toolbox is the lit cell while it is armed; once its shape is drawn the
// canvas is back at Select, and so is the toolbox.
TEST_F(DesignerTest, TheToolboxLightsTheToolTheCanvasHas)
{
    Start();
    Frame()->GetToolbox().ShowPane(TRUE);
    QApplication::processEvents();
    CDesignerToolList* pList = Frame()->GetToolbox().GetList();
    ASSERT_NE(pList, nullptr);
    auto indexOf = [&](UINT nID) {
        for (int i = 0; i < pList->GetItemCount(); ++i)
            if (pList->GetToolCommand(i) == nID)
                return i;
        return -1;
    };
    auto lit = [&] {
        Frame()->OnIdleUpdateCmdUI();
        for (int i = 0; i < pList->GetItemCount(); ++i)
            if (pList->GetItem(i) == pList->GetSelectedItem())
                return i;
        return -1;
    };
    auto clickTool = [&](UINT nID) {
        const int n = indexOf(nID);
        ASSERT_GE(n, 0);
        pList->EnsureVisible(pList->GetItem(n), TRUE);
        const CPoint pt = pList->GetItem(n)->m_rcItem.CenterPoint();
        pList->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        pList->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        QApplication::processEvents();
    };
    EXPECT_EQ(lit(), 0);
    clickTool(41095);
    EXPECT_EQ(lit(), indexOf(41095));
    Drag(CPoint(40, 420), CPoint(200, 500));
    EXPECT_EQ(lit(), 0);
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
        clickTool(ID_DS_TOOL_BARCODE);
        EXPECT_EQ(lit(), indexOf(ID_DS_TOOL_BARCODE));
        Drag(CPoint(40, 520), CPoint(300, 600));
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(lit(), 0);
    // A family's page lights its armed tool, and no cell when none is.
    Frame()->GetToolbox().GetPageChooser()->setCurrentIndex(Frame()->GetToolbox().GetPageChooser()->findText(QStringLiteral("Lines")));
    QApplication::processEvents();
    EXPECT_EQ(lit(), -1);
    clickTool(41234);
    EXPECT_EQ(lit(), indexOf(41234));
    Drag(CPoint(40, 620), CPoint(300, 620));
    EXPECT_EQ(lit(), -1);
}

// Left alone after start-up, the designer's own loop sleeps: almost no CPU over 3 s. Cut still
// follows the selection, each click followed by the idle update alone.
TEST_F(DesignerTest, TheIdleLoopSleepsAndCutFollowsTheSelection)
{
    Start();
    QAction* pCut = nullptr;
    for (QAction* a : Frame()->GetMenu(u"&Edit")->actions())
        if (a->data().toUInt() == 57635)
            pCut = a;
    ASSERT_NE(pCut, nullptr);
    CFODrawShape* pShape = LastShape();
    ASSERT_NE(pShape, nullptr);
    auto click = [&](CPoint at) {
        View()->LPtoDPPoint(&at);
        QTest::mouseClick(View()->GetWidget(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    };
    struct State {
        int nSelected = -1;
        bool bCut = false;
    };
    auto state = [&] { return State{View()->GetSelectionCount(), pCut->isEnabled()}; };
    State idle, selected, cleared;
    double cpu = -1;
    const double start = ProcessCpuSeconds();
    RunProgramLoop(*m_app, {{3000,
                             [&] {
                                 cpu = ProcessCpuSeconds() - start;
                                 idle = state();
                                 click(pShape->GetBoundRect().CenterPoint());
                             }},
                            {200,
                             [&] {
                                 selected = state();
                                 click(CPoint(700, 900));
                             }},
                            {200, [&] { cleared = state(); }}});
    // Run has ended the program as its exit does.
    m_app.reset();
    EXPECT_LT(cpu, 0.1);
    EXPECT_EQ(idle.nSelected, 0);
    EXPECT_FALSE(idle.bCut);
    EXPECT_EQ(selected.nSelected, 1);
    EXPECT_TRUE(selected.bCut);
    EXPECT_EQ(cleared.nSelected, 0);
    EXPECT_FALSE(cleared.bCut);
}

// The status bar, as the program runs: the pointer's place over the canvas, while a rectangle is
// drawn the place and size of its frame, all in the page's unit, each whole in its pane, and then
// the edit's name.
TEST_F(DesignerTest, TheStatusBarShowsThePointerTheFrameDrawnAndTheEdit)
{
    Start();
    CStatusBar& bar = Frame()->GetStatusBar();
    const auto pane = [&](int nIndex) { return bar.GetPaneText(nIndex).ToUtf8(); };
    const int nCross = bar.CommandToIndex(ID_DS_PANE_CROSS), nPos = bar.CommandToIndex(ID_DS_PANE_POSITION),
              nSize = bar.CommandToIndex(ID_DS_PANE_SIZE);
    ASSERT_TRUE(nCross > 0 && nPos > 0 && nSize > 0);
    QWidget* pCanvas = View()->GetWidget();
    const auto device = [&](CPoint pt) {
        View()->LPtoDPPoint(&pt);
        return QPoint(pt.x, pt.y);
    };
    std::string cross, pos, size, message;
    // The panes whose text the frame's width cuts, as each shows it.
    std::vector<std::string> cut;
    const auto fits = [&](int nIndex) {
        const QWidget* w = bar.GetPaneWidget(nIndex);
        const QString text = QString::fromStdString(pane(nIndex));
        if (!w || w->fontMetrics().horizontalAdvance(text) > w->width())
            cut.push_back(text.toStdString() + " in " + std::to_string(w ? w->width() : 0));
    };
    RunProgramLoop(*m_app, {{100, [&] { QTest::mouseMove(pCanvas, device(CPoint(100, 400))); }},
                            {100,
                             [&] {
                                 cross = pane(nCross);
                                 fits(nCross);
                                 Command(41095);
                                 QTest::mousePress(pCanvas, Qt::LeftButton, {}, device(CPoint(40, 420)));
                             }},
                            {50, [&] { QTest::mouseMove(pCanvas, device(CPoint(120, 460))); }},
                            {50, [&] { QTest::mouseMove(pCanvas, device(CPoint(200, 500))); }},
                            {100,
                             [&] {
                                 pos = pane(nPos);
                                 size = pane(nSize);
                                 fits(nPos);
                                 fits(nSize);
                                 QTest::mouseRelease(pCanvas, Qt::LeftButton, {}, device(CPoint(200, 500)));
                             }},
                            {100, [&] { message = pane(0); }}});
    // The page measures in points, 96 logical units an inch; the tool snapped the frame's left
    // to the grid.
    EXPECT_EQ(cross, "(Cross:75.00, 300.00 pt");
    EXPECT_EQ(pos, "(Pos:24.00, 315.00 pt");
    EXPECT_EQ(size, "(W X H:120.75, 60.75 pt");
    EXPECT_EQ(message, "Add Shape");
    for (const std::string& c : cut)
        ADD_FAILURE() << "a pane cuts " << c;
    m_app.reset();
}

// Each page's shapes, as the archive holds them: class, caption and bounds.
std::string DumpPages(CExtTabModelManager& tmpl)
{
    std::string out;
    for (int p = 0; p < tmpl.GetPageCount(); ++p) {
        CFOTabPageModel* pPage = tmpl.GetPageAt(p);
        out += "page " + std::to_string(p) + "\n";
        for (int i = 0; pPage && i < pPage->GetShapeCount(); ++i) {
            CFODrawShape* pShape = pPage->GetShapeAt(i);
            CString strCaption;
            pShape->GetCaption(strCaption);
            const CRect rc = pShape->GetBoundRect();
            out += std::string(pShape->GetRuntimeClass()->m_lpszClassName) + " " + strCaption.ToUtf8() + " " +
                   std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
                   std::to_string(rc.bottom) + "\n";
        }
    }
    return out;
}

// Saved unchanged, a template reloads to the same pages and shapes, and a second save writes
// the same bytes as the first.
TEST_F(DesignerTest, ATemplateSavedUnchangedKeepsItsPagesAndBytes)
{
    CExtTabModelManager before;
    ASSERT_TRUE(before.LoadFromFile(CString::FromUtf8(m_path)));
    Start();
    Command(ID_FILE_SAVE);
    const std::string first = ReadBytes(m_path);
    CExtTabModelManager after;
    ASSERT_TRUE(after.LoadFromFile(CString::FromUtf8(m_path)));
    EXPECT_EQ(DumpPages(after), DumpPages(before));
    Command(ID_FILE_SAVE);
    EXPECT_TRUE(ReadBytes(m_path) == first);
}

// Saved while its master page is edited, a template keeps the page's own shapes and their
// properties; the master page's shapes go back to it.
TEST_F(DesignerTest, ATemplateSavedWhileTheMasterPageIsEditedKeepsThePagesShapes)
{
    CExtTabModelManager before;
    ASSERT_TRUE(before.LoadFromFile(CString::FromUtf8(m_path)));
    Start();
    Command(41267);
    ASSERT_TRUE(View()->GetCurrentModel()->IsEditingBand());
    Command(ID_FILE_SAVE);
    CExtTabModelManager after;
    ASSERT_TRUE(after.LoadFromFile(CString::FromUtf8(m_path)));
    EXPECT_EQ(DumpPages(after), DumpPages(before));
}

// New Page puts the page last in the template, where its tab goes, also when the file names a
// current page; the saved template has the pages in the tabs' order.
TEST_F(DesignerTest, NewPageGoesLastInTheTemplateAsItsTab)
{
    const auto captions = [](const CFOTabModelManager& m) {
        std::string s;
        for (int i = 0; i < m.GetPageCount(); ++i)
            s += (i ? "|" : "") + m.GetPageAt(i)->GetCaption().ToUtf8();
        return s;
    };
    for (const int nStoredCurrent : {-1, 0}) {
        SCOPED_TRACE(nStoredCurrent);
        {
            CExtTabModelManager tmpl;
            ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path)));
            while (tmpl.GetPageCount() > 1)
                tmpl.RemovePageAt(1);
            ASSERT_EQ(tmpl.GetPageCount(), 1);
            tmpl.GetPageAt(0)->SetCaption(u"First");
            tmpl.NewPage(u"Second");
            tmpl.SetCurrentPageIndex(nStoredCurrent);
            ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(m_path)));
        }
        Start();
        Command(ID_DS_NEW_PAGE);
        CExtTabModelManager& model = Doc()->GetTemplate();
        CFOMultiPageTabWnd& tabs = Child()->GetPageTabs();
        std::string tabOrder;
        for (int i = 0; i < tabs.GetPageCount(); ++i) {
            auto* pPage = dynamic_cast<CFOTabPageModel*>(tabs.GetPageModel(i));
            tabOrder += (i ? "|" : "") + (pPage ? pPage->GetCaption().ToUtf8() : std::string("?"));
        }
        EXPECT_EQ(tabOrder, "First|Second|Page  1");
        EXPECT_EQ(captions(model), tabOrder);
        Command(ID_FILE_SAVE);
        DsEndApp(m_app);
        CExtTabModelManager saved;
        ASSERT_TRUE(saved.LoadFromFile(CString::FromUtf8(m_path)));
        EXPECT_EQ(captions(saved), "First|Second|Page  1");
        EXPECT_EQ(saved.GetCurrentPageIndex(), nStoredCurrent) << "the file keeps the page it names";
    }
}

// A rectangle drawn with its tool, taken back by undo; the save tells the processor's channel.
TEST_F(DesignerTest, ADrawnRectangleIsUndoneAndTheSaveTellsTheProcessor)
{
    Start();
    const int nBefore = ShapeCount();
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    ASSERT_EQ(ShapeCount(), nBefore + 1);
    EXPECT_TRUE(Doc()->IsModified());
    Command(57643);
    EXPECT_EQ(ShapeCount(), nBefore);

    std::string received;
    CCopyDataChannel processor(kProcessorChannel);
    ASSERT_TRUE(processor.Listen([&](const std::string& bytes) { received = bytes; }));
    Command(ID_FILE_SAVE);
    qv_test::PumpEventsUntil([&] { return !received.empty(); }, 2000);
    EXPECT_EQ(ReadPathMessage(received.data(), received.size()).ToUtf8(), m_path);
}

// A barcode put on the page, drawn with its tool or by Insert > Barcode, changes the template:
// File > Exit asks to save it.
TEST_F(DesignerTest, ANewBarcodeChangesTheTemplate)
{
    for (const bool bDrawn : {true, false}) {
        SCOPED_TRACE(bDrawn ? "drawn with the tool" : "Insert Barcode");
        Start();
        ASSERT_FALSE(Doc()->IsModified());
        const int nBefore = ShapeCount();
        if (bDrawn) {
            DrawBarcode(CPoint(40, 470), CPoint(400, 560));
        } else {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
            Command(ID_DS_INSERT_BARCODE);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        EXPECT_TRUE(Doc()->IsModified());
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected: " << s.ToUtf8(); });
        script.AnswerMessageBox(IDNO);
        Command(ID_APP_EXIT);
        EXPECT_EQ(script.m_messages.size(), 1u) << "the exit asks to save";
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(ReadBytes(m_path), m_original);
        TearDown();
    }
}

// A rectangle dragged onto a sub-graph made with Make SubGraph goes into it, in one undo step, once
// the middle half of the rectangle lies on the sub-graph; hanging further over an edge, it stays
// on the page.
TEST_F(DesignerTest, AShapeGoesIntoASubGraphOnceItsMiddleHalfLiesOnIt)
{
    Start();
    Command(57642);
    Command(57632);
    ASSERT_EQ(ShapeCount(), 0);
    CFODataModel* pModel = View()->GetCurrentModel();
    pModel->GetFormProperties()->m_bWithGrid = FALSE;
    View()->m_bSnapToShapes = FALSE;
    Command(41095);
    Drag(CPoint(300, 300), CPoint(600, 600));
    Command(41273);
    ASSERT_EQ(ShapeCount(), 1);
    auto* pSub = dynamic_cast<CFOPSubGraphShape*>(LastShape());
    ASSERT_NE(pSub, nullptr);
    const CRect b = pSub->GetBoundRect();
    // The moved rectangle is 100 x 80: its middle half lies 25 in from each side, 20 from the top
    // and the bottom. Each case names where its top-left corner is dropped.
    const struct {
        const char* name;
        CPoint at;
        bool bInto;
    } cases[] = {
        {"over the right side", CPoint(b.right - 85, b.top + 50), true},
        {"further over the right side", CPoint(b.right - 65, b.top + 50), false},
        {"over the left side", CPoint(b.left - 15, b.top + 50), true},
        {"further over the left side", CPoint(b.left - 35, b.top + 50), false},
        {"over the bottom", CPoint(b.left + 50, b.bottom - 70), true},
        {"further over the bottom", CPoint(b.left + 50, b.bottom - 50), false},
    };
    Command(41095);
    Drag(CPoint(40, 40), CPoint(140, 120));
    ASSERT_EQ(ShapeCount(), 2);
    CFODrawShape* pShape = LastShape();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int nSteps = pModel->GetHistory().GetUndoRing().GetCount();
        // Nothing selected: the press takes the rectangle and drags it.
        View()->ClearSelection(FALSE, TRUE, TRUE);
        Drag(CPoint(50, 50), c.at + CPoint(10, 10));
        ASSERT_EQ(pModel->GetHistory().GetUndoRing().GetCount(), nSteps + 1);
        EXPECT_EQ(pShape->GetBoundRect().TopLeft(), c.at);
        EXPECT_EQ(pShape->GetParentShape() == pSub, c.bInto);
        EXPECT_EQ(pModel->ContainsShape(pShape) != FALSE, !c.bInto);
        Command(57643);
        EXPECT_EQ(pShape->GetParentShape(), nullptr);
        EXPECT_EQ(pShape->GetBoundRect(), CRect(40, 40, 140, 120));
    }
}

// The property pane shows the selected shape; a text or size typed there is one undoable step.
TEST_F(DesignerTest, ThePropertyPaneEditsTheSelectedShape)
{
    Start();
    CDesignerPropertyPane& pane = Frame()->GetPropertyPane();
    pane.ShowPane(TRUE);
    QApplication::processEvents();
    ASSERT_NE(pane.GetTextEdit(), nullptr);
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    Command(41057);
    Click(CPoint(120, 460));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    CFODrawShape* pShape = View()->GetFirstSelected();
    pane.Refresh();
    EXPECT_EQ(pane.GetShownShape(), pShape);
    EXPECT_EQ(pane.GetBoxField(2)->value(), pShape->GetBoundRect().Width());

    pane.GetTextEdit()->setText(QStringLiteral("Total"));
    pane.ApplyText();
    CString strCaption;
    pShape->GetCaption(strCaption);
    EXPECT_EQ(strCaption.ToUtf8(), "Total");
    pane.GetBoxField(2)->setValue(300);
    pane.ApplyBox();
    EXPECT_EQ(pShape->GetBoundRect().Width(), 300);
    Command(57643);
    EXPECT_NE(pShape->GetBoundRect().Width(), 300);
    Command(57643);
    pShape->GetCaption(strCaption);
    EXPECT_NE(strCaption.ToUtf8(), "Total");
}

// The pane's Data row names what the selected shape shows of the data: a text's field
// references in its words, a barcode's bound field.
TEST_F(DesignerTest, ThePropertyPaneNamesTheDataOfABoundTextOrBarcode)
{
    Start();
    CDesignerPropertyPane& pane = Frame()->GetPropertyPane();
    pane.ShowPane(TRUE);
    QApplication::processEvents();
    ASSERT_NE(pane.GetBindingLabel(), nullptr);
    Command(41036);
    Drag(CPoint(40, 420), CPoint(300, 450));
    Command(41057);
    Click(CPoint(150, 435));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    pane.Refresh();
    EXPECT_EQ(pane.GetBindingLabel()->text().toStdString(), "");
    InsertField(u"City");
    // The frame's idle update refreshes the pane.
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_EQ(pane.GetBindingLabel()->text().toStdString(), "Field City");
    // A text of its own words with two names, one of them twice.
    CFODrawShape* pText = View()->GetFirstSelected();
    ASSERT_TRUE(View()->SetShapeString(pText, u"[Name] of [City], [Name] [Total]", P_ID_CAPTION));
    pane.Refresh();
    EXPECT_EQ(pane.GetBindingLabel()->text().toStdString(), "Field Name, Field City, Variable Total");

    DrawBarcode(CPoint(40, 470), CPoint(400, 560));
    InsertField(u"Order");
    pane.Refresh();
    EXPECT_EQ(pane.GetBindingLabel()->text().toStdString(), "Field Order");
}

// Position and Size on the sample's greeting text: OK with the values shown leaves the text
// as it was; an entered value places it there and keeps the values not entered.
TEST_F(DesignerTest, PositionAndSizeChangesOnlyWhatWasEntered)
{
    const struct {
        const char* name;
        UINT nEditID;        // 0: nothing typed
        const char16_t* pszValue;
        int nDx, nDy, nDWidth, nDHeight;  // expected change, logical units
    } cases[] = {
        {"unchanged", 0, u"", 0, 0, 0, 0},
        {"left", CFOPositionSizeDlg::kLeftID, u"60", 80 - 32, 0, 0, 0},
        {"width", CFOPositionSizeDlg::kWidthID, u"300", 0, 0, 400 - 576, 0},
    };
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pModel->GetShapeCount(); ++i) {
        CString strCaption;
        pModel->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption == CString(u"[Greeting]"))
            pText = pModel->GetShapeAt(i);
    }
    ASSERT_NE(pText, nullptr);
    const CRect rcStart = pText->GetBoundRect();
    ASSERT_EQ(rcStart, CRect(32, 72, 608, 108));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(rcStart.CenterPoint());
        ASSERT_EQ(View()->GetSelectionCount(), 1);
        ASSERT_EQ(View()->GetFirstSelected(), pText);
        const int nSteps = pModel->GetHistory().GetUndoRing().GetCount();
        for (int nTimes = 0; nTimes < 2; ++nTimes) {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                if (c.nEditID)
                    d.SetDlgItemText(c.nEditID, c.pszValue);
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            Command(41196);
            EXPECT_EQ(script.Pending(), 0u);
        }
        const CRect rc = pText->GetBoundRect();
        EXPECT_EQ(rc.left, rcStart.left + c.nDx);
        EXPECT_EQ(rc.top, rcStart.top + c.nDy);
        EXPECT_EQ(rc.Width(), rcStart.Width() + c.nDWidth);
        EXPECT_EQ(rc.Height(), rcStart.Height() + c.nDHeight);
        const int nMade = pModel->GetHistory().GetUndoRing().GetCount() - nSteps;
        EXPECT_EQ(nMade, c.nEditID ? 1 : 0);  // the second OK finds the value shown
        for (int i = 0; i < nMade; ++i)
            Command(57643);
        EXPECT_EQ(pText->GetBoundRect(), rcStart);
    }
}

// Ungroup selects the shapes it released, its undo the group again, and redo the shapes again.
TEST_F(DesignerTest, UngroupSelectsTheReleasedShapesAndItsUndoTheGroup)
{
    Start();
    std::vector<CFODrawShape*> drawn;
    for (int x : {40, 140, 240}) {
        Command(41095);
        Drag(CPoint(x, 440), CPoint(x + 60, 500));
        drawn.push_back(LastShape());
    }
    View()->ClearSelection(TRUE, TRUE, TRUE);
    for (CFODrawShape* p : drawn)
        View()->AddToSelection(p);
    Command(41028);
    CFODrawShape* pGroup = LastShape();
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    ASSERT_EQ(View()->GetFirstSelected(), pGroup);
    const std::set<CFODrawShape*> children(drawn.begin(), drawn.end());
    const struct {
        UINT nID;
        std::set<CFODrawShape*> selected;
    } steps[] = {{41029, children}, {57643, {pGroup}}, {57644, children}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nID);
        Command(s.nID);
        std::set<CFODrawShape*> selected;
        for (CFODrawShape* p : FOShapesOf(&View()->m_listSelected))
            selected.insert(p);
        EXPECT_EQ(selected, s.selected);
    }
}

// A chart placed from its command is one shape to a click: a press on a part the chart holds
// itself, on one inside its plot area or on one inside its legend selects the chart alone.
TEST_F(DesignerTest, AClickOnAnyPartOfAChartSelectsTheChart)
{
    Start();
    const DesignerKind* pKind = DesignerFindKind(CFOPChartShape::kTypeId);
    ASSERT_NE(pKind, nullptr);
    const int nBefore = ShapeCount();
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        Command(pKind->nCommand);
        QApplication::processEvents();
    }
    ASSERT_EQ(ShapeCount(), nBefore + 1);
    auto* pChart = dynamic_cast<CFOPChartShape*>(LastShape());
    ASSERT_NE(pChart, nullptr);
    // The first part with the code at the depth (1: a child of the chart itself).
    std::function<CFODrawShape*(CFOCompositeShape*, int, int)> find = [&](CFOCompositeShape* pIn, int nCode,
                                                                          int nDepth) -> CFODrawShape* {
        for (int i = 0; i < pIn->GetChildCount(); ++i) {
            CFODrawShape* p = pIn->GetChildAt(i);
            if (nDepth == 1 && p->GetShapeType() == nCode)
                return p;
            if (auto* pInner = dynamic_cast<CFOCompositeShape*>(p); pInner && nDepth > 1)
                if (CFODrawShape* pFound = find(pInner, nCode, nDepth - 1))
                    return pFound;
        }
        return nullptr;
    };
    const struct {
        const char* pszPart;
        int nCode, nDepth;
    } parts[] = {
        {"the main title", 11, 1},
        {"a bar in a series group of the plot area", CFORectShape::kTypeId, 3},
        {"a key of the legend", 36, 2},
    };
    for (const auto& c : parts) {
        SCOPED_TRACE(c.pszPart);
        CFODrawShape* pPart = find(pChart, c.nCode, c.nDepth);
        ASSERT_NE(pPart, nullptr);
        View()->ClearSelectionAndRefresh();
        Click(pPart->GetBoundRect().CenterPoint());
        EXPECT_EQ(View()->GetSelectionCount(), 1);
        EXPECT_EQ(View()->GetFirstSelected(), pChart);
    }
}

// Every dialog of the designer that shows a length, on a page set to each unit it can have (the
// ruler's units, points as a page opens, twips, and the ruler's pixel, the logical unit):
// the fields show the fixture's sizes in that unit, and OK without a change keeps everything.
TEST_F(DesignerTest, EveryDialogShowsItsLengthsInThePagesUnitAndAnUnchangedOkKeepsThePage)
{
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    auto* pPage = dynamic_cast<CExtTabModel*>(pModel);
    ASSERT_NE(pPage, nullptr);
    CExtTabModelManager& tmpl = Doc()->GetTemplate();
    ScopedRestore<int> factor(&FOGetUserUnitFactor, &FOSetUserUnitFactor, FOGetUserUnitFactor());
    const double dDpiX = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, FALSE), dDpiY = FOUnitToPixelsF(FO_UNIT_INCH, 1.0, TRUE);
    ASSERT_GT(dDpiX, 0.0);
    const auto px = [&](double dInches, bool bVert) { return static_cast<int>(dInches * (bVert ? dDpiY : dDpiX) + 0.5); };

    // The fixture: a 2.5 x 1 in rectangle at (1 in, 1 in), alone in the selection, with its shadow
    // 5 and 7 away; a Letter sheet printable on 8 x 11 in, labels of 4 x 3 in.
    auto* pRect = new CFORectShape;
    pRect->Create(CRect(px(1, false), px(1, true), px(3.5, false), px(2, true)));
    pModel->AddShape(pRect);
    ASSERT_TRUE(pRect->SetPropInt(P_ID_SHADOW_OFFSETX, 5));
    ASSERT_TRUE(pRect->SetPropInt(P_ID_SHADOW_OFFSETY, 7));
    View()->ClearSelectionAndRefresh();
    View()->AddToSelection(pRect);
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    pPage->SetScaledPageRect(CRect(0, 0, px(8, false) - 1, px(11, true) - 1));
    // A Letter sheet, whatever paper a default queue would give the page.
    pPage->SetPaperTwips(12240, 15840);
    const double dLabelX = px(4, false), dLabelY = px(3, true);
    pPage->SetPageExtents(&dLabelX, &dLabelY);

    UtHost host;
    host.setUnit = [&](const UtUnit& u) {
        if (u.nRulerCmd)
            Command(u.nRulerCmd);
        else
            pModel->SetMeasureUnitValue(u.nUnit);
        EXPECT_EQ(pModel->GetMeasureUnitValue(), u.nUnit);
    };
    host.setLengths = [&](double dPerInch) {
        CFOFormProperties* pForm = pModel->GetFormProperties();
        pForm->m_dGridX = 0.25 * dPerInch;
        pForm->m_dGridY = 0.125 * dPerInch;
        pPage->GetPageProperty().HorizontalGap = 0.5 * dPerInch;
        pPage->GetPageProperty().VerticalGap = 0.25 * dPerInch;
    };
    host.command = [&](UINT nID) { Command(nID); };
    host.save = [&](CArchive& ar) {
        pModel->Serialize(ar);
        tmpl.GetTemplateProperty().Serialize(ar);
    };
    host.undoSteps = [&] { return pModel->GetHistory().GetUndoRing().GetCount(); };
    host.markSaved = [&] {
        pModel->SetModifiedFlag(FALSE);
        tmpl.SetModified(FALSE);
    };
    host.modified = [&] { return pModel->IsModified() || tmpl.IsModified(); };
    const std::vector<UtDialog> dialogs = {
        {"Position and Size", 41196,
         {{CFOPositionSizeDlg::kLeftID, 1.0}, {CFOPositionSizeDlg::kTopID, 1.0}, {CFOPositionSizeDlg::kWidthID, 2.5},
          {CFOPositionSizeDlg::kHeightID, 1.0}},
         {29208, 29209, 29210, 29211}},
        {"Grid", 41058, {{CFOGridDlg::kHorzID, 0.25}, {CFOGridDlg::kVertID, 0.125}}, {CFOGridDlg::kHorzUnitID, CFOGridDlg::kVertUnitID}, true},
        {"Repetition", ID_DS_REPETITION,
         {{CRepetitionDlg::kPaperWidthID, 8.5}, {CRepetitionDlg::kPaperHeightID, 11.0},  // the sheet (Letter)
          {CRepetitionDlg::kLayoutWidthID, 4.0}, {CRepetitionDlg::kLayoutHeightID, 3.0},
          {CRepetitionDlg::kColumnGapID, 0.5}, {CRepetitionDlg::kRowGapID, 0.25}},
         {3805, 3807}},
        // Arrow sizes and shadow offsets are logical lengths, alike in every unit.
        {"Line Properties", 41111,
         {{CFOLinePropDlg::kStartWidthID, 5, true}, {CFOLinePropDlg::kEndWidthID, 5, true},
          {CFOLinePropDlg::kStartLengthID, 6, true}, {CFOLinePropDlg::kEndLengthID, 6, true}},
         {}},
        {"Shadow", 41114, {{CFOShadowPropDlg::kOffsetXID, 5, true}, {CFOShadowPropDlg::kOffsetYID, 7, true}}, {}},
    };
    // At the zoom the page opens with, and at 200%: lengths are the page's, whatever the view.
    RunUnitsTable(host, dialogs);
    const BOOL bScroll = FALSE;
    View()->ZoomToPercent(200, 0, &bScroll);
    RunUnitsTable(host, dialogs);
}

// F1 in a dialog of the designer opens its topic from the designer's help map.
TEST_F(DesignerTest, HelpOfADialogComesFromTheDesignersMap)
{
    fs::create_directories(m_dir / "Document");
    std::ofstream(m_dir / "Document/DesignerConfig.xml")
        << "<Help><FileName>Help.chm</FileName><Dialog><Map><ID>3430</ID><Link>fields.htm</Link></Map></Dialog></Help>";
    std::ofstream(m_dir / "Document/fields.htm") << "<p>Fields</p>";
    SetModuleFolder(CString::FromUtf8(m_dir.path()));
    std::vector<std::string> opened;
    SetShellOpenHandler([&](const CString& strFile, const CString&) {
        opened.push_back(strFile.ToUtf8());
        return TRUE;
    });
    Start();
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    Command(41057);
    Click(CPoint(120, 460));
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([](CDialog& d) {
            QTest::keyClick(d.GetWidget(), Qt::Key_F1);
            d.EndDialog(IDCANCEL);
        });
        Command(ID_DS_INSERT_VARIABLE);
        EXPECT_EQ(script.Pending(), 0u);
    }
    SetShellOpenHandler(nullptr);
    SetModuleFolder(CString());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(fs::path(opened[0]).filename(), "fields.htm");
}

// A text bound to City and a barcode bound to Order, saved: the processor's template model
// draws record 2 with its values.
TEST_F(DesignerTest, BoundShapesPrintTheRecordsValues)
{
    Start();
    Command(41036);
    Drag(CPoint(40, 420), CPoint(300, 450));
    CFODrawShape* pText = LastShape();
    ASSERT_NE(pText, nullptr);
    // The new text is picked with the select tool.
    Command(41057);
    Click(CPoint(150, 435));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    InsertField(u"City");

    DrawBarcode(CPoint(40, 470), CPoint(400, 560));
    auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(LastShape());
    ASSERT_NE(pCode, nullptr);
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    ASSERT_EQ(View()->GetFirstSelected(), pCode);
    InsertField(u"Order");
    int nKind = -1;
    EXPECT_TRUE(pCode->GetPropInt(nKind, P_ID_EXT_BIND_DATA));
    EXPECT_EQ(nKind, kBindField);
    Command(ID_FILE_SAVE);

    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path))) << tmpl.GetFileError().ToUtf8();
    CRecordPageRenderer renderer(tmpl);
    ASSERT_TRUE(renderer.IsValid());
    ASSERT_TRUE(renderer.SetSheet(1));
    CExtTabModel* pPage = renderer.GetPage();
    ASSERT_GE(pPage->GetShapeCount(), 2);
    CFODrawShape* pSavedCode = pPage->GetShapeAt(pPage->GetShapeCount() - 1);
    CFODrawShape* pSavedText = nullptr;
    for (int i = 0; i < pPage->GetShapeCount(); ++i) {
        CFODrawShape* p = pPage->GetShapeAt(i);
        CString strCaption;
        p->GetCaption(strCaption);
        if (strCaption == u"[City]")
            pSavedText = p;
    }
    ASSERT_NE(pSavedText, nullptr);
    EXPECT_EQ(tmpl.ExpandBracketTokens(1, CString(), u"[City]").ToUtf8(), "Rome");
    EXPECT_EQ(pPage->GetShapeBoundValue(pSavedCode).ToUtf8(), "A-1002");
    QImage image;
    ASSERT_TRUE(renderer.RenderSheet(1, image));
    const QImage big = image.scaled(image.width() * 3, image.height() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_NE(ReadBarcode(big, m_dir / "page.png").find("A-1002"), std::string::npos);
}

// The grid drawn into an area of the page is the grid of that area, whatever area was drawn
// before: a small area over its corner first, then the area, shows the same grid dots there as
// the whole page.
TEST_F(DesignerTest, TheGridOfADrawnAreaDoesNotDependOnTheAreaDrawnBefore)
{
    Start();
    CFOViewCore& core = *View();
    CFODataModel* pPage = core.GetCurrentModel();
    const CFOFormProperties* pForm = pPage->GetFormProperties();
    ASSERT_TRUE(pForm && pForm->m_bWithGrid);
    const COLORREF cr = pForm->m_crGridColor;
    const QRgb crGrid = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF;
    const CRect rcArea(300, 620, 500, 720);
    const auto gridDots = [&] {
        CRect rc(rcArea);
        core.LPtoDPRect(&rc);
        rc.NormalizeRect();
        if (core.GetOffscreenDC())
            core.GetOffscreenDC()->Flush();
        const QImage image = core.GetOffscreenBitmap()->GetImage()->convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
            for (int x = rc.left + 2; x < rc.right - 2; ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == crGrid;
        return n;
    };
    ASSERT_NE(core.GetOffscreenBitmap(), nullptr);
    core.RenderOffscreenAll();
    const int nWhole = gridDots();
    ASSERT_GT(nWhole, 0);
    core.RenderOffscreenRect(CRect(250, 600, 350, 650));
    core.RenderOffscreenRect(rcArea);
    EXPECT_EQ(gridDots(), nWhole);
}

// The device x of a logical x on the horizontal ruler, the device y of a logical y on the
// vertical one, as the view lays its rulers out now.
int RulerDevice(CDesignerView& view, int nAxis, int nLogical)
{
    CImageDC dc(1, 1);
    view.PrepareRulerDC(&dc, &nAxis);
    CPoint pt = nAxis == 0 ? CPoint(nLogical, 0) : CPoint(0, nLogical);
    dc.LPtoDP(&pt);
    return nAxis == 0 ? pt.x : pt.y;
}

QRgb Rgb(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF; }

// The page view's rulers: a band above and one left of the page in the canvas's ruler colours,
// their ticks where the zoom and the scroll put the page's inches, the mouse marked on both,
// and the unit commands in the View menu.
TEST_F(DesignerTest, ThePageViewHasRulersThatFollowZoomScrollAndTheMouse)
{
    Start();
    CDesignerView& view = *View();
    ASSERT_TRUE(view.IsRulerShown());
    EXPECT_EQ(view.GetMargins(), CRect(18, 18, 0, 0));
    CFODataModel* pPage = view.GetCurrentModel();
    double dInch = 1.0;
    pPage->UnitToLogical(FO_UNIT_INCH, dInch, 0);
    const int nInch = static_cast<int>(dInch + 0.5);
    ASSERT_GT(nInch, 0);
    const auto shot = [&] {
        view.InvalidateDocRect(FALSE, FALSE);
        view.UpdateWindow();
        QImage image;
        view.GrabClient(image);
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const auto px = [](const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const QRgb crLine = Rgb(RGB(51, 51, 51));
    // The labelled tick of each inch runs across its band; between the finest ticks the band
    // shows its own background, and the page begins past the bands.
    struct Case {
        const char* what;
        int nZoom;
        CSize scroll;  // device pixels scrolled after the zoom
    };
    const Case cases[] = {
        {"as opened", 100, {0, 0}}, {"at 200 %", 200, {0, 0}}, {"at 50 %", 50, {0, 0}}, {"scrolled", 100, {40, 30}},
    };
    int nSpan100 = 0;
    CPoint ptOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetZoomPercent(c.nZoom, c.nZoom);
        if (c.scroll != CSize(0, 0))
            view.ScrollBy(c.scroll.cx, c.scroll.cy);
        const QImage image = shot();
        const int x1 = RulerDevice(view, 0, nInch), x2 = RulerDevice(view, 0, 2 * nInch);
        const int y1 = RulerDevice(view, 1, nInch), y2 = RulerDevice(view, 1, 2 * nInch);
        ASSERT_GT(x1, 18);
        ASSERT_LT(x2, image.width());
        ASSERT_GT(y1, 18);
        ASSERT_LT(y2, image.height());
        EXPECT_EQ(px(image, x1, 2), crLine);
        EXPECT_EQ(px(image, x2, 2), crLine);
        EXPECT_EQ(px(image, 2, y1), crLine);
        EXPECT_EQ(px(image, 2, y2), crLine);
        EXPECT_GT(qGray(image.pixel(x1 + 2, 16)), 200);
        // The ruler's inch is where the page draws its inch.
        CPoint ptPage(nInch, nInch);
        view.LPtoDPPoint(&ptPage);
        EXPECT_NEAR(x1, ptPage.x, 1);
        EXPECT_NEAR(y1, ptPage.y, 1);
        // An inch spans the zoom's share of pixels, the same on both rulers.
        EXPECT_NEAR(x2 - x1, y2 - y1, 1);
        if (!nSpan100) {
            nSpan100 = x2 - x1;
            ptOpened = CPoint(x1, y1);
        }
        EXPECT_NEAR(x2 - x1, nSpan100 * c.nZoom / 100, 2);
        if (c.scroll != CSize(0, 0)) {
            EXPECT_EQ(CPoint(x1, y1), CPoint(ptOpened.x - c.scroll.cx, ptOpened.y - c.scroll.cy));
        }
    }

    // The mouse over the page: a line across each ruler at its place, nothing on the page; moved
    // on, the line goes with it.
    const QImage plain = shot();
    const CPoint at(300, 250), next(360, 290);
    static_cast<CFOViewCore&>(view).OnMouseMove(0, at);
    QImage marked;
    view.GrabClient(marked);
    marked = marked.convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(px(marked, at.x, 8), px(plain, at.x, 8));
    EXPECT_NE(px(marked, 8, at.y), px(plain, 8, at.y));
    EXPECT_EQ(px(marked, at.x, 40), px(plain, at.x, 40));
    static_cast<CFOViewCore&>(view).OnMouseMove(0, next);
    QImage moved;
    view.GrabClient(moved);
    moved = moved.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(px(moved, at.x, 8), px(plain, at.x, 8));
    EXPECT_EQ(px(moved, 8, at.y), px(plain, 8, at.y));
    EXPECT_NE(px(moved, next.x, 8), px(plain, next.x, 8));

    // The View menu's Ruler popup switches the unit: Millimetres checked afterwards.
    const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME);
    ASSERT_NE(pBar, nullptr);
    bool bFound = false;
    for (const AFX_MENU_ITEM& menu : *pBar)
        for (const AFX_MENU_ITEM& item : menu.items)
            if (!item.items.empty() && item.items.front().nID == 41341)
                bFound = item.items.size() == 6;
    EXPECT_TRUE(bFound);
    Command(41183);
    EXPECT_EQ(view.m_pHorzRuler->GetRulerUnit(), FO_RULER_MILLIMETER);
    EXPECT_EQ(view.m_pVertRuler->GetRulerUnit(), FO_RULER_MILLIMETER);
}

// The rows of the vertical ruler band (x below nBand) that hold red pixels.
std::vector<int> RedRowsOfVerticalRuler(const QImage& image, int nBand)
{
    std::vector<int> rows;
    for (int y = nBand; y < image.height(); ++y)
        for (int x = 0; x < nBand; ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90) {
                rows.push_back(y);
                break;
            }
        }
    return rows;
}

// The mouse's line on the vertical ruler, the page scrolled or zoomed and drawn again, the mouse
// moved on: the ruler marks the mouse's new place only.
TEST_F(DesignerTest, TheRulersMarkTheMouseWhereItIsAfterAScrollOrZoom)
{
    Start();
    CDesignerView& view = *View();
    const int nBand = view.GetMargins().top;
    ASSERT_GT(nBand, 0);
    const auto grab = [&] {
        QImage image;
        view.GrabClient(image);
        return image.convertToFormat(QImage::Format_RGB32);
    };
    // One line, at the mouse's row (a zoomed page rounds it to its own units: one pixel).
    const auto marksOnly = [&](int y) {
        const std::vector<int> rows = RedRowsOfVerticalRuler(grab(), nBand);
        return rows.size() == 1 && std::abs(rows.front() - y) <= 1;
    };
    struct Case {
        const char* what;
        int nZoom;
        int nScroll;
    };
    const Case cases[] = {{"scrolled", 100, 40}, {"zoomed", 150, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint at(300, 250), next(320, 330);
        static_cast<CFOViewCore&>(view).OnMouseMove(0, at);
        ASSERT_TRUE(marksOnly(at.y));
        if (c.nScroll)
            view.ScrollBy(0, c.nScroll);
        if (c.nZoom != 100)
            view.SetZoomPercent(c.nZoom, c.nZoom);
        view.InvalidateDocRect(FALSE, FALSE);
        view.UpdateWindow();
        static_cast<CFOViewCore&>(view).OnMouseMove(0, next);
        EXPECT_TRUE(marksOnly(next.y)) << ::testing::PrintToString(RedRowsOfVerticalRuler(grab(), nBand));
        static_cast<CFOViewCore&>(view).OnMouseMove(0, at);
        EXPECT_TRUE(marksOnly(at.y)) << ::testing::PrintToString(RedRowsOfVerticalRuler(grab(), nBand));
    }
}

// ---- On a real X server: the user's mouse and keys.

class XDisplayDesigner : public DesignerTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        DesignerTest::SetUp();
    }
    static QString N(int n) { return QString::number(n); }
    static void Xdo(const QStringList& args) { xdisplay::Tool(QStringLiteral("xdotool"), args); }
    // The screen point of a logical point of the canvas.
    QPoint Screen(CPoint pt) const
    {
        View()->LPtoDPPoint(&pt);
        return View()->GetWidget()->mapToGlobal(QPoint(pt.x, pt.y));
    }
};

// The toolbox's Rectangle, a drag on the page, Ctrl+Z, Ctrl+S: the processor hears of the save.
TEST_F(XDisplayDesigner, ARectangleDrawnFromTheToolboxIsUndoneAndSaved)
{
    std::string received;
    CCopyDataChannel processor(kProcessorChannel);
    ASSERT_TRUE(processor.Listen([&](const std::string& bytes) { received = bytes; }));
    Start();
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    Frame()->GetToolbox().ShowPane(TRUE);
    xdisplay::Pump(300);
    CDesignerToolList* pList = Frame()->GetToolbox().GetList();
    ASSERT_NE(pList, nullptr);
    int nRectangle = -1;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        if (pList->GetToolCommand(i) == 41095)
            nRectangle = i;
    ASSERT_GE(nRectangle, 0);
    pList->EnsureVisible(pList->GetItem(nRectangle), TRUE);
    xdisplay::Pump(200);
    const CRect rcItem = pList->GetItem(nRectangle)->m_rcItem;
    const QPoint item = pList->GetWidget()->mapToGlobal(QPoint(rcItem.CenterPoint().x, rcItem.CenterPoint().y));
    Xdo({QStringLiteral("mousemove"), N(item.x()), N(item.y())});
    Xdo({QStringLiteral("click"), QStringLiteral("1")});
    xdisplay::Pump(200);

    const int nBefore = ShapeCount();
    const QPoint from = Screen(CPoint(60, 430)), to = Screen(CPoint(220, 520));
    Xdo({QStringLiteral("mousemove"), N(from.x()), N(from.y())});
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 4; ++i)
        Xdo({QStringLiteral("mousemove"), N(from.x() + (to.x() - from.x()) * i / 4), N(from.y() + (to.y() - from.y()) * i / 4)});
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return ShapeCount() == nBefore + 1; }, 3000));

    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    EXPECT_TRUE(xdisplay::WaitFor([&] { return ShapeCount() == nBefore; }, 3000));
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !received.empty(); }, 5000));
    EXPECT_EQ(ReadPathMessage(received.data(), received.size()).ToUtf8(), m_path);
    EXPECT_FALSE(Doc()->IsModified());
}


// The view's client area past the rulers (which mark the mouse) on the screen now against the
// screen after the view is drawn anew: the AE count.
QString ScreenAgainstRepaint(CDesignerView& view, const QString& folder, const QString& tag)
{
    QWidget* w = view.GetWidget();
    const CRect margins = view.GetMargins();
    const QPoint at = w->mapToGlobal(QPoint(margins.left, margins.top));
    const QString crop = QStringLiteral("%1x%2+%3+%4")
                             .arg(w->width() - margins.left)
                             .arg(w->height() - margins.top)
                             .arg(at.x())
                             .arg(at.y());
    const auto shoot = [&](const QString& file) {
        xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                  crop, QStringLiteral("+repage"), file});
    };
    const QString nowFile = folder + QStringLiteral("/") + tag + QStringLiteral("_now.png");
    const QString anewFile = folder + QStringLiteral("/") + tag + QStringLiteral("_anew.png");
    shoot(nowFile);
    view.Invalidate(FALSE);
    view.UpdateWindow();
    xdisplay::Pump(200);
    shoot(anewFile);
    QString err;
    xdisplay::Tool(QStringLiteral("compare"),
                   {QStringLiteral("-metric"), QStringLiteral("AE"), nowFile, anewFile, QStringLiteral("null:")}, &err);
    return err.trimmed();
}

// Each tool of the toolbox that draws by a drag: the new shape is selected and on the screen at
// once, as a full repaint draws it.
TEST_F(XDisplayDesigner, AShapeDrawnWithAToolIsOnTheScreenAtOnce)
{
    Start(true);
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    const UINT tools[] = {41095, 41036, 41070, ID_DS_TOOL_BARCODE};
    int nRow = 0;
    for (UINT nTool : tools) {
        SCOPED_TRACE(nTool);
        // The barcode tool's dialog for its frame, answered with OK.
        std::unique_ptr<CUiScript> pScript;
        if (nTool == ID_DS_TOOL_BARCODE) {
            pScript = std::make_unique<CUiScript>([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            pScript->RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
        }
        Command(nTool);
        xdisplay::Pump(100);
        const int nBefore = ShapeCount();
        const int y = 430 + 60 * nRow++;
        const QPoint from = Screen(CPoint(60, y)), to = Screen(CPoint(220, y + 40));
        Xdo({QStringLiteral("mousemove"), N(from.x()), N(from.y())});
        Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 4; ++i)
            Xdo({QStringLiteral("mousemove"), N(from.x() + (to.x() - from.x()) * i / 4),
                 N(from.y() + (to.y() - from.y()) * i / 4)});
        Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        ASSERT_TRUE(xdisplay::WaitFor([&] { return ShapeCount() == nBefore + 1; }, 3000));
        xdisplay::Pump(300);
        // The new shape is the one selected, with its handles on the screen.
        EXPECT_EQ(View()->GetSelectionCount(), 1);
        EXPECT_EQ(View()->GetFirstSelected(), LastShape());
        const QString diff = ScreenAgainstRepaint(*View(), QString::fromStdString(m_dir.path()), QStringLiteral("tool") + N(nRow));
        EXPECT_EQ(diff.toStdString(), "0");
    }
}


// The two ruler bands as the screen shows them now, saved to the file.
void ShootRulers(CDesignerView& view, const QString& file)
{
    QWidget* w = view.GetWidget();
    const CRect margins = view.GetMargins();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    const QString top = file + QStringLiteral("_top.png"), left = file + QStringLiteral("_left.png");
    for (const auto& [part, crop] : {std::pair{top, QStringLiteral("%1x%2+%3+%4").arg(w->width()).arg(margins.top)},
                                     std::pair{left, QStringLiteral("%1x%2+%3+%4").arg(margins.left).arg(w->height())}})
        xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                                  crop.arg(at.x()).arg(at.y()), QStringLiteral("+repage"), part});
    xdisplay::Tool(QStringLiteral("convert"), {top, left, QStringLiteral("+append"), file});
}

// The longest run of red pixels along the ruler band of the file (horizontal: along its rows,
// else along its columns): the mouse's line is one pixel wide, a shape's extent a long bar.
int LongestRedRun(const QString& file, bool bHorizontal)
{
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB32);
    const int nOuter = bHorizontal ? image.height() : image.width(), nInner = bHorizontal ? image.width() : image.height();
    int nLongest = 0;
    for (int o = 0; o < nOuter; ++o) {
        int nRun = 0;
        for (int i = 0; i < nInner; ++i) {
            const QRgb c = bHorizontal ? image.pixel(i, o) : image.pixel(o, i);
            nRun = qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90 ? nRun + 1 : 0;
            nLongest = std::max(nLongest, nRun);
        }
    }
    return nLongest;
}

// A shape dragged by its body or by a corner handle, the drag undone: the extent the drag marked
// on the rulers is gone with it.
TEST_F(XDisplayDesigner, AfterADragAndItsUndoTheRulersKeepNoExtentMark)
{
    Start();
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    CDesignerView& view = *View();
    CFODataModel* pModel = view.GetCurrentModel();
    CFODrawShape* pShape = nullptr;
    for (int i = 0; i < pModel->GetShapeCount() && !pShape; ++i) {
        CString strCaption;
        pModel->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption == u"[Greeting]")
            pShape = pModel->GetShapeAt(i);
    }
    ASSERT_NE(pShape, nullptr);
    const QString folder = QString::fromStdString(m_dir.path());
    const QPoint rest = Screen(CPoint(300, 700));
    struct Case {
        const char* what;
        bool bCorner;
    };
    for (const Case& c : {Case{"moved", false}, Case{"resized", true}}) {
        SCOPED_TRACE(c.what);
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        const CRect rcBefore = rc;
        const QPoint centre = Screen(rc.CenterPoint());
        Xdo({QStringLiteral("mousemove"), N(centre.x()), N(centre.y())});
        Xdo({QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(xdisplay::WaitFor([&] { return view.GetFirstSelected() == pShape; }));
        xdisplay::Pump(200);
        const QPoint from = c.bCorner ? Screen(rc.BottomRight()) : centre;
        Xdo({QStringLiteral("mousemove"), N(from.x()), N(from.y())});
        xdisplay::Pump(100);
        Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 6; ++i) {
            Xdo({QStringLiteral("mousemove"), N(from.x() + 12 * i), N(from.y() + 18 * i)});
            xdisplay::Pump(50);
        }
        Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
        ASSERT_TRUE(xdisplay::WaitFor([&] {
            CRect r = pShape->GetBoundRect();
            r.NormalizeRect();
            return r != rcBefore;
        }, 3000));
        xdisplay::Pump(200);
        Xdo({QStringLiteral("key"), QStringLiteral("ctrl+z")});
        ASSERT_TRUE(xdisplay::WaitFor([&] {
            CRect r = pShape->GetBoundRect();
            r.NormalizeRect();
            return r == rcBefore;
        }, 3000));
        view.Invalidate(FALSE);
        view.UpdateWindow();
        Xdo({QStringLiteral("mousemove"), N(rest.x()), N(rest.y())});
        xdisplay::Pump(300);
        const QString file = folder + QStringLiteral("/") + QString::fromLatin1(c.what) + QStringLiteral(".png");
        ShootRulers(view, file);
        EXPECT_LE(LongestRedRun(file + QStringLiteral("_top.png"), true), 3);
        EXPECT_LE(LongestRedRun(file + QStringLiteral("_left.png"), false), 3);
    }
}


// The pointer presses the top ruler, drags into the page and lets go: the screen shows the guide
// across the page at the release point, and the page keeps it.
TEST_F(XDisplayDesigner, AGuideDraggedFromTheRulerIsOnTheScreenAfterTheRelease)
{
    Start();
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    const int nBefore = pPage->GetHelpLineCount();
    QWidget* w = view.GetWidget();
    const int t = view.GetRulerThickness();
    // Right of the shapes, which would take the press.
    const int x = 740, y = 330;
    const QPoint from = w->mapToGlobal(QPoint(x, t / 2)), to = w->mapToGlobal(QPoint(x, y));
    Xdo({QStringLiteral("mousemove"), N(from.x()), N(from.y())});
    xdisplay::Pump(100);
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 5; ++i) {
        Xdo({QStringLiteral("mousemove"), N(from.x()), N(from.y() + (to.y() - from.y()) * i / 5)});
        xdisplay::Pump(50);
    }
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pPage->GetHelpLineCount() == nBefore + 1; }, 3000));
    xdisplay::Pump(300);
    CPoint pt(x, y);
    view.DPtoLPPoint(&pt);
    EXPECT_EQ(pPage->GetHelpLineAt(nBefore)->m_nKind, CFOPHelpLine::kHorizontal);
    EXPECT_EQ(pPage->GetHelpLineAt(nBefore)->m_ptPosition.y, pt.y);
    // The screen's row of the release point, from the left ruler to the window's edge.
    const QString shot = QString::fromStdString(m_dir.path()) + QStringLiteral("/guide.png");
    const QPoint left = w->mapToGlobal(QPoint(t, y));
    xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                              QStringLiteral("%1x1+%2+%3").arg(w->width() - t).arg(left.x()).arg(left.y()),
                                              QStringLiteral("+repage"), shot});
    const QImage row = QImage(shot).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(row.isNull());
    int nRed = 0;
    for (int i = 0; i < row.width(); ++i) {
        const QRgb c = row.pixel(i, 0);
        nRed += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60 ? 1 : 0;
    }
    EXPECT_GT(nRed, 100) << "red guide pixels along the release row";
}


// Ctrl+S with a text selected saves the template and leaves the text as it was: the key types
// nothing into the text.
TEST_F(XDisplayDesigner, CtrlSWithASelectedTextSavesAndTypesNothing)
{
    Start();
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    CFODataModel* pModel = View()->GetCurrentModel();
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pModel->GetShapeCount() && !pText; ++i) {
        CString strCaption;
        pModel->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption == u"[Greeting]")
            pText = pModel->GetShapeAt(i);
    }
    ASSERT_NE(pText, nullptr);
    const QPoint at = Screen(pText->GetBoundRect().CenterPoint());
    Xdo({QStringLiteral("mousemove"), N(at.x()), N(at.y())});
    Xdo({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return View()->GetSelectionCount() == 1 && View()->GetFirstSelected() == pText; }));
    Doc()->SetModifiedFlag(TRUE);
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(xdisplay::WaitFor([&] { return !Doc()->IsModified(); }, 3000));
    xdisplay::Pump(200);
    EXPECT_EQ(pText->GetInplaceEditor(), nullptr);
    // A click elsewhere would end an edit: the text stays.
    const QPoint away = Screen(CPoint(700, 900));
    Xdo({QStringLiteral("mousemove"), N(away.x()), N(away.y())});
    Xdo({QStringLiteral("click"), QStringLiteral("1")});
    xdisplay::Pump(300);
    CString strCaption;
    pText->GetCaption(strCaption);
    EXPECT_EQ(strCaption.ToUtf8(), "[Greeting]");
    EXPECT_FALSE(Doc()->IsModified());
}


// A text copied and pasted with the keys: the copy is selected, and the screen, the grid
// included, is as a full repaint draws it.
TEST_F(XDisplayDesigner, CopyAndPasteWithTheKeysDrawTheCopyAsARepaintDoes)
{
    Start();
    QWidget* pWindow = Frame()->GetWidget();
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
    xdisplay::Pump(300);
    CFODataModel* pModel = View()->GetCurrentModel();
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pModel->GetShapeCount() && !pText; ++i) {
        CString strCaption;
        pModel->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption == u"[Greeting]")
            pText = pModel->GetShapeAt(i);
    }
    ASSERT_NE(pText, nullptr);
    const QPoint at = Screen(pText->GetBoundRect().CenterPoint());
    Xdo({QStringLiteral("mousemove"), N(at.x()), N(at.y())});
    Xdo({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return View()->GetFirstSelected() == pText; }));
    xdisplay::Pump(200);
    const int nBefore = ShapeCount();
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+c")});
    xdisplay::Pump(200);
    Xdo({QStringLiteral("key"), QStringLiteral("ctrl+v")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return ShapeCount() == nBefore + 1; }, 3000));
    xdisplay::Pump(300);
    EXPECT_EQ(View()->GetSelectionCount(), 1);
    EXPECT_EQ(View()->GetFirstSelected(), LastShape());
    EXPECT_EQ(ScreenAgainstRepaint(*View(), QString::fromStdString(m_dir.path()), QStringLiteral("paste")).toStdString(), "0");
}

}  // namespace

// ---- The barcode dialog

namespace {

// zint's own modules of the data, for comparison with what the shape drew.
struct ZintModules {
    int nWidth = 0, nRows = 0;
    std::vector<bool> set;
    std::string error;
};

ZintModules EncodeWithZint(int nSymbology, int nOption1, int nOption2, const std::string& data)
{
    ZintModules out;
    zint_symbol* p = ZBarcode_Create();
    p->symbology = nSymbology;
    p->option_1 = nOption1;
    p->option_2 = nOption2;
    const int nResult = ZBarcode_Encode(p, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    if (nResult >= ZINT_ERROR) {
        out.error = p->errtxt;
    } else {
        out.nWidth = p->width;
        out.nRows = p->rows;
        for (int r = 0; r < p->rows; ++r)
            for (int c = 0; c < p->width; ++c)
                out.set.push_back(((p->encoded_data[r][c / 8] >> (c % 8)) & 1) != 0);
    }
    ZBarcode_Delete(p);
    return out;
}

CDesignerBarcodeDlg& BarcodeDlg(CDialog& d) { return static_cast<CDesignerBarcodeDlg&>(d); }

// The rotation of the stored value chosen in the dialog's list.
void ChooseRotation(CDesignerBarcodeDlg& dlg, int nValue)
{
    for (int i = 0; i < dlg.m_rotation.GetCount(); ++i)
        if (static_cast<int>(dlg.m_rotation.GetItemData(i)) == nValue)
            dlg.m_rotation.SetCurSel(i);
    ASSERT_EQ(static_cast<int>(dlg.m_rotation.GetItemData(dlg.m_rotation.GetCurSel())), nValue);
}

// The dialog's controls set to the case's choices, then OK.
struct BarcodeCase {
    const char* name;
    int nChoice;
    const char16_t* pszData;  // fixed value, or null: bound to the field
    const char16_t* pszField;
    bool bCheck;
    int nDirection;
    int nSize, nEcc;
    int nZint;                 // 0: an own encoder
    int nOption1, nOption2;    // zint's options the shape stores
    const char* pszEncoded;    // record 0's value as zint takes it
    const char* pszDecoded;    // what a reader gets from the print, "" when none reads it
};

void FillBarcodeDialog(CDesignerBarcodeDlg& dlg, const BarcodeCase& c)
{
    ASSERT_TRUE(dlg.ChooseSymbology(c.nChoice)) << c.name;
    if (c.pszData) {
        dlg.CheckRadioButton(CDesignerBarcodeDlg::kFixedID, CDesignerBarcodeDlg::kBoundID, CDesignerBarcodeDlg::kFixedID);
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kDataID, c.pszData);
    } else {
        dlg.CheckRadioButton(CDesignerBarcodeDlg::kFixedID, CDesignerBarcodeDlg::kBoundID, CDesignerBarcodeDlg::kBoundID);
        ASSERT_GE(dlg.m_field.SelectString(-1, c.pszField), 0);
    }
    dlg.CheckDlgButton(CDesignerBarcodeDlg::kCheckDigitID, c.bCheck ? 1 : 0);
    ChooseRotation(dlg, c.nDirection);
    for (int i = 0; i < dlg.m_size.GetCount(); ++i)
        if (static_cast<int>(dlg.m_size.GetItemData(i)) == c.nSize)
            dlg.m_size.SetCurSel(i);
    for (int i = 0; i < dlg.m_ecc.GetCount(); ++i)
        if (static_cast<int>(dlg.m_ecc.GetItemData(i)) == c.nEcc)
            dlg.m_ecc.SetCurSel(i);
    dlg.SetDlgItemText(CDesignerBarcodeDlg::kBarColorID, u"#102030");
    dlg.SetDlgItemText(CDesignerBarcodeDlg::kFaceID, u"Courier New");
    dlg.ReadControls();
    dlg.UpdatePreview();
    EXPECT_EQ(dlg.GetPreviewText().Left(9).ToUtf8(), "Encodes: ") << dlg.GetPreviewText().ToUtf8();
}

}  // namespace

// Insert > Barcode over a table of symbologies: the dialog's choices are stored on the new
// barcode, read back equal from the saved file, and the printed record draws zint's own modules
// of its value, which a reader decodes.
TEST_F(DesignerTest, TheBarcodeDialogStoresItsChoicesAndPrintsThemAsZintDraws)
{
    const BarcodeCase cases[] = {
        {"code 128", 32, u"AB-1004", nullptr, false, 0, 0, -1, 20, -1, 0, "AB-1004", "AB-1004"},
        {"ean-13", 20, u"590123412345", nullptr, false, 0, 0, -1, 13, -1, 0, "590123412345", "5901234123457"},
        {"qr bound", 77, nullptr, u"Order", false, 3, 5, 3, 58, 3, 5, "A-1001", "A-1001"},
        {"code 39 check", 26, u"CODE39", nullptr, true, 1, 0, -1, 8, -1, 1, "CODE39", ""},
        {"data matrix", 76, u"Label 7", nullptr, false, 0, 10, -1, 71, -1, 10, "Label 7", ""},
        {"aztec", 80, nullptr, u"City", false, 0, 0, 2, 92, 2, 0, "Oslo", ""},
        // Code 11 stores its two check digits as 0 and none as 2.
        {"code 11 check", 40, u"12345", nullptr, true, 0, 0, -1, 1, -1, 0, "12345", ""},
        {"code 11 no check", 40, u"12345", nullptr, false, 0, 0, -1, 1, -1, 2, "12345", ""},
        {"micro qr", 78, u"12345", nullptr, false, 0, 3, 2, 97, 2, 3, "12345", ""},
        // PDF417's lowest level is 0, not 1.
        {"pdf417", 49, u"PDF-417", nullptr, false, 0, 4, 0, 55, 0, 4, "PDF-417", ""},
        {"micro pdf417", 51, u"12345", nullptr, false, 0, 2, -1, 84, -1, 2, "12345", ""},
        {"grid matrix", 95, u"ABCD123", nullptr, false, 0, 2, 3, 142, 3, 2, "ABCD123", ""},
        {"code one", 96, u"123456789", nullptr, false, 0, 2, -1, 141, -1, 2, "123456789", ""},
        {"own ean 13", kOwnEncoderChoiceBase + 10, u"590123412345", nullptr, false, 0, 0, -1, 0, 0, 0, "590123412345", ""},
    };
    Start();
    // Insert > Barcode puts the code in the middle of the page in view: a part the sample's
    // shapes leave empty.
    View()->SetScrollPositionPt(CPoint(0, 500));
    QApplication::processEvents();
    for (const BarcodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = ShapeCount();
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                FillBarcodeDialog(BarcodeDlg(d), c);
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            Command(ID_DS_INSERT_BARCODE);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        CFODrawShape* pNew = LastShape();
        EXPECT_EQ(View()->GetFirstSelected(), pNew);
        const DesignerBarcodeSettings stored = ReadBarcodeSettings(pNew);
        EXPECT_EQ(stored.nChoice, c.nChoice);
        EXPECT_EQ(stored.bBound, c.pszData == nullptr);
        EXPECT_EQ(stored.strField.ToUtf8(), c.pszData ? "" : CString(c.pszField).ToUtf8());
        if (c.pszData)
            EXPECT_EQ(stored.strData.ToUtf8(), CString(c.pszData).ToUtf8());
        EXPECT_EQ(stored.crBars, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(stored.strFace.ToUtf8(), "Courier New");
        if (c.nZint) {
            EXPECT_EQ(stored.nDirection, c.nDirection);
            EXPECT_EQ(stored.bCheckDigit, c.bCheck);
            auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(pNew);
            ASSERT_NE(pCode, nullptr);
            EXPECT_EQ(pCode->GetRenderer().GetSymbology(), c.nZint);
            EXPECT_EQ(pCode->GetRenderer().GetOption1(), c.nOption1);
            EXPECT_EQ(pCode->GetRenderer().GetOption2(), c.nOption2);
        } else {
            EXPECT_NE(dynamic_cast<CFOPBarcodeShape*>(pNew), nullptr);
        }
        // Saved and read as the processor reads it.
        Command(ID_FILE_SAVE);
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path))) << tmpl.GetFileError().ToUtf8();
        CRecordPageRenderer renderer(tmpl);
        ASSERT_TRUE(renderer.IsValid());
        CExtTabModel* pPage = renderer.GetPage();
        CFODrawShape* pSaved = pPage->GetShapeAt(pPage->GetShapeCount() - 1);
        const DesignerBarcodeSettings reloaded = ReadBarcodeSettings(pSaved);
        EXPECT_EQ(reloaded.nChoice, stored.nChoice);
        EXPECT_EQ(reloaded.bBound, stored.bBound);
        EXPECT_EQ(reloaded.strField, stored.strField);
        EXPECT_EQ(reloaded.strData, stored.strData);
        EXPECT_EQ(reloaded.nDirection, stored.nDirection);
        EXPECT_EQ(reloaded.bCheckDigit, stored.bCheckDigit);
        EXPECT_EQ(reloaded.nSize, stored.nSize);
        EXPECT_EQ(reloaded.nEcc, stored.nEcc);
        EXPECT_EQ(reloaded.crBars, stored.crBars);
        EXPECT_EQ(reloaded.strFace, stored.strFace);
        QImage image;
        ASSERT_TRUE(renderer.RenderSheet(0, image));
        if (auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(pSaved)) {
            const BarcodeSymbolRenderer& r = pCode->GetRenderer();
            EXPECT_TRUE(r.GetErrorText().IsEmpty()) << r.GetErrorText().ToUtf8();
            const ZintModules z = EncodeWithZint(c.nZint, c.nOption1, c.nOption2, c.pszEncoded);
            ASSERT_TRUE(z.error.empty()) << z.error;
            ASSERT_EQ(r.GetSymbolWidth(), z.nWidth);
            ASSERT_EQ(r.GetSymbolRows(), z.nRows);
            int nDiffer = 0;
            for (int row = 0; row < z.nRows; ++row)
                for (int col = 0; col < z.nWidth; ++col)
                    nDiffer += (r.IsModuleSet(row, col) != FALSE) != z.set[static_cast<std::size_t>(row * z.nWidth + col)];
            EXPECT_EQ(nDiffer, 0);
        } else if (auto* pOwn = dynamic_cast<CFOPBarcodeShape*>(pSaved)) {
            EXPECT_EQ(pOwn->GetCatalogId(), c.nChoice - kOwnEncoderChoiceBase);
            EXPECT_EQ(pOwn->GetBarcodeText().ToUtf8(), c.pszEncoded);
        }
        if (*c.pszDecoded) {
            const CRect rcShape = pSaved->GetBoundRect();
            const QRect rc = QRect(rcShape.left, rcShape.top, rcShape.Width(), rcShape.Height()).intersected(image.rect());
            const QImage part = image.copy(rc);
            const QImage big = part.scaled(part.width() * 3, part.height() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            EXPECT_EQ(ReadBarcode(big, m_dir / "code.png"), c.pszDecoded);
        }
        // The insert is one step: undone, the next case has the place to itself.
        Command(57643);
        EXPECT_EQ(ShapeCount(), nBefore);
    }
}

// A fixed barcode whose value lives in its renderer only (as one read from an older template):
// the dialog's settings show that value.
TEST(DesignerBarcodeSettings, AFixedBarcodeWithoutItsTextShowsItsRenderersValue)
{
    auto* p = new CPXBarcodeShapeEx;
    p->AddRef();
    p->Create(CRect(0, 0, 400, 140));
    p->SetSymbologyById(20);
    p->GetRenderer().SetData(u"590123412345");
    CString strText;
    ASSERT_FALSE(p->GetPropString(strText, P_ID_BIND_TEXT));
    const DesignerBarcodeSettings s = ReadBarcodeSettings(p);
    EXPECT_FALSE(s.bBound);
    EXPECT_EQ(s.nChoice, 20);
    EXPECT_EQ(s.strData.ToUtf8(), "590123412345");
    p->Release();
}

// A value the symbology cannot hold: the preview shows the renderer's error (zint's text), and
// the selected barcode's icon command opens the dialog, whose change is one undoable step.
TEST_F(DesignerTest, TheBarcodeDialogShowsTheRenderersErrorAndItsChangeIsUndone)
{
    Start();
    DrawBarcode(CPoint(40, 470), CPoint(400, 560));
    auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(LastShape());
    ASSERT_NE(pCode, nullptr);
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    ASSERT_EQ(View()->GetFirstSelected(), pCode);
    const int nZintBefore = pCode->GetRenderer().GetSymbology();

    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    // The state menu lists the barcode's property command with its text.
    std::vector<std::pair<UINT, std::string>> items;
    script.ChooseMenu([&](QMenu& menu) {
        for (QAction* pAction : menu.actions())
            if (!pAction->isSeparator())
                items.emplace_back(pAction->data().toUInt(), pAction->text().toStdString());
        return 0u;
    });
    View()->ShowStateMenu(pCode->GetBoundRect().TopLeft());
    bool bListed = false;
    for (const auto& [nId, text] : items)
        bListed = bListed || text == "Barcode: Barcode Property Setting...";
    EXPECT_TRUE(bListed);

    std::string strError, strZintError;
    script.RunDialog([&](CDialog& d) {
        CDesignerBarcodeDlg& dlg = BarcodeDlg(d);
        ASSERT_TRUE(dlg.ChooseSymbology(20));  // EAN-13
        dlg.CheckRadioButton(CDesignerBarcodeDlg::kFixedID, CDesignerBarcodeDlg::kBoundID, CDesignerBarcodeDlg::kFixedID);
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kDataID, u"59012X412345");
        dlg.ReadControls();
        dlg.UpdatePreview();
        strError = dlg.GetPreviewText().ToUtf8();
        strZintError = EncodeWithZint(13, -1, 0, "59012X412345").error;
        // A value it holds: what it encodes.
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kDataID, u"590123412345");
        dlg.ReadControls();
        dlg.UpdatePreview();
        EXPECT_EQ(dlg.GetPreviewText().ToUtf8(), "Encodes: 5901234123457");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    View()->OnMenuShapeCommand(31037);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_FALSE(strZintError.empty());
    EXPECT_EQ(strError, "Error: " + strZintError);
    EXPECT_EQ(pCode->GetRenderer().GetSymbology(), 13);
    EXPECT_EQ(ReadBarcodeSettings(pCode).strData.ToUtf8(), "590123412345");
    Command(57643);
    EXPECT_EQ(pCode->GetRenderer().GetSymbology(), nZintBefore);
    Command(57644);
    EXPECT_EQ(pCode->GetRenderer().GetSymbology(), 13);
}

// The barcode tool asks for the symbology of the frame it drew: OK puts that barcode in the
// frame as one step, selected; Cancel makes nothing; the next frame offers the last choice,
// its size, level and check digit as a new barcode's.
TEST_F(DesignerTest, TheBarcodeToolAsksForTheSymbologyOfItsFrame)
{
    struct ToolCase {
        const char* name;
        int nChoice;  // 0: Cancel
        int nZint;    // 0: an own encoder
    };
    const ToolCase cases[] = {
        {"qr code", 77, 58},
        {"cancelled", 0, 0},
        {"qr code as offered", 77, 58},
        {"own ean 13", kOwnEncoderChoiceBase + 10, 0},
        {"code 39", 26, 8},
    };
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    int nLastChoice = 32;
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = ShapeCount();
        const CFOBaseAction* pUndoBefore = pModel->GetHistory().PeekUndo();
        int nOffered = -1;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                CDesignerBarcodeDlg& dlg = BarcodeDlg(d);
                nOffered = dlg.m_settings.nChoice;
                if (c.nChoice)
                    ASSERT_TRUE(dlg.ChooseSymbology(c.nChoice));
                d.SendMessage(WM_COMMAND, c.nChoice ? IDOK : IDCANCEL, 0);
            });
            Command(ID_DS_TOOL_BARCODE);
            Drag(CPoint(60, 430), CPoint(260, 540));
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(nOffered, nLastChoice);
        if (!c.nChoice) {
            EXPECT_EQ(ShapeCount(), nBefore);
            EXPECT_EQ(pModel->GetHistory().PeekUndo(), pUndoBefore);
            continue;
        }
        nLastChoice = c.nChoice;
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        CFODrawShape* pNew = LastShape();
        EXPECT_EQ(View()->GetSelectionCount(), 1);
        EXPECT_EQ(View()->GetFirstSelected(), pNew);
        EXPECT_EQ(ReadBarcodeSettings(pNew).nChoice, c.nChoice);
        if (c.nZint) {
            auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(pNew);
            ASSERT_NE(pCode, nullptr);
            EXPECT_EQ(pCode->GetRenderer().GetSymbology(), c.nZint);
            // As the dialog offers them: the size and level automatic, no check digit.
            EXPECT_EQ(pCode->GetRenderer().GetOption1(), -1);
            EXPECT_EQ(pCode->GetRenderer().GetOption2(), 0);
        } else {
            EXPECT_NE(dynamic_cast<CFOPBarcodeShape*>(pNew), nullptr);
        }
        // In the frame drawn.
        CRect rc = pNew->GetBoundRect();
        rc.NormalizeRect();
        EXPECT_NEAR(rc.left, 60, 2);
        EXPECT_NEAR(rc.top, 430, 2);
        EXPECT_NEAR(rc.right, 260, 2);
        EXPECT_NEAR(rc.bottom, 540, 2);
        // One step.
        Command(57643);
        EXPECT_EQ(ShapeCount(), nBefore);
    }
}

// A barcode tool frame less than 8 wide or high (a click too) gives the barcode a new one's size
// at the frame's corner, the 2-D codes square; a frame of 8 and more is kept as drawn.
TEST_F(DesignerTest, TheBarcodeToolKeepsAFrameOfEightAndMore)
{
    struct FrameCase {
        const char* name;
        CPoint to;  // the drag from (60, 430)
        int nChoice;
        CSize size;
    };
    const FrameCase cases[] = {
        {"click", {60, 430}, 32, {288, 96}},
        {"click, qr code", {60, 430}, 77, {144, 144}},
        {"7 wide", {67, 530}, 32, {288, 96}},
        {"8 wide", {68, 530}, 32, {8, 100}},
        {"7 high", {160, 437}, 32, {288, 96}},
        {"8 high", {160, 438}, 32, {100, 8}},
    };
    Start();
    // The frame as the mouse drew it, off the grid and the sample's shapes.
    Command(41141);  // Snap to Grid
    ASSERT_FALSE(View()->GetCurrentModel()->GetFormProperties()->m_bSnapToGrid);
    View()->m_bSnapToShapes = FALSE;
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = ShapeCount();
        DrawBarcode(CPoint(60, 430), c.to, c.nChoice);
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        CRect rc = LastShape()->GetBoundRect();
        rc.NormalizeRect();
        EXPECT_EQ(rc.TopLeft(), CPoint(60, 430));
        EXPECT_EQ(rc.Size(), c.size);
    }
}

// An own-encoder barcode takes every setting of the dialog, its symbology too, as one undoable
// step that the saved file keeps; a zint symbology chosen for it puts a zint barcode in its
// place, and undo brings the own one back.
TEST_F(DesignerTest, AnOwnEncoderBarcodeTakesEverySettingAndMayBecomeAZintOne)
{
    Start();
    DrawBarcode(CPoint(40, 470), CPoint(400, 560), kOwnEncoderChoiceBase + 10);
    auto* pOwn = dynamic_cast<CFOPBarcodeShape*>(LastShape());
    ASSERT_NE(pOwn, nullptr);
    const int nIndex = ShapeCount() - 1;
    const DesignerBarcodeSettings before = ReadBarcodeSettings(pOwn);
    ASSERT_EQ(View()->GetFirstSelected(), pOwn);

    auto runDialog = [&](const std::function<void(CDesignerBarcodeDlg&)>& fill) {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            fill(BarcodeDlg(d));
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        Command(ID_DS_BARCODE_PROPERTIES);
        EXPECT_EQ(script.Pending(), 0u);
    };
    runDialog([](CDesignerBarcodeDlg& dlg) {
        ASSERT_TRUE(dlg.ChooseSymbology(kOwnEncoderChoiceBase + 4));  // Code 39
        dlg.CheckRadioButton(CDesignerBarcodeDlg::kFixedID, CDesignerBarcodeDlg::kBoundID, CDesignerBarcodeDlg::kFixedID);
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kDataID, u"CODE39");
        dlg.CheckDlgButton(CDesignerBarcodeDlg::kCheckDigitID, 1);
        dlg.CheckDlgButton(CDesignerBarcodeDlg::kShowTextID, 0);
        EXPECT_EQ(dlg.m_rotation.GetCount(), kOwnEncoderDirections);
        // By the angle: None, then the quarter turns.
        std::string strOrder;
        for (int i = 0; i < dlg.m_rotation.GetCount(); ++i) {
            CString strItem;
            dlg.m_rotation.GetLBText(i, strItem);
            strOrder += strItem.ToUtf8() + ";";
        }
        EXPECT_EQ(strOrder, "None;90\u00B0;180\u00B0;270\u00B0;");
        ChooseRotation(dlg, 3);
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kFaceID, u"Courier New");
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kFontSizeID, u"12");
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kBarColorID, u"#102030");
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kBackColorID, u"#F0F0E0");
        dlg.SetDlgItemText(CDesignerBarcodeDlg::kTextColorID, u"#400000");
        dlg.ReadControls();
    });
    ASSERT_EQ(LastShape(), pOwn);
    auto expectChosen = [](CFOPBarcodeShape* q) {
        EXPECT_EQ(q->GetCatalogId(), 4);
        EXPECT_TRUE(q->GetCheckFlag());
        EXPECT_FALSE(q->m_layout.bShowText);
        EXPECT_EQ(q->m_layout.nOrientation, 3);
        EXPECT_EQ(q->GetBarcodeText().ToUtf8(), "CODE39");
        const DesignerBarcodeSettings s = ReadBarcodeSettings(q);
        EXPECT_EQ(s.nChoice, kOwnEncoderChoiceBase + 4);
        EXPECT_EQ(s.strData.ToUtf8(), "CODE39");
        EXPECT_EQ(s.strFace.ToUtf8(), "Courier New");
        EXPECT_EQ(s.nFontSize, 12);
        EXPECT_EQ(s.crBars, RGB(0x10, 0x20, 0x30));
        EXPECT_EQ(s.crBack, RGB(0xF0, 0xF0, 0xE0));
        EXPECT_EQ(s.crText, RGB(0x40, 0, 0));
    };
    expectChosen(pOwn);
    // Kept by the saved file as the processor reads it.
    Command(ID_FILE_SAVE);
    {
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path))) << tmpl.GetFileError().ToUtf8();
        CRecordPageRenderer renderer(tmpl);
        ASSERT_TRUE(renderer.IsValid());
        CExtTabModel* pPage = renderer.GetPage();
        auto* pSaved = dynamic_cast<CFOPBarcodeShape*>(pPage->GetShapeAt(pPage->GetShapeCount() - 1));
        ASSERT_NE(pSaved, nullptr);
        expectChosen(pSaved);
    }
    // One step each way.
    Command(57643);
    EXPECT_EQ(pOwn->GetCatalogId(), 10);
    EXPECT_EQ(pOwn->GetCheckFlag(), before.bCheckDigit != FALSE);
    EXPECT_TRUE(pOwn->m_layout.bShowText);
    EXPECT_EQ(pOwn->m_layout.nOrientation, 0);
    EXPECT_EQ(ReadBarcodeSettings(pOwn).strData, before.strData);
    EXPECT_EQ(ReadBarcodeSettings(pOwn).strFace, before.strFace);
    Command(57644);
    expectChosen(pOwn);

    // A zint symbology: a zint barcode in the own one's place, selected. The dialog opens on
    // the barcode's own rotation.
    runDialog([](CDesignerBarcodeDlg& dlg) {
        ASSERT_GE(dlg.m_rotation.GetCurSel(), 0);
        EXPECT_EQ(static_cast<int>(dlg.m_rotation.GetItemData(dlg.m_rotation.GetCurSel())), 3);
        ASSERT_TRUE(dlg.ChooseSymbology(77));  // QR Code
        dlg.ReadControls();
    });
    CFODataModel* pModel = View()->GetCurrentModel();
    auto* pCode = dynamic_cast<CPXBarcodeShapeEx*>(pModel->GetShapeAt(nIndex));
    ASSERT_NE(pCode, nullptr);
    EXPECT_EQ(pModel->IndexOfShape(pOwn), -1);
    EXPECT_EQ(pCode->GetRenderer().GetSymbology(), 58);
    EXPECT_EQ(ReadBarcodeSettings(pCode).strData.ToUtf8(), "CODE39");
    EXPECT_EQ(View()->GetSelectionCount(), 1);
    EXPECT_EQ(View()->GetFirstSelected(), pCode);
    Command(57643);
    EXPECT_EQ(pModel->GetShapeAt(nIndex), pOwn);
    EXPECT_EQ(pModel->IndexOfShape(pCode), -1);
    EXPECT_EQ(View()->GetFirstSelected(), pOwn);
    expectChosen(pOwn);
    Command(57644);
    EXPECT_EQ(pModel->GetShapeAt(nIndex), pCode);
}

// ---- Every field of the barcode dialog

namespace {

std::string ColourText(COLORREF cr)
{
    char sz[8];
    std::snprintf(sz, sizeof sz, "#%02X%02X%02X", static_cast<unsigned>(GetRValue(cr)), static_cast<unsigned>(GetGValue(cr)),
                  static_cast<unsigned>(GetBValue(cr)));
    return sz;
}

// The settings as one line, so that a row's difference shows at once.
std::string SettingsText(const DesignerBarcodeSettings& s)
{
    char sz[512];
    std::snprintf(sz, sizeof sz,
                  "choice %d, %s, field \"%s\", data \"%s\", text %s, face \"%s\" %d, check %d, direction %d, "
                  "bars %s, back %s, text colour %s, size %d, level %d",
                  s.nChoice, s.bBound ? "bound" : "fixed", s.strField.ToUtf8().c_str(), s.strData.ToUtf8().c_str(),
                  s.bShowText ? "shown" : "hidden", s.strFace.ToUtf8().c_str(), s.nFontSize, s.bCheckDigit ? 1 : 0,
                  s.nDirection, ColourText(s.crBars).c_str(), ColourText(s.crBack).c_str(), ColourText(s.crText).c_str(), s.nSize, s.nEcc);
    return sz;
}

QWidget* BarcodeControl(CDesignerBarcodeDlg& dlg, UINT nID)
{
    CWnd* p = dlg.GetDlgItem(static_cast<int>(nID));
    return p ? p->GetWidget() : nullptr;
}

// The stored value a list shows, -100 for none.
int ShownValue(CComboBox& combo)
{
    const int n = combo.GetCurSel();
    return n < 0 ? -100 : static_cast<int>(combo.GetItemData(n));
}

// What the dialog's controls show, as settings.
DesignerBarcodeSettings ShownSettings(CDesignerBarcodeDlg& dlg)
{
    using D = CDesignerBarcodeDlg;
    DesignerBarcodeSettings s;
    s.nChoice = ShownValue(dlg.m_symbology);
    s.bBound = dlg.IsDlgButtonChecked(D::kBoundID) == BST_CHECKED;
    EXPECT_EQ(dlg.IsDlgButtonChecked(D::kFixedID) == BST_CHECKED, !s.bBound) << "the two data choices";
    if (s.bBound && dlg.m_field.GetCurSel() >= 0)
        dlg.m_field.GetLBText(dlg.m_field.GetCurSel(), s.strField);
    s.strData = dlg.GetDlgItemText(D::kDataID);
    s.bShowText = dlg.IsDlgButtonChecked(D::kShowTextID) == BST_CHECKED;
    s.strFace = dlg.GetDlgItemText(D::kFaceID);
    s.nFontSize = std::atoi(dlg.GetDlgItemText(D::kFontSizeID).ToUtf8().c_str());
    s.bCheckDigit = dlg.IsDlgButtonChecked(D::kCheckDigitID) == BST_CHECKED;
    s.nDirection = ShownValue(dlg.m_rotation);
    const auto colour = [&](UINT nID) {
        const std::string text = dlg.GetDlgItemText(static_cast<int>(nID)).ToUtf8();
        unsigned r = 0, g = 0, b = 0;
        EXPECT_EQ(std::sscanf(text.c_str(), "#%02X%02X%02X", &r, &g, &b), 3) << text;
        return RGB(r, g, b);
    };
    s.crBars = colour(D::kBarColorID);
    s.crBack = colour(D::kBackColorID);
    s.crText = colour(D::kTextColorID);
    s.nSize = ShownValue(dlg.m_size);
    s.nEcc = ShownValue(dlg.m_ecc);
    return s;
}

// The user's hand on a control: text typed, an item of a list taken, a button clicked.
void TypeInto(CDesignerBarcodeDlg& dlg, UINT nID, const char16_t* pszText)
{
    auto* p = qobject_cast<QLineEdit*>(BarcodeControl(dlg, nID));
    ASSERT_NE(p, nullptr) << nID;
    p->setText(QString::fromUtf16(pszText));
}

void PickValue(CComboBox& combo, int nValue)
{
    auto* p = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < combo.GetCount(); ++i)
        if (static_cast<int>(combo.GetItemData(i)) == nValue) {
            p->setCurrentIndex(i);
            return;
        }
    FAIL() << "no item of value " << nValue;
}

void PickText(CComboBox& combo, const char16_t* pszText)
{
    auto* p = qobject_cast<QComboBox*>(combo.GetWidget());
    ASSERT_NE(p, nullptr);
    const int n = p->findText(QString::fromUtf16(pszText));
    ASSERT_GE(n, 0) << CString(pszText).ToUtf8();
    p->setCurrentIndex(n);
}

void ClickOn(CDesignerBarcodeDlg& dlg, UINT nID)
{
    auto* p = qobject_cast<QAbstractButton*>(BarcodeControl(dlg, nID));
    ASSERT_NE(p, nullptr) << nID;
    p->click();
}

// What the dialog makes of its settings: the preview's text and picture, and the controls that
// take input.
std::string Follows(CDesignerBarcodeDlg& dlg)
{
    using D = CDesignerBarcodeDlg;
    std::string out = dlg.GetPreviewText().ToUtf8() + "; takes";
    for (const auto& [nID, pszName] : {std::pair<UINT, const char*>{D::kDataID, "data"}, {D::kFieldID, "field"},
                                       {D::kBoundID, "bound"}, {D::kCheckDigitID, "check"}, {D::kSizeID, "size"},
                                       {D::kEccID, "level"}})
        if (QWidget* w = BarcodeControl(dlg, nID); w && w->isEnabled())
            out += std::string(" ") + pszName;
    // The preview's own controls show them.
    const auto* pText = qobject_cast<QLabel*>(BarcodeControl(dlg, D::kPreviewTextID));
    const auto* pPicture = qobject_cast<QLabel*>(BarcodeControl(dlg, D::kPreviewID));
    const QImage* pImage = dlg.GetPreviewImage();
    EXPECT_TRUE(pText && pText->text().toStdString() == dlg.GetPreviewText().ToUtf8()) << "the preview's text is not shown";
    EXPECT_TRUE(pPicture && pImage && pPicture->pixmap().size() == pImage->size()) << "the preview's picture is not shown";
    out += pImage ? "; picture " + std::to_string(qHash(QByteArray::fromRawData(reinterpret_cast<const char*>(pImage->constBits()),
                                                                                 static_cast<qsizetype>(pImage->sizeInBytes()))))
                  : "; no picture";
    return out;
}

DesignerBarcodeSettings BarcodeStart(int nChoice, const char16_t* pszData, const char16_t* pszField, int nDirection)
{
    DesignerBarcodeSettings s;
    s.nChoice = nChoice;
    s.bBound = pszField != nullptr;
    s.strField = pszField ? pszField : u"";
    s.strData = pszData;
    s.bShowText = FALSE;
    s.strFace = u"Courier New";
    s.nFontSize = 12;
    s.nDirection = nDirection;
    s.crBars = RGB(0x10, 0x20, 0x30);
    s.crBack = RGB(0xF0, 0xF0, 0xE0);
    s.crText = RGB(0x40, 0, 0);
    return s;
}

}  // namespace

// A new barcode's dialog offers its text shown in Arial 9, black on white, unturned, without a
// check digit and with the 2-D options automatic; OK untouched gives the barcode just that.
TEST_F(DesignerTest, ANewBarcodeOffersAndTakesTheDefaultText)
{
    struct NewCase {
        const char* name;
        int nChoice;  // 0: as offered
        const char* pszData;
    };
    const NewCase cases[] = {
        {"as offered", 0, "choice 32, fixed, field \"\", data \"Code 128\""},
        {"qr code", 77, "choice 77, fixed, field \"\", data \"Code 128\""},
        {"own encoder 4", kOwnEncoderChoiceBase + 4, "choice 1004, fixed, field \"\", data \"9876543210\""},
    };
    const std::string kText = ", text shown, face \"Arial\" 9, check 0, direction 0, bars #000000, back #FFFFFF, "
                              "text colour #000000, size 0, level -1";
    Start();
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = ShapeCount();
        std::string shown;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            CDesignerBarcodeDlg& dlg = BarcodeDlg(d);
            if (c.nChoice)
                ASSERT_TRUE(dlg.ChooseSymbology(c.nChoice));
            shown = SettingsText(ShownSettings(dlg));
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        Command(ID_DS_INSERT_BARCODE);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(shown, c.pszData + kText);
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        EXPECT_EQ(SettingsText(ReadBarcodeSettings(LastShape())), c.pszData + kText);
    }
}

// The barcode dialog opened on a barcode shows each of its settings; each field changed as the
// user changes it and confirmed reaches the barcode and the saved template, and nothing else
// changes, and before OK the dialog showed the preview and the controls it shows when opened on
// the result; the same change cancelled leaves the barcode as it was.
TEST_F(DesignerTest, EveryFieldOfTheBarcodeDialogShowsTheBarcodesValueAndTakesItsChange)
{
    using D = CDesignerBarcodeDlg;
    using S = DesignerBarcodeSettings;
    DesignerBarcodeSettings qr = BarcodeStart(77, u"Label 7", nullptr, 3);
    qr.nSize = 5;
    qr.nEcc = 3;
    const DesignerBarcodeSettings code39 = BarcodeStart(26, u"CODE39", nullptr, 1);
    const DesignerBarcodeSettings bound = BarcodeStart(32, u"", u"City", 2);
    DesignerBarcodeSettings own = BarcodeStart(kOwnEncoderChoiceBase + 4, u"A1234B", nullptr, 3);
    own.bShowText = TRUE;
    struct Row {
        const char* name;
        const DesignerBarcodeSettings& start;
        std::function<void(D&)> change;
        std::function<void(S&)> effect;
    };
    const Row rows[] = {
        {"symbology", qr, [](D& d) { PickValue(d.m_symbology, 76); },
         [](S& s) {
             s.nChoice = 76;  // Data Matrix: the size kept, no level
             s.nEcc = -1;
         }},
        {"symbology chosen by its id", qr, [](D& d) { ASSERT_TRUE(d.ChooseSymbology(26)); },
         [](S& s) {
             s.nChoice = 26;  // Code 39: neither size nor level
             s.nSize = 0;
             s.nEcc = -1;
         }},
        {"data", qr, [](D& d) { TypeInto(d, D::kDataID, u"Label 8"); }, [](S& s) { s.strData = u"Label 8"; }},
        {"bound to a field", qr,
         [](D& d) {
             ClickOn(d, D::kBoundID);
             PickText(d.m_field, u"Order");
         },
         [](S& s) {
             s.bBound = TRUE;
             s.strField = u"Order";
         }},
        {"another field", bound, [](D& d) { PickText(d.m_field, u"Name"); }, [](S& s) { s.strField = u"Name"; }},
        {"a fixed value again", bound,
         [](D& d) {
             ClickOn(d, D::kFixedID);
             TypeInto(d, D::kDataID, u"AB-12");
         },
         [](S& s) {
             s.bBound = FALSE;
             s.strField.Empty();
             s.strData = u"AB-12";
         }},
        {"text shown", qr, [](D& d) { ClickOn(d, D::kShowTextID); }, [](S& s) { s.bShowText = TRUE; }},
        {"face", qr, [](D& d) { TypeInto(d, D::kFaceID, u" Times New Roman "); }, [](S& s) { s.strFace = u"Times New Roman"; }},
        {"font size", qr, [](D& d) { TypeInto(d, D::kFontSizeID, u"14"); }, [](S& s) { s.nFontSize = 14; }},
        {"check digit", code39, [](D& d) { ClickOn(d, D::kCheckDigitID); }, [](S& s) { s.bCheckDigit = TRUE; }},
        {"rotation", qr, [](D& d) { PickValue(d.m_rotation, 6); }, [](S& s) { s.nDirection = 6; }},
        {"no rotation", qr, [](D& d) { PickValue(d.m_rotation, 0); }, [](S& s) { s.nDirection = 0; }},
        {"bar colour", qr, [](D& d) { TypeInto(d, D::kBarColorID, u" #0A0B0C "); }, [](S& s) { s.crBars = RGB(10, 11, 12); }},
        {"background colour", qr, [](D& d) { TypeInto(d, D::kBackColorID, u"E0E0D0"); },
         [](S& s) { s.crBack = RGB(0xE0, 0xE0, 0xD0); }},
        {"text colour", qr, [](D& d) { TypeInto(d, D::kTextColorID, u"#000080"); }, [](S& s) { s.crText = RGB(0, 0, 0x80); }},
        {"size", qr, [](D& d) { PickValue(d.m_size, 7); }, [](S& s) { s.nSize = 7; }},
        {"level", qr, [](D& d) { PickValue(d.m_ecc, 1); }, [](S& s) { s.nEcc = 1; }},
        {"own symbology", own, [](D& d) { PickValue(d.m_symbology, kOwnEncoderChoiceBase + 5); },
         [](S& s) { s.nChoice = kOwnEncoderChoiceBase + 5; }},
        {"own symbology of the first id", own, [](D& d) { PickValue(d.m_symbology, kOwnEncoderChoiceBase); },
         [](S& s) { s.nChoice = kOwnEncoderChoiceBase; }},  // Codabar
        {"own data", own, [](D& d) { TypeInto(d, D::kDataID, u"CODE93"); }, [](S& s) { s.strData = u"CODE93"; }},
        {"own text hidden", own, [](D& d) { ClickOn(d, D::kShowTextID); }, [](S& s) { s.bShowText = FALSE; }},
        {"own check digit", own, [](D& d) { ClickOn(d, D::kCheckDigitID); }, [](S& s) { s.bCheckDigit = TRUE; }},
        {"own rotation", own, [](D& d) { PickValue(d.m_rotation, 1); }, [](S& s) { s.nDirection = 1; }},
        {"own face", own, [](D& d) { TypeInto(d, D::kFaceID, u"Times New Roman"); }, [](S& s) { s.strFace = u"Times New Roman"; }},
        {"own font size", own, [](D& d) { TypeInto(d, D::kFontSizeID, u"8"); }, [](S& s) { s.nFontSize = 8; }},
        {"own bar colour", own, [](D& d) { TypeInto(d, D::kBarColorID, u"#0A0B0C"); }, [](S& s) { s.crBars = RGB(10, 11, 12); }},
        {"own background colour", own, [](D& d) { TypeInto(d, D::kBackColorID, u"#E0E0D0"); },
         [](S& s) { s.crBack = RGB(0xE0, 0xE0, 0xD0); }},
        {"own text colour", own, [](D& d) { TypeInto(d, D::kTextColorID, u"#000080"); }, [](S& s) { s.crText = RGB(0, 0, 0x80); }},
    };
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool bOk : {false, true}) {
            SCOPED_TRACE(bOk ? "OK" : "Cancel");
            // The barcode as a template holds it, selected.
            CFODrawShape* pShape = CreateBarcodeShape(pModel, CRect(40, 470, 400, 560), row.start);
            ASSERT_NE(pShape, nullptr);
            pModel->AddShapeWithUndo(pShape);
            pShape->Release();
            View()->SelectShapeAlone(pShape);
            const DesignerBarcodeSettings before = ReadBarcodeSettings(pShape);
            DesignerBarcodeSettings expected = row.start;
            if (row.start.bBound)
                expected.strData = before.strData;  // a bound barcode keeps the data it had
            ASSERT_EQ(SettingsText(before), SettingsText(expected));
            DesignerBarcodeSettings shown;
            std::string strFollowed;
            {
                CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
                script.RunDialog([&](CDialog& d) {
                    D& dlg = BarcodeDlg(d);
                    shown = ShownSettings(dlg);
                    row.change(dlg);
                    strFollowed = Follows(dlg);
                    d.SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL, 0);
                });
                Command(ID_DS_BARCODE_PROPERTIES);
                EXPECT_EQ(script.Pending(), 0u);
            }
            if (bOk) {
                CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
                script.RunDialog([&](CDialog& d) {
                    EXPECT_EQ(strFollowed, Follows(BarcodeDlg(d))) << "the change shown before OK";
                    d.SendMessage(WM_COMMAND, IDCANCEL, 0);
                });
                Command(ID_DS_BARCODE_PROPERTIES);
            }
            EXPECT_EQ(SettingsText(shown), SettingsText(before)) << "the dialog as it opened";
            ASSERT_EQ(View()->GetFirstSelected(), pShape);
            if (bOk)
                row.effect(expected);
            EXPECT_EQ(SettingsText(ReadBarcodeSettings(pShape)), SettingsText(expected));
            if (bOk) {
                Command(ID_FILE_SAVE);
                CExtTabModelManager tmpl;
                ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path))) << tmpl.GetFileError().ToUtf8();
                CExtTabModel* pPage = tmpl.GetTemplatePage(0);
                ASSERT_NE(pPage, nullptr);
                EXPECT_EQ(SettingsText(ReadBarcodeSettings(pPage->GetShapeAt(pPage->GetShapeCount() - 1))),
                          SettingsText(expected))
                    << "saved";
            }
            // The next row starts on a page without it.
            View()->ClearSelectionAndRefresh();
            pModel->RemoveShape(pShape);
        }
    }
}

// The settings applied to a barcode answer the shape that now holds them: the barcode itself,
// or a barcode of the other kind in its place. Where nothing could be done (no page, no barcode,
// or a barcode the page does not hold) the answer is null, and the page is as it was: the same
// shapes, not modified, nothing to undo.
TEST(DesignerBarcodeSettings, ApplyingAnswersTheShapeHoldingTheSettingsOrNullLeavingThePage)
{
    const DesignerBarcodeSettings zint = BarcodeStart(77, u"Label 7", nullptr, 2);
    const DesignerBarcodeSettings own = BarcodeStart(kOwnEncoderChoiceBase + 4, u"A1234B", nullptr, 1);
    enum Answer { kNull, kSame, kReplaced };
    const struct {
        const char* name;
        const DesignerBarcodeSettings* pStart;  // null: a rectangle
        bool bOnPage, bModel;
        const DesignerBarcodeSettings& settings;
        Answer answer;
    } rows[] = {
        {"zint settings on a zint barcode", &zint, true, true, zint, kSame},
        {"own settings on an own barcode", &own, true, true, own, kSame},
        {"own settings on a zint barcode", &zint, true, true, own, kReplaced},
        {"zint settings on an own barcode", &own, true, true, zint, kReplaced},
        {"own settings on a zint barcode the page does not hold", &zint, false, true, own, kNull},
        {"zint settings on an own barcode the page does not hold", &own, false, true, zint, kNull},
        {"a rectangle", nullptr, true, true, zint, kNull},
        {"no page", &zint, true, false, own, kNull},
    };
    const CRect rc(40, 40, 400, 160);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CExtTabModelManager tmpl;
        CFOTabPageModel* pPage = tmpl.NewPage(CString());
        ASSERT_NE(pPage, nullptr);
        const auto addRectangle = [pPage](const CRect& rcAt) {
            CFODrawShape* p = pPage->CreateShapeByType(CFORectShape::kTypeId, rcAt);
            ASSERT_NE(p, nullptr);
            pPage->AddShape(p);
            p->Release();
        };
        addRectangle(CRect(0, 0, 20, 20));
        CFODrawShape* pShape = row.pStart ? CreateBarcodeShape(pPage, rc, *row.pStart)
                                          : pPage->CreateShapeByType(CFORectShape::kTypeId, rc);
        ASSERT_NE(pShape, nullptr);
        if (row.bOnPage)
            pPage->AddShape(pShape);
        addRectangle(CRect(20, 0, 40, 20));
        pPage->SetModifiedFlag(FALSE);
        const int nShapes = pPage->GetShapeCount();
        const int nIndex = pPage->IndexOfShape(pShape);
        CFODrawShape* pAnswer = ApplyBarcodeSettings(row.bModel ? pPage : nullptr, pShape, row.settings);
        if (row.answer == kNull) {
            EXPECT_EQ(pAnswer, nullptr);
            EXPECT_FALSE(pPage->IsModified());
            EXPECT_FALSE(pPage->GetHistory().CanUndo());
            EXPECT_EQ(pPage->IndexOfShape(pShape), nIndex);
        } else {
            ASSERT_NE(pAnswer, nullptr);
            EXPECT_EQ(pAnswer == pShape, row.answer == kSame);
            EXPECT_EQ(pPage->IndexOfShape(pAnswer), nIndex) << "in the barcode's place";
            if (row.answer == kReplaced)
                EXPECT_LT(pPage->IndexOfShape(pShape), 0) << "the barcode replaced stays on the page";
            EXPECT_EQ(SettingsText(ReadBarcodeSettings(pAnswer)), SettingsText(row.settings));
            EXPECT_TRUE(pPage->IsModified());
            EXPECT_TRUE(pPage->GetHistory().CanUndo());
        }
        EXPECT_EQ(pPage->GetShapeCount(), nShapes);
        pShape->Release();
    }
}

// A fixed value given in the barcode dialog is the text the property pane's Text row shows, of
// an own-encoder barcode as of a zint one; the own one stores it as its caption too, a zint
// one keeps the caption it had.
TEST_F(DesignerTest, TheBarcodeDialogsFixedValueIsThePanesTextAndAnOwnBarcodesCaption)
{
    const struct {
        const char* name;
        int nChoice;
        const char16_t* pszStart;
        const char16_t* pszTyped;
        bool bOwn;
    } rows[] = {
        {"own code 39", kOwnEncoderChoiceBase + 4, u"A1234B", u"CODE93", true},
        {"zint code 39", 26, u"CODE39", u"CODE 9", false},
    };
    Start();
    CDesignerPropertyPane& pane = Frame()->GetPropertyPane();
    pane.ShowPane(TRUE);
    QApplication::processEvents();
    ASSERT_NE(pane.GetTextEdit(), nullptr);
    CFODataModel* pModel = View()->GetCurrentModel();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DesignerBarcodeSettings start;
        start.nChoice = row.nChoice;
        start.strData = row.pszStart;
        CFODrawShape* pShape = CreateBarcodeShape(pModel, CRect(40, 470, 400, 560), start);
        ASSERT_NE(pShape, nullptr);
        pModel->AddShapeWithUndo(pShape);
        pShape->Release();
        View()->SelectShapeAlone(pShape);
        CString strCaption;
        pShape->GetPropString(strCaption, P_ID_CAPTION);
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                TypeInto(BarcodeDlg(d), CDesignerBarcodeDlg::kDataID, row.pszTyped);
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            Command(ID_DS_BARCODE_PROPERTIES);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(View()->GetFirstSelected(), pShape);
        EXPECT_EQ(ReadBarcodeSettings(pShape).strData.ToUtf8(), CString(row.pszTyped).ToUtf8());
        pane.Refresh();
        EXPECT_EQ(pane.GetTextEdit()->text().toStdString(), CString(row.pszTyped).ToUtf8());
        // As the saved template holds it.
        Command(ID_FILE_SAVE);
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path))) << tmpl.GetFileError().ToUtf8();
        CExtTabModel* pPage = tmpl.GetTemplatePage(0);
        ASSERT_NE(pPage, nullptr);
        CString strSaved;
        pPage->GetShapeAt(pPage->GetShapeCount() - 1)->GetPropString(strSaved, P_ID_CAPTION);
        EXPECT_EQ(strSaved.ToUtf8(), row.bOwn ? CString(row.pszTyped).ToUtf8() : strCaption.ToUtf8());
        View()->ClearSelectionAndRefresh();
        pModel->RemoveShape(pShape);
    }
}

// A barcode of a group keeps its kind: its dialog lists only the symbologies of its own kind of
// shape; one on the page lists both kinds.
TEST_F(DesignerTest, TheBarcodeDialogOfAGroupedBarcodeListsOnlyItsOwnKind)
{
    const struct {
        const char* name;
        int nChoice;
        bool bGrouped;
        bool bZintListed, bOwnListed;
    } cases[] = {
        {"zint barcode on the page", 77, false, true, true},
        {"zint barcode in a group", 77, true, true, false},
        {"own barcode in a group", kOwnEncoderChoiceBase + 10, true, false, true},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawBarcode(CPoint(40, 470), CPoint(400, 560), c.nChoice);
        CFODrawShape* pCode = LastShape();
        ASSERT_EQ(View()->GetFirstSelected(), pCode);
        if (c.bGrouped) {
            View()->AddToSelection(View()->GetCurrentModel()->GetShapeAt(0));
            Command(41028);
            ASSERT_NE(pCode->GetParentShape(), nullptr);
            View()->SelectShapeAlone(pCode);
        }
        bool bZint = false, bOwn = false;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            CDesignerBarcodeDlg& dlg = BarcodeDlg(d);
            for (int i = 0; i < dlg.m_symbology.GetCount(); ++i)
                (static_cast<int>(dlg.m_symbology.GetItemData(i)) >= kOwnEncoderChoiceBase ? bOwn : bZint) = true;
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        Command(ID_DS_BARCODE_PROPERTIES);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(bZint, c.bZintListed);
        EXPECT_EQ(bOwn, c.bOwnListed);
    }
}
// A save that fails tells the processor nothing; Save As moves the document to its new file,
// so the next Save writes there and the original keeps its bytes.
TEST_F(DesignerTest, AFailedSaveTellsNoOneAndSaveAsMovesTheDocument)
{
    Start();
    std::vector<std::string> received;
    CCopyDataChannel processor(kProcessorChannel);
    ASSERT_TRUE(processor.Listen([&](const std::string& bytes) {
        received.push_back(ReadPathMessage(bytes.data(), bytes.size()).ToUtf8());
    }));
    Doc()->SetModifiedFlag(TRUE);
    fs::create_directory(m_folder + "/taken.kbt");
    {
        CUiScript script([](const CString&) {});
        script.AnswerMessageBox(IDOK);
        EXPECT_FALSE(Doc()->OnSaveDocument(CString::FromUtf8(m_folder + "/taken.kbt")));
    }
    const std::string copy = m_folder + "/copy.kbt";
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(copy));
        Command(ID_FILE_SAVE_AS);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(Doc()->GetPathName().ToUtf8(), copy);
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    const auto copyTime = fs::last_write_time(copy);
    Command(ID_FILE_SAVE);
    xdisplay::WaitFor([&] { return received.size() >= 2; }, 3000);
    EXPECT_TRUE(ReadBytes(m_path) == m_original);
    EXPECT_NE(fs::last_write_time(copy), copyTime);
    EXPECT_EQ(received, (std::vector<std::string>{copy, copy}));
}

// A second designer hands its argument on with the blanks the processor wrote as "*".
TEST_F(DesignerTest, ASecondDesignerHandsOnThePathWithItsBlanks)
{
    std::string received;
    CCopyDataChannel first(CDesignerApp::kChannelName);
    ASSERT_TRUE(first.Listen([&](const std::string& bytes) { received = ReadPathMessage(bytes.data(), bytes.size()).ToUtf8(); }));
    CDesignerApp second;
    second.SetArguments({CString::FromUtf8("/t/my*templates/a*b.kbt")});
    EXPECT_FALSE(second.InitInstance());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return !received.empty(); }, 3000));
    EXPECT_EQ(received, "/t/my templates/a b.kbt");
}

// A designer started for a new template: alone it makes one; beside a running designer it
// hands on the empty path that asks that one for a new template.
TEST_F(DesignerTest, TheNewArgumentMakesANewTemplateHereOrInTheRunningDesigner)
{
    m_app = std::make_unique<CDesignerApp>();
    m_app->SetArguments({CString(CDesignerApp::kNewArgument)});
    ASSERT_TRUE(m_app->InitInstance());
    QApplication::processEvents();
    ASSERT_NE(Doc(), nullptr);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    EXPECT_EQ(Doc()->GetTemplate().GetPageCount(), 1);
    bool bReceived = false;
    std::string received = "none";
    TearDown();
    CDesignerApp second;
    CCopyDataChannel first(CDesignerApp::kChannelName);
    ASSERT_TRUE(first.Listen([&](const std::string& bytes) {
        bReceived = true;
        received = ReadPathMessage(bytes.data(), bytes.size()).ToUtf8();
    }));
    second.SetArguments({CString(CDesignerApp::kNewArgument)});
    EXPECT_FALSE(second.InitInstance());
    ASSERT_TRUE(xdisplay::WaitFor([&] { return bReceived; }, 3000));
    EXPECT_EQ(received, "");
}

// The designer's texts follow the language the user chose in either program; without a choice
// they are the built-in English ones.
TEST_F(DesignerTest, TheDesignerTakesTheLanguageTheUserChose)
{
    const int nBefore = CLanguageDlg::ReadStoredLanguage();
    struct Restore {
        int n;
        ~Restore() { CLanguageDlg::WriteStoredLanguage(n); }
    } const restore{nBefore};
    for (const auto& [nStored, nExpected] : {std::pair{2052, 2052}, std::pair{1049, 1049}, std::pair{0, 1252}}) {
        SCOPED_TRACE(nStored);
        ASSERT_TRUE(CLanguageDlg::WriteStoredLanguage(nStored));
        SetUiLanguage(0);
        Start();
        EXPECT_EQ(GetUiLanguage(), nExpected);
        TearDown();
    }
}

// The processor sends the path of a template open here: unchanged, it is read again from its
// file; with changes the designer asks first (No keeps them). An empty path makes a new one.
TEST_F(DesignerTest, APathSentAgainReadsTheFileAgainOrAsksFirst)
{
    Start();
    auto docCount = [&] {
        int n = 0;
        for (CDocTemplate* pTemplate : m_app->GetDocTemplates())
            for (POSITION d = pTemplate->GetFirstDocPosition(); d; pTemplate->GetNextDoc(d))
                ++n;
        return n;
    };
    // What the processor saved: one shape more than the designer shows.
    const int nShown = ShapeCount();
    {
        CExtTabModelManager tmpl;
        ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_path)));
        static_cast<CExtTabModel*>(tmpl.GetPageAt(0))->AddNewShape(2, CRect(10, 600, 200, 640), u"Saved there");
        ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(m_path)));
    }
    auto send = [&](const std::string& path) {
        const std::string bytes = MakePathMessage(CString::FromUtf8(path));
        ASSERT_TRUE(CCopyDataChannel::Send(CDesignerApp::kChannelName, bytes.data(), bytes.size()));
        xdisplay::Pump(300);
    };
    struct Step {
        const char* name;
        bool bEdit;       // a rectangle drawn first
        int nAnswer;      // 0: no question
        int nShapes;      // shapes shown after it, past nShown
    };
    const Step steps[] = {
        {"unchanged: read again", false, 0, 1},
        {"changed, No: kept", true, IDNO, 2},
        {"changed, Yes: read again", false, IDYES, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.bEdit) {
            Command(41095);
            Drag(CPoint(40, 420), CPoint(200, 500));
        }
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        if (step.nAnswer)
            script.AnswerMessageBox(step.nAnswer);
        send(m_path);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.m_messages.size(), step.nAnswer ? 1u : 0u);
        ASSERT_NE(View(), nullptr);
        EXPECT_EQ(ShapeCount(), nShown + step.nShapes);
        EXPECT_EQ(docCount(), 1);
        EXPECT_EQ(Doc()->GetPathName().ToUtf8(), m_path);
    }
    send("");
    EXPECT_EQ(docCount(), 2);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
}

// File > Exit with two templates open: each modified one is asked, the active one first, also
// when the active one is unchanged; Yes saves, No neither saves nor asks for a name, Cancel
// keeps the designer and every change.
TEST_F(DesignerTest, ExitAsksForEveryModifiedTemplate)
{
    const std::string active = m_folder + "/active.kbt";
    CDesignerDoc* pOther = nullptr;
    CDesignerDoc* pActive = nullptr;
    for (const CloseQuestionsCase& c : CloseQuestionsCases()) {
        SCOPED_TRACE(testing::Message() << c.bActiveModified << c.bOtherModified << " answer " << c.nAnswer);
        // A designer whose exit was cancelled goes on with its two templates.
        if (!m_app || !m_app->m_pMainWnd) {
            TearDown();
            Start();
            pOther = Doc();
            fs::remove(active);
            fs::copy_file(m_path, active);
            ASSERT_NE(m_app->OpenDocumentFile(CString::FromUtf8(active)), nullptr);
            QApplication::processEvents();
            pActive = Doc();
        }
        ASSERT_TRUE(pActive && pOther && pActive != pOther && Doc() == pActive);
        ASSERT_EQ(pActive->GetPathName().ToUtf8(), active);
        const auto nActive = FileInode(active), nOther = FileInode(m_path);
        pActive->SetModifiedFlag(c.bActiveModified);
        pOther->SetModifiedFlag(c.bOtherModified);
        std::vector<std::string> asked;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected: " << s.ToUtf8(); });
            for (size_t i = 0; i < c.asked.size(); ++i)
                script.AnswerMessageBox(c.nAnswer);
            Command(ID_APP_EXIT);
            xdisplay::Pump(20);
            for (const CString& strText : script.m_messages)
                asked.push_back(strText.ToUtf8().find("active.kbt") != std::string::npos ? "active" : "other");
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(asked, c.asked);
        std::vector<std::string> saved;
        if (FileInode(active) != nActive)
            saved.push_back("active");
        if (FileInode(m_path) != nOther)
            saved.push_back("other");
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(m_app->m_pMainWnd == nullptr, c.bClosed);
        if (!c.bClosed) {
            EXPECT_EQ(pActive->IsModified() != FALSE, c.bActiveModified);
            EXPECT_EQ(pOther->IsModified() != FALSE, c.bOtherModified);
        }
    }
}

// The wheel over the page scrolls it up and down; with Shift held, sideways.
TEST_F(DesignerTest, TheWheelScrollsUpAndDownAndShiftWheelSideways)
{
    Start();
    Command(41129);  // 200%: the page is larger than the window both ways
    QApplication::processEvents();
    QWidget* w = View()->GetWidget();
    ASSERT_NE(w, nullptr);
    const struct {
        Qt::KeyboardModifiers modifiers;
        bool bDown, bRight;
    } cases[] = {{Qt::NoModifier, true, false}, {Qt::ShiftModifier, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bDown ? "wheel" : "shift+wheel");
        const CPoint before = View()->GetDeviceScrollPosition();
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        QApplication::processEvents();
        const CPoint after = View()->GetDeviceScrollPosition();
        EXPECT_EQ(after.y > before.y, c.bDown) << before.y << " -> " << after.y;
        EXPECT_EQ(after.x > before.x, c.bRight) << before.x << " -> " << after.x;
    }
}

// View's Snap to Grid, Snap to Helplines and Glue to Handles are enabled and each toggles its
// check mark and the page's setting.
TEST_F(DesignerTest, TheSnapAndGlueCommandsAreEnabledAndToggle)
{
    Start();
    auto state = [&](UINT nID) {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.DoUpdate(Frame(), TRUE);
        return std::make_pair(ui.m_bEnabled != FALSE, ui.m_nCheck);
    };
    CFODataModel* pModel = View()->GetCurrentModel();
    const struct {
        UINT nID;
        std::function<bool()> setting;
    } cases[] = {
        {41141, [&] { return pModel->GetFormProperties() && pModel->GetFormProperties()->m_bSnapToGrid; }},
        {41225, [&] { return pModel->GetSnapSwitch(CFODataModel::kSnapHelpLines) != FALSE; }},
        {41176, [&] { return pModel->GetSnapSwitch(CFODataModel::kSnapBoundRect) != FALSE; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        const bool bBefore = c.setting();
        auto [bEnabled, nCheck] = state(c.nID);
        EXPECT_TRUE(bEnabled);
        EXPECT_EQ(nCheck, bBefore ? 1 : 0);
        Command(c.nID);
        EXPECT_EQ(c.setting(), !bBefore);
        EXPECT_EQ(state(c.nID).second, bBefore ? 0 : 1);
    }
}

// The designer switches drag-out on: Alt and a press on the selected text drag the shapes out of
// the page as data, with the shapes' drop source the window services install (cursor 29187);
// a press without Alt moves as before, unless "Drag And Drop" is on.
TEST_F(DesignerTest, AnAltPressOnTheSelectionDragsTheShapesOutWithTheShapesDropSource)
{
    Start();
    CDesignerView& view = *View();
    EXPECT_TRUE(FOGetGlobalResources().m_bDragOutEnabled);
    std::unique_ptr<COleDropSource> pSource(view.CreateDropSource());
    auto* pShapes = dynamic_cast<CFOModelBoxDropSource*>(pSource.get());
    ASSERT_NE(pShapes, nullptr);
    EXPECT_EQ(pShapes->GetCursorId(), 29187u);

    CFODataModel* pPage = view.GetCurrentModel();
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pPage->GetShapeCount() && !pText; ++i) {
        CString strCaption;
        pPage->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption == u"[Greeting]")
            pText = pPage->GetShapeAt(i);
    }
    ASSERT_NE(pText, nullptr);
    // The system's drag and drop: each drag is counted with its data, and dropped nowhere.
    static int s_nDrags;
    static bool s_bShapeData;
    s_nDrags = 0;
    s_bShapeData = false;
    ScopedRestore<DROPEFFECT (*)(QMimeData*, DWORD)> dragHook(
        &COleDataSource::SetDragHook,
        [](QMimeData* pData, DWORD) -> DROPEFFECT {
            ++s_nDrags;
            s_bShapeData = pData && !pData->formats().isEmpty();
            return DROPEFFECT_NONE;
        },
        nullptr);
    struct AltUp {
        ~AltUp() { AfxSetKeyState(VK_MENU, FALSE); }
    } altUp;
    CPoint at = pText->GetBoundRect().CenterPoint();
    view.LPtoDPPoint(&at);
    for (const bool bAlt : {false, true}) {
        SCOPED_TRACE(bAlt ? "with Alt" : "without Alt");
        s_nDrags = 0;
        view.ClearSelection(TRUE, TRUE, TRUE);
        view.AddToSelection(pText);
        AfxSetKeyState(VK_MENU, bAlt ? TRUE : FALSE);
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        QApplication::processEvents();
        EXPECT_EQ(s_nDrags, bAlt ? 1 : 0);
    }
    EXPECT_TRUE(s_bShapeData);
    // "Drag And Drop" drags without Alt, until it is chosen again.
    AfxSetKeyState(VK_MENU, FALSE);
    for (const int nDrags : {1, 0}) {
        SCOPED_TRACE(nDrags ? "Drag And Drop on" : "Drag And Drop off");
        Command(41197);
        s_nDrags = 0;
        view.ClearSelection(TRUE, TRUE, TRUE);
        view.AddToSelection(pText);
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        QApplication::processEvents();
        EXPECT_EQ(s_nDrags, nDrags);
    }
}

// The red pixels of the guide pen along one row (horizontal) or column of the canvas on the screen.
int GuidePixels(CDesignerView& view, int nDevice, bool bRow)
{
    QApplication::processEvents();
    const QImage image = view.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    const int nLength = bRow ? image.width() : image.height();
    for (int i = 0; i < nLength; ++i) {
        const QRgb c = bRow ? image.pixel(i, nDevice) : image.pixel(nDevice, i);
        n += qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60 ? 1 : 0;
    }
    return n;
}

// A press on the top ruler dragged into the page leaves a horizontal guide at the release point
// on the screen; the guide dragged again (away from the shapes, which take the press first)
// moves, dragged back onto the ruler it goes; a guide of
// the left ruler is vertical; the page keeps its guides through a save.
TEST_F(DesignerTest, AGuideDraggedFromARulerStaysMovesAndGoesBackOntoTheRuler)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    ASSERT_TRUE(view.IsRulerShown());
    const int t = view.GetRulerThickness();
    const int nBefore = pPage->GetHelpLineCount();
    // The mouse messages of the window, as the pointer sends them.
    const auto send = [&](UINT nMessage, UINT nFlags, CPoint pt) { view.SendMessage(nMessage, nFlags, MAKELPARAM(pt.x, pt.y)); };
    const auto drag = [&](CPoint from, CPoint to) {
        send(WM_MOUSEMOVE, 0, from);
        send(WM_LBUTTONDOWN, MK_LBUTTON, from);
        send(WM_MOUSEMOVE, MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        send(WM_MOUSEMOVE, MK_LBUTTON, to);
        send(WM_LBUTTONUP, 0, to);
        QApplication::processEvents();
    };
    const auto logical = [&](CPoint pt) {
        view.DPtoLPPoint(&pt);
        return pt;
    };
    EXPECT_LT(GuidePixels(view, 300, true), 50);

    drag(CPoint(300, t / 2), CPoint(300, 300));
    ASSERT_EQ(pPage->GetHelpLineCount(), nBefore + 1);
    CFOPHelpLine* pLine = pPage->GetHelpLineAt(nBefore);
    EXPECT_EQ(pLine->m_nKind, CFOPHelpLine::kHorizontal);
    EXPECT_EQ(pLine->m_ptPosition.y, logical(CPoint(300, 300)).y);
    EXPECT_GT(GuidePixels(view, 300, true), 100) << "the guide is on the screen";

    drag(CPoint(740, 300), CPoint(740, 360));
    ASSERT_EQ(pPage->GetHelpLineCount(), nBefore + 1);
    EXPECT_EQ(pLine->m_ptPosition.y, logical(CPoint(740, 360)).y);
    EXPECT_GT(GuidePixels(view, 360, true), 100);
    EXPECT_LT(GuidePixels(view, 300, true), 50);

    drag(CPoint(740, 360), CPoint(740, t / 2));
    EXPECT_EQ(pPage->GetHelpLineCount(), nBefore);
    EXPECT_LT(GuidePixels(view, 360, true), 50);

    drag(CPoint(t / 2, 500), CPoint(260, 500));
    ASSERT_EQ(pPage->GetHelpLineCount(), nBefore + 1);
    EXPECT_EQ(pPage->GetHelpLineAt(nBefore)->m_nKind, CFOPHelpLine::kVertical);
    EXPECT_EQ(pPage->GetHelpLineAt(nBefore)->m_ptPosition.x, logical(CPoint(260, 500)).x);
    EXPECT_GT(GuidePixels(view, 260, false), 100);
    EXPECT_TRUE(Doc()->IsModified());

    Command(ID_FILE_SAVE);
    EXPECT_FALSE(Doc()->IsModified());
    TearDown();
    Start();
    ASSERT_EQ(View()->GetCurrentModel()->GetHelpLineCount(), nBefore + 1);
    EXPECT_EQ(View()->GetCurrentModel()->GetHelpLineAt(nBefore)->m_nKind, CFOPHelpLine::kVertical);
}

// A right press on the canvas opens the designer's menu: the selection's commands with a shape
// selected (its choice runs on the shape), a table's also its cells' commands, the page's
// commands without one; the point-editing menu is there for path shapes.
TEST_F(DesignerTest, TheCanvasMenuOffersTheSelectionsOrThePagesCommands)
{
    Start();
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    CFODrawShape* pShape = LastShape();
    ASSERT_NE(pShape, nullptr);
    if (View()->GetSelectionCount() != 1 || View()->GetFirstSelected() != pShape) {
        Command(41057);
        Click(CPoint(120, 460));
    }
    ASSERT_EQ(View()->GetFirstSelected(), pShape);
    ASSERT_NE(View()->GetCurrentModel()->GetShapeAt(0), pShape);
    auto openMenu = [&](CPoint ptLogical, UINT nChoice) {
        std::vector<UINT> ids;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.ChooseMenu([&](QMenu& menu) {
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    ids.push_back(a->data().toUInt());
            return nChoice;
        });
        View()->LPtoDPPoint(&ptLogical);
        View()->ClientToScreen(&ptLogical);
        View()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(View()->GetSafeHwnd()),
                            MAKELPARAM(ptLogical.x, ptLogical.y));
        QApplication::processEvents();
        EXPECT_EQ(script.Pending(), 0u);
        return ids;
    };
    auto has = [](const std::vector<UINT>& ids, UINT nID) { return std::find(ids.begin(), ids.end(), nID) != ids.end(); };
    const std::vector<UINT> shapeItems = openMenu(CPoint(120, 460), 41025);
    for (UINT nID : {57635u, 57634u, 41024u, 41025u, 41028u, 41121u, 41111u})
        EXPECT_TRUE(has(shapeItems, nID)) << nID;
    EXPECT_FALSE(has(shapeItems, ID_DS_BARCODE_PROPERTIES)) << "a rectangle is no barcode";
    // The cells' commands: Insert Row Before and After, Insert Column Before and After, Delete
    // Rows and Columns, Merge and Split Cells, Cell Fill, Font and Border.
    const UINT kCellCommands[] = {41327, 41328, 41329, 41330, 41331, 41332, 41326, 41325, 41324, 41323, 41335};
    for (UINT nID : kCellCommands)
        EXPECT_FALSE(has(shapeItems, nID)) << "a rectangle has no cells: " << nID;
    // Send to Back, chosen there, ran on the shape.
    EXPECT_EQ(View()->GetCurrentModel()->GetShapeAt(0), pShape);
    // A barcode's menu ends with its dialog, alone or among others selected.
    DrawBarcode(CPoint(40, 560), CPoint(400, 650));
    CFODrawShape* pCode = LastShape();
    ASSERT_EQ(View()->GetFirstSelected(), pCode);
    EXPECT_TRUE(has(openMenu(CPoint(200, 600), 0), ID_DS_BARCODE_PROPERTIES));
    View()->AddToSelection(pShape);
    EXPECT_FALSE(has(openMenu(CPoint(200, 600), 0), ID_DS_BARCODE_PROPERTIES)) << "two shapes selected";

    // The sample's table, alone selected.
    CFODataModel* pPage = View()->GetCurrentModel();
    CFOPTableShape* pTable = nullptr;
    for (int i = 0; i < pPage->GetShapeCount() && !pTable; ++i)
        pTable = dynamic_cast<CFOPTableShape*>(pPage->GetShapeAt(i));
    ASSERT_NE(pTable, nullptr);
    View()->ClearSelectionAndRefresh();
    View()->AddToSelection(pTable);
    const std::vector<UINT> tableItems = openMenu(pTable->GetNormalBoundRect().CenterPoint(), 0);
    EXPECT_TRUE(has(tableItems, 41024u));
    for (UINT nID : kCellCommands)
        EXPECT_TRUE(has(tableItems, nID)) << nID;

    View()->ClearSelectionAndRefresh();
    const std::vector<UINT> pageItems = openMenu(CPoint(600, 700), 0);
    for (UINT nID : {57637u, 57642u, 41141u, 41225u, 41176u})
        EXPECT_TRUE(has(pageItems, nID)) << nID;
    EXPECT_FALSE(has(pageItems, 41024u));

    const std::vector<AFX_MENU_ITEM>* pPoints = AfxFindMenuResource(28561);
    ASSERT_TRUE(pPoints && !pPoints->empty() && !pPoints->front().items.empty());
    EXPECT_EQ(pPoints->front().items.front().nID, 41121u);
}

// Each of the designer's own dialogs (the barcode's and the creation steps') holds all its
// controls inside its window, their captions fit them and no closed list lies over another
// control.
TEST(DesignerDialogs, EachHoldsItsControlsTheirCaptionsFitAndListsCoverNothing)
{
    // Made once, each registers its template.
    const std::unique_ptr<CDialog> dialogs[] = {
        std::make_unique<CDesignerBarcodeDlg>(DesignerBarcodeSettings(), nullptr, CDesignerBarcodeDlg::kindsAll),
        std::make_unique<CDesignerAmountDlg>(static_cast<CPXCapitalShape*>(nullptr)),
        std::make_unique<CDesignerDynamicGridDlg>(nullptr, nullptr),
        std::make_unique<CDesignerChartDlg>(nullptr),
        std::make_unique<CDesignerFileFieldDlg>(nullptr, u"picture"),
    };
    for (const auto& pMade : dialogs) {
        const UINT nID = pMade->m_nIDTemplate;
        SCOPED_TRACE(nID);
        for (const std::string& cut : dialoglayout::CutCaptions(nID))
            ADD_FAILURE() << "cuts " << cut;
        for (const std::string& overlap : dialoglayout::DropDownOverlaps(nID))
            ADD_FAILURE() << overlap;
        CDialog dlg(nID);
        ASSERT_TRUE(dlg.Create(nID));
        QWidget* pWindow = dlg.GetWidget();
        int nControls = 0;
        for (QWidget* w : pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->property("qv_hwnd").isValid()) {
                ++nControls;
                EXPECT_TRUE(pWindow->rect().contains(w->geometry()))
                    << "a control outside the window: " << w->metaObject()->className() << " at " << w->x() << ","
                    << w->y() << " in " << pWindow->width() << "x" << pWindow->height();
            }
        EXPECT_GT(nControls, 2);
        dlg.DestroyWindow();
    }
}

// A colour typed into the barcode dialog is taken as "#RRGGBB" or "RRGGBB", blanks around it
// aside; any other text leaves the colour as it was.
TEST(DesignerBarcodeDialog, TakesATypedColourAndKeepsItsOwnForOtherText)
{
    const COLORREF kept = RGB(1, 2, 3);
    const struct {
        const char16_t* text;
        COLORREF expected;
    } cases[] = {
        {u"#102030", RGB(0x10, 0x20, 0x30)}, {u"a0B0c0", RGB(0xA0, 0xB0, 0xC0)}, {u"  #102030 ", RGB(0x10, 0x20, 0x30)},
        {u"#10203", kept},                   {u"#1020304", kept},                {u"#10203G", kept},
        {u"", kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        DesignerBarcodeSettings settings;
        settings.crBars = kept;
        CDesignerBarcodeDlg dlg(settings, nullptr, CDesignerBarcodeDlg::kindsAll);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            d.SetDlgItemText(CDesignerBarcodeDlg::kBarColorID, c.text);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_settings.crBars, c.expected);
    }
}

// The rotation list shows the rotations the chosen symbology turns by: a rotation it lacks
// (one of the own encoders' after a zint one's eighth turns, or a stored value of none) shows
// and becomes None, one it has is kept.
TEST(DesignerBarcodeDialog, ARotationTheSymbologyLacksBecomesNone)
{
    constexpr int kZint = 32, kOwn = kOwnEncoderChoiceBase + 4;
    const struct {
        int nChoice;
        int nDirection;
        int nNewChoice;  // 0: the symbology stays
        int nShown;
    } cases[] = {
        {kZint, 4, kOwn, 0}, {kZint, 7, kOwn, 0}, {kZint, 2, kOwn, 2}, {kOwn, 3, kZint, 3}, {kZint, 9, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nChoice) + " " + std::to_string(c.nDirection) + " " + std::to_string(c.nNewChoice));
        DesignerBarcodeSettings settings;
        settings.nChoice = c.nChoice;
        settings.nDirection = c.nDirection;
        settings.strData = u"AB12";
        CDesignerBarcodeDlg dlg(settings, nullptr, CDesignerBarcodeDlg::kindsAll);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            if (c.nNewChoice)
                EXPECT_TRUE(dlg.ChooseSymbology(c.nNewChoice));
            const int nSel = dlg.m_rotation.GetCurSel();
            ASSERT_GE(nSel, 0);
            EXPECT_EQ(static_cast<int>(dlg.m_rotation.GetItemData(nSel)), c.nShown);
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_settings.nDirection, c.nShown);
    }
}

// A dialog opened on a symbology its list lacks (an unknown id, or one of the other kind of
// shape for a grouped barcode) chooses its list's first symbology with that one's rotations,
// sizes and levels, and OK takes it.
TEST(DesignerBarcodeDialog, OnASymbologyItDoesNotListItChoosesItsFirstWithItsOptions)
{
    const struct {
        const char* name;
        int nKinds;
        int nChoice;
        int nRotations;
    } rows[] = {
        {"unknown", CDesignerBarcodeDlg::kindsAll, 9999, 8},
        {"zint choice, own kind", CDesignerBarcodeDlg::kindsOwn, 77, kOwnEncoderDirections},
        {"own choice, zint kind", CDesignerBarcodeDlg::kindsZint, kOwnEncoderChoiceBase + 4, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DesignerBarcodeSettings settings;
        settings.nChoice = row.nChoice;
        settings.nDirection = 3;
        settings.strData = u"AB12";
        CDesignerBarcodeDlg dlg(settings, nullptr, row.nKinds);
        int nFirst = -1;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            EXPECT_EQ(dlg.m_symbology.GetCurSel(), 0);
            if (dlg.m_symbology.GetCount() > 0)
                nFirst = static_cast<int>(dlg.m_symbology.GetItemData(0));
            EXPECT_EQ(dlg.m_rotation.GetCount(), row.nRotations);
            const int nRotation = dlg.m_rotation.GetCurSel();
            EXPECT_EQ(nRotation >= 0 ? static_cast<int>(dlg.m_rotation.GetItemData(nRotation)) : -1, 3);
            EXPECT_EQ(dlg.m_size.GetCurSel(), 0) << "Automatic";
            EXPECT_EQ(dlg.m_ecc.GetCurSel(), 0) << "Automatic";
            d.SendMessage(WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_settings.nChoice, nFirst);
        EXPECT_EQ(dlg.m_settings.nDirection, 3);
    }
}

// The size and level lists of the barcode dialog offer the sizes and levels of the chosen
// symbology, "Automatic" first, and stay off for one without them; the check digit box is on
// only for a symbology with a check digit to choose.
TEST(DesignerBarcodeDialog, TheSizeAndLevelListsOfferWhatTheSymbologyHas)
{
    const auto numbers = [](const char* pszPrefix, int nMin, int nMax) {
        std::string out = "Automatic";
        for (int v = nMin; v <= nMax; ++v)
            out += ", " + std::string(pszPrefix) + std::to_string(v);
        return out;
    };
    const struct {
        int nZint;
        std::string strSizes, strLevels;  // "" for a list that is off
        bool bCheck;
    } rows[] = {
        {58, numbers("", 1, 40), numbers("Level ", 1, 4), false},   // QR Code
        {97, numbers("", 1, 4), numbers("Level ", 1, 3), false},    // Micro QR
        {71, numbers("", 1, 30), "", false},                        // Data Matrix
        {92, numbers("", 1, 36), numbers("Level ", 1, 4), false},   // Aztec
        {55, numbers("", 1, 30), numbers("Level ", 0, 8), false},   // PDF417
        {84, numbers("", 1, 4), "", false},                         // MicroPDF417
        {142, numbers("", 1, 13), numbers("Level ", 1, 5), false},  // Grid Matrix
        {141, numbers("", 1, 8), "", false},                        // Code One
        {20, "", "", false},                                        // Code 128
        {8, "", "", true},                                          // Code 39
        {1, "", "", true},                                          // Code 11
    };
    const auto shown = [](CComboBox& combo) {
        std::string out;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString s;
            combo.GetLBText(i, s);
            out += (i ? ", " : "") + s.ToUtf8();
        }
        const CWnd& w = combo;
        return w.GetWidget() && w.GetWidget()->isEnabled() ? out : out == "Automatic" ? std::string() : out + " (off)";
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nZint);
        int nChoice = -1;
        const BarcodeSymbologyTable& t = GetBarcodeSymbologyTable();
        for (const auto* pArray : {&t.linear, &t.stacked, &t.postal, &t.fourState, &t.matrix, &t.other})
            for (const BarcodeSymbologyInfo& info : *pArray)
                if (info.m_nZintSymbology == row.nZint && nChoice < 0)
                    nChoice = info.m_nSymbologyId;
        ASSERT_GE(nChoice, 0);
        DesignerBarcodeSettings settings;
        settings.nChoice = nChoice;
        settings.strData = FindSymbologyInfo(nChoice).m_strSample;
        CDesignerBarcodeDlg dlg(settings, nullptr, CDesignerBarcodeDlg::kindsAll);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            EXPECT_EQ(shown(dlg.m_size), row.strSizes);
            EXPECT_EQ(shown(dlg.m_ecc), row.strLevels);
            CWnd* pCheck = d.GetDlgItem(CDesignerBarcodeDlg::kCheckDigitID);
            EXPECT_EQ(pCheck && pCheck->GetWidget() && pCheck->GetWidget()->isEnabled(), row.bCheck);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The dialog's preview is the barcode its settings make, as a page draws it in the preview's
// frame: its colours, its text's face and size, its rotation, check digit and options.
TEST(DesignerBarcodeDialog, ThePreviewIsTheBarcodeOfItsSettingsAsAPageDrawsIt)
{
    const auto start = [](int nChoice, const char16_t* pszData) {
        DesignerBarcodeSettings s;
        s.nChoice = nChoice;
        s.strData = pszData;
        s.strFace = u"Courier New";
        s.nFontSize = 14;
        s.crBars = RGB(0x10, 0x20, 0x30);
        s.crBack = RGB(0xF0, 0xF0, 0xE0);
        s.crText = RGB(0xC0, 0, 0);
        return s;
    };
    DesignerBarcodeSettings qr = start(77, u"Label 7");
    qr.nSize = 5;
    qr.nEcc = 3;
    DesignerBarcodeSettings code39 = start(26, u"CODE39");
    code39.bCheckDigit = TRUE;
    code39.nDirection = 3;
    DesignerBarcodeSettings own = start(kOwnEncoderChoiceBase + 4, u"A1234B");
    own.nDirection = 1;
    const struct {
        const char* name;
        DesignerBarcodeSettings s;
    } rows[] = {{"code 128", start(32, u"AB-1004")}, {"code 39", code39}, {"qr", qr}, {"own code 39", own}};
    CExtTabModelManager tmpl;
    CFOTabPageModel* pPage = tmpl.NewPage(CString());
    ASSERT_NE(pPage, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CDesignerBarcodeDlg dlg(row.s, nullptr, CDesignerBarcodeDlg::kindsAll);
        QImage preview, shown;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            if (const QImage* p = dlg.GetPreviewImage())
                preview = p->copy();
            // What the dialog's preview frame shows.
            if (CWnd* pWnd = d.GetDlgItem(CDesignerBarcodeDlg::kPreviewID))
                if (auto* pLabel = qobject_cast<QLabel*>(pWnd->GetWidget()))
                    shown = pLabel->pixmap().toImage();
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_FALSE(preview.isNull());
        EXPECT_TRUE(shown.convertToFormat(preview.format()) == preview) << "the frame shows another picture";
        // The barcode the settings make, drawn in the preview's frame on its background.
        CFODrawShape* pShape = CreateBarcodeShape(pPage, CRect(4, 4, preview.width() - 4, preview.height() - 4), row.s);
        ASSERT_NE(pShape, nullptr);
        pShape->SetValueText(row.s.strData);
        CImageDC dc(preview.width(), preview.height(), 96, row.s.crBack);
        pShape->OnDraw(&dc);
        dc.Flush();
        pShape->Release();
        const QImage drawn = dc.GetImage()->convertToFormat(preview.format());
        int nDiffer = 0, nBars = 0;
        const QRgb bars = qRgb(GetRValue(row.s.crBars), GetGValue(row.s.crBars), GetBValue(row.s.crBars));
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) {
                nDiffer += preview.pixel(x, y) != drawn.pixel(x, y);
                nBars += (preview.pixel(x, y) & 0xFFFFFF) == (bars & 0xFFFFFF);
            }
        EXPECT_EQ(nDiffer, 0) << "pixels of the preview that the page draws otherwise";
        EXPECT_GT(nBars, 0) << "the preview draws no bars";
    }
}

// The field list of the barcode dialog offers the template's fields in their order, and a field
// the data no longer has after them; without fields it is empty and the code cannot be bound.
TEST_F(DesignerTest, TheBarcodeDialogsFieldListOffersTheTemplatesFields)
{
    Start();
    const struct {
        const char* name;
        bool bTemplate;
        const char16_t* pszField;  // the code's field, null for a fixed code
        const char* pszShown;      // the items, the chosen one in brackets
        bool bBindable;
    } rows[] = {
        {"fixed", true, nullptr, "[Name], Order, Amount, City, Country", true},
        {"bound", true, u"City", "Name, Order, Amount, [City], Country", true},
        {"bound to a field gone", true, u"Street", "Name, Order, Amount, City, Country, [Street]", true},
        {"no template", false, nullptr, "", false},
        // Its one field is still offered.
        {"no template, bound", false, u"Street", "[Street]", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DesignerBarcodeSettings settings;
        settings.nChoice = 32;
        settings.strData = u"AB12";
        settings.bBound = row.pszField != nullptr;
        settings.strField = row.pszField ? row.pszField : u"";
        CDesignerBarcodeDlg dlg(settings, row.bTemplate ? &Doc()->GetTemplate() : nullptr, CDesignerBarcodeDlg::kindsAll);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            std::string shown;
            for (int i = 0; i < dlg.m_field.GetCount(); ++i) {
                CString s;
                dlg.m_field.GetLBText(i, s);
                shown += (i ? ", " : "") + (i == dlg.m_field.GetCurSel() ? "[" + s.ToUtf8() + "]" : s.ToUtf8());
            }
            EXPECT_EQ(shown, row.pszShown);
            CWnd* pBound = d.GetDlgItem(CDesignerBarcodeDlg::kBoundID);
            EXPECT_EQ(pBound && pBound->GetWidget() && pBound->GetWidget()->isEnabled(), row.bBindable);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

// The File menu carries the canvas's exports: Export writes the page as the picture its file
// type names, Save Selected the selection as a shape file; each asks for its file first.
TEST_F(DesignerTest, TheFileMenuExportsThePageAndTheSelection)
{
    Start();
    const std::vector<DesignerMenu>& menus = DesignerMenus();
    ASSERT_FALSE(menus.empty());
    std::vector<UINT> ids;
    for (const DesignerCommand& item : menus.front().commands)
        ids.push_back(item.nID);
    for (UINT nID : {41059u, 41152u})
        EXPECT_NE(std::find(ids.begin(), ids.end(), nID), ids.end()) << nID;
    Command(41095);
    Drag(CPoint(40, 420), CPoint(200, 500));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    struct Case {
        UINT nID;
        const char* file;
        const char* magic;  // the file's first bytes
    };
    for (const Case& c : {Case{41059, "page.bmp", "BM"}, Case{41059, "page.jpg", "\xFF\xD8"}, Case{41152, "shapes.sid", nullptr}}) {
        SCOPED_TRACE(c.file);
        const std::string path = m_dir / c.file;
        std::vector<std::string> steps;
        {
            CUiScript script([&](const CString& s) { steps.push_back(s.ToUtf8()); });
            script.AnswerFileDialog(CString::FromUtf8(path));
            Command(c.nID);
            EXPECT_EQ(script.Pending(), 0u) << "no file asked for";
        }
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_GT(std::filesystem::file_size(path), 16u);
        if (c.magic)
            EXPECT_EQ(ReadText(path).substr(0, 2), std::string(c.magic));
    }
}

// The mouse resting on each icon beside a selected barcode shows that icon's own tip, as the
// icon table names it, one after the other; pressed, each icon but the state menu's opens the
// dialog its tip names.
TEST_F(DesignerTest, EachSelectionIconShowsItsOwnTooltipAndOpensItsDialog)
{
    Start();
    DrawBarcode(CPoint(60, 420), CPoint(260, 500));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    QWidget* w = View()->GetWidget();
    ASSERT_NE(w, nullptr);
    w->repaint();  // the icons take their places when drawn
    QApplication::processEvents();
    CFOToolTipsWnd& tips = View()->m_toolTips;
    ASSERT_TRUE(tips.IsCreated());
    // The pointer goes back where it was for the tests after this one.
    ScopedRestore<QPoint> cursor([] { return QCursor::pos(); }, [](const QPoint& p) { QCursor::setPos(p); }, QCursor::pos());
    tips.SetDelayTime(3, 0);  // shown on the first rest, without waiting for the timer
    const struct {
        UINT nIcon;
        const char16_t* pszTip;
        UINT nDialog;  // 0: the state menu
    } cases[] = {
        {800, u"State...", 0},
        {31000, u"Line Property: Change Current Shape's Line Width, Color and Type.", 28073},
        {31001, u"Fill Property: Change Current Shape's Fill Type and Color", 28025},
        {31002, u"Text Property: Change Current Shape's Text Color, Font Name, Size...", 28516},
        {31003, u"Protected Property: Change Current Shape's Protected Property", 28421},
        {31037, u"Barcode: Barcode Property Setting...", CDesignerBarcodeDlg::IDD},
    };
    std::vector<UINT> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIcon);
        const CFOIconHandle* pIcon = nullptr;
        for (int i = 0; i < static_cast<int>(View()->m_portMarkers.GetCount()); ++i)
            if (auto* p = dynamic_cast<CFOIconHandle*>(View()->m_portMarkers.GetHandle(i)); p && p->GetIconId() == c.nIcon)
                pIcon = p;
        ASSERT_NE(pIcon, nullptr);
        seen.push_back(c.nIcon);
        const CRect rc = pIcon->GetRect();
        ASSERT_FALSE(rc.IsRectEmpty());
        const QPoint at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        QCursor::setPos(w->mapToGlobal(at));
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
        QApplication::processEvents();
        EXPECT_EQ(tips.GetState(), CFOToolTipsWnd::kShown);
        EXPECT_EQ(tips.GetCurrentTip().strText.ToUtf8(), CString(c.pszTip).ToUtf8());
        if (!c.nDialog)
            continue;
        UINT nOpened = 0;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                nOpened = d.m_nIDTemplate;
                d.SendMessage(WM_COMMAND, IDCANCEL, 0);
            });
            CFOViewCore& core = *View();
            core.OnLButtonDown(MK_LBUTTON, CPoint(at.x(), at.y()));
            core.OnLButtonUp(0, CPoint(at.x(), at.y()));
            QApplication::processEvents();
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(nOpened, c.nDialog);
        w->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(static_cast<int>(seen.size()), static_cast<int>(View()->m_portMarkers.GetCount()))
        << "an icon of the row has no case";
}

// Each icon beside a selected barcode shows a picture on its button face.
TEST_F(DesignerTest, EachSelectionIconOfABarcodeShowsAPicture)
{
    Start();
    DrawBarcode(CPoint(60, 420), CPoint(260, 500));
    ASSERT_EQ(View()->GetSelectionCount(), 1);
    QWidget* w = View()->GetWidget();
    ASSERT_NE(w, nullptr);
    w->repaint();
    QApplication::processEvents();
    const QImage image = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const COLORREF crFace = FOGetGlobalResources().m_crBtnFace;
    const QRgb face = qRgb(GetRValue(crFace), GetGValue(crFace), GetBValue(crFace));
    ASSERT_GT(View()->m_portMarkers.GetCount(), 0);
    for (int i = 0; i < static_cast<int>(View()->m_portMarkers.GetCount()); ++i) {
        const auto* pIcon = dynamic_cast<CFOIconHandle*>(View()->m_portMarkers.GetHandle(i));
        ASSERT_NE(pIcon, nullptr);
        SCOPED_TRACE(pIcon->GetIconId());
        const CRect rc = pIcon->GetRect();
        ASSERT_TRUE(QRect(0, 0, image.width(), image.height()).contains(QRect(rc.left, rc.top, rc.Width(), rc.Height())));
        int nPicture = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nPicture += image.pixel(x, y) != face;
        EXPECT_GT(nPicture, 8);
    }
}

// View > Page Size shows the whole page centred in the view beside the rulers, in a tall and in
// a wide window; a resize after it fits and centres the page again.
TEST_F(DesignerTest, PageSizeCentresTheWholePageInTheView)
{
    Start();
    CDesignerView& view = *View();
    auto check = [&](const char* pszWhen) {
        SCOPED_TRACE(pszWhen);
        QApplication::processEvents();
        const CRect page = view.GetModelPageRect();
        CPoint tl = page.TopLeft(), br = page.BottomRight();
        view.LPtoDPPoint(&tl);
        view.LPtoDPPoint(&br);
        CRect client;
        view.GetClientRect(&client);
        const int t = view.GetRulerThickness();
        ASSERT_GT(t, 0);
        const int left = tl.x - t, right = client.right - br.x, top = tl.y - t, bottom = client.bottom - br.y;
        EXPECT_GE(std::min({left, right, top, bottom}), -1) << "cut: " << left << " " << right << " " << top << " " << bottom;
        // A few pixels of rounding: the zoom is a whole percentage of the zoom before, and each
        // resize step fits again from the last fit.
        EXPECT_LE(std::abs(left - right), 4) << left << " " << right;
        EXPECT_LE(std::abs(top - bottom), 4) << top << " " << bottom;
        EXPECT_LE(std::min(left + right, top + bottom), 40) << "the page fills one direction";
    };
    Command(41144);
    check("tall window");
    Frame()->GetWidget()->setGeometry(0, 0, 1500, 700);
    check("resized wide");
    Command(41129);  // 200%, then the fit again from there
    Command(41144);
    check("from 200%");
}

// An own-encoder EAN-13 or EAN-8 given a number with a wrong check digit on the designer's page:
// the dialog's preview names the error, and the page draws the error, not another number.
TEST_F(DesignerTest, AnEanNumberWithAWrongCheckDigitShowsTheError)
{
    Start();
    struct Case {
        int nId;
        const char16_t* pszData;
        bool bError;
    };
    for (const Case& c : {Case{10, u"4006381333932", true}, Case{10, u"4006381333931", false}, Case{11, u"96385075", true},
                          Case{11, u"96385074", false}}) {
        SCOPED_TRACE(CString(c.pszData).ToUtf8());
        DrawBarcode(CPoint(40, 470), CPoint(400, 560), kOwnEncoderChoiceBase + c.nId);
        auto* pOwn = dynamic_cast<CFOPBarcodeShape*>(LastShape());
        ASSERT_NE(pOwn, nullptr);
        CString strPreview;
        {
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                auto& dlg = static_cast<CDesignerBarcodeDlg&>(d);
                dlg.CheckRadioButton(CDesignerBarcodeDlg::kFixedID, CDesignerBarcodeDlg::kBoundID, CDesignerBarcodeDlg::kFixedID);
                dlg.SetDlgItemText(CDesignerBarcodeDlg::kDataID, c.pszData);
                dlg.ReadControls();
                dlg.UpdatePreview();
                strPreview = dlg.GetPreviewText();
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            Command(ID_DS_BARCODE_PROPERTIES);
            EXPECT_EQ(script.Pending(), 0u);
        }
        EXPECT_EQ(strPreview.Left(6) == u"Error:", c.bError) << strPreview.ToUtf8();
        View()->GetWidget()->repaint();
        QApplication::processEvents();
        EXPECT_EQ(pOwn->GetEncoder()->GetLastError().IsEmpty(), !c.bError) << pOwn->GetEncoder()->GetLastError().ToUtf8();
    }
}

// ---- The canvas commands of the menus

// The part of the page the window shows, in page units.
static CString CaptionOf(CFODrawShape* pShape)
{
    CString s;
    pShape->GetCaption(s);
    return s;
}

static CRect VisiblePagePart(CDesignerView& view)
{
    CRect rcClient;
    view.GetClientRect(&rcClient);
    CPoint a = rcClient.TopLeft(), b = rcClient.BottomRight();
    view.DPtoLPPoint(&a);
    view.DPtoLPPoint(&b);
    CRect rcVisible(a, b);
    rcVisible.NormalizeRect();
    CRect rcPage = view.GetCurrentModel()->GetExtentRect();
    rcPage.NormalizeRect();
    CRect rcShown;
    rcShown.IntersectRect(rcVisible, rcPage);
    return rcShown;
}

// Insert > Barcode... puts the new code in the middle of what the window shows of the page,
// at any zoom and scroll: on the page, where the user sees it.
TEST_F(DesignerTest, InsertBarcodePutsTheCodeInTheMiddleOfTheVisiblePage)
{
    Start();
    CDesignerView& view = *View();
    struct Case {
        int nZoom;
        CPoint scrollTo;  // a page point brought to the window's top left, (-1, -1) for none
    };
    for (const Case& c : {Case{100, {-1, -1}}, Case{50, {-1, -1}}, Case{200, {300, 500}}}) {
        SCOPED_TRACE(c.nZoom);
        const BOOL bScroll = FALSE;
        view.ZoomToPercent(c.nZoom, 0, &bScroll);
        if (c.scrollTo.x >= 0)
            view.SetScrollPositionPt(c.scrollTo);
        QApplication::processEvents();
        const CRect rcShown = VisiblePagePart(view);
        ASSERT_FALSE(rcShown.IsRectEmpty());
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
        const int nBefore = ShapeCount();
        Command(ID_DS_INSERT_BARCODE);
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        CRect rc = LastShape()->GetBoundRect();
        rc.NormalizeRect();
        CRect rcInside;
        rcInside.IntersectRect(rc, rcShown);
        EXPECT_EQ(rcInside, rc) << "shown " << rcShown.left << "," << rcShown.top << " " << rcShown.Width() << "x"
                                << rcShown.Height() << ", code " << rc.left << "," << rc.top;
        EXPECT_LE(std::abs(rc.CenterPoint().x - rcShown.CenterPoint().x), 2);
        EXPECT_LE(std::abs(rc.CenterPoint().y - rcShown.CenterPoint().y), 2);
    }
}

// AddBarcode answers whether it put a barcode on the page: TRUE with the new code selected once
// its dialog is confirmed, FALSE with the page as it was once the dialog is cancelled.
TEST_F(DesignerTest, AddBarcodeAnswersWhetherItPutACodeOnThePage)
{
    struct Caller : CDesignerView {
        using CDesignerView::AddBarcode;
    };
    BOOL (CDesignerView::*add)(const CRect&, BOOL) = &Caller::AddBarcode;
    Start();
    for (const bool bOk : {false, true}) {
        SCOPED_TRACE(bOk ? "OK" : "Cancel");
        View()->ClearSelectionAndRefresh();
        const int nBefore = ShapeCount();
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([bOk](CDialog& d) { d.SendMessage(WM_COMMAND, bOk ? IDOK : IDCANCEL, 0); });
        EXPECT_EQ((View()->*add)(CRect(60, 430, 60, 430), FALSE), bOk ? TRUE : FALSE);
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(ShapeCount(), nBefore + (bOk ? 1 : 0));
        EXPECT_EQ(View()->GetSelectionCount(), bOk ? 1 : 0);
        if (bOk)
            EXPECT_EQ(View()->GetFirstSelected(), LastShape());
    }
}

// The selection saved as a shape file with Ctrl+T is read back, as the user expects, by File >
// Open Append and by File > Open: each adds the saved shapes to the page in view as one step.
TEST_F(DesignerTest, ASelectionSavedWithCtrlTIsReadBackByOpenAppendAndByOpen)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    CFODrawShape* pText = pPage->GetShapeAt(0);
    const std::string strClass = pText->GetRuntimeClass()->m_lpszClassName;
    const CString strCaption = CaptionOf(pText);
    view.SelectShapeAlone(pText);
    const std::string strFile = m_dir / "chosen.sid";
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(strFile));
        QTest::keyClick(view.GetWidget(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(script.Pending(), 0u) << "Ctrl+T asked for no file";
    }
    ASSERT_TRUE(fs::exists(strFile));
    CDesignerDoc* pDoc = Doc();
    for (const UINT nCommand : {41154u, static_cast<UINT>(ID_FILE_OPEN)}) {
        SCOPED_TRACE(nCommand);
        const int nBefore = ShapeCount();
        const int nUndo = pPage->GetHistory().GetUndoRing().GetCount();
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(strFile));
        Command(nCommand);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.m_messages.empty()) << script.m_messages.front().ToUtf8();
        ASSERT_EQ(ShapeCount(), nBefore + 1);
        EXPECT_EQ(LastShape()->GetRuntimeClass()->m_lpszClassName, strClass);
        EXPECT_EQ(CaptionOf(LastShape()), strCaption);
        EXPECT_EQ(pPage->GetHistory().GetUndoRing().GetCount(), nUndo + 1);
        EXPECT_EQ(Doc(), pDoc);
    }
}

// File > Open of a template opens it beside the one open, in a window of its own; a shape file
// opened with no template open goes on a new template.
TEST_F(DesignerTest, FileOpenOpensATemplateBesideAndPutsAShapeFileOnANewTemplate)
{
    Start();
    CDesignerView& view = *View();
    CFODrawShape* pText = view.GetCurrentModel()->GetShapeAt(0);
    const std::string strClass = pText->GetRuntimeClass()->m_lpszClassName;
    view.SelectShapeAlone(pText);
    const std::string strShapes = m_dir / "one.sid";
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(strShapes));
        QTest::keyClick(view.GetWidget(), Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
    }
    ASSERT_TRUE(fs::exists(strShapes));
    const std::string strOther = m_folder + "/other.kbt";
    fs::copy_file(m_path, strOther);
    CDesignerDoc* pFirst = Doc();
    const int nShapes = ShapeCount();
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(strOther));
        Command(ID_FILE_OPEN);
        QApplication::processEvents();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Doc(), nullptr);
    EXPECT_NE(Doc(), pFirst);
    EXPECT_EQ(Doc()->GetPathName().ToUtf8(), strOther);
    EXPECT_EQ(ShapeCount(), nShapes);
    std::vector<std::string> open;
    for (CDocTemplate* pTemplate : m_app->GetDocTemplates())
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
            open.push_back(pTemplate->GetNextDoc(pos)->GetPathName().ToUtf8());
    EXPECT_EQ(open, (std::vector<std::string>{m_path, strOther}));

    m_app->CloseAllDocuments(FALSE);
    QApplication::processEvents();
    ASSERT_EQ(Child(), nullptr);
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(strShapes));
        Command(ID_FILE_OPEN);
        QApplication::processEvents();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.m_messages.empty()) << script.m_messages.front().ToUtf8();
    }
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(Doc()->GetPathName().IsEmpty());
    ASSERT_EQ(ShapeCount(), 1);
    EXPECT_EQ(LastShape()->GetRuntimeClass()->m_lpszClassName, strClass);
}

// The editing keys pressed on the designer's canvas act on the selection, each as one step
// that Undo takes back: the arrows move it, Shift with an arrow sizes one shape by a unit, Ctrl
// with an arrow aligns, Delete erases.
TEST_F(DesignerTest, TheEditingKeysOnTheCanvasActOnTheSelectionOneStepEach)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    const auto bounds = [](CFODrawShape* p) {
        CRect rc = p->GetBoundRect();
        rc.NormalizeRect();
        return rc;
    };
    // Two shapes of the template's page that no alignment leaves as they are.
    CFODrawShape* pFirst = pPage->GetShapeAt(0);
    CFODrawShape* pSecond = nullptr;
    for (int i = 1; i < pPage->GetShapeCount() && !pSecond; ++i) {
        const CRect a = bounds(pFirst), b = bounds(pPage->GetShapeAt(i));
        if (a.left != b.left && a.right != b.right && a.top != b.top && a.bottom != b.bottom &&
            a.Width() != b.Width() && a.Height() != b.Height())
            pSecond = pPage->GetShapeAt(i);
    }
    ASSERT_NE(pSecond, nullptr);
    struct Case {
        const char* name;
        Qt::Key nKey;
        Qt::KeyboardModifiers modifiers;
        bool bBoth;  // both shapes selected
        std::function<void(const CRect& before, const CRect& after, const CRect& other)> check;
    };
    const Case cases[] = {
        {"right", Qt::Key_Right, Qt::NoModifier, false,
         [](const CRect& b, const CRect& a, const CRect&) { EXPECT_EQ(a, CRect(b.left + 1, b.top, b.right + 1, b.bottom)); }},
        {"up", Qt::Key_Up, Qt::NoModifier, false,
         [](const CRect& b, const CRect& a, const CRect&) { EXPECT_EQ(a, CRect(b.left, b.top - 1, b.right, b.bottom - 1)); }},
        {"shift right", Qt::Key_Right, Qt::ShiftModifier, false,
         [](const CRect& b, const CRect& a, const CRect&) {
             EXPECT_EQ(a.left, b.left);
             EXPECT_EQ(a.Width(), b.Width() + 1);
             EXPECT_EQ(a.Height(), b.Height());
         }},
        {"ctrl left", Qt::Key_Left, Qt::ControlModifier, true,
         [](const CRect&, const CRect& a, const CRect& o) { EXPECT_EQ(a.left, o.left); }},
        {"ctrl down", Qt::Key_Down, Qt::ControlModifier, true,
         [](const CRect&, const CRect& a, const CRect& o) { EXPECT_EQ(a.bottom, o.bottom); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SelectShapeAlone(pFirst);
        if (c.bBoth)
            view.AddToSelection(pSecond);
        const CRect before = bounds(pFirst), other = bounds(pSecond);
        const int nUndo = pPage->GetHistory().GetUndoRing().GetCount();
        QTest::keyClick(view.GetWidget(), c.nKey, c.modifiers);
        QApplication::processEvents();
        c.check(before, bounds(pFirst), bounds(pSecond));
        EXPECT_EQ(pPage->GetHistory().GetUndoRing().GetCount(), nUndo + 1);
        Command(57643);
        EXPECT_EQ(bounds(pFirst), before);
        EXPECT_EQ(bounds(pSecond), other);
    }
    view.SelectShapeAlone(pSecond);
    const int nCount = ShapeCount();
    QTest::keyClick(view.GetWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(ShapeCount(), nCount - 1);
    for (int i = 0; i < pPage->GetShapeCount(); ++i)
        EXPECT_NE(pPage->GetShapeAt(i), pSecond);
    Command(57643);
    EXPECT_EQ(ShapeCount(), nCount);
}

// The text-format commands change the selected text as one undoable step, and a text being
// typed takes the change too, keeping what was typed.
TEST_F(DesignerTest, TheTextFormatCommandsActOnTheSelectionAndOnTheTextBeingTyped)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    CFODrawShape* pText = pPage->GetShapeAt(0);
    struct Case {
        UINT nID;
        int nPropId;
    };
    const Case cases[] = {{41310, P_ID_FONT_WEIGHT},    {41311, P_ID_FONT_ITALIC}, {41312, P_ID_FONT_UNDERLINE},
                          {41309, P_ID_FONT_STRIKEOUT}, {41315, P_ID_TEXT_HORZ},   {41318, P_ID_TEXT_VERT},
                          {41319, P_ID_FONT_POINTSIZE}};
    const auto value = [&](int nPropId) {
        if (nPropId == P_ID_FONT_POINTSIZE) {
            float f = 0;
            pText->GetPropFloat(f, nPropId);
            return static_cast<int>(f * 10);
        }
        int n = 0;
        pText->GetPropInt(n, nPropId);
        return n;
    };
    for (const bool bTyping : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.nID) + (bTyping ? " while typing" : ""));
            view.SelectShapeAlone(pText);
            const CString strBefore = CaptionOf(pText);
            const int nBefore = value(c.nPropId);
            if (bTyping) {
                static_cast<CFOViewCore&>(view).OnChar('x', 1, 0);
                ASSERT_EQ(view.m_pEditTextShape, pText);
            }
            Command(c.nID);
            EXPECT_NE(value(c.nPropId), nBefore);
            EXPECT_EQ(view.m_pEditTextShape, nullptr);
            EXPECT_EQ(CaptionOf(pText), bTyping ? strBefore + u"x" : strBefore);
            Command(57643);
            EXPECT_EQ(value(c.nPropId), nBefore);
            if (bTyping) {
                // The typing was its own step.
                Command(57643);
                EXPECT_EQ(CaptionOf(pText), strBefore);
            }
        }
    // The keys of the menu while typing: Ctrl+B, Ctrl+I and Ctrl+U reach the text being typed.
    for (const auto& [nKey, nPropId] : {std::pair{Qt::Key_B, P_ID_FONT_WEIGHT}, std::pair{Qt::Key_I, P_ID_FONT_ITALIC},
                                        std::pair{Qt::Key_U, P_ID_FONT_UNDERLINE}}) {
        SCOPED_TRACE(nPropId);
        view.SelectShapeAlone(pText);
        const CString strBefore = CaptionOf(pText);
        const int nBefore = value(nPropId);
        static_cast<CFOViewCore&>(view).OnChar('x', 1, 0);
        ASSERT_EQ(view.m_pEditTextShape, pText);
        QWidget* pFocus = QApplication::focusWidget();
        QTest::keyClick(pFocus ? pFocus : view.GetWidget(), nKey, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_NE(value(nPropId), nBefore);
        EXPECT_EQ(CaptionOf(pText), strBefore + u"x");
        Command(57643);
        Command(57643);
    }
}

// The grid shape and the table shape have their own captions on the Insert menu; the grid
// drawn with its tool shows its cells' frames; the table's dialog has whole button texts.
TEST_F(DesignerTest, TheGridShowsItsCellsAndTheTwoTableKindsHaveTheirOwnNames)
{
    Start();
    std::map<UINT, std::string> captions;
    for (const DesignerMenu& menu : DesignerMenus())
        for (const DesignerCommand& c : menu.commands)
            if (c.nID == 41179 || c.nID == 41289)
                captions[c.nID] = CString(c.pszCaption).ToUtf8();
    EXPECT_EQ(captions[41179], "Grid Shape");
    EXPECT_EQ(captions[41289], "Insert Table...");

    CString strOk, strCancel;
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            strOk = d.GetDlgItem(IDOK)->GetWindowText();
            strCancel = d.GetDlgItem(IDCANCEL)->GetWindowText();
            d.EndDialog(IDCANCEL);
        });
        Command(41289);
    }
    EXPECT_EQ(strOk.ToUtf8(), "OK");
    EXPECT_EQ(strCancel.ToUtf8(), "Cancel");

    // The grid tool's dialog (3 columns, 5 rows, grid lines) answered with its defaults.
    CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
    script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
    Command(41179);
    const CRect rcGrid(100, 420, 400, 620);
    Drag(rcGrid.TopLeft(), rcGrid.BottomRight());
    EXPECT_EQ(script.Pending(), 0u);
    auto* pGrid = dynamic_cast<CFOGridShape*>(LastShape());
    ASSERT_NE(pGrid, nullptr);
    ASSERT_EQ(pGrid->GetCellCount(), pGrid->GetRowCount() * pGrid->GetColumnCount());
    ASSERT_GT(pGrid->GetColumnCount(), 1);
    ASSERT_GT(pGrid->GetRowCount(), 1);
    View()->ClearSelectionAndRefresh();
    CFOViewCore& core = *View();
    core.RenderOffscreenAll();
    if (core.GetOffscreenDC())
        core.GetOffscreenDC()->Flush();
    const QImage image = core.GetOffscreenBitmap()->GetImage()->convertToFormat(QImage::Format_RGB32);
    // Along a line through the second row, inside the grid: a dark edge at each column's border.
    CRect rcRow = pGrid->GetCellAt(1, 0)->GetNormalBoundRect();
    CRect rc = pGrid->GetNormalBoundRect();
    CPoint from(rc.left, (rcRow.top * 3 + rcRow.bottom) / 4), to(rc.right, from.y);
    core.LPtoDPPoint(&from);
    core.LPtoDPPoint(&to);
    int nEdges = 0;
    bool bDark = false;
    for (int x = from.x + 4; x < to.x - 4; ++x) {
        const bool b = qGray(image.pixel(x, from.y)) < 200;
        nEdges += b && !bDark;
        bDark = b;
    }
    EXPECT_GE(nEdges, pGrid->GetColumnCount() - 1);
}

// A right press on a guide line gives the guide's menu; its commands lock, unlock and delete
// that guide.
TEST_F(DesignerTest, AGuideUnderTheRightPressHasItsMenuAndCommands)
{
    Start();
    CDesignerView& view = *View();
    CFODataModel* pPage = view.GetCurrentModel();
    pPage->AddHelpLine(new CFOPHelpLine(2, CPoint(0, 400)));
    const int nLines = pPage->GetHelpLineCount();
    CFOPHelpLine* pLine = pPage->GetHelpLineAt(nLines - 1);
    view.ClearSelectionAndRefresh();
    const auto pressOnGuide = [&] {
        CPoint at(200, 400);
        view.LPtoDPPoint(&at);
        static_cast<CFOViewCore&>(view).OnRButtonDown(MK_RBUTTON, at);
        static_cast<CFOViewCore&>(view).OnRButtonUp(0, at);
    };
    pressOnGuide();
    CMenu* pMenu = view.GetCanvasMenu();
    ASSERT_NE(pMenu, nullptr);
    std::vector<UINT> ids;
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        if (const UINT nID = pMenu->GetMenuItemID(static_cast<int>(i)); nID && nID != static_cast<UINT>(-1))
            ids.push_back(nID);
    EXPECT_EQ(ids, (std::vector<UINT>{41194, 41195, 41188, 41189}));
    Command(41194);
    EXPECT_TRUE(pLine->m_bLocked);
    Command(41195);
    EXPECT_FALSE(pLine->m_bLocked);
    Command(41188);
    EXPECT_EQ(pPage->GetHelpLineCount(), nLines - 1);
    // Away from a guide the page's menu comes back.
    CPoint away(200, 700);
    view.LPtoDPPoint(&away);
    static_cast<CFOViewCore&>(view).OnRButtonDown(MK_RBUTTON, away);
    static_cast<CFOViewCore&>(view).OnRButtonUp(0, away);
    pMenu = view.GetCanvasMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->GetMenuItemID(0), 57637u);
}
// Master Page shows the page's master with its check mark, Normal Page the page again, and both
// are on the page's menu.
TEST_F(DesignerTest, MasterPageAndNormalPageSwitchWhatThePageShows)
{
    Start();
    CDesignerView& view = *View();
    const int nShapes = ShapeCount();
    ASSERT_GT(nShapes, 0);
    const auto checked = [&](UINT nID) {
        CCmdUI ui;
        ui.m_nID = nID;
        ui.m_nCheck = -1;
        ui.DoUpdate(Frame(), FALSE);
        return ui.m_nCheck;
    };
    view.ClearSelectionAndRefresh();
    CMenu* pMenu = view.GetCanvasMenu();
    ASSERT_NE(pMenu, nullptr);
    std::vector<UINT> ids;
    for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i)
        ids.push_back(pMenu->GetMenuItemID(static_cast<int>(i)));
    EXPECT_NE(std::find(ids.begin(), ids.end(), 41267u), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 41268u), ids.end());
    EXPECT_EQ(checked(41267), 0);
    EXPECT_EQ(checked(41268), 1);
    Command(41267);
    EXPECT_EQ(ShapeCount(), 0);
    EXPECT_EQ(checked(41267), 1);
    EXPECT_EQ(checked(41268), 0);
    Command(41268);
    EXPECT_EQ(ShapeCount(), nShapes);
    EXPECT_EQ(checked(41267), 0);
    EXPECT_EQ(checked(41268), 1);
}

namespace {

class PasteStateUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bOn = bOn; }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_bOn = FALSE;
};

}  // namespace

// The idle designer asks the display nothing: its command states read the clipboard once, and
// again only after the clipboard changed (each read is a round trip to the display server).
TEST_F(DesignerTest, IdleCommandUpdatesReadTheClipboardOnlyAfterItChanged)
{
    Start();
    QApplication::clipboard()->clear();
    QApplication::processEvents();
    auto pasteOn = [&] {
        PasteStateUI ui;
        ui.m_nID = 57637;
        Frame()->OnCmdMsg(57637, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.m_bOn;
    };
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_FALSE(pasteOn());
    const long long nRead = AfxClipboardReadCount();
    for (int i = 0; i < 5; ++i) {
        Frame()->OnIdleUpdateCmdUI();
        EXPECT_FALSE(pasteOn());
    }
    EXPECT_EQ(AfxClipboardReadCount(), nRead) << "idle updates read the clipboard";
    // A shape copied: Paste comes on with a single new read.
    View()->SelectShapeAlone(View()->GetCurrentModel()->GetShapeAt(0));
    Command(57634);
    QApplication::processEvents();
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_TRUE(pasteOn());
    const long long nAfterCopy = AfxClipboardReadCount();
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_TRUE(pasteOn());
    EXPECT_EQ(AfxClipboardReadCount(), nAfterCopy);
    // Cleared by another program: Paste goes off again.
    QApplication::clipboard()->clear();
    QApplication::processEvents();
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_FALSE(pasteOn());
}

// A value typed into a property dialog's field is applied by OK as one picked from its list:
// sizes, widths and offsets typed with the keyboard into the dialogs of the Format menu.
TEST_F(DesignerTest, TypedPropertyValuesAreApplied)
{
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pModel->GetShapeCount() && !pText; ++i) {
        CString strCaption;
        pModel->GetShapeAt(i)->GetCaption(strCaption);
        if (strCaption.Find(u"[") >= 0)
            pText = pModel->GetShapeAt(i);
    }
    ASSERT_NE(pText, nullptr);
    double dPerPt = 1;  // logical units a point (the page's unit is its ruler's)
    pModel->UnitToLogicalUnzoomed(FO_UNIT_POINT, dPerPt, 0);
    const auto floatOf = [&](int nPropId) {
        float f = 0;
        pText->GetPropFloat(f, nPropId);
        return static_cast<double>(f);
    };
    struct Case {
        const char* pszWhat;
        UINT nCmd, nField;
        const char* pszTyped;
        std::function<double()> now;
        double dWant;
    };
    const Case cases[] = {
        {"text size", 41098, CFOTextPropDlg::kSizeID, "23", [&] { return floatOf(P_ID_FONT_POINTSIZE); }, 23},
        {"shape height", 41196, CFOPositionSizeDlg::kHeightID, "40",
         [&] { return pText->GetBoundRect().Height() / dPerPt; }, 40},
        {"shape width", 41196, CFOPositionSizeDlg::kWidthID, "200",
         [&] { return pText->GetBoundRect().Width() / dPerPt; }, 200},
        {"shape left", 41196, CFOPositionSizeDlg::kLeftID, "36", [&] { return pText->GetBoundRect().left / dPerPt; }, 36},
        {"shape top", 41196, CFOPositionSizeDlg::kTopID, "54", [&] { return pText->GetBoundRect().top / dPerPt; }, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        View()->SelectShapeAlone(pText);
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            QWidget* w = d.GetDlgItem(static_cast<int>(c.nField))->GetWidget();
            if (auto* pCombo = qobject_cast<QComboBox*>(w); pCombo && pCombo->lineEdit())
                w = pCombo->lineEdit();
            w->setFocus();
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, QString::fromLatin1(c.pszTyped));
            QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
            if (d.GetWidget()->isVisible()) {
                ADD_FAILURE() << "OK left the dialog open";
                d.EndDialog(IDCANCEL);
            }
        });
        Command(c.nCmd);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_NEAR(c.now(), c.dWant, 0.51);
    }
}

// Turning from the canvas: Arrange > Rotate Left and Right turn a shape with frame handles a
// quarter each way; a shape that cannot turn (a barcode is rotate-protected, the sample's texts
// have no frame handles) leaves both commands disabled and Position and Size's angle fixed.
TEST_F(DesignerTest, RotateCommandsTurnWhatCanTurnAndAreDisabledElsewhere)
{
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    auto enabled = [&](UINT nID) {
        PasteStateUI ui;
        ui.m_nID = nID;
        Frame()->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.m_bOn;
    };
    CFODrawShape* pBarcode = nullptr;
    CFODrawShape* pText = nullptr;
    for (int i = 0; i < pModel->GetShapeCount(); ++i) {
        CFODrawShape* p = pModel->GetShapeAt(i);
        if (!pBarcode && dynamic_cast<CPXBarcodeShapeEx*>(p))
            pBarcode = p;
        if (!pText && !dynamic_cast<CPXBarcodeShapeEx*>(p) && !p->HasFrameHandles())
            pText = p;
    }
    ASSERT_NE(pBarcode, nullptr);
    ASSERT_NE(pText, nullptr);
    CFODrawShape* pRect = pModel->AddNewShape(30, CRect(400, 500, 500, 540));
    ASSERT_NE(pRect, nullptr);
    ASSERT_TRUE(pRect->HasFrameHandles());
    struct Case {
        CFODrawShape* pShape;
        UINT nCmd;
        bool bEnabled;
        int nAngle;  // tenths of a degree after the command
    };
    const Case cases[] = {
        {pRect, 41118, true, 2700}, {pRect, 41119, true, 900}, {pBarcode, 41118, false, 0},
        {pBarcode, 41119, false, 0}, {pText, 41118, false, 0},  {pText, 41119, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pShape->GetRuntimeClass()->m_lpszClassName).ToUtf8() + " " + std::to_string(c.nCmd));
        const int nBefore = c.pShape->GetRotateAngle();
        View()->SelectShapeAlone(c.pShape);
        EXPECT_EQ(enabled(c.nCmd), c.bEnabled);
        if (c.bEnabled) {
            const CRect rc = c.pShape->GetBoundRect();
            Command(c.nCmd);
            EXPECT_EQ((c.pShape->GetRotateAngle() - nBefore + 3600) % 3600, c.nAngle);
            EXPECT_EQ(c.pShape->GetBoundRect().Width(), rc.Height());
            Command(57643);  // undo
            EXPECT_EQ(c.pShape->GetRotateAngle(), nBefore);
        }
    }
    // Position and Size: the barcode's angle cannot be set; a rectangle's can, by a click on
    // the dial above its centre, and OK turns it a quarter (as Rotate Right above).
    for (CFODrawShape* p : {pBarcode, pRect}) {
        View()->SelectShapeAlone(p);
        const int nBefore = p->GetRotateAngle();
        bool bDial = false;
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        script.RunDialog([&](CDialog& d) {
            CWnd* pDial = d.GetDlgItem(CFOPositionSizeDlg::kDialID);
            bDial = pDial->IsWindowEnabled();
            if (!bDial) {
                d.EndDialog(IDCANCEL);
                return;
            }
            QWidget* w = pDial->GetWidget();
            const QPoint ptUp(w->width() / 2, w->height() / 2 - 20);
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, ptUp);
            EXPECT_EQ(d.GetDlgItemText(CFOPositionSizeDlg::kAngleID), CString(u"90"));
            QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
        });
        Command(41196);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(bDial, p == pRect);
        EXPECT_EQ((p->GetRotateAngle() - nBefore + 3600) % 3600, p == pRect ? 900 : 0);
        if (p == pRect) {
            Command(57643);  // undo
            EXPECT_EQ(p->GetRotateAngle(), nBefore);
        }
    }
}

// A shape turned by Rotate Left, Rotate Right or the angle of Position and Size keeps its
// centre, whichever shape the mouse last rested on.
TEST_F(DesignerTest, TurningCommandsKeepTheShapeWhereItIsWhateverTheMouseRestsOn)
{
    Start();
    CFODataModel* pModel = View()->GetCurrentModel();
    CFODrawShape* pShape = pModel->AddNewShape(30, CRect(400, 500, 500, 540));
    CFODrawShape* pUnder = pModel->AddNewShape(30, CRect(700, 300, 760, 360));
    ASSERT_NE(pShape, nullptr);
    ASSERT_NE(pUnder, nullptr);
    CFOViewCore& core = *View();
    for (UINT nCmd : {41119u, 41118u, 41196u}) {
        SCOPED_TRACE(nCmd);
        View()->SelectShapeAlone(pShape);
        CPoint at = pUnder->GetBoundRect().CenterPoint();
        core.LPtoDPPoint(&at);
        core.OnMouseMove(0, at);
        QApplication::processEvents();
        const CPoint ptBefore = pShape->GetBoundRect().CenterPoint();
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        if (nCmd == 41196) {
            // A click on the dial above its centre, then OK: a quarter turn.
            script.RunDialog([&](CDialog& d) {
                QWidget* w = d.GetDlgItem(CFOPositionSizeDlg::kDialID)->GetWidget();
                QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2 - 20));
                QTest::mouseClick(d.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
            });
        }
        const int nAngle = pShape->GetRotateAngle();
        Command(nCmd);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_NE(pShape->GetRotateAngle(), nAngle);
        const CPoint ptAfter = pShape->GetBoundRect().CenterPoint();
        EXPECT_LE(std::abs(ptAfter.x - ptBefore.x), 1);
        EXPECT_LE(std::abs(ptAfter.y - ptBefore.y), 1);
        Command(57643);  // undo
    }
}

// Window > Tile Vertically sets two open templates side by side, Tile Horizontally one above the
// other, and Cascade offsets each from the one before.
TEST_F(DesignerTest, TheWindowMenuArrangesTheOpenTemplates)
{
    Start();
    Command(ID_FILE_NEW);
    QApplication::processEvents();
    std::vector<CMDIChildWnd*> children = Frame()->GetChildFrames();
    ASSERT_EQ(children.size(), 2u);
    auto rectOf = [](CMDIChildWnd* p) {
        QWidget* w = p->GetWidget();
        while (w && !w->parentWidget()->inherits("QMdiArea") && w->parentWidget()->parentWidget() &&
               !w->parentWidget()->parentWidget()->inherits("QMdiArea"))
            w = w->parentWidget();
        return w ? w->geometry() : QRect();
    };
    Command(CMDIFrameWnd::kIdWindowTileVert);
    QApplication::processEvents();
    QRect a = rectOf(children[0]), b = rectOf(children[1]);
    EXPECT_EQ(a.top(), b.top()) << "side by side";
    EXPECT_FALSE(a.intersects(b));
    Command(CMDIFrameWnd::kIdWindowTileHorz);
    QApplication::processEvents();
    a = rectOf(children[0]), b = rectOf(children[1]);
    EXPECT_EQ(a.left(), b.left()) << "one above the other";
    EXPECT_FALSE(a.intersects(b));
    Command(CMDIFrameWnd::kIdWindowCascade);
    QApplication::processEvents();
    a = rectOf(children[0]), b = rectOf(children[1]);
    EXPECT_NE(a.topLeft(), b.topLeft());
    EXPECT_TRUE(a.intersects(b)) << "cascaded windows overlap";
}

// File > Open of the template already open brings it forward: nothing is asked and its changes
// not yet saved are kept.
TEST_F(DesignerTest, FileOpenOfAnOpenTemplateKeepsItsUnsavedChanges)
{
    Start();
    CDesignerDoc* pDoc = Doc();
    View()->SelectShapeAlone(View()->GetCurrentModel()->GetShapeAt(0));
    Command(57632);  // Delete
    const int nShapes = ShapeCount();
    ASSERT_TRUE(pDoc->IsModified());
    {
        CUiScript script([](const CString& s) { ADD_FAILURE() << "asked: " << s.ToUtf8(); });
        script.AnswerFileDialog(CString::FromUtf8(m_path));
        Command(ID_FILE_OPEN);
        QApplication::processEvents();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(script.m_messages.empty());
    }
    EXPECT_EQ(Doc(), pDoc);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(ShapeCount(), nShapes);
}

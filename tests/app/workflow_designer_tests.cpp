// The workflow designer: the step palette and its drag payloads, steps dropped on the flow
// canvas (figure, size, colours, kind, centre port, output settings, where they land), the link
// rules between steps, the keys the canvas keeps from the kit, double clicks that edit steps,
// the page showing and leaving a template's workflow, the palette's images and the drag image,
// and a real drag from the palette onto the canvas on an X server.
#include "workflowdesigner.h"

#include "quorvantisdochooks.h"
#include "workflowexportdlg.h"
#include "pxexportdialogs.h"

#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "action/foactionhistory.h"
#include "core/focanvaswnds.h"
#include "figures/forectshape.h"
#include "manager/extabmodelmanager.h"
#include "oledata.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "page/fotoolboxitem.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "records/pxtemplateproperty.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "uiscript.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QStandardPaths>
#include <QFontMetrics>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "wnd_p.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The port class is made by type id only: its registration must be linked in.
[[maybe_unused]] const CRuntimeClass* const g_pWdPortClass = RUNTIME_CLASS(CFOPortShape);

std::string Wd8(const CString& s) { return s.ToUtf8(); }

CString WdCaption(CFODrawShape* pShape)
{
    CString s;
    pShape->GetCaption(s);
    return s;
}

// A canvas that counts what reaches the kit's key hook.
class WdKeyCanvas : public CZelFlowDrawWnd {
public:
    std::vector<std::pair<UINT, UINT>> hooked;  // message, key
    BOOL OnKeyHook(CWnd* pWnd, UINT nMessage, UINT nChar, UINT nRep, UINT nFlags) override
    {
        // Recorded first and then passed on, so the canvas behaves as it would without the
        // counting.
        hooked.emplace_back(nMessage, nChar);
        return CZelFlowDrawWnd::OnKeyHook(pWnd, nMessage, nChar, nRep, nFlags);
    }
};

// A flow canvas on a template's workflow model in a window of its own.
class FlowCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        m_pModel = m_tmpl.GetTemplateProperty().GetPageModel();
        ASSERT_NE(m_pModel, nullptr);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, u"flow", WS_POPUP | WS_VISIBLE, CRect(40, 40, 840, 640), nullptr, 0));
        // The model is attached before the window is created, so the canvas has a workflow from
        // its first message on. The model belongs to m_tmpl; the fixture only borrows the pointer.
        m_canvas.AttachModel(m_pModel);
        ASSERT_TRUE(m_canvas.CreateChildWnd(WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &m_frame, 3953));
        ASSERT_TRUE(m_palette.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 500), &m_frame, 3811));
        // The rows are made by this call, after the tree window exists.
        m_palette.RebuildPalette();
    }
    void TearDown() override
    {
        // The two children go before the frame that is their parent.
        m_palette.DestroyWindow();
        m_canvas.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // The palette item of the kind.
    HTREEITEM ItemOf(int nKind)
    {
        // Two levels are searched, the root rows and their children, which is as deep as the
        // palette goes. The kind is the item's data; a kind that is not listed gives null.
        for (HTREEITEM h = m_palette.GetRootItem(); h; h = m_palette.GetNextSiblingItem(h)) {
            if (static_cast<int>(m_palette.GetItemData(h)) == nKind)
                return h;
            for (HTREEITEM c = m_palette.GetChildItem(h); c; c = m_palette.GetNextSiblingItem(c))
                if (static_cast<int>(m_palette.GetItemData(c)) == nKind)
                    return c;
        }
        return nullptr;
    }
    // The palette item's drag payload dropped at a client point of the canvas.
    BOOL DropItem(int nKind, CPoint ptClient)
    {
        HTREEITEM h = ItemOf(nKind);
        EXPECT_NE(h, nullptr) << nKind;
        COleDataSource source;
        // The check above reports a missing item but does not end the function, so null is tested
        // again before it is used.
        if (!h || !m_palette.CacheDragData(h, source))
            return FALSE;
        // The payload takes the way of a real drag: the palette fills the source, the source makes
        // mime data, and the canvas reads it through a data object. The object is given a bare
        // pointer, so pMime must live until the drop is done.
        std::unique_ptr<QMimeData> pMime(source.MakeMimeData());
        COleDataObject data;
        data.Attach(pMime.get());
        // Entering comes before dropping, as it does in a drag, and the canvas must offer a copy
        // already here.
        EXPECT_EQ(m_canvas.OnDragEnter(&data, 0, ptClient), DROPEFFECT_COPY);
        return m_canvas.OnDrop(&data, DROPEFFECT_COPY, ptClient);
    }
    // A new shape is appended to the page, so the last index is the latest drop or link. An empty
    // page gives null.
    CFODrawShape* LastShape() { return m_pModel->GetShapeCount() ? m_pModel->GetShapeAt(m_pModel->GetShapeCount() - 1) : nullptr; }
    CPoint Logical(CPoint ptClient)
    {
        // The point was passed by value, so the caller's client point stays as it was while the
        // copy is converted to the page's units.
        m_canvas.DPtoLPPoint(&ptClient);
        return ptClient;
    }
    // A step of the kind on the page.
    CFODrawShape* AddStep(int nKind, CPoint ptClient = CPoint(300, 300))
    {
        const int n = m_pModel->GetShapeCount();
        // Null unless the drop was accepted and the page grew by exactly one shape, so callers
        // need to check nothing but the pointer.
        if (!DropItem(nKind, ptClient) || m_pModel->GetShapeCount() != n + 1)
            return nullptr;
        return LastShape();
    }

    // Declared before the model pointer, the windows and the palette, and therefore destroyed
    // after them: the workflow model lives in this template.
    CExtTabModelManager m_tmpl;
    CFODataModel* m_pModel = nullptr;
    CWnd m_frame;
    WdKeyCanvas m_canvas;
    CFlowStepTree m_palette;
};

TEST_F(FlowCanvas, PaletteListsTheKindsInOrderWithTheGroupsExpanded)
{
    std::vector<std::string> rows;
    for (HTREEITEM h = m_palette.GetRootItem(); h; h = m_palette.GetNextSiblingItem(h)) {
        // Each row is written as its kind and its text, with two blanks in front of a child, so
        // one comparison covers kinds, captions, order and nesting.
        rows.push_back(std::to_string(m_palette.GetItemData(h)) + " " + Wd8(m_palette.GetItemText(h)));
        if (m_palette.GetChildItem(h)) {
            EXPECT_TRUE(m_palette.IsExpanded(h)) << Wd8(m_palette.GetItemText(h));
        }
        for (HTREEITEM c = m_palette.GetChildItem(h); c; c = m_palette.GetNextSiblingItem(c))
            rows.push_back("  " + std::to_string(m_palette.GetItemData(c)) + " " + Wd8(m_palette.GetItemText(c)));
    }
    // The order is that of the display, not of the numbers: XML File, kind 9, stands between 5 and
    // 6, and 8 comes before 7. Kinds 13 and 14 are root rows without children.
    const std::vector<std::string> expected = {
        "1 Data Input",        "  2 Text File",        "  3 Excel Sheet",        "  4 Line Data",
        "  5 MySQL",           "  9 XML File",         "  6 Oracle",             "  8 SQl Server",
        "  7 IBM DB2",         "10 Data Processing",   "  11 Data Filter",       "  12 Data Sorting",
        "13 Template Design",  "14 Imposition Settings", "15 Output Processing", "  16 Direct Print",
        "  17 Generated Image", "  18 Generate Page",  "  19 Generate PDF File", "  20 Generation MMS",
        "  21 Generation SMS"};
    EXPECT_EQ(rows, expected);
    // A second rebuild starts from nothing.
    m_palette.RebuildPalette();
    // Rows left over from the first filling would make this 42.
    EXPECT_EQ(m_palette.GetCount(), 21u);
}

TEST_F(FlowCanvas, EachPaletteKindDropsItsStepAndGroupsDropNothing)
{
    // What is expected of a step's look: shape type, width, height and fill colour. Kinds that
    // look alike share one Figure.
    struct Figure {
        int nType, cx, cy;
        COLORREF cr;
    };
    const Figure source{56, 133, 66, RGB(202, 205, 238)}, filter{52, 120, 60, RGB(237, 205, 203)},
        sorting{53, 120, 60, RGB(192, 255, 224)}, tmpl{229, 133, 66, RGB(250, 216, 217)},
        imposition{51, 133, 74, RGB(220, 226, 237)}, output{61, 100, 66, RGB(210, 201, 222)};
    // Kinds 1, 10 and 15 are missing because they are the group headings. The pointers also tell
    // the class of a step, which the last check of the loop uses.
    const std::map<int, const Figure*> kinds = {
        {2, &source},  {3, &source},  {4, &source},      {5, &source},  {6, &source},  {7, &source},
        {8, &source},  {9, &source},  {11, &filter},     {12, &sorting}, {13, &tmpl},  {14, &imposition},
        {16, &output}, {17, &output}, {18, &output},     {19, &output}, {20, &output}, {21, &output}};
    // The page is not emptied between the rounds. The steps pile up at one point, and each round
    // compares with the count taken just before its drop.
    for (int nKind = 1; nKind <= 21; ++nKind) {
        SCOPED_TRACE(nKind);
        const int nBefore = m_pModel->GetShapeCount();
        EXPECT_TRUE(DropItem(nKind, CPoint(300, 250)));
        const auto it = kinds.find(nKind);
        // The drop of a group is still accepted, as the check above demands; it just adds no
        // shape.
        if (it == kinds.end()) {
            EXPECT_EQ(m_pModel->GetShapeCount(), nBefore) << "a group makes nothing";
            continue;
        }
        ASSERT_EQ(m_pModel->GetShapeCount(), nBefore + 1);
        CFODrawShape* pStep = LastShape();
        const Figure& f = *it->second;
        EXPECT_EQ(pStep->GetShapeType(), f.nType);
        const CRect rc = pStep->GetBoundRect();
        EXPECT_EQ(rc.Width(), f.cx);
        EXPECT_EQ(rc.Height(), f.cy);
        COLORREF crBack = 0, crPattern = 0, crShadow = 0;
        ASSERT_TRUE(pStep->GetPropColor(crBack, P_ID_BK_COLOR));
        ASSERT_TRUE(pStep->GetPropColor(crPattern, P_ID_PATTERNCOLOR));
        // Background and pattern colour must both be the figure's colour, so the fill looks the
        // same whichever of the two a brush uses.
        EXPECT_EQ(crBack, f.cr);
        EXPECT_EQ(crPattern, f.cr);
        int nBrush = 0, nLine = 0, nStored = 0;
        EXPECT_TRUE(pStep->GetPropInt(nBrush, P_ID_BURSHTYPE));
        EXPECT_EQ(nBrush, 1);
        EXPECT_TRUE(pStep->GetPropInt(nLine, P_ID_LINE_WIDTH));
        EXPECT_EQ(nLine, 2);
        BOOL bShadow = FALSE;
        EXPECT_TRUE(pStep->GetPropBool(bShadow, P_ID_SHADOW));
        EXPECT_TRUE(bShadow);
        EXPECT_TRUE(pStep->GetPropColor(crShadow, P_ID_SHADOW_COLOR));
        EXPECT_EQ(crShadow, RGB(250, 192, 144));
        COLORREF crShadowPattern = 0;
        EXPECT_TRUE(pStep->GetPropColor(crShadowPattern, P_ID_SHADOW_PATTERN_COLOR));
        EXPECT_EQ(crShadowPattern, RGB(250, 192, 144));
        int nShadowBrush = 0, nOffsetX = 0, nOffsetY = 0, nWeight = 0;
        EXPECT_TRUE(pStep->GetPropInt(nShadowBrush, P_ID_SHADOW_BRUSHTYPE));
        EXPECT_TRUE(pStep->GetPropInt(nOffsetX, P_ID_SHADOW_OFFSETX));
        EXPECT_TRUE(pStep->GetPropInt(nOffsetY, P_ID_SHADOW_OFFSETY));
        // CPoint serves as a pair here, to compare the shadow's brush and its horizontal offset in
        // one line.
        EXPECT_EQ(CPoint(nShadowBrush, nOffsetX), CPoint(1, 1));
        EXPECT_EQ(nOffsetY, 1);
        float fPoints = 0;
        EXPECT_TRUE(pStep->GetPropFloat(fPoints, P_ID_FONT_POINTSIZE));
        EXPECT_FLOAT_EQ(fPoints, 11.0f);
        EXPECT_TRUE(pStep->GetPropInt(nWeight, P_ID_FONT_WEIGHT));
        EXPECT_EQ(nWeight, 600);
        EXPECT_TRUE(pStep->GetWithLabel());
        // Property 9211 carries the step's kind. Shapes that look the same, such as the six
        // outputs of type 61, are told apart by it.
        ASSERT_TRUE(pStep->GetPropInt(nStored, 9211));
        EXPECT_EQ(nStored, nKind);
        CString strText;
        EXPECT_TRUE(pStep->GetPropString(strText, P_ID_EXT_DBNAME));
        // The name property and the caption hold the same text for a new step, so both are
        // compared with the palette's wording for the kind.
        EXPECT_EQ(strText, FlowStepKindText(nKind));
        EXPECT_EQ(WdCaption(pStep), FlowStepKindText(nKind));
        auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pStep);
        ASSERT_NE(pPorts, nullptr);
        EXPECT_EQ(pPorts->GetPortCount(), 1);
        EXPECT_NE(pPorts->GetCenterPort(), nullptr);
        CString strOutput;
        // The address is compared, not the contents: kinds 16 to 21 point at output, and for those
        // alone property 9231 must exist.
        EXPECT_EQ(pStep->GetPropString(strOutput, 9231) != FALSE, it->second == &output)
            << "only outputs carry the output settings";
    }
}

TEST_F(FlowCanvas, TwoDropsLandTenUpAndLeftOfTheirPointsAndUndoOneByOne)
{
    const CPoint first(250, 200), second(520, 410);
    CFODrawShape* pA = AddStep(kFlowDataFilter, first);
    ASSERT_NE(pA, nullptr);
    CFODrawShape* pB = AddStep(kFlowTemplateDesign, second);
    ASSERT_NE(pB, nullptr);
    // The drop point is converted to page units first and moved by 10 after that. Where both units
    // agree, a drop at (250, 200) puts the corner at (240, 190).
    EXPECT_EQ(pA->GetBoundRect().TopLeft(), Logical(first) - CSize(10, 10));
    EXPECT_EQ(pB->GetBoundRect().TopLeft(), Logical(second) - CSize(10, 10));
    ASSERT_TRUE(m_pModel->GetHistory().CanUndo());
    m_pModel->GetHistory().UndoAction();
    EXPECT_EQ(m_pModel->GetShapeCount(), 1) << "each drop is one undoable step";
}

TEST_F(FlowCanvas, NewMessageStepHasEmptyOutputSettingsAndPageCodeZero)
{
    for (int nKind : {kFlowGenerationMms, kFlowGenerationSms}) {
        SCOPED_TRACE(nKind);
        CFODrawShape* pStep = AddStep(nKind);
        ASSERT_NE(pStep, nullptr);
        for (int nPropId : {9230, 9231, 9232}) {
            // The starting text and the -1 below are values the step must overwrite, so a property
            // that exists and is empty differs from one that was not read.
            CString strValue(u"unset");
            EXPECT_TRUE(pStep->GetPropString(strValue, nPropId)) << nPropId;
            EXPECT_TRUE(strValue.IsEmpty()) << nPropId;
        }
        int nPageCode = -1;
        EXPECT_TRUE(pStep->GetPropInt(nPageCode, 9233));
        EXPECT_EQ(nPageCode, 0);
    }
}

TEST_F(FlowCanvas, DroppedTextBecomesATextShapeWithTabsAsTwoSpaces)
{
    QMimeData mime;
    mime.setText(QStringLiteral("Step\tone"));
    COleDataObject data;
    data.Attach(&mime);
    // Plain text without a palette payload must also be offered as a copy, or the drop below would
    // not be reached.
    ASSERT_EQ(m_canvas.OnDragEnter(&data, 0, CPoint(200, 200)), DROPEFFECT_COPY);
    ASSERT_TRUE(m_canvas.OnDrop(&data, DROPEFFECT_COPY, CPoint(200, 200)));
    ASSERT_EQ(m_pModel->GetShapeCount(), 1);
    CFODrawShape* pText = LastShape();
    EXPECT_EQ(pText->GetShapeType(), 2);
    // The tab between the words turns into two blanks, so eight characters become nine.
    EXPECT_EQ(WdCaption(pText), CString(u"Step  one"));
    // The size is fixed, and the corner follows the rule of the steps: 10 up and left of the
    // point.
    EXPECT_EQ(pText->GetBoundRect().Size(), CSize(150, 23));
    EXPECT_EQ(pText->GetBoundRect().TopLeft(), Logical(CPoint(200, 200)) - CSize(10, 10));
}

TEST_F(FlowCanvas, LinksRunFromDataTowardOutputs)
{
    // One step of every class, a shape whose kind is none of them, and a shape without a kind.
    std::map<std::string, CFODrawShape*> steps = {
        {"source", AddStep(kFlowTextFile)},     {"filter", AddStep(kFlowDataFilter)},
        {"sorting", AddStep(kFlowDataSorting)}, {"template", AddStep(kFlowTemplateDesign)},
        {"imposition", AddStep(kFlowImposition)}, {"print", AddStep(kFlowDirectPrint)},
        {"image", AddStep(kFlowGeneratedImage)}};
    // A step that could not be made ends the test here, before null pointers are handed to the
    // link rules.
    for (const auto& [name, pStep] : steps)
        ASSERT_NE(pStep, nullptr) << name;
    auto* pOther = new CFORectShape;
    // The test holds a reference of its own while it sets the shape up and gives it back once the
    // page has the shape. The pointer kept in the map is good after that because the page keeps
    // the shape.
    pOther->AddRef();
    pOther->Create(CRect(10, 10, 60, 60), CString());
    // 99 is outside the palette's kinds 1 to 21, so the shape has a kind that belongs to no class.
    pOther->AddUserPropInt(9211, 99, u"Bind Int number");
    m_pModel->AddShape(pOther);
    pOther->Release();
    steps["unknown"] = pOther;
    auto* pPlain = new CFORectShape;
    pPlain->AddRef();
    pPlain->Create(CRect(70, 10, 120, 60), CString());
    m_pModel->AddShape(pPlain);
    pPlain->Release();
    steps["plain"] = pPlain;

    // One ordered pair: the link would start at from and end at to. The direction counts, so the
    // reverse of an allowed pair is a case of its own.
    struct Case {
        const char* from;
        const char* to;
        bool bAllowed;
    };
    // In these rows nothing links into a source and nothing starts at an output. Imposition takes
    // links from the template alone, and a direct print takes them from the template and the
    // imposition but not from a filter. An unknown kind is accepted as the end of a link from a
    // source, a template or an imposition, while a shape without a kind links neither way.
    const Case cases[] = {
        {"image", "source", false},     {"image", "filter", false},     {"image", "template", false},
        {"image", "imposition", false}, {"image", "print", false},      {"image", "unknown", false},
        {"filter", "source", false},    {"template", "source", false},  {"print", "source", false},
        {"template", "print", true},    {"imposition", "print", true},  {"filter", "print", false},
        {"filter", "imposition", false}, {"template", "imposition", true}, {"sorting", "imposition", false},
        {"source", "filter", true},     {"sorting", "filter", true},    {"template", "filter", false},
        {"source", "sorting", true},    {"filter", "sorting", true},    {"imposition", "sorting", false},
        {"source", "template", true},   {"filter", "template", true},   {"sorting", "template", true},
        {"imposition", "template", false}, {"source", "unknown", true}, {"template", "unknown", true},
        {"imposition", "unknown", true}, {"print", "unknown", false},   {"plain", "template", false},
        {"source", "plain", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(m_canvas.CanLinkShapes(steps[c.from], steps[c.to]) != FALSE, c.bAllowed);
    }
    // Link tools hand over the ports: a port stands for the step that owns it.
    auto* pTemplate = dynamic_cast<CFODrawPortsShape*>(steps["template"]);
    auto* pPrint = dynamic_cast<CFODrawPortsShape*>(steps["print"]);
    ASSERT_TRUE(pTemplate && pPrint);
    // The same pair as template to print, given by its ports, is allowed, and turned round it is
    // refused, so the owner of each port decides.
    EXPECT_TRUE(m_canvas.CanLinkShapes(pTemplate->GetCenterPort(), pPrint->GetCenterPort()));
    EXPECT_FALSE(m_canvas.CanLinkShapes(pPrint->GetCenterPort(), pTemplate->GetCenterPort()));
}

// A press on a step's centre port released on the spot, or up to 4 pixels off, is a click: it
// selects that step and draws no link.
TEST_F(FlowCanvas, AClickOnAStepsPortSelectsTheStep)
{
    CFODrawShape* pFrom = AddStep(kFlowTemplateDesign, CPoint(150, 150));
    CFODrawShape* pOther = AddStep(kFlowDirectPrint, CPoint(450, 150));
    ASSERT_TRUE(pFrom && pOther);
    CFODrawShape* pPort = dynamic_cast<CFODrawPortsShape*>(pFrom)->GetCenterPort();
    ASSERT_NE(pPort, nullptr);
    CPoint at = FOAsPort(pPort)->GetPortPoint();
    // Ports answer in page units while mouse messages carry client pixels, so the point is
    // converted before it is sent.
    m_canvas.LPtoDPPoint(&at);
    // No movement at all, and the largest that still counts as a click: 4 pixels in both
    // directions at once.
    for (const CSize off : {CSize(0, 0), CSize(4, -4)}) {
        SCOPED_TRACE(off.cx);
        m_canvas.ClearSelection(TRUE, TRUE, FALSE);
        // The other step is selected first, so a press that changed nothing would leave the wrong
        // step selected and be noticed.
        m_canvas.AddToSelection(pOther);
        m_canvas.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        m_canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x + off.cx, at.y + off.cy));
        // Two steps and no third shape: the click did not leave a link of length zero behind.
        EXPECT_EQ(m_pModel->GetShapeCount(), 2);
        ASSERT_EQ(m_canvas.m_listSelected.GetCount(), 1);
        EXPECT_EQ(m_canvas.m_listSelected.GetHead(), pFrom);
    }
}

// A link drawn with the mouse from one step to the next ends on the two steps' centre ports,
// each of which lists it; undo takes it off both, redo puts it back, and the template read back
// has it on the ports of the steps read back.
TEST_F(FlowCanvas, ALinkDrawnFromStepToStepHangsOnTheirPortsThroughUndoAndReading)
{
    CFODrawShape* pFrom = AddStep(kFlowTemplateDesign, CPoint(150, 150));
    CFODrawShape* pTo = AddStep(kFlowDirectPrint, CPoint(450, 150));
    ASSERT_TRUE(pFrom && pTo);
    CFODrawShape* pFromPort = dynamic_cast<CFODrawPortsShape*>(pFrom)->GetCenterPort();
    CFODrawShape* pToPort = dynamic_cast<CFODrawPortsShape*>(pTo)->GetCenterPort();
    ASSERT_TRUE(pFromPort && pToPort);
    CPoint from = FOAsPort(pFromPort)->GetPortPoint(), to = FOAsPort(pToPort)->GetPortPoint();
    m_canvas.LPtoDPPoint(&from);
    m_canvas.LPtoDPPoint(&to);
    m_canvas.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    m_canvas.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // The mouse passes a point between the steps before it reaches the target, so the link is
    // tracked over free canvas as well as onto the port.
    m_canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, from.y));
    m_canvas.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    m_canvas.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ASSERT_EQ(m_pModel->GetShapeCount(), 3);
    CFODrawShape* pLink = LastShape();
    FOLinkOps* pOps = FOAsLink(pLink);
    ASSERT_NE(pOps, nullptr);
    // Looks at the connection from both sides, the two ends the link names and the lists the two
    // ports keep, because undo and redo must change them together. It reads the link after the
    // undo too, so the link object has to outlive its removal from the page.
    auto hangs = [&](bool bOn) {
        EXPECT_EQ(pOps->GetStartPort(), bOn ? pFromPort : nullptr);
        EXPECT_EQ(pOps->GetEndPort(), bOn ? pToPort : nullptr);
        EXPECT_EQ(FOAsPort(pFromPort)->HasLink(pLink) != FALSE, bOn);
        EXPECT_EQ(FOAsPort(pToPort)->HasLink(pLink) != FALSE, bOn);
    };
    hangs(true);
    // Command 57643 undoes: the page goes from three shapes back to two. Command 57644 below
    // brings the link back.
    m_canvas.SendMessage(WM_COMMAND, 57643, 0);
    EXPECT_EQ(m_pModel->GetShapeCount(), 2);
    hangs(false);
    m_canvas.SendMessage(WM_COMMAND, 57644, 0);
    ASSERT_EQ(m_pModel->GetShapeCount(), 3);
    // The same port pointers are compared again, so redo must hang the link on the original ports
    // and not on new ones.
    hangs(true);

    TempFolder dir;
    const CString strPath = CString::FromUtf8(dir / "flow.kbt");
    ASSERT_TRUE(m_tmpl.SaveToFile(strPath));
    // A second manager reads the file, so nothing that is checked from here on can come from the
    // objects still in memory.
    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(strPath));
    CFODataModel* pFlow = back.GetTemplateProperty().GetPageModel();
    ASSERT_EQ(pFlow->GetShapeCount(), 3);
    // The file keeps the order in which the shapes were added: the template at 0, the print at 1
    // and the link at 2.
    FOLinkOps* pRead = FOAsLink(pFlow->GetShapeAt(2));
    ASSERT_NE(pRead, nullptr);
    for (CFODrawShape* pPort : {pRead->GetStartPort(), pRead->GetEndPort()}) {
        ASSERT_NE(FOAsPort(pPort), nullptr);
        EXPECT_TRUE(FOAsPort(pPort)->HasLink(pFlow->GetShapeAt(2)));
        // Ratios of 0.5 put the port in the middle of its step, so the link is back on the centre
        // ports.
        EXPECT_EQ(FOAsPort(pPort)->GetRatioX(), 0.5);
        EXPECT_EQ(FOAsPort(pPort)->GetRatioY(), 0.5);
    }
    // The ports must belong to the steps that were read, the start to the template and the end to
    // the print. Right coordinates alone would not show that.
    EXPECT_EQ(FOAsPort(pRead->GetStartPort())->GetOwner(), pFlow->GetShapeAt(0));
    EXPECT_EQ(FOAsPort(pRead->GetEndPort())->GetOwner(), pFlow->GetShapeAt(1));
    EXPECT_EQ(FOAsPort(pRead->GetStartPort())->GetPortPoint(), FOAsPort(pFromPort)->GetPortPoint());
}

TEST_F(FlowCanvas, DraggedItemCarriesTheDragImage)
{
    HTREEITEM h = ItemOf(kFlowDataFilter);
    ASSERT_NE(h, nullptr);
    COleDataSource source;
    ASSERT_TRUE(m_palette.CacheDragData(h, source));
    std::unique_ptr<QMimeData> pMime(source.MakeMimeData());
    COleDataObject data;
    data.Attach(pMime.get());
    CFOToolBoxItem item;
    // The payload is read back into an item of its own, so the checks see what crossed the data
    // object and not the palette's own image.
    ASSERT_TRUE(FOLoadToolBoxItemFromData(&item, &data));
    EXPECT_EQ(item.GetIconWidth(), 32);
    EXPECT_EQ(item.GetIconHeight(), 32);
    EXPECT_EQ(item.GetIconTransparentColor(), RGB(255, 255, 255));
    CFOImageIcon& icon = item.GetIcon();
    ASSERT_EQ(icon.GetWidth(), 32u);
    int nInk = 0;
    // Counts the pixels that are not white, the colour the item names as transparent. Of 1024
    // pixels more than 128 must be drawn, and at least one must stay white.
    for (long y = 0; y < 32; ++y)
        for (long x = 0; x < 32; ++x)
            nInk += icon.GetPixelColor(x, y) != RGB(255, 255, 255);
    EXPECT_GT(nInk, 32 * 32 / 8) << "the image is drawn";
    EXPECT_LT(nInk, 32 * 32) << "with white around it";
}

TEST_F(FlowCanvas, EscapeAndAltF4StayOutOfTheKit)
{
    m_canvas.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(m_canvas.hooked.empty()) << "Escape";
    // The key state says whether Alt is held, so it is set by hand before the F4 message and taken
    // back after the F5 one. It is shared by the whole program and must not stay set for later
    // tests.
    AfxSetKeyState(VK_MENU, TRUE);
    m_canvas.SendMessage(WM_SYSKEYDOWN, VK_F4, 1);
    EXPECT_TRUE(m_canvas.hooked.empty()) << "Alt+F4";
    m_canvas.SendMessage(WM_SYSKEYDOWN, VK_F5, 1);
    AfxSetKeyState(VK_MENU, FALSE);
    m_canvas.SendMessage(WM_SYSKEYDOWN, VK_F4, 1);
    m_canvas.SendMessage(WM_KEYDOWN, 'A', 1);
    // Alt alone does not hold a key back, since F5 gets through with it, and neither does F4
    // alone. Just the two together, and Escape, stay away from the hook.
    const std::vector<std::pair<UINT, UINT>> expected = {
        {WM_SYSKEYDOWN, VK_F5}, {WM_SYSKEYDOWN, VK_F4}, {WM_KEYDOWN, 'A'}};
    EXPECT_EQ(m_canvas.hooked, expected) << "other keys, and F4 without Alt, reach it";
}

// ---- The page

// Dialogs of the document, counted.
class WdDocHooks : public CQuorvantisDocHooks {
public:
    int nImposition = 0, nRepetition = 0;
    BOOL ShowImpositionDialog(CExtTabModelManager&) override
    {
        ++nImposition;
        // Answers like a cancelled dialog, so the double click is counted and the template is left
        // unchanged.
        return FALSE;
    }
    BOOL ShowRepetitionDialog(CExtTabModelManager&) override
    {
        ++nRepetition;
        return FALSE;
    }
};

// The page with the template the test makes active.
class WdFlowPage : public CZelBackstageFlow {
public:
    // Null stands for no open template. A test sets it before it calls OnSetActive().
    CExtTabModelManager* pActive = nullptr;

protected:
    CExtTabModelManager* GetActiveTemplate() override { return pActive; }
};

class FlowPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"backstage", WS_POPUP | WS_VISIBLE, CRect(60, 60, 1000, 700), nullptr, 0));
        m_pPage = new WdFlowPage;  // deletes itself with its window
        ASSERT_TRUE(m_pPage->CreatePage(&m_host));
        m_pPage->SetWindowPos(nullptr, 0, 0, 940, 640, SWP_NOZORDER);
        m_pPage->ShowWindow(SW_SHOW);
        // The hooks are a member of this fixture, so TearDown takes the pointer back before the
        // member is gone.
        SetQuorvantisDocHooks(&m_hooks);
    }
    void TearDown() override
    {
        SetQuorvantisDocHooks(nullptr);
        if (m_pPage && m_pPage->GetSafeHwnd())
            m_pPage->DestroyWindow();
        m_host.DestroyWindow();
    }
    // A step of the kind added to the shown workflow at (100, 100).
    CFODrawShape* AddStepToShown(int nKind)
    {
        // The canvas hands over a shape with one reference that belongs to the caller; the
        // Release() below gives it back after the page has taken the shape.
        CFODrawShape* pStep = m_pPage->GetCanvas()->CreateStepShape(nKind);
        if (!pStep)
            return nullptr;
        // Every kind gets the same 120 by 60 frame, whatever size it would have after a drop, so
        // the double click finds it in one known place.
        pStep->SetPosition(CRect(100, 100, 100 + 120, 100 + 60));
        m_pPage->GetShownModel()->AddShape(pStep);
        pStep->Release();
        return pStep;
    }
    // A double click at the middle of the shape.
    void DoubleClick(CFODrawShape* pShape)
    {
        CPoint pt = pShape->GetBoundRect().CenterPoint();
        // The middle is taken in page units and converted to the client pixels a mouse message
        // carries.
        m_pPage->GetCanvas()->LPtoDPPoint(&pt);
        m_pPage->GetCanvas()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }

    CWnd m_host;
    WdFlowPage* m_pPage = nullptr;
    WdDocHooks m_hooks;
    CExtTabModelManager m_first, m_second;
};

TEST_F(FlowPage, ShowsTheActiveTemplatesWorkflowAndForgetsItOnLeaving)
{
    m_pPage->OnSetActive();
    // The canvas is made on the first activation that finds a template, not together with the
    // page.
    EXPECT_EQ(m_pPage->GetCanvas(), nullptr) << "no template: no canvas yet";
    EXPECT_FALSE(m_pPage->GetPalette().IsWindowVisible());

    m_pPage->pActive = &m_first;
    CFODataModel* pFirst = m_first.GetTemplateProperty().GetPageModel();
    // Switched on beforehand, so the check below shows that activating the page turns it off in
    // the model.
    pFirst->SetHelpLineOption(TRUE);
    m_pPage->OnSetActive();
    CZelFlowDrawWnd* pCanvas = m_pPage->GetCanvas();
    ASSERT_NE(pCanvas, nullptr);
    EXPECT_EQ(pCanvas->GetDlgCtrlID(), 3953);
    EXPECT_EQ(m_pPage->GetDlgItem(3953), pCanvas) << "the canvas took the placeholder's place";
    EXPECT_EQ(pCanvas->GetCurrentModel(), pFirst);
    EXPECT_EQ(m_pPage->GetShownModel(), pFirst);
    EXPECT_FALSE(pFirst->GetHelpLineOption());
    EXPECT_TRUE(pCanvas->IsWindowVisible());
    EXPECT_TRUE(m_pPage->GetPalette().IsWindowVisible());
    EXPECT_EQ(m_pPage->GetPalette().GetCount(), 21u);
    EXPECT_FALSE(pCanvas->IsScrollBarVisible(TRUE));
    EXPECT_FALSE(pCanvas->IsScrollBarVisible(FALSE));
    // The canvas reaches the page's right and bottom edges less 7; the palette the same bottom.
    CRect rcCanvas, rcPalette, rcPage;
    pCanvas->GetWindowRect(&rcCanvas);
    m_pPage->GetPalette().GetWindowRect(&rcPalette);
    m_pPage->ScreenToClient(&rcCanvas);
    m_pPage->ScreenToClient(&rcPalette);
    m_pPage->GetClientRect(&rcPage);
    // Both window rectangles were brought from the screen into the page's own coordinates; without
    // that, the place of the host would be part of the numbers.
    EXPECT_EQ(rcCanvas.right, rcPage.right - 7);
    EXPECT_EQ(rcCanvas.bottom, rcPage.bottom - 7);
    EXPECT_EQ(rcPalette.bottom, rcCanvas.bottom);
    m_pPage->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOZORDER);
    pCanvas->GetWindowRect(&rcCanvas);
    m_pPage->ScreenToClient(&rcCanvas);
    // For a page of 800 by 500 the corner lies at (793, 493).
    EXPECT_EQ(rcCanvas.BottomRight(), CPoint(800 - 7, 500 - 7)) << "resizing follows";

    // Cleared just before leaving, so the flag found set afterwards must come from OnKillActive().
    pFirst->SetModifiedFlag(FALSE);
    m_pPage->OnKillActive();
    EXPECT_FALSE(pCanvas->IsWindowVisible());
    EXPECT_FALSE(m_pPage->GetPalette().IsWindowVisible());
    EXPECT_TRUE(pFirst->IsModified());
    EXPECT_EQ(m_pPage->GetShownModel(), nullptr);

    // Another template: the same canvas shows its workflow.
    m_pPage->pActive = &m_second;
    m_pPage->OnSetActive();
    // The canvas made for the first template is used again and only its model changes, so a
    // pointer to it stays good across templates.
    EXPECT_EQ(m_pPage->GetCanvas(), pCanvas);
    EXPECT_EQ(pCanvas->GetCurrentModel(), m_second.GetTemplateProperty().GetPageModel());
}

TEST_F(FlowPage, PaletteShowsNineImagesAndEachItemItsOwn)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    CImageList* pImages = m_pPage->GetPalette().GetImageList(TVSIL_NORMAL);
    ASSERT_NE(pImages, nullptr);
    EXPECT_EQ(pImages->GetImageCount(), 9);
    EXPECT_EQ(pImages->GetImageSize(), CSize(32, 24));
    EXPECT_EQ(pImages->GetMaskColor(), RGB(255, 255, 255));
    auto* pTree = qobject_cast<QTreeWidget*>(m_pPage->GetPalette().GetWidget());
    ASSERT_NE(pTree, nullptr);
    // The item's picture as the tree shows it, on white: a palette row and the image it takes.
    const auto shown = [&](const QString& strText) {
        // The first row with this text is taken. A text that is not found reports a failure and
        // gives an empty image, which the size check of the caller then stops at.
        for (QTreeWidgetItemIterator it(pTree); *it; ++it)
            if ((*it)->text(0) == strText) {
                QImage img(32, 24, QImage::Format_RGB32);
                // White under the picture: where the icon is see-through the result is white, the
                // same colour that counts as no ink below.
                img.fill(Qt::white);
                QPainter p(&img);
                p.drawPixmap(0, 0, (*it)->icon(0).pixmap(QSize(32, 24)));
                return img;
            }
        ADD_FAILURE() << strText.toStdString();
        return QImage();
    };
    // Each new image is compared with those before it, so after nine rounds every pair has been
    // looked at once.
    std::vector<QImage> seen;
    for (const char* pszText : {"Data Input", "Text File", "Data Processing", "Data Filter", "Data Sorting",
                                "Template Design", "Imposition Settings", "Output Processing", "Direct Print"}) {
        SCOPED_TRACE(pszText);
        const QImage img = shown(QString::fromLatin1(pszText));
        ASSERT_EQ(img.size(), QSize(32, 24));
        int nInk = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                nInk += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        // 32 by 24 makes 768 pixels; more than 96 of them must be coloured, and not all of them.
        EXPECT_GT(nInk, 32 * 24 / 8) << "not blank";
        EXPECT_LT(nInk, 32 * 24) << "white is see-through";
        for (const QImage& other : seen)
            EXPECT_FALSE(img == other) << "each palette image differs";
        seen.push_back(img);
    }
    // The steps of one group share their image.
    EXPECT_TRUE(shown(QStringLiteral("Oracle")) == shown(QStringLiteral("Text File")));
    // Output steps show the picture of Direct Print, which is how 21 rows manage with nine images.
    EXPECT_TRUE(shown(QStringLiteral("Generation SMS")) == shown(QStringLiteral("Direct Print")));
}

// Every palette caption shows whole, and the canvas starts right after the palette.
TEST_F(FlowPage, PaletteCaptionsShowWholeAndTheCanvasFollowsIt)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    auto* pTree = qobject_cast<QTreeWidget*>(m_pPage->GetPalette().GetWidget());
    ASSERT_NE(pTree, nullptr);
    // The tree's own font measures the captions, so the check follows the fonts of the machine it
    // runs on.
    const QFontMetrics fm(pTree->font());
    int nItems = 0;
    for (QTreeWidgetItemIterator it(pTree); *it; ++it, ++nItems) {
        const QRect rc = pTree->visualItemRect(*it);
        // The text starts after the indentation and the icon; its whole width fits the view.
        const int nTextLeft = rc.left() + pTree->iconSize().width() + 8;
        // The left edge already contains the indentation, so children have less room than root
        // rows. Icon width and 8 pixels come on top before the caption is added.
        EXPECT_LE(nTextLeft + fm.horizontalAdvance((*it)->text(0)), pTree->viewport()->width())
            << (*it)->text(0).toStdString();
    }
    // A tree without rows would pass the loop unseen; the count rules that out.
    EXPECT_EQ(nItems, 21);
    CRect rcCanvas, rcPalette;
    m_pPage->GetCanvas()->GetWindowRect(&rcCanvas);
    m_pPage->GetPalette().GetWindowRect(&rcPalette);
    EXPECT_GT(rcCanvas.left, rcPalette.right);
    // The gap must be more than nothing and less than 24 pixels: the two neither overlap nor drift
    // apart.
    EXPECT_LT(rcCanvas.left - rcPalette.right, 24);
}

// The whole width of a palette item's icon and label is the item: a press anywhere on it arms
// its drag; right of the label it does not.
TEST_F(FlowPage, APressAnywhereOnAPaletteItemArmsItsDrag)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    CFlowStepTree& palette = m_pPage->GetPalette();
    auto* pTree = qobject_cast<QTreeWidget*>(palette.GetWidget());
    ASSERT_NE(pTree, nullptr);
    QTreeWidgetItem* pItem = nullptr;
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Template Design"))
            pItem = *it;
    ASSERT_NE(pItem, nullptr);
    ASSERT_FALSE(pItem->icon(0).isNull());
    const QRect r = pTree->visualItemRect(pItem);
    // The points below are built from the caption's width. For a caption of 100 pixels they lie 2,
    // 82 and 138 pixels from the row's left edge, and the point beyond the label lies at 156.
    const int nText = pTree->fontMetrics().horizontalAdvance(pItem->text(0));
    struct Case {
        int x;
        UINT nHit;
    };
    std::vector<Case> cases = {
        {r.left() + 2, TVHT_ONITEMICON},
        {r.left() + 32 + nText / 2, TVHT_ONITEMLABEL},
        {r.left() + 36 + nText + 2, TVHT_ONITEMLABEL},  // the label's end, beyond the icon's width
    };
    // The point right of the label is tried only if the view is wide enough to contain it; a point
    // outside would not test the row.
    if (r.left() + 36 + nText + 20 < pTree->viewport()->width())
        cases.push_back({r.left() + 36 + nText + 20, TVHT_ONITEMRIGHT});
    const int y = r.center().y();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x - r.left());
        UINT nHit = 0;
        EXPECT_EQ(palette.HitTest(CPoint(c.x, y), &nHit), static_cast<HTREEITEM>(pItem));
        EXPECT_EQ(nHit, c.nHit);
        palette.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, y));
        // TVHT_ONITEM joins the bits for the icon and the label but not the one for the space to
        // the right, so the same mask tells whether the press must arm the drag.
        EXPECT_EQ(palette.IsDragArmed() != FALSE, (c.nHit & TVHT_ONITEM) != 0);
        // The release ends the press, so the next point does not start with a drag that is already
        // armed.
        palette.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, y));
    }
}

TEST_F(FlowPage, DoubleClickOnAStepOpensItsEditing)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    ASSERT_NE(m_pPage->GetCanvas(), nullptr);
    struct Case {
        int nKind;
        int nImposition, nRepetition;
    };
    // An imposition step opens the imposition dialog and the two outputs tried here the repetition
    // dialog. A source or a filter opens neither.
    const Case cases[] = {{kFlowImposition, 1, 0}, {kFlowDirectPrint, 0, 1}, {kFlowGeneratePdf, 0, 1},
                          {kFlowTextFile, 0, 0},   {kFlowDataFilter, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        m_hooks.nImposition = m_hooks.nRepetition = 0;
        // The steps of the earlier rounds lie at the same place and could take the double click,
        // so the page is emptied first. Index 0 is removed each time because the rest move up.
        while (m_pPage->GetShownModel()->GetShapeCount() > 0)
            m_pPage->GetShownModel()->RemoveShape(m_pPage->GetShownModel()->GetShapeAt(0));
        CFODrawShape* pStep = AddStepToShown(c.nKind);
        ASSERT_NE(pStep, nullptr);
        DoubleClick(pStep);
        EXPECT_EQ(m_hooks.nImposition, c.nImposition);
        EXPECT_EQ(m_hooks.nRepetition, c.nRepetition);
    }
}

// Generated Image and Generate Page edit the template's image and page output settings in the
// Image Option dialog: it opens on them, OK stores what it shows, Cancel leaves them.
TEST_F(FlowPage, OutputStepEditingShowsAndStoresTheTemplatesOutputSettings)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    ASSERT_NE(m_pPage->GetCanvas(), nullptr);
    const CString strFolder = CString::FromUtf8(QDir::tempPath().toStdString()) + u"/";
    CPXTemplateProperty& prop = m_first.GetTemplateProperty();
    // Image and page settings get different values, so a dialog that read or wrote the other group
    // would be found out.
    prop.m_strImageFolder = strFolder;
    prop.m_strImageNamePattern = u"card.png";
    prop.m_strImageFormat = u"PNG";
    prop.m_nImageWidth = 150;
    prop.m_nImageHeight = 300;
    prop.m_strWebFolder = strFolder;
    prop.m_strWebNamePattern = u"page.htm";
    prop.m_strWebImageFormat = u"PNG";
    prop.m_strWebText = u"http://old/";
    prop.m_nWebImageWidth = 96;
    prop.m_nWebImageHeight = 200;
    struct Case {
        int nKind;
        BOOL bOk;
    };
    // For each kind Cancel comes before OK, because the dialog is expected to open on the starting
    // values both times and OK changes them. The page rounds come after the image has been stored,
    // so they also show that storing the image left the page's values alone.
    for (const Case& c : {Case{kFlowGeneratedImage, FALSE}, Case{kFlowGeneratedImage, TRUE},
                          Case{kFlowGeneratePage, FALSE}, Case{kFlowGeneratePage, TRUE}}) {
        SCOPED_TRACE(testing::Message() << c.nKind << " " << c.bOk);
        while (m_pPage->GetShownModel()->GetShapeCount() > 0)
            m_pPage->GetShownModel()->RemoveShape(m_pPage->GetShownModel()->GetShapeAt(0));
        CFODrawShape* pStep = AddStepToShown(c.nKind);
        ASSERT_NE(pStep, nullptr);
        const BOOL bImage = c.nKind == kFlowGeneratedImage;
        CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Wd8(s); });
        // Queued before the double click: the dialog runs inside that click, and this function
        // acts as its user while it is open.
        script.RunDialog([&](CDialog& d) {
            auto& dlg = dynamic_cast<CImageOptionDlg&>(d);
            EXPECT_EQ(dlg.m_nMode, bImage ? 1 : 2);
            EXPECT_EQ(dlg.m_strFolder, strFolder);
            EXPECT_EQ(dlg.m_strFileName, CString(bImage ? u"card.png" : u"page.htm"));
            EXPECT_EQ(dlg.m_nXResolution, bImage ? 150 : 96);
            EXPECT_EQ(dlg.m_nYResolution, bImage ? 300 : 200);
            // The link belongs to the page output, so its field stays empty for an image although
            // the template has a text for it.
            EXPECT_EQ(Wd8(d.GetDlgItemText(IDC_PX_WEB_LINK)), bImage ? "" : "http://old/");
            // Given without an extension; after OK the stored name must have one, "next.png" for
            // the image and "next.htm" for the page.
            d.SetDlgItemText(IDC_PX_FILE_NAME, u"next");
            d.SetDlgItemText(IDC_PX_WEB_LINK, u"http://new/");
            d.SetDlgItemText(IDC_PX_Y_RESOLUTION, u"600");
            if (c.bOk)
                dlg.OnOK();
            else
                dlg.OnCancel();
        });
        DoubleClick(pStep);
        // Zero means the queued function was used, so the dialog did open. Otherwise its checks
        // would have been passed over in silence.
        EXPECT_EQ(script.Pending(), 0u);
        const char16_t* pszName = !c.bOk ? (bImage ? u"card.png" : u"page.htm") : (bImage ? u"next.png" : u"next.htm");
        EXPECT_EQ(bImage ? prop.m_strImageNamePattern : prop.m_strWebNamePattern, CString(pszName));
        // After OK the 600 typed above, after Cancel the old value, which is 300 for the image and
        // 200 for the page.
        EXPECT_EQ(bImage ? prop.m_nImageHeight : prop.m_nWebImageHeight, c.bOk ? 600 : (bImage ? 300 : 200));
        EXPECT_EQ(bImage ? prop.m_strImageFormat : prop.m_strWebImageFormat, CString(u"PNG"));
        // Although the new link is typed in every round, it is stored just for the page with OK.
        EXPECT_EQ(prop.m_strWebText, CString(c.bOk && !bImage ? u"http://new/" : u"http://old/"));
    }
}

// An MMS step edits the MMS files; a step that lacks the four values gets them; Cancel keeps them.
TEST_F(FlowPage, AnMmsStepWithoutItsValuesGetsThemFromTheExportDialog)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    ASSERT_NE(m_pPage->GetCanvas(), nullptr);
    // A plain rectangle that is given nothing but the kind, unlike a dropped step, which has the
    // four values from the start.
    auto* pStep = new CFORectShape;
    pStep->AddRef();
    pStep->Create(CRect(100, 100, 220, 160), CString());
    pStep->AddUserPropInt(9211, kFlowGenerationMms, u"Bind Int number");
    m_pPage->GetShownModel()->AddShape(pStep);
    pStep->Release();
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Wd8(s); });
    CString strPattern;
    // The first round answers OK and creates the values, the second answers Cancel with another
    // folder. The checks after the loop expect the folder of the first.
    for (const auto& [pszFolder, nResult] : {std::pair{u"/tmp/out/", IDOK}, std::pair{u"/tmp/other/", IDCANCEL}}) {
        // The two names come from a structured binding, which a lambda may not capture by
        // reference in C++17; the copies in the capture list get round that.
        script.RunDialog([&, pszFolder = pszFolder, nResult = nResult](CDialog& d) {
            auto& dlg = dynamic_cast<CWorkflowExportDlg&>(d);
            strPattern = dlg.GetFilePattern();
            dlg.m_strTemplateName = u"/tmp/a.mms";
            dlg.m_nPageCode = 65001;
            dlg.m_strOutputFolder = pszFolder;
            dlg.m_strOutputFileName = u"[Name].mms";
            dlg.EndDialog(nResult);
        });
        DoubleClick(pStep);
        // The pattern follows the kind, MMS files here. It is compared in both rounds, though the
        // variable keeps its text between them, so each dialog sets it anew.
        EXPECT_EQ(strPattern, CString(u"\\mms\\*.mms"));
    }
    const struct {
        int nPropId;
        const char16_t* pszValue;
    } expected[] = {{9230, u"/tmp/a.mms"}, {9231, u"/tmp/out/"}, {9232, u"[Name].mms"}};
    for (const auto& e : expected) {
        CString strValue;
        EXPECT_TRUE(pStep->GetPropString(strValue, e.nPropId)) << e.nPropId;
        EXPECT_EQ(strValue, CString(e.pszValue));
    }
    int nCode = 0;
    // 9233 is a number and needs the integer getter, which is why it stands outside the loop over
    // the three texts.
    EXPECT_TRUE(pStep->GetPropInt(nCode, 9233));
    EXPECT_EQ(nCode, 65001);
}

// The workflow's steps are stored with the template and read back with their kind, settings,
// place, caption and port.
TEST_F(FlowCanvas, StepsAreStoredWithTheTemplate)
{
    m_tmpl.NewPage(u"P");
    CFODrawShape* pSms = AddStep(kFlowGenerationSms);
    ASSERT_NE(pSms, nullptr);
    // Both values differ from what a new message step has, an empty text and 0, so defaults filled
    // in while reading could not pass for stored ones.
    pSms->SetPropString(9231, u"/out/");
    pSms->SetPropInt(9233, 936);
    ASSERT_NE(AddStep(kFlowTextFile, CPoint(100, 100)), nullptr);
    // Taken from the step before saving, so the place is compared with what was on the page and
    // not with numbers worked out here.
    const CRect rc = pSms->GetBoundRect();
    TempFolder dir;
    const QString path = QString::fromStdString(dir / "flow.kbt");
    ASSERT_TRUE(m_tmpl.SaveToFile(CString::FromUtf8(path.toStdString())));
    CExtTabModelManager back;
    ASSERT_TRUE(back.LoadFromFile(CString::FromUtf8(path.toStdString())));
    CFODataModel* pFlow = back.GetTemplateProperty().GetPageModel();
    ASSERT_EQ(pFlow->GetShapeCount(), 2);
    int nKinds[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(GetFlowStepKind(pFlow->GetShapeAt(i), nKinds[i]));
    // The SMS step was added first and must come first again; CPoint is used as a pair of kinds.
    EXPECT_EQ(CPoint(nKinds[0], nKinds[1]), CPoint(kFlowGenerationSms, kFlowTextFile));
    CFODrawShape* pRead = pFlow->GetShapeAt(0);
    CString strOut;
    int nCode = 0;
    EXPECT_TRUE(pRead->GetPropString(strOut, 9231));
    EXPECT_EQ(strOut, CString(u"/out/"));
    EXPECT_TRUE(pRead->GetPropInt(nCode, 9233));
    EXPECT_EQ(nCode, 936);
    EXPECT_EQ(pRead->GetBoundRect(), rc);
    EXPECT_EQ(WdCaption(pRead), FlowStepKindText(kFlowGenerationSms));
    auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pRead);
    ASSERT_NE(pPorts, nullptr);
    // One port and not two: reading must not add a second centre port to the one that was stored.
    EXPECT_EQ(pPorts->GetPortCount(), 1);
}

TEST_F(FlowPage, MessageStepEditingFillsTheExportDialogAndWritesItsValuesBack)
{
    m_pPage->pActive = &m_first;
    m_pPage->OnSetActive();
    ASSERT_NE(m_pPage->GetCanvas(), nullptr);
    CFODrawShape* pStep = AddStepToShown(kFlowGenerationSms);
    ASSERT_NE(pStep, nullptr);
    // A value to start from, so the dialog can be seen to open on what the step holds.
    pStep->SetPropString(9231, u"/tmp/old");
    CUiScript script([](const CString& s) { ADD_FAILURE() << "unexpected " << Wd8(s); });
    CString strPattern, strFolder;
    script.RunDialog([&](CDialog& d) {
        auto& dlg = dynamic_cast<CWorkflowExportDlg&>(d);
        strPattern = dlg.GetFilePattern();
        // Read before the field is given its new text below; the outer variable keeps it for the
        // check after the dialog has closed.
        strFolder = dlg.m_strOutputFolder;
        dlg.m_strTemplateName = u"/tmp/a.sms";
        dlg.m_nPageCode = 936;
        dlg.m_strOutputFolder = u"/tmp/out/";
        dlg.m_strOutputFileName = u"[Name].sms";
        dlg.EndDialog(IDOK);
    });
    DoubleClick(pStep);
    EXPECT_EQ(strPattern, CString(u"\\sms\\*.sms"));
    EXPECT_EQ(strFolder, CString(u"/tmp/old")) << "filled from the step";
    CString strTemplate, strOut, strName;
    int nCode = 0;
    // The four dialog fields map to four properties: template name to 9230, output folder to 9231,
    // file name to 9232 and page code to 9233.
    EXPECT_TRUE(pStep->GetPropString(strTemplate, 9230));
    EXPECT_TRUE(pStep->GetPropString(strOut, 9231));
    EXPECT_TRUE(pStep->GetPropString(strName, 9232));
    EXPECT_TRUE(pStep->GetPropInt(nCode, 9233));
    EXPECT_EQ(strTemplate, CString(u"/tmp/a.sms"));
    EXPECT_EQ(strOut, CString(u"/tmp/out/"));
    EXPECT_EQ(strName, CString(u"[Name].sms"));
    EXPECT_EQ(nCode, 936);
}

// ---- On a real screen

class XDisplayWorkflowDesigner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse is moved by a tool outside the program, so a real X server is needed. TearDown
        // still runs after a skip, which is why it tests the page pointer for null.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        // A missing tool skips the test too, so a machine without them reports no failure.
        for (const char* tool : {"xdotool", "import", "compare"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ui::EnsureApplication();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, u"backstage", WS_POPUP | WS_VISIBLE, CRect(100, 100, 1000, 700), nullptr, 0));
        m_pPage = new WdFlowPage;
        ASSERT_TRUE(m_pPage->CreatePage(&m_host));
        // Inside the host as the File view holds its pages.
        auto* pLayout = new QVBoxLayout(m_host.GetWidget());
        // With no margin around it the page fills the host, so the layout decides its size and not
        // a call to SetWindowPos().
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addWidget(m_pPage->GetWidget());
        m_pPage->ShowWindow(SW_SHOW);
        m_pPage->pActive = &m_tmpl;
        m_pPage->OnSetActive();
        QWidget* w = m_host.GetWidget();
        w->activateWindow();
        w->raise();
        // The X server shows a window some time after the call. Mouse events sent before it is
        // exposed could reach whatever lies there, so the test waits first.
        ASSERT_TRUE(xdisplay::WaitFor([&] { return w->windowHandle() && w->windowHandle()->isExposed(); }));
        xdisplay::Pump(300);
    }
    void TearDown() override
    {
        if (m_pPage && m_pPage->GetSafeHwnd())
            m_pPage->DestroyWindow();
        m_host.DestroyWindow();
    }
    static QString N(int v) { return QString::number(v); }

    CExtTabModelManager m_tmpl;
    CWnd m_host;
    WdFlowPage* m_pPage = nullptr;
};

TEST_F(XDisplayWorkflowDesigner, PaletteItemDraggedOntoTheCanvasBecomesItsStep)
{
    CZelFlowDrawWnd* pCanvas = m_pPage->GetCanvas();
    ASSERT_NE(pCanvas, nullptr);
    CFODataModel* pModel = m_tmpl.GetTemplateProperty().GetPageModel();
    auto* pTree = qobject_cast<QTreeWidget*>(m_pPage->GetPalette().GetWidget());
    ASSERT_NE(pTree, nullptr);
    QTreeWidgetItem* pItem = nullptr;
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Data Filter"))
            pItem = *it;
    ASSERT_NE(pItem, nullptr);
    // A press on the item's caption (right of it the row arms nothing).
    const QRect rcItem = pTree->visualItemRect(pItem);
    // The middle of the caption, in screen coordinates because the tool knows no windows:
    // indentation from the row's left edge, then the icon and 8 pixels, then half the caption's
    // width.
    const QPoint from = pTree->viewport()->mapToGlobal(
        QPoint(rcItem.left() + pTree->iconSize().width() + 8 + pTree->fontMetrics().horizontalAdvance(pItem->text(0)) / 2,
               rcItem.center().y()));
    CPoint ptDrop(200, 150);
    CPoint to = ptDrop;
    pCanvas->ClientToScreen(&to);
    // The whole drag is one run of the tool, a chain of commands with pauses, so the button stays
    // down from the press to the release while the program handles the events.
    QStringList args = {QStringLiteral("mousemove"), N(from.x()), N(from.y()), QStringLiteral("mousedown"),
                        QStringLiteral("1"), QStringLiteral("sleep"), QStringLiteral("0.3")};
    // Eight short moves instead of one jump, so the drag can start and the canvas sees it pass.
    // Multiplying before dividing keeps the rounding small and makes step 8 land exactly on the
    // target: over 400 pixels, step 3 is at 150.
    for (int i = 1; i <= 8; ++i)
        args << QStringLiteral("mousemove") << N(from.x() + (to.x - from.x()) * i / 8)
             << N(from.y() + (to.y - from.y()) * i / 8) << QStringLiteral("sleep") << QStringLiteral("0.05");
    args << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    xdisplay::Tool(QStringLiteral("xdotool"), args);
    // The drop is handled after the tool has released the button, so the shape is waited for.
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pModel->GetShapeCount() == 1; }));
    xdisplay::Pump(300);

    CFODrawShape* pStep = pModel->GetShapeAt(0);
    int nKind = 0;
    EXPECT_TRUE(pStep->GetPropInt(nKind, 9211));
    EXPECT_EQ(nKind, kFlowDataFilter);
    EXPECT_EQ(pStep->GetShapeType(), 52);
    EXPECT_FALSE(m_pPage->GetPalette().IsDragArmed()) << "the release ended the press";
    // Where it landed: 10 up and left of the point the drop reported, within the canvas.
    CPoint ptLogical(ptDrop);
    pCanvas->DPtoLPPoint(&ptLogical);
    // Within 2 units rather than equal, because the point passes through screen coordinates and
    // back on its way.
    EXPECT_LE(std::abs(pStep->GetBoundRect().left - (ptLogical.x - 10)), 2);
    EXPECT_LE(std::abs(pStep->GetBoundRect().top - (ptLogical.y - 10)), 2);

    // The screen shows what the canvas draws.
    QWidget* w = pCanvas->GetWidget();
    const QString dir = QDir::tempPath();
    EXPECT_EQ(xdisplay::ScreenDiff(w->grab().toImage(), QRect(w->mapToGlobal(QPoint(0, 0)), w->size()), dir,
                                   QStringLiteral("qv_flow")),
              QStringLiteral("0"));
    // The step's fill colour is on the screen.
    const QImage shot(dir + QStringLiteral("/qv_flow_shot.png"));
    ASSERT_FALSE(shot.isNull());
    CPoint ptMid = pStep->GetBoundRect().CenterPoint();
    pCanvas->LPtoDPPoint(&ptMid);
    // A point 18 below the middle, away from the port that sits there. The step is 60 high, so its
    // lower edge is 30 away at a scale of one, and the fill of a filter step is what must be seen.
    EXPECT_EQ(shot.pixelColor(ptMid.x, ptMid.y + 18).rgb() & 0xFFFFFF, qRgb(237, 205, 203) & 0xFFFFFF);
}

}  // namespace

// A step resized by its corner handle and the resize undone: the step has its size back.
TEST_F(FlowCanvas, UndoingAResizeGivesTheStepItsSizeBack)
{
    CFODrawShape* pStep = AddStep(kFlowDataFilter, CPoint(200, 200));
    ASSERT_NE(pStep, nullptr);
    const CRect rcBefore = pStep->GetBoundRect();
    // A copy of the points, since the pointer leads to the array the resize is about to change.
    std::vector<POINT> before(pStep->GetPointArray(), pStep->GetPointArray() + pStep->GetPointCount());
    m_canvas.ClearSelection(TRUE, TRUE, FALSE);
    m_canvas.AddToSelection(pStep);
    // The bottom-right handle pressed and dragged 40 right and 30 down.
    const CPoint corner(pStep->GetNormalRect().right, pStep->GetNormalRect().bottom);
    // The tracking state that a press on the handle would leave is set directly, so the test does
    // not depend on where the handle is drawn: handle 4 is the bottom-right one. All of it must be
    // in place before the first move.
    m_canvas.m_nTrackMode = 8;
    m_canvas.m_pTrackShape = pStep;
    m_canvas.m_nTrackHandle = 4;
    // The start of the track is kept in page units, while the anchor set below is the same corner
    // in client pixels.
    m_canvas.m_ptTrackStart = corner;
    CPoint ptDevice = corner;
    m_canvas.LPtoDPPoint(&ptDevice);
    m_canvas.m_ptCreateAnchor = ptDevice;
    m_canvas.m_ptMouseMove = CPoint(-1, -1);
    // The qualified name calls the base class's handler itself and passes over any override. The
    // offsets count from the corner and do not add up, so the second move to (40, 30) is the final
    // one.
    m_canvas.CFOViewCore::OnMouseMove(MK_LBUTTON, ptDevice + CSize(20, 15));
    m_canvas.CFOViewCore::OnMouseMove(MK_LBUTTON, ptDevice + CSize(40, 30));
    m_canvas.CFOViewCore::OnLButtonUp(0, ptDevice + CSize(40, 30));
    // Without this check, a resize that did nothing would make the undo look right.
    ASSERT_NE(pStep->GetBoundRect(), rcBefore) << "resized";
    ASSERT_TRUE(m_pModel->GetHistory().CanUndo());
    m_pModel->GetHistory().UndoAction();
    std::vector<POINT> after(pStep->GetPointArray(), pStep->GetPointArray() + pStep->GetPointCount());
    ASSERT_EQ(after.size(), before.size());
    // The points are compared one by one as well as the frame, because a figure could get its
    // bounds back with its corners still out of place.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(CPoint(after[i]), CPoint(before[i])) << i;
    EXPECT_EQ(pStep->GetBoundRect(), rcBefore);
}

namespace {

// The pixels of a window's XOR overlay that show something (black shows nothing), below the
// ruler bands, where the rulers mark the mouse.
int WdOverlayMarks(CWnd& wnd)
{
    HWND h = wnd.GetSafeHwnd();
    const QImage* pOverlay = CWnd::IsWindowHandle(h) ? h->overlay.GetImage() : nullptr;
    // An overlay that is missing or not in use counts as no marks, so a window without one reads
    // like one whose frame was removed.
    if (!pOverlay || !h->overlayUsed)
        return 0;
    int n = 0;
    // The count starts at 20 in both directions to stay clear of the rulers' marks. The mask drops
    // the alpha byte, which would otherwise make a black pixel count.
    for (int y = 20; y < pOverlay->height(); ++y)
        for (int x = 20; x < pOverlay->width(); ++x)
            n += (pOverlay->pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return n;
}

}  // namespace

// A step dragged to a new place, or resized by its corner handle: the drag frame shows while
// the mouse moves and is gone after the release.
TEST_F(FlowCanvas, DragFramesAreGoneAfterTheRelease)
{
    CFODrawShape* pStep = AddStep(kFlowDataFilter, CPoint(200, 200));
    ASSERT_NE(pStep, nullptr);
    CRect rc = pStep->GetBoundRect();
    m_canvas.LPtoDPRect(&rc);
    // The conversion may turn the sides round; after this, left and top are the smaller values
    // that the points below are reckoned from.
    rc.NormalizeRect();
    struct Case {
        const char* name;
        CPoint from;  // away from the centre port, which starts a link, and the context icons
    } cases[] = {
        {"move", CPoint(rc.left + rc.Width() / 4, rc.top + rc.Height() * 3 / 4)},
        {"resize", CPoint(rc.right, rc.bottom)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_canvas.ClearSelection(TRUE, TRUE, FALSE);
        m_canvas.AddToSelection(pStep);
        // Pending painting is done before the drag begins, so that it cannot disturb what the
        // overlay is found to hold.
        m_canvas.UpdateWindow();
        const CRect rcBefore = pStep->GetBoundRect();
        m_canvas.CFOViewCore::OnMouseMove(0, c.from);
        // The resize sets the tracking state by hand, as in the undo test above, while the move
        // goes through the ordinary press handler.
        if (std::string(c.name) == "resize") {
            // The bottom-right handle pressed.
            const CPoint corner(pStep->GetNormalRect().right, pStep->GetNormalRect().bottom);
            m_canvas.m_nTrackMode = 8;
            m_canvas.m_pTrackShape = pStep;
            m_canvas.m_nTrackHandle = 4;
            m_canvas.m_ptTrackStart = corner;
            m_canvas.m_ptCreateAnchor = c.from;
            m_canvas.m_ptMouseMove = CPoint(-1, -1);
        } else {
            m_canvas.CFOViewCore::OnLButtonDown(MK_LBUTTON, c.from);
        }
        m_canvas.CFOViewCore::OnMouseMove(MK_LBUTTON, c.from + CSize(20, 10));
        m_canvas.CFOViewCore::OnMouseMove(MK_LBUTTON, c.from + CSize(50, 30));
        // Checked while the button is still down; otherwise a canvas that drew no frame at all
        // would pass the check for its removal.
        EXPECT_GT(WdOverlayMarks(m_canvas), 0) << "the drag shows its frame";
        m_canvas.CFOViewCore::OnLButtonUp(0, c.from + CSize(50, 30));
        m_canvas.UpdateWindow();
        // The step must really have moved or grown, so the empty overlay below belongs to a drag
        // that was carried out.
        EXPECT_NE(pStep->GetBoundRect(), rcBefore);
        EXPECT_EQ(WdOverlayMarks(m_canvas), 0) << "the frame is gone";
        CPoint corner(pStep->GetNormalRect().right, pStep->GetNormalRect().bottom);
        m_canvas.LPtoDPPoint(&corner);
        // The move has shifted the step, so the resize has to start from its new corner. The loop
        // goes over the array by reference and therefore sees the changed entry in its second
        // round.
        cases[1].from = corner;
    }
}

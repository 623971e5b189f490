// Every kind of shape the page's factory makes reaches the designer's user: its command on the
// Insert menu or the toolbox (or, for a group, the Order menu) puts a shape of its class on the
// page, the saved template reads back through the processor's reader with that shape, and a
// kind that binds a value shows its record's value.
#include "../support/designer_app.h"
#include "../support/tempfolder.h"
#include "../support/xdisplay_tools.h"

#include "designerapp.h"
#include "designerbarcodedlg.h"
#include "designercommands.h"
#include "designerdoc.h"
#include "designerframe.h"
#include "designercreatesteps.h"
#include "designerkinds.h"
#include "designerview.h"

#include "dialog.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "manager/extabmodelmanager.h"
#include "menu.h"
#include "output/recordrender.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/focomplist.h"
#include "page/fofactory.h"
#include "picture/foiconshapes.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "uiscript.h"
#include "wnd_p.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QStandardPaths>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>
#include <uwmf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

std::string KindsU8(const CString& s) { return s.ToUtf8(); }

// A placeable Windows metafile of 1 x 0.5 inch: a red rectangle.
std::string WriteWmf(const std::string& path)
{
    WMFTRACK* wt = nullptr;
    WMFHANDLES* wht = nullptr;
    EXPECT_EQ(wmf_start(path.c_str(), 4096, 4096, &wt), 0);
    EXPECT_EQ(wmf_htable_create(16, 16, &wht), 0);
    U_PAIRF* size = U_PAIRF_set(1.0f, 0.5f);
    wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(size, 1440)), wt, 1);
    std::free(size);
    auto add = [&](char* rec) { wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, 1); };
    add(U_WMRSETWINDOWORG_set(U_POINT16{0, 0}));
    add(U_WMRSETWINDOWEXT_set(U_POINT16{1440, 720}));
    uint32_t ih = 0;
    wmf_htable_insert(&ih, wht);
    add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, U_RGB(255, 0, 0), 0)));
    add(U_WMRSELECTOBJECT_set(uint16_t(ih - 1)));
    add(U_WMRRECTANGLE_set(U_RECT16_set(U_POINT16{90, 90}, U_POINT16{650, 630})));
    add(U_WMREOF_set());
    EXPECT_EQ(wmf_finish(wt), 0);
    wmf_free(&wt);
    wmf_htable_free(&wht);
    // The metafile's size counts no placeable header (libuemf counts its 22 bytes, 11 words).
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.size() >= 40) {
        auto at = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
        uint32_t n = at(28) | at(29) << 8 | at(30) << 16 | at(31) << 24;
        n -= 11;
        for (int b = 0; b < 4; ++b)
            bytes[28 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    return path;
}

// The kinds whose bound value is no text of the sample's records: a file's path (PDF page,
// pictures), a colour or a code of 0 and 1 marks; their value is checked, not their drawing.
bool KindShowsNoText(int nType)
{
    for (int n : {611, 615, 616, 630, 632, 641})
        if (n == nType)
            return true;
    return false;
}

std::string KindName(const DesignerKind& k) { return std::to_string(k.nType) + " " + KindsU8(CString(k.pszCaption)); }

// Where the designer's user meets each command: the menu bar with its pop-ups, and the cells
// of the toolbox's pages as its page chooser shows them.
std::map<UINT, std::string> CommandPlaces(CDesignerToolbox& toolbox)
{
    std::map<UINT, std::string> places;
    std::function<void(const std::vector<AFX_MENU_ITEM>&, const std::string&)> collect =
        [&](const std::vector<AFX_MENU_ITEM>& items, const std::string& where) {
            for (const AFX_MENU_ITEM& item : items) {
                if (item.nFlags & MF_POPUP)
                    collect(item.items, where + " > " + KindsU8(item.strText));
                else if (item.nID)
                    places.emplace(item.nID, where + " > " + KindsU8(item.strText));
            }
        };
    if (const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME))
        collect(*pBar, "menu");
    CDesignerToolList* pList = toolbox.GetList();
    QComboBox* pPages = toolbox.GetPageChooser();
    if (!pList || !pPages)
        return places;
    for (int nPage = 0; nPage < pPages->count(); ++nPage) {
        pPages->setCurrentIndex(nPage);
        for (int i = 0; i < pList->GetItemCount(); ++i)
            places.emplace(pList->GetToolCommand(i), "toolbox " + pPages->itemText(nPage).toStdString() + " > " +
                                                         KindsU8(pList->GetItem(i)->m_strTitle));
    }
    pPages->setCurrentIndex(0);
    return places;
}

class DesignerKindsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        m_app = std::make_unique<CDesignerApp>();
        m_app->SetArguments({CString::FromUtf8(m_dir / "sample.kbt")});
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(View(), nullptr);
        for (int i = 0; i < Page()->GetShapeCount(); ++i)
            m_nTop = std::max(m_nTop, static_cast<int>(Page()->GetShapeAt(i)->GetBoundRect().bottom) + 10);
        // The whole page in the window (hidden: the sweep reads shapes, not pictures).
        View()->GetWidget()->resize(1100, 1500);
        m_strWmf = WriteWmf(m_dir / "picture.wmf");
        m_strPng = m_dir / "logo.png";
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        ASSERT_TRUE(logo.save(QString::fromStdString(m_strPng)));
    }
    void TearDown() override { DsEndApp(m_app); }
    CDesignerFrame* Frame() const { return DsFrame(*m_app); }
    CDesignerView* View() const { return DsActiveView(*m_app); }
    CFODataModel* Page() const { return View()->GetCurrentModel(); }
    void Command(UINT nID)
    {
        Frame()->SendMessage(WM_COMMAND, nID, 0);
        QApplication::processEvents();
    }
    // A drag on the canvas between two points of the page; a tool of many points takes one
    // more and ends with a double click.
    void Draw(CPoint from, CPoint to)
    {
        CFOViewCore& core = *View();
        const int nBefore = Page()->GetShapeCount();
        CPoint third(to.x, from.y);
        core.LPtoDPPoint(&from);
        core.LPtoDPPoint(&to);
        core.LPtoDPPoint(&third);
        core.OnMouseMove(0, from);
        core.OnLButtonDown(MK_LBUTTON, from);

        core.OnMouseMove(MK_LBUTTON, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        core.OnMouseMove(MK_LBUTTON, to);
        core.OnLButtonUp(0, to);
        // The points of a tool that takes clicks after its first drag (pie, polygon).
        const CPoint more[] = {third, CPoint(third.x, to.y), CPoint((from.x + to.x) / 2, to.y)};
        for (const CPoint& p : more) {
            if (Page()->GetShapeCount() != nBefore)
                break;
            core.OnMouseMove(0, p);
            core.OnLButtonDown(MK_LBUTTON, p);
            core.OnLButtonUp(0, p);
        }
        if (Page()->GetShapeCount() == nBefore) {
            const CPoint& p = more[std::size(more) - 1];
            core.OnLButtonDblClk(MK_LBUTTON, p);
            core.OnLButtonUp(0, p);
        }
        QApplication::processEvents();
    }
    // The place of the n-th kind on the page: a cell of a table below the sample's shapes.
    CRect Cell(int n) const
    {
        const CSize page = Page()->GetPageExtentSize();
        constexpr int kColumns = 10, kRows = 19;
        const int cx = page.cx / kColumns, cy = (page.cy - m_nTop - 10) / kRows;
        CRect rc(CPoint(n % kColumns * cx, m_nTop + n / kColumns * cy), CSize(cx, cy));
        rc.DeflateRect(4, 4);
        return rc;
    }
    // The kind made the way its row says; the new shape, or null.
    CFODrawShape* Make(const DesignerKind& k, int nAt)
    {
        CFODataModel* pPage = Page();
        const int nBefore = pPage->GetShapeCount();
        CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
        switch (k.way) {
        case DesignerKindWay::Placed:
            if (DesignerKindFileFilter(k.nType))
                script.AnswerFileDialog(CString::FromUtf8(m_strWmf));
            // A kind's creation step: its file chosen, or its dialog's settings taken as offered.
            if (k.nType == 611 || k.nType == 616)
                script.AnswerFileDialog(CString::FromUtf8(m_strPng));
            else if (DesignerHasCreateStep(k.nType))
                script.RunDialog([](CDialog& d) { d.SendMessage(WM_COMMAND, IDOK, 0); });
            Command(k.nCommand);
            break;
        case DesignerKindWay::Drawn: {
            if (k.nCommand == 41056)
                script.AnswerFileDialog(CString::FromUtf8(m_strPng));
            // The barcode tool's symbology (Code 128); the grid's rows and columns.
            if (k.nCommand == ID_DS_TOOL_BARCODE || k.nCommand == 41179)
                script.RunDialog([&k](CDialog& d) {
                    if (k.nCommand == ID_DS_TOOL_BARCODE)
                        ASSERT_TRUE(static_cast<CDesignerBarcodeDlg&>(d).ChooseSymbology(20));
                    d.SendMessage(WM_COMMAND, IDOK, 0);
                });
            // Nothing selected: no selection's icons beside the cell.
            View()->ClearSelectionAndRefresh();
            Command(k.nCommand);
            const CRect rc = Cell(nAt);
            Draw(rc.TopLeft(), rc.BottomRight());
            Command(41057);
            break;
        }
        case DesignerKindWay::Dialog:
            script.RunDialog([&k](CDialog& d) {
                if (k.nType == 612)
                    ASSERT_TRUE(static_cast<CDesignerBarcodeDlg&>(d).ChooseSymbology(kOwnEncoderChoiceBase + 1));
                d.SendMessage(WM_COMMAND, IDOK, 0);
            });
            Command(k.nCommand);
            break;
        case DesignerKindWay::Owner:
            // A group of the page's first two shapes.
            View()->SelectShapeAlone(pPage->GetShapeAt(0));
            View()->AddToSelection(pPage->GetShapeAt(1));
            Command(k.nCommand);
            return pPage->GetShapeCount() == nBefore - 1 ? pPage->GetShapeAt(pPage->GetShapeCount() - 1) : nullptr;
        case DesignerKindWay::Inner:
        case DesignerKindWay::Kept:
            return nullptr;
        }
        EXPECT_EQ(script.Pending(), 0u);
        return pPage->GetShapeCount() == nBefore + 1 ? pPage->GetShapeAt(nBefore) : nullptr;
    }

    TempFolder m_dir;
    std::unique_ptr<CDesignerApp> m_app;
    std::string m_strWmf, m_strPng;
    int m_nTop = 0;  // below the sample's shapes
};

// The view takes the range of kind commands for its own: the range runs from the first kind's
// command to the last's, so that no kind is left out and no other command is taken.
TEST(DesignerKindCommands, TheViewsRangeIsThatOfTheKinds)
{
    UINT nLow = UINT_MAX, nHigh = 0;
    for (const DesignerKind& k : DesignerKinds())
        if (k.nCommand > ID_DS_KIND_BASE && k.nCommand < ID_DS_KIND_BASE + 1000) {
            nLow = std::min(nLow, k.nCommand);
            nHigh = std::max(nHigh, k.nCommand);
        }
    EXPECT_EQ(nLow, static_cast<UINT>(ID_DS_KIND_FIRST));
    EXPECT_EQ(nHigh, static_cast<UINT>(ID_DS_KIND_LAST));
}

TEST_F(DesignerKindsTest, EveryKindOfTheFactoryIsMadeByItsCommandSavedAndReadBackWithItsRecordsValue)
{
    int nTypes = 0;
    const FOShapeTypeInfo* pTypes = FOGetShapeTypeTable(&nTypes);
    ASSERT_GT(nTypes, 0);
    // The page's shapes made for each kind, in their order, and whether each shows a field.
    struct Made {
        const DesignerKind* pKind;
        bool bBound;
    };
    std::vector<Made> made;
    int nAt = 0;
    for (int i = 0; i < nTypes; ++i) {
        const FOShapeTypeInfo& info = pTypes[i];
        SCOPED_TRACE(std::to_string(info.nType) + " " + info.pszClassName);
        const DesignerKind* pKind = DesignerFindKind(info.nType);
        if (!pKind) {
            ADD_FAILURE() << "a kind with no row of the designer's kinds";
            continue;
        }
        if (pKind->way == DesignerKindWay::Inner || pKind->way == DesignerKindWay::Kept) {
            EXPECT_EQ(pKind->nCommand, 0u);
            continue;
        }
        SCOPED_TRACE("command " + std::to_string(pKind->nCommand));
        CFODrawShape* pShape = Make(*pKind, nAt++);
        if (!pShape) {
            ADD_FAILURE() << "its command made no shape";
            continue;
        }
        EXPECT_EQ(pShape->GetShapeType(), info.nType);
        EXPECT_TRUE(FOIsKindOfClassName(pShape, info.pszClassName));
        EXPECT_EQ(View()->GetSelectionCount(), 1);
        EXPECT_EQ(View()->GetFirstSelected(), pShape);
        // A kind its command makes that the page's factory leaves to the designer is named and
        // captioned with its type's stem, but for those that caption themselves.
        if (info.nTable == 0 && info.nType != 274 && pKind->way != DesignerKindWay::Owner &&
            pKind->way != DesignerKindWay::Dialog) {
            static const std::map<int, std::string> ownCaptions = {{611, "Text"}, {629, ""}, {634, "Text"}};
            const auto own = ownCaptions.find(info.nType);
            CString strCaption, strName;
            pShape->GetCaption(strCaption);
            pShape->GetPropString(strName, P_ID_NAME);
            EXPECT_EQ(KindsU8(strCaption), own != ownCaptions.end() ? own->second : KindsU8(Page()->MakeUniqueStemName(info.nType)));
            EXPECT_FALSE(strName.IsEmpty());
        }
        // A picture kind is framed where it was placed, its label below the frame.
        if (auto* pPicture = dynamic_cast<CFOPictureLabelBase*>(pShape); pPicture && pShape->GetPointCount() == 4) {
            const CPoint tl = pShape->GetPoint(0), br = pShape->GetPoint(2);
            EXPECT_EQ(pPicture->GetLabelAnchor(), CPoint((tl.x + br.x) / 2, br.y + 17));
            EXPECT_TRUE(CRect(tl, br).PtInRect(View()->GetKindPlace()));
        } else if (pPicture) {
            ADD_FAILURE() << "a picture kind without its frame";
        }
        // Bound with Data > Data Field as a text is.
        const bool bBound = AsBoundValueShape(pShape) != nullptr;
        EXPECT_TRUE(View()->BindSelection(kBindField, u"City"));
        // Out of the way of the next kinds (a shape put over a sub-graph goes into it).
        if (pKind->way != DesignerKindWay::Drawn)
            View()->SetShapeRect(pShape, Cell(nAt - 1));
        made.push_back({pKind, bBound});
    }
    Command(ID_FILE_SAVE);

    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_dir / "sample.kbt"))) << KindsU8(tmpl.GetFileError());
    CRecordPageRenderer renderer(tmpl);
    ASSERT_TRUE(renderer.IsValid());
    ASSERT_TRUE(renderer.SetSheet(1));
    CExtTabModel* pSaved = renderer.GetPage();
    ASSERT_EQ(pSaved->GetShapeCount(), Page()->GetShapeCount());
    const int nFirst = pSaved->GetShapeCount() - static_cast<int>(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const DesignerKind& k = *made[i].pKind;
        SCOPED_TRACE(KindName(k));
        // The group took the place of the sample's first two shapes at the end.
        CFODrawShape* pShape = pSaved->GetShapeAt(nFirst + static_cast<int>(i));
        ASSERT_NE(pShape, nullptr);
        EXPECT_EQ(pShape->GetShapeType(), k.nType);
        if (made[i].bBound)
            EXPECT_EQ(KindsU8(pSaved->GetShapeBoundValue(pShape)), "Rome");
    }
    // Drawn for two records, the cell of each kind that binds a value differs: it shows its
    // record's value.
    QImage first, second;
    ASSERT_TRUE(renderer.RenderSheet(0, first));
    ASSERT_TRUE(renderer.RenderSheet(1, second));
    for (std::size_t i = 0; i < made.size(); ++i) {
        const DesignerKind& k = *made[i].pKind;
        if (!made[i].bBound || KindShowsNoText(k.nType))
            continue;
        SCOPED_TRACE(KindName(k));
        CRect rc = pSaved->GetShapeAt(nFirst + static_cast<int>(i))->GetBoundRect();
        rc.NormalizeRect();
        int nDiffer = 0;
        for (int y = std::max(0, static_cast<int>(rc.top)); y <= rc.bottom && y < first.height(); ++y)
            for (int x = std::max(0, static_cast<int>(rc.left)); x <= rc.right && x < first.width(); ++x)
                nDiffer += first.pixel(x, y) != second.pixel(x, y);
        EXPECT_GT(nDiffer, 0) << "the same drawing for two records";
    }

    // Each command is on a menu or a page of the toolbox, as the frame shows them.
    Frame()->ShowWindow(SW_SHOW);
    Frame()->GetToolbox().ShowPane(TRUE);
    QApplication::processEvents();
    const std::map<UINT, std::string> places = CommandPlaces(Frame()->GetToolbox());
    for (const Made& m : made)
        EXPECT_TRUE(places.count(m.pKind->nCommand))
            << KindName(*m.pKind) << ": its command " << m.pKind->nCommand << " is on no menu and in no toolbox page";
}

// The forty path presets: each command puts a path of its own outline on the page, as the page
// makes it for the preset's id, and the template keeps the outline.
TEST_F(DesignerKindsTest, EveryPathPresetIsMadeByItsCommandWithItsOwnOutlineAndKeptInTheTemplate)
{
    Frame()->ShowWindow(SW_SHOW);
    Frame()->GetToolbox().ShowPane(TRUE);
    QApplication::processEvents();
    const std::map<UINT, std::string> places = CommandPlaces(Frame()->GetToolbox());
    using Outline = std::vector<std::pair<int, int>>;
    const auto outline = [](CFODrawShape* p) {
        Outline points;
        for (int i = 0; i < p->GetPointCount(); ++i)
            points.emplace_back(p->GetPoint(i).x, p->GetPoint(i).y);
        return points;
    };
    std::vector<Outline> made;
    std::set<Outline> distinct;
    const int nFirst = Page()->GetShapeCount();
    for (int nType = 400; nType <= 439; ++nType) {
        SCOPED_TRACE("preset id " + std::to_string(nType));
        const DesignerKind* pKind = DesignerFindKind(nType);
        ASSERT_NE(pKind, nullptr);
        EXPECT_EQ(std::u16string_view(pKind->pszFamily), u"Path presets");
        EXPECT_TRUE(places.count(pKind->nCommand)) << "its command is on no menu and in no toolbox page";
        CFODrawShape* pShape = Make(*pKind, 0);
        ASSERT_NE(pShape, nullptr) << "its command made no shape";
        EXPECT_EQ(pShape->GetShapeType(), 83);
        EXPECT_EQ(View()->GetFirstSelected(), pShape);
        // The page's own preset for the same place.
        CFODrawShape* pOwn = Page()->CreateShapeByType(nType, CRect(View()->GetKindPlace(), View()->GetKindPlace()));
        ASSERT_NE(pOwn, nullptr);
        made.push_back(outline(pShape));
        EXPECT_EQ(made.back(), outline(pOwn));
        EXPECT_FALSE(made.back().empty());
        distinct.insert(made.back());
        pOwn->Release();
    }
    EXPECT_EQ(distinct.size(), made.size()) << "two presets with one outline";

    Command(ID_FILE_SAVE);
    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(m_dir / "sample.kbt"))) << KindsU8(tmpl.GetFileError());
    CRecordPageRenderer renderer(tmpl);
    ASSERT_TRUE(renderer.IsValid());
    CExtTabModel* pSaved = renderer.GetPage();
    ASSERT_EQ(pSaved->GetShapeCount(), nFirst + static_cast<int>(made.size()));
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(outline(pSaved->GetShapeAt(nFirst + static_cast<int>(i))), made[i]) << "preset " << i + 1;
}


// ---- On a real X server: a kind picked from its family's page of the toolbox.

class XDisplayDesignerKinds : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs an X display and QT_QPA_PLATFORM=xcb (xvfb-run)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        ui::EnsureApplication();
        for (const char* name : {"sample.kbt", "sample.csv"})
            std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/" + name, m_dir / name);
        m_app = std::make_unique<CDesignerApp>();
        m_app->SetArguments({CString::FromUtf8(m_dir / "sample.kbt")});
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(Frame(), nullptr);
        Frame()->GetWidget()->setGeometry(0, 0, 1200, 900);
        Frame()->ShowWindow(SW_SHOW);
        QWidget* pWindow = Frame()->GetWidget();
        ASSERT_TRUE(xdisplay::WaitFor([&] { return pWindow->windowHandle() && pWindow->windowHandle()->isExposed(); }));
        Frame()->GetToolbox().ShowPane(TRUE);
        xdisplay::Pump(300);
    }
    void TearDown() override { DsEndApp(m_app); }
    CDesignerFrame* Frame() const { return DsFrame(*m_app); }
    CDesignerView* View() const { return DsActiveView(*m_app); }
    static void Xdo(const QStringList& args) { xdisplay::Tool(QStringLiteral("xdotool"), args); }
    static void ClickAt(const QPoint& pt)
    {
        Xdo({QStringLiteral("mousemove"), QString::number(pt.x()), QString::number(pt.y())});
        Xdo({QStringLiteral("click"), QStringLiteral("1")});
    }

    TempFolder m_dir;
    std::unique_ptr<CDesignerApp> m_app;
};

// The page chooser opened with the mouse, Figures chosen with the keys, the Diamond's cell
// clicked: a diamond stands selected in the view's centre, and the screen shows it as a full
// repaint of the view does.
TEST_F(XDisplayDesignerKinds, AKindPickedFromItsFamilysPageIsOnThePage)
{
    CDesignerToolbox& toolbox = Frame()->GetToolbox();
    QComboBox* pPages = toolbox.GetPageChooser();
    CDesignerToolList* pList = toolbox.GetList();
    ASSERT_NE(pPages, nullptr);
    ASSERT_NE(pList, nullptr);
    const int nFigures = pPages->findText(QStringLiteral("Figures"));
    ASSERT_GT(nFigures, 0);
    ClickAt(pPages->mapToGlobal(pPages->rect().center()));
    xdisplay::Pump(200);
    for (int i = 0; i < nFigures; ++i)
        Xdo({QStringLiteral("key"), QStringLiteral("Down")});
    Xdo({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pList->GetPage() == nFigures; }, 3000));
    int nDiamond = -1;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        if (pList->GetToolCommand(i) == DesignerFindKind(51)->nCommand)
            nDiamond = i;
    ASSERT_GE(nDiamond, 0);
    pList->EnsureVisible(pList->GetItem(nDiamond), TRUE);
    xdisplay::Pump(200);

    CFODataModel* pPage = View()->GetCurrentModel();
    const int nBefore = pPage->GetShapeCount();
    const CRect rcItem = pList->GetItem(nDiamond)->m_rcItem;
    ClickAt(pList->GetWidget()->mapToGlobal(QPoint(rcItem.CenterPoint().x, rcItem.CenterPoint().y)));
    ASSERT_TRUE(xdisplay::WaitFor([&] { return pPage->GetShapeCount() == nBefore + 1; }, 3000));
    CFODrawShape* pShape = pPage->GetShapeAt(nBefore);
    EXPECT_EQ(pShape->GetShapeType(), 51);
    EXPECT_EQ(View()->GetSelectionCount(), 1);
    EXPECT_EQ(View()->GetFirstSelected(), pShape);
    CRect rc = pShape->GetBoundRect();
    rc.NormalizeRect();
    EXPECT_TRUE(rc.PtInRect(View()->GetKindPlace()));

    // The screen now against a full repaint, over the view past its rulers.
    xdisplay::Pump(200);
    QWidget* w = View()->GetWidget();
    const CRect margins = View()->GetMargins();
    const QRect rcGlobal(w->mapToGlobal(QPoint(margins.left, margins.top)),
                         QSize(w->width() - margins.left, w->height() - margins.top));
    const QString nowFile = QString::fromStdString(m_dir / "now.png");
    xdisplay::Tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                              QStringLiteral("%1x%2+%3+%4").arg(rcGlobal.width()).arg(rcGlobal.height())
                                                  .arg(rcGlobal.x()).arg(rcGlobal.y()),
                                              QStringLiteral("+repage"), nowFile});
    const QImage now(nowFile);
    ASSERT_FALSE(now.isNull());
    View()->Invalidate(FALSE);
    View()->UpdateWindow();
    xdisplay::Pump(200);
    EXPECT_EQ(xdisplay::ScreenDiff(now, rcGlobal, QString::fromStdString(m_dir.path()), QStringLiteral("diamond")),
              QStringLiteral("0"));
}

}  // namespace

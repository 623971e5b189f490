// The designer's toolbox as its program composes itself: every tool's cell, on each of its
// pages, shows a picture of its own on the screen, none alike another tool's.
#include "../support/command_pictures.h"
#include "../support/designer_app.h"
#include "../support/tempfolder.h"
#include "../support/window_pictures.h"

#include "designerapp.h"
#include "designerbitmaps.h"
#include "designercommands.h"
#include "designerkinds.h"
#include "designerframe.h"
#include "designerview.h"

#include "dc/fopreviewdc.h"
#include "page/fodatamodel.h"
#include "picture/foresource.h"
#include "shape/fodrawshape.h"

#include "gdiobj.h"
#include "menu.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "wnd_p.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

class DesignerPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::EnsureApplication();
        std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.kbt", m_dir / "sample.kbt");
        m_app = std::make_unique<CDesignerApp>();
        m_app->SetArguments({CString::FromUtf8(m_dir / "sample.kbt")});
        ASSERT_TRUE(m_app->InitInstance());
        m_pFrame = dynamic_cast<CDesignerFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->GetWidget()->setGeometry(0, 0, 1200, 900);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->GetToolbox().ShowPane(TRUE);
        QApplication::processEvents();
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
    }
    TempFolder m_dir;
    std::unique_ptr<CDesignerApp> m_app;
    CDesignerFrame* m_pFrame = nullptr;
};

// The picture in the cell's shot, centred across it: the share of its drawn pixels (those not
// of its transparent colour) found there at the best height.
double PictureShownIn(const QImage& shot, const QImage& picture, COLORREF crKey)
{
    const QRgb key = qRgb(GetRValue(crKey), GetGValue(crKey), GetBValue(crKey));
    const int nCentre = (shot.width() - picture.width()) / 2;
    double best = 0;
    for (int y0 = 0; y0 + picture.height() <= shot.height(); ++y0)
        for (int x0 = std::max(nCentre - 4, 0); x0 <= nCentre + 4 && x0 + picture.width() <= shot.width(); ++x0) {
            int nInk = 0, nSame = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb p = picture.pixel(x, y) | 0xFF000000u;
                    if ((p & 0xFFFFFF) == (key & 0xFFFFFF))
                        continue;
                    ++nInk;
                    nSame += (shot.pixel(x0 + x, y0 + y) | 0xFF000000u) == p;
                }
            if (nInk)
                best = std::max(best, double(nSame) / nInk);
        }
    return best;
}

// The name the menu bar gives each command: its text without "&", its key and a trailing "...".
std::map<UINT, std::string> MenuNames()
{
    std::map<UINT, std::string> names;
    std::function<void(const std::vector<AFX_MENU_ITEM>&)> list = [&](const std::vector<AFX_MENU_ITEM>& items) {
        for (const AFX_MENU_ITEM& item : items) {
            if (item.nFlags & MF_POPUP) {
                list(item.items);
                continue;
            }
            std::string n;
            for (char c : item.strText.ToUtf8().substr(0, item.strText.ToUtf8().find('\t')))
                if (c != '&')
                    n += c;
            if (n.ends_with("..."))
                n.resize(n.size() - 3);
            names.emplace(item.nID, n);
        }
    };
    if (const std::vector<AFX_MENU_ITEM>* pBar = AfxFindMenuResource(IDR_DESIGNER_FRAME))
        list(*pBar);
    return names;
}

// Each cell also shows its tool's name, as the menu bar names the command.
TEST_F(DesignerPictures, EveryToolShowsAPictureOfItsOwn)
{
    const std::map<UINT, std::string> menuNames = MenuNames();
    ASSERT_FALSE(menuNames.empty());
    CDesignerToolList* pList = m_pFrame->GetToolbox().GetList();
    ASSERT_NE(pList, nullptr);
    QComboBox* pPages = m_pFrame->GetToolbox().GetPageChooser();
    ASSERT_NE(pPages, nullptr);
    ASSERT_EQ(pPages->count(), pList->GetPageCount());
    std::map<UINT, CommandPicture> pictures;
    std::size_t nCells = 0;
    // Each page as its chooser shows it.
    for (int nPage = 0; nPage < pPages->count(); ++nPage) {
    pPages->setCurrentIndex(nPage);
    QApplication::processEvents();
    ASSERT_EQ(pList->GetPage(), nPage);
    ASSERT_GT(pList->GetItemCount(), 0) << pPages->itemText(nPage).toStdString();
    nCells += static_cast<std::size_t>(pList->GetItemCount());
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        CFOModelBoxItem* pItem = pList->GetItem(i);
        const UINT nID = pList->GetToolCommand(i);
        const std::string name = std::to_string(nID) + " " + pItem->m_strTitle.ToUtf8();
        SCOPED_TRACE(name);
        // One name holds the other ("Grid" and "Grid Shape", "Table" and "Insert Table").
        const std::string title = pItem->m_strTitle.ToUtf8();
        EXPECT_FALSE(title.empty()) << "a cell without its tool's name";
        if (const auto it = menuNames.find(nID); it != menuNames.end())
            EXPECT_TRUE(title.find(it->second) != std::string::npos || it->second.find(title) != std::string::npos)
                << "the menu bar names it \"" << it->second << "\"";
        const QImage* pPicture = pItem->m_pIconBitmap ? pItem->m_pIconBitmap->GetImage() : nullptr;
        if (!pPicture) {
            ADD_FAILURE() << "no picture";
            continue;
        }
        const QImage picture = pPicture->convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(picture.size(), QSize(32, 32));
        pictures.emplace(nID, CommandPicture{name, QImage(), picture});
        // The cell on the screen, above its caption, shows the picture.
        pList->EnsureVisible(pItem, TRUE);
        QApplication::processEvents();
        const QImage shot = pList->GetWidget()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const CRect rc = pItem->m_rcItem;
        const QImage cell = shot.copy(rc.left, rc.top, rc.Width(), rc.Height() - 20);
        EXPECT_GT(PictureShownIn(cell, picture, pItem->m_crIconKey), 0.95);
        // A kind's picture (a kind without a tool picture of its own) is marked below with its
        // type id, one bar a bit, the lowest first.
        const DesignerKind* pKind = DesignerFindKindOfCommand(nID);
        const bool bTool = std::any_of(DesignerTools().begin(), DesignerTools().end(),
                                       [nID](const DesignerCommand& t) { return t.nID == nID; });
        if (pKind && !bTool) {
            int nMarked = 0;
            for (int bit = 0; bit < 10; ++bit)
                if ((picture.pixel(2 + 3 * bit, picture.height() - 4) & 0xFFFFFF) != 0xFFFFFF)
                    nMarked |= 1 << bit;
            EXPECT_EQ(nMarked, pKind->nType & 0x3FF) << "the mark under the picture";
        }
        // A kind's own shape is drawn centred in its square above the mark, which leaves the
        // cell's outer columns white.
        if (nID >= ID_DS_KIND_FIRST && nID <= ID_DS_KIND_LAST) {
            int nLeftmost = picture.width();
            for (int y = 0; y < picture.height() - 8; ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if ((picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                        nLeftmost = std::min(nLeftmost, x);
            EXPECT_GE(nLeftmost, 3) << "the drawing reaches the cell's left edge";
            EXPECT_LT(nLeftmost, picture.width()) << "nothing drawn above the mark";
        }
    }
    }
    EXPECT_EQ(pictures.size(), nCells) << "a tool listed twice";
    ExpectNoTwoAlike(pictures);
    // Only a kind that draws nothing by default (an empty icon) shows the dashed grey frame of
    // its shape; one that draws shows its own drawing alone.
    const struct {
        UINT nID;
        const char* name;
        bool bFrame;
    } frames[] = {{ID_DS_KIND_BASE + 6, "check box", false}, {ID_DS_KIND_BASE + 217, "empty icon", true}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        const auto it = pictures.find(f.nID);
        ASSERT_NE(it, pictures.end());
        int nFrameGrey = 0;
        for (int y = 0; y < it->second.large.height(); ++y)
            for (int x = 0; x < it->second.large.width(); ++x)
                nFrameGrey += (it->second.large.pixel(x, y) & 0xFFFFFF) == 0x606060;
        EXPECT_EQ(nFrameGrey > 0, f.bFrame) << nFrameGrey;
    }
}

// Every id the designer's windows load, as its start-up leaves the resources: each resolves to a
// picture with ink.
TEST_F(DesignerPictures, EveryIdItsWindowsLoadHasAPicture)
{
    using W = WindowPicture;
    const WindowPictureRow rows[] = {
        {W::Icon, 28422, "image properties and More Colors: eyedropper"},
        {W::Icon, 28423, "image properties and More Colors: eyedropper dragged out"},
        {W::KitIcon, 3480, "toolbox items before their own picture"},
        {W::Icon, 3477, "page setup dialog: OK"},
        {W::Icon, 3478, "page setup dialog: Help"},
        {W::Icon, 3479, "page setup dialog: Cancel"},
        {W::Icon, 28591, "page setup dialog: title bar"},
        {W::Cursor, 28271, "toolbox item dragged"},
        {W::Cursor, 29187, "shapes dragged out of a page"},
        {W::Cursor, 28217, "image properties and More Colors: eyedropper", 1, 30},
    };
    for (const WindowPictureRow& row : rows)
        ExpectWindowPicture(row);
}

// A tool's and a kind's picture is registered under the command's own id; a command that is
// neither has none.
TEST_F(DesignerPictures, OnlyAToolOrAKindHasAPicture)
{
    const struct {
        UINT nID;
        const char* name;
        UINT nIcon;
    } rows[] = {
        {41057, "Select", 41057},
        {ID_DS_TOOL_BARCODE, "Barcode tool", ID_DS_TOOL_BARCODE},
        {ID_DS_KIND_BASE + 6, "Check Box", ID_DS_KIND_BASE + 6},
        {ID_FILE_SAVE, "Save", 0},
        {41059, "Export", 0},
        {57643, "Undo", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DesignerToolIcon(row.nID), row.nIcon) << row.name;
}


// The colour a picture shows most, besides its white ground (and, in a kind's cell, above the
// kind's mark).
QRgb MostShownColour(const QImage& image, int nHeight)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb c = image.pixel(x, y) & 0xFFFFFF; c != 0xFFFFFF)
                ++counts[c];
    QRgb best = 0xFFFFFF;
    int nBest = 0;
    for (const auto& [c, n] : counts)
        if (n > nBest) {
            best = c;
            nBest = n;
        }
    return best;
}

// A kind's cell shows its shape in the colours the shape has on a page: the colour it shows most
// is the one the kind's command puts on the page shows most, drawn at its own size.
TEST_F(DesignerPictures, AKindsPictureShowsItsShapeInTheColoursOfThePage)
{
    CDesignerView* pView = DsActiveView(*m_app);
    ASSERT_NE(pView, nullptr);
    for (const int nType : {3, 5, 13, 19}) {
        const DesignerKind* pKind = DesignerFindKind(nType);
        ASSERT_NE(pKind, nullptr) << nType;
        SCOPED_TRACE(CString(pKind->pszCaption).ToUtf8());
        CFODataModel* pPage = pView->GetCurrentModel();
        const int nBefore = pPage->GetShapeCount();
        m_pFrame->SendMessage(WM_COMMAND, pKind->nCommand, 0);
        QApplication::processEvents();
        ASSERT_EQ(pPage->GetShapeCount(), nBefore + 1);
        CFODrawShape* pShape = pPage->GetShapeAt(nBefore);
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        rc.InflateRect(2, 2);
        CBitmap onPage;
        {
            CFOPreviewDC dc;
            ASSERT_TRUE(dc.CreateBitmap(&onPage, rc.Width(), rc.Height()));
            dc.SetWindowOrg(rc.left, rc.top);
            pShape->OnDraw(&dc);
        }
        ASSERT_NE(onPage.GetImage(), nullptr);
        const UINT nIcon = DesignerToolIcon(pKind->nCommand);
        const BYTE* pData = nullptr;
        std::size_t nSize = 0;
        ASSERT_TRUE(nIcon && FOFindResource(FO_RT_ICON, nIcon, pData, nSize));
        const QImage picture = QImage::fromData(pData, static_cast<int>(nSize)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(32, 32));
        const QImage drawn = onPage.GetImage()->convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(QColor(MostShownColour(picture, 24)).name().toStdString(),
                  QColor(MostShownColour(drawn, drawn.height())).name().toStdString());
    }
}

}  // namespace

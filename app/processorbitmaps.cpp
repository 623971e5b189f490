// The processor's pictograms: flat little drawings on white, which stands for transparent, so
// that every light fill inside them stays just off white.
#include "processorbitmaps.h"

#include "aboutdlg.h"
#include "backstagepages.h"
#include "mainframe.h"
#include "picture/fopictograms.h"
#include "printserverlink.h"
#include "resource.h"
#include "welcomedlg.h"

#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Both ids are keys into the bitmap registry; the drag id is used a second time as an icon id.
constexpr UINT kPbPaletteBitmap = 3431;
constexpr UINT kPbDragBitmap = 3564;

// ---- The strips

// Palette images: 0 the data group, 1 a source, 2 the processing group, 3 filter, 4 sorting,
// 5 template, 6 imposition, 7 the output group, 8 an output.
QImage PbPaletteStrip()
{
    // The strip is one image of 9 * 32 = 288 by 24 pixels. A picture's place in it is its index,
    // so reordering the cells changes which picture an index shows, and a new picture needs a
    // larger count as well.
    constexpr int cx = kFlowPaletteImageWidth, cy = kFlowPaletteImageHeight;
    QImage img = fopg::Canvas(cx * kFlowPaletteImageCount, cy);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Takes coordinates inside one image and shifts them by whole cells: cell(7, 11.5, 9.5, 9, 11)
    // starts at x = 7 * 32 + 11.5 = 235.5. No clip is set, so x + w must stay below 32, or the
    // drawing runs into the next image.
    const auto cell = [&](int i, qreal x, qreal y, qreal w, qreal h) { return QRectF(i * cx + x, y, w, h); };
    // The two group images are made of two drawings each: the folder goes first and the smaller
    // sign is painted over its lower part, so these calls must keep their order.
    fopg::Folder(p, cell(0, 2.5, 3.5, 27, 17), QColor(150, 185, 230), false);
    fopg::Cylinder(p, cell(0, 11.5, 9.5, 10, 12), fopg::kLightBlue.darker(110));
    fopg::Cylinder(p, cell(1, 9.5, 2.5, 13, 19), fopg::kLightBlue);
    fopg::Gear(p, cell(2, 6.5, 2.5, 19, 19), QColor(150, 200, 150));
    fopg::Funnel(p, cell(3, 7.5, 4.5, 17, 16));
    fopg::SortBars(p, cell(4, 6.5, 3.5, 19, 17));
    fopg::Sheet(p, cell(5, 9.5, 2.5, 14, 19), 3);
    fopg::Imposition(p, cell(6, 6.5, 3.5, 19, 17));
    fopg::Folder(p, cell(7, 2.5, 3.5, 27, 17), QColor(200, 180, 225), false);
    fopg::BlockArrow(p, cell(7, 11.5, 9.5, 9, 11), false, fopg::kPurple);
    fopg::Printer(p, cell(8, 7.5, 2.5, 17, 19));
    return img;
}

QImage PbDragImage()
{
    constexpr int s = kFlowDragImageSide;
    QImage img = fopg::Canvas(s, s);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A step card with a plus: what the drop will add.
    fopg::Pen(p, fopg::kInk, 1.5);
    p.setBrush(QColor(210, 201, 222));
    p.drawRoundedRect(QRectF(3.5, 6.5, 22, 16), 3, 3);
    // The card ends at 25.5, 22.5 and the plus starts at 18.5, 16.5, so it covers the card's lower
    // right corner; it ends at 29.5, 27.5, still inside the 32 x 32 image.
    fopg::Plus(p, QRectF(18.5, 16.5, 11, 11));
    return img;
}

// A button image of the size, with the pictogram inset by one pixel; a square one is centred,
// as high as the image allows.
template <typename Draw>
QImage PbButton(int cx, int cy, bool bSquare, Draw draw)
{
    QImage img = fopg::Canvas(cx, cy);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A 16 x 16 button gives a rectangle from 1.5 to 14.5 on both axes, a 14 x 12 one a rectangle
    // 11 wide and 9 high.
    QRectF r(1.5, 1.5, cx - 3, cy - 3);
    if (bSquare) {
        // The side is the shorter edge less four: 16 x 16 gives s = 12 and an origin of (16 - 12)
        // / 2 = 2. As s is a qreal, the division keeps its halves when the edges differ by an odd
        // number.
        const qreal s = std::min(cx, cy) - 4;
        r = QRectF((cx - s) / 2, (cy - s) / 2, s, s);
    }
    draw(p, r);
    return img;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Ribbon pictures

namespace {

// Maps a command to a pictogram and an optional badge. Both the command icons and the File view
// pages' strips are drawn from this table, so a change here shows in both. The ids are case
// labels: two that share a value stop the build, even when one is a name and the other a number.
FOPictogramSpec ProcessorCommandPicture(UINT nID)
{
    using K = FOPictogram;
    using B = FOPictogramBadge;
    switch (nID) {
    // The File view and the quick access bar
    case 57601: return {K::Open};
    case 57603: return {K::Save};
    case 57604: return {K::Save, B::Pencil};
    case 57602: return {K::Page, B::Cross};
    case ID_MF_CLOSE_ALL: return {K::Records, B::Cross};
    case 32798: return {K::Page, B::Star};
    case ID_MF_OPTIONS: return {K::Gear};
    case 57665: return {K::Exit};
    // HOME
    case 57605: return {K::Page, B::Gear};
    case 32834: return {K::Page, B::Check};
    case 32835: return {K::Tray};
    case 32787: return {K::Imposition};
    case 32777: return {K::Labels};
    case 32841: return {K::Records, B::Find};
    case 57609: return {K::Preview};
    case 57607: return {K::Print};
    // Related commands share one base picture and differ only in the badge, here the printer with
    // refresh, split and clock.
    case 32813: return {K::Print, B::Refresh};
    case 32832: return {K::Print, B::Split};
    case 32807: return {K::Print, B::Clock};
    case 32786: return {K::Picture};
    case 32819: return {K::Web};
    case 32863: return {K::PictureStack};
    case 32783: return {K::Database, B::Link};
    case 32793: return {K::Database, B::Swap};
    case 32820: return {K::Grid};
    case 32822: return {K::Filter};
    case 32821: return {K::Sort};
    // These four are the record moves the main frame's arrow keys send: 32788 next, 32789 first,
    // 32790 previous, 32792 last. 32791 is not one of them and has its own case further down.
    case 32788: return {K::Next};
    case 32789: return {K::First};
    case 32790: return {K::Previous};
    case 32792: return {K::Last};
    case 32796: return {K::Find};
    // OTHER
    case 32779: return {K::Page, B::Pencil};
    case 32874: return {K::Page, B::Hash};
    // This command and the next are also items of the view's context menu, which is registered
    // with ids and texts only.
    case 32875: return {K::Picture, B::Swap};
    case 32876: return {K::Shapes, B::Gear};
    case ID_MF_TASK_MONITOR: return {K::Clock};
    case 32830: return {K::Workflow, B::Pencil};
    case 32829: return {K::Workflow, B::Play};
    case ID_SERVER_TOGGLE: return {K::Server};
    case ID_OPEN_PRINT_SERVER: return {K::Server, B::Play};
    case ID_CLOSE_PRINT_SERVER: return {K::Server, B::Stop};
    case ID_CONNECT_TO_SERVER: return {K::Server, B::Link};
    case 41127: return {K::Ruler};
    case 41144: return {K::FitPage};
    case 41145: return {K::FitWidth};
    case 41146: return {K::FitHeight};
    case 32811: return {K::Log, B::Gear};
    case 32809: return {K::Log};
    case 32810: return {K::Log, B::Find};
    case 41113: return {K::Page, B::Plus};
    case 32816: return {K::Page, B::Right};
    case 32815: return {K::Page, B::Left};
    case 32817: return {K::Page, B::Find};
    case 32872: return {K::Page, B::Lock};
    case 32781: return {K::Card};
    case 32794: return {K::Grid, B::Pencil};
    case 69: return {K::Person};
    case 32827: return {K::Person, B::Lock};
    case 32825: return {K::Person, B::Plus};
    case 32826: return {K::Person, B::Cross};
    case 57651: return {K::TileStacked};
    case 57652: return {K::TileSideBySide};
    case 57650: return {K::Cascade};
    // The tab row and its Options menu
    case ID_MF_RIBBON_EXPAND: return {K::Ribbon, B::Down};
    case ID_MF_RIBBON_MINIMIZE: return {K::Ribbon, B::Up};
    case ID_MF_THEME_BEAUTIFUL: return {K::ThemeBlue};
    case ID_MF_THEME_SILVER: return {K::ThemeSilver};
    case 32838: return {K::Speech};
    case 32803: return {K::Help};
    case 32802: return {K::Home};
    case 32791: return {K::Web, B::Star};
    case 32801: return {K::Web, B::Down};
    case 32804: return {K::Mail};
    case 32808: return {K::Star};
    case ID_MF_SAMPLE_LIST: return {K::Records, B::Star};
    case ID_MF_QUICK_HELP: return {K::Bulb};
    case ID_MF_DATA_CENTER: return {K::DataPane};
    case 57664: return {K::Info};
    // The File view pages' buttons
    case 32818: return {K::Records, B::Pencil};
    case 32785: return {K::Shield};
    case 32814: return {K::Print, B::Check};
    case 32849: return {K::Save, B::Star};
    // An unlisted id gives the empty spec. A page row with such a command still takes up its 32
    // pixels in the strip, so the pictures after it keep their places.
    default: return {};
    }
}

}  // namespace

void RegisterProcessorBitmaps()
{
    // The work sits in the initialiser of a function static: it runs on the first call only, later
    // calls return at once, and threads arriving together wait for the one run.
    static const bool s_bDone = [] {
        FORegisterPictogramBitmap(kPbPaletteBitmap, PbPaletteStrip());
        // Drawn once and registered under one id in both registries, so the bitmap and the icon
        // cannot differ.
        const QImage drag = PbDragImage();
        FORegisterPictogramBitmap(kPbDragBitmap, drag);
        FORegisterPictogramIcon(kPbDragBitmap, drag);
        // The scheduler's buttons: 16 x 16 pictures, which the buttons, 14 dialog units high,
        // show left of their captions; the small folder buttons have no caption.
        constexpr int cx = 16, cy = 16;
        // The flag picks the shape of the space: true gives arrows, crosses and other signs a
        // centred square, false lets the copy and folder pictures fill the whole inset rectangle.
        FORegisterPictogramBitmap(143, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::Reset(p, r); }));
        FORegisterPictogramBitmap(145, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::BlockArrow(p, r, true, fopg::kBlue); }));
        FORegisterPictogramBitmap(146, PbButton(cx, cy, false, [](QPainter& p, const QRectF& r) { fopg::Copy(p, r); }));
        // 151 and 152 carry the same small folder, but each id needs its own registration.
        FORegisterPictogramBitmap(151, PbButton(14, 12, false, [](QPainter& p, const QRectF& r) { fopg::Folder(p, r, fopg::kFolder, false); }));
        FORegisterPictogramBitmap(152, PbButton(14, 12, false, [](QPainter& p, const QRectF& r) { fopg::Folder(p, r, fopg::kFolder, false); }));
        FORegisterPictogramBitmap(153, PbButton(cx, cy, false, [](QPainter& p, const QRectF& r) { fopg::Folder(p, r, fopg::kFolder, true); }));
        FORegisterPictogramBitmap(154, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::Cross(p, r); }));
        FORegisterPictogramBitmap(155, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::BlockArrow(p, r, false, fopg::kBlue); }));
        FORegisterPictogramBitmap(156, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::Pencil(p, r); }));
        FORegisterPictogramBitmap(158, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::Play(p, r); }));
        FORegisterPictogramBitmap(159, PbButton(cx, cy, true, [](QPainter& p, const QRectF& r) { fopg::Plus(p, r); }));
        // The File view pages' strips: each button's picture, 32 x 32 on a clear ground, in
        // button order.
        for (const CQVBackstageCommandPage::Layout* pLayout :
             {&CQVBackstageInfo::GetPageLayout(), &CQVBackstagePrint::GetPageLayout(),
              &CQVBackstageSave::GetPageLayout(), &CQVBackstageHelp::GetPageLayout()}) {
            // One cell of 32 pixels for each row of the page's layout: six rows make a strip of
            // 192 x 32.
            QImage strip(32 * static_cast<int>(pLayout->rows.size()), 32, QImage::Format_ARGB32);
            // A new QImage holds undefined pixels, so the ground must be cleared before anything
            // is painted.
            strip.fill(Qt::transparent);
            QPainter p(&strip);
            for (const CQVBackstageCommandPage::Row& row : pLayout->rows) {
                // The picture comes from the row's command, so a page button and the command's own
                // icon look alike.
                FODrawPictogram(p, ProcessorCommandPicture(row.nCommandID), 32);
                // The shifts add up, so every picture is drawn at the origin of its own cell: the
                // third row lands at x = 64.
                p.translate(32, 0);
            }
            // Painting has to be finished before the strip is read and encoded.
            p.end();
            const QByteArray png = FOPngBytes(strip);
            // The strip is filed under the number the layout itself names, so a new number there
            // needs no change here.
            AfxRegisterResource(u"PNG", pLayout->nIconStrip, png.constData(), static_cast<std::size_t>(png.size()));
        }
        // The windows' icons on a clear ground: the Quick Help pane's Home, Forward and Back
        // buttons, the Welcome dialog's buttons and list items, the document properties' tabs,
        // the File view's template folder tabs and the sample dialog's lists.
        using K = FOPictogram;
        using B = FOPictogramBadge;
        // Each entry is the icon's id, its picture and its side in pixels; a spec with one value
        // has no badge. Three ids come from the window classes themselves and follow a change
        // there.
        const struct {
            UINT nId;
            FOPictogramSpec spec;
            int n;
        } icons[] = {
            {3452, {K::Home}, 16},          {3453, {K::Next}, 16},         {3454, {K::Previous}, 16},
            {3411, {K::Open, B::Clock}, 32}, {3413, {K::Page, B::Plus}, 32}, {3414, {K::Open}, 32},
            {3415, {K::Records, B::Star}, 32}, {3416, {K::Page, B::Star}, 32}, {3469, {K::Page, B::Gear}, 16},
            {3471, {K::Shield}, 16},        {3634, {K::Speech}, 16},       {CQVBackstageTemp::kFolderTabIcon, {K::Records}, 32},
            {CWelcomeDlg::kItemIconID, {K::Page}, 16}, {COpenSampleDlg::kCategoryIconID, {K::Open}, 16},
        };
        for (const auto& icon : icons)
            FORegisterWindowIcon(icon.nId, icon.spec, icon.n);
        // The value has no meaning; the static merely needs something to be initialised with.
        return true;
    }();
    (void)s_bDone;
}
// Builds the icon anew on each call and does not depend on RegisterProcessorBitmaps having run.
QIcon ProcessorCommandIcon(UINT nID) { return FOPictogramIcon(ProcessorCommandPicture(nID)); }

/*
 * Shows the pages of a print job on a grey ground and fits out the bar above them. Creation posts
 * a message to the view itself; when that arrives, SetUpBar replaces the bar's plain buttons with
 * image buttons and inserts a disabled list that names the default printer. The map from command
 * to image index is the state shared by the set-up, the update handler and ShowButtonImage, so an
 * index must be stored there before the button is refreshed. OnDraw works apart from the bar: it
 * asks the base class for page images, scales them by the zoom and lays them out from left to
 * right.
 */
#include "pxpreviewview.h"

#include "controls/comboboxes.h"
#include "controls/imagebutton.h"
#include "dc.h"
#include "gdiobj.h"
#include "printercaps.h"
#include "view/fodrawview.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNCREATE(CFOPreviewView, CPreviewView)

BEGIN_MESSAGE_MAP(CFOPreviewView, CPreviewView)
    ON_UPDATE_COMMAND_UI(ID_PREVIEW_NUMPAGE, &CFOPreviewView::OnUpdateNumPageChange)
END_MESSAGE_MAP()

namespace {

constexpr int kImageWidth = 20, kImageHeight = 15;
// Must be the same colour PvButtonStrip fills its ground with, as PvButtonIcon clears only exact
// matches.
constexpr COLORREF kImageMask = RGB(255, 0, 255);

// The bar's eight images, 20 x 15 on magenta: print, next, previous, two pages, one page,
// zoom in, zoom out, close.
QImage PvButtonStrip()
{
    // Image n covers x from 20n to 20n + 19, so image 3 starts at x = 60. A shape that leaves its
    // cell would show up in the neighbouring button.
    QImage img(8 * kImageWidth, kImageHeight, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    QPainter p(&img);
    // Smoothed edges would blend ink with magenta; such pixels no longer equal the mask colour and
    // would stay as a coloured fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(40, 40, 40), paper(255, 255, 255), blue(40, 90, 170);
    const auto at = [](int n) { return n * kImageWidth; };
    const auto page = [&](int x, int y, int w, int h) {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(x, y, w, h);
    };
    // 0 printer
    p.setPen(ink);
    p.setBrush(paper);
    p.drawRect(at(0) + 6, 1, 8, 5);
    p.setBrush(QColor(190, 190, 190));
    p.drawRect(at(0) + 2, 6, 16, 6);
    p.setBrush(paper);
    p.drawRect(at(0) + 5, 10, 10, 4);
    // 1 next, 2 previous: a filled triangle
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygon({QPoint(at(1) + 6, 2), QPoint(at(1) + 14, 7), QPoint(at(1) + 6, 12)}));
    p.drawPolygon(QPolygon({QPoint(at(2) + 14, 2), QPoint(at(2) + 6, 7), QPoint(at(2) + 14, 12)}));
    // 3 two pages, 4 one page
    page(at(3) + 2, 2, 7, 10);
    page(at(3) + 11, 2, 7, 10);
    page(at(4) + 6, 2, 8, 10);
    // 5 zoom in, 6 zoom out: a lens with plus or minus
    for (int n : {5, 6}) {
        p.setPen(QPen(ink, 1));
        p.setBrush(paper);
        p.drawEllipse(at(n) + 3, 1, 10, 10);
        p.setPen(QPen(ink, 2));
        p.drawLine(at(n) + 12, 10, at(n) + 16, 13);
        p.setPen(QPen(blue, 1));
        p.drawLine(at(n) + 5, 6, at(n) + 11, 6);
        if (n == 5)
            p.drawLine(at(n) + 8, 3, at(n) + 8, 9);
    }
    // 7 close: a cross
    p.setPen(QPen(QColor(180, 30, 30), 2));
    p.drawLine(at(7) + 5, 3, at(7) + 14, 12);
    p.drawLine(at(7) + 14, 3, at(7) + 5, 12);
    return img;
}

// The icon of image n of the list, the mask colour transparent; icons live for the run, as
// those of the resources do.
HICON PvButtonIcon(const CImageList& images, int nImage)
{
    // Keyed by the image index alone, so all views share one set of icons. The address of a cached
    // icon stays the same as the map grows, which lets ShowButtonImage compare handles.
    static std::map<int, std::unique_ptr<QIcon>> icons;
    if (const auto it = icons.find(nImage); it != icons.end())
        return it->second.get();
    CBitmap bitmap;
    // A failed copy is not cached, so the next call for the same index tries again.
    if (!images.CopyImage(nImage, bitmap) || !bitmap.GetImage())
        return nullptr;
    QImage img = bitmap.GetImage()->convertToFormat(QImage::Format_ARGB32);
    // COLORREF and QRgb order their channels differently, so the mask is rebuilt channel by
    // channel. The comparison below drops the alpha byte, which is 0xff in opaque pixels.
    const QRgb mask = qRgb(GetRValue(kImageMask), GetGValue(kImageMask), GetBValue(kImageMask));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (mask & 0xffffff))
                img.setPixel(x, y, qRgba(0, 0, 0, 0));
    return (icons[nImage] = std::make_unique<QIcon>(QPixmap::fromImage(img))).get();
}

// The bar's commands and the image each shows first.
constexpr std::pair<UINT, int> kPvButtons[] = {{ID_PREVIEW_PRINT, 0},  {ID_PREVIEW_NEXT, 1},   {ID_PREVIEW_PREV, 2},
                                               {ID_PREVIEW_NUMPAGE, 3}, {ID_PREVIEW_ZOOMIN, 5}, {ID_PREVIEW_ZOOMOUT, 6},
                                               {ID_PREVIEW_CLOSE, 7}};

}  // namespace

// Each printer adds one entry to all four lists, an empty one where nothing is looked up, so that
// one index is valid in each of them. The driver name is fetched but not kept.
FOPreviewPrinterList::FOPreviewPrinterList()
{
    CStringArray names;
    EnumPrinterNames(names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CString strPort, strDriver;
        GetPrinterPortAndDriver(names[i], strPort, strDriver);
        m_arNames.Add(names[i]);
        m_arShareNames.Add(CString());
        m_arLocations.Add(CString());
        m_arPorts.Add(strPort);
    }
    m_nCount = static_cast<int>(m_arNames.GetSize());
}

CString FOPreviewPrinterList::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? m_arNames[nIndex] : CString(u"Error");
}

CFOPreviewView::CFOPreviewView() = default;

// Defined here because the header only forward-declares the combo box, and unique_ptr needs the
// complete type to delete it. The box goes before the other members and the base class.
CFOPreviewView::~CFOPreviewView() { m_pPrinterBox.reset(); }

int CFOPreviewView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CPreviewView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Posted, not called directly, so that the bar is fitted out from the message loop and not in
    // the middle of the window's creation. A failed creation posts nothing.
    PostMessage(WM_FO_PREVIEW_READY);
    return 0;
}

BOOL CFOPreviewView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_FO_PREVIEW_READY) {
        SetUpBar();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CPreviewView::OnWndMsg(message, wParam, lParam, pResult);
}

// Looked up afresh on each call and null when the printed view is no CFODrawView or has no bar, so
// callers must test the result.
CFOPreviewBar* CFOPreviewView::FindBar() const
{
    if (auto* pView = dynamic_cast<CFODrawView*>(GetPrintView()))
        if (CFOPreviewBar* pBar = pView->GetPreviewBar())
            return pBar;
    return nullptr;
}

CString CFOPreviewView::GetDefaultPrinterText()
{
    CString strName;
    GetDefaultPrinterName(strName);
    return strName.IsEmpty() ? CString(u"Failed") : strName;
}

int CFOPreviewView::GetButtonImage(UINT nCommand) const
{
    const auto it = m_buttonImages.find(nCommand);
    return it == m_buttonImages.end() ? -1 : it->second;
}

// Can be called again: buttons that are already flat only get their image refreshed, the printer
// box is kept and its list is refilled.
BOOL CFOPreviewView::SetUpBar()
{
    CFOPreviewBar* pBar = FindBar();
    if (!pBar || !pBar->GetSafeHwnd())
        return FALSE;
    if (!m_images.GetSafeHandle()) {
        // A program may supply the images itself; else the bar's own.
        CBitmap probe;
        // The probe only asks whether the bitmap id can already be loaded. Either way the image
        // list is then created from that same id.
        if (!probe.LoadBitmap(kButtonBitmap))
            GdiRegisterBitmapResource(kButtonBitmap, PvButtonStrip());
        m_images.Create(kButtonBitmap, kImageWidth, 1, kImageMask);
    }
    for (const auto& [nCommand, nImage] : kPvButtons) {
        CButton* pPlain = pBar->GetButton(nCommand);
        if (!pPlain)
            continue;
        // Stored before the button is touched, because ShowButtonImage reads the index from this
        // map.
        m_buttonImages[nCommand] = nImage;
        // The bar's buttons become flat image buttons with the hover cursor, in the same place.
        if (auto* pFlat = dynamic_cast<CFOFlatImageButton*>(pPlain)) {
            ShowButtonImage(nCommand);
            continue;
        }
        CRect rc;
        pPlain->GetWindowRect(&rc);
        pBar->ScreenToClient(&rc);
        auto pFlat = std::make_unique<CFOFlatImageButton>();
        // The new button takes over the enabled state of the one it replaces.
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | (pPlain->IsWindowEnabled() ? 0 : WS_DISABLED);
        // If creation fails, the plain button stays on the bar and the new object is freed here.
        if (!pFlat->Create(pPlain->GetWindowText(), dwStyle, rc, pBar, nCommand))
            continue;
        pFlat->SetCursorId(kHoverCursor);
        // The bar takes the button over and pFlat is empty afterwards, so ShowButtonImage finds
        // the button again by its command.
        pBar->AdoptButton(nCommand, std::move(pFlat));
        ShowButtonImage(nCommand);
    }
    // Done once only, as each pass moves the buttons by 204 pixels. With Print ending at x = 60
    // the list spans 64 to 264, and a button at 62 moves to 266.
    if (!m_pPrinterBox) {
        // Second on the bar, after Print: the buttons after it make room.
        constexpr int kListWidth = 200, kGap = 4;
        int nLeft = kGap;
        if (CButton* pPrint = pBar->GetButton(ID_PREVIEW_PRINT)) {
            CRect rcPrint;
            pPrint->GetWindowRect(&rcPrint);
            pBar->ScreenToClient(&rcPrint);
            nLeft = rcPrint.right + kGap;
            for (const auto& [nCommand, nImage] : kPvButtons)
                if (CButton* pButton = nCommand == ID_PREVIEW_PRINT ? nullptr : pBar->GetButton(nCommand)) {
                    CRect rc;
                    pButton->GetWindowRect(&rc);
                    pBar->ScreenToClient(&rc);
                    rc.OffsetRect(kListWidth + kGap, 0);
                    pButton->MoveWindow(&rc);
                }
        }
        m_pPrinterBox = std::make_unique<CFOPFlatComboBox>();
        // Disabled: it shows the printer, and a choice there would change nothing.
        if (!m_pPrinterBox->Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | CBS_DROPDOWNLIST | WS_VSCROLL,
                                   CRect(nLeft, 2, nLeft + kListWidth, 200), pBar, kPrinterListID)) {
            m_pPrinterBox.reset();
            return FALSE;
        }
        // One line high: the list drops below it.
        if (QWidget* w = m_pPrinterBox->GetWidget())
            w->resize(kListWidth, std::min(w->sizeHint().height(), 22));
    }
    // Emptied first so that a repeated call does not list the printers twice. The names are those
    // read when the view was constructed.
    m_pPrinterBox->ResetContent();
    for (int i = 0; i < m_printers.GetCount(); ++i)
        m_pPrinterBox->AddString(m_printers.GetAt(i).GetString());
    // A default name that is not in the list, such as "Failed", finds no entry and leaves the box
    // without a selection.
    m_pPrinterBox->SetCurSel(m_pPrinterBox->FindStringExact(-1, GetDefaultPrinterText().GetString()));
    return TRUE;
}

void CFOPreviewView::ShowButtonImage(UINT nCommand)
{
    CFOPreviewBar* pBar = FindBar();
    auto* pButton = pBar ? dynamic_cast<CFOFlatImageButton*>(pBar->GetButton(nCommand)) : nullptr;
    const int nImage = GetButtonImage(nCommand);
    if (!pButton || nImage < 0)
        return;
    HICON hIcon = PvButtonIcon(m_images, nImage);
    // The update handler comes through here repeatedly; icons are cached, so an equal handle means
    // an equal image and the button need not be set again.
    if (pButton->GetIcon() != hIcon)
        pButton->SetIcon(kImageWidth, kImageHeight, hIcon, TRUE);
    pButton->SetCursorId(kHoverCursor);
}

void CFOPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI)
{
    // Any zoom other than 0 counts as one page, whatever GetPagesShown() says. One page gives
    // image 4, more give image 3.
    const UINT nShown = GetZoom() != 0 ? 1 : GetPagesShown();
    m_buttonImages[ID_PREVIEW_NUMPAGE] = nShown == 1 ? 4 : 3;
    ShowButtonImage(ID_PREVIEW_NUMPAGE);
    CPreviewView::OnUpdateNumPageChange(pCmdUI);
}

void CFOPreviewView::OnDraw(CDC* pDC)
{
    if (!pDC || !GetPrintInfo())
        return;
    // The whole window behind the pages, wherever the scroll origin put them.
    CRect rc;
    GetClientRect(&rc);
    pDC->DPtoLP(&rc);
    pDC->FillSolidRect(&rc, RGB(128, 128, 128));
    // Only canvas views print into the preview; any other shows empty pages.
    const BOOL bContent = dynamic_cast<CFODrawView*>(GetPrintView()) != nullptr;
    // The scale is counted in halves so that whole numbers suffice: a page 800 pixels wide is
    // drawn 400 wide at zoom 0, 800 at zoom 1 and 1600 above that.
    const int nScale = GetZoom() == 0 ? 1 : (GetZoom() == 1 ? 2 : 4);
    CPen frame(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
    CPen shadow(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
    int x = 10;
    for (UINT i = 0; i < GetPagesShown(); ++i) {
        const QImage page = RenderPage(GetCurrentPage() + i);
        if (page.isNull()) {
            // The first page cannot be shown: one page back.
            if (i == 0 && GetCurrentPage() > 1)
                OnPrevPage();
            break;
        }
        const int w = page.width() * nScale / 2, h = page.height() * nScale / 2;
        const CRect rcPage(x, 10, x + w, 10 + h);
        // This ground stays visible when there is no content to draw over it.
        pDC->FillSolidRect(&rcPage, RGB(240, 240, 240));
        if (bContent)
            if (QPainter* p = pDC->GetPainter()) {
                // The painter is used directly and takes device coordinates, so the corner is
                // converted first. The width and height go in unconverted, which presumes one
                // logical unit per pixel.
                CPoint org(rcPage.left, rcPage.top);
                pDC->LPtoDP(&org);
                p->drawImage(QRect(org.x, org.y, w, h), page);
            }
        // Only the first SelectObject result is kept; it is the pen from before the frame, and it
        // must be back in place before the two local pens are destroyed.
        CPen* pOld = pDC->SelectObject(&frame);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&rcPage);
        pDC->SelectObject(&shadow);
        // The shadow runs one unit outside the right and bottom edges and starts 3 units in from
        // the corners, which makes the page look raised.
        pDC->MoveTo(rcPage.right + 1, rcPage.top + 3);
        pDC->LineTo(rcPage.right + 1, rcPage.bottom + 1);
        pDC->MoveTo(rcPage.left + 3, rcPage.bottom + 1);
        pDC->LineTo(rcPage.right + 1, rcPage.bottom + 1);
        pDC->SelectObject(pOld);
        // Ten units separate the pages: a first page 400 wide spans 10 to 410 and the second
        // starts at 420.
        x += w + 10;
    }
}

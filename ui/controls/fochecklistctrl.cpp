// The check list control and its flat header.
#include "controls/fochecklistctrl.h"

#include "controls.h"
#include "dc.h"
#include "dc/fobufferdc.h"
#include "exception.h"
#include "gdiobj.h"

#include <QEvent>
#include <QFontInfo>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <new>

// Draws a Qt tree widget as a report list with check boxes in its cells and column headers. Attach
// puts a delegate and event filters on the widget, and these turn Qt's paints and presses into
// calls on the list and header objects, which draw through a CDC into an off-screen bitmap. Cell
// state lives in a heap vector whose pointer is the row's item data, while texts and selection
// stay in the widget. A press changes the cell, tells the parent, then refreshes the column's
// header image; a header click goes from the header to the cells. Columns must exist before rows
// are inserted, because a row's record gets its size at insertion.
IMPLEMENT_DYNCREATE(CFOPHeaderCtrl, CObject)
IMPLEMENT_DYNAMIC(CFOCheckListCtrl, CListCtrl)

const UINT WM_FOPLISTCTRL_CHECKBOX_CLICKED = RegisterWindowMessage(u"WM_FOPLISTCTRL_CHECKBOX_CLICKED");

namespace {

constexpr int kClRowImage = 2;              // the layer symbol in front of every name
// Captions read through GetItem are cut to this many UTF-16 units.
constexpr int kClHeaderTextMax = 160;

using ClRow = std::vector<FOCheckListCell>;

// Null both when the window has no widget and when the widget is not a tree, so callers test the
// result before using it.
QTreeWidget* ClTree(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }

// Draws into an off-screen bitmap of the rectangle's size, then onto the widget at it. The
// bitmap's DC has the font of the window given, as the window's own DC would.
template <class Fn>
void ClPaintBuffered(QPainter& p, const QRect& r, const QWidget* pFontOf, Fn&& fn)
{
    CDC dc;
    CBitmap bmp;
    // An empty rectangle or a failed bitmap draws nothing at all, and fn is not called.
    if (r.isEmpty() || !dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(r.width(), r.height(), 1, 32, nullptr))
        return;
    CBitmap* pOld = dc.SelectObject(&bmp);
    CFont font;
    CFont* pOldFont = nullptr;
    if (pFontOf) {
        // A new memory DC does not know the widget's font, so the font is rebuilt here from the
        // widget's description. If that fails, the DC keeps its default font and the drawing still
        // goes on.
        LOGFONT lf{};
        AfxGetWidgetLogFont(pFontOf, lf);
        if (font.CreateFontIndirect(&lf))
            pOldFont = dc.SelectObject(&font);
    }
    // The callback gets a rectangle that starts at 0,0 whatever the place of r on the widget. A
    // cell at 40,69 is drawn at the origin, and drawImage below moves the result to 40,69.
    fn(&dc, CRect(0, 0, r.width(), r.height()));
    if (pOldFont)
        dc.SelectObject(pOldFont);
    // The font and the bitmap are taken out of the DC before they are destroyed, since a GDI
    // object must not be deleted while it is selected.
    dc.SelectObject(pOld);
    if (const QImage* img = bmp.GetImage())
        p.drawImage(r.topLeft(), *img);
}

// An image of the list drawn at the point, with the list's mask colour replaced by the back
// colour for the time of the drawing.
void ClDrawImage(CDC* pDC, CImageList* pList, int nImage, CPoint pt, const CRect& rcClip, COLORREF crBack)
{
    CBitmap bmp;
    if (!pList || !pList->CopyImage(nImage, bmp) || !bmp.GetImage())
        return;
    // A copy in a 32-bit format lets setPixel write any colour, whatever the depth of the source,
    // and leaves the list's own image untouched.
    QImage img = bmp.GetImage()->convertToFormat(QImage::Format_RGB32);
    const COLORREF crMask = pList->GetMaskColor();
    // The alpha byte is cut off here and in the comparison below, so that the mask test looks at
    // red, green and blue alone.
    const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask)) & 0xFFFFFF;
    const QRgb back = qRgb(GetRValue(crBack), GetGValue(crBack), GetBValue(crBack));
    if (pList->HasMask())
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == key)
                    img.setPixel(x, y, back);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rcClip.PtInRect(CPoint(pt.x + x, pt.y + y)))
                pDC->SetPixelV(pt.x + x, pt.y + y, RGB(qRed(img.pixel(x, y)), qGreen(img.pixel(x, y)), qBlue(img.pixel(x, y))));
}

}  // namespace

// These two have no initialiser in the struct because the system colours are looked up at run
// time, when the cell is made.
FOCheckListCell::FOCheckListCell() : crText(GetSysColor(COLOR_WINDOWTEXT)), crBack(GetSysColor(COLOR_WINDOW)) {}

// ---------------------------------------------------------------------------------------
// The header

class CFOPHeaderCtrl::Painter : public QObject {
public:
    explicit Painter(CFOPHeaderCtrl* pHeader) : m_pHeader(pHeader) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::Paint)
            return false;
        auto* w = static_cast<QWidget*>(obj);
        QPainter p(w);
        ClPaintBuffered(p, w->rect(), nullptr, [this](CDC* pDC, const CRect& rc) { m_pHeader->Paint(pDC, rc); });
        // Answering true stops the event here; otherwise Qt would paint its own sections over the
        // result.
        return true;
    }

private:
    CFOPHeaderCtrl* m_pHeader;
};

CFOPHeaderCtrl::CFOPHeaderCtrl() : m_crHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)) {}

// The header viewport may already be gone, in which case m_pHeader was cleared by the destroyed
// connection and the filter needs no removal. Deleting the painter also ends that connection,
// since the painter is its context object, so the lambda cannot run with a dead this.
CFOPHeaderCtrl::~CFOPHeaderCtrl()
{
    if (m_pHeader && m_pPainter)
        m_pHeader->removeEventFilter(m_pPainter);
    delete m_pPainter;
}

// Works on the viewport of the QHeaderView, because that is the widget that receives the paint
// events. The QHeaderView itself is reached later as the viewport's parent. A second call while a
// header is attached answers FALSE and changes nothing.
BOOL CFOPHeaderCtrl::SubclassHeader(QWidget* pListWidget)
{
    auto* t = qobject_cast<QTreeWidget*>(pListWidget);
    if (!t || !t->header() || m_pHeader)
        return FALSE;
    m_pHeader = t->header()->viewport();
    m_pPainter = new Painter(this);
    m_pHeader->installEventFilter(m_pPainter);
    QObject::connect(t->header()->viewport(), &QObject::destroyed, m_pPainter, [this] { m_pHeader = nullptr; });
    return TRUE;
}

// Grows the side table of images, bitmaps and formats to the number of sections; it does not
// shrink. New entries have image 0, no bitmap and HDF_STRING. The cast is there because the const
// GetItem also has to be able to fill the table.
void CFOPHeaderCtrl::EnsureItems(int nCount) const
{
    auto& items = const_cast<std::vector<ItemExtra>&>(m_items);
    if (static_cast<int>(items.size()) < nCount)
        items.resize(static_cast<size_t>(nCount));
}

// Counts the sections of the Qt header, so the result is 0 until SubclassHeader has succeeded and
// again once the widget is destroyed.
int CFOPHeaderCtrl::GetItemCount() const
{
    auto* hv = m_pHeader ? qobject_cast<QHeaderView*>(m_pHeader->parentWidget()) : nullptr;
    return hv ? hv->count() : 0;
}

// Puts an item together from two sources: width, caption and alignment come from Qt, while image,
// bitmap and the other format bits come from m_items. nIndex is the logical section, which stays
// the same when the user moves columns. All fields are filled whatever mask the caller passes.
BOOL CFOPHeaderCtrl::GetItem(int nIndex, HDITEM* pItem) const
{
    auto* hv = m_pHeader ? qobject_cast<QHeaderView*>(m_pHeader->parentWidget()) : nullptr;
    if (!hv || !pItem || nIndex < 0 || nIndex >= hv->count())
        return FALSE;
    // Must come before the reference below is taken, since growing the vector may move its
    // elements.
    EnsureItems(hv->count());
    const ItemExtra& x = m_items[static_cast<size_t>(nIndex)];
    pItem->cxy = hv->sectionSize(nIndex);
    pItem->iImage = x.iImage;
    pItem->pBitmap = x.pBitmap;
    pItem->fmt = x.fmt;
    pItem->strText.Empty();
    if (auto* t = qobject_cast<QTreeWidget*>(hv->parentWidget())) {
        const QString s = t->headerItem()->text(nIndex).left(kClHeaderTextMax);
        pItem->strText = CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
        const Qt::Alignment a = Qt::Alignment(t->headerItem()->textAlignment(nIndex));
        // The alignment bits stored by SetItem are replaced by those of the Qt header item. A
        // stored HDF_STRING with a right-aligned Qt item gives 0x4000 | 0x0001 = 0x4001.
        pItem->fmt = (x.fmt & ~(HDF_RIGHT | HDF_CENTER)) | ((a & Qt::AlignRight) ? HDF_RIGHT : (a & Qt::AlignHCenter) ? HDF_CENTER : HDF_LEFT);
    }
    pItem->mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE | (x.pBitmap ? HDI_BITMAP : 0);
    return TRUE;
}

// Stores just the fields named in the mask, so SetHeaderCheck can change the image without
// touching bitmap or format. Captions and widths are not taken from here; they belong to the Qt
// header.
BOOL CFOPHeaderCtrl::SetItem(int nIndex, const HDITEM* pItem)
{
    if (!pItem || nIndex < 0 || nIndex >= GetItemCount())
        return FALSE;
    EnsureItems(GetItemCount());
    ItemExtra& x = m_items[static_cast<size_t>(nIndex)];
    if (pItem->mask & HDI_IMAGE)
        x.iImage = pItem->iImage;
    if (pItem->mask & HDI_BITMAP)
        x.pBitmap = pItem->pBitmap;
    if (pItem->mask & HDI_FORMAT)
        x.fmt = pItem->fmt;
    Invalidate();
    return TRUE;
}

BOOL CFOPHeaderCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    auto* hv = m_pHeader ? qobject_cast<QHeaderView*>(m_pHeader->parentWidget()) : nullptr;
    if (!hv || !lpRect || nIndex < 0 || nIndex >= hv->count())
        return FALSE;
    // The position is relative to the viewport and so already includes horizontal scrolling; it
    // can be negative for a section scrolled off to the left.
    const int x = hv->sectionViewportPosition(nIndex);
    *lpRect = CRect(x, 0, x + hv->sectionSize(nIndex), hv->height());
    return TRUE;
}

// Keeps the pointer without taking ownership and returns the previous one. The size is cached for
// DrawItemContent; with no list or no handle it is 0 by 0.
CImageList* CFOPHeaderCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* pOld = m_pImageList;
    m_pImageList = pImageList;
    const CSize sz = pImageList && pImageList->GetSafeHandle() ? pImageList->GetImageSize() : CSize(0, 0);
    m_nImageWidth = sz.cx;
    m_nImageHeight = sz.cy;
    Invalidate();
    return pOld;
}

void CFOPHeaderCtrl::OnSysColorChange()
{
    m_crHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    Invalidate();
}

void CFOPHeaderCtrl::Invalidate()
{
    if (m_pHeader)
        m_pHeader->update();
}

// The return value tells Paint who owns *ppBuffer: 1 means a new object that Paint must delete, 0
// means the paint DC itself, which it must leave alone. An override has to keep to this.
int CFOPHeaderCtrl::CreatePaintBuffer(CDC* pPaintDC, const CRect& rcClient, CDC** ppBuffer)
{
    try {
        *ppBuffer = new FOBufferDC(pPaintDC, rcClient);
        return 1;
    } catch (CResourceException&) {
        *ppBuffer = pPaintDC;
        return 0;
    }
}

void CFOPHeaderCtrl::Paint(CDC* pPaintDC, const CRect& rcClient)
{
    CDC* pDC = nullptr;
    const int bBuffer = CreatePaintBuffer(pPaintDC, rcClient, &pDC);
    CRect rcClip;
    if (pDC->GetClipBox(&rcClip) != ERROR) {
        pDC->FillSolidRect(&rcClip, GetSysColor(COLOR_BTNFACE));
        CPen penHi, penShadow;
        penHi.CreatePen(PS_SOLID, 1, m_crHighlight);
        penShadow.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        // The state is saved before any pen or font is selected. RestoreDC at the end then takes
        // them all out of the DC before the local objects are destroyed.
        const int nSaved = pDC->SaveDC();
        auto* hv = m_pHeader ? qobject_cast<QHeaderView*>(m_pHeader->parentWidget()) : nullptr;
        // The captions are written in the header's font.
        CFont font;
        LOGFONT lf{};
        AfxGetWidgetLogFont(hv, lf);
        if (hv && font.CreateFontIndirect(&lf))
            pDC->SelectObject(&font);
        // DrawItemContent reads this colour back with GetBkColor to fill the masked parts of the
        // header images.
        pDC->SetBkColor(GetSysColor(COLOR_BTNFACE));
        pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
        const int nCount = GetItemCount();
        int nTotal = 0;
        for (int nPos = 0; nPos < nCount; ++nPos) {
            // The loop runs in visual order from left to right, but items are stored and asked for
            // by logical index. If the user has dragged column 2 to the front, position 0 gives
            // index 2.
            const int nIndex = hv ? hv->logicalIndex(nPos) : nPos;
            HDITEM item;
            CRect rc;
            if (!GetItem(nIndex, &item) || !GetItemRect(nIndex, &rc))
                continue;
            nTotal += item.cxy;
            if (item.fmt & HDF_OWNERDRAW) {
                DRAWITEMSTRUCT dis;
                dis.CtlType = 100;  // ODT_HEADER
                dis.itemID = static_cast<UINT>(nIndex);
                dis.itemAction = 1;  // ODA_DRAWENTIRE
                dis.hDC = pDC;
                dis.rcItem = rc;
                DrawItem(&dis);
            } else {
                // The margin is taken off for the content alone and put back afterwards, because
                // the separator below is placed from the full rectangle.
                rc.DeflateRect(m_nMargin, 0);
                DrawItemContent(pDC, rc.left, rc.top, rc.right, rc.bottom, item);
                rc.InflateRect(m_nMargin, 0);
            }
            // The separator is two lines, shadow on the item's last pixel column and highlight on
            // the next item's first. For an item from 0 to 100 they lie at x = 99 and x = 100. The
            // last item gets none.
            if (nPos + 1 < nCount) {
                pDC->SelectObject(&penShadow);
                pDC->MoveTo(rc.right - 1, rc.top + 2);
                pDC->LineTo(rc.right - 1, rc.bottom - 2);
                pDC->SelectObject(&penHi);
                pDC->MoveTo(rc.right, rc.top + 2);
                pDC->LineTo(rc.right, rc.bottom - 2);
            }
        }
        if (nTotal > 0)
            pDC->Draw3dRect(rcClient.left, rcClient.top, nTotal, rcClient.Height(), m_crHighlight, GetSysColor(COLOR_BTNSHADOW));
        pDC->RestoreDC(nSaved);
    }
    if (bBuffer)
        delete pDC;
}

// Lays the item out from the outside in: the image takes space at the left, the bitmap at the
// right, and the caption gets what remains. A 10 pixel section less a margin of 6 on both sides
// has width -2, so the width tests let nothing be drawn.
void CFOPHeaderCtrl::DrawItemContent(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, const HDITEM& item)
{
    CRect rc(nLeft, nTop, nRight, nBottom);
    // Index 0 stands for no image, which is also the default of a new item; GetHeaderCheck's
    // callers rely on the same meaning.
    if (item.iImage != 0 && m_pImageList && rc.Width() > 0) {
        // Centred vertically: in a header 24 high, an image 16 high starts at 12 - 8 = 4.
        const CPoint pt(rc.left, (rc.top + rc.bottom) / 2 - m_nImageHeight / 2);
        ClDrawImage(pDC, m_pImageList, item.iImage, pt, CRect(rc.left, rc.top, rc.left + std::min<LONG>(rc.Width(), m_nImageWidth), rc.bottom),
                    pDC->GetBkColor());
        rc.left += m_nImageWidth + m_nMargin;
    }
    if ((item.fmt & HDF_BITMAP) && item.pBitmap) {
        BITMAP bm{};
        item.pBitmap->GetBitmap(&bm);
        // A bitmap wider than the space left is dropped whole rather than cut, and the caption
        // then keeps the full width.
        if (bm.bmWidth <= rc.Width()) {
            CDC mem;
            mem.CreateCompatibleDC(pDC);
            CBitmap* pOld = mem.SelectObject(item.pBitmap);
            pDC->BitBlt(rc.right - bm.bmWidth, (rc.top + rc.bottom) / 2 - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, &mem, 0, 0, SRCCOPY);
            mem.SelectObject(pOld);
            rc.right -= bm.bmWidth + m_nMargin;
        }
    }
    pDC->SetTextColor(RGB(0, 0, 255));
    if (rc.Width() > 0 && !item.strText.IsEmpty() && (item.fmt & HDF_STRING)) {
        const UINT nAlign = (item.fmt & HDF_CENTER) ? DT_CENTER : (item.fmt & HDF_RIGHT) ? DT_RIGHT : DT_LEFT;
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(item.strText, &rc, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | nAlign);
    }
}

// ---------------------------------------------------------------------------------------
// The list

// Draws the cells, measures the rows, and takes the presses and the empty list's paint.
class CFOCheckListCtrl::Painter : public QStyledItemDelegate {
public:
    Painter(CFOCheckListCtrl* pList, QObject* parent) : QStyledItemDelegate(parent), m_pList(pList) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        ClPaintBuffered(*p, option.rect, m_pList->GetWidget(),
                        [&](CDC* pDC, const CRect& rc) { m_pList->DrawCell(pDC, index.row(), index.column(), rc); });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The height is the same for every row, as setUniformRowHeights in Attach requires; the
        // width is still Qt's own.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_pList->GetRowHeight());
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (me->button() != Qt::LeftButton)
                return false;
            const CPoint pt(static_cast<int>(me->position().x()), static_cast<int>(me->position().y()));
            // The two answers are opposite: FALSE from the list means that the press must go no
            // further, while true from a filter means that the event is consumed.
            if (ev->type() == QEvent::MouseButtonPress)
                return !m_pList->OnCheckListButtonDown(MK_LBUTTON, pt);
            // A second click of a disabled row is as inert as the first.
            const int nRow = m_pList->RowAt(pt);
            const FOCheckListCell* pCell = m_pList->GetCell(nRow, 0);
            // Here the test on nRow comes first because GetCell also answers null for a point
            // below the last row, and such a click should still reach Qt.
            return nRow >= 0 && (!pCell || !pCell->bEnabled);
        }
        // With rows present the paint goes on to Qt, which calls the delegate for the cells. With
        // none there is no cell to draw, so the whole viewport is painted here.
        if (ev->type() == QEvent::Paint && m_pList->GetItemCount() == 0) {
            QPainter p(w);
            ClPaintBuffered(p, w->rect(), nullptr, [this](CDC* pDC, const CRect& rc) { m_pList->DrawEmptyText(pDC, rc); });
            return true;
        }
        return false;
    }

private:
    CFOCheckListCtrl* m_pList;
};

CFOCheckListCtrl::CFOCheckListCtrl() : m_crWindow(GetSysColor(COLOR_WINDOW)) {}

// The rows are freed first, while the widget can still be asked for their item data.
CFOCheckListCtrl::~CFOCheckListCtrl()
{
    FreeRows();
    // The widget outlives this object for a moment: it must not call back.
    if (QTreeWidget* t = ClTree(this); t && m_pPainter) {
        t->viewport()->removeEventFilter(m_pPainter);
        // The view does not own its delegate, so it is given a plain one before the painter is
        // deleted; otherwise a later paint would use a dangling pointer.
        t->setItemDelegate(new QStyledItemDelegate(t));
        delete m_pPainter;
    }
}

BOOL CFOCheckListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The hooks need an existing widget, so Attach follows the creation.
    if (!CListCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Attach();
    return TRUE;
}

BOOL CFOCheckListCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

void CFOCheckListCtrl::PreSubclassWindow() { Attach(); }

// May run more than once, since both the creation and the subclassing paths lead here.
// m_bHeaderAttached and m_pPainter each guard their own part, so nothing is hooked up twice.
void CFOCheckListCtrl::Attach()
{
    QTreeWidget* t = ClTree(this);
    if (!t)
        return;
    if (!m_bHeaderAttached && m_header.SubclassHeader(t))
        m_bHeaderAttached = 1;
    if (m_pPainter)
        return;
    // The tree is the painter's QObject parent, so a painter that is still there when the widget
    // dies is deleted with it.
    m_pPainter = new Painter(this, t);
    t->setItemDelegate(m_pPainter);
    t->viewport()->installEventFilter(m_pPainter);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setUniformRowHeights(true);
    t->header()->setSectionsClickable(true);
    // The connection belongs to the tree and can outlast this object. It therefore captures the
    // handle and looks the list up at each click; if the lookup or the cast gives null, the click
    // is ignored.
    const HWND h = GetSafeHwnd();
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t, [h](int nCol) {
        if (auto* self = dynamic_cast<CFOCheckListCtrl*>(CWnd::FromHandle(h)))
            self->OnColumnClick(nCol);
    });
}

// The records have to go before the window does, because afterwards the item data that holds their
// pointers can no longer be read.
BOOL CFOCheckListCtrl::DestroyWindow()
{
    FreeRows();
    return CListCtrl::DestroyWindow();
}

// Sets each item's data to 0 after deleting the record, so a second call deletes null pointers and
// does no harm. It runs from both DestroyWindow and the destructor.
void CFOCheckListCtrl::FreeRows()
{
    if (!ClTree(this))
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        delete reinterpret_cast<ClRow*>(GetItemData(i));
        SetItemData(i, 0);
    }
}

int CFOCheckListCtrl::RowAt(CPoint point) const
{
    QTreeWidget* t = ClTree(this);
    QTreeWidgetItem* it = t ? t->itemAt(QPoint(point.x, point.y)) : nullptr;
    return it ? t->indexOfTopLevelItem(it) : -1;
}

// The row's item data is taken to be a ClRow pointer, so nobody else may store a value there. The
// result is also null for a column beyond the record's size: a row inserted with 2 columns has no
// cell 2 even if a third column is added later. The pointer is good until the row is deleted.
FOCheckListCell* CFOCheckListCtrl::GetCell(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= GetItemCount() || nCol < 0)
        return nullptr;
    auto* pRow = reinterpret_cast<ClRow*>(GetItemData(nRow));
    return pRow && nCol < static_cast<int>(pRow->size()) ? &(*pRow)[static_cast<size_t>(nCol)] : nullptr;
}

int CFOCheckListCtrl::GetColumnCount() const { return m_header.GetItemCount(); }

int CFOCheckListCtrl::AddItem(int nRow, LPCTSTR lpszText)
{
    if (nRow < 0)
        return -1;
    return InsertRow(nRow, lpszText, GetSysColor(COLOR_WINDOWTEXT), m_crWindow);
}

int CFOCheckListCtrl::InsertRow(int nRow, LPCTSTR lpszText, COLORREF crText, COLORREF crBack)
{
    if (nRow < 0)
        return -1;
    // The base class decides the final position, so everything that follows uses nNew and not
    // nRow.
    const int nNew = CListCtrl::InsertItem(nRow, lpszText);
    if (nNew < 0)
        return nNew;
    // At least one cell is made even without columns, because cell 0 carries the enabled flag of
    // the whole row.
    auto* pRow = new (std::nothrow) ClRow(static_cast<size_t>(std::max(1, GetColumnCount())));
    if (!pRow)
        return -1;
    (*pRow)[0].crText = crText;
    (*pRow)[0].crBack = crBack;
    (*pRow)[0].nImage = kClRowImage;
    SetItemData(nNew, reinterpret_cast<DWORD_PTR>(pRow));
    return nNew;
}

int CFOCheckListCtrl::SetCellText(int nRow, int nCol, LPCTSTR lpszText)
{
    if (nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= GetColumnCount())
        return 0;
    SetItemText(nRow, nCol, lpszText);
    RedrawCell(nRow, nCol);
    return 1;
}

// For use by code: unlike a press, it sends no message to the parent. It returns 0 when the cell
// has no record. A state of -1 takes the check box away.
int CFOCheckListCtrl::SetCellCheck(int nRow, int nCol, int nState)
{
    if (nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= GetColumnCount())
        return 0;
    FOCheckListCell* pCell = GetCell(nRow, nCol);
    if (!pCell)
        return 0;
    pCell->nCheck = nState;
    RedrawCell(nRow, nCol);
    UpdateHeaderCheck(nCol);
    return 1;
}

BOOL CFOCheckListCtrl::DeleteItem(int nRow)
{
    if (nRow < 0 || nRow >= GetItemCount())
        return 0;
    // The record is freed before the base call, since after it the same index means the row that
    // followed.
    delete reinterpret_cast<ClRow*>(GetItemData(nRow));
    SetItemData(nRow, 0);
    return CListCtrl::DeleteItem(nRow);
}

void CFOCheckListCtrl::SelectItem(int nRow)
{
    QTreeWidget* t = ClTree(this);
    if (!t || nRow < 0 || nRow >= GetItemCount())
        return;
    SetItemState(nRow, TRUE);
    // NoUpdate moves the keyboard focus item alone; the selection was already set by SetItemState
    // and stays as it is.
    t->setCurrentItem(t->topLevelItem(nRow), 0, QItemSelectionModel::NoUpdate);
}

int CFOCheckListCtrl::GetFirstSelected() const { return GetNextItem(-1, LVNI_SELECTED); }

// Image index and check state are the same number: 0 for a column without a check box, 1 for
// clear, 2 for ticked, and -1 when the column does not exist. Cells count differently, with 0 for
// clear and 1 for ticked.
int CFOCheckListCtrl::GetHeaderCheck(int nCol) const
{
    HDITEM item;
    return m_header.GetItem(nCol, &item) ? item.iImage : -1;
}

int CFOCheckListCtrl::SetHeaderCheck(int nCol, int nState)
{
    HDITEM item;
    item.mask = HDI_IMAGE;
    item.iImage = nState;
    return m_header.SetItem(nCol, &item) ? 1 : 0;
}

int CFOCheckListCtrl::CountCheckedRows(int nCol) const
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return 0;
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (const FOCheckListCell* p = GetCell(i, nCol); p && p->nCheck == 1)
            ++n;
    return n;
}

// Leaves columns without a header check box alone. With 3 rows and 3 ticked cells the image
// becomes 2; with 2 ticked it becomes 1.
void CFOCheckListCtrl::UpdateHeaderCheck(int nCol)
{
    const int nNow = GetHeaderCheck(nCol);
    if (nNow <= 0)
        return;
    SetHeaderCheck(nCol, CountCheckedRows(nCol) == GetItemCount() ? 2 : 1);
}

BOOL CFOCheckListCtrl::GetCellRect(int nRow, int nCol, int, CRect& rect) const
{
    QTreeWidget* t = ClTree(this);
    if (!t || nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    const QRect r = t->visualRect(t->model()->index(nRow, nCol));
    rect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    // With two or more columns, column 0 ends where column 1 begins, whatever width the view
    // reports for it.
    if (nCol == 0 && GetColumnCount() >= 2)
        rect.right = t->visualRect(t->model()->index(nRow, 1)).left();
    return TRUE;
}

void CFOCheckListCtrl::RedrawCell(int nRow, int nCol)
{
    // The view's visible part is repainted once at the next paint. Asking for the cell's
    // rectangle here would lay out every row after each inserted one.
    QTreeWidget* t = ClTree(this);
    if (!t || nRow < 0 || nRow >= GetItemCount() || nCol < 0 || nCol >= GetColumnCount())
        return;
    t->viewport()->update();
}

// Handles just the small image list; any other kind returns null and changes nothing. The list is
// not owned, so the caller must keep it alive while it is set.
CImageList* CFOCheckListCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
    if (nImageList != LVSIL_SMALL)
        return nullptr;
    CImageList* pOld = m_pSmallImages;
    m_pSmallImages = pImageList;
    if (QTreeWidget* t = ClTree(this))
        t->viewport()->update();
    return pOld;
}

int CFOCheckListCtrl::GetRowHeight() const
{
    QWidget* w = GetWidget();
    // A font of 13 pixels gives rows of 23, which is also the result before there is a widget.
    return (w ? QFontInfo(w->font()).pixelSize() : 13) + 10;
}

void CFOCheckListCtrl::OnSysColorChange()
{
    m_crWindow = GetSysColor(COLOR_WINDOW);
    m_header.OnSysColorChange();
}

// Sent, not posted, so the parent's handler has finished before the call returns.
void CFOCheckListCtrl::SendCheckClicked(int nRow, int nCol)
{
    CWnd* pTo = GetParent();
    if (pTo && pTo->IsWindow())
        pTo->SendMessage(WM_FOPLISTCTRL_CHECKBOX_CLICKED, static_cast<WPARAM>(nRow), static_cast<LPARAM>(nCol));
}

// Returns TRUE to let the widget go on with its normal handling, such as selecting the row, and
// FALSE to stop it. The whole cell is sensitive, not just the drawn box.
BOOL CFOCheckListCtrl::OnCheckListButtonDown(UINT, CPoint point)
{
    const int nRow = RowAt(point);
    if (nRow < 0)
        return TRUE;
    const FOCheckListCell* pFirst = GetCell(nRow, 0);
    if (!pFirst || !pFirst->bEnabled)
        return FALSE;
    for (int nCol = 0; nCol < GetColumnCount(); ++nCol) {
        CRect rc;
        if (!GetCellRect(nRow, nCol, LVIR_BOUNDS, rc) || !rc.PtInRect(point))
            continue;
        FOCheckListCell* pCell = GetCell(nRow, nCol);
        if (pCell && pCell->nCheck != -1) {
            // Anything but 1 turns into 1, and 1 turns into 0; cells at -1 were ruled out above.
            pCell->nCheck = pCell->nCheck == 1 ? 0 : 1;
            RedrawCell(nRow, nCol);
            // When the parent is told, the cell already has its new state but the header image
            // does not. pCell is not used after this point, because the handler is free to change
            // the rows.
            SendCheckClicked(nRow, nCol);
            UpdateHeaderCheck(nCol);
        }
        break;
    }
    return TRUE;
}

// Ticks or clears the whole column. From header state 1 the header goes to 2 and the cells to 1;
// from 2 the header goes to 1 and the cells to 0. Cells without a check box are passed over.
void CFOCheckListCtrl::OnColumnClick(int nCol)
{
    const int nOld = GetHeaderCheck(nCol);
    if (nOld <= 0)
        return;
    SetHeaderCheck(nCol, nOld == 1 ? 2 : 1);
    for (int i = 0; i < GetItemCount(); ++i) {
        FOCheckListCell* pCell = GetCell(i, nCol);
        if (!pCell || pCell->nCheck == -1)
            continue;
        pCell->nCheck = nOld == 1 ? 1 : 0;
        RedrawCell(i, nCol);
    }
}

void CFOCheckListCtrl::DrawCell(CDC* pDC, int nRow, int nCol, const CRect& rcCell)
{
    QTreeWidget* t = ClTree(this);
    const FOCheckListCell* pCell = GetCell(nRow, nCol);
    const FOCheckListCell* pFirst = GetCell(nRow, 0);
    // A row without a record counts as enabled for drawing.
    const BOOL bEnabled = !pFirst || pFirst->bEnabled;
    COLORREF crText = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF crBack = m_crWindow;
    if (pCell) {
        crText = bEnabled ? pCell->crText : GetSysColor(COLOR_GRAYTEXT);
        crBack = pCell->crBack;
    }
    QTreeWidgetItem* it = t ? t->topLevelItem(nRow) : nullptr;
    // Without the full-row style the selection colours apply to column 0 alone. If the list has no
    // focus, a selected row is grey with LVS_SHOWSELALWAYS and otherwise looks like an unselected
    // one.
    if (it && it->isSelected() && ((GetExtendedStyle() & LVS_EX_FULLROWSELECT) || nCol == 0)) {
        if (t->hasFocus()) {
            crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
            crBack = GetSysColor(COLOR_HIGHLIGHT);
        } else if (GetStyle() & LVS_SHOWSELALWAYS) {
            crText = GetSysColor(COLOR_WINDOWTEXT);
            crBack = GetSysColor(COLOR_BTNFACE);
        }
    }
    const CString strText = GetItemText(nRow, nCol);
    if (pCell && pCell->nCheck != -1)
        DrawCheckCell(pDC, *pCell, bEnabled, strText, rcCell, crText, crBack);
    else
        DrawImageTextCell(pDC, pCell, nCol, strText, rcCell, crText, crBack);
}

void CFOCheckListCtrl::DrawCheckCell(CDC* pDC, const FOCheckListCell& cell, BOOL bEnabled, const CString& strText,
                                     const CRect& rc, COLORREF crText, COLORREF crBack)
{
    pDC->FillSolidRect(&rc, crBack);
    // The box is a square one pixel lower than the row: a row of 23 gives a side of 22.
    const int nSide = rc.Height() - 1;
    int nLeft = rc.left + 9;
    if (strText.IsEmpty())
        nLeft = rc.Width() / 2 + rc.left - nSide / 2 - 1;
    const CRect rcBox(nLeft, rc.top, nLeft + nSide, rc.top + nSide);
    pDC->FillSolidRect(&rcBox, m_crWindow);
    if (cell.nCheck == 1) {
        const COLORREF crMark = bEnabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
        const int x0 = rcBox.left + 1, y0 = rcBox.top;
        // Seven strokes, each 1 wide and 3 high, given as offsets from x0 and y0. They run from
        // the top right at 9,3 down to the lowest point at 5,7 and up again to 3,5, which makes
        // the tick. The offsets are fixed and do not grow with the box.
        static const int kRuns[7][2] = {{9, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 6}, {3, 5}};
        for (const auto& run : kRuns)
            pDC->FillSolidRect(x0 + run[0], y0 + run[1], 1, 3, crMark);
    }
    if (!strText.IsEmpty()) {
        CRect rcText(rcBox.right + 4, rc.top, rc.right, rc.bottom);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(crText);
        pDC->DrawText(strText, &rcText, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
}

void CFOCheckListCtrl::DrawImageTextCell(CDC* pDC, const FOCheckListCell* pCell, int nCol, const CString& strText,
                                         const CRect& rc, COLORREF crText, COLORREF crBack)
{
    pDC->FillSolidRect(&rc, crBack);
    const int nMargin = m_header.GetMargin();
    int nTextLeft = rc.left;
    if (m_pSmallImages && pCell && pCell->nImage != -1) {
        const CSize sz = m_pSmallImages->GetImageSize();
        ClDrawImage(pDC, m_pSmallImages, pCell->nImage, CPoint(rc.left + nMargin, rc.top + (rc.Height() - sz.cy) / 2), rc, crBack);
        // The text begins right after the image. With a margin of 6 and an image 16 wide, the
        // image covers 6 to 21 and the text starts at 22; without an image it starts at the cell's
        // left edge.
        nTextLeft = rc.left + sz.cx + nMargin;
    }
    if (strText.IsEmpty())
        return;
    HDITEM item;
    UINT nAlign = DT_LEFT;
    // Cells follow the alignment of their column's header, which GetItem reads from Qt; left is
    // used when the header item cannot be read.
    if (m_header.GetItem(nCol, &item))
        nAlign = (item.fmt & HDF_CENTER) ? DT_CENTER : (item.fmt & HDF_RIGHT) ? DT_RIGHT : DT_LEFT;
    const int nSaved = pDC->SaveDC();
    CFont bold;
    if (pCell && pCell->bBold) {
        LOGFONT lf{};
        // The bold font is a copy of the DC's current font with the weight changed, so face and
        // size match the other cells. If it cannot be made, the text is drawn in the normal
        // weight.
        if (CFont* pFont = pDC->GetCurrentFont(); pFont && pFont->GetLogFont(&lf)) {
            lf.lfWeight = FW_BOLD;
            if (bold.CreateFontIndirect(&lf))
                pDC->SelectObject(&bold);
        }
    }
    CRect rcText(nTextLeft, rc.top, rc.right, rc.bottom);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(crText);
    pDC->DrawText(strText, &rcText, nAlign | DT_SINGLELINE | DT_VCENTER);
    // Takes the bold font out of the DC before the local CFont is destroyed.
    pDC->RestoreDC(nSaved);
}

void CFOCheckListCtrl::DrawEmptyText(CDC* pDC, const CRect& rcClient)
{
    CString strText;
    // The built-in text is used when the string resource cannot be loaded.
    if (!strText.LoadString(28450))
        strText = u"Click [New] to create new layer";
    CRect rc = rcClient;
    rc.top += 10;
    // The fill uses the full client rectangle, not rc, so the 10 pixels above the text are cleared
    // as well.
    pDC->FillSolidRect(&rcClient, m_crWindow);
    const int nSaved = pDC->SaveDC();
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->SetBkColor(m_crWindow);
    pDC->SelectStockObject(ANSI_VAR_FONT);
    pDC->DrawText(strText, &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
    pDC->RestoreDC(nSaved);
}

// The list box of items with icons.
#include "controls/iconlistbox.h"

#include "dc.h"
#include "gdiicon.h"
#include "imagelist.h"
#include "programfolders.h"
#include "resource.h"

#include <QDir>
#include <QEvent>
#include <QHelpEvent>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

IMPLEMENT_DYNAMIC(CIconListBox, CListBox)

namespace {
constexpr COLORREF kIlSelectedBack = 0xA2E7FF;  // RGB(255, 231, 162)
constexpr COLORREF kIlFocusFrame = 0x0000FF;    // red
constexpr int kIlItemWidth = 140;

// Every occurrence of the folder in the text replaced by the marker.
void IlReplaceFolder(CString& strText, const CString& strFolder, const char16_t* pszMarker)
{
    if (!strFolder.IsEmpty())
        strText.Replace(strFolder.GetString(), pszMarker);
}
}  // namespace

// Draws the items through the list's DrawItem and answers the tooltips of its viewport.
class CIconListBox::Painter : public QStyledItemDelegate {
public:
    // The widget is the Qt parent, so this object is deleted with it; the list keeps a plain
    // pointer.
    Painter(CIconListBox* pList, QObject* parent) : QStyledItemDelegate(parent), m_pList(pList) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        // The item is drawn on a bitmap of its own size and then copied to the view, so DrawItem
        // works with coordinates that start at (0, 0) rather than at the row's place.
        CDC dc;
        CBitmap bmp;
        if (r.isEmpty() || !dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(r.width(), r.height(), 1, 32, nullptr))
            return;
        CBitmap* pOld = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, r.width(), r.height(), GetSysColor(COLOR_WINDOW));
        dc.SetBkColor(GetSysColor(COLOR_WINDOW));
        dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        DRAWITEMSTRUCT dis;
        dis.CtlType = 2;  // ODT_LISTBOX
        dis.CtlID = static_cast<UINT>(m_pList->GetDlgCtrlID());
        dis.itemID = static_cast<UINT>(index.row());
        dis.itemState = ((option.state & QStyle::State_Selected) ? ODS_SELECTED : 0) |
                        ((option.state & QStyle::State_HasFocus) ? ODS_FOCUS : 0);
        dis.hwndItem = m_pList->GetSafeHwnd();
        dis.hDC = &dc;
        dis.rcItem = CRect(0, 0, r.width(), r.height());
        // The qualified call reads the raw item data, which is the record's address and not the
        // caller's value.
        dis.itemData = static_cast<ULONG_PTR>(m_pList->CListBox::GetItemData(index.row()));
        m_pList->DrawItem(&dis);
        // The bitmap is taken out of the device context before its image is read and before both
        // are destroyed.
        dc.SelectObject(pOld);
        if (const QImage* img = bmp.GetImage())
            p->drawImage(r.topLeft(), *img);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(kIlItemWidth, m_pList->m_nItemHeight);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() != QEvent::ToolTip)
            return QStyledItemDelegate::eventFilter(obj, ev);
        auto* he = static_cast<QHelpEvent*>(ev);
        CString strText;
        CRect rc;
        if (m_pList->OnToolHitTest(CPoint(he->pos().x(), he->pos().y()), &rc, &strText) < 0) {
            QToolTip::hideText();
            ev->ignore();
            // Returning true ends the handling here in both cases, so the view does not look for a
            // tooltip of its own. The row's rectangle passed below lets Qt hide the tip once the
            // cursor leaves that row.
            return true;
        }
        QToolTip::showText(he->globalPos(), QString::fromUtf16(strText.GetString(), strText.GetLength()),
                           static_cast<QWidget*>(obj), QRect(rc.left, rc.top, rc.Width(), rc.Height()));
        return true;
    }

private:
    CIconListBox* m_pList;
};

CIconListBox::CIconListBox() = default;

CIconListBox::~CIconListBox()
{
    // The widget outlives this object for a moment: it must not call back.
    if (auto* l = qobject_cast<QListWidget*>(GetWidget()); l && m_pPainter) {
        // The filter and the delegate are detached before the painter is deleted, so the view is
        // never left pointing at it. When the widget is already gone, its child painter went with
        // it and this block is skipped.
        l->viewport()->removeEventFilter(m_pPainter);
        l->setItemDelegate(new QStyledItemDelegate(l));
        delete m_pPainter;
    }
    for (Item* p : m_items)
        FreeItem(p);
}

// Frees the record and its text. An icon made from the image list goes with the record through its
// owning pointer; one from AfxLoadIcon is not freed here.
void CIconListBox::FreeItem(Item* pItem)
{
    if (!pItem)
        return;
    delete pItem->pText;
    delete pItem;
}

BOOL CIconListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CListBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

BOOL CIconListBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

// Hooks the painter into the list widget. Create and SubclassDlgItem both call it once the widget
// exists, and the m_pPainter test makes a repeated call harmless, so only one delegate and one
// filter are installed.
void CIconListBox::PreSubclassWindow()
{
    auto* l = qobject_cast<QListWidget*>(GetWidget());
    if (!l || m_pPainter)
        return;
    m_pPainter = new Painter(this, l);
    l->setItemDelegate(m_pPainter);
    l->viewport()->installEventFilter(m_pPainter);
    l->setUniformItemSizes(true);
}

// Turns a row into its record, or null for a row out of range. The stored address is looked up in
// m_items before anyone may use it, so a row whose data is not one of this list's records, such as
// one just inserted, also gives null.
CIconListBox::Item* CIconListBox::GetRecord(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    auto* p = reinterpret_cast<Item*>(CListBox::GetItemData(nIndex));
    return std::find(m_items.begin(), m_items.end(), p) != m_items.end() ? p : nullptr;
}

int CIconListBox::AddItem(LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue)
{
    return InsertItem(-1, lpszText, nIconId, dwValue);
}

// Adds an empty row and hangs a record on it that holds the text, the value and the icon; the
// row's own text stays blank because DrawItem draws the record's. An index of -1 appends. Returns
// the new row, or -1 without a list widget or when the insertion fails.
int CIconListBox::InsertItem(int nIndex, LPCTSTR lpszText, UINT nIconId, DWORD_PTR dwValue)
{
    if (!qobject_cast<QListWidget*>(GetWidget()))
        return -1;
    const int nNew = InsertString(nIndex, u"");
    if (nNew < 0)
        return -1;
    auto* pItem = new Item;
    pItem->pText = new CString(lpszText ? lpszText : u"");
    pItem->dwValue = dwValue;
    pItem->nIconId = nIconId;
    // The image list decides what nIconId means. With one it is an image index, and 0 is a valid
    // image; without one it is a resource id, and 0 means no icon.
    if (m_pImageList) {
        CBitmap bmp;
        if (m_pImageList->CopyImage(static_cast<int>(nIconId), bmp) && bmp.GetImage()) {
            QImage img = bmp.GetImage()->convertToFormat(QImage::Format_ARGB32);
            if (m_pImageList->HasMask()) {
                const COLORREF cr = m_pImageList->GetMaskColor();
                // The colour is rebuilt because COLORREF keeps red in the low byte and QRgb in the
                // high one: RGB(255, 128, 0) is 0x0080FF as a COLORREF and gives the key 0xFF8000.
                // The alpha byte is masked off on both sides, and matching pixels become fully
                // transparent.
                const QRgb key = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)) & 0xFFFFFF;
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        if ((img.pixel(x, y) & 0xFFFFFF) == key)
                            img.setPixel(x, y, 0);
            }
            pItem->pOwnedIcon = std::make_unique<QIcon>(QPixmap::fromImage(img));
            pItem->hIcon = pItem->pOwnedIcon.get();
        }
    } else if (nIconId) {
        pItem->hIcon = AfxLoadIcon(nIconId);
    }
    // Records are added at the end wherever the row went, so the order of m_items is not the order
    // of the rows; the item data is the link between them.
    m_items.push_back(pItem);
    SetItemData(nNew, reinterpret_cast<DWORD_PTR>(pItem));
    if (auto* l = qobject_cast<QListWidget*>(GetWidget()))
        l->item(nNew)->setSizeHint(QSize(kIlItemWidth, m_nItemHeight));
    return nNew;
}

int CIconListBox::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return -1;
    // The record must be fetched before the row is deleted, since the row's data leads to it and
    // the index then belongs to the next row.
    Item* pItem = GetRecord(nIndex);
    const int nLeft = DeleteString(static_cast<UINT>(nIndex));
    // The other items keep their records, so this one can go at once.
    if (pItem) {
        m_items.erase(std::remove(m_items.begin(), m_items.end(), pItem), m_items.end());
        FreeItem(pItem);
    }
    return nLeft;
}

// Gives 0 for a row without a record, which a caller cannot tell from a stored 0.
DWORD_PTR CIconListBox::GetItemValue(int nIndex) const
{
    const Item* p = GetRecord(nIndex);
    return p ? p->dwValue : 0;
}

CString CIconListBox::GetItemText(int nIndex) const
{
    const Item* p = GetRecord(nIndex);
    return p && p->pText ? *p->pText : CString();
}

UINT CIconListBox::GetItemIconId(int nIndex) const
{
    const Item* p = GetRecord(nIndex);
    return p ? p->nIconId : 0;
}

// Compares whole stored texts, not the shortened ones on display, and returns the first match. A
// null text looks for an empty one.
int CIconListBox::FindItemText(LPCTSTR lpszText) const
{
    const CString strFind(lpszText ? lpszText : u"");
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemText(i) == strFind)
            return i;
    return -1;
}

// The selection stays as it was when the text is not found.
int CIconListBox::SelectItemText(LPCTSTR lpszText)
{
    const int nIndex = FindItemText(lpszText);
    if (nIndex >= 0)
        SetCurSel(nIndex);
    return nIndex;
}

// Shortens a path for display by putting a marker in place of one known folder. For a home of
// /home/u and a desktop of /home/u/Desktop, the text /home/u/Desktop/a.txt contains both; the
// desktop is longer, so the result is " %DESKTOP% /a.txt".
CString CIconListBox::GetDisplayText(int nIndex) const
{
    CString strText = GetItemText(nIndex);
    // The folder nearest the file names it: a desktop that is the home folder itself does not
    // hide the data folder below it, and is no desktop: the home folder shows as "~".
    const CString strHome = CString::FromUtf8(QDir::homePath().toStdString());
    CString strDesktop = GetDesktopFolder();
    if (strDesktop == strHome)
        strDesktop.Empty();
    // The slash added to the home folder keeps /home/u from matching inside /home/user2. On equal
    // lengths the earlier entry wins, as a later one must be strictly longer.
    const std::pair<CString, const char16_t*> folders[] = {{strDesktop, u" %DESKTOP% "},
                                                           {strHome + u"/", u"~/"},
                                                           {GetProgramDataFolder(), u" %Application Data% \\"},
                                                           {GetModuleFolder(), u" %INSTALL% "}};
    const std::pair<CString, const char16_t*>* pNearest = nullptr;
    for (const auto& folder : folders)
        if (!folder.first.IsEmpty() && strText.Find(folder.first) >= 0 &&
            (!pNearest || folder.first.GetLength() > pNearest->first.GetLength()))
            pNearest = &folder;
    if (pNearest)
        IlReplaceFolder(strText, pNearest->first, pNearest->second);
    return strText;
}

INT_PTR CIconListBox::OnToolHitTest(CPoint point, CRect* pRect, CString* pText) const
{
    auto* l = qobject_cast<QListWidget*>(GetWidget());
    // Any pending layout is carried out first, so that the hit test and the rectangle below use
    // the rows' current places.
    if (l)
        l->doItemsLayout();
    QListWidgetItem* pItem = l ? l->itemAt(QPoint(point.x, point.y)) : nullptr;
    if (!pItem)
        return -1;
    const int nIndex = l->row(pItem);
    if (pRect) {
        // QRect's right() and bottom() are one less than left plus width and top plus height,
        // while a CRect's edges lie just outside, so the edges are computed from the sizes.
        const QRect r = l->visualItemRect(pItem);
        *pRect = CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    if (pText)
        *pText = GetItemText(nIndex);  // the whole text, however long
    return nIndex;
}

// Paints one row: background, focus frame, icon, then text, each over the one before. A row
// without a record still gets its background, with no icon and an empty text.
void CIconListBox::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis ? lpDis->hDC : nullptr;
    if (!pDC || GetCount() <= 0)
        return;
    const CRect rcItem = lpDis->rcItem;
    const int nIndex = static_cast<int>(lpDis->itemID);
    const Item* pItem = GetRecord(nIndex);
    CPoint ptIcon(rcItem.left + 2, rcItem.top + 2);
    // The icon takes a square at the left and the text starts after it: with an item height of 20
    // the icon is 18 by 18 at 2 pixels in, and the text area starts at 22.
    CRect rcText(rcItem.left + m_nItemHeight + 2, rcItem.top + 2, rcItem.right - 2, rcItem.bottom + 2);
    if (lpDis->itemState & ODS_SELECTED) {
        pDC->FillSolidRect(&rcItem, kIlSelectedBack);
        pDC->SetTextColor(RGB(0, 0, 0));
        // A selected row's icon moves one pixel right and up, which sets it off from the others.
        ptIcon.Offset(1, -1);
    } else {
        pDC->FillSolidRect(&rcItem, pDC->GetBkColor());
    }
    if (lpDis->itemState & ODS_FOCUS) {
        CBrush red;
        red.CreateSolidBrush(kIlFocusFrame);
        pDC->FrameRect(&rcText, &red);
    }
    if (pItem && pItem->hIcon)
        DrawIconEx(pDC, ptIcon.x, ptIcon.y, pItem->hIcon, m_nItemHeight - 2, m_nItemHeight - 2);
    // These insets come after the focus frame is drawn, so the frame keeps the wider rectangle and
    // the text stands clear of its left edge.
    rcText.left += 2;
    rcText.top += 1;
    rcText.bottom -= 2;
    // Transparent mode lets the selection colour show behind the letters; the old mode is put back
    // because the device context belongs to the caller.
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(GetDisplayText(nIndex), &rcText, DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(nOldMode);
}

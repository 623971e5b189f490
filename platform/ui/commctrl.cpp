/*
 * Backs Windows-style common controls with Qt widgets: list and tree views on QTreeWidget, the
 * date picker on QDateTimeEdit, the address box on a masked QLineEdit and the rich edit on
 * QTextEdit. Create hands a window class name to CWnd::Create, while NewWidget builds the widget
 * and ties its signals to the window handle. A signal then runs through a lambda that looks the
 * CWnd up by that handle and sends its parent a WM_NOTIFY or WM_COMMAND. Most state lives in the
 * widgets: item data under Qt::UserRole, image numbers one role above, the list's extended style
 * as a widget property.
 */
#include "commctrl.h"
#include "qtext_p.h"

#include "datetime.h"
#include "imagelist.h"
#include "wnd_p.h"

#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

// Sends the parent a WM_NOTIFY that carries nothing beyond the header. The window is looked up
// from its handle when the signal fires, so a handle without a CWnd, or a window without a parent,
// sends nothing.
void NotifyParent(HWND h, UINT nCode)
{
    CWnd* w = CWnd::FromHandle(h);
    CWnd* parent = w ? w->GetParent() : nullptr;
    if (!parent)
        return;
    // The header lives on this stack frame, so a handler must not keep the pointer after it
    // returns.
    NMHDR nm;
    nm.hwndFrom = h;
    nm.idFrom = h->id;
    nm.code = nCode;
    parent->SendMessage(WM_NOTIFY, h->id, reinterpret_cast<LPARAM>(&nm));
}

// Null when the window has no widget or one of another kind; callers test this before they use the
// result.
QTreeWidget* Tree(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
// A tree handle is the item's own pointer with no lookup behind it, so it is good only while that
// item exists.
QTreeWidgetItem* Item(HTREEITEM h) { return static_cast<QTreeWidgetItem*>(h); }

// The item shows image nImage of the list (the mask colour transparent); nothing outside it.
void CcSetItemIcon(QTreeWidgetItem* it, CImageList* pImages, int nImage)
{
    // Any failure here leaves the item without an icon and without a stored image number, so
    // GetItemImage reports -1 for a newly inserted item.
    CBitmap bitmap;
    if (!pImages || !pImages->CopyImage(nImage, bitmap) || !bitmap.GetImage())
        return;
    // The format must have an alpha channel, or the transparent pixels written below could not be
    // stored.
    QImage image = bitmap.GetImage()->convertToFormat(QImage::Format_ARGB32);
    if (pImages->HasMask()) {
        // COLORREF keeps red in the low byte and QRgb keeps it in the third, so the colour is
        // rebuilt by component: red 0x0000FF becomes 0xFF0000 plus alpha. The comparison then
        // masks alpha off and matches on colour alone.
        const COLORREF cr = pImages->GetMaskColor();
        const QRgb mask = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (mask & 0xFFFFFF))
                    image.setPixel(x, y, 0);
    }
    it->setIcon(0, QIcon(QPixmap::fromImage(image)));
    // The number is kept beside the icon because it can't be read back from a pixmap. Qt::UserRole
    // itself is taken by SetItemData.
    it->setData(0, Qt::UserRole + 1, nImage);
}

}  // namespace

// Gives the selection handler in CTreeCtrl::NewWidget its way to offer a change to the tree before
// the parent hears of it.
class CTreeCtrlAccess {
public:
    static BOOL Reflect(CTreeCtrl* pTree) { return pTree->ReflectSelChanged(); }
};

// ---------------------------------------------------------------------------------------
// CListCtrl: the report view over a flat tree widget.

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

// m_hWnd must already be set, as the handle is written to here and captured by the signal
// handlers. The list starts with no columns; InsertColumn or the first InsertItem adds them.
QWidget* CListCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    auto* t = new QTreeWidget(pParent);
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setSelectionMode((cs.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    // The widget is also the connection's context object, so the handler goes away with it.
    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [h] { NotifyParent(h, LVN_ITEMCHANGED); });
    // A double click needs the longer NMITEMACTIVATE, so it doesn't go through NotifyParent. Its
    // header comes first, which lets a handler read the same pointer as an NMHDR.
    QObject::connect(t, &QTreeWidget::itemDoubleClicked, t, [h, t](QTreeWidgetItem* pItem, int nColumn) {
        CWnd* w = CWnd::FromHandle(h);
        CWnd* parent = w ? w->GetParent() : nullptr;
        if (!parent)
            return;
        NMITEMACTIVATE nm;
        nm.hdr.hwndFrom = h;
        nm.hdr.idFrom = h->id;
        nm.hdr.code = NM_DBLCLK;
        // Rows are top-level items, so the row number is the item's top-level index; -1 stands for
        // no item.
        nm.iItem = pItem ? t->indexOfTopLevelItem(pItem) : -1;
        nm.iSubItem = nColumn;
        parent->SendMessage(WM_NOTIFY, h->id, reinterpret_cast<LPARAM>(&nm));
    });
    return t;
}

// The row is inserted first and the icon set on the row number that came back, since the requested
// position may have been clamped. A missing image still leaves the row in place.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    const int n = InsertItem(nItem, lpszItem);
    QTreeWidgetItem* it = n >= 0 ? Tree(this)->topLevelItem(n) : nullptr;
    if (it)
        CcSetItemIcon(it, m_pSmallImages, nImage);
    return n;
}

int CListCtrl::GetItemImage(int nItem) const
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return -1;
    // An item that never got an image has no value under this role, which is how -1 is told apart
    // from image 0.
    const QVariant v = it->data(0, Qt::UserRole + 1);
    return v.isValid() ? v.toInt() : -1;
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth)
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return -1;
    const int n = t->columnCount();
    // Positions outside the range go to the nearest end: with two columns, -1 becomes 0 and 9
    // becomes 2. The clamped number is returned.
    nCol = std::clamp(nCol, 0, n);
    QStringList labels;
    // The headings are collected and set again as a whole: A and B with C inserted at 1 become A,
    // C, B.
    for (int i = 0; i < n; ++i)
        labels << t->headerItem()->text(i);
    labels.insert(nCol, ToQ(lpszColumnHeading));
    t->setColumnCount(n + 1);
    t->setHeaderLabels(labels);
    t->headerItem()->setTextAlignment(nCol, nFormat == LVCFMT_RIGHT ? Qt::AlignRight : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    // A heading is never cut: the column is at least as wide as its text.
    if (nWidth > 0)
        t->setColumnWidth(nCol, std::max(nWidth, t->header()->fontMetrics().horizontalAdvance(ToQ(lpszColumnHeading)) + 16));
    return nCol;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    QTreeWidget* t = Tree(this);
    if (!t || nCol < 0 || nCol >= t->columnCount())
        return FALSE;
    // Autosizing measures the cells first, then widens to the heading plus 16 pixels if that is
    // more. Cells 40 wide under a heading 60 wide give 76.
    if (cx == LVSCW_AUTOSIZE) {
        t->resizeColumnToContents(nCol);
        const int nHeading = t->header()->fontMetrics().horizontalAdvance(t->headerItem()->text(nCol)) + 16;
        cx = std::max(t->columnWidth(nCol), nHeading);
    }
    t->setColumnWidth(nCol, cx);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    QTreeWidget* t = Tree(this);
    return t && nCol >= 0 && nCol < t->columnCount() ? t->columnWidth(nCol) : 0;
}

int CListCtrl::GetColumnCount() const { return Tree(this) ? Tree(this)->columnCount() : 0; }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return -1;
    // A list used without InsertColumn still needs one column, or there would be no cell to show
    // the text in.
    if (t->columnCount() == 0)
        t->setColumnCount(1);
    // The returned row is the one actually used: in a list of three rows, 99 appends and returns
    // 3.
    nItem = std::clamp(nItem, 0, t->topLevelItemCount());
    auto* it = new QTreeWidgetItem;
    it->setText(0, ToQ(lpszItem));
    // The flag lets the user toggle the box, and the stored state is what makes Qt draw it, so
    // both are set.
    if (GetExtendedStyle() & LVS_EX_CHECKBOXES) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    // Signals of the widget are held back while the row goes in, so filling a list doesn't send
    // the parent notifications.
    QSignalBlocker block(t);
    t->insertTopLevelItem(nItem, it);
    return nItem;
}

// Returns the style in force before the call, as the window message does. The whole style word is
// replaced, so callers that add one bit must pass the old ones too.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return 0;
    // Read before the property is overwritten; the test for newly added check boxes depends on it.
    const DWORD dwOld = GetExtendedStyle();
    t->setProperty("qv_lvs_ex", static_cast<uint>(dwNewStyle));
    if (dwNewStyle & LVS_EX_FULLROWSELECT)
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Existing rows get boxes only when the style bit goes from off to on. Setting it again would
    // otherwise clear the rows already checked.
    if ((dwNewStyle & LVS_EX_CHECKBOXES) && !(dwOld & LVS_EX_CHECKBOXES)) {
        QSignalBlocker block(t);
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = t->topLevelItem(i);
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(0, Qt::Unchecked);
        }
    }
    return dwOld;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    QTreeWidget* t = Tree(this);
    return t ? static_cast<DWORD>(t->property("qv_lvs_ex").toUInt()) : 0;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL bCheck)
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t && nItem >= 0 && nItem < t->topLevelItemCount() ? t->topLevelItem(nItem) : nullptr;
    // Without the check box style nothing is stored, so a row can't gain a box through this call.
    if (!it || !(GetExtendedStyle() & LVS_EX_CHECKBOXES))
        return FALSE;
    QSignalBlocker block(t);
    it->setCheckState(0, bCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t && nItem >= 0 && nItem < t->topLevelItemCount() ? t->topLevelItem(nItem) : nullptr;
    return it && it->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // The column is tested here because an item accepts text for columns the view doesn't have.
    if (!it || nSubItem < 0 || nSubItem >= t->columnCount())
        return FALSE;
    it->setText(nSubItem, ToQ(lpszText));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    return it ? FromQ(it->text(nSubItem)) : CString();
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return FALSE;
    // The value is stored as a 64-bit unsigned integer, and GetItemData must read the same type. A
    // pointer kept here stays the caller's to free.
    it->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    // Zero means either no such row or no data set; the two can't be told apart here.
    return it ? it->data(0, Qt::UserRole).value<qulonglong>() : 0;
}

int CListCtrl::GetItemCount() const { return Tree(this) ? Tree(this)->topLevelItemCount() : 0; }

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTreeWidget* t = Tree(this);
    // Taking the item out passes ownership to this method, which is why it is deleted here. A bad
    // index takes nothing and gives FALSE.
    QTreeWidgetItem* it = t ? t->takeTopLevelItem(nItem) : nullptr;
    delete it;
    return it != nullptr;
}

BOOL CListCtrl::DeleteAllItems()
{
    if (QTreeWidget* t = Tree(this))
        t->clear();
    return TRUE;
}

// The search starts after nItem, so -1 starts at the top and each result can be passed back in.
// With rows 1 and 4 selected, LVNI_SELECTED gives 1, then 4, then -1. Other flags have no effect.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return -1;
    for (int i = nItem + 1; i < t->topLevelItemCount(); ++i)
        if (!(nFlags & LVNI_SELECTED) || t->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

// Selection signals aren't blocked, so the parent is told of changes made here as well as of the
// user's.
BOOL CListCtrl::SetItemState(int nItem, BOOL bSelected)
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->topLevelItem(nItem) : nullptr;
    if (!it)
        return FALSE;
    // A single-selection list gives up the row it had.
    if (bSelected && t->selectionMode() == QAbstractItemView::SingleSelection)
        t->clearSelection();
    it->setSelected(bSelected != FALSE);
    return TRUE;
}

// Matches the whole text of the first column, case included, and returns the first row found.
int CListCtrl::FindItemText(LPCTSTR lpszText) const
{
    const QString s = ToQ(lpszText);
    for (int i = 0; i < GetItemCount(); ++i)
        if (Tree(this)->topLevelItem(i)->text(0) == s)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------------------
// CTreeCtrl

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CTreeCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    auto* t = new QTreeWidget(pParent);
    t->setHeaderHidden(true);
    t->setColumnCount(1);
    // The tree gets the change first through ReflectSelChanged; if that returns TRUE the parent
    // isn't notified. The cast also fails for a handle that no longer maps to a CTreeCtrl, and the
    // plain notification path is then tried.
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [h] {
        if (auto* tree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(h)); tree && CTreeCtrlAccess::Reflect(tree))
            return;
        NotifyParent(h, TVN_SELCHANGED);
    });
    return t;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return nullptr;
    auto* it = new QTreeWidgetItem(QStringList{ToQ(lpszItem)});
    // TVI_ROOT and null both mean the top level. Qt's invisible root item lets top-level and
    // nested items share the same insertion code.
    QTreeWidgetItem* parent = hParent == TVI_ROOT || !hParent ? t->invisibleRootItem() : Item(hParent);
    // The default is the end of the parent's children. An insert-after item at index 1 gives
    // position 2; one that isn't a child of this parent leaves the default.
    int at = parent->childCount();
    if (hInsertAfter && hInsertAfter != TVI_LAST) {
        const int i = parent->indexOfChild(Item(hInsertAfter));
        if (i >= 0)
            at = i + 1;
    }
    parent->insertChild(at, it);
    return it;
}

// The unnamed parameter, the image for the selected state, isn't used: an item shows the same icon
// selected or not.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    HTREEITEM h = InsertItem(lpszItem, hParent, hInsertAfter);
    if (h)
        CcSetItemIcon(Item(h), m_pImages, nImage);
    return h;
}

// The pointer is kept but not owned, and the former one is returned. The list must stay alive
// while items are inserted with images. Icons already on items are not redrawn from the new list;
// only the icon size follows it.
CImageList* CTreeCtrl::SetImageList(CImageList* pImages, int nImageListType)
{
    if (nImageListType != TVSIL_NORMAL)
        return nullptr;
    CImageList* pOld = m_pImages;
    m_pImages = pImages;
    if (QTreeWidget* t = Tree(this); t && pImages && pImages->GetSafeHandle())
        t->setIconSize(QSize(pImages->GetImageSize().cx, pImages->GetImageSize().cy));
    return pOld;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const { return nImageListType == TVSIL_NORMAL ? m_pImages : nullptr; }

int CTreeCtrl::GetItemImage(HTREEITEM hItem) const
{
    if (!hItem)
        return -1;
    const QVariant v = Item(hItem)->data(0, Qt::UserRole + 1);
    return v.isValid() ? v.toInt() : -1;
}

// The height is applied as a style sheet, which replaces any sheet set on this widget. Zero or a
// negative height removes it and gives back the natural row height.
SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight)
{
    const SHORT nOld = m_nItemHeight;
    m_nItemHeight = cyHeight;
    if (QTreeWidget* t = Tree(this))
        t->setStyleSheet(cyHeight > 0 ? QStringLiteral("QTreeView::item { height: %1px; }").arg(cyHeight) : QString());
    return nOld;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const { return hItem ? FromQ(Item(hItem)->text(0)) : CString(); }

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setText(0, ToQ(lpszItem));
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return Tree(this) ? Tree(this)->topLevelItem(0) : nullptr; }

// Top-level items have no parent in Qt, so null comes back for them as well as for a null handle.
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return hItem ? Item(hItem)->parent() : nullptr; }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* p = hItem ? Item(hItem) : Tree(this)->invisibleRootItem();
    return p->childCount() ? p->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    if (!hItem)
        return nullptr;
    QTreeWidgetItem* it = Item(hItem);
    // Since parent() is null at the top level, the invisible root stands in as the owner whose
    // children are searched.
    QTreeWidgetItem* p = it->parent() ? it->parent() : Tree(this)->invisibleRootItem();
    const int i = p->indexOfChild(it);
    return i + 1 < p->childCount() ? p->child(i + 1) : nullptr;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(dwData)));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    return hItem ? Item(hItem)->data(0, Qt::UserRole).value<qulonglong>() : 0;
}

// The widget's signals stay on, so a new current item goes through the same handler as a user's
// click, and the parent may get TVN_SELCHANGED before this returns.
BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return FALSE;
    t->setCurrentItem(Item(hItem));
    return TRUE;
}

// This is the current item, not the set of highlighted ones. SetItemState and SetItemsSelected
// change the highlighting separately.
HTREEITEM CTreeCtrl::GetSelectedItem() const { return Tree(this) ? Tree(this)->currentItem() : nullptr; }

BOOL CTreeCtrl::Expand(HTREEITEM hItem, BOOL bExpand)
{
    if (!hItem)
        return FALSE;
    Item(hItem)->setExpanded(bExpand != FALSE);
    return TRUE;
}

BOOL CTreeCtrl::IsExpanded(HTREEITEM hItem) const { return hItem && Item(hItem)->isExpanded(); }

// TVI_ROOT empties the tree. Otherwise the item unlinks itself and takes its descendants with it,
// so handles to any of them are dead afterwards.
BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    if (!hItem)
        return FALSE;
    if (hItem == TVI_ROOT) {
        Tree(this)->clear();
        return TRUE;
    }
    delete Item(hItem);
    return TRUE;
}

// Counts items at all depths, whether or not their parents are expanded.
UINT CTreeCtrl::GetCount() const
{
    UINT n = 0;
    if (QTreeWidget* t = Tree(this))
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            ++n;
    return n;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    if (!hItem)
        return 0;
    UINT n = 0;
    if (Item(hItem)->isSelected())
        n |= TVIS_SELECTED;
    if (Item(hItem)->isExpanded())
        n |= TVIS_EXPANDED;
    return n & nStateMask;
}

// Bits outside the mask are left alone: a mask of TVIS_EXPANDED with state 0 collapses the item
// and doesn't touch its selection.
BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!hItem)
        return FALSE;
    if (nStateMask & TVIS_SELECTED)
        Item(hItem)->setSelected((nState & TVIS_SELECTED) != 0);
    if (nStateMask & TVIS_EXPANDED)
        Item(hItem)->setExpanded((nState & TVIS_EXPANDED) != 0);
    return TRUE;
}

// Selects or deselects many items in one step. Neighbouring rows are joined into ranges and handed
// to the selection model together, so the view isn't updated item by item. The rest of the
// selection is kept.
BOOL CTreeCtrl::SetItemsSelected(const HTREEITEM* pItems, int nCount, BOOL bSelected)
{
    QTreeWidget* t = Tree(this);
    if (!t || !t->selectionModel())
        return FALSE;
    QAbstractItemModel* m = t->model();
    // The model index of an item through its parents' rows.
    const auto indexOf = [&](QTreeWidgetItem* it, int& row) {
        // Rows are gathered from the item upwards and then walked backwards from the top. The
        // second child of the first top-level item collects 1, 0 and builds index 0, then 1
        // beneath it. The front entry is the item's own row.
        std::vector<int> rows;
        for (QTreeWidgetItem* p = it; p; p = p->parent()) {
            QTreeWidgetItem* owner = p->parent() ? p->parent() : t->invisibleRootItem();
            rows.push_back(owner->indexOfChild(p));
        }
        QModelIndex idx;
        for (auto r = rows.rbegin(); r != rows.rend(); ++r)
            idx = m->index(*r, 0, idx);
        row = rows.front();
        return idx;
    };
    QItemSelection sel;
    for (int i = 0; i < nCount;) {
        // Null entries are skipped and also end a run. The counter must move here, because the
        // loop header doesn't advance it.
        if (!pItems[i]) {
            ++i;
            continue;
        }
        int row = 0;
        const QModelIndex first = indexOf(Item(pItems[i]), row);
        QTreeWidgetItem* owner = Item(pItems[i])->parent() ? Item(pItems[i])->parent() : t->invisibleRootItem();
        int last = row;
        // A run grows while the next handle is the next sibling. Rows 2, 3, 4 and 7 of one parent,
        // in that order, give the ranges 2 to 4 and 7; the same rows in reverse order give four
        // ranges.
        for (++i; i < nCount && pItems[i] && last + 1 < owner->childCount() && owner->child(last + 1) == Item(pItems[i]); ++i)
            ++last;
        // The range reaches the last column, so whole rows are covered.
        sel.select(first, first.sibling(last, m->columnCount(first.parent()) - 1));
    }
    if (!sel.isEmpty())
        t->selectionModel()->select(sel, bSelected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return TRUE;
}

// Visible in these three methods means reachable through expanded parents; the scroll position
// plays no part.
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetRootItem(); }

// Steps in display order: first into an expanded item, else to the next sibling, else to the next
// sibling of the nearest ancestor that has one. With A expanded over A1 and A2 and followed by B,
// the order is A, A1, A2, B, null.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    if (!hItem)
        return nullptr;
    QTreeWidgetItem* it = Item(hItem);
    if (it->isExpanded() && it->childCount())
        return it->child(0);
    for (; it; it = it->parent()) {
        QTreeWidgetItem* p = it->parent() ? it->parent() : Tree(this)->invisibleRootItem();
        const int i = p->indexOfChild(it);
        if (i + 1 < p->childCount())
            return p->child(i + 1);
    }
    return nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    if (!hItem)
        return nullptr;
    QTreeWidgetItem* it = Item(hItem);
    QTreeWidgetItem* p = it->parent() ? it->parent() : Tree(this)->invisibleRootItem();
    const int i = p->indexOfChild(it);
    // A first child is preceded by its parent; for the first top-level item that is null, which
    // ends the walk.
    if (i == 0)
        return it->parent();
    QTreeWidgetItem* prev = p->child(i - 1);
    // The row above is the deepest last child of the previous sibling, as long as the items on the
    // way are expanded. From B above, this gives A2 and not A.
    while (prev->isExpanded() && prev->childCount())
        prev = prev->child(prev->childCount() - 1);
    return prev;
}

// An item is returned even when the point is in its indent or right of its label, so callers that
// need a hit on the item itself must look at the flags.
HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    QTreeWidget* t = Tree(this);
    QTreeWidgetItem* it = t ? t->itemAt(QPoint(pt.x, pt.y)) : nullptr;
    UINT nFlags = TVHT_NOWHERE;
    if (it) {
        // With the item's left edge at 20, a 16-pixel icon and a label 50 wide, the icon ends at
        // 40 and the label at 98. So x 10 is indent, 30 icon, 98 label and 99 right of it. Without
        // an icon the icon zone is empty.
        const QRect r = t->visualItemRect(it);
        // The item's icon comes first, then its label.
        const int iconRight = r.left() + (it->icon(0).isNull() ? 0 : t->iconSize().width() + 4);
        const int textRight = iconRight + t->fontMetrics().horizontalAdvance(it->text(0)) + 8;
        nFlags = pt.x < r.left()      ? TVHT_ONITEMINDENT
                 : pt.x < iconRight   ? TVHT_ONITEMICON
                 : pt.x <= textRight ? TVHT_ONITEMLABEL
                                      : TVHT_ONITEMRIGHT;
    }
    if (pFlags)
        *pFlags = nFlags;
    return it;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    QTreeWidget* t = Tree(this);
    if (!t || !hItem || !lpRect)
        return FALSE;
    // QRect's right and bottom are the last pixels inside, while a RECT's lie one past, hence the
    // added 1. A rectangle from 20 to 119 across gives a right edge of 120. The full-row form
    // moves the left edge to 0, over the indent.
    QRect r = t->visualItemRect(Item(hItem));
    // An item without a place on screen, for example under a collapsed parent, has an empty
    // rectangle and gives FALSE.
    if (r.isEmpty())
        return FALSE;
    if (bTextOnly)
        r.setWidth(std::min(r.width(), t->fontMetrics().horizontalAdvance(Item(hItem)->text(0)) + 8));
    else
        r.setLeft(0);
    *lpRect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return TRUE;
}

BOOL CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    QTreeWidget* t = Tree(this);
    if (!t || !hItem)
        return FALSE;
    // Qt won't open an editor on an item without this flag. The flag stays set after the edit.
    Item(hItem)->setFlags(Item(hItem)->flags() | Qt::ItemIsEditable);
    t->editItem(Item(hItem), 0);
    return TRUE;
}

BOOL CTreeCtrl::SetCaretItem(HTREEITEM hItem)
{
    QTreeWidget* t = Tree(this);
    if (!t || !hItem)
        return FALSE;
    // NoUpdate moves the caret and leaves the highlighted items as they are, unlike SelectItem.
    t->selectionModel()->setCurrentIndex(t->indexFromItem(Item(hItem)), QItemSelectionModel::NoUpdate);
    return TRUE;
}

BOOL CTreeCtrl::IsEditingLabel() const
{
    QTreeWidget* t = Tree(this);
    if (!t)
        return FALSE;
    // The label editor is a line edit inside the viewport. Visibility is judged relative to the
    // tree, so the answer doesn't depend on the window itself being shown.
    for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
        if (e->isVisibleTo(t))
            return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// CDateTimeCtrl

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SysDateTimePick32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CDateTimeCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    // A wall-clock value without a zone: a time that the local clock skips or shows twice at a
    // daylight-saving change is kept as it is; the range is a COleDateTime's.
    const QDateTime now = QDateTime::currentDateTime();
    auto* e = new QDateTimeEdit(pParent);
    e->setTimeSpec(Qt::UTC);
    e->setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0), Qt::UTC),
                        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC));
    // The local clock's digits are relabelled as UTC without conversion, so 14:30 local is shown
    // as 14:30. SetTime and GetTime pass their fields through in the same way.
    e->setDateTime(QDateTime(now.date(), now.time(), Qt::UTC));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Connected last, so setting up the first value doesn't notify the parent.
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [h] { NotifyParent(h, DTN_DATETIMECHANGE); });
    return e;
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time)
{
    auto* e = qobject_cast<QDateTimeEdit*>(GetWidget());
    // A null or invalid time is refused and the control keeps its value.
    if (!e || time.GetStatus() != COleDateTime::valid)
        return FALSE;
    e->setDateTime(QDateTime(QDate(time.GetYear(), time.GetMonth(), time.GetDay()),
                             QTime(time.GetHour(), time.GetMinute(), time.GetSecond()), Qt::UTC));
    return TRUE;
}

BOOL CDateTimeCtrl::GetTime(COleDateTime& time) const
{
    auto* e = qobject_cast<QDateTimeEdit*>(GetWidget());
    if (!e)
        return FALSE;
    const QDateTime d = e->dateTime();
    time = COleDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(), d.time().second());
    return TRUE;
}

// The pattern goes to Qt's display format and follows Qt's letters: MM is the month and mm the
// minutes.
void CDateTimeCtrl::SetFormat(LPCTSTR lpszFormat)
{
    if (auto* e = qobject_cast<QDateTimeEdit*>(GetWidget()))
        e->setDisplayFormat(ToQ(lpszFormat));
}

// ---------------------------------------------------------------------------------------
// CIPAddressCtrl: four fields of 0-255 in one edit.

BOOL CIPAddressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SysIPAddress32", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CIPAddressCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    auto* e = new QLineEdit(pParent);
    // The mask asks for up to three digits per field, none of them required. It doesn't limit a
    // field to 255; GetAddress does that when reading.
    e->setInputMask(QStringLiteral("000.000.000.000;_"));
    QObject::connect(e, &QLineEdit::textChanged, e, [h] { NotifyParent(h, IPN_FIELDCHANGED); });
    return e;
}

// Numbers are padded with spaces to three places so that they line up with the mask's fields; 10
// is written as a space followed by 10.
void CIPAddressCtrl::SetAddress(BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->setText(QStringLiteral("%1.%2.%3.%4").arg(b0, 3, 10, QChar(u' ')).arg(b1, 3, 10, QChar(u' ')).arg(b2, 3, 10, QChar(u' ')).arg(b3, 3, 10, QChar(u' ')));
}

// The first field is the highest byte: 0x01020304 gives 1, 2, 3 and 4. GetAddress with a DWORD
// puts them back in the same order.
void CIPAddressCtrl::SetAddress(DWORD dw)
{
    SetAddress(static_cast<BYTE>(dw >> 24), static_cast<BYTE>(dw >> 16), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw));
}

// Returns how many fields hold a number, and writes all four outputs in any case. Fields reading
// 10, 0, empty and 999 give 10, 0, 0, 255 and the result 3. Without a widget all are zero and the
// result is 0.
int CIPAddressCtrl::GetAddress(BYTE& b0, BYTE& b1, BYTE& b2, BYTE& b3) const
{
    BYTE* out[4] = {&b0, &b1, &b2, &b3};
    auto* e = qobject_cast<QLineEdit*>(GetWidget());
    const QStringList parts = e ? e->text().split(u'.') : QStringList();
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = i < parts.size() ? parts[i].trimmed().toInt(&ok) : 0;
        *out[i] = ok ? static_cast<BYTE>(std::clamp(v, 0, 255)) : 0;
        filled += ok ? 1 : 0;
    }
    return filled;
}

int CIPAddressCtrl::GetAddress(DWORD& dwAddress) const
{
    BYTE b[4];
    const int n = GetAddress(b[0], b[1], b[2], b[3]);
    dwAddress = (DWORD(b[0]) << 24) | (DWORD(b[1]) << 16) | (DWORD(b[2]) << 8) | b[3];
    return n;
}

BOOL CIPAddressCtrl::IsBlank() const
{
    BYTE b[4];
    // The count decides, not the value: four typed zeros are an address, while four empty fields
    // are blank.
    return GetAddress(b[0], b[1], b[2], b[3]) == 0;
}

void CIPAddressCtrl::ClearAddress()
{
    if (auto* e = qobject_cast<QLineEdit*>(GetWidget()))
        e->clear();
}

// ---------------------------------------------------------------------------------------
// CRichEditCtrl

namespace {
QTextEdit* Rich(const CWnd* w) { return qobject_cast<QTextEdit*>(w->GetWidget()); }
}  // namespace

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"RichEdit20W", nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CRichEditCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT& cs)
{
    HWND h = m_hWnd;
    h->nativeInput = true;
    auto* e = new QTextEdit(pParent);
    e->setAcceptRichText(true);
    // The window text is filled in before the signal is connected, so creation doesn't send
    // EN_CHANGE. The parent gets changes as WM_COMMAND, with the control's id in the low word and
    // the code in the high word.
    e->setPlainText(ToQ(cs.lpszName));
    QObject::connect(e, &QTextEdit::textChanged, e, [h] {
        CWnd* w = CWnd::FromHandle(h);
        if (CWnd* p = w ? w->GetParent() : nullptr)
            p->SendMessage(WM_COMMAND, MAKEWPARAM(h->id, EN_CHANGE), reinterpret_cast<LPARAM>(h));
    });
    return e;
}

void CRichEditCtrl::SetSel(long nStartChar, long nEndChar)
{
    QTextEdit* e = Rich(this);
    if (!e)
        return;
    QTextCursor c = e->textCursor();
    // Qt counts the final paragraph mark as a character, so the last valid caret position is one
    // less.
    const int len = e->document()->characterCount() - 1;
    // The first call places anchor and caret together, and the second moves the caret alone, which
    // makes the selection. A negative end means the end of the text, so 0 and -1 select
    // everything.
    c.setPosition(std::clamp(static_cast<int>(nStartChar), 0, len));
    c.setPosition(nEndChar < 0 ? len : std::clamp(static_cast<int>(nEndChar), 0, len), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the widget sees the selection only once it is set back.
    e->setTextCursor(c);
}

void CRichEditCtrl::GetSel(long& nStartChar, long& nEndChar) const
{
    QTextEdit* e = Rich(this);
    // The bounds come back in ascending order, whichever way the selection was made: SetSel(5, 2)
    // reads back as 2 and 5.
    nStartChar = e ? e->textCursor().selectionStart() : 0;
    nEndChar = e ? e->textCursor().selectionEnd() : 0;
}

// Inserting through the cursor replaces the selected text, or inserts at the caret if there is
// none. The cursor copy edits the shared document, so it needn't be set back. The unnamed flag
// isn't used.
void CRichEditCtrl::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (QTextEdit* e = Rich(this))
        e->textCursor().insertText(ToQ(lpszNewText));
}

BOOL CRichEditCtrl::SetSelectionCharFormat(const CHARFORMAT& cf)
{
    QTextEdit* e = Rich(this);
    if (!e)
        return FALSE;
    // Only properties named in the mask are put into the format, and the merge leaves the others
    // as they were. Setting bold alone therefore keeps mixed fonts and colours in the selection.
    QTextCharFormat f;
    if (cf.dwMask & CFM_BOLD)
        f.setFontWeight(cf.dwEffects & CFE_BOLD ? QFont::Bold : QFont::Normal);
    if (cf.dwMask & CFM_ITALIC)
        f.setFontItalic(cf.dwEffects & CFE_ITALIC);
    if (cf.dwMask & CFM_UNDERLINE)
        f.setFontUnderline(cf.dwEffects & CFE_UNDERLINE);
    if (cf.dwMask & CFM_STRIKEOUT)
        f.setFontStrikeOut(cf.dwEffects & CFE_STRIKEOUT);
    // Heights are in twips, twenty to the point: 200 is 10 points. GetSelectionCharFormat
    // multiplies back and rounds, so 10.5 points reads as 210.
    if (cf.dwMask & CFM_SIZE)
        f.setFontPointSize(cf.yHeight / 20.0);
    if (cf.dwMask & CFM_COLOR)
        f.setForeground(QColor(GetRValue(cf.crTextColor), GetGValue(cf.crTextColor), GetBValue(cf.crTextColor)));
    if (cf.dwMask & CFM_FACE)
        f.setFontFamilies({QString::fromUtf16(cf.szFaceName.GetString())});
    e->mergeCurrentCharFormat(f);
    return TRUE;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const
{
    QTextEdit* e = Rich(this);
    if (!e)
        return 0;
    // The format at the selection's end (the caret's format), as one run.
    const QTextCharFormat f = e->textCursor().charFormat();
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_SIZE | CFM_COLOR | CFM_FACE;
    cf.dwEffects = (f.fontWeight() >= QFont::Bold ? CFE_BOLD : 0) | (f.fontItalic() ? CFE_ITALIC : 0) |
                   (f.fontUnderline() ? CFE_UNDERLINE : 0) | (f.fontStrikeOut() ? CFE_STRIKEOUT : 0);
    // Text without a size or family of its own takes the widget's font here, and text without a
    // colour is reported as black.
    const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : e->font().pointSizeF();
    cf.yHeight = static_cast<LONG>(pt * 20 + 0.5);
    const QColor c = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    cf.crTextColor = RGB(c.red(), c.green(), c.blue());
    const QStringList fam = f.fontFamilies().toStringList();
    cf.szFaceName = FromQ(fam.isEmpty() ? e->font().family() : fam.first());
    return cf.dwMask;
}

// Alignment is the one paragraph property applied; without its mask bit the call fails. Values
// other than centre and right mean left.
BOOL CRichEditCtrl::SetParaFormat(const PARAFORMAT& pf)
{
    QTextEdit* e = Rich(this);
    if (!e || !(pf.dwMask & PFM_ALIGNMENT))
        return FALSE;
    e->setAlignment(pf.wAlignment == PFA_CENTER ? Qt::AlignHCenter : pf.wAlignment == PFA_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
    return TRUE;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const
{
    QTextEdit* e = Rich(this);
    if (!e)
        return 0;
    const Qt::Alignment a = e->alignment();
    pf.dwMask = PFM_ALIGNMENT;
    // Justified text matches neither test and is reported as left.
    pf.wAlignment = (a & Qt::AlignHCenter) ? PFA_CENTER : (a & Qt::AlignRight) ? PFA_RIGHT : PFA_LEFT;
    return pf.dwMask;
}

BOOL CRichEditCtrl::Undo()
{
    QTextEdit* e = Rich(this);
    if (!e || !e->document()->isUndoAvailable())
        return FALSE;
    e->undo();
    return TRUE;
}

// The closing paragraph mark is left out of the count, so an empty document has length 0.
int CRichEditCtrl::GetTextLength() const { return Rich(this) ? Rich(this)->document()->characterCount() - 1 : 0; }

// The rich text exchanged here is HTML, not RTF.
CString CRichEditCtrl::GetRichText() const { return Rich(this) ? FromQ(Rich(this)->toHtml()) : CString(); }

// Replaces the whole document. The change signal is connected, so the parent receives EN_CHANGE
// for it.
void CRichEditCtrl::SetRichText(const CString& strHtml)
{
    if (QTextEdit* e = Rich(this))
        e->setHtml(QString::fromUtf16(strHtml.GetString()));
}

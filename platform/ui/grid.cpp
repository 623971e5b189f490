/*
 * Draws a grid control through a Qt table view whose model stores nothing itself: each cell the
 * view needs is asked from the control, which answers from its sparse cell map or, in virtual
 * mode, from a callback. Edits travel the other way, from the delegate's editor through the
 * model's setData to Commit, which stores the text or hands it to the edit callback and then
 * notifies the parent window. Fixed columns are shown by a second table view laid over the first,
 * sharing its model, selection and delegate. Counts, formats and cell contents live in the
 * control, while row height and, once the window exists, column widths live in the view.
 */
#include "grid.h"
#include "qtext_p.h"

#include "wnd_p.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

namespace {
QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Translates DT_ flags to Qt's. Left and top have no bits of their own in DT_, so they are what
// remains when the others are absent; DT_RIGHT | DT_VCENTER gives AlignRight | AlignVCenter. If
// both DT_CENTER and DT_RIGHT are set, centre wins.
Qt::Alignment Align(UINT f)
{
    Qt::Alignment a = (f & DT_CENTER) ? Qt::AlignHCenter : (f & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    a |= (f & DT_VCENTER) ? Qt::AlignVCenter : (f & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    return a;
}
}  // namespace

// The cells as Qt's view asks for them: only those it draws.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(CGridCtrl* g) : m_g(g) {}
    // A valid parent would mean children of a cell; a table has none, so the count is 0 there.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : m_g->m_nRows; }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : m_g->GetColumnCount(); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const bool fixed = i.column() < m_g->m_nFixedCols;
        // Roles the grid has no answer for leave here, before Ask, so that in virtual mode the
        // callback is not run for fonts, tool tips and the like.
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: break;
        case Qt::TextAlignmentRole: return static_cast<int>(Align(m_g->m_cols[static_cast<size_t>(i.column())].nFormat));
        default: return {};
        }
        GV_DISPINFO info;
        info.nRow = i.row();
        info.nCol = i.column();
        m_g->Ask(info);
        if (role == Qt::BackgroundRole) {
            if (info.crBkClr != CLR_DEFAULT)
                return ToColor(info.crBkClr);
            // A cell without a colour of its own is light grey in a fixed column and keeps the
            // view's background elsewhere.
            return fixed ? QVariant(QColor(0xF0, 0xF0, 0xF0)) : QVariant();
        }
        if (role == Qt::ForegroundRole)
            return info.crFgClr != CLR_DEFAULT ? QVariant(ToColor(info.crFgClr)) : QVariant();
        return ToQ(info.strText);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (role != Qt::EditRole || !i.isValid())
            return false;
        // A refused edit returns before dataChanged, so the cell goes on showing its old text.
        if (!m_g->Commit(i.row(), i.column(), FromQ(v.toString())))
            return false;
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        // Fixed columns stay enabled, so they draw normally, but can be neither selected nor
        // edited.
        if (i.column() >= m_g->m_nFixedCols) {
            f |= Qt::ItemIsSelectable;
            if (m_g->IsCellEditable(i.row(), i.column()))
                f |= Qt::ItemIsEditable;
        }
        return f;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < m_g->GetColumnCount())
            return ToQ(m_g->m_cols[static_cast<size_t>(s)].strHeader);
        if (o == Qt::Horizontal && role == Qt::TextAlignmentRole && s >= 0 && s < m_g->GetColumnCount())
            return static_cast<int>(Align(m_g->m_cols[static_cast<size_t>(s)].nFormat & ~(DT_VCENTER | DT_BOTTOM)) | Qt::AlignVCenter);
        return {};
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    void Changed(int r, int c) { emit dataChanged(index(r, c), index(r, c)); }

private:
    CGridCtrl* m_g;
};

// Drop-down cells edit with a combo box; the others with the line edit of the view.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(CGridCtrl* g, QObject* parent) : QStyledItemDelegate(parent), m_g(g) {}
    // The options are asked for each time an editor opens, so a callback may offer different ones
    // from one edit to the next. An empty list with a TRUE result still gives a combo box.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& i) const override
    {
        std::vector<CString> options;
        if (!m_g->GetCellOptions(i.row(), i.column(), options))
            return QStyledItemDelegate::createEditor(parent, opt, i);
        auto* c = new QComboBox(parent);
        for (const CString& s : options)
            c->addItem(ToQ(s));
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        // The combo box is not editable, so setCurrentText selects the entry with the same text
        // and changes nothing if there is none.
        if (auto* c = qobject_cast<QComboBox*>(e))
            c->setCurrentText(i.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e))
            m->setData(i, c->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(e, m, i);
    }

private:
    CGridCtrl* m_g;
};

namespace {
// The view lets its editor be committed from outside (the dialog's OK) and keeps the fixed
// columns in a second view laid over its left side, scrolling only with the rows.
class GridView : public QTableView {
public:
    using QTableView::QTableView;
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // Commits before closing, since closing alone would discard the typed text. commitData runs
    // the delegate's setModelData and so ends in CGridCtrl::Commit. The editor is looked up at the
    // current index; NoHint keeps the view from opening the next cell.
    void CommitOpen()
    {
        const QModelIndex i = currentIndex();
        if (state() == QAbstractItemView::EditingState && i.isValid())
            if (QWidget* e = indexWidget(i)) {
                commitData(e);
                closeEditor(e, QAbstractItemDelegate::NoHint);
            }
    }
    QTableView* Frozen() const { return m_frozen; }
    // The second view is made on the first call with a positive count and afterwards only shown or
    // hidden, so the connections below are made once. It needs the model, selection model and
    // delegate to be set on this view already.
    void SetFixed(int nFixed)
    {
        m_nFixed = nFixed;
        if (nFixed > 0 && !m_frozen) {
            m_frozen = new QTableView(this);
            m_frozen->setModel(model());
            // Has to follow setModel, which gives the view a new selection model of its own.
            m_frozen->setSelectionModel(selectionModel());
            m_frozen->setItemDelegate(itemDelegate());
            m_frozen->setFocusPolicy(Qt::NoFocus);
            m_frozen->verticalHeader()->hide();
            m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
            // Keeps the main viewport below the fixed columns, which would otherwise be covered by
            // it.
            viewport()->stackUnder(m_frozen);
            // The two scroll bars drive each other, so scrolling over either view moves both. It
            // does not loop: setValue emits nothing when the value is unchanged.
            connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(), &QAbstractSlider::setValue);
            connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
            connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int w) {
                // Reads the member rather than the count passed to SetFixed, so the one connection
                // stays right when the number of fixed columns changes later.
                if (c < m_nFixed) {
                    m_frozen->setColumnWidth(c, w);
                    Place();
                }
            });
        }
        if (!m_frozen)
            return;
        m_frozen->setVisible(nFixed > 0);
        // Both views show the same model, so the second hides each column from nFixed on; with 2
        // fixed of 5, columns 2 to 4 are hidden there.
        for (int c = 0; c < model()->columnCount(); ++c) {
            m_frozen->setColumnHidden(c, c >= nFixed);
            if (c < nFixed)
                m_frozen->setColumnWidth(c, columnWidth(c));
        }
        Place();
    }
    // Lines the second view up with the first; to be called after a change of row height, fixed
    // column width or size. Its width is the sum of the fixed columns, 130 for widths 80 and 50,
    // and its height includes the header so that both headers and rows match.
    void Place()
    {
        if (!m_frozen || m_nFixed <= 0)
            return;
        m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        int w = 0;
        for (int c = 0; c < m_nFixed; ++c)
            w += columnWidth(c);
        m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), w,
                              viewport()->height() + horizontalHeader()->height());
        m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }

protected:
    void resizeEvent(QResizeEvent* ev) override
    {
        QTableView::resizeEvent(ev);
        Place();
    }

private:
    QTableView* m_frozen = nullptr;
    int m_nFixed = 0;
};
}  // namespace

CGridCtrl::CGridCtrl() = default;
CGridCtrl::~CGridCtrl()
{
    // The model and the delegate hold a plain pointer to this object, so the widget has to go
    // while the members they read still exist.
    if (IsWindow())
        DestroyWindow();
}

QWidget* CGridCtrl::NewWidget(QWidget* pParent, const CREATESTRUCT&)
{
    m_hWnd->nativeInput = true;
    auto* v = new GridView(pParent);
    m_pModel = new GridModel(this);
    // The view owns the model and the delegate, which are destroyed with it.
    m_pModel->setParent(v);
    v->setModel(m_pModel);
    v->setItemDelegate(new GridDelegate(this, v));
    v->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows it does not draw.
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(20);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    v->horizontalHeader()->setSectionsClickable(true);
    v->horizontalHeader()->setSortIndicatorShown(false);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(v->horizontalHeader(), &QHeaderView::sectionClicked, v, [this](int c) { OnHeaderClicked(c); });
    // Applies the widths given before the window existed. A negative width means none was set, and
    // the view's default stays.
    for (std::size_t c = 0; c < m_cols.size(); ++c)
        if (m_cols[c].nWidth >= 0)
            v->setColumnWidth(static_cast<int>(c), m_cols[c].nWidth);
    return v;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    return CWnd::Create(u"MFCGridCtrl", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QTableView* CGridCtrl::GetView() const { return qobject_cast<QTableView*>(GetWidget()); }

QTableView* CGridCtrl::GetFixedView() const
{
    auto* v = static_cast<GridView*>(GetView());
    // The count is tested too, because the second view is kept, hidden, after the fixed columns
    // are set back to 0.
    return v && m_nFixedCols > 0 ? v->Frozen() : nullptr;
}

// For changes of shape: a model reset makes the views read the counts again and drops the
// selection and any open editor. Refresh is enough for a change in looks.
void CGridCtrl::Reset()
{
    if (m_pModel)
        m_pModel->Reset();
}

void CGridCtrl::SetRowCount(int nRows)
{
    m_nRows = std::max(nRows, 0);
    // Shrinking forgets the cells cut off: going from 10 rows to 4 drops rows 4 to 9, and growing
    // again shows them blank.
    if (!m_bVirtual)
        std::erase_if(m_cells, [this](const auto& kv) { return kv.first.first >= m_nRows; });
    Reset();
}

void CGridCtrl::SetColumnCount(int nCols)
{
    m_cols.resize(static_cast<size_t>(std::max(nCols, 0)));
    // Fewer columns may leave fewer than were fixed: with 3 fixed and the count cut to 2, both
    // remaining columns are fixed.
    m_nFixedCols = std::clamp(m_nFixedCols, 0, GetColumnCount());
    Reset();
    if (auto* v = static_cast<GridView*>(GetView()))
        v->SetFixed(m_nFixedCols);
}

void CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    m_nFixedCols = std::clamp(nFixedCols, 0, GetColumnCount());
    Reset();
    if (auto* v = static_cast<GridView*>(GetView()))
        v->SetFixed(m_nFixedCols);
}

void CGridCtrl::SetColumnHeader(int nCol, LPCTSTR lpszText)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return;
    m_cols[static_cast<size_t>(nCol)].strHeader = lpszText ? CString(lpszText) : CString();
    if (m_pModel)
        emit m_pModel->headerDataChanged(Qt::Horizontal, nCol, nCol);
}

// With a window the width goes to the view alone and the stored one is not updated; GetColumnWidth
// reads from the same place in each case.
BOOL CGridCtrl::SetColumnWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    if (!GetView()) {
        // Kept until the window is made.
        m_cols[static_cast<size_t>(nCol)].nWidth = nWidth;
        return TRUE;
    }
    GetView()->setColumnWidth(nCol, nWidth);
    // A fixed column's new width changes how far the second view must reach.
    static_cast<GridView*>(GetView())->Place();
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    if (GetView())
        return GetView()->columnWidth(nCol);
    return nCol >= 0 && nCol < GetColumnCount() ? std::max(m_cols[static_cast<size_t>(nCol)].nWidth, 0) : 0;
}

void CGridCtrl::SetColumnFormat(int nCol, UINT nFormat)
{
    if (nCol < 0 || nCol >= GetColumnCount())
        return;
    m_cols[static_cast<size_t>(nCol)].nFormat = nFormat;
    Refresh();
}

int CGridCtrl::GetRowHeight() const { return GetView() ? GetView()->verticalHeader()->defaultSectionSize() : 0; }

// Needs the window, as the height is kept only in the view's header; Place passes it on to the
// fixed columns so their rows stay level.
void CGridCtrl::SetRowHeight(int nHeight)
{
    if (auto* v = static_cast<GridView*>(GetView())) {
        v->verticalHeader()->setDefaultSectionSize(nHeight);
        v->Place();
    }
}

// Sets which user actions open an editor. Whether a given cell accepts one is still decided by
// IsCellEditable, through the model's flags.
void CGridCtrl::SetEditable(BOOL bEditable)
{
    m_bEditable = bEditable;
    if (GetView())
        GetView()->setEditTriggers(bEditable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed
                                             : QAbstractItemView::NoEditTriggers);
}

// Refused in virtual mode, where the cells belong to the callback, and outside the grid. A null
// text stores an empty one; the cell's colours are kept.
BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR lpszText)
{
    if (m_bVirtual || nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_cells[{nRow, nCol}].strText = lpszText ? CString(lpszText) : CString();
    if (m_pModel)
        m_pModel->Changed(nRow, nCol);
    return TRUE;
}

// Goes through Ask, so it works in both modes. The indices are not checked here: a cell that was
// never stored reads as blank, and in virtual mode the callback gets them as given.
CString CGridCtrl::GetItemText(int nRow, int nCol) const
{
    GV_DISPINFO info;
    info.nRow = nRow;
    info.nCol = nCol;
    Ask(info);
    return info.strText;
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    if (m_bVirtual || nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_cells[{nRow, nCol}].crBk = cr;
    if (m_pModel)
        m_pModel->Changed(nRow, nCol);
    return TRUE;
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    if (m_bVirtual || nRow < 0 || nRow >= m_nRows || nCol < 0 || nCol >= GetColumnCount())
        return FALSE;
    m_cells[{nRow, nCol}].crFg = cr;
    if (m_pModel)
        m_pModel->Changed(nRow, nCol);
    return TRUE;
}

void CGridCtrl::SetCellOptions(int nRow, int nCol, std::vector<CString> options) { m_options[{nRow, nCol}] = std::move(options); }

// The callback goes first, and the options set for the cell are used when it declines. FALSE means
// no list at all, and the cell is edited as plain text.
BOOL CGridCtrl::GetCellOptions(int nRow, int nCol, std::vector<CString>& options) const
{
    options.clear();
    if (m_fnOptions && m_fnOptions(nRow, nCol, options))
        return TRUE;
    // Cleared again because a callback that returned false may already have added entries.
    options.clear();
    const auto it = m_options.find({nRow, nCol});
    if (it == m_options.end())
        return FALSE;
    options = it->second;
    return TRUE;
}

void CGridCtrl::SetColumnReadOnly(int nCol, BOOL bReadOnly)
{
    if (nCol >= 0 && nCol < GetColumnCount())
        m_cols[static_cast<size_t>(nCol)].bReadOnly = bReadOnly;
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const
{
    return m_bEditable && nRow >= 0 && nRow < m_nRows && nCol >= m_nFixedCols && nCol < GetColumnCount() &&
           !m_cols[static_cast<size_t>(nCol)].bReadOnly;
}

// Stored cells are dropped whichever mode is chosen, so leaving virtual mode starts with a blank
// grid. Row and column counts stay.
void CGridCtrl::SetVirtualMode(BOOL bVirtual)
{
    m_bVirtual = bVirtual;
    m_cells.clear();
    Reset();
}

// The one source of cell contents, for drawing and for GetItemText. A cell that is not stored
// leaves the caller's info as it came, so its initial values are the defaults.
void CGridCtrl::Ask(GV_DISPINFO& info) const
{
    if (m_bVirtual) {
        if (m_fnAsk)
            m_fnAsk(info);
        return;
    }
    const auto it = m_cells.find({info.nRow, info.nCol});
    if (it == m_cells.end())
        return;
    info.strText = it->second.strText;
    info.crFgClr = it->second.crFg;
    info.crBkClr = it->second.crBk;
}

BOOL CGridCtrl::Commit(int nRow, int nCol, const CString& strText)
{
    if (m_bVirtual) {
        GV_DISPINFO info;
        info.nRow = nRow;
        info.nCol = nCol;
        info.strText = strText;
        // Without an edit callback a virtual grid accepts no edits; with one, its false result
        // rejects the text and the parent is not told.
        if (!m_fnEdit || !m_fnEdit(info))
            return FALSE;
    } else {
        m_cells[{nRow, nCol}].strText = strText;
    }
    // Sent after the text is taken, so a handler that calls GetItemText on a stored cell gets the
    // new text. Its result is not used, so the parent cannot refuse the edit here.
    Notify(GVN_ENDLABELEDIT, nRow, nCol);
    return TRUE;
}

void CGridCtrl::Notify(UINT nCode, int nRow, int nCol)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    // Lives on the stack: the parent may use the pointer only while it handles the message and
    // must copy what it wants to keep.
    NM_GRIDVIEW nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = GetDlgCtrlID();
    nm.hdr.code = nCode;
    nm.iRow = nRow;
    nm.iColumn = nCol;
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}

// Only records the order and draws the arrow; no rows are moved. A negative column hides the
// arrow.
void CGridCtrl::SetSortColumn(int nCol, BOOL bAscending)
{
    m_nSortCol = nCol;
    m_bSortAscending = bAscending;
    if (QTableView* v = GetView()) {
        v->horizontalHeader()->setSortIndicatorShown(nCol >= 0);
        v->horizontalHeader()->setSortIndicator(nCol, bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void CGridCtrl::OnHeaderClicked(int nCol)
{
    if (nCol < m_nFixedCols)
        return;
    // A first click on column 2 sorts ascending, a second descending, and a click on column 3
    // starts ascending again. The state is set before the notification, so the parent's handler
    // finds the new order.
    SetSortColumn(nCol, nCol == m_nSortCol ? !m_bSortAscending : TRUE);
    Notify(GVN_COLUMNCLICK, -1, nCol);
}

BOOL CGridCtrl::EditCell(int nRow, int nCol)
{
    QTableView* v = GetView();
    if (!v || !IsCellEditable(nRow, nCol))
        return FALSE;
    const QModelIndex i = m_pModel->index(nRow, nCol);
    // The cell is made current first because CommitOpen looks for the editor at the current index.
    v->setCurrentIndex(i);
    // Opens the editor whatever the edit triggers are, but the cell's flags must still allow it.
    v->edit(i);
    return static_cast<GridView*>(v)->IsEditing();
}

void CGridCtrl::EndEditing()
{
    if (auto* v = static_cast<GridView*>(GetView()))
        v->CommitOpen();
}

void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    if (QTableView* v = GetView())
        v->scrollTo(m_pModel->index(nRow, std::max(nCol, 0)));
}

int CGridCtrl::GetTopRow() const
{
    QTableView* v = GetView();
    // rowAt gives -1 when no row lies at the top, as in an empty grid; that is reported as 0.
    return v ? std::max(v->rowAt(0), 0) : 0;
}

int CGridCtrl::GetVisibleRowCount() const
{
    QTableView* v = GetView();
    const int h = GetRowHeight();
    // Counts whole rows only: a viewport 210 high with rows of 20 gives 10. The height test also
    // keeps the division from a zero divisor.
    return v && h > 0 ? v->viewport()->height() / h : 0;
}

// Repaints, which asks for the visible cells again, and unlike Reset keeps the selection and an
// open editor.
void CGridCtrl::Refresh()
{
    if (QTableView* v = GetView())
        v->viewport()->update();
}

LRESULT CGridCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Lets other code finish an open edit by message, without knowing the grid's class; the text
    // is committed by the time the message returns.
    if (message == WM_COMMITEDITS) {
        EndEditing();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

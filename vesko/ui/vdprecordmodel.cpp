/*
 * Serves a source's records to a Qt view, asking the source for texts on demand and keeping only
 * the counts, a generation number and the marked range. SetSource and Refresh take new counts
 * inside a model reset, so a view drops its old indexes before it asks with the new sizes. The
 * kept counts bound what data() and headerData() ask of the source.
 */
#include "vdprecordmodel.h"

#include "public/vdpsource.h"

#include <QBrush>
#include <QColor>
#include <QString>

namespace {

QString VrmText(const CString& s)
{
    return QString::fromUtf16(s.GetString(), s.GetLength());
}

}  // namespace

CLNVDPRecordModel::CLNVDPRecordModel(QObject* pParent) : QAbstractTableModel(pParent) {}

void CLNVDPRecordModel::Take()
{
    // A null or closed source gives a table of 0 by 0, so no cell is asked of it.
    const bool bData = m_pSource && m_pSource->IsOpen();
    m_nRows = bData ? m_pSource->GetRecordCount() : 0;
    m_nColumns = bData ? m_pSource->GetFieldCount() : 0;
    m_nGeneration = m_pSource ? m_pSource->GetRecordsGeneration() : 0;
}

void CLNVDPRecordModel::SetSource(CLNVDPSource* pSource)
{
    beginResetModel();
    m_pSource = pSource;
    Take();
    endResetModel();
}

void CLNVDPRecordModel::Refresh()
{
    // An equal generation skips the reset, which would clear the view's selection.
    if (m_pSource && m_pSource->GetRecordsGeneration() == m_nGeneration)
        return;
    beginResetModel();
    Take();
    endResetModel();
}

void CLNVDPRecordModel::SetCurrentRecords(int nFirst, int nLast)
{
    const int nOldFirst = m_nFirst, nOldLast = m_nLast;
    m_nFirst = nFirst;
    m_nLast = nFirst < 0 ? -1 : std::max(nFirst, nLast);
    // Both the old and the new range are repainted, or the old marks would stay. With 10 rows, a
    // range 8 to 12 is reported as 8 to 9.
    for (auto [a, b] : {std::pair{nOldFirst, nOldLast}, std::pair{m_nFirst, m_nLast}}) {
        if (a >= 0 && a < m_nRows && m_nColumns > 0)
            emit dataChanged(index(a, 0), index(std::min(b, m_nRows - 1), m_nColumns - 1), {Qt::BackgroundRole});
    }
}

int CLNVDPRecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_nRows; }

int CLNVDPRecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_nColumns; }

QVariant CLNVDPRecordModel::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || !m_pSource || idx.row() >= m_nRows || idx.column() >= m_nColumns)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return VrmText(m_pSource->GetItemRecord(idx.row(), idx.column()));
    // With no mark m_nLast is -1, so no row passes the second test.
    if (role == Qt::BackgroundRole && idx.row() >= m_nFirst && idx.row() <= m_nLast)
        return QBrush(QColor::fromRgb(kCurrentColor));
    return {};
}

QVariant CLNVDPRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (!m_pSource || section < 0 || section >= m_nColumns)
        return {};
    return VrmText(m_pSource->GetFieldName(section));
}

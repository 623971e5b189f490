/*
 * Shows a source's records as a read-only table through a model held as a member, with rows of one
 * height and columns sized from the data. ShowSource switches the source and sizes the columns,
 * while Refresh rereads the same one and sizes them again only if needed.
 */
#include "vdprecordgrid.h"

#include "public/vdpsource.h"

#include <QHeaderView>

#include <algorithm>

CLNVDPRecordGrid::CLNVDPRecordGrid(QWidget* pParent) : QTableView(pParent)
{
    setObjectName(QStringLiteral("vdpRecordGrid"));
    setModel(&m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // One row height for all: the view never measures the rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The callback is optional; without one a double click does nothing. It receives the row
    // number, counted from 0.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && m_onActivate)
            m_onActivate(index.row());
    });
}

// Takes the widest of three widths and keeps it within 40 to 400 pixels: 120, 84 and 150 give 150,
// while 0, 34 and 0 give 40.
void CLNVDPRecordGrid::FitColumns()
{
    CLNVDPSource* pSource = m_model.GetSource();
    for (int c = 0; c < m_model.columnCount(); ++c) {
        // The source's display width, the header's, or that of the values of the rows read.
        const int nWidth = pSource ? pSource->GetFieldWidth(c) : 0;
        const int nHeader =
            horizontalHeader()->fontMetrics().horizontalAdvance(m_model.headerData(c, Qt::Horizontal).toString()) + 24;
        const int nValues = m_model.rowCount() > 0 ? sizeHintForColumn(c) : 0;
        setColumnWidth(c, std::clamp(std::max({nWidth, nHeader, nValues}), 40, 400));
    }
}

void CLNVDPRecordGrid::ShowSource(CLNVDPSource* pSource)
{
    m_model.SetSource(pSource);
    FitColumns();
}

void CLNVDPRecordGrid::Refresh()
{
    // The column count and generation are noted before the model refreshes, to compare with
    // afterwards. If neither changed, the widths the user dragged are kept.
    const int nColumns = m_model.columnCount();
    const unsigned long long nOld = m_model.GetSource() ? m_model.GetSource()->GetRecordsGeneration() : 0;
    m_model.Refresh();
    if (m_model.columnCount() != nColumns || (m_model.GetSource() && nOld != m_model.GetSource()->GetRecordsGeneration()))
        FitColumns();
}

void CLNVDPRecordGrid::ShowRecord(int nRecord)
{
    // Without a column there is no valid cell to scroll to.
    if (nRecord >= 0 && nRecord < m_model.rowCount() && m_model.columnCount() > 0)
        scrollTo(m_model.index(nRecord, 0), QAbstractItemView::PositionAtCenter);
}

#pragma once
// The records of a source as a table model: every cell is asked of the source when it is
// shown, so that a source of any size opens at once. The records of the current group are
// marked.
#include <QAbstractTableModel>

class CLNVDPSource;

class CLNVDPRecordModel : public QAbstractTableModel {
public:
    static constexpr unsigned kCurrentColor = 0xFFE9A0;  // RGB of the current records

    explicit CLNVDPRecordModel(QObject* pParent = nullptr);

    // Null shows nothing. The model follows the source's records (see Refresh).
    void SetSource(CLNVDPSource* pSource);
    CLNVDPSource* GetSource() const { return m_pSource; }
    // Starts again when the source's records changed since they were last shown.
    void Refresh();
    // Records first .. last are marked; -1 marks none.
    void SetCurrentRecords(int nFirst, int nLast);
    int GetCurrentFirst() const { return m_nFirst; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void Take();

    CLNVDPSource* m_pSource = nullptr;
    unsigned long long m_nGeneration = 0;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nFirst = -1;
    int m_nLast = -1;
};

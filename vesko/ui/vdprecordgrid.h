#pragma once
// The grid of a source's records: field names as headers, rows of one height so that any
// number of records scrolls smoothly, the current records marked; a double click on a record
// reports it.
#include "vdprecordmodel.h"

#include <QTableView>

#include <functional>

class CLNVDPRecordGrid : public QTableView {
public:
    explicit CLNVDPRecordGrid(QWidget* pParent = nullptr);

    void ShowSource(CLNVDPSource* pSource);
    // Follows changed records of the source shown.
    void Refresh();
    CLNVDPRecordModel& GetModel() { return m_model; }
    // Scrolls the record into view.
    void ShowRecord(int nRecord);
    // Receives the record of a double click.
    std::function<void(int nRecord)> m_onActivate;

private:
    void FitColumns();

    CLNVDPRecordModel m_model;
};

#pragma once
// The grid of a source's records: field names as headers, rows of one height so that any
// number of records scrolls smoothly, the current records marked; a double click on a record
// reports it. The pane hosts the grid as a docked window of a frame.
#include "vdprecordmodel.h"
#include "wnd.h"

#include <QPointer>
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

class CLNVDPDataCenterPane : public CWnd {
public:
    CLNVDPDataCenterPane();
    ~CLNVDPDataCenterPane() override;
    BOOL CreatePane(CWnd* pParent, UINT nID);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Null shows nothing.
    void ShowSource(CLNVDPSource* pSource);
    CLNVDPRecordGrid* GetGrid() const { return m_pGrid.data(); }

private:
    QPointer<CLNVDPRecordGrid> m_pGrid;
};

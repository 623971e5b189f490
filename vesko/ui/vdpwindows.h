#pragma once
// The data library's windows installed as its user interface: the connection chooser, the
// data centre and record preview, the filter, sort and query editors, the exchange file
// chooser and the library's error messages.
#include "public/vdpsource.h"

class CLNVDPSourceMgr;
class QDialog;

// What the program shows as its current records and makes current (the template's record
// groups), for the data centre of a source manager whose dialogs centre on the window.
class CLNVDPRecordFocus {
public:
    virtual ~CLNVDPRecordFocus() = default;
    // The records of the group shown now, first .. last; FALSE when none is shown.
    virtual BOOL GetCurrentRecords(CWnd* pCenter, CLNVDPSourceMgr& manager, int& nFirst, int& nLast) = 0;
    // Shows the group of the record.
    virtual void MakeRecordCurrent(CWnd* pCenter, CLNVDPSourceMgr& manager, int nRecord) = 0;
};

class CLNVDPWindows : public CLNVDPUserInterface {
public:
    BOOL ChooseConnection(CWnd* pParent, CString& connection) override;
    BOOL EditFilter(CWnd* pParent, CLNVDPSource& source, CString& where) override;
    BOOL EditSort(CWnd* pParent, CLNVDPSource& source, CString& order) override;
    BOOL EditQuery(CWnd* pParent, CLNVDPSource& source, CString& sql) override;
    BOOL ChooseExchangeFile(CWnd* pParent, CLNVDPSource& source, CString& path) override;
    void ShowDataConsole(CWnd* pParent, CLNVDPSource& source) override;
    void ShowDataCenter(CWnd* pParent, CLNVDPSourceMgr& manager, const CString& name) override;
    void ShowError(CWnd* pParent, const CString& text) override;

    void SetRecordFocus(CLNVDPRecordFocus* pFocus) { m_pFocus = pFocus; }
    CLNVDPRecordFocus* GetRecordFocus() const { return m_pFocus; }

    // Runs a dialog modally. Without a screen nothing waits for a click: unless a run is
    // scripted (CUiScript, tests) the dialog is cancelled at once.
    static int RunModal(QDialog& dlg);
    // The filter of files like the source's (for its exchange).
    static CString ExchangeFilter(const CLNVDPSource& source);

private:
    CLNVDPRecordFocus* m_pFocus = nullptr;
};

// Installs the windows as the library's user interface; a focus, when given, links the data
// centre with the program's current records.
void VDPInstallWindows(CLNVDPRecordFocus* pFocus = nullptr);
CLNVDPWindows& VDPTheWindows();

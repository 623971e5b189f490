#pragma once
// The data library's dialogs: a new connection with a live preview, the filter and sort
// builders, the query editor and the data centre. Each reads and writes what the library asks
// for (a connection text, a filter, an order, a query) and leaves applying it to the library.
#include "vdprecordgrid.h"

#include "cstring.h"

#include <QDialog>

#include <map>
#include <memory>
#include <vector>

class CLNVDPSource;
class CLNVDPSourceMgr;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

QString VDPToQ(const CString& s);
CString VDPFromQ(const QString& s);

// A new connection: the file and how to read it; the preview shows the first records as the
// library reads them with these settings, or the library's error.
class CLNVDPConnectDlg : public QDialog {
public:
    static constexpr int kPreviewRecords = 50;
    // Indexes of the kind list.
    enum Kind { kAuto, kDelimited, kFixedWidth, kXml, kWorkbook, kDatabase };

    explicit CLNVDPConnectDlg(QWidget* pParent = nullptr);
    ~CLNVDPConnectDlg() override;

    void SetFile(const QString& path);
    // Reads the file again with the settings now (also done shortly after every change).
    void RefreshPreview();
    // The library's connection text for the settings; empty without a file.
    CString GetConnectionText() const;
    // The source of the preview (its first records only).
    CLNVDPSource& GetPreviewSource() { return *m_pPreview; }
    QString GetError() const;
    // The file types of Browse: the readable data files first, then all files.
    static LPCTSTR FileFilter();

    QLineEdit* m_pFile = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QComboBox* m_pKind = nullptr;
    QComboBox* m_pSeparator = nullptr;  // detect, comma, semicolon, tab, bar, space, other
    QLineEdit* m_pOtherSeparator = nullptr;
    QComboBox* m_pQuote = nullptr;  // double quotes, single quotes, none
    QCheckBox* m_pHeader = nullptr;
    QComboBox* m_pCodePage = nullptr;  // data: the code page, -1 detects
    QLineEdit* m_pWidths = nullptr;
    QLineEdit* m_pRecordPath = nullptr;
    QComboBox* m_pTable = nullptr;  // the sheet or table
    QPlainTextEdit* m_pQuery = nullptr;
    QLineEdit* m_pName = nullptr;
    QLabel* m_pError = nullptr;
    CLNVDPRecordGrid* m_pGrid = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;

private:
    void Changed();
    void Browse();
    void ShowKindOptions();
    int ResolvedKind() const;

    std::unique_ptr<CLNVDPSource> m_pPreview;
    QTimer* m_pTimer = nullptr;
    QString m_strTablesOf;  // the file whose tables the table list holds
    bool m_bFilling = false;
};

// One condition or sort key row of the builders.
struct CLNVDPConditionRow {
    QComboBox* pField = nullptr;
    QComboBox* pOperator = nullptr;  // the filter's operator or the sort's direction
    QLineEdit* pValue = nullptr;     // null for sort keys
    QWidget* pRow = nullptr;
};

// Filter (conditions of field, operator and value) or sort (keys of field and direction) of a
// source; the text the rows make can be edited, and the records it gives are counted.
class CLNVDPConditionDlg : public QDialog {
public:
    enum Mode { kFilter, kSort };
    // Operators of the filter, in the order of the list.
    enum Op { kEqual, kNotEqual, kGreater, kGreaterEqual, kLess, kLessEqual, kContains, kStartsWith, kEndsWith, kEmpty, kNotEmpty };

    CLNVDPConditionDlg(Mode mode, CLNVDPSource& source, const CString& text, QWidget* pParent = nullptr);

    // A new row; the field and the operator (or 1 for descending) as indexes.
    CLNVDPConditionRow& AddRow(const QString& field = QString(), int nOperator = 0, const QString& value = QString());
    void RemoveRow(int nIndex);
    std::vector<CLNVDPConditionRow>& Rows() { return m_rows; }
    // The text of the rows (the filter joins them with AND, or OR when any may hold).
    CString BuildText() const;
    CString GetText() const;
    // Counts the records of the text now; -1 when the library refuses it (its error shown).
    int UpdateCount();

    // The SQL of one condition: numbers compare as numbers, other values as text.
    static CString ConditionText(const CString& field, int nOperator, const CString& value);
    // A field whose every value is a number sorts by value; others as text.
    static CString SortKeyText(const CString& field, bool bDescending, bool bNumeric = false);
    // Whether every value of the field (over all records of the query) is a number.
    bool IsNumericField(const CString& field) const;

    QComboBox* m_pJoin = nullptr;  // all conditions / any condition
    QPlainTextEdit* m_pText = nullptr;
    QLabel* m_pCount = nullptr;
    QPushButton* m_pAdd = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;

private:
    void RowsChanged();

    Mode m_mode;
    CLNVDPSource& m_source;
    QVBoxLayout* m_pRowsLayout = nullptr;
    std::vector<CLNVDPConditionRow> m_rows;
    bool m_bBuilding = false;
    mutable std::map<QString, bool> m_numericFields;
};

// The query of a source: one statement that only reads; Test counts its records or shows the
// engine's message.
class CLNVDPQueryDlg : public QDialog {
public:
    CLNVDPQueryDlg(CLNVDPSource& source, const CString& sql, QWidget* pParent = nullptr);
    CString GetText() const;
    // -1 when refused; the message shows the engine's text.
    int Test();

    QPlainTextEdit* m_pText = nullptr;
    QLabel* m_pFields = nullptr;
    QLabel* m_pResult = nullptr;
    QPushButton* m_pTest = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;

private:
    CLNVDPSource& m_source;
};

// Every record of a source in a grid; the sources of a manager can be chosen. A double click
// makes a record current.
class CLNVDPDataCenterDlg : public QDialog {
public:
    CLNVDPDataCenterDlg(CLNVDPSourceMgr* pManager, CLNVDPSource* pSource, QWidget* pParent = nullptr);
    void ShowSource(CLNVDPSource* pSource);
    // Marks the records of the current group.
    void SetCurrentRecords(int nFirst, int nLast);

    QComboBox* m_pSources = nullptr;
    QLabel* m_pStatus = nullptr;
    CLNVDPRecordGrid* m_pGrid = nullptr;

private:
    CLNVDPSourceMgr* m_pManager;
};

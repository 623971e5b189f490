#pragma once
// The settings a new shape of some kinds asks for before it is put on the page: the amount
// shapes' places and sign, the dynamic table's columns, the chart's type and labels, and the
// data field of the shapes whose file is the record's value.
#include "controls.h"
#include "dialog.h"

#include <utility>
#include <vector>

class CExtTabModelManager;
class CFODrawShape;
class CPXAmountGridShape;
class CPXCapitalShape;
class CPXJockChartShape;
class CZelDynamicGridShape;

// The amount in words (decimals, negative amounts) and the two digit grids (decimals, integer
// digits, the currency sign and its cell).
class CDesignerAmountDlg : public CDialog {
public:
    enum : UINT {
        IDD = 33200,
        kDecimalsID = 33201,
        kNegativeID = 33202,
        kDigitsID = 33203,
        kSymbolID = 33204,
        kSymbolCellID = 33205,
    };
    static constexpr int kMaxDecimals = 6;
    static constexpr int kMaxDigits = 18;

    // The dialog of the words shape, or of a digit grid; the settings are read from the shape.
    explicit CDesignerAmountDlg(CPXCapitalShape* pShape, CWnd* pParent = nullptr);
    explicit CDesignerAmountDlg(CPXAmountGridShape* pShape, CWnd* pParent = nullptr);

    BOOL IsGrid() const { return m_bGrid; }
    // The settings held (after OK: those the user gave).
    int m_nDecimals = 2;
    BOOL m_bNegative = TRUE;
    int m_nDigits = 6;
    CString m_strSymbol = u"$";
    BOOL m_bSymbolCell = TRUE;

    // The settings into the shape of their kind.
    void ApplyTo(CPXCapitalShape* pShape) const;
    void ApplyTo(CPXAmountGridShape* pShape) const;

protected:
    BOOL OnInitDialog() override;
    // A number out of its range is refused with a message; the dialog stays.
    void OnOK() override;

private:
    BOOL m_bGrid;
};

// The dynamic table's columns: a caption and the data field each, and its grid lines.
class CDesignerDynamicGridDlg : public CDialog {
public:
    enum : UINT {
        IDD = 33220,
        kColumnsID = 33221,
        kCaptionID = 33222,
        kFieldID = 33223,
        kAddID = 33224,
        kRemoveID = 33225,
        kHorzLinesID = 33226,
        kVertLinesID = 33227,
    };
    using Column = std::pair<CString, CString>;

    // The columns and lines read from the shape; the template gives the field names.
    CDesignerDynamicGridDlg(CZelDynamicGridShape* pShape, CExtTabModelManager* pTemplate, CWnd* pParent = nullptr);

    std::vector<Column> m_columns;
    BOOL m_bHorzLines = TRUE;
    BOOL m_bVertLines = TRUE;

    // A column of the caption typed and the field chosen (an empty caption takes the field's
    // name); FALSE, with a message, when both are empty.
    BOOL OnAdd();
    // The selected column away.
    void OnRemove();
    CListBox& GetList() { return m_list; }
    CComboBox& GetFields() { return m_field; }

    // The columns and lines into the shape, its columns rebuilt.
    void ApplyTo(CZelDynamicGridShape* pShape) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void FillList();

    CExtTabModelManager* m_pTemplate;
    CListBox m_list;
    CComboBox m_field;
};

// The chart's type, legend and value labels.
class CDesignerChartDlg : public CDialog {
public:
    enum : UINT {
        IDD = 33240,
        kTypeID = 33241,
        kLegendID = 33242,
        kLabelsID = 33243,
        kPrefixID = 33244,
        kSuffixID = 33245,
    };
    static constexpr int kTypeCount = 12;
    // The name of a chart type (0 to 11) as the chooser lists it.
    static const char16_t* TypeName(int nType);

    explicit CDesignerChartDlg(CPXJockChartShape* pShape, CWnd* pParent = nullptr);

    int m_nType = 0;
    BOOL m_bLegend = TRUE;
    BOOL m_bLabels = TRUE;
    CString m_strPrefix;
    CString m_strSuffix;

    CComboBox& GetTypes() { return m_type; }
    // The settings into the chart, its content rebuilt from its table.
    void ApplyTo(CPXJockChartShape* pShape) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CComboBox m_type;
};

// The data field whose value in each record names the shape's file (a picture or a PDF page).
class CDesignerFileFieldDlg : public CDialog {
public:
    enum : UINT {
        IDD = 33260,
        kFieldID = 33261,
        kNoteID = 33262,
    };
    // pszWhat names the file in the dialog's note ("picture", "PDF page").
    CDesignerFileFieldDlg(CExtTabModelManager* pTemplate, const char16_t* pszWhat, CWnd* pParent = nullptr);

    // The chosen field, empty for none (the shape stays unbound).
    CString m_strField;
    CComboBox& GetFields() { return m_field; }
    // The shape bound to the field (nothing for an empty field).
    void ApplyTo(CFODrawShape* pShape) const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CExtTabModelManager* m_pTemplate;
    CString m_strWhat;
    CComboBox m_field;
};

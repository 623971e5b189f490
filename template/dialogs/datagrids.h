#pragma once
// Grids that keep no cells of their own: each answers its cells from its owner's arrays, its
// own two arrays or a data source, and hands edited cells back. The print dialogs own the
// keyboard-input, paper and tray grids through the small owner interfaces here; the record
// preview shows the first records of the template's data source in a pane of the main window.
#include "coll.h"
#include "grid.h"

#include <memory>

class CLNVDPSource;

// Text formats of the grid columns: left, centred and right, each vertically centred and
// without prefix processing.
constexpr UINT kGridLeft = 2052, kGridCenter = 2053, kGridRight = 2054;

class CInputValueGrid : public CGridCtrl {
public:
    // "Prompt" (read-only, right-aligned) and "Value" (edited), in the system's window colours.
    CInputValueGrid();
    // Rows: the prompts; an edit stores the value of its row.
    void FillRows();

    CStringArray m_arPrompts;
    CStringArray m_arValues;

private:
    COLORREF m_crText;
    COLORREF m_crBack;
};

class IPaperSetupGridOwner {
public:
    virtual ~IPaperSetupGridOwner() = default;
    virtual int GetGridPageCount() const = 0;
    virtual CString GetGridPageName(int nPage) const = 0;
    virtual int GetGridPaperKind(int nPage) const = 0;
    virtual void SetGridPaperKind(int nPage, int nKind) = 0;
    // The program's paper list.
    virtual int GetGridPaperKindCount() const = 0;
    virtual CString GetGridPaperKindName(int nKind) const = 0;
    virtual int FindGridPaperKindByName(const CString& strName) const = 0;
};

class IPaperBinGridOwner {
public:
    virtual ~IPaperBinGridOwner() = default;
    virtual int GetGridPaperKindCount() const = 0;
    virtual CString GetGridPaperKindName(int nKind) const = 0;
    // The tray of the paper kind of row + 1, and its change by a tray's name.
    virtual CString GetTrayNameForPaper(int nRow) const = 0;
    virtual void FindTrayName(int nRow, const CString& strTrayName) = 0;
    virtual void GetGridTrayNames(CStringArray& names) const = 0;
};

class ITraySettingGridOwner {
public:
    virtual ~ITraySettingGridOwner() = default;
    virtual int GetGridPageCount() const = 0;
    virtual CString GetGridPageName(int nPage) const = 0;
    virtual int GetGridPageTray(int nPage) const = 0;
    virtual void SetGridPageTray(int nPage, int nTrayId) = 0;
    virtual CString GetTrayNameById(int nTrayId) const = 0;
    virtual int FindTrayIndexByName(const CString& strName) const = 0;
    virtual void GetGridTrayNames(CStringArray& names) const = 0;
};

// The three print-setting grids: "Page Index", a name column and a drop-down column 102; a
// single placeholder column until the first fill.
class CPaperSetupGrid : public CGridCtrl {
public:
    CPaperSetupGrid();
    void FillRows(IPaperSetupGridOwner* pOwner);

private:
    IPaperSetupGridOwner* m_pOwner = nullptr;
};

class CPaperBinGrid : public CGridCtrl {
public:
    CPaperBinGrid();
    // One row for each paper kind after the first.
    void FillRows(IPaperBinGridOwner* pOwner);

private:
    IPaperBinGridOwner* m_pOwner = nullptr;
};

class CTraySettingGrid : public CGridCtrl {
public:
    static constexpr COLORREF kAlternateRowColor = RGB(235, 243, 253);
    CTraySettingGrid();
    void FillRows(ITraySettingGridOwner* pOwner);

private:
    ITraySettingGridOwner* m_pOwner = nullptr;
};

// The first records of a data source, at most 25 rows, read only.
class CRecordPreviewGrid : public CGridCtrl {
public:
    static constexpr int kMaxRows = 25;
    static constexpr COLORREF kIndexColor = RGB(240, 240, 240), kAlternateRowColor = RGB(235, 243, 253);

    CRecordPreviewGrid();
    // Columns "Index", then one per field (the last one takes the remaining width); without a
    // source or fields the single column "NO data can be find.".
    void ShowRecords(CLNVDPSource* pSource);
    CLNVDPSource* GetSource() const { return m_pSource; }
    void GetCell(GV_DISPINFO& info) const;

    // The width of a field's column from its size.
    static int GetFieldColumnWidth(const CString& strField);
    // The alignment of a field's column by its type code.
    static UINT GetFieldFormat(int nType);

private:
    CLNVDPSource* m_pSource = nullptr;
};

// The pane of the main window that holds the record preview.
class CDataPreviewPane : public CWnd {
    DECLARE_DYNAMIC(CDataPreviewPane)
public:
    static constexpr COLORREF kBackColor = RGB(146, 181, 229);
    static constexpr UINT kGridID = 1001;

    CDataPreviewPane();
    ~CDataPreviewPane() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    CRecordPreviewGrid& GetGrid() { return m_grid; }

private:
    CRecordPreviewGrid m_grid;
};

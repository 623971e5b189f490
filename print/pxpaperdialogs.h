#pragma once
// Which paper and which printer tray each page uses: the page setup with its scope, the paper
// kind of every page, a printer's tray for every paper kind, and a printer's tray for every
// page. The three grid dialogs fill their grid from the dialog and commit its edit on OK.
#include "coll.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "datagrids.h"
#include "grid.h"
#include "print.h"

#include <memory>
#include <vector>

class CExtTabModelManager;
class CPrinterTrayMap;

class CFODataModel;

// The page setup of the template from its page pCurrent: paper (the printer's, or a size of the
// user's), orientation and printer into the pages of the chosen scope. TRUE on OK; with no
// printer the user is told so.
BOOL PXRunPageSetup(CExtTabModelManager& tmpl, CFODataModel* pCurrent, CWnd* pParent);
// The paper kind of every page of the template; TRUE on OK with the kinds written back.
BOOL PXEditPaperKinds(CExtTabModelManager& tmpl);
// The printer's tray for every paper kind (then the pages take the trays of their kinds), or
// the tray of every page; TRUE on OK.
BOOL PXEditPageTrays(CExtTabModelManager& tmpl, const CString& strPrinter, BOOL bPaperBins);
class CRQWRibbonButton;

class CZelPageSetupDlg : public CPageSetupDialog {
public:
    enum { IDD = 3434 };
    static constexpr UINT kPrinterID = 3955, kApplyToID = 3954;
    enum { kScopeCurrent = 0, kScopeForward = 1, kScopeAll = 2 };

    explicit CZelPageSetupDlg(DWORD dwFlags = PSD_MARGINS, CWnd* pParentWnd = nullptr);
    ~CZelPageSetupDlg() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    UINT OnDrawPage(CDC* pDC, UINT nMessage, LPRECT lpRect) override;
    void OnHelp() override;
    // The chosen printer's own papers (its queue's media), else the common sizes.
    void LoadPapers(std::vector<AFX_PAPER_CHOICE>& papers) override;

    // The pages (first and last index) that receive the settings of the scope.
    static void GetScopePages(int nScope, int nCurrentPage, int nPageCount, int& nFirst, int& nLast);

    int m_nApplyTo = kScopeCurrent;

private:
    void MakeRibbonButton(UINT nID, int nSize, UINT nIcon, const CString& strText);
    std::vector<std::unique_ptr<CRQWRibbonButton>> m_buttons;  // at most four
};

class CPaperSetupDlg : public CCenteredDialog, public IPaperSetupGridOwner {
    DECLARE_DYNAMIC(CPaperSetupDlg)
public:
    enum { IDD = 3543 };
    static constexpr UINT kFrameID = 3853, kGridID = 3854;

    explicit CPaperSetupDlg(CWnd* pParent = nullptr);
    ~CPaperSetupDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void AddPage(const CString& strName, int nPaperKind);
    CPaperSetupGrid& GetGrid() { return m_grid; }

    // The grid's rows: the pages and their paper kinds (edits go straight to the kinds).
    int GetGridPageCount() const override { return static_cast<int>(m_arPageNames.GetSize()); }
    CString GetGridPageName(int nPage) const override;
    int GetGridPaperKind(int nPage) const override;
    void SetGridPaperKind(int nPage, int nKind) override;
    int GetGridPaperKindCount() const override;
    CString GetGridPaperKindName(int nKind) const override;
    int FindGridPaperKindByName(const CString& strName) const override;

    CStringArray m_arPageNames;
    CArray<int, int> m_arPaperKinds;

private:
    CPaperSetupGrid m_grid;
};

class CPaperBinDlg : public CCenteredDialog, public IPaperBinGridOwner {
    DECLARE_DYNAMIC(CPaperBinDlg)
public:
    enum { IDD = 3503 };
    static constexpr UINT kPrinterListID = 3954, kFrameID = 3853, kGridID = 3855;

    CPaperBinDlg(const CString& strPrinter, BOOL bChoosePrinter, CWnd* pParent = nullptr);
    ~CPaperBinDlg() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // The printer's map from the process-wide list, made and appended when it has none; then
    // its trays. An empty name does nothing.
    void SelectPrinter(const CString& strPrinter);
    // The tray name the map assigns at position 0-5; "-: Undefine" outside them, without a map
    // or for a tray the printer does not report.
    CString GetTrayNameForPaper(int nPosition) const override;
    // The id of the named tray at the position; an unknown name changes nothing.
    void SetTrayForPaper(int nPosition, const CString& strTrayName);

    CString m_strPrinter;
    BOOL m_bChoosePrinter;
    CStringArray m_arTrayNames;
    CArray<int, int> m_arTrayIds;
    CPrinterTrayMap* m_pMap = nullptr;  // in the process-wide list
    CPaperBinGrid& GetGrid() { return m_grid; }

    // The grid's rows: the paper kinds after the first, each with its tray.
    int GetGridPaperKindCount() const override;
    CString GetGridPaperKindName(int nKind) const override;
    void FindTrayName(int nRow, const CString& strTrayName) override { SetTrayForPaper(nRow, strTrayName); }
    void GetGridTrayNames(CStringArray& names) const override { names.Copy(m_arTrayNames); }

private:
    void OnPrinterChanged();
    CComboBox m_printers;
    CPaperBinGrid m_grid;
};

class CTraySettingDlg : public CCenteredDialog, public ITraySettingGridOwner {
    DECLARE_DYNAMIC(CTraySettingDlg)
public:
    enum { IDD = 3402 };
    static constexpr UINT kPrinterID = 3955, kFrameID = 3853, kGridID = 3856;

    // An empty name is the default printer's.
    explicit CTraySettingDlg(const CString& strPrinter, CWnd* pParent = nullptr);
    ~CTraySettingDlg() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void AddPage(const CString& strName, int nTrayId);
    // The tray name of an id, empty for none; the id of a name, -1 for none.
    CString GetTrayNameById(int nTrayId) const override;
    int FindTrayIdByName(const CString& strName) const;
    CTraySettingGrid& GetGrid() { return m_grid; }

    // The grid's rows: the pages and their trays; a tray the printer does not report leaves
    // the page's tray as it was.
    int GetGridPageCount() const override { return static_cast<int>(m_arPageNames.GetSize()); }
    CString GetGridPageName(int nPage) const override;
    int GetGridPageTray(int nPage) const override;
    void SetGridPageTray(int nPage, int nTrayId) override;
    int FindTrayIndexByName(const CString& strName) const override { return FindTrayIdByName(strName); }
    void GetGridTrayNames(CStringArray& names) const override { names.Copy(m_arTrayNames); }

    CString m_strPrinter;
    CStringArray m_arPageNames;
    CArray<int, int> m_arPageTrays;
    CStringArray m_arTrayNames;
    CArray<int, int> m_arTrayIds;

private:
    CTraySettingGrid m_grid;
};

#pragma once
// The template's print-setting dialogs: imposition options, repetition options with the
// two-sheet layout preview, the embedded PostScript sets and the print preview options. Each
// copies the template's values when it is built and writes them back only on OK (the
// PostScript sets' Save and Remove write at once).
#include "coll.h"
#include "controls.h"
#include "controls/centereddialog.h"
#include "pximposition.h"

#include <memory>
#include <vector>

class CExtTabModel;
class CExtTabModelManager;
class CFOPropertySheetCtrl;
class CGridCtrl;
class PostScriptSnippet;

class CImpositionDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CImpositionDlg)
public:
    enum { IDD = 3622 };
    static constexpr UINT kBleedModeID = 3719, kBleedWidthID = 3720, kCropStyleID = 3745, kCropGapID = 3744,
                          kCropWidthID = 3765, kCropHeightID = 3760, kBothSidesID = 3743, kColorID = 3742,
                          kRecordsID = 3841, kSplitID = 3854, kRepeatID = 3855, kCalibrateID = 3732,
                          kOffsetXID = 3738, kOffsetYID = 3739, kConditionID = 3918, kParameterID = 3919,
                          kTotalPagesID = 3711, kFirstPageID = 3710, kLastPageID = 3709;

    CImpositionDlg(CExtTabModelManager* pTemplate, CExtTabModel* pPage, CWnd* pParent = nullptr);
    ~CImpositionDlg() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // OK's corrections and every setting into the template.
    void StoreSettings();
    // The dialog on the template and its first page; TRUE on OK with a change.
    static BOOL Run(CExtTabModelManager& tmpl);
    // The number the text begins with ("12abc" is 12); 0 for text that does not begin with one.
    static int LeadingNumber(const CString& strText);

    int m_nBleedMode = 0;
    double m_dBleedWidth = 0;
    int m_nCropMarkStyle = 0;
    double m_dCropMarkGap = 0, m_dCropMarkWidth = 0, m_dCropMarkHeight = 0;
    int m_bBothSides = 0;
    COLORREF m_crCropMark = 0;
    CString m_strRecordsPerSheet;
    int m_nSplitEveryRecords = 0;
    int m_nRepeatCopies = 1;
    int m_bCalibrate = 0;
    double m_dOffsetX = 0, m_dOffsetY = 0;
    int m_nConditionMode = 0;
    int m_nTotalPages = 0, m_nFirstPage = 0, m_nLastPage = 0;
    BOOL m_bChanged = FALSE;  // OK stored a setting that differed

private:
    void ApplyEnabling();
    CExtTabModelManager* m_pTemplate;
    CExtTabModel* m_pPage;
    std::unique_ptr<class FOPDropDownColorPickerButton> m_pColor;
};

// The first two sheets of a stack: each cell's card of the second sheet behind the card of the
// first, numbered by the print units of the imposition order.
class CLayoutPreviewCtrl : public CStatic {
    DECLARE_DYNAMIC(CLayoutPreviewCtrl)
public:
    CLayoutPreviewCtrl();
    ~CLayoutPreviewCtrl() override;
    void SetLayout(int nSecondSheet, const ImpositionOrderRecord& rec, double dPaperWidth, double dPaperHeight,
                   double dColumnGap, double dRowGap);
    // The card numbers (print unit + 1) of every cell, row by row: the first sheet (front) and
    // the second (behind); FALSE when the order gives none.
    BOOL GetCardNumbers(CArray<int, int>& arFront, CArray<int, int>& arBack);
    const ImpositionOrderRecord& GetRecord() const { return m_rec; }
    // Made over the dialog's frame.
    BOOL CreateOver(CWnd* pFrame, CWnd* pParent, UINT nID);
    void OnPaint() override;

protected:
    // A window of its own drawing, not a label.
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override { return CWnd::NewWidget(pParent, cs); }

private:
    int m_nSecondSheet = 1;
    ImpositionOrderRecord m_rec;
    double m_dPaperWidth = 10.0, m_dPaperHeight = 10.0, m_dColumnGap = 10.0, m_dRowGap = 10.0;
};

class CRepetitionDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CRepetitionDlg)
public:
    enum { IDD = 3623 };
    static constexpr UINT kPageOrderID = 3832, kHorizontalOrderID = 3833, kVerticalOrderID = 3834,
                          kPageDirectionID = 3835, kHorizontalDirectionID = 3836, kVerticalDirectionID = 3837,
                          kDuplexID = 3804, kSplitOnID = 3850, kSplitPapersID = 3854, kPaperWidthID = 3818,
                          kPaperHeightID = 3820, kLayoutWidthID = 3798, kLayoutHeightID = 3799,
                          kColumnGapID = 3851, kRowGapID = 3852, kPreviewID = 3845, kHelpDocumentCmd = 32651;

    CRepetitionDlg(CExtTabModelManager* pTemplate, CExtTabModel* pPage, CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // The other two priorities take the two values the changed one leaves, in their order.
    void RebalancePriorities(int nChanged);
    // The preview's record: two sheets, no split.
    ImpositionOrderRecord MakePreviewRecord() const;
    void StoreSettings();
    // A changed layout size or gap goes to the page: the label's size becomes the page's.
    void StoreLayout();
    CLayoutPreviewCtrl& GetPreview() { return m_preview; }
    // The dialog on the template and its first page; TRUE on OK with a change.
    static BOOL Run(CExtTabModelManager& tmpl);

    int m_nPriority[3] = {0, 1, 2};
    int m_nPageDirection = 0, m_nHorizontalDirection = 0, m_nVerticalDirection = 0;
    int m_nDuplexMode = 0;
    int m_bSplitOn = 0;
    int m_nSplitPapers = 0;
    double m_dPaperWidth = 0, m_dPaperHeight = 0, m_dLayoutWidth = 0, m_dLayoutHeight = 0;
    double m_dRoomWidth = 0, m_dRoomHeight = 0;  // the printable rectangle the labels fit in
    double m_dColumnGap = 0, m_dRowGap = 0;
    int m_nColumns = 5, m_nRows = 3;
    BOOL m_bChanged = FALSE;  // OK stored a setting or the layout

private:
    void FitCells();
    void ApplyEnabling();
    void UpdatePreview();
    double m_dReadLayout[4] = {};  // layout width, height and the gaps as read
    CExtTabModelManager* m_pTemplate;
    CExtTabModel* m_pPage;
    CLayoutPreviewCtrl m_preview;
};

class CEmbedPostScriptDlg : public CCenteredDialog {
    DECLARE_DYNAMIC(CEmbedPostScriptDlg)
public:
    enum { IDD = 3673, IDD_HEADER = 3674, IDD_MORE = 3675 };
    static constexpr UINT kSetListID = 3954, kFrameID = 3953, kNewID = 3949, kSaveID = 3951, kRemoveID = 3950;
    enum { kTitle, kDescription, kPageText, kJobText, kSetsText, kTextCount };

    explicit CEmbedPostScriptDlg(CExtTabModelManager& tmpl, CWnd* pParent = nullptr);
    ~CEmbedPostScriptDlg() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    // The list's sets (the dialog's copies) and the selection; usable without the window.
    void LoadSets();
    void ShowSelection(int nSel);
    void OnNewSet();
    void OnSaveSets();
    void OnRemoveSet();
    int GetSelection() const { return m_nSel; }
    int GetSetCount() const { return static_cast<int>(m_list.size()); }
    const PostScriptSnippet* GetSet(int nIndex) const;
    // What the pages show: the five texts and whether they may be edited.
    CString m_strTexts[kTextCount];
    BOOL IsEditable() const { return m_bEditable; }
    BOOL IsSaveEnabled() const { return m_nSel > 4; }

private:
    void ReadPages();
    void WritePages();
    void StoreTextsInSelection();
    void WriteBackToTemplate();
    void RefreshList();
    CExtTabModelManager& m_template;
    std::vector<std::unique_ptr<PostScriptSnippet>> m_owned;  // every copy, kept until closing
    std::vector<PostScriptSnippet*> m_list;                   // the list's items
    int m_nSel = -1;
    BOOL m_bEditable = FALSE;
    std::unique_ptr<CFOPropertySheetCtrl> m_pSheet;
    std::vector<std::unique_ptr<CDialog>> m_pages;
};

class CZelPreviewDialog : public CCenteredDialog {
    DECLARE_DYNAMIC(CZelPreviewDialog)
public:
    enum { IDD = 3435 };
    static constexpr UINT kSeparatorID = 3853, kGridFrameID = 3827, kInputGridID = 3829;

    explicit CZelPreviewDialog(CWnd* pParent = nullptr);
    ~CZelPreviewDialog() override;
    // Mode, copies, field and page count from the template, the record count of the main
    // source (none open: mode 0 and 10,000,000) and the range 1 to that count.
    void LoadFromTemplate(CExtTabModelManager* pTemplate);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    // OK's limits, the keyboard inputs (in the order of m_arInputNames) and the selection; FALSE
    // when an input is refused.
    BOOL StoreChoices(const CStringArray& arInputs);
    int ClampFrom(int nFrom) const;
    int ClampTo(int nTo) const;
    // The height of the shortened dialog, once measured (0 before).
    static int GetShortHeight();

    CExtTabModelManager* m_pTemplate = nullptr;
    int m_nMode = 0;
    int m_nPageCount = 25;
    int m_nCopies = 1;
    int m_nFrom = 1;
    int m_nTo = 0;
    CString m_strFieldName;
    BOOL m_bSourceOpen = FALSE;
    int m_nRecordCount = 0;
    CStringArray m_arInputNames;

private:
    void ApplyRadioEnabling();
    std::unique_ptr<CGridCtrl> m_grid;
    std::vector<std::unique_ptr<CWnd>> m_focusCtrls;
};

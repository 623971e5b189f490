#pragma once
// The multi-column combo editor: rows of tab-separated columns under a header of raised
// cells, a display column shown in the edit and a key column stored, optional sorting, and
// completion of typed text from the rows.
#include "coll.h"
#include "inplace/focomboinplaceedit.h"

#include <map>
#include <memory>
#include <vector>

// Column index (0-based) of the tab-separated line, at most nMax characters; empty when the
// line has fewer columns.
void FOGetTabColumn(const CString& strLine, int nIndex, CString& strText, int nMax);
// The CR LF separated lines sorted (stably) by the column, ignoring case (whole lines for a
// column of 0 or below); a header stays first. Every line ends with CR LF.
CString FOSortLines(const CString& strLines, int nColumn, BOOL bHasHeader);
// The index (after a skipped header) of the first line whose column equals the text (exact:
// case-sensitive) or starts with it (ignoring case); -1 and an empty line for none.
int FOFindLineByColumn(const CString& strText, int nColumn, const CString& strLines, BOOL bSkipFirst,
                       CString& strLine, BOOL bExact);

class CFOTabbedComboInplaceEdit;

// The header cells over the list.
class CFOTabbedComboHeaderWnd : public CWnd {
    DECLARE_DYNAMIC(CFOTabbedComboHeaderWnd)
public:
    int m_bShowAll = 1;
    int m_nDisplayColumn = 0;
    int m_nColumnCount = 0;
    const std::vector<int>* m_pPositions = nullptr;
    CFont* m_pFont = nullptr;
    CString m_strHeader;
    // What the header shows, drawn as on the screen.
    void Draw(CDC* pDC);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
};

// The owner-drawn list: columns with grid lines in the editor's colours.
class CFOTabbedComboListBox : public CFOComboListBox {
public:
    CFOTabbedComboListBox(CWnd* pOwner, CFOTabbedComboInplaceEdit* pEditor)
        : CFOComboListBox(pOwner), m_pEditor(pEditor)
    {
    }
    BOOL CreateTabbed(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // One row of the list into the DC at the rectangle.
    void DrawItem(CDC* pDC, int nItem, const CRect& rect, BOOL bSelected);
    int GetItemHeight() const override;
    // The list does not sort.
    int CompareItem() const { return -1; }
    CFOTabbedComboInplaceEdit* GetEditor() const { return m_pEditor; }

private:
    CFOTabbedComboInplaceEdit* m_pEditor;
};

class CFOTabbedComboInplaceEdit : public CFOComboInplaceEdit {
public:
    explicit CFOTabbedComboInplaceEdit(CFODrawShape* pShape, UINT nListId = 2237);
    ~CFOTabbedComboInplaceEdit() override;

    virtual void AutoComplete();
    virtual void SelectByKey(const CString& strKey);
    virtual BOOL GetKeyForText(CString& strKey);

    CFOComboDropWnd* CreateDropWindow(CWnd* pOwner, const CRect& rect) override;
    CFOComboListBox* CreateDropList(CFOComboDropWnd* pDrop, UINT nId) override;
    void ShowDropDown(BOOL bShow) override;
    BOOL IsDroppedDown() const override;
    void OnItemChosen(CListBox* pList) override;
    // Chosen when the list drops and no row matches the text; a taken item becomes it.
    void SetCurrentRow(int nRow) override { m_nCurrentRow = nRow; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    void FillList(CListBox* pList) override;
    void GetDropRect(CRect& rect, const CRect& rcControl) override;
    void DestroyDropWindow(CFOComboDropWnd* pDrop) override;
    BOOL ValidateText(const CString& strText) override;

    // Settings.
    int m_nKeyColumn = 0;
    int m_nDisplayColumn = 0;
    int m_bShowAll = 1;
    int m_bFirstLineHeader = 1;
    int m_nSortColumn = -1;
    CString m_strColumnWidths;
    COLORREF m_crGrid = 0xC0C0C0;
    COLORREF m_crRowBack = 0xFFFFFF;
    COLORREF m_crRowText = 0;
    int m_nRowHeightSetting = 22;
    int m_nMapIndex = 0;

    // Layout after the last fill.
    int GetTotalWidth() const { return m_nTotalWidth; }
    int GetColumnCount() const { return m_nColumnCount; }
    const std::vector<int>& GetColumnPositions() const { return m_positions; }
    const CString& GetHeaderText() const { return m_header.m_strHeader; }
    CFOTabbedComboHeaderWnd& GetHeaderWnd() { return m_header; }
    CFOTabbedComboListBox* GetTabbedList() const { return m_pList; }
    // The item lines as the list holds them (sorted when a sort column is set).
    CString GetListLines() const;

protected:
    // The completed tail goes first; the character is inserted; then the rest is completed.
    void InsertPendingText() override;
    // The display column of a line.
    CString DisplayOf(const CString& strLine) const;
    CString KeyOf(const CString& strLine) const;
    // The row lines of the items (header dropped), sorted when set.
    void RowLines(CStringArray& arLines) const;

    int m_nLastFillMap = 0;
    int m_nLastFillVersion = -1;
    std::map<int, std::map<CString, CString>> m_displayMaps;  // key -> line
    std::map<int, std::map<CString, CString>> m_keyMaps;      // display text -> key
    int m_nTotalWidth = 0;
    int m_nColumnCount = 0;
    std::vector<int> m_positions;
    CFOTabbedComboHeaderWnd m_header;
    int m_bListFilled = 0;
    CFOTabbedComboListBox* m_pList = nullptr;
    CFOComboDropWnd* m_pKeptDrop = nullptr;
    int m_nItemsVersion = 0;
    int m_nCurrentRow = -1;
    bool m_bCompleting = false;
};

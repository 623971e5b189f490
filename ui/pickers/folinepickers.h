#pragma once
// The line-width, line-style and arrow pickers: their lists of fixed values and their
// drop-down buttons.
#include "pickers/fodropdownbutton.h"
#include "pickers/fopickerlist.h"
#include "pickers/fopickerwnd.h"

#include <memory>

class CDataExchange;

struct FOPValueEntry {
    int nValue;
    const char16_t* pszName;
};

// A text list over a table of values; the kinds give the table, sizes and cell drawing.
class FOPValuePickerList : public FOPPickerTextList {
public:
    FOPValuePickerList(int nHeaderMode, int nFooterMode, const FOPValueEntry* pTable, int nCount, int nNoneValue,
                       const char16_t* pszTipFormat);

    void SetInstantSelect(BOOL bInstant) override;
    void DrawCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    void DrawCustomCell(CDC*, const CRect&, int, BOOL) override {}
    int OnClose(BOOL bPopup) override;
    int OnFooterPick(int nIndex, BOOL bPopup) override;
    int OnHeaderPick(int nIndex, BOOL bPopup) override;
    int OnCellPick(int nIndex, BOOL bPopup) override;
    int OnCustomPick(int, BOOL) override { return 0; }
    CString GetCellTip(int nIndex) override;
    CString GetCustomCellTip(int) override { return CString(); }
    BOOL IsCellValid(int nIndex) override;
    // Keeps the selected value selected.
    void SetHeaderMode(int nMode) override;
    virtual void DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL bEnabled) = 0;

    int GetSelectedValue() const;
    // The selected item, or the number of cells when no cell holds the value (the selection
    // stays).
    int SelectValue(int nValue);
    int GetNoneValue() const { return m_nNoneValue; }
    int GetEntryValue(int nEntry) const;
    const CString& GetNoneText() const { return m_strNone; }

protected:
    const FOPValueEntry* m_pTable;
    int m_nEntries;
    int m_nNoneValue;
    const char16_t* m_pszTipFormat;
    int m_nPenLines = 3;
};

class FOPLineWidthPickerList : public FOPValuePickerList {
public:
    FOPLineWidthPickerList();
    void DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL bEnabled) override;
    // A black bar as high as the width, centred vertically.
    static void DrawWidthBar(CDC* pDC, const CRect& rect, int nWidth, COLORREF crColor);
};

class FOPLineTypePickerList : public FOPValuePickerList {
public:
    FOPLineTypePickerList();
    void DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL bEnabled) override;
    // The pen lines of the style, centred vertically.
    static void DrawStyleLines(CDC* pDC, const CRect& rect, int nStyle, COLORREF crColor, int nLines);
};

class FOPArrowPickerList : public FOPValuePickerList {
public:
    FOPArrowPickerList();
    void DrawCellItem(CDC* pDC, const CRect& rect, int nEntry, BOOL bEnabled) override;
    // Image n of the start arrows, or 39 - n of the end arrows, its top left at the point.
    static void DrawArrow(CDC* pDC, int nArrow, BOOL bEndArrow, CPoint ptTopLeft);
    BOOL m_bEndArrow = FALSE;
};

// What the three buttons share: the popup, the list, the value and the window-background flag.
class FOPDropDownValueButton : public FOPDropDownButtonBase, public FOPPickerNotify {
public:
    explicit FOPDropDownValueButton(std::unique_ptr<FOPValuePickerList> pList);
    ~FOPDropDownValueButton() override;

    int GetMinContentHeight() override { return m_pList->m_nCellHeight + 1; }
    void DropDown() override;
    void DrawContent(CDC* pDC, CRect rect, BOOL bHighlighted) override;

    int GetValue() const { return m_nValue; }
    void SetValue(int nValue);
    FOPValuePickerList* GetList() const { return m_pList.get(); }
    FOPPickerBaseWnd& GetPopup() { return m_popup; }
    void SetWindowBackground(BOOL b) { m_bWindowBackground = b; }

    void OnPick(const int* pValue) override;
    void OnPickClear() override { ResetPressedState(); }
    void OnMore() override;
    void OnPickNone() override;

protected:
    void SelectCurrentValue() override { m_pList->SelectValue(m_nValue); }
    // The value drawn in the field (background done).
    virtual void DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted) = 0;
    COLORREF ValueColor(BOOL bHighlighted) const;

    FOPPickerBaseWnd m_popup;
    std::unique_ptr<FOPValuePickerList> m_pList;
    int m_nValue = 0;
    BOOL m_bWindowBackground = TRUE;
    // The highlighted field's inner part is white (arrows).
    BOOL m_bWhiteInner = FALSE;
};

class FOPDropDownLineWidthButton : public FOPDropDownValueButton {
    DECLARE_DYNCREATE(FOPDropDownLineWidthButton)
public:
    FOPDropDownLineWidthButton();
    // "More...": the line width dialog.
    void OnMore() override;

protected:
    void DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted) override;
};

class FOPDropDownLineTypeButton : public FOPDropDownValueButton {
    DECLARE_DYNCREATE(FOPDropDownLineTypeButton)
public:
    FOPDropDownLineTypeButton();

protected:
    void DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted) override;
};

class FOPDropDownArrowButton : public FOPDropDownValueButton {
    DECLARE_DYNCREATE(FOPDropDownArrowButton)
public:
    FOPDropDownArrowButton();
    void SetEndArrow(BOOL b);
    BOOL GetEndArrow() const { return m_bEndArrow; }

protected:
    void DrawValue(CDC* pDC, const CRect& rect, BOOL bHighlighted) override;
    BOOL m_bEndArrow = FALSE;
};

void FODDXLineWidthPicker(CDataExchange* pDX, int nIDC, int& nWidth);
void FODDXLineTypePicker(CDataExchange* pDX, int nIDC, int& nType);
void FODDXArrowPicker(CDataExchange* pDX, int nIDC, int& nArrow);

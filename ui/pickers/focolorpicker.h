#pragma once
// The colour picker: 70 standard colours, a row of custom colours, "None", "Default" and
// "More Colors...", and the drop-down button that shows the chosen colour.
#include "pickers/fodropdownbutton.h"
#include "pickers/fopickerlist.h"
#include "pickers/fopickerwnd.h"

#include <memory>
#include <vector>

class CDataExchange;

class FOPColorPickerList : public FOPPickerTextList {
public:
    // The automatic colour, shown and picked as "None".
    static constexpr COLORREF kAutoColor = 0xFEFFFFFF;
    static constexpr int kStandardCount = 70;
    static constexpr int kCustomSlots = 10;

    struct Entry {
        COLORREF crColor;
        CString strName;
    };

    FOPColorPickerList(int nHeaderMode, int nFooterMode);

    void Prepare() override;
    void DrawCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    void DrawCustomCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    void DrawHeaderItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    int OnClose(BOOL bPopup) override;
    int OnFooterPick(int nIndex, BOOL bPopup) override;
    int OnHeaderPick(int nIndex, BOOL bPopup) override;
    int OnCellPick(int nIndex, BOOL bPopup) override;
    int OnCustomPick(int nIndex, BOOL bPopup) override;
    CString GetCellTip(int nIndex) override;
    CString GetCustomCellTip(int nIndex) override;
    // Keeps the selected colour selected.
    void SetHeaderMode(int nMode) override;
    virtual void SetDefaultLabel(LPCTSTR lpszText) { m_strDefaultLabel = CString(lpszText); }

    COLORREF GetSelectedValue() const;
    // Selects the item of the colour, adding it to the custom row when no standard cell holds
    // it; the selected item, -1 when the selection stayed.
    int SelectValue(COLORREF crColor);
    // The custom position of the colour, -1 when it is not added.
    int AddCustomColor(COLORREF crColor);

    void SetDefaultColor(COLORREF cr) { m_crDefault = cr; }
    COLORREF GetDefaultColor() const { return m_crDefault; }
    const CString& GetDefaultLabel() const { return m_strDefaultLabel; }
    const CString& GetNoneText() const { return m_strNone; }
    const CString& GetDefaultText() const { return m_strDefault; }
    static const Entry& GetStandardEntry(int nIndex);
    COLORREF GetCustomColor(int nIndex) const;
    // The entries of the normal and the washed-out disabled palette: standard, then custom.
    const std::vector<COLORREF>& GetPalette(BOOL bDisabled) const { return bDisabled ? m_disabled : m_normal; }
    static CString FormatCustomTip(COLORREF crColor);

protected:
    std::vector<std::unique_ptr<Entry>> m_custom;
    int m_nRotation = -1;
    std::vector<COLORREF> m_normal;
    std::vector<COLORREF> m_disabled;
    COLORREF m_crDefault = RGB(0, 128, 0);
    CString m_strDefaultLabel;
};

class FOPDropDownColorPickerButton : public FOPDropDownButtonBase, public FOPPickerNotify {
    DECLARE_DYNCREATE(FOPDropDownColorPickerButton)
public:
    FOPDropDownColorPickerButton();
    ~FOPDropDownColorPickerButton() override;

    int GetMinContentHeight() override { return m_pList->m_nCellHeight + 1; }
    void DropDown() override;
    void DrawContent(CDC* pDC, CRect rect, BOOL bHighlighted) override;

    COLORREF GetColor() const { return m_crColor; }
    // With a window: the pressed state clears, the parent gets code 1 when the colour changed.
    void SetColor(COLORREF crColor);
    FOPColorPickerList* GetList() const { return m_pList.get(); }
    FOPPickerBaseWnd& GetPopup() { return m_popup; }

    void OnPick(const int* pValue) override;
    void OnPickClear() override;
    void OnMore() override;
    void OnPickNone() override;
    void OnPickDefault() override;
    void OnPickCancel() override;

protected:
    void SelectCurrentValue() override;

    FOPPickerBaseWnd m_popup;
    std::unique_ptr<FOPColorPickerList> m_pList;
    COLORREF m_crColor = 0;
};

// The colour of the dialog's colour button to and from the member.
void FODDXColorPicker(CDataExchange* pDX, int nIDC, COLORREF& crColor);

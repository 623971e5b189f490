#pragma once
// A colour button: it shows its colour and, when clicked, a palette to choose another; a new
// colour tells the parent with WM_COMMAND code 1.
#include "controls.h"

#include <vector>

class CDataExchange;

class FOPDropDownColorPickerButton : public CButton {
    DECLARE_DYNAMIC(FOPDropDownColorPickerButton)
public:
    enum : int { kColorChanged = 1 };

    FOPDropDownColorPickerButton();
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    COLORREF GetColor() const { return m_crColor; }
    // Sets the colour without telling the parent.
    void SetColor(COLORREF cr);
    // Mode 2 puts the preset colour before the palette's colours.
    void SetPaletteMode(int nMode) { m_nPaletteMode = nMode; }
    int GetPaletteMode() const { return m_nPaletteMode; }
    void SetPresetColor(COLORREF cr) { m_crPreset = cr; }
    COLORREF GetPresetColor() const { return m_crPreset; }
    // The entries the palette offers, in order.
    std::vector<COLORREF> GetPaletteEntries() const;
    // The entry becomes the colour (the parent is told when it differs); FALSE when out of range.
    BOOL SelectPaletteEntry(int nEntry);

protected:
    void Hook();
    void ShowPalette();
    void ApplySwatch();
    COLORREF m_crColor = 0;
    COLORREF m_crPreset = 0;
    int m_nPaletteMode = 0;
    BOOL m_bHooked = FALSE;
};

// Exchanges the colour of the dialog's colour button with the member.
void FODDXColorPicker(CDataExchange* pDX, int nIDC, COLORREF& crColor);

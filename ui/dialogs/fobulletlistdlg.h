/*
 * Carries a bullet type and colour into a modal dialog and back through public fields. They are
 * set before opening; OnInitDialog shows them, palette messages and the data exchange update them,
 * and OnOK compares them with the Init pair to set m_bModified.
 */
#pragma once
// The "Bullets List" dialog: a bullet type from the bullet palette and a bullet colour.
#include "controls/centereddialog.h"
#include "pickers/focolorpicker.h"
#include "pickers/fopalettewnd.h"

class CFOBulletListDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 28076, kColorID = 28320, kPaletteID = 28319 };

    explicit CFOBulletListDlg(CWnd* pParent = nullptr);

    COLORREF m_crBullet = RGB(0, 0, 0);
    COLORREF m_crBulletInit = RGB(0, 0, 0);
    int m_nBulletType = 0;
    int m_nBulletTypeInit = 0;
    BOOL m_bModified = FALSE;

    CFOBulletTypeWnd& GetTypeWnd() { return m_wndType; }
    FOPDropDownColorPickerButton& GetColorButton() { return m_btnColor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;

    FOPDropDownColorPickerButton m_btnColor;
    CFOBulletTypeWnd m_wndType;
};

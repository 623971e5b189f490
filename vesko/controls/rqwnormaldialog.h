#pragma once
// The controls library's dialog base: a dialog centred on a chosen window, with the library's
// drawn buttons, font and captions from the string table, a background colour and the
// help-request entry that the program's dialogs override.
#include "dialog.h"

#include <array>
#include <memory>

class CFont;
class CRQWButton;

// Hit test code of a window's caption (the dialog is moved by it).
constexpr UINT RQW_HTCAPTION = 2;

class CRQWNormalDialog : public CDialog {
    DECLARE_DYNAMIC(CRQWNormalDialog)
public:
    enum { kMaxButtons = 8 };

    CRQWNormalDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CRQWNormalDialog() override;

    // Help requests (F1, the Help button) with the dialog's help id; the library itself shows
    // nothing beyond the window layer's help hook.
    virtual void OnHelpRequest(UINT nIDHelp);
    void OnHelp() override { OnHelpRequest(m_nIDHelp); }

    // The window the dialog is centred on when it opens (null: its parent, or the screen).
    void SetCenterWnd(CWnd* pWnd) { m_pCenterWnd = pWnd; }
    CWnd* GetCenterWnd() const { return m_pCenterWnd; }

    // Centres on the centre window, then the data exchange fills the controls.
    BOOL OnInitDialog() override;

    // The button nID becomes the library's drawn button number nIndex (0 .. 7) of this dialog;
    // it keeps its id and its click. The other three arguments are the button's layout and are
    // always 0, 24, 24. FALSE for an index out of range or a dialog without that button.
    BOOL SubClassButton(UINT nID, int nIndex, int nStyle, int nWidth, int nHeight);
    CRQWButton* GetDrawnButton(int nIndex) const;
    // The library's font on one control.
    void ChangeCtrlFont(UINT nID);
    CFont* GetLibraryFont();
    // The control's caption: the string nStringID (kept as it is when the table has none)
    // between the two texts.
    void ChangeCtrlText(UINT nID, UINT nStringID, LPCTSTR lpszBefore, LPCTSTR lpszAfter);
    // The dialog's background colour.
    void CreateBackBrush(COLORREF crBack);
    COLORREF GetBackColor() const { return m_crBack; }
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // A point in client pixels: the client area, or nothing outside it. Dialogs that move by
    // their body answer RQW_HTCAPTION for the client area.
    virtual LRESULT OnNcHitTest(CPoint point);
    // A press where OnNcHitTest answers the caption moves the window with the mouse.
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    CWnd* m_pCenterWnd = nullptr;
    std::array<std::unique_ptr<CRQWButton>, kMaxButtons> m_buttons;
    std::unique_ptr<CFont> m_pFont;
    COLORREF m_crBack = CLR_INVALID;
};

// Tells the library the program's language (once, when a language library is loaded); the
// answer is TRUE and is not used.
BOOL LangVeskoControls(int nLanguage);
// The language the library was last told, 0 before.
int GetVeskoControlsLanguage();

#pragma once
// The "Page Number" dialog: the six header and footer texts, their font and colour, and the
// ">" buttons whose menu inserts field codes at the caret of their text.
#include "controls/centereddialog.h"
#include "core/fotextfontrecord.h"
#include "gditypes.h"
#include "menu.h"
#include "pickers/focolorpicker.h"

class CFODataModel;
struct FOPropDialogRun;

// An owner-drawn button with a black arrow that pops up a menu beside itself.
class CFOMenuButton : public CButton {
public:
    CFOMenuButton();
    ~CFOMenuButton() override;

    // Takes over the parent's button; FALSE when there is none.
    BOOL Attach(UINT nID, CWnd* pParent, UINT nMenuID, CWnd* pTarget, int nSubMenu = 0, BOOL bMenuRight = TRUE);
    CWnd* GetTarget() const { return m_pTarget; }

    virtual void ShowMenu();
    virtual void DrawFace(CDC* pDC, CRect rect, BOOL bPushed);
    virtual void DrawDisabled(CDC* pDC, int nWidth, int nHeight);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CMenu m_menu;
    BOOL m_bMenuRight = TRUE;
    UINT m_nMenuID = 0;
    int m_nSubMenu = 0;
    CWnd* m_pTarget = nullptr;
};

// A text field that keeps its selection while another control has the focus, as field codes
// replace the selection the field had.
class CFOFieldEdit : public CEdit {
public:
    // Replaces the selection (the one kept at the last focus loss when the field has no focus).
    void ReplaceKeptSel(LPCTSTR lpszText);

protected:
    void OnKillFocus(CWnd* pNewWnd) override;

    BOOL m_bKept = FALSE;
    int m_nKeptStart = 0;
    int m_nKeptEnd = 0;
};

class CFOPageNumberDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28028,
        kMenuID = 28035,
        kFontTextID = 28214,
        kChooseFontID = 28213,
        kColorID = 28320,
        kFooterCenterID = 28205,
        kFooterLeftID = 28216,
        kFooterRightID = 28201,
        kHeaderCenterID = 28203,
        kHeaderLeftID = 28202,
        kHeaderRightID = 28204,
        kHeaderLeftButtonID = 28209,
        kHeaderCenterButtonID = 28210,
        kHeaderRightButtonID = 28211,
        kFooterLeftButtonID = 28206,
        kFooterCenterButtonID = 28207,
        kFooterRightButtonID = 28208,
        kFirstFieldCommand = 41102,
        kLastFieldCommand = 41110,
    };

    explicit CFOPageNumberDlg(CWnd* pParent = nullptr);

    // Values in, values out: the runner of the page number dialog kind.
    static int RunFromValues(FOPropDialogRun& run);

    virtual void GetFontInfo(FOTextFontRecord& record);
    virtual void SetFontInfo(const FOTextFontRecord& record);
    // The field code of a menu command ("&p" for 41102 ...), empty for another id.
    static CString GetFieldCode(UINT nCommand);

    CString m_strFontText;
    CString m_strFooterCenter;
    CString m_strFooterLeft;
    CString m_strFooterRight;
    CString m_strHeaderCenter;
    CString m_strHeaderLeft;
    CString m_strHeaderRight;
    LOGFONT m_lf;
    CWnd* m_pCurrentField = nullptr;
    COLORREF m_crColor = 0;
    BOOL m_bReserved = FALSE;
    CFODataModel* m_pModel = nullptr;

    CFOMenuButton& GetMenuButton(UINT nID);
    FOPDropDownColorPickerButton& GetColorButton() { return m_btnColor; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    virtual void OnChooseFont();
    void ShowFontText();
    static int ScreenDpi();

    CFOMenuButton m_btnMenus[6];
    FOPDropDownColorPickerButton m_btnColor;
    CFOFieldEdit m_edits[6];
    // The record's point size, kept until a font is chosen.
    float m_fPointSize = 0.0f;
    BOOL m_bFontChosen = FALSE;
};

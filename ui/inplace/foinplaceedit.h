#pragma once
// The edit window laid over a shape while its caption or value is typed: a grey prompt while
// empty, keys the edit cannot use handed to the canvas, Enter reported to the owner for
// single-line text, typed characters inserted by the editor after a length check.
#include "shape/fopagehooks.h"

#include <memory>

class CEdit;
class CFODrawShape;

// WM_NOTIFY code of Enter in a single-line editor.
inline constexpr UINT kFOInplaceEditEnterCode = 200;
// The prompt colour of shapes that have no prompt of their own.
inline constexpr COLORREF kFOInplacePromptColor = 0x00767977;  // RGB(119, 121, 118)

class CFOInplaceEdit : public CFOInplaceControl {
public:
    explicit CFOInplaceEdit(CFODrawShape* pShape);
    // Destroys the window.
    ~CFOInplaceEdit() override;
    CFOInplaceEdit(const CFOInplaceEdit&) = delete;
    CFOInplaceEdit& operator=(const CFOInplaceEdit&) = delete;

    // The edit window as a child of the parent, showing the prompt; FALSE when it cannot be.
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    // Answers the previous prompt-shown flag. An empty text keeps a shown prompt; the prompt
    // text itself keeps it shown.
    BOOL SetPromptedText(const CString& strText);
    // "" while the prompt is shown, else the window text.
    void GetEditText(CString& strText) override;
    void SetEditText(const CString& strText) override { SetPromptedText(strText); }
    BOOL IsPromptShown() const { return m_bPromptShown; }
    const CString& GetPromptText() const { return m_strPrompt; }
    COLORREF GetPromptColor() const { return m_crPrompt; }
    // The name of the private clipboard format ("Labedit %08x"); pastes are refused while the
    // clipboard holds it.
    static CString GetPrivateFormatName();
    UINT GetPrivateFormat() const { return m_nPrivateFormat; }
    CEdit* GetEdit() const;

    // A hook for editors that check what a paste would give; TRUE here.
    virtual BOOL ValidateInsert(const CString& strText);
    // Puts the pending text in place of the selection, the caret after it.
    virtual void InsertPendingText();
    // Nonzero when the edit itself takes the character; 0 when the pending text (possibly
    // empty) is inserted instead.
    virtual int FilterChar(UINT nChar, BOOL bCtrl);
    // Searches from one after the selection start (or the start); TRUE on a hit, which is
    // selected when bSelect is set.
    virtual BOOL Find(const CString& strPattern, BOOL bMatchCase, BOOL bSelect);
    void SetEditable(BOOL bEditable) { m_bEditable = bEditable; }

    // The in-place control interface.
    CWnd* GetWindow() override;
    BOOL SetActive(BOOL bActive) override;
    BOOL IsActive() override { return m_bActive; }
    void SetModified(BOOL bModified) override;
    BOOL IsModified() override;
    void GetText(CString& strText) override;
    BOOL SetText(const CString& strText) override;
    void Hide() override;
    BOOL Copy() override;
    BOOL Paste() override;
    BOOL Cut() override;
    BOOL CanCopy() override { return m_bEditable; }
    BOOL CanCut() override { return m_bEditable; }
    BOOL CanPaste() override;
    BOOL ClearText() override;
    void ReplaceSelection(const CString& strText) override;
    BOOL GetSelectedText(CString& strText) override;
    // Redraws while the focus is elsewhere, then the buttons' handling; TRUE.
    BOOL OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void UpdateControlWindow() override;
    void InvalidateControlWindow() override;

    // The window operations the shape drives.
    DWORD GetStyle() override;
    void SetStyle(DWORD dwStyle) override;
    void SetFormatLines(BOOL bOn) override;
    void SetEditFont(CFont* pFont, BOOL bRedraw) override;
    void SetFocus() override;
    void GetSel(int& nStart, int& nEnd) override;
    void SetSel(int nStart, int nEnd) override;
    void ScrollCaret() override;
    void SetMargins(int nLeft, int nRight) override;
    CRect GetWindowRect() override;
    void SetRedraw(BOOL bRedraw) override;
    void Show(BOOL bShow) override;
    void MoveWindow(const CRect& rect, BOOL bRepaint) override;

protected:
    class InputFilter;
    friend class InputFilter;
    class EditWnd;
    friend class EditWnd;
    // A key press of the window; TRUE when it was dealt with here (the widget sees it no more).
    virtual bool OnEditKey(class QKeyEvent* pEvent);
    // Whether Enter of single-line text reaches the owner as its notification; otherwise the key
    // goes on as the others do (to the canvas, without ES_WANTRETURN).
    virtual bool NotifiesEnter() { return true; }
    // Text of an input method; TRUE when it was dealt with here.
    virtual bool OnEditInputMethod(class QInputMethodEvent* pEvent);
    virtual void OnEditMousePress();
    virtual void OnEditFocusOut();
    virtual void OnEditFocusIn() {}
    // A message sent to the edit window; TRUE with its answer when it was dealt with here.
    virtual BOOL OnEditWindowMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, LRESULT* /*pResult*/)
    {
        return FALSE;
    }
    // Widget mouse release (after the widget's own handling).
    virtual void OnEditMouseRelease() {}
    void RemovePrompt();
    void ShowPromptLook(bool bPrompt);
    // Hands the key to the widget's own handling.
    virtual void DefaultKey(QKeyEvent* pEvent);
    // Offers a key to the canvas of the shape; TRUE when the canvas used it.
    BOOL OfferToCanvas(UINT nMessage, UINT nChar, UINT nFlags);
    bool IsShapeMultiLine();
    void NotifyOwnerEnter();
    int LineOfChar(int nChar);
    int LineCount();
    CString WholeText();

    std::unique_ptr<CEdit> m_pEdit;
    std::unique_ptr<InputFilter> m_pFilter;
    // Tells calls that may end the editor whether it still exists.
    std::shared_ptr<int> m_pAlive;
    BOOL m_bEditable = TRUE;
    BOOL m_bActive = TRUE;
    UINT m_nPrivateFormat = 0;
    CString m_strPending;
    BOOL m_bInserting = FALSE;
    BOOL m_bPromptShown = TRUE;
    CString m_strPrompt;
    COLORREF m_crPrompt = kFOInplacePromptColor;
    bool m_bPassing = false;
};

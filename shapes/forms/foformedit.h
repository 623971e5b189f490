#pragma once
// The edit control a form shape lays over itself while the user types: an edit window of the
// window layer behind the in-place control interface. Used when no control of the requested
// class is registered with the shape UI hooks.
#include "shape/fopagehooks.h"

#include <memory>

class CFOPEFormBaseShape;

class CFOFormEditControl : public CFOInplaceControl {
public:
    explicit CFOFormEditControl(CFOPEFormBaseShape* pShape);
    // Destroys the window.
    ~CFOFormEditControl() override;
    CFOFormEditControl(const CFOFormEditControl&) = delete;
    CFOFormEditControl& operator=(const CFOFormEditControl&) = delete;

    // A multi-line edit (ES_MULTILINE) or a line edit, showing the shape's prompt in its
    // prompt colour while it is empty, on the shape's back colour.
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    CWnd* GetWindow() override;
    BOOL SetActive(BOOL bActive) override;
    BOOL IsActive() override { return m_bActive; }
    void SetModified(BOOL bModified) override;
    BOOL IsModified() override;
    // The window text, soft breaks included while they are on; "" while the prompt shows.
    void GetText(CString& strText) override;
    BOOL SetText(const CString& strText) override;
    void Hide() override;

    DWORD GetStyle() override;
    // The visible and disabled bits stay as they are.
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
    void ShowCaret() override {}

private:
    class Window;
    // Wrapping and alignment of the text for the edit styles.
    void ApplyStyle(DWORD dwStyle);

    CFOPEFormBaseShape* m_pShape;
    std::unique_ptr<Window> m_pWnd;
    // Tells a focus change queued by the window whether this control still exists.
    std::shared_ptr<int> m_pAlive;
    BOOL m_bActive = FALSE;
};

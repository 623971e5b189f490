#pragma once
// The in-place editor of rich-text shapes: RTF in and out of the shape's text, the shape's font
// and alignment properties to and from the editor's formats, the printer's line width while
// the canvas previews, and the keys it cannot use handed to the canvas.
#include "commctrl.h"
#include "text/foprichshape.h"

#include <memory>

class QTextDocument;

// At most this many characters are typed or kept.
inline constexpr int kFORichEditMaxChars = 10000;

// The rich edit window is a member: our window classes and the control interface both name
// their key handlers OnKeyDown.
class CFORichEditControl : public CFOInplaceControl, public FORichTextEditor {
public:
    explicit CFORichEditControl(CFODrawShape* pShape = nullptr);
    ~CFORichEditControl() override;

    virtual BOOL Create(CWnd* pParent, UINT nId, DWORD dwStyle, const CRect* pRect);
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override
    {
        return Create(pParent, nId, dwStyle, &rect);
    }
    virtual BOOL GetPlainText(CString& strText);
    virtual void SetPlainText(const CString& strText);
    virtual void StreamInRtf(const CString& strText);
    virtual BOOL GetRtf(CString& strRtf);
    // The plain text of the RTF (the shape's when null); FALSE for an empty RTF.
    virtual BOOL ConvertRtfToText(CString& strText, const CString* pRtf);
    virtual void CommitText(const CString& strText);
    // RTF stays as it is; a plain text is cut to the limit and becomes RTF.
    virtual BOOL WrapRtf(CString& strText);
    virtual BOOL SaveToShape();
    virtual BOOL ValidateRtf(const CString&) { return TRUE; }
    // The paragraph and character formats of the shape's properties; answers the colour.
    virtual COLORREF GetFormatsFromShape(PARAFORMAT& pf, CHARFORMAT& cf);
    virtual void ApplyFormatsToShape(const PARAFORMAT& pf, const CHARFORMAT& cf);
    // The RTF of a plain text: "\", "{" and "}" escaped, characters beyond ASCII as \uN.
    static CString MakePlainRtf(const CString& strText);
    // The font-formatting flag of the rich-text shape: character formats follow the shape.
    void SetFontFormatting(BOOL bOn) { m_bFontFormatting = bOn; }
    // The line width the text wraps at, in twips; 0 wraps at the window.
    int GetTargetLineWidth() const { return m_nTargetWidth; }

    // FORichTextEditor
    QTextEdit* GetTextEdit() override;

    // The in-place control interface.
    CWnd* GetWindow() override;
    CRichEditCtrl* GetRichEdit() const { return m_pEdit.get(); }
    BOOL SetActive(BOOL bActive) override;
    BOOL IsActive() override { return m_bActive && GetWindow(); }
    void SetModified(BOOL bModified) override;
    BOOL IsModified() override;
    void GetText(CString& strText) override { GetRtf(strText); }
    BOOL SetText(const CString& strText) override;
    void Hide() override;
    BOOL Copy() override;
    BOOL Cut() override;
    BOOL Paste() override;
    BOOL CanCopy() override { return TRUE; }
    BOOL CanCut() override { return FALSE; }
    BOOL CanPaste() override;
    void ReplaceSelection(const CString& strText) override;
    BOOL GetSelectedText(CString& strText) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void Redraw() override;
    void GetControlRect(CRect& rect) override;
    void Reset() override;
    void DrawButtons(CDC* pDC) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnCharCode(UINT nChar, int x, int y) override;
    BOOL OnCharText(const CString& strText, int x, int y) override;
    void SetFocus() override;
    void Show(BOOL bShow) override;
    void MoveWindow(const CRect& rect, BOOL bRepaint) override;
    CRect GetWindowRect() override;
    void InvalidateControlWindow() override;
    void UpdateControlWindow() override;
    void GetSel(int& nStart, int& nEnd) override;
    void SetSel(int nStart, int nEnd) override;
    DWORD GetStyle() override { return m_dwStyle; }
    void SetStyle(DWORD dwStyle) override { m_dwStyle = dwStyle; }

protected:
    class InputFilter;
    friend class InputFilter;
    // A key press of the window; TRUE when it was dealt with here.
    bool OnWindowKey(UINT nChar, bool bCtrl, bool bShift, const CString& strTyped);
    // Cuts text an input method commits to what typing may add.
    void OnWindowInputMethod(class QInputMethodEvent* pEvent);
    void OnWindowFocusOut();
    int PlainLength();
    BOOL OfferToCanvas(UINT nMessage, UINT nChar);

    int m_bActive = 0;
    int m_nSpare = 0;
    DWORD m_dwEventMask = 0x2C0003;
    DWORD m_dwOptions = 0x81C1;
    int m_bFlag = 1;
    int m_nValue = 0;
    int m_bConverterNotify = 0;
    std::unique_ptr<QTextDocument> m_pConverter;
    CString m_strLastConverted;
    BOOL m_bFontFormatting = TRUE;
    int m_nTargetWidth = 0;
    DWORD m_dwStyle = 0;
    std::unique_ptr<CRichEditCtrl> m_pEdit;
    std::unique_ptr<InputFilter> m_pFilter;
    // Tells queued calls whether the control still exists.
    std::shared_ptr<int> m_pAlive;
};

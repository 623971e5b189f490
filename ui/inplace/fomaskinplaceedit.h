#pragma once
// The masked in-place editor: every keystroke, deletion and paste is tested against a mask of
// literal and input positions; the window text is always the mask's display text. Copies carry
// the entered characters alone under "FO_MASKDATA" beside the display text. The date editor
// adds a calendar button and starts with the mask "####/##/##" and the prompt "-".
#include "inplace/foinplaceedit.h"

#include <memory>

class CFOMaskData;
class CFOInplaceIconButton;
struct CRuntimeClass;

// Asks the owner whether Escape (wParam 1) or Enter (0) may end the edit; non-zero: it may.
inline constexpr UINT FO_WM_MASKEDIT_QUERYEND = 1025;
inline constexpr const TCHAR* kFOMaskClipboardFormatName = u"FO_MASKDATA";

class CFOMaskInplaceEdit : public CFOInplaceEdit {
public:
    // The mask data is made from the class (CFOMaskData when null).
    explicit CFOMaskInplaceEdit(CFODrawShape* pShape, CRuntimeClass* pMaskClass = nullptr);
    ~CFOMaskInplaceEdit() override;

    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    // A new mask, prompt character and the length free text may take (used when positive).
    void SetMask(const CString& strMask, const CString& strPrompt, int nMaxLength) override;
    // Stores a display text (when given), then shows the display text.
    void UpdateWindowText(const TCHAR* pszText);
    void GetMaskSelection(int& nStart, int& nEnd);
    void SetMaskSelection(int nStart, int nEnd, BOOL bNoScroll = FALSE);
    // EN_CHANGE to the parent.
    void NotifyChange();
    CFOMaskData* GetMaskData() const { return m_pMask.get(); }
    BOOL IsInsertMode() const { return m_bInsert; }
    static UINT GetMaskClipboardFormat();

    // The sound of a character no position can take; tests install their own.
    using BeepFn = void (*)(UINT nType);
    static BeepFn& BeepHook();

    // The in-place control interface.
    void GetText(CString& strText) override;
    BOOL SetText(const CString& strText) override;
    void GetEditText(CString& strText) override { GetText(strText); }
    void SetEditText(const CString& strText) override { SetText(strText); }
    BOOL Copy() override;
    BOOL Cut() override;
    BOOL Paste() override;
    BOOL CanCopy() override { return TRUE; }
    BOOL CanCut() override { return FALSE; }
    BOOL CanPaste() override;
    BOOL ClearText() override { return TRUE; }
    void ReplaceSelection(const CString& strText) override;
    BOOL GetSelectedText(CString& strText) override;

protected:
    bool OnEditKey(QKeyEvent* pEvent) override;
    void OnEditMousePress() override {}
    void OnEditMouseRelease() override;
    // A typed character (WM_CHAR).
    void OnMaskChar(UINT nChar, bool bCtrl);
    // Window text, change notice, caret.
    void UpdateAndPlace(int nCaret);
    // The mask data again as the window shows it.
    void RestoreFromWindow();
    CString WindowText();

    std::unique_ptr<CFOMaskData> m_pMask;
    int m_bInsert = 1;
    int m_nReserved = 0;
    int m_bRawPaste = 0;
};

class CFODateInplaceEdit : public CFOMaskInplaceEdit {
public:
    explicit CFODateInplaceEdit(CFODrawShape* pShape);
    // The calendar button where the ".." button of an edit goes.
    void LayoutButtons(const CRect& rect) override;
    CFOInplaceIconButton* GetCalendarButton() const { return m_pButton; }

private:
    CFOInplaceIconButton* m_pButton;
};

#pragma once
// Variants of the in-place text editor: the password field (copying gives nothing away), the
// edit with a ".." button, and the edit that completes typed text from its shape's candidates.
#include "controls/foautocomplete.h"
#include "inplace/foinplaceedit.h"

class CFOInplaceTextButton;

class CFOPasswordInplaceEdit : public CFOInplaceEdit {
public:
    using CFOInplaceEdit::CFOInplaceEdit;
    // Always with ES_PASSWORD.
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    // Answer TRUE and leave the clipboard as it is.
    BOOL Copy() override { return TRUE; }
    BOOL Cut() override { return TRUE; }

protected:
    // A click goes straight to the edit.
    void OnEditMousePress() override {}
};

// The ".." button at the right edge of an edit; its click reaches the shape's drop-down hook.
void FOLayoutDotsButton(CFOInplaceButton* pButton, const CRect& rect);

class CFOButtonInplaceEdit : public CFOInplaceEdit {
public:
    explicit CFOButtonInplaceEdit(CFODrawShape* pShape);
    void LayoutButtons(const CRect& rect) override;
    CFOInplaceTextButton* GetDotsButton() const { return m_pButton; }

private:
    CFOInplaceTextButton* m_pButton;
};

class CFOCompleteInplaceEdit : public CFOInplaceEdit {
public:
    using CFOInplaceEdit::CFOInplaceEdit;
    // The edit, its completion and the shape's candidates.
    BOOL Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId) override;
    CFOPathAutoEdit& GetCompletion() { return m_complete; }

protected:
    // Keys the editor leaves to the widget go to the completion first.
    void DefaultKey(QKeyEvent* pEvent) override;
    bool OnEditKey(QKeyEvent* pEvent) override;

private:
    CFOPathAutoEdit m_complete;
};

// Registers the in-place editors by class name with the shapes' control factory.
void FOInstallInplaceControls();

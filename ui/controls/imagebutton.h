#pragma once
// Image push buttons: flat buttons that show an icon of the program, with hover and focus
// drawing; the dialog-bar kind also takes an icon size and a hover cursor.
#include "controls.h"

class CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)
public:
    CImageButton() = default;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's button (its id and click stay).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The icon shown (0: none).
    void SetIconId(UINT nIconId);
    UINT GetIconId() const { return m_nIconId; }
    // Whether an icon of the id was found.
    BOOL HasIcon() const { return m_hIcon != nullptr; }

protected:
    virtual void ApplyLook();
    UINT m_nIconId = 0;
    HICON m_hIcon = nullptr;
    CSize m_sizeIcon{16, 16};
};

class CFOFlatImageButton : public CImageButton {
    DECLARE_DYNAMIC(CFOFlatImageButton)
public:
    CFOFlatImageButton();
    ~CFOFlatImageButton() override;
    // The icon at its size (20 x 15 by default).
    void SetIcon(UINT nIconId, int cx = 20, int cy = 15);
    CSize GetIconSize() const { return m_sizeIcon; }
    // The cursor shown while the pointer is over the button; 0 clears it.
    void SetCursorId(UINT nCursorId);
    UINT GetCursorId() const { return m_nCursorId; }

protected:
    void ApplyLook() override;
    UINT m_nCursorId = 0;
    class HoverFilter;
    HoverFilter* m_pHover = nullptr;
};

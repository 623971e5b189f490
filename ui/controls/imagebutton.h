#pragma once
// Image push buttons: flat buttons that show an icon of the program, with hover and focus
// drawing; the dialog-bar kind also takes an icon size and a hover cursor.
#include "coll.h"
#include "controls.h"
#include "dc.h"
#include "gdiobj.h"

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

// An owner-drawn push button with an icon left of its caption: a raised frame, a sunken pushed
// look over a checker fill, the caption blue while the mouse is over it, and a hover cursor.
class CFOFlatImageButton : public CButton {
public:
    CFOFlatImageButton();
    ~CFOFlatImageButton() override;

    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void OnAttached() {}
    virtual void Redraw();
    virtual BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The caption's lines that fit the width (one line without BS_MULTILINE).
    virtual void WrapText(CDC* pDC, const CString& strText, const CRect& rc, CStringArray& lines);
    // FALSE when the icon resource cannot be loaded: the button is left without icon.
    virtual BOOL SetIconFromResource(int cx, int cy, UINT nIconId, BOOL bRedraw);
    virtual BOOL SetIcon(int cx, int cy, HICON hIcon, BOOL bRedraw);
    virtual void SizeToContent();
    virtual CBrush* CreateBackBrush(CDC* pDC);
    virtual CFont* CreateCaptionFont(CDC* pDC);
    virtual void OnSpaceUp() {}
    virtual CSize CalcContentSize();
    virtual CRect GetContentRect(CDC* pDC, const CRect& rc);
    virtual void CalcTextRect(CDC* pDC, const CRect& rc, CRect& rcImage, CRect& rcText);
    virtual CSize MeasureLines(CDC* pDC, const CStringArray& lines);
    virtual void DrawContent(CDC* pDC, const CRect& rcText, BOOL bDisabled);
    virtual void DrawFocus(CDC* pDC, const CRect& rc) { pDC->DrawFocusRect(&rc); }
    virtual void DrawBackground(CDC* pDC, const CRect& rc, UINT nState);
    virtual void DrawDisabled(CDC* pDC, int nWidth, int nHeight);
    virtual void PrepareDC(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The hover cursor resource; 0 only clears it.
    void SetCursorId(UINT nCursorId);
    HCURSOR GetHoverCursor() const { return m_hCursor; }
    BOOL HasIcon() const { return m_bIconSet && m_hIcon; }
    CSize GetIconSize() const { return CSize(m_nIconWidth, m_nIconHeight); }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsPressedLook() const { return m_bPressedLook; }
    COLORREF GetCaptionColor() const { return m_bHot ? RGB(0, 0, 255) : m_crText; }

protected:
    void Attached();
    // Space and Return: the look changes, no click.
    BOOL OnButtonKey(UINT message, UINT nKey);
    void SetHot(BOOL bHot, BOOL bPressedLook);

    CString m_strFace;
    int m_nFontHeight = 0;
    float m_fPointSize = 9.0f;
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nWeight = 400;
    int m_bItalic = 0, m_bUnderline = 0, m_bStrikeOut = 0;
    CFont* m_pCaptionFont = nullptr;
    int m_nHorzAlign = 0;
    int m_nVertAlign = 1;
    COLORREF m_crBack;
    CBrush* m_pBackBrush = nullptr;
    int m_nMargin = 2;
    CRect m_rcLastContent;
    int m_bMultiLine = 0;
    HCURSOR m_hCursor = nullptr;
    int m_nImagePosition = 0;
    int m_bFlat = 1;
    int m_bHot = 0, m_bPressedLook = 0, m_bTracking = 0;
    int m_bIconSet = 0;
    HICON m_hIcon = nullptr;
    int m_nIconWidth = 16, m_nIconHeight = 16;
    int m_nSavedDC = 0;
    class Filter;
    Filter* m_pFilter = nullptr;
};

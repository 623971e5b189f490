#pragma once
// Image push buttons: flat buttons that show an icon of the program, with hover and focus
// drawing; the dialog-bar kind also takes an icon size and a hover cursor.
#include "coll.h"
#include "controls.h"
#include "dc.h"
#include "gdiobj.h"

class QIcon;
class QImage;

// The program's flat owner-drawn push button: an icon or a transparent bitmap above an optional
// caption (left of it in a button too low for that), a raised frame while the mouse is over it, a
// sunken one while pressed; with BS_CHECKBOX or BS_AUTOCHECKBOX in its style a two-state toggle.
class CImageButton : public CButton {
    DECLARE_DYNAMIC(CImageButton)
public:
    // The second-image arguments that ask for a copy of the main image.
    static constexpr int kDarkerCopy = -3;
    static constexpr int kGreyCopy = -2;
    static inline HICON const kDarkerIcon = reinterpret_cast<HICON>(static_cast<INT_PTR>(kDarkerCopy));
    static inline HICON const kGreyIcon = reinterpret_cast<HICON>(static_cast<INT_PTR>(kGreyCopy));
    static inline const CBitmap* const kDarkerBitmap = reinterpret_cast<const CBitmap*>(static_cast<INT_PTR>(kDarkerCopy));
    static inline const CBitmap* const kGreyBitmap = reinterpret_cast<const CBitmap*>(static_cast<INT_PTR>(kGreyCopy));

    CImageButton();
    ~CImageButton() override;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's button (its id and click stay).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Reads the style: toggle mode, default button; the button becomes owner-drawn.
    virtual void PreSubclassWindow();

    // The icon resource, and the resting image: 0 none, kDarkerCopy, kGreyCopy or an icon id.
    int SetIconId(UINT nIconId, int nSecond = 0);
    // 0 done (a null icon only repaints); 1 when an icon's size cannot be read.
    int SetIcons(HICON hIcon, HICON hSecond = nullptr);
    int SetBitmapIds(UINT nBitmapId, COLORREF crTrans, int nSecond = 0, COLORREF crSecondTrans = 0);
    // 0 done (a null bitmap only repaints); 1 when a size cannot be read, 2 when a mask
    // cannot be made.
    int SetBitmaps(const CBitmap* pBitmap, COLORREF crTrans, const CBitmap* pSecond = nullptr, COLORREF crSecondTrans = 0);
    UINT GetIconId() const { return m_nIconId; }
    BOOL HasIcon() const { return m_icons[0].pIcon != nullptr; }
    BOOL HasBitmap() const { return m_bitmaps[0].pBitmap != nullptr; }
    BOOL HasSecondImage() const { return m_icons[1].pIcon != nullptr || m_bitmaps[1].pBitmap != nullptr; }
    // The images as they are drawn (bitmaps with their transparent pixels black).
    const QImage* GetImage(int nIndex) const;

    int SetCheck(BOOL bChecked, BOOL bRepaint = TRUE);
    BOOL GetCheck() const { return m_bChecked; }
    void SetDefaultColors(BOOL bRepaint = TRUE);
    BOOL IsToggle() const { return m_bToggle; }
    BOOL IsDefault() const { return m_bDefault; }
    BOOL IsHovering() const { return m_bHover; }
    // Where the last paint put the image and the caption's text (empty when it drew none).
    CRect GetDrawnImageRect() const { return m_rcDrawnImage; }
    CRect GetDrawnCaptionRect() const { return m_rcDrawnCaption; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnCancelMode() override;
    virtual void OnMouseLeave();
    // Reflected BN_CLICKED: takes the focus, flips a toggle; FALSE so that the parent hears it.
    virtual BOOL OnClicked();

    virtual void DrawBackground(CDC* pDC, const CRect& rcItem);
    virtual void DrawBorder(CDC* pDC, const CRect& rcItem);
    virtual void DrawIconImage(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcText, BOOL bPressed, BOOL bDisabled);
    virtual void DrawBitmapImage(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcText, BOOL bPressed, BOOL bDisabled);
    virtual void DrawCaption(CDC* pDC, const CString& strCaption, const CRect& rcItem, CRect& rcText, BOOL bPressed, BOOL bDisabled);

protected:
    struct IconImage {
        QIcon* pIcon = nullptr;
        QImage* pImage = nullptr;
        int nWidth = 0, nHeight = 0;
    };
    struct BitmapImage {
        CBitmap* pBitmap = nullptr;
        QImage* pImage = nullptr;
        int nWidth = 0, nHeight = 0;
        CBitmap* pMask = nullptr;
        COLORREF crTrans = 0;
    };
    void FreeImages();
    void EndHover();
    void Repaint();
    // The image's top-left corner: above the caption, or left of it in a button too low for
    // that; the text area shrinks to what is left.
    CPoint ImagePos(BOOL bHasCaption, const CRect& rcItem, CRect& rcText, int w, int h, BOOL bPressed) const;
    int WhichImage(BOOL bPressed) const;
    void Attach();

    // Between an image left of the caption and the caption.
    static constexpr int kImageGap = 4;
    int m_nMarginY = 3;
    int m_nPressedX = 1, m_nPressedY = 1;
    int m_bHover = 0;
    int m_bPressed = 0, m_bFocused = 0, m_bDisabled = 0;
    int m_bDefault = 0, m_bToggle = 0;
    COLORREF m_crHotBk = 0, m_crHotText = 0, m_crRestBk = 0, m_crRestText = 0, m_crFocusBk = 0, m_crFocusText = 0;
    int m_bChecked = 0;
    IconImage m_icons[2];
    BitmapImage m_bitmaps[2];
    UINT m_nIconId = 0;
    CSize m_szCaption;
    BOOL m_bImageBeside = FALSE;
    CRect m_rcDrawnImage, m_rcDrawnCaption;
    class Filter;
    Filter* m_pFilter = nullptr;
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
    // The capture going to another window (or none) ends the hot look.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The hover cursor resource; 0 only clears it.
    void SetCursorId(UINT nCursorId);
    HCURSOR GetHoverCursor() const { return m_hCursor; }
    BOOL HasIcon() const { return m_bIconSet && m_hIcon; }
    HICON GetIcon() const { return m_hIcon; }
    CSize GetIconSize() const { return CSize(m_nIconWidth, m_nIconHeight); }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsPressedLook() const { return m_bPressedLook; }
    COLORREF GetCaptionColor() const { return m_bHot ? RGB(0, 0, 255) : m_crText; }

protected:
    void Attached();
    // Space and Return: the look changes, no click.
    BOOL OnButtonKey(UINT message, UINT nKey);
    void SetHot(BOOL bHot, BOOL bPressedLook);
    // Hot and pressed looks off; the capture the Space key took is released.
    void EndHot();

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

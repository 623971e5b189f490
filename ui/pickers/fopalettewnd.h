#pragma once
// The child windows that host the palettes in dialogs: they own, paint and feed a palette and
// relay its notifications to the dialog.
#include "pickers/fodropshadow.h"
#include "pickers/fopalettecontrol.h"
#include "pickers/fotypepalettes.h"
#include "wnd.h"

#include <memory>

class QImage;

class CFOPaletteHostWnd : public CWnd {
public:
    CFOPaletteHostWnd();
    ~CFOPaletteHostWnd() override;

    // A window over rect with its palette, value selected; FALSE (and no palette) when the
    // window cannot be made.
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup);
    CFOPaletteControlBase* GetPaletteControl() const { return m_pControl.get(); }
    CWnd* GetNotifyWnd() const { return m_pNotifyWnd; }

protected:
    virtual LPCTSTR GetWindowName() const = 0;
    virtual std::unique_ptr<CFOPaletteControlBase> NewPalette() = 0;
    // Whether a relayed message hides this window in popup mode.
    virtual BOOL HidesFor(UINT nMessage, LPARAM lParam) const;
    // Drawing on the paint DC after the palette.
    virtual void PaintAfter(CDC* pDC) { (void)pDC; }
    virtual BOOL KeepsAreaOnSize() const { return FALSE; }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMButtonDown(UINT nFlags, CPoint point) override;
    void OnMButtonUp(UINT nFlags, CPoint point) override;
    void OnMButtonDblClk(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCancelMode() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    std::unique_ptr<CFOPaletteControlBase> m_pControl;
    CWnd* m_pNotifyWnd = nullptr;
};

class CFODropPaletteWnd : public CFOPaletteHostWnd {
    DECLARE_DYNCREATE(CFODropPaletteWnd)
public:
    CFODropPaletteControl* m_pPalette = nullptr;

protected:
    LPCTSTR GetWindowName() const override { return u"DropPaletteWnd"; }
    std::unique_ptr<CFOPaletteControlBase> NewPalette() override;
    BOOL HidesFor(UINT nMessage, LPARAM lParam) const override;
};

class CFOImageTypeWnd : public CFOPaletteHostWnd {
    DECLARE_DYNCREATE(CFOImageTypeWnd)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup) override;
    CFOImageTypeControl* m_pPalette = nullptr;
    // Set only on displays with a colour palette.
    BOOL HasLogicalPalette() const { return m_bLogicalPalette; }

protected:
    LPCTSTR GetWindowName() const override { return u"ImageTypeWnd"; }
    std::unique_ptr<CFOPaletteControlBase> NewPalette() override;
    BOOL m_bLogicalPalette = FALSE;
};

class CFOGradientTypeWnd : public CFOPaletteHostWnd {
    DECLARE_DYNCREATE(CFOGradientTypeWnd)
public:
    void SetStartColor(const COLORREF& crColor);
    void SetEndColor(const COLORREF& crColor);
    CFOGradientTypeControl* m_pPalette = nullptr;

protected:
    LPCTSTR GetWindowName() const override { return u"GradientTypeWnd"; }
    std::unique_ptr<CFOPaletteControlBase> NewPalette() override;
};

class CFOBrushTypeWnd : public CFOPaletteHostWnd {
    DECLARE_DYNCREATE(CFOBrushTypeWnd)
public:
    CFOBrushTypeWnd();
    ~CFOBrushTypeWnd() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nValue, BOOL bPopup) override;
    void SetForeColor(const COLORREF& crColor);
    void SetBackColor(const COLORREF& crColor);
    CFOBrushTypeControl* m_pPalette = nullptr;

protected:
    LPCTSTR GetWindowName() const override { return u"BrushTypeWnd"; }
    std::unique_ptr<CFOPaletteControlBase> NewPalette() override;
    void PaintAfter(CDC* pDC) override;
    BOOL KeepsAreaOnSize() const override;

    BOOL m_bPopup = FALSE;
    FODropShadow m_shadow;
    BOOL m_bFirstPaint = TRUE;
    // What lay under the shadow strips on the screen when the window was made; null where the
    // screen cannot be read, and the strips are shaded over button face.
    std::unique_ptr<QImage> m_pUnder;
    CRect m_rcCreated;
};

class CFOBulletTypeWnd : public CFOPaletteHostWnd {
    DECLARE_DYNCREATE(CFOBulletTypeWnd)
public:
    CFOBulletTypeControl* m_pPalette = nullptr;

protected:
    LPCTSTR GetWindowName() const override { return u"BulletTypeWnd"; }
    std::unique_ptr<CFOPaletteControlBase> NewPalette() override;
};

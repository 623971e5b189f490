#pragma once
// The small buttons inside an in-place control: no windows; the control lays them out, draws
// them and routes the mouse and keys to them. Push buttons click on release inside; repeat
// buttons click on the press and again on mouse moves while held (500 ms, then 150, 145, ...
// down to 50 between clicks).
#include "shape/fopagehooks.h"

class CDC;

class CFOInplaceButton {
public:
    explicit CFOInplaceButton(CFOInplaceControl* pOwner) : m_pOwner(pOwner) {}
    virtual ~CFOInplaceButton() = default;
    CFOInplaceButton(const CFOInplaceButton&) = delete;
    CFOInplaceButton& operator=(const CFOInplaceButton&) = delete;

    virtual void SetRect(const CRect& rect) { m_rect = rect; }
    virtual CRect GetRect() const { return m_rect; }
    virtual BOOL HitTest(int x, int y) const { return m_rect.PtInRect(CPoint(x, y)); }
    // The owner's current button is this one.
    virtual BOOL IsCurrent() const;
    virtual void SetText(const CString& strText) { m_strText = strText; }
    virtual CString GetText() const { return m_strText; }
    // Buttons appear when their control repaints.
    virtual void Invalidate() {}
    virtual BOOL OnMouseMove(UINT /*nFlags*/, const CPoint& /*point*/) { return FALSE; }
    virtual BOOL OnLButtonDown(UINT /*nFlags*/, const CPoint& /*point*/) { return FALSE; }
    virtual BOOL OnLButtonUp(UINT /*nFlags*/, const CPoint& /*point*/) { return FALSE; }
    virtual BOOL OnLButtonDblClk(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonDown(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonUp(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnRButtonDblClk(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonDown(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonUp(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnMButtonDblClk(UINT, const CPoint&) { return FALSE; }
    virtual BOOL OnExtraMouse(UINT, WPARAM, const CPoint&) { return FALSE; }
    // Clears pressed and tracking; FALSE when neither was set.
    virtual BOOL CancelTracking();
    virtual BOOL OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { return FALSE; }
    virtual BOOL OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) { return FALSE; }
    virtual void OnKillFocus() {}
    virtual void Draw(CDC* /*pDC*/, BOOL /*bEnabled*/) {}
    // WM_CHAR runs through the button's own held lead unit; TRUE for WM_CHAR.
    virtual BOOL OnMessage(UINT nMessage, WPARAM wParam);

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsTracking() const { return m_bTracking; }
    void SetNoBackground(BOOL bNone) { m_bNoBackground = bNone; }
    CFOInplaceControl* GetOwner() const { return m_pOwner; }

protected:
    // The raised or sunken 3-D push-button frame and face of the rectangle.
    void DrawPushFrame(CDC* pDC, BOOL bEnabled);

    CFOInplaceControl* m_pOwner;
    CRect m_rect;
    CString m_strText;
    int m_bPendingLead = 0;
    WORD m_wPendingLead = 0;
    int m_bNoBackground = 0;
    int m_bPressed = 0;
    int m_bTracking = 0;
    int m_bRedrawOnChange = 1;
};

// A 3-D push button with its text centred; a click also tells the shape's canvas (-1).
class CFOInplaceTextButton : public CFOInplaceButton {
public:
    using CFOInplaceButton::CFOInplaceButton;
    BOOL OnMouseMove(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& point) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void Draw(CDC* pDC, BOOL bEnabled) override;

protected:
    // The owner's click hook, then (text and drop buttons) the canvas's notice.
    virtual void Click();
    virtual BOOL NotifiesView() const { return TRUE; }
};

// A push button showing a 16 x 16 icon at 2, 2 (a small calendar when no icon is set).
class CFOInplaceIconButton : public CFOInplaceTextButton {
public:
    using CFOInplaceTextButton::CFOInplaceTextButton;
    void Draw(CDC* pDC, BOOL bEnabled) override;

protected:
    BOOL NotifiesView() const override { return FALSE; }
};

// The text button with a down arrow.
class CFOInplaceDropButton : public CFOInplaceTextButton {
public:
    using CFOInplaceTextButton::CFOInplaceTextButton;
    void Draw(CDC* pDC, BOOL bEnabled) override;
};

// The milliseconds clock of the repeat buttons; tests install their own.
using FOInplaceTickFn = DWORD (*)();
FOInplaceTickFn& FOInplaceTickSource();

// Clicks on the press and again on moves while held inside; no timer.
class CFOInplaceRepeatButton : public CFOInplaceTextButton {
public:
    using CFOInplaceTextButton::CFOInplaceTextButton;
    BOOL OnMouseMove(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& point) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& point) override;
    DWORD GetRepeatInterval() const { return m_nInterval; }

protected:
    DWORD m_dwLastTick = 0;
    DWORD m_nInterval = 500;
};

// The spin arrows: nothing drawn while disabled; rows of 1, 3, 5 (and 7) pixels.
class CFOInplaceSpinUpButton : public CFOInplaceRepeatButton {
public:
    using CFOInplaceRepeatButton::CFOInplaceRepeatButton;
    void Draw(CDC* pDC, BOOL bEnabled) override;

protected:
    void DrawSpinFrame(CDC* pDC, CRect& rcFrame);
};

class CFOInplaceSpinDownButton : public CFOInplaceSpinUpButton {
public:
    using CFOInplaceSpinUpButton::CFOInplaceSpinUpButton;
    void Draw(CDC* pDC, BOOL bEnabled) override;
};

// The control of button-like shapes: one text button over the whole rectangle.
class CFOInplaceButtonControl : public CFOInplaceControl {
public:
    explicit CFOInplaceButtonControl(CFODrawShape* pShape);
    void LayoutButtons(const CRect& rect) override;
};

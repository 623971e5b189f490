#pragma once
// The owner-drawn button that shows a value in a sunken field with a drop-down arrow and opens
// a picker popup under (or right of) itself.
#include "controls.h"
#include "gdiobj.h"

#include <memory>

class FOPPickerBaseWnd;
class FOPPickerTextList;
class FOPPickerNotify;

class FOPDropDownButtonBase : public CButton {
    DECLARE_DYNCREATE(FOPDropDownButtonBase)
public:
    // WM_COMMAND codes to the parent.
    enum : int { kNotifyChanged = 1, kNotifyUndefined = 6, kNotifyDropDown = 0x8001 };
    // Kept for the callers that knew the colour button's change code by this name.
    enum : int { kColorChanged = kNotifyChanged };

    FOPDropDownButtonBase();
    ~FOPDropDownButtonBase() override;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's button and draws it from then on.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Completes the take-over of a button subclassed by other means (a dialog's DDX_Control):
    // owner-drawn, sized and painted by DrawItem. Nothing once done.
    void CompleteTakeOver();

    virtual int GetMinContentHeight() { return 0; }
    virtual void ResetPressedState() { m_bPressed = FALSE; }
    virtual void DropDown() {}
    virtual void DrawContent(CDC* pDC, CRect rect, BOOL bHighlighted);
    virtual void OnSysColorChanged() {}
    virtual void OnSysColorChange();
    // Size, arrow rectangle and face font.
    virtual void CalcMetrics();
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    BOOL IsPressed() const { return m_bPressed; }
    const CRect& GetArrowRect() const { return m_rcArrow; }
    CFont* GetFaceFont() const { return m_pFont.get(); }
    void SetDropRight(BOOL b) { m_bDropRight = b; }
    BOOL GetDropRight() const { return m_bDropRight; }
    void SetDisabledPopup(BOOL b) { m_bDisabledPopup = b; }
    BOOL GetDisabledPopup() const { return m_bDisabledPopup; }
    void SetAutoHeight(BOOL b) { m_bAutoHeight = b; }
    BOOL GetAutoHeight() const { return m_bAutoHeight; }
    void SetPreselect(BOOL b) { m_bPreselect = b; }
    BOOL GetPreselect() const { return m_bPreselect; }

protected:
    void PreSubclassWindow();
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // WM_COMMAND (id, code, this button) to the parent.
    void NotifyParent(int nCode);
    // What every concrete button's DropDown does with its popup and list; the value is selected
    // in the list first when preselect is on.
    void OpenPopup(FOPPickerBaseWnd& popup, FOPPickerTextList& list, FOPPickerNotify* pNotify);
    virtual void SelectCurrentValue() {}
    // After a value was stored; with a window: pressed state cleared, code 1 when it changed,
    // repaint.
    void ValueStored(int nOld, int nNew);
    // A COLOR_ fill of the content, deflated by 2, as the value's field.
    static void FillField(CDC* pDC, CRect& rect, BOOL bHighlighted, int nPlainColor);
    // The text centred in COLOR_WINDOWTEXT with the face font on a COLOR_WINDOW field.
    void DrawFieldText(CDC* pDC, CRect rect, const CString& strText, BOOL bHighlighted);

    std::unique_ptr<CFont> m_pFont;
    int m_nEdgeX = 0, m_nEdgeY = 0;
    CRect m_rcArrow;
    BOOL m_bPressed = FALSE;
    BOOL m_bDropRight = FALSE;
    BOOL m_bDisabledPopup = FALSE;
    BOOL m_bAutoHeight = TRUE;
    BOOL m_bPreselect = TRUE;

private:
    void HookWidget();
    BOOL m_bHooked = FALSE;
};

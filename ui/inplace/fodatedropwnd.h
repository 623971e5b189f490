#pragma once
// The drop-down month calendar of date fields: a small top-level window holding a Sunday-first
// month calendar that keeps the mouse, so that a click outside or leaving the application
// closes it (message 1025 to the owner), and whose picked days reach the owner as WM_NOTIFY.
#include "datetime.h"
#include "forms/foyueobj.h"
#include "wnd.h"

#include <memory>

// Closes a drop-down: wParam 0 after a click outside, 1 when the application was left.
inline constexpr UINT FO_WM_CLOSE_DROPDOWN = 1025;

// The month calendar: the month sheet of the calendar shape with a selected day; the title
// cells go to the months before and after.
class CFODateMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CFODateMonthCalCtrl)
public:
    CFODateMonthCalCtrl();
    ~CFODateMonthCalCtrl() override;
    BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParent, UINT nId);
    // The smallest size that shows a whole month.
    BOOL GetMinReqRect(RECT* pRect) const;
    BOOL SizeMinReq();
    // Shows the date's month with the date selected; FALSE for an invalid date.
    BOOL SetCurSel(const COleDateTime& date);
    const COleDateTime& GetCurSel() const { return m_selected; }
    int GetShownYear() const { return m_pMonth->m_nYear; }
    int GetShownMonth() const { return m_pMonth->m_nMonth + 1; }
    // The window that hears of picked days (the parent when none).
    void SetOwnerWnd(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    // The client point of a day of the shown month; (-1, -1) for none.
    CPoint GetDayPoint(int nDay);
    void Draw(CDC* pDC);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    // A press inside: a day is picked, a title cell turns the month.
    void OnPressInside(CPoint point);
    void Notify(UINT nCode);
    void ShowMonth(int nYear, int nMonth);
    void Layout();

    UINT m_nPassOnce = 0;
    std::unique_ptr<CFOYueObj> m_pMonth;
    COleDateTime m_selected;
    CWnd* m_pOwnerWnd = nullptr;
};

class CFODateDropWnd : public CWnd {
    DECLARE_DYNAMIC(CFODateDropWnd)
public:
    CFODateDropWnd(CWnd* pOwner, DWORD dwCalendarStyle);
    ~CFODateDropWnd() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId, CCreateContext* pContext = nullptr);
    BOOL DestroyWindow() override;
    CFODateMonthCalCtrl* GetCalendar() const { return m_pCalendar; }
    CWnd* GetOwnerWnd() const { return m_pOwnerWnd; }
    // The application lost (FALSE) or got the activation.
    virtual void OnActivateApp(BOOL bActive);
    // The calendar asked its owner to close the drop-down (message 1025 with the reason).
    virtual void OnCloseRequest(WPARAM) {}

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CFODateMonthCalCtrl* m_pCalendar = nullptr;
    CWnd* m_pOwnerWnd;
    DWORD m_dwCalendarStyle;
    // Hears of the application's activation.
    class QObject* m_pWatcher = nullptr;
};

// Makes the drop-down windows of date fields.
void FOInstallDateDropWindows();

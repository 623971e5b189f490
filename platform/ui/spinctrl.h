#pragma once
// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a
// range, optionally shown in a buddy window (the previous control with UDS_AUTOBUDDY), laid at
// the buddy's right edge (UDS_ALIGNRIGHT) and stepped by the buddy's arrow keys (UDS_ARROWKEYS).
// The state lives with the control's widget, so an object that takes over the control sees it.
#include "controls.h"

constexpr DWORD UDS_WRAP = 0x0001;
constexpr DWORD UDS_SETBUDDYINT = 0x0002;
constexpr DWORD UDS_ALIGNRIGHT = 0x0004;
constexpr DWORD UDS_ALIGNLEFT = 0x0008;
constexpr DWORD UDS_AUTOBUDDY = 0x0010;
constexpr DWORD UDS_ARROWKEYS = 0x0020;
constexpr DWORD UDS_NOTHOUSANDS = 0x0080;

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // 10 or 16; the previous base, 0 for any other number (nothing changes).
    int SetBase(int nBase);
    int GetBase() const;
    void SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
    // The position held within the range; the buddy shows it with UDS_SETBUDDYINT. Answers the
    // previous position.
    int SetPos(int nPos);
    // With a buddy that shows the position, the buddy's number (the position when it is none).
    int GetPos() const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // One step up (+1) or down (-1), as the arrows do.
    void Step(int nDelta);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    // With UDS_AUTOBUDDY the previous control becomes the buddy.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
};

#pragma once
// The trackbar ("msctls_trackbar32"): a thumb on a range. A move tells the parent with
// WM_HSCROLL (WM_VSCROLL for TBS_VERT), the control's handle in lParam.
#include "controls.h"

constexpr DWORD TBS_VERT = 0x0002;
constexpr UINT TBM_GETPOS = 0x0400;
constexpr UINT TBM_SETPOS = 0x0405;
constexpr UINT TBM_SETRANGE = 0x0406;
constexpr UINT TBM_SETPAGESIZE = 0x0415;
constexpr UINT TBM_GETPAGESIZE = 0x0416;
constexpr UINT TB_THUMBTRACK = 5;

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void GetRange(int& nMin, int& nMax) const;
    int SetPageSize(int nSize);
    int GetPageSize() const;
    // Held within the range; the program's own moves send nothing.
    void SetPos(int nPos);
    int GetPos() const;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

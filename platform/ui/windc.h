#pragma once
// DCs of windows. A paint DC draws the invalid area into the window's retained pixels; a client
// or window DC outside paint draws into the window's XOR overlay (black is nothing there), which
// is shown combined with the pixels by exclusive or: drawing the same thing twice erases it.
#include "dc.h"
#include "gdiobj.h"
#include "uitypes.h"

class CWnd;

struct PAINTSTRUCT {
    CDC* hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{0, 0, 0, 0};
};

class CWindowDCBase : public CDC {
public:
    ~CWindowDCBase() override;
    CWnd* m_pWnd = nullptr;

protected:
    // Selects the window's pixels (bOverlay FALSE) or its overlay into this DC.
    void Open(CWnd* pWnd, bool bOverlay);
    bool m_bOverlay = false;
    CBitmap m_placeholder;
    CBitmap* m_pTaken = nullptr;  // the bitmap borrowed from the lender, given back after
    CDC* m_pLender = nullptr;
};

class CPaintDC : public CWindowDCBase {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;
};

class CClientDC : public CWindowDCBase {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
};

class CWindowDC : public CClientDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd) : CClientDC(pWnd) {}
};

#pragma once
// Off-screen DCs of the flat controls: a whole paint is collected in a bitmap of the area and
// copied to the target when the DC goes out of scope.
#include "dc.h"
#include "gdiobj.h"

class CFOControlMemDC : public CDC {
public:
    // An empty area takes the target's clip box; a fill colour of 0xFFFFFFFF leaves the
    // bitmap unfilled. Without a DC or bitmap the object is invalid and draws nothing.
    CFOControlMemDC(CDC* pTarget, const RECT* pArea, COLORREF crFill);
    ~CFOControlMemDC() override;
    CFOControlMemDC(const CFOControlMemDC&) = delete;
    CFOControlMemDC& operator=(const CFOControlMemDC&) = delete;
    BOOL IsValid() const { return m_bValid; }
    const CRect& GetArea() const { return m_rcArea; }

private:
    CDC* m_pTarget;
    CBitmap m_bitmap;
    CRect m_rcArea;
    CBitmap* m_pOldBitmap = nullptr;
    int m_bValid = 0;
};

class CFOComboMemDC : public CFOControlMemDC {
    DECLARE_DYNAMIC(CFOComboMemDC)
public:
    using CFOControlMemDC::CFOControlMemDC;
};

class CFOButtonMemDC : public CFOControlMemDC {
    DECLARE_DYNAMIC(CFOButtonMemDC)
public:
    using CFOControlMemDC::CFOControlMemDC;
};

#pragma once
// A soft shadow along the right and bottom edges of a rectangle, kept once painted so that later
// draws only copy it back.
#include "dc.h"
#include "gdiobj.h"

class FODropShadow {
public:
    FODropShadow() = default;
    virtual ~FODropShadow();
    FODropShadow(const FODropShadow&) = delete;
    FODropShadow& operator=(const FODropShadow&) = delete;

    // TRUE when the shadow is on the DC, or a depth of 0 or an empty rectangle leaves nothing
    // to draw; FALSE when a buffer could not be made.
    BOOL Draw(CDC* pDC, const RECT& rect, int nDepth, BOOL bSave);
    // Forgets the saved strips: the next Draw computes the shadow again.
    void Reset();
    BOOL HasSavedStrips() const { return m_bmRight.GetSafeHandle() && m_bmBottom.GetSafeHandle(); }

protected:
    BOOL RestoreSaved(CDC* pDC);
    BOOL DrawShaded(CDC* pDC);
    BOOL DrawDithered(CDC* pDC);
    BOOL SaveStrips(CDC* pDC);
    // The pixel at column x and row y from the top keeps nPercent of its brightness.
    void DarkenPixel(int nPercent, int x, int y);

    int m_nLightest = 70;
    int m_nFull = 100;
    CBitmap m_bmRight;
    CBitmap m_bmBottom;
    BYTE* m_pBits = nullptr;
    int m_nBitsWidth = 0, m_nBitsHeight = 0;
    CRect m_rect;
    int m_nDepth = 0;
    BOOL m_bSave = FALSE;
};

// An off-screen stand-in for a rectangle of a target DC, drawn in the target's coordinates.
class FOShadowMemDC : public CDC {
public:
    enum : UINT {
        kOffscreen = 0x01,
        kFillBackground = 0x02,
        kMonochrome = 0x04,
        kDibSection = 0x08,
        kNoMapping = 0x10,
        kCopyTarget = 0x20,
    };
    // Without a rectangle: the target's clip box.
    FOShadowMemDC(CDC* pTarget, const RECT* pRect, UINT nFlags);
    ~FOShadowMemDC() override;
    FOShadowMemDC(const FOShadowMemDC&) = delete;
    FOShadowMemDC& operator=(const FOShadowMemDC&) = delete;
    // Copies the rectangle back when asked, then lets go of the target.
    void Release(BOOL bCopyBack);
    BOOL IsOffscreen() const { return m_bOffscreen; }

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pTarget = nullptr;
    CRect m_rect;
    BOOL m_bOffscreen = FALSE;
    void* m_pBits = nullptr;
};

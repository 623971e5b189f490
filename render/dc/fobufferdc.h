#pragma once
// A paint buffer: stands in for a target DC while drawing and copies its picture to the target
// when it goes.
#include "dc.h"
#include "exception.h"
#include "gdiobj.h"

// A device context, bitmap or other drawing resource could not be made.
class CResourceException : public CException {
public:
    CResourceException() : CException(CString(u"A required resource was unavailable.")) {}
};

class FOBufferDC : public CDC {
public:
    // The area (left, top, right, bottom) in the target's logical units. The buffer takes the
    // target's map mode, origins and extents, so drawing through it lands where drawing on the
    // target would. Throws CResourceException for a null target or when the DC or its bitmap
    // cannot be made.
    FOBufferDC(CDC* pTarget, int nLeft, int nTop, int nRight, int nBottom);
    FOBufferDC(CDC* pTarget, const RECT& rc) : FOBufferDC(pTarget, rc.left, rc.top, rc.right, rc.bottom) {}
    // Copies the area to the target, once.
    ~FOBufferDC() override;
    FOBufferDC(const FOBufferDC&) = delete;
    FOBufferDC& operator=(const FOBufferDC&) = delete;

private:
    void ApplyMapping();

    CBitmap m_bitmap;
    CDC* m_pTarget;
    CBitmap* m_pOldBitmap = nullptr;
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
    CRect m_rcDevice;  // the area in the target's device pixels
    int m_nMapMode = MM_TEXT;
    CPoint m_ptViewportOrg, m_ptWindowOrg;
    CSize m_szViewportExt, m_szWindowExt;
};

#pragma once
// A memory device context for preview drawing into a caller's bitmap.
#include "dc.h"

class CBitmap;

class CFOPreviewDC : public CDC {
public:
    CFOPreviewDC() = default;
    // The bitmap is given back to its owner unselected, with what was drawn.
    ~CFOPreviewDC() override;
    CFOPreviewDC(const CFOPreviewDC&) = delete;
    CFOPreviewDC& operator=(const CFOPreviewDC&) = delete;

    // The caller's bitmap becomes a screen-compatible bitmap of the size, selected here and
    // filled white. FALSE for a size without pixels, a null bitmap or a second call.
    BOOL CreateBitmap(CBitmap* pBitmap, int cx, int cy);

private:
    CBitmap* m_pOldBitmap = nullptr;
    BOOL m_bSelected = FALSE;
};

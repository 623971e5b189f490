#pragma once
// Image strips: one bitmap holding a row of equally sized images, drawn one at a time in the
// looks a toolbar or toolbox shows (normal, transparent colour, stretched, alpha-blended,
// embossed when disabled, dithered, shadowed, lightened or grey). Two memory DCs are shared
// by every strip; FOBitmapHelperCleanup releases them.
#include "cstring.h"
#include "geometry.h"
#include "object.h"

#include <memory>

class CBitmap;
class CDC;

// What a draw bracket selected into the shared DCs.
struct FODrawImageState {
    CBitmap* pOldStrip = nullptr;
    CBitmap* pOldMask = nullptr;
    std::unique_ptr<CBitmap> pMask;
};

class FOBitmapHelper : public CObject {
public:
    FOBitmapHelper();
    ~FOBitmapHelper() override;
    FOBitmapHelper(const FOBitmapHelper&) = delete;
    FOBitmapHelper& operator=(const FOBitmapHelper&) = delete;

    CBitmap* GetBitmapHandle() const { return m_pStrip.get(); }
    int GetCount() const { return m_nCount; }
    int GetDepth() const { return m_nDepth; }
    CSize GetImageSize() const { return CSize(m_nImageWidth, m_nImageHeight); }
    void SetImageSize(int nWidth, int nHeight);
    // The transparent colour (-1: none); the light strip is remade when it changes.
    COLORREF SetMaskColor(COLORREF crMask);

    // Appends the bitmap's images; the index of the last one, or -1 (strip unchanged).
    int SetBitmap(CBitmap* pBitmap, BOOL bTakeDepth);
    // A picture file as the strip; a bare name lies in the program's folder.
    BOOL LoadFromFile(LPCTSTR lpszPath);
    BOOL Reload();
    void Release();
    void UpdateCount();

    // Brackets DrawListImage calls: 0 without a strip or when the shared DCs cannot take it.
    BOOL DrawImage(FODrawImageState& ds, CSize szDraw, BOOL bUseLight);
    void EndDraw(FODrawImageState& ds);
    BOOL DrawListImage(CDC* pDC, int x, int y, int nIndex, COLORREF crTint, BOOL bDither, BOOL bDisabled,
                       BOOL bIndeterminate, BOOL bShadow, BOOL bFaded);
    // Image i as a monochrome mask in the second shared DC: key pixels white, others black.
    void CreateMask(int nIndex, BOOL bHighlight, BOOL bShifted);

    BOOL MapTo3dColors(BOOL bDIBOrder, COLORREF crFrom, COLORREF crTo);
    BOOL CreateFadedImage();
    BOOL GrayImages(int nPercent);
    static BOOL PreMultiplyAlpha(CBitmap* pBitmap);
    // Pixels of the rectangle that differ from the key colour (by the tolerance in a channel
    // when it is above 0) lighten, scale by the percent or move toward the target colour.
    BOOL FadeRect(CDC* pDC, const CRect& rect, int nPercent, COLORREF crKey, int nTolerance, COLORREF crTarget);
    BOOL GrayRect(CDC* pDC, const CRect& rect, int nPercent, COLORREF crKey);

private:
    COLORREF KeyColor() const;

    int m_nImageWidth = 16;
    int m_nImageHeight = 15;
    int m_nDrawWidth = 0;
    int m_nDrawHeight = 0;
    std::unique_ptr<CBitmap> m_pStrip;
    std::unique_ptr<CBitmap> m_pLightStrip;
    BOOL m_bFromFile = FALSE;
    CString m_strPath;
    std::unique_ptr<CDC> m_pComposeDC;
    std::unique_ptr<CBitmap> m_pComposeBitmap;
    CBitmap* m_pOldComposeBitmap = nullptr;
    COLORREF m_crTransparent = COLORREF(-1);
    int m_nGrayPercent = 0;
    BOOL m_bGray = FALSE;
    int m_nCount = 0;
    COLORREF m_crShadow = 0;
    BOOL m_bLightInUse = FALSE;
    int m_nDepth = 0;
    BOOL m_bStretched = FALSE;
};

// Black, grey, silver and white become the button text, shadow, face and highlight colours;
// other colours come back unchanged. DIB order swaps red and blue of the answer.
COLORREF FOMap3dColor(COLORREF cr, BOOL bDIBOrder);
// Each channel times its factor, rounded, capped at 255; a channel of 0 with a factor above
// 1 becomes (f - 1) x 255.
COLORREF FOScaleColor(COLORREF cr, double dRed, double dGreen, double dBlue);
// Copies the source area to the destination leaving key-coloured pixels out, the others
// ANDed with the tint; a destination width of -1 copies at the source size.
void FODrawMaskedBits(CDC* pDestDC, int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      COLORREF crKey, COLORREF crTint, int nDestWidth, int nDestHeight);
// Every pixel through FOMap3dColor (crFrom -1) or from crFrom to crTo.
BOOL FOMapBitmapColors(CBitmap* pBitmap, BOOL bDIBOrder, COLORREF crFrom, COLORREF crTo);
void FOFillHalftoneRect(CDC* pDC, const CRect& rect);
// Releases the shared DCs of the strips.
void FOBitmapHelperCleanup();
// Runs FOBitmapHelperCleanup in the environment's cleanup at exit (once, whatever the calls).
void FOInstallBitmapHelperCleanup();

#pragma once
// Image lists: equal-sized images kept side by side in one strip bitmap, drawn with one colour
// of the strip transparent.
#include "gdiobj.h"
#include "uitypes.h"

class CDC;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

class CImageList {
public:
    CImageList() = default;
    ~CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // An empty list of cx x cy images; FALSE for a size without pixels or a second call.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // The images of a bitmap resource, cx pixels wide each, as high as the bitmap; FALSE when
    // the resource is missing or narrower than one image.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // Appends the bitmap's images (its width in whole images; the rest is dropped); the index
    // of the first, -1 when none fits.
    int Add(CBitmap* pBitmap, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL DeleteImageList();
    BOOL GetSafeHandle() const { return m_cx > 0; }

    int GetImageCount() const { return m_nCount; }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    COLORREF GetMaskColor() const { return m_crMask; }
    BOOL HasMask() const { return m_bMask; }
    // Draws one image with its top left at the point; pixels of the mask colour are left out.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
    // The image as a bitmap of its own (the mask colour kept); FALSE outside the list.
    BOOL CopyImage(int nImage, CBitmap& bitmap) const;

private:
    BOOL EnsureRoom(int nCount);

    CBitmap m_strip;
    int m_cx = 0, m_cy = 0;
    int m_nCount = 0;
    int m_nCapacity = 0;
    int m_nGrow = 4;
    COLORREF m_crMask = RGB(255, 255, 255);
    BOOL m_bMask = FALSE;
};

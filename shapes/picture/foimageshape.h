#pragma once
// The picture shape (type 22): a raster picture held from the shared picture list, placed in
// the shape's rectangle by its resize type, rotated and colour-adjusted through a cached copy,
// with one colour made see-through by a colour key (GDI+ proxy) or by two cached masks (GDI).
#include "shape/fodrawportsshape.h"

#include <memory>

class CBitmap;
class CDC;
class CFOBitmap;
class CFODrawImage;

// The rotation and adjustments the adjusted copy was built with.
class FOImageAdjustKey {
public:
    virtual ~FOImageAdjustKey() = default;
    // Stores the angle; TRUE when none was stored yet or it differed.
    BOOL SetAngle(int nAngle);
    // FALSE when all six equal the stored ones, else stores them and answers TRUE.
    virtual BOOL Update(int nBright, int nContrast, int nRed, int nGreen, int nBlue, float fGamma);

    int m_nAngle = -10000;
    int m_nBlue = 0;
    int m_nRed = 0;
    int m_nGreen = 0;
    int m_nBright = 0;
    int m_nContrast = 0;
    float m_fGamma = 10.0f;
};

// What the Image Properties dialog shows and returns.
struct FOImagePropertiesData {
    BOOL bTransparent = FALSE;
    COLORREF crTransparent = 0;
    int nAlpha = 255;
    // The alpha slider is enabled only with the GDI+ proxy.
    BOOL bAlphaEnabled = FALSE;
};

// Runs the Image Properties dialog; installed by the user interface. TRUE on OK.
class FOImagePropertiesRunner {
public:
    virtual ~FOImagePropertiesRunner() = default;
    virtual BOOL RunImageProperties(FOImagePropertiesData& data) = 0;
};
// The installed runner, null when none; the caller keeps ownership.
void FOSetImagePropertiesRunner(FOImagePropertiesRunner* pRunner);
FOImagePropertiesRunner* FOGetImagePropertiesRunner();

class CFOImageShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOImageShape)
public:
    static constexpr int kTypeId = 22;

    CFOImageShape();
    // The ports part, the transparent settings, the same picture (one more reference) and its
    // type; the adjusted copy and the masks are rebuilt for the copy.
    CFOImageShape(const CFOImageShape& other);
    CFOImageShape& operator=(const CFOImageShape&) = delete;
    ~CFOImageShape() override;

    CFODrawShape* Copy() const override { return new CFOImageShape(*this); }
    void Serialize(CArchive& ar) override;
    // Four corner points, the ports shape's creation, default ports, the position rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The quadrilateral of the four points.
    void BuildOutlineArea(CFOArea* pArea) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void InitCustomValues() override;
    void OnEditProperties();
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    // A pasted bitmap becomes the picture (type 0); without one the shape keeps none.
    virtual void CreateFromBitmap(CBitmap* pBitmap, const CRect& rect, const CString& strCaption);
    // (left, top, left + width, top + height) on the position rectangle's top-left, normalised.
    virtual CRect GetImageRect(int nWidth, int nHeight);
    // The picture in the rectangle; a cross with the current pen without one.
    virtual void DrawImage(CDC* pDC, CRect rect);

    // Loads the file as the picture of the type; FALSE keeps the former picture.
    BOOL LoadImageFile(const CString& strPath, const int& nType, COLORREF crBackground);
    BOOL HasPixelData();
    void SetTransparentColor(COLORREF crColor);
    void SetTransparent(BOOL bTransparent);
    COLORREF GetTransparentColor() const { return m_crTransparent; }
    BOOL IsTransparent() const { return m_bTransparent; }
    // Where a picture of width x height goes in the rectangle by the resize type.
    CRect FitImageRect(CRect rect, int nWidth, int nHeight);

    int GetImageType() const { return m_nImageType; }
    CFODrawImage* GetImage() const { return m_pImage; }
    // The rotated or adjusted copy, null while the picture is drawn as it is.
    CFODrawImage* GetAdjustedImage() const { return m_pAdjusted.get(); }
    BOOL HasMasks() const { return m_pMask && m_pMaskedImage; }

protected:
    // Holds the picture through the shared list (an equal listed one is held instead).
    void HoldSharedImage(CFODrawImage* pImage);
    void DeleteMasks();
    void BuildMasks(CFOBitmap* pBitmap);

    CFODrawImage* m_pImage = nullptr;
    std::unique_ptr<CFODrawImage> m_pAdjusted;
    BOOL m_bTransparent = FALSE;
    COLORREF m_crTransparent = 0;
    std::unique_ptr<CFOBitmap> m_pMask;
    std::unique_ptr<CFOBitmap> m_pMaskedImage;
    // The bitmap the masks were made from.
    const CFOBitmap* m_pMaskSource = nullptr;
    int m_nImageType = -1;
    FOImageAdjustKey m_adjustKey;
};

#pragma once
// Vector pictures from Windows metafiles, kept as enhanced metafile bytes in memory and in the
// template: the enhanced-metafile shape (35) and the Windows-metafile shape (33), which keeps
// the placeable header of the file it came from.
#include "shape/fodrawportsshape.h"

#include <memory>

class CFOImageMetaFile;

// What both metafile shapes share: four corners, no rotation handle, the sizing rectangle, and
// the picture drawn into a box.
class CFOMetafileShapeBase : public CFODrawPortsShape {
public:
    // No pen, transparent, brush type 0.
    CFOMetafileShapeBase();
    // The ports-shape state; the copy stands where the source stands.
    CFOMetafileShapeBase(const CFOMetafileShapeBase& other);
    CFOMetafileShapeBase& operator=(const CFOMetafileShapeBase&) = delete;

    // Corners from the top-left clockwise, then the default ports of the type.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    // (left, top) of the bounds with the size.
    virtual CRect GetRectAtSize(int nWidth, int nHeight);
    virtual void DrawPicture(CDC* pDC, const CRect& rect) = 0;

protected:
    // The fill of the box with the shape's colours and brush.
    void FillBox(CDC* pDC, const CRect& rect);
    // The cross for a shape without a picture, framed when the picture cannot be drawn.
    void DrawPlaceholder(CDC* pDC, const CRect& rect, BOOL bFramed);
    CRect GetPictureBox();
};

class CFOEMFShape : public CFOMetafileShapeBase {
    DECLARE_SERIAL(CFOEMFShape)
public:
    static constexpr int kTypeId = 35;

    // No pen, transparent, brush type 0, no picture.
    CFOEMFShape();
    // The ports-shape state and a copy of the source's picture.
    CFOEMFShape(const CFOEMFShape& other);
    CFOEMFShape& operator=(const CFOEMFShape&) = delete;
    ~CFOEMFShape() override;

    // The ports-shape part, then a DWORD byte count and the metafile's bytes (0 and none
    // without a picture). Bytes that do not walk as an enhanced metafile leave no picture.
    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOEMFShape(*this); }
    // The picture 1 unit larger than the bounds on every side; 2 in 3-D.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The fill and the picture stretched into the rectangle; a cross without a picture, a
    // cross in a frame for one the player cannot draw.
    void DrawPicture(CDC* pDC, const CRect& rect) override;

    // An .emf file, else a Windows metafile converted; the shape takes the picture's size at
    // its top-left corner. FALSE leaves no picture.
    BOOL LoadMetafile(const CString& strPath);
    // Takes an enhanced metafile in memory: refused (FALSE, the object stays the caller's) for
    // null, an empty one, or when the shape has a picture already.
    BOOL SetMetafile(CFOImageMetaFile* pMetafile);
    // The frame's size in screen pixels; FALSE without a picture.
    BOOL GetMetafileSize(int& nWidth, int& nHeight);
    const CFOImageMetaFile* GetMetafile() const { return m_pMetafile.get(); }

protected:
    void SizeToPicture();

    std::unique_ptr<CFOImageMetaFile> m_pMetafile;
};

class CFOWMFShape : public CFOMetafileShapeBase {
    DECLARE_SERIAL(CFOWMFShape)
public:
    static constexpr int kTypeId = 33;

    // As the enhanced-metafile shape, and the drawing DC keeps the caller's brush.
    CFOWMFShape();
    // A new picture with a copy of the source's metafile, without its header block.
    CFOWMFShape(const CFOWMFShape& other);
    CFOWMFShape& operator=(const CFOWMFShape&) = delete;
    ~CFOWMFShape() override;

    // The ports-shape part, then the picture's own stored form (24 zero bytes and 0 without
    // a picture object).
    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOWMFShape(*this); }
    // Only for gradient and bitmap shadow fills (42 and above).
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The fill only for gradient and bitmap fills, then the picture over the whole rectangle;
    // the cross as the enhanced-metafile shape draws it.
    void DrawPicture(CDC* pDC, const CRect& rect) override;

    // A new picture loaded from the file; on success the shape takes its pixel size. After a
    // failure the shape keeps the new empty picture.
    BOOL LoadMetafile(const CString& strPath);
    BOOL GetPictureSize(int& nWidth, int& nHeight);
    CFOImageMetaFile* GetPicture() const { return m_pPicture.get(); }

protected:
    std::unique_ptr<CFOImageMetaFile> m_pPicture;
};

// The placeholder of a metafile shape without a drawable picture: a cross over the rectangle,
// framed when bFramed is set, in a one-pixel pen of the colour when the shape's pen is null.
void FODrawMetafilePlaceholder(CDC* pDC, const CRect& rect, BOOL bFramed, BOOL bNullPen, COLORREF crLine);

#pragma once
// Rectangles that mark regions of a page without being printed: the crop area, whose shapes
// the print run saves as a picture for every record, and the edition area, a mark for the
// template's author. Both draw a translucent fill and outline.
#include "shape/fodrawportsshape.h"

class PXAreaMarkShape : public CFODrawPortsShape {
public:
    PXAreaMarkShape() = default;
    // A copy of the base part with frame handles on.
    PXAreaMarkShape(const PXAreaMarkShape& other);
    PXAreaMarkShape& operator=(const PXAreaMarkShape&) = delete;

    // Corner points, the caption, the base's creation, the type's default ports and the bounds.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    // The fill and the outline at alpha 125.
    void OnDraw3d(CDC* pDC) override;

protected:
    // The defaults both areas share, with their own fill, colours and caption.
    void InitArea(int nType, int nBrushType, COLORREF crPattern, const CString& strCaption);
};

class CPXAreaExportShape : public PXAreaMarkShape {
    DECLARE_SERIAL(CPXAreaExportShape)
public:
    static constexpr int kTypeId = 642;

    CPXAreaExportShape();
    CPXAreaExportShape(const CPXAreaExportShape& other) = default;
    CFODrawShape* Copy() const override;
};

class CPXAreaEditionShape : public PXAreaMarkShape {
    DECLARE_SERIAL(CPXAreaEditionShape)
public:
    static constexpr int kTypeId = 643;

    CPXAreaEditionShape();
    CPXAreaEditionShape(const CPXAreaEditionShape& other) = default;
    CFODrawShape* Copy() const override;
};

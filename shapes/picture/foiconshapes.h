#pragma once
// Small resource pictures at their natural size, centred in the frame, with the caption as a
// label outside the picture (by default below it): icons (217), bitmaps (218), one image of an
// image list (238), and the two box kinds (248, 249). None is resized or turned by a handle.
#include "shape/fodrawportsshape.h"

class CImageList;
class FOProxyBitmapEntry;

// The label model the three picture kinds share: a caption centred on the second anchor,
// measured at every draw, dragged by handle 15.
class CFOPictureLabelBase : public CFODrawPortsShape {
public:
    static constexpr int kDefaultLabelWidth = 40;
    static constexpr int kDefaultLabelHeight = 23;
    static constexpr int kLabelDrop = 17;  // anchor below the frame's bottom centre at creation
    static constexpr int kLabelHandle = 15;

    CFOPictureLabelBase();
    CFOPictureLabelBase(const CFOPictureLabelBase& other);
    CFOPictureLabelBase& operator=(const CFOPictureLabelBase&) = delete;
    ~CFOPictureLabelBase() override;

    // The quadrilateral of the four points.
    void BuildOutlineArea(CFOArea* pArea) override;
    // The segments first point, first anchor, second point, then the caption growth.
    void BuildExtraArea(CFOArea* pArea) override;
    // A label-position change puts the label beside the bounding rectangle again.
    void OnPropertyChanged(int nPropId, CFOBaseProperties* pNew) override;
    // The base outline, then the label rectangle around the anchor's tracking position.
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Shadow, body (the picture and its label), extra; no caption pass.
    void OnDraw(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    // The label rectangle, no word wrap.
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    // The label rectangle of the size centred on the point.
    static CRect LabelRectAt(const CPoint& ptCentre, const CSize& size);
    CSize GetLabelSize() const { return CSize(m_nLabelWidth, m_nLabelHeight); }
    CPoint GetLabelAnchor() const { return m_anchors[kAnchorExt][0]; }

protected:
    // The picture at the left-top point of its size centred in the frame.
    virtual void DrawPicture(CDC* pDC, const CPoint& ptFrameCentre) = 0;
    // Frame of the size centred in the rectangle, label anchor below it, then the creation.
    void CreateFramed(const CSize& size, const CRect& rect, const CString& strCaption, BOOL bSetPosition);
    CPoint GetFrameCentre();
    // The caption measured on one line in the DC.
    CSize MeasureLabel(CDC* pDC, const CRect& rcAround);
    void DrawBody(CDC* pDC);
    // The untransformed anchor as 8 raw bytes; a file of a base format below 22 reads them
    // into the first outline point.
    void SerializeLabelAnchor(CArchive& ar);

    int m_nLabelWidth = kDefaultLabelWidth;
    int m_nLabelHeight = kDefaultLabelHeight;
};

class CFOIconShape : public CFOPictureLabelBase {
    DECLARE_SERIAL(CFOIconShape)
public:
    static constexpr int kTypeId = 217;

    CFOIconShape();
    CFOIconShape(const CFOIconShape& other);

    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOIconShape(*this); }
    // The icon's frame centred in the rectangle, as CreateIcon with the icon id held.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    virtual void CreateIcon(const int& nId, const CRect& rect, CString strCaption);

    int GetIconId() const { return m_nIconId; }
    int GetIconSize() const { return m_nIconSize; }
    void SetIconSize(int nSize) { m_nIconSize = nSize; }

protected:
    void DrawPicture(CDC* pDC, const CPoint& ptFrameCentre) override;

    int m_nIconId = 0;
    int m_nIconSize = 32;
};

class CFOBitmapShape : public CFOPictureLabelBase {
    DECLARE_SERIAL(CFOBitmapShape)
public:
    static constexpr int kTypeId = 218;

    CFOBitmapShape();
    CFOBitmapShape(const CFOBitmapShape& other);

    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOBitmapShape(*this); }
    // The bitmap's frame centred in the rectangle, by the id held, else by the name.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    virtual void CreateFromResourceName(const CString& strName, const CRect& rect, CString strCaption);
    virtual void CreateFromResourceId(const int& nId, const CRect& rect, CString strCaption);

    int GetBitmapId() const { return m_nBitmapId; }
    const CString& GetBitmapName() const { return m_strBitmapName; }
    int GetTransparentMode() const { return m_bTransparent; }
    void SetTransparentMode(int bTransparent) { m_bTransparent = bTransparent; }

protected:
    void DrawPicture(CDC* pDC, const CPoint& ptFrameCentre) override;
    // The proxy's entry by id, else by name; null with neither. Asked at every use: a proxy
    // replaced frees the entries of the one before.
    FOProxyBitmapEntry* LookUpEntry();
    // The bitmap's size, 32 x 32 without one.
    static CSize EntrySize(FOProxyBitmapEntry* pEntry);
    void CreateFromEntry(const CRect& rect, const CString& strCaption);

    int m_nBitmapId = 0;
    CString m_strBitmapName;
    int m_bTransparent = 1;
};

class CFOImageListShape : public CFOPictureLabelBase {
    DECLARE_SERIAL(CFOImageListShape)
public:
    static constexpr int kTypeId = 238;

    CFOImageListShape();
    CFOImageListShape(const CFOImageListShape& other);

    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOImageListShape(*this); }
    // The image's frame centred in the rectangle, with the list and image held.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    virtual void CreateImageList(const int& nBitmapId, const CRect& rect, const int& nImage, const int& nCellWidth,
                                 const COLORREF& crMask, CString strCaption);

    int GetImageIndex() const { return m_nImage; }
    int GetCellWidth() const { return m_nCellWidth; }
    COLORREF GetMaskColor() const { return m_crMask; }
    int GetBitmapId() const { return m_nBitmapId; }

protected:
    void DrawPicture(CDC* pDC, const CPoint& ptFrameCentre) override;
    // The proxy's list for the bitmap id, null for id 0; asked at every use as the entry is.
    CImageList* LookUpList();
    // The image's size; 0 x 0 outside a list that has images, 32 x 32 without one.
    CSize ImageSize(CImageList* pList) const;

    int m_nImage = 0;
    int m_nCellWidth = 16;
    COLORREF m_crMask = 0xFFFFFF;
    int m_nBitmapId = 0;
};

// Two values kept, copied and stored after the base, read by no operation.
class CFOPBitmapBoxShape : public CFOBitmapShape {
    DECLARE_SERIAL(CFOPBitmapBoxShape)
public:
    static constexpr int kTypeId = 248;

    CFOPBitmapBoxShape();
    CFOPBitmapBoxShape(const CFOPBitmapBoxShape& other);

    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOPBitmapBoxShape(*this); }

    int m_nBoxValue1 = 3;
    int m_nBoxValue2 = 0;
};

class CFOPImageListBoxShape : public CFOImageListShape {
    DECLARE_SERIAL(CFOPImageListBoxShape)
public:
    static constexpr int kTypeId = 249;

    CFOPImageListBoxShape();
    CFOPImageListBoxShape(const CFOPImageListBoxShape& other);

    void Serialize(CArchive& ar) override;
    CFODrawShape* Copy() const override { return new CFOPImageListBoxShape(*this); }

    int m_nBoxValue1 = 3;
    int m_nBoxValue2 = 0;
};

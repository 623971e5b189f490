#pragma once
// The standard property objects: fixed groups of shape properties under their own object ids.
#include "property/foproperties.h"
#include "property/fopropids.h"

class CBitmap;
class CBrush;
class CDC;
class CFont;
class CFOBitmap;

// Makes the device-dependent bitmap of a picture for a DC (the picture object's CreateDDB);
// the rendering layer sets it. Null (the default) makes no bitmap.
using FOPictureBitmapMaker = CBitmap* (*)(CFOBitmap* pPicture, CDC* pDC);
void FOSetPictureBitmapMaker(FOPictureBitmapMaker pfnMaker);

// Fill (read from templates only).
class CFOFillProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOFillProperties)
public:
    explicit CFOFillProperties(int nObjectId = FO_OBJID_FILL);
    ~CFOFillProperties() override;

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    // A new brush for the DC by brush type; the caller deletes it.
    virtual CBrush* CreateBrush(CDC* pDC);
    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    // The picture of brush type 92 (not owned).
    void SetPicture(CFOBitmap* pPicture) { m_pPicture = pPicture; }
    CFOBitmap* GetPicture() const { return m_pPicture; }

    COLORREF m_crBkColor;
    BOOL m_bTransparent = TRUE;
    int m_nBrushType = 1;
    int m_nBrushHatch = 3;  // 0..5
    CFOBitmap* m_pPicture = nullptr;
    CBitmap* m_pPictureBitmap = nullptr;  // owned
    COLORREF m_crPatternColor = 0;
};

// Shadow (read from templates only).
class CFOShadowProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOShadowProperties)
public:
    explicit CFOShadowProperties(int nObjectId = FO_OBJID_SHADOW);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual CBrush* CreateBrush();
    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    COLORREF m_crShadowColor;
    COLORREF m_crShadowPatternColor = 0;
    int m_nShadowBrushType = 1;
    int m_nShadowBrushHatch = 3;  // 0..5
};

// Line (read from templates only).
class CFOLineProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOLineProperties)
public:
    explicit CFOLineProperties(int nObjectId = FO_OBJID_LINE);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    int m_nLineWidth = 1;
    COLORREF m_crLineColor = 0;
    BOOL m_bNullPen = FALSE;
    int m_nPenStyle = 0;
};

// Font (read from templates only).
class CFOFontProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOFontProperties)
public:
    explicit CFOFontProperties(int nObjectId = FO_OBJID_FONT);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    // A new font for the DC (or none); the caller deletes it.
    virtual CFont* CreateFont(CDC* pDC);
    virtual int PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical);
    virtual int HeightToPointSize(int nHeight, CDC* pDC, BOOL bVertical);
    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    CString m_strFaceName;
    BOOL m_bVertical = FALSE;
    float m_fPointSize;  // 1..1638
    int m_nHeight;
    COLORREF m_crColor = 0;
    int m_nWeight = 400;  // 0..1000
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    BOOL m_bStrikeOut = FALSE;
};

// Event (read from templates only).
class CFOEventProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOEventProperties)
public:
    explicit CFOEventProperties(int nObjectId = FO_OBJID_EVENT);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    int m_nEventType = 0;
    CString m_strEvent;
};

// Colour adjustment of image shapes.
class CFOImageExtProp : public CFOBaseProperties {
    DECLARE_SERIAL(CFOImageExtProp)
public:
    explicit CFOImageExtProp(int nObjectId = FO_OBJID_IMAGEEXT);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    int m_nBlue = 0;
    int m_nRed = 0;
    int m_nGreen = 0;
    int m_nBright = 0;
    int m_nContrast = 0;
    float m_fGamma = 10.0f;
};

// Label and font of fontwork shapes.
class CFOFontworkExtProp : public CFOBaseProperties {
    DECLARE_SERIAL(CFOFontworkExtProp)
public:
    explicit CFOFontworkExtProp(int nObjectId = FO_OBJID_FONTWORK);

    void Serialize(CArchive& ar) override;
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); }
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual void CopyValues(const CFOBaseProperties* pOther);
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    CString m_strLabel;
    CString m_strFaceName;
    int m_nSize = 0;
    BOOL m_bBold = TRUE;
    BOOL m_bItalic = TRUE;
};

// The classes of one member share their shape; each answers its one property id.
#define FO_DECLARE_SINGLE_PROPERTIES(class_name)                                   \
    DECLARE_SERIAL(class_name)                                                      \
public:                                                                             \
    explicit class_name(int nObjectId = kObjectId);                                 \
    void Serialize(CArchive& ar) override;                                          \
    void CopyIdAndName(const CFOBaseProperties* pOther) override { CopyValues(pOther); } \
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;         \
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;         \
    void GetPropName(int nPropId, CString& strName) override;                       \
    void CollectPropIds(FOPIdArray& arIds) const override;                          \
    CFOBaseProperties* Clone() const override;                                      \
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;                   \
    std::size_t ValueHash() const override;                                         \
    virtual void CopyValues(const CFOBaseProperties* pOther);                       \
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

// The caption of every shape.
class CFOCaptionProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_CAPTION;
    FO_DECLARE_SINGLE_PROPERTIES(CFOCaptionProperties)
    CString m_strCaption;
};

// The name of every shape.
class CFONameProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_NAME;
    FO_DECLARE_SINGLE_PROPERTIES(CFONameProperties)
    CString m_strObjectName;
};

// The flat drawing flag.
class CFOFlatProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_FLAT;
    FO_DECLARE_SINGLE_PROPERTIES(CFOFlatProperties)
    BOOL m_bFlat = FALSE;
};

// Transparency 0..255, stored in one byte.
class CFOTransparentProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_TRANSPARENT;
    FO_DECLARE_SINGLE_PROPERTIES(CFOTransparentProperties)
    BYTE m_nTransparent = 255;
};

// The tooltip text.
class CFOToolTipProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_TOOLTIP;
    FO_DECLARE_SINGLE_PROPERTIES(CFOToolTipProperties)
    CString m_strToolTip;
};

// The hover cursor type.
class CFOCursorProperties : public CFOBaseProperties {
public:
    static constexpr int kObjectId = FO_OBJID_CURSOR;
    FO_DECLARE_SINGLE_PROPERTIES(CFOCursorProperties)
    int m_nCursorType = 0;
};

#undef FO_DECLARE_SINGLE_PROPERTIES

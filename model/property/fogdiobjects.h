#pragma once
// Shared descriptions of pens, brushes and fonts with the drawing object made from each, and
// the kit-wide caches that intern them by value. Nothing here is stored in files.
#include "cstring.h"
#include "shape/founknown.h"

#include <vector>

class CBrush;
class CDC;
class CFont;
class CPen;

struct FOPPenDesc {
    int m_nPenStyle = 0;  // a Windows pen style; 0 solid, 5 null
    int m_nWidth = 1;
    COLORREF m_crColor = 0;
};

struct FOPBrushDesc {
    int m_nBrushType = 1;  // 0 hollow, 1-2 solid, 3-41 patterns
    COLORREF m_crColor = 0xFFFFFF;
};

class FOPFontDesc {
public:
    FOPFontDesc();
    virtual ~FOPFontDesc() = default;
    FOPFontDesc(const FOPFontDesc&) = default;
    FOPFontDesc& operator=(const FOPFontDesc&) = default;

    // The point size in logical units of the DC's vertical (bVertical) or horizontal axis; a
    // memory DC compatible with the screen when there is none.
    virtual int PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical) const;

    CString m_strFaceName;
    BOOL m_bVertical = FALSE;
    float m_fPointSize = 10.0f;
    int m_nHeight;
    COLORREF m_crColor = 0;
    int m_nWeight = 400;
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    BOOL m_bStrikeOut = FALSE;
};

class CFOPenObject : public FOIUnknown {
    DECLARE_SERIAL(CFOPenObject)
public:
    CFOPenObject() = default;
    ~CFOPenObject() override;

    void Serialize(CArchive& ar) override;
    // Set before the first GetPen: a pen already made is not remade.
    void SetDesc(const FOPPenDesc& desc) { m_desc = desc; }
    const FOPPenDesc& GetDesc() const { return m_desc; }
    // The pen, made on the first call and kept.
    CPen* GetPen();
    // Same style, width (as stored) and colour.
    virtual BOOL IsEqual(const CFOPenObject* pOther) const;

protected:
    CPen* m_pPen = nullptr;
    FOPPenDesc m_desc;
};

class CFOBrushObject : public FOIUnknown {
    DECLARE_SERIAL(CFOBrushObject)
public:
    CFOBrushObject() = default;
    ~CFOBrushObject() override;

    void Serialize(CArchive& ar) override;
    void SetDesc(const FOPBrushDesc& desc) { m_desc = desc; }
    const FOPBrushDesc& GetDesc() const { return m_desc; }
    // The brush, made on the first call and kept; the stock null brush for types 42 and above
    // and below 0.
    CBrush* GetBrush();
    virtual BOOL IsEqual(const CFOBrushObject* pOther) const;

protected:
    CBrush* m_pBrush = nullptr;
    FOPBrushDesc m_desc;
};

class CFOFontObject : public FOIUnknown {
    DECLARE_SERIAL(CFOFontObject)
public:
    CFOFontObject() = default;
    ~CFOFontObject() override;

    void Serialize(CArchive& ar) override;
    void SetDesc(const FOPFontDesc& desc) { m_desc = desc; }
    const FOPFontDesc& GetDesc() const { return m_desc; }
    // The font, made on the first call for that call's DC (or none) and kept.
    CFont* GetFont(CDC* pDC);
    virtual int PointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical) const;
    virtual BOOL IsEqual(const CFOFontObject* pOther) const;

protected:
    CFont* m_pFont = nullptr;
    FOPFontDesc m_desc;
};

// A kit-wide cache of shared drawing descriptions: each entry holds one reference.
template <class TObject>
class FOSharedObjectCache : public CObject {
public:
    FOSharedObjectCache() = default;
    ~FOSharedObjectCache() override { RemoveAll(); }
    FOSharedObjectCache(const FOSharedObjectCache&) = delete;
    FOSharedObjectCache& operator=(const FOSharedObjectCache&) = delete;

    // The first entry equal to the object; else the object is added (the cache takes a
    // reference), entries nobody else holds are purged, and the object is returned. The caller
    // adds its own reference to the result when it keeps it.
    TObject* FindOrAdd(TObject* pObject)
    {
        if (!pObject)
            return nullptr;
        for (TObject* p : m_entries)
            if (p->IsEqual(pObject))
                return p;
        pObject->AddRef();
        m_entries.push_back(pObject);
        // The new entry stays through the purge even when its caller holds no reference yet.
        pObject->AddRef();
        Purge();
        pObject->Release();
        return pObject;
    }
    // Removes and releases every entry that only the cache holds; the others keep their order.
    void Purge()
    {
        std::vector<TObject*> kept;
        kept.reserve(m_entries.size());
        for (TObject* p : m_entries) {
            if (p->GetRefCount() <= 1)
                p->Release();
            else
                kept.push_back(p);
        }
        m_entries.swap(kept);
    }
    // Releases every entry.
    void RemoveAll()
    {
        std::vector<TObject*> entries;
        entries.swap(m_entries);
        for (TObject* p : entries)
            p->Release();
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    TObject* GetAt(int nIndex) const
    {
        return nIndex >= 0 && nIndex < GetCount() ? m_entries[static_cast<std::size_t>(nIndex)] : nullptr;
    }

private:
    std::vector<TObject*> m_entries;
};

class FOPenCache : public FOSharedObjectCache<CFOPenObject> {};
class FOBrushCache : public FOSharedObjectCache<CFOBrushObject> {};
class FOFontCache : public FOSharedObjectCache<CFOFontObject> {};

// Makes the brush of a kit fill type in the colour: 0 hollow, 1-2 solid, 3-41 the pattern
// bitmap type - 3, anything else the stock null brush.
void FOInitFillBrush(CBrush& brush, int nType, COLORREF crColor);

// The caches, made on the first request; destroyed (every entry released) by the Destroy
// functions, which the model-wide environment calls at exit.
FOPenCache* FOGetPenCache();
FOBrushCache* FOGetBrushCache();
FOFontCache* FOGetFontCache();
void FODestroyPenCache();
void FODestroyBrushCache();
void FODestroyFontCache();

// The conversion of point sizes to logical heights that font properties and descriptions use:
// LOGPIXELS x size x 1/72 (a float) truncated, converted from device to logical units.
int FOPointSizeToHeight(float fPointSize, CDC* pDC, BOOL bVertical);
// Back from logical units: |delta| x 72 / LOGPIXELS, as a float.
float FOHeightToPointSize(int nHeight, CDC* pDC, BOOL bVertical);
// The same in integers: the whole points, the fraction dropped.
int FOHeightToWholePoints(int nHeight, CDC* pDC, BOOL bVertical);
// The logical font of a description: height -h (h from the point size when not above 0),
// weight, the three flags, the default character set and the face, "@" first when vertical.
struct LOGFONT;
void FOFillLogFont(LOGFONT& lf, const CString& strFace, BOOL bVertical, int nHeight, float fPointSize, int nWeight,
                   BOOL bItalic, BOOL bUnderline, BOOL bStrikeOut, CDC* pDC);

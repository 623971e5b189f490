#pragma once
// Security colours: colour entries, the per-character colours of curved text and the colour
// list and gradient of barcodes and mirrored or gradual text.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CArchive;
class CFODrawShape;

// One colour of a list: a place along a band or gradient (0 to 1), an ARGB colour and the
// character that selects it in key mode.
class CharColorEntry : public CObject {
public:
    enum { nMaxKeyText = 255 };

    CharColorEntry() = default;
    CharColorEntry(float fPosition, DWORD dwColor) : m_fPosition(fPosition), m_dwColor(dwColor) {}

    CharColorEntry* Clone() const;
    CString GetText() const { return m_strText; }
    // Cut to 255 characters.
    void SetText(const CString& strText);

    float m_fPosition = 0.0f;
    DWORD m_dwColor = 0xFFFFFFFFu;  // AARRGGBB

private:
    CString m_strText;
};

// A list that owns its entries.
void DeleteColorEntries(CObList& list);
void CloneColorEntries(const CObList& from, CObList& to);
CharColorEntry* GetColorEntry(const CObList& list, INT_PTR nIndex);
// The ARGB colour as a COLORREF: red, green and blue kept, alpha dropped.
COLORREF ArgbToColorRef(DWORD dwArgb);

class CPXSecurityColor : public CObject {
    DECLARE_SERIAL(CPXSecurityColor)
public:
    CPXSecurityColor();
    ~CPXSecurityColor() override;
    CPXSecurityColor(const CPXSecurityColor&) = delete;
    CPXSecurityColor& operator=(const CPXSecurityColor&) = delete;

    // Mode, random order, the entries as clones, key mode and key template; the prepared
    // entries are dropped.
    void Copy(const CPXSecurityColor& other);
    void Serialize(CArchive& ar) override;

    // Before the shape draws its text: the default colour from the shape's font colour, and
    // the entries in the order of this drawing.
    void PrepareForShape(CFODrawShape* pShape);
    // The colour of the character at the index of the drawn text.
    COLORREF GetCharColor(int nIndex) const;

    int m_nMode = 0;
    int m_nRandomOrder = 0;
    CObList m_entries;
    int m_nKeyMode = 0;
    CString m_strKeyTemplate;
    int m_nCycleLength = 0;
    COLORREF m_crDefault = 0;
    CObList m_prepared;
    CArray<int, int> m_arOrder;
};

class CPXSecuritySetting : public CObject {
    DECLARE_SERIAL(CPXSecuritySetting)
public:
    enum { nCurrentVersion = 3 };

    CPXSecuritySetting();
    ~CPXSecuritySetting() override;
    CPXSecuritySetting(const CPXSecuritySetting&) = delete;
    CPXSecuritySetting& operator=(const CPXSecuritySetting&) = delete;

    void Copy(const CPXSecuritySetting& other);
    // Stores version 3; reading follows the version read, older records keep the defaults.
    void Serialize(CArchive& ar) override;

    int m_nVersion = 1;
    int m_nFillMode = 0;
    int m_nAlpha = 255;
    int m_nDirection = 1;
    int m_nRandomListOrder = 0;
    CObList m_colorList;
    int m_nKeyMode = 0;
    CString m_strKeyTemplate;
    int m_nBlockCountA = 2;
    int m_nBlockCountB = 2;
    int m_nGradientMode = 0;
    int m_nRandomGradient = 0;
    CObList m_gradientStops;
};

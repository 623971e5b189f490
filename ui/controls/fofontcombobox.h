#pragma once
// The owner-drawn combo box of the installed font families: each name in its own face, with a
// TrueType or printer-font glyph. The families are read once per process into the global
// resource object's font list; every box fills its items from that list.
#include "controls.h"
#include "fontenum.h"
#include "imagelist.h"

// One font family as the enumeration reported it.
class CFOFontRecord : public CObject {
public:
    CString m_strFaceName;
    CString m_strScript;
    BYTE m_nCharSet = 0;
    BYTE m_nPitchAndFamily = 0;
    int m_nFontType = 0;  // RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
    // The face name, followed by "(script)" when there is a script name.
    CString GetDisplayName() const;
};

class CFOFontComboBox : public CComboBox {
public:
    CFOFontComboBox();
    ~CFOFontComboBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a dialog's combo box and fills it.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    virtual void PreSubclassWindow();
    BOOL DestroyWindow() override;

    // The items again from the global font list (enumerated first when it is empty), one per
    // face name.
    void FillFontList();
    // Every family of the screen into the global font list.
    void EnumerateFonts();
    // 0 without adding: a Macintosh character set, a face already listed, or a vertical face on
    // a double-byte system; else the record goes in before the first that sorts after it.
    virtual int AddFont(const LOGFONT* pLogFont, DWORD dwFontType, LPCTSTR lpszScript);
    // Frees the items' records and empties the box.
    void ClearItems();
    const CFOFontRecord* GetItemRecord(int nIndex) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual int MeasureItemHeight();
    // The texts by the locale's collation.
    virtual int CompareItem(const CString& strFirst, const CString& strSecond) const;
    // The list is as wide as the scroll bar and 15 pixels, and never narrower than the box.
    void OnDropDown();

protected:
    void Attach();
    int AddSorted(const CString& strText);
    CImageList m_imlGlyphs;
    int m_nItemHeight = 16;
    class Painter;
    Painter* m_pPainter = nullptr;
};

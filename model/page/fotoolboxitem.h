#pragma once
// What a page needs of a toolbox item: the type id of the shape to make, the item's name, the
// template composite it carries, and whether shapes copied from it are taken as they are. The
// same item travels in drags between palettes and canvases as an archive payload.
#include "bitmap/foimageicon.h"
#include "cstring.h"
#include "object.h"

#include <cstddef>
#include <functional>

class CFOCompositeShape;

// The clipboard name of the toolbox item payload.
inline constexpr const TCHAR* kFOToolBoxItemFormatName = u"Drovik ToolBox Item";
// The registered format id of the payload.
UINT FOGetToolBoxItemClipFormat();

// Reads an archive payload that came from outside the process: at most kFOMaxPayloadBytes,
// read from its own copy, every exception caught. FALSE, with the reason, when the bytes are
// too many or cannot be read whole.
inline constexpr std::size_t kFOMaxPayloadBytes = std::size_t(16) << 20;
BOOL FOReadPayloadBytes(const BYTE* pData, std::size_t nSize, const std::function<void(CArchive&)>& read,
                        CString* pstrReason = nullptr);

class CFOToolBoxItem : public CObject {
    DECLARE_SERIAL(CFOToolBoxItem)
public:
    // The version a written payload carries.
    static constexpr int kPayloadVersion = 12;

    // Type 1000, the kit's default title and description, and a composite of four points at
    // (0, 0) without children.
    CFOToolBoxItem();
    ~CFOToolBoxItem() override;
    CFOToolBoxItem(const CFOToolBoxItem&) = delete;
    CFOToolBoxItem& operator=(const CFOToolBoxItem&) = delete;

    CString GetItemName() const { return m_strName; }
    void SetItemName(const CString& strName) { m_strName = strName; }
    int GetItemType() const { return m_nType; }
    void SetItemType(int nType) { m_nType = nType; }
    CString GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& strText) { m_strDescription = strText; }
    CString GetSpareText() const { return m_strSpare; }
    void SetSpareText(const CString& strText) { m_strSpare = strText; }
    // The template composite; the item holds it.
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    // 1 when shapes copied from the composite keep their own name and properties.
    BOOL GetAsIsFlag() const { return m_nAsIs != 0 ? TRUE : FALSE; }
    void SetAsIsFlag(int nAsIs) { m_nAsIs = nAsIs; }
    BOOL HasExtraShapeData() const { return GetAsIsFlag(); }
    int GetVersion() const { return m_nVersion; }

    CFOImageIcon& GetIcon() { return m_icon; }
    COLORREF GetIconTransparentColor() const { return m_crIconTransparent; }
    int GetIconWidth() const { return m_nIconWidth; }
    int GetIconHeight() const { return m_nIconHeight; }
    // Keeps the colour, loads the icon resource drawn on it and takes its size; FALSE (the
    // icon left empty) when the resource cannot be read.
    BOOL SetIconFromResource(UINT nIDIcon, COLORREF crTransparent);

    // Takes over everything the other item holds; the other keeps this item's old state.
    void Swap(CFOToolBoxItem& other);

    // The composite as a child list (the caller looks after the property pool), then the
    // name and description, the type and the as-is flag.
    void Serialize(CArchive& ar) override;
    // The payload of a drag: the composite with its own property objects, the name, the
    // description, the type, the spare text, the icon colour, the version (written as 12),
    // the as-is flag and the icon.
    virtual void SerializeItem(CArchive& ar);

private:
    CFOImageIcon m_icon;
    CString m_strName;
    int m_nType = 1000;
    CString m_strSpare;
    COLORREF m_crIconTransparent = RGB(255, 255, 255);
    CFOCompositeShape* m_pComposite;  // one reference held
    CString m_strDescription;
    int m_nIconWidth = 32, m_nIconHeight = 32;
    int m_nVersion = 3;
    int m_nAsIs = 0;
};

// Fills the item from payload bytes. The bytes are read into a fresh item that replaces the
// caller's only when all of it was read; FALSE (the item untouched, the reason given) otherwise.
BOOL FOLoadToolBoxItemFromBytes(CFOToolBoxItem* pItem, const BYTE* pData, std::size_t nSize,
                                CString* pstrReason = nullptr);

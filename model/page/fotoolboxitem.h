#pragma once
// What a page needs of a toolbox item: the type id of the shape to make, the item's name, the
// template composite it carries, and whether shapes copied from it are taken as they are.
#include "cstring.h"
#include "object.h"

class CFOCompositeShape;

class CFOToolBoxItem : public CObject {
    DECLARE_SERIAL(CFOToolBoxItem)
public:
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
    // The template composite; the item holds it.
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    // 1 when shapes copied from the composite keep their own name and properties.
    BOOL GetAsIsFlag() const { return m_nAsIs != 0 ? TRUE : FALSE; }
    void SetAsIsFlag(int nAsIs) { m_nAsIs = nAsIs; }
    BOOL HasExtraShapeData() const { return GetAsIsFlag(); }

    // The composite as a child list (the caller looks after the property pool), then the
    // name and description, the type and the as-is flag.
    void Serialize(CArchive& ar) override;
    // The form for dragging: the composite with its own property objects, then the same
    // texts and ints.
    void SerializeItem(CArchive& ar);

private:
    CString m_strName;
    int m_nType = 1000;
    CFOCompositeShape* m_pComposite;  // one reference held
    CString m_strDescription;
    int m_nAsIs = 0;
};

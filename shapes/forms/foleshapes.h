#pragma once
// OLE objects on a template page. This system cannot host OLE servers or controls, so the
// shapes keep their client items as inert records: the item's bytes are read and written back
// byte for byte, nothing is ever instantiated or run, and the shapes draw a placeholder.
#include "shape/fodrawshape.h"

#include <vector>

class FOCanvasHooks;

// A client item's record as the platform wrote it: its leading scalars (at most 64 bytes,
// ending at the 32-bit length that directly precedes the compound-file signature), then that
// many bytes of storage.
class CFOPOleItemRecord : public CObject {
    DECLARE_DYNAMIC(CFOPOleItemRecord)
public:
    // The leading scalars may take this many bytes at most.
    static constexpr UINT kMaxLeading = 64;

    CFOPOleItemRecord() = default;
    CFOPOleItemRecord(const CFOPOleItemRecord&) = delete;
    CFOPOleItemRecord& operator=(const CFOPOleItemRecord&) = delete;
    // The owning shape forgets the item.
    ~CFOPOleItemRecord() override;

    // Loading: no signature within reach, a length shorter than the signature or past the
    // bytes left is an archive error; storing writes the bytes as read.
    void Serialize(CArchive& ar) override;
    // The other item's bytes.
    void CopyBytesFrom(const CFOPOleItemRecord& other);

    const std::vector<BYTE>& GetLeadingBytes() const { return m_leading; }
    const std::vector<BYTE>& GetStorageBytes() const { return m_storage; }
    CFODrawShape* GetShape() const { return m_pShape; }
    void SetShape(CFODrawShape* pShape) { m_pShape = pShape; }

protected:
    std::vector<BYTE> m_leading;
    std::vector<BYTE> m_storage;
    CFODrawShape* m_pShape = nullptr;
};

// The item of a document object.
class CFOPOleClientItem : public CFOPOleItemRecord {
    DECLARE_SERIAL(CFOPOleClientItem)
};

// The control site of an ActiveX control.
class CFOPBaseObjectItem : public CFOPOleItemRecord {
    DECLARE_SERIAL(CFOPBaseObjectItem)
};

// The item of a control.
class CFOPNewOleClientItem : public CFOPBaseObjectItem {
    DECLARE_SERIAL(CFOPNewOleClientItem)
};

// What both OLE shapes share: the item they own, the stored extent, the record and the
// placeholder.
class CFOPOleBaseShape : public CFODrawShape {
public:
    // The message shown where the object would be opened.
    static const CString& CannotOpenText();

    CFOPOleBaseShape();
    // The draw shape's state and the extent; no item.
    CFOPOleBaseShape(const CFOPOleBaseShape& other);
    CFOPOleBaseShape& operator=(const CFOPOleBaseShape&) = delete;
    // The item belongs to the shape and goes with it.
    ~CFOPOleBaseShape() override;

    // The draw shape's record, the extent as two int32, then the item as an object reference.
    void Serialize(CArchive& ar) override;
    // Four corner points clockwise from the top-left, then the draw shape's creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The point polygon; its bounds become the shape's.
    void BuildOutlineArea(CFOArea* pArea) override;
    // With an item and not printing: the bound rectangle framed, "OLE object" at its top and
    // the caption in the middle. Nothing without an item.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    // Opens nothing: tells that the object cannot be opened here.
    void* OnLButtonDblClk(UINT nFlags, const CPoint& point) override;

    // Both tell that the object cannot be opened here; 0.
    virtual void ActivateObject(FOCanvasHooks* pView);
    virtual int ShowObjectProperties();

    CFOPOleItemRecord* GetItem() const { return m_pItem; }
    // Takes the item (a former one is deleted); the item's shape becomes this one.
    void SetItem(CFOPOleItemRecord* pItem);
    // The item forgets this shape and is no longer the shape's.
    CFOPOleItemRecord* DetachItem();
    CSize GetExtent() const { return m_szExtent; }
    void SetExtent(const CSize& size) { m_szExtent = size; }

protected:
    // The class the shape's item is of.
    virtual const CRuntimeClass* GetItemClass() const = 0;
    virtual CFOPOleItemRecord* NewItem() const = 0;
    // The new shape gets an item of its class with this one's bytes.
    CFODrawShape* FinishCopy(CFOPOleBaseShape* pCopy) const;

    CFOPOleItemRecord* m_pItem = nullptr;
    CSize m_szExtent{0, 0};
};

class CFOPOleShape : public CFOPOleBaseShape {
    DECLARE_SERIAL(CFOPOleShape)
public:
    static constexpr int kTypeId = 210;
    CFOPOleShape();
    CFOPOleShape(const CFOPOleShape& other) : CFOPOleBaseShape(other) {}
    CFODrawShape* Copy() const override;

protected:
    const CRuntimeClass* GetItemClass() const override;
    CFOPOleItemRecord* NewItem() const override { return new CFOPOleClientItem; }
};

class CFOPNewOleShape : public CFOPOleBaseShape {
    DECLARE_SERIAL(CFOPNewOleShape)
public:
    static constexpr int kTypeId = 286;
    CFOPNewOleShape();
    CFOPNewOleShape(const CFOPNewOleShape& other) : CFOPOleBaseShape(other) {}
    CFODrawShape* Copy() const override;

protected:
    const CRuntimeClass* GetItemClass() const override;
    CFOPOleItemRecord* NewItem() const override { return new CFOPNewOleClientItem; }
};

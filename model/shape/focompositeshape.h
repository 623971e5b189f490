#pragma once
// A shape made of child shapes, held in drawing order; nested composites are allowed. The
// composite holds one reference on each child and is the parent of each.
#include "shape/fodrawportsshape.h"

class CFOCompList;

// Kit-wide: while set, a composite tracks as its own outline instead of its children's tracking
// polygons, and composites draw no ports. Clear by default.
void FOSetSimplifiedCompositeFlag(BOOL bSet);
BOOL FOGetSimplifiedCompositeFlag();

class CFOCompositeShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOCompositeShape)
public:
    static constexpr int kTypeId = 34;

    CFOCompositeShape();
    // Copies of the other composite's children.
    CFOCompositeShape(const CFOCompositeShape& other);
    CFOCompositeShape& operator=(const CFOCompositeShape&) = delete;
    ~CFOCompositeShape() override;

    CFODrawShape* Copy() const override;
    // The ports-shape part, the child count, each child as an object, the rotation centre and
    // the title point (both untransformed).
    void Serialize(CArchive& ar) override;
    void SetModel(FOPageModelHooks* pModel) override;
    int PreparePropertyRefs() override;
    // The composite, then its children depth first.
    void AddToList(FOPContainer* pList) override;
    // The composite's ports and those of its children.
    int GetTotalPortCount() override;
    // The link children, and those of nested composites, depth first.
    void GetChildLinks(FOPContainer* pList) override;

    // Appends a child and takes the frame round the children again. Ignored for null, for a
    // child already held, and for the composite itself or one that contains it.
    virtual void AddChild(CFODrawShape* pChild);
    // Takes a child out (its parent cleared, the composite's reference released) and takes the
    // frame again.
    virtual void RemoveChild(CFODrawShape* pChild);
    virtual void RemoveAllChildren();
    virtual int GetChildCount() const;
    // The children, nested composites counted by their own leaves.
    int CountLeafChildren() const;
    CFODrawShape* GetChildAt(int nIndex) const;
    BOOL ContainsChild(CFODrawShape* pChild) const;
    // The first direct child whose name equals the text (case-sensitive), or null.
    CFODrawShape* FindChildByName(const CString& strName) const;
    // The children in drawing order.
    CFOCompList* GetChildren() { return m_pChildren; }
    // The four frame points become the corners of the union of the children's bounds.
    void RecalcFrameFromChildren();

protected:
    // The composite itself, or one of its children (searched deeply), is the shape.
    BOOL IsSelfOrAncestor(const CFODrawShape* pShape) const;

    CFOCompList* m_pChildren;
    int m_nLegacyValue = 1;
};

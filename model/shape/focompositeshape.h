#pragma once
// A shape made of child shapes, held in drawing order; nested composites are allowed. The
// composite holds one reference on each child and is the parent of each.
#include "shape/fodrawportsshape.h"

class CFOCompList;
class FOPContainer;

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
    // Own ports first, then each child's, in list order.
    void NumberPorts() override;
    void GetAllPorts(FOPContainer* pList) override;
    using CFODrawPortsShape::RemovePorts;
    void RemovePorts(FOPContainer* pList) override;
    void DisconnectAllPortLinks() override;
    // The composite's own port at the ratios, else the first child's that has one.
    CFODrawShape* FindPortByRatio(double dRatioX, double dRatioY) override;
    // Passed on to every child after the composite's own.
    void SetView(FOCanvasHooks* pView) override;
    void SetLayerId(int nLayerId) override;
    void CollectIfOnLayer(CFOCompList* pList, int nLayerId) override;
    void RefreshFontSize(CDC* pDC) override;
    // The children's, then the composite's own.
    void InternProperties() override;
    // The children's only.
    void OnBeforeCopy() override;
    void OnAfterCopy() override;
    // The base defaults, then label select, label visible, two states and hit child on,
    // two-button click and cycle animation off.
    void InitCustomValues() override;
    // Nested composites their own, other children OnInitialUpdate.
    virtual void InitialUpdateChildren();
    // Every child (nested composites deeply), then the composite itself.
    virtual void SetPropValueDeep(int nPropId, const FOPPropertyValue& value);
    virtual void PrepareChildPropertyRefs();
    // The number, then the descendants in AddToList order from the next one.
    void SetObjectNumber(int nNumber) override;
    // As SetObjectNumber; answers the last number handed out.
    int NumberDescendants(int nFirst);

    // Appends a child and takes the frame round the children again. Ignored for null, for a
    // child already held, and for the composite itself or one that contains it.
    virtual void AddChild(CFODrawShape* pChild);
    // Takes a child out (its parent cleared, the composite's reference released) and takes the
    // frame again.
    virtual void RemoveChild(CFODrawShape* pChild);
    virtual void RemoveAllChildren();
    // The list operations below end with the frame taken round the children once per call.
    // At the front (drawn first); a list goes in shape by shape, so it ends up reversed.
    virtual void AddChildAtHead(CFODrawShape* pChild);
    virtual void AddChildrenAtHead(CFOCompList* pList);
    virtual void AddChildren(CFOCompList* pList);
    virtual void AddChildrenFromArray(FOPContainer* pList);
    // Before (after) the child; appended for a null child; first (last) when the reference is
    // not a child.
    virtual void InsertChildBefore(CFODrawShape* pShape, CFODrawShape* pChild);
    virtual void InsertChildAfter(CFODrawShape* pShape, CFODrawShape* pChild);
    // The new shape takes the old child's place in the order, fitted to its bounds when bFit.
    // The composite also releases the reference the caller handed over with the old child.
    virtual void MoveChildTo(CFODrawShape* pOld, CFODrawShape* pNew, BOOL bFit);
    // FALSE when the index is out of range.
    virtual BOOL RemoveChildAt(int nIndex);
    virtual void RemoveChildren(CFOCompList* pList);
    // -1 when the shape is not a direct child.
    int FindChildIndex(CFODrawShape* pShape) const;
    // A child, or a child of a nested composite at any depth.
    virtual BOOL HasChild(CFODrawShape* pShape) const;
    // The children, nested composites replaced by their leaves.
    virtual void GetLeafChildren(CFOCompList* pList);
    // All ports (GetAllPorts) of every port-carrying shape of the list.
    virtual void CollectChildPorts(FOPContainer* pOut, FOPContainer* pShapes);
    // The first port of the list with that name, case ignored; null when none.
    virtual CFODrawShape* FindPortByName(FOPContainer* pShapes, const CString& strName);

    // Storage numbering: every shape of the list (and its descendants) numbered in
    // AddToList order, ports numbered within their owners, then each link of the list keeps
    // its end numbers. bResetPool clears the property pool and prepares each shape's refs.
    virtual void NumberChildrenForSave(CFOCompList* pList, BOOL bResetPool);
    // Pool cleared, the composite's refs prepared, then its children numbered.
    virtual void NumberOwnChildrenForSave();
    // Every link of the shape table takes the ports its end numbers name in that table, then
    // reroutes. Links already on a port (re-linked by a nested copy) are left as they are.
    virtual void RelinkChildLinks(FOPContainer* pShapes, FOPContainer* pLinks);
    // The toolbox form: marker 1, the value, the ports-shape part, the children. A zero
    // marker on loading means no shape part follows.
    virtual void SerializeChildList(CArchive& ar, int* pnValue);
    // The composite definition of resources and composite files: marker 0, the state string
    // and three keys, the property pool, then the children and the composite's own ports.
    // Ports read go to the composite's ports; the shape part itself is not in this form.
    virtual void SerializeChildren(CArchive& ar);
    // The composite alone with its property objects: pool, ports-shape part, children.
    virtual void SerializeWithPool(CArchive& ar);
    // Replaces the children and own ports by a composite file's; FALSE (and nothing changed)
    // when the file cannot be read or does not hold a whole definition.
    BOOL LoadChildrenFromFile(const CString& strFileName);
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
    // Appends, parent set, bounds updated; no frame update.
    BOOL LinkChildAtTail(CFODrawShape* pChild);
    // Reads a count and that many objects: ports to the own ports when bPortsToOwn, others to
    // the children; then re-links the links read.
    void ReadChildObjects(CArchive& ar, BOOL bPortsToOwn);
    void WriteChildObjects(CArchive& ar, BOOL bWithOwnPorts);
    // The state value set again to the current state text when a state list is held.
    void ReapplyStateValue();

    CFOCompList* m_pChildren;
    int m_nLegacyValue = 1;
};

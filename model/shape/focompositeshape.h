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
// Kit-wide: the canvas's free-transform mode (free rotate, edit points, free mirror, shear), 0
// when none is on. While it is on, a composite rebuilding its outline keeps its matrix and its
// title point.
void FOSetFreeTransformMode(int nMode);
int FOGetFreeTransformMode();
// The static text shape (type 2) that composites use as labels.
BOOL FOIsStaticTextShape(CFODrawShape* pShape);

// A shape that sets a property on the shapes it holds and then on itself (grids); composites
// and property macros reach such children through it.
class FODeepPropOps {
public:
    virtual ~FODeepPropOps() = default;
    virtual void SetPropValueDeep(int nPropId, const FOPPropertyValue& value) = 0;
    // The shapes it holds (a grid's cells); null for an index outside 0 .. count - 1.
    virtual int GetCellCount() const = 0;
    virtual CFODrawShape* GetCell(int nIndex) const = 0;
};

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
    // The composite's own value; the children are not asked.
    virtual BOOL GetChildPropValue(FOPPropertyValue& value, int nPropId) { return GetPropValue(value, nPropId); }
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
    // The first sub-graph child whose bounds hold both corners of the rectangle, else the same
    // search inside each sub-graph child; then this shape when its bounds hold the rectangle.
    virtual CFODrawShape* FindSubGraphAt(const CRect& rect);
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
    // With bKeep the present children and ports stay and the file's are added. Then the ports
    // among the children are separated and the initial state is set.
    virtual BOOL LoadChildrenFromFile(const CString& strFileName, BOOL bKeep = FALSE);
    // The same reading, without separating ports or setting the initial state.
    virtual BOOL ImportChildrenFromFile(const CString& strFileName, BOOL bKeep);
    // A composite definition from the program's resources: the Qt resource
    // ":/<type>/<id>", else the file <type>/<id> in the program's folder (the low 16 bits of the
    // id). FALSE, and nothing changed, when neither holds one; an archive error while reading
    // reaches the caller.
    virtual BOOL CreateChildrenFromResource(UINT nResId, const CString& strResType, BOOL bKeep);

    // ---- Creation
    // Four corner points, the caption, the frame from the children, fitted into the rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // Created, then the children of a definition: fitted into the rectangle, or (the ...Rect
    // forms of resources, the plain form of files) kept at their size with the top-left corner
    // moved to the rectangle's.
    virtual void CreateFromResource(UINT nResId, const CRect& rect, const CString& strCaption);
    virtual void CreateFromResourceRect(UINT nResId, const CRect& rect, const CString& strCaption);
    virtual void CreateFromFile(const CString& strFileName, const CRect& rect, const CString& strCaption);
    virtual void CreateFromFileRect(const CString& strFileName, const CRect& rect, const CString& strCaption);
    // Every port among the children becomes a port of the composite; then the frame.
    virtual void SeparatePortChildren();
    // A locked static text child, centred, at the rectangle relative to the composite's
    // top-left corner. The composite holds the answer.
    virtual CFODrawShape* AddTextChild(const CString& strName, const CString& strCaption, const CRect& rect);
    // A composite of path shapes made from the children's outlines; the caller owns it.
    virtual CFOCompositeShape* NewChildComposite(const void* pFlatten, const BOOL* pbKeepCurves);
    // Label children (static text shapes); null entries skipped.
    virtual BOOL HasLabelChild();
    virtual BOOL HasOnlyLabelChildren();
    virtual BOOL HasSingleLabelChild();
    virtual CFODrawShape* GetSingleLabelChild();
    BOOL GetPropAllowLabelSelect();
    void SetPropAllowLabelSelect(BOOL bAllow);
    BOOL GetPropHitLabelVisible();
    void SetPropHitLabelVisible(BOOL bVisible);
    // FALSE whatever 1006 holds: children never take input through their composite.
    BOOL GetPropAllowHitChild() { return FALSE; }
    void SetPropAllowHitChild(BOOL bAllow);

    // ---- States and styles
    // The state hook: the children restyled for the state, then the canvas told.
    void* NotifyViewText(const CString& strText) override;
    using CFODrawPortsShape::ApplyStyleIndex;
    // The index is not used: the state value becomes the text.
    virtual void ApplyStyleIndex(int nIndex, const CString& strText);
    // One style command (key, child key, value; or a visibility list) on the children.
    virtual void ApplyColorStyleToChildren(const CString& strCommand);
    // One step of a cycling composite; 0 for push buttons, 1 for toggles.
    virtual int ToggleTwoState();
    // The clamped value, then every child's, then the value-range styles.
    void ClampValue(double* pdValue) override;
    // The state rules of push buttons and toggles; otherwise the shape base's.
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    // Every child's, then the hover cursor.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL IsPointerInside() const { return m_bPointerInside; }
    BOOL IsButtonHeld() const { return m_bButtonHeld; }

    // ---- Title
    // The title point on the rectangle by the label position (1332).
    virtual void LayoutTitle(const CRect& rect);
    // Greatest line width by the sum of line heights.
    virtual CSize MeasureTitle(CSize& size, CDC* pDC, const CRect& rect, const CString& strText);
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    CSize GetTitleSize() const { return CSize(m_nTitleWidth, m_nTitleHeight); }

    // ---- Bounds
    CRect GetNormalRect() override;
    // The union of the shown children's bounds becomes the frame; the title follows it.
    virtual void GetPointsBoundRect();
    void BuildOutlineArea(CFOArea* pArea) override;
    void UpdateBounds() override;
    void BuildExtraArea(CFOArea* pArea) override;
    virtual CRect GetChildrenRect();
    virtual CRect GetChildLinksRect();
    void GetCurrentPointsRect(CRect& rect) override;
    void GetTrackBoundRect(CRect& rect) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;

    // ---- Geometry (children in list order)
    void OffsetPosition(int dx, int dy) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void GetRotatedPoints(double dAngle, double cx, double cy) override;
    void SkewXAround(int nAngle, double x, double y) override;
    void GetSkewXPoints(int nAngle, double x, double y) override;
    void SkewYAround(int nAngle, double x, double y) override;
    void GetSkewYPoints(int nAngle, double x, double y) override;
    void TrackSkew(const POINT* pFrom, const POINT* pTo) override;
    void TrackOffset(int dx, int dy) override;
    void ResetTrackPoints() override;
    void MultiplyMatrix(const CFOMatrix& matrix) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    // Scales and moves each child from the old rectangle into the new one.
    virtual void ScaleChildrenToRect(const CRect& rcOld, const CRect& rcNew);
    // Resizing by a frame handle (21-28): the children scaled about the fixed handle.
    void ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle) override;
    CRect GetRotateCenterD(double& x, double& y) override;
    CPoint GetRotateCenter() override;
    BOOL CalcRotateHandlePoint(CPoint& point) override;

    // ---- Hit tests
    BOOL HitTestLabel(const CPoint& point) override;
    // While label select is on: the last shown static text child under the point, else one of
    // a shown nested composite.
    virtual CFODrawShape* StaticChildAtPoint(const CPoint& point);
    // The same for form controls; the control records the composite as its host.
    virtual CFODrawShape* FormChildAtPoint(const CPoint& point);
    virtual CFODrawShape* FormChildAtPointAlt(const CPoint& point);
    // Null: the canvas treats the composite as one shape.
    virtual CFODrawShape* ChildAtPoint(const CPoint& point);
    CFODrawShape* HitTestPort(const CPoint& point, BOOL bNear) override;
    CFODrawShape* PortAtPoint(const CPoint& point, int nTolerance) override;
    void CollectIfNearRect(FOPContainer* pList, const CPoint& point, CFODrawShape* pExcept) override;
    void CollectIfNearRectEx(FOPContainer* pList, const CPoint& point, int nUnused, CFODrawShape* pExcept) override;
    void CollectIfNearPoint(FOPContainer* pList, const CPoint& point, int nMargin) override;
    void CollectIfRectNear(FOPContainer* pList, const CPoint& point, int nMargin) override;

    // ---- Drawing
    // The title, then the children first to last; no shadow, fill or outline of its own.
    void OnDraw(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void DrawOutlineFrame(CDC* pDC) override;
    void AddRotateCenterHandle(CFOShapeHandleList* pList) override;
    virtual int GetChildCount() const;
    // The children, nested composites counted by their own leaves.
    int CountLeafChildren() const;
    CFODrawShape* GetChildAt(int nIndex) const;
    BOOL ContainsChild(CFODrawShape* pChild) const;
    // The first direct child whose name equals the text (case-sensitive), or null.
    CFODrawShape* FindChildByName(const CString& strName) const;
    // The children in drawing order.
    CFOCompList* GetChildren() { return m_pChildren; }
    // The frame from the shown children (GetPointsBoundRect), then the bounds; nothing
    // without children.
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
    // The file's definition read into this composite (ports to the own ports); FALSE, and
    // nothing changed, when it is not a whole definition.
    BOOL ReadDefinitionFile(const CString& strFileName, BOOL bKeep);
    // When a state list is held and no state is current, its first entry.
    void SetInitialState();
    // Entry n of the state list (at least two entries) becomes the state, the value 1.0 or 0.0.
    void EnterState(int nEntry);
    BOOL IsPushButton();
    BOOL IsToggle();
    // The rectangle titles are measured in.
    CRect GetTitleMeasureRect();

    CFOCompList* m_pChildren;
    int m_nLegacyValue = 1;
    int m_bPointerInside = 0;
    int m_bButtonHeld = 0;
    int m_nTitleWidth = 40;
    int m_nTitleHeight = 23;
};

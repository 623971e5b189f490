#pragma once
// The draw shape: the base of every shape of the system. A point list under a transform, seven
// anchor families, a list of shared property objects, cached pens, brushes and fonts, a caption
// with name tokens, and the operations every shape family overrides.
#include "cstring.h"
#include "geometry.h"
#include "geometry/fomatrix.h"
#include "geometry/fopsimplepolygon.h"
#include "property/fopropvalue.h"
#include "shape/fobaseshape.h"
#include "shape/foimageexportformat.h"
#include "shape/fopagehooks.h"
#include "support/fopcontainer.h"

#include <vector>

template <class TYPE, class ARG_TYPE>
class CArray;
class CBitmap;
class CDC;
class CDocTemplate;
class CFont;
class CPen;
class CBrush;
class CStringArray;
class CWnd;
class CFOArea;
class CFOBaseProperties;
class CFOPenObject;
class CFOBrushObject;
class CFOFontObject;
class CFOCompList;
class CFOShapeHandleList;
class FOPPolygon;
class FOPSimpleCompositePolygon;
class PropertyPool;
struct FOFraction;
struct FOPBrushDesc;

using FOPPointList = CArray<CPoint, CPoint>;
using FOPIdArray = CArray<int, int>;

// One record of a shape's custom value list: the defaults of ids the property objects do not
// carry.
struct FOPCustomValue {
    int nPropId = 0;
    FOPPropertyValue value;
};
using FOPCustomValueList = std::vector<FOPCustomValue>;

// One pair of a choice list: a name and its value.
struct FOPNameValue {
    CString strName;
    CString strValue;
};
using IdTextArray = std::vector<FOPNameValue>;

// Where a shape looks up a property id: its user properties by id and its other property
// objects in list order, made again whenever the list's stamp changes. A copy starts empty.
struct FOPropLookup {
    struct Entry {
        int nPropId;
        ULONG nIndex;
        CFOBaseProperties* pProperty;
    };
    FOPropLookup() = default;
    FOPropLookup(const FOPropLookup&) {}
    FOPropLookup& operator=(const FOPropLookup&)
    {
        m_nStamp = ~0ULL;
        return *this;
    }
    unsigned long long m_nStamp = ~0ULL;  // of the list it was made from
    std::vector<Entry> m_user;            // ordered by id; the first object of an id only
    std::vector<Entry> m_others;          // list order
};

// What the HTML page writer passes to every shape of a page.
struct FOHtmlExportContext {
    CString strLinkFolder;
    CString strPageFilePath;
    int nPageNumber = 1;
    int nShapeNumber = 1;
    int nRecordNumber = 1;
    const ImageExportFormat* pFormat = nullptr;
};

// A snapshot of a shape's geometry for undo and tracking.
class FOShapeGeometryState {
public:
    FOShapeGeometryState() = default;
    virtual ~FOShapeGeometryState() = default;
    FOShapeGeometryState(const FOShapeGeometryState&) = delete;
    FOShapeGeometryState& operator=(const FOShapeGeometryState&) = delete;

    // Ignored for n < 0; both point buffers are allocated anew for n points.
    virtual void SetPointCount(int n);
    virtual void CopyFrom(const FOShapeGeometryState& other);
    // Equal matrices, anchor base points, reference rectangles and points.
    virtual BOOL IsEqual(const FOShapeGeometryState& other) const;
    virtual FOShapeGeometryState* Clone() const;

    // First, second, third, fourth and fifth anchor, text anchor, rotation centre: current
    // and base point each.
    CPoint m_anchors[7][3];
    CRect m_rcReference;
    CFOMatrix m_matrix;
    CFOMatrix m_scratch;
    std::vector<POINT> m_points;
    std::vector<POINT> m_basePoints;
    int m_nPointCount = 0;
    int m_nBasePointCount = 0;
};

class CFODrawShape : public CFOBaseShape {
    DECLARE_SERIAL(CFODrawShape)
public:
    // The anchor families in member order.
    enum AnchorFamily {
        kAnchorFirst = 0,
        kAnchorExt = 1,
        kAnchorThird = 2,
        kAnchorFour = 3,
        kAnchorFive = 4,
        kAnchorCenter = 5,
        kAnchorText = 6,
        kAnchorCount = 7,
    };
    // The format every shape writes.
    static constexpr int kCurrentFormat = 29;

    CFODrawShape();
    CFODrawShape(const CFODrawShape& other);
    CFODrawShape& operator=(const CFODrawShape& other);
    ~CFODrawShape() override;

    // ---- The operations of the base shape
    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    // Appends a one-line description of the shape.
    virtual void Dump(CString& strDump) const;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    CRect GetNormalRect() override;
    void ExpandForLabel(CRect& rect) override;
    void UpdateRotateCenter() override;
    void BuildOutlineArea(CFOArea* pArea) override;
    void UpdateBounds() override;
    void BuildExtraArea(CFOArea* pArea) override;
    void BuildLabelArea(CFOArea* pArea) override;

    // ---- Creation, page and canvas
    virtual void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString());
    // The figures cut from the ellipse of a rectangle by a start and an end point; the base
    // creates in the rectangle. Always TRUE.
    virtual BOOL CreateFromRectPoints(const CRect& rect, const CPoint& ptStart, const CPoint& ptEnd);
    // The dimension shapes between two points at a distance; the base creates in their
    // rectangle. Always TRUE.
    virtual BOOL CreateDimension(const CPoint& ptFirst, const CPoint& ptSecond, int nValue);
    // The callouts from a body centre, a tail point and half sizes; the base makes nothing and
    // answers FALSE.
    virtual BOOL CreateCallout(const CPoint& ptCenter, const CPoint& ptTail, int nHalfWidth, int nHalfHeight);
    // The arcs through two points a bulge off their chord; the base creates in their rectangle.
    // Always TRUE.
    virtual BOOL CreateFromBulge(const CPoint& ptFirst, const CPoint& ptSecond, int nBulge);
    virtual CFODrawShape* Copy() const;
    virtual void SetView(FOCanvasHooks* pView);
    virtual void* NotifyViewString(const CString& strText);
    virtual BOOL HitTestSpecial(const CPoint& point);
    virtual BOOL HitTestSpecialEx(const CPoint& point, int nFlag);
    virtual void SetModel(FOPageModelHooks* pModel);
    virtual void UpdateView(CObject* pHint = nullptr);
    virtual void InvalidateRect(const CRect& rect);
    virtual void Invalidate();
    virtual void GetPolygonArea(CFOArea& area);
    virtual void CopyPropertiesFrom(CFODrawShape* pOther);
    virtual void UnionParentBounds(CRect& rect);
    virtual int GetExtraMargin();
    virtual void RefreshFontSize(CDC* pDC);
    virtual int CollectIfInRect(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB);
    virtual int CollectIfInEllipse(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB);
    virtual void GetCaption(CString& strCaption);
    virtual void SetCaption(const CString& strCaption);
    virtual int GetLayerId();
    virtual void SetLayerId(int nLayerId);
    // A logical length in typographic points at the DC's resolution.
    virtual int LogicalToDevice(int& nLength, CDC* pDC, BOOL bVertical);
    virtual void DrawToBitmap(CBitmap*& pBitmap, int cx, int cy, COLORREF crBack);
    virtual CFOMatrix* GetMatrix();
    virtual CFOMatrix* GetOrCreateMatrix();
    // Takes ownership; the stored matrix is deleted when another is given.
    virtual void SetMatrix(CFOMatrix* pMatrix);
    virtual void MultiplyMatrix(const CFOMatrix& matrix);
    virtual void ApplyMatrixToPoints();
    virtual void OnRectChanged();
    virtual void InvertColors();
    virtual double GetDistanceBetween(CFODrawShape* pFirst, CFODrawShape* pSecond);
    virtual BOOL HasFrameHandles();
    virtual void SetFrameHandles(BOOL bFrameHandles);
    virtual BOOL IsResizeProtect();
    virtual void AddToList(FOPContainer* pList);
    virtual void* NotifyViewText(const CString& strText);
    virtual void ApplyStyleIndex(int nIndex);
    virtual void ApplyStyleString(const CString& strCommand);
    virtual void MoveOnPath(double* pdValue);
    virtual CString GetStateString();
    virtual void FillChoiceListByType(IdTextArray& arList);
    virtual void FillChoiceListFromText(IdTextArray& arList);
    virtual void OnInitialUpdate();
    virtual void OnBeforeCopy();
    virtual void OnAfterCopy();
    virtual void SetObjectNumber(int nNumber);
    // Before storing: the pool index of every property object; answers the object count.
    virtual int PreparePropertyRefs();
    // After loading: binds the pool indices read to registered objects; answers their count.
    virtual int ResolvePropertyRefs();
    virtual void SetEndArrowType(int nType);
    virtual void SetStartArrowType(int nType);
    // The arrow properties 1400-1405 (styles 0, widths 5 and lengths 6 unless set). Setting a
    // style that changed the shape applies it through SetStartArrowType / SetEndArrowType.
    int GetPropStartArrow();
    int GetPropEndArrow();
    int GetPropStartArrowWidth();
    int GetPropEndArrowWidth();
    int GetPropStartArrowLength();
    int GetPropEndArrowLength();
    void SetPropStartArrow(int nStyle);
    void SetPropEndArrow(int nStyle);
    // The rotation centre as doubles; answers the extent of the turned reference corners.
    virtual CRect GetRotateCenterD(double& x, double& y);
    virtual CPoint GetRotateCenter();
    virtual void ExecuteHyperlink(const CString& strLink);
    virtual BOOL OpenLinkedDocument(CDocTemplate* pTemplate, const CString& strPath, const CString& strName);
    virtual void FireMouseDownEvent();
    virtual void FireMouseUpEvent();
    virtual FOShapeGeometryState* NewGeometryState();
    virtual int SaveGeometryState(FOShapeGeometryState* pState);
    virtual void RestoreGeometryState(const FOShapeGeometryState* pState);
    virtual FOShapeGeometryState* CaptureGeometryState();
    virtual void ApplyGeometryState(const FOShapeGeometryState* pState);

    // ---- Moving, sizing, turning
    virtual void SetSize(int cx, int cy);
    virtual void SetWidth(int cx);
    virtual void SetHeight(int cy);
    virtual void SetLeft(int x);
    virtual void SetTop(int y);
    virtual void OffsetShape(int dx, int dy);
    virtual int AdjustMoveOffset(CSize* pOffset);
    virtual void SnapMovedTopLeft(CPoint& ptResult, const CPoint& point);
    virtual void SetPositionRect(const CRect& rect);
    virtual void MoveTo(int x, int y);
    virtual void MoveCenterTo(int x, int y);
    virtual void ScaleFromCenter(double sx, double sy);
    virtual void ResizeByHandle(const CSize& size, int nFixedIndex);
    virtual void ScaleByFractions(const CPoint& ptOrigin, const FOFraction& fx, const FOFraction& fy);
    // Scales the shape about the point by the two factors.
    void ScaleBetweenRects(const CPoint& ptOrigin, const FOFraction& fx, const FOFraction& fy)
    {
        ScaleByFractions(ptOrigin, fx, fy);
    }
    virtual void Scale(double sx, double sy, double ox, double oy);
    virtual void ScaleShape(double sx, double sy);
    virtual void GetScaledPoints(double sx, double sy, double ox, double oy);
    virtual void ApplyFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle);
    virtual void TrackFrameResize(const CRect& rect, const CFOMatrix& matrix, const CPoint& offset, int nHandle);
    virtual void RotateAround(double dAngle, double cx, double cy);
    virtual void Rotate(int nAngle);
    virtual void SkewXAround(int nAngle, double x, double y);
    virtual void GetSkewXPoints(int nAngle, double x, double y);
    virtual void SkewYAround(int nAngle, double x, double y);
    virtual void GetSkewYPoints(int nAngle, double x, double y);
    virtual void GetRotatedPoints(double dAngle, double cx, double cy);
    virtual void SetPosition(const CRect& rect);
    virtual int MoveVertex(int nIndex, int dx, int dy);
    virtual void MoveByPoint(const int* pdx, const int* pdy);
    virtual void OffsetBy(int dx, int dy);
    virtual void MoveIfAllowed(int dx, int dy);
    virtual void OffsetPosition(int dx, int dy);
    virtual void OnGeometryChanged();
    virtual BOOL SnapToBoundRect(CPoint& ptResult, const CPoint& point);
    virtual BOOL SnapToVertex(CPoint& ptResult, const CPoint& point);
    virtual CPoint GetTransformedCenter();
    virtual void MirrorAroundLine(const CPoint& ptA, const CPoint& ptB);
    // A frame handle dragged from one point to the other: the shape is mirrored on the line
    // through the two points. Nothing for a null point or equal points.
    virtual void TrackSkew(const POINT* pFrom, const POINT* pTo);
    virtual void GetMirroredPoints(const CPoint& ptA, const CPoint& ptB);

    // ---- Events
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnLButtonDown(UINT nFlags, const CPoint& point);
    virtual void* OnLButtonDblClk(UINT nFlags, const CPoint& point);
    virtual void OnLButtonUp(UINT nFlags, const CPoint& point);
    virtual void OnMButtonDown(UINT nFlags, const CPoint& point);
    virtual void OnMButtonUp(UINT nFlags, const CPoint& point);
    virtual void OnMButtonDblClk(UINT nFlags, const CPoint& point);
    virtual void* OnRButtonDown(UINT nFlags, const CPoint& point);
    virtual void OnRButtonDblClk(UINT nFlags, const CPoint& point);
    virtual void OnRButtonUp(UINT nFlags, const CPoint& point);
    virtual void OnMouseExit(UINT nFlags, const CPoint& point);
    virtual void OnMouseMove(UINT nFlags, const CPoint& point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual BOOL QueryText(CString& strText);
    virtual void OnKillFocus();
    virtual void OnSetFocus();
    virtual void OnMouseLeave();
    virtual void OnDropDown();
    virtual void OnTimer(UINT nTimerId);
    virtual UINT StartTimer(UINT nElapse);
    virtual void StopTimer(UINT nTimerId);

    // ---- HTML and SVG export
    virtual CString GetHtmlDiv(const FOHtmlExportContext& context);
    virtual CString GetHtmlContent(const FOHtmlExportContext& context);
    virtual CString GetHtmlText(const FOHtmlExportContext& context);
    virtual CString GetHtmlFrameDiv(const FOHtmlExportContext& context);
    virtual CString GetHtmlImageTag(const FOHtmlExportContext& context);
    virtual CString GetHtmlPictureTag(const FOHtmlExportContext& context);
    // The clip of the shape's block; the border declarations of the shape given, or "".
    CString GetHtmlClipStyle();
    CString GetHtmlBorderStyle(CFODrawShape* pShape);
    // The shape drawn into Images/<class>_<page>_<shape>_<record><extension> under the page's
    // folder; the link relative to the page, or "" when the picture was not written.
    CString ExportHtmlPicture(const CString& strPagePath, int nPage, int nShape, int nRecord,
                              const ImageExportFormat& format);
    virtual void GetSvgElement(CString& strSvg);
    virtual CString GetSvgPath();
    virtual CString GetSvgFill(COLORREF crColor, int nPercent);
    virtual CString GetSvgPattern(CString& strDefinitions);
    virtual CString GetSvgMarkers(int nEnd, int nKind, int nWidth, CString& strDefinitions);

    // ---- Property objects
    virtual void ReleaseAllProperties();
    // FALSE when an object of that object id is present; else an interned copy is appended.
    // The argument stays the caller's.
    virtual BOOL AddProperty(CFOBaseProperties* pProperty);
    // As AddProperty, the argument deleted in both cases.
    virtual BOOL AddPropertyTake(CFOBaseProperties* pProperty);
    virtual int GetPropertyCount();
    virtual BOOL RemoveProperty(CFOBaseProperties* pProperty);
    virtual BOOL RemovePropertyById(int nObjectId);
    // The holder made for a property id no object holds yet, or null.
    virtual CFOBaseProperties* CreateDefaultProperty(int nPropId, const FOPPropertyValue& value);
    virtual CFOBaseProperties* FindProperty(int nObjectId);
    // The object of the argument's object id replaced by an interned copy of the argument;
    // the argument stays the caller's.
    virtual BOOL ReplaceProperty(CFOBaseProperties* pProperty);
    virtual void InitCustomValues();
    // TRUE when the shape changed.
    virtual BOOL SetPropValue(int nPropId, const FOPPropertyValue& value);
    virtual BOOL SetPropBool(int nPropId, BOOL bValue);
    virtual BOOL SetPropString(int nPropId, const CString& strValue);
    virtual BOOL SetPropInt(int nPropId, int nValue);
    virtual BOOL SetPropFloat(int nPropId, float fValue);
    virtual BOOL SetPropDouble(int nPropId, double dValue);
    virtual BOOL SetPropDateTime(int nPropId, const COleDateTime& dtValue);
    virtual BOOL SetPropColor(int nPropId, COLORREF crValue);
    virtual BOOL SetPropDWord(int nPropId, DWORD dwValue);
    virtual BOOL GetDefaultPropValue(FOPPropertyValue& value, int nPropId);
    // The property objects in list order, then the defaults.
    virtual BOOL GetPropValue(FOPPropertyValue& value, int nPropId);
    // The property objects only.
    virtual BOOL FindPropValue(FOPPropertyValue& value, int nPropId);
    // The out value is untouched when the id is unknown or its value does not convert to the
    // type (FOPPropertyValue::GetAsBool and the others).
    virtual BOOL GetPropBool(BOOL& bValue, int nPropId);
    virtual BOOL GetPropString(CString& strValue, int nPropId);
    virtual BOOL GetPropInt(int& nValue, int nPropId);
    virtual BOOL GetPropFloat(float& fValue, int nPropId);
    virtual BOOL GetPropDouble(double& dValue, int nPropId);
    virtual BOOL GetPropDateTime(COleDateTime& dtValue, int nPropId);
    virtual BOOL GetPropColor(COLORREF& crValue, int nPropId);
    virtual BOOL GetPropDWord(DWORD& dwValue, int nPropId);
    virtual void OnPropertyChanged(int nPropId, CFOBaseProperties* pNew);
    // Takes ownership of the argument: the object of its object id is replaced by an interned
    // copy of its contents. FALSE (the argument deleted) when there is none.
    virtual BOOL SetProperty(CFOBaseProperties* pProperty);
    virtual BOOL SetPropertyValues(CFOBaseProperties* pProperty);
    virtual BOOL SetOrAddProperty(CFOBaseProperties* pProperty);
    virtual int CollectPropIds(FOPIdArray& arIds);
    virtual int SetPropertyName(int nObjectId, const CString& strName);
    virtual void GetPropName(int nPropId, CString& strName);
    virtual void InternProperties();
    virtual void OnPropertiesChanged();
    virtual void UpdateCursor();
    virtual void OnCursorChanged();
    virtual void RedrawInEditWnd();
    virtual void OnBeginEdit();
    virtual void OnEndEdit();
    virtual void OnEditChanged();
    virtual void OnEditCanceled();
    virtual void EditCustomProperties();

    // ---- Drawing
    virtual void PrepareTrackDC(CDC* pDC);
    virtual void DrawTrackerAlias(CDC* pDC);
    virtual void DrawTrackPolygon(CDC* pDC);
    virtual void EndTrackDC(CDC* pDC);
    virtual void PrepareShadowDC(CDC* pDC);
    virtual void OnDrawShadow(CDC* pDC);
    virtual void RestoreDrawDC(CDC* pDC);
    virtual void PrepareDrawDC(CDC* pDC);
    virtual void OnDrawFlat(CDC* pDC);
    virtual void OnDraw3d(CDC* pDC);
    // Shadow, body and caption in that order.
    virtual void OnDraw(CDC* pDC);
    virtual void DrawTabOrder(CDC* pDC);
    virtual void OnDrawExtra(CDC* pDC);
    virtual void RestoreDrawDCAlias(CDC* pDC);
    virtual void DrawRotateCenter(CDC* pDC);
    virtual void DrawTracker(CDC* pDC);
    virtual void DeleteTrackPen();
    virtual void DrawShadowPath(CDC* pDC, const POINT* pPoints, int nCount);
    // The custom gradient (brush type 110) and the opacity handed to the proxy before a fill.
    void PrepareProxyFill();
    virtual void FillPath(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern, int nBrushType);
    virtual void DrawShadowPolygon(CDC* pDC, const POINT* pPoints, int nCount);
    virtual void DrawShadowPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons);
    virtual void FillPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern, int nBrushType);
    virtual void FillRectAsPolygon(CDC* pDC, const CRect& rect, COLORREF crBack, COLORREF crPattern, int nBrushType);
    virtual void FillRoundRect(CDC* pDC, const CRect& rect, const CSize& szCorner, COLORREF crBack, COLORREF crPattern,
                               int nBrushType);
    virtual void FillEllipse(CDC* pDC, const CRect& rect, COLORREF crBack, COLORREF crPattern, int nBrushType);
    virtual void FillPolyPolygon(CDC* pDC, const POINT* pPoints, const INT* pCounts, int nPolygons);
    virtual void DrawShadowBezier(CDC* pDC, const POINT* pPoints, int nCount);
    virtual void FillBezier(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crBack, COLORREF crPattern, int nBrushType);
    virtual void FillGradientRect(CDC* pDC, const CRect& rect, COLORREF crFrom, COLORREF crTo, int nType);
    virtual void DrawLabelText(CDC* pDC, const CString& strText, CRect* pRect, UINT nFormat);
    virtual void DrawFocusFrame(CDC* pDC, const CRect& rect);
    virtual void DrawOutlineFrame(CDC* pDC);
    virtual void DrawTrackCurve(CDC* pDC, const FOPPointList& arPoints, BOOL bBezier, BOOL bClose);
    virtual void DrawTrackCurveSingle(CDC* pDC, const FOPPointList& arPoints, BOOL bBezier, BOOL bClose);
    virtual void DrawTrackOutline(CDC* pDC);
    virtual void DrawHighlight(CDC* pDC);
    virtual void DrawTrackFrame(CDC* pDC);

    // ---- Handles
    virtual int GetHandleCount();
    virtual int GetSpecialHandleCount();
    virtual void AddResizeHandles(CFOShapeHandleList* pList);
    virtual void AddFrameHandles(CFOShapeHandleList* pList);
    virtual void AddExtraHandles(CFOShapeHandleList* pList);
    virtual void AddRotateCenterHandle(CFOShapeHandleList* pList);
    virtual int AddVertexHandles(CFOShapeHandleList* pList);
    // TRUE when the shape has a rotation handle, at the out point.
    virtual BOOL CalcRotateHandlePoint(CPoint& point);
    virtual BOOL GetRotateHandlePoint(CPoint& point);
    virtual BOOL GetRotatedHandlePoint(CPoint& point, int nAngle, int cx, int cy);
    virtual void UpdateRectFromPoints();
    virtual void CollectIfOnLayer(CFOCompList* pList, int nLayerId);
    virtual void ApplyTrackPoints(CFOArea* pArea);

    // ---- Anchors
    virtual CPoint GetAnchorPoint();
    virtual void SetAnchorPoint(const CPoint& point);
    virtual int MoveAnchor(int dx, int dy);
    virtual int TrackAnchor(int dx, int dy);
    virtual void OnAnchorMoved(const CPoint& point);
    virtual CPoint GetExtAnchorPoint();
    virtual void SetExtAnchorPoint(const CPoint& point);
    virtual int MoveExtAnchor(int dx, int dy);
    virtual int TrackExtAnchor(int dx, int dy);
    virtual void OnExtAnchorMoved(const CPoint& point);
    virtual CPoint GetThirdAnchorPoint();
    virtual void SetThirdAnchorPoint(const CPoint& point);
    virtual int MoveThirdAnchor(int dx, int dy);
    virtual int TrackThirdAnchor(int dx, int dy);
    virtual void OnThirdAnchorMoved(const CPoint& point);
    virtual CPoint GetFourAnchorPoint();
    virtual void SetFourAnchorPoint(const CPoint& point);
    virtual int MoveFourAnchor(int dx, int dy);
    virtual int TrackFourAnchor(int dx, int dy);
    virtual void OnFourAnchorMoved(const CPoint& point);
    // Target polylines of the anchors; the line mode is 0 on the segments, 1 on their lines.
    virtual void GetAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual void GetExtAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual void GetThirdAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual void GetFourAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual void GetFiveAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual void GetTextAnchorTargets(FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    virtual CPoint GetFiveAnchorPoint();
    virtual void SetFiveAnchorPoint(const CPoint& point);
    virtual int MoveFiveAnchor(int dx, int dy);
    virtual int TrackFiveAnchor(int dx, int dy);
    virtual void OnFiveAnchorMoved(const CPoint& point);
    virtual CPoint GetCenterAnchorPoint();
    virtual void SetCenterAnchorPoint(const CPoint& point);
    virtual int MoveCenterAnchor(int dx, int dy);
    virtual int TrackCenterAnchor(int dx, int dy);
    virtual void OnCenterAnchorMoved(const CPoint& point);
    virtual void UpdateCenterAnchor(const CRect& rcOld, const CRect& rcNew);
    virtual CPoint GetTextAnchorPoint();
    // The point of a frame-handle code (21-28) on the rectangle, mapped.
    virtual void GetHandlePoint(CPoint& point, const CRect& rect, const int* pnHandle);
    virtual void SetTextAnchorPoint(const CPoint& point);
    virtual int MoveTextAnchor(int dx, int dy);
    virtual int TrackTextAnchor(int dx, int dy);
    virtual void OnTextAnchorMoved(const CPoint& point);
    virtual void UpdateTextAnchor(const CRect& rcOld, const CRect& rcNew);

    // ---- Track points and points
    virtual void SetTrackPointCount(int n);
    virtual int GetTrackPoints(FOPPointList& arPoints);
    virtual POINT* GetTrackPointArray();
    virtual void SetTrackPointsFromList(const FOPPointList& arPoints);
    virtual void SetTrackPoints(const POINT* pPoints, const int& nCount);
    virtual void TrackOffsetAlias(int dx, int dy);
    virtual BOOL TrackVertex(int nIndex, int dx, int dy);
    virtual void TrackOffset(int dx, int dy);
    virtual void GetTrackPoint(CPoint& point, int nIndex);
    virtual void SetTrackPoint(int nIndex, const CPoint& point);
    virtual void ResetTrackPoints();
    virtual void GetTrackBoundRect(CRect& rect);
    virtual void TrackRectHandle(const CRect& rect, int nIndex, const CPoint& point, int nExtra1, int nExtra2);
    virtual void OnTrackRectChanged(const CRect& rcOld, const CRect& rcNew, int nExtra1, int nExtra2);
    // Ignored for n < 0; current and base points allocated anew for n points.
    virtual void SetPointCount(int n);
    virtual void GetPoints(FOPPointList& arPoints);
    virtual POINT* GetPointArray();
    virtual void SetPointsFromList(const FOPPointList& arPoints);
    virtual void SetPoints(const POINT* pPoints, const int* pnCount);
    // The base point at the index, mapped; (0, 0) outside the range.
    virtual CPoint GetPoint(int nIndex);
    virtual void SetPoint(int nIndex, const CPoint& point);
    virtual int AppendPoint(const CPoint& point);
    virtual int AppendPoints(const FOPPointList& arPoints);
    virtual int AppendPointArray(const POINT* pPoints, int nCount);
    virtual int InsertPoint(int nIndex, const CPoint& point);
    virtual int InsertPoints(int nIndex, const FOPPointList& arPoints);
    virtual int InsertPointArray(int nIndex, const POINT* pPoints, int nCount);
    virtual int RemovePoint(int nIndex);
    virtual BOOL LoadPointsFromResource(const CString& strName, const CString& strType);
    virtual BOOL LoadPointsFromFile(const CString& strPath);
    // The current points become the base points under an identity transform.
    virtual void BakeMatrix();
    virtual void GetPolygon(FOPPolygon& polygon);
    virtual void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons);
    virtual BOOL IntersectOpenLine(const int* pnIndex, int nUnused, CPoint& ptFirst, CPoint& ptLast,
                                   FOPSimplePolygon& polygon);
    virtual BOOL HitTestOpenLine(const CPoint& point);
    virtual BOOL HitTestOpenLineSegment(const CPoint& point, int& nIndex);
    virtual BOOL GetNearestOnOpenLine(const int* pnIndex, const CSize* pOffset, CPoint& point);
    // A new path shape of the outline, owned by the caller; null when no path class is linked in.
    // Curves stay unless pFlatten is set and *pbKeepCurves is not.
    virtual CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves);
    // A new path shape (type 83) of the polygons, closed (kind 5, or 2 flattened) or open (4, or
    // 3), sharing this shape's property objects, drawn where this shape draws nothing: a black
    // fill turns white, a null pen is drawn, width 0 becomes 1, rotation is allowed.
    virtual CFODrawShape* BuildPathShape(const void* pFlatten, const FOPSimpleCompositePolygon& polygons, BOOL bClosed,
                                         BOOL bKeepCurves);
    virtual BOOL IsClosed();
    virtual int GetPolyKind();

    // ---- Caption and text
    virtual int EndTextEdit(int nUnused = 0);
    virtual BOOL StartTextEdit(FOCanvasHooks* pView, int x, int y);
    // The logical height (bVertical) or width a font size in points has on the DC.
    virtual int GetFontPointSize(double dPoints, CDC* pDC, BOOL bVertical);
    virtual void FitToText(CDC* pDC);
    virtual void SetEditText(const CString& strText);
    virtual void ApplyEditText();
    virtual void RefreshEditControl(FOCanvasHooks* pView);
    // The in-place editor's font again from the font properties; nothing without an editor.
    virtual void UpdateEditFont(CDC* pDC);
    virtual void UpdateParentBounds();
    virtual void GetRotatedFrame(CRect& rect);
    virtual void DrawLabel(CDC* pDC, const CRect& rect, const BOOL* pbOutline);
    // Lays out one text in the rectangle and draws it when *pbDraw is set; always sets the
    // label text rectangle.
    virtual void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                                 const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw);
    virtual void CalcEditRect(CDC* pDC, const CRect& rect, const CString& strText, const BOOL* pbOutline);
    virtual int GetRotateAngle();
    virtual double GetRotateAngleExact();
    virtual BOOL HitTestLabel(const CPoint& point);
    virtual BOOL CanEditLabel();
    virtual void CalcTextRect(CDC* pDC, CRect& rect, int nMode = 0);
    virtual void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag);
    virtual void GetCaptionFieldNames(CStringArray& arNames);
    // The caption with its name tokens replaced.
    virtual CString GetDrawText();
    virtual DWORD GetEditCtrlStyle();
    virtual int GetTextHorzAlign();
    virtual void CollectIfNearRect(FOPContainer* pList, const CPoint& point, CFODrawShape* pExcept);
    virtual void CollectIfNearRectEx(FOPContainer* pList, const CPoint& point, int nUnused, CFODrawShape* pExcept);
    virtual void CollectIfNearPoint(FOPContainer* pList, const CPoint& point, int nMargin);
    virtual void CollectIfRectNear(FOPContainer* pList, const CPoint& point, int nMargin);
    virtual double GetValue();
    virtual void ClampValue(double* pdValue);
    virtual void SetValue(double* pdValue);
    virtual void SetValueText(const CString& strText);
    // The value as text; a shape that keeps its value elsewhere (a radio group's selection)
    // gives that.
    virtual CString GetValueText() const { return m_strValueText; }
    virtual void ParseValueText(double* pdValue);
    virtual void MeasureText(CSize& size, CDC* pDC, const CString& strText, const CRect& rect, int& nLineHeight);
    // Text margins: left, top, right and bottom in the rectangle's members.
    virtual void GetCharSize(CRect& rcMargins, CDC* pDC);
    // The lines the text breaks into inside the rectangle; answers their count.
    virtual int BreakTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines);
    // The lines that the rectangle can show (and one more cut by its edge), for drawing: a long
    // text costs no more than the lines that show.
    int BreakShownTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines);
    virtual void DrawBullet(CDC* pDC, const CRect& rect, int nBulletType, const CString& strText);
    virtual UINT GetDrawTextFormat();
    virtual void GetCurrentPointsRect(CRect& rect);
    // A new GDI font owned by the caller.
    virtual CFont* CreateTextFont(CDC* pDC);
    virtual CPoint GetStartPoint();
    virtual CPoint GetEndPoint();
    virtual CRect GetNormalBoundRectCopy();
    virtual CPoint GetOriginPoint();
    // The page leaves or enters design mode: a shape hosting a control window enables it
    // outside design mode only. Nothing for other shapes.
    virtual void EnableControlWindow(BOOL bEnable) { (void)bEnable; }
    virtual CPoint GetBoundCenter();
    virtual int StepAnimation();
    virtual void GetBasePointsRect(CRect& rect);

    // ---- Non-virtual members
    FOPageModelHooks* GetModel() const { return m_pModel; }
    // The canvas set on the shape, else the page's first observer, which the shape then keeps.
    FOCanvasHooks* GetView();
    CFODrawShape* GetParentShape() const { return m_pParentShape; }
    void SetParentShape(CFODrawShape* pParent) { m_pParentShape = pParent; }
    // The move path that drags this shape along its track (not owned); the canvas routes the
    // mouse to it.
    CFODrawShape* GetMotionPath() const { return m_pMotionPath; }
    void SetMotionPath(CFODrawShape* pPath) { m_pMotionPath = pPath; }
    CObject* GetAttachedObject() const { return m_pAttachedObject; }
    // Takes ownership; a former object is deleted.
    void SetAttachedObject(CObject* pObject);
    int GetPointCount() const { return m_nPointCount; }
    int GetTrackPointCount() const { return m_nTrackPointCount; }
    const POINT* GetBasePoints() const { return m_basePoints.empty() ? nullptr : m_basePoints.data(); }
    CPoint GetAnchor(AnchorFamily nFamily, int nWhich) const;
    void SetAnchor(AnchorFamily nFamily, int nWhich, const CPoint& point);
    int GetShapeType() const { return m_nShapeType; }
    void SetShapeType(int nType) { m_nShapeType = nType; }
    int GetObjectNumber() const { return m_nObjectNumber; }
    int GetTabOrder() const { return m_nTabOrder; }
    void SetTabOrder(int nOrder) { m_nTabOrder = nOrder; }
    DWORD GetShapeKey() const { return m_dwRandomKey; }
    void SetShapeKey(DWORD dwKey) { m_dwRandomKey = dwKey; }
    int GetStoredFormat() const { return m_nStoredFormat; }
    int GetTrackStyle() const { return m_nTrackStyle; }
    void SetTrackStyle(int nStyle) { m_nTrackStyle = nStyle; }
    const CString& GetLabelString() const { return m_strLabel; }
    const CRect& GetLabelTextRect() const { return m_rcLabelText; }
    const CRect& GetReferenceRect() const { return m_rcReference; }
    BOOL IsBoundsStale() const { return m_bBoundsStale; }
    int GetClipCaption() const { return m_bClipCaption; }
    void SetClipCaption(int bClip) { m_bClipCaption = bClip; }
    int GetBoundedTextBox() const { return m_bBoundedTextBox; }
    void SetBoundedTextBox(int bBounded) { m_bBoundedTextBox = bBounded; }
    const std::vector<DWORD>& GetPoolIndices() const { return m_poolIndices; }
    const FOPCustomValueList& GetCustomValues() const { return m_customValues; }
    BOOL IsCustomValuesInitialised() const { return m_bCustomValuesInit; }
    // The drawn caption lines of the last DrawCaptionText: device x, device y and text.
    const std::vector<DWORD>& GetDrawnLineX() const { return m_drawnLineX; }
    const std::vector<DWORD>& GetDrawnLineY() const { return m_drawnLineY; }
    const std::vector<CString>& GetDrawnLineText() const { return m_drawnLineText; }
    BOOL NeedsNewRandomOrder() const { return m_bNewRandomOrder; }
    void SetNeedsNewRandomOrder(int nValue) { m_bNewRandomOrder = nValue; }
    // The current-shape mark that the page sets on one shape of a selection.
    int GetCurrentMark() const { return m_bCurrentMark; }
    void SetCurrentMark(int bMark) { m_bCurrentMark = bMark; }
    // Set by open line figures (paths, free lines); closed path presets clear it.
    BOOL IsLineShape() const { return m_bLineShape; }
    void SetLineShape(BOOL bLine) { m_bLineShape = bLine; }
    // Whether the canvas offers the shape's vertex handles in point-editing mode.
    int GetVertexEdit() const { return m_bVertexEdit; }
    void SetVertexEdit(int bEdit) { m_bVertexEdit = bEdit; }

    // Drawing switches.
    int GetWithPen() const { return m_bWithPen; }
    void SetWithPen(int b) { m_bWithPen = b; }
    int GetWithBrush() const { return m_bWithBrush; }
    void SetWithBrush(int b) { m_bWithBrush = b; }
    int GetWithFont() const { return m_bWithFont; }
    void SetWithFont(int b) { m_bWithFont = b; }
    int GetWithShadow() const { return m_bWithShadow; }
    void SetWithShadow(int b) { m_bWithShadow = b; }
    int GetWithLabel() const { return m_bWithLabel; }
    // Sets the with-label and the with-font flags together.
    void SetWithLabel(int b)
    {
        m_bWithLabel = b;
        m_bWithFont = b;
    }

    // The first object in list order that answers the property id, or null.
    CFOBaseProperties* FindPropertyHolding(int nPropId);
    CFOBaseProperties* GetPropertyAt(int nIndex);
    CFOBaseProperties* GetCaptionProperties();
    CFOBaseProperties* GetNameProperties();
    CFOBaseProperties* GetCursorProperties();
    // The text settings of a shape made of text outlines (object id 5004), or null.
    CFOBaseProperties* GetFontworkProperties();

    // User properties: FALSE (after message 28586) when the shape already answers the id.
    BOOL AddUserPropBool(int nPropId, BOOL bValue, const CString& strName);
    BOOL AddUserPropString(int nPropId, const CString& strValue, const CString& strName);
    BOOL AddUserPropInt(int nPropId, int nValue, const CString& strName);
    BOOL AddUserPropFloat(int nPropId, float fValue, const CString& strName);
    BOOL AddUserPropDouble(int nPropId, double dValue, const CString& strName);
    BOOL AddUserPropDateTime(int nPropId, const COleDateTime& dtValue, const CString& strName);
    BOOL AddUserPropColor(int nPropId, COLORREF crValue, const CString& strName);
    BOOL AddUserPropDWord(int nPropId, DWORD dwValue, const CString& strName);

    // Typed accessors.
    BOOL IsSelectProtect();
    void SetSelectProtect(BOOL bProtect);
    BOOL IsMoveProtect();
    BOOL GetPropRotateProtect();
    BOOL IsPrintProtect();
    BOOL IsVisible();
    void SetVisible(const BOOL* pbVisible);
    BOOL IsLocked();
    BOOL IsXPosProtect();
    BOOL IsYPosProtect();
    BOOL GetPropWidthProtect();
    BOOL GetPropHeightProtect();
    BOOL GetPropAspectRatio();
    void SetBindData(int nKind);
    void SetPropDBName(const CString& strName);
    int GetPropTextHorzAlign();
    int GetPropTextVertAlign();
    BOOL GetPropMultiLine();
    CString GetPropFontFaceName();
    float GetPropFontPointSize();
    // Sets the point size within 1..1638 together with the font height for the DC.
    void SetPropFontPointSize(float fSize, CDC* pDC);
    BOOL GetPropFontItalic();
    BOOL GetPropFontUnderline();
    BOOL GetPropFontStrikeout();
    int GetPropBulletType();
    BOOL GetPropFlat();
    int GetLineWidth();
    void SetLineWidth(int nWidth);
    COLORREF GetLineColor();
    void SetLineColor(COLORREF cr);
    int GetPenStyle();
    void SetPenStyle(int nStyle);
    BOOL GetPropNullPen();
    void SetNullPen(BOOL bNull);
    COLORREF GetPropShadowColor();
    COLORREF GetPropShadowPatternColor();
    int GetPropShadowOffsetX();
    int GetPropShadowOffsetY();
    int GetPropShadowBrushType();
    BOOL GetPropShadow();
    COLORREF GetBkColor();
    void SetBkColor(COLORREF cr);
    COLORREF GetPatternColor();
    void SetPatternColor(COLORREF cr);
    int GetBrushType();
    void SetBrushType(int nType);
    int GetPropTransparentValue();
    BOOL GetPropLabelShow();
    void SetPropLabelShow(BOOL bShow);
    BOOL GetPropPanShow();
    BOOL GetPropWithTextRotate();
    int GetPropInitialTextAngle();
    BOOL GetPropAutoResize();
    BOOL GetPropExpandEditCenter();
    CString GetStateStringValue();
    CString GetCaptionText();
    CString GetShapeName();
    CString GetEventString();
    CString GetPropValueChangeScript();
    // Custom value 9132, the shape key text, and 9210, the user-level text.
    CString GetPropShapeKey();
    CString GetPropUserLevel();
    // The page's handle size, 8 without a page.
    int GetHandleSize() const;
    CRect GetHandleRect(const CPoint& point) const;

    // Drawing resources, built from the properties on first use and cached.
    CPen* GetPen(CDC* pDC);
    CBrush* GetBrush(CDC* pDC);
    CBrush* GetShadowBrush(CDC* pDC);
    CPen* GetShadowPen(CDC* pDC);
    CFont* GetDrawFont(CDC* pDC);
    void ReleasePenObject();
    void ReleaseBrushObject();
    void ReleaseShadowBrush();
    void ReleaseShadowPen();
    void ReleaseFontObject();
    CFOPenObject* GetPenObject() const { return m_pPenObject; }
    CFOBrushObject* GetBrushObject() const { return m_pBrushObject; }
    CFOFontObject* GetFontObject() const { return m_pFontObject; }
    CBrush* GetCachedBrush(const int* pnIndex, const FOPBrushDesc& desc);

    // Hover cursor.
    void SetCursorType(int nType);
    void SetResourceCursor(UINT nId);
    void SetStockCursor(UINT nId);
    HANDLE GetHoverCursor() const { return m_hHoverCursor; }
    // Makes the hover cursor current, as the mouse handlers do; TRUE.
    BOOL ApplyHoverCursor(CWnd* pWnd, UINT nHitTest, UINT nMessage);
    // The open editor's text without the soft line breaks of its wrapped lines; "" when closed.
    CString GetInplaceEditText();

    // The caption with every "[name]" replaced by the page's value, once, left to right.
    CString SubstituteDataFields(const CString& strText);
    FOInplaceEditor* GetInplaceEditor() const { return m_pInplaceEdit; }
    // The rectangle of the current drawing pass, given by the page before the shape draws.
    const CRect& GetDrawingRect() const { return m_rcDrawing; }
    void SetDrawingRect(const RECT& rect) { m_rcDrawing = rect; }

    // The outline of GetOutlinePolygon as a new composite.
    FOPSimpleCompositePolygon GetOutline();

    // A point moved by the distance along the direction of the first segment, against that of
    // the last one, toward a target, or pulled from the target's side (the same move); the
    // steps are rounded. Nothing for a distance of 0, a segment of length 0, or a shape with
    // fewer than two points.
    void MoveAlongFirstSegment(CPoint& point, const int* pnDistance);
    void MoveAlongLastSegment(CPoint& point, const int* pnDistance);
    void MovePointTowards(CPoint& point, const CPoint& target, const int* pnDistance);
    void PullPointTowards(CPoint& point, const CPoint& target, const int* pnDistance);

    // Whether the point lies counter-clockwise (0 up to 180 degrees on screen) from the direction
    // of the first segment, seen from the reference point. FALSE with fewer than two points.
    BOOL IsLeftOfFirstSegment(const CPoint& point, const CPoint& ptReference);
    // Distance of the first anchor from its foot on the line through the first two points.
    double AnchorDistanceFromBaseLine();

    // Point conversions through the transform.
    CPoint MapPoint(const CPoint& point);
    CPoint UnmapPoint(const CPoint& point);
    // The corners of the reference rectangle mapped; answers the reference rectangle.
    CRect GetReferenceCorners(POINT* pCorners);
    void GetOutlinePointList(FOPPointList& arPoints);
    void GetUnrotatedBounds(CRect& rect);
    void AlignBoxInRect(CRect& rcResult, UINT nFlags, const CRect& rect, int cx, int cy);

    // The switch under which PrepareDrawDC and PrepareShadowDC only save the DC.
    static void SetDrawOverride(BOOL bOverride);
    static BOOL GetDrawOverride();

protected:
    // The shadow (when the shape and the global switch ask for it) drawn on the prepared shadow
    // DC, then the draw DC prepared and the flat or 3d body drawn; the caller restores the DC.
    void DrawShadowAndBody(CDC* pDC);
    // The first object in list order that answers the property id (its value read into the
    // value), or null.
    CFOBaseProperties* LookupPropHolder(FOPPropertyValue& value, int nPropId);
    // Common to the default and the copy constructor.
    void InitMembers();
    void CopyGeometryFrom(const CFODrawShape& other);
    void FreeTrackAndPoints();
    void ReleaseCachedObjects();
    void MapAnchors(const CFOMatrix& matrix);
    // Track points and anchor track points: the base points through the scratch matrix.
    void TrackThroughScratch();
    BOOL SetPropValueCore(int nPropId, const FOPPropertyValue& value);
    BOOL AddUserProp(int nPropId, const FOPPropertyValue& value, const CString& strName);
    // Makes an interned copy of the object with one reference for this shape.
    static CFOBaseProperties* InternCopy(const CFOBaseProperties* pProperty);
    int MoveAnchorFamily(AnchorFamily nFamily, int dx, int dy);
    int TrackAnchorFamily(AnchorFamily nFamily, int dx, int dy);
    void GetFamilyTargets(AnchorFamily nFamily, FOPPointList& arTargets, int* pnLineMode, const int* pbTrack);
    void UpdateAnchorBetween(AnchorFamily nFamily, const CRect& rcOld, const CRect& rcNew);
    void ApplyCursorTypeFromProperty();
    BOOL IsCompositeShape() const;
    // The pool that indices refer to: the process-wide one, or a file's own.
    PropertyPool& GetActivePool();
    // An open caption editor's text becomes the caption.
    void CommitEditorText();
    void SerializeOwnFile(CArchive& ar);
    // The shape alone in a file, with the property objects it uses ahead of it.
    void SerializeFileContent(CArchive& ar) override;

    // Members in declaration order.
    int m_bVisible;
    int m_bLocked;
    int m_nGeometryState[4];
    CString m_strLabel;
    std::vector<DWORD> m_dwReserved;
    FOInplaceEditor* m_pInplaceEdit;
    FOCanvasHooks* m_pEditView;
    CFont* m_pEditFont;
    CFODrawShape* m_pParentShape;
    int m_nEditAngle;
    int m_bClipCaption;
    // BreakTextLines stops after this many lines (0: it breaks the whole text); drawing sets the
    // lines its box can show.
    int m_nBreakLineLimit = 0;
    CRect m_rcLabelText;
    int m_bWithLabel;
    DWORD m_dwRandomKey;
    CObject* m_pAttachedObject;
    CFODrawShape* m_pMotionPath = nullptr;
    FOPContainer m_properties;
    FOPropLookup m_propLookup;
    std::vector<POINT> m_points;
    int m_nPointCount;
    std::vector<POINT> m_trackPoints;
    std::vector<POINT> m_basePoints;
    int m_nTrackPointCount;
    CFOFontObject* m_pFontObject;
    CFont* m_pFont;
    std::vector<CFOFontObject*> m_fontObjects;
    CFOBrushObject* m_pBrushObject;
    std::vector<CFOBrushObject*> m_brushObjects;
    CFOPenObject* m_pPenObject;
    std::vector<CFOPenObject*> m_penObjects;
    CPen* m_pTrackPen;
    CFOPenObject* m_pShadowPen;
    CFOBrushObject* m_pShadowBrush;
    int m_bFrameHandles;
    int m_nReserved;
    FOCanvasHooks* m_pView;
    HANDLE m_hHoverCursor;
    int m_bWithBrush;
    int m_bWithPen;
    int m_bWithFont;
    int m_bWithShadow;
    CFOMatrix* m_pMatrix;
    int m_nStoredFormat;
    CFOMatrix m_scratchMatrix;
    CPoint m_anchors[kAnchorCount][3];  // current, base, track
    int m_nRotateDistance;
    CRect m_rcReference;
    int m_nReferenceWord;
    FOPSimplePolygon m_outline;
    FOPageModelHooks* m_pModel;
    int m_nObjectNumber;
    int m_nShapeType;
    int m_nTabOrder;
    int m_nTrackStyle;
    int m_bBoundsStale;
    int m_bBoundedTextBox;
    int m_nReservedOne;
    int m_nLabelLayout;
    std::vector<DWORD> m_poolIndices;
    FOPCustomValueList m_customValues;
    int m_bCustomValuesInit;
    // Set while a property change rebuilds the areas (a bound caption is set again by measuring).
    bool m_bAreasBusy = false;
    // Set by a read that found the rotation centre in the file: the next UpdateRotateCenter
    // keeps it, so that a shape read back has the centre it was written with.
    bool m_bCentreRead = false;
    double m_dValue;
    CString m_strValueText;
    CString m_strSecond;
    int m_nOptions[12];
    std::vector<DWORD> m_drawnLineX;
    std::vector<DWORD> m_drawnLineY;
    std::vector<CString> m_drawnLineText;
    int m_bNewRandomOrder;
    int m_bOwnFile;
    PropertyPool* m_pFilePool;
    int m_bCurrentMark = 0;
    int m_bLineShape = 0;
    CRect m_rcDrawing;
    int m_bVertexEdit = 0;
};

// Reads a shape reference; a class that is not a draw shape is an archive error.
CFODrawShape* FOReadDrawShapeObject(CArchive& ar);
// A shape its container owns: a new object of the archive, never a reference to one read before
// (or still being read).
CFODrawShape* FOReadOwnedDrawShape(CArchive& ar);

#pragma once
// The page, composite and link operations that the structural and geometric actions call.
//
// The actions reach the page through one process-wide FOActionPageOps object. The default
// object works on the page's shape list and hands the moves, turns, skews and scales to the
// page's own guarded edits (CFODataModel::MoveShape and its siblings), so that a page class
// overriding those is used; without a page they answer FALSE (0). Every operation catches
// what the shapes throw and answers FALSE (0) then.
//
// Links and ports are shape families of their own library; the actions reach them through
// FOLinkActionServices. The default services work through the port and link interfaces of
// the page (FOAsPort, FOAsLink); a library may install others.
#include "afxtypes.h"
#include "geometry.h"

#include <vector>

class CFODataModel;
class CFODrawShape;
class CFOCompList;
class CFOCompositeShape;
class FOPContainer;

class FOActionPageOps {
public:
    virtual ~FOActionPageOps() = default;

    // ---- The shape list
    // Puts the shape on the page at the position (appended for -1 or a position past the end).
    virtual BOOL InsertShape(CFODataModel* pModel, CFODrawShape* pShape, int nIndex);
    // Moves a shape of the page to the position (the end when past it); FALSE when the shape
    // is not on the page.
    virtual BOOL MoveShapeToIndex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex);
    // The shape's position in the page's shape list; -1 when it is not there.
    virtual int IndexOfShape(CFODataModel* pModel, CFODrawShape* pShape);
    // Relative moves in the draw order: the end they move to stops them.
    virtual void BringToFront(CFODataModel* pModel, CFODrawShape* pShape);
    virtual void SendToBack(CFODataModel* pModel, CFODrawShape* pShape);
    virtual void BringForward(CFODataModel* pModel, CFODrawShape* pShape);
    virtual void SendBackward(CFODataModel* pModel, CFODrawShape* pShape);

    // ---- Moving
    // The shape's offset move (parts dropped where it is protected), its bounds, its parents'
    // bounds, its extra rectangle and track points; the page marked modified.
    virtual BOOL MoveShape(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy);
    // The same for every shape of the list; 0 when both offsets are 0, else the list's count.
    virtual int MoveShapes(CFODataModel* pModel, CFOCompList* pShapes, int dx, int dy);
    // Whether moves on the page are kept inside its canvas rectangle. FALSE here.
    virtual BOOL IsKeepInside(CFODataModel* pModel);
    // Changes the offset so that the moved shapes stay inside the page's canvas rectangle,
    // while the page keeps moves inside and its form layout is off.
    virtual void ClampMoveOffset(CFODataModel* pModel, CFOCompList* pShapes, int& dx, int& dy);
    // Moves point n of the shape, keeps its centre and text anchors in place relatively.
    virtual BOOL MoveShapeVertex(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy);

    // ---- Mirroring, skewing, turning and scaling (frame-handle shapes only for the lists)
    virtual BOOL MirrorShapes(CFODataModel* pModel, CFOCompList* pShapes, CFOCompList* pSelection, const CPoint& ptA,
                              const CPoint& ptB);
    virtual BOOL SkewShapesX(CFODataModel* pModel, CFOCompList* pShapes, int nAngle, double cx, double cy);
    virtual BOOL SkewShapesY(CFODataModel* pModel, CFOCompList* pShapes, int nAngle, double cx, double cy);
    // Angles in tenths of a degree; FALSE for 0.
    virtual BOOL RotateShapeAbout(CFODataModel* pModel, CFODrawShape* pShape, double cx, double cy, int nAngle);
    virtual BOOL RotateListAround(CFODataModel* pModel, CFOCompList* pShapes, CFOCompList* pSelection, double cx,
                                  double cy, int nAngle);
    // FALSE when both factors are exactly 1, and for a factor that is 0 or not finite.
    virtual BOOL ScaleShapeAbout(CFODataModel* pModel, CFODrawShape* pShape, double sx, double sy, int nHandle);
    virtual BOOL ScaleShapesAbout(CFODataModel* pModel, CFOCompList* pShapes, double& x, double& y, double sx,
                                  double sy);
    // The page takes the rectangle as its form size and its form shape is placed on it.
    virtual BOOL SetPageSizeFromShape(CFODataModel* pModel, CFODrawShape* pFormShape, CRect rcNew);

    // ---- Bounds and links
    // Every shape of the first list rebuilds its bounds; the links at the ports of those
    // shapes that out does not hold yet are appended to out (the lists may be the same).
    virtual void UpdateShapesAndLinks(CFODataModel* pModel, const CFOCompList& shapes, CFOCompList& out);
};

// The installed operations (the default object when none is); installing null restores the
// default. Answers the previous object, which stays the caller's.
FOActionPageOps& FOGetActionPageOps();
FOActionPageOps* FOSetActionPageOps(FOActionPageOps* pOps);

// What the actions need of links and ports.
class FOLinkActionServices {
public:
    virtual ~FOLinkActionServices() = default;

    virtual BOOL IsLink(CFODrawShape* pShape) = 0;
    virtual BOOL IsPort(CFODrawShape* pShape) = 0;
    // The port at the start (bStart) or the end of a link, or null.
    virtual CFODrawShape* GetLinkPort(CFODrawShape* pLink, BOOL bStart) = 0;
    // Attaches that end of the link to the port, or detaches it with null.
    virtual void SetLinkPort(CFODrawShape* pLink, BOOL bStart, CFODrawShape* pPort) = 0;
    // Registers the link at the port (once), or unregisters it.
    virtual void AddLinkToPort(CFODrawShape* pPort, CFODrawShape* pLink) = 0;
    virtual void RemoveLinkFromPort(CFODrawShape* pPort, CFODrawShape* pLink) = 0;
    // Whether the port takes one more link.
    virtual BOOL CanAcceptLink(CFODrawShape* pPort) = 0;
    // The shape that owns the port, or null.
    virtual CFODrawShape* GetPortOwner(CFODrawShape* pPort) = 0;
    // The link's end points from its ports.
    virtual void RecalcRoute(CFODrawShape* pLink) = 0;
    // Appends the links of the page attached to the ports of a shape (each once).
    virtual void CollectPortLinks(CFODataModel* pModel, CFODrawShape* pShape, std::vector<CFODrawShape*>& links) = 0;
    // Takes a port out of the shape that carries it; FALSE when it is not there.
    virtual BOOL RemovePort(CFODrawShape* pOwner, CFODrawShape* pPort) = 0;
};

// The installed link services (the default ones when none are); installing null restores the
// default. Answers the previous ones, which stay the caller's.
FOLinkActionServices* FOSetLinkActionServices(FOLinkActionServices* pServices);
FOLinkActionServices* FOGetLinkActionServices();
// Kind tests through the link services.
BOOL FOIsLinkShape(CFODrawShape* pShape);
BOOL FOIsPortShape(CFODrawShape* pShape);

// ---- Composite helpers
// The 0-based position of a child, -1 when absent.
int FOFindChildIndex(CFOCompositeShape* pComposite, CFODrawShape* pChild);
// Inserts the child before the given child; appended when that is null or not a child.
void FOInsertChildBefore(CFOCompositeShape* pComposite, CFODrawShape* pChild, CFODrawShape* pBefore);
// Inserts the child at the position (appended when past the end).
void FOInsertChildAt(CFOCompositeShape* pComposite, CFODrawShape* pChild, int nIndex);
// A snapshot of a shape's geometry, and of its children's and ports' when bDeep, that puts
// them back exactly.
class FOGeometrySnapshot {
public:
    FOGeometrySnapshot() = default;
    ~FOGeometrySnapshot();
    FOGeometrySnapshot(const FOGeometrySnapshot&) = delete;
    FOGeometrySnapshot& operator=(const FOGeometrySnapshot&) = delete;

    void Capture(CFODrawShape* pShape, BOOL bDeep = TRUE);
    // Puts every captured shape back, children before their parents, and rebuilds the bounds
    // of the parents of the captured top shapes.
    void Restore() const;
    BOOL IsEmpty() const { return m_entries.empty(); }

private:
    struct Entry;
    void Add(CFODrawShape* pShape, BOOL bDeep, BOOL bTop);
    std::vector<Entry*> m_entries;
};

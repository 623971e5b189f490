#pragma once
// The shape type ids of the system: each id with the class it is made with, the factory table
// that makes it, and its default rectangle. A shape family registers the constructor of its
// class here; until it does, an id is made as a plain draw shape carrying the type id, which
// stores and loads like any other shape.
#include "geometry.h"
#include "shape/fodrawshape.h"

// The shape made for a type id whose family has not registered its class: a draw shape that
// also stores its type id.
class CFOTypedShape : public CFODrawShape {
    DECLARE_SERIAL(CFOTypedShape)
public:
    CFOTypedShape() = default;
    explicit CFOTypedShape(int nType) { SetShapeType(nType); }
    CFOTypedShape(const CFOTypedShape& other) = default;
    CFOTypedShape& operator=(const CFOTypedShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOTypedShape(*this); }
    // The draw shape part, then the type id.
    void Serialize(CArchive& ar) override;
};

// The kit-wide default size unit of rectangles made around a point.
extern int FODefaultShapeUnit;
// The default distance of dimension lines and arcs: 10 points in the canvas's logical units, set
// by the canvas whenever its measuring unit changes; 0 until then.
extern int FODefaultDistance;

// Which page operation makes a type: 0 none of the factory tables (composites, groups, OLE
// objects, pins and the program page's own ids), 1 the kit table, 2 the second table.
struct FOShapeTypeInfo {
    int nType;
    const char* pszClassName;
    int nTable;
};

// The entry of a type id; null for an id that no class has.
const FOShapeTypeInfo* FOFindShapeTypeInfo(int nType);
// Every entry in id order, and their number.
const FOShapeTypeInfo* FOGetShapeTypeTable(int* pnCount);

// A default constructor of a shape class.
using FOShapeCreator = CFODrawShape* (*)();
// Makes the family's class the one created for the type id; null puts back the plain shape.
void FORegisterShapeCreator(int nType, FOShapeCreator pfnCreate);
// A new shape of the type id with no reference yet: the registered class, else a plain draw
// shape (CFOTypedShape) with that type id. Null for an id that no class has.
CFODrawShape* FONewShapeOfType(int nType);

// What the page factory asks of a family about a new shape of its type; the family installs
// its hooks with its creator.
class FONewShapeHooks {
public:
    virtual ~FONewShapeHooks() = default;
    // A new barcode shape takes the page's symbology.
    virtual void SetNewShapeSymbology(CFODrawShape* pShape, int nSymbologyId)
    {
        (void)pShape;
        (void)nSymbologyId;
    }
    // A new shape without a binding of its own shows its kind's sample.
    virtual void ApplyNewShapeSample(CFODrawShape* pShape) { (void)pShape; }
    // A new arc text takes the page's pending variant (1 or 2) before the page turns it.
    virtual void ApplyCurveOption(CFODrawShape* pShape, int nVariant)
    {
        (void)pShape;
        (void)nVariant;
    }
    // A new shape that holds items of its own gets its first ones (the tab control's two tabs).
    virtual void AddDefaultItems(CFODrawShape* pShape) { (void)pShape; }
    // A new picture shape made from a file loads it; FALSE discards the shape.
    virtual BOOL LoadNewShapeFile(CFODrawShape* pShape, const CString& strPath)
    {
        (void)pShape;
        (void)strPath;
        return TRUE;
    }
};
// The hooks of the type id (null removes them), and those installed for it or null.
void FORegisterNewShapeHooks(int nType, FONewShapeHooks* pHooks);
FONewShapeHooks* FOFindNewShapeHooks(int nType);

// The default rectangle of a factory-made type around (x, y); the text kinds 2, 207 and 272
// depend on the page and are not answered here.
CRect FODefaultShapeRect(int nType, int x, int y);

// The link type ids the link factory makes, and whether a link type takes arrow ends from the
// factory.
BOOL FOIsLinkType(int nType);
BOOL FOLinkTakesArrows(int nType);

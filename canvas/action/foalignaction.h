#pragma once
// Arranging shapes against each other in one step: aligning them with a reference shape,
// giving them its width or height, and spacing them evenly. Each macro works out its
// children's offsets or factors once; undo and redo replay the children.
#include "action/foshapeaction.h"

class FOPContainer;

// What the alignment and size macros share: a kind and a reference shape (not counted).
class CFOReferenceMacro : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFOReferenceMacro)
public:
    explicit CFOReferenceMacro(CFODataModel* pModel) : CFOShapeMacro(pModel) {}

    virtual void SetReferenceShape(CFODrawShape* pShape) { m_pReference = pShape; }
    CFODrawShape* GetReferenceShape() const { return m_pReference; }
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetKind() const { return m_nKind; }

protected:
    int m_nKind = 0;
    CFODrawShape* m_pReference = nullptr;
};

// Align kinds: 1 top, 2 middle, 3 bottom, 4 left, 5 centre, 6 right; others move nothing.
// Every shape gets a CFOMoveCompAction child; the reference shape is read by Execute.
class CFOAlignAction : public CFOReferenceMacro {
    DECLARE_DYNAMIC(CFOAlignAction)
public:
    enum { kTop = 1, kMiddle = 2, kBottom = 3, kLeft = 4, kCenter = 5, kRight = 6 };

    explicit CFOAlignAction(CFODataModel* pModel) : CFOReferenceMacro(pModel) {}

    int GetActionType() const override;
    // TRUE in every case.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    // Nothing for null or a shape that is held already.
    virtual void AddShape(CFODrawShape* pShape);
    virtual void AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);
};

// Size kinds: 1 same width, 2 same height, 3 same size. The kind and the reference shape are
// set before the shapes: each shape that is not a link gets a CFOScaleExtendAction child about
// its top-left corner when it is added.
class CFOSizeAction : public CFOReferenceMacro {
    DECLARE_DYNAMIC(CFOSizeAction)
public:
    enum { kSameWidth = 1, kSameHeight = 2, kSameSize = 3 };

    explicit CFOSizeAction(CFODataModel* pModel) : CFOReferenceMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);

private:
    void AddChildFor(CFODrawShape* pShape);
};

// Directions: 1 across, 2 down. The first shape in the direction stays; the gaps between
// neighbours become even (the last shape takes the remainder of the division).
class CFOSpacingAction : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFOSpacingAction)
public:
    enum { kAcross = 1, kDown = 2 };

    explicit CFOSpacingAction(CFODataModel* pModel) : CFOShapeMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void AddShape(CFODrawShape* pShape);
    virtual void AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);

    void SetDirection(int nDirection) { m_nDirection = nDirection; }
    int GetDirection() const { return m_nDirection; }

private:
    int m_nDirection = 0;
};

#pragma once
// Actions that set one property of one shape or of the page and keep the value they replace,
// and the colour actions of the colour command.
#include "action/foshapeaction.h"
#include "property/fopropvalue.h"

#include <optional>
#include <utility>
#include <vector>

// Copies the member of the kind from one value to the other; the target's kind is left.
void FOCopyPropMember(FOPPropertyValue& to, const FOPPropertyValue& from, int nKind);

// One property of one shape. The new value is set by the creator; the old value is the one
// the shape held when the action last ran.
class CFOShapeValueAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOShapeValueAction)
public:
    CFOShapeValueAction(CFODataModel* pModel, CFODrawShape* pShape, int nKind);

    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    // The shape's normal rectangle grown by its drawing margin; links do not count.
    CRect GetUpdateRect() const override;

    int GetKind() const { return m_nKind; }
    const FOPPropertyValue& GetNewPropValue() const { return m_valNew; }
    const FOPPropertyValue& GetOldPropValue() const { return m_valOld; }
    // Takes the member of this action's kind from the value.
    void SetNewPropValue(const FOPPropertyValue& value) { FOCopyPropMember(m_valNew, value, m_nKind); }

    int m_nPropId = -1;

protected:
    virtual CFOShapeValueAction* NewOfSameClass() const = 0;

    int m_nKind;
    FOPPropertyValue m_valNew;
    FOPPropertyValue m_valOld;

    // Taking a shape out of the tab order or into it renumbers the page's shapes: the undo
    // gives every shape back the number it had.
    std::vector<std::pair<CFODrawShape*, int>> m_tabBefore;   // as the last run found them
    std::vector<std::pair<CFODrawShape*, int>> m_tabRestore;  // written back after the value
};

// One property of the page.
class CFOModelValueAction : public CFOAction {
    DECLARE_DYNAMIC(CFOModelValueAction)
public:
    CFOModelValueAction(CFODataModel* pModel, int nKind);

    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;

    int GetKind() const { return m_nKind; }
    const FOPPropertyValue& GetNewPropValue() const { return m_valNew; }
    const FOPPropertyValue& GetOldPropValue() const { return m_valOld; }
    void SetNewPropValue(const FOPPropertyValue& value) { FOCopyPropMember(m_valNew, value, m_nKind); }

    int m_nPropId = -1;

protected:
    virtual CFOModelValueAction* NewOfSameClass() const = 0;

    int m_nKind;
    FOPPropertyValue m_valNew;
    FOPPropertyValue m_valOld;

    // The page font's point size and height: setting either recomputes the other, so the
    // undo of a change to one of them writes back both as they were.
    struct FontSize {
        float fPoints;
        int nHeight;
    };
    std::optional<FontSize> m_fontBefore;   // as the last run found them
    std::optional<FontSize> m_fontRestore;  // written back after the value
};

#define FO_DECLARE_VALUE_ACTION(cls, base, T, member, getter)                                   \
    class cls : public base {                                                                 \
        DECLARE_DYNAMIC(cls)                                                                  \
    public:                                                                                   \
        int GetActionType() const override;                                                   \
        void GetActionName(CString& strName) const override;                                  \
        void SetNewValue(const T& v) { m_valNew.member = v; }                                 \
        T GetNewValue() const { return m_valNew.member; }                                     \
        T GetOldValue() const { return m_valOld.member; }                                     \
                                                                                              \
    protected:                                                                                \
        base* NewOfSameClass() const override;                                                \
                                                                                              \
    public:

#define FO_SHAPE_VALUE_ACTION(cls, T, member, kind)                                             \
    FO_DECLARE_VALUE_ACTION(cls, CFOShapeValueAction, T, member, x)                           \
    cls(CFODataModel* pModel, CFODrawShape* pShape);                                          \
    }

#define FO_MODEL_VALUE_ACTION(cls, T, member, kind)                                             \
    FO_DECLARE_VALUE_ACTION(cls, CFOModelValueAction, T, member, x)                           \
    explicit cls(CFODataModel* pModel);                                                       \
    }

FO_SHAPE_VALUE_ACTION(CFOShapeBoolAction, BOOL, m_bValue, FOP_KIND_BOOL);
FO_SHAPE_VALUE_ACTION(CFOShapeIntAction, int, m_nValue, FOP_KIND_INT);
FO_SHAPE_VALUE_ACTION(CFOShapeStringAction, CString, m_strValue, FOP_KIND_STRING);
FO_SHAPE_VALUE_ACTION(CFOShapeFloatAction, float, m_fValue, FOP_KIND_FLOAT);
FO_SHAPE_VALUE_ACTION(CFOShapeDoubleAction, double, m_dValue, FOP_KIND_DOUBLE);
FO_SHAPE_VALUE_ACTION(CFOShapeDWordAction, DWORD, m_dwValue, FOP_KIND_DWORD);
FO_SHAPE_VALUE_ACTION(CFOShapeDateTimeAction, COleDateTime, m_dtValue, FOP_KIND_DATETIME);
FO_SHAPE_VALUE_ACTION(CFOShapeColorAction, COLORREF, m_crValue, FOP_KIND_COLOR);

FO_MODEL_VALUE_ACTION(CFOModelBoolAction, BOOL, m_bValue, FOP_KIND_BOOL);
FO_MODEL_VALUE_ACTION(CFOModelIntAction, int, m_nValue, FOP_KIND_INT);
FO_MODEL_VALUE_ACTION(CFOModelStringAction, CString, m_strValue, FOP_KIND_STRING);
FO_MODEL_VALUE_ACTION(CFOModelFloatAction, float, m_fValue, FOP_KIND_FLOAT);
FO_MODEL_VALUE_ACTION(CFOModelDoubleAction, double, m_dValue, FOP_KIND_DOUBLE);
FO_MODEL_VALUE_ACTION(CFOModelDWordAction, DWORD, m_dwValue, FOP_KIND_DWORD);
FO_MODEL_VALUE_ACTION(CFOModelDateTimeAction, COleDateTime, m_dtValue, FOP_KIND_DATETIME);
FO_MODEL_VALUE_ACTION(CFOModelColorAction, COLORREF, m_crValue, FOP_KIND_COLOR);

#undef FO_SHAPE_VALUE_ACTION
#undef FO_MODEL_VALUE_ACTION
#undef FO_DECLARE_VALUE_ACTION

// A typed shape action of the value's kind with the id and value set; null for an unknown kind.
CFOShapeValueAction* FONewShapeValueAction(CFODataModel* pModel, CFODrawShape* pShape, const FOPPropertyValue& value,
                                           int nPropId);
CFOModelValueAction* FONewModelValueAction(CFODataModel* pModel, const FOPPropertyValue& value, int nPropId);

// The back and font colour of one shape, written straight into the shape.
class CFOColorChangeAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOColorChangeAction)
public:
    CFOColorChangeAction(CFODataModel* pModel, CFODrawShape* pShape, COLORREF crBack, COLORREF crFont);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    COLORREF GetNewBackColor() const { return m_crNewBack; }
    COLORREF GetOldBackColor() const { return m_crOldBack; }
    COLORREF GetNewFontColor() const { return m_crNewFont; }
    COLORREF GetOldFontColor() const { return m_crOldFont; }

protected:
    COLORREF m_crNewBack;
    COLORREF m_crOldBack = 0;
    COLORREF m_crNewFont;
    COLORREF m_crOldFont = 0;
};

// The page's form colours: the form shape's and the form properties' back and font colour.
class CFOFormColorChangeAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOFormColorChangeAction)
public:
    // The shape may be null when the page has no form shape of its own.
    CFOFormColorChangeAction(CFODataModel* pModel, CFODrawShape* pFormShape, COLORREF crBack, COLORREF crFont);

    int GetActionType() const override;
    // FALSE when the page has no form properties.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    CRect GetUpdateRect() const override { return CRect(); }

    COLORREF GetOldBackColor() const { return m_crOldBack; }
    COLORREF GetOldFontColor() const { return m_crOldFont; }

protected:
    COLORREF m_crNewBack;
    COLORREF m_crOldBack = 0;
    COLORREF m_crNewFont;
    COLORREF m_crOldFont = 0;
};

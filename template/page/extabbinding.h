#pragma once
// The data binding of shapes on a template page: the binding properties, the tests that tell
// which shapes carry a bound value, the value format read from a shape's properties and the
// binding properties every new shape receives.
#include "afxtypes.h"
#include "cstring.h"

class CObject;
class CFODrawShape;
class CPXValueFormat;

// The binding kind (kit property 1109) and the program's binding properties.
constexpr int P_ID_BIND_TEXT = 9110;           // kind 0: literal text with "[name]" tokens
constexpr int P_ID_BIND_FIELD = 9111;          // kind 1: field of the main data source
constexpr int P_ID_BIND_VARIABLE = 9112;       // kind 2: variable name
constexpr int P_ID_BIND_USERINFO = 9113;       // kind 3: user-information field 0-16
constexpr int P_ID_BIND_RECORD_OFFSET = 9114;  // record offset of the shape within its sheet
constexpr int P_ID_BIND_PRESET_TABLE = 9115;   // kind 4: preset data table
constexpr int P_ID_BIND_PRESET_FIELD = 9116;   // kind 4: preset data field
constexpr int P_ID_BIND_SHARE_NAME = 9117;     // kind 5: shared value name
// The user level a shape was made under ("0" may only be selected by level-"0" users).
constexpr int P_ID_USER_LEVEL_STAMP = 9210;

enum {
    kBindLiteral = 0,
    kBindField = 1,
    kBindVariable = 2,
    kBindUserInfo = 3,
    kBindPreset = 4,
    kBindShare = 5,
};

// Each answers the shape itself or null (also for null). All require a form-control shape
// (CFOPEFormBaseShape by run-time class) and then test the shape type id.
CFODrawShape* AsEFormNonRichShape(CObject* pObject);
CFODrawShape* AsBoundValueShape(CObject* pObject);
CFODrawShape* AsEFormDataShape(CObject* pObject);
CFODrawShape* AsEFormButtonShape(CObject* pObject);
CFODrawShape* AsEFormListShape(CObject* pObject);
BOOL IsRichEditShape(const CObject* pObject);

// Fills the format from the shape's value-format properties; a property the shape lacks leaves
// its setting alone. A null shape leaves the format untouched.
void LoadValueFormatFromShape(CFODrawShape* pShape, CPXValueFormat& format);

// Adds the binding, condition and form-control properties a new shape carries, each only when
// the shape does not answer it yet. Null is ignored.
void AddBindingProperties(CFODrawShape* pShape);

// A shape's property read with a default for a property it lacks.
int GetShapePropInt(CFODrawShape* pShape, int nId, int nDefault = 0);
CString GetShapePropText(CFODrawShape* pShape, int nId);
// FALSE for a missing property.
BOOL GetShapePropFlag(CFODrawShape* pShape, int nId);

// The share key of a shape: its share name, then ".#" and its record offset when above 0.
CString GetShapeShareKey(CFODrawShape* pShape);
// The label of a shape's value in exported value lists: its display name (9198) when its
// display-name flag (9197) is set, else empty.
CString GetShapeDisplayName(CFODrawShape* pShape);

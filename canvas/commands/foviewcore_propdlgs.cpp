// The shape property dialogs: line, fill, shadow, protection, bullets, custom and position for
// one shape, and the same dialogs once for a selection of several shapes. A dialog is filled
// from the shape (the table default where a property is missing) and after OK with a change its
// written values go into one CFOMultiShapePropAction, which records only the values that differ
// from a shape's own.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/fogeomaction.h"
#include "action/fopropmacro.h"
#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "geometry/fopsimplepolygon.h"
#include "geom/fogeom.h"
#include "kit/fotextoutline.h"
#include "lines/foextlineshape.h"
#include "lines/fofontworkshape.h"
#include "links/foextlinkshape.h"
#include "page/fodatamodel.h"
#include "page/fokitdefaults.h"
#include "picture/foimageshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "table/fotableshape.h"

#include <vector>

namespace {

FOPPropertyValue PdgBoolValue(BOOL b)
{
    // These three helpers wrap a plain value in the variant that the property actions take, so the
    // kind of the stored value is decided here and not by the caller.
    FOPPropertyValue v;
    v.SetBool(b);
    return v;
}

FOPPropertyValue PdgIntValue(int n)
{
    FOPPropertyValue v;
    v.SetInt(n);
    return v;
}

FOPPropertyValue PdgColorValue(COLORREF cr)
{
    FOPPropertyValue v;
    v.SetColor(cr);
    return v;
}

// The shape's value of the property, or the default when the shape has none or it does not
// convert.
template <class T>
T PdgRead(CFODrawShape* pShape, int nPropId, const T& def, BOOL (FOPPropertyValue::*pfnGet)(T&) const)
{
    FOPPropertyValue v;
    // Starting from def covers a null shape and a missing property in one go. The getter is handed
    // this same variable, so after a failed conversion def is put back in case it was written to.
    T value = def;
    if (pShape && pShape->GetPropValue(v, nPropId) && !(v.*pfnGet)(value))
        value = def;
    return value;
}

BOOL PdgBool(CFODrawShape* pShape, int nPropId, BOOL bDefault)
{
    return PdgRead<BOOL>(pShape, nPropId, bDefault, &FOPPropertyValue::GetAsBool);
}

int PdgInt(CFODrawShape* pShape, int nPropId, int nDefault)
{
    return PdgRead<int>(pShape, nPropId, nDefault, &FOPPropertyValue::GetAsInt);
}

COLORREF PdgColor(CFODrawShape* pShape, int nPropId, COLORREF crDefault)
{
    return PdgRead<COLORREF>(pShape, nPropId, crDefault, &FOPPropertyValue::GetAsColor);
}

CString PdgString(CFODrawShape* pShape, int nPropId)
{
    // The default is an empty string, so a caller cannot tell a missing property from one that
    // holds no text.
    return PdgRead<CString>(pShape, nPropId, CString(), &FOPPropertyValue::GetAsString);
}

// The stored point size; a float of 0 beside a non-zero integer gives the integer.
float PdgPointSize(CFODrawShape* pShape)
{
    FOPPropertyValue v;
    if (!pShape || !pShape->GetPropValue(v, P_ID_FONT_POINTSIZE))
        return FOGetGlobalResources().m_fDefaultFontPointSize;
    float f = 0.0f;
    // A float value is read straight from its field; other kinds go through the conversion, and
    // the global default size stands in when that fails.
    if (v.m_nKind == FOP_KIND_FLOAT)
        f = v.m_fValue;
    else if (!v.GetAsFloat(f))
        return FOGetGlobalResources().m_fDefaultFontPointSize;
    // With m_fValue 0 and m_nValue 12 the result is 12.0. When both are zero the result stays 0,
    // not the default size.
    if (f == 0.0f && v.m_nValue != 0)
        f = static_cast<float>(v.m_nValue);
    return f;
}

// Whether the dialog left the key's value different from its initial copy.
BOOL PdgChanged(const FOPropDialogRun& run, int nKey)
{
    // A key absent from the values counts as unchanged, and a key present there but absent from
    // the initial copy counts as changed. The initial copy must therefore be taken after the
    // dialog's values are filled in, or untouched fields would be written.
    const FOPPropertyValue* pValue = run.values.Find(nKey);
    if (!pValue)
        return FALSE;
    const FOPPropertyValue* pInitial = run.initial.Find(nKey);
    return !pInitial || !pValue->IsEqual(*pInitial);
}

// The shape or the list the changes go to.
struct PdgTarget {
    // The target borrows all three pointers and frees none of them; PdgRecord settles what becomes
    // of the action. A caller sets either pShape or pList. If both were set, pShape would win.
    CFOMultiShapePropAction* pAction = nullptr;
    CFODrawShape* pShape = nullptr;
    CFOCompList* pList = nullptr;

    void Add(const FOPPropertyValue& value, int nPropId) const
    {
        if (pShape)
            pAction->AddShapePropValue(pShape, value, nPropId);
        else
            pAction->AddListPropValue(pList, value, nPropId);
    }
    // nKey serves twice, as the key in the dialog's values and as the property id on the shape.
    // These shortcuts fit only settings where the two are the same number.
    void Bool(const FOPropDialogRun& run, int nKey) const { Add(PdgBoolValue(run.values.GetBool(nKey)), nKey); }
    void Int(const FOPropDialogRun& run, int nKey) const { Add(PdgIntValue(run.values.GetInt(nKey)), nKey); }
    void Color(const FOPropDialogRun& run, int nKey) const { Add(PdgColorValue(run.values.GetColor(nKey)), nKey); }
    // The IfChanged forms matter most for a selection. The dialog shows one sample shape's values,
    // so writing an untouched field would push the sample's value onto the other shapes and wipe
    // out their differences.
    void BoolIfChanged(const FOPropDialogRun& run, int nKey) const
    {
        if (PdgChanged(run, nKey))
            Bool(run, nKey);
    }
    void IntIfChanged(const FOPropDialogRun& run, int nKey) const
    {
        if (PdgChanged(run, nKey))
            Int(run, nKey);
    }
    void ColorIfChanged(const FOPropDialogRun& run, int nKey) const
    {
        if (PdgChanged(run, nKey))
            Color(run, nKey);
    }
};

using PdgFill = void (*)(CFODrawShape* pSample, FOPropDialogValues& values);
using PdgWrite = void (*)(const FOPropDialogRun& run, const PdgTarget& target);

// ---- Line

void PdgFillLine(CFODrawShape* p, FOPropDialogValues& v)
{
    v.SetColor(P_ID_LINE_COLOR, PdgColor(p, P_ID_LINE_COLOR, 0));
    const BOOL bNullPen = PdgBool(p, P_ID_NULL_PEN, FALSE);
    // A null pen shows as width 0 whatever width is stored. With a stored width of 3 the dialog
    // shows 0; if the user leaves it, nothing is written and the 3 stays, and if the user enters
    // 2, PdgWriteLine clears the null-pen flag and stores 2.
    v.SetInt(P_ID_LINE_WIDTH, bNullPen ? 0 : PdgInt(p, P_ID_LINE_WIDTH, 1));
    v.SetInt(P_ID_PEN_STYLE, PdgInt(p, P_ID_PEN_STYLE, 0));
    v.SetInt(P_ID_STARTARROW, PdgInt(p, P_ID_STARTARROW, 0));
    v.SetInt(P_ID_STARTARROWWIDTH, PdgInt(p, P_ID_STARTARROWWIDTH, 5));
    v.SetInt(P_ID_STARTARROWLENGTH, PdgInt(p, P_ID_STARTARROWLENGTH, 6));
    v.SetInt(P_ID_ENDARROW, PdgInt(p, P_ID_ENDARROW, 0));
    v.SetInt(P_ID_ENDARROWWIDTH, PdgInt(p, P_ID_ENDARROWWIDTH, 5));
    v.SetInt(P_ID_ENDARROWLENGTH, PdgInt(p, P_ID_ENDARROWLENGTH, 6));
    v.SetBool(P_ID_TRANSPARENT, PdgBool(p, P_ID_TRANSPARENT, TRUE));
}

void PdgWriteLine(const FOPropDialogRun& run, const PdgTarget& t)
{
    // Colour, transparency and arrows do not depend on each other and go out one by one. Style and
    // width are handled together below, because they decide the null-pen flag between them.
    t.ColorIfChanged(run, P_ID_LINE_COLOR);
    t.BoolIfChanged(run, P_ID_TRANSPARENT);
    for (int nKey : {P_ID_STARTARROW, P_ID_ENDARROW, P_ID_STARTARROWWIDTH, P_ID_ENDARROWWIDTH, P_ID_STARTARROWLENGTH,
                     P_ID_ENDARROWLENGTH})
        t.IntIfChanged(run, nKey);
    // A solid pen of width 0 is the null pen; other styles keep the null-pen flag as it is.
    const int nNewStyle = run.values.GetInt(P_ID_PEN_STYLE);
    const int nOldStyle = run.initial.GetInt(P_ID_PEN_STYLE);
    const BOOL bWidthChanged = PdgChanged(run, P_ID_LINE_WIDTH);
    // For a style other than 0 the width is just a number: going from 3 to 0 stores 0 and does not
    // touch the null-pen flag. The return keeps such styles out of the solid-pen steps below.
    if (nNewStyle != 0) {
        if (bWidthChanged)
            t.Int(run, P_ID_LINE_WIDTH);
        if (PdgChanged(run, P_ID_PEN_STYLE))
            t.Int(run, P_ID_PEN_STYLE);
        return;
    }
    // The new style is known to be 0 here, so the constant is written only when the pen is coming
    // back from another style.
    if (nOldStyle != 0)
        t.Add(PdgIntValue(0), P_ID_PEN_STYLE);
    // For a solid pen, width 3 changed to 0 writes the null-pen flag TRUE and width 0; 0 changed
    // to 2 writes FALSE and 2. The flag and the width have to go out together, since PdgFillLine
    // lets the flag override the stored width.
    if (bWidthChanged) {
        const int nWidth = run.values.GetInt(P_ID_LINE_WIDTH);
        t.Add(PdgBoolValue(nWidth == 0), P_ID_NULL_PEN);
        t.Add(PdgIntValue(nWidth), P_ID_LINE_WIDTH);
    }
}

// ---- Fill

void PdgFillFill(CFODrawShape* p, FOPropDialogValues& v)
{
    v.SetColor(P_ID_BK_COLOR, PdgColor(p, P_ID_BK_COLOR, RGB(255, 255, 255)));
    v.SetColor(P_ID_PATTERNCOLOR, PdgColor(p, P_ID_PATTERNCOLOR, 0));
    v.SetInt(P_ID_BURSHTYPE, PdgInt(p, P_ID_BURSHTYPE, 1));
}

void PdgWriteFill(const FOPropDialogRun& run, const PdgTarget& t)
{
    // The three settings are independent, so a selection keeps its differing colours when only the
    // brush type was changed, and the other way round.
    t.ColorIfChanged(run, P_ID_BK_COLOR);
    t.ColorIfChanged(run, P_ID_PATTERNCOLOR);
    t.IntIfChanged(run, P_ID_BURSHTYPE);
}

// ---- Shadow

void PdgFillShadow(CFODrawShape* p, FOPropDialogValues& v)
{
    v.SetColor(P_ID_SHADOW_COLOR, PdgColor(p, P_ID_SHADOW_COLOR, FOKitDefaults::ShadowColor()));
    v.SetColor(P_ID_SHADOW_PATTERN_COLOR, PdgColor(p, P_ID_SHADOW_PATTERN_COLOR, 0));
    v.SetInt(P_ID_SHADOW_OFFSETX, PdgInt(p, P_ID_SHADOW_OFFSETX, 4));
    v.SetInt(P_ID_SHADOW_OFFSETY, PdgInt(p, P_ID_SHADOW_OFFSETY, 4));
    // Without a shadow the brush shows as none.
    const BOOL bShadow = PdgBool(p, P_ID_SHADOW, FALSE);
    // The stored brush type is hidden behind 0 while the shadow is off. Picking a brush in the
    // dialog then differs from the initial 0, which is how PdgWriteShadow learns that the shadow
    // should be turned on.
    v.SetInt(P_ID_SHADOW_BRUSHTYPE, bShadow ? PdgInt(p, P_ID_SHADOW_BRUSHTYPE, 1) : 0);
    v.SetBool(P_ID_SHADOW, bShadow);
}

void PdgWriteShadow(const FOPropDialogRun& run, const PdgTarget& t)
{
    t.ColorIfChanged(run, P_ID_SHADOW_COLOR);
    t.ColorIfChanged(run, P_ID_SHADOW_PATTERN_COLOR);
    t.IntIfChanged(run, P_ID_SHADOW_BRUSHTYPE);
    t.IntIfChanged(run, P_ID_SHADOW_OFFSETX);
    t.IntIfChanged(run, P_ID_SHADOW_OFFSETY);
    // The shadow flag follows the brush type and is not read from its own key. From no shadow,
    // choosing brush 3 writes type 3 and flag TRUE; choosing 0 later writes type 0 and flag FALSE.
    // Changing just an offset or a colour leaves the flag alone.
    if (PdgChanged(run, P_ID_SHADOW_BRUSHTYPE))
        t.Add(PdgBoolValue(run.values.GetInt(P_ID_SHADOW_BRUSHTYPE) != 0), P_ID_SHADOW);
}

// ---- Protection

constexpr int kPdgProtectIds[] = {P_ID_COPYPROTECT,    P_ID_DELETEPROTECT,   P_ID_MOVEPROTECT,  P_ID_PRINTPROTECT,
                                  P_ID_RESIZEPROTECT,  P_ID_ROTATEPROTECT,   P_ID_SELECTPROTECT, P_ID_ASPECTRATIO,
                                  P_ID_TABORDERPROTECT, P_ID_EXPANDEDITCENTER, P_ID_XPOSPROTECT, P_ID_YPOSPROTECT,
                                  P_ID_WIDTHPROTECT,   P_ID_HEIGHTPROTECT,   P_ID_LABEL_EDITING, P_ID_VISIBLE};

void PdgFillProtection(CFODrawShape* p, FOPropDialogValues& v)
{
    // Filling and writing walk the same id table, so a new protection flag is added there once. It
    // needs a case in this switch only if its default is not FALSE or its value comes from a
    // method of the shape.
    for (int nId : kPdgProtectIds) {
        BOOL b = FALSE;
        switch (nId) {
        // Resize protection, label editing and visibility are asked from the shape's own methods,
        // so the box shows what the shape answers, which need not equal the raw property. The
        // change test compares against that answer too.
        case P_ID_RESIZEPROTECT: b = p && p->IsResizeProtect(); break;
        case P_ID_TABORDERPROTECT: b = PdgBool(p, nId, TRUE); break;
        case P_ID_EXPANDEDITCENTER: b = PdgBool(p, nId, FOGetGlobalResources().m_bExpandEditCenter); break;
        // The dialog shows the opposite as "Not Allow Text Editing".
        case P_ID_LABEL_EDITING: b = !p || p->CanEditLabel(); break;
        case P_ID_VISIBLE: b = !p || p->IsVisible(); break;
        default: b = PdgBool(p, nId, FALSE); break;
        }
        v.SetBool(nId, b);
    }
}

void PdgWriteProtection(const FOPropDialogRun& run, const PdgTarget& t)
{
    // Only boxes the user flipped are written. In a selection the other flags of the shapes stay
    // as they were, even where they differ from the sample.
    for (int nId : kPdgProtectIds)
        t.BoolIfChanged(run, nId);
}

// ---- Bullets

void PdgFillBullets(CFODrawShape* p, FOPropDialogValues& v)
{
    // Type 0 and colour 0 are what the dialog starts from for a shape that has no bullet settings.
    v.SetInt(P_ID_BULLET_TYPE, PdgInt(p, P_ID_BULLET_TYPE, 0));
    v.SetColor(P_ID_BULLET_COLOR, PdgColor(p, P_ID_BULLET_COLOR, 0));
}

void PdgWriteBullets(const FOPropDialogRun& run, const PdgTarget& t)
{
    t.IntIfChanged(run, P_ID_BULLET_TYPE);
    t.ColorIfChanged(run, P_ID_BULLET_COLOR);
}

// ---- Text

void PdgFillText(CFODrawShape* p, FOPropDialogValues& v)
{
    v.SetString(P_ID_FONT_FACENAME, p ? p->GetPropFontFaceName() : CString());
    v.SetBool(P_ID_FONT_VERTICAL, PdgBool(p, P_ID_FONT_VERTICAL, FALSE));
    // The size goes in as a float under the same key that the fontwork dialog in EditShapeCustom
    // fills with an integer, so a reader has to match the dialog kind.
    v.SetFloat(P_ID_FONT_POINTSIZE, PdgPointSize(p));
    v.SetBool(P_ID_FONT_ITALIC, PdgBool(p, P_ID_FONT_ITALIC, FALSE));
    v.SetBool(P_ID_FONT_STRIKEOUT, PdgBool(p, P_ID_FONT_STRIKEOUT, FALSE));
    v.SetBool(P_ID_FONT_UNDERLINE, PdgBool(p, P_ID_FONT_UNDERLINE, FALSE));
    v.SetColor(P_ID_FONT_COLOR, PdgColor(p, P_ID_FONT_COLOR, 0));
    // The height is given to the dialog but PdgWriteText does not write it back. After a new point
    // size the callers run RefreshFontSize on the shapes instead.
    v.SetInt(P_ID_FONT_HEIGHT, PdgInt(p, P_ID_FONT_HEIGHT, 9));
    v.SetInt(P_ID_FONT_WEIGHT, PdgInt(p, P_ID_FONT_WEIGHT, 400));
    v.SetInt(P_ID_TEXT_HORZ, PdgInt(p, P_ID_TEXT_HORZ, 1));
    v.SetInt(P_ID_TEXT_VERT, PdgInt(p, P_ID_TEXT_VERT, 1));
    v.SetBool(P_ID_TEXT_MULTILINE, PdgBool(p, P_ID_TEXT_MULTILINE, TRUE));
}

void PdgWriteText(const FOPropDialogRun& run, const PdgTarget& t)
{
    FOPPropertyValue face;
    // Face, vertical, italic, strikeout, underline and weight go out even when untouched, so for a
    // selection they are offered to all its shapes with the dialog's values. Point size, colour,
    // alignment and multiline go out only when changed, which keeps mixed sizes and colours in a
    // selection.
    face.SetString(run.values.GetString(P_ID_FONT_FACENAME));
    t.Add(face, P_ID_FONT_FACENAME);
    t.Bool(run, P_ID_FONT_VERTICAL);
    if (PdgChanged(run, P_ID_FONT_POINTSIZE)) {
        FOPPropertyValue size;
        size.SetFloat(run.values.GetFloat(P_ID_FONT_POINTSIZE));
        t.Add(size, P_ID_FONT_POINTSIZE);
    }
    t.Bool(run, P_ID_FONT_ITALIC);
    t.Bool(run, P_ID_FONT_STRIKEOUT);
    t.Bool(run, P_ID_FONT_UNDERLINE);
    t.ColorIfChanged(run, P_ID_FONT_COLOR);
    t.Int(run, P_ID_FONT_WEIGHT);
    t.IntIfChanged(run, P_ID_TEXT_HORZ);
    t.IntIfChanged(run, P_ID_TEXT_VERT);
    t.BoolIfChanged(run, P_ID_TEXT_MULTILINE);
}

// ---- Extension line

void PdgFillExtLine(CFODrawShape* p, FOPropDialogValues& v)
{
    v.SetInt(ID_FOP_DOTS, PdgInt(p, ID_FOP_DOTS, 1));
    v.SetInt(ID_FOP_DOTLENGTH, PdgInt(p, ID_FOP_DOTLENGTH, 20));
    v.SetInt(ID_FOP_DASHES, PdgInt(p, ID_FOP_DASHES, 1));
    v.SetInt(ID_FOP_DASHLENGTH, PdgInt(p, ID_FOP_DASHLENGTH, 100));
    v.SetInt(ID_FOP_DISTANCE, PdgInt(p, ID_FOP_DISTANCE, 20));
    // The width is the plain stored one here: unlike PdgFillLine, a null pen is not shown as 0,
    // and PdgWriteExtLine leaves the null-pen flag alone.
    v.SetInt(P_ID_LINE_WIDTH, PdgInt(p, P_ID_LINE_WIDTH, 1));
}

void PdgWriteExtLine(const FOPropDialogRun& run, const PdgTarget& t)
{
    for (int nKey : {ID_FOP_DOTS, ID_FOP_DOTLENGTH, ID_FOP_DASHES, ID_FOP_DASHLENGTH, ID_FOP_DISTANCE, P_ID_LINE_WIDTH})
        t.IntIfChanged(run, nKey);
}

// The one action of the target's changes through the page's history; FALSE when nothing
// differed or the history refused it. The page counts as modified once the dialog reported a
// change that made an action.
BOOL PdgRecord(CFODataModel* pModel, CFOMultiShapePropAction* pAction)
{
    // This function takes over the action. It is deleted here when it is empty or refused, and
    // otherwise stays with the history, so the caller must not use the pointer after the call.
    if (!pAction->HasChildren()) {
        delete pAction;
        return FALSE;
    }
    BOOL bDone = TRUE;
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        bDone = FALSE;
    }
    pModel->SetModifiedFlag(TRUE);
    return bDone;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Running a dialog

namespace {

// A run of the dialog kind filled from the sample; FALSE unless it ended with OK and a change.
BOOL PdgRunDialog(CFOViewCore& core, int nKind, CFODrawShape* pSample, PdgFill pfnFill, FOPropDialogRun& run,
                  BOOL bArrowsAllowed = TRUE)
{
    if (!core.m_pModel || !pSample)
        return FALSE;
    run.pParent = core.GetCanvasWnd();
    run.pView = &core;
    run.pModel = core.m_pModel;
    run.pObject = pSample;
    pfnFill(pSample, run.values);
    // The order counts: the values are filled, then copied as the reference for PdgChanged, and
    // then the arrow flag is added. The flag only steers the dialog and is no property, so it
    // stays out of the reference copy and no writer asks for it.
    run.initial = run.values;
    if (nKind == FO_PROPDLG_LINE)
        run.values.SetBool(FO_PROPDLG_KEY_ARROWS_ALLOWED, bArrowsAllowed);
    return FORunPropDialog(nKind, run) == IDOK && run.bChanged;
}

// The dialog for one shape, or for a list from its sample shape; the changes recorded as one step.
BOOL PdgEdit(CFOViewCore& core, int nKind, CFODrawShape* pShape, CFOCompList* pList, PdgFill pfnFill, PdgWrite pfnWrite,
             BOOL bArrowsAllowed = TRUE)
{
    // With a null pShape the dialog is filled from the view's property source shape while the
    // changes go to pList. A caller that has no shape must therefore pass a list.
    CFODrawShape* pSample = pShape ? pShape : core.GetPropertySourceShape();
    FOPropDialogRun run;
    if (!PdgRunDialog(core, nKind, pSample, pfnFill, run, bArrowsAllowed))
        return FALSE;
    PdgTarget target;
    // The action is created only after OK with a change, so a cancelled dialog leaves nothing to
    // free.
    target.pAction = new CFOMultiShapePropAction(core.m_pModel);
    target.pShape = pShape;
    target.pList = pList;
    pfnWrite(run, target);
    return PdgRecord(core.m_pModel, target.pAction);
}

}  // namespace

// The position dialog's rectangle in logical units, each value's halves rounded away from zero.
CRect FOPlacementRectFromUnits(CFODataModel* pModel, const FOPropDialogValues& values)
{
    double d[4] = {values.GetDouble(FO_POSKEY_LEFT), values.GetDouble(FO_POSKEY_TOP),
                   values.GetDouble(FO_POSKEY_WIDTH), values.GetDouble(FO_POSKEY_HEIGHT)};
    // The array runs left, top, width, height, so i % 2 picks axis 0 for the horizontal values and
    // axis 1 for the vertical ones. Reordering the array would convert values along the wrong
    // axis.
    for (int i = 0; i < 4; ++i)
        pModel->ConvertToUnit(d[i], i % 2);
    // Position and size are rounded separately and the far edges are added up from them. Left 10.4
    // and width 20.4 give 10 and 20, so the right edge is 30, although 30.8 would round to 31. The
    // size thus does not depend on where the shape lies.
    const int x = FORound(d[0]), y = FORound(d[1]), cx = FORound(d[2]), cy = FORound(d[3]);
    return CRect(x, y, x + cx, y + cy);
}

// The values of the position dialog for a rectangle in logical units.
void FOPlacementValuesFromRect(CFODataModel* pModel, const CRect& rc, FOPropDialogValues& values)
{
    // The smallest size offered is 10 logical units, converted along the vertical axis into the
    // dialog's unit.
    double dLeft = rc.left, dTop = rc.top, dWidth = rc.Width(), dHeight = rc.Height(), dStep = 10.0;
    pModel->ConvertFromUnit(dLeft, 0);
    pModel->ConvertFromUnit(dTop, 1);
    pModel->ConvertFromUnit(dWidth, 0);
    pModel->ConvertFromUnit(dHeight, 1);
    pModel->ConvertFromUnit(dStep, 1);
    values.SetDouble(FO_POSKEY_LEFT, dLeft);
    values.SetDouble(FO_POSKEY_TOP, dTop);
    values.SetDouble(FO_POSKEY_WIDTH, dWidth);
    values.SetDouble(FO_POSKEY_HEIGHT, dHeight);
    values.SetDouble(FO_POSKEY_MINSIZE, dStep);
    // The angle starts at 0 whatever the shape's present rotation is, so what the user enters is a
    // further turn and not an absolute one.
    values.SetInt(FO_POSKEY_ANGLE, 0);
}

// ---------------------------------------------------------------------------------------
// Per-shape operations

BOOL CFOViewCore::IsArrowCapableShape(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    return FOIsKindOfClassName(pShape, "CFOLinkShape") || IsLineShape(pShape) || IsDimensionShape(pShape) ||
           IsArcLikeShape(pShape) || IsCalloutShape(pShape) || IsFreeLineShape(pShape) || IsBezierLineShape(pShape) ||
           IsPathShape(pShape);
}

BOOL CFOViewCore::EditShapeBullets(CFODrawShape* pShape)
{
    // The null test is needed: PdgEdit takes a null shape as a request for a list, and here the
    // list is null as well. The shadow and protection forms guard against the same thing.
    return pShape && PdgEdit(*this, FO_PROPDLG_BULLETS, pShape, nullptr, &PdgFillBullets, &PdgWriteBullets);
}

BOOL CFOViewCore::EditShapeLine(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    // A table's lines belong to its cells, so the cell command runs instead, and only if this
    // table is the selected one. FALSE comes back either way and does not tell whether a cell was
    // changed.
    if (dynamic_cast<CFOPTableShape*>(pShape)) {
        if (pShape == GetSelectedTable())
            OnTableCellBorder();
        return FALSE;
    }
    return PdgEdit(*this, FO_PROPDLG_LINE, pShape, nullptr, &PdgFillLine, &PdgWriteLine, IsArrowCapableShape(pShape));
}

BOOL CFOViewCore::EditShapeText(CFODrawShape* pShape)
{
    if (!pShape || !m_pModel)
        return FALSE;
    if (dynamic_cast<CFOPTableShape*>(pShape)) {
        if (pShape == GetSelectedTable())
            OnTableCellFont();
        return FALSE;
    }
    // The steps of PdgEdit are spelled out because the run is still needed afterwards, to see
    // whether the point size changed.
    FOPropDialogRun run;
    if (!PdgRunDialog(*this, FO_PROPDLG_TEXT, pShape, &PdgFillText, run))
        return FALSE;
    PdgTarget target;
    target.pAction = new CFOMultiShapePropAction(m_pModel);
    target.pShape = pShape;
    PdgWriteText(run, target);
    const BOOL bDone = PdgRecord(m_pModel, target.pAction);
    if (bDone && PdgChanged(run, P_ID_FONT_POINTSIZE)) {
        // The height for the screen at full scale: a zoomed canvas DC would scale the text.
        pShape->RefreshFontSize(nullptr);
        InvalidateShape(pShape);
    }
    return bDone;
}

BOOL CFOViewCore::EditShapeFill(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    if (dynamic_cast<CFOPTableShape*>(pShape)) {
        if (pShape == GetSelectedTable())
            OnTableCellFill();
        return FALSE;
    }
    // An image brings its own property dialog. Its outcome is not passed on, so FALSE here does
    // not mean that nothing happened.
    if (auto* pImage = dynamic_cast<CFOImageShape*>(pShape)) {
        pImage->OnEditProperties();
        return FALSE;
    }
    return PdgEdit(*this, FO_PROPDLG_FILL, pShape, nullptr, &PdgFillFill, &PdgWriteFill);
}

BOOL CFOViewCore::EditShapeProtection(CFODrawShape* pShape)
{
    return pShape && PdgEdit(*this, FO_PROPDLG_PROTECTION, pShape, nullptr, &PdgFillProtection, &PdgWriteProtection);
}

BOOL CFOViewCore::EditShapeShadow(CFODrawShape* pShape)
{
    return pShape && PdgEdit(*this, FO_PROPDLG_SHADOW, pShape, nullptr, &PdgFillShadow, &PdgWriteShadow);
}

BOOL CFOViewCore::EditShapeCustom(CFODrawShape* pShape)
{
    if (!pShape || !m_pModel)
        return FALSE;
    // There are three ways out: extension lines and links use the shared dialog, a fontwork shape
    // is handled below, and any other shape shows its own custom dialog, for which FALSE is
    // returned whatever the user did.
    if (dynamic_cast<CFOPExtLineShape*>(pShape) || dynamic_cast<CFOPExtLinkShape*>(pShape))
        return PdgEdit(*this, FO_PROPDLG_EXTLINE, pShape, nullptr, &PdgFillExtLine, &PdgWriteExtLine);
    auto* pFontwork = dynamic_cast<CFOPFontworkShape*>(pShape);
    if (!pFontwork) {
        pShape->EditCustomProperties();
        return FALSE;
    }
    // The text, face, size, bold and italic of the fontwork settings.
    const CString strText = PdgString(pShape, P_ID_LABEL), strFace = PdgString(pShape, P_ID_FACENAME);
    const int nSize = PdgInt(pShape, P_ID_FONTSIZE, 20);
    const BOOL bBold = PdgBool(pShape, P_ID_BOLD, FALSE), bItalic = PdgBool(pShape, P_ID_ITALIC, FALSE);
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    run.pObject = pShape;
    // The dialog speaks in the text dialog's font keys while the fontwork keeps its settings under
    // other ids, such as P_ID_FACENAME and P_ID_BOLD. That is why the values are carried over by
    // hand and not through PdgTarget.
    run.values.SetString(FOWordArtKey(0), strText);
    run.values.SetString(P_ID_FONT_FACENAME, strFace);
    run.values.SetInt(P_ID_FONT_POINTSIZE, nSize);
    run.values.SetInt(P_ID_FONT_WEIGHT, bBold ? FW_BOLD : FW_NORMAL);
    run.values.SetBool(P_ID_FONT_ITALIC, bItalic);
    run.initial = run.values;
    if (FORunPropDialog(FO_PROPDLG_WORDART, run) != IDOK || !run.bChanged)
        return FALSE;
    const CString strNewText = run.values.GetString(FOWordArtKey(0));
    const CString strNewFace = run.values.GetString(P_ID_FONT_FACENAME);
    const int nNewSize = run.values.GetInt(P_ID_FONT_POINTSIZE, nSize);
    // Bold travels as a weight: FW_BOLD (700) when set, FW_NORMAL (400) when not. On the way back
    // 700 and above count as bold, so a weight of 600 reads as not bold and 900 as bold.
    const BOOL bNewBold = run.values.GetInt(P_ID_FONT_WEIGHT, FW_NORMAL) >= FW_BOLD;
    const BOOL bNewItalic = run.values.GetBool(P_ID_FONT_ITALIC);

    const int nName = 28481, nKind = 4019, nRefresh = 1, nDeselect = 1, nOrder = 0;
    // The property changes and the new outline are gathered in one macro. From here on each path
    // has to reach EndMacroAction, so no early return may be added in between.
    BeginMacroAction(&nName, &nKind, &nRefresh, &nDeselect, &nOrder);
    auto* pProps = new CFOMultiShapePropAction(m_pModel);
    if (strNewText != strText)
        pProps->AddShapeString(pShape, strNewText, P_ID_LABEL);
    if (strNewFace != strFace)
        pProps->AddShapeString(pShape, strNewFace, P_ID_FACENAME);
    if (nNewSize != nSize)
        pProps->AddShapeInt(pShape, nNewSize, P_ID_FONTSIZE);
    if (bNewBold != bBold)
        pProps->AddShapeBool(pShape, bNewBold, P_ID_BOLD);
    if (bNewItalic != bItalic)
        pProps->AddShapeBool(pShape, bNewItalic, P_ID_ITALIC);
    if (pProps->HasChildren())
        AppendAction(pProps);
    else
        delete pProps;
    // The outline of the new text, centred on the old outline's box (not the normal rectangle,
    // which reaches up to the rotation handle: each edit would lift the text by half of it).
    FOPSimpleCompositePolygon polygons(16, 16);
    {
        // The device context is needed only to turn the text into polygons, and the block ends its
        // life before the shape is changed.
        FOCanvasClientDC dc(this, FALSE);
        const BYTE bItalicByte = bNewItalic ? 1 : 0;
        FOTextToPolygons(dc.Get(), strNewText, polygons, &nNewSize, strNewFace, &bNewBold, &bItalicByte);
    }
    // If the text yields no polygons, the shape keeps its old outline and the macro holds just the
    // property changes.
    if (polygons.GetCount() > 0) {
        const CRect rcText(polygons.GetBoundRect());
        const CRect rcShape = pShape->GetBoundRect();
        // The offset runs from the centre of the new outline to the centre of the shape's box.
        // With a box from 100 to 300 and text from 0 to 80 the centres are 200 and 40, so dx is
        // 160.
        const int dx = (rcShape.left + rcShape.right) / 2 - (rcText.left + rcText.right) / 2;
        const int dy = (rcShape.top + rcShape.bottom) / 2 - (rcText.top + rcText.bottom) / 2;
        polygons.Move(dx, dy);
        auto* pGeo = new CFOGeoAction(m_pModel, pShape);
        pFontwork->SetTextPolygon(polygons);
        // The new state is captured after SetTextPolygon has put the outline on the shape; taken
        // any earlier it would hold the old geometry.
        pGeo->SetNewGeometry(pShape->CaptureGeometryState());
        AddAction(pGeo);
    }
    return EndMacroAction() != 0;
}

BOOL CFOViewCore::EditShapePosition(CFODrawShape* pShape)
{
    if (!pShape || !m_pModel)
        return FALSE;
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    run.pObject = pShape;
    FOPlacementValuesFromRect(m_pModel, pShape->GetBoundRect(), run.values);
    // A shape that cannot turn (rotate-protected, as a barcode, or locked) offers no angle.
    const BOOL bTurns = !pShape->GetPropRotateProtect() && !pShape->IsLocked();
    run.values.SetBool(FO_POSKEY_TURNS, bTurns);
    run.initial = run.values;
    // OK alone is enough here: unlike in the other dialogs, bChanged is not asked, so an unedited
    // rectangle is applied too and TRUE is returned.
    if (FORunPropDialog(FO_PROPDLG_POSITION, run) != IDOK)
        return FALSE;
    const CRect rcNew = FOPlacementRectFromUnits(m_pModel, run.values);
    CFOCompList shapes;
    shapes.AddTail(pShape);
    SetShapesRect(&shapes, &rcNew);
    // The turn comes after the rectangle, because the rectangle was read from the shape before
    // this turn; fitting it afterwards would work on the turned shape's box. An entered 45 is
    // passed on as 450, and an angle is ignored for a shape that cannot turn.
    if (const int nAngle = run.values.GetInt(FO_POSKEY_ANGLE); nAngle && bTurns)
        RecordRotate(&shapes, nAngle * 10);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Selection commands

namespace {

// One shape to its per-shape operation and repainted, several through the shared dialog.
template <typename Single>
void PdgSelectionCommand(CFOViewCore& core, int nKind, PdgFill pfnFill, PdgWrite pfnWrite, Single single,
                         BOOL bArrowsAllowed = TRUE)
{
    const int nCount = core.GetSelectionCount();
    if (nCount < 1 || !core.m_pModel)
        return;
    // The single-shape operation may open a different dialog, as for a table or an image, so its
    // result is not used and the shape is repainted even after a cancel.
    if (nCount == 1) {
        CFODrawShape* pShape = core.GetFirstSelected();
        single(pShape);
        CFOCompList one;
        one.AddTail(pShape);
        core.RefreshShapeList(&one, CPoint(0, 0));
        return;
    }
    // The per-shape operation is skipped here, so its special branches for tables and images do
    // not apply to a selection of several. bArrowsAllowed matters only on this path, since
    // EditShapeLine works it out for its own shape.
    PdgEdit(core, nKind, nullptr, &core.m_listSelected, pfnFill, pfnWrite, bArrowsAllowed);
}

}  // namespace

void CFOViewCore::OnLineProperties()
{
    // One shape that cannot carry arrows switches them off for the whole selection, because the
    // dialog has a single set of arrow fields for all of it.
    BOOL bArrows = !m_listSelected.IsEmpty();
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (!IsArrowCapableShape(pShape)) {
            bArrows = FALSE;
            break;
        }
    PdgSelectionCommand(*this, FO_PROPDLG_LINE, &PdgFillLine, &PdgWriteLine,
                        [this](CFODrawShape* p) { EditShapeLine(p); }, bArrows);
}

void CFOViewCore::OnFillProperties()
{
    PdgSelectionCommand(*this, FO_PROPDLG_FILL, &PdgFillFill, &PdgWriteFill,
                        [this](CFODrawShape* p) { EditShapeFill(p); });
}

void CFOViewCore::OnShadowProperties()
{
    PdgSelectionCommand(*this, FO_PROPDLG_SHADOW, &PdgFillShadow, &PdgWriteShadow,
                        [this](CFODrawShape* p) { EditShapeShadow(p); });
}

void CFOViewCore::OnProtectionProperties()
{
    PdgSelectionCommand(*this, FO_PROPDLG_PROTECTION, &PdgFillProtection, &PdgWriteProtection,
                        [this](CFODrawShape* p) { EditShapeProtection(p); });
}

void CFOViewCore::OnEventOptions()
{
    // With several shapes selected, only the first one's events are edited.
    if (CFODrawShape* pShape = GetFirstSelected())
        EditShapeEvents(pShape);
}

void CFOViewCore::OnPortProperties()
{
    if (!m_listSelected.IsEmpty())
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
}

int CFOViewCore::GetSelectedPortCount()
{
    int n = 0;
    for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
        if (dynamic_cast<CFOPortShape*>(pShape))
            ++n;
    return n;
}

void CFOViewCore::OnUpdatePropertyCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && !m_listSelected.IsEmpty());
}

void CFOViewCore::OnUpdatePortProperties(CCmdUI* pCmdUI)
{
    // One port among other selected shapes is enough to enable the command.
    if (pCmdUI)
        pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && GetSelectedPortCount() > 0);
}

void CFOViewCore::OnUpdatePropertyManager(CCmdUI* pCmdUI)
{
    // Exactly one selected shape is required, and unlike the two handlers above this one does not
    // ask for design mode.
    if (pCmdUI)
        pCmdUI->Enable(m_listSelected.GetCount() == 1);
}

// ---------------------------------------------------------------------------------------
// Text and bullets of a selection (the one-shape forms are the per-shape operations)

BOOL CFOViewCore::EditSelectionText()
{
    // A single shape is turned away here, because EditShapeText handles it along with the table
    // case.
    if (GetSelectionCount() < 2 || !m_pModel)
        return FALSE;
    FOPropDialogRun run;
    if (!PdgRunDialog(*this, FO_PROPDLG_TEXT, GetPropertySourceShape(), &PdgFillText, run))
        return FALSE;
    PdgTarget target;
    target.pAction = new CFOMultiShapePropAction(m_pModel);
    target.pList = &m_listSelected;
    PdgWriteText(run, target);
    const BOOL bDone = PdgRecord(m_pModel, target.pAction);
    // The shapes' fonts are refreshed first and the list is repainted once afterwards, so the
    // repaint already uses the new sizes.
    if (bDone && PdgChanged(run, P_ID_FONT_POINTSIZE)) {
        for (CFODrawShape* pShape : FOShapesOf(&m_listSelected))
            pShape->RefreshFontSize(nullptr);
        RefreshShapeList(&m_listSelected, CPoint(0, 0));
    }
    return bDone;
}

BOOL CFOViewCore::EditSelectionBullets()
{
    if (GetSelectionCount() < 2)
        return FALSE;
    return PdgEdit(*this, FO_PROPDLG_BULLETS, nullptr, &m_listSelected, &PdgFillBullets, &PdgWriteBullets);
}

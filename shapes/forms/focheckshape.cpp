// Check boxes, labels and radio groups of a form.
#include "forms/foformcontrols.h"
#include "forms/foformprops.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "shape/foinplacebutton.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CFOCheckShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOLabelShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFORadioShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr UINT kSpace = 32;
constexpr int kInitialStateId = 9301;
constexpr int kThreeStateId = 9302;
constexpr int kUncheckedId = 9303;
constexpr int kCheckedId = 9304;
constexpr int kThirdStateId = 9305;
constexpr int kMarkSizeId = 9311;
constexpr int kItemGapId = 9312;
constexpr int kRowSpacingId = 9313;

// The result is nDefault whenever GetPropInt leaves n untouched, so the getters built on this
// carry their own fallback.
int IntOf(CFODrawShape* pShape, int nId, int nDefault)
{
    int n = nDefault;
    pShape->GetPropInt(n, nId);
    return n;
}

void AddCustom(FOPCustomValueList& list, int nId, const FOPPropertyValue& value)
{
    list.push_back(FOPCustomValue{nId, value});
}

// The side of a check box as drawn: a stored size past this limit (or below 0) is drawn at it,
// so that its rings stay few and its edges stay in the int range.
constexpr int kMaxCheckBoxSide = 2048;

// GetCheckBoxSize returns the stored number without a limit, so drawing code takes the side from
// here: a stored 5000 is drawn as 2048, a stored -4 as 0.
int DrawnBoxSide(CFOCheckShape* pCheck) { return std::clamp(pCheck->GetCheckBoxSize(), 0, kMaxCheckBoxSide); }

// Opens the windowless adapter of a button-like shape; the caller keeps the canvas.
CFOInplaceControl* NewButtonAdapter(CFODrawShape* pShape)
{
    auto* pControl = new CFOInplaceButtonControl(pShape);
    pControl->SetActive(TRUE);
    return pControl;
}

}  // namespace

// Ends a line at CR, LF or the pair CR LF. Empty lines in the middle are kept, but a break at the
// very end adds no empty last line: "a\r\n\r\nb" gives "a", "", "b", while "a\n" gives just "a".
// Empty text gives an empty array. strText must not be an element of arLines, because the array is
// emptied before the text is read.
void FOSplitTextLines(const CString& strText, CStringArray& arLines)
{
    arLines.RemoveAll();
    const int n = strText.GetLength();
    int nStart = 0;
    while (nStart < n) {
        int i = nStart;
        while (i < n && strText[i] != u'\r' && strText[i] != u'\n')
            ++i;
        arLines.Add(strText.Mid(nStart, i - nStart));
        // Steps onto the LF of a CR LF pair so that the pair counts as one break; otherwise the LF
        // would add an empty line of its own.
        if (i < n && strText[i] == u'\r' && i + 1 < n && strText[i + 1] == u'\n')
            ++i;
        nStart = i + 1;
    }
}

// ---- Check box

CFOCheckShape::CFOCheckShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetShapeType(kTypeId);
    SetNullPen(TRUE);
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetWithFont(TRUE);
    SetWithLabel(TRUE);
    SetPropString(P_ID_STATE_STRING, u"Check Style 1@Check Style 2@Check Style 3@Check Style 4");
    SetPropString(P_ID_STATE_VALUE, u"Check Style 1");
}

CFOCheckShape::CFOCheckShape(const CFOCheckShape& other) : CFOPEFormBaseShape(other)
{
    // A copy does not take over the current state of its source: it starts from the initial state
    // in the source's properties. The cast is there because the getter is not const.
    m_nCheckState = const_cast<CFOCheckShape&>(other).GetInitialState();
}

void CFOCheckShape::Serialize(CArchive& ar)
{
    // The base goes first, since the initial state is read from the properties. The current state
    // is not written here, so a box that was toggled before saving comes back in its initial
    // state.
    CFOPEFormBaseShape::Serialize(ar);
    if (ar.IsLoading())
        m_nCheckState = GetInitialState();
}

void CFOCheckShape::Create(const CRect& rect, const CString& strCaption)
{
    // The base stores the caption through the virtual setter, which would read it as a state.
    const int nState = m_nCheckState;
    CFOPEFormBaseShape::Create(rect, strCaption);
    m_nCheckState = nState;
}

void CFOCheckShape::InitCustomValues()
{
    CFOPEFormBaseShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetBool(FALSE);
    AddCustom(m_customValues, P_ID_CHECKBOX_BUTTONRIGHT, v);
    v.SetInt(14);
    AddCustom(m_customValues, P_ID_CHECKBOX_SIZE, v);
    // This one zero serves three entries in a row: the style, the initial state and the
    // three-state switch, which leaves a new box with two states.
    v.SetInt(0);
    AddCustom(m_customValues, P_ID_CHECKBOX_STYLE, v);
    AddCustom(m_customValues, kInitialStateId, v);
    AddCustom(m_customValues, kThreeStateId, v);
    v.SetString(u"0");
    AddCustom(m_customValues, kUncheckedId, v);
    v.SetString(u"1");
    AddCustom(m_customValues, kCheckedId, v);
    v.SetString(u"2");
    AddCustom(m_customValues, kThirdStateId, v);
}

BOOL CFOCheckShape::GetButtonRight() { return BoolOf(this, P_ID_CHECKBOX_BUTTONRIGHT, FALSE); }
int CFOCheckShape::GetCheckBoxSize() { return IntOf(this, P_ID_CHECKBOX_SIZE, 14); }
void CFOCheckShape::SetCheckBoxSize(int nSize) { SetPropInt(P_ID_CHECKBOX_SIZE, nSize); }
int CFOCheckShape::GetCheckBoxStyle() { return IntOf(this, P_ID_CHECKBOX_STYLE, 0); }
void CFOCheckShape::SetCheckBoxStyle(int nStyle) { SetPropInt(P_ID_CHECKBOX_STYLE, nStyle); }
int CFOCheckShape::GetInitialState() { return IntOf(this, kInitialStateId, 0); }
int CFOCheckShape::GetThreeState() { return IntOf(this, kThreeStateId, 0); }
CString CFOCheckShape::GetUncheckedCaption() { return StringOf(this, kUncheckedId, u"0"); }
CString CFOCheckShape::GetCheckedCaption() { return StringOf(this, kCheckedId, u"1"); }
CString CFOCheckShape::GetThirdStateCaption() { return StringOf(this, kThirdStateId, u"2"); }

// The caption follows the state, and any state other than 0 or 1 gives the third caption.
void CFOCheckShape::GetCaption(CString& strCaption)
{
    if (m_nCheckState == 0)
        strCaption = GetUncheckedCaption();
    else if (m_nCheckState == 1)
        strCaption = GetCheckedCaption();
    else
        strCaption = GetThirdStateCaption();
}

// Picks the state whose caption matches and stores no text. With the default captions, "0" gives
// state 0, "1" gives 1 and "abc" gives 2, even when the three-state switch is off. The canvas is
// not told, and nothing is repainted here.
void CFOCheckShape::SetCaption(const CString& strCaption)
{
    const CString u = GetUncheckedCaption();
    const CString c = GetCheckedCaption();
    // With an empty unchecked caption only an exact match with the checked one checks the box;
    // with an empty checked caption everything but the unchecked one does. State 2 cannot come out
    // of either case.
    if (u.IsEmpty())
        m_nCheckState = strCaption == c ? 1 : 0;
    else if (c.IsEmpty())
        m_nCheckState = strCaption == u ? 0 : 1;
    else
        m_nCheckState = strCaption == u ? 0 : (strCaption == c ? 1 : 2);
}

void CFOCheckShape::SetValueText(const CString& strText)
{
    // Setting the same text again sends no notice. The member is also set before the hook runs, so
    // a hook that sets the same text again returns here instead of looping.
    if (strText == m_strValueText)
        return;
    m_strValueText = strText;
    if (FOCanvasHooks* pView = GetView())
        pView->OnFormValueTextChanged(this, strText);
}

CString CFOCheckShape::GetCheckValueText() { return GetCaptionText(); }

void CFOCheckShape::ApplyStyleIndex(const int* pnIndex, const CString& strName)
{
    SetPropString(P_ID_STATE_VALUE, strName);
    // A null index falls back to style 0, while the name is stored in either case.
    SetPropInt(P_ID_CHECKBOX_STYLE, pnIndex ? *pnIndex : 0);
}

// Moves to the next state: 0, 1, 2 and back to 0 if the three-state switch is exactly 1, otherwise
// 0, 1 and back to 0. A box left in state 2 with the switch off goes to 1, as 3 % 2 is 1. The
// canvas hears of the state first and then of the same number as a double; the second pointer
// leads to a local, so it holds only during the call.
void CFOCheckShape::Toggle()
{
    m_nCheckState = (m_nCheckState + 1) % (GetThreeState() == 1 ? 3 : 2);
    if (FOCanvasHooks* pView = GetView()) {
        pView->OnFormStateChanged(this, &m_nCheckState);
        const double d = m_nCheckState;
        pView->OnFormValueChanged(this, &d);
    }
}

BOOL CFOCheckShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (CanEditLabel() && !IsDisabled(this)) {
        m_pCanvas = pView;
        // The adapter is made once and used again on later calls, while the canvas is replaced
        // each time. The result is TRUE even if the shape cannot be edited.
        if (!m_pControl)
            m_pControl = NewButtonAdapter(this);
    }
    return TRUE;
}

// The box sits 3 units in from the chosen side and is centred on the height. With bounds of 100 to
// 300 across and 50 to 80 down and a side of 14, it covers 103 to 117 across and 58 to 72 down;
// with the button on the right it covers 283 to 297 across.
CRect CFOCheckShape::GetBoxRect()
{
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    const int s = DrawnBoxSide(this);
    const int cy = FOMidClamped(rc.top, rc.bottom);
    if (GetButtonRight())
        return CRect(rc.right - s - 3, cy - s / 2, rc.right - 3, cy + s / 2);
    return CRect(rc.left + 3, cy - s / 2, rc.left + s + 3, cy + s / 2);
}

void CFOCheckShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // The bounds must be fresh before anything is drawn, as the body and the edit rectangle below
    // are both placed by them.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    // While an in-place editor is open, its rectangle is worked out again at each draw. It leaves
    // out the box and its margins: with a side of 14, 20 units are cut off on the side where the
    // box is.
    if (GetInplaceEditor() && CanEditLabel()) {
        CRect rc = GetBoundRect();
        rc.NormalizeRect();
        const int s = DrawnBoxSide(this);
        if (GetButtonRight())
            rc.right = FOSubClamped(rc.right, s + 6);
        else
            rc.left = FOAddClamped(rc.left, s + 6);
        const BOOL bOutline = TRUE;
        CalcEditRect(pDC, rc, GetDrawText(), &bOutline);
    }
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOCheckShape::OnDrawFlat(CDC* pDC)
{
    OnDrawBody(pDC);
    DrawBorderLines(pDC);
    CRect rcBox = GetBoxRect();
    pDC->FillSolidRect(&rcBox, 0xFFFFFF);
    const double t = DrawnBoxSide(this) / 12.0;
    // The bound is a fraction, so the ring count rounds up: a side of 12 gives one ring, 14 (about
    // 1.17) gives two, and 0 gives none. Each ring shrinks rcBox, which then goes on to the glyph
    // as the space left inside.
    for (int i = 0; i < t; ++i) {
        pDC->Draw3dRect(&rcBox, 0, 0);
        rcBox.DeflateRect(1, 1);
    }
    DrawGlyphAndLabel(pDC, rcBox, TRUE);
}

void CFOCheckShape::OnDraw3d(CDC* pDC)
{
    OnDrawBody(pDC);
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    CRect rcBox = GetBoxRect();
    // White is only the starting value; it remains if GetPropColor does not change it.
    COLORREF crBack = 0xFFFFFF;
    GetPropColor(crBack, P_ID_BK_COLOR);
    pDC->FillSolidRect(&rcBox, crBack);
    const double t = DrawnBoxSide(this) / 12.0;
    int i = 0;
    if (t > 0) {
        // The rings are shared between an outer and an inner pair of colours, the outer one taking
        // the odd ring. A side of 60 makes five rings, three outer and two inner; a side of 12
        // makes one outer ring and no inner. The darker colour goes to the top and left edges,
        // which makes the box look sunken.
        const int nOuter = static_cast<int>(std::ceil(t / 2));
        for (; i < nOuter; ++i) {
            pDC->Draw3dRect(&rcBox, 0x808080, 0xC8D0D4);
            rcBox.DeflateRect(1, 1);
        }
        for (; i < t; ++i) {
            pDC->Draw3dRect(&rcBox, 0x404040, 0xFFFFFF);
            rcBox.DeflateRect(1, 1);
        }
    }
    DrawGlyphAndLabel(pDC, rcBox, FALSE);
}

// Takes the box as it is after the rings, by value, so the further inset below does not reach the
// caller. The label is placed from the shape's bounds and not from this rectangle.
void CFOCheckShape::DrawGlyphAndLabel(CDC* pDC, CRect rcBox, BOOL bFlat)
{
    const int s = DrawnBoxSide(this);
    // Inset and pen width are whole twelfths of the side, rounded down but at least 1: a side of
    // 14 gives 1 and 40 gives 3.
    const int n = std::max(1, static_cast<int>(s / 12.0));
    rcBox.DeflateRect(n, n);
    if (m_nCheckState == 1 || m_nCheckState == 2) {
        // State 1 draws a black mark and state 2 a grey one; state 0 draws no mark.
        const COLORREF crMark = m_nCheckState == 1 ? 0 : 0x808080;
        CPen pen(PS_SOLID, n, crMark);
        CPen* pOld = pDC->SelectObject(&pen);
        if (CFOPVisualProxy* pProxy = FOGetVisualProxy())
            pProxy->DrawCheckGlyph(pDC, rcBox, GetCheckBoxStyle(), n, crMark);
        // The pen is a local object, so it has to leave the device context before this block ends
        // and destroys it.
        if (pOld)
            pDC->SelectObject(pOld);
    }
    CRect rcBound = GetNormalBoundRect();
    rcBound.NormalizeRect();
    CRect rcLabel(rcBound);
    if (GetButtonRight())
        rcLabel.right = rcBound.right - s - 6;
    else
        rcLabel.left = rcBound.left + s + (bFlat ? 6 : 9);
    DrawLabelText(pDC, GetCaptionText(), &rcLabel, GetDrawTextFormat());
}

// Does more than fill pArea: the bounding box of the outline, after ExpandForLabel, becomes the
// position of the shape, and the rectangle is marked dirty. Without an area or points nothing
// changes.
void CFOCheckShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    CRect rc = pArea->GetBoundRect();
    ExpandForLabel(rc);
    m_rcPosition = rc;
    SetRectDirty();
}

void CFOCheckShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonDown(nFlags, point);
    m_bHot = 1;
}

void CFOCheckShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonUp(nFlags, point);
    m_bHot = 0;
    // The place of the release decides, not the place of the press: letting go outside the bounds
    // leaves the state alone.
    if (GetBoundRect().PtInRect(point))
        Toggle();
}

void* CFOCheckShape::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    if (GetBoundRect().PtInRect(point)) {
        Toggle();
        // Unlike the plain click, the double click asks for its own repaint.
        Invalidate();
    }
    return CFOPEFormBaseShape::OnLButtonDblClk(nFlags, point);
}

void CFOCheckShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnMouseMove(nFlags, point);
    const int bHot = GetBoundRect().PtInRect(point) ? 1 : 0;
    // Repaints only when the pointer crosses the edge of the bounds, not on each move inside them.
    if (bHot != m_bHot) {
        m_bHot = bHot;
        Invalidate();
    }
}

void CFOCheckShape::OnRButtonDblClk(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnRButtonDblClk(nFlags, point);
    m_bHot = 0;
}

void CFOCheckShape::OnMouseLeave()
{
    if (m_bHot) {
        m_bHot = 0;
        Invalidate();
    }
}

// The key press only repaints. The state changes on release, so the repeated key-down messages of
// a held space bar do not toggle the box again and again.
void CFOCheckShape::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == kSpace)
        Invalidate();
}

void CFOCheckShape::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar != kSpace)
        return;
    Toggle();
    // The canvas repaints after a click, not after a key: the new state is shown here.
    Invalidate();
}

void CFOCheckShape::OnKillFocus(CWnd*)
{
    if (FOCanvasHooks* pView = GetView())
        pView->EndFormShapeEdit(this);
}

void CFOCheckShape::CaptureMouse(BOOL bCapture) { FOCaptureCanvasMouse(GetView(), bCapture); }

// ---- Label

CFOLabelShape::CFOLabelShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetShapeType(kTypeId);
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetWithFont(TRUE);
    SetWithLabel(TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetFrameHandles(TRUE);
    SetNullPen(TRUE);
    m_bRebuildDrawObjects = 1;
    SetPropBool(P_ID_AUTO_RESIZE, TRUE);
    SetBoundedTextBox(1);
}

CFOLabelShape::CFOLabelShape(const CFOLabelShape& other) : CFOPEFormBaseShape(other)
{
    // The source's properties came with the base copy; its auto-resize setting stays.
    m_bRebuildDrawObjects = 1;
    // These settings are made again after the base copy, so a copied label has them whatever the
    // source had.
    SetWithLabel(TRUE);
    SetBoundedTextBox(1);
    SetFrameHandles(TRUE);
}

// An editable label answers FALSE and opens no button adapter; it only notes the canvas. That
// differs from the check box and the radio group, which answer TRUE in both cases, so callers
// cannot treat the results alike.
BOOL CFOLabelShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (CanEditLabel() && !IsDisabled(this)) {
        m_pCanvas = pView;
        return FALSE;
    }
    return TRUE;
}

void CFOLabelShape::OnDrawFlat(CDC* pDC) { DrawLabelBody(pDC); }

void CFOLabelShape::OnDraw3d(CDC* pDC) { DrawLabelBody(pDC); }

void CFOLabelShape::DrawLabelBody(CDC* pDC)
{
    OnDrawBody(pDC);
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    // A shadow with brush type 0 is drawn as a second copy of the text, in the shadow colour and
    // moved by the shadow offset. The fallback of 1 means no text shadow if the type cannot be
    // read. It is also left out while an in-place editor is open.
    if (!BoolOf(this, P_ID_SHADOW, FALSE) || IntOf(this, P_ID_SHADOW_BRUSHTYPE, 1) != 0 || GetInplaceEditor())
        return;
    const COLORREF crShadow = GetPropShadowColor();
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    rc.OffsetRect(GetPropShadowOffsetX(), GetPropShadowOffsetY());
    const BOOL bNoOutline = FALSE;
    const BOOL bDraw = TRUE;
    DrawCaptionText(pDC, GetDrawText(), rc, GetDrawTextFormat(), &crShadow, &bNoOutline, &bDraw);
}

void CFOLabelShape::OnDrawShadow(CDC* pDC)
{
    // The base shadow is drawn only for a body that has a brush. This looks at the brush of the
    // body, whereas DrawLabelBody looks at the brush of the shadow, so the two tests are
    // independent.
    if (GetPropLabelShow() && GetWithLabel() && GetBrushType() != 0)
        CFOPEFormBaseShape::OnDrawShadow(pDC);
}

void CFOLabelShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    CRect rc = pArea->GetBoundRect();
    ExpandForLabel(rc);
    m_rcPosition = rc;
    SetRectDirty();
}

void CFOLabelShape::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar == kSpace)
        Invalidate();
}

void CFOLabelShape::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar != kSpace)
        return;
    // A label has no state of its own, so the canvas always gets state 0 and value 0.0, which
    // still tells it that the space bar was released.
    if (FOCanvasHooks* pView = GetView()) {
        const int nState = 0;
        const double d = 0.0;
        pView->OnFormStateChanged(this, &nState);
        pView->OnFormValueChanged(this, &d);
    }
    Invalidate();
}

void CFOLabelShape::CaptureMouse(BOOL bCapture) { FOCaptureCanvasMouse(GetView(), bCapture); }

// ---- Radio group

CFORadioShape::CFORadioShape()
{
    SetShapeType(kTypeId);
    SetNullPen(TRUE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetWithPen(1);
    SetWithFont(TRUE);
    SetPropLabelShow(FALSE);
    // One item per line; the position of a line in this list is the number that m_nSelected holds.
    SetPropString(P_ID_EXT_CHOICELIST, u"Radio0\r\nRadio1\r\nRadio2\r\nRadio3");
    // The order of the names matters: ApplyStyleIndex takes index 0 as vertical and any other
    // index as horizontal.
    SetPropString(P_ID_STATE_STRING, u"Vertical@Horizontal");
    SetPropString(P_ID_STATE_VALUE, u"Vertical");
}

CFORadioShape::CFORadioShape(const CFORadioShape& other) : CFOPEFormBaseShape(other)
{
    // The copy keeps the current selection, whereas a copied check box goes back to its initial
    // state.
    m_nSelected = other.m_nSelected;
}

void CFORadioShape::Create(const CRect& rect, const CString& strCaption)
{
    // Saved and put back around the base call for the same reason as in the check box: SetCaption
    // here reads a caption as an item number, which would replace the selection.
    const int nSelected = m_nSelected;
    CFOPEFormBaseShape::Create(rect, strCaption);
    m_nSelected = nSelected;
}

void CFORadioShape::InitCustomValues()
{
    CFOPEFormBaseShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetBool(FALSE);
    AddCustom(m_customValues, P_ID_RADIO_HORIZ_SHOW, v);
    AddCustom(m_customValues, P_ID_RADIO_BUTTON_RIGHT, v);
    v.SetInt(12);
    AddCustom(m_customValues, kMarkSizeId, v);
    v.SetInt(50);
    AddCustom(m_customValues, kItemGapId, v);
    v.SetInt(20);
    AddCustom(m_customValues, kRowSpacingId, v);
}

BOOL CFORadioShape::GetHorizontal() { return BoolOf(this, P_ID_RADIO_HORIZ_SHOW, FALSE); }
BOOL CFORadioShape::GetButtonRight() { return BoolOf(this, P_ID_RADIO_BUTTON_RIGHT, FALSE); }
int CFORadioShape::GetMarkSize() { return IntOf(this, kMarkSizeId, 12); }
int CFORadioShape::GetItemGap() { return IntOf(this, kItemGapId, 12); }
int CFORadioShape::GetRowSpacing() { return IntOf(this, kRowSpacingId, 12); }

// Drops empty lines, so item numbers count only lines with text: "A\r\n\r\nB" gives A number 0 and
// B number 1. Drawing and hit testing both take their items from here, which keeps their numbers
// in step.
void CFORadioShape::GetItems(CStringArray& arItems)
{
    CStringArray arLines;
    FOSplitTextLines(GetChoiceList(), arLines);
    arItems.RemoveAll();
    for (INT_PTR i = 0; i < arLines.GetSize(); ++i)
        if (!arLines[i].IsEmpty())
            arItems.Add(arLines[i]);
}

CString CFORadioShape::GetValueText() const
{
    CString strText;
    strText.Format(u"%u", static_cast<UINT>(m_nSelected));
    return strText;
}

CString CFORadioShape::GetRadioValueText()
{
    // Rebuilds the stored text from the selection. After SetValueText("2.7") the stored text is
    // "2.7", and this call turns it into "2".
    m_strValueText = GetValueText();
    return m_strValueText;
}

namespace {

// Cuts off the fraction, so 2.9 gives 2. Negative numbers, values that are not finite and values
// above the int range all give 0; the test must come before the cast, because casting a double
// that does not fit an int is undefined.
int TruncatedNumber(const CString& strText)
{
    const double d = std::trunc(FOWideToDouble(strText));
    if (!std::isfinite(d) || d < 0.0 || d > 2147483647.0)
        return 0;
    return static_cast<int>(d);
}

}  // namespace

// Tells the canvas on each call, even if the text is the same, unlike the check box. The number is
// not checked against the items: one past the last item leaves every mark unselected.
void CFORadioShape::SetValueText(const CString& strText)
{
    m_nSelected = TruncatedNumber(strText);
    m_strValueText = strText;
    if (FOCanvasHooks* pView = GetView())
        pView->OnFormValueTextChanged(this, strText);
}

void CFORadioShape::GetCaption(CString& strCaption) { strCaption.Format(u"%u", static_cast<UINT>(m_nSelected)); }

void CFORadioShape::SetCaption(const CString& strCaption) { m_nSelected = TruncatedNumber(strCaption); }

void CFORadioShape::ApplyStyleIndex(const int* pnIndex, const CString& strName)
{
    SetPropString(P_ID_STATE_VALUE, strName);
    SetPropBool(P_ID_RADIO_HORIZ_SHOW, (pnIndex && *pnIndex != 0) ? TRUE : FALSE);
}

BOOL CFORadioShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (CanEditLabel() && !IsDisabled(this)) {
        m_pCanvas = pView;
        if (!m_pControl)
            m_pControl = NewButtonAdapter(this);
    }
    return TRUE;
}

void CFORadioShape::OnDrawFlat(CDC* pDC)
{
    OnDrawBody(pDC);
    DrawItems(pDC, FALSE);
}

void CFORadioShape::OnDraw3d(CDC* pDC)
{
    OnDrawBody(pDC);
    DrawItems(pDC, TRUE);
}

// Draws the items from top to bottom or left to right and counts them for the keyboard.
// SelectItemAt works out the row height and the vertical steps with the same formulas, so a change
// to them here has to be made there too, or clicks will pick the wrong item.
void CFORadioShape::DrawItems(CDC* pDC, BOOL b3d)
{
    if (!pDC)
        return;
    DrawBorderLines(pDC);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(GetDrawFont(pDC));
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int nSaved = pDC->SaveDC();
    const int c = GetMarkSize();
    const int h = c / 2;
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    pDC->IntersectClipRect(&rc);
    // Leaves half a mark free above the first item. SelectItemAt shifts the top by the same
    // amount.
    rc.top = FOAddClamped(rc.top, h);
    CStringArray arItems;
    GetItems(arItems);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // A row is as high as the mark or the text line, whichever is larger.
    const int r = std::max<int>(c, tm.tmHeight + tm.tmExternalLeading);
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER;
    const BOOL bRight = GetButtonRight();
    int nDrawn = 0;
    if (GetHorizontal()) {
        const int g = GetItemGap();
        const int w = std::max<int>(c, tm.tmMaxCharWidth);
        CRect cell(rc.left, rc.top, rc.left + w, rc.top + r);
        for (INT_PTR i = 0; i < arItems.GetSize(); ++i, ++nDrawn) {
            const CString& strItem = arItems[i];
            const int nText = pDC->GetTextExtent(strItem).cx;
            const BOOL bSel = i == m_nSelected;
            if (!bRight) {
                if (pProxy)
                    pProxy->DrawCheckMark(pDC, cell, bSel, b3d, c);
                // With a mark of 12, a gap of 50 and a first cell at 0, a text 40 wide runs from
                // 18 to 58, and the next cell starts at 108.
                cell.left = FOAddClamped(cell.left, c + h);
                CRect rcText(cell.left, cell.top, cell.left + nText, cell.bottom);
                DrawLabelText(pDC, strItem, &rcText, nFormat);
                cell = CRect(rcText.right + g, cell.top, rcText.right + g + w, cell.bottom);
            } else {
                cell.left = FOAddClamped(cell.left, c / 4);
                CRect rcText(cell.left, cell.top, cell.left + nText, cell.bottom);
                DrawLabelText(pDC, strItem, &rcText, nFormat);
                const CRect rcMark(rcText.right, cell.top, rcText.right + c + h, cell.bottom);
                if (pProxy)
                    pProxy->DrawCheckMark(pDC, rcMark, bSel, b3d, c);
                cell = CRect(rcMark.right + g, cell.top, rcMark.right + g + w, cell.bottom);
            }
        }
    } else {
        // With a row height of 16 and a spacing of 20 the step is 36, so item 2 fills the band
        // from 72 to 108 below the shifted top.
        const int p = r + GetRowSpacing();
        for (INT_PTR i = 0; i < arItems.GetSize(); ++i, ++nDrawn) {
            const CString& strItem = arItems[i];
            const CRect band(rc.left, rc.top + static_cast<int>(i) * p, rc.right, rc.top + static_cast<int>(i + 1) * p);
            const BOOL bSel = i == m_nSelected;
            if (!bRight) {
                if (pProxy)
                    pProxy->DrawCheckMark(pDC, band, bSel, b3d, c);
                CRect rcText(band.left + c + h, band.top, band.right, band.bottom);
                DrawLabelText(pDC, strItem, &rcText, nFormat);
            } else {
                const int nText = pDC->GetTextExtent(strItem).cx;
                CRect rcText(band.left + c / 4, band.top, band.left + c / 4 + nText, band.bottom);
                DrawLabelText(pDC, strItem, &rcText, nFormat);
                const CRect rcMark(rcText.right, band.top, rcText.right + c, band.bottom);
                if (pProxy)
                    pProxy->DrawCheckMark(pDC, rcMark, bSel, b3d, c);
            }
        }
    }
    // The state was saved after the draw font went in, so restoring it brings that font back along
    // with the old clipping. The old font must therefore be selected after this, not before.
    pDC->RestoreDC(nSaved);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    // OnKeyUp wraps by this count, so it knows the items as of the last drawing. Items cut off by
    // the clipping count too.
    m_nItemCount = nDrawn;
    pDC->SetBkMode(nOldMode);
}

void CFORadioShape::ReportSelection()
{
    if (FOCanvasHooks* pView = GetView()) {
        pView->OnFormStateChanged(this, &m_nSelected);
        const double d = m_nSelected;
        pView->OnFormValueChanged(this, &d);
    }
}

// Finds the item under the point by walking through the layout, since no item rectangles are
// stored. A point that hits nothing keeps the selection, but the canvas still gets both notices.
// Hot and pressed are cleared in either case.
void CFORadioShape::SelectItemAt(const CPoint& point, BOOL bInvalidate, CDC* pMeasureDC)
{
    const int c = GetMarkSize();
    const int h = c / 2;
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    rc.top = FOAddClamped(rc.top, h);
    m_bHot = 0;
    m_bPressed = 0;
    std::unique_ptr<CImageDC> pOwn;
    CDC* pDC = pMeasureDC;
    // Text can be measured only with a device context, so a tiny image one stands in when the
    // caller has none. pOwn is declared outside this block to keep it alive until the end of the
    // method.
    if (!pDC) {
        pOwn = std::make_unique<CImageDC>(1, 1);
        pDC = pOwn.get();
    }
    CFont* pOldFont = pDC->SelectObject(GetDrawFont(pDC));
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int r = std::max<int>(c, tm.tmHeight + tm.tmExternalLeading);
    CStringArray arItems;
    GetItems(arItems);
    int nHit = -1;
    if (GetHorizontal()) {
        const int g = GetItemGap();
        const int w = std::max<int>(c, tm.tmMaxCharWidth);
        CRect cell(rc.left, rc.top, rc.left + w, rc.top + r);
        for (INT_PTR i = 0; i < arItems.GetSize() && nHit < 0; ++i) {
            // Each item has two zones: first the cell where the mark is, then the text, whose
            // width has to be measured before the next cell can be placed.
            if (cell.PtInRect(point)) {
                nHit = static_cast<int>(i);
                break;
            }
            const int nText = pDC->GetTextExtent(arItems[i]).cx;
            if (GetButtonRight()) {
                cell.left = FOAddClamped(cell.left, 2);
                cell.right = cell.left + nText + h + c;
            } else {
                cell.left = FOAddClamped(cell.left, c + h);
                cell.right = cell.left + nText;
            }
            if (cell.PtInRect(point)) {
                nHit = static_cast<int>(i);
                break;
            }
            cell = CRect(cell.right + g, cell.top, cell.right + g + w, cell.bottom);
        }
    } else {
        const int p = r + GetRowSpacing();
        for (INT_PTR i = 0; i < arItems.GetSize(); ++i) {
            const int top = rc.top + static_cast<int>(i) * p;
            const int bottom = rc.top + static_cast<int>(i + 1) * p;
            if (CRect(rc.left, top, rc.left + c + h, bottom).PtInRect(point)) {
                nHit = static_cast<int>(i);
                break;
            }
            CRect rcText(rc.left + c + h, top, rc.right, bottom);
            // DT_CALCRECT draws nothing and fits the rectangle to the text, so a click in the
            // empty space to the right of a short caption does not count as a hit.
            pDC->DrawText(arItems[i], &rcText, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
            if (rcText.PtInRect(point)) {
                nHit = static_cast<int>(i);
                break;
            }
        }
    }
    if (nHit >= 0)
        m_nSelected = nHit;
    ReportSelection();
    if (bInvalidate)
        Invalidate();
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CFORadioShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonDown(nFlags, point);
    m_bHot = 1;
    m_bPressed = 1;
}

void CFORadioShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnLButtonUp(nFlags, point);
    // The item is chosen on release, at the place of the release. No repaint is asked for here,
    // while the double click below passes TRUE.
    SelectItemAt(point, FALSE);
}

void* CFORadioShape::OnLButtonDblClk(UINT nFlags, const CPoint& point)
{
    void* pResult = CFOPEFormBaseShape::OnLButtonDblClk(nFlags, point);
    SelectItemAt(point, TRUE);
    return pResult;
}

void CFORadioShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    CFOPEFormBaseShape::OnMouseMove(nFlags, point);
    // Hot is tracked only while a press is on, unlike in the check box, and a change is repainted
    // only if m_bRedrawOnChange is set.
    if (!m_bPressed)
        return;
    const int bHot = GetBoundRect().PtInRect(point) ? 1 : 0;
    if (bHot != m_bHot) {
        m_bHot = bHot;
        if (m_bRedrawOnChange)
            Invalidate();
    }
}

void CFORadioShape::OnMouseLeave()
{
    if (m_bHot || m_bPressed) {
        m_bHot = 0;
        // Dropping the press as well means that moving back in does nothing until the button goes
        // down again.
        m_bPressed = 0;
        Invalidate();
    }
}

void CFORadioShape::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != kSpace)
        return;
    // Arms the release: OnKeyUp moves the selection only if this flag is still set, so a pointer
    // leaving the shape in between cancels the key.
    m_bHot = 1;
    Invalidate();
}

void CFORadioShape::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar != kSpace || !m_bHot)
        return;
    m_bHot = 0;
    ++m_nSelected;
    // Wraps to the first item: with four items, 3 becomes 4 and then 0. A selection already past
    // the end also lands on 0, as does any selection while the count is 0.
    if (m_nSelected >= m_nItemCount)
        m_nSelected = 0;
    ReportSelection();
    Invalidate();
}

void CFORadioShape::OnKillFocus(CWnd*)
{
    if (FOCanvasHooks* pView = GetView())
        pView->EndFormShapeEdit(this);
}

void CFORadioShape::CaptureMouse(BOOL bCapture) { FOCaptureCanvasMouse(GetView(), bCapture); }

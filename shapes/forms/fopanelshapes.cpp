/*
 * Draws, stores and registers form shapes: a filled rectangle, a captioned frame, a titled list of
 * lines, a scrolling text and an edit-box cell with a saved text of its own. Each OnDrawFlat reads
 * bounds, text and colours afresh, so a property change shows at the next draw. The scrolling text
 * adds a cycle: its draw starts or stops a timer, a tick moves the scroll offset and invalidates,
 * and the next draw cuts the text at that offset. Shapes with saved fields write them after the
 * base part and must read them in the same order.
 */
#include "forms/fopanelshapes.h"
#include "forms/foformcontrols.h"
#include "forms/foformprops.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "gdiicon.h"
#include "gdiobj.h"
#include "geometry/foarea.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "resource.h"
#include "shape/fopagehooks.h"
#include "geometry/foclamped.h"

#include <algorithm>

// The schema number goes into the stored format, but no Serialize below looks at it: each reads
// one fixed layout.
IMPLEMENT_SERIAL(CFOStaticRectShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOFrameShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOMultiTextShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOMarqueeShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOGridCellObject, CFOEditBoxShape, 0)

namespace fo_panels {

// The lines a new multi-text shows.
constexpr const TCHAR* kDefaultLines = u"List item0\r\nList item1\r\nBRD_NEW\r\nList item2\r\nList item3";

// The default is loaded into cr beforehand and the result of GetPropColor is not tested, so the
// fallback holds when that call leaves cr untouched.
COLORREF ColorOr(CFODrawShape* pShape, int nId, COLORREF crDefault)
{
    COLORREF cr = crDefault;
    pShape->GetPropColor(cr, nId);
    return cr;
}

}  // namespace fo_panels

using namespace fo_panels;

// Makes four of the shapes creatable by type id. CFOGridCellObject is not registered here.
void FORegisterFormPanels()
{
    FORegisterShapeCreator(CFOStaticRectShape::kTypeId, &NewShape<CFOStaticRectShape>);
    FORegisterShapeCreator(CFOFrameShape::kTypeId, &NewShape<CFOFrameShape>);
    FORegisterShapeCreator(CFOMultiTextShape::kTypeId, &NewShape<CFOMultiTextShape>);
    FORegisterShapeCreator(CFOMarqueeShape::kTypeId, &NewShape<CFOMarqueeShape>);
}

// ---- Static rectangle

CFOStaticRectShape::CFOStaticRectShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    // Colour 0 is black, so a new rectangle is drawn black; the white in OnDrawFlat is only the
    // fallback given to ColorOr.
    SetPropColor(P_ID_BK_COLOR, 0);
    SetPropLabelShow(FALSE);
}

CFOStaticRectShape::CFOStaticRectShape(const CFOStaticRectShape& other) : CFODrawPortsShape(other) {}

void CFOStaticRectShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOStaticRectShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, ColorOr(this, P_ID_BK_COLOR, 0xFFFFFF));
    pDC->Draw3dRect(&r, 0x000000, 0x000000);
}

void CFOStaticRectShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
}

void CFOStaticRectShape::BuildOutlineArea(CFOArea* pArea)
{
    // The position follows the points: moves, sizes and the page's drawing of a region use it.
    if (PointsOutline(this, pArea)) {
        // m_rcPosition changes only when an outline was built; otherwise the last position stays.
        m_rcPosition = pArea->GetBoundRect();
        SetRectDirty();
    }
}

// ---- Frame

CFOFrameShape::CFOFrameShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, SysColor(COLOR_BTNFACE));
    SetShapeType(kTypeId);
    SetWithPen(0);
    SetWithFont(TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropInt(P_ID_TEXT_VERT, 0);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    m_bWithLabel = TRUE;
}

// The label flag is set rather than taken from the source, so a copy has it on whatever the source
// held.
CFOFrameShape::CFOFrameShape(const CFOFrameShape& other) : FOInlineCaptionShape(other) { m_bWithLabel = TRUE; }

void CFOFrameShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOFrameShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    // The border starts 10 below the top so that the caption can sit across its upper edge. For r
    // = (0,0,100,60) the two boxes are (1,10,99,59) and (2,11,98,58); their swapped light and dark
    // colours give an etched line.
    CRect e(r.left + 1, r.top + 10, r.right - 1, r.bottom - 1);
    pDC->Draw3dRect(&e, 0x474747, 0xFFFFFF);
    e.DeflateRect(1, 1);
    pDC->Draw3dRect(&e, 0xFFFFFF, 0x474747);
    const CString strText = GetDrawText();
    const int cx = strText.IsEmpty() ? 0 : pDC->GetTextExtent(strText).cx;
    // The caption box must be filled after the border, because the fill is what opens the gap in
    // the line. With r.left = 0 and a text 40 wide it runs from x = 10 to 51, one pixel more than
    // the text.
    CRect c(r.left + 10, r.top, r.left + 11 + cx, r.top + 24);
    pDC->FillSolidRect(&c, ColorOr(this, P_ID_BK_COLOR, 0xFFFFFF));
    DrawLabelText(pDC, strText, &c, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void CFOFrameShape::OnDrawShadow(CDC* pDC)
{
    if (pDC && GetPointCount() > 0)
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
}

void CFOFrameShape::BuildOutlineArea(CFOArea* pArea)
{
    if (PointsOutline(this, pArea)) {
        m_rcPosition = pArea->GetBoundRect();
        SetRectDirty();
    }
}

// ---- Multi-text

CFOMultiTextShape::CFOMultiTextShape()
{
    SetShapeType(kTypeId);
    SetWithPen(TRUE);
    SetWithFont(TRUE);
    SetFrameHandles(FALSE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropString(P_ID_EXT_CHOICELIST, CString(kDefaultLines));
    SetPropLabelShow(FALSE);
}

CFOMultiTextShape::CFOMultiTextShape(const CFOMultiTextShape& other) : CFODrawPortsShape(other)
{
    SetFrameHandles(FALSE);
    m_nIconID = other.m_nIconID;
    m_nIconSize = other.m_nIconSize;
}

void CFOMultiTextShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Both values go through LONG, which fixes their stored width; the id comes first and the
        // loading branch relies on that.
        ar << static_cast<LONG>(m_nIconID) << static_cast<LONG>(m_nIconSize);
    } else {
        LONG nId = 0, nSize = 0;
        ar >> nId >> nSize;
        m_nIconID = static_cast<int>(nId);
        m_nIconSize = static_cast<int>(nSize);
    }
}

void CFOMultiTextShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
}

void CFOMultiTextShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    AddFormBorderValues(m_customValues);
}

// Works on a trimmed, upper-cased copy, so case and outer blanks in the line do not matter.
// kSeparatorLine is compared as it stands and therefore has to be upper case to match.
BOOL CFOMultiTextShape::IsSeparatorLine(const CString& strLine)
{
    CString s(strLine);
    s.Trim();
    s.MakeUpper();
    return s == kSeparatorLine;
}

void CFOMultiTextShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect r = BoundRectOf(this);
    const CString strText = GetDrawText();
    pDC->FillSolidRect(&r, ColorOr(this, P_ID_BK_COLOR, 0xFFFFFF));
    pDC->Draw3dRect(&r, 0, 0);
    CRect t(r.left + 1, r.top + 1, r.right - 1, r.top + 20);
    pDC->FillSolidRect(&t, ColorOr(this, P_ID_PATTERNCOLOR, 0));
    pDC->Draw3dRect(&t, 0xFFFFFF, 0);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(0xFFFFFF);
    CRect rcTitle(t);
    pDC->DrawText(strText, &rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    if (m_nIconID != 0) {
        FORegisterFormPictures();
        // An icon that cannot be loaded is skipped and the title stays without it.
        if (HICON hIcon = AfxLoadIcon(static_cast<UINT>(m_nIconID)))
            DrawIconEx(pDC, t.left + 2, t.top + 2, hIcon, m_nIconSize, m_nIconSize, 0, nullptr, DI_NORMAL);
    }
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // At least 1, because the loop moves down by h: with 0 the rows would be drawn on one spot and
    // the bottom check would not end the loop.
    const int h = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    // A row is h + 4 high but the step is h, so neighbours overlap by 4. With r.top = 0 and h = 16
    // the rows span 21 to 41, 37 to 57, and so on.
    const CRect rcFirst(r.left + 6, r.top + 21, r.right, r.top + 25 + h);
    CStringArray arLines;
    FOSplitTextLines(StringOf(this, P_ID_EXT_CHOICELIST), arLines);
    CRect l(rcFirst);
    for (INT_PTR k = FOFirstShownLine(arLines, strText, rcFirst, h, r.bottom); k < arLines.GetSize(); ++k) {
        if (IsSeparatorLine(arLines[k])) {
            // The pen lives only in this block, so the old one has to be selected back before the
            // block ends. As a COLORREF, 0xFF0000 is blue.
            CPen pen(PS_SOLID, 1, 0xFF0000);
            CGdiObject* pOld = pDC->SelectObject(&pen);
            const int y = FOMidClamped(l.top, l.bottom);
            // Going back 6 undoes the text indent, so the line starts at the shape's left edge.
            pDC->MoveTo(l.left - 6, y);
            pDC->LineTo(l.right, y);
            if (pOld)
                pDC->SelectObject(pOld);
        } else {
            // Drawing gets a copy, as l itself must stay exact for the inversion and the next
            // offset.
            CRect rcLine(l);
            DrawLabelText(pDC, arLines[k], &rcLine, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            // The row equal to the title text is shown as selected. The match is exact, including
            // case, and duplicate lines are all highlighted; inverting comes after the text so
            // that text and background both flip.
            if (arLines[k] == strText) {
                const CRect rcInvert(l.left - 1, l.top + 1, l.right - 3, l.bottom - 1);
                pDC->InvertRect(&rcInvert);
            }
        }
        l.OffsetRect(0, h);
        if (l.bottom > r.bottom)
            break;
    }
    pDC->SetBkMode(nOldMode);
}

// ---- Marquee

CFOMarqueeShape::CFOMarqueeShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    // COLORREF keeps blue in the high byte: this background is dark blue, and the font colour
    // below is red.
    SetPropColor(P_ID_BK_COLOR, 0x800000);
    SetPropColor(P_ID_FONT_COLOR, 0x0000FF);
    SetWithFont(TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    m_bWithLabel = TRUE;
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
}

// Only the interval is taken over here. The timer id is not, since that timer belongs to the
// source shape.
CFOMarqueeShape::CFOMarqueeShape(const CFOMarqueeShape& other) : FOInlineCaptionShape(other)
{
    m_bWithLabel = TRUE;
    m_nElapse = other.m_nElapse;
}

CFOMarqueeShape::~CFOMarqueeShape()
{
    // The canvas set on the shape only: the page may be gone already.
    if (m_nTimerID > 0 && m_pView)
        m_pView->StopShapeTimer(static_cast<UINT>(m_nTimerID));
}

// Saves the interval alone; scroll offset and timer id are run-time state.
void CFOMarqueeShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nElapse);
    } else {
        LONG nElapse = 400;
        ar >> nElapse;
        m_nElapse = static_cast<int>(nElapse);
    }
}

void CFOMarqueeShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOMarqueeShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue v;
    // Off by default: until this value is turned on, OnDrawFlat does not call UpdateTimer and the
    // text stands still.
    v.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{P_ID_GAUGE_AUTO_START, v});
}

void CFOMarqueeShape::StopRunningTimer()
{
    if (m_nTimerID > 0)
        StopTimer(static_cast<UINT>(m_nTimerID));
    // Ids of 0 or below count as no timer, so a second call does nothing.
    m_nTimerID = -1;
}

// Brings the timer in line with the page mode and the shape's size. It runs at every animated
// draw, so it must not start a second timer while one is running. A changed m_nElapse takes effect
// only at the next start.
void CFOMarqueeShape::UpdateTimer()
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    if (pModel->IsDesignMode()) {
        // Redrawn only when it changed: a draw must not ask for the next one for ever.
        const BOOL bChanged = m_nTimerID > 0 || m_nScrollPos != 0;
        StopRunningTimer();
        m_nScrollPos = 0;
        if (bChanged)
            Invalidate();
        return;
    }
    CRect rc = BoundRectOf(this);
    rc.DeflateRect(1, 1);
    // Measured after one pixel is taken off each side: a shape 22 wide leaves 20 and may scroll,
    // one 21 wide leaves 19 and may not.
    const BOOL bLargeEnough = rc.Width() >= 20 && rc.Height() >= 20;
    if (m_nTimerID <= 0 && bLargeEnough)
        m_nTimerID = static_cast<int>(StartTimer(static_cast<UINT>(m_nElapse)));
    else if (m_nTimerID > 0 && !bLargeEnough)
        StopRunningTimer();
}

void CFOMarqueeShape::OnDrawFlat(CDC* pDC)
{
    if (BoolOf(this, P_ID_GAUGE_AUTO_START, FALSE)) {
        UpdateTimer();
    } else if (m_nTimerID > 0) {
        // Auto-start was turned off while running.
        StopRunningTimer();
        // No Invalidate is needed, because the text is cut further down in this same draw.
        m_nScrollPos = 0;
    }
    // The offset is capped because the text may have become shorter since the last tick. With
    // offset 8 and a text of 5 characters, Mid(5) gives an empty string, and the next tick wraps
    // to 0.
    CString strText = GetDrawText();
    if (strText.IsEmpty())
        strText = u" ";
    else
        strText = strText.Mid(std::min(m_nScrollPos, strText.GetLength()));
    CRect r = BoundRectOf(this);
    pDC->FillSolidRect(&r, ColorOr(this, P_ID_BK_COLOR, 0xFFFFFF));
    pDC->Draw3dRect(&r, 0x808080, 0xFFFFFF);
    CRect rIn(r);
    rIn.DeflateRect(1, 1);
    pDC->Draw3dRect(&rIn, 0, SysColor(COLOR_BTNFACE));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const CRect rcClip(r.left + 6, r.top + 1, r.right - 1, r.bottom - 1);
    pDC->ExtTextOut(r.left + 6, r.top + 1, ETO_CLIPPED, &rcClip, strText, nullptr);
    pDC->SetBkMode(nOldMode);
}

void CFOMarqueeShape::OnTimer(UINT nTimerId)
{
    // The sign is tested before the cast, since -1 as a UINT would become a large id that could be
    // compared. Other timers go to the base class.
    if (m_nTimerID <= 0 || nTimerId != static_cast<UINT>(m_nTimerID)) {
        CFODrawPortsShape::OnTimer(nTimerId);
        return;
    }
    StepAnimation();
    Invalidate();
}

// Moves on one character and wraps at the end: a text of three gives offsets 0, 1, 2, 0. An empty
// text stays at 0. The result is TRUE in every case, not the offset.
int CFOMarqueeShape::StepAnimation()
{
    ++m_nScrollPos;
    if (m_nScrollPos >= GetDrawText().GetLength())
        m_nScrollPos = 0;
    return TRUE;
}

void CFOMarqueeShape::SetView(FOCanvasHooks* pView)
{
    // The timer is stopped while the canvas is still set, before the base call replaces it. The
    // cleared id lets a later draw start a new timer.
    if (m_pView && !pView)
        StopRunningTimer();
    CFODrawPortsShape::SetView(pView);
}

// ---- Grid cell

CFOGridCellObject::CFOGridCellObject()
{
    SetAutoGrow(FALSE);
    SetPropBool(P_ID_NULL_PEN, TRUE);
}

CFOGridCellObject::CFOGridCellObject(const CFOGridCellObject& other) : CFOEditBoxShape(other) {}

void CFOGridCellObject::Create(const CRect& rect, const CString& strCaption)
{
    CFOEditBoxShape::Create(rect, strCaption);
    // The value text starts equal to the caption but is a separate field, saved after the edit-box
    // data.
    m_strValueText = strCaption;
}

void CFOGridCellObject::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strValueText;
    else
        ar >> m_strValueText;
}

void CFOGridCellObject::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    const CRect r = NormalRect(this);
    // The fill has to come first, or it would cover the content.
    pDC->FillSolidRect(&r, GetBkColor());
    DrawEditContent(pDC);
}

/*
 * Turns input events, timer requests and value changes into calls on the canvas that GetView
 * returns, and measures the shape's box for selection and alignment. Without a canvas the event
 * methods do nothing or return null or 0. A value comes in through ClampValue or SetValue, and
 * both store the limited number in m_dValue. ClampValue goes on to ParseValueText, which finds the
 * script item for the value, runs its commands through ApplyStyleString and ends in MoveOnPath,
 * while SetValue just notifies the canvas.
 */
#include "shape/fodrawshape.h"

#include "coll.h"
#include "gdiobj.h"
#include "geom/fohittest.h"
#include "geom/folinerect.h"
#include "property/fostdprops.h"
#include "support/foglobals.h"

#include "numtext.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr UINT kIdsNoCustomProperty = 28156;

// The choice text split at "@" into name-value pairs at the first "$".
void FillChoiceList(const CString& strText, IdTextArray& arList)
{
    arList.clear();
    CStringArray arItems;
    FOSplitString(strText, u"@", arItems);
    for (INT_PTR i = 0; i < arItems.GetSize(); ++i) {
        // "A$1@B" gives the pairs A/1 and B/B, since an item without "$" serves as both name and
        // value. Later "$" signs stay in the value, so "A$1$2" gives A and "1$2".
        const CString& strItem = arItems[i];
        const int nDollar = strItem.Find(u'$');
        if (nDollar < 0)
            arList.push_back(FOPNameValue{strItem, strItem});
        else
            arList.push_back(FOPNameValue{strItem.Left(nDollar), strItem.Mid(nDollar + 1)});
    }
}

}  // namespace

// --- Mouse, keys and timers

void CFODrawShape::OnChar(UINT, UINT, UINT)
{
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // The mouse handlers call this on each move and click, so the cursor is set only when the
    // getter reports a different one. With no getter installed it is set every time.
    if (m_hHoverCursor && hooks.pfnSetCursor && (!hooks.pfnGetCursor || hooks.pfnGetCursor() != m_hHoverCursor))
        hooks.pfnSetCursor(m_hHoverCursor);
}

void CFODrawShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    OnChar(nFlags, 0, 0);
    (void)point;
    FireMouseDownEvent();
}

void* CFODrawShape::OnLButtonDblClk(UINT, const CPoint&)
{
    // The result is whatever the canvas answers; null can also mean that the shape has no canvas.
    if (FOCanvasHooks* pView = GetView())
        return pView->OnShapeDoubleClick(this);
    return nullptr;
}

// A release sends no event from here, unlike a press: FireMouseUpEvent has to be called on its
// own.
void CFODrawShape::OnLButtonUp(UINT nFlags, const CPoint&) { OnChar(nFlags, 0, 0); }

void CFODrawShape::OnMButtonDown(UINT, const CPoint&) {}

void CFODrawShape::OnMButtonUp(UINT, const CPoint&) {}

void CFODrawShape::OnMButtonDblClk(UINT, const CPoint&) {}

void* CFODrawShape::OnRButtonDown(UINT, const CPoint&)
{
    if (FOCanvasHooks* pView = GetView())
        return pView->OnShapeRightButton(this);
    return nullptr;
}

void CFODrawShape::OnRButtonDblClk(UINT, const CPoint&) {}

void CFODrawShape::OnRButtonUp(UINT, const CPoint&) {}

void CFODrawShape::OnMouseExit(UINT, const CPoint&) {}

void CFODrawShape::OnMouseMove(UINT nFlags, const CPoint&) { OnChar(nFlags, 0, 0); }

void CFODrawShape::OnKeyDown(UINT, UINT, UINT) {}

void CFODrawShape::OnKeyUp(UINT, UINT, UINT) {}

BOOL CFODrawShape::QueryText(CString&) { return FALSE; }

void CFODrawShape::OnKillFocus() {}

void CFODrawShape::OnSetFocus() {}

void CFODrawShape::OnMouseLeave() {}

void CFODrawShape::OnDropDown() {}

void CFODrawShape::OnTimer(UINT) {}

UINT CFODrawShape::StartTimer(UINT nElapse)
{
    // An id of 0 is the answer when there is no canvas to run the timer.
    if (FOCanvasHooks* pView = GetView())
        return pView->StartShapeTimer(this, nElapse);
    return 0;
}

void CFODrawShape::StopTimer(UINT nTimerId)
{
    if (FOCanvasHooks* pView = GetView())
        pView->StopShapeTimer(nTimerId);
}

void CFODrawShape::FireMouseDownEvent()
{
    if (FOCanvasHooks* pView = GetView()) {
        // Set before the call because the result of GetPropInt is not checked, so the canvas gets
        // a defined number in any case.
        int nType = 0;
        GetPropInt(nType, P_ID_EVENT_TYPE);
        pView->OnShapeMouseDownEvent(this, nType, GetEventString());
    }
}

void CFODrawShape::FireMouseUpEvent()
{
    if (FOCanvasHooks* pView = GetView()) {
        int nType = 0;
        GetPropInt(nType, P_ID_EVENT_TYPE);
        // The type goes by address here, but a change the canvas makes to it is lost with the
        // local variable.
        pView->OnShapeMouseUpEvent(this, &nType, GetEventString());
    }
}

BOOL CFODrawShape::OpenLinkedDocument(CDocTemplate* pTemplate, const CString& strPath, const CString& strName)
{
    auto* pfn = FOGetWindowServiceHooks().pfnOpenLinkedDocument;
    // FALSE covers three cases the caller can't tell apart: no template, no hook installed, or a
    // hook that failed.
    return pTemplate && pfn ? pfn(pTemplate, strPath, strName) : FALSE;
}

void CFODrawShape::UpdateCursor()
{
    int nType = 0;
    FOPPropertyValue value;
    if (GetPropValue(value, P_ID_CURSOR_TYPE))
        nType = value.m_nValue;
    // A type outside 0 to 4 keeps the cursor that is already set, yet SetRectDirty still runs.
    if (nType == 0)
        SetStockCursor(32512);
    else if (nType >= 1 && nType <= 4)
        SetResourceCursor(nType == 1 ? 28356 : nType == 2 ? 28251 : nType == 3 ? 28354 : 28303);
    SetRectDirty();
}

void CFODrawShape::EditCustomProperties()
{
    CString strText;
    // The built-in text stands in when the string table has no entry. Without a message box hook
    // the call ends silently.
    if (!AfxLookupStringResource(kIdsNoCustomProperty, strText))
        strText = u"Sorry! No custom property.";
    if (FOGetShapeUIHooks().pfnMessageBox)
        FOGetShapeUIHooks().pfnMessageBox(strText, 0);
}

// --- In-place editing

int CFODrawShape::EndTextEdit(int)
{
    SetRectDirty();
    if (!GetPropLabelShow())
        return FALSE;
    if (m_pInplaceEdit) {
        // The member is cleared before the delete, so if the editor's destructor leads back into
        // this shape, a nested EndTextEdit finds no editor and can't delete it twice.
        FOInplaceEditor* pEditor = m_pInplaceEdit;
        m_pInplaceEdit = nullptr;
        delete pEditor;
        m_pEditView = nullptr;
    }
    // Done after the editor is gone and outside its block, so the font is also freed when no
    // editor was open. TRUE therefore doesn't mean that an edit was in progress.
    delete m_pEditFont;
    m_pEditFont = nullptr;
    return TRUE;
}

void CFODrawShape::SetEditText(const CString& strText)
{
    // With no editor open the text is dropped, not kept for a later edit.
    if (m_pInplaceEdit)
        m_pInplaceEdit->SetEditText(strText);
}

// --- Values and styles

void CFODrawShape::ApplyStyleString(const CString& strCommand)
{
    CStringArray arFields;
    // The keys L_S and W_T take their text from the second field. The other keys need three fields
    // and read the third, so "L_C,0,FF8000" sets the line colour to RGB(255, 128, 0) and the "0"
    // is ignored.
    if (FOSplitString(strCommand, u",", arFields) < 2)
        return;
    const CString& strKey = arFields[0];
    FOPPropertyValue value;
    if (strKey == u"L_S" || strKey == u"W_T") {
        const CString& strText = arFields[1];
        if (strKey == u"L_S") {
            // An unchanged state ends here, so a script that keeps sending the same state doesn't
            // set the property again.
            if (strText == GetStateString())
                return;
            value.SetString(strText);
            SetPropValue(P_ID_STATE_VALUE, value);
            return;
        }
        if (strText == GetCaptionText())
            return;
        CFOBaseProperties* pCaption = GetCaptionProperties();
        if (!pCaption)
            return;
        // The word "None" stands for an empty caption. The comparison above uses the raw text, so
        // "None" on a caption that is already empty still passes through to here.
        value.SetString(strText == u"None" ? CString() : strText);
        // Property objects can be shared between shapes, as BuildPathShape does, so the new
        // caption goes into a clone and the other holders keep theirs.
        CFOBaseProperties* pCopy = pCaption->Clone();
        pCopy->SetPropValue(P_ID_CAPTION, value);
        SetProperty(pCopy);
        return;
    }
    if (arFields.GetSize() < 3)
        return;
    const CString& strValue = arFields[2];
    // Colours: up to three two-digit hexadecimal fields, red first; a field that does not read
    // leaves it and every later one at 0.
    const auto colour = [&strValue] {
        unsigned int r = 0, g = 0, b = 0;
        std::sscanf(strValue.ToUtf8().c_str(), "%02X%02X%02X", &r, &g, &b);
        FOPPropertyValue v;
        // The mask matters for signed input: "-1" fits the two-character field and reads as the
        // highest unsigned value, which is cut to 255 here.
        v.SetColor(RGB(r & 0xFF, g & 0xFF, b & 0xFF));
        return v;
    };
    // Numbers: read as atof does, truncated toward zero.
    const auto number = [&strValue] {
        const double d = StringToDouble(strValue);
        FOPPropertyValue v;
        // The limits are applied before the cast because converting a double outside the int range
        // is undefined. "2.9" gives 2, "-2.9" gives -2 and "1e12" gives 2147483647.
        v.SetInt(static_cast<int>(std::clamp(std::trunc(d), -2147483648.0, 2147483647.0)));
        return v;
    };
    // GetCachedBrush hands out a stored brush without comparing it with the wanted description, so
    // the keys that change the fill release the brushes first. A key not listed here changes
    // nothing.
    if (strKey == u"C_C") {
        ReleaseBrushObject();
        SetPropValue(P_ID_BK_COLOR, colour());
    } else if (strKey == u"L_C") {
        SetPropValue(P_ID_LINE_COLOR, colour());
    } else if (strKey == u"L_F") {
        SetPropValue(P_ID_FONT_COLOR, colour());
    } else if (strKey == u"F_T") {
        ReleaseBrushObject();
        SetPropValue(P_ID_BURSHTYPE, number());
    } else if (strKey == u"L_W") {
        DeleteTrackPen();
        SetPropValue(P_ID_LINE_WIDTH, number());
    } else if (strKey == u"C_P") {
        ReleaseBrushObject();
        SetPropValue(P_ID_PATTERNCOLOR, colour());
    }
}

void CFODrawShape::MoveOnPath(double* pdValue)
{
    // A shape read before its page had a canvas takes the page's canvas here.
    if (FOCanvasHooks* pView = GetView())
        pView->ApplyShapeValue(this, pdValue);
}

void CFODrawShape::FillChoiceListByType(IdTextArray& arList) { FillChoiceList(GetStateStringValue(), arList); }

void CFODrawShape::FillChoiceListFromText(IdTextArray& arList)
{
    // Same format as the choice list, but here each name is a range such as "0,50" and each value
    // a list of commands separated by "#".
    FillChoiceList(GetPropValueChangeScript(), arList);
}

void CFODrawShape::ParseValueText(double* pdValue)
{
    // With the script "0,50$L_C,0,FF0000@50,100$L_C,0,00FF00" a value of 50 lies in both ranges,
    // and the first one wins: the line turns red. A value of 120 matches nothing and leaves the
    // style as it is.
    IdTextArray arScript;
    FillChoiceListFromText(arScript);
    // Without a script, or with a null pointer, styling is skipped and the pointer is passed on as
    // it came.
    if (arScript.empty() || !pdValue) {
        MoveOnPath(pdValue);
        return;
    }
    // Runs for every script that has items, before it is known whether a range matches.
    OnInitialUpdate();
    // The first item whose range holds the value, both bounds included; a missing bound reads
    // as 0.
    CStringArray arCommands;
    for (const FOPNameValue& item : arScript) {
        CStringArray arRange;
        FOSplitString(item.strName, u",", arRange);
        const double dLow = arRange.GetSize() > 0 ? StringToDouble(arRange[0]) : 0.0;
        const double dHigh = arRange.GetSize() > 1 ? StringToDouble(arRange[1]) : 0.0;
        // An item with no commands is passed over even if its range holds the value, so a later
        // overlapping item can still match.
        if (dLow <= *pdValue && *pdValue <= dHigh && !item.strValue.IsEmpty()) {
            FOSplitString(item.strValue, u"#", arCommands);
            break;
        }
    }
    for (INT_PTR i = 0; i < arCommands.GetSize(); ++i)
        if (!arCommands[i].IsEmpty())
            ApplyStyleString(arCommands[i]);
    // The bounds are updated once for the whole command list, and before the canvas gets the
    // value.
    if (arCommands.GetSize() > 0)
        UpdateBounds();
    MoveOnPath(pdValue);
}

void CFODrawShape::ClampValue(double* pdValue)
{
    if (!pdValue)
        return;
    double dMax = 100.0, dMin = 0.0;
    GetPropDouble(dMax, P_ID_EXT_MAXVALUE);
    GetPropDouble(dMin, P_ID_EXT_MINVALUE);
    double r = *pdValue < dMin ? dMin : *pdValue;
    // The maximum is tested last and wins if the limits are crossed: with minimum 10 and maximum
    // 5, a value of 7 first becomes 10 and then 5.
    if (*pdValue > dMax)
        r = dMax;
    m_dValue = r;
    // The script is matched against the caller's number, not the stored one: with limits 0 to 100,
    // a value of 150 stores 100 but looks for a range that holds 150.
    ParseValueText(pdValue);
}

void CFODrawShape::SetValue(double* pdValue)
{
    // The request is compared before it is limited. With a maximum of 100, sending 150 twice
    // notifies the canvas twice, because 150 never equals the stored 100.
    if (!pdValue || *pdValue == m_dValue)
        return;
    double dMax = 100.0, dMin = 0.0;
    GetPropDouble(dMax, P_ID_EXT_MAXVALUE);
    GetPropDouble(dMin, P_ID_EXT_MINVALUE);
    double r = *pdValue < dMin ? dMin : *pdValue;
    if (*pdValue > dMax)
        r = dMax;
    m_dValue = r;
    // The canvas gets the limited value through a pointer to a local, which is valid only during
    // the call.
    if (FOCanvasHooks* pView = GetView())
        pView->OnShapeValueChanged(this, &r);
}

void CFODrawShape::SetValueText(const CString& strText) { m_strValueText = strText; }

// --- Selection and measuring

void CFODrawShape::CollectIfNearPoint(FOPContainer* pList, const CPoint& point, int nMargin)
{
    // The edges count as inside: a box from 10 to 20 with margin 5 takes x from 5 to 25.
    // Visibility is not tested, unlike in CollectIfNearRect.
    const CRect rc = GetBoundRect();
    if (pList && point.x >= rc.left - nMargin && point.x <= rc.right + nMargin && point.y >= rc.top - nMargin &&
        point.y <= rc.bottom + nMargin)
        pList->AddRefAppend(this);
}

void CFODrawShape::CollectIfNearRect(FOPContainer* pList, const CPoint& point, CFODrawShape* pExcept)
{
    if (!pList || pExcept == this || !IsVisible())
        return;
    const int h = GetHandleSize();
    const CRect rc = GetBoundRect();
    const CRect sq = GetHandleRect(point);
    // The reach adds up from both sides: the bound grows by one handle size and is tested against
    // the whole handle square around the point.
    if (FORectsOverlap(rc.left - h, rc.top - h, rc.right + h, rc.bottom + h, sq.left, sq.top, sq.right, sq.bottom))
        pList->AddRefAppend(this);
}

void CFODrawShape::CollectIfNearRectEx(FOPContainer* pList, const CPoint& point, int, CFODrawShape* pExcept)
{
    // The margin argument is ignored; the handle size decides, as in the plain version.
    CollectIfNearRect(pList, point, pExcept);
}

void CFODrawShape::CollectIfRectNear(FOPContainer* pList, const CPoint& point, int nMargin)
{
    if (!pList)
        return;
    // Measures from the normal rectangle, not the bound, and takes hidden shapes too.
    const CRect rc = GetNormalRect();
    const CRect sq = GetHandleRect(point);
    if (FORectsOverlap(sq.left, sq.top, sq.right, sq.bottom, rc.left - nMargin, rc.top - nMargin, rc.right + nMargin,
                       rc.bottom + nMargin))
        pList->AddRefAppend(this);
}

CPoint CFODrawShape::GetStartPoint() { return GetPoint(0); }

CPoint CFODrawShape::GetEndPoint() { return GetPoint(m_nPointCount - 1); }

CRect CFODrawShape::GetNormalBoundRectCopy() { return GetNormalBoundRect(); }

CPoint CFODrawShape::GetOriginPoint()
{
    int nIndex = 8;
    GetPropInt(nIndex, P_ID_GAUGE_INDICATOR_ORIGIN);
    POINT pt;
    // An index outside 0 to 8 falls back to 8, so a bad stored value still gives a point.
    FOGetRectPointByIndex(pt, GetBoundRect(), nIndex >= 0 && nIndex <= 8 ? nIndex : 8);
    return CPoint(pt);
}

CPoint CFODrawShape::GetBoundCenter()
{
    const CRect rc = GetNormalBoundRect();
    return CPoint(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
}

double CFODrawShape::GetDistanceBetween(CFODrawShape* pFirst, CFODrawShape* pSecond)
{
    auto box = [](CFODrawShape* p, float& x, float& y, float& w, float& h) {
        x = y = w = h = 0.0f;
        // A null shape counts as an empty box at the origin, so the result is then a distance to
        // (0, 0).
        if (!p)
            return;
        const CRect r = p->GetBoundRect();
        const int cx = FOMidClamped(r.left, r.right), cy = FOMidClamped(r.top, r.bottom);
        w = static_cast<float>(r.right - r.left);
        h = static_cast<float>(r.bottom - r.top);
        x = cx - w * 0.5f;
        y = cy - h * 0.5f;
    };
    float x1, y1, w1, h1, x2, y2, w2, h2;
    box(pFirst, x1, y1, w1, h1);
    box(pSecond, x2, y2, w2, h2);
    const float r1 = x1 + w1, b1 = y1 + h1, r2 = x2 + w2, b2 = y2 + h2;
    auto dist = [](float ax, float ay, float bx, float by) {
        return std::sqrt(static_cast<double>((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
    };
    auto gap = [](float a, float b) { return static_cast<double>(std::abs(static_cast<int>(a - b))); };
    // Boxes apart on both axes are measured corner to corner, those apart on one axis by the gap,
    // cut to a whole number. (0,0)-(10,10) and (13,14)-(23,24) take the dist(r1, b1, x2, y2)
    // branch and give 5.
    if (r1 < x2) {
        if (y1 > b2)
            return dist(r1, y1, x2, b2);
        if (b1 < y2)
            return dist(r1, b1, x2, y2);
        return gap(r1, x2);
    }
    if (x1 > r2) {
        if (y1 > b2)
            return dist(x1, y1, r2, b2);
        if (b1 < y2)
            return dist(x1, b1, r2, y2);
        return gap(x1, r2);
    }
    if (y1 > b2)
        return gap(y1, b2);
    if (b1 < y2)
        return gap(b1, y2);
    // Boxes that overlap or just touch end up here, since all tests above are strict, and get 0.1
    // instead of 0.
    return static_cast<double>(0.1f);
}

void CFODrawShape::GetUnrotatedBounds(CRect& rect)
{
    const CRect rc = GetBoundRect();
    const CPoint c(FOMidClamped(rc.left, rc.right), FOMidClamped(rc.top, rc.bottom));
    CFOMatrix m;
    // The centre is moved to the origin, the turn undone and the centre moved back; in another
    // order the points would turn about the page origin.
    m.Translate(-c.x, -c.y);
    // In 64 bits: the lowest int angle a file may hold has no int negation.
    m.Rotate(static_cast<int>(-static_cast<long long>(GetRotateAngle()) % 3600));
    m.Translate(c.x, c.y);
    // A copy is turned, so the shape's own points stay as they are.
    std::vector<POINT> pts = m_points;
    m.TransformPoints(pts.data(), static_cast<int>(pts.size()));
    RECT r;
    FOGetPointsBoundRect(r, pts.data(), static_cast<int>(pts.size()));
    rect = r;
    rect.NormalizeRect();
}

void CFODrawShape::AlignBoxInRect(CRect& rcResult, UINT nFlags, const CRect& rect, int cx, int cy)
{
    rcResult = rect;
    const int v = GetPropTextVertAlign();
    // An unknown vertical alignment returns the whole rectangle, whatever the flags and the box
    // size say.
    if (v < 0 || v > 2)
        return;
    // In 64 bits: a box on a rectangle as wide as a template can store stays in the int range.
    const auto mid = [](LONG lo, LONG hi, int n) { return FOClampToInt(lo + (static_cast<long long>(hi) - lo - n) / 2); };
    // Bit 1 centres and wins over bit 2, which aligns right; with neither the box goes left. In a
    // rectangle from 0 to 100 a width of 40 gives 30 to 70, 60 to 100 or 0 to 40. A centred box of
    // width 140 overhangs equally, from -20 to 120.
    if (nFlags & 1) {
        rcResult.left = mid(rect.left, rect.right, cx);
        rcResult.right = FOAddClamped(rcResult.left, cx);
    } else if (nFlags & 2) {
        rcResult.left = FOSubClamped(rect.right, cx);
        rcResult.right = rect.right;
    } else {
        rcResult.left = rect.left;
        rcResult.right = FOAddClamped(rect.left, cx);
    }
    if (v == 0) {
        rcResult.top = rect.top;
        rcResult.bottom = FOAddClamped(rect.top, cy);
    } else if (v == 1) {
        rcResult.top = mid(rect.top, rect.bottom, cy);
        rcResult.bottom = FOAddClamped(rcResult.top, cy);
    } else {
        rcResult.top = FOSubClamped(rect.bottom, cy);
        rcResult.bottom = rect.bottom;
    }
}

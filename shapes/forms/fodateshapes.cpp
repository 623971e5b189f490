// Date fields (plain and in three sections) and the month calendar.
#include "forms/foformedits.h"
#include "afxjoints.h"
#include "forms/foformprops.h"
#include "forms/foformcontrols.h"
#include "forms/foyueobj.h"

#include "archive.h"
#include "dc.h"
#include "gdiicon.h"
#include "geometry/fomatrix.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "resource.h"
#include "exception.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFODateTimeShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFONewStyleDataTimeShape, CFODateTimeShape, 0)
IMPLEMENT_SERIAL(CFOCalendarShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

COleDateTime (*g_pfnNow)() = nullptr;
AFX_JOINT("FOSetDateClock", g_pfnNow == nullptr);
FODateDropWindow* (*g_pfnNewDropWindow)(CFODateTimeShape*) = nullptr;
AFX_JOINT("FOSetDateDropFactory", g_pfnNewDropWindow == nullptr);

CString TodayText()
{
    const COleDateTime today = FODateToday();
    CString s;
    s.Format(u"%u/%02d/%02d", static_cast<UINT>(today.GetYear()), today.GetMonth(), today.GetDay());
    return s;
}

// Digits only, one to nMax of them; FALSE otherwise.
BOOL ReadDigits(const CString& s, int nFrom, int nTo, int nMax, int& nValue)
{
    const int n = nTo - nFrom;
    if (n < 1 || n > nMax)
        return FALSE;
    nValue = 0;
    for (int i = nFrom; i < nTo; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return FALSE;
        nValue = nValue * 10 + (s[i] - u'0');
    }
    return TRUE;
}

}  // namespace

void FORegisterDateShapes()
{
    FORegisterShapeCreator(CFODateTimeShape::kTypeId, &NewShape<CFODateTimeShape>);
    FORegisterShapeCreator(CFONewStyleDataTimeShape::kTypeId, &NewShape<CFONewStyleDataTimeShape>);
    FORegisterShapeCreator(CFOCalendarShape::kTypeId, &NewShape<CFOCalendarShape>);
}

void FOSetDateClock(COleDateTime (*pfnNow)()) { g_pfnNow = pfnNow; }

COleDateTime FODateToday() { return g_pfnNow ? g_pfnNow() : COleDateTime::GetCurrentTime(); }

void FOSetDateDropFactory(FODateDropWindow* (*pfnNew)(CFODateTimeShape* pShape)) { g_pfnNewDropWindow = pfnNew; }

COleDateTime FOParseDateText(const CString& strText)
{
    CString s(strText);
    s.Trim();
    // Year, month and day as the field writes them, read by their digits under any locale.
    const int nFirst = s.FindOneOf(u"/-");
    if (nFirst == 4) {
        const int nSecond = s.Find(s[nFirst], nFirst + 1);
        int y = 0, m = 0, d = 0;
        if (nSecond > nFirst && ReadDigits(s, 0, nFirst, 4, y) &&
            ReadDigits(s, nFirst + 1, nSecond, 2, m) && ReadDigits(s, nSecond + 1, s.GetLength(), 2, d)) {
            COleDateTime date;
            if (date.SetDate(y, m, d) != 0)
                date.SetStatus(COleDateTime::invalid);
            return date;
        }
    }
    COleDateTime date;
    if (!date.ParseDateTime(s, 0, LANG_USER_DEFAULT))
        date.SetStatus(COleDateTime::invalid);
    return date;
}

// ---- Date field

CFODateTimeShape::CFODateTimeShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 0);
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    SetPropColor(P_ID_BK_COLOR, 0xE9FEFF);
    SetFrameHandles(FALSE);
    SetPropLabelShow(FALSE);
    CString strMask;
    FOGetVisualProxy()->GetDateMask(strMask);
    SetPropString(P_ID_EXT_CHOICELIST, strMask);
    SetResetValue(TodayText());
}

CFODateTimeShape::CFODateTimeShape(const CFODateTimeShape& other) : CFOPEFormBaseShape()
{
    m_strValueText = GetResetValue();
    CFOPEFormBaseShape::operator=(other);
}

CFODateTimeShape& CFODateTimeShape::operator=(const CFODateTimeShape& other)
{
    CFOPEFormBaseShape::operator=(other);
    return *this;
}

CFODateTimeShape::~CFODateTimeShape() { CloseDropDown(); }

void CFODateTimeShape::Serialize(CArchive& ar)
{
    CFOPEFormBaseShape::Serialize(ar);
    // The value is not stored: a field read back shows its reset value.
    if (!ar.IsStoring())
        m_strValueText = GetResetValue();
}

void CFODateTimeShape::Create(const CRect& rect, const CString& strCaption)
{
    CFOPEFormBaseShape::Create(rect, strCaption);
    SetDateValue(FODateToday());
}

void CFODateTimeShape::SetDateValue(const COleDateTime& date)
{
    CString strText;
    FOGetVisualProxy()->FormatDateText(strText, date);
    if (date.GetStatus() != COleDateTime::valid)
        strText.Empty();
    SetValueText(strText);
}

COleDateTime CFODateTimeShape::GetDateValue()
{
    CString strText;
    if (m_pControl)
        m_pControl->GetEditText(strText);
    else
        strText = GetDrawText();
    strText.Replace(u"/", u"-");
    return FOParseDateText(strText);
}

void CFODateTimeShape::FitOneLine(CDC* pDC)
{
    CRect r = NormalRect(this);
    const int h = pDC->GetTextExtent(u"X", 1).cy;
    r.bottom = r.top + (h >= 19 ? h + 5 : 24);
    if (r.Width() < 50)
        r.right = r.left + 50;
    SetCornerRect(r);
}

void CFODateTimeShape::OnDrawFlat(CDC* pDC)
{
    FitOneLine(pDC);
    DrawBorderLines(pDC);
    DrawDateContent(pDC);
}

void CFODateTimeShape::OnDraw3d(CDC* pDC)
{
    FitOneLine(pDC);
    CRect r = NormalRect(this);
    pDC->FillSolidRect(&r, GetBkColor());
    DrawDateContent(pDC);
    if (pDC->IsPrinting() && !GetPrintWithBorder())
        return;
    pDC->Draw3dRect(&r, 0x808080, 0xFFFFFF);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, 0, SysColor(COLOR_BTNFACE));
}

void CFODateTimeShape::DrawDropButton(CDC* pDC, const CRect& r)
{
    // The button is for the screen only.
    if (pDC->IsPrinting())
        return;
    CRect rc(r.right - 21, r.top + 1, r.right - 1, r.bottom - 2);
    pDC->FillSolidRect(&rc, SysColor(COLOR_BTNFACE));
    pDC->Draw3dRect(&rc, 0, 0);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, 0xFFFFFF, 0x808080);
    FORegisterFormPictures();
    if (HICON hIcon = AfxLoadIcon(FO_IDI_DATE_BUTTON))
        DrawIconEx(pDC, m_rcButton.left + 1, m_rcButton.top + 1, hIcon, 16, 16);
}

void CFODateTimeShape::DrawDateContent(CDC* pDC)
{
    const CRect r = GetNormalBoundRect();
    m_rcButton = CRect(r.right - 22, r.top, r.right, r.bottom);
    m_rcButton.DeflateRect(2, 2);
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(r.left + 2, r.top + 2, r.right - 22, r.bottom));
        return;
    }
    CRect rcText(r.left + 5, r.top + 2, r.right - 22, r.bottom - 2);
    DrawLabelText(pDC, GetDrawText(), &rcText, GetDrawTextFormat());
    DrawDropButton(pDC, r);
}

void CFODateTimeShape::OnDropDown()
{
    FOCanvasHooks* pView = GetView();
    if (!pView)
        return;
    const CRect rcPos = GetBoundRect();
    CRect rc(rcPos.left, rcPos.bottom, rcPos.left, rcPos.bottom);
    pView->LogicalToDeviceRect(&rc);
    CPoint pt = rc.TopLeft();
    CWnd* pWnd = pView->GetCanvasWnd();
    if (pWnd)
        pWnd->ClientToScreen(&pt);
    // A second request closes the open drop-down.
    if (m_pDropWnd)
        CloseDropDown();
    else
        OpenDropDown(pWnd, pt);
}

BOOL CFODateTimeShape::OpenDropDown(CWnd* pOwner, const CPoint& ptAt)
{
    if (!pOwner || !g_pfnNewDropWindow)
        return FALSE;
    CloseDropDown();
    FODateDropWindow* pDrop = g_pfnNewDropWindow(this);
    if (!pDrop)
        return FALSE;
    COleDateTime date = GetDateValue();
    if (date.GetStatus() != COleDateTime::valid)
        date = FODateToday();
    if (!pDrop->Open(pOwner, ptAt, date)) {
        delete pDrop;
        return FALSE;
    }
    m_pDropWnd = pDrop;
    NMHDR hdr;
    hdr.hwndFrom = pOwner->GetSafeHwnd();
    hdr.idFrom = static_cast<UINT_PTR>(pOwner->GetDlgCtrlID());
    hdr.code = FO_DTN_DROPDOWN;
    pOwner->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    return TRUE;
}

BOOL CFODateTimeShape::CloseDropDown()
{
    if (!m_pDropWnd)
        return FALSE;
    delete m_pDropWnd;
    m_pDropWnd = nullptr;
    return TRUE;
}

BOOL CFODateTimeShape::OnDateTimeNotify(WPARAM, NMHDR* pHeader, LRESULT*)
{
    if (!pHeader || !m_pDropWnd || pHeader->idFrom != FO_ID_DROP_CALENDAR)
        return FALSE;
    if (pHeader->code == FO_MCN_SELCHANGE || pHeader->code == FO_MCN_SELECT) {
        const auto* pChange = reinterpret_cast<const FOMonthSelChange*>(pHeader);
        CString strText;
        FOGetVisualProxy()->FormatDateText(strText, pChange->dtStart);
        if (m_pControl)
            m_pControl->SetEditText(strText);
        else
            SetValueText(strText);
        if (pHeader->code == FO_MCN_SELECT)
            CloseDropDown();
        return TRUE;
    }
    return pHeader->code == FO_MCN_GETDAYSTATE;
}

BOOL CFODateTimeShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    // The date editor: its button where the shape draws its own opens the calendar.
    return FOCreateMaskEditor(this, pView, dwStyle, m_pControl, "CFODateInplaceEdit");
}

void CFODateTimeShape::EndInplaceEdit()
{
    CFOPEFormBaseShape::EndInplaceEdit();
    CloseDropDown();
}

// ---- Date field in three sections

CFONewStyleDataTimeShape::CFONewStyleDataTimeShape()
{
    SetShapeType(kTypeId);
    SetPropInt(P_ID_TEXT_HORZ, 1);
    SetPropBool(P_ID_HEIGHTPROTECT, TRUE);
}

CFONewStyleDataTimeShape::CFONewStyleDataTimeShape(const CFONewStyleDataTimeShape& other) : CFODateTimeShape()
{
    SetShapeType(kTypeId);
    m_strValueText = GetResetValue();
    CFODateTimeShape::operator=(other);
}

void CFONewStyleDataTimeShape::Serialize(CArchive& ar)
{
    CFODateTimeShape::Serialize(ar);
    CPoint& first = m_anchors[kAnchorFirst][1];
    CPoint& second = m_anchors[kAnchorExt][1];
    if (ar.IsStoring()) {
        const LONG pts[4] = {first.x, first.y, second.x, second.y};
        ar.Write(pts, sizeof(pts));
        return;
    }
    LONG pts[4] = {};
    if (ar.Read(pts, sizeof(pts)) != sizeof(pts))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    first = CPoint(pts[0], pts[1]);
    second = CPoint(pts[2], pts[3]);
    for (int nFamily : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[nFamily][1];
        if (CFOMatrix* pMatrix = GetMatrix())
            pMatrix->TransformPoint(pt);
        m_anchors[nFamily][0] = pt;
    }
}

void CFONewStyleDataTimeShape::Create(const CRect& rect, const CString& strCaption)
{
    CFODateTimeShape::Create(rect, strCaption);
    CRect rc(rect);
    rc.NormalizeRect();
    const int mid = FOMidClamped(rc.left, rc.right);
    const int y = FOMidClamped(rc.top, rc.bottom);
    const CPoint first(mid - (rc.right - rc.left) / 10, y);
    const CPoint second(mid + (rc.right - rc.left) / 5, y);
    m_anchors[kAnchorFirst][0] = m_anchors[kAnchorFirst][1] = first;
    m_anchors[kAnchorExt][0] = m_anchors[kAnchorExt][1] = second;
}

void CFONewStyleDataTimeShape::DrawDateContent(CDC* pDC)
{
    const CRect r = GetNormalBoundRect();
    // The dividers come from the file as they were stored: every step stays in the int range.
    const int nTextRight = FOAddClamped(r.right, -22);
    m_rcButton = CRect(nTextRight, r.top, r.right, r.bottom);
    m_rcButton.DeflateRect(2, 2);
    if (m_pControl) {
        DrawInplaceControl(pDC, CRect(FOAddClamped(r.left, 2), FOAddClamped(r.top, 2), nTextRight, r.bottom));
        return;
    }
    // A divider lies within the box unless the file says otherwise; its sections stay in the box.
    const int x1 = std::clamp<int>(m_anchors[kAnchorFirst][0].x, r.left, r.right);
    const int x2 = std::clamp<int>(m_anchors[kAnchorExt][0].x, r.left, r.right);
    const int top = FOAddClamped(r.top, 2), bottom = FOAddClamped(r.bottom, -2);
    const UINT f = GetDrawTextFormat();
    const COleDateTime date = GetDateValue();
    CString strYear, strMonth, strDay;
    if (date.GetStatus() == COleDateTime::valid) {
        strYear.Format(u"%u", static_cast<UINT>(date.GetYear()));
        strMonth.Format(u"%u", static_cast<UINT>(date.GetMonth()));
        strDay.Format(u"%u", static_cast<UINT>(date.GetDay()));
    }
    CRect rc(FOAddClamped(r.left, 6), top, FOAddClamped(x1, -7), bottom);
    DrawLabelText(pDC, strYear, &rc, f);
    rc = CRect(FOAddClamped(x1, -7), top, FOAddClamped(x1, 7), bottom);
    DrawLabelText(pDC, u"/", &rc, f | DT_CENTER);
    rc = CRect(FOAddClamped(x1, 8), top, FOAddClamped(x2, -7), bottom);
    DrawLabelText(pDC, strMonth, &rc, f);
    rc = CRect(FOAddClamped(x2, -7), top, FOAddClamped(x2, 7), bottom);
    DrawLabelText(pDC, u"/", &rc, f | DT_CENTER);
    rc = CRect(FOAddClamped(x2, 8), top, nTextRight, bottom);
    DrawLabelText(pDC, strDay, &rc, f);
    DrawDropButton(pDC, r);
}

void CFONewStyleDataTimeShape::OnDrawFlat(CDC* pDC)
{
    FitOneLine(pDC);
    DrawBorderLines(pDC);
    if (!pDC->IsPrinting()) {
        const CRect r = NormalRect(this);
        for (int nFamily : {kAnchorFirst, kAnchorExt}) {
            const int x = m_anchors[nFamily][0].x;
            const CRect rc(FOAddClamped(x, -7), r.top, FOAddClamped(x, 7), r.bottom);
            pDC->FillSolidRect(&rc, SysColor(COLOR_BTNFACE));
            pDC->Draw3dRect(&rc, 0xFFFFFF, 0);
        }
    }
    DrawDateContent(pDC);
}

void CFONewStyleDataTimeShape::OnDraw3d(CDC* pDC)
{
    for (int nFamily : {kAnchorFirst, kAnchorExt}) {
        POINT pt = m_anchors[nFamily][0];
        if (CFOMatrix* pMatrix = GetOrCreateMatrix())
            pMatrix->InverseTransformPoint(pt);
        m_anchors[nFamily][1] = pt;
    }
    OnDrawFlat(pDC);
}

void CFONewStyleDataTimeShape::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (!pList)
        return;
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorFirst][0], 14), FALSE);
    pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorExt][0], 15), FALSE);
}

CPoint CFONewStyleDataTimeShape::MovedDivider(const CFOMatrix& matrix, int nFamily, int dx, int dy)
{
    const CPoint base = m_anchors[nFamily][1];
    POINT pt = base;
    matrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    matrix.InverseTransformPoint(pt);
    const POINT* pBase = GetBasePoints();
    int x = pt.x;
    if (nFamily == kAnchorFirst) {
        // At least 20 from the left edge, at most 20 before the second divider (that wins).
        if (pBase)
            x = std::max<int>(x, FOAddClamped(pBase[0].x, 20));
        x = std::min<int>(x, FOAddClamped(m_anchors[kAnchorExt][1].x, -20));
    } else {
        x = std::max<int>(x, FOAddClamped(m_anchors[kAnchorFirst][1].x, 20));
        if (pBase && m_basePoints.size() > 1)
            x = std::min<int>(x, FOAddClamped(pBase[1].x, -40));
    }
    return CPoint(x, base.y);
}

int CFONewStyleDataTimeShape::MoveDivider(int nFamily, int dx, int dy, BOOL bTrack)
{
    // A field not yet drawn gets its matrix here, so that its dividers move as a drawn one's.
    CFOMatrix* pMatrix = GetOrCreateMatrix();
    if (!pMatrix)
        return FALSE;
    const CFOMatrix matrix(*pMatrix);
    POINT pt = MovedDivider(matrix, nFamily, dx, dy);
    if (bTrack) {
        matrix.TransformPoint(pt);
        m_anchors[nFamily][2] = pt;
        return TRUE;
    }
    m_anchors[nFamily][1] = pt;
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

int CFONewStyleDataTimeShape::MoveAnchor(int dx, int dy) { return MoveDivider(kAnchorFirst, dx, dy, FALSE); }

int CFONewStyleDataTimeShape::TrackAnchor(int dx, int dy) { return MoveDivider(kAnchorFirst, dx, dy, TRUE); }

int CFONewStyleDataTimeShape::MoveExtAnchor(int dx, int dy) { return MoveDivider(kAnchorExt, dx, dy, FALSE); }

int CFONewStyleDataTimeShape::TrackExtAnchor(int dx, int dy) { return MoveDivider(kAnchorExt, dx, dy, TRUE); }

void CFONewStyleDataTimeShape::DrawTrackPolygon(CDC* pDC)
{
    const POINT* pTrack = GetTrackPointArray();
    const int nCount = GetTrackPointCount();
    if (!pTrack || nCount < 4)
        return;
    FOGetVisualProxy()->DrawPolygonOutline(pDC, pTrack, nCount);
    for (int nFamily : {kAnchorFirst, kAnchorExt}) {
        const int x = m_anchors[nFamily][2].x;
        for (int nSide : {FOAddClamped(x, -7), FOAddClamped(x, 7)}) {
            pDC->MoveTo(nSide, pTrack[0].y);
            pDC->LineTo(nSide, pTrack[2].y);
        }
    }
}

// ---- Calendar

CFOCalendarShape::CFOCalendarShape() : m_pMonth(new CFOYueObj(-1, -1, -1))
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_SHADOW, TRUE);
    SetPropInt(P_ID_SHADOW_BRUSHTYPE, 2);
    SetWithFont(TRUE);
    SetPropLabelShow(FALSE);
}

CFOCalendarShape::CFOCalendarShape(const CFOCalendarShape& other) : CFODrawPortsShape(other), m_pMonth(nullptr)
{
    m_pMonth = other.m_pMonth ? other.m_pMonth->Clone() : new CFOYueObj(-1, -1, -1);
    if (other.m_pMonth) {
        m_pMonth->m_nYearSetting = other.m_pMonth->m_nYearSetting;
        m_pMonth->m_nSetting1 = other.m_pMonth->m_nSetting1;
        m_pMonth->m_nSetting2 = other.m_pMonth->m_nSetting2;
    }
}

CFOCalendarShape::~CFOCalendarShape() { delete m_pMonth; }

void CFOCalendarShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_pMonth->m_nYearSetting) << static_cast<LONG>(m_pMonth->m_nSetting1)
           << static_cast<LONG>(m_pMonth->m_nSetting2);
        return;
    }
    LONG a = 0, b = 0, c = 0;
    ar >> a >> b >> c;
    m_pMonth->m_nYearSetting = a;
    m_pMonth->m_nSetting1 = b;
    m_pMonth->m_nSetting2 = c;
}

void CFOCalendarShape::Create(const CRect& rect, const CString& strCaption)
{
    CRect rc(rect);
    rc.NormalizeRect();
    SetPointCount(4);
    const POINT corners[4] = {{rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    for (int i = 0; i < 4; ++i)
        m_basePoints[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i)] = corners[i];
    CFODrawPortsShape::Create(rect, strCaption);
}

void CFOCalendarShape::OnDrawFlat(CDC* pDC)
{
    const CRect r = NormalRect(this);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    m_pMonth->m_rcDraw = r;
    COLORREF crBack = RGB(255, 255, 255), crText = 0;
    if (!GetPropColor(crBack, P_ID_BK_COLOR))
        crBack = RGB(255, 255, 255);
    if (!GetPropColor(crText, P_ID_FONT_COLOR))
        crText = 0;
    m_pMonth->m_crBack = crBack;
    m_pMonth->m_crText = crText;
    m_pMonth->RemoveAllCells();
    m_pMonth->Draw(pDC);
    pDC->SetBkMode(nOldMode);
}

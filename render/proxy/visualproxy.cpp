#include "proxy/visualproxy.h"

#include "datetime.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geometry/foppolygon.h"
#include "proxy/proxycache.h"

#include "support/foglobals.h"

#include <cmath>
#include <cstdlib>
#include <utility>

IMPLEMENT_DYNCREATE(CFOPVisualProxy, CObject)

namespace {
CFOPVisualProxy* g_pVisualProxy = nullptr;

// The environment asks the installed proxy for the property descriptions.
const bool kHooksInstalled = [] {
    FOGetVisualProxyHooks().pfnDescribePropertyIds = [](std::vector<FOIdText>& list) {
        FOGetVisualProxy()->DescribePropertyIds(list);
    };
    return true;
}();

CString ResourceText(UINT nId, const char16_t* pszDefault)
{
    CString text;
    if (!AfxLookupStringResource(nId, text))
        text = pszDefault;
    return text;
}
}  // namespace

// Process-wide instance

CFOPVisualProxy* FOGetVisualProxy()
{
    if (!g_pVisualProxy) {
        auto* pProxy = new CFOPVisualProxy;
        g_pVisualProxy = pProxy;
    }
    return g_pVisualProxy;
}

BOOL FOSetVisualProxy(const CRuntimeClass* pClass)
{
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CFOPVisualProxy)))
        return FALSE;
    FODestroyVisualProxy();
    CObject* pObject = pClass->m_pfnCreateObject ? pClass->CreateObject() : nullptr;
    auto* pProxy = dynamic_cast<CFOPVisualProxy*>(pObject);
    if (!pProxy) {
        delete pObject;
        return FALSE;
    }
    g_pVisualProxy = pProxy;
    return TRUE;
}

void FODestroyVisualProxy()
{
    CFOPVisualProxy* pProxy = g_pVisualProxy;
    g_pVisualProxy = nullptr;
    delete pProxy;
}

// Construction

CFOPVisualProxy::CFOPVisualProxy()
    : m_pBitmapCache(std::make_unique<FOPProxyItemTable>()), m_pImageListCache(std::make_unique<FOPProxyItemTable>())
{
    if (!g_pVisualProxy)
        g_pVisualProxy = this;
}

CFOPVisualProxy::~CFOPVisualProxy()
{
    m_pDashArray.reset();
    m_nDashArrayCount = 0;
    for (FOPProxyItemTable* pTable : {m_pBitmapCache.get(), m_pImageListCache.get()}) {
        for (int i = 0; i < pTable->GetCapacity(); ++i)
            delete pTable->GetAt(i);
        pTable->FreeAll();
    }
    // Only the installed proxy is forgotten: a second object going away must not leave the
    // installed one unreachable.
    if (g_pVisualProxy == this)
        g_pVisualProxy = nullptr;
}

void CFOPVisualProxy::Serialize(CArchive&) {}
void CFOPVisualProxy::AssertValid() const {}

// Per-call settings

void CFOPVisualProxy::SetDrawAlpha(const BYTE*) {}

FOPGradient& CFOPVisualProxy::SetCustomGradient(const FOPGradient& gradient)
{
    m_customGradient = gradient;
    return m_customGradient;
}

BOOL CFOPVisualProxy::IsGdiPlus() { return FALSE; }

// Hooks

void CFOPVisualProxy::FillPortMark(CDC*, const POINT&, const SIZE&, const SIZE&, COLORREF, COLORREF, UINT, CBrush*) {}
void CFOPVisualProxy::DrawPortTrack(CDC*, const POINT*, const POINT&, const POINT&) {}
void CFOPVisualProxy::ReservedTextHook1(int, CString&) {}
void CFOPVisualProxy::GetArrowItemText(int, CString&) {}
void CFOPVisualProxy::GetColorItemText(int, CString&) {}
void CFOPVisualProxy::GetLineTypeItemText(int, CString&) {}
void CFOPVisualProxy::GetLineWidthItemText(int, CString&) {}
void CFOPVisualProxy::ReservedTextHook2(int, CString&) {}
void CFOPVisualProxy::GetBrushTypeItemText(int, CString&) {}
void CFOPVisualProxy::GetGradientItemText(int, CString&) {}
void CFOPVisualProxy::GetTextureItemText(int, CString&) {}
void CFOPVisualProxy::ShowHelp(UINT) {}
void CFOPVisualProxy::GetChoiceList(CString&, const CString&, int) {}
void CFOPVisualProxy::AdjustStateText(CString&, const CString&) {}
void CFOPVisualProxy::ReservedHook3(int) {}
BOOL CFOPVisualProxy::LoadImageFile(const CString&, CFOBitmap*, int, int, int) { return FALSE; }
void CFOPVisualProxy::DrawCellDecoration(CDC*, const RECT&, const int&, const int&) {}
void CFOPVisualProxy::DrawSignLinkMark(CDC*, const RECT&, const int&, int) {}
void CFOPVisualProxy::AddCustomDefaultValues(std::vector<FOPCustomValue>*) {}
void CFOPVisualProxy::ReservedHook4(int, int) {}
BOOL CFOPVisualProxy::HasCenterPortArea(CFODrawShape*) { return FALSE; }
BOOL CFOPVisualProxy::HasCustomLinkStart(CFODrawShape*) { return FALSE; }
BOOL CFOPVisualProxy::HasCustomLinkEnd(CFODrawShape*) { return FALSE; }

POINT CFOPVisualProxy::GetCustomLinkStart(POINT& ptResult, CFODrawShape*)
{
    ptResult = POINT{0, 0};
    return ptResult;
}

POINT CFOPVisualProxy::GetCustomLinkEnd(POINT& ptResult, CFODrawShape*)
{
    ptResult = POINT{0, 0};
    return ptResult;
}

// Small texts

CString CFOPVisualProxy::FormatPixelSize(UINT nPixels)
{
    CString text;
    text.Format(ResourceText(29372, u"%u Pixels"), nPixels);
    return text;
}

void CFOPVisualProxy::FormatDateText(CString& strText, const COleDateTime& date)
{
    if (date.GetStatus() != COleDateTime::valid)
        return;
    CString month, day;
    month.Format(u"%u", static_cast<UINT>(date.GetMonth()));
    day.Format(u"%u", static_cast<UINT>(date.GetDay()));
    if (month.GetLength() == 1)
        month = CString(u"0") + month;
    if (day.GetLength() == 1)
        day = CString(u"0") + day;
    strText.Empty();
    if (static_cast<DATE>(date) != 0.0)
        strText.Format(u"%u/%s/%s", static_cast<UINT>(date.GetYear()), month, day);
}

void CFOPVisualProxy::GetDateMask(CString& strMask) { strMask = u"####/##/##"; }

void CFOPVisualProxy::GetDefaultHandleSize(int& nSize) { nSize = 4; }

void CFOPVisualProxy::FormatSignedNumber(int nValue, CString& strText)
{
    const UINT nMagnitude = nValue < 0 ? 0u - static_cast<UINT>(nValue) : static_cast<UINT>(nValue);
    strText.Format(u"%u", nMagnitude);
    if (nValue < 0)
        strText = CString(u"-") + strText;
}

CString CFOPVisualProxy::FormatValueText(const CString& strSymbol, const CString& strText, BOOL bThousands,
                                         BOOL bPercent)
{
    CString result;
    if (bPercent == 1) {
        result.Format(u"%.2f", std::atof(strText.ToUtf8().c_str()) * 100.0);
        result += u"%";
        return result;
    }
    result = strText;
    const BOOL bMinus = result.Find(u'-') >= 0;
    if (bThousands == 1) {
        int p = result.Find(u'.');
        if (p < 0)
            p = result.GetLength();
        const int b = bMinus ? 5 : 4;
        while (p >= b) {
            p -= 3;
            result.Insert(p, u',');
        }
    }
    if (strSymbol != CString(u" ")) {
        const int nAt = bMinus ? result.Find(u'-') + 1 : 0;
        result.Insert(nAt, strSymbol.GetString());
    }
    return result;
}

void CFOPVisualProxy::GetUnitName(const int& nUnit, CString& strText)
{
    struct Row {
        UINT nId;
        const char16_t* pszText;
    };
    static const Row kUnits[] = {{29363, u"in"}, {29364, u"ft"}, {29367, u"mm"},      {29368, u"cm"},
                                 {29369, u"m"},  {29370, u"km"}, {29365, u"yd"},      {29366, u"mile(s)"},
                                 {29371, u"pt"}, {29351, u"twip"}, {29350, u"pixel"}};
    if (nUnit < 0 || nUnit >= static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0]))) {
        strText.Empty();
        return;
    }
    strText = ResourceText(kUnits[nUnit].nId, kUnits[nUnit].pszText);
}

void CFOPVisualProxy::GetUnitLabel(const int& nUnit, CString& strText) { GetUnitName(nUnit, strText); }

// Small text drawings

void CFOPVisualProxy::DrawLabelBox(CDC* pDC, const RECT& rect, const COLORREF* pcrFill, const CString& strText)
{
    pDC->FillSolidRect(&rect, pcrFill ? *pcrFill : RGB(255, 255, 255));
    RECT rc = rect;
    pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFOPVisualProxy::DrawTextAt(CDC* pDC, const POINT& pt, const CString& strText, int nCount)
{
    const int n = nCount < 0 ? 0 : (nCount > strText.GetLength() ? strText.GetLength() : nCount);
    pDC->TextOut(pt.x, pt.y, strText.GetString(), n);
}

void CFOPVisualProxy::DrawNumberLabel(CDC* pDC, const POINT& pt, int nNumber, int, int)
{
    const COLORREF crOld = pDC->SetTextColor(RGB(255, 0, 0));
    CString text;
    text.Format(u"%u", static_cast<UINT>(nNumber));
    pDC->TextOut(pt.x, pt.y, text);
    pDC->SetTextColor(crOld);
}

// Small fills and rectangles

void CFOPVisualProxy::FillSolidRect(CDC* pDC, const RECT& rect, int, const COLORREF& crColor)
{
    pDC->FillSolidRect(&rect, crColor);
}

RECT& CFOPVisualProxy::GetInnerRect(RECT& rcResult, int, const RECT& rect)
{
    rcResult = RECT{rect.left + 30, rect.top + 30, rect.right - 30, rect.bottom - 30};
    return rcResult;
}

void CFOPVisualProxy::DrawFrameBands(CDC* pDC, const RECT& r, int t, const COLORREF& crColor)
{
    const RECT bands[4] = {{r.left, r.top, r.right, r.top + t},
                           {r.left, r.bottom - t, r.right, r.bottom},
                           {r.left, r.top, r.left + t, r.bottom},
                           {r.right - t, r.top, r.right, r.bottom}};
    for (const RECT& band : bands)
        pDC->FillSolidRect(&band, crColor);
}

RECT& CFOPVisualProxy::GetLabelRect(RECT& rcResult, int, const RECT& rc, const int& nPosition, const SIZE& sz)
{
    const int cx = rc.left + (rc.right - rc.left) / 2;
    const int cy = rc.top + (rc.bottom - rc.top) / 2;
    switch (nPosition) {
    case 0:
        rcResult = RECT{cx - sz.cx / 2, cy - sz.cy / 2, cx - sz.cx / 2 + sz.cx, cy - sz.cy / 2 + sz.cy};
        break;
    case 1:
        rcResult = RECT{cx - sz.cx / 2, rc.top - sz.cy, cx - sz.cx / 2 + sz.cx, rc.top};
        break;
    case 3:
        rcResult = RECT{rc.left - sz.cx, cy - sz.cy / 2, rc.left, cy - sz.cy / 2 + sz.cy};
        break;
    case 4:
        rcResult = RECT{rc.right, cy - sz.cy / 2, rc.right + sz.cx, cy - sz.cy / 2 + sz.cy};
        break;
    default:
        rcResult = RECT{cx - sz.cx / 2, rc.bottom, cx - sz.cx / 2 + sz.cx, rc.bottom + sz.cy};
        break;
    }
    return rcResult;
}

CPen* CFOPVisualProxy::CreateHighlightPen(const int* pnWidth)
{
    return new CPen(PS_SOLID, pnWidth ? *pnWidth : 1, RGB(255, 0, 0));
}

void CFOPVisualProxy::GetDashDotLengths(int nWidth, int, DWORD* pLengths, int& nCount)
{
    nCount = 0;
    if (!pLengths)
        return;
    const DWORD w = static_cast<DWORD>(nWidth < 0 ? 0 : nWidth);
    static const DWORD kBase[3] = {10, 5, 20};
    for (int i = 0; i < 3; ++i)
        pLengths[i] = kBase[i] == 1 ? 1 : kBase[i] * w;
    nCount = 3;
}

// Operations drawn by other parts of the rendering layer; the base draws nothing yet.

void CFOPVisualProxy::GetMenuItemText(CString&, const UINT&) {}
void CFOPVisualProxy::DrawMenuItemImage(CDC*, const POINT&, const UINT*) {}
void CFOPVisualProxy::DescribePropertyIds(std::vector<FOIdText>&) {}

// Arcs, circle and stretched bitmap

namespace {
// The rectangle of the ellipse and the points at the two angles (degrees, counter-clockwise,
// y down), each coordinate truncated.
void EllipseArcGeometry(const POINT& c, double w, double h, double dStart, double dEnd, RECT& rc, POINT& ptStart,
                        POINT& ptEnd)
{
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    rc = RECT{static_cast<LONG>(c.x - w / 2), static_cast<LONG>(c.y - h / 2), static_cast<LONG>(c.x + w / 2),
              static_cast<LONG>(c.y + h / 2)};
    ptStart = POINT{static_cast<LONG>(c.x + w / 2 * std::cos(dStart * kRad)),
                    static_cast<LONG>(c.y - h / 2 * std::sin(dStart * kRad))};
    ptEnd = POINT{static_cast<LONG>(c.x + w / 2 * std::cos(dEnd * kRad)),
                  static_cast<LONG>(c.y - h / 2 * std::sin(dEnd * kRad))};
}
}  // namespace

void CFOPVisualProxy::DrawEllipseArc(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight, double dStart,
                                     double dEnd)
{
    RECT rc;
    POINT a, b;
    EllipseArcGeometry(ptCentre, dWidth, dHeight, dStart, dEnd, rc, a, b);
    pDC->Arc(&rc, a, b);
}

void CFOPVisualProxy::DrawEllipseArcShape(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight,
                                          double dStart, double dEnd)
{
    RECT rc;
    POINT a, b;
    EllipseArcGeometry(ptCentre, dWidth, dHeight, dStart, dEnd, rc, a, b);
    if (rc.right < rc.left)
        std::swap(rc.left, rc.right);
    if (rc.bottom < rc.top)
        std::swap(rc.top, rc.bottom);
    DrawArc(pDC, rc, a, b);
}

void CFOPVisualProxy::StretchDrawBitmap(CDC* pDC, CBitmap* pBitmap, const RECT& rect, int nSrcWidth, int nSrcHeight)
{
    if (!pDC || !pBitmap)
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    pDC->StretchBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, &memDC, 0, 0, nSrcWidth, nSrcHeight,
                    SRCCOPY);
    memDC.SelectObject(pOld);
}

void CFOPVisualProxy::DrawArc(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd)
{
    pDC->Arc(&rect, ptStart, ptEnd);
}

void CFOPVisualProxy::DrawCircle(CDC* pDC, const POINT& ptCurrent, const POINT& c, const int& r, float, float,
                                 COLORREF, const BOOL& bFilled)
{
    pDC->MoveTo(ptCurrent);
    if (bFilled) {
        pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
        return;
    }
    CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    if (pOld)
        pDC->SelectObject(pOld);
}

// Bitmap cache

FOProxyBitmapEntry* CFOPVisualProxy::GetBitmapEntryById(UINT nId)
{
    for (int i = 0; i < m_pBitmapCache->GetCapacity(); ++i) {
        auto* pEntry = static_cast<FOProxyBitmapEntry*>(m_pBitmapCache->GetAt(i));
        if (pEntry && pEntry->m_nResourceId == nId)
            return pEntry;
    }
    auto* pEntry = new FOProxyBitmapEntry;
    pEntry->GetBitmap()->LoadBitmap(nId & 0xFFFF);
    pEntry->m_nResourceId = nId;
    if (m_pBitmapCache->Add(pEntry, 0, nullptr) < 0) {
        // Not cached: the caller still gets the entry; it lives until the proxy goes.
        m_uncached.emplace_back(pEntry);
    }
    return pEntry;
}

CBitmap* CFOPVisualProxy::GetBitmapById(UINT nId) { return GetBitmapEntryById(nId)->GetBitmap(); }

FOProxyBitmapEntry* CFOPVisualProxy::GetBitmapEntryByName(const CString& strName)
{
    for (int i = 0; i < m_pBitmapCache->GetCapacity(); ++i) {
        auto* pEntry = static_cast<FOProxyBitmapEntry*>(m_pBitmapCache->GetAt(i));
        if (pEntry && pEntry->m_nResourceId == 0 && pEntry->m_strResourceName == strName)
            return pEntry;
    }
    auto* pEntry = new FOProxyBitmapEntry;
    pEntry->GetBitmap()->LoadBitmap(strName.GetString());
    pEntry->m_strResourceName = strName;
    if (m_pBitmapCache->Add(pEntry, 0, nullptr) < 0)
        m_uncached.emplace_back(pEntry);
    return pEntry;
}

CBitmap* CFOPVisualProxy::GetBitmapByName(const CString& strName) { return GetBitmapEntryByName(strName)->GetBitmap(); }

CImageList* CFOPVisualProxy::GetCachedImageList(UINT, const int&, const COLORREF&) { return nullptr; }

// Item table

int FOPProxyItemTable::Add(CObject* pObject, int nValue, const RECT* pRect)
{
    if (m_nUsed >= m_nCapacity && Grow() != 0)
        return -1;
    if (m_nCapacity <= 0)
        return -1;
    for (int i = 0; i < m_nCapacity; ++i) {
        Entry& e = m_pEntries[static_cast<std::size_t>(i)];
        if (e.nUsed != 0)
            continue;
        e.nUsed = 1;
        e.pObject = pObject;
        e.nValue = nValue;
        if (pRect)
            e.rect = *pRect;
        ++m_nUsed;
        return i;
    }
    return -1;
}

int FOPProxyItemTable::Grow()
{
    const int nNew = m_nCapacity + 10;
    std::unique_ptr<Entry[]> pNew(new (std::nothrow) Entry[static_cast<std::size_t>(nNew)]);
    if (!pNew)
        return 1;
    for (int i = 0; i < m_nCapacity; ++i)
        pNew[static_cast<std::size_t>(i)] = m_pEntries[static_cast<std::size_t>(i)];
    for (int i = m_nUsed; i < nNew; ++i)
        pNew[static_cast<std::size_t>(i)].nUsed = 0;
    m_pEntries = std::move(pNew);
    m_nCapacity = nNew;
    return 0;
}

CObject* FOPProxyItemTable::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCapacity)
        return nullptr;
    const Entry& e = m_pEntries[static_cast<std::size_t>(nIndex)];
    return e.nUsed ? e.pObject : nullptr;
}

void FOPProxyItemTable::FreeAll()
{
    m_pEntries.reset();
    m_nCapacity = 0;
    m_nUsed = 0;
}

FOProxyBitmapEntry::~FOProxyBitmapEntry() = default;

CBitmap* FOProxyBitmapEntry::GetBitmap()
{
    if (!m_pBitmap)
        m_pBitmap = std::make_unique<CBitmap>();
    return m_pBitmap.get();
}

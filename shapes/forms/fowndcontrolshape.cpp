/*
 * Keeps a child window in step with a shape, and runs the making and deleting of such windows over
 * a whole page. The page functions walk the shapes, going down into composites, and call the
 * virtual create or destroy on the controls they find. TakeControlWindow receives a window that
 * was made, and from then on this class deletes it. Drawing moves, shows or hides it, so the
 * window follows a change of the shape at the next drawing.
 */
#include "forms/fowndcontrolshape.h"

#include "archive.h"
#include "chart/fopartshape.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "wnd.h"

#include <new>

IMPLEMENT_SERIAL(CFOWndControlShape, CFODrawShape, 1 | VERSIONABLE_SCHEMA)

namespace {

template <class Fn>
void WndControlsIn(CFODrawShape* pShape, const Fn& fn)
{
    if (!pShape)
        return;
    // The two casts are separate tests, not alternatives: a shape that is both a control and a
    // composite is visited, and so are its children.
    if (auto* pControl = dynamic_cast<CFOWndControlShape*>(pShape))
        fn(*pControl);
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            WndControlsIn(pComposite->GetChildAt(i), fn);
}

template <class Fn>
void WndControlsOfPage(CFODataModel* pPage, const Fn& fn)
{
    if (!pPage)
        return;
    for (int i = 0; i < pPage->GetShapeCount(); ++i)
        WndControlsIn(pPage->GetShapeAt(i), fn);
}

}  // namespace

void FOCreatePageControlWindows(CFODataModel* pPage, CWnd* pParent)
{
    WndControlsOfPage(pPage, [pParent](CFOWndControlShape& s) { s.CreateControlWindow(pParent); });
}

void FODestroyPageControlWindows(CFODataModel* pPage)
{
    WndControlsOfPage(pPage, [](CFOWndControlShape& s) { s.DestroyControlWindow(); });
}

CFOWndControlShape::CFOWndControlShape(int nKind) : m_nKind(nKind)
{
    SetPropBool(P_ID_LABEL_SHOW, FALSE);
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
}

CFOWndControlShape::CFOWndControlShape(const CFOWndControlShape& other) : CFODrawShape(other), m_nKind(other.m_nKind)
{
    // The window pointer is not copied and stays null, since two shapes with one window would both
    // delete it.
    for (int i = 0; i < 4; ++i)
        m_nValues[i] = other.m_nValues[i];
}

CFOWndControlShape::~CFOWndControlShape() { DestroyControlWindow(); }

CFODrawShape* CFOWndControlShape::Copy() const { return new (std::nothrow) CFOWndControlShape(*this); }

void CFOWndControlShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar.Write(m_nValues, sizeof(m_nValues));
        ar << static_cast<LONG>(m_nKind);
    } else {
        ar.EnsureRead(m_nValues, sizeof(m_nValues));
        LONG nKind = 0;
        ar >> nKind;
        m_nKind = nKind;
    }
}

void CFOWndControlShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetCornerPoints(this, rect);
    CFODrawShape::Create(rect, strCaption);
}

BOOL CFOWndControlShape::CreateControlWindow(CWnd*) { return FALSE; }

BOOL CFOWndControlShape::DestroyControlWindow()
{
    delete m_pWindow;
    // The null makes a second call harmless, as when a page lets its windows go and the destructor
    // follows.
    m_pWindow = nullptr;
    return TRUE;
}

void CFOWndControlShape::TakeControlWindow(CWnd* pWindow)
{
    // Without this test, handing over the window already held would delete it and then keep the
    // dangling pointer.
    if (pWindow == m_pWindow)
        return;
    DestroyControlWindow();
    m_pWindow = pWindow;
}

void CFOWndControlShape::EnableControlWindow(BOOL bEnable)
{
    if (m_pWindow && m_pWindow->GetSafeHwnd())
        m_pWindow->EnableWindow(bEnable);
}

void CFOWndControlShape::OnDraw(CDC* pDC)
{
    if (m_pWindow && m_pWindow->GetSafeHwnd() && !IsVisible())
        m_pWindow->ShowWindow(SW_HIDE);
    CFODrawShape::OnDraw(pDC);
}

void CFOWndControlShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    const BOOL bWindow = m_pWindow && m_pWindow->GetSafeHwnd();
    const BOOL bVisible = IsVisible();
    if (bWindow && !bVisible)
        m_pWindow->ShowWindow(SW_HIDE);
    if (GetPointCount() > 0)
        FillPolygon(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
    if (!bWindow)
        return;
    CRect rc = GetNormalBoundRectCopy();
    // The inset is taken in logical units before the conversion, so it scales with the view: 100
    // to 300 becomes 110 to 290, and that is mapped to pixels.
    rc.DeflateRect(kWindowInset, kWindowInset);
    pDC->LPtoDP(&rc);
    // A mapping with an upward y axis swaps top and bottom; MoveWindow needs them in order.
    rc.NormalizeRect();
    m_pWindow->MoveWindow(&rc, FALSE);
    // Shown after the move, so that it does not first appear at its former place.
    if (bVisible)
        m_pWindow->ShowWindow(SW_SHOW);
}

void CFOWndControlShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->SetPolygon(GetPointArray(), GetPointCount());
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

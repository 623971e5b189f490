// The row of command icons beside the single selected shape: which icons a shape gets by its
// kind, what each icon runs, and the state menu of the menu icon.
#include "core/foviewcore.h"

#include "feedback/fofeedback.h"
#include "figures/foadvanchorshape.h"
#include "figures/fostaticshape.h"
#include "lines/foextlineshape.h"
#include "links/fobandlinkshape.h"
#include "links/foextlinkshape.h"
#include "menu.h"
#include "page/fodatamodel.h"
#include "ports/foportshape.h"
#include "proxy/visualproxy.h"
#include "shape/focompositeshape.h"
#include "support/foglobals.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <initializer_list>

namespace {

constexpr int kIcoMenu = 800;
constexpr int kIcoChoiceBase = 31050;

// Whether the array holds a string equal to the text (exact, case-sensitive).
BOOL FOStringArrayContains(const CStringArray& arStrings, const CString& strText)
{
    for (INT_PTR i = 0; i < arStrings.GetSize(); ++i)
        if (arStrings[i] == strText)
            return TRUE;
    return FALSE;
}

template <class... Kinds>
BOOL IcoIsAny(CFODrawShape* pShape)
{
    return ((dynamic_cast<Kinds*>(pShape) != nullptr) || ...);
}

// The line kinds: links, lines, dimension and anchor lines, callouts and open Bezier lines.
BOOL IcoIsLineKind(CFOViewCore& core, CFODrawShape* pShape)
{
    return FOIsKindOfClassName(pShape, "CFOLinkShape") || core.IsLineShape(pShape) || core.IsDimensionShape(pShape) ||
           core.IsCalloutShape(pShape) || core.IsBezierLineShape(pShape);
}

}  // namespace

void CFOViewCore::ShowPortMarkersFor(CFODrawShape* pShape)
{
    BuildContextIcons(pShape);
    FOInvalidateContextIcons(*this, pShape);
}

void CFOViewCore::BuildContextIcons(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    auto add = [this](std::initializer_list<int> ids) {
        for (int nId : ids)
            AddPortMarker(new CFOPortMarkerHandle(static_cast<UINT>(nId)));
    };
    add({kIcoMenu});
    if (dynamic_cast<CFOPortShape*>(pShape))
        add({31004, 31016});
    else if (IcoIsAny<CFOPNewSingleArrowShape, CFOPNewDoubleArrowShape, CFOPNewCurveLinkShape, CFOPNewLinearLinkShape,
                      CFOPCommShape, CFOPNewReverseSingleArrowShape>(pShape))
        add({31000, 31001, 31002, 31003, 31016});
    else if (IcoIsAny<CFOPExtLineShape, CFOPExtCornerLinkShape, CFOPExtLinkShape>(pShape))
        add({31000, 31001, 31002, 31003, 31015, 31016});
    else if (IcoIsLineKind(*this, pShape) || (m_bEditPoints && pShape->GetVertexEdit()) ||
             dynamic_cast<CFOStaticShape*>(pShape))
        add({31000, 31001, 31002, 31003, 31016});
    else if (dynamic_cast<CFOPTableShape*>(pShape))
        add({31005, 31006, 31007, 31008, 31009, 31010, 31011, 31012, 31013, 31014, 31020});
    else
        add({31000, 31001, 31002, 31003, 31016});
}

void CFOViewCore::ExecuteIconHandle() { ExecuteContextCommand(); }

void CFOViewCore::ShowIconHandleMenu(const CPoint& ptLogical, CFOViewCore*) { ShowStateMenu(ptLogical); }

void CFOViewCore::ExecuteContextCommand()
{
    const int nId = m_nPressedIconHandleId;
    switch (nId) {
    case kIcoMenu:
    case 30999:
    case 31016: break;
    case 31000: OnLineProperties(); break;
    case 31001: OnFillProperties(); break;
    case 31002: OnTextProperties(); break;
    case 31003: OnProtectionProperties(); break;
    case 31004: OnPortProperties(); break;
    case 31005:
    case 31006:
    case 31007:
    case 31008:
    case 31009:
    case 31010:
    case 31011:
    case 31012:
    case 31013:
    case 31014:
    case 31020: RunTableCellCommand(nId, FALSE); break;
    default: OnCustomProperties(); break;
    }
}

int CFOViewCore::ShowStateMenu(const CPoint& ptLogical)
{
    if (GetSelectionCount() != 1)
        return GetSelectionCount();
    CFODrawShape* pShape = GetFirstSelected();
    if (!pShape)
        return 0;
    IdTextArray choices;
    pShape->FillChoiceListByType(choices);
    const int nChoices = static_cast<int>(choices.size());
    if (nChoices == 0 && m_portMarkers.GetCount() <= 1)
        return 0;
    CMenu menu;
    menu.CreatePopupMenu();
    CPoint ptScreen(ptLogical);
    LPtoDPPoint(&ptScreen);
    if (CWnd* pWnd = GetCanvasWnd())
        pWnd->ClientToScreen(&ptScreen);
    CStringArray state;
    FOSplitString(pShape->GetStateString(), u"@", state);
    for (int i = 0; i < nChoices; ++i) {
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(kIcoChoiceBase + i), choices[static_cast<size_t>(i)].strName.GetString());
        if (FOStringArrayContains(state, choices[static_cast<size_t>(i)].strName))
            menu.CheckMenuItem(static_cast<UINT>(i), MF_BYPOSITION | MF_CHECKED);
    }
    if (nChoices > 0)
        menu.AppendMenu(MF_SEPARATOR);
    for (int i = 0; i < static_cast<int>(m_portMarkers.GetCount()); ++i) {
        auto* pIcon = dynamic_cast<CFOIconHandle*>(m_portMarkers.GetHandle(i));
        if (!pIcon || pIcon->GetIconId() <= static_cast<UINT>(kIcoMenu))
            continue;
        CString strText;
        FOGetVisualProxy()->GetMenuItemText(strText, pIcon->GetIconId());
        menu.AppendMenu(MF_STRING, pIcon->GetIconId(), strText.GetString());
    }
    TrackContextMenu(&menu, ptScreen, GetTopLevelHostWnd());
    menu.DestroyMenu();
    return 0;
}

void CFOViewCore::TrackContextMenu(CMenu* pMenu, const CPoint& ptScreen, CWnd* pOwner)
{
    if (pMenu && pOwner)
        pMenu->TrackPopupMenu(TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner);
}

CWnd* CFOViewCore::GetTopLevelHostWnd()
{
    CWnd* pWnd = GetCanvasWnd();
    while (pWnd && (pWnd->GetStyle() & WS_CHILD)) {
        CWnd* pParent = pWnd->GetParent();
        if (!pParent)
            break;
        pWnd = pParent;
    }
    return pWnd;
}

// Password, button and completing in-place editors, and the factory of the in-place controls.
#include "inplace/foinplacevariants.h"

#include "controls.h"
#include "inplace/focomboinplaceedit.h"
#include "inplace/fodatedropwnd.h"
#include "inplace/fomaskinplaceedit.h"
#include "inplace/fotabbedcombo.h"
#include "inplace/forichedit.h"
#include "inplace/fonumberinplaceedit.h"
#include "shape/fodrawshape.h"
#include "shape/foinplacebutton.h"
#include "wnd_p.h"

#include <QKeyEvent>

#include <cstring>

BOOL CFOPasswordInplaceEdit::Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId)
{
    return CFOInplaceEdit::Create(pParent, (dwStyle | ES_PASSWORD) & ~ES_MULTILINE, rect, nId);
}

void FOLayoutDotsButton(CFOInplaceButton* pButton, const CRect& rect)
{
    if (!pButton)
        return;
    CRect rc(rect.right - 21, rect.top + 1, rect.right, rect.bottom);
    rc.IntersectRect(&rc, &rect);
    if (rc.Width() < rect.Height() - 2)
        rc.OffsetRect(1, 0);
    pButton->SetRect(rc);
    pButton->SetText(u"..");
}

CFOButtonInplaceEdit::CFOButtonInplaceEdit(CFODrawShape* pShape)
    : CFOInplaceEdit(pShape), m_pButton(new CFOInplaceTextButton(this))
{
    AddButton(m_pButton);
}

void CFOButtonInplaceEdit::LayoutButtons(const CRect& rect) { FOLayoutDotsButton(m_pButton, rect); }

BOOL CFOCompleteInplaceEdit::Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId)
{
    if (!CFOInplaceEdit::Create(pParent, dwStyle, rect, nId))
        return FALSE;
    m_complete.AttachAutoComplete(GetEdit());
    if (auto* pSource = dynamic_cast<FOCompletionSource*>(m_pShape))
        for (int i = 0, n = pSource->GetCompletionCount(); i < n; ++i)
            m_complete.AddCandidate(pSource->GetCompletionAt(i));
    return TRUE;
}

bool CFOCompleteInplaceEdit::OnEditKey(QKeyEvent* pEvent)
{
    if (m_bPassing || !GetWindow())
        return false;
    // While the list shows, Return and Escape close it and the walking keys walk it.
    const UINT nChar = ui::VirtualKeyFromQt(pEvent->key(), static_cast<unsigned>(pEvent->modifiers()));
    if (m_complete.GetList().IsListVisible() &&
        (nChar == VK_RETURN || nChar == VK_ESCAPE || nChar == VK_UP || nChar == VK_DOWN || nChar == VK_PRIOR ||
         nChar == VK_NEXT)) {
        m_complete.HandleKey(nChar);
        return true;
    }
    return CFOInplaceEdit::OnEditKey(pEvent);
}

void CFOCompleteInplaceEdit::DefaultKey(QKeyEvent* pEvent)
{
    const UINT nChar = ui::VirtualKeyFromQt(pEvent->key(), static_cast<unsigned>(pEvent->modifiers()));
    if ((pEvent->modifiers() & Qt::ControlModifier) == 0 && m_complete.HandleKey(nChar))
        return;
    CFOInplaceEdit::DefaultKey(pEvent);
}

// ---------------------------------------------------------------------------------------
// The factory

namespace {

CFOInplaceControl* InplaceNewControl(const char* pszClassName, CFODrawShape* pShape)
{
    if (!pszClassName)
        return nullptr;
    const std::string strClass(pszClassName);
    if (strClass == "CFOInplaceEdit")
        return new CFOInplaceEdit(pShape);
    if (strClass == "CFOPasswordInplaceEdit")
        return new CFOPasswordInplaceEdit(pShape);
    if (strClass == "CFOButtonInplaceEdit")
        return new CFOButtonInplaceEdit(pShape);
    if (strClass == "CFOCompleteInplaceEdit")
        return new CFOCompleteInplaceEdit(pShape);
    if (strClass == "CFOMaskInplaceEdit")
        return new CFOMaskInplaceEdit(pShape);
    if (strClass == "CFODateInplaceEdit")
        return new CFODateInplaceEdit(pShape);
    if (strClass == "CFONumberInplaceEdit")
        return new CFONumberInplaceEdit(pShape);
    if (strClass == "CFOCalcInplaceEdit")
        return new CFOCalcInplaceEdit(pShape);
    if (strClass == "CFOSpinInplaceEdit")
        return new CFOSpinInplaceEdit(pShape);
    if (strClass == "CFOComboInplaceEdit")
        return new CFOComboInplaceEdit(pShape, 2236, 0);
    if (strClass == "CFOTabbedComboInplaceEdit")
        return new CFOTabbedComboInplaceEdit(pShape, 2237);
    if (strClass == "CFORichEditControl")
        return new CFORichEditControl(pShape);
    if (strClass == "CFOListBoxInplaceControl")
        return new CFOListBoxInplaceControl(pShape);
    if (strClass == "CFOInplaceButtonControl")
        return new CFOInplaceButtonControl(pShape);
    return nullptr;
}

void InplaceSendKillFocus(CWnd* pCanvasWnd, CWnd* pNewFocus)
{
    if (pCanvasWnd && pCanvasWnd->IsWindow())
        pCanvasWnd->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(pNewFocus ? pNewFocus->GetSafeHwnd() : nullptr));
}

}  // namespace

void FOInstallInplaceControls()
{
    FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    hooks.pfnCreateInplaceControl = &InplaceNewControl;
    hooks.pfnSendKillFocus = &InplaceSendKillFocus;
    FOInstallDateDropWindows();
}

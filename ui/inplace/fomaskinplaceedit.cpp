// The masked and date in-place editors.
#include "inplace/fomaskinplaceedit.h"
#include "afxjoints.h"

#include "commdlg.h"
#include "controls.h"
#include "format/fomaskdata.h"
#include "oledata.h"
#include "shape/fodrawshape.h"
#include "shape/foinplacebutton.h"
#include "wnd_p.h"

#include <QKeyEvent>

#include <climits>

namespace {

void MaskDefaultBeep(UINT nType) { MessageBeep(nType); }

}  // namespace

CFOMaskInplaceEdit::BeepFn& CFOMaskInplaceEdit::BeepHook()
{
    static BeepFn s_pfn = &MaskDefaultBeep;
    return s_pfn;
}
AFX_JOINT("BeepHook", CFOMaskInplaceEdit::BeepHook() == &MaskDefaultBeep);

UINT CFOMaskInplaceEdit::GetMaskClipboardFormat()
{
    static const UINT s_nFormat = RegisterClipboardFormat(kFOMaskClipboardFormatName);
    return s_nFormat;
}

CFOMaskInplaceEdit::CFOMaskInplaceEdit(CFODrawShape* pShape, CRuntimeClass* pMaskClass) : CFOInplaceEdit(pShape)
{
    // No prompt text of its own: the mask shows its prompt characters.
    m_strPrompt.Empty();
    CObject* pObject = (pMaskClass ? pMaskClass : RUNTIME_CLASS(CFOMaskData))->CreateObject();
    if (auto* pMask = dynamic_cast<CFOMaskData*>(pObject))
        m_pMask.reset(pMask);
    else
        delete pObject;
}

CFOMaskInplaceEdit::~CFOMaskInplaceEdit() = default;

BOOL CFOMaskInplaceEdit::Create(CWnd* pParent, DWORD dwStyle, const CRect& rect, UINT nId)
{
    if (!m_pMask)
        m_pMask = std::make_unique<CFOMaskData>();
    if (!CFOInplaceEdit::Create(pParent, dwStyle & ~ES_MULTILINE, rect, nId))
        return FALSE;
    m_bPromptShown = FALSE;
    ShowPromptLook(false);
    return TRUE;
}

void CFOMaskInplaceEdit::SetMask(const CString& strMask, const CString& strPrompt, int nMaxLength)
{
    m_pMask->ClearMask();
    m_pMask->SetPromptChar(strPrompt, FALSE);
    m_pMask->SetMask(strMask);
    m_pMask->SetMaxLength(INT_MAX);
    if (nMaxLength > 0)
        m_pMask->SetMaxLength(nMaxLength);
}

CString CFOMaskInplaceEdit::WindowText()
{
    CString strText;
    if (GetWindow())
        m_pEdit->GetWindowText(strText);
    return strText;
}

void CFOMaskInplaceEdit::UpdateWindowText(const TCHAR* pszText)
{
    if (pszText)
        m_pMask->SetWholeText(pszText, -1, FALSE);
    CString strShown;
    m_pMask->GetInputText(strShown, 0, -1);
    if (GetWindow()) {
        m_pEdit->SetWindowText(strShown);
        // A new text leaves the caret at its start, as an edit control does: typing then goes
        // to the first input position.
        m_pEdit->SetSel(0, 0, TRUE);
    }
    SetModified(TRUE);
}

void CFOMaskInplaceEdit::GetMaskSelection(int& nStart, int& nEnd)
{
    GetSel(nStart, nEnd);
    const bool bCaret = nStart == nEnd;
    nStart = m_pMask->MapPositionBack(nStart);
    nEnd = bCaret ? nStart : m_pMask->MapPositionBack(nEnd);
}

void CFOMaskInplaceEdit::SetMaskSelection(int nStart, int nEnd, BOOL bNoScroll)
{
    if (!GetWindow())
        return;
    m_pEdit->SetSel(m_pMask->MapPosition(nStart), m_pMask->MapPosition(nEnd), bNoScroll);
    if (!bNoScroll)
        m_pEdit->ScrollCaret();
}

void CFOMaskInplaceEdit::NotifyChange()
{
    CWnd* pParent = GetWindow() ? m_pEdit->GetParent() : nullptr;
    if (pParent && pParent->IsWindow())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(m_pEdit->GetSafeHwnd()));
}

void CFOMaskInplaceEdit::UpdateAndPlace(int nCaret)
{
    UpdateWindowText(nullptr);
    NotifyChange();
    SetMaskSelection(nCaret, nCaret);
}

void CFOMaskInplaceEdit::RestoreFromWindow() { m_pMask->SetWholeText(WindowText(), -1, FALSE); }

void CFOMaskInplaceEdit::GetText(CString& strText) { m_pMask->GetInputText(strText, 0, -1); }

BOOL CFOMaskInplaceEdit::SetText(const CString& strText)
{
    if (!GetWindow())
        return FALSE;
    if (!m_bActive)
        SetActive(TRUE);
    if (!ValidateText(strText))
        return FALSE;
    UpdateWindowText(strText);
    return TRUE;
}

BOOL CFOMaskInplaceEdit::GetSelectedText(CString& strText)
{
    const CString strAll = WindowText();
    if (!m_bActive) {
        CFOInplaceControl::GetText(strText);
        return FALSE;
    }
    int nStart = 0, nEnd = 0;
    GetSel(nStart, nEnd);
    if (nEnd < 0)
        nEnd = strAll.GetLength();
    if (nStart == nEnd) {
        strText = strAll;
        return FALSE;
    }
    strText = strAll.Mid(nStart, nEnd - nStart);
    return TRUE;
}

BOOL CFOMaskInplaceEdit::Copy()
{
    if (!GetWindow())
        return FALSE;
    int nStart = 0, nEnd = 0;
    if (m_bActive)
        GetMaskSelection(nStart, nEnd);
    else
        nEnd = m_pMask->GetInputCount();
    // A caret has no entered characters to give (an end of -1 would read to the end).
    CString strEntered;
    if (nEnd > nStart)
        m_pMask->GetEnteredText(strEntered, nStart, nEnd - 1, TRUE);
    CString strShown;
    GetSelectedText(strShown);
    if (!OpenClipboard(m_pEdit->GetSafeHwnd()))
        return FALSE;
    EmptyClipboard();
    BOOL bDone = FALSE;
    if (!strEntered.IsEmpty())
        bDone = PutClipboardText(GetMaskClipboardFormat(), strEntered);
    if (!strShown.IsEmpty())
        bDone = PutClipboardText(CF_UNICODETEXT, strShown) || bDone;
    CloseClipboard();
    return bDone;
}

BOOL CFOMaskInplaceEdit::Cut()
{
    if (!Copy())
        return FALSE;
    ReplaceSelection(u"");
    return TRUE;
}

BOOL CFOMaskInplaceEdit::CanPaste() { return IsClipboardFormatAvailable(GetMaskClipboardFormat()); }

BOOL CFOMaskInplaceEdit::Paste()
{
    if (!m_bActive || !GetWindow() || !OpenClipboard(m_pEdit->GetSafeHwnd()))
        return FALSE;
    // Data from another program: entered characters no longer than the mask has positions,
    // text no longer than the edit takes.
    CString strText;
    BOOL bRaw = FALSE;
    BOOL bText = FALSE;
    if (IsClipboardFormatAvailable(GetMaskClipboardFormat())) {
        bRaw = TRUE;
        bText = ReadClipboardText(GetMaskClipboardFormat(), m_pMask->GetInputCount(), strText);
    } else {
        bText = ReadClipboardText(CF_UNICODETEXT, static_cast<int>(m_pEdit->GetLimitText()), strText);
    }
    CloseClipboard();
    if (!bText)
        return FALSE;
    m_bRawPaste = bRaw;
    ReplaceSelection(strText);
    m_bRawPaste = 0;
    return TRUE;
}

void CFOMaskInplaceEdit::ReplaceSelection(const CString& strText)
{
    if (!m_bActive || !GetWindow())
        return;
    int nStart = 0, nEnd = 0;
    GetMaskSelection(nStart, nEnd);
    const bool bSel = nStart != nEnd;
    const int a = m_pMask->NextInputPos(nStart - 1);
    if (a == -1 || (bSel && a >= nEnd))
        return;
    auto removeSelection = [&] {
        if (bSel)
            m_pMask->DeleteRange(nEnd, nStart);
    };
    if (strText.IsEmpty()) {
        removeSelection();
        UpdateAndPlace(a);
        return;
    }
    if (!m_bRawPaste) {
        removeSelection();
        const int nNext = m_pMask->SetWholeText(strText, a, TRUE);
        if (nNext >= 0 && m_pMask->IsInputValid()) {
            UpdateAndPlace(nNext);
            return;
        }
        RestoreFromWindow();
    }
    removeSelection();
    const int nNext = m_pMask->SetInputText(strText, a, TRUE);
    // Every character must have found an input position; a partial take is a failure.
    int nTaken = 0;
    for (int i = a; nNext >= 0 && i < nNext; ++i)
        nTaken += m_pMask->IsLiteral(i) ? 0 : 1;
    if (nNext < 0 || nTaken < strText.GetLength() || !m_pMask->IsInputValid()) {
        RestoreFromWindow();
        return;
    }
    UpdateAndPlace(nNext);
}

void CFOMaskInplaceEdit::OnEditMouseRelease()
{
    if (!GetWindow())
        return;
    int nStart = 0, nEnd = 0;
    GetMaskSelection(nStart, nEnd);
    if (nStart != nEnd)
        return;
    const int nSnap = m_pMask->GetCaretPos(nStart);
    if (nSnap > nStart)
        SetMaskSelection(nSnap, nSnap, TRUE);
}

void CFOMaskInplaceEdit::OnMaskChar(UINT nChar, bool bCtrl)
{
    if (!m_bActive || (GetStyle() & ES_READONLY) || nChar == 8)
        return;
    if (bCtrl) {
        switch (nChar) {
        case 3:
            Copy();
            return;
        case 22:
            Paste();
            return;
        case 24:
            Cut();
            return;
        default:
            OfferToCanvas(WM_CHAR, nChar, 0);
            return;
        }
    }
    if (nChar < 32) {
        if (nChar != 13 && nChar != 10)
            OfferToCanvas(WM_CHAR, nChar, 0);
        return;
    }
    int nStart = 0, nEnd = 0;
    GetMaskSelection(nStart, nEnd);
    const bool bSel = nStart != nEnd;
    const int a = m_pMask->NextInputPos(nStart - 1);
    if (a == -1 || (bSel && a >= nEnd)) {
        BeepHook()(MB_ICONWARNING);
        return;
    }
    CString strChar;
    strChar += static_cast<TCHAR>(nChar);
    if (!m_pMask->IsValidChar(a, strChar))
        return;
    int nCaret = a + 1;
    if (m_bInsert) {
        if (bSel)
            m_pMask->DeleteRange(nEnd, a);
        int nNext = a + 1;
        if (!m_pMask->InsertChar(a, strChar, nNext)) {
            if (bSel)
                UpdateAndPlace(a);
            return;
        }
    } else {
        if (bSel && nEnd > a + 1)
            m_pMask->DeleteRange(nEnd, a + 1);
        m_pMask->SetInputText(strChar, a, FALSE);
    }
    UpdateAndPlace(nCaret);
}

bool CFOMaskInplaceEdit::OnEditKey(QKeyEvent* pEvent)
{
    if (m_bPassing || !GetWindow())
        return false;
    const auto mods = pEvent->modifiers();
    const UINT nChar = ui::VirtualKeyFromQt(pEvent->key(), static_cast<unsigned>(mods));
    const bool bCtrl = (mods & Qt::ControlModifier) != 0;
    const bool bShift = (mods & Qt::ShiftModifier) != 0;
    std::weak_ptr<int> alive = m_pAlive;
    CWnd* pOwner = m_pEdit->GetParent();

    if (nChar == VK_ESCAPE || nChar == VK_RETURN) {
        const LRESULT nMay =
            pOwner ? pOwner->SendMessage(FO_WM_MASKEDIT_QUERYEND, nChar == VK_ESCAPE ? 1 : 0, 0) : 0;
        if (alive.expired())
            return true;
        if (nMay) {
            if (!IsShapeMultiLine())
                NotifyOwnerEnter();
            return true;
        }
        if (nChar == VK_RETURN && !IsShapeMultiLine()) {
            NotifyOwnerEnter();
            return true;
        }
    }
    if (nChar == VK_SHIFT || nChar == VK_CONTROL)
        return false;
    if (bCtrl) {
        UINT nCode = 0;
        if (nChar >= 'A' && nChar <= 'Z')
            nCode = nChar - 'A' + 1;
        if (nCode == 3 || nCode == 22 || nCode == 24) {
            OnMaskChar(nCode, true);
            return true;
        }
        OfferToCanvas(WM_KEYDOWN, nChar, 0);
        return true;
    }
    if (!m_bActive)
        return true;

    int nStart = 0, nEnd = 0;
    GetMaskSelection(nStart, nEnd);
    const bool bSel = nStart != nEnd;
    const int nCount = m_pMask->GetInputCount();
    auto toCanvas = [&] {
        OfferToCanvas(WM_KEYDOWN, nChar, 0);
        return true;
    };
    switch (nChar) {
    case VK_BACK:
        if (!bSel) {
            const int p = m_pMask->PrevInputPos(nStart);
            if (p == -1)
                return true;
            m_pMask->DeleteRange(nStart, p);
            UpdateAndPlace(p);
        } else {
            m_pMask->DeleteRange(nEnd, nStart);
            int nCaret = m_pMask->NextInputPos(nStart - 1);
            if (nCaret == -1)
                nCaret = m_pMask->PrevInputPos(nCaret);
            UpdateAndPlace(nCaret);
        }
        return true;
    case VK_DELETE:
        if (!bSel) {
            int b = m_pMask->NextInputPos(nStart);
            if (b == -1)
                b = nStart + 1;
            if (nStart >= b || b > nCount)
                return true;
            m_pMask->DeleteRange(b, nStart);
            UpdateAndPlace(nStart);
        } else if (bShift) {
            Cut();
        } else {
            ReplaceSelection(u"");
        }
        return true;
    case VK_HOME:
        if (bShift)
            SetMaskSelection(0, nStart);
        else
            SetMaskSelection(m_pMask->NextInputPos(-1), m_pMask->NextInputPos(-1));
        return true;
    case VK_END:
        if (bShift) {
            SetMaskSelection(nStart, nCount);
        } else {
            const int p = m_pMask->GetCaretPos(nCount);
            SetMaskSelection(p, p);
        }
        return true;
    case VK_LEFT:
        if (bSel || bShift) {
            if (bShift) {
                DefaultKey(pEvent);
            } else {
                const int p = m_pMask->PrevInputPos(nStart + 1);
                SetMaskSelection(p, p);
            }
            return true;
        }
        if (nStart == 0)
            return toCanvas();
        if (const int p = m_pMask->PrevInputPos(nStart); p != -1)
            SetMaskSelection(p, p);
        return true;
    case VK_RIGHT:
        if (bSel || bShift) {
            if (bShift) {
                DefaultKey(pEvent);
            } else {
                const int p = m_pMask->NextInputPos(nEnd - 1);
                SetMaskSelection(p, p);
            }
            return true;
        }
        if (nStart >= nCount)
            return toCanvas();
        {
            int p = m_pMask->NextInputPos(nStart);
            if (p == -1)
                p = m_pMask->GetCaretPos(nCount);
            SetMaskSelection(p, p);
        }
        return true;
    case VK_UP:
    case VK_DOWN:
        // One line: always at the edge.
        return toCanvas();
    case VK_INSERT:
        if (bShift) {
            Paste();
            return true;
        }
        m_bInsert = !m_bInsert;
        DefaultKey(pEvent);
        return true;
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
        return toCanvas();
    default:
        if (nChar >= VK_F1 && nChar <= VK_F1 + 23)
            return toCanvas();
        break;
    }
    const QString strTyped = pEvent->text();
    if (!strTyped.isEmpty()) {
        for (const QChar c : strTyped) {
            OnMaskChar(c.unicode(), false);
            if (alive.expired())
                break;
        }
        return true;
    }
    DefaultKey(pEvent);
    return true;
}

// ---------------------------------------------------------------------------------------
// The date editor

CFODateInplaceEdit::CFODateInplaceEdit(CFODrawShape* pShape)
    : CFOMaskInplaceEdit(pShape), m_pButton(new CFOInplaceIconButton(this))
{
    SetMask(u"####/##/##", u"-", 10);
    AddButton(m_pButton);
}

void CFODateInplaceEdit::LayoutButtons(const CRect& rect)
{
    CRect rc(rect.right - 21, rect.top + 1, rect.right, rect.bottom);
    rc.IntersectRect(&rc, &rect);
    if (rc.Width() < rect.Height() - 2)
        rc.OffsetRect(1, 0);
    m_pButton->SetRect(rc);
    m_pButton->SetText(u"..");
}

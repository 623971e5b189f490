// The image buttons.
#include "controls/imagebutton.h"

#include "controls/fomemdc.h"
#include "dc/fodc.h"
#include "gdiicon.h"
#include "resource.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QPushButton>

#include <algorithm>

IMPLEMENT_DYNAMIC(CImageButton, CButton)

namespace {
constexpr DWORD kFbMultiLine = 0x00002000;  // BS_MULTILINE
}  // namespace

BOOL CImageButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_PUSHBUTTON, rect, pParentWnd, nID))
        return FALSE;
    ApplyLook();
    return TRUE;
}

BOOL CImageButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    ApplyLook();
    return TRUE;
}

void CImageButton::SetIconId(UINT nIconId)
{
    m_nIconId = nIconId;
    m_hIcon = nIconId ? AfxLoadIcon(nIconId) : nullptr;
    ApplyLook();
}

void CImageButton::ApplyLook()
{
    auto* b = qobject_cast<QPushButton*>(GetWidget());
    if (!b)
        return;
    b->setFlat(true);
    b->setAttribute(Qt::WA_Hover, true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setIcon(m_hIcon ? *static_cast<const QIcon*>(m_hIcon) : QIcon());
    b->setIconSize(QSize(m_sizeIcon.cx, m_sizeIcon.cy));
}

// What the flat image button takes from its widget: the pointer coming and going, the focus
// leaving, and the Space and Return keys.
class CFOFlatImageButton::Filter : public QObject {
public:
    explicit Filter(CFOFlatImageButton* pButton) : m_pButton(pButton) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::Enter:
            if (m_pButton->m_hCursor)
                ::SetCursor(m_pButton->m_hCursor);
            m_pButton->SetHot(TRUE, m_pButton->m_bPressedLook);
            return false;
        case QEvent::Leave:
        case QEvent::FocusOut:
            m_pButton->SetHot(FALSE, FALSE);
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const int k = ke->key();
            if (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter)
                return false;
            if (ke->isAutoRepeat())
                return true;
            const UINT nKey = k == Qt::Key_Space ? VK_SPACE : VK_RETURN;
            m_pButton->OnButtonKey(ev->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, nKey);
            return true;
        }
        default:
            return false;
        }
    }

private:
    CFOFlatImageButton* m_pButton;
};

CFOFlatImageButton::CFOFlatImageButton() : m_crBack(FOGetGlobalResources().m_crBtnFace)
{
    LOGFONT lf{};
    if (CFont* pUi = FOGetGlobalResources().m_fontGUI.get())
        pUi->GetLogFont(&lf);
    m_strFace = CString(lf.lfFaceName);
    m_nFontHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

CFOFlatImageButton::~CFOFlatImageButton()
{
    if (QWidget* w = GetWidget(); w && m_pFilter)
        w->removeEventFilter(m_pFilter);
    delete m_pFilter;
    delete m_pBackBrush;
    delete m_pCaptionFont;
    if (m_hCursor && GetCapture() == this)
        ReleaseCapture();
}

BOOL CFOFlatImageButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    Attached();
    return TRUE;
}

BOOL CFOFlatImageButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    // A template button that is not owner-drawn keeps its own drawing.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    Attached();
    return TRUE;
}

void CFOFlatImageButton::Attached()
{
    if (QWidget* w = GetWidget(); w && !m_pFilter) {
        m_pFilter = new Filter(this);
        w->installEventFilter(m_pFilter);
        w->setFocusPolicy(Qt::StrongFocus);
    }
    OnAttached();
    Redraw();
}

void CFOFlatImageButton::Redraw()
{
    if (GetSafeHwnd())
        Invalidate(FALSE);
    if (QWidget* w = GetWidget())
        w->update();
}

void CFOFlatImageButton::SetHot(BOOL bHot, BOOL bPressedLook)
{
    if ((m_bHot != 0) == (bHot != 0) && (m_bPressedLook != 0) == (bPressedLook != 0))
        return;
    m_bHot = bHot ? 1 : 0;
    m_bPressedLook = bPressedLook ? 1 : 0;
    Redraw();
}

BOOL CFOFlatImageButton::OnButtonKey(UINT message, UINT nKey)
{
    if (nKey != VK_SPACE && nKey != VK_RETURN)
        return FALSE;
    if (!IsWindowEnabled() || !IsWindowVisible())
        return TRUE;
    if (nKey == VK_SPACE && message == WM_KEYDOWN) {
        SetCapture();
        SetHot(TRUE, TRUE);
    } else if ((nKey == VK_SPACE && message == WM_KEYUP) || (nKey == VK_RETURN && message == WM_KEYDOWN)) {
        if (GetCapture() == this)
            ReleaseCapture();
        SetHot(FALSE, FALSE);
        if (nKey == VK_SPACE)
            OnSpaceUp();
    }
    return TRUE;
}

BOOL CFOFlatImageButton::PreTranslateMessage(MSG* pMsg)
{
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && OnButtonKey(pMsg->message, static_cast<UINT>(pMsg->wParam)))
        return TRUE;
    return CButton::PreTranslateMessage(pMsg);
}

void CFOFlatImageButton::SetCursorId(UINT nCursorId)
{
    m_hCursor = nCursorId ? AfxLoadCursor(nCursorId, FALSE) : nullptr;
}

BOOL CFOFlatImageButton::SetIconFromResource(int cx, int cy, UINT nIconId, BOOL bRedraw)
{
    HICON hIcon = nIconId ? AfxLoadIcon(nIconId) : nullptr;
    if (!hIcon) {
        m_hIcon = nullptr;
        m_bIconSet = 0;
        if (bRedraw)
            Redraw();
        return FALSE;
    }
    return SetIcon(cx, cy, hIcon, bRedraw);
}

BOOL CFOFlatImageButton::SetIcon(int cx, int cy, HICON hIcon, BOOL bRedraw)
{
    // Icons of the resource layer live for the run: nothing to destroy.
    m_hIcon = hIcon;
    m_bIconSet = hIcon != nullptr;
    m_nIconWidth = cx;
    m_nIconHeight = cy;
    if (bRedraw)
        Redraw();
    return m_bIconSet;
}

void CFOFlatImageButton::WrapText(CDC* pDC, const CString& strText, const CRect& rc, CStringArray& lines)
{
    lines.RemoveAll();
    if (!m_bMultiLine && !(GetStyle() & kFbMultiLine)) {
        lines.Add(strText);
        return;
    }
    CString strLine;
    int nStart = 0;
    while (nStart <= strText.GetLength()) {
        int nSpace = strText.Find(u' ', nStart);
        const CString strWord = nSpace < 0 ? strText.Mid(nStart) : strText.Mid(nStart, nSpace - nStart);
        const CString strTry = strLine.IsEmpty() ? strWord : strLine + u" " + strWord;
        if (!strLine.IsEmpty() && pDC->GetTextExtent(strTry).cx > rc.Width()) {
            lines.Add(strLine);
            strLine = strWord;
        } else {
            strLine = strTry;
        }
        if (nSpace < 0)
            break;
        nStart = nSpace + 1;
    }
    lines.Add(strLine);
}

CSize CFOFlatImageButton::MeasureLines(CDC* pDC, const CStringArray& lines)
{
    CSize sz(0, 0);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const CSize ext = pDC->GetTextExtent(lines[i]);
        sz.cx = std::max(sz.cx, ext.cx);
        sz.cy += ext.cy;
    }
    return sz;
}

CSize CFOFlatImageButton::CalcContentSize()
{
    CClientDC dc(this);
    PrepareDC(&dc);
    CStringArray lines;
    CRect rc;
    GetClientRect(&rc);
    WrapText(&dc, GetWindowText(), rc, lines);
    const CSize szText = MeasureLines(&dc, lines);
    RestoreDC(&dc);
    const int cxImage = HasIcon() ? m_nIconWidth + 4 : 0;
    return CSize(cxImage + szText.cx + 2 * m_nMargin + 2, std::max<LONG>(HasIcon() ? m_nIconHeight : 0, szText.cy) + 2 * m_nMargin + 2);
}

void CFOFlatImageButton::SizeToContent()
{
    const CSize sz = CalcContentSize();
    SetWindowPos(nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CBrush* CFOFlatImageButton::CreateBackBrush(CDC*)
{
    auto* p = new CBrush;
    p->CreateSolidBrush(m_crBack);
    return p;
}

CFont* CFOFlatImageButton::CreateCaptionFont(CDC* pDC)
{
    LOGFONT lf{};
    const std::u16string face(m_strFace.GetString(), static_cast<size_t>(m_strFace.GetLength()));
    std::copy_n(face.begin(), std::min<size_t>(face.size(), std::size(lf.lfFaceName) - 1), lf.lfFaceName);
    lf.lfHeight = m_nFontHeight > 0 ? -m_nFontHeight
                                    : -static_cast<LONG>(m_fPointSize * (pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96) / 72.0f + 0.5f);
    lf.lfWeight = m_nWeight;
    lf.lfItalic = static_cast<BYTE>(m_bItalic);
    lf.lfUnderline = static_cast<BYTE>(m_bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(m_bStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    auto* p = new CFont;
    p->CreateFontIndirect(&lf);
    return p;
}

CRect CFOFlatImageButton::GetContentRect(CDC*, const CRect& rc)
{
    CRect r = rc;
    r.DeflateRect(m_nMargin, m_nMargin);
    return r;
}

void CFOFlatImageButton::CalcTextRect(CDC*, const CRect& rc, CRect& rcImage, CRect& rcText)
{
    CRect r = rc;
    r.DeflateRect(1, 1);
    if (!HasIcon()) {
        rcImage.SetRectEmpty();
        rcText = r;
        return;
    }
    const int y = r.top + (r.Height() - m_nIconHeight) / 2;
    rcImage = CRect(r.left, y, r.left + m_nIconWidth, y + m_nIconHeight);
    rcText = CRect(rcImage.right + 4, r.top, r.right, r.bottom);
}

void CFOFlatImageButton::DrawContent(CDC* pDC, const CRect& rcText, BOOL)
{
    if (HasIcon()) {
        CRect rcImage, rcDummy;
        CalcTextRect(pDC, m_rcLastContent, rcImage, rcDummy);
        DrawIconEx(pDC, rcImage.left, rcImage.top, m_hIcon, m_nIconWidth, m_nIconHeight);
    }
    const UINT nHorz = m_nHorzAlign == 1 ? DT_CENTER : m_nHorzAlign == 2 ? DT_RIGHT : DT_LEFT;
    const UINT nVert = m_nVertAlign == 0 ? DT_TOP : m_nVertAlign == 2 ? DT_BOTTOM : DT_VCENTER;
    CRect r = rcText;
    pDC->DrawText(GetWindowText(), &r, DT_SINGLELINE | nHorz | nVert);
}

void CFOFlatImageButton::DrawBackground(CDC* pDC, const CRect& rc, UINT nState)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    CRect r = rc;
    if (nState & ODS_SELECTED) {
        FODrawHalftoneRect(pDC, r);
        pDC->Draw3dRect(&r, g.m_crWindowFrame, g.m_crBtnHilite);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, g.m_crBtnShadow, g.m_crBtnFace);
        return;
    }
    if (!m_pBackBrush)
        m_pBackBrush = CreateBackBrush(pDC);
    pDC->FillRect(&r, m_pBackBrush);
    pDC->Draw3dRect(&r, g.m_crBtnHilite, g.m_crWindowFrame);
    r.DeflateRect(1, 1);
    pDC->Draw3dRect(&r, g.m_crBtnFace, g.m_crBtnShadow);
}

void CFOFlatImageButton::DrawDisabled(CDC* pDC, int nWidth, int nHeight) { FODrawEmbossed(pDC, nWidth, nHeight); }

void CFOFlatImageButton::PrepareDC(CDC* pDC)
{
    m_nSavedDC = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (!m_pBackBrush)
        m_pBackBrush = CreateBackBrush(pDC);
    pDC->SelectObject(m_pBackBrush);
    pDC->SetBkColor(m_crBack);
    delete m_pCaptionFont;
    m_pCaptionFont = CreateCaptionFont(pDC);
    pDC->SelectObject(m_pCaptionFont);
    pDC->SetTextColor(GetCaptionColor());
}

void CFOFlatImageButton::RestoreDC(CDC* pDC)
{
    pDC->RestoreDC(m_nSavedDC);
    delete m_pCaptionFont;
    m_pCaptionFont = nullptr;
}

void CFOFlatImageButton::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis ? lpDis->hDC : nullptr;
    if (!pDC)
        return;
    // The whole paint goes through an off-screen copy pre-filled with the face colour.
    CFOButtonMemDC dc(pDC, &lpDis->rcItem, FOGetGlobalResources().m_crBtnFace);
    CDC* pTo = dc.IsValid() ? static_cast<CDC*>(&dc) : pDC;
    PrepareDC(pTo);
    const CRect rcItem = lpDis->rcItem;
    const CRect rcContent = GetContentRect(pTo, rcItem);
    CRect rcImage, rcText;
    CalcTextRect(pTo, rcContent, rcImage, rcText);
    DrawBackground(pTo, rcItem, lpDis->itemState);
    m_rcLastContent = rcContent;
    if (lpDis->itemState & ODS_FOCUS)
        DrawFocus(pTo, rcContent);
    if (lpDis->itemState & ODS_SELECTED)
        rcText.OffsetRect(1, 1);
    const BOOL bDisabled = (lpDis->itemState & ODS_DISABLED) != 0;
    DrawContent(pTo, rcText, bDisabled);
    if (bDisabled)
        DrawDisabled(pTo, rcItem.Width(), rcItem.Height());
    RestoreDC(pTo);
}

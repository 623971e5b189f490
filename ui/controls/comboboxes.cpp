// The auto-width and flat combo boxes.
#include "controls/comboboxes.h"

#include "controls/fomemdc.h"
#include "gdiobj.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNAMIC(CAutoWidthComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CFOPFlatComboBox, CComboBox)

int CAutoWidthComboBox::AddString(LPCTSTR lpszString)
{
    const int nIndex = CComboBox::AddString(lpszString);
    FitDropWidth();
    return nIndex;
}

int CAutoWidthComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    const int nNew = CComboBox::InsertString(nIndex, lpszString);
    FitDropWidth();
    return nNew;
}

int CAutoWidthComboBox::DeleteString(UINT nIndex)
{
    const int nLeft = CComboBox::DeleteString(nIndex);
    FitDropWidth();
    return nLeft;
}

void CAutoWidthComboBox::ResetContent()
{
    CComboBox::ResetContent();
    FitDropWidth();
}

BOOL CAutoWidthComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    WatchDropDown();
    FitDropWidth();
    return TRUE;
}

namespace {

// Measures the list just before the box drops it down (click, F4, Alt+Down, and the space bar
// of a box without an edit field).
class AutoWidthDropFilter : public QObject {
public:
    AutoWidthDropFilter(CAutoWidthComboBox* pBox, QObject* pParent) : QObject(pParent), m_pBox(pBox) {}

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress) {
            m_pBox->OnDropDown();
        } else if (ev->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            auto* c = qobject_cast<QComboBox*>(obj);
            if (ke->key() == Qt::Key_F4 || ((ke->modifiers() & Qt::AltModifier) && ke->key() == Qt::Key_Down) ||
                (ke->key() == Qt::Key_Space && c && !c->isEditable()))
                m_pBox->OnDropDown();
        }
        return false;
    }

private:
    CAutoWidthComboBox* m_pBox;
};

}  // namespace

BOOL CAutoWidthComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    WatchDropDown();
    return TRUE;
}

void CAutoWidthComboBox::WatchDropDown()
{
    if (QWidget* w = GetWidget())
        w->installEventFilter(new AutoWidthDropFilter(this, w));
}

void CAutoWidthComboBox::OnDropDown() { FitDropWidth(); }

int CAutoWidthComboBox::MeasureDropWidth() const
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return 0;
    // Every item's text plus a scroll bar's width, the widest of them, plus the width of "0"
    // as a margin, in the box's own font.
    const QFontMetrics fm(c->font());
    const int s = GetSystemMetrics(SM_CXVSCROLL);
    int nWidest = 0;
    for (int i = 0; i < c->count(); ++i)
        nWidest = std::max(nWidest, fm.horizontalAdvance(c->itemText(i)) + s);
    return nWidest + fm.horizontalAdvance(QStringLiteral("0"));
}

void CAutoWidthComboBox::FitDropWidth()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c)
        return;
    c->view()->setMinimumWidth(MeasureDropWidth());
}

int CAutoWidthComboBox::GetDroppedWidth() const
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    return c ? std::max(c->width(), c->view()->minimumWidth()) : 0;
}

// What the flat combo box takes from its widget: its paint, the pointer coming and going, focus
// and the left button.
class CFOPFlatComboBox::Filter : public QObject {
public:
    explicit Filter(CFOPFlatComboBox* pBox) : m_pBox(pBox) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || !m_pBox->m_bFlat)
            return false;
        switch (ev->type()) {
        case QEvent::Paint: {
            CDC dc;
            CBitmap bmp;
            if (!dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(w->width(), w->height(), 1, 32, nullptr))
                return false;
            CBitmap* pOld = dc.SelectObject(&bmp);
            m_pBox->PaintFlat(&dc);
            dc.SelectObject(pOld);
            QPainter p(w);
            if (const QImage* img = bmp.GetImage())
                p.drawImage(0, 0, *img);
            return true;
        }
        case QEvent::Enter:
        case QEvent::HoverMove:
            // The pointer over the box: the timer watches it until it leaves.
            m_pBox->SetTimer(kHoverTimer, 10);
            m_pBox->OnTimer(kHoverTimer);
            return false;
        case QEvent::Leave:
            m_pBox->OnTimer(kHoverTimer);
            return false;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            m_pBox->m_bHasFocus = ev->type() == QEvent::FocusIn;
            m_pBox->Redraw();
            return false;
        case QEvent::MouseButtonPress:
            m_pBox->m_bButtonDown = 1;
            return false;
        case QEvent::MouseButtonRelease:
            m_pBox->m_bButtonDown = 0;
            m_pBox->Redraw();
            return false;
        default:
            return false;
        }
    }

private:
    CFOPFlatComboBox* m_pBox;
};

CFOPFlatComboBox::CFOPFlatComboBox() = default;

CFOPFlatComboBox::~CFOPFlatComboBox()
{
    if (QWidget* w = GetWidget(); w && m_pFilter)
        w->removeEventFilter(m_pFilter);
    delete m_pFilter;
}

BOOL CFOPFlatComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    Attach();
    return TRUE;
}

BOOL CFOPFlatComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    Attach();
    return TRUE;
}

void CFOPFlatComboBox::Attach()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!c || m_pFilter)
        return;
    m_pFilter = new Filter(this);
    c->installEventFilter(m_pFilter);
    c->setAttribute(Qt::WA_Hover, true);
    QObject::connect(c, &QComboBox::editTextChanged, c, [this] { OnEditUpdate(); });
}

void CFOPFlatComboBox::Redraw()
{
    if (QWidget* w = GetWidget())
        w->update();
}

BOOL CFOPFlatComboBox::IsMouseOver() const
{
    QWidget* w = GetWidget();
    return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(QCursor::pos())) && w->underMouse();
}

int CFOPFlatComboBox::GetDrawnState() const
{
    return m_bHasFocus || IsMouseOver() ? 2 : 1;
}

void CFOPFlatComboBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CComboBox::OnTimer(nIDEvent);
        return;
    }
    if (!m_bFlat) {
        KillTimer(kHoverTimer);
        return;
    }
    if (m_bButtonDown) {
        KillTimer(kHoverTimer);
        if (m_bHotDrawn) {
            CClientDC dc(this);
            DrawFlatFrame(&dc, 3);
            m_bHotDrawn = 0;
        }
    } else if (IsMouseOver() || m_bHasFocus) {
        if (!m_bHotDrawn) {
            m_bHotDrawn = 1;
            Redraw();
        }
    } else {
        KillTimer(kHoverTimer);
        if (m_bHotDrawn) {
            m_bHotDrawn = 0;
            Redraw();
        }
    }
}

void CFOPFlatComboBox::PaintFlat(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const FOGlobalResources& g = FOGetGlobalResources();
    const BOOL bEnabled = IsWindowEnabled();
    CFOComboMemDC dc(pDC, &rc, bEnabled ? g.m_crWindowFrame : g.m_crBtnFace);
    if (!dc.IsValid())
        return;
    // The box's own face: the edit area white when enabled, the text of the current item.
    CRect rcEdit = rc;
    rcEdit.DeflateRect(2, 2);
    rcEdit.right -= g.m_nHThumbWidth + 2;
    if (bEnabled)
        dc.FillSolidRect(&rcEdit, GetSysColor(COLOR_WINDOW));
    if (auto* c = qobject_cast<QComboBox*>(GetWidget()); c && c->currentIndex() >= 0) {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(bEnabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
        CFont* pOld = dc.SelectObject(static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT)));
        CRect rcText = rcEdit;
        rcText.left += 2;
        const CString strText = CString::FromUtf8(c->currentText().toStdString());
        dc.DrawText(strText, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(pOld);
    }
    DrawFlatFrame(&dc, GetDrawnState());
}

void CFOPFlatComboBox::DrawFlatFrame(CDC* pDC, int nState)
{
    const FOGlobalResources& g = FOGetGlobalResources();
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    COLORREF crText, crFill, crFrame;
    if (c && c->view() && c->view()->isVisible()) {
        crText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        crFill = g.m_bThemedDrawing ? g.GetDerivedColor(7) : g.m_crBtnFace;
        crFrame = g.m_crHighlight;
    } else if (nState == 1) {
        crText = GetSysColor(COLOR_WINDOWTEXT);
        crFill = g.m_bThemedDrawing ? g.GetDerivedColor(9) : g.m_crBtnFace;
        crFrame = GetSysColor(COLOR_WINDOW);
    } else {
        crText = GetSysColor(COLOR_WINDOWTEXT);
        crFill = g.GetDerivedColor(6);
        crFrame = g.m_crHighlight;
    }
    CRect rc;
    GetClientRect(&rc);
    pDC->Draw3dRect(&rc, g.m_crBtnFace, g.m_crBtnFace);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, crFrame, crFrame);
    CRect rcButton(rc.right - (g.m_nHThumbWidth + 2), rc.top, rc.right, rc.bottom);
    pDC->Draw3dRect(&rcButton, crFrame, crFrame);
    rcButton.DeflateRect(1, 1);
    pDC->FillSolidRect(&rcButton, crFill);
    // The arrow: rows of 5, 3 and 1 pixels from its top-left corner.
    const int x = (rcButton.left + rcButton.right - 3) / 2, y = (rcButton.top + rcButton.bottom - 1) / 2;
    for (int i = 0; i < 3; ++i)
        pDC->FillSolidRect(x + i, y + i, 5 - 2 * i, 1, crText);
}

BOOL CFOPFlatComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        const UINT nKey = static_cast<UINT>(pMsg->wParam);
        if (m_bAutoComplete && (nKey == VK_BACK || nKey == VK_DELETE))
            m_bDeleting = pMsg->message == WM_KEYDOWN;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

void CFOPFlatComboBox::OnEditUpdate()
{
    auto* c = qobject_cast<QComboBox*>(GetWidget());
    if (!m_bAutoComplete || m_bDeleting || !c || !c->isEditable() || !c->lineEdit())
        return;
    const QString typed = c->lineEdit()->text();
    if (typed.isEmpty())
        return;
    const int nOld = c->currentIndex();
    const int nFound = c->findText(typed, Qt::MatchStartsWith);
    QSignalBlocker block(c);
    if (nFound < 0) {
        c->setCurrentIndex(nOld);
        c->lineEdit()->setText(typed);
        return;
    }
    c->setCurrentIndex(nFound);
    // The part after the typed text stays selected for the next key.
    const QString full = c->itemText(nFound);
    c->lineEdit()->setText(full);
    c->lineEdit()->setSelection(static_cast<int>(typed.size()), static_cast<int>(full.size() - typed.size()));
}

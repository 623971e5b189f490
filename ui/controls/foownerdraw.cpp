// Owner drawing of a control's widget.
#include "controls/foownerdraw.h"

#include "dc.h"
#include "gdiobj.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QWidget>

// Paints a widget by running a button's DrawItem on an off-screen bitmap and copying the result
// over. Callers turn the widget's state into item flags first and pass them in; a widget that
// isn't a button never counts as pressed.
UINT FOOwnerDrawState(QWidget* w)
{
    auto* b = qobject_cast<QAbstractButton*>(w);
    return (b && b->isDown() ? ODS_SELECTED : 0) | (w->isEnabled() ? 0 : ODS_DISABLED) | (w->hasFocus() ? ODS_FOCUS : 0);
}

BOOL FOPaintThroughDrawItem(QWidget* w, CButton* pButton, UINT nState)
{
    CDC dc;
    CBitmap bmp;
    if (!w || !pButton || !dc.CreateCompatibleDC(nullptr) || !bmp.CreateBitmap(w->width(), w->height(), 1, 32, nullptr))
        return FALSE;
    CBitmap* pOld = dc.SelectObject(&bmp);
    // The face is drawn in the button's own font.
    LOGFONT lf{};
    AfxGetWidgetLogFont(w, lf);
    CFont font;
    CFont* pOldFont = font.CreateFontIndirect(&lf) ? dc.SelectObject(&font) : nullptr;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(pButton->GetDlgCtrlID());
    dis.itemState = nState;
    dis.hwndItem = pButton->GetSafeHwnd();
    dis.hDC = &dc;
    dis.rcItem = CRect(0, 0, w->width(), w->height());
    pButton->DrawItem(&dis);
    if (pOldFont)
        dc.SelectObject(pOldFont);
    // Font and bitmap leave the DC before their objects are destroyed. The QPainter is opened on
    // the widget only once the drawing is complete.
    dc.SelectObject(pOld);
    QPainter p(w);
    if (const QImage* img = bmp.GetImage())
        p.drawImage(0, 0, *img);
    return TRUE;
}

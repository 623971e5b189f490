// The colour button and its data exchange.
#include "controls/colorpickerbutton.h"

#include "dialog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

IMPLEMENT_DYNAMIC(FOPDropDownColorPickerButton, CButton)

namespace {

// The palette: eight hues in five shades.
const COLORREF kPickerColors[] = {
    RGB(0, 0, 0),       RGB(153, 51, 0),    RGB(51, 51, 0),     RGB(0, 51, 0),      RGB(0, 51, 102),
    RGB(0, 0, 128),     RGB(51, 51, 153),   RGB(51, 51, 51),    RGB(128, 0, 0),     RGB(255, 102, 0),
    RGB(128, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(102, 102, 153),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(255, 153, 0),   RGB(153, 204, 0),   RGB(51, 153, 102),
    RGB(51, 204, 204),  RGB(51, 102, 255),  RGB(128, 0, 128),   RGB(153, 153, 153), RGB(255, 0, 255),
    RGB(255, 204, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 204, 255),
    RGB(153, 51, 102),  RGB(192, 192, 192), RGB(255, 153, 204), RGB(255, 204, 153), RGB(255, 255, 153),
    RGB(204, 255, 204), RGB(204, 255, 255), RGB(153, 204, 255), RGB(204, 153, 255), RGB(255, 255, 255),
};

QColor PickerQColor(COLORREF cr) { return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

}  // namespace

FOPDropDownColorPickerButton::FOPDropDownColorPickerButton() = default;

BOOL FOPDropDownColorPickerButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                                          UINT nID)
{
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_PUSHBUTTON, rect, pParentWnd, nID))
        return FALSE;
    Hook();
    return TRUE;
}

BOOL FOPDropDownColorPickerButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    Hook();
    return TRUE;
}

void FOPDropDownColorPickerButton::Hook()
{
    auto* b = qobject_cast<QPushButton*>(GetWidget());
    if (!b)
        return;
    if (!m_bHooked) {
        m_bHooked = TRUE;
        QObject::connect(b, &QPushButton::clicked, b, [this] { ShowPalette(); });
    }
    ApplySwatch();
}

void FOPDropDownColorPickerButton::SetColor(COLORREF cr)
{
    m_crColor = cr;
    ApplySwatch();
}

void FOPDropDownColorPickerButton::ApplySwatch()
{
    auto* b = qobject_cast<QPushButton*>(GetWidget());
    if (!b)
        return;
    QPixmap swatch(24, 12);
    swatch.fill(PickerQColor(m_crColor));
    b->setIcon(QIcon(swatch));
    b->setIconSize(swatch.size());
}

std::vector<COLORREF> FOPDropDownColorPickerButton::GetPaletteEntries() const
{
    std::vector<COLORREF> entries;
    if (m_nPaletteMode == 2)
        entries.push_back(m_crPreset);
    entries.insert(entries.end(), std::begin(kPickerColors), std::end(kPickerColors));
    return entries;
}

BOOL FOPDropDownColorPickerButton::SelectPaletteEntry(int nEntry)
{
    const std::vector<COLORREF> entries = GetPaletteEntries();
    if (nEntry < 0 || nEntry >= static_cast<int>(entries.size()))
        return FALSE;
    const COLORREF cr = entries[static_cast<size_t>(nEntry)];
    if (cr == m_crColor)
        return TRUE;
    SetColor(cr);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kColorChanged),
                             reinterpret_cast<LPARAM>(GetSafeHwnd()));
    return TRUE;
}

void FOPDropDownColorPickerButton::ShowPalette()
{
    // Nobody could choose on the offscreen platform.
    QWidget* w = GetWidget();
    if (!w || QGuiApplication::platformName() == u"offscreen")
        return;
    QMenu menu(w);
    const std::vector<COLORREF> entries = GetPaletteEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        QPixmap swatch(16, 16);
        swatch.fill(PickerQColor(entries[i]));
        QAction* a = menu.addAction(QIcon(swatch), PickerQColor(entries[i]).name());
        a->setData(static_cast<int>(i));
    }
    if (QAction* a = menu.exec(w->mapToGlobal(QPoint(0, w->height()))))
        SelectPaletteEntry(a->data().toInt());
}

void FODDXColorPicker(CDataExchange* pDX, int nIDC, COLORREF& crColor)
{
    auto* pPicker = dynamic_cast<FOPDropDownColorPickerButton*>(pDX->PrepareCtrl(nIDC));
    if (!pPicker)
        return;
    if (pDX->m_bSaveAndValidate)
        crColor = pPicker->GetColor();
    else
        pPicker->SetColor(crColor);
}

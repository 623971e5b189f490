// The image buttons.
#include "controls/imagebutton.h"

#include "controls/fomemdc.h"
#include "controls/foownerdraw.h"
#include "dc/fodc.h"
#include "gdiicon.h"
#include "resource.h"
#include "support/foglobals.h"
#include "windc.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QKeyEvent>
#include <QIcon>
#include <QPushButton>

#include <algorithm>
#include <memory>

// Draws two kinds of owner-drawn push button on top of Qt button widgets. For each kind an event
// filter on the widget turns pointer, focus and other events into calls on the button, which
// change a few state flags and ask for a repaint; DrawItem then paints from those flags and the
// item state. CImageButton keeps copies of one or two pictures and can act as a toggle.
// CFOFlatImageButton draws an icon beside its text with a font and brush it makes itself. The
// filter has to be attached after the window exists and is removed when the button is destroyed.
IMPLEMENT_DYNAMIC(CImageButton, CButton)

namespace {
constexpr DWORD kFbMultiLine = 0x00002000;  // BS_MULTILINE

constexpr UINT kIbGetCheck = 0x00F0;        // BM_GETCHECK
constexpr UINT kIbSetCheck = 0x00F1;        // BM_SETCHECK
constexpr UINT kIbSetStyle = 0x00F4;        // BM_SETSTYLE
constexpr UINT kIbSysColorChange = 0x0015;  // WM_SYSCOLORCHANGE
constexpr UINT kIbCtlColorBtn = 0x0135;     // WM_CTLCOLORBTN
constexpr UINT kIbFrameChanged = 0x0020;    // SWP_FRAMECHANGED
constexpr LRESULT kIbDefPushButton = 0x0010;    // DLGC_DEFPUSHBUTTON
constexpr LRESULT kIbUndefPushButton = 0x0020;  // DLGC_UNDEFPUSHBUTTON
constexpr LRESULT kIbButtonCode = 0x2000;       // DLGC_BUTTON

COLORREF IbColor(int nIndex) { return FOGetGlobalResources().GetSysColor(nIndex); }

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so a plain cast would swap the
// two.
QRgb IbRgb(COLORREF cr) { return qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr)); }

// The grey (bDarker false) or darker copy of an image. Pixels equal to the kept colour stay as
// they are: the transparent colour of a bitmap, black for an icon.
QImage IbDerivedImage(const QImage& src, QRgb crKeep, bool bDarker)
{
    // Working on a 32-bit copy leaves the caller's picture unchanged and gives one QRgb per pixel
    // for the line access below.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // Alpha is left out of the comparison. Keeping the colour exact matters for bitmaps: a
            // magenta key (255, 0, 255) would darken to (191, 0, 191), and SetBitmaps would then
            // no longer find it when it builds the mask.
            if ((c & 0xFFFFFF) == (crKeep & 0xFFFFFF))
                continue;
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (bDarker) {
                // Takes a quarter off each channel and cuts the fraction: (200, 100, 50) becomes
                // (150, 75, 37). The grey branch gives the same pixel 59.8 + 58.7 + 5.7, so 124 in
                // all three channels.
                line[x] = qRgba(static_cast<int>(r - 0.25 * r), static_cast<int>(g - 0.25 * g), static_cast<int>(b - 0.25 * b), qAlpha(c));
            } else {
                const int v = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
                line[x] = qRgba(v, v, v, qAlpha(c));
            }
        }
    }
    return img;
}

// The system's disabled-state drawing of a picture: every opaque pixel that is not white is
// drawn as a highlight mark one pixel right and down, then as a shadow mark in place.
void IbDrawDisabled(CDC* pDC, int x, int y, const QImage& img)
{
    const QImage src = img.convertToFormat(QImage::Format_ARGB32);
    auto ink = [&](int px, int py) {
        const QRgb c = src.pixel(px, py);
        // Pixels less than half opaque count as empty, and so does pure white. DrawBitmapImage
        // relies on the white rule to keep the transparent parts of a bitmap blank.
        return qAlpha(c) >= 128 && (c & 0xFFFFFF) != 0xFFFFFF;
    };
    const COLORREF crMarks[2] = {IbColor(COLOR_BTNHIGHLIGHT), IbColor(COLOR_BTNSHADOW)};
    // The highlight pass is done before the shadow pass, so the shadow wins where they overlap.
    // Two marked pixels at (0, 0) and (1, 1) end as shadow at both places, with highlight left at
    // (2, 2).
    for (int nMark = 0; nMark < 2; ++nMark) {
        const int d = nMark == 0 ? 1 : 0;
        for (int py = 0; py < src.height(); ++py)
            for (int px = 0; px < src.width(); ++px)
                if (ink(px, py))
                    pDC->SetPixel(x + px + d, y + py + d, crMarks[nMark]);
    }
}

}  // namespace

// What the image button takes from its widget, whatever kind of button made it: its paint,
// the pointer coming and going, the focus leaving, being disabled, and its clicks.
class CImageButton::Filter : public QObject {
public:
    explicit Filter(CImageButton* pButton) : m_pButton(pButton) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* w = qobject_cast<QAbstractButton*>(obj);
        if (!w)
            return false;
        switch (ev->type()) {
        case QEvent::Paint:
            FOPaintThroughDrawItem(w, m_pButton, FOOwnerDrawState(w));
            // Reporting the paint as handled keeps Qt from drawing its own button over the result.
            return true;
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::HoverMove: {
            // An Enter event is placed by the cursor's global position; the two move events below
            // replace this with the position they carry themselves.
            QPointF local = QPointF(w->mapFromGlobal(QCursor::pos()));
            if (ev->type() == QEvent::MouseMove)
                local = static_cast<QMouseEvent*>(ev)->position();
            else if (ev->type() == QEvent::HoverMove)
                local = static_cast<QHoverEvent*>(ev)->position();
            // OnMouseMove needs to know about a held left button, because a pointer dragged in
            // from elsewhere must not light the button up.
            const UINT nFlags = (QGuiApplication::mouseButtons() & Qt::LeftButton) ? MK_LBUTTON : 0;
            m_pButton->OnMouseMove(nFlags, CPoint(static_cast<int>(local.x()), static_cast<int>(local.y())));
            return false;
        }
        case QEvent::Leave:
            m_pButton->OnMouseLeave();
            return false;
        case QEvent::FocusOut:
            m_pButton->EndHover();
            return false;
        case QEvent::EnabledChange:
            // Qt moves the focus on from a disabled button that had it, and only then.
            if (!w->isEnabled())
                m_pButton->EndHover();
            return false;
        default:
            return false;
        }
    }

private:
    CImageButton* m_pButton;
};

// There is no window yet, so the colours are set without asking for a repaint.
CImageButton::CImageButton() { SetDefaultColors(FALSE); }

CImageButton::~CImageButton()
{
    // The widget can be gone before this object. If it is still there, the filter has to come off
    // first, since it holds a pointer back to this button.
    if (QWidget* w = GetWidget(); w && m_pFilter)
        w->removeEventFilter(m_pFilter);
    delete m_pFilter;
    FreeImages();
}

BOOL CImageButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The window starts owner-drawn; the style asked for still tells the modes.
    if (!CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID))
        return FALSE;
    // The asked type must be back before PreSubclassWindow reads it. BS_OWNERDRAW is 0x0B and
    // contains the bit 0x0002 that is tested there for toggles, so without this step a plain push
    // button would become a toggle.
    ModifyStyle(BS_TYPEMASK, dwStyle & BS_TYPEMASK);
    PreSubclassWindow();
    return TRUE;
}

BOOL CImageButton::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CWnd::SubclassDlgItem(nID, pParent))
        return FALSE;
    PreSubclassWindow();
    return TRUE;
}

void CImageButton::PreSubclassWindow()
{
    // The modes are read from the style before it is overwritten with BS_OWNERDRAW below;
    // afterwards the original type can no longer be told. Bit 0x0002 is set in the check box types
    // 2 and 3, which become toggles here.
    const DWORD dwStyle = GetStyle();
    if (dwStyle & 0x0002)
        m_bToggle = 1;
    if ((dwStyle & 0x001F) == BS_DEFPUSHBUTTON)
        m_bDefault = 1;
    ModifyStyle(0x001F, BS_OWNERDRAW, kIbFrameChanged);
    Attach();
}

// Connects the widget to this object once: the filter pointer doubles as the mark that it has been
// done, so a second call changes nothing. A window whose widget is not a QAbstractButton is left
// alone.
void CImageButton::Attach()
{
    auto* b = qobject_cast<QAbstractButton*>(GetWidget());
    if (!b || m_pFilter)
        return;
    m_pFilter = new Filter(this);
    b->installEventFilter(m_pFilter);
    b->setAttribute(Qt::WA_Hover, true);
    // Without tracking, Qt reports moves just while a mouse button is held, and hovering would go
    // unnoticed.
    b->setMouseTracking(true);
    b->setFocusPolicy(Qt::StrongFocus);
    // The checked state lives in m_bChecked and is flipped by OnClicked. A checkable widget would
    // keep a second state of its own beside it.
    b->setCheckable(false);
    if (auto* p = qobject_cast<QPushButton*>(b))
        p->setFlat(true);
    // The button hears its own click before the parent does, as a reflected notification.
    QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
    // The click handler keeps the handle, not a pointer to this object, and looks the button up
    // again at each click. A click arriving after the object is gone then finds nothing and ends
    // there.
    const HWND h = GetSafeHwnd();
    QObject::connect(b, &QAbstractButton::clicked, b, [h] {
        auto* self = dynamic_cast<CImageButton*>(CWnd::FromHandle(h));
        // The order of the tests counts: OnClicked runs first and can end the click by returning
        // TRUE, and the window is checked again afterwards because a click handler may have
        // destroyed it.
        if (!self || self->OnClicked() || !CWnd::IsWindowHandle(h))
            return;
        if (CWnd* pParent = self->GetParent())
            pParent->SendMessage(WM_COMMAND, MAKEWPARAM(self->GetDlgCtrlID(), static_cast<WORD>(BN_CLICKED)), reinterpret_cast<LPARAM>(h));
    });
}

// Frees the icon slots and the bitmap slots together, so setting one kind of picture also drops
// the other. Each slot is reset to its empty state, which makes a repeated call harmless. The
// freed objects are the button's own copies, not the handles or bitmaps the callers passed in.
void CImageButton::FreeImages()
{
    for (IconImage& i : m_icons) {
        delete i.pIcon;
        delete i.pImage;
        i = IconImage();
    }
    for (BitmapImage& b : m_bitmaps) {
        delete b.pBitmap;
        delete b.pImage;
        delete b.pMask;
        b = BitmapImage();
    }
}

void CImageButton::Repaint()
{
    if (QWidget* w = GetWidget())
        w->update();
}

// Index 0 is the main picture and 1 the second one; other values give null, as does an empty slot.
// For a bitmap this is the prepared picture, in which the transparent colour has already become
// opaque black. The button keeps ownership.
const QImage* CImageButton::GetImage(int nIndex) const
{
    if (nIndex < 0 || nIndex > 1)
        return nullptr;
    return m_icons[nIndex].pImage ? m_icons[nIndex].pImage : m_bitmaps[nIndex].pImage;
}

// The second argument is either one of the two copy codes, a resource id above 0, or anything else
// for no second picture. The copy codes turn into marker handles, which SetIcons compares but does
// not open as icons.
int CImageButton::SetIconId(UINT nIconId, int nSecond)
{
    m_nIconId = nIconId;
    HICON hIcon = nIconId ? AfxLoadIcon(nIconId) : nullptr;
    HICON hSecond = nullptr;
    if (nSecond == kDarkerCopy)
        hSecond = kDarkerIcon;
    else if (nSecond == kGreyCopy)
        hSecond = kGreyIcon;
    else if (nSecond > 0)
        hSecond = AfxLoadIcon(static_cast<UINT>(nSecond));
    return SetIcons(hIcon, hSecond);
}

// Replaces the button's pictures and returns 0 when they are set or cleared, 1 when a picture
// cannot be read. The old pictures are dropped first, so a failure leaves the button without an
// image. A second icon that fails also keeps the main one from being stored.
int CImageButton::SetIcons(HICON hIcon, HICON hSecond)
{
    FreeImages();
    if (!hIcon) {
        Repaint();
        return 0;
    }
    // An icon's own size: its largest picture.
    auto picture = [](HICON h, QImage& img) {
        const auto* pIcon = static_cast<const QIcon*>(h);
        const QList<QSize> sizes = pIcon->availableSizes();
        if (pIcon->isNull() || sizes.isEmpty())
            return false;
        // Sizes are compared by area: from 16x16, 32x32 and 48x48 the last is taken. The picture
        // is later drawn at this size, without fitting it to the button.
        QSize own = sizes.first();
        for (const QSize& s : sizes)
            if (s.width() * s.height() > own.width() * own.height())
                own = s;
        img = pIcon->pixmap(own).toImage().convertToFormat(QImage::Format_ARGB32);
        return !img.isNull();
    };
    QImage main;
    if (!picture(hIcon, main)) {
        Repaint();
        return 1;
    }
    QImage second;
    // The marker handles must be tested before picture() is called, which would treat them as
    // pointers to a QIcon.
    if (hSecond == kDarkerIcon || hSecond == kGreyIcon)
        second = IbDerivedImage(main, qRgb(0, 0, 0), hSecond == kDarkerIcon);
    else if (hSecond && !picture(hSecond, second)) {
        Repaint();
        return 1;
    }
    const QImage* images[2] = {&main, &second};
    for (int i = 0; i < 2; ++i) {
        // With no second picture its slot stays empty, and the loop fills slot 0 alone.
        if (images[i]->isNull())
            continue;
        m_icons[i].pImage = new QImage(*images[i]);
        m_icons[i].pIcon = new QIcon(QPixmap::fromImage(*images[i]));
        m_icons[i].nWidth = images[i]->width();
        m_icons[i].nHeight = images[i]->height();
    }
    Repaint();
    return 0;
}

// Both bitmaps are local and end with this call, which works because SetBitmaps makes its own
// copies. A main bitmap that does not load is passed on as null and so clears the button with
// result 0; a second one that does not load is simply left out.
int CImageButton::SetBitmapIds(UINT nBitmapId, COLORREF crTrans, int nSecond, COLORREF crSecondTrans)
{
    CBitmap main, second;
    const BOOL bMain = nBitmapId && main.LoadBitmap(nBitmapId);
    const CBitmap* pSecond = nullptr;
    if (nSecond == kDarkerCopy)
        pSecond = kDarkerBitmap;
    else if (nSecond == kGreyCopy)
        pSecond = kGreyBitmap;
    else if (nSecond > 0 && second.LoadBitmap(static_cast<UINT>(nSecond)))
        pSecond = &second;
    return SetBitmaps(bMain ? &main : nullptr, crTrans, pSecond, crSecondTrans);
}

// Replaces the pictures by prepared bitmap and mask pairs. The result is 0 when they are set or
// cleared, 1 when a picture cannot be read or made, and 2 when a mask cannot be made. As with
// SetIcons, the old pictures are gone even after a failure.
int CImageButton::SetBitmaps(const CBitmap* pBitmap, COLORREF crTrans, const CBitmap* pSecond, COLORREF crSecondTrans)
{
    FreeImages();
    if (!pBitmap) {
        Repaint();
        return 0;
    }
    const QImage* pMain = pBitmap->GetImage();
    if (!pMain || pMain->isNull()) {
        Repaint();
        return 1;
    }
    const QImage main = pMain->convertToFormat(QImage::Format_ARGB32);
    QImage second;
    COLORREF crSecond = crSecondTrans;
    if (pSecond == kDarkerBitmap || pSecond == kGreyBitmap) {
        second = IbDerivedImage(main, IbRgb(crTrans), pSecond == kDarkerBitmap);
        // The derived copy kept the main picture's transparent colour, so it needs that same key;
        // the caller's second colour does not apply to it.
        crSecond = crTrans;
    } else if (pSecond) {
        const QImage* p = pSecond->GetImage();
        if (!p || p->isNull()) {
            Repaint();
            return 1;
        }
        second = p->convertToFormat(QImage::Format_ARGB32);
    }
    const QImage* images[2] = {&main, &second};
    const COLORREF trans[2] = {crTrans, crSecond};
    for (int i = 0; i < 2; ++i) {
        if (images[i]->isNull())
            continue;
        // The mask is white where the picture has the transparent colour, and the picture
        // there becomes black: AND with the mask, then OR with the picture, lets the
        // background show through.
        QImage img = *images[i];
        QImage mask(img.size(), QImage::Format_RGB32);
        const QRgb key = IbRgb(trans[i]) & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // For a background B, a transparent pixel gives (B AND white) OR black, which is
                // B; a red pixel gives (B AND black) OR red, which is red. The alpha is forced to
                // opaque in both images, so the source's own alpha plays no part.
                const bool bTrans = (line[x] & 0xFFFFFF) == key;
                m[x] = bTrans ? 0xFFFFFFFFu : 0xFF000000u;
                line[x] = bTrans ? 0xFF000000u : (line[x] | 0xFF000000u);
            }
        }
        // Both objects stay in local owners until the two creations have succeeded, so an early
        // return does not leak them. FreeImages on those returns also removes slot 0 when it is
        // slot 1 that failed.
        auto pBmp = std::make_unique<CBitmap>();
        auto pMask = std::make_unique<CBitmap>();
        if (!pBmp->CreateFromImage(img)) {
            FreeImages();
            Repaint();
            return 1;
        }
        if (!pMask->CreateFromImage(mask)) {
            FreeImages();
            Repaint();
            return 2;
        }
        m_bitmaps[i].pImage = new QImage(img);
        m_bitmaps[i].pBitmap = pBmp.release();
        m_bitmaps[i].pMask = pMask.release();
        m_bitmaps[i].nWidth = img.width();
        m_bitmaps[i].nHeight = img.height();
        m_bitmaps[i].crTrans = trans[i];
    }
    Repaint();
    return 0;
}

// Has an effect on toggles alone; a plain push button ignores it. The result is 0 either way.
int CImageButton::SetCheck(BOOL bChecked, BOOL bRepaint)
{
    if (!m_bToggle)
        return 0;
    m_bChecked = bChecked ? 1 : 0;
    if (bRepaint)
        Repaint();
    return 0;
}

// Resets the hot, rest and focus colours to the system's. A system colour change also comes
// through here, so an owner with colours of its own has to set them again after it.
void CImageButton::SetDefaultColors(BOOL bRepaint)
{
    m_crHotBk = m_crRestBk = m_crFocusBk = IbColor(COLOR_BTNFACE);
    m_crHotText = m_crRestText = m_crFocusText = IbColor(COLOR_BTNTEXT);
    if (bRepaint)
        Repaint();
}

void CImageButton::EndHover()
{
    if (!m_bHover)
        return;
    m_bHover = 0;
    Repaint();
}

// Starts or ends the hover state. A pointer that comes in with the left button held is ignored,
// but once hovering the position is still checked, since a pressed button goes on receiving moves
// from outside its area. The right and bottom edges do not count as inside: a width of 80 covers x
// from 0 to 79.
void CImageButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if ((nFlags & MK_LBUTTON) && !m_bHover)
        return;
    CRect rc;
    GetClientRect(&rc);
    if (!rc.PtInRect(point)) {
        EndHover();
        return;
    }
    if (!m_bHover) {
        m_bHover = 1;
        Repaint();
    }
}

void CImageButton::OnMouseLeave() { EndHover(); }

void CImageButton::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    EndHover();
}

void CImageButton::OnCancelMode()
{
    CButton::OnCancelMode();
    EndHover();
}

// Flips a toggle before the parent is told, so a BN_CLICKED handler that asks for the check state
// gets the new one. FALSE lets the click go on to the parent; an override returning TRUE keeps it
// here.
BOOL CImageButton::OnClicked()
{
    SetFocus();
    if (m_bToggle) {
        m_bChecked = !m_bChecked;
        Repaint();
    }
    return FALSE;
}

BOOL CImageButton::PreTranslateMessage(MSG* pMsg)
{
    // The second press of a fast pair is passed on as an ordinary press, so quick clicks are not
    // lost as double clicks. The message is changed in place before the base class sees it.
    if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == GetSafeHwnd())
        pMsg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(pMsg);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Tells the dialog whether this is its default button. The style cannot answer that any
        // more, because its type bits now say owner-drawn.
        return kIbButtonCode | (m_bDefault ? kIbDefPushButton : kIbUndefPushButton);
    case kIbSetStyle: {
        const DWORD dwType = static_cast<DWORD>(wParam) & 0x001F;
        // Only the two push button types change the default flag; other types leave it as it was.
        if (dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON)
            m_bDefault = dwType == BS_DEFPUSHBUTTON;
        // The button stays owner-drawn whatever type is asked for. Clearing 0x0004 and 0x0010
        // removes the two type bits that BS_OWNERDRAW (0x0B) lacks, so the OR always ends at
        // exactly 0x0B; a request for type 1, for example, gives 0x01 | 0x0B = 0x0B.
        ModifyStyle(0x001F, (dwType & ~0x0014u) | BS_OWNERDRAW);
        if (lParam)
            Repaint();
        return 0;
    }
    case kIbSetCheck:
        // The values 1 (checked) and 2 (indeterminate) both count as checked, as there is no third
        // state here.
        SetCheck(wParam == 1 || wParam == 2, TRUE);
        return 0;
    case kIbGetCheck:
        return GetCheck();
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case kIbSysColorChange:
        SetDefaultColors(TRUE);
        return 0;
    case kIbCtlColorBtn:
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    default:
        return CButton::WindowProc(message, wParam, lParam);
    }
}

// With two pictures, slot 1 is the one shown at rest and slot 0 the one for the active button. A
// toggle goes by its pressed look alone and ignores hovering; a push button shows slot 0 while
// pressed or hovered. With one picture the answer is 0.
int CImageButton::WhichImage(BOOL bPressed) const
{
    if (!HasSecondImage())
        return 0;
    const BOOL bRest = m_bToggle ? !bPressed : (!bPressed && !m_bHover);
    return bRest ? 1 : 0;
}

// Returns the image's top left corner and also cuts its space out of rcText, which DrawCaption
// then uses. It relies on DrawItem having set m_szCaption and m_bImageBeside for this paint.
CPoint CImageButton::ImagePos(BOOL bHasCaption, const CRect& rcItem, CRect& rcText, int w, int h, BOOL bPressed) const
{
    CPoint pt(rcItem.left + (rcItem.Width() - w) / 2, 0);
    if (bHasCaption && m_bImageBeside) {
        // Too low for the image above the caption: the image left of it, the two centred
        // together (the image kept inside the button when the caption is wide).
        const int nGroup = w + kImageGap + m_szCaption.cx;
        // With a width of 100, an image of 16, a gap of 4 and a caption of 40, the group is 60
        // wide and starts at 20, the text at 40. A caption of 90 would give a start of -5, so the
        // image is held at 4 instead.
        pt.x = rcItem.left + std::max((rcItem.Width() - nGroup) / 2, std::min(kImageGap, (rcItem.Width() - w) / 2));
        pt.y = rcItem.top + (rcItem.Height() - h) / 2;
        rcText.left = pt.x + w + kImageGap;
    } else if (bHasCaption) {
        pt.y = m_nMarginY;
        rcText.top += h;
    } else {
        pt.y = rcItem.top + (rcItem.Height() - h) / 2;
    }
    // The shift comes after rcText has been set, because DrawCaption moves the text by the same
    // amount itself and would otherwise move it twice. Toggles stay in place when pressed.
    if (bPressed && !m_bToggle)
        pt.Offset(m_nPressedX, m_nPressedY);
    return pt;
}

void CImageButton::DrawBackground(CDC* pDC, const CRect& rcItem)
{
    // Hovering or pressed goes before focused, and focused before rest. DrawCaption picks the text
    // colours in the same order, so the two must be changed together.
    const COLORREF cr = (m_bHover || m_bPressed) ? m_crHotBk : m_bFocused ? m_crFocusBk : m_crRestBk;
    pDC->FillSolidRect(&rcItem, cr);
}

void CImageButton::DrawBorder(CDC* pDC, const CRect& rcItem)
{
    // Pressed gives a sunken edge and hovering a raised one. Pressed is tested first, so a checked
    // toggle stays sunken under the pointer; at rest there is no edge.
    if (m_bPressed)
        pDC->Draw3dRect(&rcItem, IbColor(COLOR_BTNSHADOW), IbColor(COLOR_BTNHIGHLIGHT));
    else if (m_bHover)
        pDC->Draw3dRect(&rcItem, IbColor(COLOR_BTNHIGHLIGHT), IbColor(COLOR_BTNSHADOW));
}

void CImageButton::DrawIconImage(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcText, BOOL bPressed, BOOL bDisabled)
{
    const IconImage& icon = m_icons[WhichImage(bPressed)];
    if (!icon.pIcon)
        return;
    const CPoint pt = ImagePos(bHasCaption, rcItem, rcText, icon.nWidth, icon.nHeight, bPressed);
    // Records where the image went for this paint; DrawItem empties the rectangle beforehand, so
    // it stays empty when no image is drawn.
    m_rcDrawnImage = CRect(pt, CSize(icon.nWidth, icon.nHeight));
    if (bDisabled && icon.pImage)
        IbDrawDisabled(pDC, pt.x, pt.y, *icon.pImage);
    else
        DrawIconEx(pDC, pt.x, pt.y, icon.pIcon, icon.nWidth, icon.nHeight);
}

void CImageButton::DrawBitmapImage(CDC* pDC, BOOL bHasCaption, const CRect& rcItem, CRect& rcText, BOOL bPressed, BOOL bDisabled)
{
    const BitmapImage& bmp = m_bitmaps[WhichImage(bPressed)];
    if (!bmp.pBitmap)
        return;
    const CPoint pt = ImagePos(bHasCaption, rcItem, rcText, bmp.nWidth, bmp.nHeight, bPressed);
    m_rcDrawnImage = CRect(pt, CSize(bmp.nWidth, bmp.nHeight));
    CDC mem;
    if (!mem.CreateCompatibleDC(pDC))
        return;
    if (!bDisabled) {
        // The mask must go first: it blacks out the picture's shape and keeps the background
        // elsewhere, and the picture is then ORed into that hole.
        CBitmap* pOld = mem.SelectObject(bmp.pMask);
        pDC->BitBlt(pt.x, pt.y, bmp.nWidth, bmp.nHeight, &mem, 0, 0, SRCAND);
        mem.SelectObject(bmp.pBitmap);
        pDC->BitBlt(pt.x, pt.y, bmp.nWidth, bmp.nHeight, &mem, 0, 0, SRCPAINT);
        mem.SelectObject(pOld);
        return;
    }
    // Disabled: the disabled-state drawing gets a copy of the picture composed on white.
    CDC onWhite;
    CBitmap composed;
    if (!onWhite.CreateCompatibleDC(pDC) || !composed.CreateBitmap(bmp.nWidth, bmp.nHeight, 1, 32, nullptr))
        return;
    CBitmap* pOldWhite = onWhite.SelectObject(&composed);
    // White is the colour IbDrawDisabled skips. The transparent parts keep it through the AND and
    // OR steps and so leave no marks on the button.
    onWhite.FillSolidRect(0, 0, bmp.nWidth, bmp.nHeight, RGB(255, 255, 255));
    onWhite.SetBkColor(RGB(255, 255, 255));
    CBitmap* pOld = mem.SelectObject(bmp.pMask);
    onWhite.BitBlt(0, 0, bmp.nWidth, bmp.nHeight, &mem, 0, 0, SRCAND);
    mem.SelectObject(bmp.pBitmap);
    onWhite.BitBlt(0, 0, bmp.nWidth, bmp.nHeight, &mem, 0, 0, SRCPAINT);
    // The old bitmaps are selected back before the picture is read and the device contexts end, so
    // neither context still holds a bitmap that belongs to the button or to this method.
    mem.SelectObject(pOld);
    onWhite.SelectObject(pOldWhite);
    if (const QImage* img = composed.GetImage())
        IbDrawDisabled(pDC, pt.x, pt.y, *img);
}

void CImageButton::DrawCaption(CDC* pDC, const CString& strCaption, const CRect&, CRect& rcText, BOOL bPressed, BOOL bDisabled)
{
    if (bPressed && !m_bToggle)
        rcText.OffsetRect(m_nPressedX, m_nPressedY);
    // Beside the image the caption is one line from the text area's left; above it, the
    // caption's block is centred in the text area.
    const UINT nFormat = m_bImageBeside ? DT_SINGLELINE : DT_CENTER | DT_WORDBREAK;
    // DT_CALCRECT draws nothing and only shrinks or grows the rectangle to the text, so it works
    // on a copy and rcText keeps the full area for the centring.
    CRect rcCalc = rcText;
    pDC->DrawText(strCaption, &rcCalc, DT_CALCRECT | nFormat);
    CRect rcDraw = rcCalc;
    // In a text area 100 wide and 30 high, a block of 40 by 14 moves right by 30 and down by 8.
    // Beside the image the horizontal part is 0, so the line starts right after the gap.
    rcDraw.OffsetRect(rcText.left - rcCalc.left + (m_bImageBeside ? 0 : (rcText.Width() - rcCalc.Width()) / 2),
                      rcText.top - rcCalc.top + (rcText.Height() - rcCalc.Height()) / 2);
    m_rcDrawnCaption = rcDraw;
    if (bDisabled) {
        // The highlight copy is drawn one pixel off and first, so the shadow copy lies on top and
        // the text looks engraved, like the disabled image.
        CRect rcHi = rcDraw;
        rcHi.OffsetRect(1, 1);
        pDC->SetTextColor(IbColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(strCaption, &rcHi, nFormat);
        pDC->SetTextColor(IbColor(COLOR_BTNSHADOW));
        pDC->DrawText(strCaption, &rcDraw, nFormat);
        return;
    }
    const BOOL bHot = m_bHover || bPressed;
    pDC->SetTextColor(bHot ? m_crHotText : m_bFocused ? m_crFocusText : m_crRestText);
    pDC->SetBkColor(bHot ? m_crHotBk : m_bFocused ? m_crFocusBk : m_crRestBk);
    pDC->DrawText(strCaption, &rcDraw, nFormat);
}

// Paints in a fixed order: flags from the item state, background, edge, then image, then caption.
// The flags come first because the background, edge and caption steps read them, and the image
// goes before the caption because placing it decides the room left for the text.
void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDis)
{
    CDC* pDC = lpDis ? lpDis->hDC : nullptr;
    if (!pDC)
        return;
    const UINT nState = lpDis->itemState;
    // A checked toggle looks pressed even when nobody is pressing it; a push button follows the
    // item state alone.
    m_bPressed = m_bToggle ? ((nState & ODS_SELECTED) || m_bChecked) : (nState & ODS_SELECTED) != 0;
    m_bFocused = (nState & ODS_FOCUS) != 0;
    m_bDisabled = (nState & ODS_DISABLED) != 0;
    pDC->SetBkMode(TRANSPARENT);
    const CRect rcItem = lpDis->rcItem;
    DrawBackground(pDC, rcItem);
    DrawBorder(pDC, rcItem);
    const CString strCaption = GetWindowText();
    CRect rcText = rcItem;
    m_rcDrawnImage.SetRectEmpty();
    m_rcDrawnCaption.SetRectEmpty();
    // The caption's block, for the choice between the image above it or beside it.
    m_szCaption = CSize(0, 0);
    if (!strCaption.IsEmpty()) {
        // The caption is measured before the image is placed, since the layout choice below and
        // ImagePos both need its size.
        CRect rcCalc = rcItem;
        pDC->DrawText(strCaption, &rcCalc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        m_szCaption = rcCalc.Size();
    }
    const int nImageH = HasIcon() ? m_icons[WhichImage(m_bPressed)].nHeight
                                  : HasBitmap() ? m_bitmaps[WhichImage(m_bPressed)].nHeight : 0;
    // A margin of 4, an image of 32 and a caption of 14 need 50 pixels: a button 40 high puts the
    // image beside the text, one 50 high still has it above.
    m_bImageBeside = nImageH > 0 && !strCaption.IsEmpty() && m_nMarginY + nImageH + m_szCaption.cy > rcItem.Height();
    if (HasIcon()) {
        DrawIconImage(pDC, !strCaption.IsEmpty(), rcItem, rcText, m_bPressed, m_bDisabled);
    } else if (HasBitmap()) {
        pDC->SetBkColor(RGB(255, 255, 255));
        DrawBitmapImage(pDC, !strCaption.IsEmpty(), rcItem, rcText, m_bPressed, m_bDisabled);
    }
    if (!strCaption.IsEmpty())
        DrawCaption(pDC, strCaption, rcItem, rcText, m_bPressed, m_bDisabled);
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
            // The pressed look is passed back as it is, so a pointer entering while Space is held
            // does not release the button.
            m_pButton->SetHot(TRUE, m_pButton->m_bPressedLook);
            return false;
        case QEvent::Leave:
        case QEvent::FocusOut:
            m_pButton->EndHot();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const int k = ke->key();
            if (k != Qt::Key_Space && k != Qt::Key_Return && k != Qt::Key_Enter)
                return false;
            // Repeats of a held key are swallowed, so one press leads to one action.
            if (ke->isAutoRepeat())
                return true;
            const UINT nKey = k == Qt::Key_Space ? VK_SPACE : VK_RETURN;
            m_pButton->OnButtonKey(ev->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, nKey);
            // These keys do not reach Qt's own button handling; what they do is decided in
            // OnButtonKey.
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
    // The font height may be given with either sign, and its size alone is kept: -12 becomes 12.
    // Without a UI font it stays 0, and CreateCaptionFont then works from the point size.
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

// The filter is installed once, while OnAttached and the repaint follow on each call. OnAttached
// runs after the filter and focus policy are in place.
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
    // Both sides are reduced to true or false first, so a BOOL of 2 equals TRUE. With nothing
    // changed there is no repaint, which keeps repeated enter and leave events cheap.
    if ((m_bHot != 0) == (bHot != 0) && (m_bPressedLook != 0) == (bPressedLook != 0))
        return;
    m_bHot = bHot ? 1 : 0;
    m_bPressedLook = bPressedLook ? 1 : 0;
    Redraw();
}

// Handles Space and Return from both the event filter and PreTranslateMessage. TRUE means the key
// is used up, which also holds for a disabled or hidden button, where nothing else happens. Space
// takes the capture and the pressed look on the way down.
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
        // The capture and the pressed look are given up before OnSpaceUp runs, so code called from
        // there does not find the button still holding the mouse.
        EndHot();
        if (nKey == VK_SPACE)
            OnSpaceUp();
    }
    return TRUE;
}

void CFOFlatImageButton::EndHot()
{
    if (GetCapture() == this)
        ReleaseCapture();
    SetHot(FALSE, FALSE);
}

LRESULT CFOFlatImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Losing the capture to another window ends the pressed look, as no key or pointer event may
    // follow to do it. A change that names this window itself is ignored.
    if (message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != GetSafeHwnd())
        SetHot(FALSE, FALSE);
    return CButton::WindowProc(message, wParam, lParam);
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
    // An id of 0 and an icon that cannot be loaded end the same way: the button has no icon and
    // the result is FALSE.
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

// Stores the handle itself and the size to draw it at. A null handle is accepted, removes the icon
// and gives FALSE.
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

// Fills lines greedily with as many words as fit the rectangle's width and leaves at least one
// entry, even for empty text. If "Save all" fits but "Save all files" does not, the lines are
// "Save all" and "files". The widths come from the device context, so PrepareDC must have selected
// the font.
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
        // The test for an empty line gives a word wider than the rectangle a line of its own
        // instead of adding an empty line before it; words are not split.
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
        // The widest line sets the width and the heights add up: lines of 40x14 and 60x14 give
        // 60x28.
        sz.cx = std::max(sz.cx, ext.cx);
        sz.cy += ext.cy;
    }
    return sz;
}

CSize CFOFlatImageButton::CalcContentSize()
{
    CClientDC dc(this);
    // The caption font has to be selected before measuring, otherwise the sizes would belong to
    // the context's default font.
    PrepareDC(&dc);
    CStringArray lines;
    CRect rc;
    GetClientRect(&rc);
    WrapText(&dc, GetWindowText(), rc, lines);
    const CSize szText = MeasureLines(&dc, lines);
    RestoreDC(&dc);
    const int cxImage = HasIcon() ? m_nIconWidth + 4 : 0;
    // The terms mirror the layout: the margin of GetContentRect on both sides, the one pixel
    // CalcTextRect takes off each side, and its 4 pixels after the icon. An icon of 16x16, a text
    // of 50x14 and a margin of 3 give 78 by 24. A change there needs the same change here.
    return CSize(cxImage + szText.cx + 2 * m_nMargin + 2, std::max<LONG>(HasIcon() ? m_nIconHeight : 0, szText.cy) + 2 * m_nMargin + 2);
}

void CFOFlatImageButton::SizeToContent()
{
    const CSize sz = CalcContentSize();
    SetWindowPos(nullptr, 0, 0, sz.cx, sz.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The new brush belongs to the button, which keeps it for later paints and deletes it in the
// destructor.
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
    // The name is cut to leave room for the ending zero, which is already there because the
    // structure starts zeroed.
    std::copy_n(face.begin(), std::min<size_t>(face.size(), std::size(lf.lfFaceName) - 1), lf.lfFaceName);
    // A negative height asks for the height of the characters, not of the whole cell. Without a
    // pixel height it comes from the points, rounded: 9 points at 96 dots per inch are 12 pixels,
    // 10 points are 13.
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
    // In a content area of 80x24 with an icon of 16x16, the inner area runs from 1 to 79 and 1 to
    // 23, the icon lies at (1, 4) and the text starts at 21.
    const int y = r.top + (r.Height() - m_nIconHeight) / 2;
    rcImage = CRect(r.left, y, r.left + m_nIconWidth, y + m_nIconHeight);
    rcText = CRect(rcImage.right + 4, r.top, r.right, r.bottom);
}

void CFOFlatImageButton::DrawContent(CDC* pDC, const CRect& rcText, BOOL)
{
    if (HasIcon()) {
        CRect rcImage, rcDummy;
        // The icon is placed from the stored content area, not from rcText, which DrawItem shifts
        // for a pressed button; the icon therefore stays still while the text moves.
        CalcTextRect(pDC, m_rcLastContent, rcImage, rcDummy);
        DrawIconEx(pDC, rcImage.left, rcImage.top, m_hIcon, m_nIconWidth, m_nIconHeight);
    }
    // Values other than those tested fall back to left and to vertically centred.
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
        // A pressed button gets the halftone fill and two nested sunken edges and does not use the
        // background brush. The unpressed branch below draws its two edges raised.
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

// Saves the context's state and selects the button's brush, font and colours. It must be paired
// with RestoreDC and not be nested, because there is one m_nSavedDC and one font. The font is made
// anew each time, so changed font settings show at the next paint.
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
    // The saved state goes back first, which deselects the caption font; after that it can be
    // deleted.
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
    // If the off-screen copy could not be set up, the button is painted straight to the target
    // instead of not at all.
    CDC* pTo = dc.IsValid() ? static_cast<CDC*>(&dc) : pDC;
    PrepareDC(pTo);
    const CRect rcItem = lpDis->rcItem;
    const CRect rcContent = GetContentRect(pTo, rcItem);
    CRect rcImage, rcText;
    CalcTextRect(pTo, rcContent, rcImage, rcText);
    DrawBackground(pTo, rcItem, lpDis->itemState);
    // Must be set before DrawContent, which works out the icon's place from it.
    m_rcLastContent = rcContent;
    if (lpDis->itemState & ODS_FOCUS)
        DrawFocus(pTo, rcContent);
    // Moves the text one pixel right and down while pressed; the layout above is already done, so
    // the content area itself is unaffected.
    if (lpDis->itemState & ODS_SELECTED)
        rcText.OffsetRect(1, 1);
    const BOOL bDisabled = (lpDis->itemState & ODS_DISABLED) != 0;
    // The content is drawn the same way for a disabled button. DrawDisabled gets nothing but the
    // surface and its size, so it has to follow once the text and icon are there.
    DrawContent(pTo, rcText, bDisabled);
    if (bDisabled)
        DrawDisabled(pTo, rcItem.Width(), rcItem.Height());
    RestoreDC(pTo);
}

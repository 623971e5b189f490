// Push, menu and bitmap buttons of a form, and the pictures the form controls show.
#include "forms/foformcontrols.h"
#include "forms/foformedits.h"
#include "forms/foformprops.h"
#include "forms/fotabshape.h"

#include "archive.h"
#include "cmdtarget.h"
#include "dc.h"
#include "gdiobj.h"
#include "imagelist.h"
#include "menu.h"
#include "picture/fopictograms.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "resource.h"
#include "shape/foinplacebutton.h"
#include "support/foglobals.h"
#include "wnd.h"
#include "geometry/foclamped.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>

// Paints push, menu and bitmap buttons as canvas shapes and makes the small pictures that form
// controls load by resource id. A menu button's click runs from OnDropDown through ShowMenu and
// FOTrackFormMenu to OnMenuCommand, which hands the chosen value to the canvas. A bitmap button
// stores only a resource id or name; m_pBitmap is borrowed from the visual proxy and fetched again
// at layout, so drawing must lay out first. m_pControl, once set by BeginInplaceEdit, changes how
// a button paints: the control is drawn and the raised frame is left out.
IMPLEMENT_SERIAL(CFOButtonShape, CFOPEFormBaseShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOMenuButtonShape, CFOButtonShape, 0)
IMPLEMENT_SERIAL(CFOBitmapButtonShape, CFOMenuButtonShape, 0)

namespace {

// InitCustomValues stores the two menu button switches under these numbers and the getters look
// them up by the same ones, so both sides must change together.
constexpr int kDrawArrowId = 1946;
constexpr int kPopupMenuId = 1947;
// Has to equal the background that ButtonPicture fills in, otherwise the default picture shows a
// red square around its tick.
constexpr COLORREF kMaskColor = RGB(255, 0, 0);

// The list header's icon: a small table with a dark title row.
QImage ListHeaderIcon()
{
    // A new QImage holds undefined pixels, so the fill has to come before any drawing.
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setPen(QColor(40, 70, 120));
    p.drawRect(1, 1, 13, 13);
    p.fillRect(2, 2, 12, 3, QColor(40, 70, 120));
    // Gives rows at y = 7, 10 and 13, below the title band (2 to 4) and just inside the frame's
    // bottom edge at 14.
    for (int y = 7; y < 14; y += 3)
        p.drawLine(3, y, 12, y);
    return img;
}

// A row's icon: a yellow diamond on white.
QImage ListRowIcon()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setPen(QColor(128, 128, 0));
    p.setBrush(QColor(255, 255, 0));
    const QPoint diamond[4] = {QPoint(8, 2), QPoint(13, 8), QPoint(8, 13), QPoint(3, 8)};
    p.drawPolygon(diamond, 4);
    return img;
}

// A tab's page icon: a folded sheet.
QImage TabPageIcon()
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(QColor(250, 240, 190));
    const QPoint sheet[5] = {QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)};
    p.drawPolygon(sheet, 5);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    return img;
}

// The bitmap button's default picture: a green tick on the red mask colour.
QImage ButtonPicture()
{
    // The size matches the 32 x 32 that LayoutImageAndText assumes when there is no bitmap.
    // QPainter does not antialias unless told to, so the tick's edge has no red-green blends that
    // the mask would miss.
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    QPainter p(&img);
    p.setPen(QPen(QColor(0, 128, 0), 4));
    p.drawLine(6, 17, 13, 24);
    p.drawLine(13, 24, 26, 8);
    return img;
}

// The owner of a menu button's pop-up menu: its items are enabled.
class FOMenuOwner : public CWnd {
public:
    FOMenuOwner(UINT nFirst, UINT nCount) : m_nFirst(nFirst), m_nCount(nCount) {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        // The range is half open: with a first id of 100 and 4 items it takes 100 to 103 and
        // leaves 104 to CWnd.
        if (nID >= m_nFirst && nID < m_nFirst + m_nCount) {
            if (nCode == CN_UPDATE_COMMAND_UI && pExtra)
                static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            // Other notification codes for these ids also count as handled here; the choice itself
            // travels back as the result of TrackPopupMenu.
            return TRUE;
        }
        return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

private:
    UINT m_nFirst;
    UINT m_nCount;
};

}  // namespace

// Cheap to call repeatedly: LoadButtonBitmap does so at each layout, and the static flag lets only
// the first call register anything.
void FORegisterFormPictures()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    // Under the type AfxLoadIcon reads.
    const LPCTSTR kIconType = u"ICON";
    const QByteArray header = FOPngBytes(ListHeaderIcon());
    AfxRegisterResource(kIconType, FO_IDI_LIST_HEADER, header.constData(), static_cast<std::size_t>(header.size()));
    const QByteArray row = FOPngBytes(ListRowIcon());
    AfxRegisterResource(kIconType, FO_IDI_LIST_ROW, row.constData(), static_cast<std::size_t>(row.size()));
    const QByteArray page = FOPngBytes(TabPageIcon());
    AfxRegisterResource(kIconType, FO_IDI_TAB_PAGE, page.constData(), static_cast<std::size_t>(page.size()));
    // The drawn tick is only a fallback: a bitmap that already loads under this id is kept. The
    // three icons above are registered without such a test.
    CBitmap probe;
    if (!probe.LoadBitmap(FO_IDB_BITMAP_BUTTON)) {
        const QByteArray picture = FOPngBytes(ButtonPicture());
        GdiRegisterBitmapResource(FO_IDB_BITMAP_BUTTON, picture.constData(), static_cast<std::size_t>(picture.size()));
    }
}

// ---- Push button

CFOButtonShape::CFOButtonShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, GetSysColor(COLOR_BTNFACE));
    // Constructors of derived buttons run after this one and replace the type with their own
    // kTypeId.
    SetShapeType(kTypeId);
    SetWithFont(TRUE);
    SetWithLabel(TRUE);
}

CFOButtonShape::CFOButtonShape(const CFOButtonShape& other) : CFOPEFormBaseShape(other) {}

CFOButtonShape& CFOButtonShape::operator=(const CFOButtonShape& other)
{
    CFOPEFormBaseShape::operator=(other);
    return *this;
}

void CFOButtonShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Must happen before painting, because the button rectangle, the text box and the drop arrow
    // are all taken from the bounds.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOButtonShape::OnDrawFlat(CDC* pDC)
{
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    DrawButton(pDC, rc.left, rc.top, rc.right, rc.bottom);
}

// The qualified call avoids virtual dispatch. CFOMenuButtonShape::OnDraw3d comes through here and
// then adds its arrow; a plain OnDrawFlat would reach the menu button's override and draw the
// arrow twice.
void CFOButtonShape::OnDraw3d(CDC* pDC) { CFOButtonShape::OnDrawFlat(pDC); }

void CFOButtonShape::DrawRaisedFrame(CDC* pDC, const CRect& rect)
{
    // With an in-place control, or in the flat style, the button gets no raised edge.
    if (m_pControl || GetPropFlat())
        return;
    CRect rc(rect);
    // Two nested one-pixel frames make the relief: white over black outside, then the face colour
    // over grey one pixel further in. Draw3dRect takes the upper left colour first.
    pDC->Draw3dRect(&rc, 0xFFFFFF, 0x000000);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetSysColor(COLOR_BTNFACE), 0x808080);
}

void CFOButtonShape::DrawButton(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    const CRect rc(left, top, right, bottom);
    // The order is back to front: body, in-place control, label, frame. Moving the fill later
    // would paint over the rest.
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    if (m_pControl)
        DrawInplaceControl(pDC, rc);
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rc, &bOutline);
    DrawRaisedFrame(pDC, rc);
}

void CFOButtonShape::GetTextBoxRect(CRect& rect, CDC*, int& nFlag)
{
    // The label may use the whole button; nothing is set aside for the frame or for a menu
    // button's arrow.
    rect = GetBoundRect();
    rect.NormalizeRect();
    nFlag = 0;
}

// Returns TRUE even when the label cannot be edited or the shape is disabled; in those cases no
// control is made and the canvas is not remembered.
BOOL CFOButtonShape::BeginInplaceEdit(FOCanvasHooks* pView, int, int)
{
    if (CanEditLabel() && !IsDisabled(this)) {
        m_pCanvas = pView;
        // A second call keeps the existing control and only updates the canvas.
        if (!m_pControl) {
            m_pControl = new CFOInplaceButtonControl(this);
            m_pControl->SetActive(TRUE);
        }
    }
    return TRUE;
}

void CFOButtonShape::DrawInplaceControl(CDC* pDC, const CRect&)
{
    if (m_pControl && pDC && !IsDisabled(this))
        m_pControl->DrawButtons(pDC);
}

// ---- Menu button

CFOMenuButtonShape::CFOMenuButtonShape()
{
    SetShapeType(kTypeId);
    // Items are separated by CR LF; GetMenuItems turns this text into the entries of the pop-up.
    SetPropString(P_ID_EXT_CHOICELIST, u"Menu item0\r\nMenu item1\r\nMenu item2\r\nMenu item3");
}

void CFOMenuButtonShape::InitCustomValues()
{
    CFOButtonShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetBool(TRUE);
    m_customValues.push_back(FOPCustomValue{kDrawArrowId, v});
    m_customValues.push_back(FOPCustomValue{kPopupMenuId, v});
}

BOOL CFOMenuButtonShape::GetDrawArrow()
{
    // TRUE stands unless GetPropBool writes another value, which agrees with the default that
    // InitCustomValues stores.
    BOOL b = TRUE;
    GetPropBool(b, kDrawArrowId);
    return b;
}

BOOL CFOMenuButtonShape::GetPopupMenu()
{
    BOOL b = TRUE;
    GetPropBool(b, kPopupMenuId);
    return b;
}

void CFOMenuButtonShape::GetMenuItems(IdTextArray& arItems)
{
    // Cleared before the test, so a caller's old entries never survive when the choice list is
    // empty.
    arItems.clear();
    if (GetStateStringValue().IsEmpty())
        return;
    FillChoiceListByType(arItems);
}

// Takes a point in the canvas's logical coordinates and returns the chosen id, or 0 when the menu
// is dismissed. The menu is destroyed on the way out, so the caller must not use it afterwards.
UINT FOTrackFormMenu(CMenu& menu, FOCanvasHooks* pView, int x, int y, UINT nFirst, UINT nCount)
{
    CWnd* pCanvasWnd = pView ? pView->GetCanvasWnd() : nullptr;
    CPoint pt(x, y);
    // The canvas converts rectangles, so the point travels as an empty one. Logical becomes device
    // here and screen below, since TrackPopupMenu expects screen coordinates.
    CRect rc(pt, pt);
    if (pView)
        pView->LogicalToDeviceRect(&rc);
    pt = rc.TopLeft();
    if (pCanvasWnd)
        pCanvasWnd->ClientToScreen(&pt);
    // The canvas routes no menu commands to its edited shape yet: the chosen id comes back
    // here and goes straight to the shape.
    FOMenuOwner owner(nFirst, nCount);
    const UINT nId = menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x, pt.y, &owner);
    menu.DestroyMenu();
    return nId;
}

void CFOMenuButtonShape::ShowMenu(int x, int y, FOCanvasHooks* pView)
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    IdTextArray arItems;
    GetMenuItems(arItems);
    // An item's id is the first id plus its index, so picking the third entry returns
    // FO_ID_MENU_BUTTON_FIRST + 2. OnMenuCommand relies on the same numbering.
    for (size_t i = 0; i < arItems.size(); ++i)
        menu.AppendMenu(MF_STRING, FO_ID_MENU_BUTTON_FIRST + i, arItems[i].strName);
    const UINT nId =
        FOTrackFormMenu(menu, pView, x, y, FO_ID_MENU_BUTTON_FIRST, static_cast<UINT>(arItems.size()));
    if (nId)
        OnMenuCommand(nId, pView ? pView->GetCanvasWnd() : nullptr);
}

BOOL CFOMenuButtonShape::OnMenuCommand(UINT nId, CWnd*)
{
    // The list is built afresh instead of being passed from ShowMenu, so the id finds the right
    // entry only while the choice list stays the same between the two.
    IdTextArray arItems;
    GetMenuItems(arItems);
    for (size_t i = 0; i < arItems.size(); ++i) {
        if (FO_ID_MENU_BUTTON_FIRST + i != nId)
            continue;
        if (FOCanvasHooks* pView = GetView())
            pView->OnMenuButtonItem(this, arItems[i].strValue);
        // A matching id counts as handled even when there is no view to tell.
        return TRUE;
    }
    return FALSE;
}

void CFOMenuButtonShape::OnDropDown()
{
    FOCanvasHooks* pView = GetView();
    if (!GetPopupMenu() || !pView)
        return;
    // The menu's corner is the button's lower left, still in logical coordinates; FOTrackFormMenu
    // converts it.
    const CRect rc = GetBoundRect();
    ShowMenu(rc.left, rc.bottom, pView);
}

void CFOMenuButtonShape::DrawDropArrow(CDC* pDC)
{
    if (!GetDrawArrow())
        return;
    const CRect b = GetBoundRect();
    // For a button with right = 100, top = 0 and bottom = 23 this gives x = 89 and y = 10, a
    // triangle (89,10), (93,10), (91,12) pointing down and centred vertically.
    const int x = b.right - 11;
    const int y = b.top + (b.bottom - b.top - 3) / 2;
    const POINT tri[3] = {{x, y}, {x + 4, y}, {x + 2, y + 2}};
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);
    CGdiObject* pOldBrush = pDC->SelectStockObject(BLACK_BRUSH);
    const int nOldFill = pDC->SetPolyFillMode(WINDING);
    pDC->Polygon(tri, 3);
    pDC->SetPolyFillMode(nOldFill);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    if (pOldPen)
        pDC->SelectObject(pOldPen);
}

void CFOMenuButtonShape::OnDrawFlat(CDC* pDC)
{
    CFOButtonShape::OnDrawFlat(pDC);
    DrawDropArrow(pDC);
}

void CFOMenuButtonShape::OnDraw3d(CDC* pDC)
{
    CFOButtonShape::OnDraw3d(pDC);
    DrawDropArrow(pDC);
}

// ---- Bitmap button

CFOBitmapButtonShape::CFOBitmapButtonShape() { SetShapeType(kTypeId); }

CFOBitmapButtonShape::CFOBitmapButtonShape(const CFOBitmapButtonShape& other) : CFOMenuButtonShape(other)
{
    // m_pBitmap is not taken over: it belongs to the proxy, and the copy's next layout fetches it
    // from the id or name.
    m_szMargin = other.m_szMargin;
    m_nResourceId = other.m_nResourceId;
    m_strResourceName = other.m_strResourceName;
    m_bMasked = other.m_bMasked;
    m_nPosition = other.m_nPosition;
}

CFOBitmapButtonShape& CFOBitmapButtonShape::operator=(const CFOBitmapButtonShape& other)
{
    CFOButtonShape::operator=(other);
    m_szMargin = other.m_szMargin;
    m_nResourceId = other.m_nResourceId;
    m_strResourceName = other.m_strResourceName;
    m_bMasked = other.m_bMasked;
    m_nPosition = other.m_nPosition;
    // The old picture may not fit the id or name just assigned, so it is dropped until the next
    // layout.
    m_pBitmap = nullptr;
    return *this;
}

void CFOBitmapButtonShape::Serialize(CArchive& ar)
{
    CFOMenuButtonShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The order id, name, mask flag, position, margins is the file format; the loading half
        // below must read in the same order and with the same widths.
        ar << static_cast<DWORD>(m_nResourceId);
        ar << m_strResourceName;
        ar << static_cast<LONG>(m_bMasked);
        ar << static_cast<LONG>(m_nPosition);
        const LONG margins[2] = {m_szMargin.cx, m_szMargin.cy};
        ar.Write(margins, sizeof(margins));
        return;
    }
    DWORD nId = 0;
    LONG nMasked = 0;
    LONG nPosition = 0;
    ar >> nId;
    ar >> m_strResourceName;
    ar >> nMasked;
    ar >> nPosition;
    LONG margins[2] = {0, 0};
    // EnsureRead throws when the archive is too short. The numbers are held in locals until this
    // point, so such a failure leaves those members unchanged, though the name has already been
    // replaced.
    ar.EnsureRead(margins, sizeof(margins));
    m_nResourceId = nId;
    m_bMasked = static_cast<int>(nMasked);
    m_nPosition = static_cast<int>(nPosition);
    m_szMargin = CSize(margins[0], margins[1]);
    m_pBitmap = nullptr;
}

// The picture is the current proxy's, asked for at every layout: a proxy switched at run time
// frees the pictures of the one before.
void CFOBitmapButtonShape::LoadButtonBitmap()
{
    // Cleared first, so a missing proxy or resource leaves null and DrawButton simply skips the
    // picture.
    m_pBitmap = nullptr;
    // Must precede the lookup: the proxy can find the default tick only once it is registered.
    FORegisterFormPictures();
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    if (!pProxy)
        return;
    CBitmap* pBitmap = nullptr;
    // A non-zero id wins and the name is then ignored, even if the id finds nothing.
    if (m_nResourceId != 0)
        pBitmap = pProxy->GetBitmapById(m_nResourceId);
    else if (!m_strResourceName.IsEmpty())
        pBitmap = pProxy->GetBitmapByName(m_strResourceName);
    // The cache answers an empty bitmap for a missing resource.
    if (pBitmap && pBitmap->GetImage() && !pBitmap->GetImage()->isNull())
        m_pBitmap = pBitmap;
}

void CFOBitmapButtonShape::CreateWith(const CRect& rect, int nPosition, UINT nId, const CString& strName,
                                      const CString& strCaption)
{
    // The array needs its four entries before they are indexed. The corners run clockwise on
    // screen from the upper left, and the base points start out as the same rectangle.
    SetPointCount(4);
    m_points[0] = POINT{rect.left, rect.top};
    m_points[1] = POINT{rect.right, rect.top};
    m_points[2] = POINT{rect.right, rect.bottom};
    m_points[3] = POINT{rect.left, rect.bottom};
    m_basePoints = m_points;
    m_nPosition = nPosition;
    m_nResourceId = nId;
    m_strResourceName = strName;
    // Comes after the id and name are stored, since those are what it looks up.
    LoadButtonBitmap();
    m_rcPosition = rect;
    if (GetCaptionProperties())
        CFODrawShape::SetCaption(strCaption);
    BakeMatrix();
    UpdateBounds();
}

void CFOBitmapButtonShape::Create(const CRect& rect, const CString& strCaption)
{
    CreateWith(rect, 0, FO_IDB_BITMAP_BUTTON, CString(), strCaption);
}

void CFOBitmapButtonShape::CreateWithResourceId(const CRect& rect, int nPosition, UINT nId, const CString& strCaption)
{
    CreateWith(rect, nPosition, nId, CString(), strCaption);
}

void CFOBitmapButtonShape::CreateWithResourceName(const CRect& rect, int nPosition, const CString& strName,
                                                  const CString& strCaption)
{
    // The zero id is what makes LoadButtonBitmap turn to the name.
    CreateWith(rect, nPosition, 0, strName, strCaption);
}

// Recomputes m_rcImage and m_rcText from the bounds, margins and position: 0 puts the picture left
// of the text, 1 right, 2 above, 3 below and 4 in the centre. Other values put it in the upper
// left corner with the text over the full area.
void CFOBitmapButtonShape::LayoutImageAndText()
{
    LoadButtonBitmap();
    int w = 32;
    int h = 32;
    if (m_pBitmap) {
        const CSize sz = m_pBitmap->GetBitmapDimension();
        BITMAP bm{};
        // The real pixel size is preferred; the bitmap dimension is a separate value that stays
        // zero unless someone sets it.
        if (m_pBitmap->GetBitmap(&bm)) {
            w = bm.bmWidth;
            h = bm.bmHeight;
        } else if (sz.cx > 0 && sz.cy > 0) {
            w = sz.cx;
            h = sz.cy;
        }
    }
    CRect b = GetBoundRect();
    b.right = FOSubClamped(b.right, 2);
    b.bottom = FOSubClamped(b.bottom, 2);
    m_rcText = b;
    // Half the spare room on each side; negative when the picture is larger than the button, so it
    // then sticks out on both sides.
    const int dx = (b.Width() - w) / 2;
    const int dy = (b.Height() - h) / 2;
    // Margins come from the file as they were stored: every step saturates at the int range.
    const int cx = m_szMargin.cx, cy = m_szMargin.cy;
    const auto place = [this, w, h](int x, int y) {
        m_rcImage.SetRect(x, y, FOAddClamped(x, w), FOAddClamped(y, h));
    };
    switch (m_nPosition) {
    case 0:
        // Bounds of 102 x 42 at the origin shrink to 100 x 40. A 32 x 32 picture with margin 4
        // then lies at (4,4) to (36,36), and the text starts at 37.
        place(FOAddClamped(b.left, cx), FOAddClamped(b.top, dy));
        m_rcText.left = FOAddClamped(m_rcImage.right, 1);
        break;
    case 1:
        // With the same numbers the picture starts at 100 - 4 - 32 = 64 and the text ends at 63.
        place(FOSubClamped(FOSubClamped(b.right, cx), w), FOAddClamped(b.top, dy));
        m_rcText.right = FOSubClamped(m_rcImage.left, 1);
        break;
    case 2:
        place(FOAddClamped(b.left, dx), FOAddClamped(b.top, cy));
        m_rcText.top = FOAddClamped(m_rcImage.bottom, 1);
        break;
    case 3:
        place(FOAddClamped(b.left, dx), FOSubClamped(FOSubClamped(b.bottom, cy), h));
        m_rcText.bottom = FOSubClamped(m_rcImage.top, 1);
        break;
    case 4:
        // The text rectangle is left whole, so the label is drawn over the picture.
        place(FOAddClamped(b.left, dx), FOAddClamped(b.top, dy));
        break;
    default:
        place(b.left, b.top);
        break;
    }
}

void CFOBitmapButtonShape::DrawButton(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    // Everything below reads the picture and rectangles set here.
    LayoutImageAndText();
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    const CRect rc(left, top, right, bottom);
    if (m_pControl) {
        // Shifts the label by two pixels while a control exists. The layout above resets m_rcText
        // at each draw, so the shift does not add up.
        m_rcText.left = FOAddClamped(m_rcText.left, 2);
        m_rcText.top = FOAddClamped(m_rcText.top, 2);
        DrawInplaceControl(pDC, rc);
    }
    if (m_pBitmap) {
        if (m_bMasked) {
            CFOPVisualProxy* pProxy = FOGetVisualProxy();
            BITMAP bm{};
            m_pBitmap->GetBitmap(&bm);
            // Using the bitmap's full width as the image width makes the whole picture image 0 of
            // the list.
            CImageList* pList = pProxy && m_nResourceId != 0
                                    ? pProxy->GetCachedImageList(m_nResourceId, bm.bmWidth, kMaskColor)
                                    : nullptr;
            if (pList && pList->GetImageCount() > 0) {
                pList->Draw(pDC, 0, m_rcImage.TopLeft(), ILD_TRANSPARENT);
            } else {
                // A bitmap known by name has no cached list: its mask colour is left out directly.
                CDC mem;
                if (mem.CreateCompatibleDC(pDC)) {
                    CBitmap* pOld = mem.SelectObject(m_pBitmap);
                    // Source and destination sizes are equal, so the picture is not scaled to the
                    // button.
                    pDC->TransparentBlt(m_rcImage.left, m_rcImage.top, bm.bmWidth, bm.bmHeight, &mem, 0, 0,
                                        bm.bmWidth, bm.bmHeight, kMaskColor);
                    // The borrowed bitmap must leave the memory DC before that goes away, because
                    // GDI lets a bitmap be selected into only one DC at a time.
                    mem.SelectObject(pOld);
                }
            }
        } else {
            BITMAP bm{};
            m_pBitmap->GetBitmap(&bm);
            CDC mem;
            if (mem.CreateCompatibleDC(nullptr)) {
                CBitmap* pOld = mem.SelectObject(m_pBitmap);
                pDC->StretchBlt(m_rcImage.left, m_rcImage.top, m_rcImage.Width(), m_rcImage.Height(), &mem, 0, 0,
                                bm.bmWidth, bm.bmHeight, SRCCOPY);
                mem.SelectObject(pOld);
            }
        }
    }
    CRect rcText(m_rcText);
    // A picture wider than the button can push the text's left edge past its right: with a
    // shrunken width of 20 and a 32-pixel picture at 0, left is 33 and right 20. Swapping them
    // keeps the rectangle well formed.
    rcText.NormalizeRect();
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, rcText, &bOutline);
    DrawRaisedFrame(pDC, rc);
}

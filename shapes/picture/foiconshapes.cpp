/*
 * Diagram shapes that show a picture (an icon, a bitmap or one image of an image list) with a text
 * label hung from an anchor, plus two boxed kinds. The shared base keeps the frame, anchor, label
 * and drawing order; the subclasses supply the picture, its size and their own stored fields. The
 * anchor has three slots: 1 is the stored position, 0 is that position after the shape's matrix
 * and places the drawn label, 2 places the tracking outline. Bitmaps and image lists are fetched
 * through the visual proxy by their keys at each use, so the shapes store keys and no pixels.
 */
#include "picture/foiconshapes.h"

#include "archive.h"
#include "dc.h"
#include "gdiicon.h"
#include "geometry/foarea.h"
#include "imagelist.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/proxycache.h"
#include "proxy/visualproxy.h"
#include "resource.h"
#include "shape/foshapehandle.h"
#include "geometry/foclamped.h"

IMPLEMENT_SERIAL(CFOIconShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOBitmapShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOImageListShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOPBitmapBoxShape, CFOBitmapShape, 0)
IMPLEMENT_SERIAL(CFOPImageListBoxShape, CFOImageListShape, 0)

namespace {

template <class T>
CFODrawShape* CreateOfType()
{
    return new T;
}

// Registration is a side effect of constructing the static object below, so the creators are in
// place once this file's statics have been initialised. A new kind needs its own line here, since
// the creator is found by type id.
struct PictureLabelRegistrar {
    PictureLabelRegistrar()
    {
        FORegisterShapeCreator(CFOIconShape::kTypeId, &CreateOfType<CFOIconShape>);
        FORegisterShapeCreator(CFOBitmapShape::kTypeId, &CreateOfType<CFOBitmapShape>);
        FORegisterShapeCreator(CFOImageListShape::kTypeId, &CreateOfType<CFOImageListShape>);
        FORegisterShapeCreator(CFOPBitmapBoxShape::kTypeId, &CreateOfType<CFOPBitmapBoxShape>);
        FORegisterShapeCreator(CFOPImageListBoxShape::kTypeId, &CreateOfType<CFOPImageListBoxShape>);
    }
};
const PictureLabelRegistrar kRegisterPictureLabels;

// The base format from which the label anchor has its own 8 bytes.
constexpr int kAnchorFormat = 22;

// Undoes part of the shared base's setup: that constructor turns the null pen on, and this turns
// it off and sets a width of 3. It therefore has to run from the body of a derived constructor,
// after the base constructors.
void BoxDefaults(CFODrawShape& shape)
{
    shape.ReleaseBrushObject();
    shape.SetPropColor(P_ID_BK_COLOR, 0x007EB5F8);
    shape.SetPropBool(P_ID_NULL_PEN, FALSE);
    shape.DeleteTrackPen();
    shape.SetPropInt(P_ID_LINE_WIDTH, 3);
}

void SerializeBoxValues(CArchive& ar, int& nFirst, int& nSecond)
{
    if (ar.IsStoring())
        ar << nFirst << nSecond;
    else
        ar >> nFirst >> nSecond;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Shared label model

CFOPictureLabelBase::CFOPictureLabelBase()
{
    SetWithLabel(TRUE);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    SetPropBool(P_ID_RESIZEPROTECT, TRUE);
}

// Slot 2 of the anchor is not copied here, as it matters just for tracking. The rectangle is
// marked dirty so that the copy works out its own bounds.
CFOPictureLabelBase::CFOPictureLabelBase(const CFOPictureLabelBase& other) : CFODrawPortsShape(other)
{
    SetWithLabel(TRUE);
    m_anchors[kAnchorExt][1] = other.m_anchors[kAnchorExt][1];
    m_anchors[kAnchorExt][0] = other.m_anchors[kAnchorExt][0];
    m_rcBound = other.m_rcBound;
    m_rcPosition = other.m_rcPosition;
    SetRectDirty();
}

CFOPictureLabelBase::~CFOPictureLabelBase() = default;

// Subtracting the half from the full size on the far side keeps odd sizes exact: a width of 7
// around x = 10 gives 10 - 3 = 7 to 10 + 7 - 3 = 14, still 7 wide.
CRect CFOPictureLabelBase::LabelRectAt(const CPoint& pt, const CSize& size)
{
    CRect rc(pt.x - size.cx / 2, pt.y - size.cy / 2, pt.x + size.cx - size.cx / 2, pt.y + size.cy - size.cy / 2);
    rc.NormalizeRect();
    return rc;
}

// Just the centre of the given rect counts; its size is ignored in favour of the picture's. With a
// centre x of 50 and a width of 32 the frame runs from 34 to 66. With bSetPosition the frame also
// becomes m_rcPosition and the bounds are refreshed at once.
void CFOPictureLabelBase::CreateFramed(const CSize& size, const CRect& rect, const CString& strCaption,
                                       BOOL bSetPosition)
{
    const int cx = FOMidClamped(rect.left, rect.right), cy = FOMidClamped(rect.top, rect.bottom);
    const CRect frame(cx - size.cx / 2, cy - size.cy / 2, cx - size.cx / 2 + size.cx, cy - size.cy / 2 + size.cy);
    // The order matters: GetFrameCentre takes points 0 and 2 as opposite corners, and
    // BuildExtraArea takes points 0 and 1 as the top edge.
    const POINT corners[4] = {{frame.left, frame.top}, {frame.right, frame.top}, {frame.right, frame.bottom},
                              {frame.left, frame.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    const CPoint ptAnchor(FOMidClamped(frame.left, frame.right), frame.bottom + kLabelDrop);
    // A new shape starts with the drawn and the stored anchor equal, below the middle of the
    // frame's bottom edge.
    m_anchors[kAnchorExt][0] = ptAnchor;
    m_anchors[kAnchorExt][1] = ptAnchor;
    CFODrawPortsShape::Create(frame, strCaption);
    CreateDefaultPorts();
    if (bSetPosition) {
        m_rcPosition = frame;
        CFOBaseShape::UpdateBounds();
    }
}

// The middle of a diagonal stays the centre when the frame is rotated or scaled, so two opposite
// corners are enough. With fewer than three points there is no diagonal and the answer is (0, 0).
CPoint CFOPictureLabelBase::GetFrameCentre()
{
    if (m_nPointCount < 3)
        return CPoint();
    CRect frame(m_points[0].x, m_points[0].y, m_points[2].x, m_points[2].y);
    frame.NormalizeRect();
    return CPoint(FOMidClamped(frame.left, frame.right), FOMidClamped(frame.top, frame.bottom));
}

// Overwrites m_rcPosition with the outline's bounds, while BuildExtraArea widens the same field.
// Run in the other order, the anchor's and the label's share would be lost.
void CFOPictureLabelBase::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOPictureLabelBase::BuildExtraArea(CFOArea* pArea)
{
    if (!pArea)
        return;
    pArea->Clear();
    const CPoint ptAnchor = GetAnchorPoint();
    // An anchor at exactly (0, 0) counts as not set and adds no area, but the label expansion
    // below still runs.
    if (m_nPointCount >= 2 && ptAnchor != CPoint(0, 0)) {
        // The path from one top corner to the anchor and back to the other makes the bounds reach
        // the anchor.
        const POINT segments[3] = {m_points[0], ptAnchor, m_points[1]};
        pArea->SetPoints(segments, 3, CFOArea::kPolyline);
        m_rcPosition.UnionRect(&m_rcPosition, pArea->GetBoundRect());
    }
    ExpandForLabel(m_rcPosition);
}

// Measures in a rectangle grown by 20000 handle sizes on each side, so that the width of the shape
// does not limit the text.
CSize CFOPictureLabelBase::MeasureLabel(CDC* pDC, const CRect& rcAround)
{
    CRect rcMeasure(rcAround);
    const int nGrow = 20000 * GetHandleSize();
    rcMeasure.InflateRect(nGrow, nGrow);
    CSize size;
    int nLineHeight = 0;
    MeasureText(size, pDC, GetDrawText(), rcMeasure, nLineHeight);
    return size;
}

// Places the label again when its position property changes; the base class handles the change
// first, and other properties end there. The proxy answers a caption rectangle for the shape's
// bounds, and its centre becomes the anchor's new place.
void CFOPictureLabelBase::OnPropertyChanged(int nPropId, CFOBaseProperties* pNew)
{
    CFODrawPortsShape::OnPropertyChanged(nPropId, pNew);
    if (nPropId != P_ID_LABEL_POSITION)
        return;
    CDC dc;
    // No window is at hand here, so the text is measured on a memory DC compatible with the
    // screen. PrepareDrawDC is paired with RestoreDrawDC at the end; an early return added in
    // between would have to restore as well.
    dc.CreateCompatibleDC(nullptr);
    PrepareDrawDC(&dc);
    const CRect rcBound = GetBoundRect();
    const CSize size = MeasureLabel(&dc, rcBound);
    // Position 2 is the value used when the property lookup leaves the variable untouched.
    int nPosition = 2;
    GetPropInt(nPosition, P_ID_LABEL_POSITION);
    RECT rcLabel{};
    FOGetVisualProxy()->GetCaptionRect(rcLabel, 0, rcBound, &nPosition, &size);
    const CPoint ptCentre(FOMidClamped(rcLabel.left, rcLabel.right), FOMidClamped(rcLabel.top, rcLabel.bottom));
    const CPoint ptAnchor = m_anchors[kAnchorExt][0];
    if (ptCentre != ptAnchor) {
        // The anchor is moved by an offset, not to a position: from (100, 90) to a centre of (120,
        // 80) the call gets (20, -10).
        MoveExtAnchor(ptCentre.x - ptAnchor.x, ptCentre.y - ptAnchor.y);
        ResetTrackPoints();
        CFOBaseShape::UpdateBounds();
    }
    RestoreDrawDC(&dc);
}

void CFOPictureLabelBase::DrawTrackPolygon(CDC* pDC)
{
    CFODrawPortsShape::DrawTrackPolygon(pDC);
    if (!pDC)
        return;
    // Slot 2 is used so that the outline follows the drag while the drawn label stays at slot 0.
    const CRect rc = LabelRectAt(m_anchors[kAnchorExt][2], GetLabelSize());
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->LineTo(rc.left, rc.bottom);
    pDC->LineTo(rc.left, rc.top);
}

// Shared by the flat and the 3D look. The picture goes first so that the label lies on top where
// they overlap. The label is measured on every draw, so a changed text takes effect without
// further notice, and 4 is added to each dimension as a margin.
void CFOPictureLabelBase::DrawBody(CDC* pDC)
{
    if (!pDC)
        return;
    DrawPicture(pDC, GetFrameCentre());
    const CSize size = MeasureLabel(pDC, GetBoundRect());
    m_nLabelWidth = size.cx + 4;
    m_nLabelHeight = size.cy + 4;
    const BOOL bOutline = FALSE;
    DrawLabel(pDC, LabelRectAt(m_anchors[kAnchorExt][0], GetLabelSize()), &bOutline);
}

void CFOPictureLabelBase::OnDrawFlat(CDC* pDC) { DrawBody(pDC); }

void CFOPictureLabelBase::OnDraw3d(CDC* pDC) { DrawBody(pDC); }

void CFOPictureLabelBase::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are refreshed before anything is drawn, because DrawBody measures the label
    // around the bounding rectangle.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    // The DC is restored before the extras, so OnDrawExtra does not draw with the body's settings.
    RestoreDrawDC(pDC);
    OnDrawExtra(pDC);
}

void CFOPictureLabelBase::AddExtraHandles(CFOShapeHandleList* pList)
{
    if (pList)
        pList->AddHandle(new CFOShapeHandle(m_anchors[kAnchorExt][0], kLabelHandle));
}

// Gives the same rectangle as DrawBody, with the same margin of 4 and the same anchor slot; change
// both together or the text box will no longer lie over the drawn label.
void CFOPictureLabelBase::GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag)
{
    // Declared outside the if block because pDC may point at it until the measuring is done.
    CDC dc;
    if (!pDC) {
        dc.CreateCompatibleDC(nullptr);
        pDC = &dc;
    }
    const CSize size = MeasureLabel(pDC, GetBoundRect());
    rect = LabelRectAt(m_anchors[kAnchorExt][0], CSize(size.cx + 4, size.cy + 4));
    nFlag = FALSE;
}

// Stores the untransformed anchor and derives the drawn one on loading. The matrix and points must
// already be loaded, so the Serialize methods call this after the base record and their own
// fields.
void CFOPictureLabelBase::SerializeLabelAnchor(CArchive& ar)
{
    if (ar.IsStoring()) {
        const CPoint pt = m_anchors[kAnchorExt][1];
        ar << LONG(pt.x) << LONG(pt.y);
        return;
    }
    LONG x = 0, y = 0;
    ar >> x >> y;
    // In older formats these 8 bytes hold the first point of the frame, not the anchor. They are
    // read either way to keep the archive in step, then put into point 0 and its base copy,
    // provided these exist.
    if (GetStoredFormat() < kAnchorFormat) {
        if (m_nPointCount > 0) {
            m_points[0] = POINT{x, y};
            if (!m_basePoints.empty())
                m_basePoints[0] = POINT{x, y};
        }
    } else {
        m_anchors[kAnchorExt][1] = CPoint(x, y);
    }
    // Slot 0 is not in the archive; it is rebuilt by passing slot 1 through the shape's matrix.
    POINT pt = m_anchors[kAnchorExt][1];
    GetOrCreateMatrix()->TransformPoint(pt);
    m_anchors[kAnchorExt][0] = pt;
}

// ---------------------------------------------------------------------------------------
// Icon

CFOIconShape::CFOIconShape() { SetShapeType(kTypeId); }

CFOIconShape::CFOIconShape(const CFOIconShape& other)
    : CFOPictureLabelBase(other), m_nIconId(other.m_nIconId), m_nIconSize(other.m_nIconSize)
{
}

// Calls CFODrawPortsShape directly, since the shared label base adds its part through
// SerializeLabelAnchor at the end. The fields have no tags, so both branches must keep the same
// order.
void CFOIconShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring())
        ar << LONG(m_nIconId) << LONG(m_nIconSize);
    else
        ar >> m_nIconId >> m_nIconSize;
    SerializeLabelAnchor(ar);
}

void CFOIconShape::Create(const CRect& rect, const CString& strCaption) { CreateIcon(m_nIconId, rect, strCaption); }

// Create passes m_nIconId itself as nId, in which case the assignment changes nothing. The frame
// is a square of the configured icon size, so no icon has to be loaded here.
void CFOIconShape::CreateIcon(const int& nId, const CRect& rect, CString strCaption)
{
    m_nIconId = nId;
    CreateFramed(CSize(m_nIconSize, m_nIconSize), rect, strCaption, TRUE);
}

void CFOIconShape::DrawPicture(CDC* pDC, const CPoint& ptCentre)
{
    if (m_nIconId == 0)
        return;
    // The id is cut to its low 16 bits, the range of a resource id. An icon that can't be loaded
    // leaves just the label.
    if (HICON hIcon = AfxLoadIcon(UINT(m_nIconId) & 0xFFFF))
        DrawIconEx(pDC, ptCentre.x - m_nIconSize / 2, ptCentre.y - m_nIconSize / 2, hIcon, m_nIconSize, m_nIconSize,
                   0, nullptr, DI_NORMAL);
}

// ---------------------------------------------------------------------------------------
// Bitmap

CFOBitmapShape::CFOBitmapShape() { SetShapeType(kTypeId); }

CFOBitmapShape::CFOBitmapShape(const CFOBitmapShape& other)
    : CFOPictureLabelBase(other),
      m_nBitmapId(other.m_nBitmapId),
      m_strBitmapName(other.m_strBitmapName),
      m_bTransparent(other.m_bTransparent)
{
}

void CFOBitmapShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_nBitmapId) << m_strBitmapName << LONG(m_bTransparent);
    } else {
        ar >> m_nBitmapId >> m_strBitmapName >> m_bTransparent;
    }
    SerializeLabelAnchor(ar);
}

// A nonzero id wins over the name; with neither set the answer is null, which EntrySize and
// DrawPicture both handle.
FOProxyBitmapEntry* CFOBitmapShape::LookUpEntry()
{
    if (m_nBitmapId != 0)
        return FOGetVisualProxy()->GetBitmapEntryById(UINT(m_nBitmapId));
    if (!m_strBitmapName.IsEmpty())
        return FOGetVisualProxy()->GetBitmapEntryByName(m_strBitmapName);
    return nullptr;
}

// Falls back to 32 by 32 when there is no entry or its bitmap can't be queried, so a shape with a
// missing picture still gets a frame.
CSize CFOBitmapShape::EntrySize(FOProxyBitmapEntry* pEntry)
{
    BITMAP bm{};
    if (pEntry && pEntry->GetBitmap()->GetBitmap(&bm) && bm.bmWidth > 0 && bm.bmHeight > 0)
        return CSize(bm.bmWidth, bm.bmHeight);
    return CSize(32, 32);
}

// The id or name must be set before this, because the frame size comes from the entry they lead
// to. Unlike the other kinds it passes FALSE, so CreateFramed does not set m_rcPosition itself.
void CFOBitmapShape::CreateFromEntry(const CRect& rect, const CString& strCaption)
{
    CreateFramed(EntrySize(LookUpEntry()), rect, strCaption, FALSE);
}

void CFOBitmapShape::Create(const CRect& rect, const CString& strCaption)
{
    if (m_nBitmapId != 0)
        CreateFromResourceId(m_nBitmapId, rect, strCaption);
    else
        CreateFromResourceName(m_strBitmapName, rect, strCaption);
}

void CFOBitmapShape::CreateFromResourceName(const CString& strName, const CRect& rect, CString strCaption)
{
    // LookUpEntry prefers the id, so an old one left here would hide the new name.
    m_nBitmapId = 0;
    m_strBitmapName = strName;
    CreateFromEntry(rect, strCaption);
}

// The name is kept but has no effect while the id is nonzero.
void CFOBitmapShape::CreateFromResourceId(const int& nId, const CRect& rect, CString strCaption)
{
    m_nBitmapId = nId;
    CreateFromEntry(rect, strCaption);
}

void CFOBitmapShape::DrawPicture(CDC* pDC, const CPoint& ptCentre)
{
    // The transparent case draws the entry's image list, which can leave masked pixels out; the
    // plain case below copies the whole bitmap rectangle.
    if (m_bTransparent) {
        FOProxyBitmapEntry* pEntry = LookUpEntry();
        const CSize size = EntrySize(pEntry);
        if (pEntry && pEntry->GetBitmap()->GetSafeHandle())
            pEntry->GetImageList()->Draw(pDC, 0, POINT{ptCentre.x - size.cx / 2, ptCentre.y - size.cy / 2},
                                         ILD_TRANSPARENT);
        return;
    }
    FOProxyBitmapEntry* pEntry = LookUpEntry();
    if (!pEntry || !pEntry->GetBitmap()->GetSafeHandle())
        return;
    const CSize size = EntrySize(pEntry);
    const int x = ptCentre.x - size.cx / 2, y = ptCentre.y - size.cy / 2;
    CDC memDC;
    if (!memDC.CreateCompatibleDC(nullptr))
        return;
    CBitmap* pOld = memDC.SelectObject(pEntry->GetBitmap());
    pDC->StretchBlt(x, y, ptCentre.x + size.cx / 2 - x, ptCentre.y + size.cy / 2 - y, &memDC, 0, 0, size.cx, size.cy,
                    SRCCOPY);
    // The bitmap belongs to the proxy's entry and can be selected into just one DC at a time, so
    // it has to be released before this memory DC goes away.
    memDC.SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------
// Image list

CFOImageListShape::CFOImageListShape() { SetShapeType(kTypeId); }

CFOImageListShape::CFOImageListShape(const CFOImageListShape& other)
    : CFOPictureLabelBase(other),
      m_nImage(other.m_nImage),
      m_nCellWidth(other.m_nCellWidth),
      m_crMask(other.m_crMask),
      m_nBitmapId(other.m_nBitmapId)
{
}

void CFOImageListShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_nBitmapId) << LONG(m_nImage) << DWORD(m_crMask) << LONG(m_nCellWidth);
    } else {
        // The mask is read through a local DWORD to match the type it is stored as.
        DWORD dwMask = 0;
        ar >> m_nBitmapId >> m_nImage >> dwMask >> m_nCellWidth;
        m_crMask = dwMask;
    }
    SerializeLabelAnchor(ar);
}

// Image width and mask colour are part of the request along with the id, so changing any of the
// three can lead to a different list.
CImageList* CFOImageListShape::LookUpList()
{
    if (m_nBitmapId == 0)
        return nullptr;
    return FOGetVisualProxy()->GetCachedImageList(UINT(m_nBitmapId), m_nCellWidth, m_crMask);
}

// A missing or empty list gives the 32 by 32 fallback, but an index outside a filled list gives an
// empty size: with 4 images, index 4 yields (0, 0) and the frame shrinks to a point.
CSize CFOImageListShape::ImageSize(CImageList* pList) const
{
    if (!pList || pList->GetImageCount() <= 0)
        return CSize(32, 32);
    if (m_nImage < 0 || m_nImage >= pList->GetImageCount())
        return CSize(0, 0);
    return pList->GetImageSize();
}

void CFOImageListShape::Create(const CRect& rect, const CString& strCaption)
{
    CreateImageList(m_nBitmapId, rect, m_nImage, m_nCellWidth, m_crMask, strCaption);
}

// The arguments may refer to the shape's own members, as they do when called from Create; each is
// assigned to its own field, so that is harmless. All fields are set before LookUpList, which
// reads them to find the list that gives the size.
void CFOImageListShape::CreateImageList(const int& nBitmapId, const CRect& rect, const int& nImage,
                                        const int& nCellWidth, const COLORREF& crMask, CString strCaption)
{
    m_nBitmapId = nBitmapId;
    m_nImage = nImage;
    m_nCellWidth = nCellWidth;
    m_crMask = crMask;
    const CSize size = ImageSize(LookUpList());
    CreateFramed(size, rect, strCaption, TRUE);
}

void CFOImageListShape::DrawPicture(CDC* pDC, const CPoint& ptCentre)
{
    CImageList* pList = LookUpList();
    // The index is checked again here because the loaded list may hold fewer images than the
    // stored index expects; then just the label is drawn.
    if (!pList || m_nImage < 0 || m_nImage >= pList->GetImageCount())
        return;
    const CSize size = pList->GetImageSize();
    pList->Draw(pDC, m_nImage, POINT{ptCentre.x - size.cx / 2, ptCentre.y - size.cy / 2}, ILD_NORMAL);
}

// ---------------------------------------------------------------------------------------
// Box kinds

CFOPBitmapBoxShape::CFOPBitmapBoxShape()
{
    // Replaces the type id that the CFOBitmapShape constructor has just set; without it the shape
    // would carry the plain bitmap's type.
    SetShapeType(kTypeId);
    BoxDefaults(*this);
}

CFOPBitmapBoxShape::CFOPBitmapBoxShape(const CFOPBitmapBoxShape& other)
    : CFOBitmapShape(other), m_nBoxValue1(other.m_nBoxValue1), m_nBoxValue2(other.m_nBoxValue2)
{
}

// The two box values follow the complete bitmap record, including its label anchor, so a field
// added to the base record shifts them too.
void CFOPBitmapBoxShape::Serialize(CArchive& ar)
{
    CFOBitmapShape::Serialize(ar);
    SerializeBoxValues(ar, m_nBoxValue1, m_nBoxValue2);
}

CFOPImageListBoxShape::CFOPImageListBoxShape()
{
    SetShapeType(kTypeId);
    BoxDefaults(*this);
}

CFOPImageListBoxShape::CFOPImageListBoxShape(const CFOPImageListBoxShape& other)
    : CFOImageListShape(other), m_nBoxValue1(other.m_nBoxValue1), m_nBoxValue2(other.m_nBoxValue2)
{
}

// Same layout as the bitmap box: the whole image list record first, then the two values.
void CFOPImageListBoxShape::Serialize(CArchive& ar)
{
    CFOImageListShape::Serialize(ar);
    SerializeBoxValues(ar, m_nBoxValue1, m_nBoxValue2);
}

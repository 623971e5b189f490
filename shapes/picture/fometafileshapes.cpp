/*
 * Shows metafile pictures as canvas shapes and carries the picture's bytes through copying, saving
 * and loading. A registrar built at start-up gives the page factory a creator and a file hook for
 * both type ids, so a new shape goes through LoadMetafile, which loads the picture and then
 * resizes the shape to it. Painting runs from OnDrawFlat or OnDraw3d into DrawPicture, which falls
 * back to a crossed box when nothing can be played. The shape owns its CFOImageMetaFile through a
 * pointer that may be null, so the pointer is tested before IsEmpty is asked.
 */
#include "picture/fometafileshapes.h"
#include "afxjoints.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "gdiobj.h"
#include "page/fofactory.h"
#include "picture/foimagemetafile.h"
#include "property/fopropids.h"

#include <new>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CFOEMFShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOWMFShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

CFODrawShape* CreateEmfShape() { return new CFOEMFShape; }
CFODrawShape* CreateWmfShape() { return new CFOWMFShape; }

// The page's factory keeps a new metafile shape only when its file loads.
class MetafileNewShapeHooks : public FONewShapeHooks {
public:
    BOOL LoadNewShapeFile(CFODrawShape* pShape, const CString& strPath) override
    {
        if (auto* pEmf = dynamic_cast<CFOEMFShape*>(pShape))
            return pEmf->LoadMetafile(strPath);
        if (auto* pWmf = dynamic_cast<CFOWMFShape*>(pShape))
            return pWmf->LoadMetafile(strPath);
        // A shape of neither class has no metafile to load and must not be turned down, so it
        // counts as a success.
        return TRUE;
    }
};

struct MetafileShapeRegistrar {
    MetafileShapeRegistrar()
    {
        // The registry is given this object's address, so it is static and outlives the
        // constructor.
        static MetafileNewShapeHooks hooks;
        FORegisterShapeCreator(CFOEMFShape::kTypeId, &CreateEmfShape);
        FORegisterShapeCreator(CFOWMFShape::kTypeId, &CreateWmfShape);
        FORegisterNewShapeHooks(CFOEMFShape::kTypeId, &hooks);
        FORegisterNewShapeHooks(CFOWMFShape::kTypeId, &hooks);
    }
};
// Constructing this constant during static initialisation does the registration; nothing else has
// to refer to it.
const MetafileShapeRegistrar kRegisterMetafileShapes;
AFX_JOINT("FORegisterNewShapeHooks(CFOEMFShape)", FOFindNewShapeHooks(CFOEMFShape::kTypeId) == nullptr); AFX_JOINT("FORegisterNewShapeHooks(CFOWMFShape)", FOFindNewShapeHooks(CFOWMFShape::kTypeId) == nullptr);

// Gradient and bitmap fills start here.
constexpr int kFirstPictureFill = 42;

}  // namespace

// Draws with whatever pen the DC holds unless bNullPen is set; then a temporary solid pen makes
// the cross visible. If that pen cannot be created, the lines still go out with the current one.
void FODrawMetafilePlaceholder(CDC* pDC, const CRect& rect, BOOL bFramed, BOOL bNullPen, COLORREF crLine)
{
    if (!pDC)
        return;
    CPen pen;
    CPen* pOld = nullptr;
    if (bNullPen && pen.CreatePen(PS_SOLID, 1, crLine))
        pOld = pDC->SelectObject(&pen);
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right, rect.bottom);
    pDC->MoveTo(rect.right, rect.top);
    pDC->LineTo(rect.left, rect.bottom);
    if (bFramed) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->LineTo(rect.left, rect.top);
    }
    // The old pen goes back before the local CPen is destroyed, because a GDI pen must not be
    // deleted while it is selected in a DC.
    if (pOld)
        pDC->SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------
// Shared part

CFOMetafileShapeBase::CFOMetafileShapeBase()
{
    SetPropBool(P_ID_NULL_PEN, TRUE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, 0);
}

CFOMetafileShapeBase::CFOMetafileShapeBase(const CFOMetafileShapeBase& other) : CFODrawPortsShape(other)
{
    m_rcBound = other.m_rcBound;
    m_rcPosition = other.m_rcPosition;
    SetRectDirty();
}

void CFOMetafileShapeBase::Create(const CRect& rect, const CString& strCaption)
{
    // The corner points are in place before the base Create runs, and the ports are made last,
    // when the shape has its geometry.
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
}

CRect CFOMetafileShapeBase::GetRectAtSize(int nWidth, int nHeight)
{
    // Only the size changes. With bounds starting at (10, 20), a 300 by 200 picture gives (10, 20,
    // 310, 220).
    const CRect rc = GetBoundRect();
    return CRect(rc.left, rc.top, rc.left + nWidth, rc.top + nHeight);
}

void CFOMetafileShapeBase::FillBox(CDC* pDC, const CRect& rect)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    FillPolygon(pDC, corners, 4, GetBkColor(), GetPatternColor(), GetBrushType());
}

void CFOMetafileShapeBase::DrawPlaceholder(CDC* pDC, const CRect& rect, BOOL bFramed)
{
    FODrawMetafilePlaceholder(pDC, rect, bFramed, GetPropNullPen(), GetLineColor());
}

// Normalised, so that a shape whose edges are swapped still gives a box with left <= right and top
// <= bottom; the inflating in the callers relies on that.
CRect CFOMetafileShapeBase::GetPictureBox()
{
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    return rc;
}

// ---------------------------------------------------------------------------------------
// Enhanced metafile shape

CFOEMFShape::CFOEMFShape() { SetShapeType(kTypeId); }

CFOEMFShape::CFOEMFShape(const CFOEMFShape& other) : CFOMetafileShapeBase(other)
{
    // The copy gets its own picture object built from the source's bytes, so either shape can be
    // destroyed or reloaded without touching the other. An absent or empty source picture leaves
    // the pointer null.
    if (other.m_pMetafile && !other.m_pMetafile->IsEmpty()) {
        m_pMetafile = std::make_unique<CFOImageMetaFile>();
        m_pMetafile->SetEnhMetaFileBits(other.m_pMetafile->GetEnhMetaFileBits());
    }
}

CFOEMFShape::~CFOEMFShape() = default;

void CFOEMFShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        const std::vector<BYTE> empty;
        // Binding to the named empty vector lets a shape without a picture take the same path and
        // store a count of 0.
        const std::vector<BYTE>& bits = m_pMetafile ? m_pMetafile->GetEnhMetaFileBits() : empty;
        // The header's own byte count: the bits a system hands out.
        const DWORD n = bits.size() >= 52 ? DWORD(bits[48] | (bits[49] << 8) | (bits[50] << 16) | (DWORD(bits[51]) << 24))
                                          : 0;
        ar << n;
        if (n)
            ar.Write(bits.data(), UINT(n));
        return;
    }
    // Dropped before reading, so a stored count of 0 also clears a picture the shape held earlier.
    m_pMetafile.reset();
    DWORD n = 0;
    ar >> n;
    if (n == 0)
        return;
    // The count comes straight from the file, so it is checked against the archive before a buffer
    // of that size is allocated.
    ar.CheckRemaining(n, 1);
    std::vector<BYTE> bits(n);
    ar.EnsureRead(bits.data(), n);
    auto pMetafile = std::make_unique<CFOImageMetaFile>();
    // The picture is adopted only when its bytes are accepted. The bytes have been consumed by
    // then either way, so the archive stands at the next item.
    if (pMetafile->SetEnhMetaFileBits(std::move(bits)))
        m_pMetafile = std::move(pMetafile);
}

BOOL CFOEMFShape::GetMetafileSize(int& nWidth, int& nHeight)
{
    CSize size;
    // nWidth and nHeight are written only on success; on FALSE the caller's values stay as they
    // were.
    if (!m_pMetafile || !FOGetEnhMetafilePixelSize(m_pMetafile->GetEnhMetaFileBits(), size))
        return FALSE;
    nWidth = size.cx;
    nHeight = size.cy;
    return TRUE;
}

void CFOEMFShape::SizeToPicture()
{
    int w = 0, h = 0;
    if (GetMetafileSize(w, h))
        SetPosition(GetRectAtSize(w, h));
}

BOOL CFOEMFShape::LoadMetafile(const CString& strPath)
{
    m_pMetafile.reset();
    auto pMetafile = std::make_unique<CFOImageMetaFile>();
    // The enhanced format is tried first and LoadFile only after it fails. The old picture is
    // already gone at this point, so a failure of both leaves the shape without one.
    if (!pMetafile->LoadEnhMetaFile(strPath) && !pMetafile->LoadFile(strPath))
        return FALSE;
    m_pMetafile = std::move(pMetafile);
    SizeToPicture();
    return TRUE;
}

BOOL CFOEMFShape::SetMetafile(CFOImageMetaFile* pMetafile)
{
    if (!pMetafile || pMetafile->IsEmpty() || m_pMetafile)
        return FALSE;
    // From here the shape owns the object and will delete it; the caller must not. The refusals
    // above come before this, so they leave ownership alone.
    m_pMetafile.reset(pMetafile);
    SizeToPicture();
    return TRUE;
}

void CFOEMFShape::DrawPicture(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    if (!m_pMetafile || m_pMetafile->IsEmpty() || !m_pMetafile->IsPlayable()) {
        // A frame round the cross tells a picture that is present but not playable from one that
        // is missing.
        DrawPlaceholder(pDC, rect, m_pMetafile && !m_pMetafile->IsEmpty());
        return;
    }
    FillBox(pDC, rect);
    m_pMetafile->Draw(pDC, rect, 10);
}

void CFOEMFShape::OnDrawFlat(CDC* pDC)
{
    CRect rc = GetPictureBox();
    // A box of (10, 10, 110, 60) is drawn into (9, 9, 111, 61); the shape's own bounds do not
    // change.
    rc.InflateRect(1, 1);
    DrawPicture(pDC, rc);
}

void CFOEMFShape::OnDraw3d(CDC* pDC)
{
    CRect rc = GetPictureBox();
    rc.InflateRect(2, 2);
    DrawPicture(pDC, rc);
}

// ---------------------------------------------------------------------------------------
// Windows metafile shape

CFOWMFShape::CFOWMFShape()
{
    SetShapeType(kTypeId);
    SetWithBrush(FALSE);
    SetWithShadow(FALSE);
}

CFOWMFShape::CFOWMFShape(const CFOWMFShape& other) : CFOMetafileShapeBase(other)
{
    // Set again here because the copy constructor does not run the default constructor's body.
    SetWithBrush(FALSE);
    SetWithShadow(FALSE);
    // Unlike the enhanced shape's copy, this one has a picture object even when the source had
    // none; it then stays empty.
    m_pPicture = std::make_unique<CFOImageMetaFile>();
    if (other.m_pPicture && !other.m_pPicture->IsEmpty())
        m_pPicture->SetEnhMetaFileBits(other.m_pPicture->GetEnhMetaFileBits());
}

CFOWMFShape::~CFOWMFShape() = default;

void CFOWMFShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        if (m_pPicture) {
            m_pPicture->Serialize(ar);
        } else {
            // A temporary empty picture writes the stored form, so the reading side finds the same
            // layout with or without a picture.
            CFOImageMetaFile empty;
            empty.Serialize(ar);
        }
        return;
    }
    // Bits that cannot be rebuilt leave the new picture empty; the rest of the file reads on.
    m_pPicture = std::make_unique<CFOImageMetaFile>();
    m_pPicture->ReadStored(ar);
}

BOOL CFOWMFShape::GetPictureSize(int& nWidth, int& nHeight)
{
    if (!m_pPicture || m_pPicture->IsEmpty())
        return FALSE;
    nWidth = m_pPicture->GetDisplayWidth();
    nHeight = m_pPicture->GetDisplayHeight();
    return TRUE;
}

BOOL CFOWMFShape::LoadMetafile(const CString& strPath)
{
    // The former picture is replaced before the file is tried, so it is lost even when loading
    // fails.
    m_pPicture = std::make_unique<CFOImageMetaFile>();
    if (!m_pPicture->LoadFile(strPath))
        return FALSE;
    int w = 0, h = 0;
    if (GetPictureSize(w, h))
        SetPosition(GetRectAtSize(w, h));
    return TRUE;
}

void CFOWMFShape::OnDrawShadow(CDC* pDC)
{
    // Below the threshold no shadow is drawn at all; from 42 up the base class draws it.
    if (GetPropShadowBrushType() >= kFirstPictureFill)
        CFODrawPortsShape::OnDrawShadow(pDC);
}

void CFOWMFShape::DrawPicture(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    if (!m_pPicture || m_pPicture->IsEmpty() || !m_pPicture->IsPlayable()) {
        DrawPlaceholder(pDC, rect, m_pPicture && !m_pPicture->IsEmpty());
        return;
    }
    // With brush types below 42 the box is not filled and what lies behind shows through the
    // picture's gaps. The enhanced shape calls FillBox regardless of type.
    if (GetBrushType() >= kFirstPictureFill)
        FillBox(pDC, rect);
    m_pPicture->Draw(pDC, rect, 10);
}

void CFOWMFShape::OnDrawFlat(CDC* pDC) { DrawPicture(pDC, GetPictureBox()); }

void CFOWMFShape::OnDraw3d(CDC* pDC) { DrawPicture(pDC, GetPictureBox()); }

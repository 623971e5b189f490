/*
 * Draws a raster picture in a four-point shape, and loads, stores and edits that picture. Loading
 * a file, pasting a bitmap and reading an archive each end in HoldSharedImage, which takes one
 * counted reference on a picture that other shapes may hold too. Drawing therefore leaves the
 * shared picture untouched: DrawImage rotates and recolours a private copy cached under
 * m_adjustKey, and with a GDI proxy keys one colour out through two cached masks. A change to the
 * picture, angle, adjustments or key colour must drop the cache built from it. Edits from the
 * properties dialog go through the model's history when the shape has a model.
 */
#include "picture/foimageshape.h"
#include "afxjoints.h"
#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/foshapeaction.h"

#include "archive.h"
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "dc/fodc.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "gdiobj.h"
#include "kit/fokitutil.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "picture/foanimimage.h"
#include "picture/fodrawimage.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <cstdlib>
#include <memory>

IMPLEMENT_SERIAL(CFOImageShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Null until a runner is installed; OnEditProperties then returns without doing anything.
FOImagePropertiesRunner* g_pImagePropertiesRunner = nullptr;
AFX_JOINT("FOSetImagePropertiesRunner", g_pImagePropertiesRunner == nullptr);

CFODrawShape* CreateImageShapeOfType() { return new CFOImageShape; }

// The page's factory keeps a new picture shape only when its file loads as the picture kind
// of its extension; the shape then has the picture's own size.
class ImageNewShapeHooks : public FONewShapeHooks {
public:
    BOOL LoadNewShapeFile(CFODrawShape* pShape, const CString& strPath) override
    {
        auto* pImage = dynamic_cast<CFOImageShape*>(pShape);
        // A shape of another class is accepted as it is; only a picture shape can be refused here
        // for a failed load.
        if (!pImage)
            return TRUE;
        CString strExt = FOGetFileExtension(strPath);
        // Lower case makes "JPG" and "jpg" look up the same kind.
        strExt.MakeLower();
        const int nKind = FOGetImageTypeFromExt(strExt);
        return pImage->LoadImageFile(strPath, nKind, RGB(255, 255, 255));
    }
};

struct ImageShapeRegistrar {
    ImageShapeRegistrar()
    {
        // Registration hands out the address of the hooks, so they are static and outlive this
        // constructor.
        static ImageNewShapeHooks hooks;
        FORegisterShapeCreator(CFOImageShape::kTypeId, &CreateImageShapeOfType);
        FORegisterNewShapeHooks(CFOImageShape::kTypeId, &hooks);
    }
};
const ImageShapeRegistrar kRegisterImageShape;
AFX_JOINT("FORegisterNewShapeHooks(CFOImageShape)", FOFindNewShapeHooks(CFOImageShape::kTypeId) == nullptr);

void SetImageCorners(CFODrawShape* pShape, const CRect& rect)
{
    // Clockwise from the top left. The count goes by address, as one polygon of four points.
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCount = 4;
    pShape->SetPoints(corners, &nCount);
}

// The halves are integer divisions, so an odd size comes out one unit smaller: a width of 33
// around cx = 100 gives 84 to 116, which is 32.
CRect CentredImageRect(int cx, int cy, int w, int h) { return CRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2); }

BYTE ImageShapeAlpha(CFODrawShape* pShape)
{
    // Starts opaque, in case the property supplies no value. Only the low byte is kept, so 300
    // becomes 44.
    int nAlpha = 255;
    pShape->GetPropInt(nAlpha, P_ID_TRANSPARENTVALUE);
    return static_cast<BYTE>(nAlpha & 0xFF);
}

// The picture's see-through settings of the Image Properties dialog, as one undoable step.
struct ImageLook {
    BOOL bTransparent;
    COLORREF crTransparent;
    int nAlpha;
    // Lets OnEditProperties drop an OK that changed nothing, so that no empty undo step is
    // recorded.
    bool operator==(const ImageLook& o) const
    {
        return bTransparent == o.bTransparent && crTransparent == o.crTransparent && nAlpha == o.nAlpha;
    }
};

ImageLook LookOf(CFOImageShape* pImage)
{
    return {pImage->IsTransparent(), pImage->GetTransparentColor(), ImageShapeAlpha(pImage)};
}

// Both transparency setters drop the masks, so the next keyed GDI draw builds them again for the
// new colour.
void ApplyLook(CFOImageShape* pImage, const ImageLook& look)
{
    pImage->SetTransparentColor(look.crTransparent);
    pImage->SetTransparent(look.bTransparent);
    pImage->SetPropInt(P_ID_TRANSPARENTVALUE, look.nAlpha & 0xFF);
    pImage->Invalidate();
}

// Holds only the look to apply. The look to return to is captured when the action runs, so a redo
// made from the same target look gets a correct undo of its own.
class ImageLookAction : public CFOShapeAction {
public:
    ImageLookAction(CFODataModel* pModel, CFOImageShape* pImage, const ImageLook& look)
        : CFOShapeAction(pModel, pImage), m_look(look)
    {
    }
    int GetActionType() const override { return FO_ACTION_SHAPE_COLOR; }
    BOOL Execute() override
    {
        auto* pImage = static_cast<CFOImageShape*>(m_pShape);
        // Must come before ApplyLook, or the undo action would record the new look instead of the
        // former one.
        m_pUndo = std::make_unique<ImageLookAction>(m_pModel, pImage, LookOf(pImage));
        ApplyLook(pImage, m_look);
        if (m_pModel)
            m_pModel->SetModifiedFlag(TRUE);
        return TRUE;
    }
    // Passes ownership to the caller. Before Execute, or on a second call after one Execute, the
    // result is null.
    CFOBaseAction* MakeUndoAction() override { return m_pUndo.release(); }
    CFOBaseAction* MakeRedoAction() override
    {
        return new ImageLookAction(m_pModel, static_cast<CFOImageShape*>(m_pShape), m_look);
    }
    void GetActionName(CString& strName) const override { strName = FOActionString(IDS_FOACTION_CHANGE_PROPERTIES); }

private:
    ImageLook m_look;
    std::unique_ptr<ImageLookAction> m_pUndo;
};

}  // namespace

void FOSetImagePropertiesRunner(FOImagePropertiesRunner* pRunner) { g_pImagePropertiesRunner = pRunner; }
FOImagePropertiesRunner* FOGetImagePropertiesRunner() { return g_pImagePropertiesRunner; }

// -10000 marks an angle not yet stored. On a fresh key SetAngle(0) answers TRUE, and a second
// SetAngle(0) answers FALSE.
BOOL FOImageAdjustKey::SetAngle(int nAngle)
{
    const BOOL bChanged = m_nAngle == -10000 || m_nAngle != nAngle;
    m_nAngle = nAngle;
    return bChanged;
}

BOOL FOImageAdjustKey::Update(int nBright, int nContrast, int nRed, int nGreen, int nBlue, float fGamma)
{
    // The gamma is compared exactly, so the smallest difference counts as a change and makes
    // DrawImage rebuild its copy.
    if (nBright == m_nBright && nContrast == m_nContrast && nRed == m_nRed && nGreen == m_nGreen &&
        nBlue == m_nBlue && fGamma == m_fGamma)
        return FALSE;
    m_nBright = nBright;
    m_nContrast = nContrast;
    m_nRed = nRed;
    m_nGreen = nGreen;
    m_nBlue = nBlue;
    m_fGamma = fGamma;
    return TRUE;
}

CFOImageShape::CFOImageShape()
{
    SetShapeType(kTypeId);
    m_crTransparent = GetSysColor(COLOR_BTNFACE);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, 0);
    ReleaseBrushObject();
    SetWithBrush(FALSE);
    SetWithFont(TRUE);
    SetFrameHandles(TRUE);
    // DrawImage reads its colour adjustments from this property and falls back to neutral values
    // when it finds none.
    CFOImageExtProp ext;
    AddProperty(&ext);
}

// The adjust key stays at its defaults along with the empty caches, so the first draw that needs
// an adjusted copy builds one.
CFOImageShape::CFOImageShape(const CFOImageShape& other) : CFODrawPortsShape(other)
{
    m_bTransparent = other.m_bTransparent;
    m_crTransparent = other.m_crTransparent;
    m_pImage = other.m_pImage;
    if (m_pImage)
        m_pImage->AddRef();
    m_nImageType = other.m_nImageType;
}

CFOImageShape::~CFOImageShape()
{
    DeleteMasks();
    m_pAdjusted.reset();
    if (m_pImage)
        m_pImage->Release();
}

// The source pointer is cleared with the masks, since it is only a borrowed address used to tell
// which bitmap they came from.
void CFOImageShape::DeleteMasks()
{
    m_pMask.reset();
    m_pMaskedImage.reset();
    m_pMaskSource = nullptr;
}

// Takes ownership of the argument, which must not be used after the call: when the list answers
// with another picture, the one passed in is deleted. Callers read m_pImage instead.
void CFOImageShape::HoldSharedImage(CFODrawImage* pImage)
{
    CFODrawImage* pHeld = FOGetSharedImageList().Find(pImage);
    if (pHeld != pImage)
        delete pImage;
    // The new reference is taken before the old one is dropped. If the list returns the picture
    // already held, its count goes from 1 to 2 and back to 1, rather than reaching 0 while still
    // needed.
    pHeld->AddRef();
    if (m_pImage)
        m_pImage->Release();
    m_pImage = pHeld;
    // The adjusted copy was made from the former picture, and a key left in place would describe a
    // copy that no longer exists.
    m_pAdjusted.reset();
    m_adjustKey = FOImageAdjustKey();
}

// The order is the base part, picture type, presence flag, the picture if present, transparent
// flag and key colour. Storing and loading must keep to the same order.
void CFOImageShape::Serialize(CArchive& ar)
{
    FOGetSharedImageList().Purge();
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        const BOOL bPresent = HasPixelData();
        ar << static_cast<LONG>(m_nImageType) << static_cast<LONG>(bPresent ? 1 : 0);
        if (bPresent)
            m_pImage->Serialize(ar);
        ar << static_cast<LONG>(m_bTransparent) << static_cast<DWORD>(m_crTransparent);
        return;
    }
    LONG nType = 0;
    ar >> nType;
    // Below format 25 there is no presence flag and the picture always follows, hence the default
    // of 1.
    LONG nPresent = 1;
    if (GetStoredFormat() >= 25)
        ar >> nPresent;
    if (nPresent == 1) {
        // The stored type chooses the class that reads the picture, so it has to be read first and
        // must match the class that wrote it.
        std::unique_ptr<CFODrawImage> pRead(FOCreateImageOfKind(nType));
        pRead->Serialize(ar);
        HoldSharedImage(pRead.release());
    }
    m_nImageType = nType;
    LONG bTransparent = 0;
    DWORD crTransparent = 0;
    ar >> bTransparent >> crTransparent;
    m_bTransparent = bTransparent;
    m_crTransparent = crTransparent;
    DeleteMasks();
}

// Sets up geometry and ports only. Until a picture is loaded, DrawImage shows a cross.
void CFOImageShape::Create(const CRect& rect, const CString& strCaption)
{
    SetImageCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    SetPositionRect(rect);
}

void CFOImageShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    pArea->SetPolygon(m_points.data(), m_nPointCount);
    // Building the outline also refreshes the position rectangle to the polygon's bounds. With no
    // area or no points, the former rectangle stays.
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOImageShape::RotateAround(double dAngle, double cx, double cy)
{
    CFODrawPortsShape::RotateAround(dAngle, cx, cy);
    // Only the masks are dropped here; the adjusted copy is renewed at the next draw, when
    // m_adjustKey sees the new angle.
    if (m_bTransparent)
        DeleteMasks();
}

void CFOImageShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{P_ID_GAUGE_AUTO_START, v});
    // In FitImageRect, 2 fits the picture with its proportions kept, 0 centres it at its own size,
    // and other values fill the rectangle.
    v.SetInt(2);
    m_customValues.push_back(FOPCustomValue{ID_IMAGE_RESIZE_TYPE, v});
}

void CFOImageShape::OnEditProperties()
{
    FOImagePropertiesRunner* pRunner = FOGetImagePropertiesRunner();
    if (!pRunner)
        return;
    FOImagePropertiesData data;
    data.bTransparent = m_bTransparent;
    data.crTransparent = m_crTransparent;
    data.nAlpha = ImageShapeAlpha(this);
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // Only the GDI+ branch of DrawImage hands the alpha to the proxy, so the slider has no effect
    // with GDI.
    data.bAlphaEnabled = pProxy && pProxy->IsGdiPlus();
    if (!pRunner->RunImageProperties(data))
        return;
    // The alpha is cut to a byte as LookOf does, so that equal looks compare equal.
    const ImageLook look{data.bTransparent, data.crTransparent, data.nAlpha & 0xFF};
    if (look == LookOf(this))
        return;
    // On a page the change is one undoable step that marks the page modified.
    auto* pModel = dynamic_cast<CFODataModel*>(GetModel());
    if (!pModel) {
        ApplyLook(this, look);
        return;
    }
    auto* pAction = new ImageLookAction(pModel, this, look);
    // An action the history refuses still belongs to this method and is deleted here.
    if (!pModel->GetHistory().DoAction(pAction))
        delete pAction;
}

void CFOImageShape::OnDrawFlat(CDC* pDC)
{
    CRect rect = GetNormalBoundRect();
    rect.NormalizeRect();
    // With transparency on, the background stays unpainted so that what lies beneath shows through
    // the keyed pixels.
    if (!m_bTransparent && m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, GetBkColor(), GetPatternColor(), GetBrushType());
    DrawImage(pDC, rect);
}

void CFOImageShape::OnDraw3d(CDC* pDC) { OnDrawFlat(pDC); }

void CFOImageShape::CreateFromBitmap(CBitmap* pBitmap, const CRect& rect, const CString& strCaption)
{
    SetImageCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
    SetPositionRect(rect);
    CreateDefaultPorts();
    m_nImageType = 0;
    auto pImage = std::make_unique<CFODrawImage>();
    CImageDC screen(1, 1);
    // Without a usable bitmap the shape keeps its rectangle and ports but takes no new picture.
    if (!pBitmap || !pImage->GetBitmap()->CreateFromHBitmap(&screen, pBitmap))
        return;
    // Two's-complement wrap-around of the 32-bit product, the signed remainder printed unsigned.
    const auto nBytes = static_cast<std::uint32_t>(pImage->GetBitmap()->GetBitsSize());
    const auto nProduct = static_cast<std::int32_t>(nBytes * static_cast<std::uint32_t>(std::rand()));
    // The remainder keeps the sign of the product and lies between -175 and 175. A product of -181
    // leaves -5, which prints as 4294967291.
    const std::int32_t nNumber = nProduct % 176;
    CString strName;
    strName.Format(u"BitmapClip %u", static_cast<unsigned>(nNumber));
    pImage->SetName(strName);
    HoldSharedImage(pImage.release());
    // Read through m_pImage because HoldSharedImage may have deleted the new picture in favour of
    // an equal one.
    const CFOBitmap* pHeld = m_pImage->GetBitmap();
    SetPosition(GetImageRect(pHeld->GetDisplayWidth(), pHeld->GetDisplayHeight()));
}

CRect CFOImageShape::GetImageRect(int nWidth, int nHeight)
{
    // Only the top-left corner is used: a position starting at (10, 20) and a 300 x 200 picture
    // give (10, 20, 310, 220).
    CRect rc = GetPositionRect();
    rc.NormalizeRect();
    CRect result(rc.left, rc.top, rc.left + nWidth, rc.top + nHeight);
    result.NormalizeRect();
    return result;
}

BOOL CFOImageShape::LoadImageFile(const CString& strPath, const int& nType, COLORREF crBackground)
{
    std::unique_ptr<CFODrawImage> pNew(FOCreateImageOfKind(nType));
    BOOL bResult = FALSE;
    if (FOLoadImageOfKind(pNew.get(), nType, strPath.GetString(), crBackground)) {
        // The type goes with the picture: a failed load keeps both, so that the stored type
        // still names the class of the stored picture.
        m_nImageType = nType;
        pNew->SetName(strPath);
        HoldSharedImage(pNew.release());
        int w = 0;
        int h = 0;
        // A GIF of type 5 takes the size of its canvas; other pictures take the display size of
        // their bitmap.
        if (auto* pGif = dynamic_cast<CFODrawImageGIF*>(m_pImage); pGif && nType == 5) {
            w = pGif->GetCanvasWidth();
            h = pGif->GetCanvasHeight();
        } else if (const CFOBitmap* pBitmap = m_pImage->GetBitmap()) {
            w = pBitmap->GetDisplayWidth();
            h = pBitmap->GetDisplayHeight();
        }
        SetPosition(GetImageRect(w, h));
        bResult = TRUE;
    }
    DeleteMasks();
    return bResult;
}

// Decides both whether a picture is stored and whether DrawImage paints it or the cross.
BOOL CFOImageShape::HasPixelData()
{
    if (!m_pImage)
        return FALSE;
    const CFOBitmap* pBitmap = m_pImage->GetBitmap();
    return pBitmap && !pBitmap->IsEmpty();
}

void CFOImageShape::SetTransparentColor(COLORREF crColor)
{
    m_crTransparent = crColor;
    // The masks are built for one key colour and would go on hiding the former one.
    DeleteMasks();
}

void CFOImageShape::SetTransparent(BOOL bTransparent)
{
    m_bTransparent = bTransparent;
    DeleteMasks();
}

CRect CFOImageShape::FitImageRect(CRect rect, int nWidth, int nHeight)
{
    int nResize = 2;
    GetPropInt(nResize, ID_IMAGE_RESIZE_TYPE);
    const int W = rect.Width();
    const int H = rect.Height();
    const int cx = FOMidClamped(rect.left, rect.right);
    const int cy = FOMidClamped(rect.top, rect.bottom);
    if (nResize == 0)
        return CentredImageRect(cx, cy, nWidth, nHeight);
    // The zero checks protect the divisions below; in those cases the whole rectangle is used.
    if (nResize != 2 || W == 0 || nWidth == 0 || nHeight == 0)
        return rect;
    double w = 0;
    double h = 0;
    // Compares height to width. In a 200 x 100 rectangle at the origin, a 50 x 50 picture has 0.5
    // < 1, so the height limits it to 100 x 100 at (50, 0, 150, 100). A 400 x 100 picture has 0.5
    // against 0.25, so the width limits it to 200 x 50 at (0, 25, 200, 75).
    if (double(H) / double(W) < double(nHeight) / double(nWidth)) {
        h = H;
        w = double(nWidth) * H / nHeight;
    } else {
        w = W;
        h = double(nHeight) * W / nWidth;
    }
    return CentredImageRect(cx, cy, FORound(w), FORound(h));
}

void CFOImageShape::BuildMasks(CFOBitmap* pBitmap)
{
    DeleteMasks();
    auto pMask = std::make_unique<CFOBitmap>();
    auto pMasked = std::make_unique<CFOBitmap>();
    const DWORD w = pBitmap->GetWidth();
    const DWORD h = pBitmap->GetHeight();
    // On failure no masks exist, and DrawImage then paints nothing.
    if (!pMask->Create(w, h, 24) || !pMasked->Create(w, h, 24))
        return;
    const COLORREF crKey = m_crTransparent & 0xFFFFFF;
    for (DWORD y = 0; y < h; ++y)
        for (DWORD x = 0; x < w; ++x) {
            const COLORREF c = pBitmap->GetPixelColor(long(x), long(y)) & 0xFFFFFF;
            const bool bKey = c == crKey;
            // White in the mask keeps the destination under SRCAND, and black in the masked
            // picture adds nothing under SRCPAINT. Over a destination byte of 0x40, a key pixel
            // leaves 0x40; a pixel of 0x80 first clears it to 0 and then writes 0x80.
            pMask->SetPixelColor(long(x), long(y), bKey ? RGB(255, 255, 255) : RGB(0, 0, 0));
            pMasked->SetPixelColor(long(x), long(y), bKey ? RGB(0, 0, 0) : c);
        }
    // The members are set only once both bitmaps are complete, so the masks exist as a pair or not
    // at all.
    m_pMask = std::move(pMask);
    m_pMaskedImage = std::move(pMasked);
    m_pMaskSource = pBitmap;
}

void CFOImageShape::DrawImage(CDC* pDC, CRect rect)
{
    if (!pDC)
        return;
    if (!HasPixelData()) {
        pDC->MoveTo(rect.left, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        return;
    }
    const int nAngle = GetRotateAngle();
    int nBlue = 0, nRed = 0, nGreen = 0, nBright = 0, nContrast = 0;
    float fGamma = 10.0f;
    if (auto* pExt = dynamic_cast<CFOImageExtProp*>(FindProperty(FO_OBJID_IMAGEEXT))) {
        nBlue = pExt->m_nBlue;
        nRed = pExt->m_nRed;
        nGreen = pExt->m_nGreen;
        nBright = pExt->m_nBright;
        nContrast = pExt->m_nContrast;
        fGamma = pExt->m_fGamma;
    }
    CFOBitmap* pDraw = m_pImage->GetBitmap();
    const bool bColours = nBright || nContrast || nRed || nGreen || nBlue || fGamma != 10.0f;
    // With no angle and neutral values (gamma 10) the shared picture is drawn directly. A copy
    // cached earlier stays, and is used again if the same settings return.
    if (nAngle != 0 || bColours) {
        // Each call stores what it compares and so reports a change only once; the copy must be
        // dropped at that moment or later draws would go on using it.
        if (m_adjustKey.SetAngle(nAngle))
            m_pAdjusted.reset();
        else if (m_adjustKey.Update(nBright, nContrast, nRed, nGreen, nBlue, fGamma))
            m_pAdjusted.reset();
        if (!m_pAdjusted) {
            // A new angle leaves the stored adjustments stale: store them with the copy.
            m_adjustKey.Update(nBright, nContrast, nRed, nGreen, nBlue, fGamma);
            // The new copy may take the old one's address: masks made from that are stale.
            DeleteMasks();
            // Other shapes may hold the same picture, so rotation and colours are applied to a
            // copy.
            auto pCopy = std::make_unique<CFODrawImage>();
            CFOBitmap* pBits = pCopy->GetBitmap();
            pBits->CopyFrom(*pDraw);
            if (nAngle != -10000) {
                if (nAngle != 0) {
                    if (pBits->GetBitCount() != 24)
                        pBits->ConvertTo24Bit();
                    pBits->Rotate(nAngle, RGB(255, 255, 255));
                }
            }
            if (bColours)
                pBits->AdjustColors(short(nBright), short(nContrast), short(nRed), short(nGreen), short(nBlue),
                                    double(fGamma), FALSE);
            m_pAdjusted = std::move(pCopy);
        }
        pDraw = m_pAdjusted->GetBitmap();
    }
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    if (!pProxy || pDraw->IsEmpty())
        return;
    const int bw = int(pDraw->GetWidth());
    const int bh = int(pDraw->GetHeight());
    const BYTE nAlpha = ImageShapeAlpha(this);
    // Only an unrotated picture is placed by the resize type; a rotated copy is stretched over the
    // whole rectangle.
    if (nAngle == 0)
        rect = FitImageRect(rect, bw, bh);
    if (m_bTransparent && !pProxy->IsGdiPlus()) {
        // The source check catches a switch between the shared picture and the adjusted copy,
        // whose pixels differ.
        if (!HasMasks() || m_pMaskSource != pDraw)
            BuildMasks(pDraw);
        if (!HasMasks())
            return;
        const COLORREF crOldBk = pDC->SetBkColor(m_crTransparent);
        const bool bInverted = FOIsYAxisInverted(pDC) != FALSE;
        // With an inverted axis the picture starts at the bottom with a negative height: top 10
        // and bottom 60 give y = 60 and h = -50, the same span.
        const int y = bInverted ? rect.bottom : rect.top;
        const int h = bInverted ? rect.top - rect.bottom : rect.bottom - rect.top;
        // The mask must go first: it clears the place of the visible pixels, which the second call
        // then fills.
        m_pMask->DrawStretched(pDC, rect.left, y, rect.Width(), h, 0, 0, bw, bh, SRCAND);
        m_pMaskedImage->DrawStretched(pDC, rect.left, y, rect.Width(), h, 0, 0, bw, bh, SRCPAINT);
        pDC->SetBkColor(crOldBk);
        return;
    }
    pProxy->SetDrawAlpha(&nAlpha);
    const BOOL bKey = m_bTransparent;
    const COLORREF crKey = m_bTransparent ? m_crTransparent : RGB(255, 255, 255);
    pProxy->DrawImageFlipped(pDC, pDraw, rect.left, rect.top, rect.right, rect.bottom, 0, 0, bw, bh, bKey, crKey);
    const BYTE nOpaque = 255;
    // The alpha stays set in the proxy between draws, so it is put back to opaque for whatever is
    // drawn next.
    pProxy->SetDrawAlpha(&nOpaque);
}

/*
 * Finds, decodes and draws the picture a shape's value names, and keeps it decoded between
 * drawings. ResolvePictureFile turns a name into a path, LoadPictureFile decodes it, TakePicture
 * records size and resolution, and from these ComputeLayout works out the rectangles DrawPicture
 * uses. The image space loads as soon as its value is set, the image control just before it draws.
 * Both compare the resolved path with m_strLoadedPath to avoid a second decode. The functions at
 * the end are installed as hooks through which the page hands per-record files to the PDF page
 * shape and the image space.
 */
#include "vdp/pxpictureshapes.h"
#include "afxjoints.h"

#include "archive.h"
#include "dc.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "controls/rqwfiledialog.h"
#include "texthelpers.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

IMPLEMENT_SERIAL(CPXImageSpace, CFOEditBoxShape, 0)
IMPLEMENT_SERIAL(CPXImageControl, CFOEditBoxShape, 0)

namespace {

constexpr int kPropFileMode = 9212;

std::atomic<std::uint64_t> g_nDecodes{0};

// Sub-folders of the template's folder and of the data folder that pictures are looked up in.
const CStringArray& PictureFolders()
{
    // Filled on the first call and returned by reference afterwards, so the list is built once for
    // all shapes.
    static CStringArray folders;
    if (folders.GetSize() == 0)
        for (const char16_t* p : {u"Image", u"Images", u"Picture", u"Pictures", u"Graphic", u"Graphics", u"Symbol",
                                  u"Symbols", u"\u56fe\u50cf", u"\u7167\u7247", u"\u56fe\u7247", u"\u5f71\u50cf"})
            folders.Add(CString(p));
    return folders;
}

const CString& SharedGraphicsFolder()
{
    // The folder is asked for once; a change to it while the program runs is not noticed.
    static const CString folder = GetGraphicsFolder();
    return folder;
}

// Serialize stores every setting as a LONG, so each must be read back as one, or all the fields
// after it shift.
int ReadInt(CArchive& ar)
{
    LONG v = 0;
    ar >> v;
    return static_cast<int>(v);
}

Gdiplus::RectF RectOf(const CRect& rc)
{
    return Gdiplus::RectF(Gdiplus::REAL(rc.left), Gdiplus::REAL(rc.top), Gdiplus::REAL(rc.Width()),
                          Gdiplus::REAL(rc.Height()));
}

// GDI+ hands back an object even when loading failed, so a non-null pointer proves nothing.
// GetLastStatus also clears the error it reports: a second call on the same failed picture can
// return Ok, and then the width test is what rejects it.
BOOL Decoded(const Gdiplus::Image* p) { return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0; }

}  // namespace

std::uint64_t FOGetPictureDecodeCount() { return g_nDecodes.load(); }

// ---- Shared part

PXPictureShape::PXPictureShape()
{
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, RGB(187, 224, 227));
    SetPropInt(P_ID_BURSHTYPE, 0);
    ReleasePenObject();
    // FOFileShapeBox takes nothing off for a null pen, so a new shape's picture covers the whole
    // bounding rectangle.
    SetPropBool(P_ID_NULL_PEN, TRUE);
    SetPropColor(P_ID_LINE_COLOR, RGB(128, 128, 145));
    SetPropBool(P_ID_FLAT, TRUE);
    SetPropBool(P_ID_LABEL_SHOW, FALSE);
    SetPropBool(P_ID_LABEL_EDITING, FALSE);
    // 1 is centred: ComputeLayout moves the picture for 0 (left) and 2 (right) and otherwise
    // leaves it in the middle.
    SetPropInt(P_ID_TEXT_HORZ, 1);
    SetPropInt(P_ID_EXT_BIND_DATA, 0);
}

// A copied image control starts with an empty loaded path, so its first drawing finds a changed
// path and decodes the file for itself.
PXPictureShape::PXPictureShape(const PXPictureShape& other)
    : CFOEditBoxShape(other),
      m_nScaling(other.m_nScaling),
      m_bTransparent(other.m_bTransparent),
      m_nTolerance(other.m_nTolerance),
      m_crTransparent(other.m_crTransparent),
      m_nRotation(other.m_nRotation),
      m_nOpacity(other.m_nOpacity),
      m_strTemplatePath(other.m_strTemplatePath)
{
}

// The bytes must go with the picture. If they stayed, Serialize would write the old embedded
// picture after a file had replaced it. Size, resolution and loaded path are left for the caller
// to reset.
void PXPictureShape::DropPicture()
{
    m_pPicture.reset();
    m_embedded.clear();
}

void PXPictureShape::TakePicture(std::unique_ptr<Gdiplus::Image> pPicture)
{
    // Counts attempts, so a file that is no picture counts too. Embedded bytes that cannot be
    // decoded are not passed here and do not count.
    ++g_nDecodes;
    m_pPicture = std::move(pPicture);
    if (Decoded(m_pPicture.get())) {
        m_fWidth = Gdiplus::REAL(m_pPicture->GetWidth());
        m_fHeight = Gdiplus::REAL(m_pPicture->GetHeight());
        m_fDpiX = m_pPicture->GetHorizontalResolution();
        m_fDpiY = m_pPicture->GetVerticalResolution();
    } else {
        // A file that is no picture leaves an empty picture that draws nothing.
        m_fWidth = m_fHeight = m_fDpiX = m_fDpiY = 0;
    }
}

void PXPictureShape::LoadPictureFile(const CString& strPath)
{
    DropPicture();
    if (strPath.IsEmpty()) {
        m_fWidth = m_fHeight = 0;
        m_fDpiX = m_fDpiY = 72;
        return;
    }
    // A file that fails to decode is still held as a non-null picture and draws nothing, whereas
    // the empty path above leaves null, which DrawPicture shows as a placeholder on screen.
    TakePicture(std::unique_ptr<Gdiplus::Image>(Gdiplus::Image::FromFile(strPath.GetString())));
}

CString PXPictureShape::ResolvePictureFile(const CString& strName) const
{
    if (strName.IsEmpty())
        return CString();
    // The search starts from m_strTemplatePath, so that has to be set, by Serialize or
    // SetTemplatePath, before a value is resolved.
    const CString strPath = ResolveLinkedFilePath(m_strTemplatePath, PictureFolders(), strName, SharedGraphicsFolder());
    return FOIsRegularFile(strPath) ? strPath : CString();
}

void PXPictureShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    // Set on storing as well as reading, so after a save the pictures are looked up from the file
    // just written. It must precede AfterRead, which may resolve a file name.
    m_strTemplatePath = FOArchiveFilePath(ar);
    if (ar.IsStoring()) {
        // A picture read from the template goes back into it.
        if (!m_embedded.empty()) {
            // The record is a flag of 1, the byte count and the raw bytes, or a lone 0 when
            // nothing is embedded.
            ar << LONG(1) << static_cast<LONG>(m_embedded.size());
            ar.Write(m_embedded.data(), static_cast<UINT>(m_embedded.size()));
        } else {
            ar << LONG(0);
        }
        // The order has to match the six ReadInt calls below.
        ar << static_cast<LONG>(m_nScaling) << static_cast<LONG>(m_bTransparent) << static_cast<LONG>(m_nTolerance)
           << static_cast<LONG>(m_crTransparent) << static_cast<LONG>(m_nRotation) << static_cast<LONG>(m_nOpacity);
        return;
    }
    DropPicture();
    m_strLoadedPath.Empty();
    const BOOL bEmbedded = ReadInt(ar) != 0;
    if (bEmbedded) {
        const LONG nBytes = ReadInt(ar);
        // Tested before the casts below, where a negative count would turn into a huge unsigned
        // one.
        if (nBytes < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        // Comes before the allocation, so a damaged count fails the read instead of reserving
        // memory for bytes the file does not hold.
        ar.CheckRemaining(static_cast<ULONGLONG>(nBytes), 1);
        std::vector<BYTE> bytes(static_cast<std::size_t>(nBytes));
        if (nBytes > 0)
            ar.EnsureRead(bytes.data(), static_cast<UINT>(nBytes));
        std::unique_ptr<Gdiplus::Image> pPicture(Gdiplus::Image::FromData(bytes.data(), static_cast<UINT>(nBytes)));
        if (Decoded(pPicture.get())) {
            TakePicture(std::move(pPicture));
        } else {
            // m_pPicture stays null from DropPicture, so the screen shows the placeholder. The
            // bytes are kept below all the same and go back into the file unchanged at the next
            // save.
            m_fWidth = m_fHeight = 0;
            m_fDpiX = m_fDpiY = 72;
        }
        m_embedded = std::move(bytes);
    }
    m_nScaling = ReadInt(ar);
    m_bTransparent = ReadInt(ar);
    m_nTolerance = ReadInt(ar);
    m_crTransparent = static_cast<COLORREF>(ReadInt(ar));
    m_nRotation = ReadInt(ar);
    m_nOpacity = ReadInt(ar);
    if (!bEmbedded) {
        m_fWidth = m_fHeight = 0;
        m_fDpiX = m_fDpiY = 72;
    }
    // Must be last: the image space may load its caption's file here, which needs the template
    // path and replaces the size and resolution reset above.
    AfterRead(bEmbedded);
}

namespace {
PXPictureFileChooser* g_pPictureFileChooser = nullptr;
AFX_JOINT("PXSetPictureFileChooser", g_pPictureFileChooser == nullptr);
}  // namespace

// The pointer is not owned, so set null before the chooser is destroyed. With null, StartTextEdit
// falls back to the file dialog.
void PXSetPictureFileChooser(PXPictureFileChooser* pChooser) { g_pPictureFileChooser = pChooser; }
PXPictureFileChooser* PXGetPictureFileChooser() { return g_pPictureFileChooser; }

BOOL PXPictureShape::StartTextEdit(FOCanvasHooks*, int, int)
{
    CString strPath;
    if (PXPictureFileChooser* pChooser = PXGetPictureFileChooser()) {
        strPath = pChooser->ChoosePictureFile();
    } else {
        CRQWVC6FileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                              u"All Supported Files|*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.jfif;*.png;*.tif;*.tiff;*.gif|"
                              u"BMP|*.bmp;*.dib|JPEG|*.jpg;*.jpeg;*.jpe;*.jfif|PNG|*.png|TIFF|*.tif;*.tiff|GIF|*.gif||");
        if (dlg.DoModal() == IDOK)
            strPath = dlg.GetPathName();
    }
    // Empty means cancelled on both ways above, and the shape keeps its value.
    if (strPath.IsEmpty())
        return FALSE;
    // A virtual call: the image space loads the picture at once, the image control at its next
    // drawing.
    SetValueText(strPath);
    return TRUE;
}

CRect PXPictureShape::GetPlacementRect(int nWidth, int nHeight)
{
    CRect rc = GetBoundRect();
    // An empty box at (10, 20) with a size of 100 by 50 gives (10, 20, 110, 70). Normalizing puts
    // the edges in order if a size is negative.
    if (rc.IsRectEmpty() || rc.Width() == 0 || rc.Height() == 0) {
        rc = CRect(rc.left, rc.top, rc.left + nWidth, rc.top + nHeight);
        rc.NormalizeRect();
    }
    return rc;
}

// Starts from the whole box and the whole picture, then narrows one or the other by scaling mode.
// It divides by the picture's size and resolution and by the box height, and DrawPicture checks
// the picture's values before calling.
PXPictureShape::Layout PXPictureShape::ComputeLayout(const CRect& rcBox, float fDeviceDpiX, float fDeviceDpiY)
{
    Layout out;
    const bool bTurned = m_nRotation == 1 || m_nRotation == 3;
    const Gdiplus::REAL W = Gdiplus::REAL(rcBox.Width()), H = Gdiplus::REAL(rcBox.Height());
    out.dest = RectOf(rcBox);
    // m_fWidth and m_fHeight describe the unturned picture, while DrawPicture has already turned
    // the pixels. For one or three quarter turns the sides are therefore swapped.
    out.source = bTurned ? Gdiplus::RectF(0, 0, m_fHeight, m_fWidth) : Gdiplus::RectF(0, 0, m_fWidth, m_fHeight);
    switch (m_nScaling) {
    case 0: {
        const Gdiplus::REAL pw = bTurned ? m_fHeight : m_fWidth, ph = bTurned ? m_fWidth : m_fHeight;
        // The size in device units: 300 pixels at 300 dpi on a 96 dpi screen give 96 * 300 / 300 =
        // 96. In a box 200 wide dx is 52, so the picture starts 52 from the left edge.
        const Gdiplus::REAL nw = fDeviceDpiX * pw / m_fDpiX, nh = fDeviceDpiY * ph / m_fDpiY;
        const Gdiplus::REAL dx = (W - nw) * 0.5f, dy = (H - nh) * 0.5f;
        if (dx >= 0) {
            out.dest.X = rcBox.left + dx;
            out.dest.Width = nw;
        } else {
            out.source.X = -dx;
            out.source.Width = W * m_fDpiX / fDeviceDpiX;
        }
        if (dy >= 0) {
            out.dest.Y = rcBox.top + dy;
            out.dest.Height = nh;
        } else {
            out.source.Y = -dy;
            out.source.Height = H * m_fDpiY / fDeviceDpiY;
        }
        break;
    }
    case 1: {
        // A 400 by 200 picture has a = 2. In a 300 by 300 box W / H is 1, so the width fills the
        // box, the height becomes 150 and the top moves down by 75.
        const Gdiplus::REAL a = bTurned ? m_fHeight / m_fWidth : m_fWidth / m_fHeight;
        if (W / H > a) {
            out.dest.Height = H;
            out.dest.Width = H * a;
            out.dest.X = rcBox.left + (W - H * a) * 0.5f;
        } else {
            out.dest.Width = W;
            out.dest.Height = W / a;
            out.dest.Y = rcBox.top + (H - W / a) * 0.5f;
        }
        break;
    }
    case 2:
        break;
    default:
        // Returns before the alignment below, because tiles cover the whole box.
        out.bTile = TRUE;
        return out;
    }
    // A missing property leaves 1, the centred place worked out above. Where the picture spans the
    // box in a direction, as in mode 2, aligning it there changes nothing.
    int nHorz = 1, nVert = 1;
    if (GetPropInt(nHorz, P_ID_TEXT_HORZ)) {
        if (nHorz == 0)
            out.dest.X = Gdiplus::REAL(rcBox.left);
        else if (nHorz == 2)
            out.dest.X = rcBox.right - out.dest.Width;
    }
    if (GetPropInt(nVert, P_ID_TEXT_VERT)) {
        if (nVert == 0)
            out.dest.Y = Gdiplus::REAL(rcBox.top);
        else if (nVert == 2)
            out.dest.Y = rcBox.bottom - out.dest.Height;
    }
    return out;
}

void PXPictureShape::DrawPicture(CDC* pDC)
{
    if (!pDC)
        return;
    CRect rcBox = GetBoundRect();
    if (!m_pPicture) {
        if (!pDC->IsPrinting())
            FODrawFilePlaceholder(pDC, rcBox);
        return;
    }
    rcBox = FOFileShapeBox(this);
    // Keeps a failed picture away from drawing and a zero size or resolution out of the divisions
    // in ComputeLayout.
    if (!Decoded(m_pPicture.get()) || m_fWidth <= 0 || m_fHeight <= 0 || m_fDpiX <= 0 || m_fDpiY <= 0)
        return;
    // This DC's own resolution: a printer's, not that of the first screen drawn on.
    CDC* pAttrib = pDC->GetAttribDC() ? pDC->GetAttribDC() : pDC;
    float fDpiX = float(pAttrib->GetDeviceCaps(LOGPIXELSX));
    float fDpiY = float(pAttrib->GetDeviceCaps(LOGPIXELSY));
    if (fDpiX <= 0 || fDpiY <= 0)
        return;
    // The layout is in logical units, which the mapping takes to the paper: on a printer they are
    // the units an inch of paper holds (a screen keeps its own, its zoom scaling the picture).
    if (pDC->IsPrinting()) {
        // With 600 dpi, a window extent of 1000 and a viewport extent of 6000, an inch holds 600 *
        // 1000 / 6000 = 100 logical units. The absolute values cover axes that run backwards, and
        // a zero extent would divide by zero.
        const CSize wExt = pAttrib->GetWindowExt(), vExt = pAttrib->GetViewportExt();
        if (wExt.cx == 0 || wExt.cy == 0 || vExt.cx == 0 || vExt.cy == 0)
            return;
        fDpiX = float(double(fDpiX) * std::abs(wExt.cx) / std::abs(vExt.cx));
        fDpiY = float(double(fDpiY) * std::abs(wExt.cy) / std::abs(vExt.cy));
    }
    // The picture is turned in place and turned back at the end, so no return may be added in
    // between. A rotation outside 1 to 3 draws it unturned.
    const bool bTurn = m_nRotation >= 1 && m_nRotation <= 3;
    if (bTurn)
        m_pPicture->RotateFlip(static_cast<Gdiplus::RotateFlipType>(m_nRotation));

    Gdiplus::Graphics g(pDC);
    // The rectangles are already in the DC's units; the default display unit of GDI+ would scale
    // them again on a printer.
    g.SetPageUnit(Gdiplus::UnitPixel);
    if (pDC->IsPrinting()) {
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    } else {
        g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
        g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
        g.SetInterpolationMode(Gdiplus::InterpolationModeLowQuality);
    }
    const Layout layout = ComputeLayout(rcBox, fDpiX, fDpiY);
    if (layout.bTile) {
        Gdiplus::TextureBrush brush(m_pPicture.get(), Gdiplus::WrapModeTile);
        g.FillRectangle(&brush, RectOf(rcBox));
    } else {
        g.SetClip(layout.dest);
        Gdiplus::ImageAttributes attributes;
        BOOL bUse = FALSE;
        if (UsesAttributes()) {
            if (m_bTransparent == 1) {
                attributes.Reset();
                attributes.ClearColorKey();
                // The clamps matter because a BYTE wraps round. With tolerance 10, a component of
                // 5 gives the range 0 to 15 and one of 250 gives 240 to 255.
                auto low = [this](int c) { return BYTE(std::max(0, c - m_nTolerance)); };
                auto high = [this](int c) { return BYTE(std::min(255, c + m_nTolerance)); };
                const int r = GetRValue(m_crTransparent), gr = GetGValue(m_crTransparent),
                          b = GetBValue(m_crTransparent);
                attributes.SetColorKey(Gdiplus::Color(255, low(r), low(gr), low(b)),
                                       Gdiplus::Color(255, high(r), high(gr), high(b)));
                bUse = TRUE;
            }
            // An opacity out of range, 0 included, becomes 100 in the member itself, so the
            // picture is drawn opaque and a later save stores 100.
            if (m_nOpacity < 1 || m_nOpacity > 100)
                m_nOpacity = 100;
            if (AlwaysAttributes() || m_nOpacity != 100) {
                // Entry [3][3] scales alpha: an opacity of 40 gives 0.4.
                m_matrix.m[3][3] = Gdiplus::REAL(m_nOpacity * 0.01);
                attributes.SetColorMatrix(&m_matrix);
                bUse = TRUE;
            }
        }
        g.DrawImage(m_pPicture.get(), layout.dest, layout.source.X, layout.source.Y, layout.source.Width,
                    layout.source.Height, Gdiplus::UnitPixel, bUse || AlwaysAttributes() ? &attributes : nullptr);
        g.ResetClip();
    }
    // Completes the full circle: one quarter turn is followed by three, two by two. The next
    // drawing thus starts from the unturned picture again.
    if (bTurn)
        m_pPicture->RotateFlip(static_cast<Gdiplus::RotateFlipType>(4 - m_nRotation));
}

void PXPictureShape::OnDrawFlat(CDC* pDC)
{
    CFOEditBoxShape::OnDrawFlat(pDC);
    // Runs after the edit box, whose drawing lies beneath the picture, and before DrawPicture, so
    // the image control can exchange a picture whose path changed.
    BeforeDraw();
    const int nSaved = pDC ? pDC->SaveDC() : 0;
    DrawPicture(pDC);
    if (pDC)
        pDC->RestoreDC(nSaved);
}

void PXPictureShape::OnDraw3d(CDC* pDC)
{
    CFOEditBoxShape::OnDraw3d(pDC);
    BeforeDraw();
    const int nSaved = pDC ? pDC->SaveDC() : 0;
    DrawPicture(pDC);
    if (pDC)
        pDC->RestoreDC(nSaved);
}

// ---- Image space

CPXImageSpace::CPXImageSpace() { SetShapeType(kTypeId); }

CPXImageSpace::CPXImageSpace(const CPXImageSpace& other) : PXPictureShape(other)
{
    if (other.m_pPicture) {
        // A clone, since each shape owns its picture; no file is decoded. The loaded path is not
        // copied, so the copy's next LoadPicture reads the file again.
        m_pPicture.reset(other.m_pPicture->Clone());
        m_fWidth = other.m_fWidth;
        m_fHeight = other.m_fHeight;
        m_fDpiX = other.m_fDpiX;
        m_fDpiY = other.m_fDpiY;
    }
}

CFODrawShape* CPXImageSpace::Copy() const { return new CPXImageSpace(*this); }

void CPXImageSpace::SetValueText(const CString& strText)
{
    CFODrawShape::SetCaption(StripPageSuffix(strText));
    LoadPicture();
}

void CPXImageSpace::LoadPicture()
{
    const CString strPath = ResolvePictureFile(GetCaptionText());
    if (strPath.IsEmpty()) {
        DropPicture();
        m_strLoadedPath.Empty();
        m_fWidth = m_fHeight = 0;
        return;
    }
    // The picture is tested too, because DropPicture does not clear the path. A file rewritten
    // under the same path keeps showing the earlier picture.
    if (m_pPicture && strPath == m_strLoadedPath)
        return;
    LoadPictureFile(strPath);
    m_strLoadedPath = strPath;
}

void CPXImageSpace::SetSourceFiles(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles,
                                   const CArray<int, int>& arEntryFrames)
{
    m_files.Set(arFiles, arEntryFiles, arEntryFrames);
}

void CPXImageSpace::SelectFileForRecord(int nEntry)
{
    CString strFile;
    int nFrame = 0;
    if (!m_files.GetEntry(nEntry, strFile, nFrame)) {
        // Clears caption and picture, so an entry without a file does not show the previous
        // record's picture.
        SetValueText(CString());
        return;
    }
    SetValueText(strFile);
    // A frame the picture lacks leaves the one it shows.
    if (m_pPicture && nFrame >= 0)
        m_pPicture->SelectActiveFrame(static_cast<UINT>(nFrame));
}

void CPXImageSpace::CheckBindingProperty()
{
    int nMode = 0;
    if (!GetPropInt(nMode, kPropFileMode) || nMode == 0)
        return;
    m_fWidth = m_fHeight = 0;
    m_fDpiX = m_fDpiY = 72;
    // Forgotten together with the picture the path names, so the two stay in step and the next
    // file is decoded afresh.
    m_strLoadedPath.Empty();
    DropPicture();
}

void CPXImageSpace::AfterRead(BOOL bEmbedded)
{
    int nMode = 0;
    GetPropInt(nMode, kPropFileMode);
    // An embedded picture takes precedence over the caption's file, and a shape in a file mode
    // waits for SelectFileForRecord to choose one.
    if (!bEmbedded && nMode == 0)
        SetValueText(GetCaptionText());
}

BOOL CPXImageSpace::UsesAttributes()
{
    int nMode = 0;
    GetPropInt(nMode, kPropFileMode);
    // In mode 1, or with two or more entries listed, DrawPicture passes no attributes, as
    // AlwaysAttributes is FALSE here. Key colour and opacity then have no effect.
    return nMode != 1 && m_files.m_arEntryFiles.GetSize() <= 1;
}

// ---- Image control

CPXImageControl::CPXImageControl() { SetShapeType(kTypeId); }

CFODrawShape* CPXImageControl::Copy() const { return new CPXImageControl(*this); }

void CPXImageControl::Create(const CRect& rect, const CString& strCaption)
{
    CFOEditBoxShape::Create(rect, strCaption);
    CreatePortAtRatio(0.5, 0.5);
}

void CPXImageControl::SetValueText(const CString& strText)
{
    CFOEditBoxShape::SetValueText(strText);
    CFODrawShape::SetCaption(strText);
}

void CPXImageControl::DrawEditContent(CDC* pDC)
{
    if (GetInplaceControl())
        CFOEditBoxShape::DrawEditContent(pDC);
}

void CPXImageControl::RefreshPicture()
{
    const CString strPath = ResolvePictureFile(GetDrawText());
    // This runs at every drawing: the path is resolved each time, the file decoded only on a
    // change. A file that failed is not tried again until its path changes. An embedded picture
    // survives while the value resolves to no file, because both paths are empty.
    if (strPath == m_strLoadedPath)
        return;
    m_strLoadedPath = strPath;
    LoadPictureFile(strPath);
}

// ---- The page's hooks

namespace {

// The page lists a path per entry; the shapes keep each file once and its index per entry.
void SplitEntryFiles(const CStringArray& arEntryPaths, CStringArray& arFiles, CArray<int, int>& arEntryFiles)
{
    // The paths a, b, a become the files a, b and the indexes 0, 1, 0.
    for (INT_PTR i = 0; i < arEntryPaths.GetSize(); ++i) {
        const int nFound = FindStringInArray(arFiles, arEntryPaths[i]);
        arEntryFiles.Add(nFound >= 0 ? nFound : static_cast<int>(arFiles.Add(arEntryPaths[i])));
    }
}

// The pages are passed on as they came, since they are listed per entry, not per file. Shapes of
// other classes are ignored.
void SetShapeSourceFiles(CFODrawShape* pShape, const CStringArray& arEntryPaths, const CStringArray&,
                         const CArray<int, int>& arPages)
{
    CStringArray arFiles;
    CArray<int, int> arEntryFiles;
    SplitEntryFiles(arEntryPaths, arFiles, arEntryFiles);
    if (auto* pPdf = dynamic_cast<CPXAPDFLShape*>(pShape))
        pPdf->SetSourceFiles(arFiles, arEntryFiles, arPages);
    else if (auto* pSpace = dynamic_cast<CPXImageSpace*>(pShape))
        pSpace->SetSourceFiles(arFiles, arEntryFiles, arPages);
}

void SelectShapeFileForRecord(CFODrawShape* pShape, int nEntry)
{
    if (auto* pPdf = dynamic_cast<CPXAPDFLShape*>(pShape))
        pPdf->SelectFileForRecord(nEntry);
    else if (auto* pSpace = dynamic_cast<CPXImageSpace*>(pShape))
        pSpace->SelectFileForRecord(nEntry);
}

void CheckShapeBinding(CFODrawShape* pShape)
{
    if (auto* pPdf = dynamic_cast<CPXAPDFLShape*>(pShape))
        pPdf->CheckBindingProperty();
    else if (auto* pSpace = dynamic_cast<CPXImageSpace*>(pShape))
        pSpace->CheckBindingProperty();
}

}  // namespace

// Calling it again stores the same pointers and changes nothing.
void FORegisterFileShapeHooks()
{
    ExtTabFileShapeHooks& hooks = GetExtTabFileShapeHooks();
    hooks.pfnSetSourceFiles = &SetShapeSourceFiles;
    hooks.pfnSelectFileForRecord = &SelectShapeFileForRecord;
    hooks.pfnCheckBindingProperty = &CheckShapeBinding;
}

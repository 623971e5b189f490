/*
 * Holds the pictures' shared behaviour: reference counting, comparison, archive form, file loading
 * and saving, and the list that lets equal pictures exist once. Subclasses mostly differ in what
 * the virtual GetBitmap returns, and comparing, storing and loading go through it, so the base
 * code also works on their decoder bitmaps. A new picture starts with a count of 0 and is usually
 * made by FOCreateImageOfKind, filled by FOLoadImageOfKind and handed to FOSharedImageList::Find,
 * which returns the picture to use from then on. The list keeps one reference per entry, and Purge
 * drops entries whose count shows no other holder.
 */
#include "picture/fodrawimage.h"

#include "bitmap/fobitmap_p.h"
#include "kit/fokitutil.h"
#include "picture/foanimimage.h"

#include "archive.h"
#include "file.h"

#include <cstring>

IMPLEMENT_SERIAL(CFODrawImage, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODrawImageJPEG, CFODrawImage, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODrawImageTGA, CFODrawImage, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODrawImagePNG, CFODrawImage, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFODrawImagePCX, CFODrawImage, 1 | VERSIONABLE_SCHEMA)

CFODrawImage::CFODrawImage() = default;

CFODrawImage::~CFODrawImage() = default;

// A picture whose count is still 0 is deleted by a single Release too, since the count then falls
// to -1.
int CFODrawImage::Release()
{
    // The result is kept in a local because the member is gone once the object has deleted itself.
    const int n = --m_nRefCount;
    if (n <= 0)
        delete this;
    return n;
}

CFOBitmap* CFODrawImage::GetBitmap() { return &m_bitmap; }

// A still picture gives the same bitmap for every index, without a range check; the animated
// classes override this.
CFOBitmap* CFODrawImage::GetFrameBitmap(int) { return GetBitmap(); }

BOOL CFODrawImage::IsEqual(const CFODrawImage* pOther) const
{
    if (!pOther)
        return FALSE;
    // Id 0 means that no id was set, so two pictures without ids do not match here and fall
    // through to the name.
    if (m_nImageId != 0 && m_nImageId == pOther->m_nImageId)
        return TRUE;
    return !m_strName.IsEmpty() && m_strName == pOther->m_strName;
}

namespace {

// Size, depth, colour table and every pixel row.
bool SamePixels(const CFOBitmap* a, const CFOBitmap* b)
{
    // Two missing bitmaps count as the same, and so do two empty ones below; one of either kind
    // against a real bitmap does not.
    if (!a || !b)
        return a == b;
    if (a->IsEmpty() || b->IsEmpty())
        return a->IsEmpty() && b->IsEmpty();
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight() || a->GetBitCount() != b->GetBitCount())
        return false;
    const int n = a->GetPaletteSize();
    if (n) {
        const RGBQUAD* ta = a->GetColorTable();
        const RGBQUAD* tb = b->GetColorTable();
        if (!ta || !tb)
            return ta == tb;
        // The reserved byte of an entry is left out, as it does not affect the colour.
        for (int i = 0; i < n; ++i)
            if (ta[i].rgbRed != tb[i].rgbRed || ta[i].rgbGreen != tb[i].rgbGreen || ta[i].rgbBlue != tb[i].rgbBlue)
                return false;
    }
    const std::size_t row = CFOBitmap::AlignedRowSize(a->GetBitCount(), a->GetWidth());
    const std::size_t packed = CFOBitmap::PackedRowSize(a->GetBitCount(), a->GetWidth());
    const std::size_t usedBits = std::size_t(a->GetBitCount()) * a->GetWidth();
    // Rows are addressed by the aligned row size below, so both buffers must use that layout and
    // hold every row; otherwise they count as different.
    if (a->GetBitsAllocated() < row * a->GetHeight() || b->GetBitsAllocated() < row * b->GetHeight() ||
        !a->IsAligned() || !b->IsAligned())
        return false;
    for (DWORD y = 0; y < a->GetHeight(); ++y) {
        const BYTE* ra = a->GetBits() + y * row;
        const BYTE* rb = b->GetBits() + y * row;
        // Padding bits are not part of the picture.
        const std::size_t full = usedBits / 8;
        if (std::memcmp(ra, rb, full) != 0)
            return false;
        if (full < packed) {
            // Keeps the leading bits in use. A 1-bit row 10 pixels wide has 1 full byte and 2 more
            // bits, so the mask is the low byte of 0xFF00 >> 2, which is 0xC0.
            const BYTE mask = BYTE(0xFF00 >> (usedBits & 7));
            if ((ra[full] & mask) != (rb[full] & mask))
                return false;
        }
    }
    return true;
}

}  // namespace

BOOL CFODrawImage::IsSameImage(const CFODrawImage* pOther) const
{
    if (!pOther)
        return FALSE;
    // Ids and names only propose a match: pasted pictures share names by chance, and a file
    // may have changed since a picture of its path was loaded, so the pixels (of every frame)
    // decide.
    if (!(m_nImageId != 0 && m_nImageId == pOther->m_nImageId) &&
        (m_strName.IsEmpty() || m_strName != pOther->m_strName))
        return FALSE;
    // The frame accessors are not const, though nothing is changed through these pointers.
    auto* pThis = const_cast<CFODrawImage*>(this);
    auto* pThat = const_cast<CFODrawImage*>(pOther);
    const int nFrames = GetFrameCount();
    if (nFrames != pOther->GetFrameCount())
        return FALSE;
    // Pictures that report at most one frame are compared by the bitmap they show; this includes
    // MNG pictures, however many frames they store.
    if (nFrames <= 1)
        return SamePixels(pThis->GetBitmap(), pThat->GetBitmap());
    for (int i = 0; i < nFrames; ++i)
        if (GetFrameDelay(i) != pOther->GetFrameDelay(i) || GetFrameLeft(i) != pOther->GetFrameLeft(i) ||
            GetFrameTop(i) != pOther->GetFrameTop(i) || !SamePixels(pThis->GetFrameBitmap(i), pThat->GetFrameBitmap(i)))
            return FALSE;
    return TRUE;
}

void CFODrawImage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_nImageId);
        ar << m_strName;
        GetBitmap()->Serialize(ar);
        return;
    }
    // Id and name wait in locals until the bitmap has been read. If that read throws, the members
    // still hold their old values.
    DWORD id = 0;
    CString name;
    ar >> id;
    ar >> name;
    GetBitmap()->Serialize(ar);
    m_nImageId = id;
    m_strName = name;
}

BOOL CFODrawImage::SaveToFile(LPCTSTR lpszPath)
{
    try {
        // The record is built in memory first, so an exception while serializing leaves the file
        // at the path untouched.
        CMemFile mem;
        {
            // With bNoFlushOnDelete the archive does not try to write its buffer when an exception
            // unwinds it; on success Close flushes it, which must happen before GetBytes.
            CArchive ar(&mem, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
        const std::vector<BYTE> bytes = mem.GetBytes();
        return FOWriteFileReplacing(lpszPath, bytes.data(), bytes.size());
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL CFODrawImage::LoadFromFile(LPCTSTR lpszPath)
{
    // On the heap because ReleaseFile, which subclasses may override, deletes the file object.
    auto* pFile = new CFile;
    if (!pFile->Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) {
        delete pFile;
        return FALSE;
    }
    try {
        // An empty file counts as loaded and leaves the picture as it was.
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
    } catch (const CException&) {
        // The archive is already destroyed here, so nothing refers to the file any more when it is
        // aborted and deleted.
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    ReleaseFile(pFile, FALSE);
    return TRUE;
}

void CFODrawImage::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        pFile->Abort();
    } else {
        // Close may throw, for instance on a failed flush; Abort then closes the handle without
        // throwing, and the object is deleted on every path.
        try {
            pFile->Close();
        } catch (const CException&) {
            pFile->Abort();
        }
    }
    delete pFile;
}

// ---------------------------------------------------------------------------------------

FOSharedImageList::~FOSharedImageList() { RemoveAll(); }

// When another picture matches, pImage is neither added nor released and stays the caller's to
// dispose of. The result carries no reference for the caller: unless AddRef is called on it, a
// later Find may purge it.
CFODrawImage* FOSharedImageList::Find(CFODrawImage* pImage)
{
    if (!pImage)
        return nullptr;
    for (CFODrawImage* p : m_list)
        if (p == pImage || p->IsSameImage(pImage))
            return p;
    // Purging first: the new picture has no other holder yet and must survive it.
    Purge();
    AddTail(pImage);
    return pImage;
}

void FOSharedImageList::Purge()
{
    for (auto it = m_list.begin(); it != m_list.end();) {
        CFODrawImage* p = *it;
        // A count of 1 is the list's own reference. The entry is erased before Release, so the
        // list does not hold a pointer to a deleted picture, and erase supplies the next position.
        if (p->GetRefCount() <= 1) {
            it = m_list.erase(it);
            p->Release();
        } else {
            ++it;
        }
    }
}

void FOSharedImageList::AddTail(CFODrawImage* pImage)
{
    if (!pImage)
        return;
    pImage->AddRef();
    m_list.push_back(pImage);
}

void FOSharedImageList::RemoveAll()
{
    // Swapping first leaves m_list empty while the pictures are being deleted.
    std::list<CFODrawImage*> items;
    items.swap(m_list);
    for (CFODrawImage* p : items)
        p->Release();
}

BOOL FOSharedImageList::Contains(const CFODrawImage* pImage) const
{
    // Compares addresses only; unlike Find it does not look for an equal picture.
    for (const CFODrawImage* p : m_list)
        if (p == pImage)
            return TRUE;
    return FALSE;
}

FOSharedImageList& FOGetSharedImageList()
{
    // Built on the first call and destroyed at program exit, when its destructor releases what is
    // still listed.
    static FOSharedImageList list;
    return list;
}

// ---------------------------------------------------------------------------------------

CFODrawImage* FOCreateImageOfKind(int nKind)
{
    switch (nKind) {
    case FO_IMAGE_PCX: return new CFODrawImagePCX;
    case FO_IMAGE_JPG: return new CFODrawImageJPEG;
    case FO_IMAGE_PNG: return new CFODrawImagePNG;
    case FO_IMAGE_GIF: return new CFODrawImageGIF;
    case FO_IMAGE_TGA: return new CFODrawImageTGA;
    case FO_IMAGE_MNG: return new CFODrawImageMNG;
    default: return new CFODrawImage;
    }
}

BOOL FOLoadImageOfKind(CFODrawImage* pImage, int nKind, LPCTSTR lpszPath, COLORREF crBackground)
{
    if (!pImage)
        return FALSE;
    switch (nKind) {
    case FO_IMAGE_BMP: return pImage->GetBitmap()->LoadImageFile(lpszPath);
    // The icon goes into the embedded bitmap, which GetBitmap returns only for classes that do not
    // override it.
    case FO_IMAGE_ICO: return pImage->GetIconImage()->LoadIconFile(lpszPath, crBackground);
    case FO_IMAGE_PCX:
    case FO_IMAGE_JPG:
    case FO_IMAGE_PNG:
    case FO_IMAGE_TGA: return pImage->GetBitmap()->LoadImageFile(lpszPath);
    case FO_IMAGE_GIF:
        // Frames can only be stored by the matching class, so a picture created for another kind
        // is refused instead of being loaded as a still one.
        if (auto* p = dynamic_cast<CFODrawImageGIF*>(pImage))
            return p->LoadFile(lpszPath);
        return FALSE;
    case FO_IMAGE_MNG:
        if (auto* p = dynamic_cast<CFODrawImageMNG*>(pImage))
            return p->LoadFile(lpszPath);
        return FALSE;
    default:
        // The icon reader runs only when the bitmap reader has failed.
        return pImage->GetBitmap()->LoadImageFile(lpszPath) ||
               pImage->GetIconImage()->LoadIconFile(lpszPath, crBackground);
    }
}

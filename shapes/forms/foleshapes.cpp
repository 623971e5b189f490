/*
 * Carries the OLE items of page shapes through load, copy and save as raw bytes and draws a framed
 * box in their place. A shape's Serialize reads its own record and the extent, then has the
 * archive build the item, whose Serialize splits the bytes at the compound-file signature. Shape
 * and item point at each other; SetItem and DetachItem keep both pointers in step, and both
 * destructors go through DetachItem, so whichever goes first leaves no stale pointer behind.
 */
#include "forms/foleshapes.h"

#include "archive.h"
#include "chart/fopartshape.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/foarea.h"
#include "property/fopropids.h"
#include "winapp.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(CFOPOleItemRecord, CObject)
IMPLEMENT_SERIAL(CFOPOleClientItem, CFOPOleItemRecord, 0)
IMPLEMENT_SERIAL(CFOPBaseObjectItem, CFOPOleItemRecord, 2 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOPNewOleClientItem, CFOPBaseObjectItem, 0)
IMPLEMENT_SERIAL(CFOPOleShape, CFODrawShape, 0)
IMPLEMENT_SERIAL(CFOPNewOleShape, CFODrawShape, 0)

namespace {

const BYTE kOleSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Storage is read in chunks of this size, so that a length alone allocates nothing.
constexpr UINT kOleReadChunk = 64 * 1024;

// The name of the shape whose item is being read, for the archive errors.
thread_local const CString* g_pOleReadingShape = nullptr;

// Sets the name for one scope and puts the former one back, also when an exception leaves the
// scope. It keeps only the address, so the string must outlive it.
struct OleReadingShape {
    explicit OleReadingShape(const CString& strName) : m_pOld(g_pOleReadingShape) { g_pOleReadingShape = &strName; }
    ~OleReadingShape() { g_pOleReadingShape = m_pOld; }
    const CString* m_pOld;
};

// Never returns, so callers need no code after it. A message reads like: the OLE object of shape
// "A": the storage is cut short.
[[noreturn]] void OleItemFail(CArchive& ar, int nCause, const CString& strWhat)
{
    CString strDetail(u"the OLE object");
    if (g_pOleReadingShape)
        strDetail += CString(u" of shape \"") + *g_pOleReadingShape + u"\"";
    AfxThrowArchiveException(nCause, ar.m_strFileName, strDetail + u": " + strWhat);
}

}  // namespace

// ---- The item record

CFOPOleItemRecord::~CFOPOleItemRecord()
{
    // The cast gives null for an item without a shape. The GetItem test keeps an item that its
    // shape no longer holds from detaching the present one.
    if (auto* pShape = dynamic_cast<CFOPOleBaseShape*>(m_pShape))
        if (pShape->GetItem() == this)
            pShape->DetachItem();
}

void CFOPOleItemRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The storage length needs no write of its own: it is the last four bytes of m_leading.
        if (!m_leading.empty())
            ar.Write(m_leading.data(), static_cast<UINT>(m_leading.size()));
        if (!m_storage.empty())
            ar.Write(m_storage.data(), static_cast<UINT>(m_storage.size()));
        return;
    }
    // Room for the longest scalars plus the signature, 64 + 8 = 72 bytes. Peek may give fewer near
    // the end of the data, and the search below stays within nHead.
    BYTE head[kMaxLeading + sizeof(kOleSignature)];
    const UINT nHead = ar.Peek(head, sizeof(head));
    UINT nAt = 0;
    // Starts at 4 because the length must fit in front of the signature; the first match wins.
    // With 20 bytes of scalars the match is at k = 20 and the length lies in bytes 16 to 19.
    for (UINT k = 4; k <= kMaxLeading && k + sizeof(kOleSignature) <= nHead; ++k)
        if (std::memcmp(head + k, kOleSignature, sizeof(kOleSignature)) == 0) {
            nAt = k;
            break;
        }
    if (nAt == 0)
        OleItemFail(ar, CArchiveException::badSchema, CString(u"no compound-file signature after the item's scalars"));
    DWORD nLength = 0;
    std::memcpy(&nLength, head + nAt - 4, sizeof(nLength));
    if (nLength < sizeof(kOleSignature))
        OleItemFail(ar, CArchiveException::badSchema, CString(u"the storage length does not cover its signature"));
    // Testing nLeft < nAt first keeps the unsigned subtraction from wrapping. With 100 bytes left
    // and nAt 20, a length of 80 passes and 81 fails.
    const ULONGLONG nLeft = ar.GetRemaining();
    if (nLeft < nAt || nLength > nLeft - nAt)
        OleItemFail(ar, CArchiveException::endOfFile, CString(u"the storage length runs past the end of the data"));
    // Filled as locals and swapped in at the end, so a throw on the way leaves the record's former
    // bytes in place.
    std::vector<BYTE> leading(nAt), storage;
    ar.EnsureRead(leading.data(), nAt);
    while (storage.size() < nLength) {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes.
        const UINT nChunk = static_cast<UINT>(std::min<std::size_t>(kOleReadChunk, nLength - storage.size()));
        const std::size_t nOld = storage.size();
        storage.resize(nOld + nChunk);
        if (ar.Read(storage.data() + nOld, nChunk) != nChunk)
            OleItemFail(ar, CArchiveException::endOfFile, CString(u"the storage is cut short"));
    }
    m_leading.swap(leading);
    m_storage.swap(storage);
}

// The owner is not copied; SetItem sets it for the new item.
void CFOPOleItemRecord::CopyBytesFrom(const CFOPOleItemRecord& other)
{
    m_leading = other.m_leading;
    m_storage = other.m_storage;
}

// ---- The shapes

const CString& CFOPOleBaseShape::CannotOpenText()
{
    static const CString strText(u"OLE objects cannot be opened on this system.");
    return strText;
}

CFOPOleBaseShape::CFOPOleBaseShape()
{
    SetFrameHandles(TRUE);
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
}

// NewItem is pure virtual here and cannot be reached from a base constructor, so m_pItem stays
// null until FinishCopy fills it.
CFOPOleBaseShape::CFOPOleBaseShape(const CFOPOleBaseShape& other) : CFODrawShape(other), m_szExtent(other.m_szExtent)
{
}

CFOPOleBaseShape::~CFOPOleBaseShape() { delete DetachItem(); }

// Setting the present item again must do nothing, or it would be deleted while still in use. An
// item passed in must not belong to another shape, as that shape is not told.
void CFOPOleBaseShape::SetItem(CFOPOleItemRecord* pItem)
{
    if (pItem == m_pItem)
        return;
    delete DetachItem();
    m_pItem = pItem;
    if (m_pItem)
        m_pItem->SetShape(this);
}

// The caller owns the returned item, which is null if there was none.
CFOPOleItemRecord* CFOPOleBaseShape::DetachItem()
{
    CFOPOleItemRecord* pItem = m_pItem;
    m_pItem = nullptr;
    if (pItem && pItem->GetShape() == this)
        pItem->SetShape(nullptr);
    return pItem;
}

// A null pCopy, from a failed nothrow allocation in Copy, is passed back as null.
CFODrawShape* CFOPOleBaseShape::FinishCopy(CFOPOleBaseShape* pCopy) const
{
    if (pCopy && m_pItem) {
        CFOPOleItemRecord* pItem = pCopy->NewItem();
        pItem->CopyBytesFrom(*m_pItem);
        pCopy->SetItem(pItem);
    }
    return pCopy;
}

void CFOPOleBaseShape::Serialize(CArchive& ar)
{
    CFODrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_szExtent.cx) << static_cast<LONG>(m_szExtent.cy);
        ar.WriteObject(m_pItem);
        return;
    }
    LONG cx = 0, cy = 0;
    ar >> cx >> cy;
    m_szExtent = CSize(cx, cy);
    // Declared before the guard, so it is destroyed after it. The base record has been read by
    // now.
    const CString strName = GetShapeName();
    OleReadingShape reading(strName);
    SetItem(static_cast<CFOPOleItemRecord*>(ar.ReadOwnedObject(GetItemClass())));
}

void CFOPOleBaseShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetCornerPoints(this, rect);
    CFODrawShape::Create(rect, strCaption);
}

void CFOPOleBaseShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() <= 0)
        return;
    pArea->SetPolygon(GetPointArray(), GetPointCount());
    m_rcPosition = pArea->GetBoundRect();
    SetRectDirty();
}

void CFOPOleBaseShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC || !m_pItem || pDC->IsPrinting())
        return;
    CRect rc = GetBoundRect();
    rc.NormalizeRect();
    CBrush brush(RGB(0, 0, 0));
    pDC->FrameRect(&rc, &brush);
    // The kind at the top, the caption in the middle (the label pass's when the shape has one).
    CRect rcText(rc);
    rcText.DeflateRect(2, 2);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF crOld = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->DrawText(CString(u"OLE object"), &rcText, DT_CENTER | DT_TOP | DT_SINGLELINE);
    if (!GetWithLabel())
        pDC->DrawText(GetCaptionText(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(crOld);
    pDC->SetBkMode(nOldMode);
}

void* CFOPOleBaseShape::OnLButtonDblClk(UINT, const CPoint&)
{
    ActivateObject(GetView());
    return nullptr;
}

void CFOPOleBaseShape::ActivateObject(FOCanvasHooks*) { AfxMessageBox(CannotOpenText(), MB_ICONINFORMATION); }

int CFOPOleBaseShape::ShowObjectProperties()
{
    AfxMessageBox(CannotOpenText(), MB_ICONINFORMATION);
    return 0;
}

CFOPOleShape::CFOPOleShape() { SetShapeType(kTypeId); }

CFODrawShape* CFOPOleShape::Copy() const { return FinishCopy(new (std::nothrow) CFOPOleShape(*this)); }

// Must name the class that NewItem creates, so that loaded and copied items are of one kind.
const CRuntimeClass* CFOPOleShape::GetItemClass() const { return RUNTIME_CLASS(CFOPOleClientItem); }

CFOPNewOleShape::CFOPNewOleShape() { SetShapeType(kTypeId); }

CFODrawShape* CFOPNewOleShape::Copy() const { return FinishCopy(new (std::nothrow) CFOPNewOleShape(*this)); }

const CRuntimeClass* CFOPNewOleShape::GetItemClass() const { return RUNTIME_CLASS(CFOPNewOleClientItem); }

/*
 * Writes and reads a page in several record shapes: the whole page, a clipboard or template
 * record, a bare selection, and shapes alone. Each serializing method handles both directions, and
 * the reading half must take fields in the order the writing half put them. Shapes refer to
 * property objects in one shared pool, so a writer first prepares the references, then stores the
 * pool, then the shapes; a reader restores the pool before any shape. Links are joined last, once
 * the shapes they may name have been read. The file methods wrap the whole-page record in an
 * archive on disk.
 */
#include "page/fodatamodel.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"
#include "page/foarchivefile.h"
#include "page/foformprops.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/fohelpline.h"
#include "page/foportlinks.h"
#include "page/foprintsetup.h"
#include "property/foproperties.h"
#include "property/fopropvalue.h"
#include "property/foregistry.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

#include <memory>
#include <optional>

namespace {

// The page record this code writes.
constexpr int kPageRecordVersion = 13;
// The public part of a device mode that older readers kept.
constexpr std::size_t kDevModeSizeOffset = 68;
// Used as a bound: a block must reach two bytes past this offset, so at least 72 bytes, before its
// size field is consulted at all.
constexpr std::size_t kDevModeExtraOffset = 70;
// Every archived object takes at least its two-byte tag.
constexpr ULONGLONG kMinObjectBytes = 2;

// A count of objects that the rest of the archive can hold.
LONG ReadObjectCount(CArchive& ar, const char16_t* pszWhat)
{
    // A damaged count is refused before any loop starts. With two bytes as the smallest object, a
    // count of 1000 needs 2000 bytes still unread in the archive.
    const LONG n = ReadLong(ar);
    if (n < 0)
        Fail(ar, CArchiveException::badIndex, pszWhat);
    ar.CheckRemaining(static_cast<ULONGLONG>(n), kMinObjectBytes);
    return n;
}

// Left, top, right, bottom, as four LONGs; ReadRect depends on this exact order.
void WriteRect(CArchive& ar, const RECT& rc)
{
    ar << static_cast<LONG>(rc.left) << static_cast<LONG>(rc.top) << static_cast<LONG>(rc.right)
       << static_cast<LONG>(rc.bottom);
}

// Separate statements fix the order of the four reads, which must stay that of WriteRect.
void ReadRect(CArchive& ar, RECT& rc)
{
    rc.left = ReadLong(ar);
    rc.top = ReadLong(ar);
    rc.right = ReadLong(ar);
    rc.bottom = ReadLong(ar);
}

// The shapes of a record: each appended to the list with a reference and added with its
// children to the all-shapes list; on a page (when given) each gets the page and the view,
// fresh bounds and its rotation centre, as a page load does.
void ReadShapes(CArchive& ar, CFODataModel* pPage, FOCanvasHooks* pView, FOPContainer& shapes, FOPContainer& all)
{
    // The count includes null entries, which the loop skips, so the list can grow by fewer shapes
    // than the number stored.
    const LONG n = ReadObjectCount(ar, u"negative shape count");
    for (LONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFODrawShape)));
        if (!pShape)
            continue;
        // GetPos gives a value below GetCount just for an object already in the list. The test
        // comes before AddRefAppend, so one shape can't be listed and referenced twice. It also
        // covers shapes that were in the list before this record.
        if (shapes.GetPos(pShape) < shapes.GetCount())
            Fail(ar, CArchiveException::badIndex, u"shape stored twice");
        // Shapes in the record's own list are top-level, hence the cleared parent. Without a page,
        // as for a selection, model, view, bounds and rotation centre are left as the archive gave
        // them.
        if (pPage) {
            pShape->UpdateBounds();
            pShape->SetModel(pPage);
            pShape->SetView(pView);
            pShape->SetParentShape(nullptr);
        }
        shapes.AddRefAppend(pShape);
        pShape->AddToList(&all);
        if (pPage)
            pShape->UpdateRotateCenter();
    }
}

// A null list is written as a count of zero, which ReadShapes takes as an empty record.
void WriteShapes(CArchive& ar, FOPContainer* pShapes)
{
    const ULONG n = pShapes ? pShapes->GetCount() : 0;
    ar << static_cast<LONG>(n);
    for (ULONG i = 0; i < n; ++i)
        ar.WriteObject(static_cast<CFODrawShape*>(pShapes->GetObject(i)));
}

// The list passed in holds children as well as top-level shapes, so a link nested inside a group
// is found too.
bool HasLink(FOPContainer& all)
{
    for (ULONG i = 0; i < all.GetCount(); ++i)
        if (FOAsLink(static_cast<CFODrawShape*>(all.GetObject(i))))
            return true;
    return false;
}

// Joins the links among the shapes a record appended to the page's list. Their stored end
// numbers count from the first shape read: on a page that was empty they name the page's own
// shapes; on a page that held shapes before, the links are joined within the shapes read.
void JoinReadLinks(CFODataModel& page, FOPContainer& shapes, ULONG nBefore, FOPContainer& all)
{
    // A record with no links needs no joining, so the page's links are not touched.
    if (!HasLink(all))
        return;
    if (nBefore == 0) {
        page.ReconnectLinks(&all);
        return;
    }
    // Example: the page held 5 shapes and 3 were read. The new ones sit at 5, 6 and 7 in the
    // page's list, but stored end number 0 means the first of them. Copying them to a list of
    // their own puts them at 0, 1 and 2, where the numbers fit.
    FOPContainer read(1024, 16, 16);
    for (ULONG i = nBefore; i < shapes.GetCount(); ++i)
        read.Append(shapes.GetObject(i));
    page.ReattachLinksInContainer(&read);
}

// Puts together a little-endian 16-bit value: bytes DC 00 give 220. An offset whose two bytes
// don't both lie within the block gives 0, which the caller treats as no usable size.
WORD WordAt(const std::vector<BYTE>& bytes, std::size_t nOffset)
{
    return nOffset + 2 <= bytes.size() ? static_cast<WORD>(bytes[nOffset] | (bytes[nOffset + 1] << 8)) : 0;
}

}  // namespace

void CFODataModel::EndBandEdits()
{
    const int bKeep = 1;
    EndEditMaster(&bKeep);
    EndEditHeader(&bKeep);
    EndEditFooter(&bKeep);
}

// Ends the band edits first, because band shapes must be back in their bands to be reached through
// GetShapes. The result is the one for the page's own shapes; what the three bands return is not
// added. A band that isn't set is skipped.
int CFODataModel::PrepareAllPropertyRefs()
{
    EndBandEdits();
    const int n = PreparePropertyRefs(&m_shapes);
    if (m_pMasterBand)
        PreparePropertyRefs(m_pMasterBand->GetShapes());
    if (m_pHeaderBand)
        PreparePropertyRefs(m_pHeaderBand->GetShapes());
    if (m_pFooterBand)
        PreparePropertyRefs(m_pFooterBand->GetShapes());
    return n;
}

// The sequence of fields is the format. A field added, dropped or widened on one side must be
// matched on the other, with a higher kPageRecordVersion and a test on nVersion so that older
// records still read correctly.
void CFODataModel::Serialize(CArchive& ar)
{
    // Band shapes go back into their bands first.
    EndBandEdits();
    PropertyPool& pool = FOGetPropertyPool();

    if (ar.IsStoring()) {
        const int bWithPool = WritesOwnPropertyPool() ? 1 : 0;
        {
            // The scope covers preparing and writing the pool and ends before the rest of the page
            // goes out. Being optional, it is opened just when this page writes its own pool.
            std::optional<PropertyPoolScope> scope;
            if (bWithPool) {
                FOReleaseSharedObjects();
                scope.emplace(FALSE, pool);
            }
            PrepareForSave(&m_shapes, &bWithPool);
            // m_version is also what loading fills, so after reading an older record it holds that
            // older number. It is set here so that the number always matches the layout written
            // below.
            m_version.m_nValue = kPageRecordVersion;
            m_version.Serialize(ar);
            ar << static_cast<LONG>(bWithPool);
            if (bWithPool) {
                // PrepareForSave was given the page's shapes alone, so the band shapes are
                // prepared here. This has to come before pool.Serialize, since the pool is stored
                // ahead of the bands. The three bands must exist at this point.
                PreparePropertyRefs(m_pMasterBand->GetShapes());
                PreparePropertyRefs(m_pHeaderBand->GetShapes());
                PreparePropertyRefs(m_pFooterBand->GetShapes());
                pool.Serialize(ar);
            }
        }
        // Flags and integers go out as LONG whatever their type in the class, so the record's
        // widths don't follow changes to the member types.
        ar << static_cast<LONG>(m_nStoredSetting1) << static_cast<LONG>(m_nStoredSetting2);
        ar << m_strHeaderLeft << m_strHeaderCenter << m_strHeaderRight;
        ar << m_strFooterLeft << m_strFooterCenter << m_strFooterRight;
        ar << static_cast<LONG>(m_bFormLayout) << static_cast<LONG>(m_nLayoutOptionB);
        WriteRect(ar, m_rcCanvas);
        ar << static_cast<LONG>(m_nPagesAcross) << static_cast<LONG>(m_nPagesDown);
        ar << m_strLabelFontFace << m_fLabelFontPointSize;
        ar << static_cast<LONG>(m_crLabelFont) << static_cast<LONG>(m_nLabelFontHeight)
           << static_cast<LONG>(m_nLabelFontWeight) << static_cast<LONG>(m_bLabelFontItalic)
           << static_cast<LONG>(m_bLabelFontUnderline) << static_cast<LONG>(m_bLabelFontStrikeOut);
        ar << static_cast<LONG>(m_bShowPorts) << static_cast<LONG>(m_nPageLayoutMode)
           << static_cast<LONG>(m_nDisplayOptionA);
        ar << static_cast<LONG>(m_properties.GetCount());
        for (POSITION pos = m_properties.GetHeadPosition(); pos;)
            ar.WriteObject(m_properties.GetNext(pos));
        WriteShapes(ar, &m_shapes);
        SerializePrinterSettings(ar);
        const ULONG nLines = m_helpLines.GetCount();
        ar << static_cast<LONG>(nLines);
        for (ULONG i = 0; i < nLines; ++i)
            ar.WriteObject(static_cast<CFOPHelpLine*>(m_helpLines.GetObject(i)));
        ar << static_cast<LONG>(m_bShowHelpLines) << static_cast<LONG>(m_nStoredOption);
        const ULONG nLayers = m_layers.GetCount();
        ar << static_cast<LONG>(nLayers);
        for (ULONG i = 0; i < nLayers; ++i)
            ar.WriteObject(static_cast<CFOPLayer*>(m_layers.GetObject(i)));
        // The fixed order is master, header, footer, without a count. The reader puts a new band
        // in place of one that comes back null.
        ar.WriteObject(m_pMasterBand);
        ar.WriteObject(m_pHeaderBand);
        ar.WriteObject(m_pFooterBand);
        WriteRect(ar, m_rcWorkArea);
        ar << static_cast<LONG>(m_nMeasureUnit) << static_cast<LONG>(m_zoom.m_nNumerator)
           << static_cast<LONG>(m_zoom.m_nDenominator);
        ar << m_dCanvasWidth << m_dCanvasHeight;
        return;
    }

    m_version.Serialize(ar);
    // Versions 0 to 13 are accepted. A higher number is refused before any page field is changed,
    // because its layout can't be known here.
    const int nVersion = m_version.m_nValue;
    if (nVersion < 0 || nVersion > kPageRecordVersion)
        Fail(ar, CArchiveException::badSchema, u"unknown page record version");
    const LONG bWithPool = ReadLong(ar);
    // Declared outside the test so that the scope stays open while property objects, shapes and
    // bands are read and links are joined. If a read throws, its destructor closes it.
    std::optional<PropertyPoolScope> scope;
    if (bWithPool) {
        FOReleaseSharedObjects();
        scope.emplace(TRUE, pool);
        pool.Serialize(ar);
    }

    m_nStoredSetting1 = ReadLong(ar);
    m_nStoredSetting2 = ReadLong(ar);
    ar >> m_strHeaderLeft >> m_strHeaderCenter >> m_strHeaderRight;
    ar >> m_strFooterLeft >> m_strFooterCenter >> m_strFooterRight;
    m_bFormLayout = ReadLong(ar);
    m_nLayoutOptionB = ReadLong(ar);
    // The old property objects go before new ones are read, so the list searched for duplicates
    // below holds objects of this record alone.
    DeletePropertyObjects();
    ReadRect(ar, m_rcCanvas);
    m_nPagesAcross = ReadLong(ar);
    m_nPagesDown = ReadLong(ar);
    ar >> m_strLabelFontFace;
    // Version 13 stores the point size as a float; earlier records hold a whole number in the same
    // place, so a stored 9 becomes 9.0.
    if (nVersion >= kPageRecordVersion)
        ar >> m_fLabelFontPointSize;
    else
        m_fLabelFontPointSize = static_cast<float>(ReadLong(ar));
    m_crLabelFont = static_cast<COLORREF>(ReadLong(ar));
    m_nLabelFontHeight = ReadLong(ar);
    m_nLabelFontWeight = ReadLong(ar);
    m_bLabelFontItalic = ReadLong(ar);
    m_bLabelFontUnderline = ReadLong(ar);
    m_bLabelFontStrikeOut = ReadLong(ar);
    delete m_pLabelFont;  // made again from the description read
    m_pLabelFont = nullptr;
    m_bShowPorts = ReadLong(ar);
    m_nPageLayoutMode = ReadLong(ar);
    m_nDisplayOptionA = ReadLong(ar);

    const LONG nProperties = ReadObjectCount(ar, u"negative property object count");
    for (LONG i = 0; i < nProperties; ++i) {
        CFOBaseProperties* p = FOReadPropertyObject(ar);
        if (!p)
            continue;
        // Compares pointers, not contents: equal but separate objects are accepted. An object
        // already in the pool or in the page's list is refused, which keeps it from ending up in
        // both or twice in one.
        bool bPooled = false;
        for (int k = 0; k < pool.GetCount() && !bPooled; ++k)
            bPooled = pool.GetAt(k) == p;
        if (bPooled || m_properties.Find(p))
            Fail(ar, CArchiveException::badIndex, u"property object stored twice");
        m_properties.AddTail(p);
    }

    // The shapes, each on this page and shown by the first observer.
    FOPContainer all(1024, 16, 16);
    // Shapes are appended to what the page already holds, unlike help lines and layers, which are
    // replaced. The earlier count tells JoinReadLinks where the new shapes begin.
    const ULONG nBefore = m_shapes.GetCount();
    ReadShapes(ar, this, GetFirstObserver(), m_shapes, all);
    m_bVisibleStale = 1;
    m_bRebuildRequest = 1;

    SerializePrinterSettings(ar);

    // The old lines are removed first, so the duplicate test below compares lines of this record
    // with one another.
    DeleteAllHelpLines();
    const LONG nLines = ReadObjectCount(ar, u"negative guide line count");
    for (LONG i = 0; i < nLines; ++i) {
        auto* pLine = static_cast<CFOPHelpLine*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOPHelpLine)));
        if (!pLine)
            continue;
        if (m_helpLines.GetPos(pLine) < m_helpLines.GetCount())
            Fail(ar, CArchiveException::badIndex, u"guide line stored twice");
        AppendHelpLine(pLine);
    }
    m_bShowHelpLines = ReadLong(ar);
    m_nStoredOption = ReadLong(ar);

    RemoveAllLayers();
    const LONG nLayers = ReadObjectCount(ar, u"negative layer count");
    for (LONG i = 0; i < nLayers; ++i) {
        auto* pLayer = static_cast<CFOPLayer*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOPLayer)));
        if (!pLayer)
            continue;
        if (m_layers.GetPos(pLayer) < m_layers.GetCount())
            Fail(ar, CArchiveException::badIndex, u"layer stored twice");
        // Appended as stored: the stored current mark stays where it was.
        AppendLayer(pLayer);
    }

    if (nVersion >= 13) {
        // Held until all three are read, so that a broken record loses none of them; a band
        // stored twice is refused as it is read.
        std::unique_ptr<CFOBackShape> pMaster(static_cast<CFOBackShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOBackShape))));
        std::unique_ptr<CFOHeadFooterShape> pHeader(
            static_cast<CFOHeadFooterShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOHeadFooterShape))));
        std::unique_ptr<CFOHeadFooterShape> pFooter(
            static_cast<CFOHeadFooterShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOHeadFooterShape))));
        SetMasterShape(pMaster ? pMaster.release() : new CFOBackShape(this));
        SetHeaderShape(pHeader ? pHeader.release() : new CFOHeadFooterShape(this));
        SetFooterShape(pFooter ? pFooter.release() : new CFOHeadFooterShape(this));
    } else if (nVersion >= 11) {
        m_pMasterBand->Serialize(ar);
        m_pHeaderBand->Serialize(ar);
        m_pFooterBand->Serialize(ar);
    } else if (nVersion >= 9) {
        m_pMasterBand->Serialize(ar);
    }

    // Example by version: 8 has neither work area nor zoom and keeps the page's values; 9 has both
    // but takes the canvas size from the rectangle; 10 and later also store the size as two
    // numbers.
    if (nVersion >= 9) {
        ReadRect(ar, m_rcWorkArea);
        m_nMeasureUnit = ReadLong(ar);
        const LONG nNumerator = ReadLong(ar);
        const LONG nDenominator = ReadLong(ar);
        // A stored ratio that makes no valid fraction, is replaced by 1:1, so the page never keeps
        // an invalid zoom from a record.
        m_zoom.InitFromRatio(nNumerator, nDenominator);
        if (!m_zoom.IsValid())
            m_zoom = FOFraction(1, 1);
    }
    if (nVersion >= 10) {
        ar >> m_dCanvasWidth >> m_dCanvasHeight;
    } else {
        // The right and bottom edges stand for the size: a canvas rectangle of 0, 0, 800, 600
        // gives 800 by 600.
        m_dCanvasWidth = m_rcCanvas.right;
        m_dCanvasHeight = m_rcCanvas.bottom;
    }

    // Runs while the list with children is still filled, because HasLink searches it and
    // ReconnectLinks is given it.
    JoinReadLinks(*this, m_shapes, nBefore, all);
    all.Clear();
    scope.reset();

    UpdatePageFromPrinter();
    InvalidateBounds();
    m_pFirstObserver = nullptr;
}

// Stores device names, device mode, flags, paper size and two margin rectangles. Reading first
// frees the blocks held, then ends by recalculating the page from the new setup. Serialize calls
// it between the shapes and the help lines, in both directions.
void CFODataModel::SerializePrinterSettings(CArchive& ar)
{
    if (ar.IsStoring()) {
        const FOPrinterBlock* pNames = m_pageSetup.hDevNames;
        // A placeholder block is written as if there were no device mode, so after loading the
        // page has none.
        const FOPrinterBlock* pMode = FOIsPlaceholderBlock(m_pageSetup.hDevMode) ? nullptr : m_pageSetup.hDevMode;
        const std::size_t nNames = pNames ? pNames->GetSize() : 0;
        ar << static_cast<LONG>(nNames);
        if (nNames)
            ar.Write(pNames->GetBytes().data(), static_cast<UINT>(nNames));
        // The public part is what its own size field says (within the block), the rest is the
        // driver's part: the bytes go out as they are held.
        const std::size_t nMode = pMode ? pMode->GetSize() : 0;
        std::size_t nPublic = nMode;
        // Example: a 1000-byte block whose size field says 220 is stored as 220 public and 780
        // extra bytes. A field of 0, or one not below the block size, leaves the whole block as
        // the public part.
        if (nMode >= kDevModeExtraOffset + 2) {
            const std::size_t nField = WordAt(pMode->GetBytes(), kDevModeSizeOffset);
            if (nField > 0 && nField < nMode)
                nPublic = nField;
        }
        // Both sizes are stored in 16 bits. A 70000-byte block with no usable size field is split
        // into 65535 and 4465. If the field says 220, the remaining 69780 bytes don't fit the
        // second size and saving throws before either size is written.
        nPublic = std::min<std::size_t>(nPublic, 0xFFFF);
        const std::size_t nExtra = nMode - nPublic;
        if (nExtra > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName,
                                     u"printer settings block too large");
        ar << static_cast<WORD>(nPublic) << static_cast<WORD>(nExtra);
        if (nMode)
            ar.Write(pMode->GetBytes().data(), static_cast<UINT>(nMode));
        ar << static_cast<LONG>(m_pageSetup.Flags);
        ar << static_cast<LONG>(m_pageSetup.ptPaperSize.x) << static_cast<LONG>(m_pageSetup.ptPaperSize.y);
        WriteRect(ar, m_pageSetup.rtMinMargin);
        WriteRect(ar, m_pageSetup.rtMargin);
        return;
    }

    FreePrinterBlocks();
    const LONG nNames = ReadLong(ar);
    if (nNames < 0)
        Fail(ar, CArchiveException::badIndex, u"negative printer names size");
    // Checked before the vector is allocated, so a false size can't ask for more memory than the
    // archive has bytes left.
    ar.CheckRemaining(static_cast<ULONGLONG>(nNames), 1);
    if (nNames > 0) {
        std::vector<BYTE> bytes(static_cast<std::size_t>(nNames));
        ar.EnsureRead(bytes.data(), static_cast<UINT>(nNames));
        m_pageSetup.hDevNames = new FOPrinterBlock(std::move(bytes));
    }
    WORD nPublic = 0, nExtra = 0;
    ar >> nPublic >> nExtra;
    if (nPublic > 0) {
        // Every stored byte is kept, whatever the sizes of the two parts.
        const std::size_t nMode = static_cast<std::size_t>(nPublic) + nExtra;
        ar.CheckRemaining(nMode, 1);
        std::vector<BYTE> bytes(nMode);
        ar.EnsureRead(bytes.data(), static_cast<UINT>(nMode));
        m_pageSetup.hDevMode = new FOPrinterBlock(std::move(bytes));
    }
    m_pageSetup.Flags = static_cast<DWORD>(ReadLong(ar));
    m_pageSetup.ptPaperSize.x = ReadLong(ar);
    m_pageSetup.ptPaperSize.y = ReadLong(ar);
    ReadRect(ar, m_pageSetup.rtMinMargin);
    ReadRect(ar, m_pageSetup.rtMargin);
    RecalcPageFromSetup();
}

// --- files

void CFODataModel::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

// The path is set before the archive is written, so it is already in place while Serialize runs,
// and it stays whatever the result.
BOOL CFODataModel::SaveToFile(const CString& strPath)
{
    m_strFilePath = strPath;
    return FOStoreArchiveFile(
        strPath, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

// The file is read twice, first into the trial page and then into this one. The result is TRUE
// just when the second read succeeds too.
BOOL CFODataModel::LoadFromFile(const CString& strPath)
{
    m_strFilePath = strPath;
    const auto release = [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); };
    // A trial read into a new page of this class first, so that a broken file leaves this page
    // as it was.
    {
        // The runtime class creates a page of the actual derived class, so the trial runs that
        // class's own Serialize. If no such page can be made, the trial is skipped and the file is
        // read straight into this page. The trial page is destroyed before the second read.
        std::unique_ptr<CObject> pTrial(GetRuntimeClass()->CreateObject());
        if (auto* pPage = dynamic_cast<CFODataModel*>(pTrial.get()))
            if (!FOLoadArchiveFile(strPath, [pPage](CArchive& ar) { pPage->Serialize(ar); }, release))
                return FALSE;
    }
    return FOLoadArchiveFile(strPath, [this](CArchive& ar) { Serialize(ar); }, release);
}

// --- records of shapes without a whole page

namespace {

// The form properties before the clipboard record had property objects of its own.
enum OldFormValue { kWithMargin, kDesignMode, kBackColor, kPageBackColor, kGridOn, kBrushType, kPatternColor, kOldCount };

// Version 2 added the canvas size as two numbers. Version 3 put property objects ahead of the
// shapes and dropped the seven separate form values.
constexpr int kClipRecordVersion = 3;

}  // namespace

// Shared by the clipboard and template records. With bTemplate the shapes are the page's own and
// pShapes is ignored; otherwise they come from or go to pShapes. Reading also replaces this page's
// canvas, page counts, layout and work area, in either mode.
void CFODataModel::SerializeShapeRecord(CArchive& ar, FOPContainer* pShapes, int* pnCallerValue, BOOL bTemplate)
{
    PropertyPool& pool = FOGetPropertyPool();
    FOReleaseSharedObjects();
    CFOFormProperties* pForm = GetFormProperties();
    if (ar.IsStoring()) {
        if (bTemplate) {
            EndBandEdits();
            pShapes = &m_shapes;
        }
        {
            // Pool references are prepared and the pool stored inside this scope, ahead of the
            // property objects and shapes. The page's bands take part for a template alone, though
            // the band objects themselves are not stored in this record.
            PropertyPoolScope scope(FALSE, pool);
            const int bWithPool = 1;
            PrepareForSave(pShapes, &bWithPool);
            if (bTemplate) {
                PreparePropertyRefs(m_pMasterBand->GetShapes());
                PreparePropertyRefs(m_pHeaderBand->GetShapes());
                PreparePropertyRefs(m_pFooterBand->GetShapes());
            }
            ar << static_cast<LONG>(kClipRecordVersion) << static_cast<LONG>(pnCallerValue ? *pnCallerValue : 0);
            pool.Serialize(ar);
        }
        ar << static_cast<LONG>(m_properties.GetCount());
        for (POSITION pos = m_properties.GetHeadPosition(); pos;)
            ar.WriteObject(m_properties.GetNext(pos));
        WriteShapes(ar, pShapes);
        WriteRect(ar, m_rcCanvas);
        ar << static_cast<LONG>(m_nPagesAcross) << static_cast<LONG>(m_nPagesDown)
           << static_cast<LONG>(m_nPageLayoutMode) << static_cast<LONG>(m_nDisplayOptionA);
        WriteRect(ar, m_rcWorkArea);
        ar << m_dCanvasWidth << m_dCanvasHeight;
        return;
    }

    const LONG nVersion = ReadLong(ar);
    if (nVersion < 0 || nVersion > kClipRecordVersion)
        Fail(ar, CArchiveException::badSchema, u"unknown shape record version");
    const LONG nCaller = ReadLong(ar);
    // The caller's number is optional: 0 is stored without one, and on reading it is dropped. It
    // is handed back at once, before the rest of the record has been read.
    if (pnCallerValue)
        *pnCallerValue = nCaller;
    std::optional<PropertyPoolScope> scope;
    scope.emplace(TRUE, pool);
    pool.Serialize(ar);
    if (nVersion >= 3) {
        DeletePropertyObjects();
        const LONG n = ReadObjectCount(ar, u"negative property object count");
        for (LONG i = 0; i < n; ++i) {
            CFOBaseProperties* p = FOReadPropertyObject(ar);
            if (!p)
                continue;
            bool bHeld = m_properties.Find(p) != nullptr;
            for (int k = 0; k < pool.GetCount() && !bHeld; ++k)
                bHeld = pool.GetAt(k) == p;
            if (bHeld)
                Fail(ar, CArchiveException::badIndex, u"property object stored twice");
            m_properties.AddTail(p);
        }
        // Fetched again because the pointer taken at the top may name an object that
        // DeletePropertyObjects has just deleted.
        pForm = GetFormProperties();
    }
    // Takes the shapes when the caller gave no container, so that the record can still be read to
    // its end. Its references are released on success and on failure alike. When another target is
    // used it stays empty and releasing it does nothing.
    FOPContainer local(1024, 16, 16);
    FOPContainer& target = bTemplate ? m_shapes : (pShapes ? *pShapes : local);
    FOPContainer all(1024, 16, 16);
    const ULONG nBefore = target.GetCount();
    try {
        ReadShapes(ar, this, GetFirstObserver(), target, all);
        ReadRect(ar, m_rcCanvas);
        m_nPagesAcross = ReadLong(ar);
        m_nPagesDown = ReadLong(ar);
        m_nPageLayoutMode = ReadLong(ar);
        m_nDisplayOptionA = ReadLong(ar);
        ReadRect(ar, m_rcWorkArea);
        if (nVersion <= 2) {
            // The seven values are read even when there is no form to receive them; otherwise the
            // canvas size that follows in a version 2 record would be read from the wrong place.
            LONG old[kOldCount];
            for (LONG& v : old)
                v = ReadLong(ar);
            if (pForm) {
                // The first two values are set as plain fields. The other five are each followed
                // by NotifyFormChange with their property id.
                pForm->m_bWithMargin = old[kWithMargin];
                pForm->m_bDesignMode = old[kDesignMode];
                FOPPropertyValue v;
                pForm->ReleaseBackBrush();
                v.SetColor(static_cast<COLORREF>(old[kBackColor]));
                pForm->SetPropValue(P_ID_FORM_BK_COLOR, v);
                NotifyFormChange(P_ID_FORM_BK_COLOR, pForm);
                v.SetColor(static_cast<COLORREF>(old[kPageBackColor]));
                pForm->SetPropValue(P_ID_FORM_PAGE_BK_COLOR, v);
                NotifyFormChange(P_ID_FORM_PAGE_BK_COLOR, pForm);
                v.SetBool(old[kGridOn]);
                pForm->SetPropValue(P_ID_FORM_GRID, v);
                NotifyFormChange(P_ID_FORM_GRID, pForm);
                pForm->SetBrushType(old[kBrushType]);
                NotifyFormChange(P_ID_FORM_BRUSH_TYPE, pForm);
                pForm->ReleaseBackBrush();
                v.SetColor(static_cast<COLORREF>(old[kPatternColor]));
                pForm->SetPropValue(P_ID_FORM_PATTERN_COLOR, v);
                NotifyFormChange(P_ID_FORM_PATTERN_COLOR, pForm);
            }
        }
        if (nVersion >= 2) {
            ar >> m_dCanvasWidth >> m_dCanvasHeight;
        } else {
            m_dCanvasWidth = m_rcCanvas.right;
            m_dCanvasHeight = m_rcCanvas.bottom;
        }
    } catch (...) {
        local.ReleaseAll<CFODrawShape>();
        throw;
    }
    // A template's shapes join the page, so their links may need the page-wide join. Other shapes
    // are linked within the container they were read into.
    if (bTemplate)
        JoinReadLinks(*this, m_shapes, nBefore, all);
    else
        ReattachLinksInContainer(&target);
    all.Clear();
    local.ReleaseAll<CFODrawShape>();
    scope.reset();
    // Just a template adds shapes to the page's own list, so the visible shapes are marked stale
    // and the page is updated from the printer for it alone.
    if (bTemplate) {
        m_bVisibleStale = 1;
        UpdatePageFromPrinter();
    }
    InvalidateBounds();
    m_pFirstObserver = nullptr;
}

void CFODataModel::SerializeClipboard(CArchive& ar, FOPContainer* pShapes, int* pnCallerValue)
{
    SerializeShapeRecord(ar, pShapes, pnCallerValue, FALSE);
}

// Passes no container, since the template mode works on the page's own shapes.
void CFODataModel::SerializeTemplate(CArchive& ar, int* pnCallerValue)
{
    SerializeShapeRecord(ar, nullptr, pnCallerValue, TRUE);
}

// A leading 0 says that four strings follow. Any other value skips them, leaves the page's strings
// unchanged and goes straight on to the pool. Callers open the pool scope around this call, and
// for storing they prepare the references first.
void CFODataModel::SerializeStringsAndPool(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(0) << m_strPage1 << m_strPage2 << m_strPage3 << m_strPage4;
    } else if (ReadLong(ar) == 0) {
        ar >> m_strPage1 >> m_strPage2 >> m_strPage3 >> m_strPage4;
    }
    FOGetPropertyPool().Serialize(ar);
}

// Carries shapes without page data. Shapes read get no model or view, so the caller has to place
// them on a page itself.
void CFODataModel::SerializeSelection(CArchive& ar, FOPContainer* pShapes)
{
    PropertyPool& pool = FOGetPropertyPool();
    if (ar.IsStoring()) {
        {
            PropertyPoolScope scope(FALSE, pool);
            const int bWithPool = 1;
            PrepareForSave(pShapes, &bWithPool);
            SerializeStringsAndPool(ar);
        }
        WriteShapes(ar, pShapes);
        return;
    }
    // Declared before the containers, so it is still open while the links are reattached and the
    // local shapes released, and closes last on return.
    PropertyPoolScope scope(TRUE, pool);
    SerializeStringsAndPool(ar);
    FOPContainer local(1024, 16, 16);
    FOPContainer& target = pShapes ? *pShapes : local;
    FOPContainer all(1024, 16, 16);
    try {
        ReadShapes(ar, nullptr, nullptr, target, all);
    } catch (...) {
        local.ReleaseAll<CFODrawShape>();
        throw;
    }
    ReattachLinksInContainer(&target);
    local.ReleaseAll<CFODrawShape>();
}

// Stores the page's shapes with strings and pool, but no layout, layers or bands. Reading appends
// to the shapes already there, which is why the count before is passed on for joining the links.
void CFODataModel::SerializeShapesOnly(CArchive& ar)
{
    PropertyPool& pool = FOGetPropertyPool();
    FOReleaseSharedObjects();
    if (ar.IsStoring()) {
        EndBandEdits();
        {
            PropertyPoolScope scope(FALSE, pool);
            const int bWithPool = 1;
            PrepareForSave(&m_shapes, &bWithPool);
            SerializeStringsAndPool(ar);
        }
        WriteShapes(ar, &m_shapes);
        return;
    }
    {
        // The inner block closes the pool scope before the page is updated from the printer and
        // its bounds are invalidated.
        PropertyPoolScope scope(TRUE, pool);
        SerializeStringsAndPool(ar);
        FOPContainer all(1024, 16, 16);
        const ULONG nBefore = m_shapes.GetCount();
        ReadShapes(ar, this, GetFirstObserver(), m_shapes, all);
        JoinReadLinks(*this, m_shapes, nBefore, all);
    }
    m_bVisibleStale = 1;
    UpdatePageFromPrinter();
    InvalidateBounds();
    m_pFirstObserver = nullptr;
}

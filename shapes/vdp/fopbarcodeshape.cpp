/*
 * Keeps an edit box's value and draws it as a linear barcode through an encoder chosen by
 * catalogue id. Loading, copying, creating and changing the id all go through CreateEncoder, which
 * may also put the id's sample into the value text, so callers that need the old value must save
 * it first. The shape is itself the encoder's host: DrawSymbol passes it to DrawBarcode, which
 * asks it for text, layout, font and colours. The check flag is held both here and in the encoder,
 * and SyncCheckFlag copies the encoder's answer back.
 */
#include "vdp/fopbarcodeshape.h"

#include "archive.h"
#include "barcode/linear/folinearencoders.h"
#include "barcode/pxbarcodeshapeex.h"
#include "dc.h"
#include "page/extabbinding.h"
#include "property/fopropids.h"
#include "vdp/pxvdpsupport.h"
#include "geometry/foclamped.h"

// Serialize reads its fields without looking at the schema number, so a field added to the record
// needs a new number and a test for it there.
IMPLEMENT_SERIAL(CFOPBarcodeShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)

namespace {

// The encoder of the id set up for it, and the sample a shape applies with it (null for none).
std::unique_ptr<FOBarcodeEncoder> NewEncoder(int nCatalogId, const char16_t*& pszSample)
{
    // An id outside 0 to 22 leaves this null. The encoders that need a setting are made through a
    // pointer of their own type, since the base has no such setter, and are then handed over.
    std::unique_ptr<FOBarcodeEncoder> pEncoder;
    pszSample = nullptr;
    switch (nCatalogId) {
    case 0: {
        auto* p = new FOCodabarEncoder;
        p->SetStartStopIndex(2);
        pEncoder.reset(p);
        pszSample = u"0123456789";
        break;
    }
    case 1: pEncoder = std::make_unique<FOIndustrial2of5Encoder>(); break;
    case 2: pEncoder = std::make_unique<FOMatrix2of5Encoder>(); break;
    case 3: pEncoder = std::make_unique<FOInterleaved2of5Encoder>(); break;
    case 4: pEncoder = std::make_unique<FOCode39Encoder>(); break;
    case 5: pEncoder = std::make_unique<FOCode39ExtEncoder>(); break;
    case 6: pEncoder = std::make_unique<FOCode93Encoder>(); break;
    case 7: pEncoder = std::make_unique<FOCode93ExtEncoder>(); break;
    case 8: {
        auto* p = new FOMsiPlesseyEncoder;
        p->SetCheckDigitCount(1);
        pEncoder.reset(p);
        pszSample = u"0123456789";
        break;
    }
    case 9: pEncoder = std::make_unique<FOPostNetEncoder>(); pszSample = u"01234567"; break;
    case 10: pEncoder = std::make_unique<FOEan13Encoder>(); pszSample = u"062325400001"; break;
    case 11: pEncoder = std::make_unique<FOEan8Encoder>(); pszSample = u"0123456"; break;
    case 12: pEncoder = std::make_unique<FOUpcAEncoder>(); pszSample = u"001234567890"; break;
    case 13: pEncoder = std::make_unique<FOUpcE0Encoder>(); pszSample = u"4210000526"; break;
    case 14: pEncoder = std::make_unique<FOUpcE1Encoder>(); pszSample = u"4210000526"; break;
    case 15: pEncoder = std::make_unique<FOCode11Encoder>(); pszSample = u"0123456789"; break;
    case 16: pEncoder = std::make_unique<FOUpcSupplement2Encoder>(); pszSample = u"01"; break;
    case 17: pEncoder = std::make_unique<FOUpcSupplement5Encoder>(); break;
    case 18:
    case 19:
    case 20:
    case 21: {
        // The ids 18 to 21 index this table from zero, so id 20 takes 104.
        static const int kSets[4] = {0, 103, 104, 105};
        auto* p = new FOCode128Encoder;
        p->SetFixedSet(kSets[nCatalogId - 18]);
        pEncoder.reset(p);
        break;
    }
    case 22: pEncoder = std::make_unique<FOEan128Encoder>(); pszSample = u"2100000144000000918388"; break;
    default: break;
    }
    // These seven ids share one sample, set here and not in their cases. Ids 17 to 21 have none,
    // so choosing them leaves the value text as it was.
    if (nCatalogId >= 1 && nCatalogId <= 7)
        pszSample = u"0123456789";
    return pEncoder;
}

}  // namespace

CFOPBarcodeShape::CFOPBarcodeShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    SetPropBool(P_ID_FLAT, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 1);
    // A success does not overwrite the status, so m_nFormatStatus holds the last failure of the
    // two calls, or Ok.
    if (const Gdiplus::Status s = m_textFormat.SetAlignment(Gdiplus::StringAlignmentCenter); s != Gdiplus::Ok)
        m_nFormatStatus = s;
    if (const Gdiplus::Status s = m_textFormat.SetLineAlignment(Gdiplus::StringAlignmentCenter); s != Gdiplus::Ok)
        m_nFormatStatus = s;
    // The sample is applied by Create, once the shape has its binding properties.
    const char16_t* pszSample = nullptr;
    m_pEncoder = NewEncoder(m_nCatalogId, pszSample);
}

// The host base cannot be copied and starts with its defaults here; CopyMembers then brings the
// layout over. The text format needs no copy, because GetTextFormat sets its alignment at each
// use.
CFOPBarcodeShape::CFOPBarcodeShape(const CFOPBarcodeShape& other) : CFOEditBoxShape(other)
{
    CopyMembers(other);
}

CFOPBarcodeShape& CFOPBarcodeShape::operator=(const CFOPBarcodeShape& other)
{
    // Assigning a shape to itself would otherwise destroy and rebuild its encoder for nothing.
    if (this != &other) {
        CFOEditBoxShape::operator=(other);
        CopyMembers(other);
    }
    return *this;
}

CFOPBarcodeShape::~CFOPBarcodeShape() = default;

// Runs after the edit-box part has been copied, since it reads the value text from there. The new
// encoder comes from the catalogue id, so one that the source was given through SetEncoder is not
// carried over.
void CFOPBarcodeShape::CopyMembers(const CFOPBarcodeShape& other)
{
    m_nCatalogId = other.m_nCatalogId;
    m_layout = other.m_layout;
    // Must be set before CreateEncoder, which passes the flag on to the encoder for ids 1 to 7.
    m_bCheckFlag = other.m_bCheckFlag;
    m_fReserved = other.m_fReserved;
    // The copy shows what the source shows, not the symbology's sample.
    const CString strValue = GetValueText();
    CreateEncoder(m_nCatalogId);
    SetValueText(strValue);
}

CFODrawShape* CFOPBarcodeShape::Copy() const { return new CFOPBarcodeShape(*this); }

void CFOPBarcodeShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        // The order and the four-byte size of the fields are the stored format, and the reading
        // below must match them one for one. The casts and the 1 or 0 keep the member types out of
        // the record.
        ar << static_cast<LONG>(m_nCatalogId) << static_cast<LONG>(m_layout.nBarAlignment)
           << static_cast<LONG>(m_layout.bFixedModuleWidth ? 1 : 0) << m_layout.fModuleWidth
           << static_cast<LONG>(m_layout.nMargin) << static_cast<LONG>(m_layout.bShowText ? 1 : 0)
           << static_cast<LONG>(m_bCheckFlag ? 1 : 0) << m_fReserved << static_cast<LONG>(m_layout.nOrientation);
        return;
    }
    // Read into LONG locals first, because the members have other types and extracting straight
    // into a bool would take a different number of bytes.
    LONG nCatalog = 0, nAlign = 0, nFixed = 0, nMargin = 0, nShow = 0, nCheck = 0, nOrientation = 0;
    float fModule = 0.0f, fReserved = 0.0f;
    ar >> nCatalog >> nAlign >> nFixed >> fModule >> nMargin >> nShow >> nCheck >> fReserved >> nOrientation;
    m_nCatalogId = nCatalog;
    m_layout.nBarAlignment = nAlign;
    m_layout.bFixedModuleWidth = nFixed != 0;
    m_layout.fModuleWidth = fModule;
    m_layout.nMargin = nMargin;
    m_layout.bShowText = nShow != 0;
    m_bCheckFlag = nCheck != 0;
    m_fReserved = fReserved;
    m_layout.nOrientation = nOrientation;
    // Comes last, as it uses the check flag just read.
    CreateEncoder(m_nCatalogId);
}

void CFOPBarcodeShape::Create(const CRect& rect, const CString& strCaption)
{
    m_nCatalogId = kDefaultCatalogId;
    CreateEncoder(m_nCatalogId);
    // The caller's caption counts only when there is no encoder to supply a sample.
    const CString strSample = m_pEncoder ? m_pEncoder->GetSampleText() : strCaption;
    // The base version is named explicitly, so the sample does not pass through this class's
    // SetCaption and its filter.
    if (GetCaptionProperties())
        CFODrawShape::SetCaption(strSample);
    CFOEditBoxShape::Create(rect, strSample);
    UpdateBounds();
}

void CFOPBarcodeShape::SetCaption(const CString& strCaption)
{
    const int n = strCaption.GetLength();
    // The length test guards the two character reads. A lone "[" is not a field, as the same
    // character cannot also be "]".
    const bool bField = n > 0 && strCaption.GetAt(0) == u'[' && strCaption.GetAt(n - 1) == u']';
    // A text the encoder refuses (a wrong check digit) stays as given, so that its drawing shows
    // the error instead of a number cut to another one.
    const bool bKeep = bField || !m_pEncoder || !m_pEncoder->IsValidText(strCaption);
    CFOPEFormBaseShape::SetCaption(bKeep ? strCaption : m_pEncoder->FilterText(strCaption));
}

// Ids 1 to 5 keep the stored check flag; Code 93 always has its checks.
FOBarcodeEncoder* CFOPBarcodeShape::CreateEncoder(int nCatalogId)
{
    // The former encoder is destroyed here, so pointers got earlier from GetEncoder or from this
    // method are no longer valid.
    m_pEncoder.reset();
    const char16_t* pszSample = nullptr;
    m_pEncoder = NewEncoder(nCatalogId, pszSample);
    // An unknown id leaves the check flag and the value text untouched.
    if (!m_pEncoder)
        return nullptr;
    if (nCatalogId >= 1 && nCatalogId <= 7)
        SetCheckFlag(m_bCheckFlag);
    if (pszSample)
        ApplySampleText(pszSample);
    return m_pEncoder.get();
}

// The shape deletes the encoder later, so it must come from new and must not be the one already
// held, which reset would delete while keeping its address. The catalogue id and the stored check
// flag do not change; SyncCheckFlag brings the flag in line.
void CFOPBarcodeShape::SetEncoder(FOBarcodeEncoder* pEncoder) { m_pEncoder.reset(pEncoder); }

void CFOPBarcodeShape::SetCatalogId(int nCatalogId)
{
    // The id is kept even when it has no encoder; the shape then shows the kNoSymbology text on
    // screen.
    m_nCatalogId = nCatalogId;
    CreateEncoder(nCatalogId);
}

void CFOPBarcodeShape::ApplySampleText(const CString& strSample)
{
    int nBind = 0;
    if (!GetPropInt(nBind, P_ID_EXT_BIND_DATA) || nBind == 0) {
        SetPropString(P_ID_EXT_DBNAME, u"Text Block");
        CString strData;
        GetPropString(strData, P_ID_BIND_TEXT);
        // A bound text that is already there survives a change of symbology; the sample only fills
        // an empty one.
        if (strData.IsEmpty())
            SetPropString(P_ID_BIND_TEXT, strSample);
    }
    SetValueText(strSample);
}

void CFOPBarcodeShape::SetCheckFlag(bool bCheck)
{
    if (m_pEncoder)
        m_pEncoder->SetFlag(bCheck);
    // GetFlag and SetFlag are virtual, so an encoder may answer something other than what was set.
    // Reading it back stores the answer that counts, which is false without an encoder.
    SyncCheckFlag();
}

void CFOPBarcodeShape::SyncCheckFlag() { m_bCheckFlag = m_pEncoder ? m_pEncoder->GetFlag() : false; }

CString CFOPBarcodeShape::GetBarcodeText()
{
    CString strText = GetDrawText();
    if (strText.IsEmpty() && m_pEncoder)
        strText = m_pEncoder->GetSampleText();
    return strText;
}

void CFOPBarcodeShape::OnDrawFlat(CDC* pDC)
{
    // The edit box is drawn first, so that the symbol lies on top of it.
    CFOEditBoxShape::OnDrawFlat(pDC);
    DrawSymbol(pDC);
}

void CFOPBarcodeShape::OnDraw3d(CDC* pDC)
{
    CFOEditBoxShape::OnDraw3d(pDC);
    DrawSymbol(pDC);
}

void CFOPBarcodeShape::DrawEditContent(CDC* pDC)
{
    if (!m_pControl)
        return;
    CRect rc = GetNormalBoundRect();
    // Normalized before the inset, so that the 2 units move the left, top and right edges inwards
    // even if the bounds came with swapped sides.
    rc.NormalizeRect();
    rc.left = FOAddClamped(rc.left, 2);
    rc.top = FOAddClamped(rc.top, 2);
    rc.right = FOSubClamped(rc.right, 2);
    DrawInplaceControl(pDC, rc);
}

// Without an encoder the screen shows why nothing is drawn; print gets nothing.
void CFOPBarcodeShape::DrawSymbol(CDC* pDC)
{
    if (!pDC || (!m_pEncoder && pDC->IsPrinting()))
        return;
    // The sample stands in for a missing value on the screen only: paper gets no symbol, a page
    // image the reason in its place.
    if (m_pEncoder && FOSkipsUnfilledBarcode(this, pDC))
        return;
    const CString strReason = m_pEncoder ? FOUnfilledOutputReason(this, pDC) : CString();
    CRect rc = GetNormalBoundRect();
    rc.InflateRect(-2, -2);
    // A rectangle less than 4 wide turns inside out when shrunk: a width of 3 becomes -1.
    // Normalizing afterwards makes it 1, so the encoder does not get a negative size.
    rc.NormalizeRect();
    const Gdiplus::RectF rect(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                              static_cast<Gdiplus::REAL>(rc.Width()), static_cast<Gdiplus::REAL>(rc.Height()));
    FOShapeGraphics g(pDC);
    g->SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
    if (m_pEncoder && strReason.IsEmpty()) {
        m_pEncoder->DrawBarcode(&g.Get(), rect, this);
        // On paper the error stands in the symbol's place; the job also names it at its end.
        if (pDC->IsPrinting() && pDC->GetAttribDC() == pDC && !m_pEncoder->GetLastError().IsEmpty()) {
            BarcodePrintError e{CString(), -1, m_pEncoder->GetLastError() + u": " + GetBarcodeText()};
            FODescribeBarcodeShape(this, e.shape, e.record);
            AddBarcodePrintError(e);
        }
        return;
    }
    // Reached in two cases: there is no encoder and the output is not print, or there is one but a
    // reason was given for not drawing its symbol. The reason takes precedence over the fixed
    // message.
    Gdiplus::StringFormat format(0);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::SolidBrush brush(Gdiplus::Color::FromCOLORREF(GetTextColor()));
    const CString strMessage = strReason.IsEmpty() ? CString(kNoSymbology) : strReason;
    g->DrawString(strMessage.GetString(), strMessage.GetLength(), GetTextFont(), rect, &format, &brush);
}

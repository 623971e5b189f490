/*
 * Turns the shape's bound text into a barcode at drawing time, and creates, copies and stores the
 * shape. OnDrawFlat() and OnDraw3d() let the edit box draw first, then run DrawBarcode(), which
 * refills the renderer from GetDrawText() and asks it for a symbol or a message. The renderer gets
 * brushes, fonts, display text and colouring back through its owner, so that owner must be this
 * very object. The symbology id and the zint number travel as a pair: the id finds the samples,
 * the number goes into preparing the data. The free functions at the end decide how a missing
 * value appears on each kind of DC.
 */
#include "barcode/pxbarcodeshapeex.h"
#include "afxjoints.h"

#include "archive.h"
#include "barcode/pxbarcodecolouring.h"
#include "barcode/pxbarcodedata.h"
#include "barcode/pxbarcodesymbology.h"
#include "dc.h"
#include "gdiplus.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/gdipluscache.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(CPXBarcodeShapeEx, CFOEditBoxShape, 0x80000001)

namespace {

CFODrawShape* CreateBarcodeShape() { return new CPXBarcodeShapeEx; }

// The page factory's barcode symbology for new shapes.
class BarcodeNewShapeHooks : public FONewShapeHooks {
public:
    void SetNewShapeSymbology(CFODrawShape* pShape, int nSymbologyId) override
    {
        // A shape of another class fails the cast and is left unchanged.
        if (auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pShape))
            p->SetSymbologyById(nSymbologyId);
    }
    void ApplyNewShapeSample(CFODrawShape* pShape) override
    {
        if (auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pShape))
            p->ApplySymbologySample();
    }
};

struct BarcodeRegistrar {
    BarcodeRegistrar() { FORegisterBarcodeShapes(); }
};
const BarcodeRegistrar kRegisterBarcode;

int ReadBarcodeInt(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return static_cast<int>(n);
}

}  // namespace

void FORegisterBarcodeShapes()
{
    // The registry receives this object's address, so it must outlive the call. As a
    // function-local static it is also ready when registration runs during static initialisation.
    static BarcodeNewShapeHooks hooks;
    FORegisterShapeCreator(CPXBarcodeShapeEx::kTypeId, &CreateBarcodeShape);
    FORegisterNewShapeHooks(CPXBarcodeShapeEx::kTypeId, &hooks);
}
AFX_JOINT("FORegisterNewShapeHooks(CPXBarcodeShapeEx)", FOFindNewShapeHooks(CPXBarcodeShapeEx::kTypeId) == nullptr);

// The id and zint number are set directly here, so they must match a table row: 32 and 20 are the
// Code 128 row. The data text is only a starting value, because PrepareBarcodeData() replaces it
// before a symbol is drawn; with an empty draw text it becomes that row's sample, "Code 128".
CPXBarcodeShapeEx::CPXBarcodeShapeEx()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, 0xFFFFFF);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
    DeleteTrackPen();
    SetPropBool(P_ID_NULL_PEN, TRUE);
    SetPropBool(P_ID_FLAT, TRUE);
    SetPropInt(P_ID_TEXT_HORZ, 1);
    SetFrameHandles(FALSE);
    // The result is not needed: the call builds the static table on first use.
    GetBarcodeSymbologyTable();
    m_renderer.SetOwner(this);
    m_renderer.SetSymbologyId(32);
    m_renderer.SetSymbology(20);
    m_renderer.SetWhitespaceWidth(1);
    m_renderer.SetData(u"12345678900+12345");
}

// The colour orders are not taken over and start empty, and the separator comes from its member
// initialiser.
CPXBarcodeShapeEx::CPXBarcodeShapeEx(const CPXBarcodeShapeEx& other) : CFOEditBoxShape(other)
{
    m_renderer.CopySettings(other.m_renderer);
    m_cutFormat.Copy(other.m_cutFormat);
    m_maxFormat.Copy(other.m_maxFormat);
    m_maskFormat.Copy(other.m_maskFormat);
    m_security.Copy(other.m_security);
    // The renderer calls back through this pointer for fonts, brushes and text. It has to name the
    // copy, or the copy would draw with the source's properties and dangle once the source is
    // deleted.
    m_renderer.SetOwner(this);
}

CPXBarcodeShapeEx::~CPXBarcodeShapeEx() = default;

CFODrawShape* CPXBarcodeShapeEx::Copy() const { return new CPXBarcodeShapeEx(*this); }

// The record is positional and has no field tags, so both branches must keep the same order and
// types. A new field goes at the end, with a higher kRecordVersion and a version test in the
// reading branch. Fields that an older record lacks mostly keep the renderer's current value; the
// mirror setting is reset to 0 instead.
void CPXBarcodeShapeEx::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    BarcodeSymbolRenderer& r = m_renderer;
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kRecordVersion) << static_cast<LONG>(r.GetSymbologyId())
           << static_cast<LONG>(r.GetSymbology()) << r.GetData() << r.GetPrimary()
           << static_cast<LONG>(r.GetOutputOptions()) << static_cast<LONG>(r.GetBorderWidth())
           << static_cast<LONG>(r.GetOption1()) << static_cast<LONG>(0) << static_cast<LONG>(r.GetPdf417Option3());
        // These zeros hold places in the record. The reading branch consumes six values here, so
        // dropping them would shift whatever follows.
        for (int i = 0; i < 6; ++i)
            ar << static_cast<LONG>(0);
        ar << static_cast<LONG>(r.GetShowText()) << static_cast<LONG>(r.GetCharSpacing())
           << static_cast<LONG>(r.GetDirection());
        m_cutFormat.Serialize(ar);
        m_maxFormat.Serialize(ar);
        m_maskFormat.Serialize(ar);
        ar << static_cast<LONG>(r.GetOption2()) << static_cast<LONG>(r.GetInputMode())
           << static_cast<LONG>(r.GetWhitespaceWidth());
        m_security.Serialize(ar);
        ar << static_cast<LONG>(r.GetLeadDigitOffset()) << static_cast<LONG>(r.GetTextYOffset())
           << static_cast<LONG>(r.GetSmallOuterDigits()) << r.GetBarGap() << static_cast<LONG>(r.GetMirror());
        return;
    }
    const int nVersion = ReadBarcodeInt(ar);
    r.SetSymbologyId(ReadBarcodeInt(ar));
    r.SetSymbology(ReadBarcodeInt(ar));
    CString strData, strPrimary;
    ar >> strData >> strPrimary;
    r.SetData(strData);
    r.SetPrimary(strPrimary);
    const int nOutput = ReadBarcodeInt(ar);
    // A stored 2 is turned into 0 for versions 1 to 3 only; from version 4 on a 2 is kept.
    r.SetOutputOptions(nVersion < 4 && nOutput == 2 ? 0 : nOutput);
    // Before version 4 the width was stored as a float. It is range-checked before the cast
    // because converting NaN or a value too large for int is undefined. So 2.7 becomes 2, while
    // NaN or 5e6 becomes 1.
    if (nVersion < 4) {
        float fBorder = 0;
        ar >> fBorder;
        r.SetBorderWidth(std::isfinite(fBorder) && std::fabs(fBorder) < 1e6f ? static_cast<int>(fBorder) : 1);
    } else {
        r.SetBorderWidth(ReadBarcodeInt(ar));
    }
    r.SetOption1(ReadBarcodeInt(ar));
    // Read and dropped to keep the stream aligned with the zero written at this place.
    ReadBarcodeInt(ar);
    r.SetPdf417Option3(ReadBarcodeInt(ar));
    for (int i = 0; i < 6; ++i)
        ReadBarcodeInt(ar);
    r.SetShowText(ReadBarcodeInt(ar));
    r.SetCharSpacing(ReadBarcodeInt(ar));
    r.SetDirection(ReadBarcodeInt(ar));
    // Each test admits the fields added after that version. A version 3 record, for example, has
    // the cut, length and mask formats, but its next bytes belong to whatever follows the shape,
    // so reading option 2 there would corrupt the load.
    if (nVersion > 1) {
        m_cutFormat.Serialize(ar);
        m_maxFormat.Serialize(ar);
    }
    if (nVersion > 2)
        m_maskFormat.Serialize(ar);
    if (nVersion > 3) {
        r.SetOption2(ReadBarcodeInt(ar));
        r.SetInputMode(ReadBarcodeInt(ar));
        r.SetWhitespaceWidth(ReadBarcodeInt(ar));
    }
    if (nVersion > 4)
        m_security.Serialize(ar);
    if (nVersion > 5)
        r.SetLeadDigitOffset(ReadBarcodeInt(ar));
    if (nVersion > 6)
        r.SetTextYOffset(ReadBarcodeInt(ar));
    if (nVersion > 7)
        r.SetSmallOuterDigits(ReadBarcodeInt(ar));
    if (nVersion > 8) {
        float fGap = 0;
        ar >> fGap;
        // An infinite or NaN gap would spoil later layout arithmetic, so it becomes 0.
        r.SetBarGap(std::isfinite(fGap) ? fGap : 0.0f);
    }
    r.SetMirror(nVersion >= 10 ? ReadBarcodeInt(ar) : 0);
}

void CPXBarcodeShapeEx::Create(const CRect& rect, const CString& strCaption)
{
    CFOEditBoxShape::Create(rect, strCaption);
    UpdateBounds();
}

// The DC state is saved and restored around the drawing so that the renderer's changes do not
// reach the next shape. A visible border takes its line width off each side: with a width of 2, a
// rectangle 100 wide leaves 96 for the symbol.
void CPXBarcodeShapeEx::DrawBarcode(CDC* pDC)
{
    const int nSaved = pDC->SaveDC();
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    if (!GetPropNullPen()) {
        const int w = GetLineWidth();
        rc.DeflateRect(w, w);
    }
    // Must come before DrawSymbol(), which would otherwise encode the text of the previous record.
    PrepareBarcodeData();
    // The sample stands in for a missing value on the screen only: paper gets no symbol, a page
    // image the reason in its place.
    if (!FOSkipsUnfilledBarcode(this, pDC)) {
        if (const CString strReason = FOUnfilledOutputReason(this, pDC); !strReason.IsEmpty())
            m_renderer.DrawMessage(pDC, rc, strReason, CString());
        else
            m_renderer.DrawSymbol(pDC, rc);
    }
    pDC->RestoreDC(nSaved);
}

void CPXBarcodeShapeEx::OnDrawFlat(CDC* pDC)
{
    // The edit box goes first, so the symbol lies over its background.
    CFOEditBoxShape::OnDrawFlat(pDC);
    DrawBarcode(pDC);
}

void CPXBarcodeShapeEx::OnDraw3d(CDC* pDC)
{
    CFOEditBoxShape::OnDraw3d(pDC);
    DrawBarcode(pDC);
}

void CPXBarcodeShapeEx::DrawEditContent(CDC* pDC)
{
    if (!GetInplaceControl())
        return;
    CRect rc = GetNormalBoundRect();
    rc.DeflateRect(2, 2);
    DrawInplaceControl(pDC, rc);
}

void CPXBarcodeShapeEx::OnDrawShadow(CDC* pDC) { DrawShadowPolygon(pDC, GetPointArray(), GetPointCount()); }

// Several ids can share one zint number: 20 (Ean-13) and 21 (Ean-13 + 2) both give 13. The number
// alone therefore cannot lead back to the right sample, which is why both are stored.
void CPXBarcodeShapeEx::SetSymbologyById(int nSymbologyId)
{
    const BarcodeSymbologyInfo info = FindSymbologyInfo(nSymbologyId);
    m_renderer.SetSymbologyId(info.m_nSymbologyId);
    m_renderer.SetSymbology(info.m_nZintSymbology);
}

void CPXBarcodeShapeEx::ApplySymbologySample()
{
    const BarcodeSymbologyInfo info = FindSymbologyInfo(m_renderer.GetSymbologyId());
    m_renderer.SetData(info.m_strSample);
    m_renderer.SetPrimary(info.m_strSecondSample);
    SetPropString(P_ID_EXT_DBNAME, u"Fixed Value");
    const CString& d = m_renderer.GetData();
    const CString& p = m_renderer.GetPrimary();
    // Primary comes first, then the separator, then the data. Maxicode gives
    // "987654321012345++9876543210"; a row without a second sample gives its data alone.
    const CString strText = p.IsEmpty() ? d : d.IsEmpty() ? p : p + m_strSeparator + d;
    // If the text property cannot be set, it is added with the same value.
    if (!SetPropString(P_ID_BIND_TEXT, strText))
        AddUserPropString(P_ID_BIND_TEXT, strText, CString());
}

BOOL CPXBarcodeShapeEx::IsUnresolvedField(const CString& strText)
{
    // Both ends are tested because GS1 data may also open with a bracket:
    // "[01]98898765432106[3202]012345[15]991231" ends in a digit and so counts as a value. Without
    // a model, brackets are plain text. The empty test must come first, since the last index would
    // be -1.
    return GetModel() && !strText.IsEmpty() && strText[0] == u'[' && strText[strText.GetLength() - 1] == u']';
}

// An empty or unresolved text is replaced by the symbology's samples, so the design canvas still
// shows a symbol. Otherwise the raw draw text is used: the display formats are not applied to what
// is encoded.
void CPXBarcodeShapeEx::PrepareBarcodeData()
{
    const CString strText = GetDrawText();
    if (strText.IsEmpty() || IsUnresolvedField(strText)) {
        const BarcodeSymbologyInfo info = FindSymbologyInfo(m_renderer.GetSymbologyId());
        m_renderer.SetData(info.m_strSample);
        m_renderer.SetPrimary(info.m_strSecondSample);
        return;
    }
    const BarcodeInput in = PrepareBarcodeInput(m_renderer.GetSymbology(), strText, m_strSeparator);
    m_renderer.SetData(in.data);
    m_renderer.SetPrimary(in.primary);
}

CString CPXBarcodeShapeEx::FormatDisplayText(const CString& strText)
{
    if (IsUnresolvedField(strText))
        return strText;
    // The order matters: the length limit sees the text already cut, and the mask sees the text
    // already limited.
    return m_maskFormat.Apply(m_maxFormat.Apply(m_cutFormat.Apply(strText)));
}

Gdiplus::Brush* CPXBarcodeShapeEx::GetColorBrush(COLORREF cr)
{
    const BYTE a = 255;
    return FOGetGdiPlusBrushCache()->GetBrush(1, cr, cr, a, a);
}

Gdiplus::Brush* CPXBarcodeShapeEx::GetBarBrush() { return GetColorBrush(GetLineColor()); }

void CPXBarcodeShapeEx::PrepareColouring(BarcodeColouring& colouring, const CRect& rcSymbol)
{
    CRect rcBound = GetNormalBoundRect();
    rcBound.NormalizeRect();
    // The key's "[name]" tokens take the values of the record being drawn.
    const CString strKey = m_security.m_nKeyMode == 1 && !m_security.m_strKeyTemplate.IsEmpty()
                               ? SubstituteDataFields(m_security.m_strKeyTemplate)
                               : m_security.m_strKeyTemplate;
    // The colour orders are members so that they last from one drawing to the next.
    colouring.Prepare(m_security, strKey, m_colorOrder1, m_colorOrder2, NeedsNewRandomOrder(),
                      rcSymbol, rcBound);
}

Gdiplus::Brush* CPXBarcodeShapeEx::GetTextBrush()
{
    COLORREF cr = 0;
    GetPropColor(cr, P_ID_FONT_COLOR);
    return GetColorBrush(cr);
}

// The sign of the height is dropped, so -12 with a shrink of 2 gives size 10, and the result never
// falls below 1. The style bits are GDI+'s bold 1, italic 2, underline 4 and strikeout 8: weight
// 700 with italic gives 3, while a weight of exactly 600 is not bold.
Gdiplus::Font* CPXBarcodeShapeEx::TextFont(float fShrink)
{
    int nHeight = 0;
    if (!GetPropInt(nHeight, P_ID_FONT_HEIGHT) || nHeight == 0)
        nHeight = 9;
    int nWeight = 400;
    GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    int nStyle = 0;
    if (nWeight > 600)
        nStyle |= 1;
    if (GetPropFontItalic())
        nStyle |= 2;
    if (GetPropFontUnderline())
        nStyle |= 4;
    if (GetPropFontStrikeout())
        nStyle |= 8;
    const float fSize = static_cast<float>(std::abs(nHeight)) - fShrink;
    return FOGetGdiPlusFontCache()->GetFont({fSize > 1 ? fSize : 1, GetPropFontFaceName(), nStyle});
}

Gdiplus::Font* CPXBarcodeShapeEx::GetTextFont() { return TextFont(0); }
Gdiplus::Font* CPXBarcodeShapeEx::GetSmallTextFont() { return TextFont(2); }

// One pen is created at first use, kept by the shape and changed on each call. A caller must not
// delete it, nor expect an earlier width to survive the next call.
Gdiplus::Pen* CPXBarcodeShapeEx::GetRingPen(float fWidth)
{
    if (!m_pRingPen)
        m_pRingPen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    m_pRingPen->SetWidth(fWidth);
    m_pRingPen->SetColor(Gdiplus::Color::FromCOLORREF(GetLineColor(), 255));
    return m_pRingPen.get();
}

int CPXBarcodeShapeEx::GetTextHorzAlign()
{
    int n = 1;
    GetPropInt(n, P_ID_TEXT_HORZ);
    return n;
}

BOOL CPXBarcodeShapeEx::IsTextOnTop()
{
    int n = 1;
    return GetPropInt(n, P_ID_TEXT_VERT) && n == 0;
}

void FODescribeBarcodeShape(CFODrawShape* pShape, CString& strShape, int& nRecord)
{
    strShape = pShape->GetShapeName();
    // Stays -1 unless the shape is on a page that has a template.
    nRecord = -1;
    if (auto* pPage = dynamic_cast<CExtTabModel*>(pShape->GetModel()))
        if (CExtTabModelManager* pTemplate = pPage->GetTemplate())
            nRecord = pTemplate->GetCurrentSheetIndex();
}

CString FOUnfilledBarcodeReason(CFODrawShape* pShape)
{
    const CString strText = pShape->GetDrawText();
    const int n = strText.GetLength();
    if (n == 0)
        return u"No value";
    // The same bracket test as IsUnresolvedField(). The two must agree: a text that only the other
    // one took for unresolved would print the sample as if it were real data.
    if (pShape->GetModel() && strText[0] == u'[' && strText[n - 1] == u']')
        return u"No value for " + strText;
    return CString();
}

BOOL FOSkipsUnfilledBarcode(CFODrawShape* pShape, CDC* pDC)
{
    // The DC is tested first so that screen drawing records no errors. A printing DC whose
    // attribute DC is a different one does not count as paper; FOUnfilledOutputReason() is empty
    // for it too, so the sample is drawn.
    if (!pDC->IsPrinting() || pDC->GetAttribDC() != pDC)
        return FALSE;
    BarcodePrintError e{CString(), -1, FOUnfilledBarcodeReason(pShape)};
    if (e.text.IsEmpty())
        return FALSE;
    FODescribeBarcodeShape(pShape, e.shape, e.record);
    AddBarcodePrintError(e);
    return TRUE;
}

CString FOUnfilledOutputReason(CFODrawShape* pShape, CDC* pDC)
{
    if (pDC->IsPrinting())
        return CString();
    auto* pPage = dynamic_cast<CExtTabModel*>(pShape->GetModel());
    CExtTabModelManager* pTemplate = pPage ? pPage->GetTemplate() : nullptr;
    // The template's current print page tells output from design: on the canvas the pages differ,
    // the reason stays empty and the sample is shown.
    if (!pTemplate || pTemplate->m_pCurrentPrintPage != pPage)
        return CString();
    return FOUnfilledBarcodeReason(pShape);
}

void CPXBarcodeShapeEx::DescribeForErrors(CString& strShape, int& nRecord) { FODescribeBarcodeShape(this, strShape, nRecord); }

// The zint barcode shape: its tables, the preparation of its data from the bound value, its
// stored record, copies, and what it draws for good and rejected data.
#include "archive.h"
#include "../support/u8text.h"
#include "exception.h"
#include "barcode/pxbarcodedata.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "barcode/gs1aitable.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "vdp/fopbarcodeshape.h"
#include "vdp/pxvdpsupport.h"
#include "barcode_support.h"
#include "file.h"
#include "gdiplus.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/fotabpagemodel.h"
#include "property/foregistry.h"
#include "property/fopropids.h"

#include <gtest/gtest.h>

#include <zint.h>

#include <QColor>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace barcodetest;

namespace {

// The deleter behind BarcodePtr. The pointer owns one reference, not the object itself, so a shape
// that something else still references outlives it.
struct Releaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using BarcodePtr = std::unique_ptr<CPXBarcodeShapeEx, Releaser>;

// Builds a shape on no page, holding one counted reference. The symbology is chosen by table id,
// which also sets zint's number: id 20 gives 13. Tests that want another zint number for the same
// id call SetSymbology() on the renderer afterwards; a later SetSymbologyById() would overwrite
// it.
BarcodePtr NewBarcode(int nSymbologyId, const CString& strValue, const CRect& rc = CRect(0, 0, 400, 140))
{
    auto* p = new CPXBarcodeShapeEx;
    // Takes the reference that Releaser gives back. Without it the count would not match the
    // Release() at the end of the BarcodePtr.
    p->AddRef();
    p->Create(rc);
    p->SetSymbologyById(nSymbologyId);
    p->SetValueText(strValue);
    return BarcodePtr(p);
}

// Draws on a fresh screen canvas at the shape's own coordinates, so the canvas must reach past the
// frame's right and bottom edges or the symbol is cut off.
QImage DrawShape(CFODrawShape& shape, int nWidth, int nHeight)
{
    CImageDC dc(nWidth, nHeight);
    shape.OnDraw(&dc);
    // Pending drawing must reach the image before its pixels are read.
    dc.Flush();
    // A deep copy, because the image belongs to the local dc and would be gone after the return.
    return dc.GetImage()->copy();
}

// ---- Tables

TEST(BarcodeTables, LookupFindsRowsByIdAndAnswersTheNotFoundRow)
{
    // The six arrays hold 51 + 5 + 3 + 7 + 8 + 3 = 77 rows. The next test counts on the same
    // total, so a new row means changing both.
    const BarcodeSymbologyTable& t = GetBarcodeSymbologyTable();
    EXPECT_EQ(t.linear.size(), 51u);
    EXPECT_EQ(t.stacked.size(), 5u);
    EXPECT_EQ(t.postal.size(), 3u);
    EXPECT_EQ(t.fourState.size(), 7u);
    EXPECT_EQ(t.matrix.size(), 8u);
    EXPECT_EQ(t.other.size(), 3u);
    struct Row {
        int nId, nCategory, nZint, nFixed;
        const char* pszName;
        const char* pszSample;
        const char* pszSecond;
    };
    // One row or more from each array. The categories run 0, 1, 3, 4, 5, 6: the number 2 does not
    // occur here, so a category is not an index into the six arrays.
    const Row rows[] = {
        {40, 0, 1, -1, "Code 11", "87654321", ""},
        {22, 0, 13, 18, "Ean-13 + 5", "210987654321+54321", ""},
        {7, 0, 21, 13, "Deutshe Post Leitcode", "9876543210", ""},
        {48, 1, 23, -1, "Code 16k", "ABC 123456789", ""},
        {67, 3, 40, -1, "PostNet", "9876543210", ""},
        {75, 4, 85, 37, "USPS Intelligent Mail", "01234567094987654321-01234567891", ""},
        {79, 5, 57, -1, "Maxicode (ISO 16023)", "9876543210", "987654321012345"},
        {84, 6, 93, -1, "DAFT Code", "AF", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszName);
        const BarcodeSymbologyInfo info = FindSymbologyInfo(r.nId);
        EXPECT_EQ(info.m_nSymbologyId, r.nId);
        EXPECT_EQ(info.m_nCategory, r.nCategory);
        EXPECT_EQ(info.m_nZintSymbology, r.nZint);
        EXPECT_EQ(info.m_nFixedLength, r.nFixed);
        EXPECT_EQ(U8(info.m_strName), r.pszName);
        EXPECT_EQ(U8(info.m_strSample), r.pszSample);
        EXPECT_EQ(U8(info.m_strSecondSample), r.pszSecond);
    }
    // Ids without a row. The lookup neither throws nor returns a neighbouring row: it answers a
    // row with -1 for category, id and zint number, which callers can test for.
    for (int nMissing : {33, 50, 56, 65, 85, 91, 0, 97}) {
        const BarcodeSymbologyInfo info = FindSymbologyInfo(nMissing);
        EXPECT_EQ(info.m_nCategory, -1) << nMissing;
        EXPECT_EQ(info.m_nSymbologyId, -1);
        EXPECT_EQ(info.m_nZintSymbology, -1);
        EXPECT_EQ(info.m_nFlag, 1);
        EXPECT_TRUE(info.m_strName.IsEmpty() && info.m_strSample.IsEmpty());
    }
}

TEST(BarcodeTables, EveryRowNamesASymbologyZintKnowsAndIdsAreUnique)
{
    const BarcodeSymbologyTable& t = GetBarcodeSymbologyTable();
    std::vector<int> ids;
    int nDescriptions = 0;
    for (const auto* pArray : {&t.linear, &t.stacked, &t.postal, &t.fourState, &t.matrix, &t.other})
        for (const BarcodeSymbologyInfo& info : *pArray) {
            // Asks the linked zint library itself, so a number that this build of zint does not
            // support fails here and not first when a symbol is drawn.
            EXPECT_TRUE(ZBarcode_ValidID(info.m_nZintSymbology)) << U8(info.m_strName);
            ids.push_back(info.m_nSymbologyId);
            nDescriptions += info.m_strDescription.IsEmpty() ? 0 : 1;
        }
    // adjacent_find compares neighbours only, so equal ids must be brought together first.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // Of the 77 rows, 8 have no description, which leaves 69.
    EXPECT_EQ(nDescriptions, 77 - 8);
    // The catalogue is a list of its own with 23 entries, not the 77 rows above, and it is not
    // sorted by id: it starts with 0, ends with 2, and has 12 before 11. Sorting it would break
    // these positions.
    const std::vector<FOIdText>& catalogue = GetSymbologyCatalogue();
    ASSERT_EQ(catalogue.size(), 23u);
    EXPECT_EQ(catalogue.front().nId, 0);
    EXPECT_EQ(catalogue.back().nId, 2);
    EXPECT_EQ(U8(catalogue.back().strText), "Matrix 2 of 5");
    EXPECT_EQ(catalogue[16].nId, 12);
    EXPECT_EQ(catalogue[17].nId, 11);
}

// ---- Data preparation

TEST(BarcodeData, BoundValuesBecomeZintInput)
{
    // A bound value and the two strings it must become for one zint number: the data, and the
    // primary part, which stays empty unless the value is split at the separator.
    struct Row {
        int nZint;
        const char* pszValue;
        const char* pszData;
        const char* pszPrimary;
    };
    // Values for GS1 symbologies get square brackets around each identifier. In
    // "0198898765432106#3202012345#15991231" the 01 takes 14 digits, 3202 takes six and 15 takes
    // the rest; the # only ends a field and is not passed on. In "0012345678901234567890" the 00
    // takes 18 digits and the remaining 90 becomes an identifier with no data. An unknown start
    // such as 77 stays unbracketed up to the next #. Code 128 (20) keeps its parentheses as plain
    // text.
    const Row rows[] = {
        {16, "(01)98898765432106(3202)012345(15)991231", "[01]98898765432106[3202]012345[15]991231", ""},
        // Four-digit identifiers are not cut to their three-digit beginnings.
        {16, "0198898765432106#3202012345#15991231", "[01]98898765432106[3202]012345[15]991231", ""},
        {31, "0198898765432106#3202012345#15991231", "[01]98898765432106[3202]012345[15]991231", ""},
        {81, "[01]90614141000015 [3202]000150#", "[01]90614141000015[3202]000150", ""},
        {16, "10ABC123#15991231", "[10]ABC123[15]991231", ""},
        {16, "2351234", "[23]51234", ""},
        {16, "0012345678901234567890", "[00]123456789012345678[90]", ""},
        {16, "77ABC#10X", "77ABC[10]X", ""},
        // Check digits stay for zint to verify.
        {13, "2109876543210", "2109876543210", ""},
        {13, "2109876543210+21", "2109876543210+21", ""},
        {34, "725272702703", "725272702703", ""},
        {40, "98765-43210", "9876543210", ""},
        {135, "725272702706++(10)ABC", "[10]ABC", "725272702706"},
        {135, "72527270270", "72527270270", ""},
        {131, "(01)98898765432106++(10)ABC", "[10]ABC", "[01]98898765432106"},
        {57, "987654321012345++9876543210", "9876543210", "987654321012345"},
        {20, "(01)23", "(01)23", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pszValue) + " for " + std::to_string(r.nZint));
        // The last argument is the separator of composite values. The part before "++" becomes the
        // primary and the part after it the data: "725272702706++(10)ABC" gives primary
        // "725272702706" and data "[10]ABC". For 135 without a separator the whole value is data
        // and the primary stays empty.
        const BarcodeInput in = PrepareBarcodeInput(r.nZint, CString::FromUtf8(r.pszValue), u"++");
        EXPECT_EQ(U8(in.data), r.pszData);
        EXPECT_EQ(U8(in.primary), r.pszPrimary);
    }
    // Empty input gives empty output, with no stray brackets.
    EXPECT_EQ(U8(FormatGs1Data(CString())), "");
}

TEST(BarcodeData, MeasuresHaveFourDigitIdentifiersOfTenCharacters)
{
    // Looks the identifier up at the start of the text; what follows it does not have to be
    // complete.
    const Gs1AiEntry* p = FindGs1AiEntry(u"3202012345");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(U8(p->ai), "3202");
    // The length counts the identifier as well: the four digits of 3202 and the six of 012345 make
    // 10.
    EXPECT_EQ(p->length, 10);
    ASSERT_NE(FindGs1AiEntry(u"3103000123"), nullptr);
    EXPECT_EQ(U8(FindGs1AiEntry(u"3103000123")->ai), "3103");
    EXPECT_EQ(U8(FindGs1AiEntry(u"8001123")->ai), "8001");
    // No entry begins this way, and the answer is a null pointer, so a caller has to test it
    // before use.
    EXPECT_EQ(FindGs1AiEntry(u"5"), nullptr);
}

// The shape takes its sample when the page has no value, and splits composites.
TEST(BarcodeShape, PreparationUsesTheSampleForEmptyAndUnresolvedValues)
{
    // Id 79 has two samples. The empty value takes both: the first becomes the data, the second
    // the primary.
    BarcodePtr p = NewBarcode(79, CString());
    p->PrepareBarcodeData();
    EXPECT_EQ(U8(p->GetRenderer().GetData()), "9876543210");
    EXPECT_EQ(U8(p->GetRenderer().GetPrimary()), "987654321012345");
    // A bracketed name counts as unresolved only on a page.
    p->SetValueText(u"[Name]");
    // This shape stands on no page, so the text in brackets is an ordinary value and is encoded as
    // it is written, brackets included.
    EXPECT_FALSE(p->IsUnresolvedField(u"[Name]"));
    p->PrepareBarcodeData();
    EXPECT_EQ(U8(p->GetRenderer().GetData()), "[Name]");

    // Id 9 alone means zint's 34. The line after next changes only the zint number to 135, which
    // makes the value a composite; in the other order SetSymbologyById() would put 34 back.
    BarcodePtr composite = NewBarcode(9, u"725272702703++(10)ABC");
    composite->SetSymbologyById(9);
    composite->GetRenderer().SetSymbology(135);
    // Copied before either shape has prepared its data, so the results below show that the copy
    // carries the value and the changed zint number itself, not merely a result worked out
    // earlier.
    BarcodePtr copy(static_cast<CPXBarcodeShapeEx*>(composite->Copy()));
    // As with a new shape, the copy needs a counted reference for the BarcodePtr to give back.
    copy->AddRef();
    composite->PrepareBarcodeData();
    copy->PrepareBarcodeData();
    EXPECT_EQ(U8(copy->GetRenderer().GetPrimary()), "725272702703");
    EXPECT_EQ(U8(copy->GetRenderer().GetData()), "[10]ABC");
    EXPECT_EQ(U8(copy->GetRenderer().GetPrimary()), U8(composite->GetRenderer().GetPrimary()));
    EXPECT_EQ(U8(copy->GetRenderer().GetData()), U8(composite->GetRenderer().GetData()));
}

TEST(BarcodeShape, SymbologyByIdAndSample)
{
    BarcodePtr p = NewBarcode(20, CString());
    EXPECT_EQ(p->GetRenderer().GetSymbologyId(), 20);
    EXPECT_EQ(p->GetRenderer().GetSymbology(), 13);
    p->SetSymbologyById(79);
    // Writes the sample as a value of the shape, joined in the form that PrepareBarcodeData()
    // splits again: second sample, "++", first sample. The binding name becomes "Fixed Value".
    p->ApplySymbologySample();
    CString strText, strName;
    p->GetPropString(strText, 9110);
    p->GetPropString(strName, P_ID_EXT_DBNAME);
    EXPECT_EQ(U8(strText), "987654321012345++9876543210");
    EXPECT_EQ(U8(strName), "Fixed Value");
    // An id without a row does not leave the former symbology in place: both numbers fall to -1,
    // and drawing such a shape then reports an error.
    p->SetSymbologyById(33);
    EXPECT_EQ(p->GetRenderer().GetSymbologyId(), -1);
    EXPECT_EQ(p->GetRenderer().GetSymbology(), -1);
}

// The brushes, fonts and ring pen the renderer takes from the shape follow its properties.
TEST(BarcodeShape, DrawingToolsFollowTheShapesProperties)
{
    struct Row {
        int nHeight, nWeight;
        BOOL bItalic, bUnderline, bStrike;
        int nStyle;
    };
    // The style is a sum of GDI+ bits: bold 1, italic 2, underline 4, strikeout 8, so the last row
    // with all four gives 15. Bold begins above weight 600: 600 is still regular and 601 is bold.
    const Row rows[] = {
        {20, 600, FALSE, FALSE, FALSE, 0},
        {20, 601, FALSE, FALSE, FALSE, 1},
        {14, 400, TRUE, FALSE, FALSE, 2},
        {11, 400, FALSE, TRUE, FALSE, 4},
        {30, 900, TRUE, TRUE, TRUE, 15},
    };
    // One shape serves all rows, so every row after the first also checks that a changed property
    // replaces the font made for the row before.
    BarcodePtr p = NewBarcode(32, u"A1");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nStyle);
        p->SetPropInt(P_ID_FONT_HEIGHT, r.nHeight);
        p->SetPropInt(P_ID_FONT_WEIGHT, r.nWeight);
        p->SetPropBool(P_ID_FONT_ITALIC, r.bItalic);
        p->SetPropBool(P_ID_FONT_UNDERLINE, r.bUnderline);
        p->SetPropBool(P_ID_FONT_STRIKEOUT, r.bStrike);
        Gdiplus::Font* pFont = p->GetTextFont();
        ASSERT_NE(pFont, nullptr);
        EXPECT_FLOAT_EQ(pFont->GetSize(), static_cast<float>(r.nHeight));
        EXPECT_EQ(pFont->GetUnit(), Gdiplus::UnitPixel);
        EXPECT_EQ(pFont->GetStyle(), r.nStyle);
        // The small font is two pixels lower than the text font, 9 for a height of 11, and keeps
        // the same style.
        EXPECT_FLOAT_EQ(p->GetSmallTextFont()->GetSize(), static_cast<float>(r.nHeight - 2));
        EXPECT_EQ(p->GetSmallTextFont()->GetStyle(), r.nStyle);
    }
    // The downcast holds only as long as the shape hands out solid brushes; another kind of brush
    // would make it undefined behaviour.
    const auto colorOf = [](Gdiplus::Brush* pBrush) {
        return static_cast<Gdiplus::SolidBrush*>(pBrush)->GetColorValue().GetValue();
    };
    // The line colour feeds the bars and the ring pen, the font colour feeds the text. RGB has no
    // alpha, so the tools are expected fully opaque at 255.
    p->SetPropColor(P_ID_LINE_COLOR, RGB(10, 20, 30));
    p->SetPropColor(P_ID_FONT_COLOR, RGB(40, 50, 60));
    EXPECT_EQ(colorOf(p->GetBarBrush()), Gdiplus::Color(255, 10, 20, 30).GetValue());
    EXPECT_EQ(colorOf(p->GetTextBrush()), Gdiplus::Color(255, 40, 50, 60).GetValue());
    EXPECT_EQ(colorOf(p->GetColorBrush(RGB(1, 2, 3))), Gdiplus::Color(255, 1, 2, 3).GetValue());
    // One pen of the shape's own, set anew at every call; a copy has its own.
    Gdiplus::Pen* pPen = p->GetRingPen(3.5f);
    ASSERT_NE(pPen, nullptr);
    EXPECT_FLOAT_EQ(pPen->GetWidth(), 3.5f);
    p->SetPropColor(P_ID_LINE_COLOR, RGB(70, 80, 90));
    // The same pen comes back with a new width and the line colour of that moment, so a pointer
    // kept from an earlier call changes with it. Code that needs two widths must finish drawing
    // with the first before it asks for the second.
    EXPECT_EQ(p->GetRingPen(1.0f), pPen);
    EXPECT_FLOAT_EQ(pPen->GetWidth(), 1.0f);
    Gdiplus::Color penColor;
    pPen->GetColor(&penColor);
    EXPECT_EQ(penColor.GetValue(), Gdiplus::Color(255, 70, 80, 90).GetValue());
    BarcodePtr copy(static_cast<CPXBarcodeShapeEx*>(p->Copy()));
    copy->AddRef();
    EXPECT_NE(copy->GetRingPen(1.0f), pPen);
}

// ---- The stored record

std::vector<BYTE> StoreShape(CPXBarcodeShapeEx& shape)
{
    // Declared outside the block, so that the archive is closed and destroyed before the bytes are
    // taken from the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        PropertyPoolScope scope(FALSE);
        // The shape's property references are prepared before the pool is written, and the pool
        // goes ahead of the shape. LoadShape() reads in the same order; swapping two of these
        // steps on one side alone makes the bytes unreadable.
        shape.PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        shape.Serialize(ar);
        ar.Close();
    }
    return file.GetBytes();
}

// The counterpart of StoreShape(): pool first, then shape. A record that ends too early leaves
// this function as an exception from the archive.
BarcodePtr LoadShape(const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    PropertyPoolScope scope(TRUE);
    FOGetPropertyPool().Serialize(ar);
    auto* p = new CPXBarcodeShapeEx;
    p->AddRef();
    // Wrapped before Serialize(), which may throw: the reference is then given back while the
    // stack unwinds.
    BarcodePtr shape(p);
    p->Serialize(ar);
    return shape;
}

// A record of an older version: the edit-box part and the fields that version has.
std::vector<BYTE> StoreOldRecord(int nVersion, int nOutput, float fBorder, int nBorder)
{
    // Supplies real edit-box data for the front of the record. The barcode fields behind it are
    // written by hand, since Serialize() would write the current layout.
    BarcodePtr src = NewBarcode(48, u"ABC");
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        PropertyPoolScope scope(FALSE);
        src->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        // The qualified call bypasses the barcode shape's own Serialize() and writes the edit-box
        // part alone.
        src->CFOEditBoxShape::Serialize(ar);
        // Version, symbology id, zint number, data, an empty primary and the output options. The
        // integers are cast to LONG because the width of the type decides how many bytes are
        // written.
        ar << static_cast<LONG>(nVersion) << static_cast<LONG>(48) << static_cast<LONG>(23) << CString(u"ABC")
           << CString() << static_cast<LONG>(nOutput);
        // Before version 4 the border width was stored as a float, since then as an integer.
        if (nVersion < 4)
            ar << fBorder;
        else
            ar << static_cast<LONG>(nBorder);
        // The values differ from the defaults where possible, so that a shifted field shows: 500
        // must come back as the PDF417 option and, further on, 6 as the character spacing.
        ar << static_cast<LONG>(3) << static_cast<LONG>(0) << static_cast<LONG>(500);
        for (int i = 0; i < 6; ++i)
            ar << static_cast<LONG>(0);
        ar << static_cast<LONG>(0) << static_cast<LONG>(6) << static_cast<LONG>(3);
        // From here on each version only appends to the one before it, so the order of these
        // blocks is the order of the file and must not change.
        if (nVersion > 1) {
            src->GetTextCutFormat().Serialize(ar);
            src->GetTextMaxFormat().Serialize(ar);
        }
        if (nVersion > 2)
            src->GetTextMaskFormat().Serialize(ar);
        // Version 4 adds option 2, the input mode and the whitespace width, in this order.
        if (nVersion > 3)
            ar << static_cast<LONG>(5) << static_cast<LONG>(1) << static_cast<LONG>(7);
        if (nVersion > 4)
            src->GetSecuritySetting().Serialize(ar);
        // The single values that follow are, one per version from 6 to 10: lead digit offset, text
        // offset, small outer digits, bar gap and mirror.
        if (nVersion > 5)
            ar << static_cast<LONG>(2);
        if (nVersion > 6)
            ar << static_cast<LONG>(3);
        if (nVersion > 7)
            ar << static_cast<LONG>(0);
        if (nVersion > 8)
            ar << 1.5f;
        if (nVersion > 9)
            ar << static_cast<LONG>(2);
        ar.Close();
    }
    return file.GetBytes();
}

TEST(BarcodeRecord, OlderVersionsReadWithTheirRules)
{
    struct Row {
        int nVersion, nOutput;
        float fBorder;
        int nBorder;
        int nWantOutput, nWantBorder, nWantMirror, nWantWhitespace, nWantLead;
        float fWantGap;
    };
    // Below version 4 an output option of 2 reads as 0, while 4 is kept; from version 4 on, 2
    // stays 2. The border loses its fraction, 2.7 to 2, and is held between 1 and 20: 0 becomes 1
    // and 25 becomes 20. A field the version lacks takes its default, such as a whitespace width
    // of 1 or a mirror of 0.
    const Row rows[] = {
        {1, 2, 2.7f, 0, 0, 2, 0, 1, 0, 0.0f},
        {3, 2, 2.7f, 0, 0, 2, 0, 1, 0, 0.0f},
        {3, 4, 25.0f, 0, 4, 20, 0, 1, 0, 0.0f},
        {4, 2, 0, 0, 2, 1, 0, 7, 0, 0.0f},
        {9, 4, 0, 25, 4, 20, 0, 7, 2, 1.5f},
        {10, 2, 0, 3, 2, 3, 2, 7, 2, 1.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.nVersion));
        BarcodePtr p = LoadShape(StoreOldRecord(r.nVersion, r.nOutput, r.fBorder, r.nBorder));
        const BarcodeSymbolRenderer& rd = p->GetRenderer();
        EXPECT_EQ(rd.GetSymbologyId(), 48);
        EXPECT_EQ(rd.GetSymbology(), 23);
        EXPECT_EQ(U8(rd.GetData()), "ABC");
        EXPECT_EQ(rd.GetOutputOptions(), r.nWantOutput);
        EXPECT_EQ(rd.GetBorderWidth(), r.nWantBorder);
        EXPECT_EQ(rd.GetMirror(), r.nWantMirror);
        EXPECT_EQ(rd.GetWhitespaceWidth(), r.nWantWhitespace);
        EXPECT_EQ(rd.GetLeadDigitOffset(), r.nWantLead);
        EXPECT_FLOAT_EQ(rd.GetBarGap(), r.fWantGap);
        EXPECT_EQ(rd.GetCharSpacing(), 6);
        EXPECT_EQ(rd.GetDirection(), 3);
        EXPECT_EQ(rd.GetShowText(), 0);
        EXPECT_EQ(rd.GetOption1(), 3);
        EXPECT_EQ(rd.GetPdf417Option3(), 500);
        EXPECT_EQ(rd.GetOption2(), r.nVersion > 3 ? 5 : 0);
        EXPECT_EQ(rd.GetInputMode(), r.nVersion > 3 ? 1 : 0);
        EXPECT_EQ(rd.GetTextYOffset(), r.nVersion > 6 ? 3 : 0);
        // The default for records without this field is 1, so the stored value is 0 to tell a
        // field that was read from one that was left out.
        EXPECT_EQ(rd.GetSmallOuterDigits(), r.nVersion > 7 ? 0 : 1);
        // A loaded shape must encode its data before it can draw.
        EXPECT_TRUE(rd.NeedsEncoding());
    }
}

TEST(BarcodeRecord, RoundTripIsByteIdenticalAndTruncationIsRefused)
{
    // Sets fields away from their defaults, then stores, loads and stores again. Comparing the
    // bytes also covers fields that have no check of their own here.
    BarcodePtr p = NewBarcode(34, u"(01)98898765432106(3202)012345");
    BarcodeSymbolRenderer& r = p->GetRenderer();
    r.SetOutputOptions(4);
    r.SetBorderWidth(3);
    r.SetDirection(2);
    r.SetMirror(1);
    r.SetBarGap(0.5f);
    r.SetLeadDigitOffset(-1);
    r.SetPrimary(u"x");
    const std::vector<BYTE> first = StoreShape(*p);
    BarcodePtr back = LoadShape(first);
    EXPECT_EQ(StoreShape(*back), first);
    EXPECT_EQ(back->GetRenderer().GetMirror(), 1);
    EXPECT_EQ(U8(back->GetRenderer().GetPrimary()), "x");
    // One missing byte is enough to be refused, as are 30 bytes or half the record. A load never
    // returns a partly filled shape in these cases.
    for (std::size_t n : {first.size() - 1, first.size() - 30, first.size() / 2}) {
        std::vector<BYTE> cut(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(LoadShape(cut), CArchiveException) << n;
    }
}

// A copy stores the same record as its source and, in the same place, draws the same symbol.
TEST(BarcodeRecord, ACopyStoresAndDrawsAsItsSource)
{
    BarcodePtr p = NewBarcode(32, u"0012345", CRect(10, 10, 410, 150));
    // A field that Copy() forgets shows up below only if its value is not the default. A new field
    // in the record should therefore be set here to something unusual.
    BarcodeSymbolRenderer& r = p->GetRenderer();
    r.SetOutputOptions(4);
    r.SetBorderWidth(2);
    r.SetWhitespaceWidth(3);
    r.SetDirection(1);
    r.SetMirror(2);
    r.SetCharSpacing(7);
    r.SetBarGap(0.5f);
    r.SetOption2(5);
    r.SetInputMode(0);
    r.SetLeadDigitOffset(-2);
    r.SetTextYOffset(1);
    r.SetSmallOuterDigits(0);
    r.SetPdf417Option3(300);
    p->GetSecuritySetting().m_nFillMode = 2;
    p->GetSecuritySetting().m_nGradientMode = 1;
    p->GetTextCutFormat().m_bDropFirst = 1;
    p->GetTextCutFormat().m_nDropFirstCount = 2;
    BarcodePtr copy(static_cast<CPXBarcodeShapeEx*>(p->Copy()));
    copy->AddRef();
    copy->UpdateBounds();
    // The copy takes over the settings but not the encoded symbol, so it has to encode for itself.
    EXPECT_TRUE(copy->GetRenderer().NeedsEncoding());
    // Compared before anything is drawn, because drawing can change stored settings: it raises the
    // quiet zone of an EAN symbol, for example.
    EXPECT_EQ(StoreShape(*copy), StoreShape(*p));
    const QImage image = DrawShape(*p, 420, 160);
    EXPECT_TRUE(DrawShape(*copy, 420, 160) == image);
    // Exactly one encoding, done by the copy's own drawing.
    EXPECT_EQ(copy->GetRenderer().GetEncodeCount(), 1);
}

// ---- Drawing

TEST(BarcodeShape, TwoDrawingsOfAnUnchangedShapeEncodeOnce)
{
    BarcodePtr p = NewBarcode(32, u"A-1");
    DrawShape(*p, 420, 160);
    DrawShape(*p, 420, 160);
    // The second drawing reuses the symbol encoded by the first. A changed value makes it stale,
    // which brings the count to 2 below.
    EXPECT_EQ(p->GetRenderer().GetEncodeCount(), 1);
    p->SetValueText(u"A-2");
    const QImage image = DrawShape(*p, 420, 160);
    EXPECT_EQ(p->GetRenderer().GetEncodeCount(), 2);
    EXPECT_EQ(Decode(image).text, "A-2");
}

TEST(BarcodeShape, CheckDigitsAreVerified)
{
    struct Row {
        int nId, nZint;
        const char* pszValue;
        bool bGood;
    };
    // For 210987654321 the digits weighted 3 and 1 from the right add up to 100, so the check
    // digit is 0 and a final 1 is wrong. For 72527270270 the sum is 97 and the digit 3. In a
    // composite the primary part is checked in the same way.
    const Row rows[] = {
        {20, 13, "2109876543210", true},  {20, 13, "2109876543211", false}, {17, 13, "76543210", true},
        {17, 13, "76543211", false},      {9, 34, "725272702703", true},    {9, 34, "725272702706", false},
        {9, 135, "725272702703++(10)ABC", true}, {9, 135, "725272702706++(10)ABC", false},
        {17, 130, "76543210++(10)ABC", true},    {17, 130, "76543211++(10)ABC", false},
        {20, 130, "2109876543210++(10)ABC", true}, {20, 130, "2109876543211++(10)ABC", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszValue);
        BarcodePtr p = NewBarcode(r.nId, CString::FromUtf8(r.pszValue));
        p->GetRenderer().SetSymbology(r.nZint);
        const QImage image = DrawShape(*p, 420, 160);
        EXPECT_EQ(p->GetRenderer().GetErrorText().IsEmpty(), r.bGood) << U8(p->GetRenderer().GetErrorText());
        // The composites, 130 and above, are checked for their error state only; the others are
        // also read back.
        if (r.bGood && r.nZint < 130) {
            EXPECT_EQ(Decode(image).text, r.pszValue);
        }
    }
}

// A symbology id, a value it cannot encode, and a piece of the message to expect. Only a piece is
// compared, so the rest of the wording may differ.
struct BadRow {
    int nId;
    std::string value;
    std::string errorPart;
};

// Each row fails for a different reason: an id without a row, letters in an EAN, a wrong check
// digit, an incomplete identifier, more data than a QR code holds, and a character outside the
// code page that Code 128 uses.
const BadRow kBadRows[] = {
    {33, "ABC", "symbology"},
    {20, "ABC", "Invalid character"},
    {20, "2109876543211", "check digit"},
    {34, "[320]2012345", "AI"},
    {77, std::string(3000, 'a'), "too long"},
    {32, "\xe4\xb8\xad", "code page"},
};

// On screen: zint's text in the upper half, the data in the lower, a red wash over both.
TEST(BarcodeErrors, ScreenShowsTheErrorAndTheDataUnderTheWash)
{
    for (const BadRow& r : kBadRows) {
        const CString strValue = CString::FromUtf8(r.value);
        SCOPED_TRACE(std::to_string(r.nId) + " " + U8(strValue).substr(0, 20));
        BarcodePtr p = NewBarcode(r.nId, strValue, CRect(10, 10, 410, 150));
        // Draws like the screen canvas and also keeps its calls as text, so both the wording and
        // the pixels can be checked.
        CRecordingDC dc(420, 160);
        p->OnDraw(&dc);
        dc.Flush();
        const CString strError = p->GetRenderer().GetErrorText();
        ASSERT_FALSE(strError.IsEmpty());
        EXPECT_NE(U8(strError).find(r.errorPart), std::string::npos) << U8(strError);
        std::string log;
        for (const CString& call : dc.GetCalls())
            log += U8(call) + "\n";
        // Only the beginning is searched for, since a long message or value need not be drawn in
        // full.
        EXPECT_NE(log.find(U8(strError).substr(0, 20)), std::string::npos) << log;
        EXPECT_NE(log.find("Input Data is:" + U8(p->GetRenderer().GetData()).substr(0, 10)), std::string::npos) << log;
        // The wash over white, and no bar anywhere.
        const QImage image = dc.GetImage()->copy();
        // Five pixels inside the frame, which starts at (10, 10). Red at an opacity of 0x41, or
        // 65, over white leaves red at 255 and lowers green and blue to 255 - 65 = 190.
        const QColor corner = image.pixelColor(15, 15);
        EXPECT_EQ(corner.red(), 255);
        EXPECT_NEAR(corner.green(), 255 - 0x41, 2);
        EXPECT_NEAR(corner.blue(), 255 - 0x41, 2);
    }
}

// A value of megabytes that cannot be encoded shows the start that fits on its line, with the
// pixels of a value a few times longer than the line, laid out whole; nothing longer is laid out.
TEST(BarcodeErrors, ALongValueLaysOutOnlyTheStartThatShows)
{
    const CString strShort = CString::FromUtf8(std::string(300, 'a'));
    // Doubling the 300 characters until 10,485,760 are reached takes 16 rounds and ends at
    // 19,660,800. Both values begin alike, so the part that fits on the line must look the same.
    CString strLong = strShort;
    while (strLong.GetLength() < 10 * 1024 * 1024)
        strLong += strLong;
    // A symbology the library does not know: any value is an error.
    BarcodePtr pShort = NewBarcode(33, strShort, CRect(10, 10, 410, 150));
    BarcodePtr pLong = NewBarcode(33, strLong, CRect(10, 10, 410, 150));
    CRecordingDC dcShort(420, 160);
    CRecordingDC dcLong(420, 160);
    pShort->OnDraw(&dcShort);
    dcShort.Flush();
    pLong->OnDraw(&dcLong);
    dcLong.Flush();
    ASSERT_FALSE(pLong->GetRenderer().GetErrorText().IsEmpty());
    ASSERT_FALSE(pShort->GetRenderer().GetErrorText().IsEmpty());
    // The lower half shows the data (the upper the error, which names the length).
    const QRect rcData(10, 82, 400, 66);
    const QImage imageLong = DrawShape(*pLong, 420, 160).copy(rcData);
    EXPECT_TRUE(imageLong == DrawShape(*pShort, 420, 160).copy(rcData)) << "the shown start differs";
    // The control: a single letter must look different. Otherwise two empty lower halves would
    // pass the comparison above.
    EXPECT_FALSE(imageLong == DrawShape(*NewBarcode(33, u"a", CRect(10, 10, 410, 150)), 420, 160).copy(rcData))
        << "no data shows";
    // No recorded call may carry a text of 4096 characters or more, although the value has
    // millions.
    for (const CString& call : dcLong.GetCalls())
        EXPECT_LT(call.GetLength(), 4096) << U8(call).substr(0, 80);
}

TEST(BarcodeErrors, GoodGs1DataWithFourDigitIdentifiersEncodes)
{
    BarcodePtr p = NewBarcode(34, u"0198898765432106#3202012345#15991231", CRect(0, 0, 480, 140));
    const QImage image = DrawShape(*p, 480, 140);
    EXPECT_TRUE(p->GetRenderer().GetErrorText().IsEmpty()) << U8(p->GetRenderer().GetErrorText());
    // The symbol holds the identifiers without brackets, and the # signs of the value are gone.
    EXPECT_EQ(Decode(image).text, "0198898765432106320201234515991231");
}

// On a printer: nothing of the symbol, one recorded error naming the shape and the text.
TEST(BarcodeErrors, PrinterDrawsNothingAndRecordsTheError)
{
    TempFolder tmp;
    const std::string strPdf = tmp / "bad.pdf";
    // The list of print errors outlives shapes and canvases, so it is emptied before the test for
    // a true count and after it for the tests that follow.
    ClearBarcodePrintErrors();
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(CString::FromUtf8(strPdf), 2100, 2970, 300));
        dc.StartDoc(u"bad");
        dc.StartPage();
        BarcodePtr bad = NewBarcode(20, u"ABC", CRect(100, 100, 500, 240));
        bad->OnDraw(&dc);
        dc.EndPage();
        dc.EndDoc();
    }
    // The block above has ended the document and destroyed the canvas before the PDF is read back
    // further down.
    ASSERT_EQ(GetBarcodePrintErrors().size(), 1u);
    const BarcodePrintError& e = GetBarcodePrintErrors()[0];
    EXPECT_NE(U8(e.text).find("Invalid character"), std::string::npos) << U8(e.text);
    // The shape was drawn directly, not for a record of a job, so the record number is -1.
    EXPECT_EQ(e.record, -1);
    const QImage page = PdfPage(strPdf, 72);
    ASSERT_FALSE(page.isNull());
    int nDark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            nDark += qGray(page.pixel(x, y)) < 250 ? 1 : 0;
    EXPECT_EQ(nDark, 0);
    ClearBarcodePrintErrors();
}

// A field the page cannot fill prints no symbol from either barcode shape, and each is named
// among the job's errors; zint's shape still shows its sample on the screen.
TEST(BarcodeErrors, PrinterDrawsNoSampleForAnUnfilledField)
{
    FORegisterVdpShapes();
    CExtTabModelManager tmpl;
    auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Page"));
    ASSERT_NE(pPage, nullptr);
    std::vector<CFODrawShape*> shapes;
    for (int nType : {CPXBarcodeShapeEx::kTypeId, CFOPBarcodeShape::kTypeId}) {
        // The pending binding is filled in before each AddNewShape(), and the new shape takes it
        // over, as its text "[Name]" shows.
        ExtTabPendingShape& pending = pPage->GetPending();
        pending.bPending = 1;
        pending.nBindKind = kBindField;
        pending.strBindName = u"Name";
        // The frames start at 100 and 300 and are 140 high, so the two symbols do not overlap.
        const int y = 100 + static_cast<int>(shapes.size()) * 200;
        CFODrawShape* pShape = pPage->AddNewShape(nType, CRect(100, y, 500, y + 140));
        ASSERT_NE(pShape, nullptr);
        ASSERT_EQ(U8(pShape->GetDrawText()), "[Name]");
        pShape->SetPropString(P_ID_NAME, nType == CFOPBarcodeShape::kTypeId ? u"Linear" : u"Zint");
        // Only the zint shape takes this id. Its sample, "Code 128", is what the screen must show
        // further down.
        if (auto* pZint = dynamic_cast<CPXBarcodeShapeEx*>(pShape))
            pZint->SetSymbologyById(32);
        shapes.push_back(pShape);
    }
    TempFolder tmp;
    const std::string strPdf = tmp / "unfilled.pdf";
    ClearBarcodePrintErrors();
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(CString::FromUtf8(strPdf), 2100, 2970, 300));
        dc.StartDoc(u"unfilled");
        dc.StartPage();
        for (CFODrawShape* pShape : shapes)
            pShape->OnDraw(&dc);
        dc.EndPage();
        dc.EndDoc();
    }
    ASSERT_EQ(GetBarcodePrintErrors().size(), 2u);
    // The errors stand in the order of drawing: the zint shape first, then the linear one. Each
    // carries the name given to the shape above and the field that has no value.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(U8(GetBarcodePrintErrors()[i].shape), i == 0 ? "Zint" : "Linear");
        EXPECT_EQ(U8(GetBarcodePrintErrors()[i].text), "No value for [Name]");
    }
    ClearBarcodePrintErrors();
    const QImage page = PdfPage(strPdf, 72);
    ASSERT_FALSE(page.isNull());
    int nDark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            nDark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(nDark, 0);
    // zint's shape shows its sample on the screen, and the screen records nothing.
    EXPECT_EQ(Decode(DrawShape(*shapes[0], 600, 400)).text, "Code 128");
    // The second shape reaches down to 440, hence the taller canvas.
    DrawShape(*shapes[1], 600, 800);
    EXPECT_EQ(GetBarcodePrintErrorCount(), 0u);
    // An empty value: the screen shows each symbology's sample; while the page is output into an
    // image (a record without the value), the reason stands in the symbol's place.
    for (int nType : {CPXBarcodeShapeEx::kTypeId, CFOPBarcodeShape::kTypeId}) {
        CFODrawShape* pShape = pPage->AddNewShape(nType, CRect(100, 500, 500, 640));
        ASSERT_NE(pShape, nullptr);
        // Replaces the field by a literal with no text, so the value is truly empty and not an
        // unresolved name.
        pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindLiteral);
        pShape->SetPropString(P_ID_BIND_TEXT, CString());
        ASSERT_EQ(U8(pShape->GetDrawText()), "");
        EXPECT_NE(Decode(DrawShape(*pShape, 600, 800)).text, "") << nType;
        // While a current print page is set, drawing into an image counts as output, and an empty
        // value no longer falls back to the sample.
        tmpl.m_pCurrentPrintPage = pPage;
        const QImage output = DrawShape(*pShape, 600, 800);
        // Must be taken back before the next round, whose first drawing expects the screen's
        // behaviour.
        tmpl.m_pCurrentPrintPage = nullptr;
        EXPECT_EQ(Decode(output).text, "") << nType;
        // The reason's text is written within the shape's frame.
        int nInk = 0;
        // The area lies 10 pixels inside the frame on every side, so a line along the frame's edge
        // would not count as text.
        for (int y = 510; y < 630; ++y)
            for (int x = 110; x < 490; ++x)
                nInk += qGray(output.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(nInk, 0) << nType;
    }
    EXPECT_EQ(GetBarcodePrintErrorCount(), 0u);
}

// ---- Geometry of the drawing

TEST(BarcodeGeometry, EanQuietZoneIsRaisedToTenAndStored)
{
    BarcodePtr p = NewBarcode(20, u"210987654321");
    // Drawing is not free of side effects: the whitespace width changes from 1 to 10 in the
    // renderer itself and is then stored with the shape.
    EXPECT_EQ(p->GetRenderer().GetWhitespaceWidth(), 1);
    DrawShape(*p, 420, 160);
    EXPECT_EQ(p->GetRenderer().GetWhitespaceWidth(), 10);
    BarcodePtr back = LoadShape(StoreShape(*p));
    EXPECT_EQ(back->GetRenderer().GetWhitespaceWidth(), 10);
    // The first bar starts after ten modules.
    const QImage image = DrawShape(*p, 420, 160);
    // The module size is known only after a drawing. The frame starts at x = 0, so the first dark
    // pixel should lie ten modules to the right, give or take 1.5 pixels.
    const float ms = p->GetRenderer().GetModuleSize();
    int x = 0;
    while (x < image.width() && qGray(image.pixel(x, 40)) > 128)
        ++x;
    EXPECT_NEAR(x, 10 * ms, 1.5);
}

TEST(BarcodeGeometry, QrTurnedBy135DegreesFitsTheInscribedSquare)
{
    BarcodePtr p = NewBarcode(77, u"9876543210", CRect(0, 0, 200, 100));
    p->GetRenderer().SetDirection(5);
    const QImage image = DrawShape(*p, 200, 100);
    // A square standing on its corner in a frame 100 high has a diagonal of 100 and so a side of
    // 100 / 1.414 = 70.7, cut to 70. Centred on (100, 50) it runs from 65 to 135 and from 15 to
    // 85. This is the rectangle before the turn.
    EXPECT_EQ(p->GetRenderer().GetDrawnRect(), CRect(65, 15, 135, 85));
    // Everything dark lies within the square turned about the centre (100, 50).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // The distances from the centre along the two diagonals, which are the axes of the
                // turned square. Half its side is 35; the limit of 36.5 leaves room for softened
                // edges.
                const double u = std::abs((x - 100) + (y - 50)) / std::sqrt(2.0);
                const double v = std::abs((x - 100) - (y - 50)) / std::sqrt(2.0);
                ASSERT_LE(std::max(u, v), 36.5) << x << "," << y;
            }
    EXPECT_EQ(Decode(image).text, "9876543210");
}

TEST(BarcodeGeometry, MaxicodeRingsAndHexagons)
{
    BarcodePtr p = NewBarcode(79, u"987654321012345++9876543210", CRect(0, 0, 314, 314));
    const QImage image = DrawShape(*p, 320, 320);
    // The rings are worked out while drawing. Their radii stand as 1 : 2.5 : 4, from 10.53 to
    // 26.32 and 42.11, and their centre is not that of the frame, (157, 157).
    const BarcodeSymbolRenderer::Rings& rings = p->GetRenderer().GetMaxicodeRings();
    EXPECT_NEAR(rings.cx, 152.63, 0.01);
    EXPECT_NEAR(rings.cy, 150.76, 0.01);
    EXPECT_NEAR(rings.r[0], 10.53, 0.01);
    EXPECT_NEAR(rings.r[1], 26.32, 0.01);
    EXPECT_NEAR(rings.r[2], 42.11, 0.01);
    // The second argument selects the pure reader, which expects the symbol upright and alone in
    // the image.
    const Decoded d = Decode(image, true);
    EXPECT_EQ(d.format, ZXing::BarcodeFormat::MaxiCode);
    EXPECT_NE(d.text.find("9876543210"), std::string::npos) << d.text;
}

TEST(BarcodeGeometry, BarGapIsLimitedToHalfAModule)
{
    // The frame is small on purpose: half a module has to be less than the gap of 5 asked for, or
    // the limit would not take effect.
    BarcodePtr p = NewBarcode(76, u"ABC", CRect(0, 0, 40, 40));
    p->GetRenderer().SetBarGap(5.0f);
    DrawShape(*p, 40, 40);
    const float ms = p->GetRenderer().GetModuleSize();
    ASSERT_GT(ms, 0);
    // Drawing writes the limited gap back, so the getter no longer returns the 5 that was set.
    EXPECT_FLOAT_EQ(p->GetRenderer().GetBarGap(), ms / 2);
}

// A symbol turned by an odd multiple of 45 degrees turns about its frame's centre: its ink is
// centred on the frame, a wide linear frame as well as a square matrix one (whose whole modules,
// laid from the inscribed square's corner, leave it up to a module's slack).
TEST(BarcodeGeometry, ADiagonalSymbolIsCentredOnItsFrame)
{
    struct Case {
        int nSymbologyId;
        const char16_t* pszValue;
        CRect rc;
        int nSlack;  // pixels
    };
    // Directions 4 to 7 are the diagonal ones. The linear frame is centred on (300, 190) and the
    // matrix frame on (300, 200), so both have room to turn on the canvas of 600 by 400.
    for (const Case& c : {Case{32, u"A-1010", CRect(200, 150, 400, 230), 3}, Case{77, u"Jonas", CRect(220, 120, 380, 280), 8}})
        for (int nDirection = 4; nDirection <= 7; ++nDirection) {
            SCOPED_TRACE(std::to_string(c.nSymbologyId) + " direction " + std::to_string(nDirection));
            BarcodePtr p = NewBarcode(c.nSymbologyId, c.pszValue, c.rc);
            p->GetRenderer().SetDirection(nDirection);
            // A caption on one side of the bars would shift the centre of the ink.
            p->GetRenderer().SetShowText(0);
            const QImage image = DrawShape(*p, 600, 400).convertToFormat(QImage::Format_Grayscale8);
            // Starts empty and grows by each dark pixel into the bounding box of the whole symbol.
            QRect ink;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.constScanLine(y)[x] < 128)
                        ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.center().x(), c.rc.CenterPoint().x, c.nSlack);
            EXPECT_NEAR(ink.center().y(), c.rc.CenterPoint().y, c.nSlack);
        }
}

// ---- Text in code pages

TEST(BarcodeText, QrTakesUtf8AndCode128TheCodePage)
{
    // The reader returns UTF-8 for both symbologies, so the expected bytes look alike even though
    // Code 128 carries the accented letter in a code page. The Chinese character is used for QR
    // only, as Code 128 rejects it.
    BarcodePtr qr = NewBarcode(77, u"caf\u00e9 \u4e2d", CRect(0, 0, 160, 160));
    EXPECT_EQ(Decode(DrawShape(*qr, 160, 160)).text, "caf\xc3\xa9 \xe4\xb8\xad");
    // The same text through the diagonal drawing path.
    BarcodePtr qr45 = NewBarcode(77, u"caf\u00e9", CRect(0, 0, 220, 220));
    qr45->GetRenderer().SetDirection(4);
    EXPECT_EQ(Decode(DrawShape(*qr45, 220, 220)).text, "caf\xc3\xa9");
    BarcodePtr c128 = NewBarcode(32, u"caf\u00e9", CRect(0, 0, 400, 140));
    const QImage image = DrawShape(*c128, 400, 140);
    EXPECT_TRUE(c128->GetRenderer().GetErrorText().IsEmpty());
    EXPECT_EQ(Decode(image).text, "caf\xc3\xa9");
}

// ---- The bundled sample

// Every page of the main job shows its record's order number as Code 128 and its name as QR.
TEST(BarcodeSample, EveryPageReadsAsItsRecordsOrderAndName)
{
    std::ifstream csv(QV_SOURCE_DIR "/examples/sample.csv");
    std::string line;
    // Skips the header line.
    std::getline(csv, line);
    std::vector<std::pair<std::string, std::string>> records;  // name, order
    while (std::getline(csv, line)) {
        std::stringstream fields(line);
        std::string name, order;
        // Splits at every comma without regard to quotes, so the first two columns of the sample
        // must not contain one.
        std::getline(fields, name, ',');
        std::getline(fields, order, ',');
        records.emplace_back(name, order);
    }
    // A file that cannot be opened also ends here, because it gives no lines; the comparisons
    // below would otherwise have nothing to compare.
    ASSERT_FALSE(records.empty());
    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(QV_SOURCE_DIR "/examples/sample.kbt")));
    CRecordPageRenderer renderer(tmpl, 0);
    // One sheet for each record, so that sheet i can be compared with line i of the data.
    ASSERT_EQ(renderer.GetSheetCount(), static_cast<int>(records.size()));
    for (int i = 0; i < renderer.GetSheetCount(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        QImage image;
        ASSERT_TRUE(renderer.RenderSheet(i, image));
        // The reader's view only points into these pixels, so the grey image must outlive the
        // call. The row stride is passed along because Qt pads each row to a multiple of four
        // bytes.
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        ZXing::DecodeHints hints;
        hints.setTryHarder(true);
        const ZXing::Results results = ZXing::ReadBarcodes(
            ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                             static_cast<int>(gray.bytesPerLine())),
            hints);
        // Fresh for each sheet: a symbol that is not found leaves its string empty and fails the
        // comparison, instead of passing on the previous sheet's text.
        std::string strCode128, strQr;
        for (const ZXing::Result& r : results) {
            if (r.format() == ZXing::BarcodeFormat::Code128)
                strCode128 = ZXing::TextUtfEncoding::ToUtf8(r.text());
            else if (r.format() == ZXing::BarcodeFormat::QRCode)
                strQr = ZXing::TextUtfEncoding::ToUtf8(r.text());
        }
        EXPECT_EQ(strCode128, records[static_cast<std::size_t>(i)].second);
        EXPECT_EQ(strQr, records[static_cast<std::size_t>(i)].first);
    }
    renderer.SetSheet(-1);
}

// A new barcode shape from the page factory takes the page's symbology.
TEST(BarcodeSample, PageFactoryMakesTheBarcodeShape)
{
    CExtTabModelManager tmpl;
    CFOTabPageModel* pPage = tmpl.NewPage(u"Page");
    ASSERT_NE(pPage, nullptr);
    CFODrawShape* pShape = pPage->CreateShapeByType(CPXBarcodeShapeEx::kTypeId, CRect(10, 10, 300, 110));
    ASSERT_NE(pShape, nullptr);
    auto* pBarcode = dynamic_cast<CPXBarcodeShapeEx*>(pShape);
    ASSERT_NE(pBarcode, nullptr);
    // Id and zint number are separate: the id is the page's own setting, and the 20 below is the
    // zint number that belongs to it.
    EXPECT_EQ(pBarcode->GetRenderer().GetSymbologyId(), pPage->GetBarcodeSymbology());
    EXPECT_EQ(pBarcode->GetRenderer().GetSymbology(), 20);
    // This shape comes from CreateShapeByType() and the test releases it itself, unlike the shapes
    // made with AddNewShape() above.
    pShape->Release();
}

}  // namespace

// The template, page and e-form property records, written and read with their older formats.
#include "format/pxvalueformat.h"
#include "../support/u8text.h"
#include "manager/templatetext.h"
#include "page/extabmodel.h"
#include "property/foproperties.h"
#include "records/printertraymap.h"
#include "records/pxeformproperty.h"
#include "records/pxmodelpageproperty.h"
#include "records/pxtemplateproperty.h"
#include "support/foglobals.h"
#include "template_fixtures.h"

#include "archive.h"
#include "file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CString RecS(const char* utf8) { return CString::FromUtf8(utf8); }
LONG L(LONG n) { return n; }
constexpr LONG kMarker = 0x5EED;

std::vector<BYTE> WriteRecords(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return file.GetBytes();
}

void ReadRecords(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

// Reads a record, then checks that the marker written after it comes next.
template <class T>
void ReadRecord(const std::vector<BYTE>& bytes, T& record)
{
    ReadRecords(bytes, [&](CArchive& ar) {
        record.Serialize(ar);
        LONG marker = 0;
        ar >> marker;
        EXPECT_EQ(marker, kMarker) << "the record did not end where it should";
    });
}

// --- Template property

TEST(TemplateProperty, HeadOfTheFile)
{
    CPXTemplateProperty prop;
    const auto bytes = WriteRecords([&](CArchive& ar) { prop.Serialize(ar); });
    std::vector<BYTE> head = {0xFF, 0xFE, 0xFF, 0x09};
    for (char ch : std::string("Pellarion")) {
        head.push_back(static_cast<BYTE>(ch));
        head.push_back(0);
    }
    for (BYTE b : {0x00, 0x00, 0xD0, 0x41})
        head.push_back(b);
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    EXPECT_EQ(prop.m_fVersion, 26.0f);
}

TEST(TemplateProperty, Defaults)
{
    CPXTemplateProperty a, b;
    EXPECT_EQ(a.m_fVersion, 0.0f);
    EXPECT_EQ(a.DocGuid.GetLength(), 36);
    EXPECT_NE(a.DocGuid, b.DocGuid);
    EXPECT_EQ(a.DocAuthor, FOGetUserName());
    EXPECT_EQ(a.RecordsPerSheet, 1);
    EXPECT_EQ(a.BillingLastPage, 10);
    EXPECT_EQ(a.EFormLineColor, 0xAA8F88u);
    EXPECT_EQ(U8(a.m_strImageFormat), "TIFF");
    EXPECT_EQ(U8(a.RecordFilterLanguage), "VBScript");
    EXPECT_EQ(a.Snippets.GetCount(), 5);

    ASSERT_NE(a.GetPageModel(), nullptr);
    FOPPropertyValue value;
    ASSERT_TRUE(a.GetPageModel()->GetFormProperties()->GetPropValue(value, 2051));
    EXPECT_EQ(value.m_crValue, 0xFFFFFFu);
    ASSERT_TRUE(a.GetPageModel()->GetFormProperties()->GetPropValue(value, 2012));
    EXPECT_FALSE(value.m_bValue);
    ASSERT_TRUE(a.GetPageModel()->GetFormProperties()->GetPropValue(value, 2008));
    EXPECT_FALSE(value.m_bValue);
}

TEST(TemplateProperty, RoundTripKeepsStoredFieldsOnly)
{
    CPXTemplateProperty prop;
    prop.DocTitle = RecS("Title");
    prop.DocCompany = RecS("Firm");
    prop.m_strBlankText = RecS("not stored");
    prop.OpenPasswordHash = RecS("ABCDEF");
    prop.OpenPasswordText = RecS("secret-open");
    prop.PermitPasswordText = RecS("secret-op");
    prop.m_strTextG = RecS("memory");
    prop.ShowCommentOnOpen = 0;
    prop.CommentText = RecS("Note");
    prop.CalibrateOffsetX = -1.25;
    prop.RecordsPerSheet = 4;
    prop.HistoryFields.Add(RecS("one"));
    prop.HistoryVariables.Add(RecS("two"));
    prop.SplitEveryPapers = 77;
    prop.CropMarkColor = 0x00112233;
    prop.AllowPrint = 0;
    prop.m_nPermissionFlags[10] = 0;
    prop.CurrentSnippet = 5;
    prop.Snippets.Add(new PostScriptSnippet(RecS("Mine"), RecS(""), RecS("page"), RecS(""), RecS("")));
    prop.RepeatCopies = 3;
    prop.m_nScriptSetting3 = 9;
    prop.SplitByField = 6;
    prop.SplitFieldName = RecS("H");
    prop.RecordFilterValues.AddTail(RecS("t"));
    const auto bytes = WriteRecords([&](CArchive& ar) {
        prop.Serialize(ar);
        ar << kMarker;
    });
    const std::string raw(bytes.begin(), bytes.end());
    const std::string secret = std::string("s\0e\0c\0r\0e\0t\0", 12);
    EXPECT_EQ(raw.find(secret), std::string::npos);

    CPXTemplateProperty read;
    read.RecordFilterValues.AddTail(RecS("stale"));
    ReadRecord(bytes, read);
    EXPECT_EQ(read.m_fVersion, 26.0f);
    EXPECT_EQ(read.DocGuid, prop.DocGuid);
    EXPECT_EQ(U8(read.DocTitle), "Title");
    EXPECT_EQ(U8(read.DocCompany), "Firm");
    EXPECT_EQ(U8(read.m_strBlankText), "");
    EXPECT_EQ(U8(read.OpenPasswordHash), "ABCDEF");
    EXPECT_EQ(U8(read.OpenPasswordText), "");
    EXPECT_EQ(U8(read.PermitPasswordText), "");
    EXPECT_EQ(U8(read.m_strTextG), "");
    EXPECT_EQ(read.ShowCommentOnOpen, 0);
    EXPECT_EQ(U8(read.CommentText), "Note");
    EXPECT_EQ(read.CalibrateOffsetX, -1.25);
    EXPECT_EQ(read.RecordsPerSheet, 4);
    ASSERT_EQ(read.HistoryFields.GetSize(), 1);
    EXPECT_EQ(U8(read.HistoryVariables[0]), "two");
    EXPECT_EQ(read.SplitEveryPapers, 77);
    EXPECT_EQ(read.CropMarkColor, 0x00112233u);
    EXPECT_EQ(read.AllowPrint, 0);
    EXPECT_EQ(read.AllowPreview, 1);
    EXPECT_EQ(read.m_nPermissionFlags[10], 0);
    EXPECT_EQ(read.CurrentSnippet, 5);
    ASSERT_EQ(read.Snippets.GetCount(), 6);
    EXPECT_EQ(U8(read.Snippets.GetAt(5)->m_strPageText), "page");
    EXPECT_EQ(read.RepeatCopies, 3);
    EXPECT_EQ(read.m_nScriptSetting3, 9);
    EXPECT_EQ(read.SplitByField, 6);
    EXPECT_EQ(U8(read.SplitFieldName), "H");
    ASSERT_EQ(read.RecordFilterValues.GetCount(), 1);
    EXPECT_EQ(U8(read.RecordFilterValues.GetHead()), "t");
}

// A template property record of an older version (see WriteTemplateHead), then the marker.
std::vector<BYTE> OldHead(float v, bool hugeList = false)
{
    return WriteRecords([&](CArchive& ar) {
        WriteTemplateHead(ar, v, hugeList);
        if (!hugeList)
            ar << kMarker;
    });
}

TEST(TemplateProperty, OlderVersionsKeepTheirDefaults)
{
    const float versions[] = {5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 12.0f, 13.0f, 17.0f,
                              18.0f, 21.5f, 22.0f, 24.0f, 25.0f, 25.5f, 26.0f};
    for (float v : versions) {
        SCOPED_TRACE(v);
        CPXTemplateProperty p;
        p.SplitByField = 7;
        p.SplitFieldName = RecS("preset");
        ReadRecord(OldHead(v), p);
        EXPECT_EQ(p.m_fVersion, v);
        EXPECT_EQ(U8(p.DocAuthor), "author");
        EXPECT_EQ(U8(p.DocGuid), "guid");
        EXPECT_EQ(U8(p.m_strBlankText), "blank");
        EXPECT_EQ(p.OpenPasswordOn, 1);
        EXPECT_EQ(p.PrintCopies, 13);
        EXPECT_EQ(p.PageCount, 14);
        EXPECT_EQ(p.CalibrateOffsetY, 2.5);
        EXPECT_EQ(p.CropMarkStyle, 15);
        EXPECT_EQ(p.RecordsPerSheet, 3);
        EXPECT_EQ(p.m_nSettingG, 16);
        EXPECT_EQ(U8(p.DocCompany), "company");
        // Items from the version that introduced them; the defaults otherwise.
        EXPECT_EQ(p.ShowCommentOnOpen, v > 25.0f ? 0 : 1);
        EXPECT_EQ(U8(p.CommentText), v > 25.0f ? "note" : "");
        EXPECT_EQ(p.CropMarkWidth, v > 24.0f ? 6.5 : 5.0);
        EXPECT_EQ(p.CropMarkHeight, v > 24.0f ? 7.5 : 3.0);
        EXPECT_EQ(p.BillingLastPage, v > 5.0f ? 4 : 10);
        EXPECT_EQ(p.HistoryFields.GetSize(), v > 6.0f ? 1 : 0);
        EXPECT_EQ(p.HistoryVariables.GetSize(), v > 12.0f ? 2 : 0);
        EXPECT_EQ(p.RepeatPriority[0], v >= 9.0f ? 30 : 2);
        EXPECT_EQ(p.SplitPrintOn, v >= 24.0f ? 36 : 0);
        EXPECT_EQ(p.CropMarkGap, v >= 9.0f ? 9.5 : 3.0);
        EXPECT_EQ(p.CropMarkColor, v >= 9.0f ? 0x123456u : 255u);
        EXPECT_EQ(p.SplitEveryRecords, v >= 10.0f ? 500 : 1000);
        EXPECT_EQ(U8(p.m_strTextB), v >= 11.0f ? "textB" : "");
        EXPECT_EQ(U8(p.PermitPasswordHash), v >= 12.0f ? "OPHASH" : "");
        EXPECT_EQ(p.AllowDataCenter, v >= 12.0f ? 0 : 1);
        EXPECT_EQ(p.m_nPermissionFlags[9], v >= 12.0f ? 0 : 1);
        EXPECT_EQ(p.m_nPermissionFlags[10], v >= 14.0f ? 0 : 1);
        EXPECT_EQ(p.EFormBackColor, v >= 14.0f ? 0x222222u : 0xFFE4DDu);
        EXPECT_EQ(U8(p.m_strWebText), v >= 17.0f ? "wt" : "");
        EXPECT_EQ(p.m_nImageWidth, v >= 17.0f ? 300 : 144);
        EXPECT_EQ(p.CurrentSnippet, v >= 18.0f ? 2 : 0);
        EXPECT_EQ(p.Snippets.GetCount(), v >= 18.0f ? 6 : 5);
        EXPECT_EQ(p.RepeatCopies, v >= 19.0f ? 4 : 1);
        EXPECT_EQ(p.RecordFilterMode, v >= 21.0f ? 1 : 0);
        EXPECT_EQ(U8(p.RecordFilterLanguage), v >= 21.0f ? "JScript" : "VBScript");
        // Before version 22 these two are reset, whatever they held.
        EXPECT_EQ(p.SplitByField, v >= 22.0f ? 9 : 0);
        EXPECT_EQ(U8(p.SplitFieldName), v >= 22.0f ? "textH" : "");
        EXPECT_EQ(U8(p.RecordFilterField), v >= 23.0f ? "textI" : "");
        EXPECT_EQ(p.RecordFilterValues.GetCount(), v >= 23.0f ? 1 : 0);
    }
}

TEST(TemplateProperty, BadRecordsFail)
{
    CPXTemplateProperty p;
    EXPECT_THROW(ReadRecords(OldHead(26.0f, true), [&](CArchive& ar) { p.Serialize(ar); }), CArchiveException);
    auto cut = OldHead(26.0f);
    cut.resize(cut.size() / 2);
    CPXTemplateProperty q;
    EXPECT_THROW(ReadRecords(cut, [&](CArchive& ar) { q.Serialize(ar); }), CArchiveException);
}

// --- Page property

std::vector<BYTE> OldPage(float v)
{
    return WriteRecords([&](CArchive& ar) {
        ar << v << RecS("A") << RecS("B") << 1.0 << 2.0 << RecS("C");
        ar << 3.0 << 4.0 << 6.0;
        ar << 0.0 << 0.0 << RecS("") << RecS("") << RecS("");
        ar << L(1) << L(1) << L(0);
        if (v >= 4.0f) {
            ar << L(5) << L(6) << L(1) << L(7) << RecS("back.png") << L(4) << L(0) << L(1) << RecS("cond");
            ar << L(0) << L(8);
        }
        if (v >= 5.0f)
            ar << L(0) << L(0);
        if (v >= 6.0f)
            ar << L(1) << L(1) << L(1) << L(0);
        if (v >= 7.0f)
            ar << L(9) << L(10) << L(11);
        if (v >= 8.0f) {
            CPXValueFormat format;
            format.m_strPrefix = RecS("#");
            ar << L(1) << RecS("Amount");
            ar.WriteObject(&format);
        }
        if (v >= 9.0f)
            ar << L(12);
        if (v >= 10.0f)
            ar << static_cast<short>(3) << RecS("Tray 3");
        if (v >= 11.0f)
            ar << L(1);
        if (v >= 12.0f)
            ar << L(2);
        if (v >= 13.0f)
            ar << static_cast<short>(2) << static_cast<short>(9) << static_cast<short>(2970)
               << static_cast<short>(2100) << RecS("A4");
        if (v >= 14.0f)
            ar << L(5) << L(6);
        if (v >= 15.0f)
            ar << L(600) << L(601) << RecS("TIFF") << RecS("E") << RecS("out");
        ar << kMarker;
    });
}

TEST(PageProperty, OlderVersions)
{
    for (float v : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f}) {
        SCOPED_TRACE(v);
        CPXModelPageProperty p;
        p.m_nPageSettingM = 42;
        ReadRecord(OldPage(v), p);
        EXPECT_EQ(p.m_fVersion, v);
        EXPECT_EQ(U8(p.m_strPageTextC), "C");
        EXPECT_EQ(p.m_dCornerRadius, 6.0);
        EXPECT_EQ(p.m_bFooterBand, 1);
        EXPECT_EQ(p.m_bPrintBackground, 0);
        EXPECT_EQ(p.BackgroundLayout, v >= 4.0f ? 7 : 2);
        EXPECT_EQ(U8(p.m_strBackgroundFile), v >= 4.0f ? "back.png" : "");
        EXPECT_EQ(p.m_nLayoutMarkShape, v >= 4.0f ? 4 : 0);
        EXPECT_EQ(p.m_nConditionLanguage, v >= 4.0f ? 0 : 1);
        EXPECT_EQ(p.m_nConditionParam, v >= 4.0f ? 8 : 0);
        EXPECT_EQ(p.m_bOddStart, v >= 6.0f ? 1 : 0);
        EXPECT_EQ(p.BackgroundVAlign, v >= 7.0f ? 11 : 1);
        ASSERT_EQ(p.m_mapFieldFormats.GetCount(), v >= 8.0f ? 1 : 0);
        if (v >= 8.0f) {
            EXPECT_EQ(U8(p.GetFieldFormat(RecS("Amount"))->m_strPrefix), "#");
        }
        EXPECT_EQ(p.CellCentering, v >= 9.0f ? 12 : 0);
        // Older records give the paper fields stated values of their own.
        EXPECT_EQ(p.m_nPaperSource, v >= 10.0f ? 3 : -1);
        EXPECT_EQ(U8(p.m_strPaperSourceName), v >= 10.0f ? "Tray 3" : "Auto Select");
        EXPECT_EQ(p.RecordFileLists, v >= 11.0f ? 1 : 0);
        EXPECT_EQ(p.m_nPaperKind, v >= 12.0f ? 2 : 0);
        EXPECT_EQ(p.m_nOrientation, v >= 13.0f ? 2 : -1);
        EXPECT_EQ(p.m_nPaperSize, v >= 13.0f ? 9 : -1);
        EXPECT_EQ(p.m_nPaperLength, v >= 13.0f ? 2970 : -1);
        EXPECT_EQ(p.m_nPaperWidth, v >= 13.0f ? 2100 : -1);
        EXPECT_EQ(U8(p.m_strFormName), v >= 13.0f ? "A4" : "");
        EXPECT_EQ(p.m_nPageSettingL, v >= 14.0f ? 5 : 0);
        EXPECT_EQ(p.m_nPageSettingM, v >= 14.0f ? 6 : 1);
        EXPECT_EQ(p.m_nImageWidth, v >= 15.0f ? 600 : 300);
        EXPECT_EQ(U8(p.m_strAreaExportFolder), v >= 15.0f ? "out" : "");
    }
}

TEST(PageProperty, RoundTripWithFieldFormats)
{
    CPXModelPageProperty p;
    p.m_nPaperWidth = 2100;
    p.m_nPaperLength = 2970;
    p.m_strBackgroundFile = RecS("bg.jpg");
    auto* first = new CPXValueFormat;
    first->m_strPrefix = RecS("1");
    auto* second = new CPXValueFormat;
    second->m_strSuffix = RecS("2");
    p.SetFieldFormat(RecS("First"), first);
    p.SetFieldFormat(RecS("Second"), second);
    const auto bytes = WriteRecords([&](CArchive& ar) {
        p.Serialize(ar);
        ar << kMarker;
    });
    CPXModelPageProperty read;
    read.SetFieldFormat(RecS("Stale"), new CPXValueFormat);
    ReadRecord(bytes, read);
    EXPECT_EQ(read.m_fVersion, 15.0f);
    EXPECT_EQ(read.m_nPaperWidth, 2100);
    EXPECT_EQ(read.m_nPaperLength, 2970);
    EXPECT_EQ(U8(read.m_strBackgroundFile), "bg.jpg");
    EXPECT_EQ(read.m_mapFieldFormats.GetCount(), 2);
    ASSERT_NE(read.GetFieldFormat(RecS("First")), nullptr);
    EXPECT_EQ(U8(read.GetFieldFormat(RecS("First"))->m_strPrefix), "1");
    EXPECT_EQ(U8(read.GetFieldFormat(RecS("Second"))->m_strSuffix), "2");
    EXPECT_EQ(read.GetFieldFormat(RecS("Stale")), nullptr);
}

TEST(PageProperty, CopyHasItsOwnFormatsAndNoBackgroundFile)
{
    CPXModelPageProperty p;
    p.m_strBackgroundFile = RecS("bg.jpg");
    p.m_bBackgroundPicture = 1;
    p.m_strConditionScript = RecS("x > 1");
    auto* format = new CPXValueFormat;
    format->m_strPrefix = RecS("$");
    p.SetFieldFormat(RecS("Amount"), format);
    CPXModelPageProperty copy;
    copy.SetFieldFormat(RecS("Old"), new CPXValueFormat);
    copy.Copy(p);
    EXPECT_EQ(U8(copy.m_strBackgroundFile), "");
    EXPECT_EQ(copy.m_bBackgroundPicture, 1);
    EXPECT_EQ(U8(copy.m_strConditionScript), "x > 1");
    EXPECT_EQ(copy.m_mapFieldFormats.GetCount(), 1);
    ASSERT_NE(copy.GetFieldFormat(RecS("Amount")), nullptr);
    EXPECT_NE(copy.GetFieldFormat(RecS("Amount")), format);
    EXPECT_EQ(U8(copy.GetFieldFormat(RecS("Amount"))->m_strPrefix), "$");
    EXPECT_EQ(U8(p.m_strBackgroundFile), "bg.jpg");
}

// A page record of version 8 whose field formats come from the given writer.
void WritePageWithFormats(CArchive& ar, const std::function<void(CArchive&)>& formats)
{
    ar << 8.0f << RecS("") << RecS("") << 0.0 << 0.0 << RecS("") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << RecS("") << RecS("")
       << RecS("") << L(0) << L(0) << L(0);
    ar << L(0) << L(0) << L(0) << L(0) << RecS("") << L(0) << L(0) << L(0) << RecS("") << L(0) << L(0);
    ar << L(0) << L(0) << L(0) << L(0) << L(0) << L(0) << L(0) << L(0) << L(0);
    formats(ar);
}

std::vector<BYTE> PageWithFormats(const std::function<void(CArchive&)>& formats)
{
    return WriteRecords([&](CArchive& ar) {
        WritePageWithFormats(ar, formats);
        ar << kMarker;
    });
}

TEST(PageProperty, FieldFormatsReadSafely)
{
    CPXValueFormat a, b;
    a.m_strPrefix = RecS("a");
    b.m_strPrefix = RecS("b");
    // A name twice and a format back by reference under a second name: each entry owns a
    // format of its own.
    const auto shared = PageWithFormats([&](CArchive& ar) {
        ar << L(4) << RecS("X");
        ar.WriteObject(&a);
        ar << RecS("X");
        ar.WriteObject(&b);
        ar << RecS("Y");
        ar.WriteObject(&a);
        ar << RecS("Z");
        ar.WriteObject(&b);
    });
    CPXModelPageProperty p;
    ReadRecord(shared, p);
    EXPECT_EQ(p.m_mapFieldFormats.GetCount(), 3);
    EXPECT_EQ(U8(p.GetFieldFormat(RecS("X"))->m_strPrefix), "b");
    EXPECT_EQ(U8(p.GetFieldFormat(RecS("Y"))->m_strPrefix), "a");
    EXPECT_EQ(U8(p.GetFieldFormat(RecS("Z"))->m_strPrefix), "b");
    EXPECT_NE(p.GetFieldFormat(RecS("X")), p.GetFieldFormat(RecS("Z")));

    // The next page of the file refers to the format that "X" replaced, long deleted: it reads
    // as no format, never as the freed object.
    const auto later = WriteRecords([&](CArchive& ar) {
        WritePageWithFormats(ar, [&](CArchive& ar) {
            ar << L(2) << RecS("X");
            ar.WriteObject(&a);
            ar << RecS("X");
            ar.WriteObject(&b);
        });
        WritePageWithFormats(ar, [&](CArchive& ar) {
            ar << L(2) << RecS("Y");
            ar.WriteObject(&a);
            ar << RecS("Z");
            ar.WriteObject(&b);
        });
        ar << kMarker;
    });
    CPXModelPageProperty first, second;
    ReadRecords(later, [&](CArchive& ar) {
        first.Serialize(ar);
        second.Serialize(ar);
        LONG marker = 0;
        ar >> marker;
        EXPECT_EQ(marker, kMarker);
    });
    EXPECT_EQ(U8(first.GetFieldFormat(RecS("X"))->m_strPrefix), "b");
    EXPECT_EQ(second.GetFieldFormat(RecS("Y")), nullptr);
    ASSERT_NE(second.GetFieldFormat(RecS("Z")), nullptr);
    EXPECT_EQ(U8(second.GetFieldFormat(RecS("Z"))->m_strPrefix), "b");

    const auto wrongClass = PageWithFormats([](CArchive& ar) {
        CPXTextCutFormat cut;
        ar << L(1) << RecS("X");
        ar.WriteObject(&cut);
    });
    const auto hugeCount = PageWithFormats([](CArchive& ar) { ar << L(0x40000000); });
    const auto negativeCount = PageWithFormats([](CArchive& ar) { ar << L(-1); });
    for (const auto* bytes : {&wrongClass, &hugeCount, &negativeCount}) {
        CPXModelPageProperty q;
        EXPECT_THROW(ReadRecords(*bytes, [&](CArchive& ar) { q.Serialize(ar); }), CArchiveException);
    }
}

// --- E-form property and tray map

TEST(EFormProperty, RecordLayout)
{
    const auto fixture = WriteRecords([](CArchive& ar) {
        ar << L(1) << L(2) << RecS("B") << RecS("C") << RecS("D") << L(3) << L(4) << L(5) << L(6);
    });
    CPXEFormProperty p;
    p.m_strTextA = RecS("memory only");
    ReadRecords(fixture, [&](CArchive& ar) { p.Serialize(ar); });
    EXPECT_EQ(p.m_nSettingA, 2);
    EXPECT_EQ(U8(p.m_strTextD), "D");
    EXPECT_EQ(p.m_nSettingB, 3);
    EXPECT_EQ(p.m_nSettingE, 6);
    EXPECT_EQ(WriteRecords([&](CArchive& ar) { p.Serialize(ar); }), fixture);

    CPXEFormProperty d;
    EXPECT_EQ(d.m_nVersion, 1);
    EXPECT_EQ(d.m_nSettingB, -1);
    EXPECT_EQ(d.m_nSettingC, 1);
    EXPECT_EQ(d.m_nSettingD, 4);
    EXPECT_EQ(d.m_nSettingE, -1);
}

TEST(PrinterTrayMap, TrayForPaperKind)
{
    CPrinterTrayMap map(RecS("Office"));
    map.m_nTrayIndex[2] = 7;
    const struct {
        int kind;
        int tray;
    } cases[] = {{1, -1}, {3, 7}, {6, -1}, {0, -1}, {7, -1}, {-3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(map.GetTrayForPaper(c.kind), c.tray) << c.kind;
}

// --- Text helpers

TEST(TemplateText, RecordOffsetsAndSplitting)
{
    const struct {
        const char* name;
        const char* key;
        int offset;
    } names[] = {
        {"Total.#1", "Total", 1},     {"Total.#-2", "Total", -2},   {"Total", "Total", 0},
        {"Amount#2.", "Amount#2.", 0}, {"a.b.#3", "a.b", 3},         {"x.#", "x", 0},
        {"x.#+4", "x", 4},            {"x.#12ab", "x", 12},         {"a.#1#2", "a.#1#2", 0},
        {"a.#1.#2", "a.#1", 2},       {"x.#99999999999", "x", 2147483647},
        {"x.#-99999999999", "x", -2147483647 - 1},
    };
    for (const auto& n : names) {
        EXPECT_EQ(U8(StripRecordOffset(RecS(n.name))), n.key) << n.name;
        EXPECT_EQ(ParseRecordOffset(RecS(n.name)), n.offset) << n.name;
    }

    CStringArray parts;
    EXPECT_EQ(SplitString(RecS(""), parts, RecS(",")), 0);
    EXPECT_EQ(SplitString(RecS("a,b"), parts, RecS("")), 1);
    EXPECT_EQ(U8(parts[0]), "a,b");
    ASSERT_EQ(SplitString(RecS("a,,b,"), parts, RecS(",")), 4);
    EXPECT_EQ(U8(parts[1]), "");
    EXPECT_EQ(U8(parts[3]), "");
    ASSERT_EQ(SplitString(RecS("\r\na\r\nb"), parts, RecS("\r\n")), 3);
    EXPECT_EQ(U8(parts[2]), "b");

    const std::string id = U8(NewUuidString());
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(id[8], '-');
    EXPECT_EQ(id[14], '4');
    EXPECT_NE(id, U8(NewUuidString()));
}

}  // namespace

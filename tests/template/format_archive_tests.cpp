/*
 * Checks the stored form of CPXValueFormat and its sub-records against bytes written by hand.
 * WriteFormat turns a callback's output into bytes and ReadFormat feeds bytes to a callback, so a
 * test can pair the class's own Serialize with a hand-written counterpart on either side. Storing
 * is compared byte by byte for the current version 9, and loading is tried for versions 1 to 9.
 * The rest covers old cut records, damaged input and storing through a base class pointer.
 */
#include "format/pxvalueformat.h"

#include "archive.h"
#include "file.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the callback on a storing archive over a memory file and returns what arrived there.
std::vector<BYTE> WriteFormat(const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        fn(ar);
        // The archive buffers its output, so it is closed before the bytes are taken from the
        // file.
        ar.Close();
    }
    return file.GetBytes();
}

// Exceptions thrown while loading pass through to the caller, which the tests on damaged records
// depend on.
void ReadFormat(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& fn)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    fn(ar);
}

// Sends each hand-written number through the archive's LONG operator, so that it takes 32 bits
// whatever the literal's own type is.
LONG I(int v)
{
    return static_cast<LONG>(v);
}

// The sub-records of a value format up to the float record, as written by hand from the
// record layout.
void WriteCommonHead(CArchive& ar, int version, int kind)
{
    // Values in these records are mostly unlike the defaults, and often unlike their neighbours,
    // so that a field read from the wrong place shows up in the checks.
    ar << I(version) << I(kind);
    // cut record, version 3
    ar << I(3) << I(1) << I(0) << I(0) << I(0) << I(0) << I(1) << I(1) << I(0) << I(0) << I(0) << I(2)
       << CString(u"-") << I(0) << CString(u"0123456789.");
    // length record
    ar << CString(u"*") << I(1) << I(0) << I(6) << I(0) << I(7) << I(1) << I(8);
    // mask record
    ar << I(0) << I(0) << CString(u"_") << CString(u"##");
}

// Kept apart from the common head because, from version 4 on, the convert record stands between
// the two.
void WriteDateToFloat(CArchive& ar)
{
    ar << I(1) << I(2052) << CString(u"yyyy-MM-dd");                        // date
    ar << I(1) << I(2052) << CString(u"H:mm");                              // time
    ar << I(1) << I(1033) << CString(u"d/M/yy ") << CString(u"hh:mm tt");  // date-time
    ar << I(1) << I(1033) << I(1) << I(0) << I(3) << I(1);                 // integer: style, grouping, order
    ar << I(1) << I(1033) << I(2) << I(1) << I(0) << I(3);                 // float
}

TEST(ValueFormatArchive, StoresTheCurrentRecordLayout)
{
    CPXValueFormat format;
    format.m_nKind = CPXValueFormat::kindExchange;
    format.m_cut.m_bKeepFirst = 1;
    format.m_cut.m_nKeepFirstCount = 2;
    format.m_exchange.m_arrPatterns.Add(u"#");
    format.m_exchange.m_arrResults.Add(u"digit");
    // This third pattern has no matching result, so it must not be stored: the record below has a
    // pair count of 1.
    format.m_exchange.m_arrPatterns.Add(u"unpaired");
    format.m_exchange.m_strDefault = u"other";
    format.m_replace.m_arrSearch.Add(u"a");
    format.m_replace.m_arrReplace.Add(u"b");
    format.m_strPrefix = u"P";
    format.m_bEmptyStaysEmpty = 1;
    const std::vector<BYTE> stored = WriteFormat([&](CArchive& ar) { format.Serialize(ar); });
    EXPECT_EQ(format.m_nVersion, 9);

    const std::vector<BYTE> expected = WriteFormat([](CArchive& ar) {
        // The first number is the version, the second is the kind set above.
        ar << I(9) << I(9);
        ar << I(3) << I(1) << I(0) << I(0) << I(0) << I(0) << I(0) << I(0) << I(0) << I(0) << I(0) << I(2)
           << CString(u".0") << I(0) << CString(u"0123456789.");
        ar << CString(u"0") << I(0) << I(0) << I(0) << I(0) << I(0) << I(0) << I(0);
        ar << I(0) << I(0) << CString(u" ") << CString();
        ar << I(1) << I(0) << I(10) << I(0);                                  // convert
        ar << I(1) << I(2048) << CString(u"yyyy MM dd");                      // date
        ar << I(1) << I(2048) << CString(u"HH:mm:ss");                        // time
        ar << I(1) << I(2048) << CString(u"yyyy MM dd") << CString(u"HH:mm:ss");
        ar << I(1) << I(2048) << I(0) << I(1) << I(1) << I(1);                // integer
        ar << I(1) << I(2048) << I(0) << I(1) << I(1) << I(0);                // float
        ar << I(1) << CString(u"#") << CString(u"digit") << CString(u"other");  // only whole pairs
        ar << I(1) << CString(u"a") << CString(u"b");
        ar << I(0) << CString(u"VBScript") << CString(u"\"Value\"=\"[curValue]\"") << I(0);
        // The closing 1 is the empty-stays-empty flag, the last field of the record.
        ar << I(0) << CString(u"P") << CString() << I(0) << I(0) << I(1);
    });
    EXPECT_EQ(stored, expected);

    CPXValueFormat back;
    ReadFormat(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.m_nKind, CPXValueFormat::kindExchange);
    EXPECT_EQ(back.m_exchange.m_arrPatterns.GetSize(), 1);
    EXPECT_EQ(back.m_exchange.m_strDefault, CString(u"other"));
    // "7x" meets the pattern "#" and becomes "digit", while "x" meets none and becomes the default
    // "other". The prefix P is put before both.
    EXPECT_EQ(back.FormatValue(u"7x"), CString(u"Pdigit"));
    EXPECT_EQ(back.FormatValue(u"x"), CString(u"Pother"));
}

// Says which optional parts a record of the given version contains. The test uses the flags twice:
// to write the bytes and to choose between stored value and default in its checks.
struct VersionCase {
    int version;
    bool convert, exchange, exchangeDefault, replace, script, affixes, lines, emptyFlag;
};

class ValueFormatVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(ValueFormatVersions, ReadWhatTheRecordHas)
{
    const VersionCase& c = GetParam();
    // Optional parts stand in the middle of the record as well as at its end, so a reader has to
    // decide by version at each of them and cannot just stop early.
    const std::vector<BYTE> bytes = WriteFormat([&](CArchive& ar) {
        WriteCommonHead(ar, c.version, 1);
        if (c.convert)
            ar << I(1) << I(1) << I(16) << I(4);
        WriteDateToFloat(ar);
        if (c.exchange) {
            ar << I(1) << CString(u"@") << CString(u"letter");
            if (c.exchangeDefault)
                ar << CString(u"none");
        }
        if (c.replace)
            ar << I(1) << CString(u"x") << CString(u"y");
        if (c.script)
            ar << I(0) << CString(u"JScript") << CString(u"1+1") << I(1);
        if (c.affixes)
            ar << I(2) << CString(u"[") << CString(u"]");
        if (c.lines)
            ar << I(1) << I(1);
        if (c.emptyFlag)
            ar << I(1);
        // If Serialize read one field too many or too few, this number would not come back as
        // 12345.
        ar << I(12345);  // what follows the record
    });
    CPXValueFormat f;
    LONG after = 0;
    ReadFormat(bytes, [&](CArchive& ar) {
        f.Serialize(ar);
        ar >> after;
    });
    EXPECT_EQ(after, 12345);
    // Loading keeps the version that was read; storing, as the test above shows, leaves it at 9.
    EXPECT_EQ(f.m_nVersion, c.version);
    EXPECT_EQ(f.m_nKind, 1);
    EXPECT_EQ(f.m_cut.m_bKeepFirst, 1);
    EXPECT_EQ(f.m_cut.m_bRemove, 0);
    EXPECT_EQ(f.m_cut.m_bTrimLeft, 1);   // the remove flag stands before the trim flags
    EXPECT_EQ(f.m_cut.m_bTrimRight, 1);
    EXPECT_EQ(f.m_cut.m_nKeepFirstCount, 2);
    EXPECT_EQ(f.m_cut.m_strRemove, CString(u"-"));
    EXPECT_EQ(f.m_length.m_strPad, CString(u"*"));
    EXPECT_EQ(f.m_length.m_nWidth, 6);
    // The two reserved numbers of the length record are kept as read, 7 and 8, not dropped.
    EXPECT_EQ(f.m_length.m_nReservedA, 7);
    EXPECT_EQ(f.m_length.m_bPad, 1);
    EXPECT_EQ(f.m_length.m_nReservedB, 8);
    EXPECT_EQ(f.m_mask.m_strMask, CString(u"##"));
    // Without a convert record the base stays at its default of 10.
    EXPECT_EQ(f.m_convert.m_nBase, c.convert ? 16 : 10);
    EXPECT_EQ(f.m_date.m_nLocale, 2052);
    EXPECT_EQ(f.m_time.m_strPicture, CString(u"H:mm"));
    EXPECT_EQ(f.m_dateTime.m_strTimePicture, CString(u"hh:mm tt"));
    EXPECT_EQ(f.m_integer.m_nStyle, 1);    // style, grouping, order in that order
    EXPECT_EQ(f.m_integer.m_nGrouping, 0);
    EXPECT_EQ(f.m_integer.m_nNegativeOrder, 3);
    EXPECT_EQ(f.m_float.m_nStyle, 2);
    EXPECT_EQ(f.m_float.m_nDecimalsCode, 3);
    EXPECT_EQ(f.m_exchange.m_arrPatterns.GetSize(), c.exchange ? 1 : 0);
    EXPECT_EQ(f.m_exchange.m_strDefault, CString(c.exchangeDefault ? u"none" : u""));
    EXPECT_EQ(f.m_replace.m_arrSearch.GetSize(), c.replace ? 1 : 0);
    EXPECT_EQ(f.m_script.m_strLanguage, CString(c.script ? u"JScript" : u"VBScript"));
    EXPECT_EQ(f.m_nMode, c.affixes ? 2 : 0);
    EXPECT_EQ(f.m_strPrefix, CString(c.affixes ? u"[" : u""));
    EXPECT_EQ(f.m_bTrimLines, c.lines ? 1 : 0);
    EXPECT_EQ(f.m_bEmptyStaysEmpty, c.emptyFlag ? 1 : 0);
}

// Each version adds one part to the one before: 2 the mode with prefix and suffix, 3 the line
// flags, 4 convert, 5 the empty flag, 6 exchange, 7 replace, 8 the exchange default and 9 the
// script.
INSTANTIATE_TEST_SUITE_P(All, ValueFormatVersions,
                         ::testing::Values(VersionCase{1, false, false, false, false, false, false, false, false},
                                           VersionCase{2, false, false, false, false, false, true, false, false},
                                           VersionCase{3, false, false, false, false, false, true, true, false},
                                           VersionCase{4, true, false, false, false, false, true, true, false},
                                           VersionCase{5, true, false, false, false, false, true, true, true},
                                           VersionCase{6, true, true, false, false, false, true, true, true},
                                           VersionCase{7, true, true, false, true, false, true, true, true},
                                           VersionCase{8, true, true, true, true, false, true, true, true},
                                           VersionCase{9, true, true, true, true, true, true, true, true}));

TEST(ValueFormatArchive, OlderCutRecordsKeepTheirDefaults)
{
    for (int version : {1, 2}) {
        const std::vector<BYTE> bytes = WriteFormat([&](CArchive& ar) {
            ar << I(version);
            // The eleven numbers that both old versions share. Version 1 ends here and version 2
            // adds the text to remove, so the set of characters to keep stays at its default in
            // both.
            for (int i = 0; i < 11; ++i)
                ar << I(0);
            if (version >= 2)
                ar << CString(u"x");
        });
        CPXTextCutFormat cut;
        ReadFormat(bytes, [&](CArchive& ar) { cut.Serialize(ar); });
        EXPECT_EQ(cut.m_strRemove, CString(version >= 2 ? u"x" : u".0"));
        EXPECT_EQ(cut.m_strKeepSet, CString(u"0123456789."));
    }
}

TEST(ValueFormatArchive, TruncatedOrBadRecordsThrow)
{
    CPXValueFormat format;
    std::vector<BYTE> bytes = WriteFormat([&](CArchive& ar) { format.Serialize(ar); });
    // The record ends with a 32-bit number, so taking off three bytes leaves it incomplete and the
    // load must fail at the very last field.
    bytes.resize(bytes.size() - 3);
    CPXValueFormat back;
    EXPECT_THROW(ReadFormat(bytes, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);

    // a pair count far beyond what the archive holds
    const std::vector<BYTE> huge = WriteFormat([](CArchive& ar) { ar << I(0x7FFFFFFF) << CString(u"a"); });
    CPXValueReplaceFormat replace;
    EXPECT_THROW(ReadFormat(huge, [&](CArchive& ar) { replace.Serialize(ar); }), CArchiveException);
    // A negative count is refused with the same exception, and by the same object whose previous
    // load has just failed.
    const std::vector<BYTE> negative = WriteFormat([](CArchive& ar) { ar << I(-1); });
    EXPECT_THROW(ReadFormat(negative, [&](CArchive& ar) { replace.Serialize(ar); }), CArchiveException);
}

TEST(ValueFormatArchive, StoresAsAnObjectByClassName)
{
    CPXValueFormat format;
    format.m_strSuffix = u"!";
    // Stored through a CObject pointer, the object is preceded by its class information, from
    // which the load below creates the right class without being told it.
    const std::vector<BYTE> bytes = WriteFormat([&](CArchive& ar) { ar << static_cast<const CObject*>(&format); });
    CObject* pObject = nullptr;
    ReadFormat(bytes, [&](CArchive& ar) { ar >> pObject; });
    auto* pBack = dynamic_cast<CPXValueFormat*>(pObject);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->FormatValue(u"a"), CString(u"a!"));
    // The archive created this object while loading, and it is the caller who has to delete it.
    delete pObject;
}

}  // namespace

/*
 * Checks what CPXValueFormat::FormatValue makes of a raw string, and the two functions that
 * translate between locale names and locale ids. Most tests are rows of a table: a setup function
 * changes a default format, one test body formats the raw text, and the result is compared with
 * the expected text. The groups follow the steps a value passes through, with cut, length and mask
 * running in that order. Separate tests cover limits, side effects on the format, copying and the
 * settings that apply to the whole program, which are set back afterwards.
 */
#include "format/formatsupport.h"
#include "format/pxvalueformat.h"

#include "../support/scoped_restore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// One row: the name is for reports, and setup starts from a default format, so it names only the
// settings that matter to the case.
struct PipelineCase {
    const char* name;
    std::function<void(CPXValueFormat&)> setup;
    const char16_t* raw;
    const char16_t* expected;
};

// The test framework finds this by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const PipelineCase& c, std::ostream* os)
{
    *os << c.name;
}

class Pipeline : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(Pipeline, FormatsTheRawValue)
{
    const PipelineCase& c = GetParam();
    // A new format for each row, because formatting can itself change a setting, as the test of
    // the empty mask prompt shows.
    CPXValueFormat format;
    c.setup(format);
    EXPECT_EQ(format.FormatValue(c.raw), CString(c.expected));
}

// The angle brackets make visible whether a value went through to the last step or was returned
// early.
void Affixes(CPXValueFormat& f)
{
    f.m_strPrefix = u"<";
    f.m_strSuffix = u">";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, Pipeline,
    ::testing::Values(
        PipelineCase{"BracketTokenPassesUnchanged",
                     [](CPXValueFormat& f) {
                         // Three settings would each change the value, yet it comes back
                         // untouched: a text of more than two characters with both brackets in it
                         // skips formatting altogether. The brackets' order does not matter.
                         Affixes(f);
                         f.m_nMode = CPXValueFormat::modeUpper;
                         f.m_nKind = CPXValueFormat::kindInteger;
                     },
                     u"[Name]", u"[Name]"},
        PipelineCase{"BracketsInAnyOrderPass", [](CPXValueFormat& f) { Affixes(f); }, u"a]b[", u"a]b["},
        PipelineCase{"TwoCharacterBracketsAreFormatted", [](CPXValueFormat& f) { Affixes(f); }, u"[]", u"<[]>"},
        PipelineCase{"DefaultsKeepTheValue", [](CPXValueFormat& f) { Affixes(f); }, u"abc", u"<abc>"},
        PipelineCase{"KindWithoutSubFormatStillAppliesMode",
                     [](CPXValueFormat& f) {
                         // A kind with no sub-format leaves the text alone but does not end the
                         // work: abc becomes ABC by the mode, then <ABC> by the affixes.
                         f.m_nKind = 3;
                         f.m_nMode = CPXValueFormat::modeUpper;
                         Affixes(f);
                     },
                     u"abc", u"<ABC>"},
        PipelineCase{"UnknownKindStillTrimsLines",
                     [](CPXValueFormat& f) {
                         f.m_nKind = 12;
                         f.m_bTrimLines = 1;
                     },
                     u" a ", u"a"},
        PipelineCase{"KindFourIsNoSubFormat",
                     [](CPXValueFormat& f) {
                         f.m_nKind = 4;
                         f.m_nMode = CPXValueFormat::modeLower;
                     },
                     u"AbC", u"abc"},
        PipelineCase{"AmountReadsTheRawValueNotTheCut",
                     [](CPXValueFormat& f) {
                         // The cut alone would leave "12". The words still say 1234.5, so this
                         // mode goes back to the raw value and ignores the earlier steps.
                         f.m_cut.m_bKeepFirst = 1;
                         f.m_cut.m_nKeepFirstCount = 2;
                         f.m_nMode = CPXValueFormat::modeAmountInWords;
                     },
                     u"1234.5", u"SAY US DOLLARS ONE THOUSAND AND TWO HUNDRED AND THIRTY FOUR AND CENTS FIFTY"},
        PipelineCase{"AmountOfTextIsZero", [](CPXValueFormat& f) { f.m_nMode = CPXValueFormat::modeAmountInWords; },
                     u"abc", u"SAY US DOLLARS ZERO ONLY"},
        PipelineCase{"NegativeAmountKeepsItsSignInWords",
                     [](CPXValueFormat& f) { f.m_nMode = CPXValueFormat::modeAmountInWords; }, u"-12.5",
                     u"SAY US DOLLARS MINUS TWELVE AND CENTS FIFTY"},
        PipelineCase{"AmountRoundedToZeroHasNoSign",
                     [](CPXValueFormat& f) { f.m_nMode = CPXValueFormat::modeAmountInWords; }, u"-0.001",
                     u"SAY US DOLLARS ZERO ONLY"},
        PipelineCase{"UpperCase", [](CPXValueFormat& f) { f.m_nMode = CPXValueFormat::modeUpper; }, u"straße é",
                     u"STRAßE É"},
        PipelineCase{"RemoveEmptyLines", [](CPXValueFormat& f) { f.m_bRemoveEmptyLines = 1; },
                     u"a\r\n \r\n\r\nb", u"a\r\nb"},
        PipelineCase{"RemoveEmptyLinesKeepsTheLastPiece", [](CPXValueFormat& f) { f.m_bRemoveEmptyLines = 1; },
                     u"a\r\n  ", u"a\r\n  "},
        PipelineCase{"RemoveEmptyLinesCountsATabAsContent", [](CPXValueFormat& f) { f.m_bRemoveEmptyLines = 1; },
                     u"\t\r\nx", u"\t\r\nx"},
        PipelineCase{"TrimLines", [](CPXValueFormat& f) { f.m_bTrimLines = 1; }, u"\r\n  x  \r\ny ", u"x\r\ny"},
        PipelineCase{"TrimLinesKeepsInnerEmptyLines", [](CPXValueFormat& f) { f.m_bTrimLines = 1; },
                     u"a\n\n b\n", u"a\r\n\r\nb\r\n"},
        PipelineCase{"TrimLinesOfOneLine", [](CPXValueFormat& f) { f.m_bTrimLines = 1; }, u" x ", u"x"},
        PipelineCase{"EmptyStaysEmpty",
                     [](CPXValueFormat& f) {
                         // Three spaces count as empty once the spaces are taken out, so the
                         // result is an empty string without prefix or suffix.
                         f.m_bEmptyStaysEmpty = 1;
                         Affixes(f);
                     },
                     u"   ", u""},
        PipelineCase{"EmptyGetsAffixesWithoutTheFlag", [](CPXValueFormat& f) { Affixes(f); }, u"   ", u"<   >"},
        // Judged on the raw value with its spaces taken out, not on what the steps made of it.
        PipelineCase{"EmptiedByTheCutKeepsItsAffixes",
                     [](CPXValueFormat& f) {
                         Affixes(f);
                         f.m_bEmptyStaysEmpty = 1;
                         // The count is left at its default, which keeps nothing of "x". The raw
                         // value was not empty, so the affixes remain around the emptied text.
                         f.m_cut.m_bKeepFirst = 1;
                     },
                     u"x", u"<>"},
        PipelineCase{"ATabIsNotEmpty",
                     [](CPXValueFormat& f) {
                         Affixes(f);
                         // Only spaces are taken out for the empty test; a tab counts as content
                         // and gets its affixes.
                         f.m_bEmptyStaysEmpty = 1;
                     },
                     u"\t", u"<\t>"}));

// With the default text to remove, removal works on zero decimals at the end: 7.000 gives 7, but
// 7.010 stays whole. Keeping the trailing run skips what follows the last wanted character and
// stops at the first unwanted one before it, so "1,234.50 USD" gives 234.50, cut off at the comma.
INSTANTIATE_TEST_SUITE_P(
    Cut, Pipeline,
    ::testing::Values(
        PipelineCase{"TrimBothSides",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bTrimLeft = 1;
                         f.m_cut.m_bTrimRight = 1;
                     },
                     u"  a b  ", u"a b"},
        PipelineCase{"DropFirstMoreThanTheLength",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bDropFirst = 1;
                         // A count beyond the length empties the text and is no error.
                         f.m_cut.m_nDropFirstCount = 10;
                     },
                     u"abcd", u""},
        PipelineCase{"DropFirstAndLast",
                     [](CPXValueFormat& f) {
                         // Both ends are shortened: abcdef loses a, then e and f, and bcd is left.
                         f.m_cut.m_bDropFirst = 1;
                         f.m_cut.m_nDropFirstCount = 1;
                         f.m_cut.m_bDropLast = 1;
                         f.m_cut.m_nDropLastCount = 2;
                     },
                     u"abcdef", u"bcd"},
        PipelineCase{"DropComesBeforeKeep",
                     [](CPXValueFormat& f) {
                         // abcd first loses one character and becomes bcd, and then the first two
                         // are kept: bc. The other order would give b.
                         f.m_cut.m_bDropFirst = 1;
                         f.m_cut.m_nDropFirstCount = 1;
                         f.m_cut.m_bKeepFirst = 1;
                         f.m_cut.m_nKeepFirstCount = 2;
                     },
                     u"abcd", u"bc"},
        PipelineCase{"KeepFirstZero",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bKeepFirst = 1;
                         // The flag decides whether to keep, the count how much; with the flag
                         // set, 0 means nothing is kept.
                         f.m_cut.m_nKeepFirstCount = 0;
                     },
                     u"abcd", u""},
        PipelineCase{"KeepLast",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bKeepLast = 1;
                         f.m_cut.m_nKeepLastCount = 3;
                     },
                     u"abcdef", u"def"},
        PipelineCase{"RemoveZeroDecimals", [](CPXValueFormat& f) { f.m_cut.m_bRemove = 1; }, u"7.000", u"7"},
        PipelineCase{"RemoveZeroDecimalsAfterABarePoint", [](CPXValueFormat& f) { f.m_cut.m_bRemove = 1; }, u"12.",
                     u"12"},
        PipelineCase{"RemoveKeepsRealDecimals", [](CPXValueFormat& f) { f.m_cut.m_bRemove = 1; }, u"7.010", u"7.010"},
        PipelineCase{"RemoveWithoutPoint", [](CPXValueFormat& f) { f.m_cut.m_bRemove = 1; }, u"7", u"7"},
        PipelineCase{"RemoveZeroDecimalsAfterTheLastPoint", [](CPXValueFormat& f) { f.m_cut.m_bRemove = 1; },
                     u"1.5.00", u"1.5"},
        PipelineCase{"RemoveAText",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bRemove = 1;
                         // Matches are taken from the left without overlap: in aaabaa the first
                         // two letters go, a and b stay, and the last two go.
                         f.m_cut.m_strRemove = u"aa";
                     },
                     u"aaabaa", u"ab"},
        PipelineCase{"KeepTrailingNumber", [](CPXValueFormat& f) { f.m_cut.m_bKeepTrailing = 1; },
                     u"Total: 1,234.50 USD", u"234.50"},
        PipelineCase{"KeepTrailingOfItsOwnSet",
                     [](CPXValueFormat& f) {
                         f.m_cut.m_bKeepTrailing = 1;
                         // Reading backwards, the two exclamation marks are skipped, bab is
                         // collected, and x ends the run, so the earlier ab is not reached.
                         f.m_cut.m_strKeepSet = u"ab";
                     },
                     u"abxbab!!", u"bab"},
        PipelineCase{"KeepTrailingWithoutMatch", [](CPXValueFormat& f) { f.m_cut.m_bKeepTrailing = 1; }, u"abc",
                     u""}));

// Sets up padding to a width counted in columns. Side 0 puts the padding before the text and side
// 1 after it.
void Pad(CPXValueFormat& f, const char16_t* pad, int width, int side)
{
    f.m_length.m_bPad = 1;
    f.m_length.m_strPad = pad;
    f.m_length.m_nWidth = width;
    f.m_length.m_nPadSide = side;
}

// The padding text is added whole until the width is reached, so it can overshoot: 123 padded with
// ab to 6 goes from 3 to 5 to 7 columns. Ideographs and full-width characters count two columns
// each, so the two in the fifth row already fill 4 of 6 and need just two zeros.
INSTANTIATE_TEST_SUITE_P(
    Length, Pipeline,
    ::testing::Values(PipelineCase{"PadLeft", [](CPXValueFormat& f) { Pad(f, u"0", 6, 0); }, u"123", u"000123"},
                      PipelineCase{"PadRight", [](CPXValueFormat& f) { Pad(f, u"*", 5, 1); }, u"123", u"123**"},
                      PipelineCase{"PadTextIsAddedWhole", [](CPXValueFormat& f) { Pad(f, u"ab", 6, 0); }, u"123",
                                   u"abab123"},
                      PipelineCase{"IdeographsCountTwoColumns", [](CPXValueFormat& f) { Pad(f, u"0", 6, 0); },
                                   u"中文", u"00中文"},
                      PipelineCase{"FullWidthPadCountsTwo", [](CPXValueFormat& f) { Pad(f, u"０", 5, 0); }, u"1",
                                   u"００1"},
                      PipelineCase{"WiderTextIsNotShortened", [](CPXValueFormat& f) { Pad(f, u"0", 2, 0); },
                                   u"1234", u"1234"},
                      PipelineCase{"EmptyPadAddsNothing", [](CPXValueFormat& f) { Pad(f, u"", 6, 0); }, u"12",
                                   u"12"},
                      PipelineCase{"KeepLastBeforePadding",
                                   [](CPXValueFormat& f) {
                                       // Shortening comes before padding: 12345 becomes 45, then
                                       // 0045. Padding first would have added nothing, as the text
                                       // was already wider than 4.
                                       f.m_length.m_bKeepLast = 1;
                                       f.m_length.m_nKeepLastCount = 2;
                                       Pad(f, u"0", 4, 0);
                                   },
                                   u"12345", u"0045"}));

// Switches the mask on as well as setting it, so a case that wants it off has to clear the flag
// afterwards.
void Mask(CPXValueFormat& f, const char16_t* mask, const char16_t* prompt)
{
    f.m_mask.m_bEnabled = 1;
    f.m_mask.m_strMask = mask;
    f.m_mask.m_strPrompt = prompt;
}

// Input fills the mask's positions from the left, and literals are supplied by the mask, not taken
// from the input. In 123-4567 the hyphen therefore meets a digit position, ends the input there,
// and the rest shows prompts. A space is different: it shows the prompt for its own position and
// the input goes on. A prompt longer than one character is not used; the underscore appears
// instead.
INSTANTIATE_TEST_SUITE_P(
    Mask, Pipeline,
    ::testing::Values(
        PipelineCase{"FillsInputPositions", [](CPXValueFormat& f) { Mask(f, u"###-####", u"_"); }, u"1234567",
                     u"123-4567"},
        PipelineCase{"LiteralsInTheTextDoNotFit", [](CPXValueFormat& f) { Mask(f, u"###-####", u"_"); }, u"123-4567",
                     u"123-____"},
        PipelineCase{"PhoneMask", [](CPXValueFormat& f) { Mask(f, u"(##) ##-##", u" "); }, u"123456", u"(12) 34-56"},
        PipelineCase{"PromptsShowUnfilledPositions", [](CPXValueFormat& f) { Mask(f, u"(##) ##-##", u"_"); }, u"12",
                     u"(12) __-__"},
        PipelineCase{"LowerCaseLetters", [](CPXValueFormat& f) { Mask(f, u"LLL", u"_"); }, u"ABC", u"abc"},
        PipelineCase{"UpperCaseLetters", [](CPXValueFormat& f) { Mask(f, u"UUU", u"_"); }, u"abc", u"ABC"},
        PipelineCase{"InputEndsAtTheFirstMisfit", [](CPXValueFormat& f) { Mask(f, u"###", u"_"); }, u"12a", u"12_"},
        PipelineCase{"EscapedMaskCharactersAreLiterals", [](CPXValueFormat& f) { Mask(f, u"\\#\\##", u"_"); }, u"5",
                     u"##5"},
        PipelineCase{"TrailingBackslashIsIgnored", [](CPXValueFormat& f) { Mask(f, u"##\\", u"_"); }, u"12", u"12"},
        PipelineCase{"ASpaceShowsThePrompt", [](CPXValueFormat& f) { Mask(f, u"###", u"*"); }, u"1 3", u"1*3"},
        PipelineCase{"LongPromptKeepsTheUnderscore", [](CPXValueFormat& f) { Mask(f, u"###", u"ab"); }, u"1",
                     u"1__"},
        PipelineCase{"DisabledMaskChangesNothing",
                     [](CPXValueFormat& f) {
                         Mask(f, u"###", u"_");
                         f.m_mask.m_bEnabled = 0;
                     },
                     u"abc", u"abc"},
        PipelineCase{"CutThenLengthThenMask",
                     [](CPXValueFormat& f) {
                         // Trimming gives 12, padding makes it 0012, and the mask then has a digit
                         // for each position: 00-12. Without the padding in between, two positions
                         // would be left to the prompt.
                         f.m_cut.m_bTrimLeft = 1;
                         Pad(f, u"0", 4, 0);
                         Mask(f, u"##-##", u"_");
                     },
                     u"  12", u"00-12"}));

TEST(Pipeline, HugePadWidthStaysBounded)
{
    CPXValueFormat format;
    // The largest 32-bit int, far more padding than could sensibly be built.
    Pad(format, u"0", 2147483647, 0);
    const CString out = format.FormatValue(u"1");
    // The limit applies to the whole result, text included: one digit and 65535 zeros.
    EXPECT_EQ(out.GetLength(), 65536);
}

TEST(Pipeline, EmptyMaskPromptBecomesASpace)
{
    CPXValueFormat format;
    Mask(format, u"##", u"");
    EXPECT_EQ(format.FormatValue(u"1"), CString(u"1 "));
    // Formatting wrote the replacement back into the format, so the setting itself is a space from
    // now on.
    EXPECT_EQ(format.m_mask.m_strPrompt, CString(u" "));
}

TEST(Pipeline, ChineseAmountsUnderLanguage2052)
{
    // The language applies to the whole program, and the English amounts in the tables above
    // depend on it, so it is set back at the end of the test. The checks are EXPECTs, so a failing
    // one still lets that line run.
    SetUiLanguage(2052);
    CPXValueFormat format;
    format.m_nMode = CPXValueFormat::modeAmountInWords;
    EXPECT_EQ(format.FormatValue(u"-12.5"), CString(u"负壹拾贰元伍角"));
    // The missing hundreds and tens of 1005 give a single zero sign between thousand and five.
    EXPECT_EQ(format.FormatValue(u"1005"), CString(u"壹仟零伍元整"));
    // The sign is dropped when the amount rounds to zero, as it is in English.
    EXPECT_EQ(format.FormatValue(u"-0.001"), CString(u"零元整"));
    SetUiLanguage(1252);
}

TEST(Pipeline, CopyTakesEverySetting)
{
    CPXValueFormat a;
    a.m_nKind = CPXValueFormat::kindReplace;
    a.m_replace.m_arrSearch.Add(u"a");
    a.m_replace.m_arrReplace.Add(u"b");
    a.m_strPrefix = u"(";
    a.m_bTrimLines = 1;
    CPXValueFormat b;
    // The target starts with a pair of its own, so the test notices if Copy adds to the lists
    // instead of replacing them.
    b.m_replace.m_arrSearch.Add(u"x");
    b.m_replace.m_arrReplace.Add(u"y");
    b.Copy(a);
    // The pair a to b turns " axa " into " bxb ", trimming gives bxb, and the prefix comes last.
    // Had the old pair survived, the x would have become y.
    EXPECT_EQ(b.FormatValue(u" axa "), CString(u"(bxb"));
}

// The system's locale names as the environment gives them, to the locale ids the formats know.
TEST(Pipeline, LocaleNamesGiveTheirLocaleIds)
{
    // What follows a dot or an at sign, the encoding or modifier, does not affect the id. A known
    // language with a territory that has no row of its own falls back to that language's usual id,
    // so es_MX gives 3082 like es_ES. An unknown language gives 1033, and so does an empty name.
    const std::pair<const char*, DWORD> cases[] = {
        {"de_AT.UTF-8", 3079}, {"de_DE@euro", 1031}, {"zh_TW.Big5", 1028}, {"zh_SG", 4100}, {"fr_CA.UTF-8", 1036},
        {"ja", 1041},          {"it_IT.UTF-8", 1040}, {"pt_BR.UTF-8", 1046}, {"sv_SE.UTF-8", 1033}, {"C.UTF-8", 1033},   {"POSIX", 1033}, {"", 1033},
        {"en_GB.UTF-8", 2057}, {"en_AU", 3081},       {"en_CA", 4105},       {"en_NZ", 5129},       {"en_IE", 1033},
        {"zh_CN.UTF-8", 2052}, {"zh_HK", 3076},       {"zh_MO", 5124},       {"ja_JP.eucJP", 1041}, {"ko_KR.UTF-8", 1042},
        {"ko", 1042},          {"ru_RU.KOI8-R", 1049}, {"ru_UA", 1049},      {"fr_FR", 1036},       {"fr_BE", 2060},
        {"es_ES.UTF-8", 3082}, {"es_MX", 3082},       {"nl_NL", 1043},       {"nl_BE", 2067},       {"pt_PT", 2070},
        {"ar_SA.UTF-8", 1025}, {"ar_EG", 1025},       {"de_CH", 1031},
    };
    for (const auto& [name, lcid] : cases)
        EXPECT_EQ(LocaleIdFromName(name), lcid) << name;
    // A null name is allowed and gives the same fallback as an empty one.
    EXPECT_EQ(LocaleIdFromName(nullptr), 1033u);
}

// And back: the name a locale id is written with; the user's default stands for 0 and the
// neutral ids; an id no name gives has none.
TEST(Pipeline, LocaleIdsGiveTheirNames)
{
    // Fixes the user's default at 1041 for this test, so that the rows for 0, 0x0400 and 0x0800
    // expect ja_JP on whatever machine it runs.
    ScopedRestore<DWORD> locale(&GetDefaultLocale, &SetDefaultLocale, 1041u);
    // The mapping back is not one to one: 1034 and 3082 both give es_ES. The rows with a null name
    // are ids for which a null pointer must come back, not an empty string.
    const std::pair<DWORD, const char*> cases[] = {
        {1033, "en_US"}, {2057, "en_GB"}, {2052, "zh_CN"}, {1028, "zh_TW"}, {3076, "zh_HK"}, {1042, "ko_KR"},
        {1049, "ru_RU"}, {3079, "de_AT"}, {2060, "fr_BE"}, {3082, "es_ES"}, {1034, "es_ES"}, {2067, "nl_BE"},
        {1046, "pt_BR"}, {2070, "pt_PT"}, {1025, "ar_SA"}, {0, "ja_JP"},   {0x0400, "ja_JP"}, {0x0800, "ja_JP"},
        {1053, nullptr}, {1, nullptr},
    };
    for (const auto& [lcid, name] : cases) {
        const char* pszName = LocaleNameOfId(lcid);
        EXPECT_EQ(std::string(pszName ? pszName : "(none)"), std::string(name ? name : "(none)")) << lcid;
    }
}

}  // namespace

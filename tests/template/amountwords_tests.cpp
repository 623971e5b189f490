/*
 * Compares money amounts written out as English words and as Chinese capital numerals with exact
 * expected texts. The two amount suites share one row type, and a third suite puts a single group
 * of digits through the English wording with a flag for the lowest group. Each table row runs as a
 * test of its own, so a new case needs just a new row.
 */
#include "format/amountwords.h"

#include <gtest/gtest.h>

namespace {

// The pointers refer to string literals, so copies of a row stay valid for the whole run.
struct AmountCase {
    const char16_t* amount;
    const char16_t* expected;
};

class EnglishWords : public ::testing::TestWithParam<AmountCase> {};

TEST_P(EnglishWords, ReadAsABankAccepts)
{
    // Both sides are CString, so the texts are compared and not the pointers. The amount is added
    // to a failure message.
    EXPECT_EQ(AmountInEnglishWords(GetParam().amount), CString(GetParam().expected)) << CString(GetParam().amount);
}

// ONLY ends a text without cents. A single decimal digit counts as tenths, so 1.5 gives CENTS
// FIFTY. The last row has one digit more than the longest worded amount and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, EnglishWords,
    ::testing::Values(
        AmountCase{u"1234.50", u"SAY US DOLLARS ONE THOUSAND AND TWO HUNDRED AND THIRTY FOUR AND CENTS FIFTY"},
        AmountCase{u"100.00", u"SAY US DOLLARS ONE HUNDRED ONLY"},
        AmountCase{u"0.05", u"SAY US DOLLARS CENTS FIVE"},
        AmountCase{u"0.00", u"SAY US DOLLARS ZERO ONLY"},
        AmountCase{u"19.00", u"SAY US DOLLARS NINETEEN ONLY"},
        AmountCase{u"1000000.00", u"SAY US DOLLARS ONE MILLION ONLY"},
        AmountCase{u"1000005.00", u"SAY US DOLLARS ONE MILLION AND FIVE ONLY"},
        AmountCase{u"2000300.99", u"SAY US DOLLARS TWO MILLION AND THREE HUNDRED AND CENTS NINETY NINE"},
        AmountCase{u"1001001.00", u"SAY US DOLLARS ONE MILLION ONE THOUSAND AND ONE ONLY"},
        AmountCase{u"105.10", u"SAY US DOLLARS ONE HUNDRED AND FIVE AND CENTS TEN"},
        AmountCase{u"120000.00", u"SAY US DOLLARS ONE HUNDRED TWENTY THOUSAND ONLY"},
        AmountCase{u"-100.00", u"SAY US DOLLARS MINUS ONE HUNDRED ONLY"},
        AmountCase{u"1.5", u"SAY US DOLLARS ONE AND CENTS FIFTY"},
        AmountCase{u"99999999999999.99",
                   u"SAY US DOLLARS NINETY NINE TRILLION NINE HUNDRED NINETY NINE BILLION NINE HUNDRED NINETY NINE "
                   u"MILLION NINE HUNDRED NINETY NINE THOUSAND AND NINE HUNDRED AND NINETY NINE AND CENTS NINETY NINE"},
        AmountCase{u"100000000000000.00", u"100000000000000.00"}));

class ChineseCapitals : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ChineseCapitals, ReadAsABankAccepts)
{
    EXPECT_EQ(AmountInChineseCapitals(GetParam().amount), CString(GetParam().expected)) << CString(GetParam().amount);
}

// The closing 整 appears when there are no decimals. A gap inside the number is read as one 零, as
// in 1005 and 1.05, but 107000.53 has none before 伍角. The limit is one digit lower than in
// English.
INSTANTIATE_TEST_SUITE_P(
    Table, ChineseCapitals,
    ::testing::Values(AmountCase{u"1005.00", u"壹仟零伍元整"}, AmountCase{u"100010.00", u"壹拾万零壹拾元整"},
                      AmountCase{u"12.50", u"壹拾贰元伍角"}, AmountCase{u"0.50", u"伍角"},
                      AmountCase{u"1.05", u"壹元零伍分"}, AmountCase{u"0.05", u"伍分"},
                      AmountCase{u"0.00", u"零元整"}, AmountCase{u"20.00", u"贰拾元整"},
                      AmountCase{u"1680.32", u"壹仟陆佰捌拾元叁角贰分"},
                      AmountCase{u"107000.53", u"壹拾万柒仟元伍角叁分"},
                      AmountCase{u"10000000000.00", u"壹佰亿元整"}, AmountCase{u"100000001.00", u"壹亿零壹元整"},
                      AmountCase{u"1000010000.00", u"壹拾亿零壹万元整"},
                      AmountCase{u"1000000000000.00", u"壹万亿元整"},
                      AmountCase{u"9999999999999.99", u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
                      AmountCase{u"10000000000000.00", u"10000000000000.00"}));

struct GroupCase {
    const char16_t* group;
    bool lowest;
    const char16_t* expected;
};

class GroupWords : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupWords, Table)
{
    EXPECT_EQ(NumberInEnglishWords(GetParam().group, GetParam().lowest), CString(GetParam().expected));
}

// The flag decides the AND after the hundreds: 101 has it just in the lowest group. Zeros give an
// empty text, and of 1234 the last three digits are read.
INSTANTIATE_TEST_SUITE_P(Table, GroupWords,
                         ::testing::Values(GroupCase{u"000", true, u""}, GroupCase{u"7", true, u"SEVEN"},
                                           GroupCase{u"100", true, u"ONE HUNDRED"},
                                           GroupCase{u"101", true, u"ONE HUNDRED AND ONE"},
                                           GroupCase{u"101", false, u"ONE HUNDRED ONE"},
                                           GroupCase{u"40", false, u"FORTY"}, GroupCase{u"1234", true,
                                                                                       u"TWO HUNDRED AND THIRTY FOUR"}));

}  // namespace

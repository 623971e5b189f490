/*
 * Checks the input-mask engine by entering, inserting, deleting and reading back text. Tests with
 * a mask begin with Prepare, which gives the shared object m a new mask and an empty entry; later
 * calls build on each other until the next Prepare. Results are mostly read through InputText,
 * which shows literals, entered characters and prompts together. Positions count from 0 and
 * include the literals, and -1 means that there is no such position or that a text was refused.
 * Without a mask the engine is a plain list bounded by its maximum length.
 */
#include "format/fomaskdata.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

CString InputText(const CFOMaskData& m)
{
    CString out;
    m.GetInputText(out, 0, -1);
    return out;
}

class MaskEngine : public ::testing::Test {
protected:
    // ResetInput comes after SetMask so that the emptied entry belongs to the new mask and nothing
    // from an earlier case remains.
    void Prepare(const char16_t* mask)
    {
        m.ClearMask();
        m.SetPromptChar(u"_", 0);
        m.SetMask(mask);
        m.ResetInput();
    }
    CFOMaskData m;
};

TEST_F(MaskEngine, ParsesPositionsAndLiterals)
{
    // The backslash turns the # after it into a literal, so eight mask characters make seven
    // positions. Input goes to 1, 2 and 6; the rest are literals.
    Prepare(u"(##)\\#-A");
    EXPECT_EQ(m.m_arrMaskChars.GetSize(), 7);
    EXPECT_EQ(InputText(m), CString(u"(__)#-_"));
    EXPECT_EQ(m.IsLiteral(0), 1);
    EXPECT_EQ(m.IsLiteral(1), 0);
    EXPECT_EQ(m.IsLiteral(4), 1);
    EXPECT_EQ(m.NextInputPos(2), 6);
    EXPECT_EQ(m.NextInputPos(6), -1);
    EXPECT_EQ(m.PrevInputPos(6), 2);
    EXPECT_EQ(m.PrevInputPos(1), -1);
}

TEST_F(MaskEngine, SetPromptCharReplacesOnlyShownPrompts)
{
    Prepare(u"###");
    m.SetInputText(u"1", 0, 0);
    // A prompt of more than one character is refused. An empty one is accepted below and falls
    // back to the underscore.
    EXPECT_EQ(m.SetPromptChar(u"ab", 1), 0);
    EXPECT_EQ(m.SetPromptChar(u"*", 1), 1);
    EXPECT_EQ(InputText(m), CString(u"1**"));
    EXPECT_EQ(m.SetPromptChar(u"", 0), 1);
    EXPECT_EQ(m.GetPromptChar(), CString(u"_"));
}

// The nearest input position after and before a position; one at or past the end stays.
TEST_F(MaskEngine, MovesBetweenInputPositions)
{
    Prepare(u"#-#");
    struct Row {
        int pos, next, prev;
    };
    // Inputs are at 0 and 2. Only the forward search returns a position past the end unchanged:
    // from 7 it gives 7, while the backward search gives 2.
    for (Row r : {Row{-1, 0, -1}, Row{0, 2, -1}, Row{1, 2, 0}, Row{2, -1, 0}, Row{3, 3, 2}, Row{7, 7, 2}}) {
        EXPECT_EQ(m.NextInputPos(r.pos), r.next) << r.pos;
        EXPECT_EQ(m.PrevInputPos(r.pos), r.prev) << r.pos;
    }
    // Free mode: every place up to the maximum length is an input position.
    CFOMaskData free;
    free.SetMaxLength(3);
    EXPECT_EQ(free.NextInputPos(1), 2);
    EXPECT_EQ(free.NextInputPos(2), -1);
    EXPECT_EQ(free.NextInputPos(3), 3);
    // Unlike the masked case, the backward search from past the end gives 0 here and not the last
    // place.
    EXPECT_EQ(free.PrevInputPos(5), 0);
}

TEST_F(MaskEngine, EachMaskCharacterDecidesItsPosition)
{
    Prepare(u"#&?AUL");
    struct Row {
        int pos;
        const char16_t* ch;
        int valid;
        const char16_t* stored;
    };
    // IsValidChar may rewrite the character it is given: U turns q into Q and L turns Q into q. A
    // refused character stays as it was. A space or the prompt is accepted and becomes the prompt,
    // even where other non-digits are refused.
    for (Row r : {Row{0, u"a", 0, u"a"}, Row{1, u"%", 1, u"%"}, Row{2, u"5", 0, u"5"}, Row{2, u"x", 1, u"x"},
                  Row{3, u"5", 1, u"5"}, Row{3, u"-", 0, u"-"}, Row{4, u"q", 1, u"Q"}, Row{5, u"Q", 1, u"q"},
                  Row{0, u" ", 1, u"_"}, Row{3, u"_", 1, u"_"}}) {
        CString ch(r.ch);
        EXPECT_EQ(m.IsValidChar(r.pos, ch), r.valid) << r.pos << " " << CString(r.ch).ToUtf8();
        EXPECT_EQ(ch, CString(r.stored)) << r.pos << " " << CString(r.ch).ToUtf8();
    }
}

TEST_F(MaskEngine, InsertShiftsEnteredCharacters)
{
    Prepare(u"##-##");
    m.SetInputText(u"12", -1, 0);
    int next = 0;
    // Starts from 12-__. The 2 moves from position 1 over the literal to position 3. In the next
    // insert the returned position is 3, because 2 is the literal.
    EXPECT_EQ(m.InsertChar(0, u"9", next), 1);
    EXPECT_EQ(InputText(m), CString(u"91-2_"));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(m.InsertChar(1, u"8", next), 1);
    EXPECT_EQ(InputText(m), CString(u"98-12"));
    EXPECT_EQ(next, 3);
    // full: the last input position holds a character
    EXPECT_EQ(m.InsertChar(0, u"7", next), 0);
    EXPECT_EQ(InputText(m), CString(u"98-12"));
}

TEST_F(MaskEngine, InsertThatWouldPushACharacterWhereItIsRefusedChangesNothing)
{
    const struct {
        const char16_t* pszMask;
        const char16_t* pszEntered;
        const char16_t* pszInserted;
        int bTaken;
        const char16_t* pszAfter;
    } cases[] = {
        {u"A-#", u"T", u"a", 0, u"T-_"},  // the T would go onto the digit
        {u"A-#", u"7", u"a", 1, u"a-7"},
        {u"?#?", u"a", u"b", 0, u"a__"},  // the a would go onto the digit
        {u"?UL", u"ab", u"c", 1, u"cAb"}, // shifted letters take their new position's case
    };
    // In the last case ab is stored as aB. Inserting c moves a onto U, where it becomes A, and B
    // onto L, where it becomes b.
    for (const auto& c : cases) {
        Prepare(c.pszMask);
        m.SetInputText(c.pszEntered, -1, 0);
        int next = 0;
        EXPECT_EQ(m.InsertChar(0, c.pszInserted, next), c.bTaken) << CString(c.pszMask).ToUtf8();
        EXPECT_EQ(InputText(m), CString(c.pszAfter)) << CString(c.pszMask).ToUtf8();
    }
}

TEST_F(MaskEngine, DeleteRangeMovesTheRestBack)
{
    Prepare(u"##-##");
    m.SetInputText(u"1234", -1, 0);
    // The end comes first and is exclusive: (1, 0) removes just the character at 0, and (5, 0)
    // clears the whole mask.
    m.DeleteRange(1, 0);
    EXPECT_EQ(InputText(m), CString(u"23-4_"));
    m.DeleteRange(5, 0);
    EXPECT_EQ(InputText(m), CString(u"__-__"));
    EXPECT_EQ(m.IsInputValid(), 1);
}

TEST_F(MaskEngine, EnteredTextAndCaret)
{
    Prepare(u"##-##");
    m.SetInputText(u"12", -1, 0);
    CString entered;
    m.GetEnteredText(entered, 0, -1, 0);
    // Literals are left out. With a last argument of 0 unfilled positions read as spaces; with 1
    // they are dropped.
    EXPECT_EQ(entered, CString(u"12  "));
    m.GetEnteredText(entered, 0, -1, 1);
    EXPECT_EQ(entered, CString(u"12"));
    // The caret goes no further than just behind the last entered character, which is position 2
    // in 12-__ and 0 in an empty mask.
    EXPECT_EQ(m.GetCaretPos(4), 2);
    EXPECT_EQ(m.GetCaretPos(1), 1);
    Prepare(u"##");
    EXPECT_EQ(m.GetCaretPos(1), 0);
}

TEST_F(MaskEngine, WholeTextMustMatchTheLiterals)
{
    Prepare(u"##-##");
    EXPECT_EQ(m.SetWholeText(u"12-34", -1, 0), 5);
    EXPECT_EQ(InputText(m), CString(u"12-34"));
    EXPECT_EQ(m.SetWholeText(u"12/34", -1, 0), -1);
    EXPECT_EQ(m.SetWholeText(u"1a", -1, 0), -1);
}

TEST_F(MaskEngine, ValidityChecksLiteralsAndCharacters)
{
    Prepare(u"#-L");
    m.SetInputText(u"1x", -1, 0);
    EXPECT_EQ(InputText(m), CString(u"1-x"));
    EXPECT_EQ(m.IsInputValid(), 1);
    // Writes over a literal directly in the array, which the entry methods do not do, to make the
    // validity check fail.
    m.m_arrInput.SetAt(1, u"+");
    EXPECT_EQ(m.IsInputValid(), 0);
    CString ch(u"Q");
    EXPECT_EQ(m.IsValidChar(2, ch), 1);
    EXPECT_EQ(ch, CString(u"q"));
    CString literal(u"-");
    EXPECT_EQ(m.IsValidChar(1, literal), 0);
    CString outside(u"1");
    EXPECT_EQ(m.IsValidChar(9, outside), 0);
    // A digit place takes 0 to 9 and not the characters beside them.
    for (const auto& [pszChar, nValid] : {std::pair{u"0", 1}, std::pair{u"9", 1}, std::pair{u"/", 0}, std::pair{u":", 0}}) {
        CString c(pszChar);
        EXPECT_EQ(m.IsValidChar(0, c), nValid) << CString(pszChar).ToUtf8();
    }
}

TEST_F(MaskEngine, FreeModeIsAPlainList)
{
    m.SetMask(nullptr);
    m.SetMaxLength(3);
    m.ResetInput();
    EXPECT_EQ(m.IsMaskEmpty(), 1);
    // The result counts the four characters given, although only three are kept.
    EXPECT_EQ(m.SetInputText(u"abcd", 0, 0), 4);
    EXPECT_EQ(InputText(m), CString(u"abc"));
    int next = 0;
    EXPECT_EQ(m.InsertChar(0, u"z", next), 0);
    m.DeleteRange(2, 0);
    EXPECT_EQ(InputText(m), CString(u"c"));
    EXPECT_EQ(m.InsertChar(0, u"z", next), 1);
    EXPECT_EQ(InputText(m), CString(u"zc"));
    EXPECT_EQ(m.GetCaretPos(9), 2);
    EXPECT_EQ(m.SetWholeText(u"x", 100, 0), -1);
}

}  // namespace

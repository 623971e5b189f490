/*
 * Holds the identifier table and finds the entry that begins a text. The table is built once, on
 * the first call, and is searched from the front, so the order of the blocks in BuildTable decides
 * the result: four digits, then three, then two.
 */
#include "barcode/gs1aitable.h"

namespace {

std::vector<Gs1AiEntry> BuildTable()
{
    std::vector<Gs1AiEntry> t;
    const auto add = [&t](const char16_t* pszAi, int nLength) {
        // Entries added this way count as predefined exactly when they have a length; one that is
        // predefined with length 0 has to be pushed directly.
        t.push_back({CString(pszAi), nLength, BYTE(nLength > 0 ? 1 : 0)});
    };
    for (const char16_t* ai : {u"8001", u"8002", u"8003", u"8004", u"8005", u"8100", u"8101", u"8102"})
        add(ai, 0);
    add(u"240", 0);
    add(u"250", 0);
    // The measures: a three-digit quantity, a decimal-point digit and six digits of value.
    for (int nGroup : {310, 311, 312, 313, 314, 315, 316, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331,
                       332, 333, 334, 335, 336, 337, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 352,
                       353, 354, 355, 356, 357, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369})
        for (int nDecimals = 0; nDecimals <= 9; ++nDecimals) {
            CString strAi;
            strAi.Format(u"%d%d", nGroup, nDecimals);
            // Group 310 with 2 decimals gives "3102"; the length 10 is its four digits plus six of
            // value.
            t.push_back({strAi, 10, 1});
        }
    for (const char16_t* ai : {u"400", u"410", u"411", u"412", u"420", u"421"})
        add(ai, 0);
    add(u"00", 20);
    for (const char16_t* ai : {u"01", u"02", u"03"})
        add(ai, 16);
    add(u"04", 18);
    for (const char16_t* ai : {u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19"})
        add(ai, 8);
    add(u"20", 4);
    // 23: the digit after the identifier gives the length of what follows.
    t.push_back({CString(u"23"), 0, 1});
    // Reached only by texts that no four-digit measure above has matched, such as "3190".
    for (const char16_t* ai : {u"31", u"32", u"33", u"34", u"35", u"36"})
        add(ai, 10);
    add(u"41", 16);
    for (const char16_t* ai : {u"10", u"21", u"22", u"22", u"30", u"37", u"90", u"91", u"92", u"93", u"94", u"95",
                               u"96", u"97", u"98", u"99"})
        add(ai, 0);
    return t;
}

}  // namespace

const std::vector<Gs1AiEntry>& GetGs1AiTable()
{
    static const std::vector<Gs1AiEntry> table = BuildTable();
    return table;
}

const Gs1AiEntry* FindGs1AiEntry(const CString& strText)
{
    // The pointer returned stays valid, since the static table is not changed after it is built.
    // Text such as "241" matches no entry and gives null, as does an empty text.
    for (const Gs1AiEntry& e : GetGs1AiTable())
        if (strText.GetLength() >= e.ai.GetLength() && strText.Left(e.ai.GetLength()) == e.ai)
            return &e;
    return nullptr;
}

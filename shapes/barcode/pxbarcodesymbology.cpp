/*
 * Holds the catalogue of barcode symbologies as constant rows and hands it out as lookup records.
 * Six row arrays, one for each category, are turned by Build() into vectors of
 * BarcodeSymbologyInfo the first time GetBarcodeSymbologyTable() is called, and the result is kept
 * until the program ends. FindSymbologyInfo() searches those vectors by symbology id and returns a
 * copy, or a record of -1 values when nothing matches. GetSymbologyCatalogue() is a separate list
 * with its own numbering and shares no ids with the table.
 */
#include "barcode/pxbarcodesymbology.h"

// The first three parameters are all int and the texts are all CString, so swapped arguments still
// compile. Note that the fixed length stands before the sample here, but after it in Row.
BarcodeSymbologyInfo::BarcodeSymbologyInfo(int nCategory, int nSymbologyId, int nZintSymbology,
                                           const CString& strName, int nFixedLength, const CString& strSample,
                                           int nOptionKind, int nFlag, const CString& strDescription,
                                           const CString& strSecondSample)
    : m_nCategory(nCategory),
      m_nSymbologyId(nSymbologyId),
      m_nZintSymbology(nZintSymbology),
      m_strName(strName),
      m_nFixedLength(nFixedLength),
      m_strSample(strSample),
      m_nOptionKind(nOptionKind),
      m_nFlag(nFlag),
      m_strDescription(strDescription),
      m_strSecondSample(strSecondSample)
{
}

namespace {

// A row holds only integers and pointers to literals, so the arrays are constant data that needs
// no constructor to run and can be read even during static initialisation.
struct Row {
    // The barcode shape writes this id into its saved record and looks its samples up by it.
    // Renumbering a row would make stored shapes find another symbology or none, and a duplicate
    // would hide the later row.
    int nId;
    // The zint symbology number, which is a different numbering from the id: 20 is Ean-13 as an id
    // but Code 128 as a zint number. It may repeat between rows.
    int nZint;
    const char16_t* pszName;
    const char16_t* pszSample;
    // -1 where the row sets no fixed length. In the add-on rows the count includes the plus sign:
    // "72527270270+12" is 11 + 1 + 2 = 14 characters.
    int nFixed;
    int nOption;
    int nFlag;
    const char16_t* pszDescription;
};

// Variants of one code are separate rows with the same zint number, such as the three Upc-A rows
// with 34, and differ in sample and length. The retail samples leave out the check digit:
// 72527270270 has eleven digits, and the twelfth works out as 3, since three times the odd places
// (84) plus the even places (13) is 97. The ids are not in ascending order, so a row cannot be
// found by its position.
const Row kLinear[] = {
    {40, 1, u"Code 11", u"87654321", -1, 1, 1, u"A numeric code of telephone equipment labelling, with one or two check digits."},
    {1, 2, u"Code 2 of 5 Matrix", u"87654321", -1, 0, 1, u"A numeric code of warehouses and photo finishing; also called Standard 2 of 5."},
    {3, 4, u"Code 2 of 5 IATA", u"87654321", -1, 0, 0, u"The numeric 2 of 5 variant that airlines use on baggage tags."},
    {5, 7, u"Code 2 of 5 Industrial", u"87654321", -1, 0, 0, u""},
    {2, 3, u"Code 2 of 5 Interleaved", u"87654321", -1, 0, 0, u""},
    {4, 6, u"Code 2 of 5 Data Logic", u"87654321", -1, 0, 0, u""},
    {6, 89, u"ITF-14", u"9876543210123", 13, 0, 1, u"Interleaved 2 of 5 carrying a GTIN-14 on shipping cartons, with a bearer box."},
    {7, 21, u"Deutshe Post Leitcode", u"9876543210", 13, 0, 1, u"The routing code of Deutsche Post parcels, built on Interleaved 2 of 5."},
    {8, 22, u"Deutshe Post Identcode", u"9876543210", 11, 0, 0, u"The identification code of Deutsche Post parcels, built on Interleaved 2 of 5."},
    {9, 34, u"Upc-A", u"72527270270", 11, 0, 1, u"The twelve-digit retail code of North America."},
    {10, 34, u"Upc-A + 2", u"72527270270+12", 14, 0, 1, u"UPC-A with a two-digit add-on, used for periodical issue numbers."},
    {11, 34, u"Upc-A + 5", u"72527270270+12345", 17, 0, 1, u"UPC-A with a five-digit add-on, used for suggested prices of books."},
    {12, 37, u"Upc-E", u"1123456", 7, 0, 1, u"The zero-suppressed short form of UPC-A for small packages."},
    {13, 37, u"Upc-E + 2", u"1123456+12", 10, 0, 1, u"UPC-E with a two-digit add-on."},
    {14, 37, u"Upc-E + 5", u"1123456+12345", 13, 0, 1, u"UPC-E with a five-digit add-on."},
    {15, 13, u"AddOn-2", u"21", 2, 0, 1, u"The two-digit EAN/UPC supplement on its own."},
    {16, 13, u"AddOn-5", u"54321", 5, 0, 1, u"The five-digit EAN/UPC supplement on its own."},
    {17, 13, u"Ean-8", u"7654321", 7, 0, 1, u"The eight-digit retail code for small items, also called JAN-8."},
    {18, 13, u"Ean-8 + 2", u"7654321+21", 10, 0, 1, u"EAN-8 with a two-digit add-on."},
    {19, 13, u"Ean-8 + 5", u"7654321+54321", 13, 0, 1, u"EAN-8 with a five-digit add-on."},
    {20, 13, u"Ean-13", u"210987654321", 12, 0, 1, u"The thirteen-digit international retail code, also called JAN-13."},
    {21, 13, u"Ean-13 + 2", u"210987654321+21", 15, 0, 1, u"EAN-13 with a two-digit add-on, used for magazines."},
    {22, 13, u"Ean-13 + 5", u"210987654321+54321", 18, 0, 1, u"EAN-13 with a five-digit add-on, used for book prices."},
    {23, 69, u"SBN (9-Digit SBN)", u"876543212+12345", -1, 0, 0, u"A nine-digit Standard Book Number drawn as a Bookland EAN-13."},
    {24, 69, u"ISBN (10-Digit SBN)", u"9876543210+21", -1, 0, 0, u"A ten-digit ISBN drawn as a Bookland EAN-13."},
    {25, 69, u"ISBN (13-Digit SBN)", u"9789876543217", -1, 0, 0, u"A thirteen-digit ISBN drawn as a Bookland EAN-13."},
    {41, 86, u"Plessey One", u"87654321", -1, 2, 1, u"The UK Plessey code of library and retail shelf labels, with a CRC check."},
    {42, 47, u"MSI Plessey", u"876543214", -1, 0, 0, u"A numeric code of warehouse shelves, with modulo 10 or 11 check digits."},
    {43, 32, u"Telepen", u"9876543210", -1, 3, 1, u"A code of the full ASCII set, used by UK libraries and universities."},
    {44, 87, u"Telepen Numeric", u"466333", -1, 3, 1, u"Telepen in its compressed numeric mode."},
    {26, 8, u"Code 39 (ISO 16388)", u"CODE39", -1, 4, 0, u"The alphanumeric industrial code of upper-case letters, digits and a few signs; also called Code 3 of 9."},
    {27, 9, u"Code 39 Extended", u"Code 39e", -1, 4, 0, u"Code 39 with shift pairs that carry the full ASCII set."},
    {28, 25, u"Code 93", u"9876543210", -1, 3, 1, u"A denser successor of Code 39 with two check characters, used by Canada Post."},
    {29, 52, u"PZN", u"543210", 6, 0, 1, u"The German pharmaceutical central number, drawn as Code 39 with a modulo 11 check."},
    {30, 50, u"LOGMARS", u"9876543210", -1, 4, 1, u"The Code 39 form of the US Department of Defense."},
    {31, 129, u"Code 32 (Italian Pharmacode)", u"76543210", 8, 0, 1, u"The Italian pharmaceutical code, a base-32 form drawn as Code 39."},
    {45, 18, u"Codabar", u"D765432C", -1, 5, 0, u"A numeric code with letter start and stop characters, used by libraries and blood banks; also called NW-7."},
    {46, 51, u"Pharmacode One-Track", u"12345", -1, 0, 0, u"A binary code of pharmaceutical packaging control."},
    {32, 20, u"Code 128 (ISO 15417)", u"Code 128", -1, 6, 1, u"A dense code of the full ASCII set with three code sets, used widely in logistics."},
    {34, 16, u"EAN.UCC-128 (GS1-128)", u"[01]98898765432106[3202]012345[15]991231", -1, 6, 0, u"Code 128 carrying GS1 application identifiers, used on shipping labels."},
    {35, 72, u"EAN-14", u"139876543210", -1, 6, 1, u"A GTIN-14 drawn as GS1-128."},
    {36, 75, u"NVE-18", u"98765432101234567", 17, 0, 1, u"The serial shipping container code (SSCC-18) drawn as GS1-128."},
    {37, 29, u"DataBar", u"9876543210123", 13, 0, 0, u"The omnidirectional GS1 DataBar carrying a GTIN-14; formerly RSS-14."},
    {39, 31, u"DataBar Extended", u"[01]98898765432106[3202]012345[15]991231", -1, 0, 0, u"GS1 DataBar Expanded, carrying any GS1 element strings; formerly RSS Expanded."},
    {54, 81, u"DataBar Expanded Stacked", u"[01]90614141000015[3202]000150", -1, 0, 0, u""},
    {38, 30, u"DataBar Limited", u"1999999999999", 13, 0, 0, u"The narrow GS1 DataBar for small items; formerly RSS Limited."},
    {52, 79, u"DataBar Stacked", u"0061414199999", -1, 0, 0, u""},
    {53, 80, u"DataBar Stacked Omnidirectional", u"0061414199999", -1, 0, 0, u""},
    {93, 76, u"Japanese Post", u"123456", 6, 0, 1, u"The four-state customer code of Japan Post."},
    {47, 77, u"Korea Post", u"123456", 6, 0, 1, u"The six-digit postal code of Korea Post."},
    {94, 140, u"Channel Code", u"1234567", 6, 0, 1, u"A very short numeric code for small spaces."},
};

// No row here has a fixed length. An empty description is allowed and simply becomes an empty
// string in the built record.
const Row kStacked[] = {
    {92, 24, u"Code 49", u"9876543210", -1, 3, 1, u"A stacked code of two to eight rows carrying the ASCII set."},
    {48, 23, u"Code 16k", u"ABC 123456789", -1, 6, 0, u"A stacked code of Code 128 rows, two to sixteen of them."},
    {49, 55, u"PDF417 (ISO 15438)", u"123456789", -1, 6, 0, u"The portable data file of stacked rows with error correction, used on ID cards and tickets."},
    {51, 84, u"MicroPDF417 (ISO 24728)", u"123456789", -1, 6, 0, u""},
    {55, 74, u"Codablock-F", u"123456789", -1, 6, 0, u""},
};

// The array a row stands in decides its category, whatever family the code belongs to: Pharmacode
// Two-Track is here, while One-Track is in kLinear. Moving a row changes its category but not the
// result of a search by id otherwise.
const Row kPostal[] = {
    {66, 53, u"Pharmacode Two-Track", u"12345678", -1, 0, 0, u"The two-track form of Pharmacode."},
    {67, 40, u"PostNet", u"9876543210", -1, 0, 1, u"The height-modulated ZIP code of the US Postal Service."},
    {68, 82, u"PLANET", u"9876543210", -1, 0, 1, u"The US Postal Service's tracking code, the inverse of PostNet."},
};

// The first Australia Post sample has ten letters after its eight digits, and its row sets no
// fixed length; the other three are eight digits and say 8. In the USPS sample the hyphen parts
// the 20-digit tracking number from the 11-digit routing code.
const Row kFourState[] = {
    {69, 63, u"Australia Post Standard Customer", u"99999999AAAAAAAAAA", -1, 0, 0, u"The four-state customer barcode of Australia Post."},
    {70, 66, u"Australia Post Reply-Paid", u"99999999", 8, 0, 0, u"The Australia Post four-state code of reply-paid mail."},
    {71, 67, u"Australia Post Routing Code", u"99999999", 8, 0, 0, u"The Australia Post four-state routing code."},
    {72, 68, u"Australia Post Redirect Code", u"99999999", 8, 0, 0, u"The Australia Post four-state redirection code."},
    {73, 90, u"Dutch Post KIX", u"98765432101", 11, 0, 0, u"The four-state customer index of the Dutch post."},
    {74, 70, u"Royal Mail 4-state Barcode", u"W1J0TR01", -1, 2, 1, u"The four-state customer code of the Royal Mail (RM4SCC)."},
    {75, 85, u"USPS Intelligent Mail", u"01234567094987654321-01234567891", 37, 0, 0, u"The four-state code of the US Postal Service that replaced PostNet and PLANET; also called OneCode."},
};

// Maxicode is the one row with zint number 57, which Build() tests for when it adds a second
// sample. Changing that number here means changing it there too.
const Row kMatrix[] = {
    {76, 71, u"Data Matrix (ISO 16022)", u"ABC 123456789", -1, 0, 0, u"A square or rectangular matrix code with Reed-Solomon correction, used for part marking."},
    {77, 58, u"QR Code (ISO 18004)", u"9876543210", -1, 0, 0, u"The quick response matrix code with three finder patterns, read by phones everywhere."},
    {78, 97, u"Micro QR Code", u"9876543210", -1, 0, 0, u"The small QR form with one finder pattern."},
    {79, 57, u"Maxicode (ISO 16023)", u"9876543210", -1, 0, 0, u"The fixed-size hexagonal code of parcel sorting with a bull's-eye finder."},
    {80, 92, u"Aztec Code (ISO 24778)", u"9876543210", -1, 0, 0, u"A matrix code with a central bull's-eye finder, used on transport tickets."},
    {81, 128, u"Aztec Runes", u"12", -1, 0, 0, u"The smallest Aztec form, carrying one value from 0 to 255."},
    {95, 142, u"Grid Matrix", u"ABCD0123456789", -1, 0, 0, u"A Chinese matrix code that carries Hanzi efficiently."},
    {96, 141, u"Code One", u"123456789", -1, 6, 0, u"The first public matrix code, used in the health and recycling industries."},
};

// The DAFT letters name the bars, so the sample "AF" is one ascender followed by one full bar.
const Row kOther[] = {
    {82, 49, u"Facing Identification Mark (FIM)", u"A", 1, 7, 0, u"The US postal marks that tell sorting machines how to face a letter."},
    {83, 28, u"Flattermarken", u"9876543210", -1, 0, 0, u"Marks on the fold of printed sheets that check the order of signatures."},
    {84, 93, u"DAFT Code", u"AF", -1, 0, 0, u"A four-state code of free bars: descender, ascender, full and tracker."},
};

// N is deduced from the array, so a new row needs no count to be kept up to date. The category
// comes from the caller because the rows do not carry one.
template <std::size_t N>
std::vector<BarcodeSymbologyInfo> Build(int nCategory, const Row (&rows)[N])
{
    std::vector<BarcodeSymbologyInfo> out;
    out.reserve(N);
    // The arguments follow the constructor's order, not the order in Row. Only Maxicode receives a
    // second sample, which ApplySymbologySample() uses as the primary text; the other rows get an
    // empty one, and their sample text is then the data alone.
    for (const Row& r : rows)
        out.emplace_back(nCategory, r.nId, r.nZint, CString(r.pszName), r.nFixed, CString(r.pszSample), r.nOption,
                         r.nFlag, CString(r.pszDescription),
                         CString(r.nZint == 57 ? u"987654321012345" : u""));
    return out;
}

}  // namespace

// The reference stays valid until the program ends, and the language guarantees that the table is
// built once even if several threads make the first call together.
const BarcodeSymbologyTable& GetBarcodeSymbologyTable()
{
    // The entries are positional and must match the member order of BarcodeSymbologyTable. If two
    // were swapped, the code would still compile, but the records would sit in the wrong array
    // while carrying the other category.
    static const BarcodeSymbologyTable table{Build(kBarcodeLinear, kLinear),       Build(kBarcodeStacked, kStacked),
                                             Build(kBarcodePostal, kPostal),       Build(kBarcodeFourState, kFourState),
                                             Build(kBarcodeMatrix, kMatrix),       Build(kBarcodeOther, kOther)};
    return table;
}

// Takes the symbology id, not the zint number: 20 returns Ean-13, and Code 128 needs 32. The
// result is a copy, so a caller may keep or change it without touching the table.
BarcodeSymbologyInfo FindSymbologyInfo(int nSymbologyId)
{
    const BarcodeSymbologyTable& t = GetBarcodeSymbologyTable();
    // The arrays are searched in turn and the first match wins. For id 79 the first four arrays
    // yield nothing, and the fourth row of the matrix array, Maxicode, is returned.
    for (const auto* pArray : {&t.linear, &t.stacked, &t.postal, &t.fourState, &t.matrix, &t.other})
        for (const BarcodeSymbologyInfo& info : *pArray)
            if (info.m_nSymbologyId == nSymbologyId)
                return info;
    // A miss is not reported in any other way, so a caller that cares must test the id for -1.
    // SetSymbologyById() passes the -1 values on to the renderer, and a later sample lookup with
    // them again gives empty texts.
    return BarcodeSymbologyInfo(-1, -1, -1, CString(), -1, CString(), 0, 1, CString(), CString());
}

// These ids must not be passed to FindSymbologyInfo(): 20 means Code 128 Set B here but Ean-13
// there, and 0 has no row in the table at all.
const std::vector<FOIdText>& GetSymbologyCatalogue()
{
    // The ids 0 to 22 each occur once, but not in numeric order: 15 follows 22, and 2 comes last.
    // An entry must therefore be found by its id and not by its index.
    static const std::vector<FOIdText> catalogue = {
        {0, u"Codabar"},           {1, u"Industrial 2 of 5"},  {3, u"Interleaved 2 of 5"},
        {4, u"Code 39 (USD-3)"},   {5, u"Code 39 Extended"},   {6, u"Code 93"},
        {7, u"Code 93 Extended"},  {18, u"Code 128 Auto"},     {19, u"Code 128 Set A"},
        {20, u"Code 128 Set B"},   {21, u"Code 128 Set C"},    {22, u"Code 128 EAN/UCC"},
        {15, u"Code 11 (USD-8)"},  {8, u"MSI/Plessey"},        {9, u"PostNet"},
        {10, u"EAN 13"},           {12, u"UPC A"},             {11, u"EAN 8"},
        {16, u"UPC Supplemental 2"}, {17, u"UPC Supplemental 5"}, {13, u"UPC-E0"},
        {14, u"UPC-E1"},           {2, u"Matrix 2 of 5"},
    };
    return catalogue;
}

#pragma once
// Turning a barcode shape's bound value into the data and primary texts that zint takes.
#include "cstring.h"

// Stands for FNC1 between GS1 element strings while they are parsed; "#" in a bound value
// means it. A private-use character, so it never occurs in ordinary values.
constexpr char16_t kGs1Fnc1 = u'\xE0FB';

// The bound value in zint's bracketed GS1 form: "(01)..." and "[01]..." keep their
// identifiers (without "#" and spaces); other texts are split into element strings by the
// identifiers of the GS1 table, "#" ending a variable-length element.
CString FormatGs1Data(const CString& strText);

struct BarcodeInput {
    CString data;
    CString primary;
};

// The data and primary of a bound value for the zint symbology: GS1 forms for the GS1
// symbologies, dashes dropped for PostNet, and for composites and Maxicode the value split at
// the separator into primary and data. EAN and UPC values keep their check digits, which zint
// verifies.
BarcodeInput PrepareBarcodeInput(int nZintSymbology, const CString& strText, const CString& strSeparator);

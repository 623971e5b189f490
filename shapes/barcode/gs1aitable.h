#pragma once
// GS1 application identifiers as the barcode encoders split element strings: the first entry
// whose identifier starts the text wins, so longer identifiers come before the shorter ones
// that begin them.
#include "afxtypes.h"
#include "cstring.h"

#include <vector>

struct Gs1AiEntry {
    CString ai;
    // Characters of identifier and data together when predefined, else 0 (data runs to FNC1).
    int length;
    BYTE predefined;
};

const std::vector<Gs1AiEntry>& GetGs1AiTable();

// The first entry whose identifier is a prefix of the text, or null.
const Gs1AiEntry* FindGs1AiEntry(const CString& strText);

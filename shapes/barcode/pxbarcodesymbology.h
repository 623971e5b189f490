#pragma once
// The symbologies of the barcode shapes: the rows of the zint-based shape, keyed by symbology
// id and grouped by category, and the linear symbologies of the program's own encoders.
#include "afxtypes.h"
#include "cstring.h"
#include "support/foglobals.h"

#include <vector>

struct BarcodeSymbologyInfo {
    BarcodeSymbologyInfo(int nCategory, int nSymbologyId, int nZintSymbology, const CString& strName,
                         int nFixedLength, const CString& strSample, int nOptionKind, int nFlag,
                         const CString& strDescription, const CString& strSecondSample);

    // 0 linear, 1 stacked, 3 postal, 4 four-state postal, 5 two-dimensional, 6 other.
    int m_nCategory;
    int m_nSymbologyId;
    int m_nZintSymbology;
    CString m_strName;
    // Data characters of a fixed-length symbology ("+" counts), -1 for variable length.
    int m_nFixedLength;
    CString m_strSample;
    int m_nOptionKind;
    int m_nFlag;
    CString m_strDescription;
    // Sample of the primary message that goes with the sample (Maxicode only).
    CString m_strSecondSample;
};

enum BarcodeCategory {
    kBarcodeLinear = 0,
    kBarcodeStacked = 1,
    kBarcodePostal = 3,
    kBarcodeFourState = 4,
    kBarcodeMatrix = 5,
    kBarcodeOther = 6,
};

// The six arrays in search order: linear, stacked, postal, four-state, two-dimensional, other.
struct BarcodeSymbologyTable {
    std::vector<BarcodeSymbologyInfo> linear, stacked, postal, fourState, matrix, other;
};
const BarcodeSymbologyTable& GetBarcodeSymbologyTable();

// A copy of the first row with the id; without one a row of category, ids and fixed length -1,
// option kind 0, flag 1 and empty texts.
BarcodeSymbologyInfo FindSymbologyInfo(int nSymbologyId);

// The 23 linear symbologies of the program's own encoders, by catalogue id, in list order.
const std::vector<FOIdText>& GetSymbologyCatalogue();

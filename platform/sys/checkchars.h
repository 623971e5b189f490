#pragma once
// Check characters of barcode data. With nAppend 1 the result is the data followed by the
// check character, otherwise the check character alone.
#include "cstring.h"

// Modulo 11 with a weight digit per data digit: r = sum mod 11, check '5' for r 0, '0' for r 1,
// else 11 - r. Data and weights of different lengths give the data unchanged; a data or
// weight character that is not a digit gives "X".
CString CheckCharCustomMod11(const CString& strData, const CString& strWeights, int nAppend);
// PZN modulo 11: weights 2, 3, 4, ... from the left; check r = sum mod 11 ('0' for 10);
// a character that is not a digit gives "X".
CString CheckCharPznMod11(const CString& strData, int nAppend);
// Code 39 modulo 43, over the Code 39 alphabet or its full ASCII extension; Codabar modulo 16.
// Data holding a character outside the alphabet has no check character: the result is the
// data alone (appending) or an empty text.
CString CheckCharCode39Mod43(const CString& strData, int nAppend);
CString CheckCharCode39ExtMod43(const CString& strData, int nAppend);
CString CheckCharCodabarMod16(const CString& strData, int nAppend);
// EAN-13 style: weight 3 at the odd positions counted from 0 at the left, 1 elsewhere;
// a character that is not a digit counts 0.
CString CheckCharEan13(const CString& strData, int nAppend);

#pragma once
// The installed font families, as the font enumeration of a screen DC reports them: one call
// per face and style fontconfig lists. A face is TrueType when fontconfig's font format says
// so; a face without Latin letters counts as a symbol font. Printers add no fonts of their
// own (CUPS has none to offer).
#include "gditypes.h"

class CDC;

constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

struct ENUMLOGFONTEX {
    LOGFONT elfLogFont;
    WCHAR elfFullName[64];
    WCHAR elfStyle[32];
    WCHAR elfScript[32];
};

// A non-zero answer goes on with the next face.
using FONTENUMPROC = int (*)(const ENUMLOGFONTEX* pFont, const void* pMetric, DWORD dwFontType, LPARAM lParam);

// Faces whose family matches the face name of the description (all faces for an empty one).
// The callback's last answer, 1 when there was no face.
int EnumFontFamiliesEx(CDC* pDC, const LOGFONT* pLogFont, FONTENUMPROC pfnProc, LPARAM lParam, DWORD dwFlags = 0);

// The font enumeration over fontconfig.
#include "fontenum.h"

#include <fontconfig/fontconfig.h>

#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// Copies at most N - 1 UTF-16 units into a fixed field. Filling the whole array with zeros first
// ends the text and clears what follows it: a name of 40 units in a 32-unit field keeps its first
// 31.
template <size_t N>
void FeCopy(WCHAR (&dst)[N], const QString& s)
{
    const std::u16string u = s.left(static_cast<int>(N) - 1).toStdU16String();
    std::fill(std::begin(dst), std::end(dst), WCHAR(0));
    std::copy(u.begin(), u.end(), dst);
}

}  // namespace

int EnumFontFamiliesEx(CDC*, const LOGFONT* pLogFont, FONTENUMPROC pfnProc, LPARAM lParam, DWORD)
{
    if (!pfnProc || !FcInit())
        return 1;
    // An empty pattern matches all fonts; the family is added only when the caller names one.
    FcPattern* pattern = FcPatternCreate();
    if (pLogFont && pLogFont->lfFaceName[0]) {
        const QString face = QString::fromUtf16(reinterpret_cast<const char16_t*>(pLogFont->lfFaceName));
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.toUtf8().constData()));
    }
    // The listed patterns carry just these properties, so a property read in the loop below must
    // also be named here.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FONTFORMAT, FC_CHARSET, FC_SPACING, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    int nAnswer = 1;
    for (int i = 0; set && i < set->nfont && nAnswer; ++i) {
        FcPattern* f = set->fonts[i];
        // The strings and the character set read from f belong to the pattern, so they are not
        // freed here and stay valid until the set is destroyed.
        FcChar8* family = nullptr;
        if (FcPatternGetString(f, FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        ENUMLOGFONTEX elf{};
        FeCopy(elf.elfLogFont.lfFaceName, QString::fromUtf8(reinterpret_cast<const char*>(family)));
        FcChar8* text = nullptr;
        if (FcPatternGetString(f, FC_STYLE, 0, &text) == FcResultMatch && text)
            FeCopy(elf.elfStyle, QString::fromUtf8(reinterpret_cast<const char*>(text)));
        if (FcPatternGetString(f, FC_FULLNAME, 0, &text) == FcResultMatch && text)
            FeCopy(elf.elfFullName, QString::fromUtf8(reinterpret_cast<const char*>(text)));
        DWORD dwType = 0;
        if (FcPatternGetString(f, FC_FONTFORMAT, 0, &text) == FcResultMatch && text &&
            std::strcmp(reinterpret_cast<const char*>(text), "TrueType") == 0)
            dwType = TRUETYPE_FONTTYPE;
        FcCharSet* cs = nullptr;
        const bool bSymbol = FcPatternGetCharSet(f, FC_CHARSET, 0, &cs) == FcResultMatch && cs && !FcCharSetHasChar(cs, 'A');
        elf.elfLogFont.lfCharSet = bSymbol ? SYMBOL_CHARSET : ANSI_CHARSET;
        // This default stays when fontconfig gives no spacing. Dual-width faces (FC_DUAL, 90) rank
        // below FC_MONO (100) and count as variable pitch; character-cell faces (110) count as
        // fixed.
        int nSpacing = FC_PROPORTIONAL;
        FcPatternGetInteger(f, FC_SPACING, 0, &nSpacing);
        elf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(nSpacing >= FC_MONO ? FIXED_PITCH : VARIABLE_PITCH);
        elf.elfLogFont.lfWeight = FW_NORMAL;
        nAnswer = pfnProc(&elf, nullptr, dwType, lParam);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return nAnswer;
}

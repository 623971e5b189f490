#pragma once
// The bitmap every picture object embeds: a CFOBitmap that also copies bitmap resources and
// turns icons (.ico files and group-icon resources) into bitmaps drawn on a background colour.
#include "bitmap/fobitmap.h"
#include "cstring.h"

#include <memory>
#include <vector>

class CFOImageIcon : public CFOBitmap {
    DECLARE_SERIAL(CFOImageIcon)
public:
    CFOImageIcon() = default;

    // A program bitmap resource (FO_RT_BITMAP: a DIB without its file header).
    virtual BOOL LoadBitmapResource(LPCTSTR lpszResourceName);
    // The first image of a group-icon resource, drawn on the background colour.
    virtual BOOL LoadIconResource(UINT nIDResource, COLORREF crBackground);
    // The first image of an .ico file, drawn on the background colour.
    virtual BOOL LoadIconFile(LPCTSTR lpszPath, COLORREF crBackground);
};

// One image of an icon set: its data block (a BITMAPINFOHEADER with colour table, colour bits
// and mask bits, or a PNG image) and where its parts start.
struct FOIconImage {
    DWORD nWidth = 0;
    DWORD nHeight = 0;  // half the header's biHeight
    int nBits = 0;      // planes x bit count
    std::vector<BYTE> data;
    bool bPng = false;
    std::size_t nColorOffset = 0;  // colour (XOR) bits
    std::size_t nMaskOffset = 0;   // mask (AND) bits
};

// An .ico file or a group-icon resource in memory.
struct FOIconSet {
    CString strPath;
    CString strName;
    std::vector<FOIconImage> images;
};

// Errors of the icon readers.
enum {
    FOICON_OK = 0,
    FOICON_NOMEMORY = 1,
    FOICON_NORESOURCE = 2,
    FOICON_CANNOTOPEN = 3,
    FOICON_READ = 4,
    FOICON_NOTICON = 5,
    FOICON_BADIMAGE = 6,
};

std::unique_ptr<FOIconSet> FOReadIconFile(LPCTSTR lpszPath, int* pError = nullptr);
// An icon file's bytes in memory.
std::unique_ptr<FOIconSet> FOReadIconData(const BYTE* pData, std::size_t nSize, int* pError = nullptr);
// A group-icon resource (FO_RT_GROUP_ICON) whose entries name FO_RT_ICON resources.
std::unique_ptr<FOIconSet> FOReadIconResource(UINT nIDResource, int* pError = nullptr);
// Checks the image block and sets where its header, colour and mask bits lie; FALSE when
// they do not fit in the block.
BOOL FOSetIconImagePointers(FOIconImage& image);
// Draws image nIndex of the set on the background into a 24-bit bitmap; FALSE for monochrome
// icons and images that cannot be read.
BOOL FOBitmapFromIconSet(CFOBitmap* pBitmap, const FOIconSet* pSet, int nIndex, COLORREF crBackground);

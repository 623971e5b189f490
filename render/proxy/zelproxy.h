#pragma once
// The program's own visual proxies: CZelVisualProxy draws with GDI, CZelPlusVisualProxy with
// GDI+. Both add the program's help, its pixel-size text, no default ports on new shapes,
// template thumbnails as pictures and the program's command texts and icons.
#include "proxy/gdiplusproxy.h"

class CFOBitmap;

// What the program's proxies and the page background use of the processor shell. The shell
// installs its steps at start-up; a step left null does nothing (no help, no thumbnail).
struct FOProgramShellHooks {
    // Opens the program's help at the topic of a dialog's help id.
    void (*pfnOpenDialogHelp)(UINT nHelpId) = nullptr;
    // Reads only the thumbnail stored at the head of a template file; FALSE when there is none.
    BOOL (*pfnLoadTemplateThumbnail)(const CString& strPath, CFOBitmap& thumbnail) = nullptr;
};
FOProgramShellHooks& FOGetProgramShellHooks();

// TRUE when the path is not empty and names an existing file or folder.
BOOL FOShellFileExists(const CString& strPath);
// The path without a trailing part in parentheses ("x.pdf(2)" gives "x.pdf"); else unchanged.
CString FOShellStripPageSuffix(const CString& strPath);

class CZelVisualProxy : public CFOPVisualProxy {
    DECLARE_DYNCREATE(CZelVisualProxy)
public:
    void ShowHelp(UINT nContextId) override;
    CString FormatPixelSize(UINT nPixels) override;
    // Always empty, whatever the kit's default-ports switch says.
    void GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int& nShapeType) override;
    // The thumbnail of a template file into the bitmap (left as it was when there is none).
    // Always TRUE.
    BOOL LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int nArg1, int nArg2, int nArg3) override;
    void GetMenuItemText(CString& strText, const UINT& nCommand) override;
    void DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand) override;
};

class CZelPlusVisualProxy : public CFOPGDIPlusProxy {
    DECLARE_DYNCREATE(CZelPlusVisualProxy)
public:
    void ShowHelp(UINT nContextId) override;
    CString FormatPixelSize(UINT nPixels) override;
    void GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int& nShapeType) override;
    BOOL LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int nArg1, int nArg2, int nArg3) override;
    void GetMenuItemText(CString& strText, const UINT& nCommand) override;
};

// The proxy class the processor installs for its drawing setting: GDI+ for a non-zero value.
const CRuntimeClass* FOGetProgramProxyClass(int nDrawGdiSelect);

/*
 * Gives a GDI proxy and a GDI+ proxy the same program-specific behaviour. The two derive from
 * different kit classes, so the shared work sits in free functions of the unnamed namespace and
 * both classes forward to them. Help and thumbnails go on through the function pointers of one
 * shared FOProgramShellHooks object, tested for null before the call, so the proxies can be used
 * before the shell has installed its steps.
 */
#include "proxy/zelproxy.h"
#include "afxjoints.h"

#include "bitmap/fobitmap.h"
#include "geometry/foppolygon.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNCREATE(CZelVisualProxy, CFOPVisualProxy)
IMPLEMENT_DYNCREATE(CZelPlusVisualProxy, CFOPGDIPlusProxy)

FOProgramShellHooks& FOGetProgramShellHooks()
{
    static FOProgramShellHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOProgramShellHooks, FOGetProgramShellHooks, pfnOpenDialogHelp, pfnLoadTemplateThumbnail);

BOOL FOShellFileExists(const CString& strPath)
{
    if (strPath.IsEmpty())
        return FALSE;
    // With the error_code overload a failed query comes back as false instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(strPath.ToUtf8()), ec) ? TRUE : FALSE;
}

CString FOShellStripPageSuffix(const CString& strPath)
{
    const int n = strPath.GetLength();
    if (n == 0 || strPath[n - 1] != u')')
        return strPath;
    // The last opening parenthesis is the cut, so "a(1)(2)" gives "a(1)"; a closing one without a
    // partner leaves the path whole.
    const int nOpen = strPath.ReverseFind(u'(');
    return nOpen < 0 ? strPath : strPath.Left(nOpen);
}

namespace {

void OpenHelp(UINT nContextId)
{
    if (FOGetProgramShellHooks().pfnOpenDialogHelp)
        FOGetProgramShellHooks().pfnOpenDialogHelp(nContextId);
}

CString PixelText(UINT nPixels)
{
    CString text;
    text.Format(u"%u Pixel", nPixels);
    return text;
}

// Swapping with a temporary also releases the vector's storage, which clear() would keep.
void NoPorts(std::vector<FOPVector2D>& ratios) { std::vector<FOPVector2D>().swap(ratios); }

void LoadThumbnail(const CString& strFile, CFOBitmap* pBitmap)
{
    if (!FOShellFileExists(strFile) || !FOGetProgramShellHooks().pfnLoadTemplateThumbnail)
        return;
    // Read into a local bitmap first, so a failed or empty read leaves the caller's picture
    // untouched.
    CFOBitmap thumbnail;
    if (FOGetProgramShellHooks().pfnLoadTemplateThumbnail(strFile, thumbnail) && pBitmap && !thumbnail.IsEmpty())
        pBitmap->CopyFrom(thumbnail);
}

}  // namespace

// GDI

void CZelVisualProxy::ShowHelp(UINT nContextId) { OpenHelp(nContextId); }
CString CZelVisualProxy::FormatPixelSize(UINT nPixels) { return PixelText(nPixels); }
void CZelVisualProxy::GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int&) { NoPorts(ratios); }

BOOL CZelVisualProxy::LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int, int, int)
{
    LoadThumbnail(strFile, pBitmap);
    return TRUE;
}

void CZelVisualProxy::GetMenuItemText(CString& strText, const UINT& nCommand)
{
    strText = FOGetProgramCommandText(nCommand);
}

void CZelVisualProxy::DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand)
{
    // The base class draws the item when there is no command or the program has no icon for it.
    if (!pnCommand || !FODrawProgramCommandIcon(pDC, pt, *pnCommand))
        CFOPVisualProxy::DrawMenuItemImage(pDC, pt, pnCommand);
}

// GDI+

void CZelPlusVisualProxy::ShowHelp(UINT nContextId) { OpenHelp(nContextId); }
CString CZelPlusVisualProxy::FormatPixelSize(UINT nPixels) { return PixelText(nPixels); }
void CZelPlusVisualProxy::GetDefaultPortRatios(std::vector<FOPVector2D>& ratios, const int&) { NoPorts(ratios); }

BOOL CZelPlusVisualProxy::LoadImageFile(const CString& strFile, CFOBitmap* pBitmap, int, int, int)
{
    LoadThumbnail(strFile, pBitmap);
    return TRUE;
}

void CZelPlusVisualProxy::GetMenuItemText(CString& strText, const UINT& nCommand)
{
    strText = FOGetProgramCommandText(nCommand);
}

const CRuntimeClass* FOGetProgramProxyClass(int nDrawGdiSelect)
{
    return nDrawGdiSelect != 0 ? RUNTIME_CLASS(CZelPlusVisualProxy) : RUNTIME_CLASS(CZelVisualProxy);
}

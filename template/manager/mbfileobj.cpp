/*
 * Saves a template to a file behind a thumbnail of its first page, and reads back the thumbnail
 * alone or both. The public save and load calls hand a serializing callback to the archive
 * helpers, which report errors through m_strFileError. Thumbnail first, template second is the
 * order for writing and reading, so a preview can stop early and needs no model. A full load needs
 * the model set beforehand.
 */
#include "manager/mbfileobj.h"

#include "archive.h"
#include "bitmap/fobitmap.h"
#include "gdiobj.h"
#include "page/foarchivefile.h"
#include "page/fotabmodelmanager.h"
#include "page/fotabpagemodel.h"
#include "proxy/zelproxy.h"
#include "records/recordio.h"

#include <algorithm>

IMPLEMENT_SERIAL(CMBFileObj, CObject, 0)

CMBFileObj::~CMBFileObj() { DeleteThumbnail(); }

void CMBFileObj::DeleteThumbnail()
{
    delete m_pThumbnail;
    m_pThumbnail = nullptr;
}

BOOL CMBFileObj::MakeThumbnail()
{
    DeleteThumbnail();
    CFOTabPageModel* pPage = m_pModel ? m_pModel->GetPageAt(0) : nullptr;
    if (!pPage)
        return FALSE;
    const CRect rcCanvas = pPage->GetCanvasRect();
    const long long w = rcCanvas.Width(), h = rcCanvas.Height();
    if (w <= 0 || h <= 0)
        return FALSE;
    int cx = nThumbnailSide, cy = nThumbnailSide;
    // The longer side gets the full thumbnail length and the other is scaled: a 200 by 400 canvas
    // gets half the side as width. The long long operands keep the product from overflowing.
    if (h > w)
        cx = static_cast<int>(w * nThumbnailSide / h);
    else
        cy = static_cast<int>(h * nThumbnailSide / w);
    // A sliver of a page still gets a pixel.
    cx = std::max(cx, 1);
    cy = std::max(cy, 1);
    CBitmap bitmap;
    if (!pPage->RenderToBitmap(&bitmap, cx, cy, RGB(255, 255, 255)))
        return FALSE;
    auto* pThumbnail = new CFOBitmap;
    if (!pThumbnail->CreateFromHBitmap(nullptr, &bitmap)) {
        delete pThumbnail;
        return FALSE;
    }
    // Set only after the conversion succeeded, so after any failure the member is null and not
    // half made.
    m_pThumbnail = pThumbnail;
    return TRUE;
}

void CMBFileObj::ReadThumbnail(CArchive& ar)
{
    DeleteThumbnail();
    auto* pThumbnail = new CFOBitmap;
    try {
        ReadTemplateRecord(ar, u"thumbnail", [&] { pThumbnail->Serialize(ar); });
    } catch (...) {
        // The new bitmap belongs to no member yet, so it has to be deleted here before the
        // exception goes on.
        delete pThumbnail;
        throw;
    }
    m_pThumbnail = pThumbnail;
}

void CMBFileObj::ReadBody(CArchive& ar)
{
    if (!m_pModel)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName, u"no template to read into");
    m_pModel->Serialize(ar);
}

// Not symmetrical: storing makes a fresh thumbnail and writes thumbnail and template, loading
// reads the thumbnail only.
void CMBFileObj::SerializePreview(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!m_pModel || !MakeThumbnail())
            throw CTemplateFileError(CArchiveException::genericException,
                                     u"the template has no first page to make its thumbnail of");
        m_pThumbnail->Serialize(ar);
        m_pModel->Serialize(ar);
        return;
    }
    ReadThumbnail(ar);
}

void CMBFileObj::SerializeFile(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Unlike SerializePreview, this writes the thumbnail already held and makes none.
        if (!m_pThumbnail || !m_pModel)
            throw CTemplateFileError(CArchiveException::genericException, u"no thumbnail or no template to write");
        m_pThumbnail->Serialize(ar);
        m_pModel->Serialize(ar);
        return;
    }
    ReadThumbnail(ar);
    ReadBody(ar);
}

void CMBFileObj::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

BOOL CMBFileObj::SaveFile(const CString& strPath)
{
    m_strFileError.Empty();
    return FOStoreArchiveFile(
        strPath, [this](CArchive& ar) { SerializePreview(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, &m_strFileError);
}

BOOL CMBFileObj::LoadPreview(const CString& strPath)
{
    m_strFileError.Empty();
    return FOLoadArchiveFile(
        strPath, [this](CArchive& ar) { SerializePreview(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, &m_strFileError);
}

BOOL CMBFileObj::LoadFile(const CString& strPath)
{
    m_strFileError.Empty();
    return FOLoadArchiveFile(
        strPath, [this](CArchive& ar) { SerializeFile(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, &m_strFileError);
}

namespace {

BOOL LoadTemplateThumbnail(const CString& strPath, CFOBitmap& thumbnail)
{
    CMBFileObj file;
    if (!file.LoadPreview(strPath) || !file.GetThumbnail())
        return FALSE;
    // The local file object deletes its thumbnail on return, so the contents must pass to the
    // caller's bitmap first.
    return thumbnail.TakeOver(*file.GetThumbnail());
}

}  // namespace

void CMBFileObj::InstallThumbnailHook() { FOGetProgramShellHooks().pfnLoadTemplateThumbnail = &LoadTemplateThumbnail; }

#pragma once
// A template file with a thumbnail: the thumbnail picture of the first page (its longer side
// 196 pixels), then the template body. Read into an open document, or only for its thumbnail.
#include "cstring.h"
#include "object.h"

class CArchive;
class CFile;
class CFOBitmap;
class CFOTabModelManager;

class CMBFileObj : public CObject {
    DECLARE_SERIAL(CMBFileObj)
public:
    // The longer side of a thumbnail, in pixels.
    static constexpr int nThumbnailSide = 196;

    CMBFileObj() = default;
    ~CMBFileObj() override;
    CMBFileObj(const CMBFileObj&) = delete;
    CMBFileObj& operator=(const CMBFileObj&) = delete;

    // Storing: a new thumbnail of the model's first page, then the model. Loading: the
    // thumbnail only; the body that follows is not read.
    virtual void SerializePreview(CArchive& ar);
    // Storing: the thumbnail held, then the model. Loading: a new thumbnail, then the model's
    // body (its pages appended to those it holds).
    virtual void SerializeFile(CArchive& ar);
    // Written beside the file and moved over it; a failed save leaves the old file as it was.
    virtual BOOL SaveFile(const CString& strPath);
    virtual BOOL LoadPreview(const CString& strPath);
    virtual BOOL LoadFile(const CString& strPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // The thumbnail, the longer side nThumbnailSide pixels, over white; FALSE when the model has
    // no first page with a canvas.
    BOOL MakeThumbnail();

    // The template body read or written (borrowed, never deleted).
    void SetModel(CFOTabModelManager* pModel) { m_pModel = pModel; }
    CFOTabModelManager* GetModel() const { return m_pModel; }
    // Null until a thumbnail was read or made.
    CFOBitmap* GetThumbnail() const { return m_pThumbnail; }
    // Why the last load or save failed, naming the file and the record; empty after a success.
    const CString& GetFileError() const { return m_strFileError; }

    // Makes the program's visual proxies show a template file's thumbnail as its picture.
    static void InstallThumbnailHook();

private:
    void DeleteThumbnail();
    void ReadThumbnail(CArchive& ar);
    void ReadBody(CArchive& ar);

    CFOTabModelManager* m_pModel = nullptr;
    CFOBitmap* m_pThumbnail = nullptr;  // owned
    CString m_strFileError;
};

#pragma once
// Picture objects: reference-counted, serializable holders of one bitmap with an image id and a
// name that tell when two pictures are the same; the pictures decoded from JPEG, TGA, PNG and
// PCX files; the process-wide list through which equal pictures exist once; and the picture
// classes by picture kind.
#include "bitmap/foimageicon.h"
#include "picture/foimagedecoders.h"

#include <list>

class CFODrawImage : public CObject {
    DECLARE_SERIAL(CFODrawImage)
public:
    CFODrawImage();
    ~CFODrawImage() override;
    CFODrawImage(const CFODrawImage&) = delete;
    CFODrawImage& operator=(const CFODrawImage&) = delete;

    // Reference count, starting at 0; the last Release deletes the picture.
    int AddRef() { return ++m_nRefCount; }
    int Release();
    int GetRefCount() const { return m_nRefCount; }

    UINT GetImageId() const { return m_nImageId; }
    void SetImageId(UINT nId) { m_nImageId = nId; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

    // Image id (32 bits), name, then the bitmap's archive form (a BMP image). A record whose
    // bitmap is broken throws CArchiveException and leaves the picture as it was.
    void Serialize(CArchive& ar) override;
    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // The picture's bitmap: the embedded one, or the decoder bitmap of the subclasses.
    virtual CFOBitmap* GetBitmap();
    const CFOBitmap* GetBitmap() const { return const_cast<CFODrawImage*>(this)->GetBitmap(); }
    virtual CFOBitmap* GetFrameBitmap(int nIndex);
    virtual int GetFrameCount() const { return 1; }
    virtual int GetFrameDelay(int) const { return 0; }
    virtual int GetFrameLeft(int) const { return 0; }
    virtual int GetFrameTop(int) const { return 0; }
    // Same picture: the same non-zero id or the same non-empty name, and equal size, depth,
    // colour table and pixels (of every frame, with its delay and place).
    virtual BOOL IsSameImage(const CFODrawImage* pOther) const;
    // The same non-zero id or the same non-empty name.
    virtual BOOL IsEqual(const CFODrawImage* pOther) const;

    // The embedded bitmap, which also reads icons.
    CFOImageIcon* GetIconImage() { return &m_bitmap; }

protected:
    UINT m_nImageId = 0;
    CString m_strName;
    CFOImageIcon m_bitmap;
    int m_nRefCount = 0;
};

#define FO_DECLARE_DECODED_IMAGE(class_name, decoder)                  \
    class class_name : public CFODrawImage {                           \
        DECLARE_SERIAL(class_name)                                     \
    public:                                                            \
        class_name() = default;                                        \
        CFOBitmap* GetBitmap() override { return &m_decoder; }         \
        decoder* GetDecoder() { return &m_decoder; }                   \
                                                                       \
    protected:                                                         \
        decoder m_decoder;                                             \
    };

FO_DECLARE_DECODED_IMAGE(CFODrawImageJPEG, CFOImageJPEG)
FO_DECLARE_DECODED_IMAGE(CFODrawImageTGA, CFOImageTGA)
FO_DECLARE_DECODED_IMAGE(CFODrawImagePNG, CFOImagePNG)
FO_DECLARE_DECODED_IMAGE(CFODrawImagePCX, CFOImagePCX)
#undef FO_DECLARE_DECODED_IMAGE

// The process-wide list of shared pictures; every listed picture carries one reference of
// the list.
class FOSharedImageList {
public:
    FOSharedImageList() = default;
    ~FOSharedImageList();
    FOSharedImageList(const FOSharedImageList&) = delete;
    FOSharedImageList& operator=(const FOSharedImageList&) = delete;

    // The listed picture that is the same as pImage; otherwise pImage, appended after the
    // pictures nothing else holds were purged.
    CFODrawImage* Find(CFODrawImage* pImage);
    // Releases every listed picture that only the list holds.
    void Purge();
    void AddTail(CFODrawImage* pImage);
    // Releases every listed picture.
    void RemoveAll();
    int GetCount() const { return int(m_list.size()); }
    BOOL Contains(const CFODrawImage* pImage) const;

private:
    std::list<CFODrawImage*> m_list;
};

FOSharedImageList& FOGetSharedImageList();

// A new, empty picture of the class for the picture kind (kinds outside 0-7: CFODrawImage).
CFODrawImage* FOCreateImageOfKind(int nKind);
// Loads the file into the picture as its kind says: BMP (0), icon on the background (1), the
// decoders (2, 3, 4, 6), GIF (5), MNG (7); other kinds read BMP and then try an icon.
BOOL FOLoadImageOfKind(CFODrawImage* pImage, int nKind, LPCTSTR lpszPath, COLORREF crBackground = 0xFFFFFF);

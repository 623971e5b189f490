#pragma once
// The link text: the pattern of a column of items of the record's article. Each copy the page
// makes shows one item: a text item as its caption, a picture item as the picture file it names,
// drawn at its natural size, the copy taking the picture's height.
#include "gdiplus.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawportsshape.h"

#include <memory>

class CPXLinkTextShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CPXLinkTextShape)
public:
    static constexpr int kTypeId = 640;
    static constexpr int kFormat = 1;

    CPXLinkTextShape();
    // The base shape only: an empty item, no folder and no picture.
    CPXLinkTextShape(const CPXLinkTextShape& other);
    CPXLinkTextShape& operator=(const CPXLinkTextShape&) = delete;

    CFODrawShape* Copy() const override;
    // The ports shape's record, the format (1), the item's format (1), text, kind and level.
    // Reading drops the picture.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // A picture item draws its picture, a text item the caption.
    void DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT nFormat,
                         const COLORREF* pcrText, const BOOL* pbOutline, const BOOL* pbDraw) override;

    void SetFileText(const CString& strFolder) { m_strFolder = strFolder; }
    CString GetFileText() const { return m_strFolder; }
    void SetImageInfo(const CZelLinkTextInfo& item);
    const CZelLinkTextInfo& GetImageInfo() const { return m_item; }
    BOOL IsPictureItem() const { return m_item.m_nKind == 1; }

    // A picture item loads its picture (the resolutions of the DC, of the screen without one);
    // other items change nothing.
    void UpdateEditFont(CDC* pDC);
    // The item's file found from the folder; when it exists, its picture replaces the one held
    // and the shape becomes as high as the picture at the device's resolution plus 10. A file
    // that cannot be decoded leaves no picture and the height as it was.
    void LoadItemPicture(CDC* pDC);
    // The picture centred at its natural size in the rectangle, or aligned by the text
    // alignments; a picture larger than the rectangle shows its part that fits.
    void DrawItemPicture(CDC* pDC, const CRect& rect);

    Gdiplus::Image* GetPicture() const { return m_pPicture.get(); }
    // The file of a picture item that exists but has no picture: the placeholder on screen.
    BOOL HasBrokenPicture() const { return m_bBroken; }

private:
    CString m_strFolder;
    CZelLinkTextInfo m_item;
    std::unique_ptr<Gdiplus::Image> m_pPicture;
    BOOL m_bBroken = FALSE;
    float m_fHeight = 0;
    float m_fWidth = 0;
    float m_fDpiY = 0;
    float m_fDpiX = 0;
    float m_fDeviceDpiX = 0;
    float m_fDeviceDpiY = 0;
};

// Installs the page's hook through which link-text copies take their items.
void FORegisterLinkTextHooks();

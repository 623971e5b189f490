#pragma once
// The program's background band: on top of the kit's band it paints a background picture behind
// the page's shapes (a picture file, or the first page of a PDF file rendered once into the
// user's cache folder), placed by the page's background settings, and lets the page draw its
// layout marks after the band's shapes.
#include "cstring.h"
#include "geometry.h"
#include "page/fobandshape.h"

#include <memory>
#include <vector>

class CDC;
class CFOImageCodecInfo;
struct FOCodecClsid;

namespace Gdiplus {
class Bitmap;
}

// The page's background settings (the defaults are the page's).
struct FOPageBackgroundSettings {
    int bShown = 0;    // the picture is shown
    int bPrinted = 1;  // the picture is printed
    int nLayout = 2;   // 0 natural size, 1 fit keeping proportions, 2 stretch, any other tile
    int nRotation = 0;  // 0 none, 1 by 90, 2 by 180, 3 by 270 degrees (clockwise)
    int nHAlign = 1;   // 0 left, 1 centre, 2 right
    int nVAlign = 1;   // 0 top, 1 middle, 2 bottom
    CString strFile;
};

// What the program's page gives its background band; the band finds it on its page.
class FOPageBackgroundHost {
public:
    virtual ~FOPageBackgroundHost() = default;
    virtual void GetBackgroundSettings(FOPageBackgroundSettings& settings) const = 0;
    // The page's layout marks, drawn after the band's shapes.
    virtual void DrawLayoutMarks(CDC* pDC) = 0;
};

// A rectangle of the picture placement (x, y, width, height).
struct FOPlacementRect {
    double x = 0, y = 0, w = 0, h = 0;
};

// Where a picture goes in the rectangle: the destination and the picture's source part
// (pixels), or a tiling of the whole rectangle.
struct FOPicturePlacement {
    bool bTile = false;
    FOPlacementRect dest;
    FOPlacementRect source;
};

class CZelBackShape : public CFOBackShape {
    DECLARE_SERIAL(CZelBackShape)
public:
    // The band of the page (which may be null); no picture yet.
    explicit CZelBackShape(CFODataModel* pPage = nullptr);
    ~CZelBackShape() override;

    // A copy of the band's shapes and format version without a page; the picture is not copied.
    CFOBackShape* Clone(CFODataModel* pModel) const override;

    // The background picture, unless a header or footer band is being edited, the background
    // is hidden, or the page is printed without it.
    void OnDrawBeforeShapes(CDC* pDC) override;
    // The page's layout marks.
    void OnDrawAfterShapes(CDC* pDC) override;

    // Takes the picture of the file: a PDF file (".pdf" in any case, or "%PDF-" at its start)
    // through its rendered first page. An empty path or one that names nothing keeps the old
    // picture, and so does a PDF that cannot be rendered.
    void SetImageFile(const CString& strPath);
    // Replaces the picture by the file's; an unreadable file leaves a picture that draws nothing.
    void LoadPicture(const CString& strPath);
    // The cached 300-dpi bitmap of the PDF's first page; empty when it cannot be rendered.
    CString RenderPdfPage(const CString& strPath);
    // Draws the picture into the rectangle by the page's settings.
    void DrawPicture(CDC* pDC, const RECT& rect);

    void FillEncoderList();
    FOCodecClsid GetEncoderClsid(const CString& strFormat);

    // The placement of a picture of the size (pixels, already turned by the rotation) and
    // resolution into the rectangle for a device of the resolution (dots per inch).
    static FOPicturePlacement ComputePlacement(const FOPageBackgroundSettings& settings, double dWidth, double dHeight,
                                               double dResX, double dResY, double dDeviceX, double dDeviceY,
                                               const RECT& rect);

    BOOL HasPicture() const { return m_pPicture != nullptr; }
    // The picture was read (a picture object exists and its status is good).
    BOOL IsPictureValid() const;
    float GetPictureWidth() const { return m_fWidth; }
    float GetPictureHeight() const { return m_fHeight; }
    float GetPictureResolutionX() const { return m_fHorzResolution; }
    float GetPictureResolutionY() const { return m_fVertResolution; }
    const std::vector<std::unique_ptr<CFOImageCodecInfo>>& GetEncoders() const { return m_encoders; }

private:
    FOPageBackgroundHost* GetHost() const;
    BOOL IsBandEdited() const;

    float m_fVertResolution = 0;
    float m_fHorzResolution = 0;
    float m_fWidth = 0;
    float m_fHeight = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_pPicture;
    std::vector<std::unique_ptr<CFOImageCodecInfo>> m_encoders;
};

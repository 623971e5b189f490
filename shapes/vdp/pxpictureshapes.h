#pragma once
// Picture shapes bound to data: the image space shows the picture file of its value (and per
// output page of a record one of the files its binding lists, in the frame the entry asks
// for), the image control the file its bound value names. Both find the file beside the
// template or in picture folders and draw it at natural size, fitted, stretched or tiled,
// turned, aligned, keyed and faded.
#include "vdp/pxpdfshapes.h"

#include <cstdint>
#include <vector>

// Installs the page's hooks for the PDF and picture shapes that take their files per record.
void FORegisterFileShapeHooks();

// Pictures decoded from files or bytes since the program started.
std::uint64_t FOGetPictureDecodeCount();

// Chooses the picture file of an image space or image control (the picture open dialog);
// installed by the user interface. Empty when cancelled.
class PXPictureFileChooser {
public:
    virtual ~PXPictureFileChooser() = default;
    virtual CString ChoosePictureFile() = 0;
};
// The installed chooser, null when none; the caller keeps ownership.
void PXSetPictureFileChooser(PXPictureFileChooser* pChooser);
PXPictureFileChooser* PXGetPictureFileChooser();

class PXPictureShape : public CFOEditBoxShape {
public:
    PXPictureShape();
    // The six settings and the template path; no picture, no lists, no loaded path.
    PXPictureShape(const PXPictureShape& other);
    PXPictureShape& operator=(const PXPictureShape&) = delete;

    // The edit box's record, an embedded picture (its bytes kept as read, so that they are
    // written again), then the six settings.
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawEditContent(CDC*) override {}
    // The picture file dialog; FALSE when cancelled.
    BOOL StartTextEdit(FOCanvasHooks* pView, int x, int y) override;

    virtual CString GetFileValue() { return GetCaptionText(); }
    // The bounding rectangle; a rectangle of the given size at its top-left when it is empty.
    CRect GetPlacementRect(int nWidth, int nHeight);

    // Where the picture goes in the box: destination, source (picture pixels) and whether it tiles.
    struct Layout {
        Gdiplus::RectF dest;
        Gdiplus::RectF source;
        BOOL bTile = FALSE;
    };
    Layout ComputeLayout(const CRect& rcBox, float fDeviceDpiX, float fDeviceDpiY);
    // The picture into the box after the edit box is drawn, at the DC's own resolution.
    void DrawPicture(CDC* pDC);

    // The file the name stands for, found from the template and the picture folders; "" unless
    // it is a regular file.
    CString ResolvePictureFile(const CString& strName) const;

    Gdiplus::Image* GetPicture() const { return m_pPicture.get(); }
    float GetPictureWidth() const { return m_fWidth; }
    float GetPictureHeight() const { return m_fHeight; }
    float GetPictureDpiX() const { return m_fDpiX; }
    float GetPictureDpiY() const { return m_fDpiY; }
    CString GetLoadedPath() const { return m_strLoadedPath; }
    CString GetTemplatePath() const { return m_strTemplatePath; }
    void SetTemplatePath(const CString& strPath) { m_strTemplatePath = strPath; }
    BOOL HasEmbeddedPicture() const { return !m_embedded.empty(); }

    int m_nScaling = 1;  // 0 natural size, 1 fit, 2 stretch, other tile
    int m_bTransparent = 0;
    int m_nTolerance = 0;
    COLORREF m_crTransparent = 0;
    int m_nRotation = 0;  // clockwise quarter turns, 0-3
    int m_nOpacity = 100;

protected:
    // Decodes the file into the picture, with its size and resolution; an empty path leaves
    // none (resolution 72).
    void LoadPictureFile(const CString& strPath);
    void DropPicture();
    // Read without an embedded picture, or with one.
    virtual void AfterRead(BOOL bEmbedded) { (void)bEmbedded; }
    // TRUE when the key colour and opacity apply; FALSE draws the picture as it is.
    virtual BOOL UsesAttributes() { return TRUE; }
    // Whether the attributes are set and used even at full opacity and without a key.
    virtual BOOL AlwaysAttributes() const { return TRUE; }
    virtual void BeforeDraw() {}

    std::unique_ptr<Gdiplus::Image> m_pPicture;
    Gdiplus::ColorMatrix m_matrix;
    float m_fHeight = 0;
    float m_fWidth = 0;
    float m_fDpiY = 72;
    float m_fDpiX = 72;
    CString m_strLoadedPath;
    CString m_strTemplatePath;
    std::vector<BYTE> m_embedded;

private:
    void TakePicture(std::unique_ptr<Gdiplus::Image> pPicture);
};

class CPXImageSpace : public PXPictureShape {
    DECLARE_SERIAL(CPXImageSpace)
public:
    static constexpr int kTypeId = 616;

    CPXImageSpace();
    // Also a copy of the picture with its size and resolution.
    CPXImageSpace(const CPXImageSpace& other);

    CFODrawShape* Copy() const override;
    // The caption without a "(...)" page list, then the picture of that file.
    void SetValueText(const CString& strText) override;
    // The picture of the caption's file, decoded again only when the path changed.
    void LoadPicture();
    void SetSourceFiles(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles,
                        const CArray<int, int>& arEntryFrames);
    // The entry's file in the entry's frame; an empty value when the lists do not match.
    void SelectFileForRecord(int nEntry);
    // A shape bound to files drops the picture the binding chose.
    void CheckBindingProperty();
    const PXRecordFiles& GetRecordFiles() const { return m_files; }

protected:
    void AfterRead(BOOL bEmbedded) override;
    BOOL UsesAttributes() override;
    BOOL AlwaysAttributes() const override { return FALSE; }

private:
    PXRecordFiles m_files;
};

class CPXImageControl : public PXPictureShape {
    DECLARE_SERIAL(CPXImageControl)
public:
    static constexpr int kTypeId = 615;

    CPXImageControl();
    CPXImageControl(const CPXImageControl& other) : PXPictureShape(other) {}

    CFODrawShape* Copy() const override;
    // The edit box, then one port at its centre.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The value and the caption; the picture follows at the next drawing.
    void SetValueText(const CString& strText) override;
    // The in-place control while editing, nothing else.
    void DrawEditContent(CDC* pDC) override;
    // The picture of the drawn text's file, decoded again only when the resolved path changed.
    void RefreshPicture();

protected:
    void BeforeDraw() override { RefreshPicture(); }
};

#pragma once
// The start-up picture: a borderless window with per-pixel transparency in the middle of the
// screen. It closes itself after its display time or at the first click or key; a run
// without a person never shows it.
#include "dialog.h"

#include <memory>

class QImage;

class CSplashWnd : public CDialog {
public:
    enum { IDD = 3410 };
    // The built-in picture ("PNG" resource), shown when the image path names no file.
    static constexpr UINT kPictureResource = 3417;
    static constexpr UINT_PTR kCloseTimerId = 101;
    static constexpr int kMinDisplayTime = 3000;
    static constexpr int kMaxDisplayTime = 9000;
    // The extended style of a window drawn from a picture with its own transparency.
    static constexpr DWORD kExLayered = 0x00080000;

    // nDisplayTime (ms) is held to kMinDisplayTime..kMaxDisplayTime.
    CSplashWnd(const CString& strImagePath, int nDisplayTime);
    ~CSplashWnd() override;

    // Creates the window without parent and shows it; FALSE (and no window) in a batch run.
    BOOL Create();
    int GetDisplayTime() const { return m_nDisplayTime; }
    const CString& GetImagePath() const { return m_strImagePath; }
    // The picture as it is drawn on the screen (premultiplied alpha); null before the window.
    const QImage* GetPicture() const { return m_pLayer.get(); }

    BOOL OnInitDialog() override;
    // Any mouse button or key closes the window; the message is consumed.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnCancel() override;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    // How the picture is put on the screen: over what is there, with a constant alpha on top
    // of the picture's own.
    struct BlendFunction {
        BYTE BlendOp = 0;  // source over
        BYTE BlendFlags = 0;
        BYTE SourceConstantAlpha = 255;
        BYTE AlphaFormat = 1;  // per-pixel alpha
    };
    // The picture file, else the built-in resource, else the drawn built-in artwork.
    QImage LoadPicture() const;
    // Puts the drawn picture on the window at its top-left position, sized to the picture.
    void UpdateLayeredWindow();

    CString m_strImagePath;
    UINT_PTR m_nTimerId;
    int m_nDisplayTime;
    BlendFunction m_blend;
    std::unique_ptr<QImage> m_pLayer;
};

#pragma once
// The font common dialog: face, point size, the four styles and, with CF_EFFECTS, the colour,
// on a LOGFONT the caller passes in and reads back.
#include "dialog.h"
#include "gditypes.h"

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;

struct CHOOSEFONT {
    LOGFONT* lpLogFont = nullptr;
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    int iPointSize = 0;  // tenths of a point
};

class CFontDialog : public CDialog {
public:
    enum : UINT { IDD = 1543, kFaceID = 1136, kSizeID = 1138, kBoldID = 1040, kItalicID = 1041, kStrikeoutID = 1042,
                  kUnderlineID = 1043, kColorID = 1139 };

    CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS, CDC* pdcPrinter = nullptr,
                CWnd* pParentWnd = nullptr);

    void GetCurrentFont(LPLOGFONT lplf) const;
    CString GetFaceName() const;
    // Tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf;
    CComboBox m_comboFace;
    // The 16 basic colours, black first.
    CComboBox m_comboColor;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    static int ScreenDpi();
};

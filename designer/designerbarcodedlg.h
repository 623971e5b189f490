#pragma once
// The barcode dialog of the designer: the symbology chosen from every row of the zint table and
// every symbology of the own linear encoders, the data or the bound field, the human-readable
// text and its font, the check digit, the rotation, the colours and, where the symbology has
// them, the 2-D size and error-correction level; a preview draws what the data encodes or
// shows the renderer's error.
#include "controls.h"
#include "dialog.h"

#include <memory>

class CExtTabModelManager;
class CFODataModel;
class CFODrawShape;
class CPXBarcodeShapeEx;
class QImage;

// Choices of the own encoders follow the zint rows' symbology ids at this base.
constexpr int kOwnEncoderChoiceBase = 1000;
// The own encoders turn by the first four rotations (none, 180, 270 and 90 degrees).
constexpr int kOwnEncoderDirections = 4;

// What the dialog sets on a barcode shape.
struct DesignerBarcodeSettings {
    // A zint row's symbology id, or kOwnEncoderChoiceBase + a catalogue id.
    int nChoice = 32;
    BOOL bBound = FALSE;
    CString strField;
    CString strData;
    BOOL bShowText = TRUE;
    CString strFace = u"Arial";
    int nFontSize = 9;
    BOOL bCheckDigit = FALSE;
    int nDirection = 0;
    COLORREF crBars = 0;
    COLORREF crBack = 0xFFFFFF;
    COLORREF crText = 0;
    // zint's option 2 (0: automatic) and option 1 (-1: automatic) of the 2-D symbologies.
    int nSize = 0;
    int nEcc = -1;

    BOOL IsOwnEncoder() const { return nChoice >= kOwnEncoderChoiceBase; }
};

// The shape's stored settings (a barcode shape of either kind).
DesignerBarcodeSettings ReadBarcodeSettings(CFODrawShape* pShape);
// The symbology's check digit as zint's option 2: whether it has one, and the values for on
// and off.
BOOL BarcodeCheckDigitOption(int nZint, int& nOn, int& nOff);
// The 2-D size and error-correction ranges of the zint symbology; FALSE for none.
BOOL BarcodeSizeRange(int nZint, int& nMin, int& nMax);
BOOL BarcodeEccRange(int nZint, int& nMin, int& nMax);
// The zint shape's renderer set up from the settings (symbology, options, text, direction,
// fixed data).
void ConfigureBarcodeRenderer(CPXBarcodeShapeEx& shape, const DesignerBarcodeSettings& s);
// A new shape of the settings' kind with every setting, not on a page (one reference for the
// caller); null when the page makes none.
CFODrawShape* CreateBarcodeShape(CFODataModel* pModel, const CRect& rect, const DesignerBarcodeSettings& s);
// The settings on the barcode shape of the page as one undoable step. A symbology of the
// other kind of shape puts a new shape of that kind in its place. Answers the shape that now
// holds the settings, null when nothing could be done.
CFODrawShape* ApplyBarcodeSettings(CFODataModel* pModel, CFODrawShape* pShape, const DesignerBarcodeSettings& s);

class CDesignerBarcodeDlg : public CDialog {
public:
    enum : UINT {
        IDD = 33100,
        kSymbologyID = 33101,
        kFixedID = 33102,
        kBoundID = 33103,
        kDataID = 33104,
        kFieldID = 33105,
        kShowTextID = 33106,
        kFaceID = 33107,
        kFontSizeID = 33108,
        kCheckDigitID = 33109,
        kRotationID = 33110,
        kBarColorID = 33111,
        kBackColorID = 33112,
        kTextColorID = 33113,
        kSizeID = 33114,
        kEccID = 33115,
        kPreviewID = 33116,
        kPreviewTextID = 33117,
    };
    // nKinds: the chooser lists the rows of both shape kinds or of one (a barcode inside a
    // group keeps its kind); the template gives the field names and the preview's record.
    CDesignerBarcodeDlg(const DesignerBarcodeSettings& settings, CExtTabModelManager* pTemplate, int nKinds,
                        CWnd* pParent = nullptr);
    ~CDesignerBarcodeDlg() override;
    enum : int { kindsAll = 0, kindsZint = 1, kindsOwn = 2 };

    DesignerBarcodeSettings m_settings;

    // The controls' values into m_settings, and the preview drawn anew from them.
    void ReadControls();
    void UpdatePreview();
    // The preview's text: what the data encodes, or the renderer's error.
    CString GetPreviewText() const { return m_strPreview; }
    const QImage* GetPreviewImage() const { return m_pPreview.get(); }
    // Selects the chooser's entry of the choice (FALSE when it has none) and follows it.
    BOOL ChooseSymbology(int nChoice);

    CComboBox m_symbology, m_field, m_rotation, m_size, m_ecc;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    // The size and error-correction lists and the check digit for the chosen symbology.
    void FillSymbologyOptions();
    void EnableControls();
    // The chooser's entry, and its zint symbology (-1: an own encoder or none).
    int ChosenChoice() const;
    int ChosenZint() const;

    CExtTabModelManager* m_pTemplate;
    int m_nKinds;
    BOOL m_bReady = FALSE;
    CString m_strPreview;
    std::unique_ptr<QImage> m_pPreview;
};

/*
 * Reads the settings of a barcode shape, lets the user edit them with a live preview and puts them
 * back on the page as one undoable step. Two kinds of shape are served, one drawn through zint and
 * one with its own encoder, and a single choice number covers both: from kOwnEncoderChoiceBase
 * upwards it means an own-encoder catalogue id. ReadBarcodeSettings fills the settings, the dialog
 * keeps its copy in step with the controls, and ApplyBarcodeSettings changes the shape or swaps it
 * for one of the other kind. Shape changes on the page run as actions of the model's history,
 * whose undo and redo are new actions built from saved state.
 */
#include "designerbarcodedlg.h"

#include "action/foactiontypes.h"
#include "action/fopropmacro.h"
#include "action/foactionpageops.h"
#include "action/foshapeaction.h"
#include "barcode/pxbarcodeshapeex.h"
#include "barcode/pxbarcodesymbology.h"
#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "vdp/fopbarcodeshape.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>

namespace {

constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 130;

// Turns a position and a size into the edges CRect wants: (70, 7, 253, 200) gives right 323 and
// bottom 207.
CRect BcUnits(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

// Indexed by a symbology's category, 0 to 6. The empty entry at 2 keeps the later names at their
// own index.
const char16_t* const kCategoryNames[] = {u"Linear", u"Stacked", u"", u"Postal", u"Four-state", u"2-D", u"Other"};

// The rotations by their stored value.
const char16_t* const kDirections[] = {u"None", u"180\u00B0", u"270\u00B0", u"90\u00B0",
                                       u"45\u00B0", u"135\u00B0", u"225\u00B0", u"315\u00B0"};
// The stored values in the list's order: by the angle, the quarter turns first.
const int kDirectionOrder[] = {0, 3, 1, 2, 4, 5, 6, 7};

void BcRegisterTemplate()
{
    // A function-local static runs its initialiser once, so the template is registered by the
    // first dialog constructed and later ones find it done.
    static const bool bDone = [] {
        const DWORD tab = WS_TABSTOP;
        using D = CDesignerBarcodeDlg;
        AFX_DIALOG_TEMPLATE t;
        t.strCaption = u"Barcode Properties";
        t.rect = CRect(0, 0, 330, 300);
        t.dwStyle |= DS_MODALFRAME;
        // WS_GROUP on the fixed-value button opens the radio group and the one on "Show text"
        // closes it, so the two value sources exclude each other and nothing else joins them. The
        // heights of the combo boxes include their dropped-down lists.
        t.items = {
            {u"STATIC", 0xFFFF, u"&Symbology:", 0, BcUnits(7, 9, 60, 8), SS_LEFT},
            {u"COMBOBOX", D::kSymbologyID, u"", 0, BcUnits(70, 7, 253, 200), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", D::kFixedID, u"&Fixed value:", 0, BcUnits(7, 27, 60, 10), tab | BS_AUTORADIOBUTTON | WS_GROUP},
            {u"EDIT", D::kDataID, u"", 0, BcUnits(70, 25, 253, 14), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"BUTTON", D::kBoundID, u"&Data field:", 0, BcUnits(7, 45, 60, 10), tab | BS_AUTORADIOBUTTON},
            {u"COMBOBOX", D::kFieldID, u"", 0, BcUnits(70, 43, 253, 120), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"BUTTON", D::kShowTextID, u"Show &text", 0, BcUnits(7, 63, 60, 10), tab | BS_AUTOCHECKBOX | WS_GROUP},
            {u"STATIC", 0xFFFF, u"F&ont:", 0, BcUnits(70, 64, 24, 8), SS_LEFT},
            {u"EDIT", D::kFaceID, u"", 0, BcUnits(96, 61, 120, 14), tab | WS_BORDER | ES_AUTOHSCROLL},
            {u"STATIC", 0xFFFF, u"Si&ze:", 0, BcUnits(222, 64, 22, 8), SS_LEFT},
            {u"EDIT", D::kFontSizeID, u"", 0, BcUnits(246, 61, 40, 14), tab | WS_BORDER | ES_NUMBER},
            {u"BUTTON", D::kCheckDigitID, u"&Check digit", 0, BcUnits(7, 81, 60, 10), tab | BS_AUTOCHECKBOX},
            {u"STATIC", 0xFFFF, u"&Rotation:", 0, BcUnits(70, 82, 40, 8), SS_LEFT},
            {u"COMBOBOX", D::kRotationID, u"", 0, BcUnits(112, 79, 70, 120), tab | CBS_DROPDOWNLIST},
            {u"STATIC", 0xFFFF, u"&Bars:", 0, BcUnits(7, 100, 30, 8), SS_LEFT},
            {u"EDIT", D::kBarColorID, u"", 0, BcUnits(38, 97, 50, 14), tab | WS_BORDER},
            {u"STATIC", 0xFFFF, u"Bac&kground:", 0, BcUnits(96, 100, 46, 8), SS_LEFT},
            {u"EDIT", D::kBackColorID, u"", 0, BcUnits(144, 97, 50, 14), tab | WS_BORDER},
            {u"STATIC", 0xFFFF, u"Te&xt:", 0, BcUnits(202, 100, 24, 8), SS_LEFT},
            {u"EDIT", D::kTextColorID, u"", 0, BcUnits(228, 97, 50, 14), tab | WS_BORDER},
            {u"STATIC", 0xFFFF, u"S&ize:", 0, BcUnits(7, 118, 30, 8), SS_LEFT},
            {u"COMBOBOX", D::kSizeID, u"", 0, BcUnits(38, 115, 100, 160), tab | CBS_DROPDOWNLIST | WS_VSCROLL},
            {u"STATIC", 0xFFFF, u"&Error correction:", 0, BcUnits(146, 118, 64, 8), SS_LEFT},
            {u"COMBOBOX", D::kEccID, u"", 0, BcUnits(212, 115, 111, 120), tab | CBS_DROPDOWNLIST},
            {u"STATIC", D::kPreviewID, u"", 0, BcUnits(7, 136, 316, 120), SS_LEFT | WS_BORDER},
            {u"STATIC", D::kPreviewTextID, u"", 0, BcUnits(7, 260, 316, 16), SS_LEFT},
            {u"BUTTON", IDOK, u"OK", 0, BcUnits(219, 280, 50, 14), tab | BS_DEFPUSHBUTTON},
            {u"BUTTON", IDCANCEL, u"Cancel", 0, BcUnits(273, 280, 50, 14), tab},
        };
        AfxRegisterDialogTemplate(CDesignerBarcodeDlg::IDD, t);
        return true;
    }();
    (void)bDone;
}

CString ColorText(COLORREF cr)
{
    CString s;
    // RGB(255, 128, 0) gives "#FF8000". A COLORREF has red in its lowest byte, so the parts are
    // taken out one by one instead of printing the number as it is.
    s.Format(u"#%02X%02X%02X", static_cast<int>(GetRValue(cr)), static_cast<int>(GetGValue(cr)),
             static_cast<int>(GetBValue(cr)));
    return s;
}

// "#RRGGBB" (the "#" may be left out); FALSE for anything else.
BOOL ParseColor(CString s, COLORREF& cr)
{
    s.Trim();
    if (s.GetLength() == 7 && s[0] == u'#')
        s = s.Mid(1);
    // Short forms such as "#FFF" end here. On each FALSE return cr is left untouched, which lets
    // ReadControls keep the last good colour while the user is still typing.
    if (s.GetLength() != 6)
        return FALSE;
    unsigned v = 0;
    for (int i = 0; i < 6; ++i) {
        const char16_t c = s[i];
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
        if (d < 0)
            return FALSE;
        // Shifts the digits so far by one hex place: "FF8000" ends as 0xFF8000, from which red is
        // 0xFF, green 0x80 and blue 0.
        v = v * 16 + static_cast<unsigned>(d);
    }
    cr = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return TRUE;
}

// An own-encoder choice yields -1, a number that none of the option tables below has a case for,
// so they report no zint options for it.
int ZintOfChoice(int nChoice) { return nChoice >= kOwnEncoderChoiceBase ? -1 : FindSymbologyInfo(nChoice).m_nZintSymbology; }

// The barcode settings of a zint shape as one step: the held settings replace the shape's.
class CDesignerBarcodeRendererAction : public CFOShapeAction {
public:
    CDesignerBarcodeRendererAction(CFODataModel* pModel, CFODrawShape* pShape, const BarcodeSymbolRenderer& settings)
        : CFOShapeAction(pModel, pShape), m_pSettings(std::make_unique<BarcodeSymbolRenderer>())
    {
        // The action needs settings of its own: ApplyBarcodeSettings passes those of a working
        // copy that it releases right after building the action.
        m_pSettings->CopySettings(settings);
    }
    int GetActionType() const override { return FO_ACTION_SHAPE_INT; }
    BOOL Execute() override
    {
        auto* p = dynamic_cast<CPXBarcodeShapeEx*>(m_pShape);
        if (!p)
            return FALSE;
        SetUpdateRect(GetUpdateRect());
        // The old settings are taken when the step runs, not when it is built, so undo returns to
        // the state just before the step even if other actions of the same group ran first.
        m_pOld = std::make_unique<BarcodeSymbolRenderer>();
        m_pOld->CopySettings(p->GetRenderer());
        p->GetRenderer().CopySettings(*m_pSettings);
        return TRUE;
    }
    CFOBaseAction* MakeUndoAction() override
    {
        // Null until Execute has succeeded in saving the old settings. The undo is the same kind
        // of action with the old settings as its new ones.
        return m_pOld ? new CDesignerBarcodeRendererAction(m_pModel, m_pShape, *m_pOld) : nullptr;
    }
    CFOBaseAction* MakeRedoAction() override { return new CDesignerBarcodeRendererAction(m_pModel, m_pShape, *m_pSettings); }
    void GetActionName(CString& strName) const override { strName = u"Barcode Properties"; }

private:
    std::unique_ptr<BarcodeSymbolRenderer> m_pSettings;
    std::unique_ptr<BarcodeSymbolRenderer> m_pOld;
};

// What an own-encoder shape keeps beside its properties.
struct OwnBarcodeMembers {
    int nCatalogId = CFOPBarcodeShape::kDefaultCatalogId;
    bool bCheck = false;
    BOOL bShowText = TRUE;
    int nOrientation = 0;
};

OwnBarcodeMembers OwnMembersOf(const CFOPBarcodeShape& q)
{
    return {q.GetCatalogId(), q.GetCheckFlag(), q.m_layout.bShowText, q.m_layout.nOrientation};
}

OwnBarcodeMembers OwnMembersOf(const DesignerBarcodeSettings& s)
{
    // Meant for own-encoder choices: with a zint choice the subtraction would not give a catalogue
    // id. A rotation beyond those the own encoder has falls back to 0, no rotation.
    return {s.nChoice - kOwnEncoderChoiceBase, s.bCheckDigit != FALSE, s.bShowText,
            s.nDirection >= 0 && s.nDirection < kOwnEncoderDirections ? s.nDirection : 0};
}

// The members on the shape; the value it shows stays (a new encoder would show its sample).
void SetOwnMembers(CFOPBarcodeShape& q, const OwnBarcodeMembers& m)
{
    // Read before anything changes and written back last, since both a new catalogue id and the
    // check flag can affect what the shape shows.
    const CString strValue = q.GetValueText();
    q.m_layout.bShowText = m.bShowText;
    q.m_layout.nOrientation = m.nOrientation;
    // Skipped for an unchanged id, so that changing just the text or rotation does not set up the
    // encoder anew.
    if (m.nCatalogId != q.GetCatalogId())
        q.SetCatalogId(m.nCatalogId);
    q.SetCheckFlag(m.bCheck);
    q.SetValueText(strValue);
}

// The symbology, check digit, text and orientation of an own-encoder shape as one step.
class CDesignerOwnBarcodeAction : public CFOShapeAction {
public:
    CDesignerOwnBarcodeAction(CFODataModel* pModel, CFODrawShape* pShape, const OwnBarcodeMembers& members)
        : CFOShapeAction(pModel, pShape), m_members(members)
    {
    }
    int GetActionType() const override { return FO_ACTION_SHAPE_INT; }
    BOOL Execute() override
    {
        auto* q = dynamic_cast<CFOPBarcodeShape*>(m_pShape);
        if (!q)
            return FALSE;
        SetUpdateRect(GetUpdateRect());
        m_old = OwnMembersOf(*q);
        // Tells a filled m_old from a default one. Without it an undo made before the step ran
        // would put the default symbology on the shape.
        m_bRan = TRUE;
        SetOwnMembers(*q, m_members);
        return TRUE;
    }
    CFOBaseAction* MakeUndoAction() override
    {
        return m_bRan ? new CDesignerOwnBarcodeAction(m_pModel, m_pShape, m_old) : nullptr;
    }
    CFOBaseAction* MakeRedoAction() override { return new CDesignerOwnBarcodeAction(m_pModel, m_pShape, m_members); }
    void GetActionName(CString& strName) const override { strName = u"Barcode Properties"; }

private:
    OwnBarcodeMembers m_members, m_old;
    BOOL m_bRan = FALSE;
};

// One barcode shape of the page put in place of another, at its place in the drawing order;
// reported as an add, so that the view selects the shape now on the page.
class CDesignerReplaceBarcodeAction : public CFOShapeAction {
public:
    CDesignerReplaceBarcodeAction(CFODataModel* pModel, CFODrawShape* pIn, CFODrawShape* pOut)
        : CFOShapeAction(pModel, pIn), m_pOut(pOut)
    {
        // Once removed, the page no longer keeps the old shape alive, but undo has to put it back.
        // This reference holds it until the action is destroyed.
        m_pOut->AddRef();
    }
    ~CDesignerReplaceBarcodeAction() override { m_pOut->Release(); }
    int GetActionType() const override { return FO_ACTION_ADD_COMP; }
    BOOL Execute() override
    {
        FOActionPageOps& ops = FOGetActionPageOps();
        // Looked up before the removal, because afterwards the old shape has no index. With the
        // old shape at 3, the shapes above it move down by one and inserting at 3 moves them up
        // again, so the drawing order stays. A shape that is not on the page gives a negative
        // index and nothing is changed.
        const int nIndex = ops.IndexOfShape(m_pModel, m_pOut);
        if (nIndex < 0 || !m_pShape)
            return FALSE;
        CRect rc = m_pOut->GetBoundRect();
        rc.NormalizeRect();
        CRect rcIn = m_pShape->GetBoundRect();
        rcIn.NormalizeRect();
        // The two shapes may cover different areas, so the repaint takes in both; otherwise parts
        // of the removed one could stay on screen.
        rc.UnionRect(rc, rcIn);
        SetUpdateRect(rc);
        if (!m_pModel->RemoveShape(m_pOut))
            return FALSE;
        return ops.InsertShape(m_pModel, m_pShape, nIndex);
    }
    // Undo swaps the two roles: the shape taken out goes in and the one put in goes out. Redo
    // keeps the roles of this action.
    CFOBaseAction* MakeUndoAction() override { return new CDesignerReplaceBarcodeAction(m_pModel, m_pOut, m_pShape); }
    CFOBaseAction* MakeRedoAction() override { return new CDesignerReplaceBarcodeAction(m_pModel, m_pShape, m_pOut); }
    void GetActionName(CString& strName) const override { strName = u"Barcode Properties"; }

private:
    CFODrawShape* m_pOut;
};

// The properties of the settings: through the action when there is one, else set directly
// (a shape not on a page yet).
void SetBarcodeProps(CFODrawShape* pShape, const DesignerBarcodeSettings& s, CFOMultiShapePropAction* pAction)
{
    // With an action the value is only queued and reaches the shape when the action runs. Without
    // one it is set at once, and a property the shape does not know is added to it as a user
    // property. The string setter works in the same way; the colour setter has no such fallback.
    auto setInt = [&](int nId, int n) {
        if (pAction)
            pAction->AddShapeInt(pShape, n, nId);
        else if (!pShape->SetPropInt(nId, n))
            pShape->AddUserPropInt(nId, n, CString());
    };
    auto setString = [&](int nId, const CString& v) {
        if (pAction)
            pAction->AddShapeString(pShape, v, nId);
        else if (!pShape->SetPropString(nId, v))
            pShape->AddUserPropString(nId, v, CString());
    };
    auto setColor = [&](int nId, COLORREF cr) {
        if (pAction)
            pAction->AddShapeColor(pShape, cr, nId);
        else
            pShape->SetPropColor(nId, cr);
    };
    // The two sources write different properties. Binding to a field leaves the fixed text alone,
    // and a fixed value leaves the field name alone, so P_ID_EXT_BIND_DATA is what decides which
    // one counts.
    if (s.bBound) {
        setInt(P_ID_EXT_BIND_DATA, kBindField);
        setString(P_ID_BIND_FIELD, s.strField);
    } else {
        setInt(P_ID_EXT_BIND_DATA, kBindLiteral);
        setString(P_ID_EXT_DBNAME, u"Fixed Value");
        setString(P_ID_BIND_TEXT, s.strData);
        // The own-encoder shape also carries its value as the caption, which ReadBarcodeSettings
        // falls back on when the bound text is missing or empty.
        if (dynamic_cast<CFOPBarcodeShape*>(pShape))
            setString(P_ID_CAPTION, s.strData);
    }
    setString(P_ID_FONT_FACENAME, s.strFace);
    setInt(P_ID_FONT_HEIGHT, s.nFontSize);
    setColor(P_ID_LINE_COLOR, s.crBars);
    setColor(P_ID_BK_COLOR, s.crBack);
    setColor(P_ID_FONT_COLOR, s.crText);
}

}  // namespace

BOOL BarcodeCheckDigitOption(int nZint, int& nOn, int& nOff)
{
    // The results are values for zint's option 2. Their sense depends on the symbology: for Code
    // 11 the digits are on at 0 and off at 2, for the others on at 1 and off at 0. A caller must
    // therefore compare with nOn and not test for non-zero. On FALSE both stay as they were.
    switch (nZint) {
    case 1:  // Code 11: two check digits, or none
        nOn = 0;
        nOff = 2;
        return TRUE;
    case 2: case 3: case 4: case 6: case 7:  // the 2 of 5 codes
    case 8: case 9: case 50:                 // Code 39, its extended form, LOGMARS
    case 18:                                 // Codabar
    case 47:                                 // MSI Plessey, modulo 10
        nOn = 1;
        nOff = 0;
        return TRUE;
    default: return FALSE;
    }
}

BOOL BarcodeSizeRange(int nZint, int& nMin, int& nMax)
{
    // Sizes count from 1 because 0 stands for the automatic size. None of the symbologies below
    // has a check digit option, so option 2 can carry either meaning without a clash.
    nMin = 1;
    switch (nZint) {
    case 58: nMax = 40; return TRUE;   // QR Code versions
    case 97: nMax = 4; return TRUE;    // Micro QR M1..M4
    case 71: nMax = 30; return TRUE;   // Data Matrix sizes
    case 92: nMax = 36; return TRUE;   // Aztec layers
    case 55: nMax = 30; return TRUE;   // PDF417 columns
    case 84: nMax = 4; return TRUE;    // MicroPDF417 columns
    case 142: nMax = 13; return TRUE;  // Grid Matrix versions
    case 141: nMax = 8; return TRUE;   // Code One versions A..H
    default: return FALSE;
    }
}

BOOL BarcodeEccRange(int nZint, int& nMin, int& nMax)
{
    nMin = 1;
    switch (nZint) {
    case 58: nMax = 4; return TRUE;  // L M Q H
    case 97: nMax = 3; return TRUE;  // L M Q
    case 92: nMax = 4; return TRUE;  // 10%, 23%, 36%, 50%
    case 142: nMax = 5; return TRUE;
    case 55:
        // PDF417 has a real level 0, which is why the automatic level is -1 and not 0 throughout
        // the settings.
        nMin = 0;
        nMax = 8;
        return TRUE;
    default: return FALSE;
    }
}

DesignerBarcodeSettings ReadBarcodeSettings(CFODrawShape* pShape)
{
    DesignerBarcodeSettings s;
    if (!pShape)
        return s;
    int nKind = 0;
    // The field name is read only when the shape is bound to a field; a name left over from an
    // earlier binding is not reported.
    if (pShape->GetPropInt(nKind, P_ID_EXT_BIND_DATA) && nKind == kBindField) {
        s.bBound = TRUE;
        pShape->GetPropString(s.strField, P_ID_BIND_FIELD);
    }
    CString strFace;
    // An empty face, like a height of 0 or less below, counts as not set, and the default of the
    // settings stands.
    if (pShape->GetPropString(strFace, P_ID_FONT_FACENAME) && !strFace.IsEmpty())
        s.strFace = strFace;
    int nHeight = 0;
    if (pShape->GetPropInt(nHeight, P_ID_FONT_HEIGHT) && nHeight > 0)
        s.nFontSize = nHeight;
    pShape->GetPropColor(s.crBars, P_ID_LINE_COLOR);
    pShape->GetPropColor(s.crBack, P_ID_BK_COLOR);
    pShape->GetPropColor(s.crText, P_ID_FONT_COLOR);
    if (auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pShape)) {
        BarcodeSymbolRenderer& r = p->GetRenderer();
        s.nChoice = r.GetSymbologyId();
        // The text property has precedence over the renderer's data. An empty property is still
        // accepted here, unlike for the own encoder further down.
        if (!pShape->GetPropString(s.strData, P_ID_BIND_TEXT))
            s.strData = r.GetData();
        s.bShowText = r.GetShowText() != 0;
        s.nDirection = r.GetDirection();
        const int nZint = r.GetSymbology();
        int nOn = 0, nOff = 0, nMin = 0, nMax = 0;
        // For Code 39 (8) an option 2 of 1 reads as ticked, for Code 11 (1) an option 2 of 0 does.
        // The same number is read as a size when the symbology has sizes.
        if (BarcodeCheckDigitOption(nZint, nOn, nOff))
            s.bCheckDigit = r.GetOption2() == nOn;
        if (BarcodeSizeRange(nZint, nMin, nMax))
            s.nSize = r.GetOption2();
        if (BarcodeEccRange(nZint, nMin, nMax))
            s.nEcc = r.GetOption1();
    } else if (auto* q = dynamic_cast<CFOPBarcodeShape*>(pShape)) {
        // Lifts the catalogue id above the zint ids; OwnMembersOf takes the base off again.
        s.nChoice = kOwnEncoderChoiceBase + q->GetCatalogId();
        s.bCheckDigit = q->GetCheckFlag();
        s.bShowText = q->m_layout.bShowText;
        s.nDirection = q->m_layout.nOrientation;
        if (!pShape->GetPropString(s.strData, P_ID_BIND_TEXT) || s.strData.IsEmpty())
            pShape->GetCaption(s.strData);
    }
    return s;
}

void ConfigureBarcodeRenderer(CPXBarcodeShapeEx& shape, const DesignerBarcodeSettings& s)
{
    // Has to come first: the ranges below are looked up for the renderer's symbology, which this
    // call sets.
    shape.SetSymbologyById(s.nChoice);
    BarcodeSymbolRenderer& r = shape.GetRenderer();
    const int nZint = r.GetSymbology();
    int nOn = 0, nOff = 0, nMin = 0, nMax = 0;
    // 0 and -1 are the automatic size and level. A value the symbology does not have falls back to
    // them: a size of 12 kept from QR Code is beyond the 4 of Micro QR, so option 2 stays 0.
    int nOption2 = 0, nOption1 = -1;
    if (BarcodeCheckDigitOption(nZint, nOn, nOff))
        nOption2 = s.bCheckDigit ? nOn : nOff;
    if (BarcodeSizeRange(nZint, nMin, nMax) && s.nSize >= nMin && s.nSize <= nMax)
        nOption2 = s.nSize;
    if (BarcodeEccRange(nZint, nMin, nMax) && s.nEcc >= nMin && s.nEcc <= nMax)
        nOption1 = s.nEcc;
    r.SetOption2(nOption2);
    r.SetOption1(nOption1);
    r.SetShowText(s.bShowText ? 1 : 0);
    r.SetDirection(s.nDirection >= 0 && s.nDirection <= 7 ? s.nDirection : 0);
    // For a bound shape the renderer's data is left as it is, since its value comes from the
    // field.
    if (!s.bBound)
        r.SetData(s.strData);
}

CFODrawShape* CreateBarcodeShape(CFODataModel* pModel, const CRect& rect, const DesignerBarcodeSettings& s)
{
    // The shape returned carries a reference that belongs to the caller; ApplyBarcodeSettings
    // releases it once its action has been given the shape. Null means that there was no model or
    // that the type could not be created.
    if (!pModel)
        return nullptr;
    CFODrawShape* pShape =
        pModel->CreateShapeByType(s.IsOwnEncoder() ? CFOPBarcodeShape::kTypeId : CPXBarcodeShapeEx::kTypeId, rect);
    if (!pShape)
        return nullptr;
    // The page's defaults first (its binding properties among them), then the settings.
    pModel->InitNewShape(pShape);
    if (auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pShape)) {
        ConfigureBarcodeRenderer(*p, s);
    } else if (auto* q = dynamic_cast<CFOPBarcodeShape*>(pShape)) {
        SetOwnMembers(*q, OwnMembersOf(s));
    }
    // No action is passed: the shape is not on a page yet, so there is nothing to undo and the
    // values are set directly.
    SetBarcodeProps(pShape, s, nullptr);
    return pShape;
}

CFODrawShape* ApplyBarcodeSettings(CFODataModel* pModel, CFODrawShape* pShape, const DesignerBarcodeSettings& s)
{
    auto* pZint = dynamic_cast<CPXBarcodeShapeEx*>(pShape);
    auto* pOwn = dynamic_cast<CFOPBarcodeShape*>(pShape);
    // The result is the shape that is on the page afterwards, which need not be pShape, so a
    // caller has to go on with the returned pointer. Null means the step was not made.
    if (!pModel || (!pZint && !pOwn))
        return nullptr;
    // True when the shape's kind and the chosen symbology's kind differ. A shape's class cannot
    // change in place, so this case needs a replacement.
    if ((pOwn != nullptr) != (s.IsOwnEncoder() != FALSE)) {
        // Another kind of shape: a new one in its place, at the same rectangle.
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        CFODrawShape* pNew = CreateBarcodeShape(pModel, rc, s);
        if (!pNew)
            return nullptr;
        auto* pAction = new CDesignerReplaceBarcodeAction(pModel, pNew, pShape);
        pNew->Release();
        // A successful step belongs to the history from here on; one that failed is still ours and
        // is deleted.
        if (!pModel->GetHistory().DoAction(pAction, 1)) {
            delete pAction;
            return nullptr;
        }
        pModel->SetModifiedFlag(TRUE);
        return pNew;
    }
    // Gathers the property changes and the encoder change, so that one undo takes back the whole
    // dialog.
    auto* pAction = new CFOMultiShapePropAction(pModel);
    if (pZint) {
        SetBarcodeProps(pShape, s, pAction);
        // The new settings are made on a copy, then replace the shape's in the step.
        auto* pWork = static_cast<CPXBarcodeShapeEx*>(pZint->Copy());
        pWork->AddRef();
        // Starting from a copy keeps the renderer settings this dialog does not offer, and the
        // shape itself stays unchanged until the step runs. That matters because the action saves
        // the shape's settings for undo at that moment.
        ConfigureBarcodeRenderer(*pWork, s);
        pAction->AddAction(new CDesignerBarcodeRendererAction(pModel, pShape, pWork->GetRenderer()));
        pWork->Release();
    } else {
        // The encoder first: the data that follows is filtered by the new one.
        pAction->AddAction(new CDesignerOwnBarcodeAction(pModel, pShape, OwnMembersOf(s)));
        SetBarcodeProps(pShape, s, pAction);
    }
    if (!pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return nullptr;
    }
    pModel->SetModifiedFlag(TRUE);
    return pShape;
}

// ---------------------------------------------------------------------------------------
// The dialog

CDesignerBarcodeDlg::CDesignerBarcodeDlg(const DesignerBarcodeSettings& settings, CExtTabModelManager* pTemplate,
                                         int nKinds, CWnd* pParent)
    : CDialog(IDD, pParent), m_settings(settings), m_pTemplate(pTemplate), m_nKinds(nKinds)
{
    BcRegisterTemplate();
}

CDesignerBarcodeDlg::~CDesignerBarcodeDlg() = default;

void CDesignerBarcodeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kSymbologyID, m_symbology);
    DDX_Control(pDX, kFieldID, m_field);
    DDX_Control(pDX, kRotationID, m_rotation);
    DDX_Control(pDX, kSizeID, m_size);
    DDX_Control(pDX, kEccID, m_ecc);
}

BOOL CDesignerBarcodeDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the combo box members; they cannot be
    // filled before it.
    CDialog::OnInitDialog();
    const DesignerBarcodeSettings s = m_settings;
    // kindsOwn leaves out the zint symbologies and kindsZint the own-encoder ones; with any other
    // value both are listed.
    if (m_nKinds != kindsOwn) {
        const BarcodeSymbologyTable& t = GetBarcodeSymbologyTable();
        for (const auto* pArray : {&t.linear, &t.stacked, &t.postal, &t.fourState, &t.matrix, &t.other})
            for (const BarcodeSymbologyInfo& info : *pArray) {
                // A category outside 0 to 6 is listed under "Other", so the name table is not read
                // past its ends.
                const int nCategory = info.m_nCategory >= 0 && info.m_nCategory <= 6 ? info.m_nCategory : 6;
                const int n = m_symbology.AddString(CString(kCategoryNames[nCategory]) + u": " + info.m_strName);
                // The choice number travels with the entry as item data, so later code does not
                // depend on an entry's position or text.
                m_symbology.SetItemData(n, static_cast<DWORD_PTR>(info.m_nSymbologyId));
            }
    }
    if (m_nKinds != kindsZint)
        for (const FOIdText& entry : GetSymbologyCatalogue()) {
            const int n = m_symbology.AddString(u"Linear (own encoder): " + entry.strText);
            m_symbology.SetItemData(n, static_cast<DWORD_PTR>(kOwnEncoderChoiceBase + entry.nId));
        }
    m_field.ResetContent();
    if (m_pTemplate)
        for (int i = 0; i < m_pTemplate->GetFieldCount(); ++i)
            m_field.AddString(m_pTemplate->GetFieldName(i));
    // A field the data no longer has is still shown.
    if (!s.strField.IsEmpty() && m_field.FindStringExact(-1, s.strField) < 0)
        m_field.AddString(s.strField);
    // Without a field name the first field is preselected, ready for when the user switches to a
    // bound value; with no fields at all nothing is selected.
    m_field.SetCurSel(s.strField.IsEmpty() ? (m_field.GetCount() > 0 ? 0 : -1) : m_field.FindStringExact(-1, s.strField));
    CheckRadioButton(kFixedID, kBoundID, s.bBound ? kBoundID : kFixedID);
    SetDlgItemText(kDataID, s.strData);
    CheckDlgButton(kShowTextID, s.bShowText ? 1 : 0);
    SetDlgItemText(kFaceID, s.strFace);
    CString strSize;
    strSize.Format(u"%d", s.nFontSize);
    SetDlgItemText(kFontSizeID, strSize);
    CheckDlgButton(kCheckDigitID, s.bCheckDigit ? 1 : 0);
    SetDlgItemText(kBarColorID, ColorText(s.crBars));
    SetDlgItemText(kBackColorID, ColorText(s.crBack));
    SetDlgItemText(kTextColorID, ColorText(s.crText));
    // A symbology that is not listed, for example an own-encoder one in a dialog limited to zint,
    // gives way to the first entry. ChooseSymbology fills the option lists only when it finds its
    // entry, so they are filled here.
    if (!ChooseSymbology(s.nChoice) && m_symbology.GetCount() > 0) {
        m_symbology.SetCurSel(0);
        FillSymbologyOptions();
    }
    // Set once the controls hold their starting values. Filling them can send change
    // notifications, and OnCommand would answer by reading half-filled controls over m_settings.
    m_bReady = TRUE;
    ReadControls();
    EnableControls();
    UpdatePreview();
    return TRUE;
}

BOOL CDesignerBarcodeDlg::ChooseSymbology(int nChoice)
{
    for (int i = 0; i < m_symbology.GetCount(); ++i)
        if (static_cast<int>(m_symbology.GetItemData(i)) == nChoice) {
            m_symbology.SetCurSel(i);
            FillSymbologyOptions();
            // During OnInitDialog this part is skipped, since the remaining steps are done there
            // at the end. Later calls refresh the settings and preview themselves. A choice that
            // is not in the list leaves everything as it was.
            if (m_bReady) {
                ReadControls();
                EnableControls();
                UpdatePreview();
            }
            return TRUE;
        }
    return FALSE;
}

int CDesignerBarcodeDlg::ChosenChoice() const
{
    const int n = m_symbology.GetCurSel();
    return n < 0 ? -1 : static_cast<int>(m_symbology.GetItemData(n));
}

int CDesignerBarcodeDlg::ChosenZint() const
{
    const int nChoice = ChosenChoice();
    return nChoice < 0 ? -1 : ZintOfChoice(nChoice);
}

void CDesignerBarcodeDlg::FillSymbologyOptions()
{
    const int nZint = ChosenZint();
    auto fill = [](CComboBox& combo, BOOL bHas, int nMin, int nMax, int nAuto, int nValue, const char16_t* pszPrefix) {
        combo.ResetContent();
        int n = combo.AddString(u"Automatic");
        // The detour through unsigned keeps 32 bits: -1 is stored as 0xFFFFFFFF and turns into -1
        // again when it is read back as an int.
        combo.SetItemData(n, static_cast<DWORD_PTR>(static_cast<unsigned>(nAuto)));
        int nSel = 0;
        if (bHas)
            for (int v = nMin; v <= nMax; ++v) {
                CString s;
                s.Format(u"%s%d", pszPrefix, v);
                n = combo.AddString(s);
                combo.SetItemData(n, static_cast<DWORD_PTR>(static_cast<unsigned>(v)));
                // If no entry matches the former value, the selection stays on entry 0,
                // "Automatic". After a change from QR Code version 7 to Micro QR the list offers 1
                // to 4 and so falls back.
                if (v == nValue)
                    nSel = n;
            }
        combo.SetCurSel(nSel);
        combo.EnableWindow(bHas);
    };
    // The rotations the shape kind turns by; the chosen one kept where it has it.
    const int nDirections = ChosenChoice() >= kOwnEncoderChoiceBase ? kOwnEncoderDirections : 8;
    // The list depends only on how many rotations there are, so it is rebuilt just when that
    // number changes.
    if (m_rotation.GetCount() != nDirections) {
        m_rotation.ResetContent();
        // Takes the stored values below the limit in order of display. With a limit of 4 the
        // values 0, 3, 1, 2 remain and the list reads None, 90°, 180°, 270°.
        for (const int nValue : kDirectionOrder)
            if (nValue < nDirections) {
                const int n = m_rotation.AddString(kDirections[nValue]);
                m_rotation.SetItemData(n, static_cast<DWORD_PTR>(nValue));
            }
    }
    // Looks up the stored value, not the list position: 3 is found at position 1. A rotation the
    // list no longer has becomes None.
    int nRotation = 0;
    for (int i = 0; i < m_rotation.GetCount(); ++i)
        if (static_cast<int>(m_rotation.GetItemData(i)) == m_settings.nDirection)
            nRotation = i;
    m_rotation.SetCurSel(nRotation);
    int nMin = 0, nMax = 0;
    const BOOL bSize = BarcodeSizeRange(nZint, nMin, nMax);
    // m_settings still holds the size picked under the former symbology, because ReadControls has
    // not run since. That is how a value valid for both is carried over.
    fill(m_size, bSize, nMin, nMax, 0, m_settings.nSize, u"");
    const BOOL bEcc = BarcodeEccRange(nZint, nMin, nMax);
    fill(m_ecc, bEcc, nMin, nMax, -1, m_settings.nEcc, u"Level ");
}

void CDesignerBarcodeDlg::EnableControls()
{
    const int nZint = ChosenZint();
    // Taken from m_settings, as is bBound below, so ReadControls must have run first or the
    // controls would follow the previous choice.
    const BOOL bOwn = m_settings.IsOwnEncoder();
    int nOn = 0, nOff = 0;
    // The own encoder offers its check digit for each of its symbologies; a zint one only where
    // BarcodeCheckDigitOption knows the values.
    if (CWnd* p = GetDlgItem(kCheckDigitID))
        p->EnableWindow(bOwn || BarcodeCheckDigitOption(nZint, nOn, nOff));
    if (CWnd* p = GetDlgItem(kDataID))
        p->EnableWindow(!m_settings.bBound);
    m_field.EnableWindow(m_settings.bBound);
    // Without a field to choose, the bound source cannot be picked.
    if (CWnd* p = GetDlgItem(kBoundID))
        p->EnableWindow(m_field.GetCount() > 0);
}

void CDesignerBarcodeDlg::ReadControls()
{
    DesignerBarcodeSettings& s = m_settings;
    if (const int n = m_symbology.GetCurSel(); n >= 0)
        s.nChoice = static_cast<int>(m_symbology.GetItemData(n));
    // A bound value needs a selected field; without one the settings count as fixed even if the
    // radio button is set.
    s.bBound = IsDlgButtonChecked(kBoundID) == 1 && m_field.GetCurSel() >= 0;
    if (const int n = m_field.GetCurSel(); n >= 0)
        m_field.GetLBText(n, s.strField);
    // The selected name was just read whichever source is active, so it is dropped again for a
    // fixed value. The list keeps its selection, and switching back to the field restores the
    // name.
    if (!s.bBound)
        s.strField.Empty();
    s.strData = GetDlgItemText(kDataID);
    s.bShowText = IsDlgButtonChecked(kShowTextID) == 1;
    CString strFace = GetDlgItemText(kFaceID);
    strFace.Trim();
    if (!strFace.IsEmpty())
        s.strFace = strFace;
    // Empty text gives 0. Sizes outside 1 to 200 are passed over, so "" or "500" leaves the last
    // usable size in place while the user types.
    const int nSize = std::atoi(GetDlgItemText(kFontSizeID).ToUtf8().c_str());
    if (nSize > 0 && nSize <= 200)
        s.nFontSize = nSize;
    s.bCheckDigit = IsDlgButtonChecked(kCheckDigitID) == 1;
    if (const int n = m_rotation.GetCurSel(); n >= 0)
        s.nDirection = static_cast<int>(m_rotation.GetItemData(n));
    // The result is not needed: text that is no colour leaves the former one.
    ParseColor(GetDlgItemText(kBarColorID), s.crBars);
    ParseColor(GetDlgItemText(kBackColorID), s.crBack);
    ParseColor(GetDlgItemText(kTextColorID), s.crText);
    // Entry 0 is "Automatic" and no selection is -1, so both give the automatic value: 0 for the
    // size and, below, -1 for the level.
    s.nSize = m_size.GetCurSel() > 0 ? static_cast<int>(m_size.GetItemData(m_size.GetCurSel())) : 0;
    s.nEcc = m_ecc.GetCurSel() > 0 ? static_cast<int>(m_ecc.GetItemData(m_ecc.GetCurSel())) : -1;
}

void CDesignerBarcodeDlg::UpdatePreview()
{
    const DesignerBarcodeSettings& s = m_settings;
    CString strValue = s.strData;
    if (s.bBound) {
        // The first record's value, else the field's reference (the sample is drawn).
        strValue = u"[" + s.strField + u"]";
        // Replaces the bracketed field name as soon as there is data, so the preview shows a value
        // that will really be encoded.
        if (m_pTemplate && m_pTemplate->GetRecordCount() > 0)
            strValue = m_pTemplate->GetRecordFieldValue(0, s.strField);
    }
    CImageDC dc(kPreviewWidth, kPreviewHeight, 96, s.crBack);
    // Leaves a margin of 4 on each side, 292 by 122 for the shape.
    const CRect rc(4, 4, kPreviewWidth - 4, kPreviewHeight - 4);
    CFODrawShape* pShape = nullptr;
    if (s.IsOwnEncoder()) {
        auto* q = new CFOPBarcodeShape;
        pShape = q;
        // This reference is paired with the Release near the end; the shape exists for one drawing
        // and belongs to no page.
        q->AddRef();
        q->Create(rc);
        SetOwnMembers(*q, OwnMembersOf(s));
    } else {
        auto* p = new CPXBarcodeShapeEx;
        pShape = p;
        p->AddRef();
        p->Create(rc);
        ConfigureBarcodeRenderer(*p, s);
    }
    pShape->SetPropString(P_ID_FONT_FACENAME, s.strFace);
    pShape->SetPropInt(P_ID_FONT_HEIGHT, s.nFontSize);
    pShape->SetPropColor(P_ID_LINE_COLOR, s.crBars);
    pShape->SetPropColor(P_ID_BK_COLOR, s.crBack);
    pShape->SetPropColor(P_ID_FONT_COLOR, s.crText);
    // Comes after the configuration, which leaves a bound shape without data, so the field's value
    // is what gets drawn.
    pShape->SetValueText(strValue);
    pShape->OnDraw(&dc);
    dc.Flush();
    // A deep copy, since the image belongs to the device context, which goes away at the end of
    // this call.
    m_pPreview = std::make_unique<QImage>(dc.GetImage()->copy());
    if (auto* p = dynamic_cast<CPXBarcodeShapeEx*>(pShape)) {
        const BarcodeSymbolRenderer& r = p->GetRenderer();
        // An error takes precedence. Otherwise the readable text is shown, or the raw data when
        // the symbology supplies no such text.
        m_strPreview = !r.GetErrorText().IsEmpty() ? u"Error: " + r.GetErrorText()
                                                    : u"Encodes: " + (r.GetHumanReadableText().IsEmpty() ? r.GetData()
                                                                                                         : r.GetHumanReadableText());
    } else {
        auto* q = static_cast<CFOPBarcodeShape*>(pShape);
        // The encoder's error of the drawing just made, as the page shows it.
        if (!q->GetEncoder())
            m_strPreview = CFOPBarcodeShape::kNoSymbology;
        else if (!q->GetEncoder()->GetLastError().IsEmpty())
            m_strPreview = u"Error: " + q->GetEncoder()->GetLastError();
        else
            m_strPreview = u"Encodes: " + q->GetBarcodeText();
    }
    // The message and the picture have been copied out by now; nothing after this may use the
    // shape.
    pShape->Release();
    SetDlgItemText(kPreviewTextID, m_strPreview);
    if (CWnd* pPreview = GetDlgItem(kPreviewID))
        if (auto* pLabel = qobject_cast<QLabel*>(pPreview->GetWidget())) {
            pLabel->setAlignment(Qt::AlignCenter);
            pLabel->setPixmap(QPixmap::fromImage(*m_pPreview));
        }
}

BOOL CDesignerBarcodeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const BOOL bDone = CDialog::OnCommand(wParam, lParam);
    if (!m_bReady)
        return bDone;
    const UINT nID = LOWORD(wParam);
    const int nCode = HIWORD(wParam);
    // Must run before the settings are read: the size and level lists still belong to the former
    // symbology, and ReadControls would take a value from them.
    if (nID == kSymbologyID && nCode == CBN_SELCHANGE)
        FillSymbologyOptions();
    // Clicks count for four named buttons only, as OK and Cancel report a click too and need no
    // new preview. Typing in an edit box or choosing from a list refreshes the settings and the
    // picture at once.
    if ((nCode == CBN_SELCHANGE && nID != IDOK) || nCode == EN_CHANGE ||
        (nCode == BN_CLICKED && (nID == kFixedID || nID == kBoundID || nID == kShowTextID || nID == kCheckDigitID))) {
        ReadControls();
        EnableControls();
        UpdatePreview();
    }
    return bDone;
}

void CDesignerBarcodeDlg::OnOK()
{
    // Reads the controls a last time before the dialog closes. m_settings follows the edits all
    // along, so after Cancel it holds them as well and is meant to be used only when the dialog
    // ends with OK.
    ReadControls();
    CDialog::OnOK();
}

// The runners of the shape property dialogs.
#include "dialogs/foshapedlgrunners.h"

#include "controls/gdiplusfiledialog.h"
#include "core/fopropdialogrunner.h"
#include "dialogs/fobulletlistdlg.h"
#include "dialogs/focomponentsdlg.h"
#include "dialogs/fofillpropdlg.h"
#include "dialogs/foimagepropdlg.h"
#include "dialogs/fopositionsizedlg.h"
#include "dialogs/foprotectiondlg.h"
#include "dialogs/fotabcontroldlg.h"
#include "picture/foimageshape.h"
#include "property/fopropids.h"
#include "vdp/pxpictureshapes.h"

namespace {

// Connects property dialogs to the canvas through runner functions that receive an
// FOPropDialogRun. A typical runner loads the dialog from run.values, gives it the matching
// run.initial values to compare with, and runs it modally. At IDOK it writes the results to
// run.values and sets run.bChanged; on any other result both stay untouched. The components list
// works on the model and view instead of values. Two small classes serve the picture shapes in the
// same way, and the install function at the end registers everything.
int SrFill(FOPropDialogRun& run)
{
    CFOFillPropDlg dlg(run.pParent);
    dlg.m_crFore = run.values.GetColor(P_ID_PATTERNCOLOR, RGB(0, 0, 0));
    dlg.m_crBack = run.values.GetColor(P_ID_BK_COLOR, RGB(255, 255, 255));
    dlg.m_nBrushType = run.values.GetInt(P_ID_BURSHTYPE, 1);
    // The current value is the fallback, so a property missing from run.initial starts out equal
    // to the one shown and doesn't look like a change.
    dlg.m_crForeInit = run.initial.GetColor(P_ID_PATTERNCOLOR, dlg.m_crFore);
    dlg.m_crBackInit = run.initial.GetColor(P_ID_BK_COLOR, dlg.m_crBack);
    dlg.m_nBrushTypeInit = run.initial.GetInt(P_ID_BURSHTYPE, dlg.m_nBrushType);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        run.values.SetColor(P_ID_PATTERNCOLOR, dlg.m_crFore);
        run.values.SetColor(P_ID_BK_COLOR, dlg.m_crBack);
        run.values.SetInt(P_ID_BURSHTYPE, dlg.m_nBrushType);
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

// Folds two properties into one dialog field: brush type 0 stands for a shadow that is off, and
// P_ID_SHADOW is split out again at OK.
int SrShadow(FOPropDialogRun& run)
{
    CFOShadowPropDlg dlg(run.pParent);
    dlg.m_crFore = run.values.GetColor(P_ID_SHADOW_PATTERN_COLOR, RGB(0, 0, 0));
    dlg.m_crBack = run.values.GetColor(P_ID_SHADOW_COLOR, RGB(128, 128, 128));
    // With P_ID_SHADOW off and a stored brush type of 3, the dialog opens with 0; with it on, it
    // opens with 3.
    dlg.m_nBrushType = run.values.GetBool(P_ID_SHADOW, TRUE) ? run.values.GetInt(P_ID_SHADOW_BRUSHTYPE, 1) : 0;
    dlg.m_nOffsetX = run.values.GetInt(P_ID_SHADOW_OFFSETX, 4);
    dlg.m_nOffsetY = run.values.GetInt(P_ID_SHADOW_OFFSETY, 4);
    dlg.m_crForeInit = run.initial.GetColor(P_ID_SHADOW_PATTERN_COLOR, dlg.m_crFore);
    dlg.m_crBackInit = run.initial.GetColor(P_ID_SHADOW_COLOR, dlg.m_crBack);
    // The initial state is folded the same way, so that turning the shadow on or off shows up as a
    // different brush type. If it was on with type 3 and is now off, the dialog gets 3 as initial
    // and 0 as current.
    const BOOL bInitOn = run.initial.GetBool(P_ID_SHADOW, run.values.GetBool(P_ID_SHADOW, TRUE));
    dlg.m_nBrushTypeInit = bInitOn ? run.initial.GetInt(P_ID_SHADOW_BRUSHTYPE, dlg.m_nBrushType) : 0;
    dlg.m_nOffsetXInit = run.initial.GetInt(P_ID_SHADOW_OFFSETX, dlg.m_nOffsetX);
    dlg.m_nOffsetYInit = run.initial.GetInt(P_ID_SHADOW_OFFSETY, dlg.m_nOffsetY);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        run.values.SetColor(P_ID_SHADOW_PATTERN_COLOR, dlg.m_crFore);
        run.values.SetColor(P_ID_SHADOW_COLOR, dlg.m_crBack);
        run.values.SetInt(P_ID_SHADOW_BRUSHTYPE, dlg.m_nBrushType);
        // Derived from the brush type chosen, which keeps the switch and the type in step.
        run.values.SetBool(P_ID_SHADOW, dlg.m_nBrushType != 0);
        run.values.SetInt(P_ID_SHADOW_OFFSETX, dlg.m_nOffsetX);
        run.values.SetInt(P_ID_SHADOW_OFFSETY, dlg.m_nOffsetY);
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

int SrBullets(FOPropDialogRun& run)
{
    CFOBulletListDlg dlg(run.pParent);
    dlg.m_nBulletType = run.values.GetInt(P_ID_BULLET_TYPE, 0);
    dlg.m_crBullet = run.values.GetColor(P_ID_BULLET_COLOR, RGB(0, 0, 0));
    dlg.m_nBulletTypeInit = run.initial.GetInt(P_ID_BULLET_TYPE, dlg.m_nBulletType);
    dlg.m_crBulletInit = run.initial.GetColor(P_ID_BULLET_COLOR, dlg.m_crBullet);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        run.values.SetInt(P_ID_BULLET_TYPE, dlg.m_nBulletType);
        run.values.SetColor(P_ID_BULLET_COLOR, dlg.m_crBullet);
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

// The property of each protection field; text editing is the opposite of its property.
constexpr int kSrProtectProps[CFOProtectionDlg::kFieldCount] = {
    P_ID_COPYPROTECT, P_ID_DELETEPROTECT, P_ID_MOVEPROTECT,  P_ID_PRINTPROTECT,   P_ID_RESIZEPROTECT, P_ID_ROTATEPROTECT,
    P_ID_SELECTPROTECT, P_ID_ASPECTRATIO, P_ID_TABORDERPROTECT, P_ID_EXPANDEDITCENTER, P_ID_XPOSPROTECT, P_ID_YPOSPROTECT,
    P_ID_WIDTHPROTECT, P_ID_HEIGHTPROTECT, P_ID_LABEL_EDITING, P_ID_VISIBLE};

// Walks the fields and kSrProtectProps by the same index, so the table must keep the order of
// CFOProtectionDlg::Field.
int SrProtection(FOPropDialogRun& run)
{
    CFOProtectionDlg dlg(run.pParent);
    for (int i = 0; i < CFOProtectionDlg::kFieldCount; ++i) {
        const BOOL bOpposite = i == CFOProtectionDlg::kTextEditing;
        // Visible and text editing default to TRUE as properties, the others to FALSE. After the
        // inversion below, a shape with none of these properties shows just the visible box
        // checked.
        const BOOL bDefault = i == CFOProtectionDlg::kVisible || bOpposite;
        const BOOL bValue = run.values.GetBool(kSrProtectProps[i], bDefault);
        // Text editing is inverted because the box protects while the property permits:
        // P_ID_LABEL_EDITING TRUE gives an unchecked box, and a box checked at OK stores FALSE.
        // The ternary also reduces any nonzero BOOL to 1, so that the dialog's comparison of ints
        // sees equal states as equal.
        dlg.m_fields[i] = (bOpposite ? !bValue : bValue) ? 1 : 0;
        const BOOL bInit = run.initial.GetBool(kSrProtectProps[i], bValue);
        dlg.m_initial[i] = (bOpposite ? !bInit : bInit) ? 1 : 0;
    }
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        for (int i = 0; i < CFOProtectionDlg::kFieldCount; ++i) {
            const BOOL bChecked = dlg.m_fields[i] != 0;
            run.values.SetBool(kSrProtectProps[i], i == CFOProtectionDlg::kTextEditing ? !bChecked : bChecked);
        }
        run.bChanged = dlg.m_bModified;
    }
    return nResult;
}

// Uses FO_POSKEY_* keys in place of property ids. The minimum size and the turning flag are inputs
// alone and are not written back.
int SrPosition(FOPropDialogRun& run)
{
    CFOPositionSizeDlg dlg(run.pModel, run.pParent);
    dlg.m_dLeft = run.values.GetDouble(FO_POSKEY_LEFT);
    dlg.m_dTop = run.values.GetDouble(FO_POSKEY_TOP);
    dlg.m_dWidth = run.values.GetDouble(FO_POSKEY_WIDTH);
    dlg.m_dHeight = run.values.GetDouble(FO_POSKEY_HEIGHT);
    dlg.m_dMinSize = run.values.GetDouble(FO_POSKEY_MINSIZE);
    dlg.m_bTurns = run.values.GetBool(FO_POSKEY_TURNS, TRUE);
    const int nResult = static_cast<int>(dlg.DoModal());
    if (nResult == IDOK) {
        run.values.SetDouble(FO_POSKEY_LEFT, dlg.m_dLeft);
        run.values.SetDouble(FO_POSKEY_TOP, dlg.m_dTop);
        run.values.SetDouble(FO_POSKEY_WIDTH, dlg.m_dWidth);
        run.values.SetDouble(FO_POSKEY_HEIGHT, dlg.m_dHeight);
        // The angle is not loaded beforehand, and a shape that can't turn gets 0 whatever the
        // dialog holds.
        run.values.SetInt(FO_POSKEY_ANGLE, dlg.m_bTurns ? dlg.m_nAngle : 0);
        // Asks the run itself which keys differ, so it must come after the setters above.
        run.bChanged = !run.GetChangedKeys().empty();
    }
    return nResult;
}

// The page's shapes listed for the canvas; no parent window.
int SrComponentsList(FOPropDialogRun& run)
{
    CFOComponentsListDlg dlg;
    dlg.m_pModel = run.pModel;
    dlg.m_pCanvas = run.pView;
    return static_cast<int>(dlg.DoModal());
}

// The picture shape's Image Properties dialog.
class SrImageProperties : public FOImagePropertiesRunner {
public:
    // Works on the caller's data in place, but writes to it after IDOK alone; FALSE means that the
    // data is as it was passed in.
    BOOL RunImageProperties(FOImagePropertiesData& data) override
    {
        CFOImagePropDlg dlg;
        dlg.m_bTransparent = data.bTransparent ? 1 : 0;
        dlg.m_crTransparent = data.crTransparent;
        dlg.m_nValue = data.nAlpha;
        if (dlg.DoModal() != IDOK)
            return FALSE;
        data.bTransparent = dlg.m_bTransparent != 0;
        data.crTransparent = dlg.m_crTransparent;
        data.nAlpha = dlg.m_nValue;
        return TRUE;
    }
};

// The image space's and image control's file: every picture format the image layer reads.
class SrPictureFile : public PXPictureFileChooser {
public:
    CString ChoosePictureFile() override
    {
        CGdiplusFileOpenDialog dlg;
        // An empty path tells the caller that the user cancelled.
        return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
    }
};

}  // namespace

// Call it before the canvas asks for one of these dialogs. Calling it again registers the same
// objects and functions.
void FOInstallShapePropertyDialogs()
{
    // Static because the address is handed over and used after this function returns; a plain
    // local would leave a dangling pointer.
    static SrImageProperties s_imageProperties;
    FOSetImagePropertiesRunner(&s_imageProperties);
    static SrPictureFile s_pictureFile;
    PXSetPictureFileChooser(&s_pictureFile);
    FOSetPropDialogRunner(FO_PROPDLG_FILL, &SrFill);
    FOSetPropDialogRunner(FO_PROPDLG_SHADOW, &SrShadow);
    FOSetPropDialogRunner(FO_PROPDLG_BULLETS, &SrBullets);
    FOSetPropDialogRunner(FO_PROPDLG_PROTECTION, &SrProtection);
    FOSetPropDialogRunner(FO_PROPDLG_POSITION, &SrPosition);
    FOSetPropDialogRunner(FO_PROPDLG_COMPLIST, &SrComponentsList);
    FOInstallShapeOptionDialogs();
}

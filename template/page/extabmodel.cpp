/*
 * Implements a template page: it loads and saves the page, creates and styles shapes, works out
 * their bound values, draws them and gathers them into lists for other code. Values depend on the
 * owning template: with no template or no current sheet the page is in design state and shows
 * field names between marks instead of data. New shapes pass through creation, general setup and
 * type defaults, and the last two use up one-shot settings held in m_pending. The collecting
 * methods share one backwards walk over the page, background, header and footer lists. Calls into
 * tables, composites and some shape types go through hooks that other modules register.
 */
#include "page/extabmodel.h"
#include "afxjoints.h"
#include "pxtemplate_p.h"

#include "archive.h"
#include "dc.h"
#include "file.h"
#include "express/pxscriptfunctions.h"
#include "format/pxvalueformat.h"
#include "gdiobj.h"
#include "gdiplus.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/foarchivefile.h"
#include "page/fobandshape.h"
#include "page/fofactory.h"
#include "page/foformprops.h"
#include "programfolders.h"
#include "property/foregistry.h"
#include "shape/fodrawshape.h"
#include "user/presetdata.h"
#include "user/userinformation.h"
#include "vdp/pxpdfshapes.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <vector>

IMPLEMENT_SERIAL(CExtTabModel, CFOTabPageModel, 0)

ExtTabTableHooks& GetExtTabTableHooks()
{
    // Built on the first call, so a module can register its hooks during start-up whatever the
    // order in which static objects are initialised.
    static ExtTabTableHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(ExtTabTableHooks, GetExtTabTableHooks, pfnGetFormattedCellNames, pfnRelayoutCells, pfnGetCellText);

namespace {

bool IsComposite(const CObject* p) { return FOIsKindOfClassName(p, "CFOCompositeShape"); }
// Charts are tested apart because the list walks take them as one unit and do not look at what is
// inside them.
bool IsChart(const CObject* p)
{
    return FOIsKindOfClassName(p, "CFOPChartShape") || FOIsKindOfClassName(p, "CPXJockChartShape");
}
bool IsTable(const CObject* p) { return FOIsKindOfClassName(p, "CFOPTableShape"); }
bool IsFormShape(const CObject* p) { return FOIsKindOfClassName(p, "CFOPEFormBaseShape"); }

std::vector<CFODrawShape*> ChildrenOf(CFODrawShape* pComposite)
{
    std::vector<CFODrawShape*> children;
    // Without the hook a composite looks empty, so the walks below find nothing inside it.
    if (FOGetShapeListHooks().pfnGetChildShapes)
        FOGetShapeListHooks().pfnGetChildShapes(pComposite, children);
    return children;
}

CFODrawShape* ShapeAt(FOPContainer* pList, ULONG i) { return static_cast<CFODrawShape*>(pList->GetObject(i)); }

// Rectangles that touch count as overlapping.
bool Overlaps(const CRect& a, const CRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Gives nDefault when the shape lacks the property, so callers need not tell a missing value from
// a stored default.
int PropInt(CFODrawShape* p, int nId, int nDefault)
{
    int n = nDefault;
    return p->GetPropInt(n, nId) ? n : nDefault;
}

CString PropText(CFODrawShape* p, int nId)
{
    CString s;
    p->GetPropString(s, nId);
    return s;
}

// Sets the flag, adding it as a custom property when the shape lacks it.
void SetOrAddFlag(CFODrawShape* p, int nId, BOOL b)
{
    FOPPropertyValue v;
    if (p->FindPropValue(v, nId))
        p->SetPropBool(nId, b);
    else
        p->AddUserPropBool(nId, b, CString());
}

// Brush and pen settings drop the shape's cached drawing objects first.
void SetBrushInt(CFODrawShape* p, int nId, int n)
{
    p->ReleaseBrushObject();
    p->SetPropInt(nId, n);
}
void SetBrushColor(CFODrawShape* p, int nId, COLORREF cr)
{
    p->ReleaseBrushObject();
    p->SetPropColor(nId, cr);
}
void SetPenInt(CFODrawShape* p, int nId, int n)
{
    p->DeleteTrackPen();
    p->SetPropInt(nId, n);
}
void SetPenColor(CFODrawShape* p, int nId, COLORREF cr)
{
    p->DeleteTrackPen();
    p->SetPropColor(nId, cr);
}
void SetPenBool(CFODrawShape* p, int nId, BOOL b)
{
    p->DeleteTrackPen();
    p->SetPropBool(nId, b);
}

// The rich text a new rich text label shows.
const char16_t kDefaultRichText[] =
    u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 System;}}"
    u"{\\colortbl ;\\red165\\green42\\blue0;\\red128\\green0\\blue128;}\\viewkind4\\uc1\\pard\\tx640\\tx1280"
    u"\\tx1920\\tx2560\\tx3200\\tx3840\\tx4480\\tx5120\\tx5760\\tx6400\\tx7040\\tx7680\\tx8320\\tx8960\\tx9600"
    u"\\tx10240\\tx10880\\tx11520\\tx12160\\tx12800\\tx13440\\tx14080\\tx14720\\tx15360\\tx16000\\tx16640"
    u"\\tx17280\\tx17920\\tx18560\\tx19200\\tx19840\\tx20480\\lang2052\\b\\f0\\fs20 T\\cf1 e\\cf0 x\\cf2 t"
    u"\\lang2057\\par}";

// Until the kit page makes shapes by type id: a rectangle shape of that type.
CFODrawShape* NewRectShape(int nType, const CRect& rect, const CString& strText)
{
    // The class a shape family registered for the type, when one did.
    CFODrawShape* pOwn = FONewShapeOfType(nType);
    // A registered class is used unless it is only the generic CFOTypedShape. That one is deleted,
    // and a plain four-point shape carrying the type number takes its place. Either way the result
    // holds one reference that the caller must release.
    if (pOwn && !FOIsKindOfClassName(pOwn, "CFOTypedShape")) {
        pOwn->Create(rect, strText);
        pOwn->AddRef();
        return pOwn;
    }
    delete pOwn;
    auto* p = new CFODrawShape;
    FOPPointList points;
    points.Add(CPoint(rect.left, rect.top));
    points.Add(CPoint(rect.right, rect.top));
    points.Add(CPoint(rect.right, rect.bottom));
    points.Add(CPoint(rect.left, rect.bottom));
    p->CreateFromPoints(points, strText);
    p->SetShapeType(nType);
    p->AddRef();
    return p;
}

}  // namespace

// --- construction

CExtTabModel::CExtTabModel()
{
    // The form properties may be absent, in which case the brush type is left alone.
    if (CFOFormProperties* pForm = GetFormProperties()) {
        FOPPropertyValue v;
        v.SetInt(0);
        pForm->SetPropValue(P_ID_FORM_BRUSH_TYPE, v);
    }
    InstallBackgroundBand();
    // Comes last, so that the setup above does not leave a new page marked as changed.
    m_bModified = 0;
}

// Beyond the base part, only the page properties and the barcode symbology are taken over. Other
// members of this class start from their defaults, so a new member that a clone needs has to be
// copied here.
CExtTabModel::CExtTabModel(const CExtTabModel& source) : CFOTabPageModel(source)
{
    m_pageProperty.Copy(source.m_pageProperty);
    m_nBarcodeSymbology = source.m_nBarcodeSymbology;
    InstallBackgroundBand();
}

// The pens are made with new in DrawLayoutMarks and belong to the page, so they are deleted here;
// the shape lists are only emptied.
CExtTabModel::~CExtTabModel()
{
    DeleteMarkPens();
    m_overlay.RemoveAll();
    m_areaShapes.RemoveAll();
    m_sortedShapes.RemoveAll();
}

// The caller owns the new page.
CExtTabModel* CExtTabModel::Clone() const { return new CExtTabModel(*this); }

// The undo history goes too, since its steps would otherwise refer to shapes that have left the
// page.
void CExtTabModel::ClearShapes()
{
    ReleaseShapes();
    GetHistory().ClearActionHistory();
}

// Null when the page has no manager or one of another class. Callers check for it and then fall
// back to the design-state result or an empty one.
CExtTabModelManager* CExtTabModel::GetTemplate() const { return dynamic_cast<CExtTabModelManager*>(GetManager()); }

// --- storage

void CExtTabModel::PruneFieldFormats()
{
    // Drops the field formats that no table cell names. Tables are searched on the page, the
    // background and the shown bands, also inside composites. The hook has to be registered before
    // a save, because without it no name counts as used.
    if (m_pageProperty.m_mapFieldFormats.IsEmpty())
        return;
    CFOCompList tables(16);
    CollectAllTableShapes(&tables);
    CStringArray arUsed;
    for (CFOCompList::POSITION pos = tables.GetHeadPosition(); pos;) {
        CFODrawShape* pTable = tables.GetNext(pos);
        CStringArray arNames;
        if (GetExtTabTableHooks().pfnGetFormattedCellNames)
            GetExtTabTableHooks().pfnGetFormattedCellNames(pTable, arNames);
        for (INT_PTR i = 0; i < arNames.GetSize(); ++i) {
            if (arNames[i].IsEmpty())
                continue;
            bool bKnown = false;
            for (INT_PTR k = 0; k < arUsed.GetSize() && !bKnown; ++k)
                bKnown = arUsed[k] == arNames[i];
            if (!bKnown)
                arUsed.Add(arNames[i]);
        }
    }
    // Names are collected first and removed afterwards, since removing entries while GetNextAssoc
    // walks the map would upset its position.
    CStringArray arDrop;
    POSITION pos = m_pageProperty.m_mapFieldFormats.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_pageProperty.m_mapFieldFormats.GetNextAssoc(pos, strName, pObject);
        bool bUsed = false;
        for (INT_PTR k = 0; k < arUsed.GetSize() && !bUsed; ++k)
            bUsed = arUsed[k] == strName;
        if (!bUsed)
            arDrop.Add(strName);
    }
    for (INT_PTR i = 0; i < arDrop.GetSize(); ++i) {
        CObject* pObject = nullptr;
        if (m_pageProperty.m_mapFieldFormats.Lookup(arDrop[i], pObject)) {
            m_pageProperty.m_mapFieldFormats.RemoveKey(arDrop[i]);
            // The map holds plain pointers and RemoveKey does not free them, so the format object
            // is deleted by hand.
            delete pObject;
        }
    }
}

// The base part comes first and the page properties second, in both directions; changing the order
// breaks existing files. Storing prunes unused formats beforehand, so a save can alter the page in
// memory. After loading, AfterLoad needs the shapes and FindBackgroundFile the properties, so both
// run once everything is read.
void CExtTabModel::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        PruneFieldFormats();
    CFOTabPageModel::Serialize(ar);
    m_pageProperty.Serialize(ar);
    if (!ar.IsStoring()) {
        AfterLoad();
        FindBackgroundFile(FOArchiveFilePath(ar));
    }
}

void CExtTabModel::FindBackgroundFile(const CString& strTemplatePath)
{
    if (m_pageProperty.m_bBackgroundPicture != 1)
        return;
    // A template moved with its pictures finds the file beside it; the stored path stays.
    const CString strFound = ResolveLinkedFilePath(strTemplatePath, GetPictureFolderNames(),
                                                   m_pageProperty.m_strBackgroundFile, GetGraphicsFolder());
    // A file that cannot be found leaves the background band as it is.
    if (strFound.IsEmpty() || !FOIsRegularFile(strFound))
        return;
    InstallBackgroundBand();
    if (auto* pBand = dynamic_cast<CZelBackShape*>(GetMasterShape())) {
        pBand->SetImageFile(strFound);
        // Notes the stored path, not the place where the file was found, so the property and this
        // note agree.
        m_strAppliedBackground = m_pageProperty.m_strBackgroundFile;
    }
}

// Brings the loaded shapes in line with the signed-in user. It looks only at the page's own list
// and does not enter composites.
void CExtTabModel::AfterLoad()
{
    const CString& strLevel = SignedInUserLevel();
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeAt(&m_shapes, i);
        if (!pShape)
            continue;
        CString strStamp = PropText(pShape, P_ID_USER_LEVEL_STAMP);
        // A shape without a stamp is treated as level 1, and the stamp is written so that later
        // reads see the same.
        if (strStamp.IsEmpty()) {
            strStamp = u"1";
            pShape->SetPropString(P_ID_USER_LEVEL_STAMP, strStamp);
        }
        // Level 0 shapes are locked against selection for users of other levels. A user at level 1
        // cannot select a shape stamped 0, while a user at level 0 can select both kinds.
        pShape->SetSelectProtect(strLevel != u"0" && strStamp == u"0");
        if (IsTable(pShape) && GetExtTabTableHooks().pfnRelayoutCells)
            GetExtTabTableHooks().pfnRelayoutCells(pShape);
    }
}

BOOL CExtTabModel::SaveToFile(const CString& strPath)
{
    m_strFilePath = strPath;
    // A page alone carries the property objects of its shapes and bands ahead of its record.
    return FOStoreArchiveFile(strPath, [this](CArchive& ar) {
        PropertyPool& pool = FOGetPropertyPool();
        PropertyPoolScope scope(FALSE, pool);
        // The pool is emptied and then filled with this page's objects alone. It has to be
        // complete before it is written, because the page record follows it in the file.
        pool.Clear();
        PrepareAllPropertyRefs();
        pool.Serialize(ar);
        Serialize(ar);
    });
}

BOOL CExtTabModel::LoadFromFile(const CString& strPath)
{
    m_strFilePath = strPath;
    // Used for both reads below. The pool has to come before the page, in the order in which
    // SaveToFile writes them.
    const auto load = [](CExtTabModel& page, CArchive& ar) {
        PropertyPool& pool = FOGetPropertyPool();
        PropertyPoolScope scope(TRUE, pool);
        pool.Serialize(ar);
        page.Serialize(ar);
    };
    // A trial read first, so that a broken file leaves this page as it was.
    {
        // The trial page lives only inside this block and is gone before the real read starts. The
        // file is therefore read twice, and the second read decides the result.
        CExtTabModel trial;
        if (!FOLoadArchiveFile(strPath, [&](CArchive& ar) { load(trial, ar); }))
            return FALSE;
    }
    return FOLoadArchiveFile(strPath, [&](CArchive& ar) { load(*this, ar); });
}

// --- bound values

CString CExtTabModel::FormatVariableValue(const CString& strValue, const CString& strName)
{
    // Without a template or a current sheet the value comes back as it is, and so does a value
    // whose name has no format of its own.
    const CExtTabModelManager* pTemplate = GetTemplate();
    if (!pTemplate || pTemplate->GetCurrentSheetIndex() < 0)
        return strValue;
    CPXValueFormat* pFormat = m_pageProperty.GetFieldFormat(strName);
    return pFormat ? pFormat->FormatValue(strValue) : strValue;
}

// Without a template the text is the name in square brackets, so the name Total gives [Total].
void CExtTabModel::GetVariableText(CString& strText, const CString& strName)
{
    CExtTabModelManager* pTemplate = GetTemplate();
    strText = pTemplate ? pTemplate->GetVariableText(strName) : u"[" + strName + u"]";
}

// Works out the text for the shape's binding kind, formats it, stores it in the shape and returns
// it. Calling it therefore changes the shape's value text. Without a template or a current sheet
// it builds a placeholder for field, variable and user info bindings.
CString CExtTabModel::GetShapeBoundValue(CFODrawShape* pShape)
{
    if (!pShape)
        return CString();
    CExtTabModelManager* pTemplate = GetTemplate();
    int nSheet = -1;
    int nPerSheet = 1;
    if (pTemplate) {
        // A reference on purpose: a count below 1 is put right in the template's own property, not
        // just in this calculation.
        int& nStored = pTemplate->GetTemplateProperty().RecordsPerSheet;
        if (nStored < 1)
            nStored = 1;
        nPerSheet = nStored;
        nSheet = pTemplate->GetCurrentSheetIndex();
    }
    const bool bDesign = nSheet < 0;
    const int nOffset = PropInt(pShape, P_ID_BIND_RECORD_OFFSET, 0);
    // The sheet's first record plus the shape's offset: sheet 2 with 4 records per sheet and
    // offset 1 gives 2 * 4 + 1 = 9. The 64-bit product is clamped afterwards, so large sheet
    // numbers do not overflow. The design branches do not use the record number.
    const int nRecord = ClampToInt(static_cast<long long>(nSheet) * nPerSheet + nOffset);
    const int nKind = PropInt(pShape, P_ID_EXT_BIND_DATA, 0);
    const CString& strOpen = m_strFieldOpen;
    const CString& strClose = m_strFieldClose;

    CString strValue;
    switch (nKind) {
    // Bracket tokens inside the text are expanded only when there is a record to take values from;
    // in design state the text stays as typed.
    case kBindLiteral: {
        const CString strText = PropText(pShape, P_ID_BIND_TEXT);
        strValue = bDesign || !pTemplate ? strText : pTemplate->ExpandBracketTokens(nRecord, CString(), strText);
        break;
    }
    case kBindField: {
        const CString strName = PropText(pShape, P_ID_BIND_FIELD);
        strValue = bDesign || !pTemplate ? strOpen + strName + strClose : pTemplate->GetFieldValue(nRecord, strName);
        break;
    }
    case kBindVariable: {
        const CString strName = PropText(pShape, P_ID_BIND_VARIABLE);
        strValue =
            bDesign || !pTemplate ? strOpen + strName + strClose : pTemplate->GetVariableValue(nRecord, strName);
        break;
    }
    case kBindUserInfo: {
        const int nIndex = PropInt(pShape, P_ID_BIND_USERINFO, -1);
        strValue = bDesign || !pTemplate ? strOpen + GetUserInfoFieldLabel(nIndex) + strClose
                                         : pTemplate->GetUserInfoValue(nIndex);
        break;
    }
    // Preset values do not depend on the record, so design state shows the real value too. If the
    // table or the field name is missing, the result is empty.
    case kBindPreset: {
        const CString strTable = PropText(pShape, P_ID_BIND_PRESET_TABLE);
        const CString strField = PropText(pShape, P_ID_BIND_PRESET_FIELD);
        if (!strTable.IsEmpty() && !strField.IsEmpty())
            strValue = ThePresetDataMgr().GetValue(strTable, strField);
        break;
    }
    case kBindShare: {
        // Without a share name the shape keeps its own text, which would otherwise be overwritten
        // at the end. With a name that has no shared value yet, the result is empty.
        if (PropText(pShape, P_ID_BIND_SHARE_NAME).IsEmpty()) {
            strValue = pShape->GetValueText();
        } else if (pTemplate) {
            CString strShared;
            if (pTemplate->GetShareValue(GetShapeShareKey(pShape), strShared))
                strValue = strShared;
        }
        break;
    }
    default:
        break;
    }

    // Data is formatted by the shape's own settings, while a placeholder is not, since a number or
    // date format has no meaning for a field name.
    if (!bDesign) {
        CPXValueFormat format;
        LoadValueFormatFromShape(pShape, format);
        strValue = format.FormatValue(strValue);
    } else if (nOffset != 0 && nKind != kBindShare) {
        // Puts the offset before the last character: with square brackets as marks, [Name] at
        // offset 2 becomes [Name.#2]. An empty text is treated apart so that the position does not
        // become -1.
        const int nAt = strValue.IsEmpty() ? 0 : strValue.GetLength() - 1;
        strValue.Insert(nAt, u".#" + Decimal(nOffset));
    }
    pShape->SetValueText(strValue);
    return strValue;
}

// Gives at most one name, and only for a shape bound to a variable. Other kinds and rich edit
// shapes leave the list empty, and what the list held before is lost.
void CExtTabModel::GetShapeDataFields(CFODrawShape* pShape, CStringArray& arFields)
{
    arFields.RemoveAll();
    if (!pShape || IsRichEditShape(pShape))
        return;
    int nKind = 0;
    if (!pShape->GetPropInt(nKind, P_ID_EXT_BIND_DATA) || nKind != kBindVariable)
        return;
    const CString strName = PropText(pShape, P_ID_BIND_VARIABLE);
    if (!strName.IsEmpty())
        arFields.Add(strName);
}

// Empty as long as no main source is open, so callers have to be ready for an empty folder.
CString CExtTabModel::GetDataFolder()
{
    const CExtTabModelManager* pTemplate = GetTemplate();
    if (!pTemplate || !pTemplate->IsMainSourceOpen())
        return CString();
    return GetFolderFromPath(pTemplate->GetMainSourceName());
}

// --- shape creation

CRect CExtTabModel::DefaultCreateRect(int nType, const CRect& rect)
{
    // Gives a shape that was clicked rather than dragged a usable size. Normalizing first lets a
    // drag to the left or upwards count like any other.
    CRect rc = rect;
    rc.NormalizeRect();
    // A drag that is not empty is kept unless it is at most 10 wide and also under 20 high: 10 by
    // 30 stays, 10 by 15 is replaced.
    if (!rc.IsRectEmpty() && !(rc.Width() <= 10 && rc.Height() < 20))
        return rc;
    int dx = 0;
    int dy = 0;
    switch (nType) {
    case 2: case 3: case 6: case 8: case 12: case 13: case 14: case 21: case 43: case 44: case 45: case 46: case 82:
    case 206: case 216:
        dx = 72, dy = 12;
        break;
    case 7: case 9:
        dx = 72, dy = 36;
        break;
    case 5: case 19:
        dx = 60, dy = 15;
        break;
    case 4: case 23: case 30: case 40: case 212:
        dx = 72, dy = 72;
        break;
    case 207:
        dx = 72, dy = 24;
        break;
    case 211:
        dx = 96, dy = 60;
        break;
    case 219:
        dx = 120, dy = 18;
        break;
    case 244: case 629:
        dx = 144, dy = 168;
        break;
    case 611: case 634:
        dx = 72, dy = 84;
        break;
    default:
        if (nType >= 400 && nType <= 439) {
            dx = 72, dy = 72;
            break;
        }
        // Types without a default size keep even an empty rectangle.
        return rc;
    }
    // dx and dy reach out to both sides of the click, so the shape is twice as large. Type 2
    // clicked at (100, 100) gets (28, 88) to (172, 112), which is 144 by 24.
    return CRect(rc.left - dx, rc.top - dy, rc.left + dx, rc.top + dy);
}

CString CExtTabModel::GetShapeTypeName(int nType) const
{
    switch (nType) {
    case 611: return CString(u"PDF File");
    case 629: return CString(u"Chart Shape");
    case 634: return CString(u"VDP PDF File");
    default: return CFOTabPageModel::GetShapeTypeName(nType);
    }
}

// Unlike GetShapeTypeName, the texts here have no spaces; they serve as the start of captions made
// by MakeUniqueTypeName.
CString CExtTabModel::GetShapeTypeStem(int nType) const
{
    switch (nType) {
    case 611: return CString(u"PdfFile");
    case 629: return CString(u"ChartShape");
    case 634: return CString(u"VDPPdfFile");
    default: return CFOTabPageModel::GetShapeTypeStem(nType);
    }
}

// Stems are compared with captions and type names with shape names, so the two series are numbered
// apart. Only the page's own list is checked, not the insides of composites.
CString CExtTabModel::MakeUniqueTypeName(int nType, BOOL bStem) const
{
    const CString strBase = bStem ? GetShapeTypeStem(nType) : GetShapeTypeName(nType);
    std::vector<CString> used;
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (CFODrawShape* p = static_cast<CFODrawShape*>(m_shapes.GetObject(i)))
            used.push_back(bStem ? p->GetCaptionText() : p->GetShapeName());
    // Counting starts at 1 and takes the first gap: with PDF File1 and PDF File3 present the
    // result is PDF File2. As the list of used names is finite, the loop ends.
    for (unsigned k = 1;; ++k) {
        CString strName;
        strName.Format(u"%s%u", strBase, k);
        if (std::find(used.begin(), used.end(), strName) == used.end())
            return strName;
    }
}

// Type 0 makes nothing. Types handled here are built locally and the rest goes to the base class
// with the rectangle already adjusted. The result carries a reference, which AddNewShape gives up
// once the shape is on the page.
CFODrawShape* CExtTabModel::CreateShapeByType(int nType, const RECT& rect, CString strText, CFOToolBoxItem* pItem)
{
    if (nType == 0)
        return nullptr;
    const CRect rc = DefaultCreateRect(nType, CRect(rect));
    if (nType >= 400 && nType <= 439) {
        CFODrawShape* p = CFOTabPageModel::CreatePathShapeByType(nType, rc, CString(), pItem);
        if (!p)
            return nullptr;
        p->SetCaption(MakeUniqueTypeName(nType, TRUE));
        p->SetPropString(P_ID_NAME, MakeUniqueTypeName(nType, FALSE));
        p->SetPosition(rc);
        return p;
    }
    if (nType == 611 || nType == 629 || nType == 634) {
        CFODrawShape* p = NewRectShape(nType, rc, CString());
        p->SetCaption(CString());
        p->SetPropString(P_ID_NAME, MakeUniqueTypeName(nType, FALSE));
        return p;
    }
    return CFOTabPageModel::CreateShapeByType(nType, rc, strText, pItem);
}

CFODrawShape* CExtTabModel::AddNewShape(int nType, const CRect& rect, const CString& strText, int nParam)
{
    // This value stands for the tool in use and not for a shape type, so the base class has to
    // resolve it.
    if (nType == kCurrentToolItemType)
        return CFOTabPageModel::AddNewShape(nType, rect, strText, nParam);
    CFODrawShape* pShape = CreateShapeByType(nType, rect, strText);
    if (pShape) {
        // The shape is set up before it is added, so the undo step receives it finished.
        InitNewShape(pShape);
        AddShapeWithUndo(pShape);
        // Gives up the reference from creation. The returned pointer is not owned by the caller,
        // who must not release it.
        pShape->Release();
    }
    SetModifiedFlag(TRUE);
    return pShape;
}

CFODrawShape* CExtTabModel::CreateCompositeFromResource(int nType, const CRect& rect, const FOPortRatioList* pPorts,
                                                        const CString& strPath, UINT nResId, int nParam)
{
    return CFOTabPageModel::CreateCompositeFromResource(nType, rect, pPorts, strPath, nResId, nParam);
}

// Offers the first source field that no shape on the page is bound to. With fields A and B and A
// in use it gives B; once all are taken it goes on to field0, field1 and so on. Shapes in
// composites count as users, those in the bands do not.
CString CExtTabModel::ProposeFieldName()
{
    CStringArray arFields;
    if (const CExtTabModelManager* pTemplate = GetTemplate()) {
        const int nCount = pTemplate->GetFieldCount();
        for (int i = 0; i < nCount; ++i)
            arFields.Add(pTemplate->GetFieldName(i));
    }
    std::vector<CString> used;
    CFOCompList shapes(16);
    CollectShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
        used.push_back(PropText(shapes.GetNext(pos), P_ID_BIND_FIELD));
    const auto isUsed = [&used](const CString& s) { return std::find(used.begin(), used.end(), s) != used.end(); };
    const int nFields = static_cast<int>(arFields.GetSize());
    for (int i = 0; i < nFields; ++i)
        if (arFields[i] != u"IdentifyIndex" && !isUsed(arFields[i]))
            return arFields[i];
    // One of the next used-count + 1 names is free.
    for (std::size_t k = 0;; ++k) {
        CString strName;
        strName.Format(u"field%d", static_cast<int>(k));
        if (!isUsed(strName))
            return strName;
    }
}

// Prepares a shape that is about to join the page. The order matters: binding properties are added
// before they are set, and type defaults come last so that they win over the general settings.
void CExtTabModel::InitNewShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    CFOTabPageModel::InitNewShape(pShape);
    AddBindingProperties(pShape);
    pShape->SetModel(this);
    pShape->SetPropString(P_ID_USER_LEVEL_STAMP, SignedInUserLevel());
    const CString& strOpen = m_strFieldOpen;
    const CString& strClose = m_strFieldClose;
    ExtTabPendingShape& pending = m_pending;

    if (AsBoundValueShape(pShape)) {
        // An absent binding kind reads as 0.
        if (PropInt(pShape, P_ID_EXT_BIND_DATA, 0) == kBindLiteral && PropText(pShape, P_ID_BIND_FIELD).IsEmpty())
            pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
        pShape->SetPropBool(P_ID_TABORDERPROTECT, TRUE);
        const int nKind = PropInt(pShape, P_ID_EXT_BIND_DATA, 0);
        // A binding chosen beforehand takes precedence over the proposed field name. It needs the
        // pending flag, a kind and a name all at once.
        if (pending.bPending && pending.nBindKind != -1 && !pending.strBindName.IsEmpty()) {
            const CString& strName = pending.strBindName;
            pShape->SetPropInt(P_ID_EXT_BIND_DATA, pending.nBindKind);
            switch (pending.nBindKind) {
            case kBindLiteral:
                pShape->SetPropString(P_ID_EXT_DBNAME, u"Text Block");
                pShape->SetPropString(P_ID_BIND_TEXT, strName);
                break;
            case kBindField:
                pShape->SetPropString(P_ID_EXT_DBNAME, strName);
                pShape->SetPropString(P_ID_BIND_FIELD, strName);
                break;
            case kBindVariable:
                pShape->SetPropString(P_ID_EXT_DBNAME, strName);
                pShape->SetPropString(P_ID_BIND_VARIABLE, strName);
                break;
            case kBindUserInfo:
                pShape->SetPropString(P_ID_EXT_DBNAME, strName);
                pShape->SetPropInt(P_ID_BIND_USERINFO, pending.nUserInfoIndex);
                break;
            case kBindPreset:
                pShape->SetPropString(P_ID_EXT_DBNAME, u"PresetData");
                pShape->SetPropString(P_ID_BIND_PRESET_TABLE, pending.strPresetTable);
                pShape->SetPropString(P_ID_BIND_PRESET_FIELD, strName);
                break;
            case kBindShare:
                pShape->SetPropString(P_ID_EXT_DBNAME, u"Edit Control");
                pShape->SetPropString(P_ID_BIND_SHARE_NAME, strName);
                pShape->SetPropInt(P_ID_BIND_RECORD_OFFSET, 0);
                break;
            default:
                break;
            }
            // The request is good for one shape. Without this reset the next new shape would get
            // the same binding.
            pending.bPending = 0;
            pending.nBindKind = -1;
            pending.nUserInfoIndex = -1;
            pending.strBindName.Empty();
            pending.strPresetTable.Empty();
        } else if (nKind == kBindField) {
            CString strName = PropText(pShape, P_ID_BIND_FIELD);
            // A name the shape already has is kept; only an empty one is replaced by a proposal.
            if (strName.IsEmpty()) {
                strName = ProposeFieldName();
                pShape->SetPropString(P_ID_EXT_DBNAME, strName);
                pShape->SetPropString(P_ID_BIND_FIELD, strName);
            }
            pShape->SetPropString(P_ID_TOOPTIP, u"Field Name: " + strOpen + strName + strClose);
            pShape->SetCaption(strName);
            // The value text shows the name between the field marks, as GetShapeBoundValue does in
            // design state when there is no record offset.
            pShape->SetValueText(strOpen + strName + strClose);
            if (CExtTabModelManager* pTemplate = GetTemplate())
                pTemplate->RefreshPdfShape(pShape);
        }
    }

    if (AsEFormDataShape(pShape)) {
        pShape->SetPropBool(P_ID_FLAT, TRUE);
        for (int nBorder = 1101; nBorder <= 1104; ++nBorder)
            pShape->SetPropBool(nBorder, TRUE);
        pShape->SetPropBool(1108, FALSE);
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        SetPenBool(pShape, P_ID_NULL_PEN, FALSE);
        pShape->ReleaseBrushObject();
        pShape->SetPropBool(P_ID_TRANSPARENT, TRUE);
        pShape->SetPropBool(P_ID_SHADOW, FALSE);
        SetPenColor(pShape, P_ID_LINE_COLOR, RGB(255, 128, 0));
        SetBrushInt(pShape, P_ID_BURSHTYPE, 0);
        SetBrushColor(pShape, P_ID_BK_COLOR, RGB(255, 255, 255));
        pShape->SetPropInt(P_ID_TEXT_HORZ, 0);
        pShape->SetPropInt(P_ID_TEXT_VERT, 1);
        // Input shapes are always bound by share, replacing any kind set in the block above if the
        // shape went through both.
        pShape->SetPropInt(P_ID_EXT_BIND_DATA, kBindShare);
        pShape->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        pShape->SetPropColor(9250, RGB(119, 121, 118));
        pShape->SetPropString(9251, u"Input text...");
        pShape->SetPropString(9252, CString());
    }

    if (AsEFormButtonShape(pShape)) {
        pShape->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        pShape->SetPropBool(P_ID_FLAT, FALSE);
        // Setting fails when the shape has no such property, and then it is added with the same
        // text.
        if (!pShape->SetPropString(P_ID_BIND_TEXT, u"Button"))
            pShape->AddUserPropString(P_ID_BIND_TEXT, u"Button", CString());
        pShape->SetPropInt(P_ID_TEXT_HORZ, 1);
        pShape->SetPropInt(P_ID_TEXT_VERT, 1);
        SetPenBool(pShape, P_ID_NULL_PEN, TRUE);
        SetBrushInt(pShape, P_ID_BURSHTYPE, 1);
        SetBrushColor(pShape, P_ID_BK_COLOR, RGB(212, 208, 200));
        SetBrushColor(pShape, P_ID_PATTERNCOLOR, RGB(212, 208, 200));
    }

    ApplyTypeDefaults(pShape);
}

// Sets the look of a new shape by its type number and uses up the matching one-shot settings.
// Types without a case keep what InitNewShape gave them.
void CExtTabModel::ApplyTypeDefaults(CFODrawShape* p)
{
    ExtTabPendingShape& pending = m_pending;
    // Common base of the text types: one line of text and no outline. Cases that need another
    // weight or alignment set it after this call.
    const auto textShape = [p](float fSize) {
        p->SetPropFloat(P_ID_FONT_POINTSIZE, fSize);
        p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        SetPenInt(p, P_ID_LINE_WIDTH, 0);
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
    };
    // Both options are cleared even when they were not set, so they cannot reach a later shape. A
    // flag that is off is not written to the shape at all.
    const auto lineOptions = [p, &pending]() {
        if (pending.bRemoveEmptyLines == 1)
            SetOrAddFlag(p, 9186, TRUE);
        if (pending.bTrimLines == 1)
            SetOrAddFlag(p, 9187, TRUE);
        pending.bRemoveEmptyLines = 0;
        pending.bTrimLines = 0;
    };
    switch (p->GetShapeType()) {
    case 3:
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(128, 128, 255));
        SetPenInt(p, P_ID_LINE_WIDTH, 1);
        SetPenInt(p, P_ID_PEN_STYLE, 4);
        SetPenBool(p, P_ID_NULL_PEN, FALSE);
        p->SetPropBool(1108, FALSE);
        break;
    case 211:
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(150, 150, 150));
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        p->SetCaption(kDefaultRichText);
        // Rich text is taken only when some was supplied. Otherwise bPending stays set, and the
        // shape shows the default text from its caption.
        if (pending.bPending && !pending.strRichText.IsEmpty()) {
            p->SetValueText(pending.strRichText);
            lineOptions();
            pending.bPending = 0;
            pending.strRichText.Empty();
        }
        break;
    case 617:
        p->SetPropBool(P_ID_FLAT, TRUE);
        p->SetPropBool(P_ID_SHADOW, FALSE);
        p->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        p->SetPropInt(P_ID_TEXT_HORZ, 1);
        p->SetPropInt(P_ID_TEXT_VERT, 1);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(0, 0, 0));
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetBrushColor(p, P_ID_BK_COLOR, RGB(255, 255, 255));
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        SetPenInt(p, P_ID_LINE_WIDTH, 0);
        // The sample is meant for a shape without a binding; one that has received another kind
        // keeps its own content. The hooks may be missing, and then nothing happens.
        if (PropInt(p, P_ID_EXT_BIND_DATA, 0) == 0)
            if (FONewShapeHooks* pHooks = FOFindNewShapeHooks(617))
                pHooks->ApplyNewShapeSample(p);
        break;
    case 219:
        SetPenColor(p, P_ID_LINE_COLOR, RGB(255, 0, 0));
        SetPenInt(p, P_ID_LINE_WIDTH, 2);
        break;
    case 615:
        p->SetPropBool(P_ID_FLAT, TRUE);
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetBrushColor(p, P_ID_BK_COLOR, RGB(172, 178, 251));
        SetPenBool(p, P_ID_NULL_PEN, FALSE);
        SetPenInt(p, P_ID_PEN_STYLE, 2);
        p->SetPropInt(P_ID_TEXT_HORZ, 0);
        p->SetPropInt(P_ID_TEXT_VERT, 0);
        break;
    case 22:
        p->SetPropBool(P_ID_FLAT, TRUE);
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        break;
    case 616:
    case 611:
        p->SetPropBool(P_ID_FLAT, TRUE);
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        SetBrushColor(p, P_ID_BK_COLOR, RGB(172, 178, 251));
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        SetPenInt(p, P_ID_PEN_STYLE, 2);
        p->SetPropInt(P_ID_TEXT_HORZ, 1);
        p->SetPropInt(P_ID_TEXT_VERT, 2);
        // Only mode 2 is used up here; any other mode stays pending, along with its text.
        if (pending.nValueMode == 2) {
            p->SetValueText(pending.strValueText);
            pending.nValueMode = 0;
        }
        break;
    case 621:
    case 632:
    case 641:
    case 626:
        textShape(20.0f);
        break;
    case 624:
        textShape(36.0f);
        p->SetPropInt(P_ID_FONT_WEIGHT, 700);
        break;
    case 644:
        textShape(14.0f);
        p->SetPropInt(P_ID_FONT_WEIGHT, 400);
        break;
    case 625:
        textShape(12.0f);
        p->SetPropBool(P_ID_ROTATEPROTECT, FALSE);
        p->SetPropInt(P_ID_TEXT_HORZ, 0);
        p->SetPropInt(P_ID_TEXT_VERT, 1);
        break;
    case 6:
        SetPenInt(p, P_ID_LINE_WIDTH, 2);
        p->SetPropInt(P_ID_CHECKBOX_SIZE, 18);
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        break;
    case 631:
        SetPenBool(p, P_ID_NULL_PEN, FALSE);
        SetPenInt(p, P_ID_LINE_WIDTH, 1);
        SetPenInt(p, P_ID_PEN_STYLE, 0);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(0, 0, 0));
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        break;
    case 630:
        SetPenBool(p, P_ID_NULL_PEN, FALSE);
        SetPenInt(p, P_ID_LINE_WIDTH, 2);
        SetPenInt(p, P_ID_PEN_STYLE, 0);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(0, 0, 0));
        SetBrushInt(p, P_ID_BURSHTYPE, 2);
        SetBrushColor(p, P_ID_BK_COLOR, RGB(0, 0, 0));
        p->SetPropInt(P_ID_EXT_BIND_DATA, kBindLiteral);
        p->SetPropString(P_ID_EXT_DBNAME, u"Text Block");
        p->SetPropString(P_ID_BIND_TEXT, u"00010000101000000000001010010000");
        break;
    case 618:
        if (pending.nCurveOption == 1 || pending.nCurveOption == 2) {
            const int nVariant = pending.nCurveOption;
            // Cleared before the hook runs, so the option is spent even if no hook is registered.
            pending.nCurveOption = 0;
            if (FONewShapeHooks* pHooks = FOFindNewShapeHooks(618))
                pHooks->ApplyCurveOption(p, nVariant);
            p->Rotate(1800);
        }
        break;
    case 643:
        SetPenInt(p, P_ID_LINE_WIDTH, 1);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(255, 0, 0));
        break;
    case 642:
        SetPenInt(p, P_ID_LINE_WIDTH, 1);
        SetPenColor(p, P_ID_LINE_COLOR, RGB(3, 196, 0));
        break;
    case 2:
    case 207:
        SetPenBool(p, P_ID_NULL_PEN, TRUE);
        SetPenInt(p, P_ID_LINE_WIDTH, 0);
        SetBrushInt(p, P_ID_BURSHTYPE, 0);
        // InitNewShape clears bPending when it takes a pending binding, so the caption is applied
        // only if no binding was taken for this shape.
        if (pending.bPending) {
            p->SetCaption(pending.strCaption);
            lineOptions();
            pending.bPending = 0;
            pending.strCaption.Empty();
        }
        // Tested apart from bPending, so vertical text also works for a shape that has no pending
        // caption.
        if (pending.bVerticalText == 1) {
            pending.bVerticalText = 0;
            p->SetPropBool(P_ID_FONT_VERTICAL, TRUE);
            p->Rotate(900);
        }
        break;
    default:
        break;
    }
}

// --- drawing

void CExtTabModel::DrawShapeList(CFOCompList* pList, CDC* pDC)
{
    if (!pList || !pDC)
        return;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* p = pList->GetNext(pos))
            p->OnDraw(pDC);
}

// Draws nothing: it hands nValue to each shape as the request for a new random order.
void CExtTabModel::UpdateShapeList(CFOCompList* pList, int nValue)
{
    if (!pList)
        return;
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* p = pList->GetNext(pos))
            p->SetNeedsNewRandomOrder(nValue);
}

// Data mode 0 leaves the drawing to the base class. Other modes draw in layers: shapes stamped
// with level 0, then the tint in mode 1, then the remaining shapes on top.
void CExtTabModel::DrawShapes(CDC* pDC, const CRect& rcUpdate)
{
    if (!pDC)
        return;
    const ULONG nShapes = m_shapes.GetCount();
    if (m_nDataMode == 0) {
        CFOTabPageModel::DrawShapes(pDC, rcUpdate);
        // Over the shapes, as the background band drew them beneath.
        DrawLayoutMarks(pDC);
        return;
    }
    CRect rcClip = rcUpdate;
    rcClip.NormalizeRect();
    if (nShapes == 0 || rcClip.IsRectEmpty())
        return;
    CRect rcDraw = GetCanvasRect();
    rcDraw.NormalizeRect();
    // Nothing is drawn outside the canvas, and an update area that misses it ends the call.
    if (!rcClip.IntersectRect(rcClip, rcDraw))
        return;
    // The rectangle around all shapes allows an early exit when the update area lies away from
    // them. The first one is assigned, not united, because rcAll holds no shape yet.
    CRect rcAll;
    bool bAny = false;
    for (ULONG i = 0; i < nShapes; ++i)
        if (CFODrawShape* p = ShapeAt(&m_shapes, i)) {
            const CRect rc = p->GetNormalRect();
            if (!bAny)
                rcAll = rc;
            else
                rcAll.UnionRect(rcAll, rc);
            bAny = true;
        }
    if (!bAny || !Overlaps(rcClip, rcAll))
        return;

    const BOOL bPrinting = pDC->IsPrinting();
    CFOCompList later(16);
    for (ULONG i = 0; i < nShapes; ++i) {
        CFODrawShape* p = ShapeAt(&m_shapes, i);
        if (!p || !p->IsVisible() || !Overlaps(p->GetNormalRect(), rcClip))
            continue;
        if (bPrinting && p->IsPrintProtect())
            continue;
        // Shapes of level 0 are drawn at once and so end up under the tint; the others wait in a
        // list that keeps their order.
        if (PropText(p, P_ID_USER_LEVEL_STAMP) == u"0")
            p->OnDraw(pDC);
        else
            later.AddTail(p);
    }
    if (!m_overlay.IsEmpty() && m_nDataMode == 1) {
        CRect rcPage = GetCanvasRect();
        rcPage.NormalizeRect();
        CRect rcInner = rcPage;
        // With no work area the inner rectangle equals the page. The top and bottom strips then
        // have no height, and only the side margins are tinted.
        if (!m_rcWork.IsRectEmpty())
            rcInner.IntersectRect(rcPage, m_rcWork);
        const int m = m_nBandTintMargin;
        Gdiplus::Graphics graphics(pDC);
        // An alpha of 44 out of 255 lets the shapes beneath show through. The four strips must not
        // overlap, or the shared parts would come out darker.
        Gdiplus::SolidBrush brush(Gdiplus::Color::FromCOLORREF(m_crBandTint, 44));
        const auto fill = [&graphics, &brush](int l, int t, int r, int b) {
            if (r > l && b > t)
                graphics.FillRectangle(&brush, Gdiplus::RectF(static_cast<Gdiplus::REAL>(l), static_cast<Gdiplus::REAL>(t),
                                                              static_cast<Gdiplus::REAL>(r - l),
                                                              static_cast<Gdiplus::REAL>(b - t)));
        };
        // Example with page 0 to 600 by 0 to 800, work area 50 to 550 by 50 to 750 and margin 10:
        // the top strip covers -10 to 610 by 0 to 50, and the left one -10 to 50 by 50 to 750. The
        // right and bottom strips mirror them.
        fill(rcPage.left - m, rcPage.top, rcPage.right + m, rcInner.top);
        fill(rcPage.left - m, rcInner.top, rcInner.left, rcInner.bottom);
        fill(rcInner.right, rcInner.top, rcPage.right + m, rcInner.bottom);
        fill(rcPage.left - m, rcInner.bottom, rcPage.right + m, rcPage.bottom);
    }
    if (!later.IsEmpty()) {
        DrawShapeList(&later, pDC);
        DrawLayoutMarks(pDC);
    }
}

// Setting each pointer to null makes repeated calls harmless: every drawing pass calls this, and
// the destructor does so again.
void CExtTabModel::DeleteMarkPens()
{
    for (CPen*& p : m_pScreenPens) {
        delete p;
        p = nullptr;
    }
    for (CPen*& p : m_pPrintPens) {
        delete p;
        p = nullptr;
    }
}

// Outlines the label shape on the canvas, on the screen and in print preview. It is left out for
// pages laid out in mode 1.
void CExtTabModel::DrawLayoutMarks(CDC* pDC)
{
    if (!pDC || GetPageLayoutMode() == 1)
        return;
    // Not while the background or a band is being edited.
    if (IsEditingBand())
        return;
    const BOOL bPrinting = pDC->IsPrinting();
    // On paper nothing is drawn; print preview draws.
    if (bPrinting && pDC->GetAttribDC() == pDC)
        return;
    CRect r = GetCanvasRect();
    r.NormalizeRect();
    CRect m = GetPageRect();
    m.NormalizeRect();
    const int nShape = m_pageProperty.m_nLayoutMarkShape;
    // For the plain rectangle, marks appear only when the canvas is smaller than the page
    // rectangle in both directions. Other mark shapes do not have this condition.
    if (nShape == 0 && !(r.Width() < m.Width() && r.Height() < m.Height()))
        return;
    if (bPrinting) {
        r.left += 1;
        r.top += 1;
        r.right -= 1;
    }
    // The pens are made anew for each pass. The old ones can be deleted because RestoreDC took
    // them out of the device context at the end of the previous pass.
    DeleteMarkPens();
    CPen** pens = bPrinting ? m_pPrintPens : m_pScreenPens;
    if (bPrinting) {
        pens[0] = new CPen(PS_SOLID, 1, RGB(0, 0, 255));
        pens[1] = new CPen(PS_DOT, 1, RGB(0, 255, 255));
    } else {
        LOGBRUSH lb{BS_SOLID, RGB(0, 0, 255), 0};
        // Cosmetic pens stay one pixel wide at any zoom. The alternate style, which sets every
        // other pixel, exists only for cosmetic pens.
        pens[0] = new CPen(PS_COSMETIC | PS_SOLID, 1, &lb);
        lb.lbColor = RGB(0, 255, 255);
        pens[1] = new CPen(PS_COSMETIC | PS_ALTERNATE, 1, &lb);
    }
    const int nDpi = std::max(1, pDC->GetDeviceCaps(LOGPIXELSX));
    // Rounds to the nearest unit: 5 mm at 96 dpi is 18.9 and becomes 19. The resolution is kept at
    // 1 or more so that a device reporting 0 does not collapse all lengths.
    const auto mmToDevice = [nDpi](double mm) { return static_cast<int>(mm * nDpi / 25.4 + 0.5); };

    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SelectStockObject(NULL_BRUSH);
    const int nSide = std::min(r.Width(), r.Height());
    const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // The largest circle that fits, centred: a 300 by 200 canvas gives 50 to 250 across and 0 to
    // 200 down. Adding nSide back to the left and top edges keeps an odd side at its full length.
    const CRect rcCircle(c.x - nSide / 2, c.y - nSide / 2, c.x - nSide / 2 + nSide, c.y - nSide / 2 + nSide);
    // The same outline is drawn twice, solid blue and then dotted cyan over it, so it shows as a
    // two-coloured line on light and dark shapes alike.
    for (CPen* pPen : {pens[0], pens[1]}) {
        pDC->SelectObject(pPen);
        switch (nShape) {
        case 0:
            pDC->Rectangle(&r);
            break;
        case 1: {
            // RoundRect expects the full width and height of the corner ellipse, hence twice the
            // radius.
            const int d = 2 * mmToDevice(m_pageProperty.m_dCornerRadius);
            pDC->RoundRect(r.left, r.top, r.right, r.bottom, d, d);
            break;
        }
        case 2:
            pDC->Ellipse(&r);
            break;
        case 3:
            pDC->Ellipse(&rcCircle);
            break;
        case 4: {
            pDC->Ellipse(&rcCircle);
            // The small inner circle has a fixed radius; at 96 dpi 1.03 mm comes to 4 units.
            const int k = mmToDevice(1.03);
            pDC->Ellipse(c.x - k, c.y - k, c.x + k, c.y + k);
            break;
        }
        case 5: {
            // The first point is repeated at the end because Polyline does not close the figure.
            const POINT pts[5] = {{r.left, c.y}, {c.x, r.top}, {r.right, c.y}, {c.x, r.bottom}, {r.left, c.y}};
            pDC->Polyline(pts, 5);
            break;
        }
        default:
            break;
        }
    }
    // Also takes the last pen out of the device context, which has to happen before DeleteMarkPens
    // can free it.
    pDC->RestoreDC(nSaved);
}

// --- shape lists

void CExtTabModel::AppendLeaves(CFODrawShape* p, CFOCompList* pList)
{
    // Replaces a composite by its parts, down through nested ones, and adds everything else as it
    // is. A chart is added whole even if its class is a composite. An empty composite adds
    // nothing.
    if (IsComposite(p) && !IsChart(p)) {
        for (CFODrawShape* pChild : ChildrenOf(p))
            if (pChild)
                AppendLeaves(pChild, pList);
        return;
    }
    pList->AddTail(p);
}

void CExtTabModel::AppendTables(CFODrawShape* p, CFOCompList* pList)
{
    // Charts are ruled out first, so a table inside one is not reported. The table test comes
    // before the composite test, so a table is added itself and not opened.
    if (IsChart(p))
        return;
    if (IsTable(p))
        pList->AddTail(p);
    else if (IsComposite(p))
        for (CFODrawShape* pChild : ChildrenOf(p))
            if (pChild)
                AppendTables(pChild, pList);
}

void CExtTabModel::AppendCharts(CFODrawShape* p, CFOCompList* pList)
{
    if (IsChart(p))
        pList->AddTail(p);
    else if (IsComposite(p))
        for (CFODrawShape* pChild : ChildrenOf(p))
            if (pChild)
                AppendCharts(pChild, pList);
}

// Appends to arLists without clearing it. The header and footer count only while their page flag
// is 1, so shapes in a switched-off band stay out of all searches, although the band may still
// exist.
void CExtTabModel::GetSearchLists(std::vector<FOPContainer*>& arLists, BOOL bPage, BOOL bBackground)
{
    if (bPage)
        arLists.push_back(&m_shapes);
    if (bBackground && GetMasterShape())
        arLists.push_back(GetMasterShape()->GetShapes());
    if (m_pageProperty.m_bHeaderBand == 1 && GetHeaderShape())
        arLists.push_back(GetHeaderShape()->GetShapes());
    if (m_pageProperty.m_bFooterBand == 1 && GetFooterShape())
        arLists.push_back(GetFooterShape()->GetShapes());
}

namespace {

// Visits each list from its last shape to its first. The test runs before the decrement, so the
// unsigned index does not wrap: 3 shapes give 2, 1, 0 and an empty list gives nothing. The count
// is read once per list, so fn must not remove shapes.
template <class Fn>
void WalkBackwards(const std::vector<FOPContainer*>& arLists, Fn fn)
{
    for (FOPContainer* pList : arLists)
        for (ULONG i = pList->GetCount(); i-- > 0;)
            if (CFODrawShape* p = ShapeAt(pList, i))
                fn(p);
}

}  // namespace

// Gives the parts of composites, not the composites, and leaves out the background and the bands.
// Like its sisters below, it adds to the list without emptying it.
void CExtTabModel::CollectShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists{&m_shapes};
    WalkBackwards(lists, [pList](CFODrawShape* p) { AppendLeaves(p, pList); });
}

void CExtTabModel::CollectShapesWithBands(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, TRUE, TRUE);
    WalkBackwards(lists, [pList](CFODrawShape* p) { AppendLeaves(p, pList); });
}

// With both arguments FALSE only the header and footer lists remain; the background is not
// included.
void CExtTabModel::CollectBandShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, FALSE, FALSE);
    WalkBackwards(lists, [pList](CFODrawShape* p) { AppendLeaves(p, pList); });
}

// Finds composites that stand directly in a searched list. One nested inside another is not
// reported on its own.
void CExtTabModel::CollectCompositeShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, TRUE, TRUE);
    WalkBackwards(lists, [pList](CFODrawShape* p) {
        if (IsComposite(p))
            pList->AddTail(p);
    });
}

void CExtTabModel::CollectAllTableShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, TRUE, TRUE);
    WalkBackwards(lists, [pList](CFODrawShape* p) { AppendTables(p, pList); });
}

void CExtTabModel::CollectAllChartShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, TRUE, TRUE);
    WalkBackwards(lists, [pList](CFODrawShape* p) { AppendCharts(p, pList); });
}

void CExtTabModel::CollectAllFormShapes(CFOCompList* pList)
{
    if (!pList)
        return;
    std::vector<FOPContainer*> lists;
    GetSearchLists(lists, TRUE, TRUE);
    WalkBackwards(lists, [this, pList](CFODrawShape* p) {
        if (IsChart(p))
            return;
        // The shape itself is added when it is a form shape; only other composites are searched
        // inside.
        if (IsFormShape(p))
            pList->AddTail(p);
        else if (IsComposite(p))
            CollectFormShapes(p, pList);
    });
}

// Goes down through nested composites to any depth, but passes over charts with everything in
// them.
void CExtTabModel::CollectFormShapes(CFODrawShape* pComposite, CFOCompList* pList)
{
    if (!pComposite || !pList)
        return;
    for (CFODrawShape* pChild : ChildrenOf(pComposite)) {
        if (!pChild || IsChart(pChild))
            continue;
        if (AsBoundValueShape(pChild))
            pList->AddTail(pChild);
        else if (IsComposite(pChild))
            CollectFormShapes(pChild, pList);
    }
}

// Rebuilds the cached order that page growth and break shifting rely on. They sort only when the
// cache is empty, so code that adds or removes shapes must empty it, as the link-text methods do.
void CExtTabModel::SortShapesByTop()
{
    m_sortedShapes.RemoveAll();
    // The page's own list in z-order: a composite moves as one.
    CFOCompList shapes(16);
    // The base version is named on purpose: this class's own CollectShapes would split composites,
    // and their parts would then be moved one by one.
    CFODataModel::CollectShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* pShape = shapes.GetNext(pos);
        const int nTop = pShape->GetBoundRect().top;
        CFOCompList::POSITION at = m_sortedShapes.GetTailPosition();
        // Searches back from the end, which is quick when shapes come nearly in order. Tops 10,
        // 30, 20 become 10, 20, 30. Because of >=, a shape goes before those with the same top
        // that were placed earlier.
        while (at && m_sortedShapes.GetAt(at)->GetBoundRect().top >= nTop)
            at = at->pPrev;
        if (at)
            m_sortedShapes.InsertAfter(at, pShape);
        else
            m_sortedShapes.AddHead(pShape);
    }
}

// Finds the area shape and lists the shapes that reach into it. The result of an earlier call is
// cleared first, so after FALSE no old area or list remains.
BOOL CExtTabModel::PrepareAreaExport()
{
    m_bAreaExportPrepared = 0;
    m_pAreaExportShape = nullptr;
    m_areaShapes.RemoveAll();
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (CFODrawShape* p = ShapeAt(&m_shapes, i))
            if (p->GetShapeType() == 642)
                m_pAreaExportShape = p;
    if (!m_pAreaExportShape)
        return FALSE;
    const CRect rcArea = m_pAreaExportShape->GetBoundRect();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* p = ShapeAt(&m_shapes, i);
        if (!p || p == m_pAreaExportShape || p->IsPrintProtect())
            continue;
        CRect rc = p->GetNormalRect();
        const int nMargin = p->GetExtraMargin();
        // The extra margin counts as part of the shape: with a right edge at 95 and a margin of 5
        // it touches an area starting at 100 and is included.
        rc.InflateRect(nMargin, nMargin);
        if (Overlaps(rc, rcArea))
            m_areaShapes.AddTail(p);
    }
    if (!m_pageProperty.m_strAreaExportFolder.IsEmpty())
        EnsureFolderExists(m_pageProperty.m_strAreaExportFolder);
    // Set only after the list and the folder have been dealt with, so the flag stands for a
    // finished preparation.
    m_bAreaExportPrepared = 1;
    return TRUE;
}

// Does nothing unless the page uses a background picture, so that option has to be switched on
// before the path is set.
void CExtTabModel::ChangeBackgroundFile(const CString& strPath)
{
    if (m_pageProperty.m_bBackgroundPicture != 1)
        return;
    // ApplyBackgroundFile takes no path, so the property has to hold the new one before the call.
    m_pageProperty.m_strBackgroundFile = strPath;
    ApplyBackgroundFile();
}

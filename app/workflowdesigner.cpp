/*
 * Lets the user build a workflow by dragging steps from a palette tree onto a canvas, linking them
 * and double-clicking them to edit their settings. The kind number ties the parts together: the
 * drag carries it as the toolbox item type, CreateStepShape stores it on the shape, and the link
 * rules and EditStep read it back. The page owns both windows and binds the canvas to the active
 * template's page model in OnSetActive; OnKillActive drops the page's pointers again. The canvas
 * calls back into the page, and the palette points to the canvas, so the page has to outlive the
 * use of both.
 */
#include "workflowdesigner.h"

#include "processorbitmaps.h"
#include "quorvantisdoc.h"
#include "quorvantisdochooks.h"
#include "workflowexportdlg.h"

#include "action/foactionhistory.h"
#include "action/foaddremoveaction.h"
#include "archive.h"
#include "core/focanvaswnds.h"
#include "file.h"
#include "gdiobj.h"
#include "manager/extabmodelmanager.h"
#include "oledata.h"
#include "page/extabmodel.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "page/fotoolboxitem.h"
#include "palette/fodropsources.h"
#include "picture/foimagemetafile.h"
#include "picture/foimageshape.h"
#include "picture/fometafileshapes.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "pxexportdialogs.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"
#include "view/fodrawview.h"
#include "winapp.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CFlowStepTree, CZelTreeCtrlEx)
IMPLEMENT_DYNCREATE(CZelFlowDrawWnd, CFOPDrawWnd)
IMPLEMENT_DYNCREATE(CZelBackstageFlow, CQVBackstagePage)

namespace {

// The palette's rows: kind, string id, built-in text, image, and whether the row is a group
// (the rows after a group, up to the next top-level row, are its steps).
struct WfdRow {
    int nKind;
    UINT nTextID;
    const char16_t* pszText;
    int nImage;
    bool bTopLevel;
};

// The order matters: RebuildPalette hangs a step under the last group before it, so a new step has
// to stand among the rows of its group.
const WfdRow kWfdRows[] = {
    {kFlowDataInput, 3644, u"Data Input", 0, true},
    {kFlowTextFile, 3645, u"Text File", 1, false},
    {kFlowExcelSheet, 3646, u"Excel Sheet", 1, false},
    {kFlowLineData, 3647, u"Line Data", 1, false},
    {kFlowMySql, 3648, u"MySQL", 1, false},
    {kFlowXmlFile, 3649, u"XML File", 1, false},
    {kFlowOracle, 3650, u"Oracle", 1, false},
    {kFlowSqlServer, 3651, u"SQl Server", 1, false},
    {kFlowDb2, 3652, u"IBM DB2", 1, false},
    {kFlowDataProcessing, 3653, u"Data Processing", 2, true},
    {kFlowDataFilter, 3654, u"Data Filter", 3, false},
    {kFlowDataSorting, 3655, u"Data Sorting", 4, false},
    {kFlowTemplateDesign, 3656, u"Template Design", 5, true},
    {kFlowImposition, 3657, u"Imposition Settings", 6, true},
    {kFlowOutputProcessing, 3658, u"Output Processing", 7, true},
    {kFlowDirectPrint, 3659, u"Direct Print", 8, false},
    {kFlowGeneratedImage, 3660, u"Generated Image", 8, false},
    {kFlowGeneratePage, 3661, u"Generate Page", 8, false},
    {kFlowGeneratePdf, 3662, u"Generate PDF File", 8, false},
    {kFlowGenerationMms, 3663, u"Generation MMS", 8, false},
    {kFlowGenerationSms, 3664, u"Generation SMS", 8, false},
};

// Being a top-level row is not enough to be a group: Template Design and Imposition Settings stand
// at the top level but are steps that can be dropped and linked.
bool WfdIsGroup(int nKind)
{
    return nKind == kFlowDataInput || nKind == kFlowDataProcessing || nKind == kFlowOutputProcessing;
}

enum class WfdClass { None, DataSource, Filter, Sorting, Template, Imposition, Output };

// The two range tests rest on the numeric order of the kind constants. A new data source or output
// kind needs a value inside its range; otherwise it falls to None and gets no figure, no link rule
// and no editor. The groups give None as well.
WfdClass WfdClassOf(int nKind)
{
    if (nKind >= kFlowTextFile && nKind <= kFlowXmlFile)
        return WfdClass::DataSource;
    if (nKind >= kFlowDirectPrint && nKind <= kFlowGenerationSms)
        return WfdClass::Output;
    switch (nKind) {
    case kFlowDataFilter: return WfdClass::Filter;
    case kFlowDataSorting: return WfdClass::Sorting;
    case kFlowTemplateDesign: return WfdClass::Template;
    case kFlowImposition: return WfdClass::Imposition;
    default: return WfdClass::None;
    }
}

// The figure of a step class: shape type, size and fill colour.
struct WfdFigure {
    int nType;
    int cx, cy;
    COLORREF crFill;
};

// The result points to static data and is never freed by the caller. Null means that the class has
// no figure, and CreateStepShape then makes no shape.
const WfdFigure* WfdFigureOf(WfdClass c)
{
    static const WfdFigure kSource{56, 133, 66, RGB(202, 205, 238)};
    static const WfdFigure kFilter{52, 120, 60, RGB(237, 205, 203)};
    static const WfdFigure kSorting{53, 120, 60, RGB(192, 255, 224)};
    static const WfdFigure kTemplate{229, 133, 66, RGB(250, 216, 217)};
    static const WfdFigure kImposition{51, 133, 74, RGB(220, 226, 237)};
    static const WfdFigure kOutput{61, 100, 66, RGB(210, 201, 222)};
    switch (c) {
    case WfdClass::DataSource: return &kSource;
    case WfdClass::Filter: return &kFilter;
    case WfdClass::Sorting: return &kSorting;
    case WfdClass::Template: return &kTemplate;
    case WfdClass::Imposition: return &kImposition;
    case WfdClass::Output: return &kOutput;
    default: return nullptr;
    }
}

// The step a link end stands for: a port's owner, else the shape itself.
CFODrawShape* WfdStepOf(CFODrawShape* pShape)
{
    // The kind is stored on the step and not on its port, so a link end or a hit shape goes
    // through here before its kind is read. A port without an owner stands for itself.
    if (FOPortOps* pPort = FOAsPort(pShape))
        if (CFODrawShape* pOwner = pPort->GetOwner())
            return pOwner;
    return pShape;
}

// Text of the drop: Unicode first, then 8-bit.
CString WfdDroppedText(COleDataObject* pData)
{
    for (CLIPFORMAT cf : {static_cast<CLIPFORMAT>(CF_UNICODETEXT), static_cast<CLIPFORMAT>(CF_TEXT)}) {
        HGLOBAL h = pData->GetGlobalData(cf);
        if (!h)
            continue;
        // The size is that of the memory block, which can be larger than the text in it.
        const std::size_t n = GlobalSize(h);
        const auto* p = static_cast<const char*>(GlobalLock(h));
        CString s;
        if (cf == CF_UNICODETEXT) {
            std::u16string w(n / 2, u'\0');
            if (!w.empty())
                std::memcpy(w.data(), p, w.size() * 2);
            // Cuts the text at its first terminator and drops what follows it in the block. A
            // block without a terminator is covered too, because c_str() adds one at the end.
            w.resize(std::char_traits<char16_t>::length(w.c_str()));
            s = CString(w.c_str());
        } else {
            s = CString::FromUtf8(std::string(p, strnlen(p, n)));
        }
        GlobalUnlock(h);
        // GetGlobalData hands the block over to the caller, so it is freed here on the way out.
        GlobalFree(h);
        return s;
    }
    return CString();
}

// Gives an empty vector when the format cannot be delivered. The length is that of the memory
// block, so some bytes may follow the actual data.
std::vector<BYTE> WfdBytesOf(COleDataObject* pData, UINT nFormat)
{
    std::vector<BYTE> bytes;
    HGLOBAL h = pData->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
    if (!h)
        return bytes;
    const auto* p = static_cast<const BYTE*>(GlobalLock(h));
    bytes.assign(p, p + GlobalSize(h));
    GlobalUnlock(h);
    GlobalFree(h);
    return bytes;
}

}  // namespace

CString FlowStepKindText(int nKind)
{
    // The string resource comes before the built-in text; a kind without a row gives an empty
    // string.
    for (const WfdRow& r : kWfdRows)
        if (r.nKind == nKind)
            return FOLoadStringOr(r.nTextID, r.pszText);
    return CString();
}

BOOL GetFlowStepKind(CFODrawShape* pShape, int& nKind)
{
    int n = 0;
    // Having this property is what makes a shape a step. For any other shape, or none, the result
    // is FALSE and nKind keeps its value.
    if (!pShape || !pShape->GetPropInt(n, kFlowKindProp))
        return FALSE;
    nKind = n;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// The palette

CFlowStepTree::CFlowStepTree() { RegisterProcessorBitmaps(); }

CFlowStepTree::~CFlowStepTree() = default;

void CFlowStepTree::RebuildPalette()
{
    // OnSetActive calls this repeatedly, so each run starts from an empty tree.
    DeleteAllItems();
    HTREEITEM hGroup = nullptr;
    std::vector<HTREEITEM> groups;
    for (const WfdRow& r : kWfdRows) {
        const CString strText = FOLoadStringOr(r.nTextID, r.pszText);
        HTREEITEM hParent = r.bTopLevel ? TVI_ROOT : hGroup;
        HTREEITEM h = InsertItem(strText, r.nImage, r.nImage, hParent ? hParent : TVI_ROOT);
        // The kind travels with the item, and CacheDragData reads it from there when a drag
        // begins.
        SetItemData(h, static_cast<DWORD_PTR>(r.nKind));
        if (r.bTopLevel) {
            // A top-level step closes the group before it, so that later rows cannot end up under
            // the wrong parent.
            hGroup = WfdIsGroup(r.nKind) ? h : nullptr;
            if (hGroup)
                groups.push_back(h);
        }
    }
    // The groups are expanded only now because a tree item without children cannot be expanded.
    for (HTREEITEM h : groups)
        Expand(h, TRUE);
}

BOOL CFlowStepTree::CacheDragData(HTREEITEM hItem, COleDataSource& source)
{
    const CString strText = hItem ? GetItemText(hItem) : CString();
    // No item, or one without text, gives no drag data, and DragItem then reports DROPEFFECT_NONE.
    if (strText.IsEmpty())
        return FALSE;
    CFOToolBoxItem item;
    item.SetIconFromResource(kDragBitmapID, RGB(255, 255, 255));
    item.SetItemName(strText);
    // The kind is sent as the item type, which CreateDroppedShape takes out again on the canvas
    // side.
    item.SetItemType(static_cast<int>(GetItemData(hItem)));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.SerializeItem(ar);
        // The archive buffers what it writes, so it has to be closed before the bytes are taken
        // from the memory file.
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!h)
        return FALSE;
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    // From here on the data source owns the block, so it is not freed in this method.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(FOGetToolBoxItemClipFormat()), h);
    return TRUE;
}

void CFlowStepTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT nHit = 0;
    HTREEITEM hItem = HitTest(point, &nHit);
    CZelTreeCtrlEx::OnLButtonDown(nFlags, point);
    if (!hItem || !(nHit & TVHT_ONITEM))
        return;
    SelectItem(hItem);
    if (GetItemText(hItem).IsEmpty())
        return;
    // The press only arms the drag; the drag itself starts with the next mouse move while the
    // button is down. A press beside an item arms nothing.
    m_hDragItem = hItem;
    // With the capture the tree still gets the moves and the release when the mouse leaves its
    // window.
    SetCapture();
}

void CFlowStepTree::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_hDragItem) {
        CZelTreeCtrlEx::OnMouseMove(nFlags, point);
        return;
    }
    // The button came up without the tree seeing it, so there is nothing left to drag.
    if (!(nFlags & MK_LBUTTON)) {
        Disarm();
        return;
    }
    // The item is kept in a local variable because a capture change during the drag clears
    // m_hDragItem through OnWndMsg.
    HTREEITEM hItem = m_hDragItem;
    m_hPressed = nullptr;
    // The canvas has to end its current tool before the drag, because DoDragDrop does not return
    // until the drop is over.
    if (m_pCanvas && m_pCanvas->GetSafeHwnd())
        m_pCanvas->SendMessage(FO_WM_END_TOOL, 1, 0);
    DragItem(hItem);
    Disarm();
}

void CFlowStepTree::OnLButtonUp(UINT nFlags, CPoint point)
{
    Disarm();
    CZelTreeCtrlEx::OnLButtonUp(nFlags, point);
}

BOOL CFlowStepTree::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Once the capture is lost or cancelled there is nothing to release, so only the armed item is
    // forgotten. The base class still gets the message.
    if (message == WM_CAPTURECHANGED || message == WM_CANCELMODE)
        m_hDragItem = nullptr;
    return CZelTreeCtrlEx::OnWndMsg(message, wParam, lParam, pResult);
}

DROPEFFECT CFlowStepTree::DragItem(HTREEITEM hItem)
{
    COleDataSource source;
    if (!CacheDragData(hItem, source))
        return DROPEFFECT_NONE;
    CFOToolBoxDropSource dropSource;
    return source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL, nullptr, &dropSource);
}

void CFlowStepTree::Disarm()
{
    // The state is noted and cleared before ReleaseCapture, which itself sends WM_CAPTURECHANGED
    // back into OnWndMsg. The capture is released only if the tree still holds it, so another
    // window's capture is left alone.
    const BOOL bArmed = m_hDragItem != nullptr;
    m_hDragItem = nullptr;
    if (bArmed && GetCapture() == this)
        ReleaseCapture();
}

// ---------------------------------------------------------------------------------------
// The canvas

CZelFlowDrawWnd::CZelFlowDrawWnd() = default;

CFODrawShape* CZelFlowDrawWnd::CreateStepShape(int nKind)
{
    // Groups and unknown kinds have no figure and give null, as does a canvas without a model.
    const WfdFigure* pFigure = WfdFigureOf(WfdClassOf(nKind));
    if (!pFigure || !m_pModel)
        return nullptr;
    CFODrawShape* pShape = m_pModel->CreateShapeByType(pFigure->nType, CRect(0, 0, pFigure->cx, pFigure->cy));
    if (!pShape)
        return nullptr;
    const CString strText = FlowStepKindText(nKind);
    // This name is only the first one: OnDropData replaces it with a unique name, while the
    // caption keeps the text of the kind.
    pShape->SetPropString(P_ID_NAME, strText);
    pShape->SetPropString(P_ID_EXT_DBNAME, strText);
    pShape->SetCaption(strText);
    pShape->SetWithLabel(TRUE);
    pShape->SetPropInt(P_ID_LINE_WIDTH, 2);
    pShape->SetPropFloat(P_ID_FONT_POINTSIZE, 11.0f);
    pShape->SetPropInt(P_ID_FONT_WEIGHT, 600);
    pShape->SetPropInt(P_ID_BURSHTYPE, 1);
    // Fill and pattern colour are the same, so the figure shows one even colour.
    pShape->SetPropColor(P_ID_BK_COLOR, pFigure->crFill);
    pShape->SetPropColor(P_ID_PATTERNCOLOR, pFigure->crFill);
    pShape->SetPropBool(P_ID_SHADOW, TRUE);
    pShape->SetPropInt(P_ID_SHADOW_BRUSHTYPE, 1);
    pShape->SetPropColor(P_ID_SHADOW_COLOR, RGB(250, 192, 144));
    pShape->SetPropColor(P_ID_SHADOW_PATTERN_COLOR, RGB(250, 192, 144));
    pShape->SetPropInt(P_ID_SHADOW_OFFSETX, 1);
    pShape->SetPropInt(P_ID_SHADOW_OFFSETY, 1);
    // This property turns the shape into a step. Without it CanLinkShapes refuses every link to
    // the shape and EditStep ignores it.
    pShape->AddUserPropInt(kFlowKindProp, nKind, u"Bind Int number");
    if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
        // A step always gets its port, whatever the kit's port option says for other shapes.
        BOOL& bAllow = FOGetPortKitOptions().bAllowPorts;
        // The option is shared by the whole kit and bAllow refers to it directly, so the old value
        // must be put back right after the port is made.
        const BOOL bWasAllowed = bAllow;
        bAllow = TRUE;
        pPorts->CreateCenterPort();
        bAllow = bWasAllowed;
    }
    // Output steps carry their own settings. They start empty here, and EditMessageStep reads and
    // writes them for the message steps.
    if (WfdClassOf(nKind) == WfdClass::Output) {
        pShape->AddUserPropInt(kFlowPageCodeProp, 0, u"Page Code");
        pShape->AddUserPropString(kFlowTemplateNameProp, CString(), u"Template Name");
        pShape->AddUserPropString(kFlowOutputFolderProp, CString(), u"Output Folder");
        pShape->AddUserPropString(kFlowOutputFileProp, CString(), u"Output File Name");
    }
    pShape->UpdateBounds();
    return pShape;
}

void CZelFlowDrawWnd::OnModelNotify(CObject* pSender, int nCode, LPARAM lParam)
{
    CFOPDrawWnd::OnModelNotify(pSender, nCode, lParam);
}

BOOL CZelFlowDrawWnd::CanLinkShapes(CFODrawShape* pSource, CFODrawShape* pTarget)
{
    int nSource = 0, nTarget = 0;
    // Both ends must be steps; a link to an ordinary shape is refused.
    if (!GetFlowStepKind(WfdStepOf(pSource), nSource) || !GetFlowStepKind(WfdStepOf(pTarget), nTarget))
        return FALSE;
    const WfdClass from = WfdClassOf(nSource);
    // An output ends the flow, so nothing can start from it. In the same way nothing can lead into
    // a data source.
    if (from == WfdClass::Output)
        return FALSE;
    switch (WfdClassOf(nTarget)) {
    case WfdClass::DataSource: return FALSE;
    // Filter and sorting may follow a source or each other, but not their own class: Text File to
    // Data Filter to Data Sorting is accepted, Data Filter to Data Filter is not. The flow then
    // goes on to the template, from there to the imposition or straight to an output.
    case WfdClass::Filter: return from == WfdClass::DataSource || from == WfdClass::Sorting;
    case WfdClass::Sorting: return from == WfdClass::DataSource || from == WfdClass::Filter;
    case WfdClass::Template:
        return from == WfdClass::DataSource || from == WfdClass::Filter || from == WfdClass::Sorting;
    case WfdClass::Imposition: return from == WfdClass::Template;
    case WfdClass::Output: return from == WfdClass::Template || from == WfdClass::Imposition;
    default: return TRUE;
    }
}

CFODrawShape* CZelFlowDrawWnd::CreateDroppedShape(COleDataObject* pDataObject)
{
    CFOToolBoxItem item;
    if (!m_pModel || !FOLoadToolBoxItemFromData(&item, pDataObject))
        return nullptr;
    const int nKind = item.GetItemType();
    // A group is only a heading in the palette, so dropping one makes no shape.
    if (WfdIsGroup(nKind))
        return nullptr;
    if (WfdClassOf(nKind) != WfdClass::None)
        if (CFODrawShape* pStep = CreateStepShape(nKind))
            return pStep;
    // Reached by items that are no workflow step, and also by a step whose shape could not be
    // made.
    return m_pModel->CreateShapeFromToolItem(&item);
}

BOOL CZelFlowDrawWnd::CanDropData(COleDataObject* pDataObject)
{
    return pDataObject && (pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(FOGetToolBoxItemClipFormat())) ||
                           HasDropFormat(pDataObject));
}

// Works in three stages: it makes shapes from the first format that is available, names them and
// sorts out those to accept, then moves these to the drop point and adds them as one action. The
// toolbox item is asked for first, so a palette drag is never taken for text or a picture. FALSE
// is returned only when there is no model, no data or no known format.
BOOL CZelFlowDrawWnd::OnDropData(COleDataObject* pDataObject, const CPoint& ptLogical)
{
    if (!m_pModel || !pDataObject)
        return FALSE;
    CFOCompList made;
    const auto keep = [&made](CFODrawShape* pShape) {
        if (!pShape)
            return;
        // The list gets the shape before the creator's reference is released; in the opposite
        // order the last reference could go and take the shape with it.
        made.AddTail(pShape);
        pShape->Release();
    };
    const UINT nShapeFormat = FOGetShapeClipboardFormat();
    if (pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(FOGetToolBoxItemClipFormat()))) {
        keep(CreateDroppedShape(pDataObject));
    } else if (pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(nShapeFormat))) {
        const std::vector<BYTE> bytes = WfdBytesOf(pDataObject, nShapeFormat);
        FOPContainer read(1024, 16, 16);
        CString strError;
        if (!ReadShapeRecord(bytes.data(), bytes.size(), &read, &strError)) {
            AfxMessageBox(strError.GetString(), MB_ICONWARNING);
            // The drop counts as handled because the user has already been told of the error.
            return TRUE;
        }
        for (ULONG i = 0; i < read.GetCount(); ++i) {
            auto* pShape = static_cast<CFODrawShape*>(read.GetObject(i));
            pShape->UpdateBounds();
            made.AddTail(pShape);
            pShape->Release();
        }
    } else if (pDataObject->IsDataAvailable(CF_UNICODETEXT) || pDataObject->IsDataAvailable(CF_TEXT)) {
        CString strText = WfdDroppedText(pDataObject);
        // Each tab becomes two spaces in the caption.
        strText.Replace(u"\t", u"  ");
        CFODrawShape* pShape = m_pModel->CreateShapeByType(2, CRect(0, 0, 150, 23));
        if (pShape) {
            pShape->SetCaption(strText);
            pShape->UpdateBounds();
        }
        keep(pShape);
    } else if (pDataObject->IsDataAvailable(CF_ENHMETAFILE)) {
        auto* pShape = new CFOEMFShape;
        // A shape made with new takes its first reference here, which balances the Release in
        // keep.
        pShape->AddRef();
        pShape->Create(CRect(0, 0, 150, 23));
        auto pMetafile = std::make_unique<CFOImageMetaFile>();
        // The shape takes over the metafile only when SetMetafile succeeds, and only then may the
        // unique_ptr let go of it. On failure the metafile is freed here and the shape is added
        // without a picture.
        if (pMetafile->SetEnhMetaFileBits(WfdBytesOf(pDataObject, CF_ENHMETAFILE)) && pShape->SetMetafile(pMetafile.get()))
            pMetafile.release();
        keep(pShape);
    } else if (pDataObject->IsDataAvailable(CF_BITMAP)) {
        const std::vector<BYTE> bytes = WfdBytesOf(pDataObject, CF_BITMAP);
        QImage image;
        image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
        CBitmap bitmap;
        // A picture that cannot be decoded makes no shape; the drop then ends below with an empty
        // list and TRUE.
        if (!image.isNull() && bitmap.CreateFromImage(image)) {
            auto* pImage = new CFOImageShape;
            pImage->AddRef();
            pImage->Create(CRect(0, 0, 150, 23));
            pImage->CreateFromBitmap(&bitmap, CRect(0, 0, image.width(), image.height()), CString());
            keep(pImage);
        }
    } else {
        return FALSE;
    }

    CFOCompList accepted;
    CRect rcBounds;
    for (CFODrawShape* pShape : FOShapesOf(&made)) {
        pShape->SetPropString(P_ID_NAME, m_pModel->MakeUniqueShapeName(pShape->GetShapeType()));
        // Outside design mode nothing is accepted, so the model stays unchanged although the drop
        // is consumed.
        if (!m_pModel->IsDesignMode())
            continue;
        accepted.AddTail(pShape);
        CRect rc = pShape->GetBoundRect();
        rc.NormalizeRect();
        // The first shape sets the rectangle and the later ones extend it, so the group can be
        // moved as a whole.
        if (rcBounds.IsRectEmpty())
            rcBounds = rc;
        else
            rcBounds.UnionRect(rcBounds, rc);
    }
    if (accepted.IsEmpty())
        return TRUE;
    // The common top-left corner goes 10 units left of and above the drop point. With the drop at
    // (300, 200) and bounds starting at (40, 50) the offsets are 250 and 140, and the group starts
    // at (290, 190). One offset for all shapes keeps their arrangement.
    const int dx = ptLogical.x - 10 - rcBounds.left;
    const int dy = ptLogical.y - 10 - rcBounds.top;
    for (CFODrawShape* pShape : FOShapesOf(&accepted)) {
        pShape->OffsetPosition(dx, dy);
        m_pModel->InitNewShape(pShape);
    }
    auto* pAction = new CFOAddCompsAction(m_pModel, &accepted);
    // After success the action belongs to the history; a refused action is still owned here and
    // has to be deleted.
    if (!m_pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
    const BOOL bRecalc = TRUE;
    CFOViewCore::InvalidateDocRect(FALSE, FALSE, &bRecalc);
    return TRUE;
}

void CZelFlowDrawWnd::SelectStepOfPressedPort()
{
    // The step is looked up first because the start shape of the link is cleared below.
    CFODrawShape* pStep = WfdStepOf(m_pLinkStartShape);
    // The link begun at the port is dropped as the right button drops it.
    EraseGuideFeedback();
    m_pLinkPending = nullptr;
    CancelPointDrawing();
    m_pLinkStartShape = nullptr;
    CFOCompList changed;
    // The old selection is noted before it is cleared, so that the shapes losing their selection
    // are repainted along with the step that gains it.
    changed.AddListUnique(&m_listSelected);
    // A step that is no longer in the model is not selected, and the old selection then stays as
    // it is.
    if (pStep && m_pModel && m_pModel->ContainsShape(pStep)) {
        ClearSelection(FALSE, TRUE, TRUE);
        AddToSelection(pStep);
        changed.AddTailUnique(pStep);
    }
    if (!changed.IsEmpty())
        RefreshShapeList(&changed, CPoint());
    const BOOL bForce = FALSE;
    CheckSelectionChanged(bForce);
}

BOOL CZelFlowDrawWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The caller may pass no result pointer; with the local one the branches below can write their
    // result without testing.
    LRESULT lDummy = 0;
    if (!pResult)
        pResult = &lDummy;
    switch (message) {
    case WM_KEYDOWN:
        // Escape is consumed here and so never reaches the base class.
        if (wParam == VK_ESCAPE) {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_SYSKEYDOWN:
        // Alt+F4 is consumed as well, because the default handling would turn it into a close
        // command.
        if (wParam == VK_F4 && GetKeyState(VK_MENU) < 0) {
            *pResult = 0;
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN: {
        m_bPortPressed = FALSE;
        // The base class has to handle the press first: the track mode, the click points and the
        // start shape tested below are its state after the press.
        const BOOL bHandled = CFOPDrawWnd::OnWndMsg(message, wParam, lParam, pResult);
        // A link from the port has begun: a release on the spot makes it a click instead.
        if (m_nTrackMode == 111 && m_arClickPoints.GetSize() == 1 && m_pLinkStartShape) {
            m_bPortPressed = TRUE;
            m_ptPortPress = CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return bHandled;
    }
    case WM_LBUTTONUP:
        if (m_bPortPressed) {
            // The flag holds for one release only, whether that turns out to be a click or a drag.
            m_bPortPressed = FALSE;
            const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // Up to 4 pixels in each direction still count as a click. After a press at (100,
            // 100), a release at (104, 97) selects the step, while one at (105, 100) goes to the
            // base class and continues the link.
            if (m_nTrackMode == 111 && std::abs(pt.x - m_ptPortPress.x) <= 4 && std::abs(pt.y - m_ptPortPress.y) <= 4) {
                SelectStepOfPressedPort();
                *pResult = 0;
                return TRUE;
            }
        }
        break;
    case WM_LBUTTONDBLCLK: {
        CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The mouse position is in device units, but the shapes are hit-tested in logical ones.
        DPtoLPPoint(&pt);
        CFODrawShape* pShape = m_pModel ? m_pModel->HitTestShapes(pt) : nullptr;
        // A double-click on a port edits the step that owns it. The message is consumed even if
        // nothing was hit, so the base class never sees a double-click.
        if (pShape && m_pPage)
            m_pPage->EditStep(WfdStepOf(pShape));
        *pResult = 0;
        return TRUE;
    }
    default: break;
    }
    return CFOPDrawWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------------------
// The page

namespace {

void WfdRegisterTemplate()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE t;
        t.dwStyle = WS_CHILD;
        t.rect = CRect(0, 0, 640, 420);
        // The canvas entry is only a placeholder for the position. The palette has no entry at
        // all, since OnInitDialog creates it.
        t.items = {
            {u"STATIC", CZelBackstageFlow::kFlowTitleID, u"Workflow Designer", 0, CRect(10, 6, 630, 24), SS_LEFT},
            {u"STATIC", CZelBackstageFlow::kSeparatorID, u"", 0, CRect(10, 27, 630, 28), SS_LEFT},
            {u"STATIC", CZelBackstageFlow::kCanvasID, u"", 0, CRect(200, 34, 633, 413), SS_LEFT},
        };
        AfxRegisterDialogTemplate(CZelBackstageFlow::IDD, std::move(t));
        return true;
    }();
    (void)bDone;
}

// The palette's place in the page before the first layout.
const CRect kWfdPaletteRect(10, 34, 190, 413);

}  // namespace

CZelBackstageFlow::CZelBackstageFlow() : CQVBackstagePage(IDD)
{
    WfdRegisterTemplate();
    RegisterProcessorBitmaps();
}

CZelBackstageFlow::~CZelBackstageFlow()
{
    // The windows go while the page is still whole, because the canvas points back to the page and
    // the palette to the canvas.
    if (m_pCanvas && m_pCanvas->GetSafeHwnd())
        m_pCanvas->DestroyWindow();
    if (m_wndPalette.GetSafeHwnd())
        m_wndPalette.DestroyWindow();
}

BOOL CZelBackstageFlow::OnInitDialog()
{
    CQVBackstagePage::OnInitDialog();
    SetLabelLook(kFlowTitleID, kTitleColor, 16, FALSE);
    if (CWnd* pPlace = GetDlgItem(static_cast<int>(kCanvasID))) {
        CRect rc;
        pPlace->GetWindowRect(&rc);
        ScreenToClient(&rc);
        // The position is kept in a member because OnSetActive destroys the placeholder when it
        // creates the real canvas.
        m_ptCanvasOrigin = rc.TopLeft();
        pPlace->ShowWindow(SW_HIDE);
    }
    m_images.Create(kPaletteBitmapID, 32, 0, RGB(255, 255, 255));
    // The palette reaches the canvas's placeholder: the whole captions fit and no strip is left
    // between the two.
    CRect rcPalette = kWfdPaletteRect;
    // The palette ends one margin before the canvas. If that would leave it no width, it keeps its
    // preset rectangle.
    if (m_ptCanvasOrigin.x - kPageMargin > rcPalette.left)
        rcPalette.right = m_ptCanvasOrigin.x - kPageMargin;
    // Created without WS_VISIBLE: the palette appears only when OnSetActive finds a template to
    // show.
    if (m_wndPalette.Create(WS_CHILD | WS_TABSTOP | WS_BORDER, rcPalette, this, kPaletteID)) {
        if (m_images.GetSafeHandle())
            m_wndPalette.SetImageList(&m_images, TVSIL_NORMAL);
        m_wndPalette.SetItemHeight(kPaletteItemHeight);
    }
    return TRUE;
}

CExtTabModelManager* CZelBackstageFlow::GetActiveTemplate()
{
    // Gives null when no document is active or when the active one is of another class. The
    // template stays the property of its document.
    auto* pDoc = dynamic_cast<CQuorvantisDoc*>(FOGetActiveDocument());
    return pDoc ? &pDoc->GetTemplate() : nullptr;
}

BOOL CZelBackstageFlow::OnSetActive()
{
    CExtTabModelManager* pTemplate = GetActiveTemplate();
    CFODataModel* pModel = pTemplate ? pTemplate->GetTemplateProperty().GetPageModel() : nullptr;
    // Without a template the page still opens, but empty. Both pointers are cleared so that a
    // later double-click or edit finds no template to work on.
    if (!pModel) {
        if (m_pCanvas && m_pCanvas->GetSafeHwnd())
            m_pCanvas->ShowWindow(SW_HIDE);
        if (m_wndPalette.GetSafeHwnd())
            m_wndPalette.ShowWindow(SW_HIDE);
        m_pModel = nullptr;
        m_pTemplate = nullptr;
        return TRUE;
    }
    m_pTemplate = pTemplate;
    // True for another model, for a canvas not yet made and for a canvas that no longer holds this
    // model. Since OnKillActive clears m_pModel, returning to the page also binds the model again
    // and rebuilds the palette.
    if (pModel != m_pModel || !m_pCanvas || m_pCanvas->GetCurrentModel() != pModel) {
        m_wndPalette.RebuildPalette();
        m_pModel = pModel;
        pModel->SetHelpLineOption(FALSE);
        for (int i = 0; i < pModel->GetShapeCount(); ++i)
            if (CFODrawShape* pShape = pModel->GetShapeAt(i))
                pShape->SetModel(pModel);
        if (!m_pCanvas) {
            auto pCanvas = std::make_unique<CZelFlowDrawWnd>();
            pCanvas->m_pPage = this;
            pCanvas->AttachModel(pModel);
            CRect rcClient;
            GetClientRect(&rcClient);
            // The lower right corner is held at least one pixel beyond the origin, so a very small
            // page still gives a valid rectangle.
            const CRect rc(m_ptCanvasOrigin, CPoint(std::max(m_ptCanvasOrigin.x + 1, rcClient.right - kPageMargin),
                                                    std::max(m_ptCanvasOrigin.y + 1, rcClient.bottom - kPageMargin)));
            // The canvas takes over the placeholder's control ID, so the placeholder has to go
            // first or two children would share the ID.
            if (CWnd* pPlace = GetDlgItem(static_cast<int>(kCanvasID)))
                pPlace->DestroyWindow();
            if (pCanvas->CreateChildWnd(WS_CHILD | WS_BORDER, rc, this, kCanvasID)) {
                // Its own bars stay hidden for good: they would show again on the next layout.
                pCanvas->SetScrollBarsShown(FALSE, FALSE);
                pCanvas->DeleteScrollBars();
                // The page keeps the canvas only after its window exists. If creation fails,
                // m_pCanvas stays null and the next activation tries again.
                m_pCanvas = std::move(pCanvas);
                m_wndPalette.m_pCanvas = m_pCanvas.get();
            }
        } else {
            m_pCanvas->AttachModel(pModel);
        }
    }
    if (m_pCanvas) {
        m_pCanvas->ShowWindow(SW_SHOW);
        m_pCanvas->SetFocus();
        m_pCanvas->SetUpdateLock(FALSE);
        m_pCanvas->Invalidate();
    }
    m_wndPalette.ShowWindow(SW_SHOW);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The page may have been resized while the canvas did not exist, so the layout is brought up
    // to date here.
    LayOut(rcClient.Width(), rcClient.Height());
    return TRUE;
}

void CZelBackstageFlow::OnKillActive()
{
    if (m_pCanvas && m_pCanvas->GetSafeHwnd())
        m_pCanvas->ShowWindow(SW_HIDE);
    if (m_wndPalette.GetSafeHwnd())
        m_wndPalette.ShowWindow(SW_HIDE);
    // A template closed while the page showed it is gone: the canvas forgot it then.
    if (m_pModel && m_pCanvas && m_pCanvas->GetCurrentModel() == m_pModel)
        m_pModel->SetModifiedFlag(TRUE);
    // The template may be closed while the page is hidden, so no pointer to it is kept;
    // OnSetActive looks it up again.
    m_pModel = nullptr;
    m_pTemplate = nullptr;
}

void CZelBackstageFlow::OnSize(UINT nType, int cx, int cy)
{
    CQVBackstagePage::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

void CZelBackstageFlow::LayOut(int cx, int cy)
{
    // The bottom stays at least one pixel below the canvas origin, so the canvas height is
    // positive on a page of any size. The palette uses the same bottom edge.
    const int nBottom = std::max(m_ptCanvasOrigin.y + 1, cy - kPageMargin);
    if (m_pCanvas && m_pCanvas->GetSafeHwnd())
        m_pCanvas->SetWindowPos(nullptr, m_ptCanvasOrigin.x, m_ptCanvasOrigin.y,
                                std::max(1, cx - kPageMargin - m_ptCanvasOrigin.x), nBottom - m_ptCanvasOrigin.y,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_wndPalette.GetSafeHwnd()) {
        // The palette keeps its place and width, which are read back from the window; only its
        // height follows the page.
        CRect rc;
        m_wndPalette.GetWindowRect(&rc);
        ScreenToClient(&rc);
        m_wndPalette.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), std::max(1, nBottom - rc.top),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CZelBackstageFlow::EditOutputSettings(int nMode)
{
    if (!m_pTemplate)
        return;
    CPXTemplateProperty& prop = m_pTemplate->GetTemplateProperty();
    // Mode 1 edits the image settings and any other mode the web settings; both sets use the same
    // dialog. The values are copied in before it opens and written back only after OK, so Cancel
    // leaves the template untouched.
    const BOOL bImage = nMode == 1;
    CImageOptionDlg dlg(m_pTemplate, nMode, this);
    dlg.m_nXResolution = bImage ? prop.m_nImageWidth : prop.m_nWebImageWidth;
    dlg.m_nYResolution = bImage ? prop.m_nImageHeight : prop.m_nWebImageHeight;
    dlg.m_strImageType = bImage ? prop.m_strImageFormat : prop.m_strWebImageFormat;
    dlg.m_strFileName = bImage ? prop.m_strImageNamePattern : prop.m_strWebNamePattern;
    dlg.m_strFolder = bImage ? prop.m_strImageFolder : prop.m_strWebFolder;
    // Only the web settings have this text, so in image mode the dialog's field is neither filled
    // nor read back.
    if (!bImage)
        dlg.m_strWebLink = prop.m_strWebText;
    if (dlg.DoModal() != IDOK)
        return;
    (bImage ? prop.m_nImageWidth : prop.m_nWebImageWidth) = dlg.m_nXResolution;
    (bImage ? prop.m_nImageHeight : prop.m_nWebImageHeight) = dlg.m_nYResolution;
    (bImage ? prop.m_strImageFormat : prop.m_strWebImageFormat) = dlg.m_strImageType;
    (bImage ? prop.m_strImageNamePattern : prop.m_strWebNamePattern) = dlg.m_strFileName;
    (bImage ? prop.m_strImageFolder : prop.m_strWebFolder) = dlg.m_strFolder;
    if (!bImage)
        prop.m_strWebText = dlg.m_strWebLink;
    m_pTemplate->SetModified(TRUE);
}

void CZelBackstageFlow::EditStep(CFODrawShape* pShape)
{
    int nKind = 0;
    // Shapes that are no step, and a hit on nothing, end here. The check of m_pTemplate also
    // covers the methods called below, which use it without testing.
    if (!m_pTemplate || !GetFlowStepKind(pShape, nKind))
        return;
    // These steps are edited by class, as all kinds in a class share one editor: every data source
    // kind leads to the same connection call. Output steps go on to the second switch, where the
    // kind decides.
    switch (WfdClassOf(nKind)) {
    case WfdClass::DataSource: m_pTemplate->AddDataConnection(CString()); return;
    case WfdClass::Filter: m_pTemplate->EditDataFilter(); return;
    case WfdClass::Sorting: m_pTemplate->EditDataSort(); return;
    case WfdClass::Template: CloseBackstage(); return;
    case WfdClass::Imposition: TheQuorvantisDocHooks().ShowImpositionDialog(*m_pTemplate); return;
    default: break;
    }
    switch (nKind) {
    case kFlowDirectPrint:
    case kFlowGeneratePdf: TheQuorvantisDocHooks().ShowRepetitionDialog(*m_pTemplate); break;
    case kFlowGeneratedImage: EditOutputSettings(1); break;
    case kFlowGeneratePage: EditOutputSettings(2); break;
    case kFlowGenerationMms:
    case kFlowGenerationSms: EditMessageStep(pShape, nKind == kFlowGenerationMms); break;
    default: break;
    }
}

void CZelBackstageFlow::EditMessageStep(CFODrawShape* pShape, BOOL bMms)
{
    // The values come from the step itself and not from the template, so two message steps in one
    // workflow can have different settings.
    CWorkflowExportDlg dlg(m_pTemplate, bMms ? CString(u"\\mms\\*.mms") : CString(u"\\sms\\*.sms"), this);
    pShape->GetPropInt(dlg.m_nPageCode, kFlowPageCodeProp);
    pShape->GetPropString(dlg.m_strTemplateName, kFlowTemplateNameProp);
    pShape->GetPropString(dlg.m_strOutputFolder, kFlowOutputFolderProp);
    pShape->GetPropString(dlg.m_strOutputFileName, kFlowOutputFileProp);
    if (dlg.DoModal() != IDOK)
        return;
    // A step that lacks a value gets it under its name.
    const auto putInt = [pShape](int nPropId, int nValue, const char16_t* pszName) {
        // The old value is read only to learn whether the step has the property; the value itself
        // is not used.
        int nOld = 0;
        if (pShape->GetPropInt(nOld, nPropId))
            pShape->SetPropInt(nPropId, nValue);
        else
            pShape->AddUserPropInt(nPropId, nValue, pszName);
    };
    const auto putText = [pShape](int nPropId, const CString& strValue, const char16_t* pszName) {
        CString strOld;
        if (pShape->GetPropString(strOld, nPropId))
            pShape->SetPropString(nPropId, strValue);
        else
            pShape->AddUserPropString(nPropId, strValue, pszName);
    };
    putInt(kFlowPageCodeProp, dlg.m_nPageCode, u"Page Code");
    putText(kFlowTemplateNameProp, dlg.m_strTemplateName, u"Template Name");
    putText(kFlowOutputFolderProp, dlg.m_strOutputFolder, u"Output Folder");
    putText(kFlowOutputFileProp, dlg.m_strOutputFileName, u"Output File Name");
    // The settings lie on a shape of the page model, so it is the model that is marked as changed,
    // and only after OK.
    if (m_pModel)
        m_pModel->SetModifiedFlag(TRUE);
}

/*
 * Builds, copies and tears down a page and keeps its plain state: shapes, bands, property objects,
 * guide lines, layers, printer settings and observers. The constructor creates the form
 * properties, bands and outline first, then ResetPageSettings derives the page rectangle and
 * canvas extents from them; the copy constructor does the same and lets CopyFrom replace the
 * content. Shapes are reference counted, while layers, guide lines and property objects are
 * deleted by the page. Extents and the visible list are caches that depend on stale flags, so code
 * that changes the shapes has to invalidate them.
 */
#include "page/fodatamodel.h"
#include "page/fodatamodel_p.h"

#include "gdiobj.h"
#include "geometry/foclamped.h"
#include "geometry/founits.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page/fomodelobserver.h"
#include "property/fogdiobjects.h"
#include "property/foregistry.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "shape/folayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

// With VERSIONABLE_SCHEMA, an object stored under another schema number still reaches Serialize
// instead of being refused by the archive.
IMPLEMENT_SERIAL(CFODataModel, CObject, 1 | VERSIONABLE_SCHEMA)

namespace {

// The most layers a page holds (positions of the kit's containers are 16-bit).
constexpr int kMaxLayers = 65535;

// Rounded halves away from zero, kept within int.
int RoundToInt(double d)
{
    // Converting NaN to int is undefined in C++, so it is answered as 0 before any arithmetic.
    if (std::isnan(d))
        return 0;
    // The sign decides the direction: 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3.
    const double r = d < 0 ? std::ceil(d - 0.5) : std::floor(d + 0.5);
    // The limits are tested while the value is still a double, because casting an out-of-range
    // double to int is undefined.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Truncated toward zero, kept within int.
int TruncToInt(double d)
{
    // Same guards as RoundToInt, but the fraction is simply dropped: 383.9 gives 383 and -1.5
    // gives -1.
    if (std::isnan(d))
        return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

FOPPropertyValue DoubleValue(double d)
{
    FOPPropertyValue v;
    v.SetDouble(d);
    return v;
}

FOPPropertyValue IntValue(int n)
{
    FOPPropertyValue v;
    v.SetInt(n);
    return v;
}

}  // namespace

// --- lifetime

CFODataModel::CFODataModel() : m_nLabelFontHeight(FOPointSizeToHeight(10.0f, nullptr, TRUE))
{
    m_history.SetHost(this);

    // The form properties must be held before InitPageDefaults runs, since ResetPageSettings
    // writes its defaults into them. AddPropertyObject stores a clone, so the local object may go
    // out of scope; it also sets the modified flag, which is cleared at the end.
    CFOFormProperties form(FO_OBJID_FORM);
    AddPropertyObject(&form);

    m_pMasterBand = new CFOBackShape(this);
    m_pHeaderBand = new CFOHeadFooterShape(this);
    m_pFooterBand = new CFOHeadFooterShape(this);

    m_pOutlineShape = new CFODrawShape;
    const POINT origin[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    const int nPoints = 4;
    // The four corners start at the origin. The reference taken next is the page's own and is
    // given back in the destructor.
    m_pOutlineShape->SetPoints(origin, &nPoints);
    m_pOutlineShape->AddRef();
    m_pOutlineShape->UpdateBounds();

    InitPageSetup();
    // Set after InitPageSetup, which starts the record from scratch and would lose margins stored
    // earlier.
    m_pageSetup.rtMargin = RECT{500, 500, 500, 500};

    // During construction virtual calls reach this class and not an override, so a derived page
    // that changes the defaults must apply its own after this constructor.
    CFODataModel::InitPageDefaults();
    // Reseeds rand() for the whole process, also when a page is built as a copy.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // 12240 x 15840 twips are 8.5 x 11 inches at 1440 twips to the inch. This comes after
    // InitPageDefaults because its call of CalcPrintPageSize stores a paper size too.
    SetPaperTwips(12240, 15840);

    // A new page is not modified by its own setting up.
    m_bModified = 0;
}

CFODataModel::CFODataModel(const CFODataModel& source) : CFODataModel()
{
    // The source numbers its shapes and ports, so that links find their ports in the copy.
    const int bWithPool = 0;
    // The source is const to the caller, yet its shapes receive new object numbers here. With the
    // pool flag at 0 the process-wide property pool is left alone.
    auto& src = const_cast<CFODataModel&>(source);
    src.PrepareForSave(&src.m_shapes, &bWithPool);
    CopyFrom(source);
}

// The order matters: band editing ends while the bands still exist, and the history goes before
// the shapes its steps act on. Virtual calls made here no longer reach a derived class.
CFODataModel::~CFODataModel()
{
    const int bKeep = 0;
    EndEditMaster(&bKeep);
    EndEditHeader(&bKeep);
    EndEditFooter(&bKeep);
    DeleteBand(m_pMasterBand);
    DeleteBand(m_pHeaderBand);
    DeleteBand(m_pFooterBand);
    m_history.ClearActionHistory();
    if (m_pOutlineShape) {
        m_pOutlineShape->Release();
        m_pOutlineShape = nullptr;
    }
    DeletePropertyObjects();
    FreePrinterBlocks();
    // Observers hear of the deletion before the list is emptied. By now the bands, outline and
    // property objects are gone, so a handler finds no form properties; the shapes, layers and
    // guide lines are still there.
    NotifyObservers(FO_NOTIFY_PAGE_DELETED, 0);
    m_observers.clear();
    m_pFirstObserver = nullptr;
    delete m_pLabelFont;
    m_pLabelFont = nullptr;
    DeleteAllHelpLines();
    RemoveAllLayers();
    ReleaseOrderList();
    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    ReleaseShapes();
    FOReleaseSharedObjects();
    // The history is a member and outlives this body, so its link back to the page is cut last.
    m_history.SetHost(nullptr);
}

void CFODataModel::DeleteBand(CFOBackShape*& pBand)
{
    // The pointer is taken by reference, so the page's member itself becomes null and no dangling
    // band stays behind. Deleting a null band does nothing.
    delete pBand;
    pBand = nullptr;
}

void CFODataModel::DeleteBand(CFOHeadFooterShape*& pBand)
{
    delete pBand;
    pBand = nullptr;
}

void CFODataModel::ReleaseShapes()
{
    // Shapes that other owners keep alive must not point back at this page any more.
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        auto* pShape = static_cast<CFODrawShape*>(m_shapes.GetObject(i));
        // The list holds one reference, so a count of 2 means that someone else keeps the shape
        // after ReleaseAll. A count of 1 needs no detaching because the shape goes with the list,
        // and a shape that already belongs to another page is left untouched.
        if (pShape && pShape->GetModel() == this && pShape->GetRefCount() > 1) {
            pShape->SetModel(nullptr);
            pShape->SetView(nullptr);
        }
    }
    m_shapes.ReleaseAll<CFODrawShape>();
    // The map is keyed by shape address; an entry left behind could be taken for the z-index of a
    // new shape allocated at the same place.
    m_zIndices.clear();
    m_visibleList.Clear();
    InvalidateBounds();
}

// Everything the page holds is dropped first and then rebuilt from copies. The source's shapes
// must have been numbered by PrepareForSave beforehand, since the links are joined again by those
// numbers; the copy constructor does that, a direct caller has to.
CFODataModel& CFODataModel::CopyFrom(const CFODataModel& source)
{
    // Copying a page onto itself would delete the bands and shapes before they could be read.
    if (&source == this)
        return *this;

    const int bKeep = 1;
    // Ending the edits puts the page's own shapes back into the shape list, so the replacement
    // below works on the page and not on a band's content.
    EndEditMaster(&bKeep);
    EndEditHeader(&bKeep);
    EndEditFooter(&bKeep);
    // Only the cache is dropped; the attached observers stay, and GetFirstObserver finds the first
    // one again when the copied shapes need a view.
    m_pFirstObserver = nullptr;

    m_bFormLayout = source.GetLayoutOptionA();
    m_nLayoutOptionB = source.GetLayoutOptionB();
    m_strHeaderLeft = source.m_strHeaderLeft;
    m_strHeaderCenter = source.m_strHeaderCenter;
    m_strHeaderRight = source.m_strHeaderRight;
    m_strFooterLeft = source.m_strFooterLeft;
    m_strFooterCenter = source.m_strFooterCenter;
    m_strFooterRight = source.m_strFooterRight;
    m_nStoredSetting1 = source.m_nStoredSetting1;
    m_nStoredSetting2 = source.m_nStoredSetting2;
    m_strLabelFontFace = source.m_strLabelFontFace;
    m_crLabelFont = source.m_crLabelFont;
    m_nLabelFontHeight = source.m_nLabelFontHeight;
    m_nLabelFontWeight = source.m_nLabelFontWeight;
    m_bLabelFontItalic = source.m_bLabelFontItalic;
    m_bLabelFontUnderline = source.m_bLabelFontUnderline;
    m_bLabelFontStrikeOut = source.m_bLabelFontStrikeOut;
    m_fLabelFontPointSize = source.m_fLabelFontPointSize;
    delete m_pLabelFont;  // made again from the copied description
    m_pLabelFont = nullptr;
    // The far corner is computed from the source's extents and not taken from its stored
    // rectangle: a left of 10 and a width of 99.5 give a right of 110.
    m_rcCanvas = source.GetExtentRect();
    m_dCanvasWidth = source.m_dCanvasWidth;
    m_dCanvasHeight = source.m_dCanvasHeight;
    m_version.CopyFrom(source.m_version);
    m_bShowPorts = source.GetPageOptionA();
    m_nPageLayoutMode = source.GetPageLayoutMode();
    m_nStoredOption = source.m_nStoredOption;
    m_nPagesAcross = source.m_nPagesAcross;
    m_nPagesDown = source.m_nPagesDown;
    m_nDisplayOptionA = source.m_nDisplayOptionA;
    m_nMapMode = source.m_nMapMode;
    m_bShowHelpLines = source.m_bShowHelpLines;
    std::copy(std::begin(source.m_nSnap), std::end(source.m_nSnap), std::begin(m_nSnap));
    m_rcWorkArea = source.m_rcWorkArea;
    m_nMeasureUnit = source.m_nMeasureUnit;
    m_zoom.InitCopy(source.m_zoom);
    m_nPortOption = source.m_nPortOption;

    // Bands: copies of the source's for this page.
    DeleteBand(m_pMasterBand);
    // A missing source band is replaced by a new one, so all three band pointers are set after a
    // copy. SetModel then ties the band to this page.
    m_pMasterBand = source.m_pMasterBand ? source.m_pMasterBand->Clone(this) : new CFOBackShape(this);
    m_pMasterBand->SetModel(this);
    DeleteBand(m_pHeaderBand);
    m_pHeaderBand = source.m_pHeaderBand ? source.m_pHeaderBand->Clone(this) : new CFOHeadFooterShape(this);
    m_pHeaderBand->SetModel(this);
    DeleteBand(m_pFooterBand);
    m_pFooterBand = source.m_pFooterBand ? source.m_pFooterBand->Clone(this) : new CFOHeadFooterShape(this);
    m_pFooterBand->SetModel(this);

    // Property objects: clones, each put at the head.
    DeletePropertyObjects();
    // Walking from the head while adding at the head reverses the order of the objects. Lookup by
    // id gives the same result as long as each id is held once.
    for (POSITION pos = source.m_properties.GetHeadPosition(); pos;) {
        auto* p = static_cast<CFOBaseProperties*>(source.m_properties.GetNext(pos));
        if (p)
            m_properties.AddHead(p->Clone());
    }

    // Shapes: copies of the source's, in z-order.
    m_visibleList.Clear();
    ReleaseShapes();
    // Collects plain pointers without references; they stay valid because the shape list, or a
    // composite in it, holds the links.
    FOPContainer links(1024, 16, 16);
    const ULONG nShapes = source.m_shapes.GetCount();
    for (ULONG i = 0; i < nShapes; ++i) {
        auto* pSource = static_cast<CFODrawShape*>(source.m_shapes.GetObject(i));
        if (!pSource)
            continue;
        CFODrawShape* pCopy = pSource->Copy();
        pCopy->AddRef();
        pCopy->UpdateBounds();
        pCopy->SetModel(this);
        pCopy->SetView(GetFirstObserver());
        // The copies stand directly on the page, so none may keep a parent.
        pCopy->SetParentShape(nullptr);
        m_shapes.AddRefAppend(pCopy);
        if (FOIsKindOfClassName(pCopy, "CFOLinkShape"))
            links.Append(pCopy);
        else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pCopy))
            pPorts->GetChildLinks(&links);  // links grouped inside composites
        // Gives back the reference taken right after Copy, which leaves the one held by the shape
        // list.
        pCopy->Release();
    }

    // Guide lines.
    DeleteAllHelpLines();
    const ULONG nLines = source.m_helpLines.GetCount();
    for (ULONG i = 0; i < nLines; ++i)
        if (auto* pLine = static_cast<CFOPHelpLine*>(source.m_helpLines.GetObject(i)))
            m_helpLines.Append(pLine->Clone());

    // The printer blocks are duplicated, so each page frees its own.
    SetPrintSettings(source.m_pageSetup);

    RemoveAllLayers();
    ReleaseOrderList();
    m_bandEditList1.ReleaseAll<CFODrawShape>();
    m_bandEditList2.ReleaseAll<CFODrawShape>();
    m_visibleList.Clear();
    // Marks the visible list for a rebuild, as its former pointers belonged to the released
    // shapes.
    m_bVisibleStale = 1;
    InvalidateBounds();
    const ULONG nLayers = source.m_layers.GetCount();
    for (ULONG i = 0; i < nLayers; ++i)
        if (auto* pLayer = static_cast<CFOPLayer*>(source.m_layers.GetObject(i)))
            AppendLayer(pLayer->Clone());

    // Runs once all shapes are in the list, because a link may come before the shapes it joins.
    ReconnectLinks(&links);
    m_rcCollect = FOPRect();
    m_rcUpdate = FOPRect(0, 0, 0, 0);
    links.Clear();
    return *this;
}

// Makes a plain CFODataModel; a derived page must override this to be cloned as its own class.
CFODataModel* CFODataModel::Clone() const { return new CFODataModel(*this); }

void CFODataModel::InitPageDefaults() { ResetPageSettings(); }

void CFODataModel::NotifyFormChange(int nPropId, CFOFormProperties* pForm) { OnFormPropertyChanged(&nPropId, pForm); }

// The printable size is scaled into the page rectangle, and the canvas extents follow from that
// or, in form layout, from a fixed 500 x 400. Without form properties only the layout option, the
// extents and the history are affected.
void CFODataModel::ResetPageSettings()
{
    CFOFormProperties* pForm = GetFormProperties();
    CRect rcPrint;
    CalcPrintPageSize(rcPrint);
    SetScaledPageRect(rcPrint);
    const CRect rcPage = GetPageRect();

    if (pForm) {
        // Values set through SetPropValue are each followed by NotifyFormChange, so an override of
        // OnFormPropertyChanged hears of them. The members assigned directly further down send no
        // such notice.
        pForm->SetPropValue(P_ID_FORM_GRID_X, DoubleValue(0.125));
        NotifyFormChange(P_ID_FORM_GRID_X, pForm);
        pForm->SetPropValue(P_ID_FORM_GRID_Y, DoubleValue(0.125));
        NotifyFormChange(P_ID_FORM_GRID_Y, pForm);
    }

    if (m_bFormLayout) {
        if (pForm) {
            pForm->SetPropValue(P_ID_FORM_GRID_COLOR, ColorValue(0));
            NotifyFormChange(P_ID_FORM_GRID_COLOR, pForm);
            pForm->SetPropValue(P_ID_FORM_GRID_LINE_TYPE, IntValue(1));
            NotifyFormChange(P_ID_FORM_GRID_LINE_TYPE, pForm);
        }
        m_nLayoutOptionB = 1;
        if (pForm) {
            pForm->ReleaseBackBrush();
            pForm->m_b3DBorder = TRUE;
            pForm->m_crBackColor = FOGetGlobalResources().m_crBtnFace;
            pForm->m_bCloseButton = TRUE;
            pForm->m_bIcon = TRUE;
            pForm->m_bTitleBar = TRUE;
            pForm->m_bWithMargin = TRUE;
            pForm->m_crPageBackColor = 0xD6D1CD;
        }
        const double dWidth = 500.0, dHeight = 400.0;
        SetPageExtents(&dWidth, &dHeight);
    } else {
        if (pForm) {
            pForm->SetPropValue(P_ID_FORM_GRID_COLOR, ColorValue(0xEFEFEF));
            NotifyFormChange(P_ID_FORM_GRID_COLOR, pForm);
            pForm->SetPropValue(P_ID_FORM_GRID_LINE_TYPE, IntValue(3));
            NotifyFormChange(P_ID_FORM_GRID_LINE_TYPE, pForm);
        }
        m_nLayoutOptionB = 0;
        if (pForm) {
            pForm->ReleaseBackBrush();
            pForm->m_crBackColor = 0xFFFFFF;
        }
        // The canvas covers whole pages: a 767 x 1059 printable area at print scale 1 gives a page
        // of 768 x 1060, and 2 across by 1 down gives 1536 x 1060. The product is formed in
        // double, so it cannot overflow int.
        const double dWidth = static_cast<double>(rcPage.Width()) * m_nPagesAcross;
        const double dHeight = static_cast<double>(rcPage.Height()) * m_nPagesDown;
        SetPageExtents(&dWidth, &dHeight);
    }

    if (pForm) {
        pForm->m_strCaption = u"Caption";
        pForm->m_nMarginStartX = 14;
        pForm->m_nMarginStartY = 14;
        pForm->m_nMarginEndX = 14;
        pForm->m_nMarginEndY = 14;
    }
    // A reset cannot be undone, and it discards the steps recorded before it as well.
    m_history.ClearActionHistory();
}

// --- observers

void CFODataModel::AddObserver(FOModelObserver* pObserver)
{
    // Refusing duplicates means an observer is told once per notice and a single erase in
    // RemoveObserver detaches it fully.
    if (!pObserver || HasObserver(pObserver))
        return;
    m_observers.push_back(pObserver);
}

// The observer must still be alive, because it is asked for its canvas even when it was not
// attached.
int CFODataModel::RemoveObserver(FOModelObserver* pObserver)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it != m_observers.end())
        m_observers.erase(it);
    // With the cache empty, GetFirstModelObserver moves on to the next attached observer.
    if (m_pFirstObserver == pObserver)
        m_pFirstObserver = nullptr;
    const int n = GetShapeCount();
    if (FOCanvasHooks* pCanvas = pObserver ? pObserver->GetCanvasHooks() : nullptr) {
        for (int i = 0; i < n; ++i) {
            CFODrawShape* pShape = GetShapeAt(i);
            // Views of other canvases are kept; only pointers to the departing one are cleared,
            // since it may be destroyed next.
            if (pShape && pShape->GetView() == pCanvas)
                pShape->SetView(nullptr);
        }
    }
    return n;
}

BOOL CFODataModel::HasObserver(FOModelObserver* pObserver) const
{
    return !m_observers.empty() && std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end();
}

void CFODataModel::RemoveAllObservers()
{
    m_observers.clear();
    m_pFirstObserver = nullptr;
}

void CFODataModel::NotifyObservers(int nCode, LPARAM lParam)
{
    // An observer may detach itself while it is told.
    const std::vector<FOModelObserver*> observers = m_observers;
    // The loop runs over a copy, so changes to the list cannot break it. Membership is checked
    // again before each call: if A detaches B in its handler, B is skipped, and an observer added
    // meanwhile waits for the next notice.
    for (FOModelObserver* p : observers)
        if (HasObserver(p))
            p->OnModelNotify(this, nCode, lParam);
}

void CFODataModel::UpdateAllObservers(LPARAM lParam) { NotifyObservers(FO_NOTIFY_UPDATE, lParam); }

// Sets the cache only; the observer is not attached by this and gets no notices through it.
void CFODataModel::SetFirstObserver(FOModelObserver* pObserver) { m_pFirstObserver = pObserver; }

FOModelObserver* CFODataModel::GetFirstModelObserver()
{
    if (!m_pFirstObserver)
        for (FOModelObserver* p : m_observers)
            if (p) {
                m_pFirstObserver = p;
                break;
            }
    return m_pFirstObserver;
}

FOCanvasHooks* CFODataModel::GetFirstObserver()
{
    FOModelObserver* p = GetFirstModelObserver();
    return p ? p->GetCanvasHooks() : nullptr;
}

// --- name and title

void CFODataModel::UpdateDocumentTitle(FODocumentTitle* pDocument)
{
    if (!pDocument)
        return;
    const CString strDocTitle = pDocument->GetTitle();
    // A page without a name adopts the document's title and keeps it as its own name from then on.
    if (m_strPageName.IsEmpty() && !strDocTitle.IsEmpty())
        m_strPageName = strDocTitle;
    if (m_strPageName.IsEmpty())
        return;
    CString strTitle = m_strPageName;
    // "Plan" becomes "Plan *" while there is something to undo. A name that already contains a
    // star gets no second one.
    if (m_history.CanUndo() && m_strPageName.Find(u'*') < 0)
        strTitle += u" *";
    // The title and the frames are touched only on a real change, so frequent calls stay cheap.
    if (strDocTitle != strTitle) {
        pDocument->SetTitle(strTitle);
        pDocument->UpdateFrameTitles();
    }
}

// --- cached extents

void CFODataModel::RecalcShapesBounds()
{
    m_rcShapesExtent = FOPRect();
    m_rcInViewBounds = FOPRect();
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (!pShape || !pShape->IsVisible())
            continue;
        const FOPRect rc(pShape->GetNormalRect());
        // The first rectangle is taken over as it is, since the union starts out empty.
        if (m_rcShapesExtent.IsEmpty())
            m_rcShapesExtent = rc;
        else
            m_rcShapesExtent.Union(rc);
        if (pShape->IsNewShape()) {  // the in-view flag
            if (m_rcInViewBounds.IsEmpty())
                m_rcInViewBounds = rc;
            else
                m_rcInViewBounds.Union(rc);
        }
    }
    if (!m_rcInViewBounds.IsEmpty()) {
        // With the default hit width of 8 the margin is 16 on every side: (100, 100, 200, 150)
        // becomes (84, 84, 216, 166). An empty union is not inflated, so it still reads as empty.
        const int d = 2 * m_nHitWidth;
        m_rcInViewBounds = FOPRect(m_rcInViewBounds.left - d, m_rcInViewBounds.top - d, m_rcInViewBounds.right + d,
                                   m_rcInViewBounds.bottom + d);
    }
}

FOPRect CFODataModel::GetShapesExtent()
{
    // Both extents come from one pass and share one flag, so whichever getter is called first
    // refreshes the other's rectangle too. The flag is cleared here and not in RecalcShapesBounds.
    if (m_bBoundsStale) {
        RecalcShapesBounds();
        m_bBoundsStale = 0;
    }
    return m_rcShapesExtent;
}

FOPRect CFODataModel::GetShapesBoundRect()
{
    if (m_bBoundsStale) {
        RecalcShapesBounds();
        m_bBoundsStale = 0;
    }
    // The answer covers only the shapes in view, margin included; GetShapesExtent answers for all
    // visible ones.
    return m_rcInViewBounds;
}

// --- canvas rectangle and extents

void CFODataModel::GetPageExtents(double* pdWidth, double* pdHeight) const
{
    if (pdWidth)
        *pdWidth = m_dCanvasWidth;
    if (pdHeight)
        *pdHeight = m_dCanvasHeight;
}

void CFODataModel::SetPageExtents(const double* pdWidth, const double* pdHeight)
{
    if (pdWidth)
        m_dCanvasWidth = *pdWidth;
    if (pdHeight)
        m_dCanvasHeight = *pdHeight;
}

void CFODataModel::SetPageSizeXY(const SIZE* pSize)
{
    if (!pSize)
        return;
    const double dWidth = pSize->cx, dHeight = pSize->cy;
    SetPageExtents(&dWidth, &dHeight);
}

CSize CFODataModel::GetPageExtentSize() const { return CSize(RoundToInt(m_dCanvasWidth), RoundToInt(m_dCanvasHeight)); }

CRect CFODataModel::GetExtentRect() const
{
    // A stored origin and extents may lie at the ends of the int range: the far corner stops
    // there.
    const CSize size = GetPageExtentSize();
    // The origin comes from the canvas rectangle and the size from the extents; the stored right
    // and bottom are ignored.
    return CRect(m_rcCanvas.left, m_rcCanvas.top, FOAddClamped(m_rcCanvas.left, size.cx),
                 FOAddClamped(m_rcCanvas.top, size.cy));
}

// Moves the left and top only. Call SetCanvasExtent afterwards, as it measures from them: origin
// (100, 50) with extent 300 x 200 gives a right of 400 and a bottom of 250. Neither call changes
// the page extents.
void CFODataModel::SetCanvasOrigin(int x, int y)
{
    m_rcCanvas.left = x;
    m_rcCanvas.top = y;
}

void CFODataModel::SetCanvasExtent(int cx, int cy)
{
    m_rcCanvas.right = m_rcCanvas.left + cx;
    m_rcCanvas.bottom = m_rcCanvas.top + cy;
}

void CFODataModel::SetCanvasSize(const RECT& rect)
{
    // Subtracting in double keeps a rectangle from -2000000000 to 2000000000 at its true width of
    // 4000000000, which int cannot hold.
    const double dWidth = static_cast<double>(rect.right) - rect.left;
    const double dHeight = static_cast<double>(rect.bottom) - rect.top;
    SetPageExtents(&dWidth, &dHeight);
    m_rcCanvas = CRect(rect);
}

// --- bands

void CFODataModel::SetMasterShape(CFOBackShape* pBand)
{
    // The page takes ownership and deletes the former band, so pointers to that one become
    // invalid. Passing the current band must do nothing, or it would be deleted and then used; the
    // header and footer setters follow the same rule.
    if (!pBand || pBand == m_pMasterBand)
        return;
    delete m_pMasterBand;
    m_pMasterBand = pBand;
    m_pMasterBand->SetModel(this);
}

void CFODataModel::SetHeaderShape(CFOHeadFooterShape* pBand)
{
    if (!pBand || pBand == m_pHeaderBand)
        return;
    delete m_pHeaderBand;
    m_pHeaderBand = pBand;
    m_pHeaderBand->SetModel(this);
}

void CFODataModel::SetFooterShape(CFOHeadFooterShape* pBand)
{
    if (!pBand || pBand == m_pFooterBand)
        return;
    delete m_pFooterBand;
    m_pFooterBand = pBand;
    m_pFooterBand->SetModel(this);
}

// --- shapes, links and numbering

CFODrawShape* CFODataModel::GetShapeAt(int nIndex) const
{
    // Positions are unsigned, so a negative index is stopped before the cast would turn it into a
    // very large one.
    return nIndex < 0 ? nullptr : static_cast<CFODrawShape*>(m_shapes.GetObject(static_cast<ULONG>(nIndex)));
}

void CFODataModel::ResetContent()
{
    // The history goes first, so no undo step remains that would act on the released shapes.
    m_history.ClearActionHistory();
    ReleaseShapes();
    m_visibleList.Clear();
    RemoveAllLayers();
    DeleteAllHelpLines();
    ReleaseOrderList();
    FOReleaseSharedObjects();
}

void CFODataModel::ReconnectAllLinks()
{
    if (m_shapes.IsEmpty())
        return;
    FOPContainer links(1024, 16, 16);
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pShape = GetShapeAt(i);
        if (pShape && FOIsKindOfClassName(pShape, "CFOLinkShape")) {
            links.AddRefAppend(pShape);
        } else if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            // Links grouped inside composites.
            FOPContainer held(1024, 16, 16);
            pPorts->GetChildLinks(&held);
            // The gathered links, nested ones included, are each held by a reference until
            // ReleaseAll below gives it back.
            for (ULONG k = 0; k < held.GetCount(); ++k)
                links.AddRefAppend(static_cast<CFODrawShape*>(held.GetObject(k)));
        }
    }
    ReconnectLinks(&links);
    links.ReleaseAll<CFODrawShape>();
}

// The container only decides whether there is work to do; when it holds anything, the links of the
// whole page are joined again, not just those passed in.
int CFODataModel::ReconnectLinks(FOPContainer* pLinks)
{
    if (!pLinks || pLinks->IsEmpty())
        return 0;
    // Links find their ends by the numbers PrepareForSave stored.
    return ReattachLinksByNumbers();
}

void CFODataModel::PrepareForSave(FOPContainer* pShapes, const int* pbWithPool)
{
    NumberForSave(pShapes, pbWithPool);
}

int CFODataModel::PreparePropertyRefs(FOPContainer* pShapes)
{
    if (!pShapes)
        return 0;
    const ULONG n = pShapes->GetCount();
    for (ULONG i = 0; i < n; ++i)
        if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
            pShape->PreparePropertyRefs();
    return static_cast<int>(n);
}

// --- guide lines and layers

void CFODataModel::DeleteAllHelpLines()
{
    const ULONG n = m_helpLines.GetCount();
    // The container stores untyped pointers, so each line is deleted through its own type first
    // and Clear then merely forgets the pointers. RemoveAllLayers works the same way.
    for (ULONG i = 0; i < n; ++i)
        delete static_cast<CFOPHelpLine*>(m_helpLines.GetObject(i));
    m_helpLines.Clear();
}

void CFODataModel::AppendHelpLine(CFOPHelpLine* pLine)
{
    if (pLine)
        m_helpLines.Append(pLine);
}

CFOPHelpLine* CFODataModel::GetHelpLineAt(int nIndex) const
{
    return nIndex < 0 ? nullptr : static_cast<CFOPHelpLine*>(m_helpLines.GetObject(static_cast<ULONG>(nIndex)));
}

void CFODataModel::RemoveAllLayers()
{
    const ULONG n = m_layers.GetCount();
    for (ULONG i = 0; i < n; ++i)
        delete static_cast<CFOPLayer*>(m_layers.GetObject(i));
    m_layers.Clear();
}

BOOL CFODataModel::AppendLayer(CFOPLayer* pLayer)
{
    if (!pLayer)
        return FALSE;
    // A page holding 65535 layers refuses the next. The layer is deleted on refusal, so the caller
    // must not use or free it after FALSE.
    if (GetLayerCount() >= kMaxLayers) {
        delete pLayer;
        return FALSE;
    }
    m_layers.Append(pLayer);
    return TRUE;
}

CFOPLayer* CFODataModel::GetLayerAt(int nIndex) const
{
    return nIndex < 0 ? nullptr : static_cast<CFOPLayer*>(m_layers.GetObject(static_cast<ULONG>(nIndex)));
}

// --- property objects

BOOL CFODataModel::AddPropertyObject(CFOBaseProperties* pProperty)
{
    // The caller keeps its object because a clone is stored. A second object with the same id is
    // refused, so the first one stays in force.
    if (!pProperty || FindPropertyObject(pProperty->GetObjectId()))
        return FALSE;
    m_properties.AddTail(pProperty->Clone());
    SetModifiedFlag(TRUE);
    return TRUE;
}

BOOL CFODataModel::AttachPropertyObject(CFOBaseProperties* pProperty)
{
    if (!pProperty)
        return FALSE;
    // The id is read before the object is deleted below. Unlike AddPropertyObject, this leaves the
    // modified flag alone.
    const BOOL bAdd = FindPropertyObject(pProperty->GetObjectId()) == nullptr;
    if (bAdd)
        m_properties.AddTail(pProperty->Clone());
    delete pProperty;
    return bAdd;
}

BOOL CFODataModel::RemovePropertyObject(int nObjectId)
{
    for (POSITION pos = m_properties.GetTailPosition(); pos;) {
        // GetPrev moves pos on to the neighbour, so the entry's own position is saved for
        // RemoveAt.
        const POSITION cur = pos;
        auto* p = static_cast<CFOBaseProperties*>(m_properties.GetPrev(pos));
        if (p && p->GetObjectId() == nObjectId) {
            m_properties.RemoveAt(cur);
            delete p;
            return TRUE;
        }
    }
    return FALSE;
}

void CFODataModel::DeletePropertyObjects()
{
    for (POSITION pos = m_properties.GetHeadPosition(); pos;)
        delete static_cast<CFOBaseProperties*>(m_properties.GetNext(pos));
    m_properties.RemoveAll();
}

CFOBaseProperties* CFODataModel::FindPropertyObject(int nObjectId) const
{
    for (POSITION pos = m_properties.GetHeadPosition(); pos;) {
        auto* p = static_cast<CFOBaseProperties*>(m_properties.GetNext(pos));
        if (p && p->GetObjectId() == nObjectId)
            return p;
    }
    return nullptr;
}

CFOFormProperties* CFODataModel::GetFormProperties() const
{
    // Null when no object has the form id or when the one found is of another class, so callers
    // have to test the result.
    return dynamic_cast<CFOFormProperties*>(FindPropertyObject(FO_OBJID_FORM));
}

CFOBaseProperties* CFODataModel::GetPropertyObjectAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetPropertyObjectCount())
        return nullptr;
    POSITION pos = m_properties.FindIndex(nIndex);
    return pos ? static_cast<CFOBaseProperties*>(m_properties.GetAt(pos)) : nullptr;
}

void CFODataModel::OnFormPropertyChanged(const int*, CFOBaseProperties*) {}

// --- printer settings and page setup

void CFODataModel::FreePrinterBlocks()
{
    FOFreePrinterBlock(m_pageSetup.hDevNames);
    FOFreePrinterBlock(m_pageSetup.hDevMode);
}

void CFODataModel::SetScaledPageRect(const CRect& rect)
{
    float fScaleX = 1.0f, fScaleY = 1.0f;
    if (const CFOFormProperties* pForm = GetFormProperties()) {
        // A negative scale (kept in a file) counts as 0: a sheet of one unit, not a turned one.
        fScaleX = std::max(0.0f, pForm->m_fPrintXScale);
        // std::max returns its first argument when the comparison fails, so a NaN scale becomes 0
        // as well.
        fScaleY = std::max(0.0f, pForm->m_fPrintYScale);
    }
    // A width of 767 at scale 0.5 gives 383.5, cut to 383, and the page becomes 384 wide. The
    // extra unit is left out only at the top of the int range, where it would overflow.
    const int cx = TruncToInt(static_cast<double>(fScaleX) * rect.Width());
    const int cy = TruncToInt(static_cast<double>(fScaleY) * rect.Height());
    m_rcPage = CRect(0, 0, cx < std::numeric_limits<int>::max() ? cx + 1 : cx,
                     cy < std::numeric_limits<int>::max() ? cy + 1 : cy);
}

void CFODataModel::GetPrintSettings(FOPageSetupRecord& record)
{
    // A page without a printer keeps its paper: only a named one is checked.
    if (m_pageSetup.hDevNames && ReadPrinterDefaults() != 1)
        SetModifiedFlag(TRUE);
    // Filled after the printer check, because ReadPrinterDefaults may have put another printer
    // into the page's record.
    record = FOPageSetupRecord();
    record.lStructSize = FOPageSetupRecord::kStructSize;
    record.Flags = m_pageSetup.Flags;
    record.ptPaperSize = m_pageSetup.ptPaperSize;
    record.rtMinMargin = m_pageSetup.rtMinMargin;
    record.rtMargin = m_pageSetup.rtMargin;
    record.lCustData = m_pageSetup.lCustData;
    record.hDevNames = FOCopyPrinterBlock(m_pageSetup.hDevNames);
    record.hDevMode = FOCopyPrinterBlock(m_pageSetup.hDevMode);
}

void CFODataModel::SetPrintSettings(const FOPageSetupRecord& record)
{
    // With the page's own record as the source, the blocks would be freed before they were copied.
    if (&record == &m_pageSetup)
        return;
    FreePrinterBlocks();
    m_pageSetup.hDevNames = FOCopyPrinterBlock(record.hDevNames);
    m_pageSetup.hDevMode = FOCopyPrinterBlock(record.hDevMode);
    m_pageSetup.Flags = record.Flags;
    m_pageSetup.ptPaperSize = record.ptPaperSize;
    m_pageSetup.rtMinMargin = record.rtMinMargin;
    m_pageSetup.rtMargin = record.rtMargin;
    m_pageSetup.lCustData = record.lCustData;
}

// --- hooks of program pages

CString CFODataModel::FormatVariableValue(const CString& strText, const CString&) { return strText; }

void CFODataModel::GetVariableText(CString&, const CString&) {}

CString CFODataModel::GetShapeBoundValue(CFODrawShape*) { return CString(); }

void CFODataModel::GetShapeDataFields(CFODrawShape*, CStringArray&) {}

CString CFODataModel::EvaluateTableFunction(const CString&, const CString&, const CString& strText) { return strText; }

CString CFODataModel::GetDataFolder() { return CString(); }

// --- what shapes ask of their page

void CFODataModel::ConvertToPixelsX(double& dResult, double dValue)
{
    dResult = dValue;
    ConvertToPixelsX(m_nMeasureUnit, dResult, 0);
}

void CFODataModel::ConvertToPixelsX(int nUnit, double& dValue, int nAxis)
{
    const double dPixels = FOUnitToPixelsF(nUnit, dValue, nAxis == 1);
    const double dZoom = m_zoom.ToDouble();
    // Dividing by the zoom turns pixels into logical units: 100 pixels at zoom 2 are 50 units.
    // With a zoom of 0 the value stays as it came, still in its own unit.
    if (dZoom != 0.0)
        dValue = dPixels / dZoom;
}

BOOL CFODataModel::IsDesignMode()
{
    const CFOFormProperties* pForm = GetFormProperties();
    // A page without form properties counts as being in design mode.
    return pForm ? pForm->m_bDesignMode : TRUE;
}

#pragma once
// One page of shapes: the ordered shapes of the page with its layers and guide lines, the
// background, header and footer bands, the page's property objects (the form properties
// above all), its printer choice, the canvas rectangle and page extents, the label font, the
// attached observers and the page's undo history.
#include "action/foactionhistory.h"
#include "action/foactionhooks.h"
#include "coll.h"
#include "cstring.h"
#include "geometry.h"
#include "geometry/fopgeom.h"
#include "object.h"
#include "page/fofraction.h"
#include "page/foprintsetup.h"
#include "shape/fopagehooks.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"

#include <vector>

class CFont;
class CFOBackShape;
class CFOHeadFooterShape;
class CFOBaseProperties;
class CFODrawShape;
class CFOFormProperties;
class CFOPHelpLine;
class CFOPLayer;
class FODocumentTitle;
class FOModelObserver;

class CFODataModel : public CObject, public FOActionHistoryHost, public FOPageModelHooks {
    DECLARE_SERIAL(CFODataModel)
public:
    CFODataModel();
    // Built like a new page; the source numbers its shapes first, then CopyFrom.
    CFODataModel(const CFODataModel& source);
    CFODataModel& operator=(const CFODataModel&) = delete;
    ~CFODataModel() override;

    // ---- Lifetime
    // Replaces this page's settings and content by copies of the source's; the name, file
    // path, observers, modified flag, hit width, page strings, outline shape and paper size
    // stay.
    virtual CFODataModel& CopyFrom(const CFODataModel& source);
    // A new page of the same class equal to this one.
    virtual CFODataModel* Clone() const;
    virtual void InitPageDefaults();
    // Form properties, margins and page extents for the current layout; clears the history.
    virtual void ResetPageSettings();

    // ---- Observers
    // Null and observers already attached are ignored.
    virtual void AddObserver(FOModelObserver* pObserver);
    // Detaches the observer; the shapes shown by it lose their view. Answers the shape count.
    virtual int RemoveObserver(FOModelObserver* pObserver);
    virtual BOOL HasObserver(FOModelObserver* pObserver) const;
    virtual void RemoveAllObservers();
    // OnModelNotify(this, code, param) on every observer in attach order.
    virtual void NotifyObservers(int nCode, LPARAM lParam);
    virtual void SetFirstObserver(FOModelObserver* pObserver);
    // The cached first observer; else the first non-null one in attach order, which becomes
    // the cache. Null when there is none.
    FOModelObserver* GetFirstModelObserver();
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // ---- Name, title and modified state
    virtual CString GetPageName() const { return m_strPageName; }
    virtual void SetPageName(const CString& strName) { m_strPageName = strName; }
    // The document title: the page name, " *" added while the history can undo.
    virtual void UpdateDocumentTitle(FODocumentTitle* pDocument);
    virtual BOOL SetModifiedFlag(BOOL bModified)
    {
        m_bModified = bModified;
        return bModified;
    }
    virtual BOOL IsModified() const { return m_bModified; }

    // ---- Cached extents
    void InvalidateBounds() override { m_bBoundsStale = TRUE; }
    // The union of the visible shapes' rectangles, and of those in view (inflated by twice the
    // hit width).
    virtual void RecalcShapesBounds();
    FOPRect GetShapesExtent();
    FOPRect GetShapesBoundRect();

    // ---- Canvas rectangle and page extents
    virtual void GetPageExtents(double* pdWidth, double* pdHeight) const;
    virtual void SetPageExtents(const double* pdWidth, const double* pdHeight);
    virtual void SetPageSizeXY(const SIZE* pSize);
    // Rounded, halves away from zero.
    virtual CSize GetPageExtentSize() const;
    virtual CRect GetExtentRect() const;
    virtual void SetCanvasOrigin(int x, int y);
    virtual void SetCanvasExtent(int cx, int cy);
    virtual void SetCanvasSize(const RECT& rect);
    const CRect& GetCanvasRect() const { return m_rcCanvas; }

    // ---- Bands (the page owns them; a null band is ignored)
    virtual void SetMasterShape(CFOBackShape* pBand);
    virtual void SetHeaderShape(CFOHeadFooterShape* pBand);
    virtual void SetFooterShape(CFOHeadFooterShape* pBand);
    CFOBackShape* GetMasterShape() const { return m_pMasterBand; }
    CFOHeadFooterShape* GetHeaderShape() const { return m_pHeaderBand; }
    CFOHeadFooterShape* GetFooterShape() const { return m_pFooterBand; }
    // Ends editing a band; the band is put back when it is being edited (keep/notify flag).
    virtual void EndEditMaster(const int* pbNotify);
    virtual void EndEditHeader(const int* pbNotify);
    virtual void EndEditFooter(const int* pbNotify);

    // ---- Shapes
    FOPContainer* GetShapeList() { return &m_shapes; }
    int GetShapeCount() const { return static_cast<int>(m_shapes.GetCount()); }
    CFODrawShape* GetShapeAt(int nIndex) const;
    // Empties the page without undo: history, shapes, layers and guide lines; the settings,
    // property objects, bands and observers stay.
    virtual void ResetContent();

    // ---- Links and numbering
    // Gathers the page's links and re-attaches them to their ports.
    virtual void ReconnectAllLinks();
    // Re-attaches links by the end numbers they carry; 0 for an empty container.
    virtual int ReconnectLinks(FOPContainer* pLinks);
    // Every shape of the container gets its object number 0, 1, 2 ...; with the pool flag set
    // the process-wide pool is emptied first and every shape turns its property objects into
    // pool indices.
    virtual void PrepareForSave(FOPContainer* pShapes, const int* pbWithPool);
    // Answers the number of shapes.
    virtual int PreparePropertyRefs(FOPContainer* pShapes);

    // ---- Guide lines and layers
    virtual void DeleteAllHelpLines();
    virtual int GetHelpLineCount() const { return static_cast<int>(m_helpLines.GetCount()); }
    // Appends a guide line; the page owns it.
    void AppendHelpLine(CFOPHelpLine* pLine);
    CFOPHelpLine* GetHelpLineAt(int nIndex) const;
    virtual BOOL GetHelpLineOption() const { return m_bHelpLineOption; }
    virtual void SetHelpLineOption(const BOOL& bOption) { m_bHelpLineOption = bOption; }
    // Deletes every layer.
    virtual void RemoveAllLayers();
    // Appends a layer; the page owns it. FALSE (and the layer deleted) once 65,535 are held.
    BOOL AppendLayer(CFOPLayer* pLayer);
    int GetLayerCount() const { return static_cast<int>(m_layers.GetCount()); }
    CFOPLayer* GetLayerAt(int nIndex) const;

    // ---- Property objects
    // Appends a clone unless an object of the same object id is held; marks the page modified.
    virtual BOOL AddPropertyObject(CFOBaseProperties* pProperty);
    // Takes ownership of the object: a clone is appended unless its object id is held; the
    // object is deleted either way.
    virtual BOOL AttachPropertyObject(CFOBaseProperties* pProperty);
    // Removes and deletes the last object of that id.
    virtual BOOL RemovePropertyObject(int nObjectId);
    virtual void DeletePropertyObjects();
    // The first object of that id, or null.
    virtual CFOBaseProperties* FindPropertyObject(int nObjectId) const;
    CFOFormProperties* GetFormProperties() const;
    int GetPropertyObjectCount() const { return static_cast<int>(m_properties.GetCount()); }
    CFOBaseProperties* GetPropertyObjectAt(int nIndex) const;
    // Called after the page itself changed a form property. Empty.
    virtual void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties* pOwner);

    // ---- Printer settings and page setup
    // The page-setup record from scratch, with the application's default printer.
    virtual void InitPageSetup();
    // The printable page size in logical units (767 x 1059 without a printer); stores the
    // printable offsets and the paper size in twips.
    virtual CRect CalcPrintPageSize(CRect& rcResult);
    // The page rectangle from a printable rectangle scaled by the print scales, plus 1.
    virtual void SetScaledPageRect(const CRect& rect);
    virtual CRect GetPageRect() const { return m_rcPage; }
    // A working copy: flags, paper size, margins, minimum margins, custom data and copies of
    // both printer blocks (the caller frees them).
    void GetPrintSettings(FOPageSetupRecord& record) const;
    // Takes the settings of a record: the page frees its printer blocks and keeps copies.
    void SetPrintSettings(const FOPageSetupRecord& record);
    const FOPageSetupRecord& GetPageSetup() const { return m_pageSetup; }
    void SetPaperTwips(int cx, int cy) { m_szPaperTwips = CSize(cx, cy); }
    CSize GetPaperTwips() const { return m_szPaperTwips; }

    // ---- Simple accessors
    virtual void SetMapMode(const int& nMode) { m_nMapMode = nMode; }
    int GetMapMode() const { return m_nMapMode; }
    virtual BOOL GetLayoutOptionA() const { return m_bFormLayout; }
    // Stores the form-layout flag only; the layout follows at the next ResetPageSettings.
    void SetLayoutOptionA(BOOL bFormLayout) { m_bFormLayout = bFormLayout; }
    virtual int GetPageLayoutMode() const { return m_nPageLayoutMode; }
    virtual void SetPageLayoutMode(const int& nMode) { m_nPageLayoutMode = nMode; }
    virtual int GetLayoutOptionB() const { return m_nLayoutOptionB; }
    virtual void SetLayoutOptionB(const int& nValue) { m_nLayoutOptionB = nValue; }
    virtual void SetOptionC(const int& nTotalPages) { m_nTotalPages = nTotalPages; }
    virtual void SetOptionD(const int& nPageIndex) { m_nPageIndex = nPageIndex; }
    int GetOptionC() const { return m_nTotalPages; }
    int GetOptionD() const { return m_nPageIndex; }
    virtual void SetPagesAcross(const int& n) { m_nPagesAcross = n; }
    virtual void SetPagesDown(const int& n) { m_nPagesDown = n; }
    int GetPagesAcross() const { return m_nPagesAcross; }
    int GetPagesDown() const { return m_nPagesDown; }
    void SetDirtyValue(int nValue) override { m_bVisibleStale = nValue; }
    int GetDirtyValue() const { return m_bVisibleStale; }
    void SetDrawListFlag(const int& nValue) { m_bRebuildRequest = nValue; }
    int GetDrawListFlag() const { return m_bRebuildRequest; }
    virtual int GetPageOptionA() const { return m_bShowPorts; }
    int GetHitWidth() const { return m_nHitWidth; }
    CString GetLabelFontFace() const { return m_strLabelFontFace; }
    CString GetHeaderLeft() const { return m_strHeaderLeft; }
    CString GetHeaderCenter() const { return m_strHeaderCenter; }
    CString GetHeaderRight() const { return m_strHeaderRight; }
    CString GetFooterLeft() const { return m_strFooterLeft; }
    CString GetFooterCenter() const { return m_strFooterCenter; }
    CString GetFooterRight() const { return m_strFooterRight; }
    const FOIntFloatPair& GetVersionRecord() const { return m_version; }
    const FOFraction& GetZoom() const { return m_zoom; }
    CString GetFilePath() const { return m_strFilePath; }

    // ---- Hooks of program pages (the base answers plainly)
    virtual CString FormatVariableValue(const CString& strText, const CString& strFormat);
    void GetVariableText(CString& strText, const CString& strName) override;
    virtual CString GetShapeBoundValue(CFODrawShape* pShape);
    virtual void GetShapeDataFields(CFODrawShape* pShape, CStringArray& arFields);
    virtual CString EvaluateTableFunction(const CString& strFunction, const CString& strArgument,
                                          const CString& strText);
    virtual CString GetDataFolder();
    // 1: a page archive carries the property pool itself.
    virtual int WritesOwnPropertyPool() const { return 1; }

    // ---- The undo history
    ActionHistory& GetHistory() { return m_history; }
    const ActionHistory& GetHistory() const { return m_history; }
    // Code 0 with the parameter to every observer.
    void UpdateAllObservers(LPARAM lParam) override;

    // ---- What shapes ask of their page
    int GetRotateHandleDistance() const override { return m_nRotateHandleDistance; }
    int GetHandleSize() const override { return m_nHitWidth; }
    void SetBoundsChanged(int nFlag) override { m_bBoundsChanged = nFlag; }
    int GetBoundsChanged() const { return m_bBoundsChanged; }
    // The canvas of the first observer.
    FOCanvasHooks* GetFirstObserver() override;
    int IsSubstitutionOn() const override { return m_bSubstitution; }
    void SetSubstitutionOn(int nFlag) override { m_bSubstitution = nFlag; }
    // A length in the page's measurement unit in logical units at the current zoom.
    void ConvertToPixelsX(double& dResult, double dValue) override;
    BOOL IsDesignMode() override;

protected:
    // Releases the shape list, detaching from this page every shape it held.
    void ReleaseShapes();
    void DeleteBand(CFOBackShape*& pBand);
    void DeleteBand(CFOHeadFooterShape*& pBand);
    void FreePrinterBlocks();
    void NotifyFormChange(int nPropId, CFOFormProperties* pForm);

    int m_bRebuildRequest = 1;
    FOPRect m_rcUpdate{0, 0, 0, 0};
    FOPRect m_rcCollect;
    int m_nHitWidth = 8;
    CString m_strPage1, m_strPage2, m_strPage3, m_strPage4;
    CFODrawShape* m_pOutlineShape = nullptr;  // one reference held
    CString m_strFilePath;
    FOPContainer m_layers{1024, 16, 16};
    int m_nSnap[7] = {1, 1, 1, 1, 1, 1, 1};
    int m_nPageLayoutMode = 0;
    int m_nDisplayOptionA = 1;
    int m_nLayoutOptionB = 1;
    int m_nStoredOption = 0;
    int m_bBoundsStale = 1;
    int m_nTotalPages = 1;
    int m_nPageIndex = 0;
    CString m_strPageName;
    std::vector<FOModelObserver*> m_observers;  // not owned, in attach order
    int m_bModified = 0;
    CRect m_rcCanvas{0, 0, 1000, 1000};
    int m_bFormSelected = 0;
    CRect m_rcPage{0, 0, 767, 1059};
    int m_bFormLayout = 0;
    CObList m_properties{10};  // owned CFOBaseProperties
    FOPContainer m_shapes{1024, 64, 64};
    CFOBackShape* m_pMasterBand = nullptr;
    CFOHeadFooterShape* m_pHeaderBand = nullptr;
    CFOHeadFooterShape* m_pFooterBand = nullptr;
    FOPageSetupRecord m_pageSetup;
    CString m_strHeaderLeft, m_strHeaderCenter, m_strHeaderRight;
    CString m_strFooterLeft, m_strFooterCenter, m_strFooterRight;
    CString m_strLabelFontFace{u"Times New Roman"};
    float m_fLabelFontPointSize = 10.0f;
    int m_nLabelFontHeight;
    COLORREF m_crLabelFont = 0;
    int m_nLabelFontWeight = 400;
    int m_bLabelFontItalic = 0;
    int m_bLabelFontUnderline = 0;
    int m_bLabelFontStrikeOut = 0;
    CFont* m_pLabelFont = nullptr;  // owned
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    int m_nStoredSetting1 = 1;
    int m_nStoredSetting2 = 1;
    int m_bShowPorts = 1;
    int m_nMapMode = 8;
    FOIntFloatPair m_version;
    FOPContainer m_helpLines{1024, 16, 16};  // owned CFOPHelpLine
    int m_bShowHelpLines = 1;
    FOPContainer m_orderList{1024, 64, 64};
    FOPContainer m_bandEditList1{1024, 64, 64};
    FOPContainer m_bandEditList2{1024, 64, 64};
    FOPContainer m_visibleList{1024, 64, 64};  // plain pointers
    FOPRect m_rcWorkArea;
    int m_nMeasureUnit = 0;
    FOFraction m_zoom;
    CSize m_szPaperTwips{12240, 15840};
    int m_nPortOption = 1;
    FOPRect m_rcPrintOffsets;
    int m_bVisibleStale = 1;
    double m_dCanvasWidth = 1000.0;
    double m_dCanvasHeight = 1000.0;
    FOModelObserver* m_pFirstObserver = nullptr;
    FOPRect m_rcShapesExtent;
    FOPRect m_rcInViewBounds;
    CString m_strFieldOpen{u"["};
    CString m_strFieldClose{u"]"};
    int m_bHelpLineOption = 1;
    int m_nLayoutState[10] = {0, 0, 1, 1, 1024, 768, 0, 0, 1024, 768};

    // What shapes read of their page.
    int m_nRotateHandleDistance = 14;
    int m_bBoundsChanged = 0;
    int m_bSubstitution = 1;

    ActionHistory m_history;
};

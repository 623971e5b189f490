#pragma once
// The workflow designer page of the File view: the step palette on the left and the template's
// workflow diagram on the right. Steps are dragged from the palette onto the canvas as toolbox
// items, linked from data toward outputs and edited by a double click.
#include "backstagepages.h"
#include "controls/zeltreectrlex.h"
#include "imagelist.h"
#include "view/fopdrawwnd.h"

#include <memory>

class CExtTabModelManager;
class CFODataModel;
class CFODrawShape;
class COleDataSource;
class CZelBackstageFlow;

// The step kinds, as user property 9211 of a step shape and as the palette items' data.
enum : int {
    kFlowDataInput = 1,
    kFlowTextFile = 2,
    kFlowExcelSheet = 3,
    kFlowLineData = 4,
    kFlowMySql = 5,
    kFlowOracle = 6,
    kFlowDb2 = 7,
    kFlowSqlServer = 8,
    kFlowXmlFile = 9,
    kFlowDataProcessing = 10,
    kFlowDataFilter = 11,
    kFlowDataSorting = 12,
    kFlowTemplateDesign = 13,
    kFlowImposition = 14,
    kFlowOutputProcessing = 15,
    kFlowDirectPrint = 16,
    kFlowGeneratedImage = 17,
    kFlowGeneratePage = 18,
    kFlowGeneratePdf = 19,
    kFlowGenerationMms = 20,
    kFlowGenerationSms = 21,
};

// The user properties of a step: its kind, and the four settings of an output step.
constexpr int kFlowKindProp = 9211;
constexpr int kFlowTemplateNameProp = 9230;
constexpr int kFlowOutputFolderProp = 9231;
constexpr int kFlowOutputFileProp = 9232;
constexpr int kFlowPageCodeProp = 9233;

// The palette text of a kind (the string table's, else the built-in one); empty for an unknown kind.
CString FlowStepKindText(int nKind);
// The kind a shape carries; FALSE when it carries none.
BOOL GetFlowStepKind(CFODrawShape* pShape, int& nKind);

// The palette: every item's data is its step kind. Pressing an item and moving the mouse drags
// it out as a toolbox item.
class CFlowStepTree : public CZelTreeCtrlEx {
    DECLARE_DYNAMIC(CFlowStepTree)
public:
    static constexpr UINT kDragBitmapID = 3564;

    CFlowStepTree();
    ~CFlowStepTree() override;

    // All items again: the groups with their steps, in the palette's order, groups expanded.
    void RebuildPalette();
    // The item's toolbox-item payload (name the item's text, type its kind) cached in the
    // source; FALSE for an item without text.
    BOOL CacheDragData(HTREEITEM hItem, COleDataSource& source);
    BOOL IsDragArmed() const { return m_hDragItem != nullptr; }

    // Before each drag the canvas ends its current action (message 1234).
    CWnd* m_pCanvas = nullptr;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    // A lost capture ends the press.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Runs the drag of the armed item; the effect the drop took.
    virtual DROPEFFECT DragItem(HTREEITEM hItem);
    void Disarm();

    HTREEITEM m_hDragItem = nullptr;
};

// The workflow canvas: shows the template's workflow model and hands double-clicked steps to
// its page.
class CZelFlowDrawWnd : public CFOPDrawWnd {
    DECLARE_DYNCREATE(CZelFlowDrawWnd)
public:
    CZelFlowDrawWnd();

    // A new step of the kind made by the page's factory at (0, 0) with its class's shape, size,
    // colours, text and properties and a centre port; null for a group, an unknown kind or when
    // the factory makes no shape. The caller holds one reference.
    CFODrawShape* CreateStepShape(int nKind);

    void OnModelNotify(CObject* pSender, int nCode, LPARAM lParam) override;
    // Links run from data toward outputs; both ends must be steps (ports stand for their owner).
    BOOL CanLinkShapes(CFODrawShape* pSource, CFODrawShape* pTarget) override;
    // A palette item becomes its step; another toolbox item the window's generic shape.
    CFODrawShape* CreateDroppedShape(COleDataObject* pDataObject) override;
    // Toolbox items, the shape format, text, metafiles and pictures.
    BOOL CanDropData(COleDataObject* pDataObject) override;
    // The shapes of the data named uniquely and placed with their common top-left corner 10 up
    // and left of the point, added as one undoable step; a palette group makes nothing.
    BOOL OnDropData(COleDataObject* pDataObject, const CPoint& ptLogical) override;

    CZelBackstageFlow* m_pPage = nullptr;

protected:
    // Escape and Alt+F4 stay with the page and the main window; a double click edits a step;
    // a click on a step's port (a press and release without a drag) selects the step, a drag
    // from it draws a link.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void SelectStepOfPressedPort();

    BOOL m_bPortPressed = FALSE;
    CPoint m_ptPortPress;
};

// The "Workflow Designer" page (dialog 3418).
class CZelBackstageFlow : public CQVBackstagePage {
    DECLARE_DYNCREATE(CZelBackstageFlow)
public:
    enum { IDD = 3418 };
    static constexpr UINT kSeparatorID = 3809;
    static constexpr UINT kFlowTitleID = 3810;
    static constexpr UINT kPaletteID = 3811;
    static constexpr UINT kCanvasID = 3953;
    static constexpr UINT kPaletteBitmapID = 3431;
    static constexpr int kPaletteItemHeight = 30;
    // The space kept along the page's right and bottom edges.
    static constexpr int kPageMargin = 7;

    CZelBackstageFlow();
    ~CZelBackstageFlow() override;
    BOOL OnInitDialog() override;
    // Shows the active template's workflow (palette rebuilt, canvas made the first time), or
    // hides canvas and palette without a template.
    BOOL OnSetActive() override;
    // Hides canvas and palette, marks the workflow modified and forgets it.
    void OnKillActive() override;
    // What a double click on the step does, by its kind.
    virtual void EditStep(CFODrawShape* pShape);

    CFlowStepTree& GetPalette() { return m_wndPalette; }
    CZelFlowDrawWnd* GetCanvas() const { return m_pCanvas.get(); }
    CFODataModel* GetShownModel() const { return m_pModel; }
    CExtTabModelManager* GetShownTemplate() const { return m_pTemplate; }

protected:
    void OnSize(UINT nType, int cx, int cy) override;
    // The active document's template, null when none is open.
    virtual CExtTabModelManager* GetActiveTemplate();
    // The image or page output settings of the template in the Image Option dialog (mode 1
    // image, 2 page); OK stores them back.
    void EditOutputSettings(int nMode);
    // The message step's four values in the Workflow Export dialog; OK writes them back.
    void EditMessageStep(CFODrawShape* pShape, BOOL bMms);
    void LayOut(int cx, int cy);

    CFlowStepTree m_wndPalette;
    std::unique_ptr<CZelFlowDrawWnd> m_pCanvas;
    CImageList m_images;
    CFODataModel* m_pModel = nullptr;  // the template's, not owned
    CExtTabModelManager* m_pTemplate = nullptr;
    CPoint m_ptCanvasOrigin{200, 34};
};

#pragma once
// A page of the template on the design canvas: the canvas command map, and the variable-data
// commands that bind the selected shapes to a name of the template's data.
#include "view/fotabpageview.h"

class CCmdUI;
class CDesignerDoc;
class CFODrawShape;

class CDesignerView : public CFOTabPageView {
    DECLARE_DYNCREATE(CDesignerView)
public:
    CDesignerView();
    ~CDesignerView() override;

    CDesignerDoc* GetDesignerDoc() const;
    // The selected shapes show the name's value as one undoable step: a shape with a data
    // binding is bound to the field (nKind 1) or the variable (nKind 2), another one shows the
    // name as its "[name]" text. FALSE when nothing is selected.
    BOOL BindSelection(int nKind, const CString& strName);
    // One shape's text property, or its place and size, as one undoable step.
    BOOL SetShapeString(CFODrawShape* pShape, const CString& strValue, int nPropId);
    void SetShapeRect(CFODrawShape* pShape, const CRect& rect);

    // The barcode dialog: for a new barcode inserted in view with its settings, or for the
    // single selected barcode, whose settings change as one undoable step.
    void OnInsertBarcode();
    void OnBarcodeProperties();
    // The barcode tool's drawn frame: the barcode dialog for the new barcode, which OK puts
    // there (cancelled, nothing is made).
    BOOL CreateHostShape(int nType, const CRect& rc) override;

    // The canvas's own menu away from the rulers and point editing: the selection's commands
    // (edit, order, group, points, properties), or with nothing selected the page's (paste,
    // select all, grid, snap and glue).
    CMenu* GetCanvasMenu() override;

    // ---- The kinds' own commands (designerkinds.h)
    // A new shape of the kind made by the page's factory in the centre of the page's visible
    // part, with its default size; after its creation step (its dialog, or the file of a
    // picture kind) it goes on the page as one undoable step, selected alone. Null when
    // nothing is made (cancelled, or a kind the factory does not make).
    CFODrawShape* InsertKind(int nType);
    // The same in the rectangle (an empty one: the kind's default rectangle around its point).
    CFODrawShape* InsertKindIn(int nType, const CRect& rect);
    // The point a kind is made around: the centre of the page's visible part.
    CPoint GetKindPlace();

protected:
    void OnInsertKind(UINT nID);
    void OnUpdateInsertKind(CCmdUI* pCmdUI);

    // A barcode's icons end with its property command.
    void BuildContextIcons(CFODrawShape* pShape) override;
    void ExecuteContextCommand() override;
    void OnUpdateBarcodeProperties(CCmdUI* pCmdUI);
    // The Insert Variable Data dialog of the list kind, then the binding of its choice.
    void InsertName(int nListKind);
    void OnInsertVariable();
    void OnInsertExpression();
    void OnInsertSystem();
    void OnUpdateInsertName(CCmdUI* pCmdUI);
    // The dialog for a new barcode; OK adds it in the rectangle (an empty one: at its top left
    // corner, in the symbology's own proportions) as one step, selected.
    BOOL AddBarcode(const CRect& rc);
    void OnBarcodeTool();
    void OnUpdateBarcodeTool(CCmdUI* pCmdUI);
    // The page's paper and printer (the processor's Page Setup), and the labels of a sheet
    // (its Repetition Options on this page).
    void OnFilePageSetup();
    void OnRepetition();
    DECLARE_MESSAGE_MAP()
};

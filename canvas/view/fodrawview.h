#pragma once
// The scroll view that hosts a design canvas: it answers the core's host operations, hands its
// window messages to the core (the window's default processing when the core leaves one), keeps
// the core's scroll state in step with its scroll bars and adds the canvas shortcuts and the
// context menu.
#include "core/foviewcore.h"
#include "docview.h"

#include <memory>
#include <utility>
#include <vector>

class CMenu;
class CFOPCanvasMsgShell;
class CPreviewView;
class CButton;
struct FOFormatRecord;

// The preview's bar: Print, Next, Previous, Two Page, Zoom In, Zoom Out and Close, whose
// commands go to the preview view and whose states follow its update handlers.
class CFOPreviewBar : public CWnd {
public:
    CFOPreviewBar();
    ~CFOPreviewBar() override;
    // A child of the frame with the bar id; FALSE when the window cannot be made.
    BOOL Create(CWnd* pFrame, CPreviewView* pPreviewView, CFOViewCore* pCore, UINT nIDResource);
    // The button of a preview command, or null.
    CButton* GetButton(UINT nCommand) const;
    // Puts a button made over the command's own (a child of this bar with its id) in its place;
    // the old one goes. FALSE when the bar has no button of the command.
    BOOL AdoptButton(UINT nCommand, std::unique_ptr<CButton> pButton);
    // Enable state and text of every button from the preview view.
    void UpdateButtons();
    CPreviewView* GetPreviewView() const { return m_pPreviewView; }
    CFOViewCore* GetCore() const { return m_pCore; }
    UINT GetResourceId() const { return m_nIDResource; }
    BOOL m_bAutoDelete = TRUE;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override;

private:
    CPreviewView* m_pPreviewView = nullptr;
    CFOViewCore* m_pCore = nullptr;
    UINT m_nIDResource = 0;
    std::vector<std::pair<UINT, std::unique_ptr<CButton>>> m_buttons;
};

// Edit command ids the shortcuts post.
enum : UINT {
    ID_FO_EDIT_CLEAR = 57632,
    ID_FO_EDIT_COPY = 57634,
    ID_FO_EDIT_CUT = 57635,
    ID_FO_EDIT_PASTE = 57637,
    ID_FO_EDIT_SELECT_ALL = 57642,
    ID_FO_EDIT_UNDO = 57643,
    ID_FO_EDIT_REDO = 57644,
    ID_FO_TAB_ORDER = 41034,
    ID_FO_PAGE_NUMBER = 41113,
    ID_FO_NORMAL_PAGE = 41268,
};

// The print preview of a canvas view: the preview view of the class in the main frame (else the
// view's frame) showing the print view (null: the view), with the preview bar of the resource
// id above it, which rpBar receives; the preview takes the state (made with new). FALSE (every
// step undone, the state left to the caller) when the view or the bar cannot be made. The end
// of the preview destroys the bar.
BOOL FOStartCanvasPreview(CView* pView, CFOViewCore* pCore, CFOPreviewBar*& rpBar, UINT nIDResource,
                          CView* pPrintView, CRuntimeClass* pPreviewViewClass, CPrintPreviewState* pState);
void FOEndCanvasPreview(CFOPreviewBar*& rpBar);

// Messages other windows send to a canvas. The colour message hands over a FOColorChange made
// with new, which the canvas deletes; the date-time message carries the control id and the
// value as the bits of a double.
enum : UINT {
    FO_WM_END_TOOL = 1234,
    FO_WM_COLOR_CHANGE = 1235,
    FO_WM_DATETIME_CHANGE = WM_USER + 1,
};

// The canvas hosts' shortcuts (undo and redo, the core message, the edit commands); TRUE when
// pMsg was one of them and its command is on its way to pWnd.
BOOL FOTranslateCanvasKeys(CWnd* pWnd, const MSG* pMsg);

// The messages both canvas hosts hand to the core alike: the core, end-tool, colour and
// date-time messages, erasing, the cursor, focus, timer, mouse and key messages (the window's
// default processing when the core leaves one). TRUE with *pResult set when message was one.
BOOL FORouteCanvasMessage(CFOViewCore& core, CWnd& wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
// The core's own notifications; TRUE when it took the notification, with the host's answer in
// *pbAnswer.
BOOL FORouteCanvasNotify(CFOViewCore& core, WPARAM wParam, LPARAM lParam, LRESULT* pResult, BOOL* pbAnswer);
// The caption editor's change notification (a command message from control 2234); TRUE when
// the core took it.
BOOL FORouteCanvasCommand(CFOViewCore& core, WPARAM wParam, LPARAM lParam);

class CFODrawView : public CScrollView, public CFOViewCore {
    DECLARE_DYNCREATE(CFODrawView)
public:
    CFODrawView();
    ~CFODrawView() override;

    using CFOViewCore::GetScrollPosition;
    using CFOViewCore::InvalidateDocRect;
    using CFOViewCore::InvalidateLogRect;

    // Whole-area invalidation with the page bounds recomputed.
    virtual void InvalidateDocRect(BOOL bErase, BOOL bUpdateNow);
    virtual void GetNewObjectRect(CRect& rect) { rect.SetRect(20, 20, 300, 300); }
    virtual int GetHelpHitId(int) { return 0; }
    // The scroll message with the code count times, then SB_ENDSCROLL.
    virtual void ScrollLinesV(UINT nCode, int nCount);
    virtual void ScrollLinesH(UINT nCode, int nCount);

    // ---- Host protocol
    void SetCanvasCursor(int nCursorId) override;
    void SetStandardCursor(int nSystemCursorId) override;
    BOOL IsCenterPage() override { return m_bCenter; }
    void UpdateScrollBarPos() override;
    void UpdateScrollSizes() override;
    // The scroll sizes follow every change of the layout.
    void OnHostLayout() override { UpdateScrollSizes(); }
    CSize GetTotalDeviceSize() override { return m_totalDev; }
    CPoint GetHostScrollPos() const { return CScrollView::GetScrollPosition(); }
    CDocument* GetHostDocument() const { return GetDocument(); }
    // The views' update handler sees every page notification, with its action.
    void RunModelUpdate(LPARAM lCode, CObject* pHint) override { OnUpdate(nullptr, lCode, pHint); }

    // ---- Window
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands go to the message shell first.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The message shell the initial update attaches; a message it handles goes no further.
    virtual CFOPCanvasMsgShell* CreateMsgShell();
    CFOPCanvasMsgShell* GetMsgShell() const { return m_pMsgShell.get(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // Up and down, sideways with Shift (or when the page cannot move up and down); the bars
    // may be the host's controls rather than the view's own.
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Empty: views that show a page call the core's OnDraw.
    void OnDraw(CDC* pDC) override;
    // Registers the canvas's drop target on the new window.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;

    // ---- Printing and print preview (canvas/view/fodrawview_print.cpp): each print page is
    // drawn at its tile of the page; the visible canvas does not move.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) override;
    void OnHostPrint(CDC* pDC, CPrintInfo* pInfo) override { OnPrint(pDC, pInfo); }
    // The preview view of the class in the main frame with the preview bar of the resource id
    // above it; the preview takes the state (made with new). FALSE (every step undone, the
    // state left to the caller) when the view or the bar cannot be made.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        CPrintPreviewState* pState) override;
    // The bar of the preview shown now, or null.
    CFOPreviewBar* GetPreviewBar() const { return m_pPreviewBar; }

    // The context menu of a right click or the menu key (screen point (-1, -1)).
    virtual void ShowContextMenu(CWnd* pWnd, CPoint ptScreen);

    // Command 41268: the page leaves its master page, header and footer for the normal page.
    virtual void OnNormalPageCmd();
    // Shows the menu at the screen point for the owner.
    virtual void TrackCanvasMenu(CMenu* pMenu, CPoint ptScreen, CWnd* pOwner);

    // ---- Text format, OLE objects (canvas/view/fodrawview_text.cpp, fodrawview_ole.cpp)
    // The record's kind read from the first selected shape; ReadFormatNoSelection without one.
    virtual void ReadFormat(FOFormatRecord& record);
    // The record's kind on every selected shape as one undoable step (rich text and tables
    // their own); ApplyFormatNoSelection without a selection.
    virtual void ApplyFormat(const FOFormatRecord& record);
    virtual BOOL ApplyFormatToSpecialShape(CFODrawShape* pShape, const FOFormatRecord& record);
    virtual void ApplyFormatNoSelection(const FOFormatRecord&) {}
    virtual int ReadFormatNoSelection(FOFormatRecord&) { return 0; }
    virtual float GetCurrentFontSize();
    // Commands 41309-41320 (strikeout, bold, italic, underline, the six alignments, larger and
    // smaller font) and their update; FALSE for another id.
    BOOL OnTextFormatCommand(UINT nID);
    BOOL OnUpdateTextFormatCommand(CCmdUI* pCmdUI);
    // No document here is an OLE container: Insert Object, Insert Control and the verb
    // commands 54573-54588 do nothing, and the update of both inserts disables them.
    virtual BOOL IsOleContainer() const { return FALSE; }
    virtual void OnInsertObject();
    virtual void OnInsertControl();
    void OnUpdateInsertObject(CCmdUI* pCmdUI);
    virtual void OnOleVerb(UINT nID);
    // The "OLE VERBS" item for a single selected OLE shape of an OLE container; the selection
    // count when no menu is given or not one shape is selected, 0 when nothing was appended.
    virtual int AppendOleVerbs(CMenu* pMenu);

protected:
    CFOPreviewBar* m_pPreviewBar = nullptr;  // deletes itself with its window
    std::unique_ptr<CFOPCanvasMsgShell> m_pMsgShell;
    // The print DC prepared at the print page's tile; the scroll position is put back.
    void PreparePrintDC(CDC* pDC, CPrintInfo* pInfo);
    // The scroll state of the core follows the bars after sizing, scrolling and the wheel.
    void AfterSize(int cx, int cy);
    void AfterScroll(UINT nCode);
    void AfterWheel(UINT nFlags, short zDelta, CPoint ptScreen);
    BOOL HasScrollBar(int nBar) const;
    // The bars' positions (thumb-track positions with bTrack).
    CPoint GetBarPositions(BOOL bTrack) const;
    DECLARE_MESSAGE_MAP()
};

#pragma once
// The tooltip window and the drop target of a canvas in their first forms: the tooltip keeps its
// owner and timing values, the drop target hands drops to the view it is registered on.
#include "oledata.h"
#include "wnd.h"

#include <array>
#include <memory>
#include <vector>

class CBrush;
class QImage;
class CDC;
class CFont;
class CRgn;

// A tip as a provider gives it: the tool window, its rectangle, the text ("title@body@body")
// and the style members the mask marks as set; the others take the balloon's defaults.
class CFOToolTipInfo {
public:
    enum : UINT { kDirection = 0x1, kFillKind = 0x2, kBehaviour = 0x4, kTransparency = 0x8, kFillColors = 0x10 };
    virtual ~CFOToolTipInfo() = default;
    HWND hTool = nullptr;
    CRect rect;
    CString strText;
    UINT nMask = 0;
    int nDirection = 16;
    int nFillKind = 0;
    int nBehaviour = 0;
    BYTE nTransparency = 0;
    COLORREF crFill1 = 0, crFill2 = 0;
};

// The balloon tool-tip of a canvas: shown after the mouse rests over a shape, with a bold
// title and body lines in a rounded balloon with a tail and a soft shadow, kept on the screen.
class CFOToolTipsWnd : public CWnd {
public:
    static constexpr UINT_PTR kShowTimer = 256;
    static constexpr UINT_PTR kPopTimer = 257;
    static constexpr int kWrapWidth = 180;
    static constexpr int kTextWidth = 200;
    enum : int { kHidden = 0, kShowing = 1, kShown = 2, kHiding = 3 };

    CFOToolTipsWnd();
    ~CFOToolTipsWnd() override;

    // The popup window over the owner (the canvas); bBalloon picks the balloon metrics.
    BOOL Create(CWnd* pOwner, BOOL bBalloon = TRUE);
    BOOL DestroyWindow() override;
    BOOL IsCreated() const { return IsWindow(); }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }

    // Metrics by index: 0, 1 corner ellipse, 2, 3 text margins, 4 tail base width, 5 tail
    // height, 6 tail offset; indexes from 9 on are ignored.
    void SetBalloonStyle(BOOL bBalloon);
    void SetBalloonValue(int nIndex, int nValue);
    int GetBalloonValue(int nIndex) const;
    // Kind 2: the auto-pop time, kind 3: the initial delay (milliseconds).
    void SetDelayTime(int nKind, int nMilliseconds);
    int GetDelayTime(int nKind) const;
    void SetFillColors(COLORREF cr1, COLORREF cr2);
    // No frame with a zero width or height.
    void SetFrameBrush(COLORREF cr, int nWidth, int nHeight);
    void SetShadow(int nOffsetX, int nOffsetY, int nDarkness, BOOL bBlur, int nBlurWidth, int nBlurHeight);
    void SetDirection(int nDirection) { m_nDefDirection = nDirection; }
    void SetBehaviourFlags(int nFlags) { m_nDefBehaviour = nFlags; }

    // Every message of the canvas window while tips are on.
    void RelayEvent(const MSG* pMsg);
    void Show(HWND hTool, const CFOToolTipInfo& tip, BOOL bDelayed);
    void Hide();
    void Pop();
    int GetState() const { return m_nState; }
    const CFOToolTipInfo& GetCurrentTip() const { return m_tip; }
    const CRect& GetWindowArea() const { return m_rcWindow; }
    const CRect& GetBodyRect() const { return m_rcBody; }
    const CRect& GetTextRect() const { return m_rcText; }

    // Where the balloon goes for the cursor point: the final direction (side x 16 +
    // position), the window rectangle in screen pixels and the tail's tip inside it.
    struct Placement {
        int nDirection = 16;
        CRect rcWindow, rcBody, rcText;
        CPoint ptAnchor;
    };
    Placement PlaceBalloon(CPoint pt, int nDirection, const CRect& rcBody, const CRect& rcText,
                           const CRect& rcDesktop) const;
    // The balloon's outline for a direction and anchor in a window of the size.
    void BuildBalloonRegion(CRgn& rgn, int nDirection, CPoint ptAnchor, CSize size) const;
    // Width 200 and the height of the wrapped title and body parts.
    CSize CalcSize(CDC* pDC, const CString& strText);
    // The title (before the first "@", only when one follows) and the body parts.
    static void SplitTipText(const CString& strText, CString& strTitle, std::vector<CString>& body);

    virtual void CreateFonts();
    virtual void DeleteFonts();
    // Lines of the text that fit the width in the DC's font; the number of lines.
    virtual int WrapText(CDC* pDC, const CString& strText, int nWidth, std::vector<CString>& lines);
    virtual void FrameRegion(CDC* pDC);

protected:
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnPaint() override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Where the screen and the cursor are; tests put their own.
    virtual CPoint GetCursorScreenPos() const;
    virtual CRect GetDesktopRect() const;
    // The window that a screen point is over, by the window system.
    virtual HWND WindowFromScreenPoint(CPoint pt) const;
    // A tip of the owner's canvas for the window at the point (client coordinates).
    virtual BOOL QueryOwnerTip(HWND hTool, CPoint ptClient, CFOToolTipInfo& tip);

private:
    void ShowTip();
    void EndHide();
    void StartShow(BOOL bDelayed);
    void DrawTipText(CDC* pDC);
    BOOL IsCursorOverTip() const;

    CWnd* m_pOwner = nullptr;
    CPoint m_ptLastMouse{-1, -1};
    CFOToolTipInfo m_tip, m_pendingTip;
    HWND m_hTool = nullptr, m_hPendingTool = nullptr;
    int m_nState = kHidden;
    BOOL m_bShowWaiting = FALSE, m_bWaitingDelayed = FALSE;
    BYTE m_nShownTransparency = 0;
    CFont* m_pTitleFont = nullptr;
    CFont* m_pBodyFont = nullptr;
    COLORREF m_crFill1, m_crFill2;
    CBrush* m_pFrameBrush = nullptr;
    int m_nFrameWidth = 1, m_nFrameHeight = 1;
    int m_nShadowX = 4, m_nShadowY = 4, m_nDarkness = 50;
    BOOL m_bBlur = TRUE;
    int m_nBlurWidth = 7, m_nBlurHeight = 7;
    int m_nAutoPop = 5000, m_nInitial = 500;
    int m_nDefFill = 0, m_nDefDirection = 16, m_nDefBehaviour = 0;
    BYTE m_nDefTransparency = 0;
    std::array<int, 9> m_metrics{};
    CRgn* m_pRegion = nullptr;
    std::unique_ptr<QImage> m_pBalloon;     // the filled body and tail
    std::unique_ptr<QImage> m_pBackground;  // the screen behind the window, from the first paint
    CRect m_rcWindow, m_rcBody, m_rcText;
};

class CFOViewCore;
class CFOToolBoxItem;

// The drop target of a canvas: hands the drag to the canvas core and runs the auto-scroll
// timer while the cursor is in the band along the window's edges.
class CFOViewDropTarget : public COleDropTarget {
public:
    static constexpr UINT_PTR kScrollTimer = 9092;
    static constexpr UINT kScrollElapse = 80;
    static constexpr int kEdgeBand = 20;
    static constexpr int kOuterMargin = 10;

    CFOViewDropTarget() = default;
    // Keeps the core and registers its canvas window.
    BOOL RegisterWnd(CFOViewCore* pCore);
    CFOViewCore* GetCore() const { return m_pCore; }
    BOOL IsScrollTimerOn() const { return m_bScrollTimer; }
    BOOL HasLeftWindow() const { return m_bLeftWindow; }

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // The default effect when the core took the drop, else DROPEFFECT_NONE.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);

protected:
    // The timer on the canvas window; the id SetTimer answered.
    virtual UINT_PTR StartScrollTimer(CWnd* pCanvas);
    virtual BOOL StopScrollTimer(CWnd* pCanvas);

private:
    CWnd* CanvasWnd() const;

    CFOViewCore* m_pCore = nullptr;
    BOOL m_bScrollTimer = FALSE;
    BOOL m_bLeftWindow = FALSE;
};

// Reads a toolbox item payload offered by a drag or the clipboard into the item: 1 when the
// format was there and read whole; 0 (the item untouched, the reason logged) otherwise.
int FOLoadToolBoxItemFromData(CFOToolBoxItem* pItem, COleDataObject* pDataObject);

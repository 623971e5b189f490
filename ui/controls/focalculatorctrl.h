#pragma once
// A four-function calculator window: a display strip over 23 keys, worked with the mouse or the
// keyboard. The pop-up form hands its result text to its owner window (message 1437).
#include "coll.h"
#include "ctlclass.h"
#include "gdiobj.h"
#include "imagelist.h"
#include "wnd.h"

class CFOCalcKey;

// The result text of a calculator pop-up to its owner (lParam: a null-terminated UTF-16 text).
inline constexpr UINT FO_WM_CALC_RESULT = 1437;

class CFOPCalculatorCtrl : public CWnd {
    DECLARE_DYNAMIC(CFOPCalculatorCtrl)
public:
    // Style bits of the calculator's own: a 3-D border, an etched line over the display, and
    // closing once the result is confirmed.
    enum : DWORD { kStyleBorder = 0x1, kStyleEtched = 0x2, kStyleCloseOnEnter = 0x10 };
    enum : int { kFlagPressing = 0x1, kFlagValueSet = 0x4, kFlagError = 0x8 };
    enum : int { kOpNone = 0, kOpMultiply = 1, kOpAdd = 2, kOpSubtract = 3, kOpDivide = 4 };

    CFOPCalculatorCtrl();
    ~CFOPCalculatorCtrl() override;

    virtual void CreateKeys(CWnd* pParent);
    virtual void CreateDisplayFont(CWnd* pParent);
    // Runs the command of a key id; 0 for ids without one.
    virtual int OnKeyCommand(int nId);
    virtual CString GetDecimalSeparator();
    virtual void DrawDisplayBand(CDC* pDC, const CRect& rect);
    virtual UINT GetClassStyle() { return 0; }
    virtual void Draw(CDC* pDC);

    // Shows the value; typing a digit replaces it, an operator key uses it.
    void Open(double dValue);
    // Opens at the anchor (screen pixels): under it, or above it near the work area's bottom.
    BOOL Create(DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, LPVOID lpParam = nullptr);
    BOOL CreatePopup(DWORD dwExStyle, DWORD dwStyle, const RECT& rcAnchor, CWnd* pParent, LPVOID lpParam);
    BOOL CreateCalculatorWindow(DWORD dwExStyle, DWORD dwStyle, int x, int y, CWnd* pParent, UINT nId,
                                LPVOID lpParam);
    // The client size the keys and the display need.
    CSize Layout(DWORD dwStyle);
    void Reset();

    // The owner that hears of results (the window that opened the calculator).
    void SetOwner(CWnd* pOwner) { m_pOwnerWnd = pOwner; }
    CWnd* GetOwner() const { return m_pOwnerWnd; }
    // What the display shows: "Calc error", or the entry with its separator.
    CString GetDisplayText();
    const CString& GetEntry() const { return m_strEntry; }
    BOOL IsError() const { return (m_nState & kFlagError) != 0; }
    double GetAccumulator() const { return m_dAccumulator; }
    int GetPendingOperator() const { return m_nPendingOp; }
    int GetCapacity() const { return m_nCapacity; }
    int GetKeyCount() const { return static_cast<int>(m_keys.GetSize()); }
    CFOCalcKey* GetKey(int nIndex) const;
    // The index of the key under the client point, -1 for none.
    int KeyFromPoint(CPoint point) const;
    const CRect& GetDisplayRect() const { return m_rcDisplay; }
    // The index of the first key (table order) the character or the virtual key presses.
    int FindKeyByChar(UINT nChar) const;
    int FindKeyByVirtualKey(UINT nChar) const;
    void PressKey(int nIndex);

protected:
    int AppendDigit(int nId);
    int AppendSeparator();
    int Backspace();
    int ApplyOperator(int nId);
    int ClearAll();
    int ClearEntry();
    // Refuses (with a beep) a digit the display or the decimals could not take.
    BOOL CanAppendDigit();
    CString FormatNumber(int nDecimals);
    void FormatValue();
    void ComputeCapacity();
    void DrawDisplay(CDC* pDC);
    void DrawShadow(CDC* pDC);
    void InvalidateDisplay();
    void DrawKey(int nIndex, BOOL bPressed);
    TCHAR SeparatorChar() const { return m_strSeparator.IsEmpty() ? u'.' : m_strSeparator[0]; }

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnCancelMode() override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    CRect m_rcShadow;
    CRect m_rcDisplay;
    CString m_strEntry;
    CString m_strSeparator;
    CFont m_fontKeys;
    CFont m_fontDisplay;
    int m_nState = 0;
    double m_dAccumulator = 0.0;
    int m_nPendingOp = kOpNone;
    CImageList m_images;
    int m_bNewEntry = 1;
    int m_nMaxDecimals = 15;
    int m_nCapacity = 15;
    CBitmap* m_pEnterBitmap = nullptr;
    int m_nKeyWidth = 0;
    int m_nKeyHeight = 0;
    int m_nTopMargin = 2;
    int m_nLeftMargin = 2;
    int m_nVertGap = 3;
    int m_nHorzGap = 3;
    int m_nPressedKey = -1;
    int m_bShadow = 0;
    CObArray m_keys;
    DWORD m_dwCalcStyle = 0;
    CWnd* m_pOwnerWnd = nullptr;
    bool m_bTrackingLeave = false;
};

class CFOPCalculatorPopupCtrl : public CFOPCalculatorCtrl {
    DECLARE_DYNAMIC(CFOPCalculatorPopupCtrl)
public:
    CFOPCalculatorPopupCtrl();
    // Sends the result to the owner, with "." as its decimal point; nothing in error state.
    virtual void NotifyOwner();
    int OnKeyCommand(int nId) override;
    UINT GetClassStyle() override { return CS_SAVEBITS; }
    // The window deletes this object when it is destroyed.
    int m_bAutoDelete = 0;

protected:
    void PostNcDestroy() override;
    void OnDestroy() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
};

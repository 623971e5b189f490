#pragma once
// Completion for an edit control: as the user types, the candidates that begin with the text
// (ignoring case) are listed, sorted, in a thin-framed list under the control that takes no
// activation; arrows, page keys, Home and End walk the list and copy the chosen candidate into
// the control, a click takes one. The control's parent hears of every text change (message
// 2224, wParam 0x400) and of every completion copied in (0x100); lParam is the control's id.
#include "controls.h"
#include "coll.h"
#include "scrollbar.h"

#include <vector>

class CFOPathAutoEdit;
class QWidget;

inline constexpr UINT FO_WM_AUTOCOMPLETE = 0x08B0;
inline constexpr WPARAM FO_AUTOCOMPLETE_CHANGED = 0x400;
inline constexpr WPARAM FO_AUTOCOMPLETE_CHOSEN = 0x100;

class CFOAutoCompleteListWnd : public CWnd {
public:
    CFOAutoCompleteListWnd() = default;
    ~CFOAutoCompleteListWnd() override;

    // Creates the scroll bar, remembers the owner and measures the rows ("Hg" + 6).
    BOOL Attach(CFOPathAutoEdit* pOwner);
    void AddCandidate(const CString& strText);
    // Lists the candidates that begin with the text: -1 (hidden) without an owner or for an
    // empty text, 1 (hidden) when nothing matches, else 0 with the list shown under the control:
    // one row per match up to 8 rows.
    int ShowMatches(const CString& strText);
    // The selected match, or the first for none; "" without matches.
    CString CurrentItemText() const;
    // Moves the selection for the key (wrapping for Up and Down) and answers the new text.
    CString Navigate(UINT nKey);
    // Scrolls one row at a time until the match is in view; TRUE when it scrolled.
    BOOL EnsureVisible(int nIndex, BOOL bAnimate);
    // Hides the list, stops the timer, clears the selection and scrolls back to the top.
    void HideList();
    // The owner's parent window moved or changed size since the list was shown: hide.
    void CheckOwnerFrame();
    // A click on a row takes its match into the control (the list hides shortly after).
    void ChooseRowAt(const CPoint& point);

    BOOL IsListVisible() const;
    int GetMatchCount() const { return static_cast<int>(m_arMatches.GetSize()); }
    CString GetMatch(int nIndex) const { return m_arMatches.GetAt(nIndex); }
    int GetSelection() const { return m_nSelected; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetItemHeight() const { return m_nItemHeight; }
    int GetPageSize() const { return m_nPageSize; }
    BOOL IsScrollBarShown() const;
    // The size the user gave the list with its grip (empty until then); the list keeps it.
    CRect GetUserRect() const { return m_rcUser; }
    QWidget* GetSizeGrip() const { return m_pGrip; }
    // The grip was pressed: the sizes that follow are the user's.
    void BeginUserSizing();

    static constexpr UINT kFrameTimerId = 10;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    void OnPaint() override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void UpdateScrollInfo();
    // The scroll bar along the right edge and the size grip in the bottom-right corner.
    void PositionScrollBar();
    // The least size the grip may give: the control's width by three scroll-bar heights, or
    // the height of every match when they all fit in less.
    void UpdateMinimumSize();
    // The client area inside the frame: where the rows, the scroll bar and the grip lie.
    CRect RowsRect() const;
    int RowAt(const CPoint& point) const;
    CRect OwnerFrameRect() const;

    CString m_strItem;
    TCHAR m_chPrefix = 0;
    int m_nMatchFlags = 0;
    CStringArray m_arCandidates;
    // The candidates in upper case, compared with the typed text.
    std::vector<CString> m_upperCandidates;
    CStringArray m_arMatches;
    CScrollBar m_scroll;
    CFOPathAutoEdit* m_pOwner = nullptr;
    CRect m_rcUser{0, 0, 0, 0};
    CRect m_rcOwnerFrame{0, 0, 0, 0};
    UINT_PTR m_nTimer = 0;
    int m_nFirstVisible = 0;
    int m_nCount = 0;
    int m_nItemHeight = 26;
    int m_nPageSize = 0;
    int m_nSelected = -1;
    QWidget* m_pGrip = nullptr;
    bool m_bUserSizing = false;
    // Counts the showings and clicks: the hide a click delays is void once the list shows again.
    int m_nHideTicket = 0;
};

// Completion attached to an edit window (or a combo box's edit).
class CFOPathAutoEdit {
public:
    CFOPathAutoEdit() = default;
    virtual ~CFOPathAutoEdit();
    CFOPathAutoEdit(const CFOPathAutoEdit&) = delete;
    CFOPathAutoEdit& operator=(const CFOPathAutoEdit&) = delete;

    // Once the control exists: creates the hidden list and reads the control's kind (an edit,
    // a combo box); other windows get no completion.
    void AttachAutoComplete(CWnd* pControl);
    // Appends a candidate once attached.
    void AddCandidate(const CString& strText);
    // Return and Escape hide the list and are always taken; the walking keys copy a match while
    // the list shows; other keys are not handled (FALSE).
    virtual BOOL HandleKey(UINT nKey, BOOL bFromList = FALSE);
    // The control's text changed: list the matches (unless the change is ours), tell the parent.
    void OnControlTextChanged();
    // The list's click: the chosen match into the control.
    void OnListChosen();
    // The control lost the focus: the list hides.
    void OnControlKillFocus();

    int GetControlKind() const { return m_nKind; }
    CWnd* GetControl() const { return m_pControl; }
    CFOAutoCompleteListWnd& GetList() { return m_list; }

    // Edit wrappers acting on an edit control only.
    int GetModify() const;
    void SetModify(BOOL bModified);
    void SetSelAndScroll(int nStart, int nEnd, BOOL bNoScroll);
    int LineFromChar(int nIndex) const;
    int GetLineCount() const;
    void ReplaceSel(LPCTSTR lpszText);
    UINT GetLimitText() const;

private:
    CEdit* EditOf() const;
    void SetControlText(const CString& strText);
    void NotifyParent(WPARAM wParam);

    CFOAutoCompleteListWnd m_list;
    CString m_strText;
    int m_nMode = 0x1;
    int m_bBusy = 0;
    int m_nKind = -1;
    CWnd* m_pComboEdit = nullptr;
    CWnd* m_pControl = nullptr;
};

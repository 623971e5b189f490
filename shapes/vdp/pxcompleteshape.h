#pragma once
// The auto-complete field: an edit box that carries completion texts. While its value is edited
// in place, the candidates that begin with the typed text are offered in a list under the editor.
#include "coll.h"
#include "forms/foeditboxshape.h"
#include "shape/fopagehooks.h"

#include <vector>

// What the completion list of an editor does, without its window: the matches of the typed
// text, the rows shown, the selection the keys move, and the notices the editor's parent gets
// (message 2224; 1024 for a change of the text, 256 for a candidate copied in).
class PXCompletionModel {
public:
    static constexpr UINT kNotice = 0x08B0;
    static constexpr WPARAM kTextChanged = 0x400;
    static constexpr WPARAM kChosen = 0x100;
    static constexpr int kMaxRows = 8;

    void AddCandidate(const CString& strText);
    void ClearCandidates();
    // The candidates that begin with the whole text (ignoring case), sorted ignoring case; the
    // list shows when there is one. An empty text hides it.
    void SetText(const CString& strText);
    // Up, Down, Page Up, Page Down, Home and End move the selection while the list shows and
    // copy its candidate into the text; Enter and Escape hide the list. FALSE for other keys.
    BOOL HandleKey(UINT nKey);

    BOOL IsListVisible() const { return m_bVisible; }
    const std::vector<CString>& GetMatches() const { return m_matches; }
    int GetVisibleRows() const;
    int GetSelection() const { return m_nSelected; }
    const CString& GetText() const { return m_strText; }
    BOOL IsModified() const { return m_bModified; }
    // The wParam of every notice so far, in order.
    const std::vector<WPARAM>& GetNotices() const { return m_notices; }

private:
    std::vector<CString> m_candidates;
    std::vector<CString> m_matches;
    CString m_strText;
    int m_nSelected = -1;
    BOOL m_bVisible = FALSE;
    BOOL m_bModified = FALSE;
    std::vector<WPARAM> m_notices;
};

class CPXCompleteShape : public CFOEditBoxShape, public FOCompletionSource {
    DECLARE_SERIAL(CPXCompleteShape)
public:
    static constexpr int kTypeId = 628;
    static constexpr int kFormat = 1;

    CPXCompleteShape();
    // The edit box's copy and the candidates; the grow-to-text flag starts off.
    CPXCompleteShape(const CPXCompleteShape& other);
    CPXCompleteShape& operator=(const CPXCompleteShape&) = delete;

    CFODrawShape* Copy() const override;
    // The edit box's record, then the grow-to-text flag, the format (1), the candidate count
    // and the candidates. Reading replaces the candidates; a count beyond the bytes left fails.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The completing editor, filled with the candidates; TRUE when one is open already.
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    // Grows by the shape's own grow-to-text flag.
    void FitHeightToText(CDC* pDC) override;

    int GetCompletionCount() override { return static_cast<int>(m_arCandidates.GetSize()); }
    CString GetCompletionAt(int nIndex) override { return m_arCandidates.GetAt(nIndex); }
    // A model of the editor's list holding the candidates.
    void FillCompletion(PXCompletionModel& model) const;

    CStringArray m_arCandidates;
    int m_bGrowToText = FALSE;
};

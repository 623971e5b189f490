/*
 * Gives an edit box a stored list of completion texts and works out which of them match what is
 * typed. The shape keeps the texts and writes them to the archive; FillCompletion hands them to a
 * model, whose SetText builds the matches and whose HandleKey then moves through them. Matches are
 * computed in SetText alone, so candidates changed later take effect at its next call.
 */
#include "vdp/pxcompleteshape.h"

#include "archive.h"
#include "exception.h"
#include "shape/fodrawshape.h"
#include "uitypes.h"
#include "vdp/pxvdpsupport.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPXCompleteShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)

// ---- Completion model

void PXCompletionModel::AddCandidate(const CString& strText) { m_candidates.push_back(strText); }

void PXCompletionModel::ClearCandidates() { m_candidates.clear(); }

// The old matches and selection go first, so an empty text leaves nothing to show. The change
// notice is queued even when the text is empty or the same as before.
void PXCompletionModel::SetText(const CString& strText)
{
    m_strText = strText;
    m_matches.clear();
    m_nSelected = -1;
    m_notices.push_back(kTextChanged);
    if (!strText.IsEmpty()) {
        CString strTyped(strText);
        strTyped.MakeUpper();
        for (const CString& strCandidate : m_candidates) {
            CString strUpper(strCandidate);
            strUpper.MakeUpper();
            // A candidate shorter than the typed text fails here, since Left then returns the
            // whole candidate.
            if (strUpper.Left(strTyped.GetLength()) == strTyped)
                m_matches.push_back(strCandidate);
        }
        // The stable sort keeps texts that differ in case alone in the order they were added.
        std::stable_sort(m_matches.begin(), m_matches.end(),
                         [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    }
    m_bVisible = !m_matches.empty();
}

int PXCompletionModel::GetVisibleRows() const
{
    return m_bVisible ? std::min(kMaxRows, static_cast<int>(m_matches.size())) : 0;
}

// A move replaces the text but not the matches, so further keys walk the same list. Enter and
// Escape return TRUE even when the list is hidden.
BOOL PXCompletionModel::HandleKey(UINT nKey)
{
    if (nKey == VK_RETURN || nKey == VK_ESCAPE) {
        m_bVisible = FALSE;
        m_nSelected = -1;
        return TRUE;
    }
    if (!m_bVisible)
        return FALSE;
    const int n = static_cast<int>(m_matches.size());
    int i = m_nSelected;
    switch (nKey) {
    case VK_DOWN: i = i < 0 ? 0 : std::min(i + 1, n - 1); break;
    case VK_UP: i = i <= 0 ? 0 : i - 1; break;
    // With 20 matches and no selection, Page Down goes to index 8, then 16, then 19, the last one.
    case VK_NEXT: i = std::min(std::max(i, 0) + kMaxRows, n - 1); break;
    case VK_PRIOR: i = std::max(std::max(i, 0) - kMaxRows, 0); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = n - 1; break;
    default: return FALSE;
    }
    m_nSelected = i;
    // The index is in range: a visible list has at least one match, and the cases above keep i
    // between 0 and n - 1.
    m_strText = m_matches[static_cast<std::size_t>(i)];
    m_bModified = TRUE;
    m_notices.push_back(kChosen);
    return TRUE;
}

// ---- The shape

CPXCompleteShape::CPXCompleteShape() { SetShapeType(kTypeId); }

// A copy (duplicate, page copy) keeps the stored grow-to-text flag as well as the candidates.
CPXCompleteShape::CPXCompleteShape(const CPXCompleteShape& other)
    : CFOEditBoxShape(other), m_bGrowToText(other.m_bGrowToText)
{
    m_arCandidates.Copy(other.m_arCandidates);
}

CFODrawShape* CPXCompleteShape::Copy() const { return new CPXCompleteShape(*this); }

void CPXCompleteShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bGrowToText) << static_cast<LONG>(kFormat)
           << static_cast<LONG>(m_arCandidates.GetSize());
        for (INT_PTR i = 0; i < m_arCandidates.GetSize(); ++i)
            ar << m_arCandidates[i];
        return;
    }
    LONG bGrow = 0, nFormat = 0, nCount = 0;
    ar >> bGrow >> nFormat >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, CString(), u"candidate count");
    // Every candidate takes at least its length byte.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 1);
    CStringArray arRead;
    for (LONG i = 0; i < nCount; ++i) {
        CString str;
        ar >> str;
        arRead.Add(str);
    }
    // The members change last, so a read that throws leaves the flag and the old candidates in
    // place.
    m_bGrowToText = bGrow;
    m_arCandidates.Copy(arRead);
}

void CPXCompleteShape::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFOEditBoxShape::Create(rect, strCaption);
}

BOOL CPXCompleteShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    // The completing editor takes the candidates of the shape when it is created.
    CFOInplaceControl* pControl =
        hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl("CFOCompleteInplaceEdit", this) : nullptr;
    if (!pControl)
        return FALSE;
    m_pControl = pControl;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    return pControl->Create(pParent, dwStyle | FO_ES_WANTRETURN, CRect(0, 0, 0, 0), FO_ID_EDITBOX_EDITOR);
}

// The base runs with m_bAutoGrow replaced by the shape's own flag; the edit box's setting is put
// back afterwards.
void CPXCompleteShape::FitHeightToText(CDC* pDC)
{
    const int bSaved = m_bAutoGrow;
    m_bAutoGrow = m_bGrowToText;
    CFOEditBoxShape::FitHeightToText(pDC);
    m_bAutoGrow = bSaved;
}

void CPXCompleteShape::FillCompletion(PXCompletionModel& model) const
{
    model.ClearCandidates();
    for (INT_PTR i = 0; i < m_arCandidates.GetSize(); ++i)
        model.AddCandidate(m_arCandidates[i]);
}

/*
 * Beginning a drag fills the two cursor handles that GiveFeedback later passes to SetCursor, so
 * both are loaded before the base class starts; they share one cursor id and are loaded once per
 * object.
 */
#include "palette/fodropsources.h"

#include "controls/fowindowservices.h"
#include "wnd.h"

BOOL CFODropSourceBase::OnBeginDrag(CWnd* pWnd)
{
    FORegisterWindowPictures();
    if (!m_hMoveCursor)
        m_hMoveCursor = AfxLoadCursor(m_nCursorId, FALSE);
    if (!m_hCopyCursor)
        m_hCopyCursor = AfxLoadCursor(m_nCursorId, FALSE);
    return COleDropSource::OnBeginDrag(pWnd);
}

SCODE CFODropSourceBase::GiveFeedback(DROPEFFECT dropEffect)
{
    if (dropEffect == DROPEFFECT_COPY) {
        ::SetCursor(m_hCopyCursor);
        return S_OK;
    }
    if (dropEffect == DROPEFFECT_MOVE) {
        ::SetCursor(m_hMoveCursor);
        return S_OK;
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
}

#pragma once
// A small edit window a host opens over one of its labels to rename it in place. It tells the
// host, by a synchronous message to its parent, when the edit ends and whether the text is
// taken; the host reads the text, destroys the window and deletes the editor.
#include "controls.h"

// Both with wParam 0 and lParam 0.
constexpr UINT WM_FOP_LABELEDIT_END = 1329;     // the host takes the text
constexpr UINT WM_FOP_LABELEDIT_CANCEL = 1330;  // the host keeps its label
constexpr UINT FO_LABELEDIT_ID = 23633;

class CFOLabelEdit : public CEdit {
    DECLARE_DYNAMIC(CFOLabelEdit)
public:
    // Creates the edit window at once, a child of the parent with id 23633. The window stays
    // null when the parent has none.
    CFOLabelEdit(CWnd* pParent, const CRect& rect, DWORD dwStyle);
    ~CFOLabelEdit() override;

    // Enter and Escape key-downs end the edit before dialog or accelerator handling.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // All keys are wanted in a dialog. Losing the focus takes the typed text: the host is told
    // after the edit's own handling, as the last thing, since it may delete the editor then.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // The key-ups of Enter and Escape are swallowed.
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void NotifyHost(UINT nMessage);
};

#pragma once
// The controls library's drawn buttons. A dialog's push button taken over with SubclassDlgItem
// keeps its id and still sends its click; from then on the library draws its face by state
// (normal, hot under the mouse, pressed, disabled) with a focus frame. The ribbon button shows
// an icon left of its caption.
#include "controls.h"

class CRQWButton : public CButton {
    DECLARE_DYNAMIC(CRQWButton)
public:
    enum DrawState { stateNormal = 0, stateHot = 1, statePressed = 2, stateDisabled = 3 };

    CRQWButton();
    ~CRQWButton() override;

    // Takes over the dialog's button and draws it from then on.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // The state the face is drawn in now.
    DrawState GetDrawState() const;
    // The face colour of a state.
    static COLORREF GetFaceColor(DrawState nState);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    // The icon drawn left of the caption (null: none) and its size in pixels.
    HICON m_hIcon = nullptr;
    int m_nIconSize = 0;

private:
    void InstallFace();
    class QObject* m_pFace = nullptr;
    bool m_bHot = false;
    friend class RqwButtonFace;
};

class CRQWRibbonButton : public CRQWButton {
    DECLARE_DYNAMIC(CRQWRibbonButton)
public:
    // An icon of nSize x nSize pixels from the resource nIconID (nIconID2 is a second state's
    // icon, 0 for none); bRedraw repaints at once.
    void SetIcon(int nSize, UINT nIconID, UINT nIconID2, BOOL bRedraw);
    UINT GetIconID() const { return m_nIconID; }
    int GetIconSize() const { return m_nIconSize; }

private:
    UINT m_nIconID = 0;
    UINT m_nIconID2 = 0;
};

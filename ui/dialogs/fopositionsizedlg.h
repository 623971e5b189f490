#pragma once
// The "Position and Size" dialog: the selection's left, top, width and height in the page's
// unit and a rotation angle set by dragging the needle of a dial, shown in a read-only edit.
#include "controls/centereddialog.h"
#include "core/fopropdialogrunner.h"

class CDC;
class CFODataModel;

// The dial: 0 degrees points right, 90 up, 180 left, 270 down. Its parent gets WM_USER + 5 with
// the dial's id when the user moved the needle.
class CFOAngleDialWnd : public CWnd {
public:
    static constexpr UINT kMovedMessage = WM_USER + 5;

    // Takes the place of the dialog's item: a static paints itself and lets the mouse through
    // to the dialog, so the dial stands there as a window of its own with the item's id, place
    // and state.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    void SetBuddy(CWnd* pBuddy) { m_pBuddy = pBuddy; }
    // Values below 0 get 360 added until they are not; the needle follows with bRedraw.
    void SetAngle(double dAngle, BOOL bRedraw);
    double GetAngle() const { return m_dAngle; }
    void EnableDial(BOOL bEnable);
    // The angle truncated, empty below 0.
    CString GetAngleText() const;
    void UpdateBuddyText();
    // The whole degrees 0-359 the needle shows for the angle, -1 when it shows none.
    static int NeedleAngle(double dAngle);
    // The point at the angle on the circle of radius r about the centre, rounded.
    static CPoint PointAt(CPoint ptCentre, double dRadius, double dDegrees);
    // The dial for a client area of the size.
    void Draw(CDC* pDC, const CRect& rcClient);

    COLORREF m_crFace = 0;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void NotifyParent();

    CPoint m_ptCentre;
    BOOL m_bTracking = FALSE;
    double m_dAngle = 0;
    CWnd* m_pBuddy = nullptr;
};

// The read-only edit of the angle: a text that starts with a digit turns the buddy dial.
class CFODigitEdit : public CEdit {
public:
    void SetBuddy(CFOAngleDialWnd* pDial) { m_pBuddy = pDial; }
    // The edit's text changed (by the program or the user).
    void OnTextChanged();

protected:
    CFOAngleDialWnd* m_pBuddy = nullptr;
};

class CFOPositionSizeDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 29174,
        kLeftID = 29015,
        kTopID = 29016,
        kWidthID = 29017,
        kHeightID = 29018,
        kAngleID = 29019,
        kDialID = 29020,
        kFirstUnitID = 29208,
        kLastUnitID = 29211,
    };

    explicit CFOPositionSizeDlg(CFODataModel* pModel, CWnd* pParent = nullptr);

    double m_dLeft = 0;
    double m_dTop = 0;
    double m_dHeight = 0;
    double m_dWidth = 0;
    int m_nAngle = 0;
    double m_dMinSize = 0;
    BOOL m_bTurns = TRUE;  // FALSE: the dial and its edit stay disabled at 0

    CFOAngleDialWnd& GetDial() { return m_dial; }
    CFODigitEdit& GetAngleEdit() { return m_editAngle; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

    CFODigitEdit m_editAngle;
    CFOAngleDialWnd m_dial;
    CFODataModel* m_pModel;
};


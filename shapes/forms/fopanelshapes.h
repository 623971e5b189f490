#pragma once
// Panels of a form: the filled static rectangle, the group frame, the titled list of text
// lines, the running-text marquee, and the cell of the grid shape.
#include "forms/foeditboxshape.h"
#include "forms/foformprops.h"

// A shape whose caption is part of its body: no label pass; while the caption is edited in
// place, the editor's text is drawn over the bounding rectangle.
template <class Base>
class FOInlineCaptionShape : public Base {
public:
    FOInlineCaptionShape() = default;
    FOInlineCaptionShape(const FOInlineCaptionShape& other) : Base(other) {}

    void OnDraw(CDC* pDC) override
    {
        if (!pDC || !this->IsVisible())
            return;
        if (this->m_bBoundsStale) {
            this->UpdateBounds();
            this->m_bBoundsStale = 0;
        }
        this->DrawShadowAndBody(pDC);
        if (this->GetInplaceEditor() && this->CanEditLabel()) {
            const BOOL bOutline = TRUE;
            this->CalcEditRect(pDC, BoundRectOf(this), this->GetDrawText(), &bOutline);
        }
        this->RestoreDrawDCAlias(pDC);
        this->OnDrawExtra(pDC);
    }
};

class CFOStaticRectShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOStaticRectShape)
public:
    static constexpr int kTypeId = 1;

    // Black, without caption.
    CFOStaticRectShape();
    CFOStaticRectShape(const CFOStaticRectShape& other);
    CFODrawShape* Copy() const override { return new CFOStaticRectShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
};

class CFOFrameShape : public FOInlineCaptionShape<CFODrawPortsShape> {
    DECLARE_SERIAL(CFOFrameShape)
public:
    static constexpr int kTypeId = 4;

    CFOFrameShape();
    CFOFrameShape(const CFOFrameShape& other);
    CFODrawShape* Copy() const override { return new CFOFrameShape(*this); }
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The etched border 10 below the top and the caption on a patch of the back colour.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void OnDrawShadow(CDC* pDC) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
};

class CFOMultiTextShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOMultiTextShape)
public:
    static constexpr int kTypeId = 246;
    // The line drawn as a separator (compared in upper case without blanks around it).
    static constexpr const TCHAR* kSeparatorLine = u"BRD_NEW";

    CFOMultiTextShape();
    // No canvas of the source.
    CFOMultiTextShape(const CFOMultiTextShape& other);
    CFOMultiTextShape& operator=(const CFOMultiTextShape&) = delete;
    CFODrawShape* Copy() const override { return new CFOMultiTextShape(*this); }
    // The ports record, the icon id and the icon size.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;

    // The title bar with the caption and icon, then the lines from the first to show.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }

    static BOOL IsSeparatorLine(const CString& strLine);
    int GetIconId() const { return m_nIconID; }
    void SetIconId(int nId) { m_nIconID = nId; }
    int GetIconSize() const { return m_nIconSize; }
    void SetIconSize(int nSize) { m_nIconSize = nSize; }

protected:
    int m_nIconID = 29189;
    int m_nIconSize = 16;
};

class CFOMarqueeShape : public FOInlineCaptionShape<CFODrawPortsShape> {
    DECLARE_SERIAL(CFOMarqueeShape)
public:
    static constexpr int kTypeId = 20;

    CFOMarqueeShape();
    // The interval only: a copy starts stopped at its first character.
    CFOMarqueeShape(const CFOMarqueeShape& other);
    CFOMarqueeShape& operator=(const CFOMarqueeShape&) = delete;
    // Stops a running timer.
    ~CFOMarqueeShape() override;
    CFODrawShape* Copy() const override { return new CFOMarqueeShape(*this); }
    // The ports record, then the interval.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;

    // Starts or stops the timer, then the sunken box and the text from the scroll position.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    // One character on, back to the first after the last; other timers go to the base.
    void OnTimer(UINT nTimerId) override;
    int StepAnimation() override;
    // Detaching from the canvas stops the timer.
    void SetView(FOCanvasHooks* pView) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }

    // Design mode stops the timer and goes back to the start; form mode runs it while the box
    // is at least 20 x 20 inside its frame.
    void UpdateTimer();

    int GetTimerId() const { return m_nTimerID; }
    int GetScrollPos() const { return m_nScrollPos; }
    int GetElapse() const { return m_nElapse; }
    void SetElapse(int nElapse) { m_nElapse = nElapse; }

protected:
    void StopRunningTimer();

    int m_nTimerID = -1;
    int m_nScrollPos = 0;
    int m_nElapse = 400;
};

class CFOGridCellObject : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOGridCellObject)
public:
    // No pen, no auto-grow.
    CFOGridCellObject();
    CFOGridCellObject(const CFOGridCellObject& other);
    CFODrawShape* Copy() const override { return new CFOGridCellObject(*this); }
    // The edit box's creation; the caption is the cell's value text too.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The edit box's record, then the value text.
    void Serialize(CArchive& ar) override;
    // The back colour and the text; no frame and no border lines.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
};

// Registers the panels for their type ids (done with the other form controls).
void FORegisterFormPanels();

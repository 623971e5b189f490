#pragma once
// Small marking shapes: the character boxes of a form field, the edge-notch code of 32 marks
// around a square, and the colour block and colour stroke chosen by colour rules.
#include "figures/foblockarrowshapes.h"
#include "coll.h"
#include "forms/foeditboxshape.h"
#include "property/fogdiobjects.h"

class FOIUnknown;

// A rectangle cut into equal boxes by vertical dividers; the box handle's x sets the box width
// and its y the lower end of the dividers.
class CPXAutoBoxShape : public CFOTrapezoidShape {
    DECLARE_SERIAL(CPXAutoBoxShape)
public:
    static constexpr int kTypeId = 622;

    CPXAutoBoxShape();
    CPXAutoBoxShape(const CPXAutoBoxShape& other) : CFOTrapezoidShape(other) {}
    CPXAutoBoxShape& operator=(const CPXAutoBoxShape&) = delete;

    CFODrawShape* Copy() const override;
    // The closed rectangle, the handle at a quarter of the bottom edge, the default ports.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDrawFlat(CDC* pDC) override { DrawBoxes(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawBoxes(pDC); }
    void DrawTrackPolygon(CDC* pDC) override { DrawBoxDividers(pDC); }
    // The handle snaps to a width that divides the rectangle evenly; its y never moves.
    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;

    void DrawBoxes(CDC* pDC);
    void DrawBoxDividers(CDC* pDC);
    // The handle in the shape's own coordinates.
    CPoint GetBoxHandle() const { return GetBaseAnchor(); }

private:
    // The snapped handle x for a handle moved to x in shape coordinates.
    LONG SnapHandleX(LONG x) const;
    // Dividers from the handle every step while left of the right end, mapped through the matrix.
    void DrawDividers(CDC* pDC, const POINT* pBase, CPoint ptHandle, const CRect& rcBoxes);
};

// The edge-notch code: the first 32 characters of the value mark half-discs clockwise around
// the square from its top-left corner, filled for "1", outlined otherwise.
class CPXYouZhenControl : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXYouZhenControl)
public:
    static constexpr int kTypeId = 630;

    CPXYouZhenControl();
    CPXYouZhenControl(const CPXYouZhenControl& other) : CFOEditBoxShape(other) {}
    CPXYouZhenControl& operator=(const CPXYouZhenControl&) = delete;

    CFODrawShape* Copy() const override;
    void OnDrawFlat(CDC* pDC) override { DrawNotches(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawNotches(pDC); }
    void DrawEditContent(CDC*) override {}
    void DrawCaptionText(CDC*, const CString&, const CRect&, UINT, const COLORREF*, const BOOL*,
                         const BOOL*) override
    {
    }

    void DrawNotches(CDC* pDC);
};

// Colour rules "#TAG#->RGB(r,g,b)": the texts as written and their parsed tags and colours.
struct PXColorRules {
    PXColorRules();
    // Replaces the texts and parses them; a rule without "->" or three numbers is skipped.
    void SetRules(const CStringArray& arRules);
    // The colour of the first rule whose tag is the whole value, else crDefault.
    COLORREF ColorFor(const CString& strValue, COLORREF crDefault) const;
    // The default colour, the rule count and the texts; reading parses them again.
    void Serialize(CArchive& ar, COLORREF& crDefault);

    CStringArray m_arRules;
    CStringArray m_arTags;
    CDWordArray m_arColors;
};

class CPXColorBlockShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXColorBlockShape)
public:
    static constexpr int kTypeId = 632;

    CPXColorBlockShape();
    CPXColorBlockShape(const CPXColorBlockShape& other);
    CPXColorBlockShape& operator=(const CPXColorBlockShape&) = delete;

    CFODrawShape* Copy() const override;
    // The edit box's record, the default colour, the rule count and the rule texts.
    void Serialize(CArchive& ar) override;
    void DrawEditContent(CDC* pDC) override { FillColorBlock(pDC); }

    void SetRules(const CStringArray& arRules) { m_rules.SetRules(arRules); }
    void FillColorBlock(CDC* pDC);

    COLORREF m_crDefault = RGB(255, 0, 0);
    PXColorRules m_rules;
};

// Keeps the colour rules and a font description and draws a blue "0" as high as the box.
class CPXColorStrokeShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXColorStrokeShape)
public:
    static constexpr int kTypeId = 641;

    CPXColorStrokeShape();
    CPXColorStrokeShape(const CPXColorStrokeShape& other);
    CPXColorStrokeShape& operator=(const CPXColorStrokeShape&) = delete;
    ~CPXColorStrokeShape() override;

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    void DrawEditContent(CDC* pDC) override { DrawStrokeText(pDC); }

    void SetRules(const CStringArray& arRules) { m_rules.SetRules(arRules); }
    void DrawStrokeText(CDC* pDC);

    FOPFontDesc m_fontDesc;
    FOIUnknown* m_pSpare = nullptr;
    COLORREF m_crDefault = RGB(255, 0, 0);
    PXColorRules m_rules;
};

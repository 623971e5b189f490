#pragma once
// Value labels: a numeric value held as text, shown boxed with the prefix and suffix of its
// display pattern (type 257) or as seven-segment digits of an instrument display (type 299).
#include "shape/fodrawportsshape.h"

// What both labels share: the value text, the pattern's prefix and suffix, the outline and
// bounds without a caption area, the stored form.
class CFOPValueLabelBase : public CFODrawPortsShape {
public:
    CFOPValueLabelBase();
    // The ports-shape state and the value text of the source; prefix and suffix start empty.
    CFOPValueLabelBase(const CFOPValueLabelBase& other);
    CFOPValueLabelBase& operator=(const CFOPValueLabelBase&) = delete;
    ~CFOPValueLabelBase() override;

    // The ports-shape part, then the value text; reading empties prefix and suffix.
    void Serialize(CArchive& ar) override;
    // Four corners from the top-left clockwise; the pattern becomes "####.##".
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The outline from the points; the bounding rectangle its extent grown by ExpandForLabel.
    void BuildOutlineArea(CFOArea* pArea) override;
    // As the draw shape's, without the 1 x 1 minimum, the track rectangle and the ports; the
    // bounding rectangle ends one unit larger.
    void UpdateBounds() override;
    void InitCustomValues() override;
    // The box shadow, only for a shown caption on a filled box.
    void OnDrawShadow(CDC* pDC) override;
    // The pattern while the page is in design mode, else the value as shown.
    CString GetDrawText() override;
    // atof of the value text in the C locale (0 when it is no number).
    double GetValue() override;
    // The value text becomes the value formatted "%.2f"; nothing is clamped.
    void ClampValue(double* pdValue) override;

    virtual void ReleaseBulletObjects() {}
    virtual void GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight);

    const CString& GetPatternPrefix() const { return m_strPatternPrefix; }
    const CString& GetPatternSuffix() const { return m_strPatternSuffix; }

protected:
    // The text shown outside design mode.
    virtual CString GetValueDisplay() { return m_strValueText; }
    CString GetPattern();

    CString m_strPatternPrefix;
    CString m_strPatternSuffix;
};

class CFOPSimpleLabelShape : public CFOPValueLabelBase {
    DECLARE_SERIAL(CFOPSimpleLabelShape)
public:
    static constexpr int kTypeId = 257;

    // Centred single-line bold green text on black, transparent, with frame handles.
    CFOPSimpleLabelShape();
    CFOPSimpleLabelShape(const CFOPSimpleLabelShape& other);
    CFOPSimpleLabelShape& operator=(const CFOPSimpleLabelShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOPSimpleLabelShape(*this); }
    // No caption area: the text lies inside the box.
    void ExpandForLabel(CRect& rect) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Shadow, fill and caption, no ports.
    void OnDraw(CDC* pDC) override;

    // Prefix + value text + suffix; a non-empty pattern cuts the prefix before its first '#'
    // and the suffix after its last one.
    CString FormatValueText();

protected:
    CString GetValueDisplay() override { return FormatValueText(); }
    void FillBody(CDC* pDC);
};

class CFOPHMILabelShape : public CFOPValueLabelBase {
    DECLARE_SERIAL(CFOPHMILabelShape)
public:
    static constexpr int kTypeId = 299;
    // Segment masks: bit 0x80 top, 0x40 upper right, 0x20 lower right, 0x10 bottom, 0x08 lower
    // left, 0x04 upper left, 0x02 middle; the point and the colon have their own codes.
    static constexpr int kPointMask = 256;
    static constexpr int kColonMask = 257;

    // Green segments of width 3 on black, no caption, no frame handles, not turnable.
    CFOPHMILabelShape();
    // Also the minimum digit count and the measured segment size.
    CFOPHMILabelShape(const CFOPHMILabelShape& other);
    CFOPHMILabelShape& operator=(const CFOPHMILabelShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOPHMILabelShape(*this); }
    // The outline, then the segments are measured again at the next paint.
    void BuildOutlineArea(CFOArea* pArea) override;
    void OnDrawFlat(CDC*) override {}
    void OnDraw3d(CDC*) override {}
    // The value text as seven-segment cells in the shape's pen; nothing else.
    void OnDraw(CDC* pDC) override;

    // One character cell at the x offset in the box.
    void DrawSegmentDigit(CDC* pDC, int nMask, int x, const CRect& rcBox);
    // The mask of a character, 0 for one without segments.
    static int GetSegmentMask(TCHAR ch);

    int GetMinDigits() const { return m_nMinDigits; }
    void SetMinDigits(int n) { m_nMinDigits = n; }
    BOOL IsSegmentsMeasured() const { return m_bSegmentsMeasured; }
    int GetSegmentLength() const { return m_nSegmentLength; }
    int GetSegmentUnit() const { return m_nSegmentUnit; }
    void SetSegmentSize(int nLength, int nUnit)
    {
        m_nSegmentLength = nLength;
        m_nSegmentUnit = nUnit;
        m_bSegmentsMeasured = TRUE;
    }

protected:
    BOOL m_bSegmentsMeasured = FALSE;
    int m_nSegmentLength = 0;
    int m_nSegmentUnit = 1;
    int m_nMinDigits = 3;
};

#pragma once
// Text turned into outlines once: a closed path whose outline is the glyph polygons of a text,
// with the settings it was made from (text, face, size, bold, italic) in a property object of
// its own. The outline is replaced only when those settings change.
#include "lines/fopathshape.h"

class CFOFontworkExtProp;

class CFOPFontworkShape : public CFOPathShape {
    FO_DECLARE_FIGURE(CFOPFontworkShape)
public:
    static constexpr int kTypeId = 214;
    // The closed path kind of a fontwork outline.
    static constexpr int kFontworkKind = 10;

    CFOPFontworkShape();
    CFOPFontworkShape(const CFOPFontworkShape& other) : CFOPathShape(other) {}

    // The path's creation, then the fontwork kind.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The outline emptied and copies of all the polygons appended; points and bounds are the
    // caller's to rebuild (through the geometry action it runs).
    virtual void SetTextPolygon(const FOPSimpleCompositePolygon& polygons);
    // The path's replacement; the rotation centre then lies where a reload puts it.
    int ReplacePolygon(const FOPSimpleCompositePolygon& polygons) override;
    // The settings object, or null.
    CFOFontworkExtProp* GetFontworkSettings();
};

// Makes type id 214 a shape of its class.
void FORegisterFontworkShape();

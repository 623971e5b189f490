#pragma once
// The mirror text: an edit-box shape whose bound value is drawn in the styling of the gradient
// text, mirrored upside down by default.
#include "forms/foeditboxshape.h"
#include "vdp/pxstyledtext.h"

class CPXTextMirrorShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXTextMirrorShape)
public:
    static constexpr int kTypeId = 644;

    CPXTextMirrorShape();
    // The edit-box part, then outline, outline width, mirror mode and the setting.
    CPXTextMirrorShape(const CPXTextMirrorShape& other);
    CPXTextMirrorShape& operator=(const CPXTextMirrorShape&) = delete;
    ~CPXTextMirrorShape() override;

    CFODrawShape* Copy() const override;
    // The edit box's record, then the styled text's.
    void Serialize(CArchive& ar) override;
    // The edit box fills the point polygon before it draws the content.
    void OnDrawFlat(CDC* pDC) override;
    // The sunken frame, the fill of the point polygon, then the text over both.
    void OnDraw3d(CDC* pDC) override;
    // The draw text styled in the bound rectangle, mirrored about its centre lines.
    void DrawEditContent(CDC* pDC) override;

    FOStyledText& Style() { return m_style; }

private:
    FOStyledText m_style;
    BOOL m_bHoldContent = FALSE;
};

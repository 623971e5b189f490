#pragma once
// The 39 arrow-end styles. Each class builds its own outline and draws its own body and tracking
// outline; the storage is the base's, so the class name in the class record tells the style.
#include "figures/fobaseendobject.h"

#define FO_DECLARE_ARROW_STYLE(class_name)         \
    class class_name : public CFOBaseEndObject {   \
        DECLARE_SERIAL(class_name)                 \
    public:                                        \
        class_name();                              \
        void BuildOutline() override;              \
        void FillOutline(CDC* pDC) override;       \
        void DrawOutline(CDC* pDC) override;       \
    };

FO_DECLARE_ARROW_STYLE(CFONormalArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyRTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidRTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyRectArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidRectArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyRoundArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidRoundArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEmptyFlagArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSolidFlagArrowObject)
FO_DECLARE_ARROW_STYLE(CFOCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFOXArrowObject)
FO_DECLARE_ARROW_STYLE(CFOBiCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFOTriCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFOAntennaArrowObject)
FO_DECLARE_ARROW_STYLE(CFOXAntennaArrowObject)
FO_DECLARE_ARROW_STYLE(CFOAntennaRoundArrowObject)
FO_DECLARE_ARROW_STYLE(CFOTRoundArrowObject)
FO_DECLARE_ARROW_STYLE(CFORoundCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFORoundBiCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFORounTriCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFORoundFlagArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundCrossObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundBiCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundTriCrossObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundFlagArrowObject)
FO_DECLARE_ARROW_STYLE(CFOBiTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSBiTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFONormalCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFOBiNormalCrossArrowObject)
FO_DECLARE_ARROW_STYLE(CFORounTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFORoundRTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOSRoundRTriArrowObject)
FO_DECLARE_ARROW_STYLE(CFOEArrowObject)
FO_DECLARE_ARROW_STYLE(CFOTArrowObject)

#undef FO_DECLARE_ARROW_STYLE

// The highest style number; 0 is no arrow.
constexpr int kFOArrowStyleCount = 39;

// A new object of the style's class (length 8, width 4); null for styles outside 1..39.
CFOBaseEndObject* FONewArrowObject(int nStyle);
// The class of a style; null outside 1..39.
const CRuntimeClass* FOGetArrowStyleClass(int nStyle);

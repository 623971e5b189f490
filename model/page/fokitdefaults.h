#pragma once
// The kit's process-wide default values: texts, masks, sizes and colours that its shapes,
// controls and page model start with. One value of each, shared by every user.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

namespace FOKitDefaults {

extern const char16_t kFontFace[];        // face of the kit's default font
extern const char16_t kDateMask[];        // date input mask of date fields
extern const char16_t kListItems[];       // initial items of combo and list boxes
extern const char16_t kMenuItems[];       // initial items of menu buttons
extern const char16_t kMultiTextLines[];  // initial lines of the multi-text shape
extern const char16_t kTelephoneMask[];
extern const char16_t kPostNumberMask[];
extern const char16_t kTabbedSample[];    // header of tab-separated titles, then one row a line
extern const char16_t kDateFormat[];      // grid cells' date display format
extern const char16_t kNullText[];        // what a grid cell shows for a null value
extern const char16_t kCaption[];
// The RTF document a new rich-edit shape starts with.
extern const char16_t kRichText[];

extern const CSize kSmallSize;
extern const CSize kMinFrameSize;
extern const CSize kMaxFrameSize;
extern const CRect kDefaultRect;

// Button shadow and face colours of the system, read once.
COLORREF ShadowColor();
COLORREF FaceColor();

}  // namespace FOKitDefaults

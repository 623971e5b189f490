/*
 * Holds the designer's fixed table of shape kinds and answers lookups on it by kind number, by
 * command and by toolbox page. The table is the single source: the lookups return pointers into
 * it, and the toolbox pages are derived from it once, on first use, together with the list from
 * DesignerTools. The family names tie rows to pages by their text, while the way of a row and its
 * command decide whether it gets a cell at all. Captions are taken from the tools first and from
 * the table second. Nothing here changes after it is built, so returned pointers and references
 * stay good while the program runs.
 */
#include "designerkinds.h"

#include "designercommands.h"

#include <algorithm>
#include <string_view>

namespace {

using W = DesignerKindWay;

// Rows must stay in ascending nType order without duplicates, because DesignerFindKind does a
// binary search on them; a row put in the wrong place can make itself or its neighbours
// unfindable. The numbers have gaps, so nType is not an index: kind 27 sits at index 24. A Placed
// row's command is ID_DS_KIND_BASE plus its own nType, so Diamond, kind 51, has ID_DS_KIND_BASE +
// 51. Drawn, Dialog and Owner rows carry a command of their own, and the Kept and Inner rows have
// 0, meaning that no command makes them.
const std::vector<DesignerKind> kKinds = {
    {1, u"Static Rectangle", u"Form controls", ID_DS_KIND_BASE + 1, W::Placed},
    {2, u"Static Text", u"Text", 41036, W::Drawn},
    {3, u"Edit Box", u"Form controls", ID_DS_KIND_BASE + 3, W::Placed},
    {4, u"Frame Control", u"Form controls", ID_DS_KIND_BASE + 4, W::Placed},
    {5, u"Button", u"Form controls", ID_DS_KIND_BASE + 5, W::Placed},
    {6, u"Check Box", u"Form controls", ID_DS_KIND_BASE + 6, W::Placed},
    {7, u"Radio Box", u"Form controls", ID_DS_KIND_BASE + 7, W::Placed},
    {8, u"Combo Box", u"Form controls", ID_DS_KIND_BASE + 8, W::Placed},
    {9, u"List Box", u"Form controls", ID_DS_KIND_BASE + 9, W::Placed},
    {10, u"Horizontal Scroll Bar", u"Form controls", ID_DS_KIND_BASE + 10, W::Placed},
    {11, u"Vertical Scroll Bar", u"Form controls", ID_DS_KIND_BASE + 11, W::Placed},
    {12, u"Spin Edit Box", u"Form controls", ID_DS_KIND_BASE + 12, W::Placed},
    {13, u"Progress Bar", u"Form controls", ID_DS_KIND_BASE + 13, W::Placed},
    {14, u"Slider", u"Form controls", ID_DS_KIND_BASE + 14, W::Placed},
    {15, u"List Control", u"Form controls", ID_DS_KIND_BASE + 15, W::Placed},
    {16, u"Tab Control", u"Form controls", ID_DS_KIND_BASE + 16, W::Placed},
    {17, u"Calendar", u"Form controls", ID_DS_KIND_BASE + 17, W::Placed},
    {18, u"Separator", u"Form controls", ID_DS_KIND_BASE + 18, W::Placed},
    {19, u"Round Button", u"Form controls", ID_DS_KIND_BASE + 19, W::Placed},
    {20, u"Marquee", u"Form controls", ID_DS_KIND_BASE + 20, W::Placed},
    {21, u"Edit With Button", u"Form controls", ID_DS_KIND_BASE + 21, W::Placed},
    {22, u"Image", u"Pictures", 41056, W::Drawn},
    {23, u"Ellipse", u"Figures", 41070, W::Drawn},
    {24, u"Line", u"Lines", 41082, W::Drawn},
    {27, u"Polygon", u"Lines", 41085, W::Drawn},
    {28, u"Bezier Line", u"Lines", 41086, W::Drawn},
    {29, u"Closed Bezier", u"Lines", 41093, W::Drawn},
    {30, u"Rectangle", u"Figures", 41095, W::Drawn},
    {32, u"Hyperlink", u"Form controls", 41039, W::Drawn},
    {33, u"Windows Metafile", u"Pictures", ID_DS_KIND_BASE + 33, W::Placed},
    {34, u"Composite Shape", u"Ports and sub-graphs", ID_DS_KIND_BASE + 34, W::Placed},
    {35, u"Enhanced Metafile", u"Pictures", ID_DS_KIND_BASE + 35, W::Placed},
    {37, u"Free Line", u"Lines", 41139, W::Drawn},
    {40, u"Round Rectangle", u"Figures", 41172, W::Drawn},
    {41, u"Dimension Line", u"Lines", 41173, W::Drawn},
    {42, u"Grid", u"Tables and barcodes", 41179, W::Drawn},
    {43, u"Mask Edit", u"Form controls", ID_DS_KIND_BASE + 43, W::Placed},
    {44, u"Password", u"Form controls", ID_DS_KIND_BASE + 44, W::Placed},
    {45, u"Tabbed Combo Box", u"Form controls", ID_DS_KIND_BASE + 45, W::Placed},
    {46, u"Date Time", u"Form controls", ID_DS_KIND_BASE + 46, W::Placed},
    {47, u"Arc", u"Lines", 41186, W::Drawn},
    {48, u"Pie", u"Lines", 41187, W::Drawn},
    {49, u"Chord", u"Lines", 41190, W::Drawn},
    {51, u"Diamond", u"Figures", ID_DS_KIND_BASE + 51, W::Placed},
    {52, u"Trapezoid", u"Figures", ID_DS_KIND_BASE + 52, W::Placed},
    {53, u"Parallelogram", u"Figures", ID_DS_KIND_BASE + 53, W::Placed},
    {54, u"Triangle", u"Figures", ID_DS_KIND_BASE + 54, W::Placed},
    {55, u"Right Triangle", u"Figures", ID_DS_KIND_BASE + 55, W::Placed},
    {56, u"Hexagon", u"Figures", ID_DS_KIND_BASE + 56, W::Placed},
    {57, u"Cross", u"Figures", ID_DS_KIND_BASE + 57, W::Placed},
    {58, u"Pentagon", u"Figures", ID_DS_KIND_BASE + 58, W::Placed},
    {59, u"Cube", u"Figures", ID_DS_KIND_BASE + 59, W::Placed},
    {60, u"Bevel", u"Figures", ID_DS_KIND_BASE + 60, W::Placed},
    {61, u"Corner", u"Figures", ID_DS_KIND_BASE + 61, W::Placed},
    {62, u"Right Arrow", u"Figures", ID_DS_KIND_BASE + 62, W::Placed},
    {63, u"Top Arrow", u"Figures", ID_DS_KIND_BASE + 63, W::Placed},
    {64, u"Left Right Arrow", u"Figures", ID_DS_KIND_BASE + 64, W::Placed},
    {65, u"Up Down Arrow", u"Figures", ID_DS_KIND_BASE + 65, W::Placed},
    {66, u"Quad Arrow", u"Figures", ID_DS_KIND_BASE + 66, W::Placed},
    {67, u"Left Right Up Arrow", u"Figures", ID_DS_KIND_BASE + 67, W::Placed},
    {68, u"Rectangle Callout Figure", u"Figures", ID_DS_KIND_BASE + 68, W::Placed},
    {69, u"Five Star", u"Figures", ID_DS_KIND_BASE + 69, W::Placed},
    {70, u"Can", u"Figures", ID_DS_KIND_BASE + 70, W::Placed},
    {71, u"Round Callout Figure", u"Figures", ID_DS_KIND_BASE + 71, W::Placed},
    {81, u"Arc 2", u"Lines", 41191, W::Drawn},
    {82, u"Drop Menu Edit", u"Form controls", ID_DS_KIND_BASE + 82, W::Placed},
    {83, u"Path", u"Lines", ID_DS_KIND_BASE + 83, W::Placed},
    {84, u"Caption", u"Text", 41230, W::Drawn},
    {85, u"Round Callout", u"Text", 41232, W::Drawn},
    {86, u"Rect Callout", u"Text", 41231, W::Drawn},
    {87, u"Cloud Callout", u"Text", 41233, W::Drawn},
    {89, u"Group", u"Ports and sub-graphs", 41028, W::Owner},
    {90, u"Port", u"Ports and sub-graphs", ID_DS_KIND_BASE + 90, W::Placed},
    {91, u"Link", u"Links", 41155, W::Drawn},
    {92, u"Up Right Link", u"Links", 41157, W::Drawn},
    {93, u"Corner Link", u"Links", 41156, W::Drawn},
    {94, u"Bezier Link", u"Links", 41158, W::Drawn},
    {201, u"Horizontal Dimension", u"Lines", 41234, W::Drawn},
    {202, u"Vertical Dimension", u"Lines", 41235, W::Drawn},
    {203, u"Radius Dimension", u"Lines", 41236, W::Drawn},
    {204, u"Extension Line", u"Lines", 41238, W::Drawn},
    {205, u"New Grid", u"Tables and barcodes", ID_DS_KIND_BASE + 205, W::Placed},
    {206, u"Number Edit", u"Form controls", ID_DS_KIND_BASE + 206, W::Placed},
    {207, u"Auto Font Text", u"Text", ID_DS_KIND_BASE + 207, W::Placed},
    {208, u"Turn Corner Link", u"Links", 41248, W::Drawn},
    {209, u"Break Center Link", u"Links", 41249, W::Drawn},
    {210, u"OLE Object", u"Pictures", 0, W::Kept},
    {211, u"Rich Text", u"Text", ID_DS_KIND_BASE + 211, W::Placed},
    {212, u"Ellipse 2", u"Figures", ID_DS_KIND_BASE + 212, W::Placed},
    {213, u"Anchor", u"Figures", ID_DS_KIND_BASE + 213, W::Placed},
    {214, u"Fontwork", u"Text", 41270, W::Dialog},
    {216, u"Calculator Edit", u"Form controls", ID_DS_KIND_BASE + 216, W::Placed},
    {217, u"Icon", u"Pictures", ID_DS_KIND_BASE + 217, W::Placed},
    {218, u"Bitmap", u"Pictures", ID_DS_KIND_BASE + 218, W::Placed},
    {219, u"Post Number", u"Form controls", ID_DS_KIND_BASE + 219, W::Placed},
    {220, u"Sub Process", u"Ports and sub-graphs", ID_DS_KIND_BASE + 220, W::Placed},
    {221, u"Single Arrow", u"Figures", ID_DS_KIND_BASE + 221, W::Placed},
    {222, u"Reverse Single Arrow", u"Figures", ID_DS_KIND_BASE + 222, W::Placed},
    {223, u"Double Arrow", u"Figures", ID_DS_KIND_BASE + 223, W::Placed},
    {224, u"Comm Arrow", u"Figures", ID_DS_KIND_BASE + 224, W::Placed},
    {225, u"Single Arrow Link", u"Links", ID_DS_KIND_BASE + 225, W::Placed},
    {226, u"Reverse Single Arrow Link", u"Links", ID_DS_KIND_BASE + 226, W::Placed},
    {227, u"Double Arrow Link", u"Links", ID_DS_KIND_BASE + 227, W::Placed},
    {228, u"Comm Link", u"Links", ID_DS_KIND_BASE + 228, W::Placed},
    {229, u"Octagon", u"Figures", ID_DS_KIND_BASE + 229, W::Placed},
    {230, u"Extension Link", u"Links", ID_DS_KIND_BASE + 230, W::Placed},
    {231, u"Extension Corner Link", u"Links", ID_DS_KIND_BASE + 231, W::Placed},
    {232, u"Spline Line", u"Lines", 41288, W::Drawn},
    {233, u"Curve Link", u"Links", ID_DS_KIND_BASE + 233, W::Placed},
    {234, u"Linear Link", u"Links", ID_DS_KIND_BASE + 234, W::Placed},
    {235, u"Simple Link", u"Links", ID_DS_KIND_BASE + 235, W::Placed},
    {236, u"Round Up Right Link", u"Links", ID_DS_KIND_BASE + 236, W::Placed},
    {237, u"Round Turn Corner Link", u"Links", 41297, W::Drawn},
    {238, u"Image List", u"Pictures", ID_DS_KIND_BASE + 238, W::Placed},
    {239, u"Table", u"Tables and barcodes", 41289, W::Dialog},
    {243, u"Spline Link", u"Links", 41296, W::Drawn},
    {244, u"Chart", u"Charts", ID_DS_KIND_BASE + 244, W::Placed},
    {245, u"New Style Date Time", u"Form controls", ID_DS_KIND_BASE + 245, W::Placed},
    {246, u"Multi Text", u"Text", ID_DS_KIND_BASE + 246, W::Placed},
    {247, u"New Sub Graph", u"Ports and sub-graphs", ID_DS_KIND_BASE + 247, W::Placed},
    {248, u"Bitmap Box", u"Pictures", ID_DS_KIND_BASE + 248, W::Placed},
    {249, u"Image List Box", u"Pictures", ID_DS_KIND_BASE + 249, W::Placed},
    {250, u"Arc Link", u"Links", 41299, W::Drawn},
    {251, u"Cloud", u"Figures", ID_DS_KIND_BASE + 251, W::Placed},
    {252, u"Label", u"Form controls", ID_DS_KIND_BASE + 252, W::Placed},
    {253, u"Anchor Line", u"Lines", ID_DS_KIND_BASE + 253, W::Placed},
    {254, u"Two Anchor Bezier Link", u"Links", ID_DS_KIND_BASE + 254, W::Placed},
    {255, u"Center Arrow Link", u"Links", ID_DS_KIND_BASE + 255, W::Placed},
    {257, u"Simple Label", u"Text", ID_DS_KIND_BASE + 257, W::Placed},
    {258, u"Frame", u"Figures", 41038, W::Drawn},
    {259, u"Vertical Dynamic Link", u"Links", ID_DS_KIND_BASE + 259, W::Placed},
    {260, u"Horizontal Dynamic Link", u"Links", ID_DS_KIND_BASE + 260, W::Placed},
    {261, u"Side Link", u"Links", ID_DS_KIND_BASE + 261, W::Placed},
    {262, u"New Link", u"Links", ID_DS_KIND_BASE + 262, W::Placed},
    {263, u"Sign Link", u"Links", ID_DS_KIND_BASE + 263, W::Placed},
    {264, u"Menu Button", u"Form controls", ID_DS_KIND_BASE + 264, W::Placed},
    {265, u"Bitmap Button", u"Form controls", ID_DS_KIND_BASE + 265, W::Placed},
    {267, u"Pipe", u"Lines", 41333, W::Drawn},
    {268, u"Pipe Link", u"Links", ID_DS_KIND_BASE + 268, W::Placed},
    {269, u"Liquid Line", u"Lines", ID_DS_KIND_BASE + 269, W::Placed},
    {270, u"Curved Link", u"Links", ID_DS_KIND_BASE + 270, W::Placed},
    {271, u"Liquid Link", u"Links", ID_DS_KIND_BASE + 271, W::Placed},
    {272, u"Auto Font Fill Text", u"Text", ID_DS_KIND_BASE + 272, W::Placed},
    {273, u"Closed Spline", u"Lines", ID_DS_KIND_BASE + 273, W::Placed},
    {283, u"Pin", u"Ports and sub-graphs", 0, W::Inner},
    {284, u"Water High", u"Figures", ID_DS_KIND_BASE + 284, W::Placed},
    {285, u"Move Path", u"Lines", ID_DS_KIND_BASE + 285, W::Placed},
    {286, u"New OLE Object", u"Pictures", 0, W::Kept},
    {287, u"Polygon Button", u"Form controls", ID_DS_KIND_BASE + 287, W::Placed},
    {288, u"Animated Link", u"Links", ID_DS_KIND_BASE + 288, W::Placed},
    {293, u"New Pipe", u"Lines", ID_DS_KIND_BASE + 293, W::Placed},
    {294, u"Scale Reference", u"Lines", ID_DS_KIND_BASE + 294, W::Placed},
    {299, u"HMI Label", u"Text", ID_DS_KIND_BASE + 299, W::Placed},
    {300, u"HMI Button", u"Form controls", ID_DS_KIND_BASE + 300, W::Placed},
    {332, u"Arrow Flow Link", u"Links", ID_DS_KIND_BASE + 332, W::Placed},
    {333, u"GIS Label", u"Text", ID_DS_KIND_BASE + 333, W::Placed},
    // The page's forty ready-made path outlines (path shapes of the preset's outline).
    {400, u"Path Preset 1", u"Path presets", ID_DS_KIND_BASE + 400, W::Placed},
    {401, u"Path Preset 2", u"Path presets", ID_DS_KIND_BASE + 401, W::Placed},
    {402, u"Path Preset 3", u"Path presets", ID_DS_KIND_BASE + 402, W::Placed},
    {403, u"Path Preset 4", u"Path presets", ID_DS_KIND_BASE + 403, W::Placed},
    {404, u"Path Preset 5", u"Path presets", ID_DS_KIND_BASE + 404, W::Placed},
    {405, u"Path Preset 6", u"Path presets", ID_DS_KIND_BASE + 405, W::Placed},
    {406, u"Path Preset 7", u"Path presets", ID_DS_KIND_BASE + 406, W::Placed},
    {407, u"Path Preset 8", u"Path presets", ID_DS_KIND_BASE + 407, W::Placed},
    {408, u"Path Preset 9", u"Path presets", ID_DS_KIND_BASE + 408, W::Placed},
    {409, u"Path Preset 10", u"Path presets", ID_DS_KIND_BASE + 409, W::Placed},
    {410, u"Path Preset 11", u"Path presets", ID_DS_KIND_BASE + 410, W::Placed},
    {411, u"Path Preset 12", u"Path presets", ID_DS_KIND_BASE + 411, W::Placed},
    {412, u"Path Preset 13", u"Path presets", ID_DS_KIND_BASE + 412, W::Placed},
    {413, u"Path Preset 14", u"Path presets", ID_DS_KIND_BASE + 413, W::Placed},
    {414, u"Path Preset 15", u"Path presets", ID_DS_KIND_BASE + 414, W::Placed},
    {415, u"Path Preset 16", u"Path presets", ID_DS_KIND_BASE + 415, W::Placed},
    {416, u"Path Preset 17", u"Path presets", ID_DS_KIND_BASE + 416, W::Placed},
    {417, u"Path Preset 18", u"Path presets", ID_DS_KIND_BASE + 417, W::Placed},
    {418, u"Path Preset 19", u"Path presets", ID_DS_KIND_BASE + 418, W::Placed},
    {419, u"Path Preset 20", u"Path presets", ID_DS_KIND_BASE + 419, W::Placed},
    {420, u"Path Preset 21", u"Path presets", ID_DS_KIND_BASE + 420, W::Placed},
    {421, u"Path Preset 22", u"Path presets", ID_DS_KIND_BASE + 421, W::Placed},
    {422, u"Path Preset 23", u"Path presets", ID_DS_KIND_BASE + 422, W::Placed},
    {423, u"Path Preset 24", u"Path presets", ID_DS_KIND_BASE + 423, W::Placed},
    {424, u"Path Preset 25", u"Path presets", ID_DS_KIND_BASE + 424, W::Placed},
    {425, u"Path Preset 26", u"Path presets", ID_DS_KIND_BASE + 425, W::Placed},
    {426, u"Path Preset 27", u"Path presets", ID_DS_KIND_BASE + 426, W::Placed},
    {427, u"Path Preset 28", u"Path presets", ID_DS_KIND_BASE + 427, W::Placed},
    {428, u"Path Preset 29", u"Path presets", ID_DS_KIND_BASE + 428, W::Placed},
    {429, u"Path Preset 30", u"Path presets", ID_DS_KIND_BASE + 429, W::Placed},
    {430, u"Path Preset 31", u"Path presets", ID_DS_KIND_BASE + 430, W::Placed},
    {431, u"Path Preset 32", u"Path presets", ID_DS_KIND_BASE + 431, W::Placed},
    {432, u"Path Preset 33", u"Path presets", ID_DS_KIND_BASE + 432, W::Placed},
    {433, u"Path Preset 34", u"Path presets", ID_DS_KIND_BASE + 433, W::Placed},
    {434, u"Path Preset 35", u"Path presets", ID_DS_KIND_BASE + 434, W::Placed},
    {435, u"Path Preset 36", u"Path presets", ID_DS_KIND_BASE + 435, W::Placed},
    {436, u"Path Preset 37", u"Path presets", ID_DS_KIND_BASE + 436, W::Placed},
    {437, u"Path Preset 38", u"Path presets", ID_DS_KIND_BASE + 437, W::Placed},
    {438, u"Path Preset 39", u"Path presets", ID_DS_KIND_BASE + 438, W::Placed},
    {439, u"Path Preset 40", u"Path presets", ID_DS_KIND_BASE + 439, W::Placed},
    {611, u"PDF Page", u"Variable-data pictures", ID_DS_KIND_BASE + 611, W::Placed},
    {612, u"Barcode Field", u"Tables and barcodes", ID_DS_INSERT_BARCODE, W::Dialog},
    {613, u"Capitalization", u"Variable-data texts", ID_DS_KIND_BASE + 613, W::Placed},
    {614, u"Currency", u"Variable-data texts", ID_DS_KIND_BASE + 614, W::Placed},
    {615, u"Image Field", u"Variable-data pictures", ID_DS_KIND_BASE + 615, W::Placed},
    {616, u"Image Ex", u"Variable-data pictures", ID_DS_KIND_BASE + 616, W::Placed},
    {617, u"Barcode Express", u"Tables and barcodes", ID_DS_TOOL_BARCODE, W::Drawn},
    {618, u"Round Curved", u"Variable-data texts", ID_DS_KIND_BASE + 618, W::Placed},
    {619, u"Bezier Curved", u"Variable-data texts", ID_DS_KIND_BASE + 619, W::Placed},
    {620, u"Currency Capitals", u"Variable-data texts", ID_DS_KIND_BASE + 620, W::Placed},
    {621, u"Justify Text", u"Variable-data texts", ID_DS_KIND_BASE + 621, W::Placed},
    {622, u"Auto Box", u"Variable-data texts", ID_DS_KIND_BASE + 622, W::Placed},
    {624, u"Gradual Color Text", u"Variable-data texts", ID_DS_KIND_BASE + 624, W::Placed},
    {625, u"Stretch Space Text", u"Variable-data texts", ID_DS_KIND_BASE + 625, W::Placed},
    {626, u"Water Mask Text", u"Variable-data texts", ID_DS_KIND_BASE + 626, W::Placed},
    {627, u"Dynamic Table", u"Variable-data texts", ID_DS_KIND_BASE + 627, W::Placed},
    {628, u"Auto Complete", u"Form controls", ID_DS_KIND_BASE + 628, W::Placed},
    {629, u"Data Chart", u"Charts", ID_DS_KIND_BASE + 629, W::Placed},
    {630, u"Edge Notch Code", u"Variable-data texts", ID_DS_KIND_BASE + 630, W::Placed},
    {631, u"The CAPTCHA", u"Variable-data texts", ID_DS_KIND_BASE + 631, W::Placed},
    {632, u"Color Block", u"Variable-data texts", ID_DS_KIND_BASE + 632, W::Placed},
    {633, u"Rich Static", u"Variable-data texts", ID_DS_KIND_BASE + 633, W::Placed},
    {634, u"PDF Page Control", u"Variable-data pictures", ID_DS_KIND_BASE + 634, W::Placed},
    {640, u"Link Text", u"Variable-data texts", ID_DS_KIND_BASE + 640, W::Placed},
    {641, u"Color Stroke", u"Variable-data texts", ID_DS_KIND_BASE + 641, W::Placed},
    {642, u"Crop Area", u"Variable-data pictures", ID_DS_KIND_BASE + 642, W::Placed},
    {643, u"Edition Area", u"Variable-data pictures", ID_DS_KIND_BASE + 643, W::Placed},
    {644, u"Mirror Text", u"Variable-data texts", ID_DS_KIND_BASE + 644, W::Placed},
};

// The order here is the order of the family pages in the toolbox. The spelling must match the
// family text in the rows of kKinds exactly: a row whose family is not listed here would appear on
// no family page, though the lookups by number and by command would still find it.
const std::vector<const char16_t*> kFamilies = {
    u"Figures", u"Lines", u"Links", u"Text", u"Form controls", u"Variable-data texts", u"Variable-data pictures",
    u"Tables and barcodes", u"Charts", u"Pictures", u"Ports and sub-graphs", u"Path presets",
};

}  // namespace

// Hands out the table itself, not a copy, in ascending nType order. It is filled during static
// initialisation, so code that runs in another source file's static initialisers cannot count on
// it being ready.
const std::vector<DesignerKind>& DesignerKinds() { return kKinds; }

// Returns the row for a kind number, or null when the number has no row, so callers have to test
// the result before using it. The pointer goes into the constant table and must not be deleted.
const DesignerKind* DesignerFindKind(int nType)
{
    // Finds the first row whose nType is not below the number asked for. The comparison takes the
    // row first and the plain number second, as lower_bound calls it; it is right only while the
    // rows are sorted.
    const auto it = std::lower_bound(kKinds.begin(), kKinds.end(), nType,
                                     [](const DesignerKind& k, int n) { return k.nType < n; });
    // lower_bound also stops at a larger number when the one wanted is absent, so the equality
    // test is needed. Asking for 25 lands on the row of 27 and gives null; asking for 700 runs
    // past the last row, 644, and the end test must come first so that the end iterator is not
    // dereferenced.
    return it != kKinds.end() && it->nType == nType ? &*it : nullptr;
}

// The reverse lookup, from a command to the kind it makes. It also finds the Group row by 41028,
// although that row gets no cell on its family page.
const DesignerKind* DesignerFindKindOfCommand(UINT nID)
{
    // Three rows, OLE Object, Pin and New OLE Object, have command 0. Without this test a lookup
    // of 0 would match the first of them and report OLE Object as the kind of a command that does
    // not exist.
    if (nID == 0)
        return nullptr;
    // A plain scan, since commands do not rise with the rows: Round Callout has 41232 and the next
    // row, Rect Callout, 41231. If two rows shared a command, the one with the lower nType would
    // win.
    for (const DesignerKind& k : kKinds)
        if (k.nCommand == nID)
            return &k;
    // Commands that make no kind end here, so null is an ordinary answer and not an error.
    return nullptr;
}

// The index of a family here is one less than its index in DesignerToolboxPages, because the
// drawing tools take page 0 there: Links is family 2 and page 3.
const std::vector<const char16_t*>& DesignerKindFamilies() { return kFamilies; }

// Gives the file dialog filter for the kinds that have one here, and null for the others. Null
// covers other picture kinds too, such as Image (22) and Bitmap (218), so callers must not pass
// the result on untested.
const char16_t* DesignerKindFileFilter(int nType)
{
    // The cases are nType values from kKinds and must follow it if a kind is renumbered.
    switch (nType) {
    // The filter is in the MFC form: description and pattern in pairs, split by single bars, with
    // a double bar closing the list.
    case 33: return u"Windows Metafiles (*.wmf)|*.wmf|All Files (*.*)|*.*||";
    // One entry may hold several patterns split by semicolons, so this kind offers both .emf and
    // .wmf files under its first choice, while kind 33 offers only .wmf there.
    case 35: return u"Enhanced Metafiles (*.emf;*.wmf)|*.emf;*.wmf|All Files (*.*)|*.*||";
    default: return nullptr;
    }
}

// Page 0 holds the drawing tools and the family pages follow in the order of kFamilies, which
// makes 13 pages with the 12 families. CDesignerToolList keeps a page as an index into this list,
// so a change of order changes what a stored index means.
const std::vector<DesignerToolboxPage>& DesignerToolboxPages()
{
    // The lambda runs once, on the first call, and later calls return the same vector. The delay
    // also means that DesignerTools is not called during static initialisation unless someone asks
    // for the pages that early.
    static const std::vector<DesignerToolboxPage> pages = [] {
        std::vector<DesignerToolboxPage> v;
        DesignerToolboxPage tools{u"Drawing tools", {}};
        // The tools keep the order in which DesignerTools lists them, with no filter on kinds, so
        // this page can hold commands that belong to no row of kKinds.
        for (const DesignerCommand& t : DesignerTools())
            tools.commands.push_back(t.nID);
        // The page is copied in, not moved, because the loop below still searches tools.commands
        // to leave out what this page already shows.
        v.push_back(tools);
        for (const char16_t* pszFamily : kFamilies) {
            DesignerToolboxPage page{pszFamily, {}};
            // Walking the table in its own order puts the cells of a page in ascending nType
            // order.
            for (const DesignerKind& k : kKinds) {
                // Families are compared by text through the string view; comparing the bare
                // pointers would be unreliable, as equal literals need not share an address. Rows
                // without a command have nothing a cell could send, and Owner rows are left out
                // although they have one. On Ports and sub-graphs this drops Group (Owner) and Pin
                // (command 0), leaving kinds 34, 90, 220 and 247 as candidates.
                if (std::u16string_view(k.pszFamily) != pszFamily || k.nCommand == 0 || k.way == W::Owner)
                    continue;
                // A command already among the drawing tools is not repeated on its family page, so
                // a family page may show fewer cells than the family has kinds.
                if (std::find(tools.commands.begin(), tools.commands.end(), k.nCommand) == tools.commands.end())
                    page.commands.push_back(k.nCommand);
            }
            // The page is added even when no command is left for it, which keeps page numbers in
            // step with kFamilies.
            v.push_back(page);
        }
        return v;
    }();
    return pages;
}

// Gives the text for a command and never null: an unknown command yields an empty string, so the
// result can be shown without a test.
const char16_t* DesignerCommandCaption(UINT nID)
{
    // Tools are asked first, so where a tool and a kind share a command, the tool's caption is
    // used. This also covers tools that make no shape and so have no row in kKinds.
    for (const DesignerCommand& t : DesignerTools())
        if (t.nID == nID)
            return t.pszCaption;
    // Reached only for commands that are not tools, such as ID_DS_KIND_BASE + 400, which gives
    // Path Preset 1 if no tool has that number. Command 0 gives null here because
    // DesignerFindKindOfCommand rejects it.
    const DesignerKind* pKind = DesignerFindKindOfCommand(nID);
    return pKind ? pKind->pszCaption : u"";
}

/*
 * Keeps the designer's commands as tables and turns them into the frame's menu resource and key
 * list. The command id is what ties menus, toolbox tools, shape kinds and keys together.
 * RegisterDesignerMenu walks the menu table in order and extends two of its menus: Insert also
 * receives the toolbox tools and the remaining shape kinds, and View receives the ruler-unit popup
 * of another menu resource, which has to be registered beforehand to appear. The keys are a
 * separate list, so a shortcut written in a caption works through this file only if DesignerKeys
 * has an entry for it.
 */
#include "designercommands.h"

#include "designerkinds.h"
#include "frame.h"
#include "uitypes.h"

#include <algorithm>
#include <string_view>

namespace {

// The ids here are the ones DesignerToolPicture has pictograms for; a tool added without a case
// there is drawn as its shape kind, or gets no icon if no kind has its command. The captions carry
// no mnemonic or key text because they are used unchanged in the Insert menu. The table is filled
// during static initialisation, so another file's static initialisers must not count on it.
const std::vector<DesignerCommand> kTools = {
    {41057, u"Select"},         {41036, u"Static Text Box"}, {41095, u"Rectangle"},  {41172, u"RoundRect"},
    {41070, u"Ellipse"},        {41082, u"Line"},            {41083, u"Polyline"},   {41084, u"Arrow Line"},
    {41085, u"Polygon"},        {41086, u"Bezier Line"},     {41139, u"Free Line"},  {41186, u"Arc"},
    {41187, u"Pie"},            {41190, u"Chord"},           {41173, u"Dimension Line"}, {41230, u"Caption"},
    {41231, u"Rect Callout"},   {41233, u"Cloud Callout"},   {41038, u"Frame"},      {41056, u"Load Image File"},
    {41174, u"Port"},           {41155, u"Normal Link"},     {41248, u"Turn Corner Link"},
    {ID_DS_TOOL_BARCODE, u"Barcode"},
};

// The canvas's menu of the ruler units.
constexpr UINT kRulerMenu = 29415;

}  // namespace

// The reference is to the one table above and stays valid while the program runs; the order of the
// entries is also their order in the Insert menu.
const std::vector<DesignerCommand>& DesignerTools() { return kTools; }

// Holds only the fixed part of the menus. The tools, the kinds by family and the ruler units are
// added in RegisterDesignerMenu, so a reader of this table alone does not see them.
const std::vector<DesignerMenu>& DesignerMenus()
{
    // Built on the first call and shared by later ones. In a caption, & marks the mnemonic letter,
    // and the text after \t is only displayed at the right as the key. An entry with id 0 becomes
    // a separator and its null caption is never read, so no real command may use id 0. The titles
    // "&Insert" and "&View" are also compared literally in RegisterDesignerMenu: changing either
    // one here, even just its &, drops the entries added to that menu unless the comparison is
    // changed too.
    static const std::vector<DesignerMenu> menus = {
        {u"&File",
         {{ID_FILE_NEW, u"&New\tCtrl+N"},
          {ID_FILE_OPEN, u"&Open...\tCtrl+O"},
          {ID_FILE_SAVE, u"&Save\tCtrl+S"},
          {ID_FILE_SAVE_AS, u"Save &As..."},
          {0, nullptr},
          // The canvas's exports: the page as a picture, the selection as a shape file.
          {41059, u"E&xport..."},
          {41152, u"Sa&ve Selected...\tCtrl+T"},
          {41154, u"Open Appen&d..."},
          {0, nullptr},
          {ID_FILE_CLOSE, u"&Close"},
          {0, nullptr},
          {ID_FILE_PAGE_SETUP, u"Page Set&up..."},
          {ID_DS_REPETITION, u"&Repetition..."},
          {0, nullptr},
          {ID_APP_EXIT, u"E&xit"}}},
        {u"&Edit",
         {{57643, u"&Undo\tCtrl+Z"},
          {57644, u"&Redo\tCtrl+Y"},
          {0, nullptr},
          {57635, u"Cu&t\tCtrl+X"},
          {57634, u"&Copy\tCtrl+C"},
          {57637, u"&Paste\tCtrl+V"},
          {57632, u"&Delete\tDel"},
          {57633, u"Erase All"},
          {57642, u"Select &All\tCtrl+A"}}},
        {u"&Insert",
         {{41289, u"Insert Table..."},
          {41270, u"Fontwork..."},
          {41179, u"Grid Shape"},
          {ID_DS_INSERT_BARCODE, u"&Barcode..."},
          {0, nullptr},
          {ID_DS_NEW_PAGE, u"New Page"}}},
        {u"&Data",
         {{ID_DS_INSERT_VARIABLE, u"Data Field..."},
          {ID_DS_INSERT_EXPRESSION, u"User Variable..."},
          {ID_DS_INSERT_SYSTEM, u"System Variable..."}}},
        {u"&Arrange",
         {{41012, u"Align Left"},
          {41013, u"Align Right"},
          {41014, u"Align Top"},
          {41015, u"Align Bottom"},
          {41016, u"Align Center"},
          {41017, u"Align Middle"},
          {0, nullptr},
          {41018, u"Center In form(Horizontal)"},
          {41019, u"Center In form(Vertical)"},
          {41020, u"Space Across"},
          {41021, u"Space Down"},
          {41022, u"Same Width"},
          {41023, u"Same Height"},
          {41033, u"Same Size"},
          {41337, u"Horizontal Adjacent"},
          {41338, u"Vertical Adjacent"},
          {0, nullptr},
          // The arrow keys move the selection as these do.
          {41089, u"Nudge Left\tLeft"},
          {41090, u"Nudge Right\tRight"},
          {41091, u"Nudge Up\tUp"},
          {41092, u"Nudge Down\tDown"},
          {0, nullptr},
          {41116, u"Flip Horizontal"},
          {41117, u"Flip Vertical"},
          {41118, u"Rotate Left"},
          {41119, u"Rotate Right"},
          {0, nullptr},
          {41266, u"Automatic Link"},
          {41291, u"Reroute Automatically"}}},
        {u"&Order",
         {{41024, u"Bring to Front"},
          {41025, u"Send to Back"},
          {41026, u"Bring Forward"},
          {41027, u"Send Backward"},
          {41219, u"In Front of Object"},
          {41220, u"Behind Object"},
          {41224, u"Reverse Order"},
          {41239, u"Send to Background"},
          {0, nullptr},
          {41028, u"Group"},
          {41029, u"Ungroup"},
          {41273, u"Make SubGraph"},
          {41274, u"Ungroup SubGraph"},
          {41218, u"Close Object"},
          {0, nullptr},
          {41034, u"Tab Order\tCtrl+D"}}},
        {u"F&ormat",
         {{41111, u"Line Properties..."},
          {41112, u"Fill Properties..."},
          {41098, u"Text Properties..."},
          {41114, u"Shadow..."},
          {41175, u"Edit protection properties..."},
          {41196, u"Position and Size..."},
          {41115, u"Bullets..."},
          {41031, u"Custom Properties..."},
          {41287, u"Port Properties..."},
          {ID_DS_BARCODE_PROPERTIES, u"&Barcode Properties..."},
          {0, nullptr},
          {41123, u"Lock"},
          {41124, u"Unlock"}}},
        // The selection's text, also while its text is being typed.
        {u"&Text Format",
         {{41310, u"&Bold\tCtrl+B"},
          {41311, u"&Italic\tCtrl+I"},
          {41312, u"&Underline\tCtrl+U"},
          {41309, u"&Strikeout"},
          {0, nullptr},
          {41313, u"Text Left"},
          {41314, u"Text Center"},
          {41315, u"Text Right"},
          {41316, u"Text Top"},
          {41317, u"Text Middle"},
          {41318, u"Text Bottom"},
          {0, nullptr},
          {41319, u"Larger Font\tCtrl+]"},
          {41320, u"Smaller Font\tCtrl+["}}},
        {u"Ta&ble",
         {{41327, u"Insert Row Before"},
          {41328, u"Insert Row After"},
          {41329, u"Insert Column Before"},
          {41330, u"Insert Column After"},
          {41331, u"Delete Rows"},
          {41332, u"Delete Columns"},
          {0, nullptr},
          {41326, u"Merge Cells"},
          {41325, u"Split Cells"},
          {0, nullptr},
          {41324, u"Cell Fill..."},
          {41323, u"Cell Font..."},
          {41335, u"Cell Border..."}}},
        {u"&Point Editing",
         {{41121, u"Edit Points"},
          {41298, u"Smooth Edit"},
          {41240, u"Add Point"},
          {41241, u"Delete Point"},
          {41242, u"To Line"},
          {41243, u"To Curve"},
          {41244, u"Ripup Point"},
          {41214, u"Connect Lines"},
          {41215, u"Break Line"},
          {0, nullptr},
          {41200, u"Combine"},
          {41201, u"Merge"},
          {41204, u"Dismantle"},
          {41205, u"To Bezier Curve"},
          {41206, u"To Polygon"},
          {41207, u"Intersect"},
          {41208, u"Subtract"}}},
        {u"&Handle Modes",
         {{41120, u"Free Rotate"}, {41192, u"Free Mirror"}, {41223, u"Shear"}, {41271, u"Bending"}}},
        // The canvas's modes and the drawing tools beside the toolbox's.
        {u"T&ools",
         {{41122, u"Design Mode"},
          {41185, u"Multiple Select"},
          {41250, u"Ellipse Select"},
          {41197, u"Drag And Drop"},
          {41094, u"Auto Pan"},
          {41229, u"First Point As Center"},
          {41265, u"&Allow main object"},
          {0, nullptr},
          {41269, u"Rich Format Text"},
          {41039, u"Hyper Link"},
          {41093, u"Close Bezier Line"},
          {41138, u"Two Points Bezier Line"},
          {41288, u"New Bezier Line"},
          {41140, u"Free Close Line"},
          {41143, u"Cross Line"},
          {41191, u"Arc2"},
          {41232, u"Round Rectangle Callout"},
          {41234, u"Horizontal Dimension Line"},
          {41235, u"Vertical Dimension Line"},
          {41236, u"Radius Dimension Line"},
          {41238, u"Double Line"},
          {41333, u"Draw Width Line"},
          {41334, u"Close Spline Line"},
          {41299, u"Arc Link"},
          {41321, u"Path Line"},
          {41322, u"Path Polygon"},
          {0, nullptr},
          {41156, u"Corner Link"},
          {41157, u"UpRight Link"},
          {41158, u"Bezier Link"},
          {41159, u"Circle"},
          {41160, u"Upright Rect"},
          {41161, u"Normal Link (one arrow)"},
          {41162, u"Normal Link (two arrows)"},
          {41163, u"Corner Link (one arrow)"},
          {41164, u"Corner Link (two arrows)"},
          {41165, u"UpRight Link (one arrow)"},
          {41166, u"UpRight Link (two arrows)"},
          {41167, u"Bezier Link (one arrow)"},
          {41168, u"Bezier Link (two arrows)"},
          {41249, u"Break Link Line"},
          {41296, u"Curve Link"},
          {41297, u"Round Corner Link"}}},
        {u"&Layers",
         {{41198, u"Assign to Layer..."}, {41199, u"Layers Properties..."}}},
        {u"&Grid and Guides",
         {{41011, u"Grid Line"},
          {41058, u"Grid Properties..."},
          {41096, u"Margin Line"},
          {0, nullptr},
          {41189, u"Snap Line"},
          {41194, u"Lock Snap Line"},
          {41195, u"Unlock Snap Line"},
          {41188, u"Delete Snap Line"}}},
        {u"&Snap",
         {{41141, u"Snap to Grid"},
          {41225, u"Snap to Helplines"},
          {41176, u"Glue to Handles"},
          {41226, u"Glue to Vertices"},
          {41228, u"Glue to Intersect Point"},
          {41293, u"Glue to Aid Line"},
          {41294, u"Glue to Snap Line"},
          {0, nullptr},
          {41295, u"Freeform Drawing"}}},
        {u"&Page",
         {{41267, u"Master Page"},
          {41268, u"Normal Page"},
          {0, nullptr},
          {41030, u"Shapes List..."},
          {41113, u"Page Number..."}}},
        {u"&View",
         {{41125, u"Zoom 50%"},
          {41126, u"Zoom 75%"},
          {41127, u"True Size"},
          {41128, u"Zoom 150%"},
          {41129, u"Zoom 200%"},
          {41133, u"Zoom +25%"},
          {41132, u"Zoom -25%"},
          {0, nullptr},
          {41144, u"Page Size"},
          {41145, u"Page Width"},
          {41146, u"Page Height"},
          {41147, u"Fit Selection"},
          {41148, u"Within Rect"},
          {0, nullptr},
          {41151, u"Ports"},
          {ID_DS_TOOLBOX, u"Toolbox"},
          {ID_DS_PROPERTIES, u"Properties"}}},
        // The open templates' windows, as the frame arranges them.
        {u"&Window",
         {{CMDIFrameWnd::kIdWindowCascade, u"&Cascade"},
          {CMDIFrameWnd::kIdWindowTileHorz, u"Tile &Horizontally"},
          {CMDIFrameWnd::kIdWindowTileVert, u"Tile &Vertically"}}},
    };
    return menus;
}

// Returns a fresh list on each call, which the caller may change freely. Keys shown in captions
// but not listed here are Del, the arrows and Ctrl+D of Tab Order; a new shortcut needs both its
// caption text and an entry here.
std::vector<ACCEL> DesignerKeys()
{
    // FVIRTKEY makes the second value a virtual-key code, and the codes of the letter keys equal
    // their capitals, so 'N' matches the N key whatever Caps Lock says. Since FSHIFT and FALT are
    // absent, Ctrl+Shift+S does not count as Ctrl+S. The brackets have no such letter code: on a
    // US keyboard VK_OEM_6 is ] and VK_OEM_4 is [, and other layouts may have different characters
    // on these keys.
    return {
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
        {FVIRTKEY | FCONTROL, 'T', 41152},
        {FVIRTKEY | FCONTROL, 'Z', 57643},
        {FVIRTKEY | FCONTROL, 'Y', 57644},
        {FVIRTKEY | FCONTROL, 'X', 57635},
        {FVIRTKEY | FCONTROL, 'C', 57634},
        {FVIRTKEY | FCONTROL, 'V', 57637},
        {FVIRTKEY | FCONTROL, 'A', 57642},
        // Text format: bold, italic, underline, larger and smaller font.
        {FVIRTKEY | FCONTROL, 'B', 41310},
        {FVIRTKEY | FCONTROL, 'I', 41311},
        {FVIRTKEY | FCONTROL, 'U', 41312},
        {FVIRTKEY | FCONTROL, VK_OEM_6, 41319},
        {FVIRTKEY | FCONTROL, VK_OEM_4, 41320},
    };
}

// Assembles the complete bar locally and hands it over in one step at the end, so the resource is
// never registered half built. The tables themselves are not changed, and another call builds the
// bar again from them.
void RegisterDesignerMenu(UINT nIDResource)
{
    std::vector<AFX_MENU_ITEM> bar;
    for (const DesignerMenu& menu : DesignerMenus()) {
        AFX_MENU_ITEM popup;
        popup.nFlags = MF_POPUP;
        popup.strText = menu.pszTitle;
        for (const DesignerCommand& c : menu.commands) {
            AFX_MENU_ITEM item;
            // A separator gets only its flag; a command keeps the item's default flags and sets
            // just id and caption.
            if (c.nID == 0) {
                item.nFlags = MF_SEPARATOR;
            } else {
                item.nID = c.nID;
                item.strText = c.pszCaption;
            }
            popup.items.push_back(std::move(item));
        }
        // The string_view makes this a comparison of the text; two char16_t pointers would compare
        // addresses, which need not agree even for equal literals.
        if (menu.pszTitle == std::u16string_view(u"&Insert")) {
            popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
            for (const DesignerCommand& t : DesignerTools())
                if (t.nID != ID_DS_TOOL_BARCODE)  // Barcode... above chooses the symbology first
                    popup.items.push_back(AFX_MENU_ITEM{MF_STRING, t.nID, CString(t.pszCaption), 0, {}});
            // Every other kind in the pop-up of its family.
            std::vector<UINT> listed;
            // Gathers the ids already in this menu, both the table's own entries and the tools
            // just added, so that a kind is not offered twice. For example, a kind whose command
            // is 41095 is left out of its family because Rectangle is already listed. This has to
            // run after the tools are appended and before the families are.
            for (const AFX_MENU_ITEM& item : popup.items)
                listed.push_back(item.nID);
            // The tool loop skipped this id, so it is not among the items; without adding it here,
            // a kind with the barcode tool's command would bring it back in a family popup.
            listed.push_back(ID_DS_TOOL_BARCODE);
            popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
            // The popups follow the order of the family list, and within a popup the kinds keep
            // the order of their own table.
            for (const char16_t* pszFamily : DesignerKindFamilies()) {
                AFX_MENU_ITEM family;
                family.nFlags = MF_POPUP;
                family.strText = pszFamily;
                // A kind is offered only if it belongs to this family by text, has a command (0
                // means none), is not made by way of an Owner, and is not in the menu yet.
                for (const DesignerKind& k : DesignerKinds())
                    if (std::u16string_view(k.pszFamily) == pszFamily && k.nCommand && k.way != DesignerKindWay::Owner &&
                        std::find(listed.begin(), listed.end(), k.nCommand) == listed.end())
                        family.items.push_back(AFX_MENU_ITEM{MF_STRING, k.nCommand, CString(k.pszCaption), 0, {}});
                // A family whose kinds were all filtered out gets no popup, which would otherwise
                // open empty.
                if (!family.items.empty())
                    popup.items.push_back(std::move(family));
            }
        }
        // The canvas's ruler-unit popup.
        if (menu.pszTitle == std::u16string_view(u"&View"))
            if (const std::vector<AFX_MENU_ITEM>* pRuler = AfxFindMenuResource(kRulerMenu); pRuler && !pRuler->empty()) {
                // Reached only when the ruler resource exists and has an entry. Its first item is
                // copied with whatever it contains, leaving the source resource as it was; without
                // the resource the View menu simply ends with its table entries, with no stray
                // separator.
                popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
                popup.items.push_back(pRuler->front());
            }
        bar.push_back(std::move(popup));
    }
    // The bar is moved into the registration, so it must not be used after this call.
    AfxRegisterMenuResource(nIDResource, std::move(bar));
}

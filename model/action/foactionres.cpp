/*
 * Finds the display text for an action or command by its string ID, in two steps: the string
 * resources first, then a built-in table of English texts. FOLoadActionString does the search and
 * reports whether a text was found; FOActionString wraps it for callers that only want the string.
 * The GetActionName methods of the action classes take their names from here, so an action still
 * has a name when its resource string cannot be loaded. The table is constant and nothing is
 * remembered between calls.
 */
#include "action/foactionres.h"

namespace {

// One fallback entry. The text points to a string literal, which lives as long as the program, so
// an entry owns nothing and needs no cleanup.
struct DefaultText {
    UINT nID;
    const char16_t* pszText;
};

// Each ID should stand here once: the search stops at the first match, so a second entry for the
// same ID would never be reached. Apart from that the order is free. The texts keep the special
// characters of resource strings: an ampersand marks the mnemonic of a menu item, a newline parts
// the long prompt from the short tooltip, and vertical bars part the names and patterns of a file
// dialog filter.
constexpr DefaultText kDefaultTexts[] = {
    {IDS_FOACTION_ADD_SHAPE, u"Add Shape"},
    {IDS_FOACTION_ADD_SHAPES, u"Add Shapes"},
    {IDS_FOACTION_ADD_LINK, u"Add Link Shape"},
    {IDS_FOACTION_ALIGN_TOP, u"Align top"},
    {IDS_FOACTION_ALIGN_MIDDLE, u"Align middle"},
    {IDS_FOACTION_ALIGN_BOTTOM, u"Align bottom"},
    {IDS_FOACTION_ALIGN_LEFT, u"Align left"},
    {IDS_FOACTION_ALIGN_CENTER, u"Align center"},
    {IDS_FOACTION_ALIGN_RIGHT, u"Align right"},
    {IDS_FOACTION_UNKNOWN, u"*Unknown Action"},
    {IDS_FOACTION_BACK_COLOR, u"Change Back Color"},
    {IDS_FOACTION_FORM_COLOR, u"Change Form Color"},
    {IDS_FOACTION_FORM_SIZE, u"Change Form Size"},
    {IDS_FOACTION_MOVE_SHAPE, u"Move Shape"},
    {IDS_FOACTION_MOVE_SHAPES, u"Move Shapes"},
    {IDS_FOACTION_ORDER_NONE, u"None action"},
    {IDS_FOACTION_BRING_TO_FRONT, u"Bring Shape to Front"},
    {IDS_FOACTION_SEND_TO_BACK, u"Send Shape to Back"},
    {IDS_FOACTION_BRING_FORWARD, u"Bring Shapes Forward"},
    {IDS_FOACTION_SEND_BACKWARD, u"Send Shape Backward"},
    {IDS_FOACTION_ORDER_SHAPE, u"Order Shape"},
    {IDS_FOACTION_REMOVE_SHAPE, u"Remove Shape"},
    {IDS_FOACTION_REMOVE_SHAPES, u"Remove Shapes"},
    {IDS_FOACTION_REMOVE_LINK, u"Remove Link Shape"},
    {IDS_FOACTION_RESIZE_SHAPE, u"Resize Shape"},
    {IDS_FOACTION_SAME_WIDTH, u"Make Shapes Same Width"},
    {IDS_FOACTION_SAME_HEIGHT, u"Make Shapes Same Height"},
    {IDS_FOACTION_SAME_SIZE, u"Make Shapes Same Size"},
    {IDS_FOACTION_PORT_POSITION, u"Change Port Position"},
    {IDS_FOACTION_RESIZING_HANDLE, u"Resizing Handle"},
    {IDS_FOACTION_SPACING_ACROSS, u"Spacing Across"},
    {IDS_FOACTION_SPACING_DOWN, u"Spacing Down"},
    {IDS_FOACTION_ROTATE_SHAPE, u"Rotate Shape"},
    {IDS_FOACTION_GROUP_SHAPE, u"Group Shape"},
    {IDS_FOACTION_UNGROUP_SHAPE, u"Ungroup Shape"},
    {IDS_FOACTION_SKEW_X, u"Skew with X"},
    {IDS_FOACTION_SKEW_Y, u"Skew with Y"},
    {IDS_FOACTION_NONE, u"None"},
    {IDS_FOACTION_REMOVE_VECTOR, u"Remove Vector"},
    {IDS_FOACTION_ADD_VECTOR, u"Add New Vector"},
    {IDS_FOACTION_MACRO_COMMAND, u"Macro Command"},
    {IDS_FOACTION_CHANGE_PROPERTIES, u"Change Properties"},
    {IDS_FOACTION_MENU_UNDO, u"&Undo"},
    {IDS_FOACTION_MENU_REDO, u"&Redo"},
    {IDS_FOACTION_UNGROUP, u"Ungroup"},
    {IDS_FOACTION_GROUP, u"Group"},
    {IDS_FOACTION_BOOL, u"BOOL Action"},
    {IDS_FOACTION_INT, u"INT Action"},
    {IDS_FOACTION_STRING, u"String Action"},
    {IDS_FOACTION_FLOAT, u"Float Action"},
    {IDS_FOACTION_DOUBLE, u"Double Action"},
    {IDS_FOACTION_DWORD, u"DWord Action"},
    {IDS_FOACTION_DATETIME, u"DateTime Action"},
    {IDS_FOACTION_COLOR, u"Color Action"},
    {IDS_FOACTION_FREE_MIRROR, u"Free Mirror Shape"},
    {IDS_FOACTION_ADD_LAYER, u"Add new layer"},
    {IDS_FOACTION_REMOVE_LAYER, u"Remove Layer"},
    {IDS_FOACTION_CHANGE_LAYER, u"Change shape's layer"},
    {IDS_FOACTION_MOVE_LAYER, u"Move layer"},
    {IDS_FOACTION_RENAME_LAYER, u"Rename Layer"},
    {IDS_FOACTION_LAYOUT_ORDER, u"Change layout order of the shapes"},
    {IDS_FOACTION_POSITION_CHANGE, u"Position change"},
    {IDS_FOACTION_GEOMETRY, u"Geometry changing"},
    {IDS_FOACTION_GROUP_SHAPES, u"Group Shapes"},
    {IDS_FOACTION_LINK_AUTO_LAYOUT, u"Automatic link layout."},
    {IDS_FOCMD_MOVE_INFRONT, u"Move to infront of object"},
    {IDS_FOCMD_CONVERT_PATH, u"Convert to path"},
    {IDS_FOCMD_CONVERT_POLYGON, u"Convert to polygon"},
    {IDS_FOCMD_COMBINE, u"Combine shapes"},
    {IDS_FOCMD_MERGE, u"Merge shapes"},
    {IDS_FOCMD_DISMANTLE, u"Dismantle shapes"},
    {IDS_FOCMD_CLOSE_SHAPE, u"Close Shape"},
    {IDS_FOCMD_TO_BOTTOM, u"Move shapes to bottom of shape"},
    {IDS_FOCMD_BACKWARD, u"Moving shapes to bottom"},
    {IDS_FOCMD_TO_TOP, u"Moving shapes to top"},
    {IDS_FOCMD_FORWARD, u"Moving shapes to top of shape"},
    {IDS_FOCMD_REVERSE_ORDER, u"Reverse Order of shapes"},
    {IDS_FOCMD_DISTORT, u"Distort shape"},
    {IDS_FOCMD_SHEAR, u"Shear Shape"},
    {IDS_FOCMD_NEED_PATHS, u"This operate need all the shapes must be path shape, do you need to convert them now?"},
    {IDS_FOCMD_TO_BACKGROUND, u"Move shapes to background"},
    {IDS_FOCMD_RIPUP, u"RipUp points"},
    {IDS_FOCMD_DISTRIBUTION, u"Object Distribution"},
    {IDS_FOCMD_POSITION_SHAPE, u"Position Shape"},
    {IDS_FOCMD_CONNECT_LINES, u"Connect lines"},
    {IDS_FOCMD_AUTO_ROUTE, u"Create Auto-Link"},
    {IDS_FOCMD_MOVE_BEHIND, u"Move to behind object"},
    {IDS_FOCMD_MAKE_SUBGRAPH, u"Make Sub-Graph"},
    {IDS_FOCMD_BEND, u"Bend Shape"},
    {IDS_FOCMD_ALIGN_LEFT, u"Align left the selected shapes\nAlign Left"},
    {IDS_FOCMD_ALIGN_RIGHT, u"Align right the selected shapes\nAlign Right"},
    {IDS_FOCMD_ALIGN_TOP, u"Align top the selected shapes\nAlign Top"},
    {IDS_FOCMD_ALIGN_BOTTOM, u"Align bottom the selected shapes\nAlign Bottom"},
    {IDS_FOCMD_ALIGN_CENTER, u"Align center the selected shapes horizontally\nAlign Center"},
    {IDS_FOCMD_ALIGN_MIDDLE, u"Align center the selected shapes veritcally\nAlign Middle"},
    {IDS_FOCMD_PORT_LINKED, u"This port is linked, you cann't delete it, but you can delete all the link lines from this "
                            u"port at first, then try again!"},
    {IDS_FOCMD_LAST_CHILD, u"This is the last one shape of this composite shape, you cann't remove it."},
    {IDS_FOCMD_EXPORT, u"Export"},
    {IDS_FOCMD_SHAPE_FILE_FILTER, u"Composite Shapes file (*.sid)"},
    {IDS_FOCMD_SHAPE_FILE_EXT, u"*.sid"},
    {IDS_FOCMD_SHAPE_FILE_OPEN_FILTER, u"Composite Shape File (*.sid)|*.sid|"},
    {IDS_FOCMD_PICTURE_FILTER, u"Picture Files (*.bmp;*.jpg;*.png;*.emf;*.wmf)|*.bmp;*.jpg;*.jpeg;*.png;*.emf;*.wmf|All Files (*.*)|*.*||"},
    {IDS_FOCMD_OPEN, u"Open"},
};

}  // namespace

// TRUE means that one of the two sources had the ID, without telling which. On FALSE the string is
// empty.
BOOL FOLoadActionString(UINT nID, CString& strText)
{
    // The resource wins over the table, so a translated string takes effect without a change here.
    // IDS_FOACTION_ADD_SHAPE, for instance, gives the table's "Add Shape" only when LoadString
    // fails for it.
    if (strText.LoadString(nID))
        return TRUE;
    // The scan relies on no sorting, so new entries can go anywhere. An ID that is not in the
    // table costs one full pass and falls through to the failure case below.
    for (const DefaultText& entry : kDefaultTexts) {
        if (entry.nID == nID) {
            strText = entry.pszText;
            return TRUE;
        }
    }
    // Cleared explicitly, so that a caller who reuses a string does not take the text of an
    // earlier call for the name of this ID.
    strText.Empty();
    return FALSE;
}

CString FOActionString(UINT nID)
{
    CString strText;
    // The result is dropped on purpose of the signature: an unknown ID comes back as an empty
    // string, not as the text of IDS_FOACTION_UNKNOWN. A caller that has to tell the two cases
    // apart needs FOLoadActionString.
    FOLoadActionString(nID, strText);
    return strText;
}

#include "designercommands.h"

#include "designerkinds.h"
#include "uitypes.h"

#include <algorithm>
#include <string_view>

namespace {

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

const std::vector<DesignerCommand>& DesignerTools() { return kTools; }

const std::vector<DesignerMenu>& DesignerMenus()
{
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
          {57633, u"Erase All"},
          {57642, u"Select &All\tCtrl+A"}}},
        {u"&Insert",
         {{41289, u"Insert Table..."},
          {41270, u"Fontwork..."},
          {41179, u"Table"},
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
          {0, nullptr},
          {41116, u"Flip Horizontal"},
          {41117, u"Flip Vertical"},
          {41118, u"Rotate Left"},
          {41119, u"Rotate Right"}}},
        {u"&Order",
         {{41024, u"Bring to Front"},
          {41025, u"Send to Back"},
          {41026, u"Bring Forward"},
          {41027, u"Send Backward"},
          {0, nullptr},
          {41028, u"Group"},
          {41029, u"Ungroup"},
          {41034, u"Tab Order"}}},
        {u"F&ormat",
         {{41111, u"Line Properties..."},
          {41112, u"Fill Properties..."},
          {41098, u"Text Properties..."},
          {41114, u"Shadow..."},
          {41175, u"Edit protection properties..."},
          {41196, u"Position and Size..."},
          {41115, u"Bullets..."},
          {ID_DS_BARCODE_PROPERTIES, u"&Barcode Properties..."},
          {0, nullptr},
          {41123, u"Lock"},
          {41124, u"Unlock"}}},
        {u"&Layers",
         {{41198, u"Assign to Layer..."}, {41199, u"Layers Properties..."}}},
        {u"&View",
         {{41011, u"Grid Line"},
          {41058, u"Grid Properties..."},
          {41096, u"Margin Line"},
          {41141, u"Snap to Grid"},
          {41225, u"Snap to Helplines"},
          {41176, u"Glue to Handles"},
          {0, nullptr},
          {41125, u"Zoom 50%"},
          {41126, u"Zoom 75%"},
          {41127, u"True Size"},
          {41128, u"Zoom 150%"},
          {41129, u"Zoom 200%"},
          {41133, u"Zoom +25%"},
          {41132, u"Zoom -25%"},
          {41144, u"Page Size"},
          {0, nullptr},
          {ID_DS_TOOLBOX, u"Toolbox"},
          {ID_DS_PROPERTIES, u"Properties"}}},
    };
    return menus;
}

void RegisterDesignerMenu(UINT nIDResource)
{
    std::vector<AFX_MENU_ITEM> bar;
    for (const DesignerMenu& menu : DesignerMenus()) {
        AFX_MENU_ITEM popup;
        popup.nFlags = MF_POPUP;
        popup.strText = menu.pszTitle;
        for (const DesignerCommand& c : menu.commands) {
            AFX_MENU_ITEM item;
            if (c.nID == 0) {
                item.nFlags = MF_SEPARATOR;
            } else {
                item.nID = c.nID;
                item.strText = c.pszCaption;
            }
            popup.items.push_back(std::move(item));
        }
        if (menu.pszTitle == std::u16string_view(u"&Insert")) {
            popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
            for (const DesignerCommand& t : DesignerTools())
                if (t.nID != ID_DS_TOOL_BARCODE)  // Barcode... above chooses the symbology first
                    popup.items.push_back(AFX_MENU_ITEM{MF_STRING, t.nID, CString(t.pszCaption), 0, {}});
            // Every other kind in the pop-up of its family.
            std::vector<UINT> listed;
            for (const AFX_MENU_ITEM& item : popup.items)
                listed.push_back(item.nID);
            listed.push_back(ID_DS_TOOL_BARCODE);
            popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
            for (const char16_t* pszFamily : DesignerKindFamilies()) {
                AFX_MENU_ITEM family;
                family.nFlags = MF_POPUP;
                family.strText = pszFamily;
                for (const DesignerKind& k : DesignerKinds())
                    if (std::u16string_view(k.pszFamily) == pszFamily && k.nCommand && k.way != DesignerKindWay::Owner &&
                        std::find(listed.begin(), listed.end(), k.nCommand) == listed.end())
                        family.items.push_back(AFX_MENU_ITEM{MF_STRING, k.nCommand, CString(k.pszCaption), 0, {}});
                if (!family.items.empty())
                    popup.items.push_back(std::move(family));
            }
        }
        // The canvas's ruler-unit popup.
        if (menu.pszTitle == std::u16string_view(u"&View"))
            if (const std::vector<AFX_MENU_ITEM>* pRuler = AfxFindMenuResource(kRulerMenu); pRuler && !pRuler->empty()) {
                popup.items.push_back(AFX_MENU_ITEM{MF_SEPARATOR, 0, CString(), 0, {}});
                popup.items.push_back(pRuler->front());
            }
        bar.push_back(std::move(popup));
    }
    AfxRegisterMenuResource(nIDResource, std::move(bar));
}

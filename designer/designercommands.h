#pragma once
// The designer's menus: the canvas command map's commands by group, with their captions, the
// file commands and the variable-data command.
#include "menu.h"

#include <vector>

// Command ids of the designer's own.
enum : UINT {
    // The selected shapes show a data field, a named expression or a system variable.
    ID_DS_INSERT_VARIABLE = 33001,
    ID_DS_INSERT_EXPRESSION = 33002,
    ID_DS_INSERT_SYSTEM = 33003,
    // Pages of the template.
    ID_DS_NEW_PAGE = 33010,
    ID_DS_TOOLBOX = 33020,
    ID_DS_PROPERTIES = 33021,
    // The barcode tool: a barcode shape drawn like a rectangle.
    ID_DS_TOOL_BARCODE = 33030,
    // A barcode of the symbology chosen in the barcode dialog; the selected barcode's dialog.
    ID_DS_INSERT_BARCODE = 33031,
    ID_DS_BARCODE_PROPERTIES = 33032,
    // The labels of a sheet: the processor's Repetition command.
    ID_DS_REPETITION = 32777,
};

// One command of the menus.
struct DesignerCommand {
    UINT nID;
    const char16_t* pszCaption;
};

// A menu of the bar: its title and commands (0 is a separator).
struct DesignerMenu {
    const char16_t* pszTitle;
    std::vector<DesignerCommand> commands;
};

const std::vector<DesignerMenu>& DesignerMenus();
// The shape tools of the toolbox, in their order.
const std::vector<DesignerCommand>& DesignerTools();
// The frame's keys of the menus' commands (the canvas view turns its own Ctrl keys into
// commands before them).
std::vector<ACCEL> DesignerKeys();
// The menu resource of the frame, made from the menus.
void RegisterDesignerMenu(UINT nIDResource);

#pragma once
// The shape kinds a template holds, one row per type id of the page's factory (and per id of
// its path presets, which make path shapes): its caption, its family (a page of the toolbox and
// a pop-up of the Insert menu) and the command that makes it.
#include "afxtypes.h"

#include <vector>

// The designer's own command of a kind made in the view's centre: the base plus its type id;
// the commands lie between those of the first and the last type id.
enum : UINT {
    ID_DS_KIND_BASE = 34000,
    ID_DS_KIND_FIRST = ID_DS_KIND_BASE + 1,
    ID_DS_KIND_LAST = ID_DS_KIND_BASE + 644,
};

enum class DesignerKindWay {
    Drawn,   // the command arms a canvas tool; the shape is drawn as a frame on the page
    Placed,  // the command makes it at once in the view's centre, with the factory's defaults
    Dialog,  // the command's dialog makes it (OK), as Insert Table or Fontwork
    Owner,   // made from the selected shapes by the command (Group)
    Inner,   // only inside another shape, made by its owner's commands (pins)
    Kept,    // read from a template and written back as it was, never made (OLE objects: the
             // system hosts no OLE servers)
};

struct DesignerKind {
    int nType;
    const char16_t* pszCaption;
    const char16_t* pszFamily;
    UINT nCommand;  // 0 for an inner or kept kind
    DesignerKindWay way;
};

// Every kind, in type id order.
const std::vector<DesignerKind>& DesignerKinds();
const DesignerKind* DesignerFindKind(int nType);
// The kind a command of the table makes (a canvas tool may make a kind of no row).
const DesignerKind* DesignerFindKindOfCommand(UINT nID);
// The families in the order of the toolbox's pages after its first (the drawing tools).
const std::vector<const char16_t*>& DesignerKindFamilies();
// A kind that needs a file to be made (a metafile picture): the open dialog's filter.
const char16_t* DesignerKindFileFilter(int nType);

// The toolbox's pages: the drawing tools, then each family with its kinds not among them.
struct DesignerToolboxPage {
    const char16_t* pszTitle;
    std::vector<UINT> commands;
};
const std::vector<DesignerToolboxPage>& DesignerToolboxPages();
// The caption of a toolbox or Insert menu command: the tool's or the kind's.
const char16_t* DesignerCommandCaption(UINT nID);

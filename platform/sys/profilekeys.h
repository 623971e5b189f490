#pragma once
// The configuration keys: one constant per value name of the settings section, spelled
// exactly as the programs have always stored them.
#include "afxtypes.h"

namespace ProfileKeys {

inline constexpr LPCTSTR Setting = u"Setting";
inline constexpr LPCTSTR LastDocName = u"LastDocName";
inline constexpr LPCTSTR ShowWellcome = u"ShowWellcome";
inline constexpr LPCTSTR ShowLayoutSize = u"ShowLayoutSize";
inline constexpr LPCTSTR ShowLayoutBack = u"ShowLayoutBack";
inline constexpr LPCTSTR ShowDatabase = u"ShowDatabase";
inline constexpr LPCTSTR Databases = u"Databases";
inline constexpr LPCTSTR ShowGrid = u"ShowGrid";
inline constexpr LPCTSTR DbSource = u"DbSource";
inline constexpr LPCTSTR DbUser = u"DbUser";
inline constexpr LPCTSTR DbPWD = u"DbPWD";
inline constexpr LPCTSTR DbType = u"DbType";
inline constexpr LPCTSTR ShapePanel = u"ShapePanel";
inline constexpr LPCTSTR PropPanel = u"PropPanel";
inline constexpr LPCTSTR FieldPanel = u"FieldPanel";
inline constexpr LPCTSTR PanPanel = u"PanPanel";
inline constexpr LPCTSTR HelpPanel = u"HelpPanel";
inline constexpr LPCTSTR DataPanel = u"DataPanel";
inline constexpr LPCTSTR SamplePanel = u"SamplePanel";
inline constexpr LPCTSTR StatusBar = u"StatusBar";
inline constexpr LPCTSTR TaskBar = u"TaskBar";
inline constexpr LPCTSTR MiniBar = u"MiniBar";
inline constexpr LPCTSTR DrawGdiSelelect = u"DrawGdiSelelect";
inline constexpr LPCTSTR TempLatePath = u"TempLatePath";
inline constexpr LPCTSTR SnapToAidLine = u"SnapToAidLine";
inline constexpr LPCTSTR SnapToControl = u"SnapToControl";
inline constexpr LPCTSTR SnapToDynamic = u"SnapToDynamic";
inline constexpr LPCTSTR SnapToGrid = u"SnapToGrid";
inline constexpr LPCTSTR SnapToHelp = u"SnapToHelp";
inline constexpr LPCTSTR SnapToInter = u"SnapToInter";
inline constexpr LPCTSTR SnapToLink = u"SnapToLink";
inline constexpr LPCTSTR SnapToMargin = u"SnapToMargin";
inline constexpr LPCTSTR SnapToSpot = u"SnapToSpot";
inline constexpr LPCTSTR ModelUnit = u"ModelUnit";
inline constexpr LPCTSTR PortScale = u"PortScale";
inline constexpr LPCTSTR BarcodeSymbology = u"BarcodeSymbology";
inline constexpr LPCTSTR Pellarion = u"Pellarion";
inline constexpr LPCTSTR EForm = u"EForm";
inline constexpr LPCTSTR PrintOffsetUnit = u"PrintOffsetUnit";
inline constexpr LPCTSTR PrintOffsetX = u"PrintOffsetX";
inline constexpr LPCTSTR PrintOffsetY = u"PrintOffsetY";
inline constexpr LPCTSTR FieldBorderLeft = u"FieldBorderLeft";
inline constexpr LPCTSTR FieldBorderRight = u"FieldBorderRight";
inline constexpr LPCTSTR FieldBorderTop = u"FieldBorderTop";
inline constexpr LPCTSTR FieldBorderButtom = u"FieldBorderButtom";
inline constexpr LPCTSTR FieldBorderPrint = u"FieldBorderPrint";
inline constexpr LPCTSTR FieldMultiLine = u"FieldMultiLine";
inline constexpr LPCTSTR Field_3D_FLAT = u"Field_3D_FLAT";
inline constexpr LPCTSTR FieldNoLine = u"FieldNoLine";
inline constexpr LPCTSTR FieldNoFill = u"FieldNoFill";
inline constexpr LPCTSTR FieldNoShadow = u"FieldNoShadow";
inline constexpr LPCTSTR FieldNoPrint = u"FieldNoPrint";
inline constexpr LPCTSTR PreDirFile = u"PreDirFile";
inline constexpr LPCTSTR PreDirData = u"PreDirData";
inline constexpr LPCTSTR PreDirImage = u"PreDirImage";

// Every key, in the order of the table.
inline constexpr LPCTSTR All[] = {
    Setting, LastDocName, ShowWellcome, ShowLayoutSize, ShowLayoutBack, ShowDatabase, Databases, ShowGrid,
    DbSource, DbUser, DbPWD, DbType, ShapePanel, PropPanel, FieldPanel, PanPanel, HelpPanel, DataPanel,
    SamplePanel, StatusBar, TaskBar, MiniBar, DrawGdiSelelect, TempLatePath, SnapToAidLine, SnapToControl,
    SnapToDynamic, SnapToGrid, SnapToHelp, SnapToInter, SnapToLink, SnapToMargin, SnapToSpot, ModelUnit,
    PortScale, BarcodeSymbology, Pellarion, EForm, PrintOffsetUnit, PrintOffsetX, PrintOffsetY,
    FieldBorderLeft, FieldBorderRight, FieldBorderTop, FieldBorderButtom, FieldBorderPrint, FieldMultiLine,
    Field_3D_FLAT, FieldNoLine, FieldNoFill, FieldNoShadow, FieldNoPrint, PreDirFile, PreDirData, PreDirImage,
};

}  // namespace ProfileKeys

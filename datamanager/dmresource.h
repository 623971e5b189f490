/*
 * Holds the numeric command ids that tie the data manager's commands to their handlers and
 * pictures, along with its resource ids, settings names and default ports.
 */
#pragma once
// Command ids and fixed texts of the data manager.
#include "afxtypes.h"

namespace dm {
// Application commands.
constexpr UINT ID_FILE_NEW_DB = 57600;
// The file, exit and about ids have the values of MFC's standard commands ID_FILE_NEW,
// ID_FILE_OPEN, ID_APP_EXIT and ID_APP_ABOUT.
constexpr UINT ID_FILE_OPEN_SOURCE = 57601;
constexpr UINT ID_APP_EXIT_DM = 57665;
constexpr UINT ID_APP_ABOUT_DM = 57664;
constexpr UINT ID_CLOSE_ALL = 32802;
constexpr UINT ID_HELP_CONTENTS = 32805;
constexpr UINT ID_WEB_SAMPLES = 32807;
constexpr UINT ID_WEB_HOME = 32808;
constexpr UINT ID_WEB_UPDATE = 32809;
constexpr UINT ID_WEB_FEEDBACK = 32810;
// Values do not follow the order or grouping of this list, so a new id must be checked against the
// whole header. Those used in one switch must differ.
constexpr UINT ID_LANGUAGE_AT_STARTUP = 32838;
constexpr UINT ID_CHECKSHEET_IMPORT = 32812;
constexpr UINT ID_RANDOM_OPTIONS = 32816;
constexpr UINT ID_RANDOM_DATA = 32817;
constexpr UINT ID_SPLIT_TEXT = 32818;
// The ribbon's two pop-up buttons (their own click).
constexpr UINT ID_CUSTOMIZE_POPUP = 56;
constexpr UINT ID_NETWORK_POPUP = 57;
// Main frame commands.
constexpr UINT ID_SERVER_OPEN = 32814;
constexpr UINT ID_SERVER_STOP = 32815;
constexpr UINT ID_THEME_BEAUTIFUL = 32820;
constexpr UINT ID_THEME_SILVER = 32822;
constexpr UINT ID_RIBBON_EXPAND = 32824;
constexpr UINT ID_RIBBON_MINIMIZE = 32825;
constexpr UINT ID_LPD_START = 32826;
constexpr UINT ID_LPD_STOP = 32827;
constexpr UINT ID_LPD_PAUSE = 32828;
constexpr UINT ID_LPD_RESTART = 32829;
constexpr UINT ID_LPD_SETTING = 32830;
// Record view commands.
constexpr UINT ID_DB_CONNECT = 32772;
constexpr UINT ID_DB_PREVIEW = 32773;
constexpr UINT ID_DB_CUSTOM_SQL = 32774;
constexpr UINT ID_DB_FILTER = 32775;
constexpr UINT ID_DB_SORT = 32776;
constexpr UINT ID_DB_INSERT = 32779;
constexpr UINT ID_DB_IMPORT = 32804;
constexpr UINT ID_EXPORT_TEXT = 32811;
constexpr UINT ID_EXPORT_EXCEL = 32819;

constexpr UINT IDR_TABROTYPE = 7;
constexpr UINT IDR_MAINFRAME = 6;

// Settings.
inline constexpr LPCTSTR kRegistryKey = u"Corvane Software";
// inline gives these pointers a single definition shared by the units that include the header.
inline constexpr LPCTSTR kProfile = u"DATACENTER";
inline constexpr LPCTSTR kLanguageProfile = u"Pellarion";
inline constexpr LPCTSTR kSection = u"Setting";
constexpr int kDefaultServerPort = 5268;
// 515 is the standard LPD port; on Unix-like systems, binding a port below 1024 usually needs
// extra privileges.
constexpr int kDefaultLPDPort = 515;
}  // namespace dm

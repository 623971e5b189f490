/*
 * Gives each ribbon command its icon in two steps: a command id is mapped to a pictogram with an
 * optional badge, and the drawing code turns that pair into a QIcon. The mapping keeps no state,
 * so the same id always selects the same specification.
 */
#include "dmbitmaps.h"

#include "dmresource.h"
#include "picture/fopictograms.h"

#include <QIcon>

namespace {

// The base picture names the subject and the badge the action, so related commands share a
// picture: ID_LPD_START and ID_LPD_STOP are both PrintQueue, with Play and Stop. Two ids with the
// same value would be duplicate case labels and fail to compile.
FOPictogramSpec TabrovaneCommandPicture(UINT nID)
{
    using K = FOPictogram;
    using B = FOPictogramBadge;
    switch (nID) {
    case dm::ID_FILE_NEW_DB: return {K::Database, B::Plus};
    case dm::ID_FILE_OPEN_SOURCE: return {K::Open};
    case dm::ID_APP_EXIT_DM: return {K::Exit};
    case dm::ID_DB_PREVIEW: return {K::Grid};
    case dm::ID_DB_CUSTOM_SQL: return {K::Database, B::Pencil};
    case dm::ID_DB_FILTER: return {K::Filter};
    case dm::ID_DB_SORT: return {K::Sort};
    case dm::ID_DB_INSERT: return {K::Grid, B::Plus};
    case dm::ID_DB_IMPORT: return {K::Database, B::Down};
    case dm::ID_EXPORT_TEXT: return {K::Page, B::Right};
    case dm::ID_EXPORT_EXCEL: return {K::Grid, B::Right};
    case dm::ID_CUSTOMIZE_POPUP: return {K::Tools};
    case dm::ID_CHECKSHEET_IMPORT: return {K::CheckSheet};
    case dm::ID_NETWORK_POPUP: return {K::Network};
    case dm::ID_SERVER_OPEN: return {K::Server, B::Play};
    case dm::ID_SERVER_STOP: return {K::Server, B::Stop};
    case dm::ID_RANDOM_OPTIONS: return {K::Dice, B::Gear};
    case dm::ID_RANDOM_DATA: return {K::Dice};
    case dm::ID_SPLIT_TEXT: return {K::Page, B::Split};
    case dm::ID_APP_ABOUT_DM: return {K::Info};
    case dm::ID_HELP_CONTENTS: return {K::Help};
    case dm::ID_WEB_SAMPLES: return {K::Web, B::Star};
    case dm::ID_WEB_HOME: return {K::Home};
    case dm::ID_WEB_UPDATE: return {K::Web, B::Down};
    case dm::ID_WEB_FEEDBACK: return {K::Mail};
    case dm::ID_LANGUAGE_AT_STARTUP: return {K::Speech};
    case dm::ID_RIBBON_EXPAND: return {K::Ribbon, B::Down};
    case dm::ID_RIBBON_MINIMIZE: return {K::Ribbon, B::Up};
    // The LPD server's queue
    case dm::ID_LPD_START: return {K::PrintQueue, B::Play};
    case dm::ID_LPD_PAUSE: return {K::PrintQueue, B::Pause};
    case dm::ID_LPD_STOP: return {K::PrintQueue, B::Stop};
    case dm::ID_LPD_RESTART: return {K::PrintQueue, B::Refresh};
    case dm::ID_LPD_SETTING: return {K::PrintQueue, B::Gear};
    // Ids without a picture, such as ID_CLOSE_ALL, ID_DB_CONNECT and the theme commands, end here
    // with a value-initialised specification.
    default: return {};
    }
}

}  // namespace

QIcon TabrovaneCommandIcon(UINT nID) { return FOPictogramIcon(TabrovaneCommandPicture(nID)); }

// How versions 5 and 6 of the QOR hook differ on the install-directory page and on their two pages.
#include "lang/resource_ids.h"
#include "setup/qorhooks.h"

namespace {

// Both lists end with nullptr, so a reader can walk them without a count; version 6 adds
// "options\standard.qfg", which version 5 lacks.
const char *const QOR6_PRODUCTFILES[] = {"phonebk", "admin.ini", "options\\standard.cfg", "options\\standard.qfg",
                                         "options\\standard.qor", nullptr};
const char *const QOR5_PRODUCTFILES[] = {"phonebk", "admin.ini", "options\\standard.cfg", "options\\standard.qor",
                                         nullptr};

} // namespace

const QORVARIANT Qor6Variant = {
    6,
    &Qor6State,
    IDS_QOR_HINT_V6,
    QOR6_PRODUCTFILES,
    {IDS_QOR_FOLDER_PROFILE, IDS_QOR_FOLDER_INSTALL, IDS_QOR_FOLDER_ALLUSERS, IDS_QOR_FOLDER_CUSTOM,
     IDS_QOR_FOLDER_APPDATA},
    2,
    3,
    4,
    2,
    TRUE,
};

// Version 5 offers the same five folder choices with app-data second rather than last, and each of
// the four numbers after them is one higher.
const QORVARIANT Qor5Variant = {
    5,
    &Qor5State,
    IDS_QOR_HINT_V5,
    QOR5_PRODUCTFILES,
    {IDS_QOR_FOLDER_PROFILE, IDS_QOR_FOLDER_APPDATA, IDS_QOR_FOLDER_INSTALL, IDS_QOR_FOLDER_ALLUSERS,
     IDS_QOR_FOLDER_CUSTOM},
    3,
    4,
    5,
    3,
    FALSE,
};

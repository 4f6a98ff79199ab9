// The licence page of the install wizard: the agreement in the user's language, printable, and Next only
// while the user agrees.
#pragma once

#include "framework/text/strings.h"
#include "setup/setupdialog.h"

// Language groups of the licence, as string IDS_LICENSE_LANGUAGE_GROUP names them.
#define LICENSE_GROUP_GERMAN 49
#define LICENSE_GROUP_FRENCH 12

// The group of the language module, German on machines in Austria, Germany or Switzerland.
int LicenseLanguageGroup();
// The group's licence file from the current folder, else its built-in text; "$PROGRAM" replaced by
// product and every line ending in CR LF.
STRING LicenseText(int group, const STRING &product);

int LicensePage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

// The uninstall's feedback page: the user may tell the maker why the product goes, by a mail sent from the
// page through the send dialog. Nothing on it changes the removal.
#pragma once

#include "framework/text/strings.h"
#include "setup/setupdialog.h"

// The maker's feedback address and its mail server, for a record that names none.
#define FEEDBACK_DEFAULT_EMAIL "feedback@orlix.example;mail.orlix.example"

// Where the feedback goes, from a "UninstallEmail" setting "receiver;server": TRUE when the receiver holds
// "@" and the server ".", else FALSE (receiver and server then undefined).
BOOL FeedbackAddress(const STRING &setting, STRING *receiver, STRING *server);

// The page of step STEPUNINSTALL (template IDD_FEEDBACK).
int FeedbackPage(SETUPDIALOGBOX *wizard, DATADIALOG *page);

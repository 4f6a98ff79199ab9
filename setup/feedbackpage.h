// Where the uninstall's feedback page (FeedbackPage, setup/uninstallsteps.h) sends the user's text.
#pragma once

#include "framework/text/strings.h"

// The maker's feedback address and its mail server, for a record that names none.
#define FEEDBACK_DEFAULT_EMAIL "feedback@orlix.example;mail.orlix.example"

// Where the feedback goes, from a "UninstallEmail" setting "receiver;server": TRUE when the receiver holds
// "@" and the server ".", else FALSE (receiver and server then undefined).
BOOL FeedbackAddress(const STRING &setting, STRING *receiver, STRING *server);

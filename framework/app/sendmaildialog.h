// The dialog in which the user checks a mail and sends it.
#pragma once

#include <windows.h>

class EMAIL;

// Shows mail in the dialog templateid of the language module, owned by owner (NULL: none), with caption
// as its title; the send button sends it on the spot and may be pressed again after a failure. The
// mail's Sent afterwards: 1 when a send succeeded, else 0. The edits of sender, subject and text stay
// in mail.
int SendMailDialog(EMAIL &mail, HWND owner, int templateid, const char *caption);

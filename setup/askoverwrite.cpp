// The overwrite question in the user's language, owned by the active window.
#include "setup/askoverwrite.h"

#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"

namespace {

// The text of string id with its "%s" replaced by value; no other "%" is read as a format, so a
// translated text cannot take the question apart.
STRING FormatResource(int id, const STRING &value) {
  STRING text = OSYS::GetStringFromResource(id);
  STRING_SIZE_T at = text.Pos("%s");
  if (at >= 0)
    text = text.Left(at) + value + text.Mid(at + 2);
  return text;
}

} // namespace

BOOL AskOverwrite(const STRING &shown) {
  STRING text = FormatResource(IDS_ASK_OVERWRITE, shown);
  STRING title = OSYS::GetStringFromResource(IDS_ASK_OVERWRITE_TITLE);
  LOGIT("UNZIPPER::Extract asks %s\n", text.Ptr());
  return YesNoMsgBox(GetActiveWindow(), title.Ptr(), text.Ptr());
}

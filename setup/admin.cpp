// The administrative command processor: single-purpose arguments that end without a window.
#include <ctype.h>

#include "framework/app/approot.h"
#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "setup/roads.h"
#include "setup/setupstate.h"

namespace {

const char ADMIN_BASEKEY[] = "Software\\Orlix\\";
const int ADMIN_EVENT = 256;

// Field n (from 1) of a command's value; a missing field is an empty text.
STRING Field(const STRING &value, int n) { return value.Token(n - 1, "|", TOKEN_NOTNULL); }

void ShowResult(int stringid, BOOL error) {
  STRING title = OSYS::GetStringFromResource(IDS_MSGBOX_TITLE);
  STRING text = OSYS::GetStringFromResource(stringid);
  if (error)
    ErrorMsgBox(nullptr, title.Ptr(), text.Ptr());
  else
    InfoMsgBox(nullptr, title.Ptr(), text.Ptr());
}

// Key names come from the user: one the registry wrapper would refuse as a special name ("<self>") is
// a failed command, not an internal fault.
BOOL IsKeyName(const STRING &key) {
  BOOL ok = key.Ptr()[0] != '<';
  if (!ok)
    LOGIT("SETUP::AdminCommands key name %s refused\n", key.Ptr());
  return ok;
}

// Pairs of hexadecimal digits only: anything else would be stored as some other byte.
BOOL IsHexText(const STRING &text) {
  BOOL ok = text.Length() % 2 == 0;
  for (STRING_SIZE_T i = 0; ok && i < text.Length(); i++)
    ok = isxdigit(static_cast<unsigned char>(text.Ptr()[i])) != 0;
  if (!ok)
    LOGIT("SETUP::AdminCommands %s is no hexadecimal text\n", text.Ptr());
  return ok;
}

// The key is created when it is missing and closed before the command ends.
BOOL WriteBinary(const STRING &key, const STRING &name, const STRING &data) {
  if (!IsKeyName(key))
    return FALSE;
  REGISTRY registry(key.Ptr(), ADMIN_BASEKEY, REGISTRY_USER_MACHINE);
  BOOL written =
      registry.IsOpen() && registry.Write(name.Ptr(), data.Data(), static_cast<unsigned long>(data.Length()));
  LOGIT("SETUP::AdminCommands write %s\\%s returns %d\n", key.Ptr(), name.Ptr(), written);
  return written;
}

void ReportWrite(BOOL written) { ShowResult(written ? IDS_ADMIN_REGWRITTEN : IDS_ADMIN_REGWRITEFAILED, !written); }

// Only a hook library's answer counts: the built-in default accepts every task without doing any.
void AdminTask(const STRING &value) {
  if (!fpSetupHook || fpSetupHook == SetupHookDefault) {
    LOGIT("SETUP::AdminCommands ADMIN %s: no hook library to do it\n", value.Ptr());
    return;
  }
  int result = fpSetupHook(ADMIN_EVENT, value.Ptr());
  LOGIT("SETUP::AdminCommands ADMIN %s returns %d\n", value.Ptr(), result);
  STRING task = Field(value, 1);
  if (result && task == "ADDPRINTER")
    ShowResult(IDS_ADMIN_PRINTERADDED, FALSE);
  else if (result && task == "REMOVEPRINTER")
    ShowResult(IDS_ADMIN_PRINTERREMOVED, FALSE);
}

int WriteRegCommand(const STRING &value) {
  STRING data = Field(value, 3);
  data.AppendBytes("", 1); // the text with its terminating zero byte
  BOOL written = WriteBinary(Field(value, 1), Field(value, 2), data);
  ReportWrite(written);
  return written ? 1 : 0;
}

int WriteHexRegCommand(const STRING &value) {
  STRING hex = Field(value, 3);
  BOOL written = IsHexText(hex) && WriteBinary(Field(value, 1), Field(value, 2), hex.FromHex());
  if (Field(value, 4).ToInt() == 0)
    ReportWrite(written);
  return written ? 1 : 0;
}

int DeleteRegCommand(const STRING &value) {
  STRING key = Field(value, 1);
  if (!IsKeyName(key))
    return 0;
  REGISTRY registry(key.Ptr(), ADMIN_BASEKEY, REGISTRY_USER_MACHINE);
  registry.DeleteValue(Field(value, 2).Ptr());
  return 0;
}

int CopyFileCommand(const STRING &value) {
  FILENAME source(Field(value, 1)), destination(Field(value, 2));
  return source.Copy(destination, Field(value, 3).ToInt() != 0) ? 1 : 0;
}

int DeleteFileCommand(const STRING &value) { return FILENAME(Field(value, 1)).Remove() ? 1 : 0; }

struct ADMINCOMMAND {
  const char *Name;
  int (*Run)(const STRING &value);
};

// In their order of precedence: only the first one given runs.
const ADMINCOMMAND COMMANDS[] = {{"WRITEREG", WriteRegCommand},
                                 {"WRITEHEXREG", WriteHexRegCommand},
                                 {"DELETEREG", DeleteRegCommand},
                                 {"COPYFILE", CopyFileCommand},
                                 {"DELETEFILE", DeleteFileCommand}};

} // namespace

BOOL AdminCommands(int &exitcode) {
  if (TestArgValue("ADMIN", 0)) {
    AdminTask(GetArgValue("ADMIN", 0));
    return TRUE;
  }
  for (const ADMINCOMMAND &command : COMMANDS) {
    if (!TestArgValue(command.Name, 0))
      continue;
    exitcode = command.Run(GetArgValue(command.Name, 0));
    LOGIT("SETUP::AdminCommands %s exit code %d\n", command.Name, exitcode);
    return TRUE;
  }
  return FALSE;
}

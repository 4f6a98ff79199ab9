// HELPFILE: topics, aliases and the calls into WinHelp or the HTML Help library.
#include "framework/ui/helpfile_win32.h"

#include "framework/app/orlix.h"
#include "framework/ui/windows_win32.h"

namespace {

// Command values passed to the HTML Help entry point by Close, ShowTopic and PreTranslate.
const UINT HH_DISPLAY_TOPIC_COMMAND = 0x0000;
const UINT HH_PRETRANSLATEMESSAGE_COMMAND = 0x00FD;
const UINT HH_UNINITIALIZE_COMMAND = 0x001D;

} // namespace

HELPFILE &HELPFILE::Get() {
  // The function-local static is built on the first call and destroyed at exit, where the
  // destructor closes help.
  static HELPFILE helpfile;
  return helpfile;
}

HELPFILE::HELPFILE() : HelpFile(""), DefaultTopic("-1") {
  LOGIT("HELPFILE::HELPFILE\n");
  Topics.reserve(64);
  LOGIT("HELPFILE::HELPFILE done\n");
}

HELPFILE::~HELPFILE() {
  LOGIT("HELPFILE::~HELPFILE\n");
  Close();
  LOGIT("HELPFILE::~HELPFILE done\n");
}

// Help windows stay open until the program closes its help.
void HELPFILE::Close() {
  // With no file set, nothing was opened and there is nothing to close.
  if (!HasFile())
    return;
  if (IsHtmlHelp)
    HtmlHelp(nullptr, nullptr, HH_UNINITIALIZE_COMMAND, HelpCookie);
  else
    WinHelpA(Owner, HelpFile.Ptr(), HELP_QUIT, 0);
}

void HELPFILE::SetFile(const char *file, BOOL htmlhelp, const char *topics, const char *defaulttopic, HWND owner) {
  // Help for the previous file is closed before the new one replaces it.
  Close();
  HelpFile = StringCheckNull(file, "HELPFILE file");
  IsHtmlHelp = htmlhelp;
  Owner = owner;
  DefaultTopic = defaulttopic ? defaulttopic : "-1";
  Topics.clear();
  STRING list(topics ? topics : "");
  // The loop ends at the first null token, and empty tokens add nothing, so "12||15" gives the
  // topics "12" and "15".
  for (int i = 0; !list.Token(i, "|").IsNull(); i++)
    if (!list.Token(i, "|").IsEmpty())
      Topics.push_back(list.Token(i, "|"));
}

BOOL HELPFILE::AddAlias(int id, const char *topic) {
  // A full table leaves the existing aliases unchanged.
  if (TopicAliasCount >= HELPFILE_MAXALIASES)
    return FALSE;
  TopicAliases[TopicAliasCount][0] = STRING(id);
  TopicAliases[TopicAliasCount][1] = StringCheckNull(topic, "HELPFILE alias");
  TopicAliasCount++;
  return TRUE;
}

BOOL HELPFILE::ShowTopic(int id) {
  STRING key(id);
  // The first alias matching the id replaces the key, and the key must still be listed in Topics;
  // for example, alias 1001 to "intro" shows "intro" only if Topics holds "intro".
  for (int i = 0; i < TopicAliasCount; i++)
    if (TopicAliases[i][0] == key) {
      key = TopicAliases[i][1];
      break;
    }
  for (const STRING &topic : Topics) {
    if (topic != key)
      continue;
    if (IsHtmlHelp) {
      STRING location;
      location.Format("%s::html/topic-%s.html", HelpFile.Ptr(), key.Ptr());
      // The location is cut to at most 255 characters.
      location.Truncate(location.Length() > 255 ? 255 : location.Length());
      HelpWindow = HtmlHelp(Owner, location.Ptr(), HH_DISPLAY_TOPIC_COMMAND, 0);
    } else {
      // WinHelp takes a numeric context, so the key is converted with ToInt.
      WinHelpA(Owner, HelpFile.Ptr(), HELP_CONTEXT, static_cast<ULONG_PTR>(key.ToInt()));
    }
    return TRUE;
  }
  return FALSE;
}

BOOL HELPFILE::ShowForWindowChain(HWND window) {
  for (; window; window = GetParent(window)) {
    // The wrapper asks a top-level window without an id for its own (WM_QUERYID).
    if (ShowTopic(WINDOW(window).GetId()))
      return TRUE;
  }
  return FALSE;
}

// "-1" means no default topic; any other value is converted to a number and goes through the
// aliases like any window id.
BOOL HELPFILE::ShowDefaultTopic() { return DefaultTopic != "-1" && ShowTopic(DefaultTopic.ToInt()); }

BOOL HELPFILE::PreTranslate(MSG *msg) {
  // HtmlHelp is called even when no file is set; without the library it returns null, so the
  // result is FALSE and the message is handled as usual.
  return HtmlHelp(nullptr, nullptr, HH_PRETRANSLATEMESSAGE_COMMAND, reinterpret_cast<DWORD_PTR>(msg)) != nullptr;
}

// Context help through WinHelp or HTML Help, with the HTML Help library loaded at run time.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/text/strings.h"

#define HELPFILE_MAXALIASES 128

// The process's help file; without a file name every request does nothing.
class HELPFILE {
public:
  static HELPFILE &Get();
  ~HELPFILE();
  HELPFILE(const HELPFILE &) = delete;
  HELPFILE &operator=(const HELPFILE &) = delete;

  // Names the help file, its kind, the topic ids it contains ("|" separated) and the default topic
  // ("-1": none). An empty file name switches help off.
  void SetFile(const char *file, BOOL htmlhelp, const char *topics, const char *defaulttopic, HWND owner);
  // Shows topic for window ids equal to id; FALSE when all HELPFILE_MAXALIASES aliases are taken.
  BOOL AddAlias(int id, const char *topic);

  BOOL HasFile() const { return !HelpFile.IsEmpty(); }
  // TRUE when the help file has a topic for id (after aliasing) and it was shown.
  BOOL ShowTopic(int id);
  // Tries the window's Id and then each parent's until a topic is shown.
  BOOL ShowForWindowChain(HWND window);
  BOOL ShowDefaultTopic();
  // Non-zero when HTML Help consumed the message.
  BOOL PreTranslate(MSG *msg);

private:
  HELPFILE();
  void Close();

  BOOL IsHtmlHelp = FALSE;
  DWORD HelpCookie = 0;
  HWND HelpWindow = nullptr;
  HWND Owner = nullptr;
  std::vector<STRING> Topics;
  STRING HelpFile;
  STRING DefaultTopic;
  STRING TopicAliases[HELPFILE_MAXALIASES][2];
  int TopicAliasCount = 0;
};

// Forwards to HtmlHelpA of the HTML Help library; 0 when the library is not available.
HWND HtmlHelp(HWND owner, const char *file, UINT command, DWORD_PTR data);

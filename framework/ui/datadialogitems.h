// Dialog items: each binds one control of a data dialog to a program variable.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/text/strings.h"
#include "framework/ui/wincontrols_win32.h"

class STRINGARRAY;

#define PUSHITEM_MAGIC 0x50555348 // "PUSH"

class DATAITEM {
public:
  DATAITEM(int id, STRING *value) : Id(id), pValue(value) {}
  virtual ~DATAITEM() = default;
  DATAITEM(const DATAITEM &) = delete;
  DATAITEM &operator=(const DATAITEM &) = delete;

  // Variable to control.
  virtual void Put(HWND dialog) = 0;
  // Control to variable.
  virtual void Get(HWND dialog) = 0;

  // An extra target that Get fills too: a character buffer of length characters (entry items) or an
  // int with length 4 (radio and list items). Not owned.
  void SetDataTarget(void *data, int length) {
    pData = data;
    pDataLength = length;
  }
  int GetId() const { return Id; }

protected:
  // Stores number into the integer target, when there is one.
  void StoreNumber(int number);

  int Id;
  STRING *pValue;
  WSTRING *pValueW = nullptr;
  void *pData = nullptr;
  int pDataLength = 0;
};

// An edit field holding the variable's text, limited to maxlength characters.
class ENTRYITEM : public DATAITEM {
public:
  ENTRYITEM(int id, STRING *value, int maxlength);
  // Binds a 16-bit variable instead.
  ENTRYITEM(int id, WSTRING *value, int maxlength);
  ~ENTRYITEM() override;
  void Put(HWND dialog) override;
  void Get(HWND dialog) override;

private:
  void StoreInBuffer(const STRING &text, const WSTRING &wide);

  int MaxLength;
  std::unique_ptr<ENTRYFIELD> pEntry;
  BOOL Wide;
};

// One radio button of a group bound to one variable: checked while the variable holds value.
class RADIOITEM : public DATAITEM {
public:
  RADIOITEM(int id, STRING *value, int buttonvalue) : DATAITEM(id, value), Value(buttonvalue) {}
  ~RADIOITEM() override;
  void Put(HWND dialog) override;
  void Get(HWND dialog) override;

private:
  int Value;
  std::unique_ptr<RADIOBUTTON> pRadio;
};

// A list whose selected index is the variable; a "Static" black or grey rectangle is replaced by a list box.
class LISTITEMBASE : public DATAITEM {
public:
  LISTITEMBASE(int id, STRING *value) : DATAITEM(id, value) {}
  ~LISTITEMBASE() override;
  void Get(HWND dialog) override;

protected:
  // Finds or makes the list; FALSE (reported) when the item is neither list nor placeholder.
  BOOL AttachList(HWND dialog);
  std::unique_ptr<LISTCONTROL> pList;
};

class LISTITEM : public LISTITEMBASE {
public:
  // entries (not owned; NULL: the list keeps its content) fill the list at each Put.
  LISTITEM(int id, STRING *value, const STRINGARRAY *entries) : LISTITEMBASE(id, value), Entries(entries) {}
  void Put(HWND dialog) override;

private:
  const STRINGARRAY *Entries;
};

// What a push button does; parameter is the item's text, which the action may change.
typedef void (*PUSHCALLBACK)(void *userdata, int value, HWND dialog, STRING *parameter);

// Attaches an action to a button without ending the dialog.
class PUSHITEM : public DATAITEM {
public:
  PUSHITEM(int id, STRING *value, PUSHCALLBACK callback, void *userdata, int actionvalue);
  void Put(HWND dialog) override;
  void Get(HWND dialog) override;
  void Push();

private:
  PUSHCALLBACK Callback;
  void *UserData;
  int Value;
  HWND Dialog = nullptr;
  STRING Parameter;
  unsigned Magic = PUSHITEM_MAGIC;
};

// Standard actions: open the parameter through the shell; browse for a folder into edit field value
// (0: the user data is the field's id), the parameter's text up to "|" being the browser's title.
void PushRunProgram(void *userdata, int value, HWND dialog, STRING *parameter);
void PushBrowseForFolder(void *userdata, int value, HWND dialog, STRING *parameter);

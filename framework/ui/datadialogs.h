// Data dialogs: controls bound to program variables, with controls disabled or hidden by the state of others.
#pragma once

#include <memory>

#include "framework/ui/datadialogitems.h"
#include "framework/ui/windows_win32.h"

// Condition kinds of disable items; a condition that holds disables (or hides) the dependent control.
#define DEPEND_SET 0
#define DEPEND_CLEAR 1
#define DEPEND_EQUAL 2
#define DEPEND_NOTEQUAL 3
#define DEPEND_INDEX 5
#define DEPEND_NOTINDEX 6
#define DEPEND_EXISTS 7
#define DEPEND_NOTEXISTS 8
#define DEPEND_ISDIR 9
#define DEPEND_NOTDIR 10
#define DEPEND_ALWAYS 11
#define DEPEND_NEVER 12
#define DEPEND_KINDMASK 0x0FFF
#define DEPEND_HIDE 0x10000 // hide and show instead of disable and enable
#define DEPEND_ALL 0x40000  // act only when every condition of the dependent holds

#define DATADIALOG_MAXITEMS 64
#define DATADIALOG_MAXDISABLEITEMS 64
#define DATADIALOG_MAXSUBDIALOGS 16
// An edit field's label has the field's id plus this.
#define DATADIALOG_LABELOFFSET 55000

class CONTROL;

struct DISABLEITEM {
  HWND DependentDialog;
  int DependentId;
  HWND ControlDialog;
  int ControlId; // 0: no controlling control
  unsigned Flags;
  STRING Value;
  BOOL Visited;
};

typedef void (*NOTIFYCALLBACK)(void *userdata, HWND dialog, int code, CONTROL &control);

// The binding part of a data dialog.
class DATADIALOGBASE {
public:
  DATADIALOGBASE();
  virtual HWND GetHwnd() const = 0;
  // The callback, then the dependency evaluation for clicks, selection and text changes.
  virtual LRESULT OnNotify(int code, CONTROL &control);
  // Runs the push item with that id; 1 when there was one.
  virtual LRESULT OnPushButton(int id);
  virtual ~DATADIALOGBASE();
  virtual void PutAll();
  virtual void GetAll();
  virtual void Cancel();
  // A new run stores again what the last one cancelled.
  void ResetStore() { StoreFlag = TRUE; }

  DATADIALOGBASE(const DATADIALOGBASE &) = delete;
  DATADIALOGBASE &operator=(const DATADIALOGBASE &) = delete;

  // Takes ownership; the item's index, or -1 (reported, item deleted) when the dialog is full.
  int AddItem(DATAITEM *item);
  // A dialog handle 0 means this dialog; FALSE (reported) when the table is full.
  BOOL AddDisableItem(HWND dependentdialog, int dependentid, HWND controldialog, int controlid, unsigned flags,
                      const char *value);
  int GetEvalCount() const { return EvalCount; }

  NOTIFYCALLBACK NotifyCallback = nullptr;
  void *NotifyUserData = nullptr;

protected:
  BOOL StoreFlag = TRUE;

private:
  void EvaluateDependencies(HWND sender);
  BOOL IsConcerned(const DISABLEITEM &entry, HWND sender) const;
  void ApplyEntry(int i);
  BOOL ConditionHolds(const DISABLEITEM &entry) const;

  std::unique_ptr<DATAITEM *[]> Items;
  int Howmany = 0;
  int Max = DATADIALOG_MAXITEMS;
  int EvalCount = 0;
  DISABLEITEM *DisableItems;
  DISABLEITEM OwnDisableItems[DATADIALOG_MAXDISABLEITEMS];
  int *DisableItemCount;
  int OwnDisableItemCount = 0;
};

class DATADIALOG : public DATADIALOGBASE, public DIALOG {
public:
  DATADIALOG(int templateid, const WINDOW &owner, HMODULE module);
  HWND GetHwnd() const override { return hWnd; }
  LRESULT OnButton(int id) override;
  LRESULT OnNotify(int code, CONTROL &control, LPARAM data) override;
};

class DATADIALOGBOX : public DATADIALOG {
public:
  DATADIALOGBOX(int templateid, const WINDOW &owner, HMODULE module) : DATADIALOG(templateid, owner, module) {}

  // Takes ownership of a sub-dialog that loads, stores and cancels with this box; FALSE when all
  // slots are taken (the sub-dialog is then deleted).
  BOOL AttachSubDialog(DATADIALOGBASE *subdialog, int tag);
  void PutAll() override;
  void GetAll() override;
  void Cancel() override;

  int Process(BOOL visible) override;
  LRESULT OnButton(int id) override;
  LRESULT OnClose() override;
  LRESULT OnEndModal(WPARAM result) override;

private:
  struct SUBDIALOG {
    std::unique_ptr<DATADIALOGBASE> Dialog;
    int Tag = -1;
  };
  SUBDIALOG SubDialogs[DATADIALOG_MAXSUBDIALOGS];
  int SubDialogCount = 0;
};

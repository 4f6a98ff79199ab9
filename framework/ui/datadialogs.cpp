// Data dialogs: items and disable items, loading and storing all controls, and the modal box.
#include "framework/ui/datadialogs.h"

#include "framework/app/orlix.h"
#include "framework/ui/wincontrols_win32.h"

// Items starts as DATADIALOG_MAXITEMS null pointers, and DisableItems and DisableItemCount point
// at this object's own table and counter, so AddDisableItem writes through those pointers.
DATADIALOGBASE::DATADIALOGBASE()
    : Items(new DATAITEM *[DATADIALOG_MAXITEMS]()), DisableItems(OwnDisableItems),
      DisableItemCount(&OwnDisableItemCount) {}

DATADIALOGBASE::~DATADIALOGBASE() {
  // Only the Howmany slots that AddItem filled are deleted, newest first.
  for (int i = Howmany - 1; i >= 0; i--)
    delete Items[i];
}

int DATADIALOGBASE::AddItem(DATAITEM *item) {
  // Max is DATADIALOG_MAXITEMS, so the 65th item fails this check; the caller handed over
  // ownership, so the item is deleted here instead of leaking.
  if (!ORLIX_CHECK(this->Howmany < this->Max, nullptr)) {
    delete item;
    return -1;
  }
  Items[Howmany] = item;
  // Returns the slot just filled and then advances the count, so the first item gets index 0.
  return Howmany++;
}

BOOL DATADIALOGBASE::AddDisableItem(HWND dependentdialog, int dependentid, HWND controldialog, int controlid,
                                    unsigned flags, const char *value) {
  BOOL room = *DisableItemCount < DATADIALOG_MAXDISABLEITEMS;
  if (!ORLIX_CHECK_TEXT(room, "this->DisableItemCount<ARRAYMAX(this->DisableItems)", nullptr))
    return FALSE;
  // The slot is claimed and the count advanced before any field is set; every new entry starts
  // with Visited FALSE.
  DISABLEITEM &entry = DisableItems[(*DisableItemCount)++];
  entry.DependentDialog = dependentdialog ? dependentdialog : GetHwnd();
  entry.DependentId = dependentid;
  entry.ControlDialog = controldialog ? controldialog : GetHwnd();
  entry.ControlId = controlid;
  entry.Flags = flags;
  entry.Value = StringCheckNull(value, "AddDisableItem");
  entry.Visited = FALSE;
  return TRUE;
}

void DATADIALOGBASE::PutAll() {
  for (int i = 0; i < Howmany; i++)
    Items[i]->Put(GetHwnd());
}

void DATADIALOGBASE::GetAll() {
  // After Cancel clears StoreFlag, the variables keep their values; only ResetStore turns storing
  // back on.
  if (!StoreFlag)
    return;
  for (int i = 0; i < Howmany; i++)
    Items[i]->Get(GetHwnd());
}

void DATADIALOGBASE::Cancel() { StoreFlag = FALSE; }

LRESULT DATADIALOGBASE::OnPushButton(int id) {
  ORLIX_ASSERT_TEXT(id != WINDOW_IDHELP, "idc!=IDHELP", nullptr);
  for (int i = 0; i < Howmany; i++) {
    PUSHITEM *push = dynamic_cast<PUSHITEM *>(Items[i]);
    // The first item with a matching id decides: 1 when it is a push item and 0 for any other
    // kind, and later items with the same id are never looked at.
    if (Items[i]->GetId() != id)
      continue;
    if (push)
      push->Push();
    return push ? 1 : 0;
  }
  return 0;
}

LRESULT DATADIALOGBASE::OnNotify(int code, CONTROL &control) {
  if (NotifyCallback)
    NotifyCallback(NotifyUserData, GetHwnd(), code, control);
  // Only clicks, list selection changes and edit text changes re-evaluate the disable items, with
  // the notifying control as the sender.
  if (code == BN_CLICKED || code == LBN_SELCHANGE || code == EN_CHANGE)
    EvaluateDependencies(control.Hwnd());
  return 0;
}

DATADIALOG::DATADIALOG(int templateid, const WINDOW &owner, HMODULE module)
    : DATADIALOGBASE(), DIALOG(templateid, owner.Hwnd(), module) {}

// A push item consumes the button; otherwise DIALOG::OnButton ends the dialog with the id, or with
// 0 for IDCANCEL.
LRESULT DATADIALOG::OnButton(int id) { return OnPushButton(id) ? 1 : DIALOG::OnButton(id); }

LRESULT DATADIALOG::OnNotify(int code, CONTROL &control, LPARAM) { return DATADIALOGBASE::OnNotify(code, control); }

BOOL DATADIALOGBOX::AttachSubDialog(DATADIALOGBASE *subdialog, int tag) {
  // When all slots are full, the sub-dialog is deleted because ownership was handed over.
  if (SubDialogCount >= DATADIALOG_MAXSUBDIALOGS) {
    delete subdialog;
    return FALSE;
  }
  SubDialogs[SubDialogCount].Dialog.reset(subdialog);
  SubDialogs[SubDialogCount++].Tag = tag;
  return TRUE;
}

void DATADIALOGBOX::PutAll() {
  // The box's own items load first, then each sub-dialog in the order it was attached.
  DATADIALOG::PutAll();
  for (int i = 0; i < SubDialogCount; i++)
    SubDialogs[i].Dialog->PutAll();
}

void DATADIALOGBOX::GetAll() {
  DATADIALOG::GetAll();
  for (int i = 0; i < SubDialogCount; i++)
    SubDialogs[i].Dialog->GetAll();
}

void DATADIALOGBOX::Cancel() {
  DATADIALOG::Cancel();
  for (int i = 0; i < SubDialogCount; i++)
    SubDialogs[i].Dialog->Cancel();
}

int DATADIALOGBOX::Process(BOOL visible) {
  // Clears any cancel left from an earlier run on the box and on every sub-dialog, so a box shown
  // again stores its values again.
  ResetStore();
  for (int i = 0; i < SubDialogCount; i++)
    SubDialogs[i].Dialog->ResetStore();
  PutAll();
  // The modal loop calls OnEndModal, and so GetAll, before this returns the result.
  return DATADIALOG::Process(visible);
}

LRESULT DATADIALOGBOX::OnButton(int id) {
  // Cancel must run before the base posts the end request, so that StoreFlag is already FALSE when
  // OnEndModal calls GetAll.
  if (id == IDCANCEL)
    Cancel();
  return DATADIALOG::OnButton(id);
}

// Closing the window ends the box with 0, as Cancel does, and so stores nothing either.
LRESULT DATADIALOGBOX::OnClose() {
  // While the Cancel button is disabled, the close box neither cancels nor ends the box.
  if (IsCancelDisabled())
    return 1;
  Cancel();
  return DATADIALOG::OnClose();
}

// Whatever ended the box, the controls are stored unless it was cancelled.
LRESULT DATADIALOGBOX::OnEndModal(WPARAM) {
  // GetAll passes down to the sub-dialogs, and each one checks its own StoreFlag.
  GetAll();
  return 1;
}

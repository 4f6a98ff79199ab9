// Disable items: which controls are disabled or hidden while other controls are in a given state.
#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/ui/datadialogs.h"
#include "framework/ui/wincontrols_win32.h"

namespace {

BOOL IsCheckOrRadio(const CONTROL &control) {
  return control.IsClass("Button", BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE) ||
         control.IsClass("Button", BS_AUTO3STATE, BS_RADIOBUTTON, BS_AUTORADIOBUTTON);
}

BOOL IsRadio(HWND window) { return WINDOW(window).IsClass("Button", BS_RADIOBUTTON, BS_AUTORADIOBUTTON, -2); }

BOOL IsList(const CONTROL &control) {
  return control.IsClass("ListBox") || control.IsDropdownList() || control.IsDropdownCombo();
}

// A check box or radio button knows only set and clear; for any other kind fits is FALSE and the
// condition counts as false. An indeterminate check counts as set.
BOOL CheckHolds(const CONTROL &control, unsigned kind, BOOL *fits) {
  *fits = kind == DEPEND_SET || kind == DEPEND_CLEAR;
  BOOL checked = control.GetCheck() != BST_UNCHECKED;
  return kind == DEPEND_SET ? checked : !checked;
}

BOOL ListHolds(HWND dialog, int id, unsigned kind, const STRING &value, BOOL *fits) {
  *fits = kind == DEPEND_EQUAL || kind == DEPEND_NOTEQUAL || kind == DEPEND_INDEX || kind == DEPEND_NOTINDEX;
  LISTCONTROL list(dialog, id);
  // Equality kinds compare the selected item's text, index kinds its position, with value read as
  // a number.
  int index = list.GetSelection(0);
  STRING text = list.GetItemText(index);
  switch (kind) {
  case DEPEND_EQUAL:
    return text == value;
  case DEPEND_NOTEQUAL:
    return text != value;
  case DEPEND_INDEX:
    return index == value.ToInt();
  default:
    return index != value.ToInt();
  }
}

BOOL EditHolds(const CONTROL &control, unsigned kind, const STRING &value, BOOL *fits) {
  STRING text = control.GetText();
  *fits = TRUE;
  switch (kind) {
  case DEPEND_SET:
    return !text.IsEmpty();
  case DEPEND_CLEAR:
    return text.IsEmpty();
  case DEPEND_EQUAL:
    return text == value;
  case DEPEND_NOTEQUAL:
    return text != value;
  case DEPEND_EXISTS:
    // An empty field never counts as an existing file or folder, and always counts as a missing
    // one.
    return !text.IsEmpty() && FILENAME(text).Exists();
  case DEPEND_NOTEXISTS:
    return text.IsEmpty() || !FILENAME(text).Exists();
  case DEPEND_ISDIR:
    return !text.IsEmpty() && FILENAME(text).IsDirectory();
  case DEPEND_NOTDIR:
    return text.IsEmpty() || !FILENAME(text).IsDirectory();
  default:
    *fits = FALSE;
    return FALSE;
  }
}

// A label belongs to its edit field and goes with it.
void ShowDependent(HWND labeldialog, CONTROL &dependent, BOOL show) {
  dependent.Show(show);
  if (!dependent.IsClass("Edit"))
    return;
  // The label is looked up in the dialog passed in, not the dependent's own, at the field's id
  // plus DATADIALOG_LABELOFFSET.
  CONTROL label(labeldialog, dependent.GetId() + DATADIALOG_LABELOFFSET);
  if (label.IsValid())
    label.Show(show);
}

} // namespace

BOOL DATADIALOGBASE::ConditionHolds(const DISABLEITEM &entry) const {
  unsigned kind = entry.Flags & DEPEND_KINDMASK;
  // The two fixed kinds need no control: always holds, never does not.
  if (kind == DEPEND_ALWAYS || kind == DEPEND_NEVER)
    return kind == DEPEND_ALWAYS;
  CONTROL cdepend(entry.ControlDialog, entry.ControlId);
  if (!ORLIX_CHECK(cdepend.IsValid(), STRING(entry.ControlId).Ptr()))
    return FALSE;
  BOOL fits = FALSE, holds = FALSE;
  if (IsCheckOrRadio(cdepend))
    holds = CheckHolds(cdepend, kind, &fits);
  else if (IsList(cdepend))
    holds = ListHolds(entry.ControlDialog, entry.ControlId, kind, entry.Value, &fits);
  else if (cdepend.IsClass("Edit"))
    holds = EditHolds(cdepend, kind, entry.Value, &fits);
  else
    return FALSE;
  // Reaching here with fits FALSE means the kind does not suit the control's class; it is reported
  // and counts as false.
  ORLIX_ASSERT_TEXT(fits, "FALSE", STRING(entry.ControlId).Ptr());
  return fits && holds;
}

BOOL DATADIALOGBASE::IsConcerned(const DISABLEITEM &entry, HWND sender) const {
  if (entry.ControlId == 0)
    return TRUE;
  HWND controlling = GetDlgItem(entry.ControlDialog, entry.ControlId);
  if (entry.ControlDialog == GetHwnd() && controlling == sender)
    return TRUE;
  // A radio button changes its siblings when clicked, so a radio sender concerns every entry whose
  // controlling control is a radio button.
  return IsRadio(sender) && controlling && IsRadio(controlling);
}

// Applies all entries of entry i's dependent together. Their mode flags belong to the dependent, so the
// result does not depend on which of its controlling controls changed.
void DATADIALOGBASE::ApplyEntry(int i) {
  const DISABLEITEM &first = DisableItems[i];
  int total = 0, hits = 0;
  unsigned modes = 0;
  for (int j = 0; j < *DisableItemCount; j++) {
    DISABLEITEM &entry = DisableItems[j];
    if (entry.DependentDialog != first.DependentDialog || entry.DependentId != first.DependentId)
      continue;
    // Marking these entries lets EvaluateDependencies skip the rest of this dependent's entries
    // once it is applied.
    entry.Visited = TRUE;
    total++;
    hits += ConditionHolds(entry) ? 1 : 0;
    modes |= entry.Flags & (DEPEND_ALL | DEPEND_HIDE);
  }
  // Without DEPEND_ALL any holding condition disables; with it, all must hold. Of three entries
  // with one holding, the first case disables and the second does not; none holding always
  // enables.
  BOOL disable = hits > 0 && (hits == total || !(modes & DEPEND_ALL));
  CONTROL dependent(first.DependentDialog, first.DependentId);
  // A container control with WS_EX_CONTROLPARENT is hidden rather than disabled, as is any
  // dependent whose entries ask for hiding.
  BOOL hide = (GetWindowLongA(dependent.Hwnd(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) || (modes & DEPEND_HIDE);
  if (hide)
    ShowDependent(GetHwnd(), dependent, !disable);
  else
    dependent.Enable(!disable);
}

void DATADIALOGBASE::EvaluateDependencies(HWND sender) {
  for (int i = 0; i < *DisableItemCount; i++)
    DisableItems[i].Visited = FALSE;
  EvalCount++;
  for (int i = 0; i < *DisableItemCount; i++) {
    const DISABLEITEM &entry = DisableItems[i];
    // Entries without a controlling control are applied on the first evaluation only; later calls
    // skip them.
    if (entry.Visited || (EvalCount > 1 && entry.ControlId == 0))
      continue;
    if (IsConcerned(entry, sender))
      ApplyEntry(i);
  }
}

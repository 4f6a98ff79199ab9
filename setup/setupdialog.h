// SETUPDIALOGBOX, the setup wizard: pages described by a table of steps, shown one at a time inside one
// window with a white header band and a row of Back, Next and Cancel buttons.
#pragma once

#include <stdint.h>

#include "framework/os/owned.h"
#include "framework/ui/datadialogs.h"
#include "framework/ui/hline3d_win32.h"
#include "setup/setupstate.h"

// Page results: Next, Back; 0 is Cancel (Finish on the final step), -1 skips in the direction of travel,
// any other value shows the page again.
#define SETUPDIALOG_NEXT 149
#define SETUPDIALOG_BACK 148
#define SETUPDIALOG_CANCEL 0
#define SETUPDIALOG_SKIP (-1)

// Sent to the wizard from a page's worker thread: wParam is the id of the control that receives the
// focus; a wizard button that receives it becomes the one default button.
#define SETUPDIALOG_MSG_FOCUS (WM_USER + 9)
// Sent from a page when it enables a wizard button (wParam): that button becomes the one default button
// and the focus stays where it is.
#define SETUPDIALOG_MSG_DEFAULT (WM_USER + 10)

// Hook events sent through fpStepHook before and after each page.
#define SETUPHOOK_EVENT_BEFOREPAGE 5
#define SETUPHOOK_EVENT_AFTERPAGE 6

class SETUPDIALOGBOX;

// Fills the page, runs it with the wizard's RunPage, reads it back and returns a page result.
typedef int (*SETUPSTEPCALLBACK)(SETUPDIALOGBOX *wizard, DATADIALOG *page);

struct SETUPSTEP {
  int32_t idstep; // 0 ends the table
  int32_t idheading;
  int32_t iddescription;
  int32_t iddialog;
  intptr_t param;
  SETUPSTEPCALLBACK callback;
  intptr_t hookdata;
};

class SETUPDIALOGBOX : public DATADIALOGBOX {
public:
  // bitmapid is accepted and not used; descriptionfontsize -1 keeps the template's font.
  SETUPDIALOGBOX(const char *caption, const char *cancelquestion, int bitmapid, int descriptionfontsize);
  ~SETUPDIALOGBOX() override;

  // Runs the steps up to the first record with idstep 0; 1 when the step finalstep ended with Finish,
  // 0 when the user cancelled.
  int RunSteps(SETUPSTEP *steps, int finalstep);
  // Runs the current page until a wizard button ends it; that button's id (Cancel as 0).
  int RunPage();
  // Shows the texts and creates the page from template iddialog; the page.
  DATADIALOG *CreatePage(int iddialog, intptr_t param, const char *heading, const char *description);
  void DestroyPage();

  LRESULT DlgProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // Told before and after each page; set by the caller before RunSteps.
  NEWSETUPHOOKFUNC fpStepHook = nullptr;

private:
  void SetFonts();
  void PlaceLines();
  void SetButtons(int index, BOOL final);
  void SetDefaultButton(int id);
  void FocusDefaultButton(int id);
  void ShowButton(int id, BOOL show);
  void SendStepHook(int event, const SETUPSTEP &step, intptr_t last);
  int RunStep(const SETUPSTEP &step);

  OWNEDFONT hHeadingFont;
  OWNEDFONT hDescriptionFont;
  DATADIALOG *pSubDlg = nullptr;
  int DescriptionFontSize;
  STRING CancelQuestion;
  STRING CancelLabel; // the template's label, shown again on steps before the final one
  HLINE3D LineBelowHeader;
  HLINE3D LineAboveButtons;
};

// A three-page wizard on the shipped language texts, for the wizard's tests: a form page, a page that works
// with Cancel disabled and a final page. /EVENTS:FILE records the step hook's events, /RESULT:FILE what the
// form stored; the exit code is RunSteps' result.
#include <windows.h>

#include <stdio.h>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/setupdialog.h"
#include "tools/wizardrun/wizardrun_ids.h"

namespace {

const int FINALSTEP = 7;

STRING Name("");
STRING Option("0");

void AppendLine(const char *argument, const STRING &line) {
  STRING path = GetArgValue(argument, 0);
  FILE *file = path.IsNull() ? nullptr : fopen(path.Ptr(), "ab");
  if (!file)
    return;
  fprintf(file, "%s\n", line.Ptr());
  fclose(file);
}

int __stdcall RecordStep(int32_t event, int32_t idstep, intptr_t, intptr_t, intptr_t, void *last) {
  STRING line;
  line.Format("%d %d %d", static_cast<int>(event), static_cast<int>(idstep),
              static_cast<int>(reinterpret_cast<intptr_t>(last)));
  AppendLine("EVENTS:", line);
  return 1;
}

int FormPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  page->AddItem(new ENTRYITEM(IDC_TESTPAGE_NAME, &Name, 64));
  page->AddItem(new RADIOITEM(IDC_TESTPAGE_OPTION, &Option, 1));
  return wizard->RunPage();
}

// Works as the copy page does: Back and Cancel are disabled while the page runs.
int BusyPage(SETUPDIALOGBOX *wizard, DATADIALOG *) {
  CONTROL cancel(wizard->Hwnd(), IDC_WIZARD_CANCEL), back(wizard->Hwnd(), IDC_WIZARD_BACK);
  cancel.Enable(FALSE);
  back.Enable(FALSE);
  int result = wizard->RunPage();
  cancel.Enable(TRUE);
  back.Enable(TRUE);
  return result;
}

int DonePage(SETUPDIALOGBOX *wizard, DATADIALOG *) { return wizard->RunPage(); }

int WizardRunMain(int argc, char **argv, char **) {
  AppInit(argc > 0 ? argv[0] : "", "wizardrun", "1.00", nullptr);
  SETUPSTEP steps[] = {
      {1, IDS_WELCOME_HEADING, IDS_WELCOME_DESCRIPTION, IDD_TESTPAGE_FORM, 0, FormPage, 0},
      {2, IDS_COPY_HEADING, IDS_COPY_DESCRIPTION, IDD_TESTPAGE_BUSY, 0, BusyPage, 0},
      {FINALSTEP, IDS_FINISH_HEADING, IDS_FINISH_DESCRIPTION, IDD_TESTPAGE_DONE, 0, DonePage, 0},
      {0, 0, 0, 0, 0, nullptr, 0},
  };
  STRING caption = OSYS::GetStringFromResource(IDS_MSGBOX_TITLE);
  caption.Replace("OrLix", "Demo Notes", TRUE);
  SETUPDIALOGBOX wizard(caption.Ptr(), OSYS::GetStringFromResource(IDS_ASK_CANCEL).Ptr(), 0, -1);
  wizard.fpStepHook = RecordStep;
  int finished = wizard.RunSteps(steps, FINALSTEP);
  AppendLine("RESULT:", STRING("name=") + Name);
  AppendLine("RESULT:", STRING("option=") + Option);
  return finished;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(WizardRunMain); }

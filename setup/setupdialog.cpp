// The setup wizard: construction, the header's fonts and colours, pages and the navigation between them.
#include "setup/setupdialog.h"

#include <initializer_list>

#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windraw_win32.h"
#include "lang/resource_ids.h"

namespace {

const int HEADING_POINTS = 9;

// The wizard's reports name this source and line, whatever file holds the code.
BOOL WizardAssert(BOOL condition, const char *text, int line) {
  return AssertionReport(condition, text, "setupdialog", line, nullptr, FALSE);
}

OWNED<GDITRAITS<HBRUSH>> WhiteBrush;

// The header band and its texts are white; the brush is shared by all wizards.
LRESULT CALLBACK WhiteHeaderHook(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY)
    WhiteBrush.Reset();
  if (msg != WM_CTLCOLORSTATIC)
    return 0;
  int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
  if (id != IDC_WIZARD_HEADING && id != IDC_WIZARD_DESCRIPTION && id != IDC_WIZARD_HEADERICON)
    return 0;
  if (!WhiteBrush.IsValid())
    WhiteBrush.Reset(CreateSolidBrush(RGB(255, 255, 255)));
  SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
  return reinterpret_cast<LRESULT>(WhiteBrush.Get());
}

const int WIZARD_BUTTONS[] = {IDC_WIZARD_BACK, IDC_WIZARD_NEXT, IDC_WIZARD_CANCEL};

BOOL IsWizardButton(int id) {
  for (int button : WIZARD_BUTTONS)
    if (button == id)
      return TRUE;
  return FALSE;
}

// What the wizard does after a page returned: its position and whether to ask or finish.
enum WIZARDMOVE { WIZARDMOVE_FORWARD, WIZARDMOVE_BACK, WIZARDMOVE_AGAIN, WIZARDMOVE_ASKCANCEL, WIZARDMOVE_FINISH };

WIZARDMOVE MoveFor(int result, int index, BOOL final) {
  if (result == SETUPDIALOG_NEXT)
    return WIZARDMOVE_FORWARD;
  if (result == SETUPDIALOG_BACK) {
    WizardAssert(index != 0, "FALSE", 341);
    return index == 0 ? WIZARDMOVE_AGAIN : WIZARDMOVE_BACK;
  }
  if (result == SETUPDIALOG_CANCEL)
    return final ? WIZARDMOVE_FINISH : WIZARDMOVE_ASKCANCEL;
  return WIZARDMOVE_AGAIN;
}

} // namespace

SETUPDIALOGBOX::SETUPDIALOGBOX(const char *caption, const char *cancelquestion, int, int descriptionfontsize)
    : DATADIALOGBOX(IDD_WIZARD, WINDOW(), nullptr), DescriptionFontSize(descriptionfontsize),
      CancelQuestion(cancelquestion), LineBelowHeader(hWnd, IDC_WIZARD_LINEBELOWHEADER),
      LineAboveButtons(hWnd, IDC_WIZARD_LINEABOVEBUTTONS) {
  SetText(caption);
  HookProc = WhiteHeaderHook;
  CONTROL description(hWnd, IDC_WIZARD_DESCRIPTION);
  RECT rect = description.GetRect();
  rect.top++;
  rect.bottom++;
  description.SetRect(rect);
  CONTROL(hWnd, IDC_WIZARD_HIDDEN).Show(FALSE);
  CancelLabel = CONTROL(hWnd, IDC_WIZARD_CANCEL).GetText();
  PlaceLines();
}

SETUPDIALOGBOX::~SETUPDIALOGBOX() {
  WizardAssert(!pSubDlg, "!this->pSubDlg", 113);
  DestroyPage();
  // The window goes before the fonts its controls still hold.
  Destroy();
}

// Line 100 closes the header band; line 101 sits a quarter of the way from the page area to the buttons.
// Both go on top of the header band, whose last row line 100 covers.
void SETUPDIALOGBOX::PlaceLines() {
  RECT header = CONTROL(hWnd, IDC_WIZARD_HEADERBAND).GetRect();
  RECT page = CONTROL(hWnd, IDC_WIZARD_PAGEAREA).GetRect();
  RECT back = CONTROL(hWnd, IDC_WIZARD_BACK).GetRect();
  LineBelowHeader.Move(0, header.bottom - 1, header.right, 2);
  LineAboveButtons.Move(0, page.bottom + (back.top - page.bottom) / 4, header.right, 2);
  for (HLINE3D *line : {&LineBelowHeader, &LineAboveButtons}) {
    line->SetZOrder(0, nullptr);
    line->Show(TRUE);
  }
}

LRESULT SETUPDIALOGBOX::DlgProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
    // Enter acts as Next.
    wParam = MAKEWPARAM(IDC_WIZARD_NEXT, HIWORD(wParam));
    lParam = reinterpret_cast<LPARAM>(GetDlgItem(hWnd, IDC_WIZARD_NEXT));
  } else if (msg == static_cast<UINT>(SETUPDIALOG_MSG_FOCUS)) {
    int id = static_cast<int>(wParam);
    if (IsWizardButton(id))
      FocusDefaultButton(id);
    else
      SendMessageA(hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hWnd, id)), TRUE);
  } else if (msg == static_cast<UINT>(SETUPDIALOG_MSG_DEFAULT) && IsWizardButton(static_cast<int>(wParam))) {
    SetDefaultButton(static_cast<int>(wParam));
  }
  return DATADIALOGBOX::DlgProc(msg, wParam, lParam);
}

void SETUPDIALOGBOX::SetFonts() {
  if (!hHeadingFont.IsValid()) {
    hHeadingFont = CreateScreenFont("Arial", HEADING_POINTS, TRUE, FALSE, FALSE, 1252);
    SendDlgItemMessageA(hWnd, IDC_WIZARD_HEADING, WM_SETFONT, reinterpret_cast<WPARAM>(hHeadingFont.Get()), TRUE);
  }
  if (!hDescriptionFont.IsValid() && DescriptionFontSize != -1) {
    hDescriptionFont = CreateScreenFont("Arial", DescriptionFontSize, TRUE, FALSE, FALSE, 1252);
    SendDlgItemMessageA(hWnd, IDC_WIZARD_DESCRIPTION, WM_SETFONT, reinterpret_cast<WPARAM>(hDescriptionFont.Get()),
                        TRUE);
  }
}

DATADIALOG *SETUPDIALOGBOX::CreatePage(int iddialog, intptr_t, const char *heading, const char *description) {
  CONTROL(hWnd, IDC_WIZARD_HEADING).SetText(heading);
  CONTROL(hWnd, IDC_WIZARD_DESCRIPTION).SetText(description);
  SetFonts();
  CONTROL placeholder(hWnd, IDC_WIZARD_PAGEAREA);
  placeholder.Show(TRUE);
  RECT area = placeholder.GetRect();
  placeholder.Show(FALSE);
  // The framework hands the page its own object as creation parameter; no table passes a parameter.
  pSubDlg = new DATADIALOG(iddialog, *this, nullptr);
  WizardAssert(pSubDlg->IsValid(), "this->pSubDlg", 181);
  pSubDlg->RemoveStyle(WS_BORDER);
  pSubDlg->SetRect(area);
  SetWindowLongA(pSubDlg->Hwnd(), GWL_EXSTYLE, GetWindowLongA(pSubDlg->Hwnd(), GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
  pSubDlg->Show(TRUE);
  return pSubDlg;
}

void SETUPDIALOGBOX::DestroyPage() {
  delete pSubDlg;
  pSubDlg = nullptr;
}

int SETUPDIALOGBOX::RunPage() {
  if (!IsValid())
    return SETUPDIALOG_CANCEL;
  pSubDlg->PutAll();
  Show(TRUE);
  pSubDlg->FocusFirstControl();
  int result = RunModalLoop();
  pSubDlg->GetAll();
  return result;
}

void SETUPDIALOGBOX::ShowButton(int id, BOOL show) { CONTROL(hWnd, id).Show(show); }

// The dialog manager takes the id Enter reports, but takes the default-button style only from the button
// it knows as the default: a button that had the focus meanwhile would keep its thick border.
void SETUPDIALOGBOX::SetDefaultButton(int id) {
  SendMessageA(hWnd, DM_SETDEFID, static_cast<WPARAM>(id), 0);
  for (int other : WIZARD_BUTTONS)
    SendDlgItemMessageA(hWnd, other, BM_SETSTYLE, other == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void SETUPDIALOGBOX::FocusDefaultButton(int id) {
  SetDefaultButton(id);
  SendMessageA(hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hWnd, id)), TRUE);
}

void SETUPDIALOGBOX::SetButtons(int index, BOOL final) {
  CONTROL cancel(hWnd, IDC_WIZARD_CANCEL);
  if (final && index != 0) {
    ShowButton(IDC_WIZARD_NEXT, FALSE);
    ShowButton(IDC_WIZARD_BACK, FALSE);
    cancel.SetText(OSYS::GetStringFromResource(IDS_WIZARD_FINISH).Ptr());
    FocusDefaultButton(IDC_WIZARD_CANCEL);
    return;
  }
  // A final page left with Back hands the buttons back as they were.
  cancel.SetText(CancelLabel.Ptr());
  ShowButton(IDC_WIZARD_BACK, index != 0);
  ShowButton(IDC_WIZARD_NEXT, TRUE);
  FocusDefaultButton(IDC_WIZARD_NEXT);
}

void SETUPDIALOGBOX::SendStepHook(int event, const SETUPSTEP &step, intptr_t last) {
  if (!fpStepHook)
    return;
  HWND page = pSubDlg ? pSubDlg->Hwnd() : nullptr;
  fpStepHook(event, step.idstep, reinterpret_cast<intptr_t>(hWnd), reinterpret_cast<intptr_t>(page),
             reinterpret_cast<intptr_t>(step.callback), reinterpret_cast<void *>(last));
}

// Shows one step's page and returns its result.
int SETUPDIALOGBOX::RunStep(const SETUPSTEP &step) {
  SendStepHook(SETUPHOOK_EVENT_BEFOREPAGE, step, step.hookdata);
  int result = step.callback ? step.callback(this, pSubDlg) : SETUPDIALOG_SKIP;
  SendStepHook(SETUPHOOK_EVENT_AFTERPAGE, step, result);
  DestroyPage();
  return result;
}

int SETUPDIALOGBOX::RunSteps(SETUPSTEP *steps, int finalstep) {
  int index = 0;
  // A first page that skips itself moves forward.
  int previous = SETUPDIALOG_NEXT;
  for (;;) {
    const SETUPSTEP &step = steps[index];
    // Running past the table's end would run an empty record: the wizard ends unfinished instead.
    if (!WizardAssert(step.idstep != 0, "steps[step].idstep!=0", 279) || step.idstep == 0)
      return 0;
    BOOL final = step.idstep == finalstep;
    CreatePage(step.iddialog, step.param, OSYS::GetStringFromResource(step.idheading).Ptr(),
               OSYS::GetStringFromResource(step.iddescription).Ptr());
    SetButtons(index, final);
    int result = RunStep(step);
    LOGIT("SETUPDIALOGBOX::RunSteps step %d (index %d) returned %d\n", step.idstep, index, result);
    if (!IsValid())
      return 0; // the wizard window was destroyed under its page: nothing is left to ask or show

    if (result == SETUPDIALOG_SKIP)
      result = previous;
    previous = result;
    switch (MoveFor(result, index, final)) {
    case WIZARDMOVE_FORWARD:
      index++;
      break;
    case WIZARDMOVE_BACK:
      index--;
      break;
    case WIZARDMOVE_FINISH:
      return 1;
    case WIZARDMOVE_ASKCANCEL:
      if (!YesNoMsgBox(hWnd, GetText().Ptr(), CancelQuestion.Ptr()))
        return 0;
      break;
    case WIZARDMOVE_AGAIN:
      break;
    }
  }
}

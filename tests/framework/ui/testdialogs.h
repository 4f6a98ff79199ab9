/* Dialog templates and control ids of the window framework's test dialogs. */
#pragma once

/* Template ids start with IDD_ and control ids with IDC_; each must equal the id the dialog
   template gives, since the tests find controls through GetDlgItem. */
#define IDD_PLAIN 100
#define IDD_NOFOCUSMARK 101
#define IDD_OTHERMARK 102
#define IDD_DATA 200

/* Clicking this button makes Process return 7. */
#define IDC_SEVEN 7
#define IDC_MARKER 800
#define IDC_EDIT 202
#define IDC_NEEDSTEXT 110
#define IDC_CHECKA 301
#define IDC_CHECKB 302
#define IDC_EITHER 111
#define IDC_BOTH 112
#define IDC_HIDDENEDIT 303
#define IDC_HIDDENEDITLABEL 55303
#define IDC_RADIO0 401
#define IDC_RADIO1 402
#define IDC_RADIO2 403
#define IDC_LIST 501
#define IDC_PLACEHOLDER 502
#define IDC_DROPLIST 503
#define IDC_PUSH 601
#define IDC_UNBOUND 602
#define IDC_MULTILIST 504

/* Resource identifiers shared by the language modules, setup.exe's resources and the code. */
#pragma once

/* Resources of setup.exe itself. */
#define IDI_SETUP 2
#define IDI_PRODUCT 101
#define IDB_HEADER 2070

/* Strings of the language modules. */
#define IDS_MSGBOX_TITLE 2900
/* The question before an archive member replaces a file the configuration names: text with one %s, title. */
#define IDS_ASK_OVERWRITE 2992
#define IDS_ASK_OVERWRITE_TITLE 2993
/* Results of the administrative commands: printer added, printer removed, registry write failed, succeeded. */
#define IDS_ADMIN_PRINTERADDED 3300
#define IDS_ADMIN_PRINTERREMOVED 3301
#define IDS_ADMIN_REGWRITEFAILED 3302
#define IDS_ADMIN_REGWRITTEN 3303
#define IDS_DEFAULT_TITLE 10001

/* The mail send dialog: receiver (read-only), sender, subject, text, status line, send button; the
   cancel button is IDCANCEL. Labels carry their field's id plus 55000. */
#define IDD_SENDMAIL 2090
#define IDC_MAIL_RECEIVER 1001
#define IDC_MAIL_SENDER 1002
#define IDC_MAIL_SUBJECT 1003
#define IDC_MAIL_BODY 1004
#define IDC_MAIL_STATUS 1005
#define IDC_MAIL_SEND 1009

/* Test pages of the wizard run and their controls. */
#pragma once

#define IDD_TESTPAGE_FORM 9101
#define IDD_TESTPAGE_BUSY 9102
#define IDD_TESTPAGE_DONE 9103

#define IDC_TESTPAGE_NAME 201
#define IDC_TESTPAGE_NAMELABEL (IDC_TESTPAGE_NAME + 55000)
#define IDC_TESTPAGE_OPTION 301
#define IDC_TESTPAGE_TEXT 401

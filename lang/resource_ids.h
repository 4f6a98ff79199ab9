/* Resource identifiers shared by the language modules, setup.exe's resources and the code. */
#pragma once

/* Resources of setup.exe itself. */
#define IDI_SETUP 2
#define IDI_PRODUCT 101
#define IDB_HEADER 2070

/* The wizard window (template IDD_WIZARD) and its controls. */
#define IDD_WIZARD 10702
#define IDC_WIZARD_LINEBELOWHEADER 100
#define IDC_WIZARD_LINEABOVEBUTTONS 101
#define IDC_WIZARD_BACK 148
#define IDC_WIZARD_NEXT 149
#define IDC_WIZARD_CANCEL 2
#define IDC_WIZARD_HEADING 666
#define IDC_WIZARD_DESCRIPTION 667
#define IDC_WIZARD_HIDDEN 901
#define IDC_WIZARD_PAGEAREA 914
#define IDC_WIZARD_HEADERBAND 915
#define IDC_WIZARD_HEADERICON 916

/* The install road's pages and their controls. */
#define IDD_WELCOME 2001
#define IDC_WELCOME_NEW 401
#define IDC_WELCOME_REPAIR 402
#define IDC_WELCOME_UPDATE 403
#define IDD_DIRECTORY 2002
#define IDC_DIRECTORY_FOLDER 201
#define IDC_DIRECTORY_FOLDERLABEL (IDC_DIRECTORY_FOLDER + 55000)
#define IDC_DIRECTORY_BROWSE 101
/* A hint below the folder, filled by a product hook. */
#define IDC_DIRECTORY_HINT 202
#define IDD_LICENSE 2003
/* The licence page: the agreement, the box that accepts it, the Print button. */
#define IDC_LICENSE_TEXT 201
#define IDC_LICENSE_AGREE 301
#define IDC_LICENSE_PRINT 101
#define IDD_STARTMENU 2005
/* The program group page: where the group goes, and the desktop shortcut. */
#define IDC_STARTMENU_USER 401
#define IDC_STARTMENU_ALLUSERS 402
#define IDC_STARTMENU_NONE 403
#define IDC_STARTMENU_DESKTOP 301
#define IDC_STARTMENU_TEXT 201
#define IDD_ADVERTISE 2006
#define IDC_ADVERTISE_TEASER1 650
#define IDC_ADVERTISE_TEASER2 651
#define IDC_ADVERTISE_DESCRIPTION 201
#define IDC_ADVERTISE_URL 101
#define IDD_FINISH 2009
#define IDC_FINISH_TEXT 651
#define IDC_FINISH_PICTURE 2070
/* The pages the built-in QOR hooks insert: data folder and usage type. */
#define IDD_QOR_DATAFOLDER 2010
#define IDD_QOR_USAGE 2011
/* Their controls: the radio buttons of the five folder or usage types, the custom folder with its Browse
   button, the list of usage variants. */
#define IDC_QOR_TYPE1 401
#define IDC_QOR_TYPE2 402
#define IDC_QOR_TYPE3 403
#define IDC_QOR_TYPE4 404
#define IDC_QOR_TYPE5 405
#define IDC_QOR_CUSTOMFOLDER 201
#define IDC_QOR_BROWSE 101
#define IDC_QOR_VARIANTS 501
/* The copy page: the status line and the placeholder that the progress bar replaces. */
#define IDD_COPYPAGE 2004
#define IDC_COPYPAGE_STATUS 201
#define IDC_COPYPAGE_PROGRESS 901

/* The uninstall road's pages: feedback, removal scope (program only, or with the user's data), removal. */
#define IDD_FEEDBACK 2013
#define IDD_REMOVEMODE 2014
#define IDC_REMOVEMODE_PROGRAM 401
#define IDC_REMOVEMODE_EVERYTHING 402
#define IDD_REMOVEPAGE 2015
/* The removal page: the text about the program, the one that replaces it when the user's data went too,
   and the placeholder that the progress bar replaces. */
#define IDC_REMOVEPAGE_TEXT 201
#define IDC_REMOVEPAGE_DATATEXT 202
#define IDC_REMOVEPAGE_PROGRESS 901

/* Strings of the language modules. */
#define IDS_MSGBOX_TITLE 2900
/* Heading and description of the install steps: directory, licence, copying, welcome, advertising,
   program group, finish. IDS_DIRECTORY_HEADING is also the folder browser's title. */
#define IDS_DIRECTORY_HEADING 2902
#define IDS_DIRECTORY_DESCRIPTION 2903
#define IDS_LICENSE_HEADING 2904
#define IDS_LICENSE_DESCRIPTION 2905
#define IDS_COPY_HEADING 2906
#define IDS_COPY_DESCRIPTION 2907
#define IDS_COPY_STATUS_COPYING 2909
#define IDS_COPY_STATUS_STOPPED 2910
#define IDS_COPY_STATUS_DONE 2911
#define IDS_WELCOME_HEADING 2912
#define IDS_WELCOME_DESCRIPTION 2913
#define IDS_ADVERTISE_HEADING 2914
#define IDS_ADVERTISE_DESCRIPTION 2915
#define IDS_STARTMENU_HEADING 2916
#define IDS_STARTMENU_DESCRIPTION 2917
#define IDS_FINISH_HEADING 2918
#define IDS_FINISH_DESCRIPTION 2919
/* Heading and description of the pages the QOR hooks insert. */
#define IDS_QOR_DATAFOLDER_HEADING 2920
#define IDS_QOR_DATAFOLDER_DESCRIPTION 2921
#define IDS_QOR_USAGE_HEADING 2922
#define IDS_QOR_USAGE_DESCRIPTION 2923
/* The data-folder page's radio captions by folder kind; "$(PATH)" stands for the profile folder name. */
#define IDS_QOR_FOLDER_PROFILE 2940
#define IDS_QOR_FOLDER_INSTALL 2941
#define IDS_QOR_FOLDER_ALLUSERS 2942
#define IDS_QOR_FOLDER_CUSTOM 2943
#define IDS_QOR_FOLDER_APPDATA 2944
/* The usage page's variants, separated by "|". */
#define IDS_QOR_USAGE_VARIANTS 2951
/* The QOR hooks' questions: taking over the earlier version's settings (a printf format with the earlier
   folder), and deleting the data folder on uninstall (two parts, with "$PROGRAM" and "$DIR"). */
#define IDS_QOR_ASK_TAKEOVER 2950
#define IDS_QOR_ASK_DELETE_DATA 3010
#define IDS_QOR_ASK_DELETE_DATA_FOLDER 3011
/* The uninstaller's caption ("OrLix" stands for the product), the headings and descriptions of its steps
   (feedback, removal scope, removal), its confirmation ($PROGRAM), its cancel question, and the question
   before the wider scope: two strings in a row with $PROGRAM and $DIR. */
#define IDS_UNINSTALL_CAPTION 2901
#define IDS_UNINSTALL_FEEDBACK_HEADING 2932
#define IDS_UNINSTALL_FEEDBACK_DESCRIPTION 2933
#define IDS_REMOVEMODE_HEADING 2934
#define IDS_REMOVEMODE_DESCRIPTION 2935
#define IDS_REMOVE_HEADING 2936
#define IDS_REMOVE_DESCRIPTION 2937
/* The removal's closing heading and the text shown when the user's data went too. */
#define IDS_REMOVE_DONE_HEADING 2938
#define IDS_REMOVE_DONE_DATA 2939
#define IDS_UNINSTALL_CONFIRM 2989
#define IDS_UNINSTALL_ASK_CANCEL 2997
#define IDS_REMOVEMODE_CONFIRM 3008
#define IDS_REMOVEMODE_CONFIRM_MORE 3009
/* The suffix that marks this language's keys in "setup.cfg" and the advertisement file. */
#define IDS_CONFIG_LANGUAGE_SUFFIX 2980
#define IDS_ERROR_NO_CEAPPMGR 2983
/* A number: the language group of the licence (49 German, 12 French, anything else the rest). */
#define IDS_LICENSE_LANGUAGE_GROUP 2984
#define IDS_ERROR_NO_SETUPCFG 2985
#define IDS_ERROR_NO_DAO 2986
#define IDS_ASK_CANCEL 2987
/* Retry question for a failed extraction, with $FILE and $PROGRAM. */
#define IDS_ASK_RETRY_EXTRACT 2988
/* The payload archive is missing, empty or unreadable; with $FILE. */
#define IDS_ERROR_NO_PAYLOAD 2996
/* The question before an archive member replaces a file the configuration names: text with one %s, title. */
#define IDS_ASK_OVERWRITE 2992
#define IDS_ASK_OVERWRITE_TITLE 2993
/* The closing message, with $PROGRAM. */
#define IDS_CLOSING_MESSAGE 2994
/* The uninstall shortcut's name, with $PROGRAM. */
#define IDS_UNINSTALL_SHORTCUT 2998
/* The wizard's Cancel button on the final step. */
#define IDS_WIZARD_FINISH 3000
/* "IniKey" of setup.cfg names no key of its own; the target folder is not a full path. */
#define IDS_ERROR_BAD_INIKEY 3020
#define IDS_ERROR_RELATIVE_FOLDER 3021
/* The target folder's name holds characters no folder name may hold, or names a file. */
#define IDS_ERROR_INVALID_FOLDER 3022
/* The install-directory page's hint when an earlier QOR is installed: version 5 and version 6 hooks. */
#define IDS_QOR_HINT_V5 3013
#define IDS_QOR_HINT_V6 3014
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

/* The uninstall's feedback page (template IDD_FEEDBACK): the user's text and the button that mails it to
   the maker; the title of the send dialog it opens (the text up to the first "|"). */
#define IDC_FEEDBACK_TEXT 202
#define IDC_FEEDBACK_SEND 110
#define IDS_FEEDBACK_MAIL_CAPTION 2995

// Ids of the dialog template and its controls, shared by askbox.rc and the code.
#ifndef VEK_ASKBOX_IDS_H
#define VEK_ASKBOX_IDS_H

#define IDD_ASKBOX 101
#define IDC_ANSWER 1000
#define IDC_PROMPT 1001

#endif

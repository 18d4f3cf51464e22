// The window styles of the dialogs and their controls, one per kind of
// control: the dialog templates among the resources are written with them,
// and the dialog runner writes them when it lays a template out from its
// table, so the two agree.
#pragma once

#define SCUFFLER_DIALOG_STYLE DS_SHELLFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU
// The screensaver's settings come to the front of the system's own window.
#define SCUFFLER_FOREGROUND_DIALOG_STYLE SCUFFLER_DIALOG_STYLE | DS_SETFOREGROUND
#define SCUFFLER_PICTURE SS_BITMAP | SS_REALSIZECONTROL
#define SCUFFLER_GROUP_BOX BS_GROUPBOX
#define SCUFFLER_LABEL SS_LEFT
#define SCUFFLER_CHECK_BOX BS_AUTOCHECKBOX | WS_TABSTOP
#define SCUFFLER_PUSH_BUTTON BS_PUSHBUTTON | WS_TABSTOP
#define SCUFFLER_DEFAULT_BUTTON BS_DEFPUSHBUTTON | WS_TABSTOP
#define SCUFFLER_DROP_DOWN_LIST CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP

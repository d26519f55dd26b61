// The numbers of the program's resources and of the controls it makes,
// shared by the resource scripts and the code. Tools outside the program
// (the test driver among them) find controls by these numbers, so they
// stay as they are.
#pragma once

// Icons and bitmaps.
#define IDB_MARKER 300
#define IDI_APP 301
#define IDB_BANNER 302
#define IDI_CPMA 303
#define IDI_DEFRAG 304
#define IDI_SUPERHUD 305
#define IDI_GAMESCANNER 306

// The About dialog and its controls.
#define IDD_ABOUT 200
#define IDC_ABOUT_TITLE 201
#define IDC_ABOUT_VERSION 202
#define IDC_ABOUT_AUTHOR_LABEL 203
#define IDC_ABOUT_HELPERS_LABEL 204
#define IDC_ABOUT_AUTHOR 205
#define IDC_ABOUT_HELPERS 206
#define IDC_ABOUT_IDEA_LABEL 207
#define IDC_ABOUT_IDEA 208
#define IDC_ABOUT_GFX_LABEL 209
#define IDC_ABOUT_GFX 210
#define IDC_ABOUT_ICON 400
#define IDC_ABOUT_AUTHOR_MARKER 401
#define IDC_ABOUT_HELPERS_MARKER 402
#define IDC_ABOUT_IDEA_MARKER 403
#define IDC_ABOUT_GFX_MARKER 404

// The main window's controls. The window tells them apart by handle, so
// some share a number.
#define IDC_UNNUMBERED 0  // the two info lines and the shortcuts button
#define IDC_STATUS_OR_BANNER 10
#define IDC_ITEM_TREE 100
#define IDC_OVERALL_PROGRESS 101
#define IDC_ITEM_PROGRESS 102
#define IDC_INSTALL 103
#define IDC_ABOUT 104
#define IDC_PAK0_BUTTON 105
#define IDC_SHARED_BUTTON 106  // nine buttons: the folder, Punk Buster, Readme, the selections, the four shortcuts
#define IDC_PAK0_EDIT 107
#define IDC_FOLDER_EDIT 108

// The item tree's context menu.
#define IDM_REMOVE_ITEM 500

// The main window's timer that starts the start-up once the window shows.
#define IDT_STARTUP 1

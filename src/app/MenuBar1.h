#pragma once
// The one menu bar shared by the application, the default window and every document
// window, and the accessors that find its items by Name. Item arrays (WinDoc,
// AddonName, FileRecentItem) are runs of items sharing one Name, told apart by Index.
#include <memory>
#include <string>

#include "platform/Menu.h"

// Builds a fresh bar with its eight menus; start-up makes it the application's bar.
std::shared_ptr<fw::MenuBar> BuildMenuBar1();

// The application's bar.
fw::MenuBar& MenuBar1();

// A new element of an item array, placed after the array's last element with the next
// Index, captioned "＜なし＞" until its owner sets the text.
fw::MenuItem* NewArrayElement(const std::string& arrayName);

// The placeholder caption of an empty item array.
inline constexpr const char* kNoneCaption = "＜なし＞";

// Item accessors, looked up anywhere in the bar (submenus included); null when absent.
fw::MenuItem* AppleHome();
fw::MenuItem* AppleAbout();
fw::MenuItem* WinDoc(int index);
fw::MenuItem* AddonName(int index);
fw::MenuItem* AddonInfo();
fw::MenuItem* OpFindNext();
fw::MenuItem* EditKey();
fw::MenuItem* EditPref();
fw::MenuItem* EditSep1();
fw::MenuItem* FilePageSetup();
fw::MenuItem* FileImport();
fw::MenuItem* FileClose();
fw::MenuItem* FileRecentClear();
fw::MenuItem* FileRecentSeparator();
fw::MenuItem* FileRecentItem(int index);
fw::MenuItem* FileOpen();
fw::MenuItem* FileNew();

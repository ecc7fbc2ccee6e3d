#pragma once
// The preferences folder "Zelvo初期設定" and the binary files the program keeps in it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FolderItem.h"

fw::FolderItem PrefFolder();

// No file the program writes into the folder comes near this; a reader leaves a
// larger one alone rather than take it into memory.
constexpr int64_t kMaxPrefFileBytes = 1 << 20;

// Replaces the named file of the preferences folder with these bytes, all or nothing,
// and gives it the preferences file type and creator. When that fails the user is told
// which file was not saved and why ("「pref」を保存できませんでした。"); the old file
// stays and the caller goes on.
bool SavePrefFolderFile(const std::string& name, std::string_view bytes);

// The message for a file of the folder that could not be saved.
void ShowPrefFileNotSaved(const std::string& name, const std::string& reason);

#pragma once

namespace fw {
// The program speaks Japanese: Qt's own texts in its dialogs (the file dialogs' labels
// and buttons, the standard buttons) follow, whatever the system's language.
void InstallJapaneseTranslations();
}  // namespace fw

#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "platform/Window.h"
#include "platform/qt/Peers.h"

namespace fw {

std::vector<std::string> FileType::ExtensionList() const {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    while (!current.empty() && current.front() == '.') current.erase(current.begin());
    if (!current.empty()) {
      for (auto& c : current) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out.push_back(current);
    }
    current.clear();
  };
  for (char c : Extensions) {
    if (c == ';' || c == ' ') flush();
    else current += c;
  }
  flush();
  return out;
}

MessageDialog::MessageDialog() {
  ActionButton.Caption = "OK";
  ActionButton.Default = true;
  CancelButton.Caption = "Cancel";
  CancelButton.Cancel = true;
  CancelButton.Visible = false;
  AlternateButton.Caption = "Don't Save";
  AlternateButton.Visible = false;
}

DialogButton* MessageDialog::DismissalButton() {
  // A caller may mark another button as the cancelling one (an alert whose default
  // button is captioned as the safe choice); a visible marked button answers first.
  for (DialogButton* b : {&CancelButton, &ActionButton, &AlternateButton})
    if (b->Visible && b->Cancel) return b;
  if (CancelButton.Visible) return &CancelButton;
  if (AlternateButton.Visible && !ActionButton.Visible) return &AlternateButton;
  return &ActionButton;
}

DialogButton* MessageDialog::ShowModal(Window* parent) {
  ParentWindow = parent;
  Result = nullptr;
  Modal::Run(*this);
  if (!Result) Result = DismissalButton();
  return Result;
}

void MessageDialog::RunReal() {
  QWidget* parentWidget = ParentWindow ? qt::WidgetOf(*ParentWindow) : nullptr;
  QMessageBox box(parentWidget);
  box.setIcon(IconCode == Note ? QMessageBox::Information
              : IconCode == Stop ? QMessageBox::Critical
              : IconCode == Question ? QMessageBox::Question
                                     : QMessageBox::Warning);
  box.setWindowTitle(QString::fromStdString(Title));
  box.setText(QString::fromStdString(Message));
  box.setInformativeText(QString::fromStdString(Explanation));
  if (parentWidget) box.setWindowModality(Qt::WindowModal);
  QPushButton* action = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* alternate = nullptr;
  if (ActionButton.Visible)
    action = box.addButton(QString::fromStdString(ActionButton.Caption), QMessageBox::AcceptRole);
  if (AlternateButton.Visible)
    alternate = box.addButton(QString::fromStdString(AlternateButton.Caption), QMessageBox::DestructiveRole);
  if (CancelButton.Visible)
    cancel = box.addButton(QString::fromStdString(CancelButton.Caption), QMessageBox::RejectRole);
  if (action) box.setDefaultButton(action);
  // Escape and the close box answer as the dismissal button, never as a risky action.
  DialogButton* dismissal = DismissalButton();
  QPushButton* escape = dismissal == &CancelButton ? cancel
                        : dismissal == &AlternateButton ? alternate
                                                        : action;
  if (escape) box.setEscapeButton(escape);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  if (clicked && clicked == action) Result = &ActionButton;
  else if (clicked && clicked == alternate) Result = &AlternateButton;
  else if (clicked && clicked == cancel) Result = &CancelButton;
  else Result = dismissal;
}

void MsgBoxDialog::RunReal() {
  QMessageBox box;
  box.setText(QString::fromStdString(Message));
  box.addButton(QMessageBox::Ok);
  box.exec();
}

void MsgBox(const std::string& message) {
  MsgBoxDialog d;
  d.Message = message;
  Modal::Run(d);
}

namespace {
int& Beeps() {
  static int count = 0;
  return count;
}
}  // namespace

void Beep() {
  ++Beeps();
  if (!Modal::HasAnswerer()) QApplication::beep();
}

int BeepCount() { return Beeps(); }

std::string FileDialog::Kind() const {
  switch (DialogKind) {
    case FileDialogKind::Open: return "OpenDialog";
    case FileDialogKind::Save: return "SaveDialog";
    case FileDialogKind::Folder: return "FolderDialog";
  }
  return "FileDialog";
}

void FileDialog::RunReal() {
  QStringList filters;
  QStringList all;
  for (const auto& type : Filter) {
    QStringList patterns;
    for (const auto& ext : type.ExtensionList()) patterns << "*." + QString::fromStdString(ext);
    if (patterns.isEmpty()) patterns << "*";
    all << patterns;
    filters << QString::fromStdString(type.Name) + " (" + patterns.join(' ') + ")";
  }
  if (filters.size() > 1) filters.prepend("すべての書類 (" + all.join(' ') + ")");
  QString title = QString::fromStdString(Title);
  QString folder = QString::fromStdString(InitialFolder);
  QString chosen;
  switch (DialogKind) {
    case FileDialogKind::Open:
      chosen = QFileDialog::getOpenFileName(nullptr, title, folder, filters.join(";;"));
      break;
    case FileDialogKind::Save: {
      QString start = folder.isEmpty() ? QString::fromStdString(SuggestedName)
                                       : folder + "/" + QString::fromStdString(SuggestedName);
      chosen = QFileDialog::getSaveFileName(nullptr, title, start, filters.join(";;"));
      break;
    }
    case FileDialogKind::Folder:
      chosen = QFileDialog::getExistingDirectory(nullptr, title, folder);
      break;
  }
  Result = chosen.toStdString();
}

namespace {
std::string RunFileDialog(FileDialog& d) {
  Modal::Run(d);
  return d.Result;
}
}  // namespace

std::string GetOpenPath(const std::vector<FileType>& filter, const std::string& title,
                        const std::string& initialFolder) {
  FileDialog d(FileDialogKind::Open);
  d.Filter = filter;
  d.Title = title;
  d.InitialFolder = initialFolder;
  return RunFileDialog(d);
}

std::string GetSavePath(const std::string& suggestedName, const std::vector<FileType>& filter,
                        const std::string& title, const std::string& initialFolder) {
  FileDialog d(FileDialogKind::Save);
  d.SuggestedName = suggestedName;
  d.Filter = filter;
  d.Title = title;
  d.InitialFolder = initialFolder;
  return RunFileDialog(d);
}

std::string GetFolderPath(const std::string& title, const std::string& initialFolder) {
  FileDialog d(FileDialogKind::Folder);
  d.Title = title;
  d.InitialFolder = initialFolder;
  return RunFileDialog(d);
}

}  // namespace fw

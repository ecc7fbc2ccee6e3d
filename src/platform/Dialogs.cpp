/*
 * Implements the message box, the plain box, the beep and the file dialogs on Qt widgets. Each
 * dialog object holds its settings and its result, and Modal::Run either calls its RunReal, which
 * builds and runs the Qt dialog, or lets an answerer set the result. MessageDialog's
 * DismissalButton decides both the Escape button and the answer when no button was clicked. Every
 * file dialog shares one folder for the process: StartFolder reads it and RememberChosen writes it
 * after a real run, while FileTypeProxy narrows what an open dialog offers through
 * FileType::Accepts.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/FolderItem.h"
#include "platform/Window.h"
#include "platform/qt/LaunchedWindow.h"
#include "platform/qt/Peers.h"

namespace fw {

// Splits Extensions at every ';' or space, so ".ZLV; .txt" gives {"zlv", "txt"}: empty pieces
// vanish, leading dots are stripped and letters are lowered, and a piece made only of dots adds
// nothing.
std::vector<std::string> FileType::ExtensionList() const {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    while (!current.empty() && current.front() == '.') current.erase(current.begin());
    if (!current.empty()) {
      // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
      for (auto& c : current) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out.push_back(current);
    }
    current.clear();
  };
  for (char c : Extensions) {
    if (c == ';' || c == ' ') flush();
    else current += c;
  }
  // The last piece has no separator after it, so it is flushed here.
  flush();
  return out;
}

// Only the OK button shows by default and it is the default one; Cancel and the alternate button
// show only when a caller makes them visible.
MessageDialog::MessageDialog() {
  ActionButton.Caption = "OK";
  ActionButton.Default = true;
  CancelButton.Caption = "Cancel";
  CancelButton.Cancel = true;
  CancelButton.Visible = false;
  AlternateButton.Caption = "Don't Save";
  AlternateButton.Visible = false;
}

// After any marked button, a visible Cancel wins, then a visible alternate when OK is hidden;
// otherwise OK is returned even when it is hidden.
DialogButton* MessageDialog::DismissalButton() {
  // A caller may mark another button as the cancelling one (an alert whose default
  // button is captioned as the safe choice); a visible marked button answers first.
  for (DialogButton* b : {&CancelButton, &ActionButton, &AlternateButton})
    if (b->Visible && b->Cancel) return b;
  if (CancelButton.Visible) return &CancelButton;
  if (AlternateButton.Visible && !ActionButton.Visible) return &AlternateButton;
  return &ActionButton;
}

// Result is cleared first so that an answer left from an earlier run is not taken as this one's;
// when neither RunReal nor an answerer sets it, the dismissal button stands as the answer.
DialogButton* MessageDialog::ShowModal(Window* parent) {
  ParentWindow = parent;
  Result = nullptr;
  Modal::Run(*this);
  if (!Result) Result = DismissalButton();
  return Result;
}

void MessageDialog::RunReal() {
  QWidget* parentWidget = ParentWindow ? qt::WidgetOf(*ParentWindow) : nullptr;
  // The box is its window's child, so guarded: should the window go while the box runs,
  // the box goes with it, and nothing here deletes it again.
  QPointer<QMessageBox> box = new QMessageBox(parentWidget);
  // Caution, and any code other than the three named here, shows the warning icon.
  box->setIcon(IconCode == Note ? QMessageBox::Information
               : IconCode == Stop ? QMessageBox::Critical
               : IconCode == Question ? QMessageBox::Question
                                      : QMessageBox::Warning);
  box->setWindowTitle(QString::fromStdString(Title));
  box->setText(QString::fromStdString(Message));
  box->setInformativeText(QString::fromStdString(Explanation));
  // Window-modal only with a parent, so it blocks that window rather than the whole application.
  if (parentWidget) box->setWindowModality(Qt::WindowModal);
  QPushButton* action = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* alternate = nullptr;
  // Buttons are added only when visible, so a hidden button leaves its pointer null and can never
  // match the clicked button below.
  if (ActionButton.Visible)
    action = box->addButton(QString::fromStdString(ActionButton.Caption), QMessageBox::AcceptRole);
  if (AlternateButton.Visible)
    alternate = box->addButton(QString::fromStdString(AlternateButton.Caption), QMessageBox::DestructiveRole);
  if (CancelButton.Visible)
    cancel = box->addButton(QString::fromStdString(CancelButton.Caption), QMessageBox::RejectRole);
  if (action) box->setDefaultButton(action);
  // Escape and the close box answer as the dismissal button, never as a risky action.
  DialogButton* dismissal = DismissalButton();
  // With OK hidden and no other candidate, DismissalButton still names OK, so escape is null and
  // no Escape button is set.
  QPushButton* escape = dismissal == &CancelButton ? cancel
                        : dismissal == &AlternateButton ? alternate
                                                        : action;
  if (escape) box->setEscapeButton(escape);
  qt::ShowingForALaunch(box);
  box->exec();
  // The dismissal stands unless a shown button was clicked, so the close box answers as Escape
  // does.
  Result = dismissal;
  // The box is gone when its parent window was destroyed during exec; the dismissal then stands
  // and there is nothing to delete.
  if (!box) return;
  QAbstractButton* clicked = box->clickedButton();
  if (clicked && clicked == action) Result = &ActionButton;
  else if (clicked && clicked == alternate) Result = &AlternateButton;
  else if (clicked && clicked == cancel) Result = &CancelButton;
  delete box;
}

// A parentless box on the stack with a single OK; nothing is recorded about how it closed.
void MsgBoxDialog::RunReal() {
  QMessageBox box;
  box.setText(QString::fromStdString(Message));
  box.addButton(QMessageBox::Ok);
  qt::ShowingForALaunch(&box);
  box.exec();
}

void MsgBox(const std::string& message) {
  MsgBoxDialog d;
  d.Message = message;
  Modal::Run(d);
}

namespace {
// One count for the whole process, kept in a function-local static so it exists before its first
// use.
int& Beeps() {
  static int count = 0;
  return count;
}
}  // namespace

void Beep() {
  ++Beeps();
  // Every call is counted; the sound plays only when Modal reports no answerer.
  if (!Modal::HasAnswerer()) QApplication::beep();
}

int BeepCount() { return Beeps(); }

std::string FileDialog::Kind() const {
  switch (DialogKind) {
    case FileDialogKind::Open: return "OpenDialog";
    case FileDialogKind::Save: return "SaveDialog";
    case FileDialogKind::Folder: return "FolderDialog";
  }
  // Reached only for a value outside the three kinds.
  return "FileDialog";
}

namespace {
// Offers a file when any of the dialog's types accepts it, by Mac type or by extension,
// so that a document saved without its extension still shows.
class FileTypeProxy : public QSortFilterProxyModel {
 public:
  explicit FileTypeProxy(const std::vector<FileType>& types) : types_(types) {}

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
    // With no file system model or no types there is nothing to test against, so every row passes.
    if (!model || types_.empty()) return true;
    QModelIndex index = model->index(row, 0, parent);
    // Folders always pass so that the user can still open them and browse.
    if (model->isDir(index)) return true;
    std::string path = model->filePath(index).toStdString();
    for (const auto& type : types_)
      if (type.Accepts(path)) return true;
    return false;
  }

 private:
  std::vector<FileType> types_;
};
}  // namespace

namespace {
// The folder of the last choice, shared by every FileDialog in the process; empty until something
// is chosen.
std::string& LastFolder() {
  static std::string folder;
  return folder;
}

// An empty path makes an invalid FolderItem, so it counts as no folder; a link to a folder counts,
// as Directory follows links.
bool IsFolder(const std::string& path) { return !path.empty() && FolderItem(path).Directory(); }
}  // namespace

std::string FileDialog::StartFolder() const {
  // Returned absolute: a relative "docs" becomes the working folder plus "/docs".
  if (IsFolder(InitialFolder)) return FolderItem(InitialFolder).AbsolutePath();
  if (IsFolder(LastFolder())) return LastFolder();
  return QDir::homePath().toStdString();
}

void FileDialog::RememberChosen(const std::string& path) {
  if (path.empty()) return;
  const FolderItem chosen(path);
  // A folder dialog's choice is kept as itself, a file's as the folder holding it: "/a/b.txt"
  // stores "/a".
  LastFolder() = chosen.Directory() ? chosen.AbsolutePath() : chosen.Parent().AbsolutePath();
}

void FileDialog::RunReal() {
  QWidget* parentWidget = ParentWindow ? qt::WidgetOf(*ParentWindow) : nullptr;
  // Guarded as the message box is: the dialog is its window's child.
  QPointer<QFileDialog> dialog =
      new QFileDialog(parentWidget, QString::fromStdString(Title), QString::fromStdString(StartFolder()));
  // Qt's own dialog is forced, since the proxy model set for Open takes effect only with it.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  if (parentWidget) dialog->setWindowModality(Qt::WindowModal);
  if (!FilterCaption.empty()) {
    // The types are told apart by the proxy below (an extension or the type attribute),
    // so the pattern lets everything through and only the name shows.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    // A caption "Documents" gives the filter "Documents (*)", with the pattern hidden.
    dialog->setNameFilter(QString::fromStdString(FilterCaption) + " (*)");
  }
  switch (DialogKind) {
    case FileDialogKind::Open:
      dialog->setFileMode(QFileDialog::ExistingFile);
      // Only an open dialog filters by type; save and folder dialogs apply no type filter.
      dialog->setProxyModel(new FileTypeProxy(Filter));
      break;
    case FileDialogKind::Save:
      dialog->setAcceptMode(QFileDialog::AcceptSave);
      dialog->selectFile(QString::fromStdString(SuggestedName));
      break;
    case FileDialogKind::Folder:
      dialog->setFileMode(QFileDialog::Directory);
      dialog->setOption(QFileDialog::ShowDirsOnly);
      break;
  }
  if (!PromptText.empty()) dialog->setLabelText(QFileDialog::Accept, QString::fromStdString(PromptText));
  // Cleared before exec, so a cancel, or a dialog destroyed along with its window, leaves "".
  Result.clear();
  const bool accepted = dialog->exec() == QDialog::Accepted;
  // The dialog died with its parent during exec: nothing to read or delete, and no folder is
  // remembered.
  if (!dialog) return;
  if (accepted && !dialog->selectedFiles().isEmpty()) Result = dialog->selectedFiles().first().toStdString();
  delete dialog;
  // A cancelled run passes "", which RememberChosen ignores, so the previous folder stays.
  RememberChosen(Result);
}

namespace {
// Modal::Run either shows the dialog or lets an answerer fill Result; either way Result is read
// afterwards.
std::string RunFileDialog(FileDialog& d) {
  Modal::Run(d);
  return d.Result;
}
}  // namespace

// Each shorthand builds a fresh dialog with no parent window, prompt or filter caption, so it
// opens parentless and application-modal.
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

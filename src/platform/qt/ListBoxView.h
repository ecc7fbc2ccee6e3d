#pragma once
// The Qt peer of fw::ListBox: a scroll area whose viewport the list box paints, whose
// vertical scroll bar counts rows, and one line editor reused for every cell edit.
#include <QAbstractScrollArea>

#include <memory>
#include <string>

class QLineEdit;
class QKeyEvent;

namespace fw {

class ListBox;
class CellEditor;

class ListBoxView : public QAbstractScrollArea {
 public:
  explicit ListBoxView(ListBox& owner);
  ~ListBoxView() override;

  void OpenEditor(const std::string& text);
  void HideEditor();
  // Ends an input method's open composition into the editor, so its text is not lost.
  void CommitComposition();
  void PlaceEditor();
  CellEditor* Editor() const { return editor_.get(); }
  // For assistive technology: the list box while this view stands for it, and the
  // line editor of the edited cell.
  ListBox* Model() const;
  QLineEdit* LineEditor() const { return line_; }
  void SyncScrollBar();
  void ShowHeading(bool shown);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ListBox& owner_;
  QLineEdit* line_;
  QWidget* heading_ = nullptr;
  std::unique_ptr<CellEditor> editor_;
  bool syncing_ = false;
};

}  // namespace fw

#pragma once
// Private to the platform layer: the Qt widgets that stand for fw windows.
#include <QMainWindow>
#include <QPointer>

class QMenuBar;

namespace fw {
class Window;
class MenuMirror;

class WindowPeer : public QMainWindow {
  Q_OBJECT
 public:
  explicit WindowPeer(Window& owner);
  ~WindowPeer() override;

  // Null once the model let go of this widget (closed, waiting for deletion).
  Window* Owner() const { return owner_; }
  void Orphan() { owner_ = nullptr; }
  QWidget* Content() const { return content_; }
  MenuMirror* Mirror() const { return mirror_; }
  void InstallMenuMirror();
  // No menu of toolbars to hide them with: the View menu alone shows and hides them.
  QMenu* createPopupMenu() override { return nullptr; }
  // Ignore the next geometry changes caused by our own calls.
  bool applying = false;

 signals:
  void finished();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ReportGeometry(bool resized);

  Window* owner_;
  QWidget* content_;
  MenuMirror* mirror_ = nullptr;
  bool watchingExposure_ = false;
};

// Holds back the user's input from every window busy with a step of its own (see
// Window::Busy) for as long as any window is.
class BusyInputGate : public QObject {
 public:
  static void WindowBusy();
  static void WindowIdle();
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static BusyInputGate& Gate();
};

namespace qt {
// The widget of a window, or null once the window has closed.
QWidget* WidgetOf(const Window& window);
// Where a window's controls live.
QWidget* ContentOf(const Window& window);
}  // namespace qt

}  // namespace fw

#pragma once
// Mirrors the one fw::MenuBar model into a window's Qt menu bar. The model stays the
// truth: captions, enabling and checks are copied into the actions before a menu
// opens and before a shortcut fires.
#include <QObject>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace fw {
class MenuBar;
class MenuItem;

class MenuMirror : public QObject {
  Q_OBJECT
 public:
  MenuMirror(QMenuBar* bar, QObject* parent);
  // Rebuilds every menu when the model changed since the last build.
  void Rebuild(bool force = false);
  // Copies captions, enabling, checks and visibility from the model.
  void Sync();
  // Drops the first menu of the bar down with its first item highlighted, as the
  // keyboard opens a menu: the arrows go on from there. With a menu of the bar down,
  // closes it instead.
  void OpenOrCloseMenus();
  // The mirror of the front window, which follows every change of the model at once.
  static MenuMirror* Front();
  static void SyncAll();
  static void RebuildAll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build(QMenu* menu, MenuItem& item);
  void Trigger(MenuItem* item);

  QMenuBar* bar_;
  unsigned generation_ = ~0u;
  std::unordered_map<QAction*, MenuItem*> items_;
  std::vector<QMenu*> topMenus_;
};

}  // namespace fw

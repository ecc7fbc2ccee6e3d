#pragma once
// The simple controls of dialogs. Keys reach KeyDown as the framework gave them: the
// typed character, or for special keys one character of code 8 (backspace), 9 (tab),
// 3 and 13 (enter, return), 27 (escape), 28 to 31 (left, right, up, down), 127 (delete).
// A KeyDown handler returns true to consume the key.
#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"

namespace fw {

class Label : public Control {
 public:
  explicit Label(Window& owner, const std::string& text = "");
  std::string Text() const { return text_; }
  void SetText(const std::string& text);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetTextSize(int points);
  enum Align { AlignLeft, AlignCenter, AlignRight };
  void SetAlignment(Align align);
  void SetTextColor(int rgb);

 private:
  std::string text_;
};

class PushButton : public Control {
 public:
  explicit PushButton(Window& owner, const std::string& caption = "");
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Default() const { return default_; }
  void SetDefault(bool v);
  // Escape presses a cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  std::function<void()> Action;
  // Presses the button as a click does (nothing when disabled).
  void Push();

 private:
  std::string caption_;
  bool default_ = false, cancel_ = false;
};

// A push button that never takes the keyboard focus: pressing it leaves the keys where
// they were.
class BevelButton : public PushButton {
 public:
  explicit BevelButton(Window& owner, const std::string& caption = "");
};

class TextFieldFilter;

class TextField : public Control {
 public:
  explicit TextField(Window& owner, bool multiline = false);
  ~TextField() override;
  std::string Text() const;
  void SetText(const std::string& text);
  // Selection in characters, 0-based start.
  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);
  std::string SelText() const;
  void SelectAll() { SetSelection(0, 1 << 30); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  void SetMaxLength(int chars);
  void SetAlignment(int align);  // 0 left, 1 centre, 2 right
  void SetFont(const std::string& family, int points);
  bool Multiline() const { return multiline_; }

  std::function<bool(const std::string& key)> KeyDown;
  std::function<void(const std::string& key)> KeyUp;
  std::function<void()> TextChange;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  // Types as a user does: the key goes through KeyDown first.
  void TypeKey(const std::string& key);
  // Chords with Ctrl or Meta go to the window's menus rather than to the field's own
  // editing shortcuts (a field that only relays keys to its window).
  bool MenuShortcutsFirst = false;

  void DropPeer() override;

 private:
  void PeerTextChanged(const std::string& text);
  TextFieldFilter* filter_ = nullptr;  // lives as long as the widget
  bool multiline_;
  bool readOnly_ = false;
  std::string text_;
  int selStart_ = 0, selLength_ = 0;
  friend class TextFieldFilter;
};

class CheckBox : public Control {
 public:
  explicit CheckBox(Window& owner, const std::string& caption = "");
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Value() const { return value_; }
  // Setting the value raises Action, as a click does.
  void SetValue(bool v);
  std::function<void()> Action;

 private:
  std::string caption_;
  bool value_ = false;
};

class RadioButton : public Control {
 public:
  explicit RadioButton(Window& owner, const std::string& caption = "", int group = 0);
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Value() const { return value_; }
  // Setting one clears the others of its group in the same window.
  void SetValue(bool v);
  int Group() const { return group_; }
  std::function<void()> Action;

 private:
  std::string caption_;
  bool value_ = false;
  int group_;
};

// A titled frame drawn around other controls; make it before them so it lies beneath.
class GroupBox : public Control {
 public:
  explicit GroupBox(Window& owner, const std::string& caption = "");
  std::string Caption() const { return caption_; }

 private:
  std::string caption_;
};

class PopupMenu : public Control {
 public:
  explicit PopupMenu(Window& owner);
  // A row "-" is a divider: it counts in the indices but cannot be chosen.
  void AddRow(const std::string& text);
  void DeleteAllRows();
  int ListCount() const { return static_cast<int>(rows_.size()); }
  std::string List(int row) const;
  int ListIndex() const { return index_; }
  // Raises Change when the choice changes.
  void SetListIndex(int index);
  std::string Text() const { return List(index_); }
  std::function<void()> Change;

 private:
  std::vector<std::string> rows_;
  int index_ = -1;
};

}  // namespace fw

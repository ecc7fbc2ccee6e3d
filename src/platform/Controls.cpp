/*
 * Each control keeps its state in model fields and mirrors it into its Qt peer while one is
 * attached. Once the window drops the peer, the setters and getters work on the model alone.
 * Widget signals come back through lambdas into model methods, and QSignalBlocker guards the
 * places where the model changes the widget itself, so handlers don't run twice. TextField routes
 * keys, focus and text changes through a TextFieldFilter that it detaches when it drops its widget
 * or is destroyed. Radio groups and the dialog's default and cancel buttons are found by scanning
 * the owner window's Controls().
 */
#include "platform/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include "platform/Window.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/Keys.h"
#include "platform/qt/QtFont.h"

namespace fw {

// ---- Label ------------------------------------------------------------------

Label::Label(Window& owner, const std::string& text) : Control(owner), text_(text) {
  auto* w = new QLabel(QString::fromStdString(text));
  // Word wrap with top alignment lets long text flow down inside the label's fixed bounds.
  w->setWordWrap(true);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  AttachPeer(w);
}

void Label::SetText(const std::string& text) {
  text_ = text;
  // The peer is the QLabel made in the constructor, or null once dropped; text_ keeps the text
  // either way.
  if (auto* w = static_cast<QLabel*>(Peer())) w->setText(QString::fromStdString(text));
}

void Label::SetBold(bool bold) {
  if (QWidget* w = Peer()) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
  }
}

void Label::SetItalic(bool italic) {
  if (QWidget* w = Peer()) {
    QFont f = w->font();
    f.setItalic(italic);
    w->setFont(f);
  }
}

// Layouts are laid out in pixels with text sizes meant at one pixel a point, as the
// grid and drawing use them; Qt points would grow with the screen's resolution and cut
// a label's text off at its fixed width.
void Label::SetTextSize(int points) {
  // A size of zero or less leaves the font unchanged.
  if (QWidget* w = Peer(); w && points > 0) {
    QFont f = w->font();
    f.setPixelSize(points);
    w->setFont(f);
  }
}

void Label::SetAlignment(Align align) {
  // Only the horizontal placement changes; the text always stays at the top.
  if (auto* w = static_cast<QLabel*>(Peer()))
    w->setAlignment((align == AlignCenter ? Qt::AlignHCenter : align == AlignRight ? Qt::AlignRight : Qt::AlignLeft) |
                    Qt::AlignTop);
}

void Label::SetTextColor(int rgb) {
  if (QWidget* w = Peer()) {
    QPalette p = w->palette();
    // rgb packs the colour as 0xRRGGBB, so 0xFF8000 gives (255, 128, 0).
    p.setColor(QPalette::WindowText, QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
    w->setPalette(p);
  }
}

// ---- PushButton -------------------------------------------------------------

PushButton::PushButton(Window& owner, const std::string& caption) : Control(owner), caption_(caption) {
  auto* w = new QPushButton(QString::fromStdString(caption));
  // A click goes through Push, so a disabled button's Action never runs.
  QObject::connect(w, &QPushButton::clicked, [this] { Push(); });
  AttachPeer(w);
}

BevelButton::BevelButton(Window& owner, const std::string& caption) : PushButton(owner, caption) {
  if (QWidget* w = Peer()) {
    w->setFocusPolicy(Qt::NoFocus);
    // The system font's 12 points, counted as pixels like the layout it sits in.
    QFont font = w->font();
    font.setPixelSize(12);
    w->setFont(font);
  }
}

void PushButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = static_cast<QPushButton*>(Peer())) w->setText(QString::fromStdString(caption));
}

void PushButton::SetDefault(bool v) {
  default_ = v;
  if (auto* w = static_cast<QPushButton*>(Peer())) {
    w->setDefault(v);
    w->setAutoDefault(v);
  }
}

void PushButton::Push() {
  // Checked here as well as by the widget, so scripted pushes and Return or Escape in a field also
  // respect a disabled button.
  if (!Enabled()) return;
  if (Action) Action();
}

// ---- TextField --------------------------------------------------------------

// Routes the peer's keys through the model's KeyDown and KeyUp. The widget may outlive
// its field (a closed window's widgets are deleted later); the field lets go of the
// filter when it drops its widget, and from then on the filter passes events by.
class TextFieldFilter : public QObject {
 public:
  // The filter's parent is the widget, so Qt deletes the filter with it, and the field needs its
  // peer before making one.
  explicit TextFieldFilter(TextField& field) : QObject(field.Peer()), field_(&field) {}
  TextField* Field() const { return field_; }
  void Forget() { field_ = nullptr; }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // After Forget the field may be gone, so events pass through untouched.
    if (!field_) return QObject::eventFilter(watched, event);
    TextField& field = *field_;
    if (event->type() == QEvent::KeyPress) {
      auto* e = static_cast<QKeyEvent*>(event);
      // Keys that type nothing (F6, Insert) go to KeyDown too: its window may have
      // given one of them a command.
      if (!qt::ModifierOnly(*e) && field.KeyDown && field.KeyDown(qt::FrameworkKey(e))) return true;
      // Return and escape in a one-line field belong to the dialog's buttons.
      if (field_ && !field.Multiline() &&
          (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)) {
        // The key is consumed even when no button matches.
        PressDialogButton(field, e->key() == Qt::Key_Escape);
        return true;
      }
    } else if (event->type() == QEvent::ShortcutOverride && field.MenuShortcutsFirst) {
      // Consuming the override stops the widget from claiming a Ctrl or Meta chord, so the chord
      // reaches the window's shortcuts instead.
      if (static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    } else if (event->type() == QEvent::KeyRelease) {
      auto* e = static_cast<QKeyEvent*>(event);
      if (field.KeyUp) field.KeyUp(qt::FrameworkKey(e));
    } else if (event->type() == QEvent::FocusIn) {
      if (field.GotFocus) field.GotFocus();
    } else if (event->type() == QEvent::FocusOut) {
      if (field.LostFocus) field.LostFocus();
    }
    // Keys that KeyDown declined, and all other events, reach the widget.
    return QObject::eventFilter(watched, event);
  }

 private:
  static void PressDialogButton(TextField& field, bool cancel) {
    // Presses the first visible button in the window's control order whose Cancel or Default flag
    // matches, and stops there.
    for (Control* c : field.Owner().Controls())
      if (auto* b = dynamic_cast<PushButton*>(c); b && b->Visible() && (cancel ? b->Cancel() : b->Default())) {
        b->Push();
        return;
      }
  }
  TextField* field_;
};

TextField::TextField(Window& owner, bool multiline) : Control(owner), multiline_(multiline) {
  QWidget* peer;
  // The other methods tell the two widget kinds apart with qobject_cast.
  if (multiline) peer = new QPlainTextEdit;
  else peer = new QLineEdit;
  AttachPeer(peer);
  // Made after AttachPeer because its constructor parents it to Peer().
  filter_ = new TextFieldFilter(*this);
  peer->installEventFilter(filter_);
  // The filter is the connections' context and knows whether the field is still there.
  TextFieldFilter* filter = filter_;
  if (auto* area = qobject_cast<QPlainTextEdit*>(peer)) {
    // With the filter as context, the connection ends with the widget, and Field() is null after
    // Forget, so late changes never reach a gone field.
    QObject::connect(area, &QPlainTextEdit::textChanged, filter, [filter, area] {
      if (TextField* field = filter->Field()) field->PeerTextChanged(area->toPlainText().toStdString());
    });
  } else if (auto* line = qobject_cast<QLineEdit*>(peer)) {
    QObject::connect(line, &QLineEdit::textChanged, filter, [filter](const QString& t) {
      if (TextField* field = filter->Field()) field->PeerTextChanged(t.toStdString());
    });
  }
}

void TextField::PeerTextChanged(const std::string& text) {
  // text_ mirrors the widget on each edit, so Text() works without a peer.
  text_ = text;
  if (TextChange) TextChange();
}

void TextField::DropPeer() {
  // The filter forgets the field before the base drops the peer, so events the widget still gets
  // stop at the filter.
  if (filter_) filter_->Forget();
  filter_ = nullptr;
  Control::DropPeer();
}

TextField::~TextField() {
  if (filter_) filter_->Forget();
}

std::string TextField::Text() const { return text_; }

void TextField::SetText(const std::string& text) {
  // With a peer, the widget's textChanged signal updates text_ and raises TextChange. Without one,
  // this method does both, but only when the text differs.
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) {
    line->setText(QString::fromStdString(text));
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(Peer())) {
    area->setPlainText(QString::fromStdString(text));
  } else if (text != text_) {
    text_ = text;
    if (TextChange) TextChange();
  }
  // In every branch, Text() returns exactly the given text afterwards.
  text_ = text;
}

int TextField::SelStart() const {
  if (auto* line = qobject_cast<QLineEdit*>(Peer()))
    return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Peer())) return area->textCursor().selectionStart();
  // Without a peer, these are the values SetSelection last stored.
  return selStart_;
}

int TextField::SelLength() const {
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) return line->selectionLength();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Peer())) {
    QTextCursor c = area->textCursor();
    return c.selectionEnd() - c.selectionStart();
  }
  return selLength_;
}

void TextField::SetSelection(int start, int length) {
  selStart_ = start;
  // Stored unclamped, for use when there is no peer.
  selLength_ = length;
  // Setting the selection ends an input method's composition, committing each typed key
  // on its own: a selection that stays as it is is left alone.
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) {
    int size = static_cast<int>(line->text().size());
    // Both are clamped to the text. On "hello", (2, 1 << 30) becomes start 2 and length 3, and (7,
    // 2) becomes 5 and 0.
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    // A bare caret already at start means there is nothing to change.
    if (length == 0 && !line->hasSelectedText() && line->cursorPosition() == start) return;
    line->setSelection(start, length);
  } else if (auto* area = qobject_cast<QPlainTextEdit*>(Peer())) {
    QTextCursor c = area->textCursor();
    int size = static_cast<int>(area->toPlainText().size());
    start = std::clamp(start, 0, size);
    // end lies between start and the text's size, so a negative length gives an empty selection.
    const int end = std::clamp(start + length, start, size);
    // The anchor is where the selection began and the position is its moving end; when both
    // already match, nothing is done.
    if (c.anchor() == start && c.position() == end) return;
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
  }
}

std::string TextField::SelText() const {
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) return line->selectedText().toStdString();
  if (auto* area = qobject_cast<QPlainTextEdit*>(Peer()))
    return area->textCursor().selectedText().replace(QChar(0x2029), '\n').toStdString();
  return "";
}

void TextField::SetReadOnly(bool v) {
  readOnly_ = v;
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) line->setReadOnly(v);
  if (auto* area = qobject_cast<QPlainTextEdit*>(Peer())) area->setReadOnly(v);
}

void TextField::SetMaxLength(int chars) {
  // Only a one-line field takes the limit; a multiline field ignores it.
  if (auto* line = qobject_cast<QLineEdit*>(Peer())) line->setMaxLength(chars);
}

void TextField::SetAlignment(int align) {
  // 1 centres and 2 right-aligns; any other value aligns left. A multiline field is left as it is.
  if (auto* line = qobject_cast<QLineEdit*>(Peer()))
    line->setAlignment(align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

void TextField::SetFont(const std::string& family, int points) {
  if (QWidget* w = Peer()) {
    QFont f(QString::fromStdString(family));
    // points is applied as a pixel size; 0 or less keeps the family's default size.
    if (points > 0) f.setPixelSize(points);
    qt::SmoothText(f);
    w->setFont(f);
  }
}

void TextField::TypeKey(const std::string& key) {
  if (KeyDown && KeyDown(key)) return;
  // A single-byte control code, such as 8, 13 or 27, inserts nothing once KeyDown has passed on
  // it.
  if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 32) return;
  std::string text = Text();
  // Replace the selection with the typed text, as typing does.
  QString q = QString::fromStdString(text);
  // Positions are counted in UTF-16 units, as QString counts them. On "abcd" with start 1 and
  // length 2, typing "X" gives "aXd" with the caret at 2.
  int start = std::clamp(SelStart(), 0, static_cast<int>(q.size()));
  int length = std::clamp(SelLength(), 0, static_cast<int>(q.size()) - start);
  q.replace(start, length, QString::fromStdString(key));
  SetText(q.toStdString());
  SetSelection(start + static_cast<int>(QString::fromStdString(key).size()), 0);
}

// ---- CheckBox ---------------------------------------------------------------

CheckBox::CheckBox(Window& owner, const std::string& caption) : Control(owner), caption_(caption) {
  auto* w = new QCheckBox(QString::fromStdString(caption));
  QObject::connect(w, &QCheckBox::toggled, [this](bool on) {
    // A toggle that matches value_ is ignored, so Action runs only on a real change.
    if (on == value_) return;
    value_ = on;
    if (Action) Action();
  });
  AttachPeer(w);
}

void CheckBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = static_cast<QCheckBox*>(Peer())) w->setText(QString::fromStdString(caption));
}

void CheckBox::SetValue(bool v) {
  if (v == value_) return;
  value_ = v;
  if (auto* w = static_cast<QCheckBox*>(Peer())) {
    // Blocked so the toggled handler doesn't run as well; Action is raised once below.
    QSignalBlocker block(w);
    w->setChecked(v);
  }
  if (Action) Action();
}

// ---- RadioButton ------------------------------------------------------------

RadioButton::RadioButton(Window& owner, const std::string& caption, int group)
    : Control(owner), caption_(caption), group_(group) {
  auto* w = new QRadioButton(QString::fromStdString(caption));
  w->setAutoExclusive(false);  // the model keeps groups, across any layout
  // With exclusivity off, a click on a checked button unchecks the widget. SetValue(true) checks
  // it again and raises no Action, because value_ is unchanged.
  QObject::connect(w, &QRadioButton::clicked, [this] { SetValue(true); });
  qt::InstallAccessibility();  // screen readers are told it is a radio button all the same
  AttachPeer(w);
}

void RadioButton::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = static_cast<QRadioButton*>(Peer())) w->setText(QString::fromStdString(caption));
}

GroupBox::GroupBox(Window& owner, const std::string& caption) : Control(owner), caption_(caption) {
  AttachPeer(new QGroupBox(QString::fromStdString(caption)));
}

void RadioButton::SetValue(bool v) {
  if (v) {
    // Turns off any other button of the same group in this window, widget included, without
    // raising that button's Action.
    for (Control* c : Owner().Controls())
      if (auto* r = dynamic_cast<RadioButton*>(c); r && r != this && r->group_ == group_ && r->value_) {
        r->value_ = false;
        if (auto* w = static_cast<QRadioButton*>(r->Peer())) w->setChecked(false);
      }
  }
  const bool changed = v != value_;
  value_ = v;
  if (auto* w = static_cast<QRadioButton*>(Peer())) w->setChecked(v);
  // Action runs only when this button turns on; SetValue(false) never raises it.
  if (changed && v && Action) Action();
}

// ---- PopupMenu --------------------------------------------------------------

PopupMenu::PopupMenu(Window& owner) : Control(owner) {
  auto* w = new QComboBox;
  // activated comes only from the user, and SetListIndex then checks the row and raises Change.
  QObject::connect(w, &QComboBox::activated, [this](int i) { SetListIndex(i); });
  AttachPeer(w);
}

void PopupMenu::AddRow(const std::string& text) {
  rows_.push_back(text);
  if (auto* w = static_cast<QComboBox*>(Peer())) {
    QSignalBlocker block(w);
    // A divider is inserted as a row of the widget too, so widget indices line up with rows_.
    if (text == "-") w->insertSeparator(w->count());
    else w->addItem(QString::fromStdString(text));
    // Adding the first item would make the combo box select it; this restores index_, which stays
    // -1 until a choice is made.
    w->setCurrentIndex(index_);
  }
}

void PopupMenu::DeleteAllRows() {
  rows_.clear();
  // Nothing is chosen after clearing, and Change is not raised.
  index_ = -1;
  if (auto* w = static_cast<QComboBox*>(Peer())) {
    QSignalBlocker block(w);
    w->clear();
  }
}

std::string PopupMenu::List(int row) const {
  return row >= 0 && row < ListCount() ? rows_[row] : std::string();
}

void PopupMenu::SetListIndex(int index) {
  // -1 clears the choice; other out-of-range indices and dividers are ignored. With rows A, -, B,
  // the indices 1 and 3 do nothing and 2 selects B.
  if (index < -1 || index >= ListCount()) return;
  if (index >= 0 && rows_[index] == "-") return;
  const bool changed = index != index_;
  index_ = index;
  if (auto* w = static_cast<QComboBox*>(Peer())) {
    QSignalBlocker block(w);
    // Blocked so that setting the widget's index doesn't send a signal back into the model.
    w->setCurrentIndex(index);
  }
  if (changed && Change) Change();
}

}  // namespace fw

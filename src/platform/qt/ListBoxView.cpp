#include "platform/qt/ListBoxView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <limits>

#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/ListBox.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/Keys.h"
#include "platform/qt/QtFont.h"

namespace fw {

namespace {

// Editor positions count characters; Qt counts UTF-16 units.
int ToUnits(const QString& s, int chars) {
  int units = 0;
  for (int i = 0; i < chars && units < s.size(); ++i)
    units += (s.at(units).isHighSurrogate() && units + 1 < s.size()) ? 2 : 1;
  return units;
}

int ToChars(const QString& s, int units) {
  int chars = 0;
  for (int i = 0; i < units && i < s.size(); ++i)
    if (!s.at(i).isLowSurrogate()) ++chars;
  return chars;
}

class LineCellEditor : public CellEditor {
 public:
  explicit LineCellEditor(QLineEdit* line) : line_(line) {}
  std::string Text() const override { return line_->text().toStdString(); }
  void SetText(const std::string& text) override { line_->setText(QString::fromStdString(text)); }
  int SelStart() const override {
    int units = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return ToChars(line_->text(), units);
  }
  void SetSelStart(int pos) override {
    // Moving the cursor commits a composition in progress, and the input method's
    // commit would come back into the event that asked for the move: leave it be.
    const int units = ToUnits(line_->text(), std::max(0, pos));
    if (!line_->hasSelectedText() && line_->cursorPosition() == units) return;
    line_->deselect();
    line_->setCursorPosition(units);
  }
  int SelLength() const override {
    return line_->hasSelectedText() ? static_cast<int>(line_->selectedText().toStdU32String().size())
                                    : 0;
  }
  void SetSelLength(int length) override {
    QString s = line_->text();
    int startChars = SelStart();
    int start = ToUnits(s, startChars);
    int end = ToUnits(s, startChars + std::max(0, length));
    if (end > start) line_->setSelection(start, end - start);
    else if (line_->hasSelectedText() || line_->cursorPosition() != start) line_->setCursorPosition(start);
  }
  std::string SelText() const override { return line_->selectedText().toStdString(); }
  void SetSelText(const std::string& text) override { line_->insert(QString::fromStdString(text)); }
  int Alignment() const override { return alignment_; }
  void SetAlignment(int alignment) override {
    alignment_ = alignment;
    Qt::Alignment a = alignment == 2 ? Qt::AlignHCenter : alignment == 3 ? Qt::AlignRight : Qt::AlignLeft;
    line_->setAlignment(a | Qt::AlignVCenter);
  }

 private:
  QLineEdit* line_;
  int alignment_ = 0;
};

constexpr int kHeadingHeight = 18;

// The headings above the rows, in the columns' places, the sort column marked.
class HeadingStrip : public QWidget {
 public:
  HeadingStrip(ListBox& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 236, 236));
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, height() - 1, width(), height() - 1);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int c = 0; c < owner_.ColumnCount(); ++c) {
      const int w = owner_.ColumnWidthPixels(c);
      if (w <= 0) continue;
      const QRect cell(owner_.ColumnLeft(c), 0, w, height() - 1);
      p.setPen(QColor(160, 160, 160));
      p.drawLine(cell.right(), 2, cell.right(), height() - 3);
      QString text = QString::fromStdString(owner_.Heading(c));
      if (c == owner_.HeadingIndex()) text += owner_.ColumnSortDirection(c) < 0 ? QStringLiteral(" ▼") : QStringLiteral(" ▲");
      p.setPen(Qt::black);
      p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    owner_.PeerHeadingPressed(event->position().toPoint().x());
    update();
  }

 private:
  ListBox& owner_;
};

}  // namespace

void ListBoxView::ShowHeading(bool shown) {
  if (shown && !heading_) heading_ = new HeadingStrip(owner_, this);
  setViewportMargins(0, shown ? kHeadingHeight : 0, 0, 0);
  if (heading_) {
    heading_->setVisible(shown);
    heading_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), kHeadingHeight);
  }
}

ListBoxView::ListBoxView(ListBox& owner)
    : owner_(owner), line_(new QLineEdit(viewport())) {
  setFrameShape(QFrame::Box);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  line_->setFrame(false);
  // A line editor holds 32,767 UTF-16 units unless told otherwise, and would cut a
  // longer cell as soon as it opened: a cell's text has no limit of the editor's own.
  line_->setMaxLength(std::numeric_limits<int>::max());
  // The cell's text history and the document's log are the only undo there is, and the
  // grid's own menu the only contextual one: the editor keeps none of its own, and
  // takes no text by drag and drop or by the middle button.
  line_->setContextMenuPolicy(Qt::PreventContextMenu);
  line_->setDragEnabled(false);
  line_->setAcceptDrops(false);
  line_->hide();
  line_->installEventFilter(this);
  // The editor's caret blinks by repainting its whole line, which for a cell of
  // millions of characters takes most of a second each time and would keep the program
  // busy while the cell is open: the caret of so long a text stays lit instead.
  for (QObject* child : line_->children())
    if (child->inherits("QWidgetLineControl")) child->installEventFilter(this);
  editor_ = std::make_unique<LineCellEditor>(line_);
  qt::InstallAccessibility();
  connect(line_, &QLineEdit::textChanged, this, [this] {
    if (!syncing_) owner_.PeerEditorTextChanged();
  });
}

ListBoxView::~ListBoxView() = default;

ListBox* ListBoxView::Model() const { return owner_.view_ == this ? &owner_ : nullptr; }

void ListBoxView::OpenEditor(const std::string& text) {
  // The font first: each change of the text or the font lays the whole line out again,
  // which counts for a cell of millions of characters.
  PlaceEditor();
  syncing_ = true;
  line_->setText(QString::fromStdString(text));
  syncing_ = false;
  editor_->SetAlignment(0);
  line_->show();
  line_->setFocus(Qt::OtherFocusReason);
  line_->setCursorPosition(line_->text().size());
}

void ListBoxView::PlaceEditor() {
  int r = owner_.EditRow(), c = owner_.EditColumn();
  if (r < 0) return;
  // The font the cell is drawn with, the usual size where the document names none.
  line_->setFont(qt::MakeFont(owner_.TextFont(), owner_.TextSize()));
  // One pixel short on the right and at the bottom: the cell's borders stay in sight.
  line_->setGeometry(owner_.ColumnLeft(c), owner_.RowTop(r), std::max(1, owner_.ColumnWidthPixels(c) - 1),
                     std::max(1, owner_.RowHeightAt(r) - 1));
}

void ListBoxView::CommitComposition() {
  if (line_->isVisible() && line_->hasFocus()) QGuiApplication::inputMethod()->commit();
}

void ListBoxView::HideEditor() {
  syncing_ = true;
  bool hadFocus = line_->hasFocus();
  line_->hide();
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  syncing_ = false;
}

void ListBoxView::SyncScrollBar() {
  syncing_ = true;
  QScrollBar* bar = verticalScrollBar();
  int max = std::max(0, owner_.ScrollPositionMax());
  bar->setRange(0, max);
  int avg = std::max(1, owner_.DefaultRowHeight());
  bar->setPageStep(std::max(1, viewport()->height() / avg));
  bar->setSingleStep(1);
  bar->setValue(owner_.ScrollPosition());
  syncing_ = false;
  PlaceEditor();
}

void ListBoxView::paintEvent(QPaintEvent*) {
  owner_.PeerPainted();
  if (heading_) heading_->update();
  QPainter painter(viewport());
  Graphics g(&painter, viewport()->width(), viewport()->height());
  owner_.PaintRows(g, viewport()->width(), viewport()->height());
}

void ListBoxView::mousePressEvent(QMouseEvent* event) {
  // Taking the focus first ends an edit in another cell before the click is seen. A
  // contextual click leaves the edit open: the owner's menu belongs to the edited cell.
  if (line_->isVisible() && event->button() != Qt::RightButton) owner_.CloseEditor();
  setFocus(Qt::MouseFocusReason);
  QPoint p = event->position().toPoint();
  owner_.PeerMousePressed(p.x(), p.y());
}

// Qt gives the second press of a double click as a double click instead; the program
// tells double clicks apart itself, so it is a press like any other. It may even be the
// first press this grid sees: a click in a new window that follows one in another.
void ListBoxView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ListBoxView::mouseMoveEvent(QMouseEvent* event) {
  QPoint p = event->position().toPoint();
  owner_.Event_MouseMove(p.x(), p.y());
}

void ListBoxView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void ListBoxView::leaveEvent(QEvent*) { owner_.Event_MouseExit(); }

void ListBoxView::keyPressEvent(QKeyEvent* event) {
  if (!qt::ModifierOnly(*event) && owner_.Event_KeyDown(qt::FrameworkKey(event))) return;
  QAbstractScrollArea::keyPressEvent(event);
}

void ListBoxView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (heading_) heading_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), kHeadingHeight);
  SyncScrollBar();
}

void ListBoxView::scrollContentsBy(int, int) {
  if (syncing_) return;
  owner_.SetScrollPosition(verticalScrollBar()->value());
}

bool ListBoxView::eventFilter(QObject* watched, QEvent* event) {
  constexpr qsizetype kSteadyCaretLength = 100000;  // UTF-16 units
  if (watched != line_ && watched->parent() == line_)
    return event->type() == QEvent::Timer && line_->text().size() > kSteadyCaretLength;
  if (watched == line_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton) return true;
        if (mouse->button() == Qt::RightButton) {
          // A contextual click over the edited cell is the grid's, as anywhere else.
          if (event->type() == QEvent::MouseButtonPress) {
            const QPoint p = line_->mapTo(viewport(), mouse->position().toPoint());
            owner_.PeerMousePressed(p.x(), p.y());
          }
          return true;
        }
        break;
      }
      case QEvent::Enter:
      case QEvent::MouseMove: {
        // The editor covers its cell and keeps the pointer's moves over it: they are the
        // grid's too, so the status line names the edited cell. A pointer that comes
        // straight onto the editor from outside the window brings no move, only its entry.
        const QPointF at = event->type() == QEvent::Enter ? static_cast<QEnterEvent*>(event)->position()
                                                          : static_cast<QMouseEvent*>(event)->position();
        const QPoint p = line_->mapTo(viewport(), at.toPoint());
        owner_.Event_MouseMove(p.x(), p.y());
        break;
      }
      case QEvent::ContextMenu:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        break;
    }
    if (event->type() == QEvent::KeyPress && owner_.EditRow() >= 0) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (qt::ModifierOnly(*key)) return QAbstractScrollArea::eventFilter(watched, event);
      if (owner_.Event_CellKeyDown(owner_.EditRow(), owner_.EditColumn(), qt::FrameworkKey(key)))
        return true;
      // Undo and redo chords belong to the Edit menu even when it has nothing to do.
      if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) return true;
    } else if (event->type() == QEvent::InputMethod && owner_.EditRow() >= 0) {
      // An input method keeps the keys it composes with, so its events stand for them;
      // the text they carry always reaches the editor.
      auto* im = static_cast<QInputMethodEvent*>(event);
      const QString text = im->commitString().isEmpty() ? im->preeditString() : im->commitString();
      if (!text.isEmpty())
        owner_.Event_CellKeyDown(owner_.EditRow(), owner_.EditColumn(), text.toStdString());
    } else if (event->type() == QEvent::ShortcutOverride) {
      // Chords with Ctrl or Meta never type into a cell: they belong to the menus
      // (Undo and Redo among them), not to the line editor's own shortcuts.
      if (static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return true;
    } else if (event->type() == QEvent::FocusOut && !syncing_ && owner_.EditRow() >= 0) {
      // Losing the focus to another window or a menu keeps the edit open, and so does a
      // press on the grid itself: its press handler decides (a contextual click keeps it).
      auto reason = static_cast<QFocusEvent*>(event)->reason();
      const bool pressOnGrid = reason == Qt::MouseFocusReason && QApplication::focusWidget() == this;
      const bool toMenu = reason == Qt::PopupFocusReason;
      if (reason != Qt::ActiveWindowFocusReason && !toMenu && !pressOnGrid)
        owner_.CloseEditor();
    }
  }
  return QAbstractScrollArea::eventFilter(watched, event);
}

}  // namespace fw

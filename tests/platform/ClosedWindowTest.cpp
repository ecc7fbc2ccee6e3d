// A closed window's widgets are deleted by the event loop, later than the window's model
// may be: whatever reaches them in between must not reach the controls that are gone.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Window.h"
#include "support/Input.h"

namespace {

struct Dialog : fw::Window {
  Dialog() : fw::Window(fw::WindowKind::Dialog) {}
  fw::TextField line{*this};
  fw::TextField area{*this, true};
  fw::PushButton button{*this, "設定"};
  fw::CheckBox check{*this, "確認"};
  fw::Canvas canvas{*this};
  fw::ListBox list{*this};
};

void Send(QWidget* widget, QEvent&& event) { QApplication::sendEvent(widget, &event); }

TEST(ClosedWindowTest, ItsWidgetsNoLongerReachControlsThatAreGone) {
  int reached = 0;
  QPointer<QLineEdit> line;
  QPointer<QPlainTextEdit> area;
  QPointer<QPushButton> button;
  QPointer<QCheckBox> check;
  QPointer<QWidget> canvas, list;
  {
    auto dialog = std::make_unique<Dialog>();
    for (fw::TextField* field : {&dialog->line, &dialog->area}) {
      field->GotFocus = field->LostFocus = field->TextChange = [&reached] { ++reached; };
      field->KeyDown = [&reached](const std::string&) { return ++reached, false; };
      field->KeyUp = [&reached](const std::string&) { ++reached; };
    }
    dialog->button.SetDefault(true);
    dialog->button.Action = dialog->check.Action = [&reached] { ++reached; };
    dialog->canvas.MouseEnter = dialog->canvas.MouseExit = dialog->list.MouseExit = [&reached] { ++reached; };
    dialog->canvas.MouseDown = dialog->list.MouseDown = [&reached](int, int) { return ++reached, false; };
    dialog->canvas.MouseMove = dialog->list.MouseMove = [&reached](int, int) { ++reached; };
    dialog->Show();
    zelvotest::ProcessEvents();
    line = qobject_cast<QLineEdit*>(dialog->line.Peer());
    area = qobject_cast<QPlainTextEdit*>(dialog->area.Peer());
    button = qobject_cast<QPushButton*>(dialog->button.Peer());
    check = qobject_cast<QCheckBox*>(dialog->check.Peer());
    canvas = dialog->canvas.Peer();
    list = dialog->list.Peer();
    ASSERT_TRUE(line && area && button && check && canvas && list);
    dialog->Close();
    reached = 0;
  }
  // The model is gone; its widgets wait for the event loop.
  ASSERT_TRUE(line && area && button && check && canvas && list);
  for (QWidget* w : {static_cast<QWidget*>(line.data()), static_cast<QWidget*>(area.data())}) {
    Send(w, QFocusEvent(QEvent::FocusIn));
    Send(w, QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    Send(w, QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"));
    Send(w, QFocusEvent(QEvent::FocusOut));
  }
  // A modal window shown later tells the widget the pointer was last over that it has
  // left; a grid hears the pointer through its viewport.
  for (QWidget* w : {canvas.data(), list.data(), static_cast<QAbstractScrollArea*>(list.data())->viewport()}) {
    Send(w, QEnterEvent(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)));
    Send(w, QMouseEvent(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    Send(w, QMouseEvent(QEvent::MouseButtonPress, QPointF(6, 6), QPointF(6, 6), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier));
    Send(w, QEvent(QEvent::Leave));
  }
  line->setText("後から");
  area->setPlainText("後から");
  button->click();
  check->click();
  EXPECT_EQ(reached, 0);
  zelvotest::FlushDeletedWidgets();
  EXPECT_FALSE(line);
}

}  // namespace

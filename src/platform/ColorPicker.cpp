/*
 * SelectColor seeds a ColorPickerDialog with the colour and prompt and runs it through Modal::Run.
 * It copies Chosen back only when Confirmed is set, whether RunReal or Choose set it.
 */
#include "platform/ColorPicker.h"

#include <QColor>
#include <QColorDialog>
#include <QString>

namespace fw {

void ColorPickerDialog::RunReal() {
  QColor c = QColorDialog::getColor(QColor(Initial.r, Initial.g, Initial.b), nullptr,
                                    QString::fromStdString(Prompt));
  // getColor returns an invalid colour on cancel, which leaves Chosen as it was.
  Confirmed = c.isValid();
  if (Confirmed) Chosen = {c.red(), c.green(), c.blue()};
}

bool SelectColor(Color& c, const std::string& prompt) {
  ColorPickerDialog dialog;
  dialog.Prompt = prompt;
  dialog.Initial = c;
  Modal::Run(dialog);
  if (!dialog.Confirmed) return false;
  c = dialog.Chosen;
  return true;
}

}  // namespace fw

#pragma once
// Platform internals: the Qt font for a stored font name, shared by everything that
// measures or draws text so they all agree on substitution and sizes.
#include <QFont>

#include <string>

namespace fw::qt {

QFont MakeFont(const std::string& family, double size, bool bold = false, bool italic = false,
               bool underline = false);

}  // namespace fw::qt

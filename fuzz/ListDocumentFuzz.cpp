// Runs the list document reader and the head check over arbitrary bytes: what is read
// fills its columns and rows, and writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "support/FuzzShell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)ReadListDocumentHead(bytes);
  const ListDocumentRead read = ReadListDocument(bytes);
  if (!read) return 0;
  const ListDocument& doc = read.document;
  fuzz::Check(doc.CellCount() == doc.ColumnCount() * doc.RowCount(), "cells do not fill the columns and rows");
  // Whatever was read is written, and reads back as a document that writes the same bytes.
  const std::string written = ListDocumentBytes(doc);
  const ListDocumentRead back = ReadListDocument(written);
  fuzz::Check(static_cast<bool>(back), "the document does not read back");
  fuzz::Check(ListDocumentBytes(back.document) == written, "the document reads back changed");
  return 0;
}

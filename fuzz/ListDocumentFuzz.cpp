// Runs the list document reader and the head check over arbitrary bytes. Built with
// -DZELVO_FUZZ=ON and clang; run by hand, for example:
//   build-fuzz/bin/zelvo_fuzz_list_document -max_total_time=600 -rss_limit_mb=2048
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)ReadListDocumentHead(bytes);
  const ListDocumentRead read = ReadListDocument(bytes);
  if (!read) return 0;
  const ListDocument& doc = read.document;
  if (doc.CellCount() != doc.ColumnCount() * doc.RowCount()) std::abort();
  // Whatever was read can be written and read again.
  if (!ReadListDocument(ListDocumentBytes(doc))) std::abort();
  return 0;
}

#pragma once
// Reads a list document's data part into a new ListDocument. Nothing in the file is
// trusted: the version is checked first, and every count and length is weighed against
// the bytes that remain before anything is made for it, so a damaged, truncated or
// foreign file is refused as a whole, quickly, and never half read.
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/ListDocument.h"

enum class ListDocumentError {
  None,
  CannotOpen,  // the file is missing or unreadable
  BadVersion,  // a format version this program does not read
  Damaged,     // counts or lengths that do not fit the file, or bytes left over
};

struct ListDocumentRead {
  ListDocumentError error = ListDocumentError::None;
  ListDocument document;  // meaningful only without an error
  explicit operator bool() const { return error == ListDocumentError::None; }
};

// Receives a document's rows as the reader decodes them, so that a large document
// goes straight to where it is kept instead of being held whole first.
class ListDocumentRows {
 public:
  virtual ~ListDocumentRows() = default;
  // Once the settings and columns are read (the document holds them), before any row.
  virtual void Begin(const ListDocument& doc, size_t rows) {
    (void)doc;
    (void)rows;
  }
  // One row: its cells' texts in UTF-8 end to end, cell k ending at ends[k]. The texts
  // are valid during the call only.
  virtual void Row(std::string_view text, const uint32_t* ends, size_t count) = 0;
};

// Headings and cells come back in UTF-8 with their line feeds removed (the document's
// lineFeedRemoved says so) and bytes that read as no character replaced with U+FFFD
// (its unreadable says so); checkbox cells keep their stored "true" or "false".
ListDocumentRead ReadListDocument(std::string_view bytes);
ListDocumentRead LoadListDocument(const std::string& path);
// Reads the file in pieces, handing each row to `rows`; the document that comes back
// holds everything but the cells. A refused file may have given some rows already.
ListDocumentRead LoadListDocument(const std::string& path, ListDocumentRows& rows);

// What the shell needs to know before it makes a window for a file: whether the format
// is one we read, and the lines-per-cell setting (0 single line).
struct ListDocumentHead {
  ListDocumentError error = ListDocumentError::None;
  int32_t linesPerCell = 0;
  explicit operator bool() const { return error == ListDocumentError::None; }
};
ListDocumentHead ReadListDocumentHead(std::string_view bytes);
ListDocumentHead LoadListDocumentHead(const std::string& path);

// The message a caution dialog shows for a refused file.
std::string ListDocumentErrorMessage(ListDocumentError error);

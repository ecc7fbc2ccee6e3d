#pragma once
// Writes a list document's data part. The bytes go out in chunks, so a large document
// never exists twice in memory; saving to a file goes through a temporary file beside
// it that replaces the old one only when everything was written.
#include <functional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "storage/ListDocument.h"

// The settings 1 and 2 are written as the document's real column and row counts,
// whatever the document holds there, so that the counts always match what follows.
// Returns false as soon as `put` does.
bool WriteListDocument(const ListDocument& doc,
                       const std::function<bool(std::string_view chunk)>& put);

// The cells of a document being written, asked for a row at a time: fills cells[c] with
// the text of each column c of the row; the texts are read before the next call.
using ListDocumentCellSource = std::function<void(size_t row, std::string_view* cells)>;

// Writes a document whose cells come from `cells` (the document's own cell list and
// row heights are then not used; `heights` gives one per row). For saving straight
// from where the cells are kept, without a copy of the whole document.
bool WriteListDocument(const ListDocument& doc, size_t rows, const ListDocumentCellSource& cells,
                       const std::function<int32_t(size_t row)>& heights,
                       const std::function<bool(std::string_view chunk)>& put);
// `written`, when given, gets the file as the save left it. Temporary files that earlier
// saves of the same file left when they were killed are removed first.
fw::FileResult SaveListDocument(const fw::FolderItem& file, const ListDocument& doc, size_t rows,
                                const ListDocumentCellSource& cells,
                                const std::function<int32_t(size_t row)>& heights,
                                fw::FileStamp* written = nullptr);

// Replaces the file's data with the document. The old file stays exactly as it was
// unless every byte was written; a symbolic link is followed and the old permissions
// kept. The new file has none of the old one's type, creator or resources: the caller
// writes them once this succeeded.
fw::FileResult SaveListDocument(const fw::FolderItem& file, const ListDocument& doc);

// The whole data part in memory, for small documents and tests.
std::string ListDocumentBytes(const ListDocument& doc);

// A string setting as it is stored: at most 255 bytes, cut before a character that
// would not fit whole.
std::string_view ListDocumentStringSetting(std::string_view text);

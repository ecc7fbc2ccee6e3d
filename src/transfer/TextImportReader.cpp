#include "transfer/TextImportReader.h"

#include <algorithm>
#include <memory>

#include "platform/TextDecoder.h"
#include "util/CsvFields.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"

namespace {

std::unique_ptr<fw::TextLineReader> OpenText(const std::string& path, const TextImportSettings& settings,
                                             fw::FileResult& why) {
  return fw::TextLineReader::Open(fw::FolderItem(path), gEncGet(settings.pEnc), &why);
}

// The old rule shows every reduced line on the console, which a console it creates for
// this lies off screen.
void Trace(const OldRuleLine& line) {
  gDCRelease = true;
  RUNTRACE(line.Shown());
  gDCRelease = false;
}

}  // namespace

int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why) {
  auto reader = OpenText(path, settings, why);
  if (!reader) return 0;
  int32_t largest = 0;
  std::string_view line;
  if (settings.NewRule()) {
    const std::string separator = NewRuleSeparator(settings.pImportSep);
    largest = 1;
    while (reader->ReadLine(line)) largest = std::max(largest, NewRuleFieldCount(line, separator));
  } else {
    OldRuleLine old(settings);
    while (reader->ReadLine(line)) {
      old.Reduce(line);
      largest = std::max(largest, old.FieldCount());
    }
  }
  why = reader->Failure();
  return largest;
}

fw::FileResult ReadImportText(const std::string& path, const TextImportSettings& settings, int32_t columns,
                              const ImportSink& sink) {
  fw::FileResult why;
  auto reader = OpenText(path, settings, why);
  if (!reader) return why;
  const size_t n = static_cast<size_t>(std::max(columns, 0));
  std::vector<std::string> fields;
  bool heading = settings.pImportHead;
  auto deliver = [&] {
    fields.resize(n);
    if (heading) {
      heading = false;
      if (sink.Headings) sink.Headings(fields);
    } else if (sink.Row) {
      sink.Row(fields);
    }
  };
  std::string_view line;
  if (settings.NewRule()) {
    const std::string separator = NewRuleSeparator(settings.pImportSep);
    while (reader->ReadLine(line)) {
      fields = gEscapeString(line, separator, settings.pCutZ);
      deliver();
    }
  } else {
    OldRuleLine old(settings);
    while (reader->ReadLine(line)) {
      old.Reduce(line);
      Trace(old);
      old.Fields(static_cast<int32_t>(n), fields);
      deliver();
    }
  }
  return reader->Failure();
}

ImportedTable ReadImportTable(const std::string& path, const TextImportSettings& settings) {
  ImportedTable table;
  table.columns = CountImportColumns(path, settings, table.result);
  if (!table.result) return table;
  ImportSink sink;
  sink.Headings = [&](std::vector<std::string>& fields) { table.headings = std::move(fields); };
  sink.Row = [&](std::vector<std::string>& fields) { table.rows.push_back(std::move(fields)); };
  table.result = ReadImportText(path, settings, table.columns, sink);
  return table;
}

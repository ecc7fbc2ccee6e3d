/*
 * Turns a toolbar order into its file's bytes and back. The writer puts the header, the count and
 * each id. The reader skips the header's text and rejects the whole file on a bad count, a bad id
 * or a repeated item.
 */
#include "toolbar/ToolbarOrderFile.h"

#include <array>

#include "platform/BinaryStream.h"
#include "toolbar/ToolbarItem.h"

std::string ToolbarOrderBytes(const std::vector<int32_t>& order) {
  fw::BinaryStream out;
  out.WritePString("toolb");
  out.WriteInt32(static_cast<int32_t>(order.size()));
  for (int32_t id : order) out.WriteInt32(id);
  return out.Data();
}

std::optional<std::vector<int32_t>> ParseToolbarOrder(std::string_view bytes) {
  fw::BinaryStream in{std::string(bytes)};
  in.ReadPString();
  const int32_t count = in.ReadInt32();
  // The count may not exceed the whole 4-byte ids left after it: 10 bytes left allow at most 2.
  if (in.ReadError() || count < 0 || count > (in.Length() - in.Position()) / 4) return std::nullopt;
  std::vector<int32_t> order;
  order.reserve(count);
  std::array<bool, kToolbarItemCount> seen{};
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = in.ReadInt32();
    if (!IsToolbarId(id)) return std::nullopt;
    if (id < kToolbarItemCount) {
      if (seen[id]) return std::nullopt;
      seen[id] = true;
    }
    order.push_back(id);
  }
  if (in.ReadError()) return std::nullopt;
  return order;
}

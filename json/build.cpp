// Writing a value made in code: it is laid out as a document in an arena, as the reader lays out
// what it reads, and handed to the writer.
#include "json/build.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "json/document.h"
#include "json/json.h"

namespace kelo {
namespace json_detail {
namespace {

// As deep as the reader lets a document be, so that the writer's recursion stays as bounded.
constexpr int kDeepestLevel = 31;

// A string or key copied into the arena behind its 4-byte length, the layout Member::keyView
// reads (strings do not need the length, but one layout serves both).
const char* copyBytes(Arena& arena, std::string_view bytes) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  auto* place = static_cast<char*>(arena.allocate(sizeof size + bytes.size()));
  std::memcpy(place, &size, sizeof size);
  if (!bytes.empty()) std::memcpy(place + sizeof size, bytes.data(), bytes.size());
  return place + sizeof size;
}

// The value of `node`, or Failed when it is nested too deep or too large for a node.
Value layOut(Arena& arena, const JsonNode& node, int level) {
  constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max();
  if (level > kDeepestLevel) return Value::makeLiteral(Kind::Failed);
  if (const auto* text = std::get_if<Text>(&node.value)) {
    if (text->size() > kMaxSize) return Value::makeLiteral(Kind::Failed);
    return Value::makeString(copyBytes(arena, *text), static_cast<std::uint32_t>(text->size()));
  }
  if (const auto* integer = std::get_if<std::int64_t>(&node.value)) {
    return Value::makeInteger(*integer);
  }
  if (const auto* array = std::get_if<JsonNode::Array>(&node.value)) {
    if (array->size() > kMaxSize) return Value::makeLiteral(Kind::Failed);
    auto* elements = static_cast<Value*>(arena.allocate(sizeof(Value) * array->size()));
    for (std::size_t i = 0; i < array->size(); ++i) {
      const Value element = layOut(arena, (*array)[i], level + 1);
      if (element.kind == Kind::Failed) return element;
      std::construct_at(&elements[i], element);
    }
    return Value::makeArray(elements, static_cast<std::uint32_t>(array->size()));
  }
  const auto& object = std::get<JsonNode::Object>(node.value);
  if (object.size() > kMaxSize) return Value::makeLiteral(Kind::Failed);
  auto* members = static_cast<Member*>(arena.allocate(sizeof(Member) * object.size()));
  for (std::size_t i = 0; i < object.size(); ++i) {
    if (object[i].key.size() > kMaxSize) return Value::makeLiteral(Kind::Failed);
    const char* key = copyBytes(arena, object[i].key);
    const Value value = layOut(arena, object[i].value, level + 1);
    if (value.kind == Kind::Failed) return value;
    std::construct_at(&members[i], Member{key, value});
  }
  return Value::makeObject(members, static_cast<std::uint32_t>(object.size()));
}

}  // namespace
}  // namespace json_detail

Text jsonWrite(const JsonNode& node) {
  auto document = std::make_shared<json_detail::Document>();
  document->root = json_detail::layOut(document->arena, node, 0);
  if (document->root.kind == json_detail::Kind::Failed) return Text{};
  JSON instance;
  instance.doc_ = std::move(document);
  return jsonToText(instance);
}

}  // namespace kelo

// Reading the parts of a value read: its kind, its strings and integers, a member by key, an
// element by index. For replies whose layout a program knows, where a search would be too loose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "json/json.h"

namespace kelo {

namespace json_detail {
struct Value;
}

// A view of one value of an instance: valid while the instance holds its value. A default view,
// or the root of a failed read, is no value at all: every question about it says no.
class JsonView {
 public:
  JsonView() = default;

  bool exists() const { return value_ != nullptr; }
  bool isNull() const;
  bool isObject() const;
  bool isArray() const;
  // The string's bytes (Text: GB18030), or nothing when the value is no string.
  std::optional<std::string_view> string() const;
  // The integer, or nothing when the value is no integer.
  std::optional<std::int64_t> integer() const;
  // The value of the member `key` of an object (the last one, as the reader keeps it); no value
  // when there is none or this is no object.
  JsonView member(std::string_view key) const;
  // The number of elements of an array; 0 for any other value.
  std::size_t size() const;
  // Element `index` of an array; no value past its end or for any other value.
  JsonView element(std::size_t index) const;

 private:
  friend JsonView jsonRoot(const JSON& instance);
  explicit JsonView(const json_detail::Value* value) : value_(value) {}
  const json_detail::Value* value_ = nullptr;
};

// The instance's value: no value when its read failed; a null value when it holds nothing (as
// jsonToText writes it "null").
JsonView jsonRoot(const JSON& instance);

}  // namespace kelo

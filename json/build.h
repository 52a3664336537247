// Values made in code, written by the same writer as values read: the messages a program sends.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "text/text.h"

namespace kelo {

struct JsonMember;

// One value to be written: a string (Text bytes, as every string of a document), an integer, an
// array or an object with its members in order. Owned by value, so a message is built up in
// ordinary code and thrown away whole.
struct JsonNode {
  using Array = std::vector<JsonNode>;
  // A vector of a type declared here, not of a pair: a pair holding the node would have to be
  // complete before the node is.
  using Object = std::vector<JsonMember>;
  std::variant<Text, std::int64_t, Array, Object> value;
};

struct JsonMember {
  std::string key;
  JsonNode value;
};

// The written form of `node`, as jsonToText writes a value read: a space inside brackets and
// braces and after separators, double-byte characters unescaped. A node nested deeper than a
// document may be (32 levels) writes the empty text.
Text jsonWrite(const JsonNode& node);

}  // namespace kelo

// Values made in code, written by the writer; values read, walked through views.
#include <gtest/gtest.h>

#include <string>

#include "json/build.h"
#include "json/json.h"
#include "json/view.h"

namespace kelo {
namespace {

TEST(JsonWrite, WritesTheTreeInTheWritersForm) {
  const JsonNode node{JsonNode::Object{
      {"method", JsonNode{Text("a/b")}},
      {"params", JsonNode{JsonNode::Array{JsonNode{Text("q\"\\\n\x01")}, JsonNode{std::int64_t{-7}},
                                          JsonNode{JsonNode::Array{}}, JsonNode{JsonNode::Object{}}}}},
      // Double-byte characters, one whose second byte is 0x5C, copied whole.
      {"\xD6\xD0", JsonNode{Text("\x95\x5C\\")}},
  }};
  EXPECT_EQ(jsonWrite(node),
            "{ \"method\": \"a\\/b\", \"params\": [ \"q\\\"\\\\\\n\\u0001\", -7, [ ], { } ], "
            "\"\xD6\xD0\": \"\x95\x5C\\\\\" }");
}

TEST(JsonWrite, WrittenTextReadsBackToTheSameValues) {
  const JsonNode node{JsonNode::Array{JsonNode{Text("")}, JsonNode{Text(std::string("a\0b", 3))},
                                      JsonNode{std::int64_t{9007199254740993}}}};
  JSON read = jsonCreate();
  ASSERT_TRUE(jsonParse(read, jsonWrite(node)));
  const JsonView root = jsonRoot(read);
  ASSERT_EQ(root.size(), 3u);
  EXPECT_EQ(root.element(0).string(), "");
  // A 0 byte is written as \u0000, which the reader ends a string at.
  EXPECT_EQ(root.element(1).string(), "a");
  EXPECT_EQ(root.element(2).integer(), 9007199254740993);
}

TEST(JsonWrite, TooDeepATreeWritesNothing) {
  JsonNode node{Text("x")};
  for (int level = 0; level < 31; ++level) node = JsonNode{JsonNode::Array{std::move(node)}};
  EXPECT_FALSE(jsonWrite(node).empty());  // 32 levels, as deep as a document read may be
  node = JsonNode{JsonNode::Array{std::move(node)}};
  EXPECT_EQ(jsonWrite(node), "");
}

TEST(JsonView, WalksAReadValueAndSaysNoToEveryWrongQuestion) {
  JSON read = jsonCreate();
  ASSERT_TRUE(jsonParse(read, R"({"result": [["2089b05ecca3d829"], {"code": 1, "message": "m"}],
                                  "id": "x", "id": "y", "n": null, "r": 1.5})"));
  const JsonView root = jsonRoot(read);
  EXPECT_TRUE(root.isObject());
  const JsonView result = root.member("result");
  EXPECT_EQ(result.size(), 2u);
  EXPECT_EQ(result.element(0).element(0).string(), "2089b05ecca3d829");
  EXPECT_EQ(result.element(1).member("code").integer(), 1);
  EXPECT_EQ(root.member("id").string(), "y");  // the reader keeps a repeated key's last value
  EXPECT_TRUE(root.member("n").isNull());
  EXPECT_TRUE(root.member("n").exists());

  // Questions of the wrong kind, and of values that are not there.
  EXPECT_FALSE(root.member("r").integer());
  EXPECT_FALSE(root.member("r").string());
  EXPECT_FALSE(root.member("missing").exists());
  EXPECT_FALSE(root.member("missing").member("deeper").element(3).string());
  EXPECT_EQ(result.element(2).size(), 0u);
  EXPECT_FALSE(result.member("code").exists());
  EXPECT_EQ(root.size(), 0u);
  EXPECT_FALSE(root.element(0).exists());
}

TEST(JsonView, RootOfFailedEmptyAndNullInstances) {
  JSON failed = jsonCreate();
  EXPECT_FALSE(jsonParse(failed, "{"));
  EXPECT_FALSE(jsonRoot(failed).exists());
  JSON empty = jsonCreate();
  EXPECT_TRUE(jsonRoot(empty).isNull());
  JSON null = jsonCreate();
  ASSERT_TRUE(jsonParse(null, "null"));
  EXPECT_TRUE(jsonRoot(null).isNull());
  EXPECT_FALSE(jsonRoot(null).member("a").exists());
}

}  // namespace
}  // namespace kelo

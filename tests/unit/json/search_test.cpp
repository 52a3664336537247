// Path search: path syntax, wildcards, traversal order, and results that outlive their document.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "json/json.h"
#include "json/path.h"
#include "json_test_util.h"
#include "random_document.h"

namespace kelo::testing {
namespace {

struct SearchCase {
  std::string document;
  std::string path;
  std::string written;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.path << " in " << c.document; }

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, FindsInOrder) {
  EXPECT_EQ(searched(GetParam().document, GetParam().path), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(NothingToSearch, SearchTable, ::testing::Values(
    SearchCase{"{", "a", "null"},
    SearchCase{"null", "a", "null"},
    SearchCase{"", "a", "null"},
    SearchCase{R"("a")", "a", "null"},
    SearchCase{"12", "a", "null"},
    SearchCase{R"({"a":1})", "", "null"},
    SearchCase{R"({"a":1})", "/", "null"},
    SearchCase{R"({"a":1})", "//", "null"},
    SearchCase{R"({"a":1})", "\\", "null"},
    SearchCase{R"({"a":1})", "b", "[ ]"},
    SearchCase{"[]", "a", "[ ]"},
    SearchCase{"{}", "*", "[ ]"}));

INSTANTIATE_TEST_SUITE_P(Traversal, SearchTable, ::testing::Values(
    SearchCase{R"({"FileName":"a","x":{"FileName":"b"}})", "FileName", R"([ "a", "b" ])"},
    SearchCase{R"({"FileName":{"FileName":"b"}})", "FileName", R"([ { "FileName": "b" } ])"},
    SearchCase{R"({"FileName":"a","FileName":"b"})", "FileName", R"([ "b" ])"},
    SearchCase{R"({"x":{"FileName":1},"FileName":2,"y":[{"FileName":3}]})", "FileName", "[ 1, 2, 3 ]"},
    SearchCase{R"([{"FileName":"a"},[{"FileName":null}]])", "FileName", R"([ "a", null ])"},
    SearchCase{R"({"filename":1,"FileName ":2})", "FileName", "[ ]"},
    SearchCase{R"({"a":{"x":1,"y":[2]}})", "/a/*", "[ 1, [ 2 ] ]"},
    SearchCase{R"({"l":[10,20]})", "l/1", "[ 20 ]"},
    SearchCase{R"({"l":[10,20]})", "/l//1/", "[ 20 ]"},
    // Unanchored searches with several segments restart at every level.
    SearchCase{R"({"a":{"x":{"a":{"b":1}}}})", "a/b", "[ 1, 1 ]"},
    SearchCase{R"({"a":{"a":{"a":{"b":1}}}})", "a/b", "[ 1, 1 ]"},
    SearchCase{R"({"a":{"x":{"a":{"b":1}}}})", "/a/b", "[ ]"},
    SearchCase{R"({"a":{"x":{"a":{"b":1}}}})", "/a/x/a/b", "[ 1 ]"},
    SearchCase{R"({"a":{"b":1,"c":{"b":2}}})", "/a/b", "[ 1 ]"},
    SearchCase{R"({"a":{"b":1,"c":{"b":2}}})", "a/b", "[ 1 ]"},
    SearchCase{R"({"a":[{"a":[5]}]})", "a/0", R"([ { "a": [ 5 ] }, 5 ])"}));

INSTANTIATE_TEST_SUITE_P(Wildcards, SearchTable, ::testing::Values(
    SearchCase{R"({"abc":1,"a-c":2,"ac":3,"abbc":4})", "a?c", "[ 1, 2 ]"},
    SearchCase{R"({"abc":1,"a-c":2,"ac":3,"abbc":4})", "a*c", "[ 1, 2, 3, 4 ]"},
    SearchCase{R"({"":1,"x":2})", "*", "[ 1, 2 ]"},
    SearchCase{R"({"":1,"x":2})", "?", "[ 2 ]"},
    SearchCase{R"({"abab":1,"aab":2,"ba":3})", "*a*b", "[ 1, 2 ]"},
    SearchCase{R"({"abab":1,"aab":2,"ba":3})", "**b*", "[ 1, 2, 3 ]"},
    SearchCase{R"({"l":[0,1,2,3,4,5,6,7,8,9,10,11]})", "/l/?", "[ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 ]"},
    SearchCase{R"({"l":[0,1,2,3,4,5,6,7,8,9,10,11]})", "/l/1*", "[ 1, 10, 11 ]"}));

INSTANTIATE_TEST_SUITE_P(Escapes, SearchTable, ::testing::Values(
    SearchCase{R"({"a/b":1,"a":{"b":2}})", R"(a\/b)", "[ 1 ]"},
    SearchCase{R"({"a\\b":1,"ab":2})", R"(a\\b)", "[ 1 ]"},
    SearchCase{R"({"a\\c":1,"ac":2})", R"(a\c)", "[ 1 ]"},
    SearchCase{R"({"a\tb":1,"a\"b":2,"a'b":3})", R"(a\tb)", "[ 1 ]"},
    SearchCase{R"({"a\tb":1,"a\"b":2,"a'b":3})", R"(a\"b)", "[ 2 ]"},
    SearchCase{R"({"a\tb":1,"a\"b":2,"a'b":3})", R"(a\'b)", "[ 3 ]"},
    SearchCase{R"({"\b\f\n\r":1})", R"(\b\f\n\r)", "[ 1 ]"},
    SearchCase{R"({"ab":1})", "ab\\", "[ 1 ]"},
    // An escape does not make a wildcard literal.
    SearchCase{R"({"a*":1,"ab":2})", R"(a\*)", "[ ]"},
    SearchCase{R"({"a\\*":1,"a\\b":2,"ab":3})", R"(a\*)", "[ 1, 2 ]"}));

TEST(SearchLifetime, ResultOutlivesItsDocument) {
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, R"({"FileName":{"name":"abc.zip","parts":[1,2]}})"));
  JSON result = jsonSearch(doc, "FileName");
  jsonDestroy(doc);
  EXPECT_EQ(jsonToText(result), R"([ { "name": "abc.zip", "parts": [ 1, 2 ] } ])");

  JSON inner = jsonSearch(result, "parts");
  jsonDestroy(result);
  EXPECT_EQ(jsonToText(inner), "[ [ 1, 2 ] ]");
}

TEST(SearchLifetime, DocumentOutlivesItsResult) {
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, R"({"FileName":"abc.zip"})"));
  {
    JSON result = jsonSearch(doc, "FileName");
    EXPECT_EQ(jsonToText(result), R"([ "abc.zip" ])");
  }
  EXPECT_EQ(jsonToText(doc), R"({ "FileName": "abc.zip" })");
  // Reading a new document into the instance leaves an earlier result intact.
  JSON result = jsonSearch(doc, "FileName");
  ASSERT_TRUE(jsonParse(doc, "[]"));
  EXPECT_EQ(jsonToText(result), R"([ "abc.zip" ])");
}

TEST(SearchRepeats, DeepChainsEndAndCountEveryRoute) {
  // Thirty levels of "a": an unanchored path of several segments reaches each level by many
  // routes. With a final segment that matches nothing the search must still come back.
  std::string chain;
  for (int i = 0; i < 30; ++i) chain += R"({"a":)";
  std::string document = chain + R"({"b":1})" + std::string(30, '}');
  EXPECT_EQ(searched(document, "a/a/a/a/a/a/a/a/a/a/a/a/zzz"), "[ ]");
  // "a/b" finds the innermost value once for every level at which the search may have restarted
  // before the last "a": a route count that doubles with each further level of nesting there.
  std::string small;
  for (int i = 0; i < 4; ++i) small += R"({"x":{"a":)";
  small += R"({"b":1})" + std::string(8, '}');
  EXPECT_EQ(searched(small, "a/b"), "[ 1, 1, 1, 1, 1, 1, 1, 1 ]");
}

// `levels` objects each holding the next under "a", the last holding `innermost`.
std::string chainOfA(int levels, std::string_view innermost) {
  std::string chain;
  for (int i = 0; i < levels; ++i) chain += R"({"a":)";
  return chain + std::string(innermost) + std::string(static_cast<std::size_t>(levels), '}');
}

std::string repeatedPath(std::string_view segment, int count) {
  std::string path(segment);
  for (int i = 1; i < count; ++i) (path += '/') += segment;
  return path;
}

// Whether a search result holds exactly `n` values, found by probing its indexes (writing a
// result of a million nested values would cost far more than the search).
bool holdsExactly(const JSON& result, std::size_t n) {
  auto at = [&](std::size_t i) {
    std::string path = "/";
    return jsonToText(jsonSearch(result, path += std::to_string(i)));
  };
  if (n > 0) {
    const Text last = at(n - 1);
    if (last == "[ ]" || last == "null") return false;
  }
  return at(n) == "[ ]";
}

// Whether a search gave the empty instance, asked without writing what else it may have given.
bool gaveNothing(const JSON& result) { return jsonToText(jsonSearch(result, "/0")) == "null"; }

// A search of `text`, kept with its document.
JSON searchedIn(std::string_view text, std::string_view path) {
  JSON doc = jsonCreate();
  jsonParse(doc, text);
  return jsonSearch(doc, path);
}

constexpr std::size_t kFloor = std::size_t{1} << 20;

TEST(SearchLimit, RepeatsPastTheLimitGiveNothing) {
  // 198 bytes, 31 levels: "a/a/a/a/a" finds thirty million results, though the document has
  // under forty values.
  const std::string document = R"({"b":[1,2],"a":)" + chainOfA(30, "{}") + "}";
  ASSERT_EQ(document.size(), 198u);
  ASSERT_TRUE(gaveNothing(searchedIn(document, "a/a/a/a/a")));
  EXPECT_EQ(searched(document, "a/a/a/a/a"), "null");
  EXPECT_TRUE(gaveNothing(searchedIn(document, "*/*/*/*/*")));
  // Ten segments over 4 KB: just under a million results, but each holds the 2,000-element array
  // at the bottom, which written out would take 6 GB.
  std::string array = "[0";
  for (int i = 1; i < 2000; ++i) array += ",0";
  EXPECT_TRUE(gaveNothing(searchedIn(chainOfA(30, array + "]"), repeatedPath("a", 10))));
  // Paths with fewer repeats still answer, and so does the program's own, one-segment, search.
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, document));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, "a/a"), 30));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, "a"), 1));
}

TEST(SearchLimit, ResultsMayHoldUpTo2To20) {
  // The limit counts one for each value found and each value inside one, and one for each byte of
  // their strings and keys. Thirteen segments over a chain of 31 ending in "x": 261,952 results
  // holding 1,047,932; ending in "xx" they would hold 261,952 more.
  JSON doc = jsonCreate();
  const std::string path = repeatedPath("a", 13);
  ASSERT_TRUE(jsonParse(doc, chainOfA(31, R"("x")")));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, path), 261952));
  EXPECT_TRUE(gaveNothing(searchedIn(chainOfA(31, R"("xx")"), path)));

  // To the unit: nine segments over a chain of ten find the string at the bottom twice, once
  // alone and once in the object around it, holding 2^20 with a string of 524,286 bytes.
  const std::string nine = repeatedPath("a", 9);
  for (const auto& [bytes, count] : {std::pair{524286u, 2u}, std::pair{524287u, 0u}}) {
    SCOPED_TRACE(bytes);
    ASSERT_TRUE(jsonParse(doc, chainOfA(10, '"' + std::string(bytes, 'x') + '"')));
    JSON found = jsonSearch(doc, nine);
    EXPECT_TRUE(count == 0 ? gaveNothing(found) : holdsExactly(found, count));
  }
}

TEST(SearchLimit, ALargerTextAllowsMoreRepeats) {
  // Six segments over a chain of 25: 414,200 results holding 1,271,792, past 2^20; so the limit is
  // the size of the text, counted to the byte (trailing spaces are part of the text read).
  const std::size_t holding = 1271792;
  const std::string chain = chainOfA(25, "0");
  const std::string path = repeatedPath("a", 6);
  for (const std::size_t padding : {std::size_t{0}, holding - 1 - chain.size()}) {
    SCOPED_TRACE(padding);
    EXPECT_TRUE(gaveNothing(searchedIn(chain + std::string(padding, ' '), path)));
  }
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, chain + std::string(holding - chain.size(), ' ')));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, path), 414200));

  // A search result searched again is held to the text of the document it points into, through
  // any number of searches between.
  ASSERT_TRUE(jsonParse(doc, "[" + chain + "]" + std::string(holding, ' ')));
  JSON outer = jsonSearch(doc, "/0");
  JSON inner = jsonSearch(outer, "/0");
  jsonDestroy(doc);
  EXPECT_TRUE(holdsExactly(jsonSearch(inner, path), 414200));
  EXPECT_TRUE(holdsExactly(jsonSearch(outer, path), 414200));
}

TEST(SearchLimit, OneSegmentFindsEverythingInALargeDocument) {
  // More values than 2^20, found once each: the text is larger still, so all are given.
  std::string document(2 * (kFloor + 1) + 1, '0');
  document.front() = '[';
  for (std::size_t i = 2; i < document.size(); i += 2) document[i] = ',';
  document.back() = ']';
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, document));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, "*"), kFloor + 1));

  // A string holds its bytes, never more than the text they were read from.
  const std::string name(3 * kFloor, 'x');
  ASSERT_TRUE(jsonParse(doc, R"({"FileName":")" + name + R"("})"));
  EXPECT_TRUE(holdsExactly(jsonSearch(doc, "FileName"), 1));
}

TEST(SearchRepeats, AResultWithRepeatsSearchedAgain) {
  // Four segments over a chain of 25 give 489,396 results, mostly the same few values; searched
  // again, nearly every one of them is answered from the memo, one copy after another. Copies that
  // each grew the results to their exact size took some fifteen seconds here, moving 11 billion
  // values. The text is padded to let the first result hold its 1,655,592.
  JSON doc = jsonCreate();
  ASSERT_TRUE(jsonParse(doc, chainOfA(25, "0") + std::string(2 * kFloor, ' ')));
  const std::string path = repeatedPath("a", 4);
  JSON found = jsonSearch(doc, path);
  EXPECT_TRUE(holdsExactly(found, 489396));
  EXPECT_TRUE(holdsExactly(jsonSearch(found, path), 469943));
}

TEST(SearchPattern, AgreesWithAPlainMatcher) {
  std::mt19937 random(20240611);
  auto word = [&](std::string_view alphabet, std::size_t maxLength) {
    std::string w(random() % (maxLength + 1), ' ');
    for (char& c : w) c = alphabet[random() % alphabet.size()];
    return w;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string pattern = word("ab*?", 7);
    if (pattern.empty()) continue;
    const json_detail::Pattern compiled(pattern);
    for (int j = 0; j < 8; ++j) {
      const std::string key = word("abc", 9);
      ASSERT_EQ(compiled.matches(key), referenceGlob(pattern, key))
          << "pattern " << pattern << " key " << key;
    }
  }
}

TEST(SearchPattern, ManyStarsOnALongKey) {
  // A backtracking matcher takes exponential time here; the piecewise one answers at once.
  const std::string key(20000, 'a');
  EXPECT_FALSE(json_detail::Pattern("*a*a*a*a*a*a*a*a*a*a*b").matches(key));
  EXPECT_TRUE(json_detail::Pattern("*a*a*a*a*a*a*a*a*a*a*").matches(key));
  EXPECT_FALSE(json_detail::Pattern("*aaaaaaaaaaaaaaaaab*").matches(key));
  EXPECT_TRUE(json_detail::Pattern("a*?a?*a").matches(key));
}

TEST(SearchPath, Parsing) {
  const json_detail::Path p = json_detail::parsePath(R"(/a\/b//c\\/\x\)");
  EXPECT_TRUE(p.anchored);
  ASSERT_EQ(p.segments.size(), 3u);
  EXPECT_EQ(p.segments[0].text(), "a/b");
  EXPECT_EQ(p.segments[1].text(), "c\\");
  EXPECT_EQ(p.segments[2].text(), "\\x");
  EXPECT_FALSE(json_detail::parsePath(R"(\/a)").anchored);
  EXPECT_EQ(json_detail::parsePath(R"(\/a)").segments[0].text(), "/a");
}

}  // namespace
}  // namespace kelo::testing

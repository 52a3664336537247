// Searching a document with a path; the results are references to the document's values.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/document.h"
#include "json/json.h"
#include "json/path.h"

namespace kelo {
namespace json_detail {
namespace {

class Searcher {
 public:
  Searcher(const Path& path, std::vector<Value>& results, std::size_t limit)
      : path_(path), results_(results), limit_(limit),
        // An unanchored search with several segments reaches the same value with the same segment
        // along many routes (each level may restart at the first segment), which without a memo
        // costs time exponential in the depth even when nothing is found.
        memoise_(!path.anchored && path.segments.size() > 1) {}

  // Recursion depth is bounded by the reader's level cap.
  void search(const Value& v, std::size_t segment) {
    if (v.kind == Kind::Object) {
      for (std::uint32_t i = 0; i < v.size && !overflowed_; ++i) {
        const Member& m = v.members[i];
        step(path_.segments[segment].matches(m.keyView()), m.value, segment);
      }
    } else if (v.kind == Kind::Array) {
      char digits[24];
      for (std::uint32_t i = 0; i < v.size && !overflowed_; ++i) {
        const char* end = std::to_chars(digits, digits + sizeof digits, i).ptr;
        const std::string_view index(digits, static_cast<std::size_t>(end - digits));
        step(path_.segments[segment].matches(index), v.elements[i], segment);
      }
    }
  }

  // Whether the results grew past the limit, which ended the search early.
  bool overflowed() const { return overflowed_; }

 private:
  // What a found value adds to the result: one for itself and for each value inside it, and the
  // bytes of its strings and keys. A value read from text counts no more than the text it was read
  // from (quotes, separators and brackets are not counted; an escape stores fewer bytes than it
  // takes). Counting stops once past `budget`, so an answer above it is only "too much".
  static std::size_t held(const Value& v, std::size_t budget) {
    std::size_t n = 1;
    if (v.kind == Kind::String) {
      n += v.size;
    } else if (v.kind == Kind::Array) {
      for (std::uint32_t i = 0; i < v.size && n <= budget; ++i) {
        n += held(v.elements[i], budget - n);
      }
    } else if (v.kind == Kind::Object) {
      for (std::uint32_t i = 0; i < v.size && n <= budget; ++i) {
        n += v.members[i].keyView().size();
        if (n <= budget) n += held(v.members[i].value, budget - n);
      }
    }
    return n;
  }

  // Makes room for results holding `n` more, or, past the limit, marks the search as over.
  bool room(std::size_t n) {
    if (n > limit_ - held_) overflowed_ = true;
    if (overflowed_) return false;
    held_ += n;
    return true;
  }

  void step(bool matched, const Value& child, std::size_t segment) {
    if (matched) {
      if (segment + 1 == path_.segments.size()) {
        // A value found for the last segment is not searched further.
        if (room(held(child, limit_ - held_))) results_.push_back(child);
        return;
      }
      descend(child, segment + 1);
    }
    if (!path_.anchored) descend(child, 0);
  }

  void descend(const Value& v, std::size_t segment) {
    if ((v.kind != Kind::Object && v.kind != Kind::Array) || v.size == 0) return;
    if (!memoise_) {
      search(v, segment);
      return;
    }
    // A value searched with a given segment always yields the same results: the second time,
    // copy them from where the first search put them.
    const Key key{v.kind == Kind::Object ? static_cast<const void*>(v.members) : v.elements,
                  segment};
    if (auto found = memo_.find(key); found != memo_.end()) {
      const auto [begin, end, holding] = found->second;
      if (!room(holding)) return;
      // Growing to the exact size copied all the results so far at each of a run of memo copies
      // (a result with repeats searched again makes one per element): seconds for a few hundred
      // thousand values. Doubling keeps the copying linear.
      const std::size_t size = results_.size() + (end - begin);
      if (size > results_.capacity()) results_.reserve(std::max(size, 2 * results_.capacity()));
      for (std::size_t i = begin; i < end; ++i) results_.push_back(results_[i]);
      return;
    }
    const std::size_t begin = results_.size();
    const std::size_t heldBefore = held_;
    search(v, segment);
    if (!overflowed_) memo_.emplace(key, Found{begin, results_.size(), held_ - heldBefore});
  }

  struct Key {
    const void* children;
    std::size_t segment;
    bool operator==(const Key&) const = default;
  };
  struct Found {
    std::size_t begin, end;  // in results_
    std::size_t holding;  // as held() counts
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.children) * 31 + k.segment;
    }
  };

  const Path& path_;
  std::vector<Value>& results_;
  const std::size_t limit_;
  std::size_t held_ = 0;  // by the results so far, as held() counts
  bool overflowed_ = false;
  const bool memoise_;
  std::unordered_map<Key, Found, KeyHash> memo_;
};

// The size of the text behind `doc`: a search result has no text of its own, so it answers for the
// document its values live in (the one it keeps alive), and so on down a chain of searches. The
// result's own sourceSize stays 0: the writer sizes its first buffer from it.
std::size_t sourceSizeBehind(const Document& doc) {
  const Document* d = &doc;
  while (d->sourceSize == 0 && !d->keepAlive.empty()) d = d->keepAlive.front().get();
  return d->sourceSize;
}

}  // namespace
}  // namespace json_detail

JSON jsonSearch(const JSON& instance, std::string_view path) {
  using namespace json_detail;
  JSON result;
  if (instance.doc_ == nullptr) return result;
  const Value& root = instance.doc_->root;
  if (root.kind != Kind::Object && root.kind != Kind::Array) return result;
  const Path parsed = parsePath(path);
  if (parsed.segments.empty()) return result;

  // Results may repeat: an unanchored path of several segments finds a value once per route to
  // it, a count exponential in the depth (thirty million results from a 200-byte document nested 31
  // deep), and each result holds all that is inside it (6 GB written from a 4 KB document, for
  // just under a million results). So the limit is on what the results hold, as held() counts.
  // A search that finds no value twice and none inside another -- one segment, or anchored --
  // holds at most the document's text: the program's one-segment "FileName" search never meets a
  // limit of the text's size, nor does a second such search of its result. 2^20 leaves small
  // documents room for the repeats a real path makes. Passing the limit ends the traversal at
  // once: with the memo, a search costs a visit per value and segment plus the results kept.
  const std::size_t limit = std::max<std::size_t>(sourceSizeBehind(*instance.doc_), 1u << 20);
  std::vector<Value> found;
  Searcher searcher(parsed, found, limit);
  searcher.search(root, 0);
  if (searcher.overflowed()) return result;

  auto doc = std::make_shared<Document>();
  doc->keepAlive.push_back(instance.doc_);
  Value* elements = nullptr;
  if (!found.empty()) {
    elements = static_cast<Value*>(doc->arena.allocate(found.size() * sizeof(Value)));
    std::memcpy(elements, found.data(), found.size() * sizeof(Value));
  }
  doc->root = Value::makeArray(elements, static_cast<std::uint32_t>(found.size()));
  result.doc_ = std::move(doc);
  return result;
}

}  // namespace kelo

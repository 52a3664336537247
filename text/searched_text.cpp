// The searches of a text cut again and again, each resuming shortly before the first byte a cut
// changed.
#include "text/searched_text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kelo {
namespace {

constexpr int64_t kWhole = std::numeric_limits<int64_t>::max();

}  // namespace

SearchedText::SearchedText(Text text, std::initializer_list<std::string_view> searches)
    : text_(std::move(text)) {
  searches_.reserve(searches.size());
  for (std::string_view search : searches) searches_.push_back({.search = search});
}

int32_t SearchedText::find(std::string_view search) {
  const auto it = std::ranges::find(searches_, search, &Search::search);
  if (it == searches_.end()) return findText(text_, search);
  if (!it->searched) {
    it->found = findText(text_, search);
  } else if (it->unchanged != kWhole) {
    it->found = findAgain(*it);
  }
  it->searched = true;
  it->unchanged = kWhole;
  return it->found;
}

// findText(text_, search) for a text whose first `unchanged` bytes are those of the text on
// which the same search gave `found`: an occurrence at an offset q with q + k <= unchanged is
// accepted now exactly when it was then, so none lies before the earlier one, nor before the
// last place where an occurrence still fits wholly into the unchanged bytes.
int32_t SearchedText::findAgain(const Search& search) const {
  const auto k = static_cast<int64_t>(search.search.size());
  if (k == 0) return findText(text_, search.search);
  const int64_t earlier = search.found == -1 ? kWhole : int64_t{search.found} - 1;
  if (earlier != kWhole && earlier + k <= search.unchanged) return search.found;
  int64_t from = std::min(earlier, std::max<int64_t>(search.unchanged - k + 1, 0));
  // findText's walk treats its first byte as a character start. A byte below 0x80 always ends
  // a character, so going back to just after one (or to the text's start) gives a place where
  // the walk from the text's first byte starts a character too.
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  while (from > 0 && bytes[from - 1] >= 0x80) --from;
  if (from >= textLength(text_)) return -1;
  return findText(text_, search.search, static_cast<int32_t>(from + 1));
}

void SearchedText::remove(int32_t start, int32_t count) {
  // replaceRange keeps the bytes before position `start`, as far as the text reaches.
  const int64_t kept =
      std::clamp<int64_t>(int64_t{start} - 1, 0, static_cast<int64_t>(text_.size()));
  text_ = replaceRange(std::move(text_), start, count);
  for (Search& search : searches_) search.unchanged = std::min(search.unchanged, kept);
}

}  // namespace kelo

// The searches of a text cut again and again, each resuming shortly before the first byte a cut
// changed.
#include "text/searched_text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kelo {
namespace {

constexpr int64_t kWhole = std::numeric_limits<int64_t>::max();
// The first searches go through the text together, this many bytes at a time, so that each
// block is read from memory once and searched for every search text while it is in the cache.
constexpr int64_t kBlockBytes = int64_t{64} << 10;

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
    findFirstOccurrences();
  } else if (it->unchanged != kWhole) {
    it->found = findAgain(*it);
  }
  it->searched = true;
  it->unchanged = kWhole;
  return it->found;
}

// findText(text_, search) for every search text not searched yet, in one pass over the text.
void SearchedText::findFirstOccurrences() {
  const int64_t length = textLength(text_);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
  for (int64_t begin = 0; begin < length;) {
    // A block ends after a byte below 0x80, so that the next one begins at a character start
    // of the walk from the text's first byte, as findText's own start is taken to be.
    int64_t end = std::min(begin + kBlockBytes, length);
    while (end < length && bytes[end - 1] >= 0x80) ++end;
    bool pending = false;
    for (Search& search : searches_) {
      if (search.searched) continue;
      // Only occurrences that begin in the block fit in this view.
      const auto size = static_cast<int64_t>(search.search.size());
      const std::string_view view(text_.data(),
                                  static_cast<size_t>(std::min(length, end + size - 1)));
      search.found = findText(view, search.search, static_cast<int32_t>(begin + 1));
      search.searched = search.found != -1 || end == length;
      search.unchanged = kWhole;
      pending = pending || !search.searched;
    }
    if (!pending) return;
    begin = end;
  }
  for (Search& search : searches_) {
    if (!search.searched) search.found = findText(text_, search.search);
  }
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

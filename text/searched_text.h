// A text cut again and again, with the first occurrences of a few search texts kept at hand:
// after a cut only the bytes from shortly before it on are searched again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace kelo {

// find(search) gives exactly findText(text(), search) and remove(start, count) does exactly
// replaceRange(text(), start, count): the searches are only made cheaper. Nothing before a cut
// changes, so an occurrence lying wholly before it is still there, still at a character start
// (which depends only on the bytes before it), and none appears there; a search after a cut
// resumes where its earlier result or the cut allows, whichever comes first. The first search
// settles every search text in one pass, so that the text is read from memory once for all.
class SearchedText {
 public:
  // The search texts must outlive the object (the command's markers are constants).
  SearchedText(Text text, std::initializer_list<std::string_view> searches);

  const Text& text() const { return text_; }
  // A search text not given to the constructor is searched for from the start each time.
  int32_t find(std::string_view search);
  void remove(int32_t start, int32_t count);

 private:
  struct Search {
    std::string_view search;
    bool searched = false;
    int32_t found = -1;  // findText's result on the text as it was when searched
    // How many leading bytes the text still shares with the text `found` was given for.
    int64_t unchanged = 0;
  };

  void findFirstOccurrences();
  int32_t findAgain(const Search& search) const;

  Text text_;
  std::vector<Search> searches_;
};

}  // namespace kelo

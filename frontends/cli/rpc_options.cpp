// Reading the options of --rpc out of the command line.
#include "frontends/cli/rpc_options.h"

#include <algorithm>
#include <string_view>

namespace kelo::cli {
namespace {

bool startsWithAnyCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) == lower(b);
  });
}

bool looksLikeRpcUrl(std::string_view word) {
  if (!startsWithAnyCase(word, "http://") && !startsWithAnyCase(word, "https://")) return false;
  const std::string_view path = word.substr(0, word.find_first_of("?#"));
  constexpr std::string_view kPath = "/jsonrpc";
  return path.size() >= kPath.size() && path.substr(path.size() - kPath.size()) == kPath;
}

// aria2's option names: lower-case letters, digits and '-'.
bool isOptionName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

class RpcParser {
 public:
  RpcParser(std::vector<InputAddress>& arguments, std::string& usageError)
      : arguments_(arguments), usageError_(usageError) {}

  std::optional<RpcOptions> run() {
    std::vector<InputAddress> rest;
    for (index_ = 0; index_ < arguments_.size(); ++index_) {
      const std::string word = arguments_[index_].shown;
      if (word == "--") {
        std::move(arguments_.begin() + static_cast<std::ptrdiff_t>(index_), arguments_.end(),
                  std::back_inserter(rest));
        break;
      }
      if (!take(word)) rest.push_back(std::move(arguments_[index_]));
    }
    arguments_ = std::move(rest);
    if (!given_) {
      if (!needsRpc_.empty()) fail(needsRpc_ + " needs --rpc");
      return std::nullopt;
    }
    return std::move(options_);
  }

 private:
  // Whether `word` was an option of --rpc (taken, with its value).
  bool take(const std::string& word) {
    if (word == "--rpc") {
      given_ = true;
      if (index_ + 1 < arguments_.size() && looksLikeRpcUrl(arguments_[index_ + 1].shown)) {
        options_.url = value("--rpc");
      }
      return true;
    }
    if (word.starts_with("--rpc=")) {
      given_ = true;
      options_.url = word.substr(6);
      return true;
    }
    if (word == "--check") {
      options_.check = true;
      noteNeedsRpc(word);
      return true;
    }
    if (std::optional<std::string> dir = valued(word, "--dir")) {
      options_.dir = std::move(*dir);
      return true;
    }
    if (std::optional<std::string> file = valued(word, "--rpc-secret-file")) {
      options_.secretFile = std::move(*file);
      return true;
    }
    if (std::optional<std::string> option = valued(word, "--rpc-option")) {
      addAria2Option(*option);
      return true;
    }
    if (word.starts_with("--rpc-secret") || word.starts_with("--secret") || word == "--token") {
      fail("the secret is not taken from the command line, where every user of the system can "
           "read it: set KELO_ARIA2_SECRET, or give --rpc-secret-file FILE");
      return true;
    }
    return false;
  }

  // The value of `name` given as "NAME VALUE" or "NAME=VALUE"; nothing when `word` is not `name`.
  std::optional<std::string> valued(const std::string& word, std::string_view name) {
    if (word == name) {
      noteNeedsRpc(word);
      return value(name);
    }
    if (word.size() > name.size() && word.starts_with(name) && word[name.size()] == '=') {
      noteNeedsRpc(std::string(name));
      return word.substr(name.size() + 1);
    }
    return std::nullopt;
  }

  std::string value(std::string_view name) {
    if (index_ + 1 >= arguments_.size()) {
      fail(std::string(name) + " needs a value");
      return {};
    }
    InputAddress& next = arguments_[++index_];
    if (next.problem) fail(std::string(name) + ": " + *next.problem);
    return next.shown;
  }

  void addAria2Option(const std::string& option) {
    const size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    if (equals == std::string::npos || !isOptionName(name)) {
      fail("--rpc-option takes NAME=VALUE with an aria2 option's name, not \"" + option + "\"");
      return;
    }
    if (name == "out" || name == "dir") {
      fail("--rpc-option " + name + ": " +
           (name == "out" ? "each download is named by its share" : "give --dir DIR"));
      return;
    }
    std::erase_if(options_.aria2Options, [&](const auto& named) { return named.first == name; });
    options_.aria2Options.emplace_back(name, option.substr(equals + 1));
  }

  void noteNeedsRpc(const std::string& word) {
    if (needsRpc_.empty()) needsRpc_ = word;
  }

  void fail(const std::string& why) {
    if (usageError_.empty()) usageError_ = why;
  }

  std::vector<InputAddress>& arguments_;
  std::string& usageError_;
  size_t index_ = 0;
  bool given_ = false;
  std::string needsRpc_;
  RpcOptions options_;
};

}  // namespace

std::optional<RpcOptions> takeRpcOptions(std::vector<InputAddress>& arguments,
                                         std::string& usageError) {
  return RpcParser(arguments, usageError).run();
}

void checkRpcCombination(const RpcOptions& rpc, OutputFormat format, bool hasAddresses,
                         std::string& usageError) {
  if (!usageError.empty()) return;
  if (format == OutputFormat::Aria2) {
    usageError = "--rpc and --aria2 cannot be used together";
  } else if (rpc.check && hasAddresses) {
    usageError = "--check takes no address";
  } else if (!rpc.check && !hasAddresses) {
    usageError = "no address given";
  }
}

}  // namespace kelo::cli

// The command line of --rpc, and the RPC address with the secret its user information carries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/cli/options.h"
#include "frontends/cli/rpc_address.h"
#include "frontends/cli/rpc_secret.h"
#include "frontends/cli/rpc_secret_source.h"

namespace kelo::cli {
namespace {

Options parse(const std::vector<std::string>& words) {
  std::vector<InputAddress> arguments;
  for (const std::string& word : words) arguments.push_back(addressFromUtf8(word));
  return parseOptions(std::move(arguments));
}

std::vector<std::string> addressesOf(const Options& options) {
  std::vector<std::string> shown;
  for (const AddressSource& source : options.sources) {
    const auto* address = std::get_if<InputAddress>(&source);
    shown.push_back(address ? address->shown : "-");
  }
  return shown;
}

TEST(RpcOptions, UrlDirOptionsAndAddresses) {
  using Strings = std::vector<std::string>;
  const struct {
    Strings words;
    std::string url;
    Strings addresses;
  } cases[] = {
      {{"--rpc", "s/a"}, kDefaultRpcUrl, {"s/a"}},
      // The word after --rpc is its URL only when it is an address of aria2's JSON-RPC.
      {{"--rpc", "http://h:16800/jsonrpc", "s/a"}, "http://h:16800/jsonrpc", {"s/a"}},
      {{"--rpc", "HTTP://token:x@h/jsonrpc?x", "-"}, "HTTP://token:x@h/jsonrpc?x", {"-"}},
      {{"--rpc", "http://share.kelopan.example/s/abc"}, kDefaultRpcUrl,
       {"http://share.kelopan.example/s/abc"}},
      {{"s/a", "--rpc=http://h/x"}, "http://h/x", {"s/a"}},
      // After "--" nothing is an option, of --rpc or any other.
      {{"--rpc", "--", "--dir", "--check"}, kDefaultRpcUrl, {"--dir", "--check"}},
  };
  for (const auto& c : cases) {
    const Options options = parse(c.words);
    ASSERT_TRUE(options.rpc) << c.words[0];
    EXPECT_EQ(options.usageError, "") << c.words[1];
    EXPECT_EQ(options.rpc->url, c.url) << c.words[1];
    EXPECT_EQ(addressesOf(options), c.addresses) << c.words[1];
  }

  const Options options = parse({"--json", "--rpc", "--dir", "/tmp/下载", "--rpc-option",
                                 "split=8", "--rpc-option=max-tries=2", "--rpc-option", "split=4",
                                 "--rpc-secret-file=/s", "s/a"});
  ASSERT_TRUE(options.rpc);
  EXPECT_EQ(options.usageError, "");
  EXPECT_EQ(options.format, OutputFormat::Json);
  EXPECT_EQ(options.rpc->dir, "/tmp/下载");
  EXPECT_EQ(options.rpc->secretFile, "/s");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(options.rpc->aria2Options, (Pairs{{"max-tries", "2"}, {"split", "4"}}));
  EXPECT_FALSE(options.rpc->check);
  EXPECT_TRUE(parse({"--rpc", "--check"}).rpc->check);
  EXPECT_FALSE(parse({"s/a"}).rpc);
}

TEST(RpcOptions, UsageErrors) {
  const struct {
    std::vector<std::string> words;
    std::string error;
  } cases[] = {
      {{"--rpc"}, "no address given"},
      {{"--rpc", "--check", "s/a"}, "--check takes no address"},
      {{"--rpc", "--aria2", "s/a"}, "--rpc and --aria2 cannot be used together"},
      {{"--dir", "d", "s/a"}, "--dir needs --rpc"},
      {{"--check"}, "--check needs --rpc"},
      {{"--rpc", "s/a", "--dir"}, "--dir needs a value"},
      {{"--rpc", "s/a", "--rpc-option", "split"},
       "--rpc-option takes NAME=VALUE with an aria2 option's name, not \"split\""},
      {{"--rpc", "s/a", "--rpc-option", "Split=1"},
       "--rpc-option takes NAME=VALUE with an aria2 option's name, not \"Split=1\""},
      {{"--rpc", "s/a", "--rpc-option", "out=x"},
       "--rpc-option out: each download is named by its share"},
      {{"--rpc", "s/a", "--rpc-option", "dir=x"}, "--rpc-option dir: give --dir DIR"},
  };
  for (const auto& c : cases) EXPECT_EQ(parse(c.words).usageError, c.error) << c.words.back();
  // A secret on the command line is refused, whatever its spelling.
  for (const char* word : {"--rpc-secret=x", "--rpc-secret", "--secret=x", "--token"}) {
    EXPECT_NE(parse({"--rpc", word, "s/a"}).usageError.find("not taken from the command line"),
              std::string::npos)
        << word;
  }
}

TEST(RpcAddress, SecretFromUserInformationIsDecodedAndStripped) {
  const struct {
    std::string given;
    std::string url;
    std::optional<std::string> secret;
  } cases[] = {
      {"http://127.0.0.1:6800/jsonrpc", "http://127.0.0.1:6800/jsonrpc", std::nullopt},
      {"http://token:s3cret@127.0.0.1:6800/jsonrpc", "http://127.0.0.1:6800/jsonrpc", "s3cret"},
      {"http://token:p%40ss%3Aw%2Frd%20%25%E4%B8%AD+@h:1/jsonrpc", "http://h:1/jsonrpc",
       "p@ss:w/rd %中+"},
      // An '@' left unencoded: the last one ends the user information.
      {"http://token:a@b@h/jsonrpc", "http://h/jsonrpc", "a@b"},
      {"http://h/jsonrpc?x=a@b", "http://h/jsonrpc?x=a@b", std::nullopt},
  };
  for (const auto& c : cases) {
    const RpcAddress address = parseRpcAddress(c.given);
    EXPECT_EQ(address.error, "") << c.given;
    EXPECT_EQ(address.url, c.url) << c.given;
    EXPECT_EQ(address.secret, c.secret) << c.given;
  }
}

TEST(RpcAddress, RefusedAddressesNeverShowTheSecret) {
  const struct {
    std::string given;
    std::string error;
  } cases[] = {
      {"https://h/jsonrpc", "aria2's RPC over TLS (https://) is not supported: give its http:// address"},
      {"ws://h/jsonrpc", "the RPC address must start with http://"},
      {"http://user:hidden@h/jsonrpc", "the RPC address's user information must be token:SECRET"},
      {"http://token:hid%4@h/jsonrpc",
       "the secret in the RPC address holds a '%' that is not a %XX escape"},
      {"http://token:hid%zzden@h/jsonrpc",
       "the secret in the RPC address holds a '%' that is not a %XX escape"},
      {"http://token:@h/jsonrpc", "the secret in the RPC address cannot be used: it is empty"},
      {"http://token:%ff@h/jsonrpc",
       "the secret in the RPC address cannot be used: it is not valid UTF-8"},
      {"http://token:a%00b@h/jsonrpc",
       "the secret in the RPC address cannot be used: it holds a 0 byte"},
      {"http://token:hidden@h:99999/jsonrpc",
       "not an RPC address kelo-cli can send to: http://h:99999/jsonrpc"},
      {"http://h a/jsonrpc", "not an RPC address kelo-cli can send to: http://h a/jsonrpc"},
  };
  for (const auto& c : cases) {
    const RpcAddress address = parseRpcAddress(c.given);
    EXPECT_EQ(address.error, c.error) << c.given;
    EXPECT_EQ(address.error.find("hid"), std::string::npos) << c.given;
    EXPECT_FALSE(address.secret) << c.given;
  }
}

TEST(RpcSecret, FirstLineOfAFile) {
  EXPECT_EQ(firstLineOf("s3cret\nsecond\n"), "s3cret");
  EXPECT_EQ(firstLineOf("\xEF\xBB\xBFs3cret\r\n"), "s3cret");
  EXPECT_EQ(firstLineOf("no line break"), "no line break");
  EXPECT_EQ(firstLineOf("\nsecond"), "");
  EXPECT_EQ(firstLineOf(""), "");
}

TEST(RpcSecret, TwoSourcesGivenAtOnceAreAUsageError) {
  RpcOptions options;
  options.secretFile = "/nonexistent";
  const RpcSecret chosen = chooseSecret(options, parseRpcAddress("http://token:a@h/jsonrpc"));
  EXPECT_EQ(chosen.error,
            "two secrets given: the RPC address's token:SECRET and --rpc-secret-file");
  options.secretFile = "/nonexistent/kelo-secret";
  EXPECT_NE(chooseSecret(options, parseRpcAddress("http://h/jsonrpc"))
                .error.find("--rpc-secret-file /nonexistent/kelo-secret: "),
            std::string::npos);
}

}  // namespace
}  // namespace kelo::cli

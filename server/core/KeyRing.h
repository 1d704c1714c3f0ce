#pragma once
// TKeyRing: the access keys of the TCP service, one per client. The key file
// of the settings (Network\KeyFile) is one key, named in it or "zelserv",
// with the administrator members unless it says "admin: no"; every NAME.key
// in the key folder beside it is the key named NAME (zelserv --new-key NAME
// writes one). The files are looked at again whenever a key is asked for, so
// removing a file revokes its key at once, without a restart.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/Bytes.h"
#include "common/tls/PskKey.h"

namespace zel {

class TKeyRing {
 public:
  // By name; Admin as it applies (the key file's default resolved).
  using TKeys = std::map<std::string, TPskEntry>;

  TKeyRing(std::string keyFile, std::string keyFolder);

  // The keys as the files are now. A file that cannot be used is left out
  // and named in Problems.
  std::shared_ptr<const TKeys> Keys();
  std::optional<Bytes> Secret(const std::string& name);
  // False once the named key is gone or another.
  bool Holds(const std::string& name, const Bytes& secret);
  std::vector<std::string> Problems();
  // An error of the key file itself (not a missing one): it ends a start.
  std::string KeyFileError();

 private:
  // Reads the files again when any of them changed.
  void Refresh();

  std::string FKeyFile, FFolder;
  std::mutex FCS;
  std::string FSignature;
  std::shared_ptr<const TKeys> FKeys = std::make_shared<TKeys>();
  std::vector<std::string> FProblems;
  std::string FKeyFileError;
};

// The key folder beside a key file: "/x/Zelserv.key" -> "/x/Zelserv.keys".
std::string KeyFolderOf(const std::string& keyFile);

}  // namespace zel

/*
 * Builds the name-to-key map from the settings key file plus every *.key in the key folder. Each
 * public call locks FCS and runs Refresh, which rereads the files only when a signature of their
 * inode, size, times and mode (and the folder's) differs from the last one. Readers get a shared
 * pointer to a finished map. A refresh builds a new map and swaps it in, so a map already handed
 * out is never changed under its reader.
 */
#include "server/core/KeyRing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "common/tls/TlsChannel.h"

namespace zel {

namespace {

// What a file looks like from outside: a change of any of it reads the keys again.
std::string Stamp(const std::string& path) {
  struct stat st {};
  // A missing file stamps as "-;", so a file appearing or vanishing still changes the signature.
  if (::lstat(path.c_str(), &st) != 0) return "-;";
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
         "." + std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_nsec) + ":" +
         std::to_string(st.st_mode) + ";";
}

std::vector<std::string> KeyFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      // The name must be longer than ".key" itself. A file named just ".key" is skipped.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".key") == 0) names.push_back(name);
    }
    ::closedir(dir);
  }
  // Sorted so the signature and the order of problems do not depend on readdir's order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string KeyFolderOf(const std::string& keyFile) {
  const std::size_t slash = keyFile.rfind('/');
  const std::size_t dot = keyFile.rfind('.');
  // Only a dot after the last slash counts as an extension: "/x.d/keyfile" gives
  // "/x.d/keyfile.keys", not "/x.keys".
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? keyFile.substr(0, dot)
                               : keyFile;
  return stem + ".keys";
}

TKeyRing::TKeyRing(std::string keyFile, std::string keyFolder)
    : FKeyFile(std::move(keyFile)), FFolder(std::move(keyFolder)) {}

void TKeyRing::Refresh() {
  const std::vector<std::string> files = FFolder.empty() ? std::vector<std::string>() : KeyFiles(FFolder);
  std::string signature = FKeyFile.empty() ? std::string() : Stamp(FKeyFile);
  signature += Stamp(FFolder);
  for (const auto& f : files) signature += f + "=" + Stamp(FFolder + "/" + f);
  // An unchanged signature keeps the previous map, problems and key file error as they are.
  if (signature == FSignature) return;
  FSignature = signature;
  auto keys = std::make_shared<TKeys>();
  FProblems.clear();
  FKeyFileError.clear();
  auto add = [&](TPskEntry& entry, bool adminByDefault) {
    // An explicit admin line wins. Otherwise the key file's key defaults to administrator and the
    // folder keys do not.
    entry.Admin = entry.AdminGiven ? entry.Admin : adminByDefault;
    (*keys)[entry.Name] = entry;
  };
  if (!FKeyFile.empty()) {
    std::string error;
    bool missing = false;
    if (std::optional<TPskEntry> entry = LoadPskEntry(FKeyFile, error, &missing))
      add(*entry, true);  // the one key of old: the operator's, as before
    else if (!missing) {
      FKeyFileError = error;
      FProblems.push_back(error);
    }
  }
  for (const auto& f : files) {
    const std::string name = f.substr(0, f.size() - 4);
    std::string error;
    std::optional<TPskEntry> entry = LoadPskEntry(FFolder + "/" + f, error);
    if (!entry) {
      FProblems.push_back(error);
      continue;
    }
    // The key named inside the file must match the file name or be the default name. For example,
    // till1.key must hold "till1" or the default.
    if (!ValidKeyName(name) || (entry->Name != kDefaultKeyName && entry->Name != name)) {
      FProblems.push_back(FFolder + "/" + f + ": the file must be named after its key (" + entry->Name + ".key)");
      continue;
    }
    // On a clash the key file's key keeps the name and the folder file is reported.
    if (keys->count(name)) {
      FProblems.push_back(FFolder + "/" + f + ": the name " + name + " is taken by the key file");
      continue;
    }
    // A folder key that carries the default name takes its file's name instead.
    entry->Name = name;
    add(*entry, false);
  }
  FKeys = std::move(keys);
}

std::shared_ptr<const TKeyRing::TKeys> TKeyRing::Keys() {
  std::lock_guard lock(FCS);
  Refresh();
  return FKeys;
}

std::optional<Bytes> TKeyRing::Secret(const std::string& name) {
  const auto keys = Keys();
  const auto it = keys->find(name);
  if (it == keys->end()) return std::nullopt;
  return it->second.Key;
}

bool TKeyRing::Holds(const std::string& name, const Bytes& secret) {
  const auto keys = Keys();
  const auto it = keys->find(name);
  // Both name and secret must match, so a key rewritten with a new secret stops holding for the
  // old one.
  return it != keys->end() && it->second.Key == secret;
}

std::vector<std::string> TKeyRing::Problems() {
  std::lock_guard lock(FCS);
  Refresh();
  return FProblems;
}

std::string TKeyRing::KeyFileError() {
  std::lock_guard lock(FCS);
  Refresh();
  return FKeyFileError;
}

}  // namespace zel

#include "common/Translate.h"

#include <dlfcn.h>
#include <libintl.h>
#include <link.h>

#include <clocale>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <mutex>

extern "C" int _nl_msg_cat_cntr;  // glibc: bumping it invalidates cached translations

namespace zel {

namespace {
std::mutex gMutex;
std::string gDomain = "Zelserv";
bool gBound = false;
bool gLibraryBound = false;

// The catalogues installed beside the binary that holds this code: a program in
// <prefix>/bin finds <prefix>/share/locale, and so does the driver library in
// <prefix>/lib (or lib/<multiarch>), wherever the prefix was moved. Empty when absent.
std::string InstalledBesideBinary() {
  std::error_code ec;
  std::filesystem::path dir;
  Dl_info info{};
  link_map* map = nullptr;
  if (dladdr1(reinterpret_cast<void*>(&InstalledBesideBinary), &info, reinterpret_cast<void**>(&map),
              RTLD_DL_LINKMAP) && map && map->l_name && map->l_name[0]) {
    // A shared library, by the path it was loaded from.
    const std::filesystem::path library(map->l_name);
    if (!library.is_absolute()) return {};
    dir = library.parent_path() / ZEL_LOCALE_FROM_LIB;
  } else {
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    dir = program.parent_path() / ZEL_LOCALE_FROM_BIN;
  }
  dir = dir.lexically_normal();
  return std::filesystem::is_directory(dir, ec) ? dir.string() : std::string();
}

// ZEL_LOCALE_DIR wins (tests; ignored in a process running with raised
// privileges), then the prefix the binary runs from, then the build tree, then
// the prefix it was built for.
std::string CatalogueDir() {
  if (const char* dir = secure_getenv("ZEL_LOCALE_DIR"); dir && *dir) return dir;
  if (std::string dir = InstalledBesideBinary(); !dir.empty()) return dir;
  std::error_code ec;
  if (std::filesystem::is_directory(ZEL_LOCALE_BUILD_DIR, ec)) return ZEL_LOCALE_BUILD_DIR;
  return ZEL_LOCALE_INSTALL_DIR;
}

void BindLocked(const std::string& domain) {
  bindtextdomain(domain.c_str(), CatalogueDir().c_str());
  bind_textdomain_codeset(domain.c_str(), "UTF-8");
}

std::string Translate(const char* domain, const char* msgid) {
  if (!std::strchr(msgid, '\r')) return dgettext(domain, msgid);
  // Texts with CR LF line ends are compiled into the catalogues without the
  // CR (the catalogue tools reject that escape); looked up the same way, and
  // a translation gets its CRs back.
  std::string key;
  for (const char* c = msgid; *c; ++c)
    if (*c != '\r') key += *c;
  const char* found = dgettext(domain, key.c_str());
  if (found == key.c_str()) return msgid;
  std::string text;
  for (const char* c = found; *c; ++c) {
    if (*c == '\n' && (c == found || c[-1] != '\r')) text += '\r';
    text += *c;
  }
  return text;
}
}  // namespace

void SetTextDomain(const std::string& domain) {
  std::lock_guard lock(gMutex);
  gDomain = domain;
  BindLocked(domain);
  gBound = true;
}

std::string TextDomain() {
  std::lock_guard lock(gMutex);
  return gDomain;
}

void SetLanguage(const std::string& language) {
  std::lock_guard lock(gMutex);
  // gettext ignores LANGUAGE under the plain "C" locale, so make sure a real one
  // is set. Only LC_MESSAGES: the other categories (numbers above all) stay "C"
  // so that no number written to a file or a peer changes its form.
  const char* current = std::setlocale(LC_MESSAGES, "");
  if (!current || std::string(current) == "C" || std::string(current) == "POSIX")
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  if (language.empty())
    unsetenv("LANGUAGE");
  else
    setenv("LANGUAGE", language.c_str(), 1);
  ++_nl_msg_cat_cntr;  // drop gettext's cached lookups
}

std::string Tr(const char* msgid) {
  std::string domain;
  {
    std::lock_guard lock(gMutex);
    if (!gBound) {
      BindLocked(gDomain);
      gBound = true;
    }
    domain = gDomain;
  }
  return Translate(domain.c_str(), msgid);
}

std::string LibTr(const char* msgid) {
  {
    std::lock_guard lock(gMutex);
    if (!gLibraryBound) {
      BindLocked(kLibraryDomain);
      gLibraryBound = true;
    }
  }
  return Translate(kLibraryDomain, msgid);
}

}  // namespace zel

#pragma once
// Message catalogues: Russian texts are the message ids. Each program binds
// its own domain ("Zelserv", "ZelvoxTst", "Tamarex") for its own texts and may
// pick a language; the shared libraries (common, protocol, catalogue, the
// driver) translate their texts in a domain of their own, kLibraryDomain,
// which they bind themselves, so a program that links only the driver library
// gets them too.
#include <string>

namespace zel {

inline constexpr const char* kLibraryDomain = "zelvox";

// Binds `domain` to the catalogue folder and makes it the domain Tr() uses.
void SetTextDomain(const std::string& domain);
// The current domain ("Zelserv" until a program sets another).
std::string TextDomain();
// Chooses the interface language ("en", "ru", or "" for the environment's);
// it holds for every domain.
void SetLanguage(const std::string& language);
// Translation of msgid in the program's domain (msgid itself when none).
std::string Tr(const char* msgid);
inline std::string Tr(const std::string& msgid) { return Tr(msgid.c_str()); }
// Translation of msgid in the libraries' domain; the libraries' own texts, and
// a program showing one of them, go through this.
std::string LibTr(const char* msgid);
inline std::string LibTr(const std::string& msgid) { return LibTr(msgid.c_str()); }

}  // namespace zel

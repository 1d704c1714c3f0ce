/*
 * Runs the command-line front end. It takes each argument in order, left to right. An argument
 * either sets a property from Name=Value, calls a driver method and prints its result, or prints a
 * property. Processing stops at the first bad argument or failed call.
 */
#include "driver/cli/Cli.h"

#include <ostream>

#include "catalogue/Commands.h"

namespace zel {

namespace {

const char* kUsage =
    "usage: zelvox-cli [Name=Value | Method | Name]...\n"
    "       zelvox-cli --list | --version\n"
    "Sets properties, calls methods and prints properties, left to right, e.g.\n"
    "  zelvox-cli ComNumber=5 BaudRate=6 GetECRStatus ECRMode ECRModeDescription\n"
    "  zelvox-cli ConnectionType=6 IPAddress=127.0.0.1 TCPPort=7000 FNGetStatus FNLifeState\n"
    "Exit status: 0 all calls succeeded, 1 a call failed, 2 a bad argument.\n";

void List(std::ostream& out) {
  out << "Methods:\n";
  for (const auto& m : MethodDefs()) out << "  " << m.Name << "  (" << AreaDef(m.Area).Folder << ")\n";
  out << "Properties:\n";
  for (const auto& p : PropertyDefs()) out << "  " << p.Name << ": " << PropTypeName(p.Type) << "\n";
}

}  // namespace

// With no arguments the usage goes to err and the result is 2. The first failed call returns 1 and
// the first bad argument returns 2, so no later argument runs. --help and --version return 0 at
// once, even after earlier arguments have already run.
int RunCli(const std::vector<std::string>& args, TZelvox& driver, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
    if (arg == "--version") {
      out << "zelvox-cli " << ZEL_VERSION << "\n";
      return 0;
    }
    if (arg == "--list") {
      List(out);
      continue;
    }
    // The argument is split at the first '=', so the value may contain more: CaptureFile=a=b sets
    // CaptureFile to "a=b".
    const auto eq = arg.find('=');
    if (eq != std::string::npos) {
      const std::string name = arg.substr(0, eq);
      if (!driver.SetPropertyText(name, arg.substr(eq + 1))) {
        err << "cannot set " << name << " to \"" << arg.substr(eq + 1) << "\" (unknown, read-only or a bad value)\n";
        return 2;
      }
      continue;
    }
    TMethodId method;
    // Methods are looked up before properties, so a name that is both is called, not printed.
    if (FindMethod(arg, method)) {
      const int code = driver.Invoke(method);
      out << MethodDef(method).Name << ": (" << code << ") " << driver.get_ResultCodeDescription() << "\n";
      if (code != 0) return 1;
      continue;
    }
    std::string value;
    if (driver.GetPropertyText(arg, value)) {
      TPropId id;
      FindProperty(arg, id);
      // The name is printed as the property table spells it, not as it was typed.
      out << PropertyDef(id).Name << "=" << value << "\n";
      continue;
    }
    err << "unknown method or property: " << arg << "\n";
    return 2;
  }
  return 0;
}

}  // namespace zel

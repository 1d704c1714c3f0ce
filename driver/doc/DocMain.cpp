// zelvox-commands-doc [FILE]: writes the device command reference to FILE
// (standard output when none).
#include "driver/CommandsDoc.h"
#include "driver/doc/DocOutput.h"

int main(int argc, char** argv) { return zel::WriteDocument(zel::DeviceCommandsMarkdown(), argc, argv); }

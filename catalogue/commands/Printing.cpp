// Printing text: lines, fonts, feed, cut.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

void AddPrintingRows(TRows& c) {
  c.insert(c.end(), {
      {"PrintStringWithFont", 0x12, {kPwd, U("PrintFlags", 1), U("FontType", 1), TxtEnd("StringForPrinting")}, {kOp},
       "Prints one line in a font; 80 while busy printing, 75 when the print buffer is full"},
      {"PrintString", 0x17, {kPwd, U("PrintFlags", 1), TxtEnd("StringForPrinting")}, {kOp},
       "Prints one line in font 1; 80 while busy printing, 75 when the print buffer is full"},
      {"CutCheck", 0x25, {kPwd, U("CutType", 1)}, {kOp}, "Cuts the tape: 0 full cut, 1 partial"},
      {"GetFontMetrics", 0x26, {kPwd, U("FontType", 1)},
       {U("PrintWidth", 2), U("CharWidth", 1), U("CharHeight", 1), U("FontCount", 1)},
       "Print width in dots, character width and height of a font, number of fonts; 51 for an unknown font"},
      {"FeedDocument", 0x29, {kPwd, U("PrintFlags", 1), U("StringQuantity", 1)}, {kOp}, "Feeds n lines"},
      {"ContinuePrint", 0xB0, {kPwd}, {kOp}, "Continues printing after the paper was replaced"},
      {"FinishDocument", 0xA4, {kPwd, U("FinishDocumentMode", 1)}, {kOp},
       "Ends a document: mode 1 prints the trailer (table 4, rows 1 to 4) first, then the tape is fed and cut"},
  });
}

}  // namespace zel::rows

// Printing text: lines, fonts, feed, cut; documents, attributes, the print
// buffer, the test run, the journal and user fonts.
// Text fields are Windows-1251 device bytes; the driver turns "&#n;" in
// StringForPrinting into device byte n (0..255) before it sends a line.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the text printing, document, print buffer, test run, journal and user-font rows to c, in
// this list's order rather than by code. The three line commands differ by font: PrintString uses
// font 1, and PrintWideString uses font 1 at double size. PrintStringWithFont adds a FontType
// between PrintFlags and the text, and each of the three keeps StringForPrinting last.
// ReadPrintBufferLineNumber gives the line count, and ReadPrintBufferLine takes n from 0. So with
// 5 lines n runs 0..4, and 5 answers 8.
void AddPrintingRows(TRows& c) {
  // A user font loads in order. LoadFontBlock starts at block 0, which begins a new load, and
  // sends blocks of up to 128 bytes; LoadFontEnd follows with the file's size and CRC-32. A
  // 300-byte file goes as blocks 0, 1 and 2 of 128, 128 and 44 bytes, then DataSize 300. When a
  // check fails, LoadFontEnd answers 51 and font 9 stays as it was. ReadFontHash gives the CRC-32
  // held for font 9, so comparing it with the file's CRC-32 shows whether the load took. ResetFont
  // puts the factory font back.
  c.insert(c.end(), {
      {"PrintStringWithFont", 0x12, {kPwd, U("PrintFlags", 1), U("FontType", 1), TxtEnd("StringForPrinting")}, {kOp},
       "Prints one line in a font (1..9; 9 is the user font once loaded); 80 while busy printing, 75 when the print "
       "buffer is full. The driver sends \"&#n;\" (n = 0..255) in StringForPrinting as device byte n"},
      {"PrintString", 0x17, {kPwd, U("PrintFlags", 1), TxtEnd("StringForPrinting")}, {kOp},
       "Prints one line in font 1; 80 while busy printing, 75 when the print buffer is full. PrintFlags: bit 0 the "
       "receipt tape, 1 the journal (neither: the receipt tape), 3 carry a long line on, 4 delayed (printed with the "
       "next line, feed or cut)"},
      {"CutCheck", 0x25, {kPwd, U("CutType", 1)}, {kOp}, "Cuts the tape: 0 full cut, 1 partial"},
      {"GetFontMetrics", 0x26, {kPwd, U("FontType", 1)},
       {U("PrintWidth", 2), U("CharWidth", 1), U("CharHeight", 1), U("FontCount", 1)},
       "Print width in dots, character width and height of a font, number of fonts; 51 for an unknown font"},
      {"FeedDocument", 0x29, {kPwd, U("PrintFlags", 1), U("StringQuantity", 1)}, {kOp}, "Feeds n lines"},
      {"ContinuePrint", 0xB0, {kPwd}, {kOp}, "Continues printing after the paper was replaced"},
      {"PrintWideString", 0xA0, {kPwd, U("PrintFlags", 1), TxtEnd("StringForPrinting")}, {kOp},
       "Prints one line in font 1 at double width and height"},
      {"PrintDocumentTitle", 0xA1, {kPwd, Txt("DocumentName", 30), U("DocumentNumber", 2)},
       {kOp, U("OpenDocumentNumber", 2)},
       "Prints a document title with its number and answers the document's through number"},
      {"PrintCliche", 0xA2, {kPwd}, {kOp}, "Prints the cliché (table 4, rows 11 to 14; empty rows skipped)"},
      {"PrintTrailer", 0xA3, {kPwd}, {kOp}, "Prints the trailer (table 4, rows 1 to 4; empty rows skipped)"},
      {"FinishDocument", 0xA4, {kPwd, U("FinishDocumentMode", 1)}, {kOp},
       "Ends a document: mode 1 prints the trailer (table 4, rows 1 to 4) first, then the tape is fed and cut"},
      {"PrintAttribute", 0xA5, {kPwd, U("AttributeNumber", 1), TxtEnd("AttributeValue")}, {kOp},
       "Prints attribute n (0..255) with its value as \"<n>: <value>\""},
      {"OpenNonfiscalDocument", 0xA6, {kPwd}, {kOp},
       "Opens a non-fiscal document (its header is printed); 115 when a document is open"},
      {"CloseNonFiscalDocument", 0xA7, {kPwd}, {kOp},
       "Closes the non-fiscal document: its end is printed, the tape fed and cut; 115 when none is open"},
      {"ClearPrintBuffer", 0xA8, {kPwd}, {kOp}, "Empties the print buffer (the lines sent since it was last emptied)"},
      {"ReadPrintBufferLineNumber", 0xA9, {kPwd}, {U("PrintBufferLineNumber", 2), U("LineNumber", 2)},
       "Lines in the print buffer and how many of them are printed (delayed lines wait for the next print)"},
      {"ReadPrintBufferLine", 0xAA, {kPwd, U("LineNumber", 2), U("PrintBufferFormat", 1)}, {TxtEnd("StringForPrinting")},
       "Line n (from 0) of the print buffer: format 0 as sent, 1 text only (device bytes below 32 left out), 2 every "
       "character (those bytes as &#n;); 8 past the last line"},
      {"Test", 0xAB, {kPwd, U("RunningPeriod", 1)}, {kOp},
       "Starts the technological test run for 1..99 minutes (mode 10 while it runs); 115 while one runs"},
      {"InterruptTest", 0xAC, {kPwd}, {kOp}, "Ends the test run; 115 when none runs"},
      {"JournalOperation", 0xAD, {kPwd, U("OperationType", 1)}, {kOp},
       "The journal tape: 0 prints it on the receipt tape, 1 clears it"},
      {"LoadFontBlock", 0xB1, {kPwd, U("BlockNumber", 2), Raw("BlockData")}, {kOp},
       "Block n of a user font file (up to 128 bytes; block 0 starts a new load); 51 out of order"},
      {"LoadFontEnd", 0xB2, {kPwd, U("DataSize", 4), U("DataCrc", 4)}, {kOp},
       "Ends a font load: size and CRC-32 of the file are checked, then its layout, and it becomes font 9; 51 "
       "when any check fails (font 9 stays as it was)"},
      {"ReadFontHash", 0xB3, {kPwd}, {U("FontHash", 4)}, "CRC-32 of font 9's file as the register holds it"},
      {"ResetFont", 0xB4, {kPwd}, {kOp}, "Puts the factory font 9 back"},
  });
}

}  // namespace zel::rows

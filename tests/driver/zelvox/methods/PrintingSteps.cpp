// Printing text on the tape: lines, documents, the print buffer, the test
// run, the journal and user fonts.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kPrintSteps = {
    {"GetFontMetrics", {{"FontType", "1"}}, 0, {{"PrintWidth", "*"}, {"CharWidth", "*"}, {"FontCount", "*"}}},
    {"PrintString", {{"StringForPrinting", "Строка 1"}}, 0, {}},
    {"PrintStringWithFont", {{"StringForPrinting", "Крупно"}, {"FontType", "2"}}, 0, {}},
    {"PrintStringWithFont", {{"FontType", "99"}}, 51, {}},
    {"FeedDocument", {{"StringQuantity", "3"}}, 0, {}},
    {"CutCheck", {{"CutType", "0"}}, 0, {}},
    {"WaitForPrinting", {}, 0, {}},
    {"WriteTable", {{"TableNumber", "4"}, {"RowNumber", "1"}, {"FieldNumber", "1"}, {"ValueOfFieldString", "Спасибо!"}},
     0, {}},
    // The trailer, the feed and the cut; without the trailer in mode 0; 51 for another mode.
    {"FinishDocument", {{"FinishDocumentMode", "1"}}, 0, 
     {{"@TapeEnd", "Спасибо!\n\n\n\n\n----------------------------------------8<\n"}}},
    {"FinishDocument", {{"FinishDocumentMode", "0"}}, 0, 
     {{"@TapeEnd", "----------------------------------------8<\n\n\n\n\n----------------------------------------8<\n"}}},
    {"FinishDocument", {{"FinishDocumentMode", "2"}}, 51, {}},
    // Lines: wide, "&#n;" as device byte n (past 255 printed as written).
    {"PrintWideString", {{"StringForPrinting", "Широкая"}}, 0, {{"@Tape", "Широкая"}}},
    {"PrintString", {{"StringForPrinting", "A&#66;C&#300;&#x41;"}}, 0, {{"@Tape", "ABC&#300;&#x41;"}}},
    {"PrintStringWithFont", {{"StringForPrinting", "&#200;"}, {"FontType", "3"}}, 0, {{"@Tape", "И"}}},
    // A document: title, cliché, attribute, trailer; non-fiscal documents.
    {"PrintDocumentTitle", {{"DocumentName", "Накладная"}, {"DocumentNumber", "12"}}, 0,
     {{"OpenDocumentNumber", "1"}, {"@Tape", "Накладная N0012"}}},
    {"WriteTable", {{"TableNumber", "4"}, {"RowNumber", "11"}, {"FieldNumber", "1"}, {"ValueOfFieldString", "ООО Клише"}},
     0, {}},
    {"PrintCliche", {}, 0, {{"@Tape", "ООО Клише"}}},
    {"PrintAttribute", {{"AttributeNumber", "7"}, {"AttributeValue", "Значение"}}, 0, {{"@Tape", "7: Значение"}}},
    {"PrintAttribute", {{"AttributeNumber", "256"}}, -6, {}},
    {"PrintTrailer", {}, 0, {{"@Tape", "Спасибо!"}}},
    {"OpenNonfiscalDocument", {}, 0, {{"@Tape", "НЕФИСКАЛЬНЫЙ ДОКУМЕНТ"}}},
    {"OpenNonfiscalDocument", {}, 115, {}},
    {"CloseNonFiscalDocument", {}, 0, {}},
    {"CloseNonFiscalDocument", {}, 115, {}},
    // The print buffer: a delayed line waits until the next print, feed or cut.
    {"ClearPrintBuffer", {}, 0, {}},
    {"PrintString", {{"StringForPrinting", "a&#9;b"}}, 0, {}},
    {"PrintString", {{"DelayedPrint", "1"}, {"StringForPrinting", "потом"}}, 0, {{"@Tape", "a\tb"}}},
    {"ReadPrintBufferLineNumber", {}, 0, {{"PrintBufferLineNumber", "2"}, {"LineNumber", "1"}}},
    {"ReadPrintBufferLine", {{"LineNumber", "0"}, {"PrintBufferFormat", "0"}}, 0, {{"StringForPrinting", "a\tb"}}},
    {"ReadPrintBufferLine", {{"LineNumber", "0"}, {"PrintBufferFormat", "1"}}, 0, {{"StringForPrinting", "ab"}}},
    {"ReadPrintBufferLine", {{"LineNumber", "0"}, {"PrintBufferFormat", "2"}}, 0, {{"StringForPrinting", "a&#9;b"}}},
    {"ReadPrintBufferLine", {{"LineNumber", "2"}}, 8, {}},
    {"FeedDocument", {{"DelayedPrint", "0"}, {"StringQuantity", "1"}}, 0, {}},
    {"ReadPrintBufferLineNumber", {}, 0, {{"PrintBufferLineNumber", "2"}, {"LineNumber", "2"}}},
    // The test run: mode 10, printing refused until it is interrupted.
    {"Test", {{"RunningPeriod", "1"}}, 0, {{"@Tape", "1 МИН"}}},
    {"GetECRStatus", {}, 0, {{"ECRMode", "10"}}},
    {"PrintString", {{"StringForPrinting", "x"}}, 115, {}},
    {"Test", {{"RunningPeriod", "1"}}, 115, {}},
    {"InterruptTest", {}, 0, {}},
    {"InterruptTest", {}, 115, {}},
    {"Test", {{"RunningPeriod", "0"}}, 51, {}},
    // The journal: lines go there with UseJournalRibbon; printed on the receipt tape, then cleared.
    {"PrintString", {{"UseReceiptRibbon", "0"}, {"UseJournalRibbon", "1"}, {"StringForPrinting", "в журнал"}}, 0,
     {{"@Tape", "ПРОГОН ПРЕРВАН"}}},  // the receipt tape keeps its last line
    {"JournalOperation", {{"UseReceiptRibbon", "1"}, {"UseJournalRibbon", "0"}, {"OperationType", "0"}}, 0,
     {{"@TapeEnd", "в журнал\n\n\n\n\n----------------------------------------8<\n"}}},
    {"JournalOperation", {{"OperationType", "1"}}, 0, {{"@Journal", "0"}}},
    {"JournalOperation", {{"OperationType", "2"}}, 51, {}},
    // User fonts: the small font the build ships becomes font 9.
    {"ReadFontHash", {}, 0, {{"FontHashHex", "*"}}},
    {"LoadFont", {{"FileName", "{smallfont}"}}, 0, {{"@Font9", "8x8"}}},
    {"ReadFontHash", {}, 0, {{"FontHashHex", "{smallfonthash}"}}},
    {"ResetFont", {}, 0, {{"@Font9", "8x16"}}},
    {"LoadFont", {{"FileName", "{dir}/none.spf"}}, -6, {}},
    // A halted print goes on; wrapped text.
    {"ContinuePrint", {}, 0, {}},
    {"ContinuePrint", {{"Password", "123456"}}, 79, {}},  // no operator has it
    {"PrintStringWithWrap", {{"Password", "30"}, {"StringForPrinting", "Итог"}}, 0, {{"@Tape", "Итог"}}},
};

const std::vector<const TSteps*> kPrintingTables = {&kPrintSteps};

}  // namespace zel::steps

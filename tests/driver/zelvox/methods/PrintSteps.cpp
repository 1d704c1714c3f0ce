// Printing text on the tape.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

// The type is written as std::vector<Step>, which is the same type as TSteps. The order matters:
// WriteTable puts "Спасибо!" into table 4, row 1, before FinishDocument mode 1 prints it as the
// trailer. Mode 0's @TapeEnd starts with the cut line left by mode 1, then the feed and a new cut.
// Mode 2 is refused with 51.
const std::vector<Step> kPrintSteps = {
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
};

}  // namespace zel::steps

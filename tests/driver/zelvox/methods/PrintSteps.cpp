// Printing text on the tape.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const std::vector<Step> kPrintSteps = {
    {"GetFontMetrics", {{"FontType", "1"}}, 0, {{"PrintWidth", "*"}, {"CharWidth", "*"}, {"FontCount", "*"}}},
    {"PrintString", {{"StringForPrinting", "Строка 1"}}, 0, {}},
    {"PrintStringWithFont", {{"StringForPrinting", "Крупно"}, {"FontType", "2"}}, 0, {}},
    {"PrintStringWithFont", {{"FontType", "99"}}, 51, {}},
    {"FeedDocument", {{"StringQuantity", "3"}}, 0, {}},
    {"CutCheck", {{"CutType", "0"}}, 0, {}},
    {"WaitForPrinting", {}, 0, {}},
};

}  // namespace zel::steps

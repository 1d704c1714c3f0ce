// Tables, their export and import, and the table window.
#include "tests/driver/zelvox/methods/MethodSteps.h"

namespace zel::steps {

const TSteps kTableSteps = {
    {"GetTableStruct", {{"TableNumber", "18"}}, 0, {{"TableName", "Фискальный накопитель"}, {"RowNumber", "1"}}},
    {"GetFieldStruct", {{"TableNumber", "10"}, {"FieldNumber", "10"}}, 0,
     {{"FieldType", "0"}, {"FieldSize", "1"}, {"MINValueOfField", "2"}, {"MAXValueOfField", "30"}}},
    // A number field written as text (table editor) and as an integer (wizard).
    {"WriteTable", {{"TableNumber", "10"}, {"RowNumber", "1"}, {"FieldNumber", "10"}, {"ValueOfFieldString", "30"}}, 0, {}},
    {"ReadTable", {}, 0, {{"ValueOfFieldInteger", "30"}, {"ValueOfFieldString", "30"}, {"FieldName", "Таймаут ФН"}}},
    {"WriteTable", {{"ValueOfFieldInteger", "2"}}, 0, {}},
    {"ReadTable", {}, 0, {{"ValueOfFieldInteger", "2"}}},
    {"WriteTable", {{"ValueOfFieldInteger", "31"}}, 51, {}},
    {"WriteTable", {{"ValueOfFieldString", "x2"}}, -6, {}},
    {"WriteTable", {{"TableNumber", "18"}, {"RowNumber", "1"}, {"FieldNumber", "7"}, {"ValueOfFieldString", "ООО «Ромашка»"}}, 0, {}},
    {"ReadTable", {{"ValueOfFieldString", ""}}, 0, {{"ValueOfFieldString", "ООО «Ромашка»"}, {"FieldType", "1"}}},
    {"ExportTables", {{"FileName", "{dir}/tables.csv"}}, 0, {}},
    {"InitTable", {}, 0, {}},
    // An export imports back cleanly: fields that already hold their value are left alone.
    {"ImportTables", {}, 0, {}},
    {"ReadTable", {{"TableNumber", "18"}, {"RowNumber", "1"}, {"FieldNumber", "7"}, {"ValueOfFieldString", ""}}, 0,
     {{"ValueOfFieldString", "ООО «Ромашка»"}}},
    {"ImportTables", {{"FileName", "{dir}/missing.csv"}}, -6, {}},
    {"ExportTables", {{"FileName", "/dev/full"}}, -6, {}},  // a write that fails is no success
    {"ExportTables", {{"FileName", "{dir}/no/such/folder.csv"}}, -6, {}},
    {"ReadTable", {{"TableNumber", "250"}}, 93, {{"ResultCodeDescription", "Таблица или поле не определены"}}},
    {"GetTableStruct", {{"TableNumber", "250"}}, 93, {}},
    {"InitTable", {}, 0, {}},
    {"ReadTable", {{"TableNumber", "18"}, {"FieldNumber", "7"}}, 0, {{"ValueOfFieldString", ""}}},
    {"ShowTablesDlg", {}, 0, {{"@Dialogs", "ShowTablesDlg"}}},
};

const std::vector<const TSteps*> kTablesTables = {&kTableSteps};

}  // namespace zel::steps

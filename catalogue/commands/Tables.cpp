// Settings tables: fields, their structure, reset.
#include "catalogue/commands/CommandRows.h"

namespace zel::rows {

// Appends the table commands to c after any rows already there.
void AddTablesRows(TRows& c) {
  // WriteTable and ReadTable carry the field as raw bytes whose length and meaning come from the
  // FieldSize and FieldType that GetFieldStruct answers, so a caller needs that answer first: a
  // number field of size 2 holding 300 (0x012C) goes as the bytes 2C 01.
  c.insert(c.end(), {
      {"WriteTable", 0x1E, {kPwd, U("TableNumber", 1), U("RowNumber", 2), U("FieldNumber", 1), Raw("FieldValue")}, {},
       "Writes a field: FieldSize bytes, LE integer or zero-padded text; 93 no such table or field, 51 out of range"},
      {"ReadTable", 0x1F, {kPwd, U("TableNumber", 1), U("RowNumber", 2), U("FieldNumber", 1)}, {Raw("FieldValue")},
       "Reads a field as FieldSize bytes; 93 no such table or field"},
      {"InitTable", 0x24, {kPwd}, {}, "Resets every table to its initial values"},
      {"GetTableStruct", 0x2D, {kPwd, U("TableNumber", 1)},
       {Txt("TableName", 40), U("RowNumber", 2), U("FieldNumber", 1)},
       "Table name, number of rows and of fields; 93 no such table"},
      {"GetFieldStruct", 0x2E, {kPwd, U("TableNumber", 1), U("FieldNumber", 1)},
       {Txt("FieldName", 40), U("FieldType", 1), U("FieldSize", 1), U("MINValueOfField", 4), U("MAXValueOfField", 4)},
       "Field name, type (0 number, 1 text), size in bytes, limits of a number; 93 no such table or field"},
  });
}

}  // namespace zel::rows

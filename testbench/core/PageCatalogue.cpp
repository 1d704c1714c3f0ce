#include "testbench/core/PageCatalogue.h"

namespace zel::tb {

// Each group's pages live in testbench/pages/<folder>/:
//   status/      Состояние
//   fnservice/   ФН сервис
//   fnreceipts/  ФН чеки (ФФД 1.05-1.2)
//   reports/     Отчеты
//   text/        Печать текста
//   graphics/    Печать графики
//   params/      Параметры устройства
//   service/     Сервис
//   receiptdb/   БД чеков
//   other/       Прочее
const std::vector<TGroupDef>& PageGroups() {
  static const std::vector<TGroupDef> groups = {
      {EPageGroup::Status, "Состояние"},
      {EPageGroup::FnService, "ФН сервис"},
      {EPageGroup::FnReceipts, "ФН чеки (ФФД 1.05-1.2)"},
      {EPageGroup::Reports, "Отчеты"},
      {EPageGroup::Text, "Печать текста"},
      {EPageGroup::Graphics, "Печать графики"},
      {EPageGroup::Params, "Параметры устройства"},
      {EPageGroup::Service, "Сервис"},
      {EPageGroup::ReceiptDb, "БД чеков"},
      {EPageGroup::Other, "Прочее"},
  };
  return groups;
}

}  // namespace zel::tb

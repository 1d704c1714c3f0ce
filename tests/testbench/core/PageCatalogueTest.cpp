// The menu the user sees, checked against the pages that register: every group
// of the catalogue has its pages, every registered page a known group and a
// class, caption and place of its own, and the main window's tabs are exactly
// the registered pages. The binary links every group.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "emulator/model/CommandHandler.h"
#include "emulator/model/DeviceModel.h"
#include "testbench/core/Driver.h"
#include "testbench/core/MainWindow.h"
#include "testbench/core/PageCatalogue.h"
#include "testbench/core/TabbedPage.h"

namespace zel::tb {
namespace {

// One group of the expected menu: its caption and its tabs.
struct TGroupPages {
  // Group caption as shown after the "NN. " prefix in the window's list.
  const char* Caption;
  std::vector<std::string> Tabs;  // "caption/class" in tab order
};

// The menu as users know it; a page added, moved or dropped changes this table.
const std::vector<TGroupPages>& KnownMenu() {
  // Built once on first use; groups are in the order PageGroups() must return them.
  static const std::vector<TGroupPages> menu = {
      {"Состояние", {"Запросы/TfmDeviceStatus", "Полное состояние/TfmFullStatus"}},
      {"ФН сервис",
       {"Состояние ФН/TfmFN", "Фискализация ФН/TfmFNFiscalization", "Данные/TfmFNData", "ОФД/TfmFNOFD",
        "Архив ФН/TfmFNArchive", "РНМ/TfmRNM"}},
      {"ФН чеки (ФФД 1.05-1.2)",
       {"Операции ФН/TfmFNOperation", "Атрибуты чека/TfmFNCheckAttributes", "Теги ОФД/TfmFNTag",
        "Чек коррекции (ФФД 1.05)/TfmFNOperation2", "КТ/TfmFNKTN", "КТ 2/TfmFNKTN2", "Агент/TfmFNAgent"}},
      {"Отчеты", {"Отчеты/TfmReports"}},
      {"Печать текста",
       {"Текст/TfmPrintText", "Клише/TfmPrintHeader", "Реквизиты/TfmPrintAttribute", "Буфер/TfmPrintBuffer",
        "Операции/TfmPrintOperations", "Тесты/TfmPrintTest", "Кодировки/TfmTestEncoding"}},
      {"Печать графики",
       {"Изображение/TfmPrintImage", "Изображение из файла/TfmPrintImage2", "Штрихкод/TfmPrintBarcode",
        "Штрихкод 2/TfmPrintBarcodePrinter", "Линия/TfmPrintLine", "2D штрихкод/Tfm2DBarcode", "PDF417/TfmPDF417"}},
      {"Параметры устройства",
       {"Таблицы/TfmTable", "Регистры/TfmTotalizers", "Денежные регистры/TfmCashTotalizer",
        "Операционные регистры/TfmWorkTotalizer", "Шрифты/TfmFont", "Товары/TfmWares", "Загрузчик/TfmLoader",
        "Необнуляемые суммы/TfmNonClearableSumm", "Печать реквизитов/TfmPrintCheckAttributeParams",
        "Минимизация ЭФ/TfmMinimizeEF"}},
      {"Сервис",
       {"Прошивка/TfmFirmwareUpdate", "Дата и время/TfmDateTime", "Программирование/TfmWriteSerial",
        "Обнуление/TfmResetSettings", "Дамп/TfmReadDump", "Денежный ящик/TfmCashDrawer", "SD-карта/TfmSDCard",
        "НИ/TfmTaxOfficer", "НИ 2/TfmTaxOfficer2", "Беларусь/TfmBelarus", "Беларусь (СКНО)/TfmSKNO",
        "Таджикистан/TfmTadjikistan", "ФП/TfmFiscalMemory", "Авторизация/TfmAuthKey", "Знак ID/TfmServiceZnakID",
        "Перезагрузка/TfmReboot"}},
      {"БД чеков", {"БД чеков/TfmDB", "Контрольная лента/TfmDBSession"}},
      {"Прочее",
       {"Расширенное/TfmExtendedService", "Проверка связи/TfmConnectionTest", "ЛУ/TfmLogicDevice",
        "Поиск устройства/TfmFindDevice", "Сервер печати/TfmPrintServer", "Tillwatch/TfmTillwatch",
        "Презентер/TfmPresenter", "Принтер IBM/TfmIBMPrinter", "Команда/TfmCommand", "CashCore/TfmCashCore",
        "Тест/TfmTest", "Моно/TfmMono", "Связь/TfmConnection"}},
  };
  // A reference to the function-local static, valid for the whole run.
  return menu;
}

// Joins with ", "; for example {"a", "b"} gives "a, b" and an empty list gives "".
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

TEST(PageCatalogueTest, EveryGroupHasItsPagesAndEveryPageAKnownGroup) {
  const std::vector<TGroupDef>& groups = PageGroups();
  std::set<EPageGroup> known;
  for (const TGroupDef& g : groups) {
    // set::insert reports false for a group already seen, so a duplicate group fails here.
    EXPECT_TRUE(known.insert(g.Group).second) << g.Caption << " is listed twice";
    // Every group in the catalogue needs at least one registered page.
    EXPECT_FALSE(GroupPages(g.Group).empty()) << "no page registers with group " << g.Caption;
  }
  std::map<std::string, int> classes;
  std::map<EPageGroup, std::set<std::string>> captions;
  std::map<EPageGroup, std::set<int>> places;
  for (const TPageDef& p : RegisteredPages()) {
    SCOPED_TRACE(p.ClassName);
    EXPECT_TRUE(known.count(p.Group)) << "registers with a group the menu does not list";
    // The per-class count goes to 2 on a second registration, which fails.
    EXPECT_EQ(++classes[p.ClassName], 1) << "registered twice";
    // Captions must be unique within a group, but two groups may share one.
    EXPECT_TRUE(captions[p.Group].insert(p.Caption).second) << "a second tab captioned " << p.Caption;
    // Each page's Order is its place in its group and must not repeat within that group.
    EXPECT_TRUE(places[p.Group].insert(p.Order).second) << "a second tab at place " << p.Order;
    // A page without a factory could not be built by the window.
    EXPECT_NE(p.Factory, nullptr);
  }
}

TEST(PageCatalogueTest, TheMenuKeepsItsGroupsPagesAndOrder) {
  const std::vector<TGroupDef>& groups = PageGroups();
  const std::vector<TGroupPages>& menu = KnownMenu();
  // A group count mismatch would make the index-based pairing below meaningless, so it stops the
  // test.
  ASSERT_EQ(groups.size(), menu.size());
  std::size_t pages = 0;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    SCOPED_TRACE(menu[i].Caption);
    // Groups are compared by position, so this also checks their order.
    EXPECT_STREQ(groups[i].Caption, menu[i].Caption);
    std::vector<std::string> tabs;
    // Builds the "caption/class" strings in the order GroupPages returns them.
    for (const TPageDef& p : GroupPages(groups[i].Group)) tabs.push_back(std::string(p.Caption) + "/" + p.ClassName);
    const std::vector<std::string>& want = menu[i].Tabs;
    EXPECT_EQ(tabs.size(), want.size()) << "pages in the group";
    bool samePages = true;
    // Both directions are checked so that every missing page and every extra page is reported by
    // name.
    for (const std::string& t : want)
      if (std::find(tabs.begin(), tabs.end(), t) == tabs.end()) {
        ADD_FAILURE() << "no page registers as " << t;
        samePages = false;
      }
    for (const std::string& t : tabs)
      if (std::find(want.begin(), want.end(), t) == want.end()) {
        ADD_FAILURE() << "a page the menu does not have: " << t;
        samePages = false;
      }
    // The order is compared only when both sides hold the same pages, so a missing page does not
    // also show up as an order failure.
    if (samePages) {
      EXPECT_EQ(Joined(tabs), Joined(want)) << "the order of the tabs";
    }
    pages += want.size();
  }
  // Traced from the table: 2+6+7+1+7+7+10+16+2+13 gives 71.
  EXPECT_EQ(pages, 71u);
  // No registered page may sit outside the groups the catalogue lists.
  EXPECT_EQ(RegisteredPages().size(), pages);
}

TEST(PageCatalogueTest, TheWindowsTabsAreTheRegisteredPages) {
  emu::TDeviceModel model;
  emu::TCommandHandler handler{model};
  // The window sends commands while it is built, so the device must be set first.
  Driver().SetInProcessDevice([&handler](const Bytes& command) { return handler.Handle(command); });
  auto window = std::make_unique<TfmMain>();
  const std::vector<TGroupDef>& groups = PageGroups();
  ASSERT_EQ(window->GroupCount(), static_cast<int>(groups.size()));
  for (int i = 0; i < window->GroupCount(); ++i) {
    SCOPED_TRACE(groups[static_cast<std::size_t>(i)].Caption);
    // For example, i = 0 gives "  01. " followed by the first group's caption.
    EXPECT_EQ(window->GroupList()->item(i)->text(),
              QString::asprintf("  %.2d. ", i + 1) + QString::fromUtf8(groups[static_cast<std::size_t>(i)].Caption));
    const std::vector<TPageDef> pages = GroupPages(groups[static_cast<std::size_t>(i)].Group);
    TfmTabbedPage* group = window->Group(i);
    // A group with more or fewer tabs than registered pages stops the check of that group.
    ASSERT_EQ(group->PageControl()->count(), static_cast<int>(pages.size()));
    for (int t = 0; t < group->PageControl()->count(); ++t) {
      const TPageDef& p = pages[static_cast<std::size_t>(t)];
      EXPECT_EQ(group->PageControl()->tabText(t), QString::fromUtf8(p.Caption));
      ASSERT_NE(group->PageAt(t), nullptr) << p.ClassName;
      // The page's object name is its class name without its first letter, for example "TfmDB"
      // gives "fmDB".
      EXPECT_EQ(group->PageAt(t)->objectName(), QString(p.ClassName).mid(1));
    }
  }
  // The window goes before the driver is freed, since it may still talk to the driver as it
  // closes.
  window.reset();
  FreeDriver();
}

}  // namespace
}  // namespace zel::tb

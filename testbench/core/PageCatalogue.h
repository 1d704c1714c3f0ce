#pragma once
// The menu groups of the main window's list, in order, and the pages that
// register with them. A page registers in its own .cpp, which lives in its
// group's folder (testbench/pages/<group>/, see PageCatalogue.cpp):
//   ZEL_TB_PAGE(TfmPrintText, Text, "Текст", 1);
// names the page's class (its object name is the class name without the
// "T"), its group (a member of EPageGroup, so a misspelt group does not
// compile), the caption of its tab (a message id, also the page's title) and
// its place among the group's tabs (ascending). The main window's tabs are the
// registered pages, so a page cannot be listed without being built in; the
// test bench's catalogue test checks that every group has its pages.
#include <string_view>
#include <vector>

namespace zel::tb {

class TPage;

enum class EPageGroup { Status, FnService, FnReceipts, Reports, Text, Graphics, Params, Service, ReceiptDb, Other };

struct TGroupDef {
  EPageGroup Group;
  const char* Caption;  // message id
};

// The groups in the order of the main window's list.
const std::vector<TGroupDef>& PageGroups();

using TPageFactory = TPage* (*)();

struct TPageDef {
  EPageGroup Group;
  const char* Caption;    // message id of the tab (and the page's title)
  int Order;              // place among the group's tabs
  const char* ClassName;  // the page's form class
  TPageFactory Factory;
};

// Adds a page; always true, so that a static initializer can call it.
bool RegisterPage(const TPageDef& page);
// Every registered page, in the order they registered.
const std::vector<TPageDef>& RegisteredPages();
// The pages of one group in tab order.
std::vector<TPageDef> GroupPages(EPageGroup group);
// The factory of a registered page class, nullptr when none registered.
TPageFactory FindPageFactory(std::string_view className);
// Puts another factory in the place of a registered page class (tests put a
// stand-in there); false when no page of that class registered.
bool ReplacePageFactory(std::string_view className, TPageFactory factory);

}  // namespace zel::tb

// Registers a page class at start-up; used at namespace scope inside zel::tb.
#define ZEL_TB_PAGE(Class, Group, Caption, Order)                                                   \
  [[maybe_unused]] static const bool kPageRegistered##Class = ::zel::tb::RegisterPage(              \
      {::zel::tb::EPageGroup::Group, Caption, Order, #Class,                                         \
       []() -> ::zel::tb::TPage* { return new Class; }})

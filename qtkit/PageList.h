#pragma once
// The ordered list of a window's pages, which owns them. A page joins and
// leaves it through its own SetOwner and leaves it when destroyed, so Clear
// can delete pages that take others along (a group its tabs).
#include <QMetaObject>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace zel {

template <class TItem>
class TPageList {
 public:
  TPageList() = default;
  ~TPageList() { Clear(); }
  TPageList(const TPageList&) = delete;
  TPageList& operator=(const TPageList&) = delete;

  int Count() const { return static_cast<int>(FList.size()); }
  bool ValidIndex(int i) const { return i >= 0 && i < Count(); }
  // nullptr when i is out of range.
  TItem* GetItem(int i) const { return ValidIndex(i) ? FList[static_cast<std::size_t>(i)] : nullptr; }
  int IndexOf(const TItem* page) const {
    const auto it = std::find(FList.begin(), FList.end(), page);
    return it == FList.end() ? -1 : static_cast<int>(it - FList.begin());
  }
  void Add(TItem* page) {
    if (IndexOf(page) < 0) FList.push_back(page);
  }
  void Remove(TItem* page) { FList.erase(std::remove(FList.begin(), FList.end(), page), FList.end()); }
  void Clear() {
    while (!FList.empty()) delete FList.front();
    FList.shrink_to_fit();
  }

  // First page of class T (or a descendant); nullptr when there is none.
  template <class T>
  T* PageByClass() const {
    for (TItem* p : FList)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  // The same by meta-object (descendants match through inherits()); -1 / nullptr when none.
  int PageIndexByClass(const QMetaObject* cls) const {
    for (int i = 0; i < Count(); ++i)
      if (cls && FList[static_cast<std::size_t>(i)]->metaObject()->inherits(cls)) return i;
    return -1;
  }
  TItem* PageByClass(const QMetaObject* cls) const { return GetItem(PageIndexByClass(cls)); }

 private:
  std::vector<TItem*> FList;
};

}  // namespace zel

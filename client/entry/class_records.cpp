/*
 * Gathers class and documentation records in one shared store and works out an order in which the
 * classes can be registered. Recorder objects fill the store as they are constructed;
 * registration_order then sorts by name, rejects duplicates and places bases first. The result
 * points into the store, so adding a class record afterwards can leave its pointers dangling.
 */
#include "client/entry/class_records.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace kest::client {

ClassRecords& ClassRecords::library() {
  // Built on first use, so a recorder in another source file can reach it whatever the order of
  // static initialization.
  static ClassRecords records;
  return records;
}

std::expected<std::vector<const ClassRecord*>, std::string> ClassRecords::registration_order() const {
  std::vector<const ClassRecord*> pending;
  for (const ClassRecord& record : classes_) pending.push_back(&record);
  std::sort(pending.begin(), pending.end(), [](const ClassRecord* a, const ClassRecord* b) {
    return std::string_view(a->name) < std::string_view(b->name);
  });
  // Sorting put equal names side by side, so comparing neighbours is enough to find a duplicate.
  for (std::size_t i = 1; i < pending.size(); ++i) {
    if (std::string_view(pending[i]->name) == pending[i - 1]->name) {
      return std::unexpected("class " + std::string(pending[i]->name) + " is recorded twice");
    }
  }

  std::set<std::string_view> ours;
  for (const ClassRecord* record : pending) ours.insert(record->name);
  std::set<std::string_view> placed;
  std::vector<const ClassRecord*> order;
  // Each pass places every class whose base is placed or is not ours.
  while (!pending.empty()) {
    const auto ready = [&](const ClassRecord* record) {
      return !ours.contains(record->base) || placed.contains(record->base);
    };
    // Stable, so each pass keeps name order. With A based on C, and B and C based on an engine
    // class, the first pass places B and C, the second A.
    const auto first_waiting = std::stable_partition(pending.begin(), pending.end(), ready);
    // No class became ready, so another pass would change nothing and the loop would not end.
    if (first_waiting == pending.begin()) {
      return std::unexpected("the base classes of " + std::string(pending.front()->name) + " loop");
    }
    for (auto it = pending.begin(); it != first_waiting; ++it) order.push_back(*it);
    for (auto it = pending.begin(); it != first_waiting; ++it) placed.insert((*it)->name);
    pending.erase(pending.begin(), first_waiting);
  }
  return order;
}

ClassRecorder::ClassRecorder(const ClassRecord& record, const char* documentation) {
  ClassRecords::library().add(record);
  ClassRecords::library().add(DocumentationRecord{record.name, nullptr, documentation});
}

DocumentationRecorder::DocumentationRecorder(const DocumentationRecord& record) { ClassRecords::library().add(record); }

}  // namespace kest::client

#pragma once
// Changes of the district's header, its map sheets, provisional boundaries
// and undetermined groups.
#include "compare/change_list.h"
#include "compare/delivery.h"

namespace velmaran::compare {

void DiffHeader(const Delivery& olds, const Delivery& news, ChangeList& changes);
void DiffSheets(const Delivery& olds, const Delivery& news, ChangeList& changes);
void DiffBoundaries(const Delivery& olds, const Delivery& news, ChangeList& changes);
void DiffUndetermined(const Delivery& olds, const Delivery& news, ChangeList& changes);

}  // namespace velmaran::compare

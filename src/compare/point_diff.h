#pragma once
// Changes of the boundary points and the control points: added, removed,
// moved (with the distance), renamed (a point that keeps its place under
// another name) and their other fields.
#include <string_view>
#include <unordered_set>

#include "compare/change_list.h"
#include "compare/delivery_index.h"

namespace velmaran::compare {

// The names (of either delivery) whose point was added, removed, renamed or
// moved: the figures that use them may have changed shape.
using MovedNames = std::unordered_set<std::string_view>;

void DiffPoints(const DeliveryIndex& olds, const DeliveryIndex& news, ChangeList& changes, MovedNames& moved);
void DiffControlPoints(const Delivery& olds, const Delivery& news, ChangeList& changes);

// The 公差 of the 筆界点の位置誤差 (thousandths of a metre) for a 精度区分
// code (1 甲一 … 6 乙三); 0 for any other code.
int64_t PositionTolerance(int32_t precisionCode);

// Marks each move of a boundary point beyond the 公差 of the strictest
// 精度区分 among the parcels whose figures use it (in the new delivery, or
// the old one for a point no figure of the new one uses).
void MarkMovesBeyondTolerance(const DeliveryIndex& olds, const DeliveryIndex& news, ChangeList& changes);

}  // namespace velmaran::compare

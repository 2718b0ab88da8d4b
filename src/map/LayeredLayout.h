#pragma once
// igraph's Sugiyama layout of the boxes of a folded story map (FoldedStoryMap.h),
// for qor-map-layout's "layered" mode. Reads
//
//   layers BOXES ARROWS
//   WIDTH HEIGHT        (one line a box)
//   FROM TO             (one line an arrow, box numbers)
//
// and writes
//
//   graph WIDTH HEIGHT
//   node CX CY          (one line a box, in order)
//   edge POINTS X Y ... (one line an arrow, in order: a polyline from the edge of
//                        the first box to the edge of the second)
//
// Boxes stand in layers, arrows pointing down where the story's loops allow; an
// arrow from a box to itself loops out of its right side.
#include <istream>
#include <ostream>

namespace qor {

// Throws std::runtime_error when the input is unreadable or igraph fails.
void WriteLayeredLayout(std::istream& in, std::ostream& out);

} // namespace qor

#pragma once
// What qor-map-layout tells the program about a laid-out story map: the
// drawing's size, where each node stands and the route of each arrow, one record
// a line, numbers written so that they read back exactly.
//
//   graph WIDTH HEIGHT
//   node NAME CX CY WIDTH HEIGHT
//   edge POINTS X Y ... ARROW TIPX TIPY LABEL LX LY LWIDTH LHEIGHT
//
// Edges come in the order the DOT text made them; ARROW and LABEL are 0 or 1.
// Points are in the map's coordinates (TStoryMapLayout: top left origin).
#include <ostream>

namespace qor {

class TGraphvizLayout;

// Writes the records of a finished layout (in qor-map-layout).
void WriteLayoutRecords(const TGraphvizLayout& layout, std::ostream& out);

} // namespace qor

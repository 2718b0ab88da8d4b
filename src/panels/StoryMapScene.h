#pragma once
// The story map drawn as graphics items: the boxes, arrows and labels Graphviz
// placed, each item knowing the story line a click on it goes to.
#include "map/StoryMapLayout.h"

class QGraphicsItem;
class QGraphicsScene;

namespace qor {

// Replaces the scene's items by the drawing of `layout`, in scene units of one
// point.
void DrawStoryMap(QGraphicsScene& scene, const TStoryMapLayout& layout);

// The story line of a drawn item (or of the item it is part of); 0 for none.
int StoryLineOf(const QGraphicsItem* item);

} // namespace qor

// Colours kept before the display's channels were known are device colours: once the channels
// are learnt, the model converts them again.
#include "colour_conversion.h"
#include "container.h"
#include "content_operations.h"
#include "model_root.h"
#include "solid.h"
#include "text_styles.h"

namespace {

void reconvert_solids(ObjectList* list) {
  for (Object* object = list->first; object != nullptr; object = object->next)
    if (object->kind() == OBJECT_KIND_SOLID) {
      auto* solid = static_cast<Solid*>(object);
      solid->colour = convert_colour(solid->colour);
    }
}

}  // namespace

void reconvert_model_colours(const Container* except) {
  if (model == nullptr) return;
  for (OsmList* node = model->containers; node != nullptr; node = node->next) {
    auto* container = static_cast<Container*>(node);
    if (container == except) continue;
    reconvert_solids(&container->objects);
    reconvert_solids(&container->overlay);
    reconvert_solids(&container->pending);
  }
  for (OsmList* node = model->styles; node != nullptr; node = node->next) {
    auto* style = static_cast<Base_text*>(node);
    style->colour = convert_colour(style->colour);
    style->background = convert_colour(style->background);
    style->hash = text_style_hash({style->style_bits, style->weight, style->points, style->height,
                                   style->ascent, style->font, style->colour,
                                   style->background});
  }
}

#include "engine/gui/gui_classes.h"

#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/gui/label_settings.h"

namespace godot::internal {

void register_gui_classes() {
  ClassDB::register_class<LabelSettings>(false);
  ClassDB::register_class<Control>(false);
  ClassDB::register_class<Label>(false);
}

}  // namespace godot::internal

#include "engine/gui/gui_classes.h"

#include "engine/gui/containers.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/gui/label_settings.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/range.h"
#include "engine/gui/rich_text_label.h"

namespace godot::internal {

void register_gui_classes() {
  ClassDB::register_class<LabelSettings>(false);
  ClassDB::register_class<Control>(false);
  ClassDB::register_class<Label>(false);
  ClassDB::register_class<RichTextLabel>(false);
  ClassDB::register_class<LineEdit>(false);
  ClassDB::register_class<Range>(false);
  ClassDB::register_class<ProgressBar>(false);
  ClassDB::register_class<Panel>(false);
  ClassDB::register_class<Container>(false);
  ClassDB::register_class<MarginContainer>(false);
  ClassDB::register_class<PanelContainer>(false);
  ClassDB::register_class<BoxContainer>(false);
  ClassDB::register_class<HBoxContainer>(false);
  ClassDB::register_class<VBoxContainer>(false);
}

}  // namespace godot::internal

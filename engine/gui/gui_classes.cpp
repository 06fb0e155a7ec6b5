/*
 * Makes the GUI node types, and the resources they work with, known to ClassDB in one straight run
 * with no conditions or state of its own. Resource types come first, then Control, then the
 * widgets and containers. Some registered types, such as ProgressBar and Panel, have no header of
 * their own name here and arrive through the included ones. A new GUI class needs its header and a
 * line in this list.
 */
#include "engine/gui/gui_classes.h"

#include "engine/gui/base_button.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/containers.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"
#include "engine/gui/label_settings.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/range.h"
#include "engine/gui/rich_text_label.h"
#include "engine/gui/separator.h"
#include "engine/gui/spin_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/resources/image.h"
#include "engine/resources/image_texture.h"
#include "engine/resources/style_box.h"

namespace godot::internal {

void register_gui_classes() {
  // Every registration here passes the same false argument, so no type in the list is treated
  // differently from its neighbours.
  ClassDB::register_class<LabelSettings>(false);
  ClassDB::register_class<Image>(false);
  ClassDB::register_class<ImageTexture>(false);
  ClassDB::register_class<StyleBox>(false);
  ClassDB::register_class<StyleBoxFlat>(false);
  ClassDB::register_class<StyleBoxTexture>(false);
  // Control stands ahead of Label, which inherits from it; keep a base class above its subclasses
  // when adding entries.
  ClassDB::register_class<Control>(false);
  ClassDB::register_class<Label>(false);
  ClassDB::register_class<RichTextLabel>(false);
  ClassDB::register_class<LineEdit>(false);
  ClassDB::register_class<Range>(false);
  ClassDB::register_class<ProgressBar>(false);
  ClassDB::register_class<SpinBox>(false);
  ClassDB::register_class<TextureRect>(false);
  ClassDB::register_class<ColorRect>(false);
  ClassDB::register_class<BaseButton>(false);
  ClassDB::register_class<Button>(false);
  ClassDB::register_class<Separator>(false);
  ClassDB::register_class<HSeparator>(false);
  ClassDB::register_class<VSeparator>(false);
  ClassDB::register_class<Panel>(false);
  ClassDB::register_class<Container>(false);
  ClassDB::register_class<MarginContainer>(false);
  ClassDB::register_class<PanelContainer>(false);
  ClassDB::register_class<BoxContainer>(false);
  ClassDB::register_class<HBoxContainer>(false);
  ClassDB::register_class<VBoxContainer>(false);
  ClassDB::register_class<GridContainer>(false);
  ClassDB::register_class<ScrollContainer>(false);
}

}  // namespace godot::internal

/*
 * Sells catalogue items for credits and takes cargo cells back by drag and drop. _ready builds the
 * node tree in code, one row per catalogue entry, and a row's Buy button leads to _on_buy_pressed
 * with the row's index. Both trades go out as signals, and their receivers call back into the
 * panel while the signal is being emitted: refund_purchase during a purchase, offered_units during
 * a sale. state_ therefore holds values that count just for the length of one emission, next to
 * the lasting credit count, whose changes are followed by refresh_credits.
 */
#include "client/trade/vendor_panel.h"

#include <string>
#include <utility>

#include "client/class_binding.h"
#include "client/engine_adapter.h"
#include "client/hud/child_lookup.h"
#include "client/hud/theme_overrides.h"
#include "client/trade/panel_parts.h"
#include "client/trade/trade_catalogue.h"
#include "client/trade/trade_credits.h"
#include "client/trade/trade_drag_data.h"
#include "client/trade/trade_look.h"
#include "engine/gui/button.h"
#include "engine/gui/texture_rect.h"
#include "engine/variant/array.h"

namespace kest::client::trade {

using godot::Callable;
using godot::ClassDB;
using godot::Color;
using godot::PropertyInfo;
using godot::String;
using godot::Variant;
using godot::Vector2;

namespace {

// Must match the node names build_tree gives; with a name changed, refresh_credits finds no label
// and the shown count stays as it was.
constexpr const char* CREDITS_PATH = "RootVBox/TitleMargin/TitleHBox/Credits";

// The colours of one button state; `state` is the last part of the property path make_row puts
// together, as in "theme_override_styles/hover".
struct ButtonLook {
  const char* state;
  Color background;
  Color border;
};
const ButtonLook BUY_BUTTON_LOOKS[] = {
    {"normal", Color(0.0f, 0.35f, 0.12f, 0.9f), Color(0.0f, 0.6f, 0.2f, 0.8f)},
    {"hover", Color(0.0f, 0.45f, 0.15f, 1.0f), Color(0.0f, 0.8f, 0.3f, 1.0f)},
    {"pressed", Color(0.0f, 0.55f, 0.2f, 1.0f), Color(0.2f, 1.0f, 0.4f, 1.0f)},
};

}  // namespace

void KestVendorPanel::_on_buy_pressed(int32_t index) {
  // The cast folds both bounds into one test: -1 becomes 4294967295 and fails it like an index
  // past the end. The method is bound for scripts, so the index need not come from a row.
  if (static_cast<uint32_t>(index) >= VENDOR_ITEM_COUNT) {
    engine_adapter::fatal("KestVendorPanel: no catalogue row " + std::to_string(index) + " (the catalogue has " +
                          std::to_string(VENDOR_ITEM_COUNT) + " rows)");
  }
  const VendorItem& item = VENDOR_ITEMS[static_cast<std::size_t>(index)];
  const std::optional<int64_t> credits = credits_after_purchase(state_.credits, item.buy_price);
  // An empty result ends the purchase before anything is charged or announced.
  if (!credits) return;
  // The charge comes before the signal, so a receiver that asks for the credits sees the reduced
  // count, and a refund is added to that. With 10000 credits and a price of 250, receivers see
  // 9750.
  state_.credits = *credits;
  refresh_credits();
  state_.refundable_price = item.buy_price;
  emit_signal("item_purchased", String(item.id));
  // Directly connected receivers have run by the time emit_signal returns. Clearing the price here
  // closes the refund, so a deferred receiver comes too late for it.
  state_.refundable_price.reset();
}

void KestVendorPanel::set_credits(int64_t value) {
  state_.credits = value;
  refresh_credits();
}

void KestVendorPanel::add_credits(int64_t amount) {
  // The namespace must be spelled out: inside the class the plain name means this method, which
  // hides the free function.
  state_.credits = trade::add_credits(state_.credits, amount);
  refresh_credits();
}

void KestVendorPanel::refund_purchase() {
  if (!state_.refundable_price) return;
  // The exchange empties the stored price before the credits are added, so a second call in the
  // same announcement stops at the test above.
  const auto price = static_cast<int64_t>(*std::exchange(state_.refundable_price, std::nullopt));
  add_credits(price);
}

// Looks at the payload's source alone. A cargo item the catalogue does not list is accepted here
// and then dropped without effect in _drop_data.
bool KestVendorPanel::_can_drop_data(const Vector2&, const Variant& data) const {
  return drag_source(data) == DragSource::cargo;
}

void KestVendorPanel::_drop_data(const Vector2&, const Variant& data) {
  // Tested again, so a call that did not go through _can_drop_data cannot sell a payload of
  // another form.
  if (drag_source(data) != DragSource::cargo) return;
  const CargoDrop drop = read_cargo_drop(godot::Dictionary(data));
  if (find_vendor_item(drop.item_id) == nullptr) return;
  // The receivers settle the sale: they take what the source cell really
  // holds, up to the offered units, and pay exactly for that.
  state_.offered_units = drop.quantity;
  // The signal carries the item and the slot but not the units; receivers read those through
  // offered_units() before the next line puts the count back to one.
  emit_signal("item_sold", String(drop.item_id), drop.slot_index);
  state_.offered_units = 1;
}

// build_tree must run before refresh_credits, which writes to a label that exists only from then
// on.
void KestVendorPanel::_ready() {
  set_custom_minimum_size(Vector2(280, 400));
  set_mouse_filter(MOUSE_FILTER_STOP);
  apply_panel_frame(*this);
  build_tree();
  refresh_credits();
}

// Puts the parts together from the inside out and adds the finished root to the panel last, so the
// whole subtree enters the scene tree at once.
void KestVendorPanel::build_tree() {
  godot::VBoxContainer* root = make_root_column();
  godot::MarginContainer* title_margin = make_inset_margin("TitleMargin");
  auto* title_row = memnew(godot::HBoxContainer);
  title_row->set_name("TitleHBox");
  godot::Label* title = make_title("STATION STORE");
  title->set_horizontal_alignment(godot::HORIZONTAL_ALIGNMENT_LEFT);
  title->set_h_size_flags(SIZE_EXPAND_FILL);
  godot::Label* credits = styled_label("Credits", String(), 11, Color(0.0f, 1.0f, 0.0f, 1.0f), /*bold=*/false);
  credits->set_horizontal_alignment(godot::HORIZONTAL_ALIGNMENT_RIGHT);
  title_row->add_child(title);
  title_row->add_child(credits);
  title_margin->add_child(title_row);
  root->add_child(title_margin);
  root->add_child(make_separator("Sep"));

  auto* list = memnew(godot::VBoxContainer);
  list->set_name("ItemList");
  list->set_h_size_flags(SIZE_EXPAND_FILL);
  set_theme_constants(*list, {{"separation", 2}});
  // The row number is also the catalogue index that the row's Buy button later hands back.
  for (int32_t i = 0; i < static_cast<int32_t>(VENDOR_ITEM_COUNT); ++i) list->add_child(make_row(i));
  godot::ScrollContainer* scroll = make_scroll();
  scroll->add_child(list);
  root->add_child(scroll);
  add_child(root);
}

godot::Control* KestVendorPanel::make_row(int32_t index) {
  const VendorItem& item = VENDOR_ITEMS[static_cast<std::size_t>(index)];
  auto* row = memnew(godot::PanelContainer);
  row->set_name(String("Row") + String::num_int64(index));
  row->set(PANEL_STYLE, flat_style(Color(0.06f, 0.08f, 0.12f, 0.7f), Color(0.2f, 0.25f, 0.35f, 0.4f), 1, 2, 4));
  // A cargo cell dropped over a row reaches the panel: the rows fill it.
  row->set_mouse_filter(MOUSE_FILTER_PASS);
  auto* line = memnew(godot::HBoxContainer);
  line->set_name("HBox");
  set_theme_constants(*line, {{"separation", 6}});

  auto* icon = memnew(godot::TextureRect);
  icon->set_name("Icon");
  icon->set_custom_minimum_size(Vector2(32, 32));
  // Ignoring the texture's size keeps the icon at 32 by 32 whatever the image measures; the
  // stretch mode then fits the image in without distorting it.
  icon->set_expand_mode(godot::TextureRect::EXPAND_IGNORE_SIZE);
  icon->set_stretch_mode(godot::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  icon->set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (const auto texture = load_as<godot::Texture2D>(String(item.icon_path)); texture.is_valid()) {
    icon->set_texture(texture);
  }

  auto* info = memnew(godot::VBoxContainer);
  info->set_name("Info");
  info->set_h_size_flags(SIZE_EXPAND_FILL);
  set_theme_constants(*info, {{"separation", 0}});
  info->add_child(styled_label("Name", String(item.name), 10, Color(0.85f, 0.82f, 0.72f, 1.0f), /*bold=*/true));
  info->add_child(styled_label("Price", String::num_uint64(item.buy_price) + " cr", 9, Color(0.0f, 0.8f, 0.0f, 0.9f),
                               /*bold=*/false));

  auto* buy = memnew(godot::Button);
  buy->set_name("Buy");
  buy->set_text("Buy");
  buy->set_custom_minimum_size(Vector2(48, 28));
  // Keeps the button at its own height, centred, instead of stretching it to the height of the
  // row.
  buy->set_v_size_flags(SIZE_SHRINK_CENTER);
  for (const ButtonLook& look : BUY_BUTTON_LOOKS) {
    buy->set(String("theme_override_styles/") + look.state, flat_style(look.background, look.border, 1, 3, 2));
  }
  buy->set(FONT_SIZE_OVERRIDE, 9);
  buy->set(hud::FONT_COLOR_OVERRIDE, Color(0.7f, 1.0f, 0.7f, 1.0f));
  // "pressed" has no arguments of its own, so the bound index is the one argument _on_buy_pressed
  // receives.
  godot::Array bound;
  bound.push_back(index);
  buy->connect("pressed", Callable(this, "_on_buy_pressed").bindv(bound), 0);

  line->add_child(icon);
  line->add_child(info);
  line->add_child(buy);
  row->add_child(line);
  return row;
}

void KestVendorPanel::refresh_credits() {
  // Credits set before the panel enters the tree change the state alone; _ready shows them later.
  if (!is_inside_tree()) return;
  if (auto* label = hud::find_child<godot::Label>(*this, CREDITS_PATH)) label->set_text(credits_text(state_.credits));
}

// "_on_buy_pressed" must stay bound under the name make_row gives its Callable. refund_purchase
// and offered_units are not bound, so they are for C++ callers.
void KestVendorPanel::_bind_methods() {
  ClassDB::bind_method(D_METHOD("_on_buy_pressed", "index"), &KestVendorPanel::_on_buy_pressed);
  ClassDB::bind_method(D_METHOD("get_credits"), &KestVendorPanel::get_credits);
  ClassDB::bind_method(D_METHOD("set_credits", "value"), &KestVendorPanel::set_credits);
  ClassDB::bind_method(D_METHOD("add_credits", "amount"), &KestVendorPanel::add_credits);
  ADD_SIGNAL(godot::MethodInfo("item_purchased", PropertyInfo(Variant::STRING, "item_id")));
  ADD_SIGNAL(godot::MethodInfo("item_sold", PropertyInfo(Variant::STRING, "item_id"),
                               PropertyInfo(Variant::INT, "from_slot")));
}

ClassDocumentation KestVendorPanel::class_documentation() {
  return {KEST_CLASS_DOC(KestVendorPanel,
                         "Vendor panel listing items for sale with Buy buttons. Dropping a cargo item "
                         "onto the panel sells it."),
          {}};
}

}  // namespace kest::client::trade

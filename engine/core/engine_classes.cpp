// The engine's own classes in ClassDB, with the methods scripts and the
// library call by name.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/input_event.h"
#include "engine/core/input_map.h"
#include "engine/core/os.h"
#include "engine/core/time.h"
#include "engine/gui/gui_classes.h"
#include "engine/io/dir_access.h"
#include "engine/io/file_access.h"
#include "engine/object/class_db.h"
#include "engine/resources/audio_stream.h"
#include "engine/resources/dpi_texture.h"
#include "engine/resources/font.h"
#include "engine/resources/packed_scene.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/sprite_frames.h"
#include "engine/resources/theme_db.h"
#include "engine/scene/animated_sprite_2d.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/camera_2d.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node_2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite_2d.h"
#include "engine/scene/tween.h"
#include "engine/scene/viewport.h"

namespace godot {

namespace {

// A method taking its arguments as they come; `body` checks them itself.
MethodBind vararg_method(const char* name, MethodCall body) {
  // Only the name, the vararg flag and the body are filled in. No parameter list is declared, so a
  // body must test the argument count before it reads an argument.
  MethodBind bind;
  bind.name = StringName(name);
  bind.is_vararg = true;
  bind.call = std::move(body);
  return bind;
}

// The leading method or signal name of a vararg call; reports otherwise.
const StringName* leading_name(const Object& self, std::span<const Variant* const> args, const char* method,
                               StringName& storage) {
  // The empty test has to come first, because args[0] is read right after it. Both string types
  // pass, so a caller may give the name as plain text or as a StringName.
  if (args.empty() || (args[0]->get_type() != Variant::STRING_NAME && args[0]->get_type() != Variant::STRING)) {
    internal::report_failed_call(self.get_class().view(), method, "argument 1 must be a method or signal name");
    return nullptr;
  }
  // The result points into the caller's own variable and lives as long as that does. The callers
  // below test it for null only and then use their variable directly.
  storage = StringName(*args[0]);
  return &storage;
}

}  // namespace

// These bindings sit on Object itself. DEFVAL values belong to the trailing parameters, so connect
// may be called without flags, which then are 0, and get_meta without a default, which then is an
// empty Variant.
void Object::_bind_methods() {
  ClassDB::bind_method(D_METHOD("set", "property", "value"), &Object::set);
  ClassDB::bind_method(D_METHOD("get", "property"), &Object::get);
  ClassDB::bind_method(D_METHOD("has_method", "method"), &Object::has_method);
  ClassDB::bind_method(D_METHOD("has_signal", "signal"), &Object::has_signal);
  ClassDB::bind_method(D_METHOD("is_class", "class"), &Object::is_class);
  ClassDB::bind_method(D_METHOD("get_class"), &Object::get_class);
  ClassDB::bind_method(D_METHOD("connect", "signal", "callable", "flags"), &Object::connect, DEFVAL(0));
  ClassDB::bind_method(D_METHOD("disconnect", "signal", "callable"), &Object::disconnect);
  ClassDB::bind_method(D_METHOD("is_connected", "signal", "callable"), &Object::is_connected);
  ClassDB::bind_method(D_METHOD("set_block_signals", "enable"), &Object::set_block_signals);
  ClassDB::bind_method(D_METHOD("is_blocking_signals"), &Object::is_blocking_signals);
  ClassDB::bind_method(D_METHOD("set_meta", "name", "value"), &Object::set_meta);
  // The cast picks the exact signature to bind, the const one with a name and a default, so the
  // choice does not depend on which overloads Object has.
  ClassDB::bind_method(D_METHOD("get_meta", "name", "default"),
                       static_cast<Variant (Object::*)(const StringName&, const Variant&) const>(&Object::get_meta),
                       DEFVAL(Variant()));
  ClassDB::bind_method(D_METHOD("has_meta", "name"), &Object::has_meta);
  ClassDB::bind_method(D_METHOD("remove_meta", "name"), &Object::remove_meta);

  // Filled in by hand rather than through bind_method, so the const flag and the INT return type
  // have to be stated here. The body converts the id to uint64_t before it wraps it in a Variant,
  // and it ignores any arguments.
  MethodBind instance_id;
  instance_id.name = StringName("get_instance_id");
  instance_id.is_const = true;
  instance_id.return_value.type = Variant::INT;
  instance_id.call = [](Object& self, std::span<const Variant* const>) {
    return Variant(static_cast<uint64_t>(self.get_instance_id()));
  };
  ClassDB::bind_method_to(get_class_static(), std::move(instance_id));

  // The first argument names the method and the rest are passed on: call("set", "x", 5) becomes
  // call_with("set", ["x", 5]). Taking subspan(1) is valid because leading_name has already turned
  // away an empty list. A bad name is reported and gives an empty Variant.
  ClassDB::bind_method_to(get_class_static(),
                          vararg_method("call", [](Object& self, std::span<const Variant* const> args) {
                            StringName name;
                            if (leading_name(self, args, "call", name) == nullptr) return Variant();
                            return self.call_with(name, args.subspan(1));
                          }));
  // Works like "call" above, but the result of emit_signal_with is turned into an int64_t so that
  // scripts receive a plain integer. A missing or wrongly typed name gives an empty Variant
  // instead of a number, so the two outcomes can be told apart.
  ClassDB::bind_method_to(get_class_static(),
                          vararg_method("emit_signal", [](Object& self, std::span<const Variant* const> args) {
                            StringName name;
                            if (leading_name(self, args, "emit_signal", name) == nullptr) return Variant();
                            return Variant(static_cast<int64_t>(self.emit_signal_with(name, args.subspan(1))));
                          }));
}

namespace internal {

// Bases are listed before the classes derived from them, as in Object, RefCounted, Resource, Font,
// FontFile. Keep a new class below its base, and pass false as each direct registration here does.
void register_engine_classes() {
  ClassDB::register_class<Object>(false);
  ClassDB::register_class<RefCounted>(false);
  ClassDB::register_class<Resource>(false);
  ClassDB::register_class<Font>(false);
  ClassDB::register_class<FontFile>(false);
  ClassDB::register_class<AudioStream>(false);
  ClassDB::register_class<AudioStreamWAV>(false);
  ClassDB::register_class<AudioStreamOggVorbis>(false);
  ClassDB::register_class<AudioStreamMP3>(false);
  ClassDB::register_class<Texture2D>(false);
  ClassDB::register_class<DPITexture>(false);
  ClassDB::register_class<SpriteFrames>(false);
  ClassDB::register_class<PackedScene>(false);
  // The common base of the two tweeners that follow. It is registered as abstract, while the
  // concrete ones are registered as ordinary classes.
  ClassDB::register_abstract_class<Tweener>(false);
  ClassDB::register_class<PropertyTweener>(false);
  ClassDB::register_class<CallbackTweener>(false);
  ClassDB::register_class<Tween>(false);
  ClassDB::register_abstract_class<FileAccess>(false);
  ClassDB::register_abstract_class<DirAccess>(false);
  ClassDB::register_class<Node>(false);
  ClassDB::register_class<Viewport>(false);
  ClassDB::register_class<Window>(false);
  ClassDB::register_class<CanvasItem>(false);
  ClassDB::register_class<Node2D>(false);
  ClassDB::register_class<CanvasLayer>(false);
  ClassDB::register_class<Camera2D>(false);
  ClassDB::register_class<AudioStreamPlayer>(false);
  // The GUI controls derive from CanvasItem, so this call stays below the registration of Node and
  // CanvasItem.
  register_gui_classes();
  ClassDB::register_class<Sprite2D>(false);
  ClassDB::register_class<AnimatedSprite2D>(false);
  // SceneTree, Input and Engine are reached through their get_singleton. A second instance would
  // hold state that users of the singleton never see, so they are registered as abstract.
  ClassDB::register_abstract_class<SceneTree>(false);
  ClassDB::register_abstract_class<Input>(false);
  ClassDB::register_abstract_class<ThemeDB>(false);
  ClassDB::register_abstract_class<InputMap>(false);
  ClassDB::register_class<InputEvent>(false);
  ClassDB::register_class<InputEventKey>(false);
  // Key events derive straight from the general input event, while button and motion events share
  // this abstract mouse base, which therefore comes before both.
  ClassDB::register_abstract_class<InputEventMouse>(false);
  ClassDB::register_class<InputEventMouseButton>(false);
  ClassDB::register_class<InputEventMouseMotion>(false);
  ClassDB::register_class<InputEventAction>(false);
  ClassDB::register_abstract_class<Engine>(false);
  ClassDB::register_abstract_class<OS>(false);
  ClassDB::register_abstract_class<Time>(false);
  ClassDB::register_abstract_class<ResourceLoader>(false);
}

}  // namespace internal

}  // namespace godot

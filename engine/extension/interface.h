// The C interface between the engine and a native extension library.
//
// The engine finds the library's entry symbol (named in the project's
// extension manifest) and calls it with a lookup of interface functions by
// name, a token for the library and an initialization record to fill. The
// library answers whether it accepts the engine; the engine then initializes
// the levels the record asks for, in order, and deinitializes them in reverse
// order on shutdown. Only plain C types cross this boundary.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

typedef uint8_t KestBool;

// Initialization levels, in the order the engine brings them up.
typedef enum {
  KEST_INITIALIZATION_CORE = 0,
  KEST_INITIALIZATION_SERVERS = 1,
  KEST_INITIALIZATION_SCENE = 2,
  KEST_INITIALIZATION_EDITOR = 3,
} KestInitializationLevel;

// Any interface function; cast to its own type (below) after the lookup.
typedef void (*KestInterfaceFunction)(void);
// Answers the interface function of that name, or null when the engine has none.
typedef KestInterfaceFunction (*KestInterfaceGetProcAddress)(const char* name);

typedef void* KestLibraryToken;

// Filled by the library's entry. `initialize` answers false when the library
// refuses that level; the engine then initializes no further level.
typedef struct {
  KestInitializationLevel minimum_initialization_level;
  void* userdata;
  KestBool (*initialize)(void* userdata, KestInitializationLevel level);
  void (*deinitialize)(void* userdata, KestInitializationLevel level);
} KestInitialization;

// The entry symbol's type: false refuses the load (the library has reported why).
typedef KestBool (*KestInitializationFunction)(KestInterfaceGetProcAddress get_proc_address, KestLibraryToken library,
                                               KestInitialization* r_initialization);

typedef struct {
  uint32_t major;
  uint32_t minor;
  uint32_t patch;
  const char* string;  // e.g. "4.5.0.stable"; valid for the engine's lifetime
} KestEngineVersion;

// "get_engine_version"
typedef void (*KestInterfaceGetEngineVersion)(KestEngineVersion* r_version);
// "get_floating_point_precision": "single" or "double"
typedef const char* (*KestInterfaceGetFloatingPointPrecision)(void);
// "print_error": a line on the engine's error output naming the function,
// source file and line it comes from.
typedef void (*KestInterfacePrintError)(const char* description, const char* function, const char* file, int32_t line);
// "register_class_documentation": the class's documentation text (XML with BBCode).
typedef void (*KestInterfaceRegisterClassDocumentation)(const char* class_name, const char* text);
// "register_method_documentation"
typedef void (*KestInterfaceRegisterMethodDocumentation)(const char* class_name, const char* method_name,
                                                         const char* text);
// Documentation goes with its class when the class is unregistered.

}  // extern "C"

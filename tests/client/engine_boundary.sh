#!/usr/bin/env bash
# Fails when the client calls what only the headless stand-in engine offers
# (names Godot 4.5 does not have) outside the engine adapter header, so that
# a build against the real engine stays a change of includes, the build and
# that one header. Usage: engine_boundary.sh <client source folder>
set -euo pipefail
client=${1:?client source folder}

# The stand-in's own names, as extended regular expressions.
patterns=(
  'ObjectHandle'                                  # a handle type: InstanceHandle is built on ObjectID
  'get_subtree_version'                           # a tuning hook on the scene tree's layout
  '_prefetch_frame_parts|prefetch_(canvas_state|transform|playback)'
  '\.str\(\)'                                     # String/StringName text: to_text (utf8())
  '\.view\(\)'
  '\.values\(\)'                                  # packed array contents: ptr() and size()
  'godot::internal::'                             # guarded calls, failed-call reports, the main thread
  'ClassDB::bind_property|BIND_PROPERTY|bind_member_property|BIND_MEMBER_PROPERTY'
  'current_class\('
  'godot::(fatal\b|FatalError|set_fatal_error_)'  # fatal errors as exceptions the engine catches
)

# The one header allowed to use them.
adapter="engine_adapter.h"

# Files that still use them while their owners move them behind the adapter;
# each goes from this list once it no longer does (the list ends empty).
known_exceptions=(
)

cd "$client"
all_patterns=$(IFS='|'; echo "${patterns[*]}")
is_allowed() {
  [[ $1 == "$adapter" ]] && return 0
  for exception in "${known_exceptions[@]}"; do [[ $1 == "$exception" ]] && return 0; done
  return 1
}
stale=()
for exception in "${known_exceptions[@]}"; do
  grep -qE "$all_patterns" "$exception" 2>/dev/null || stale+=("$exception")
done
found=0
while IFS= read -r hit; do
  hit=${hit#./}
  is_allowed "${hit%%:*}" && continue
  echo "$hit"
  found=1
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' "$all_patterns" . | sort || true)

if ((${#stale[@]})); then
  echo "Known exceptions that no longer use stand-in-only names (take them off the list): ${stale[*]}"
  found=1
fi
if ((found)); then
  echo "Stand-in-only engine names outside $adapter (above): use Godot's own API, or the adapter."
  exit 1
fi
echo "The client uses the stand-in engine only through $adapter."

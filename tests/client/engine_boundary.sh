#!/usr/bin/env bash
# Fails when the client calls what only the headless stand-in engine offers
# (names Godot 4.5 does not have) outside the engine adapter header, so that
# a build against the real engine stays a change of includes, the build and
# that one header. Usage: engine_boundary.sh <client source folder>
set -euo pipefail
client=${1:?client source folder}

# The stand-in's own names, as extended regular expressions.
patterns=(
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

cd "$client"
all_patterns=$(IFS='|'; echo "${patterns[*]}")
hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' "$all_patterns" . | sed 's|^\./||' |
  grep -v "^$adapter:" | sort || true)
if [[ -n $hits ]]; then
  echo "$hits"
  echo "Stand-in-only engine names outside $adapter (above): use Godot's own API, or the adapter."
  exit 1
fi
echo "The client uses the stand-in engine only through $adapter."

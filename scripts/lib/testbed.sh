# Sourced by scripts/demo and scripts/e2e.
#
# await_testbed_ports <tag> <log> <pid>: waits (at most 10 s) for the
# "listening" line of the kest-testbed with that pid and log, which gives
# auth_port and zone_port. When none comes, prints "[<tag>] kest-testbed did
# not start listening" with the log and returns 1.
await_testbed_ports() {
  local tag=$1 log=$2 pid=$3 listening=""
  for _ in $(seq 100); do
    listening=$(grep -m1 '^\[testbed\] auth on ' "$log" || true)
    [ -n "$listening" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$listening" ]; then
    echo "[$tag] kest-testbed did not start listening; its log:"
    cat "$log"
    return 1
  fi
  auth_port=$(sed -E 's/.*auth on 127\.0\.0\.1:([0-9]+).*/\1/' <<<"$listening")
  zone_port=$(sed -E 's/.*zone on 127\.0\.0\.1:([0-9]+).*/\1/' <<<"$listening")
}

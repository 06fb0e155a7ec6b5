/*
 * Rotates mount offsets from a body's own frame into the world and gives special device kinds
 * their text form.
 */
#include "core/def/defs.h"

#include <cmath>

namespace kest::core {

WorldPoint MountPoint::to_world(float body_x, float body_y, float heading) const {
  const float s = std::sin(heading);
  const float c = std::cos(heading);
  // At heading 0, s is 0 and c is 1: a nose mount (0, -10) on a body at (100, 50) lands at (110,
  // 50), and a starboard mount (5, 0) at (100, 55).
  return WorldPoint{body_x - x * s - y * c, body_y + x * c - y * s};
}

const char* special_kind_name(SpecialKind kind) {
  switch (kind) {
    case SpecialKind::Flare: return "Flare";
    case SpecialKind::Pulsar: return "Pulsar";
    case SpecialKind::RechargeShield: return "RechargeShield";
    case SpecialKind::RechargeStructure: return "RechargeStructure";
    case SpecialKind::Mines: return "Mines";
    case SpecialKind::Cloak: return "Cloak";
    case SpecialKind::Detector: return "Detector";
    case SpecialKind::Stealth: return "Stealth";
    case SpecialKind::RapidMissile: return "RapidMissile";
    case SpecialKind::HardShield: return "HardShield";
    case SpecialKind::JumpDrive: return "JumpDrive";
    case SpecialKind::Drone: return "Drone";
    case SpecialKind::DroneComputer: return "DroneComputer";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace kest::core

#pragma once

// A live projectile: gun shot, homing missile, mine, flare or pulsar ring.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/state/ids.h"

namespace kest::core {

namespace projectile_kind {
// Flies straight.
struct Gun {
  bool operator==(const Gun&) const = default;
};
// Homes on its target while it has one.
struct Missile {
  std::optional<CombatId> target;
  float turn_rate = 0.0f;
  bool operator==(const Missile&) const = default;
};
// Stays put; while arming, arm_timer counts down and clears arming at 0.
struct Mine {
  bool arming = false;
  float arm_timer = 0.0f;
  bool operator==(const Mine&) const = default;
};
// Stays put; captures homing missiles with capture_chance each time timer
// runs out (timer is then raised by interval).
struct Flare {
  float capture_chance = 0.0f;
  float interval = 0.0f;
  float timer = 0.0f;
  bool operator==(const Flare&) const = default;
};
// Stays put; the ring grows by growth per second up to max_radius and the
// projectile's radius follows it; `hit` lists who was already struck.
struct Pulsar {
  float ring_radius = 0.0f;
  float growth = 0.0f;
  float max_radius = 0.0f;
  std::vector<CombatId> hit;
  bool operator==(const Pulsar&) const = default;
};
}  // namespace projectile_kind

struct ProjectileKind
    : std::variant<projectile_kind::Gun, projectile_kind::Missile, projectile_kind::Mine,
                   projectile_kind::Flare, projectile_kind::Pulsar> {
  using Gun = projectile_kind::Gun;
  using Missile = projectile_kind::Missile;
  using Mine = projectile_kind::Mine;
  using Flare = projectile_kind::Flare;
  using Pulsar = projectile_kind::Pulsar;
  using variant::variant;

  ProjectileKind() = default;
  ProjectileKind(const ProjectileKind&) = default;
  ProjectileKind(ProjectileKind&&) = default;
  ProjectileKind& operator=(const ProjectileKind&) = default;

  // A gun shot's kind holds nothing: moving one onto another is left out,
  // not sent through the variant's visit. Gun shots are most of the list,
  // whose erase moves every survivor behind the first gone projectile.
  ProjectileKind& operator=(ProjectileKind&& other) noexcept {
    if (!(holds_gun() && other.holds_gun())) variant::operator=(std::move(other));
    return *this;
  }

  // A gun or missile shot: the kinds that hit on contact.
  bool is_shot() const {
    return std::holds_alternative<Gun>(*this) || std::holds_alternative<Missile>(*this);
  }

  bool operator==(const ProjectileKind&) const = default;

 private:
  bool holds_gun() const { return std::holds_alternative<Gun>(*this); }
};

// The age that marks a projectile as spent (it hit): the largest finite f32.
inline constexpr float kSpentAge = std::numeric_limits<float>::max();

// Laid out for the passes over the whole list: the second cache line holds
// all that motion, the grid, the kind lists and the contact tests read of a
// gun shot (the kind's tag, which its storage precedes, then the pose, the
// age, the team and the owner), the first the rest of the kind and what a
// hit or expiry reads besides; the identity comes last. The wire order is
// the protocol's own list, not this one.
struct alignas(64) Projectile {
  float lifetime = 0.0f;
  float radius = 0.0f;
  float damage_a = 0.0f;
  float damage_b = 0.0f;
  ProjectileKind kind;
  float x = 0.0f;
  float y = 0.0f;
  float heading = 0.0f;
  float speed = 0.0f;
  float age = 0.0f;
  std::uint8_t team = 0;  // 255 none
  CombatId owner;
  float damage_c = 0.0f;
  float damage_d = 0.0f;
  FireId fire_id;
  std::string def_id;  // gun, missile or special definition

  bool operator==(const Projectile&) const = default;

  bool is_spent() const { return age == kSpentAge; }
  void mark_spent() { age = kSpentAge; }
};

}  // namespace kest::core

/*
 * Turns the names a page test sends into objects of the world, by path first and then through the
 * shared resolver, and finds the drop targets that would take an item.
 */
#include "apps/web/web_references.h"

#include "apps/common/object_references.h"
#include "platform/world.h"

namespace fb::web {

GameObject* findReferenced(World& world, std::string_view reference, std::string* why) {
  // A whole path first: the tests' paths hold blanks and dots ("Canvas/Smart Watch ").
  if (GameObject* o = world.findPath(std::string(reference)).get()) return o;
  std::optional<sim::Reference> ref = sim::parseReference(reference, nullptr);
  // Text that does not parse is still looked up whole, without fields, so a miss gets the
  // resolver's error.
  if (!ref) ref = sim::Reference{std::string(reference), true, {}};
  FoundObject found = findReferenced(world, *ref);
  if (!found.object) *why = found.error;
  return found.object;
}

GameObject* fieldObject(World& world, GameObject& object, std::string_view field) {
  return findFieldObject(world, object, {std::string(field), std::nullopt}).object;
}

std::vector<GameObject*> openTargetsFor(World& world, GameObject& item) {
  const World::DropInfo& d = world.dropInfo();
  std::vector<GameObject*> targets;
  // Without both callbacks nothing can be judged a target.
  if (!d.isOpenTarget || !d.accepts) return targets;
  world.forEachObject([&](GameObject& o) {
    if (&o == &item || !o.activeInHierarchy()) return;
    if (d.isOpenTarget(o) && d.accepts(o, item)) targets.push_back(&o);
  });
  return targets;
}

}  // namespace fb::web

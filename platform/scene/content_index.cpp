/*
 * Points at what the world holds instead of copying it, so an index must not outlive its world; an
 * empty atlas or audio library stays unset.
 */
#include "platform/scene/content_index.h"

namespace fb {

ContentIndex indexOf(World& world) {
  ContentIndex index;
  if (!world.atlas().empty()) index.atlas = &world.atlas();
  index.animations = &world.animations();
  if (world.audioLibrary().size() > 0) {
    const AudioLibrary* library = &world.audioLibrary();
    index.hasAudio = [library](const std::string& id) { return library->has(id); };
  }
  index.layers = &world.project().layers;
  return index;
}

}  // namespace fb

#pragma once
// The atlas pages a scene may draw from, known before the scene is built. A front end that
// draws its pages late (the web build draws them in the browser) has these ready before the
// scene shows.
#include <string>
#include <vector>

#include "platform/scene/content_index.h"

namespace fb {

// Scripts show only images the scene names (in a sprite, a field, a particle effect or a
// template it uses; an effect's default image) or its animation clips name, and a page holds the
// images of one art folder, so these are the pages of every folder that has an image named in the
// scene file, in the shared templates it uses (<templatesDir>/<name>.json) or in the clips it
// names. Sorted; empty when the file cannot be read.
std::vector<int> scenePages(const std::string& sceneFile, const std::string& templatesDir,
                            const AtlasIndex& atlas, const AnimationIndex& clips);

}  // namespace fb

#pragma once
// project.json (the scene build index and the draw layers) and the built atlas index.
#include "platform/scene/content_index.h"
#include "platform/scene/json_values.h"

namespace fb {

// { "scenes": ["scenes/menu.json", null, ...], "layers": ["Background", ...] }
// A null scene is a gadget not built yet; it reads as an empty string.
void readProjectJson(const Json& doc, const Site& site, ProjectConfig& out);

// { "pages": ["atlas0.png"], "images": { "dslr/back_cover": {"page": 0, "x", "y", "w", "h"} } }
void readAtlasJson(const Json& doc, const Site& site, AtlasIndex& out);

}  // namespace fb

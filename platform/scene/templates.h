#pragma once
// Object templates: a scene file's own "templates" ("#Wire") and shared template files
// (content/scenes/templates/<name>.json, each one object). Also what a Prefab holds.
#include <map>
#include <memory>
#include <string>

#include "platform/reflect.h"
#include "platform/scene/content_errors.h"
#include "platform/scene/json_values.h"

namespace fb {

class ScriptRegistry;

// One parsed file that templates come from.
struct TemplateSource {
  std::string displayName;  // for messages: "content/scenes/dslr.json"
  Json doc;
  bool sharedFile = false;  // the whole file is one template object
};

// Where a template's object is.
struct TemplateRef {
  std::shared_ptr<const TemplateSource> source;
  const Json* node = nullptr;  // inside source->doc
  std::string pointer;         // "/templates/Wire"; "" for a shared file
  std::string name;            // as written: "#Wire" or "settings_panel"
  std::string key() const { return source->displayName + "#" + pointer; }
};

// Shared template files, each read once.
class TemplateLibrary {
 public:
  // Files are read from <directory>/<name>.json and named in messages as
  // <displayDirectory>/<name>.json.
  TemplateLibrary(std::string directory, std::string displayDirectory, ContentLimits limits);

  // The template file `name`, or nullptr with the reason in `whyNot`. Problems inside the file
  // (bad JSON) are reported to `errors` each time it is asked for.
  std::shared_ptr<const TemplateSource> find(const std::string& name, ContentErrors& errors,
                                             std::string& whyNot);
  // Letters, digits, "_" and "-": template names never leave the templates folder.
  static bool validName(const std::string& name);
  std::string displayNameOf(const std::string& name) const;

 private:
  struct Entry {
    std::shared_ptr<const TemplateSource> source;
    ContentErrors errors;
  };
  std::string directory_, displayDirectory_;
  ContentLimits limits_;
  std::map<std::string, Entry> cache_;
};

}  // namespace fb

namespace fb {

// What World::instantiate builds from: the template, and what building it needs.
struct PrefabData {
  TemplateRef where;
  const ScriptRegistry* registry = nullptr;
  std::shared_ptr<TemplateLibrary> library;
  ContentLimits limits;
};

}  // namespace fb

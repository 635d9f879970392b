#pragma once
// Where each built object and script came from: the file and the JSON pointer of its entry, so
// a checker that looks at the built scene can name the place in the content to fix.
#include <string>
#include <unordered_map>

namespace fb {

class Behaviour;
class GameObject;

struct ContentPlace {
  std::string file;     // "content/scenes/dslr.json"
  std::string pointer;  // "/objects/3/children/1"
};

struct SceneSites {
  std::unordered_map<const GameObject*, ContentPlace> objects;
  std::unordered_map<const Behaviour*, ContentPlace> scripts;  // the entry in "scripts"
};

}  // namespace fb

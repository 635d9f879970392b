/*
 * Reads a template file the first time it is asked for and answers from the cache after that.
 * Failures are cached as well, so a file added or corrected later is not noticed by the same
 * library. The stored problems are handed to the caller's errors on each request.
 */
#include "platform/scene/templates.h"

#include <filesystem>

#include "platform/scene/json_input.h"

namespace fb {

TemplateLibrary::TemplateLibrary(std::string directory, std::string displayDirectory,
                                 ContentLimits limits)
    : directory_(std::move(directory)),
      displayDirectory_(std::move(displayDirectory)),
      limits_(limits) {}

// Runs before the name becomes part of a path; with "/" and "." refused, it cannot point to
// another folder. A name of 100 characters passes, one of 101 does not.
bool TemplateLibrary::validName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string TemplateLibrary::displayNameOf(const std::string& name) const {
  return displayDirectory_ + "/" + name + ".json";
}

std::shared_ptr<const TemplateSource> TemplateLibrary::find(const std::string& name,
                                                            ContentErrors& errors,
                                                            std::string& whyNot) {
  if (!validName(name)) {
    whyNot = "template names hold only letters, digits, \"_\" and \"-\"";
    return nullptr;
  }
  auto it = cache_.find(name);
  if (it == cache_.end()) {
    Entry entry;
    const std::string path = directory_ + "/" + name + ".json";
    auto source = std::make_shared<TemplateSource>();
    source->displayName = displayNameOf(name);
    source->sharedFile = true;
    // A file that is not there is reported where it is used, as a missing template.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
      const Site site(entry.errors, source->displayName);
      if (const auto text = readContentFile(path, site, limits_)) {
        source->doc = parseContentJson(*text, site, limits_);
        // The source is kept only when the text parsed; otherwise the entry holds just the errors.
        if (!source->doc.is_discarded()) entry.source = std::move(source);
      }
    }
    it = cache_.emplace(name, std::move(entry)).first;
  }
  for (const std::string& m : it->second.errors.messages) errors.add(m);
  // No source and no errors is taken to mean that the file was not there; errors mean that it was
  // found but could not be used.
  if (!it->second.source && it->second.errors.empty())
    whyNot = "no template file " + displayNameOf(name);
  else if (!it->second.source)
    whyNot = "template file " + displayNameOf(name) + " is not valid";
  return it->second.source;
}

}  // namespace fb

#pragma once
// Application services: quit, open a link, internet reachability, screen awake, multi-touch,
// and whether the player asked the system for reduced motion.
#include <string>
#include <string_view>

namespace fb {

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void quit() = 0;
  // Opens the link with the system's opener; refuses (returns false) a link whose scheme is not
  // allowed or that is malformed.
  virtual bool openLink(std::string_view url) = 0;
  virtual bool internetReachable() = 0;
  virtual void setScreenAlwaysOn(bool on) = 0;
  virtual void setMultiTouch(bool enabled) = 0;
  virtual bool quitRequested() const = 0;
  // The system's "reduce motion" setting: decorations hold still and bursts are calmer, while
  // the game's timings stay as they are. Off where the system cannot say.
  virtual bool reducedMotion() const { return false; }
};

}  // namespace fb

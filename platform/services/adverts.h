#pragma once
// Advertising service interface. The game only makes these four calls.
namespace fb {

class Adverts {
 public:
  virtual ~Adverts() = default;
  virtual void initialise() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void showFullScreen() = 0;
};

}  // namespace fb

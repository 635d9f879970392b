#pragma once
// Adverts that contact nothing: each call is only reported ("initialise", "show banner",
// "hide banner", "show full-screen"), so the log shows where the game asks for adverts.
#include <functional>
#include <string_view>

#include "platform/services/adverts.h"

namespace fb {

class LocalAdverts : public Adverts {
 public:
  using Report = std::function<void(std::string_view call)>;
  explicit LocalAdverts(Report report = {}) : report_(std::move(report)) {}

  void initialise() override { report("initialise"); }
  void showBanner() override { report("show banner"); }
  void hideBanner() override { report("hide banner"); }
  void showFullScreen() override { report("show full-screen"); }

 private:
  void report(std::string_view call) const;
  Report report_;
};

}  // namespace fb

#pragma once
// The main menu: first-start privacy policy, the play button's intro, the rate and privacy
// buttons. Its buttons do nothing while the settings panel is open.
#include <string>
#include <string_view>

#include "platform/world.h"

namespace fb {

class MainMenuManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MainMenuManager";

  std::string PakageID;       // the package identifier in the app store
  ObjectRef play;             // the play button: a sprite whose animator and MyButton start off
  ObjectRef playPolicyPanel;  // the privacy-policy panel
  ObjectRef SettinBtn;        // the menu's settings button
  ObjectRef exitPanel;        // the exit pop-up's panel

  void start() override;
  void reflect(Reflect& r) override;

  void Playbtn();
  void RateUs();
  void PrivacyPanel();
  void PolicyOk();

 private:
  void enablePlayButton();
};

}  // namespace fb

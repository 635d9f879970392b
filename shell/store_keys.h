#pragma once
// Keys of the persistent store, spelled exactly as they are stored (two end in a blank).
#include <array>
#include <string_view>

namespace fb::store_keys {

// First-start flag: present once the privacy policy has been shown.
inline constexpr std::string_view kAdsPopUp = "AdsPopUp";
// Written on every menu start; kept for the advertising service.
inline constexpr std::string_view kConsentSet = "ConsentSet";

// Unlock keys: the selection scene's lockable buttons are named by them.
inline constexpr std::string_view kSmartWatch = "Smart Watch ";
inline constexpr std::string_view kMobile = "Mobile";
inline constexpr std::string_view kLaptop = "Laptop";
inline constexpr std::string_view kGameConsole = "Game Console ";
inline constexpr std::string_view kHeadPhone = "HeadPhone";
inline constexpr std::string_view kDroneCamera = "Drone Camera";

// In gadget order after the DSLR, which has no key and is always open.
inline constexpr std::array<std::string_view, 6> kUnlockKeys{
    kSmartWatch, kMobile, kLaptop, kGameConsole, kHeadPhone, kDroneCamera};

}  // namespace fb::store_keys

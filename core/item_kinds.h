#pragma once
// What pairs a draggable item with the drop targets that take it (ItemType), and which reaction
// the item asks for when it arrives (ItemWorking). Member N of one corresponds to member N of
// the other.
#include <array>
#include <cstdint>
#include <string_view>

namespace fb {

enum class ItemType : int32_t {
  notDefine = 0,
  CamerBack = 1,
  brokenParts = 2,
  NewParts = 3,
  RedWire = 4,
  BlueWire = 5,
  SolderingGun = 6,
  Buffer = 7,
  NailTray = 8,
  Lens = 9,
  NewLens = 10,
  NewProtector = 11,
  Belts = 12,
  newBelts = 13,
  RemoveDisplay = 14,
  RustRemover = 15,
  NewBattery = 16,
  keyRemover = 17,
  NewKeys = 18,
  plate = 19,
  newPlate = 20,
  greese = 21,
  rustPlate = 22,
  brokenMore = 23,
  NewMore = 24,
};

enum class ItemWorking : int32_t {
  notDefine = 0,
  collision = 1,
  BrokenTrayParts = 2,
  NewPartsColl = 3,
  RedColl = 4,
  BlueColl = 5,
  SolderingParts = 6,
  BufferGrunch = 7,
  NailTrayColl = 8,
  LensColl = 9,
  NewLensCollider = 10,
  NewProColl = 11,
  BeltColl = 12,
  newBeltsColl = 13,
  DisplayColl = 14,
  Rust = 15,
  NewBatteryColl = 16,
  brokeKeys = 17,
  NewKeysColl = 18,
  plateColl = 19,
  newPlateColl = 20,
  greeseColl = 21,
  rustPlateColl = 22,
  brokenMoreColl = 23,
  NewMOreColl = 24,
};

inline constexpr std::array<std::string_view, 25> kItemTypeNames{
    "notDefine",   "CamerBack",    "brokenParts", "NewParts",   "RedWire",
    "BlueWire",    "SolderingGun", "Buffer",      "NailTray",   "Lens",
    "NewLens",     "NewProtector", "Belts",       "newBelts",   "RemoveDisplay",
    "RustRemover", "NewBattery",   "keyRemover",  "NewKeys",    "plate",
    "newPlate",    "greese",       "rustPlate",   "brokenMore", "NewMore"};

inline constexpr std::array<std::string_view, 25> kItemWorkingNames{
    "notDefine",      "collision",    "BrokenTrayParts", "NewPartsColl",
    "RedColl",        "BlueColl",     "SolderingParts",  "BufferGrunch",
    "NailTrayColl",   "LensColl",     "NewLensCollider", "NewProColl",
    "BeltColl",       "newBeltsColl", "DisplayColl",     "Rust",
    "NewBatteryColl", "brokeKeys",    "NewKeysColl",     "plateColl",
    "newPlateColl",   "greeseColl",   "rustPlateColl",   "brokenMoreColl",
    "NewMOreColl"};

// The workings of tools rubbed over spots (a buffer, a soldering gun, a rust remover): every
// open spot of their kind fades under them, whichever spot their myMainObj names (that one
// only carries their hints).
constexpr bool rubsSpots(ItemWorking w) {
  return w == ItemWorking::SolderingParts || w == ItemWorking::BufferGrunch ||
         w == ItemWorking::Rust;
}

// Every level scene (and the menu, loading and selection scenes) shows the world at 85:48.
inline constexpr float kSceneAspect = 1.7708334f;

}  // namespace fb

#pragma once
// What a script field's flags say about the names it holds: an atlas image, an audio clip or
// an animation clip, or a method of the scripts on the object that another field names. Read
// through templates so the loader also builds against FieldFlags that lack these members.
#include <string_view>

#include "platform/reflect.h"

namespace fb {

enum class NamedAsset { None, Image, AudioClip, AnimationClip };

template <class Flags>
NamedAsset namedAssetOf(const Flags& flags) {
  if constexpr (requires(const Flags& f) { f.asset; }) {
    using Kind = decltype(flags.asset);
    if (flags.asset == Kind::Image) return NamedAsset::Image;
    if (flags.asset == Kind::AudioClip) return NamedAsset::AudioClip;
    if (flags.asset == Kind::AnimationClip) return NamedAsset::AnimationClip;
    return NamedAsset::None;
  } else {
    return NamedAsset::None;
  }
}

// The name of the reference field whose object must have the method this field names.
template <class Flags>
std::string_view methodTargetFieldOf(const Flags& flags) {
  if constexpr (requires(const Flags& f) { f.methodOf; }) {
    return std::string_view(flags.methodOf);
  } else {
    return {};
  }
}

}  // namespace fb

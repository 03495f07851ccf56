#pragma once
// How the global state refers to shared resources: sounds, icons and object templates.
#include <string>

#include "engine/audio/AudioClip.h"  // AudioClipRef: a clip shared by everyone who plays it

namespace qm {

class AudioSource;

// An icon, by its resource name in the icon library; empty when none is set.
using SpriteRef = std::string;
// An object template, by the name it is registered under with the engine; empty when none.
using TemplateRef = std::string;

}  // namespace qm

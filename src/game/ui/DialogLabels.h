#pragma once
// Writing a localised text into a dialog's label, in the current language and its font: font A
// for titles, buttons and values, font B for longer texts.
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/text/LangText.h"

namespace qm {

enum class LabelFont { A, B };

// Nothing happens when the scene left the label empty.
void SetDialogLabel(const Ref<ui::Text>& label, const LangText& key, LabelFont font = LabelFont::A);

}  // namespace qm

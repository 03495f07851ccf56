/*
 * Start measures the margin between background and text once, and Update then sets both widths
 * from the character count, leaving heights alone.
 */
#include "game/ui/AutoScaleUILabel.h"

namespace qm {
namespace {

ui::RectTransform* RectOf(ui::Text* text) {
  return text ? text->gameObject().GetComponent<ui::RectTransform>() : nullptr;
}

}  // namespace

int AutoScaleUILabel::CharacterCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;  // continuation bytes belong to the character before
  return count;
}

void AutoScaleUILabel::Start() {
  if (!myText) myText = gameObject().GetComponent<ui::Text>();
  ui::RectTransform* back = background.get();
  ui::RectTransform* text = RectOf(myText.get());
  // With a background of 120 and a text of 100 the margin is 20; ten characters at the default
  // settings then give widths of 170 and 150.
  if (back && text) deltaWidth = back->sizeDelta().x - text->sizeDelta().x;
}

void AutoScaleUILabel::Update() {
  ui::RectTransform* back = background.get();
  ui::Text* text = myText.get();
  ui::RectTransform* textRect = RectOf(text);
  if (!back || !textRect) return;
  const float width = widthStart + widthPerUnit * static_cast<float>(CharacterCount(text->text()));
  back->SetSizeDelta({width, back->sizeDelta().y});
  textRect->SetSizeDelta({width - deltaWidth, textRect->sizeDelta().y});
}

}  // namespace qm

#pragma once
// Checks the texts of a page as the last UI pass drew them: a shown, non-empty text must fit its
// rectangle (a best-fit text even at its smallest size), have a glyph for every character, and not
// have been shrunk below a readable size. Pages run it over their hierarchy in each language:
//
//   engine.Frame(dt);                                   // a UI pass lays the texts out
//   for (const TextFitProblem& p : CheckTextsFit(page)) ADD_FAILURE() << p.Describe();
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace qm::ui {

struct TextFitProblem {
  std::string path;     // the text's object
  std::string text;     // what it shows
  std::string problem;  // "overflows its box", "2 missing glyphs", "shrunk to 8 units"
  std::string Describe() const;
};

struct TextFitRules {
  float minReadableUnits = 11.0f;  // smallest size, in canvas units, a best-fit text may shrink to
};

// Every shown text below `root` (the root included) with something to show.
std::vector<TextFitProblem> CheckTextsFit(const GameObject& root, const TextFitRules& rules = {});

}  // namespace qm::ui

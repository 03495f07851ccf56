#pragma once
// Capital letters A-Z on a grid of 5 x 7 dots, the shape the challenge letters take on the track
// (raised dots on a token) and on their icon.
#include <array>
#include <string_view>

namespace qm::content {

inline constexpr int kDotLetterColumns = 5;
inline constexpr int kDotLetterRows = 7;

// The letter's rows from the top, '#' a dot; empty for anything but 'A'..'Z'.
constexpr std::array<std::string_view, kDotLetterRows> DotLetterRows(char letter) {
  constexpr std::array<std::array<std::string_view, kDotLetterRows>, 26> kLetters{{
      {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // A
      {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},  // B
      {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "},  // C
      {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},  // D
      {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},  // E
      {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},  // F
      {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"},  // G
      {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},  // H
      {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "},  // I
      {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},  // J
      {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},  // K
      {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},  // L
      {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},  // M
      {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"},  // N
      {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // O
      {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},  // P
      {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},  // Q
      {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},  // R
      {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},  // S
      {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},  // T
      {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},  // U
      {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},  // V
      {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "},  // W
      {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},  // X
      {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},  // Y
      {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},  // Z
  }};
  if (letter < 'A' || letter > 'Z') return {};
  return kLetters[static_cast<size_t>(letter - 'A')];
}

}  // namespace qm::content

/*
 * Gives bounds-checked access to the fixed contact array of a Collision.
 */
#include "engine/physics/Collision.h"

#include <stdexcept>
#include <string>

namespace qm {

const ContactPoint& Collision::GetContact(int i) const {
  if (i < 0 || i >= count_)
    throw std::out_of_range("contact " + std::to_string(i) + " asked of a collision with " + std::to_string(count_) +
                            " contact points");
  return contacts_[static_cast<size_t>(i)];
}

void Collision::AddContact(const ContactPoint& c) {
  // Once four contacts are stored, further ones are dropped silently and the count stays at four.
  if (count_ < kMaxContacts) contacts_[static_cast<size_t>(count_++)] = c;
}

}  // namespace qm

#pragma once
#include "imaging/interaction.h"

namespace tessivo {

// Holds the window's busy state for a scope, leaving it also when an error
// ends the routine early.
class BusyScope {
  public:
    explicit BusyScope(Interaction& ui) : ui_(ui) { ui_.enterBusyState(); }
    ~BusyScope() { ui_.leaveBusyState(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    Interaction& ui_;
};

} // namespace tessivo

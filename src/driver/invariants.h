// What must hold between any two events of a run, whatever the player did: the checks of the
// monkey (and of any test that wants them after its own steps).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driver/controls.h"
#include "game/services.h"
#include "runtime/stage.h"

namespace rq {

struct Violation {
    std::string kind;     // "counter", "lives", "star", "star-lower", "uncovered", "actions", ...
    std::string subject;  // the node path or record it is about; with `kind`, what makes it the same fault
    std::string message;  // in words, with what was seen
    std::string expect;   // a driver line that fails while the fault is there; empty when none can say it

    bool same_fault(const Violation& other) const { return kind == other.kind && subject == other.subject; }
};

class Invariants {
public:
    // Checks the counters' digits, the lives meter against its record, every star record against
    // its record and against the best it has held, and the action guard; with `controls`, also
    // that none is covered by a node that does not capture the pointer (D17). Nodes that a scene
    // does not have are not checked. Remembers the best stored rating of each star record, so
    // that one lower later is caught (relaunches included: the store outlives them).
    std::optional<Violation> check(Stage& stage, Store& store, const std::vector<ControlReach>* controls);

private:
    std::map<std::string, int> m_best;  // star record -> highest frame its stored value has stood for
};

}  // namespace rq

// Writing a record's property from a frame action.
#pragma once

#include <string>

#include "game/services.h"

namespace rq {

// Writes `value` unless the store holds it already. A restore at launch finds every value it would
// write back already there, so it writes nothing: a kill during start-up cannot leave a lower value.
inline void store_value(Store& store, const std::string& record, const std::string& property,
                        const std::string& value) {
    if (store.read(record, property) != value) store.write(record, property, value);
}

}  // namespace rq

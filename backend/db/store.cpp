#include "db/store.h"

#include <chrono>

#include "schema/values.h"

namespace talvo::db {

std::string Store::now() {
    long long micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (micros <= lastMicros_) micros = lastMicros_ + 1;
    lastMicros_ = micros;
    return schema::formatMicros(micros);
}

}  // namespace talvo::db

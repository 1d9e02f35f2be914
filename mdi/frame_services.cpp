/*
 * Holds the one shared set of frame hooks, made on first use.
 */
#include "mdi/frame_services.h"

namespace tarn {

std::int16_t caretPositionToApply = -1;

TFrameServices& frameServices() {
    static TFrameServices services;
    return services;
}

} // namespace tarn

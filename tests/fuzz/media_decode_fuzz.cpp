// libFuzzer harness for the promotional item's decoder: any bytes, decoded or refused, and what
// comes out always keeps to the caps and is as large as it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/desktop/media_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rq::media::Caps caps;
    rq::media::Decoded d = rq::media::decode({data, size}, caps);
    if (!d.ok()) {
        if (!d.item.frames.empty()) std::abort();
        return 0;
    }
    const rq::MediaItem& item = d.item;
    const size_t frame_bytes = size_t(item.width) * size_t(item.height) * 4;
    if (item.width < 1 || item.height < 1 || item.width > caps.width || item.height > caps.height)
        std::abort();
    if (item.frames.empty() || item.frames.size() > size_t(caps.frames) ||
        item.frame_ms.size() != item.frames.size())
        std::abort();
    if (long(item.width) * item.height * long(item.frames.size()) > caps.pixels) std::abort();
    for (const auto& f : item.frames)
        if (f.size() != frame_bytes) std::abort();
    return 0;
}

// Sound requests held until the audio device is open.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/services.h"

namespace rq {

// Opening the audio device and decoding the sounds takes longer than drawing the first frame, so
// the device is opened once that frame is on screen. Until then this keeps the sounds that are on
// and starts them, in order, when the device arrives.
class DeferredAudio : public Audio {
public:
    void sound_start(const std::string& name, bool loops) override {
        if (m_device) return m_device->sound_start(name, loops);
        std::erase_if(m_on, [&](const auto& s) { return s.first == name; });
        m_on.emplace_back(name, loops);
    }
    void sound_stop(const std::string& name) override {
        if (m_device) return m_device->sound_stop(name);
        std::erase_if(m_on, [&](const auto& s) { return s.first == name; });
    }
    bool attached() const { return m_device != nullptr; }
    void attach(Audio& device) {
        m_device = &device;
        for (const auto& [name, loops] : m_on) device.sound_start(name, loops);
        m_on.clear();
    }

private:
    Audio* m_device = nullptr;
    std::vector<std::pair<std::string, bool>> m_on;
};

}  // namespace rq

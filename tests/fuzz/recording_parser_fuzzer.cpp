// Fuzz target for the input recording parser: any text is parsed without a crash, a refusal
// says why, and whatever parses writes back to a text that parses to the same recording.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recording = engine::InputRecording::FromText(text, error);
    if (!recording) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string once = recording->ToText();
    auto again = engine::InputRecording::FromText(once, error);
    if (!again || again->ToText() != once || again->LastFrame() != recording->LastFrame()) std::abort();
    return 0;
}

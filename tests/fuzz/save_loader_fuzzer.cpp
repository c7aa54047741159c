// libFuzzer target for the save loader: each input is tried as a whole save file and as the
// plain JSON inside one. Whatever the reader accepts must write back to a text it reads the
// same way.
//   build-clang/tests/fuzz/save_loader_fuzzer -max_total_time=60

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "framework/calyx/persistence/SaveTableJson.h"

namespace {

void CheckRoundTrip(std::string_view plain) {
    auto table = calyx::SaveTableJson::Read(plain);
    if (!table) return;
    const std::string once = calyx::SaveTableJson::Write(*table);
    auto again = calyx::SaveTableJson::Read(once);
    if (!again || calyx::SaveTableJson::Write(*again) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}),
                               calyx::Encrypt::SetKeyMaterial(duskmere::build::kSavePassphrase,
                                                              duskmere::build::kSaveInitVector),
                               true);
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(calyx::Encrypt::DecryptString(input, duskmere::build::kSavePassphrase));
    CheckRoundTrip(input);
    return 0;
}
